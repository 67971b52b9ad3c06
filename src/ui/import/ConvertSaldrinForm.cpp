// The Saldrin project import wizard.

#include "ConvertSaldrinForm.h"

#include "ui_ConvertSaldrinForm.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "core/SafeFormat.h"
#include "core/ListCollation.h"
#include "widgets/TreeViewHelpers.h"
#include "hydraulics/emitters/HydraulicTypes.h"
#include "import/SaldrinConversion.h"
#include "platform/Registry.h"
#include "widgets/listview/FormScaling.h"
#include "storage/DeviceDBStore.h"
#include "ui/rooms/emitters/EmitterFormHelpers.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTreeWidget>

#include <cmath>

namespace {

constexpr qint32 SaldrinHelpContext = 151;
const char *const SaldrinDragMime = "application/x-kalvend-saldrin-device";
constexpr int RowDataRole = Qt::UserRole;

// The catalogue kinds the group tree offers, in the order shown.
const QList<int> &OfferedKinds()
{
    // GroupTreeChange checks against this same list, so a node of a kind missing here does not
    // fill the type tree.
    static const QList<int> kinds{1, 9, 3, 4, 7, 6, 5, 12};
    return kinds;
}

// Rows sort by their kind's text, rows of one kind by the Saldrin name.
class ConversionRow : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // The sort column is not consulted: a click on any header only turns the direction round.
    // Columns 2 and 3 take no part either, so giving a row a substitute does not move it.
    bool operator<(const QTreeWidgetItem &other) const override
    {
        const int byKind = CompareListNames(text(0), other.text(0));
        if (byKind != 0)
            return byKind < 0;
        return CompareListNames(text(1), other.text(1)) < 0;
    }
};

QString SaldrinText(const char *key)
{
    return Languages().TextOrKey(QString::fromLatin1(key));
}

} // namespace

// The state sits in a slot of the program object, not in the dialog. That is how the parts left
// out and the snapshot of the group tree reach the next run of the wizard.
ConvertSaldrinRunState &SaldrinWizardRunState()
{
    return Program().Slot<ConvertSaldrinRunState>();
}

// Sets up the widgets and restores remembered choices, but does not check the project file.
// LoadFile has to succeed before the first Next, since Buildings is empty until then.
TConvertSaldrinForm::TConvertSaldrinForm(QWidget *owner, const ProjectContext &context, TProjektOptions *options,
                                         const QString &databaseFolder, const QString &fileName)
    : TKVDialog(owner, SaldrinHelpContext), SourceFileName(fileName), Saldrin(fileName),
      m_ui(std::make_unique<Ui::TConvertSaldrinForm>()), m_context(context), m_options(options),
      m_databaseFolder(databaseFolder)
{
    m_ui->setupUi(this);
    PageControl = m_ui->PageControl;
    OptionsTabSheet = m_ui->OptionsTabSheet;
    RulesTabSheet = m_ui->RulesTabSheet;
    OptionCheckListBox = m_ui->OptionCheckListBox;
    BuildingName = m_ui->BuildingName;
    ConversionList = m_ui->ConversionList;
    DeleteAction = m_ui->DeleteAction;
    GroupTree = m_ui->GroupTree;
    ItemTree = m_ui->ItemTree;
    AssignButton = m_ui->AssignButton;
    Next = m_ui->Next;
    Cancel = m_ui->Cancel;
    Help = m_ui->Help;
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(DeleteAction);
    FinishForm();
    m_ui->RulesHint->setText(SaldrinText("IDS_SALDRINRULESHINT"));
    AssignButton->setText(SaldrinText("IDS_SALDRINASSIGNBUTTON"));

    // The Del key works on the list, not on the trees beside it.
    ConversionList->addAction(DeleteAction);
    DeleteAction->setShortcutContext(Qt::WidgetShortcut);
    connect(DeleteAction, &QAction::triggered, this, [this] { DeleteActionExecute(); });
    ConversionList->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position comes in viewport coordinates, hence the mapping through the viewport.
    // PopupMenu1Popup runs first because exec blocks while the menu is open.
    connect(ConversionList, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        PopupMenu1Popup();
        PopupMenu1->exec(ConversionList->viewport()->mapToGlobal(at));
    });
    // NextClick can raise, on a damaged file or a refused import, and Qt does not support
    // exceptions leaving a slot.
    connect(Next, &QPushButton::clicked, this, [this] { Guarded(this, [this] { NextClick(); }); });
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(GroupTree, &QTreeWidget::currentItemChanged, this, [this] { Guarded(this, [this] { GroupTreeChange(); }); });
    connect(AssignButton, &QPushButton::clicked, this, [this] { AssignButtonClick(); });
    connect(ConversionList, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateAssignButton(); });
    connect(ItemTree, &QTreeWidget::currentItemChanged, this, [this] { UpdateAssignButton(); });
    // An item view gets its mouse and drag events on the viewport, so the filters, and the
    // acceptance of drops, belong there and not on the trees themselves.
    ItemTree->viewport()->installEventFilter(this);
    ConversionList->viewport()->installEventFilter(this);
    ConversionList->viewport()->setAcceptDrops(true);

    // The list with its four columns gets the larger share.
    m_ui->RulesSplitter->setStretchFactor(0, 3);
    m_ui->RulesSplitter->setStretchFactor(1, 2);
    TRegistry reg;
    if (OpenProductRegistryKey(reg) && reg.OpenKey(QStringLiteral("SplitPositions"), true)) {
        // A missing, zero or negative value leaves the default split. With a dialog 900 wide, a
        // stored 500 gives 500 and 400; a stored 100 is raised to 200, beside 800.
        if (const std::optional<qint32> stored = reg.ReadInteger(QStringLiteral("ConvertSaldrinConversionList"));
            stored && *stored > 0)
            m_ui->RulesSplitter->setSizes({std::max(200, *stored), std::max(200, width() - *stored)});
        if (const std::optional<qint32> height = reg.ReadInteger(QStringLiteral("ConvertSaldrinGroupTree"));
            height && *height > 0)
            m_ui->TreeSplitter->setSizes({std::max(60, *height), std::max(100, *height)});
    }

    const std::set<int> &excluded = SaldrinWizardRunState().ExcludedParts;
    // The row number in the list is the part number, here and in CheckedParts, so the options must
    // stay in the order of the SaldrinPart values. An empty set leaves every option checked.
    for (int i = 0; i < OptionCheckListBox->count(); ++i) {
        QListWidgetItem *option = OptionCheckListBox->item(i);
        option->setFlags(option->flags() | Qt::ItemIsUserCheckable);
        option->setCheckState(excluded.count(i) ? Qt::Unchecked : Qt::Checked);
    }
    PageControl->setCurrentWidget(OptionsTabSheet);
    UpdateAssignButton();
}

TConvertSaldrinForm::~TConvertSaldrinForm()
{
    // The guard keeps a registry or snapshot error from leaving the destructor, which would end
    // the program. The trees can still be read here, as the child widgets are deleted only after
    // this body.
    Guarded(nullptr, [this] {
        // An empty tree, as after a failed LoadFile, must not replace the snapshot of an earlier
        // run.
        if (GroupTree->topLevelItemCount() > 0)
            SaldrinWizardRunState().GroupTreeSlot = SaveTreeSnapshot(GroupTree, SaldrinWizardRunState().GroupTreeSlot);
        // The sizes of a page never shown are no one's choice.
        if (PageControl->currentWidget() != RulesTabSheet)
            return;
        // A scaling of zero or less counts as 1, which avoids a division by zero. A list 749 wide
        // at a scaling of 1.5 is stored as 499, the fraction being cut off.
        const float scaling = DialogScaling() > 0 ? DialogScaling() : 1.0f;
        TRegistry reg;
        if (OpenProductRegistryKey(reg) && reg.OpenKey(QStringLiteral("SplitPositions"), true)) {
            reg.WriteInteger(QStringLiteral("ConvertSaldrinConversionList"),
                             qint32(std::trunc(ConversionList->width() / scaling)));
            reg.WriteInteger(QStringLiteral("ConvertSaldrinGroupTree"), qint32(std::trunc(GroupTree->height() / scaling)));
        }
    });
}

QString TConvertSaldrinForm::RulesFileName() const
{
    return QDir(m_databaseFolder).filePath(SaldrinRulesFileName());
}

// False means that the user has already seen the reason and the wizard should not be shown.
// EnsureBuilding comes before the table is made, so that the table is read from a project it has
// already dealt with.
bool TConvertSaldrinForm::LoadFile()
{
    try {
        Saldrin.CheckProjectFile();
        SaldrinProject::EnsureBuilding(m_context);
    } catch (const Exception &e) {
        ShowMessageBox(this, e.Text(), MB_ICONSTOP | MB_OK);
        return false;
    }
    Buildings = std::make_unique<BuildingsTable>(m_context);
    BuildingName->clear();
    // The names go in unsorted and without gaps: CollectingPass uses the combo box index directly
    // as the index into Buildings->items.
    for (const BuildingsTableItem &row : Buildings->items)
        BuildingName->addItem(row.name);
    if (BuildingName->count() > 0)
        BuildingName->setCurrentIndex(0);
    FillGroupTree();
    return true;
}

void TConvertSaldrinForm::FillGroupTree()
{
    // A restored snapshot replaces the filling altogether; the tree is built from the offered
    // kinds only when there was nothing to restore.
    if (RestoreTreeSnapshot(GroupTree, SaldrinWizardRunState().GroupTreeSlot))
        return;
    emitterforms::FillDeviceSetTree(GroupTree, OfferedKinds());
}

// Rows beyond SaldrinPart::Count are ignored. ImportPass calls this again instead of keeping the
// set from the collecting pass, so the check marks must not change between the two.
std::set<int> TConvertSaldrinForm::CheckedParts() const
{
    std::set<int> parts;
    for (int i = 0; i < OptionCheckListBox->count() && i < SaldrinPart::Count; ++i)
        if (OptionCheckListBox->item(i)->checkState() == Qt::Checked)
            parts.insert(i);
    return parts;
}

// The page shown is the only record of how far the wizard has come; a pass that fails leaves it
// alone, and the next click repeats that pass.
void TConvertSaldrinForm::NextClick()
{
    if (PageControl->currentWidget() == OptionsTabSheet)
        CollectingPass();
    else
        ImportPass();
}

// Remembers the choice of parts, settles the building, collects and then shows the rules page. The
// page is switched last, so any failure before that leaves the options open for another try.
void TConvertSaldrinForm::CollectingPass()
{
    const std::set<int> parts = CheckedParts();
    std::set<int> &excluded = SaldrinWizardRunState().ExcludedParts;
    // Stores the complement of the checked parts, before anything can fail. With five parts and 0
    // and 2 checked, the set becomes 1, 3 and 4.
    excluded.clear();
    for (int i = 0; i < SaldrinPart::Count; ++i)
        if (!parts.count(i))
            excluded.insert(i);

    // Reset on each try, so that a building chosen in a failed attempt is not passed to the import
    // when the parts now checked need none.
    SelectedBuilding = nullptr;
    if (SaldrinPart::NeedsBuilding(parts)) {
        const int index = BuildingName->currentIndex();
        // The index is -1 when the combo box is empty, so it must be tested before it is turned
        // into a size_t.
        if (!Buildings || index < 0 || index >= int(Buildings->items.size())) {
            ShowMessageBox(this, SaldrinText("IDS_NEEDBUILDING"), MB_ICONEXCLAMATION | MB_OK);
            return;
        }
        // This points into the table's own items. It holds only as long as Buildings is neither
        // replaced nor resized, and ImportPass still uses it.
        SelectedBuilding = &Buildings->items.at(size_t(index));
    }
    // A damaged file raises here, naming its place; the page stays so that
    // its part can be left out.
    Saldrin.Collect(parts);
    // Rules can only be applied to devices already collected, and the list is filled afterwards so
    // that its rows show the result.
    Saldrin.ApplyRules(ReadSaldrinRulesFile(RulesFileName()));
    FillConversionList();
    PageControl->setCurrentWidget(RulesTabSheet);
}

// Called after each change of an entry as well as on filling, since the row holds copies of the
// texts. Columns 0 and 1 are also the sort keys of ConversionRow.
void TConvertSaldrinForm::SetRowTexts(QTreeWidgetItem *row, const SaldrinDeviceItem &item)
{
    row->setText(0, SaldrinKindText(item.Kind));
    row->setText(1, item.SourceName);
    row->setText(2, item.FamilyName);
    row->setText(3, item.TypeName);
}

void TConvertSaldrinForm::FillConversionList()
{
    // With sorting on, rows could move while their texts are being set.
    ConversionList->setSortingEnabled(false);
    ConversionList->clear();
    for (size_t j = 0; j < Saldrin.DeviceItems.size(); ++j) {
        auto *row = new ConversionRow(ConversionList);
        SetRowTexts(row, Saldrin.DeviceItems[j]);
        // Sorting separates row positions from vector positions: the device at index 7 may be
        // shown first, yet its row still carries 7. The numbers stay right only while DeviceItems
        // is not reordered or resized without refilling the list.
        row->setData(0, RowDataRole, int(j));
    }
    ConversionList->setSortingEnabled(true);
    ConversionList->sortItems(0, Qt::AscendingOrder);
    FitConversionColumns();
}

void TConvertSaldrinForm::FitConversionColumns()
{
    for (int c = 0; c < ConversionList->columnCount(); ++c)
        ConversionList->resizeColumnToContents(c);
    FitColumnsToTitles(ConversionList);
}

// Gives null for no row or an index out of range. The pointer leads into the DeviceItems vector,
// so it must not be kept across a new collection.
SaldrinDeviceItem *TConvertSaldrinForm::EntryOfRow(const QTreeWidgetItem *row)
{
    if (!row)
        return nullptr;
    const int j = row->data(0, RowDataRole).toInt();
    if (j < 0 || j >= int(Saldrin.DeviceItems.size()))
        return nullptr;
    return &Saldrin.DeviceItems[size_t(j)];
}

void TConvertSaldrinForm::GroupTreeChange()
{
    QTreeWidgetItem *node = GroupTree->currentItem();
    const int kind = emitterforms::CatalogueKindOfNode(node);
    // The lines below read the node unchecked, so a missing node has to come back as a negative
    // kind.
    if (kind < 0) {
        ItemTree->clear();
        CurrentCatalogue.clear();
        UpdateAssignButton();
        return;
    }
    // Keeps the type tree and its selection when the same catalogue is chosen again. The kind is
    // compared too, because the name alone need not tell two catalogues apart.
    if (kind == CurrentKind && node->text(0) == CurrentCatalogue)
        return;
    ItemTree->clear();
    // Cleared before the filling, so that a catalogue that could not be filled leaves no name
    // behind for an assignment to use.
    CurrentCatalogue.clear();
    if (OfferedKinds().contains(kind) && emitterforms::FillCatalogueTypeTree(ItemTree, kind, node->text(0))) {
        CurrentKind = kind;
        CurrentCatalogue = node->text(0);
    }
    UpdateAssignButton();
}

// Turns a node of the type tree into the code that rows carry as their Kind; top-level nodes and
// their children can give different codes. It relies on CurrentKind, so the node must come from
// the tree as last filled. Any result outside 0 to Count - 1 becomes Count.
qint32 TConvertSaldrinForm::CodeOfNode(const QTreeWidgetItem *node) const
{
    // A kind without codes (expansion tanks) gets one that no row has.
    const qint32 code = ChangeHydraulicsItem::KindOfNode(qint16(CurrentKind), node->parent() == nullptr);
    return code >= 0 && code < SaldrinCode::Count ? code : SaldrinCode::Count;
}

void TConvertSaldrinForm::ItemTreeMouseDown(QTreeWidgetItem *node, Qt::MouseButton button, bool doubleClick)
{
    // Forgetting the old node first means that a right click, a double click or a press on empty
    // space also ends any drag prepared before.
    DragNode = nullptr;
    if (button != Qt::LeftButton || doubleClick || !node)
        return;
    DragNode = node;
    DragCode = CodeOfNode(node);
}

// Answers both for the cursor during the drag and for the drop itself: the row must exist and its
// device must have the code noted when the mouse was pressed.
bool TConvertSaldrinForm::ConversionListDragOver(const QTreeWidgetItem *row) const
{
    if (!DragNode || !row)
        return false;
    const int j = row->data(0, RowDataRole).toInt();
    return j >= 0 && j < int(Saldrin.DeviceItems.size()) && Saldrin.DeviceItems[size_t(j)].Kind == DragCode;
}

void TConvertSaldrinForm::ConversionListDragDrop(QTreeWidgetItem *row)
{
    // This test also covers the two dereferences below: it fails without a DragNode, and it makes
    // the same range check as EntryOfRow.
    if (!ConversionListDragOver(row))
        return;
    SaldrinDeviceItem *entry = EntryOfRow(row);
    entry->SetSubstitute(CurrentCatalogue, DragNode->text(0));
    SetRowTexts(row, *entry);
    FitConversionColumns();
}

// Takes away the substitutes only; the devices stay in the list and can be assigned again.
void TConvertSaldrinForm::DeleteActionExecute()
{
    for (QTreeWidgetItem *row : ConversionList->selectedItems())
        if (SaldrinDeviceItem *entry = EntryOfRow(row)) {
            entry->SetSubstitute(QString(), QString());
            SetRowTexts(row, *entry);
        }
    ConversionList->viewport()->update();
}

void TConvertSaldrinForm::PopupMenu1Popup()
{
    DeleteAction->setEnabled(!ConversionList->selectedItems().isEmpty());
}

// The kinds are not compared here, so the button can be enabled although no selected row fits;
// AssignButtonClick then changes nothing.
void TConvertSaldrinForm::UpdateAssignButton()
{
    AssignButton->setEnabled(ItemTree->currentItem() != nullptr && !ConversionList->selectedItems().isEmpty());
}

// The counterpart of the drop for several rows at once. One type goes to all selected rows whose
// code matches.
void TConvertSaldrinForm::AssignButtonClick()
{
    QTreeWidgetItem *node = ItemTree->currentItem();
    if (!node)
        return;
    const qint32 code = CodeOfNode(node);
    for (QTreeWidgetItem *row : ConversionList->selectedItems()) {
        SaldrinDeviceItem *entry = EntryOfRow(row);
        // Rows of another kind keep what they had.
        if (!entry || entry->Kind != code)
            continue;
        entry->SetSubstitute(CurrentCatalogue, node->text(0));
        SetRowTexts(row, *entry);
    }
    FitConversionColumns();
}

void TConvertSaldrinForm::ImportPass()
{
    // The rules are written first: when that fails nothing is imported and
    // the page stays.
    const QString rules = RulesFileName();
    WriteSaldrinRulesFile(rules, Saldrin.RulesToSave(ReadSaldrinRulesFile(rules)));

    // The collected lists stay as they were when the import is refused, so
    // that it can be tried again.
    const SaldrinRadiatorList radiators = Saldrin.RadiatorItems;
    const SaldrinFloorHeatingList fields = Saldrin.FloorHeatingItems;
    // Comes after the copies and before the counts. A failed import thus also undoes what this
    // does to the two lists, and the difference taken later shows only what the import itself
    // removed.
    Saldrin.ApplySubstitutes();
    const size_t offeredRadiators = Saldrin.RadiatorItems.size();
    const size_t offeredFields = Saldrin.FloorHeatingItems.size();
    // Both lists are put back before the error goes on to the caller. The dialog stays open, and
    // the next click starts from the lists as collected.
    try {
        LastResult = Saldrin.Import(CheckedParts(), SelectedBuilding, m_options, m_context);
    } catch (...) {
        Saldrin.RadiatorItems = radiators;
        Saldrin.FloorHeatingItems = fields;
        throw;
    }
    // The rooms took what they hold out of the lists.
    PlacedRadiators = int(offeredRadiators - Saldrin.RadiatorItems.size());
    // Offered minus left over: 12 fields before the import and 9 after it give 3 placed.
    PlacedFields = int(offeredFields - Saldrin.FloorHeatingItems.size());
    // ShowResult reads the two placed counts from the members, so they have to be set by now.
    ShowResult(LastResult);
    accept();
}

void TConvertSaldrinForm::ShowResult(const SaldrinImportResult &result)
{
    QStringList lines;
    lines << SaldrinText("IDS_SALDRINIMPORTDONE");
    if (result.ProjectData)
        lines << SaldrinText("IDS_SALDRINDONEPROJECTDATA");
    if (result.Options)
        lines << SaldrinText("IDS_SALDRINDONEOPTIONS");
    // Structures and rooms are reported even when they are 0; the counts further down appear only
    // when something was imported.
    lines << SafeFormat(SaldrinText("IDS_SALDRINDONESTRUCTURES"), {FormatArg(result.Structures)});
    lines << SafeFormat(SaldrinText("IDS_SALDRINDONEROOMS"), {FormatArg(result.Rooms)});
    if (PlacedRadiators > 0)
        lines << SafeFormat(SaldrinText("IDS_SALDRINDONERADIATORS"), {FormatArg(PlacedRadiators)});
    if (PlacedFields > 0)
        lines << SafeFormat(SaldrinText("IDS_SALDRINDONEFIELDS"), {FormatArg(PlacedFields)});
    if (result.NetworkItems > 0)
        lines << SafeFormat(SaldrinText("IDS_SALDRINDONENETWORK"), {FormatArg(result.NetworkItems)});
    // Items left out because the project already held their names.
    const QStringList existing = result.ExistingRooms + result.ExistingItems;
    // Names from both lists go into one line, and their presence also turns the message from an
    // information into a warning.
    if (!existing.isEmpty())
        lines << SafeFormat(SaldrinText("IDS_SALDRINEXISTING"), {FormatArg(existing.join(QStringLiteral(", ")))});
    ShowMessageBox(this, lines.join(QLatin1Char('\n')),
                   (existing.isEmpty() ? MB_ICONINFORMATION : MB_ICONEXCLAMATION) | MB_OK);
}

// Runs the drag from the type tree to the conversion list. Presses are passed on, so the tree
// still selects the item, while drag and drop events on the list end here and the tree widget's
// own handling of them does not run.
bool TConvertSaldrinForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ItemTree->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            m_pressAt = mouse->position().toPoint();
            ItemTreeMouseDown(ItemTree->itemAt(m_pressAt), mouse->button(),
                              event->type() == QEvent::MouseButtonDblClick);
            break;
        }
        case QEvent::MouseMove: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // The distance is the sum of both directions: 6 across and 5 down make 11, which
            // starts a drag when the limit is 10. Shorter moves stay ordinary mouse moves.
            if (!(mouse->buttons() & Qt::LeftButton) || !DragNode ||
                (mouse->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance())
                break;
            auto *drag = new QDrag(ItemTree);
            auto *mime = new QMimeData;
            // The data is empty because the receiving side looks at the drag's source and at
            // DragNode. Qt still needs a mime object to start a drag.
            mime->setData(QString::fromLatin1(SaldrinDragMime), QByteArray());
            drag->setMimeData(mime);
            drag->exec(Qt::CopyAction);
            // exec returns only when the drag is over, and the drop is handled inside it. Clearing
            // the node any earlier would make every row refuse the drop.
            DragNode = nullptr;
            return true;
        }
        default:
            break;
        }
    } else if (watched == ConversionList->viewport()) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events.
            auto *drag = static_cast<QDragMoveEvent *>(event);
            const bool fromItemTree = drag->source() == ItemTree;
            const bool ok = fromItemTree && ConversionListDragOver(ConversionList->itemAt(drag->position().toPoint()));
            if (fromItemTree)
                AnswerTreeDrag(drag, ok);
            else if (event->type() == QEvent::DragMove)
                drag->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            if (drop->source() == ItemTree) {
                ConversionListDragDrop(ConversionList->itemAt(drop->position().toPoint()));
                drop->acceptProposedAction();
            }
            return true;
        }
        default:
            break;
        }
    }
    return TKVDialog::eventFilter(watched, event);
}
