#pragma once

#include <QByteArray>
#include <QDialog>
#include <QImage>

#include <memory>

class Layer;
class Material;
class QAreaSeries;
class QChartView;
class QGroupBox;
class QLabel;
class QLineEdit;
class QLineSeries;
class QPainter;
class QPushButton;
class QTableWidget;
namespace Ui {
class TMaterialModifyForm;
}

// The dialog of a Normal or Thick material, or of a layer (a material with
// layer fields): thermal, vapour and moisture data and the sorption isotherm
// with its chart. It writes into the item it is given; the caller hands it a
// copy and takes the copy over on OK.
class TMaterialModifyForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 128;
    static constexpr int LayerHelpContext = 115;
    static constexpr int ThermalCondFactorHelpContext = 117;

    TMaterialModifyForm(QWidget *owner, Material &item, bool layerMode);
    ~TMaterialModifyForm() override;

    QLineEdit *Thick;
    QLineEdit *Density;
    QLineEdit *HeatCapacity;
    QLineEdit *ThermalCond;
    QLineEdit *ThermalCondFactor;
    QLineEdit *ThermalRes;
    QLineEdit *SteamDiffCond;
    QLineEdit *SteamDiffRes;
    QLineEdit *SteamDiffResNum;
    QLineEdit *SteamSDValue;
    QLineEdit *InitialHumidity;
    QLineEdit *PermitHumidity;
    QLineEdit *InitialHumidity2;
    QTableWidget *SorptionIsoterma;
    QChartView *SorptionIsotermaChart;
    QAreaSeries *DataSeries;
    QLabel *LambdaCorrection;
    QLabel *StatusBar;
    QGroupBox *HumidityGroup;
    QGroupBox *SorptionGroup;
    QPushButton *OK;
    QPushButton *Cancel;
    QPushButton *Help;
    QPushButton *ThermalCondFactorHelp;
    QPushButton *MSZENISO10456;
    QPushButton *VariableThicknessButton;

    // Stores the edits into the item and closes when its data are
    // consistent; otherwise the status line says why and the dialog stays.
    void OKClick();
    // A sorption cell was edited: its value goes into the item and the chart
    // is rebuilt; a wrong number keeps the chart.
    void SorptionIsotermaSetEditText(int row);
    // Layer mode: the layer's conductivity modifier in its dialog, on a
    // copy taken over on OK.
    void MSZENISO10456Click();
    // A layer's shape and thicknesses when it varies in thickness; on OK the
    // thickness edit is read-only while the layer varies.
    void VariableThicknessButtonClick();

    void reject() override;

    // The sorption chart on a white ground, black with a clear area unless
    // colour is set: as a picture of that size, and as an SVG drawing.
    QImage ChartImage(const QSize &size, bool colour);
    QByteArray ChartSvg(const QSize &size, bool colour);
    // The chart of a Normal material as the material's clipboard copy and
    // reports take it: a dialog made for the material in the document
    // language, never shown. Empty for the other types.
    static QByteArray RenderChart(const Material &material, int width, int height, bool colour, QByteArray *svg);

private:
    void PrepareChart(const QSize &size, bool colour);
    void FillChart();
    void ReadValues();
    // The resistance, the vapour conductivity, the vapour resistance and the
    // equivalent air-layer thickness that the thickness, λ and the vapour
    // value give, shown greyed in their empty fields while the user has not
    // typed a value of his own there.
    void ShowDerivedValues();

    std::unique_ptr<Ui::TMaterialModifyForm> m_ui;
    Material &m_item;
    Layer *m_layer = nullptr;
    QLineSeries *m_upper = nullptr;
    bool m_filling = false;
};
