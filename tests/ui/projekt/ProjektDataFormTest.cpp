// The project data dialog driven through its named controls: OK assigns the
// edits, Cancel and a failed entry leave the data as they were, the pages
// follow the free texts, the street types, the position in both forms, the
// clipboard, and the postal-code and address look-ups against a local server
// (a hit, an error reply, a server that never answers, no service set up).

#include "app/dialogs/ModalRunner.h"
#include "core/ClipboardFormats.h"
#include "core/HungarianLocale.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "platform/CodePage.h"
#include "platform/Registry.h"
#include "storage/ProgramOptions.h"
#include "support/LocalHttpServer.h"
#include "support/TestSupport.h"
#include "ui/projekt/AddressFromZipCodeForm.h"
#include "ui/projekt/GPSListSelectForm.h"
#include "ui/projekt/ProjektDataForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// The geocoding key that Services() puts into the settings. The failed-search test also looks for
// it in the message texts, where it must not turn up.
const QString Key = QStringLiteral("0123456789abcdef0123456789abcdef");

// KV_TEST_DATA has to be a macro that expands to a string literal, because it is joined to the
// folder name while compiling. The file name is read as Latin-1, so keep it to plain ASCII.
QString WebFixture(const char *name)
{
    return QStringLiteral(KV_TEST_DATA "/webservices/") + QString::fromLatin1(name);
}

LocalHttpServer::Response Reply(const QByteArray &body, int status = 200)
{
    LocalHttpServer::Response r;
    r.Status = status;
    r.Body = body;
    return r;
}

// A look-up against this response can end only through the client's own time limit, which
// Services() sets.
LocalHttpServer::Response Silence()
{
    LocalHttpServer::Response r;
    r.Silent = true;
    return r;
}

// Fixture that ties the dialog to a program state of its own. m_programState is the first member,
// so it is constructed before, and destroyed after, the options, languages and prompts that the
// tests use through it.
class ProjektDataFormTest : public ::testing::Test {
    ScopedProgramState m_programState;

protected:
    // The members are complete before this body runs, so the folder path, the options' address and
    // the captured this pointer are valid when they are handed to global state.
    ProjektDataFormTest() : m_options(TProgramOptions::NoLoad{})
    {
        // Test mode makes QStandardPaths return test locations, so a run does not write into the
        // user's own settings or data folders.
        QStandardPaths::setTestModeEnabled(true);
        TRegistry::SetBaseFolder(m_settings.path());
        // The number after the plus sign is the entry's index in its list: AuditorStreetType 1
        // shows "tér", LatitudeType 1 shows "D". An identifier without an entry here is shown as
        // the identifier itself, and several tests below rely on that to recognise a message.
        m_languages.Add(QStringLiteral("Magyar"), true, true,
                        {{"IDS_VATISTREETTYPES+0", "utca"},
                         {"IDS_VATISTREETTYPES+1", "tér"},
                         {"IDS_VATISTREETTYPES+2", "egyéb"},
                         {"IDS_LATITUDES+0", "É"},
                         {"IDS_LATITUDES+1", "D"},
                         {"IDS_LONGITUDES+0", "K"},
                         {"IDS_LONGITUDES+1", "Ny"},
                         {"IDS_COUNTRYNAME", "Magyarország"},
                         {"IDS_GETGPSWARNING", "no position"},
                         {"IDS_GEOCODINGERROR", "service: %s"},
                         {"IDS_POSTALCODEERROR", "look-up failed: %s"},
                         {"IDS_FORMCLOSEQUESTION", "Close?"}});
        m_languages.Install();
        m_options.WebMapAddress = QStringLiteral("https://maps.example.org/place/");
        Program().ProgramOptions = &m_options;
        // The opener records the address instead of starting a browser. It holds this fixture's
        // pointer, so it must be taken back before the fixture ends.
        SetWebPageOpener([this](const QString &address) { Opened << address; });
        // The hit list is global and outlives a test. It is emptied here and in the destructor so
        // that hits of one search cannot appear in the next test.
        GPSResults().clear();
    }
    // Undoes the global settings while the members still exist: the opener refers to Opened, and
    // the registry folder lies in m_settings, which deletes its directory when destroyed.
    ~ProjektDataFormTest() override
    {
        SetWebPageOpener({});
        GPSResults().clear();
        TRegistry::SetBaseFolder(QString());
    }

    template <typename W>
    static W *Control(QWidget &form, const char *name)
    {
        // The search goes through nested children and matches both the object name and the type W.
        // A wrong type therefore counts as not found, just as a wrong name does. The check is an
        // EXPECT because gtest's ASSERT macros need a function that returns void.
        W *w = form.findChild<W *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static QLineEdit *Edit(QWidget &form, const char *name) { return Control<QLineEdit>(form, name); }
    // click() runs directly connected handlers before it returns, so a dialog opened by the button
    // is played to its end inside this call. A disabled button ignores the click.
    static void Press(QWidget &form, const char *name) { Control<QPushButton>(form, name)->click(); }
    // Types into an edit and leaves it, as the user does.
    static void TypeAndLeave(QWidget &form, const char *name, const QString &text)
    {
        QLineEdit *edit = Edit(form, name);
        edit->setText(text);
        // setText() does not emit editingFinished, so the signal is sent by hand; without it the
        // form would not convert the entry into the other position form.
        emit edit->editingFinished();
    }

    // A project with free texts, so that all pages are offered.
    static TProjektData WithFreeTexts()
    {
        TProjektData d;
        d.Building = QStringList{QStringLiteral("Családi ház"), QStringLiteral("Pécs")};
        d.Customer = QStringList{QStringLiteral("Kiss Anna")};
        d.Flags = TProjektData::BuildingDetailed; // site on its detailed page, client on the free one
        // From these parts the form builds the search text "Fő utca 12., Pécs, Magyarország": the
        // street, its type and the number with a full stop, then the city and the country name of
        // the language.
        d.ConstructionStreet = QStringLiteral("Fő");
        d.ConstructionStreetType = QStringLiteral("utca");
        d.ConstructionHousNr = QStringLiteral("12");
        d.ConstructionCity = QStringLiteral("Pécs");
        return d;
    }

    // The postal-code setting is the bare server address, to which the look-up adds its own path
    // and query. The geocoding setting already contains the full path.
    WebServiceSettings Services(const LocalHttpServer &server) const
    {
        WebServiceSettings s;
        s.PostalCodeEndpoint = server.BaseAddress();
        s.GeocodingEndpoint = server.BaseAddress() + QStringLiteral("/v1/geocode/search");
        s.GeocodingApiKey = Key;
        // Short enough that a silent server delays a test by well under a second, yet ample for a
        // local reply.
        s.TimeoutMs = 300;
        return s;
    }

    QStringList Shown() const
    {
        QStringList texts;
        for (const ScriptedPrompts::Shown &m : m_prompts.Messages)
            texts << m.Text;
        return texts;
    }

    // The temporary folder is declared before the other members in this block, so it is removed
    // after they are destroyed.
    QTemporaryDir m_settings;
    TestLanguages m_languages;
    // Takes the place of the message boxes: it collects their text and flags in order, and
    // Answer() sets the reply for a question before the button is pressed.
    ScriptedPrompts m_prompts;
    TProgramOptions m_options;
    QStringList Opened;
};

TEST_F(ProjektDataFormTest, OKAssignsTheEditsAndCancelLeavesTheData)
{
    const TProjektData stored = WithFreeTexts();
    TProjektData data = stored;
    {
        // The form takes data by reference and edits a copy of its own, reachable through Data().
        // The inner block ends this form before the next one opens on the same data.
        TProjektDataForm form(nullptr, data, &m_options);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Projekt adatok"));
        Edit(form, "OrderName")->setText(QStringLiteral("Nagy Béla"));
        Control<QPlainTextEdit>(form, "Comment")->setPlainText(QStringLiteral("első\nmásodik"));
        Press(form, "Cancel");
        EXPECT_EQ(form.result(), IDCANCEL);
    }
    EXPECT_EQ(data, stored);

    TProjektDataForm form(nullptr, data, &m_options);
    EXPECT_EQ(Control<QPlainTextEdit>(form, "Building")->toPlainText(), QStringLiteral("Családi ház\nPécs"));
    Edit(form, "OrderName")->setText(QStringLiteral("Nagy Béla"));
    Edit(form, "YearOfBuilding")->setText(QStringLiteral("1978"));
    Control<QPlainTextEdit>(form, "Comment")->setPlainText(QStringLiteral("első\nmásodik"));
    Control<QCheckBox>(form, "PrintComment")->setChecked(true);
    // The page that is in front when OK is pressed is stored too: index 1 is the client's detailed
    // page and turns on CustomerDetailed.
    Control<QTabWidget>(form, "CustomerPageControl")->setCurrentIndex(1);
    Press(form, "OK");
    EXPECT_EQ(form.result(), IDOK);
    EXPECT_EQ(data.OrderName, QStringLiteral("Nagy Béla"));
    EXPECT_EQ(data.YearOfBuilding, QStringLiteral("1978"));
    EXPECT_EQ(data.Comment, (QStringList{QStringLiteral("első"), QStringLiteral("második")}));
    EXPECT_EQ(data.Building, stored.Building);
    // Starts as BuildingDetailed alone; the page change adds CustomerDetailed and the check box
    // adds PrintComment.
    EXPECT_EQ(data.Flags, TProjektData::CustomerDetailed | TProjektData::BuildingDetailed | TProjektData::PrintComment);
}

TEST_F(ProjektDataFormTest, TheCancelQuestionKeepsTheDialogOpenUnlessAnsweredYes)
{
    m_options.CancelQuestion = true;
    TProjektData data = WithFreeTexts();
    const TProjektData stored = data;
    TProjektDataForm form(nullptr, data, &m_options);
    Edit(form, "OrderName")->setText(QStringLiteral("Nagy Béla"));
    // The answer must be set before the click, because the question is asked and answered while
    // Press() runs.
    m_prompts.Answer(IDNO);
    Press(form, "Cancel");
    // result() stays 0 until the dialog is ended by a button, which is how these tests tell an
    // open dialog from a closed one.
    EXPECT_EQ(form.result(), 0); // still open, the edit kept
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Close?")});
    EXPECT_EQ(Edit(form, "OrderName")->text(), QStringLiteral("Nagy Béla"));
    m_prompts.Answer(IDYES);
    Press(form, "Cancel");
    EXPECT_EQ(form.result(), IDCANCEL);
    EXPECT_EQ(data, stored);
}

TEST_F(ProjektDataFormTest, AWrongLatitudeKeepsTheDialogOpenAndTheDataUnchanged)
{
    TProjektData data = WithFreeTexts();
    const TProjektData stored = data;
    TProjektDataForm form(nullptr, data, &m_options);
    form.show();
    // hasFocus() is true only in the active window, so the focus check below needs the form both
    // shown and active.
    QApplication::setActiveWindow(&form);
    // The two radio buttons decide which set of edits can be used: decimal degrees here, or
    // degrees, minutes and seconds.
    Control<QRadioButton>(form, "GPSByNumber")->setChecked(true);
    EXPECT_FALSE(Edit(form, "LatitudeDegree")->isEnabled());
    EXPECT_TRUE(Edit(form, "Latitude")->isEnabled());
    Edit(form, "OrderName")->setText(QStringLiteral("Nagy Béla"));
    // The order name is valid and was changed as well. A failed latitude must hold back the whole
    // assignment, not just the position, which the comparison with stored checks.
    Edit(form, "Latitude")->setText(QStringLiteral("47,5 north"));
    Press(form, "OK");
    EXPECT_EQ(form.result(), 0); // still open
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    EXPECT_TRUE(m_prompts.Messages[0].Text.contains(QStringLiteral("47,5 north"))) << qPrintable(m_prompts.Messages[0].Text);
    EXPECT_EQ(m_prompts.Messages[0].Flags, MB_ICONSTOP | MB_OK);
    EXPECT_TRUE(Edit(form, "Latitude")->hasFocus());
    EXPECT_EQ(data, stored);

    // Mended, the same OK goes through.
    Edit(form, "Latitude")->setText(QStringLiteral("47,5"));
    Press(form, "OK");
    EXPECT_EQ(form.result(), IDOK);
    // 47,5 splits into 47 whole degrees and 0.5 x 60 = 30 minutes.
    EXPECT_EQ(data.GPSPos.Latitude.Degree, 47);
    EXPECT_EQ(data.GPSPos.Latitude.Minute, 30);
    EXPECT_EQ(data.OrderName, QStringLiteral("Nagy Béla"));
}

TEST_F(ProjektDataFormTest, BlankFreeTextsOfferOnlyTheDetailedPages)
{
    TProjektData data;
    TProjektDataForm form(nullptr, data, &m_options);
    auto *building = Control<QTabWidget>(form, "BuildingPageControl");
    // Without free text the first of the three site pages is left out, so the remaining ones move
    // down by one index.
    ASSERT_EQ(building->count(), 2);
    EXPECT_EQ(building->widget(0)->objectName(), QStringLiteral("TabSheet2"));
    EXPECT_EQ(building->widget(1)->objectName(), QStringLiteral("GPS"));
    EXPECT_EQ(Control<QTabWidget>(form, "CustomerPageControl")->count(), 1);
    EXPECT_EQ(form.Data().Flags & 7, 7);
    // The GPS page is now index 1: every page change refreshes the search text.
    building->setCurrentIndex(1);
    // The site has no street or city, so nothing precedes the separator and the country name.
    EXPECT_EQ(Edit(form, "GPSAddress")->text(), QStringLiteral(", Magyarország"));

    // With the switch on, the free pages stay.
    m_options.AllwaysViewSimpleTabs = true;
    TProjektData data2;
    // The pages are checked on a new dialog constructed after the switch was set, with data as
    // blank as before.
    TProjektDataForm always(nullptr, data2, &m_options);
    EXPECT_EQ(Control<QTabWidget>(always, "BuildingPageControl")->count(), 3);
}

TEST_F(ProjektDataFormTest, TheSearchTextFollowsTheSiteButNotOnTheGPSPage)
{
    TProjektData data = WithFreeTexts();
    TProjektDataForm form(nullptr, data, &m_options);
    auto *building = Control<QTabWidget>(form, "BuildingPageControl");
    ASSERT_EQ(building->count(), 3);
    EXPECT_EQ(building->currentIndex(), 1); // the detailed page, from Flags
    EXPECT_EQ(Control<QTabWidget>(form, "CustomerPageControl")->currentIndex(), 0);
    Edit(form, "ConstructionStreet")->setText(QStringLiteral("Kossuth"));
    // With all three pages present the GPS page has index 2. Going there leaves the search text
    // alone, so the edit is still empty although the street has changed.
    building->setCurrentIndex(2);
    EXPECT_TRUE(Edit(form, "GPSAddress")->text().isEmpty());
    // Going to a page other than index 2 rebuilds the text, and it does so from the edits: the new
    // street is in it before OK has stored anything.
    building->setCurrentIndex(1);
    EXPECT_EQ(Edit(form, "GPSAddress")->text(), QStringLiteral("Kossuth utca 12., Pécs, Magyarország"));
}

TEST_F(ProjektDataFormTest, StreetTypesAreChosenByTextAndByIndexAndCanBeCleared)
{
    TProjektData data = WithFreeTexts();
    data.ConstructionStreetType = QStringLiteral("sétány"); // not among this language's entries
    // The planner's street type is stored as an index into the language's list, while the site's
    // is stored as text. Hence "no choice" is -1 for the one and an empty text for the other.
    data.AuditorStreetType = 1;
    TProjektDataForm form(nullptr, data, &m_options);
    auto *site = Control<QComboBox>(form, "ConstructionStreetType");
    auto *planner = Control<QComboBox>(form, "AuditorStreetType");
    EXPECT_EQ(site->currentIndex(), -1);
    EXPECT_EQ(planner->currentText(), QStringLiteral("tér"));
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // sendEvent() delivers at once and does not take ownership, so the event may live on the stack
    // and the combo box needs no focus.
    QApplication::sendEvent(planner, &del);
    EXPECT_EQ(planner->currentIndex(), -1);
    Press(form, "OK");
    // A text that is not in the list selects no entry, and OK stores what the box shows. The
    // unknown "sétány" is therefore replaced by an empty text even though the user did not touch
    // the box.
    EXPECT_TRUE(data.ConstructionStreetType.isEmpty());
    EXPECT_EQ(data.AuditorStreetType, -1);

    TProjektDataForm again(nullptr, data, &m_options);
    // An entry is chosen first, since the box reopens empty and Backspace would otherwise have
    // nothing to clear.
    Control<QComboBox>(again, "ConstructionStreetType")->setCurrentIndex(0);
    QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(Control<QComboBox>(again, "ConstructionStreetType"), &backspace);
    EXPECT_EQ(Control<QComboBox>(again, "ConstructionStreetType")->currentIndex(), -1);
}

TEST_F(ProjektDataFormTest, TheDecimalDegreesShowTheUsersSeparatorAndReadBack)
{
    // Must stay alive through the whole loop: it gives the decimal comma both for showing the
    // degrees and for reading them back.
    const HungarianLocale hungarian;
    // The minutes are divided by 60 and added to 47 degrees: 15 gives 47,25 and 45 gives 47,75.
    // With 0 minutes no separator or trailing zero is shown.
    const struct {
        const char *minute;
        const char *shown;
        float degrees;
    } cases[] = {{"15", "47,25", 47.25f}, {"45", "47,75", 47.75f}, {"0", "47", 47}};
    for (const auto &c : cases) {
        TProjektData data = WithFreeTexts();
        TProjektDataForm form(nullptr, data, &m_options);
        Control<QRadioButton>(form, "GPSByNumber")->setChecked(true);
        // Typed with a dot although the separator in force is the comma; both are accepted as
        // input. The minutes typed next replace the 30 that come from it.
        TypeAndLeave(form, "Latitude", QStringLiteral("47.5"));
        Control<QRadioButton>(form, "GPSByDegree")->setChecked(true);
        TypeAndLeave(form, "LatitudeMinute", QString::fromLatin1(c.minute));
        EXPECT_EQ(Edit(form, "Latitude")->text(), QString::fromLatin1(c.shown));
        // Back to the decimal form before OK, so that the text with the comma is the active entry
        // and has to survive being read again.
        Control<QRadioButton>(form, "GPSByNumber")->setChecked(true);
        Press(form, "OK");
        EXPECT_EQ(form.result(), IDOK) << c.shown;
        EXPECT_FLOAT_EQ(data.GPSPos.Latitude.ToDegrees(), c.degrees) << c.shown;
    }
}

TEST_F(ProjektDataFormTest, ThePositionIsShownInBothForms)
{
    TProjektData data = WithFreeTexts();
    TProjektDataForm form(nullptr, data, &m_options);
    Control<QRadioButton>(form, "GPSByNumber")->setChecked(true);
    TypeAndLeave(form, "Latitude", QStringLiteral("47.5"));
    EXPECT_EQ(Edit(form, "LatitudeDegree")->text(), QStringLiteral("47"));
    EXPECT_EQ(Edit(form, "LatitudeMinute")->text(), QStringLiteral("30"));
    TypeAndLeave(form, "Longitude", QStringLiteral("-19.5"));
    // The sign moves into the direction box: -19.5 becomes type 1, west, and the degree edit shows
    // 19 without a minus.
    EXPECT_EQ(Control<QComboBox>(form, "LongitudeType")->currentIndex(), 1);
    EXPECT_EQ(Edit(form, "LongitudeDegree")->text(), QStringLiteral("19"));

    Control<QRadioButton>(form, "GPSByDegree")->setChecked(true);
    TypeAndLeave(form, "LatitudeMinute", QStringLiteral("15"));
    // 47 + 15 / 60 = 47.25, shown with a dot because this test installs no Hungarian locale.
    EXPECT_EQ(Edit(form, "Latitude")->text(), QStringLiteral("47.25"));
    EXPECT_EQ(form.Data().GPSPos.Latitude.Minute, 15);

    Press(form, "ShowOnMapButton");
    ASSERT_EQ(Opened.size(), 1);
    // The address names the position twice: as degrees, minutes and seconds with the letters N and
    // W, whatever letters the language uses on the form, and as signed decimals with six places
    // after the @.
    EXPECT_EQ(Opened[0], QStringLiteral("https://maps.example.org/place/47°15'0.0\"N+19°30'0.0\"W/@47.250000,-19.500000"));
    // The options are read when the button is pressed, so clearing the address affects the form
    // that is already open. A message then appears and no page is opened.
    m_options.WebMapAddress.clear();
    Press(form, "ShowOnMapButton");
    EXPECT_EQ(Opened.size(), 1);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("IDS_WEBMAPMISSING")});
}

TEST_F(ProjektDataFormTest, TheClientCanBeTakenFromTheSite)
{
    TProjektData data = WithFreeTexts();
    data.ConstructionName = QStringLiteral("Kiss-ház");
    data.ConstructionZipCode = QStringLiteral("7621");
    data.ConstructionCityPart = QStringLiteral("Belváros");
    TProjektDataForm form(nullptr, data, &m_options);
    // Copies from the site to the client: the free text as it is, the city and its part joined by
    // a blank, and street, type and number joined into one address line.
    Press(form, "FromBuildingButton");
    EXPECT_EQ(Control<QPlainTextEdit>(form, "Customer")->toPlainText(), QStringLiteral("Családi ház\nPécs"));
    EXPECT_EQ(Edit(form, "OrderName")->text(), QStringLiteral("Kiss-ház"));
    EXPECT_EQ(Edit(form, "OrderZipCode")->text(), QStringLiteral("7621"));
    EXPECT_EQ(Edit(form, "OrderCity")->text(), QStringLiteral("Pécs Belváros"));
    EXPECT_EQ(Edit(form, "OrderAddress")->text(), QStringLiteral("Fő utca 12."));
    EXPECT_TRUE(form.Data().OrderName.isEmpty()); // the controls only, until OK
}

TEST_F(ProjektDataFormTest, TheDataTravelThroughTheClipboardAndCancelDropsAnImport)
{
    MemoryClipboard clipboard;
    // Declared after the clipboard it points to, so it is destroyed first and does not refer to a
    // dead object.
    ScopedClipboardSink sink(&clipboard);
    TProjektData data = WithFreeTexts();
    data.OrderName = QStringLiteral("Kiss Anna");
    const TProjektData stored = data;
    TProjektDataForm form(nullptr, data, &m_options);
    Press(form, "ImportButton"); // nothing on the clipboard: nothing changes
    EXPECT_EQ(Edit(form, "OrderName")->text(), QStringLiteral("Kiss Anna"));
    Press(form, "ExportButton");
    ASSERT_TRUE(clipboard.Content.Has(QStringLiteral("XML_PROJEKT")));

    // These edits differ from what was exported, so their return to the old values shows that the
    // import really filled the controls.
    Edit(form, "OrderName")->setText(QStringLiteral("Más Név"));
    Edit(form, "ConstructionCity")->setText(QStringLiteral("Győr"));
    Press(form, "ImportButton");
    EXPECT_EQ(Edit(form, "OrderName")->text(), QStringLiteral("Kiss Anna"));
    EXPECT_EQ(Edit(form, "ConstructionCity")->text(), QStringLiteral("Pécs"));
    // Unlike the copy from the site, an import also writes into the form's own data at once. The
    // caller's data stay untouched until OK, so Cancel still drops the import.
    EXPECT_EQ(form.Data().OrderName, QStringLiteral("Kiss Anna"));
    EXPECT_EQ(form.Data().Customer, stored.Customer);
    Press(form, "Cancel");
    EXPECT_EQ(data, stored);
}

TEST_F(ProjektDataFormTest, APostalCodeFillsTheSettlementOfItsBlock)
{
    // The reply is encoded in the ANSI code page, not UTF-8. "Őcsény" tests the decoding, as Ő
    // does not exist in Latin-1. The second row's street and its -2 become "Fő utca páros oldal"
    // in the chooser.
    QByteArray body = CodePage::Encode(CodePage::Ansi, QStringLiteral("7100;Szekszárd\r\n7100;Őcsény;;Fő utca;-2\r\n"));
    // The handler refers to body, which must therefore be declared before the server and outlive
    // it.
    LocalHttpServer server([&](const LocalHttpServer::Request &) { return Reply(body); });
    TProjektData data = WithFreeTexts();
    TProjektDataForm form(nullptr, data, &m_options);
    form.Services = Services(server);

    QStringList rows;
    // Plays the user in the chooser that opens while the button is being pressed; the returned
    // value serves as the dialog's result.
    ScopedModalRunner runner([&](QDialog &dialog) {
        auto *chooser = dynamic_cast<TAddressFromZipCodeForm *>(&dialog);
        EXPECT_NE(chooser, nullptr);
        // An ASSERT cannot leave a lambda that returns a value, so a dialog of the wrong kind is
        // given up by an explicit return.
        if (!chooser)
            return int(IDCANCEL);
        EXPECT_EQ(chooser->AddressList->currentRow(), 0); // the first preselected
        for (int i = 0; i < chooser->AddressList->count(); ++i)
            rows << chooser->AddressList->item(i)->text();
        chooser->AddressList->setCurrentRow(1);
        chooser->OK->click();
        return chooser->result();
    });
    // The blanks around the code are dropped before the length is judged and the request is built,
    // as the request's target shows.
    Edit(form, "OrderZipCode")->setText(QStringLiteral(" 7100 "));
    Press(form, "Button2");
    ASSERT_EQ(server.Requests.size(), 1);
    EXPECT_EQ(server.Requests[0].Target, QByteArray("/PostalCodes/AddressFromZipCode.php?ZipCode=7100"));
    EXPECT_EQ(rows, (QStringList{QStringLiteral("7100 Szekszárd"), QStringLiteral("7100 Őcsény, Fő utca páros oldal")}));
    EXPECT_EQ(Edit(form, "OrderCity")->text(), QStringLiteral("Őcsény"));
    // The button belongs to the client's block, so the site's city must not change.
    EXPECT_EQ(Edit(form, "ConstructionCity")->text(), QStringLiteral("Pécs"));

    // Three or five characters ask nothing.
    for (const char *code : {"710", "71000"}) {
        Edit(form, "AuditorZipCode")->setText(QString::fromLatin1(code));
        Press(form, "Button3");
    }
    // Still the one request from above: a code that is not four characters long is dropped without
    // a request and without a message.
    EXPECT_EQ(server.Requests.size(), 1);
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
}

TEST_F(ProjektDataFormTest, AFailedPostalLookUpSaysWhyAndChangesNothing)
{
    LocalHttpServer failing([](const LocalHttpServer::Request &) { return Reply("gone", 503); });
    LocalHttpServer silent([](const LocalHttpServer::Request &) { return Silence(); });
    TProjektData data = WithFreeTexts();
    TProjektDataForm form(nullptr, data, &m_options);
    // Installed so that a chooser opened by mistake fails the test instead of waiting for a user.
    ScopedModalRunner runner([](QDialog &) {
        ADD_FAILURE() << "no chooser without addresses";
        return int(IDCANCEL);
    });
    Edit(form, "ConstructionZipCode")->setText(QStringLiteral("7621"));
    // The order of the servers fixes the order of the messages checked below: first the error
    // reply, then the one that timed out.
    for (LocalHttpServer *server : {&failing, &silent}) {
        form.Services = Services(*server);
        Press(form, "Button1");
    }
    ASSERT_EQ(m_prompts.Messages.size(), 2);
    EXPECT_TRUE(m_prompts.Messages[0].Text.startsWith(QStringLiteral("look-up failed: HTTP 503"))) << qPrintable(Shown()[0]);
    EXPECT_TRUE(m_prompts.Messages[1].Text.contains(QStringLiteral("no reply"))) << qPrintable(Shown()[1]);
    EXPECT_EQ(Edit(form, "ConstructionCity")->text(), QStringLiteral("Pécs"));

    // Default settings hold no endpoint. The form reports this with a different message from that
    // of a failed look-up.
    form.Services = WebServiceSettings();
    Press(form, "Button1");
    EXPECT_EQ(Shown().last(), QStringLiteral("IDS_POSTALCODESERVICEMISSING"));
    EXPECT_EQ(m_prompts.Messages.last().Flags, MB_ICONEXCLAMATION | MB_OK);
}

TEST_F(ProjektDataFormTest, AnAddressSearchWithSeveralHitsLetsTheUserChoose)
{
    LocalHttpServer server([](const LocalHttpServer::Request &) { return FileResponse(WebFixture("geocode-two-hits.xml")); });
    TProjektData data = WithFreeTexts();
    TProjektDataForm form(nullptr, data, &m_options);
    form.Services = Services(server);
    // The form opens with an empty search text; changing from the detailed page to the first one
    // makes it build the text from the site.
    Control<QTabWidget>(form, "BuildingPageControl")->setCurrentIndex(0);
    ASSERT_EQ(Edit(form, "GPSAddress")->text(), QStringLiteral("Fő utca 12., Pécs, Magyarország"));

    int shownRows = 0;
    ScopedModalRunner runner([&](QDialog &dialog) {
        auto *chooser = dynamic_cast<TGPSListSelectForm *>(&dialog);
        EXPECT_NE(chooser, nullptr);
        if (!chooser)
            return int(IDCANCEL);
        shownRows = chooser->GPSList->topLevelItemCount();
        EXPECT_TRUE(chooser->GPSList->topLevelItem(1)->text(1).startsWith(QStringLiteral("47.569")));
        // The second row is selected on purpose, so that a form which simply took the first hit
        // would fail. The double-click handler then accepts the selection.
        chooser->GPSList->topLevelItem(1)->setSelected(true);
        chooser->GPSListDblClick();
        return chooser->result();
    });
    Press(form, "SearchByAddressButton");
    EXPECT_EQ(shownRows, 2);
    EXPECT_EQ(form.Data().GPSPos.Longitude.Degree, 18); // 18.4048°: 18° 24' 17"
    EXPECT_EQ(form.Data().GPSPos.Longitude.Minute, 24);
    EXPECT_EQ(Edit(form, "LongitudeDegree")->text(), QStringLiteral("18"));
    EXPECT_TRUE(Edit(form, "Latitude")->text().startsWith(QStringLiteral("47.569"))) << qPrintable(Edit(form, "Latitude")->text());
    // The position found is filled into both forms, and the degree form is the one left active.
    EXPECT_TRUE(Control<QRadioButton>(form, "GPSByDegree")->isChecked());
    Press(form, "OK");
    EXPECT_EQ(data.GPSPos.Latitude.Degree, 47);
    // 47.569 degrees gives 0.569 x 60 = 34.14, so 34 whole minutes.
    EXPECT_EQ(data.GPSPos.Latitude.Minute, 34);
}

TEST_F(ProjektDataFormTest, OneCompleteHitIsTakenWithoutTheChooser)
{
    LocalHttpServer server([](const LocalHttpServer::Request &) { return FileResponse(WebFixture("geocode-one-complete.xml")); });
    TProjektData data = WithFreeTexts();
    TProjektDataForm form(nullptr, data, &m_options);
    form.Services = Services(server);
    ScopedModalRunner runner([](QDialog &) {
        ADD_FAILURE() << "no chooser for one hit";
        return int(IDCANCEL);
    });
    Press(form, "SearchByAddressButton");
    // Type 1 is the southern half, shown as "D"; the degrees themselves stay positive.
    EXPECT_EQ(form.Data().GPSPos.Latitude.Type, 1);
    EXPECT_EQ(form.Data().GPSPos.Latitude.Degree, 33);
    EXPECT_EQ(form.Data().GPSPos.Latitude.Minute, 54);
    EXPECT_EQ(Control<QComboBox>(form, "LatitudeType")->currentText(), QStringLiteral("D"));
}

TEST_F(ProjektDataFormTest, AFailedAddressSearchWarnsAndKeepsThePosition)
{
    LocalHttpServer failing([](const LocalHttpServer::Request &) { return FileResponse(WebFixture("geocode-error-401.xml"), 401); });
    LocalHttpServer silent([](const LocalHttpServer::Request &) { return Silence(); });
    TProjektData data = WithFreeTexts();
    // A position other than the default, so that a failed search which reset it would be noticed
    // at the end.
    data.GPSPos.Latitude.SetDegrees(46.07f);
    TProjektDataForm form(nullptr, data, &m_options);
    for (LocalHttpServer *server : {&failing, &silent}) {
        form.Services = Services(*server);
        Press(form, "SearchByAddressButton");
    }
    ASSERT_EQ(m_prompts.Messages.size(), 2);
    // The warning has two parts: the general text on the first line, then the service's error with
    // the reason put in place of %s.
    EXPECT_TRUE(Shown()[0].startsWith(QStringLiteral("no position\nservice: HTTP 401"))) << qPrintable(Shown()[0]);
    EXPECT_TRUE(Shown()[1].contains(QStringLiteral("no reply"))) << qPrintable(Shown()[1]);
    for (const QString &text : Shown())
        EXPECT_FALSE(text.contains(Key));
    EXPECT_EQ(m_prompts.Messages[0].Flags, MB_ICONEXCLAMATION | MB_OK);
    EXPECT_EQ(form.Data().GPSPos, data.GPSPos);

    // The endpoint is still set, but an empty key alone is enough for the service to count as not
    // set up.
    form.Services.GeocodingApiKey.clear();
    Press(form, "SearchByAddressButton");
    EXPECT_EQ(Shown().last(), QStringLiteral("IDS_GEOCODINGSERVICEMISSING"));
    EXPECT_EQ(failing.Requests.size(), 1);
}

TEST_F(ProjektDataFormTest, TheHitChooserIgnoresTheMapWithoutARowAndMayEndWithNone)
{
    QList<TGPSResult> hits;
    TGPSPos budapest;
    budapest.Latitude.SetDegrees(47.5f);
    budapest.Longitude.SetDegrees(19.5f);
    hits << TGPSResult(QStringLiteral("Budapest"), budapest) << TGPSResult(QStringLiteral("Pécs"), TGPSPos());
    TGPSListSelectForm chooser(nullptr, hits);
    EXPECT_EQ(chooser.windowTitle(), QStringLiteral("GPS meghatározás eredményei"));
    // Without a selected row the handler returns false and opens no page.
    EXPECT_FALSE(chooser.ShowOnMapButtonClick());
    EXPECT_TRUE(Opened.isEmpty());
    chooser.GPSList->topLevelItem(0)->setSelected(true);
    chooser.ShowOnMapButton->click();
    ASSERT_EQ(Opened.size(), 1);
    EXPECT_TRUE(Opened[0].endsWith(QStringLiteral("/@47.500000,19.500000"))) << qPrintable(Opened[0]);
    chooser.GPSList->clearSelection();
    // A double click without a selection still ends the dialog with IDOK. Callers must therefore
    // check SelectedIndex() for -1 and not rely on the result alone.
    chooser.GPSListDblClick();
    EXPECT_EQ(chooser.result(), IDOK);
    EXPECT_EQ(chooser.SelectedIndex(), -1);
}

} // namespace
