#include "PdfWords.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <algorithm>

namespace {

QString Run(const QString &program, const QStringList &arguments, bool *ok)
{
    QProcess run;
    run.start(program, arguments);
    *ok = run.waitForFinished(60000) && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
    return QString::fromUtf8(run.readAllStandardOutput());
}

} // namespace

bool PdfToolsInstalled()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdffonts")).isEmpty();
}

std::vector<PdfWordPage> ReadPdfWords(const QByteArray &pdf)
{
    QTemporaryFile file;
    if (!file.open())
        return {};
    file.write(pdf);
    file.close();
    bool ok = false;
    const QString html = Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file.fileName(), QStringLiteral("-")}, &ok);
    if (!ok)
        return {};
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

QStringList PdfFontNames(const QByteArray &pdf)
{
    QTemporaryFile file;
    if (!file.open())
        return {};
    file.write(pdf);
    file.close();
    bool ok = false;
    const QStringList lines = Run(QStringLiteral("pdffonts"), {file.fileName()}, &ok).split(QLatin1Char('\n'));
    QStringList names;
    // Two heading lines, then one font a line, its name first.
    for (qsizetype i = 2; ok && i < lines.size(); ++i) {
        QString name = lines[i].section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
        if (name.isEmpty())
            continue;
        if (const qsizetype plus = name.indexOf(QLatin1Char('+')); plus == 6)
            name = name.mid(plus + 1);
        names << name;
    }
    return names;
}

std::vector<PdfWord> WordsOnLineOf(const PdfWordPage &page, const PdfWord &word)
{
    std::vector<PdfWord> line;
    const double height = word.Bottom - word.Top;
    for (const PdfWord &w : page.Words)
        if (std::min(w.Bottom, word.Bottom) - std::max(w.Top, word.Top) > height / 2)
            line.push_back(w);
    std::sort(line.begin(), line.end(), [](const PdfWord &a, const PdfWord &b) { return a.Left < b.Left; });
    return line;
}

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
