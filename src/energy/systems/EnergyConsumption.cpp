/*
 * Keeps a record of yearly energy use in three stores: an array by source, items for sources whose
 * factor belongs to one system, and category rows. The first two feed cost, CO2 and the listed
 * primary energy, while the category rows feed Totals through SumTable, which has to run again
 * after rows change. For a list or report, AccumulateRows forms the sums first, RowCodes names the
 * rows, and GetCellText turns one row and column into text. The stream and XML writers save all
 * three stores together with Totals.
 */
#include "EnergyConsumption.h"

#include "EnergySourceTypes.h"

#include "core/DebugFlags.h"
#include "core/Exception.h"
#include "core/Languages.h"
#include "core/ParseValue.h"
#include "core/Stream.h"
#include "core/XmlNodeHelpers.h"
#include "platform/XmlPullParser.h"
#include "reports/columns/CellFormat.h"
#include "storage/EnergySources.h"
#include "storage/ProjektOptions.h"

#include <cmath>

namespace {

// Without a project the norm is 0. The price, CO2 and heating helpers below fall back to 0 in the
// same way, so their callers can pass null options on without a check.
int ConsumptionNorm(const TProjektOptions *options)
{
    return options ? options->Energetic.EPBDCalculationNorm : 0;
}

float SourcePrice(const TProjektOptions *options, int type)
{
    return options ? options->EnergySourcePrice(type) : 0.0f;
}

float SourceCO2(const TProjektOptions *options, int type)
{
    return options ? options->EnergySourceCO2Factor(type) : 0.0f;
}

// A result of 0 counts as no heating value: GetCellText then gives the amount of a kg or m³ fuel
// in MWh and a dash for the heating value itself.
float SourceHeatingFactor(const TProjektOptions *options, int type)
{
    return options ? options->EnergySourceHeatingFactor(type) : 0.0f;
}

// A pull-scanner attribute through ParseValue when not empty.
void ReadConsumptionAttr(const XmlPullParser &parser, const char *name, float &target)
{
    const QString text = parser.Attribute(QString::fromLatin1(name));
    // A missing attribute leaves target as it was, so the field's default stays, for example 1.0
    // for CalorificBurningFactor.
    if (!text.isEmpty())
        target = ParseValue(text, PV_ANY);
}

void ReadConsumptionAttrInt(const XmlPullParser &parser, const char *name, qint16 &target)
{
    // The bounds are the limits of qint16, the type of the cast. Unlike the float reader, this one
    // assigns even when the attribute is missing.
    target = qint16(StrToInt(parser.Attribute(QString::fromLatin1(name)), -32768, 32767));
}

} // namespace

// The price depends on the source alone, so two items of one source with different factors cost
// the same per kWh.
float TUniqueConsumptionItem::GetCost(const TProjektOptions *options) const
{
    return SourcePrice(options, ID) * Consumption;
}

float TUniqueConsumptionItem::GetCO2Emission(const TProjektOptions *options) const
{
    return SourceCO2(options, ID) * Consumption;
}

// With a category factor of 1.8, 1000 kWh and a CalorificBurningFactor of 0.9 the part is 1620.
// Index 0 gives the non-renewable part, 1 the renewable one, and 2 the value behind Totals[2].
float TConsumptionTableItem::GetTotalPart(const TProjektOptions *options, int i) const
{
    return GetCategoryFactor(options, ID, i) * Consumption * CalorificBurningFactor;
}

// The sign is not turned for category 15 here; a caller that sums over rows has to subtract that
// category itself.
void TConsumptionTableItem::GetPrimaryEnergyParts(const TProjektOptions *options, float &nonRenewable,
                                                  float &renewable) const
{
    nonRenewable = GetTotalPart(options, 0);
    renewable = GetTotalPart(options, 1);
}

QString TConsumptionTableItem::GetDebugText() const
{
    // Six significant digits are kept, so 1234567 is logged as 1.23457e+06.
    return QStringLiteral("  ID: %1 -> %2").arg(ID).arg(double(Consumption), 0, 'g', 6);
}

// Also run by the constructor and at the start of ReadStream and ReadXML, so whatever their input
// does not give stays 0 or empty.
void TEnergyConsumption::Clear()
{
    Values.fill(0);
    Totals.fill(0);
    UniqueItems.clear();
    TableItems.clear();
}

// The factor matters only for a unique source. For the others it is dropped, because
// AccumulateRows looks their factor up by source and norm.
bool TEnergyConsumption::AddConsumption(int source, float value, float factor)
{
    if (!IsValidEnergySourceType(source))
        return false;
    if (IsUniqueEnergySource(source)) {
        for (TUniqueConsumptionItem &u : UniqueItems) {
            // The factors are compared exactly: source 26 added twice at 0.7 gives one item, but
            // at 0.7 and 0.71 it gives two, each with its own list row.
            if (u.ID == source && u.EnergySourceFactor == factor) {
                u.Add(value);
                return true;
            }
        }
        UniqueItems.append({qint16(source), value, factor});
        return true;
    }
    Values[size_t(source)] += value;
    return true;
}

// Items and rows go through the adding methods so that equal ones are merged, not listed twice.
// Totals no longer match the rows afterwards until SumTable runs.
void TEnergyConsumption::Add(const TEnergyConsumption &other)
{
    for (int i = 0; i < SourceCount; ++i)
        Values[size_t(i)] += other.Values[size_t(i)];
    for (const TUniqueConsumptionItem &u : other.UniqueItems)
        AddConsumption(u.ID, u.Consumption, u.EnergySourceFactor);
    for (const TConsumptionTableItem &t : other.TableItems)
        AddTableItem(t.ID, t.Consumption, t.CalorificBurningFactor, t.Flags);
}

// Both arguments have to be records other than this one, since Values and UniqueItems are
// overwritten while a and b are still being read.
void TEnergyConsumption::Difference(const TEnergyConsumption &a, const TEnergyConsumption &b)
{
    a.LogTable(QStringLiteral("Src1"));
    b.LogTable(QStringLiteral("Src2"));
    for (int i = 0; i < SourceCount; ++i)
        Values[size_t(i)] = a.Values[size_t(i)] - b.Values[size_t(i)];
    UniqueItems.clear();
    for (const TUniqueConsumptionItem &u : a.UniqueItems)
        AddConsumption(u.ID, u.Consumption, u.EnergySourceFactor);
    // Adding the negative amount lets equal items meet: 500 kWh in a and 200 kWh in b at the same
    // factor leave 300. An item found only in b ends up negative, and one that cancels out stays
    // in the list with 0.
    for (const TUniqueConsumptionItem &u : b.UniqueItems)
        AddConsumption(u.ID, -u.Consumption, u.EnergySourceFactor);
}

void TEnergyConsumption::AddTableItem(qint16 category, float value, float factor, qint16 flags)
{
    for (TConsumptionTableItem &t : TableItems) {
        // Category and flags together identify a row, so produced energy stays apart from other
        // energy of its category. The factor is not compared: a merged row keeps the one it was
        // created with.
        if (t.ID == category && t.Flags == flags) {
            t.Add(value);
            return;
        }
    }
    TableItems.append({category, value, factor, flags});
}

// Overwrites all three Totals from the current rows, so calling it twice does no harm. Without
// table rows they become 0.
void TEnergyConsumption::SumTable(const TProjektOptions *options, float area)
{
    for (int i = 0; i < 3; ++i) {
        double sum = 0;
        for (const TConsumptionTableItem &t : TableItems) {
            const double part = t.GetTotalPart(options, i);
            // Category 15 counts against the rest: parts of 100 and 30, the second of category 15,
            // give 70, and with an area of 50 the total is 1.4 per m².
            sum += t.ID == 15 ? -part : part;
        }
        // With an area of 0 or less the total stays absolute, which also avoids a division by
        // zero.
        if (area > 0)
            sum /= area;
        Totals[size_t(i)] = float(sum);
    }
}

float TEnergyConsumption::GetCost(const TProjektOptions *options) const
{
    // Summed in double and narrowed once at the end, so small sources are not lost beside large
    // ones through float rounding.
    double sum = 0;
    for (int i = 0; i < SourceCount; ++i)
        sum += double(SourcePrice(options, i)) * Values[size_t(i)];
    for (const TUniqueConsumptionItem &u : UniqueItems)
        sum += u.GetCost(options);
    return float(sum);
}

float TEnergyConsumption::GetCO2Emission(const TProjektOptions *options) const
{
    double sum = 0;
    for (int i = 0; i < SourceCount; ++i)
        sum += double(SourceCO2(options, i)) * Values[size_t(i)];
    for (const TUniqueConsumptionItem &u : UniqueItems)
        sum += u.GetCO2Emission(options);
    return float(sum);
}

float TEnergyConsumption::GetCO2EmissionTonnes(const TProjektOptions *options) const
{
    double sum = 0;
    // Only the array slot of Regenerative is passed over; GetCO2Emission does count it, so the two
    // results can differ by more than the unit.
    for (int i = 0; i < SourceCount; ++i)
        if (i != EnergySource::Regenerative)
            sum += double(SourceCO2(options, i)) * Values[size_t(i)];
    for (const TUniqueConsumptionItem &u : UniqueItems)
        sum += u.GetCO2Emission(options);
    // Grams to tonnes: 5000 kWh at 400 g/kWh are 2000000 g, which gives 2.
    return float(sum * 0.000001);
}

QList<int> TEnergyConsumption::RowCodes() const
{
    QList<int> codes;
    // The test is for non-zero, not positive, so negative values left by Difference get a row too.
    for (int i = 0; i < SourceCount; ++i)
        if (Values[size_t(i)] != 0)
            codes.append(i);
    // The second unique item (p = 1) of source 26 gets 26 + 256 = 282; 282 % 256 gives back the
    // source and 282 / 256 the position. The codes hold positions, so they are valid only while
    // UniqueItems is unchanged.
    for (int p = 0; p < UniqueItems.size(); ++p)
        codes.append(UniqueItems[p].ID + 256 * p);
    return codes;
}

// Starts from zero on each call, so the same sums object can be reused. The results are in base
// units, kWh for Primary and g for CO2; GetCellText scales them for display.
void TEnergyConsumption::AccumulateRows(const TProjektOptions *options, TConsumptionSums &sums) const
{
    sums = {};
    const int norm = ConsumptionNorm(options);
    for (int i = 0; i < SourceCount; ++i) {
        const double v = Values[size_t(i)];
        if (v == 0)
            continue;
        sums.Primary += GetPrimaryEnergyFactor(i, norm, 0) * v;
        sums.CO2 += SourceCO2(options, i) * v;
        sums.Cost += SourcePrice(options, i) * v;
    }
    for (const TUniqueConsumptionItem &u : UniqueItems) {
        // A unique item brings its own primary energy factor, whereas the array sources above take
        // theirs from the norm.
        sums.Primary += double(u.EnergySourceFactor) * u.Consumption;
        sums.CO2 += u.GetCO2Emission(options);
        sums.Cost += u.GetCost(options);
    }
}

QList<TListItem> TEnergyConsumption::FillListView(const TListHeaderFormat &format, const TProjektOptions *options,
                                                  float area) const
{
    TConsumptionSums sums;
    // The sums have to be complete before the first row is filled, because the sum row takes its
    // cells from them.
    AccumulateRows(options, sums);
    QList<TListItem> rows;
    QList<int> codes = RowCodes();
    // The sum row is appended even when there is no other, so an empty record still gives one row.
    codes.append(-1);
    for (int code : codes) {
        TListItem row;
        row.Data = code;
        FillListRow(row, format, code, area, options, sums);
        rows.append(row);
    }
    return rows;
}

void TEnergyConsumption::FillListRow(TListItem &row, const TListHeaderFormat &format, int rowCode, float area,
                                     const TProjektOptions *options, const TConsumptionSums &sums) const
{
    const int source = rowCode < 0 ? -1 : rowCode % 256;
    // The source has to be tested as well as the code: the first unique item of source 26 has code
    // 26, the same as a plain source would have, and only the source type tells that position 0 is
    // meant.
    const int unique = rowCode < 0 || !IsUniqueEnergySource(source) ? -1 : rowCode / 256;
    bool first = true;
    for (int p = 0; p < format.ColumnCount(); ++p) {
        const TListHeaderFormatCol *column = format.GetColumn(p);
        if (!column || !column->Visible)
            continue;
        const QString text = GetCellText(*column, source, unique, area, options, sums);
        // The first visible column becomes the caption and the later ones sub-items in order. A
        // hidden column is passed over without leaving an empty cell.
        if (first)
            row.Caption = text;
        else
            row.SubItems.append(text);
        first = false;
    }
}

QString TEnergyConsumption::GetCellText(const TListHeaderFormatCol &column, int source, int uniquePosition,
                                        float area, const TProjektOptions *options,
                                        const TConsumptionSums &sums) const
{
    const int type = column.ID;
    // Only the name, primary energy, CO2 and cost columns have a sum; the others stay blank here
    // because they hold factors, prices or amounts in differing units. This branch must come
    // first, as a negative source would be no valid index below.
    if (source < 0) {
        switch (type) {
        case 0:
            return Tr(QStringLiteral("IDS_SUMCAPTION"));
        case 3:
            return FormatValue(column, float(sums.Primary * 0.001));
        case 5:
            return FormatValue(column, float(sums.CO2 * 0.000001));
        case 7:
            return FormatValue(column, float(sums.Cost * 0.001));
        default:
            return QString();
        }
    }
    // These columns show Totals and so repeat the same figure in each source row. With Totals of
    // 40 and 15, column 12 shows their sum, 55.
    if (type >= 10 && type <= 13) {
        const float totals[4] = {Totals[0], Totals[1], Totals[0] + Totals[1], Totals[2]};
        return FormatValue(column, totals[type - 10]);
    }
    // Multiplying by area undoes the division in SumTable, so area has to be the one used there:
    // 55 per m² at 100 m² shows 5500.
    if (type >= 15 && type <= 18) {
        const float totals[4] = {Totals[0], Totals[1], Totals[0] + Totals[1], Totals[2]};
        return FormatValue(column, totals[type - 15] * area);
    }
    if (!IsValidEnergySourceType(source))
        return QString();
    // A position outside the list is not an error: the cell then falls back to the array value and
    // the factor of the norm.
    const bool unique = uniquePosition >= 0 && uniquePosition < UniqueItems.size();
    const double v = unique ? UniqueItems[uniquePosition].Consumption : Values[size_t(source)];
    const int norm = ConsumptionNorm(options);
    const double factor = unique ? UniqueItems[uniquePosition].EnergySourceFactor : GetPrimaryEnergyFactor(source, norm, 0);
    const double co2 = SourceCO2(options, source);
    const double price = SourcePrice(options, source);
    const double heating = SourceHeatingFactor(options, source);
    switch (type) {
    case 0:
        return EnergySourceTypeName(source);
    case 1:
        return FormatValue(column, float(v * 0.001));
    case 2:
        return FormatValue(column, float(factor));
    case 3:
        return FormatValue(column, float(factor * v * 0.001));
    case 4:
        return FormatValue(column, float(co2));
    case 5:
        return FormatValue(column, float(co2 * v * 0.000001));
    case 6: {
        double f = 0;
        QString suffix;
        switch (GetHeatingValueUnit(source)) {
        case 0:
            // 3600 turns kWh into kJ, so the heating factor is taken as kJ per kg or m³: 1000 kWh
            // at 36000 give 100. Without a factor f stays 0 and the MWh fallback below applies.
            f = heating > 0 ? 3600 / heating : 0;
            suffix = QStringLiteral(" kg");
            break;
        case 1:
            f = heating > 0 ? 3600 / heating : 0;
            suffix = QStringLiteral(" m³");
            break;
        default:
            if (GetEnergyPriceUnit(source) == 0) {
                f = 0.001;
                suffix = QStringLiteral(" MWh");
            } else if (v >= 10000.0 / 3.6) {
                // The limit 10000 / 3.6 is about 2778 kWh, that is 10 GJ: 3000 kWh are shown as
                // 10.8 GJ, while 2000 kWh are shown as 7200 MJ.
                f = 0.0036;
                suffix = QStringLiteral(" GJ");
            } else {
                f = 3.6;
                suffix = QStringLiteral(" MJ");
            }
            break;
        }
        if (f > 0)
            return FormatValue(column, float(v * f)) + suffix;
        return FormatValue(column, float(v * 0.001)) + QStringLiteral(" MWh");
    }
    case 7:
        // A dash tells a source without a usable price from one whose cost is 0.
        if (GetEnergyPriceUnit(source) == 2 || price <= 0)
            return QStringLiteral("-");
        return FormatValue(column, float(price * v * 0.001));
    case 8:
        // A unique source shows no heating value, even if the project holds one for it.
        if (unique)
            return QStringLiteral("-");
        if (heating > 0 && GetHeatingValueUnit(source) == 0)
            return FormatValue(column, float(heating)) + QLatin1Char(' ') + Tr(QStringLiteral("IDS_HEATINGFACTORPROKG"));
        if (heating > 0 && GetHeatingValueUnit(source) == 1)
            return FormatValue(column, float(heating)) + QLatin1Char(' ') + Tr(QStringLiteral("IDS_HEATINGFACTORPROM3"));
        return QStringLiteral("-");
    case 9:
        if (price > 0 && GetEnergyPriceUnit(source) == 0)
            return FormatValue(column, float(price)) + QLatin1Char(' ') + Tr(QStringLiteral("IDS_PRICEPROKWH"));
        // Prices are held per kWh, so the price per MJ is the 3.6th part: 0.36 per kWh becomes
        // 0.10 per MJ.
        if (price > 0 && GetEnergyPriceUnit(source) == 1)
            return FormatValue(column, float(price / 3.6)) + QLatin1Char(' ') + Tr(QStringLiteral("IDS_PRICEPROMJ"));
        return QStringLiteral("-");
    default:
        return QString();
    }
}

// Run this before GetSourceCellText and hand the same sums on. The count includes the sum row, so
// three sources give 4, but an empty record gives 0 and not 1, unlike FillListView.
int TEnergyConsumption::CalculatePrimaryEnergy(const TProjektOptions *options, TConsumptionSums &sums) const
{
    AccumulateRows(options, sums);
    const int rows = int(RowCodes().size());
    return rows == 0 ? 0 : rows + 1;
}

QString TEnergyConsumption::GetSourceCellText(int row, const TListHeaderFormatCol &column, float area,
                                              const TProjektOptions *options, const TConsumptionSums &sums) const
{
    const QList<int> codes = RowCodes();
    // Rows 0 to size - 1 are the sources and unique items. The next index is the sum row, and so
    // is an index outside that range, even a negative one.
    if (row >= 0 && row < codes.size()) {
        const int code = codes[row];
        const int source = code % 256;
        return GetCellText(column, source, IsUniqueEnergySource(source) ? code / 256 : -1, area, options, sums);
    }
    return GetCellText(column, -1, -1, area, options, sums);
}

void TEnergyConsumption::LogTable(const QString &name) const
{
    QString line = QStringLiteral("TEnergyConsumption ") + name + QStringLiteral(": ");
    // Only the category rows are logged; values by source and unique items do not appear.
    for (const TConsumptionTableItem &t : TableItems)
        line += t.GetDebugText() + QStringLiteral("; ");
    WriteDebugLog(line, QStringLiteral("EnergyConsumtion"));
}

// Tag 1 holds the source values, 4 the Totals, 2 one unique item and 3 one category row.
// ReadStream picks the branch by tag, but within a chunk the fields must keep the order and width
// it reads them in.
void TEnergyConsumption::WriteStream(MyMemoryStream &stream) const
{
    qint64 chunk = StreamBeginChunk(stream, 1);
    StreamWriteShort(stream, SourceCount);
    for (int i = 0; i < SourceCount; ++i) {
        // Writing the index beside each value lets the reader place it without relying on the
        // number of sources it knows itself.
        StreamWriteShort(stream, qint16(i));
        StreamWriteFloat(stream, Values[size_t(i)]);
    }
    StreamEndChunk(stream, chunk);
    chunk = StreamBeginChunk(stream, 4);
    for (float t : Totals)
        StreamWriteFloat(stream, t);
    StreamEndChunk(stream, chunk);
    // One chunk per item makes a count unnecessary; the order of the chunks becomes the order of
    // the list, on which the row codes rest.
    for (const TUniqueConsumptionItem &u : UniqueItems) {
        chunk = StreamBeginChunk(stream, 2);
        StreamWriteShort(stream, u.ID);
        StreamWriteFloat(stream, u.Consumption);
        StreamWriteFloat(stream, u.EnergySourceFactor);
        StreamEndChunk(stream, chunk);
    }
    for (const TConsumptionTableItem &t : TableItems) {
        chunk = StreamBeginChunk(stream, 3);
        StreamWriteShort(stream, t.ID);
        StreamWriteFloat(stream, t.Consumption);
        StreamWriteFloat(stream, t.CalorificBurningFactor);
        StreamWriteShort(stream, t.Flags);
        StreamEndChunk(stream, chunk);
    }
    StreamEndRecord(stream);
}

namespace {

void ReadConsumptionPairs(MyMemoryStream &stream, TEnergyConsumption &record)
{
    qint16 count = 0;
    StreamReadShort(stream, count);
    // Index and value are both taken from the stream before the index is checked, so a pair that
    // is passed over still leaves the next one in place. A count of 0 or less reads nothing.
    for (int n = 0; n < count; ++n) {
        qint16 index = 0;
        float value = 0;
        StreamReadShort(stream, index);
        StreamReadFloat(stream, value);
        // A newer writer's further sources are passed over.
        if (index >= 0 && index < TEnergyConsumption::SourceCount)
            record.Values[size_t(index)] = value;
    }
}

// The chunked layout and the plain one from version 60 on share this field order, so a change here
// affects both.
TUniqueConsumptionItem ReadUniqueConsumption(MyMemoryStream &stream)
{
    TUniqueConsumptionItem u;
    StreamReadShort(stream, u.ID);
    StreamReadFloat(stream, u.Consumption);
    StreamReadFloat(stream, u.EnergySourceFactor);
    return u;
}

} // namespace

// The version counts only for the plain layout; a chunked record is read by its tags alone. The
// plain layout has no Totals or category rows, so these stay empty after reading it.
void TEnergyConsumption::ReadStream(MyMemoryStream &stream, qint16 version, bool chunked)
{
    Clear();
    if (chunked) {
        ChunkReader chunks(stream);
        while (chunks.Next()) {
            switch (chunks.Tag()) {
            case 1:
                ReadConsumptionPairs(stream, *this);
                break;
            case 2: {
                TUniqueConsumptionItem u = ReadUniqueConsumption(stream);
                u.ID = CheckedEnergySourceType(u.ID, QStringLiteral("TEnergyConsumption"));
                // The type is tested again after CheckedEnergySourceType, and an item that is not
                // of a unique source is dropped. Later code relies on this when it reads a
                // position out of a row code.
                if (IsUniqueEnergySource(u.ID))
                    UniqueItems.append(u);
                break;
            }
            case 3: {
                TConsumptionTableItem t;
                StreamReadShort(stream, t.ID);
                StreamReadFloat(stream, t.Consumption);
                StreamReadFloat(stream, t.CalorificBurningFactor);
                StreamReadShort(stream, t.Flags);
                TableItems.append(t);
                break;
            }
            case 4:
                for (float &t : Totals)
                    StreamReadFloat(stream, t);
                break;
            // A tag not listed here changes nothing in the record, and the loop goes on to the
            // next chunk.
            default:
                break;
            }
        }
        return;
    }
    // Below version 55 nothing is taken from the stream and the record stays cleared.
    if (version < 55)
        return;
    if (version < 57) {
        // Versions 55 and 56 hold nine bare floats for sources 0 to 8, without count or index; the
        // higher sources stay 0.
        for (int i = 0; i < 9; ++i)
            StreamReadFloat(stream, Values[size_t(i)]);
    } else {
        ReadConsumptionPairs(stream, *this);
    }
    // From version 60 a counted list of unique items follows the pairs. It has to be read whole,
    // or the stream would stand in the middle of this record for the next reader.
    if (version >= 60) {
        qint16 count = 0;
        StreamReadShort(stream, count);
        for (int n = 0; n < count; ++n) {
            TUniqueConsumptionItem u = ReadUniqueConsumption(stream);
            u.ID = CheckedEnergySourceType(u.ID, QStringLiteral("TEnergyConsumption"));
            if (IsUniqueEnergySource(u.ID))
                UniqueItems.append(u);
        }
    }
}

void TEnergyConsumption::WriteXML(XmlNode parent, const QString &elementName, const TProjektOptions *options) const
{
    XmlNode node = parent.AddChild(elementName);
    // Sources at 0 are left out; both XML readers look for all the keywords and leave a missing
    // one unchanged.
    for (int i = 0; i < SourceCount; ++i)
        if (Values[size_t(i)] != 0)
            WriteXmlAttrFloat(node, EnergySourceKeyword(i), Values[size_t(i)]);
    XmlNode sums = node.AddChild(QStringLiteral("SumValues"));
    WriteXmlAttrFloat(sums, QStringLiteral("E0"), Totals[0]);
    WriteXmlAttrFloat(sums, QStringLiteral("E1"), Totals[1]);
    WriteXmlAttrFloat(sums, QStringLiteral("E2"), Totals[2]);
    for (const TUniqueConsumptionItem &u : UniqueItems) {
        XmlNode child = node.AddChild(QStringLiteral("UniqueConsumptionItem"));
        WriteXmlAttrInt(child, QStringLiteral("ID"), u.ID);
        WriteXmlAttrFloat(child, QStringLiteral("Consumption"), u.Consumption);
        WriteXmlAttrFloat(child, QStringLiteral("EnergySourceFactor"), u.EnergySourceFactor);
    }
    for (const TConsumptionTableItem &t : TableItems) {
        XmlNode child = node.AddChild(QStringLiteral("ConsumptionTableItem"));
        WriteXmlAttrInt(child, QStringLiteral("ID"), t.ID);
        WriteXmlAttrFloat(child, QStringLiteral("Consumption"), t.Consumption);
        WriteXmlAttrFloat(child, QStringLiteral("CalorificBurningFactor"), t.CalorificBurningFactor);
        WriteXmlAttrInt(child, QStringLiteral("Flags"), t.Flags);
    }
    // Grams to kilograms. The value is derived from the project's factors and stands outside the
    // element, so neither ReadXML nor ReadXMLNode takes it back.
    AddXmlFloatChild(parent, QStringLiteral("CO2Emission"), GetCO2Emission(options) * 0.001f);
}

// The parser has to stand on the element's opening or empty tag. On success it is left on the end
// tag or on that empty tag.
bool TEnergyConsumption::ReadXML(XmlPullParser &parser)
{
    // Name and tag kind are taken before the first Scan, which moves the parser on to another
    // part.
    const QString element = parser.CurName();
    const bool hasContent = parser.CurPartType() == XmlPullParser::ptStartTag;
    Clear();
    for (int i = 0; i < SourceCount; ++i)
        ReadConsumptionAttr(parser, EnergySourceKeyword(i).toLatin1().constData(), Values[size_t(i)]);
    if (!hasContent)
        return true;
    while (parser.Scan()) {
        const XmlPullParser::PartType part = parser.CurPartType();
        if (part == XmlPullParser::ptEndTag && parser.CurName() == element)
            return true;
        // Text and foreign end tags are passed over; the items themselves carry their data in
        // attributes, so their tag alone is enough.
        if (part != XmlPullParser::ptEmptyTag && part != XmlPullParser::ptStartTag)
            continue;
        const QString name = parser.CurName();
        if (name == QLatin1String("UniqueConsumptionItem")) {
            TUniqueConsumptionItem u;
            ReadConsumptionAttrInt(parser, "ID", u.ID);
            ReadConsumptionAttr(parser, "Consumption", u.Consumption);
            ReadConsumptionAttr(parser, "EnergySourceFactor", u.EnergySourceFactor);
            u.ID = CheckedEnergySourceType(u.ID, element);
            if (IsUniqueEnergySource(u.ID))
                UniqueItems.append(u);
        } else if (name == QLatin1String("ConsumptionTableItem")) {
            TConsumptionTableItem t;
            ReadConsumptionAttrInt(parser, "ID", t.ID);
            ReadConsumptionAttr(parser, "Consumption", t.Consumption);
            ReadConsumptionAttr(parser, "CalorificBurningFactor", t.CalorificBurningFactor);
            ReadConsumptionAttrInt(parser, "Flags", t.Flags);
            TableItems.append(t);
        } else if (name == QLatin1String("SumValues")) {
            ReadConsumptionAttr(parser, "E0", Totals[0]);
            ReadConsumptionAttr(parser, "E1", Totals[1]);
            ReadConsumptionAttr(parser, "E2", Totals[2]);
        }
    }
    // The input ended before the closing tag. What was read up to then stays in the record.
    return false;
}

// Nothing is cleared first, unlike in ReadXML: unique items and category rows are appended to
// those already held, and missing values keep their old content. The result matches the node only
// for a fresh or cleared record.
bool TEnergyConsumption::ReadXMLNode(const XmlNode &node)
{
    for (int i = 0; i < SourceCount; ++i)
        ReadXmlAttrFloat(node, EnergySourceKeyword(i), Values[size_t(i)]);
    for (const XmlNode &child : node.ChildElements()) {
        const QString name = child.Name();
        if (name == QLatin1String("UniqueConsumptionItem")) {
            TUniqueConsumptionItem u;
            ReadXmlAttrShort(child, QStringLiteral("ID"), u.ID);
            ReadXmlAttrFloat(child, QStringLiteral("Consumption"), u.Consumption);
            ReadXmlAttrFloat(child, QStringLiteral("EnergySourceFactor"), u.EnergySourceFactor);
            u.ID = CheckedEnergySourceType(u.ID, node.Name());
            // The same filter as in the other readers, applied after the type check, so that
            // UniqueItems holds unique sources only.
            if (IsUniqueEnergySource(u.ID))
                UniqueItems.append(u);
        } else if (name == QLatin1String("ConsumptionTableItem")) {
            TConsumptionTableItem t;
            ReadXmlAttrShort(child, QStringLiteral("ID"), t.ID);
            ReadXmlAttrFloat(child, QStringLiteral("Consumption"), t.Consumption);
            ReadXmlAttrFloat(child, QStringLiteral("CalorificBurningFactor"), t.CalorificBurningFactor);
            ReadXmlAttrShort(child, QStringLiteral("Flags"), t.Flags);
            TableItems.append(t);
        } else if (name == QLatin1String("SumValues")) {
            ReadXmlAttrFloat(child, QStringLiteral("E0"), Totals[0]);
            ReadXmlAttrFloat(child, QStringLiteral("E1"), Totals[1]);
            ReadXmlAttrFloat(child, QStringLiteral("E2"), Totals[2]);
        }
    }
    return true;
}
