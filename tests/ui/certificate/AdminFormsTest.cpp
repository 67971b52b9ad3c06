// The administrative data dialogs driven through their named controls: the
// registry's with its checks, its data and its own data file,
// and the older registry sheet's with the first missing field
// named.

#include "SampleProjectFixture.h"

#include "energy/certificate/ETZone.h"
#include "ui/certificate/CertificateDialogs.h"
#include "ui/certificate/LechnerAdminForm.h"
#include "ui/certificate/VATIAdminForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>

#include <algorithm>

namespace {

// Drives the two administrative dialogs without a user. SetUp gives each test the sample house,
// its first unit with blank document data, and file-dialog hooks that answer from saveAs and
// openFiles. A test then builds a form on the unit or the house, fills controls by name, clicks a
// button, and checks three places: the texts collected in prompts, the form's result, and the data
// the form wrote back to unit->Doc or house->EQAdmin. The hooks are shared beyond the fixture, so
// TearDown has to empty them.
class AdminFormsTest : public SampleProjectFixture {
protected:
    void SetUp() override
    {
        // A fatal failure here leaves SetUp at once and the test body is not run, so the lines
        // below can rely on house being loaded.
        ASSERT_TRUE(OpenSample());
        unit = ETZoneRecord(*house, 0);
        ASSERT_NE(unit, nullptr);
        // Blank document data in every test: a field that the sample had filled would otherwise
        // not count as missing, and a stored value could pass without the dialog having written
        // it.
        unit->Doc = TETZoneDoc();
        // The wizard opens the dialog on a calculated unit: its A/V ratio.
        unit->AperV = 1.143f;
        // The lambda holds this and reads saveAs when the dialog asks, not now. A test may
        // therefore set the path at any time before its click.
        CertificateFileDialogHooks().Save = [this](QWidget *, const QString &, const QString &, bool, const QString &) {
            return saveAs;
        };
        // Returns a list because the open dialog can be asked for several files; the tests here
        // put one path in it.
        CertificateFileDialogHooks().Open = [this](QWidget *, const QString &, const QString &, bool) {
            return openFiles;
        };
    }
    // The hooks hold a pointer to this fixture, which is destroyed after the test. Left in place,
    // the next file dialog opened through them would read a dead object.
    void TearDown() override { CertificateFileDialogHooks() = {}; }
    static void Set(QWidget &form, const char *name, const char *text)
    {
        // The names and texts are UTF-8 literals with Hungarian accents, hence fromUtf8. setText
        // emits textChanged but not textEdited, so a form that listened only for real typing would
        // not notice these values.
        Named<QLineEdit>(form, name)->setText(QString::fromUtf8(text));
    }
    // The registry's data as a certifier fills them in.
    static void FillLechner(TLechnerAdminForm &form)
    {
        // Door, floor area, volume, A/V ratio, heated floors and year are left out. The last five
        // keep what the form put there itself, and OK accepts the form with the door untouched, so
        // that one is optional.
        Set(form, "OrderName", "Kiss Anna");
        Set(form, "ConstructionZipCode", "7621");
        Set(form, "ConstructionCity", "Pécs");
        Set(form, "ConstructionStreet", "Király");
        // The choice is made explicitly because a combo box with nothing chosen has index -1,
        // while 0 is its first entry.
        Named<QComboBox>(form, "ConstructionStreetType")->setCurrentIndex(0);
        Set(form, "ConstructionHousNr", "12");
        Set(form, "ConstructionLotNr", "1234/5");
        Set(form, "YearOfBuilding", "1975");
        Set(form, "AuditorName", "Nagy Béla");
        Set(form, "AuditorZipCode", "1011");
        Set(form, "AuditorCity", "Budapest");
        Set(form, "AuditorStreet", "Fő");
        Named<QComboBox>(form, "AuditorStreetType")->setCurrentIndex(0);
        Set(form, "AuditorHousNr", "1");
        Set(form, "AuditorPhone", "+36 1 234 5678");
        Set(form, "AuditorEmail", "bela@example.hu");
        Set(form, "AuditorRegNr", "TÉ-01-12345");
        Named<QComboBox>(form, "PurposeOfMaking")->setCurrentIndex(1);
        Named<QComboBox>(form, "UsingMode")->setCurrentIndex(0);
        Named<QComboBox>(form, "HeritageProtection")->setCurrentIndex(0);
    }
    // click() runs the connected slots before it returns, so messages and result can be checked on
    // the next line. It does nothing on a disabled button.
    static void Click(QWidget &form, const char *button) { Named<QPushButton>(form, button)->click(); }

    // Points at a record of the house and is not owned here. Tests that reset the data assign to
    // unit->Doc in place, so the pointer stays good.
    TETZone *unit = nullptr;
    QString saveAs;
    QStringList openFiles;
};

} // namespace

// An empty form is refused with one message naming the missing fields by
// their captions; the figures come from the unit.
TEST_F(AdminFormsTest, TheRegistryDialogRefusesMissingFields)
{
    // The last argument is the project data the fill buttons draw on; null means the dialog works
    // without them.
    TLechnerAdminForm form(nullptr, *unit, *house, Context(), nullptr);
    // Doc is blank and no button has been pressed, so a text here was filled in while the form was
    // being built.
    EXPECT_FALSE(Named<QLineEdit>(form, "ConstructionNettoArea")->text().isEmpty()) << "the unit's floor area";
    // Drops whatever was shown while the form was built, so the single message expected below
    // comes from the OK click.
    prompts.Messages.clear();
    Click(form, "OKButton");
    // A dialog that was never closed has result 0, the same as Rejected. This proves that OK did
    // not accept the form, not that the form was closed.
    EXPECT_NE(form.result(), int(QDialog::Accepted));
    ASSERT_EQ(prompts.Messages.size(), 1);
    const QString text = prompts.Messages[0].Text;
    // One client field and one certifier field are looked up by the Hungarian captions the user
    // sees, not by the control names OrderName and AuditorRegNr.
    EXPECT_TRUE(text.contains(QStringLiteral("Megrendelő neve"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Jogosultsági szám"))) << qPrintable(text);
    EXPECT_FALSE(ShowsKey(text)) << qPrintable(text);
}

// The message names each missing field once, with the group it stands in:
// the certifier's street and the building's year are told apart from the
// construction's.
TEST_F(AdminFormsTest, TheRegistryDialogNamesEachMissingFieldOnceWithItsGroup)
{
    TLechnerAdminForm form(nullptr, *unit, *house, Context(), nullptr);
    prompts.Messages.clear();
    Click(form, "OKButton");
    ASSERT_EQ(prompts.Messages.size(), 1);
    // One missing field per line. Empty parts are skipped because two blank lines would otherwise
    // count as a repeated line in the check below.
    const QStringList lines = prompts.Messages[0].Text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Compares whole lines. Two fields with the same caption, such as a street in two groups, pass
    // only if the group in front makes their lines differ.
    for (const QString &line : lines)
        EXPECT_EQ(lines.count(line), 1) << qPrintable(line);
    // Counts by the start of the line, so whatever follows the caption does not matter. 0 means
    // the field is not named, 2 that it is named twice.
    const auto named = [&](const QString &start) {
        return std::count_if(lines.begin(), lines.end(), [&](const QString &l) { return l.startsWith(start); });
    };
    EXPECT_EQ(named(QStringLiteral("Tanúsító adatai Közterület neve, jellege:")), 1) << qPrintable(lines.join('\n'));
    EXPECT_EQ(named(QStringLiteral("Épület adatai Építés éve:")), 1) << qPrintable(lines.join('\n'));
    // Catches the bare caption even if the line with its group is there as well, which the count
    // above would let through.
    for (const QString &line : lines)
        EXPECT_FALSE(line.startsWith(QStringLiteral("Építés éve:"))) << "a field without its group: " << qPrintable(line);
}

// "Projekt adatokból" fills what the project data hold: the detailed
// fields, the client's and certifier's names from their free blocks when
// the detailed ones are empty; a field they leave empty keeps its text.
TEST_F(AdminFormsTest, TheProjectDataFillEveryFieldTheyHold)
{
    TProjektData p;
    // The block's first line is empty on purpose: OrderName is expected to become the second line,
    // so blank lines have to be passed over.
    p.Customer = {QString(), QStringLiteral("Minta Építtető")};
    p.Planer = {QStringLiteral("Minta Tervező")};
    p.ConstructionZipCode = QStringLiteral("1111");
    p.ConstructionCity = QStringLiteral("Budapest");
    p.ConstructionStreet = QStringLiteral("Minta");
    p.ConstructionHousNr = QStringLiteral("12");
    p.ConstructionLotNr = QStringLiteral("123/4");
    p.YearOfBuilding = QStringLiteral("1998");
    p.AuditorZipCode = QStringLiteral("7621");
    p.AuditorCity = QStringLiteral("Pécs");
    p.AuditorStreet = QStringLiteral("Király");
    // 1 and not 0, so a combo box simply left on its first entry fails the check at the end.
    p.AuditorStreetType = 1;
    p.AuditorHousNr = QStringLiteral("3");
    p.AuditorPhone = QStringLiteral("+36 72 123 456");
    p.AuditorEmail = QStringLiteral("tervezo@example.hu");
    p.AuditorRegNr = QStringLiteral("TÉ-02-54321");
    // p is declared before the form and so outlives it, and is still there when the buttons read
    // from it.
    TLechnerAdminForm form(nullptr, *unit, *house, Context(), &p);
    // The project data hold no door, so this typed 7 has to survive both fill buttons.
    Set(form, "ConstructionDoor", "7");
    // The fields are compared after both clicks, so the test does not tell which button filled
    // which one.
    Click(form, "FillConstructionButton");
    Click(form, "FillAuditorButton");
    // Every row but ConstructionDoor repeats a value set in p; that one repeats the text typed
    // into the form.
    const struct {
        const char *Edit;
        const char *Expected;
    } cases[] = {
        {"OrderName", "Minta Építtető"},       {"ConstructionZipCode", "1111"},   {"ConstructionCity", "Budapest"},
        {"ConstructionStreet", "Minta"},       {"ConstructionHousNr", "12"},      {"ConstructionLotNr", "123/4"},
        {"YearOfBuilding", "1998"},            {"ConstructionDoor", "7"},         {"AuditorName", "Minta Tervező"},
        {"AuditorZipCode", "7621"},            {"AuditorCity", "Pécs"},           {"AuditorStreet", "Király"},
        {"AuditorHousNr", "3"},                {"AuditorPhone", "+36 72 123 456"}, {"AuditorEmail", "tervezo@example.hu"},
        {"AuditorRegNr", "TÉ-02-54321"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Named<QLineEdit>(form, c.Edit)->text(), QString::fromUtf8(c.Expected)) << c.Edit;
    EXPECT_EQ(Named<QComboBox>(form, "AuditorStreetType")->currentIndex(), 1);
}

// At the dialog's default size the building's figures and an ordinary
// e-mail address show whole.
TEST_F(AdminFormsTest, TheRegistryDialogShowsItsFiguresWhole)
{
    // Set before the form is built, because the form fills its edits while it is constructed.
    unit->Doc.NettoArea = 102.0f;
    unit->Doc.Volume = 275.4f;
    TLechnerAdminForm form(nullptr, *unit, *house, Context(), nullptr);
    Set(form, "AuditorEmail", "kovacs.istvan.tanusito@example.hu");
    // The edits get their real widths only once the layout has run. Showing the form and
    // delivering the posted events makes that happen without an event loop.
    form.show();
    QCoreApplication::sendPostedEvents();
    for (const char *name : {"ConstructionNettoArea", "ConstructionVolume", "AperV", "NumOfHeatedFloors", "AuditorEmail"}) {
        auto *edit = Named<QLineEdit>(form, name);
        // Measured with the edit's own font, so the check follows whatever font and style the test
        // machine uses.
        const int needed = edit->fontMetrics().horizontalAdvance(edit->text());
        // Eight pixels of the contents width are held back: an edit with 100 pixels inside passes
        // only if its text needs 92 or less.
        EXPECT_GE(edit->contentsRect().width() - 8, needed) << name << " \"" << qPrintable(edit->text()) << "\"";
    }
    form.hide();
}

// Filled in, OK takes every field into the unit's document data.
TEST_F(AdminFormsTest, TheRegistryDialogKeepsItsData)
{
    TLechnerAdminForm form(nullptr, *unit, *house, Context(), nullptr);
    FillLechner(form);
    prompts.Messages.clear();
    Click(form, "OKButton");
    // Adds each unexpected message as a failure, so a refused form tells which field it objected
    // to instead of only a wrong result.
    for (const auto &shown : prompts.Messages)
        ADD_FAILURE() << shown.Text.toStdString();
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
    EXPECT_EQ(unit->Doc.OrderName, QStringLiteral("Kiss Anna"));
    EXPECT_EQ(unit->Doc.AuditorRegNr, QStringLiteral("TÉ-01-12345"));
    // The names differ between form and data: the control ConstructionLotNr is stored as
    // Doc.LotNr.
    EXPECT_EQ(unit->Doc.LotNr, QStringLiteral("1234/5"));
}

// The dialog's own data file carries the fields to another unit; it is not
// the registry file (the dialog says so before it is written).
TEST_F(AdminFormsTest, TheRegistryDialogsDataFileGoesBothWays)
{
    // Set before the click, since the save hook returns this path when the dialog asks for it.
    saveAs = folder.filePath(QStringLiteral("admin.xml"));
    {
        TLechnerAdminForm form(nullptr, *unit, *house, Context(), nullptr);
        FillLechner(form);
        prompts.Messages.clear();
        Click(form, "SaveToFile");
        // SaveToFile works from the controls; OK is not clicked on this form. The one message is
        // expected on a successful save too.
        ASSERT_EQ(prompts.Messages.size(), 1) << "the note that this is not the registry file";
        EXPECT_TRUE(QFile::exists(saveAs));
    }
    // Clears the unit, so the texts found later can only have come from the file. The same unit,
    // emptied, plays the part of the other one.
    unit->Doc = TETZoneDoc();
    TLechnerAdminForm other(nullptr, *unit, *house, Context(), nullptr);
    // Checked before loading, to show that the new form really starts without the client's name.
    EXPECT_TRUE(Named<QLineEdit>(other, "OrderName")->text().isEmpty());
    openFiles = {saveAs};
    Click(other, "LoadFromFile");
    EXPECT_EQ(Named<QLineEdit>(other, "OrderName")->text(), QStringLiteral("Kiss Anna"));
    EXPECT_EQ(Named<QLineEdit>(other, "AuditorEmail")->text(), QStringLiteral("bela@example.hu"));
}

// The older sheet's dialog names the first missing field and keeps the
// focus there; filled in, its data go into the building.
TEST_F(AdminFormsTest, TheOlderSheetsDialogNamesTheFirstMissingField)
{
    // This dialog edits the building and not the unit, so it is the building's data that must
    // start out empty.
    house->EQAdmin = Building::EQAdminGroup();
    TVATIAdminForm form(nullptr, *house, nullptr);
    prompts.Messages.clear();
    Click(form, "OKButton");
    EXPECT_NE(form.result(), int(QDialog::Accepted));
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_TRUE(prompts.Messages[0].Text.contains(QStringLiteral("Megnevezés"))) << qPrintable(prompts.Messages[0].Text);
    EXPECT_FALSE(ShowsKey(prompts.Messages[0].Text));

    // Every field up to the certifier's registration number is filled, so the second OK has to get
    // past them and stop at that one.
    Set(form, "ConstructionName", "Családi ház");
    Set(form, "ConstructionLotNr", "1234/5");
    Set(form, "ConstructionZipCode", "7621");
    Set(form, "ConstructionCity", "Pécs");
    Set(form, "ConstructionStreet", "Király");
    Named<QComboBox>(form, "ConstructionStreetType")->setCurrentIndex(0);
    Set(form, "ConstructionHousNr", "12");
    Set(form, "OrderName", "Kiss Anna");
    Set(form, "OrderZipCode", "7621");
    Set(form, "OrderCity", "Pécs");
    Set(form, "OrderAddress", "Király u. 12.");
    Set(form, "AuditorName", "Nagy Béla");
    prompts.Messages.clear();
    Click(form, "OKButton");
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_TRUE(prompts.Messages[0].Text.contains(QStringLiteral("Jogosultsági szám")))
        << qPrintable(prompts.Messages[0].Text);
    Set(form, "AuditorRegNr", "TÉ-01-12345");
    // Given only now. The refusal before did not have to mention them, because this dialog stops
    // at the first missing field.
    Set(form, "Year", "2025");
    Named<QComboBox>(form, "SubjectOfCalculation")->setCurrentIndex(0);
    prompts.Messages.clear();
    Click(form, "OKButton");
    for (const auto &shown : prompts.Messages)
        ADD_FAILURE() << shown.Text.toStdString();
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
    // The flat control names end up in groups: OrderName in EQAdmin.Order.Name, ConstructionLotNr
    // in EQAdmin.Construction.LotNr.
    EXPECT_EQ(house->EQAdmin.Order.Name, QStringLiteral("Kiss Anna"));
    EXPECT_EQ(house->EQAdmin.Construction.LotNr, QStringLiteral("1234/5"));
}

// A figure that does not read, in each number field of both dialogs, is
// refused with one message naming the field and the reason, the field
// holding the focus; OK does not close the dialog.
TEST_F(AdminFormsTest, AFigureThatDoesNotReadIsRefusedNamingItsField)
{
    struct Case {
        const char *field;
        const char *named; // the caption the message names
        // A part of the message is enough. Decimal fields are refused as a bad value, while
        // whole-number fields are told that an integer is needed.
        const char *reason;
    };
    // The captions stand without a group here, unlike in this dialog's message about missing
    // fields and in the older sheet's cases below.
    const Case lechner[] = {
        {"ConstructionNettoArea", "Hasznos alapterület (m²)", "Hibás érték"},
        {"ConstructionVolume", "Kondicionált térfogat (m³)", "Hibás érték"},
        {"AperV", "Felület/térfogat arány (m²/m³)", "Hibás érték"},
        {"NumOfHeatedFloors", "Fűtött szintek száma", "egész számnak kell lennie"},
        {"Year", "Helyszíni szemle dátuma", "egész számnak kell lennie"},
    };
    // A new form for each case, so only one field is wrong at a time and the single message must
    // belong to it.
    for (const Case &c : lechner) {
        TLechnerAdminForm form(nullptr, *unit, *house, Context(), nullptr);
        form.show();
        FillLechner(form);
        Set(form, c.field, "abc");
        prompts.Messages.clear();
        Click(form, "OKButton");
        EXPECT_NE(form.result(), int(QDialog::Accepted)) << c.field;
        // A failure here ends the whole test, not just this case, because Messages[0] is read
        // next.
        ASSERT_EQ(prompts.Messages.size(), 1) << c.field;
        const QString text = prompts.Messages[0].Text;
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.named) + QStringLiteral(": "))) << qPrintable(text);
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.reason))) << qPrintable(text);
        EXPECT_FALSE(ShowsKey(text)) << qPrintable(text);
        // focusWidget() is the child that last received the focus inside the form, so the check
        // does not need the window to be active on the desktop.
        EXPECT_EQ(form.focusWidget(), Named<QLineEdit>(form, c.field)) << c.field;
    }
    // All parts of a coordinate share one caption, so for these cases the focus check is what pins
    // down the exact edit.
    const Case vati[] = {
        {"ConstructionNettoArea", "Épület adatai Nettó alapterület (m²)", "Hibás érték"},
        {"LatitudeDegree", "Épület adatai Szélesség", "egész számnak kell lennie"},
        {"LongitudeSecond", "Épület adatai Hosszúság", "Hibás érték"},
        {"Year", "Dátum", "egész számnak kell lennie"},
    };
    for (const Case &c : vati) {
        TVATIAdminForm form(nullptr, *house, nullptr);
        form.show();
        // Two of the four cases are coordinates, so the position is switched on before they are
        // filled.
        Named<QCheckBox>(form, "HasGPSPos")->setChecked(true);
        for (const char *name : {"LatitudeDegree", "LatitudeMinute", "LongitudeDegree", "LongitudeMinute"})
            Set(form, name, "10");
        // Written with a decimal comma, which has to read as a proper number; degrees and minutes
        // get a whole 10. Before the next step no figure is wrong.
        for (const char *name : {"LatitudeSecond", "LongitudeSecond", "ConstructionNettoArea"})
            Set(form, name, "12,5");
        Set(form, "Year", "2025");
        // Must come last: in the Year case it overwrites the 2025 just set.
        Set(form, c.field, "abc");
        prompts.Messages.clear();
        Click(form, "OKButton");
        EXPECT_NE(form.result(), int(QDialog::Accepted)) << c.field;
        ASSERT_EQ(prompts.Messages.size(), 1) << c.field;
        const QString text = prompts.Messages[0].Text;
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.named) + QStringLiteral(": "))) << qPrintable(text);
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.reason))) << qPrintable(text);
        EXPECT_EQ(form.focusWidget(), Named<QLineEdit>(form, c.field)) << c.field;
    }
}

// The administrative-data dialogs offer their data files in the interface's
// language.
TEST_F(AdminFormsTest, TheDataFileFiltersFollowTheInterfaceLanguage)
{
    QStringList filters;
    // Takes the place of the fixture's own hook for this test and records the filter instead. The
    // empty list it returns means that no file was chosen, so nothing is loaded.
    CertificateFileDialogHooks().Open = [&](QWidget *, const QString &filter, const QString &, bool) {
        filters << filter;
        return QStringList();
    };
    // Captions and patterns alternate, separated by bars, and the interface language changes the
    // captions only.
    const QString hungarian = QStringLiteral("XML fájlok (*.xml)|*.xml|Minden fájl (*.*)|*.*");
    {
        TLechnerAdminForm form(nullptr, *unit, *house, Context(), nullptr);
        Click(form, "LoadFromFile");
    }
    ASSERT_EQ(filters, QStringList{hungarian});

    // Both English forms are built after the switch, and the Hungarian one is already gone, so no
    // form lives through a change of language.
    ASSERT_TRUE(SelectEnglishUserInterface());
    filters.clear();
    {
        TLechnerAdminForm form(nullptr, *unit, *house, Context(), nullptr);
        Click(form, "LoadFromFile");
    }
    {
        TVATIAdminForm form(nullptr, *house, nullptr);
        Click(form, "LoadFromFile");
    }
    const QString english = QStringLiteral("XML files (*.xml)|*.xml|All files (*.*)|*.*");
    // One entry for each dialog, and both have to offer exactly the same filter.
    EXPECT_EQ(filters, QStringList({english, english}));
}
