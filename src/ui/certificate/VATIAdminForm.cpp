/*
 * Moves the administrative data of a building between Building::EQAdmin and the controls of the
 * form. The constructor fills the choice lists first, because LoadFromAdmin then selects entries
 * in them by text or by row. StoreAdminData is the way back: it copies the controls, parses the
 * numbers and then runs the mandatory checks, and both OK and saving to a file depend on its
 * result. Loading from a file goes the other way, into the building and from there into the
 * controls. The form works on the caller's Building by reference, so that object has to outlive
 * it, while the project data is optional and only read.
 */
#include "VATIAdminForm.h"

#include "CertificateDialogs.h"
#include "CertificateFormSupport.h"
#include "ui_VATIAdminForm.h"

#include "app/dialogs/ModalRunner.h"
#include "core/Exception.h"
#include "core/KeyedTexts.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ParseValue.h"
#include "core/TextHelpers.h"
#include "widgets/KeyedTextControls.h"
#include "widgets/ReadControlValue.h"
#include "widgets/CollatedLists.h"
#include "energy/certificate/registry/AdminDataFile.h"
#include "model/buildings/Building.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjektData.h"

#include <QDate>
#include <QListWidget>
#include <QMouseEvent>

namespace {

// The client's country codes: Hungary first and again in its place.
const char *const VATICountryCodes =
    "HU AD AE AF AG AI AL AM AN AO AQ AR AS AT AU AW AX AZ BA BB BD BE BF BG BH BI BJ BL BM BN BO BQ BR BS BT BV BW "
    "BY BZ CA CC CD CF CG CH CI CK CL CM CN CO CR CU CV CW CX CY CZ DE DJ DK DM DO DZ EC EE EG EH ER ES ET FI FJ FK "
    "FM FO FR GA GB GD GE GF GG GH GI GL GM GN GP GQ GR GS GT GU GW GY HK HM HN HR HT HU ID IE IL IM IN IO IQ IR IS "
    "IT JE JM JO JP KE KG KH KI KM KN KP KR KW KY KZ LA LB LC LI LK LR LS LT LU LV LY MA MC MD ME MF MG MH MK ML MM "
    "MN MO MP MQ MR MS MT MU MV MW MX MY MZ NA NB NC NE NF NG NI NL NO NP NR NU NZ OM PA PE PF PG PH PK PL PM PN PR "
    "PS PT PW PY QA RE RO RS RU RW SA SB SC SD SE SG SH SI SJ SK SL SM SN SO SR SS ST SV SX SY SZ TC TD TF TG TH TJ "
    "TK TL TM TN TO TR TT TV TW TZ UA UG UM US UY UZ VA VC VE VG VI VN VU W1 WF WS XK YE YT ZA ZM ZW";

// The renewable energy entries, bits 0 to 6.
const char *const VATIRenewableEnergies[] = {"napenergia",    "szélenergia", "geotermikus", "szerves anyag",
                                             "hőszivattyú",   "kombinált",   "egyéb"};

QString VATIXmlFilter()
{
    return Languages().TextOrKey(QStringLiteral("IDS_XML"));
}

// Input of blanks alone becomes an empty string here, which is what lets the isEmpty checks of
// StoreAdminData catch it.
QString VATITrimmed(const QLineEdit *edit)
{
    return edit->text().trimmed();
}

QString VATIText(const QString &key)
{
    return Languages().GetLanguageText(key);
}

} // namespace

// The order matters: lists, then the decree group, then LoadFromAdmin. A list filled after loading
// would have no entry to select, and the stored value would be shown as no choice.
TVATIAdminForm::TVATIAdminForm(QWidget *owner, Building &building, const TProjektData *projektData)
    : TKVDialog(owner, 306), m_ui(std::make_unique<Ui::TVATIAdminForm>()), m_building(building), m_projektData(projektData)
{
    m_ui->setupUi(this);
    // The row of an entry is its bit number in TypeOfRenewableEnergy, so reordering or inserting
    // an entry changes the meaning of masks already stored.
    for (const char *entry : VATIRenewableEnergies) {
        auto *item = new QListWidgetItem(QString::fromUtf8(entry), m_ui->TypeOfRenewableEnergy);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // A list item shows a check box only once it has a check state, so the unchecked state is
        // set explicitly.
        item->setCheckState(Qt::Unchecked);
    }
    // Each piece of the code string but the last ends in a blank; without it the codes at the
    // seam, such as BW and BY, would merge into one entry. Since HU is listed twice, findText
    // returns the first match, row 0, for a stored HU.
    m_ui->OrderCountryCode->addItems(QString::fromLatin1(VATICountryCodes).split(QLatin1Char(' ')));
    FinishForm();
    FillItemsFromTexts(m_ui->SubjectOfCalculation, QStringLiteral("IDS_SUBJECTOFCALCULATION+"));
    FillItemsFromTexts(m_ui->ConstructionStreetType, QStringLiteral("IDS_VATISTREETTYPES+"));
    // After sorting, the row no longer has to equal the street type's code. That is why loading
    // and storing go through SelectStreetType and StreetTypeOfList and not through the current
    // index.
    SortComboTexts(m_ui->ConstructionStreetType);
    FillItemsFromTexts(m_ui->Technology, QStringLiteral("IDS_BUILDINGTECHNOLOGY+"));
    FillItemsFromTexts(m_ui->UsingMode, QStringLiteral("IDS_BUILDINGFUNCTION+"));
    // This list has to keep its order, as the building stores the chosen row number itself.
    FillItemsFromTexts(m_ui->CauseOfModify, QStringLiteral("IDS_CAUSEOFMODIFY+"));
    // Rows 0 and 1 are the values of TGPSPosComponent::Type, which is set and read as the row.
    for (int i = 0; i < 2; ++i) {
        m_ui->LatitudeType->addItem(VATIText(QStringLiteral("IDS_LATITUDES+%1").arg(i)));
        m_ui->LongitudeType->addItem(VATIText(QStringLiteral("IDS_LONGITUDES+%1").arg(i)));
    }
    // These boxes may stand without a choice. StoreAdminData turns index -1 into an empty text for
    // the country, subject, technology and using mode, and into a missing CAUSEOFMODIFY option for
    // the cause.
    for (QComboBox *box : {m_ui->OrderCountryCode, m_ui->ConstructionStreetType, m_ui->SubjectOfCalculation,
                           m_ui->Technology, m_ui->UsingMode, m_ui->CauseOfModify})
        ClearChoiceOnDelete(box);

    // The purpose is kept in the base language, so it is compared with the base language texts
    // whatever language the program shows.
    const QString p0 = Languages().GetLanguageTextOf(BaseLanguageName(), QStringLiteral("IDS_PURPOSEOFMAKING+0"));
    const QString p1 = Languages().GetLanguageTextOf(BaseLanguageName(), QStringLiteral("IDS_PURPOSEOFMAKING+1"));
    const QString &purpose = building.EQAdmin.PurposeOfMaking;
    // Only the first two purposes involve a decree. The visibility set here also steers
    // StoreAdminData, which reads and checks the decree fields only while the group is not hidden.
    m_ui->DecreeGroupBox->setVisible(!purpose.isEmpty() && (purpose == p0 || purpose == p1));
    // Under purpose 0 the three decree captions lose their underline, in line with StoreAdminData,
    // which insists on authority and number only under purpose 1.
    if (!purpose.isEmpty() && purpose == p0)
        for (QLabel *label : {m_ui->Label17, m_ui->Label19, m_ui->Label24}) {
            QFont font = m_ui->Label17->font();
            font.setUnderline(false);
            label->setFont(font);
        }
    // Rows run from 0 to 11 and stored months from 1 to 12, so March is row 2 and month 3.
    for (int m = 0; m < 12; ++m) {
        m_ui->Month->addItem(VATIText(QStringLiteral("IDS_MONTH+%1").arg(m)));
        m_ui->DecreeMonth->addItem(VATIText(QStringLiteral("IDS_MONTH+%1").arg(m)));
    }
    // Double clicks on the suggested area reach the form through eventFilter.
    m_ui->ConstructionNettoAreaSuggestion->installEventFilter(this);
    LoadFromAdmin();

    connect(m_ui->OKButton, &QPushButton::clicked, this, &TVATIAdminForm::OKButtonClick);
    connect(m_ui->CancelButton, &QPushButton::clicked, this, &TVATIAdminForm::reject);
    connect(m_ui->SaveToFile, &QPushButton::clicked, this, &TVATIAdminForm::SaveToFileClick);
    connect(m_ui->LoadFromFile, &QPushButton::clicked, this, &TVATIAdminForm::LoadFromFileClick);
    connect(m_ui->DateButton, &QPushButton::clicked, this, &TVATIAdminForm::DateButtonClick);
    connect(m_ui->FillOrderButton, &QPushButton::clicked, this, &TVATIAdminForm::FillOrderButtonClick);
    connect(m_ui->FillConstructionButton, &QPushButton::clicked, this, &TVATIAdminForm::FillConstructionButtonClick);
    connect(m_ui->FillAuditorButton, &QPushButton::clicked, this, &TVATIAdminForm::FillAuditorButtonClick);
    // The clicked and activated signals come from the user only, not from setChecked or
    // setCurrentIndex. Code that sets these controls therefore has to call UpdateGPSControls or
    // FillDays itself, as LoadFromAdmin and DateButtonClick do.
    connect(m_ui->HasGPSPos, &QCheckBox::clicked, this, &TVATIAdminForm::UpdateGPSControls);
    connect(m_ui->Month, &QComboBox::activated, this, [this] { MonthChange(m_ui->Month); });
    connect(m_ui->DecreeMonth, &QComboBox::activated, this, [this] { MonthChange(m_ui->DecreeMonth); });
}

// Defined here and not in the header, because the unique_ptr needs the complete Ui class to delete
// it.
TVATIAdminForm::~TVATIAdminForm() = default;

// Takes the double click on the suggested area and reports it as handled; every other event goes
// on to the base class.
bool TVATIAdminForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->ConstructionNettoAreaSuggestion && event->type() == QEvent::MouseButtonDblClick) {
        ConstructionNettoAreaSuggestionDblClick();
        return true;
    }
    return TKVDialog::eventFilter(watched, event);
}

// The month box is passed along with the day box, so the month has to be selected before the call.
// Callers give the day to show, or 0 after a change of month.
void TVATIAdminForm::FillDays(QComboBox *monthList, QComboBox *dayList, int day)
{
    FillDayList(monthList, dayList, day);
}

// Only enables or disables: the figures stay in the edits when the box is cleared, and come back
// into use when it is checked again.
void TVATIAdminForm::UpdateGPSControls()
{
    const bool on = m_ui->HasGPSPos->isChecked();
    // The list type is spelled out because the braces mix combo boxes, edits and labels, from
    // which no common pointer type can be deduced.
    for (QWidget *w : std::initializer_list<QWidget *>{
             m_ui->LatitudeType, m_ui->LatitudeDegree, m_ui->LatitudeMinute, m_ui->LatitudeSecond, m_ui->LongitudeType,
             m_ui->LongitudeDegree, m_ui->LongitudeMinute, m_ui->LongitudeSecond, m_ui->Label30, m_ui->Label31,
             m_ui->Label32, m_ui->Label33, m_ui->Label34})
        w->setEnabled(on);
}

// Fills the controls from the building, at construction and again after a file was loaded. It also
// writes to the building in two places: the default position from the project, and today's date
// when no date is set yet.
void TVATIAdminForm::LoadFromAdmin()
{
    Building::EQAdminGroup &a = m_building.EQAdmin;
    m_ui->OrderName->setText(a.Order.Name);
    m_ui->OrderZipCode->setText(a.Order.ZipCode);
    m_ui->OrderCity->setText(a.Order.City);
    m_ui->OrderAddress->setText(a.Order.Address);
    m_ui->OrderEmail->setText(a.Order.Email);
    // An empty or unknown code gives -1 from findText, which leaves the box without a choice.
    m_ui->OrderCountryCode->setCurrentIndex(m_ui->OrderCountryCode->findText(a.Order.CountryCode));
    m_ui->AuditorName->setText(a.Auditor.Name);
    m_ui->AuditorZipCode->setText(a.Auditor.ZipCode);
    m_ui->AuditorCity->setText(a.Auditor.City);
    m_ui->AuditorAddress->setText(a.Auditor.Address);
    m_ui->AuditorRegNr->setText(a.Auditor.RegNr);
    Building::EQConstruction &c = a.Construction;
    m_ui->ConstructionName->setText(c.Name);
    m_ui->ConstructionZipCode->setText(c.ZipCode);
    m_ui->ConstructionCity->setText(c.City);
    m_ui->ConstructionCityPart->setText(c.CityPart);
    // A street type of -2 is the stored mark for a building without a street address. The street
    // controls are then left as they are, since StoreAdminData clears the matching members while
    // the box is checked.
    m_ui->NoAddressCheckBox->setChecked(c.VATIStreetType == -2);
    if (c.VATIStreetType != -2) {
        m_ui->ConstructionStreet->setText(c.Street);
        SelectStreetType(m_ui->ConstructionStreetType, c.VATIStreetType);
        m_ui->ConstructionHousNr->setText(c.HousNr);
        m_ui->ConstructionBuilding->setText(c.Building);
        m_ui->ConstructionStairCase->setText(c.StairCase);
        m_ui->ConstructionFloor->setText(c.Floor);
        m_ui->ConstructionDoor->setText(c.Door);
    }
    m_ui->ConstructionLotNr->setText(c.LotNr);
    m_ui->HasGPSPos->setChecked(c.HasGPSPos != 0);
    // Has to come before the components are shown: c refers into the same building, so a position
    // set by this call is the one displayed below.
    if (m_projektData)
        m_building.DefaultGPSPosFromProject(m_projektData->GPSPos);
    const auto showComponent = [](const TGPSPosComponent &p, QComboBox *type, QLineEdit *degree, QLineEdit *minute,
                                  QLineEdit *second) {
        type->setCurrentIndex(p.Type);
        degree->setText(QString::number(p.Degree));
        minute->setText(QString::number(p.Minute));
        second->setText(CertificateFixedText(p.Second, 2));
    };
    showComponent(c.GPSPos.Latitude, m_ui->LatitudeType, m_ui->LatitudeDegree, m_ui->LatitudeMinute,
                  m_ui->LatitudeSecond);
    showComponent(c.GPSPos.Longitude, m_ui->LongitudeType, m_ui->LongitudeDegree, m_ui->LongitudeMinute,
                  m_ui->LongitudeSecond);
    // Needed because the setChecked above does not emit clicked.
    UpdateGPSControls();
    m_ui->ConstructionNettoArea->setText(CertificateFixedText(c.NettoArea, 2));
    // The heated area stands beside the field as a proposal in brackets; a double click on it
    // copies the number into the edit.
    m_ui->ConstructionNettoAreaSuggestion->setText(QStringLiteral("(") +
                                                   CertificateFixedText(m_building.GetHeatedArea(), 2) +
                                                   QStringLiteral(")"));
    Building::EQAuditor &date = a.Auditor;
    // Year 0 means that no date was given yet. Today is written into the building itself, so the
    // controls below show it like any stored date.
    if (date.Year == 0) {
        const QDate today = QDate::currentDate();
        date.Year = qint16(today.year());
        date.Month = qint16(today.month());
        date.Day = qint16(today.day());
    }
    m_ui->Year->setText(QString::number(date.Year));
    // The stored month counts from 1: 3 selects row 2. A month of 0 becomes -1, no choice, and
    // StoreAdminData turns that back into 0.
    m_ui->Month->setCurrentIndex(date.Month - 1);
    FillDays(m_ui->Month, m_ui->Day, date.Day);
    // For display only; StoreAdminData does not write the purpose back.
    m_ui->PurposeOfMaking->setText(TranslateListText(a.PurposeOfMaking, QStringLiteral("IDS_PURPOSEOFMAKING+")));
    m_ui->DecreeAuthority->setText(a.Decree.Authority);
    m_ui->DecreeRegNr->setText(a.Decree.RegNr);
    m_ui->DecreeYear->setText(QString::number(a.Decree.Year));
    m_ui->DecreeMonth->setCurrentIndex(a.Decree.Month - 1);
    FillDays(m_ui->DecreeMonth, m_ui->DecreeDay, a.Decree.Day);
    // Looks up the shown text of a value stored in the base language. An empty value is set to no
    // choice directly, and a text that is not in the list ends as -1 as well.
    const auto selectText = [](QComboBox *box, const QString &stored, const char *stem) {
        const QString shown = TranslateListText(stored, QString::fromLatin1(stem));
        box->setCurrentIndex(shown.isEmpty() ? -1 : box->findText(shown, Qt::MatchExactly));
    };
    selectText(m_ui->SubjectOfCalculation, a.SubjectOfCalculation, "IDS_SUBJECTOFCALCULATION+");
    selectText(m_ui->Technology, a.Technology, "IDS_BUILDINGTECHNOLOGY+");
    selectText(m_ui->UsingMode, a.UsingMode, "IDS_BUILDINGFUNCTION+");
    // Row i shows bit i: a stored 5 is binary 101 and checks rows 0 and 2.
    for (int i = 0; i < m_ui->TypeOfRenewableEnergy->count(); ++i)
        m_ui->TypeOfRenewableEnergy->item(i)->setCheckState((a.TypeOfRenewableEnergy & (1 << i)) ? Qt::Checked
                                                                                                  : Qt::Unchecked);
    m_ui->OldHETNumber->setText(a.OldHETNumber);
    // The code is a set of letters, one for each box, found in any order: "IE" checks the first
    // and the third box.
    if (a.ModifyOptions.HasOption(QStringLiteral("CODE"))) {
        const QString code = a.ModifyOptions.GetValue(QStringLiteral("CODE"));
        m_ui->ModifiedPart0->setChecked(code.contains(QLatin1Char('I')));
        m_ui->ModifiedPart1->setChecked(code.contains(QLatin1Char('M')));
        m_ui->ModifiedPart2->setChecked(code.contains(QLatin1Char('E')));
    }
    // The option holds the row of the list as a number, not its text.
    if (a.ModifyOptions.HasOption(QStringLiteral("CAUSEOFMODIFY")))
        m_ui->CauseOfModify->setCurrentIndex(a.ModifyOptions.GetInt(QStringLiteral("CAUSEOFMODIFY"), 0));
    m_ui->ModifyComment->setPlainText(a.ModifyComment);
}

// Joins the text of Label25, the group's title and the label's text with single blanks. Without a
// group, as for the certificate's date, the title is simply left out.
QString TVATIAdminForm::MissingText(const QGroupBox *group, const QLabel *label) const
{
    QString text = m_ui->Label25->text() + QLatin1Char(' ');
    if (group)
        text += group->title() + QLatin1Char(' ');
    return text + label->text();
}

// The result is always false, so that a check can show its message and leave StoreAdminData in one
// return statement. The focus is set before the message box, so the cursor is in the field once
// the box is closed; a null focus leaves it where it was.
bool TVATIAdminForm::Refuse(QWidget *focus, const QString &text)
{
    if (focus)
        focus->setFocus();
    ShowMessageBox(this, text, MB_ICONEXCLAMATION | MB_OK);
    return false;
}

// Works in three stages: copying texts and choices, parsing the numbers, and checking the
// mandatory fields on the stored values. An unreadable number ends it before the checks. What was
// copied up to a false return stays in the building, so callers may go on to close the form or
// write a file only after true.
bool TVATIAdminForm::StoreAdminData()
{
    Building::EQAdminGroup &a = m_building.EQAdmin;
    a.Order.Name = VATITrimmed(m_ui->OrderName);
    a.Order.ZipCode = VATITrimmed(m_ui->OrderZipCode);
    a.Order.City = VATITrimmed(m_ui->OrderCity);
    a.Order.Address = VATITrimmed(m_ui->OrderAddress);
    a.Order.Email = VATITrimmed(m_ui->OrderEmail);
    a.Order.CountryCode = m_ui->OrderCountryCode->currentIndex() < 0 ? QString() : m_ui->OrderCountryCode->currentText();
    a.Auditor.Name = VATITrimmed(m_ui->AuditorName);
    a.Auditor.ZipCode = VATITrimmed(m_ui->AuditorZipCode);
    a.Auditor.City = VATITrimmed(m_ui->AuditorCity);
    a.Auditor.Address = VATITrimmed(m_ui->AuditorAddress);
    a.Auditor.RegNr = VATITrimmed(m_ui->AuditorRegNr);
    Building::EQConstruction &c = a.Construction;
    c.Name = VATITrimmed(m_ui->ConstructionName);
    c.ZipCode = VATITrimmed(m_ui->ConstructionZipCode);
    c.City = VATITrimmed(m_ui->ConstructionCity);
    c.CityPart = VATITrimmed(m_ui->ConstructionCityPart);
    // Kept for the checks further down, where -2 would otherwise look like a street type that was
    // not chosen.
    const bool noAddress = m_ui->NoAddressCheckBox->isChecked();
    if (noAddress) {
        c.Street.clear();
        c.VATIStreetType = -2;
        c.HousNr.clear();
        c.Building.clear();
        c.StairCase.clear();
        c.Floor.clear();
        c.Door.clear();
    } else {
        c.Street = VATITrimmed(m_ui->ConstructionStreet);
        c.VATIStreetType = StreetTypeOfList(m_ui->ConstructionStreetType);
        c.HousNr = VATITrimmed(m_ui->ConstructionHousNr);
        c.Building = VATITrimmed(m_ui->ConstructionBuilding);
        c.StairCase = VATITrimmed(m_ui->ConstructionStairCase);
        c.Floor = VATITrimmed(m_ui->ConstructionFloor);
        c.Door = VATITrimmed(m_ui->ConstructionDoor);
    }
    c.LotNr = VATITrimmed(m_ui->ConstructionLotNr);
    c.HasGPSPos = m_ui->HasGPSPos->isChecked() ? 1 : 0;
    // A figure that does not read is told naming its field, which takes the
    // focus.
    const QString building = m_ui->GroupBox2->title();
    // Without the check mark the figures are not parsed, so unreadable ones do not block storing,
    // and the position in the building stays unchanged.
    if (c.HasGPSPos) {
        // Parses degree, minute and second into locals and writes the component only when all
        // three can be read, so a component never mixes new and old figures. The seconds may have
        // decimals, the other two are whole numbers.
        const auto readComponent = [&](TGPSPosComponent &p, QComboBox *type, QLineEdit *degree, QLineEdit *minute,
                                       QLineEdit *second, const QLabel *label) {
            const QString caption = CertificateFieldCaption(label, building);
            int d = 0, m = 0;
            float s = 0;
            if (!ReadCertificateWholeNumber(this, degree, degree->text(), caption, d) ||
                !ReadCertificateWholeNumber(this, minute, minute->text(), caption, m) ||
                !ReadCertificateNumber(this, second, PV_ANY, caption, s))
                return false;
            // With nothing selected the row is -1, which is stored as type 0.
            p.Type = qint16(std::max(0, type->currentIndex()));
            p.Degree = qint16(d);
            p.Minute = qint16(m);
            p.Second = s;
            return true;
        };
        if (!readComponent(c.GPSPos.Latitude, m_ui->LatitudeType, m_ui->LatitudeDegree, m_ui->LatitudeMinute,
                           m_ui->LatitudeSecond, m_ui->Label30) ||
            !readComponent(c.GPSPos.Longitude, m_ui->LongitudeType, m_ui->LongitudeDegree, m_ui->LongitudeMinute,
                           m_ui->LongitudeSecond, m_ui->Label33))
            return false;
    }
    if (!ReadCertificateNumber(this, m_ui->ConstructionNettoArea, PV_ANY,
                               CertificateFieldCaption(m_ui->NettoAreaLabel, building), c.NettoArea))
        return false;
    // Year and day are read before any part of the date is written, so a failed reading leaves the
    // stored date whole.
    int year = 0, day = 0;
    if (!ReadCertificateWholeNumber(this, m_ui->Year, m_ui->Year->text(), CertificateFieldCaption(m_ui->Date), year) ||
        !ReadCertificateWholeNumber(this, m_ui->Day, m_ui->Day->currentText(), CertificateFieldCaption(m_ui->Date), day))
        return false;
    a.Auditor.Year = qint16(year);
    // No month selected gives -1 + 1 = 0, which the check for a month below 1 refuses later.
    a.Auditor.Month = qint16(m_ui->Month->currentIndex() + 1);
    a.Auditor.Day = qint16(day);
    // isHidden tells whether the group itself was hidden. isVisible would also be false while the
    // form is not on the screen, and the decree would then be dropped.
    const bool decree = !m_ui->DecreeGroupBox->isHidden();
    if (decree) {
        a.Decree.Authority = m_ui->DecreeAuthority->text();
        a.Decree.RegNr = m_ui->DecreeRegNr->text();
        int dy = 0, dd = 0;
        const QString caption = CertificateFieldCaption(m_ui->Label24, m_ui->DecreeGroupBox->title());
        if (!ReadCertificateWholeNumber(this, m_ui->DecreeYear, m_ui->DecreeYear->text(), caption, dy) ||
            !ReadCertificateWholeNumber(this, m_ui->DecreeDay, m_ui->DecreeDay->currentText(), caption, dd))
            return false;
        a.Decree.Year = qint16(dy);
        a.Decree.Month = qint16(m_ui->DecreeMonth->currentIndex() + 1);
        a.Decree.Day = qint16(dd);
    } else {
        // An empty authority stands for no decree; the number and the date of the decree are left
        // as they are.
        a.Decree.Authority.clear();
    }
    // The reverse of selectText in LoadFromAdmin: the shown text goes back to the base language,
    // so the stored value does not depend on the language of the program.
    const auto untranslated = [](const QComboBox *box, const char *stem) {
        return box->currentIndex() < 0 ? QString()
                                       : UntranslateListText(box->currentText(), QString::fromLatin1(stem));
    };
    a.SubjectOfCalculation = untranslated(m_ui->SubjectOfCalculation, "IDS_SUBJECTOFCALCULATION+");
    a.Technology = untranslated(m_ui->Technology, "IDS_BUILDINGTECHNOLOGY+");
    a.UsingMode = untranslated(m_ui->UsingMode, "IDS_BUILDINGFUNCTION+");
    // Cleared first because the loop only adds bits. Rows 0 and 2 checked give 1 + 4 = 5.
    a.TypeOfRenewableEnergy = 0;
    for (int i = 0; i < m_ui->TypeOfRenewableEnergy->count(); ++i)
        if (m_ui->TypeOfRenewableEnergy->item(i)->checkState() == Qt::Checked)
            a.TypeOfRenewableEnergy |= qint16(1 << i);
    a.OldHETNumber = m_ui->OldHETNumber->text();
    // The letters are appended in a fixed order, so the same boxes always give the same code; the
    // first and third give "IE".
    QString code;
    if (m_ui->ModifiedPart0->isChecked())
        code += QLatin1Char('I');
    if (m_ui->ModifiedPart1->isChecked())
        code += QLatin1Char('M');
    if (m_ui->ModifiedPart2->isChecked())
        code += QLatin1Char('E');
    // The second argument says whether the option is to be present. With no letter it is absent,
    // which the HasOption check at the end relies on.
    a.ModifyOptions.SetValue(QStringLiteral("CODE"), !code.isEmpty(), code);
    const int cause = m_ui->CauseOfModify->currentIndex();
    // Row 0 is a valid cause, so only -1 leaves the option out.
    a.ModifyOptions.SetValue(QStringLiteral("CAUSEOFMODIFY"), cause >= 0, QString::number(cause));
    a.ModifyComment = m_ui->ModifyComment->toPlainText();

    // The checks, in order; the first failure is named.
    const QString p1 = Languages().GetLanguageTextOf(BaseLanguageName(), QStringLiteral("IDS_PURPOSEOFMAKING+1"));
    if (c.Name.isEmpty())
        return Refuse(m_ui->ConstructionName, MissingText(m_ui->GroupBox2, m_ui->Label2));
    if (c.LotNr.isEmpty())
        return Refuse(m_ui->ConstructionLotNr, MissingText(m_ui->GroupBox2, m_ui->Label13));
    if (c.ZipCode.isEmpty())
        return Refuse(m_ui->ConstructionZipCode, MissingText(m_ui->GroupBox2, m_ui->Label6));
    if (c.City.isEmpty())
        return Refuse(m_ui->ConstructionCity, MissingText(m_ui->GroupBox2, m_ui->Label7));
    if (!noAddress && c.Street.isEmpty())
        return Refuse(m_ui->ConstructionStreet, MissingText(m_ui->GroupBox2, m_ui->Label8));
    // A negative type means that none was chosen. The test of noAddress has to stay in front,
    // because the -2 of a building without address is negative too.
    if (!noAddress && c.VATIStreetType < 0)
        return Refuse(m_ui->ConstructionStreetType, MissingText(m_ui->GroupBox2, m_ui->Label8));
    // Authority and number are mandatory under purpose 1 only; under purpose 0 both may stay
    // empty.
    if (decree && a.PurposeOfMaking == p1 && a.Decree.Authority.isEmpty())
        return Refuse(m_ui->DecreeAuthority, MissingText(m_ui->DecreeGroupBox, m_ui->Label17));
    if (decree && a.PurposeOfMaking == p1 && a.Decree.RegNr.isEmpty())
        return Refuse(m_ui->DecreeRegNr, MissingText(m_ui->DecreeGroupBox, m_ui->Label19));
    // Once an authority is given its date is needed as well, under either purpose. With an empty
    // authority the date is not checked.
    if (decree && !a.Decree.Authority.isEmpty()) {
        if (a.Decree.Year < 1900)
            return Refuse(m_ui->DecreeYear, MissingText(m_ui->DecreeGroupBox, m_ui->Label24));
        if (a.Decree.Month < 1)
            return Refuse(m_ui->DecreeMonth, MissingText(m_ui->DecreeGroupBox, m_ui->Label24));
        if (a.Decree.Day < 1)
            return Refuse(m_ui->DecreeDay, MissingText(m_ui->DecreeGroupBox, m_ui->Label24));
    }
    if (a.Order.Name.isEmpty())
        return Refuse(m_ui->OrderName, MissingText(m_ui->GroupBox1, m_ui->Label1));
    if (a.Order.ZipCode.isEmpty())
        return Refuse(m_ui->OrderZipCode, MissingText(m_ui->GroupBox1, m_ui->Label4));
    if (a.Order.City.isEmpty())
        return Refuse(m_ui->OrderCity, MissingText(m_ui->GroupBox1, m_ui->Label3));
    if (a.Order.Address.isEmpty())
        return Refuse(m_ui->OrderAddress, MissingText(m_ui->GroupBox1, m_ui->Label5));
    if (a.Auditor.Name.isEmpty())
        return Refuse(m_ui->AuditorName, MissingText(m_ui->GroupBox4, m_ui->Label39));
    if (a.Auditor.RegNr.isEmpty())
        return Refuse(m_ui->AuditorRegNr, MissingText(m_ui->GroupBox4, m_ui->Label23));
    // Year, month and day are checked one by one to put the focus on the right control, although
    // all three messages name the same date label.
    if (a.Auditor.Year < 2012)
        return Refuse(m_ui->Year, MissingText(nullptr, m_ui->Date));
    if (a.Auditor.Month < 1)
        return Refuse(m_ui->Month, MissingText(nullptr, m_ui->Date));
    if (a.Auditor.Day < 1)
        return Refuse(m_ui->Day, MissingText(nullptr, m_ui->Date));
    if (a.SubjectOfCalculation.isEmpty())
        return Refuse(m_ui->SubjectOfCalculation, MissingText(nullptr, m_ui->Label21));
    // The number of an earlier certificate makes this a correction, which needs at least one
    // modified part and a cause. No single control answers for the parts, so the focus is not
    // moved.
    if (!a.OldHETNumber.isEmpty() && !a.ModifyOptions.HasOption(QStringLiteral("CODE")))
        return Refuse(nullptr, Languages().TextOrKey(QStringLiteral("IDS_NOMODIFYCODEERROR")));
    if (!a.OldHETNumber.isEmpty() && !a.ModifyOptions.HasOption(QStringLiteral("CAUSEOFMODIFY")))
        return Refuse(nullptr, Languages().TextOrKey(QStringLiteral("IDS_NOCAUSEOFMODIFYERROR")));
    return true;
}

// After a refusal the form stays open, with the message already shown by StoreAdminData or the
// reading helpers.
void TVATIAdminForm::OKButtonClick()
{
    if (StoreAdminData())
        accept();
}

// QDialog also calls this for the Escape key and for closing the window, so the question is asked
// on those ways out and not just for the Cancel button.
void TVATIAdminForm::reject()
{
    if (ConfirmDialogCancel())
        QDialog::reject();
}

// Passes the same checks as OK, so incomplete data is not written. Storing comes first because the
// file is made from the building and not from the controls.
void TVATIAdminForm::SaveToFileClick()
{
    if (!StoreAdminData())
        return;
    ShowMessageBox(this, m_ui->Label18->text(), MB_ICONEXCLAMATION | MB_OK);
    const QString fileName = ChooseCertificateSaveFile(this, VATIXmlFilter(), QStringLiteral("xml"), true);
    // An empty name means that no file was chosen; the form stays open with the data already
    // stored.
    if (!fileName.isEmpty())
        SaveAdminDataFile(m_building, fileName);
}

void TVATIAdminForm::LoadFromFileClick()
{
    const QStringList files = ChooseCertificateOpenFiles(this, VATIXmlFilter(), QStringLiteral("xml"), false);
    // The file is read into the building, so the controls have to be refreshed; otherwise the next
    // StoreAdminData would overwrite the loaded data with the old entries.
    if (!files.isEmpty() && LoadAdminDataFile(m_building, files.first()))
        LoadFromAdmin();
}

// Changes the controls only; the building gets the date with the next StoreAdminData.
void TVATIAdminForm::DateButtonClick()
{
    const QDate today = QDate::currentDate();
    m_ui->Year->setText(QString::number(today.year()));
    m_ui->Month->setCurrentIndex(today.month() - 1);
    FillDays(m_ui->Month, m_ui->Day, today.day());
}

// Runs after the user picked a month and rebuilds the day list that belongs to that box. Any
// sender other than Month is taken as the decree's month.
void TVATIAdminForm::MonthChange(QComboBox *sender)
{
    if (sender == m_ui->Month)
        FillDays(m_ui->Month, m_ui->Day, 0);
    else
        FillDays(m_ui->DecreeMonth, m_ui->DecreeDay, 0);
}

// Copies the client from the project into the controls, replacing what was typed. The country code
// is left as it is, and without project data the button does nothing.
void TVATIAdminForm::FillOrderButtonClick()
{
    if (!m_projektData)
        return;
    m_ui->OrderName->setText(m_projektData->OrderName);
    m_ui->OrderZipCode->setText(m_projektData->OrderZipCode);
    m_ui->OrderCity->setText(m_projektData->OrderCity);
    m_ui->OrderAddress->setText(m_projektData->OrderAddress);
    m_ui->OrderEmail->setText(m_projektData->OrderEmail);
}

void TVATIAdminForm::FillConstructionButtonClick()
{
    if (!m_projektData)
        return;
    const TProjektData &p = *m_projektData;
    m_ui->ConstructionName->setText(p.ConstructionName);
    m_ui->ConstructionZipCode->setText(p.ConstructionZipCode);
    m_ui->ConstructionCity->setText(p.ConstructionCity);
    m_ui->ConstructionCityPart->setText(p.ConstructionCityPart);
    m_ui->ConstructionStreet->setText(p.ConstructionStreet);
    // The project holds the street type as text where the building holds a code, so the entry is
    // looked up by its text. An empty or unknown text leaves no choice.
    m_ui->ConstructionStreetType->setCurrentIndex(
        p.ConstructionStreetType.isEmpty() ? -1 : m_ui->ConstructionStreetType->findText(p.ConstructionStreetType));
    m_ui->ConstructionHousNr->setText(p.ConstructionHousNr);
    m_ui->ConstructionBuilding->setText(p.ConstructionBuilding);
    m_ui->ConstructionStairCase->setText(p.ConstructionStairCase);
    m_ui->ConstructionFloor->setText(p.ConstructionFloor);
    m_ui->ConstructionDoor->setText(p.ConstructionDoor);
    m_ui->ConstructionLotNr->setText(p.ConstructionLotNr);
}

// Takes over the person's data only; the date of the certificate is not touched.
void TVATIAdminForm::FillAuditorButtonClick()
{
    if (!m_projektData)
        return;
    m_ui->AuditorName->setText(m_projektData->AuditorName);
    m_ui->AuditorZipCode->setText(m_projektData->AuditorZipCode);
    m_ui->AuditorCity->setText(m_projektData->AuditorCity);
    m_ui->AuditorAddress->setText(m_projektData->AuditorAddress);
    m_ui->AuditorRegNr->setText(m_projektData->AuditorRegNr);
}

// Asks the building for the area again, which avoids stripping the brackets from the suggestion's
// text.
void TVATIAdminForm::ConstructionNettoAreaSuggestionDblClick()
{
    m_ui->ConstructionNettoArea->setText(CertificateFixedText(m_building.GetHeatedArea(), 2));
}

// Returns true only when the form was closed with OK, that is after StoreAdminData succeeded. The
// data itself arrives through the building reference.
bool RunVATIAdminForm(QWidget *owner, Building &building, const TProjektData *projektData)
{
    TVATIAdminForm form(owner, building, projektData);
    return form.RunPlaced() == QDialog::Accepted;
}
