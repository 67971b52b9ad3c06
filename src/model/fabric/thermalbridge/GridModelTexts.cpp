// The grid model's texts: the cells of the editor's lists, the formula of a
// U section and the lines of the structure report.

#include "GridModel.h"

#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "core/PrintfStringStream.h"
#include "reports/columns/CellFormat.h"
#include "reports/columns/ColumnRows.h"

namespace {

// The report templates of the column and the row distances. A plain-text
// report has no lines of the model.
constexpr int RtfReportBase = 6250;

// A number of these texts: the general form with at most 4 significant
// digits and the user's decimal separator.
QString GridNumber(double value)
{
    return FormatUserFloat(value, 0, 4, 0);
}

QString JoinedDistances(const std::vector<float> &distances)
{
    QStringList parts;
    for (float d : distances)
        parts << GridNumber(double(d));
    return parts.join(QStringLiteral("; "));
}

} // namespace

QString TGMBorderCondition::GetColumnText(const TListHeaderFormatCol &column) const
{
    switch (column.ID) {
    case 0:
        return name;
    case 1:
        return Languages().GetLanguageText(QStringLiteral("IDS_AGROSBORDERCONDITIONTYPE+") + QString::number(type));
    case 2:
        return FormatValue(column, t);
    case 3:
        return FormatValue(column, alpha);
    default:
        return QString();
    }
}

void TGMBorderCondition::FillListItem(TListItem &item, const TListHeaderFormat &format) const
{
    FillColumnRow(item, &format, [this](const TListHeaderFormatCol &column) { return GetColumnText(column); });
}

QString TGMArea::GetColumnText(const TListHeaderFormatCol &column) const
{
    switch (column.ID) {
    case 0:
        return name;
    case 1:
        return FormatValue(column, HeatConditionFactor);
    case 2:
        return QStringLiteral("Hatch");
    default:
        return QString();
    }
}

void TGMArea::FillListItem(TListItem &item, const TListHeaderFormat &format) const
{
    FillColumnRow(item, &format, [this](const TListHeaderFormatCol &column) { return GetColumnText(column); });
}

QString TGMULayer::ResistanceText(const std::vector<TGMEdge> &edges, const std::vector<TGMArea> &areas) const
{
    if (edge < 0 || size_t(edge) >= edges.size() || area < 0 || size_t(area) >= areas.size())
        return QString();
    const float lambda = areas[size_t(area)].HeatConditionFactor;
    if (!(lambda > 0))
        return QString();
    return GridNumber(double(edges[size_t(edge)].Length)) + QStringLiteral(" / ") + GridNumber(double(lambda));
}

void TGMU::FillListItem(TListItem &item) const
{
    item.Caption = GridNumber(double(UValue));
    item.SubItems.clear();
    item.SubItems << GridNumber(double(Length));
}

void TGMU::FormulaText(QStringList &lines, const std::vector<TGMEdge> &modelEdges,
                       const std::vector<TGMBorderCondition> &conditions, const std::vector<TGMArea> &areas) const
{
    QString text = QStringLiteral("U = 1 / (");
    for (int k = 0; k < 2; ++k) {
        const qint16 c = BorderConditions[k];
        if (c < 0 || size_t(c) >= conditions.size() || !(conditions[size_t(c)].alpha > 0))
            continue;
        if (k == 1)
            text += QStringLiteral(" + ");
        text += QStringLiteral("1 / ") + GridNumber(double(conditions[size_t(c)].alpha));
    }
    for (const TGMULayer &layer : Layers)
        text += QStringLiteral(" + ") + layer.ResistanceText(modelEdges, areas);
    text += QLatin1Char(')');
    lines << text;
}

void TGridModel::WriteReport(TPrintfStringStream &stream, bool rtf) const
{
    // The plain-text templates are empty; a stream that notes missing
    // templates would otherwise write a note for each.
    if (!rtf)
        return;
    const int base = RtfReportBase;
    if (!xDistances.empty())
        stream.WriteResourceText(base, JoinedDistances(xDistances));
    if (!yDistances.empty())
        stream.WriteResourceText(base + 1, JoinedDistances(yDistances));
}
