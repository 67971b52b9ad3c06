/*
 * Asks for a heating panel count and, where cooling is shown, a cooling count, and writes them
 * straight through the caller's two references. The constructor fills the edits and lays out the
 * buttons for either case. OK and MaxForBooth both pass through ReadCounts first and close the
 * dialog only when it returns true, while Cancel closes it without reading the edits.
 */
#include "FHRegisterForm.h"

#include "ui_FHRegisterForm.h"
#include "widgets/DiscardQuestion.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

// A panel count as typed: a whole number of the 16-bit field, or none.
std::optional<qint16> FHRegisterCount(const QLineEdit *edit)
{
    bool ok = false;
    const int value = edit->text().trimmed().toInt(&ok);
    // The text is parsed as int and then range-checked, so 40000 gives no count instead of
    // wrapping round in the cast to 16 bits.
    if (!ok || value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return qint16(value);
}

} // namespace

TFHRegisterForm::TFHRegisterForm(QWidget *owner, qint16 &heating, qint16 &cooling, bool coolingShown)
    : TKVDialog(owner, HelpContext), m_ui(new Ui::TFHRegisterForm), m_heating(heating), m_cooling(cooling)
{
    m_ui->setupUi(this);
    HeatingPanels = m_ui->HeatingPanels;
    CoolingPanels = m_ui->CoolingPanels;
    HeatingLabel = m_ui->HeatingLabel;
    CoolingLabel = m_ui->CoolingLabel;
    UnitLabel = m_ui->UnitLabel;
    MaxForBooth = m_ui->MaxForBooth;
    OK = m_ui->OK;
    Cancel = m_ui->Cancel;
    Help = m_ui->Help;
    FinishForm();
    // A prompt: Esc cancels it, whatever was typed.
    SetAsksBeforeDiscarding(*this, false);
    HeatingPanels->setText(QString::number(m_heating));
    if (coolingShown) {
        CoolingPanels->setText(QString::number(m_cooling));
    } else {
        // The unit takes the place of the cooling column.
        UnitLabel->move(128, UnitLabel->y());
        for (QWidget *w : std::initializer_list<QWidget *>{CoolingPanels, HeatingLabel, CoolingLabel, MaxForBooth})
            w->hide();
    }
    connect(OK, &QPushButton::clicked, this, &TFHRegisterForm::OKClick);
    connect(MaxForBooth, &QPushButton::clicked, this, &TFHRegisterForm::MaxForBoothClick);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TFHRegisterForm::~TFHRegisterForm() = default;

bool TFHRegisterForm::ReadCounts()
{
    const std::optional<qint16> heating = FHRegisterCount(HeatingPanels);
    if (!heating)
        return false;
    m_heating = *heating;
    // isHidden() tells whether the constructor hid the edit itself, whatever the state of the
    // window around it. Without a cooling column the caller's cooling count becomes 0, and heating
    // alone decides the result.
    if (!CoolingPanels->isHidden()) {
        const std::optional<qint16> cooling = FHRegisterCount(CoolingPanels);
        if (!cooling)
            return false;
        m_cooling = *cooling;
    } else {
        m_cooling = 0;
    }
    return m_heating > 0 || m_cooling > 0;
}

void TFHRegisterForm::OKClick()
{
    if (ReadCounts())
        accept();
}

void TFHRegisterForm::MaxForBoothClick()
{
    if (!ReadCounts())
        return;
    // With 3 typed for heating and 5 for cooling, both references end up as 5.
    const qint16 larger = std::max(m_heating, m_cooling);
    m_heating = larger;
    m_cooling = larger;
    accept();
}
