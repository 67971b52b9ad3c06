#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

class QWidget;
struct ChartData;
QT_BEGIN_NAMESPACE
class QChart;
class QChartView;
QT_END_NAMESPACE

// The charts that the model hands over as plain data (climate/ChartData.h)
// on Qt Charts: bars over categories (bars of several series side by side,
// each series on its own axis), lines, stacked areas and pies, with the
// axis titles and colours the data give.

// A chart view under the name in the panel's layout (a new one when it has
// none).
QChartView *CreateChartDataView(QWidget *panel, const char *name);
// Replaces the chart's series and axes by the data's. Nothing is drawn for
// data without points, so a chart keeps what it showed.
void ShowChartData(QChart *chart, const ChartData &data);
// The data drawn on white at the size (reports, RTF, PDF).
QImage ChartDataImage(const ChartData &data, const QSize &size);
QByteArray ChartDataPng(const ChartData &data, const QSize &size);
