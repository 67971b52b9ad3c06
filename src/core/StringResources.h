#pragma once

#include "ProgramState.h"

#include <QString>

// The program's string table: texts the code refers to by number (clipboard
// format names and templates with "#KEY#" markers). Empty for an unknown id.
//
// An entry comes, in this order, from a subsystem's registration, from the
// user's template folder (a file "<id>.rtf" there replaces the program's
// own), from the program's template files (resources/rtf/strings, packed
// into the program) or from the built-in table.
QString StringResource(int id);

// Adds or replaces an entry: subsystems add the templates of their reports at
// registration, next to their kinds. An empty text hides the entry. The
// registrations are the program state's, like the kinds.
void RegisterStringResource(int id, const QString &text);
// Runs registerTexts (a lambda, each its own) the first time the program
// state asks for it: a subsystem's templates, registered on first use.
template <class RegisterTexts>
void RegisterStringResourcesOnce(RegisterTexts registerTexts)
{
    struct Registered {
        bool Done = false;
    };
    bool &done = Program().Slot<Registered>().Done;
    if (!done) {
        done = true;
        registerTexts();
    }
}

// The folder whose "<id>.rtf" files replace the program's templates (empty:
// none). The files are UTF-8 text; a line break at a file's end stands for
// the CR LF that ends the template's paragraph.
void SetUserTemplateFolder(const QString &folder);
QString UserTemplateFolder();

// The template text of a file's bytes as the string table holds it.
QString TemplateFileText(const QByteArray &bytes);
