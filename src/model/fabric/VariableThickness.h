#pragma once

#include "platform/Xml.h"

class MyMemoryStream;
class TPrintfStringStream;
class XmlPullParser;

// A layer whose thickness varies over its area, as tapered insulation on a
// flat roof: one of five shapes (1 to 5; 0 a uniform layer) and its
// thicknesses in cm. A plain value held by every layer.
class VariableThickness {
public:
    qint16 Type = 0;
    float d0 = 0; // D, the largest thickness
    float d1 = 0; // d, the smallest thickness
    float d2 = 0; // the thickness at the third vertex (type 5 only)

    bool IsUsed() const { return Type != 0; }

    // The 14-byte block: Type, d0, d1, d2. Only layer records of version 58
    // hold it; Load reads nothing for any other version.
    bool Load(MyMemoryStream &stream, qint16 version);
    bool Save(MyMemoryStream &stream) const;

    // The element "VariableThickness" with the attributes Type, d0, d1, d2,
    // written only for a layer that has one. The readers raise the
    // conversion error for a missing or non-integer Type.
    void WriteXML(XmlNode parent) const;
    void ReadXML(const XmlNode &node);
    // The scanner stands on the element's tag; reads up to its end.
    bool ParseXML(XmlPullParser &parser);
    // The report line of the shape and its thicknesses (LayerRows.cpp).
    void WriteRTF(TPrintfStringStream &stream) const;

    friend bool operator==(const VariableThickness &, const VariableThickness &) = default;
};
