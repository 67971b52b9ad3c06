// The checker's members that fill window controls: the floor-heating round
// dialog's room tree and field list, the ventilation-system names, and the
// error window's kind tree and entry list.

#include "GlobalMessages.h"

#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "core/TextHelpers.h"
#include "core/ListCollation.h"

#include <QComboBox>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <QHash>

#include <functional>

// The node's ID sits under Qt::UserRole, so the mark needs a role of its own. If both shared one,
// MarkRoomTree would give group nodes a value there and HasData would then take them for rooms.
static_assert(TGlobalMessages::RoomTreeStateRole == Qt::UserRole + 1);

namespace {

// Room nodes carry the room's ID; group nodes carry nothing.
bool HasData(const QTreeWidgetItem *node)
{
    // The test is whether a value was set, not what it is, so an ID or kind of 0 still counts as
    // data. The kind tree relies on the same test to find the nodes that stand for a kind.
    return node->data(0, Qt::UserRole).isValid();
}

// Every node of the tree, parents before their children, in node order.
QList<QTreeWidgetItem *> AllNodes(QTreeWidget *tree)
{
    // The list is a snapshot of pointers: it stays usable while texts change or the nodes are
    // sorted, but not after the tree is cleared.
    QList<QTreeWidgetItem *> nodes;
    std::function<void(QTreeWidgetItem *)> walk = [&](QTreeWidgetItem *node) {
        nodes.append(node);
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i));
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        walk(tree->topLevelItem(i));
    return nodes;
}

// A node of the kind tree: sorted by its text in the user's locale, so that
// accented initials stand with their letters.
class KindTreeNode : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem &other) const override
    {
        // CountKinds sorts after it has written the counts, so the compared texts then include the
        // " [n]" ending.
        return CompareListNames(text(0), other.text(0)) < 0;
    }
};

} // namespace

// Adds each ventilation name once, in the order the rooms first bring it. The box is not cleared
// here, so names already in it stay and also count as present; rooms without a name are passed
// over.
void TGlobalMessages::FillVentilationNames(QComboBox *comboBox) const
{
    for (const TRoomSumItem &room : RoomSums)
        if (!room.VentilationName.isEmpty() && comboBox->findText(room.VentilationName) < 0)
            comboBox->addItem(room.VentilationName);
}

void TGlobalMessages::FillRoomTree(QTreeWidget *treeView)
{
    CollectMissing();
    treeView->clear();
    auto *root = new QTreeWidgetItem(treeView);
    root->setText(0, Languages().GetLanguageText(QStringLiteral("IDS_PRINTCATEGORY+3")));
    qint32 previous = NoID;
    // One node per run of equal room IDs, so a room's fields must stand together: IDs 7, 7, 9 give
    // two nodes, while 7, 9, 7 would give room 7 two nodes. Fields at the front that carry NoID
    // get no node.
    for (const FHRoomFieldsArrayItem &field : RoomFields) {
        if (field.RoomID != previous)
            AddRoomNode(treeView, field.Name, field.RoomID, field.Path);
        previous = field.RoomID;
    }
}

// Hangs a room below the tree's first top-level node, making the groups of its path on the way.
// The path "House\Floor 1" leads to root, House, Floor 1 and then the room; an empty path puts the
// room directly below the root. The root must exist already, otherwise nothing is added.
void TGlobalMessages::AddRoomNode(QTreeWidget *treeView, const QString &name, qint32 roomID, const QString &path)
{
    QTreeWidgetItem *node = treeView->topLevelItem(0);
    if (!node)
        return;
    QString rest = path;
    while (!rest.isEmpty()) {
        const QString part = CutAtDelimiter(rest, QStringLiteral("\\"));
        QTreeWidgetItem *next = nullptr;
        // Only group nodes are reused. A room whose name equals the path part carries an ID and is
        // skipped, so that no group ends up inside a room.
        for (int i = 0; i < node->childCount() && !next; ++i)
            if (node->child(i)->text(0) == part && !HasData(node->child(i)))
                next = node->child(i);
        if (!next) {
            next = new QTreeWidgetItem(node);
            next->setText(0, part);
        }
        node = next;
    }
    auto *room = new QTreeWidgetItem(node);
    room->setText(0, name);
    room->setData(0, Qt::UserRole, roomID);
}

void TGlobalMessages::MarkRoomTree(QTreeWidget *treeView)
{
    CollectMissing();
    // Works from the leaves up: a room gets 2 when it has free field area and 1 when not, and a
    // group gets 2 as soon as one room below it does. A group without children gets 1.
    std::function<bool(QTreeWidgetItem *)> mark = [&](QTreeWidgetItem *node) {
        bool free = false;
        if (HasData(node)) {
            free = RoomHasFreeFieldArea(node->data(0, Qt::UserRole).toInt());
        } else {
            for (int i = 0; i < node->childCount(); ++i)
                free = mark(node->child(i)) || free; // every child is marked
        }
        node->setData(0, RoomTreeStateRole, free ? 2 : 1);
        return free;
    };
    for (int i = 0; i < treeView->topLevelItemCount(); ++i)
        mark(treeView->topLevelItem(i));
}

void TGlobalMessages::FillRoomFieldList(QTreeWidget *listView, qint32 roomID, bool refill, bool onlyFree,
                                        const TListHeaderFormat *format)
{
    QList<TListItem> rows;
    // The rows are built in a fresh list, hence the fixed true here; the caller's refill only
    // decides below whether the widget's own rows are replaced or reused.
    FillRoomFieldList(rows, roomID, true, onlyFree, format);
    if (roomID == NoID || refill)
        listView->clear();
    if (roomID == NoID)
        return;
    // Without refill the rows in place take the fields' texts, in order.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QTreeWidgetItem *item = !refill && i < listView->topLevelItemCount() ? listView->topLevelItem(int(i))
                                                                             : new QTreeWidgetItem(listView);
        // A reused row may hold texts in more columns than the new one fills, so every column is
        // blanked before the caption goes to column 0 and the sub-items to the columns from 1 on.
        for (int c = 0; c < item->columnCount(); ++c)
            item->setText(c, QString());
        item->setText(0, rows[i].Caption);
        for (qsizetype c = 0; c < rows[i].SubItems.size(); ++c)
            item->setText(int(c + 1), rows[i].SubItems[c]);
        item->setData(0, Qt::UserRole, rows[i].Data);
    }
    if (listView->topLevelItemCount() > 0)
        listView->setCurrentItem(listView->topLevelItem(0));
}

// ---------------------------------------------------------------------------
// The error window's tree and list

void TGlobalMessages::BuildKindTree(QTreeWidget *treeView) const
{
    // Each kind's text is a path with backslashes whose parts become nested nodes. This has to run
    // before CountKinds, because the counts added to the node texts would keep the parts from
    // matching.
    for (const qint32 kind : KindTreeOrder()) {
        QString rest = ErrorKindText(kind);
        QTreeWidgetItem *current = nullptr;
        while (!rest.isEmpty()) {
            const QString part = CutAtDelimiter(rest, QStringLiteral("\\"));
            QTreeWidgetItem *found = nullptr;
            // The whole tree is searched, not just the children of the current node, so a part's
            // text stands for one node wherever it is.
            for (QTreeWidgetItem *node : AllNodes(treeView))
                if (QString::localeAwareCompare(node->text(0), part) == 0) {
                    found = node;
                    break;
                }
            if (!found) {
                found = current ? new KindTreeNode(current) : new KindTreeNode(treeView);
                // The kind is stored only when the node is made for the last part of the path;
                // nodes made for earlier parts stay without data and serve as groups.
                found->setText(0, part);
                if (rest.isEmpty())
                    found->setData(0, Qt::UserRole, kind);
            }
            current = found;
        }
    }
}

// Writes the number of entries behind every node and hides an empty network category. It can be
// called again on the same tree, since the old counts are replaced and the nodes are kept.
void TGlobalMessages::CountKinds(QTreeWidget *treeView)
{
    CollectMissing();
    QHash<qint32, int> perKind;
    for (const TGlobalErrorItem &entry : Errors)
        ++perKind[entry.Kind];
    const QList<QTreeWidgetItem *> nodes = AllNodes(treeView);
    QHash<QTreeWidgetItem *, int> counts;
    for (QTreeWidgetItem *node : nodes) {
        counts[node]; // every node shows a count, 0 included
        if (!HasData(node))
            continue;
        const int count = perKind.value(node->data(0, Qt::UserRole).toInt());
        // A kind's count goes to its own node and to each ancestor. With 3 entries for one kind
        // and 2 for another in the same group, the nodes show 3 and 2 and the group shows 5.
        for (QTreeWidgetItem *n = node; n; n = n->parent())
            counts[n] += count;
    }
    const bool updates = treeView->updatesEnabled();
    treeView->setUpdatesEnabled(false);
    treeView->setSortingEnabled(false);
    for (QTreeWidgetItem *node : nodes) {
        // The earlier count is cut off first, so "Heating [3]" becomes "Heating [5]" and not
        // "Heating [3] [5]". The cut is made at the first " [", so a kind's own text must not
        // contain one.
        QString text = node->text(0);
        if (const qsizetype at = text.indexOf(QStringLiteral(" [")); at >= 0)
            text.truncate(at);
        node->setText(0, text + QStringLiteral(" [") + QString::number(counts.value(node)) + QLatin1Char(']'));
    }
    // The network's category is shown in network mode, or when it holds
    // something; outside the mode an empty one only says nothing.
    const bool networkShown = IsNetworkShown();
    for (int i = 0; i < treeView->topLevelItemCount(); ++i) {
        QTreeWidgetItem *top = treeView->topLevelItem(i);
        bool network = false;
        // A top-level node belongs to the network when at least one kind below it, or its own, is
        // a network kind. The nodes are therefore traced up to their roots.
        for (QTreeWidgetItem *node : nodes) {
            QTreeWidgetItem *root = node;
            while (root->parent())
                root = root->parent();
            if (root == top && HasData(node) && IsNetworkKind(node->data(0, Qt::UserRole).toInt())) {
                network = true;
                break;
            }
        }
        const bool hide = network && !networkShown && counts.value(top) == 0;
        top->setHidden(hide);
        // If the current node is the hidden one or lies below it, the tree is left without a
        // current node, so that no kind out of sight stays chosen.
        if (hide && treeView->currentItem()) {
            for (QTreeWidgetItem *n = treeView->currentItem(); n; n = n->parent())
                if (n == top) {
                    treeView->setCurrentItem(nullptr);
                    break;
                }
        }
    }
    // Sorting in place keeps the nodes, their expansion and the selection.
    treeView->sortItems(0, Qt::AscendingOrder);
    // Puts back the state found on entry, so a caller that had already stopped updates keeps them
    // stopped.
    treeView->setUpdatesEnabled(updates);
}

bool TGlobalMessages::ModifyGraphObject(QWidget *owner, int index)
{
    // The index is a position in Errors. An index outside it, an entry without a graph object, a
    // graph kind other than the three below or an unset dialog callback all give false without
    // opening anything.
    if (index < 0 || size_t(index) >= Errors.size())
        return false;
    const TGlobalErrorItem &entry = Errors[size_t(index)];
    const bool opens = entry.GraphKind == TGlobalErrorItem::GraphEdge || entry.GraphKind == TGlobalErrorItem::GraphConsumer
                       || entry.GraphKind == TGlobalErrorItem::GraphNode;
    if (!opens || !entry.GraphObject || !ModifyGraphObjectDialog)
        return false;
    return ModifyGraphObjectDialog(owner, entry.GraphKind, entry.GraphObject);
}
