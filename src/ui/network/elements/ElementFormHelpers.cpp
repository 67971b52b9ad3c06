/*
 * Gives the network element dialogs their shared reading and showing of fields: a number that
 * fails to read raises its error again with the caption of its field in front. The caption is
 * taken from the grid layout around the field, so callers need not pass it. Home page buttons keep
 * their address in the tooltip, which is where the opening function looks for it.
 */
#include "ElementFormHelpers.h"

#include "hydraulics/network/ConnectionPoint.h"

#include "ui/rooms/emitters/EmitterFormHelpers.h"

#include "core/Exception.h"
#include "core/FloatFormat.h"
#include "widgets/ReadControlValue.h"
#include "core/Languages.h"
#include "hydraulics/network/ProgramHydraulicContext.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace elementforms {

bool NetworkCalculationOpen()
{
    return ProgramHydraulicContext().NetworkOpen;
}

int NetworkStreamIndex()
{
    return ProgramHydraulicContext().StreamIndex;
}

// Example: a field in row 3, column 2 beside the label "Flow", under the head "Cooling" in row 0
// whose column 0 is empty, gives "Flow (Cooling)". Without a parent, or when no grid holds the
// field, the result is empty.
QString FieldCaption(const QWidget *field)
{
    const QWidget *parent = field ? field->parentWidget() : nullptr;
    if (!parent)
        return {};
    for (QGridLayout *grid : parent->findChildren<QGridLayout *>()) {
        const int index = grid->indexOf(field);
        if (index < 0)
            continue;
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(index, &row, &column, &rows, &columns);
        const auto labelAt = [grid](int r, int c) -> const QLabel * {
            const QLayoutItem *item = grid->itemAtPosition(r, c);
            return item ? qobject_cast<const QLabel *>(item->widget()) : nullptr;
        };
        QString caption;
        if (const QLabel *label = labelAt(row, 0); label && label != field)
            caption = label->text();
        // A row of column heads has no caption of its own in front.
        for (int r = 0; column > 0 && r < row; ++r)
            if (const QLabel *head = labelAt(r, column); head && !grid->itemAtPosition(r, 0)) {
                caption += QStringLiteral(" (") + head->text() + QLatin1Char(')');
                break;
            }
        return caption;
    }
    return {};
}

float ReadField(QLineEdit *edit, int mode)
{
    try {
        return ReadEditValue(edit, mode);
    } catch (const std::exception &e) {
        const QString caption = FieldCaption(edit);
        throw Exception(caption.isEmpty() ? ErrorText(e) : caption + QLatin1Char(' ') + ErrorText(e));
    }
}

QString General(double value, int digits)
{
    return UserFloatToStrF(value, ffGeneral, digits, 0);
}

QString ErrorText(const std::exception &error)
{
    return emitterforms::ErrorText(error);
}

QString AutoText()
{
    return Languages().TextOrKey(QStringLiteral("IDS_AUTO"));
}

void SetComboText(QComboBox *box, const QString &text)
{
    // findText gives -1 for a text the list lacks, which clears the selection; an editable box is
    // still given the text afterwards.
    box->setCurrentIndex(box->findText(text));
    if (box->isEditable())
        box->setEditText(text);
}

QString SizeOf(const QComboBox *box)
{
    const QString text = box->currentText();
    // The automatic entry is recognised by its text, so the list must have been filled in the
    // language that is current now.
    return text == AutoText() ? QString() : text;
}

QString FormatPressureRange(float pressureMin, float pressureMax)
{
    // 5000 and 20000 give "5000 - 20000 Pa"; 5000 and 5000 give "5000".
    if (pressureMin == pressureMax)
        return General(pressureMin, 15);
    return General(pressureMin, 15) + QStringLiteral(" - ") + General(pressureMax, 15) + QStringLiteral(" Pa");
}

void SetHomePageButton(QWidget *button, const QString &catalogueText)
{
    if (!button)
        return;
    const QString web = emitterforms::WebHomePage(catalogueText);
    button->setEnabled(!web.isEmpty());
    button->setToolTip(web);
}

void OpenHomePageOf(const QWidget *button)
{
    if (button && !button->toolTip().isEmpty())
        emitterforms::OpenHomePage(button->toolTip());
}

void FillValveConnectionSize(QComboBox *box, TConnectionPoint &point)
{
    ConnectionSizeCombo entries;
    point.FillSizeCombo(entries, TConnectionPoint::OfferValve);
    box->clear();
    box->addItems(entries.Items);
    SetComboText(box, entries.Text);
}

void ReadValveConnectionSize(const QComboBox *box, TConnectionPoint &point)
{
    // The point reads its choice through the same structure that filled the list, so the entries
    // are rebuilt from the box before its current text is added.
    ConnectionSizeCombo entries;
    for (int i = 0; i < box->count(); ++i)
        entries.Items << box->itemText(i);
    entries.Text = box->currentText();
    point.ReadSizeCombo(entries);
}

} // namespace elementforms
