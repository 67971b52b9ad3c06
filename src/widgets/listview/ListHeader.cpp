/*
 * Turns a column layout into the sections of a tree list, paints their titles and passes the
 * list's contents on for export. SetFormatName fills Format, LoadFromRegistry applies the stored
 * order to it, and SetListColumns then makes one section per visible column. Painting, cell
 * alignment and export all rely on that match between section number and visible column, so a
 * change to Format has to be followed by SetListColumns. The font measures are copied from Format
 * by StyleChanged and set both the section widths and the header height.
 */
#include "ListHeader.h"

#include "ChangeHeaderForm.h"
#include "FormScaling.h"
#include "TableExport.h"

#include "reports/columns/CellFormat.h"
#include "reports/columns/ColumnFormat.h"
#include "reports/columns/painting/TitlePainting.h"

#include "core/ColorTags.h"
#include "widgets/ControlHelpers.h"
#include "core/Languages.h"
#include "core/ProgramState.h"
#include "platform/Registry.h"

#include <QEvent>
#include <QMenu>
#include <QStyle>
#include <QPainter>
#include <QStyleOptionHeader>

namespace {

// A type of its own for the program-wide slot that holds the dialog runner, shared by all headers.
struct DialogRunnerHolder {
    TListHeader::DialogRunner Run;
};

QString MenuCaption(const char *key, const char *fallback)
{
    const QString text = Languages().GetLanguageText(QString::fromLatin1(key));
    return text.isEmpty() ? QString::fromUtf8(fallback) : text;
}

// 1 is right and 2 is centred; every other value falls back to left.
Qt::Alignment AlignmentOf(quint8 alignment)
{
    const Qt::Alignment horizontal = alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    return horizontal | Qt::AlignVCenter;
}

} // namespace

TListHeader::TListHeader(QWidget *owner) : QHeaderView(Qt::Horizontal, owner), m_menu(new QMenu(this))
{
    setObjectName(QStringLiteral("ListHeader1"));
    setSectionsClickable(true);
    setSectionsMovable(false);
    setStretchLastSection(false);
    // Widths are the layout's, changed in the column settings dialog.
    setSectionResizeMode(QHeaderView::Fixed);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_menu->addAction(MenuCaption("IDS_TITLEMODIFYMENUTITLE", "Fejléc átméretezés..."), this,
                      [this] { ResizeTitleAction(); });
    m_menu->addAction(MenuCaption("IDS_TABLEEXPORTMENUTITLE", "Export"), this, [this] { ExportTableAction(); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_menu->popup(mapToGlobal(at)); });
    connect(this, &QHeaderView::sectionClicked, this, [this] {
        if (OnClick)
            OnClick();
    });
    StyleChanged();
}

// Hands back the previous runner so that the caller can put it back later. With an empty runner
// ChangeColumnsPropertis executes the dialog itself.
TListHeader::DialogRunner TListHeader::SetDialogRunner(DialogRunner runner)
{
    return std::exchange(Program().Slot<DialogRunnerHolder>().Run, std::move(runner));
}

// Null when the parent is not a QTreeWidget, so callers check the result before use.
QTreeWidget *TListHeader::List() const
{
    return qobject_cast<QTreeWidget *>(parentWidget());
}

void TListHeader::SetFormatName(const QString &name)
{
    m_formatName = name;
    Format.Clear();
    LoadFromResource(Format, name);
    StyleChanged();
}

void TListHeader::StyleChanged()
{
    // The measures are written into Format first and copied from there, which is why SetFormatName
    // calls this again after it has cleared and reloaded the layout.
    MeasureFont(fontMetrics(), Format);
    LineHeight = Format.LineHeight;
    CharWidth = Format.CharWidth;
    Leading = Format.Leading;
    updateGeometry();
    viewport()->update();
}

QSize TListHeader::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    // Room for at least one title line, even when the layout has none. With LineHeight 13, two
    // title rows and Leading 2 the height is 13 * 2 + 2 + 4 = 32.
    size.setHeight(LineHeight * qMax<int>(1, Format.TitleRows) + Leading + 4);
    return size;
}

void TListHeader::changeEvent(QEvent *event)
{
    QHeaderView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        StyleChanged();
}

void TListHeader::LoadFromRegistry(const QString &productKey)
{
    ProductKey = productKey;
    // Works on the layout already in Format, under RegistryName, so both must be set before this
    // call. A later SetFormatName clears the layout and loses the stored order.
    ReadColumnOrder(Format, productKey, RegistryName);
    SetListColumns();
}

// Counts visible columns only. With positions 0 and 2 visible and 1 hidden, section 1 yields the
// column at position 2. A negative section or one past the last visible column yields null.
const TListHeaderFormatCol *TListHeader::ColumnOfSection(int section) const
{
    int k = 0;
    for (int p = 0; p < Format.ColumnCount(); ++p) {
        const TListHeaderFormatCol *column = Format.GetColumn(p);
        if (!column || !column->Visible)
            continue;
        if (k++ == section)
            return column;
    }
    return nullptr;
}

void TListHeader::SetListColumns()
{
    QTreeWidget *list = List();
    if (!list)
        return;
    QStringList titles;
    QList<int> widths;
    for (int p = 0; p < Format.ColumnCount(); ++p) {
        const TListHeaderFormatCol *column = Format.GetColumn(p);
        if (!column || !column->Visible)
            continue;
        QString tagged;
        titles << GetTitleText(*column, 0, tagged);
        // A column is at least as wide as its titles, so that none is cut
        // off on screen; the layout's width stays what prints.
        int titleWidth = 0;
        // Takes the widest of at most two title rows, measured without markup. For Width 10,
        // CharWidth 7, a title of 80 pixels and a margin of 4, the section gets max(70, 88) = 88
        // pixels. With empty titles the layout's width alone counts.
        for (int r = 0; r < Format.TitleRows && r < 2; ++r) {
            QString rowTagged;
            titleWidth = qMax(titleWidth, fontMetrics().horizontalAdvance(GetTitleText(*column, r, rowTagged)));
        }
        const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
        widths << qMax(column->Width * CharWidth, titleWidth > 0 ? titleWidth + 2 * margin : 0);
    }
    // The count is set explicitly because setHeaderLabels adds columns but never removes surplus
    // ones. Both come before resizeSection, which needs the sections to exist.
    list->setColumnCount(int(titles.size()));
    list->setHeaderLabels(titles);
    for (int k = 0; k < widths.size(); ++k)
        resizeSection(k, widths[k]);
    viewport()->update();
}

void TListHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = rect;
    option.section = logicalIndex;
    // The option carries no text, so the style draws just the empty section and the titles are
    // painted over it below.
    style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
    const TListHeaderFormatCol *column = ColumnOfSection(logicalIndex);
    if (!column)
        return;
    painter->save();
    painter->setFont(font());
    painter->setPen(palette().color(QPalette::ButtonText));
    // Starts below the leading and moves down by LineHeight for each title row, which matches the
    // height computed in sizeHint.
    QRect text(QPoint(rect.left() + 2, rect.top() + Leading + 2), QPoint(rect.right() - 2, rect.bottom() - 2));
    for (int r = 0; r < Format.TitleRows && r < 2; ++r) {
        DrawTitleLine(*painter, *column, r, text, true, LineHeight, CharWidth);
        text.setTop(text.top() + LineHeight);
    }
    painter->restore();
}

// The dialog's placement is stored after OK and after Cancel alike; the list is touched after OK
// only. An empty ProductKey is replaced by the program's own key for the placement, while the
// dialog receives ProductKey as it is.
bool TListHeader::ChangeColumnsPropertis()
{
    TChangeHeaderForm dialog(Format, this, font(), RegistryName, ProductKey);
    const QString productKey = ProductKey.isEmpty() ? ProductKeyName() : ProductKey;
    ReadScaledPlacement(&dialog, productKey);
    const DialogRunner &runner = Program().Slot<DialogRunnerHolder>().Run;
    const bool ok = runner ? runner(dialog) : dialog.exec() == QDialog::Accepted;
    WriteScaledPlacement(&dialog, productKey);
    if (!ok)
        return false;
    // Cell texts are stored by section number, so the old rows would stand under the wrong titles
    // once the order or visibility of columns has changed.
    if (QTreeWidget *list = List())
        list->clear();
    SetListColumns();
    if (QTreeWidget *list = List())
        list->scrollToTop();
    return true;
}

void TListHeader::ResizeTitleAction()
{
    if (OnClick)
        OnClick();
}

QString TListHeader::ColoredStringWithoutColor(const QString &text)
{
    return StripColorPrefix(text);
}

// Column 0 becomes the caption and column c becomes sub-item c - 1. Only top-level items are read.
// Without a list the title rows are still exported.
void TListHeader::ExportTableAction()
{
    std::vector<TTableExportRow> rows;
    if (QTreeWidget *list = List()) {
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = list->topLevelItem(i);
            TTableExportRow row;
            row.Caption = item->text(0);
            for (int c = 1; c < item->columnCount(); ++c)
                row.SubItems << item->text(c);
            rows.push_back(std::move(row));
        }
    }
    ExportTable(Format, rows);
}

// The tree is passed as the header's parent, which is what lets TListHeader::List find it.
TListViewWithHeader::TListViewWithHeader(QWidget *owner) : QTreeWidget(owner), m_header(new TListHeader(this))
{
    setHeader(m_header);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
}

void TListViewWithHeader::SetRowTexts(QTreeWidgetItem *row, const QStringList &texts) const
{
    // Runs to the longer of the two counts: a row of five columns given three texts gets empty
    // strings in columns 3 and 4, so no old text remains. Cells beyond the visible columns get no
    // alignment.
    for (int c = 0; c < row->columnCount() || c < texts.size(); ++c) {
        SetTaggedCellText(row, c, texts.value(c));
        if (const TListHeaderFormatCol *column = m_header->ColumnOfSection(c))
            row->setTextAlignment(c, AlignmentOf(column->DataAlignment));
    }
}
