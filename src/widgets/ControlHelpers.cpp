/*
 * Helpers that dialogs share for the look of their controls: colour tags in list cells, read-only
 * edits, check trees, label columns and tab pages. A colour tag starts as a prefix of a cell's
 * text and is moved into ColorTagRole, either when the text is set or when the delegate first
 * paints the cell; from then on the role alone carries the colour. The other helpers work directly
 * on the widgets they are given and keep what they must remember in the widgets themselves.
 */
#include "ControlHelpers.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

QString DialogCaption(const QString &kind, const QString &name)
{
    if (name.isEmpty())
        return kind;
    return kind.isEmpty() ? name : kind + QStringLiteral(" - ") + name;
}

QColor ColorTagColor(ColorTag tag)
{
    const int rgb = ColorTagRgb(tag);
    // A negative number means the tag has no colour, which becomes an invalid QColor.
    return rgb < 0 ? QColor() : QColor::fromRgb(QRgb(0xFF000000u | unsigned(rgb)));
}

QColor DrawColoredSubItem(QTreeWidget *view, QTreeWidgetItem *item, int subItem)
{
    const QColor windowText = view->palette().color(QPalette::Text);
    if (subItem < 1 || item->columnCount() <= subItem)
        return windowText;
    qsizetype length = 0;
    const QString text = item->text(subItem);
    const ColorTag tag = ColorTagOf(text, &length);
    // This branch runs once for a tagged text: the prefix is cut off here, so the next drawing
    // finds none and takes the colour from the role below.
    if (tag != ColorTag::None) {
        item->setText(subItem, text.mid(length));
        item->setData(subItem, ColorTagRole, int(tag));
        return ColorTagColor(tag);
    }
    const int kept = item->data(subItem, ColorTagRole).toInt();
    // A cell that never had a tag reads as 0 here; the range check keeps other numbers from being
    // cast to a ColorTag.
    if (kept > 0 && kept <= int(ColorTag::Blue))
        return ColorTagColor(ColorTag(kept));
    return windowText;
}

void SetTaggedCellText(QTreeWidgetItem *item, int column, const QString &text)
{
    if (!item)
        return;
    qsizetype length = 0;
    const ColorTag tag = ColorTagOf(text, &length);
    if (tag == ColorTag::None) {
        item->setText(column, text);
        // Only a cell that kept a tag has its foreground reset, so a colour given to an untagged
        // cell by other code survives.
        if (item->data(column, ColorTagRole).isValid()) {
            item->setData(column, ColorTagRole, QVariant());
            item->setData(column, Qt::ForegroundRole, QVariant());
        }
        return;
    }
    item->setText(column, text.mid(length));
    item->setData(column, ColorTagRole, int(tag));
    item->setForeground(column, ColorTagColor(tag));
}

QString ApplyColorPrefix(const QString &text, QColor &color)
{
    qsizetype length = 0;
    const ColorTag tag = ColorTagOf(text, &length);
    if (tag == ColorTag::None)
        return text;
    color = ColorTagColor(tag);
    return text.mid(length);
}

void SetEditReadOnlyLook(QLineEdit *edit, bool readOnly, const QString &source)
{
    const bool wasReadOnly = edit->isReadOnly();
    static const char *const OwnToolTip = "kvOwnToolTip";
    const QVariant own = edit->property(OwnToolTip);
    if (readOnly && !source.isEmpty()) {
        // The edit's own tooltip is saved only once. A second read-only call with another source
        // would otherwise save the first source as the edit's own text and bring that back later.
        if (!own.isValid())
            edit->setProperty(OwnToolTip, edit->toolTip());
        edit->setToolTip(source);
    } else if (own.isValid()) {
        edit->setToolTip(own.toString());
        edit->setProperty(OwnToolTip, QVariant());
    }
    const QPalette standard = QApplication::palette(edit);
    QPalette palette = edit->palette();
    if (readOnly) {
        palette.setColor(QPalette::Base, standard.color(QPalette::Button));
        edit->setFrame(false);
        // The move happens only when the state changes, so repeated calls do not make the field
        // creep: an edit at y 40 goes to 43, stays there on a second read-only call and returns to
        // 40.
        if (!wasReadOnly)
            edit->move(edit->x(), edit->y() + 3);
    } else {
        palette.setColor(QPalette::Base, standard.color(QPalette::Base));
        edit->setFrame(true);
        if (wasReadOnly)
            edit->move(edit->x(), edit->y() - 3);
    }
    edit->setPalette(palette);
    edit->setReadOnly(readOnly);
    edit->setFocusPolicy(readOnly ? Qt::ClickFocus : Qt::StrongFocus);
}

void InvertTreeStates(QTreeWidget *tree)
{
    // Collect first: with automatic tristate, setting a child updates its
    // parents while we walk.
    QList<QTreeWidgetItem *> items;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        items.append(*it);
    for (QTreeWidgetItem *item : items) {
        // A node without a check state has no check box; setting a state would give it one.
        if (item->data(0, Qt::CheckStateRole).isNull())
            continue;
        if ((item->flags() & Qt::ItemIsAutoTristate) && item->childCount() > 0)
            continue; // follows its children
        const Qt::CheckState state = item->checkState(0);
        if (state == Qt::Checked)
            item->setCheckState(0, Qt::Unchecked);
        else if (state == Qt::Unchecked)
            item->setCheckState(0, Qt::Checked);
    }
}

TColoredSubItemDelegate::TColoredSubItemDelegate(QTreeWidget *view)
    : QStyledItemDelegate(view), m_view(view)
{
}

void TColoredSubItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    QTreeWidgetItem *item = m_view->itemFromIndex(index);
    if (!item || index.column() < 1) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // Taking the tag out of the text changes the cell, so the colour is
    // chosen before the option reads the text.
    const QColor color = DrawColoredSubItem(m_view, item, index.column());
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    opt.palette.setColor(QPalette::Text, color);
    // An option without a widget falls back to the view's own style.
    QStyle *style = opt.widget ? opt.widget->style() : m_view->style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
}

void WidenLabelColumn(QWidget *form, int minimumWidth)
{
    if (!form)
        return;
    QList<QLabel *> column;
    int widest = minimumWidth;
    for (QLabel *label : form->findChildren<QLabel *>()) {
        // The exact minimum width is what marks a label as part of the column. Once widened, the
        // labels no longer carry the old number, so a second call with it passes them by. Wrapping
        // labels are left out because they can break their text instead.
        if (label->minimumWidth() != minimumWidth || label->wordWrap())
            continue;
        column << label;
        widest = qMax(widest, label->sizeHint().width());
    }
    for (QLabel *label : column)
        label->setMinimumWidth(widest);
}

void SetPageShown(QTabWidget *pages, QWidget *page, bool shown)
{
    const int index = pages->indexOf(page);
    if (index < 0)
        return;
    pages->setTabVisible(index, shown);
    // The bar's tab alone: the tab widget's own call would disable the page
    // with its controls as well, which the dialogs read and test.
    pages->tabBar()->setTabEnabled(index, shown);
}

bool PageShown(const QTabWidget *pages, const QWidget *page)
{
    const int index = pages->indexOf(page);
    // A page the widget lacks has index -1, which must not count as shown.
    return index >= 0 && pages->isTabVisible(index);
}
