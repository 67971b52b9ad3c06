#pragma once

#include <QString>

#include <exception>

class QComboBox;
class TConnectionPoint;
class QLineEdit;
class QWidget;

namespace elementforms {

// Whether the main window holds a network calculation, and its mode: the
// element dialogs then show the calculated elements and lock what the
// calculation depends on.
bool NetworkCalculationOpen();
int NetworkStreamIndex();

// The caption of an input field: the label in front of it in its grid row,
// with the head of its column when the grid has one (heating, cooling).
QString FieldCaption(const QWidget *field);
// ReadEditValue whose error names the field: its caption, then the reason.
float ReadField(QLineEdit *edit, int mode);

// A number in the general format with that many significant digits.
QString General(double value, int digits);
// The message of a raised error, whatever its class.
QString ErrorText(const std::exception &error);
// The current-language text of the automatic size entry.
QString AutoText();
// The combo's entry equal to the text selected (none when it lacks one); on
// an editable combo the text itself.
void SetComboText(QComboBox *box, const QString &text);
// The size list's text, empty for the automatic entry.
QString SizeOf(const QComboBox *box);
// A controller's or overflow valve's setting range: "min - max Pa", or the
// one number alone when both are equal.
QString FormatPressureRange(float pressureMin, float pressureMax);
// The catalogue's home page on a web-page button: enabled with the address
// as its hint only when it is a web address.
void SetHomePageButton(QWidget *button, const QString &catalogueText);
// Opens the button's hint when it is a web address.
void OpenHomePageOf(const QWidget *button);

// A regulator's or limiter's connection size: the point's sizes offered for
// a valve into the list, and the list's choice back into the point.
void FillValveConnectionSize(QComboBox *box, TConnectionPoint &point);
void ReadValveConnectionSize(const QComboBox *box, TConnectionPoint &point);

} // namespace elementforms
