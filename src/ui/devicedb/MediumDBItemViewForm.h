#pragma once

#include <QDialog>

#include <memory>

class MediumDBItem;
class QChartView;
class QComboBox;
class QLabel;
class QLineSeries;
class QPushButton;
class QTreeWidget;
class QValueAxis;
namespace Ui {
class TMediumDBItemViewForm;
}

// The check view of a medium: its validity range and, for the chosen
// characteristic, its curve over that range and its table of values.
class TMediumDBItemViewForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 211;

    TMediumDBItemViewForm(QWidget *owner, const MediumDBItem &item);
    ~TMediumDBItemViewForm() override;
    static void ShowView(QWidget *owner, const MediumDBItem &item);

    QLabel *xMin;
    QLabel *xMax;
    QComboBox *FunctionTypes;
    QPushButton *Cancel;
    QPushButton *Help;
    QChartView *Chart1;
    QTreeWidget *Points;
    QLabel *StatusBar;
    QLineSeries *Series1;

    void DrawChart();
    // The readout for a temperature under the mouse; empty outside the
    // bottom axis's range.
    void ShowReadout(double t);
    void HelpClick();
    QValueAxis *BottomAxis() const { return m_bottom; }
    QValueAxis *LeftAxis() const { return m_left; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::TMediumDBItemViewForm> m_ui;
    const MediumDBItem &m_item;
    QValueAxis *m_bottom = nullptr;
    QValueAxis *m_left = nullptr;
};
