#pragma once

// Every test of a test program runs as if it ran alone: each gets a fresh
// program state, so that what it registers or installs there (item kinds and
// dialogs, print kinds, commands, hooks, languages, remembered choices) goes
// with it, and the process-wide settings below the program state (the
// settings and secrets folders, the secret store's back end, the file size
// cap, Qt's test paths, the default locale) are put back as they were before
// it. Installed once, by each test program's main, after GoogleTest is
// initialised.
void InstallTestIsolation();
// The same for the window tests' application: its style and style sheet.
void InstallWindowTestIsolation();

// Runs the tests: 0 when every test that ran passed. When the environment
// names KV_SKIPPED_EXIT_CODE (CTest's suites do, cmake/TestSuites.cmake), a
// run whose tests passed but some of which were skipped answers that code,
// so CTest shows the suite as skipped rather than as passed.
int RunTests();
