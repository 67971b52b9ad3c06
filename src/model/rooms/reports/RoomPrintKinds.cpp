// The print kind of rooms: the table, the radiators, floor-heating and
// ventilation tables, each with its column button, and the detailed document
// with its parts.

#include "RoomPrintKinds.h"
#include "reports/PrintKinds.h"

#include "reports/Report.h"
#include "model/rooms/reports/RoomReport.h"

#include "core/ItemKinds.h"

namespace {

// The base of the three builders below; the fields it leaves alone keep the defaults of
// TPrintKindControl.
TPrintKindControl RoomKindControl(TPrintKindControl::Type type, int caption)
{
    TPrintKindControl control;
    control.Kind = type;
    control.Caption = caption;
    return control;
}

// The mode is the print mode TRoomReport switches on, so the numbers have to agree with its cases.
TPrintKindControl RoomModeRadio(int caption, int mode)
{
    TPrintKindControl control = RoomKindControl(TPrintKindControl::ModeRadio, caption);
    control.Mode = mode;
    return control;
}

// The mode also decides what the button depends on: 0 needs the table, 1 the detailed document,
// and from 2 up that very mode, with -1 standing for no such need. Mode 3, for example, sets
// NeedsMode to 3 and leaves both flags false.
TPrintKindControl RoomColumns(int caption, const char *title, const QString &layout, int mode, std::vector<int> boxes = {})
{
    TPrintKindControl control = RoomKindControl(TPrintKindControl::ColumnButton, caption);
    control.Title = QString::fromLatin1(title);
    control.LayoutName = layout;
    control.NeedsTable = mode == 0;
    control.NeedsDetail = mode == 1;
    control.NeedsMode = mode >= 2 ? mode : -1;
    control.NeedsBoxes = std::move(boxes);
    return control;
}

// A part is tied to its option through a member pointer, and it counts only with the detailed
// document.
TPrintKindControl RoomPart(int caption, bool TPrintingOptions::*field, std::vector<int> boxes = {})
{
    TPrintKindControl control = RoomKindControl(TPrintKindControl::PartBox, caption);
    control.Field = field;
    control.NeedsDetail = true;
    control.NeedsBoxes = std::move(boxes);
    return control;
}

} // namespace

void RegisterRoomPrintKinds()
{
    using C = TPrintKindControl;
    using O = TPrintingOptions;
    TPrintKind rooms;
    rooms.Kind = 3;
    rooms.GroupType = ItemCode::RoomGroup;
    rooms.ItemType = ItemCode::Room;
    // The numbers in braces are captions of part boxes in this same list: the boundary columns
    // need box 8 and the diagram needs box 10, cooling, just as the report prints the diagram only
    // with the cooling part. Title and layout names have to match those TRoomReport loads, or the
    // button would edit columns the report does not use.
    rooms.Controls = {
        RoomKindControl(C::TableRadio, 0),
        RoomColumns(2, "RoomItemsTitle", TRoomReport::ListLayoutName, 0),
        RoomModeRadio(15, 2),
        RoomColumns(16, "RadiatorsReportTitle", QStringLiteral("RadiatorTableReport"), 2),
        RoomModeRadio(17, 3),
        RoomColumns(18, "FloorHeatingsReportTitle", QStringLiteral("FloorHeatingTableReport"), 3),
        RoomModeRadio(28, 4),
        RoomColumns(29, "AiringSystemsReportTitle", QStringLiteral("AiringSystemsTableReport"), 4),
        RoomKindControl(C::DetailRadio, 1),
        RoomColumns(7, "RoomBoundarisTitle", QStringLiteral("BoundaryTableReport"), 1, {8}),
        RoomPart(8, &O::RoomBoundaris),
        RoomPart(9, &O::RoomHeating),
        RoomPart(10, &O::RoomCooling),
        RoomPart(3, &O::RoomDiagram, {10}),
        RoomPart(30, &O::RoomCovering),
    };
    rooms.CreateReport = [](const std::vector<Reference> *references, TDataModuleForm *container,
                            const TMarginsMM &margins) -> std::unique_ptr<TBReport> {
        return std::make_unique<TRoomReport>(references, container, margins);
    };
    RegisterPrintKind(std::move(rooms));
}
