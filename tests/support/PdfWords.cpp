/*
 * Runs the poppler tools on a PDF and turns their printed output into pages, words and fonts, then
 * answers questions about how the words lie. PDF bytes are first put in a temporary file, since
 * the tools are given a file name. The geometry functions start no process: they compare the boxes
 * read earlier, with Top smaller than Bottom as y grows down the page.
 */
#include "PdfWords.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <algorithm>
#include <cmath>

namespace {

// Runs a poppler tool; its standard output, its standard error in *error.
QString Run(const QString &tool, const QStringList &arguments, bool *ok, QString *error = nullptr)
{
    QProcess run;
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty()) {
        *ok = false;
        if (error)
            *error = tool + QStringLiteral(" is not installed");
        return {};
    }
    run.start(program, arguments);
    *ok = run.waitForFinished(60000) && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
    // Filled after a successful run as well, which is how a reader of a damaged but readable file
    // gets its warnings.
    if (error)
        *error = QString::fromUtf8(run.readAllStandardError());
    return QString::fromUtf8(run.readAllStandardOutput());
}

// The bytes in a temporary file that lives as long as the holder.
bool Spill(QTemporaryFile &file, const QByteArray &pdf)
{
    if (!file.open())
        return false;
    file.write(pdf);
    // Closing flushes the bytes for the other process; the file and its name remain until the
    // QTemporaryFile is destroyed.
    file.close();
    return true;
}

} // namespace

bool PdfToolsInstalled()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdffonts")).isEmpty();
}

std::vector<PdfWordPage> ReadPdfWordFile(const QString &file, QString *error, QString *warnings)
{
    bool ok = false;
    QString said;
    // The last "-" sends the result to standard output instead of a file.
    const QString html = Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")}, &ok, &said);
    // Set before the failure check, so the caller has the message in either case.
    if (warnings)
        *warnings = said;
    if (!ok) {
        if (error)
            *error = said;
        return {};
    }
    // One pattern for both tags keeps them in document order: groups 1 and 2 are filled for a
    // page, 3 to 7 for a word. A word therefore belongs to the page matched last.
    static const QRegularExpression tag(
        QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.]+)" yMin="([\d.]+)" )re"
                       R"re(xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<PdfWordPage> pages;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!m.captured(1).isEmpty()) {
            pages.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), {}});
        } else if (!pages.empty()) {
            QString text = m.captured(7);
            // The ampersand is decoded last. Done first, a printed "&lt;", which arrives as
            // "&amp;lt;", would end up as "<".
            text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
                .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
                .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            pages.back().Words.push_back({m.captured(3).toDouble(), m.captured(4).toDouble(), m.captured(5).toDouble(),
                                          m.captured(6).toDouble(), text});
        }
    }
    return pages;
}

std::vector<PdfWordPage> ReadPdfWords(const QByteArray &pdf)
{
    QTemporaryFile file;
    if (!Spill(file, pdf))
        return {};
    return ReadPdfWordFile(file.fileName());
}

std::vector<PdfFont> PdfFileFonts(const QString &file, bool *ok)
{
    bool ran = false;
    const QStringList lines = Run(QStringLiteral("pdffonts"), {file}, &ran).split(QLatin1Char('\n'));
    if (ok)
        *ok = ran;
    std::vector<PdfFont> fonts;
    if (!ran || lines.size() < 2)
        return fonts;
    // A heading line, then a line of dashes that marks the columns, then one
    // font a line. The type ("CID TrueType") may hold blanks, so the columns
    // are read by the dashes' places.
    std::vector<std::pair<qsizetype, qsizetype>> columns;
    const QString &dashes = lines[1];
    // Each run of dashes gives a column as start and length: "---- ---" gives (0,4) and (5,3).
    for (qsizetype at = 0; at < dashes.size();) {
        if (dashes[at] != QLatin1Char('-')) {
            ++at;
            continue;
        }
        qsizetype end = at;
        while (end < dashes.size() && dashes[end] == QLatin1Char('-'))
            ++end;
        columns.emplace_back(at, end - at);
        at = end;
    }
    // name, type, encoding, emb, sub, uni, object, ID
    if (columns.size() < 4)
        return fonts;
    for (qsizetype i = 2; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty())
            continue;
        PdfFont font;
        font.Name = lines[i].mid(columns[0].first, columns[0].second).trimmed();
        // A subset prefix is six letters and a plus, as in "ABCDEF+LiberationSerif-Bold"; a plus
        // at another place is part of the name and stays.
        if (const qsizetype plus = font.Name.indexOf(QLatin1Char('+')); plus == 6)
            font.Name = font.Name.mid(plus + 1);
        font.Embedded = lines[i].mid(columns[3].first, columns[3].second).trimmed() == QLatin1String("yes");
        fonts.push_back(font);
    }
    return fonts;
}

QStringList PdfFontNames(const QByteArray &pdf)
{
    QTemporaryFile file;
    if (!Spill(file, pdf))
        return {};
    QStringList names;
    for (const PdfFont &font : PdfFileFonts(file.fileName()))
        names << font.Name;
    return names;
}

std::vector<PdfWord> WordsOnLineOf(const PdfWordPage &page, const PdfWord &word)
{
    std::vector<PdfWord> line;
    // The measure is the given word's height, not the other's. For a word from 10 to 22 a box must
    // share more than 6 points: one from 15 down to 27 shares 7 and is taken, one from 17 to 29
    // shares 5 and is not.
    const double height = word.Bottom - word.Top;
    for (const PdfWord &w : page.Words)
        if (std::min(w.Bottom, word.Bottom) - std::max(w.Top, word.Top) > height / 2)
            line.push_back(w);
    std::sort(line.begin(), line.end(), [](const PdfWord &a, const PdfWord &b) { return a.Left < b.Left; });
    return line;
}

// The pointer leads into the caller's pages, so it holds only while they are kept unchanged. When
// nothing is found, *page is left as it was.
const PdfWord *FindPdfWord(const std::vector<PdfWordPage> &pages, const QString &text, size_t *page)
{
    for (size_t p = 0; p < pages.size(); ++p)
        for (const PdfWord &w : pages[p].Words)
            if (w.Text == text) {
                if (page)
                    *page = p;
                return &w;
            }
    return nullptr;
}

QStringList PageLines(const PdfWordPage &page)
{
    std::vector<PdfWord> words = page.Words;
    std::sort(words.begin(), words.end(), [](const PdfWord &a, const PdfWord &b) {
        return a.Bottom != b.Bottom ? a.Bottom < b.Bottom : a.Left < b.Left;
    });
    QStringList lines;
    std::vector<std::vector<PdfWord>> rows;
    for (const PdfWord &w : words) {
        // Measured from the row's first word, not its last, so a row cannot drift downwards:
        // bottoms of 100, 101 and 102 give a row of the first two, and 102 starts another.
        if (rows.empty() || std::abs(rows.back().front().Bottom - w.Bottom) > 1.5)
            rows.emplace_back();
        rows.back().push_back(w);
    }
    for (std::vector<PdfWord> &row : rows) {
        // The first sort put bottoms before left edges, so words of a row with slightly different
        // bottoms are not yet in reading order.
        std::sort(row.begin(), row.end(), [](const PdfWord &a, const PdfWord &b) { return a.Left < b.Left; });
        QStringList texts;
        for (const PdfWord &w : row)
            texts << w.Text;
        lines << texts.join(QLatin1Char(' '));
    }
    return lines;
}

bool SameLine(const PdfWord &a, const PdfWord &b)
{
    return std::min(a.Bottom, b.Bottom) - std::max(a.Top, b.Top) > Hair;
}

bool OneIsScript(const PdfWord &a, const PdfWord &b)
{
    const double ha = a.Bottom - a.Top, hb = b.Bottom - b.Top;
    // Heights of 8 and 12 make a script, as 8 is below 10.8; 11 and 12 do not, so small
    // differences between fonts pass.
    return std::min(ha, hb) < 0.9 * std::max(ha, hb);
}

QString WordsOverlap(const PdfWord &a, const PdfWord &b)
{
    // Either measure is negative when the boxes lie apart in that direction.
    const double w = std::min(a.Right, b.Right) - std::max(a.Left, b.Left);
    const double h = std::min(a.Bottom, b.Bottom) - std::max(a.Top, b.Top);
    const auto at = [](const PdfWord &x) {
        return QStringLiteral("\"%1\" (%2,%3)").arg(x.Text).arg(x.Left, 0, 'f', 1).arg(x.Top, 0, 'f', 1);
    };
    if (w > Hair && h > Hair)
        return at(a) + QStringLiteral(" overlaps ") + at(b);
    // Reached when the boxes share a hair or less in one direction. A script 0.6 points into its
    // neighbour is reported here, while two words of equal height sharing the same 0.6 are let
    // pass.
    if (w > ScriptTolerance && h > Hair && OneIsScript(a, b))
        return QStringLiteral("the script ") + at(a) + QStringLiteral(" / ") + at(b) +
               QStringLiteral(" is printed %1 pt into its neighbour").arg(w, 0, 'f', 2);
    return {};
}
