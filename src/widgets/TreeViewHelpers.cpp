/*
 * Helpers for tree widgets: pointers kept at nodes, snapshots, group paths, column widths and drag
 * answers. A snapshot writes each node in tree order with its level, and LoadNodes rebuilds the
 * hierarchy from the levels alone. Pointers are left out of the bytes; NodeData and SetNodeData
 * pass them separately as a list in the same node order, so that list fits only a tree with the
 * same sequence of nodes.
 */
#include "TreeViewHelpers.h"

#include <QDataStream>
#include <QDragMoveEvent>
#include <QHeaderView>
#include <QIODevice>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

bool IsPointer(const QVariant &v)
{
    // Column 0's user data may hold a plain value or a pointer; the exact type check keeps a
    // number from being taken for an address.
    return v.metaType() == QMetaType::fromType<void *>();
}

int Level(const QTreeWidgetItem *item)
{
    int level = 0;
    for (const QTreeWidgetItem *p = item->parent(); p; p = p->parent())
        ++level;
    return level;
}

} // namespace

void *TreeNodeData(const QTreeWidgetItem *item)
{
    if (!item)
        return nullptr;
    const QVariant v = item->data(0, Qt::UserRole);
    return IsPointer(v) ? v.value<void *>() : nullptr;
}

void SetTreeNodeData(QTreeWidgetItem *item, void *data)
{
    if (item)
        item->setData(0, Qt::UserRole, QVariant::fromValue(data));
}

void TreeWidgetSnapshotView::SaveNodes(TMemoryStream &stream) const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // LoadNodes has to use the same stream version, or the variants and strings may be read in
    // another layout.
    out.setVersion(QDataStream::Qt_6_4);
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        const QTreeWidgetItem *item = *it;
        QStringList texts;
        for (int c = 0; c < item->columnCount(); ++c)
            texts << item->text(c);
        const QVariant data = item->data(0, Qt::UserRole);
        // Parents come before their children in this order, which LoadNodes needs. A pointer is
        // replaced by an invalid variant, so the node comes back without user data until
        // SetNodeData supplies it.
        out << qint32(Level(item)) << texts << qint32(item->flags()) << item->data(0, Qt::CheckStateRole)
            << (IsPointer(data) ? QVariant() : data);
    }
    stream.Write(bytes.constData(), bytes.size());
}

void TreeWidgetSnapshotView::LoadNodes(TMemoryStream &stream)
{
    QByteArray bytes(stream.Remaining(), Qt::Uninitialized);
    // Read may deliver fewer bytes than asked for; the uninitialized rest must not be decoded as
    // nodes.
    bytes.truncate(stream.Read(bytes.data(), bytes.size()));
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    m_tree->clear();
    QList<QTreeWidgetItem *> parents; // the last node of each level
    while (!in.atEnd()) {
        qint32 level, flags;
        QStringList texts;
        QVariant check, data;
        in >> level >> texts >> flags >> check >> data;
        // A record that is cut short or unreadable ends the loading, and the nodes built before it
        // stay in the tree.
        if (in.status() != QDataStream::Ok)
            break;
        // A level can be at most one below the previous node's: after a node at level 1 parents
        // has two entries, so a level of 5 becomes 2. This keeps parents[level - 1] within the
        // list.
        level = qBound(0, level, int(parents.size()));
        QTreeWidgetItem *item = level == 0 ? new QTreeWidgetItem(m_tree, texts)
                                           : new QTreeWidgetItem(parents[level - 1], texts);
        item->setFlags(Qt::ItemFlags(flags));
        if (check.isValid())
            item->setData(0, Qt::CheckStateRole, check);
        if (data.isValid())
            item->setData(0, Qt::UserRole, data);
        // Dropping the deeper entries makes this node the last of its level, so later children
        // attach here and not to an earlier branch.
        parents.resize(level);
        parents.append(item);
    }
}

QList<void *> TreeWidgetSnapshotView::NodeData() const
{
    QList<void *> data;
    // Nodes without a pointer add a null entry, which keeps list positions and node positions in
    // step.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        data.append(TreeNodeData(*it));
    return data;
}

void TreeWidgetSnapshotView::SetNodeData(const QList<void *> &data)
{
    QTreeWidgetItemIterator it(m_tree);
    // The loop stops at the shorter of the two, so surplus nodes or surplus entries are left
    // alone.
    for (qsizetype i = 0; *it && i < data.size(); ++it, ++i)
        if (data[i]) // a node without a pointer keeps the plain value it was restored with
            SetTreeNodeData(*it, data[i]);
}

void TreeWidgetSnapshotView::ExpandFirstNode()
{
    if (QTreeWidgetItem *first = m_tree->topLevelItem(0))
        first->setExpanded(true);
}

int SaveTreeSnapshot(QTreeWidget *tree, int slot, TStreamSave &store)
{
    TreeWidgetSnapshotView view(tree);
    return store.Save(view, slot);
}

bool RestoreTreeSnapshot(QTreeWidget *tree, int slot, TStreamSave &store)
{
    TreeWidgetSnapshotView view(tree);
    return store.Restore(view, slot);
}

QTreeWidgetItem *GroupNodeOfPath(QTreeWidget *tree, const QString &path, int role)
{
    QTreeWidgetItem *parent = nullptr;
    for (const QString &group : path.split(QLatin1Char('\\'), Qt::SkipEmptyParts)) {
        QTreeWidgetItem *found = nullptr;
        const int count = parent ? parent->childCount() : tree->topLevelItemCount();
        for (int i = 0; i < count && !found; ++i) {
            QTreeWidgetItem *child = parent ? parent->child(i) : tree->topLevelItem(i);
            // A child with a valid value in role counts as an entry, not a group, and is passed
            // over even if its text matches. Empty path parts are skipped, and a path without
            // parts returns null.
            if (!child->data(0, role).isValid() && child->text(0) == group)
                found = child;
        }
        if (!found) {
            found = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
            found->setText(0, group);
        }
        parent = found;
    }
    return parent;
}

void FitColumnsToTitles(QTreeWidget *tree)
{
    if (!tree || !tree->headerItem())
        return;
    QHeaderView *header = tree->header();
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int c = 0; c < tree->columnCount(); ++c) {
        // The header sizes a stretched last section itself, so a width set here would not last.
        if (header->stretchLastSection() && c == tree->columnCount() - 1)
            continue;
        int title = 0;
        for (const QString &line : tree->headerItem()->text(c).split(QLatin1Char('\n')))
            title = qMax(title, header->fontMetrics().horizontalAdvance(line));
        // Columns are only widened: a title 80 wide with margin 4 needs 88, so a column of 60
        // grows to 88 and one of 100 stays. For a title of several lines the widest counts.
        if (title > 0 && header->sectionSize(c) < title + 2 * margin)
            tree->setColumnWidth(c, title + 2 * margin);
    }
}

void AnswerTreeDrag(QDragMoveEvent *drag, bool mayDrop)
{
    // The enter event is accepted even where no drop is possible, because Qt sends no move events
    // to a widget that refused it; the refusal then comes with each move.
    if (mayDrop || drag->type() == QEvent::DragEnter)
        drag->acceptProposedAction();
    if (!mayDrop && drag->type() == QEvent::DragMove)
        drag->ignore();
}
