/*
 * Keeps the CAD import's run-wide values in one slot of the program state. Getters and setters all
 * go through that slot, so the source, separator or wizard one caller sets is what the next caller
 * gets.
 */
#include "CADImportState.h"

#include "core/ProgramState.h"

namespace {

struct CADImportStateSlot {
    int Source = ImportFromArchLine;
    QChar Separator = QLatin1Char('/');
    CADImportWizard Wizard;
    SpreadsheetImportWizard SheetWizard;
};

} // namespace

int ImportSource()
{
    return Program().Slot<CADImportStateSlot>().Source;
}

void SetImportSource(int source)
{
    Program().Slot<CADImportStateSlot>().Source = source;
}

QChar StructurePathSeparator()
{
    return Program().Slot<CADImportStateSlot>().Separator;
}

void SetStructurePathSeparator(QChar separator)
{
    Program().Slot<CADImportStateSlot>().Separator = separator;
}

void SetCADImportWizard(CADImportWizard wizard)
{
    Program().Slot<CADImportStateSlot>().Wizard = std::move(wizard);
}

// Before a wizard is set this is an empty function, and calling it throws std::bad_function_call.
const CADImportWizard &CurrentCADImportWizard()
{
    return Program().Slot<CADImportStateSlot>().Wizard;
}

void SetSpreadsheetImportWizard(SpreadsheetImportWizard wizard)
{
    Program().Slot<CADImportStateSlot>().SheetWizard = std::move(wizard);
}

const SpreadsheetImportWizard &CurrentSpreadsheetImportWizard()
{
    return Program().Slot<CADImportStateSlot>().SheetWizard;
}
