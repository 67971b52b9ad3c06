#pragma once

#include <functional>

// Runs the program: the application object and its names, the exit-signal
// handler, the program state, the prompt service and the clipboard, the
// subsystems' hooks (installHooks, given by the program above the shell),
// automation, the splash, the main window on the command line's files and
// the built-in climate. The exit code of the event loop, or 1 when the
// start-up failed (said in a message).
int RunProgram(int argc, char *argv[], const std::function<void()> &installHooks);
