#pragma once

#include "model/fabric/OtherSide.h"

#include <QDialog>
#include <QString>

#include <memory>
#include <vector>

class Boundary;
class Panel;
class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSplitter;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class Room;
class TCoveringFrame;
class TFarCoveringFrame;
class TListViewWithHeader;
class TTreeWidgetView;
namespace Ui {
class TSelectBoundarisForm;
}

// Builds the list of boundaries of one room: the room's boundaries above,
// the structure groups of the project and their structures below, and on the
// right the default direction, tilt, surface, glazing and shading values that
// every boundary added from a structure takes unless the structure carries
// its own. The defaults and the active page are kept for the program's run.
// The dialog changes the room it is given directly; Cancel ("Elvet") gives
// the room back the boundaries it had when the dialog opened.
class TSelectBoundarisForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 135;

    TSelectBoundarisForm(QWidget *owner, Room &room);
    ~TSelectBoundarisForm() override;

    // The default boundary of the run (its values carry over between
    // openings and rooms).
    static Boundary &DefaultBoundary();

    TListViewWithHeader *BoundarisList;
    TListViewWithHeader *PanelsList;
    QTreeWidget *PanelGroups;
    QWidget *Panel4;
    QSplitter *Splitter1;
    QSplitter *Splitter2;
    QComboBox *Compass;
    QComboBox *Gradient;
    QLabel *CompassImage;
    QLabel *GradientImage;
    QTabWidget *PageControl1;
    QLineEdit *Absorption;
    QLineEdit *Emission;
    QPushButton *MSZWall;
    QWidget *TOthersideTempFrame1;
    QLineEdit *NightPlusR;
    QPushButton *MSZku;
    QLineEdit *ShadowFactorWinter;
    QComboBox *SunFactor;
    QRadioButton *GlassModeNu;
    QRadioButton *GlassModeg;
    QLineEdit *Nu;
    QLineEdit *g;
    QPushButton *MSZShadow;
    QComboBox *ShadowMode;
    QLineEdit *ShadowFactor;
    QLabel *IDiffFactorLabel;
    QLineEdit *IDiffFactor;
    TCoveringFrame *CoveringSides;
    TFarCoveringFrame *FarCovering;
    QGroupBox *SunIntensity;
    QLabel *QTotal;
    QLabel *IWinter;
    QLabel *ISummer;
    QLabel *StatusBar;
    QPushButton *OK;
    QPushButton *Cancel;
    QPushButton *Help;
    QAction *AddAction;
    QAction *ModifyAction;
    QAction *MoveUpAction;
    QAction *MoveDownAction;
    QAction *CopyAction;
    QAction *DeleteAction;
    QAction *RenameAction;

    void OKClick();
    void CancelClick();
    void HelpClick();
    void GroupChange(QTreeWidgetItem *node);
    void ChangeSelection();
    void AddActionExecute();
    void ModifyActionExecute();
    void MoveUpActionExecute();
    void MoveDownActionExecute();
    void CopyActionExecute();
    void DeleteActionExecute();
    void RenameActionExecute();
    void BoundarisListEdited(QTreeWidgetItem *row);
    // Dragging a boundary onto another: a left press that is not a double
    // click on a row whose kind is not length-based starts it; a drop is
    // taken by another row of such a kind and adds the dragged boundary's
    // net area to that row's area to deduct.
    void BoundarisListMouseDown(QTreeWidgetItem *row, Qt::MouseButton button, bool doubleClick);
    bool BoundarisListDragOver(QTreeWidgetItem *target) const;
    void BoundarisListDragDrop(QTreeWidgetItem *target);
    void CompassChange();
    void CompassImageMouseDown(int x, int y);
    void GradientChange();
    void GlassModeClick();
    void MSZWallClick();
    void MSZkuClick();
    void MSZShadowClick();
    void ShadowRecalc();

    // The index of the selected boundary and structure row, -1 for none.
    int SelectedBoundary() const;
    int SelectedPanel() const;
    void SelectBoundary(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    // The right pane shows what it applies to: the defaults every boundary
    // added takes (editable), or a boundary of the room chosen in its list
    // (read-only; its dialog, Módosít..., changes it). Its heading says which.
    void BoundarySelectionChanged();
    void ShowPane(const Boundary *shown);
    void FillPane();
    Boundary &PaneBoundary();
    void UpdateActions();
    void FillBoundarisList(bool allRows);
    // The room worked out again, then its rows shown.
    void ShowBoundaries(bool allRows);
    void FillPanelsList();
    // Reads the default-boundary controls into a copy of the default
    // boundary and takes the copy over only when every value was read; the
    // first refused value stands in the status line and leaves the default
    // boundary as it was.
    bool ReadDefaultBoundary();
    void MakeSelectedVisible();
    // The structure of a row of the structures list, found in the project.
    bool LoadPanel(int row, Panel &panel) const;
    // Widens a list's first column to its longest text and keeps the list
    // at least as wide as that column, so that names read whole.
    static void FitNameColumn(QTreeWidget *list);

    std::unique_ptr<Ui::TSelectBoundarisForm> m_ui;
    Room &m_room;
    // The room's boundaries as the dialog found them, for Cancel.
    std::vector<Boundary> m_keptBoundaries;
    std::unique_ptr<TTreeWidgetView> m_groupView;
    QString m_groupCaption;
    qint32 m_groupHandle = -1;
    QTreeWidgetItem *m_dragRow = nullptr;
    bool m_restoreName = false;
    bool m_filling = false;
    QWidget *m_otherSide = nullptr;
    // The record the other-side frame edits: the default boundary's, taken
    // over with the other values by ReadDefaultBoundary.
    TOthersideTempClass m_otherSideRecord;
    // The boundary the pane shows, read-only; none while it shows the
    // defaults.
    std::unique_ptr<Boundary> m_shown;
};

// The columns of a room's boundary list while the language gives no layout
// of its own (the chooser's and the room dialog's boundary lists).
class TListHeaderFormat;
void RoomBoundaryListDefaultColumns(TListHeaderFormat &format);
