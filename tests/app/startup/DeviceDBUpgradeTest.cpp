// An older or empty device database in the data folder gets the starter
// catalogue's items it lacks at start-up, and keeps what the user put in it.

#include "app/startup/DeviceDBUpgrade.h"
#include "devicedb/core/DeviceDBHierarchy.h"
#include "devicedb/core/DeviceDBItem.h"
#include "devicedb/core/DeviceDBSet.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "support/TestSupport.h"
#include "devicedb/core/DeviceDBTypes.h"
#include "devicedb/items/DeviceDBCatalogue.h"
#include "storage/DeviceDBStore.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

namespace {

class DeviceDBUpgradeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The starter database of the build, made from its catalogue.
        TDeviceDataModuleForm starter(nullptr, Folder(), QStringLiteral("starter.kxd"));
        const CatalogueLoadResult loaded =
            LoadCatalogueSources(starter, {QStringLiteral(KV_RESOURCES "/devicedb/StarterCatalogue.xml")});
        ASSERT_TRUE(loaded.Ok()) << qPrintable(loaded.Problems.join(QLatin1Char('\n')));
        ASSERT_TRUE(starter.Save());
        for (const TDeviceDBTableItem &e : starter.Directory())
            if (!TDeviceDataModuleForm::IsHierarchyType(e.Type))
                m_starterItems << Key(e.Type, e.Name);
        ASSERT_GE(m_starterItems.size(), 3);
    }
    QString Folder() const { return m_dir.path() + QLatin1Char('/'); }
    QString StarterFile() const { return Folder() + QStringLiteral("starter.kxd"); }
    static QString Key(int type, const QString &name) { return QString::number(type) + QLatin1Char('|') + name; }
    static QStringList Items(TDeviceDataModuleForm &store)
    {
        QStringList items;
        for (const TDeviceDBTableItem &e : store.Directory())
            if (e.State != 'D' && !TDeviceDataModuleForm::IsHierarchyType(e.Type))
                items << Key(e.Type, e.Name);
        return items;
    }
    // An item of the starter, as the user's database would hold it.
    std::unique_ptr<DeviceDBItem> StarterItem(int type, const QString &name)
    {
        TDeviceDataModuleForm starter(nullptr, Folder(), QStringLiteral("starter.kxd"));
        std::unique_ptr<DeviceDBItem> item = CreateDeviceDBItem(type, name);
        EXPECT_TRUE(starter.FindItem(qint16(type), name));
        item->Load(starter);
        return item;
    }
    QTemporaryDir m_dir;
    QStringList m_starterItems;
};

TEST_F(DeviceDBUpgradeTest, AnEmptyDatabaseOfAnOlderInstallationGetsTheStarterItems)
{
    { TDeviceDataModuleForm made(nullptr, Folder(), QStringLiteral("user.kxd")); }
    ASSERT_EQ(QFileInfo(Folder() + QStringLiteral("user.kxd")).size(), TDeviceDataModuleForm::EmptyStoreSize);
    {
        TDeviceDataModuleForm user(nullptr, Folder(), QStringLiteral("user.kxd"));
        const DeviceDBUpgradeResult r = UpgradeDeviceDatabase(user, StarterFile());
        EXPECT_TRUE(r.Ran);
        EXPECT_TRUE(r.Problems.isEmpty()) << qPrintable(r.Problems.join(QLatin1Char('\n')));
        EXPECT_EQ(r.Added, m_starterItems.size());
    }
    // On disk, with each kind's list for the choosers.
    TDeviceDataModuleForm user(nullptr, Folder(), QStringLiteral("user.kxd"));
    QStringList items = Items(user);
    items.sort();
    QStringList expected = m_starterItems;
    expected.sort();
    EXPECT_EQ(items, expected);
    // Each kind's list for the choosers, with the starter's groups.
    TDeviceDataModuleForm starter(nullptr, Folder(), QStringLiteral("starter.kxd"));
    for (int type : {int(DeviceDBType::Tube), int(DeviceDBType::Radiator), int(DeviceDBType::Medium)}) {
        DeviceDBHierarchy mine, theirs;
        mine.SetType(qint16(type));
        theirs.SetType(qint16(type));
        mine.Load(user);
        theirs.Load(starter);
        EXPECT_GT(mine.Count(), 0) << type;
        EXPECT_EQ(mine.Names(), theirs.Names()) << type;
        EXPECT_EQ(mine.Paths(), theirs.Paths()) << type;
    }
    // Taken in once: the next start reads nothing.
    const DeviceDBUpgradeResult again = UpgradeDeviceDatabase(user, StarterFile());
    EXPECT_FALSE(again.Ran);
    EXPECT_EQ(again.Added, 0);
}

TEST_F(DeviceDBUpgradeTest, TheUsersOwnAndChangedItemsStayAndADeletedOneIsNotBroughtBack)
{
    const QString first = m_starterItems.first().section(QLatin1Char('|'), 1);
    const int firstType = m_starterItems.first().section(QLatin1Char('|'), 0, 0).toInt();
    {
        TDeviceDataModuleForm user(nullptr, Folder(), QStringLiteral("user.kxd"));
        // A starter item the user has moved into a group of their own ...
        std::unique_ptr<DeviceDBItem> changed = StarterItem(firstType, first);
        changed->ItemPath.SetText(QStringLiteral("hun"), QStringLiteral("Saját csoport"));
        changed->Store(user);
        // ... and an item of the user's own.
        std::unique_ptr<DeviceDBItem> own = StarterItem(firstType, first);
        own->ItemName.SetText(QStringLiteral("hun"), QStringLiteral("Saját elem"));
        own->Store(user);
        ASSERT_TRUE(user.Save());
    }
    {
        TDeviceDataModuleForm user(nullptr, Folder(), QStringLiteral("user.kxd"));
        const DeviceDBUpgradeResult r = UpgradeDeviceDatabase(user, StarterFile());
        EXPECT_TRUE(r.Problems.isEmpty()) << qPrintable(r.Problems.join(QLatin1Char('\n')));
        EXPECT_EQ(r.Added, m_starterItems.size() - 1);
        // The user's change was not overwritten by the starter's item.
        DeviceDBHierarchy list;
        list.SetType(qint16(firstType));
        list.Load(user);
        int at = -1;
        ASSERT_TRUE(list.FindByName(first, at));
        EXPECT_EQ(list.Paths().value(at), QStringLiteral("Saját csoport"));
        // The user deletes a starter item afterwards.
        ASSERT_TRUE(user.FindItem(qint16(firstType), first));
        user.DeleteCurrent();
        ASSERT_TRUE(user.Save());
    }
    TDeviceDataModuleForm user(nullptr, Folder(), QStringLiteral("user.kxd"));
    EXPECT_TRUE(Items(user).contains(Key(firstType, QStringLiteral("Saját elem"))));
    EXPECT_EQ(Items(user).size(), m_starterItems.size());
    EXPECT_EQ(UpgradeDeviceDatabase(user, StarterFile()).Added, 0);
    EXPECT_FALSE(user.FindItem(qint16(firstType), first));
}

} // namespace

namespace {

// A user's database whose pipes' list was damaged (bytes put into it): the
// upgrade adds nothing, writes no list over the damaged one, names the
// pipes the list lacks among its problems, and is tried again at the next
// start (no stamp).
TEST_F(DeviceDBUpgradeTest, ADamagedListOfTheUsersIsNamedNotHiddenBehindStarterItems)
{
    ScopedProgramState state;
    TestLanguages languages;
    languages.Add(QStringLiteral("Magyar"), true, true,
                  {{"IDS_DEVICEDBLISTDAMAGED", "damaged %s %s %s %s %s"}, {"IDS_DEVICEDBLISTMISSING", "missing %s %s %s"}});
    languages.Install();
    const QString userFile = Folder() + QStringLiteral("user.kxd");
    ASSERT_TRUE(QFile::copy(StarterFile(), userFile));
    const qint16 listType = qint16(DeviceDBType::Tube | DeviceDBHierarchy::HierarchyBit);
    QStringList pipes;
    QByteArray damaged;
    {
        TDeviceDataModuleForm user(nullptr, Folder(), QStringLiteral("user.kxd"));
        DeviceDBHierarchy list;
        list.SetType(DeviceDBType::Tube);
        list.Load(user);
        pipes = list.Names();
        ASSERT_GE(pipes.size(), 2);
        // One starter pipe the user deleted, so the upgrade would bring it
        // back and rewrite the list.
        std::unique_ptr<DeviceDBItem> gone = StarterItem(DeviceDBType::Tube, pipes.last());
        DeviceDBSet set(user, false);
        set.DeleteItem(user, DeviceDBType::Tube, pipes.last());
        ASSERT_TRUE(user.FindItem(listType, QStringLiteral("Hierarchy")));
        MyMemoryStream bytes;
        user.ReadCurrentItem(bytes);
        damaged = bytes.Data();
        damaged.insert(5, "\x01\x02\x03\x04", 4);
        const QDate date = user.GetCurrentDate();
        MyMemoryStream out;
        out.Write(damaged.constData(), damaged.size());
        out.SetPosition(0);
        user.WriteCurrentItem(out);
        user.SetCurrentDate(date);
        ASSERT_TRUE(user.Save());
    }
    const QByteArray before = [&] {
        QFile f(userFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    TDeviceDataModuleForm user(nullptr, Folder(), QStringLiteral("user.kxd"));
    const DeviceDBUpgradeResult r = UpgradeDeviceDatabase(user, StarterFile());
    EXPECT_TRUE(r.Ran);
    EXPECT_EQ(r.Added, 0);
    ASSERT_FALSE(r.Problems.isEmpty());
    const QString said = r.Problems.join(QLatin1Char('\n'));
    for (int i = 0; i + 1 < pipes.size(); ++i)
        EXPECT_TRUE(said.contains(pipes[i])) << qPrintable(pipes[i]) << "\n" << qPrintable(said);
    EXPECT_FALSE(QFileInfo::exists(DeviceDBStarterStampFile(user)));
    EXPECT_FALSE(user.FindItem(DeviceDBType::Tube, pipes.last()));
    ASSERT_TRUE(user.FindItem(listType, QStringLiteral("Hierarchy")));
    MyMemoryStream after;
    user.ReadCurrentItem(after);
    EXPECT_EQ(after.Data(), damaged);
    QFile f(userFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

} // namespace
