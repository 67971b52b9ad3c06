/*
 * Edits which part of a building an energy system serves and keeps its system area in step. Init
 * binds the item and fills the picker's trees; the handlers then change links or mode and end in
 * RecalcArea, which stores the mode, sums the checked nodes and notifies the owner. Ready is false
 * while the frame fills controls itself, which makes WithZonesClick and ZoneOnlyPartClick do
 * nothing. FillTrees and ShowDefaultArea build on what Init has bound, so they come after it.
 * RestSurfaceButtonClick uses the rooms and leftovers that FillTrees collected.
 */
#include "SelectZonesFrame.h"

#include "ZoneTreePicker.h"
#include "ui_SelectZonesFrame.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/ParseValue.h"
#include "widgets/ControlHelpers.h"
#include "widgets/FormTranslation.h"
#include "widgets/RadioGroup.h"
#include "widgets/ReadControlValue.h"
#include "energy/systems/BuildingSystemBridge.h"
#include "energy/systems/EnergyItem.h"
#include "energy/zones/ZoneInfo.h"
#include "energy/zones/ZoneTrees.h"
#include "model/buildings/Building.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTreeWidget>

#include <cmath>

TSelectZonesFrame::TSelectZonesFrame(QWidget *owner) : QWidget(owner), m_ui(std::make_unique<Ui::TSelectZonesFrame>())
{
    m_ui->setupUi(this);
    m_picker = CreateZoneTreePicker(*m_ui, this);
    TranslateForm(Languages(), this, QString());

    connect(m_ui->ZonesTree, &QTreeWidget::currentItemChanged, this, [this] { ZonesTreeClick(); });
    connect(m_ui->ZonesTree, &QTreeWidget::itemDoubleClicked, this, [this] { ZonesTreeDblClick(); });
    connect(m_ui->RoomsTree, &QTreeWidget::currentItemChanged, this, [this] { RoomsTreeClick(); });
    connect(m_ui->RoomsTree, &QTreeWidget::itemDoubleClicked, this, [this] { RoomsTreeDblClick(); });
    OnRadioGroupClick(m_ui->AreaMode, [this](int) { WithZonesClick(); });
    connect(m_ui->ReverseSelectionItem, &QAction::triggered, this, [this] { ReverseSelectionItemClick(); });
    connect(m_ui->RestSurfaceButton, &QPushButton::clicked, this, [this] { RestSurfaceButtonClick(); });
    // The clicked signal comes from the user only, so the setChecked calls in ShowPartialLink do
    // not write a link back.
    connect(m_ui->ZoneOnlyPart, &QCheckBox::clicked, this, [this] { ZoneOnlyPartClick(m_ui->ZoneOnlyPart); });
    connect(m_ui->RoomOnlyPart, &QCheckBox::clicked, this, [this] { ZoneOnlyPartClick(m_ui->RoomOnlyPart); });
    // editingFinished fires on Enter or when the field loses focus, so a half-typed number never
    // reaches the link.
    connect(m_ui->PartArea, &QLineEdit::editingFinished, this, [this] { ZoneOnlyPartClick(m_ui->PartArea); });
    connect(m_ui->RoomPartArea, &QLineEdit::editingFinished, this,
            [this] { ZoneOnlyPartClick(m_ui->RoomPartArea); });
}

TSelectZonesFrame::~TSelectZonesFrame() = default;

// Unlike the later handlers, Init does not call onChange: it sets the controls from the item
// without recalculating its area. With a null item the area fields keep their text and no mode is
// passed to the radio group (-1).
void TSelectZonesFrame::Init(Building *building, TDataModuleForm *project, TEnergyItem *item, float restArea,
                             bool allowPartial, qint16 calcMode, std::function<void(quint32)> onChange,
                             quint32 onChangeData)
{
    SourceBuilding = building;
    EditedItem = item;
    RestArea = restArea;
    AllowPartial = allowPartial;
    OnChange = std::move(onChange);
    OnChangeData = onChangeData;
    m_project = project;
    if (item) {
        m_ui->SystemArea->setText(UserFixedText(item->SystemArea, 2));
        m_ui->TotalArea->setText(UserFixedText(item->TotalArea, 2));
    }
    // Under calcMode 0 the button puts one figure into the area field, so its caption shows that
    // figure. Under the other rules it links rooms and keeps the form's caption.
    if (calcMode == 0)
        m_ui->RestSurfaceButton->setText(QStringLiteral("A=") + UserFixedText(RestArea, 2) + QStringLiteral(" m²"));
    Ready = false;
    // The picker makes sure of the zone information and the 2023 room items,
    // fills both trees and clears the selection.
    if (building && item)
        m_picker->Fill(*building, project, *item);
    // The mode is set before SetAreaMode because the control update inside it reads the radio
    // group and the tree selection.
    SetRadioGroupIndex(m_ui->AreaMode, item ? item->UseZones : -1);
    SetAreaMode(calcMode);
    UpdateControls();
    Ready = true;
}

void TSelectZonesFrame::SetAreaMode(qint16 calcMode)
{
    CalcMode = calcMode;
    const QList<QRadioButton *> items = RadioGroupItems(m_ui->AreaMode);
    if (!items.isEmpty())
        items[0]->setText(Languages().TextOrKey(calcMode != 0 ? QStringLiteral("IDS_AREAMODE_EKM")
                                                           : QStringLiteral("IDS_AREAMODE_TNM")));
    UpdateControls();
}

void TSelectZonesFrame::HideTotalArea()
{
    m_ui->TotalAreaPanel->hide();
}

// Call it after Init, which writes the item's areas as text: a zero area would stand there as a
// number, and Qt shows a placeholder only in an empty field. The system area is emptied only in
// the whole-building mode, since in the other modes it is a computed sum.
void TSelectZonesFrame::ShowDefaultArea(float defaultArea)
{
    m_defaultArea = defaultArea;
    if (EditedItem && defaultArea >= 0) {
        if (EditedItem->SystemArea == 0 && RadioGroupIndex(m_ui->AreaMode) == TZoneAreaClass::WholeBuilding)
            m_ui->SystemArea->clear();
        if (EditedItem->TotalArea == 0)
            m_ui->TotalArea->clear();
    }
    UpdateAreaHints();
}

void TSelectZonesFrame::UpdateAreaHints()
{
    // A negative default means none was given; the placeholders then stay as they are, and
    // ReadAreaField refuses an empty field that has none.
    if (m_defaultArea < 0 || !EditedItem)
        return;
    const auto hint = [](float area, const char *key) {
        return UserFixedText(area, 2) + QLatin1Char(' ') + Languages().TextOrKey(QString::fromLatin1(key));
    };
    const bool whole = RadioGroupIndex(m_ui->AreaMode) == TZoneAreaClass::WholeBuilding;
    m_ui->SystemArea->setPlaceholderText(whole ? hint(m_defaultArea, "IDS_AREAFALLBACK_PART") : QString());
    // The characteristic area falls back on the system's own area first. With a default of 120, a
    // system area of 80 gives the hint 80, and a system area of 0 gives 120.
    const float systemArea = EditedItem->SystemArea > 0 ? EditedItem->SystemArea : m_defaultArea;
    m_ui->TotalArea->setPlaceholderText(hint(systemArea, "IDS_AREAFALLBACK_SYSTEM"));
}

namespace {

// An area edit as a number; the error starts with the field's label, and an
// empty field is refused (the expression reader would take it as 0).
float ReadAreaField(QLineEdit *edit, const QLabel *label)
{
    QString caption = label->text().trimmed();
    if (caption.endsWith(QLatin1Char(':')))
        caption.chop(1);
    // The throw for an empty field sits inside the try on purpose: the handler below gives it the
    // same caption and focus as a number that cannot be read.
    try {
        if (edit->text().trimmed().isEmpty()) {
            // An empty field that shows the area taken in its place is 0.
            if (!edit->placeholderText().isEmpty())
                return 0.0f;
            throw Exception(Languages().TextOrKey(QStringLiteral("IDS_WRONGVALUE")));
        }
        return ReadEditValue(edit, PV_ANY);
    } catch (const Exception &e) {
        edit->setFocus();
        throw Exception(caption + QStringLiteral(": ") + e.Message());
    }
}

} // namespace

// The system area is assigned before the second field is read, so if that one raises, systemArea
// already holds its new value.
void TSelectZonesFrame::ReadAreas(float &systemArea, float &totalArea) const
{
    systemArea = ReadAreaField(m_ui->SystemArea, m_ui->Label52);
    // isHidden reports only an explicit hide, as done by HideTotalArea. isVisible would also be
    // false while a parent window is not shown.
    if (!m_ui->TotalAreaPanel->isHidden())
        totalArea = ReadAreaField(m_ui->TotalArea, m_ui->Label56);
}

void TSelectZonesFrame::UpdateControls()
{
    const int mode = RadioGroupIndex(m_ui->AreaMode);
    // An area can be typed only under calcMode 0 in the whole-building mode; elsewhere the field
    // shows a computed or given figure.
    SetEditReadOnlyLook(m_ui->SystemArea, CalcMode != 0 || mode != TZoneAreaClass::WholeBuilding);
    m_ui->ZonePanel->setVisible(mode == TZoneAreaClass::LinkedZones);
    m_ui->RoomPanel->setVisible(mode == TZoneAreaClass::LinkedRooms);
    // The button fills in the typed area here, so it is of use only where that area can be typed.
    // For other rule sets its enabled state is left alone.
    if (CalcMode == 0)
        m_ui->RestSurfaceButton->setEnabled(mode == TZoneAreaClass::WholeBuilding);
    // The part controls need a selected zone or room whose node is linked, wholly or partly; an
    // unlinked one has no link whose area could be limited.
    const auto partVisible = [&](QTreeWidget *tree, int selected) {
        QTreeWidgetItem *node = tree->currentItem();
        if (!AllowPartial || !node || selected < 0)
            return false;
        const int state = TZoneStateTreeView(tree).StateIndex(TTreeWidgetView::Handle(node));
        return state == TZoneAreaClass::LinkedWhole || state == TZoneAreaClass::LinkedPart;
    };
    const bool zonePart = partVisible(m_ui->ZonesTree, m_picker->SelectedZone);
    m_ui->ZoneOnlyPart->setVisible(zonePart);
    // The panel follows the check box, so handlers that load a link call ShowPartialLink before
    // UpdateControls.
    m_ui->ZoneOnlyPartPanel->setVisible(zonePart && m_ui->ZoneOnlyPart->isChecked());
    const bool roomPart = partVisible(m_ui->RoomsTree, m_picker->SelectedRoom);
    m_ui->RoomOnlyPart->setVisible(roomPart);
    m_ui->RoomOnlyPartPanel->setVisible(roomPart && m_ui->RoomOnlyPart->isChecked());
    UpdateAreaHints();
}

// Needs tree states that already reflect the change, because the area is summed from the trees. In
// the whole-building mode the item's system area is left alone, and the owner can fetch the typed
// figure through ReadAreas.
void TSelectZonesFrame::RecalcArea()
{
    const int mode = RadioGroupIndex(m_ui->AreaMode);
    if (EditedItem)
        EditedItem->UseZones = qint16(mode);
    const ZoneInfoClass *info = m_picker->Info();
    if (info && EditedItem && mode != TZoneAreaClass::WholeBuilding) {
        float area = 0;
        if (mode == TZoneAreaClass::LinkedZones) {
            TZoneStateTreeView &zones = m_picker->ZonesView();
            if (zones.TopLevelCount() > 0)
                area = info->SumCheckedZoneArea(zones, zones.TopLevel(0), *EditedItem, 0);
        } else {
            TZoneStateTreeView &rooms = m_picker->RoomsView();
            for (int i = 0; i < rooms.TopLevelCount(); ++i)
                area = info->SumCheckedRoomArea(rooms, rooms.TopLevel(i), *EditedItem, area);
        }
        // Rounded half up to 0.01, so 45.678 is stored as 45.68. The item gets the rounded value,
        // not just the display.
        EditedItem->SystemArea = float(std::floor(double(area) * 100 + 0.5) * 0.01);
        m_ui->SystemArea->setText(UserGeneralText(EditedItem->SystemArea, 7));
    }
    UpdateControls();
    // Notified last, so the owner finds the mode, the area and the controls already updated.
    if (OnChange)
        OnChange(OnChangeData);
}

void TSelectZonesFrame::WithZonesClick()
{
    if (Ready)
        RecalcArea();
}

// A link area of 0 stands for the whole zone or room. A link of 12.5 checks the box and shows
// 12.5; a link of 0 leaves it unchecked, just like no link at all.
void TSelectZonesFrame::ShowPartialLink(bool linked, float area, bool zone)
{
    QCheckBox *check = zone ? m_ui->ZoneOnlyPart : m_ui->RoomOnlyPart;
    QLineEdit *edit = zone ? m_ui->PartArea : m_ui->RoomPartArea;
    if (linked) {
        check->setChecked(area > 0);
        edit->setText(UserFixedText(area, 2));
    } else {
        check->setChecked(false);
        edit->setText(QStringLiteral("0"));
    }
}

void TSelectZonesFrame::ZonesTreeClick()
{
    Ready = false;
    // The picker has to handle the click first, since the selected building and zone are read from
    // it below.
    m_picker->ZonesTreeClick();
    const ZoneInfoClass *info = m_picker->Info();
    const int row = m_picker->SelectedBuilding, zone = m_picker->SelectedZone;
    if (AllowPartial && info && EditedItem && zone >= 0 && zone < info->Zones.size() && row >= 0 &&
        size_t(row) < info->Buildings.size()) {
        float area = 0;
        // A zone link is found by building ID and zone name together, while room links need only
        // the room's ID. The range checks above cover a selection that is not a zone.
        const bool linked = EditedItem->GetZoneLinkArea(info->Buildings[size_t(row)].ID, info->Zones[zone].Name, area);
        ShowPartialLink(linked, area, true);
    }
    Ready = true;
    UpdateControls();
}

void TSelectZonesFrame::RoomsTreeClick()
{
    Ready = false;
    m_picker->RoomsTreeClick();
    const ZoneInfoClass *info = m_picker->Info();
    const int room = m_picker->SelectedRoom;
    if (AllowPartial && info && EditedItem && room >= 0 && room < info->Rooms.size()) {
        float area = 0;
        const bool linked = EditedItem->GetRoomLinkArea(info->Rooms[room].ID, area);
        ShowPartialLink(linked, area, false);
    }
    Ready = true;
    // Runs after the check box has been loaded, because the visibility of the part panel depends
    // on it.
    UpdateControls();
}

void TSelectZonesFrame::ZonesTreeDblClick()
{
    if (m_picker->ZonesTreeDblClick())
        RecalcArea();
}

void TSelectZonesFrame::RoomsTreeDblClick()
{
    // The picker brings the group states up to date after the change.
    if (m_picker->RoomsTreeDblClick())
        RecalcArea();
}

// Changes the area of an existing link only; it never creates one, so an unlinked zone or room
// stays unlinked. Example: with the box checked and 15 typed, the link gets area 15 and its leaf
// the partly linked state; clearing the box sets area 0 and the leaf back to wholly linked.
void TSelectZonesFrame::ZoneOnlyPartClick(QObject *sender)
{
    const ZoneInfoClass *info = m_picker->Info();
    if (!Ready || !info || !EditedItem)
        return;
    const bool zone = sender == m_ui->ZoneOnlyPart || sender == m_ui->PartArea;
    const bool room = sender == m_ui->RoomOnlyPart || sender == m_ui->RoomPartArea;
    // The area of the partial link, 0 for the whole; an invalid entry leaves
    // the link as it was and the focus in the field, without a message.
    const auto partArea = [](QCheckBox *check, QLineEdit *edit, float &area) {
        area = 0;
        if (!check->isChecked())
            return true;
        try {
            area = ReadEditValue(edit, PV_NONNEGATIVE);
        } catch (const Exception &) {
            edit->setFocus();
            return false;
        }
        return true;
    };
    if (zone && m_picker->SelectedZone >= 0) {
        const int row = m_picker->SelectedBuilding, index = m_picker->SelectedZone;
        if (row >= 0 && size_t(row) < info->Buildings.size() && index < info->Zones.size()) {
            const qint32 id = info->Buildings[size_t(row)].ID;
            const QString &name = info->Zones[index].Name;
            float old = 0;
            if (EditedItem->GetZoneLinkArea(id, name, old)) {
                float area = 0;
                // Leaves before the link, the tree or the totals are touched, so an unreadable
                // number also causes no notification.
                if (!partArea(m_ui->ZoneOnlyPart, m_ui->PartArea, area))
                    return;
                EditedItem->SetZoneLink(id, name, true, area);
                // The leaf must be updated along with the link, as RecalcArea sums by the tree's
                // states.
                if (QTreeWidgetItem *leaf = m_picker->FindZoneNode(row, index))
                    m_picker->ZonesView().SetStateIndex(TTreeWidgetView::Handle(leaf),
                                                        area > 0 ? TZoneAreaClass::LinkedPart
                                                                 : TZoneAreaClass::LinkedWhole);
            }
        }
        UpdateControls();
        RecalcArea();
    } else if (room && m_picker->SelectedRoom >= 0) {
        const int index = m_picker->SelectedRoom;
        if (index < info->Rooms.size()) {
            const qint32 id = info->Rooms[index].ID;
            float old = 0;
            if (EditedItem->GetRoomLinkArea(id, old)) {
                float area = 0;
                if (!partArea(m_ui->RoomOnlyPart, m_ui->RoomPartArea, area))
                    return;
                EditedItem->SetRoomLink(id, true, area);
                if (QTreeWidgetItem *leaf = m_picker->FindRoomNode(index))
                    m_picker->RoomsView().SetStateIndex(TTreeWidgetView::Handle(leaf),
                                                        area > 0 ? TZoneAreaClass::LinkedPart
                                                                 : TZoneAreaClass::LinkedWhole);
                // A room changing between whole and part can alter the state of the groups above
                // it, so these are derived again.
                UpdateZoneTreeGroupStates(m_picker->RoomsView());
            }
        }
        UpdateControls();
        RecalcArea();
    }
}

void TSelectZonesFrame::ReverseSelectionItemClick()
{
    if (m_picker->ReverseSelection(RadioGroupIndex(m_ui->AreaMode)))
        RecalcArea();
}

// Works in three passes: it gathers the other systems, unites the rooms they serve, then subtracts
// what each takes from each room. The union has to be complete before the subtraction, because
// RemainingAreas is addressed by a room's position in OtherRooms.
void TSelectZonesFrame::FillTrees(int ownIndex)
{
    const ZoneInfoClass *info = m_picker->Info();
    if (!info || !SourceBuilding || !EditedItem)
        return;
    Building &b = *SourceBuilding;
    // The other systems of the kind in the first list, with the building
    // each belongs to (a part's for a system taken over).
    std::vector<std::pair<TEnergyItem *, qint32>> others;
    for (int i = 0; i < b.GetSystemCount(0); ++i) {
        if (i == ownIndex)
            continue;
        qint32 owner = -1;
        auto *system = dynamic_cast<EnergyBuildingSystem *>(b.GetSystem(qint16(i), 0, &owner));
        // Entries that are not energy systems, or are of another kind, do not compete for the same
        // area and are skipped.
        if (!system || system->Kind() != EditedItem->Kind)
            continue;
        // An owner left at -1 means the system belongs to this building, so its own ID is used to
        // resolve the links.
        others.emplace_back(&system->Item(), owner >= 0 ? owner : b.GetID());
    }
    bool first = true;
    for (auto &[other, owner] : others) {
        RoomSet rooms;
        other->CollectRooms(rooms, *info, owner);
        if (first)
            OtherRooms = rooms;
        else
            UniteRoomSets(OtherRooms, rooms);
        first = false;
    }
    for (qint32 id : std::as_const(OtherRooms)) {
        const ZoneInfoItem *room = info->FindRoom(id);
        // Appended in the order of OtherRooms, which keeps both lists parallel. A room ID without
        // a matching room still gets an entry, of 0, so that later positions do not shift.
        RemainingAreas.append(room ? room->Area : 0.0f);
    }
    for (auto &[other, owner] : others) {
        RoomSet rooms;
        other->CollectRooms(rooms, *info, owner);
        other->UpdateZoneItems(*info);
        for (qint32 id : std::as_const(rooms)) {
            const qsizetype at = OtherRooms.indexOf(id);
            if (at < 0 || at >= RemainingAreas.size())
                continue;
            float &rest = RemainingAreas[at];
            rest -= other->GetRoomArea(*info, id);
            // Also absorbs float residue and overlaps: a room of 20 served with 12 and 8 leaves 0,
            // and with 12 and 10 it leaves 0 rather than -2.
            if (rest <= 0.001f)
                rest = 0;
        }
    }
    float total = 0;
    for (float rest : std::as_const(RemainingAreas))
        total += rest;
    // Something is left when a served room has area over, or when the number of served rooms
    // differs from the number of all rooms.
    m_ui->RestSurfaceButton->setVisible(total > 0 || info->Rooms.size() != OtherRooms.size());
}

void TSelectZonesFrame::RestSurfaceButtonClick()
{
    // Under calcMode 0 the leftover is a plain figure put into the field. RecalcArea does not
    // store it in the item; it notifies the owner.
    if (CalcMode == 0) {
        m_ui->SystemArea->setText(UserFixedText(RestArea, 2));
        RecalcArea();
        return;
    }
    const ZoneInfoClass *info = m_picker->Info();
    if (!info || !EditedItem)
        return;
    // Holds back WithZonesClick, which would otherwise recalculate from the old room tree once the
    // mode is switched.
    Ready = false;
    EditedItem->UseZones = TZoneAreaClass::LinkedRooms;
    EditedItem->Rooms.clear();
    for (const ZoneInfoItem &room : info->Rooms) {
        float area = room.Area;
        const qsizetype at = OtherRooms.indexOf(room.ID);
        if (at >= 0 && at < RemainingAreas.size())
            area = RemainingAreas[at];
        // A room no other system serves is linked whole (area 0), a shared one with what is left
        // of it. For a room of 20 that means 0 if untouched, 5 if the others take 15, and no link
        // if they take everything.
        if (area > 0)
            EditedItem->SetRoomLink(room.ID, true, at >= 0 ? area : 0.0f);
    }
    // RecalcArea copies the radio group's mode into the item and sums the room tree, so both are
    // brought in line with the new links before it runs.
    SetRadioGroupIndex(m_ui->AreaMode, TZoneAreaClass::LinkedRooms);
    m_picker->RefillRooms();
    RecalcArea();
    Ready = true;
    UpdateControls();
}
