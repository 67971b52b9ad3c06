#pragma once

#include <QByteArray>
#include <QDialog>
#include <QImage>
#include <QSize>

#include <memory>

class Layer;
class Material;
class QChartView;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QLineSeries;
class QPainter;
class QPushButton;
class QTableWidget;
class QToolButton;
namespace Ui {
class TAirMaterialModifyForm;
}

// The dialog of an air layer: its thickness, its ventilation and the table
// of up to eight (thickness, resistance) points its resistance is read off,
// with the chart of that table. In layer mode it also edits the ventilation
// data of a layer built into a structure. It writes into the item it is
// given; the caller hands it a copy and takes the copy over on OK.
class TAirMaterialModifyForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 116;
    static constexpr int TableRows = 8;

    TAirMaterialModifyForm(QWidget *owner, Material &item, bool layerMode);
    ~TAirMaterialModifyForm() override;

    QLineEdit *Thick;
    QCheckBox *Ventilled;
    QFrame *VentilledPanel;
    QLineEdit *SteamRes;
    QLineEdit *VentilledA;
    QLineEdit *VentilledRs;
    QToolButton *InsideSpeedButton;
    QTableWidget *ThermalResDiagram;
    QChartView *ThermalResDiagramChart;
    QLineSeries *DataSeries;
    QLabel *StatusBar;
    QPushButton *OK;
    QPushButton *Cancel;
    QPushButton *Help;

    // The ventilation fields show in layer mode with the flag ticked only.
    void VentilledClick();
    // A table cell was edited: its number goes into the point and the chart
    // is rebuilt; a text that is no number keeps the chart as it was.
    void ThermalResDiagramSetEditText(int row, int column);
    // The inside surface resistances to choose the ventilated side's from.
    void InsideSpeedButtonClick();
    // Stores the fields, sorts the table and closes when the resistance
    // does not fall with the thickness; otherwise the offending row is marked.
    void OKClick();

    void reject() override;

    // The number an entry of the surface resistance list carries: its last
    // word but the unit; empty when the entry has no blanks.
    static QString SurfaceResistanceNumber(const QString &entry);

    // The chart on a white ground, the series black unless colour is set:
    // as a picture of that size, and as an SVG drawing.
    QImage ChartImage(const QSize &size, bool colour);
    QByteArray ChartSvg(const QSize &size, bool colour);
    // The chart of an air layer as the material's clipboard copy and reports
    // take it (a PNG picture, and the SVG drawing when asked): a dialog made
    // for the material in the document language, never shown. Empty for the
    // other types and for a layer without points.
    static QByteArray RenderChart(const Material &material, int width, int height, bool colour, QByteArray *svg);

private:
    void FillTable();
    void FillChart();
    void PrepareChart(const QSize &size, bool colour);

    std::unique_ptr<Ui::TAirMaterialModifyForm> m_ui;
    Material &m_item;
    Layer *m_layer = nullptr;
    bool m_filling = false;
};
