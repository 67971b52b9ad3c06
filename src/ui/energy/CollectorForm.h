#pragma once

#include "EnergyFormSupport.h"

#include "app/dialogs/KVDialog.h"

#include <array>
#include <memory>

class QAbstractButton;
class TCollector;
QT_BEGIN_NAMESPACE
class QChart;
class QChartView;
QT_END_NAMESPACE
namespace Ui {
class TCollectorForm;
}

// The solar collector of a hot-water system: the tank system's type, the
// collector and its site, the tanks and the auxiliary heater, the weekly
// use profile, and the simulation over the PVGIS weather series (asked
// through the program's HTTP client, its progress shown and cancellable)
// with its monthly cover chart. It edits the collector it is given.
class TCollectorForm : public TKVDialog {
    Q_OBJECT
public:
    static constexpr qint32 HelpContext = 286;

    TCollectorForm(QWidget *owner, TCollector &collector);
    ~TCollectorForm() override;

    void LoadControls();
    // The collector from the controls; false after a message.
    bool StoreControls();
    void ShowResults();
    void UpdateTankPanels();
    void ShowProfile();
    // The weekday (0 Monday) of the chosen day button.
    qint16 SelectedDay() const;

    void CalculateButtonClick();
    void OkButtonClick();
    void TypeButtonClick(int type);
    void ModifyGPSPosButtonClick();
    void ConsumptionTypeClick();
    void SaveProfileButtonClick();
    void PasteProfileButtonClick();
    // A click on the profile chart at an hour: the left button adds one to
    // the hour's share of the chosen day (up to 20), the right one takes one
    // away (down to 0); only for the user profile.
    void ProfileChartClick(int hour, Qt::MouseButton button);

    QChart *CoverChart() const;
    QChart *ProfileChart() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Calculate(bool force);
    void ShowPosition();
    std::unique_ptr<Ui::TCollectorForm> m_ui;
    TCollector &m_collector;
    TRequestProgress m_progress;
    std::array<QAbstractButton *, 6> m_typeButtons{};
    std::array<qint16, 24> m_rememberedDay{};
    QChartView *m_coverChart = nullptr;
    QChartView *m_profileChart = nullptr;
    bool m_ready = false;
};
