// Reading the rooms and surfaces of a CAD project file with the pull scanner.

#include "ArchLineRoom.h"
#include "CADImportState.h"

#include "core/Exception.h"
#include "core/FieldRanges.h"
#include "core/Languages.h"
#include "core/ParseValue.h"
#include "core/SafeFormat.h"
#include "model/fabric/MaterialXml.h"
#include "platform/XmlPullParser.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

// Why a text gives no value: the error's message.
QString Reason(const std::exception &e)
{
    if (const auto *own = dynamic_cast<const Exception *>(&e))
        return own->Message();
    return QString::fromUtf8(e.what());
}

// A number of the file checked against the range of the field it becomes
// (class "Import" and the "*" rows, see core/FieldRanges.h); raises, with
// the range, for one outside it, as for one that does not read (an empty
// text, "1e", "5abc").
float ArchLineNumber(const QString &text, const char *field)
{
    const float value = ParseImportedValue(text);
    const QString problem = CheckStoredFieldValue(u"Import", QString::fromLatin1(field), double(value));
    if (!problem.isEmpty())
        throw Exception(problem);
    return value;
}

// The integer part of a number within its field's range (an angle within
// a full turn), toward zero.
qint16 ArchLineWholeDegrees(const QString &text, const char *field)
{
    return qint16(std::trunc(double(ArchLineNumber(text, field))));
}

qint16 ArchLineOnOff(int value);

// A switch of the file: its whole part, within 16 bits, and then 0 (off)
// or 1 (on) alone.
qint16 ArchLineSwitch(const QString &text)
{
    const double value = std::trunc(double(ParseImportedValue(text)));
    if (value < INT16_MIN || value > INT16_MAX)
        throw Exception(Languages().TextOrKey(QStringLiteral("IDS_NOTINTEGER")) + QLatin1Char(' ') + text.left(64));
    return ArchLineOnOff(qint16(value));
}

// A switch that is neither 0 nor 1 says nothing the room can take.
qint16 ArchLineOnOff(int value)
{
    if (value != 0 && value != 1)
        throw Exception(SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_CADSWITCHNOTONOFF")), {value}));
    return qint16(value);
}

// "Wall “11”, x “abc”: why": the element, the value's element and text,
// and why it gives no value.
QString ArchLineProblem(const char *key, const QString &kind, const QString &id, const QString &name,
                        const QString &text, const QString &why)
{
    return Languages().TextOrKey(QString::fromLatin1(key)) + QLatin1Char(' ') + kind + QString::fromUtf8(" “") + id +
           QString::fromUtf8("”, ") + name + QString::fromUtf8(" “") + text.left(64) + QString::fromUtf8("”: ") + why;
}

// Finds the elements that close without a value (<RoomArea/>,
// <x></x>, blanks only), which the content reader passes over: a value
// that is empty does not read, and is reported as one that does not.
class EmptyElements {
public:
    // Call for every part before the content reader; true when the part
    // closes an element that held no text, Name() naming it.
    bool Closed(const XmlPullParser &parser)
    {
        switch (parser.CurPartType()) {
        case XmlPullParser::ptStartTag:
            m_open = parser.CurName();
            return false;
        case XmlPullParser::ptEmptyTag:
            m_closed = parser.CurName();
            m_open.clear();
            return true;
        case XmlPullParser::ptEndTag:
            m_closed = m_open;
            m_open.clear();
            return !m_closed.isEmpty() && m_closed == parser.CurName();
        case XmlPullParser::ptContent:
        case XmlPullParser::ptCData:
            if (!parser.CurContent().trimmed().isEmpty())
                m_open.clear();
            return false;
        default:
            return false;
        }
    }
    const QString &Name() const { return m_closed; }

private:
    QString m_open;
    QString m_closed;
};

const char *const ArchLineSurfaceElements[] = {"Wall", "Window", "Door", "Roof", "Floor"};

// A room's start or empty-element tag.
bool IsRoomTag(const XmlPullParser &parser)
{
    const XmlPullParser::PartType type = parser.CurPartType();
    return (type == XmlPullParser::ptStartTag || type == XmlPullParser::ptEmptyTag) &&
           parser.CurName() == QLatin1String("Room");
}

// The kind of a surface element, or -1 for another element.
int ArchLineSurfaceKind(const QString &name)
{
    for (int kind = 0; kind < 5; ++kind)
        if (name == QLatin1String(ArchLineSurfaceElements[kind]))
            return kind;
    return -1;
}

} // namespace

bool TArchLineBoundary::ReadXML(XmlPullParser &parser, bool withNumber, QStringList &problems,
                                const std::function<void()> &readRoom)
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
    bool areaGiven = false;
    bool xGiven = false;
    bool yGiven = false;
    ParserContent content;
    EmptyElements empty;
    const auto value = [&](const QString &name, const QString &text) {
        if (name == QLatin1String("Name"))
            Name = text;
        else if (name == QLatin1String("Area"))
            take(name, text, true, [&] {
                Area = ArchLineNumber(text, "Area");
                areaGiven = true;
            });
        else if (name == QLatin1String("x"))
            take(name, text, true, [&] {
                x = ArchLineNumber(text, "x");
                xGiven = true;
            });
        else if (name == QLatin1String("y"))
            take(name, text, true, [&] {
                y = ArchLineNumber(text, "y");
                yGiven = true;
            });
        else if (name == QLatin1String("LineLength"))
            take(name, text, true, [&] { LineLength = ArchLineNumber(text, "LineLength"); });
        else if (name == QLatin1String("Compass"))
            take(name, text, false, [&] { Compass = ArchLineWholeDegrees(text, "Compass"); });
        else if (name == QLatin1String("Gradient"))
            take(name, text, false, [&] { Gradient = ArchLineWholeDegrees(text, "Gradient"); });
        else if (name == QLatin1String("OtherSideRoomID"))
            OtherSideRoomID = parser.CurContent(); // the ID as written
        else if (name == QLatin1String("OtherSideTempWinter"))
            take(name, text, false, [&] { OtherSideTempWinter = ArchLineNumber(text, "RoomTemperature"); });
        else if (name == QLatin1String("OtherSideTempSummer"))
            take(name, text, false, [&] { OtherSideTempSummer = ArchLineNumber(text, "RoomTemperature"); });
        else if (name == QLatin1String("OtherSideHeated"))
            take(name, text, false, [&] { OtherSideHeated = ArchLineSwitch(text); });
    };
    // The sizes must agree: a surface of no area, or of more area than its
    // sides give, cannot stand.
    const auto checkSizes = [&] {
        if (refused)
            return;
        const auto refuse = [&](const QString &name, const QString &text, const QString &why) {
            problems << ArchLineProblem("IDS_IMPORTELEMENTREFUSED", element, ID, name, text, why);
            refused = true;
        };
        const QString area = ArchLineNumber(double(Area), 6);
        if (areaGiven && Area == 0)
            refuse(QStringLiteral("Area"), area, Languages().TextOrKey(QStringLiteral("IDS_CADAREAZERO")));
        else if (xGiven && yGiven && double(Area) > double(x) * double(y) * (1 + CadSizeShare) + CadAreaTolerance)
            refuse(QStringLiteral("Area"), area,
                   SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_CADAREABEYONDSIDES")),
                              {ArchLineNumber(double(x), 6), ArchLineNumber(double(y), 6),
                               ArchLineNumber(double(x) * double(y), 6)}));
    };
    while (parser.Scan()) {
        if (parser.CurPartType() == XmlPullParser::ptEndTag && parser.CurName() == element) {
            checkSizes();
            return !refused;
        }
        if (IsRoomTag(parser)) {
            readRoom();
            content.Take(parser);
            continue;
        }
        // An empty name or other side is no value; an empty number is one
        // that does not read.
        if (empty.Closed(parser) && empty.Name() != QLatin1String("Name") &&
            empty.Name() != QLatin1String("OtherSideRoomID")) {
            value(empty.Name(), QString());
            continue;
        }
        if (content.Take(parser))
            value(content.Name(), content.Text());
    }
    return !refused;
}

QString ArchLineRoomRefusal(const QString &id, const QString &why)
{
    return Languages().TextOrKey(QStringLiteral("IDS_IMPORTELEMENTREFUSED")) + QStringLiteral(" Room") +
           QString::fromUtf8(" “") + id.left(64) + QString::fromUtf8("”: ") + why;
}

bool TArchLineRoom::ReadXML(XmlPullParser &parser, int importSource, QStringList &problems,
                            const std::function<void()> &readInner)
{
    ID = parser.Attribute(QStringLiteral("ID"));
    Refusal.clear();
    // A room of which the file gives nothing (an empty tag, or one that
    // holds no element and no text but rooms written inside it) has nothing
    // to be calculated from.
    const QString holdsNothing = Languages().TextOrKey(QStringLiteral("IDS_CADROOMEMPTY"));
    if (parser.CurPartType() == XmlPullParser::ptEmptyTag) {
        Refusal = ArchLineRoomRefusal(ID, holdsNothing);
        return true;
    }
    bool holds = false;
    bool heightGiven = false;
    // A room value that does not read is skipped: the room keeps its default.
    const auto take = [&](const QString &name, const QString &text, const auto &read) {
        try {
            read();
        } catch (const std::exception &e) {
            problems << ArchLineProblem("IDS_IMPORTVALUESKIPPED", QStringLiteral("Room"), ID, name, text, Reason(e));
        }
    };
    ParserContent content;
    EmptyElements empty;
    const auto value = [&](const QString &name, const QString &text) {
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
            take(name, text, [&] {
                RoomHeight = ArchLineNumber(text, "Height");
                heightGiven = true;
            });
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
                Heated = ArchLineOnOff(StrToInt(text, INT16_MIN, INT16_MAX));
                GivenFlags |= GivenHeated;
            });
        else if (name == QLatin1String("Climatized"))
            take(name, text, [&] {
                Climatized = ArchLineOnOff(StrToInt(text, INT16_MIN, INT16_MAX));
                GivenFlags |= GivenClimatized;
            });
    };
    // The numbers of a room: an empty one does not read.
    const auto isNumber = [](const QString &name) {
        for (const char *field : {"RoomArea", "RoomVolume", "RoomHeight", "WinterTemperature", "SummerTemperature",
                                  "Heated", "Climatized"})
            if (name == QLatin1String(field))
                return true;
        return false;
    };
    // A room written inside this one, or inside one of its surfaces, is a
    // room of its own: what it holds is not this room's.
    const std::function<void()> inner = [&] {
        problems << Languages().TextOrKey(QStringLiteral("IDS_IMPORTELEMENTNOTED")) + QStringLiteral(" Room") +
                        QString::fromUtf8(" “") + parser.Attribute(QStringLiteral("ID")).left(64) +
                        QString::fromUtf8("”: ") +
                        SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_CADROOMNESTED")), {ID.left(64)});
        readInner();
    };
    while (parser.Scan()) {
        const XmlPullParser::PartType type = parser.CurPartType();
        if (type == XmlPullParser::ptEndTag && parser.CurName() == QLatin1String("Room")) {
            // The room's sizes must agree with each other.
            const SizeProblem sizes = CheckSizes(heightGiven);
            if (!holds)
                Refusal = ArchLineRoomRefusal(ID, holdsNothing);
            else if (sizes.Which == SizeProblem::Height)
                Refusal = ArchLineProblem("IDS_IMPORTELEMENTREFUSED", QStringLiteral("Room"), ID,
                                          QStringLiteral("RoomHeight"), ArchLineNumber(double(RoomHeight), 6),
                                          sizes.Why);
            else if (sizes.Which == SizeProblem::Volume)
                Refusal = ArchLineProblem("IDS_IMPORTELEMENTREFUSED", QStringLiteral("Room"), ID,
                                          QStringLiteral("RoomVolume"), ArchLineNumber(double(RoomVolume), 6),
                                          sizes.Why);
            return true;
        }
        if (IsRoomTag(parser)) {
            inner();
            content.Take(parser);
            continue;
        }
        if (type == XmlPullParser::ptStartTag || type == XmlPullParser::ptEmptyTag ||
            ((type == XmlPullParser::ptContent || type == XmlPullParser::ptCData) &&
             !parser.CurContent().trimmed().isEmpty()))
            holds = true;
        if (type == XmlPullParser::ptStartTag) {
            const int kind = ArchLineSurfaceKind(parser.CurName());
            if (kind >= 0) {
                TArchLineBoundary surface;
                surface.Kind = qint16(kind);
                // A surface whose geometry does not read is left out; the
                // room stands without it.
                if (surface.ReadXML(parser, importSource == ImportFromArchLine, problems, inner)) {
                    const QString surfaceID = surface.ID.trimmed();
                    const auto earlier = [&](const TArchLineBoundary &b) {
                        return b.Kind == surface.Kind && b.ID.trimmed() == surfaceID;
                    };
                    // A surface between the room and itself bounds nothing;
                    // one the room lists twice bounds it once.
                    if (!ID.isEmpty() && surface.OtherSideRoomID.trimmed() == ID.trimmed())
                        problems << ArchLineProblem("IDS_IMPORTELEMENTREFUSED", parser.CurName(), surface.ID,
                                                    QStringLiteral("OtherSideRoomID"), surface.OtherSideRoomID,
                                                    Languages().TextOrKey(QStringLiteral("IDS_CADOTHERSIDEOWNROOM")));
                    else if (!surfaceID.isEmpty() && std::any_of(Boundaries.begin(), Boundaries.end(), earlier))
                        problems << ArchLineProblem("IDS_IMPORTELEMENTREFUSED", parser.CurName(), surface.ID,
                                                    QStringLiteral("ID"), surface.ID,
                                                    Languages().TextOrKey(QStringLiteral("IDS_CADSURFACEREPEATED")));
                    else
                        Boundaries.push_back(surface);
                }
                content.Take(parser); // the surface's end tag closes it for the room too
                continue;
            }
        }
        if (empty.Closed(parser) && isNumber(empty.Name())) {
            value(empty.Name(), QString());
            continue;
        }
        if (content.Take(parser))
            value(content.Name(), content.Text());
    }
    return false;
}

void ReportUnknownOtherSides(std::vector<TArchLineRoom> &rooms, QStringList &problems)
{
    QSet<QString> ids;
    for (const TArchLineRoom &room : rooms)
        ids.insert(room.ID);
    for (TArchLineRoom &room : rooms)
        for (TArchLineBoundary &surface : room.Boundaries) {
            const QString &other = surface.OtherSideRoomID;
            if (other.isEmpty() || other == QLatin1String("-") || other == QLatin1String(CadSurfaceRecord::OuterSurface) ||
                ids.contains(other))
                continue;
            const QString element = surface.Kind >= 0 && surface.Kind < 5
                                        ? QString::fromLatin1(ArchLineSurfaceElements[surface.Kind])
                                        : ArchLineBoundaryKindText(surface.Kind);
            problems << ArchLineProblem("IDS_IMPORTVALUESKIPPED", element, surface.ID,
                                        QStringLiteral("OtherSideRoomID"), other,
                                        Languages().TextOrKey(QStringLiteral("IDS_CADNOSUCHROOM")));
            surface.OtherSideRoomID.clear();
        }
}
