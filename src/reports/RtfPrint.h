#pragma once

#include <QString>

#include <array>

class TBPage;
struct TRect;
class TMemoryStream;

// The formatting in force at one group level of the RTF text.
struct RTFStyle {
    bool Symbol = false;
    // Points; 0 the default.
    double Size = 0;
    bool Bold = false;
    bool Italic = false;
    // 0 normal, 1 superscript, 2 subscript.
    int Position = 0;
    int FirstIndent = 0;
    int LeftIndent = 0;
    int RightIndent = 0;
    int SpaceBefore = 0;
    int SpaceAfter = 0;
    struct Tab {
        int Position = 0;
        int Kind = 0; // 0 left, 1 right
    };
    std::array<Tab, 32> Tabs{};
    int TabCount = 0;
    int PendingTabKind = 0;
};

// The small RTF interpreter that lays the reports' own RTF text out line by
// line inside a rectangle of a page: paragraphs, indents, spacing, left and
// right tab stops, bold, italic, size, superscript, subscript and the Symbol
// face. It draws, or only measures (MeasureOnly); page breaks are the
// report frame's business.
class RTFPrint {
public:
    enum TokenKinds {
        Text = 0, GroupStart, GroupEnd, Par, Pard, Li, Fi, Ri, Tx, Tab, Bold, Italic, Fs, Tqr, Super, Sub, Font,
        Sb, Sa, Other
    };

    // reportFontPoints: the size of the user's report font, which \fs20
    // stands for on a painter page.
    explicit RTFPrint(double reportFontPoints = 10);

    int TokenKind = Text;
    int TokenParam = 1;
    QString TokenText;
    bool MeasureOnly = false;
    // Label and value lines keep their values in one column: a value its
    // label has reached or pushed past its right stop goes onto the next
    // line, at that stop, instead of following the label further right.
    bool KeepValueColumn = false;

    // Reads one token from the stream's position and moves past it; false
    // at the end of the stream.
    bool NextToken(TMemoryStream &stream);
    // Lays out (and draws unless MeasureOnly) from the stream's position,
    // moving rect.top() down by what it used; with oneParagraph it stops
    // after the first \par.
    void Render(TBPage &page, TRect &rect, TMemoryStream &stream, bool oneParagraph);

private:
    void ApplyFormatting(RTFStyle &style, int pixelsPerInch, bool pdf);
    void BeginStep(TBPage &page, TRect &rect);
    void SelectFont(TBPage &page);
    double FontPoints(const RTFStyle &style, bool pdf) const;

    std::array<RTFStyle, 8> m_styles{};
    int m_depth = 0;
    int m_x = 0;
    int m_lineHeight = 0;
    int m_width = 0;
    int m_pendingRightTab = 0;
    // Where the text after the last tab may start at the earliest.
    int m_tabFrom = 0;
    // Tabs met in the paragraph so far, and the stop of a tab that found
    // none beyond the text: what follows goes there on the next line when
    // it does not fit after the text (position, kind; -1 none).
    int m_tabsInParagraph = 0;
    int m_fallbackStop = -1;
    // The stop the last tab of the paragraph went to (-1 none).
    int m_lastStop = -1;
    int m_fallbackKind = 0;
    // The value after the first tab goes onto the next line (KeepValueColumn).
    bool m_valueOnNextLine = false;
    bool m_inParagraph = false;
    double m_reportPoints;
};

// The text tokens joined, each \par a line feed; all else dropped.
QString RTFToPlainText(RTFPrint &scanner, TMemoryStream &stream);
QString RTFToPlainText(const QByteArray &rtf);
