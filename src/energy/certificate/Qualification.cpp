/*
 * Compares a system's actual consumption with its base, grades the percentage by kind of system
 * and lays the result out as a row for a list, a painted page or RTF. SystemQualificationLines
 * turns the per-kind sums into row values. The three row functions share one cell iterator, which
 * takes each text from GetSystemQualificationText, so they agree on columns, order and wording.
 */
#include "Qualification.h"

#include "core/ColorTags.h"
#include "core/KeyedTexts.h"
#include "core/Languages.h"
#include "core/PrintfStringStream.h"
#include "reports/columns/CellFormat.h"

namespace {

struct SystemLimitRow {
    qint16 Kind;
    std::array<float, 4> Limits; // percent of the base consumption, descending
};

constexpr std::array<SystemLimitRow, 5> SystemLimitTable{{
    {5, {130, 105, 95, 70}},  // heating
    {7, {120, 105, 90, 55}},  // ventilation
    {6, {120, 105, 90, 50}},  // hot water
    {8, {125, 110, 95, 80}},  // cooling
    {9, {800, 250, 115, 85}}, // lighting
}};

// The cell texts of one row over the visible columns, in the layout's order.
template <class Body>
void ForEachSystemQualificationCell(const TListHeaderFormat &format, qint16 kind, float base, float actual,
                                    const Body &body)
{
    for (int p = 0; p < format.ColumnCount(); ++p) {
        const TListHeaderFormatCol *column = format.GetColumn(p);
        if (!column || !column->Visible)
            continue;
        body(*column, GetSystemQualificationText(*column, kind, base, actual));
    }
}

} // namespace

qint16 LookupSystemQuality(qint16 kind, float percent)
{
    for (const SystemLimitRow &row : SystemLimitTable) {
        if (row.Kind != kind)
            continue;
        qint16 grade = 0;
        // Counts the limits the percentage stays within, so a higher grade means lower
        // consumption, and a value equal to a limit still passes. Heating at 100 % passes 130 and
        // 105 but not 95, which gives grade 2; above 130 it gets 0. Stopping at the first failure
        // relies on the descending order.
        while (grade < 4 && row.Limits[size_t(grade)] >= percent)
            ++grade;
        return grade;
    }
    return -1;
}

// The result is a position in the document-type text list, whose order differs from the kinds:
// ventilation (7) comes before hot water (6).
int SystemDocumentType(qint16 kind)
{
    switch (kind) {
    case 5:
        return 0;
    case 6:
        return 2;
    case 7:
        return 1;
    case 8:
        return 3;
    case 9:
        return 4;
    default:
        return -1;
    }
}

QString GetSystemQualificationText(const TListHeaderFormatCol &column, qint16 kind, float base, float actual)
{
    switch (column.ID) {
    case 0:
        return Tr(ListEntryKey(QStringLiteral("IDS_RENODOCTYPES+"), SystemDocumentType(kind)));
    case 1:
        return FormatValue(column, actual);
    case 2:
        return FormatValue(column, base);
    case 3:
        return base > 0 ? FormatValue(column, actual / base * 100) : QStringLiteral("-");
    case 4:
        // Without a positive base there is no percentage to grade; the negated test also catches
        // NaN.
        if (!(base > 0))
            return QStringLiteral("-");
        return Tr(ListEntryKey(QStringLiteral("IDS_SYSTEMQUALITIES+"), LookupSystemQuality(kind, actual / base * 100)));
    default:
        return {};
    }
}

TListItem SystemQualificationRow(const TListHeaderFormat &format, qint16 kind, float base, float actual)
{
    TListItem item;
    bool first = true;
    ForEachSystemQualificationCell(format, kind, base, actual, [&](const TListHeaderFormatCol &, const QString &text) {
        // The first visible cell becomes the caption, whichever column that is. Texts go in
        // unchanged here, while the painted and RTF rows strip the colour prefix.
        if (first)
            item.Caption = text;
        else
            item.SubItems.append(text);
        first = false;
    });
    return item;
}

void PrintSystemQualificationRow(const TListHeaderFormat &format, QRect &rect, qint16 kind, float base, float actual,
                                 const std::function<void(const QRect &cell, const QString &text)> &draw)
{
    int x = 0;
    int bottom = rect.top();
    ForEachSystemQualificationCell(format, kind, base, actual,
                                   [&](const TListHeaderFormatCol &column, const QString &text) {
                                       // Each cell starts from the full row rectangle, while x is
                                       // declared outside the lambda and so persists from column
                                       // to column.
                                       QRect cell = rect;
                                       ColumnRect(format, column, cell, x);
                                       draw(cell, StripColorPrefix(text));
                                       bottom = std::max(bottom, cell.bottom());
                                   });
    // Moves the caller's top edge to the lowest cell bottom, so the next row can start there; with
    // no visible column it stays put.
    rect.setTop(bottom);
}

void WriteSystemQualificationRow(const TListHeaderFormat &format, TPrintfStringStream &rtf, qint16 kind, float base,
                                 float actual)
{
    ForEachSystemQualificationCell(format, kind, base, actual,
                                   [&](const TListHeaderFormatCol &column, const QString &text) {
                                       rtf.WriteAlignment(column.DataAlignment);
                                       rtf.WriteText(RtfUserText(StripColorPrefix(text)) + QStringLiteral("\\cell "));
                                   });
    // Ends the table row after its cells; the row's column definitions are not written here.
    rtf.WriteText(QStringLiteral("\\row\r\n"));
}

std::vector<SystemQualificationLine> SystemQualificationLines(qint32 mask, const std::array<float, 6> &actual,
                                                              const std::array<float, 6> &base)
{
    std::vector<SystemQualificationLine> lines;
    auto present = [&](qint16 kind) { return (mask & (1 << kind)) != 0; };
    // The sums are indexed by kind - 5, so 0 is heating and 2 ventilation. When ventilation is
    // present, both are added into a single row graded by the ventilation limits, and heating gets
    // no row of its own: bits 5, 6 and 7 give rows for 7 and 6.
    if (present(7))
        lines.push_back({7, base[0] + base[2], actual[0] + actual[2]});
    else if (present(5))
        lines.push_back({5, base[0], actual[0]});
    for (qint16 kind : {qint16(6), qint16(8), qint16(9)})
        if (present(kind))
            lines.push_back({kind, base[size_t(kind - 5)], actual[size_t(kind - 5)]});
    return lines;
}
