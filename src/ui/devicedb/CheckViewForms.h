#pragma once

#include <QDialog>

#include <memory>

class DiffPressControllerDBItem;
class OneTubeValveDBItem;
class OverflowValveDBItem;
class PointResistDBItem;
class QAreaSeries;
class QChartView;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineSeries;
class QValueAxis;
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
class TOneTubeValveDBItemViewForm;
class TOverflowValveDBItemViewForm;
class TPointResistDBItemViewForm;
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

// The check view of a one-pipe valve family: its sizes, the positions of
// the selected size with kv and inflow factor, and the pressure loss over
// the flow of five positions around the selected one.
class TOneTubeValveDBItemViewForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 211;

    TOneTubeValveDBItemViewForm(QWidget *owner, const OneTubeValveDBItem &item);
    ~TOneTubeValveDBItemViewForm() override;
    static void ShowView(QWidget *owner, const OneTubeValveDBItem &item);

    QLabel *Catalog;
    QLabel *NameBase;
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
    std::unique_ptr<Ui::TOneTubeValveDBItemViewForm> m_ui;
    const OneTubeValveDBItem &m_item;
};

// The check view of an overflow valve family: the settable pressure range,
// the sizes, and for the selected size the operating range between the
// pressure lines of the lowest and highest opening pressure, the limit line
// and the line at the opening pressure entered.
class TOverflowValveDBItemViewForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 211;

    TOverflowValveDBItemViewForm(QWidget *owner, const OverflowValveDBItem &item);
    ~TOverflowValveDBItemViewForm() override;
    static void ShowView(QWidget *owner, const OverflowValveDBItem &item);

    QLabel *Catalog;
    QLabel *NameBase;
    QLabel *pmin;
    QLabel *pmax;
    QPushButton *Cancel;
    QPushButton *Help;
    QTreeWidget *Types;
    QLineEdit *pReference;
    QChartView *Chart1;
    QLabel *StatusBar;
    QLineSeries *Series1;
    QLineSeries *Series2;
    QLineSeries *Series3;
    QLineSeries *Series4;

    void Draw();
    void HelpClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::TOverflowValveDBItemViewForm> m_ui;
    const OverflowValveDBItem &m_item;
    QValueAxis *m_bottom = nullptr;
    QValueAxis *m_left = nullptr;
};

// The check view of a fitting family: its kind, zeta values with their
// comments, the listing flag and one row per size.
class TPointResistDBItemViewForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 211;

    TPointResistDBItemViewForm(QWidget *owner, const PointResistDBItem &item);
    ~TPointResistDBItemViewForm() override;
    static void ShowView(QWidget *owner, const PointResistDBItem &item);

    QComboBox *Type;
    QLabel *Catalog;
    QLabel *NameBase;
    QTreeWidget *Values;
    QCheckBox *NeedList;
    QPushButton *Cancel;
    QPushButton *Help;
    QTreeWidget *Items;

    void HelpClick();

private:
    std::unique_ptr<Ui::TPointResistDBItemViewForm> m_ui;
};

// A node dialog's lists of a fitting family: the sizes (IDS_AUTO first when
// asked; the selected size, IDS_AUTO for none, else the first entry), and a
// distributor's connection modes (emptied for other kinds).
void FillPointResistSizeCombo(const PointResistDBItem &item, QComboBox *combo, bool withAuto, const QString &size);
void FillPointResistDealerModeCombo(const PointResistDBItem &item, QComboBox *combo, qint16 &mode, bool keep);
