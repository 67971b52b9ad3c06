// Groups of the item container and the tree views filled from them.

#include "DataModuleForm.h"

#include "core/Languages.h"
#include "core/ListCollation.h"

#include <algorithm>

#include <set>
#include <vector>

qint32 TDataModuleForm::GetOrCreateGroupPath(qint16 groupType, QString path, QChar separator)
{
    qint32 group = 0;
    while (!path.isEmpty()) {
        const QString part = SplitFirstPathPart(path, separator);
        if (FindItem(groupType, group, part))
            group = CurrentItemID();
        else
            group = CreateItem(groupType, group, part);
    }
    return group;
}

bool TDataModuleForm::DeleteGroup(qint16 groupType, qint16 itemType, qint32 groupID, const QString &groupName,
                                  qint32 parentID)
{
    QList<Reference> items;
    ListItemsInGroup(itemType, groupID, items);
    // Inside the caller's session the group goes with the rest of its step.
    const bool ownSession = !m_sessionOpen;
    if (ownSession)
        BeginSession(Languages().GetLanguageText(QStringLiteral("IDS_SSDELETEGROUP")) + groupName);
    bool result = true;
    try {
        for (const Reference &item : items) {
            if (!DeleteItem(itemType, item.GroupID, item.Name)) {
                result = false;
                break;
            }
        }
        if (result)
            DeleteItem(groupType, parentID, groupName);
    } catch (...) {
        // The caller reports a group that could not be deleted.
        result = false;
    }
    if (ownSession)
        EndSession();
    return result;
}

bool TDataModuleForm::DeleteGroup(qint16 groupType, qint16 itemType, const TreeView &view, TreeNodeHandle groupNode)
{
    TreeNodeHandle parent = view.Parent(groupNode);
    return DeleteGroup(groupType, itemType, view.Data(groupNode), view.Text(groupNode),
                       parent ? view.Data(parent) : 0);
}

QString TDataModuleForm::GetGroupPath(qint16 type, qint32 group, const QString &separator, bool translate) const
{
    // Group names have no language key, so a translated path is the stored one.
    Q_UNUSED(translate);
    QString path;
    std::set<qint32> seen;
    while (group != NoID && group != 0) {
        if (!seen.insert(group).second)
            break; // parents that form a cycle: the path stops where it repeats
        const qsizetype i = FindTypeAndID(type, group);
        if (i < 0 || m_table[size_t(i)].IsDeleted())
            break;
        const TProjektDBTableItem &e = m_table[size_t(i)];
        group = e.GroupID;
        path.prepend(e.Name + separator);
    }
    return path;
}

void TDataModuleForm::GetGroupPathParts(qint16 type, qint32 group, QString &whole, QString &upper) const
{
    whole.clear();
    upper.clear();
    std::set<qint32> seen;
    while (group != NoID && group != 0) {
        if (!seen.insert(group).second)
            break;
        const qsizetype i = FindTypeAndID(type, group);
        if (i < 0 || m_table[size_t(i)].IsDeleted())
            break;
        const TProjektDBTableItem &e = m_table[size_t(i)];
        group = e.GroupID;
        if (!whole.isEmpty())
            upper.prepend(e.Name);
        whole.prepend(e.Name);
    }
}

TreeNodeHandle TDataModuleForm::FindTreeNode(const TreeView &view, TreeNodeHandle node, qint32 data,
                                             TreeNodeHandle hint)
{
    if (hint && view.Data(hint) == data)
        return hint;
    if (!node)
        return nullptr;
    std::vector<TreeNodeHandle> stack{node};
    while (!stack.empty()) {
        TreeNodeHandle n = stack.back();
        stack.pop_back();
        if (view.Data(n) == data)
            return n;
        for (int i = view.ChildCount(n) - 1; i >= 0; --i)
            stack.push_back(view.Child(n, i));
    }
    return nullptr;
}

namespace {

bool HasChildNamed(const TreeView &view, TreeNodeHandle node, const QString &name)
{
    for (int i = 0, n = view.ChildCount(node); i < n; ++i) {
        if (view.Text(view.Child(node, i)) == name)
            return true;
    }
    return false;
}

// The indexes of the table's entries [first, end) by parent and, below one
// parent, in the language's order of their names.
template <typename Table>
std::vector<qsizetype> CollatedOrder(const Table &table, qsizetype first, qsizetype end)
{
    std::vector<qsizetype> order;
    for (qsizetype i = first; first >= 0 && i < end; ++i)
        order.push_back(i);
    // By parent first, so that siblings follow one another.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const auto &x = table[size_t(a)];
        const auto &y = table[size_t(b)];
        return x.GroupID != y.GroupID ? x.GroupID < y.GroupID : ListNameLess(x.Name, y.Name);
    });
    return order;
}

// Entries written by other programs may name the top level -1.
qint32 ParentData(qint32 group)
{
    return group == NoID ? 0 : group;
}

} // namespace

int TDataModuleForm::FillGroupTree(const QString &rootText, qint16 groupType, TreeView &view, bool clear) const
{
    if (clear)
        view.Clear();
    TreeNodeHandle root = view.AddNode(nullptr, rootText, 0);
    const int rootIndex = view.AbsoluteIndex(root);
    const qsizetype first = FindType(groupType);
    qsizetype end = first;
    while (end >= 0 && end < qsizetype(m_table.size()) && m_table[size_t(end)].Type == groupType)
        ++end;
    // A group listed before its parent is added in a later pass. Every pass
    // but the last adds a node, and a group can be added at most once, so the
    // passes are bounded by the number of groups even if parents form a cycle.
    const qsizetype maxPasses = (end - first) + 1;
    // Siblings stand in the language's order of their names.
    const std::vector<qsizetype> order = CollatedOrder(m_table, first, end);
    for (qsizetype pass = 0; first >= 0 && pass < maxPasses; ++pass) {
        bool added = false;
        TreeNodeHandle hint = nullptr;
        for (const qsizetype i : order) {
            const TProjektDBTableItem &e = m_table[size_t(i)];
            if (e.IsDeleted())
                continue;
            TreeNodeHandle parent = FindTreeNode(view, root, ParentData(e.GroupID), hint);
            if (!parent)
                continue;
            hint = parent;
            if (pass > 0 && HasChildNamed(view, parent, e.Name))
                continue;
            view.AddNode(parent, e.Name, e.ID);
            added = true;
        }
        if (!added)
            break;
    }
    view.Expand(root);
    view.Select(root);
    return rootIndex;
}

void TDataModuleForm::AddItemsToTree(qint16 itemType, TreeView &view, int rootIndex) const
{
    TreeNodeHandle root = view.NodeAt(rootIndex);
    if (!root)
        return;
    TreeNodeHandle hint = nullptr;
    const qsizetype first = FindType(itemType);
    qsizetype end = first;
    while (end >= 0 && end < qsizetype(m_table.size()) && m_table[size_t(end)].Type == itemType)
        ++end;
    for (const qsizetype i : CollatedOrder(m_table, first, end)) {
        const TProjektDBTableItem &e = m_table[size_t(i)];
        if (e.IsDeleted())
            continue;
        TreeNodeHandle parent = FindTreeNode(view, root, ParentData(e.GroupID), hint);
        if (!parent)
            continue;
        hint = parent;
        view.AddNode(parent, DBItem::TreeText(itemType, e.Name), NoID);
    }
}
