#pragma once

#include "core/ParseValue.h"

class QComboBox;
class QLabel;
class QLineEdit;

// ParseValue of a control's text, the empty text not allowed. On a bad entry
// the edit field or combo box takes the keyboard focus before the error goes
// on, so that the dialog's message leaves the user in that field.
float ReadEditValue(QLineEdit *edit, int mode);
float ReadComboValue(QComboBox *combo, int mode);
// The same for a label's text; the focus stays where it is.
float ReadLabelValue(QLabel *label, int mode);
