#pragma once

#include <QString>

class TProgramOptions;

// Switches the window style. An empty file name returns to the built-in
// style "Windows". A style file is a Qt style sheet, named by its base name;
// while a style of its name is loaded, that one is switched to.
// A file that cannot be read or is empty changes nothing and answers false;
// the options keep the name.
bool ApplyTheme(TProgramOptions &options, const QString &fileName);
