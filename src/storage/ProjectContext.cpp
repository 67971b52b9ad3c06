/*
 * Copies three pointers from the global program state, null ones included.
 */
#include "ProjectContext.h"

#include "core/ProgramState.h"

ProjectContext CurrentProjectContext()
{
    const ProgramState &state = Program();
    return {state.Project, state.ProjektOptions, state.ProgramOptions};
}
