#include "CoolingEnergyForm.h"

#include "ui_CoolingEnergyForm.h"

#include "core/Exception.h"
#include "core/ParseValue.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "widgets/ControlHelpers.h"
#include "energy/systems/CoolingEnergyItem.h"
#include "energy/systems/SystemLossFit.h"
#include "model/buildings/EnergyBuilding.h"
#include "storage/ProgramOptions.h"
#include "widgets/listview/ListHeader.h"
#include "core/FloatFormat.h"

#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

TCoolingEnergyForm::TCoolingEnergyForm(QWidget *owner, const EnergyBuilding &building, float defaultArea,
                                       float coolingDays, float nettoEnergy, TCoolingEnergyItem &item, int position,
                                       const ProjectContext &context)
    : TKVDialog(owner, HelpContext), m_ui(new Ui::TCoolingEnergyForm), m_building(building),
      m_defaultArea(defaultArea), m_nettoEnergy(nettoEnergy), m_item(item), m_context(context)
{
    m_ui->setupUi(this);
    FinishForm();
    ShowSystemNameInTitle(*this, item.Name);
    SetUpEnergyList(m_ui->StokersList, "ListHeader1", "HeatersTitle", "CoolersTitle1");
    SetUpEnergyList(m_ui->AirCanalsList, "ListHeader2", "AirCanalTitle", "AirCanalTitle");
    SetUpEnergyList(m_ui->ConsumptionsList, "ListHeader3", "BuildingConsumptionTitle", "BuildingConsumptionTitle");
    m_ui->CalculatedNettoEnergy->setText(EnergyTotalText(nettoEnergy) +
                                         (coolingDays > 0 ? QStringLiteral(" (") + DisplayFixed(coolingDays, 2) +
                                                                QLatin1Char(' ') + Tr(QStringLiteral("IDS_COOLINGDAYSUNIT")) +
                                                                QLatin1Char(')')
                                                          : QString()));
    // A double click takes the building's estimate as the net need.
    m_ui->CalculatedNettoEnergy->installEventFilter(this);
    m_ui->SystemName->setText(item.Name);
    m_ui->Description->setPlainText(item.Description);
    m_ui->CalcMode->setCurrentIndex(item.Mode > 0 ? 1 : 0);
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
    c.Missing = m_ui->CkMissing;
    c.List = m_ui->StokersList;
    c.Add = m_ui->AddStoker;
    c.Modify = m_ui->ModifyStoker;
    c.Delete = m_ui->DeleteStoker;
    m_coolers = std::make_unique<TStokerEditor>(c, item.Stokers, 14, 15, TStokerItem::Cooler, 0,
                                                QStringLiteral("IDS_COOLINGEER+"),
                                                EnergyCalculationNorm(context.ProjektOptions));
    m_coolers->Area = [this] { return LookupArea(); };
    m_coolers->Mode = [this] { return int(m_item.Mode); };
    m_coolers->Changed = [this] { UpdateResults(); UpdateControls(); };

    using K = TCoolingEnergyItem;
    m_fsz = {m_ui->fszTreeView, m_ui->fszFromTable, m_ui->fszFromUser, m_ui->fszPanel, m_ui->fszDescription,
             {m_ui->fsz}, {13}, m_ui->fszMissing};
    m_cH = {m_ui->cHTreeView, m_ui->cHFromTable, m_ui->cHFromUser, m_ui->cHPanel, m_ui->cHDescription,
            {m_ui->cH}, {17}, m_ui->cHMissing};
    m_eszab = {m_ui->eszabTreeView, m_ui->eszabFromTable, m_ui->eszabFromUser, m_ui->eszabPanel,
               m_ui->eszabDescription, {m_ui->eszab}, {16}, m_ui->eszabMissing};
    m_fsz.Show(QStringLiteral("IDS_COOLINGFSZ+"), item.fszType, item.UserFlags & K::UserFsz, item.fszDescription, {item.fsz});
    m_cH.Show(QStringLiteral("IDS_COOLINGCH+"), item.cHType, item.UserFlags & K::UserCH, item.cHDescription, {item.cH});
    m_eszab.Show(QStringLiteral("IDS_COOLINGESZAB+"), item.eszabType, item.UserFlags & K::UserEszab,
                 item.eszabDescription, {item.eszab});
    m_ui->NettoEnergy->setText(EnergyNumber(item.NettoEnergy));
    m_ui->WorkingHours->setText(EnergyNumber(item.WorkingHours));
    m_ui->eszall->setText(EnergyNumber(item.eszall));
    m_ui->OtherEnergy->setText(EnergyNumber(item.OtherEnergy));
    m_ui->OtherEnergy2->setText(EnergyNumber(item.OtherEnergy));
    m_ui->dpVent->setText(EnergyNumber(item.dpVent));
    m_ui->SpecificLTVolume->setText(EnergyNumber(item.SpecificLTVolume));
    m_ui->VentEfficiency->setText(EnergyNumber(item.VentEfficiency));
    m_coolers->FillList(true);
    FillAirCanalsList();
    m_ui->Circle->setChecked(true);
    for (QLineEdit *e : {m_ui->d, m_ui->A, m_ui->B, m_ui->Length})
        e->setText(QStringLiteral("0"));
    m_ui->Thickness->setText(EnergyNumber(EditedDuct.Thickness));
    m_ui->HeatingCond->setText(EnergyNumber(EditedDuct.HeatingCond));
    m_ui->Speed->setText(EnergyNumber(EditedDuct.Speed));
    m_ui->AirTemp->setText(QStringLiteral("16"));
    m_ui->OutsideTemp->setText(QStringLiteral("26"));

    m_fanMenu = CreateFanEfficiencyMenu(this, m_ui->VentEfficiency);
    connect(m_ui->FanEfficiencySpeedButton, &QPushButton::clicked, this, [this] {
        m_fanMenu->popup(m_ui->FanEfficiencySpeedButton->mapToGlobal(QPoint(0, 0)));
    });

    for (QLineEdit *e : {m_ui->NettoEnergy, m_ui->WorkingHours, m_ui->SpecificLTVolume, m_ui->fsz, m_ui->fszDescription,
                         m_ui->cH, m_ui->cHDescription, m_ui->eszab, m_ui->eszabDescription, m_ui->eszall,
                         m_ui->OtherEnergy, m_ui->OtherEnergy2, m_ui->dpVent, m_ui->VentEfficiency, m_ui->SystemName})
        connect(e, &QLineEdit::editingFinished, this, &TCoolingEnergyForm::ValueChanged);
    for (QAbstractButton *b : {static_cast<QAbstractButton *>(m_ui->fszFromUser), static_cast<QAbstractButton *>(m_ui->cHFromUser),
                               static_cast<QAbstractButton *>(m_ui->eszabFromUser), static_cast<QAbstractButton *>(m_ui->UsingFlag)})
        connect(b, &QAbstractButton::toggled, this, &TCoolingEnergyForm::ValueChanged);
    for (QTreeWidget *t : {m_ui->fszTreeView, m_ui->cHTreeView, m_ui->eszabTreeView})
        connect(t, &QTreeWidget::itemSelectionChanged, this, &TCoolingEnergyForm::ValueChanged);
    auto coolerRead = [this] {
        try {
            m_coolers->Read();
        } catch (const Exception &e) {
            m_ui->StatusBar->setText(e.Message());
            return;
        }
        UpdateControls();
    };
    for (QLineEdit *e : {m_ui->alfak, m_ui->CkDescription, m_ui->Ck, m_ui->qkv})
        connect(e, &QLineEdit::editingFinished, this, coolerRead);
    connect(m_ui->CkFromUser, &QAbstractButton::toggled, this, coolerRead);
    connect(m_ui->CkTreeView, &QTreeWidget::itemSelectionChanged, this, coolerRead);
    auto sourceChanged = [this] {
        try {
            m_coolers->SourceChanged(true);
        } catch (const Exception &e) {
            m_ui->StatusBar->setText(e.Message());
        }
        UpdateControls();
    };
    connect(m_ui->EnergySourceType, &QComboBox::currentIndexChanged, this, sourceChanged);
    connect(m_ui->e, &QLineEdit::editingFinished, this, sourceChanged);
    connect(m_ui->Esus, &QLineEdit::editingFinished, this, sourceChanged);
    connect(m_ui->AddStoker, &QPushButton::clicked, this, [this] { m_coolers->Add(); });
    connect(m_ui->ModifyStoker, &QPushButton::clicked, this, [this] { m_coolers->ModifySelected(); });
    connect(m_ui->DeleteStoker, &QPushButton::clicked, this, [this] { m_coolers->DeleteSelected(); });
    connect(m_ui->StokersList, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *row) {
        m_coolers->Load(m_ui->StokersList->indexOfTopLevelItem(row));
        UpdateControls();
    });
    connect(m_ui->StokersList, &QTreeWidget::itemSelectionChanged, this, [this] {
        m_coolers->LoadSelected();
        UpdateControls();
    });

    for (QLineEdit *e : {m_ui->d, m_ui->A, m_ui->B, m_ui->Thickness, m_ui->HeatingCond, m_ui->AirTemp, m_ui->OutsideTemp,
                         m_ui->Length, m_ui->Speed})
        connect(e, &QLineEdit::editingFinished, this, &TCoolingEnergyForm::AirCanalInputRead);
    for (QRadioButton *r : {m_ui->Circle, m_ui->Square})
        connect(r, &QRadioButton::toggled, this, &TCoolingEnergyForm::AirCanalInputRead);
    connect(m_ui->AddAirCanal, &QPushButton::clicked, this, &TCoolingEnergyForm::AddAirCanalClick);
    connect(m_ui->ModifyAirCanal, &QPushButton::clicked, this, [this] {
        const int row = SelectedDuct(m_ui->AirCanalsList, m_item.AirCanals);
        if (row < 0)
            return;
        m_item.AirCanals[row] = EditedDuct;
        FillAirCanalsList();
        UpdateResults();
        UpdateControls();
    });
    connect(m_ui->DeleteAirCanal, &QPushButton::clicked, this, [this] {
        const int row = SelectedDuct(m_ui->AirCanalsList, m_item.AirCanals);
        if (row < 0)
            return;
        m_item.AirCanals.removeAt(row);
        FillAirCanalsList();
        UpdateResults();
        UpdateControls();
    });
    connect(m_ui->AirCanalsList, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateControls(); });
    connect(m_ui->AirCanalsList, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *row) { LoadAirCanal(m_ui->AirCanalsList->indexOfTopLevelItem(row)); });
    m_ui->StokersList->Header()->OnClick = [this] {
        if (m_ui->StokersList->Header()->ChangeColumnsPropertis())
            m_coolers->FillList(true);
    };
    m_ui->AirCanalsList->Header()->OnClick = [this] {
        if (m_ui->AirCanalsList->Header()->ChangeColumnsPropertis())
            FillAirCanalsList();
    };
    m_ui->ConsumptionsList->Header()->OnClick = [this] {
        if (m_ui->ConsumptionsList->Header()->ChangeColumnsPropertis())
            UpdateResults();
    };
    connect(m_ui->CalcMode, &QComboBox::currentIndexChanged, this, [this](int entry) {
        m_item.Mode = qint16(entry);
        m_ui->ZonesFrame->SetAreaMode(entry);
        ValueChanged();
    });
    connect(m_ui->OKButton, &QPushButton::clicked, this, &TCoolingEnergyForm::OKButtonClick);
    connect(m_ui->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->HelpButton, &QPushButton::clicked, this, &TKVDialog::HelpClick);

    m_ready = true;
    m_coolers->Ready = true;
    ValueChanged();
    AirCanalInputRead();
    m_coolers->SourceChanged(false);
    UpdateControls();
    UpdateResults();
}

TCoolingEnergyForm::~TCoolingEnergyForm() = default;

double TCoolingEnergyForm::LookupArea() const
{
    return EnergyLookupArea(m_item.TotalArea, m_item.SystemArea, m_defaultArea);
}

void TCoolingEnergyForm::FillAirCanalsList()
{
    FillDuctList(m_ui->AirCanalsList, m_item.AirCanals);
}

bool TCoolingEnergyForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->CalculatedNettoEnergy && event->type() == QEvent::MouseButtonDblClick) {
        CalculatedNettoEnergyDblClick();
        return true;
    }
    return TKVDialog::eventFilter(watched, event);
}

void TCoolingEnergyForm::CalculatedNettoEnergyDblClick()
{
    m_ui->NettoEnergy->setText(EnergyNumber(m_nettoEnergy));
    ValueChanged();
}

void TCoolingEnergyForm::LoadAirCanal(int row)
{
    if (row < 0 || row >= m_item.AirCanals.size())
        return;
    EditedDuct = m_item.AirCanals[row];
    const TAirCanal &d = EditedDuct;
    m_ready = false;
    (d.IsRound() ? m_ui->Circle : m_ui->Square)->setChecked(true);
    m_ui->d->setText(EnergyNumber(d.d));
    m_ui->A->setText(EnergyNumber(d.A));
    m_ui->B->setText(EnergyNumber(d.B));
    m_ui->Thickness->setText(EnergyNumber(d.Thickness));
    m_ui->HeatingCond->setText(EnergyNumber(d.HeatingCond));
    m_ui->Length->setText(EnergyNumber(d.Length));
    m_ui->Speed->setText(EnergyNumber(d.Speed));
    m_ui->AirTemp->setText(EnergyNumber(d.AirTempSummer));
    m_ui->OutsideTemp->setText(EnergyNumber(d.OutsideTempSummer));
    m_ui->Heated->setChecked(false);
    m_ready = true;
    AirCanalInputRead();
}

void TCoolingEnergyForm::AirCanalInputRead()
{
    if (!m_ready)
        return;
    const bool round = m_ui->Circle->isChecked();
    m_ui->d->setEnabled(round);
    m_ui->A->setEnabled(!round);
    m_ui->B->setEnabled(!round);
    try {
        EditedDuct.Type = round ? 0 : 1;
        if (round)
            EditedDuct.d = ReadField(m_ui->d, PV_NONNEGATIVE);
        else {
            EditedDuct.A = ReadField(m_ui->A, PV_NONNEGATIVE);
            EditedDuct.B = ReadField(m_ui->B, PV_NONNEGATIVE);
        }
        EditedDuct.Thickness = ReadField(m_ui->Thickness, PV_NONNEGATIVE);
        EditedDuct.HeatingCond = ReadField(m_ui->HeatingCond, PV_POSITIVE);
        EditedDuct.Length = ReadField(m_ui->Length, PV_NONNEGATIVE);
        EditedDuct.Speed = ReadField(m_ui->Speed, PV_POSITIVE);
        EditedDuct.AirTempSummer = ReadField(m_ui->AirTemp, PV_ANY);
        EditedDuct.OutsideTempSummer = ReadField(m_ui->OutsideTemp, PV_ANY);
        // Every duct of a cooling system counts its summer gain only.
        EditedDuct.Heated = TAirCanal::CoolingGain;
    } catch (const Exception &e) {
        m_ui->StatusBar->setText(e.Message());
    }
    UpdateControls();
}

void TCoolingEnergyForm::AddAirCanalClick()
{
    if (EditedDuct.AirTempSummer >= EditedDuct.OutsideTempSummer) {
        ShowMessageBox(this, Tr(QStringLiteral("IDS_COOLINGCANALTEMPWARNING")), MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    m_item.AirCanals.append(EditedDuct);
    FillAirCanalsList();
    UpdateResults();
    UpdateControls();
}

void TCoolingEnergyForm::Read()
{
    using K = TCoolingEnergyItem;
    m_ui->ZonesFrame->ReadAreas(m_item.SystemArea, m_item.TotalArea);
    const double at = LookupArea();
    m_item.UsingFlag = m_ui->UsingFlag->isChecked() ? 1 : 0;
    m_item.Mode = qint16(m_ui->CalcMode->currentIndex());
    m_item.UserFlags = 0;
    m_coolers->Read();
    bool user = false;
    if (m_item.Mode == 0) {
        m_item.NettoEnergy = ReadField(m_ui->NettoEnergy, PV_ANY);
        m_item.WorkingHours = ReadField(m_ui->WorkingHours, PV_ANY);
        m_fsz.Read(m_item.Mode, at, m_item.fszType, user, m_item.fszDescription, {&m_item.fsz});
        if (user)
            m_item.UserFlags |= K::UserFsz;
        m_item.dpVent = ReadField(m_ui->dpVent, PV_NONNEGATIVE);
        m_item.SpecificLTVolume = ReadField(m_ui->SpecificLTVolume, PV_NONNEGATIVE);
        m_item.VentEfficiency = ReadField(m_ui->VentEfficiency, PV_POSITIVE);
        m_item.OtherEnergy = ReadField(m_ui->OtherEnergy, PV_NONNEGATIVE);
    } else {
        m_eszab.Read(m_item.Mode, at, m_item.eszabType, user, m_item.eszabDescription, {&m_item.eszab});
        if (user)
            m_item.UserFlags |= K::UserEszab;
        m_cH.Read(m_item.Mode, at, m_item.cHType, user, m_item.cHDescription, {&m_item.cH});
        if (user)
            m_item.UserFlags |= K::UserCH;
        m_item.eszall = ReadField(m_ui->eszall, PV_ANY);
        m_item.OtherEnergy = ReadField(m_ui->OtherEnergy2, PV_NONNEGATIVE);
    }
}

void TCoolingEnergyForm::ValueChanged()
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

void TCoolingEnergyForm::UpdateControls(bool checks)
{
    const bool tnm = m_ui->CalcMode->currentIndex() == 0;
    QTabWidget *pages = m_ui->PageControl1;
    for (QWidget *page : {m_ui->BaseSheet, m_ui->DistributionSheet, m_ui->SystemSheet, m_ui->EnergyTabSheet})
        pages->setTabVisible(pages->indexOf(page), tnm);
    pages->setTabVisible(pages->indexOf(m_ui->SystemSheet2023), !tnm);
    m_ui->ResultPanel->setVisible(tnm);
    m_ui->ePanel->setVisible(m_ui->Esus->isVisibleTo(m_ui->ePanel) || tnm);
    m_coolers->UpdateButtons();
    const bool ductSelected = m_ui->AirCanalsList->currentItem() != nullptr;
    const bool ductSized = EditedDuct.IsRound() ? EditedDuct.d > 0 : EditedDuct.A > 0 && EditedDuct.B > 0;
    const bool ductOk = ductSized && EditedDuct.Speed > 0 && !(EditedDuct.Thickness > 0 && EditedDuct.HeatingCond <= 0);
    m_ui->DeleteAirCanal->setEnabled(ductSelected);
    m_ui->AddAirCanal->setEnabled(ductOk);
    m_ui->ModifyAirCanal->setEnabled(ductSelected && ductOk);
    if (!checks) {
        m_ui->OKButton->setEnabled(false);
        return;
    }
    QString error;
    if (m_ui->SystemName->text().isEmpty())
        error = Tr(QStringLiteral("IDS_HEATINGENERGYERRORS+0"));
    else if (std::abs(1 - m_coolers->ShareSum()) > 0.0001)
        error = Tr(QStringLiteral("IDS_HEATINGENERGYERRORS+4"));
    else if (m_item.LacksLossChoice())
        error = Tr(QStringLiteral("IDS_HEATINGENERGYERRORS+3")).arg(m_item.MissingLossChoicesText());
    if (!error.isEmpty())
        m_ui->StatusBar->setText(error);
    m_ui->OKButton->setEnabled(error.isEmpty());
}

void TCoolingEnergyForm::UpdateResults()
{
    m_item.SetOptions(m_context.ProjektOptions);
    if (m_item.CalculateForBuilding(m_defaultArea, m_building)) {
        m_ui->SpecificPrimerEnergy->setText(EnergySpecificText(m_item.SpecificPrimerEnergy));
        m_ui->Sus->setText(EnergySpecificText(m_item.Sus));
        m_ui->PrimerEnergy->setText(EnergyNumber(m_item.GetAreaScaledValue(m_defaultArea), 6) + QStringLiteral(" kWh/a"));
        m_ui->VentEnergy->setText(DisplayFixed(m_item.VentEnergy, 3));
        m_ui->AirCanalHeatingLosses->setText(DisplayFixed(m_item.AirCanalHeatingLosses, 3));
    } else {
        for (QLabel *l : {m_ui->SpecificPrimerEnergy, m_ui->Sus, m_ui->PrimerEnergy, m_ui->VentEnergy,
                          m_ui->AirCanalHeatingLosses})
            l->clear();
    }
    m_coolers->FillList(false);
    FillConsumptionList(m_ui->ConsumptionsList, m_item.EnergyConsumptions, m_context.ProjektOptions, m_item.Area);
}

void TCoolingEnergyForm::OKButtonClick()
{
    m_item.Name = m_ui->SystemName->text();
    m_item.Description = m_ui->Description->toPlainText();
    m_item.Mode = qint16(m_ui->CalcMode->currentIndex());
    if (!m_coolers->TakeEditedOnOk(m_ui->StatusBar))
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

void TCoolingEnergyForm::reject()
{
    // A cancelled dialog asks before its changes are discarded.
    if (ConfirmDialogCancel())
        TKVDialog::reject();
}
