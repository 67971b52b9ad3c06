#include "CalcStatusForm.h"
#include "ui_CalcStatusForm.h"

#include "core/Languages.h"
#include "widgets/FormPlacement.h"
#include "widgets/FormTranslation.h"
#include "widgets/Help.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPushButton>

#include <algorithm>
#include <limits>

TCalcStatusForm::TCalcStatusForm(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      m_ui(new Ui::TCalcStatusForm)
{
    m_ui->setupUi(this);
    SetFormHelpContext(this, HelpContext);
    TranslateForm(Languages(), this);
    setWindowModality(Qt::WindowModal);
    setCursor(Qt::WaitCursor);
    m_ui->ProgressBar->setMinimum(0);
    connect(m_ui->Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    // The search's pump: the window system runs, so the window repaints
    // and the button answers; a press ends the calculation at its next
    // check. Pumps installed before still get their turn.
    m_previousPump = SetCalculationPumpHooks({});
    CalculationPumpHooks own;
    own.Pump = [this] {
        QCoreApplication::processEvents();
        const bool goOn = !m_previousPump.Pump || m_previousPump.Pump();
        return goOn && !StopRequested;
    };
    SetCalculationPumpHooks(std::move(own));
}

TCalcStatusForm::~TCalcStatusForm()
{
    SetCalculationPumpHooks(std::move(m_previousPump));
}

void TCalcStatusForm::Start(qint64 combinations)
{
    const qint64 maximum = std::max<qint64>(0, combinations - 1);
    ReadFormPlacement(this);
    m_ui->VariationMax->setText(QString::number(maximum));
    m_ui->ProgressBar->setMaximum(int(std::min<qint64>(maximum, std::numeric_limits<int>::max())));
    show();
}

void TCalcStatusForm::StepDone(int examined, int stored)
{
    ExaminedCount += examined;
    m_ui->VariationCount->setText(QString::number(ExaminedCount));
    m_ui->ProgressBar->setValue(std::min(ExaminedCount, m_ui->ProgressBar->maximum()));
    m_ui->StoredVariations->setText(QString::number(stored));
    PumpEvents();
}

void TCalcStatusForm::Finish()
{
    WriteFormPlacement(this);
    m_finished = true;
    close();
}

void TCalcStatusForm::closeEvent(QCloseEvent *event)
{
    // Only the end of the search closes the window.
    if (!m_finished) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TCalcStatusForm::reject()
{
    if (m_finished)
        QDialog::reject();
}

int TCalcStatusForm::RunSearch(QWidget *owner, qint64 combinations, const SearchStep &step)
{
    if (combinations <= 1)
        return 0;
    TCalcStatusForm window(owner);
    CalculationPumpScope scope(window.windowTitle());
    window.Start(combinations);
    int stored = 0;
    while (window.MayContinue(stored)) {
        int examined = 0;
        const bool more = step(examined, stored);
        window.StepDone(examined, stored);
        if (!more)
            break;
    }
    window.Finish();
    return stored;
}
