/*
 * Fills a tree with the project's rooms under their groups, turns the ticks into a list of room
 * references, and passes that list with a change function to ChangeRooms. SetupFrame has to run
 * before the rest, since the other methods use the controls it finds. A derived dialog then calls
 * ApplyToRooms and gives the result to FinishApply, which updates Changed, reports an incomplete
 * run and decides whether the dialog closes. Execute hands Changed back when the modal run ends.
 */
#include "RoomBulkChangeForm.h"

#include "app/dialogs/Hierarchy.h"
#include "app/dialogs/ModalRunner.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "widgets/ControlHelpers.h"
#include "storage/DataModuleForm.h"
#include "storage/ListFontAttributes.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjectContext.h"
#include "widgets/controls/TreeWidgetView.h"

#include <QAction>
#include <QButtonGroup>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

TRoomBulkChangeForm::TRoomBulkChangeForm(QWidget *owner, qint32 helpContext, QString sessionKey,
                                         QString endMessageKey)
    : TKVDialog(owner, helpContext), m_sessionKey(std::move(sessionKey)), m_endMessageKey(std::move(endMessageKey))
{
}

TRoomBulkChangeForm::~TRoomBulkChangeForm() = default;

void TRoomBulkChangeForm::SetupFrame()
{
    ItemView = findChild<QTreeWidget *>(QStringLiteral("ItemView"));
    AllButton = findChild<QRadioButton *>(QStringLiteral("AllButton"));
    SelectedButton = findChild<QRadioButton *>(QStringLiteral("SelectedButton"));
    StatusBar = findChild<QLabel *>(QStringLiteral("StatusBar"));
    // The assert below leaves OK out, so a form without a button of that name gets past this point
    // with a null pointer. The room template dialog connects its own okButton instead.
    OK = findChild<QPushButton *>(QStringLiteral("OK"));
    Cancel = findChild<QPushButton *>(QStringLiteral("Cancel"));
    Q_ASSERT(ItemView && AllButton && SelectedButton && StatusBar && Cancel);
    // The scope is a choice of its own, apart from any other radio buttons
    // the dialog places beside it.
    auto *scope = new QButtonGroup(this);
    scope->addButton(AllButton);
    scope->addButton(SelectedButton);

    ReverseSelectionItem = new QAction(QStringLiteral("Kijelölések átfordítása"), this);
    ReverseSelectionItem->setObjectName(QStringLiteral("ReverseSelectionItem"));
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    PopupMenu->addAction(ReverseSelectionItem);
    StatusBar->setStyleSheet(QStringLiteral("QLabel { color: red; font-weight: bold; }"));

    FinishForm();
    Changed = false;
    QFont font = ItemView->font();
    ListFontAttributes(ListFontAttributes::ListFont, true).AssignToFont(font, false);
    ItemView->setFont(font);
    ItemView->setHeaderHidden(true);
    ItemView->setColumnCount(1);
    ItemView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Double clicks tick; the dialog decides itself when a group folds.
    ItemView->setExpandsOnDoubleClick(false);
    ItemView->setContextMenuPolicy(Qt::CustomContextMenu);
    {
        ItemView->clear();
        if (TDataModuleForm *project = Program().Project) {
            TTreeWidgetView view(ItemView);
            const int root = project->FillGroupTree(
                Languages().TextOrKey(QStringLiteral("IDS_PRINTCATEGORY+3")), ItemCode::RoomGroup, view, true);
            project->AddItemsToTree(ItemCode::Room, view, root);
        }
        ItemView->expandAll();
    }
    THierarchy::SetAllStates(ItemView, THierarchy::Unchecked);
    // Sorting also fixes the order in which IncludedRooms walks the tree, and so the order of the
    // list handed to ChangeRooms.
    ItemView->sortItems(0, Qt::AscendingOrder);
    ShiftDown = false;
    Hierarchy = std::make_unique<THierarchy>(ItemView);
    AllButton->setChecked(true);

    connect(ItemView, &QTreeWidget::itemDoubleClicked, this, [this] { ItemDblClick(); });
    FollowShiftTicks(ItemView, ShiftDown);
    connect(ItemView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu->popup(ItemView->viewport()->mapToGlobal(at)); });
    connect(ReverseSelectionItem, &QAction::triggered, this, &TRoomBulkChangeForm::ReverseSelectionItemClick);
    connect(Cancel, &QPushButton::clicked, this, &TRoomBulkChangeForm::reject);
}

TRoomBulkChangeForm::Outcome TRoomBulkChangeForm::Execute()
{
    const int result = RunPlaced();
    // The two values are independent: with multi-change on, an apply that stored rooms followed by
    // Cancel gives Ok false and Changed true.
    return {result == IDOK, Changed};
}

void TRoomBulkChangeForm::reject()
{
    // QDialog sends Escape and the window's close box through reject as well, so they end with the
    // same code as the Cancel button.
    done(IDCANCEL);
}

void TRoomBulkChangeForm::ItemClick(Qt::KeyboardModifiers modifiers)
{
    ShiftDown = modifiers.testFlag(Qt::ShiftModifier);
}

void TRoomBulkChangeForm::ItemDblClick()
{
    QTreeWidgetItem *node = ItemView->currentItem();
    if (!node || !Hierarchy)
        return;
    // A group reacts to a double click only with Shift held; without it a stray double click would
    // tick or untick the whole branch.
    if (THierarchy::IsGroupNode(node) && !ShiftDown)
        return;
    // IncludedRooms ignores ticks while AllButton is chosen, so ticking a node has to switch the
    // scope for the tick to count.
    SelectedButton->setChecked(true);
    Hierarchy->ToggleNode(node);
}

void TRoomBulkChangeForm::ReverseSelectionItemClick()
{
    InvertTreeStates(ItemView);
}

QList<Reference> TRoomBulkChangeForm::IncludedRooms() const
{
    QList<Reference> rooms;
    TDataModuleForm *project = Program().Project;
    if (!project)
        return rooms;
    const bool all = AllButton->isChecked();
    for (QTreeWidgetItemIterator it(ItemView); *it; ++it) {
        const QTreeWidgetItem *node = *it;
        // The group ID is read from the parent node, so a node without a parent can't give a room
        // reference.
        if (THierarchy::IsGroupNode(node) || !node->parent())
            continue;
        if (!all && THierarchy::NodeState(node) != THierarchy::Checked)
            continue;
        Reference ref;
        ref.TypeCode = quint16(ItemCode::Room);
        ref.GroupID = THierarchy::NodeData(node->parent());
        // A successful FindItem makes the room the project's current item, which the name and ID
        // below are read from. No other lookup may come between them.
        if (!project->FindItem(ItemCode::Room, ref.GroupID, node->text(0)))
            continue; // deleted while the dialog was open
        ref.Name = project->CurrentItemName();
        ref.ID = project->CurrentItemID();
        rooms.append(ref);
    }
    return rooms;
}

QString TRoomBulkChangeForm::SessionName() const
{
    return Languages().TextOrKey(m_sessionKey);
}

bool TRoomBulkChangeForm::MultiChange()
{
    return Program().ProgramOptions && Program().ProgramOptions->EnabledMultiChange;
}

void TRoomBulkChangeForm::ClearStatus()
{
    StatusBar->clear();
}

void TRoomBulkChangeForm::ShowStatus(const QString &text)
{
    StatusBar->setText(text);
}

RoomBulkResult TRoomBulkChangeForm::ApplyToRooms(const RoomChange &change)
{
    return ApplyToRooms(IncludedRooms(), change);
}

RoomBulkResult TRoomBulkChangeForm::ApplyToRooms(const QList<Reference> &rooms, const RoomChange &change,
                                                 QList<Reference> *buildings)
{
    // ChangeRooms needs a buildings list in each case; this local one stands in when the caller
    // has no buildings of its own to add.
    QList<Reference> own;
    RoomBulkResult result =
        ChangeRooms(CurrentProjectContext(), rooms, SessionName(), change, buildings ? *buildings : own);
    return result;
}

// Runs once per apply, after ApplyToRooms, which does no end handling itself. Changed is only ever
// raised here, so a later apply that changes nothing doesn't hide what an earlier one stored.
void TRoomBulkChangeForm::FinishApply(const RoomBulkResult &result, bool closeWithoutChange, bool showEndMessage)
{
    LastResult = result;
    if (result.Changed > 0)
        Changed = true;
    const QString report = RoomBulkReport(result);
    if (!report.isEmpty()) {
        // A run that stopped or left rooms out says so and stays open, so
        // that the user sees what was done before going on.
        if (!result.StoppedBy.isEmpty())
            ShowStatus(result.StoppedBy);
        ShowMessageBox(this, report, MB_OK | MB_ICONEXCLAMATION, MainWindowCaption(this));
        // Only a stop keeps the dialog open at this point. With failed rooms alone the code goes
        // on: with multi-change off, three rooms changed and one failed shows the report and then
        // closes with IDOK.
        if (!result.StoppedBy.isEmpty())
            return;
    }
    if (!MultiChange()) {
        // With no room changed and closeWithoutChange false the dialog stays open, so the user can
        // alter the input or the ticks and try again.
        if (result.Changed > 0 || closeWithoutChange)
            done(IDOK);
        return;
    }
    if (showEndMessage && result.Changed > 0 && !m_endMessageKey.isEmpty())
        ShowMessageBox(this, Languages().TextOrKey(m_endMessageKey), MB_OK, MainWindowCaption(this));
}

QString RoomBulkReport(const RoomBulkResult &result)
{
    return BulkChangeReport(result, {"IDS_BULKCHANGEDROOMS", "IDS_BULKFAILEDROOMS", "IDS_BULKNOTREACHEDROOMS"});
}

QString BulkChangeReport(const RoomBulkResult &result, const BulkReportKeys &keys)
{
    if (result.Complete())
        return {};
    const auto text = [](const char *key) { return Languages().TextOrKey(QString::fromLatin1(key)); };
    const auto list = [](const QStringList &names) {
        return names.isEmpty() ? QStringLiteral("-") : names.join(QStringLiteral(", "));
    };
    QStringList lines;
    if (!result.StoppedBy.isEmpty())
        lines << text("IDS_BULKCHANGESTOPPED") + QLatin1Char(' ') + result.StoppedBy;
    // This line is written in each incomplete report, with a dash when no room was changed. The
    // failed and not reached lines appear only when they have entries. Rooms A and B changed and C
    // failed gives two lines, the first ending in "A, B".
    lines << text(keys.Changed) + QLatin1Char(' ') + list(result.ChangedRooms);
    if (!result.Failed.isEmpty())
        lines << text(keys.Failed) + QLatin1Char(' ') + result.Failed.join(QStringLiteral("; "));
    if (!result.NotReached.isEmpty())
        lines << text(keys.NotReached) + QLatin1Char(' ') + list(result.NotReached);
    return lines.join(QLatin1Char('\n'));
}
