#pragma once

#include <QLineEdit>
#include <QString>
#include <QStringList>

class QColor;
class QComboBox;
class QLabel;
class QLineEdit;
class QTreeWidgetItem;
class QWidget;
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
// A field of a certificate dialog whose text does not read: the dialog says
// so as a warning, naming the field by its label's caption (and its group's,
// when given) and the reason, and the field takes the focus. Always false,
// for the caller to return.
bool RefuseCertificateField(QWidget *dialog, QWidget *field, const QString &caption, const QString &reason);
// The caption of a field for such a message: the group's title and the
// label's text, without their colons and accelerators.
QString CertificateFieldCaption(const QLabel *label, const QString &group = QString());
// A whole number of the field's text, or the field refused with
// IDS_MUSTINTNUMBER.
bool ReadCertificateWholeNumber(QWidget *dialog, QWidget *field, const QString &text, const QString &caption,
                                int &value);
// A number of the edit as ReadEditValue reads it, or the edit refused with
// IDS_WRONGVALUE and the text typed.
bool ReadCertificateNumber(QWidget *dialog, QLineEdit *edit, int mode, const QString &caption, float &value);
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

// A field the project data hold replaces the edit's text; one they leave
// empty keeps what the edit shows.
inline void SetHeldText(QLineEdit *edit, const QString &held)
{
    if (!held.trimmed().isEmpty())
        edit->setText(held.trimmed());
}
// The first line of a free block that holds text.
inline QString FirstHeldLine(const QStringList &lines)
{
    for (const QString &line : lines)
        if (!line.trimmed().isEmpty())
            return line.trimmed();
    return QString();
}

// The project data's construction address, client and years, and its
// certifier's address and registration, into a certificate form that names
// its edits as the unit and registry dialogs do. Every field the project
// data hold is filled (the client's and certifier's names from their free
// blocks when the detailed fields are empty); the others keep their text.
template <class FormUi, class ProjektData>
void ShowProjectConstruction(FormUi &ui, const ProjektData &p)
{
    SetHeldText(ui.OrderName, p.OrderName.trimmed().isEmpty() ? FirstHeldLine(p.Customer) : p.OrderName);
    SetHeldText(ui.ConstructionZipCode, p.ConstructionZipCode);
    SetHeldText(ui.ConstructionCity, p.ConstructionCity);
    SetHeldText(ui.ConstructionStreet, p.ConstructionStreet);
    if (!p.ConstructionStreetType.trimmed().isEmpty()) {
        const int at = ui.ConstructionStreetType->findText(p.ConstructionStreetType.trimmed(), Qt::MatchFixedString);
        if (at >= 0)
            ui.ConstructionStreetType->setCurrentIndex(at);
    }
    SetHeldText(ui.ConstructionHousNr, p.ConstructionHousNr);
    SetHeldText(ui.ConstructionBuilding, p.ConstructionBuilding);
    SetHeldText(ui.ConstructionStairCase, p.ConstructionStairCase);
    SetHeldText(ui.ConstructionFloor, p.ConstructionFloor);
    SetHeldText(ui.ConstructionDoor, p.ConstructionDoor);
    SetHeldText(ui.ConstructionLotNr, p.ConstructionLotNr);
    SetHeldText(ui.YearOfBuilding, p.YearOfBuilding);
    SetHeldText(ui.YearOfModernization, p.YearOfModernization);
}

template <class FormUi, class ProjektData>
void ShowProjectAuditor(FormUi &ui, const ProjektData &p)
{
    SetHeldText(ui.AuditorName, p.AuditorName.trimmed().isEmpty() ? FirstHeldLine(p.Planer) : p.AuditorName);
    SetHeldText(ui.AuditorZipCode, p.AuditorZipCode);
    SetHeldText(ui.AuditorCity, p.AuditorCity);
    SetHeldText(ui.AuditorStreet, p.AuditorStreet);
    if (p.AuditorStreetType >= 0 && p.AuditorStreetType < ui.AuditorStreetType->count())
        ui.AuditorStreetType->setCurrentIndex(p.AuditorStreetType);
    SetHeldText(ui.AuditorHousNr, p.AuditorHousNr);
    SetHeldText(ui.AuditorBuilding, p.AuditorBuilding);
    SetHeldText(ui.AuditorStairCase, p.AuditorStairCase);
    SetHeldText(ui.AuditorFloor, p.AuditorFloor);
    SetHeldText(ui.AuditorDoor, p.AuditorDoor);
    SetHeldText(ui.AuditorPhone, p.AuditorPhone);
    SetHeldText(ui.AuditorEmail, p.AuditorEmail);
    SetHeldText(ui.AuditorRegNr, p.AuditorRegNr);
}
