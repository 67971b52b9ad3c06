/*
 * Edits one heating item through the steps of TEnergySystemForm. The constructor fills the
 * controls from the item, connects them and ends the set-up with FinishOpening; from then on
 * changes lead through Read to UpdateControls and UpdateResults. Two rule sets share the dialog:
 * mode 0 reads the qfh term, while the other modes need a regulation value, either typed in
 * (system type 4) or added up from the rows chosen on up to five pages. The generators are handled
 * by m_stokers, which asks back for area and mode and reports its changes. m_item is a reference,
 * so readings land in the caller's object at once.
 */
#include "HeatingEnergyForm.h"

#include "CalcBivalenceForm.h"
#include "ui_HeatingEnergyForm.h"

#include "app/dialogs/ModalRunner.h"
#include "climate/ClimateContext.h"

#include "core/Exception.h"
#include "core/ParseValue.h"
#include "core/Languages.h"
#include "widgets/ControlHelpers.h"
#include "widgets/KeyedTextControls.h"
#include "energy/systems/HeatingEnergyItem.h"
#include "energy/systems/SystemLossFit.h"
#include "model/buildings/EnergyBuilding.h"
#include "widgets/listview/ListHeader.h"
#include "storage/ProgramOptions.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

THeatingEnergyForm::THeatingEnergyForm(QWidget *owner, const EnergyBuilding &building, float defaultArea, float qf,
                                       THeatingEnergyItem &item, int position, const ProjectContext &context)
    : TEnergySystemForm(owner, HelpContext, building, defaultArea, context), m_ui(new Ui::THeatingEnergyForm),
      m_qf(qf), m_item(item)
{
    m_ui->setupUi(this);
    StartForm(SystemFormControls(*m_ui));
    SetUpEnergyList(m_ui->StokersList, "ListHeader1", "HeatersTitle", "HeatersTitle1");
    SetUpEnergyList(m_ui->ConsumptionsList, "ListHeader2", "BuildingConsumptionTitle", "BuildingConsumptionTitle");
    ShowSystemPart(position);

    m_stokers = std::make_unique<TStokerEditor>(GeneratorEditorControls(*m_ui), item.Stokers, 0, 1,
                                                TStokerItem::Heating, 0, QStringLiteral("IDS_CK+"),
                                                EnergyCalculationNorm(context.ProjektOptions));
    // The callbacks look up area and mode at the moment of the call, so the editor follows later
    // changes of the served part or the rule set without being told.
    m_stokers->Area = [this] { return LookupArea(); };
    m_stokers->Mode = [this] { return int(m_item.Mode); };
    m_stokers->Changed = [this] { UpdateResults(); UpdateControls(); };

    m_qfh = {m_ui->qfhTreeView, m_ui->qfhFromTable, m_ui->qfhFromUser, m_ui->qfhPanel, m_ui->qfhDescription,
             {m_ui->qfh}, {2}, m_ui->qfhMissing};
    m_qfv = {m_ui->qfvTreeView, m_ui->qfvFromTable, m_ui->qfvFromUser, m_ui->qfvPanel, m_ui->qfvDescription,
             {m_ui->qfv}, {3}, m_ui->qfvMissing};
    // This term has two values. Edits and values have to keep the same order, qft before Eft,
    // here, in Show and in Read, or the two figures would change places.
    m_qft = {m_ui->qftTreeView, m_ui->qftFromTable, m_ui->qftFromUser, m_ui->qftPanel, m_ui->qftDescription,
             {m_ui->qft, m_ui->Eft}, {4, 5}, m_ui->qftMissing};
    m_efsz = {m_ui->EfszTreeView, m_ui->EfszFromTable, m_ui->EfszFromUser, m_ui->EfszPanel, m_ui->EfszDescription,
              {m_ui->Efsz}, {6}, m_ui->EfszMissing};
    m_qfh.Show(QStringLiteral("IDS_QFH+"), item.qfhType, item.UserFlags & THeatingEnergyItem::UserQfh,
               item.qfhDescription, {item.qfh});
    m_qfv.Show(QStringLiteral("IDS_QFV+"), item.qfvType, item.UserFlags & THeatingEnergyItem::UserQfv,
               item.qfvDescription, {item.qfv});
    m_qft.Show(QStringLiteral("IDS_QFT+"), item.qftType, item.UserFlags & THeatingEnergyItem::UserQft,
               item.qftDescription, {item.qft, item.Eft});
    m_efsz.Show(QStringLiteral("IDS_QFSZ+"), item.EfszType, item.UserFlags & THeatingEnergyItem::UserEfsz,
                item.EfszDescription, {item.Efsz});
    m_stokers->FillList(true);
    // Any positive mode shows as entry 1, so a stored 2 selects 1 as well. This comes before
    // ConnectSystemButtons, hence showing the entry does not yet write it back to the item.
    m_ui->CalcMode->setCurrentIndex(item.Mode > 0 ? 1 : 0);
    FillRegulationPages(true);

    ReadOnChange({m_ui->qfh, m_ui->qfhDescription, m_ui->qfv, m_ui->qfvDescription, m_ui->qft, m_ui->Eft,
                  m_ui->qftDescription, m_ui->Efsz, m_ui->EfszDescription, m_ui->RegValue, m_ui->RegDescription,
                  m_ui->SystemName},
                 {m_ui->qfhFromUser, m_ui->qfvFromUser, m_ui->qftFromUser, m_ui->EfszFromUser, m_ui->UsingFlag},
                 {m_ui->qfhTreeView, m_ui->qfvTreeView, m_ui->qftTreeView, m_ui->EfszTreeView, m_ui->Reg0TreeView,
                  m_ui->Reg1TreeView, m_ui->Reg2TreeView, m_ui->Reg3TreeView, m_ui->Reg4TreeView});
    m_stokers->Connect(this, m_ui->StatusBar, [this] { UpdateControls(); }, TStokerEditor::ReadFailure::Recheck);
    connect(m_ui->SystemType, &QComboBox::currentIndexChanged, this, [this](int entry) {
        if (!m_ready || entry == m_item.SystemType)
            return;
        m_item.SystemType = qint16(entry);
        // The stored rows belong to the old type's tables and would point at unrelated entries in
        // the new ones, so each part starts without a choice.
        m_item.RegPartTypes.fill(-1);
        // Keeps ValueChanged from reading half-filled pages. The call after the refill then does
        // one reading, also for type 4, where FillRegulationPages returns early.
        m_ready = false;
        FillRegulationPages(false);
        m_ready = true;
        ValueChanged();
    });
    ConnectSystemButtons();
    RefillOnColumnChange(m_ui->StokersList, [this] { m_stokers->FillList(true); });
    RefillOnColumnChange(m_ui->ConsumptionsList, [this] { UpdateResults(); });
    connect(m_ui->CalcBivalenceButton, &QPushButton::clicked, this, [this] {
        // The bivalence dialog works on a copy, so cancelling it leaves the item's record as it
        // was.
        TBivalence record = m_item.BivalenceCalc;
        TCalcBivalenceForm form(this, record, m_building, HourlyDegreeHours(ProgramClimate().Sun()));
        if (RunModalPlaced(form) == QDialog::Accepted)
            m_item.BivalenceCalc = record;
    });

    // Has to follow the creation of m_stokers and the connections, since it runs the first reading
    // and the generator editor takes part in it.
    FinishOpening({m_stokers.get()});
    // Without program options the panel is hidden; the null test comes first.
    m_ui->CogenerativePanel->setVisible(context.ProgramOptions && context.ProgramOptions->EnabledCogenerative);
}

// Defined here, where the generated Ui class is complete: unique_ptr cannot delete the type that
// the header only declares.
THeatingEnergyForm::~THeatingEnergyForm() = default;

TEnergyItem &THeatingEnergyForm::System()
{
    return m_item;
}

void THeatingEnergyForm::Read()
{
    using H = THeatingEnergyItem;
    const double x = ReadSystemPart();
    qint16 &flags = m_item.UserFlags;
    // flags refers to the item's own field. It is emptied before the loss choices are read, as
    // each of them gets it together with its own bit.
    flags = 0;
    m_stokers->Read();
    m_qfv.Read(m_item.Mode, x, m_item.qfvType, flags, H::UserQfv, m_item.qfvDescription, {&m_item.qfv});
    m_efsz.Read(m_item.Mode, x, m_item.EfszType, flags, H::UserEfsz, m_item.EfszDescription, {&m_item.Efsz});
    m_qft.Read(m_item.Mode, x, m_item.qftType, flags, H::UserQft, m_item.qftDescription, {&m_item.qft, &m_item.Eft});
    // Mode 0 has no use for the regulation pages, so their values in the item stay untouched; the
    // other modes leave the qfh fields alone in the same way.
    if (m_item.Mode == 0) {
        m_qfh.Read(m_item.Mode, x, m_item.qfhType, flags, H::UserQfh, m_item.qfhDescription, {&m_item.qfh});
        return;
    }
    if (m_ui->SystemType->currentIndex() == 4) {
        m_item.RegDescription = m_ui->RegDescription->text();
        m_item.RegValue = ReadField(m_ui->RegValue, PV_ANY);
        return;
    }
    const QTreeWidget *trees[5] = {m_ui->Reg0TreeView, m_ui->Reg1TreeView, m_ui->Reg2TreeView, m_ui->Reg3TreeView,
                                   m_ui->Reg4TreeView};
    QLabel *values[5] = {m_ui->Reg0Value, m_ui->Reg1Value, m_ui->Reg2Value, m_ui->Reg3Value, m_ui->Reg4Value};
    // The arrays above have five places, so the part count of a system type must not exceed five.
    const int parts = THeatingEnergyItem::RegulationPartCount(m_item.SystemType);
    float sum = 0;
    bool all = true;
    for (int i = 0; i < parts; ++i) {
        const int row = SelectedTreeRow(trees[i]);
        if (row >= 0) {
            m_item.RegPartTypes[size_t(i)] = qint16(row);
            m_item.RegPartValues[size_t(i)] = GetRegulationPartValue(m_item.SystemType, i, row, x);
            values[i]->setText(EnergyNumber(m_item.RegPartValues[size_t(i)], 4));
            sum += m_item.RegPartValues[size_t(i)];
        } else {
            m_item.RegPartTypes[size_t(i)] = -1;
            values[i]->setText(QStringLiteral("-"));
            all = false;
        }
    }
    // With 0.05 and 0.03 from two parts, RegValue becomes 0.08 and is shown. If the second part
    // has no row, the item holds 0.05 but the field is left blank, so that a partial sum is not
    // taken for the result.
    m_item.RegValue = sum;
    m_ui->RegValue->setText(all ? EnergyNumber(sum, 4) : QString());
}

void THeatingEnergyForm::UpdateControls(bool checks)
{
    const bool tnm = m_ui->CalcMode->currentIndex() == 0;
    m_ui->RegulationGroupBox->setVisible(tnm);
    m_ui->ResultPanel->setVisible(tnm);
    m_ui->Regulation2022GroupBox->setVisible(!tnm);
    SetPageShown(m_ui->PageControl, m_ui->EnergySheet, tnm);
    // isVisibleTo tells whether Esus would show if ePanel did. isVisible would be false whenever
    // the panel is hidden, and the panel could then not come back on account of Esus.
    m_ui->ePanel->setVisible(m_ui->Esus->isVisibleTo(m_ui->ePanel) || tnm);
    m_stokers->UpdateButtons();
    // Leaves before CheckSystem, which could enable OK again or replace the reading error in the
    // status line.
    if (!checks) {
        m_ui->OKButton->setEnabled(false);
        return;
    }
    const int t = m_ui->SystemType->currentIndex();
    if (!tnm && t != 4) {
        QTabWidget *tabs = m_ui->RegPageControl;
        for (int i = 0; i < THeatingEnergyItem::RegulationPartCount(t); ++i) {
            const QString title = Languages().TextOrKey(QStringLiteral("IDS_REGSHEETTITLE_%1_%2").arg(t).arg(i));
            // A part without a chosen row has type -1, and its tab gets an exclamation mark, which
            // goes away once a row is read.
            const bool open = m_item.RegPartTypes[size_t(i)] < 0;
            tabs->setTabText(i, open ? title + QStringLiteral(" !") : title);
        }
    }
    // The shares must add up to 1 within 0.0001, which allows for rounding: three times 0.33333
    // gives 0.99999 and passes, while 0.6 and 0.3 give 0.9 and fail.
    CheckSystem({{std::abs(1 - m_stokers->ShareSum()) > 0.0001, "IDS_HEATINGENERGYERRORS+2"}});
}

// With fromItem the type, rows and values come from the item; without it the type already chosen
// in the list counts and the pages start with no selection.
void THeatingEnergyForm::FillRegulationPages(bool fromItem)
{
    if (fromItem) {
        m_ui->SystemType->setCurrentIndex(m_item.SystemType);
        m_ui->RegDescription->setText(m_item.RegDescription);
        m_ui->RegValue->setText(EnergyNumber(m_item.RegValue, 4));
    }
    const int t = m_ui->SystemType->currentIndex();
    const bool user = t == 4;
    m_ui->UserDefinedRegPanel->setVisible(user);
    m_ui->RegPageControl->setVisible(!user);
    SetEditReadOnlyLook(m_ui->RegValue, !user);
    if (user)
        return;
    QTreeWidget *trees[5] = {m_ui->Reg0TreeView, m_ui->Reg1TreeView, m_ui->Reg2TreeView, m_ui->Reg3TreeView,
                             m_ui->Reg4TreeView};
    QLabel *values[5] = {m_ui->Reg0Value, m_ui->Reg1Value, m_ui->Reg2Value, m_ui->Reg3Value, m_ui->Reg4Value};
    for (int i = 0; i < 5; ++i) {
        const bool shown = i < THeatingEnergyItem::RegulationPartCount(t);
        SetPageShown(m_ui->RegPageControl, m_ui->RegPageControl->widget(i), shown);
        if (!shown)
            continue;
        // Titles and tables are found by type and page: type 2, page 1 uses IDS_REGSHEETTITLE_2_1
        // and IDS_QFSZAB_2_1+.
        m_ui->RegPageControl->setTabText(i, Languages().TextOrKey(QStringLiteral("IDS_REGSHEETTITLE_%1_%2").arg(t).arg(i)));
        trees[i]->clear();
        const int selected = fromItem ? m_item.RegPartTypes[size_t(i)] : -1;
        FillTreeFromTexts(trees[i], QStringLiteral("IDS_QFSZAB_%1_%2+").arg(t).arg(i), selected);
        values[i]->setText(fromItem && selected >= 0 ? EnergyNumber(m_item.RegPartValues[size_t(i)], 4)
                                                     : QStringLiteral("-"));
    }
    // Has no effect while the SystemType handler holds m_ready false; that handler starts the
    // reading itself.
    if (!fromItem)
        ValueChanged();
}

void THeatingEnergyForm::UpdateResults()
{
    const TProjektOptions *options = m_context.ProjektOptions;
    // Calculates first, since the result labels and both lists below are filled from what this
    // leaves in the item.
    const bool calculated = m_item.CalculateForBuilding(m_qf, m_defaultArea, m_building, options);
    ShowResults(calculated, EnergyTotalText(m_item.GetAreaScaledValue(m_defaultArea)));
    m_stokers->FillList(false);
    FillConsumptionList(m_ui->ConsumptionsList, m_item.EnergyConsumptions, options, m_item.Area);
}

void THeatingEnergyForm::OKButtonClick()
{
    TakeName(true);
    // The generator editor goes first, and if it refuses, the fields are not read. The dialog then
    // stays open, with the name, description and mode already in the item.
    if (m_stokers->TakeEditedOnOk(m_ui->StatusBar) && ReadAndCheck())
        accept();
}
