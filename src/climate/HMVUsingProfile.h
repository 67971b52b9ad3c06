#pragma once

#include "platform/Xml.h"

#include <QtGlobal>

#include <array>

class TStream;
class XmlPullParser;

// When in the week hot water is drawn: shares per weekday (0 Monday) and
// hour, from a built-in profile (0 home, 1 workplace) or the user's (100).
class THMVUsingProfile {
public:
    enum : qint16 { Home = 0, Workplace = 1, User = 100 };

    qint16 ProfileType = Home;
    std::array<std::array<qint16, 24>, 7> ProfileItems{};
    std::array<float, 7> DayFactors{};

    void SetType(qint16 type) { ProfileType = type; }
    qint16 Value(int weekday, int hour) const;
    int DaySum(int weekday) const;
    // Day factors so that a week's demands add up to 7 mean days; false when
    // the profile draws nothing.
    bool Normalize();
    // The share of the mean daily demand drawn in that hour (after Normalize).
    float Demand(int weekday, int hour) const { return Value(weekday, hour) * DayFactors[size_t(weekday)]; }

    bool operator==(const THMVUsingProfile &o) const;

    void WriteStream(TStream &stream) const;
    void ReadStream(TStream &stream);
    void WriteXML(XmlNode parent) const;
    // The pull scanner stands on the HMVUsingProfile start tag; false when the
    // document ends before its end tag.
    bool ReadXML(XmlPullParser &parser);
    void ReadXMLNode(const XmlNode &element);
};
