/*
 * Hands the whole run to RunProgram, with InstallProgramHooks as its callback, and returns its
 * result as the exit code.
 */
#include "app/run/ProgramRun.h"
#include "main/ProgramHooks.h"

int main(int argc, char *argv[])
{
    return RunProgram(argc, argv, InstallProgramHooks);
}
