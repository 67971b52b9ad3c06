/*
 * Checks that a building's administrative data survives being written to an XML file and read
 * back, and that a file which cannot be used leaves the building as it was. Most tests write a
 * small file into a temporary folder, load it into a building with known values and compare the
 * whole group field by field. The messages the loader and saver raise are collected by the
 * scripted prompts, so their number, caption and text are part of what is checked. A list of
 * messages grows until a test clears it, which matters wherever a count is expected.
 */
#include "energy/certificate/registry/AdminDataFile.h"

#include "core/ProgramState.h"
#include "model/buildings/Building.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets its own folder and an empty message list, so file names can be reused between
// tests.
class AdminDataFileTest : public ::testing::Test {
protected:
    ScopedProgramState m_programState;
    ScriptedPrompts prompts;
    QTemporaryDir folder;

    QString Path(const char *name) const { return folder.filePath(QLatin1String(name)); }
    // Uses EXPECT because ASSERT cannot return from a function that has a result. A file that does
    // not open records a failure and then reads as empty.
    QByteArray FileBytes(const QString &path) const
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return f.readAll();
    }
};

// Fills the group with values that differ from each other, so fields swapped on the way out or in
// would show. The city part, house number, building, staircase, floor and door are left unset,
// which makes the round trip cover empty texts too.
Building AdministeredBuilding()
{
    Building b;
    Building::EQAdminGroup &a = b.EQAdmin;
    a.Order = {QStringLiteral("Megrendelő Kft."), QStringLiteral("HU"), QStringLiteral("1111"),
               QStringLiteral("Budapest"), QStringLiteral("Fő utca 1."), QStringLiteral("rendelo@example.org")};
    a.Auditor.Name = QStringLiteral("Tanúsító Éva");
    a.Auditor.RegNr = QStringLiteral("TÉ-123");
    a.Auditor.Year = 2024;
    a.Auditor.Month = 3;
    a.Auditor.Day = 7;
    Building::EQConstruction &k = a.Construction;
    k.Name = QStringLiteral("Családi ház");
    k.ZipCode = QStringLiteral("9021");
    k.City = QStringLiteral("Győr");
    k.Street = QStringLiteral("Duna");
    k.StreetType = 3;
    // Negative on purpose of the round trip: the sign has to come back as well.
    k.VATIStreetType = -2;
    k.LotNr = QStringLiteral("123/4");
    // The first component is the hemisphere: 0 is north or east, 1 is south or west. This position
    // is therefore north, and the longitude below it is west.
    k.GPSPos.Latitude = {0, 47, 29, 33.12f};
    k.GPSPos.Longitude = {1, 19, 2, 7.5f};
    k.HasGPSPos = 1;
    k.NettoArea = 123.25f;
    a.Decree = {QStringLiteral("Építésügyi Hatóság, Győr"), QStringLiteral("É-12/2024"), 2024, 1, 15};
    a.PurposeOfMaking = QStringLiteral("Eladás");
    a.SubjectOfCalculation = QStringLiteral("Egész épület");
    a.Technology = QStringLiteral("hagyományos");
    a.UsingMode = QStringLiteral("lakóépület");
    a.YearOfBuilding = QStringLiteral("1975");
    a.YearOfModernization = QStringLiteral("1995, 2010");
    a.TypeOfRenewableEnergy = 0x11;
    a.NumberOfBuildingPermits = QStringLiteral("ÉP-1");
    a.HeritageProtection = QStringLiteral("nem védett");
    a.ConnectedDocID = QStringLiteral("HET-9");
    a.ConnectionType = QStringLiteral("javító");
    a.NumOfHeatedFloors = 2;
    a.OldHETNumber = QStringLiteral("HET-OLD");
    a.ModifyOptions.Text = QStringLiteral("CODE=IE,CAUSEOFMODIFY=2");
    a.ModifyComment = QStringLiteral("javítva");
    // Lies outside the EQAdmin group, so ExpectSameAdminData does not look at it and the round
    // trip test checks it separately.
    b.Documentation.OtherComment = QStringLiteral("megjegyzés");
    return b;
}

// Compares with EXPECT throughout, so one run reports every field that differs. A field added to
// the group has to be added here too, or its loss in the file goes unnoticed.
void ExpectSameAdminData(const Building::EQAdminGroup &x, const Building::EQAdminGroup &y)
{
    EXPECT_EQ(x.Order, y.Order);
    EXPECT_EQ(x.Auditor, y.Auditor);
    EXPECT_EQ(x.Decree, y.Decree);
    const Building::EQConstruction &a = x.Construction;
    const Building::EQConstruction &b = y.Construction;
    // The pairs hold pointers so that no text is copied. Only the first one spells out its type;
    // the braced ones after it take theirs from it.
    for (const auto &[u, v] : {std::pair{&a.Name, &b.Name}, {&a.ZipCode, &b.ZipCode}, {&a.City, &b.City},
                               {&a.CityPart, &b.CityPart}, {&a.Street, &b.Street}, {&a.HousNr, &b.HousNr},
                               {&a.Building, &b.Building}, {&a.StairCase, &b.StairCase}, {&a.Floor, &b.Floor},
                               {&a.Door, &b.Door}, {&a.LotNr, &b.LotNr}})
        EXPECT_EQ(*u, *v);
    EXPECT_EQ(a.StreetType, b.StreetType);
    EXPECT_EQ(a.VATIStreetType, b.VATIStreetType);
    EXPECT_EQ(a.HasGPSPos, b.HasGPSPos);
    // The seconds are compared exactly: 33.12f is written with two decimals as 33.12 and must
    // parse back to the same float.
    EXPECT_EQ(a.GPSPos, b.GPSPos);
    EXPECT_EQ(a.NettoArea, b.NettoArea);
    for (const auto &[u, v] :
         {std::pair{&x.PurposeOfMaking, &y.PurposeOfMaking}, {&x.SubjectOfCalculation, &y.SubjectOfCalculation},
          {&x.Technology, &y.Technology}, {&x.YearOfBuilding, &y.YearOfBuilding},
          {&x.YearOfModernization, &y.YearOfModernization}, {&x.UsingMode, &y.UsingMode},
          {&x.NumberOfBuildingPermits, &y.NumberOfBuildingPermits}, {&x.HeritageProtection, &y.HeritageProtection},
          {&x.ConnectedDocID, &y.ConnectedDocID}, {&x.ConnectionType, &y.ConnectionType},
          {&x.OldHETNumber, &y.OldHETNumber}, {&x.ModifyComment, &y.ModifyComment}})
        EXPECT_EQ(*u, *v);
    EXPECT_EQ(x.ModifyOptions.Text, y.ModifyOptions.Text);
    EXPECT_EQ(x.TypeOfRenewableEnergy, y.TypeOfRenewableEnergy);
    EXPECT_EQ(x.NumOfHeatedFloors, y.NumOfHeatedFloors);
}

// Wraps the given text in the declaration and the root element without checking it, so a caller
// can pass one EQAdmin element, two of them or none.
QByteArray AdminFile(const QByteArray &eqAdmin)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Kalvend32Project>" + eqAdmin + "</Kalvend32Project>\n";
}

} // namespace

TEST_F(AdminDataFileTest, SavedFileLoadsBackWithEveryFieldAndTheHemispheres)
{
    // A decimal comma in the user's settings must not reach the file.
    const QLocale previous;
    // The default locale holds for the whole process. Under Hungarian rules the seconds would come
    // out as 33,12, while the texts expected below have a point.
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    const Building b = AdministeredBuilding();
    const QString path = Path("admin.xml");
    ASSERT_TRUE(SaveAdminDataFile(b, path));
    QLocale::setDefault(previous);
    const QString text = QString::fromUtf8(FileBytes(path));
    EXPECT_TRUE(text.contains(QStringLiteral("Latitude=\"47°29'33.12''\""))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Longitude=\"19°2'7.50''\""))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("LatitudeHemisphere=\"N\""))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("LongitudeHemisphere=\"W\""))) << text.toStdString();

    Building back;
    // Differs from the remark in the file, so a load that overwrote it would be seen.
    back.Documentation.OtherComment = QStringLiteral("marad");
    ASSERT_TRUE(LoadAdminDataFile(back, path));
    ExpectSameAdminData(back.EQAdmin, b.EQAdmin);
    // The remark travels with the file but is not taken back.
    EXPECT_EQ(back.Documentation.OtherComment, QStringLiteral("marad"));
    EXPECT_TRUE(prompts.Messages.isEmpty());
}

TEST_F(AdminDataFileTest, PositionTextsAreReadAsTheyStand)
{
    // The expected components are in the order hemisphere, degree, minute, second.
    struct Case {
        const char *GPSPos;
        TGPSPosComponent Latitude;
        TGPSPosComponent Longitude;
    };
    // The building starts at 1°2'3'' S and 4°5'6'' E.
    const Case cases[] = {
        // Without hemispheres (the other program's form) they stay.
        {"<GPSPos Latitude=\"47°29'33,12''\" Longitude=\"19°3'0.00''\"/>", {1, 47, 29, 33.12f}, {0, 19, 3, 0}},
        {"<GPSPos Latitude=\"47°29'33.12''\" LatitudeHemisphere=\"N\" LongitudeHemisphere=\"W\"/>",
         {0, 47, 29, 33.12f},
         {1, 4, 5, 6}},
        // This program's earlier form: decimal degrees and the exact components.
        {"<GPSPos Latitude=\"-47.5\" Longitude=\"19.25\"><Latitude Type=\"1\" Degree=\"47\" Minute=\"30\" "
         "Second=\"0\"/><Longitude Type=\"0\" Degree=\"19\" Minute=\"15\" Second=\"0\"/></GPSPos>",
         {1, 47, 30, 0},
         {0, 19, 15, 0}},
    };
    // In the first case the seconds have a decimal comma and the latitude keeps its hemisphere 1.
    // In the second there is no longitude text, so W turns only the hemisphere and 4°5'6'' stays.
    // In the third -47.5 agrees with 47°30' and hemisphere 1, and 19.25 with 19°15'.
    for (const Case &c : cases) {
        Building b;
        b.EQAdmin.Construction.GPSPos.Latitude = {1, 1, 2, 3};
        b.EQAdmin.Construction.GPSPos.Longitude = {0, 4, 5, 6};
        const QString path = WriteTestFile(
            Path("pos.xml"), AdminFile(QByteArray("<EQAdmin><Construction>") + c.GPSPos + "</Construction></EQAdmin>"));
        ASSERT_TRUE(LoadAdminDataFile(b, path)) << c.GPSPos;
        // The flag is set in all three cases, even where the file gives only a hemisphere for one
        // coordinate.
        EXPECT_EQ(b.EQAdmin.Construction.HasGPSPos, 1);
        EXPECT_EQ(b.EQAdmin.Construction.GPSPos.Latitude, c.Latitude) << c.GPSPos;
        EXPECT_EQ(b.EQAdmin.Construction.GPSPos.Longitude, c.Longitude) << c.GPSPos;
    }
    EXPECT_TRUE(prompts.Messages.isEmpty());
}

TEST_F(AdminDataFileTest, AnElementThatDoesNotReadLeavesTheBuildingAndIsNamed)
{
    // Body is what stands inside EQAdmin; Named is how the message goes on after the file's path.
    struct Case {
        const char *Body;
        const char *Named;
    };
    // In the first case a city and a name that read well come before a date without a day. Neither
    // may reach the building, so loading has to finish reading the element before it changes
    // anything. The others are a word for a number, an empty number, a number with a unit after it
    // and an unknown hemisphere letter.
    const Case cases[] = {
        {"<Order><City>Eger</City></Order><Construction><Name>Új</Name></Construction>"
         "<Date Year=\"2024\" Month=\"1\"/>",
         "<Date> Year=\"2024\" Month=\"1\""},
        {"<NumOfHeatedFloors>sok</NumOfHeatedFloors>", "<NumOfHeatedFloors> sok"},
        {"<Construction><VATIStreetType/></Construction>", "<VATIStreetType>"},
        {"<Construction><NettoArea>12 m2</NettoArea></Construction>", "<NettoArea> 12 m2"},
        {"<Construction><GPSPos Latitude=\"47°29'33''\" LatitudeHemisphere=\"X\"/></Construction>", "<GPSPos>"},
    };
    for (const Case &c : cases) {
        Building b = AdministeredBuilding();
        const Building before = b;
        prompts.Messages.clear();
        const QString path = WriteTestFile(Path("bad.xml"), AdminFile(QByteArray("<EQAdmin>") + c.Body + "</EQAdmin>"));
        EXPECT_FALSE(LoadAdminDataFile(b, path)) << c.Body;
        ExpectSameAdminData(b.EQAdmin, before.EQAdmin);
        ASSERT_EQ(prompts.Messages.size(), 1) << c.Body;
        EXPECT_EQ(prompts.Messages[0].Caption, QStringLiteral("IDS_XMLPARSERERROR+9"));
        // Only the start of the text is compared: path, colon, then the element and what it held.
        EXPECT_TRUE(prompts.Messages[0].Text.startsWith(path + QStringLiteral(": ") + QString::fromUtf8(c.Named)))
            << prompts.Messages[0].Text.toStdString();
    }

    // A later element that reads is taken.
    Building b;
    // Two EQAdmin elements in one file: the first fails on its year and is reported, the second is
    // then read and taken. The load counts as successful although a message was raised.
    const QString path = WriteTestFile(
        Path("two.xml"), AdminFile("<EQAdmin><Date Year=\"x\" Month=\"1\" Day=\"1\"/></EQAdmin>"
                                   "<EQAdmin><Technology>fa</Technology><NumOfHeatedFloors>4</NumOfHeatedFloors>"
                                   "</EQAdmin>"));
    prompts.Messages.clear();
    EXPECT_TRUE(LoadAdminDataFile(b, path));
    EXPECT_EQ(b.EQAdmin.Technology, QStringLiteral("fa"));
    EXPECT_EQ(b.EQAdmin.NumOfHeatedFloors, 4);
    // Nothing of the first element was kept.
    EXPECT_EQ(b.EQAdmin.Auditor.Year, 0);
    EXPECT_EQ(prompts.Messages.size(), 1);
}

TEST_F(AdminDataFileTest, FilesThatCannotBeUsed)
{
    Building b = AdministeredBuilding();
    // The project file's name is refused and nothing is written.
    EXPECT_FALSE(SaveAdminDataFile(b, Path("projekt.KXP")));
    EXPECT_FALSE(QFile::exists(Path("projekt.KXP")));
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_EQ(prompts.Messages[0].Text, QStringLiteral("IDS_FILENAMEEXTERROR"));
    // A folder that does not exist.
    EXPECT_FALSE(SaveAdminDataFile(b, Path("nincs/admin.xml")));
    // The list was not cleared after the refused name, so the two are that message and the one for
    // this folder.
    EXPECT_EQ(prompts.Messages.size(), 2);

    const Building before = b;
    // A file that was never written, one whose elements are not closed and one that is no XML at
    // all. The three are reported alike, with the path as the text.
    for (const QString &path : {Path("missing.xml"), WriteTestFile(Path("broken.xml"), "<Kalvend32Project><EQAdmin>"),
                                WriteTestFile(Path("text.xml"), "not xml")}) {
        prompts.Messages.clear();
        EXPECT_FALSE(LoadAdminDataFile(b, path));
        ASSERT_EQ(prompts.Messages.size(), 1) << path.toStdString();
        EXPECT_EQ(prompts.Messages[0].Text, path);
        EXPECT_EQ(prompts.Messages[0].Caption, QStringLiteral("IDS_XMLPARSERERROR+15"));
    }
    // Without the element nothing changes and nothing is said.
    prompts.Messages.clear();
    // The file is well formed, so this is not treated as an error; the result false alone tells
    // the caller that no data was taken.
    EXPECT_FALSE(LoadAdminDataFile(b, WriteTestFile(Path("other.xml"), AdminFile("<Documentation/>"))));
    EXPECT_TRUE(prompts.Messages.isEmpty());
    ExpectSameAdminData(b.EQAdmin, before.EQAdmin);
}
