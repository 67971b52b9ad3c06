#pragma once

#include "platform/Xml.h"

#include <QString>

#include <array>
#include <functional>

class MyMemoryStream;
class XmlPullParser;

// One design day of climate data: the day's mean outside temperature, the
// direct and diffuse irradiance of each hour and twelve compass corrections
// (one per 30 degrees, from north).
class TMeteorologyData {
public:
    struct Radiation {
        float IDir = 0;
        float IDiff = 0;
    };

    qint16 Month = 1;
    qint16 Day = 1;
    float AvarageTemp = 0;
    std::array<Radiation, 24> Hours{};
    std::array<float, 12> CompassCorrection;

    TMeteorologyData() { CompassCorrection.fill(0.5f); }

    // The stream form has no version of its own.
    void WriteStream(MyMemoryStream &stream) const;
    void ReadStream(MyMemoryStream &stream);

    // Appends an element (EnergeticMetData unless told otherwise) with Month,
    // Day, AvarageTemp, 24 Radiation children and 12 CompassCorrection
    // children.
    void WriteXML(XmlNode parent, const QString &elementName = QStringLiteral("EnergeticMetData")) const;
    // Reads the attributes that are present and the Radiation and
    // CompassCorrection children. A child whose hour or direction lies
    // outside the record is passed over.
    bool ReadXMLNode(const XmlNode &element);
    // The same from the pull scanner standing on the record's start tag, up
    // to that record's own end tag; false when the document ends first.
    bool ReadXML(XmlPullParser &parser);

    // When the first compass correction is 0, takes all twelve from the
    // built-in climate data for the record's day (when those are there).
    void CompleteCompassCorrections();

    // The day of the year, 1 to 365 (29 February counts as 1 March).
    static int DayOfYear(int month, int day);
    int DayOfYear() const { return DayOfYear(Month, Day); }

    // The record of a day between two stored ones, linear over the day of the
    // year; across the year end when after lies before before in the year.
    static void Interpolate(TMeteorologyData &out, int month, int day, const TMeteorologyData &before,
                            const TMeteorologyData &after);

    friend bool operator==(const TMeteorologyData &a, const TMeteorologyData &b);
};

// The climate and solar subsystem: its built-in compass corrections and the
// caches that the project options' climate settings feed. Until that
// subsystem installs its answers the records keep their own corrections and
// clearing does nothing.
struct ClimateHooks {
    // The built-in compass corrections of a day; false when there are none.
    std::function<bool(int month, int day, std::array<float, 12> &corrections)> BuiltinCompassCorrections;
    // EPBDSun::Clear: the cached solar radiation by orientation.
    std::function<void()> ClearEPBDSun;
    // ENISO52010::Clear: the hourly solar data, planes and coverings.
    std::function<void()> ClearENISO52010;
};
ClimateHooks SetClimateHooks(ClimateHooks hooks);
const ClimateHooks &CurrentClimateHooks();
// Drops both solar caches: after a project opens or its climate settings change.
void ClearClimateCaches();
