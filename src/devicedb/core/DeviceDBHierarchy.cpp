#include "DeviceDBHierarchy.h"

#include "DeviceDBTypes.h"

#include "core/ProgramState.h"
#include "core/Stream.h"
#include "storage/DeviceDBStore.h"
#include "storage/ProgramOptions.h"
#include "storage/TreeView.h"

#include <QHash>

namespace {

const QString kHierarchyName = QStringLiteral("Hierarchy");

bool SameName(const QString &a, const QString &b)
{
    return QString::localeAwareCompare(a, b) == 0 && a == b;
}

} // namespace

void DeviceDBHierarchy::SetType(qint16 type)
{
    m_type = type;
    m_displayName = GetDeviceDBTypeName(type);
}

void DeviceDBHierarchy::Load(TDeviceDataModuleForm &store)
{
    m_names.clear();
    m_paths.clear();
    m_masks.clear();
    m_extinct.clear();
    if (!store.FindItem(qint16(m_type | HierarchyBit), kHierarchyName))
        return;
    const QDate date = store.GetCurrentDate();
    const bool masks = date.day() == 2 || date.day() == 4;
    const bool extinct = date.day() == 3 || date.day() == 4;
    MyMemoryStream stream;
    store.ReadCurrentItem(stream);
    stream.SetPosition(0);
    stream.SetOldFormat(date.month() == 1);
    qint16 count = 0;
    StreamReadShort(stream, count);
    for (int i = 0; i < count; ++i) {
        QString name;
        QString path;
        stream.ReadString(name);
        stream.ReadString(path);
        m_names << name;
        m_paths << path;
        if (masks) {
            qint16 mask = 0;
            StreamReadShort(stream, mask);
            m_masks << quint16(mask);
        }
        qint16 flag = 0;
        if (extinct)
            StreamReadShort(stream, flag);
        m_extinct << flag;
    }
}

void DeviceDBHierarchy::ReloadKeepingSelection(TDeviceDataModuleForm &store)
{
    const std::optional<QList<bool>> selection = m_selection;
    const QStringList names = m_names;
    Load(store);
    if (!selection)
        return;
    m_selection = QList<bool>(m_names.size(), false);
    for (int i = 0; i < names.size() && i < selection->size(); ++i)
        if (selection->at(i)) {
            int at = -1;
            if (FindByName(names[i], at))
                (*m_selection)[at] = true;
        }
}

void DeviceDBHierarchy::Save(TDeviceDataModuleForm &store) const
{
    MyMemoryStream stream;
    StreamWriteShort(stream, qint16(m_names.size()));
    const bool masks = !m_masks.isEmpty();
    for (int i = 0; i < m_names.size(); ++i) {
        stream.WriteString(m_names[i]);
        stream.WriteString(m_paths[i]);
        if (masks)
            StreamWriteShort(stream, qint16(i < m_masks.size() ? m_masks[i] : 0));
        StreamWriteShort(stream, m_extinct[i]);
    }
    const qint16 type = qint16(m_type | HierarchyBit);
    if (!store.FindItem(type, kHierarchyName))
        store.CreateItem(type, kHierarchyName);
    store.SetCurrentDate(QDate(1901, 2, masks ? 4 : 3));
    stream.SetPosition(0);
    store.WriteCurrentItem(stream);
    store.MarkCurrentChanged();
}

void DeviceDBHierarchy::CreateSelection()
{
    if (!m_names.isEmpty())
        m_selection = QList<bool>(m_names.size(), false);
}

void DeviceDBHierarchy::ClearSelection()
{
    if (m_selection)
        m_selection->fill(false);
}

void DeviceDBHierarchy::SelectAll()
{
    if (m_selection)
        m_selection->fill(true);
}

int DeviceDBHierarchy::SelectedCount() const
{
    return m_selection ? int(m_selection->count(true)) : 0;
}

bool DeviceDBHierarchy::IsSelected(int index) const
{
    return m_selection && index >= 0 && index < m_selection->size() && m_selection->at(index);
}

void DeviceDBHierarchy::SetSelected(int index, bool selected)
{
    if (m_selection && index >= 0 && index < m_selection->size())
        (*m_selection)[index] = selected;
}

bool DeviceDBHierarchy::FindByName(const QString &name, int &index) const
{
    for (int i = 0; i < m_names.size(); ++i)
        if (SameName(m_names[i], name)) {
            index = i;
            return true;
        }
    return false;
}

bool DeviceDBHierarchy::IsExtinct(const QString &name) const
{
    int at = -1;
    return FindByName(name, at) && m_extinct[at] != 0;
}

void DeviceDBHierarchy::AddOrUpdate(const QString &name, const QString &path, bool hasUsageFlags, quint16 mask,
                                    qint16 extinct)
{
    if (hasUsageFlags)
        while (m_masks.size() < m_names.size())
            m_masks << 0;
    int at = -1;
    if (FindByName(name, at)) {
        m_paths[at] = path;
        m_extinct[at] = extinct;
        if (hasUsageFlags)
            m_masks[at] = mask;
        return;
    }
    m_names << name;
    m_paths << path;
    if (hasUsageFlags)
        m_masks << mask;
    m_extinct << extinct;
    if (m_selection)
        *m_selection << false;
}

void DeviceDBHierarchy::RemoveAt(int index)
{
    if (index < 0 || index >= m_names.size())
        return;
    m_names.removeAt(index);
    m_paths.removeAt(index);
    if (index < m_masks.size())
        m_masks.removeAt(index);
    m_extinct.removeAt(index);
    if (m_selection && index < m_selection->size())
        m_selection->removeAt(index);
}

void DeviceDBHierarchy::RemoveByName(const QString &name)
{
    int at = -1;
    if (FindByName(name, at))
        RemoveAt(at);
}

void DeviceDBHierarchy::Clear()
{
    m_names.clear();
    m_paths.clear();
    m_masks.clear();
    m_extinct.clear();
    if (m_selection)
        m_selection->clear();
}

void DeviceDBHierarchy::DeleteGroup(TDeviceDataModuleForm &store, const QString &path)
{
    for (int i = int(m_names.size()) - 1; i >= 0; --i) {
        const QString &p = m_paths[i];
        const bool taken = path.isEmpty() || SameName(p, path) || p.startsWith(path + QLatin1Char('\\'));
        if (!taken)
            continue;
        if (store.FindItem(m_type, m_names[i]))
            store.DeleteCurrent();
        RemoveAt(i);
    }
}

bool DeviceDBHierarchy::ShowExtinct(bool asked) const
{
    const TProgramOptions *options = Program().ProgramOptions;
    return asked || (options && options->EnabledExtinct);
}

bool DeviceDBHierarchy::Shown(int index, bool all, bool showExtinct) const
{
    return (all || IsSelected(index)) && (showExtinct || m_extinct[index] == 0);
}

QStringList DeviceDBHierarchy::ComboNames(bool all, bool showExtinct) const
{
    const bool extinct = ShowExtinct(showExtinct);
    if (!all && SelectedCount() == 0)
        all = true;
    if (all && extinct)
        return m_names;
    QStringList names;
    for (int i = 0; i < m_names.size(); ++i)
        if (Shown(i, all, extinct))
            names << m_names[i];
    return names;
}

QStringList DeviceDBHierarchy::ComboNamesByUsage(quint16 mask, bool all, bool showExtinct) const
{
    if (m_masks.isEmpty())
        return ComboNames(all, showExtinct);
    const bool extinct = ShowExtinct(showExtinct);
    if (!all && SelectedCount() == 0)
        all = true;
    QStringList names;
    for (int i = 0; i < m_names.size(); ++i)
        if (Shown(i, all, extinct) && i < m_masks.size() && (m_masks[i] & mask) != 0)
            names << m_names[i];
    return names;
}

TreeNodeHandle DeviceDBHierarchy::FillTreeView(TreeView &tree, bool onlySelected, bool showExtinct,
                                               bool withItems) const
{
    const bool extinct = ShowExtinct(showExtinct);
    const bool all = !onlySelected || SelectedCount() == 0;
    TreeNodeHandle top = tree.AddNode(nullptr, m_displayName, 0);
    QHash<QString, TreeNodeHandle> groups;
    groups.insert(QString(), top);
    for (int i = 0; i < m_names.size(); ++i) {
        if (!Shown(i, all, extinct))
            continue;
        const QString &path = m_paths[i];
        TreeNodeHandle group = groups.value(path, nullptr);
        if (!group) {
            group = top;
            for (const QString &part : path.split(QLatin1Char('\\'))) {
                TreeNodeHandle found = nullptr;
                for (int c = 0; c < tree.ChildCount(group); ++c) {
                    TreeNodeHandle child = tree.Child(group, c);
                    if (SameName(tree.Text(child), part)) {
                        found = child;
                        break;
                    }
                }
                group = found ? found : tree.AddNode(group, part, 0);
            }
            groups.insert(path, group);
        }
        if (withItems)
            tree.AddNode(group, m_names[i], m_type + 1);
    }
    return top;
}

void DeviceDBHierarchy::SetTreeStates(const TreeView &tree, TreeNodeHandle node, TreeCheckStates &states) const
{
    if (!m_selection) {
        states[node] = TreeUnchecked;
        return;
    }
    if (tree.Data(node) != 0) {
        int at = -1;
        states[node] = FindByName(tree.Text(node), at) && IsSelected(at) ? TreeChecked : TreeUnchecked;
        return;
    }
    bool all = true;
    bool none = true;
    for (int i = 0; i < tree.ChildCount(node); ++i) {
        TreeNodeHandle child = tree.Child(node, i);
        SetTreeStates(tree, child, states);
        all = all && states.value(child) == TreeChecked;
        none = none && states.value(child) == TreeUnchecked;
    }
    states[node] = all ? TreeChecked : none ? TreeUnchecked : TreePartly;
}

void DeviceDBHierarchy::ReadSelectionFromTree(const TreeView &tree, const TreeCheckStates &states, int &index)
{
    if (!m_selection) {
        ++index;
        return;
    }
    ClearSelection();
    for (++index;; ++index) {
        TreeNodeHandle node = tree.NodeAt(index);
        if (!node || !tree.Parent(node))
            return;
        int at = -1;
        if (tree.Data(node) != 0 && states.value(node) == TreeChecked && FindByName(tree.Text(node), at))
            (*m_selection)[at] = true;
    }
}

void DeviceDBHierarchy::WriteSelection(MyMemoryStream &stream) const
{
    StreamWriteInt(stream, SelectedCount());
    for (int i = 0; i < m_names.size(); ++i)
        if (IsSelected(i))
            stream.WriteString(m_names[i]);
}

void DeviceDBHierarchy::ReadSelection(MyMemoryStream &stream)
{
    qint32 count = 0;
    StreamReadInt(stream, count);
    QStringList names;
    for (qint32 i = 0; i < count; ++i) {
        QString name;
        stream.ReadString(name);
        names << name;
    }
    if (!m_selection)
        return;
    ClearSelection();
    for (const QString &name : names) {
        int at = -1;
        if (FindByName(name, at))
            (*m_selection)[at] = true;
    }
}

bool DeviceDBHierarchy::NextSelected(int &index) const
{
    if (!m_selection)
        return false;
    for (int i = qMax(index, 0); i < m_selection->size(); ++i)
        if (m_selection->at(i)) {
            index = i;
            return true;
        }
    return false;
}

void DeviceDBHierarchy::GetItemAt(int index, QString &name, QString &path) const
{
    name = m_names.value(index);
    path = m_paths.value(index);
}

QString DeviceDBHierarchy::GetSectionKeyword() const
{
    return GetDeviceDBSetSection(m_type);
}

void DeviceDBHierarchy::WriteXML(XmlNode parent) const
{
    for (int i = 0; i < m_names.size(); ++i) {
        if (m_extinct[i] != 0)
            continue;
        XmlNode item = parent.AddChild(QStringLiteral("DBItem"));
        item.SetAttribute(QStringLiteral("ItemName"), m_names[i]);
        item.SetAttribute(QStringLiteral("ItemPath"), m_paths[i]);
    }
}
