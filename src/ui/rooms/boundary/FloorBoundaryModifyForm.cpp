/*
 * Lets the user edit the length and area of a ground-contact boundary through a reference the
 * dialog holds. The constructor fills both fields from the boundary, and OKClick reads them back
 * and closes only if both are accepted. Cancel goes through the overridden reject.
 */
#include "FloorBoundaryModifyForm.h"
#include "ui_FloorBoundaryModifyForm.h"

#include "ui/fabric/FabricFormSupport.h"
#include "model/rooms/Boundary.h"

#include "core/Exception.h"
#include "core/KeyedTexts.h"
#include "core/Languages.h"
#include "widgets/FormTranslation.h"
#include "widgets/Help.h"
#include "widgets/ReadControlValue.h"
#include "storage/ProgramOptions.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QString EarthBoundaryLengthCaption(bool earthWall)
{
    return Languages().TextOrKey(ListEntryKey(QStringLiteral("IDS_EARTHBOUNDARYLENGTH+"), earthWall ? 1 : 0));
}

TFloorBoundaryModifyForm::TFloorBoundaryModifyForm(QWidget *owner, Boundary &boundary)
    : QDialog(owner), m_ui(new Ui::TFloorBoundaryModifyForm), m_boundary(boundary)
{
    m_ui->setupUi(this);
    x = m_ui->x;
    A = m_ui->A;
    StatusBar = m_ui->StatusBar;
    OK = m_ui->OK;
    Cancel = m_ui->Cancel;
    Help = m_ui->Help;
    TranslateForm(Languages(), this);
    QFont bold = StatusBar->font();
    bold.setBold(true);
    StatusBar->setFont(bold);
    // Set after TranslateForm, so the translation cannot replace the caption chosen for a wall or
    // a floor.
    m_ui->xLabel->setText(EarthBoundaryLengthCaption(m_boundary.Type.IsEarthWall()));
    x->setText(FabricNumberText(m_boundary.x, 4));
    A->setText(FabricNumberText(m_boundary.A, 4));
    connect(OK, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(Cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(Help, &QPushButton::clicked, this, [this] { HelpClick(); });
}

TFloorBoundaryModifyForm::~TFloorBoundaryModifyForm() = default;

void TFloorBoundaryModifyForm::OKClick()
{
    ShowFabricStatus(StatusBar, QString());
    try {
        // x is stored before A is read. If A is then refused, the new x stays in the boundary even
        // when the user cancels, so the caller should pass a copy.
        m_boundary.x = ReadEditValue(x, PV_NONNEGATIVE);
        m_boundary.A = ReadEditValue(A, PV_NONNEGATIVE);
    } catch (const Exception &e) {
        ShowFabricStatus(StatusBar, e.Message());
        return;
    }
    accept();
}

void TFloorBoundaryModifyForm::HelpClick()
{
    ShowHelp(HelpContext);
}

void TFloorBoundaryModifyForm::reject()
{
    // QDialog sends Escape here too, so it asks the same question as Cancel; accept does not pass
    // through here.
    if (ConfirmDialogCancel())
        QDialog::reject();
}
