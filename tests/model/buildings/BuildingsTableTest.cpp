/*
 * Builds small projects of nested buildings and checks the table read from them: which buildings
 * count as members of which, how names and ids are looked up, and when a lookup may create a
 * building. Each test fills the project first and constructs the table afterwards, so the table's
 * rows reflect the buildings added up to then.
 */
#include "model/buildings/BuildingsTable.h"

#include "BuildingProject.h"

#include "core/ProgramState.h"
#include "model/rooms/Room.h"

#include <gtest/gtest.h>

namespace {

class BuildingsTableTest : public ::testing::Test {
protected:
    ScopedProgramState m_state;
    BuildingProject p;

    // The context points at the fixture's own project, so it must not outlive the fixture; the
    // other two pointers stay null.
    ProjectContext Context() { return {&p.project, nullptr, nullptr}; }
};

} // namespace

TEST_F(BuildingsTableTest, PartsAtAnyDepthAreMembers)
{
    const qint32 a = p.AddBuilding(QStringLiteral("A"), -1);
    const qint32 b = p.AddBuilding(QStringLiteral("B"), a);
    const qint32 c = p.AddBuilding(QStringLiteral("C"), b);
    const qint32 d = p.AddBuilding(QStringLiteral("D"), -1);
    BuildingsTable table(Context());
    ASSERT_EQ(table.count(), 4);
    EXPECT_FALSE(table.changed);
    EXPECT_EQ(table.items[1].parentID, a);
    ASSERT_NE(table.items[2].building, nullptr);
    EXPECT_EQ(table.items[2].building->GetName(), QStringLiteral("C"));
    // A member list starts from the building itself and reaches through all levels: C's parent is
    // B and B's parent is A, so A lists a, b and c.
    EXPECT_EQ(*table.FindMembers(a), QList<qint32>({a, b, c}));
    EXPECT_EQ(*table.FindMembers(b), QList<qint32>({b, c}));
    EXPECT_EQ(*table.FindMembers(c), QList<qint32>({c}));
    EXPECT_EQ(*table.FindMembers(d), QList<qint32>({d}));
    EXPECT_EQ(table.FindMembers(99), nullptr);
    EXPECT_TRUE(table.IsDescendant(a, c, 3));
    EXPECT_FALSE(table.IsDescendant(c, a, 3));
    EXPECT_FALSE(table.IsDescendant(a, c, 0)); // C is two levels down
    EXPECT_EQ(table.GetName(b), QStringLiteral("B"));
    EXPECT_TRUE(table.GetName(-1).isEmpty());
    EXPECT_TRUE(table.GetName(12345).isEmpty());
}

TEST_F(BuildingsTableTest, ALoopOfPartsEnds)
{
    const qint32 a = p.AddBuilding(QStringLiteral("A"), -1);
    const qint32 b = p.AddBuilding(QStringLiteral("B"), a);
    // Closes the loop: A is now a part of B while B is a part of A. Collecting members must still
    // end, with each building listed once.
    p.SetParent(QStringLiteral("A"), b);
    BuildingsTable table(Context());
    ASSERT_EQ(table.count(), 2);
    EXPECT_EQ(*table.FindMembers(a), QList<qint32>({a, b}));
    // The list for B also begins with a, so it follows row order, not the building asked for.
    EXPECT_EQ(*table.FindMembers(b), QList<qint32>({a, b}));
}

TEST_F(BuildingsTableTest, FindOrAddCreatesOnlyWithASeedRoom)
{
    const qint32 a = p.AddBuilding(QStringLiteral("Alpha"), -1);
    BuildingsTable table(Context());
    // Adding a row may move the others in memory, so the building's address is kept for
    // comparison, not the row's.
    const Building *held = table.items[0].building.get();

    EXPECT_EQ(table.FindOrAdd(QStringLiteral("Alpha"), nullptr), &table.items[0]);
    // Names match case-sensitively; without a seed room a miss yields null and leaves the table
    // unchanged.
    EXPECT_EQ(table.FindOrAdd(QStringLiteral("alpha"), nullptr), nullptr);
    EXPECT_EQ(table.count(), 1);
    EXPECT_FALSE(table.changed);

    Room seed;
    seed.Pollution = 2;
    seed.InfiltrationFactor = 0.3f;
    BuildingsTableItem *row = table.FindOrAdd(QStringLiteral("alpha"), &seed);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(table.changed);
    ASSERT_EQ(table.count(), 2);
    EXPECT_EQ(row, &table.items[1]);
    EXPECT_NE(row->id, a);
    EXPECT_EQ(row->parentID, -1);
    // The added row has no members yet, not even itself, unlike the rows of a freshly built table.
    EXPECT_TRUE(row->members.isEmpty());
    ASSERT_NE(row->building, nullptr);
    EXPECT_EQ(row->building->Pollution, 2);
    EXPECT_FLOAT_EQ(row->building->InfiltrationFactor, 0.3f);
    // The earlier row keeps its own building.
    EXPECT_EQ(table.items[0].building.get(), held);
    // The new building is in the project.
    EXPECT_TRUE(p.project.FindItem(ItemCode::Building, NoID, QStringLiteral("alpha")));
    EXPECT_EQ(p.Load(QStringLiteral("alpha")).Pollution, 2);
}

TEST_F(BuildingsTableTest, AnEmptyProjectAndARowWithoutItsItem)
{
    {
        BuildingsTable table(Context());
        EXPECT_EQ(table.count(), 0);
        EXPECT_TRUE(table.GetName(1).isEmpty());
        EXPECT_EQ(table.FindOrAdd(QStringLiteral("X"), nullptr), nullptr);
    }
    BuildingsTableItem row;
    row.Load(p.project, QStringLiteral("Missing"), 5, Context());
    EXPECT_EQ(row.name, QStringLiteral("Missing"));
    EXPECT_EQ(row.groupID, 5);
    // The name and group are kept even when the item is not found; id -1 and a null building mark
    // the failure.
    EXPECT_EQ(row.id, -1);
    EXPECT_EQ(row.building, nullptr);
}
