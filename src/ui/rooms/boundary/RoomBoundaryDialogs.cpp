/*
 * Runs the boundary dialogs and plugs them, with the table pickers, into the service tables
 * through which other dialogs open them. Each wrapper builds its dialog on the stack, runs it
 * modally through RunFabricDialog and writes to the caller's references only when that returns
 * true. RegisterRoomBoundaryDialogs has to run before those entries are used.
 */
#include "RoomBoundaryDialogs.h"

#include "BoundaryModifyForm.h"
#include "BoundaryPickers.h"
#include "FloorBoundaryModifyForm.h"

#include "ui/structures/boundaries/BoundaryFormSupport.h"

#include "ui/fabric/FabricFormSupport.h"
#include "model/rooms/Boundary.h"
#include "model/rooms/BoundarySetup.h"
#include "model/rooms/Room.h"

#include <QWidget>

bool RunBoundaryModifyForm(QWidget *owner, qint16 roomCompass, Boundary &boundary)
{
    // The dialog writes some fields as they are edited: it works on a copy
    // so that Cancel, or a refused OK followed by Cancel, leaves the
    // boundary as it came.
    Boundary work(boundary);
    TBoundaryModifyForm form(owner, work, roomCompass);
    if (!RunFabricDialog(form))
        return false;
    boundary.Assign(work);
    return true;
}

bool RunBoundaryModifyForm(QWidget *owner, const Room &room, Boundary &boundary)
{
    return RunBoundaryModifyForm(owner, room.Compass, boundary);
}

void RegisterRoomBoundaryDialogs()
{
    BoundaryDialogServices &services = BoundaryServices();
    services.ModifyBoundary = [](QWidget *owner, Boundary &boundary, qint16 roomCompass) {
        return RunBoundaryModifyForm(owner, roomCompass, boundary);
    };
    services.AbsorptionTable = [](QWidget *owner, float &absorption, float &emission) {
        TAbsorptionTableForm picker(owner);
        if (!RunFabricDialog(picker))
            return false;
        absorption = picker.Absorption;
        emission = picker.Emission;
        return true;
    };
    services.dUtbTable = [](QWidget *owner, int mode, float &value) {
        // The kind is static, not a constructor argument, so it has to be set before the picker is
        // built. Mode 1, for example, is FloorsList.
        TdUtbTableForm::CurrentKind() = mode;
        TdUtbTableForm picker(owner);
        if (!RunFabricDialog(picker))
            return false;
        value = picker.Result;
        return true;
    };
    // The same tables behind the structure dialogs' buttons.
    FabricTablePickers &pickers = FabricPickers();
    pickers.BuTable = [](QWidget *owner, QString &winter, QString &summer) {
        TBuTableForm picker(owner);
        if (!RunFabricDialog(picker))
            return false;
        winter = picker.Winter;
        summer = picker.Summer;
        return true;
    };
    pickers.dUTable = [](QWidget *owner, float &factor) {
        TdUTableForm picker(owner);
        if (!RunFabricDialog(picker))
            return false;
        factor = picker.Result;
        return true;
    };
    // Takes the value assigned above, so it must stay after that assignment.
    pickers.AbsorptionTable = services.AbsorptionTable;
    // Registration takes a whole set, so the set returned here is kept, only its Floor entry is
    // replaced, and the result is registered again below.
    BoundarySizeDialogs dialogs = RegisterBoundarySizeDialogs({});
    dialogs.Floor = [](QObject *owner, Boundary &boundary) {
        // The form writes x before it has checked A, so it gets a copy. The copy is declared first
        // because the form keeps a reference to it.
        Boundary work(boundary);
        // An owner that is not a widget casts to null, and the dialog then opens without a parent.
        TFloorBoundaryModifyForm form(qobject_cast<QWidget *>(owner), work);
        if (!RunFabricDialog(form))
            return false;
        boundary.Assign(work);
        return true;
    };
    RegisterBoundarySizeDialogs(std::move(dialogs));
}
