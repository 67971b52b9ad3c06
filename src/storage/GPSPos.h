#pragma once

#include "platform/Xml.h"

#include <QList>
#include <QString>

#include <functional>

class TStream;

// One coordinate as the user enters it: degree, minute and second with the
// hemisphere.
struct TGPSPosComponent {
    // 0 north (latitude) or east (longitude), 1 south or west. Stored forms
    // holding any other value are refused.
    qint16 Type = 0;
    qint16 Degree = 0;
    qint16 Minute = 0;
    float Second = 0.0f;

    // Decimal degrees, negative in the southern or western hemisphere.
    float ToDegrees() const;
    void SetDegrees(float x);
    // ParseValue of the text (an expression is allowed), then SetDegrees.
    void SetFromText(const QString &text);
    // "%f" of the decimal degrees: six decimals, '.' as separator.
    QString DecimalText() const;
    // 47°29'33.0"N: axis 0 for latitude (N, S), 1 for longitude (E, W).
    QString DisplayText(int axis) const;
    // 47°29'33,12'' with the seconds in the user's decimal separator.
    QString DmsText() const;
    // The same with '.' as separator whatever the user's settings, for files.
    QString DmsFileText() const;
    // Reads a DmsText back; a marker that is missing or stands first leaves
    // its field unchanged, and Type is not touched.
    void ParseDmsText(const QString &text);

    void Load(TStream &stream);
    void Save(TStream &stream) const;
    // The attributes Type, Degree, Minute and Second; reading leaves absent
    // ones unchanged.
    void WriteXML(XmlNode element) const;
    void ReadXML(const XmlNode &element);

    friend bool operator==(const TGPSPosComponent &, const TGPSPosComponent &) = default;
};

// A geographic position; both decimal values 0 counts as not set.
struct TGPSPos {
    TGPSPosComponent Latitude;
    TGPSPosComponent Longitude;

    void Assign(const TGPSPos &other) { *this = other; }
    bool IsSet() const { return Latitude.ToDegrees() != 0.0f || Longitude.ToDegrees() != 0.0f; }

    // Latitude, then longitude: 20 bytes.
    void Load(TStream &stream);
    void Save(TStream &stream) const;
    // Adds "GPSPos" with "Latitude" and "Longitude" to the parent.
    void WriteXML(XmlNode parent) const;
    // Reads the "GPSPos" element; other children are ignored.
    void ReadXML(const XmlNode &element);

    // The web map's place page of the position, after the given base
    // address (the program option WebMapAddress when none is given).
    QString MapPageAddress() const;
    QString MapPageAddress(const QString &baseAddress) const;

    friend bool operator==(const TGPSPos &, const TGPSPos &) = default;
};

// One hit of an address search.
struct TGPSResult {
    TGPSResult() = default;
    TGPSResult(const QString &address, const TGPSPos &position) : Address(address), Position(position) {}
    // From the service's texts: the coordinates read as numeric input in
    // decimal degrees. Raises when a coordinate is not a number.
    TGPSResult(const QString &formatted, const QString &latitude, const QString &longitude);

    QString Address;
    TGPSPos Position;
};

// The hits of the last address search, which the chooser shows.
QList<TGPSResult> &GPSResults();

// Opening a web page belongs to the desktop: the application installs the
// opener, and the model only hands it the address. Without one nothing opens.
using WebPageOpener = std::function<void(const QString &address)>;
WebPageOpener SetWebPageOpener(WebPageOpener opener);
// Hands the address to the installed opener; false when none is installed.
bool OpenWebPage(const QString &address);
// Opens the map page of a position; false when no opener is installed or
// the map address is not configured.
bool ShowOnMap(const TGPSPos &position);
