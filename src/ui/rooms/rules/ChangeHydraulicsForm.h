#pragma once

#include "ChangeRadiatorForm.h"

#include "app/dialogs/KVDialog.h"
#include "core/DBItem.h"
#include "hydraulics/emitters/HydraulicTypes.h"
#include "model/buildings/RoomBulkChange.h"

#include <QList>

#include <functional>
#include <memory>
#include <set>

class QComboBox;
class QGroupBox;
class QListWidget;
class QMenu;
class QStackedWidget;
class THierarchy;
namespace Ui {
class TChangeHydraulicsForm;
}

// "Típusmódosítások, méretek": a wizard of three pages over every hydraulic
// item kind of the project. Page 1 chooses the change (catalogue types by
// rules, pipe sizes fixed or freed, a hydraulic macro, valve positions fixed
// or freed) and the project parts and item types; page 2 the items; page 3,
// for the type change, the rules: the types the items use, each given its
// replacement by dragging a type of the device database onto it or from a
// rules file. Everything the run stores is one step of the change session
// of the command that opened it.
class TChangeHydraulicsForm : public TKVDialog {
    Q_OBJECT
public:
    static constexpr qint32 HelpContext = 152;

    // One part of the project: its class number (also the entry of
    // "IDS_PRINTCATEGORY+"), group type and item type.
    struct ProjectPart {
        qint16 Entry;
        qint16 GroupType;
        qint16 ItemType;
    };
    static const QList<ProjectPart> &ProjectParts();
    // The item types: mask bit and entry of "IDS_DEVICEDBTYPES+".
    struct ItemTypeRow {
        int Bit;
        qint16 DeviceType;
    };
    static const QList<ItemTypeRow> &ItemTypes();

    // What outlives the dialog within the program run: the device types the
    // group tree showed last and the snapshot slot of that tree (-1: none),
    // so that reopening with the same types does not rebuild it.
    struct RunMemory {
        QList<int> ShownTypes;
        int GroupTreeSlot = -1;
    };
    static RunMemory &Memory();

    explicit TChangeHydraulicsForm(QWidget *owner);
    ~TChangeHydraulicsForm() override;

    QStackedWidget *PageControl;
    QRadioButton *TypeChangeButton;
    QRadioButton *FixingSizesButton;
    QRadioButton *MakeAutoButton;
    QRadioButton *ChangeByMakroButton;
    QComboBox *MakroName;
    QRadioButton *FixValvePosition;
    QRadioButton *FreeValvePosition;
    QGroupBox *FixValvePositionSeason;
    QListWidget *ProjektPartCheckListBox;
    QListWidget *ItemTypeCheckListBox;
    QTreeWidget *ProjektItemTree;
    QRadioButton *AllButton;
    QRadioButton *OnlySelectedButton;
    QTreeWidget *ConversionList;
    QTreeWidget *GroupTree;
    QTreeWidget *ItemTree;
    QPushButton *SaveButton;
    QPushButton *LoadButton;
    QPushButton *CreateSetButton;
    QPushButton *Next;
    QPushButton *Cancel;
    QMenu *ConversionMenu;
    QAction *DeleteAction;
    QAction *EmptyAction;

    RulesFileChooser ChooseFile;
    // The file of a new selection set; none when cancelled.
    std::function<std::optional<QString>(QWidget *owner)> ChooseSetFile;

    // The references of page 2 and the rules found by the type change.
    QList<Reference> SelectedItems;
    HydraulicTypeMapping Mapping;
    // A change (or the collection) that ran: what it stored and what not.
    RoomBulkResult LastResult;
    bool Changed = false;
    bool ShiftDown = false;

    // The current catalogue item of the type tree, the grabbed node and its
    // kind.
    qint16 CurrentDeviceType = -1;
    QString CurrentItemName;
    qint32 DraggedKind = -1;

    void ChangeTypeButtonClick();
    void NextClick();
    void ProjektItemTreeDblClick();
    void GroupTreeChange();
    // A node of the type tree taken for dragging.
    void ItemTreeMouseDown(QTreeWidgetItem *node);
    // A drop of the grabbed node on the row; false when its rule is of
    // another kind.
    bool ConversionListDragDrop(QTreeWidgetItem *row);
    void EmptyActionExecute();
    void DeleteActionExecute();
    void LoadButtonClick();
    void SaveButtonClick();
    void CreateSetButtonClick();
    // The rule of a row of the conversion list.
    ChangeHydraulicsItem *RuleOfRow(const QTreeWidgetItem *row);
    int ItemMask() const;

    void reject() override;

private:
    void ShowItemsPage();
    void CollectReferences();
    void CollectTypes();
    void FillConversionList();
    void FillGroupTree();
    void UpdateActions();
    // Loads every chosen item, changes it and stores those that report a
    // change; stops at an error, with the lists of the result. Closes with
    // OK after the end handling.
    void ApplyToItems(const std::function<bool(DBItem &item)> &change);
    bool eventFilter(QObject *watched, QEvent *event) override;

    std::unique_ptr<Ui::TChangeHydraulicsForm> m_ui;
    std::unique_ptr<THierarchy> m_hierarchy;
    // The root node of each ticked part on page 2.
    QList<QPair<const QTreeWidgetItem *, ProjectPart>> m_roots;
    QTreeWidgetItem *m_grabbed = nullptr;
};

// The lines of a bulk change over project items: what it stored, and what
// the error that stopped it left unchanged.
QString HydraulicChangeReport(const RoomBulkResult &result);
