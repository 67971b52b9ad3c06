/*
 * Runs a program on a PDF, parses its -bbox output into pages of word boxes, and measures those
 * boxes. ReadWordBoxes supplies the pages, PageLines turns one page into lines of text, and
 * WordsOverlap compares two words, using OneIsScript to decide whether the tighter limit applies.
 * Y grows down the page, so Bottom is the larger value.
 */
#include "PdfWords.h"

#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

std::vector<PdfPage> ReadWordBoxes(const QString &program, const QString &pdf, QString &error, QString &warnings)
{
    QProcess run;
    run.start(program, {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    const bool finished = run.waitForFinished(60000);
    // Read before the exit check, so a successful run still hands back its warnings.
    warnings = QString::fromUtf8(run.readAllStandardError());
    if (!finished || run.exitCode() != 0) {
        error = warnings;
        return {};
    }
    const QString html = QString::fromUtf8(run.readAllStandardOutput());
    static const QRegularExpression tag(
        QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.]+)" yMin="([\d.]+)" )re"
                       R"re(xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<PdfPage> pages;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Group 1 is filled only by the page alternative, so an empty one means a word, which
        // belongs to the last page pushed.
        if (!m.captured(1).isEmpty()) {
            pages.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), {}});
        } else if (!pages.empty()) {
            QString text = m.captured(7);
            text.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
                .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
                .replace(QStringLiteral("&quot;"), QStringLiteral("\""));
            pages.back().Words.push_back({m.captured(3).toDouble(), m.captured(4).toDouble(),
                                          m.captured(5).toDouble(), m.captured(6).toDouble(), text});
        }
    }
    return pages;
}

QStringList PageLines(const PdfPage &page)
{
    std::vector<WordBox> words = page.Words;
    std::sort(words.begin(), words.end(), [](const WordBox &a, const WordBox &b) {
        return a.Bottom != b.Bottom ? a.Bottom < b.Bottom : a.Left < b.Left;
    });
    QStringList lines;
    std::vector<std::vector<WordBox>> rows;
    for (const WordBox &w : words) {
        // Compared with the row's first word, not its latest, so small steps cannot chain: bottoms
        // 100, 101 and 102 give two rows, as 102 is 2 from 100.
        if (rows.empty() || std::abs(rows.back().front().Bottom - w.Bottom) > 1.5)
            rows.emplace_back();
        rows.back().push_back(w);
    }
    for (std::vector<WordBox> &row : rows) {
        // The first sort put bottom before left, so a row with slightly uneven bottoms is not yet
        // in reading order.
        std::sort(row.begin(), row.end(), [](const WordBox &a, const WordBox &b) { return a.Left < b.Left; });
        QStringList texts;
        for (const WordBox &w : row)
            texts << w.Text;
        lines << texts.join(QLatin1Char(' '));
    }
    return lines;
}

bool SameLine(const WordBox &a, const WordBox &b)
{
    // Negative when the boxes are apart vertically.
    return std::min(a.Bottom, b.Bottom) - std::max(a.Top, b.Top) > Hair;
}

bool OneIsScript(const WordBox &a, const WordBox &b)
{
    const double ha = a.Bottom - a.Top, hb = b.Bottom - b.Top;
    // Heights 12 and 8 pass, since 8 < 10.8; 12 and 11 do not.
    return std::min(ha, hb) < 0.9 * std::max(ha, hb);
}

QString WordsOverlap(const WordBox &a, const WordBox &b)
{
    const double w = std::min(a.Right, b.Right) - std::max(a.Left, b.Left);
    const double h = std::min(a.Bottom, b.Bottom) - std::max(a.Top, b.Top);
    const auto at = [](const WordBox &x) {
        return QStringLiteral("\"%1\" (%2,%3)").arg(x.Text).arg(x.Left, 0, 'f', 1).arg(x.Top, 0, 'f', 1);
    };
    if (w > Hair && h > Hair)
        return at(a) + QStringLiteral(" overlaps ") + at(b);
    // Reached with a width of 0.6, say, which is reported for a script but passes between words of
    // similar height.
    if (w > ScriptTolerance && h > Hair && OneIsScript(a, b))
        return QStringLiteral("the script ") + at(a) + QStringLiteral(" / ") + at(b) +
               QStringLiteral(" is printed %1 pt into its neighbour").arg(w, 0, 'f', 2);
    return {};
}
