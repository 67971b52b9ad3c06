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
#include "widgets/TreeViewHelpers.h"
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
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <cmath>

namespace {

QString WindowTitle()
{
    const QString text = Languages().GetLanguageText(QStringLiteral("IDS_PRINTCATEGORY+7"));
    return text.isEmpty() ? QStringLiteral("Hibalista") : text;
}

float ListScaling()
{
    return ListHeaderDisplay::FScaling > 0 ? ListHeaderDisplay::FScaling : 1.0f;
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
    ItemsView = new QTreeWidget(Panel1);
    ItemsView->setObjectName(QStringLiteral("ItemsView"));
    ItemsView->setRootIsDecorated(false);
    ItemsView->setUniformRowHeights(true);
    ItemsView->setSelectionMode(QAbstractItemView::SingleSelection);
    ItemsView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ItemsView->header()->setObjectName(QStringLiteral("ListHeader1"));
    ItemsView->header()->setToolTip(QStringLiteral("Átrendezéshez kattintson a fejlécen."));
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
    Splitter1->setSizes({220, 500});

    ChangeColumn = new QAction(QStringLiteral("Fejléc átméretezés..."), this);
    ChangeColumn->setObjectName(QStringLiteral("ChangeColumn"));
    addAction(ChangeColumn);

    TranslateForm(Languages(), this);
    setWindowTitle(WindowTitle());
    if (m_frame)
        setWindowIcon(m_frame->ImageListIcon(16));

    const TitleResource title = ReadTitleResource(QStringLiteral("ERRORTITLE"), QStringLiteral("ErrorTitle"));
    m_format = title.Format;
    m_widths = title.Widths;

    const ListFontAttributes listFont(ListFontAttributes::ListFont, true);
    for (QWidget *w : {static_cast<QWidget *>(TreeView), static_cast<QWidget *>(ItemsView),
                       static_cast<QWidget *>(ItemsView->header())}) {
        QFont font = w->font();
        listFont.AssignToFont(font, false);
        w->setFont(font);
    }
    // The list headers keep no user column order yet: the built-in order
    // stands (ListName names the layout once they do).
    BuildColumns();

    // The stored width is independent of the list scaling (see the
    // destructor), so the scaling applies again here.
    TRegistry reg;
    if (OpenProductRegistryKey(reg) && reg.OpenKey(QStringLiteral("SplitPositions"), true))
        if (const std::optional<qint32> width = reg.ReadInteger(SplitPositionName()); width && *width > 0) {
            const int pixels = int(double(*width) * double(ListScaling()));
            Splitter1->setSizes({pixels, qMax(200, 3 * pixels)});
        }

    SelectedText.clear();
    SelectedKind = 0;
    TGlobalMessages &checker = GlobalMessages();
    checker.BuildKindTree(TreeView);
    checker.CountKinds(TreeView);
    MarkCategories();

    connect(TreeView, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *node) { Guarded(this, [&] { OnChange(node); }); });
    connect(ItemsView, &QTreeWidget::itemDoubleClicked, this, [this] { Guarded(this, [&] { ItemModify(); }); });
    connect(ItemsView->header(), &QHeaderView::sectionClicked, this, [this] { ChangeColumnExecute(); });
    connect(ChangeColumn, &QAction::triggered, this, [this] { ChangeColumnExecute(); });
    ItemsView->installEventFilter(this);
}

TErrorMDIForm::~TErrorMDIForm()
{
    AdjustTreeView(TreeView);
    TRegistry reg;
    if (OpenProductRegistryKey(reg) && reg.OpenKey(QStringLiteral("SplitPositions"), true))
        reg.WriteInteger(SplitPositionName(),
                         qint32(std::trunc(double(TreeView->width()) / double(ListScaling()))));
}

TListHeaderFormat TErrorMDIForm::ErrorTitleFormat()
{
    return ReadTitleResource(QStringLiteral("ERRORTITLE"), QStringLiteral("ErrorTitle")).Format;
}

void TErrorMDIForm::BuildColumns()
{
    // One list column per shown column of the format, in display order,
    // as the rows are filled.
    QStringList titles;
    QList<int> widths;
    for (int position = 0; position < m_format.ColumnCount(); ++position) {
        const TListHeaderFormatCol *column = m_format.GetColumn(position);
        if (!column || !column->Visible)
            continue;
        titles << column->Texts().value(0);
        widths << m_widths.value(position, 20);
    }
    ItemsView->setColumnCount(qMax(1, int(titles.size())));
    ItemsView->setHeaderLabels(titles);
    const int charWidth = qMax(1, ItemsView->fontMetrics().averageCharWidth());
    for (int c = 0; c < widths.size(); ++c)
        ItemsView->header()->resizeSection(c, widths[c] * charWidth);
}

QString TErrorMDIForm::NodeCaption(const QTreeWidgetItem *node)
{
    if (!node)
        return WindowTitle();
    QStringList parts;
    for (const QTreeWidgetItem *n = node; n; n = n->parent())
        parts.prepend(n->text(0));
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
    }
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
    if (!SelectedText.isEmpty() && SelectedKind != 0)
        GlobalMessages().FillErrorList(SelectedKind, ItemsView, &m_format);
    ItemsView->setUpdatesEnabled(true);
}

void TErrorMDIForm::RefreshView()
{
    QTreeWidgetItem *selected = TreeView->currentItem();
    {
        // The recount sorts the nodes in place; the selection stays and is
        // no change of the user's.
        const QSignalBlocker block(TreeView);
        GlobalMessages().CountKinds(TreeView);
    }
    MarkCategories();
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
    // The column layout dialog belongs to the list headers, which the
    // program does not have yet.
    ShowMessageBox(this, Languages().TextOrKey(QStringLiteral("IDS_NOTAVAILABLE")), MB_ICONINFORMATION | MB_OK);
}

bool TErrorMDIForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ItemsView && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            Guarded(this, [&] { ItemModify(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TErrorMDIForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        ShowHelp(HelpContext);
        return;
    }
    QWidget::keyPressEvent(event);
}
