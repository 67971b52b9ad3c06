/*
 * Checks the table that ties toolkit class names to Qt classes, and the functions that use form
 * components by name. A class row tells which Qt objects it accepts and which target a property
 * name leads to; setting a component property then needs that target and an index. The form tests
 * build small widget trees to show which objects count as components of a form, how repeated form
 * names are told apart and which form properties can be set.
 */
#include "widgets/toolkit/FormComponents.h"
#include "widgets/toolkit/ToolkitClasses.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

TEST(ToolkitClasses, TheTableHoldsTheToolkitClassNamesExactly)
{
    const QStringList expected{"TAction",      "TButton",     "TChart",       "TCheckBox",    "TCheckListBox",
                               "TComboBox",    "TEdit",       "TGroupBox",    "TImage",       "TLabel",
                               "TLabeledEdit", "TListHeader", "TListView",    "TMenuItem",    "TOpenDialog",
                               "TPageControl", "TPanel",      "TRadioButton", "TRadioGroup",  "TRichEdit",
                               "TSaveDialog",  "TScrollBox",  "TSeries",      "TSpeedButton", "TTabSheet",
                               "TToolButton",  "TUpDown"};
    QStringList names;
    for (const ToolkitClass &row : ToolkitClasses())
        names << QString::fromLatin1(row.Name);
    // Compares names and order together, so a row added, dropped or moved in the table has to be
    // changed here too.
    EXPECT_EQ(names, expected);
    // The lookup hands out a pointer to the table's own row, not a copy. Names must match in case,
    // and an unknown name gives null.
    EXPECT_EQ(FindToolkitClass("TButton"), &ToolkitClasses()[1]);
    EXPECT_EQ(FindToolkitClass("tbutton"), nullptr);
    EXPECT_EQ(FindToolkitClass("TBitBtn"), nullptr);

    // The rows that give the font character set.
    QStringList withCharset;
    for (const ToolkitClass &row : ToolkitClasses())
        if (row.FontCharset)
            withCharset << QString::fromLatin1(row.Name);
    EXPECT_EQ(withCharset, QStringList({"TButton", "TCheckBox", "TCheckListBox", "TComboBox", "TEdit", "TGroupBox",
                                        "TListView", "TPageControl", "TPanel", "TRadioButton", "TRadioGroup",
                                        "TSpeedButton", "TTabSheet"}));

    // The target is passed back through the argument, and the return value tells whether the class
    // has the property at all.
    ToolkitTarget target;
    EXPECT_TRUE(FindToolkitClass("TComboBox")->TargetOf("Items.Strings", target));
    EXPECT_EQ(target, ToolkitTarget::Item);
    EXPECT_FALSE(FindToolkitClass("TCheckBox")->TargetOf("Hint", target));
}

TEST(ToolkitClasses, EachRowTakesItsQtClassOnly)
{
    QTabWidget tabs;
    // The tab widget takes over the page, the chart its series and the chart view its chart, so
    // none of these is deleted here.
    auto *page = new QWidget;
    tabs.addTab(page, "p");
    QChart *chart = new QChart;
    auto *series = new QLineSeries;
    chart->addSeries(series);
    QChartView chartView(chart);
    QPushButton push;
    QCheckBox check;
    QRadioButton radio;
    QToolButton tool;
    QLabel label;
    QLineEdit edit;
    QComboBox combo;
    QListWidget list;
    QTreeWidget tree;
    QTableWidget table;
    QGroupBox group;
    QFrame frame;
    QTextEdit rich;
    QScrollArea scroll;
    QSpinBox spin;
    QFileDialog dialog;
    QAction action(nullptr);
    QMenu menu;
    // The refused objects are mostly close relatives of the accepted ones, to show that a shared
    // base class is not enough: a check box is a QAbstractButton like a push button, yet TButton
    // refuses it. Some objects suit several rows, such as the label, which serves TImage, TLabel,
    // TListHeader and TPanel. The page is a plain QWidget accepted as a TTabSheet, while the
    // frame, which sits on no tab, is refused.
    struct Case {
        const char *name;
        QList<QObject *> accepted;
        QList<QObject *> refused;
    } cases[] = {
        {"TAction", {&action}, {&push}},
        {"TButton", {&push}, {&check, &tool, &action}},
        {"TChart", {&chartView}, {&label}},
        {"TCheckBox", {&check}, {&push, &radio}},
        {"TCheckListBox", {&list}, {&tree}},
        {"TComboBox", {&combo}, {&edit}},
        {"TEdit", {&edit}, {&combo}},
        {"TGroupBox", {&group}, {&frame}},
        {"TImage", {&label}, {&frame}},
        {"TLabel", {&label}, {&push}},
        {"TLabeledEdit", {&edit}, {&label}},
        {"TListHeader", {&tree, &label}, {&action}},
        {"TListView", {&tree, &table}, {&list}},
        {"TMenuItem", {&action, &menu}, {&push}},
        {"TOpenDialog", {&dialog}, {&group}},
        {"TPageControl", {&tabs}, {page}},
        {"TPanel", {&frame, &label}, {&group}},
        {"TRadioButton", {&radio}, {&check}},
        {"TRadioGroup", {&group}, {&frame}},
        {"TRichEdit", {&rich}, {&edit}},
        {"TSaveDialog", {&dialog}, {&group}},
        {"TScrollBox", {&scroll}, {&frame}},
        {"TSeries", {series}, {&chartView}},
        {"TSpeedButton", {&tool, &push}, {&action}},
        {"TTabSheet", {page}, {&frame, &tabs}},
        {"TToolButton", {&tool, &action}, {&push}},
        {"TUpDown", {&spin}, {&edit}},
    };
    for (const Case &c : cases) {
        const ToolkitClass *row = FindToolkitClass(c.name);
        // A name missing from the table ends the test here, before the null row is used.
        ASSERT_NE(row, nullptr) << c.name;
        for (QObject *o : c.accepted)
            EXPECT_TRUE(row->Accepts(o)) << c.name << " " << o->metaObject()->className();
        for (QObject *o : c.refused)
            EXPECT_FALSE(row->Accepts(o)) << c.name << " " << o->metaObject()->className();
    }
}

TEST(FormComponents, FoundByObjectNameInComponentOrder)
{
    QDialog form;
    auto *layout = new QVBoxLayout(&form);
    auto *tabs = new QTabWidget;
    layout->addWidget(tabs);
    auto *page = new QWidget;
    page->setObjectName("Page");
    tabs->addTab(page, "p");
    auto *deep = new QPushButton(page);
    deep->setObjectName("Deep");
    // Two labels share this name. The one inside the tab page sits deeper, but under an earlier
    // child of the form, and it is the one found; a search that went level by level would return
    // the other.
    auto *twin = new QLabel(page);
    twin->setObjectName("Twin");
    auto *laterTwin = new QLabel(&form);
    laterTwin->setObjectName("Twin");
    auto *menu = new QMenu(&form);
    // Neither the action nor the series below is a widget, yet both must be found by name, so a
    // search through child widgets alone would miss them.
    QAction *item = menu->addAction("x");
    item->setObjectName("MenuItem");
    auto *chart = new QChart;
    auto *series = new QLineSeries;
    series->setObjectName("Series");
    chart->addSeries(series);
    auto *chartView = new QChartView(chart, &form);
    chartView->setObjectName("Chart");
    auto *dialog = new QFileDialog(&form);
    dialog->setObjectName("OpenDialog");
    // Makes Qt build the dialog from its own widgets. Without them there would be no
    // "fileNameEdit" inside it, and the check that it is not found would prove nothing.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    auto *other = new QDialog(&form);
    other->setObjectName("OtherForm");
    // The second dialog is a component of the form, but the search must stop at it and not reach
    // this button.
    auto *otherButton = new QPushButton(other);
    otherButton->setObjectName("OtherButton");

    EXPECT_EQ(FindFormComponent(&form, "Deep"), deep);
    EXPECT_EQ(FindFormComponent(&form, "Twin"), twin);
    EXPECT_EQ(FindFormComponent(&form, "MenuItem"), item);
    EXPECT_EQ(FindFormComponent(&form, "Series"), series);
    EXPECT_EQ(FindFormComponent(&form, "Chart"), chartView);
    EXPECT_EQ(FindFormComponent(&form, "OpenDialog"), dialog);
    EXPECT_EQ(FindFormComponent(&form, "OtherForm"), other);
    // The insides of another window are not components of this form, nor
    // are Qt's own parts.
    ASSERT_FALSE(dialog->findChildren<QLineEdit *>("fileNameEdit").isEmpty());
    EXPECT_EQ(FindFormComponent(&form, "fileNameEdit"), nullptr);
    EXPECT_EQ(FindFormComponent(&form, "OtherButton"), nullptr);
    EXPECT_EQ(FindFormComponent(&form, "qt_tabwidget_stackedwidget"), nullptr);
    // Several objects here have no name, such as the tab widget, and an empty name must not match
    // them.
    EXPECT_EQ(FindFormComponent(&form, ""), nullptr);
    EXPECT_EQ(FindFormComponent(&form, "Nowhere"), nullptr);
}

TEST(FormComponents, InstanceNamesAndFormProperties)
{
    // None of the three has a parent, so they compete for one name: the first keeps it plain, and
    // the later ones get a suffix counted from 1.
    QWidget first, second, third;
    NameFormInstance(&first, "TListForm");
    NameFormInstance(&second, "TListForm");
    NameFormInstance(&third, "TListForm");
    EXPECT_EQ(first.objectName(), "TListForm");
    EXPECT_EQ(second.objectName(), "TListForm_1");
    EXPECT_EQ(third.objectName(), "TListForm_2");
    // A frame is named among its siblings only.
    auto *frame = new QWidget(&first);
    NameFormInstance(frame, "TListForm");
    EXPECT_EQ(frame->objectName(), "TListForm");
    // Its sibling already has the plain name, so it gets "_1", even though the top-level widget
    // "second" bears that same name.
    auto *frame2 = new QWidget(&first);
    NameFormInstance(frame2, "TListForm");
    EXPECT_EQ(frame2->objectName(), "TListForm_1");

    // -1 stands for a widget that has not been given a character set.
    EXPECT_EQ(FontCharset(&first), -1);
    SetFontCharset(&first, 238);
    EXPECT_EQ(FontCharset(&first), 238);

    // Caption ends up as the window title and Hint as the tool tip. A property the form does not
    // support, such as Color, is answered with false.
    EXPECT_TRUE(SetFormProperty(&first, "Caption", "Lista"));
    EXPECT_TRUE(SetFormProperty(&first, "Hint", "Tipp"));
    EXPECT_TRUE(SetFormProperty(&first, "HelpFile", "kalvend.chm"));
    EXPECT_FALSE(SetFormProperty(&first, "Color", "clRed"));
    EXPECT_EQ(first.windowTitle(), "Lista");
    EXPECT_EQ(first.toolTip(), "Tipp");
    EXPECT_EQ(HelpFile(&first), "kalvend.chm");
    // A frame has no help file.
    EXPECT_FALSE(SetFormProperty(frame, "HelpFile", "x.chm"));
    EXPECT_TRUE(HelpFile(frame).isEmpty());
}

TEST(ToolkitClasses, IndexedTargetsReplaceExistingItemsOnly)
{
    QWidget form;
    QComboBox combo(&form);
    combo.addItems({"a", "b"});
    QListWidget list(&form);
    list.addItem("a");
    QTreeWidget tree(&form);
    tree.setHeaderLabels({"a", "b"});
    QGroupBox group(&form);
    // The group's items are its radio buttons, so this child is item 0 and index 1 is already past
    // the end.
    new QRadioButton("a", &group);
    QLabel label(&form);

    EXPECT_EQ(SetComponentProperty(&form, &combo, ToolkitTarget::Item, 1, "B"), SetResult::Set);
    EXPECT_EQ(combo.itemText(1), "B");
    // Index 2 equals the number of items, so it is just past the last one; the call reports that
    // and does not append. To set a text, the item must already exist.
    EXPECT_EQ(SetComponentProperty(&form, &combo, ToolkitTarget::Item, 2, "C"), SetResult::IndexOutOfRange);
    EXPECT_EQ(combo.count(), 2);
    EXPECT_EQ(SetComponentProperty(&form, &list, ToolkitTarget::Item, 1, "B"), SetResult::IndexOutOfRange);
    EXPECT_EQ(SetComponentProperty(&form, &group, ToolkitTarget::Item, 0, "A"), SetResult::Set);
    EXPECT_EQ(SetComponentProperty(&form, &group, ToolkitTarget::Item, 1, "B"), SetResult::IndexOutOfRange);
    EXPECT_EQ(SetComponentProperty(&form, &tree, ToolkitTarget::ColumnCaption, 1, "B"), SetResult::Set);
    EXPECT_EQ(tree.headerItem()->text(1), "B");
    // The same limit holds for columns: with two of them, index 2 is refused and the tree does not
    // grow a third.
    EXPECT_EQ(SetComponentProperty(&form, &tree, ToolkitTarget::ColumnCaption, 2, "C"), SetResult::IndexOutOfRange);
    EXPECT_EQ(tree.columnCount(), 2);
    // Targets a component has not got are passed over.
    EXPECT_EQ(SetComponentProperty(&form, &label, ToolkitTarget::Item, 0, "x"), SetResult::NotApplicable);
    // NotApplicable is kept apart from IndexOutOfRange: here the component has no such target, so
    // no other index would help.
    EXPECT_EQ(SetComponentProperty(&form, &label, ToolkitTarget::EditLabelCaption, 0, "x"), SetResult::NotApplicable);
    EXPECT_EQ(SetComponentProperty(&form, &label, ToolkitTarget::TabCaption, 0, "x"), SetResult::NotApplicable);
}

