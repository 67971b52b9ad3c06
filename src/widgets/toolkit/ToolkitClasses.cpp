/*
 * Applies text values to live Qt objects, addressed by toolkit class name and property id. A class
 * name leads to a table row, whose Accepts tests the component and whose TargetOf turns the id
 * into a target. SetComponentProperty then sends the target to the setter that knows the Qt call.
 * The setters cast the object again themselves, so a target that does not fit the object changes
 * nothing and gives NotApplicable. Properties of the form itself bypass the table and go through
 * SetFormProperty.
 */
#include "ToolkitClasses.h"

#include "FormComponents.h"

#include <QAbstractItemModel>
#include <QAbstractSeries>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <QValueAxis>

namespace {

// True when the object is an instance of one of the listed classes or of a class derived from it,
// and false for null. Derived classes matter to the table: a QLabel is a QFrame and so also passes
// the TPanel row.
template <typename... T>
bool IsOneOf(const QObject *o)
{
    return ((qobject_cast<const T *>(o) != nullptr) || ...);
}

// Looks up the nearest tab widget above the object and the object's index in it. Only the page
// itself qualifies: a control placed on a page finds the same tab widget, but indexOf gives -1 and
// the result is null. Use index only when the result is not null.
QTabWidget *TabWidgetOf(const QObject *page, int &index)
{
    // The cast lets the const Accepts test and the tab caption setter share this lookup; nothing
    // is modified here.
    auto *widget = qobject_cast<QWidget *>(const_cast<QObject *>(page));
    if (!widget)
        return nullptr;
    // A page sits in the tab widget's stack, one level below the tab widget.
    for (QObject *p = widget->parent(); p; p = p->parent()) {
        if (auto *tabs = qobject_cast<QTabWidget *>(p)) {
            index = tabs->indexOf(widget);
            return index >= 0 ? tabs : nullptr;
        }
    }
    return nullptr;
}

// A page can be any kind of widget, so its class says nothing; its place in a tab widget decides.
bool IsTabPage(const QObject *o)
{
    int index = -1;
    return TabWidgetOf(o, index) != nullptr;
}

using T = ToolkitTarget;

// Built on the first call and unchanged until the program ends, which keeps the row pointers
// handed out by FindToolkitClass valid. Each row gives the toolkit name, the Qt class name, the
// test, the property ids with their targets, and the font charset flag. An id may appear in
// several rows with different targets: "Caption" is the text of a button but the tab text of a
// TTabSheet.
const QList<ToolkitClass> &Table()
{
    static const QList<ToolkitClass> table{
        // A menu of the bar stands where the original had a category
        // action: its title is the action's caption.
        {"TAction", "QAction", IsOneOf<QAction, QMenu>, {{"Caption", T::Caption}, {"Hint", T::Hint}}, false},
        {"TButton", "QPushButton", IsOneOf<QPushButton>, {{"Caption", T::Caption}, {"Hint", T::Hint}}, true},
        {"TChart", "QChartView", IsOneOf<QChartView>,
         {{"Title.Text.Strings", T::ChartTitleLine},
          {"BottomAxis.Title.Caption", T::BottomAxisTitle},
          {"LeftAxis.Title.Caption", T::LeftAxisTitle},
          {"RightAxis.Title.Caption", T::RightAxisTitle},
          {"TopAxis.Title.Caption", T::TopAxisTitle}},
         false},
        {"TCheckBox", "QCheckBox", IsOneOf<QCheckBox>, {{"Caption", T::Caption}}, true},
        {"TCheckListBox", "QListWidget", IsOneOf<QListWidget>, {{"Items.Strings", T::Item}}, true},
        {"TComboBox", "QComboBox", IsOneOf<QComboBox>,
         {{"Text", T::Text}, {"Hint", T::Hint}, {"Items.Strings", T::Item}}, true},
        {"TEdit", "QLineEdit", IsOneOf<QLineEdit>, {{"Text", T::Text}, {"Hint", T::Hint}}, true},
        {"TGroupBox", "QGroupBox", IsOneOf<QGroupBox>, {{"Caption", T::Caption}, {"Hint", T::Hint}}, true},
        {"TImage", "QLabel", IsOneOf<QLabel>, {{"Hint", T::Hint}}, false},
        {"TLabel", "QLabel", IsOneOf<QLabel>, {{"Caption", T::Caption}, {"Hint", T::Hint}}, false},
        {"TLabeledEdit", "QLineEdit", IsOneOf<QLineEdit>,
         {{"EditLabel.Caption", T::EditLabelCaption}, {"Hint", T::Hint}, {"Text", T::Text}}, false},
        {"TListHeader", "QWidget", IsOneOf<QWidget>, {{"Hint", T::Hint}}, false},
        {"TListView", "QTreeView", IsOneOf<QTreeView, QTableView>,
         {{"Columns.item.Caption", T::ColumnCaption}, {"Hint", T::Hint}}, true},
        {"TMenuItem", "QAction", IsOneOf<QAction, QMenu>, {{"Caption", T::Caption}, {"Hint", T::Hint}}, false},
        {"TOpenDialog", "QFileDialog", IsOneOf<QFileDialog>, {{"Filter", T::Filter}, {"Title", T::DialogTitle}}, false},
        {"TPageControl", "QTabWidget", IsOneOf<QTabWidget>, {{"Hint", T::Hint}}, true},
        {"TPanel", "QFrame", IsOneOf<QFrame>, {{"Caption", T::Caption}}, true},
        {"TRadioButton", "QRadioButton", IsOneOf<QRadioButton>, {{"Caption", T::Caption}}, true},
        {"TRadioGroup", "QGroupBox", IsOneOf<QGroupBox>, {{"Caption", T::Caption}, {"Items.Strings", T::Item}}, true},
        {"TRichEdit", "QTextEdit", IsOneOf<QTextEdit>, {{"Hint", T::Hint}}, false},
        {"TSaveDialog", "QFileDialog", IsOneOf<QFileDialog>, {{"Filter", T::Filter}, {"Title", T::DialogTitle}}, false},
        {"TScrollBox", "QScrollArea", IsOneOf<QScrollArea>, {{"Hint", T::Hint}}, false},
        {"TSeries", "QAbstractSeries", IsOneOf<QAbstractSeries>,
         {{"Title", T::SeriesTitle}, {"LegendTitle", T::LegendTitle}, {"Legend.Text", T::LegendText}}, false},
        {"TSpeedButton", "QAbstractButton", IsOneOf<QAbstractButton>, {{"Caption", T::Caption}, {"Hint", T::Hint}}, true},
        {"TTabSheet", "QWidget", IsTabPage, {{"Caption", T::TabCaption}}, true},
        {"TToolButton", "QToolButton", IsOneOf<QToolButton, QAction>, {{"Caption", T::Caption}, {"Hint", T::Hint}}, false},
        {"TUpDown", "QAbstractSpinBox", IsOneOf<QAbstractSpinBox>, {{"Hint", T::Hint}}, false},
    };
    return table;
}

// The TPanel row accepts any QFrame, but only a frame that is a QLabel has a text to set here; a
// plain frame gives NotApplicable.
SetResult SetCaption(QObject *c, const QString &value)
{
    if (auto *b = qobject_cast<QAbstractButton *>(c))
        b->setText(value);
    else if (auto *l = qobject_cast<QLabel *>(c))
        l->setText(value);
    else if (auto *g = qobject_cast<QGroupBox *>(c))
        g->setTitle(value);
    else if (auto *m = qobject_cast<QMenu *>(c))
        m->setTitle(value);
    else if (auto *a = qobject_cast<QAction *>(c))
        a->setText(value);
    else
        return SetResult::NotApplicable;
    return SetResult::Set;
}

SetResult SetHint(QObject *c, const QString &value)
{
    // The menu test must come before the widget test, because a QMenu is a QWidget too: the hint
    // belongs to the action that opens the menu, not to the popup.
    if (auto *m = qobject_cast<QMenu *>(c))
        m->menuAction()->setToolTip(value);
    else if (auto *w = qobject_cast<QWidget *>(c))
        w->setToolTip(value);
    else if (auto *a = qobject_cast<QAction *>(c)) {
        // A command's hint is also what the status bar says of it.
        a->setToolTip(value);
        a->setStatusTip(value);
    } else
        return SetResult::NotApplicable;
    return SetResult::Set;
}

// For a list-only combo box the value is matched against the items as they are at this moment, so
// it matters whether the items are replaced before or after the text. Without a match the current
// item stays.
SetResult SetText(QObject *c, const QString &value)
{
    if (auto *e = qobject_cast<QLineEdit *>(c)) {
        e->setText(value);
    } else if (auto *box = qobject_cast<QComboBox *>(c)) {
        // A list-only combo box shows the item of that text, if it has one.
        if (box->isEditable())
            box->setEditText(value);
        else
            box->setCurrentText(value);
    } else {
        return SetResult::NotApplicable;
    }
    return SetResult::Set;
}

// Replaces the text of an existing item and never adds one: with three items, indexes 0 to 2 are
// accepted and 3 gives IndexOutOfRange.
SetResult SetItem(QObject *c, int index, const QString &value)
{
    if (auto *box = qobject_cast<QComboBox *>(c)) {
        if (index < 0 || index >= box->count())
            return SetResult::IndexOutOfRange;
        box->setItemText(index, value);
    } else if (auto *list = qobject_cast<QListWidget *>(c)) {
        // item() returns null for an index outside the list, so the check has to come before the
        // call below.
        if (index < 0 || index >= list->count())
            return SetResult::IndexOutOfRange;
        list->item(index)->setText(value);
    } else if (auto *group = qobject_cast<QGroupBox *>(c)) {
        // A radio group's items are its radio buttons, in their order.
        const QList<QRadioButton *> buttons = group->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
        // Only direct children count, so buttons in a nested group do not shift the numbering. A
        // group without radio buttons refuses every index, 0 included.
        if (index < 0 || index >= buttons.size())
            return SetResult::IndexOutOfRange;
        buttons[index]->setText(value);
    } else {
        return SetResult::NotApplicable;
    }
    return SetResult::Set;
}

// Works through the base class that tree and table views share. The captions live in the model, so
// a view without one gives NotApplicable, and views sharing a model share the change.
SetResult SetColumnCaption(QObject *c, int index, const QString &value)
{
    auto *view = qobject_cast<QAbstractItemView *>(c);
    QAbstractItemModel *model = view ? view->model() : nullptr;
    if (!model)
        return SetResult::NotApplicable;
    if (index < 0 || index >= model->columnCount())
        return SetResult::IndexOutOfRange;
    model->setHeaderData(index, Qt::Horizontal, value);
    return SetResult::Set;
}

SetResult SetAxisTitle(QObject *c, Qt::Alignment side, const QString &value)
{
    auto *view = qobject_cast<QChartView *>(c);
    QChart *chart = view ? view->chart() : nullptr;
    if (!chart)
        return SetResult::NotApplicable;
    // Only the first axis found on that side gets the title; a chart with no axis there gives
    // NotApplicable.
    for (QAbstractAxis *axis : chart->axes()) {
        if (axis->alignment() == side) {
            axis->setTitleText(value);
            return SetResult::Set;
        }
    }
    return SetResult::NotApplicable;
}

// Adds to the title instead of replacing it, so the lines must arrive in order, and a title that
// is already there stays in front. "A<B" followed by "C" gives "A&lt;B<br>C".
SetResult AppendChartTitleLine(QObject *c, const QString &value)
{
    auto *view = qobject_cast<QChartView *>(c);
    QChart *chart = view ? view->chart() : nullptr;
    if (!chart)
        return SetResult::NotApplicable;
    // Qt draws a chart title as rich text, so a new line is a "<br>".
    const QString line = value.toHtmlEscaped();
    // Escaping comes before joining, so a "<br>" inside a value cannot pass for a line break. An
    // empty first line leaves the title empty, and the next line then starts it.
    chart->setTitle(chart->title().isEmpty() ? line : chart->title() + QStringLiteral("<br>") + line);
    return SetResult::Set;
}

// The component is the edit, but the text goes to a separate label, which is why the form is
// needed: the search covers all labels below it, at any depth. An edit that is no label's buddy
// gives NotApplicable.
SetResult SetEditLabelCaption(QWidget *form, QObject *c, const QString &value)
{
    auto *edit = qobject_cast<QLineEdit *>(c);
    if (!edit || !form)
        return SetResult::NotApplicable;
    // The label of a labelled edit is the label whose buddy it is.
    for (QLabel *label : form->findChildren<QLabel *>()) {
        if (label->buddy() == edit) {
            label->setText(value);
            return SetResult::Set;
        }
    }
    return SetResult::NotApplicable;
}

SetResult SetLegendLabel(QObject *c, const QString &value)
{
    auto *series = qobject_cast<QAbstractSeries *>(c);
    // A series has no chart until it is added to one, and without a chart there is no legend to
    // change.
    QChart *chart = series ? series->chart() : nullptr;
    if (!chart)
        return SetResult::NotApplicable;
    // Some series have several markers, such as a pie with one for each slice; all of them get the
    // same label.
    for (QLegendMarker *marker : chart->legend()->markers(series))
        marker->setLabel(value);
    return SetResult::Set;
}

} // namespace

// Ids are compared exactly, case included. When the id is not listed, target keeps the value it
// had.
bool ToolkitClass::TargetOf(const QString &id, ToolkitTarget &target) const
{
    for (const ToolkitProperty &p : Properties) {
        if (id == QLatin1String(p.Id)) {
            target = p.Target;
            return true;
        }
    }
    return false;
}

const QList<ToolkitClass> &ToolkitClasses()
{
    return Table();
}

// The pointer leads into the shared table, so the caller must not delete it.
const ToolkitClass *FindToolkitClass(const QString &name)
{
    for (const ToolkitClass &row : Table())
        if (name == QLatin1String(row.Name))
            return &row;
    return nullptr;
}

// Only Item and ColumnCaption look at index, and only EditLabelCaption looks at form; for the
// other targets any value will do.
SetResult SetComponentProperty(QWidget *form, QObject *component, ToolkitTarget target, int index,
                               const QString &value)
{
    if (!component)
        return SetResult::NotApplicable;
    switch (target) {
    case T::Caption:
        return SetCaption(component, value);
    case T::Hint:
        return SetHint(component, value);
    case T::Text:
        return SetText(component, value);
    case T::Item:
        return SetItem(component, index, value);
    case T::ColumnCaption:
        return SetColumnCaption(component, index, value);
    case T::ChartTitleLine:
        return AppendChartTitleLine(component, value);
    case T::BottomAxisTitle:
        return SetAxisTitle(component, Qt::AlignBottom, value);
    case T::LeftAxisTitle:
        return SetAxisTitle(component, Qt::AlignLeft, value);
    case T::RightAxisTitle:
        return SetAxisTitle(component, Qt::AlignRight, value);
    case T::TopAxisTitle:
        return SetAxisTitle(component, Qt::AlignTop, value);
    case T::EditLabelCaption:
        return SetEditLabelCaption(form, component, value);
    case T::Filter:
        if (auto *dialog = qobject_cast<QFileDialog *>(component)) {
            // Replaces the dialog's whole filter list with the one converted from the toolkit's
            // filter string.
            dialog->setNameFilters(NameFiltersFromToolkit(value));
            return SetResult::Set;
        }
        return SetResult::NotApplicable;
    case T::DialogTitle:
        if (auto *dialog = qobject_cast<QFileDialog *>(component)) {
            dialog->setWindowTitle(value);
            return SetResult::Set;
        }
        return SetResult::NotApplicable;
    // The braces keep the variable local to this case; without them the later case labels would
    // jump past its initialization, which C++ rejects.
    case T::TabCaption: {
        int at = -1;
        if (QTabWidget *tabs = TabWidgetOf(component, at)) {
            tabs->setTabText(at, value);
            return SetResult::Set;
        }
        return SetResult::NotApplicable;
    }
    case T::SeriesTitle:
        if (auto *series = qobject_cast<QAbstractSeries *>(component)) {
            // This changes the name of the series itself, while the two legend targets below
            // change only its markers.
            series->setName(value);
            return SetResult::Set;
        }
        return SetResult::NotApplicable;
    // Both ids write the same marker labels, so if a series is given both, the later call wins.
    case T::LegendTitle:
    case T::LegendText:
        return SetLegendLabel(component, value);
    }
    // Every enumerator returns inside the switch, so only a value outside the enumeration gets
    // here. A new target needs a case of its own, or it ends as NotApplicable.
    return SetResult::NotApplicable;
}

// False means that nothing was set: the form is null, the id is unknown, or the help file was
// meant for a frame.
bool SetFormProperty(QWidget *form, const QString &id, const QString &value)
{
    if (!form)
        return false;
    if (id == QLatin1String("Caption")) {
        form->setWindowTitle(value);
        return true;
    }
    if (id == QLatin1String("Hint")) {
        form->setToolTip(value);
        return true;
    }
    // A frame has no help file of its own.
    if (id == QLatin1String("HelpFile") && form->isWindow()) {
        SetHelpFile(form, value);
        return true;
    }
    return false;
}

QStringList ChartTitleLines(const QString &title)
{
    // Splitting an empty string would give one empty line, so an empty title is answered with no
    // lines. The lines come back still escaped, as "A&lt;B" for "A<B".
    return title.isEmpty() ? QStringList() : title.split(QStringLiteral("<br>"));
}
