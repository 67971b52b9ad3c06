/*
 * Fills a dialog with the numbers of one material, shows the panel that fits the material's type,
 * and stores the edited numbers when OK is clicked. The constructor copies the control pointers
 * out of the generated form, loads the fields and wires the buttons; OKClick then reads the same
 * fields through the same type branches, so the two must be changed together. The material is held
 * by reference, so the caller's object must outlive the dialog and is changed in place.
 */
#include "WindowMaterialModifyForm.h"
#include "ui_WindowMaterialModifyForm.h"

#include "FabricFormSupport.h"

#include "model/fabric/Material.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "widgets/FormTranslation.h"
#include "widgets/Help.h"
#include "widgets/ReadControlValue.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TWindowMaterialModifyForm::TWindowMaterialModifyForm(QWidget *owner, Material &material)
    : QDialog(owner), m_ui(new Ui::TWindowMaterialModifyForm), m_material(material)
{
    m_ui->setupUi(this);
    GlassPanel = m_ui->GlassPanel;
    FramePanel = m_ui->FramePanel;
    DeviderPanel = m_ui->DeviderPanel;
    Ug = m_ui->Ug;
    g = m_ui->g;
    Uf = m_ui->Uf;
    FrameWidth = m_ui->FrameWidth;
    Pszi = m_ui->Pszi;
    StatusBar = m_ui->StatusBar;
    OK = m_ui->OK;
    Cancel = m_ui->Cancel;
    Help = m_ui->Help;
    TranslateForm(Languages(), this);
    // An item without a name yet keeps the form's own caption.
    if (const QString caption = FabricItemCaption(material); !caption.isEmpty())
        setWindowTitle(caption);
    StatusBar->clear();
    if (material.Type == mtGlass) {
        Ug->setText(FabricNumberText(material.PartValue));
        g->setText(FabricNumberText(material.g));
        GlassPanel->show();
    } else if (material.Type == mtFrame) {
        Uf->setText(FabricNumberText(material.PartValue));
        FrameWidth->setText(FabricNumberText(material.FrameWidth));
        FramePanel->show();
    } else if (material.Type == mtDevider) {
        Pszi->setText(FabricNumberText(material.PartValue));
        DeviderPanel->show();
    }
    // Comes after the type's panel is shown, so that the size is worked out with that panel in the
    // layout.
    adjustSize();
    connect(OK, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Help, &QPushButton::clicked, this, [this] { HelpClick(); });
}

// Defaulted here and not in the header, because the unique_ptr can delete the generated form only
// where its type is complete.
TWindowMaterialModifyForm::~TWindowMaterialModifyForm() = default;

void TWindowMaterialModifyForm::OKClick()
{
    // Clears the message of an earlier refused attempt before the fields are read again.
    ShowFabricStatus(StatusBar, QString());
    try {
        if (m_material.Type == mtGlass) {
            m_material.PartValue = ReadEditValue(Ug, PV_NONNEGATIVE);
            m_material.g = ReadEditValue(g, PV_NONNEGATIVE);
        } else if (m_material.Type == mtFrame) {
            m_material.PartValue = ReadEditValue(Uf, PV_NONNEGATIVE);
            m_material.FrameWidth = ReadEditValue(FrameWidth, PV_NONNEGATIVE);
        } else if (m_material.Type == mtDevider) {
            // Read with PV_ANY, so a negative number is taken here, unlike in the other fields.
            m_material.PartValue = ReadEditValue(Pszi, PV_ANY);
        }
    } catch (const Exception &e) {
        ShowFabricStatus(StatusBar, e.Message());
        return;
    }
    accept();
}

void TWindowMaterialModifyForm::HelpClick()
{
    ShowHelp(HelpContext);
}
