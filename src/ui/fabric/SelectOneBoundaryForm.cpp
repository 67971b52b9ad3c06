/*
 * Lets the user pick one stored panel from the groups of a project and hands it over as a loaded
 * object. Choosing a group node stores its caption and handle and refills the panel list, and the
 * selected row decides whether OK is enabled. OK finds the record again by group and name, loads
 * it into SelectedPanel and closes the dialog only if that worked, so the caller should read
 * SelectedPanel after an accepted run.
 */
#include "SelectOneBoundaryForm.h"
#include "ui_SelectOneBoundaryForm.h"

#include "FabricFormSupport.h"

#include "model/fabric/Panel.h"

#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "core/ProgramState.h"
#include "widgets/FormTranslation.h"
#include "widgets/listview/ListHeader.h"
#include "storage/DataModuleForm.h"
#include "widgets/controls/TreeWidgetView.h"
#include "widgets/Help.h"

#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>


namespace {

// The name is kept apart from the visible cells, since the columns can be changed by the user;
// OKClick looks the panel up by it.
constexpr int PanelNameRole = Qt::UserRole + 1;

} // namespace

TSelectOneBoundaryForm::TSelectOneBoundaryForm(QWidget *owner, TDataModuleForm *project, qint32 currentGroup)
    : QDialog(owner), m_ui(new Ui::TSelectOneBoundaryForm), m_project(project ? project : Program().Project)
{
    m_ui->setupUi(this);
    SetFormHelpContext(this, HelpContext);
    PanelGroups = m_ui->PanelGroups;
    PanelsList = m_ui->PanelsList;
    Splitter1 = m_ui->Splitter1;
    OK = m_ui->OK;
    Cancel = m_ui->Cancel;
    TranslateForm(Languages(), this);
    // An empty panel stands here from the start, so the pointer is not null even when nothing is
    // picked.
    SelectedPanel = std::make_unique<Panel>();
    PanelsList->setRootIsDecorated(false);
    PanelsList->setSelectionMode(QAbstractItemView::SingleSelection);

    ApplyListFont({PanelGroups, PanelsList, PanelsList->Header()});
    PanelsList->Header()->OnClick = [this] { PanelsHeaderClick(); };
    SetUpListHeader(PanelsList->Header(), QStringLiteral("PanelItemsTitle"), QStringLiteral("PanelsList1"));
    RestorePaneSize(Splitter1, QStringLiteral("SelectOneBoundaryPanelGroups"), 3, 200);

    m_groupView = std::make_unique<TTreeWidgetView>(PanelGroups);
    if (m_project) {
        const QSignalBlocker block(PanelGroups);
        m_project->FillGroupTree(Languages().GetLanguageText(QStringLiteral("IDS_PRINTCATEGORY+2")), ItemCode::PanelGroup,
                                 *m_groupView, true);
        // Clearing the current node makes the opening pick below a real change, so that it fires
        // currentItemChanged.
        PanelGroups->setCurrentItem(nullptr);
        PanelGroups->expandAll();
    }
    connect(PanelGroups, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *node) { GroupChange(node); });
    connect(PanelsList, &QTreeWidget::itemSelectionChanged, this, &TSelectOneBoundaryForm::UpdateOK);
    connect(PanelsList, &QTreeWidget::itemDoubleClicked, this, [this] { OKClick(); });
    connect(OK, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // This has to follow the connections, because GroupChange fills the panel list. The caller's
    // group is handed over ahead of the one picked from last.
    OpenPickerOnGroup(PanelGroups, m_project, ItemCode::Panel, {currentGroup, LastPickedGroup(ItemCode::Panel)});
    UpdateOK();
}

TSelectOneBoundaryForm::~TSelectOneBoundaryForm()
{
    StorePaneSize(QStringLiteral("SelectOneBoundaryPanelGroups"), PanelGroups->width());
}

void TSelectOneBoundaryForm::UpdateOK()
{
    // Qt can keep a current item that is no longer selected, so both are tested.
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
    FillPanelRows(PanelsList, m_project, m_groupHandle, m_groupCaption, PanelNameRole);
    UpdateOK();
}

void TSelectOneBoundaryForm::PanelsHeaderClick()
{
    // The list is filled again only when the header reports a change, since the cells depend on
    // its columns.
    if (PanelsList->Header()->ChangeColumnsPropertis())
        FillPanelsList();
}

void TSelectOneBoundaryForm::OKClick()
{
    // A double click comes here without passing the OK button, so its enabled state is not relied
    // on.
    QTreeWidgetItem *row = PanelsList->currentItem();
    if (!row || !row->isSelected() || !m_project)
        return;
    const QString name = row->data(0, PanelNameRole).toString();
    if (!m_project->FindItem(ItemCode::Panel, m_groupHandle, name))
        return;
    // Each attempt starts with a new object, so nothing from an earlier load is left in it.
    SelectedPanel = std::make_unique<Panel>();
    SelectedPanel->SetPath(m_groupCaption, m_groupHandle);
    SelectedPanel->SetNameAndID(m_project->CurrentItemName(), m_project->CurrentItemID());
    if (!SelectedPanel->LoadFromRecord(*m_project))
        return;
    // The group is remembered only for a panel that was loaded; the returns above leave the dialog
    // open for another choice.
    LastPickedGroup(ItemCode::Panel) = m_groupHandle;
    accept();
}
