// The checker's members that fill window controls: the floor-heating round
// dialog's room tree and field list, and the ventilation-system names.

#include "GlobalMessages.h"

#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "core/TextHelpers.h"

#include <QComboBox>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <functional>

static_assert(TGlobalMessages::RoomTreeStateRole == Qt::UserRole + 1);

namespace {

// Room nodes carry the room's ID; group nodes carry nothing.
bool HasData(const QTreeWidgetItem *node)
{
    return node->data(0, Qt::UserRole).isValid();
}

} // namespace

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
    root->setText(0, Languages.GetLanguageText(QStringLiteral("IDS_PRINTCATEGORY+3")));
    qint32 previous = NoID;
    for (const FHRoomFieldsArrayItem &field : RoomFields) {
        if (field.RoomID != previous)
            AddRoomNode(treeView, field.Name, field.RoomID, field.Path);
        previous = field.RoomID;
    }
}

void TGlobalMessages::AddRoomNode(QTreeWidget *treeView, const QString &name, qint32 roomID, const QString &path)
{
    QTreeWidgetItem *node = treeView->topLevelItem(0);
    if (!node)
        return;
    QString rest = path;
    while (!rest.isEmpty()) {
        const QString part = CutAtDelimiter(rest, QStringLiteral("\\"));
        QTreeWidgetItem *next = nullptr;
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
    FillRoomFieldList(rows, roomID, true, onlyFree, format);
    if (roomID == NoID || refill)
        listView->clear();
    if (roomID == NoID)
        return;
    // Without refill the rows in place take the fields' texts, in order.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QTreeWidgetItem *item = !refill && i < listView->topLevelItemCount() ? listView->topLevelItem(int(i))
                                                                             : new QTreeWidgetItem(listView);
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
