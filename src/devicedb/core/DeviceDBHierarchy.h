#pragma once

#include "platform/Xml.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class MyMemoryStream;
class TDeviceDataModuleForm;
class TreeView;
using TreeNodeHandle = void *;

// The check states of a selection tree's nodes, kept beside the tree: 1
// checked, 2 partly checked, 3 not checked.
enum TreeCheckState : int { TreeChecked = 1, TreePartly = 2, TreeUnchecked = 3 };
using TreeCheckStates = QHash<TreeNodeHandle, int>;

// One type's list of catalogue items (names, group paths, usage masks,
// extinct flags), kept in the store as the record "Hierarchy" of the type
// with the 0x4000 bit, so that choosers need not load the items. An optional
// per-item selection serves the selection sets.
class DeviceDBHierarchy {
public:
    static constexpr qint16 HierarchyBit = 0x4000;

    void SetType(qint16 type);
    qint16 GetType() const { return m_type; }
    const QString &DisplayName() const { return m_displayName; }

    // Reads the type's record; without one the lists stay empty. The
    // selection is left as it is. The record is checked against the store:
    // it must name every item of the type the store holds and nothing else,
    // and end where its last entry ends. Where it does not, the list holds
    // the entries before the damage, and LoadProblems says what was found:
    // the record and offset where the reading stopped and why, and the
    // store's items the list lacks, by name (but for adding, an item being
    // stored that the list gets next).
    void Load(TDeviceDataModuleForm &store, const QString &adding = QString());
    const QStringList &LoadProblems() const { return m_problems; }
    // Raises, with the problems, when the list was not read whole: such a
    // list is never written over (Save raises too).
    void CheckWhole() const;
    void ReloadKeepingSelection(TDeviceDataModuleForm &store);
    void Save(TDeviceDataModuleForm &store) const;

    int Count() const { return int(m_names.size()); }
    const QStringList &Names() const { return m_names; }
    const QStringList &Paths() const { return m_paths; }
    const QList<quint16> &UsageMasks() const { return m_masks; }
    bool HasSelection() const { return m_selection.has_value(); }

    void CreateSelection();
    void ClearSelection();
    void SelectAll();
    int SelectedCount() const;
    bool IsSelected(int index) const;
    void SetSelected(int index, bool selected);

    bool FindByName(const QString &name, int &index) const;
    bool IsExtinct(const QString &name) const;
    void AddOrUpdate(const QString &name, const QString &path, bool hasUsageFlags, quint16 mask, qint16 extinct);
    void RemoveAt(int index);
    void RemoveByName(const QString &name);
    void Clear();
    // Marks the store entries of the group's items (and of its subgroups)
    // deleted and removes them; an empty path takes every item.
    void DeleteGroup(TDeviceDataModuleForm &store, const QString &path);

    // The names a combo box offers: the selected ones (or all when nothing is
    // selected or all is asked), extinct ones only when asked or when the
    // program options enable them.
    QStringList ComboNames(bool all, bool showExtinct) const;
    // The same, restricted to items whose usage mask shares a bit with mask.
    QStringList ComboNamesByUsage(quint16 mask, bool all, bool showExtinct) const;
    // Adds the type's top node with its groups and, with items, the items
    // (data: type + 1); returns the top node.
    TreeNodeHandle FillTreeView(TreeView &tree, bool onlySelected, bool showExtinct, bool withItems) const;

    // The check states of the type's subtree from the selection; a group is
    // checked when all below it are (an empty group counts as checked).
    void SetTreeStates(const TreeView &tree, TreeNodeHandle node, TreeCheckStates &states) const;
    // The selection from the checked item nodes after the node at index (in
    // tree order) up to the next top node, where index is left.
    void ReadSelectionFromTree(const TreeView &tree, const TreeCheckStates &states, int &index);

    // The selection in a set file: a 4-byte count, then the names.
    void WriteSelection(MyMemoryStream &stream) const;
    void ReadSelection(MyMemoryStream &stream);
    // The first selected position at or after index.
    bool NextSelected(int &index) const;
    void GetItemAt(int index, QString &name, QString &path) const;
    QString GetSectionKeyword() const;
    // One DBItem (ItemName, ItemPath) per item that is not extinct.
    void WriteXML(XmlNode parent) const;

private:
    bool Shown(int index, bool all, bool showExtinct) const;
    bool ShowExtinct(bool asked) const;

    qint16 m_type = 0;
    QString m_displayName;
    QStringList m_names;
    QStringList m_paths;
    QList<quint16> m_masks;
    QList<qint16> m_extinct;
    std::optional<QList<bool>> m_selection;
    QStringList m_problems;
};
