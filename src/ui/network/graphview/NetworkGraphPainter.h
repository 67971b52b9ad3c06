#pragma once

#include <QFont>
#include <QFontMetrics>

#include "ui/network/graph/NetworkGraphPaging.h"

#include <QSize>
#include <QString>

class QPainter;
class TPdfPage;

// Drawing the cells of a network graph layout: on the graph window, on a
// printed page, on a PDF page of the report frame and into an exported
// picture (SVG or PNG).

// The window: dots, names, lines, arrows and the window's data mode, the
// critical circuit thick, the chosen red marking, automatic sizes bold and
// colour tags applied; sets the cell's Width. The focus frame when selected.
void DrawGraphCell(QPainter &painter, TNetworkViewInfo &layout, TNetworkTreeViewItem &cell, bool selected);
void DrawGraphFocus(QPainter &painter, const TNetworkViewInfo &layout, const TNetworkTreeViewItem &cell);

// A printed page: the part of the cell inside the page window, in the
// printed data mode, no red, no bold, colour tags dropped. False when the
// cell has nothing on the page.
bool DrawGraphCellOnPage(QPainter &painter, const TNetworkViewInfo &layout, const TNetworkTreeViewItem &cell,
                         const TGraphMetrics &m, int offX, int offY, const TGraphPageWindow &window);
// The same on a PDF page (y upwards from the page's foot of height
// pageHeight); the critical circuit is drawn 2 wide.
bool DrawGraphCellOnPdfPage(TPdfPage &page, int pageHeight, const TNetworkViewInfo &layout,
                            const TNetworkTreeViewItem &cell, const TGraphMetrics &m, int offX, int offY,
                            const TGraphPageWindow &window);

// The exported picture of the whole layout: black lines without dots, the
// window's data mode, colour tags dropped, no red, no bold, no clipping.
void DrawGraphCellForExport(QPainter &painter, const TNetworkViewInfo &layout, const TNetworkTreeViewItem &cell);

// The size of the graph image on the window: one column more than the
// graph has, wider where a consumer's caption in that font reaches further,
// and its rows.
QSize GraphImageSize(const TNetworkViewInfo &layout, const QFont &font = QFont());
// Where a consumer cell's caption ends in that font, from the image's left.
int ConsumerCaptionRight(const TNetworkViewInfo &layout, const TNetworkTreeViewItem &cell, const QFontMetrics &metrics);

// Writes the whole graph as an SVG picture (a name ending in ".svg") or a
// PNG image (any other name), drawn at the window's metrics on white. A
// project file name is refused with its message; false, with error set,
// when the file cannot be written.
bool ExportGraph(const TNetworkViewInfo &layout, const QString &fileName, QString &error);
