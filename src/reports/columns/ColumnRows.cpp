#include "ColumnRows.h"

#include "CellFormat.h"

#include "core/FloatFormat.h"
#include "core/ListHeaderFormat.h"

QString FormatColumnValue(const TListHeaderFormatCol &column, double value)
{
    // A column without a number form (a text column, as the built-in lists
    // of the code made them) shows "-" for zero and four significant digits,
    // with the user's decimal separator as the number columns.
    if (column.Kind == 0)
        return value == 0 ? QStringLiteral("-") : UserFloatToStrF(value, ffGeneral, 4, 1);
    return FormatValue(column, float(value));
}

void FillColumnRow(TListItem &row, const TListHeaderFormat *format,
                   const std::function<QString(const TListHeaderFormatCol &)> &columnText)
{
    if (!format)
        return;
    // The first shown column is the caption, also when the format hides
    // its column 0, so that the texts stay under their headers.
    bool first = true;
    for (int i = 0; i < format->ColumnCount(); ++i) {
        const TListHeaderFormatCol *column = format->GetColumn(i);
        if (!column || !column->Visible)
            continue;
        const QString text = columnText(*column);
        if (first)
            row.Caption = text;
        else
            row.SubItems.append(text);
        first = false;
    }
}
