#pragma once

#include "CatalogueKinds.h"

#include "core/ListHeaderFormat.h"
#include "storage/forms/TreeWidgetView.h"

#include <QWidget>

#include <memory>

class DBItem;
class QAction;
class QMenu;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class TDataModuleForm;

// The list window of one catalogue kind of one item container: the kind's
// groups as a tree at the left, the items of the selected group as a list at
// the right, one row per item filled by the item itself. Every change goes
// through the container inside a named change session.
class TChildWinForm : public QWidget {
    Q_OBJECT
public:
    // An empty caption means the kind's category name, an icon index below 0
    // the kind + 9.
    TChildWinForm(QWidget *owner, const QString &caption, int iconIndex, TDataModuleForm *container, int kind);
    ~TChildWinForm() override;

    int Kind = 0;
    TDataModuleForm *Container = nullptr;
    qint16 GroupType = 0;
    qint16 ItemType = 0;
    QString CurrentGroupName;
    qint32 CurrentGroupID = -1;
    QString OldName;
    qint16 NativeFormat = 0;
    qint16 ExportFormat = 0;
    bool DragArmed = false;
    bool OleDrag = false;
    bool ReadOnlyNames = false;

    QSplitter *Splitter1 = nullptr;
    QTreeWidget *TreeView = nullptr;
    QWidget *Panel1 = nullptr;
    QTreeWidget *ItemsView = nullptr;
    QMenu *EditGroup = nullptr;
    QMenu *GroupGroup = nullptr;
    QMenu *ItemGroup = nullptr;
    QMenu *GroupMenu = nullptr;
    QMenu *ItemMenu = nullptr;

    QAction *Action(const QString &name) const;
    // The menus that join the main window's menu bar while the window is
    // active.
    QList<QMenu *> MergedMenus() const { return {EditGroup, GroupGroup, ItemGroup}; }

    // The stored item a row shows, loaded; null when the row's item is no
    // longer there. The caller owns it.
    std::unique_ptr<DBItem> LoadRowItem(QTreeWidgetItem *row);
    // The stored name of the item a row shows.
    static QString RowName(const QTreeWidgetItem *row);
    QTreeWidgetItem *SelectedRow() const;
    QTreeWidgetItem *SelectedNode() const;

    void FillItemList(const QString &groupName, qint32 groupID);
    // Refills the list with the current group.
    void RefreshList() { FillItemList(CurrentGroupName, CurrentGroupID); }
    // No group selected, and the group tree filled anew.
    void ResetWindow();
    // Selects a tree node as the user would; null selects nothing.
    void SelectNode(QTreeWidgetItem *node);

    void ItemModify();
    void CreateItemExecute();
    void CopyItemExecute();
    void CopyItemSpecialExecute();
    void DeleteItemExecute();
    void ComplexDeleteExecute();
    void CreateGroupExecute();
    void DeleteGroupExecute();
    void PrepareMenu();
    void ItemMenuPopup();
    void UndoActionExecute();
    void RedoActionExecute();
    void ChangeColumnExecute();
    void FormHelp();

    const TListHeaderFormat &ColumnFormat() const { return m_format; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void CreateActions();
    void CreateMenus();
    void OnChange(QTreeWidgetItem *node);
    void UpdateCaption(QTreeWidgetItem *node);
    void ShowRow(QTreeWidgetItem *row, DBItem &item);
    void FillTree();
    void Copy(bool asKnownStructure);
    void CopyOf(std::unique_ptr<DBItem> item, bool asKnownStructure);
    bool DeleteGroupNode(QTreeWidgetItem *node);
    void AfterRoomChange();
    void RunRegistered(const QString &actionName);
    QString SplitPositionName() const;

    const TCatalogueKind *m_kind = nullptr;
    QString m_rootText;
    TListHeaderFormat m_format;
    std::unique_ptr<TTreeWidgetView> m_treeView;
};

// Refills the list of the first open list window of that kind, in the main
// window's order of child windows, with its current group.
void RefreshCatalogueWindows(int kind);
// The first open list window of that kind: no group selected, the tree
// filled anew.
void ResetCatalogueWindow(int kind);
