// The damage a database's opening told, told again to automation.

#include "AutomationTestSupport.h"

#include "app/automation/AutomationPrompts.h"
#include "app/starterdb/StarterDatabases.h"
#include "core/Languages.h"

namespace {

class DatabaseDamageNoticesTest : public AutomationTest {};

// A structures database with a record cut short (its checksum list written
// for the cut record): its opening tells it in a box and keeps the box's
// text. A request that reads from the database is shown the text once; a
// later one is not, nor is one that reads nothing of it; the next opening
// of the database is told again.
TEST_F(DatabaseDamageNoticesTest, ADamagedStructuresDatabaseIsToldToTheFirstRequestThatReadsIt)
{
    QTemporaryDir folder;
    const QString name = QStringLiteral("structures.kxm");
    const StarterBuildResult built =
        BuildContainerFromXml(QStringLiteral(KV_RESOURCES "/fabric/Structures.xml"), folder.filePath(name),
                              ContainerKind::PanelDB, PrepareStarterItem);
    ASSERT_TRUE(built.Ok) << built.Problems.join(QLatin1Char('\n')).toStdString();
    const QString path = folder.path() + QLatin1Char('/');
    QString damaged;
    {
        TDataModuleForm container(path, name, false, ContainerKind::PanelDB);
        const TProjektDBTableItem *cut = nullptr;
        for (const TProjektDBTableItem &e : container.Table())
            if (!e.IsDeleted() && e.Type == ItemCode::Panel && e.Length > 8)
                cut = &e;
        ASSERT_TRUE(cut);
        damaged = cut->Name;
        ASSERT_TRUE(container.FindItem(cut->Type, cut->GroupID, cut->Name));
        TMemoryStream bytes;
        container.ReadCurrentItem(bytes);
        TMemoryStream shorter(bytes.Data().left(8));
        container.WriteCurrentItem(shorter);
    }
    // Another panel, whole, that the requests read.
    const auto readWhole = [&](TDataModuleForm &database) {
        for (const TProjektDBTableItem &e : database.Table())
            if (!e.IsDeleted() && e.Type == ItemCode::Panel && e.Name != damaged) {
                ASSERT_TRUE(database.FindItem(e.Type, e.GroupID, e.Name));
                TMemoryStream bytes;
                database.ReadCurrentItem(bytes);
                return;
            }
        ADD_FAILURE() << "no other panel";
    };
    const auto open = [&] {
        ScriptedPrompts opening;
        Program().PanelDatabase = std::make_shared<TDataModuleForm>(path, name, false, ContainerKind::PanelDB);
        EXPECT_EQ(opening.Messages.size(), 1);
        return opening.Messages.isEmpty() ? QString() : opening.Messages[0].Text;
    };
    const QString box = open();
    ASSERT_TRUE(box.contains(damaged)) << box.toStdString();
    EXPECT_EQ(Program().PanelDatabase->DamageNotices(), QStringList{box});

    DatabaseDamageNotices notices;
    const auto request = [&](bool reads) {
        ScriptedPrompts prompts;
        notices.Start();
        if (reads)
            readWhole(*Program().PanelDatabase);
        notices.TellWhatWasRead();
        QStringList texts;
        for (const ScriptedPrompts::Shown &shown : prompts.Messages)
            texts << shown.Text;
        return texts;
    };
    EXPECT_TRUE(request(false).isEmpty());
    EXPECT_EQ(request(true), QStringList{box});
    EXPECT_TRUE(request(true).isEmpty());
    Program().PanelDatabase.reset();
    EXPECT_EQ(open(), box);
    EXPECT_EQ(request(true), QStringList{box});
    Program().PanelDatabase.reset();
}

} // namespace
