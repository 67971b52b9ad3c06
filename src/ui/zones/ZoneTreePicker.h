#pragma once

#include "widgets/controls/TreeWidgetView.h"

#include <QObject>

#include <initializer_list>

class Building;
class QAction;
class QWidget;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class TDataModuleForm;
class TZoneAreaClass;
class TZoneTreePicker;
class ZoneInfoClass;

// A zone or room tree of the zone pickers: the tree interface over a tree
// widget whose leaf and group states (1 linked whole, 2 linked with a
// partial area, 3 not linked) are the items' check boxes. The user cannot
// tick them with a click; the pickers change them on a double click.
class TZoneStateTreeView : public TTreeWidgetView {
public:
    explicit TZoneStateTreeView(QTreeWidget *tree);
    TreeNodeHandle AddNode(TreeNodeHandle parent, const QString &text, qint32 data) override;
    void SetStateIndex(TreeNodeHandle node, int state) override;
    int StateIndex(TreeNodeHandle node) const override;
};

// The labels of a picker's information boxes.
struct ZonePickerLabels {
    QLabel *ZoneName = nullptr, *ZoneArea = nullptr, *ZoneVolume = nullptr, *ZoneTemp = nullptr;
    QLabel *RoomName = nullptr, *RoomArea = nullptr, *RoomVolume = nullptr, *RoomTemp = nullptr,
           *RoomFunction = nullptr;
};

// The picker of a frame whose form names its trees and labels as both zone
// frames do, with the inverted-selection action as both trees' popup menu.
template <class FrameUi>
TZoneTreePicker *CreateZoneTreePicker(FrameUi &ui, QWidget *frame);
// The action as the popup menu of the trees.
void AddTreesPopupAction(QWidget *frame, QAction *action, std::initializer_list<QTreeWidget *> trees);

// What the two zone pickers (the systems' and the zones') share: the zone
// tree (buildings with their zones) and the room tree (rooms under their
// group paths) of one building, filled from an object's links, the
// information shown for the node clicked, and the link changes of a double
// click (a leaf toggles, a group under Shift sets all its leaves) and of the
// inverted selection.
class TZoneTreePicker : public QObject {
    Q_OBJECT
public:
    TZoneTreePicker(QTreeWidget *zones, QTreeWidget *rooms, const ZonePickerLabels &labels, QObject *parent);

    // Makes sure the building's zone information and 2023 room items are
    // current, then fills both trees from the links; the zone tree's first
    // root is expanded, the room tree's groups take their children's states
    // and the tree is sorted by text. False when the building has no zone
    // information (the zone layer is missing).
    bool Fill(Building &building, TDataModuleForm *project, TZoneAreaClass &links);
    // Refills the room tree alone from the links.
    void RefillRooms();

    // The node clicked: its information into the labels, the selection
    // indexes set (-1 for none).
    void ZonesTreeClick();
    void RoomsTreeClick();
    // A leaf toggles between linked whole and not linked (a partial link is
    // removed); a node with children under Shift sets all its leaves after
    // its first one. False when nothing was selected (nothing changed).
    bool ZonesTreeDblClick();
    bool RoomsTreeDblClick();
    // States 1 and 3 swapped on the tree of the mode (1 zones, 2 rooms) and
    // the links set from it; false for another mode (nothing changed).
    bool ReverseSelection(int mode);

    // The zone leaf of a building row and zone index, the room leaf of a room
    // index; null when the tree does not hold it.
    QTreeWidgetItem *FindZoneNode(int buildingRow, int zone) const;
    QTreeWidgetItem *FindRoomNode(int room) const;

    const ZoneInfoClass *Info() const { return m_info; }
    Building *SourceBuilding() const { return m_building; }
    TZoneAreaClass *Links() const { return m_links; }
    TZoneStateTreeView &ZonesView() { return m_zonesView; }
    TZoneStateTreeView &RoomsView() { return m_roomsView; }
    QTreeWidget *ZonesTree() const { return m_zones; }
    QTreeWidget *RoomsTree() const { return m_rooms; }

    bool ShiftDown = false;
    int SelectedBuilding = -1;
    int SelectedZone = -1;
    int SelectedRoom = -1;

private:
    static QString TempText(const QString &heating, const QString &cooling);
    void ShowAreaVolume(QLabel *area, QLabel *volume, float a, float v) const;

    QTreeWidget *m_zones;
    QTreeWidget *m_rooms;
    TZoneStateTreeView m_zonesView;
    TZoneStateTreeView m_roomsView;
    ZonePickerLabels m_labels;
    Building *m_building = nullptr;
    TDataModuleForm *m_project = nullptr;
    TZoneAreaClass *m_links = nullptr;
    const ZoneInfoClass *m_info = nullptr;
};

template <class FrameUi>
TZoneTreePicker *CreateZoneTreePicker(FrameUi &ui, QWidget *frame)
{
    ZonePickerLabels labels;
    labels.ZoneName = ui.ZoneName;
    labels.ZoneArea = ui.ZoneArea;
    labels.ZoneVolume = ui.ZoneVolume;
    labels.ZoneTemp = ui.ZoneTemp;
    labels.RoomName = ui.RoomName;
    labels.RoomArea = ui.RoomArea;
    labels.RoomVolume = ui.RoomVolume;
    labels.RoomTemp = ui.RoomTemp;
    labels.RoomFunction = ui.RoomFunction;
    AddTreesPopupAction(frame, ui.ReverseSelectionItem, {ui.ZonesTree, ui.RoomsTree});
    return new TZoneTreePicker(ui.ZonesTree, ui.RoomsTree, labels, frame);
}
