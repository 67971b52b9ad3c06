/*
 * Maps action names to functions that each build one dialog, run it modally and return its
 * outcome, so every opening starts with a fresh form.
 */
#include "RoomBulkDialogs.h"

#include "ChangeBoundarisForm.h"
#include "ChangeBoundaryForms.h"
#include "RoomBulkForms.h"

namespace {

template <class Form>
TRoomBulkChangeForm::Outcome RunRoomBulkForm(QWidget *owner)
{
    Form form(owner);
    return form.Execute();
}

} // namespace

const QList<RoomBulkDialog> &RoomBulkDialogs()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<RoomBulkDialog> dialogs = {
        {"ChangeTemp", RunRoomBulkForm<TChangeTempForm>},
        {"ChangeFiltrationAction", RunRoomBulkForm<TChangeFiltrationForm>},
        {"ChangeBuildingReference", RunRoomBulkForm<TChangeBuildingReferenceForm>},
        {"ChangeBoundaris", RunRoomBulkForm<TChangeBoundarisForm>},
        {"ChangeCeiling", RunRoomBulkForm<TChangeCeilingForm>},
        {"RoomInitByMakro", RunRoomBulkForm<TChangeRoomByMakroForm>},
        {"RotateRooms", RunRoomBulkForm<TRotateRoomsForm>},
    };
    return dialogs;
}
