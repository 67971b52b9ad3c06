/*
 * Holds the catalogue data of one radiator: size axes, main types that fix the position on every
 * axis but the last, and sub types that run along the last axis with their power and sizes. A main
 * type refers to its sub types by a run, FirstSubType and SubTypeCount, in the one shared SubTypes
 * list, so whatever changes that list must renumber the runs. A run can also be stored as a macro;
 * CreateMacro derives one, and ExpandMacros rebuilds the runs after a stream or XML load.
 * Selection first turns temperatures into a ratio with GetDT, then compares the GetPower results
 * of the sub types in a run with the required power.
 */
#include "RadiatorDBItem.h"

#include "SizeLists.h"

#include "devicedb/core/CalcCollector.h"
#include "devicedb/core/CatalogueXml.h"

#include "core/Exception.h"
#include "core/FloatFormat.h"
#include "core/ItemDictionary.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ParserStream.h"
#include "core/PrintfStringStream.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjektOptions.h"
#include "storage/TreeView.h"

#include <cmath>
#include <set>

using namespace CatalogueXml;

namespace {

// Indexed by an axis Type of 1 to 3; the empty entry 0 keeps the index equal to the type. The XML
// writers and ReadXML share these names, so a change breaks the reading of existing XML.
const char *const kAxisNames[] = {"", "Length", "Height", "Width"};

// Cuts the text at commas and stops once the rest is blank, so "3, 5,5," gives {3, 5}: duplicates
// merge and a trailing comma adds nothing. An empty part between two commas still goes to
// StrToInt.
std::set<int> IndexSet(const QString &text)
{
    std::set<int> set;
    QString rest = text;
    while (!rest.trimmed().isEmpty()) {
        const qsizetype at = rest.indexOf(QLatin1Char(','));
        const QString part = (at < 0 ? rest : rest.left(at)).trimmed();
        rest = at < 0 ? QString() : rest.mid(at + 1);
        set.insert(StrToInt(part));
    }
    return set;
}

// Later occurrences of the marker stay in the text, and a text without the marker is left
// unchanged.
void ReplaceFirst(QString &text, const QString &marker, const QString &value)
{
    const qsizetype at = text.indexOf(marker);
    if (at >= 0)
        text.replace(at, marker.size(), value);
}

// The field order is the binary format and must match ReadSubTypeRecord exactly. The same record
// also serves for the sub type part of a macro.
void WriteSubTypeRecord(MyMemoryStream &stream, const RadiatorSubType &s)
{
    stream.WriteMultiLanguageText(s.Name);
    StreamWriteShort(stream, s.DimensionIndex);
    StreamWriteFloat(stream, s.Power);
    StreamWriteFloat(stream, s.Surface);
    StreamWriteFloat(stream, s.Volume);
    StreamWriteFloat(stream, s.Exponent);
    StreamWriteShort(stream, s.Current);
    StreamWriteShort(stream, s.Length);
    StreamWriteShort(stream, s.Height);
    StreamWriteShort(stream, s.Width);
    stream.WriteString(s.EstimateCode);
}

// Mirrors WriteSubTypeRecord field by field; a new field needs a version check here, or older
// streams would be read out of step.
void ReadSubTypeRecord(MyMemoryStream &stream, RadiatorSubType &s)
{
    DeviceDBItem::ReadStreamText(stream, s.Name);
    StreamReadShort(stream, s.DimensionIndex);
    StreamReadFloat(stream, s.Power);
    StreamReadFloat(stream, s.Surface);
    StreamReadFloat(stream, s.Volume);
    StreamReadFloat(stream, s.Exponent);
    StreamReadShort(stream, s.Current);
    StreamReadShort(stream, s.Length);
    StreamReadShort(stream, s.Height);
    StreamReadShort(stream, s.Width);
    stream.ReadString(s.EstimateCode);
}

// With this option set, ReadStream and ReadXML keep macros unexpanded, and CheckValues then skips
// the run check for them. The three places depend on the same answer.
bool NoExtractMacro()
{
    return DeviceDBOptions().HasOption(QStringLiteral("NoExtractMacro"));
}

} // namespace

// An index outside the table takes the nearest end value, so {1.0, 0.98} gives 0.98 for index 5.
// An empty table gives the neutral factor 1, which lets callers multiply or divide by the result
// without a test.
float RadiatorCorrection::GetAt(int index) const
{
    if (Values.empty())
        return 1.0f;
    if (index < 0)
        return Values.front();
    return index >= int(Values.size()) ? Values.back() : Values[size_t(index)];
}

// Scales the nominal power by ratio to the power of Exponent and rounds to whole watts. With Power
// 1000, Exponent 1.3, ratio 0.5 and factor 1 it gives 406.
double RadiatorSubType::GetPower(double ratio, double factor) const
{
    return std::floor(std::pow(ratio, double(Exponent)) * (double(Power) * factor) + 0.5);
}

// Builds a three-line cell: name, power and sizes. The name line starts with "g:" for a current
// sub type and "r:" otherwise; the power line gets "r:" when it misses the requirement by more
// than 20 percent. For 1000 W required, 1200 is unmarked and 1201 is marked. A requirement of 0
// turns the power mark off.
QString RadiatorSubType::PowerCellText(double ratio, double required, double factor) const
{
    const double o = GetPower(ratio, factor);
    QString second;
    if (required > 0 && std::fabs(o - required) > 0.2 * required)
        second = QStringLiteral("r:");
    second += UserFloatToStrF(o, ffFixed, 15, 0) + QStringLiteral(" W");
    return (Current ? QStringLiteral("g:") : QStringLiteral("r:")) + Name.GetText() + QLatin1Char('\n') + second +
           QLatin1Char('\n') + QString::number(Length) + QLatin1Char('x') + QString::number(Height) +
           QLatin1Char('x') + QString::number(Width);
}

// Any type other than 1 or 2 yields Width here, so callers must make sure of the range 1 to 3
// before they write through the reference.
qint16 &RadiatorSubType::Dimension(int axisType)
{
    return axisType == 1 ? Length : axisType == 2 ? Height : Width;
}

// Unlike the writable overload, this one answers 0 for a type outside 1 to 3.
qint16 RadiatorSubType::Dimension(int axisType) const
{
    return axisType == 1 ? Length : axisType == 2 ? Height : axisType == 3 ? Width : 0;
}

// Each setting keeps its default when the options object behind it is not there, so this also
// works before the options are loaded.
RadiatorChoiceSettings RadiatorChoiceSettings::FromProgram()
{
    RadiatorChoiceSettings settings;
    if (const TProjektOptions *options = Program().ProjektOptions)
        settings.Nearest = options->Radiator.Nearest != 0;
    if (const TProgramOptions *options = Program().ProgramOptions)
        settings.OnlyCurrent = options->OnlyCurrentRadiators;
    return settings;
}

// --- Main types -------------------------------------------------------------------

qint16 RadiatorMainType::ExpandMacro(const RadiatorDBItem &item, std::vector<RadiatorSubType> &subTypes, qint16 first)
{
    // An inactive macro leaves FirstSubType and SubTypeCount alone; the run of an explicit main
    // type is handled by ExpandMacros.
    if (!Macro.IsActive())
        return 0;
    // The new sub types are appended, so first has to be the size of subTypes at the call.
    // Otherwise the run would point at the wrong entries.
    FirstSubType = first;
    SubTypeCount = 0;
    const std::set<int> exceptions = IndexSet(Macro.Exceptions);
    const std::set<int> notCurrents = IndexSet(Macro.NotCurrents);
    const RadiatorDimensionList &last = item.LastAxis();
    // Both ends are included. From 2, To 5 and Exceptions "3" produce sub types for the axis
    // indexes 2, 4 and 5.
    for (int t = Macro.From; t <= Macro.To; ++t) {
        if (exceptions.count(t))
            continue;
        // The range test comes after the exceptions, so an excluded index may lie outside the axis
        // without raising an error.
        if (t < 0 || t >= int(last.Dimensions.size()))
            RaiseCatalogueError(QStringLiteral("IDS_XMLPARSERERROR+2"), {MainTypeName.GetText()});
        // Copies just the sub type part of the macro. Its Power, Surface and Volume are slopes at
        // this point and become real values further down.
        RadiatorSubType s = Macro;
        s.DimensionIndex = qint16(t);
        s.Current = notCurrents.count(t) ? 0 : 1;
        // Sizes that belong to the other axes come from the axis entry the main type points to,
        // but only where the macro has 0. A size given in the macro itself wins.
        for (int k = 0; k < item.DimensionCount - 1; ++k) {
            const RadiatorDimensionList &axis = item.DimensionLists[size_t(k)];
            if (axis.Type < 1 || axis.Type > 3)
                continue;
            const int index = DimensionIndex[size_t(k)];
            if (s.Dimension(axis.Type) == 0 && index >= 0 && index < int(axis.Dimensions.size()))
                s.Dimension(axis.Type) = axis.Dimensions[size_t(index)].Value;
        }
        const OneRadiatorDimension &entry = last.Dimensions[size_t(t)];
        const float v = entry.Value;
        // x is the multiplier for power, surface and volume. For a last axis without a type it
        // stays the plain entry value.
        float x = v;
        if (last.Type >= 1 && last.Type <= 3) {
            qint16 &dim = s.Dimension(last.Type);
            // A nonzero size in the macro is a step per unit of the entry value: step 60, value 10
            // and SizeCorrection 5 give 605, and x stays 10. With size 0 the entry value is the
            // size itself and the slopes count per 1000, so value 1200 gives size 1200 and x =
            // 1.2.
            if (dim != 0) {
                dim = qint16(int(dim * v + Macro.SizeCorrection));
            } else {
                dim = qint16(v);
                x = v / 1000.0f;
            }
        }
        // The correction factor scales the proportional part and not the constant offset.
        // CreateMacro checks its result with the same formula, so the two must change together.
        s.Power = item.Corrections.GetAt(t) * s.Power * x + Macro.PowerCorrection;
        s.Surface = s.Surface * x + Macro.SurfaceCorrection;
        s.Volume = s.Volume * x + Macro.VolumeCorrection;
        TMultiLanguageStringItem name;
        // The placeholder is filled in each language of the name, with the same axis text every
        // time.
        for (const TMultiLanguageStringSubItem &e : s.Name.Entries()) {
            QString text = e.Text;
            ReplaceFirst(text, QStringLiteral("{S}"), entry.DimensionString.GetText());
            name.SetText(e.Language, text);
        }
        s.Name = name;
        // {S} has precedence: the axis entry's own estimate code is inserted for {E} only when the
        // code holds no {S}.
        if (s.EstimateCode.contains(QLatin1String("{S}")))
            ReplaceFirst(s.EstimateCode, QStringLiteral("{S}"), entry.DimensionString.GetText());
        else
            ReplaceFirst(s.EstimateCode, QStringLiteral("{E}"), entry.EstimateCode);
        subTypes.push_back(s);
        ++SubTypeCount;
    }
    return SubTypeCount;
}

// Returns an index into item.SubTypes, or -1. A keep of 0 or more asks for the sub type at that
// last-axis index and ignores power; a negative keep chooses by power.
int RadiatorMainType::SelectSubTypeForPower(const RadiatorDBItem &item, double ratio, int keep, double required,
                                            double factor, const RadiatorChoiceSettings &settings) const
{
    const int first = FirstSubType;
    const int end = first + SubTypeCount;
    if (keep >= 0) {
        for (int i = first; i < end; ++i)
            if (item.SubTypes[size_t(i)].DimensionIndex == keep)
                return i;
        return -1;
    }
    int best = -1;
    // Holds the distance from the required power in nearest mode, and otherwise the signed
    // surplus, which is negative while the best candidate is too weak.
    double bestMeasure = 0;
    for (int i = first; i < end; ++i) {
        const RadiatorSubType &s = item.SubTypes[size_t(i)];
        const double o = s.GetPower(ratio, factor);
        bool take = false;
        if (best < 0) {
            take = true;
        } else {
            // With OnlyCurrent, a current sub type displaces a non-current one whatever its power,
            // and the reverse is barred. A non-current one can still be returned when the run has
            // no current one.
            const bool bestCurrent = item.SubTypes[size_t(best)].Current != 0;
            const bool preferred = settings.OnlyCurrent && s.Current && !bestCurrent;
            const bool barred = settings.OnlyCurrent && !s.Current && bestCurrent;
            // For 1000 W and a run of 800, 950, 1100 and 1300, nearest mode picks 950. The other
            // mode moves on while the best falls short and stays at 1100. That is the smallest
            // sufficient one only because the run rises in power; if none suffices, the last
            // eligible one is kept.
            if (settings.Nearest)
                take = !barred && (std::fabs(o - required) < bestMeasure || preferred);
            else
                take = !barred && (bestMeasure < 0 || preferred);
        }
        if (take) {
            best = i;
            bestMeasure = settings.Nearest ? std::fabs(o - required) : o - required;
        }
    }
    return best;
}

// Returns a position relative to FirstSubType, not an index into SubTypes as SelectSubTypeForPower
// does; callers must add FirstSubType. The result is -1 when the run is empty or no sub type lies
// within lo to hi, both included, on the last axis.
int RadiatorMainType::FindNearestSubType(const RadiatorDBItem &item, double required, double ratio, double factor,
                                         bool useRange, int lo, int hi, double &output) const
{
    int best = -1;
    output = 0;
    for (int j = 0; j < SubTypeCount; ++j) {
        const RadiatorSubType &s = item.SubTypes[size_t(FirstSubType + j)];
        if (useRange && (s.DimensionIndex < lo || s.DimensionIndex > hi))
            continue;
        const double o = s.GetPower(ratio, factor);
        // The strict comparison keeps the earlier sub type when two are equally far from the
        // required power.
        if (best < 0 || std::fabs(required - o) < std::fabs(required - output)) {
            best = j;
            output = o;
        }
        // Once the chosen output covers the requirement, a run that rises in power can only move
        // further away, so the search ends. In a run of another order, later and nearer sub types
        // would be missed.
        if (output >= required)
            break;
    }
    return best;
}

QString RadiatorMainType::PowerCellText(const RadiatorDBItem &item, double ratio, int keep, double required,
                                        double factor, const RadiatorChoiceSettings &settings) const
{
    const int s = SelectSubTypeForPower(item, ratio, keep, required, factor, settings);
    // The text for a main type without a match has the same form as the empty cell of
    // FillPowerTable, so the two look alike in the table.
    if (s < 0)
        return QStringLiteral(" \n-");
    return item.SubTypes[size_t(s)].PowerCellText(ratio, required, factor);
}

// --- Item ---------------------------------------------------------------------------

RadiatorDBItem::RadiatorDBItem(const QString &name, const QString &path) : DeviceDBItem(ItemType, name, path) {}

// Returns the working temperature difference relative to DTOrigin, the ratio that GetPower
// expects. For 80/60/20 and DTOrigin 50 the arithmetic form gives (70 - 20) / 50 = 1.
float RadiatorDBItem::GetDT(float tf, float tr, float ti) const
{
    // Requires tf > tr > ti, which keeps the logarithm below defined and nonzero. The negated form
    // also refuses NaN. Callers have to expect the exception, as SelectRadiator does.
    if (!(tf > tr && tf > ti && tr > ti))
        throw Exception(Languages().TextOrKey(QStringLiteral("IDS_DTLOGERROR")) + QLatin1Char(' ') +
                        UserFloatToStrF(tf, ffGeneral, 4, 0) + QLatin1Char('/') + UserFloatToStrF(tr, ffGeneral, 4, 0) +
                        QLatin1Char('/') + UserFloatToStrF(ti, ffGeneral, 4, 0));
    // The logarithmic mean for 80/60/20 is 20 / ln(60 / 40), about 49.33. A DTOrigin of exactly 60
    // is replaced by 59.44 as the divisor; other values are used as they are.
    if (DTLog == 1) {
        const double d = (double(tf) - tr) / std::log((double(tf) - ti) / (double(tr) - ti));
        return float(DTOrigin == 60.0f ? d / 59.44 : d / DTOrigin);
    }
    return float(((double(tf) + tr) / 2 - ti) / DTOrigin);
}

// The index counts over the whole SubTypes list, not within a main type, and is not checked;
// FindSubType returns a fitting one.
double RadiatorDBItem::GetSubTypeValue(int index, double ratio, double factor) const
{
    return SubTypes[size_t(index)].GetPower(ratio, factor);
}

// Takes the same unchecked list-wide index as GetSubTypeValue.
void RadiatorDBItem::GetSubTypeDimensions(int index, qint16 &length, qint16 &height, qint16 &width) const
{
    const RadiatorSubType &s = SubTypes[size_t(index)];
    length = s.Length;
    height = s.Height;
    width = s.Width;
}

// The index is a position in MainTypes, such as FindSubType stores through its pointer, and is not
// checked.
float RadiatorDBItem::GetMainTypeKv(int index) const
{
    return MainTypes[size_t(index)].kvValue;
}

// Returns the first sub type with this displayed name, whichever main type it belongs to, or -1.
// The pointer is written only on success and with main types present, so callers preset it to -1
// and test it.
int RadiatorDBItem::FindSubType(const QString &name, int *mainType) const
{
    for (size_t i = 0; i < SubTypes.size(); ++i) {
        if (SubTypes[i].Name.GetText() != name)
            continue;
        if (mainType && !MainTypes.empty()) {
            // Walks to the first main type whose run ends beyond i. With runs 0 to 4 and 5 to 9,
            // index 5 fails 0 + 5 > 5 and lands on the second. This needs the runs in the order of
            // MainTypes; the last main type is taken if none fits.
            int m = 0;
            while (m + 1 < int(MainTypes.size()) &&
                   !(MainTypes[size_t(m)].FirstSubType + MainTypes[size_t(m)].SubTypeCount > int(i)))
                ++m;
            *mainType = m;
        }
        return int(i);
    }
    return -1;
}

// Bigger means the next place in the same run; powers and sizes are not compared. At the end of
// the run, or for an unknown name, the result is false and name keeps its value.
bool RadiatorDBItem::GetNextBiggerSubType(QString &name) const
{
    int m = -1;
    const int i = FindSubType(name, &m);
    if (i < 0 || m < 0)
        return false;
    const RadiatorMainType &t = MainTypes[size_t(m)];
    if (i + 1 < t.FirstSubType + t.SubTypeCount) {
        name = SubTypes[size_t(i + 1)].Name.GetText();
        return true;
    }
    return false;
}

// The counterpart of GetNextBiggerSubType: it stops at FirstSubType, so it does not slip into the
// run of the preceding main type.
bool RadiatorDBItem::GetNextSmallerSubType(QString &name) const
{
    int m = -1;
    const int i = FindSubType(name, &m);
    if (i < 0 || m < 0)
        return false;
    if (i - 1 >= MainTypes[size_t(m)].FirstSubType) {
        name = SubTypes[size_t(i - 1)].Name.GetText();
        return true;
    }
    return false;
}

// An unknown name gives 0, which a caller cannot tell from a sub type whose volume is 0.
float RadiatorDBItem::GetSubTypeVolume(const QString &name) const
{
    const int i = FindSubType(name);
    return i < 0 ? 0 : SubTypes[size_t(i)].Volume;
}

float RadiatorDBItem::GetSubTypeSurface(const QString &name) const
{
    const int i = FindSubType(name);
    return i < 0 ? 0 : SubTypes[size_t(i)].Surface;
}

// The pointer refers into MainTypes and is valid only until that list changes. With duplicate
// names the first one is found.
const RadiatorMainType *RadiatorDBItem::FindMainType(const QString &name) const
{
    for (const RadiatorMainType &t : MainTypes)
        if (t.MainTypeName.GetText() == name)
            return &t;
    return nullptr;
}

// The index b counts only with three axes. With two it is ignored, since such a main type has a
// single index, and callers pass 0.
const RadiatorMainType *RadiatorDBItem::FindMainTypeByIndexes(int a, int b) const
{
    for (const RadiatorMainType &t : MainTypes)
        if (t.DimensionIndex[0] == a && (DimensionCount != 3 || t.DimensionIndex[1] == b))
            return &t;
    return nullptr;
}

// Gives the range and the zero-based place of a sub type in its run. For a run of 6 that starts at
// 12, list index 14 yields maximum 5 and position 2. An unknown name yields 0 for both.
void RadiatorDBItem::SetSubTypeUpDown(const QString &name, int &maximum, int &position) const
{
    int m = -1;
    const int i = FindSubType(name, &m);
    if (i < 0 || m < 0) {
        maximum = 0;
        position = 0;
        return;
    }
    maximum = MainTypes[size_t(m)].SubTypeCount - 1;
    position = i - MainTypes[size_t(m)].FirstSubType;
}

QStringList RadiatorDBItem::MainTypeNames() const
{
    QStringList names;
    for (const RadiatorMainType &t : MainTypes)
        names << t.MainTypeName.GetText();
    return names;
}

// With two axes the list stays empty, because there the first axis alone tells the main types
// apart.
QStringList RadiatorDBItem::FirstDimensionNames() const
{
    QStringList names;
    if (DimensionCount > 2)
        for (const OneRadiatorDimension &d : DimensionLists[0].Dimensions)
            names << d.DimensionString.GetText();
    return names;
}

// The optional automatic entry comes first, which shifts the sub types by one against their place
// in the run. An unknown main type adds no names.
QStringList RadiatorDBItem::SubTypeNames(const QString &mainType, bool withAuto) const
{
    QStringList names;
    if (withAuto)
        names << Languages().TextOrKey(QStringLiteral("IDS_AUTO"));
    if (const RadiatorMainType *t = FindMainType(mainType))
        for (int i = t->FirstSubType; i < t->FirstSubType + t->SubTypeCount; ++i)
            names << SubTypes[size_t(i)].Name.GetText();
    return names;
}

// Returns a sub type name, or an empty string for an unknown main type or an empty run. Unlike
// SelectSubTypeForPower it pays no attention to whether a sub type is current.
QString RadiatorDBItem::ChooseSubTypeByPower(const QString &mainType, double required, bool nearest, double ratio,
                                             double factor) const
{
    const RadiatorMainType *t = nullptr;
    for (const RadiatorMainType &m : MainTypes)
        if (QString::localeAwareCompare(m.MainTypeName.GetText(), mainType) == 0 && m.MainTypeName.GetText() == mainType) {
            t = &m;
            break;
        }
    if (!t)
        return {};
    QString result;
    bool taken = false;
    double best = 0;
    for (int i = t->FirstSubType; i < t->FirstSubType + t->SubTypeCount; ++i) {
        const RadiatorSubType &s = SubTypes[size_t(i)];
        const double o = s.GetPower(ratio, factor);
        // The first sub type is taken unconditionally, so a run that cannot reach the required
        // power still gives a result.
        bool take = !taken;
        if (taken) {
            // For 1000 W and outputs of 800, 950 and 1100, nearest mode keeps 950. The other mode
            // climbs to 1100, and in a run that is too weak it ends with the strongest sub type.
            if (nearest)
                take = std::fabs(required - o) < std::fabs(required - best);
            else if (best > required)
                take = required <= o && o < best;
            else
                take = o > best;
        }
        if (take) {
            taken = true;
            result = s.Name.GetText();
            best = o;
        }
        // Ends at the first chosen sub type that covers the requirement, so the result depends on
        // the run rising in power.
        if (taken && best >= required)
            break;
    }
    return result;
}

// Fills cells row by row, so the cell of row r and column c is at r * columns.size() + c. The
// meaning of index depends on bySize: a plain first-axis index when set, otherwise 0 for the whole
// first axis or an index plus one.
void RadiatorDBItem::FillPowerTable(QStringList &cells, QStringList &rows, QStringList &columns, double ratio,
                                    double factor, bool bySize, double required, int index,
                                    const RadiatorChoiceSettings &settings) const
{
    cells.clear();
    rows.clear();
    columns.clear();
    const auto texts = [](const RadiatorDimensionList &axis) {
        QStringList list;
        for (const OneRadiatorDimension &d : axis.Dimensions)
            list << d.DimensionString.GetText();
        return list;
    };
    const QString none = QStringLiteral(" \n-");
    // In this layout the rows are the last-axis entries and the columns the axis before it. The
    // row number goes on as keep, so a cell shows exactly that size and is not chosen by power.
    // With two axes index is not used.
    if (bySize) {
        rows = texts(LastAxis());
        columns = texts(DimensionLists[DimensionCount == 3 ? 1 : 0]);
        for (int i = 0; i < rows.size(); ++i)
            for (int j = 0; j < columns.size(); ++j) {
                const RadiatorMainType *t =
                    DimensionCount == 3 ? FindMainTypeByIndexes(index, j) : FindMainTypeByIndexes(j, 0);
                cells << (t ? t->PowerCellText(*this, ratio, i, required, factor, settings) : none);
            }
        return;
    }
    const QStringList first = texts(DimensionLists[0]);
    // Index 0 lists the whole first axis, while index 3 gives a single row for entry 2. The lookup
    // of the main type below uses the same shift by one.
    if (index == 0)
        rows = first;
    else
        rows << first.value(index - 1);
    // Two axes leave no second index, so a single "-" column keeps the grid two-dimensional.
    if (DimensionCount == 3)
        columns = texts(DimensionLists[1]);
    else
        columns << QStringLiteral("-");
    for (int k = 0; k < rows.size(); ++k)
        for (int l = 0; l < columns.size(); ++l) {
            const RadiatorMainType *t = FindMainTypeByIndexes(index != 0 ? index - 1 : k, l);
            // A keep of -1 lets each main type pick its own sub type for the required power.
            cells << (t ? t->PowerCellText(*this, ratio, -1, required, factor, settings) : none);
        }
}

// Answers a selection request by adding a Result child to the command node. The node stays without
// one if Power is not positive, nothing fits, or an Exception is raised on the way, for instance
// by GetDT for temperatures in the wrong order.
void RadiatorDBItem::SelectRadiator(XmlNode command) const
{
    try {
        float power = 0;
        ReadXmlAttrFloat(command, QStringLiteral("Power"), power);
        if (!(power > 0))
            return;
        // These starting values describe 80/60/20 with a tolerance of 50 W. With DTOrigin 50 and
        // the arithmetic mean they correspond to a ratio of 1.
        float forward = 80.0f;
        float backward = 60.0f;
        float room = 20.0f;
        float correction = 1.0f;
        float enabledDifferent = 50.0f;
        QString limits;
        QString enabledDims;
        ReadXmlAttrFloat(command, QStringLiteral("ForwardTemp"), forward);
        ReadXmlAttrFloat(command, QStringLiteral("BackwardTemp"), backward);
        ReadXmlAttrFloat(command, QStringLiteral("RoomTemp"), room);
        ReadXmlAttrFloat(command, QStringLiteral("CorrectionFactor"), correction);
        ReadXmlAttrFloat(command, QStringLiteral("EnabledDifferent"), enabledDifferent);
        ReadXmlAttrText(command, QStringLiteral("Limits"), limits);
        ReadXmlAttrText(command, QStringLiteral("EnabledDims"), enabledDims);
        const double ratio = GetDT(forward, backward, room);
        bool useRange = false;
        int lo = 0;
        int hi = 0;
        // Limits holds the first and last allowed index on the last axis, not sizes: "2,7" admits
        // the entries 2 to 7, both included. A blank text means no restriction.
        if (!limits.trimmed().isEmpty()) {
            const qsizetype at = limits.indexOf(QLatin1Char(','));
            lo = StrToInt(limits.left(at).trimmed());
            hi = StrToInt(at < 0 ? QString() : limits.mid(at + 1).trimmed());
            useRange = true;
        }
        // EnabledDims separates axes by semicolons and indexes by commas: "0,2;1" allows entries 0
        // and 2 of the first axis and entry 1 of the second.
        const QStringList parts = enabledDims.split(QLatin1Char(';'));
        const auto enabled = [&](int axis) {
            QList<int> list;
            const QString part = parts.value(axis).trimmed();
            // A blank or absent part allows the whole axis. QStringList::value returns an empty
            // string past the end, so a text with fewer parts needs no extra test.
            if (part.isEmpty()) {
                for (int i = 0; i < int(DimensionLists[size_t(axis)].Dimensions.size()); ++i)
                    list << i;
            } else {
                for (const QString &p : part.split(QLatin1Char(',')))
                    list << StrToInt(p.trimmed());
            }
            return list;
        };
        const QList<int> first = enabled(0);
        // With two axes a single dummy index makes the inner loop run once; FindMainTypeByIndexes
        // ignores it.
        const QList<int> second = DimensionCount == 3 ? enabled(1) : QList<int>{0};
        const RadiatorSubType *best = nullptr;
        double bestOutput = 0;
        double bestDistance = 0;
        // Takes the first main type that comes within the tolerance, not the best of them all. For
        // 1000 W and a tolerance of 50, an output of 1020 ends the search even if a later one
        // would give 1000. The order of the indexes in EnabledDims is therefore a priority.
        for (int a : first) {
            for (int b : second) {
                const RadiatorMainType *t = FindMainTypeByIndexes(a, b);
                if (!t)
                    continue;
                double o = 0;
                const int p = t->FindNearestSubType(*this, power, ratio, correction, useRange, lo, hi, o);
                if (p < 0)
                    continue;
                if (!best || std::fabs(power - o) < bestDistance) {
                    // The position p is relative to the run, hence the added FirstSubType. The
                    // pointer stays valid because this method does not change SubTypes.
                    best = &SubTypes[size_t(t->FirstSubType + p)];
                    bestOutput = o;
                    bestDistance = std::fabs(power - o);
                }
                if (bestDistance < enabledDifferent)
                    break;
            }
            // The break inside only leaves the loop over b, so the condition is repeated here to
            // leave the outer loop as well.
            if (best && bestDistance < enabledDifferent)
                break;
        }
        if (!best)
            return;
        XmlNode result = command.AddChild(QStringLiteral("Result"));
        result.SetAttribute(QStringLiteral("Type"), best->Name.GetText());
        // The output is the power at the requested temperatures including the correction factor,
        // not the nominal power of the sub type.
        WriteXmlAttrFloat(result, QStringLiteral("Power"), float(bestOutput), ffGeneral, 5, 1);
        WriteXmlAttrInt(result, QStringLiteral("Length"), best->Length);
        WriteXmlAttrInt(result, QStringLiteral("Height"), best->Height);
        // Width is passed on under the attribute name Deep, which readers of the result have to
        // use.
        WriteXmlAttrInt(result, QStringLiteral("Deep"), best->Width);
    } catch (const Exception &) {
        // A request the radiator cannot serve has no result.
    }
}

// Writes the axes with the element names that ReadXML reads. Value and EstimateCode are left out
// when they carry nothing, and an axis type outside 1 to 3 is written as an empty name.
void RadiatorDBItem::WriteDimensionListsXml(XmlNode node) const
{
    for (int k = 0; k < DimensionCount; ++k) {
        const RadiatorDimensionList &axis = DimensionLists[size_t(k)];
        XmlNode array = node.AddChild(QStringLiteral("DimensionArray"));
        array.SetAttribute(QStringLiteral("Type"),
                           axis.Type >= 1 && axis.Type <= 3 ? QString::fromLatin1(kAxisNames[axis.Type]) : QString());
        for (const OneRadiatorDimension &d : axis.Dimensions) {
            XmlNode entry = AddXmlTextChild(array, QStringLiteral("DimensionString"), d.DimensionString.GetText(), true);
            if (d.Value > 0)
                WriteXmlAttrInt(entry, QStringLiteral("Value"), d.Value);
            if (!d.EstimateCode.isEmpty())
                WriteXmlAttrText(entry, QStringLiteral("EstimateCode"), d.EstimateCode);
        }
    }
}

namespace {

// The pattern of a text around the last-axis text: the text with the first
// agreeing occurrence replaced by the placeholder. Empty when none agrees.
QString CommonPattern(const std::vector<QString> &texts, const std::vector<QString> &parts, const QString &placeholder)
{
    // Both lists run in parallel, one entry per sub type, and must not be empty because front() is
    // read at once.
    const QString &first = texts.front();
    if (parts.front().isEmpty())
        return {};
    // The size text may also occur in the fixed part, so each occurrence is tried. For "600x600"
    // and "600x800" with parts "600" and "800", position 0 gives "{S}x600" against "{S}x800" and
    // fails; position 4 gives "600x{S}" for both.
    for (qsizetype p = first.indexOf(parts.front()); p >= 0; p = first.indexOf(parts.front(), p + 1)) {
        const QString pattern = QString(first).replace(p, parts.front().size(), placeholder);
        bool agree = true;
        for (size_t j = 1; j < texts.size() && agree; ++j)
            agree = QString(texts[j]).replace(p, parts[j].size(), placeholder) == pattern;
        if (agree)
            return pattern;
    }
    return {};
}

} // namespace

// Condenses the run into a macro that ExpandMacro can unfold again. The result is 0 on success,
// otherwise the number that GenerateMacros adds to the message key. A failure can come late, when
// Macro, the last axis type and empty axis values have already been changed.
int RadiatorMainType::CreateMacro(RadiatorDBItem &item)
{
    const int f = FirstSubType;
    const int n = SubTypeCount;
    // The slopes need two points, so a single sub type cannot be expressed as a macro.
    if (n < 2)
        return 1;
    RadiatorDimensionList &last = item.LastAxis();
    const auto sub = [&](int j) -> const RadiatorSubType & { return item.SubTypes[size_t(f + j)]; };
    // Looks up the last-axis entry of the j-th sub type. It returns a writable reference because
    // the loop below fills in missing values; a bad index raises an error instead of returning a
    // number.
    const auto entry = [&](int j) -> OneRadiatorDimension & {
        const int index = sub(j).DimensionIndex;
        if (index < 0 || index >= int(last.Dimensions.size()))
            RaiseCatalogueError(QStringLiteral("IDS_XMLPARSERERROR+2"), {sub(j).Name.GetText()});
        return last.Dimensions[size_t(index)];
    };
    RadiatorSubTypeMacro &m = Macro;
    // Takes the first sub type as the pattern. The exponent and fixed sizes stay as copied, and
    // the rest of the run is compared with them below.
    static_cast<RadiatorSubType &>(m) = sub(0);
    // The first size that differs between the first two sub types is taken as the one that varies
    // along the run. The loop below makes sure that the other two stay constant.
    int varying = 0;
    for (int type = 1; type <= 3 && varying == 0; ++type)
        if (sub(0).Dimension(type) != sub(1).Dimension(type))
            varying = type;
    if (varying == 0)
        return 2;
    // Size 0 tells ExpandMacro to use the axis value itself as the size. It becomes a step further
    // down if the axis values turn out not to be sizes.
    m.Dimension(varying) = 0;
    const int vFirst = sub(0).Dimension(varying);
    const int vLast = sub(n - 1).Dimension(varying);
    // An axis with type 0 adopts the varying size. One already tied to another size refuses the
    // macro, since the axis is shared by the main types.
    if (last.Type != varying && last.Type != 0)
        return 3;
    last.Type = qint16(varying);
    const int iFirst = entry(0).Value;
    const int iLast = entry(n - 1).Value;
    int step = 1;
    // Axis values that differ from the sizes at both ends are treated as counts, and size = step *
    // value + SizeCorrection is solved from the two ends. Values 10 and 20 with sizes 605 and 1205
    // give the correction (605 * 20 - 1205 * 10) / 10 = 5 and the step (605 - 5) / 10 = 60.
    if (iFirst != 0 && iLast != 0 && iFirst != vFirst && iLast != vLast) {
        if (iLast == iFirst)
            return 13;
        m.SizeCorrection = qint16((vFirst * iLast - vLast * iFirst) / (iLast - iFirst));
        step = (vFirst - m.SizeCorrection) / iFirst;
        // A step of 0 would divide by zero in the loop below and would read as "no step" in
        // ExpandMacro.
        if (step == 0)
            return 13;
        m.Dimension(varying) = qint16(step);
    }
    m.From = sub(0).DimensionIndex;
    m.To = sub(n - 1).DimensionIndex;
    m.Exceptions.clear();
    m.NotCurrents.clear();
    m.Power = 0;
    // Starts one before the first index, so the gap loop below adds nothing for the first sub
    // type.
    int t = sub(0).DimensionIndex - 1;
    // Without a step the slopes count per 1000 of size, matching ExpandMacro; with a step the
    // plain axis value is used.
    const auto xOf = [&](int j) {
        double x = entry(j).Value;
        return step == 1 ? x / 1000 : x;
    };
    const auto append = [](QString &list, int value) {
        if (!list.isEmpty())
            list += QLatin1Char(',');
        list += QString::number(value);
    };
    double powerSum = 0;
    for (int j = 0; j < n; ++j) {
        const RadiatorSubType &s = sub(j);
        if (s.Exponent != m.Exponent)
            return 4;
        for (int type = 1; type <= 3; ++type)
            if (type != varying && s.Dimension(type) != m.Dimension(type))
                return 5;
        // Works back from the size to the axis value: size 665 with correction 5 and step 60 gives
        // 11. An axis value that is already set has to agree, otherwise the macro could not
        // reproduce the size.
        const int a = (s.Dimension(varying) - m.SizeCorrection) / step;
        OneRadiatorDimension &e = entry(j);
        if (e.Value != 0 && e.Value != a)
            return 6;
        // Must come before xOf(j), which reads this very entry and would otherwise see 0.
        if (e.Value == 0)
            e.Value = qint16(a);
        const double x = xOf(j);
        if (x == 0)
            return 13;
        // Adds up the power per unit of x with the correction factor taken out; the mean becomes
        // the slope when a correction table exists.
        powerSum += s.Power / item.Corrections.GetAt(s.DimensionIndex) / x;
        // Indexes have to rise strictly, because a macro can only walk from From to To. A repeated
        // or falling index is refused.
        if (s.DimensionIndex <= t)
            return 14;
        // Collects the skipped indexes: a run at 2, 3 and 6 gives Exceptions "4,5". Afterwards t
        // equals the current index, which the rising check of the next round relies on.
        while (++t < s.DimensionIndex)
            append(m.Exceptions, t);
        if (s.Current == 0)
            append(m.NotCurrents, s.DimensionIndex);
    }
    const double xFirst = xOf(0);
    const double xLast = xOf(n - 1);
    // The line through the first and last sub type divides by this difference.
    if (xLast == xFirst)
        return 13;
    const RadiatorSubType &first = sub(0);
    const RadiatorSubType &lastSub = sub(n - 1);
    // With a correction table the power is a pure proportion, using the mean found above. Without
    // one it is a line through both ends: 620 W at 0.4 and 3020 W at 2.0 give slope 1500 and
    // offset 20. An offset below 1 W is dropped as rounding.
    if (!item.Corrections.Values.empty()) {
        m.Power = float(powerSum / n);
    } else {
        const double slope = (lastSub.Power - first.Power) / (xLast - xFirst);
        m.Power = float(slope);
        m.PowerCorrection = float(first.Power - xFirst * slope);
        if (std::fabs(m.PowerCorrection) < 1.0f)
            m.PowerCorrection = 0;
    }
    // Puts the same line through both ends for another field, chosen by member pointer, and drops
    // offsets below 0.01.
    const auto linear = [&](float RadiatorSubType::*field, float &slopeOut, float &correction) {
        const double slope = (lastSub.*field - first.*field) / (xLast - xFirst);
        slopeOut = float(slope);
        correction = float(first.*field - xFirst * slope);
        if (std::fabs(correction) < 0.01f)
            correction = 0;
    };
    linear(&RadiatorSubType::Surface, m.Surface, m.SurfaceCorrection);
    linear(&RadiatorSubType::Volume, m.Volume, m.VolumeCorrection);
    // The line was fitted mostly to the ends, so each sub type is now recomputed and compared. The
    // macro fails only if both the absolute and the relative limit are exceeded: 3 W off fails at
    // 1500 W (0.2 percent) but passes at 3500 W (0.09 percent).
    for (int j = 0; j < n; ++j) {
        const RadiatorSubType &s = sub(j);
        const double x = xOf(j);
        const double c = item.Corrections.GetAt(s.DimensionIndex);
        double d = std::fabs(s.Power - c * (m.Power * x) - m.PowerCorrection);
        if (d > 2.0 && d / s.Power > 0.001)
            return 8;
        // A surface of 0 is not compared, which also avoids dividing by it; the volume below is
        // treated alike.
        if (s.Surface > 0) {
            d = std::fabs(s.Surface - m.Surface * x - m.SurfaceCorrection);
            if (d > 0.02 && d / s.Surface > 0.01)
                return 9;
        }
        if (s.Volume > 0) {
            d = std::fabs(s.Volume - m.Volume * x - m.VolumeCorrection);
            if (d > 0.02 && d / s.Volume > 0.01)
                return 10;
        }
    }
    std::vector<QString> names;
    std::vector<QString> texts;
    for (int j = 0; j < n; ++j) {
        names.push_back(sub(j).Name.GetText());
        texts.push_back(entry(j).DimensionString.GetText());
    }
    // The names must share one pattern around the axis text, because ExpandMacro can only vary
    // that one place.
    const QString name = CommonPattern(names, texts, QStringLiteral("{S}"));
    if (name.isEmpty())
        return 11;
    m.Name.SetText(BaseLanguageCode(), name);
    m.EstimateCode.clear();
    bool anyCode = false;
    // Estimate codes are optional. If the whole run lacks them the macro's code stays empty, but a
    // single code is enough to demand a common pattern.
    for (int j = 0; j < n; ++j)
        anyCode = anyCode || !sub(j).EstimateCode.isEmpty();
    if (anyCode) {
        // The first axis entry decides for the whole axis whether it has codes of its own. If so,
        // the pattern is built with {E}, otherwise with {S} around the axis text; ExpandMacro
        // replaces both.
        const bool codes = !last.Dimensions.empty() && !last.Dimensions[0].EstimateCode.isEmpty();
        std::vector<QString> estimates;
        std::vector<QString> parts;
        for (int j = 0; j < n; ++j) {
            estimates.push_back(sub(j).EstimateCode);
            parts.push_back(codes ? entry(j).EstimateCode : entry(j).DimensionString.GetText());
        }
        const QString code = CommonPattern(estimates, parts, codes ? QStringLiteral("{E}") : QStringLiteral("{S}"));
        if (code.isEmpty())
            return 12;
        m.EstimateCode = code;
    }
    return 0;
}

// Turns the explicit runs into macros and empties SubTypes. On failure it shows a message, returns
// false and keeps SubTypes, though macros made for earlier main types remain.
bool RadiatorDBItem::GenerateMacros()
{
    const auto fail = [](int number, const QString &caption) {
        ShowMessageBox(nullptr,
                       Languages().TextOrKey(QStringLiteral("IDS_RADMACROCREATIONERRORS+") + QString::number(number)),
                       MB_ICONEXCLAMATION | MB_OK, caption);
        return false;
    };
    for (RadiatorMainType &t : MainTypes) {
        // A macro that is already active is kept as it is, so a repeated call after a failure
        // continues with the remaining main types.
        if (t.Macro.IsActive())
            continue;
        const int r = t.CreateMacro(*this);
        if (r != 0) {
            // CreateMacro may have set From before it failed, so it is put back to -1.
            t.Macro.From = -1;
            return fail(r, t.MainTypeName.GetText());
        }
    }
    // Moves sizes shared by main types from their macros to the axis entries. If the macros at one
    // entry have Height 600, the entry gets Value 600 and the macros get 0, which ExpandMacro
    // fills from the entry again.
    for (int k = 0; k < DimensionCount - 1; ++k) {
        RadiatorDimensionList &axis = DimensionLists[size_t(k)];
        if (axis.Type < 1 || axis.Type > 3)
            continue;
        for (int e = 0; e < int(axis.Dimensions.size()); ++e) {
            int w = 0;
            bool differs = false;
            for (const RadiatorMainType &t : MainTypes) {
                if (t.DimensionIndex[size_t(k)] != e)
                    continue;
                const int value = t.Macro.Dimension(axis.Type);
                // Zero stands for "no size seen yet". A zero that follows a real size counts as a
                // difference and keeps the sizes in the macros.
                if (w == 0)
                    w = value;
                else if (value != w)
                    differs = true;
            }
            if (w == 0 || differs)
                continue;
            OneRadiatorDimension &entry = axis.Dimensions[size_t(e)];
            // An axis value that contradicts the macros stops the conversion, because the entry
            // can hold just one size.
            if (entry.Value != 0 && entry.Value != w)
                return fail(7, entry.DimensionString.GetText());
            entry.Value = qint16(w);
            for (RadiatorMainType &t : MainTypes)
                if (t.DimensionIndex[size_t(k)] == e)
                    t.Macro.Dimension(axis.Type) = 0;
        }
    }
    // FirstSubType and SubTypeCount still describe the old runs from here on, so ExpandMacros has
    // to be called before sub types are read by index.
    SubTypes.clear();
    return true;
}

// An item without main types also gives true.
bool RadiatorDBItem::AllMainTypesHaveMacros() const
{
    for (const RadiatorMainType &t : MainTypes)
        if (!t.Macro.IsActive())
            return false;
    return true;
}

// Rebuilds the list in main type order, so the runs come out adjoining and without gaps. A macro
// that yields 3 sub types followed by an explicit run of 4 gives the runs 0 to 2 and 3 to 6.
void RadiatorDBItem::ExpandMacros()
{
    std::vector<RadiatorSubType> expanded;
    for (RadiatorMainType &t : MainTypes) {
        if (t.Macro.IsActive()) {
            t.ExpandMacro(*this, expanded, qint16(expanded.size()));
            continue;
        }
        // The old start is saved first because it refers to the old SubTypes, while FirstSubType
        // already receives the place in the new list.
        const int first = t.FirstSubType;
        t.FirstSubType = qint16(expanded.size());
        for (int i = first; i < first + t.SubTypeCount && i >= 0 && i < int(SubTypes.size()); ++i)
            expanded.push_back(SubTypes[size_t(i)]);
        // Counted from what was really copied, so a run that reached past the old list comes out
        // shortened.
        t.SubTypeCount = qint16(int(expanded.size()) - t.FirstSubType);
    }
    // The list is replaced only at the end, as explicit runs are copied from the old one up to the
    // last main type.
    SubTypes = std::move(expanded);
}

// --- Serial forms -----------------------------------------------------------------

int RadiatorDBItem::WriteStream(MyMemoryStream &stream)
{
    // Streams are written in the current version whatever version was read, and the item itself
    // takes on that number.
    Version = CurrentVersion;
    StreamWriteShort(stream, Version);
    stream.WriteMultiLanguageText(HomePage);
    StreamWriteShort(stream, DTLog);
    StreamWriteFloat(stream, DTOrigin);
    StreamWriteShort(stream, DimensionCount);
    for (int k = 0; k < DimensionCount; ++k) {
        const RadiatorDimensionList &axis = DimensionLists[size_t(k)];
        StreamWriteShort(stream, axis.Type);
        WriteStreamList(stream, axis.Dimensions, [&](const OneRadiatorDimension &d) {
            stream.WriteMultiLanguageText(d.DimensionString);
            stream.WriteString(d.EstimateCode);
            StreamWriteShort(stream, d.Value);
        });
    }
    WriteStreamList(stream, MainTypes, [&](const RadiatorMainType &t) {
        stream.WriteMultiLanguageText(t.MainTypeName);
        // A main type stores one index fewer than there are axes, since the last axis belongs to
        // the sub types. The reader depends on DimensionCount having been written before.
        for (int k = 0; k < DimensionCount - 1; ++k)
            StreamWriteShort(stream, t.DimensionIndex[size_t(k)]);
        StreamWriteShort(stream, t.FirstSubType);
        StreamWriteShort(stream, t.SubTypeCount);
        StreamWriteFloat(stream, t.kvValue);
        const RadiatorSubTypeMacro &m = t.Macro;
        StreamWriteShort(stream, m.From);
        StreamWriteShort(stream, m.To);
        StreamWriteShort(stream, m.SizeCorrection);
        StreamWriteFloat(stream, m.PowerCorrection);
        StreamWriteFloat(stream, m.SurfaceCorrection);
        StreamWriteFloat(stream, m.VolumeCorrection);
        stream.WriteString(m.Exceptions);
        stream.WriteString(m.NotCurrents);
        // Only the sub type part goes into this record; the fields specific to the macro are
        // written just before it. This happens for inactive macros too, which keeps the layout
        // uniform.
        WriteSubTypeRecord(stream, m);
    });
    WriteStreamList(stream, SubTypes, [&](const RadiatorSubType &s) { WriteSubTypeRecord(stream, s); });
    WriteStreamList(stream, Corrections.Values, [&](float f) { StreamWriteFloat(stream, f); });
    return 1;
}

// Reads what WriteStream writes, along with older versions. The version must be known first,
// because it decides which fields are present.
int RadiatorDBItem::ReadStream(MyMemoryStream &stream)
{
    StreamReadShort(stream, Version);
    // Version 2 is refused although it lies within the range.
    if (Version < 0 || Version > CurrentVersion || Version == 2)
        VersionError(Version);
    // Has to be set before the first text is read, since the stream keeps this mode for what
    // follows.
    if (Version < 4)
        stream.SetOldFormat(true);
    // From version 3 on, axes have a type, entries have a code and a value, and macros and power
    // corrections are stored.
    const bool extended = Version >= 3;
    ReadStreamText(stream, HomePage);
    StreamReadShort(stream, DTLog);
    if (Version == 0) {
        // Version 0 has a short in place of the float. It is read to keep the position in the
        // stream, and DTOrigin becomes 60.
        qint16 dropped = 0;
        StreamReadShort(stream, dropped);
        DTOrigin = 60.0f;
    } else {
        StreamReadFloat(stream, DTOrigin);
    }
    StreamReadShort(stream, DimensionCount);
    // The count is used as an index into DimensionLists and DimensionIndex right after this, so it
    // must be checked before the loops.
    if (DimensionCount < 2 || DimensionCount > 3)
        RefuseValue(QStringLiteral("DimensionCount = ") + QString::number(DimensionCount));
    for (int k = 0; k < DimensionCount; ++k) {
        RadiatorDimensionList &axis = DimensionLists[size_t(k)];
        // Clears what an earlier read may have left, such as an axis type that old versions do not
        // supply.
        axis = RadiatorDimensionList();
        if (extended)
            StreamReadShort(stream, axis.Type);
        ReadStreamList(stream, axis.Dimensions, [&](OneRadiatorDimension &d) {
            ReadStreamText(stream, d.DimensionString);
            if (extended) {
                stream.ReadString(d.EstimateCode);
                StreamReadShort(stream, d.Value);
            }
        });
    }
    ReadStreamList(stream, MainTypes, [&](RadiatorMainType &t) {
        ReadStreamText(stream, t.MainTypeName);
        for (int k = 0; k < DimensionCount - 1; ++k)
            StreamReadShort(stream, t.DimensionIndex[size_t(k)]);
        StreamReadShort(stream, t.FirstSubType);
        StreamReadShort(stream, t.SubTypeCount);
        StreamReadFloat(stream, t.kvValue);
        if (extended) {
            RadiatorSubTypeMacro &m = t.Macro;
            StreamReadShort(stream, m.From);
            StreamReadShort(stream, m.To);
            StreamReadShort(stream, m.SizeCorrection);
            StreamReadFloat(stream, m.PowerCorrection);
            StreamReadFloat(stream, m.SurfaceCorrection);
            StreamReadFloat(stream, m.VolumeCorrection);
            stream.ReadString(m.Exceptions);
            stream.ReadString(m.NotCurrents);
            ReadSubTypeRecord(stream, m);
        }
    });
    ReadStreamList(stream, SubTypes, [&](RadiatorSubType &s) { ReadSubTypeRecord(stream, s); });
    // Cleared for old versions too, where no table follows; an empty table means factor 1.
    Corrections.Values.clear();
    if (extended)
        ReadStreamList(stream, Corrections.Values, [&](float &f) { StreamReadFloat(stream, f); });
    // The macros need the axes and the corrections, so they are expanded only after everything has
    // been read.
    if (!NoExtractMacro())
        ExpandMacros();
    return 1;
}

// Writes the sub types in full, but not the axis types, axis values and axis codes, macros or
// power corrections; a round trip through text loses those. The Hungarian words after the
// semicolons are remarks for the person editing the text.
void RadiatorDBItem::WriteText(TPrintfStringStream &stream)
{
    WriteTextHeader(stream, TextKeywordLine(CurrentVersion, QStringLiteral("; radiátor adatok")));
    WriteCatalogueText(stream, QLatin1Char('"') + EscapeQuotes(stream, HomePage.GetText()) +
                                   QStringLiteral("\" ; Katalógus címe\r\n\r\n"));
    WriteCatalogueText(stream, DTLog == 1 ? QStringLiteral("\"DTLOG\"") : QStringLiteral("\"DT\""));
    WriteCatalogueText(stream, QStringLiteral(" ; hőmérsékletkülönbség számítás módja\r\n\r\n"));
    WriteCatalogueFloat(stream, DTOrigin);
    WriteCatalogueText(stream, QStringLiteral(" ; Eredeti dt érték\r\n\r\n"));
    WriteCatalogueShort(stream, DimensionCount);
    WriteCatalogueText(stream, QStringLiteral(" ; dimenziók száma\r\n\r\n"));
    for (int k = 0; k < DimensionCount; ++k) {
        const RadiatorDimensionList &axis = DimensionLists[size_t(k)];
        WriteCatalogueInt(stream, qint32(axis.Dimensions.size()));
        WriteCatalogueText(stream, QStringLiteral("; azonosítók száma\r\n"));
        for (const OneRadiatorDimension &d : axis.Dimensions) {
            WriteCatalogueQuoted(stream, d.DimensionString.GetText());
            WriteCatalogueText(stream, QStringLiteral("\r\n"));
        }
        WriteCatalogueText(stream, QStringLiteral("\r\n"));
    }
    WriteCatalogueInt(stream, qint32(MainTypes.size()));
    WriteCatalogueText(stream, QStringLiteral("; altípusok száma\r\n; azonosító\tH index\t"));
    if (DimensionCount > 2)
        WriteCatalogueText(stream, QStringLiteral("M index\t"));
    WriteCatalogueText(stream, QStringLiteral("sorok száma\tellenállás\r\n"));
    for (const RadiatorMainType &t : MainTypes) {
        WriteTabTextField(stream, t.MainTypeName);
        for (int k = 0; k < DimensionCount - 1; ++k)
            WriteCatalogueShort(stream, t.DimensionIndex[size_t(k)]);
        // FirstSubType is not written. ReadText recovers it by adding up the counts, which
        // requires SubTypes to be in main type order without gaps.
        WriteCatalogueShort(stream, t.SubTypeCount);
        WriteCatalogueFloat(stream, t.kvValue);
        WriteCatalogueText(stream, QStringLiteral("\r\n"));
    }
    WriteCatalogueText(stream, QStringLiteral("\r\n; Név\tL index\tQ\tA\tV\tm+1\tjáratos\tL\tH\tM\tköltségvetés "
                                              "azonosító\r\n"));
    // The sub types follow as one flat list, with nothing to mark where one main type ends and the
    // next begins.
    for (const RadiatorSubType &s : SubTypes) {
        WriteTabTextField(stream, s.Name);
        WriteCatalogueShort(stream, s.DimensionIndex);
        WriteCatalogueFloat(stream, s.Power);
        WriteCatalogueFloat(stream, s.Surface);
        WriteCatalogueFloat(stream, s.Volume);
        WriteCatalogueFloat(stream, s.Exponent);
        WriteCatalogueShort(stream, s.Current);
        WriteCatalogueShort(stream, s.Length);
        WriteCatalogueShort(stream, s.Height);
        WriteCatalogueShort(stream, s.Width);
        WriteCatalogueQuoted(stream, s.EstimateCode);
        WriteCatalogueText(stream, QStringLiteral("\r\n"));
    }
    WriteCatalogueText(stream, QStringLiteral("\r\n\r\n"));
}

// Reads the fields in the order of WriteText, so both must change together.
void RadiatorDBItem::ReadText(TParserStream &parser, qint16 version)
{
    if (version < 0 || version > CurrentVersion)
        TextVersionError(parser);
    Version = version;
    ReadParserText(parser, HomePage);
    QString mode;
    parser >> mode;
    // Upper and lower case are treated alike, and any word other than DTLOG selects the arithmetic
    // mean.
    DTLog = mode.compare(QLatin1String("DTLOG"), Qt::CaseInsensitive) == 0 ? 1 : 0;
    // Version 0 has a different value here. It is skipped as text, and DTOrigin keeps the value it
    // had.
    if (version == 0) {
        QString dropped;
        parser >> dropped;
    } else {
        parser >> DTOrigin;
    }
    parser >> DimensionCount;
    // Checked before the count is used as an index into the axis lists.
    if (DimensionCount < 2 || DimensionCount > 3)
        TextVersionError(parser);
    for (int k = 0; k < DimensionCount; ++k) {
        RadiatorDimensionList &axis = DimensionLists[size_t(k)];
        axis = RadiatorDimensionList();
        qint16 count = 0;
        parser >> count;
        for (int i = 0; i < count; ++i) {
            OneRadiatorDimension d;
            ReadParserText(parser, d.DimensionString);
            axis.Dimensions.push_back(d);
        }
    }
    qint16 count = 0;
    parser >> count;
    MainTypes.clear();
    int total = 0;
    for (int i = 0; i < count; ++i) {
        RadiatorMainType t;
        ReadParserText(parser, t.MainTypeName);
        for (int k = 0; k < DimensionCount - 1; ++k)
            parser >> t.DimensionIndex[size_t(k)];
        parser >> t.SubTypeCount >> t.kvValue;
        // The runs are laid out one after another: counts of 4 and 3 give starts 0 and 4, and a
        // total of 7 sub types to read.
        t.FirstSubType = qint16(total);
        total += t.SubTypeCount;
        MainTypes.push_back(t);
    }
    SubTypes.clear();
    for (int i = 0; i < total; ++i) {
        RadiatorSubType s;
        ReadParserText(parser, s.Name);
        parser >> s.DimensionIndex >> s.Power >> s.Surface >> s.Volume >> s.Exponent >> s.Current >> s.Length >>
            s.Height >> s.Width >> s.EstimateCode;
        SubTypes.push_back(s);
    }
}

namespace {

// A sub type's children; the limit bounds its last-axis index.
void ReadRadiatorSubType(XmlPullParser &parser, RadiatorSubType &s, int limit)
{
    // The caller passes limit 0 for a macro, so a DimensionIndex inside a macro is always refused;
    // there the index comes from From and To.
    const QString element = parser.CurName();
    // An empty tag has no end tag of its own, so scanning on would run into the elements that
    // follow. It then fails the name check below.
    if (parser.CurPartType() != XmlPullParser::ptEmptyTag) {
        while (parser.Scan() && !IsEnd(parser, element)) {
            if (IsStart(parser, "Name"))
                ReadCatalogueXmlText(parser, s.Name);
            else if (IsContent(parser, "DimensionIndex")) {
                s.DimensionIndex = Short(parser);
                // The message shows the name read so far, which is empty if DimensionIndex comes
                // before Name.
                if (s.DimensionIndex >= limit || s.DimensionIndex < 0)
                    RaiseCatalogueError(QStringLiteral("IDS_XMLPARSERERROR+2"), {s.Name.GetText()});
            } else if (IsContent(parser, "Power"))
                s.Power = Number(parser);
            else if (IsContent(parser, "Surface"))
                s.Surface = Number(parser);
            else if (IsContent(parser, "Volume"))
                s.Volume = Number(parser);
            else if (IsContent(parser, "Exponent"))
                s.Exponent = Number(parser);
            else if (IsContent(parser, "Current"))
                s.Current = Short(parser);
            else if (IsContent(parser, "Length"))
                s.Length = Short(parser);
            else if (IsContent(parser, "Height"))
                s.Height = Short(parser);
            else if (IsContent(parser, "Width"))
                s.Width = Short(parser);
            else if (IsContent(parser, "EstimateCode"))
                s.EstimateCode = Text(parser);
        }
    }
    if (s.Name.GetText().isEmpty())
        RaiseCatalogueError(QStringLiteral("IDS_XMLPARSERERROR+14"));
}

// Builds a table without gaps from entries that may leave out indexes. The index is taken from the
// start tag and kept until the content of the same element arrives.
void ReadCorrections(XmlPullParser &parser, RadiatorCorrection &table)
{
    const QString element = parser.CurName();
    int index = -1;
    while (parser.Scan() && !IsEnd(parser, element)) {
        if (IsStart(parser, "Value")) {
            index = StrToInt(parser.Attribute(QStringLiteral("Index")).trimmed());
        } else if (IsContent(parser, "Value")) {
            const float f = ParseValue(Text(parser).trimmed(), PV_POSITIVE);
            const int n = int(table.Values.size());
            // The first entry must have index 0 and later ones must go beyond what is filled, so
            // duplicates and falling indexes are refused. It also guarantees that back() below has
            // an element.
            if (index < n || (n == 0 && index != 0))
                RaiseCatalogueError(QStringLiteral("IDS_XMLPARSERERROR+16"));
            // Fills skipped indexes in a straight line. With 1.0 at index 0 and 0.7 at index 3, m
            // is 3 and the loop adds 0.9 and 0.8 before 0.7 itself is appended.
            if (index > n) {
                const float l = table.Values.back();
                const int m = index - n + 1;
                for (int i = 1; i <= m - 1; ++i)
                    table.Values.push_back(((m - i) * l + i * f) / m);
            }
            table.Values.push_back(f);
        }
    }
}

} // namespace

// Returns true only when the item's end tag is reached. False means the item was filtered out, its
// header was not accepted, or the input ended early; the item may then be partly filled.
bool RadiatorDBItem::ReadXML(XmlPullParser &parser)
{
    parser.Normalize = true;
    const QString element = parser.CurName();
    DTLog = parser.Attribute(QStringLiteral("DTLog")) == QLatin1String("Yes") ? 1 : 0;
    if (IsFilteredOut(parser.Attribute(QStringLiteral("PrgFilter"))))
        return false;
    Version = CurrentVersion;
    // Counts the axes as they arrive and serves as the index of the next one, so it has to start
    // from 0 when an object is read again.
    DimensionCount = 0;
    MainTypes.clear();
    SubTypes.clear();
    Corrections.Values.clear();
    while (parser.Scan()) {
        if (IsStart(parser, "ItemHeader")) {
            if (!ReadXMLHeader(parser))
                return false;
        } else if (IsStart(parser, "DimensionArray")) {
            // DimensionLists is indexed with the count in the next step, so a fourth axis has to
            // be stopped here.
            if (DimensionCount >= 3)
                RaiseCatalogueError(QStringLiteral("IDS_XMLPARSERERROR+1"), {Name()});
            RadiatorDimensionList &axis = DimensionLists[size_t(DimensionCount)];
            axis = RadiatorDimensionList();
            const QString type = parser.Attribute(QStringLiteral("Type"));
            // A missing or unknown name leaves the type at its default.
            for (int i = 1; i <= 3; ++i)
                if (type == QLatin1String(kAxisNames[i]))
                    axis.Type = qint16(i);
            ++DimensionCount;
            // The test for an empty tag comes first, because an empty DimensionArray has no end
            // tag and the loop would swallow the following elements.
            while (parser.CurPartType() != XmlPullParser::ptEmptyTag && parser.Scan() &&
                   !IsEnd(parser, QStringLiteral("DimensionArray"))) {
                if (!IsStart(parser, "DimensionString") || parser.CurPartType() == XmlPullParser::ptEmptyTag)
                    continue;
                OneRadiatorDimension d;
                const QString value = parser.Attribute(QStringLiteral("Value")).trimmed();
                if (!value.isEmpty())
                    d.Value = qint16(StrToInt(value, -32768, 32767));
                d.EstimateCode = parser.Attribute(QStringLiteral("EstimateCode"));
                ReadCatalogueXmlText(parser, d.DimensionString);
                // Entries whose first text is empty are dropped, and the following ones move up.
                // DimensionIndex values count the entries that remain.
                if (d.DimensionString.Count() > 0 && !d.DimensionString.Entries().first().Text.isEmpty())
                    axis.Dimensions.push_back(d);
            }
        } else if (IsStart(parser, "RadiatorMainType")) {
            RadiatorMainType t;
            t.FirstSubType = qint16(SubTypes.size());
            t.SubTypeCount = 0;
            int k = 0;
            // The last axis is the latest one read, so the DimensionArray elements have to come
            // before the main types. Without axes the limit 0 refuses any sub type index.
            const int limit = DimensionCount > 0 ? int(LastAxis().Dimensions.size()) : 0;
            while (parser.Scan() && !IsEnd(parser, QStringLiteral("RadiatorMainType"))) {
                if (IsStart(parser, "RadiatorSubType")) {
                    RadiatorSubType s;
                    ReadRadiatorSubType(parser, s, limit);
                    SubTypes.push_back(s);
                    ++t.SubTypeCount;
                } else if (IsStart(parser, "RadiatorSubTypeMacro")) {
                    RadiatorSubTypeMacro &m = t.Macro;
                    m.From = qint16(StrToInt(parser.Attribute(QStringLiteral("From")).trimmed(), -32768, 32767));
                    m.To = qint16(StrToInt(parser.Attribute(QStringLiteral("To")).trimmed(), -32768, 32767));
                    // The corrections are optional. They are parsed only if present, so a missing
                    // attribute keeps the default.
                    if (parser.HasAttribute(QStringLiteral("SizeCorrection")))
                        m.SizeCorrection = qint16(StrToInt(parser.Attribute(QStringLiteral("SizeCorrection")).trimmed()));
                    if (parser.HasAttribute(QStringLiteral("PowerCorrection")))
                        m.PowerCorrection = ParseValue(parser.Attribute(QStringLiteral("PowerCorrection")));
                    if (parser.HasAttribute(QStringLiteral("SurfaceCorrection")))
                        m.SurfaceCorrection = ParseValue(parser.Attribute(QStringLiteral("SurfaceCorrection")));
                    if (parser.HasAttribute(QStringLiteral("VolumeCorrection")))
                        m.VolumeCorrection = ParseValue(parser.Attribute(QStringLiteral("VolumeCorrection")));
                    m.Exceptions = parser.Attribute(QStringLiteral("Exceptions"));
                    m.NotCurrents = parser.Attribute(QStringLiteral("NotCurrents"));
                    ReadRadiatorSubType(parser, m, 0);
                } else if (IsStart(parser, "MainTypeName")) {
                    ReadCatalogueXmlText(parser, t.MainTypeName);
                } else if (IsContent(parser, "DimensionIndex")) {
                    // Indexes are assigned in the order they appear, one per axis except the last;
                    // a surplus one would write beyond the axes in use.
                    if (k >= DimensionCount - 1)
                        RaiseCatalogueError(QStringLiteral("IDS_XMLPARSERERROR+2"), {t.MainTypeName.GetText()});
                    t.DimensionIndex[size_t(k++)] = Short(parser);
                } else if (IsContent(parser, "kvValue")) {
                    t.kvValue = Number(parser);
                }
            }
            // Too few indexes are an error as well, since the main type would silently point to a
            // default entry.
            if (k != DimensionCount - 1)
                RaiseCatalogueError(QStringLiteral("IDS_XMLPARSERERROR+2"), {t.MainTypeName.GetText()});
            MainTypes.push_back(t);
        } else if (IsStart(parser, "PowerCorrections") || IsStart(parser, "CorrectionArray")) {
            ReadCorrections(parser, Corrections);
        } else if (IsContent(parser, "DTOrigin")) {
            DTOrigin = Number(parser);
        } else if (IsEnd(parser, element)) {
            if (DimensionCount < 2)
                RefuseValue(QStringLiteral("DimensionCount = ") + QString::number(DimensionCount));
            // Expansion waits for the end tag, because the corrections it uses may come after the
            // main types.
            if (!NoExtractMacro())
                ExpandMacros();
            return true;
        }
    }
    return false;
}

// Main types with an active macro are written as the macro alone, and their expanded sub types are
// left out; ReadXML produces them again.
void RadiatorDBItem::WriteXML(TXMLWriter &writer)
{
    const QString element = OpenItemXML(
        writer, *this,
        XmlAttributeText(QStringLiteral("DTLog"), DTLog == 1 ? QStringLiteral("Yes") : QStringLiteral("No")).trimmed());
    Element(writer, 2, QStringLiteral("DTOrigin"), Float(DTOrigin, 5));
    for (int k = 0; k < DimensionCount; ++k) {
        const RadiatorDimensionList &axis = DimensionLists[size_t(k)];
        writer.NewLine(2);
        writer.WriteElement(QStringLiteral("DimensionArray"),
                            axis.Type >= 1 && axis.Type <= 3
                                ? XmlAttributeText(QStringLiteral("Type"), QString::fromLatin1(kAxisNames[axis.Type])).trimmed()
                                : QString(),
                            QString(), false);
        for (const OneRadiatorDimension &d : axis.Dimensions) {
            QString attributes;
            if (d.Value > 0)
                attributes += XmlAttributeText(QStringLiteral("Value"), QString::number(d.Value));
            if (!d.EstimateCode.isEmpty())
                attributes += XmlAttributeText(QStringLiteral("EstimateCode"), d.EstimateCode);
            writer.NewLine(4);
            writer.WriteElement(QStringLiteral("DimensionString"), attributes.trimmed(), d.DimensionString.GetText(),
                                true);
        }
        writer.NewLine(2);
        writer.WriteEndTag(QStringLiteral("DimensionArray"));
    }
    if (!Corrections.Values.empty()) {
        writer.NewLine(2);
        writer.WriteElement(QStringLiteral("PowerCorrections"), QString(), QString(), false);
        for (size_t i = 0; i < Corrections.Values.size(); ++i) {
            writer.NewLine(4);
            writer.WriteElement(QStringLiteral("Value"), XmlAttributeText(QStringLiteral("Index"), QString::number(i)).trimmed(),
                                Float(Corrections.Values[i], 5), true);
        }
        writer.NewLine(2);
        writer.WriteEndTag(QStringLiteral("PowerCorrections"));
    }
    // For a macro, DimensionIndex and Current are left out, since expansion sets them from the
    // loop and NotCurrents, and ReadXML would refuse the index. Sizes of 0 are omitted too; they
    // are the ones filled from the axes.
    const auto writeSubType = [&](const RadiatorSubType &s, bool macro) {
        Element(writer, 6, QStringLiteral("Name"), s.Name.GetText());
        if (!macro)
            Element(writer, 6, QStringLiteral("DimensionIndex"), QString::number(s.DimensionIndex));
        Element(writer, 6, QStringLiteral("Power"), Float(s.Power, 5));
        Element(writer, 6, QStringLiteral("Surface"), Float(s.Surface, 4));
        Element(writer, 6, QStringLiteral("Volume"), Float(s.Volume, 4));
        Element(writer, 6, QStringLiteral("Exponent"), Float(s.Exponent, 4));
        if (!macro)
            Element(writer, 6, QStringLiteral("Current"), QString::number(s.Current));
        if (!macro || s.Length > 0)
            Element(writer, 6, QStringLiteral("Length"), QString::number(s.Length));
        if (!macro || s.Height > 0)
            Element(writer, 6, QStringLiteral("Height"), QString::number(s.Height));
        if (!macro || s.Width > 0)
            Element(writer, 6, QStringLiteral("Width"), QString::number(s.Width));
        Element(writer, 6, QStringLiteral("EstimateCode"), s.EstimateCode);
    };
    for (const RadiatorMainType &t : MainTypes) {
        writer.NewLine(2);
        writer.WriteElement(QStringLiteral("RadiatorMainType"), QString(), QString(), false);
        Element(writer, 4, QStringLiteral("MainTypeName"), t.MainTypeName.GetText());
        for (int k = 0; k < DimensionCount - 1; ++k)
            Element(writer, 4, QStringLiteral("DimensionIndex"), QString::number(t.DimensionIndex[size_t(k)]));
        Element(writer, 4, QStringLiteral("kvValue"), Float(t.kvValue, 4));
        if (t.Macro.IsActive()) {
            const RadiatorSubTypeMacro &m = t.Macro;
            QString attributes = XmlAttributeText(QStringLiteral("From"), QString::number(m.From)) +
                                 XmlAttributeText(QStringLiteral("To"), QString::number(m.To));
            // Corrections that round to nothing in practice are not written, so a PowerCorrection
            // of 0.2 is gone after a reload.
            if (m.SizeCorrection != 0)
                attributes += XmlAttributeText(QStringLiteral("SizeCorrection"), QString::number(m.SizeCorrection));
            if (std::fabs(m.PowerCorrection) > 0.3f)
                attributes += XmlAttributeText(QStringLiteral("PowerCorrection"), Float(m.PowerCorrection, 4));
            if (std::fabs(m.SurfaceCorrection) > 0.001f)
                attributes += XmlAttributeText(QStringLiteral("SurfaceCorrection"), Float(m.SurfaceCorrection, 4));
            if (std::fabs(m.VolumeCorrection) > 0.001f)
                attributes += XmlAttributeText(QStringLiteral("VolumeCorrection"), Float(m.VolumeCorrection, 4));
            if (!m.Exceptions.isEmpty())
                attributes += XmlAttributeText(QStringLiteral("Exceptions"), m.Exceptions);
            if (!m.NotCurrents.isEmpty())
                attributes += XmlAttributeText(QStringLiteral("NotCurrents"), m.NotCurrents);
            writer.NewLine(4);
            writer.WriteElement(QStringLiteral("RadiatorSubTypeMacro"), attributes.trimmed(), QString(), false);
            writeSubType(m, true);
            writer.NewLine(4);
            writer.WriteEndTag(QStringLiteral("RadiatorSubTypeMacro"));
        } else {
            // An explicit run is read straight from SubTypes without a bounds check, so the run
            // has to be valid, as CheckValues demands.
            for (int i = t.FirstSubType; i < t.FirstSubType + t.SubTypeCount; ++i) {
                writer.NewLine(4);
                writer.WriteElement(QStringLiteral("RadiatorSubType"), QString(), QString(), false);
                writeSubType(SubTypes[size_t(i)], false);
                writer.NewLine(4);
                writer.WriteEndTag(QStringLiteral("RadiatorSubType"));
            }
        }
        writer.NewLine(2);
        writer.WriteEndTag(QStringLiteral("RadiatorMainType"));
    }
    CloseItemXML(writer, element);
}

// Shows main types as top nodes with their sub types beneath. The extra bound on i covers runs
// with no sub types behind them, as after GenerateMacros, and leaves such nodes without children.
void RadiatorDBItem::FillTree(TreeView &tree) const
{
    for (const RadiatorMainType &t : MainTypes) {
        TreeNodeHandle node = tree.AddNode(nullptr, t.MainTypeName.GetText(), 0);
        for (int i = t.FirstSubType; i < t.FirstSubType + t.SubTypeCount && i < int(SubTypes.size()); ++i)
            tree.AddNode(node, SubTypes[size_t(i)].Name.GetText(), 0);
    }
}

void RadiatorDBItem::CollectEstimateCodes(TCalcCollector &collector) const
{
    // A radiator with more than 1000 sub types contributes no codes at all, not just the first
    // 1000.
    if (SubTypes.size() > 1000)
        return;
    for (const RadiatorSubType &s : SubTypes)
        collector.Add(s.EstimateCode, s.Name.GetText());
}

// The member hides the free function of the same name, so the calls inside need the leading :: to
// reach it.
void RadiatorDBItem::AddToDictionary() const
{
    ::AddToDictionary(ItemName);
    for (const RadiatorMainType &t : MainTypes)
        ::AddToDictionary(t.MainTypeName);
    for (const RadiatorSubType &s : SubTypes)
        ::AddToDictionary(s.Name);
}

// Checks the rules that the unchecked index accesses elsewhere rely on: two or three axes, indexes
// within their axes and runs within SubTypes.
void RadiatorDBItem::CheckValues() const
{
    if (DimensionCount < 2 || DimensionCount > 3)
        RefuseValue(QStringLiteral("DimensionCount = ") + QString::number(DimensionCount));
    // Written as a negation so that NaN is refused too; GetDT divides by this value.
    if (!(DTOrigin > 0))
        RefuseValue(QStringLiteral("DTOrigin = ") + QString::number(DTOrigin));
    for (const RadiatorMainType &t : MainTypes) {
        // 0 means "not given"; the hydraulics of a room radiator divides by it.
        if (t.kvValue < 0)
            RefuseValue(t.MainTypeName.GetText() + QStringLiteral(": kv = ") + QString::number(t.kvValue));
        for (int k = 0; k < DimensionCount - 1; ++k) {
            const int index = t.DimensionIndex[size_t(k)];
            if (index < 0 || index >= int(DimensionLists[size_t(k)].Dimensions.size()))
                RefuseValue(t.MainTypeName.GetText() + QStringLiteral(": DimensionIndex = ") + QString::number(index));
        }
        // Unexpanded macros (the check code's reload) have no run yet.
        if (t.Macro.IsActive() && NoExtractMacro())
            continue;
        // Both the start and the end of the run are tested, because code that walks a run reads
        // SubTypes without further checks.
        if (t.FirstSubType < 0 || t.SubTypeCount < 0 || t.FirstSubType + t.SubTypeCount > int(SubTypes.size()))
            RefuseValue(t.MainTypeName.GetText());
    }
    // A factor must be positive because CreateMacro divides by it; NaN fails this test as well.
    for (const float f : Corrections.Values)
        if (!(f > 0))
            RefuseValue(QStringLiteral("PowerCorrections = ") + QString::number(f));
}
