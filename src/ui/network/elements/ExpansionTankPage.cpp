/*
 * Binds an expansion vessel to the controls of a dialog page and keeps both in step while the user
 * works. An edit runs through PageChanged: the fields are read into the vessel, the controls are
 * enabled to suit, the vessel is calculated and the results are shown. A failed reading stops that
 * chain and leaves its message on the page. Changes of build type or tank type first rebuild the
 * dependent lists, because the type list depends on the build type and the size list on the type.
 * The m_ready flag holds PageChanged back while the inputs are being filled.
 */
#include "ExpansionTankPage.h"

#include "ElementFormHelpers.h"

#include "core/ProgramState.h"
#include "widgets/ReadControlValue.h"
#include "widgets/TagBinding.h"
#include "devicedb/core/DeviceDBHierarchy.h"
#include "devicedb/core/DeviceDBTypes.h"
#include "devicedb/items/TankDBItem.h"
#include "hydraulics/network/ExpansionTank.h"
#include "storage/DeviceDBStore.h"
#include "storage/HydraulicOptions.h"
#include "ui/rooms/emitters/EmitterFormHelpers.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace elementforms;

namespace {

// The page's controls by their place after the base tag.
enum TankControl {
    // Each value is an offset: with a base tag of 100, TcTankType is the control tagged 107. The
    // highest offset, 22, must stay below ControlCount, or Control returns null for it.
    TcNetworkVolume = 0,
    TcPlusVolume = 1,
    TcSumVolume = 2,
    TcExpansionCoefficient = 3,
    TcExpansionVolume = 4,
    TcBuildType = 5,
    TcTankType = 7,
    TcTankSize = 8,
    TcRecommendedSize = 9,
    TcNetworkHeightMax = 10,
    TcInitialPressure = 11,
    TcInitialFilling = 12,
    TcPressureMax = 13,
    TcCalculatedInitialPressure = 14,
    TcCalculatedVolume = 15,
    TcChooseSet = 16,
    TcErrorMessage = 17,
    TcCalculateCoefficient = 18,
    TcTemperatureMax = 19,
    TcTemperatureMin = 20,
    TcSafetyFactor = 21,
    TcHomePage = 22,
};

void SetTankText(QWidget *w, const QString &text)
{
    if (auto *label = qobject_cast<QLabel *>(w))
        label->setText(text);
    else if (auto *edit = qobject_cast<QLineEdit *>(w))
        edit->setText(text);
}

// The tank lines of the selection set whose usage mask holds the build
// type's bit.
QStringList TankTypeNames(qint16 buildType)
{
    // Build type 1 gives the mask 2 and build type 2 the mask 4. Masking with 15 keeps the shift
    // within the 16 bits of the result.
    return emitterforms::SelectionSetNames(DeviceDBType::Tank, true, quint16(1u << (buildType & 15)));
}

} // namespace

// The page keeps a reference to the vessel and writes into it directly, so the vessel must outlive
// the page. The medium function is called anew whenever the medium is needed.
TExpansionTankPage::TExpansionTankPage(TExpansionTank &tank, std::function<TMedium &()> medium, QObject *parent)
    : QObject(parent), m_tank(tank), m_medium(std::move(medium)), m_controls(ControlCount, nullptr)
{
}

QWidget *TExpansionTankPage::Control(int index) const
{
    // Null stands for a control the form lacks or an index out of range; callers test for it, so a
    // form may carry only some of the controls.
    return index >= 0 && index < ControlCount ? m_controls[size_t(index)] : nullptr;
}

void TExpansionTankPage::FillDialogPage(QWidget *form, int baseTag)
{
    m_form = form;
    m_controls = ControlsByTag(form, baseTag, ControlCount);
    // editingFinished, activated and clicked come from the user's actions, not from setText,
    // setCurrentIndex or setChecked, so filling the page does not start a calculation through
    // these connections.
    for (const int i : {TcPlusVolume, TcExpansionCoefficient, TcNetworkHeightMax, TcInitialPressure, TcInitialFilling,
                        TcPressureMax, TcTemperatureMax, TcTemperatureMin, TcSafetyFactor})
        if (auto *edit = C<QLineEdit>(i))
            connect(edit, &QLineEdit::editingFinished, this, [this] { PageChanged(); });
    if (auto *box = C<QComboBox>(TcBuildType))
        connect(box, &QComboBox::activated, this, [this] { BuildTypeChange(); });
    if (auto *box = C<QComboBox>(TcTankType))
        connect(box, &QComboBox::activated, this, [this] { TankTypeChange(); });
    if (auto *button = C<QAbstractButton>(TcChooseSet))
        connect(button, &QAbstractButton::clicked, this, [this] { ChooseSetClick(); });
    if (auto *check = C<QAbstractButton>(TcCalculateCoefficient))
        connect(check, &QAbstractButton::clicked, this, [this] { PageChanged(); });
    if (auto *button = C<QAbstractButton>(TcHomePage))
        connect(button, &QAbstractButton::clicked, this, [this] { HomePageClick(); });
    m_ready = false;
    // The type list has to be filled before ShowInputs, which selects the vessel's type in it
    // through ApplyBuildType.
    FillTankTypes();
    ShowInputs();
    ShowResults();
}

void TExpansionTankPage::FillTankTypes()
{
    if (auto *box = C<QComboBox>(TcTankType)) {
        box->clear();
        box->addItems(TankTypeNames(m_tank.BuildType));
    }
}

void TExpansionTankPage::ShowInputs()
{
    m_ready = false;
    if (auto *box = C<QComboBox>(TcBuildType)) {
        box->setCurrentIndex(m_tank.BuildType);
        // A stored build type outside the list leaves nothing selected; entry 1 is taken instead,
        // and ApplyBuildType below writes it back into the vessel.
        if (box->currentIndex() < 0)
            box->setCurrentIndex(1);
    }
    SetTankText(Control(TcPlusVolume), General(m_tank.PlusVolume, 3));
    SetTankText(Control(TcTemperatureMax), General(m_tank.TemperatureMax, 3));
    SetTankText(Control(TcTemperatureMin), General(m_tank.TemperatureMin, 3));
    SetTankText(Control(TcSafetyFactor), General(m_tank.SafetyFactor, 3));
    SetTankText(Control(TcExpansionCoefficient), General(m_tank.ExpansionCoefficient, 3));
    SetTankText(Control(TcNetworkHeightMax), General(m_tank.NetworkHeightMax, 3));
    SetTankText(Control(TcInitialPressure), General(m_tank.InitialPressure, 3));
    SetTankText(Control(TcInitialFilling), General(m_tank.InitialFilling, 3));
    SetTankText(Control(TcPressureMax), General(m_tank.PressureMax, 3));
    if (auto *check = C<QAbstractButton>(TcCalculateCoefficient))
        check->setChecked(m_tank.CalculateExpansionCoefficient);
    ApplyBuildType();
    m_ready = true;
    ShowResults();
}

// Carries the chosen build type into the vessel and makes the other controls follow it. Build type
// 0 has neither type nor size, so both lists are emptied of a choice and disabled, while the
// vessel's own Type and Size stay as they were.
void TExpansionTankPage::ApplyBuildType()
{
    if (auto *box = C<QComboBox>(TcBuildType); box && box->currentIndex() >= 0)
        m_tank.BuildType = qint16(box->currentIndex());
    auto *type = C<QComboBox>(TcTankType);
    auto *size = C<QComboBox>(TcTankSize);
    if (m_tank.BuildType != 0) {
        if (type)
            SetComboText(type, m_tank.Type);
        // With false the vessel's Size is kept and selected again in the rebuilt list. Type is
        // copied back from the combo, so it becomes empty if the combo could not take it.
        ReadTankType(false);
    } else {
        if (type)
            type->setCurrentIndex(-1);
        if (size)
            size->clear();
    }
    for (QWidget *w : {static_cast<QWidget *>(type), static_cast<QWidget *>(size)})
        if (w)
            w->setEnabled(m_tank.BuildType != 0);
    // A user-defined medium gives no densities to take the expansion from.
    if (m_medium().MediumType.isEmpty()) {
        m_tank.CalculateExpansionCoefficient = false;
        if (auto *check = C<QAbstractButton>(TcCalculateCoefficient))
            check->setChecked(false);
    }
    // Either the temperatures and the safety factor are inputs or the coefficient is, never both;
    // ReadDialogPage reads by the same split.
    const bool calculated = m_tank.CalculateExpansionCoefficient;
    for (const int i : {TcTemperatureMax, TcTemperatureMin, TcSafetyFactor})
        if (QWidget *w = Control(i))
            w->setEnabled(calculated);
    if (QWidget *w = Control(TcExpansionCoefficient))
        w->setEnabled(!calculated);
}

void TExpansionTankPage::ShowResults()
{
    SetTankText(Control(TcNetworkVolume), General(m_tank.NetworkVolume, 3));
    SetTankText(Control(TcSumVolume), General(m_tank.SumVolume, 3));
    SetTankText(Control(TcExpansionVolume), General(m_tank.ExpansionVolume, 3));
    SetTankText(Control(TcCalculatedVolume), General(m_tank.CalculatedVolume, 3));
    // Only a calculated coefficient is written back; a typed one keeps the text the user gave it.
    if (auto *check = C<QAbstractButton>(TcCalculateCoefficient); check && check->isChecked())
        SetTankText(Control(TcExpansionCoefficient), General(m_tank.ExpansionCoefficient, 3));
    const bool closed = m_tank.BuildType != 0;
    SetTankText(Control(TcRecommendedSize), closed ? m_tank.RecommendedSize : QString());
    SetTankText(Control(TcCalculatedInitialPressure), closed ? General(m_tank.CalculatedInitialPressure, 3) : QString());
    SetTankText(Control(TcErrorMessage), m_tank.GetErrorText().trimmed());
}

// Values go into the vessel one by one, so after a failure those read before the bad field are
// already stored. The check box and the build type are read ahead of the branches that depend on
// them.
bool TExpansionTankPage::ReadDialogPage()
{
    try {
        if (auto *edit = C<QLineEdit>(TcPlusVolume))
            m_tank.PlusVolume = ReadField(edit, PV_ANY);
        if (auto *check = C<QAbstractButton>(TcCalculateCoefficient))
            m_tank.CalculateExpansionCoefficient = check->isChecked();
        if (m_tank.CalculateExpansionCoefficient) {
            if (auto *edit = C<QLineEdit>(TcTemperatureMax))
                m_tank.TemperatureMax = ReadField(edit, PV_ANY);
            if (auto *edit = C<QLineEdit>(TcTemperatureMin))
                m_tank.TemperatureMin = ReadField(edit, PV_ANY);
            if (auto *edit = C<QLineEdit>(TcSafetyFactor))
                m_tank.SafetyFactor = ReadField(edit, PV_POSITIVE);
        } else if (auto *edit = C<QLineEdit>(TcExpansionCoefficient)) {
            m_tank.ExpansionCoefficient = ReadField(edit, PV_POSITIVE);
        }
        if (auto *box = C<QComboBox>(TcBuildType); box && box->currentIndex() >= 0)
            m_tank.BuildType = qint16(box->currentIndex());
        if (m_tank.BuildType != 0) {
            if (auto *type = C<QComboBox>(TcTankType))
                m_tank.Type = type->currentText();
            if (auto *size = C<QComboBox>(TcTankSize))
                m_tank.Size = SizeOf(size);
        }
        // The height and the two pressures are read for build type 1 alone; a wrong text in them
        // does not block the other build types.
        if (m_tank.BuildType == 1) {
            if (auto *edit = C<QLineEdit>(TcNetworkHeightMax))
                m_tank.NetworkHeightMax = ReadField(edit, PV_NONNEGATIVE);
            if (auto *edit = C<QLineEdit>(TcInitialPressure))
                m_tank.InitialPressure = ReadField(edit, PV_NONNEGATIVE);
            if (auto *edit = C<QLineEdit>(TcPressureMax))
                m_tank.PressureMax = ReadField(edit, PV_NONNEGATIVE);
        }
        if (auto *edit = C<QLineEdit>(TcInitialFilling))
            m_tank.InitialFilling = ReadField(edit, PV_NONNEGATIVE);
    } catch (const std::exception &e) {
        // The edit has the focus; the message goes where the vessel's
        // messages go.
        SetTankText(Control(TcErrorMessage), ErrorText(e));
        return false;
    }
    return true;
}

void TExpansionTankPage::Calculate()
{
    m_tank.Calculate(m_medium());
}

void TExpansionTankPage::PageChanged()
{
    // When reading fails, nothing is recalculated, and ShowResults must not run because it would
    // overwrite the message with the vessel's own error text.
    if (!m_ready || !ReadDialogPage())
        return;
    ApplyBuildType();
    Calculate();
    ShowResults();
}

void TExpansionTankPage::BuildTypeChange()
{
    // The vessel needs the new build type first, since FillTankTypes picks the names by it.
    // Refilling clears the combo, so the vessel's type is then selected again if the new list has
    // it.
    if (auto *box = C<QComboBox>(TcBuildType); box && box->currentIndex() >= 0)
        m_tank.BuildType = qint16(box->currentIndex());
    FillTankTypes();
    if (auto *type = C<QComboBox>(TcTankType))
        SetComboText(type, m_tank.Type);
    ReadTankType(true);
    ApplyBuildType();
    PageChanged();
}

void TExpansionTankPage::TankTypeChange()
{
    ReadTankType(true);
    PageChanged();
}

// Takes the chosen type into the vessel and rebuilds the size list for it. With withSize the size
// still showing is saved before the list is cleared: changing the type while "50" is chosen stores
// "50", and the new list is then asked for that size. Entry 0 is selected when FillSizeCombo
// returns a negative index.
void TExpansionTankPage::ReadTankType(bool withSize)
{
    auto *type = C<QComboBox>(TcTankType);
    auto *size = C<QComboBox>(TcTankSize);
    if (type)
        m_tank.Type = type->currentText();
    if (withSize && size)
        m_tank.Size = SizeOf(size);
    if (size)
        size->clear();
    std::unique_ptr<TankDBItem> item;
    if (!m_tank.Type.isEmpty()) {
        try {
            item = TankDBItem::Find(m_tank.Type);
        } catch (const std::exception &) {
            // A lookup that fails is treated like an unknown type: the size list stays empty and
            // the home page button is disabled.
            item.reset();
        }
    }
    QWidget *home = Control(TcHomePage);
    // A tank whose own build type differs from the chosen one offers no sizes, even if its name is
    // still in the combo.
    if (item && item->GetBuildType() == m_tank.BuildType) {
        if (size) {
            QStringList entries;
            const int index = item->FillSizeCombo(entries, true, m_tank.Size);
            size->addItems(entries);
            size->setCurrentIndex(index < 0 ? 0 : index);
        }
        SetHomePageButton(home, item->GetHomePage());
    } else if (home) {
        home->setEnabled(false);
        home->setToolTip(QString());
    }
}

void TExpansionTankPage::ChooseSetClick()
{
    if (!emitterforms::EditChooserDeviceSet(m_form))
        return;
    // The edited set decides which types are listed, so the list is rebuilt, the vessel's type
    // selected again and the sizes reloaded.
    FillTankTypes();
    if (auto *type = C<QComboBox>(TcTankType))
        SetComboText(type, m_tank.Type);
    ReadTankType(true);
}

void TExpansionTankPage::HomePageClick()
{
    OpenHomePageOf(Control(TcHomePage));
}
