#include "WizardHooks.h"

#include "core/ProgramState.h"

namespace {

struct gbXMLImportWizardSlot {
    gbXMLImportWizard Wizard;
};

} // namespace

void SetgbXMLImportWizard(gbXMLImportWizard wizard)
{
    Program().Slot<gbXMLImportWizardSlot>().Wizard = std::move(wizard);
}

const gbXMLImportWizard &CurrentgbXMLImportWizard()
{
    return Program().Slot<gbXMLImportWizardSlot>().Wizard;
}
