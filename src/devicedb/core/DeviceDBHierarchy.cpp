/*
 * Keeps one type's catalogue list as parallel lists, where one index means the same item in the
 * names, paths, extinct flags, usage masks and the optional selection. SetType comes first, since
 * the type picks both the record and the directory entries that Load compares it with. Load fills
 * the lists and gathers problems, and Save refuses to write while there are problems. The
 * choosers, the tree and the set files work from these lists in memory. Load, Save and DeleteGroup
 * move the store's current item, so a caller that needs its own item current must find it again.
 */
#include "DeviceDBHierarchy.h"

#include "DeviceDBTypes.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/ProgramState.h"
#include "core/SafeFormat.h"
#include "core/Stream.h"
#include "storage/DeviceDBStore.h"
#include "storage/ProgramOptions.h"
#include "storage/TreeView.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

const QString kHierarchyName = QStringLiteral("Hierarchy");

// Exact equality is required as well, so "Pipe" and "pipe" are two different names here.
bool SameName(const QString &a, const QString &b)
{
    return QString::localeAwareCompare(a, b) == 0 && a == b;
}

} // namespace

// The lists of the former type stay as they are, so a change of type calls for a new Load.
void DeviceDBHierarchy::SetType(qint16 type)
{
    m_type = type;
    m_displayName = GetDeviceDBTypeName(type);
}

namespace {

// A text as the list writes it: no character that a decoding could not
// read, and no control character.
bool IsWrittenText(const QString &text)
{
    return std::none_of(text.begin(), text.end(),
                        [](QChar c) { return c == QChar::ReplacementCharacter || c.unicode() < 0x20; });
}

QString HierarchyText(const char *key, const QList<FormatArg> &args)
{
    return SafeFormat(Languages().TextOrKey(QString::fromLatin1(key)), args);
}

} // namespace

// Fills the lists entry by entry in one pass, then compares the names taken with the store's
// directory. Damage in the record does not raise here: it goes to m_problems, so that a caller can
// still show what was read, and CheckWhole turns it into an exception.
void DeviceDBHierarchy::Load(TDeviceDataModuleForm &store, const QString &adding)
{
    m_names.clear();
    m_paths.clear();
    m_masks.clear();
    m_extinct.clear();
    m_problems.clear();
    // The items of the type the store holds: the list must name each of
    // them, and nothing else.
    QSet<QString> stored;
    // Entries in state 'D' are left out, so a list that still names one of them is reported as
    // damaged.
    for (const TDeviceDBTableItem &entry : store.Directory())
        if (entry.Type == m_type && entry.State != 'D')
            stored.insert(entry.Name);
    const bool addingStored = !adding.isEmpty() && stored.contains(adding);
    // adding is a directory name already.
    QSet<QString> listed;
    // Works on listed as it stands at the call, so it has to run after the last entry was added or
    // taken back.
    const auto reportMissing = [&] {
        QStringList missing;
        for (const QString &name : std::as_const(stored))
            if (!listed.contains(name) && !(addingStored && name == adding))
                missing << name;
        if (missing.isEmpty())
            return;
        missing.sort();
        // One name a line: names may hold commas.
        m_problems << HierarchyText("IDS_DEVICEDBLISTMISSING",
                                    {m_displayName, QString::number(missing.size()),
                                     QLatin1Char('\n') + missing.join(QLatin1Char('\n'))});
    };
    // Without a record the lists stay empty. That is a problem only if the store holds items of
    // the type other than adding, so the first item of a type can still be stored.
    if (!store.FindItem(qint16(m_type | HierarchyBit), kHierarchyName)) {
        reportMissing();
        return;
    }
    const TDeviceDBTableItem &record = store.Directory().at(store.CurrentIndex());
    // Where the record lies in the file, when it lies there.
    const QString recordPlace = HierarchyText(
        "IDS_DEVICEDBLISTRECORD", {kHierarchyName, QString::number(int(qint16(m_type | HierarchyBit))),
                                   record.MemoryBuffer < 0 ? QString::number(record.Offset) : QStringLiteral("-")});
    // The record's date tells its layout. Day 2 means each entry has a mask, day 3 an extinct
    // flag, day 4 both, and month 1 means strings in the old format. So 4 February is read as new
    // strings with mask and flag.
    const QDate date = store.GetCurrentDate();
    const bool masks = date.day() == 2 || date.day() == 4;
    const bool extinct = date.day() == 3 || date.day() == 4;
    MyMemoryStream stream;
    store.ReadCurrentItem(stream);
    stream.SetPosition(0);
    stream.SetOldFormat(date.month() == 1);

    // An entry whose name the store does not hold, or that the record cannot
    // give whole, ends what is taken from the list: from there on the bytes
    // are not what they were written as (bytes put in or cut out shift every
    // entry after them), and the entry before it may hold some of them in its
    // path. Its offset and why are reported.
    qint64 damagedAt = -1;
    QString why;
    qint64 lastEntryAt = 0;
    try {
        qint16 count = 0;
        StreamReadShort(stream, count);
        // With a negative count the loop below does not run, and the check for bytes left over is
        // skipped because damagedAt is already set.
        if (count < 0) {
            damagedAt = 0;
            why = HierarchyText("IDS_DEVICEDBLISTCOUNT", {int(count)});
        }
        for (int i = 0; i < count; ++i) {
            const qint64 entryAt = stream.Position();
            QString name;
            QString path;
            stream.ReadString(name);
            stream.ReadString(path);
            // A record without masks leaves m_masks empty, which later means that the type has
            // none. The extinct flag is different: it is stored as 0 when the record lacks it, so
            // m_extinct can be indexed like m_names.
            qint16 mask = 0;
            if (masks)
                StreamReadShort(stream, mask);
            qint16 flag = 0;
            if (extinct)
                StreamReadShort(stream, flag);
            // The directory holds names in their stored form, so the name from the list is brought
            // to that form before it is looked up.
            if (!stored.contains(TDeviceDataModuleForm::StoredName(name))) {
                damagedAt = entryAt;
                why = HierarchyText("IDS_DEVICEDBLISTUNKNOWN", {name});
                break;
            }
            if (!IsWrittenText(path)) {
                damagedAt = entryAt;
                why = HierarchyText("IDS_DEVICEDBLISTPATH", {name});
                break;
            }
            // The lists grow only after the entry was read to its end and checked. An exception in
            // the middle of an entry therefore leaves them equally long.
            m_names << name;
            m_paths << path;
            if (masks)
                m_masks << quint16(mask);
            m_extinct << flag;
            listed.insert(TDeviceDataModuleForm::StoredName(name));
            lastEntryAt = entryAt;
        }
        // All counted entries were good, but bytes follow them, so the count or an entry is not
        // what was written.
        if (damagedAt < 0 && stream.Position() != stream.Size()) {
            damagedAt = stream.Position();
            why = HierarchyText("IDS_DEVICEDBLISTTAIL", {QString::number(stream.Size() - stream.Position())});
        }
    } catch (const Exception &e) {
        // An exception that carries no offset of its own gives a negative one; the place the
        // stream had reached is reported instead.
        damagedAt = e.Offset() >= 0 ? e.Offset() : stream.Position();
        why = e.Message();
    }
    // Say entries start at 2, 20 and 41 and the name at 41 is unknown. Then damagedAt is 41, the
    // entry at 20 is dropped too, and only the one at 2 is kept. The dropped name also leaves
    // listed, so reportMissing names it if the store holds it.
    if (damagedAt >= 0) {
        // The entry before the damage may carry some of its bytes.
        if (!m_names.isEmpty() && lastEntryAt < damagedAt) {
            listed.remove(TDeviceDataModuleForm::StoredName(m_names.last()));
            m_names.removeLast();
            m_paths.removeLast();
            if (masks && !m_masks.isEmpty())
                m_masks.removeLast();
            m_extinct.removeLast();
        }
        m_problems << HierarchyText("IDS_DEVICEDBLISTDAMAGED",
                                    {m_displayName, store.GetFileName(), recordPlace, QString::number(damagedAt), why});
    }
    reportMissing();
}

// Raises one exception with all problems, one after the other on lines of their own, and the
// closing text that the list was kept.
void DeviceDBHierarchy::CheckWhole() const
{
    if (!m_problems.isEmpty())
        throw Exception(m_problems.join(QLatin1Char('\n')) + QLatin1Char('\n')
                        + Languages().TextOrKey(QStringLiteral("IDS_DEVICEDBLISTKEPT")));
}

// The selection goes by position, and positions may change with the new list. The old names are
// therefore copied before Load replaces them, and each selected one is looked up again. Items that
// are gone lose their mark, and new ones start unselected.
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
    // A list that could not be read whole is never written over: what it
    // held beyond the damage would be gone without a word.
    CheckWhole();
    MyMemoryStream stream;
    StreamWriteShort(stream, qint16(m_names.size()));
    // A single mask is enough to give all entries a mask field. The mask list may be shorter than
    // the names, and the entries past its end are written with 0.
    const bool masks = !m_masks.isEmpty();
    for (int i = 0; i < m_names.size(); ++i) {
        stream.WriteString(m_names[i]);
        stream.WriteString(m_paths[i]);
        if (masks)
            StreamWriteShort(stream, qint16(i < m_masks.size() ? m_masks[i] : 0));
        StreamWriteShort(stream, m_extinct[i]);
    }
    const qint16 type = qint16(m_type | HierarchyBit);
    // The date and the data below go to the current item, so the record has to be found or created
    // first.
    if (!store.FindItem(type, kHierarchyName))
        store.CreateItem(type, kHierarchyName);
    // Load reads the layout back from this date: month 2 for new strings, day 4 for mask and flag,
    // day 3 for the flag alone. It must change together with the fields written above.
    store.SetCurrentDate(QDate(1901, 2, masks ? 4 : 3));
    stream.SetPosition(0);
    store.WriteCurrentItem(stream);
    store.MarkCurrentChanged();
}

// An empty list gets no selection, so HasSelection can still be false after this call.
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

// Gives 0 both without a selection and with nothing selected; the choosers treat the two alike and
// offer everything.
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

// Takes the first match and leaves index untouched when there is none.
bool DeviceDBHierarchy::FindByName(const QString &name, int &index) const
{
    for (int i = 0; i < m_names.size(); ++i)
        if (SameName(m_names[i], name)) {
            index = i;
            return true;
        }
    return false;
}

// A name that is not in the list counts as not extinct.
bool DeviceDBHierarchy::IsExtinct(const QString &name) const
{
    int at = -1;
    return FindByName(name, at) && m_extinct[at] != 0;
}

void DeviceDBHierarchy::AddOrUpdate(const QString &name, const QString &path, bool hasUsageFlags, quint16 mask,
                                    qint16 extinct)
{
    // The masks are filled up with 0 first, so that the new one lands at its item's index. Three
    // items without masks and a fourth with mask 5 give 0, 0, 0, 5. An update without usage flags
    // leaves an old mask as it was.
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
    // The selection grows with the list, or its positions would no longer fit the names.
    if (m_selection)
        *m_selection << false;
}

void DeviceDBHierarchy::RemoveAt(int index)
{
    if (index < 0 || index >= m_names.size())
        return;
    m_names.removeAt(index);
    m_paths.removeAt(index);
    // The masks may be missing or end before this index; then there is nothing to take out.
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

// An existing selection becomes empty but stays in place, so items added later get their marks.
// The problems stay too, so Save still raises after a damaged Load.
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
    // Runs from the end, because RemoveAt moves up the items behind the removed one. The list's
    // record is not rewritten here; that takes a Save.
    for (int i = int(m_names.size()) - 1; i >= 0; --i) {
        const QString &p = m_paths[i];
        // The backslash keeps groups with a like beginning apart: "Pipes" takes "Pipes" and
        // "Pipes\Steel", but not "Pipes2".
        const bool taken = path.isEmpty() || SameName(p, path) || p.startsWith(path + QLatin1Char('\\'));
        if (!taken)
            continue;
        if (store.FindItem(m_type, m_names[i]))
            store.DeleteCurrent();
        RemoveAt(i);
    }
}

// The program option can only add extinct items; it does not hide them from a caller that asks for
// them.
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
    // Nothing selected means no restriction, so the box is not left empty.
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
    // A type without masks cannot be narrowed by usage, so mask is ignored. Once there are masks,
    // an item without one is left out. With mask 6, an item with mask 2 is offered and one with
    // mask 1 is not.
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
    // Remembers the node of each full path already met, so items of one group do not search the
    // tree again. An empty path leads to the top node.
    QHash<QString, TreeNodeHandle> groups;
    groups.insert(QString(), top);
    for (int i = 0; i < m_names.size(); ++i) {
        if (!Shown(i, all, extinct))
            continue;
        const QString &path = m_paths[i];
        TreeNodeHandle group = groups.value(path, nullptr);
        if (!group) {
            // Walks down from the top, one part at a time, and uses an existing group before it
            // adds one. After "Pipes\Steel", the path "Pipes\Copper" finds "Pipes" and adds only
            // "Copper".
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
        // Groups carry data 0 and items the type plus 1, so an item of type 0 can still be told
        // from a group.
        if (withItems)
            tree.AddNode(group, m_names[i], m_type + 1);
    }
    return top;
}

// Works from the leaves up: an item takes its state from the selection, a group from its children.
// A group with a partly checked child is neither all nor none, so it becomes partly checked as
// well. Without a selection only the given node gets a state.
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
    // All marks are dropped first, so a selected item that has no node in this tree ends up
    // unselected.
    ClearSelection();
    for (++index;; ++index) {
        TreeNodeHandle node = tree.NodeAt(index);
        // Ends at the end of the tree or at a node without a parent, which is the next type's top
        // node.
        if (!node || !tree.Parent(node))
            return;
        int at = -1;
        // Group states are passed over, since they only sum up the items below them.
        if (tree.Data(node) != 0 && states.value(node) == TreeChecked && FindByName(tree.Text(node), at))
            (*m_selection)[at] = true;
    }
}

// Writes names and not positions, so a set still fits after the list has changed.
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
    // The names are read before this test, so the stream stands behind the block even when there
    // is no selection to fill. Names the list does not know are passed over below.
    if (!m_selection)
        return;
    ClearSelection();
    for (const QString &name : names) {
        int at = -1;
        if (FindByName(name, at))
            (*m_selection)[at] = true;
    }
}

// The search includes index itself, so to go on after a hit the caller passes the found index plus
// 1. A negative index starts at 0.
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

// An index out of range gives two empty strings.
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
