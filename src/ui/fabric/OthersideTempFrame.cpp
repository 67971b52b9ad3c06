/*
 * Shows a bound other-side record in a set of edits and writes the edits back on request. LoadFrom
 * keeps the pointer it is given, and StoreTo writes through it, so the record must outlive the
 * binding. The mode list decides which of the numbers StoreTo reads.
 */
#include "OthersideTempFrame.h"
#include "ui_OthersideTempFrame.h"

#include "FabricFormSupport.h"

#include "model/fabric/OtherSide.h"

#include "core/Languages.h"
#include "widgets/FormTranslation.h"
#include "widgets/ReadControlValue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

TOthersideTempFrame::TOthersideTempFrame(QWidget *owner) : QWidget(owner), m_ui(new Ui::TOthersideTempFrame)
{
    m_ui->setupUi(this);
    Mode = m_ui->Mode;
    OverTempWinter = m_ui->OverTempWinter;
    OverTempSummer = m_ui->OverTempSummer;
    BuWinter = m_ui->BuWinter;
    BuSummer = m_ui->BuSummer;
    BuTable = m_ui->BuTable;
    NeedBuWinter = m_ui->NeedBuWinter;
    NeedBuSummer = m_ui->NeedBuSummer;
    connect(BuTable, &QToolButton::clicked, this, [this] { BuTableClick(); });
    TranslateForm(Languages(), this);
}

TOthersideTempFrame::~TOthersideTempFrame() = default;

void TOthersideTempFrame::BuTableClick()
{
    // The chosen row's factors go into the edits; the record takes them on
    // StoreTo.
    PickBuFactors(window(), BuWinter, BuSummer);
}

void TOthersideTempFrame::LoadFrom(TOthersideTempClass *record)
{
    // Binding null makes StoreTo do nothing; the controls keep their last contents.
    m_record = record;
    if (!record)
        return;
    const qint16 flags = record->Flags;
    // BuEverywhere wins when both bits are set. StoreTo writes the list index straight back as
    // flags, so rows 1 and 2 must stay equal to these two bits.
    Mode->setCurrentIndex((flags & TOthersideTempClass::BuEverywhere) ? 1 : (flags & TOthersideTempClass::BuInEnergy) ? 2 : 0);
    OverTempWinter->setText(FabricNumberText(record->OverTempWinter, 4));
    OverTempSummer->setText(FabricNumberText(record->OverTempSummer, 4));
    BuWinter->setText(FabricNumberText(record->BuWinter, 4));
    BuSummer->setText(FabricNumberText(record->BuSummer, 4));
    NeedBuWinter->setChecked(record->NeedBuWinter());
    NeedBuSummer->setChecked(record->NeedBuSummer());
}

void TOthersideTempFrame::StoreTo()
{
    if (!m_record)
        return;
    TOthersideTempClass &r = *m_record;
    // The whole flag word is replaced, so the two check boxes are stored after it. No chosen row
    // (-1) counts as 0.
    r.Flags = qint16(std::max(0, Mode->currentIndex()));
    const bool everywhere = r.UsesBuEverywhere();
    if (!everywhere) {
        r.OverTempWinter = ReadEditValue(OverTempWinter, PV_ANY);
        r.OverTempSummer = ReadEditValue(OverTempSummer, PV_ANY);
    }
    r.SetNeedBuWinter(NeedBuWinter->isChecked());
    r.SetNeedBuSummer(NeedBuSummer->isChecked());
    const bool inEnergy = (r.Flags & TOthersideTempClass::BuInEnergy) != 0;
    // A factor that the mode does not use is not read, so a wrong text in its edit raises no error
    // and the record keeps its old value.
    if (everywhere || (inEnergy && r.NeedBuWinter()))
        r.BuWinter = ReadEditValue(BuWinter, PV_NONNEGATIVE);
    if (everywhere || (inEnergy && r.NeedBuSummer()))
        r.BuSummer = ReadEditValue(BuSummer, PV_NONNEGATIVE);
}

void TOthersideTempFrame::SetInputsEnabled(bool on)
{
    for (QWidget *w : findChildren<QWidget *>())
        w->setEnabled(on);
}
