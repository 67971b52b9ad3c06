/*
 * Runs a modal dialog that edits one certificate unit in place, calculates it against its building
 * and shows the results. Values travel from the unit into the controls when the form is built, and
 * back through StoreToUnit when the user presses OK or starts a calculation. A calculation fills
 * the unit and LastRun, and the result lists are views drawn from those two and from
 * ZoneStatistics. One radio group decides which variant, or the reference, the lists show.
 * ComputedVariants records which variants have been calculated, so that choosing one that has not
 * can trigger a new run. Each list header carries a refill function that redraws its list after
 * the columns change.
 */
#include "ETZoneForm.h"

#include "AlterSystemsForm.h"

#include "CertificateDialogs.h"
#include "CertificateFormSupport.h"
#include "ui_ETZoneForm.h"

#include "app/dialogs/ModalRunner.h"
#include "core/CalculationPump.h"
#include "core/Exception.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/PrintfStringStream.h"
#include "core/SafeFormat.h"
#include "reports/columns/CellFormat.h"
#include "widgets/ControlHelpers.h"
#include "widgets/KeyedTextControls.h"
#include "widgets/RadioGroup.h"
#include "energy/certificate/CertificateChecks.h"
#include "energy/certificate/CertificateRun.h"
#include "energy/certificate/ETZone.h"
#include "energy/certificate/Qualification.h"
#include "energy/certificate/UnitSystems.h"
#include "energy/systems/CoolingEnergyItem.h"
#include "energy/systems/EnergyItem.h"
#include "energy/systems/HeatingEnergyItem.h"
#include "energy/zones/ZoneInfo.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingCategory.h"
#include "model/buildings/BuildingEnergyView.h"
#include "model/buildings/BuildingsTable.h"
#include "platform/Registry.h"
#include "reports/MultiPicture.h"
#include "reports/RtfHtml.h"
#include "widgets/listview/ListHeader.h"
#include "storage/ListFontAttributes.h"
#include "storage/PostalCodes.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjektData.h"
#include "storage/ProjektOptions.h"
#include "storage/WebServices.h"
#include "ui/projekt/AddressFromZipCodeForm.h"
#include "ui/zones/SelectOnlyZonesFrame.h"

#include <QApplication>
#include <QDate>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include <array>

namespace {

QString UnitText(const QString &key)
{
    return Languages().TextOrKey(key);
}

void AddRows(TListViewWithHeader *list, const QList<TListItem> &rows)
{
    for (const TListItem &item : rows)
        AddListRow(list, item);
}

void AddRow(TListViewWithHeader *list, const TListItem &item)
{
    AddListRow(list, item);
}

} // namespace

// The form keeps pointers to the building, the unit and the project data and does not own them, so
// they have to outlive it. The order below matters: lists and choice boxes are set up first, then
// the unit is loaded into them, and the signals are connected last, so that loading does not run
// the click and change handlers.
TETZoneForm::TETZoneForm(QWidget *owner, Building &building, BuildingsTable *buildings, TETZone &unit,
                         const ProjectContext &context, const TProjektData *projektData)
    : TKVDialog(owner, HelpContext), SourceBuilding(&building), Buildings(buildings), Unit(&unit),
      m_ui(std::make_unique<Ui::TETZoneForm>()), m_context(context), m_projektData(projektData)
{
    m_ui->setupUi(this);
    m_frame = new TSelectOnlyZonesFrame(m_ui->TSelectOnlyZonesFrame1);
    m_frame->setObjectName(QStringLiteral("SelectOnlyZonesFrame"));
    m_ui->TSelectOnlyZonesFrame1->layout()->addWidget(m_frame);
    FinishForm();

    // The result lists, each under its header with its layout.
    SetUpList(m_ui->CalcZonesList, "ListHeader1", "CalcZoneResults", "CalcZoneResults", [this] {
        int v = 0;
        bool reference = false;
        ShownVariant(v, reference);
        FillCalcZones(v, reference);
    });
    // The month list has no data of its own to redraw: its refill replays the click on the zone
    // list, which reads the current row there. The consumption list does the same through
    // SystemsListClick, which also rewrites the system report.
    SetUpList(m_ui->CalcZoneMonthList, "ListHeader2", "CalcZoneMonthResults", "CalcZoneMonthResults",
              [this] { CalcZonesListClick(); });
    SetUpList(m_ui->ConsumptionsList, "ListHeader3", "Consumption2023", "Consumption2023", [this] { SystemsListClick(); });
    SetUpList(m_ui->SystemsList, "ListHeader4", "SystemsList2023", "SystemsList2023", [this] {
        int v = 0;
        bool reference = false;
        ShownVariant(v, reference);
        FillSystems(v, reference);
    });
    SetUpList(m_ui->IndicatorsList, "ListHeader5", "ETZoneResults", "ETZoneResults", [this] { FillIndicators(); });
    SetUpList(m_ui->EnergyCarriers, "ListHeader6", "EnergyCarriers", "EnergyCarriers", [this] { FillEnergyCarriers(); });
    SetUpList(m_ui->PanelSumTable, "ListHeader7", "PanelSumTable", "PanelSumTable", [this] { FillPanelSumTable(); });
    // Uses the same column format as ConsumptionsList but its own registry name, so the column
    // settings of the two lists are stored separately.
    SetUpList(m_ui->TotalConsumptionsList, "ListHeader8", "Consumption2023", "TotalConsumption2023",
              [this] { FillTotalConsumption(); });
    SetUpList(m_ui->ZoneStatistic, "ListHeader9", "ZoneStatistic", "ZoneStatistic", [this] { ShowZoneStatistics(); });
    SetUpList(m_ui->SystemSumTable, "ListHeader10", "SystemSumTable", "SystemSumTable", [this] {
        int v = 0;
        bool reference = false;
        ShownVariant(v, reference);
        FillSystemSumTable(v);
    });
    m_ui->ZoneStatistic->setItemDelegate(new TColoredSubItemDelegate(m_ui->ZoneStatistic));
    m_ui->SystemSumTable->setItemDelegate(new TColoredSubItemDelegate(m_ui->SystemSumTable));

    // Ready stays false until LoadFromUnit has finished. ComputedVariants holds one bit per
    // variant, and 0 means that this form has not calculated yet, even if the unit already holds
    // figures.
    Ready = false;
    ComputedVariants = 0;
    for (QComboBox *box : {m_ui->ConstructionStreetType, m_ui->AuditorStreetType}) {
        FillItemsFromTexts(box, QStringLiteral("IDS_VATISTREETTYPES+"));
        ClearChoiceOnDelete(box);
    }
    FillItemsFromTexts(m_ui->SubjectOfCalculation, QStringLiteral("IDS_SUBJECTOFCALCULATION+"));
    const QList<QRadioButton *> limits = RadioGroupItems(m_ui->LimitType);
    // The button position is also the text index, and LoadFromUnit and StoreToUnit tie positions 1
    // and 2 to LimitLevel1 and LimitLevel2. Buttons, texts and flags therefore have to keep the
    // same order.
    for (int i = 0; i < limits.size(); ++i)
        limits[i]->setText(UnitText(QStringLiteral("IDS_LIMITTYPES+%1").arg(i)));
    // Under the 2023 rules the certificate's declaration states the project's
    // requirement level; the group says it, so that the dialog and the
    // certificate never seem to disagree.
    const bool rules2023 = context.ProjektOptions && context.ProjektOptions->Energetic.EPBDCalculationNorm >= 8;
    m_ui->CertificateLimitLevel->setVisible(rules2023);
    // A negative level is raised to 0 before it becomes part of the text key, so -1 still finds
    // the text with index 0.
    if (rules2023)
        m_ui->CertificateLimitLevel->setText(SafeFormat(
            UnitText(QStringLiteral("IDS_CERTIFICATELIMITLEVEL")),
            {UnitText(QStringLiteral("IDS_EPBDCALCLIMITS2023+%1")
                          .arg(std::max<int>(0, context.ProjektOptions->Energetic.EPBDCalculationLimit2023)))}));
    // The months have to be in the box before LoadFromUnit runs, because it selects by index and
    // an empty box would ignore the selection. The same holds for the symbols, street types and
    // subjects.
    for (int m = 0; m < 12; ++m)
        m_ui->Month->addItem(UnitText(QStringLiteral("IDS_MONTH+%1").arg(m)));

    m_frame->Init(&building, context.Project, &unit);
    FillItemsFromTexts(m_ui->Symbol, QStringLiteral("IDS_BUILDINGTYPEPICTS+"));
    // Without project options the scale is that of norm 8, the lowest value treated above as the
    // 2023 rules.
    m_ui->CategoryLetter->setToolTip(
        FormatCategoryScale(context.ProjektOptions ? context.ProjektOptions->Energetic.EPBDCalculationNorm : 8));
    LoadFromUnit(true);
    // The warnings page stays hidden until a calculation has something to put on it;
    // CalcButtonClick decides that anew on each run.
    SetPageShown(m_ui->PageControl1, m_ui->WarningTabSheet, false);
    m_ui->PageControl1->setCurrentWidget(m_ui->AdminTabSheet);

    connect(m_ui->OkButton, &QPushButton::clicked, this, &TETZoneForm::OkButtonClick);
    connect(m_ui->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->HelpButton, &QPushButton::clicked, this, &TKVDialog::HelpClick);
    connect(m_ui->CalcButton, &QPushButton::clicked, this, &TETZoneForm::CalcButtonClick);
    connect(m_ui->AlterSystemsButton, &QPushButton::clicked, this, &TETZoneForm::AlterSystemsButtonClick);
    connect(m_ui->Symbol, &QComboBox::currentIndexChanged, this, &TETZoneForm::SymbolChange);
    connect(m_ui->Button1, &QPushButton::clicked, this, [this] { Button1Click(0); });
    connect(m_ui->Button2, &QPushButton::clicked, this, [this] { Button1Click(1); });
    connect(m_ui->FillConstructionButton, &QPushButton::clicked, this, &TETZoneForm::FillConstructionButtonClick);
    connect(m_ui->FillAuditorButton, &QPushButton::clicked, this, &TETZoneForm::FillAuditorButtonClick);
    // The activated signal comes only from a choice by the user, not from setCurrentIndex. Code
    // that sets the month itself, such as LoadFromUnit and DateButtonClick, therefore has to
    // refill the days on its own.
    connect(m_ui->Month, &QComboBox::activated, this, &TETZoneForm::MonthChange);
    connect(m_ui->DateButton, &QPushButton::clicked, this, &TETZoneForm::DateButtonClick);
    OnRadioGroupClick(m_ui->ResultVariant, [this](int) { ResultVariantClick(); });
    connect(m_ui->GoodLevel, &QCheckBox::clicked, this, &TETZoneForm::GoodLevelClick);
    connect(m_ui->ExcellentLevel, &QCheckBox::clicked, this, &TETZoneForm::GoodLevelClick);
    connect(m_ui->CalcZonesList, &QTreeWidget::itemSelectionChanged, this, &TETZoneForm::CalcZonesListClick);
    // A click in any of these three lists refreshes the system report, and it is always the
    // current row of SystemsList that is reported. For SystemsList this adds to the selection
    // signal below, so clicking the row that is already selected refreshes it too.
    for (QTreeWidget *list : {static_cast<QTreeWidget *>(m_ui->SystemsList), static_cast<QTreeWidget *>(m_ui->IndicatorsList),
                              static_cast<QTreeWidget *>(m_ui->EnergyCarriers)})
        connect(list, &QTreeWidget::itemClicked, this, &TETZoneForm::SystemsListClick);
    connect(m_ui->SystemsList, &QTreeWidget::itemSelectionChanged, this, &TETZoneForm::SystemsListClick);
    connect(m_ui->ZoneStatistic, &QTreeWidget::itemSelectionChanged, this, &TETZoneForm::ZoneStatisticClick);
}

// Defined here and not in the class, because a unique_ptr can destroy only a complete type and
// Ui::TETZoneForm is complete here through ui_ETZoneForm.h.
TETZoneForm::~TETZoneForm() = default;

// Common setup for every result list: font, column format, stored column settings and the reaction
// to a header click. The refill function has to redraw the list completely from data already held,
// since it runs whenever the user changes the columns.
void TETZoneForm::SetUpList(TListViewWithHeader *list, const char *headerName, const char *format,
                            const char *registry, const std::function<void()> &refill)
{
    const ListFontAttributes listFont(ListFontAttributes::ListFont, true);
    TListHeader *header = list->Header();
    header->setObjectName(QString::fromLatin1(headerName));
    for (QWidget *w : {static_cast<QWidget *>(list), static_cast<QWidget *>(header)}) {
        QFont font = w->font();
        listFont.AssignToFont(font, false);
        w->setFont(font);
    }
    header->SetFormatName(QString::fromLatin1(format));
    header->RegistryName = QString::fromLatin1(registry);
    header->StyleChanged();
    header->LoadFromRegistry(ProductKeyName());
    // Both values are captured by copy, because refill refers to a temporary of the caller that is
    // gone long before the header is clicked. The list is redrawn only if the column dialog
    // reports a change; its rows were built for the old columns.
    header->OnClick = [header, refill] {
        if (header->ChangeColumnsPropertis())
            refill();
    };
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
}

// --- data of the unit -----------------------------------------------------------

void TETZoneForm::LoadFromUnit(bool withNameAndSymbol)
{
    // While Ready is false, SymbolChange and GoodLevelClick return without effect, so setting the
    // controls here cannot redraw the picture or change the calculated variants.
    Ready = false;
    TETZone &u = *Unit;
    if (withNameAndSymbol) {
        m_ui->ZoneName->setText(u.Name);
        m_ui->Symbol->setCurrentIndex(u.Symbol);
        DrawSymbol(u.Symbol);
    }
    m_ui->TotalBuilding->setChecked(u.Flags & TETZone::TotalBuilding);
    // Turns two flag bits into one choice: LimitLevel1 gives 1, LimitLevel2 gives 2, neither gives
    // 0. If both bits were set, LimitLevel1 would win, and StoreToUnit would then write back only
    // that one.
    SetRadioGroupIndex(m_ui->LimitType, (u.Flags & TETZone::LimitLevel1) ? 1 : (u.Flags & TETZone::LimitLevel2) ? 2 : 0);
    m_ui->GoodLevel->setChecked(u.Flags & TETZone::GoodLevel);
    m_ui->ExcellentLevel->setChecked(u.Flags & TETZone::ExcellentLevel);
    const TETZoneDoc &d = u.Doc;
    m_ui->OrderName->setText(d.OrderName);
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
    m_ui->YearOfBuilding->setText(d.YearOfBuilding);
    m_ui->YearOfModernization->setText(d.YearOfModernization);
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
    m_ui->Year->setText(QString::number(d.Date[0]));
    // The stored month counts from 1 and the box from 0, so March is 3 in the unit and index 2
    // here. A stored 0 becomes -1, which selects nothing, and StoreToUnit turns that back into 0.
    m_ui->Month->setCurrentIndex(d.Date[1] - 1);
    // Has to follow the selection of the month, because the day list is built from the month box.
    FillDays(m_ui->Month, m_ui->Day, d.Date[2]);
    m_ui->SubjectOfCalculation->setCurrentIndex(d.SubjectOfCalculation);
    m_ui->Comment->setPlainText(d.Comment);
    Ready = true;
}

// Copies all controls into the unit and returns false if the year or the day is not a whole
// number. The callers stop in that case: OK leaves the dialog open and Calculate does not start.
// The date is checked late, so on false the name, flags and addresses are already in the unit,
// while the date, subject and comment keep their former values.
bool TETZoneForm::StoreToUnit()
{
    TETZone &u = *Unit;
    // The flags are rebuilt from nothing, which is how an unticked box loses its bit. A bit that
    // has no control below is cleared as well.
    u.Flags = 0;
    u.Name = m_ui->ZoneName->text();
    u.Symbol = qint16(m_ui->Symbol->currentIndex());
    if (m_ui->TotalBuilding->isChecked())
        u.Flags |= TETZone::TotalBuilding;
    const int limit = RadioGroupIndex(m_ui->LimitType);
    if (limit == 1)
        u.Flags |= TETZone::LimitLevel1;
    else if (limit == 2)
        u.Flags |= TETZone::LimitLevel2;
    if (m_ui->GoodLevel->isChecked())
        u.Flags |= TETZone::GoodLevel;
    if (m_ui->ExcellentLevel->isChecked())
        u.Flags |= TETZone::ExcellentLevel;
    TETZoneDoc &d = u.Doc;
    // Removes blanks around the address and auditor fields, so that stray spaces do not end up in
    // the certificate data. The unit's name and the two building years are taken exactly as typed.
    const auto trimmed = [](const QLineEdit *edit) { return edit->text().trimmed(); };
    d.OrderName = trimmed(m_ui->OrderName);
    d.Construction.ZipCode = trimmed(m_ui->ConstructionZipCode);
    d.Construction.City = trimmed(m_ui->ConstructionCity);
    d.Construction.Street = trimmed(m_ui->ConstructionStreet);
    d.Construction.StreetType = StreetTypeOfList(m_ui->ConstructionStreetType);
    d.Construction.HousNr = trimmed(m_ui->ConstructionHousNr);
    d.Construction.Building = trimmed(m_ui->ConstructionBuilding);
    d.Construction.StairCase = trimmed(m_ui->ConstructionStairCase);
    d.Construction.Floor = trimmed(m_ui->ConstructionFloor);
    d.Construction.Door = trimmed(m_ui->ConstructionDoor);
    d.LotNr = trimmed(m_ui->ConstructionLotNr);
    d.YearOfBuilding = m_ui->YearOfBuilding->text();
    d.YearOfModernization = m_ui->YearOfModernization->text();
    d.AuditorName = trimmed(m_ui->AuditorName);
    d.Auditor.ZipCode = trimmed(m_ui->AuditorZipCode);
    d.Auditor.City = trimmed(m_ui->AuditorCity);
    d.Auditor.Street = trimmed(m_ui->AuditorStreet);
    d.Auditor.StreetType = StreetTypeOfList(m_ui->AuditorStreetType);
    d.Auditor.HousNr = trimmed(m_ui->AuditorHousNr);
    d.Auditor.Building = trimmed(m_ui->AuditorBuilding);
    d.Auditor.StairCase = trimmed(m_ui->AuditorStairCase);
    d.Auditor.Floor = trimmed(m_ui->AuditorFloor);
    d.Auditor.Door = trimmed(m_ui->AuditorDoor);
    d.AuditorPhone = trimmed(m_ui->AuditorPhone);
    d.AuditorEmail = trimmed(m_ui->AuditorEmail);
    d.AuditorRegNr = trimmed(m_ui->AuditorRegNr);
    bool ok = false;
    // An empty field or one such as 20x4 sets ok to false; blanks around a valid number do no
    // harm.
    const int year = m_ui->Year->text().trimmed().toInt(&ok);
    if (!ok)
        return false;
    const int day = m_ui->Day->currentText().trimmed().toInt(&ok);
    if (!ok)
        return false;
    d.Date = {qint16(year), qint16(m_ui->Month->currentIndex() + 1), qint16(day)};
    d.SubjectOfCalculation = qint16(m_ui->SubjectOfCalculation->currentIndex());
    d.Comment = m_ui->Comment->toPlainText();
    return true;
}

void TETZoneForm::FillDays(QComboBox *monthList, QComboBox *dayList, int day)
{
    FillDayList(monthList, dayList, day);
}

void TETZoneForm::MonthChange()
{
    // Passes 0 because no particular day is asked for after a change of month, unlike the loading
    // of a stored date or of today.
    FillDays(m_ui->Month, m_ui->Day, 0);
}

void TETZoneForm::DateButtonClick()
{
    const QDate today = QDate::currentDate();
    m_ui->Year->setText(QString::number(today.year()));
    m_ui->Month->setCurrentIndex(today.month() - 1);
    // Setting the month in code does not run MonthChange, so the day list is refilled here, with
    // today's day.
    FillDays(m_ui->Month, m_ui->Day, today.day());
}

// Draws the building picture for the chosen symbol into the image label. With no symbol chosen, or
// if the picture cannot be loaded, the label keeps the image it had.
void TETZoneForm::DrawSymbol(int index)
{
    if (index < 0) {
        m_ui->SymbolImage->update();
        return;
    }
    TMultiPicture picture;
    if (!picture.LoadFromResource(QStringLiteral("BUILDINGTYPEPICTS_%1").arg(index)))
        return;
    QPixmap pixmap(m_ui->SymbolImage->minimumSize());
    // A new QPixmap has undefined contents, so it needs a background before the picture is drawn
    // over it.
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    picture.Draw(painter, pixmap.rect());
    // Painting has to be finished before the pixmap is handed to the label, since the painter
    // still works on it until then.
    painter.end();
    m_ui->SymbolImage->setPixmap(pixmap);
}

void TETZoneForm::SymbolChange()
{
    if (Ready)
        DrawSymbol(m_ui->Symbol->currentIndex());
}

// One handler for both city lookups: tag 0 works on the construction address, tag 1 on the
// auditor's. The tags are assigned where the two buttons are connected.
void TETZoneForm::Button1Click(int tag)
{
    LookupCity(parentWidget(), tag == 0 ? m_ui->ConstructionZipCode : m_ui->AuditorZipCode,
               tag == 0 ? m_ui->ConstructionCity : m_ui->AuditorCity, m_context.ProgramOptions);
}

// Copies the project's data into the controls only. The unit receives it when StoreToUnit next
// runs, and without project data the button does nothing.
void TETZoneForm::FillConstructionButtonClick()
{
    if (m_projektData)
        ShowProjectConstruction(*m_ui, *m_projektData);
}

void TETZoneForm::FillAuditorButtonClick()
{
    if (m_projektData)
        ShowProjectAuditor(*m_ui, *m_projektData);
}

void TETZoneForm::OkButtonClick()
{
    if (StoreToUnit())
        accept();
}

// The systems are edited on the basis of a calculated unit, so the first use runs the calculation.
// A registered hook takes precedence over the built-in form; both work directly on the unit and
// the building.
void TETZoneForm::AlterSystemsButtonClick()
{
    if (ComputedVariants == 0)
        CalcButtonClick();
    const CertificateDialogServices &services = CertificateDialogHooks();
    if (services.AlterSystems)
        services.AlterSystems(parentWidget(), *Unit, *SourceBuilding);
    else
        RunAlterSystemsForm(parentWidget(), *Unit, *SourceBuilding, m_context);
}

void TETZoneForm::showEvent(QShowEvent *event)
{
    TKVDialog::showEvent(event);
    FormShow();
}

void TETZoneForm::closeEvent(QCloseEvent *event)
{
    TKVDialog::closeEvent(event);
}

// Enables the result choices that make sense now: item 1 and item 2 follow the two level check
// boxes, and item 3, the reference, is off for residential units. Item 0 is left alone, which lets
// GoodLevelClick fall back to it.
void TETZoneForm::FormShow()
{
    SetRadioGroupItemEnabled(m_ui->ResultVariant, 1, m_ui->GoodLevel->isChecked());
    SetRadioGroupItemEnabled(m_ui->ResultVariant, 2, m_ui->ExcellentLevel->isChecked());
    SetRadioGroupItemEnabled(m_ui->ResultVariant, 3, !(Unit->Flags & TETZone::ResidentialFlag));
}

// --- the results ------------------------------------------------------------------

void TETZoneForm::ShownVariant(int &variant, bool &reference) const
{
    // Items 0 to 2 are the variants themselves. Item 3 is the reference, which belongs to variant
    // 0: item 2 gives variant 2 without reference, item 3 gives variant 0 with reference. No
    // selection (-1) counts as item 0, so the variant is always a valid index for that group.
    const int item = std::max(0, RadioGroupIndex(m_ui->ResultVariant));
    reference = item == 3;
    variant = reference ? 0 : item;
}

// Stores the controls, calculates the unit, then redraws every result from it. The controls are
// stored first because the calculation reads the unit, not the dialog.
void TETZoneForm::CalcButtonClick()
{
    if (!StoreToUnit())
        return;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        CalculationPumpScope progress(UnitText(QStringLiteral("IDS_ETZONECALCULATING")));
        RunUnitCalculation(*Unit, *SourceBuilding, m_context, LastRun);
        QApplication::restoreOverrideCursor();
    }
    // Bit v stands for variant v. Variant 0 is part of every run and the other two depend on the
    // flags just stored: with only GoodLevel ticked the mask is 0x3, with both levels 0x7.
    ComputedVariants = 0x1;
    if (Unit->Flags & TETZone::GoodLevel)
        ComputedVariants |= 0x2;
    if (Unit->Flags & TETZone::ExcellentLevel)
        ComputedVariants |= 0x4;
    const TETZone &u = *Unit;
    m_ui->TotalBuildingPanel->setVisible(m_ui->TotalBuilding->isChecked());
    m_ui->AperV->setText(CertificateFixedText(u.AperV, 3) + QStringLiteral(" m²/m³"));
    m_ui->SpecificLoss->setText(CertificateFixedText(u.SpecificLoss, 3) + QStringLiteral(" W/m³K"));
    // 0 stands for "no requirement": the unit has no requirement level, so
    // no limit was used, and a figure of 0 would read as one.
    m_ui->SpecificLossLimit->setText(u.SpecificLossLimit > 0
                                         ? CertificateFixedText(u.SpecificLossLimit, 3) + QStringLiteral(" W/m³K")
                                         : UnitText(QStringLiteral("IDS_NOSPECIFICLOSSLIMIT")));
    // Red means above the limit, green means at or below it. Without a limit there is nothing to
    // judge, so an invalid QColor is passed instead of either.
    SetLabelColour(m_ui->SpecificLoss, u.SpecificLossLimit > 0
                                      ? (u.SpecificLoss > u.SpecificLossLimit ? QColor(Qt::red) : QColor(Qt::darkGreen))
                                      : QColor());
    // A glazing ratio of up to 0.08 settles the matter by itself: 0.05 is shown as 5 percent in
    // green, and the share is not looked at. Above that the share is compared with 0.3, so 0.25 is
    // green with "<=" and 0.35 is red with ">".
    if (u.SummerGlazingRatio <= 0.08f) {
        m_ui->HeatProtectionFactor->setText(UnitText(QStringLiteral("ID_ET2023DOC15")) + QLatin1Char(' ') +
                                            CertificateFixedText(double(u.SummerGlazingRatio) * 100, 1) + QStringLiteral(" %"));
        SetLabelColour(m_ui->HeatProtectionFactor, Qt::darkGreen);
    } else {
        const bool within = u.SummerGlazingShare <= 0.3f;
        m_ui->HeatProtectionFactor->setText(CertificateFixedText(u.SummerGlazingShare, 3) +
                                            (within ? QStringLiteral(" <= ") : QStringLiteral(" > ")) +
                                            UserGeneralText(0.3f, 4));
        SetLabelColour(m_ui->HeatProtectionFactor, within ? QColor(Qt::darkGreen) : QColor(Qt::red));
    }
    int v = 0;
    bool reference = false;
    ShownVariant(v, reference);
    FillCalcZones(v, reference);
    FillSystems(v, reference);
    FillIndicators();
    FillEnergyCarriers();
    FillTotalConsumption();
    FillPanelSumTable();
    FillSystemSumTable(v);
    // Has to come before ShowZoneStatistics, which only displays what is stored in ZoneStatistics.
    BuildZoneStatistics();
    ShowZoneStatistics();

    // What kept the figures from being complete stands above the checks.
    QString html;
    const QStringList problems = UnitCalculationProblemLines(*Unit, *SourceBuilding, m_context, LastRun);
    // These lines are plain text and go into HTML, so characters such as < and & have to be
    // escaped. The check result below arrives as RTF and is converted as a whole.
    for (const QString &line : problems)
        html += QStringLiteral("<p style=\"color:#c00000\"><b>") + line.toHtmlEscaped() + QStringLiteral("</b></p>");
    CertificateCheckContext checks;
    checks.Project = m_context.Project;
    checks.ProjektOptions = m_context.ProjektOptions;
    checks.ProgramOptions = m_context.ProgramOptions;
    const QString rtf = CheckCertificate(*Unit, *SourceBuilding, false, checks);
    // RTF without visible text is still a non-empty string. Without this test it would make html
    // non-empty and open the warnings page with nothing to read on it.
    if (RtfHasText(rtf))
        html += RtfToHtml(rtf);
    m_ui->WarningsRichEdit->setHtml(html);
    const bool any = !html.isEmpty();
    QTabWidget *pages = m_ui->PageControl1;
    SetPageShown(pages, m_ui->WarningTabSheet, any);
    // Brings up the warnings if there are any, otherwise the indicators, so each run ends on the
    // page that needs attention first.
    pages->setCurrentWidget(any ? m_ui->WarningTabSheet : m_ui->IndicatorsTabSheet);
}

void TETZoneForm::FillCalcZones(int variant, bool reference)
{
    TListViewWithHeader *list = m_ui->CalcZonesList;
    list->clear();
    list->Header()->setOffset(0);
    // Variants has entries for 0 to 2 as used here; anything else leaves the list empty instead of
    // indexing past them.
    if (variant < 0 || variant > 2)
        return;
    const ZoneInfoClass *info = ZoneInfoOf(*SourceBuilding, m_context.Project);
    for (const TCalcZone &zone : Unit->Variants[size_t(variant)].CalcZones) {
        // Stops at the first zone of this kind and does not skip it, so row n of the list is
        // always entry n of CalcZones. CalcZonesListClick passes the row number on as the zone
        // index and depends on this.
        if (zone.Kind == TCalcZone::Other)
            break;
        TListItem item;
        zone.FillListItem(item, list->Header()->Format, info, reference);
        AddRow(list, item);
    }
}

void TETZoneForm::CalcZonesListClick()
{
    const int row = m_ui->CalcZonesList->currentIndex().row();
    // Cleared before the row is checked, so that losing the selection does not leave the months of
    // a former zone on screen.
    m_ui->CalcZoneMonthList->clear();
    if (row < 0)
        return;
    int v = 0;
    bool reference = false;
    ShownVariant(v, reference);
    FillCalcZoneMonths(row, reference);
}

void TETZoneForm::FillCalcZoneMonths(int zoneIndex, bool reference)
{
    TListViewWithHeader *list = m_ui->CalcZoneMonthList;
    list->clear();
    list->Header()->setOffset(0);
    int v = 0;
    bool shownReference = false;
    ShownVariant(v, shownReference);
    const QList<TCalcZone> &zones = Unit->Variants[size_t(v)].CalcZones;
    // The index comes from a list row, and the zones of the variant now shown may be fewer, so it
    // is checked against the current data.
    if (zoneIndex < 0 || zoneIndex >= zones.size())
        return;
    const TCalcZone &zone = zones[zoneIndex];
    // Each zone holds two results: 0 for the building as it is and 1 for the reference.
    const TZoneCalcResult &result = zone.Results[reference ? 1 : 0];
    const qint16 flags = m_context.ProjektOptions ? m_context.ProjektOptions->Energetic.EPBDSimpleCalcFlags : 0;
    for (int m = 0; m < 12; ++m) {
        TListItem item;
        result.FillMonthListItem(item, list->Header()->Format, zone.Kind == TCalcZone::Heated, m, flags);
        AddRow(list, item);
    }
}

void TETZoneForm::FillSystems(int variant, bool reference)
{
    TListViewWithHeader *list = m_ui->SystemsList;
    list->clear();
    list->Header()->setOffset(0);
    if (variant < 0 || variant > 2)
        return;
    for (qint32 index : Unit->Variants[size_t(variant)].SystemIndices) {
        const TEnergyItem *system = UnitSystemAt(*SourceBuilding, index, variant);
        if (!system)
            continue;
        TListItem item;
        system->FillListItem(item, &list->Header()->Format, 0, reference, m_context.ProjektOptions);
        // Systems that are not found are skipped above, so a row number does not say which system
        // it shows. The index is stored with the row, and SystemsListClick reads it back to find
        // the system.
        item.Data = index;
        AddRow(list, item);
    }
}

void TETZoneForm::FillConsumptionList(TListViewWithHeader *list, const TEnergyConsumption &consumption, float area)
{
    list->clear();
    AddRows(list, consumption.FillListView(list->Header()->Format, m_context.ProjektOptions, area));
}

// Shows the report and the consumption of the current system, or of its reference counterpart. It
// also serves as the refill of the consumption list, so it takes everything from the current row
// and the chosen variant and not from the event.
void TETZoneForm::SystemsListClick()
{
    QTreeWidgetItem *row = m_ui->SystemsList->currentItem();
    if (!row)
        return;
    int v = 0;
    bool reference = false;
    ShownVariant(v, reference);
    const int index = row->data(0, Qt::UserRole).toInt();
    const TEnergyItem *system = UnitSystemAt(*SourceBuilding, index, v);
    if (!system) {
        m_ui->SystemReport->clear();
        return;
    }
    // Declared outside the block below because shown may point into the copy until the end of the
    // method. Working on a copy keeps the building's own system unchanged.
    std::unique_ptr<TEnergyItem> copy;
    const TEnergyItem *shown = system;
    if (reference) {
        // The reference system of the kind with the consumption the
        // calculation found for it.
        copy = CloneEnergyItem(*system, m_context);
        // If no copy could be made, shown still points to the original system, and that one is
        // reported.
        if (copy) {
            const BuildingEnergyView view(*SourceBuilding, m_context.ProjektOptions);
            copy->SetReferenceSystem(view);
            copy->EnergyConsumptions = system->RefEnergyConsumptions;
            shown = copy.get();
        }
    }
    TPrintfStringStream rtf;
    // The report is written between these braces so that the text forms one complete RTF group
    // that RtfToHtml can convert.
    rtf.WriteText(QStringLiteral("{\\rtf1 "));
    qint16 section = -1;
    TEnergyReportOptions options;
    options.ProjektOptions = m_context.ProjektOptions;
    shown->WriteReport(rtf, QString(), section, options);
    rtf.WriteText(QStringLiteral("}"));
    m_ui->SystemReport->setHtml(RtfToHtml(rtf.Text()));
    FillConsumptionList(m_ui->ConsumptionsList, shown->EnergyConsumptions, shown->Area);
}

void TETZoneForm::FillIndicators()
{
    TListViewWithHeader *list = m_ui->IndicatorsList;
    list->clear();
    for (int row = 0; row <= 4; ++row) {
        // Rows 1 and 2 need their variant to be calculated, and row 4 needs a requirement level;
        // rows 0 and 3 always appear. With only GoodLevel calculated and no level chosen, rows 0,
        // 1 and 3 remain.
        if ((row == 1 && !(ComputedVariants & 0x2)) || (row == 2 && !(ComputedVariants & 0x4)) ||
            (row == 4 && !(Unit->Flags & (TETZone::LimitLevel1 | TETZone::LimitLevel2))))
            continue;
        TListItem item;
        Unit->FillIndicatorRow(item, list->Header()->Format, row);
        AddRow(list, item);
        // A variant without figures (a system of it lacks a choice): under
        // its row, a row over the whole width names the systems and what
        // they lack.
        const QString line = row <= 2 ? UnitVariantGapLine(*Unit, row) : QString();
        if (line.isEmpty())
            continue;
        TListItem gap;
        gap.Caption = line;
        AddRow(list, gap);
        // A row can span the columns only once it belongs to the tree, so it is fetched again
        // after being added. The tooltip repeats the text in case it is wider than the list.
        if (QTreeWidgetItem *added = list->topLevelItem(list->topLevelItemCount() - 1)) {
            added->setFirstColumnSpanned(true);
            added->setToolTip(0, line);
        }
    }
}

void TETZoneForm::FillEnergyCarriers()
{
    TListViewWithHeader *list = m_ui->EnergyCarriers;
    list->clear();
    // A variant without figures (a system of it lacks a choice) shows "-"
    // in its columns, and so does a difference taken against it.
    const auto shown = [this](const TListHeaderFormatCol &column) {
        // The column ID carries two numbers: tens for the variant, units for the kind of figure.
        // Column 18 is the difference of variant 1 from variant 0 and needs figures for both,
        // column 12 needs only variant 1, and column 10 is shown in any case.
        const int variant = column.ID / 10;
        const int selector = column.ID % 10;
        return selector == 0 || (Unit->HasFigures(variant) && (selector != 8 || Unit->HasFigures(0)));
    };
    for (int carrier = 0; carrier < TEnergyConsumptionSumTable::Columns; ++carrier) {
        TListItem item;
        Unit->SumTable.FillListRow(item, list->Header()->Format, carrier, shown);
        AddRow(list, item);
    }
}

void TETZoneForm::FillTotalConsumption()
{
    int v = 0;
    bool reference = false;
    ShownVariant(v, reference);
    // A variant without figures shows no sums, only the line that says why.
    if (!reference) {
        if (const QString line = UnitVariantGapLine(*Unit, v); !line.isEmpty()) {
            m_ui->TotalConsumptionsList->clear();
            TListItem item;
            item.Caption = line;
            AddRow(m_ui->TotalConsumptionsList, item);
            if (QTreeWidgetItem *added = m_ui->TotalConsumptionsList->topLevelItem(0))
                added->setFirstColumnSpanned(true);
            return;
        }
    }
    FillConsumptionList(m_ui->TotalConsumptionsList,
                        reference ? Unit->Variants[0].RefConsumption : Unit->Variants[size_t(v)].Consumption, 0);
}

// Turns the flat panel summary of the last run into a table with one row per construction type and
// a pair of columns for each of five classes. The data comes from LastRun, not from the unit, so
// the table is filled only after a calculation in this form.
void TETZoneForm::FillPanelSumTable()
{
    TListViewWithHeader *list = m_ui->PanelSumTable;
    list->clear();
    const TListHeaderFormat &format = list->Header()->Format;
    const QList<TLecherPanelSumTableItem> &rows = LastRun.Context.PanelSummary;
    for (qint16 type = 0; type <= 22; ++type) {
        // Position in the summary for each class of this type, -1 where there is none. If a type
        // and class occurred twice, the later entry would be used. Types without any entry get no
        // row.
        std::array<int, 5> rowOf{-1, -1, -1, -1, -1};
        bool any = false;
        for (qsizetype j = 0; j < rows.size(); ++j)
            if (rows[j].Type == type && rows[j].Class >= 0 && rows[j].Class <= 4) {
                rowOf[size_t(rows[j].Class)] = int(j);
                any = true;
            }
        if (!any)
            continue;
        TListItem item;
        bool first = true;
        for (int p = 0; p < format.ColumnCount(); ++p) {
            const TListHeaderFormatCol *column = format.GetColumn(p);
            if (!column || !column->Visible)
                continue;
            QString text;
            if (p == 0) {
                text = UnitText(QStringLiteral("IDS_LECHNERSTRUCTTYPES+%1").arg(type));
            } else {
                // Column IDs start at 1 and come in pairs per class, mean U first and area second:
                // ID 1 is the mean U of class 0, ID 2 its area, ID 10 the area of class 4. ID 0
                // gives a = -1, which integer division turns into class 0, so a has to be tested
                // as well as c.
                const int a = column->ID - 1;
                const int c = a / 2;
                if (a >= 0 && c >= 0 && c <= 4) {
                    const int r = rowOf[size_t(c)];
                    // A class without an entry counts as 0 and is still formatted by the column's
                    // own rules.
                    const float value = r < 0 ? 0.0f : (a % 2 == 1 ? rows[r].Area : rows[r].GetMeanU());
                    text = FormatValue(*column, value);
                }
            }
            // The first visible column becomes the caption, whichever it is, and the rest follow
            // as sub-items. Hidden columns are passed over, so p cannot be used to tell which one
            // is first.
            if (first)
                item.Caption = text;
            else
                item.SubItems << text;
            first = false;
        }
        AddRow(list, item);
    }
}

void TETZoneForm::FillSystemSumTable(int variant)
{
    TListViewWithHeader *list = m_ui->SystemSumTable;
    list->clear();
    std::array<float, 6> actual{}, base{};
    // Fills both arrays and returns a mask for the kinds of system; the lines are then made from
    // all three. For the reference the caller passes variant 0.
    const qint32 mask = Unit->SystemsQualification(*SourceBuilding, variant, actual, base);
    for (const SystemQualificationLine &line : SystemQualificationLines(mask, actual, base))
        AddRow(list, SystemQualificationRow(list->Header()->Format, line.Kind, line.Base, line.Actual));
}

void TETZoneForm::ResultVariantClick()
{
    int v = 0;
    bool reference = false;
    ShownVariant(v, reference);
    // Calculates again only if there was a run and the chosen variant was not in it. If GoodLevel
    // was ticked after a run with mask 0x1, variant 1 tests 0x2, finds it missing and
    // recalculates. The reference never needs this, as it comes with variant 0.
    if (ComputedVariants != 0 && !reference && !(ComputedVariants & (1 << v)))
        CalcButtonClick();
    FillCalcZones(v, reference);
    // The months, the report and the consumption belong to a row selected under the former
    // variant, so they are emptied until the user selects again.
    m_ui->CalcZoneMonthList->clear();
    FillSystems(v, reference);
    m_ui->SystemReport->clear();
    m_ui->ConsumptionsList->clear();
    FillTotalConsumption();
    FillSystemSumTable(v);
}

// Unticking a level drops its bit, so ticking it again later leads to a new calculation once that
// variant is chosen. Ticking alone calculates nothing.
void TETZoneForm::GoodLevelClick()
{
    if (!Ready)
        return;
    // Has to run first, because the test below asks whether the shown choice is still enabled.
    FormShow();
    if (!m_ui->GoodLevel->isChecked())
        ComputedVariants &= ~0x2;
    if (!m_ui->ExcellentLevel->isChecked())
        ComputedVariants &= ~0x4;
    const QList<QRadioButton *> items = RadioGroupItems(m_ui->ResultVariant);
    const int shown = RadioGroupIndex(m_ui->ResultVariant);
    if (shown >= 0 && shown < items.size() && !items[shown]->isEnabled()) {
        // The variant on display has just been switched off, so the display returns to variant 0
        // and the lists are redrawn for it.
        SetRadioGroupIndex(m_ui->ResultVariant, 0);
        ResultVariantClick();
    }
}

void TETZoneForm::BuildZoneStatistics()
{
    ZoneStatistics.clear();
    // The leading :: is needed to reach the free function, since the member of the same name hides
    // it. Without a project the statistics stay empty.
    if (m_context.Project)
        ZoneStatistics = ::BuildZoneStatistics(*Unit, *SourceBuilding, *m_context.Project);
}

// Redraws from the stored statistics without building them again, so a change of columns is cheap.
// Each entry gives exactly one row, in the same order, which ZoneStatisticClick relies on.
void TETZoneForm::ShowZoneStatistics()
{
    TListViewWithHeader *list = m_ui->ZoneStatistic;
    list->clear();
    const ZoneInfoClass *info = ZoneInfoOf(*SourceBuilding, m_context.Project);
    for (const TZoneStatistic &s : std::as_const(ZoneStatistics)) {
        TListItem item;
        s.FillListItem(item, list->Header()->Format, *SourceBuilding, info);
        AddRow(list, item);
    }
}

void TETZoneForm::ZoneStatisticClick()
{
    const int row = m_ui->ZoneStatistic->currentIndex().row();
    if (row < 0 || row >= ZoneStatistics.size())
        return;
    m_ui->ZoneStatisticMemo->setPlainText(
        ZoneStatistics[row].WriteInfo(*SourceBuilding, ZoneInfoOf(*SourceBuilding, m_context.Project)).join(QLatin1Char('\n')));
}

// Shows the dialog modally and returns true if it was closed with OK. The unit is edited in place,
// and Calculate already stores the controls in it, so false does not mean that the unit is
// unchanged.
bool RunETZoneForm(QWidget *owner, TETZone &unit, Building &building, BuildingsTable &buildings,
                   const ProjectContext &context, const TProjektData *projektData)
{
    TETZoneForm form(owner, building, &buildings, unit, context, projektData);
    return form.RunPlaced() == QDialog::Accepted;
}
