/*
 * Moves an overflow valve's data between the dialog's controls and the limiter, which the dialog
 * uses but does not own. The constructor loads the limiter into the controls; after that the base
 * class's ValueChanged takes a change through ReadControls, Calculate and ShowResults. FillSizes
 * and ReadControls write straight into the limiter, so it changes while the dialog is still open.
 * The calculation mode decides which of the three values is output and which two are input.
 */
#include "PressureLimiterModifyForm.h"

#include "ui_PressureLimiterModifyForm.h"

#include "ElementFormHelpers.h"

#include "app/dialogs/ModalRunner.h"
#include "widgets/ReadControlValue.h"
#include "widgets/CollatedLists.h"
#include "devicedb/core/DeviceDBTypes.h"
#include "devicedb/items/ItemCaches.h"
#include "devicedb/items/OverflowValveDBItem.h"
#include "hydraulics/network/PressureLimiter.h"
#include "storage/ProgramOptions.h"
#include "ui/rooms/emitters/EmitterFormHelpers.h"
#include "widgets/ControlHelpers.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace elementforms;

namespace {

// An empty name and a failed lookup both give null, so FillSizes needs a single check for a valve
// without a catalogue item.
const OverflowValveDBItem *OverflowValve(const QString &type)
{
    if (type.isEmpty())
        return nullptr;
    try {
        return OverflowValveCache().Get(type);
    } catch (const std::exception &) {
        return nullptr;
    }
}

} // namespace

TPressureLimiterModifyForm::TPressureLimiterModifyForm(QWidget *owner, TPressureLimiter *limiter)
    : TValveElementForm(owner, HelpContext), m_ui(std::make_unique<Ui::TPressureLimiterModifyForm>()), m_limiter(limiter)
{
    m_ui->setupUi(this);
    PointName = m_ui->PointName;
    PointName2 = m_ui->PointName2;
    CreatedPointName = m_ui->CreatedPointName;
    CreatedPointName2 = m_ui->CreatedPointName2;
    ConnectionSize = m_ui->ConnectionSize;
    ConnectionSize2 = m_ui->ConnectionSize2;
    OpenPressure = m_ui->OpenPressure;
    OpenPressureInterval = m_ui->OpenPressureInterval;
    Volume = m_ui->Volume;
    Pressure = m_ui->Pressure;
    CalculationMode = m_ui->CalculationMode;
    Type = m_ui->Type;
    Size = m_ui->Size;
    HTMLButton = m_ui->HTMLButton;
    SpeedButton1 = m_ui->SpeedButton1;
    StatusBar = m_ui->StatusBar;
    OK = m_ui->OK;
    Cancel = m_ui->Cancel;
    SetSelection = m_ui->SetSelection;
    FinishForm();
    StatusBar->setStyleSheet(QStringLiteral("color: red;"));

    if (m_limiter)
        setWindowTitle(DialogCaption(windowTitle(), m_limiter->ListName()));
    FillTypes();

    if (m_limiter) {
        // The handlers stay idle while m_ready is false. It becomes true only in this block, so a
        // dialog without a limiter never reaches the code that dereferences it.
        m_ready = false;
        THydraulic &h = m_limiter->Hydraulic;
        PointName->setText(h.ConnectionPoint[0].GetName());
        PointName2->setText(h.ConnectionPoint[1].GetName());
        FillValveConnectionSize(ConnectionSize, h.ConnectionPoint[0]);
        FillValveConnectionSize(ConnectionSize2, h.ConnectionPoint[1]);
        Type->setCurrentIndex(Type->findText(h.Valve[0].Type));
        FillSizes(false);
        OpenPressure->setText(General(m_limiter->OpenPressure, 5));
        Pressure->setText(General(m_limiter->MaxPressure, 5));
        Volume->setText(General(m_limiter->Volume, 4));
        // The mode's number is used directly as the row, here and in ReadControls, so the form's
        // entries must stand in the order of the mode values.
        CalculationMode->setCurrentIndex(m_limiter->CalculationMode);
        Calculate();
        ShowResults();
        m_ready = true;
    }

    // editingFinished comes on Enter or when the field loses focus, so a half-typed number is not
    // read. The combo boxes use activated, which only the user's choice raises; filling them from
    // code starts no recalculation.
    for (QLineEdit *edit : {OpenPressure, Volume, Pressure})
        connect(edit, &QLineEdit::editingFinished, this, [this] { ValueChanged(); });
    connect(Size, &QComboBox::activated, this, [this] { ValueChanged(); });
    connect(CalculationMode, &QComboBox::activated, this, [this] { ValueChanged(); });
    connect(OK, &QPushButton::clicked, this, [this] { OKClick(); });
    ConnectValveControls();
}

TPressureLimiterModifyForm::~TPressureLimiterModifyForm() = default;

bool TPressureLimiterModifyForm::HasElement() const
{
    return m_limiter != nullptr;
}

QString TPressureLimiterModifyForm::ValveType() const
{
    return m_limiter ? m_limiter->Hydraulic.Valve[0].Type : QString();
}

void TPressureLimiterModifyForm::FillTypes()
{
    Type->clear();
    Type->addItems(emitterforms::SelectionSetNames(DeviceDBType::OverflowValve, false, 0));
    SortComboTexts(Type);
}

void TPressureLimiterModifyForm::Calculate()
{
    try {
        m_limiter->Calculate();
    } catch (const std::exception &e) {
        StatusBar->setText(ErrorText(e));
    }
}

void TPressureLimiterModifyForm::FillSizes(bool takeSize)
{
    ValveSelection &valve = m_limiter->Hydraulic.Valve[0];
    valve.Type = Type->currentIndex() >= 0 ? Type->currentText() : QString();
    // The shown size has to be taken before the list is cleared below. Without takeSize the size
    // stored in the valve is the one looked up.
    if (takeSize)
        valve.Size = Size->currentText();
    Size->clear();
    const OverflowValveDBItem *item = OverflowValve(valve.Type);
    if (!item) {
        OpenPressureInterval->clear();
        HTMLButton->setEnabled(false);
        HTMLButton->setToolTip(QString());
        return;
    }
    QStringList entries;
    const int index = item->FillSizeList(entries, false, valve.Size);
    Size->addItems(entries);
    // A size missing from this type's list gives a negative index and row 0 is shown instead,
    // while index 2 shows row 2. The valve itself takes the shown size at the next ReadControls.
    Size->setCurrentIndex(index < 0 ? 0 : index);
    OpenPressureInterval->setText(FormatPressureRange(item->PressureMin, item->PressureMax));
    SetHomePageButton(HTMLButton, item->GetHomePage());
}

bool TPressureLimiterModifyForm::ReadControls()
{
    StatusBar->clear();
    THydraulic &h = m_limiter->Hydraulic;
    // The values go into the limiter one by one: when the volume does not read, the connection
    // sizes, type, size and mode are already stored, and the maximal pressure keeps its old value.
    try {
        ReadValveConnectionSize(ConnectionSize, h.ConnectionPoint[0]);
        ReadValveConnectionSize(ConnectionSize2, h.ConnectionPoint[1]);
        h.Valve[0].Type = Type->currentIndex() >= 0 ? Type->currentText() : QString();
        h.Valve[0].Size = Size->currentText();
        // A combo box with nothing selected has index -1, which is stored as mode 0.
        m_limiter->CalculationMode = qint16(std::max(0, CalculationMode->currentIndex()));
        const int mode = m_limiter->CalculationMode;
        // The computed value's field is not read back, since it holds formatted output. With
        // ComputeVolume, for example, only the opening pressure and the pressure are read.
        if (mode != TPressureLimiter::ComputeOpenPressure)
            m_limiter->OpenPressure = ReadField(OpenPressure, PV_NONNEGATIVE);
        if (mode != TPressureLimiter::ComputeVolume)
            m_limiter->Volume = ReadField(Volume, PV_NONNEGATIVE);
        if (mode != TPressureLimiter::ComputeMaxPressure)
            m_limiter->MaxPressure = ReadField(Pressure, PV_NONNEGATIVE);
    } catch (const std::exception &e) {
        StatusBar->setText(ErrorText(e));
        return false;
    }
    return true;
}

void TPressureLimiterModifyForm::ShowResults()
{
    if (!m_limiter)
        return;
    THydraulic &h = m_limiter->Hydraulic;
    CreatedPointName->setText(h.GetFormedConnectionName(0));
    CreatedPointName2->setText(h.GetFormedConnectionName(1));
    const int mode = m_limiter->CalculationMode;
    if (mode == TPressureLimiter::ComputeOpenPressure)
        OpenPressure->setText(General(m_limiter->OpenPressure, 5));
    else if (mode == TPressureLimiter::ComputeVolume)
        Volume->setText(General(m_limiter->Volume, 4));
    else if (mode == TPressureLimiter::ComputeMaxPressure)
        Pressure->setText(General(m_limiter->MaxPressure, 5));
    // Set on every pass, because a change of mode must also free the field that was computed
    // before.
    OpenPressure->setEnabled(mode != TPressureLimiter::ComputeOpenPressure);
    Volume->setEnabled(mode != TPressureLimiter::ComputeVolume);
    Pressure->setEnabled(mode != TPressureLimiter::ComputeMaxPressure);
}

void TPressureLimiterModifyForm::OKClick()
{
    if (!m_limiter || !ReadControls())
        return;
    // Calculated once more so that the computed value belongs to the inputs just read.
    Calculate();
    done(IDOK);
}

// On false the limiter may still hold edits made before Cancel, so the caller has to drop its copy
// then.
bool RunPressureLimiterModifyForm(QWidget *owner, TPressureLimiter &limiter)
{
    TPressureLimiterModifyForm form(owner, &limiter);
    return form.RunPlaced() == IDOK;
}
