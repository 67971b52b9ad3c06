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

// A number in a field that takes typing only at times (a medium's density,
// viscosity and specific heat, typed only for a user-defined medium). While
// the field only shows it, it is written as every shown number is, a power
// of ten in superscripts (DisplayNumber: "3,644×10⁻⁷"); while it takes
// typing, in the general form that ReadEditValue reads back ("3,644E-7").
QString SwitchableFieldText(double value, int digits, bool editable);
// Fills such a field in the form of its state and makes it read-only
// unless editable; the field keeps the value for a later change of state.
void SetSwitchableField(QLineEdit *edit, double value, int digits, bool editable);
// The same, except that a field that took typing before and still does
// keeps what is typed in it.
void ShowSwitchableField(QLineEdit *edit, double value, int digits, bool editable);
// Makes such a field editable or read-only; one that only showed its value
// and now takes typing is rewritten in the form ReadEditValue reads.
void SetSwitchableFieldEditable(QLineEdit *edit, bool editable);
// The value of such a field: read from it while it takes typing (enabled and
// not read-only), else the value it was last filled with (`shown` when it
// was filled otherwise), so that a field that only shows a value gives it
// unrounded.
float ReadSwitchableField(QLineEdit *edit, int mode, float shown);
