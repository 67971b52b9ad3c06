/*
 * Collects the columns of a report table and turns the backslash markup of their titles into RTF
 * or plain text. Both title methods use one walker that cuts a title into text pieces and
 * switches; the RTF method opens and closes groups at the switches, the plain one ignores them. A
 * column with fewer titles than TitleRows gives empty texts for the rest.
 */
#include "ReportTable.h"

#include "core/PrintfStringStream.h"

TReportColumn &TReportColumns::Add(qint16 code, const QStringList &titles, int widthMM, int alignment)
{
    TReportColumn column;
    column.Column.Code = code;
    column.Column.Texts = titles;
    column.WidthMM = widthMM;
    column.Alignment = alignment;
    Columns.push_back(column);
    if (titles.size() > TitleRows)
        TitleRows = int(titles.size());
    // The reference points into the vector, so it holds only until the next Add.
    return Columns.back();
}

int TReportColumns::VisibleCount() const
{
    int n = 0;
    for (const TReportColumn &c : Columns)
        n += c.Column.Shown ? 1 : 0;
    return n;
}

namespace {

// Walks the title markup, handing over plain pieces and switches.
template <typename Piece, typename Switch>
void WalkTitle(const QString &title, Piece piece, Switch change)
{
    QString run;
    for (qsizetype i = 0; i < title.size(); ++i) {
        const QChar c = title[i];
        // A single backslash at the very end has no mark after it and is kept as text.
        if (c != QLatin1Char('\\') || i + 1 >= title.size()) {
            run += c;
            continue;
        }
        const QChar n = title[++i];
        if (n == QLatin1Char('\\')) {
            run += n;
            continue;
        }
        if (n == QLatin1Char(';'))
            break;
        // The text so far goes out before the switch, so that it keeps the old style.
        if (!run.isEmpty())
            piece(run);
        run.clear();
        change(n.toLatin1());
    }
    if (!run.isEmpty())
        piece(run);
}

} // namespace

QString TReportColumns::TitleRtf(const TReportColumn &column, int row) const
{
    const QString title = row < column.Column.Texts.size() ? column.Column.Texts[row] : QString();
    QString rtf;
    bool open = false;
    WalkTitle(
        title, [&](const QString &piece) { rtf += EncodeRtfText(EscapeRTF(piece)); },
        [&](char mark) {
            if (open)
                rtf += QLatin1Char('}');
            open = mark != 'p';
            if (mark == 'u')
                rtf += QStringLiteral("{\\super ");
            else if (mark == 'd')
                rtf += QStringLiteral("{\\sub ");
            else if (mark == 'f')
                rtf += QStringLiteral("{\\f1 ");
            else
                open = false;
        });
    if (open)
        rtf += QLatin1Char('}');
    return rtf;
}

QString TReportColumns::TitlePlain(const TReportColumn &column, int row) const
{
    const QString title = row < column.Column.Texts.size() ? column.Column.Texts[row] : QString();
    QString text;
    WalkTitle(title, [&](const QString &piece) { text += piece; }, [](char) {});
    return text;
}
