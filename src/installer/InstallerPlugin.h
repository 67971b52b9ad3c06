#pragma once

// The installer's page that asks where the databases and the sample projects
// go: a shared library of its own (libkvinstdll.so) that the installer loads
// and calls through the three entries below. It shares no code and no data
// with the program.
//
// The installer calls every entry from its user-interface thread, in this
// order: AdvancedEntry, EntryPoint1_5 (for any page language but Hungarian),
// then EntryPoint10 once or more. The page hands its answer back as three
// installer variables: "<AppData>" the database folder, "<UniqueDir>" the
// same folder when it is not the user's own data folder, "<UserProfile>" the
// sample-projects folder. Texts are UTF-8.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Reads an installer variable ("<InstallDir>", with its brackets); null or
// an empty text when it has none.
typedef const char *(*KvGetInstallerVariable)(const char *name);
// Sets an installer variable.
typedef void (*KvSetInstallerVariable)(const char *name, const char *value);

// The installer's record. The installer owns it; the page keeps its address
// and uses only the named entries, which stand at the offsets the page
// expects (the picture at 24, the two functions at 40 and 48).
struct KvInstallerRecord {
    void *InstallerOwn[3];
    // The picture at the left of the page: a QImage of the installer's, or null.
    const void *Bitmap;
    void *InstallerOwn2;
    KvGetInstallerVariable GetVariable;
    KvSetInstallerVariable SetVariable;
};

// Keeps the record's address; 1.
typedef int32_t (*KvAdvancedEntry)(struct KvInstallerRecord *record);
// Keeps the page language (1 English, 1048 Romanian, anything else
// Hungarian); the first value is not used; 1.
typedef int32_t (*KvEntryPoint1_5)(int32_t unused, int32_t language);
// Runs the page over the installer's window (a QWidget) and sets the
// variables: 1 next, 2 back. Without a window (a silent installation) the
// choices come from "Options.ini" in "<SetupDir>", in the section named by
// the last folder of "<InstallDir>".
typedef int32_t (*KvEntryPoint10)(void *window);

#ifdef __cplusplus
}
#endif
