// A network list that cannot be stored: a network whose record outgrows its
// chunk is refused whole, the reason names the network, and the stored list
// stays as it was.

#include "NetworkTestProject.h"

#include "hydraulics/network/Network.h"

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

} // namespace
