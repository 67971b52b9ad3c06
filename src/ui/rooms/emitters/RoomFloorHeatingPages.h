#pragma once

#include <QList>
#include <QPoint>
#include <QWidget>

#include "widgets/listview/ListHeader.h"

#include <functional>
#include <memory>

class FloorHeatDBItem;
struct FloorHeatDesignData;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QTreeWidget;
class Room;
namespace Ui {
class TRoomFloorHeatingPages;
}

// The room dialog's two surface heating and cooling pages: the room's
// fields with a totals row ("Felületfűtés-hűtés"), and the catalogue chooser
// ("Felületfűtés-hűtés választék"): the systems of the device database as a
// tree, the covering and its resistance, the design temperatures and
// demands, the system's pipe distances with each one's results and the
// optimum proposal. From the chooser fields are added to the room. The pages
// work on the room they are given (the dialog's copy).
class TRoomFloorHeatingPages : public QWidget {
    Q_OBJECT
public:
    TRoomFloorHeatingPages(Room &room, QWidget *parent = nullptr);
    ~TRoomFloorHeatingPages() override;

    // What the owner does after the room's fields changed (rebuild after a
    // deletion). Without one the pages refresh their own demands and list.
    std::function<void(bool rebuild)> RefreshResults;
    // Where the pages' messages go besides their own status line (the room
    // dialog's).
    std::function<void(const QString &text)> ShowStatus;
    // The heating and cooling room temperatures the chooser computes with;
    // the room's own unless the owner reads them from its pages.
    std::function<float()> HeatingTemperatureSource;
    std::function<float()> CoolingTemperatureSource;

    // The free floor area and the uncovered heating and cooling loads into
    // their edits, then the chooser is recomputed.
    void SetDemands(float freeArea, float heatingDemand, float coolingDemand);
    // The room's own values of SetDemands.
    static void RoomDemands(const Room &room, float &freeArea, float &heatingDemand, float &coolingDemand);

    void SelectFloorHeatingType();
    // Raises the parser's error for an input that does not read.
    FloorHeatDesignData ReadFloorHeatingInput() const;
    void FillFloorHeatingChoice(bool rebuild);
    void FillFloorHeatingList(bool rebuild);
    void FloorHeatingSurfaceTypeChange();
    // Adds the fields for the selected distance row: one for both modes on
    // the common area, one for the remaining mode.
    void AddFloorHeatingActionExecute();
    void OptimumFloorHeatingActionExecute();
    void ModifyFloorHeatingActionExecute();
    void IncrementFloorHeatingActionExecute();
    void DecrementFloorHeatingActionExecute();
    void DeleteFloorHeatingActionExecute();
    void UpdateFloorHeatingActions();
    // Shows the system's picture, decoded from the device database's data
    // in memory; shows the page before it again when it is shown. False
    // when there is no picture to show.
    bool FHPictureSpeedButtonClick();
    bool FloorHeatMainTypeClick();
    // The panel-size matrix of panel systems: a press remembers where it
    // was; a double click on a heading chooses the shown sizes of its axis,
    // on a cell it asks the panel counts for the demands and adds the fields.
    void FHMatrixMouseDown(const QPoint &position);
    void FHMatrixDblClick();
    // "Választék...", as on the radiator chooser.
    void SetButtonClick();
    // The selected field row, -1 for none and for the totals row.
    int SelectedField() const;

    QTabWidget *FloorHeatingPages = nullptr;
    QWidget *FloorHeatingsPage = nullptr;
    QWidget *FloorHeatingsChoosePage = nullptr;
    QLabel *StatusBar = nullptr;
    TListViewWithHeader *FloorHeatingsList = nullptr;
    QPushButton *ModifyFloorHeatingButton = nullptr;
    QPushButton *IncrementFloorHeatingButton = nullptr;
    QPushButton *DecrementFloorHeatingButton = nullptr;
    QPushButton *DeleteFloorHeatingButton = nullptr;
    QTreeWidget *FloorHeatingsTreeView = nullptr;
    QLineEdit *FHForwardTemperature = nullptr;
    QLineEdit *FHBackwardTemperature = nullptr;
    QLineEdit *FHCForwardTemperature = nullptr;
    QLineEdit *FHCBackwardTemperature = nullptr;
    QComboBox *FHZoneType = nullptr;
    QLineEdit *FHSurface = nullptr;
    QLineEdit *FHOversideTemperature = nullptr;
    QLineEdit *FHCOversideTemperature = nullptr;
    QLineEdit *FHOversidek = nullptr;
    QLineEdit *FHPowerRequest = nullptr;
    QLineEdit *FHCPowerRequest = nullptr;
    QLabel *FHRoomTemp = nullptr;
    QLabel *FHCRoomTemp = nullptr;
    QCheckBox *FHHeatingCorrection = nullptr;
    QCheckBox *FHHeating = nullptr;
    QCheckBox *FHCooling = nullptr;
    QCheckBox *FHHasTempLimit = nullptr;
    QLineEdit *FHTempLimit = nullptr;
    QLineEdit *FHCTempLimit = nullptr;
    QPushButton *AddHeatingFloorButton = nullptr;
    QPushButton *SetButton2 = nullptr;
    // The field list's popup menu: the four actions of the buttons.
    QAction *ModifyFloorHeatingAction = nullptr;
    QAction *IncrementFloorHeatingAction = nullptr;
    QAction *DecrementFloorHeatingAction = nullptr;
    QAction *DeleteFloorHeatingAction = nullptr;
    QLabel *FloorHeatMainType = nullptr;
    QComboBox *FloorHeatingSurfaceType = nullptr;
    QLineEdit *SurfaceR = nullptr;
    QToolButton *FHPictureSpeedButton = nullptr;
    QStackedWidget *FHPageControl = nullptr;
    QWidget *FHNormalTabSheet = nullptr;
    QWidget *FHMatrixTabSheet = nullptr;
    QWidget *FHPictureTabSheet = nullptr;
    TListViewWithHeader *FloorHeatingsChooseList = nullptr;
    QLabel *FHDistance1 = nullptr;
    QLabel *FHSurface1 = nullptr;
    QLabel *FHDistance2 = nullptr;
    QLabel *FHSurface2 = nullptr;
    QPushButton *OptimumButton = nullptr;
    QTableWidget *FHMatrix = nullptr;
    QLabel *FHImage = nullptr;

public:
    void SetStatus(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The selected field one pipe-distance step up or down.
    void StepFieldDistance(bool up);
    float HeatingTemperature() const;
    float CoolingTemperature() const;
    void Refresh(bool rebuild);
    qint16 ZoneIndex() const;
    float ReadR();
    void FillFHMatrix();
    // The specific heating and cooling outputs of a panel system; 0 both,
    // with the message in the status line, when they cannot be had.
    void PanelOutputs(const FloorHeatDesignData &d, float r, float &heating, float &cooling);
    void AddField(const QString &covering, float r, qint16 distance, qint16 zone, float area,
                  const FloorHeatDesignData &design, qint16 usage);

    std::unique_ptr<Ui::TRoomFloorHeatingPages> m_ui;
    Room &m_room;
    std::unique_ptr<FloorHeatDBItem> m_item;
    QWidget *m_pageBeforePicture = nullptr;
    // The sizes the matrix shows, and where the last press on it was.
    QList<float> m_matrixX;
    QList<float> m_matrixY;
    QPoint m_matrixPress;
    int m_setListener = -1;
};
