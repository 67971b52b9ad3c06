/*
 * Shows one resistance in editable fields and parses them back into it on OK. The constructor
 * fills the fields, OKClick reads them, and done asks before a cancel goes through. Beside that
 * runs a small calculator: CalcButtonClick puts its result into a label, and WriteButtonClick
 * copies that text into the value field, so a computed kv reaches the resistance only through
 * OKClick.
 */
#include "UniqueResistModifyForm.h"

#include "ui_UniqueResistModifyForm.h"

#include "core/FloatFormat.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ParseValue.h"
#include "core/ProgramState.h"
#include "widgets/ReadControlValue.h"
#include "hydraulics/network/Resist.h"
#include "storage/ProgramOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The calculator's flow units and their factors to m³/h; a negative factor
// is a mass flow, divided by the density.
constexpr std::array<double, 5> UniqueResistFlowFactors{1.0, 0.001, 0.06, -1.0, -60.0};

// The flow unit chosen last, for the program's run.
struct UniqueResistFlowUnit {
    int Value = 0;
};

// General format with 4 digits of precision, shared by the stored values and the calculator's
// result.
QString UniqueResistNumber(double value)
{
    return UserFloatToStrF(value, ffGeneral, 4, 0);
}

} // namespace

TUniqueResistModifyForm::TUniqueResistModifyForm(QWidget *owner, TResist &resist)
    : TKVDialog(owner, HelpContext), m_ui(std::make_unique<Ui::TUniqueResistModifyForm>()), m_resist(resist)
{
    m_ui->setupUi(this);
    Name = m_ui->Name;
    NumOf = m_ui->NumOf;
    SizeName = m_ui->SizeName;
    Mode = m_ui->Mode;
    Value = m_ui->Value;
    HasCoolingValue = m_ui->HasCoolingValue;
    ValueForCooling = m_ui->ValueForCooling;
    List = m_ui->List;
    DinPressureFromDN = m_ui->DinPressureFromDN;
    PressureLoss = m_ui->PressureLoss;
    Volume = m_ui->Volume;
    VolumeDim = m_ui->VolumeDim;
    Density = m_ui->Density;
    kvValue = m_ui->kvValue;
    CalcButton = m_ui->CalcButton;
    WriteButton = m_ui->WriteButton;
    OK = m_ui->OK;
    Cancel = m_ui->Cancel;
    FinishForm();

    m_resist.SetUnique(true);
    Name->setText(m_resist.Name);
    NumOf->setText(QString::number(m_resist.NumOf));
    SizeName->setText(QString::number(m_resist.Size));
    // The entry's index is the stored mode, 0 to 2. A stored mode outside that range shows as no
    // choice, and OKClick turns no choice into 0.
    for (int m = 0; m < 3; ++m)
        Mode->addItem(Languages().TextOrKey(QStringLiteral("IDS_RESISTVALUMODES+") + QString::number(m)));
    Mode->setCurrentIndex(m_resist.Mode >= 0 && m_resist.Mode < 3 ? m_resist.Mode : -1);
    Value->setText(UniqueResistNumber(m_resist.Value));
    ValueForCooling->setText(UniqueResistNumber(m_resist.ValueForCooling));
    HasCoolingValue->setChecked(m_resist.HasCoolingValue != 0);
    // Called by hand, because setChecked does not emit clicked and the cooling field would
    // otherwise keep its visibility from the form.
    HasCoolingValueClick();
    List->setChecked(m_resist.List != 0);
    DinPressureFromDN->setChecked(m_resist.IsPdinFromDN());
    // These entries have to stay in the order of UniqueResistFlowFactors, which CalcButtonClick
    // reads with the chosen index.
    VolumeDim->addItems({QStringLiteral("m³/h"), QStringLiteral("l/h"), QStringLiteral("l/min"), QStringLiteral("kg/h"),
                         QStringLiteral("kg/min")});
    VolumeDim->setCurrentIndex(Program().Slot<UniqueResistFlowUnit>().Value);

    connect(HasCoolingValue, &QCheckBox::clicked, this, [this] { HasCoolingValueClick(); });
    connect(CalcButton, &QPushButton::clicked, this, [this] { CalcButtonClick(); });
    connect(WriteButton, &QPushButton::clicked, this, [this] { WriteButtonClick(); });
    connect(OK, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(Cancel, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
}

// Keeps the flow unit however the dialog was closed. No choice, index -1, is stored as 0, the
// first unit. The combo box still exists here, since child widgets are destroyed later by the base
// class.
TUniqueResistModifyForm::~TUniqueResistModifyForm()
{
    Program().Slot<UniqueResistFlowUnit>().Value = std::max(0, VolumeDim->currentIndex());
}

void TUniqueResistModifyForm::HasCoolingValueClick()
{
    ValueForCooling->setVisible(HasCoolingValue->isChecked());
}

void TUniqueResistModifyForm::CalcButtonClick()
{
    // Cleared first, so that an early return leaves an empty label, which WriteButtonClick
    // ignores.
    kvValue->clear();
    try {
        // The three inputs are read as positive numbers, because the density is a divisor and the
        // pressure loss stands under the root in a divisor.
        const double dp = ReadEditValue(PressureLoss, PV_POSITIVE);
        const double q = ReadEditValue(Volume, PV_POSITIVE);
        const double rho = ReadEditValue(Density, PV_POSITIVE);
        const int unit = VolumeDim->currentIndex();
        if (unit < 0 || size_t(unit) >= UniqueResistFlowFactors.size())
            return;
        double v = q * UniqueResistFlowFactors[size_t(unit)];
        if (v < 0)
            v = -v / rho;
        // Example with a volume flow: 10 l/min times 0.06 gives v = 0.6; a loss of 25 and a
        // density of 1 give a root of 0.25, which is 0.5, and so a result of 1.2.
        kvValue->setText(UniqueResistNumber(v / std::sqrt(dp * 0.01 / rho)));
    } catch (const std::exception &) {
        kvValue->clear();
    }
}

void TUniqueResistModifyForm::WriteButtonClick()
{
    if (kvValue->text().isEmpty())
        return;
    // The mode is set together with the number, so that the kv value is not taken under a mode
    // chosen earlier.
    Mode->setCurrentIndex(0);
    Value->setText(kvValue->text());
}

// Input that does not parse throws, and the catch returns before done, so the dialog stays open
// for a correction.
void TUniqueResistModifyForm::OKClick()
{
    try {
        m_resist.Name = Name->text();
        // The limits passed to StrToInt are those of qint16, so the cast cannot cut off digits.
        m_resist.NumOf = qint16(StrToInt(NumOf->text().trimmed(), INT16_MIN, INT16_MAX));
        m_resist.Size = qint16(StrToInt(SizeName->text().trimmed(), INT16_MIN, INT16_MAX));
        m_resist.Mode = qint16(std::max(0, Mode->currentIndex()));
        m_resist.Value = ReadEditValue(Value, PV_ANY);
        m_resist.HasCoolingValue = HasCoolingValue->isChecked() ? 1 : 0;
        // Read only when the box is ticked, so text in the hidden field cannot keep OK from
        // closing the dialog.
        if (m_resist.HasCoolingValue)
            m_resist.ValueForCooling = ReadEditValue(ValueForCooling, PV_ANY);
        m_resist.List = List->isChecked() ? 1 : 0;
        m_resist.SetPdinFromDN(DinPressureFromDN->isChecked());
    } catch (const std::exception &) {
        return;
    }
    done(IDOK);
}

void TUniqueResistModifyForm::done(int result)
{
    if (result != IDOK && !ConfirmDialogCancel())
        return;
    TKVDialog::done(result);
}
