#pragma once

#include "core/ListHeaderFormat.h"

#include <QIcon>
#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

class QAction;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class TListHeader;
class TDataModuleForm;

// What the error window needs of the main window, which implements it.
class ErrorWindowFrame {
public:
    virtual ~ErrorWindowFrame() = default;
    // Whether a calculated network is on display: its entries then open the
    // network elements' dialogs.
    virtual bool NetworkCalculated() = 0;
    // A network element's dialog ended with OK: the network is calculated
    // again (unless the user switched automatic recalculation off) and its
    // results stored.
    virtual void NetworkElementChanged() = 0;
    // Refreshes every child window, this one included (RefreshView).
    virtual void RefreshChildWindows() = 0;
    // A picture of the main window's image list.
    virtual QIcon ImageListIcon(int index) = 0;
};

// The child window of the consistency checker's error list: the categories
// of the error kinds as a tree at the left, each with the number of entries
// below it, and the entries of the chosen kind at the right. Opening an entry
// opens the dialog of the item it names and refreshes the child windows.
class TErrorMDIForm : public QWidget {
    Q_OBJECT
public:
    // Without a frame the window refreshes only itself and no network is
    // taken as shown.
    TErrorMDIForm(QWidget *owner, TDataModuleForm *project, std::unique_ptr<ErrorWindowFrame> frame = nullptr);
    // Stores the tree's width when the user has chosen it.
    ~TErrorMDIForm() override;

    QSplitter *Splitter1 = nullptr;
    QTreeWidget *TreeView = nullptr;
    QWidget *Panel1 = nullptr;
    // The list (a TListViewWithHeader); its header is ListHeader1.
    QTreeWidget *ItemsView = nullptr;
    TListHeader *ListHeader1() const;
    QAction *ChangeColumn = nullptr;

    // The project container the window was opened for (not owned).
    TDataModuleForm *Project = nullptr;
    // The selected node's text and kind (0 for a category).
    QString SelectedText;
    qint32 SelectedKind = 0;

    // Opens the selected entry's item (Enter, Space and a double-click).
    void ItemModify();
    void ChangeColumnExecute();
    // The list's column format (ErrorTitle) in the user's order, widths in
    // characters.
    const TListHeaderFormat &ColumnFormat() const;

    // The column format ErrorTitle as the built-in resource gives it.
    static TListHeaderFormat ErrorTitleFormat();
    // A node's caption: the window's title ("Hibalista"), then the node's
    // ancestors' texts and its own, top first, joined by " - "; the title
    // alone without a node.
    static QString NodeCaption(const QTreeWidgetItem *node);
    // Categories that hold entries stand out: bold unless the text ends in
    // "[0]".
    static bool StandsOut(const QString &nodeText);
    // The registry names: the list's column layout and, under
    // "SplitPositions", the tree's width the user has chosen.
    static QString ListName() { return QStringLiteral("ErrorList"); }
    static QString SplitPositionName() { return QStringLiteral("ErrorListTreeView"); }
    static constexpr int HelpContext = 13;
    // Until the user drags the splitter the tree is as wide as its widest
    // node needs, at most this share of the window, so that the list keeps
    // the rest.
    static constexpr double TreeWidthShare = 0.45;

public slots:
    // Counts again and refills the list of the selected kind; the main
    // window calls it when it refreshes its child windows.
    void RefreshView();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void OnChange(QTreeWidgetItem *node);
    void FillList();
    // The remark is a sentence: its column takes the width the other columns
    // leave in the list (never less than its layout's), and each remark is its
    // cell's tooltip too, whole.
    void FitRemarkColumn();
    int RemarkColumn() const;
    void UpdateCaption();
    // Bold for the categories that hold entries; each node's whole text is
    // its tooltip.
    void MarkCategories();
    // The width at which no shown node's text is cut, expanded or not.
    int TreeContentWidth() const;
    // Gives the tree its content's width within its bounds, unless the
    // user has chosen one.
    void FitTreeView();

    std::unique_ptr<ErrorWindowFrame> m_frame;
    // The width the user gave the tree (stored or dragged), 0 for none.
    int m_chosenTreeWidth = 0;
    // The width FitTreeView gave it last: a different one at the end was
    // set by the user.
    int m_fittedTreeWidth = 0;
};
