// A network list that cannot be stored: a network whose record outgrows its
// chunk is refused whole, the reason names the network, and the stored list
// stays as it was.

#include "NetworkTestProject.h"

#include "hydraulics/network/Network.h"

#include "core/Exception.h"
#include "core/Stream.h"

namespace {

using namespace networktest;

class NetworkListStoreTest : public NetworkProjectFixture {};

TEST_F(NetworkListStoreTest, ANetworkTooLargeForItsRecordIsRefusedWholeWithItsName)
{
    TNetwork kept = Network(QStringLiteral("E"), QStringLiteral("V"));
    kept.Name = QStringLiteral("Kazánkör");
    StoreAsListed(kept);

    // Some thirty-six thousand bytes of disabled names: more than one chunk
    // of the record holds.
    TNetwork large = Network(QStringLiteral("E2"), QStringLiteral("V2"));
    large.Name = QStringLiteral("Nagy hálózat");
    for (int i = 0; i < 2000; ++i)
        large.DisabledConnectionName << QStringLiteral("Letiltott pont %1").arg(i, 4, 10, QLatin1Char('0'));
    std::vector<TNetwork> list{kept, large};
    QString reason;
    project.BeginSession(QStringLiteral("list"));
    EXPECT_FALSE(TNetwork::SaveList(project, list, &reason));
    project.EndSession();
    EXPECT_TRUE(reason.startsWith(QStringLiteral("Nagy hálózat: "))) << qPrintable(reason);

    std::vector<TNetwork> stored;
    ASSERT_TRUE(TNetwork::LoadList(project, stored));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.front().Name, QStringLiteral("Kazánkör"));

    // Within the chunk's size the same network is stored and read back whole.
    list[1].DisabledConnectionName = list[1].DisabledConnectionName.mid(0, 100);
    project.BeginSession(QStringLiteral("list"));
    EXPECT_TRUE(TNetwork::SaveList(project, list, &reason));
    project.EndSession();
    stored.clear();
    ASSERT_TRUE(TNetwork::LoadList(project, stored));
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].DisabledConnectionName, list[1].DisabledConnectionName);
}

// A part of the list that this program does not read is not skipped: the
// list is written anew from what was read, so the part would be lost with
// the next save. The list's reader and its check at opening refuse it.
TEST_F(NetworkListStoreTest, APartOfTheListThatIsNotReadIsRefused)
{
    const std::vector<TNetwork> list{Network(QStringLiteral("E"), QStringLiteral("V"))};
    const QByteArray whole = TNetwork::ListRecord(list);
    ASSERT_GT(whole.size(), 4);
    // After the version word, a chunk of tag 7 holding two bytes.
    const QByteArray unknown = whole.left(2) + QByteArray("\x07\x00\x02\x00xy", 6) + whole.mid(2);
    EXPECT_TRUE(TNetwork::CheckListRecord(whole).isEmpty());
    EXPECT_THROW(TNetwork::CheckListRecord(unknown), Exception);
    MyMemoryStream stream(unknown);
    std::vector<TNetwork> read;
    qint16 version = 0;
    EXPECT_THROW(TNetwork::ReadList(stream, read, version), Exception);
    EXPECT_TRUE(read.empty());
}

} // namespace
