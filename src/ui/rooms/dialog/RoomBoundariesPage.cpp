/*
 * Shows the boundaries of the room being edited and lets the user add, modify, reorder, copy,
 * rename, delete and drag them. Row i of the list stands for Boundaries[i], so handlers pass plain
 * indices and the list is refilled whenever the room's order or count changes. The room belongs to
 * the host, which is also asked to recalculate after changes other than moves and renames. The
 * host reaches the page through a registered section object, while buttons, context menu and mouse
 * events reach it through actions and an event filter.
 */
#include "RoomBoundariesPage.h"
#include "ui_RoomBoundariesPage.h"

#include "app/dialogs/ModalRunner.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "widgets/FormPlacement.h"
#include "widgets/FormTranslation.h"
#include "ui/fabric/FabricFormSupport.h"
#include "model/rooms/Room.h"
#include "widgets/listview/ListHeader.h"
#include "ui/structures/boundaries/BoundaryFormSupport.h"
#include "ui/structures/boundaries/SelectBoundarisForm.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>

// Outside any namespace: the resource's initialiser is a global function.
static void InitRoomDialogResources()
{
    // The static initialiser runs the registration once per process, however many pages are built.
    // It has to come before the cursor pixmap is loaded from the resource.
    static const bool done = [] {
        Q_INIT_RESOURCE(RoomDialog);
        return true;
    }();
    (void)done;
}

namespace {

const char *const DragFormat = "application/x-kalvend-room-boundary";

// Adapter between the host dialog and the page. The page is held by a QPointer, which turns null
// when the widget is destroyed, so later calls do nothing instead of touching a dead page.
class RoomBoundariesSection : public RoomDialogSection {
public:
    explicit RoomBoundariesSection(RoomDialogHost &host) : m_page(new TRoomBoundariesPage(host))
    {
        host.PlacePage(QStringLiteral("BoundarisPage"), m_page);
    }
    void Fill() override
    {
        if (m_page)
            m_page->UpdateBoundaryActions();
    }
    void Refresh(bool rebuild) override
    {
        if (m_page)
            m_page->FillBoundaryList(rebuild);
    }
    // Returns true only when an editor was open and has now been closed, so the caller can tell
    // whether there was a rename to end.
    bool EndRenaming(bool take) override
    {
        if (!m_page || !m_page->Renaming())
            return false;
        m_page->EndRenaming(take);
        return true;
    }

private:
    QPointer<TRoomBoundariesPage> m_page;
};

} // namespace

void RegisterRoomBoundariesSection()
{
    // Only a factory is stored here; a page is built each time the factory is run for a host.
    RegisterRoomDialogSection(QStringLiteral("Boundaries"),
                              [](RoomDialogHost &host) { return std::make_unique<RoomBoundariesSection>(host); });
}

TRoomBoundariesPage::TRoomBoundariesPage(RoomDialogHost &host, QWidget *parent)
    : QWidget(parent), m_host(host), m_ui(new Ui::TRoomBoundariesPage)
{
    m_ui->setupUi(this);
    TranslateForm(Languages(), this);
    TListViewWithHeader *list = m_ui->BoundarisList;
    list->Header()->setObjectName(QStringLiteral("ListHeader1"));
    ApplyListFont({list, list->Header()});
    SetUpListHeader(list->Header(), QStringLiteral("RoomBoundarisTitle"), QStringLiteral("RoomBoundaris1"),
                    &RoomBoundaryListDefaultColumns);
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setAcceptDrops(true);
    list->viewport()->setAcceptDrops(true);
    // Item views receive mouse and drag events on their viewport, not on the list widget itself,
    // so the filter has to sit there.
    list->viewport()->installEventFilter(this);
    list->Header()->OnClick = [this] { ClickHeader(); };
    InitRoomDialogResources();
    // The format is named because the resource path has no extension. A failed load leaves a null
    // pixmap, which the drag code checks before use.
    m_dragCursor = QPixmap(QStringLiteral(":/cursors/MinACursor"), "XPM");

    // The first field is a reference to the page's own action pointer, so the loop below fills
    // those members. The captions come from the buttons, which TranslateForm has already
    // translated by now.
    const struct {
        QAction *&action;
        const char *name;
        QString caption;
        void (TRoomBoundariesPage::*run)();
        QPushButton *button;
    } actions[] = {
        {ModifyAction, "ModifyAction", m_ui->ModifyPanelButton->text(), &TRoomBoundariesPage::ModifyActionExecute,
         m_ui->ModifyPanelButton},
        {MoveUpAction, "MoveUpAction", m_ui->MoveUpButton->text(), &TRoomBoundariesPage::MoveUpActionExecute,
         m_ui->MoveUpButton},
        {MoveDownAction, "MoveDownAction", m_ui->MoveDownButton->text(), &TRoomBoundariesPage::MoveDownActionExecute,
         m_ui->MoveDownButton},
        {CopyAction, "CopyAction", m_ui->CopyPanelButton->text(), &TRoomBoundariesPage::CopyActionExecute,
         m_ui->CopyPanelButton},
        {RenameAction, "RenameAction", m_ui->RenameButton->text(), &TRoomBoundariesPage::RenameActionExecute,
         m_ui->RenameButton},
        {DeleteAction, "DeleteAction", m_ui->DeletePanelButton->text(), &TRoomBoundariesPage::DeleteActionExecute,
         m_ui->DeletePanelButton},
    };
    list->setContextMenuPolicy(Qt::ActionsContextMenu);
    // A button only triggers its action, and follows the action's enabled state through the
    // changed signal, so enabling code deals with actions alone. The lambda copies the table entry
    // because the table is gone once the constructor returns.
    for (const auto &a : actions) {
        a.action = new QAction(a.caption, this);
        a.action->setObjectName(QString::fromLatin1(a.name));
        connect(a.action, &QAction::triggered, this, a.run);
        connect(a.button, &QPushButton::clicked, a.action, &QAction::trigger);
        connect(a.action, &QAction::changed, a.button, [a] { a.button->setEnabled(a.action->isEnabled()); });
        list->addAction(a.action);
    }
    connect(m_ui->AddPanelsButton, &QPushButton::clicked, this, &TRoomBoundariesPage::AddPanelsButtonClick);
    connect(list, &QTreeWidget::itemSelectionChanged, this, &TRoomBoundariesPage::UpdateBoundaryActions);
    // A double click bypasses the action and its enabled state, so ModifyActionExecute has to
    // check the index itself.
    connect(list, &QTreeWidget::itemDoubleClicked, this, &TRoomBoundariesPage::ModifyActionExecute);
    UpdateBoundaryActions();
}

TRoomBoundariesPage::~TRoomBoundariesPage() = default;

int TRoomBoundariesPage::Selected() const
{
    return SelectedRowIndex(m_ui->BoundarisList);
}

// The actions are updated explicitly because selecting the row that is already selected emits no
// signal, although the row count may have changed.
void TRoomBoundariesPage::Select(int index)
{
    SelectRowIndex(m_ui->BoundarisList, index);
    UpdateBoundaryActions();
}

// Without rebuild only the texts of the existing rows are replaced, which keeps selection and
// scroll position. A row count that differs from the room's forces a rebuild, since rows and
// boundaries would no longer pair up.
void TRoomBoundariesPage::FillBoundaryList(bool rebuild)
{
    TListViewWithHeader *list = m_ui->BoundarisList;
    Room &room = m_host.EditedRoom();
    const int count = int(room.Boundaries.size());
    if (!rebuild && list->topLevelItemCount() != count)
        rebuild = true;
    // Read before clear(), which drops the selection; it is restored below if the index still
    // exists.
    const int selected = Selected();
    if (rebuild) {
        list->clear();
        list->scrollToTop();
        // The header scrolls with the list: back to its first column.
        list->horizontalScrollBar()->setValue(0);
    }
    const TListHeaderFormat &format = list->Header()->Format;
    for (int i = 0; i < count; ++i) {
        Boundary &boundary = room.Boundaries[size_t(i)];
        // Set before FillListItem, so that each row's texts are made with the host's selected hour
        // in place.
        boundary.ShownHour = qint16(m_host.SelectedHour());
        TListItem texts;
        boundary.FillListItem(texts, &format);
        // Constructing the item with the list as parent appends it, so new rows come out in
        // boundary order.
        QTreeWidgetItem *row = rebuild ? new QTreeWidgetItem(list) : list->topLevelItem(i);
        list->SetRowTexts(row, ListItemTexts(texts));
    }
    if (rebuild && selected >= 0 && selected < count)
        Select(selected);
    UpdateBoundaryActions();
}

void TRoomBoundariesPage::ClickHeader()
{
    if (m_ui->BoundarisList->Header()->ChangeColumnsPropertis())
        FillBoundaryList(true);
}

// Of three rows, row 0 cannot move up and row 2 cannot move down. The test for a selection is
// needed for moving down too, because -1 would pass the comparison with count - 1.
void TRoomBoundariesPage::UpdateBoundaryActions()
{
    const int selected = Selected();
    const int count = m_ui->BoundarisList->topLevelItemCount();
    const bool any = selected >= 0;
    for (QAction *action : {ModifyAction, CopyAction, RenameAction, DeleteAction})
        if (action)
            action->setEnabled(any);
    if (MoveUpAction)
        MoveUpAction->setEnabled(any && selected > 0);
    if (MoveDownAction)
        MoveDownAction->setEnabled(any && selected < count - 1);
}

void TRoomBoundariesPage::AddPanelsButtonClick()
{
    {
        // The inner block destroys the form before the list is refilled. The form gets the edited
        // room itself and its result is not looked at, so the refill happens however it was
        // closed.
        TSelectBoundarisForm form(m_host.DialogWidget(), m_host.EditedRoom());
        RunModalPlaced(form);
    }
    FillBoundaryList(true);
    m_host.Recalculate(false);
}

void TRoomBoundariesPage::ModifyActionExecute()
{
    const int index = Selected();
    Room &room = m_host.EditedRoom();
    if (index < 0 || index >= int(room.Boundaries.size()))
        return;
    const BoundaryDialogServices &services = BoundaryServices();
    if (!services.ModifyBoundary) {
        ShowMessageBox(m_host.DialogWidget(), BoundaryNotAvailableText(), MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    // The dialog works on a copy, so a refusal leaves the room's boundary as it was.
    Boundary copy(room.Boundaries[size_t(index)]);
    if (!services.ModifyBoundary(m_host.DialogWidget(), copy, room.Compass))
        return;
    room.Boundaries[size_t(index)] = copy;
    FillBoundaryList(false);
    m_host.Recalculate(false);
}

void TRoomBoundariesPage::MoveUpActionExecute()
{
    const int index = Selected();
    if (index <= 0)
        return;
    m_host.EditedRoom().SwapBoundaries(index, index - 1);
    FillBoundaryList(false);
    // The selection follows the moved boundary, so repeated clicks carry the same one further:
    // from row 2 to 1, then to 0.
    Select(index - 1);
    m_ui->BoundarisList->setFocus();
}

void TRoomBoundariesPage::MoveDownActionExecute()
{
    const int index = Selected();
    Room &room = m_host.EditedRoom();
    // Also covers an empty room and the last row, which has no neighbour below to swap with.
    if (index < 0 || index + 1 >= int(room.Boundaries.size()))
        return;
    room.SwapBoundaries(index, index + 1);
    FillBoundaryList(false);
    Select(index + 1);
    m_ui->BoundarisList->setFocus();
}

void TRoomBoundariesPage::CopyActionExecute()
{
    const int index = Selected();
    Room &room = m_host.EditedRoom();
    if (index >= 0 && index < int(room.Boundaries.size())) {
        const Boundary copy(room.Boundaries[size_t(index)]);
        room.Boundaries.push_back(copy);
        FillBoundaryList(true);
        m_host.Recalculate(true);
        // The copy goes to the end while the selection stays on the original: copying row 1 of 4
        // adds row 4 and leaves row 1 selected.
        Select(index);
    }
    m_ui->BoundarisList->setFocus();
}

void TRoomBoundariesPage::DeleteActionExecute()
{
    const int index = Selected();
    Room &room = m_host.EditedRoom();
    // When DeleteBoundary returns false, neither the list nor the calculation is touched.
    if (index >= 0 && room.DeleteBoundary(index, true)) {
        FillBoundaryList(true);
        m_host.Recalculate(true);
        const int count = int(room.Boundaries.size());
        // Selects the row that moved into the gap, or the new last one. Deleting row 3 of 4 leaves
        // three rows and selects min(3, 2) = 2; an emptied list gets -1.
        Select(count == 0 ? -1 : std::min(index, count - 1));
    }
    m_ui->BoundarisList->setFocus();
}

void TRoomBoundariesPage::RenameActionExecute()
{
    const int index = Selected();
    TListViewWithHeader *list = m_ui->BoundarisList;
    QTreeWidgetItem *row = index >= 0 ? list->topLevelItem(index) : nullptr;
    // Only one editor can be open; a second request while renaming is ignored.
    if (!row || m_renameEdit)
        return;
    m_renameRow = index;
    auto *edit = new QLineEdit(list->viewport());
    edit->setObjectName(QStringLiteral("BoundarisListEditor"));
    edit->setText(row->text(0));
    // The editor is a child of the viewport, laid over the row and cut to the width of the first
    // column, which shows the name.
    edit->setGeometry(list->visualItemRect(row).adjusted(0, 0, 0, 0).intersected(
        QRect(0, list->visualItemRect(row).top(), list->columnWidth(0), list->visualItemRect(row).height())));
    edit->selectAll();
    edit->installEventFilter(this);
    // editingFinished comes on Enter and also on loss of focus, so clicking elsewhere takes the
    // new name.
    connect(edit, &QLineEdit::editingFinished, this, [this] {
        if (m_renameEdit)
            EndRenaming(true);
    });
    m_renameEdit = edit;
    edit->show();
    edit->setFocus();
}

void TRoomBoundariesPage::EndRenaming(bool take)
{
    if (!m_renameEdit)
        return;
    QLineEdit *edit = m_renameEdit;
    // Cleared before the editor is hidden: hiding takes the focus away and can emit
    // editingFinished, whose handler would otherwise end the renaming a second time.
    m_renameEdit = nullptr;
    const int row = m_renameRow;
    m_renameRow = -1;
    QTreeWidgetItem *item = m_ui->BoundarisList->topLevelItem(row);
    // On cancel the row's present text is used, which BoundarisListEdited sees as no change.
    const QString text = take ? edit->text() : (item ? item->text(0) : QString());
    edit->setObjectName(QString());
    edit->hide();
    // Deletion is deferred because this call may come from the editor's own signal or key event,
    // with the editor still on the call stack.
    edit->deleteLater();
    BoundarisListEdited(row, text);
    m_ui->BoundarisList->setFocus();
}

void TRoomBoundariesPage::BoundarisListEdited(int row, const QString &text)
{
    Room &room = m_host.EditedRoom();
    QTreeWidgetItem *item = m_ui->BoundarisList->topLevelItem(row);
    // topLevelItem returns null for a negative row, so the null test also protects the cast to
    // size_t below.
    if (!item || row >= int(room.Boundaries.size()) || text == item->text(0))
        return;
    room.Boundaries[size_t(row)].Name = text;
    item->setText(0, text);
}

// Both indices must exist and differ, and neither boundary may be length based. Empty space below
// the rows arrives as target -1 and is refused.
bool TRoomBoundariesPage::CanDrop(int dragged, int target) const
{
    const Room &room = m_host.EditedRoom();
    const int count = int(room.Boundaries.size());
    if (dragged < 0 || dragged >= count || target < 0 || target >= count || dragged == target)
        return false;
    return !room.Boundaries[size_t(dragged)].Type.IsLengthBased() &&
           !room.Boundaries[size_t(target)].Type.IsLengthBased();
}

bool TRoomBoundariesPage::DropBoundary(int dragged, int target)
{
    if (!CanDrop(dragged, target))
        return false;
    Room &room = m_host.EditedRoom();
    // The target comes first and the dragged boundary second, the reverse of this method's own
    // parameters.
    Boundary::AddOpeningArea(this, room.Boundaries[size_t(target)], room.Boundaries[size_t(dragged)]);
    FillBoundaryList(false);
    m_host.Recalculate(false);
    return true;
}

// Watches two objects: the rename editor, for Escape only, and the list's viewport, for dragging
// one boundary onto another. Presses and short moves are passed on, so normal selection still
// works.
bool TRoomBoundariesPage::eventFilter(QObject *watched, QEvent *event)
{
    TListViewWithHeader *list = m_ui->BoundarisList;
    if (watched == m_renameEdit && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        EndRenaming(false);
        // Consumed, because an Escape passed on could reach the surrounding dialog and close it.
        return true;
    }
    if (watched != list->viewport())
        return QWidget::eventFilter(watched, event);
    const auto rowAt = [list](const QPoint &p) {
        QTreeWidgetItem *item = list->itemAt(p);
        return item ? list->indexOfTopLevelItem(item) : -1;
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Every press forgets the earlier candidate; only a left press on a boundary that is not
        // length based sets a new one.
        m_dragRow = -1;
        if (mouse->button() == Qt::LeftButton) {
            const int row = rowAt(mouse->position().toPoint());
            const Room &room = m_host.EditedRoom();
            if (row >= 0 && row < int(room.Boundaries.size()) && !room.Boundaries[size_t(row)].Type.IsLengthBased()) {
                m_dragRow = row;
                m_pressPoint = mouse->position().toPoint();
            }
        }
        break;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The distance is the sum of both axes: with a threshold of 10, a move of 6 across and 4
        // down starts the drag.
        if (m_dragRow >= 0 && (mouse->buttons() & Qt::LeftButton) &&
            (mouse->position().toPoint() - m_pressPoint).manhattanLength() >= QApplication::startDragDistance()) {
            auto *drag = new QDrag(list);
            auto *data = new QMimeData;
            // The payload is the row index as decimal text, read back with toInt on drag moves and
            // on the drop.
            data->setData(QString::fromLatin1(DragFormat), QByteArray::number(m_dragRow));
            drag->setMimeData(data);
            if (!m_dragCursor.isNull())
                drag->setDragCursor(m_dragCursor, Qt::MoveAction);
            // exec returns only when the drag has ended; the enter, move and drop events pass
            // through this same filter meanwhile. The row is then reset so that further moves do
            // not start another drag.
            drag->exec(Qt::MoveAction);
            m_dragRow = -1;
            return true;
        }
        break;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        const bool ours = drag->source() == list && drag->mimeData()->hasFormat(QString::fromLatin1(DragFormat));
        const int dragged = ours ? drag->mimeData()->data(QString::fromLatin1(DragFormat)).toInt() : -1;
        // Enter is accepted over any row, since Qt sends no further moves to a widget that refused
        // it. Each move then decides by the row under the pointer.
        if (ours && (event->type() == QEvent::DragEnter || CanDrop(dragged, rowAt(drag->position().toPoint()))))
            drag->acceptProposedAction();
        else
            drag->ignore();
        // Handled here in full, so the view's own drag code cannot override the answer.
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (drop->source() == list && drop->mimeData()->hasFormat(QString::fromLatin1(DragFormat))) {
            const int dragged = drop->mimeData()->data(QString::fromLatin1(DragFormat)).toInt();
            // The row under the pointer is looked up again and DropBoundary repeats the CanDrop
            // test, so the drop does not rely on the last move event.
            if (DropBoundary(dragged, rowAt(drop->position().toPoint())))
                drop->acceptProposedAction();
        }
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
