#include "SelectOneBoundaryForm.h"
#include "ui_SelectOneBoundaryForm.h"

#include "model/fabric/Panel.h"

#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "core/ProgramState.h"
#include "core/forms/FormTranslation.h"
#include "platform/Registry.h"
#include "reports/listview/FormScaling.h"
#include "reports/listview/ListHeader.h"
#include "storage/DataModuleForm.h"
#include "storage/ListFontAttributes.h"
#include "storage/forms/TreeWidgetView.h"

#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>

#include <cmath>

namespace {

constexpr int PanelNameRole = Qt::UserRole + 1;

} // namespace

TSelectOneBoundaryForm::TSelectOneBoundaryForm(QWidget *owner, TDataModuleForm *project)
    : QDialog(owner), m_ui(new Ui::TSelectOneBoundaryForm), m_project(project ? project : Program().Project)
{
    m_ui->setupUi(this);
    PanelGroups = m_ui->PanelGroups;
    PanelsList = m_ui->PanelsList;
    Splitter1 = m_ui->Splitter1;
    OK = m_ui->OK;
    Cancel = m_ui->Cancel;
    TranslateForm(Languages(), this);
    SelectedPanel = std::make_unique<Panel>();
    PanelsList->setRootIsDecorated(false);
    PanelsList->setSelectionMode(QAbstractItemView::SingleSelection);

    const ListFontAttributes listFont(ListFontAttributes::ListFont, true);
    for (QWidget *w : {static_cast<QWidget *>(PanelGroups), static_cast<QWidget *>(PanelsList),
                       static_cast<QWidget *>(PanelsList->Header())}) {
        QFont font = w->font();
        listFont.AssignToFont(font, false);
        w->setFont(font);
    }
    TListHeader *header = PanelsList->Header();
    header->SetFormatName(QStringLiteral("PanelItemsTitle"));
    header->RegistryName = QStringLiteral("PanelsList1");
    header->OnClick = [this] { PanelsHeaderClick(); };
    header->StyleChanged();
    header->LoadFromRegistry(ProductKeyName());

    TRegistry reg;
    if (OpenProductRegistryKey(reg) && reg.OpenKey(QStringLiteral("SplitPositions"), true))
        if (const std::optional<qint32> width = reg.ReadInteger(QStringLiteral("SelectOneBoundaryPanelGroups"));
            width && *width > 0)
            Splitter1->setSizes({*width, qMax(200, 3 * *width)});

    m_groupView = std::make_unique<TTreeWidgetView>(PanelGroups);
    if (m_project) {
        const QSignalBlocker block(PanelGroups);
        m_project->FillGroupTree(Languages().GetLanguageText(QStringLiteral("IDS_PRINTCATEGORY+2")), ItemCode::PanelGroup,
                                 *m_groupView, true);
        PanelGroups->setCurrentItem(nullptr);
        PanelGroups->expandAll();
    }
    connect(PanelGroups, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *node) { GroupChange(node); });
    connect(PanelsList, &QTreeWidget::itemSelectionChanged, this, &TSelectOneBoundaryForm::UpdateOK);
    connect(PanelsList, &QTreeWidget::itemDoubleClicked, this, [this] { OKClick(); });
    connect(OK, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    UpdateOK();
}

TSelectOneBoundaryForm::~TSelectOneBoundaryForm()
{
    const float scaling = DialogScaling() > 0 ? DialogScaling() : 1.0f;
    TRegistry reg;
    if (OpenProductRegistryKey(reg) && reg.OpenKey(QStringLiteral("SplitPositions"), true))
        reg.WriteInteger(QStringLiteral("SelectOneBoundaryPanelGroups"),
                         qint32(std::lround(PanelGroups->width() / scaling)));
}

void TSelectOneBoundaryForm::UpdateOK()
{
    QTreeWidgetItem *row = PanelsList->currentItem();
    OK->setEnabled(row && row->isSelected());
}

void TSelectOneBoundaryForm::GroupChange(QTreeWidgetItem *node)
{
    m_groupCaption = node ? node->text(0) : QString();
    m_groupHandle = node ? m_groupView->Data(TTreeWidgetView::Handle(node)) : -1;
    FillPanelsList();
}

void TSelectOneBoundaryForm::FillPanelsList()
{
    PanelsList->setUpdatesEnabled(false);
    PanelsList->clear();
    PanelsList->scrollToTop();
    if (!m_groupCaption.isEmpty() && m_project) {
        const TListHeaderFormat &format = PanelsList->Header()->Format;
        for (bool found = m_project->FindFirstInGroup(ItemCode::Panel, m_groupHandle); found;
             found = m_project->FindNextInGroup()) {
            Panel panel;
            panel.SetNameAndID(m_project->CurrentItemName(), m_project->CurrentItemID());
            panel.SetPath(m_groupCaption, m_groupHandle);
            if (!panel.LoadFromRecord(*m_project))
                continue;
            TListItem cells;
            panel.FillListItem(cells, &format);
            auto *row = new QTreeWidgetItem(PanelsList);
            PanelsList->SetRowTexts(row, QStringList{cells.Caption} + cells.SubItems);
            row->setData(0, PanelNameRole, panel.GetName());
        }
    }
    PanelsList->setUpdatesEnabled(true);
    UpdateOK();
}

void TSelectOneBoundaryForm::PanelsHeaderClick()
{
    if (PanelsList->Header()->ChangeColumnsPropertis())
        FillPanelsList();
}

void TSelectOneBoundaryForm::OKClick()
{
    QTreeWidgetItem *row = PanelsList->currentItem();
    if (!row || !row->isSelected() || !m_project)
        return;
    const QString name = row->data(0, PanelNameRole).toString();
    if (!m_project->FindItem(ItemCode::Panel, m_groupHandle, name))
        return;
    SelectedPanel = std::make_unique<Panel>();
    SelectedPanel->SetPath(m_groupCaption, m_groupHandle);
    SelectedPanel->SetNameAndID(m_project->CurrentItemName(), m_project->CurrentItemID());
    if (!SelectedPanel->LoadFromRecord(*m_project))
        return;
    accept();
}
