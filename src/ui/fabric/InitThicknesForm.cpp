/*
 * Shows a layer's thickness and a surcharge that starts at 0, and writes both into the layer when
 * OK finds them valid. The form holds a reference to the layer, so the layer must outlive the
 * dialog.
 */
#include "InitThicknesForm.h"
#include "ui_InitThicknesForm.h"

#include "FabricFormSupport.h"

#include "model/fabric/Layer.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "widgets/FormTranslation.h"
#include "widgets/Help.h"
#include "widgets/ReadControlValue.h"

#include <QLineEdit>
#include <QPushButton>

TInitThicknesForm::TInitThicknesForm(QWidget *owner, Layer &layer)
    : QDialog(owner), m_ui(new Ui::TInitThicknesForm), m_layer(layer)
{
    m_ui->setupUi(this);
    Thick = m_ui->Thick;
    ThermalCondFactor = m_ui->ThermalCondFactor;
    OK = m_ui->OK;
    Cancel = m_ui->Cancel;
    Help = m_ui->Help;
    ThermalCondFactorHelp = m_ui->ThermalCondFactorHelp;
    TranslateForm(Languages(), this);
    setWindowTitle(layer.GetName());
    Thick->setText(FabricNumberText(layer.Thickness, 3));
    // Starts at 0 whatever surcharge the layer already has, so OK without an entry here sets it to
    // 0.
    ThermalCondFactor->setText(QStringLiteral("0"));
    connect(OK, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Help, &QPushButton::clicked, this, [] { ShowHelp(122); });
    connect(ThermalCondFactorHelp, &QPushButton::clicked, this, [] { ShowHelp(ThermalCondFactorHelpContext); });
}

TInitThicknesForm::~TInitThicknesForm() = default;

void TInitThicknesForm::OKClick()
{
    try {
        // Both edits are read before either is stored: if the second read throws, the layer still
        // has its old thickness along with its old surcharge.
        const float thickness = ReadEditValue(Thick, PV_NONNEGATIVE);
        const float factor = ReadEditValue(ThermalCondFactor, PV_NONNEGATIVE);
        m_layer.Thickness = thickness;
        m_layer.ThermalCondFactor = factor;
    } catch (const Exception &e) {
        ShowMessageBox(this, e.Message(), MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    accept();
}
