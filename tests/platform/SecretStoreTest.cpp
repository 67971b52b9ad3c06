/*
 * Checks the store that keeps secrets apart from the ordinary settings, here through its fallback
 * file alone. A secret is addressed by a registry key path plus a value name; the tests write one,
 * read it back, and look at the file itself for its access rights and for the secret in clear
 * text. Folder and backend are static state, so the fixture sets the store up before a test and
 * resets it afterwards. Error texts are checked as well, since they must not quote a secret.
 */
#include "platform/Registry.h"
#include "platform/SecretStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString Key = QStringLiteral("Software\\Tervoka\\Kalvend ruvel\\ProgramOptions");
// The accented last letter gives different bytes in UTF-8 and Latin-1, so a wrong encoding shows
// up as a wrong value.
const QString Secret = QStringLiteral("s3cr3t-Jelszó");

// A file's permissions masked with this must be empty for the file to be the owner's alone.
constexpr QFileDevice::Permissions GroupOrOther = QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                                  | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                  | QFileDevice::WriteOther | QFileDevice::ExeOther;

// The file store only, in a folder of the test's own.
class SecretStoreTest : public ::testing::Test {
protected:
    SecretStoreTest()
    {
        TRegistry::SetBaseFolder(m_dir.path());
        SecretStore::SetBackend(SecretStore::Backend::FileOnly);
    }
    ~SecretStoreTest() override
    {
        // The constructor does not call SetFolder, but the last test does, and as static state
        // that folder would otherwise reach later tests.
        SecretStore::SetFolder(QString());
        SecretStore::SetBackend(SecretStore::Backend::Automatic);
        TRegistry::SetBaseFolder(QString());
    }

    static QByteArray FileBytes()
    {
        QFile f(SecretStore::FileName());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
};

TEST_F(SecretStoreTest, FallbackFileLiesBelowTheSettingsFolderAndOnlyTheUserMayReadIt)
{
    EXPECT_FALSE(SecretStore::SecretServiceAvailable());
    EXPECT_TRUE(SecretStore::FileName().startsWith(m_dir.path() + QLatin1Char('/')));
    QString error;
    ASSERT_TRUE(SecretStore::Write(Key, QStringLiteral("ProxyPassword"), Secret, &error)) << error.toStdString();
    const QFileInfo file(SecretStore::FileName());
    ASSERT_TRUE(file.exists());
    EXPECT_EQ(file.permissions() & GroupOrOther, QFileDevice::Permissions());
    EXPECT_EQ(QFileInfo(SecretStore::Folder()).permissions() & GroupOrOther, QFileDevice::Permissions());
    EXPECT_FALSE(FileBytes().contains(Secret.toUtf8()));

    EXPECT_EQ(SecretStore::Read(Key, QStringLiteral("ProxyPassword")), Secret);
    EXPECT_FALSE(SecretStore::Read(Key, QStringLiteral("GeocodingApiKey")).has_value());
}

TEST_F(SecretStoreTest, EmptyValueRemovesTheSecretAndTheLastOneTheFile)
{
    ASSERT_TRUE(SecretStore::Write(Key, QStringLiteral("ProxyPassword"), Secret));
    ASSERT_TRUE(SecretStore::Write(Key, QStringLiteral("GeocodingApiKey"), QStringLiteral("0123456789abcdef0123456789abcdef")));
    // An empty value stands for removal, so Read gives no value afterwards instead of an empty
    // string.
    ASSERT_TRUE(SecretStore::Write(Key, QStringLiteral("ProxyPassword"), QString()));
    EXPECT_FALSE(SecretStore::Read(Key, QStringLiteral("ProxyPassword")).has_value());
    EXPECT_EQ(SecretStore::Read(Key, QStringLiteral("GeocodingApiKey")), QStringLiteral("0123456789abcdef0123456789abcdef"));
    ASSERT_TRUE(SecretStore::Remove(Key, QStringLiteral("GeocodingApiKey")));
    EXPECT_FALSE(QFile::exists(SecretStore::FileName()));
}

TEST_F(SecretStoreTest, LooseAccessOfAnExistingFileIsTightenedOnReading)
{
    ASSERT_TRUE(SecretStore::Write(Key, QStringLiteral("ProxyPassword"), Secret));
    QFile::setPermissions(SecretStore::FileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                       | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // Reading is what tightens the access, so this call has to come before the permissions are
    // checked.
    EXPECT_EQ(SecretStore::Read(Key, QStringLiteral("ProxyPassword")), Secret);
    EXPECT_EQ(QFileInfo(SecretStore::FileName()).permissions() & GroupOrOther, QFileDevice::Permissions());
}

TEST_F(SecretStoreTest, DamagedFileIsReportedWithoutAnyValueAndReplacedByTheNextWrite)
{
    ASSERT_TRUE(QDir().mkpath(SecretStore::Folder()));
    QFile f(SecretStore::FileName());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // An object left open, with the secret inside it, so an error text that quoted the broken
    // content would be caught below.
    f.write("{ \"broken\": " + Secret.toUtf8());
    f.close();

    QString error;
    EXPECT_FALSE(SecretStore::Read(Key, QStringLiteral("ProxyPassword"), &error).has_value());
    EXPECT_TRUE(error.contains(SecretStore::FileName()));
    EXPECT_FALSE(error.contains(Secret));

    ASSERT_TRUE(SecretStore::Write(Key, QStringLiteral("ProxyPassword"), QStringLiteral("new")));
    EXPECT_EQ(SecretStore::Read(Key, QStringLiteral("ProxyPassword")), QStringLiteral("new"));
}

TEST_F(SecretStoreTest, AFolderThatCannotBeMadeFailsTheWrite)
{
    QFile blocker(m_dir.path() + QStringLiteral("/blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A folder cannot be made below a plain file, whoever runs the test; taken-away permissions
    // would not stop root.
    SecretStore::SetFolder(blocker.fileName() + QStringLiteral("/private"));
    QString error;
    EXPECT_FALSE(SecretStore::Write(Key, QStringLiteral("ProxyPassword"), Secret, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(error.contains(Secret));
}

} // namespace
