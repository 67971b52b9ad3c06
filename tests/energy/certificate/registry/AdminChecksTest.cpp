// The field checks of the administrative data dialogs and the registry's
// checks of a unit's document data.

#include "energy/certificate/registry/AdminChecks.h"

#include "core/ProgramState.h"
#include "energy/certificate/ETZone.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Installs a small Hungarian text table before each test, so every expected line can be spelled
// from texts defined here: the label, a space, then the message. The interval messages take the
// lower limit, the upper limit and last the offending length or number, in that order.
class AdminChecksTest : public ::testing::Test {
protected:
    AdminChecksTest()
    {
        languages.Add(QStringLiteral("Magyar"), true, true,
                      {{"IDS_CANNOTEMPTY", "üres"},
                       {"IDS_TEXTINTERVALLERROR", "%d..%d helyett %d"},
                       {"IDS_MUSTINTNUMBER", "nem egész"},
                       {"IDS_INTINTERVALLERROR", "%d..%d kívül: %d"},
                       {"IDS_WRONGFLOATNUMBER", "nem szám"},
                       {"IDS_VATISTREETTYPES+0", "utca"},
                       {"IDS_VATISTREETTYPES+1", "út"}});
        languages.Install();
    }
    // A document that passes every row.
    static TETZoneDoc Complete()
    {
        TETZoneDoc d;
        d.OrderName = QStringLiteral("Kiss Anna");
        d.Construction.ZipCode = QStringLiteral("7621");
        d.Construction.City = QStringLiteral("Pécs");
        d.Construction.Street = QStringLiteral("Király");
        d.Construction.StreetType = 0;
        d.LotNr = QStringLiteral("1234/5");
        d.YearOfBuilding = QStringLiteral("1975");
        d.NumOfHeatedFloors = 2;
        d.NettoArea = 102;
        d.Volume = 275.4f;
        d.AperV = 1.14f;
        d.AuditorName = QStringLiteral("Nagy Béla");
        d.Auditor.ZipCode = QStringLiteral("1011");
        d.Auditor.City = QStringLiteral("Budapest");
        d.Auditor.Street = QStringLiteral("Fő");
        d.Auditor.StreetType = 0;
        d.Auditor.HousNr = QStringLiteral("1");
        d.AuditorPhone = QStringLiteral("+36 1 234 5678");
        d.AuditorEmail = QStringLiteral("bela@example.hu");
        d.AuditorRegNr = QStringLiteral("TÉ-01-12345");
        d.SiteInspectionDate = {2025, 3, 4};
        d.PurposeOfMaking = 0;
        d.UsingMode = 1;
        d.HeritageProtection = 0;
        // Floor and door stay empty in this document. They pass only because the subject is 0; the
        // row test sets it to 1 and then both are required.
        d.SubjectOfCalculation = 0;
        return d;
    }
    // Numbers the rows instead of naming them, so an expected line shows which row complained.
    static QString Label(int row) { return QStringLiteral("R%1").arg(row); }
    // The current year is passed in as 2025, so the upper limit for the year of building does not
    // move with the clock.
    static QString Check(const TETZoneDoc &d) { return CheckLechnerAdminData(d, 2025, Label); }

    ScopedProgramState m_state;
    TestLanguages languages;
};

} // namespace

TEST_F(AdminChecksTest, FieldChecksByTheirLimits)
{
    // Line already holds the check's result, computed while the table is built; What is printed
    // when the comparison fails.
    struct Case {
        const char *What;
        QString Line;
        const char *Expected;
    };
    const QString L = QStringLiteral("Név:");
    // A check returns nothing when the field passes and one line ending in a newline when it
    // fails. Integers are reported as parsed, so "0999" shows as 999. With a separator each part
    // is checked by itself: "1990,2030" names just 2030, a trailing comma is accepted, but an
    // empty part in the middle is not an integer. The second flag of the float check decides
    // whether 0 is accepted.
    const Case cases[] = {
        {"two characters of three to 45", CheckTextField(QStringLiteral("Ab"), true, 3, 45, L), "Név: 3..45 helyett 2\n"},
        {"empty and required", CheckTextField(QString(), true, 3, 45, L), "Név: üres\n"},
        {"empty, not required", CheckTextField(QString(), false, 3, 45, L), ""},
        {"a letter in a postal code", CheckIntField(QStringLiteral("76a1"), true, 1000, 9999, L), "Név: nem egész\n"},
        {"postal code 0999", CheckIntField(QStringLiteral("0999"), true, 1000, 9999, L), "Név: 1000..9999 kívül: 999\n"},
        {"two years", CheckIntField(QStringLiteral("1990,2010"), false, 1000, 2025, L, QStringLiteral(",")), ""},
        {"two commas in a row", CheckIntField(QStringLiteral("1990,,2010"), false, 1000, 2025, L, QStringLiteral(",")),
         "Név: nem egész\n"},
        {"a year after this one", CheckIntField(QStringLiteral("1990,2030"), false, 1000, 2025, L, QStringLiteral(",")),
         "Név: 1000..2025 kívül: 2030\n"},
        {"a trailing comma", CheckIntField(QStringLiteral("1990,"), false, 1000, 2025, L, QStringLiteral(",")), ""},
        {"registration number of 9", CheckTextField(QStringLiteral("123456789"), true, 10, 11, L), "Név: 10..11 helyett 9\n"},
        {"registration number of 10", CheckTextField(QStringLiteral("1234567890"), true, 10, 11, L), ""},
        {"registration number of 11", CheckTextField(QStringLiteral("12345678901"), true, 10, 11, L), ""},
        {"registration number of 12", CheckTextField(QStringLiteral("123456789012"), true, 10, 11, L),
         "Név: 10..11 helyett 12\n"},
        {"a volume of 0", CheckFloatField(QStringLiteral("0"), false, true, L), ""},
        {"an area of 0", CheckFloatField(QStringLiteral("0"), false, false, L), "Név: nem szám\n"},
        {"an expression", CheckFloatField(QStringLiteral("100+2,5"), false, false, L), ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.Line, QString::fromUtf8(c.Expected)) << c.What;
}

TEST_F(AdminChecksTest, TheRegistryRowsOfAUnitsDocumentData)
{
    // The base document has to pass by itself, otherwise the lines expected below could not be put
    // down to the one field each step changes.
    EXPECT_EQ(Check(Complete()), QString());

    TETZoneDoc d = Complete();
    d.SubjectOfCalculation = 1; // a flat: floor and door are required
    EXPECT_EQ(Check(d), QStringLiteral("R9 üres\nR10 üres\n"));
    d.Construction.Floor = QStringLiteral("2");
    d.Construction.Door = QStringLiteral("5");
    EXPECT_EQ(Check(d), QString());

    // An empty street with a street type chosen passes; the certifier's
    // empty street is named once, its type only once the street is given.
    d = Complete();
    d.Construction.Street.clear();
    d.Auditor.Street.clear();
    EXPECT_EQ(Check(d), QStringLiteral("R21 üres\n"));
    d.Auditor.Street = QStringLiteral("Fő");
    // -1 stands for no type chosen, while 0 is a valid choice and passes in the base document.
    d.Auditor.StreetType = -1;
    EXPECT_EQ(Check(d), QStringLiteral("R22 üres\n"));

    // Two rows that a dialog names alike give one line.
    const auto alike = [](int row) { return row == 1 || row == 18 ? QStringLiteral("Név") : Label(row); };
    d = Complete();
    // Rows 1 and 18 both yield "Név üres". The second is dropped although the line of row 11 comes
    // between them, so the duplicate test looks at all lines so far and not just the last one.
    d.OrderName.clear();
    d.AuditorName.clear();
    d.LotNr.clear();
    EXPECT_EQ(CheckLechnerAdminData(d, 2025, alike), QStringLiteral("Név üres\nR11 üres\n"));

    // Several rows at once, one line each in row order.
    d = Complete();
    d.OrderName = QStringLiteral("Ab");
    d.NettoArea = 0;
    // A month of 0 makes the whole date count as empty, even with a year and a day given.
    d.SiteInspectionDate = {2024, 0, 5};
    d.PurposeOfMaking = -1;
    EXPECT_EQ(Check(d), QStringLiteral("R1 3..45 helyett 2\nR15 nem szám\nR32 üres\nR33 üres\n"));
    d = Complete();
    // One year past the 2025 that Check passes in, and below it a floor count one under the lower
    // limit of 1.
    d.YearOfBuilding = QStringLiteral("2026");
    d.NumOfHeatedFloors = 0;
    EXPECT_EQ(Check(d), QStringLiteral("R12 1000..2025 kívül: 2026\nR14 1..100 kívül: 0\n"));
}
