/*
 * Lets the user choose the rooms a zone object covers and shows the resulting area and heat
 * capacity. Init binds the object and fills the picker's two trees; after that the mode,
 * double-click and command handlers go through UpdateTotals, which sums from the trees and
 * notifies the owner. Ready is false while the frame sets its own controls, so AreaModeClick
 * ignores changes made then. PrepareRemainingArea has to follow Init, which sets the building it
 * needs and hides the button it may show.
 */
#include "SelectOnlyZonesFrame.h"

#include "ZoneTreePicker.h"
#include "ui_SelectOnlyZonesFrame.h"

#include "core/Languages.h"
#include "widgets/FormTranslation.h"
#include "widgets/RadioGroup.h"
#include "energy/zones/ZoneInfo.h"
#include "energy/zones/ZoneRecords.h"
#include "energy/zones/ZoneTrees.h"
#include "energy/zones/ZoneTypes.h"
#include "model/buildings/Building.h"

#include <QMenu>
#include <QTreeWidget>

#include <cmath>

TSelectOnlyZonesFrame::TSelectOnlyZonesFrame(QWidget *owner)
    : QWidget(owner), m_ui(std::make_unique<Ui::TSelectOnlyZonesFrame>())
{
    m_ui->setupUi(this);
    // The picker is built on the form's widgets, so setupUi must have created them first.
    m_picker = CreateZoneTreePicker(*m_ui, this);
    m_ui->RemaindedAreaButton->hide();
    TranslateForm(Languages(), this, QString());

    connect(m_ui->ZonesTree, &QTreeWidget::currentItemChanged, this, [this] { ZonesTreeClick(); });
    connect(m_ui->ZonesTree, &QTreeWidget::itemDoubleClicked, this, [this] { ZonesTreeDblClick(); });
    connect(m_ui->RoomsTree, &QTreeWidget::currentItemChanged, this, [this] { RoomsTreeClick(); });
    connect(m_ui->RoomsTree, &QTreeWidget::itemDoubleClicked, this, [this] { RoomsTreeDblClick(); });
    OnRadioGroupClick(m_ui->AreaMode, [this](int) { AreaModeClick(); });
    connect(m_ui->ReverseSelectionItem, &QAction::triggered, this, [this] { ReverseSelectionItemClick(); });
    connect(m_ui->RemaindedAreaButton, &QPushButton::clicked, this, [this] { RemaindedAreaButtonClick(); });
}

// Defaulted here because the header only forward-declares the Ui class, and unique_ptr needs the
// complete type to delete it.
TSelectOnlyZonesFrame::~TSelectOnlyZonesFrame() = default;

void TSelectOnlyZonesFrame::Init(Building *building, TDataModuleForm *project, TZoneAreaClass *editedArea,
                                 std::function<void(quint32)> onChange, quint32 onChangeData)
{
    SourceBuilding = building;
    EditedArea = editedArea;
    OnChange = std::move(onChange);
    OnChangeData = onChangeData;
    m_project = project;
    Ready = false;
    if (building && editedArea)
        m_picker->Fill(*building, project, *editedArea);
    SetRadioGroupIndex(m_ui->AreaMode, editedArea ? editedArea->UseZones : -1);
    // This already calls OnChange, with Ready still false, so the callback must be able to run
    // before Init returns.
    UpdateTotals();
    UpdatePanels();
    m_ui->RemaindedAreaButton->hide();
    Ready = true;
}

void TSelectOnlyZonesFrame::UpdateTotals()
{
    const ZoneInfoClass *info = m_picker->Info();
    float area = 0;
    if (info && EditedArea) {
        TZoneStateTreeView &rooms = m_picker->RoomsView();
        switch (RadioGroupIndex(m_ui->AreaMode)) {
        case TZoneAreaClass::WholeBuilding:
            // The running sum is passed in and returned, so the total carries over from one
            // top-level node to the next.
            for (int i = 0; i < rooms.TopLevelCount(); ++i)
                area = info->SumNodeRoomArea(rooms, rooms.TopLevel(i), area);
            break;
        case TZoneAreaClass::LinkedZones:
            if (m_picker->ZonesView().TopLevelCount() > 0)
                area = info->SumCheckedZoneArea(m_picker->ZonesView(), m_picker->ZonesView().TopLevel(0), *EditedArea,
                                                0);
            break;
        case TZoneAreaClass::LinkedRooms:
            for (int i = 0; i < rooms.TopLevelCount(); ++i)
                area = info->SumCheckedRoomArea(rooms, rooms.TopLevel(i), *EditedArea, area);
            break;
        default: break;
        }
    }
    // Rounds half up to two decimals: 12.346 gives floor(1234.6 + 0.5) = 1235 and so 12.35.
    area = float(std::floor(double(area) * 100 + 0.5) * 0.01);
    m_ui->TotalArea->setText(UserGeneralText(area, 7));
    // The capacity is asked of the edited object, not of the radio group, so handlers that change
    // the mode store it in the object before they call this method. Without zone information,
    // object or building it shows as 0.
    const float capacity =
        info && EditedArea && SourceBuilding ? EditedArea->GetSpecificHeatCapacity(*SourceBuilding, *info) : 0.0f;
    m_ui->HeatCapacity->setText(UserGeneralText(capacity, 4));
    if (OnChange)
        OnChange(OnChangeData);
}

void TSelectOnlyZonesFrame::UpdatePanels()
{
    const int mode = RadioGroupIndex(m_ui->AreaMode);
    m_ui->ZonePanel->setVisible(mode == TZoneAreaClass::LinkedZones);
    m_ui->RoomPanel->setVisible(mode == TZoneAreaClass::LinkedRooms);
}

void TSelectOnlyZonesFrame::ZonesTreeClick()
{
    Ready = false;
    m_picker->ZonesTreeClick();
    Ready = true;
    UpdatePanels();
}

void TSelectOnlyZonesFrame::RoomsTreeClick()
{
    Ready = false;
    m_picker->RoomsTreeClick();
    Ready = true;
    UpdatePanels();
}

void TSelectOnlyZonesFrame::ZonesTreeDblClick()
{
    if (m_picker->ZonesTreeDblClick())
        UpdateTotals();
}

void TSelectOnlyZonesFrame::RoomsTreeDblClick()
{
    if (m_picker->RoomsTreeDblClick())
        UpdateTotals();
}

void TSelectOnlyZonesFrame::AreaModeClick()
{
    // While Ready is false the group is being set from the object, and writing the mode back would
    // be premature.
    if (!Ready || !EditedArea)
        return;
    EditedArea->UseZones = qint16(RadioGroupIndex(m_ui->AreaMode));
    UpdateTotals();
    UpdatePanels();
}

void TSelectOnlyZonesFrame::ReverseSelectionItemClick()
{
    if (m_picker->ReverseSelection(RadioGroupIndex(m_ui->AreaMode)))
        UpdateTotals();
}

void TSelectOnlyZonesFrame::PrepareRemainingArea(int kind, int ownPosition)
{
    const ZoneInfoClass *info = m_picker->Info();
    if (!info || !SourceBuilding)
        return;
    Building &b = *SourceBuilding;
    const auto take = [&](TZoneAreaClass &other) {
        RoomSet rooms;
        other.CollectRooms(rooms, *info, b.GetID());
        if (OtherRooms.isEmpty())
            OtherRooms = rooms;
        else
            UniteRoomSets(OtherRooms, rooms);
    };
    if (kind == 0) {
        // The edited object is kept out in two ways: by pointer when the list entry itself is
        // edited, and by position when a copy of it is.
        for (qsizetype i = 2; i < b.ThermicZones.size(); ++i)
            if (TTermicZone *zone = ThermicZoneAt(b, i); zone && zone != EditedArea && i != ownPosition)
                take(*zone);
    } else if (kind == 1) {
        for (qsizetype i = 0; i < b.ZoneTypes.size(); ++i)
            if (TZoneType *zone = ZoneTypeAt(b, i);
                zone && static_cast<TZoneAreaClass *>(zone) != EditedArea && i != ownPosition)
                take(*zone);
    }
    // With 10 rooms, 4 taken ones show the button; 0 or 10 taken ones hide it, as there is then
    // nothing to subtract or nothing left.
    m_ui->RemaindedAreaButton->setVisible(!OtherRooms.isEmpty() && OtherRooms.size() != info->Rooms.size());
}

void TSelectOnlyZonesFrame::RemaindedAreaButtonClick()
{
    const ZoneInfoClass *info = m_picker->Info();
    if (!info || !EditedArea)
        return;
    // Keeps AreaModeClick from recalculating when the mode is switched below, before the leaves
    // have their new states.
    Ready = false;
    EditedArea->UseZones = TZoneAreaClass::LinkedRooms;
    SetRadioGroupIndex(m_ui->AreaMode, TZoneAreaClass::LinkedRooms);
    TZoneStateTreeView &rooms = m_picker->RoomsView();
    for (int i = 0; i < rooms.TopLevelCount(); ++i)
        ForEachZoneTreeLeaf(rooms, rooms.TopLevel(i), [&](TreeNodeHandle leaf) {
            const qint32 index = rooms.Data(leaf);
            // A leaf's data is its index in info->Rooms. A leaf whose index is out of range counts
            // as not taken and is therefore linked.
            const bool taken = index >= 0 && index < info->Rooms.size() && OtherRooms.contains(info->Rooms[index].ID);
            rooms.SetStateIndex(leaf, taken ? TZoneAreaClass::NotLinked : TZoneAreaClass::LinkedWhole);
        });
    // Group nodes are derived from their leaves, so this waits until the leaf states are final.
    // The links are then read from the finished tree, and the totals come last.
    UpdateZoneTreeGroupStates(rooms);
    for (int i = 0; i < rooms.TopLevelCount(); ++i)
        EditedArea->RoomTreeToLinks(rooms, rooms.TopLevel(i), *info);
    UpdateTotals();
    Ready = true;
    UpdatePanels();
}
