#include "PointModifyForm.h"

#include "ui_PointModifyForm.h"

#include "ElementFormHelpers.h"

#include "core/Languages.h"
#include "core/ProgramState.h"
#include "devicedb/core/DeviceDBTypes.h"
#include "devicedb/items/ItemCaches.h"
#include "devicedb/items/PointResistDBItem.h"
#include "hydraulics/network/NormalPoint.h"
#include "storage/ProgramOptions.h"
#include "ui/rooms/emitters/EmitterFormHelpers.h"
#include "widgets/ControlHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace elementforms;

namespace {

// The catalogue node chosen at the last OK, for the rest of the run.
struct RememberedPointResist {
    QString Text;
};

const PointResistDBItem *PointFitting(const QString &type)
{
    if (type.isEmpty())
        return nullptr;
    try {
        return PointResistCache().Get(type);
    } catch (const std::exception &) {
        return nullptr;
    }
}

QTreeWidgetItem *FirstNodeWithText(QTreeWidget *tree, const QString &text)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->text(0) == text)
            return *it;
    return nullptr;
}

} // namespace

TPointModifyForm::TPointModifyForm(QWidget *owner, TNormalPoint *point)
    : TKVDialog(owner, HelpContext), m_ui(std::make_unique<Ui::TPointModifyForm>()), m_point(point)
{
    m_ui->setupUi(this);
    StatusBar = m_ui->StatusBar;
    CreatedName = m_ui->CreatedName;
    Type = m_ui->Type;
    Size = m_ui->Size;
    RecommendedSize = m_ui->RecommendedSize;
    Listing = m_ui->Listing;
    Label7 = m_ui->Label7;
    DealerMode = m_ui->DealerMode;
    OtherPointGroupBox = m_ui->OtherPointGroupBox;
    OtherPointName = m_ui->OtherPointName;
    OtherPointCreatedName = m_ui->OtherPointCreatedName;
    SubType = m_ui->SubType;
    ResistTreeView = m_ui->ResistTreeView;
    AddButton = m_ui->AddButton;
    SetModify = m_ui->SetModify;
    OK = m_ui->OK;
    Cancel = m_ui->Cancel;
    FinishForm();
    StatusBar->setStyleSheet(QStringLiteral("color: red;"));

    if (m_point)
        setWindowTitle(DialogCaption(windowTitle(), m_point->GetName()));
    FillTree();
    const QString remembered = Program().Slot<RememberedPointResist>().Text;
    if (!remembered.isEmpty())
        if (QTreeWidgetItem *node = FirstNodeWithText(ResistTreeView, remembered))
            ResistTreeView->setCurrentItem(node);

    if (m_point) {
        m_ready = false;
        OtherPointName->setText(m_point->ConnectionPoint[1].GetName());
        SubType->hide();
        Type->setText(m_point->Type);
        FillSizes(false);
        UpdateKindControls(false);
        Listing->setChecked(m_point->Listing != 0);
        try {
            m_point->Calculate();
        } catch (const std::exception &e) {
            StatusBar->setText(ErrorText(e));
        }
        ShowCreatedNames();
        m_ready = true;
    }
    UpdateAddButton();

    connect(ResistTreeView, &QTreeWidget::currentItemChanged, this, [this] { ResistTreeViewChange(); });
    connect(ResistTreeView, &QTreeWidget::itemDoubleClicked, this, [this] { AddButtonClick(); });
    connect(AddButton, &QPushButton::clicked, this, [this] { AddButtonClick(); });
    connect(SetModify, &QPushButton::clicked, this, [this] { SetModifyClick(); });
    connect(DealerMode, &QComboBox::activated, this, [this] { DealerModeChange(); });
    connect(OtherPointName, &QLineEdit::editingFinished, this, [this] { ValueChanged(); });
    connect(OK, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(Cancel, &QPushButton::clicked, this, [this] { reject(); });
}

TPointModifyForm::~TPointModifyForm() = default;

void TPointModifyForm::FillTree()
{
    emitterforms::FillCatalogueTree(ResistTreeView, DeviceDBType::PointResist, QString());
    ResistTreeView->setCurrentItem(nullptr);
}

void TPointModifyForm::FillSizes(bool takeSize)
{
    m_point->Type = Type->text();
    if (m_point->Type.isEmpty())
        return;
    if (takeSize)
        m_point->Size = SizeOf(Size);
    Size->clear();
    if (const PointResistDBItem *fitting = PointFitting(m_point->Type)) {
        QStringList entries;
        const int index = fitting->FillSizeCombo(entries, true, m_point->Size);
        Size->addItems(entries);
        Size->setCurrentIndex(index < 0 ? 0 : index);
    }
}

void TPointModifyForm::UpdateKindControls(bool takeSelection)
{
    m_point->Type = Type->text();
    bool otherPoint = false;
    bool dealer = false;
    const PointResistDBItem *fitting = PointFitting(m_point->Type);
    if (fitting && fitting->GetType() == PointResistDistributor) {
        if (takeSelection && DealerMode->currentIndex() >= 0)
            m_point->DealerMode = qint16(DealerMode->currentIndex());
        DealerMode->clear();
        for (int mode = 0; mode < 3; ++mode)
            DealerMode->addItem(Languages().TextOrKey(QStringLiteral("IDS_DEALERMODES+") + QString::number(mode)));
        DealerMode->setCurrentIndex(m_point->DealerMode);
        dealer = true;
        if (m_point->DealerMode == 2) {
            OtherPointGroupBox->setTitle(Languages().TextOrKey(QStringLiteral("IDS_OTHERPOINTCAPTIONS+1")));
            otherPoint = true;
        }
    } else {
        DealerMode->clear();
        if (fitting && fitting->GetType() == PointResistT) {
            OtherPointGroupBox->setTitle(Languages().TextOrKey(QStringLiteral("IDS_OTHERPOINTCAPTIONS+0")));
            otherPoint = true;
        } else if (fitting && fitting->GetType() == PointResistCross) {
            OtherPointGroupBox->setTitle(Languages().TextOrKey(QStringLiteral("IDS_OTHERPOINTCAPTIONS+1")));
            otherPoint = true;
        }
    }
    OtherPointGroupBox->setVisible(otherPoint);
    DealerMode->setVisible(dealer);
    Label7->setVisible(dealer);
}

bool TPointModifyForm::ReadControls()
{
    StatusBar->clear();
    try {
        if (!m_point->Type.isEmpty()) {
            m_point->Size = SizeOf(Size);
            if (!DealerMode->isHidden() && DealerMode->currentIndex() >= 0)
                m_point->DealerMode = qint16(DealerMode->currentIndex());
            if (!OtherPointGroupBox->isHidden())
                m_point->ConnectionPoint[1].SetName(OtherPointName->text());
        }
        m_point->Listing = Listing->isChecked() ? 1 : 0;
    } catch (const std::exception &e) {
        StatusBar->setText(ErrorText(e));
        return false;
    }
    return true;
}

void TPointModifyForm::ShowCreatedNames()
{
    CreatedName->setText(m_point->GetCreatedName());
    OtherPointCreatedName->setText(m_point->GetOtherCreatedName());
    RecommendedSize->setText(m_point->RecommendedSize);
}

void TPointModifyForm::UpdateAddButton()
{
    const QTreeWidgetItem *node = ResistTreeView->currentItem();
    AddButton->setEnabled(node && !node->data(0, Qt::UserRole).toString().isEmpty());
}

void TPointModifyForm::AddButtonClick()
{
    const QTreeWidgetItem *node = ResistTreeView->currentItem();
    if (!m_point || !node || node->data(0, Qt::UserRole).toString().isEmpty())
        return;
    Type->setText(node->text(0));
    m_point->RecommendedSize.clear();
    RecommendedSize->clear();
    FillSizes(true);
    UpdateKindControls(true);
}

void TPointModifyForm::DealerModeChange()
{
    if (m_point)
        UpdateKindControls(true);
}

void TPointModifyForm::ValueChanged()
{
    if (!m_ready || !ReadControls())
        return;
    try {
        m_point->Calculate();
    } catch (const std::exception &e) {
        StatusBar->setText(ErrorText(e));
    }
    ShowCreatedNames();
}

void TPointModifyForm::SetModifyClick()
{
    if (!emitterforms::EditChooserDeviceSet(this))
        return;
    FillTree();
    UpdateAddButton();
}

void TPointModifyForm::OKClick()
{
    if (!m_point || !ReadControls())
        return;
    if (const QTreeWidgetItem *node = ResistTreeView->currentItem())
        Program().Slot<RememberedPointResist>().Text = node->text(0);
    done(IDOK);
}

void TPointModifyForm::reject()
{
    if (ConfirmDialogCancel())
        TKVDialog::reject();
}

bool RunPointModifyForm(QWidget *owner, TNormalPoint &point)
{
    TPointModifyForm form(owner, &point);
    return form.RunPlaced() == IDOK;
}
