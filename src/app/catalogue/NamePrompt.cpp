#include "NamePrompt.h"

#include "app/dialogs/ModalRunner.h"
#include "app/dialogs/NewGroupForm.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "widgets/FormPlacement.h"

#include <memory>

std::optional<NamePromptResult> AskNewName(const NamePromptRequest &request)
{
    if (const NamePrompt &prompt = CurrentCatalogueServices().NewName)
        return prompt(request);
    // The sections' two-part prompt belongs to the network dialogs; until
    // they are there every kind takes the plain name.
    std::unique_ptr<TNewGroupForm> form(TNewGroupForm::CreateWithName(
        request.Owner, request.InitialName, request.Group, request.GroupID, request.Type, request.Container));
    const int result = RunModalPlaced(*form);
    if (result != IDOK)
        return std::nullopt;
    return NamePromptResult{form->NewName, form->CreatedItem};
}

void ShowNotAvailable(QWidget *owner)
{
    ShowMessageBox(owner, Languages().TextOrKey(QStringLiteral("IDS_NOTAVAILABLE")), MB_ICONINFORMATION | MB_OK);
}
