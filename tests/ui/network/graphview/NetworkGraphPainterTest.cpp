// Drawing the network graph: the dot, lines and thick critical circuit on
// the window, the red marking of the chosen kind only, the consumer cell
// widened to its caption, a printed page that shows only the vertical line
// of a cell whose row lies below it, and the SVG and PNG exports.

#include "ui/network/graphview/NetworkGraphPainter.h"

#include "hydraulics/network/Network.h"
#include "ui/network/NetworkGraphFixtures.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class NetworkGraphPaintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 0 -> 1, consumer "Radiator" on 1 and "C1" on 0.
        graphtest::AddChain(net, 0, 2, QStringLiteral("P"));
        graphtest::AddNodes(net, 1, {-1}, QStringLiteral("R"));
        graphtest::AddConsumer(net, 1, 0, QStringLiteral("Radiator"));
        graphtest::AddConsumer(net, 0, 0, QStringLiteral("C1"));
    }
    QImage Paint(TNetworkViewInfo &layout)
    {
        QImage image(GraphImageSize(layout), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(QPen(Qt::black, 1));
        for (int i = 0; i < layout.GetCellCount(); ++i)
            DrawGraphCell(painter, layout, layout.GetCell(i), false);
        return image;
    }
    static bool IsBlack(const QImage &image, int x, int y) { return image.pixelColor(x, y) == QColor(Qt::black); }
    static bool IsRed(const QImage &image, int x, int y) { return image.pixelColor(x, y) == QColor(Qt::red); }
    static bool IsWhite(const QImage &image, int x, int y) { return image.pixelColor(x, y) == QColor(Qt::white); }

    TNetwork net;
    HydraulicCalcContext context;
};

TEST_F(NetworkGraphPaintTest, WindowDrawsDotsLinesAndTheThickCriticalCircuit)
{
    net.Graf.Trees[0].Nodes[1].Edge.Critical = 1;
    TNetworkViewInfo layout(&net, &context, 0);
    layout.SetGraphScreenMetrics(16, 128); // W 128, H 64, nx 8, ny 27, ax 64
    const QImage image = Paint(layout);
    ASSERT_EQ(image.size(), QSize(3 * 128, 2 * 64));
    EXPECT_TRUE(IsBlack(image, 8, 27));         // the root's dot
    EXPECT_TRUE(IsBlack(image, 128 + 8, 27));   // the dot of P1
    EXPECT_TRUE(IsBlack(image, 70, 27));        // the section line
    EXPECT_TRUE(IsBlack(image, 70, 28));        // 3 wide: critical
    EXPECT_TRUE(IsBlack(image, 128 + 40, 27));  // the consumer's line on P1
    EXPECT_FALSE(IsBlack(image, 128 + 40, 29)); // 1 wide
    EXPECT_TRUE(IsBlack(image, 8, 64 + 10));    // the vertical line down to row 1
    EXPECT_TRUE(IsBlack(image, 40, 64 + 27));   // and the consumer C1's line

    // The consumer cells now reach over their captions.
    const TNetworkTreeViewItem &radiator = layout.GetCell(1);
    ASSERT_TRUE(radiator.IsConsumer());
    EXPECT_GT(radiator.Width, 64 + 16 + 2);
    EXPECT_EQ(layout.GetCell(0).Width, 128);
}

TEST_F(NetworkGraphPaintTest, OnlyTheChosenMarkingIsRed)
{
    TSectionOpt optimised;
    optimised.Tree = 0;
    optimised.Index = 1;
    net.OptimisedSections = {optimised};
    TNetworkViewInfo layout(&net, &context, 0);
    layout.SetGraphScreenMetrics(16, 128);
    EXPECT_TRUE(IsBlack(Paint(layout), 70, 27));
    layout.SetColourOptimised(true);
    const QImage red = Paint(layout);
    EXPECT_TRUE(IsRed(red, 70, 27));
    EXPECT_TRUE(IsRed(red, 70, 26) || IsRed(red, 70, 28)); // at least 2 wide
    EXPECT_TRUE(IsBlack(red, 128 + 40, 27));
    layout.SetColourReduced(true); // not a step-back: black again
    EXPECT_TRUE(IsBlack(Paint(layout), 70, 27));
}

TEST_F(NetworkGraphPaintTest, APageAboveACellsRowShowsOnlyItsVerticalLine)
{
    TNetworkViewInfo layout(&net, &context, 0);
    const TGraphMetrics m = TGraphMetrics::FromText(16, 128);
    const TGraphPageWindow top{0, 0, 2, 1}; // row 0 only
    QImage image(256, 128, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 1));
    // The consumer C1 (cell 2) sits in row 1 below the page; its dot row 0
    // is on it.
    ASSERT_EQ(layout.GetCell(2).y, 1);
    EXPECT_TRUE(DrawGraphCellOnPage(painter, layout, layout.GetCell(2), m, 0, 0, top));
    painter.end();
    EXPECT_TRUE(IsBlack(image, 8, 40));       // the vertical line down ...
    EXPECT_TRUE(IsBlack(image, 8, 64 + 26));  // ... to the window's bottom + ny
    EXPECT_TRUE(IsWhite(image, 8, 64 + 29));  // not beyond
    EXPECT_TRUE(IsWhite(image, 40, 64 + 27)); // no horizontal line
    // A page below both rows has nothing of it.
    const TGraphPageWindow below{0, 2, 2, 3};
    QImage other(8, 8, QImage::Format_RGB32);
    QPainter p2(&other);
    EXPECT_FALSE(DrawGraphCellOnPage(p2, layout, layout.GetCell(2), m, 0, 0, below));
}

TEST_F(NetworkGraphPaintTest, ExportsSvgAndPng)
{
    TNetworkViewInfo layout(&net, &context, 0);
    layout.SetGraphScreenMetrics(16, 128);
    QTemporaryDir dir;
    QString error;
    const QString svgName = dir.filePath(QStringLiteral("graph.svg"));
    ASSERT_TRUE(ExportGraph(layout, svgName, error)) << qPrintable(error);
    QFile svg(svgName);
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QByteArray text = svg.readAll();
    EXPECT_TRUE(text.contains("<svg"));
    EXPECT_TRUE(text.contains("Radiator"));
    EXPECT_TRUE(text.contains("P1"));

    const QString pngName = dir.filePath(QStringLiteral("graph.png"));
    ASSERT_TRUE(ExportGraph(layout, pngName, error)) << qPrintable(error);
    const QImage png(pngName);
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.size(), QSize(3 * 128, 2 * 64));
    EXPECT_TRUE(IsBlack(png, 70, 27));     // the section line
    EXPECT_FALSE(IsBlack(png, 128 + 8, 20)); // no dots in the export

    EXPECT_FALSE(ExportGraph(layout, dir.filePath(QStringLiteral("missing/graph.png")), error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
