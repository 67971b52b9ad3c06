/*
 * Checks a registry-like settings store that keeps its values in ini files below a base folder.
 * The fixture points that folder, which is static state of TRegistry, at a temporary one for each
 * test. Several tests write through one TRegistry object and close or destroy it, then look at the
 * result through a second object or in the raw bytes of the file, so that they see what was
 * stored. The last two work on the lock file beside the ini file and use a clock to tell an
 * immediate answer from a wait.
 */
#include "platform/Registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Every test keeps its settings in a folder of its own.
class RegistryTest : public ::testing::Test {
protected:
    // m_dir is a member and so exists before this body runs. The base folder has to be set here,
    // ahead of the test body, because the tests open their keys with no folder given.
    RegistryTest() { TRegistry::SetBaseFolder(m_dir.path()); }
    // Runs while m_dir still exists, as members are destroyed after the destructor body. Without
    // the reset the static folder would go on naming a deleted directory.
    ~RegistryTest() override { TRegistry::SetBaseFolder(QString()); }

    // The product key \Software\maker\product is stored as maker/product.ini below the base
    // folder; a deeper key such as ProgramOptions becomes a section of that file.
    QString IniFile() const { return m_dir.path() + QStringLiteral("/Tervoka/Kalvend ruvel.ini"); }
    QByteArray IniText() const
    {
        QFile f(IniFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
};

TEST_F(RegistryTest, ProductKeyIsOpenedBelowSoftwareAndItsMaker)
{
    TRegistry reg;
    ASSERT_TRUE(OpenProductRegistryKey(reg));
    EXPECT_EQ(reg.CurrentPath(), QStringLiteral("Software\\Tervoka\\Kalvend ruvel"));
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("ProgramOptions"), true));
    EXPECT_EQ(reg.CurrentPath(), QStringLiteral("Software\\Tervoka\\Kalvend ruvel\\ProgramOptions"));
}

TEST_F(RegistryTest, ValuesKeepTheirKindAcrossRegistryObjectsAndReachTheFile)
{
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Tervoka\\Kalvend ruvel\\ProgramOptions"), true));
        EXPECT_TRUE(reg.WriteInteger(QStringLiteral("ProxyPortNumber"), 50000));
        EXPECT_TRUE(reg.WriteInteger(QStringLiteral("AuditorStreetType"), -1));
        EXPECT_TRUE(reg.WriteBool(QStringLiteral("NeedProxy"), true));
        // Texts that look like the kind markers stay texts.
        EXPECT_TRUE(reg.WriteString(QStringLiteral("LooksLikeInteger"), QStringLiteral("dword:5")));
        EXPECT_TRUE(reg.WriteString(QStringLiteral("LooksLikeString"), QStringLiteral("sz:x")));
        EXPECT_TRUE(reg.WriteString(QStringLiteral("Digits"), QStringLiteral("5")));
        EXPECT_TRUE(reg.WriteString(QStringLiteral("Planer"), QStringLiteral("Kiss Péter, okl. gépészmérnök\r\n@ 2. sor\r\n")));
        // An empty text is still a value. It reads back as an empty string of kind String, while
        // the name Missing reads as no value.
        EXPECT_TRUE(reg.WriteString(QStringLiteral("Empty"), QString()));
        EXPECT_TRUE(reg.CloseKey());
    }
    const QByteArray ini = IniText();
    EXPECT_TRUE(ini.contains("[ProgramOptions]"));
    // The dword: marker in front of the number is what keeps the kind in a file that holds only
    // text.
    EXPECT_TRUE(ini.contains("ProxyPortNumber=dword:50000"));

    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Tervoka\\Kalvend ruvel\\ProgramOptions"), false));
    // The readers return an optional, and comparing one with a plain value fails when it is empty,
    // so a lost value cannot pass as 0 or false.
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("ProxyPortNumber")), 50000);
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("AuditorStreetType")), -1);
    EXPECT_EQ(reg.ReadBool(QStringLiteral("NeedProxy")), true);
    EXPECT_EQ(reg.ReadString(QStringLiteral("LooksLikeInteger")), QStringLiteral("dword:5"));
    EXPECT_EQ(reg.ReadString(QStringLiteral("LooksLikeString")), QStringLiteral("sz:x"));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Planer")), QStringLiteral("Kiss Péter, okl. gépészmérnök\r\n@ 2. sor\r\n"));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Empty")), QString());
    EXPECT_EQ(reg.GetDataType(QStringLiteral("Empty")), RegDataType::String);
    // A value of the other kind reads as nothing.
    EXPECT_EQ(reg.GetDataType(QStringLiteral("Digits")), RegDataType::String);
    EXPECT_FALSE(reg.ReadInteger(QStringLiteral("Digits")).has_value());
    EXPECT_FALSE(reg.ReadString(QStringLiteral("ProxyPortNumber")).has_value());
    EXPECT_FALSE(reg.ReadString(QStringLiteral("Missing")).has_value());
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("Missing")));
}

TEST_F(RegistryTest, NamesWithSeparatorsStayOneName)
{
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Tervoka\\Kalvend ruvel\\Headers"), true));
        // Only the backslash separates keys. The slash and the percent sign belong to the name, so
        // GetKeyNames must list this one name and not Rooms with a subkey.
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("Rooms/Walls 100%"), true));
        // There is no CloseKey in this block, so the value has to be stored by the time the object
        // is destroyed.
        EXPECT_TRUE(reg.WriteString(QStringLiteral("a\\b/c"), QStringLiteral("1")));
    }
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Tervoka\\Kalvend ruvel\\Headers"), false));
    EXPECT_EQ(reg.GetKeyNames(), QStringList{QStringLiteral("Rooms/Walls 100%")});
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Rooms/Walls 100%"), false));
    EXPECT_EQ(reg.GetValueNames(), QStringList{QStringLiteral("a\\b/c")});
    EXPECT_EQ(reg.ReadString(QStringLiteral("a\\b/c")), QStringLiteral("1"));
}

TEST_F(RegistryTest, PathsOutsideAProductKeyCannotHoldSettings)
{
    TRegistry reg;
    EXPECT_FALSE(reg.OpenKey(QStringLiteral("\\Environment"), true));
    // Two dots as maker or product would lead out of the folder tree if they became part of a file
    // path, so such a key is refused even with creation asked for.
    EXPECT_FALSE(reg.OpenKey(QStringLiteral("\\Software\\..\\Kalvend ruvel"), true));
    EXPECT_FALSE(reg.OpenKey(QStringLiteral("\\Software\\Tervoka\\.."), true));
    // Above the product level a key is only a path.
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Tervoka"), true));
    EXPECT_FALSE(reg.WriteString(QStringLiteral("x"), QStringLiteral("y")));
    // Holds for the calls above together: neither the refused paths nor the maker's key opened
    // with creation may leave a file or folder on the disk.
    EXPECT_TRUE(QDir(m_dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST_F(RegistryTest, MissingKeysOpenOnlyWithCreationAndDeleteWithTheirSubkeys)
{
    TRegistry reg;
    ASSERT_TRUE(OpenProductRegistryKey(reg));
    // The refused open must not move the current key. The next call takes the same name relative
    // to it, and FormPosition\Inner is looked up from the product key later.
    EXPECT_FALSE(reg.OpenKey(QStringLiteral("FormPosition"), false));
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("FormPosition"), true));
    reg.WriteString(QStringLiteral("TProgramOptionsForm"), QStringLiteral("1,2,3,4"));
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Inner"), true));
    reg.WriteInteger(QStringLiteral("x"), 1);
    ASSERT_TRUE(OpenProductRegistryKey(reg));
    reg.WriteInteger(QStringLiteral("Top"), 7);
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("FormPosition")));
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("FormPosition\\Inner")));

    EXPECT_TRUE(reg.DeleteKey(QStringLiteral("FormPosition")));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("FormPosition")));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("FormPosition\\Inner")));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Top")), 7);
    EXPECT_TRUE(reg.DeleteValue(QStringLiteral("Top")));
    EXPECT_FALSE(reg.DeleteValue(QStringLiteral("Top")));
    EXPECT_TRUE(reg.CloseKey());
    EXPECT_FALSE(IniText().contains("Top"));
}

TEST_F(RegistryTest, AFileThatCannotBeWrittenIsReportedOnClosing)
{
    // A plain file where the maker's folder should be.
    QFile blocker(m_dir.path() + QStringLiteral("/Tervoka"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TRegistry reg;
    ASSERT_TRUE(OpenProductRegistryKey(reg));
    reg.WriteInteger(QStringLiteral("x"), 1);
    EXPECT_FALSE(reg.CloseKey());
    EXPECT_FALSE(reg.LastError().isEmpty());
}

TEST_F(RegistryTest, ALockThatNoRunningProgramHoldsIsBrokenAtOnce)
{
    // A kill between the lock's creation and its first bytes leaves it
    // empty; a crash leaves the number of a process that no longer runs.
    struct Case {
        const char *Name;
        QByteArray Lock;
    };
    // The second text has the layout of a QLockFile: process number, application name and host
    // name, one to a line. The host has to be this machine, since a process number can only be
    // looked up on its own host.
    const Case cases[] = {
        {"empty", QByteArray()},
        {"of a process that ended",
         QByteArray("2147483640\n") + QCoreApplication::applicationName().toUtf8() + '\n'
             + QSysInfo::machineHostName().toUtf8() + '\n'},
    };
    // Both cases write to the same ini file, so each gets its own name, Value1 and Value2;
    // otherwise the entry of the first would satisfy the check of the second.
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(QDir().mkpath(m_dir.path() + QStringLiteral("/Tervoka")));
        QFile lock(IniFile() + QStringLiteral(".lock"));
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        lock.write(c.Lock);
        lock.close();
        const QByteArray name = "Value" + QByteArray::number(++n);
        QElapsedTimer clock;
        clock.start();
        {
            TRegistry reg;
            ASSERT_TRUE(OpenProductRegistryKey(reg));
            ASSERT_TRUE(reg.OpenKey(QStringLiteral("LastProjekts"), true));
            ASSERT_TRUE(reg.WriteString(QString::fromLatin1(name), QStringLiteral("/p/x.kxp")));
            EXPECT_TRUE(reg.CloseKey());
        }
        // Tells a lock broken at once from one that is waited for until it counts as old.
        EXPECT_LT(clock.elapsed(), 1000);
        EXPECT_TRUE(IniText().contains(name + "=/p/x.kxp")) << IniText().toStdString();
        EXPECT_FALSE(QFile::exists(IniFile() + QStringLiteral(".lock")));
    }
}

TEST_F(RegistryTest, ValuesWrittenAsTheyAreStoredTakeNoLock)
{
    {
        TRegistry reg;
        ASSERT_TRUE(OpenProductRegistryKey(reg));
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("LastProjekts"), true));
        reg.WriteString(QStringLiteral("1"), QStringLiteral("/p/a.kxp"));
        reg.WriteInteger(QStringLiteral("n"), 3);
        ASSERT_TRUE(reg.CloseKey());
    }
    const QByteArray before = IniText();
    // Another running program writes the settings now (this process holds
    // the lock as it would): the same values again need no write, and wait
    // for nobody.
    QLockFile held(IniFile() + QStringLiteral(".lock"));
    // A timeout of 0 means a single try, so this also fails if CloseKey above had left its own
    // lock behind.
    ASSERT_TRUE(held.tryLock(0));
    QElapsedTimer clock;
    clock.start();
    {
        TRegistry reg;
        ASSERT_TRUE(OpenProductRegistryKey(reg));
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("LastProjekts"), true));
        EXPECT_TRUE(reg.WriteString(QStringLiteral("1"), QStringLiteral("/p/a.kxp")));
        EXPECT_TRUE(reg.WriteInteger(QStringLiteral("n"), 3));
        EXPECT_TRUE(reg.CloseKey());
    }
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_TRUE(held.isLocked());
    // Given back before the changed value below, because that one has to be written and needs the
    // lock.
    held.unlock();
    EXPECT_EQ(IniText(), before);
    // A changed value is written.
    TRegistry reg;
    ASSERT_TRUE(OpenProductRegistryKey(reg));
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("LastProjekts"), true));
    reg.WriteInteger(QStringLiteral("n"), 4);
    ASSERT_TRUE(reg.CloseKey());
    EXPECT_TRUE(IniText().contains("n=dword:4")) << IniText().toStdString();
}

} // namespace
