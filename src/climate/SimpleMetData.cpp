/*
 * Loads a monthly climate from XML and answers lookups of shading factors. TSimpleMetData::ReadXML
 * walks the child elements once, filling temperatures and the irradiance table by month,
 * orientation and tilt column, and appending one TSimpleMetShadow for each shading element.
 * GetShadowFactors later searches those tables by type, angle and tilt and lets the match pick its
 * orientation column. Months are 1 to 12 in the XML and 0 to 11 in the arrays.
 */
#include "SimpleMetData.h"

#include "core/ParseValue.h"
#include "core/XmlNodeHelpers.h"

namespace {

// Weights for the annual mean; they add up to the 365 it is divided by.
const int SimpleMetDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

} // namespace

int SimpleMetTiltColumn(int tilt)
{
    // Only an exact tilt matches, with no interpolation: 45 gives column 2, 50 gives -1, so
    // callers must test the result before indexing.
    for (int i = 0; i < int(SimpleMetTilts.size()); ++i)
        if (SimpleMetTilts[size_t(i)] == tilt)
            return i;
    return -1;
}

TSimpleMetShadow::TSimpleMetShadow()
{
    // A factor of 1 means no shading, so a month without a MonthValues element leaves the
    // irradiance unreduced.
    for (auto &month : Factors)
        month.fill(1.0f);
}

void TSimpleMetShadow::ReadXML(const XmlNode &element)
{
    QString type;
    ReadXmlAttrText(element, QStringLiteral("Type"), type);
    if (type == QLatin1String("Fh"))
        Type = Horizon;
    else if (type == QLatin1String("Fv"))
        Type = Overhang;
    else if (type == QLatin1String("Ff"))
        Type = Fin;
    else
        Type = Other;
    ReadXmlAttrShort(element, QStringLiteral("Gamma"), Angle);
    ReadXmlAttrShort(element, QStringLiteral("Gradient"), Tilt);
    static const char *const columns[5] = {"North", "NorthEast", "East", "SouthEast", "South"};
    for (XmlNode child = element.FirstChildElement(); child; child = child.NextSiblingElement()) {
        if (child.Name() != QLatin1String("MonthValues"))
            continue;
        qint16 month = 0;
        ReadXmlAttrShort(child, QStringLiteral("Month"), month);
        // The month becomes an array index below, so a missing or out-of-range one has to be
        // skipped here.
        if (month < 1 || month > 12)
            continue;
        for (int c = 0; c < 5; ++c)
            ReadXmlAttrFloat(child, QString::fromLatin1(columns[c]), Factors[size_t(month - 1)][size_t(c)]);
    }
}

void TSimpleMetShadow::GetMonthlyColumn(qint16 orientation, float out[12]) const
{
    // Shading is taken as symmetric about the north-south axis: west (6) reads column 2, east, and
    // north-west (7) reads column 1, north-east. An orientation that yields no valid column gets
    // factors of 1.
    const int column = orientation <= 4 ? orientation : 8 - orientation;
    for (int m = 0; m < 12; ++m)
        out[m] = column >= 0 && column < 5 ? Factors[size_t(m)][size_t(column)] : 1.0f;
}

void TSimpleMetData::ReadXML(const XmlNode &element)
{
    double annual = 0;
    for (XmlNode child = element.FirstChildElement(); child; child = child.NextSiblingElement()) {
        const QString name = child.Name();
        if (name == QLatin1String("KalvendMonthMet")) {
            qint16 month = 0;
            ReadXmlAttrShort(child, QStringLiteral("Month"), month);
            if (month < 1 || month > 12)
                continue;
            const size_t m = size_t(month - 1);
            ReadXmlAttrFloat(child, QStringLiteral("Temp"), Temp[m]);
            // Weighted by the month's length: January at 2 degrees adds 62 to the sum.
            annual += double(SimpleMetDaysInMonth[m]) * Temp[m];
            for (XmlNode g = child.FirstChildElement(); g; g = g.NextSiblingElement()) {
                if (g.Name() != QLatin1String("IGlobal"))
                    continue;
                const std::optional<QString> text = g.Value();
                if (!text)
                    continue;
                qint16 compass = 0;
                // An IGlobal element without a Gradient counts as vertical, and one without a
                // Compass as north.
                qint16 gradient = 90;
                ReadXmlAttrShort(g, QStringLiteral("Compass"), compass);
                ReadXmlAttrShort(g, QStringLiteral("Gradient"), gradient);
                // Integer division gives 45-degree steps from north: 90 is 2 (east), 315 is 7
                // (north-west). A compass of 360 gives 8 and is skipped below.
                const int orientation = compass / 45;
                const int column = SimpleMetTiltColumn(gradient);
                if (orientation < 0 || orientation > 7 || column < 0)
                    continue;
                IGlobal[m][size_t(orientation)][size_t(column)] = ParseValue(*text, PV_ANY, false);
            }
        } else if (name == QLatin1String("KalvendShadow")) {
            TSimpleMetShadow shadow;
            shadow.ReadXML(child);
            Shadows.push_back(shadow);
        }
    }
    AnnualMeanTemp = float(annual / 365.0);
}

void TSimpleMetData::GetShadowFactors(int side, qint16 angle, qint16 tilt, qint16 orientation, float out[12]) const
{
    const qint16 type = side <= 1 ? TSimpleMetShadow::Fin
                        : side == 2 ? TSimpleMetShadow::Overhang
                                    : TSimpleMetShadow::Horizon;
    // The first table that matches wins; a later one with the same type, angle and tilt is not
    // reached.
    for (const TSimpleMetShadow &shadow : Shadows) {
        if (shadow.Type == type && shadow.Angle == angle && shadow.Tilt == tilt) {
            shadow.GetMonthlyColumn(orientation, out);
            return;
        }
    }
    for (int m = 0; m < 12; ++m)
        out[m] = 1.0f;
}
