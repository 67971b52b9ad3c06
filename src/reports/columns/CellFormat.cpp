/*
 * Turns cell values into text, and title markup into plain, tagged, RTF or drawn output. Numbers
 * run from FormatValue through FormatCellNumber, which may lower the precision, to FormatFloat,
 * which picks the form and puts in the separator. Titles are cut by NextTitleToken and fed by
 * WalkTitle to a text and a marker callback, which share the current style. DrawTitlesScaled
 * stores LineHeight, CharWidth and Leading in the layout; LayOutTitles, ColumnRect and
 * GetTextHeight read them, so they must be set before these are called.
 */
#include "CellFormat.h"

#include "Measurements.h"

#include "core/FloatFormat.h"

#include <cmath>

namespace {

// The general form: fixed while the integer digits fit the precision and
// the value is at least 0.00001, else d.dddE[-]x with at least `digits`
// exponent digits; trailing zeros dropped.
QString GeneralForm(double value, int precision, int digits)
{
    precision = qBound(1, precision, 18);
    digits = qBound(0, digits, 4);
    if (value == 0)
        return QStringLiteral("0");
    // The digits are rounded before the exponent is read, so a carry is already in it: 9.996 with
    // precision 3 becomes 1.00e+01 and comes out as 10.
    const QString e = QString::number(std::fabs(value), 'e', precision - 1);
    const qsizetype at = e.indexOf(QLatin1Char('e'));
    QString mantissa = e.left(at);
    mantissa.remove(QLatin1Char('.'));
    const int exponent = e.mid(at + 1).toInt();
    while (mantissa.size() > 1 && mantissa.endsWith(QLatin1Char('0')))
        mantissa.chop(1);
    const QString sign = value < 0 ? QStringLiteral("-") : QString();
    if (exponent < precision && exponent >= -5) {
        QString intPart, frac;
        if (exponent < 0) {
            intPart = QStringLiteral("0");
            // 0.00061 has exponent -4 and mantissa 61, so three zeros go in front of the mantissa.
            frac = QString(-exponent - 1, QLatin1Char('0')) + mantissa;
        } else {
            intPart = mantissa.left(exponent + 1);
            // Trailing zeros were chopped above, so those of the integer part must come back: 1200
            // has mantissa 12 and exponent 3 and gets two zeros.
            if (intPart.size() < exponent + 1)
                intPart += QString(exponent + 1 - intPart.size(), QLatin1Char('0'));
            frac = mantissa.mid(exponent + 1);
        }
        return sign + intPart + (frac.isEmpty() ? QString() : QLatin1Char('.') + frac);
    }
    QString number = QString::number(std::abs(exponent));
    if (number.size() < digits)
        number.prepend(QString(digits - number.size(), QLatin1Char('0')));
    QString text = sign + mantissa.left(1);
    if (mantissa.size() > 1)
        text += QLatin1Char('.') + mantissa.mid(1);
    return text + QLatin1Char('E') + (exponent < 0 ? QStringLiteral("-") : QString()) + number;
}

// Walks the tokens of a title: each non-empty token to `text`, each marker
// to `marker`; false from marker stops the walk.
template <class Text, class Marker>
void WalkTitle(QString title, Text text, Marker marker)
{
    // Text is handed over before the marker that follows it, so it still gets the style in force
    // until then. Each round takes at least one character off the title, which ends the loop.
    while (!title.isEmpty()) {
        QString token;
        const int code = NextTitleToken(title, token);
        if (!token.isEmpty())
            text(token);
        if (!marker(code))
            return;
    }
}

} // namespace

QString FormatFloat(double value, int floatFormat, int precision, int digits, QChar separator)
{
    QString text;
    // NaN and infinity have no digits and exponent for GeneralForm to take apart, so they are
    // caught before the form is chosen.
    if (std::isnan(value) || std::isinf(value))
        text = FloatToStrF(value, ffGeneral, precision, digits);
    else if (floatFormat == 1)
        text = FloatToStrF(value, ffExponent, precision, digits);
    else if (floatFormat == 2)
        text = FloatToStrF(value, ffFixed, precision, digits);
    else
        text = GeneralForm(value, precision, digits);
    text.replace(QLatin1Char('.'), separator);
    return text;
}

QString FormatUserFloat(double value, int floatFormat, int precision, int digits)
{
    return FormatFloat(value, floatFormat, precision, digits, UserDecimalSeparator());
}

QString FormatCellNumber(double value, int floatFormat, int precision, int digits)
{
    // A general column's decimals are its `digits`, as its settings dialog
    // names them: at most `precision` significant digits and at most
    // `digits` decimals, a number below 1 with `digits` significant digits
    // ("5.3g": 0,218, 12,346, 1234,6, 0,00061); where the general form turns
    // scientific, as it does.
    if (floatFormat == 0 && value != 0 && std::isfinite(value)) {
        const int p = qBound(1, precision, 18);
        const int d = qBound(0, digits, 4);
        const int magnitude = int(std::floor(std::log10(std::fabs(value))));
        // With precision 5 and digits 3, 1.23456 has magnitude 0 and keeps min(5, 0 + 1 + 3) = 4
        // digits, 1.235. Below 1 the leading zeros are not significant, so `digits` alone counts,
        // and at least one digit is kept.
        if (magnitude < p && magnitude >= -5)
            precision = magnitude >= 0 ? std::min(p, magnitude + 1 + d) : std::max(d, 1);
    }
    return FormatFloat(value, floatFormat, precision, digits, UserDecimalSeparator());
}

QString FormatValue(const TListHeaderFormatCol &column, float value)
{
    // The test is on the stored value, before any conversion: with a factor of 1.8 and an offset
    // of 32, a stored 0 shows as "-" and not as 32.
    if (!column.ShowZero && value == 0.0f)
        return QStringLiteral("-");
    float shown = value;
    // The user's factor and offset replace the unit conversion; the two are not combined.
    if (column.UserDefined)
        shown = float(static_cast<long double>(value) * column.Factor + column.Offset);
    else
        shown = ConvertValue(column.Lines[1], value);
    return FormatCellNumber(double(shown), column.FloatFormat, column.Precision, column.Digits);
}

QString FormatInteger(const TListHeaderFormatCol &column, qint16 value)
{
    if (value == 0 && !column.ShowZero)
        return QStringLiteral("-");
    return QString::number(value);
}

int TitleMarkupCode(QChar character)
{
    switch (character.unicode()) {
    case 'u':
        return tmSuperscript;
    case 'd':
        return tmSubscript;
    case 'f':
        return tmSymbol;
    case 'p':
        return tmPlain;
    case '\\':
        return tmBackslash;
    case ';':
        return tmExplanation;
    default:
        return tmNone;
    }
}

QString SymbolToUnicode(const QString &text)
{
    // The Symbol font's letters A-Z and a-z, as Unicode. Its variant forms
    // (J, j and v: the script theta, phi and pi) are given as the plain Greek
    // letters, which the report fonts have.
    static const char16_t upper[] = u"\u0391\u0392\u03a7\u0394\u0395\u03a6\u0393\u0397\u0399\u03b8\u039a\u039b\u039c"
                                    u"\u039d\u039f\u03a0\u0398\u03a1\u03a3\u03a4\u03a5\u03c2\u03a9\u039e\u03a8\u0396";
    static const char16_t lower[] = u"\u03b1\u03b2\u03c7\u03b4\u03b5\u03c6\u03b3\u03b7\u03b9\u03c6\u03ba\u03bb\u03bc"
                                    u"\u03bd\u03bf\u03c0\u03b8\u03c1\u03c3\u03c4\u03c5\u03c0\u03c9\u03be\u03c8\u03b6";
    // The letter's distance from A or a is the index, so both tables must keep the order of the
    // Latin letters: D is entry 3.
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (u >= 'A' && u <= 'Z')
            c = QChar(upper[u - 'A']);
        else if (u >= 'a' && u <= 'z')
            c = QChar(lower[u - 'a']);
    }
    return out;
}

int NextTitleToken(QString &text, QString &token)
{
    const qsizetype k = text.indexOf(QLatin1Char('\\'));
    if (k < 0) {
        token = text;
        text.clear();
        return tmNone;
    }
    // A backslash at the very end counts as tmNone; mid(k + 2) then starts past the end and leaves
    // an empty rest.
    const int code = k + 1 < text.size() ? TitleMarkupCode(text.at(k + 1)) : int(tmNone);
    token = text.left(k);
    text = text.mid(k + 2);
    // A doubled backslash is text, so one goes onto the token in front of it. The code is still
    // returned, and the title walks here treat it as no change of style.
    if (code == tmBackslash)
        token += QLatin1Char('\\');
    return code;
}

QString GetTitleText(const TListHeaderFormatCol &column, int row, QString &tagged)
{
    QString plain;
    tagged.clear();
    enum { None, Sup, Sub } open = None;
    const auto close = [&] {
        if (open == Sup)
            tagged += QStringLiteral("</Sup>");
        else if (open == Sub)
            tagged += QStringLiteral("</Sub>");
        open = None;
    };
    WalkTitle(
        column.TitleText(row),
        [&](const QString &token) {
            plain += token;
            tagged += token;
        },
        [&](int code) {
            switch (code) {
            case tmSuperscript:
                // The opposite marker ends the raised text and goes back to normal script instead
                // of lowering it. GetRTFTitle and DrawTitleLineScaled switch straight to the other
                // script here.
                if (open == Sub) {
                    close();
                } else if (open == None) {
                    tagged += QStringLiteral("<Sup>");
                    open = Sup;
                }
                return true;
            case tmSubscript:
                if (open == Sup) {
                    close();
                } else if (open == None) {
                    tagged += QStringLiteral("<Sub>");
                    open = Sub;
                }
                return true;
            case tmPlain:
                close();
                return true;
            case tmExplanation:
                return false;
            // The Symbol marker lands here too, so its letters stay Latin in both forms.
            default:
                return true;
            }
        });
    close();
    return plain;
}

QByteArray ToRTFUnicode(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // This works on UTF-16 units, so a character beyond U+FFFF becomes two numbers; unit 55357
        // is written as -10179. The ? is what a reader without Unicode support shows.
        const int code = c.unicode();
        if (code < 128) {
            out += char(code);
            continue;
        }
        // RTF reads the number as a signed 16-bit value.
        out += "\\u" + QByteArray::number(code > 32767 ? code - 65536 : code) + '?';
    }
    return out;
}

QByteArray GetRTFTitle(const TListHeaderFormatCol &column, int row, int symbolFont)
{
    QByteArray out;
    bool open = false;
    const auto group = [&](const QByteArray &head) {
        if (open)
            out += '}';
        out += head;
        open = true;
    };
    WalkTitle(
        column.TitleText(row), [&](const QString &token) { out += ToRTFUnicode(token); },
        [&](int code) {
            switch (code) {
            case tmSuperscript:
                group("{\\super ");
                return true;
            case tmSubscript:
                group("{\\sub ");
                return true;
            case tmSymbol:
                group("{\\f" + QByteArray::number(symbolFont) + ' ');
                return true;
            case tmPlain:
                if (open)
                    out += '}';
                open = false;
                return true;
            case tmExplanation:
                return false;
            default:
                return true;
            }
        });
    if (open)
        out += '}';
    return out;
}

QByteArray WriteRTFTableHeader(const TListHeaderFormat &format, const QByteArray &cellFormatting, int symbolFont)
{
    if (format.ColumnCount() == 0)
        return {};
    QByteArray out = "\\trowd\\trgaph71\\trleft-71";
    int x = 0;
    for (int p = 0; p < format.ColumnCount(); ++p) {
        const TListHeaderFormatCol *column = format.GetColumn(p);
        if (!column || !column->Visible)
            continue;
        // \cellx takes the right edge of a cell in twips, not its width, so the widths add up:
        // columns of 8 and 12 give 800 and 2000.
        x += column->Width * 100;
        out += "\\cellx" + QByteArray::number(x);
    }
    out += "\\pard\\plain " + cellFormatting + "\\intbl ";
    // The one row definition above serves both title rows. Each row must emit as many \cell as
    // there are \cellx, so both column loops have to skip the same columns.
    for (int r = 0; r < format.TitleRows && r < 2; ++r) {
        for (int p = 0; p < format.ColumnCount(); ++p) {
            const TListHeaderFormatCol *column = format.GetColumn(p);
            if (!column || !column->Visible)
                continue;
            out += column->TitleAlignment == 1 ? "\\qr " : column->TitleAlignment == 2 ? "\\qc " : "\\ql ";
            out += GetRTFTitle(*column, r, symbolFont) + "\\cell ";
        }
        out += "\\row ";
    }
    return out;
}

qint16 GetTextHeight(const TListHeaderFormat &format)
{
    return qint16(format.LineHeight - format.Leading);
}

void ColumnRect(const TListHeaderFormat &format, const TListHeaderFormatCol &column, QRect &rect, int &x)
{
    const int w = column.Width * format.CharWidth;
    // The right edge is taken from the left one before the margins of 2 go in. With Width 10,
    // CharWidth 5 and x 0 in a row starting at 0, the cell runs from 2 to 47 and x moves to 50;
    // LayOutTitles gives the title the same span.
    rect.setLeft(rect.left() + x);
    rect.setRight(rect.left() + w - 1);
    rect.setLeft(rect.left() + 2);
    rect.setRight(rect.right() - 2);
    rect.setBottom(rect.top() + format.LineHeight);
    x += w;
}

void DrawTitleLineScaled(const TListHeaderFormatCol &column, int size, TTitleDrawTarget &target, int row,
                         const QRect &cell, bool stopAtExplanation, qint16 lineHeight, qint16 indent)
{
    const QString title = column.TitleText(row);
    int fontKind = 0, script = 0, yOffset = 0;
    const auto marker = [&](int code) {
        switch (code) {
        case tmSuperscript:
            script = 1;
            yOffset = 0;
            break;
        case tmSubscript:
            script = 2;
            yOffset = lineHeight / 3;
            break;
        case tmSymbol:
            fontKind = 4;
            break;
        case tmPlain:
            fontKind = 0;
            script = 0;
            yOffset = 0;
            break;
        case tmExplanation:
            return !stopAtExplanation;
        default:
            break;
        }
        return true;
    };
    // Left-aligned titles start at the indent and need no measuring. In a cell from 2 to 47, a
    // text 30 wide starts at 15 when right-aligned and at 7 when centred; a text too wide gives a
    // negative offset.
    int offset = indent;
    if (column.TitleAlignment != 0) {
        int total = 0;
        WalkTitle(title, [&](const QString &token) { total += target.Measure(fontKind, size, script, token); }, marker);
        const int free = cell.right() - cell.left() - total;
        offset = column.TitleAlignment == 1 ? free : free / 2;
    }
    // The measuring pass leaves the style of the last marker behind; without this reset the
    // drawing would start in it.
    fontKind = script = yOffset = 0;
    int drawn = 0;
    WalkTitle(
        title,
        [&](const QString &token) {
            QRect clip = cell;
            const int x = cell.left() + offset + drawn;
            // A token that starts inside the cell is clipped from its own start, with offset 0.
            // One that starts left of the cell keeps the cell's edge and gets a negative offset,
            // so its head is cut off.
            if (x > clip.left())
                clip.setLeft(x);
            target.Draw(fontKind, size, script, clip, x - clip.left(), yOffset, token);
            drawn += target.Measure(fontKind, size, script, token);
        },
        marker);
}

void DrawTitlesScaled(TListHeaderFormat &format, int size, TTitleDrawTarget &target, QRect &rect)
{
    // Size 12 gives 14, 5 and 1. The measures stay in the layout afterwards, for the rows drawn
    // below the titles.
    format.LineHeight = qint16(std::floor(float(size) * 1.185f + 0.5f));
    format.CharWidth = qint16(std::floor(float(size) * 0.4f + 0.5f));
    format.Leading = qint16(std::floor(float(size) * 0.042f + 0.5f));
    LayOutTitles(format, rect, [&](const TListHeaderFormatCol &column, int row, const QRect &cell) {
        DrawTitleLineScaled(column, size, target, row, cell, true, format.LineHeight, 0);
    });
}

void LayOutTitles(const TListHeaderFormat &format, QRect &rect,
                  const std::function<void(const TListHeaderFormatCol &column, int row, const QRect &cell)> &drawLine)
{
    const int height = format.LineHeight * format.TitleRows + format.Leading + 4;
    int x = 0;
    for (int p = 0; p < format.ColumnCount(); ++p) {
        const TListHeaderFormatCol *column = format.GetColumn(p);
        if (!column || !column->Visible)
            continue;
        const int w = column->Width * format.CharWidth;
        // The bottom edge is that of the whole block for both rows; just the top moves down by a
        // line. With LineHeight 14, two rows and Leading 1 the block is 33 high.
        QRect cell(QPoint(rect.left() + x + 2, rect.top() + format.Leading + 2),
                   QPoint(rect.left() + x + w - 3, rect.top() + height - 2));
        for (int r = 0; r < format.TitleRows && r < 2; ++r) {
            drawLine(*column, r, cell);
            cell.setTop(cell.top() + format.LineHeight);
        }
        x += w;
    }
    rect.setTop(rect.top() + height);
}

int CellTextOffset(const TListHeaderFormatCol &column, const QRect &cell, int width, qint16 indent)
{
    const int free = cell.right() - cell.left() - width;
    return column.DataAlignment == 1 ? free : column.DataAlignment == 2 ? free / 2 : indent;
}

int GetTitleHeightScaled(const TListHeaderFormat &format, int size, int extraLines)
{
    // Taken from the size, so it does not depend on measures already set in the layout: size 12,
    // two title rows and one extra line give 14 * 3 + 4 = 46.
    return int(std::floor(float(size) * 1.185f + 0.5f)) * (extraLines + format.TitleRows) + 4;
}

void DrawCellScaled(const TListHeaderFormatCol &column, TTitleDrawTarget &target, int size, const QString &text,
                    const QRect &cell, qint16 indent)
{
    // Measured with the same font, size and script as drawn, or right-aligned and centred text
    // would be misplaced. Title markup is not read in data cells.
    const int offset = CellTextOffset(column, cell, target.Measure(0, size, 0, text), indent);
    target.Draw(0, size, 0, cell, offset, 0, text);
}
