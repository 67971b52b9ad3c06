// The certificates' class scale on the PDF page, as both certificates print
// it: for every class of the 2006, the 2016 and the 2023 scale, the marker
// of a ratio near the top of the class's band points level with the class's
// name, and each name stands in its own bar. Read from the page itself: the
// names' boxes as pdftotext gives them, the bars and the marker as the
// page's filled paths.

#include "support/ReportTestSupport.h"

#include "energy/reports/CategoryScaleDrawing.h"

#include "core/BuiltinLanguage.h"
#include "core/Languages.h"
#include "energy/certificate/CategoryScale.h"

#include <QFile>
#include <QRegularExpression>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// One scale with one marker.
struct ScaleCase {
    const char *Rules;
    TCategoryScale Scale;
    float Divisor;
    int Class;
    float Value;
};

QStringList ClassNames(const TCategoryScale &scale)
{
    QStringList names;
    for (int i = 0; i < scale.Count; ++i)
        names << Languages().GetLanguageText(scale.IDPrefix + QString::number(i));
    return names;
}

// A document of scales, one a page, each printed as the certificates print
// theirs.
class ScaleSheet : public TBReport {
public:
    explicit ScaleSheet(std::vector<ScaleCase> cases)
        : TBReport(nullptr, nullptr, TMarginsMM{20, 20, 15, 20}), m_cases(std::move(cases))
    {
    }
    int PrintSection(int kind, TRect &rect) override
    {
        if (kind != ReportStart)
            return TBReport::PrintSection(kind, rect);
        for (; m_next < m_cases.size(); ++m_next) {
            if (!OnFreshPage())
                return PageFull;
            const ScaleCase &c = m_cases[m_next];
            RTF.SetSize(0);
            RTF.SetPosition(0);
            WriteScaleLegend(RTF, ClassNames(c.Scale));
            RTF.SetPosition(0);
            TPrintedScale placed;
            if (PrintClassScale(*this, rect, c.Scale, c.Divisor, {TScaleIndicator{c.Value, c.Class}}, true, placed) ==
                PageFull)
                return PageFull;
        }
        return Done;
    }

private:
    std::vector<ScaleCase> m_cases;
    size_t m_next = 0;
};

class ClassScaleTest : public ReportTest {
protected:
    ClassScaleTest()
    {
        Languages().AddLanguage(BuiltinLanguage());
        Languages().SelectLanguage(QStringLiteral("Magyar"));
        Languages().SelectSecondLanguage(QStringLiteral("Magyar"));
    }
};

// A filled path of the page: its points, y from the page's top.
struct PagePath {
    std::vector<QPointF> Points;
};

std::vector<PagePath> FilledPaths(const QString &content, double pageHeight)
{
    std::vector<PagePath> paths;
    const QRegularExpression path(QStringLiteral("(-?[\\d.]+) (-?[\\d.]+) m\\n((?:-?[\\d.]+ -?[\\d.]+ l\\n)+)b\\n"));
    for (auto it = path.globalMatch(content); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        PagePath p;
        p.Points.emplace_back(m.captured(1).toDouble(), pageHeight - m.captured(2).toDouble());
        for (const QString &line : m.captured(3).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            p.Points.emplace_back(line.section(QLatin1Char(' '), 0, 0).toDouble(),
                                  pageHeight - line.section(QLatin1Char(' '), 1, 1).toDouble());
        paths.push_back(p);
    }
    return paths;
}

} // namespace

TEST_F(ClassScaleTest, EveryClassesMarkerPointsLevelWithItsNameOnEveryScale)
{
    const struct {
        const char *Rules;
        TCategoryScale Scale;
        float Divisor;
    } scales[] = {{"2006", GetDrawingCategoryScale(4), 8.0f},
                  {"2016", GetDrawingCategoryScale(7), 11.0f},
                  {"2023", GetZoneCategoryScale(), 13.0f}};
    std::vector<ScaleCase> cases;
    for (const auto &s : scales)
        for (int c = 0; c < s.Scale.Count; ++c) {
            // A tenth into the class's band, as a ratio of 261.8 % stands in
            // the 2016 scale's GG (250 to 310 %).
            const float lower = c == 0 ? 0.0f : s.Scale.Limits[size_t(c - 1)];
            const float upper = s.Scale.Limits[size_t(c)];
            cases.push_back({s.Rules, s.Scale, s.Divisor, c, lower + 0.1f * (upper - lower)});
        }
    ScaleSheet sheet(cases);
    const QString file = settings.filePath(QStringLiteral("scales.pdf"));
    ASSERT_TRUE(sheet.ExportPDFToFile(nullptr, file)) << sheet.PdfError().toStdString();
    const QString qdf = settings.filePath(QStringLiteral("scales-qdf.pdf"));
    QByteArray boxes;
    if (!Tool(QStringLiteral("qpdf"), {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), file, qdf}) ||
        !Tool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")}, &boxes))
        GTEST_SKIP() << "qpdf or poppler-utils are not installed";
    QFile content(qdf);
    ASSERT_TRUE(content.open(QIODevice::ReadOnly));
    // The pages' content streams in page order.
    const QStringList contents =
        QString::fromLatin1(content.readAll()).split(QRegularExpression(QStringLiteral("%% Contents for page \\d+\\n")));
    const QStringList pages = QString::fromUtf8(boxes).split(QStringLiteral("<page "), Qt::SkipEmptyParts);
    ASSERT_EQ(contents.size(), qsizetype(cases.size()) + 1);
    ASSERT_EQ(pages.size(), qsizetype(cases.size()) + 1); // the document's head first
    const QRegularExpression heightOf(QStringLiteral("height=\"([\\d.]+)\""));
    const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (size_t i = 0; i < cases.size(); ++i) {
        const ScaleCase &c = cases[i];
        const QStringList names = ClassNames(c.Scale);
        SCOPED_TRACE(std::string(c.Rules) + " scale, class " + names[c.Class].toStdString());
        const QString &page = pages[qsizetype(i) + 1];
        const double height = heightOf.match(page).captured(1).toDouble();
        ASSERT_GT(height, 0);
        const std::vector<PagePath> paths = FilledPaths(contents[qsizetype(i) + 1], height);
        // The bars start at the scale's left edge; the marker is the
        // triangle right of them, its tip its leftmost point.
        double left = std::numeric_limits<double>::max();
        for (const PagePath &p : paths)
            left = std::min(left, p.Points[0].x());
        std::vector<std::pair<double, double>> bands;
        std::vector<QPointF> tips;
        for (const PagePath &p : paths) {
            if (p.Points[0].x() != left) {
                ASSERT_EQ(p.Points.size(), 3u);
                QPointF tip = p.Points[0];
                for (const QPointF &q : p.Points)
                    if (q.x() < tip.x())
                        tip = q;
                tips.push_back(tip);
            } else {
                double top = p.Points[0].y(), bottom = top;
                for (const QPointF &q : p.Points) {
                    top = std::min(top, q.y());
                    bottom = std::max(bottom, q.y());
                }
                bands.emplace_back(top, bottom);
            }
        }
        ASSERT_EQ(bands.size(), size_t(c.Scale.Count));
        ASSERT_EQ(tips.size(), 1u);
        const double barHeight = bands[0].second - bands[0].first;
        // Each name's middle, left of the bars.
        std::vector<double> middles(size_t(c.Scale.Count), -1);
        for (auto it = word.globalMatch(page); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const qsizetype k = names.indexOf(m.captured(4));
            if (k >= 0 && m.captured(1).toDouble() < left)
                middles[size_t(k)] = (m.captured(2).toDouble() + m.captured(3).toDouble()) / 2;
        }
        for (int k = 0; k < c.Scale.Count; ++k) {
            ASSERT_GE(middles[size_t(k)], 0) << qPrintable(names[k]);
            // Each name in the middle half of its own bar.
            const auto &[top, bottom] = bands[size_t(k)];
            EXPECT_LT(std::abs(middles[size_t(k)] - (top + bottom) / 2), (bottom - top) / 4)
                << qPrintable(names[k]) << " at " << middles[size_t(k)] << ", its bar " << top << " to " << bottom;
        }
        // The marker level with its class's name, within a quarter bar, and
        // nearer to it than to any other name.
        const double tip = tips[0].y();
        const double own = std::abs(tip - middles[size_t(c.Class)]);
        EXPECT_LT(own, barHeight / 4) << "tip at " << tip << ", the name at " << middles[size_t(c.Class)];
        for (int k = 0; k < c.Scale.Count; ++k)
            if (k != c.Class) {
                EXPECT_LT(own, std::abs(tip - middles[size_t(k)])) << "nearer to " << qPrintable(names[k]);
            }
    }
}
