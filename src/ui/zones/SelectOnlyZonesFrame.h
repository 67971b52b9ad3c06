#pragma once

#include "energy/zones/RoomSets.h"

#include <QWidget>

#include <functional>
#include <memory>

class Building;
class TDataModuleForm;
class TZoneAreaClass;
class TZoneTreePicker;
namespace Ui {
class TSelectOnlyZonesFrame;
}

// The zones' area picker, embedded by the usage-condition zone, heat-balance
// zone and certification unit dialogs: whether the object covers the whole
// building, a set of zones or a set of rooms, with the total area and the
// specific heat capacity of the choice. It edits the object's links and
// mode in place (the dialogs work on a copy); partial links made elsewhere
// are shown and counted, but a double click removes them.
class TSelectOnlyZonesFrame : public QWidget {
    Q_OBJECT
public:
    explicit TSelectOnlyZonesFrame(QWidget *owner);
    ~TSelectOnlyZonesFrame() override;

    // Binds and fills the frame; editedArea must not be null. onChange, when
    // set, is called after every recalculation of the totals.
    void Init(Building *building, TDataModuleForm *project, TZoneAreaClass *editedArea,
              std::function<void(quint32)> onChange = {}, quint32 onChangeData = 0);
    // Recomputes and shows the total area (rounded to 0.01 m2) and the heat
    // capacity, then notifies.
    void UpdateTotals();
    // Collects the rooms the building's other heat-balance zones (kind 0,
    // from the third entry on) or usage-condition zones (kind 1) cover, and
    // offers the remaining-area command when they cover some but not all
    // rooms. The dialogs edit a copy, so the entry it was copied from is
    // named by its position in its list (-1 for a new entry) and skipped.
    void PrepareRemainingArea(int kind, int ownPosition = -1);

    void ZonesTreeClick();
    void ZonesTreeDblClick();
    void RoomsTreeClick();
    void RoomsTreeDblClick();
    void AreaModeClick();
    void ReverseSelectionItemClick();
    void RemaindedAreaButtonClick();

    Building *SourceBuilding = nullptr;
    TZoneAreaClass *EditedArea = nullptr;
    std::function<void(quint32)> OnChange;
    quint32 OnChangeData = 0;
    bool Ready = false;
    RoomSet OtherRooms;

    TZoneTreePicker &Picker() { return *m_picker; }

private:
    void UpdatePanels();

    std::unique_ptr<Ui::TSelectOnlyZonesFrame> m_ui;
    TZoneTreePicker *m_picker = nullptr;
    TDataModuleForm *m_project = nullptr;
};
