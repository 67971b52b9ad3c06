// The installer's page as the installer meets it: loaded by the host, run
// silently from "Options.ini" and over a window, and the folders it hands on
// are the ones the program looks in.

#include "InstallerHost.h"

#include "app/startup/StartupPaths.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>

namespace {

// The desktop's folders of one test, in a folder of its own.
class InstallerPageTest : public ::testing::Test {
protected:
    // Saves the three variables before replacing them, then points the desktop's folders into
    // m_dir. The later steps depend on that order: reading the old values after the qputenv calls
    // would save the test's own paths and TearDown would put those back.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        for (const char *name : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME"})
            m_saved.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        // The folder has to exist first, because QFile creates the file but not its parent.
        QDir().mkpath(Path("config"));
        QFile dirs(Path("config/user-dirs.dirs"));
        ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
        // Qt reads the documents folder from this file below XDG_CONFIG_HOME, so "docs" becomes
        // what the page calls the user's documents.
        dirs.write("XDG_DOCUMENTS_DIR=\"" + Path("docs").toUtf8() + "\"\n");
        dirs.close();
        QDir().mkpath(Path("docs"));
        qputenv("XDG_DATA_HOME", Path("user").toUtf8());
        // The list is colon separated and searched from left to right, so the test's "common"
        // comes ahead of /usr/share and is the folder the cases expect as the common one.
        qputenv("XDG_DATA_DIRS", (Path("common") + QStringLiteral(":/usr/share")).toUtf8());
        qputenv("XDG_CONFIG_HOME", Path("config").toUtf8());
    }
    // Puts the process environment back, since later tests in the same program share it. A
    // variable that was unset is removed again rather than set to an empty string.
    void TearDown() override
    {
        for (const Saved &saved : m_saved)
            if (saved.WasSet)
                qputenv(saved.Name, saved.Value);
            else
                qunsetenv(saved.Name);
    }

    // Builds a path inside the test's folder without creating anything; callers run mkpath where
    // the folder must exist.
    QString Path(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }
    QString Path(const char *name) const { return Path(QString::fromUtf8(name)); }

    // The state of one variable before the test. qgetenv returns an empty array both for an unset
    // and for an empty variable, so WasSet keeps the two apart.
    struct Saved {
        const char *Name;
        QByteArray Value;
        bool WasSet;
    };
    // Deleted with its contents when the fixture is destroyed, which is after TearDown.
    QTemporaryDir m_dir;
    QList<Saved> m_saved;
};

// One silent run: the installation folder and options going in, and the three folders expected
// out. The words "user", "common" and "docs" stand for paths known only at run time; the folder
// lambda below turns them into real ones.
struct SilentCase {
    const char *Name;
    // Its last component selects the section read: "/opt/Kalvend32" goes with [Kalvend32]. With no
    // separator in it, the cases expect the options to be ignored.
    const char *InstallDir;
    const char *Options; // "Options.ini", or null for none
    const char *AppData; // "user", "common" or a folder
    const char *UniqueDir; // null when it must not be set
    const char *UserProfile; // "docs", "common" or a folder
};

TEST_F(InstallerPageTest, SilentInstallationTakesTheChoicesFromOptionsIni)
{
    // DBDirType 1 takes the common folder and 2 the one in DBDir. A missing DBDir differs from an
    // empty one: with type 2 the first falls back to the user's folder, the second hands on an
    // empty string. In the case with quotes the type is 1, yet the folder given in dbdir is
    // expected, and DocDir likewise counts without a DocDirType. Values such as "common" or -1
    // leave the user's folders in place.
    const SilentCase cases[] = {
        {"common data, no folder", "/opt/Kalvend32", "[Kalvend32]\nDBDirType=1\n", "common", "common", "docs"},
        {"typed folder", "/opt/Kalvend32", "[Kalvend32]\nDBDirType=2\nDBDir=/srv/kalvend\n", "/srv/kalvend",
         "/srv/kalvend", "docs"},
        {"typed, no folder", "/opt/Kalvend32", "[Kalvend32]\nDBDirType=2\n", "user", "user", "docs"},
        {"user's folder", "/opt/Kalvend32", "[Kalvend32]\nDBDirType=0\nDocDirType=1\n", "user", nullptr, "common"},
        {"no key", "/opt/Kalvend32", "[Kalvend32]\nDocDir=/srv/samples\n", "user", nullptr, "/srv/samples"},
        {"other section", "/opt/Kalvend32", "[Other]\nDBDirType=1\n[Kalvend33]\nDBDirType=1\n", "user", nullptr,
         "docs"},
        {"no file", "/opt/Kalvend32", nullptr, "user", nullptr, "docs"},
        {"no separator", "Kalvend32", "[Kalvend32]\nDBDirType=1\nDocDirType=1\n", "user", nullptr, "docs"},
        {"case, spaces, quotes, comments", "/opt/Kalvend32",
         "[Other]\nDBDirType=2\n[ kalvend32 ]\n;DBDir=/no\n dbdirtype = 1 \ndbdir = \"/srv/db\"\n", "/srv/db",
         "/srv/db", "docs"},
        {"not a number", "/opt/Kalvend32", "[Kalvend32]\nDBDirType=common\nDocDirType=-1\n", "user", nullptr,
         "docs"},
        {"empty folder", "/opt/Kalvend32", "[Kalvend32]\nDBDirType=2\nDBDir=\n", "", "", "docs"},
    };
    // Texts other than the three words come back unchanged, so "/srv/kalvend" and the empty string
    // are compared literally.
    const auto folder = [&](const char *name) {
        const QString text = QString::fromUtf8(name);
        if (text == QLatin1String("user"))
            return Path("user");
        if (text == QLatin1String("common"))
            return Path("common");
        if (text == QLatin1String("docs"))
            return Path("docs");
        return text;
    };
    for (const SilentCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // A setup folder for each case keeps one case's Options.ini out of the next, and leaves
        // the "no file" case with none.
        const QString setup = Path(QString::fromUtf8(c.Name));
        QDir().mkpath(setup);
        if (c.Options) {
            // The file object ends with this block, which closes it and puts its text on disk
            // before the host runs.
            QFile ini(setup + QStringLiteral("/Options.ini"));
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
            ini.write(c.Options);
        }
        // A new host for each case, so that no variable handed on earlier can satisfy a later
        // expectation.
        InstallerHost host;
        ASSERT_TRUE(host.Loaded()) << host.Error().toStdString();
        host.Variables[QStringLiteral("<InstallDir>")] = QString::fromUtf8(c.InstallDir);
        host.Variables[QStringLiteral("<SetupDir>")] = setup;
        EXPECT_EQ(host.RunSilently(), 1);
        // The default text tells a variable that was not set from one set to an empty string,
        // which the "empty folder" case expects.
        EXPECT_EQ(host.Set.value(QStringLiteral("<AppData>"), QStringLiteral("(not set)")), folder(c.AppData));
        if (c.UniqueDir)
            EXPECT_EQ(host.Set.value(QStringLiteral("<UniqueDir>"), QStringLiteral("(not set)")), folder(c.UniqueDir));
        else
            EXPECT_FALSE(host.Set.contains(QStringLiteral("<UniqueDir>")));
        // No default is needed here: each case expects a non-empty folder, so an unset variable
        // fails the comparison.
        EXPECT_EQ(host.Set.value(QStringLiteral("<UserProfile>")), folder(c.UserProfile));
    }
}

TEST_F(InstallerPageTest, LongFoldersAreCutToTheInstallersBuffer)
{
    const QString setup = Path("setup");
    QDir().mkpath(setup);
    QFile ini(setup + QStringLiteral("/Options.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // 300 bytes of two-byte characters: cut below 260 on a character.
    ini.write("[Kalvend32]\nDBDirType=2\nDBDir=/" + QString(150, QChar(0x151)).toUtf8() + "\n");
    // The file object lives on until the end of the test, so it is closed by hand; otherwise the
    // text could still sit in its buffer during the run.
    ini.close();
    InstallerHost host;
    ASSERT_TRUE(host.Loaded()) << host.Error().toStdString();
    host.Variables[QStringLiteral("<InstallDir>")] = QStringLiteral("/opt/Kalvend32");
    host.Variables[QStringLiteral("<SetupDir>")] = setup;
    host.RunSilently();
    // The slash is 1 byte and 129 letters of 2 bytes are 258, together 259. A 130th letter would
    // make 261 and pass the limit.
    EXPECT_EQ(host.Set.value(QStringLiteral("<AppData>")), QLatin1Char('/') + QString(129, QChar(0x151)));
}

// What the page calls the user's and the common data folders is where the
// program looks for its databases (below the maker's and product's folder).
TEST_F(InstallerPageTest, DataFoldersAreTheOnesTheProgramSearches)
{
    // The setup folder starts without Options.ini, so the first run yields the user's folder. The
    // file is written between the two runs of the same host, so the second run has to read it
    // anew.
    const QString setup = Path("setup");
    QDir().mkpath(setup);
    InstallerHost host;
    ASSERT_TRUE(host.Loaded()) << host.Error().toStdString();
    host.Variables[QStringLiteral("<InstallDir>")] = QStringLiteral("/opt/Kalvend32");
    host.Variables[QStringLiteral("<SetupDir>")] = setup;
    host.RunSilently();
    EXPECT_EQ(ProductDataFolder(host.Set.value(QStringLiteral("<AppData>"))), UserDataFolder());

    QFile ini(setup + QStringLiteral("/Options.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Kalvend32]\nDBDirType=1\n");
    ini.close();
    host.RunSilently();
    // front() on an empty list is undefined, so the test stops here if there is no common folder.
    ASSERT_FALSE(CommonDataFolders().isEmpty());
    EXPECT_EQ(ProductDataFolder(host.Set.value(QStringLiteral("<AppData>"))), CommonDataFolders().front());
}

// Finds a control at any depth by its object name, which makes those names part of what the page
// must keep. A missing control is recorded as a failure without ending the test and null is
// returned.
template <class T>
T *Control(QDialog &page, const char *name)
{
    T *control = page.findChild<T *>(QLatin1String(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// Works for push buttons and radio buttons alike through their common base. The null check lets
// the test go on after Control has recorded a missing button.
void Click(QDialog &page, const char *name)
{
    if (auto *button = Control<QAbstractButton>(page, name))
        button->click();
}

TEST_F(InstallerPageTest, PageShowsItsLanguageTheFoldersAndTheInstallersTitle)
{
    struct LanguageCase {
        int32_t Language; // 0: EntryPoint1_5 not called
        const char *Caption;
        const char *Next;
    };
    // Without a language call the page is Hungarian, and language 2 gives the same texts.
    const LanguageCase cases[] = {
        {0, "Adatbázisok telepítésének helye", "Tovább >>"},
        {1, "Program database directory", "Next >>"},
        {1048, "Metoda de instalare baza de date", "&Mai departe >>"},
        {2, "Adatbázisok telepítésének helye", "Tovább >>"},
    };
    QWidget installer;
    installer.setWindowTitle(QStringLiteral("Kalvend32 telepítő"));
    for (const LanguageCase &c : cases) {
        SCOPED_TRACE(c.Language);
        InstallerHost host;
        ASSERT_TRUE(host.Loaded()) << host.Error().toStdString();
        host.Picture = QImage(40, 60, QImage::Format_RGB32);
        host.Picture.fill(Qt::darkBlue);
        if (c.Language != 0) {
            EXPECT_EQ(host.SetLanguage(c.Language), 1);
        }
        // The callback acts on the page while it is up. Like the other page callbacks here it
        // finishes by ending the page, in this case with Next, which is answered with 1.
        const int32_t result = host.RunPage(&installer, [&](QDialog &page) {
            EXPECT_EQ(page.windowTitle(), installer.windowTitle());
            EXPECT_EQ(Control<QLabel>(page, "DatabaseCaption")->text(), QString::fromUtf8(c.Caption));
            EXPECT_EQ(Control<QPushButton>(page, "NextButton")->text(), QString::fromUtf8(c.Next));
            EXPECT_TRUE(Control<QRadioButton>(page, "UserDataButton")->isChecked());
            EXPECT_TRUE(Control<QRadioButton>(page, "DocumentsButton")->isChecked());
            EXPECT_EQ(Control<QLabel>(page, "UserDataFolder")->text(), Path("user"));
            EXPECT_EQ(Control<QLabel>(page, "CommonDataFolder")->text(), Path("common"));
            EXPECT_EQ(Control<QLabel>(page, "DocumentsFolder")->text(), Path("docs"));
            // The public documents label is expected to show the same folder as the common data
            // label.
            EXPECT_EQ(Control<QLabel>(page, "PublicDocumentsFolder")->text(), Path("common"));
            EXPECT_TRUE(Control<QLineEdit>(page, "OwnFolderEdit")->text().isEmpty());
            const QLabel *picture = Control<QLabel>(page, "Picture");
            EXPECT_EQ(picture->pixmap().size(), QSize(40, 60));
            Click(page, "NextButton");
        });
        EXPECT_EQ(result, 1);
    }
}

TEST_F(InstallerPageTest, NextHandsOnTheCheckedFolders)
{
    // An absent UniqueDir means the variable must not be set, while an empty QString means it must
    // be set to an empty text.
    struct NextCase {
        const char *Database;
        const char *Typed;
        const char *Samples;
        QString AppData;
        std::optional<QString> UniqueDir;
        QString UserProfile;
    };
    // In the third case the own folder is chosen with nothing typed: both variables are handed on
    // empty, unlike a silent run with type 2 and no DBDir, which falls back to the user's folder.
    const NextCase cases[] = {
        {"UserDataButton", "", "DocumentsButton", Path("user"), std::nullopt, Path("docs")},
        {"CommonDataButton", "", "PublicDocumentsButton", Path("common"), Path("common"), Path("common")},
        {"OwnFolderButton", "", "DocumentsButton", QString(), QString(), Path("docs")},
        {"OwnFolderButton", "/srv/kalvend", "PublicDocumentsButton", QStringLiteral("/srv/kalvend"),
         QStringLiteral("/srv/kalvend"), Path("common")},
    };
    QWidget installer;
    for (const NextCase &c : cases) {
        SCOPED_TRACE(std::string(c.Database) + " " + c.Typed);
        InstallerHost host;
        ASSERT_TRUE(host.Loaded()) << host.Error().toStdString();
        const int32_t result = host.RunPage(&installer, [&](QDialog &page) {
            Click(page, c.Database);
            Control<QLineEdit>(page, "OwnFolderEdit")->setText(QString::fromUtf8(c.Typed));
            Click(page, c.Samples);
            Click(page, "NextButton");
        });
        EXPECT_EQ(result, 1);
        EXPECT_EQ(host.Set.value(QStringLiteral("<AppData>"), QStringLiteral("(not set)")), c.AppData);
        // Presence is checked apart from the value, since value() returns an empty string for a
        // missing key too and would hide the difference in the third case.
        EXPECT_EQ(host.Set.contains(QStringLiteral("<UniqueDir>")), c.UniqueDir.has_value());
        if (c.UniqueDir) {
            EXPECT_EQ(host.Set.value(QStringLiteral("<UniqueDir>")), *c.UniqueDir);
        }
        EXPECT_EQ(host.Set.value(QStringLiteral("<UserProfile>")), c.UserProfile);
    }
}

// Back answers 2 with what the page's start left in its buffers and the
// earlier choice; closing keeps the earlier answer and takes the user's
// folders; Escape does nothing.
TEST_F(InstallerPageTest, BackCloseAndEscapeAcrossCalls)
{
    // One host serves all four calls, because the test is about what the page remembers from one
    // call to the next.
    QWidget installer;
    InstallerHost host;
    ASSERT_TRUE(host.Loaded()) << host.Error().toStdString();

    // Closing on the first call: "next", the user's folders.
    EXPECT_EQ(host.RunPage(&installer, [](QDialog &page) { page.close(); }), 1);
    EXPECT_EQ(host.Set.value(QStringLiteral("<AppData>")), Path("user"));
    EXPECT_EQ(host.Set.value(QStringLiteral("<UserProfile>")), Path("docs"));
    EXPECT_FALSE(host.Set.contains(QStringLiteral("<UniqueDir>")));

    EXPECT_EQ(host.RunPage(&installer,
                           [](QDialog &page) {
                               Click(page, "CommonDataButton");
                               Click(page, "NextButton");
                           }),
              1);
    EXPECT_EQ(host.Set.value(QStringLiteral("<UniqueDir>")), Path("common"));

    EXPECT_EQ(host.RunPage(&installer,
                           [](QDialog &page) {
                               Click(page, "OwnFolderButton");
                               Click(page, "BackButton");
                           }),
              2);
    // The own folder checked just before Back is not handed on; the common folder from the
    // previous call is. UserProfile is the common folder as well, although PublicDocumentsButton
    // was not clicked in these calls.
    EXPECT_EQ(host.Set.value(QStringLiteral("<AppData>")), Path("common"));
    EXPECT_EQ(host.Set.value(QStringLiteral("<UniqueDir>")), Path("common"));
    EXPECT_EQ(host.Set.value(QStringLiteral("<UserProfile>")), Path("common"));

    bool stayed = false;
    EXPECT_EQ(host.RunPage(&installer,
                           [&](QDialog &page) {
                               // QDialog closes on Escape by default. sendEvent delivers the key
                               // before it returns, so isVisible() on the following line already
                               // shows its effect.
                               QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                               QApplication::sendEvent(&page, &escape);
                               stayed = page.isVisible();
                               page.close();
                           }),
              2);
    // The 2 above is the answer of the earlier Back, kept by closing; on the first call, with no
    // earlier answer, closing gave 1.
    EXPECT_TRUE(stayed);
    EXPECT_EQ(host.Set.value(QStringLiteral("<AppData>")), Path("user"));
    EXPECT_FALSE(host.Set.contains(QStringLiteral("<UniqueDir>")));
}

TEST_F(InstallerPageTest, CaptionIsCutToTheInstallersBuffer)
{
    QWidget installer;
    installer.setWindowTitle(QString(300, QLatin1Char('K')));
    InstallerHost host;
    ASSERT_TRUE(host.Loaded()) << host.Error().toStdString();
    // Copied out because the page is only at hand inside the callback.
    QString caption;
    host.RunPage(&installer, [&](QDialog &page) {
        caption = page.windowTitle();
        Click(page, "NextButton");
    });
    // The 300 letters take one byte each, so the cut to 255 bytes leaves 255 letters.
    EXPECT_EQ(caption, QString(255, QLatin1Char('K')));
}

} // namespace
