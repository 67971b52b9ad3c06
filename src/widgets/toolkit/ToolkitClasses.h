#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/FileFilter.h"

class QObject;
class QWidget;

// The toolkit classes that language files name, mapped onto the Qt classes
// our forms use for them. A row names the toolkit class, the Qt class a
// component must be to take the row's properties, the properties it sets and
// whether the language's font character set goes to the component.
//
//   TAction        QAction                 TLabeledEdit   QLineEdit + buddy QLabel
//   TButton        QPushButton             TListHeader    any widget
//   TChart         QChartView              TListView      QTreeView, QTableView
//   TCheckBox      QCheckBox               TMenuItem      QAction, QMenu
//   TCheckListBox  QListWidget             TOpenDialog    QFileDialog
//   TComboBox      QComboBox               TPageControl   QTabWidget
//   TEdit          QLineEdit               TPanel         QFrame (a QLabel's text)
//   TGroupBox      QGroupBox               TRadioButton   QRadioButton
//   TImage         QLabel                  TRadioGroup    QGroupBox of QRadioButtons
//   TLabel         QLabel                  TRichEdit      QTextEdit
//   TSaveDialog    QFileDialog             TScrollBox     QScrollArea
//   TSeries        QAbstractSeries         TSpeedButton   QAbstractButton
//   TTabSheet      a page of a QTabWidget  TToolButton    QToolButton, QAction
//   TUpDown        QAbstractSpinBox
enum class ToolkitTarget {
    Caption,
    Hint,
    Text,
    // Indexed targets: the value replaces an existing item or column.
    Item,
    ColumnCaption,
    ChartTitleLine,
    BottomAxisTitle,
    LeftAxisTitle,
    RightAxisTitle,
    TopAxisTitle,
    EditLabelCaption,
    Filter,
    DialogTitle,
    TabCaption,
    SeriesTitle,
    LegendTitle,
    LegendText,
};

struct ToolkitProperty {
    const char *Id;
    ToolkitTarget Target;
};

struct ToolkitClass {
    const char *Name;
    const char *QtClass;
    bool (*Accepts)(const QObject *component);
    QList<ToolkitProperty> Properties;
    bool FontCharset;

    // The target of a property id, false when the row does not list it.
    bool TargetOf(const QString &id, ToolkitTarget &target) const;
};

// All rows, in the order of their names.
const QList<ToolkitClass> &ToolkitClasses();
// The row of a class name (compared exactly), null when there is none.
const ToolkitClass *FindToolkitClass(const QString &name);

enum class SetResult {
    Set,
    // The component has no such property: the entry is passed over.
    NotApplicable,
    // An item or column index that the component does not have.
    IndexOutOfRange,
};

// Sets one target of a component of the form; index is used by the indexed
// targets only.
SetResult SetComponentProperty(QWidget *form, QObject *component, ToolkitTarget target, int index,
                               const QString &value);

// Sets a property of the form itself: "Caption", "Hint" and, for windows,
// "HelpFile"; false for other ids.
bool SetFormProperty(QWidget *form, const QString &id, const QString &value);


// A chart title holds its lines as rich text, one "<br>" between two lines.
QStringList ChartTitleLines(const QString &title);
