#pragma once

#include "core/ListHeaderFormat.h"

#include <QRect>
#include <QString>

class QFontMetrics;
class QPainter;

// Column titles and cells drawn on a QPainter with the painter's font: the
// list header, the column settings dialog and the printed reports.

// One text with title markup in a rectangle; alignment 0 left (starting one
// average character in), 1 right, 2 centre. "\u" draws two thirds of the
// size at the top of the line, "\d" three quarters a third of a line lower,
// "\f" letters of the Symbol font (drawn as the Greek letters they stand
// for), "\p" the plain font again.
void DrawMarkupText(QPainter &painter, const QString &text, int alignment, bool stopAtExplanation, const QRect &rect);
// The same with a given line height and left indent.
void DrawMarkupLine(QPainter &painter, const QString &text, int alignment, bool stopAtExplanation, const QRect &rect,
                    int lineHeight, int indent);
// The width the text's pieces take, markers applied.
int MarkupTextWidth(QPainter &painter, const QString &text, bool stopAtExplanation, int lineHeight);

// One title row of a column, aligned by its TitleAlignment.
void DrawTitleLine(QPainter &painter, const TListHeaderFormatCol &column, int row, const QRect &cell,
                   bool stopAtExplanation, qint16 lineHeight, qint16 indent);
// The title block of a layout; sets the layout's measures from the painter's
// font and moves rect.top below the block.
void DrawTitles(QPainter &painter, TListHeaderFormat &format, QRect &rect);
// The block's height without drawing, with extra lines of the font.
int GetTitleHeight(const QFontMetrics &metrics, const TListHeaderFormat &format, int extraLines);
// Sets LineHeight, CharWidth and Leading from the font.
void MeasureFont(const QFontMetrics &metrics, TListHeaderFormat &format);
// A data cell aligned by the column's DataAlignment.
void DrawCell(QPainter &painter, const TListHeaderFormatCol &column, const QString &text, const QRect &cell,
              qint16 indent);
