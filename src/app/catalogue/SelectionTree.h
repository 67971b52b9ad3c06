#pragma once

#include <QDialog>
#include <QTreeWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QMenu;
class QRadioButton;
class TClipboardStream;
class TDataModuleForm;
class TExportForm;
class THierarchy;

// The tree of the item-selection dialog: it hands the mouse, drag and
// in-place editing events to its form.
class TSelectionTreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TSelectionTreeView(TExportForm *form);

    QTreeWidgetItem *ItemOf(const QModelIndex &index) const { return itemFromIndex(index); }
    // The node whose check box lies under the point of the viewport, or null.
    QTreeWidgetItem *CheckBoxAt(const QPoint &position) const;

protected:
    // A left click on a node's check box ticks or clears it through the
    // form, as a double-click on the node does; the click then neither
    // starts a drag nor an in-place edit, and a double-click on the box
    // counts once.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    TExportForm *m_form;
    bool m_onCheckBox = false;
};

// The name prompt of pipe sections, pressure limiters and pressure-difference
// regulators, whose names join those of their two end points; the network
// dialogs install it. True on OK, with the new name in name. Without one,
// such items are renamed in place like the others.
using SectionNamePrompt = std::function<bool(QWidget *owner, QString &name)>;
SectionNamePrompt SetSectionNamePrompt(SectionNamePrompt prompt);

// Chooses the items of one kind for export, delete or import. For export and
// delete the tree mirrors the container: the root, the groups and the items
// under them; the user ticks items or whole groups (Shift and double-click)
// or keeps "all items". For import the tree is built from the items waiting
// in a clipboard stream; there items and groups can also be renamed, new
// groups made and nodes dragged, and items whose names the container already
// holds cannot be ticked. After OK the caller walks the chosen items with the
// iterators.
//
// Names in an import tree keep the container's rules: at most 32 characters
// and no "\"; two items that would get the same name once cut to 32
// characters are told apart by a number at the end of the second.
class TExportForm : public QDialog {
    Q_OBJECT
public:
    enum : qint16 { ExportMode = 0, ImportMode = 1, DeleteMode = 2 };
    static constexpr int MaxNameLength = 32;

    // The form without a tree.
    explicit TExportForm(QWidget *owner);
    ~TExportForm() override;

    // Export (mode 0) or delete (mode 2) tree of the container's items.
    static TExportForm *CreateForExport(QWidget *owner, qint16 mode, const QString &title, qint16 itemTypeCode,
                                        qint16 groupTypeCode, TDataModuleForm *container);
    // Import tree of the native items in the stream. Raises when the stream's
    // item headers are damaged.
    static TExportForm *CreateForImport(QWidget *owner, TClipboardStream &stream, const QString &title,
                                        qint16 itemTypeCode, qint16 groupTypeCode, TDataModuleForm *container);

    // Export and delete: the next chosen item's group path (line feeds
    // between the groups, the root left out), its group handle and name.
    bool NextCheckedItem(QString &groupPath, qint32 &groupHandle, QString &itemName);
    // Import: the next chosen item's group path and name, and the position of
    // its body in the stream.
    bool NextCheckedItemPosition(QString &groupPath, QString &itemName, qint32 &position);
    bool HasCheckedItem() const;
    // Group export: ticks the group of that handle with all its items.
    void CheckGroup(qint32 groupHandle);

    // Controls.
    QWidget *AllPanel;
    QRadioButton *AllButton;
    QRadioButton *SelectedButton;
    TSelectionTreeView *ItemView;
    QWidget *Panel6;
    QWidget *DetailedPanel;
    QCheckBox *EnabledDetailed;
    QWidget *GraphicsPanel;
    QCheckBox *EnabledGraphics;
    QPushButton *OK;
    QPushButton *Cancel;
    QPushButton *Help;
    QMenu *PopupMenu;
    QAction *CreateGroup;
    QAction *Rename;
    QAction *ReverseSelectionItem;

    TDataModuleForm *Container = nullptr;
    qint16 ItemTypeCode = 0;
    qint16 GroupTypeCode = 0;
    qint16 Mode = ExportMode;
    std::unique_ptr<THierarchy> Hierarchy;
    // Shift was held at the last mouse press in the tree.
    bool ShiftDown = false;
    // Position of the iterators in the tree's node list.
    qint32 Cursor = -1;
    // At OK, "all items" was chosen.
    bool AllItems = false;
    QTreeWidgetItem *PopupNode = nullptr;
    QTreeWidgetItem *DragNode = nullptr;
    bool DragArmed = false;
    qint32 HelpContext = 112;

    // Event handlers; the tree view calls them.
    void OKClick();
    void ItemViewDblClick();
    // A click on a node's check box: the node (a group with everything
    // below it) toggles.
    void ItemViewCheckBoxClick(QTreeWidgetItem *node);
    void ItemViewMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, bool doubleClick,
                           const QPoint &position);
    bool ItemViewDragOver(QTreeWidgetItem *target) const;
    void ItemViewDragDrop(QTreeWidgetItem *target);
    void ItemViewEndDrag();
    void ItemViewEdited(QTreeWidgetItem *node, const QString &newText);
    void PopupMenuPopup();
    void CreateGroupExecute();
    void RenameExecute();
    void ReverseSelectionItemClick();
    void HelpClick();

    void reject() override;

private:
    QList<QTreeWidgetItem *> Nodes() const;
    // Advances the cursor to the next chosen item node; null at the end.
    QTreeWidgetItem *NextChosen();
    bool IsChosen(const QTreeWidgetItem *node) const;
    void Conflict() const;
    void SetNodeFlags(QTreeWidgetItem *node) const;
};
