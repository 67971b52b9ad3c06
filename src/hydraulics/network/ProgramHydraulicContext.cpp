#include "ProgramHydraulicContext.h"

#include "core/ProgramState.h"
#include "storage/ProjectContext.h"

namespace {

struct ProgramHydraulicContextSlot {
    HydraulicCalcContext Context;
};

} // namespace

HydraulicCalcContext &ProgramHydraulicContext()
{
    HydraulicCalcContext &context = Program().Slot<ProgramHydraulicContextSlot>().Context;
    // The options of whichever project is open now.
    context.Options = CurrentProjectContext().ProjektOptions;
    return context;
}
