#pragma once

#include <QString>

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

// The project data's construction address, client and years, and its
// certifier's address and registration, into a certificate form that names
// its edits as the unit and registry dialogs do.
template <class FormUi, class ProjektData>
void ShowProjectConstruction(FormUi &ui, const ProjektData &p)
{
    ui.OrderName->setText(p.OrderName);
    ui.ConstructionZipCode->setText(p.ConstructionZipCode);
    ui.ConstructionCity->setText(p.ConstructionCity);
    ui.ConstructionStreet->setText(p.ConstructionStreet);
    ui.ConstructionStreetType->setCurrentIndex(
        p.ConstructionStreetType.isEmpty() ? -1 : ui.ConstructionStreetType->findText(p.ConstructionStreetType));
    ui.ConstructionHousNr->setText(p.ConstructionHousNr);
    ui.ConstructionBuilding->setText(p.ConstructionBuilding);
    ui.ConstructionStairCase->setText(p.ConstructionStairCase);
    ui.ConstructionFloor->setText(p.ConstructionFloor);
    ui.ConstructionDoor->setText(p.ConstructionDoor);
    ui.ConstructionLotNr->setText(p.ConstructionLotNr);
    ui.YearOfBuilding->setText(p.YearOfBuilding);
    ui.YearOfModernization->setText(p.YearOfModernization);
}

template <class FormUi, class ProjektData>
void ShowProjectAuditor(FormUi &ui, const ProjektData &p)
{
    ui.AuditorName->setText(p.AuditorName);
    ui.AuditorZipCode->setText(p.AuditorZipCode);
    ui.AuditorCity->setText(p.AuditorCity);
    ui.AuditorStreet->setText(p.AuditorStreet);
    ui.AuditorStreetType->setCurrentIndex(p.AuditorStreetType < ui.AuditorStreetType->count() ? p.AuditorStreetType
                                                                                               : -1);
    ui.AuditorHousNr->setText(p.AuditorHousNr);
    ui.AuditorBuilding->setText(p.AuditorBuilding);
    ui.AuditorStairCase->setText(p.AuditorStairCase);
    ui.AuditorFloor->setText(p.AuditorFloor);
    ui.AuditorDoor->setText(p.AuditorDoor);
    ui.AuditorPhone->setText(p.AuditorPhone);
    ui.AuditorEmail->setText(p.AuditorEmail);
    ui.AuditorRegNr->setText(p.AuditorRegNr);
}
