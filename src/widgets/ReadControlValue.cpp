/*
 * Reads numbers out of edit fields, combo boxes and labels through ParseValue, and manages fields
 * that switch between showing a number and taking one. A switchable field carries its unrounded
 * value and digit count as dynamic properties. The fill functions write them, and the later switch
 * or read takes them from there instead of parsing the displayed text.
 */
#include "ReadControlValue.h"

#include "core/Exception.h"
#include "core/FloatFormat.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVariant>

namespace {

float ReadFocusing(QWidget *control, const QString &text, int mode)
{
    try {
        return ParseValue(text, mode, false);
    } catch (const Exception &) {
        // The focus moves before the rethrow, because the caller's handler runs only after this
        // function is left.
        control->setFocus(Qt::OtherFocusReason);
        throw;
    }
}

// The value a switchable field was last filled with, and its digits.
constexpr const char *SwitchableValue = "kvSwitchableValue";
constexpr const char *SwitchableDigits = "kvSwitchableDigits";

} // namespace

float ReadEditValue(QLineEdit *edit, int mode)
{
    return ReadFocusing(edit, edit->text(), mode);
}

float ReadComboValue(QComboBox *combo, int mode)
{
    return ReadFocusing(combo, combo->currentText(), mode);
}

float ReadLabelValue(QLabel *label, int mode)
{
    return ParseValue(label->text(), mode, false);
}

QString SwitchableFieldText(double value, int digits, bool editable)
{
    return editable ? UserFloatToStrF(value, ffGeneral, digits, 0) : DisplayNumber(value, digits);
}

void SetSwitchableField(QLineEdit *edit, double value, int digits, bool editable)
{
    edit->setProperty(SwitchableValue, value);
    edit->setProperty(SwitchableDigits, digits);
    edit->setText(SwitchableFieldText(value, digits, editable));
    edit->setReadOnly(!editable);
}

void ShowSwitchableField(QLineEdit *edit, double value, int digits, bool editable)
{
    // Only the stored value and digits change here; setting the text would wipe out what the user
    // is typing.
    if (editable && !edit->isReadOnly()) {
        edit->setProperty(SwitchableValue, value);
        edit->setProperty(SwitchableDigits, digits);
        return;
    }
    SetSwitchableField(edit, value, digits, editable);
}

void SetSwitchableFieldEditable(QLineEdit *edit, bool editable)
{
    const QVariant value = edit->property(SwitchableValue);
    // Only the step from read-only to editable rewrites the text. A field never filled has no
    // stored value and keeps its text.
    if (editable && edit->isReadOnly() && value.isValid())
        edit->setText(SwitchableFieldText(value.toDouble(), edit->property(SwitchableDigits).toInt(), true));
    edit->setReadOnly(!editable);
}

float ReadSwitchableField(QLineEdit *edit, int mode, float shown)
{
    if (edit->isReadOnly() || !edit->isEnabled()) {
        const QVariant value = edit->property(SwitchableValue);
        return value.isValid() ? value.toFloat() : shown;
    }
    return ReadEditValue(edit, mode);
}
