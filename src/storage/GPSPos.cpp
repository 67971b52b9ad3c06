/*
 * Converts coordinates between signed decimal degrees and degree, minute, second and hemisphere,
 * and moves them through streams, XML and texts. Reading from a stream or XML fills a temporary
 * first and assigns it last, so an exception leaves the target as it was. The search hits and the
 * web page opener live in slots of the program state, shared by whoever asks for them. A map page
 * is opened by building its address from the position and handing it to that opener.
 */
#include "GPSPos.h"

#include "ProgramOptions.h"
#include "core/FloatFormat.h"
#include "core/Exception.h"
#include "core/Languages.h"
#include "core/ParseValue.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "core/XmlNodeHelpers.h"

#include <QLocale>

#include <cmath>

namespace {

struct WebPageOpenerSlot {
    WebPageOpener Value;
};

const QChar DegreeSign(0x00B0);

// The hemisphere is an index into the compass letters; only 0 and 1 are
// hemispheres.
void CheckType(qint16 type)
{
    // Load and ReadXML call this before they assign anything to the component, so a refused value
    // never reaches it.
    if (type != 0 && type != 1)
        throw Exception(Languages().TextOrKey(QStringLiteral("IDS_GPSTYPEERROR")) + QLatin1Char(' ')
                        + QString::number(type));
}

WebPageOpener &Opener()
{
    // Returns a reference into the slot, which is why SetWebPageOpener can install an opener by
    // assigning to it.
    return Program().Slot<WebPageOpenerSlot>().Value;
}

} // namespace

float TGPSPosComponent::ToDegrees() const
{
    // Summed in double and narrowed to float once: 47, 29 and 33 give 47 + 0.48333 + 0.00917 =
    // 47.4925. The sign comes from Type alone.
    const float value = float(double(Degree) + double(Minute) / 60.0 + double(Second) / 3600.0);
    return Type != 0 ? -value : value;
}

void TGPSPosComponent::SetDegrees(float x)
{
    // The sign must move into Type because Degree cannot carry it below one degree: -0.5 becomes
    // Type 1, Degree 0, Minute 30. Zero takes Type 0.
    if (x < 0) {
        Type = 1;
        x = -x;
    } else {
        Type = 0;
    }
    Degree = qint16(std::floor(x));
    // The fraction of each unit is carried into the next smaller one: 47.4925 leaves 0.4925 * 60 =
    // 29.55, so Minute is 29 and the remaining 0.55 * 60 gives about 33 seconds.
    const float m = (x - float(Degree)) * 60.0f;
    Minute = qint16(std::floor(m));
    Second = (m - float(Minute)) * 60.0f;
}

void TGPSPosComponent::SetFromText(const QString &text)
{
    SetDegrees(ParseValue(text, PV_ANY));
}

QString TGPSPosComponent::DecimalText() const
{
    return QString::number(double(ToDegrees()), 'f', 6);
}

QString TGPSPosComponent::DisplayText(int axis) const
{
    static const QLatin1String letters("NSEW");
    // Each axis owns two neighbouring letters, so west is 1 + 2 * 1 = 3, the W. Type is tested on
    // its own as well, since a Type of 2 on axis 0 would otherwise pick the E of the other axis.
    const int at = Type + 2 * axis;
    const QChar letter = Type >= 0 && Type <= 1 && at >= 0 && at < 4 ? QChar(letters[at]) : QLatin1Char('?');
    return QString::number(Degree) + DegreeSign + QString::number(Minute) + QLatin1Char('\'')
           + QString::number(double(Second), 'f', 1) + QLatin1Char('"') + letter;
}

QString TGPSPosComponent::DmsText() const
{
    return QString::number(Degree) + DegreeSign + QString::number(Minute) + QLatin1Char('\'')
           + DisplayFixed(double(Second), 2) + QLatin1String("''");
}

QString TGPSPosComponent::DmsFileText() const
{
    return QString::number(Degree) + DegreeSign + QString::number(Minute) + QLatin1Char('\'')
           + XmlFloatText(Second, ffFixed, 6, 2) + QLatin1String("''");
}

void TGPSPosComponent::ParseDmsText(const QString &text)
{
    if (text.isEmpty())
        return;
    QString rest = text;
    qsizetype at = rest.indexOf(DegreeSign);
    // Each part found is cut off before the next is searched. The minute has to go before the
    // seconds, because its single apostrophe would also match the first half of the seconds mark.
    // 47°29'33,12'' is thus taken apart as 47, 29 and 33,12.
    if (at > 0) {
        Degree = qint16(StrToInt(rest.left(at), -32768, 32767));
        rest = rest.mid(at + 1);
    }
    at = rest.indexOf(QLatin1Char('\''));
    if (at > 0) {
        Minute = qint16(StrToInt(rest.left(at), -32768, 32767));
        rest = rest.mid(at + 1);
    }
    at = rest.indexOf(QLatin1String("''"));
    if (at > 0)
        Second = ParseValue(rest.left(at), PV_ANY);
}

void TGPSPosComponent::Load(TStream &stream)
{
    qint16 type = 0;
    qint16 degree = 0;
    qint16 minute = 0;
    float second = 0;
    StreamReadShort(stream, type);
    StreamReadShort(stream, degree);
    StreamReadShort(stream, minute);
    StreamReadFloat(stream, second);
    CheckType(type);
    Type = type;
    Degree = degree;
    Minute = minute;
    Second = second;
}

void TGPSPosComponent::Save(TStream &stream) const
{
    // No names or lengths are written, so the order and width of these fields must stay the same
    // as in Load.
    StreamWriteShort(stream, Type);
    StreamWriteShort(stream, Degree);
    StreamWriteShort(stream, Minute);
    StreamWriteFloat(stream, Second);
}

void TGPSPosComponent::WriteXML(XmlNode element) const
{
    WriteXmlAttrText(element, QStringLiteral("Type"), QString::number(Type));
    WriteXmlAttrText(element, QStringLiteral("Degree"), QString::number(Degree));
    WriteXmlAttrText(element, QStringLiteral("Minute"), QString::number(Minute));
    WriteXmlAttrFloat(element, QStringLiteral("Second"), Second, ffGeneral, 5, 1);
}

void TGPSPosComponent::ReadXML(const XmlNode &element)
{
    // Starts from the current values so that absent attributes keep them; the type check then
    // applies to the merged result.
    TGPSPosComponent read = *this;
    ReadXmlAttrShort(element, QStringLiteral("Type"), read.Type);
    ReadXmlAttrShort(element, QStringLiteral("Degree"), read.Degree);
    ReadXmlAttrShort(element, QStringLiteral("Minute"), read.Minute);
    ReadXmlAttrFloat(element, QStringLiteral("Second"), read.Second);
    CheckType(read.Type);
    *this = read;
}

void TGPSPos::Load(TStream &stream)
{
    // Both coordinates are replaced or neither: if the longitude is refused, the latitude already
    // read is dropped with the temporary.
    TGPSPos read;
    read.Latitude.Load(stream);
    read.Longitude.Load(stream);
    *this = read;
}

void TGPSPos::Save(TStream &stream) const
{
    Latitude.Save(stream);
    Longitude.Save(stream);
}

void TGPSPos::WriteXML(XmlNode parent) const
{
    XmlNode pos = parent.AddChild(QStringLiteral("GPSPos"));
    Latitude.WriteXML(pos.AddChild(QStringLiteral("Latitude")));
    Longitude.WriteXML(pos.AddChild(QStringLiteral("Longitude")));
}

void TGPSPos::ReadXML(const XmlNode &element)
{
    TGPSPos read = *this;
    for (const XmlNode &child : element.ChildElements()) {
        if (child.Name() == QLatin1String("Latitude"))
            read.Latitude.ReadXML(child);
        else if (child.Name() == QLatin1String("Longitude"))
            read.Longitude.ReadXML(child);
    }
    *this = read;
}

QString TGPSPos::MapPageAddress() const
{
    const TProgramOptions *program = Program().ProgramOptions;
    return MapPageAddress(program ? program->WebMapAddress : TProgramOptions::DefaultWebMapAddress());
}

QString TGPSPos::MapPageAddress(const QString &baseAddress) const
{
    // The place is given twice, first with hemisphere letters and then as signed decimals.
    // 47°29'33" north and 19°30'0" east append 47°29'33.0"N+19°30'0.0"E/@47.492500,19.500000 to
    // the base address.
    return baseAddress + Latitude.DisplayText(0) + QLatin1Char('+') + Longitude.DisplayText(1)
           + QLatin1String("/@") + Latitude.DecimalText() + QLatin1Char(',') + Longitude.DecimalText();
}

TGPSResult::TGPSResult(const QString &formatted, const QString &latitude, const QString &longitude)
    : Address(formatted)
{
    Position.Latitude.SetDegrees(ParseValue(latitude, PV_ANY));
    Position.Longitude.SetDegrees(ParseValue(longitude, PV_ANY));
}

namespace {

struct GPSResultList {
    QList<TGPSResult> Results;
};

} // namespace

QList<TGPSResult> &GPSResults()
{
    // Hands out the stored list itself, not a copy, so a change made by one caller is seen by the
    // next.
    return Program().Slot<GPSResultList>().Results;
}

WebPageOpener SetWebPageOpener(WebPageOpener opener)
{
    // The old opener is moved out before the new one takes its place, so the caller can put it
    // back later. Passing an empty function uninstalls the opener.
    WebPageOpener previous = std::move(Opener());
    Opener() = std::move(opener);
    return previous;
}

bool OpenWebPage(const QString &address)
{
    // Calling an empty std::function would throw, so its absence is answered with false instead.
    if (!Opener())
        return false;
    Opener()(address);
    return true;
}

bool ShowOnMap(const TGPSPos &position)
{
    const TProgramOptions *program = Program().ProgramOptions;
    // The built-in address stands in only when there are no program options at all; an option left
    // empty means no map and ends in false below.
    const QString base = program ? program->WebMapAddress : TProgramOptions::DefaultWebMapAddress();
    if (!Opener() || base.isEmpty())
        return false;
    Opener()(position.MapPageAddress(base));
    return true;
}
