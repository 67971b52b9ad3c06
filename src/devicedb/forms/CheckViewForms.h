#pragma once

#include <QDialog>

#include <memory>

class DiffPressControllerDBItem;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class TCheckChartView;
class TubeDBItem;
class ValveDBItem;
namespace Ui {
class TTubeDBItemViewForm;
class TValveDBItemViewForm;
class TDiffPressControllerDBItemViewForm;
}

// The check view of a pipe series: its sizes and, for up to five sizes
// around the selected one, the specific pressure loss over the flow for the
// medium entered.
class TTubeDBItemViewForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 211;

    TTubeDBItemViewForm(QWidget *owner, const TubeDBItem &item);
    ~TTubeDBItemViewForm() override;
    static void ShowView(QWidget *owner, const TubeDBItem &item);

    QLabel *NameBase;
    QLabel *Catalog;
    QLabel *ThermalCond;
    QPushButton *Cancel;
    QPushButton *Help;
    QTreeWidget *Items;
    QLineEdit *Nu;
    QLineEdit *Ro;
    TCheckChartView *Chart1;
    QLabel *StatusBar;

    void DrawChart();
    void ShowReadout(bool inside, double x, double y);
    void HelpClick();

private:
    std::unique_ptr<Ui::TTubeDBItemViewForm> m_ui;
    const TubeDBItem &m_item;
};

// The check view of a valve series: its sizes, the presetting positions of
// the selected size, and the pressure loss over the flow of five positions
// around the selected one at the density entered.
class TValveDBItemViewForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 211;

    TValveDBItemViewForm(QWidget *owner, const ValveDBItem &item);
    ~TValveDBItemViewForm() override;
    static void ShowView(QWidget *owner, const ValveDBItem &item);

    QLabel *Using;
    QLabel *NameBase;
    QLabel *Catalog;
    QLabel *MainType;
    QPushButton *Cancel;
    QPushButton *Help;
    QTreeWidget *Types;
    QTreeWidget *Positions;
    QLineEdit *Ro;
    TCheckChartView *Chart1;
    QLabel *StatusBar;

    void FillPositions();
    void DrawCurves();
    void ShowReadout(bool inside, double x, double y);
    void HelpClick();

private:
    std::unique_ptr<Ui::TValveDBItemViewForm> m_ui;
    const ValveDBItem &m_item;
};

// The check view of a differential-pressure controller series: its pressure
// range and the data of every size.
class TDiffPressControllerDBItemViewForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 211;

    TDiffPressControllerDBItemViewForm(QWidget *owner, const DiffPressControllerDBItem &item);
    ~TDiffPressControllerDBItemViewForm() override;
    static void ShowView(QWidget *owner, const DiffPressControllerDBItem &item);

    QLabel *pmin;
    QLabel *pmax;
    QLabel *NameBase;
    QLabel *Catalog;
    QPushButton *Cancel;
    QPushButton *Help;
    QTreeWidget *Types;

    void HelpClick();

private:
    std::unique_ptr<Ui::TDiffPressControllerDBItemViewForm> m_ui;
};
