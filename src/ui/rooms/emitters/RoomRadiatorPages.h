#pragma once

#include <QWidget>

#include "widgets/listview/ListHeader.h"

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class Radiator;
class RadiatorDBItem;
class Room;
namespace Ui {
class TRoomRadiatorPages;
}

// The room dialog's two radiator pages: the room's radiators ("Radiátorok")
// with modify, size steps, rename and delete, and the catalogue chooser
// ("Radiátor választék"): the families of the device database as a tree,
// the table of the chosen family's sizes with each one's output at the
// entered temperatures for the requested output (green where it covers the
// request, red where it gives less, a size no longer made in italics), and
// the inputs behind it;
// from the table radiators are added to the room or replace the selected
// one. The pages work on the room they are given (the dialog's copy).
class TRoomRadiatorPages : public QWidget {
    Q_OBJECT
public:
    TRoomRadiatorPages(Room &room, QWidget *parent = nullptr);
    ~TRoomRadiatorPages() override;

    // The room's output still to be covered: its heating load less its
    // radiators, its fields and their heat-demand correction.
    static float UncoveredHeatingLoad(const Room &room);

    // What the owner does after the room's emitters changed (the room
    // dialog refreshes its results; rebuild after a deletion). Without one
    // the pages refresh their own request and list.
    std::function<void(bool rebuild)> RefreshResults;
    // Where the pages' messages go besides their own status line (the room
    // dialog's).
    std::function<void(const QString &text)> ShowStatus;
    // The room temperature the chooser computes with; the room's heating
    // temperature unless the owner reads it from its own page.
    std::function<float()> RoomTemperatureSource;

    // Writes the uncovered load into PowerRequest and the room temperature
    // into RadRoomTemp, then recomputes the table.
    void SetPowerRequest(float watts);
    // The line below the radiator list (RadiatorsOutput).
    void ShowRadiatorsOutput();
    void FillRadiatorList(bool rebuild);
    void SelectRadiatorType();
    void FillRadiatorSubTypes();
    void RefreshRadiatorGrid();
    // False, with the message in the status line, when an input does not
    // read or the temperatures are not forward > return > room; the next
    // table that fills takes that message away again.
    bool FillRadiatorGrid();
    bool CanAddRadiator() const;
    // Adds NumOfRadiators radiators of the selected size, named with the
    // first free numbers.
    void AddRadiators();
    void ChangeRadiatorActionExecute();
    void ModifyRadiatorActionExecute();
    void IncrementRadiatorActionExecute();
    void DecrementRadiatorActionExecute();
    void DeleteRadiatorActionExecute();
    // Gives the selected radiator that name; refused with a message when
    // another radiator of the room has it.
    bool RenameRadiator(int row, const QString &name);
    void UpdateRadiatorActions();
    // Opens the family's home page; false when it has none that may open.
    bool RadiatorMainTypeClick();
    // The grid cell at (row, column) of the size table, with headings at
    // row 0 and column 0.
    QString CellText(int row, int column) const;
    int SelectedRadiator() const;
    // "Választék...": edits the choosers' selection set; on OK the family
    // tree (and every other chooser's tree) is filled again from it.
    void SetButtonClick();

    QTabWidget *RadiatorPages = nullptr;
    QWidget *RadiatorsPage = nullptr;
    QWidget *RadiatorChoosePage = nullptr;
    QLabel *StatusBar = nullptr;
    TListViewWithHeader *RadiatorsList = nullptr;
    QPushButton *ModifyRadiatorButton = nullptr;
    QPushButton *IncrementRadiatorButton = nullptr;
    QPushButton *DecrementRadiatorButton = nullptr;
    QPushButton *DeleteRadiatorButton = nullptr;
    QPushButton *RenameRadiatorButton = nullptr;
    QTreeWidget *RadiatorsTreeView = nullptr;
    QLineEdit *ForwardTemperature = nullptr;
    QLineEdit *BackwardTemperature = nullptr;
    QLineEdit *CorrectionFactor = nullptr;
    QLineEdit *NumOfRadiators = nullptr;
    QLineEdit *PowerRequest = nullptr;
    QCheckBox *PowerRequestPlus = nullptr;
    QLabel *RadRoomTemp = nullptr;
    QLabel *RadiatorMainType = nullptr;
    QCheckBox *DataSheet = nullptr;
    QComboBox *RadiatorSubType = nullptr;
    QTableWidget *RadiatorsStringGrid = nullptr;
    QPushButton *AddRadiatorButton = nullptr;
    QPushButton *ChangeRadiatorButton = nullptr;
    QPushButton *SetButton = nullptr;
    // Below the list: what the radiators give, at which temperatures, and
    // whether that covers what the room needs of them (red when it does not).
    QLabel *RadiatorsOutput = nullptr;
    // Below the size table: the temperatures its outputs hold at and what
    // its colours mean.
    QLabel *RadiatorOfferLegend = nullptr;
    // The list's popup menu: the five actions of the buttons.
    QAction *ModifyRadiatorAction = nullptr;
    QAction *IncrementRadiatorAction = nullptr;
    QAction *DecrementRadiatorAction = nullptr;
    QAction *RenameRadiatorAction = nullptr;
    QAction *DeleteRadiatorAction = nullptr;

public:
    void SetStatus(const QString &text);

private:
    // The selected radiator one size step up or down.
    void StepRadiatorSize(bool up);
    float RoomTemperature() const;
    void Refresh(bool rebuild);
    Radiator RadiatorFromCell() const;
    // With the program option set, the connection length of a radiator
    // about to be added; false when the user cancelled (it is not added).
    bool AskConnectionLength(Radiator &radiator);
    void FillTree();

    std::unique_ptr<Ui::TRoomRadiatorPages> m_ui;
    Room &m_room;
    std::unique_ptr<RadiatorDBItem> m_item;
    bool m_renaming = false;
    int m_setListener = -1;
    // What the last table that could not be filled put in the status line.
    QString m_gridError;
};
