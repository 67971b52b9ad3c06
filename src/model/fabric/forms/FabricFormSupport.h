#pragma once

#include <QString>

#include <functional>

class DBItem;
class QDialog;
class QLabel;
class QWidget;

// What the material and structure dialogs share: numbers shown with a fixed
// count of significant digits, the red status line, the question before a
// cancelled dialog closes and the placement around a modal run.

// A number in the general format with that many significant digits.
QString FabricNumberText(float value, int digits = 5);
// The status line shows a message in red; an empty text clears it.
void ShowFabricStatus(QLabel *status, const QString &text);
// The text of an IDS_ key, the key itself when the language lacks it.
QString FabricText(const QString &key);
// The caption of an item's dialog: its group path, " - " and its name.
QString FabricItemCaption(const DBItem &item);
// Asks, when the program options say so, before a cancelled dialog closes;
// false keeps it open.
bool ConfirmFabricCancel();
// Runs a dialog modally where the user left it last; true for OK.
bool RunFabricDialog(QDialog &dialog);
