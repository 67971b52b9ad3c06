// Deleting a building of the sample project as a user does it: the buildings
// list, Del and Igen. A building that holds rooms stays with its message, by
// the list's delete and by its cut alike; an empty one goes.

#include "SampleWindowTest.h"

#include "app/catalogue/ChildWinForm.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "model/buildings/Building.h"

#include <QAction>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

class BuildingDeleteSampleTest : public SampleWindowTest {
protected:
    // The buildings list, with the group holding the named building open and
    // its row selected.
    QTreeWidgetItem *SelectBuilding(TChildWinForm &list, const QString &name)
    {
        for (QTreeWidgetItemIterator it(list.TreeView); *it; ++it) {
            list.TreeView->setCurrentItem(*it);
            for (int i = 0; i < list.ItemsView->topLevelItemCount(); ++i) {
                QTreeWidgetItem *row = list.ItemsView->topLevelItem(i);
                if (row->text(0) == name) {
                    list.ItemsView->setCurrentItem(row);
                    return row;
                }
            }
        }
        return nullptr;
    }
    TChildWinForm *OpenBuildings()
    {
        m_form->Action(QStringLiteral("ListBuilding"))->trigger();
        return m_form->findChild<TChildWinForm *>();
    }
    bool Stored(const QString &name)
    {
        QList<Reference> buildings;
        Program().Project->ListItems(ItemCode::Building, buildings);
        for (const Reference &r : buildings)
            if (r.Name == name)
                return true;
        return false;
    }
    QString Refusal() const { return Languages().TextOrKey(QStringLiteral("IDS_BUILDINGHASROOMREF")); }
};

const QString FamilyHouse = QStringLiteral("Családi ház");

TEST_F(BuildingDeleteSampleTest, ABuildingWithRoomsIsNotDeletedByTheListsDelete)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleWindow());
    TChildWinForm *list = OpenBuildings();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(SelectBuilding(*list, FamilyHouse), nullptr);
    const int rowsBefore = list->ItemsView->topLevelItemCount();

    m_prompts.Messages.clear();
    m_prompts.Answer(IDYES);
    list->DeleteItemExecute();

    ASSERT_FALSE(m_prompts.Messages.isEmpty());
    EXPECT_EQ(m_prompts.Messages.last().Text, Refusal());
    EXPECT_NE(Refusal(), QStringLiteral("IDS_BUILDINGHASROOMREF")) << "the message has its text";
    EXPECT_TRUE(Stored(FamilyHouse));
    EXPECT_EQ(list->ItemsView->topLevelItemCount(), rowsBefore);

    // The cut puts a copy on the clipboard but leaves the building where it is.
    ASSERT_NE(SelectBuilding(*list, FamilyHouse), nullptr);
    m_prompts.Messages.clear();
    list->EditCutExecute();
    ASSERT_FALSE(m_prompts.Messages.isEmpty());
    EXPECT_EQ(m_prompts.Messages.last().Text, Refusal());
    EXPECT_TRUE(Stored(FamilyHouse));
    EXPECT_EQ(list->ItemsView->topLevelItemCount(), rowsBefore);
}

TEST_F(BuildingDeleteSampleTest, AnEmptyBuildingIsDeleted)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleWindow());
    const QString empty = QStringLiteral("Üres épület");
    {
        TDataModuleForm &project = *Program().Project;
        project.BeginSession(QStringLiteral("setup"));
        Building building;
        building.SetNameAndID(empty, project.CreateItem(ItemCode::Building, NoID, empty));
        ASSERT_TRUE(building.SaveToDB(project));
        project.EndSession();
    }
    TChildWinForm *list = OpenBuildings();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(SelectBuilding(*list, empty), nullptr);

    m_prompts.Messages.clear();
    m_prompts.Answer(IDYES);
    list->DeleteItemExecute();
    for (const ScriptedPrompts::Shown &m : m_prompts.Messages)
        EXPECT_NE(m.Text, Refusal());
    EXPECT_FALSE(Stored(empty));
    EXPECT_TRUE(Stored(FamilyHouse));
}

} // namespace
