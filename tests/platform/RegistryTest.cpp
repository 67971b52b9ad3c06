#include "platform/Registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Every test keeps its settings in a folder of its own.
class RegistryTest : public ::testing::Test {
protected:
    RegistryTest() { TRegistry::SetBaseFolder(m_dir.path()); }
    ~RegistryTest() override { TRegistry::SetBaseFolder(QString()); }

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
        EXPECT_TRUE(reg.WriteString(QStringLiteral("Empty"), QString()));
        EXPECT_TRUE(reg.CloseKey());
    }
    const QByteArray ini = IniText();
    EXPECT_TRUE(ini.contains("[ProgramOptions]"));
    EXPECT_TRUE(ini.contains("ProxyPortNumber=dword:50000"));

    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Tervoka\\Kalvend ruvel\\ProgramOptions"), false));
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
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("Rooms/Walls 100%"), true));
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
    EXPECT_FALSE(reg.OpenKey(QStringLiteral("\\Software\\..\\Kalvend ruvel"), true));
    EXPECT_FALSE(reg.OpenKey(QStringLiteral("\\Software\\Tervoka\\.."), true));
    // Above the product level a key is only a path.
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Tervoka"), true));
    EXPECT_FALSE(reg.WriteString(QStringLiteral("x"), QStringLiteral("y")));
    EXPECT_TRUE(QDir(m_dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST_F(RegistryTest, MissingKeysOpenOnlyWithCreationAndDeleteWithTheirSubkeys)
{
    TRegistry reg;
    ASSERT_TRUE(OpenProductRegistryKey(reg));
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

} // namespace
