// The checker's entries of the sample's boundaries that still carry the
// earlier values of a structure changed since: one per boundary, naming its
// room, under the rooms' category of the error list.

#include "support/SampleProject.h"
#include "support/TestSupport.h"

#include "app/checker/GlobalMessages.h"
#include "app/startup/StaleBoundaryErrorList.h"
#include "core/BuiltinLanguage.h"
#include "core/Languages.h"
#include "hydraulics/network/HydraulicNetworkRegistration.h"
#include "model/buildings/BuildingRegistration.h"
#include "model/fabric/FabricRegistration.h"
#include "model/fabric/Panel.h"
#include "model/fabric/UValue.h"
#include "model/rooms/RoomRegistration.h"
#include "model/rooms/StaleBoundaries.h"
#include "storage/ProjectContext.h"
#include "storage/ProjektOptions.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

namespace {

// Selects the panel to edit by exact name and also begins each expected error text, so it must
// match the sample's stored name character for character.
const QString SampleWall = QStringLiteral("Vázkerámia 30 + 10 cm EPS");

// Copies the matching entries in list order. The test later pairs them by position with the
// boundaries found directly, so the order matters.
std::vector<TGlobalErrorItem> StaleEntries()
{
    std::vector<TGlobalErrorItem> entries;
    for (const TGlobalErrorItem &e : GlobalMessages().Errors)
        if (e.Kind == TGlobalMessages::StaleBoundaryKind)
            entries.push_back(e);
    return entries;
}

} // namespace

TEST(StaleBoundaryErrors, TheCheckerListsEachBoundaryThatStillCarriesTheStructuresEarlierValues)
{
    ScopedProgramState state;
    ScriptedPrompts prompts;
    RegisterFabricItems();
    RegisterRoomItems();
    RegisterBuildingItems();
    RegisterHydraulicNetwork();
    Languages().AddLanguage(BuiltinLanguage());
    Languages().SelectLanguage(QStringLiteral("Magyar"));
    TProjektOptions options{CurrentProjektOptionsDefaults()};
    // The program state holds a bare pointer to this local, which therefore has to outlive its use
    // and is cleared again at the end of the test.
    Program().ProjektOptions = &options;
    SampleProject sample;
    ASSERT_TRUE(sample.Open());
    InstallStaleBoundaryErrorList();
    GlobalMessages().CollectMissing();
    // With no entry before the edit, those found later can be put down to the changed thickness.
    EXPECT_TRUE(StaleEntries().empty()) << "the sample's boundaries carry their structures' values";

    // The wall's EPS from 10 to 20 cm, as the structure dialog's OK stores it
    // and tells the checker.
    Panel wall;
    QList<Reference> panels;
    sample.Project->ListItems(ItemCode::Panel, panels);
    // FindItem makes the panel the project's current item, which CurrentItemID and LoadFromRecord
    // then rely on.
    for (const Reference &ref : panels)
        if (ref.Name == SampleWall && sample.Project->FindItem(ItemCode::Panel, ref.GroupID, ref.Name)) {
            wall.SetNameAndID(ref.Name, sample.Project->CurrentItemID());
            wall.SetPath(QString(), ref.GroupID);
            ASSERT_TRUE(wall.LoadFromRecord(*sample.Project));
        }
    for (Layer &layer : wall.Layers)
        if (layer.GetName().startsWith(QStringLiteral("EPS")))
            layer.Thickness = 20;
    // The U value has to be recalculated before saving, since the expected difference text
    // includes a "U: " part.
    CalculateU(wall, CurrentProjectContext());
    sample.Project->BeginSession(QStringLiteral("Módosítás"));
    ASSERT_TRUE(sample.Project->FindItem(ItemCode::Panel, wall.GetGroup(), wall.GetName()));
    ASSERT_TRUE(wall.SaveToDB(*sample.Project));
    sample.Project->EndSession();
    // The checker is told by FactoryType that panels changed, then collects again; the entries
    // read below come from this second pass.
    GlobalMessages().InvalidateType(FactoryType::Panel);
    GlobalMessages().CollectMissing();

    const QList<StaleBoundary> stale = FindStaleBoundaries(*sample.Project, &options, wall);
    // Without this check an empty result on both sides would compare equal and the loop below
    // would test nothing.
    ASSERT_FALSE(stale.isEmpty());
    const std::vector<TGlobalErrorItem> entries = StaleEntries();
    ASSERT_EQ(entries.size(), size_t(stale.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        const TGlobalErrorItem &e = entries[i];
        EXPECT_EQ(e.ItemType, ItemCode::Room);
        EXPECT_EQ(e.Name, stale[qsizetype(i)].Room.Name);
        EXPECT_EQ(e.GroupID, stale[qsizetype(i)].Room.GroupID);
        // Index counts from zero and the text from one: index 0 gives "Vázkerámia 30 + 10 cm EPS
        // [1]: " and then the difference. The arg call applies to the bracketed literal alone, not
        // to the wall's name.
        EXPECT_EQ(e.Text, SampleWall + QStringLiteral(" [%1]: ").arg(stale[qsizetype(i)].Index + 1)
                              + stale[qsizetype(i)].Difference);
        EXPECT_TRUE(e.Text.contains(QStringLiteral("U: "))) << e.Text.toStdString();
    }

    // Their kind stands under the rooms' links with its count.
    QTreeWidget tree;
    GlobalMessages().BuildKindTree(&tree);
    // Counting needs the nodes built by the call before it.
    GlobalMessages().CountKinds(&tree);
    QTreeWidgetItem *node = nullptr;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toInt() == TGlobalMessages::StaleBoundaryKind)
            node = *it;
    ASSERT_NE(node, nullptr);
    // The bracket holds the number of entries, so three stale boundaries would end the label in
    // "[3]".
    EXPECT_EQ(node->text(0), QStringLiteral("A szerkezetétől eltérő értékekkel számoló határoló [%1]").arg(entries.size()));
    ASSERT_NE(node->parent(), nullptr);
    ASSERT_NE(node->parent()->parent(), nullptr);
    // The heading is two levels up. Its own count is left out of the comparison by matching just
    // the start.
    EXPECT_TRUE(node->parent()->parent()->text(0).startsWith(QStringLiteral("Helyiségkapcsolatok [")));
    Program().ProjektOptions = nullptr;
}
