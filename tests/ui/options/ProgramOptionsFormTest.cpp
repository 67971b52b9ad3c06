#include "OptionsTestSupport.h"

#include "core/LanguageFiles.h"
#include "core/Languages.h"
#include "platform/Xml.h"
#include "storage/HeaderSettingsFile.h"
#include "ui/options/ProgramOptionsForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QMap>
#include <QMouseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>

#include <vector>

namespace {

class ProgramOptionsFormTest : public OptionsDialogTest {
protected:
    ProgramOptionsFormTest()
    {
        Options.AuditorName = QStringLiteral("Kovács Anna");
        Options.Margins.Top = 20;
        Options.MaterialAutoSave = true;
        Options.EPBDCalculationNorm = 7;
    }
    static QListWidgetItem *Entry(QDialog &d, int code)
    {
        QListWidget *list = Control<QListWidget>(d, "OptionCheckList");
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toInt() == code)
                return list->item(i);
        ADD_FAILURE() << "no entry " << code;
        return nullptr;
    }

    TProgramOptions Options{TProgramOptions::NoLoad{}};
};

TEST_F(ProgramOptionsFormTest, AFailedOkTakesNothingAndCancelThenDropsTheEdits)
{
    const TProgramOptions before = Options;
    QString status;
    bool stayedOpen = false;
    auto runner = Drive([&](QDialog &d) {
        Control<QLineEdit>(d, "AuditorName")->setText(QStringLiteral("Szabó Béla"));
        Entry(d, 9)->setCheckState(Qt::Unchecked);
        Control<QLineEdit>(d, "SignoOffsety2")->setText(QStringLiteral("12mm"));
        Control<QPushButton>(d, "OK")->click();
        status = Control<QLabel>(d, "StatusBar")->text();
        stayedOpen = d.result() != QDialog::Accepted;
        Control<QPushButton>(d, "Cancel")->click();
    });
    EXPECT_FALSE(RunProgramOptionsDialog(nullptr, Options));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(status, QStringLiteral("Nem egész szám: 12mm"));
    EXPECT_EQ(Options, before) << "neither the fields before the wrong one nor those after it are taken";
}

TEST_F(ProgramOptionsFormTest, OkTakesTheCorrectedFieldsOfEveryPage)
{
    auto runner = Drive([&](QDialog &d) {
        Control<QLineEdit>(d, "TopMargin")->setText(QStringLiteral("x"));
        Control<QPushButton>(d, "OK")->click();
        Control<QLineEdit>(d, "TopMargin")->setText(QStringLiteral(" 25"));
        Control<QLineEdit>(d, "AuditorName")->setText(QStringLiteral("Szabó Béla"));
        Entry(d, 9)->setCheckState(Qt::Unchecked);
        Control<QComboBox>(d, "EPBDCalculationNorm")->setCurrentIndex(8);
        Control<QComboBox>(d, "EPBDCalculationLimit2023")->setCurrentIndex(1);
        Control<QCheckBox>(d, "NeedProxy")->setChecked(true);
        Control<QLineEdit>(d, "ProxyServerName")->setText(QStringLiteral("proxy.helyi"));
        Control<QLineEdit>(d, "ProxyPortNumber")->setText(QStringLiteral("50000"));
        Control<QPushButton>(d, "OK")->click();
    });
    ASSERT_TRUE(RunProgramOptionsDialog(nullptr, Options));
    EXPECT_EQ(Options.Margins.Top, 25);
    EXPECT_EQ(Options.AuditorName, QStringLiteral("Szabó Béla"));
    EXPECT_FALSE(Options.MaterialAutoSave);
    EXPECT_EQ(Options.EPBDCalculationNorm, 8);
    EXPECT_EQ(Options.EPBDCalculationLimit2023, 1);
    EXPECT_TRUE(Options.NeedProxy);
    EXPECT_EQ(Options.ProxyServerName, QStringLiteral("proxy.helyi"));
    EXPECT_EQ(Options.ProxyPortNumber, 50000);
}

TEST_F(ProgramOptionsFormTest, AnUncheckedProxyKeepsItsValuesAndAPortOutOfRangeIsRefused)
{
    Options.ProxyServerName = QStringLiteral("régi");
    Options.ProxyPortNumber = 3128;
    auto runner = Drive([&](QDialog &d) {
        EXPECT_FALSE(Control<QLineEdit>(d, "ProxyServerName")->isEnabled());
        Control<QLineEdit>(d, "ProxyServerName")->setText(QStringLiteral("új"));
        Control<QLineEdit>(d, "ProxyPortNumber")->setText(QStringLiteral("70000"));
        Control<QPushButton>(d, "OK")->click();
    });
    ASSERT_TRUE(RunProgramOptionsDialog(nullptr, Options));
    EXPECT_EQ(Options.ProxyServerName, QStringLiteral("régi"));
    EXPECT_EQ(Options.ProxyPortNumber, 3128);

    Options.NeedProxy = true;
    auto refusing = Drive([&](QDialog &d) {
        Control<QLineEdit>(d, "ProxyPortNumber")->setText(QStringLiteral("70000"));
        Control<QPushButton>(d, "OK")->click();
        EXPECT_NE(d.result(), QDialog::Accepted);
        Control<QPushButton>(d, "Cancel")->click();
    });
    EXPECT_FALSE(RunProgramOptionsDialog(nullptr, Options));
    EXPECT_EQ(Options.ProxyPortNumber, 3128);
}


// The download addresses of the databases and of the layout catalogue have
// their fields: shown as stored, taken when the downloads would accept them
// (https, or http to this machine; no query, fragment or credentials) or
// when empty, and refused otherwise with the reason, keeping what was stored.
TEST_F(ProgramOptionsFormTest, TheDownloadAddressesAreFieldsThatTakeOnlyAnAddressTheDownloadsAccept)
{
    Options.DatabaseDownloadAddress = QStringLiteral("https://adatok.example");
    Options.ModelCatalogueAddress = QStringLiteral("https://katalogus.example");
    struct Case {
        const char *field;
        const char *address;
        bool taken;
    };
    const Case cases[] = {
        {"DatabaseDownloadAddress", "https://letoltes.example/kv", true},
        {"DatabaseDownloadAddress", "http://127.0.0.1:8080", true},
        {"DatabaseDownloadAddress", "http://localhost/", true},
        {"DatabaseDownloadAddress", "", true},
        {"DatabaseDownloadAddress", "http://letoltes.example", false},
        {"DatabaseDownloadAddress", "https://letoltes.example/?mas=ut", false},
        {"DatabaseDownloadAddress", "https://letoltes.example/#resz", false},
        {"DatabaseDownloadAddress", "https://nev:jelszo@letoltes.example", false},
        {"DatabaseDownloadAddress", "ftp://letoltes.example", false},
        {"DatabaseDownloadAddress", "letoltes.example", false},
        {"ModelCatalogueAddress", "https://hohid.example", true},
        {"ModelCatalogueAddress", "http://hohid.example", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.address);
        const TProgramOptions before = Options;
        QString shown, status, page;
        bool accepted = false;
        auto runner = Drive([&](QDialog &d) {
            shown = Control<QLineEdit>(d, c.field)->text();
            Control<QLineEdit>(d, c.field)->setText(QString::fromLatin1(c.address));
            Control<QPushButton>(d, "OK")->click();
            accepted = d.result() == QDialog::Accepted;
            status = Control<QLabel>(d, "StatusBar")->text();
            // The page's name, read while the dialog lives.
            if (QWidget *current = Control<QTabWidget>(d, "PageControl")->currentWidget())
                page = current->objectName();
            if (!accepted)
                Control<QPushButton>(d, "Cancel")->click();
        });
        EXPECT_EQ(RunProgramOptionsDialog(nullptr, Options), c.taken);
        EXPECT_EQ(accepted, c.taken);
        const QString stored = QLatin1String(c.field) == QLatin1String("DatabaseDownloadAddress")
                                   ? Options.DatabaseDownloadAddress
                                   : Options.ModelCatalogueAddress;
        EXPECT_EQ(shown, QLatin1String(c.field) == QLatin1String("DatabaseDownloadAddress")
                             ? before.DatabaseDownloadAddress
                             : before.ModelCatalogueAddress);
        if (c.taken) {
            EXPECT_EQ(stored, QString::fromLatin1(c.address));
        } else {
            EXPECT_EQ(Options, before);
            EXPECT_TRUE(status.contains(QString::fromLatin1(c.address))) << status.toStdString();
            EXPECT_EQ(page, QStringLiteral("ProxyTabSheet"));
        }
    }
}
// The web look-ups of the project data (the postal code, the search by
// address with its key, the map) are fields of the proxy page, the
// automation server's address and secret of the external modules' page:
// what they hold is shown and taken, the secrets hidden as they are typed,
// and a search by address whose key would travel in the clear is refused.
TEST_F(ProgramOptionsFormTest, TheWebLookUpsAreFieldsOfTheProxyPage)
{
    Options.PostalCodeEndpoint = QStringLiteral("https://iranyitoszam.example");
    Options.GeocodingApiKey = QStringLiteral("titok");
    Options.ServerAddress = QStringLiteral("192.168.1.20");
    QString shownPostal;
    QLineEdit::EchoMode keyEcho = QLineEdit::Normal, secretEcho = QLineEdit::Normal;
    QString shownServer;
    {
        auto runner = Drive([&](QDialog &d) {
            shownPostal = Control<QLineEdit>(d, "PostalCodeEndpoint")->text();
            keyEcho = Control<QLineEdit>(d, "GeocodingApiKey")->echoMode();
            Control<QLineEdit>(d, "GeocodingEndpoint")->setText(QStringLiteral(" https://geo.example/v1/geocode/search "));
            Control<QLineEdit>(d, "GeocodingApiKey")->setText(QStringLiteral("uj-kulcs"));
            Control<QLineEdit>(d, "WebMapAddress")->setText(QStringLiteral("https://terkep.example/place/"));
            shownServer = Control<QLineEdit>(d, "ServerAddress")->text();
            secretEcho = Control<QLineEdit>(d, "ServerSecret")->echoMode();
            Control<QLineEdit>(d, "ServerSecret")->setText(QStringLiteral("kozos"));
            Control<QPushButton>(d, "OK")->click();
        });
        EXPECT_TRUE(RunProgramOptionsDialog(nullptr, Options));
    }
    EXPECT_EQ(shownPostal, QStringLiteral("https://iranyitoszam.example"));
    EXPECT_EQ(keyEcho, QLineEdit::Password);
    EXPECT_EQ(Options.GeocodingEndpoint, QStringLiteral("https://geo.example/v1/geocode/search"));
    EXPECT_EQ(Options.GeocodingApiKey, QStringLiteral("uj-kulcs"));
    EXPECT_EQ(Options.WebMapAddress, QStringLiteral("https://terkep.example/place/"));
    EXPECT_EQ(shownServer, QStringLiteral("192.168.1.20"));
    EXPECT_EQ(secretEcho, QLineEdit::Password);
    EXPECT_EQ(Options.ServerSecret, QStringLiteral("kozos"));

    const TProgramOptions before = Options;
    QString status;
    auto refused = Drive([&](QDialog &d) {
        Control<QLineEdit>(d, "GeocodingEndpoint")->setText(QStringLiteral("http://geo.example/v1/geocode/search"));
        Control<QPushButton>(d, "OK")->click();
        status = Control<QLabel>(d, "StatusBar")->text();
        Control<QPushButton>(d, "Cancel")->click();
    });
    EXPECT_FALSE(RunProgramOptionsDialog(nullptr, Options));
    EXPECT_EQ(Options, before);
    EXPECT_EQ(status, Languages().TextOrKey(QStringLiteral("IDS_GEOCODINGINSECURE")));
}

// The messages of a download or a web look-up without an address send the
// user to the page, the group and the field as the dialog shows them in his
// language, never to the name the setting is stored under.
TEST_F(ProgramOptionsFormTest, MessagesWithoutADownloadAddressNameTheFieldsAsTheDialogShowsThem)
{
    const auto select = [](const char *file, const char *name) {
        return SelectShippedLanguage(QString::fromLatin1(file), QString::fromLatin1(name));
    };
    const auto caption = [](QString text) { return text.remove(QLatin1Char('&')).remove(QRegularExpression(QStringLiteral(":\\s*$"))); };
    for (const auto &language : {std::pair{"Magyar.xml", "Magyar"}, std::pair{"English.xml", "English"}}) {
        SCOPED_TRACE(language.second);
        ASSERT_TRUE(select(language.first, language.second));
        QString page;
        QMap<QString, QString> shown; // a group's or a field's caption by its control
        auto runner = Drive([&](QDialog &d) {
            auto *tabs = Control<QTabWidget>(d, "PageControl");
            page = caption(tabs->tabText(tabs->indexOf(Control<QWidget>(d, "ProxyTabSheet"))));
            shown[QStringLiteral("TabSheet1")] = caption(tabs->tabText(tabs->indexOf(Control<QWidget>(d, "TabSheet1"))));
            for (const char *group : {"DownloadAddressGroup", "WebServicesGroup", "ServerGroup"})
                shown[QLatin1String(group)] = caption(Control<QGroupBox>(d, group)->title());
            for (const char *label : {"DatabaseDownloadLabel", "ModelCatalogueLabel", "PostalCodeLabel", "GeocodingLabel",
                                      "GeocodingKeyLabel", "WebMapLabel", "ServerSecretLabel"})
                shown[QLatin1String(label)] = caption(Control<QLabel>(d, label)->text());
            Control<QPushButton>(d, "Cancel")->click();
        });
        RunProgramOptionsDialog(nullptr, Options);
        ASSERT_FALSE(page.isEmpty());
        // Each message, the group and the fields it sends the user to, and
        // the setting it never names.
        const struct {
            const char *Key;
            const char *Group;
            std::vector<const char *> Fields;
            const char *Setting;
        } messages[] = {
            {"IDS_DOWNLOADNOADDRESS", "DownloadAddressGroup", {"DatabaseDownloadLabel"}, "DatabaseDownloadAddress"},
            {"IDS_MODELCATALOGUENOADDRESS", "DownloadAddressGroup", {"ModelCatalogueLabel"}, "ModelCatalogueAddress"},
            {"IDS_POSTALCODESERVICEMISSING", "WebServicesGroup", {"PostalCodeLabel"}, "PostalCodeEndpoint"},
            {"IDS_GEOCODINGSERVICEMISSING", "WebServicesGroup", {"GeocodingLabel", "GeocodingKeyLabel"}, "GeocodingEndpoint"},
            {"IDS_GEOCODINGINSECURE", "WebServicesGroup", {"GeocodingLabel"}, "GeocodingEndpoint"},
            {"IDS_WEBMAPMISSING", "WebServicesGroup", {"WebMapLabel"}, "WebMapAddress"},
            // The automation server's secret is on the external modules' page.
            {"IDS_SERVERNOSECRET", "ServerGroup", {"TabSheet1", "ServerSecretLabel"}, "ServerSecret"},
        };
        for (const auto &m : messages) {
            const QString text = Languages().TextOrKey(QString::fromLatin1(m.Key));
            EXPECT_NE(text, QString::fromLatin1(m.Key));
            QStringList parts{shown.value(QLatin1String(m.Group))};
            if (QLatin1String(m.Group) != QLatin1String("ServerGroup"))
                parts << page;
            for (const char *field : m.Fields)
                parts << shown.value(QLatin1String(field));
            for (const QString &part : parts)
                EXPECT_TRUE(!part.isEmpty() && text.contains(part))
                    << m.Key << " lacks " << part.toStdString() << ": " << text.toStdString();
            EXPECT_FALSE(text.contains(QString::fromLatin1(m.Setting))) << m.Key << ": " << text.toStdString();
        }
    }
}

TEST_F(ProgramOptionsFormTest, TheCheckListHoldsFortyEntriesWithSevenHeadings)
{
    auto runner = Drive([&](QDialog &d) {
        QListWidget *list = Control<QListWidget>(d, "OptionCheckList");
        ASSERT_EQ(list->count(), 40);
        int headings = 0;
        for (int i = 0; i < list->count(); ++i) {
            const QListWidgetItem *item = list->item(i);
            const int code = item->data(Qt::UserRole).toInt();
            EXPECT_EQ(code, TProgramOptions::FlagListCodes()[i]);
            const bool checkable = item->flags() & Qt::ItemIsUserCheckable;
            EXPECT_EQ(checkable, code >= 0) << code;
            headings += code < 0;
        }
        EXPECT_EQ(headings, 7);
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("Szerkezetek"));
        EXPECT_EQ(Entry(d, 9)->text(), QStringLiteral("anyag mentés"));
        EXPECT_EQ(Entry(d, 9)->checkState(), Qt::Checked);
        EXPECT_EQ(Entry(d, 29)->checkState(), Qt::Unchecked);
        Control<QPushButton>(d, "Cancel")->click();
    });
    RunProgramOptionsDialog(nullptr, Options);
}

TEST_F(ProgramOptionsFormTest, TheNormChoosesWhichRequirementListShows)
{
    auto runner = Drive([&](QDialog &d) {
        auto *norm = Control<QComboBox>(d, "EPBDCalculationNorm");
        auto *limit = Control<QComboBox>(d, "EPBDCalculationLimit");
        auto *limit2023 = Control<QComboBox>(d, "EPBDCalculationLimit2023");
        EXPECT_EQ(norm->currentIndex(), 7);
        EXPECT_FALSE(limit->isHidden());
        EXPECT_TRUE(limit2023->isHidden());
        norm->setCurrentIndex(8);
        EXPECT_TRUE(limit->isHidden());
        EXPECT_FALSE(limit2023->isHidden());
        norm->setCurrentIndex(-1);
        EXPECT_FALSE(limit->isHidden());
        EXPECT_TRUE(limit2023->isHidden());
        Control<QPushButton>(d, "Cancel")->click();
    });
    RunProgramOptionsDialog(nullptr, Options);
}

TEST_F(ProgramOptionsFormTest, AScalingNotListedIsStoredAsAHundred)
{
    Options.DialogsScaling = 110;
    auto runner = Drive([&](QDialog &d) {
        EXPECT_EQ(Control<QComboBox>(d, "Scaling")->currentIndex(), -1);
        Control<QPushButton>(d, "OK")->click();
    });
    ASSERT_TRUE(RunProgramOptionsDialog(nullptr, Options));
    EXPECT_EQ(Options.DialogsScaling, 100);
}

TEST_F(ProgramOptionsFormTest, TheDialogReopensOnThePageItWasClosedOn)
{
    auto leave = Drive([&](QDialog &d) {
        EXPECT_EQ(Control<QTabWidget>(d, "PageControl")->currentIndex(), 0);
        Control<QTabWidget>(d, "PageControl")->setCurrentIndex(6);
        Control<QPushButton>(d, "Cancel")->click();
    });
    RunProgramOptionsDialog(nullptr, Options);
    int shown = -1;
    auto again = Drive([&](QDialog &d) {
        shown = Control<QTabWidget>(d, "PageControl")->currentIndex();
        Control<QPushButton>(d, "Cancel")->click();
    });
    RunProgramOptionsDialog(nullptr, Options);
    EXPECT_EQ(shown, 6);
}

TEST_F(ProgramOptionsFormTest, MacroFilesChosenTogetherAreJoinedInTheDialogsOrder)
{
    FileAnswers << QStringList{QStringLiteral("/m/a.xml"), QStringLiteral("/m/c.xml"), QStringLiteral("/m/b.xml")};
    auto runner = Drive([&](QDialog &d) {
        Control<QPushButton>(d, "MakroLoadButton")->click();
        Control<QPushButton>(d, "OK")->click();
    });
    ASSERT_TRUE(RunProgramOptionsDialog(nullptr, Options));
    EXPECT_EQ(Options.MakroFile, QStringLiteral("/m/a.xml;/m/c.xml;/m/b.xml"));
    ASSERT_EQ(Requests.size(), 1);
    EXPECT_TRUE(Requests[0].Multiple);
    EXPECT_EQ(Requests[0].DefaultExt, QStringLiteral("xml"));
}

TEST_F(ProgramOptionsFormTest, TheHeaderButtonsActAtOnceWhateverClosesTheDialog)
{
    {
        TRegistry reg;
        ASSERT_TRUE(OpenKey(reg, QStringLiteral("Headers\\RoomItemsTitle")));
        reg.WriteString(QStringLiteral("Order"), QStringLiteral("3,1,2"));
        ASSERT_TRUE(reg.CloseKey());
    }
    const QString file = TempFile("oszlopok.hdr");
    FileAnswers << QStringList{file} << QStringList{file};
    const auto stored = [] {
        TRegistry reg;
        return OpenKey(reg, QStringLiteral("Headers\\RoomItemsTitle")) ? reg.ReadString(QStringLiteral("Order"))
                                                                         : std::nullopt;
    };
    auto runner = Drive([&](QDialog &d) {
        Control<QPushButton>(d, "HeadersSave")->click();
        Control<QPushButton>(d, "DeleteHeadersButton")->click();
        EXPECT_FALSE(stored().has_value());
        Control<QPushButton>(d, "HeadersLoad")->click();
        Control<QPushButton>(d, "Cancel")->click();
    });
    RunProgramOptionsDialog(nullptr, Options);
    EXPECT_EQ(stored(), QStringLiteral("3,1,2"));
    ASSERT_EQ(Requests.size(), 2);
    EXPECT_TRUE(Requests[0].Save);
    EXPECT_EQ(Requests[1].DefaultExt, QStringLiteral("hdr"));
}

TEST_F(ProgramOptionsFormTest, AClickOnTheDownloadLabelOpensItsAddress)
{
    QStringList opened;
    OptionsDesktopHooks hooks = SetOptionsDesktopHooks({});
    hooks.OpenWebPage = [&](const QString &address) { opened << address; };
    SetOptionsDesktopHooks(hooks);
    auto runner = Drive([&](QDialog &d) {
        for (const char *name : {"PDFMergeDownload", "EstimateProgramDownload"}) {
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(Control<QLabel>(d, name), &release);
        }
        Control<QPushButton>(d, "Cancel")->click();
    });
    RunProgramOptionsDialog(nullptr, Options);
    // The estimate program's address is left to the language files: empty here.
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://github.com/qpdf/qpdf/releases")});
}

TEST(ProgramOptionsFormFitTest, APictureIsFittedIntoItsBoxAroundTheBoxCentre)
{
    EXPECT_EQ(TProgramOptionsForm::FitImage({300, 100}, {0, 0, 120, 120}), QRect(0, 40, 120, 40));
    EXPECT_EQ(TProgramOptionsForm::FitImage({100, 300}, {0, 0, 120, 120}), QRect(40, 0, 40, 120));
    EXPECT_EQ(TProgramOptionsForm::FitImage({10, 0}, {5, 5, 20, 20}), QRect(5, 5, 20, 20));
}

} // namespace
