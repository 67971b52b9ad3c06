#pragma once

#include "app/dialogs/KVDialog.h"
#include "core/DBItem.h"
#include "model/buildings/RoomBulkChange.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class THierarchy;

// The frame every bulk change over rooms shares: the tree of the project's
// rooms by group, where the user ticks the rooms to change (or takes all of
// them), the status line, and the apply step that changes, calculates and
// stores each included room and recalculates their buildings. A dialog on
// the frame lays out its form with the frame's controls under their names
// (ItemView, AllButton, SelectedButton, Label3, StatusBar, OK, Cancel, Help)
// and calls SetupFrame after setupUi.
//
// The command that opens the dialog holds the change session for the
// dialog's whole life, so that every apply of one opening is one undo step.
class TRoomBulkChangeForm : public TKVDialog {
    Q_OBJECT
public:
    TRoomBulkChangeForm(QWidget *owner, qint32 helpContext, QString sessionKey, QString endMessageKey);
    ~TRoomBulkChangeForm() override;

    QTreeWidget *ItemView = nullptr;
    QRadioButton *AllButton = nullptr;
    QRadioButton *SelectedButton = nullptr;
    QLabel *StatusBar = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Cancel = nullptr;
    QMenu *PopupMenu = nullptr;
    QAction *ReverseSelectionItem = nullptr;

    // A room has been stored by one of this opening's applies.
    bool Changed = false;
    // Whether Shift was held at the last mouse press in the tree.
    bool ShiftDown = false;
    std::unique_ptr<THierarchy> Hierarchy;
    // What the last apply did.
    RoomBulkResult LastResult;

    void ItemClick(Qt::KeyboardModifiers modifiers);
    void ItemDblClick();
    void ReverseSelectionItemClick();

    // The rooms the apply takes, in tree order: every room with AllButton
    // chosen, else the ticked ones. Each carries the group of its node's
    // parent; rooms no longer in the project are left out.
    QList<Reference> IncludedRooms() const;

    // Shows the dialog modally with its stored placement; the outcome for
    // the command that opened it.
    struct Outcome {
        bool Ok = false;
        bool Changed = false;
    };
    Outcome Execute();

    void reject() override;

protected:
    // Finds the frame's controls of the form, fills the tree and wires its
    // events; then translates the form.
    void SetupFrame();

    // The apply loop over the included rooms in this dialog's session: the
    // change of each loaded room, then the end handling (a message when a
    // room failed or the run stopped; with multi-change on the dialog stays
    // open and shows its end message, otherwise it closes with OK).
    // Returns what was done.
    RoomBulkResult ApplyToRooms(const RoomChange &change);
    RoomBulkResult ApplyToRooms(const QList<Reference> &rooms, const RoomChange &change,
                                QList<Reference> *buildings = nullptr);
    // The end handling alone, for dialogs whose own walk decides.
    void FinishApply(const RoomBulkResult &result, bool closeWithoutChange, bool showEndMessage);
    // Clears the status line; shows a message in it.
    void ClearStatus();
    void ShowStatus(const QString &text);
    QString SessionName() const;
    static bool MultiChange();

private:
    QString m_sessionKey;
    QString m_endMessageKey;
};

// What a stopped or partly failed bulk change tells the user: the rooms
// changed, those left unchanged with the reason, and those not reached.
// Empty when every included room was handled.
QString RoomBulkReport(const RoomBulkResult &result);
// The same for a bulk change over other items: the keys of the lines of the
// items changed, failed and not reached.
struct BulkReportKeys {
    const char *Changed;
    const char *Failed;
    const char *NotReached;
};
QString BulkChangeReport(const RoomBulkResult &result, const BulkReportKeys &keys);
