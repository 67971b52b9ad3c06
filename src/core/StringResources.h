#pragma once

#include <QString>

// The program's string table: texts the code refers to by number (clipboard
// format names and templates with "#KEY#" markers). Empty for an unknown id.
QString StringResource(int id);

// Adds or replaces an entry: subsystems add the templates of their reports at
// registration, next to their kinds.
void RegisterStringResource(int id, const QString &text);
