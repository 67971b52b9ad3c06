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

namespace {

int HeatingNorm(const ProjectContext &c)
{
    return EnergyCalculationNorm(c.ProjektOptions);
}

} // namespace

THeatingEnergyForm::THeatingEnergyForm(QWidget *owner, const EnergyBuilding &building, float defaultArea, float qf,
                                       THeatingEnergyItem &item, int position, const ProjectContext &context)
    : TKVDialog(owner, HelpContext), m_ui(new Ui::THeatingEnergyForm), m_building(building),
      m_defaultArea(defaultArea), m_qf(qf), m_item(item), m_context(context)
{
    m_ui->setupUi(this);
    FinishForm();
    ShowSystemNameInTitle(*this, item.Name);
    SetUpEnergyList(m_ui->StokersList, "ListHeader1", "HeatersTitle", "HeatersTitle1");
    SetUpEnergyList(m_ui->ConsumptionsList, "ListHeader2", "BuildingConsumptionTitle", "BuildingConsumptionTitle");

    m_ui->SystemName->setText(item.Name);
    m_ui->Description->setPlainText(item.Description);
    m_ui->ZonesFrame->Init(building.ZoneSource(), context.Project, &item, building.SumPartSystemArea(item.Kind, position),
                           true, item.Mode, [this](quint32) { ValueChanged(); });
    m_ui->ZonesFrame->FillTrees(position);
    m_ui->ZonesFrame->ShowDefaultArea(m_defaultArea);
    m_ui->UsingFlag->setChecked(item.UsingFlag != 0);

    TStokerEditorControls c;
    c.Share = m_ui->alfak;
    c.Source = m_ui->EnergySourceType;
    c.Tree = m_ui->CkTreeView;
    c.FromTable = m_ui->CkFromTable;
    c.FromUser = m_ui->CkFromUser;
    c.DescriptionLabel = m_ui->CkLabel;
    c.Description = m_ui->CkDescription;
    c.Ck = m_ui->Ck;
    c.qkv = m_ui->qkv;
    c.ePanel = m_ui->ePanel;
    c.e = m_ui->e;
    c.EsusLabel = m_ui->EsusLabel;
    c.Esus = m_ui->Esus;
    c.CogenerativePanel = m_ui->CogenerativePanel;
    c.Cogenerative = m_ui->Cogenerative;
    c.Efficiency = m_ui->Efficiency;
    c.Missing = m_ui->CkMissing;
    c.List = m_ui->StokersList;
    c.Add = m_ui->AddStoker;
    c.Modify = m_ui->ModifyStoker;
    c.Delete = m_ui->DeleteStoker;
    m_stokers = std::make_unique<TStokerEditor>(c, item.Stokers, 0, 1, TStokerItem::Heating, 0,
                                                QStringLiteral("IDS_CK+"), HeatingNorm(context));
    m_stokers->Area = [this] { return LookupArea(); };
    m_stokers->Mode = [this] { return int(m_item.Mode); };
    m_stokers->Changed = [this] { UpdateResults(); UpdateControls(); };

    m_qfh = {m_ui->qfhTreeView, m_ui->qfhFromTable, m_ui->qfhFromUser, m_ui->qfhPanel, m_ui->qfhDescription,
             {m_ui->qfh}, {2}, m_ui->qfhMissing};
    m_qfv = {m_ui->qfvTreeView, m_ui->qfvFromTable, m_ui->qfvFromUser, m_ui->qfvPanel, m_ui->qfvDescription,
             {m_ui->qfv}, {3}, m_ui->qfvMissing};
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
    m_ui->CalcMode->setCurrentIndex(item.Mode > 0 ? 1 : 0);
    FillRegulationPages(true);

    for (QLineEdit *edit : {m_ui->qfh, m_ui->qfhDescription, m_ui->qfv, m_ui->qfvDescription, m_ui->qft, m_ui->Eft,
                            m_ui->qftDescription, m_ui->Efsz, m_ui->EfszDescription, m_ui->RegValue,
                            m_ui->RegDescription, m_ui->SystemName})
        connect(edit, &QLineEdit::editingFinished, this, &THeatingEnergyForm::ValueChanged);
    for (QAbstractButton *b : {static_cast<QAbstractButton *>(m_ui->qfhFromUser), static_cast<QAbstractButton *>(m_ui->qfvFromUser),
                               static_cast<QAbstractButton *>(m_ui->qftFromUser), static_cast<QAbstractButton *>(m_ui->EfszFromUser),
                               static_cast<QAbstractButton *>(m_ui->UsingFlag)})
        connect(b, &QAbstractButton::toggled, this, &THeatingEnergyForm::ValueChanged);
    for (QTreeWidget *t : {m_ui->qfhTreeView, m_ui->qfvTreeView, m_ui->qftTreeView, m_ui->EfszTreeView, m_ui->Reg0TreeView,
                           m_ui->Reg1TreeView, m_ui->Reg2TreeView, m_ui->Reg3TreeView, m_ui->Reg4TreeView})
        connect(t, &QTreeWidget::itemSelectionChanged, this, &THeatingEnergyForm::ValueChanged);
    auto stokerRead = [this] {
        try {
            m_stokers->Read();
            m_ui->StatusBar->clear();
        } catch (const Exception &e) {
            m_ui->StatusBar->setText(e.Message());
        }
        UpdateControls();
    };
    for (QLineEdit *edit : {m_ui->alfak, m_ui->CkDescription, m_ui->Ck, m_ui->qkv, m_ui->Efficiency})
        connect(edit, &QLineEdit::editingFinished, this, stokerRead);
    for (QAbstractButton *b : {static_cast<QAbstractButton *>(m_ui->CkFromUser), static_cast<QAbstractButton *>(m_ui->Cogenerative)})
        connect(b, &QAbstractButton::toggled, this, stokerRead);
    connect(m_ui->CkTreeView, &QTreeWidget::itemSelectionChanged, this, stokerRead);
    auto sourceChanged = [this](bool fromControl) {
        try {
            m_stokers->SourceChanged(fromControl);
        } catch (const Exception &e) {
            m_ui->StatusBar->setText(e.Message());
        }
        UpdateControls();
    };
    connect(m_ui->EnergySourceType, &QComboBox::currentIndexChanged, this, [sourceChanged] { sourceChanged(true); });
    connect(m_ui->e, &QLineEdit::editingFinished, this, [sourceChanged] { sourceChanged(true); });
    connect(m_ui->Esus, &QLineEdit::editingFinished, this, [sourceChanged] { sourceChanged(true); });
    connect(m_ui->AddStoker, &QPushButton::clicked, this, [this] { m_stokers->Add(); });
    connect(m_ui->ModifyStoker, &QPushButton::clicked, this, [this] { m_stokers->ModifySelected(); });
    connect(m_ui->DeleteStoker, &QPushButton::clicked, this, [this] { m_stokers->DeleteSelected(); });
    connect(m_ui->StokersList, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *row) {
        m_stokers->Load(m_ui->StokersList->indexOfTopLevelItem(row));
        UpdateControls();
    });
    connect(m_ui->StokersList, &QTreeWidget::itemSelectionChanged, this, [this] {
        m_stokers->LoadSelected();
        UpdateControls();
    });
    connect(m_ui->SystemType, &QComboBox::currentIndexChanged, this, [this](int entry) {
        if (!m_ready || entry == m_item.SystemType)
            return;
        m_item.SystemType = qint16(entry);
        m_item.RegPartTypes.fill(-1);
        m_ready = false;
        FillRegulationPages(false);
        m_ready = true;
        ValueChanged();
    });
    connect(m_ui->CalcMode, &QComboBox::currentIndexChanged, this, [this](int entry) {
        m_item.Mode = qint16(entry);
        m_ui->ZonesFrame->SetAreaMode(entry);
        ValueChanged();
    });
    connect(m_ui->OKButton, &QPushButton::clicked, this, &THeatingEnergyForm::OKButtonClick);
    connect(m_ui->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->HelpButton, &QPushButton::clicked, this, &TKVDialog::HelpClick);
    m_ui->StokersList->Header()->OnClick = [this] {
        if (m_ui->StokersList->Header()->ChangeColumnsPropertis())
            m_stokers->FillList(true);
    };
    m_ui->ConsumptionsList->Header()->OnClick = [this] {
        if (m_ui->ConsumptionsList->Header()->ChangeColumnsPropertis())
            UpdateResults();
    };
    connect(m_ui->CalcBivalenceButton, &QPushButton::clicked, this, [this] {
        TBivalence record = m_item.BivalenceCalc;
        TCalcBivalenceForm form(this, record, m_building, HourlyDegreeHours(ProgramClimate().Sun()));
        if (RunModalPlaced(form) == QDialog::Accepted)
            m_item.BivalenceCalc = record;
    });

    m_ready = true;
    m_stokers->Ready = true;
    ValueChanged();
    m_stokers->SourceChanged(false);
    UpdateControls();
    UpdateResults();
    m_ui->CogenerativePanel->setVisible(context.ProgramOptions && context.ProgramOptions->EnabledCogenerative);
}

THeatingEnergyForm::~THeatingEnergyForm() = default;

double THeatingEnergyForm::LookupArea() const
{
    return EnergyLookupArea(m_item.TotalArea, m_item.SystemArea, m_defaultArea);
}

void THeatingEnergyForm::Read()
{
    m_ui->ZonesFrame->ReadAreas(m_item.SystemArea, m_item.TotalArea);
    const double x = LookupArea();
    m_item.UsingFlag = m_ui->UsingFlag->isChecked() ? 1 : 0;
    m_item.UserFlags = 0;
    m_stokers->Read();
    bool user = false;
    m_qfv.Read(m_item.Mode, x, m_item.qfvType, user, m_item.qfvDescription, {&m_item.qfv});
    if (user)
        m_item.UserFlags |= THeatingEnergyItem::UserQfv;
    m_efsz.Read(m_item.Mode, x, m_item.EfszType, user, m_item.EfszDescription, {&m_item.Efsz});
    if (user)
        m_item.UserFlags |= THeatingEnergyItem::UserEfsz;
    m_qft.Read(m_item.Mode, x, m_item.qftType, user, m_item.qftDescription, {&m_item.qft, &m_item.Eft});
    if (user)
        m_item.UserFlags |= THeatingEnergyItem::UserQft;
    if (m_item.Mode == 0) {
        m_qfh.Read(m_item.Mode, x, m_item.qfhType, user, m_item.qfhDescription, {&m_item.qfh});
        if (user)
            m_item.UserFlags |= THeatingEnergyItem::UserQfh;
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
    m_item.RegValue = sum;
    m_ui->RegValue->setText(all ? EnergyNumber(sum, 4) : QString());
}

void THeatingEnergyForm::ValueChanged()
{
    if (!m_ready)
        return;
    m_ui->StatusBar->clear();
    try {
        Read();
    } catch (const Exception &e) {
        m_ui->StatusBar->setText(e.Message());
        UpdateControls(false);
        return;
    }
    UpdateControls();
    UpdateResults();
}

void THeatingEnergyForm::UpdateControls()
{
    UpdateControls(true);
}

void THeatingEnergyForm::UpdateControls(bool checks)
{
    const bool tnm = m_ui->CalcMode->currentIndex() == 0;
    m_ui->RegulationGroupBox->setVisible(tnm);
    m_ui->ResultPanel->setVisible(tnm);
    m_ui->Regulation2022GroupBox->setVisible(!tnm);
    m_ui->PageControl->setTabVisible(m_ui->PageControl->indexOf(m_ui->EnergySheet), tnm);
    m_ui->ePanel->setVisible(m_ui->Esus->isVisibleTo(m_ui->ePanel) || tnm);
    m_stokers->UpdateButtons();
    if (!checks) {
        m_ui->OKButton->setEnabled(false);
        return;
    }
    QString error;
    const int t = m_ui->SystemType->currentIndex();
    if (!tnm && t != 4) {
        QTabWidget *tabs = m_ui->RegPageControl;
        for (int i = 0; i < THeatingEnergyItem::RegulationPartCount(t); ++i) {
            const QString title = Languages().TextOrKey(QStringLiteral("IDS_REGSHEETTITLE_%1_%2").arg(t).arg(i));
            const bool open = m_item.RegPartTypes[size_t(i)] < 0;
            tabs->setTabText(i, open ? title + QStringLiteral(" !") : title);
        }
    }
    if (m_ui->SystemName->text().isEmpty())
        error = Tr(QStringLiteral("IDS_HEATINGENERGYERRORS+0"));
    else if (std::abs(1 - m_stokers->ShareSum()) > 0.0001)
        error = Tr(QStringLiteral("IDS_HEATINGENERGYERRORS+2"));
    else if (m_item.LacksLossChoice())
        error = Tr(QStringLiteral("IDS_HEATINGENERGYERRORS+3")).arg(m_item.MissingLossChoicesText());
    if (!error.isEmpty())
        m_ui->StatusBar->setText(error);
    else if (m_ui->StatusBar->text().isEmpty())
        m_ui->StatusBar->clear();
    m_ui->OKButton->setEnabled(error.isEmpty());
}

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
        m_ui->RegPageControl->setTabVisible(i, shown);
        if (!shown)
            continue;
        m_ui->RegPageControl->setTabText(i, Languages().TextOrKey(QStringLiteral("IDS_REGSHEETTITLE_%1_%2").arg(t).arg(i)));
        trees[i]->clear();
        const int selected = fromItem ? m_item.RegPartTypes[size_t(i)] : -1;
        FillTreeFromTexts(trees[i], QStringLiteral("IDS_QFSZAB_%1_%2+").arg(t).arg(i), selected);
        values[i]->setText(fromItem && selected >= 0 ? EnergyNumber(m_item.RegPartValues[size_t(i)], 4)
                                                     : QStringLiteral("-"));
    }
    if (!fromItem)
        ValueChanged();
}

void THeatingEnergyForm::UpdateResults()
{
    const TProjektOptions *options = m_context.ProjektOptions;
    if (m_item.CalculateForBuilding(m_qf, m_defaultArea, m_building, options)) {
        m_ui->SpecificPrimerEnergy->setText(EnergySpecificText(m_item.SpecificPrimerEnergy));
        m_ui->Sus->setText(EnergySpecificText(m_item.Sus));
        m_ui->PrimerEnergy->setText(EnergyTotalText(m_item.GetAreaScaledValue(m_defaultArea)));
    } else {
        m_ui->SpecificPrimerEnergy->clear();
        m_ui->Sus->clear();
        m_ui->PrimerEnergy->clear();
    }
    m_stokers->FillList(false);
    FillConsumptionList(m_ui->ConsumptionsList, m_item.EnergyConsumptions, options, m_item.Area);
}

void THeatingEnergyForm::OKButtonClick()
{
    m_item.Name = m_ui->SystemName->text();
    m_item.Description = m_ui->Description->toPlainText();
    m_item.Mode = qint16(m_ui->CalcMode->currentIndex());
    if (!m_stokers->TakeEditedOnOk(m_ui->StatusBar))
        return;
    m_ui->StatusBar->clear();
    if (!ReadIntoStatus(m_ui->StatusBar, [this] { Read(); }))
        return;
    UpdateControls();
    if (!m_ui->OKButton->isEnabled())
        return;
    UpdateResults();
    accept();
}

void THeatingEnergyForm::reject()
{
    // A cancelled dialog asks before its changes are discarded.
    if (ConfirmDialogCancel())
        TKVDialog::reject();
}
