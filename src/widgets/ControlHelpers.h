#pragma once

#include "core/ColorTags.h"

#include <QColor>
#include <QString>
#include <QStyledItemDelegate>
#include <Qt>

class QLineEdit;
class QTabWidget;
class QWidget;
class QTreeWidget;
class QTreeWidgetItem;

// The item data role of a list cell that keeps its colour tag (a ColorTag
// number) once the tag has been taken out of its text at the first drawing.
constexpr int ColorTagRole = Qt::UserRole + 0x100;

// The colour of a tag; invalid for none.
QColor ColorTagColor(ColorTag tag);

// The colour to draw sub-item cell subItem (1 for the first sub-item, that is
// column 1) of a list row with. A text that begins with a colour tag loses
// the tag, which the cell keeps in ColorTagRole so that later drawings keep
// the colour; other cells, and cells the row does not have, get the view's
// text colour.
QColor DrawColoredSubItem(QTreeWidget *view, QTreeWidgetItem *item, int subItem);

// Sets a list cell's text without its colour tag: the tag goes into
// ColorTagRole and the cell's text colour, so that what the cell holds (and
// a screen reader reads) is the value alone. A text without a tag clears a
// tag the cell kept.
void SetTaggedCellText(QTreeWidgetItem *item, int column, const QString &text);

// The text without a leading colour tag; when there was one, color is set to
// the tag's colour.
QString ApplyColorPrefix(const QString &text, QColor &color);

// The window caption of an item's dialog: the item's kind (the form's own
// caption), " - " and the item's name as its list shows it, wherever the
// dialog is opened from; the kind alone for an item without a name yet.
QString DialogCaption(const QString &kind, const QString &name);

// Switches an edit field between the editable look (window background,
// frame, a tab stop) and the read-only look (button-face background, no
// frame, no tab stop, 3 pixels lower so its text lines up with the labels
// beside it). A value worked out elsewhere names where in source: read-only,
// the edit's tooltip says it; editable again, the edit has its own tooltip
// back.
void SetEditReadOnlyLook(QLineEdit *edit, bool readOnly, const QString &source = QString());

// Shows or hides a tab widget's page with its tab. A hidden tab is disabled
// on the bar as well: the arrows on a bar, Ctrl+Tab and the wheel over a bar
// pass over disabled tabs only, and would bring up a hidden page without its
// tab. The page's controls keep their own state.
void SetPageShown(QTabWidget *pages, QWidget *page, bool shown);
// Whether the page's tab is shown (false for a page the widget lacks).
bool PageShown(const QTabWidget *pages, const QWidget *page);

// Reverses the selections of a selection tree: every checked node becomes
// unchecked and every unchecked one checked; partly checked nodes stay, and
// nodes whose state Qt derives from their children follow them.
void InvertTreeStates(QTreeWidget *tree);

// Draws the sub-item cells of a list view through DrawColoredSubItem:
// install it on a coloured list with view->setItemDelegate.
class TColoredSubItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TColoredSubItemDelegate(QTreeWidget *view);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    QTreeWidget *m_view;
};

// The labels of a form that line up a column by one minimum width given in
// the form get, once the form is translated, the width of the widest text
// among them, so that the column stays lined up and no text is cut off in
// any language.
void WidenLabelColumn(QWidget *form, int minimumWidth);
