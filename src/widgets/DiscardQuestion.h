#pragma once

#include <QString>

class QDialog;
class QWidget;

// Esc and the title bar's close button on a dialog whose fields the user has
// changed ask before the changes are thrown away (IDS_FORMCLOSEQUESTION,
// No by default): No keeps the dialog open as it is, Yes goes on as Esc
// would. A dialog left unchanged closes at once, as before. Elvet, the
// dialog's own button, still discards at once: it says what it does.
//
// The fields are the inputs a user types or sets: the text of editable
// edits, spin boxes, combo boxes and text boxes, the state of check boxes
// and radio buttons, the texts and check marks of lists, trees and tables.
// What they hold when the dialog is run is the opening state: the runner
// calls AskBeforeDiscardingChanges just before it shows the dialog.
void AskBeforeDiscardingChanges(QDialog &dialog);

// Whether a dialog's runner asks so: the dialogs that edit an item say yes
// (the shell's dialog base for all of its dialogs); a prompt or a question
// box says no (a name typed and Esc is a cancel), and so does a dialog that
// asks in its own words. No, where nothing was said.
void SetAsksBeforeDiscarding(QWidget &dialog, bool ask);
bool AsksBeforeDiscarding(const QWidget &dialog);

// The fields of a form, one line each, by object name, in a stable order.
QString FormFieldsSnapshot(const QWidget &form);
