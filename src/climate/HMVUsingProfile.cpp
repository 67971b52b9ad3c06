/*
 * Looks up how much hot water is drawn in each hour of a week, scales that pattern to a mean day
 * and stores it in a binary stream or as XML. Value() chooses between the built-in tables and the
 * user's, and DaySum() and Normalize() work through it, so they hold for both kinds. DayFactors is
 * neither saved nor compared, so Normalize() has to run after loading or after a change of type or
 * table before Demand() is used.
 */
#include "HMVUsingProfile.h"

#include "core/ParseValue.h"
#include "core/Stream.h"
#include "core/XmlNodeHelpers.h"
#include "platform/XmlPullParser.h"

namespace {

// The built-in profiles: [profile][0 Monday to Friday, 1 weekend][hour].
const qint16 BuiltinProfiles[2][2][24] = {
    {{0, 0, 0, 0, 0, 0, 1, 4, 3, 0, 0, 0, 0, 0, 0, 0, 2, 4, 6, 7, 5, 4, 3, 1},
     {0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 2, 4, 3, 1, 1, 1, 2, 3, 4, 5, 4, 3, 1, 0}},
    {{0, 0, 0, 0, 0, 1, 4, 3, 5, 3, 2, 1, 2, 3, 6, 7, 3, 0, 0, 0, 0, 0, 0, 0}, {}},
};

} // namespace

// An hour or weekday out of range counts as no draw instead of reading past the tables.
qint16 THMVUsingProfile::Value(int weekday, int hour) const
{
    if (weekday < 0 || weekday > 6 || hour < 0 || hour > 23)
        return 0;
    if (ProfileType == User)
        return ProfileItems[size_t(weekday)][size_t(hour)];
    // A type that is neither User nor Workplace, such as an unknown number from a file, takes the
    // home profile.
    const int profile = ProfileType == Workplace ? 1 : 0;
    return BuiltinProfiles[profile][weekday <= 4 ? 0 : 1][hour];
}

int THMVUsingProfile::DaySum(int weekday) const
{
    int sum = 0;
    for (int h = 0; h < 24; ++h)
        sum += Value(weekday, h);
    return sum;
}

// All seven days get the same factor, so differences between days survive. The workplace profile
// sums to 40 on each of five days and 0 at the weekend: 7 / 200 = 0.035, and a working day draws
// 40 * 0.035 = 1.4 mean days.
bool THMVUsingProfile::Normalize()
{
    float sum = 0;
    for (int d = 0; d < 7; ++d)
        sum += float(DaySum(d));
    // Leaves DayFactors as they were, since there is nothing to divide by.
    if (!(sum > 0))
        return false;
    DayFactors.fill(7.0f / sum);
    return true;
}

// The user table counts only for type User; leftovers in it do not make two built-in profiles
// differ.
bool THMVUsingProfile::operator==(const THMVUsingProfile &o) const
{
    return ProfileType == o.ProfileType && (ProfileType != User || ProfileItems == o.ProfileItems);
}

// The 7 * 24 values follow only for type User, so ReadStream() must read the type first to know
// whether they are there.
void THMVUsingProfile::WriteStream(TStream &stream) const
{
    StreamWriteShort(stream, ProfileType);
    if (ProfileType == User)
        for (const auto &day : ProfileItems)
            for (qint16 v : day)
                StreamWriteShort(stream, v);
}

void THMVUsingProfile::ReadStream(TStream &stream)
{
    StreamReadShort(stream, ProfileType);
    if (ProfileType == User)
        for (auto &day : ProfileItems)
            for (qint16 &v : day)
                StreamReadShort(stream, v);
}

void THMVUsingProfile::WriteXML(XmlNode parent) const
{
    XmlNode e = parent.AddChild(QStringLiteral("HMVUsingProfile"));
    WriteXmlAttrText(e, QStringLiteral("ProfileType"), QString::number(ProfileType));
    if (ProfileType != User)
        return;
    for (int d = 0; d < 7; ++d) {
        XmlNode day = e.AddChild(QStringLiteral("ProfileDay"));
        WriteXmlAttrText(day, QStringLiteral("Day"), QString::number(d));
        for (int h = 0; h < 24; ++h) {
            XmlNode item = AddXmlTextChild(day, QStringLiteral("ProfileItem"),
                                           QString::number(ProfileItems[size_t(d)][size_t(h)]), true);
            WriteXmlAttrText(item, QStringLiteral("Hour"), QString::number(h));
        }
    }
}

bool THMVUsingProfile::ReadXML(XmlPullParser &parser)
{
    if (parser.HasAttribute(QStringLiteral("ProfileType")))
        ProfileType = qint16(StrToInt(parser.Attribute(QStringLiteral("ProfileType")), INT16_MIN, INT16_MAX));
    // An empty tag has no end tag to wait for; scanning on would run into the elements behind it.
    if (ProfileType != User || parser.CurPartType() == XmlPullParser::ptEmptyTag)
        return true;
    int day = -1, hour = -1;
    bool inItem = false;
    while (parser.Scan()) {
        const XmlPullParser::PartType type = parser.CurPartType();
        const QString &name = parser.CurName();
        if (type == XmlPullParser::ptEndTag) {
            if (name == QLatin1String("HMVUsingProfile"))
                return true;
            // Text after an end tag is only the space between elements and must not overwrite the
            // last item.
            inItem = false;
        } else if ((type == XmlPullParser::ptStartTag || type == XmlPullParser::ptEmptyTag) &&
                   name == QLatin1String("ProfileDay")) {
            day = StrToInt(parser.Attribute(QStringLiteral("Day")));
        } else if (type == XmlPullParser::ptStartTag && name == QLatin1String("ProfileItem")) {
            hour = StrToInt(parser.Attribute(QStringLiteral("Hour")));
            inItem = true;
        } else if (type == XmlPullParser::ptContent && inItem && day >= 0 && day <= 6 && hour >= 0 && hour <= 23) {
            ProfileItems[size_t(day)][size_t(hour)] = qint16(StrToInt(parser.CurContent().trimmed(), INT16_MIN, INT16_MAX));
        }
    }
    return false;
}

// Reads the layout of ReadXML() from a loaded tree. Hours that are not listed keep their present
// value, as the table is not cleared first.
void THMVUsingProfile::ReadXMLNode(const XmlNode &element)
{
    ReadXmlAttrShort(element, QStringLiteral("ProfileType"), ProfileType);
    if (ProfileType != User)
        return;
    for (XmlNode day = element.FirstChildElement(); day; day = day.NextSiblingElement()) {
        if (day.Name() != QLatin1String("ProfileDay"))
            continue;
        const int d = StrToInt(day.Attribute(QStringLiteral("Day")));
        if (d < 0 || d > 6)
            continue;
        for (XmlNode item = day.FirstChildElement(); item; item = item.NextSiblingElement()) {
            if (item.Name() != QLatin1String("ProfileItem"))
                continue;
            const int h = StrToInt(item.Attribute(QStringLiteral("Hour")));
            if (h < 0 || h > 23)
                continue;
            ReadXmlNodeShort(item, ProfileItems[size_t(d)][size_t(h)]);
        }
    }
}
