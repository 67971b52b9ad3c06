#include "ErrorMDIForm.h"

#include "GlobalMessages.h"
#include "TitleResource.h"

#include "core/DBItem.h"
#include "core/Exception.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "widgets/FormTranslation.h"
#include "widgets/Help.h"
#include "widgets/listview/ListHeader.h"
#include "platform/Registry.h"
#include "storage/DataModuleForm.h"
#include "storage/ListFontAttributes.h"
#include "storage/ProgramOptions.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTreeWidget>
#include <QStyledItemDelegate>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>


namespace {

// A wrapped cell is as tall as its lines at its column's width: the tree
// view asks the delegate for a row's height without a rectangle, so the
// column's width is given here.
class TWrappedCellDelegate : public QStyledItemDelegate {
public:
    explicit TWrappedCellDelegate(QTreeView *view) : QStyledItemDelegate(view), m_view(view) {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem sized(option);
        // The style wraps only within a valid rectangle: any height.
        sized.rect = QRect(0, 0, m_view->header()->sectionSize(index.column()), 1 << 16);
        return QStyledItemDelegate::sizeHint(sized, index);
    }

private:
    QTreeView *m_view;
};

QString WindowTitle()
{
    const QString text = Languages().GetLanguageText(QStringLiteral("IDS_PRINTCATEGORY+7"));
    return text.isEmpty() ? QStringLiteral("Hibalista") : text;
}

} // namespace

TErrorMDIForm::TErrorMDIForm(QWidget *owner, TDataModuleForm *project, std::unique_ptr<ErrorWindowFrame> frame)
    : QWidget(owner), Project(project), m_frame(std::move(frame))
{
    setObjectName(QStringLiteral("TErrorMDIForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    SetFormHelpContext(this, HelpContext);
    setWindowTitle(QStringLiteral("MDI Child"));

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);
    TreeView = new QTreeWidget(Splitter1);
    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setHeaderHidden(true);
    TreeView->setColumnCount(1);
    Panel1 = new QWidget(Splitter1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    ItemsView = new TListViewWithHeader(Panel1);
    ItemsView->setObjectName(QStringLiteral("ItemsView"));
    ItemsView->setRootIsDecorated(false);
    // A remark is a sentence or two: it wraps in its cell, its row as tall
    // as its lines, rather than being cut off at the column's edge.
    ItemsView->setUniformRowHeights(false);
    ItemsView->setWordWrap(true);
    ItemsView->setItemDelegate(new TWrappedCellDelegate(ItemsView));
    ItemsView->setSelectionMode(QAbstractItemView::SingleSelection);
    ItemsView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ItemsView->header()->setToolTip(Languages().GetLanguageText(QStringLiteral("IDS_LISTHEADERSORTHINT")));
    ItemsView->header()->setSectionsClickable(true);
    ItemsView->header()->setStretchLastSection(false);
    auto *panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(ItemsView);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Splitter1);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);

    ChangeColumn = new QAction(QStringLiteral("Fejléc átméretezés..."), this);
    ChangeColumn->setObjectName(QStringLiteral("ChangeColumn"));
    addAction(ChangeColumn);

    TranslateForm(Languages(), this);
    setWindowTitle(WindowTitle());
    if (m_frame)
        setWindowIcon(m_frame->ImageListIcon(16));


    const ListFontAttributes listFont(ListFontAttributes::ListFont, true);
    for (QWidget *w : {static_cast<QWidget *>(TreeView), static_cast<QWidget *>(ItemsView),
                       static_cast<QWidget *>(ItemsView->header())}) {
        QFont font = w->font();
        listFont.AssignToFont(font, false);
        w->setFont(font);
    }
    // The column format ErrorTitle with the user's order and settings, kept
    // under the list name.
    TListHeader *header = ListHeader1();
    header->Format = ErrorTitleFormat();
    header->RegistryName = ListName();
    header->OnClick = [this] { ChangeColumnExecute(); };
    header->StyleChanged();
    header->LoadFromRegistry(ProductKeyName());
    // The user widens the columns by dragging their edges; the remark's
    // takes what the others leave (FitRemarkColumn).
    header->setSectionResizeMode(QHeaderView::Interactive);

    // The tree's width the user chose, in pixels as it was stored.
    TRegistry reg;
    if (OpenProductRegistryKey(reg) && reg.OpenKey(QStringLiteral("SplitPositions"), true))
        if (const std::optional<qint32> width = reg.ReadInteger(SplitPositionName()); width && *width > 0) {
            m_chosenTreeWidth = *width;
            Splitter1->setSizes({*width, qMax(200, 3 * *width)});
        }

    SelectedText.clear();
    SelectedKind = 0;
    TGlobalMessages &checker = GlobalMessages();
    checker.BuildKindTree(TreeView);
    checker.CheckCertificates();
    checker.CountKinds(TreeView);
    MarkCategories();
    FitTreeView();

    connect(Splitter1, &QSplitter::splitterMoved, this,
            [this] { m_chosenTreeWidth = std::max(1, Splitter1->sizes().value(0)); });
    connect(TreeView, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *node) { Guarded(this, [&] { OnChange(node); }); });
    connect(ItemsView, &QTreeWidget::itemDoubleClicked, this, [this] { Guarded(this, [&] { ItemModify(); }); });
    connect(ChangeColumn, &QAction::triggered, this, [this] { ChangeColumnExecute(); });
    ItemsView->installEventFilter(this);
    ItemsView->viewport()->installEventFilter(this);

    // The window opens on the first category that holds entries (the first
    // shown one when none does) and lists what its kinds hold.
    QTreeWidgetItem *first = nullptr;
    for (int i = 0; i < TreeView->topLevelItemCount(); ++i) {
        QTreeWidgetItem *top = TreeView->topLevelItem(i);
        if (top->isHidden())
            continue;
        if (!first)
            first = top;
        if (StandsOut(top->text(0))) {
            first = top;
            break;
        }
    }
    if (first)
        TreeView->setCurrentItem(first);
}

TErrorMDIForm::~TErrorMDIForm()
{
    // A width of the fit's own is not stored: the next opening fits the
    // tree to what it then holds.
    const int width = TreeView->width();
    if (m_chosenTreeWidth == 0 && width == m_fittedTreeWidth)
        return;
    TRegistry reg;
    if (OpenProductRegistryKey(reg) && reg.OpenKey(QStringLiteral("SplitPositions"), true))
        reg.WriteInteger(SplitPositionName(), width);
}

TListHeaderFormat TErrorMDIForm::ErrorTitleFormat()
{
    // The resource gives the widths apart, in display order.
    TitleResource title = ReadTitleResource(QStringLiteral("ERRORTITLE"), QStringLiteral("ErrorTitle"));
    for (int position = 0; position < title.Format.ColumnCount(); ++position)
        if (TListHeaderFormatCol *column = title.Format.GetColumn(position))
            column->Width = qint16(title.Widths.value(position, 20));
    return title.Format;
}

TListHeader *TErrorMDIForm::ListHeader1() const
{
    return static_cast<TListViewWithHeader *>(ItemsView)->Header();
}

const TListHeaderFormat &TErrorMDIForm::ColumnFormat() const
{
    return ListHeader1()->Format;
}

QString TErrorMDIForm::NodeCaption(const QTreeWidgetItem *node)
{
    if (!node)
        return WindowTitle();
    // The window is the error list whichever category is chosen.
    QStringList parts;
    for (const QTreeWidgetItem *n = node; n; n = n->parent())
        parts.prepend(n->text(0));
    parts.prepend(WindowTitle());
    return parts.join(QStringLiteral(" - "));
}

bool TErrorMDIForm::StandsOut(const QString &nodeText)
{
    return !nodeText.endsWith(QLatin1String("[0]"));
}

void TErrorMDIForm::MarkCategories()
{
    const QFont base = TreeView->font();
    for (QTreeWidgetItemIterator it(TreeView); *it; ++it) {
        QFont font = base;
        font.setBold(StandsOut((*it)->text(0)));
        (*it)->setFont(0, font);
        // Read whole where the tree is too narrow for it.
        (*it)->setToolTip(0, (*it)->text(0));
    }
}

int TErrorMDIForm::TreeContentWidth() const
{
    // Collapsed nodes count too: expanding one does not make the tree jump.
    const QAbstractItemModel *model = TreeView->model();
    QAbstractItemDelegate *delegate = TreeView->itemDelegate();
    QStyleOptionViewItem option;
    option.initFrom(TreeView);
    option.font = TreeView->font();
    option.fontMetrics = QFontMetrics(option.font);
    option.decorationSize = TreeView->iconSize();
    const int rootLevel = TreeView->rootIsDecorated() ? 1 : 0;
    int widest = 0;
    const std::function<void(const QModelIndex &, int)> walk = [&](const QModelIndex &parent, int depth) {
        for (int row = 0; row < model->rowCount(parent); ++row) {
            if (TreeView->isRowHidden(row, parent))
                continue;
            const QModelIndex index = model->index(row, 0, parent);
            widest = std::max(widest, (depth + rootLevel) * TreeView->indentation()
                                          + delegate->sizeHint(option, index).width());
            walk(index, depth + 1);
        }
    };
    walk(QModelIndex(), 0);
    // The vertical scroll bar is allowed for: the expanded tree is taller
    // than the window.
    return widest + 2 * TreeView->frameWidth() + TreeView->verticalScrollBar()->sizeHint().width();
}

void TErrorMDIForm::FitTreeView()
{
    if (m_chosenTreeWidth > 0)
        return;
    const int total = Splitter1->width() - Splitter1->handleWidth();
    const int width = std::min(TreeContentWidth(), int(TreeWidthShare * total));
    if (width <= 0)
        return;
    Splitter1->setSizes({width, std::max(0, total - width)});
    m_fittedTreeWidth = TreeView->width();
}

void TErrorMDIForm::UpdateCaption()
{
    setWindowTitle(NodeCaption(TreeView->currentItem()));
}

void TErrorMDIForm::OnChange(QTreeWidgetItem *node)
{
    UpdateCaption();
    if (!node) {
        ItemsView->clear();
        return;
    }
    SelectedText = node->text(0);
    SelectedKind = node->data(0, Qt::UserRole).toInt();
    FillList();
}

void TErrorMDIForm::FillList()
{
    ItemsView->setUpdatesEnabled(false);
    ItemsView->clear();
    ItemsView->horizontalScrollBar()->setValue(0);
    // A kind lists its entries, a category those of every kind below it, in
    // the tree's order.
    QList<TListItem> rows;
    if (QTreeWidgetItem *node = TreeView->currentItem(); node && !SelectedText.isEmpty()) {
        QList<QTreeWidgetItem *> pending{node};
        while (!pending.isEmpty()) {
            QTreeWidgetItem *n = pending.takeFirst();
            if (const QVariant kind = n->data(0, Qt::UserRole); kind.isValid() && kind.toInt() != 0)
                GlobalMessages().FillErrorList(kind.toInt(), rows, &ListHeader1()->Format);
            for (int c = n->childCount() - 1; c >= 0; --c)
                pending.prepend(n->child(c));
        }
    }
    // The rows are made apart and join the list in one insertion: the view
    // and whoever follows it (a screen reader) hear of one change, not of
    // each row and cell.
    QList<QTreeWidgetItem *> items;
    items.reserve(rows.size());
    for (const TListItem &row : std::as_const(rows)) {
        auto *item = new QTreeWidgetItem;
        // A note wider than its column is read whole as the cell's tip.
        item->setText(0, row.Caption);
        item->setToolTip(0, row.Caption);
        for (qsizetype c = 0; c < row.SubItems.size(); ++c) {
            item->setText(int(c + 1), row.SubItems[c]);
            item->setToolTip(int(c + 1), row.SubItems[c]);
        }
        item->setData(0, Qt::UserRole, row.Data);
        items << item;
    }
    ItemsView->addTopLevelItems(items);
    FitRemarkColumn();
    ItemsView->setUpdatesEnabled(true);
}

int TErrorMDIForm::RemarkColumn() const
{
    for (int section = 0; section < ItemsView->columnCount(); ++section)
        if (const TListHeaderFormatCol *column = ListHeader1()->ColumnOfSection(section); column && column->ID == 2)
            return section;
    return -1;
}

void TErrorMDIForm::FitRemarkColumn()
{
    const int remark = RemarkColumn();
    if (remark < 0)
        return;
    QHeaderView *header = ItemsView->header();
    int others = 0;
    for (int section = 0; section < header->count(); ++section)
        if (section != remark && !header->isSectionHidden(section))
            others += header->sectionSize(section);
    const TListHeaderFormatCol *column = ListHeader1()->ColumnOfSection(remark);
    const int own = column ? column->Width * ListHeader1()->CharWidth : 0;
    const int width = std::max(own, ItemsView->viewport()->width() - others);
    if (width == header->sectionSize(remark))
        return;
    header->resizeSection(remark, width);
    // The wrapped rows take their heights at the new width.
    ItemsView->doItemsLayout();
}

void TErrorMDIForm::RefreshView()
{
    QTreeWidgetItem *selected = TreeView->currentItem();
    {
        // The recount sorts the nodes in place; the selection stays and is
        // no change of the user's.
        const QSignalBlocker block(TreeView);
        GlobalMessages().CheckCertificates();
        GlobalMessages().CountKinds(TreeView);
    }
    MarkCategories();
    FitTreeView();
    if (selected)
        SelectedText = selected->text(0);
    UpdateCaption();
    FillList();
}

void TErrorMDIForm::ItemModify()
{
    QTreeWidgetItem *row = ItemsView->currentItem();
    if (!row)
        return;
    const int index = row->data(0, Qt::UserRole).toInt();
    TGlobalMessages &checker = GlobalMessages();
    bool refresh = false;
    if (m_frame && m_frame->NetworkCalculated()) {
        if (checker.ModifyGraphObject(this, index)) {
            m_frame->NetworkElementChanged();
            refresh = true;
        }
    } else {
        qint16 type = 0;
        std::unique_ptr<DBItem> item = checker.LoadErrorItem(index, type);
        if (!item || !Project)
            return; // deleted or renamed since: nothing to open
        // The edit and what it stores are one step of undo.
        SessionScope session(*Project, Languages().TextOrKey(QStringLiteral("IDS_SSMODIFY")) + item->GetName());
        if (item->Modify(this)) {
            refresh = true;
            if (Project->FindItem(type, item->GetGroup(), item->GetName()) && item->SaveToDB(*Project)) {
                // The checker's summaries of the kind describe the stored
                // item before the edit.
                if (const DBItemKind *kind = FindKindByItemCode(type))
                    checker.InvalidateType(kind->FactoryType);
            }
        }
    }
    if (!refresh)
        return;
    if (m_frame)
        m_frame->RefreshChildWindows();
    else
        RefreshView();
}

void TErrorMDIForm::ChangeColumnExecute()
{
    // The header's column dialog stores the layout under the list name; the
    // rows are filled again in the new order.
    if (ListHeader1()->ChangeColumnsPropertis())
        FillList();
}

bool TErrorMDIForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ItemsView->viewport() && event->type() == QEvent::Resize)
        FitRemarkColumn();
    if (watched == ItemsView && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            Guarded(this, [&] { ItemModify(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TErrorMDIForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A larger window leaves the tree room for more of its widest node.
    FitTreeView();
}

void TErrorMDIForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        ShowHelp(HelpContext);
        return;
    }
    QWidget::keyPressEvent(event);
}
