#include "ReadControlValue.h"

#include "core/Exception.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

float ReadFocusing(QWidget *control, const QString &text, int mode)
{
    try {
        return ParseValue(text, mode, false);
    } catch (const Exception &) {
        control->setFocus(Qt::OtherFocusReason);
        throw;
    }
}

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
