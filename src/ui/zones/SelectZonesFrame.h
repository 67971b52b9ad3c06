#pragma once

#include "energy/zones/RoomSets.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class Building;
class QObject;
class TDataModuleForm;
class TEnergyItem;
class TZoneTreePicker;
namespace Ui {
class TSelectZonesFrame;
}

// The energy systems' area picker (embedded by the six energy-system dialogs
// under the name ZonesFrame): which part of the building a system serves
// (a value typed in, zones or rooms, each of them whole or partly) and the
// system floor area that follows from it. It edits the system's links, mode
// and, in the zone and room modes, its system area in place (the dialogs
// work on a copy), and shows what the building's other systems of the kind
// leave unserved.
class TSelectZonesFrame : public QWidget {
    Q_OBJECT
public:
    explicit TSelectZonesFrame(QWidget *owner);
    ~TSelectZonesFrame() override;

    // Binds and fills the frame. restArea is the building's area the other
    // systems of the kind leave (the dialog asks the building for it);
    // calcMode 0 the 2006 rules, else the 2023 rules. onChange is required:
    // it is called after every recalculation, with onChangeData.
    void Init(Building *building, TDataModuleForm *project, TEnergyItem *item, float restArea, bool allowPartial,
              qint16 calcMode, std::function<void(quint32)> onChange, quint32 onChangeData = 0);
    // Collects the rooms the building's other systems of the item's kind
    // serve (the first system list without the edited system's position,
    // -1 for a new system) and what they leave of each; shows the
    // remaining-area command when something is left.
    void FillTrees(int ownIndex);
    // The system's rule set changed in the dialog: rewords the first area
    // mode and sets what may be typed.
    void SetAreaMode(qint16 calcMode);
    // The lighting dialog keeps no characteristic area.
    void HideTotalArea();
    // The area the calculation takes for a system of the whole building part
    // whose own area is 0 (the building part's): an area of 0 shows as this
    // figure, greyed in the empty field, and an emptied field reads as 0.
    // The characteristic area falls back to the system's area likewise.
    void ShowDefaultArea(float defaultArea);
    // The two area edits as numbers (any sign) for the dialog's value-changed
    // handler; the total area is left as it is while its panel is hidden.
    // Raises naming the field, with the focus in it.
    void ReadAreas(float &systemArea, float &totalArea) const;

    void ZonesTreeClick();
    void ZonesTreeDblClick();
    void RoomsTreeClick();
    void RoomsTreeDblClick();
    void WithZonesClick();
    // sender: ZoneOnlyPart or PartArea (the zone tree), RoomOnlyPart or
    // RoomPartArea (the room tree).
    void ZoneOnlyPartClick(QObject *sender);
    void RestSurfaceButtonClick();
    void ReverseSelectionItemClick();

    Building *SourceBuilding = nullptr;
    TEnergyItem *EditedItem = nullptr;
    float RestArea = 0;
    bool AllowPartial = false;
    qint16 CalcMode = 0;
    std::function<void(quint32)> OnChange;
    quint32 OnChangeData = 0;
    bool Ready = false;
    RoomSet OtherRooms;
    QList<float> RemainingAreas;

    TZoneTreePicker &Picker() { return *m_picker; }

private:
    void UpdateControls();
    void UpdateAreaHints();
    void RecalcArea();
    void ShowPartialLink(bool linked, float area, bool zone);

    std::unique_ptr<Ui::TSelectZonesFrame> m_ui;
    TZoneTreePicker *m_picker = nullptr;
    TDataModuleForm *m_project = nullptr;
    float m_defaultArea = -1; // below 0: none given
};
