// Reading the rooms and surfaces of a CAD project file with the pull scanner.

#include "ArchLineRoom.h"
#include "CADImportState.h"

#include "core/Exception.h"
#include "core/FieldRanges.h"
#include "core/Languages.h"
#include "core/ParseValue.h"
#include "model/fabric/MaterialXml.h"
#include "platform/XmlPullParser.h"

#include <cmath>

namespace {

// The integer part of a number, toward zero, held within 16 bits.
qint16 ArchLineWholeDegrees(const QString &text)
{
    const double value = std::trunc(double(ParseValue(text, PV_ANY)));
    return qint16(std::clamp(value, double(INT16_MIN), double(INT16_MAX)));
}

float ArchLineNumber(const QString &text)
{
    return ParseValue(text, PV_ANY);
}

// A number of the file checked against the range of the field it becomes
// (class "Import", see core/FieldRanges.h): one outside refuses the file,
// naming the element's ID, the field and the value.
float ArchLineNumber(const QString &text, const QString &id, const char *field)
{
    const float value = ArchLineNumber(text);
    const QString problem = CheckStoredFieldValue(u"Import", QString::fromLatin1(field), double(value));
    if (!problem.isEmpty())
        throw Exception(Languages().TextOrKey(QStringLiteral("IDS_FIELDOUTOFRANGE")) + QLatin1Char(' ') + id +
                        QStringLiteral(": ") + problem);
    return value;
}

// The kind of a surface element, or -1 for another element.
int ArchLineSurfaceKind(const QString &name)
{
    static const char *const names[] = {"Wall", "Window", "Door", "Roof", "Floor"};
    for (int kind = 0; kind < 5; ++kind)
        if (name == QLatin1String(names[kind]))
            return kind;
    return -1;
}

} // namespace

void TArchLineBoundary::ReadXML(XmlPullParser &parser, bool withNumber)
{
    ID = parser.Attribute(QStringLiteral("ID"));
    if (withNumber)
        Number = StrToInt(ID.trimmed());
    const QString element = parser.CurName();
    ParserContent content;
    while (parser.Scan()) {
        if (parser.CurPartType() == XmlPullParser::ptEndTag && parser.CurName() == element)
            return;
        if (!content.Take(parser))
            continue;
        const QString &name = content.Name();
        const QString &text = content.Text();
        if (name == QLatin1String("Name"))
            Name = text;
        else if (name == QLatin1String("Area"))
            Area = ArchLineNumber(text, ID, "Area");
        else if (name == QLatin1String("x"))
            x = ArchLineNumber(text, ID, "x");
        else if (name == QLatin1String("y"))
            y = ArchLineNumber(text, ID, "y");
        else if (name == QLatin1String("LineLength"))
            LineLength = ArchLineNumber(text, ID, "LineLength");
        else if (name == QLatin1String("Compass"))
            Compass = ArchLineWholeDegrees(text);
        else if (name == QLatin1String("Gradient"))
            Gradient = ArchLineWholeDegrees(text);
        else if (name == QLatin1String("OtherSideRoomID"))
            OtherSideRoomID = parser.CurContent(); // the ID as written
        else if (name == QLatin1String("OtherSideTempWinter"))
            OtherSideTempWinter = ArchLineNumber(text, ID, "RoomTemperature");
        else if (name == QLatin1String("OtherSideTempSummer"))
            OtherSideTempSummer = ArchLineNumber(text, ID, "RoomTemperature");
        else if (name == QLatin1String("OtherSideHeated"))
            OtherSideHeated = ArchLineWholeDegrees(text);
    }
}

bool TArchLineRoom::ReadXML(XmlPullParser &parser, int importSource)
{
    ID = parser.Attribute(QStringLiteral("ID"));
    ParserContent content;
    while (parser.Scan()) {
        const XmlPullParser::PartType type = parser.CurPartType();
        if (type == XmlPullParser::ptEndTag && parser.CurName() == QLatin1String("Room"))
            return true;
        if (type == XmlPullParser::ptStartTag) {
            const int kind = ArchLineSurfaceKind(parser.CurName());
            if (kind >= 0) {
                TArchLineBoundary surface;
                surface.Kind = qint16(kind);
                surface.ReadXML(parser, importSource == ImportFromArchLine);
                Boundaries.push_back(surface);
                content.Take(parser); // the surface's end tag closes it for the room too
                continue;
            }
        }
        if (!content.Take(parser))
            continue;
        const QString &name = content.Name();
        const QString &text = content.Text();
        if (name == QLatin1String("RoomName"))
            RoomName = text;
        else if (name == QLatin1String("RoomFunction"))
            RoomFunction = text;
        else if (name == QLatin1String("BuildingName"))
            BuildingName = text;
        else if (name == QLatin1String("FlatName"))
            FlatName = text;
        else if (name == QLatin1String("LevelName"))
            LevelName = text;
        else if (name == QLatin1String("RoomArea"))
            RoomArea = ArchLineNumber(text, ID, "Area");
        else if (name == QLatin1String("RoomVolume"))
            RoomVolume = ArchLineNumber(text, ID, "Volume");
        else if (name == QLatin1String("RoomHeight"))
            RoomHeight = ArchLineNumber(text, ID, "Height");
        else if (name == QLatin1String("WinterTemperature")) {
            WinterTemperature = ArchLineNumber(text, ID, "RoomTemperature");
            GivenFlags |= GivenWinterTemperature;
        } else if (name == QLatin1String("SummerTemperature")) {
            SummerTemperature = ArchLineNumber(text, ID, "RoomTemperature");
            GivenFlags |= GivenSummerTemperature;
        } else if (name == QLatin1String("Heated")) {
            Heated = qint16(StrToInt(text, INT16_MIN, INT16_MAX));
            GivenFlags |= GivenHeated;
        } else if (name == QLatin1String("Climatized")) {
            Climatized = qint16(StrToInt(text, INT16_MIN, INT16_MAX));
            GivenFlags |= GivenClimatized;
        }
    }
    return false;
}
