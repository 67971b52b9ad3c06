#include "PressureDifferenceModifyForm.h"

#include "ui_PressureDifferenceModifyForm.h"

#include "ElementFormHelpers.h"

#include "app/dialogs/ModalRunner.h"
#include "core/Languages.h"
#include "widgets/ReadControlValue.h"
#include "widgets/CollatedLists.h"
#include "devicedb/core/DeviceDBTypes.h"
#include "devicedb/items/DiffPressControllerDBItem.h"
#include "devicedb/items/ItemCaches.h"
#include "hydraulics/network/PressureDifference.h"
#include "storage/ProgramOptions.h"
#include "ui/rooms/emitters/EmitterFormHelpers.h"
#include "widgets/ControlHelpers.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace elementforms;

namespace {

const DiffPressControllerDBItem *Controller(const QString &type)
{
    if (type.isEmpty())
        return nullptr;
    try {
        return DiffPressControllerCache().Get(type);
    } catch (const std::exception &) {
        return nullptr;
    }
}

} // namespace

TPressureDifferenceModifyForm::TPressureDifferenceModifyForm(QWidget *owner, TPressureDifference *regulator)
    : TValveElementForm(owner, HelpContext), m_ui(std::make_unique<Ui::TPressureDifferenceModifyForm>()),
      m_regulator(regulator)
{
    m_ui->setupUi(this);
    PointName = m_ui->PointName;
    PointName2 = m_ui->PointName2;
    CreatedPointName = m_ui->CreatedPointName;
    CreatedPointName2 = m_ui->CreatedPointName2;
    ConnectionSize = m_ui->ConnectionSize;
    ConnectionSize2 = m_ui->ConnectionSize2;
    ReferencePointName = m_ui->ReferencePointName;
    CreatedReferencePointName = m_ui->CreatedReferencePointName;
    ReferencePressure = m_ui->ReferencePressure;
    ReferencePressureInterval = m_ui->ReferencePressureInterval;
    OutPressure = m_ui->OutPressure;
    ProportionBand = m_ui->ProportionBand;
    MinimalPressureLoss = m_ui->MinimalPressureLoss;
    PressureLoss = m_ui->PressureLoss;
    Type = m_ui->Type;
    Size = m_ui->Size;
    RecommendedSize = m_ui->RecommendedSize;
    Volume = m_ui->Volume;
    InPressure = m_ui->InPressure;
    PointsPressureLoss = m_ui->PointsPressureLoss;
    ByHeating = m_ui->ByHeating;
    ByCooling = m_ui->ByCooling;
    HTMLButton = m_ui->HTMLButton;
    SpeedButton1 = m_ui->SpeedButton1;
    StatusBar = m_ui->StatusBar;
    OK = m_ui->OK;
    Cancel = m_ui->Cancel;
    SetSelection = m_ui->SetSelection;
    FinishForm();
    StatusBar->setStyleSheet(QStringLiteral("color: red;"));

    const bool network = NetworkCalculationOpen();
    if (network)
        ReferencePointName->setEnabled(false);
    if (m_regulator)
        setWindowTitle(DialogCaption(windowTitle(), m_regulator->ListName()));
    FillTypes();
    if (!network) {
        ByHeating->setChecked(true);
    } else if (NetworkStreamIndex() != 0) {
        ByHeating->setEnabled(false);
        ByCooling->setChecked(true);
    } else {
        ByCooling->setEnabled(false);
        ByHeating->setChecked(true);
    }

    if (m_regulator) {
        m_ready = false;
        THydraulic &h = m_regulator->Hydraulic;
        PointName->setText(h.ConnectionPoint[0].GetName());
        PointName2->setText(h.ConnectionPoint[1].GetName());
        ReferencePointName->setText(m_regulator->ReferencePoint.GetName());
        FillValveConnectionSize(ConnectionSize, h.ConnectionPoint[0]);
        FillValveConnectionSize(ConnectionSize2, h.ConnectionPoint[1]);
        Type->setCurrentIndex(Type->findText(h.Valve[0].Type));
        FillSizes(false);
        ReferencePressure->setText(General(m_regulator->ReferencePressure, 5));
        MinimalPressureLoss->setText(General(m_regulator->MinimalPressureLoss, 5));
        Calculate();
        ShowResults();
        m_ready = true;
    }

    for (QLineEdit *edit : {ReferencePointName, ReferencePressure, MinimalPressureLoss})
        connect(edit, &QLineEdit::editingFinished, this, [this] { ValueChanged(); });
    connect(Size, &QComboBox::activated, this, [this] { ValueChanged(); });
    connect(ByHeating, &QRadioButton::clicked, this, [this] { ValueChanged(); });
    connect(ByCooling, &QRadioButton::clicked, this, [this] { ValueChanged(); });
    connect(OK, &QPushButton::clicked, this, [this] { OKClick(); });
    ConnectValveControls();
}

TPressureDifferenceModifyForm::~TPressureDifferenceModifyForm() = default;

bool TPressureDifferenceModifyForm::HasElement() const
{
    return m_regulator != nullptr;
}

QString TPressureDifferenceModifyForm::ValveType() const
{
    return m_regulator ? m_regulator->Hydraulic.Valve[0].Type : QString();
}

int TPressureDifferenceModifyForm::Flags() const
{
    return NetworkCalculationOpen() ? 11 : 15;
}

void TPressureDifferenceModifyForm::FillTypes()
{
    Type->clear();
    Type->addItems(emitterforms::SelectionSetNames(DeviceDBType::DiffPressController, false, 0));
    SortComboTexts(Type);
}

void TPressureDifferenceModifyForm::Calculate()
{
    try {
        if (!m_regulator->CalculateKv(Flags()))
            StatusBar->setText(Languages().TextOrKey(QStringLiteral("IDS_PRESSUREDIFFERENCEKVERROR")));
    } catch (const std::exception &e) {
        StatusBar->setText(ErrorText(e));
    }
}

void TPressureDifferenceModifyForm::FillSizes(bool takeSize)
{
    ValveSelection &valve = m_regulator->Hydraulic.Valve[0];
    valve.Type = Type->currentIndex() >= 0 ? Type->currentText() : QString();
    if (takeSize)
        valve.Size = SizeOf(Size);
    Size->clear();
    const DiffPressControllerDBItem *controller = Controller(valve.Type);
    if (!controller) {
        ReferencePressureInterval->clear();
        HTMLButton->setEnabled(false);
        HTMLButton->setToolTip(QString());
        return;
    }
    QStringList entries;
    const int index = controller->FillSizeCombo(entries, true, valve.Size);
    Size->addItems(entries);
    Size->setCurrentIndex(index < 0 ? 0 : index);
    ReferencePressureInterval->setText(FormatPressureRange(controller->PressureMin, controller->PressureMax));
    SetHomePageButton(HTMLButton, controller->GetHomePage());
}

bool TPressureDifferenceModifyForm::ReadControls()
{
    StatusBar->clear();
    THydraulic &h = m_regulator->Hydraulic;
    try {
        m_regulator->ReferencePoint.SetName(ReferencePointName->text());
        ReadValveConnectionSize(ConnectionSize, h.ConnectionPoint[0]);
        ReadValveConnectionSize(ConnectionSize2, h.ConnectionPoint[1]);
        h.Valve[0].Type = Type->currentIndex() >= 0 ? Type->currentText() : QString();
        h.Valve[0].Size = SizeOf(Size);
        m_regulator->ReferencePressure = ReadField(ReferencePressure, PV_ANY);
        m_regulator->MinimalPressureLoss = ReadField(MinimalPressureLoss, PV_ANY);
        if (NetworkCalculationOpen())
            return true;
        const bool heating = ByHeating->isChecked();
        h.Modes[0].Active = heating ? 1 : 0;
        h.Modes[1].Active = heating ? 0 : 1;
    } catch (const std::exception &e) {
        StatusBar->setText(ErrorText(e));
        return false;
    }
    return true;
}

void TPressureDifferenceModifyForm::ShowResults()
{
    if (!m_regulator)
        return;
    THydraulic &h = m_regulator->Hydraulic;
    const int m = ByHeating->isChecked() ? 0 : 1;
    const ModeData &d = h.Modes[size_t(m)];
    CreatedPointName->setText(h.GetFormedConnectionName(0));
    CreatedPointName2->setText(h.GetFormedConnectionName(1));
    CreatedReferencePointName->setText(m_regulator->GetReferencePointCreatedName());
    RecommendedSize->setText(h.Valve[0].RecommendedSize);
    OutPressure->setText(General(m_regulator->OutPressure, 5));
    ProportionBand->setText(General(m_regulator->ProportionBand, 5));
    InPressure->setText(General(m_regulator->InPressure, 5));
    PressureLoss->setText(General(d.TotalPressureLoss - d.PressureLossFromPoint, 5));
    PointsPressureLoss->setText(General(d.PressureLossFromPoint, 5));
    Volume->setText(General(d.Volume, 4));
}

void TPressureDifferenceModifyForm::OKClick()
{
    if (!m_regulator || !ReadControls())
        return;
    try {
        m_regulator->CalculateKv(Flags());
    } catch (const std::exception &e) {
        StatusBar->setText(ErrorText(e));
        return;
    }
    done(IDOK);
}

bool RunPressureDifferenceModifyForm(QWidget *owner, TPressureDifference &regulator)
{
    TPressureDifferenceModifyForm form(owner, &regulator);
    return form.RunPlaced() == IDOK;
}
