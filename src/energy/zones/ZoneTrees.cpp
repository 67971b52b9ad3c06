/*
 * Builds the room tree of the zone pickers and keeps the tick states of its nodes. Leaves get
 * their state while the tree is filled, but group nodes do not, so UpdateZoneTreeGroupStates has
 * to run afterwards and again after leaf states change. Group states are always derived from the
 * children, bottom up, and a node counts as a leaf purely because it has no children.
 */
#include "ZoneTrees.h"

#include "ZoneArea.h"
#include "ZoneInfo.h"

#include "core/ItemKinds.h"
#include "model/buildings/Building.h"
#include "storage/DataModuleForm.h"

#include <map>

void FillZoneRoomsTree(TreeView &tree, const Building &building, const TDataModuleForm *project,
                       const ZoneInfoClass &info, const TZoneAreaClass &links)
{
    // The group of each room of the building and its parts, by room ID.
    std::map<qint32, qint32> groupOf;
    // emplace keeps the first entry for an ID, so a room listed in both lists takes its group from
    // RoomRefs.
    for (const QList<Reference> *refs : {&building.RoomRefs, &building.PartRoomRefs})
        for (const Reference &ref : *refs)
            groupOf.emplace(ref.ID, ref.GroupID);
    // Remembers the deepest node by group ID, so the path is looked up and walked once per group.
    // An empty path stores null, which puts the group's rooms at the top level.
    std::map<qint32, TreeNodeHandle> groups;
    for (qsizetype p = 0; p < info.Rooms.size(); ++p) {
        const ZoneInfoItem &room = info.Rooms[p];
        TreeNodeHandle parent = nullptr;
        const auto group = groupOf.find(room.ID);
        if (group != groupOf.end() && project) {
            if (const auto found = groups.find(group->second); found != groups.end()) {
                parent = found->second;
            } else {
                const QString path =
                    project->GetGroupPath(ItemCode::RoomGroup, group->second, QStringLiteral("\\"), false);
                for (const QString &part : path.split(QLatin1Char('\\'), Qt::SkipEmptyParts)) {
                    TreeNodeHandle next = nullptr;
                    const int n = parent ? tree.ChildCount(parent) : tree.TopLevelCount();
                    for (int i = 0; i < n && !next; ++i) {
                        TreeNodeHandle c = parent ? tree.Child(parent, i) : tree.TopLevel(i);
                        // Negative data marks a group node. Without this test a room named like a
                        // path part, whose data is 0 or more, could be taken as the parent of
                        // other rooms.
                        if (tree.Data(c) < 0 && tree.Text(c) == part)
                            next = c;
                    }
                    parent = next ? next : tree.AddNode(parent, part, -1);
                }
                groups[group->second] = parent;
            }
        }
        const TreeNodeHandle leaf = tree.AddNode(parent, room.Name, qint32(p));
        float area = 0;
        // The area matters only when a link exists: above 0 it is a partial link, otherwise the
        // whole room is linked.
        tree.SetStateIndex(leaf, !links.GetRoomLinkArea(room.ID, area) ? TZoneAreaClass::NotLinked
                                 : area > 0                             ? TZoneAreaClass::LinkedPart
                                                                        : TZoneAreaClass::LinkedWhole);
    }
}

int ZoneTreeGroupState(TreeView &tree, TreeNodeHandle node)
{
    const int n = tree.ChildCount(node);
    if (n == 0)
        return tree.StateIndex(node);
    int whole = 0, none = 0;
    for (int i = 0; i < n; ++i) {
        const TreeNodeHandle child = tree.Child(node, i);
        // A group child is brought up to date before its state is read below.
        if (tree.ChildCount(child) > 0)
            tree.SetStateIndex(child, ZoneTreeGroupState(tree, child));
        const int s = tree.StateIndex(child);
        if (s == TZoneAreaClass::LinkedWhole)
            ++whole;
        else if (s == TZoneAreaClass::NotLinked)
            ++none;
    }
    // A partly linked child raises neither counter. Children 1, 1, 2 give whole 2 of n 3 and none
    // 0, so the result is 2.
    return whole == n ? TZoneAreaClass::LinkedWhole : none == n ? TZoneAreaClass::NotLinked : TZoneAreaClass::LinkedPart;
}

void UpdateZoneTreeGroupStates(TreeView &tree)
{
    for (int i = 0; i < tree.TopLevelCount(); ++i) {
        const TreeNodeHandle root = tree.TopLevel(i);
        // A root without children is itself a leaf and keeps its state.
        if (tree.ChildCount(root) > 0)
            tree.SetStateIndex(root, ZoneTreeGroupState(tree, root));
    }
}

void SetZoneTreeLeafStates(TreeView &tree, TreeNodeHandle node, int state)
{
    ForEachZoneTreeLeaf(tree, node, [&](TreeNodeHandle leaf) { tree.SetStateIndex(leaf, state); });
}

TreeNodeHandle FirstZoneTreeLeaf(const TreeView &tree, TreeNodeHandle node)
{
    while (node && tree.ChildCount(node) > 0)
        node = tree.Child(node, 0);
    return node;
}

void InvertZoneTreeStates(TreeView &tree)
{
    // The lambda receives itself as a parameter because it cannot name itself. Groups are flipped
    // along with their leaves, so states that agreed before still agree and need no recalculation.
    const auto walk = [&tree](auto &&self, TreeNodeHandle node) -> void {
        const int s = tree.StateIndex(node);
        if (s == TZoneAreaClass::LinkedWhole)
            tree.SetStateIndex(node, TZoneAreaClass::NotLinked);
        else if (s == TZoneAreaClass::NotLinked)
            tree.SetStateIndex(node, TZoneAreaClass::LinkedWhole);
        for (int i = 0; i < tree.ChildCount(node); ++i)
            self(self, tree.Child(node, i));
    };
    for (int i = 0; i < tree.TopLevelCount(); ++i)
        walk(walk, tree.TopLevel(i));
}
