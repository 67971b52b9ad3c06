#include "RtfPrint.h"

#include "ReportPage.h"

#include "core/Stream.h"
#include "platform/CodePage.h"

#include <cstring>

namespace {

const char *const RtfWords[] = {"par", "pard", "li", "fi", "ri", "tx", "tab", "b", "i", "fs", "tqr", "super", "sub",
                                "f", "sb", "sa"};

bool IsRunStop(char c)
{
    return c == '\\' || c == '{' || c == '}' || c == '\r' || c == '\n' || c == '\t' || c == '\0';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

RTFPrint::RTFPrint(double reportFontPoints) : m_reportPoints(reportFontPoints > 0 ? reportFontPoints : 10) {}

bool RTFPrint::NextToken(TMemoryStream &stream)
{
    const char *data = stream.Data().constData();
    const qint64 size = stream.Size();
    qint64 pos = stream.Position();
    // A NUL byte carries nothing: it is consumed wherever it stands.
    while (pos < size && data[pos] == '\0')
        ++pos;
    if (pos >= size) {
        stream.SetPosition(pos);
        return false;
    }
    TokenText.clear();
    TokenKind = Text;
    TokenParam = 1;
    bool stop = false;
    while (pos < size && TokenKind == Text && !stop) {
        const char c = data[pos];
        if (c == '\0') {
            ++pos;
        } else if (c == '\t') {
            if (!TokenText.isEmpty())
                stop = true;
            else {
                ++pos;
                TokenKind = Tab;
            }
        } else if (c == '\r' || c == '\n') {
            if (!TokenText.isEmpty())
                stop = true;
            else {
                ++pos;
                TokenKind = Other;
            }
        } else if (c == '{' || c == '}') {
            if (!TokenText.isEmpty())
                stop = true;
            else {
                ++pos;
                TokenKind = c == '{' ? GroupStart : GroupEnd;
            }
        } else if (c == '\\' && pos + 1 < size && (data[pos + 1] == '\\' || data[pos + 1] == '{' || data[pos + 1] == '}')) {
            TokenText += QChar::fromLatin1(data[pos + 1]);
            pos += 2;
        } else if (c == '\\' && pos + 2 < size && data[pos + 1] == 'u' &&
                   (IsDigit(data[pos + 2]) || (data[pos + 2] == '-' && pos + 3 < size && IsDigit(data[pos + 3])))) {
            // \uN, N signed: values above 32767 are written as N - 65536.
            pos += 2;
            bool negative = false;
            if (data[pos] == '-') {
                negative = true;
                ++pos;
            }
            qint64 n = 0;
            while (pos < size && IsDigit(data[pos])) {
                n = std::min<qint64>(n * 10 + (data[pos] - '0'), 1 << 20);
                ++pos;
            }
            if (negative)
                n = 65536 - n;
            if (pos < size && data[pos] == '?')
                ++pos;
            if (n > 0 && n < 65536)
                TokenText += QChar(char16_t(n));
        } else if (c == '\\') {
            if (!TokenText.isEmpty()) {
                stop = true;
                break;
            }
            ++pos;
            const qint64 wordStart = pos;
            while (pos < size && ((data[pos] >= 'a' && data[pos] <= 'z') || (data[pos] >= 'A' && data[pos] <= 'Z')))
                ++pos;
            const qint64 length = pos - wordStart;
            if (length == 0) {
                TokenKind = Other;
                break;
            }
            TokenKind = Other;
            for (int i = 0; i < 16; ++i) {
                if (qint64(std::strlen(RtfWords[i])) == length && std::memcmp(RtfWords[i], data + wordStart, size_t(length)) == 0) {
                    TokenKind = Par + i;
                    break;
                }
            }
            if (pos < size && (data[pos] == '-' || IsDigit(data[pos]))) {
                const qint64 numberStart = pos;
                ++pos;
                while (pos < size && IsDigit(data[pos]))
                    ++pos;
                bool ok = false;
                const int value = QByteArray(data + numberStart, int(pos - numberStart)).toInt(&ok);
                TokenParam = ok ? value : 0;
            }
            if (pos < size && data[pos] == ' ')
                ++pos;
        } else {
            const qint64 runStart = pos;
            while (pos < size && !IsRunStop(data[pos]))
                ++pos;
            TokenText += CodePage::Decode(CodePage::Ansi, QByteArrayView(data + runStart, pos - runStart));
        }
    }
    stream.SetPosition(pos);
    return true;
}

double RTFPrint::FontPoints(const RTFStyle &style, bool pdf) const
{
    double size = style.Size > 0 ? style.Size : (pdf ? 10 : m_reportPoints);
    if (style.Position != 0)
        size = ScriptFontPoints(size, pdf ? 0.8 : 0.6);
    return size;
}

void RTFPrint::ApplyFormatting(RTFStyle &style, int ppi, bool pdf)
{
    const int length = int(qint64(TokenParam) * ppi / 1440);
    switch (TokenKind) {
    case Li: style.LeftIndent = length; break;
    case Fi: style.FirstIndent = length; break;
    case Ri: style.RightIndent = length; break;
    case Sb: style.SpaceBefore = length; break;
    case Sa: style.SpaceAfter = length; break;
    case Tqr: style.PendingTabKind = 1; break;
    case Tx:
        if (style.TabCount < 32)
            style.Tabs[size_t(style.TabCount++)] = {length, style.PendingTabKind};
        style.PendingTabKind = 0;
        break;
    case Bold: style.Bold = TokenParam != 0; break;
    case Italic: style.Italic = TokenParam != 0; break;
    case Fs:
        // Half-points: on a PDF page the size itself, on a painter page the
        // report font's size scaled (\fs20 is the report font).
        style.Size = pdf ? double(TokenParam / 2) : double(int(TokenParam * m_reportPoints / 20));
        break;
    case Super: style.Position = 1; break;
    case Sub: style.Position = 2; break;
    case Font: style.Symbol = TokenParam == 1; break;
    case Pard: {
        style = RTFStyle{};
        break;
    }
    default: break;
    }
}

void RTFPrint::SelectFont(TBPage &page)
{
    const RTFStyle &s = m_styles[size_t(m_depth)];
    const int face = (s.Bold ? 1 : 0) + (s.Italic ? 2 : 0);
    page.SelectFont(face, s.Symbol, FontPoints(s, page.OutputMode() == TBPage::PdfOutput));
}

void RTFPrint::BeginStep(TBPage &page, TRect &rect)
{
    const RTFStyle &s = m_styles[size_t(m_depth)];
    if (!m_inParagraph) {
        m_x = s.LeftIndent + s.FirstIndent;
        rect.Top += s.SpaceBefore;
    }
    SelectFont(page);
    m_inParagraph = true;
}

void RTFPrint::Render(TBPage &page, TRect &rect, TMemoryStream &stream, bool oneParagraph)
{
    const bool pdf = page.OutputMode() == TBPage::PdfOutput;
    const int ppi = page.PixelsPerInch();
    m_styles[0] = RTFStyle{};
    m_width = rect.Width();
    m_styles[1] = m_styles[0];
    m_depth = 1;
    m_inParagraph = false;
    m_x = 0;
    m_lineHeight = 0;
    m_pendingRightTab = 0;
    m_tabsInParagraph = 0;
    m_fallbackStop = -1;
    m_lastStop = -1;
    m_valueOnNextLine = false;
    while (NextToken(stream)) {
        RTFStyle &style = m_styles[size_t(m_depth)];
        switch (TokenKind) {
        case GroupStart:
            if (m_depth < 7) {
                m_styles[size_t(m_depth + 1)] = style;
                ++m_depth;
            }
            break;
        case GroupEnd:
            if (m_depth > 0)
                --m_depth;
            break;
        case Tab: {
            BeginStep(page, rect);
            const RTFStyle &s = m_styles[size_t(m_depth)];
            // A right stop that got no text (an empty value) still ends
            // there, so that what follows takes the next stop, not this one.
            if (m_pendingRightTab) {
                m_x = std::max(m_x, m_pendingRightTab);
                m_pendingRightTab = 0;
            }
            if (m_x < s.LeftIndent) {
                m_x = s.LeftIndent;
                break;
            }
            // A tab always leaves at least a space's width after the text
            // before it: a label that reaches a stop pushes what follows it
            // on, and past the last stop its value follows after the gap, so
            // that label, value and unit never run into each other.
            const int space = m_x > 0 ? std::max(1, page.TextWidth(QStringLiteral(" "))) : 0;
            const int from = m_x + space;
            // Stops laid out for a wider text than the room there is (a block
            // beside a picture) move in, in proportion, so that the last one
            // still leaves room for a unit after it.
            // A right stop ends its text; after a left one a unit follows.
            const int room = m_width - s.RightIndent;
            const int reserve = int(4 * std::max(1.0, s.Size > 0 ? s.Size : 10.0) * ppi / 72.0);
            double squeeze = 1.0;
            for (int i = 0; i < s.TabCount; ++i)
                if (const int position = s.Tabs[size_t(i)].Position; position > 0)
                    squeeze = std::min(squeeze, double(room - (s.Tabs[size_t(i)].Kind == 0 ? reserve : 0)) / position);
            squeeze = std::max(0.3, squeeze);
            bool stop = false;
            // In one value column the first tab always takes the first
            // stop when that is a right one: a label that reaches it sends
            // its value to the next line.
            if (KeepValueColumn && m_tabsInParagraph == 0 && s.TabCount > 0 && s.Tabs[0].Kind == 1 &&
                s.Tabs[0].Position > 0) {
                const int position = int(s.Tabs[0].Position * squeeze);
                if (from > position - space) {
                    m_lastStop = 0;
                    m_pendingRightTab = position;
                    m_valueOnNextLine = true;
                    m_tabFrom = from;
                    ++m_tabsInParagraph;
                    break;
                }
            }
            // A stop the text has passed by less than two spaces still takes
            // the tab (what follows goes after the space), so that a value a
            // little wider than its column does not send its unit, and all
            // after it, one stop further on.
            for (int i = 0; i < s.TabCount; ++i) {
                const int position = int(s.Tabs[size_t(i)].Position * squeeze);
                if (position > m_x || (i > m_lastStop && position + 2 * space > m_x)) {
                    m_lastStop = i;
                    if (s.Tabs[size_t(i)].Kind == 0)
                        m_x = std::max(position, from);
                    else
                        m_pendingRightTab = position;
                    stop = true;
                    break;
                }
            }
            m_tabFrom = from;
            if (!stop) {
                m_x = from;
                if (m_tabsInParagraph < s.TabCount) {
                    m_fallbackStop = int(s.Tabs[size_t(m_tabsInParagraph)].Position * squeeze);
                    m_fallbackKind = s.Tabs[size_t(m_tabsInParagraph)].Kind;
                }
            }
            ++m_tabsInParagraph;
            break;
        }
        case Text: {
            BeginStep(page, rect);
            const RTFStyle &s = m_styles[size_t(m_depth)];
            if (m_pendingRightTab) {
                const int width = page.TextWidth(TokenText);
                m_x = std::max(m_tabFrom, m_pendingRightTab - width);
                // A value that its long label pushed past the room goes
                // whole onto the next line, at its stop; in one value
                // column so does every value its label pushed on.
                const bool pushed = m_x > m_pendingRightTab - width;
                // (A text value, a kind's name, follows its label as it is.)
                const QString head = TokenText.trimmed();
                const bool number = !head.isEmpty() && (head[0].isDigit() || head[0] == QLatin1Char('-') ||
                                                        head[0] == QChar(0x2212));
                const bool column = KeepValueColumn && number && (m_valueOnNextLine || pushed);
                m_valueOnNextLine = false;
                if ((m_x + width > m_width - s.RightIndent || column) && m_pendingRightTab - width >= s.LeftIndent &&
                    (pushed || column)) {
                    rect.Top += m_lineHeight;
                    m_lineHeight = page.LineHeight();
                    m_x = m_pendingRightTab - width;
                }
                m_pendingRightTab = 0;
            }
            if (m_fallbackStop >= 0) {
                const int width = page.TextWidth(TokenText);
                const int at = m_fallbackKind == 1 ? m_fallbackStop - width : m_fallbackStop;
                if (m_x + width > m_width - s.RightIndent && at >= s.LeftIndent && m_lineHeight > 0) {
                    rect.Top += m_lineHeight;
                    m_lineHeight = page.LineHeight();
                    m_x = at;
                }
                m_fallbackStop = -1;
            }
            const QString &text = TokenText;
            int i = 0;
            while (i < text.size()) {
                int end = i + 1;
                while (end < text.size() && text[end - 1] != QLatin1Char(' '))
                    ++end;
                if (text[i] == QLatin1Char(' '))
                    end = i + 1;
                QString word = text.mid(i, end - i);
                i = end;
                int w = page.TextWidth(word);
                const int h = page.LineHeight();
                m_lineHeight = std::max(m_lineHeight, h);
                if (m_width - s.RightIndent < w + m_x && m_x > s.LeftIndent) {
                    while (word.startsWith(QLatin1Char(' ')))
                        word.remove(0, 1);
                    w = page.TextWidth(word);
                    m_x = s.LeftIndent;
                    rect.Top += m_lineHeight;
                    m_lineHeight = h;
                }
                if (!MeasureOnly && !word.isEmpty()) {
                    int y = rect.Top;
                    if (s.Position == 2)
                        y += int(0.3 * h);
                    page.DrawText(rect.Left + m_x, y, word);
                }
                m_x += w;
            }
            break;
        }
        case Par:
            if (m_lineHeight == 0) {
                BeginStep(page, rect);
                m_lineHeight = page.LineHeight();
            }
            rect.Top += m_styles[size_t(m_depth)].SpaceAfter + m_lineHeight;
            m_x = 0;
            m_lineHeight = 0;
            m_pendingRightTab = 0;
            m_tabsInParagraph = 0;
            m_fallbackStop = -1;
            m_lastStop = -1;
            m_valueOnNextLine = false;
            m_inParagraph = false;
            if (oneParagraph)
                return;
            break;
        case Other:
            break;
        default:
            ApplyFormatting(style, ppi, pdf);
            break;
        }
    }
}

QString RTFToPlainText(RTFPrint &scanner, TMemoryStream &stream)
{
    QString text;
    while (scanner.NextToken(stream)) {
        if (scanner.TokenKind == RTFPrint::Text)
            text += scanner.TokenText;
        else if (scanner.TokenKind == RTFPrint::Par)
            text += QLatin1Char('\n');
    }
    return text;
}

QString RTFToPlainText(const QByteArray &rtf)
{
    TMemoryStream stream(rtf);
    RTFPrint scanner;
    return RTFToPlainText(scanner, stream);
}
