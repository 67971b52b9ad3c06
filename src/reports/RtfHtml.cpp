/*
 * Turns RTF text into an HTML fragment or plain text in two stages. One scanner walks the
 * characters once and produces a flat list of runs, each either text with its style or a break.
 * The two converters walk that list and differ only in what they write for each kind of run, so a
 * new control word needs handling in the scanner first. The emptiness test is built on the plain
 * text result.
 */
#include "RtfHtml.h"

#include "platform/CodePage.h"

#include <QList>
#include <QStringList>

namespace {

// The destinations whose text is no part of the document's body.
bool IsSkippedDestination(const QString &word)
{
    // Built once, on the first call. The match is exact and case-sensitive, on the word without
    // its backslash or number.
    static const QStringList skipped = {
        QStringLiteral("fonttbl"), QStringLiteral("colortbl"), QStringLiteral("stylesheet"), QStringLiteral("info"),
        QStringLiteral("pict"),    QStringLiteral("header"),   QStringLiteral("footer"),     QStringLiteral("object"),
        QStringLiteral("listtable"), QStringLiteral("listoverridetable"), QStringLiteral("generator")};
    return skipped.contains(word);
}

struct RtfRun {
    enum Kind { Text, Paragraph, LineBreak, Tab, Cell, Row, Style };
    Kind What = Text;
    // Filled for Text runs only; the breaks leave it empty.
    QString Chars;
    bool Bold = false, Italic = false;
    int Position = 0; // 1 superscript, 2 subscript
};

// The body of the document as runs of text with their style and breaks.
QList<RtfRun> RtfRuns(const QString &rtf)
{
    struct State {
        bool Bold = false, Italic = false;
        int Position = 0;
        bool Skip = false;
    };
    // One state per open group, with the document's own at the bottom. An opening brace copies the
    // top, so a nested group inherits the style and Skip, and its closing brace restores what held
    // before.
    QList<State> stack{State()};
    QList<RtfRun> runs;
    int ucSkip = 0;
    const auto add = [&](RtfRun::Kind kind, const QString &chars = QString()) {
        const State &s = stack.last();
        // Skipped groups are still scanned in full, so that their braces stay balanced; only their
        // output is dropped here.
        if (s.Skip)
            return;
        // Text arrives mostly one character at a time. Joining neighbours of equal style gives
        // "abc" as one run, and so one pair of tags in the HTML. Breaks are not joined: two \par
        // stay two runs.
        if (kind == RtfRun::Text && !runs.isEmpty() && runs.last().What == RtfRun::Text &&
            runs.last().Bold == s.Bold && runs.last().Italic == s.Italic && runs.last().Position == s.Position) {
            runs.last().Chars += chars;
            return;
        }
        RtfRun run;
        run.What = kind;
        run.Chars = chars;
        run.Bold = s.Bold;
        run.Italic = s.Italic;
        run.Position = s.Position;
        runs << run;
    };
    // True just after an opening brace. A destination word starts a skip only there: {\info ...}
    // is dropped, while \info after other text is ignored as an unknown word.
    bool groupStart = false;
    const qsizetype n = rtf.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = rtf[i];
        if (c == QLatin1Char('{')) {
            stack << stack.last();
            groupStart = true;
            continue;
        }
        if (c == QLatin1Char('}')) {
            // A surplus closing brace is ignored, so the bottom state remains and stack.last()
            // stays valid.
            if (stack.size() > 1)
                stack.removeLast();
            groupStart = false;
            continue;
        }
        if (c == QLatin1Char('\\') && i + 1 < n) {
            const QChar d = rtf[i + 1];
            if (d == QLatin1Char('\\') || d == QLatin1Char('{') || d == QLatin1Char('}')) {
                add(RtfRun::Text, QString(d));
                ++i;
                groupStart = false;
                continue;
            }
            if (d == QLatin1Char('*')) {
                stack.last().Skip = true;
                ++i;
                continue;
            }
            if (d == QLatin1Char('\'') && i + 3 < n) {
                bool ok = false;
                const int byte = rtf.mid(i + 2, 2).toInt(&ok, 16);
                if (ok) {
                    if (ucSkip > 0)
                        --ucSkip;
                    else
                        add(RtfRun::Text, CodePage::Decode(CodePage::Id::Windows1250, QByteArray(1, char(byte))));
                }
                i += 3;
                groupStart = false;
                continue;
            }
            if (!d.isLetter()) {
                if (d == QLatin1Char('~'))
                    add(RtfRun::Text, QStringLiteral(" "));
                ++i;
                continue;
            }
            qsizetype j = i + 1;
            // Only ASCII letters form a word. With another letter after the backslash the word is
            // empty, and the loop then reads that letter as text.
            while (j < n && rtf[j].isLetter() && rtf[j].unicode() < 128)
                ++j;
            const QString word = rtf.mid(i + 1, j - i - 1);
            qsizetype k = j;
            if (k < n && (rtf[k] == QLatin1Char('-') || rtf[k].isDigit()))
                ++k;
            while (k < n && rtf[k].isDigit())
                ++k;
            const QString number = rtf.mid(j, k - j);
            const bool hasNumber = !number.isEmpty();
            const int param = hasNumber ? number.toInt() : 1;
            // One space after a control word is its delimiter, not text.
            if (k < n && rtf[k] == QLatin1Char(' '))
                ++k;
            // The loop's own ++i then lands on k. For "\b0 x" at 0, j is 2 and k ends at 4, so i
            // becomes 3 and "x" is read next.
            i = k - 1;
            if (groupStart && IsSkippedDestination(word))
                stack.last().Skip = true;
            groupStart = false;
            State &s = stack.last();
            if (word == QLatin1String("par"))
                add(RtfRun::Paragraph);
            else if (word == QLatin1String("line"))
                add(RtfRun::LineBreak);
            else if (word == QLatin1String("tab"))
                add(RtfRun::Tab);
            else if (word == QLatin1String("cell"))
                add(RtfRun::Cell);
            else if (word == QLatin1String("row"))
                add(RtfRun::Row);
            else if (word == QLatin1String("b"))
                s.Bold = !hasNumber || param != 0;
            else if (word == QLatin1String("i"))
                s.Italic = !hasNumber || param != 0;
            else if (word == QLatin1String("super") || word == QLatin1String("up"))
                s.Position = 1;
            else if (word == QLatin1String("sub") || word == QLatin1String("dn"))
                s.Position = 2;
            else if (word == QLatin1String("nosupersub"))
                s.Position = 0;
            else if (word == QLatin1String("plain")) {
                s.Bold = s.Italic = false;
                s.Position = 0;
            } else if (word == QLatin1String("u") && hasNumber) {
                const int code = param < 0 ? param + 65536 : param;
                if (code > 0 && code < 65536)
                    add(RtfRun::Text, QString(QChar(char16_t(code))));
                ucSkip = 1;
            }
            continue;
        }
        groupStart = false;
        // Line ends in the source are no text and do not use up a pending fallback; breaks come
        // from control words alone.
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            continue;
        if (ucSkip > 0) {
            --ucSkip;
            continue;
        }
        add(RtfRun::Text, QString(c));
    }
    return runs;
}

} // namespace

QString RtfToHtml(const QString &rtf)
{
    QString html;
    for (const RtfRun &run : RtfRuns(rtf)) {
        switch (run.What) {
        case RtfRun::Text: {
            // Escaping must come before the tags are added, or they would be escaped too. Bold
            // italic superscript nests as <b><i><sup>2</sup></i></b>.
            QString text = run.Chars.toHtmlEscaped();
            if (run.Position == 1)
                text = QStringLiteral("<sup>") + text + QStringLiteral("</sup>");
            else if (run.Position == 2)
                text = QStringLiteral("<sub>") + text + QStringLiteral("</sub>");
            if (run.Italic)
                text = QStringLiteral("<i>") + text + QStringLiteral("</i>");
            if (run.Bold)
                text = QStringLiteral("<b>") + text + QStringLiteral("</b>");
            html += text;
            break;
        }
        case RtfRun::Paragraph:
        case RtfRun::LineBreak: html += QStringLiteral("<br>"); break;
        // Non-breaking spaces, since HTML collapses ordinary ones.
        case RtfRun::Tab: html += QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;"); break;
        case RtfRun::Cell: html += QStringLiteral("&nbsp;&nbsp;|&nbsp;&nbsp;"); break;
        case RtfRun::Row: html += QStringLiteral("<br>"); break;
        default: break;
        }
    }
    return html;
}

// Styles are ignored here. A table row "A\cell B\cell\row" becomes "A | B | " and a line feed.
QString RtfToPlainText(const QString &rtf)
{
    QString text;
    for (const RtfRun &run : RtfRuns(rtf)) {
        switch (run.What) {
        case RtfRun::Text: text += run.Chars; break;
        case RtfRun::Paragraph:
        case RtfRun::LineBreak:
        case RtfRun::Row: text += QLatin1Char('\n'); break;
        case RtfRun::Tab: text += QLatin1Char('\t'); break;
        case RtfRun::Cell: text += QStringLiteral(" | "); break;
        default: break;
        }
    }
    return text;
}

bool RtfHasText(const QString &rtf)
{
    // Trimming removes line feeds and tabs, so a text holding only \par and \tab counts as empty.
    return !RtfToPlainText(rtf).trimmed().isEmpty();
}
