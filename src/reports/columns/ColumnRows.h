#pragma once

#include <QString>

#include <functional>

struct TListHeaderFormatCol;
struct TListItem;
class TListHeaderFormat;

// The text of a number in a list cell, in the column's unit and number form
// (FormatValue, CellFormat.h); a column without a number form shows "-"
// for zero, otherwise the general form with four significant digits.
QString FormatColumnValue(const TListHeaderFormatCol &column, double value);

// Fills a list row from the shown columns of the format: the first shown
// column's text is the caption, the texts of the others are the sub-items.
void FillColumnRow(TListItem &row, const TListHeaderFormat *format,
                   const std::function<QString(const TListHeaderFormatCol &)> &columnText);
