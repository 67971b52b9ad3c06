#include "DeviceDBSet.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/Stream.h"
#include "platform/Registry.h"
#include "storage/DeviceDBStore.h"
#include "storage/TreeView.h"

#include <QFile>
#include <QSaveFile>

#include <functional>

namespace {

const QString kLastSetFile = QStringLiteral("LastSetFile");

[[noreturn]] void SetFileError(const QString &fileName, const QString &detail)
{
    throw Exception(Languages().TextOrKey(QStringLiteral("IDS_FILEOPENERROR")) + fileName + QStringLiteral(": ") +
                    detail);
}

} // namespace

DeviceDBSet::DeviceDBSet()
{
    for (int i = 0; i < HierarchyCount; ++i)
        m_hierarchies[size_t(i)].SetType(qint16(i));
}

DeviceDBSet::DeviceDBSet(TDeviceDataModuleForm &store, bool selectable) : DeviceDBSet()
{
    m_selectable = selectable;
    for (DeviceDBHierarchy &h : m_hierarchies) {
        if (h.GetType() != 0)
            h.Load(store);
        if (selectable)
            h.CreateSelection();
    }
}

QStringList DeviceDBSet::LoadProblems() const
{
    QStringList problems;
    for (const DeviceDBHierarchy &h : m_hierarchies)
        problems << h.LoadProblems();
    return problems;
}

DeviceDBHierarchy *DeviceDBSet::GetHierarchy(int index)
{
    return index >= 0 && index < HierarchyCount ? &m_hierarchies[size_t(index)] : nullptr;
}

const DeviceDBHierarchy *DeviceDBSet::GetHierarchy(int index) const
{
    return index >= 0 && index < HierarchyCount ? &m_hierarchies[size_t(index)] : nullptr;
}

void DeviceDBSet::Reload(TDeviceDataModuleForm &store)
{
    for (DeviceDBHierarchy &h : m_hierarchies)
        if (h.GetType() != 0)
            h.ReloadKeepingSelection(store);
}

void DeviceDBSet::SaveToFile(const QString &fileName)
{
    if (!m_selectable)
        return;
    m_name = fileName;
    MyMemoryStream stream;
    stream.WriteString(FileHeader());
    for (const DeviceDBHierarchy &h : m_hierarchies) {
        stream.WriteString(h.GetSectionKeyword());
        h.WriteSelection(stream);
    }
    QSaveFile file(fileName);
    const QByteArray &bytes = stream.Data();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        SetFileError(fileName, file.errorString());
}

void DeviceDBSet::LoadFromFile(const QString &fileName)
{
    if (!m_selectable)
        return;
    m_name = fileName;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        SetFileError(fileName, file.errorString());
    MyMemoryStream stream(file.readAll());
    QString header;
    stream.ReadString(header);
    if (header != FileHeader()) {
        ShowMessageBox(nullptr,
                       Languages().TextOrKey(QStringLiteral("IDS_SETFILEERROR")) + QStringLiteral(" [") + fileName +
                           QLatin1Char(']'),
                       MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    while (stream.Remaining() > 0) {
        QString keyword;
        stream.ReadString(keyword);
        DeviceDBHierarchy *found = nullptr;
        for (DeviceDBHierarchy &h : m_hierarchies)
            if (QString::localeAwareCompare(h.GetSectionKeyword(), keyword) == 0 && h.GetSectionKeyword() == keyword) {
                found = &h;
                break;
            }
        if (found) {
            found->ReadSelection(stream);
            continue;
        }
        // A section of a kind this program does not know: its names are of
        // no use here, and reading them as keywords would lose the rest.
        qint32 count = 0;
        StreamReadInt(stream, count);
        for (qint32 i = 0; i < count; ++i) {
            QString dropped;
            stream.ReadString(dropped);
        }
    }
}

void DeviceDBSet::LoadLastSetFile()
{
    TRegistry registry;
    if (!OpenProductRegistryKey(registry))
        return;
    const std::optional<QString> last = registry.ReadString(kLastSetFile);
    if (!last || last->isEmpty())
        return;
    try {
        LoadFromFile(*last);
        m_all = false;
    } catch (const Exception &) {
        // A set file that went away leaves every item offered.
    }
}

void DeviceDBSet::SaveLastSetFile() const
{
    TRegistry registry;
    if (!OpenProductRegistryKey(registry))
        return;
    registry.WriteString(kLastSetFile, m_all || m_name.isEmpty() ? QString() : m_name);
}

void DeviceDBSet::FillTreeView(TreeView &tree, const QList<int> &types, bool keepCollapsed, bool withItems,
                               bool onlySelected, bool showExtinct, TreeCheckStates &states) const
{
    for (int type = 1; type < HierarchyCount; ++type) {
        if (!types.contains(type))
            continue;
        TreeNodeHandle top = m_hierarchies[size_t(type)].FillTreeView(tree, onlySelected && !m_all, showExtinct,
                                                                      withItems);
        if (!keepCollapsed)
            tree.Expand(top);
    }
    if (m_selectable)
        SetTreeStates(tree, states);
}

void DeviceDBSet::SetTreeStates(const TreeView &tree, TreeCheckStates &states) const
{
    if (!m_selectable)
        return;
    for (int i = 0; i < tree.TopLevelCount(); ++i) {
        TreeNodeHandle top = tree.TopLevel(i);
        const int at = FindHierarchyByName(tree.Text(top));
        if (at < HierarchyCount)
            m_hierarchies[size_t(at)].SetTreeStates(tree, top, states);
    }
}

void DeviceDBSet::ReadSelectionFromTree(const TreeView &tree, const TreeCheckStates &states)
{
    if (!m_selectable)
        return;
    for (int index = 0;;) {
        TreeNodeHandle node = tree.NodeAt(index);
        if (!node)
            return;
        const int at = FindHierarchyByName(tree.Text(node));
        if (at < HierarchyCount && at > 0)
            m_hierarchies[size_t(at)].ReadSelectionFromTree(tree, states, index);
        else
            ++index;
    }
}

void DeviceDBSet::ToggleNode(const TreeView &tree, TreeNodeHandle node, TreeCheckStates &states)
{
    const int state = states.value(node) == TreeChecked ? TreeUnchecked : TreeChecked;
    std::function<void(TreeNodeHandle)> set = [&](TreeNodeHandle n) {
        states[n] = state;
        for (int i = 0; i < tree.ChildCount(n); ++i)
            set(tree.Child(n, i));
    };
    set(node);
    for (TreeNodeHandle p = tree.Parent(node); p; p = tree.Parent(p)) {
        bool all = true;
        bool none = true;
        for (int i = 0; i < tree.ChildCount(p); ++i) {
            all = all && states.value(tree.Child(p, i)) == TreeChecked;
            none = none && states.value(tree.Child(p, i)) == TreeUnchecked;
        }
        states[p] = all ? TreeChecked : none ? TreeUnchecked : TreePartly;
    }
}

bool DeviceDBSet::IsGroupNode(const TreeView &tree, TreeNodeHandle node)
{
    return tree.Data(node) == 0;
}

int DeviceDBSet::FindHierarchyByName(const QString &displayName) const
{
    for (int i = 0; i < HierarchyCount; ++i)
        if (m_hierarchies[size_t(i)].DisplayName() == displayName)
            return i;
    return HierarchyCount;
}

bool DeviceDBSet::NextSelected(int &type, QString &name, QString &path)
{
    if (!m_selectable)
        return false;
    if (m_iterRestart) {
        m_iterRestart = false;
        m_iterType = 0;
        m_iterItem = 0;
    } else {
        ++m_iterItem;
    }
    while (m_iterType < HierarchyCount) {
        const DeviceDBHierarchy &h = m_hierarchies[size_t(m_iterType)];
        int index = m_iterItem;
        if (h.NextSelected(index)) {
            m_iterItem = index;
            type = m_iterType;
            h.GetItemAt(index, name, path);
            return true;
        }
        ++m_iterType;
        m_iterItem = 0;
    }
    m_iterRestart = true;
    return false;
}

bool DeviceDBSet::IsExtinct(int type, const QString &name) const
{
    const DeviceDBHierarchy *h = GetHierarchy(type);
    return h && h->IsExtinct(name);
}

void DeviceDBSet::DeleteGroup(TDeviceDataModuleForm &store, int type, const QString &path)
{
    if (DeviceDBHierarchy *h = GetHierarchy(type)) {
        h->CheckWhole();
        h->DeleteGroup(store, path);
        h->Save(store);
    }
}

void DeviceDBSet::DeleteItem(TDeviceDataModuleForm &store, int type, const QString &name)
{
    DeviceDBHierarchy *h = GetHierarchy(type);
    if (!h || !store.FindItem(qint16(type), name))
        return;
    h->CheckWhole();
    store.DeleteCurrent();
    h->RemoveByName(name);
    h->Save(store);
}

void DeviceDBSet::AddItem(int type, const QString &name)
{
    if (DeviceDBHierarchy *h = GetHierarchy(type))
        h->AddOrUpdate(name, QString(), false, 0, 0);
}

void DeviceDBSet::SaveAllToFile(const QString &fileName)
{
    m_selectable = true;
    for (DeviceDBHierarchy &h : m_hierarchies) {
        h.CreateSelection();
        h.SelectAll();
    }
    SaveToFile(fileName);
}
