#pragma once

#include <QDialog>
#include <QString>

#include <array>
#include <memory>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// One combo-box item while the picker builds its tree: its position in the
// combo box and its text cut into at most three parts (first word, second
// word, the rest).
struct TComboItem {
    int Index = 0;
    QString Text;
    int PartCount = 0;
    std::array<QString, 3> Parts;
};

// A modal picker that shows a long list as a tree with a search line below
// it. Built from a combo box, the leading words that neighbouring names share
// become groups and the choice sets the combo box's item index; placed at an
// edit field, the caller fills the tree and reads the chosen text.
//
// A node's data (Qt::UserRole) is 0 for a group and non-zero for a leaf that
// can be chosen; in the combo-box variant the item's index plus 1.
class TTreeForComboForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 24;
    // Neither filled nor placed.
    explicit TTreeForComboForm(QWidget *owner);
    // Stores the window's placement.
    ~TTreeForComboForm() override;

    // The tree of the combo box's items, under (or above) the combo box, its
    // current item selected. Callers check first that it has items; after OK
    // they run the combo box's own change handling, as setting the index
    // raises no change signal.
    static std::unique_ptr<TTreeForComboForm> CreateFromItems(QWidget *owner, QComboBox *comboBox);
    // An empty tree under the screen rectangle with that left edge, top edge
    // and height (an edit field's, in screen coordinates).
    static std::unique_ptr<TTreeForComboForm> CreateAt(QWidget *owner, int height, int top, int left);

    // The node's data value.
    static int NodeData(const QTreeWidgetItem *node);
    static void SetNodeData(QTreeWidgetItem *node, int data);
    // The group node of a path whose parts are split at the separator, made
    // where the tree lacks it (groups carry data 0); none for an empty path,
    // so a leaf then goes to the top level.
    static QTreeWidgetItem *GroupPathNode(QTreeWidget *tree, QString path, const QString &separator);

    QTreeWidget *TreeView;
    QLineEdit *SearchText;
    QPushButton *SearchButton;
    QComboBox *ComboBox = nullptr;
    // Valid after a modal result of OK.
    QString SelectedText;
    QString SelectedGroup;

    // Chooses the selected node when it is a leaf.
    void ChooseSelected();
    void SearchButtonClick();

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildFromComboBox();
    void PlaceAt(int left, int top, int height);
};

// The records of the combo-box variant after splitting, sorting and both
// passes that join words into groups, with the end record last.
std::vector<TComboItem> PrepareComboItems(const QStringList &texts);
