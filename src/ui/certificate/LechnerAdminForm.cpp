/*
 * Edits the administrative data in a unit's Doc and exchanges them with an XML file. The
 * constructor fills the choice lists and missing figures, then LoadFromDoc copies Doc into the
 * controls; StoreAdminData goes the other way and runs the registry checks on the result. OK and
 * saving to a file both pass through StoreAdminData first, while loading a file changes the
 * building and Doc and then calls LoadFromDoc again. The date, project and figure buttons write to
 * the controls, so Doc learns of them at the next store. Unit and building are held by reference,
 * so changes reach the caller's objects directly.
 */
#include "LechnerAdminForm.h"

#include "CertificateDialogs.h"
#include "CertificateFormSupport.h"
#include "ui_LechnerAdminForm.h"

#include "app/dialogs/ModalRunner.h"
#include "core/Exception.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ParseValue.h"
#include "core/TextHelpers.h"
#include "widgets/KeyedTextControls.h"
#include "widgets/ReadControlValue.h"
#include "energy/certificate/ETZone.h"
#include "energy/certificate/registry/AdminChecks.h"
#include "energy/certificate/registry/AdminDataFile.h"
#include "energy/zones/ZoneInfo.h"
#include "model/buildings/Building.h"
#include "platform/Xml.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjektData.h"

#include <QDate>
#include <QListWidget>

#include <array>

namespace {

// The alternative energy entries, bits 0 to 5.
const char *const LechnerAlternativeEnergies[] = {"Napelem", "Napkollektor", "Biomassza", "Hőszivattyú",
                                                  "Kapcsolt energiatermelés", "Tömb és távfűtés/hűtés"};

QString XmlFileFilter()
{
    return Languages().TextOrKey(QStringLiteral("IDS_XML"));
}

QString Trimmed(const QLineEdit *edit)
{
    return edit->text().trimmed();
}

} // namespace

TLechnerAdminForm::TLechnerAdminForm(QWidget *owner, TETZone &unit, Building &building, const ProjectContext &context,
                                     const TProjektData *projektData)
    : TKVDialog(owner, 305), m_ui(std::make_unique<Ui::TLechnerAdminForm>()), m_unit(unit), m_building(building),
      m_context(context), m_projektData(projektData)
{
    m_ui->setupUi(this);
    // An entry's position in the array is its bit number in Doc.TypeOfAlternativeEnergy, since
    // LoadFromDoc and StoreAdminData use the list row as the shift. Inserting or reordering
    // entries would change the meaning of stored values; a new one belongs at the end.
    for (const char *entry : LechnerAlternativeEnergies) {
        auto *item = new QListWidgetItem(QString::fromUtf8(entry), m_ui->TypeOfAlternativeEnergy);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Qt draws no check box for an item until it has a check state, so the flag alone would
        // not be enough.
        item->setCheckState(Qt::Unchecked);
    }
    FinishForm();
    // The choice lists are filled before LoadFromDoc runs: selecting an index in an empty combo
    // box leaves it without a selection, and the next store would then write -1 over the stored
    // choice.
    for (QComboBox *box : {m_ui->ConstructionStreetType, m_ui->AuditorStreetType}) {
        FillItemsFromTexts(box, QStringLiteral("IDS_VATISTREETTYPES+"));
        ClearChoiceOnDelete(box);
    }
    FillItemsFromTexts(m_ui->SubjectOfCalculation, QStringLiteral("IDS_SUBJECTOFCALCULATION+"));
    FillItemsFromTexts(m_ui->UsingMode, QStringLiteral("IDS_BUILDINGFUNCTION2023+"));
    FillItemsFromTexts(m_ui->PurposeOfMaking, QStringLiteral("IDS_PURPOSEOFMAKING2023+"));
    FillItemsFromTexts(m_ui->HeritageProtection, QStringLiteral("IDS_HERITAGEOFPROTECTION2023+"));
    // The list position is the month less one, 0 for January, which is why the date code adds or
    // subtracts 1.
    for (int m = 0; m < 12; ++m)
        m_ui->Month->addItem(Languages().GetLanguageText(QStringLiteral("IDS_MONTH+%1").arg(m)));

    // The unit's figures stand in for the ones not given yet.
    TETZoneDoc &d = unit.Doc;
    // The unit's area is computed only when a figure is missing, and each figure is tested again
    // below: with NettoArea 85 and Volume 0 the 85 stays and the volume alone is filled in.
    // Without zone information both keep their values.
    if (d.NettoArea <= 0 || d.Volume <= 0)
        if (const ZoneInfoClass *info = ZoneInfoOf(building, context.Project)) {
            float volume = 0;
            const float area = unit.GetArea(*info, &volume);
            if (d.NettoArea <= 0)
                d.NettoArea = area;
            if (d.Volume <= 0)
                d.Volume = volume;
        }
    // If the unit's own value is not positive either, the figure stays that way; the building's
    // value comes in through SetValuesButtonClick.
    if (d.AperV <= 0)
        d.AperV = unit.AperV;
    LoadFromDoc();

    connect(m_ui->OKButton, &QPushButton::clicked, this, &TLechnerAdminForm::OKButtonClick);
    connect(m_ui->CancelButton, &QPushButton::clicked, this, &TLechnerAdminForm::reject);
    connect(m_ui->SaveToFile, &QPushButton::clicked, this, &TLechnerAdminForm::SaveToFileClick);
    connect(m_ui->LoadFromFile, &QPushButton::clicked, this, &TLechnerAdminForm::LoadFromFileClick);
    connect(m_ui->DateButton, &QPushButton::clicked, this, &TLechnerAdminForm::DateButtonClick);
    connect(m_ui->FillConstructionButton, &QPushButton::clicked, this, &TLechnerAdminForm::FillConstructionButtonClick);
    connect(m_ui->FillAuditorButton, &QPushButton::clicked, this, &TLechnerAdminForm::FillAuditorButtonClick);
    connect(m_ui->SetValuesButton, &QPushButton::clicked, this, &TLechnerAdminForm::SetValuesButtonClick);
    // The tag selects the address whose city is looked up: 0 for the construction, 1 for the
    // certifier.
    connect(m_ui->Button1, &QPushButton::clicked, this, [this] { Button1Click(0); });
    connect(m_ui->Button2, &QPushButton::clicked, this, [this] { Button1Click(1); });
    // The activated signal comes from a choice by the user, not from setCurrentIndex, so
    // LoadFromDoc and DateButtonClick can set the month and then pass their own day without
    // MonthChange running in between.
    connect(m_ui->Month, &QComboBox::activated, this, &TLechnerAdminForm::MonthChange);
}

// Defined here because the header only forward-declares the Ui class, and unique_ptr needs the
// complete type to delete it.
TLechnerAdminForm::~TLechnerAdminForm() = default;

// Copies Doc into the controls, replacing whatever was typed there. It also sets CurrentYear,
// which StoreAdminData hands to the checks, so it has to run before the first store.
void TLechnerAdminForm::LoadFromDoc()
{
    const TETZoneDoc &d = m_unit.Doc;
    m_ui->OrderName->setText(d.OrderName);
    m_ui->AuditorName->setText(d.AuditorName);
    m_ui->AuditorZipCode->setText(d.Auditor.ZipCode);
    m_ui->AuditorCity->setText(d.Auditor.City);
    m_ui->AuditorStreet->setText(d.Auditor.Street);
    SelectStreetType(m_ui->AuditorStreetType, d.Auditor.StreetType);
    m_ui->AuditorHousNr->setText(d.Auditor.HousNr);
    m_ui->AuditorBuilding->setText(d.Auditor.Building);
    m_ui->AuditorStairCase->setText(d.Auditor.StairCase);
    m_ui->AuditorFloor->setText(d.Auditor.Floor);
    m_ui->AuditorDoor->setText(d.Auditor.Door);
    m_ui->AuditorPhone->setText(d.AuditorPhone);
    m_ui->AuditorEmail->setText(d.AuditorEmail);
    m_ui->AuditorRegNr->setText(d.AuditorRegNr);
    m_ui->ConstructionZipCode->setText(d.Construction.ZipCode);
    m_ui->ConstructionCity->setText(d.Construction.City);
    m_ui->ConstructionStreet->setText(d.Construction.Street);
    SelectStreetType(m_ui->ConstructionStreetType, d.Construction.StreetType);
    m_ui->ConstructionHousNr->setText(d.Construction.HousNr);
    m_ui->ConstructionBuilding->setText(d.Construction.Building);
    m_ui->ConstructionStairCase->setText(d.Construction.StairCase);
    m_ui->ConstructionFloor->setText(d.Construction.Floor);
    m_ui->ConstructionDoor->setText(d.Construction.Door);
    m_ui->ConstructionLotNr->setText(d.LotNr);
    // StoreAdminData reads the figures back from these texts, so after a store Doc holds the
    // number as shown in the edit, not the one it was loaded from.
    m_ui->ConstructionNettoArea->setText(CertificateFixedText(d.NettoArea, 2));
    m_ui->ConstructionVolume->setText(CertificateFixedText(d.Volume, 2));
    m_ui->AperV->setText(CertificateFixedText(d.AperV, 3));
    m_ui->NumOfHeatedFloors->setText(QString::number(d.NumOfHeatedFloors));
    m_ui->YearOfBuilding->setText(d.YearOfBuilding);
    m_ui->YearOfModernization->setText(d.YearOfModernization);
    // Doc stores the bare list positions of these four choices, so the order of the language texts
    // behind the lists must stay fixed for stored data to keep their meaning. A stored -1 shows as
    // no selection.
    m_ui->PurposeOfMaking->setCurrentIndex(d.PurposeOfMaking);
    m_ui->UsingMode->setCurrentIndex(d.UsingMode);
    m_ui->HeritageProtection->setCurrentIndex(d.HeritageProtection);
    m_ui->SubjectOfCalculation->setCurrentIndex(d.SubjectOfCalculation);
    // Bit 1 is public property and bit 2 public traffic, so a value of 3 checks both boxes.
    // StoreAdminData writes the same two bits.
    m_ui->IsPublicProperty->setChecked(d.Flags & 1);
    m_ui->HasPublicTraffic->setChecked(d.Flags & 2);
    const QDate today = QDate::currentDate();
    CurrentYear = qint16(today.year());
    // The same object as d, without the const, because a missing date is written back into it.
    TETZoneDoc &stored = m_unit.Doc;
    // A year of 0 marks a date that has not been given. Today's date then goes into Doc itself,
    // not just into the controls.
    if (stored.SiteInspectionDate[0] == 0)
        stored.SiteInspectionDate = {qint16(today.year()), qint16(today.month()), qint16(today.day())};
    m_ui->Year->setText(QString::number(stored.SiteInspectionDate[0]));
    // The month is set before the day list is filled, because FillDayList is given the month list
    // to work from. Doc counts months from 1 and the list from 0: a stored 5 selects position 4,
    // May.
    m_ui->Month->setCurrentIndex(stored.SiteInspectionDate[1] - 1);
    FillDayList(m_ui->Month, m_ui->Day, stored.SiteInspectionDate[2]);
    // Row i shows bit i: a stored 5 (1 + 4) checks rows 0 and 2, "Napelem" and "Biomassza".
    for (int i = 0; i < m_ui->TypeOfAlternativeEnergy->count(); ++i)
        m_ui->TypeOfAlternativeEnergy->item(i)->setCheckState((d.TypeOfAlternativeEnergy & (1 << i)) ? Qt::Checked
                                                                                                       : Qt::Unchecked);
    m_ui->AlternativeEnergyComment->setPlainText(d.AlternativeEnergyComment);
}

// StoreAdminData passes this to CheckLechnerAdminData, which asks for captions by row number. The
// table's order is therefore tied to the numbering of the checks: moving an entry would put the
// wrong field's name in the message. Some neighbouring rows share a label on purpose of the
// layout, such as 31 and 32, which both name the date.
QString TLechnerAdminForm::RowLabel(int row) const
{
    struct Label {
        const QGroupBox *Group;
        const QLabel *Field;
    };
    // Every row is named with its group: the same caption stands in more
    // than one group.
    const std::array<Label, 36> labels{{
        {m_ui->GroupBox2, m_ui->Label2},     {m_ui->GroupBox2, m_ui->Label6},     {m_ui->GroupBox2, m_ui->Label7},
        {m_ui->GroupBox2, m_ui->Label8},     {m_ui->GroupBox2, m_ui->Label8},     {m_ui->GroupBox2, m_ui->Label14},
        {m_ui->GroupBox2, m_ui->Label9},     {m_ui->GroupBox2, m_ui->Label10},    {m_ui->GroupBox2, m_ui->Label11},
        {m_ui->GroupBox2, m_ui->Label12},    {m_ui->GroupBox2, m_ui->Label13},    {m_ui->GroupBox2, m_ui->Label34},
        {m_ui->GroupBox2, m_ui->Label35},    {m_ui->FiguresGroup, m_ui->Label32}, {m_ui->FiguresGroup, m_ui->Label26},
        {m_ui->FiguresGroup, m_ui->Label22}, {m_ui->FiguresGroup, m_ui->Label33}, {m_ui->GroupBox4, m_ui->Label39},
        {m_ui->GroupBox4, m_ui->Label38},    {m_ui->GroupBox4, m_ui->Label37},    {m_ui->GroupBox4, m_ui->Label19},
        {m_ui->GroupBox4, m_ui->Label19},    {m_ui->GroupBox4, m_ui->Label3},     {m_ui->GroupBox4, m_ui->Label17},
        {m_ui->GroupBox4, m_ui->Label15},    {m_ui->GroupBox4, m_ui->Label5},     {m_ui->GroupBox4, m_ui->Label4},
        {m_ui->GroupBox4, m_ui->Label24},    {m_ui->GroupBox4, m_ui->Label30},    {m_ui->GroupBox4, m_ui->Label23},
        {m_ui->KindGroup, m_ui->Date},       {m_ui->KindGroup, m_ui->Date},       {m_ui->KindGroup, m_ui->Label16},
        {m_ui->KindGroup, m_ui->Label28},    {m_ui->KindGroup, m_ui->Label20},    {m_ui->KindGroup, m_ui->Label21},
    }};
    // Rows count from 1 to 36, so row 1 is labels[0]; a number outside that range gives an empty
    // label instead of reading past the table.
    if (row < 1 || row > int(labels.size()))
        return QString();
    const Label &l = labels[size_t(row - 1)];
    return l.Group ? l.Group->title() + QLatin1Char(' ') + l.Field->text() : l.Field->text();
}

// Copies the controls into Doc from top to bottom and stops at the first value that does not read.
// What was copied before that point stays in Doc: if the volume fails, the addresses and the net
// area are already stored, while the floors and what follows keep their old values. The checks
// come last because they judge Doc, not the controls.
bool TLechnerAdminForm::StoreAdminData()
{
    TETZoneDoc &d = m_unit.Doc;
    d.OrderName = Trimmed(m_ui->OrderName);
    d.Construction.ZipCode = Trimmed(m_ui->ConstructionZipCode);
    d.Construction.City = Trimmed(m_ui->ConstructionCity);
    d.Construction.Street = Trimmed(m_ui->ConstructionStreet);
    d.Construction.StreetType = StreetTypeOfList(m_ui->ConstructionStreetType);
    d.Construction.HousNr = Trimmed(m_ui->ConstructionHousNr);
    d.Construction.Building = Trimmed(m_ui->ConstructionBuilding);
    d.Construction.StairCase = Trimmed(m_ui->ConstructionStairCase);
    d.Construction.Floor = Trimmed(m_ui->ConstructionFloor);
    d.Construction.Door = Trimmed(m_ui->ConstructionDoor);
    d.LotNr = Trimmed(m_ui->ConstructionLotNr);
    d.AuditorName = Trimmed(m_ui->AuditorName);
    d.Auditor.ZipCode = Trimmed(m_ui->AuditorZipCode);
    d.Auditor.City = Trimmed(m_ui->AuditorCity);
    d.Auditor.Street = Trimmed(m_ui->AuditorStreet);
    d.Auditor.StreetType = StreetTypeOfList(m_ui->AuditorStreetType);
    d.Auditor.HousNr = Trimmed(m_ui->AuditorHousNr);
    d.Auditor.Building = Trimmed(m_ui->AuditorBuilding);
    d.Auditor.StairCase = Trimmed(m_ui->AuditorStairCase);
    d.Auditor.Floor = Trimmed(m_ui->AuditorFloor);
    d.Auditor.Door = Trimmed(m_ui->AuditorDoor);
    d.AuditorPhone = Trimmed(m_ui->AuditorPhone);
    d.AuditorEmail = Trimmed(m_ui->AuditorEmail);
    d.AuditorRegNr = Trimmed(m_ui->AuditorRegNr);
    // A figure that does not read is told naming its field, which takes the
    // focus.
    if (!ReadCertificateNumber(this, m_ui->ConstructionNettoArea, PV_ANY, CertificateFieldCaption(m_ui->Label26),
                               d.NettoArea) ||
        !ReadCertificateNumber(this, m_ui->ConstructionVolume, PV_ANY, CertificateFieldCaption(m_ui->Label22),
                               d.Volume) ||
        !ReadCertificateNumber(this, m_ui->AperV, PV_ANY, CertificateFieldCaption(m_ui->Label33), d.AperV))
        return false;
    // Read into a local first, so a text that does not convert leaves the stored number of floors
    // unchanged.
    int floors = 0;
    if (!ReadCertificateWholeNumber(this, m_ui->NumOfHeatedFloors, m_ui->NumOfHeatedFloors->text(),
                                    CertificateFieldCaption(m_ui->Label32), floors))
        return false;
    d.NumOfHeatedFloors = qint16(floors);
    // The years of building and modernization are kept as text, so there is no conversion here
    // that could fail.
    d.YearOfBuilding = m_ui->YearOfBuilding->text();
    d.YearOfModernization = m_ui->YearOfModernization->text();
    // With nothing selected currentIndex is -1, which is stored as it is and selects nothing again
    // when loaded.
    d.PurposeOfMaking = qint16(m_ui->PurposeOfMaking->currentIndex());
    d.UsingMode = qint16(m_ui->UsingMode->currentIndex());
    d.HeritageProtection = qint16(m_ui->HeritageProtection->currentIndex());
    d.SubjectOfCalculation = qint16(m_ui->SubjectOfCalculation->currentIndex());
    d.Flags = qint16((m_ui->IsPublicProperty->isChecked() ? 1 : 0) | (m_ui->HasPublicTraffic->isChecked() ? 2 : 0));
    // Year and day share the date caption in the message; the edit or list passed along tells the
    // two apart. The date is assigned after both have been read, so Doc does not end up with half
    // a new date.
    int year = 0, day = 0;
    if (!ReadCertificateWholeNumber(this, m_ui->Year, m_ui->Year->text(), CertificateFieldCaption(m_ui->Date), year) ||
        !ReadCertificateWholeNumber(this, m_ui->Day, m_ui->Day->currentText(), CertificateFieldCaption(m_ui->Date), day))
        return false;
    d.SiteInspectionDate = {qint16(year), qint16(m_ui->Month->currentIndex() + 1), qint16(day)};
    // Cleared first because the loop only adds bits, so an entry unchecked since the last store
    // would otherwise remain set. Rows 1 and 3 checked give 2 + 8 = 10.
    d.TypeOfAlternativeEnergy = 0;
    for (int i = 0; i < m_ui->TypeOfAlternativeEnergy->count(); ++i)
        if (m_ui->TypeOfAlternativeEnergy->item(i)->checkState() == Qt::Checked)
            d.TypeOfAlternativeEnergy |= qint16(1 << i);
    d.AlternativeEnergyComment = m_ui->AlternativeEnergyComment->toPlainText();

    // An empty text means that the checks passed. Otherwise the new values stay in Doc, but the
    // caller gets false, so OK does not close the dialog and no file is written.
    const QString failures = CheckLechnerAdminData(d, CurrentYear, [this](int row) { return RowLabel(row); });
    if (failures.isEmpty())
        return true;
    ShowMessageBox(this, failures, MB_ICONEXCLAMATION | MB_OK, MainWindowCaption(this));
    return false;
}

void TLechnerAdminForm::OKButtonClick()
{
    if (StoreAdminData())
        accept();
}

// The Cancel button is connected here, and QDialog's own handling of Escape calls the same virtual
// method. The dialog stays open unless ConfirmDialogCancel agrees. The base version is named
// explicitly because a plain reject() would call this override again.
void TLechnerAdminForm::reject()
{
    if (ConfirmDialogCancel())
        QDialog::reject();
}

// Stores and checks exactly as OK does, because the file is written from Doc and not from the
// controls. The dialog stays open afterwards, whether or not the file could be written.
void TLechnerAdminForm::SaveToFileClick()
{
    if (!StoreAdminData())
        return;
    ShowMessageBox(this, m_ui->Label18->text(), MB_ICONEXCLAMATION | MB_OK);
    const QString fileName = ChooseCertificateSaveFile(this, XmlFileFilter(), QStringLiteral("xml"), true);
    // An empty name means that no file was chosen. A name that CheckNotProjectFileName refuses
    // ends the save as well, before anything is written.
    if (fileName.isEmpty() || !CheckNotProjectFileName(fileName))
        return;
    // This dialog's own data travel with the building's administrative data.
    XmlDocument document;
    document.Create(QStringLiteral("Kalvend32Project"));
    m_building.WriteEQAdminXML(document.DocumentElement(), true);
    // Both parts go under the same root element; LoadFromFileClick looks for the unit's part as a
    // child of the root named ETZoneDoc.
    m_unit.Doc.WriteXML(document.DocumentElement());
    QString error;
    if (!document.SaveFile(fileName, "UTF-8", true, &error))
        ShowMessageBox(this,
                       Languages().TextOrKey(QStringLiteral("IDS_XMLFILEWRITEERROR")) + QLatin1Char(' ') + fileName +
                           QLatin1Char('\n') + error,
                       MB_ICONEXCLAMATION | MB_OK);
}

void TLechnerAdminForm::LoadFromFileClick()
{
    const QStringList files = ChooseCertificateOpenFiles(this, XmlFileFilter(), QStringLiteral("xml"), false);
    if (files.isEmpty())
        return;
    const QString &fileName = files.first();
    XmlDocument document;
    // The file is parsed here before LoadAdminDataFile gets its name, so one that is not readable
    // XML ends the method with the building and Doc still unchanged.
    if (!document.LoadFile(fileName)) {
        ShowMessageBox(this, fileName, MB_ICONEXCLAMATION | MB_OK,
                       Languages().TextOrKey(QStringLiteral("IDS_XMLPARSERERROR+15")));
        return;
    }
    // The building's part is taken over first and independently: a bad value in the ETZoneDoc
    // element below does not undo it.
    LoadAdminDataFile(m_building, fileName);
    const XmlNode doc = document.DocumentElement().ChildElement(QStringLiteral("ETZoneDoc"));
    // A file without this element leaves the unit's Doc as it was.
    if (!doc.IsNull()) {
        // Read into a copy: a bad value leaves the document data as they were.
        TETZoneDoc read = m_unit.Doc;
        try {
            read.ReadXML(doc);
            m_unit.Doc = read;
        } catch (const Exception &e) {
            ShowMessageBox(this, fileName + QStringLiteral(": <ETZoneDoc> ") + e.Message(), MB_ICONEXCLAMATION | MB_OK,
                           Languages().TextOrKey(QStringLiteral("IDS_XMLPARSERERROR+9")));
        }
    }
    // Runs even after a bad ETZoneDoc, so the controls return to what Doc holds and edits not yet
    // stored are replaced. Figures missing from the file are not filled in as the constructor
    // does, but a missing inspection date becomes today's.
    LoadFromDoc();
}

// Puts today's date into the controls; Doc receives it with the next store. The month goes first,
// since the day list is filled for it.
void TLechnerAdminForm::DateButtonClick()
{
    const QDate today = QDate::currentDate();
    m_ui->Year->setText(QString::number(today.year()));
    m_ui->Month->setCurrentIndex(today.month() - 1);
    FillDayList(m_ui->Month, m_ui->Day, today.day());
}

void TLechnerAdminForm::MonthChange()
{
    // 0 stands for no particular day, where the other callers pass the day to select.
    FillDayList(m_ui->Month, m_ui->Day, 0);
}

// Without project data the button does nothing. The helper is given the controls, not Doc, so the
// copied address is still open to editing and cancelling.
void TLechnerAdminForm::FillConstructionButtonClick()
{
    if (m_projektData)
        ShowProjectConstruction(*m_ui, *m_projektData);
}

void TLechnerAdminForm::FillAuditorButtonClick()
{
    if (m_projektData)
        ShowProjectAuditor(*m_ui, *m_projektData);
}

// Unlike the constructor, which fills gaps, this replaces the figures shown even when they were
// given by hand. Without zone information the area and volume edits keep their texts, but AperV is
// still set.
void TLechnerAdminForm::SetValuesButtonClick()
{
    const ZoneInfoClass *info = ZoneInfoOf(m_building, m_context.Project);
    if (info) {
        float volume = 0;
        const float area = m_unit.GetArea(*info, &volume);
        m_ui->ConstructionNettoArea->setText(CertificateFixedText(area, 2));
        m_ui->ConstructionVolume->setText(CertificateFixedText(volume, 2));
    }
    // The unit's own value wins if positive; otherwise the building's is used, which needs the
    // project. With neither, the edit shows zero. The test of the project pointer has to come
    // before it is dereferenced.
    const float aperV =
        m_unit.AperV > 0 ? m_unit.AperV : (m_context.Project ? m_building.GetTopAperV(*m_context.Project) : 0.0f);
    m_ui->AperV->setText(CertificateFixedText(aperV, 3));
}

// Tag 0 pairs the construction's zip code with its city; another value takes the certifier's pair.
void TLechnerAdminForm::Button1Click(int tag)
{
    LookupCity(parentWidget(), tag == 0 ? m_ui->ConstructionZipCode : m_ui->AuditorZipCode,
               tag == 0 ? m_ui->ConstructionCity : m_ui->AuditorCity, m_context.ProgramOptions);
}

// Returns true when the dialog was accepted. The form works on the given unit and building
// directly, so a caller that wants Cancel to leave its data untouched has to pass working copies.
bool RunLechnerAdminForm(QWidget *owner, TETZone &unit, Building &building, const ProjectContext &context,
                         const TProjektData *projektData)
{
    TLechnerAdminForm form(owner, unit, building, context, projektData);
    return form.RunPlaced() == QDialog::Accepted;
}
