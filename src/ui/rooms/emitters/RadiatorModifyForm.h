#pragma once

#include "app/dialogs/KVDialog.h"

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class Radiator;
class RadiatorDBItem;
class THydraulicDialogPage;
class THydraulicPage;
class QChartView;
class QLineSeries;
class QScatterSeries;
class QValueAxis;
namespace Ui {
class TRadiatorModifyForm;
}

// The radiator of a room in its own dialog: the catalogue family, main type
// and size, the installation factor, the design temperatures and the medium,
// with the output and the flow recalculated on every change and drawn over
// the return temperature, and on its second page the radiator's hydraulic
// data. The dialog writes into the radiator it is given while it runs;
// callers hand it a copy (ModifyRadiator).
class TRadiatorModifyForm : public TKVDialog {
    Q_OBJECT
public:
    TRadiatorModifyForm(QWidget *owner, float roomTemperature, Radiator &radiator);
    ~TRadiatorModifyForm() override;

    // The flow units of VolumeDimension and their factors from m³/h.
    static constexpr float LitresPerMinute = 16.666666f;

    // Copies the controls into the radiator, the hydraulic page's too (its
    // checks only when asked); false, with the message in the status line
    // and the focus on the faulty edit, for a value that does not read,
    // temperatures that give no flow or a failed check.
    bool ReadControls(bool withChecks = false);
    void OKClick();
    void ValueChanged();
    void FamilyChange();
    void SubTypeChange();
    // One size step up or down within the main type.
    void SizeStep(bool up);
    void VolumeDimensionChange();
    // The hydraulic page shows the current values whenever it is opened.
    void PageControl1Change();
    // Opens the family's home page; false when it has none that may open.
    bool RadiatorSpeedButtonClick();

    QLabel *StatusBar = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *HydraulicsPage = nullptr;
    THydraulicPage *HydraulicControls = nullptr;
    // The binding of the hydraulic page's tagged controls.
    THydraulicDialogPage *Hydraulics = nullptr;
    QComboBox *Family = nullptr;
    QComboBox *SubType = nullptr;
    QLabel *Type = nullptr;
    QSpinBox *SizeUpDown = nullptr;
    QLabel *Dimensions = nullptr;
    QLineEdit *CorrectionFactor = nullptr;
    QLabel *RoomTemperature = nullptr;
    QLineEdit *ForwardTemperature = nullptr;
    QLineEdit *BackwardTemperature = nullptr;
    QComboBox *MediumType = nullptr;
    QLineEdit *Ro = nullptr;
    QLineEdit *Nu = nullptr;
    QLineEdit *SpecificHeat = nullptr;
    QLabel *Power = nullptr;
    QLabel *Volume = nullptr;
    QComboBox *VolumeDimension = nullptr;
    QToolButton *RadiatorSpeedButton = nullptr;
    QChartView *Chart1 = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Cancel = nullptr;
    // The curves over the return temperature and the markers of the
    // radiator's own point.
    QLineSeries *PowerSeries = nullptr;
    QLineSeries *BackwardTemperatureSeries = nullptr;
    QScatterSeries *Series1 = nullptr;
    QScatterSeries *Series2 = nullptr;

private:
    float UnitFactor() const;
    void MainTypeChange();
    void ShowTypeLabels();
    void ShowValues();
    void DrawChart();
    void Recalculate();
    void ShowError(const QString &text);
    void UpdateMediumEditable();

    std::unique_ptr<Ui::TRadiatorModifyForm> m_ui;
    Radiator &m_radiator;
    float m_roomTemperature;
    bool m_ready = false;
    int m_sizePosition = 0;
    QValueAxis *m_axisX = nullptr;
    QValueAxis *m_axisPower = nullptr;
    QValueAxis *m_axisVolume = nullptr;
};

// Edits a copy of the radiator in the dialog placed as stored; the radiator
// takes the copy over only after OK.
bool ModifyRadiator(Radiator &radiator, float roomTemperature, QWidget *owner);
