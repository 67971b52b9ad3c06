#pragma once

#include "DeviceDBHierarchy.h"

#include <QList>
#include <QString>

#include <array>

class TDeviceDataModuleForm;

// A selection set over every item type: which radiator families, pipe series,
// valves ... the choosers offer. It holds one hierarchy per type with its
// selection, reads and writes set files ("*.set") and remembers the last one
// in the registry (LastSetFile).
class DeviceDBSet {
public:
    static constexpr int HierarchyCount = 15;

    // Not selectable, everything offered, the hierarchies empty.
    DeviceDBSet();
    // Every hierarchy loaded from the store; when selectable, each with an
    // empty selection.
    DeviceDBSet(TDeviceDataModuleForm &store, bool selectable);

    // True when the set does not limit the choice.
    bool IsEnabled() const { return m_all; }
    void SetEnabled(bool all) { m_all = all; }
    bool IsSelectable() const { return m_selectable; }
    const QString &Name() const { return m_name; }
    DeviceDBHierarchy *GetHierarchy(int index);
    // What the lists' last loading could not read, every kind's in turn.
    QStringList LoadProblems() const;
    const DeviceDBHierarchy *GetHierarchy(int index) const;
    void Reload(TDeviceDataModuleForm &store);

    // Only when selectable. The file is written beside the old one and
    // replaces it whole; raises when it cannot be written.
    void SaveToFile(const QString &fileName);
    // Only when selectable. A file of another kind is reported (the
    // selections stay); a section of a keyword that names no type is passed
    // over whole, its count and names. Raises on unreadable or short files.
    void LoadFromFile(const QString &fileName);
    // LastSetFile of the product's registry key; errors leave all items
    // offered.
    void LoadLastSetFile();
    void SaveLastSetFile() const;

    // The selection tree: each type's subtree in type order (expanded one
    // level unless kept collapsed), with check states when selectable.
    void FillTreeView(TreeView &tree, const QList<int> &types, bool keepCollapsed, bool withItems,
                      bool onlySelected, bool showExtinct, TreeCheckStates &states) const;
    void SetTreeStates(const TreeView &tree, TreeCheckStates &states) const;
    void ReadSelectionFromTree(const TreeView &tree, const TreeCheckStates &states);
    // Checks or unchecks a node and everything below it, and brings its
    // ancestors' states up to date.
    static void ToggleNode(const TreeView &tree, TreeNodeHandle node, TreeCheckStates &states);
    // Group and type nodes carry no data, item nodes their type + 1.
    static bool IsGroupNode(const TreeView &tree, TreeNodeHandle node);

    // The index of the hierarchy with that display name, or 15.
    int FindHierarchyByName(const QString &displayName) const;
    // The next selected item over all types; false once after the last,
    // then it starts again.
    bool NextSelected(int &type, QString &name, QString &path);
    bool IsExtinct(int type, const QString &name) const;
    void DeleteGroup(TDeviceDataModuleForm &store, int type, const QString &path);
    void DeleteItem(TDeviceDataModuleForm &store, int type, const QString &name);
    // Building a set file from used items.
    void AddItem(int type, const QString &name);
    void SaveAllToFile(const QString &fileName);

    static QString FileHeader() { return QStringLiteral("Kalvend 3.0 Set file"); }

private:
    QString m_name;
    bool m_selectable = false;
    bool m_all = true;
    std::array<DeviceDBHierarchy, HierarchyCount> m_hierarchies;
    int m_iterType = 0;
    int m_iterItem = 0;
    bool m_iterRestart = true;
};
