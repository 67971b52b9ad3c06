#pragma once

#include <QString>
#include <QStringList>
#include <qnamespace.h>

#include <QAction>
#include <QPushButton>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

class DBItem;
class Layer;
class QComboBox;
struct TListHeaderFormat;
class QDialog;
class QLabel;
class QLineEdit;
class QSplitter;
class TDataModuleForm;
class TListHeader;
struct TListItem;
class QTreeWidget;
class QTreeWidgetItem;
class TListViewWithHeader;
class QWidget;

// What the material and structure dialogs share: numbers shown with a fixed
// count of significant digits, the red status line, the question before a
// cancelled dialog closes and the placement around a modal run.

// A number in the general format with that many significant digits.
QString FabricNumberText(float value, int digits = 5);
// The number so written into the edit.
void SetFabricNumber(QLineEdit *edit, float value, int digits);
// The status line shows a message in red; an empty text clears it.
void ShowFabricStatus(QLabel *status, const QString &text);
// The text of an IDS_ key, the key itself when the language lacks it.
QString FabricText(const QString &key);
// Where a window's U and glazed share come from while its window calculation
// works them out: the tooltip of their read-only fields.
QString WindowCalculationSource();
// The caption of an entry field: the label in front of it in its grid row
// (or the label whose buddy it is), without the accelerator mark and the
// closing colon; the field's object name when it has no label.
QString FabricFieldCaption(const QWidget *field);
// The refusal of a field's value, naming the field: "<IDS_WRONGVALUE>
// <caption>".
QString FabricWrongValueText(const QWidget *field);
// The texts of a list in the language: key + "0", key + "1", ... up to the
// first empty one.
QStringList FabricTextList(const QString &key);
// What a picker whose rows the language lacks says: that the tables named
// (by their names) are missing.
QString FabricTableMissingText(const QStringList &tables);
// The caption of an item's dialog: its group path, " - " and its name.
QString FabricItemCaption(const DBItem &item);
// Runs a dialog modally where the user left it last; true for OK. Esc with
// changed fields asks before they go (widgets/DiscardQuestion.h).
bool RunFabricDialog(QDialog &dialog);

// The tables of suggested values that the structure dialogs open; they live
// with the room boundary dialogs, which install them. Each runs its dialog
// modally and is true on OK with the chosen values.
struct FabricTablePickers {
    // Temperature-correction factors b_u: the winter and summer texts.
    std::function<bool(QWidget *owner, QString &winter, QString &summer)> BuTable;
    // The thermal-bridge correction factor of a structure (a fraction).
    std::function<bool(QWidget *owner, float &factor)> dUTable;
    // Solar absorption and emission of outer surface finishes.
    std::function<bool(QWidget *owner, float &absorption, float &emission)> AbsorptionTable;
};
// The pickers in force (of the program's state).
FabricTablePickers &FabricPickers();
// Says that a table dialog is not available, when no picker is installed.
void ShowFabricPickerMissing(QWidget *owner);
// The b_u button of a dialog: the table of the pickers in force, whose
// chosen row gives the winter and the summer factor into the two edits;
// true when a row was chosen.
bool PickBuFactors(QWidget *owner, QLineEdit *winter, QLineEdit *summer);

// The data role of a layers list's rows holding the layer's name before an
// in-place rename.
inline constexpr int LayerNameRole = Qt::UserRole + 1;

// The cells of a layer's row in a layers list, one per visible column.
QStringList LayerRowTexts(const Layer &layer, const TListHeaderFormat &format);
// Shows the layers in a layers list, one editable row each, by the list's
// column layout: a new row for each layer when rebuild is set or the count
// differs, otherwise the rows' texts are renewed in place.
void FillLayerRows(TListViewWithHeader *list, const std::vector<Layer> &layers, bool rebuild);
// The user's list font on the lists and headers given.
void ApplyListFont(std::initializer_list<QWidget *> widgets);
// Gives a list header its column layout and the column order the user
// stored under its registry name; a layout without columns first takes the
// defaults when they are given.
void SetUpListHeader(TListHeader *header, const QString &formatName, const QString &registryName,
                     void (*defaults)(TListHeaderFormat &) = nullptr);
// The texts of a list row as an item's list operation filled it.
QStringList ListItemTexts(const TListItem &cells);
// Adds a row to the list for each item, given by its name and its row's
// texts, in the language's order of names; the name goes into the name
// role. The items are sorted in place.
void AddRowsByName(TListViewWithHeader *list, std::vector<std::pair<QString, QStringList>> &rows, int nameRole);
// The group an item of the kind was last picked from in the run (-1: none);
// a picker opens on it when it has no current value of its own.
qint32 &LastPickedGroup(qint16 itemCode);
// A picker's group tree opens with items in view: on the first of the groups
// given (that of the current value, then the one picked from last; -1 for
// none) that holds an item of the kind, else on the first group, in the
// tree's order, that holds one; the group is selected as a click would
// select it, so that its items fill the list. Nothing is selected when no
// group holds one. The group chosen; -1 for none.
qint32 OpenPickerOnGroup(QTreeWidget *groups, TDataModuleForm *container, qint16 itemCode,
                         std::initializer_list<qint32> preferred);
// Shows the structures of a group of the container, one row each with the
// structure's name in the name role, in the language's order of names;
// structures that cannot be read are left out.
void FillPanelRows(TListViewWithHeader *list, TDataModuleForm *container, qint32 group, const QString &groupPath,
                   int nameRole);

// A size entry ("width * height") into the two edits: the text before its
// first "*" and the text after it, trimmed; false, changing nothing, for an
// entry without "*".
bool TakeSizeEntry(const QString &entry, QLineEdit *width, QLineEdit *height);

// The pane sizes of the choosers, kept under "SplitPositions" of the product
// key as pixels divided by the dialog scaling. Restoring gives the first pane
// of the splitter the stored size (when there is one) and the other pane
// factor times it, at least minimumRest.
void RestorePaneSize(QSplitter *splitter, const QString &name, int factor, int minimumRest);
void StorePaneSize(const QString &name, int pixels);

// The index of a list's selected current row, -1 when there is none.
int SelectedRowIndex(const QTreeWidget *list);
// Makes that row current and selected; an index outside the list clears the
// selection.
void SelectRowIndex(QTreeWidget *list, int index);
// Takes a finished in-place rename of a layer row into the layer; with
// restore set (and then cleared) the row gets its stored name back instead.
void TakeLayerNameEdit(QTreeWidget *list, QTreeWidgetItem *row, std::vector<Layer> &layers, bool &restore);

// The in-place editor of a row's name while one is open; null otherwise.
QLineEdit *NameEditor(QTreeWidget *list);
// Ends the in-place edit of a row: with keep the typed text becomes the
// row's text, otherwise the old text stays. The editor closes at once, as
// Esc does.
void EndNameEdit(QTreeWidget *list, QLineEdit *editor, bool keep);

// The tilts of the tilt list, "IDS_GRADIENT+0" to "+6", in degrees.
inline constexpr int GradientSteps[7] = {90, 75, 60, 45, 30, 15, 0};
// Fills the tilt list of the structure and boundary dialogs (without
// signals) and selects the tilt; a tilt of no step is shown as its number
// followed by "°".
void FillGradientCombo(QComboBox *combo, int tilt);
// The step of the entry the list shows, or the typed tilt (a trailing "°"
// allowed) rounded and kept within 0 to 90; 0 for a text that is no number.
int ReadGradientCombo(const QComboBox *combo);

// The structure kinds in the order both structure dialogs list them; the
// layered dialog lists the first OpaqueTypeCount of them.
inline constexpr qint16 PanelTypeOrder[] = {0,  1,  18, 19, 2,  26, 3,  4,  5,  6,  7,  8,  9,  25, 33, 32, 10,
                                            20, 24, 27, 11, 12, 13, 21, 14, 22, 23, 15, 28, 29, 30, 31, 16, 17};
inline constexpr int OpaqueTypeCount = 15;
// Fills the list with the first count kinds and selects the kind (no
// selection for one it does not hold).
void FillPanelTypeCombo(QComboBox *combo, int count, qint16 kind);
// The kind of the selected entry; -1 without a selection.
qint16 SelectedPanelType(const QComboBox *combo);

// An action of a dialog, named for the form's translation and placement,
// that runs the form's handler; its button (if any) triggers it and follows
// its enabled state.
template <class Form>
QAction *AddFormAction(Form *form, const char *name, const char *caption, QPushButton *button, void (Form::*run)())
{
    auto *a = new QAction(QString::fromUtf8(caption), form);
    a->setObjectName(QString::fromLatin1(name));
    QObject::connect(a, &QAction::triggered, form, run);
    if (button) {
        QObject::connect(button, &QPushButton::clicked, a, &QAction::trigger);
        QObject::connect(a, &QAction::changed, button, [a, button] { button->setEnabled(a->isEnabled()); });
    }
    return a;
}
