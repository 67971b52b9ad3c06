#pragma once

#include <QString>

class QHBoxLayout;
class QPushButton;
class QWidget;

// The dialogs' button row, right-aligned: OK (the default button), the
// cancel button with its caption ("Elvet", "Bezár") and Help, each named
// after its field.
QHBoxLayout *CreateOkCancelHelpRow(QWidget *dialog, const QString &cancelCaption, QPushButton *&ok,
                                   QPushButton *&cancel, QPushButton *&help);
