/*
 * Loads, saves and checks the catalogue record of a floor- or wall-heating system and computes the
 * heat it gives off or takes up. The text, XML and binary readers fill the same lists of
 * distances, coverings and register sizes. Index i of a distance also selects the coefficients
 * inside a covering, so distances have to be known before the calculations can use a covering. The
 * calculations look up the two coverings that enclose a given thermal resistance, evaluate both at
 * distance i and blend the results. That lookup needs coverings in ascending order of resistance,
 * which CheckValues enforces. EvaluateDistance leaves its outcome in Results, from which the
 * result columns and the surface temperature check read, so it has to run before them.
 */
#include "FloorHeatingDBItem.h"

#include "SizeLists.h"

#include "devicedb/core/CalcCollector.h"
#include "devicedb/core/CatalogueXml.h"

#include "core/Exception.h"
#include "core/FloatFormat.h"
#include "core/ItemDictionary.h"
#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "core/ParserStream.h"
#include "core/PrintfStringStream.h"
#include "core/SafeFormat.h"
#include "core/Stream.h"
#include "reports/columns/ColumnRows.h"
#include "reports/columns/CellFormat.h"
#include "storage/TreeView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace CatalogueXml;

namespace {

// The position in this list is the bit number in Flags: entry 3, ShowMatrix, belongs to mask 8.
// WriteXML and ReadXML walk it with a fixed bound of five, and the binary stream stores Flags as a
// plain number, so a new name belongs at the end and both bounds have to grow with it.
const char *const kFloorHeatFlagNames[] = {"HasCooling", "WallHeating", "TubeOnWall", "ShowMatrix", "Electric"};

// The largest surface temperature of each zone: occupied, edge, bathroom.
const float kFloorHeatZoneLimits[] = {29.0f, 35.0f, 33.0f};

// Tests the index against the fixed array size as well as against Count. Count alone would not do,
// because it is a plain field that can be larger than the coefficient arrays until CheckValues has
// run.
bool FloorHeatIndexValid(const FloorHeatSurfaceType &s, int i)
{
    return i >= 0 && i < FloorHeatMaxDistances && i < s.Count;
}

// Formats numbers for the refusal messages of CheckValues; the check view's lists use the next
// function instead.
QString FloorHeatNumber(double v, int digits = 5)
{
    return FloatToStrF(v, ffGeneral, digits, 0);
}

// A number of the check view's lists, with the user's decimal separator.
QString FloorHeatListNumber(double v)
{
    return UserFloatToStrF(v, ffGeneral, 5, 0);
}

// The digit is written directly before the comment text, so the comment has to bring its own
// leading blank and its line end.
void WriteFloorHeatFlag(TPrintfStringStream &stream, bool set, const QString &comment)
{
    WriteCatalogueText(stream, (set ? QStringLiteral("1") : QStringLiteral("0")) + comment);
}

// The count goes first because ReadFloorHeatFloats reads it to know how many values follow. An
// empty list is written as a zero count with both comments and no values.
void WriteFloorHeatFloats(TPrintfStringStream &stream, const QList<float> &values, const QString &countComment,
                          const QString &valuesComment)
{
    WriteCatalogueShort(stream, qint16(values.size()));
    WriteCatalogueText(stream, countComment);
    for (float v : values)
        WriteCatalogueFloat(stream, v);
    WriteCatalogueText(stream, valuesComment);
}

// Replaces the list's old content. A zero or negative count leaves it empty, since the loop then
// does not run.
void ReadFloorHeatFloats(TParserStream &parser, QList<float> &values)
{
    qint16 count = 0;
    parser >> count;
    values.clear();
    for (int i = 0; i < count; ++i) {
        float v = 0;
        parser >> v;
        values << v;
    }
}

// Binary counterpart of WriteFloorHeatFloats, with the same layout of count and then values but no
// comments.
void WriteFloorHeatStreamFloats(MyMemoryStream &stream, const QList<float> &values)
{
    StreamWriteShort(stream, qint16(values.size()));
    for (float v : values)
        StreamWriteFloat(stream, v);
}

// Mirrors WriteFloorHeatStreamFloats. The list is cleared after the count is read, so the item can
// be loaded again without keeping earlier values.
void ReadFloorHeatStreamFloats(MyMemoryStream &stream, QList<float> &values)
{
    qint16 count = 0;
    StreamReadShort(stream, count);
    values.clear();
    for (int i = 0; i < count; ++i) {
        float v = 0;
        StreamReadFloat(stream, v);
        values << v;
    }
}

// A child element written on the current line.
void FloorHeatInline(TXMLWriter &w, const QString &name, const QString &value)
{
    w.WriteElement(name, QString(), value, true);
}

// Keeps the list ascending and free of duplicates, provided it was so on entry. Inserting 0.8 into
// 0.6, 1.0 stops at index 1 and gives 0.6, 0.8, 1.0; inserting 0.8 again changes nothing. Equality
// is exact, so two floats that merely print alike stay separate entries.
void FloorHeatInsertAscending(QList<float> &list, float v)
{
    int at = 0;
    while (at < list.size() && list[at] < v)
        ++at;
    if (at < list.size() && list[at] == v)
        return;
    list.insert(at, v);
}

} // namespace

// Rounds to one decimal, with halves going upwards: 43.26 becomes floor(433.1) * 0.1 = 43.3.
// Powers and areas share this step, so an area below 0.05 becomes 0, which callers have to expect.
double FloorHeatRound(double x)
{
    return std::floor(x * 10 + 0.5) * 0.1;
}

// --- Covering ------------------------------------------------------------------

FloorHeatSurfaceType::FloorHeatSurfaceType()
{
    // A factor or exponent of 1 is the neutral value. Older records carry no exponents, and with 1
    // in place the power curve becomes a straight line in the temperature difference.
    SurfaceTempFactor.fill(1);
    Exponent.fill(1);
    CoolingSurfaceTempFactor.fill(1);
    CoolingExponent.fill(1);
}

// Heat output of this covering at distance i, in three steps whose order matters: the
// characteristic curve, then the cap from the permitted surface temperature, then the cap from the
// electric power P. The power cap has to see the already limited output, because the downward loss
// it adds depends on that output. P = 0 means no power cap. An index without coefficients gives 0.
double FloorHeatSurfaceType::GetPower(double dT, int i, bool limit, double thetaFmax, double thetaI, double thetaU,
                                      double Uu, double P) const
{
    if (!FloorHeatIndexValid(*this, i))
        return 0;
    const size_t k = size_t(i);
    // The curve is slope * dT^exponent + intercept. With slope 5, exponent 1, intercept -10 and dT
    // 15 this gives 65. A negative intercept can push the result below zero at a small dT, which
    // counts as no output.
    double q = LineSteep[k] * std::pow(dT, double(Exponent[k])) + LineyIntersection[k];
    if (q < 0)
        return 0;
    if (limit) {
        // The headroom between the highest permitted surface temperature and the room. Without
        // headroom, or without a positive factor to divide by, the limited output is 0. The test
        // also keeps a negative base out of std::pow, which would give NaN for a fractional
        // exponent.
        const float b = float(thetaFmax - thetaI);
        if (b <= 0 || SurfaceTempFactor[k] <= 0) {
            q = 0;
        } else {
            // The output at which the surface just reaches thetaFmax. It is built from the same
            // base factor and surface factor that GetSurfaceTemperature uses, so a change to one
            // formula has to be matched in the other.
            const float qmax = float(FloorHeatBaseFactor / SurfaceTempFactor[k] * std::pow(double(b), FloorHeatBaseExponent));
            if (qmax < q)
                q = qmax;
        }
    }
    if (P != 0) {
        // With a downward heat transfer coefficient the electric power P has to feed both
        // directions, so the upward output is scaled together with the loss. Without one, P simply
        // caps the upward output.
        if (Uu > 0) {
            // With P = 100, q = 90 and m = 30 the first pass gives q = 90 * 100 / 120 = 75. The
            // loss is then computed anew, and when the room is warmer than the other side it
            // shrinks less than q does, so one pass is not enough. The loop ends early once the
            // sum no longer exceeds P.
            for (int pass = 0; pass < 5; ++pass) {
                const double m = GetDownwardPower(q, i, thetaI, thetaU, Uu);
                if (!(m > 0 && q + m > P))
                    break;
                q = q * P / (q + m);
            }
        } else if (P < q) {
            q = P;
        }
    }
    return FloorHeatRound(q);
}

// Turns an output back into the surface temperature. Zero or negative output returns the room
// temperature, which also keeps std::pow away from a negative base. The index is tested against
// the array size, not against Count; the factor in unused places is the constructor's 1.
double FloorHeatSurfaceType::GetSurfaceTemperature(double q, double thetaI, int i) const
{
    if (i < 0 || i >= FloorHeatMaxDistances || q <= 0)
        return thetaI;
    return thetaI + std::pow(q * SurfaceTempFactor[size_t(i)] / FloorHeatBaseFactor, FloorHeatInverseExponent);
}

double FloorHeatSurfaceType::GetDownwardPower(double q, int i, double thetaI, double thetaU, double Uu) const
{
    const double theta = GetSurfaceTemperature(q, thetaI, i) + q * HeatResist;
    return theta > thetaU ? FloorHeatRound((theta - thetaU) * Uu) : 0;
}

// Mirror of GetPower with the cooling coefficients and without a power cap. dT is expected as a
// positive difference; the callers in the item get it by negating the cooling temperatures before
// taking the logarithmic mean.
double FloorHeatSurfaceType::GetCoolingPower(double dT, int i, bool limit, double thetaFmin, double thetaI) const
{
    if (!FloorHeatIndexValid(*this, i))
        return 0;
    const size_t k = size_t(i);
    double q = CoolingLineSteep[k] * std::pow(dT, double(CoolingExponent[k])) + CoolingLineyIntersection[k];
    if (q < 0)
        return 0;
    if (limit) {
        // For cooling the headroom runs the other way, from the room down to the lowest permitted
        // surface temperature. A room at or below that limit gets no limited cooling power.
        const float b = float(thetaI - thetaFmin);
        if (b <= 0 || CoolingSurfaceTempFactor[k] <= 0)
            q = 0;
        else
            q = std::min(q, double(float(FloorHeatBaseFactor / CoolingSurfaceTempFactor[k] *
                                         std::pow(double(b), FloorHeatBaseExponent))));
    }
    return FloorHeatRound(q);
}

// The temperature difference is subtracted here, since a cooled surface lies below the room
// temperature. Without cooling output the surface equals the room.
double FloorHeatSurfaceType::GetCoolingSurfaceTemperature(double q, double thetaI, int i) const
{
    if (i < 0 || i >= FloorHeatMaxDistances || q <= 0)
        return thetaI;
    return thetaI - std::pow(q * CoolingSurfaceTempFactor[size_t(i)] / FloorHeatBaseFactor, FloorHeatInverseExponent);
}

void FloorHeatSurfaceType::FillListItem(TListItem &item) const
{
    item.Caption = GetName();
    item.SubItems = {FloorHeatListNumber(HeatResist)};
}

// The columns are slope, intercept, exponent, surface factor and estimate code, which is not the
// order of the text and binary formats, where the surface factor comes before the exponent. An
// index outside the arrays leaves the caption alone in the row.
void FloorHeatSurfaceType::FillDistanceListItem(TListItem &item, const FloorHeatDistanceType &entry, int i,
                                                bool heating) const
{
    item.Caption = QString::number(entry.Distance);
    item.SubItems.clear();
    if (i < 0 || i >= FloorHeatMaxDistances)
        return;
    const size_t k = size_t(i);
    if (heating)
        item.SubItems << FloorHeatListNumber(LineSteep[k]) << FloorHeatListNumber(LineyIntersection[k])
                      << FloorHeatListNumber(Exponent[k]) << FloorHeatListNumber(SurfaceTempFactor[k]);
    else
        item.SubItems << FloorHeatListNumber(CoolingLineSteep[k]) << FloorHeatListNumber(CoolingLineyIntersection[k])
                      << FloorHeatListNumber(CoolingExponent[k]) << FloorHeatListNumber(CoolingSurfaceTempFactor[k]);
    item.SubItems << entry.EstimateCode;
}

// --- Register sizes ------------------------------------------------------------

QString FormatTableSizeName(float x, float y)
{
    // The sizes are held in metres and named in whole millimetres, so 0.6 and 2 give 600*2000.
    // Rounding to no decimals also hides the small error of the float values.
    return QString::number(double(x) * 1000, 'f', 0) + QLatin1Char('*') + QString::number(double(y) * 1000, 'f', 0);
}

// A name given in the catalogue wins over the one built from the dimensions. FindTableSize and
// TableSizeMatches compare against this result, so a register without a stored name is found by
// its generated one, and changing the format would break such lookups.
QString TableSizeType::GetName() const
{
    return SizeName.isEmpty() ? FormatTableSizeName(x, y) : SizeName;
}

// --- Item ----------------------------------------------------------------------

FloorHeatDBItem::FloorHeatDBItem(const QString &name, const QString &path) : DeviceDBItem(ItemType, name, path) {}

// The count is accepted but does not reach the message, which carries just the item's name. The
// readers have no return after this call and go on to fill arrays of fixed size, so they depend on
// control not coming back from it.
void FloorHeatDBItem::RefuseDistanceCount(int count) const
{
    Q_UNUSED(count);
    RaiseCatalogueError(QStringLiteral("IDS_XMLPARSERERROR+3"), {Name()});
}

// Reads the text form of any version up to TextVersion. Fields were added over the versions, and
// each is read behind a version test at its exact place in the sequence, so a new field needs its
// own test and the matching place in WriteText. Fields that a version lacks keep the value they
// had before the call.
void FloorHeatDBItem::ReadText(TParserStream &parser, qint16 version)
{
    // TextVersion, not CurrentVersion, is the upper bound here: the text form has a newer version
    // than the one most items are written with.
    if (version < 0 || version > TextVersion)
        TextVersionError(parser);
    const int v = version;
    Version = version;
    Distances.clear();
    Surfaces.clear();
    TableSizes.clear();
    ReadParserText(parser, HomePage);
    parser >> TubeDMin >> TubeDMax;
    // Kept outside the version block because it decides further down whether the register data
    // follow. Version 0 has no flags, leaves it at 0 and so skips that whole block.
    qint16 wall = 0;
    if (v != 0) {
        qint16 value = 0;
        parser >> value;
        if (value)
            Flags |= HasCoolingFlag;
        parser >> wall;
        if (wall)
            Flags |= WallHeatingFlag;
        if (v > 3) {
            parser >> value;
            if (value)
                Flags |= TubeOnWallFlag;
        }
        if (v > 4) {
            parser >> value;
            if (value)
                Flags |= ShowMatrixFlag;
        }
        if (v > 7) {
            parser >> value;
            if (value)
                Flags |= ElectricFlag;
        }
        // Version 11: an electric floor system's power limit follows its
        // flags (older texts carry it only in the wall-heating block).
        if (v > 10 && IsElectric() && !wall)
            parser >> PowerLimit;
    }
    // The register block exists just for wall heating. An electric wall system has its power limit
    // in here, while an electric floor system has had it read right after the flags, so the value
    // is taken from one place and not from both.
    if (v != 0 && wall) {
        parser >> RegisterTubeD >> RegisterTubeRoughness >> RegisterZeta;
        if (v > 1)
            parser >> ThroughZeta;
        if (v > 4)
            parser >> PictureFile >> RegisterLengthFactor;
        if (v > 7)
            parser >> PowerLimit;
        if (v > 8) {
            ReadParserText(parser, TrunkTubeType);
            ReadParserText(parser, TrunkTubeSize);
            parser >> TrunkTubed >> TrunkdpFactor;
        }
        // From version 6 on, the two lists of suggested dimensions stand between the trunk pipe
        // data and the number of register sizes.
        if (v > 5) {
            ReadFloorHeatFloats(parser, Suggestedx);
            ReadFloorHeatFloats(parser, Suggestedy);
        }
        qint16 count = 0;
        parser >> count;
        for (int k = 0; k < count; ++k) {
            TableSizeType t;
            parser >> t.x >> t.y >> t.Distance;
            if (v > 4)
                parser >> t.Suggested;
            // Registers older than version 7 have neither a length nor a name. GetName then builds
            // the name, and GetTableSizeValue works out the length from the dimensions.
            if (v > 6)
                parser >> t.RegisterLength >> t.SizeName;
            parser >> t.EstimateCode;
            TableSizes.push_back(t);
        }
    }
    qint16 distances = 0;
    parser >> distances;
    // The check has to come before the coverings are read, because their loop writes one slot of
    // the fixed arrays for each distance.
    if (distances > FloorHeatMaxDistances)
        RefuseDistanceCount(distances);
    for (int k = 0; k < distances; ++k) {
        FloorHeatDistanceType d;
        parser >> d.Distance >> d.EstimateCode;
        Distances.push_back(d);
    }
    qint16 surfaces = 0;
    parser >> surfaces;
    for (int k = 0; k < surfaces; ++k) {
        FloorHeatSurfaceType s;
        ReadParserText(parser, s.SurfaceName);
        parser >> s.HeatResist;
        // The text form gives no number of rows per covering; there is one row for each distance.
        // This is why the distances have to be complete before the first covering is read.
        s.Count = qint16(Distances.size());
        for (size_t i = 0; i < Distances.size(); ++i) {
            parser >> s.LineSteep[i] >> s.LineyIntersection[i] >> s.SurfaceTempFactor[i];
            // Versions 1 and 2 have straight characteristics without exponents, so the value 1
            // from the constructor stays in force. The cooling exponent below follows the same
            // rule.
            if (v > 2)
                parser >> s.Exponent[i];
            // The cooling columns are present in the text only when the cooling flag is set,
            // unlike in the binary form, which holds them for every covering from version 1 on.
            if (v != 0 && HasCooling()) {
                parser >> s.CoolingLineSteep[i] >> s.CoolingLineyIntersection[i] >> s.CoolingSurfaceTempFactor[i];
                if (v > 2)
                    parser >> s.CoolingExponent[i];
            }
        }
        Surfaces.push_back(s);
    }
}

// Writes the fields in the order in which ReadText takes them. The texts after the semicolons are
// remarks for people who open the file; the values, their order and the version in the header are
// what the reader goes by.
void FloorHeatDBItem::WriteText(TPrintfStringStream &stream)
{
    // Only an electric floor system with a power limit needs the newer text
    // version; every other item stays readable by older programs.
    const bool limitOutsideWall = IsElectric() && !IsWallHeating() && PowerLimit != 0;
    // The version in the header has to agree with limitOutsideWall. ReadText looks for the extra
    // power limit by version and flags, so a newer header without the value, or the value under
    // the older header, would shift everything after it.
    WriteTextHeader(stream, TextKeywordLine(limitOutsideWall ? TextVersion : CurrentVersion,
                                            QStringLiteral("; padlófűtés adatok")));
    WriteCatalogueText(stream, QLatin1Char('"') + EscapeQuotes(stream, HomePage.GetText()) +
                                   QStringLiteral("\" ; Katalógus címe\r\n\r\n"));
    WriteCatalogueShort(stream, TubeDMin);
    WriteCatalogueShort(stream, TubeDMax);
    WriteCatalogueText(stream, QStringLiteral(" ; dmin, dmax\r\n\r\n"));
    // All five flags are written whatever the kind of system, in the order cooling, wall heating,
    // pipe on wall, register choice, electric. ReadText depends on this order and not on the
    // remarks.
    WriteFloorHeatFlag(stream, HasCooling(), QStringLiteral(" ; Vannak hűtési adatok?\r\n"));
    WriteFloorHeatFlag(stream, IsWallHeating(), QStringLiteral(" ; Falfűtés?\r\n"));
    WriteFloorHeatFlag(stream, IsTubeOnWall(), QStringLiteral(" ; padlofutes csokigyo a falon?\r\n"));
    WriteFloorHeatFlag(stream, Flags & ShowMatrixFlag, QStringLiteral(" ; Regiszter kivalasztas a helyisegnel?\r\n"));
    WriteFloorHeatFlag(stream, IsElectric(), QStringLiteral(" ; Elektromos?\r\n"));
    // Written directly after the flags, where ReadText expects it. A limit of 0 is left out and
    // the item keeps the older version, which loses nothing, as 0 means no limit in the
    // calculation.
    if (limitOutsideWall) {
        WriteCatalogueFloat(stream, PowerLimit);
        WriteCatalogueText(stream, QStringLiteral(" ; Teljesitmeny korlat\r\n"));
    }
    if (IsWallHeating()) {
        const auto line = [&](float value, const char *comment) {
            WriteCatalogueFloat(stream, value);
            WriteCatalogueText(stream, QString::fromUtf8(comment));
        };
        line(RegisterTubeD, " ; Falfűtés regiszter csomeret\r\n");
        line(RegisterTubeRoughness, " ; Falfűtés regiszter cso erdesseg\r\n");
        line(RegisterZeta, " ; Falfűtés regiszter csatlakozás merőleges szár ellenállás tényező\r\n");
        line(ThroughZeta, " ; Falfűtés regiszter csatlakozás átmenő ellenállás tényező\r\n");
        WriteCatalogueQuoted(stream, PictureFile);
        WriteCatalogueText(stream, QStringLiteral(" ; Magyarázó ábra\r\n"));
        line(RegisterLengthFactor, " ; Regiszterhossz számítási faktor\r\n");
        line(PowerLimit, " ; Teljesitmeny korlat\r\n");
        WriteTabTextField(stream, TrunkTubeType);
        WriteCatalogueText(stream, QStringLiteral(" ; Gerinc csőtípus\r\n"));
        WriteTabTextField(stream, TrunkTubeSize);
        WriteCatalogueText(stream, QStringLiteral(" ; Méretnév\r\n"));
        line(TrunkTubed, " ; Belső átmérő\r\n");
        line(TrunkdpFactor, " ; Nyomásesés szorzó\r\n");
        WriteFloorHeatFloats(stream, Suggestedx, QStringLiteral(" ; Javasolt x meretek száma\r\n"),
                             QStringLiteral(" ; Javasolt x meretek\r\n"));
        WriteFloorHeatFloats(stream, Suggestedy, QStringLiteral(" ; Javasolt y meretek száma\r\n"),
                             QStringLiteral(" ; Javasolt y meretek\r\n"));
        WriteCatalogueShort(stream, qint16(TableSizes.size()));
        WriteCatalogueText(stream, QStringLiteral(" ; táblaméretek száma\r\n"));
        // One line per register, with distance and suggestion mark before the length, name and
        // estimate code. The two quoted fields are written even when empty, so the number of
        // fields per line stays constant.
        for (const TableSizeType &t : TableSizes) {
            WriteCatalogueFloat(stream, t.x);
            WriteCatalogueFloat(stream, t.y);
            WriteCatalogueShort(stream, t.Distance);
            WriteCatalogueShort(stream, t.Suggested);
            WriteCatalogueFloat(stream, t.RegisterLength);
            WriteCatalogueQuoted(stream, t.SizeName);
            WriteCatalogueQuoted(stream, t.EstimateCode);
            WriteCatalogueText(stream, QStringLiteral("\r\n"));
        }
        WriteCatalogueText(stream, QStringLiteral(" ; táblaméretek\r\n\r\n"));
    }
    WriteCatalogueShort(stream, qint16(Distances.size()));
    WriteCatalogueText(stream, QStringLiteral(" ; osztástávolságok száma\r\n"));
    for (const FloorHeatDistanceType &d : Distances) {
        WriteCatalogueShort(stream, d.Distance);
        WriteCatalogueQuoted(stream, d.EstimateCode);
        WriteCatalogueText(stream, QStringLiteral("\r\n"));
    }
    WriteCatalogueText(stream, QStringLiteral("\r\n"));
    WriteCatalogueShort(stream, qint16(Surfaces.size()));
    WriteCatalogueText(stream, QStringLiteral(" ; burkolat típusok száma\r\n"));
    for (const FloorHeatSurfaceType &s : Surfaces) {
        WriteTabTextField(stream, s.SurfaceName);
        WriteCatalogueFloat(stream, s.HeatResist);
        WriteCatalogueText(stream, QStringLiteral("\t; Burkolat név, hőv. ellenállás\r\n;m\tb\tc\r\n"));
        // A negative Count writes no rows, and one above the array size is cut. No count is
        // written, and the reader takes as many rows as there are distances, so a covering whose
        // Count differs from the number of distances would not read back.
        const int count = std::min<int>(s.Count, FloorHeatMaxDistances);
        for (size_t i = 0; i < size_t(std::max(count, 0)); ++i) {
            WriteCatalogueFloat(stream, s.LineSteep[i]);
            WriteCatalogueFloat(stream, s.LineyIntersection[i]);
            WriteCatalogueFloat(stream, s.SurfaceTempFactor[i]);
            WriteCatalogueFloat(stream, s.Exponent[i]);
            // The same flag test as in ReadText. The cooling flag was written near the top, so the
            // reader knows it before it reaches these rows.
            if (HasCooling()) {
                WriteCatalogueFloat(stream, s.CoolingLineSteep[i]);
                WriteCatalogueFloat(stream, s.CoolingLineyIntersection[i]);
                WriteCatalogueFloat(stream, s.CoolingSurfaceTempFactor[i]);
                WriteCatalogueFloat(stream, s.CoolingExponent[i]);
            }
            WriteCatalogueText(stream, QStringLiteral("\r\n"));
        }
        WriteCatalogueText(stream, QStringLiteral("\r\n"));
    }
    WriteCatalogueText(stream, QStringLiteral("\r\n"));
}

// Writes the flags as attributes and the rest as child elements. Child elements are told apart by
// name on reading, so older or partial files need no version tests, but some of the order still
// matters, as noted at the distances.
void FloorHeatDBItem::WriteXML(TXMLWriter &writer)
{
    QString attributes;
    // Every flag gets an explicit Yes or No. ReadXML takes exactly Yes as set and treats other
    // text, or a missing attribute, as not set.
    for (int bit = 0; bit < 5; ++bit)
        attributes += XmlAttributeText(QString::fromLatin1(kFloorHeatFlagNames[bit]),
                                       (Flags & (1u << bit)) ? QStringLiteral("Yes") : QStringLiteral("No"));
    const QString element = OpenItemXML(writer, *this, attributes.trimmed());
    writer.NewLine(2);
    FloorHeatInline(writer, QStringLiteral("TubeDMin"), QString::number(TubeDMin));
    FloorHeatInline(writer, QStringLiteral("TubeDMax"), QString::number(TubeDMax));
    // Independent of wall heating: electric floor and electric wall systems both get their limit
    // here, unlike in the text form with its two places.
    if (IsElectric())
        FloorHeatInline(writer, QStringLiteral("PowerLimit"), Float(PowerLimit, 5));
    if (IsWallHeating()) {
        FloorHeatInline(writer, QStringLiteral("RegisterTubeD"), Float(RegisterTubeD, 5));
        FloorHeatInline(writer, QStringLiteral("RegisterTubeRoughness"), Float(RegisterTubeRoughness, 5));
        FloorHeatInline(writer, QStringLiteral("RegisterZeta"), Float(RegisterZeta, 5));
        FloorHeatInline(writer, QStringLiteral("ThroughZeta"), Float(ThroughZeta, 5));
        FloorHeatInline(writer, QStringLiteral("PictureFile"), PictureFile);
        FloorHeatInline(writer, QStringLiteral("RegisterLengthFactor"), Float(RegisterLengthFactor, 5));
        FloorHeatInline(writer, QStringLiteral("TrunkTubeType"), TrunkTubeType.GetText());
        FloorHeatInline(writer, QStringLiteral("TrunkTubeSize"), TrunkTubeSize.GetText());
        FloorHeatInline(writer, QStringLiteral("TrunkTubed"), Float(TrunkTubed, 5));
        FloorHeatInline(writer, QStringLiteral("TrunkdpFactor"), Float(TrunkdpFactor, 5));
        for (float v : Suggestedx)
            FloorHeatInline(writer, QStringLiteral("Suggestedx"), Float(v, 5));
        for (float v : Suggestedy)
            FloorHeatInline(writer, QStringLiteral("Suggestedy"), Float(v, 5));
        for (const TableSizeType &t : TableSizes) {
            writer.NewLine(2);
            writer.WriteElement(QStringLiteral("TableSize"), QString(), QString(), false);
            FloorHeatInline(writer, QStringLiteral("x"), Float(t.x, 5));
            writer.Tab();
            FloorHeatInline(writer, QStringLiteral("y"), Float(t.y, 5));
            writer.Tab();
            FloorHeatInline(writer, QStringLiteral("Distance"), QString::number(t.Distance));
            writer.Tab();
            FloorHeatInline(writer, QStringLiteral("RegisterLength"), Float(t.RegisterLength, 5));
            writer.Tab();
            FloorHeatInline(writer, QStringLiteral("SizeName"), t.SizeName);
            writer.Tab();
            FloorHeatInline(writer, QStringLiteral("Suggested"), QString::number(t.Suggested));
            writer.Tab();
            FloorHeatInline(writer, QStringLiteral("EstimateCode"), t.EstimateCode);
            writer.WriteEndTag(QStringLiteral("TableSize"));
        }
    }
    // The distances have to stand before the coverings. ReadXML compares the number of equations
    // in a covering with the distances it has met so far, so the reverse order would be refused on
    // reading.
    for (const FloorHeatDistanceType &d : Distances) {
        writer.NewLine(2);
        writer.WriteElement(QStringLiteral("Division"), QString(), QString(), false);
        FloorHeatInline(writer, QStringLiteral("Distance"), QString::number(d.Distance));
        writer.Tab();
        FloorHeatInline(writer, QStringLiteral("EstimateCode"), d.EstimateCode);
        writer.WriteEndTag(QStringLiteral("Division"));
    }
    for (const FloorHeatSurfaceType &s : Surfaces) {
        writer.NewLine(2);
        writer.WriteElement(QStringLiteral("Surface"), QString(), QString(), false);
        FloorHeatInline(writer, QStringLiteral("SurfaceName"), s.SurfaceName.GetText());
        writer.Tab();
        FloorHeatInline(writer, QStringLiteral("HeatResist"), Float(s.HeatResist, 4));
        const int count = std::min<int>(s.Count, FloorHeatMaxDistances);
        // One Equation element per distance, in the order of the distances. The element does not
        // name its distance; ReadXML assigns it by counting.
        for (size_t i = 0; i < size_t(std::max(count, 0)); ++i) {
            writer.NewLine(4);
            writer.WriteElement(QStringLiteral("Equation"), QString(), QString(), false);
            FloorHeatInline(writer, QStringLiteral("LineSteep"), Float(s.LineSteep[i], 5));
            writer.Tab();
            FloorHeatInline(writer, QStringLiteral("LineyIntersection"), Float(s.LineyIntersection[i], 5));
            writer.Tab();
            FloorHeatInline(writer, QStringLiteral("Exponent"), Float(s.Exponent[i], 5));
            writer.Tab();
            FloorHeatInline(writer, QStringLiteral("SurfaceTempFactor"), Float(s.SurfaceTempFactor[i], 5));
            if (HasCooling()) {
                writer.Tab();
                FloorHeatInline(writer, QStringLiteral("CoolingLineSteep"), Float(s.CoolingLineSteep[i], 5));
                writer.Tab();
                FloorHeatInline(writer, QStringLiteral("CoolingLineyIntersection"),
                                Float(s.CoolingLineyIntersection[i], 5));
                writer.Tab();
                FloorHeatInline(writer, QStringLiteral("CoolingExponent"), Float(s.CoolingExponent[i], 5));
                writer.Tab();
                FloorHeatInline(writer, QStringLiteral("CoolingSurfaceTempFactor"),
                                Float(s.CoolingSurfaceTempFactor[i], 5));
            }
            writer.WriteEndTag(QStringLiteral("Equation"));
        }
        writer.WriteEndTag(QStringLiteral("Surface"));
    }
    CloseItemXML(writer, element);
}

// Reads the item up to its own end tag and returns true only there. It returns false when the
// program filter excludes the item, when the header cannot be read, or when the input ends early.
bool FloorHeatDBItem::ReadXML(XmlPullParser &parser)
{
    parser.Normalize = true;
    // The name is kept because the parser moves on to child elements, while the loop has to
    // recognise the end tag of this very element.
    const QString element = parser.CurName();
    if (IsFilteredOut(parser.Attribute(QStringLiteral("PrgFilter"))))
        return false;
    Version = CurrentVersion;
    for (int bit = 0; bit < 5; ++bit)
        if (parser.Attribute(QString::fromLatin1(kFloorHeatFlagNames[bit])) == QLatin1String("Yes"))
            Flags |= quint16(1u << bit);
    Distances.clear();
    Surfaces.clear();
    TableSizes.clear();
    Suggestedx.clear();
    Suggestedy.clear();
    // An element written as an empty tag has no content to scan. Searching for its end tag would
    // run on into the elements that follow and swallow them.
    const auto empty = [&] { return parser.CurPartType() == XmlPullParser::ptEmptyTag; };
    while (parser.Scan()) {
        if (IsStart(parser, "ItemHeader")) {
            if (!ReadXMLHeader(parser))
                return false;
        } else if (IsStart(parser, "Division")) {
            // Tested before the entry is appended, so the list does not grow beyond the
            // coefficient arrays. With 16 distances present, the next one is refused as number 17.
            if (Distances.size() >= size_t(FloorHeatMaxDistances))
                RefuseDistanceCount(int(Distances.size()) + 1);
            FloorHeatDistanceType d;
            if (!empty())
                while (parser.Scan() && !IsEnd(parser, QStringLiteral("Division"))) {
                    if (IsContent(parser, "Distance"))
                        d.Distance = Short(parser);
                    else if (IsContent(parser, "EstimateCode"))
                        d.EstimateCode = Text(parser);
                }
            Distances.push_back(d);
        } else if (IsStart(parser, "Surface")) {
            // Takes the number of distances known at this point; a distance that came after a
            // covering would not be counted for it.
            const int n = int(Distances.size());
            FloorHeatSurfaceType s;
            int counter = 0;
            if (!empty())
                while (parser.Scan() && !IsEnd(parser, QStringLiteral("Surface"))) {
                    // The end of an equation moves on to the next slot. Values met while counter
                    // is 0 belong to the first distance, those after the first end tag to the
                    // second.
                    if (IsEnd(parser, QStringLiteral("Equation"))) {
                        ++counter;
                        continue;
                    }
                    if (IsStart(parser, "SurfaceName")) {
                        ReadCatalogueXmlText(parser, s.SurfaceName);
                        continue;
                    }
                    if (IsContent(parser, "HeatResist")) {
                        s.HeatResist = Number(parser);
                        continue;
                    }
                    // Ties the element names to the arrays of this covering, so one loop handles
                    // all eight coefficients. A coefficient that is absent keeps its initial
                    // value, which for factors and exponents is 1.
                    const struct {
                        const char *name;
                        FloorHeatSurfaceType::Coefficients *values;
                    } fields[] = {{"LineSteep", &s.LineSteep},
                                  {"LineyIntersection", &s.LineyIntersection},
                                  {"Exponent", &s.Exponent},
                                  {"SurfaceTempFactor", &s.SurfaceTempFactor},
                                  {"CoolingLineSteep", &s.CoolingLineSteep},
                                  {"CoolingLineyIntersection", &s.CoolingLineyIntersection},
                                  {"CoolingExponent", &s.CoolingExponent},
                                  {"CoolingSurfaceTempFactor", &s.CoolingSurfaceTempFactor}};
                    for (const auto &f : fields)
                        if (IsContent(parser, f.name)) {
                            const float value = Number(parser);
                            // Values of surplus equations are dropped to stay inside the arrays,
                            // while counter still goes up, so the comparison after the loop
                            // reports the covering.
                            if (counter < n)
                                (*f.values)[size_t(counter)] = value;
                        }
                }
            // Too few equations are refused just like too many: with three distances a covering
            // needs exactly three. An empty Surface tag therefore passes this test only when there
            // are no distances, and then fails for want of a name.
            if (counter != n)
                RaiseCatalogueError(QStringLiteral("IDS_XMLPARSERERROR+4"), {s.GetName()});
            if (s.GetName().isEmpty())
                RaiseCatalogueError(QStringLiteral("IDS_XMLPARSERERROR+13"));
            s.Count = qint16(n);
            Surfaces.push_back(s);
        } else if (IsStart(parser, "TableSize")) {
            TableSizeType t;
            if (!empty())
                while (parser.Scan() && !IsEnd(parser, QStringLiteral("TableSize"))) {
                    if (IsContent(parser, "x"))
                        t.x = Number(parser);
                    else if (IsContent(parser, "y"))
                        t.y = Number(parser);
                    else if (IsContent(parser, "RegisterLength"))
                        t.RegisterLength = Number(parser);
                    else if (IsContent(parser, "Distance"))
                        t.Distance = Short(parser);
                    else if (IsContent(parser, "Suggested"))
                        t.Suggested = Short(parser);
                    else if (IsContent(parser, "SizeName"))
                        t.SizeName = Text(parser);
                    else if (IsContent(parser, "EstimateCode"))
                        t.EstimateCode = Text(parser);
                }
            TableSizes.push_back(t);
        } else if (IsStart(parser, "TrunkTubeType")) {
            ReadCatalogueXmlText(parser, TrunkTubeType);
        } else if (IsStart(parser, "TrunkTubeSize")) {
            ReadCatalogueXmlText(parser, TrunkTubeSize);
        } else if (IsContent(parser, "TubeDMin")) {
            TubeDMin = Short(parser);
        } else if (IsContent(parser, "TubeDMax")) {
            TubeDMax = Short(parser);
        } else if (IsContent(parser, "RegisterTubeD")) {
            RegisterTubeD = ParseValue(Text(parser).trimmed(), PV_POSITIVE);
        } else if (IsContent(parser, "RegisterTubeRoughness")) {
            RegisterTubeRoughness = ParseValue(Text(parser).trimmed(), PV_POSITIVE);
        } else if (IsContent(parser, "RegisterZeta")) {
            RegisterZeta = ParseValue(Text(parser).trimmed(), PV_NONNEGATIVE);
        } else if (IsContent(parser, "ThroughZeta")) {
            ThroughZeta = ParseValue(Text(parser).trimmed(), PV_NONNEGATIVE);
        } else if (IsContent(parser, "RegisterLengthFactor")) {
            RegisterLengthFactor = Number(parser);
        } else if (IsContent(parser, "PowerLimit")) {
            PowerLimit = Number(parser);
        } else if (IsContent(parser, "TrunkTubed")) {
            TrunkTubed = Number(parser);
        } else if (IsContent(parser, "TrunkdpFactor")) {
            TrunkdpFactor = Number(parser);
        } else if (IsContent(parser, "Suggestedx")) {
            Suggestedx << Number(parser);
        } else if (IsContent(parser, "Suggestedy")) {
            Suggestedy << Number(parser);
        } else if (IsContent(parser, "PictureFile")) {
            PictureFile = Text(parser);
        } else if (IsEnd(parser, element)) {
            return true;
        }
    }
    return false;
}

// Writes the binary form in the newest version, whatever version the item was loaded from, and
// sets Version to match. The order is the contract with ReadStream; a new field needs a higher
// CurrentVersion and a version test in the reader.
int FloorHeatDBItem::WriteStream(MyMemoryStream &stream)
{
    Version = CurrentVersion;
    StreamWriteShort(stream, Version);
    stream.WriteMultiLanguageText(HomePage);
    StreamWriteShort(stream, TubeDMin);
    StreamWriteShort(stream, TubeDMax);
    // The number of distances stands here, far ahead of the distances themselves, which follow
    // after the register sizes. The number of registers is likewise separated from its entries by
    // the picture and trunk pipe fields. ReadStream holds both counts in local variables until
    // then.
    StreamWriteShort(stream, qint16(Distances.size()));
    StreamWriteShort(stream, qint16(Flags));
    StreamWriteFloat(stream, RegisterTubeD);
    StreamWriteFloat(stream, RegisterTubeRoughness);
    StreamWriteFloat(stream, RegisterZeta);
    StreamWriteFloat(stream, ThroughZeta);
    StreamWriteShort(stream, qint16(TableSizes.size()));
    stream.WriteString(PictureFile);
    StreamWriteFloat(stream, RegisterLengthFactor);
    StreamWriteFloat(stream, PowerLimit);
    stream.WriteMultiLanguageText(TrunkTubeType);
    stream.WriteMultiLanguageText(TrunkTubeSize);
    StreamWriteFloat(stream, TrunkTubed);
    StreamWriteFloat(stream, TrunkdpFactor);
    for (const TableSizeType &t : TableSizes) {
        StreamWriteFloat(stream, t.x);
        StreamWriteFloat(stream, t.y);
        StreamWriteShort(stream, t.Distance);
        StreamWriteShort(stream, t.Suggested);
        StreamWriteFloat(stream, t.RegisterLength);
        stream.WriteString(t.SizeName);
        stream.WriteString(t.EstimateCode);
    }
    for (const FloorHeatDistanceType &d : Distances) {
        StreamWriteShort(stream, d.Distance);
        stream.WriteString(d.EstimateCode);
    }
    // Each covering carries its own row count here, and the cooling coefficients are written even
    // for a system without cooling data. The rows thus have a fixed width that does not depend on
    // the flags.
    WriteStreamList(stream, Surfaces, [&](const FloorHeatSurfaceType &s) {
        stream.WriteMultiLanguageText(s.SurfaceName);
        StreamWriteFloat(stream, s.HeatResist);
        const qint16 count = qint16(std::clamp<int>(s.Count, 0, FloorHeatMaxDistances));
        StreamWriteShort(stream, count);
        for (size_t i = 0; i < size_t(count); ++i) {
            StreamWriteFloat(stream, s.LineSteep[i]);
            StreamWriteFloat(stream, s.LineyIntersection[i]);
            StreamWriteFloat(stream, s.SurfaceTempFactor[i]);
            StreamWriteFloat(stream, s.Exponent[i]);
            StreamWriteFloat(stream, s.CoolingLineSteep[i]);
            StreamWriteFloat(stream, s.CoolingLineyIntersection[i]);
            StreamWriteFloat(stream, s.CoolingSurfaceTempFactor[i]);
            StreamWriteFloat(stream, s.CoolingExponent[i]);
        }
    });
    WriteFloorHeatStreamFloats(stream, Suggestedx);
    WriteFloorHeatStreamFloats(stream, Suggestedy);
    return 1;
}

// Reads the versions from 0 to CurrentVersion. Up to version 7 the flags are separate numbers
// scattered among the other fields; from version 8 on they are one number after the distance
// count. Every older flag is therefore read at its old place and merged into Flags.
int FloorHeatDBItem::ReadStream(MyMemoryStream &stream)
{
    StreamReadShort(stream, Version);
    const int v = Version;
    if (v < 0 || v > CurrentVersion)
        VersionError(v);
    // Has to be set before the first text is read, because it changes how the stream is taken for
    // the rest of this record.
    if (v < 10)
        stream.SetOldFormat(true);
    Distances.clear();
    Surfaces.clear();
    TableSizes.clear();
    Suggestedx.clear();
    Suggestedy.clear();
    ReadStreamText(stream, HomePage);
    StreamReadShort(stream, TubeDMin);
    StreamReadShort(stream, TubeDMax);
    qint16 distances = 0;
    StreamReadShort(stream, distances);
    // Every covering has room for 16 characteristics, one per distance.
    if (distances > FloorHeatMaxDistances)
        RefuseDistanceCount(distances);
    if (v > 7) {
        qint16 flags = 0;
        StreamReadShort(stream, flags);
        Flags |= quint16(flags);
    }
    if (v != 0) {
        qint16 value = 0;
        // The first two of the old separate flags, cooling and wall heating. Reading them for
        // version 8 or later would consume the register data that follow.
        if (v <= 7) {
            StreamReadShort(stream, value);
            if (value)
                Flags |= HasCoolingFlag;
            StreamReadShort(stream, value);
            if (value)
                Flags |= WallHeatingFlag;
        }
        StreamReadFloat(stream, RegisterTubeD);
        StreamReadFloat(stream, RegisterTubeRoughness);
        StreamReadFloat(stream, RegisterZeta);
        if (v > 1)
            StreamReadFloat(stream, ThroughZeta);
        // Only the count is read here; the entries come after the picture, power limit and trunk
        // pipe fields, however many of these the version has.
        qint16 tables = 0;
        StreamReadShort(stream, tables);
        // Versions 4 to 7 have this flag directly behind the register count, and versions 5 to 7
        // the next one behind it. Later versions have both in the combined number read above.
        if (v >= 4 && v <= 7) {
            StreamReadShort(stream, value);
            if (value)
                Flags |= TubeOnWallFlag;
        }
        if (v > 4) {
            if (v <= 7) {
                StreamReadShort(stream, value);
                if (value)
                    Flags |= ShowMatrixFlag;
            }
            stream.ReadString(PictureFile);
            StreamReadFloat(stream, RegisterLengthFactor);
        }
        if (v > 7)
            StreamReadFloat(stream, PowerLimit);
        if (v > 8) {
            ReadStreamText(stream, TrunkTubeType);
            ReadStreamText(stream, TrunkTubeSize);
            StreamReadFloat(stream, TrunkTubed);
            StreamReadFloat(stream, TrunkdpFactor);
        }
        for (int k = 0; k < tables; ++k) {
            TableSizeType t;
            StreamReadFloat(stream, t.x);
            StreamReadFloat(stream, t.y);
            StreamReadShort(stream, t.Distance);
            if (v > 4)
                StreamReadShort(stream, t.Suggested);
            if (v > 6) {
                StreamReadFloat(stream, t.RegisterLength);
                stream.ReadString(t.SizeName);
            }
            stream.ReadString(t.EstimateCode);
            TableSizes.push_back(t);
        }
    }
    for (int k = 0; k < distances; ++k) {
        FloorHeatDistanceType d;
        StreamReadShort(stream, d.Distance);
        stream.ReadString(d.EstimateCode);
        Distances.push_back(d);
    }
    ReadStreamList(stream, Surfaces, [&](FloorHeatSurfaceType &s) {
        ReadStreamText(stream, s.SurfaceName);
        StreamReadFloat(stream, s.HeatResist);
        StreamReadShort(stream, s.Count);
        // Checked before the loop because Count comes straight from the stream and the arrays have
        // a fixed size. A negative value is let through to the loop bound, which turns it into no
        // rows; CheckValues refuses it later.
        if (s.Count > FloorHeatMaxDistances)
            RefuseDistanceCount(s.Count);
        for (size_t i = 0; i < size_t(std::max<int>(s.Count, 0)); ++i) {
            StreamReadFloat(stream, s.LineSteep[i]);
            StreamReadFloat(stream, s.LineyIntersection[i]);
            StreamReadFloat(stream, s.SurfaceTempFactor[i]);
            if (v > 2)
                StreamReadFloat(stream, s.Exponent[i]);
            // Depends on the version alone and not on HasCooling, in step with WriteStream, which
            // writes these columns for every covering.
            if (v != 0) {
                StreamReadFloat(stream, s.CoolingLineSteep[i]);
                StreamReadFloat(stream, s.CoolingLineyIntersection[i]);
                StreamReadFloat(stream, s.CoolingSurfaceTempFactor[i]);
                if (v > 2)
                    StreamReadFloat(stream, s.CoolingExponent[i]);
            }
        }
    });
    if (v > 5) {
        ReadFloorHeatStreamFloats(stream, Suggestedx);
        ReadFloorHeatStreamFloats(stream, Suggestedy);
    }
    return 1;
}

// The item becomes the top node and its coverings the children.
void FloorHeatDBItem::FillTree(TreeView &tree) const
{
    TreeNodeHandle top = tree.AddNode(nullptr, Name(), 0);
    for (const FloorHeatSurfaceType &s : Surfaces)
        tree.AddNode(top, s.GetName(), 0);
}

// Reports one code per distance, labelled with the item name and the distance, for example the
// name followed by ", 150". The codes of the register sizes are not passed on here.
void FloorHeatDBItem::CollectEstimateCodes(TCalcCollector &collector) const
{
    for (const FloorHeatDistanceType &d : Distances)
        collector.Add(d.EstimateCode, Name() + QStringLiteral(", ") + QString::number(d.Distance));
}

// The leading double colons are needed: inside this member the plain name would find the member
// itself, which takes no argument, and hide the free functions.
void FloorHeatDBItem::AddToDictionary() const
{
    ::AddToDictionary(ItemName);
    ::AddToDictionary(TrunkTubeType);
    ::AddToDictionary(TrunkTubeSize);
    for (const FloorHeatSurfaceType &s : Surfaces)
        ::AddToDictionary(s.SurfaceName);
}

// Checks the conditions the calculations rely on. The comparisons are written as !(x > 0) rather
// than x <= 0 so that NaN, for which every comparison fails, is refused too.
void FloorHeatDBItem::CheckValues() const
{
    if (Distances.size() > size_t(FloorHeatMaxDistances))
        RefuseDistanceCount(int(Distances.size()));
    // Distances are divisors in GetTableSizeValue, and 0 is what the results use for no distance,
    // so a valid one has to be positive.
    for (const FloorHeatDistanceType &d : Distances)
        if (d.Distance <= 0)
            RefuseValue(QStringLiteral("Distance = ") + QString::number(d.Distance));
    if (IsWallHeating() && !(RegisterTubeD > 0))
        RefuseValue(QStringLiteral("RegisterTubeD = ") + FloorHeatNumber(RegisterTubeD));
    for (size_t k = 0; k < Surfaces.size(); ++k) {
        const FloorHeatSurfaceType &s = Surfaces[k];
        if (s.Count < 0 || s.Count > FloorHeatMaxDistances)
            RefuseDistanceCount(s.Count);
        if (!(s.HeatResist >= 0))
            RefuseValue(s.GetName() + QStringLiteral(": HeatResist = ") + FloorHeatNumber(s.HeatResist));
        // Resistance has to rise strictly from one covering to the next: 0, 0.05, 0.1 passes,
        // while 0, 0.1, 0.1 is refused. FindCoveringInterval takes the first and last entries as
        // the range and divides by the difference of neighbours.
        if (k > 0 && !(s.HeatResist > Surfaces[k - 1].HeatResist))
            RefuseValue(Surfaces[k - 1].GetName() + QStringLiteral(", ") + s.GetName() +
                        QStringLiteral(": HeatResist = ") + FloorHeatNumber(Surfaces[k - 1].HeatResist) +
                        QStringLiteral(", ") + FloorHeatNumber(s.HeatResist));
    }
}

// --- Outputs -------------------------------------------------------------------

bool FloorHeatDBItem::FindCoveringInterval(double R, int &lower, int &upper, double &w) const
{
    // Finds the neighbours that enclose R and the weight w of the lower one, the upper one getting
    // 1 - w. For coverings 0.05 and 0.10 and R = 0.06, w = 0.04 / 0.05 = 0.8. When the function
    // returns false, the three outputs are not to be used.
    const int n = int(Surfaces.size());
    // One percent of slack at both ends accepts an R that misses the range through rounding. Just
    // outside, w leaves 0 to 1 and the blend extrapolates slightly: R = 0.1005 above a last pair
    // of 0.05 and 0.10 gives w = -0.01. A first resistance of 0 has no slack below it.
    if (n == 0 || R < 0.99 * Surfaces.front().HeatResist || R > 1.01 * Surfaces.back().HeatResist)
        return false;
    // A single covering serves as both neighbours. With w = 0 the callers' blend becomes 1 times
    // that covering.
    if (n == 1) {
        lower = upper = 0;
        w = 0;
        return true;
    }
    // Starts at the last covering so that an R within the slack above it still finds a pair. The
    // search begins at 1, so there is a lower neighbour even when R equals the first resistance.
    upper = n - 1;
    for (int k = 1; k < n; ++k)
        if (Surfaces[size_t(k)].HeatResist >= R) {
            upper = k;
            break;
        }
    lower = upper - 1;
    const double ru = Surfaces[size_t(upper)].HeatResist;
    const double rl = Surfaces[size_t(lower)].HeatResist;
    // Coverings of equal resistance are refused at load time; one built in
    // code answers with the lower of the two.
    w = ru != rl ? (ru - R) / (ru - rl) : 1;
    return true;
}

// Describes what the system covers, for the refusal texts below. Equal first and last resistances
// are shown as one number; the comparison is made on the formatted text, so values that look the
// same are not printed as a range.
QString FloorHeatDBItem::RangeText() const
{
    if (Surfaces.empty() || Distances.empty())
        return Languages().TextOrKey(QStringLiteral("IDS_FHSYSTEMEMPTY"));
    QStringList spacings;
    for (const FloorHeatDistanceType &d : Distances)
        spacings << QString::number(d.Distance);
    const QString first = DisplayNumber(Surfaces.front().HeatResist, 4);
    const QString last = DisplayNumber(Surfaces.back().HeatResist, 4);
    return SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_FHSYSTEMRANGE")),
                      {first == last ? first : first + QChar(0x2013) + last, spacings.join(QStringLiteral(", "))});
}

bool FloorHeatDBItem::CoversHeatResist(double R) const
{
    int lower = 0, upper = 0;
    double w = 0;
    return FindCoveringInterval(R, lower, upper, w);
}

// An empty result means that the covering is accepted; otherwise the text names the requested
// resistance and the available range.
QString FloorHeatDBItem::CoveringRefusal(double R) const
{
    if (CoversHeatResist(R))
        return QString();
    return SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_FHCOVERINGOUTOFRANGE")), {DisplayNumber(R, 4), RangeText()});
}

// Follows the same convention as CoveringRefusal, and needs an exact match: a distance between two
// listed ones is refused.
QString FloorHeatDBItem::DistanceRefusal(qint16 distance) const
{
    if (FindDistanceIndex(distance) >= 0)
        return QString();
    return SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_FHDISTANCEOUTOFRANGE")), {QString::number(distance), RangeText()});
}

double FloorHeatDBItem::GetPower(double dT, double R, int i, bool limit, double thetaFmax, double thetaI,
                                 double thetaU, double Uu) const
{
    int lower = 0, upper = 0;
    double w = 0;
    if (!FindCoveringInterval(R, lower, upper, w))
        return 0;
    // PowerLimit counts just for electric systems. For the others 0 is passed, which switches the
    // power cap off in the covering.
    const double P = IsElectric() ? PowerLimit : 0;
    const float a = float(Surfaces[size_t(lower)].GetPower(dT, i, limit, thetaFmax, thetaI, thetaU, Uu, P));
    const float b = float(Surfaces[size_t(upper)].GetPower(dT, i, limit, thetaFmax, thetaI, thetaU, Uu, P));
    return w * a + (1 - w) * b;
}

// Blends the temperatures of both coverings for the same output q. A resistance outside the range
// returns 0, not the room temperature, so callers should have a valid q from GetPower first.
double FloorHeatDBItem::GetHeatingSurfaceTemperature(double q, double thetaI, double R, int i) const
{
    int lower = 0, upper = 0;
    double w = 0;
    if (!FindCoveringInterval(R, lower, upper, w))
        return 0;
    return w * Surfaces[size_t(lower)].GetSurfaceTemperature(q, thetaI, i) +
           (1 - w) * Surfaces[size_t(upper)].GetSurfaceTemperature(q, thetaI, i);
}

// The loss depends on the covering twice, through its surface factor and its resistance, so it is
// computed for both neighbours before blending.
double FloorHeatDBItem::GetDownwardPower(double q, double R, int i, double thetaI, double thetaU, double Uu) const
{
    int lower = 0, upper = 0;
    double w = 0;
    if (!FindCoveringInterval(R, lower, upper, w))
        return 0;
    const float a = float(Surfaces[size_t(lower)].GetDownwardPower(q, i, thetaI, thetaU, Uu));
    const float b = float(Surfaces[size_t(upper)].GetDownwardPower(q, i, thetaI, thetaU, Uu));
    return w * a + (1 - w) * b;
}

// Uses the same pair and weight as heating. There is no electric cap, as PowerLimit plays no part
// in cooling.
double FloorHeatDBItem::GetCoolingPower(double dT, double R, int i, bool limit, double thetaFmin, double thetaI) const
{
    int lower = 0, upper = 0;
    double w = 0;
    if (!FindCoveringInterval(R, lower, upper, w))
        return 0;
    return w * Surfaces[size_t(lower)].GetCoolingPower(dT, i, limit, thetaFmin, thetaI) +
           (1 - w) * Surfaces[size_t(upper)].GetCoolingPower(dT, i, limit, thetaFmin, thetaI);
}

double FloorHeatDBItem::GetCoolingSurfaceTemperature(double q, double thetaI, double R, int i) const
{
    int lower = 0, upper = 0;
    double w = 0;
    if (!FindCoveringInterval(R, lower, upper, w))
        return 0;
    return w * Surfaces[size_t(lower)].GetCoolingSurfaceTemperature(q, thetaI, i) +
           (1 - w) * Surfaces[size_t(upper)].GetCoolingSurfaceTemperature(q, thetaI, i);
}

// Logarithmic mean of the differences to t3, for a medium going from t1 to t2. For 40/30/20 it is
// 10 / ln(20 / 10) = 14.4. For cooling, callers negate the temperatures, so 16/19/26 becomes
// -16/-19/-26 and gives 3 / ln(10 / 7) = 8.4.
double FloorHeatDBItem::GetLogMeanDT(float t1, float t2, float t3)
{
    // The order t1 > t2 > t3 is required. Equal flow and return temperatures would make both
    // numerator and logarithm zero, and a return at or below t3 would leave no valid quotient.
    if (t1 <= t2 || t2 <= t3)
        throw Exception(Languages().TextOrKey(QStringLiteral("IDS_DTLOGERROR")) + QLatin1Char(' ') +
                        UserFloatToStrF(t1, ffGeneral, 4, 0) + QLatin1Char('/') + UserFloatToStrF(t2, ffGeneral, 4, 0) +
                        QLatin1Char('/') + UserFloatToStrF(t3, ffGeneral, 4, 0));
    const float r = float((double(t1) - t3) / (double(t2) - t3));
    return (double(t1) - t2) / std::log(double(r));
}

// Computes one distance completely and stores it in Results, overwriting the previous evaluation;
// Zone is left as the caller set it. The output fields are zeroed before each half, so a mode that
// is switched off, or has no output, leaves zeros instead of old values. An unknown index gives
// distance 0 and no power.
void FloorHeatDBItem::EvaluateDistance(double R, int i, const FloorHeatDesignData &d)
{
    FloorHeatDesignResults &r = Results;
    r.Distance = i >= 0 && i < int(Distances.size()) ? Distances[size_t(i)].Distance : qint16(0);
    const double dT = GetLogMeanDT(float(d.ThetaV), float(d.ThetaR), float(d.ThetaI));
    const double q = GetPower(dT, R, i, d.Limit, d.ThetaFmax, d.ThetaI, d.ThetaU, d.Uu);
    r.SpecificPower = float(q);
    r.SurfaceTemperature = 0;
    r.RequiredArea = 0;
    r.Power = 0;
    r.OtherSideFlux = 0;
    r.DemandCorrection = 0;
    // Systems on a wall are not bound by the given area: it may be 0, and the required area below
    // is not cut back to it.
    const bool onWall = IsWallHeating() || IsTubeOnWall();
    if (q > 0 && (d.Modes & FloorHeatDesignData::Heating)) {
        r.SurfaceTemperature = float(GetHeatingSurfaceTemperature(q, d.ThetaI, R, i));
        if (d.Area > 0 || onWall) {
            // The divisor for the area. With the correction, the loss from room to other side is
            // added: q = 60, ThetaI 20, ThetaU 10 and Uu 0.5 give 65. A demand of 650 then needs
            // 10 of area, with a power of 600 and a DemandCorrection of 50, which together make up
            // the 650.
            float v = float(q);
            if (onWall && d.DemandCorrection)
                v = float(q + (d.ThetaI - d.ThetaU) * d.Uu);
            if (d.HeatDemand > 0 && v > 0) {
                float A = float(FloorHeatRound(d.HeatDemand / v));
                if (A > 0) {
                    // A floor cannot take more than its area: a demand of 1000 at q = 80 asks for
                    // 12.5, but with an area of 10 the result is 10 and a power of 800, short of
                    // the demand.
                    if (A > d.Area && !onWall)
                        A = float(d.Area);
                    r.RequiredArea = A;
                    r.Power = float(A * q);
                    // The logarithmic mean throws unless the other side is colder than the return.
                    // In the remaining case the arithmetic mean is used: 40/30 against 30 gives 35
                    // - 30 = 5.
                    const double t = d.ThetaU < d.ThetaR
                                         ? GetLogMeanDT(float(d.ThetaV), float(d.ThetaR), float(d.ThetaU))
                                         : (d.ThetaV + d.ThetaR) / 2 - d.ThetaU;
                    r.OtherSideFlux = float(A * t * d.Uu);
                    if (onWall && d.DemandCorrection)
                        r.DemandCorrection = float(A * d.Uu * (d.ThetaI - d.ThetaU));
                }
            }
        }
    }
    r.CoolingSpecificPower = 0;
    r.CoolingSurfaceTemperature = 0;
    r.RequiredCoolingArea = 0;
    r.CoolingPower = 0;
    r.CoolingOtherSideFlux = 0;
    if (HasCooling() && (d.Modes & FloorHeatDesignData::Cooling)) {
        // Negating all three temperatures turns the cooling order of flow, return and room into
        // the descending one GetLogMeanDT asks for. The result is the same positive difference.
        const double dTc = GetLogMeanDT(float(-d.ThetaVc), float(-d.ThetaRc), float(-d.ThetaIc));
        const double qc = GetCoolingPower(dTc, R, i, d.Limit, d.ThetaFmin, d.ThetaIc);
        r.CoolingSpecificPower = float(qc);
        r.CoolingSurfaceTemperature = float(GetCoolingSurfaceTemperature(qc, d.ThetaIc, R, i));
        if ((d.Area > 0 || onWall) && d.CoolingDemand > 0 && qc > 0) {
            float A = float(FloorHeatRound(d.CoolingDemand / qc));
            if (A > 0) {
                if (A > d.Area && !onWall)
                    A = float(d.Area);
                r.RequiredCoolingArea = A;
                r.CoolingPower = float(A * qc);
                // Same choice as for heating with the signs reversed: the logarithmic mean needs
                // the other side warmer than the return. For 16/19 against 19 the arithmetic mean
                // gives 19 - 17.5 = 1.5.
                const double t = d.ThetaUc > d.ThetaRc
                                     ? GetLogMeanDT(float(-d.ThetaVc), float(-d.ThetaRc), float(-d.ThetaUc))
                                     : d.ThetaUc - (d.ThetaVc + d.ThetaRc) / 2;
                r.CoolingOtherSideFlux = float(A * t * d.Uu);
            }
        }
    }
}

// Gives the outputs at the first distance without touching Results. A mode that is not requested
// yields 0, and its temperatures are not looked at, so they need not be in valid order.
void FloorHeatDBItem::GetSpecificPowers(double R, const FloorHeatDesignData &d, float &heating, float &cooling) const
{
    heating = 0;
    cooling = 0;
    if (d.Modes & FloorHeatDesignData::Heating)
        heating = float(GetPower(GetLogMeanDT(float(d.ThetaV), float(d.ThetaR), float(d.ThetaI)), R, 0, d.Limit,
                                 d.ThetaFmax, d.ThetaI, d.ThetaU, d.Uu));
    if (d.Modes & FloorHeatDesignData::Cooling)
        cooling = float(GetCoolingPower(GetLogMeanDT(float(-d.ThetaVc), float(-d.ThetaRc), float(-d.ThetaIc)), R, 0,
                                        d.Limit, d.ThetaFmin, d.ThetaIc));
}

// Picks one distance for the whole area, or two that share it, so that the output meets the
// demand. It relies on the distances being listed with falling output, the strongest first.
// Without a heating demand, area, heating mode or distances the default choice is returned.
FloorHeatDistanceChoice FloorHeatDBItem::ChooseDistances(double R, const FloorHeatDesignData &d) const
{
    FloorHeatDistanceChoice c;
    const int n = int(Distances.size());
    if (d.HeatDemand <= 0 || d.Area <= 0 || !(d.Modes & FloorHeatDesignData::Heating) || n == 0)
        return c;
    const double dT = GetLogMeanDT(float(d.ThetaV), float(d.ThetaR), float(d.ThetaI));
    const bool corrected = (IsWallHeating() || IsTubeOnWall()) && d.DemandCorrection;
    // Output per unit of area at distance k, raised by the same loss term that EvaluateDistance
    // uses, so both methods measure against the demand in the same way.
    const auto q = [&](int k) {
        double v = GetPower(dT, R, k, d.Limit, d.ThetaFmax, d.ThetaI, d.ThetaU, d.Uu);
        if (corrected)
            v += (d.ThetaI - d.ThetaU) * d.Uu;
        return v;
    };
    const auto distance = [&](int k) { return Distances[size_t(k)].Distance; };
    // Even the strongest distance does not exceed the demand, so it gets the full area and a
    // shortfall may remain.
    if (q(0) * d.Area <= d.HeatDemand) {
        c.FirstDistance = distance(0);
        c.FirstArea = d.Area;
        return c;
    }
    // The weakest distance is enough, so just the needed part is laid: a demand of 600 at q = 40
    // gives 15. With a single distance this test or the one before it applies, so the search below
    // has at least two.
    if (q(n - 1) * d.Area >= d.HeatDemand) {
        c.FirstDistance = distance(n - 1);
        c.FirstArea = FloorHeatRound(d.HeatDemand / q(n - 1));
        return c;
    }
    int k = 1;
    // Stops at the first distance that falls short. The last one needs no test, as the check above
    // has already shown that it does.
    while (k < n - 1 && !(q(k) * d.Area < d.HeatDemand))
        ++k;
    // q(k - 1) * area exceeds the demand and q(k) * area falls short of it,
    // so the two outputs differ.
    const double f = (d.HeatDemand / d.Area - q(k)) / (q(k - 1) - q(k));
    // The share f belongs to the stronger distance. If it is below a tenth and also under 5 in
    // area, the weaker distance takes everything. With f = 0.08, an area of 20 means 1.6 and is
    // dropped, while an area of 100 means 8 and stays split.
    if (f < 0.1 && f * d.Area < 5.0) {
        c.FirstDistance = distance(k);
        c.FirstArea = d.Area;
        return c;
    }
    // The same rule for a small remainder of the weaker distance; here the stronger one takes the
    // full area, so the output ends slightly above the demand.
    if (1 - f < 0.1 && (1 - f) * d.Area < 5.0) {
        c.FirstDistance = distance(k - 1);
        c.FirstArea = d.Area;
        return c;
    }
    c.FirstDistance = distance(k - 1);
    c.SecondDistance = distance(k);
    // A demand of 1000 on an area of 20 needs 50; with outputs of 60 and 40, f is 0.5 and both
    // distances get 10, giving 600 + 400. The second area is the remainder and is not rounded by
    // itself, so the two add up to the whole.
    c.FirstArea = FloorHeatRound(d.Area * f);
    c.SecondArea = d.Area - c.FirstArea;
    return c;
}

// Judges the heating surface temperature of the last evaluation. The zone limits are for floors,
// so systems on a wall pass. The range test on Zone matches the three limits in the table and has
// to change with it; a temperature equal to the limit is allowed.
bool FloorHeatDBItem::IsSurfaceTemperatureAllowed() const
{
    if (IsWallHeating() || IsTubeOnWall())
        return true;
    // No zone chosen: no zone limit applies.
    if (Results.Zone < 0 || Results.Zone > 2)
        return true;
    return Results.SurfaceTemperature <= kFloorHeatZoneLimits[Results.Zone];
}

void FloorHeatDBItem::FillResultListItem(TListItem &item, const TListHeaderFormat &format) const
{
    FillColumnRow(item, &format, [this](const TListHeaderFormatCol &column) { return GetResultColumnText(column); });
}

// Maps a column's ID to its text. The IDs are fixed numbers and not positions, and one that is not
// listed here gives an empty cell.
QString FloorHeatDBItem::GetResultColumnText(const TListHeaderFormatCol &column) const
{
    const FloorHeatDesignResults &r = Results;
    // Heating and cooling share one cell. A system without cooling data shows a dash in place of
    // the second number, which keeps it apart from a computed cooling value of 0.
    const auto pair = [&](float heating, float cooling) {
        return FormatValue(column, heating) + QLatin1Char('/') +
               (HasCooling() ? FormatValue(column, cooling) : QStringLiteral("-"));
    };
    switch (column.ID) {
    case 0:
        return FormatInteger(column, r.Distance);
    case 1:
        return pair(r.SpecificPower, r.CoolingSpecificPower);
    case 2:
        // The marker goes in front of the whole pair, though the heating temperature alone decides
        // about it.
        return (IsSurfaceTemperatureAllowed() ? QString() : QStringLiteral("\\red")) +
               pair(r.SurfaceTemperature, r.CoolingSurfaceTemperature);
    case 3:
        return pair(r.RequiredArea, r.RequiredCoolingArea);
    case 4:
        return pair(r.Power, r.CoolingPower);
    case 5:
        return pair(r.OtherSideFlux, r.CoolingOtherSideFlux);
    case 11:
        return FormatValue(column, r.DemandCorrection);
    default:
        return QString();
    }
}

// --- Distances, coverings, register sizes ----------------------------------------

qint16 FloorHeatDBItem::FindDistanceIndex(qint16 distance) const
{
    for (size_t k = 0; k < Distances.size(); ++k)
        if (Distances[k].Distance == distance)
            return qint16(k);
    return -1;
}

// Falls back to the nearest listed distance and writes it back to the caller's variable, so the
// argument can change. On a tie the earlier entry wins: with 100 and 200 listed, 150 becomes 100
// at index 0. Without distances the result is -1 and the argument stays as it was.
qint16 FloorHeatDBItem::FindDistanceIndexOf(qint16 &distance) const
{
    const qint16 exact = FindDistanceIndex(distance);
    if (exact >= 0 || Distances.empty())
        return exact;
    size_t best = 0;
    for (size_t k = 1; k < Distances.size(); ++k)
        if (std::abs(Distances[k].Distance - distance) < std::abs(Distances[best].Distance - distance))
            best = k;
    distance = Distances[best].Distance;
    return qint16(best);
}

void FloorHeatDBItem::FillDistanceList(QStringList &items) const
{
    for (const FloorHeatDistanceType &d : Distances)
        items << QString::number(d.Distance);
}

void FloorHeatDBItem::FillSurfaceList(QStringList &items) const
{
    for (const FloorHeatSurfaceType &s : Surfaces)
        items << s.GetName();
}

// The first and last entries are the smallest and largest resistance because of the order
// CheckValues demands. Without coverings both are 0.
void FloorHeatDBItem::GetHeatResistRange(float &first, float &last) const
{
    if (Surfaces.empty()) {
        first = last = 0;
        return;
    }
    first = Surfaces.front().HeatResist;
    last = Surfaces.back().HeatResist;
}

QString FloorHeatDBItem::GetTableSizeText(int i) const
{
    return i >= 0 && i < GetTableSizeCount() ? TableSizes[size_t(i)].GetName() : QString();
}

// Returns the first register of that name, or null. The pointer leads into TableSizes and must not
// be kept across a change of that list.
const TableSizeType *FloorHeatDBItem::FindTableSize(const QString &name) const
{
    for (const TableSizeType &t : TableSizes)
        if (t.GetName() == name)
            return &t;
    return nullptr;
}

bool FloorHeatDBItem::TableSizeHasDistance(int i, qint16 distance) const
{
    return i >= 0 && i < GetTableSizeCount() && TableSizes[size_t(i)].Distance == distance;
}

// Name and distance together identify a register here, as the same dimensions can be listed for
// several distances.
bool FloorHeatDBItem::TableSizeMatches(int i, const QString &name, qint16 distance) const
{
    return TableSizeHasDistance(i, distance) && TableSizes[size_t(i)].GetName() == name;
}

// Pipe length of a register, from the best source at hand: the stored length, else y times the
// item's length factor, else an estimate from the dimensions. The estimate also serves a name and
// distance that are not in the list, which is why x and y are passed in.
double FloorHeatDBItem::GetTableSizeValue(const QString &name, float x, float y, qint16 d) const
{
    for (int i = 0; i < GetTableSizeCount(); ++i) {
        if (!TableSizeMatches(i, name, d))
            continue;
        const TableSizeType &t = TableSizes[size_t(i)];
        if (t.RegisterLength != 0)
            return t.RegisterLength;
        if (RegisterLengthFactor != 0)
            return double(y) * RegisterLengthFactor;
        // The register was found but offers neither a length nor a factor, so the search ends and
        // the estimate below applies.
        break;
    }
    // The meander's number of runs needs a distance.
    if (d <= 0)
        return 0;
    // Runs of length x spaced d millimetres apart over the height y, plus one more length x. For x
    // = 0.6, y = 2 and d = 150 this is 0.6 + 0.6 * 2 * 1000 / 150 = 8.6. The 1000 brings y to
    // millimetres.
    return double(x) + double(x) * y * 1000 / d;
}

// When the name is unknown, the result is false and the caller's variable is left unchanged.
bool FloorHeatDBItem::GetTableSizeSuggested(const QString &name, qint16 &suggested) const
{
    const TableSizeType *t = FindTableSize(name);
    if (!t)
        return false;
    suggested = t->Suggested;
    return true;
}

// Collects the distinct widths and heights in ascending order. The lists are not cleared, so
// values already in them stay and have to be in ascending order.
void FloorHeatDBItem::GetTableSizeAxes(QList<float> &xs, QList<float> &ys) const
{
    for (const TableSizeType &t : TableSizes) {
        FloorHeatInsertAscending(xs, t.x);
        FloorHeatInsertAscending(ys, t.y);
    }
}

void FloorHeatDBItem::GetSuggestedAxisFlags(QList<bool> &xFlags, QList<bool> &yFlags) const
{
    xFlags.clear();
    yFlags.clear();
    if (Suggestedx.isEmpty() && Suggestedy.isEmpty())
        return;
    QList<float> xs, ys;
    GetTableSizeAxes(xs, ys);
    if (!Suggestedx.isEmpty())
        for (float x : xs)
            xFlags << Suggestedx.contains(x);
    if (!Suggestedy.isEmpty())
        for (float y : ys)
            yFlags << Suggestedy.contains(y);
}
