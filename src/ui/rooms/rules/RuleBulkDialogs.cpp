#include "RuleBulkDialogs.h"

#include "ChangeRadiatorForm.h"

const QList<RoomBulkDialog> &RuleBulkDialogs()
{
    static const QList<RoomBulkDialog> dialogs = {
        {"ChangeRadiators",
         [](QWidget *owner) {
             TChangeRadiatorForm form(owner);
             return form.Execute();
         }},
    };
    return dialogs;
}
