// The graph report: a graph wider and longer than one PDF page prints its
// non-empty mosaic pages in order and then, because the mosaic ends with an
// empty page, one sheet without graph; the document passes qpdf's check
// and draws the network. A graph that fits prints one page.

#include "ui/network/graphview/NetworkTreeReport.h"
#include "ui/network/graphview/NetworkTreeViewForm.h"

#include "hydraulics/network/Network.h"
#include "ui/network/NetworkGraphFixtures.h"
#include "reports/PrintingOptions.h"
#include "support/PdfTestSupport.h"

#include <QFile>
#include <QPainter>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class NetworkTreeReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CurrentPrintSettings().PrintCategory = 0;
        CurrentPrintSettings().NetworkReportKind = 2;
        graphtest::AddNodes(net, 1, {-1}, QStringLiteral("R"));
    }
    void TearDown() override { CurrentPrintSettings().NetworkReportKind = 0; }
    // A chain of the given length from the root, one consumer at its end
    // and the given number of consumers on the root.
    void Build(int chain, int rootConsumers)
    {
        graphtest::AddChain(net, 0, chain + 1, QStringLiteral("P"));
        graphtest::AddConsumer(net, chain, 0);
        for (int i = 0; i < rootConsumers; ++i)
            graphtest::AddConsumer(net, 0, 0);
    }
    std::unique_ptr<TNetworkTreeViewForm> Open()
    {
        auto form = std::make_unique<TNetworkTreeViewForm>(nullptr, std::make_unique<TNetworkViewInfo>(&net, &context, 0));
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        return form;
    }
    // The mosaic pages on which some cell draws, in page order.
    static std::vector<int> NonEmptyPages(const TNetworkViewInfo &layout, const TGraphPaging &paging)
    {
        std::vector<int> pages;
        for (int p = 0; p < paging.pages; ++p) {
            const TGraphPageWindow w = paging.Window(p);
            for (int i = 0; i < layout.GetCellCount(); ++i)
                if (CellDrawsOnPage(layout.GetCell(i), w)) {
                    pages.push_back(p);
                    break;
                }
        }
        return pages;
    }

    TNetwork net;
    HydraulicCalcContext context;
};

TEST_F(NetworkTreeReportTest, AMosaicEndingInEmptyPagesPrintsOneBlankSheetAfterTheGraph)
{
    Build(14, 40);
    auto form = Open();
    std::vector<Reference> items;
    TNetworkTreeReport report(&items, form.get());
    QByteArray pdf;
    ASSERT_TRUE(report.ExportPDF(nullptr, pdf)) << report.PdfError().toStdString();
    const TGraphPaging &paging = form->Paging();
    ASSERT_TRUE(paging.IsUsable());
    ASSERT_GE(paging.across, 2);
    ASSERT_GE(paging.down, 2);
    const std::vector<int> drawn = NonEmptyPages(form->Layout(), paging);
    // The chain runs along the top rows and the root's consumers down the
    // first column: the lower right page is empty and comes last.
    ASSERT_FALSE(drawn.empty());
    ASSERT_NE(drawn.back(), paging.pages - 1);
    EXPECT_EQ(report.PagesRendered(), int(drawn.size()) + 1);
    EXPECT_EQ(report.PageCounter(), paging.pages);
    EXPECT_FALSE(report.PageUnusable());

    if (QpdfProgram().isEmpty())
        GTEST_SKIP() << "qpdf is not installed";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("graph.pdf"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(pdf);
    }
    EXPECT_EQ(RunQpdf({QStringLiteral("--check"), file}), 0);
    QString pages;
    ASSERT_EQ(RunQpdf({QStringLiteral("--show-npages"), file}, &pages), 0);
    EXPECT_EQ(pages.trimmed().toInt(), report.PagesRendered());

    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty())
        return;
    QProcess render;
    render.start(pdftoppm, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-f"),
                            QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), file,
                            dir.filePath(QStringLiteral("p"))});
    ASSERT_TRUE(render.waitForFinished(60000));
    QImage first(dir.filePath(QStringLiteral("p-1.png")));
    if (first.isNull())
        first.load(dir.filePath(QStringLiteral("p-01.png")));
    ASSERT_FALSE(first.isNull());
    int dark = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x)
            if (qGray(first.pixel(x, y)) < 128)
                ++dark;
    EXPECT_GT(dark, 200); // lines, dots and names of the network
}

TEST_F(NetworkTreeReportTest, AGraphThatFitsPrintsOnePage)
{
    Build(2, 2);
    auto form = Open();
    std::vector<Reference> items;
    TNetworkTreeReport report(&items, form.get());
    QByteArray pdf;
    ASSERT_TRUE(report.ExportPDF(nullptr, pdf)) << report.PdfError().toStdString();
    EXPECT_EQ(form->Paging().pages, 1);
    EXPECT_EQ(report.PagesRendered(), 1);
}

TEST_F(NetworkTreeReportTest, AMosaicThreeWideAndTwoHighWithItsLowerRightPagesEmptyGivesFourPagesAndOneBlankSheet)
{
    // Five columns (a chain of four sections and a consumer at its end in
    // row 0) and three rows (two more consumers on the root): on pages of
    // two by two cells the mosaic is three pages wide and two high, and
    // only the root's last consumer reaches the lower row of pages.
    Build(4, 2);
    auto form = Open();
    const TGraphMetrics m = TGraphMetrics::FromText(12, 80);
    QImage image(4 * m.W, 4 * m.H, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    int counter = 0;
    int sheets = 0;
    bool more = true;
    // Each call is one sheet; the report starts a new one while more follow.
    while (more && sheets < 10) {
        more = form->PrintPage(painter, QRect(0, 0, 2 * m.W, 2 * m.H), counter, m);
        ++sheets;
    }
    EXPECT_EQ(form->Paging().across, 3);
    EXPECT_EQ(form->Paging().down, 2);
    EXPECT_EQ(NonEmptyPages(form->Layout(), form->Paging()), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(sheets, 5);
    EXPECT_EQ(counter, 6);
}

} // namespace
