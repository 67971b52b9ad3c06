/*
 * Lets the user pick a radiator family in a catalogue tree and one of its main types in a list. A
 * change in the tree refills the type list, and the list's selection decides whether OK is
 * enabled. The two QString references belong to the caller: they preselect the dialog and are
 * written in OKClick alone, so Cancel leaves them as they were. The tree's width is kept in the
 * registry between runs.
 */
#include "SelectRadiatorTypeForm.h"

#include "ui_SelectRadiatorTypeForm.h"

#include "SectionFormHelpers.h"

#include "app/dialogs/ModalRunner.h"
#include "core/Messages.h"
#include "devicedb/core/DeviceDBTypes.h"
#include "devicedb/items/ItemCaches.h"
#include "devicedb/items/RadiatorDBItem.h"
#include "platform/Registry.h"
#include "widgets/listview/FormScaling.h"
#include "ui/rooms/emitters/EmitterFormHelpers.h"

#include <QSplitter>

namespace {

const QString &TreeWidthValue()
{
    static const QString name = QStringLiteral("SelectRadiatorTypeRadiatorTreeView");
    return name;
}

} // namespace

TSelectRadiatorTypeForm::TSelectRadiatorTypeForm(QWidget *owner, bool flag, QString &type, QString &family)
    : TKVDialog(owner, HelpContext), m_ui(std::make_unique<Ui::TSelectRadiatorTypeForm>()), m_type(type),
      m_family(family)
{
    // Both sides of the bulk change fill their trees from the one selection
    // set, so the flag selects nothing here.
    Q_UNUSED(flag);
    m_ui->setupUi(this);
    RadiatorTreeView = m_ui->RadiatorTreeView;
    TypeListBox = m_ui->TypeListBox;
    Splitter1 = m_ui->Splitter1;
    OK = m_ui->OK;
    FinishForm();

    TRegistry registry;
    // The type list is given at least 250 whatever was stored: a form 500 wide with 300 stored
    // asks for 300 and 250, one 1000 wide asks for 300 and 700.
    if (OpenProductRegistryKey(registry) && registry.OpenKey(QStringLiteral("SplitPositions"), true))
        if (const std::optional<qint32> width = registry.ReadInteger(TreeWidthValue()); width && *width > 0)
            Splitter1->setSizes({*width, std::max(250, this->width() - *width)});

    connect(RadiatorTreeView, &QTreeWidget::currentItemChanged, this, [this] { RadiatorTreeViewChange(); });
    FillTree(m_family);
    UpdateOK();
    connect(TypeListBox, &QListWidget::itemSelectionChanged, this, [this] { UpdateOK(); });
    connect(TypeListBox, &QListWidget::itemDoubleClicked, this, [this] { OKClick(); });
    connect(OK, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(m_ui->Cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_ui->SetButton, &QPushButton::clicked, this, [this] { SetButtonClick(); });
}

TSelectRadiatorTypeForm::~TSelectRadiatorTypeForm()
{
    TRegistry registry;
    if (!OpenProductRegistryKey(registry) || !registry.OpenKey(QStringLiteral("SplitPositions"), true))
        return;
    const float scaling = DialogScaling() > 0 ? DialogScaling() : 1.0f;
    registry.WriteInteger(TreeWidthValue(), qint32(float(RadiatorTreeView->width()) / scaling));
}

void TSelectRadiatorTypeForm::FillTree(const QString &select)
{
    // No family chosen selects nothing: the type list stays empty.
    emitterforms::FillCatalogueTree(RadiatorTreeView, DeviceDBType::Radiator, select);
    if (select.isEmpty())
        RadiatorTreeView->setCurrentItem(nullptr);
    // Called directly as well, because the tree sends no signal when its current item stays the
    // same, as it does when there was none before.
    RadiatorTreeViewChange();
}

void TSelectRadiatorTypeForm::RadiatorTreeViewChange()
{
    TypeListBox->clear();
    const QTreeWidgetItem *node = RadiatorTreeView->currentItem();
    // A node without a name in its user data counts as no family, just like a missing node: both
    // leave the type list empty.
    const QString name = node ? node->data(0, Qt::UserRole).toString() : QString();
    if (!name.isEmpty()) {
        try {
            if (const RadiatorDBItem *item = RadiatorCache().Get(name)) {
                TypeListBox->addItems(item->MainTypeNames());
                // The caller's type is selected again in a family that has it; in another family
                // nothing is selected and OK stays off.
                const QList<QListWidgetItem *> found = TypeListBox->findItems(m_type, Qt::MatchExactly);
                if (!found.isEmpty())
                    TypeListBox->setCurrentItem(found.front());
            }
        } catch (const std::exception &e) {
            ShowExclamation(this, sectionforms::ErrorText(e));
        }
    }
    UpdateOK();
}

void TSelectRadiatorTypeForm::UpdateOK()
{
    OK->setEnabled(!TypeListBox->selectedItems().isEmpty());
}

void TSelectRadiatorTypeForm::OKClick()
{
    const QTreeWidgetItem *node = RadiatorTreeView->currentItem();
    const QList<QListWidgetItem *> selected = TypeListBox->selectedItems();
    // A double click arrives without the OK button, so its enabled state cannot be relied on and
    // the choice is tested again.
    if (!node || node->data(0, Qt::UserRole).toString().isEmpty() || selected.isEmpty())
        return;
    m_family = node->data(0, Qt::UserRole).toString();
    m_type = selected.front()->text();
    done(IDOK);
}

void TSelectRadiatorTypeForm::SetButtonClick()
{
    if (!emitterforms::EditChooserDeviceSet(this))
        return;
    // The refill keeps the family now current in the tree, not m_family, which holds the caller's
    // text until OK.
    const QTreeWidgetItem *node = RadiatorTreeView->currentItem();
    FillTree(node ? node->data(0, Qt::UserRole).toString() : QString());
}
