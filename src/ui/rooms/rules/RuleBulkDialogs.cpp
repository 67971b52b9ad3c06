/*
 * Pairs action names with functions that run the matching dialog on a given owner and report
 * whether it ended with OK and whether anything changed. The list is built on the first call and
 * shared by later ones.
 */
#include "RuleBulkDialogs.h"

#include "ChangeHydraulicsForm.h"
#include "ChangeRadiatorForm.h"

#include "core/Messages.h"

#include "ui/rooms/emitters/AdaptRadiatorsForm.h"

const QList<RoomBulkDialog> &RuleBulkDialogs()
{
    static const QList<RoomBulkDialog> dialogs = {
        {"ChangeRadiators",
         [](QWidget *owner) {
             TChangeRadiatorForm form(owner);
             return form.Execute();
         }},
        {"ChangeHydraulicElements",
         [](QWidget *owner) {
             TChangeHydraulicsForm form(owner);
             const int result = form.RunPlaced();
             // Changed is passed on separately, so a change is reported even when the result is
             // not IDOK.
             return TRoomBulkChangeForm::Outcome{result == IDOK, form.Changed};
         }},
        {"AdaptRadiatorsAction",
         [](QWidget *owner) {
             const AdaptRadiatorsOutcome outcome = RunAdaptRadiatorsForm(owner);
             return TRoomBulkChangeForm::Outcome{outcome.Ok, outcome.Changed};
         }},
    };
    return dialogs;
}
