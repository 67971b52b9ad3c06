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

// Why a text gives no value: the error's message.
QString Reason(const std::exception &e)
{
    if (const auto *own = dynamic_cast<const Exception *>(&e))
        return own->Message();
    return QString::fromUtf8(e.what());
}

// The integer part of a number, toward zero, held within 16 bits.
qint16 ArchLineWholeDegrees(const QString &text)
{
    const double value = std::trunc(double(ParseValue(text, PV_ANY)));
    return qint16(std::clamp(value, double(INT16_MIN), double(INT16_MAX)));
}

// A number of the file checked against the range of the field it becomes
// (class "Import" and the "*" rows, see core/FieldRanges.h); raises, with
// the range, for one outside it, as for one that does not read.
float ArchLineNumber(const QString &text, const char *field)
{
    const float value = ParseValue(text, PV_ANY);
    const QString problem = CheckStoredFieldValue(u"Import", QString::fromLatin1(field), double(value));
    if (!problem.isEmpty())
        throw Exception(problem);
    return value;
}

// "Wall “11”, x “abc”: why": the element, the value's element and text,
// and why it gives no value.
QString ArchLineProblem(const char *key, const QString &kind, const QString &id, const QString &name,
                        const QString &text, const QString &why)
{
    return Languages().TextOrKey(QString::fromLatin1(key)) + QLatin1Char(' ') + kind + QString::fromUtf8(" “") + id +
           QString::fromUtf8("”, ") + name + QString::fromUtf8(" “") + text.left(64) + QString::fromUtf8("”: ") + why;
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

bool TArchLineBoundary::ReadXML(XmlPullParser &parser, bool withNumber, QStringList &problems)
{
    ID = parser.Attribute(QStringLiteral("ID"));
    const QString element = parser.CurName();
    bool refused = false;
    // A value the surface cannot stand without (its number, its sizes)
    // refuses the surface; any other is skipped and keeps its default.
    const auto take = [&](const QString &name, const QString &text, bool needed, const auto &read) {
        try {
            read();
        } catch (const std::exception &e) {
            problems << ArchLineProblem(needed ? "IDS_IMPORTELEMENTREFUSED" : "IDS_IMPORTVALUESKIPPED", element, ID,
                                        name, text, Reason(e));
            refused = refused || needed;
        }
    };
    if (withNumber)
        take(QStringLiteral("ID"), ID, true, [&] { Number = StrToInt(ID.trimmed()); });
    ParserContent content;
    while (parser.Scan()) {
        if (parser.CurPartType() == XmlPullParser::ptEndTag && parser.CurName() == element)
            return !refused;
        if (!content.Take(parser))
            continue;
        const QString &name = content.Name();
        const QString &text = content.Text();
        if (name == QLatin1String("Name"))
            Name = text;
        else if (name == QLatin1String("Area"))
            take(name, text, true, [&] { Area = ArchLineNumber(text, "Area"); });
        else if (name == QLatin1String("x"))
            take(name, text, true, [&] { x = ArchLineNumber(text, "x"); });
        else if (name == QLatin1String("y"))
            take(name, text, true, [&] { y = ArchLineNumber(text, "y"); });
        else if (name == QLatin1String("LineLength"))
            take(name, text, true, [&] { LineLength = ArchLineNumber(text, "LineLength"); });
        else if (name == QLatin1String("Compass"))
            take(name, text, false, [&] { Compass = ArchLineWholeDegrees(text); });
        else if (name == QLatin1String("Gradient"))
            take(name, text, false, [&] { Gradient = ArchLineWholeDegrees(text); });
        else if (name == QLatin1String("OtherSideRoomID"))
            OtherSideRoomID = parser.CurContent(); // the ID as written
        else if (name == QLatin1String("OtherSideTempWinter"))
            take(name, text, false, [&] { OtherSideTempWinter = ArchLineNumber(text, "RoomTemperature"); });
        else if (name == QLatin1String("OtherSideTempSummer"))
            take(name, text, false, [&] { OtherSideTempSummer = ArchLineNumber(text, "RoomTemperature"); });
        else if (name == QLatin1String("OtherSideHeated"))
            take(name, text, false, [&] { OtherSideHeated = ArchLineWholeDegrees(text); });
    }
    return !refused;
}

bool TArchLineRoom::ReadXML(XmlPullParser &parser, int importSource, QStringList &problems)
{
    ID = parser.Attribute(QStringLiteral("ID"));
    // A room value that does not read is skipped: the room keeps its default.
    const auto take = [&](const QString &name, const QString &text, const auto &read) {
        try {
            read();
        } catch (const std::exception &e) {
            problems << ArchLineProblem("IDS_IMPORTVALUESKIPPED", QStringLiteral("Room"), ID, name, text, Reason(e));
        }
    };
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
                // A surface whose geometry does not read is left out; the
                // room stands without it.
                if (surface.ReadXML(parser, importSource == ImportFromArchLine, problems))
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
            take(name, text, [&] { RoomArea = ArchLineNumber(text, "Area"); });
        else if (name == QLatin1String("RoomVolume"))
            take(name, text, [&] { RoomVolume = ArchLineNumber(text, "Volume"); });
        else if (name == QLatin1String("RoomHeight"))
            take(name, text, [&] { RoomHeight = ArchLineNumber(text, "Height"); });
        else if (name == QLatin1String("WinterTemperature"))
            take(name, text, [&] {
                WinterTemperature = ArchLineNumber(text, "RoomTemperature");
                GivenFlags |= GivenWinterTemperature;
            });
        else if (name == QLatin1String("SummerTemperature"))
            take(name, text, [&] {
                SummerTemperature = ArchLineNumber(text, "RoomTemperature");
                GivenFlags |= GivenSummerTemperature;
            });
        else if (name == QLatin1String("Heated"))
            take(name, text, [&] {
                Heated = qint16(StrToInt(text, INT16_MIN, INT16_MAX));
                GivenFlags |= GivenHeated;
            });
        else if (name == QLatin1String("Climatized"))
            take(name, text, [&] {
                Climatized = qint16(StrToInt(text, INT16_MIN, INT16_MAX));
                GivenFlags |= GivenClimatized;
            });
    }
    return false;
}
