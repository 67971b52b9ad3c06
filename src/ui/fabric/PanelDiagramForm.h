#pragma once

#include "model/fabric/PanelDiagram.h"

#include <QDialog>
#include <QImage>

#include <memory>

class Panel;
class QChart;
class QChartView;
class QLabel;
class QPushButton;
class QTextEdit;
class TClipboardStream;
class TListViewWithHeader;
class TPrintfStringStream;
namespace Ui {
class TPanelDiagramForm;
}

// The temperature and vapour-pressure course through a layered structure:
// the chart of its last calculation, its layers beside it, the values under
// the mouse and the written diffusion report.
class TPanelDiagramForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 104;

    TPanelDiagramForm(Panel &panel, QWidget *owner);
    ~TPanelDiagramForm() override;

    QChartView *Chart;
    TListViewWithHeader *LayersList;
    QLabel *Temperature;
    QLabel *SaturatedPressure;
    QLabel *PartialPressure;
    QLabel *RelHumidity;
    QTextEdit *Report;
    QPushButton *OK;
    QPushButton *Help;

    // What the chart shows.
    const PanelDiagramData &Data() const { return m_data; }

    // The chart at a logical size (twice the pixels each way), for a report
    // or the clipboard; colour false draws it in black.
    QImage ChartImage(QSize logicalSize, bool colour) const;
    // The chart as a picture named "PanelDiagram" into an RTF stream.
    void WriteChartRTF(TPrintfStringStream &stream) const;
    // The chart to the clipboard stream as a picture.
    void CopyChart(TClipboardStream &clip) const;

    // The read-outs and the layer row at a point of the chart's axes; an
    // empty point (outside the axes) clears them.
    void ShowValuesAt(double x, double pressure, bool inside);
    void FillLayerList(bool rebuild);
    void ClickHeader();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::TPanelDiagramForm> m_ui;
    Panel &m_panel;
    PanelDiagramData m_data;
    QChart *m_chart = nullptr;
};

// Shows the diagram of the structure modally where the user left it last.
void ShowPanelDiagram(Panel &panel, QWidget *owner);
