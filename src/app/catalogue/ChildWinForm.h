#pragma once

#include "CatalogueKinds.h"

#include "core/ListHeaderFormat.h"

class TListHeader;
#include "widgets/controls/TreeWidgetView.h"

#include <QWidget>

#include <memory>
#include <optional>

class DBItem;
class QAction;
class TClipboardStream;
class TExportForm;
class TGroupPathDictionary;
class QMenu;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class TDataModuleForm;
class TCatalogueNameDelegate;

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
    // The row or tree node under the last single left press.
    QTreeWidgetItem *DraggedItem = nullptr;
    QTreeWidgetItem *DraggedNode = nullptr;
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
    // The group a row's item is stored in: the selected group, or the row's
    // own while the subgroups' items are shown too.
    qint32 RowGroup(const QTreeWidgetItem *row) const;
    QString RowGroupName(const QTreeWidgetItem *row) const;
    // The list shows the items of the selected group's subgroups as well
    // (the "ShowSubgroupItems" action).
    bool ShowsSubgroupItems() const;
    void SetShowSubgroupItems(bool on);
    QTreeWidgetItem *SelectedRow() const;
    QTreeWidgetItem *SelectedNode() const;

    void FillItemList(const QString &groupName, qint32 groupID);
    // Refills the list with the current group; the selected row stays
    // selected when it is still there.
    void RefreshList();
    // The group tree filled anew with its root selected.
    void ResetWindow();
    // The same reset after an undo or redo, which keeps what the user had
    // open: the expanded groups, the selected group and its selected row,
    // those of them that still exist.
    void ResetWindowKeepingView();
    // Selects the root node, so that the list shows the top level (and with
    // the subgroups' items shown, every item).
    void SelectRoot();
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
    // After a menu closes: the commands with keys are live again.
    void EnableKeyCommands();
    // Visszavonás and Mégis follow the container: enabled, and named by the
    // session, only while there is a step to take back or to do again.
    void UpdateUndoCommands();
    // The same for any pair of Visszavonás and Mégis over a container (the
    // main window's over the project): named by the step, greyed with the
    // reason when there is none.
    static void ShowUndoCommands(QAction &undo, QAction &redo, const TDataModuleForm *container);
    void ItemMenuPopup();
    void UndoActionExecute();
    void RedoActionExecute();
    void ChangeColumnExecute();
    void FormHelp();

    // Clipboard, export and import (ChildWinClipboard.cpp).
    void EditCopyExecute();
    void EditCutExecute();
    void EditPasteExecute();
    void ExportExecute();
    void GroupExportExecute();
    void ImportExecute();
    void ExportToFileExecute();
    void GroupExportToFileExecute();
    void ImportFromFileExecute();
    void ImportFromWebExecute();
    void ExportToClipboard(TExportForm &chooser);
    void ExportToFile(TExportForm &chooser);
    void AfterClipboardImport();
    // Materials or structures of an archive held in memory, chosen in the
    // archive chooser.
    void ImportArchive(const QByteArray &archive, const QString &archiveName);
    std::unique_ptr<DBItem> LoadGroupItem(qint32 groupID, const QString &name,
                                          const TGroupPathDictionary &dictionary);

    // Renaming, moving and search (ChildWinNames.cpp). Positions are in the
    // coordinates of the view's viewport.
    void RenameGroupExecute();
    void TreeViewEdited(QTreeWidgetItem *node, const QString &newText);
    void RenameItemExecute();
    void OnItemEtited(QTreeWidgetItem *row, const QString &newText);
    void ItemsViewKeyUp(int key);
    void ItemsViewMouseDown(Qt::MouseButton button, bool doubleClick, const QPoint &pos);
    void TreeViewMouseDown(Qt::MouseButton button, bool doubleClick, const QPoint &pos);
    // The source is the window's list or tree.
    bool TreeViewDragOver(QObject *source, const QPoint &pos);
    void TreeViewDragDrop(QObject *source, const QPoint &pos);
    void ItemsViewEndDrag(bool onTarget);
    void TreeViewEndDrag(bool onTarget);
    bool OleTreeDragOver(const QPoint &screenPoint);
    void OleTreeDrop(const QPoint &screenPoint);
    void Keress1Click();
    void SearchAndReplace(int flags);
    // The tree filled anew; the current group stays selected when it is
    // still there.
    void RefillTree();

    const TListHeaderFormat &ColumnFormat() const;
    // The list's title bar, which owns its column layout.
    TListHeader *ListHeader() const;
    // Runs the column settings dialog and refills the list after OK.
    bool ChangeColumns();
    // Takes the column layout as it is stored again (the print dialog's
    // table columns are the list's) and refills the list.
    void ReloadColumns();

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
    // Opens the dialog of an item just made in the selected row (created or
    // copied); inside the session the caller opened for it when
    // keepOnlyWhenEdited, so that Elvet leaves nothing of it.
    void EditNewItem(QTreeWidgetItem *row, const QString &name, bool keepOnlyWhenEdited);
    // ItemModify inside a change session of its own, or inside the one the
    // caller holds open; true when the edit was stored.
    bool ModifySelected(bool ownSession);
    bool DeleteGroupNode(QTreeWidgetItem *node);
    void AfterRoomChange();
    // Deletes the row's item, and with it the row, in one undo step named by
    // the delete that holds what it changes in other items (the building
    // that held a room). False, with nothing changed, when the container
    // refuses (a building that holds rooms).
    bool DeleteRowInOneStep(QTreeWidgetItem *row);
    void RunRegistered(const QString &actionName);
    QString SplitPositionName() const;
    // Where the list keeps the group it showed last: the kind's header name
    // and the container's kind, so the project's structures and the common
    // ones each keep their own.
    QString GroupSettingName() const;
    // Selects the group the list showed when it was last closed, with the
    // subgroups' items as they were; without one, or when that group is not
    // there, the root with the items of every group.
    void OpenOnRememberedGroup();
    void RememberGroup() const;
    // The clipboard writer of one command, set up for the kind.
    std::unique_ptr<TClipboardStream> MakeClipboardStream(bool listExport) const;
    void SetupClipboardStream(TClipboardStream &stream, bool listExport) const;
    // The chooser of an export; with tickSelectedGroup, the selected group
    // is ticked in it.
    std::unique_ptr<TExportForm> MakeExportChooser(bool tickSelectedGroup);
    void ImportFile(const QString &fileName);
    void ImportXmlFile(const QString &fileName, int &skipped);
    void ImportTextFile(const QString &fileName, int &skipped);
    // Stores an imported item under the name its group already holds (path
    // is the group's path, '\' between the names); false when it could not.
    bool StoreImportedItem(DBItem &item, qint32 group, const QString &path, const QString &name);
    void ReportSkipped(int skipped);
    std::optional<QString> ChooseFile(bool save, const char *filterKey, const QString &defaultExt);
    // Renaming, moving and search: the caption editors, the drags of rows
    // and nodes and the project's drop target, set up at construction and
    // let go of at destruction.
    void InstallNameHandlers();
    void ReleaseNameHandlers();
    void MoveListItem(QTreeWidgetItem *target);
    void MoveTreeNode(QTreeWidgetItem *target);
    void StartDrag(QTreeWidget *view);
    void RunTextDrag(const QByteArray &text);
    bool HandleViewEvent(QTreeWidget *view, QEvent *event);
    qint32 NodeGroup(QTreeWidgetItem *node) const;
    QTreeWidgetItem *FindNode(qint32 groupID) const;
    // DraggedItem and DraggedNode while they still stand in their view; a
    // refilled list or tree leaves them pointing nowhere.
    QTreeWidgetItem *LiveDraggedItem() const;
    QTreeWidgetItem *LiveDraggedNode() const;
    // Stores the typed name of the row (OldName) once the container's rules
    // allow it, and shows it.
    void RenameRow(QTreeWidgetItem *row, const QString &typed);
    // A row with the name it was given, refilled by its item.
    void ShowRenamedRow(QTreeWidgetItem *row, const QString &name);
    // A left press in the view, which a drag may follow: the row or node
    // under it, or null when this press starts no drag.
    QTreeWidgetItem *PressForDrag(QTreeWidget *view, Qt::MouseButton button, bool doubleClick, const QPoint &pos);
    void ShowFoundRow(QTreeWidgetItem *row);
    void CommitOpenEditors();

    // The buildings of the project when a room paste or import began.
    int m_buildingsBefore = -1;
    QPoint m_pressPosition;
    QTreeWidget *m_pressView = nullptr;
    TCatalogueNameDelegate *m_treeNames = nullptr;
    TCatalogueNameDelegate *m_listNames = nullptr;
    // Only the window's own text drag may drop a row on its tree.
    bool m_textDragRunning = false;
    const TCatalogueKind *m_kind = nullptr;
    QString m_rootText;
    std::unique_ptr<TTreeWidgetView> m_treeView;
};

// Refills the list of the first open list window of that kind, in the main
// window's order of child windows, with its current group.
void RefreshCatalogueWindows(int kind);
// The first open list window of that kind: no group selected, the tree
// filled anew.
void ResetCatalogueWindow(int kind);
// ResetCatalogueWindow for undo and redo: the window keeps its open groups
// and selection where they still exist.
void ResetCatalogueWindowKeepingView(int kind);

class TSearchAndReplaceForm;
// The program-wide search-and-replace dialog of the list windows; null
// until the first search.
TSearchAndReplaceForm *CatalogueSearchDialog();
// What the dialog's buttons ask for: the active list window searches.
void SearchDialogCallback(int flags);
