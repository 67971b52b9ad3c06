#pragma once

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QTreeWidgetItem;
class TListViewWithHeader;
struct TListItem;

// Shared steps of the certificate's dialogs.

// The street type a list shows: the number of the key IDS_VATISTREETTYPES+n
// whose current text it shows, -1 for none (or a text no longer among the
// keys); and the list's choice of a stored number.
qint16 StreetTypeOfList(const QComboBox *box);
void SelectStreetType(QComboBox *box, qint16 type);
// Delete and Backspace empty the drop-down list's choice.
void ClearChoiceOnDelete(QComboBox *box);
// Refills the day list for the month chosen and selects the day; 0 takes
// the day the list shows. February has 29 days whatever the year; a day
// outside the month becomes 1.
void FillDayList(QComboBox *monthList, QComboBox *dayList, int day);
// A whole number of the text; false for anything else.
bool ReadWholeNumber(const QString &text, int &value);
// A number in fixed notation with the user's decimal separator.
QString CertificateFixedText(double value, int decimals);
// A list row from the texts of a model row.
QTreeWidgetItem *AddListRow(TListViewWithHeader *list, const TListItem &item);
// The label's text colour (invalid: the window text's).
void SetLabelColour(QLabel *label, const QColor &colour);
// The postal code of the edit looked up with the program's service; the
// chosen address's settlement goes into the city edit. A code that is not
// four characters long does nothing.
void LookupCity(QWidget *owner, QLineEdit *zipCode, QLineEdit *city, const class TProgramOptions *options);
