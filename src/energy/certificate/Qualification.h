#pragma once

#include "core/ListHeaderFormat.h"

#include <QRect>
#include <QString>

#include <array>
#include <functional>

class TPrintfStringStream;

// The grading of a certification unit's building services: a system's
// consumption as a share of the reference system's on the same need (the
// base consumption), against four descending limits in percent per kind.
// Grades run from 0 (above the first limit) to 4 (at or below the last).

// The grade of a share (percent) of a kind; -1 for a kind without limits.
qint16 LookupSystemQuality(qint16 kind, float percent);

// The row title of a kind: the renovation document type it belongs to
// (5 heating 0, 6 hot water 2, 7 ventilation 1, 8 cooling 3, 9 lighting 4);
// -1 for another kind.
int SystemDocumentType(qint16 kind);

// One cell of a system evaluation row by the column's ID: 0 the row title,
// 1 the actual and 2 the base consumption (kWh/a), 3 the share in percent and
// 4 the grade's text; "-" for the last two without a positive base. Other
// IDs give an empty text.
QString GetSystemQualificationText(const TListHeaderFormatCol &column, qint16 kind, float base, float actual);

// A list row: the first visible column's text as the caption, the other
// visible columns' texts as sub-items, in the layout's order.
TListItem SystemQualificationRow(const TListHeaderFormat &format, qint16 kind, float base, float actual);

// The printed row: each visible column's cell of the row rectangle gets its
// text (without a colour tag) drawn by draw; the rectangle's top then moves
// to the row's bottom.
void PrintSystemQualificationRow(const TListHeaderFormat &format, QRect &rect, qint16 kind, float base,
                                 float actual, const std::function<void(const QRect &cell, const QString &text)> &draw);

// The row as RTF table cells with the columns' alignments, then the row's
// end.
void WriteSystemQualificationRow(const TListHeaderFormat &format, TPrintfStringStream &rtf, qint16 kind, float base,
                                 float actual);

// The rows a unit's evaluation shows, from the per-kind sums of
// SystemsQualification (index kind - 5) and the mask of the kinds present:
// ventilation with the sums of heating and ventilation when a ventilation
// system is there, else heating; then hot water, cooling and lighting.
struct SystemQualificationLine {
    qint16 Kind = 0;
    float Base = 0;
    float Actual = 0;
};
std::vector<SystemQualificationLine> SystemQualificationLines(qint32 mask, const std::array<float, 6> &actual,
                                                              const std::array<float, 6> &base);
