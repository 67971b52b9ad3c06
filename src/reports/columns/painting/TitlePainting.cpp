/*
 * Draws column titles whose text carries font markers, and plain data cells. Measuring and drawing
 * share one walk over the title, which hands out piece after piece and changes the painter's font
 * between them, so the width used for aligning agrees with what is drawn. The walk puts the
 * painter's font back when it ends. DrawTitles takes the measures of the font into the layout
 * first, since its rows are drawn with the line height found there.
 */
#include "TitlePainting.h"

#include "reports/columns/CellFormat.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// The painter's font while walking a title: size and name change with the
// markers and come back afterwards.
class MarkupFont {
public:
    // The font found here is the plain one that sizes are derived from; the destructor restores it
    // also when the walk stops early.
    explicit MarkupFont(QPainter &painter) : m_painter(painter), m_font(painter.font()) {}
    ~MarkupFont() { m_painter.setFont(m_font); }

    // Applies a marker; false when the walk stops.
    bool Apply(int code, bool stopAtExplanation, int lineHeight, int &yOffset)
    {
        QFont font = m_painter.font();
        switch (code) {
        case tmSuperscript:
            // Taken from the plain font, not the current one, so markers in a row do not shrink
            // the text further: at 12 points a second superscript is again 8.
            font = Sized(2, 3);
            yOffset = 0;
            break;
        case tmSubscript:
            font = Sized(3, 4);
            yOffset = lineHeight / 3;
            break;
        case tmSymbol:
            // The Symbol face's letters are drawn as the Greek letters they
            // stand for, in the font in force.
            m_symbol = true;
            // Leaves without touching size or offset, so a Greek letter inside a superscript stays
            // small and raised. The flag holds until the plain marker.
            return true;
        case tmPlain:
            font = m_font;
            yOffset = 0;
            m_symbol = false;
            break;
        case tmExplanation:
            // When the walk goes on, the marker itself changes nothing and the explanation is
            // drawn in the font in force.
            return !stopAtExplanation;
        default:
            return true;
        }
        m_painter.setFont(font);
        return true;
    }
    // A piece as drawn: Symbol-font letters as Greek letters.
    QString Shown(const QString &token) const { return m_symbol ? SymbolToUnicode(token) : token; }

private:
    QFont Sized(int numerator, int denominator) const
    {
        QFont font = m_font;
        // A QFont is sized in points or in pixels, and the unused one reads -1, so the kind in use
        // is kept. The division drops the fraction: 10 points give 6 at 2/3 and 7 at 3/4. At least
        // 1 remains, as Qt refuses a size of 0.
        if (m_font.pointSize() > 0)
            font.setPointSize(qMax(1, m_font.pointSize() * numerator / denominator));
        else if (m_font.pixelSize() > 0)
            font.setPixelSize(qMax(1, m_font.pixelSize() * numerator / denominator));
        return font;
    }

    QPainter &m_painter;
    QFont m_font;
    bool m_symbol = false;
};

// Walks the title's tokens with the font changes of its markers.
template <class Piece>
void WalkMarkup(QPainter &painter, QString text, bool stopAtExplanation, int lineHeight, Piece piece)
{
    MarkupFont font(painter);
    int yOffset = 0;
    while (!text.isEmpty()) {
        QString token;
        const int code = NextTitleToken(text, token);
        // The marker found comes after the piece, so the piece has to be handled before the marker
        // is applied; the other order would give it the font of its successor.
        if (!token.isEmpty())
            piece(font.Shown(token), yOffset);
        if (!font.Apply(code, stopAtExplanation, lineHeight, yOffset))
            return;
    }
}

} // namespace

int MarkupTextWidth(QPainter &painter, const QString &text, bool stopAtExplanation, int lineHeight)
{
    int total = 0;
    // The metrics are fetched anew for every piece, because the markers change the font in
    // between.
    WalkMarkup(painter, text, stopAtExplanation, lineHeight,
               [&](const QString &token, int) { total += painter.fontMetrics().horizontalAdvance(token); });
    return total;
}

void DrawMarkupLine(QPainter &painter, const QString &text, int alignment, bool stopAtExplanation, const QRect &rect,
                    int lineHeight, int indent)
{
    int offset = indent;
    if (alignment == 1 || alignment == 2) {
        // right() - left() is one less than the width of a QRect. In a cell from 0 to 99, a text
        // of 40 leaves 59: right aligned it starts at 59, centred at 29. A text too wide gives a
        // negative start and loses its beginning to the clip. The indent is not used in either
        // case.
        const int free = rect.right() - rect.left() - MarkupTextWidth(painter, text, stopAtExplanation, lineHeight);
        offset = alignment == 1 ? free : free / 2;
    }
    int drawn = 0;
    WalkMarkup(painter, text, stopAtExplanation, lineHeight, [&](const QString &token, int yOffset) {
        const int x = rect.left() + offset + drawn;
        QRect clip = rect;
        // The clip begins where the piece begins, so a piece cannot paint over the one before it.
        if (x > clip.left())
            clip.setLeft(x);
        painter.save();
        painter.setClipRect(clip);
        // drawText wants the baseline, so the ascent of the current font is added. A smaller
        // superscript thereby has its top at the top of the line.
        painter.drawText(QPoint(x, rect.top() + yOffset + painter.fontMetrics().ascent()), token);
        painter.restore();
        drawn += painter.fontMetrics().horizontalAdvance(token);
    });
}

void DrawMarkupText(QPainter &painter, const QString &text, int alignment, bool stopAtExplanation, const QRect &rect)
{
    const QFontMetrics metrics = painter.fontMetrics();
    DrawMarkupLine(painter, text, alignment, stopAtExplanation, rect, metrics.height() + metrics.leading(),
                   metrics.averageCharWidth());
}

void DrawTitleLine(QPainter &painter, const TListHeaderFormatCol &column, int row, const QRect &cell,
                   bool stopAtExplanation, qint16 lineHeight, qint16 indent)
{
    // Alignments 1 and 2 work out their own start, so the indent matters for left aligned titles
    // only.
    DrawMarkupLine(painter, column.TitleText(row), column.TitleAlignment, stopAtExplanation, cell, lineHeight,
                   column.TitleAlignment == 0 ? indent : 0);
}

void MeasureFont(const QFontMetrics &metrics, TListHeaderFormat &format)
{
    format.LineHeight = qint16(metrics.height() + metrics.leading());
    format.CharWidth = qint16(metrics.averageCharWidth());
    format.Leading = qint16(metrics.leading());
}

void DrawTitles(QPainter &painter, TListHeaderFormat &format, QRect &rect)
{
    // Has to come first: the callback below draws with the LineHeight set here.
    MeasureFont(painter.fontMetrics(), format);
    LayOutTitles(format, rect, [&](const TListHeaderFormatCol &column, int row, const QRect &cell) {
        DrawTitleLine(painter, column, row, cell, true, format.LineHeight, 0);
    });
}

int GetTitleHeight(const QFontMetrics &metrics, const TListHeaderFormat &format, int extraLines)
{
    const int h = metrics.height();
    const int l = metrics.leading();
    // Extra lines count without leading, apart from one at the end. Height 12, leading 2, two
    // title rows and one extra line give 14 x 2 + 12 + 2 + 4 = 46.
    return (h + l) * format.TitleRows + h * extraLines + l + 4;
}

void DrawCell(QPainter &painter, const TListHeaderFormatCol &column, const QString &text, const QRect &cell,
              qint16 indent)
{
    // Cell texts are measured and drawn as they are; title markers have no effect here.
    const int offset = CellTextOffset(column, cell, painter.fontMetrics().horizontalAdvance(text), indent);
    painter.save();
    painter.setClipRect(cell);
    painter.drawText(QPoint(cell.left() + offset, cell.top() + painter.fontMetrics().ascent()), text);
    painter.restore();
}
