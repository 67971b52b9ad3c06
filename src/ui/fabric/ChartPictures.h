#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <functional>

class QChartView;

// Pictures of a dialog's chart for the clipboard, RTF, paper and PDF. The
// preparer lays the chart out for a frame of the size it is given, in the
// colours wanted.
using ChartPreparer = std::function<void(const QSize &frame)>;

// A bitmap of the size: a large one (a printed chart at printer resolution)
// is the chart of a dialog-sized frame drawn finer, so that its lettering
// keeps its proportion to the chart.
QImage ChartPicture(QChartView &view, const QSize &size, const ChartPreparer &prepare);
// The chart as SVG of the size.
QByteArray ChartSvgPicture(QChartView &view, const QSize &size, const ChartPreparer &prepare);
