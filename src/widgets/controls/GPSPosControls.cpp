/*
 * Moves a coordinate between a component and its four dialog controls. Both ways use the combo's
 * item index directly as the component's Type, so the order of its two items must follow that
 * value.
 */
#include "GPSPosControls.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "widgets/ReadControlValue.h"
#include "core/FloatFormat.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLocale>

namespace {

qint16 ReadInteger(QLineEdit *edit)
{
    try {
        // The bounds are the limits of qint16, so a value within them passes the cast unchanged.
        return qint16(StrToInt(edit->text(), -32768, 32767));
    } catch (const Exception &) {
        edit->setFocus();
        throw;
    }
}

} // namespace

void ShowInControls(const TGPSPosComponent &component, QComboBox *type, QLineEdit *degree, QLineEdit *minute,
                    QLineEdit *second)
{
    type->setCurrentIndex(component.Type);
    degree->setText(QString::number(component.Degree));
    minute->setText(QString::number(component.Minute));
    second->setText(DisplayFixed(double(component.Second), 2));
}

void ReadFromControls(TGPSPosComponent &component, QComboBox *type, QLineEdit *degree, QLineEdit *minute,
                      QLineEdit *second)
{
    // Collected in a local first: a bad second must not leave a new degree and minute in the
    // caller's component.
    TGPSPosComponent read;
    const int index = type->currentIndex();
    // A combo with nothing chosen gives -1 and raises here too.
    if (index != 0 && index != 1) {
        type->setFocus();
        throw Exception(Languages().TextOrKey(QStringLiteral("IDS_GPSTYPEERROR")) + QLatin1Char(' ')
                        + QString::number(index));
    }
    read.Type = qint16(index);
    read.Degree = ReadInteger(degree);
    read.Minute = ReadInteger(minute);
    read.Second = ReadEditValue(second, PV_ANY);
    component = read;
}
