#pragma once

#include "core/ListHeaderFormat.h"

#include <QByteArray>
#include <QRect>
#include <QString>

#include <functional>

// Cell texts and the title markup of column layouts, and the measures of a
// table drawn from a layout. Drawing on a QPainter is in columns/painting;
// here the title block can be drawn through a TTitleDrawTarget (the PDF
// pages).

// The cell text of a number: "-" for an exact zero when ShowZero is off;
// otherwise the value in the user's unit (the user's factor and offset, or
// the second title row's unit) in the column's float form (FormatCellNumber).
QString FormatValue(const TListHeaderFormatCol &column, float value);
// A number as a list column of that form writes it, with the user's locale
// decimal separator: a general column keeps to its decimals (at most
// `digits` of them, a number below 1 with `digits` significant digits).
QString FormatCellNumber(double value, int floatFormat, int precision, int digits);
// "-" for 0 when ShowZero is off, else the decimal value.
QString FormatInteger(const TListHeaderFormatCol &column, qint16 value);
// A number in one of the three float forms (0 general, 1 exponent, 2 fixed)
// with the given decimal separator.
QString FormatFloat(double value, int floatFormat, int precision, int digits, QChar separator);
// The same with the user's locale decimal separator.
QString FormatUserFloat(double value, int floatFormat, int precision, int digits);

// Title markup: a backslash and the character after it are a marker.
enum TitleMarkup : int {
    tmSuperscript = 0, // "\u"
    tmSubscript = 1,   // "\d"
    tmSymbol = 2,      // "\f": the Symbol font
    tmPlain = 3,       // "\p"
    tmBackslash = 4,   // "\\"
    tmExplanation = 5, // "\;": what follows explains the short title
    tmNone = 6,        // no marker, or an unknown one (both characters dropped)
};
int TitleMarkupCode(QChar character);
// Text written in the Symbol font as the Greek letters that font shows for
// it ("l" is lambda, "D" Delta, "h" eta); other characters unchanged. For
// output whose fonts have no Symbol face.
QString SymbolToUnicode(const QString &text);
// Splits off the text before the next marker into token and returns the
// marker's code; text keeps what follows the marker.
int NextTitleToken(QString &text, QString &token);
// The row's title up to its explanation without markup, and in tagged form
// with <Sup>/<Sub> for the spreadsheet.
QString GetTitleText(const TListHeaderFormatCol &column, int row, QString &tagged);
// Text as 8-bit RTF: characters below 128 unchanged (no escaping), every
// other UTF-16 unit as "\u<signed 16-bit decimal>?".
QByteArray ToRTFUnicode(const QString &text);
// A title row as RTF groups: {\super ...}, {\sub ...}, {\f<symbolFont> ...}.
QByteArray GetRTFTitle(const TListHeaderFormatCol &column, int row, int symbolFont);
// The title block as RTF table rows; empty without columns.
QByteArray WriteRTFTableHeader(const TListHeaderFormat &format, const QByteArray &cellFormatting, int symbolFont);

// The height one table row of text needs.
qint16 GetTextHeight(const TListHeaderFormat &format);
// The cell of a column in a table row: rect is a fresh copy of the row
// rectangle, x runs across the row from 0 over the visible columns.
void ColumnRect(const TListHeaderFormat &format, const TListHeaderFormatCol &column, QRect &rect, int &x);

// What the scaled title drawing draws on: font kind 0 body, 4 Symbol; script
// 0 normal, 1 superscript, 2 subscript; size in points. Draw puts the text at
// (rect.left + xOffset, rect.top + yOffset), clipped to rect.
class TTitleDrawTarget {
public:
    virtual ~TTitleDrawTarget() = default;
    virtual int Measure(int fontKind, int size, int script, const QString &text) = 0;
    virtual void Draw(int fontKind, int size, int script, const QRect &rect, int xOffset, int yOffset,
                      const QString &text) = 0;
};

// The title block of a layout at its current measures: drawLine is given,
// column by column (the visible ones), each of the first two title rows with
// its cell; rect.top then moves below the block.
void LayOutTitles(const TListHeaderFormat &format, QRect &rect,
                  const std::function<void(const TListHeaderFormatCol &column, int row, const QRect &cell)> &drawLine);
// Where a data text of that width starts in its cell, by the column's
// DataAlignment (0 at the indent, 1 right, 2 centred).
int CellTextOffset(const TListHeaderFormatCol &column, const QRect &cell, int width, qint16 indent);

void DrawTitleLineScaled(const TListHeaderFormatCol &column, int size, TTitleDrawTarget &target, int row,
                         const QRect &cell, bool stopAtExplanation, qint16 lineHeight, qint16 indent);
// The whole title block; sets the layout's measures from the size and moves
// rect.top below the block.
void DrawTitlesScaled(TListHeaderFormat &format, int size, TTitleDrawTarget &target, QRect &rect);
int GetTitleHeightScaled(const TListHeaderFormat &format, int size, int extraLines);
void DrawCellScaled(const TListHeaderFormatCol &column, TTitleDrawTarget &target, int size, const QString &text,
                    const QRect &cell, qint16 indent);
