/*
 * Keeps the two installed import wizards in the program state, each in a slot type of its own so
 * that neither replaces the other; a setter overwrites the earlier function and a getter returns a
 * reference to the stored one.
 */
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

namespace {

struct SaldrinImportWizardSlot {
    SaldrinImportWizard Wizard;
};

} // namespace

void SetSaldrinImportWizard(SaldrinImportWizard wizard)
{
    Program().Slot<SaldrinImportWizardSlot>().Wizard = std::move(wizard);
}

const SaldrinImportWizard &CurrentSaldrinImportWizard()
{
    return Program().Slot<SaldrinImportWizardSlot>().Wizard;
}
