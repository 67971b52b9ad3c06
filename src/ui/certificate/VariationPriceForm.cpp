/*
 * Holds the cost, the price type and the extra settings of one variant between the caller's set
 * and get calls. The constructor decides which panels are shown, and GetAirChangeFactors later
 * reads the panel chosen there. SetPriceTypes has to run before GetPrice, because the list rows
 * can be turned back into type numbers only with the mask it keeps.
 */
#include "VariationPriceForm.h"

#include "ui_VariationPriceForm.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/ParseValue.h"
#include "core/ProgramState.h"
#include "widgets/ReadControlValue.h"
#include "energy/zones/ZoneArea.h"
#include "storage/ProjektOptions.h"

TVariationPriceForm::TVariationPriceForm(QWidget *owner, bool forStructure, const TProjektOptions *options)
    : TKVDialog(owner, 289), m_ui(std::make_unique<Ui::TVariationPriceForm>())
{
    m_ui->setupUi(this);
    FinishForm();
    connect(m_ui->Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->Button2, &QPushButton::clicked, this, &QDialog::reject);
    if (!options)
        options = Program().ProjektOptions;
    // Without any options the older rules apply, and the panel with three values is shown.
    const bool rules2023 = options && options->Energetic.EPBDCalculationNorm > 7;
    m_ui->AirChangePanel->setVisible(forStructure);
    m_ui->RegulationPanel->setVisible(!forStructure);
    m_ui->EKMPanel->setVisible(rules2023);
    m_ui->TNMPanel->setVisible(!rules2023);
}

TVariationPriceForm::~TVariationPriceForm() = default;

// Mask 5 offers types 0 and 2 in rows 0 and 1; currentType 2 then selects row 1.
void TVariationPriceForm::SetPriceTypes(qint32 mask, float price, qint16 currentType, const QString &groupMark)
{
    m_priceTypeMask = mask;
    m_ui->PriceType->clear();
    int selected = -1;
    // The 64-bit shift and the limit of 31 keep the bit test clear of the sign bit. A mask of zero
    // or below gives an empty list.
    for (int n = 0; n < 31 && (qint64(1) << n) <= qint64(mask); ++n) {
        if (!(mask & (1 << n)))
            continue;
        m_ui->PriceType->addItem(Languages().TextOrKey(QStringLiteral("IDS_PRICETYPES+%1").arg(n)));
        if (n == currentType)
            selected = m_ui->PriceType->count() - 1;
    }
    m_ui->PriceType->setCurrentIndex(selected >= 0 ? selected : (m_ui->PriceType->count() > 0 ? 0 : -1));
    m_ui->Price->setText(UserGeneralText(price, 7));
    m_ui->Filter->setText(groupMark);
}

float TVariationPriceForm::GetPrice(qint16 &priceType) const
{
    // The entry back to its bit position: with no entry selected the walk
    // passes every position up to the highest set bit.
    int i = m_ui->PriceType->currentIndex();
    qint16 type = 0;
    // With mask 5 and row 1, bit 0 uses up the one step, bit 1 is skipped and the walk stops at
    // type 2.
    for (int n = 0; n < 31 && (qint64(1) << n) <= qint64(m_priceTypeMask); ++n, ++type) {
        if (!(m_priceTypeMask & (1 << n)))
            continue;
        if (i == 0)
            break;
        --i;
    }
    // Set before the price is read, so the type is valid even when the price falls back to 0.
    priceType = type;
    try {
        return ReadEditValue(m_ui->Price, PV_ANY);
    } catch (const Exception &) {
        return 0;
    }
}

QString TVariationPriceForm::GroupMark() const
{
    return m_ui->Filter->text();
}

// The average goes into both panels, as only one of them is shown. Without modify the edits stay
// untouched.
void TVariationPriceForm::SetAirChangeFactors(bool modify, float average, float inUse, float outside)
{
    m_ui->ModifyAirChangeFactors->setChecked(modify);
    if (!modify)
        return;
    m_ui->AirChangeFact->setText(UserGeneralText(average, 3));
    m_ui->AirChangeFactLT->setText(UserGeneralText(inUse, 3));
    m_ui->AirChangeFactInf->setText(UserGeneralText(outside, 3));
    m_ui->EKMAirChangeFact->setText(UserGeneralText(average, 3));
}

bool TVariationPriceForm::GetAirChangeFactors(float &average, float &inUse, float &outside) const
{
    if (!m_ui->ModifyAirChangeFactors->isChecked())
        return false;
    // In this branch inUse and outside keep the caller's values.
    if (!m_ui->EKMPanel->isHidden()) {
        average = ReadEditValue(m_ui->EKMAirChangeFact, PV_ANY);
    } else {
        average = ReadEditValue(m_ui->AirChangeFact, PV_ANY);
        inUse = ReadEditValue(m_ui->AirChangeFactLT, PV_ANY);
        outside = ReadEditValue(m_ui->AirChangeFactInf, PV_ANY);
    }
    return true;
}

// Mode 3 checks both boxes, and GetRegulationMode builds the same bits again.
void TVariationPriceForm::SetRegulationMode(int mode)
{
    m_ui->RegulatedHeating->setChecked(mode & 1);
    m_ui->RegulatedCooling->setChecked(mode & 2);
}

qint16 TVariationPriceForm::GetRegulationMode() const
{
    return qint16((m_ui->RegulatedHeating->isChecked() ? 1 : 0) | (m_ui->RegulatedCooling->isChecked() ? 2 : 0));
}
