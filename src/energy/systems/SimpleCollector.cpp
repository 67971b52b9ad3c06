/*
 * Reads yield tables for solar collectors and solar panels from XML and looks values up in them.
 * FromXml drops rows and types whose sizes do not fit, and the lookups rely on that when they
 * index. A collector yield is interpolated between table entries and scaled by an efficiency
 * factor for the orientation, while a panel yield is taken from the nearest entry.
 * SimpleCollectorTables loads the embedded file on first use and keeps it in a program slot, where
 * SetSimpleCollectorTables can put other tables in its place.
 */
#include "SimpleCollector.h"

#include "core/FloatFormat.h"
#include "core/Languages.h"
#include "core/ParseValue.h"
#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "platform/Xml.h"

#include <QDebug>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

// Outside any namespace: the resource's initialiser is a global function.
void InitWaterHeatingResources()
{
    // The static local makes the initialisation run once, however often the function is called. Qt
    // needs the macro for resources in a static library, which the linker may otherwise leave out.
    static const bool done = [] {
        Q_INIT_RESOURCE(WaterHeating);
        return true;
    }();
    (void)done;
}

namespace {

// Tables is what callers get: it points into Own after loading, or to tables owned by someone
// else. Loaded records that a choice was made, even if Tables is null.
struct InstalledSimpleCollector {
    bool Loaded = false;
    std::optional<TSimpleCollector> Own;
    const TSimpleCollector *Tables = nullptr;
};

// The numbers of a ';' separated text; a number that does not read ends it.
std::vector<float> SimpleCollectorNumbers(QString text)
{
    // The text is a copy that is used up token by token. 1;2;x;4 yields 1 and 2, and the shorter
    // list then fails the size check in FromXml, so a damaged row is dropped rather than shifted.
    std::vector<float> values;
    while (!text.trimmed().isEmpty()) {
        const QString token = CutToken(text, QStringLiteral(";"), true);
        try {
            values.push_back(ParseValue(token, PV_ANY));
        } catch (const std::exception &) {
            qWarning().noquote() << "COLLECTORTYPES: no number:" << token;
            break;
        }
    }
    return values;
}

// Follows the same rule as SimpleCollectorNumbers, but tests the conversion instead of catching an
// exception.
std::vector<qint16> SimpleCollectorIntegers(QString text)
{
    std::vector<qint16> values;
    while (!text.trimmed().isEmpty()) {
        const QString token = CutToken(text, QStringLiteral(";"), true);
        qint32 v = 0;
        if (!TryStrToInt(token, v)) {
            qWarning().noquote() << "COLLECTORTYPES: no whole number:" << token;
            break;
        }
        values.push_back(qint16(v));
    }
    return values;
}

// The position of x among ascending values: lower and upper index and the
// weight of the upper one, clamped to the ends.
void SimpleCollectorPosition(const std::vector<float> &values, float x, size_t &lower, size_t &upper, float &t)
{
    // Needs at least one value, which GetTableValue ensures. Among 2, 4 and 8 an x of 5 gives
    // lower 1, upper 2 and weight 0.25. At or beyond an end both indexes are equal and the weight
    // is 1.
    const size_t n = values.size();
    if (x <= values[0]) {
        lower = upper = 0;
        t = 1;
        return;
    }
    if (x >= values[n - 1]) {
        lower = upper = n - 1;
        t = 1;
        return;
    }
    upper = 1;
    while (upper < n - 1 && values[upper] < x)
        ++upper;
    lower = upper - 1;
    // The divisor is above 0, because x lies strictly above values[lower] and not above
    // values[upper] here.
    t = (x - values[lower]) / (values[upper] - values[lower]);
}

// An empty result means the value was in range. Otherwise the value itself is moved to the nearer
// end and the permitted range is returned: 1.5 against 2 to 8 becomes 2, with the text [2;8].
QString SimpleCollectorRange(float &value, float first, float last, QChar point)
{
    if (value >= first && value <= last)
        return QString();
    value = value < first ? first : last;
    auto text = [point](float v) { return FloatToStrF(v, ffGeneral, 5, 0).replace(QLatin1Char('.'), point); };
    return QStringLiteral("[") + text(first) + QStringLiteral(";") + text(last) + QStringLiteral("]");
}

} // namespace

// Uses the nearest direction and the nearest gradient without interpolating; on a tie the earlier
// entry stays. Directions count as deviation from 180 to either side, so azimuths 135 and 225 both
// look for 45.
float TSimpleSolarPanel::GetPanelYield(qint16 azimuth, qint16 tilt) const
{
    if (IsEmpty())
        return 0;
    const int d = std::abs(int(azimuth) - 180);
    size_t direction = 0;
    for (size_t i = 1; i < Directions.size(); ++i)
        if (std::abs(Directions[i] - d) < std::abs(Directions[direction] - d))
            direction = i;
    size_t row = 0;
    for (size_t i = 1; i < Values.size(); ++i)
        if (std::abs(Values[i].Gradient - tilt) < std::abs(Values[row].Gradient - tilt))
            row = i;
    return Values[row].Values[direction];
}

// Lists the azimuths on one side of 180, then those on the other in reverse, using the last
// direction once. Directions 180, 90 and 0 give 0, 90, 180, 270 and 360. The int conversion keeps
// the second loop from running on an empty list.
std::vector<qint16> TSimpleSolarPanel::PanelCompassChoices() const
{
    std::vector<qint16> choices;
    for (qint16 d : Directions)
        choices.push_back(qint16(180 - d));
    for (int i = int(Directions.size()) - 2; i >= 0; --i)
        choices.push_back(qint16(180 + Directions[size_t(i)]));
    return choices;
}

// Inverts the order of PanelCompassChoices without building the list. With three directions choice
// 3 maps to index 1, so 90 becomes 270. An index outside the list, or an empty table, gives 180.
qint16 TSimpleSolarPanel::GetPanelCompassFromChoice(int k) const
{
    const int n = int(Directions.size());
    if (k < 0 || k > 2 * n - 2)
        return 180;
    if (k < n)
        return qint16(180 - Directions[size_t(k)]);
    return qint16(180 + Directions[size_t(2 * n - 2 - k)]);
}

// An azimuth that is not in the list falls back to the first choice, so the result alone does not
// show whether it was found.
int TSimpleSolarPanel::PanelCompassChoice(qint16 azimuth) const
{
    const std::vector<qint16> choices = PanelCompassChoices();
    for (size_t i = 0; i < choices.size(); ++i)
        if (choices[i] == azimuth)
            return int(i);
    return 0;
}

std::vector<qint16> TSimpleSolarPanel::PanelGradientChoices() const
{
    std::vector<qint16> choices;
    for (const TSimpleSolarPanelValue &v : Values)
        choices.push_back(v.Gradient);
    return choices;
}

qint16 TSimpleSolarPanel::GetPanelGradientFromChoice(int k) const
{
    if (k < 0 || size_t(k) >= Values.size())
        return 0;
    return Values[size_t(k)].Gradient;
}

// An unlisted tilt gives choice 0, the same as the first gradient.
int TSimpleSolarPanel::PanelGradientChoice(qint16 tilt) const
{
    for (size_t i = 0; i < Values.size(); ++i)
        if (Values[i].Gradient == tilt)
            return int(i);
    return 0;
}

// Multiples of 45 have a named text, so 135 asks for IDS_COMPASS+3; other azimuths are shown in
// degrees.
QString TSimpleSolarPanel::GetPanelCompassText(qint16 azimuth)
{
    if (azimuth % 45 == 0)
        return Tr(QStringLiteral("IDS_COMPASS+") + QString::number(azimuth / 45));
    return QString::number(azimuth) + QChar(0x00B0);
}

QString TSimpleSolarPanel::GetPanelGradientText(qint16 tilt)
{
    if (tilt == 0)
        return Tr(QStringLiteral("IDS_GRADIENT+6"));
    if (tilt == 90)
        return Tr(QStringLiteral("IDS_GRADIENT+0"));
    return QString::number(tilt) + QChar(0x00B0);
}

// Interpolates first along the area in two rows, then between the rows by surface. With rows 10,
// 20 and 30, 40, an area weight of 0.5 gives 15 and 35, and a surface weight of 0.25 makes that
// 20. Inputs beyond the table take the value at its edge, and an empty table gives 0.
float TSimpleCollectorType::GetTableValue(float surface, float area) const
{
    if (Areas.empty() || Values.empty())
        return 0;
    size_t lower = 0, upper = 0, r0 = 0, r1 = 0;
    float t = 1, u = 1;
    SimpleCollectorPosition(Areas, area, lower, upper, t);
    std::vector<float> surfaces;
    for (const TSimpleCollectorTypeValue &v : Values)
        surfaces.push_back(v.ColSurface);
    SimpleCollectorPosition(surfaces, surface, r0, r1, u);
    // Both rows can be indexed by area position, since FromXml keeps only rows with as many values
    // as Areas.
    const std::vector<float> &a = Values[r0].Values;
    const std::vector<float> &b = Values[r1].Values;
    const float first = a[lower] * (1 - t) + t * a[upper];
    const float second = (1 - t) * b[lower] + t * b[upper];
    return first * (1 - u) + u * second;
}

// Takes the first and last row as the limits, so the rows must be in ascending order of
// ColSurface. Without rows the surface is left as it is and no range is reported.
QString TSimpleCollectorType::CheckSurfaceRange(float &surface, QChar decimalPoint) const
{
    if (Values.empty())
        return QString();
    return SimpleCollectorRange(surface, Values.front().ColSurface, Values.back().ColSurface, decimalPoint);
}

QString TSimpleCollectorType::CheckAreaRange(float &area, QChar decimalPoint) const
{
    if (Areas.empty())
        return QString();
    return SimpleCollectorRange(area, Areas.front(), Areas.back(), decimalPoint);
}

QString TSimpleCollectorType::CheckSurfaceRange(float &surface) const
{
    return CheckSurfaceRange(surface, UserDecimalSeparator());
}

QString TSimpleCollectorType::CheckAreaRange(float &area) const
{
    return CheckAreaRange(area, UserDecimalSeparator());
}

// Evaluates nested quadratics: each row of F gives a coefficient from the tilt, and the three
// coefficients form a quadratic in the deviation from 180. At azimuth 180 only the last row
// counts. The deviation keeps its sign, so the two sides can differ.
float TCollectorEfficiency::GetFactor(float azimuth, float tilt) const
{
    const float d = azimuth - 180;
    float p[3];
    for (size_t i = 0; i < 3; ++i) {
        float v = F[i][0];
        v = v * tilt + F[i][1];
        v = v * tilt + F[i][2];
        p[i] = v;
    }
    float factor = p[0];
    factor = factor * d + p[1];
    factor = factor * d + p[2];
    return factor;
}

// Unknown elements are ignored, and unreadable XML gives tables with nothing filled in, so the
// caller always gets an object.
TSimpleCollector TSimpleCollector::FromXml(const QByteArray &bytes)
{
    TSimpleCollector tables;
    XmlDocument doc;
    QString error;
    if (!doc.Parse(bytes, &error)) {
        qWarning().noquote() << "COLLECTORTYPES cannot be read:" << error;
        return tables;
    }
    for (const XmlNode &node : doc.DocumentElement().ChildElements()) {
        const QString name = node.Name();
        if (name == QLatin1String("CollectorEfficiency")) {
            size_t row = 0;
            for (const XmlNode &factors : node.ChildElements()) {
                if (factors.Name() != QLatin1String("Factors"))
                    continue;
                // F has three rows, so further Factors elements are ignored. Other elements inside
                // are skipped without using up a row.
                if (row >= 3)
                    break;
                const std::vector<float> values = SimpleCollectorNumbers(factors.Text());
                for (size_t j = 0; j < 3 && j < values.size(); ++j)
                    tables.Efficiency.F[row][j] = values[j];
                ++row;
            }
        } else if (name == QLatin1String("Collector")) {
            TSimpleCollectorType type;
            type.Type = node.Attribute(QStringLiteral("Type"));
            for (const XmlNode &child : node.ChildElements()) {
                if (child.Name() == QLatin1String("Areas")) {
                    type.Areas = SimpleCollectorNumbers(child.Text());
                } else if (child.Name() == QLatin1String("Values")) {
                    TSimpleCollectorTypeValue v;
                    const std::vector<float> surface = SimpleCollectorNumbers(child.Attribute(QStringLiteral("ColSurface")));
                    v.ColSurface = surface.empty() ? 0 : surface.front();
                    v.Values = SimpleCollectorNumbers(child.Text());
                    type.Values.push_back(v);
                }
            }
            // Done after all children are read, because Areas may come after the Values elements
            // that have to match it.
            std::erase_if(type.Values, [&](const TSimpleCollectorTypeValue &v) {
                const bool bad = v.Values.size() != type.Areas.size();
                if (bad)
                    qWarning().noquote() << "COLLECTORTYPES: a row of" << type.Type << "does not match its areas";
                return bad;
            });
            if (type.Areas.empty() || type.Values.empty())
                qWarning().noquote() << "COLLECTORTYPES: collector type without table:" << type.Type;
            else
                tables.CollectorTypes.push_back(type);
        } else if (name == QLatin1String("SolarPanel")) {
            TSimpleSolarPanel panel;
            for (const XmlNode &child : node.ChildElements()) {
                if (child.Name() == QLatin1String("Directions")) {
                    panel.Directions = SimpleCollectorIntegers(child.Text());
                } else if (child.Name() == QLatin1String("Values")) {
                    TSimpleSolarPanelValue v;
                    const std::vector<qint16> g = SimpleCollectorIntegers(child.Attribute(QStringLiteral("Gradient")));
                    v.Gradient = g.empty() ? 0 : g.front();
                    for (qint16 x : SimpleCollectorIntegers(child.Text()))
                        v.Values.push_back(float(x));
                    panel.Values.push_back(v);
                }
            }
            std::erase_if(panel.Values, [&](const TSimpleSolarPanelValue &v) {
                const bool bad = v.Values.size() != panel.Directions.size();
                if (bad)
                    qWarning().noquote() << "COLLECTORTYPES: a panel row does not match the directions";
                return bad;
            });
            // Both lists are emptied together, so no half-filled panel is kept. If there are
            // several SolarPanel elements, the last one replaces the others.
            if (panel.Directions.empty() || panel.Values.empty())
                panel = TSimpleSolarPanel();
            tables.Panel = panel;
        }
    }
    return tables;
}

// The pointer leads into CollectorTypes and becomes invalid when that vector changes or its owner
// goes away.
const TSimpleCollectorType *TSimpleCollector::GetCollectorType(int index) const
{
    return index >= 0 && size_t(index) < CollectorTypes.size() ? &CollectorTypes[size_t(index)] : nullptr;
}

int TSimpleCollector::FindCollectorType(const QString &type) const
{
    for (size_t i = 0; i < CollectorTypes.size(); ++i)
        if (CollectorTypes[i].Type == type)
            return int(i);
    return -1;
}

// The text key uses the position in CollectorTypes, not the type name, so the order of the
// accepted Collector elements must match the order of the translated texts.
QString TSimpleCollector::GetCollectorTypeText(const QString &type) const
{
    const int index = FindCollectorType(type);
    return index < 0 ? QString() : Tr(QStringLiteral("IDS_COLLECTORTYPE+") + QString::number(index));
}

QStringList TSimpleCollector::CollectorTypeTexts() const
{
    QStringList texts;
    for (size_t i = 0; i < CollectorTypes.size(); ++i)
        texts << Tr(QStringLiteral("IDS_COLLECTORTYPE+") + QString::number(i));
    return texts;
}

// An unknown type selects choice 0, because the -1 of FindCollectorType is raised to 0.
int TSimpleCollector::CollectorTypeChoice(const QString &type) const
{
    return std::max(0, FindCollectorType(type));
}

QString TSimpleCollector::GetCollectorTypeFromChoice(int k) const
{
    const TSimpleCollectorType *type = GetCollectorType(k);
    return type ? type->Type : QString();
}

// The factor scales the table value: 0.9 and 500 give 450. An index without a type gives 0, which
// looks the same as a real yield of 0.
float TSimpleCollector::GetCollectorYield(int typeIndex, float surface, float area, float azimuth, float tilt) const
{
    const TSimpleCollectorType *type = GetCollectorType(typeIndex);
    if (!type)
        return 0;
    return Efficiency.GetFactor(azimuth, tilt) * type->GetTableValue(surface, area);
}

// Returns null if the embedded file cannot be opened, and tables with nothing in them if it opens
// but does not parse, so callers have to expect both.
const TSimpleCollector *SimpleCollectorTables()
{
    auto &installed = Program().Slot<InstalledSimpleCollector>();
    if (!installed.Loaded) {
        // Set before the attempt, so a failed load is not repeated on later calls.
        installed.Loaded = true;
        InitWaterHeatingResources();
        QFile file(QStringLiteral(":/energy/SimpleCollector.xml"));
        if (file.open(QIODevice::ReadOnly)) {
            installed.Own = TSimpleCollector::FromXml(file.readAll());
            // Points into the optional held by the slot, so the pointer stays good only while Own
            // is not replaced.
            installed.Tables = &*installed.Own;
        }
    }
    return installed.Tables;
}

// Stores the pointer without copying, so the caller keeps ownership and must keep the tables alive
// while they are installed. Marking the slot as loaded stops the embedded file from replacing
// them; a null pointer therefore leaves the program without tables.
void SetSimpleCollectorTables(const TSimpleCollector *tables)
{
    auto &installed = Program().Slot<InstalledSimpleCollector>();
    installed.Loaded = true;
    installed.Tables = tables;
}
