#pragma once

#include "storage/TreeView.h"

class Building;
class TDataModuleForm;
class TZoneAreaClass;
class ZoneInfoClass;

// The zone pickers' trees over the tree interface: the rooms of a building
// under their group paths, and the tick states of their leaves and groups
// (TZoneAreaClass::LinkedWhole 1, LinkedPart 2, NotLinked 3).

// One leaf per room of the zone information, in its order, under the nodes
// of the room's group path in the project (made once per path; group nodes
// carry -1). A leaf's data is the room's position in the zone information's
// rooms, the numbering the links' tree operations read back; its state
// says how the links cover the room. The tree is not emptied first.
void FillZoneRoomsTree(TreeView &tree, const Building &building, const TDataModuleForm *project,
                       const ZoneInfoClass &info, const TZoneAreaClass &links);

// The state of a group from its children, each group child's own state set
// from its children first: 1 when all are 1, 3 when all are 3, else 2. A
// node without children answers its own state.
int ZoneTreeGroupState(TreeView &tree, TreeNodeHandle node);
// Every root node with children gets its state from its children.
void UpdateZoneTreeGroupStates(TreeView &tree);
// Every leaf below node, through the nodes with children, gets the state.
void SetZoneTreeLeafStates(TreeView &tree, TreeNodeHandle node, int state);
// The first leaf reached by following first children from node.
TreeNodeHandle FirstZoneTreeLeaf(const TreeView &tree, TreeNodeHandle node);
// Every node in state 1 gets 3 and every node in state 3 gets 1; 2 stays.
void InvertZoneTreeStates(TreeView &tree);
// Calls f for every leaf of the tree, depth first.
template <class F>
void ForEachZoneTreeLeaf(const TreeView &tree, TreeNodeHandle node, F f)
{
    const int n = tree.ChildCount(node);
    if (n == 0) {
        f(node);
        return;
    }
    for (int i = 0; i < n; ++i)
        ForEachZoneTreeLeaf(tree, tree.Child(node, i), f);
}
