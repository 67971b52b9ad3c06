// The configuration file beside the program and the choice of the database
// folder, with the starter databases of a fresh installation.

#include "ShellTestSupport.h"

#include "app/startup/ConfigFile.h"
#include "app/startup/StartupPaths.h"

namespace {

// Checks where the program finds its settings and databases, using files written into the test's
// data folder. WriteFile lays out configuration files, databases and starters; the tests then read
// values with defaults, choose a database folder and copy starter files. The steps of the folder
// test build on each other, since each file written changes the next choice.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

using ConfigAndFoldersTest = ShellTest;

TEST_F(ConfigAndFoldersTest, ConfigurationValuesAndTheirDefaults)
{
    const QString db = QStringLiteral("/data/db/");
    // Without a configuration file the default comes back unchanged.
    EXPECT_EQ(ReadConfigValue(nullptr, QStringLiteral("MaterialDatabase"), QStringLiteral("Path"), db), db);

    const QString name = DataPath(QStringLiteral("Kalvend32.cfg"));
    // The text covers a comment line, CRLF line ends, a section in lower case and spaces around
    // the equals sign. The first path ends in a separator and the second does not.
    WriteFile(name, "; only the device database moves\r\n"
                    "[DeviceDatabase]\r\n"
                    "Path=D:\\Data\\\r\n"
                    "[materialdatabase]\r\n"
                    "path = D:\\Data\r\n");
    const TConfigFile file(name);
    EXPECT_EQ(ReadConfigValue(&file, QStringLiteral("DeviceDatabase"), QStringLiteral("Path"), db) +
                  QStringLiteral("Kalvend32.kxd"),
              QStringLiteral("D:\\Data\\Kalvend32.kxd"));
    // The section is there but lacks this key, so the default applies. Further down a section that
    // is missing altogether gives the same result.
    EXPECT_EQ(ReadConfigValue(&file, QStringLiteral("DeviceDatabase"), QStringLiteral("Filename"),
                              QStringLiteral("Kalvend32.kxd")),
              QStringLiteral("Kalvend32.kxd"));
    // A folder without its final separator runs into the file name.
    EXPECT_EQ(ReadConfigValue(&file, QStringLiteral("MaterialDatabase"), QStringLiteral("Path"), db) +
                  QStringLiteral("Kalvend32.kxm"),
              QStringLiteral("D:\\DataKalvend32.kxm"));
    EXPECT_EQ(ReadConfigValue(&file, QStringLiteral("PanelDatabase"), QStringLiteral("Path"), db), db);
    // An existing extension is replaced, and a name without one has it appended.
    EXPECT_EQ(ProgramSiblingFile(QStringLiteral("C:/Prog/Kalvend32.exe"), QStringLiteral("cfg")),
              QStringLiteral("C:/Prog/Kalvend32.cfg"));
    EXPECT_EQ(ProgramSiblingFile(QStringLiteral("/opt/kv/Kalvend32"), QStringLiteral("jpg")),
              QStringLiteral("/opt/kv/Kalvend32.jpg"));
}

TEST_F(ConfigAndFoldersTest, TheDatabaseFolderRule)
{
    const QString user = DataPath(QStringLiteral("user/"));
    const QString common1 = DataPath(QStringLiteral("common1/"));
    const QString common2 = DataPath(QStringLiteral("common2/"));
    const QString device = QStringLiteral("Kalvend32.kxd");
    bool userFolder = false;

    // A folder that is set wins outright, though no database has been written to it.
    EXPECT_EQ(ChooseDatabaseFolder(QStringLiteral("/set/"), user, {common1}, device, &userFolder),
              QStringLiteral("/set/"));
    EXPECT_FALSE(userFolder);
    // Nowhere yet: the user's folder, where the starters go.
    EXPECT_EQ(ChooseDatabaseFolder(QString(), user, {common1, common2}, device, &userFolder), user);
    EXPECT_TRUE(userFolder);
    // Only a common folder holds the device database: it serves all three,
    // even with a material database in the user's folder.
    WriteFile(user + QStringLiteral("Kalvend32.kxm"), "x");
    // The device database decides, not the material database: the user's folder now holds only the
    // latter, so the choice falls on the second common folder.
    WriteFile(common2 + device, "x");
    EXPECT_EQ(ChooseDatabaseFolder(QString(), user, {common1, common2}, device, &userFolder), common2);
    EXPECT_FALSE(userFolder);
    // With the device database in both places the user's folder comes before the common one.
    WriteFile(user + device, "x");
    EXPECT_EQ(ChooseDatabaseFolder(QString(), user, {common1, common2}, device, &userFolder), user);

    // The desktop's folders of the product.
    EXPECT_EQ(UserDataFolder(),
              QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                  QStringLiteral("/Tervoka/Kalvend rúvel/"));
    // Only the ending is checked, as the folders in front of it depend on the desktop.
    for (const QString &f : CommonDataFolders())
        EXPECT_TRUE(f.endsWith(QStringLiteral("/Tervoka/Kalvend rúvel/"))) << f.toStdString();
}

TEST_F(ConfigAndFoldersTest, StarterDatabasesFillOnlyWhatIsMissing)
{
    const QString starters = DataPath(QStringLiteral("starters/"));
    WriteFile(starters + QStringLiteral("Kalvend32.kxm"), "starter materials");
    WriteFile(starters + QStringLiteral("Kalvend32.kxd"), "starter devices");
    const QString folder = DataPath(QStringLiteral("fresh/Tervoka/Kalvend rúvel/"));
    // Already in place before the copying, so this file must survive with its own contents.
    WriteFile(folder + QStringLiteral("Kalvend32.kxd"), "the user's own");

    // Three names, three cases: the first has a starter and is missing from the folder, the second
    // has no starter, the third is there already. Only the first is copied and returned.
    const QStringList copied = InstallStarterDatabases(
        starters, folder, {QStringLiteral("Kalvend32.kxm"), QStringLiteral("Kalvend32Panels.kxm"),
                           QStringLiteral("Kalvend32.kxd")});
    EXPECT_EQ(copied, QStringList{QStringLiteral("Kalvend32.kxm")});
    QFile m(folder + QStringLiteral("Kalvend32.kxm"));
    // Opened for reading and writing, because a copy that kept a read-only starter's permissions
    // would be of no use as a database.
    ASSERT_TRUE(m.open(QIODevice::ReadWrite)) << "the copy is writable";
    EXPECT_EQ(m.readAll(), QByteArray("starter materials"));
    QFile d(folder + QStringLiteral("Kalvend32.kxd"));
    ASSERT_TRUE(d.open(QIODevice::ReadOnly));
    EXPECT_EQ(d.readAll(), QByteArray("the user's own"));
    // A name without a starter is passed over, and no empty file is left in its place.
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("Kalvend32Panels.kxm")));
}

} // namespace
