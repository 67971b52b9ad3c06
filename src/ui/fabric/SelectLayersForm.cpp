/*
 * Edits a panel's layers in place and lets the user add new ones from the material database. The
 * handlers change the panel first, then refill the layer list and select a row, so a row index is
 * also the index of its layer. Choosing a group node refills the material list, and the material
 * picked there is read again from the database before it becomes a layer. One search dialog is
 * shared by the choosers of a run through a program slot, and it serves the chooser that opened it
 * last. A multi-layer material is edited the same way through a temporary panel.
 */
#include "SelectLayersForm.h"
#include "ui_SelectLayersForm.h"

#include "FabricFormSupport.h"

#include "model/fabric/Layer.h"
#include "model/fabric/Material.h"
#include "model/fabric/Panel.h"

#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "widgets/FormPlacement.h"
#include "widgets/FormTranslation.h"
#include "widgets/Help.h"
#include "widgets/listview/ListHeader.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjectContext.h"
#include "widgets/controls/TreeWidgetView.h"
#include "widgets/SearchAndReplaceForm.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QKeySequence>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>

namespace {

// The one search dialog of the run and the layer chooser it serves.
struct LayerSearchSlot {
    TSearchAndReplaceForm *Dialog = nullptr;
    // A QPointer turns null by itself when the chooser is destroyed, so a request that comes later
    // finds nobody to serve instead of a dangling pointer.
    QPointer<TSelectLayersForm> Served;
};

LayerSearchSlot &LayerSearch()
{
    return Program().Slot<LayerSearchSlot>();
}


QStringList MaterialRowTexts(Material &material, const TListHeaderFormat &format)
{
    TListItem cells;
    material.FillListItem(cells, &format);
    return ListItemTexts(cells);
}

} // namespace

// The order matters: the radio buttons, the layer rows and the group tree are set before the
// signals are connected, so setting up does not run the edit handlers. The opening group is picked
// after the connections, because GroupChange is what fills the material list.
TSelectLayersForm::TSelectLayersForm(QWidget *owner, Panel &panel, TDataModuleForm *materials)
    : QDialog(owner), m_ui(new Ui::TSelectLayersForm), m_panel(panel),
      m_materials(materials ? materials : Program().MaterialDatabase.get())
{
    m_ui->setupUi(this);
    LayersList = m_ui->LayersList;
    MaterialsList = m_ui->MaterialsList;
    MaterialGroups = m_ui->MaterialGroups;
    NormalOrder = m_ui->NormalOrder;
    ReverseOrder = m_ui->ReverseOrder;
    Panel4 = m_ui->Panel4;
    Splitter1 = m_ui->Splitter1;
    Splitter2 = m_ui->Splitter2;
    OK = m_ui->OK;
    Help = m_ui->Help;

    const auto action = [this](const char *name, const char *caption, QPushButton *button, void (TSelectLayersForm::*run)()) {
        return AddFormAction(this, name, caption, button, run);
    };
    ModifyAction = action("ModifyAction", "&Módosít", m_ui->ModifyButton, &TSelectLayersForm::ModifyActionExecute);
    MoveUpAction = action("MoveUpAction", "&Felfelé", m_ui->MoveUpButton, &TSelectLayersForm::MoveUpActionExecute);
    MoveUpAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    MoveDownAction = action("MoveDownAction", "&Lefelé", m_ui->MoveDownButton, &TSelectLayersForm::MoveDownActionExecute);
    MoveDownAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    DeleteAction = action("DeleteAction", "&Töröl", m_ui->DeleteButton, &TSelectLayersForm::DeleteActionExecute);
    AddAction = action("AddAction", "Fel&vesz", m_ui->AddButton, &TSelectLayersForm::AddActionExecute);
    RenameAction = action("RenameAction", "Át&nevez", m_ui->RenameButton, &TSelectLayersForm::RenameActionExecute);
    SearchAction = action("SearchAction", "Keresés...", m_ui->SearchButton, &TSelectLayersForm::SearchActionExecute);
    CopyAction = action("CopyAction", "Lemásol", m_ui->CopyButton, &TSelectLayersForm::CopyActionExecute);
    for (QAction *a : {MoveUpAction, MoveDownAction})
        addAction(a);
    // Qt builds this context menu from the list's own actions in the order they are added, so the
    // enabled states set by UpdateActions hold in the menu too.
    LayersList->setContextMenuPolicy(Qt::ActionsContextMenu);
    LayersList->addActions({ModifyAction, MoveUpAction, MoveDownAction, RenameAction, CopyAction, DeleteAction});
    MaterialsList->setContextMenuPolicy(Qt::ActionsContextMenu);
    MaterialsList->addAction(AddAction);
    for (TListViewWithHeader *list : {LayersList, MaterialsList}) {
        list->setRootIsDecorated(false);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
    }

    TranslateForm(Languages(), this);
    m_restoreName = false;

    ApplyListFont({LayersList, MaterialsList, LayersList->Header(), MaterialsList->Header(), MaterialGroups});
    SetUpListHeader(LayersList->Header(), QStringLiteral("PanelLayersTitle"), QStringLiteral("PanelLayers2"));
    SetUpListHeader(MaterialsList->Header(), QStringLiteral("MaterialItemsTitle"), QStringLiteral("MaterialList1"));
    RestorePaneSize(Splitter1, QStringLiteral("SelectLayersPanel4"), 2, 100);
    RestorePaneSize(Splitter2, QStringLiteral("SelectLayersMaterialGroups"), 3, 200);

    (m_panel.Ordering ? ReverseOrder : NormalOrder)->setChecked(true);
    FillLayersList(true);
    m_groupView = std::make_unique<TTreeWidgetView>(MaterialGroups);
    if (m_materials) {
        const QSignalBlocker block(MaterialGroups);
        m_materials->FillGroupTree(Languages().GetLanguageText(QStringLiteral("IDS_PRINTCATEGORY+1")), ItemCode::MaterialGroup,
                                   *m_groupView, true);
        // With no current node, the pick at the end of the constructor is a real change. Were that
        // node current already, currentItemChanged would not fire and the material list would stay
        // empty.
        MaterialGroups->setCurrentItem(nullptr);
        MaterialGroups->expandAll();
    }
    m_groupCaption.clear();
    m_groupHandle = -1;

    connect(MaterialGroups, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *node) { GroupChange(node); });
    connect(LayersList, &QTreeWidget::itemSelectionChanged, this, &TSelectLayersForm::UpdateActions);
    connect(MaterialsList, &QTreeWidget::itemSelectionChanged, this, &TSelectLayersForm::UpdateActions);
    connect(LayersList, &QTreeWidget::itemDoubleClicked, this, [this] { ModifyActionExecute(); });
    connect(MaterialsList, &QTreeWidget::itemDoubleClicked, this, [this] { AddActionExecute(); });
    // itemChanged fires for rows written by code as well as for names typed by the user; m_filling
    // keeps the first kind from being taken for a rename.
    connect(LayersList, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *row) {
        if (!m_filling)
            LayersListEdited(row);
    });
    // Switching the order can raise toggled on both buttons and so run ChangeOrder twice. It reads
    // the state of ReverseOrder and not the sender, so both runs store the same value.
    connect(NormalOrder, &QRadioButton::toggled, this, [this] { ChangeOrder(); });
    connect(ReverseOrder, &QRadioButton::toggled, this, [this] { ChangeOrder(); });
    connect(OK, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(Help, &QPushButton::clicked, this, [] { ShowHelp(HelpContext); });
    // The materials are in view at once: those of the group taken from last
    // in the run, else of the first group that has any.
    OpenPickerOnGroup(MaterialGroups, m_materials, ItemCode::Material, {LastPickedGroup(ItemCode::Material)});
    UpdateActions();
}

// The search dialog is a child of the creating chooser's parent, if there was one, and can outlive
// this chooser. It is therefore hidden and its placement written here, not deleted. The pane sizes
// go under the same names the constructor restores them from.
TSelectLayersForm::~TSelectLayersForm()
{
    LayerSearchSlot &search = LayerSearch();
    if (search.Dialog) {
        search.Dialog->hide();
        WriteFormPlacement(search.Dialog);
    }
    StorePaneSize(QStringLiteral("SelectLayersPanel4"), Panel4->height());
    StorePaneSize(QStringLiteral("SelectLayersMaterialGroups"), MaterialGroups->width());
}

int TSelectLayersForm::SelectedLayer() const
{
    return SelectedRowIndex(LayersList);
}

int TSelectLayersForm::SelectedMaterial() const
{
    return SelectedRowIndex(MaterialsList);
}

// The index is -1 without a selection, which disables all the layer actions. With three layers,
// row 0 can only move down (0 < 2) and row 2 only up (2 < 2 fails). Adding depends on the material
// list alone, so it also works on an empty structure.
void TSelectLayersForm::UpdateActions()
{
    const int layer = SelectedLayer();
    const int count = int(m_panel.Layers.size());
    for (QAction *a : {ModifyAction, RenameAction, CopyAction, DeleteAction})
        a->setEnabled(layer >= 0);
    MoveUpAction->setEnabled(layer > 0);
    MoveDownAction->setEnabled(layer >= 0 && layer < count - 1);
    AddAction->setEnabled(SelectedMaterial() >= 0);
}

// The callers pass true when the number of rows may have changed (insert, copy, delete, first
// fill) and false when only the contents of existing rows did (modify, swap). The layers are
// renumbered first so that the rows are built from current numbers.
void TSelectLayersForm::FillLayersList(bool allRows)
{
    m_panel.RenumberLayers();
    m_filling = true;
    FillLayerRows(LayersList, m_panel.Layers, allRows);
    m_filling = false;
}

void TSelectLayersForm::FillMaterialsList()
{
    MaterialsList->setUpdatesEnabled(false);
    MaterialsList->clear();
    MaterialsList->scrollToTop();
    if (!m_groupCaption.isEmpty() && m_materials) {
        const TListHeaderFormat &format = MaterialsList->Header()->Format;
        // The rows stand in the language's order of names.
        std::vector<std::pair<QString, QStringList>> rows;
        // The database keeps the position of this walk itself: CurrentItemName and CurrentItemID
        // belong to the record found last, so they must be read before the next find.
        for (bool found = m_materials->FindFirstInGroup(ItemCode::Material, m_groupHandle); found;
             found = m_materials->FindNextInGroup()) {
            Material material;
            material.SetNameAndID(m_materials->CurrentItemName(), m_materials->CurrentItemID());
            material.SetPath(m_groupCaption, m_groupHandle);
            // A record that cannot be loaded gets no row, so the list can be shorter than the
            // group.
            if (!material.LoadFromRecord(*m_materials))
                continue;
            // The name travels with the cells because the rows are put in name order afterwards. A
            // row index therefore says nothing about the database order, and AddActionExecute
            // finds the material by the name kept in LayerNameRole.
            rows.emplace_back(material.GetName(), MaterialRowTexts(material, format));
        }
        AddRowsByName(MaterialsList, rows, LayerNameRole);
    }
    MaterialsList->setUpdatesEnabled(true);
}

// The caption and handle are kept because both the list fill and AddActionExecute read them. A
// null node gives an empty caption, and that leaves the material list empty.
void TSelectLayersForm::GroupChange(QTreeWidgetItem *node)
{
    m_groupCaption = node ? node->text(0) : QString();
    m_groupHandle = node ? m_groupView->Data(TTreeWidgetView::Handle(node)) : -1;
    FillMaterialsList();
    UpdateActions();
}

void TSelectLayersForm::ChangeOrder()
{
    // Only the flag changes; the layers keep their places in the panel.
    m_panel.Ordering = ReverseOrder->isChecked() ? 1 : 0;
}

void TSelectLayersForm::SelectLayer(int index)
{
    SelectRowIndex(LayersList, index);
    UpdateActions();
}

void TSelectLayersForm::InsertMaterial(Material &material)
{
    // New layers go below the selected one: with four layers and row 1 selected, the index is 2.
    // Without a selection it is 4, the end of the list.
    int at = SelectedLayer() >= 0 ? SelectedLayer() + 1 : int(m_panel.Layers.size());
    const qint32 type = material.GetType();
    if (type == mtMultiLayers) {
        if (material.Layers.empty())
            return;
        // The parts are copied so that turning them round leaves the material as it was. They are
        // reversed when the material and the panel count their layers in different directions: A,
        // B, C then go in as C, B, A.
        std::vector<SimpleLayer> parts = material.Layers;
        if ((material.LayerOrdering != 0) != (m_panel.Ordering != 0))
            std::reverse(parts.begin(), parts.end());
        // Each part goes in behind the one before it, and `last` keeps the index of the newest.
        // Three parts starting at 2 take places 2, 3 and 4, and row 4 is selected. Unlike a single
        // material, the parts bring up no thickness question.
        int last = at;
        for (const SimpleLayer &part : parts) {
            Layer layer = Layer::CreateFromSimpleLayer(part);
            layer.CalcAirLayerResistance();
            m_panel.InsertLayer(at, layer);
            last = at++;
        }
        FillLayersList(true);
        SelectLayer(last);
        return;
    }
    const auto warn = [this](const char *key) {
        ShowMessageBox(this, Languages().GetLanguageText(QString::fromLatin1(key)), MB_ICONEXCLAMATION | MB_OK);
    };
    // These kinds are refused before a layer is made of them, each group with its own message, and
    // the panel stays as it was.
    if (type == mtGlass || type == mtFrame || type == mtDevider) {
        warn("IDS_WINDOWASSEMBLYMATER");
        return;
    }
    if (type == mtLambdaTempCorrection || type == mtLambdaHumidityCorrection || type == mtLambdaAgeCorrection) {
        warn("IDS_LAMBDAMODIFIERMATER");
        return;
    }
    if (type == mtUndefined) {
        warn("IDS_UNDEFINEDMATER");
        return;
    }
    // The thickness is asked for a layer that is not in the panel yet, so cancelling the question
    // leaves nothing to undo.
    Layer layer(material);
    if (!layer.EditThickness(this))
        return;
    m_panel.InsertLayer(at, layer);
    FillLayersList(true);
    SelectLayer(at);
}

void TSelectLayersForm::AddActionExecute()
{
    // While a layer name is being edited, this action only ends the edit; a material is added by
    // the next call.
    if (QLineEdit *editor = NameEditor(LayersList)) {
        EndNameEdit(LayersList, editor, true);
        LayersList->setFocus();
        return;
    }
    const int row = SelectedMaterial();
    if (row >= 0 && m_materials) {
        Material material;
        material.SetPath(m_groupCaption, m_groupHandle);
        const QString name = MaterialsList->topLevelItem(row)->data(0, LayerNameRole).toString();
        if (m_materials->FindItem(ItemCode::Material, m_groupHandle, name)) {
            material.SetNameAndID(m_materials->CurrentItemName(), m_materials->CurrentItemID());
            if (material.LoadFromRecord(*m_materials)) {
                InsertMaterial(material);
                LastPickedGroup(ItemCode::Material) = m_groupHandle;
            }
        }
    }
    LayersList->setFocus();
}

void TSelectLayersForm::ModifyActionExecute()
{
    const int i = SelectedLayer();
    if (i < 0)
        return;
    // The editor works on a copy, which is assigned back only when the change was accepted, so
    // cancelling leaves the panel's layer alone.
    Layer copy(m_panel.Layers[size_t(i)]);
    if (copy.Modify(this)) {
        m_panel.Layers[size_t(i)].Assign(copy);
        FillLayersList(false);
    }
}

void TSelectLayersForm::MoveLayer(int from, int to)
{
    // This check is what stops MoveDownActionExecute at the end of the list, as it passes i + 1
    // untested: with three layers and row 2 selected, `to` is 3 and nothing moves.
    if (from < 0 || to < 0 || from >= int(m_panel.Layers.size()) || to >= int(m_panel.Layers.size()))
        return;
    m_panel.SwapLayers(from, to);
    FillLayersList(false);
    SelectLayer(to);
    LayersList->setFocus();
}

void TSelectLayersForm::MoveUpActionExecute()
{
    if (const int i = SelectedLayer(); i > 0)
        MoveLayer(i, i - 1);
}

void TSelectLayersForm::MoveDownActionExecute()
{
    if (const int i = SelectedLayer(); i >= 0)
        MoveLayer(i, i + 1);
}

void TSelectLayersForm::DeleteActionExecute()
{
    const int i = SelectedLayer();
    if (i >= 0 && m_panel.DeleteLayer(i)) {
        FillLayersList(true);
        const int count = int(m_panel.Layers.size());
        // The selection stays at the same place, which now holds the next layer. After the last of
        // four is deleted, min(3, 2) selects row 2; an emptied list gives -1, no row.
        SelectLayer(count == 0 ? -1 : std::min(i, count - 1));
    }
    LayersList->setFocus();
}

void TSelectLayersForm::CopyActionExecute()
{
    const int i = SelectedLayer();
    if (i < 0)
        return;
    // The layer is copied to an object of its own before the list grows. It goes in at the
    // original's index, so the copy is selected and the original moves one row down.
    const Layer copy(m_panel.Layers[size_t(i)]);
    m_panel.InsertLayer(i, copy);
    FillLayersList(true);
    SelectLayer(i);
}

void TSelectLayersForm::RenameActionExecute()
{
    const int i = SelectedLayer();
    // This only opens the editor in the row. The new name arrives later through itemChanged and
    // LayersListEdited.
    if (i >= 0)
        LayersList->editItem(LayersList->topLevelItem(i), 0);
}

void TSelectLayersForm::LayersListEdited(QTreeWidgetItem *row)
{
    TakeLayerNameEdit(LayersList, row, m_panel.Layers, m_restoreName);
}

void TSelectLayersForm::OKClick()
{
    if (QLineEdit *editor = NameEditor(LayersList)) {
        // OK during a name edit closes the editor and keeps the dialog open; another OK accepts.
        // The flag is set around this one call only, so LayersListEdited can tell an edit ended by
        // OK from one the user finished.
        m_restoreName = true;
        EndNameEdit(LayersList, editor, false);
        m_restoreName = false;
        LayersList->setFocus();
        return;
    }
    accept();
}

void TSelectLayersForm::SearchActionExecute()
{
    LayerSearchSlot &search = LayerSearch();
    if (!search.Dialog) {
        QWidget *owner = parentWidget() ? parentWidget() : this;
        // The handler captures nothing and looks the slot up at each request, since the dialog may
        // outlive the chooser that created it. When no chooser is served, only the close request
        // has an effect.
        search.Dialog = new TSearchAndReplaceForm(owner, [](int request) {
            LayerSearchSlot &s = LayerSearch();
            if (s.Served)
                s.Served->OnSearchRequest(request);
            else if (request == TSearchAndReplaceForm::CloseRequest && s.Dialog)
                s.Dialog->hide();
        });
        ReadFormPlacement(search.Dialog);
        search.Dialog->OwnerReference = &search.Dialog;
        // The search here only finds names, so the replacement fields are switched off.
        search.Dialog->Label2->setEnabled(false);
        search.Dialog->ReplaceString->setEnabled(false);
    }
    search.Dialog->show();
    search.Served = this;
}

void TSelectLayersForm::OnSearchRequest(int request)
{
    LayerSearchSlot &search = LayerSearch();
    if (request == TSearchAndReplaceForm::CloseRequest) {
        if (search.Dialog)
            search.Dialog->hide();
        return;
    }
    FindNext(request);
}

// Looks down the current material list from the selected row, then goes on group by group in tree
// order until a name matches or the tree ends. Changing the current group refills the material
// list through GroupChange, so rows are counted afresh in each group. A request of 48 (16 + 32)
// starts at the first row and stays in the group.
void TSelectLayersForm::FindNext(int flags)
{
    TSearchAndReplaceForm *dialog = LayerSearch().Dialog;
    if (!dialog)
        return;
    // Without a selected material there is no place to go on from, so the search starts from the
    // beginning.
    if (SelectedMaterial() < 0)
        flags |= TSearchAndReplaceForm::FromBeginningFlag;
    const bool fromStart = flags & TSearchAndReplaceForm::FromBeginningFlag;
    const bool onlyGroup = flags & TSearchAndReplaceForm::OnlySelectedGroupFlag;
    const auto selectRow = [this](int r) {
        MaterialsList->clearSelection();
        if (r >= 0 && r < MaterialsList->topLevelItemCount()) {
            MaterialsList->setCurrentItem(MaterialsList->topLevelItem(r));
            MaterialsList->topLevelItem(r)->setSelected(true);
        } else {
            MaterialsList->setCurrentItem(nullptr);
        }
    };
    if (fromStart && !onlyGroup && MaterialGroups->topLevelItemCount() > 0)
        MaterialGroups->setCurrentItem(MaterialGroups->topLevelItem(0));
    if (fromStart && MaterialsList->topLevelItemCount() > 0)
        selectRow(0);
    bool moved = false;
    for (;;) {
        const int start = SelectedMaterial();
        for (int r = std::max(start, 0); r < MaterialsList->topLevelItemCount(); ++r) {
            const QString name = MaterialsList->topLevelItem(r)->data(0, LayerNameRole).toString();
            // The selected row does not count when a search goes on, or the same hit would come up
            // forever: from row 4, row 5 is the first that can match. After a start from the
            // beginning or a move to another group, the first row counts too.
            if (SearchAndReplaceNames(*dialog, name, QString(), nullptr) && (r > start || moved || fromStart)) {
                selectRow(r);
                MaterialsList->scrollToItem(MaterialsList->topLevelItem(r));
                UpdateActions();
                return;
            }
        }
        if (onlyGroup)
            break;
        QTreeWidgetItem *next = nullptr;
        if (QTreeWidgetItem *node = MaterialGroups->currentItem()) {
            // The iterator walks depth first, children before the next sibling, and gives null
            // after the last node, which ends the search.
            QTreeWidgetItemIterator it(node);
            ++it;
            next = *it;
        }
        if (!next)
            break;
        MaterialGroups->setCurrentItem(next);
        // The list already holds the new group here, because the current-item signal ran
        // GroupChange directly. An empty group clears the selection, and the next round passes
        // over it.
        selectRow(MaterialsList->topLevelItemCount() > 0 ? 0 : -1);
        moved = true;
    }
    UpdateActions();
    ShowMessageBox(this, Languages().GetLanguageText(QStringLiteral("IDS_ENDSEARCHANDREPLACE")), MB_ICONEXCLAMATION | MB_OK);
}

bool ModifyMultiLayerMaterial(Material &material, QWidget *owner)
{
    // The chooser keeps a reference to this panel, so the panel must be declared first and outlive
    // it. The chooser writes its changes straight into the panel; the material is left alone
    // unless the run ends with OK.
    Panel panel(material, CurrentProjectContext().ProjektOptions);
    TSelectLayersForm chooser(owner, panel);
    if (!RunFabricDialog(chooser))
        return false;
    material.SetFromPanel(panel);
    return true;
}
