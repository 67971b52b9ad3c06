/*
 * Drives a pair of check-box trees, zones under buildings and rooms under groups, that show and
 * change the links held in a TZoneAreaClass. Fill has to come first: it fetches the zone
 * information and stores the pointers that the other methods test before they work. Clicks only
 * set the selection indexes and labels, while double clicks and ReverseSelection change the boxes
 * and pass the same change on to the links. The number stored with a leaf is an index into the
 * zone information, so Fill renews the trees, the indexes and m_info together.
 */
#include "ZoneTreePicker.h"

#include "app/dialogs/Hierarchy.h"
#include "energy/zones/ZoneArea.h"
#include "energy/zones/ZoneInfo.h"
#include "energy/zones/ZoneTrees.h"
#include "model/buildings/Building.h"

#include <QLabel>
#include <QMenu>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

TZoneStateTreeView::TZoneStateTreeView(QTreeWidget *tree) : TTreeWidgetView(tree) {}

// With auto-tristate on, Qt would work out a parent's check state from its children and push a
// parent's state down to them, overriding what SetStateIndex sets.
TreeNodeHandle TZoneStateTreeView::AddNode(TreeNodeHandle parent, const QString &text, qint32 data)
{
    TreeNodeHandle node = TTreeWidgetView::AddNode(parent, text, data);
    // The states are the pickers' to change, never a click's.
    Item(node)->setFlags(Item(node)->flags() & ~(Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate));
    return node;
}

void TZoneStateTreeView::SetStateIndex(TreeNodeHandle node, int state)
{
    QTreeWidgetItem *item = Item(node);
    switch (state) {
    case TZoneAreaClass::LinkedWhole: item->setCheckState(0, Qt::Checked); break;
    case TZoneAreaClass::LinkedPart: item->setCheckState(0, Qt::PartiallyChecked); break;
    case TZoneAreaClass::NotLinked: item->setCheckState(0, Qt::Unchecked); break;
    // An invalid variant removes the check box altogether, and StateIndex then gives -1 for the
    // node.
    default: item->setData(0, Qt::CheckStateRole, QVariant()); break;
    }
}

int TZoneStateTreeView::StateIndex(TreeNodeHandle node) const
{
    const QVariant v = Item(node)->data(0, Qt::CheckStateRole);
    if (!v.isValid())
        return -1;
    switch (Qt::CheckState(v.toInt())) {
    case Qt::Checked: return TZoneAreaClass::LinkedWhole;
    case Qt::PartiallyChecked: return TZoneAreaClass::LinkedPart;
    case Qt::Unchecked: return TZoneAreaClass::NotLinked;
    }
    return -1;
}

TZoneTreePicker::TZoneTreePicker(QTreeWidget *zones, QTreeWidget *rooms, const ZonePickerLabels &labels,
                                 QObject *parent)
    : QObject(parent), m_zones(zones), m_rooms(rooms), m_zonesView(zones), m_roomsView(rooms), m_labels(labels)
{
    FollowShiftTicks(zones, ShiftDown);
    FollowShiftTicks(rooms, ShiftDown);
}

// Keeps only the addresses of the building, project and links, so they must live as long as the
// picker is used.
bool TZoneTreePicker::Fill(Building &building, TDataModuleForm *project, TZoneAreaClass &links)
{
    m_building = &building;
    m_project = project;
    m_links = &links;
    // The building's data is brought up to date before m_info is fetched from it; the other way
    // round the trees could be filled from old information.
    building.EnsureZoneInfo(project);
    building.UpdateEPBD2023RoomItems(project);
    m_info = ZoneInfoOf(building, project);
    // The indexes pointed into the previous information and mean nothing for the new one.
    SelectedBuilding = SelectedZone = SelectedRoom = -1;
    m_zones->clear();
    m_rooms->clear();
    // Both trees are empty by now, and with m_info null the click methods only reset their indexes
    // and the double clicks return false.
    if (!m_info)
        return false;
    m_zones->setUpdatesEnabled(false);
    links.FillZoneTree(m_zonesView, nullptr, building.GetID(), *m_info);
    // expandAll opens every node of the tree, not just the first root; an empty tree skips both
    // calls.
    if (QTreeWidgetItem *first = m_zones->topLevelItem(0))
        first->setExpanded(true), m_zones->expandAll();
    m_zones->setUpdatesEnabled(true);
    RefillRooms();
    return true;
}

void TZoneTreePicker::RefillRooms()
{
    m_rooms->setUpdatesEnabled(false);
    // With sorting on, items would move while they are being added; one sort at the end orders the
    // tree instead.
    m_rooms->setSortingEnabled(false);
    m_rooms->clear();
    if (m_info && m_building && m_links) {
        FillZoneRoomsTree(m_roomsView, *m_building, m_project, *m_info, *m_links);
        // Groups take their states from the leaves, so this has to follow the fill.
        UpdateZoneTreeGroupStates(m_roomsView);
    }
    m_rooms->sortItems(0, Qt::AscendingOrder);
    m_rooms->setUpdatesEnabled(true);
}

// The heating value stands first: "20" and "26" give "20 / 26 °C".
QString TZoneTreePicker::TempText(const QString &heating, const QString &cooling)
{
    return heating + QStringLiteral(" / ") + cooling + QStringLiteral(" °C");
}

void TZoneTreePicker::ShowAreaVolume(QLabel *area, QLabel *volume, float a, float v) const
{
    if (area)
        area->setText(UserFixedText(a, 2));
    if (volume)
        volume->setText(UserFixedText(v, 2));
}

namespace {

void SetLabel(QLabel *label, const QString &text)
{
    if (label)
        label->setText(text);
}

} // namespace

void TZoneTreePicker::ZonesTreeClick()
{
    QTreeWidgetItem *item = m_zones->currentItem();
    if (!item || !m_info || !m_building) {
        SelectedBuilding = SelectedZone = -1;
        return;
    }
    const TreeNodeHandle node = TTreeWidgetView::Handle(item);
    // A node with children counts as a building and shows the sums over its node; SelectedZone is
    // then -1.
    if (item->childCount() > 0) {
        SelectedBuilding = m_zonesView.Data(node);
        SelectedZone = -1;
        SetLabel(m_labels.ZoneName, SelectedBuilding >= 0 && size_t(SelectedBuilding) < m_info->Buildings.size()
                                        ? m_info->Buildings[size_t(SelectedBuilding)].Name
                                        : item->text(0));
        float a = 0, v = 0;
        m_info->SumNodeAreaVolume(m_zonesView, node, false, a, v);
        ShowAreaVolume(m_labels.ZoneArea, m_labels.ZoneVolume, a, v);
        SetLabel(m_labels.ZoneTemp, TempText(m_info->GetNodeSetPointText(m_zonesView, node, false, true, *m_building),
                                             m_info->GetNodeSetPointText(m_zonesView, node, false, false, *m_building)));
        return;
    }
    SelectedBuilding = item->parent() ? m_zonesView.Data(TTreeWidgetView::Handle(item->parent())) : -1;
    SelectedZone = m_zonesView.Data(node);
    // The labels keep their former contents when the number is not a valid zone index.
    if (SelectedZone < 0 || SelectedZone >= m_info->Zones.size())
        return;
    const ZoneInfoItem &zone = m_info->Zones[SelectedZone];
    SetLabel(m_labels.ZoneName, item->text(0));
    ShowAreaVolume(m_labels.ZoneArea, m_labels.ZoneVolume, zone.Area, zone.Volume);
    SetLabel(m_labels.ZoneTemp, TempText(m_info->GetItemSetPointText(SelectedZone, false, true, *m_building),
                                         m_info->GetItemSetPointText(SelectedZone, false, false, *m_building)));
}

void TZoneTreePicker::RoomsTreeClick()
{
    QTreeWidgetItem *item = m_rooms->currentItem();
    if (!item || !m_info || !m_building) {
        SelectedRoom = -1;
        return;
    }
    const TreeNodeHandle node = TTreeWidgetView::Handle(item);
    SetLabel(m_labels.RoomName, item->text(0));
    if (item->childCount() > 0) {
        SelectedRoom = -1;
        float a = 0, v = 0;
        m_info->SumNodeAreaVolume(m_roomsView, node, true, a, v);
        ShowAreaVolume(m_labels.RoomArea, m_labels.RoomVolume, a, v);
        SetLabel(m_labels.RoomTemp, TempText(m_info->GetNodeSetPointText(m_roomsView, node, true, true, *m_building),
                                             m_info->GetNodeSetPointText(m_roomsView, node, true, false, *m_building)));
        return;
    }
    SelectedRoom = m_roomsView.Data(node);
    if (SelectedRoom < 0 || SelectedRoom >= m_info->Rooms.size())
        return;
    const ZoneInfoItem &room = m_info->Rooms[SelectedRoom];
    SetLabel(m_labels.RoomFunction, room.Function);
    ShowAreaVolume(m_labels.RoomArea, m_labels.RoomVolume, room.Area, room.Volume);
    SetLabel(m_labels.RoomTemp, TempText(m_info->GetItemSetPointText(SelectedRoom, true, true, *m_building),
                                         m_info->GetItemSetPointText(SelectedRoom, true, false, *m_building)));
}

// True means that a node was current, not that something changed: a group double-clicked without
// Shift also returns true.
bool TZoneTreePicker::ZonesTreeDblClick()
{
    QTreeWidgetItem *item = m_zones->currentItem();
    if (!item || !m_info || !m_links)
        return false;
    const TreeNodeHandle node = TTreeWidgetView::Handle(item);
    if (item->childCount() == 0) {
        // Only state 3 turns into 1; both 1 and 2 turn into 3, so a partly linked zone loses its
        // link on the first double click and is linked whole on the second.
        const int state = m_zonesView.StateIndex(node) == TZoneAreaClass::NotLinked ? TZoneAreaClass::LinkedWhole
                                                                                     : TZoneAreaClass::NotLinked;
        const qint32 row = item->parent() ? m_zonesView.Data(TTreeWidgetView::Handle(item->parent())) : -1;
        const qint32 zone = m_zonesView.Data(node);
        // Both indexes are checked before the box changes, so the box does not show a state that
        // was not passed on to the links.
        if (row >= 0 && size_t(row) < m_info->Buildings.size() && zone >= 0 && zone < m_info->Zones.size()) {
            m_zonesView.SetStateIndex(node, state);
            // The link is set by the building's ID and the zone's name, not by the tree's indexes.
            m_links->SetZoneLink(m_info->Buildings[size_t(row)].ID, m_info->Zones[zone].Name,
                                 state == TZoneAreaClass::LinkedWhole, 0);
        }
    } else if (ShiftDown) {
        const TreeNodeHandle first = FirstZoneTreeLeaf(m_zonesView, node);
        // The first leaf decides for the whole group: leaves 3, 1, 1 all become 1, while 1, 3, 3
        // all become 3. Without a leaf the state is 3.
        const int state = first && m_zonesView.StateIndex(first) == TZoneAreaClass::NotLinked
                              ? TZoneAreaClass::LinkedWhole
                              : TZoneAreaClass::NotLinked;
        SetZoneTreeLeafStates(m_zonesView, node, state);
        m_links->ZoneTreeToLinks(m_zonesView, node, *m_info);
    }
    return true;
}

bool TZoneTreePicker::RoomsTreeDblClick()
{
    QTreeWidgetItem *item = m_rooms->currentItem();
    if (!item || !m_info || !m_links)
        return false;
    const TreeNodeHandle node = TTreeWidgetView::Handle(item);
    if (item->childCount() == 0) {
        const int state = m_roomsView.StateIndex(node) == TZoneAreaClass::NotLinked ? TZoneAreaClass::LinkedWhole
                                                                                     : TZoneAreaClass::NotLinked;
        const qint32 room = m_roomsView.Data(node);
        if (room >= 0 && room < m_info->Rooms.size()) {
            m_roomsView.SetStateIndex(node, state);
            m_links->SetRoomLink(m_info->Rooms[room].ID, state == TZoneAreaClass::LinkedWhole, 0);
        }
    } else if (ShiftDown) {
        const TreeNodeHandle first = FirstZoneTreeLeaf(m_roomsView, node);
        const int state = first && m_roomsView.StateIndex(first) == TZoneAreaClass::NotLinked
                              ? TZoneAreaClass::LinkedWhole
                              : TZoneAreaClass::NotLinked;
        SetZoneTreeLeafStates(m_roomsView, node, state);
        m_links->RoomTreeToLinks(m_roomsView, node, *m_info);
    }
    // Leaves may have changed above, so the groups take their states from them anew.
    UpdateZoneTreeGroupStates(m_roomsView);
    return true;
}

bool TZoneTreePicker::ReverseSelection(int mode)
{
    if (!m_info || !m_links)
        return false;
    if (mode == TZoneAreaClass::LinkedZones) {
        InvertZoneTreeStates(m_zonesView);
        // The boxes are inverted first and the links then set from them, one root at a time, as
        // ZoneTreeToLinks works from the node it is given.
        for (int i = 0; i < m_zones->topLevelItemCount(); ++i)
            m_links->ZoneTreeToLinks(m_zonesView, TTreeWidgetView::Handle(m_zones->topLevelItem(i)), *m_info);
        return true;
    }
    if (mode == TZoneAreaClass::LinkedRooms) {
        InvertZoneTreeStates(m_roomsView);
        for (int i = 0; i < m_rooms->topLevelItemCount(); ++i)
            m_links->RoomTreeToLinks(m_roomsView, TTreeWidgetView::Handle(m_rooms->topLevelItem(i)), *m_info);
        return true;
    }
    return false;
}

// Compares the numbers stored with the leaf and with its parent, so the same zone index under
// another building row is passed over.
QTreeWidgetItem *TZoneTreePicker::FindZoneNode(int buildingRow, int zone) const
{
    for (QTreeWidgetItemIterator it(m_zones); *it; ++it) {
        QTreeWidgetItem *item = *it;
        if (item->childCount() == 0 && item->parent() && item->data(0, Qt::UserRole).toInt() == zone &&
            item->parent()->data(0, Qt::UserRole).toInt() == buildingRow)
            return item;
    }
    return nullptr;
}

QTreeWidgetItem *TZoneTreePicker::FindRoomNode(int room) const
{
    // Groups carry numbers of their own, so the test for children keeps a group from being taken
    // for a room.
    for (QTreeWidgetItemIterator it(m_rooms); *it; ++it)
        if ((*it)->childCount() == 0 && (*it)->data(0, Qt::UserRole).toInt() == room)
            return *it;
    return nullptr;
}

void AddTreesPopupAction(QWidget *frame, QAction *action, std::initializer_list<QTreeWidget *> trees)
{
    for (QTreeWidget *tree : trees) {
        tree->setContextMenuPolicy(Qt::CustomContextMenu);
        // The frame is the connection's context, so the lambda is not called once the frame is
        // gone. The menu is built anew for each request and does not own the shared action.
        QObject::connect(tree, &QWidget::customContextMenuRequested, frame, [frame, action, tree](const QPoint &at) {
            QMenu menu(frame);
            menu.addAction(action);
            // For a scroll area the position comes in viewport coordinates, hence the mapping from
            // the viewport and not from the tree.
            menu.exec(tree->viewport()->mapToGlobal(at));
        });
    }
}
