#include "RuleBulkDialogs.h"

#include "ChangeRadiatorForm.h"

#include "ui/rooms/emitters/AdaptRadiatorsForm.h"

const QList<RoomBulkDialog> &RuleBulkDialogs()
{
    static const QList<RoomBulkDialog> dialogs = {
        {"ChangeRadiators",
         [](QWidget *owner) {
             TChangeRadiatorForm form(owner);
             return form.Execute();
         }},
        {"AdaptRadiatorsAction",
         [](QWidget *owner) {
             const AdaptRadiatorsOutcome outcome = RunAdaptRadiatorsForm(owner);
             return TRoomBulkChangeForm::Outcome{outcome.Ok, outcome.Changed};
         }},
    };
    return dialogs;
}
