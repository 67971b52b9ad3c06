#pragma once

#include <QString>

class QWidget;
class TRegistry;

// Window placement and the dialog scaling of the program options: a form is
// enlarged or shrunk as a whole by DialogsScaling / 100, and fixed dialogs
// become sizeable when SizeableDialogs is on. Sizes are stored unscaled.

// Opens Software, the maker's key and the product key, each created when
// missing; true when all three opened.
bool OpenProgramRegKey(TRegistry &registry, const QString &productKey);
// Before a form is shown: sizeable when asked for, its stored maximised
// state and place (widgets/FormPlacement), then FormScaling.
void ReadScaledPlacement(QWidget *form, const QString &productKey);
// When it closes: the state and place, the size divided by the scaling.
bool WriteScaledPlacement(QWidget *form, const QString &productKey);
// Scales the form's size (unless maximised) and its fonts; nothing at 1.0.
void FormScaling(QWidget *form);
// The scaling in force (1.0 without program options).
float DialogScaling();
