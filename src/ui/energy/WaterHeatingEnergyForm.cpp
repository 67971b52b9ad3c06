/*
 * Runs the dialog of a hot-water system: the constructor loads the item into the controls, Read
 * builds it up again from them, UpdateResults calculates it and shows the figures, and
 * UpdateControls decides which pages and buttons are available. Mode 0 stands for the 2006 rules
 * and a higher one for the 2023 rules, which differ in how the circulation value is read and which
 * pages are shown. The generators are edited through m_heaters. The usage entries and the detailed
 * collector do not pass through Read; their own handlers write them into the item and then call
 * UpdateResults.
 */
#include "WaterHeatingEnergyForm.h"

#include "CollectorForm.h"
#include "ui_WaterHeatingEnergyForm.h"

#include "app/dialogs/ModalRunner.h"
#include "app/startup/ProjectObjects.h"
#include "widgets/TreeForComboForm.h"
#include "energy/systems/HMVUsing.h"
#include "storage/ProjektData.h"

#include "core/Exception.h"
#include "core/ParseValue.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "widgets/ControlHelpers.h"
#include "energy/systems/SimpleCollector.h"
#include "energy/systems/WaterHeatingEnergyItem.h"
#include "energy/systems/SystemLossFit.h"
#include "model/buildings/EnergyBuilding.h"
#include "widgets/listview/ListHeader.h"
#include "storage/ProgramOptions.h"
#include "core/FloatFormat.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

TWaterHeatingEnergyForm::TWaterHeatingEnergyForm(QWidget *owner, const EnergyBuilding &building, float defaultArea,
                                                 float q0, TWaterHeatingEnergyItem &item, int position,
                                                 const ProjectContext &context)
    : TEnergySystemForm(owner, HelpContext, building, defaultArea, context), m_ui(new Ui::TWaterHeatingEnergyForm),
      m_q0(q0), m_item(item)
{
    m_ui->setupUi(this);
    StartForm(SystemFormControls(*m_ui));
    SetUpEnergyList(m_ui->StokersList, "ListHeader1", "HeatersTitle", "HeatersTitle1");
    SetUpEnergyList(m_ui->ConsumptionsList, "ListHeader2", "BuildingConsumptionTitle", "BuildingConsumptionTitle");
    SetUpEnergyList(m_ui->HMVConsumptionsList, "ListHeader3", "HMVConsumptionHeader", "HMVConsumptionHeader");
    using W = TWaterHeatingEnergyItem;
    // Two flags make three entries: no UseCollector gives 0, UseCollector with SimpleCollector
    // gives 1, and UseCollector alone gives 2. Read turns the entry back into the flags, so both
    // places must agree.
    const int collectorEntry = (item.UserFlags & W::UseCollector) ? ((item.UserFlags & W::SimpleCollector) ? 1 : 2) : 0;
    m_ui->CollCalcMode->setCurrentIndex(collectorEntry);
    ShowSystemPart(position);

    m_heaters = std::make_unique<TStokerEditor>(GeneratorEditorControls(*m_ui), item.Generators, W::FamilyCk, W::FamilyQkv, TStokerItem::WaterHeating,
                                                TStokerItem::WaterHeatingNoAux, QStringLiteral("IDS_WATERCK+"),
                                                EnergyCalculationNorm(context.ProjektOptions));
    // The editor asks for the area and the mode through these functions each time, so it follows
    // later changes in the form.
    m_heaters->Area = [this] { return LookupArea(); };
    m_heaters->Mode = [this] { return int(m_item.Mode); };
    // The results come first, as UpdateControls judges the state that the change has left.
    m_heaters->Changed = [this] { UpdateResults(); UpdateControls(); };

    // Each group ties together the tree, the choice between table and own value, the description
    // and the number field of one loss, so that Show and Read treat the three losses alike.
    m_qfv = {m_ui->qfvTreeView, m_ui->qfvFromTable, m_ui->qfvFromUser, m_ui->qfvPanel, m_ui->qfvDescription,
             {m_ui->qfv}, {W::FamilyQfv}, m_ui->qfvMissing};
    m_qft = {m_ui->qftTreeView, m_ui->qftFromTable, m_ui->qftFromUser, m_ui->qftPanel, m_ui->qftDescription,
             {m_ui->qft}, {W::FamilyQft}, m_ui->qftMissing};
    m_ec = {m_ui->EcTreeView, m_ui->EcFromTable, m_ui->EcFromUser, m_ui->EcPanel, m_ui->EcDescription,
            {m_ui->Ec}, {W::FamilyEc}, m_ui->EcMissing};
    m_qfv.Show(QStringLiteral("IDS_WATERQFV+"), item.qfvType, item.UserFlags & W::UserQfv, item.qfvDescription, {item.qfv});
    m_qft.Show(QStringLiteral("IDS_WATERQFT+"), item.qftType, item.UserFlags & W::UserQft, item.qftDescription, {item.qft});
    m_ec.Show(QStringLiteral("IDS_WATEREC+"), item.EcType, item.UserFlags & W::UserEc, item.EcDescription, {item.Ec});
    // Under the 2006 rules Read uses this field directly and not through m_ec, so it has to show
    // the stored value from the start.
    m_ui->Ec->setText(EnergyNumber(item.Ec));
    m_heaters->FillList(true);
    m_ui->CalcMode->setCurrentIndex(item.Mode > 0 ? 1 : 0);
    m_ui->HMVBuildingCategory->setCurrentIndex(item.BuildingCategory);

    // Without the collector tables the type list stays empty, and Read then leaves the stored type
    // alone.
    if (const TSimpleCollector *tables = SimpleCollectorTables()) {
        m_ui->CollType->addItems(tables->CollectorTypeTexts());
        m_ui->CollType->setCurrentIndex(tables->CollectorTypeChoice(item.SimpleHMVCollector.Type));
    }
    m_ui->CollSurface->setText(EnergyNumber(item.SimpleHMVCollector.Surface));
    m_ui->CollSystemArea->setText(EnergyNumber(item.SimpleHMVCollector.SystemArea));
    // Entry i stands for i * 45 degrees, so entry 2 is 90° and entry 6 is 270°. Read and
    // CheckSimpleCollector rely on this order.
    for (int i = 0; i < 8; ++i)
        m_ui->CollCompass->addItem(Tr(QStringLiteral("IDS_COMPASS+%1").arg(i)) + QStringLiteral(" (%1°)").arg(i * 45));
    // The tilts run downwards in steps of 15 degrees: entry 0 is 90° and entry 6 is 0°.
    for (int j = 0; j < 7; ++j)
        m_ui->CollGradient->addItem(Tr(QStringLiteral("IDS_GRADIENT+%1").arg(j)));
    const qint16 compass = item.SimpleHMVCollector.Compass, gradient = item.SimpleHMVCollector.Gradient;
    // A multiple of 45 selects its entry, as 135 / 45 = 3. Another value, such as 100, is put into
    // the edit line as a number, where Read parses it back.
    if (compass % 45 == 0 && compass >= 0 && compass < 360)
        m_ui->CollCompass->setCurrentIndex(compass / 45);
    else
        m_ui->CollCompass->setEditText(QString::number(compass));
    // The inverse of the formula in Read: a tilt of 45 gives entry 6 - 3 = 3, and 90 - 15 * 3 is
    // 45 again.
    if (gradient % 15 == 0 && gradient >= 0 && gradient <= 90)
        m_ui->CollGradient->setCurrentIndex(6 - gradient / 15);
    else
        m_ui->CollGradient->setEditText(QString::number(gradient));

    // The orientation and tilt also take a typed number.
    ReadOnChange({m_ui->qfv, m_ui->qfvDescription, m_ui->qft, m_ui->qftDescription, m_ui->Ec, m_ui->EcDescription,
                  m_ui->CollSurface, m_ui->CollSystemArea, m_ui->SystemName, m_ui->CollCompass->lineEdit(),
                  m_ui->CollGradient->lineEdit()},
                 {m_ui->qfvFromUser, m_ui->qftFromUser, m_ui->EcFromUser, m_ui->UsingFlag},
                 {m_ui->qfvTreeView, m_ui->qftTreeView, m_ui->EcTreeView},
                 {m_ui->HMVBuildingCategory, m_ui->CollCalcMode, m_ui->CollType, m_ui->CollCompass, m_ui->CollGradient});
    m_heaters->Connect(this, m_ui->StatusBar, [this] { UpdateControls(); }, TStokerEditor::ReadFailure::KeepError);

    // Consumption items of the 2023 rules.
    auto readUsing = [this](THMVUsing &u) {
        u.Type = m_ui->ConsumptionItemName->text();
        u.DailyValue = ReadField(m_ui->ConsumptionItemDailyValue, PV_NONNEGATIVE);
        // With no unit selected the index is -1, which is stored as unit 0.
        u.Unit = qint16(std::max(0, m_ui->ConsumptionItemUnit->currentIndex()));
        // The quantity is stored as a whole number, so a fraction is cut off: 2.5 counts as 2.
        u.Quantity = qint16(ReadField(m_ui->ConsumptionItemDailyQuantity, PV_NONNEGATIVE));
    };
    connect(m_ui->AddHMVConsumptionItemButton, &QPushButton::clicked, this, [this, readUsing] {
        // Read into a local entry first, so a number that cannot be parsed puts its message in the
        // status bar and adds nothing to the list.
        THMVUsing u;
        try {
            readUsing(u);
        } catch (const Exception &e) {
            m_ui->StatusBar->setText(e.Message());
            return;
        }
        m_item.HMVUsings.append(u);
        FillUsingsList();
        UpdateResults();
        UpdateControls();
    });
    connect(m_ui->ModifyHMVConsumptionItemButton, &QPushButton::clicked, this, [this, readUsing] {
        // With no current row the index is -1 and the handler ends. The row number serves as the
        // index into HMVUsings because FillUsingsList adds one row for each entry, in order.
        const int row = m_ui->HMVConsumptionsList->indexOfTopLevelItem(m_ui->HMVConsumptionsList->currentItem());
        if (row < 0 || row >= m_item.HMVUsings.size())
            return;
        try {
            readUsing(m_item.HMVUsings[row]);
        } catch (const Exception &e) {
            m_ui->StatusBar->setText(e.Message());
            return;
        }
        FillUsingsList();
        UpdateResults();
        UpdateControls();
    });
    connect(m_ui->DeleteHMVConsumptionButton, &QPushButton::clicked, this, [this] {
        const int row = m_ui->HMVConsumptionsList->indexOfTopLevelItem(m_ui->HMVConsumptionsList->currentItem());
        if (row < 0 || row >= m_item.HMVUsings.size())
            return;
        m_item.HMVUsings.removeAt(row);
        FillUsingsList();
        UpdateResults();
        UpdateControls();
    });
    // These fields are a draft that belongs to the item only after Add or Modify. Typing in them
    // therefore renews the buttons and does not recalculate.
    for (QLineEdit *edit : {m_ui->ConsumptionItemName, m_ui->ConsumptionItemDailyValue, m_ui->ConsumptionItemDailyQuantity})
        connect(edit, &QLineEdit::textChanged, this, [this] { UpdateControls(); });
    connect(m_ui->InsideSpeedButton, &QPushButton::clicked, this, &TWaterHeatingEnergyForm::InsideSpeedButtonClick);
    connect(m_ui->HMVConsumptionsList, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *row) {
        LoadUsing(m_ui->HMVConsumptionsList->indexOfTopLevelItem(row));
    });
    // The cell texts are made from the header's column format, so a change of the columns needs
    // the rows built anew.
    RefillOnColumnChange(m_ui->HMVConsumptionsList, [this] { FillUsingsList(); });
    connect(m_ui->HMVConsumptionsList, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateControls(); });

    ConnectSystemButtons();
    connect(m_ui->CollectorCalcButton, &QPushButton::clicked, this, &TWaterHeatingEnergyForm::CollectorCalcButtonClick);

    // The usage rows are built before FinishOpening, so the list is complete when the opening
    // ends.
    FillUsingsList();
    FinishOpening({m_heaters.get()});
    // Without program options the panel stays hidden, as it does when the option is off.
    m_ui->CogenerativePanel->setVisible(context.ProgramOptions && context.ProgramOptions->EnabledCogenerative);
}

TWaterHeatingEnergyForm::~TWaterHeatingEnergyForm() = default;

TEnergyItem &TWaterHeatingEnergyForm::System()
{
    return m_item;
}

void TWaterHeatingEnergyForm::FillUsingsList()
{
    TListViewWithHeader *list = m_ui->HMVConsumptionsList;
    list->clear();
    // The rows must keep the order of HMVUsings, as the handlers for editing, deleting and loading
    // use the row number as the index.
    for (const THMVUsing &u : m_item.HMVUsings) {
        TListItem row;
        u.FillListItem(row, &list->Header()->Format);
        QStringList cells;
        cells << row.Caption << row.SubItems;
        list->SetRowTexts(new QTreeWidgetItem(list), cells);
    }
}

void TWaterHeatingEnergyForm::Read()
{
    using W = TWaterHeatingEnergyItem;
    // The returned number is the point at which the loss tables are looked up further down, for
    // the distribution, the storage and the circulation alike.
    const double at = ReadSystemPart();
    qint16 &flags = m_item.UserFlags;
    // The flags are built up from nothing in each reading, and the steps below only add bits.
    // Without the reset, a collector or an own value that the user has switched off would stay
    // set.
    flags = 0;
    m_heaters->Read();
    const bool user = m_qfv.Read(m_item.Mode, at, m_item.qfvType, flags, W::UserQfv, m_item.qfvDescription, {&m_item.qfv});
    if (m_item.Mode == 0) {
        // Under the 2006 rules the circulation goes with the distribution row.
        SetEditReadOnlyLook(m_ui->Ec, !user);
        // Three cases: with an own distribution value the circulation is typed as well; with a
        // chosen table row it is looked up in the same row, qfvType, of the circulation family and
        // shown read-only; with no row chosen it keeps its former value.
        if (user)
            m_item.Ec = ReadField(m_ui->Ec, PV_ANY);
        else if (m_item.qfvType >= 0) {
            m_item.Ec = GetSystemLossFit(0, W::FamilyEc, m_item.qfvType, at);
            m_ui->Ec->setText(EnergyNumber(m_item.Ec));
        }
    } else {
        m_ec.Read(m_item.Mode, at, m_item.EcType, flags, W::UserEc, m_item.EcDescription, {&m_item.Ec});
    }
    m_qft.Read(m_item.Mode, at, m_item.qftType, flags, W::UserQft, m_item.qftDescription, {&m_item.qft});
    m_item.BuildingCategory = qint16(std::max(0, m_ui->HMVBuildingCategory->currentIndex()));
    // The counterpart of collectorEntry in the constructor. Entry 0 adds no flag, as the flags
    // were cleared at the start of the reading.
    switch (m_ui->CollCalcMode->currentIndex()) {
    case 1: {
        m_item.UserFlags |= W::UseCollector | W::SimpleCollector;
        TSimpleHMVCollector &s = m_item.SimpleHMVCollector;
        if (const TSimpleCollector *tables = SimpleCollectorTables())
            s.Type = tables->GetCollectorTypeFromChoice(m_ui->CollType->currentIndex());
        s.Surface = ReadField(m_ui->CollSurface, PV_NONNEGATIVE);
        s.SystemArea = ReadField(m_ui->CollSystemArea, PV_NONNEGATIVE);
        // The text is searched for and not the current index, which can still point to an earlier
        // entry after the user has typed a number. A listed text at entry 3 gives 3 * 45 = 135; a
        // typed 100 is not found and is parsed as 100.
        const int ci = m_ui->CollCompass->findText(m_ui->CollCompass->currentText());
        s.Compass = qint16(ci >= 0 ? ci * 45 : ParseValue(m_ui->CollCompass->currentText(), PV_ANY));
        const int gi = m_ui->CollGradient->findText(m_ui->CollGradient->currentText());
        s.Gradient = qint16(gi >= 0 ? 90 - 15 * gi : ParseValue(m_ui->CollGradient->currentText(), PV_ANY));
        // Comes last in this case, since it checks the type, sizes and directions that have just
        // been read.
        CheckSimpleCollector();
        break;
    }
    case 2:
        // The detailed collector has no fields of its own here; its data comes from the collector
        // dialog and stays in the item.
        m_item.UserFlags |= W::UseCollector;
        break;
    default:
        break;
    }
}

void TWaterHeatingEnergyForm::CheckSimpleCollector()
{
    // Values outside the tables are said and the controls moved to the
    // range; the item takes the corrected values at the next reading.
    TSimpleHMVCollector &s = m_item.SimpleHMVCollector;
    const TSimpleCollector *tables = SimpleCollectorTables();
    // Without the tables, or with a type they do not know, there are no ranges to check against,
    // and the directions are not checked either.
    const int index = tables ? tables->FindCollectorType(s.Type) : -1;
    const TSimpleCollectorType *type = tables && index >= 0 ? tables->GetCollectorType(index) : nullptr;
    if (!type)
        return;
    // A local copy goes to the range check and its corrected value goes into the field. An empty
    // range text means that the value fits and nothing is said.
    float surface = s.Surface;
    if (const QString range = type->CheckSurfaceRange(surface); !range.isEmpty()) {
        ShowMessageBox(this, Tr(QStringLiteral("IDS_SIMPLECOLLSURFACEERROR")) + range, MB_ICONEXCLAMATION | MB_OK);
        m_ui->CollSurface->setText(EnergyNumber(surface));
    }
    float area = s.SystemArea;
    if (const QString range = type->CheckAreaRange(area); !range.isEmpty()) {
        ShowMessageBox(this, Tr(QStringLiteral("IDS_SIMPLECOLLSYSTEMAREAERROR")) + range, MB_ICONEXCLAMATION | MB_OK);
        m_ui->CollSystemArea->setText(EnergyNumber(area));
    }
    // Only 90 to 270 degrees are accepted, both ends included. A direction of 60 moves the list to
    // entry 2, which is 90°, and 300 moves it to entry 6, which is 270°.
    if (s.Compass < 90 || s.Compass > 270) {
        ShowMessageBox(this, Tr(QStringLiteral("IDS_SIMPLECOLLCOMPASSERROR")), MB_ICONEXCLAMATION | MB_OK);
        m_ui->CollCompass->setCurrentIndex(s.Compass < 90 ? 2 : 6);
    }
    if (s.Gradient < 0 || s.Gradient > 90) {
        ShowMessageBox(this, Tr(QStringLiteral("IDS_SIMPLECOLLGRADIENTERROR")), MB_ICONEXCLAMATION | MB_OK);
        m_ui->CollGradient->setCurrentIndex(s.Gradient < 0 ? 5 : 0);
    }
}

// Called after each change, so it sets each state outright and does not depend on the previous
// one. With checks false it leaves the system unchecked and only blocks OK.
void TWaterHeatingEnergyForm::UpdateControls(bool checks)
{
    // True under the 2006 rules, taken from the list itself and not from the item, so the pages
    // follow what the user sees selected.
    const bool tnm = m_ui->CalcMode->currentIndex() == 0;
    m_heaters->UpdateButtons();
    // isVisibleTo tells whether the field would show if the panel did. A plain isVisible is false
    // while the panel is hidden, and the panel could then never come back on account of that
    // field.
    m_ui->ePanel->setVisible(m_ui->Esus->isVisibleTo(m_ui->ePanel) || tnm);
    m_ui->Ec2022Panel->setVisible(!tnm);
    m_ui->Ec->setVisible(true);
    SetPageShown(m_ui->PageControl, m_ui->ConsumptionSheet, !tnm);
    SetPageShown(m_ui->PageControl, m_ui->EnergySheet, tnm);
    m_ui->ResultPanel->setVisible(tnm);
    // The usages belong to entry 2 of the building categories; for other categories their panel is
    // hidden, while the entries stay in the item.
    m_ui->HMVUsingPanel->setVisible(m_ui->HMVBuildingCategory->currentIndex() == 2);
    const bool usingSelected = m_ui->HMVConsumptionsList->currentItem() != nullptr;
    // A new usage needs a name, a daily value and a quantity; changing an existing one also needs
    // a current row.
    const bool usingFilled = !m_ui->ConsumptionItemName->text().isEmpty() &&
                             !m_ui->ConsumptionItemDailyValue->text().isEmpty() &&
                             !m_ui->ConsumptionItemDailyQuantity->text().isEmpty();
    m_ui->DeleteHMVConsumptionButton->setEnabled(usingSelected);
    m_ui->AddHMVConsumptionItemButton->setEnabled(usingFilled);
    m_ui->ModifyHMVConsumptionItemButton->setEnabled(usingSelected && usingFilled);
    const int coll = m_ui->CollCalcMode->currentIndex();
    m_ui->SimplePanel->setVisible(coll == 1);
    m_ui->CollectorCalcButton->setVisible(coll == 2);
    if (!checks) {
        m_ui->OKButton->setEnabled(false);
        return;
    }
    // The generators together must cover the whole demand. Shares of 0.6 and 0.4 pass, while 0.5
    // and 0.3 differ from 1 by 0.2 and raise the error. The tolerance of 0.0001 absorbs rounding
    // in the sum.
    CheckSystem({{std::abs(1 - m_heaters->ShareSum()) > 0.0001, "IDS_HEATINGENERGYERRORS+2"}});
}

void TWaterHeatingEnergyForm::UpdateResults()
{
    using W = TWaterHeatingEnergyItem;
    const TProjektOptions *options = m_context.ProjektOptions;
    // Must come first: the calculation stores its figures in the item, and the rest of the method
    // only reads them from there.
    const float area = m_item.CalculateForBuilding(m_q0, m_defaultArea, m_building, options);
    // The result counts as valid only if the calculation gave an area and the item reports itself
    // as calculated.
    ShowResults(area != 0 && m_item.Status() == W::CalcStatus::Calculated,
                EnergyTotalText(m_item.GetAreaScaledValue(m_defaultArea)));
    m_heaters->FillList(false);
    FillConsumptionList(m_ui->ConsumptionsList, m_item.EnergyConsumptions, options, m_item.Area);
    m_ui->CollectorResultPanel->setVisible(m_item.UserFlags & W::UseCollector);
    // Hidden first because only the detailed branch can show it again; after a change to the
    // simple method an old warning would otherwise remain.
    m_ui->CollectorWarning->hide();
    if (m_item.UserFlags & W::SimpleCollector) {
        const TSimpleHMVCollector &s = m_item.SimpleHMVCollector;
        m_ui->CollectorEnergyProduction->setText(EnergyNumber(s.EnergyProduction));
        m_ui->CollectorCoverRate->setText(DisplayFixed(s.CoverRatio * 100, 1));
        // The collector's electricity is shown per unit of the system's area, so 150 over an area
        // of 100 reads 1.5. An area of zero shows 0 in place of a division by zero.
        m_ui->CollectorElectricRequest->setText(EnergyNumber(m_item.Area > 0 ? s.ElectricRequest / m_item.Area : 0, 3));
    } else {
        // This branch also runs when no collector is used; the values then go into the result
        // panel that was hidden above.
        const TCollector &col = m_item.Collector;
        m_ui->CollectorEnergyProduction->setText(EnergyNumber(col.EnergyProduction));
        m_ui->CollectorCoverRate->setText(DisplayFixed(col.CoverRatio * 100, 1));
        m_ui->CollectorElectricRequest->setText(EnergyNumber(m_item.Area > 0 ? col.ElectricRequest / m_item.Area : 0, 3));
        // Shown when the detailed calculation has counted requests that it could not satisfy.
        m_ui->CollectorWarning->setVisible(col.System.UnsatisfiedRequests > 0);
    }
}

// Offers the standard usages in a list placed at the name field and copies the chosen one into the
// entry fields. The item itself changes only when the user then presses Add or Modify.
void TWaterHeatingEnergyForm::InsideSpeedButtonClick()
{
    const QList<TStdHMVType> &types = StdHMVTypes();
    if (types.isEmpty()) {
        // The table of the standard usages is missing: said where it is chosen.
        m_ui->StatusBar->setText(Tr(QStringLiteral("IDS_HMVTYPESMISSING")));
        return;
    }
    QLineEdit *name = m_ui->ConsumptionItemName;
    // Global coordinates are needed because the picker is placed on the screen and not inside this
    // form.
    const QPoint at = name->mapToGlobal(QPoint(0, 0));
    std::unique_ptr<TTreeForComboForm> picker = TTreeForComboForm::CreateAt(this, name->height(), at.y(), at.x());
    picker->setObjectName(QStringLiteral("StdHMVTypePicker"));
    // One top-level row is added for each type, in table order, so the row chosen below is also
    // the number of the type.
    for (int n = 0; n < types.size(); ++n)
        TTreeForComboForm::SetNodeData(new QTreeWidgetItem(picker->TreeView, {GetStdHMVTypeText(n)}), 1);
    if (RunModal(*picker) != QDialog::Accepted)
        return;
    const int n = picker->TreeView->indexOfTopLevelItem(picker->TreeView->currentItem());
    // A null type, which also covers an answer without a usable row, leaves the fields as they
    // were.
    const TStdHMVType *type = GetStdHMVType(n);
    if (!type)
        return;
    name->setText(GetStdHMVTypeText(n));
    m_ui->ConsumptionItemDailyValue->setText(EnergyNumber(type->DailyValue, 4));
    m_ui->ConsumptionItemUnit->setCurrentIndex(type->Unit);
    UpdateControls();
}

// Copies a stored usage into the entry fields so that it can be edited and written back with
// Modify.
void TWaterHeatingEnergyForm::LoadUsing(int row)
{
    if (row < 0 || row >= m_item.HMVUsings.size())
        return;
    const THMVUsing &u = m_item.HMVUsings[row];
    // m_ready is lowered while the fields are filled, which marks the change as the form's own. It
    // goes back to its former value and not simply to true, so a call while the form is not ready
    // does not make it ready.
    const bool ready = m_ready;
    m_ready = false;
    m_ui->ConsumptionItemName->setText(u.Type);
    m_ui->ConsumptionItemDailyValue->setText(EnergyNumber(u.DailyValue));
    m_ui->ConsumptionItemUnit->setCurrentIndex(u.Unit);
    m_ui->ConsumptionItemDailyQuantity->setText(QString::number(u.Quantity));
    // The product is worked out from the stored entry, so it shows the saved state and not the
    // text being typed.
    m_ui->ConsumptionItemQuantityLabel->setText(QStringLiteral("= ") + EnergyNumber(u.DailyConsumption()) + QLatin1Char(' ') +
                                                Tr(QStringLiteral("IDS_HMVDAILYUNIT")));
    m_ready = ready;
    UpdateControls();
}

void TWaterHeatingEnergyForm::CollectorCalcButtonClick()
{
    // The daily demand the collector covers is the system's, as the
    // calculation has just set it; the site is the project's.
    ValueChanged();
    // The collector dialog works on a copy, so cancelling it leaves the item's collector,
    // including its position, as it was.
    TCollector collector = m_item.Collector;
    // With no current project the collector keeps the position it already has.
    if (const TProjektData *data = CurrentProjektData())
        collector.SetPosition(data->GetGPSPos());
    TCollectorForm form(this, collector);
    if (RunModalPlaced(form) != QDialog::Accepted)
        return;
    m_item.Collector = collector;
    UpdateResults();
}

void TWaterHeatingEnergyForm::OKButtonClick()
{
    TakeName(false);
    // The generator still being edited is taken first, so that ReadAndCheck judges the system with
    // it. If either step fails the dialog stays open.
    if (m_heaters->TakeEditedOnOk(m_ui->StatusBar) && ReadAndCheck())
        accept();
}
