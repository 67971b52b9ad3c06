#pragma once

#include "platform/Xml.h"

#include <QString>

class MyMemoryStream;
class TProjektOptions;
class XmlPullParser;
struct TListHeaderFormatCol;

// The other side of an element between two spaces: described by its winter
// and summer temperatures, by temperature-correction factors b (0: at the
// inside temperature, 1: at the outside temperature), or by factors in the
// energy calculation and temperatures elsewhere. A structure holds one as the
// default of the boundaries made from it; each boundary holds its own copy.
class TOthersideTempClass {
public:
    enum : qint16 {
        ModeMask = 0x03,
        BuEverywhere = 0x01,   // mode 1: factors in every calculation
        BuInEnergy = 0x02,     // mode 2: factors in the energy calculation only
        NeedBuWinterFlag = 0x04, // a weakly coupled unconditioned space in winter
        NeedBuSummerFlag = 0x08, // the same in summer
    };

    // Temperatures 0, factors 1, mode 2.
    TOthersideTempClass() = default;
    // The same with the inside temperatures of the project's heating and
    // cooling; the plain defaults for null.
    explicit TOthersideTempClass(const TProjektOptions *options);

    float OverTempWinter = 0;
    float BuWinter = 1.0f;
    float OverTempSummer = 0;
    float BuSummer = 1.0f;
    qint16 Flags = BuInEnergy;

    void Assign(const TOthersideTempClass &other) { *this = other; }

    // A non-zero flag also marks both seasons as weakly coupled.
    void SetTemperatures(float winter, float summer, qint16 flag);
    // Both factors; a non-zero flag also switches to factors everywhere.
    void SetFactors(float value, qint16 flag);
    // Replaces the mode bits, keeping the others.
    void SetMode(qint16 mode);
    bool UsesBuEverywhere() const { return (Flags & BuEverywhere) != 0; }
    bool NeedBuWinter() const { return (Flags & NeedBuWinterFlag) != 0; }
    bool NeedBuSummer() const { return (Flags & NeedBuSummerFlag) != 0; }
    // Modes 1 and 2: the other side is described by correction factors.
    bool UsesBuFactors() const { return (Flags & (BuEverywhere | BuInEnergy)) != 0; }
    void SetNeedBuWinter(bool on) { Flags = qint16(on ? Flags | NeedBuWinterFlag : Flags & ~NeedBuWinterFlag); }
    void SetNeedBuSummer(bool on) { Flags = qint16(on ? Flags | NeedBuSummerFlag : Flags & ~NeedBuSummerFlag); }
    // The winter temperature from the inside and outside design temperatures
    // and the winter factor, rounded half up to a whole degree.
    void CalcWinterTemp(float ti, float te);

    // The cell of a boundary list column: 16 and 17 the temperatures, 40
    // heated or not, 41 the factors; empty for other columns.
    QString GetDescription(const TListHeaderFormatCol &column) const;

    // 18 bytes: the four floats, then the flags.
    void ReadFromStream(MyMemoryStream &stream);
    void WriteToStream(MyMemoryStream &stream) const;

    // The element "OverSideTemp" with five attributes; the document reader
    // takes those present.
    void WriteXML(XmlNode parent) const;
    void ReadXML(const XmlNode &element);
    // From the scanner's current tag: all five are read, an absent Flags is a
    // conversion error and an absent number gives 0.
    void ReadXMLAttributes(const XmlPullParser &parser);

    friend bool operator==(const TOthersideTempClass &, const TOthersideTempClass &) = default;
};
