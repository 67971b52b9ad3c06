/*
 * Edits a list of expansion vessels one at a time, writing straight into the caller's entries.
 * m_current points at the entry on the page, and ShowNetwork reads the old page before moving it
 * to another. A change runs ReadDialogPage, Calculate and FillDialogPage in that order, so the
 * page is refilled from the sized vessel. m_filling keeps the signals raised by that refill from
 * starting another round. OK reads and sizes the current vessel once more before closing.
 */
#include "ExpansionTankModifyForm.h"

#include "ui_ExpansionTankModifyForm.h"

#include "SectionFormHelpers.h"

#include "core/FloatFormat.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "widgets/ReadControlValue.h"
#include "devicedb/core/DeviceDBTypes.h"
#include "devicedb/items/TankDBItem.h"
#include "storage/ProgramOptions.h"
#include "ui/rooms/emitters/EmitterFormHelpers.h"

#include <QCheckBox>
#include <QSignalBlocker>

using namespace sectionforms;
using emitterforms::General;

TExpansionTankModifyForm::TExpansionTankModifyForm(std::vector<ExpansionTankEntry> &vessels, QWidget *owner)
    : TKVDialog(owner, HelpContext), m_ui(std::make_unique<Ui::ExpansionTankModifyForm>()), m_vessels(vessels)
{
    m_ui->setupUi(this);
    NetworkName = m_ui->NetworkName;
    NetworkVolume = m_ui->NetworkVolume;
    PlusVolume = m_ui->PlusVolume;
    SumVolume = m_ui->SumVolume;
    ExpansionCoeffitient = m_ui->ExpansionCoeffitient;
    ExpansionVolume = m_ui->ExpansionVolume;
    BuildType = m_ui->BuildType;
    TankType = m_ui->TankType;
    TankSize = m_ui->TankSize;
    TankRecommendedSize = m_ui->TankRecommendedSize;
    NetworkHeightMax = m_ui->NetworkHeightMax;
    InitialPressure = m_ui->InitialPressure;
    InitialFilling = m_ui->InitialFilling;
    PressureMax = m_ui->PressureMax;
    CalculatedInitialPressure = m_ui->CalculatedInitialPressure;
    CalculatedTankVolume = m_ui->CalculatedTankVolume;
    TankErrorMessage = m_ui->TankErrorMessage;
    CalculateExpansionCoeffitient = m_ui->CalculateExpansionCoeffitient;
    TemperatureMax = m_ui->TemperatureMax;
    TemperatureMin = m_ui->TemperatureMin;
    SafetyFactor = m_ui->SafetyFactor;
    SpeedButton1 = m_ui->SpeedButton1;
    FinishForm();

    TankType->addItems(emitterforms::CatalogueNames(DeviceDBType::Tank));
    // Rows are added in the order of the vector, so a row number is also the index GetTank
    // expects.
    for (const ExpansionTankEntry &entry : m_vessels)
        NetworkName->addItem(entry.NetworkName);
    NetworkName->setCurrentIndex(0);
    // The first vessel is shown before the signals are connected, so this filling is not taken for
    // a change by the user.
    ShowNetwork();

    for (QLineEdit *edit : {PlusVolume, ExpansionCoeffitient, NetworkHeightMax, InitialPressure, InitialFilling,
                            PressureMax, TemperatureMax, TemperatureMin, SafetyFactor})
        connect(edit, &QLineEdit::editingFinished, this, [this] { PageValueChanged(); });
    connect(BuildType, &QComboBox::currentIndexChanged, this, [this] { PageValueChanged(); });
    connect(TankType, &QComboBox::currentTextChanged, this, [this] { TankTypeChange(); });
    connect(TankSize, &QComboBox::currentIndexChanged, this, [this] { PageValueChanged(); });
    connect(CalculateExpansionCoeffitient, &QCheckBox::toggled, this, [this] { PageValueChanged(); });
    connect(NetworkName, &QComboBox::currentIndexChanged, this, [this] { NetworkNameChange(); });
    connect(SpeedButton1, &QToolButton::clicked, this,
            [this] { emitterforms::OpenHomePage(SpeedButton1->toolTip()); });
    connect(m_ui->Button1, &QPushButton::clicked, this, [this] {
        if (emitterforms::EditChooserDeviceSet(this)) {
            // Without the blocker, emptying the list would run TankTypeChange, which clears the
            // vessel's size. The type is noted beforehand because clear() drops it, and is then
            // chosen again in the new list.
            const QSignalBlocker block(TankType);
            const QString type = TankType->currentText();
            TankType->clear();
            TankType->addItems(emitterforms::CatalogueNames(DeviceDBType::Tank));
            TankType->setCurrentText(type);
        }
    });
    connect(m_ui->OK, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(m_ui->Cancel, &QPushButton::clicked, this, [this] { reject(); });
}

TExpansionTankModifyForm::~TExpansionTankModifyForm() = default;

// Gives null for a row outside the list, such as -1 from an empty combo box. The pointer leads
// into the caller's vector, which must not grow or shrink while the dialog is open.
ExpansionTankEntry *TExpansionTankModifyForm::GetTank(int i)
{
    return i >= 0 && i < int(m_vessels.size()) ? &m_vessels[size_t(i)] : nullptr;
}

void TExpansionTankModifyForm::ShowNetwork()
{
    // A value that does not read is left behind; the switch goes on.
    if (m_current)
        ReadDialogPage();
    // Until this line m_current is still the vessel being left, which is why its page is read
    // above. On the first call it is null and the empty page is not read.
    m_current = GetTank(NetworkName->currentIndex());
    Calculate();
    FillDialogPage();
}

void TExpansionTankModifyForm::Calculate()
{
    if (!m_current)
        return;
    try {
        m_current->Tank.Calculate(m_current->Medium);
    } catch (const std::exception &e) {
        TankErrorMessage->setText(ErrorText(e));
    }
}

// Needs a current vessel; it does not check m_current itself, so its callers do. Row 0 stands for
// automatic sizing, and it is the only row when the type is empty or cannot be found.
void TExpansionTankModifyForm::FillTankSizes()
{
    const QSignalBlocker block(TankSize);
    TankSize->clear();
    QStringList entries;
    int selected = 0;
    const TExpansionTank &tank = m_current->Tank;
    std::unique_ptr<TankDBItem> item;
    try {
        item = tank.Type.isEmpty() ? nullptr : TankDBItem::Find(tank.Type);
    } catch (const std::exception &) {
        item.reset(); // the sizing's error bits say that the type is unknown
    }
    if (item)
        selected = item->FillSizeCombo(entries, true, tank.Size);
    else
        entries << Languages().TextOrKey(QStringLiteral("IDS_AUTO"));
    TankSize->addItems(entries);
    // A negative row, for a size not in the list, falls back to row 0.
    TankSize->setCurrentIndex(std::max(0, selected));
    const QString web = item ? emitterforms::WebHomePage(tank.HomePage()) : QString();
    SpeedButton1->setEnabled(!web.isEmpty());
    SpeedButton1->setToolTip(web);
}

// Puts the current vessel on the page without changing it. m_filling is set for the whole run, so
// both PageValueChanged and TankTypeChange return at once if a control signals.
void TExpansionTankModifyForm::FillDialogPage()
{
    if (!m_current)
        return;
    m_filling = true;
    const TExpansionTank &t = m_current->Tank;
    NetworkVolume->setText(General(t.GetNetworkVolume(), 4));
    PlusVolume->setText(General(t.PlusVolume, 4));
    SumVolume->setText(General(t.SumVolume, 4));
    {
        const QSignalBlocker block(CalculateExpansionCoeffitient);
        CalculateExpansionCoeffitient->setChecked(t.CalculateExpansionCoefficient);
    }
    TemperatureMax->setText(General(t.TemperatureMax, 4));
    TemperatureMin->setText(General(t.TemperatureMin, 4));
    SafetyFactor->setText(General(t.SafetyFactor, 3));
    ExpansionCoeffitient->setText(General(t.ExpansionCoefficient, 4));
    // The coefficient is either typed or worked out from the temperatures and the safety factor,
    // so exactly one side is enabled. ReadDialogPage depends on this, as it skips disabled edits.
    ExpansionCoeffitient->setEnabled(!t.CalculateExpansionCoefficient);
    TemperatureMax->setEnabled(t.CalculateExpansionCoefficient);
    TemperatureMin->setEnabled(t.CalculateExpansionCoefficient);
    SafetyFactor->setEnabled(t.CalculateExpansionCoefficient);
    ExpansionVolume->setText(General(t.ExpansionVolume, 4));
    {
        const QSignalBlocker block(BuildType);
        // A stored value outside the list's rows is shown as row 0, and the next read stores that
        // 0.
        BuildType->setCurrentIndex(t.BuildType >= 0 && t.BuildType < BuildType->count() ? t.BuildType : 0);
    }
    {
        const QSignalBlocker block(TankType);
        TankType->setCurrentText(t.Type);
    }
    FillTankSizes();
    TankRecommendedSize->setText(t.RecommendedSize);
    NetworkHeightMax->setText(General(t.NetworkHeightMax, 4));
    InitialPressure->setText(General(t.InitialPressure, 4));
    InitialFilling->setText(General(t.InitialFilling, 4));
    PressureMax->setText(General(t.PressureMax, 4));
    CalculatedInitialPressure->setText(General(t.CalculatedInitialPressure, 4));
    CalculatedTankVolume->setText(General(t.CalculatedVolume, 4));
    QString errors = t.GetErrorText().trimmed();
    TankErrorMessage->setText(errors);
    m_filling = false;
}

bool TExpansionTankModifyForm::ReadDialogPage()
{
    if (!m_current)
        return true;
    TExpansionTank &t = m_current->Tank;
    QString firstError;
    const auto read = [&](QLineEdit *edit, int mode, float &value) {
        // A disabled edit shows a value not open to typing, so the vessel keeps its own. Right
        // after the check box is toggled the edits still have their former state; FillDialogPage
        // switches them over once this read has passed.
        if (!edit->isEnabled())
            return;
        // The caption is found by object name: PlusVolume looks for PlusVolumeLabel. Without such
        // a label the object name itself goes into the message.
        const QLabel *caption = findChild<QLabel *>(edit->objectName() + QStringLiteral("Label"));
        try {
            value = ReadNamedValue(edit, mode, caption ? caption->text() : edit->objectName());
        } catch (const std::exception &e) {
            // Only the first failure sets the message and the focus; later edits are still read,
            // and those that fail keep their old values.
            if (firstError.isEmpty()) {
                firstError = ErrorText(e);
                edit->setFocus();
            }
        }
    };
    read(PlusVolume, PV_NONNEGATIVE, t.PlusVolume);
    t.CalculateExpansionCoefficient = CalculateExpansionCoeffitient->isChecked();
    read(TemperatureMax, PV_ANY, t.TemperatureMax);
    read(TemperatureMin, PV_ANY, t.TemperatureMin);
    read(SafetyFactor, PV_POSITIVE, t.SafetyFactor);
    read(ExpansionCoeffitient, PV_NONNEGATIVE, t.ExpansionCoefficient);
    t.BuildType = qint16(std::max(0, BuildType->currentIndex()));
    t.Type = TankType->currentText().trimmed();
    // Row 0, or no row at all, is stored as an empty size, which means automatic.
    t.Size = TankSize->currentIndex() <= 0 ? QString() : TankSize->currentText();
    read(NetworkHeightMax, PV_NONNEGATIVE, t.NetworkHeightMax);
    read(InitialPressure, PV_NONNEGATIVE, t.InitialPressure);
    read(InitialFilling, PV_NONNEGATIVE, t.InitialFilling);
    read(PressureMax, PV_NONNEGATIVE, t.PressureMax);
    if (!firstError.isEmpty()) {
        TankErrorMessage->setText(firstError);
        return false;
    }
    return true;
}

// When a value is refused the page is not refilled, so the faulty text stays in its edit to be
// corrected and the message stays visible.
void TExpansionTankModifyForm::PageValueChanged()
{
    if (m_filling || !m_current)
        return;
    if (!ReadDialogPage())
        return;
    Calculate();
    FillDialogPage();
}

void TExpansionTankModifyForm::TankTypeChange()
{
    if (m_filling || !m_current)
        return;
    // A new type's sizes differ: its size starts automatic.
    m_current->Tank.Type = TankType->currentText().trimmed();
    // The size has to be cleared and the list refilled before PageValueChanged, because
    // ReadDialogPage takes the size from that list. Otherwise the former type's size would be read
    // back into the vessel.
    m_current->Tank.Size.clear();
    FillTankSizes();
    PageValueChanged();
}

void TExpansionTankModifyForm::OKClick()
{
    if (!m_current)
        return;
    // Reading the current page is enough here, as the other vessels were read when the user
    // switched away from them. A refused value keeps the dialog open with its message.
    if (!ReadDialogPage())
        return;
    Calculate();
    done(IDOK);
}

// Accepted edits are already in the caller's entries at this point. A confirmed cancel does not
// restore them; they have no effect as long as the caller takes the entries back only on OK.
void TExpansionTankModifyForm::reject()
{
    if (!ConfirmDialogCancel())
        return;
    TKVDialog::reject();
}
