#pragma once

#include "RoomDialogPage.h"

#include <QPixmap>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include <memory>

class Boundary;
class QAction;
class QLineEdit;
class QTreeWidgetItem;
namespace Ui {
class TRoomBoundariesPage;
}

// The room dialog's boundaries page: the room's boundaries in a list, added
// from the structure chooser, edited one by one in the boundary dialog,
// copied, renamed, deleted, reordered, and a window or door dropped on a
// wall to deduct its area.
class TRoomBoundariesPage : public QWidget {
    Q_OBJECT
public:
    explicit TRoomBoundariesPage(RoomDialogHost &host, QWidget *parent = nullptr);
    ~TRoomBoundariesPage() override;

    void FillBoundaryList(bool rebuild);
    void UpdateBoundaryActions();

    void AddPanelsButtonClick();
    void ModifyActionExecute();
    void MoveUpActionExecute();
    void MoveDownActionExecute();
    void CopyActionExecute();
    void DeleteActionExecute();
    void RenameActionExecute();
    // The in-place renaming of the selected row: whether one is open, and
    // ending it with the typed text (take) or the old one.
    bool Renaming() const { return m_renameEdit != nullptr; }
    void EndRenaming(bool take);
    void BoundarisListEdited(int row, const QString &text);
    // The area of the dragged boundary deducted from the target's; false,
    // changing nothing, where such a drop is not accepted.
    bool CanDrop(int dragged, int target) const;
    bool DropBoundary(int dragged, int target);
    // The pointer a dragged opening shows over the list.
    const QPixmap &DragCursor() const { return m_dragCursor; }
    // The header's column settings: after OK the list is filled anew.
    void ClickHeader();

    QAction *ModifyAction = nullptr;
    QAction *MoveUpAction = nullptr;
    QAction *MoveDownAction = nullptr;
    QAction *CopyAction = nullptr;
    QAction *RenameAction = nullptr;
    QAction *DeleteAction = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int Selected() const;
    void Select(int index);

    RoomDialogHost &m_host;
    std::unique_ptr<Ui::TRoomBoundariesPage> m_ui;
    QPointer<QLineEdit> m_renameEdit;
    int m_renameRow = -1;
    int m_dragRow = -1;
    QPoint m_pressPoint;
    QPixmap m_dragCursor;
};

// The boundaries page as a section of the room dialog.
void RegisterRoomBoundariesSection();
