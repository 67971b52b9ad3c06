#pragma once

#include "app/dialogs/KVDialog.h"
#include "hydraulics/emitters/RadiatorAdaptation.h"

#include <memory>
#include <vector>

class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;
class TListViewWithHeader;
class THierarchy;
namespace Ui {
class TAdaptRadiatorsForm;
}

// The evaluation of one forward temperature: how many radiators come out
// too small, right or too big, and the total flow.
struct AdaptEvaluationPoint {
    int ForwardTemperature = 0;
    int TooSmall = 0;
    int Right = 0;
    int TooBig = 0;
    // m³/h
    double Flow = 0;
};
// Over the run's range. A radiator with no required output counts as too
// small, as a point whose output could not be computed does.
std::vector<AdaptEvaluationPoint> EvaluateAdaptation(const RadiatorAdaptationRun &run);

// "Radiátorok illesztése": at which forward temperature the radiators of the
// chosen rooms still cover their rooms' loads, and with which return
// temperatures; on request the chosen forward temperature and the return
// temperatures are written into the radiators. Whatever it stores goes into
// the change session of the command that opened it.
class TAdaptRadiatorsForm : public TKVDialog {
    Q_OBJECT
public:
    static constexpr qint32 HelpContext = 282;

    explicit TAdaptRadiatorsForm(QWidget *owner);
    ~TAdaptRadiatorsForm() override;

    QStackedWidget *PageControl;
    QTreeWidget *ItemView;
    QRadioButton *AllButton;
    QRadioButton *SelectedButton;
    QRadioButton *Designeddt;
    QRadioButton *Optimaldt;
    QLineEdit *dtMin;
    QLineEdit *dtMax;
    QLineEdit *PMin;
    QLineEdit *PMax;
    QLineEdit *VolumeMin;
    QLineEdit *VolumeMax;
    QWidget *PowerPanel;
    QWidget *VolumePanel;
    QChartView *Chart1;
    QLineEdit *ForwardTempMin;
    QLineEdit *ForwardTempMax;
    QLineEdit *PDiffMin;
    QLineEdit *PDiffMax;
    QLineEdit *PowerPlus;
    QChartView *Chart2;
    TListViewWithHeader *ItemList;
    QComboBox *ForwardTemp;
    QLabel *VolumeSum;
    QRadioButton *AllItemsButton;
    QRadioButton *SelectedItemsButton;
    QPushButton *ModifyButton;
    QPushButton *BackButton;
    QPushButton *NextButton;
    QPushButton *Cancel;

    // The run of the last "Tovább" on page 1.
    RadiatorAdaptationRun Run;
    // A radiator has been stored.
    bool Changed = false;
    bool ShiftDown = false;

    void NextButtonClick();
    void BackButtonClick();
    void ModeClick();
    // The first chart from the four edits; a bad number leaves it as far
    // as it got.
    void DrawFirstChart();
    void DrawEvaluationChart();
    void FillList();
    void ModifyButtonClick();
    void ItemListDblClick();
    void ItemDblClick();
    // The forward temperature under a horizontal position of the
    // evaluation chart (in its viewport) is chosen.
    void ChooseOnChart(int x);

    void reject() override;

private:
    void ReadSettings();
    void Compute();
    int SelectedIndex() const;
    bool eventFilter(QObject *watched, QEvent *event) override;

    std::unique_ptr<Ui::TAdaptRadiatorsForm> m_ui;
    std::unique_ptr<THierarchy> m_hierarchy;
    bool m_ready = false;
};

// Runs the wizard modally for the main window's command; Ok when it closed
// with OK, Changed when it stored something.
struct AdaptRadiatorsOutcome {
    bool Ok = false;
    bool Changed = false;
};
AdaptRadiatorsOutcome RunAdaptRadiatorsForm(QWidget *owner);
