/*
 * Implements the five gain dialogs of a room on top of the shared frame: people, lighting,
 * ventilation air, stored goods and other sources. Each constructor builds its widgets, registers
 * the fields whose loss of focus stores the group, and ends with Setup, which already loads or
 * appends a group through the overrides here. StoreItem moves the fields into the working copy of
 * a record, LoadItem moves a record into the fields, and ColumnTexts formats the record for its
 * list row. A person count out of range throws, which keeps the frame from going on to another
 * group or closing with OK.
 */
#include "InternalPowerForms.h"

#include "ui_AirPowerForm.h"
#include "ui_LightingPowerForm.h"
#include "ui_ManPowerForm.h"
#include "ui_OtherPowerForm.h"
#include "ui_TransportPowerForm.h"

#include "core/Exception.h"
#include "core/FloatFormat.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ParseValue.h"
#include "widgets/ReadControlValue.h"

#include <cmath>

namespace {

QString General(double value, int digits)
{
    return UserFloatToStrF(value, ffGeneral, digits, 0);
}

QString Text(const QString &key)
{
    return Languages().TextOrKey(key);
}

// A person count from a field's number, refused beyond the 16 bits the
// group keeps it in.
qint16 PersonCount(QWidget *field, const QString &text, double value)
{
    // The test is written as a negated "in range" so that NaN, for which both comparisons are
    // false, is refused too. The cast below is then defined: 32767 passes, 32768 does not.
    if (!(value >= MinPersonCount && value <= MaxPersonCount)) {
        field->setFocus();
        throw Exception(Text(QStringLiteral("IDS_PERSONCOUNTRANGE")) + QLatin1Char(' ') + text);
    }
    return qint16(value);
}

// The combo box shows one of its entries (not a typed text): its index.
int ChosenEntry(const QComboBox *combo)
{
    // Both conditions are needed. After entry 1 is picked and "120" typed over it, currentIndex
    // can still be 1, but findText gives -1; with nothing chosen both are -1, which the first test
    // rules out.
    const int index = combo->findText(combo->currentText(), Qt::MatchExactly);
    return index >= 0 && index == combo->currentIndex() ? index : -1;
}

} // namespace

// People.

TManPowerForm::TManPowerForm(QWidget *owner, std::vector<ManPower> &target)
    : TInternalPowerKindForm(owner, 136, target), m_ui(std::make_unique<Ui::TManPowerForm>())
{
    m_ui->setupUi(this);
    NumOfMens = m_ui->NumOfMens;
    Type = m_ui->Type;
    // The entry indexes 0 and 1 are the values kept in ManPower::Type; 2 stands for a typed output
    // and has no entry.
    for (int i = 0; i < 2; ++i)
        Type->addItem(Text(QStringLiteral("IDS_MANTYPES+%1").arg(i)));
    // Without NoInsert a typed text could become entry 2, and ChosenEntry would report it as a
    // list choice with the same number as the typed kind.
    Type->setInsertPolicy(QComboBox::NoInsert);
    StoreOnLeave({NumOfMens, Type});
    // Has to come last: it calls LoadItem, or AppendItem and then LoadItem, which use the pointers
    // set above.
    Setup();
}

// Defined here because unique_ptr needs the complete Ui class to delete it, and the header only
// declares that class.
TManPowerForm::~TManPowerForm() = default;

void TManPowerForm::StoreItem(int index)
{
    ManPower &gain = Item(index);
    const QString text = NumOfMens->text();
    qint32 count = 0;
    if (!TryStrToInt(text, count)) {
        NumOfMens->setFocus();
        throw Exception(Text(QStringLiteral("IDS_NOTINTEGER")) + QLatin1Char(' ') + text);
    }
    // The count is parsed and checked before the record is touched, so a refused one leaves the
    // whole group as it was.
    gain.NumOfMans = PersonCount(NumOfMens, text, count);
    const int entry = ChosenEntry(Type);
    if (entry < 0) {
        // Read into a local first: if the reading throws, Type and Power still belong together.
        const float power = ReadComboValue(Type, 0);
        gain.Type = 2;
        gain.Power = power;
    } else {
        gain.Type = entry;
    }
}

void TManPowerForm::LoadItem(int index)
{
    const ManPower &gain = Item(index);
    NumOfMens->setText(QString::number(gain.NumOfMans));
    if (gain.Type == 2) {
        // The index is cleared before the text is set, since changing the index rewrites the edit
        // text. With index -1 ChosenEntry treats the number as typed.
        Type->setCurrentIndex(-1);
        Type->setEditText(General(gain.Power, 4));
    } else {
        Type->setCurrentIndex(gain.Type >= 0 && gain.Type < Type->count() ? gain.Type : -1);
    }
}

QStringList TManPowerForm::ColumnTexts(int index) const
{
    const ManPower &gain = Item(index);
    const QString activity = gain.Type == 2 ? General(gain.Power, 15) + QStringLiteral(" W")
                                            : Text(QStringLiteral("IDS_MANTYPES+%1").arg(gain.Type));
    return {QString::number(gain.NumOfMans), activity};
}

// Lighting.

TLightingPowerForm::TLightingPowerForm(QWidget *owner, std::vector<LightingPower> &target)
    : TInternalPowerKindForm(owner, 137, target), m_ui(std::make_unique<Ui::TLightingPowerForm>())
{
    m_ui->setupUi(this);
    Power = m_ui->Power;
    Type = m_ui->Type;
    v2 = m_ui->v2;
    MSZ = m_ui->MSZ;
    for (int i = 0; i < 3; ++i)
        Type->addItem(Text(QStringLiteral("IDS_LAMPTYPES+%1").arg(i)));
    // Connected after the entries are added, so filling the list does not call TypeChange. The
    // flag keeps LoadItem from doing so: a record with type 5 is shown as index -1, and TypeChange
    // would write that -1 into the record.
    connect(Type, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            TypeChange();
    });
    connect(MSZ, &QPushButton::clicked, this, [this] { MSZClick(); });
    StoreOnLeave({Power, Type, v2});
    Setup();
}

TLightingPowerForm::~TLightingPowerForm() = default;

void TLightingPowerForm::EnableFactor(bool on)
{
    v2->setEnabled(on);
    MSZ->setEnabled(on);
    m_ui->v2Label->setEnabled(on);
}

void TLightingPowerForm::StoreItem(int index)
{
    LightingPower &gain = Item(index);
    gain.Power = ReadEditValue(Power, 0);
    gain.Type = Type->currentIndex();
    // The factor is read only for kind 2; for the others the record keeps the factor it had and
    // the disabled field is not parsed.
    if (gain.Type == 2)
        gain.v2 = ReadEditValue(v2, 1);
}

void TLightingPowerForm::LoadItem(int index)
{
    const LightingPower &gain = Item(index);
    m_loading = true;
    Power->setText(General(gain.Power, 5));
    Type->setCurrentIndex(gain.Type >= 0 && gain.Type < Type->count() ? gain.Type : -1);
    if (gain.Type == 2)
        v2->setText(General(gain.v2, 3));
    m_loading = false;
    EnableFactor(gain.Type == 2);
}

// Writes the new kind to the record at once so that the row shows it, while the factor waits for
// StoreItem. An empty factor field is given 1, so that there is a number to read.
void TLightingPowerForm::TypeChange()
{
    if (CurrentGroup() < 0)
        return;
    LightingPower &gain = Item(CurrentGroup());
    gain.Type = Type->currentIndex();
    if (gain.Type == 2 && v2->text().isEmpty())
        v2->setText(QStringLiteral("1"));
    EnableFactor(gain.Type == 2);
    ItemList->viewport()->update();
}

void TLightingPowerForm::MSZClick()
{
    // An empty std::function tests false, which is the case until a picker is installed through
    // the hook.
    LightingFactorPicker &picker = LightingFactorPickerHook();
    if (!picker) {
        ShowMessageBox(this, Text(QStringLiteral("IDS_V2TABLEMISSING")), MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    float factor = 0;
    // On cancel the field stays unchanged. A picked factor goes only into the field, to 3 digits,
    // and reaches the record with the next StoreItem.
    if (picker(parentWidget(), factor))
        v2->setText(General(factor, 3));
}

QStringList TLightingPowerForm::ColumnTexts(int index) const
{
    const LightingPower &gain = Item(index);
    return {General(gain.Power, 5), Text(QStringLiteral("IDS_LAMPTYPES+%1").arg(gain.Type)),
            gain.Type == 2 ? General(gain.v2, 3) : QStringLiteral("-")};
}

// Ventilation air.

TAirPowerForm::TAirPowerForm(QWidget *owner, std::vector<AirPower> &target)
    : TInternalPowerKindForm(owner, 145, target), m_ui(std::make_unique<Ui::TAirPowerForm>())
{
    m_ui->setupUi(this);
    AirChangeRadioButton = m_ui->AirChangeRadioButton;
    PortionRadioButton = m_ui->PortionRadioButton;
    VolumeRadioButton = m_ui->VolumeRadioButton;
    PowerRadioButton = m_ui->PowerRadioButton;
    AirChangeFact = m_ui->AirChangeFact;
    NumOfMens = m_ui->NumOfMens;
    Portion = m_ui->Portion;
    Volume = m_ui->Volume;
    Power = m_ui->Power;
    InTemp = m_ui->InTemp;
    // The inlet at the outside air's temperature of each hour.
    InTemp->addItem(Text(QStringLiteral("IDS_TOUTHOURLY")));
    InTemp->setInsertPolicy(QComboBox::NoInsert);
    // clicked is emitted for the user's clicks but not for setChecked, so LoadItem can set the
    // buttons without starting ModeChange and no loading flag is needed.
    for (QRadioButton *button : {AirChangeRadioButton, PortionRadioButton, VolumeRadioButton, PowerRadioButton})
        connect(button, &QRadioButton::clicked, this, [this] { ModeChange(); });
    // The inlet temperature is stored on leaving as well, so that what the
    // user typed there is never left behind unseen.
    StoreOnLeave({AirChangeFact, NumOfMens, Portion, Volume, Power, InTemp});
    Setup();
}

TAirPowerForm::~TAirPowerForm() = default;

// Gives the index stored in AirPower::Mode. The last value is the fall-through: it covers the
// fourth button and also the state with no button checked.
int TAirPowerForm::ModeOfButtons() const
{
    if (AirChangeRadioButton->isChecked())
        return 0;
    if (PortionRadioButton->isChecked())
        return 1;
    if (VolumeRadioButton->isChecked())
        return 2;
    return 3;
}

void TAirPowerForm::EnableMode(int mode)
{
    // Captions are found by name, field name plus "Label" or "Unit", such as "VolumeLabel" and
    // "VolumeUnit". One that does not exist is skipped, so renaming a widget in the form silently
    // unlinks it.
    const auto enable = [this](QWidget *field, const QString &name, bool on) {
        field->setEnabled(on);
        for (const QString &suffix : {QStringLiteral("Label"), QStringLiteral("Unit")})
            if (auto *caption = findChild<QLabel *>(name + suffix))
                caption->setEnabled(on);
    };
    enable(AirChangeFact, QStringLiteral("AirChangeFact"), mode == 0);
    enable(NumOfMens, QStringLiteral("NumOfMens"), mode == 1);
    enable(Portion, QStringLiteral("Portion"), mode == 1);
    enable(Volume, QStringLiteral("Volume"), mode == 2);
    enable(Power, QStringLiteral("Power"), mode == 3);
    // The inlet temperature belongs to the three modes that work from an air quantity, not to a
    // directly given power. A mode outside 0 to 3 disables every field.
    enable(InTemp, QStringLiteral("InTemp"), mode >= 0 && mode <= 2);
}

void TAirPowerForm::StoreItem(int index)
{
    AirPower &gain = Item(index);
    gain.Mode = ModeOfButtons();
    EnableMode(gain.Mode);
    // Only the fields of the chosen mode are read, so the disabled ones cannot raise an error and
    // their values stay in the record for a later change of mode.
    switch (gain.Mode) {
    case 0:
        gain.AirChangeFact = ReadEditValue(AirChangeFact, 2);
        break;
    case 1: {
        const float persons = ReadEditValue(NumOfMens, 0);
        // The fraction is dropped before the range check: a reading of 12.7 counts as 12, and
        // 32767.5 still passes as 32767.
        gain.NumOfMens = PersonCount(NumOfMens, NumOfMens->text(), std::trunc(double(persons)));
        gain.Portion = ReadEditValue(Portion, 2);
        break;
    }
    case 2:
        gain.Volume = ReadEditValue(Volume, 2);
        break;
    default:
        gain.Power = ReadEditValue(Power, 0);
        break;
    }
    if (gain.Mode != 3) {
        // Entry 0 is the only one, so anything else in the box is taken as a typed temperature.
        // The flag is set after the reading, and InTemp keeps its old number while the outside
        // temperature is chosen.
        const bool outside = ChosenEntry(InTemp) == 0;
        if (!outside)
            gain.InTemp = ReadComboValue(InTemp, 0);
        gain.InTempIsOutSideTemp = outside ? 1 : 0;
    }
}

void TAirPowerForm::LoadItem(int index)
{
    const AirPower &gain = Item(index);
    QRadioButton *buttons[] = {AirChangeRadioButton, PortionRadioButton, VolumeRadioButton, PowerRadioButton};
    if (gain.Mode >= 0 && gain.Mode <= 3) {
        buttons[gain.Mode]->setChecked(true);
    } else {
        for (QRadioButton *button : buttons) {
            // An auto-exclusive group does not let its checked button be unchecked, so
            // exclusiveness is lifted for the moment in order to show a record with an unknown
            // mode without any choice.
            button->setAutoExclusive(false);
            button->setChecked(false);
            button->setAutoExclusive(true);
        }
    }
    EnableMode(gain.Mode);
    AirChangeFact->setText(General(gain.AirChangeFact, 5));
    NumOfMens->setText(QString::number(gain.NumOfMens));
    Portion->setText(General(gain.Portion, 5));
    Volume->setText(General(gain.Volume, 5));
    Power->setText(General(gain.Power, 5));
    if (gain.InTempIsOutSideTemp) {
        InTemp->setCurrentIndex(0);
    } else {
        // Same order as in the people dialog: clear the index, then set the text.
        InTemp->setCurrentIndex(-1);
        InTemp->setEditText(General(gain.InTemp, 5));
    }
}

// Stores only the mode; the values of the newly enabled fields follow when one loses focus, the
// row changes or OK is pressed. With no group left there is nothing to write to.
void TAirPowerForm::ModeChange()
{
    if (CurrentGroup() < 0)
        return;
    AirPower &gain = Item(CurrentGroup());
    gain.Mode = ModeOfButtons();
    EnableMode(gain.Mode);
    ItemList->viewport()->update();
}

QStringList TAirPowerForm::ColumnTexts(int index) const
{
    const AirPower &gain = Item(index);
    return {Text(QStringLiteral("IDS_FILTMODES+%1").arg(gain.Mode)), gain.GetDescription()};
}

// Stored goods.

TTransportPowerForm::TTransportPowerForm(QWidget *owner, std::vector<TransportPower> &target)
    : TInternalPowerKindForm(owner, 138, target), m_ui(std::make_unique<Ui::TTransportPowerForm>())
{
    m_ui->setupUi(this);
    Name = m_ui->Name;
    Mass = m_ui->Mass;
    HeatFactor = m_ui->HeatFactor;
    InTemp = m_ui->InTemp;
    OutTemp = m_ui->OutTemp;
    // Leaving any of these stores the whole group, not just the field that was left.
    StoreOnLeave({Name, Mass, HeatFactor, InTemp, OutTemp});
    Setup();
}

TTransportPowerForm::~TTransportPowerForm() = default;

void TTransportPowerForm::StoreItem(int index)
{
    TransportPower &gain = Item(index);
    gain.Name = Name->text();
    gain.Mass = ReadEditValue(Mass, 0);
    gain.HeatFactor = ReadEditValue(HeatFactor, 0);
    gain.InTemp = ReadEditValue(InTemp, 0);
    gain.OutTemp = ReadEditValue(OutTemp, 0);
}

void TTransportPowerForm::LoadItem(int index)
{
    const TransportPower &gain = Item(index);
    Name->setText(gain.Name);
    Mass->setText(General(gain.Mass, 5));
    HeatFactor->setText(General(gain.HeatFactor, 5));
    // The temperatures are shown to 3 significant digits, the mass and heat factor to 5.
    InTemp->setText(General(gain.InTemp, 3));
    OutTemp->setText(General(gain.OutTemp, 3));
}

QStringList TTransportPowerForm::ColumnTexts(int index) const
{
    const TransportPower &gain = Item(index);
    return {gain.Name, gain.GetDescription()};
}

// Other sources.

TOtherPowerForm::TOtherPowerForm(QWidget *owner, std::vector<OtherCoolingPower> &target)
    : TInternalPowerKindForm(owner, 139, target), m_ui(std::make_unique<Ui::TOtherPowerForm>())
{
    m_ui->setupUi(this);
    Name = m_ui->Name;
    Power = m_ui->Power;
    // The name is registered as well, because the list row is drawn from the record and not from
    // the field.
    StoreOnLeave({Name, Power});
    Setup();
}

TOtherPowerForm::~TOtherPowerForm() = default;

void TOtherPowerForm::StoreItem(int index)
{
    OtherCoolingPower &gain = Item(index);
    gain.Name = Name->text();
    gain.Power = ReadEditValue(Power, 0);
}

void TOtherPowerForm::LoadItem(int index)
{
    const OtherCoolingPower &gain = Item(index);
    Name->setText(gain.Name);
    Power->setText(General(gain.Power, 5));
}

QStringList TOtherPowerForm::ColumnTexts(int index) const
{
    const OtherCoolingPower &gain = Item(index);
    return {gain.Name, General(gain.Power, 5)};
}
