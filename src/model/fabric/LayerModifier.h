#pragma once

#include "platform/Xml.h"

#include <QString>

class MyMemoryStream;
class TPrintfStringStream;
class XmlPullParser;

// The conversion of a layer's declared conductivity to design conditions
// (EN ISO 10456): a temperature factor FT = e^(fT(T2-T1)), a moisture factor
// Fm = e^(fm(m2-m1)) and an ageing factor Fa. FT and Fm are either computed
// from their coefficient and two states or given directly; both modes keep
// the factor itself in FT and Fm. A value object held by every layer and
// sub-layer record.
class TLayerLambdaModifier {
public:
    enum : qint16 {
        UseTemperature = 0x01,
        UseHumidity = 0x02,
        UseAge = 0x04,
        TemperatureGiven = 0x08,
        HumidityByVolume = 0x10,
        HumidityGiven = 0x20,
    };

    qint16 Flags = 0;
    QString TempComment;
    float fT = 0;
    float T1 = 0;
    float T2 = 0;
    float FT = 0;
    QString HumidityComment;
    float fm = 0;
    float m1 = 0;
    float m2 = 0;
    float Fm = 0;
    QString AgeComment;
    float Fa = 0;

    // Any of the three corrections switched on; the mode bits alone are not.
    bool IsUsed() const { return (Flags & (UseTemperature | UseHumidity | UseAge)) != 0; }
    // The product of the factors of the corrections switched on; 1 without any.
    float GetFactor() const;

    // The record: the flags, then each switched-on group. Only the record
    // version 58 of materials and layers holds it; Load reads nothing for any
    // other version.
    bool Save(MyMemoryStream &stream) const;
    bool Load(MyMemoryStream &stream, qint16 version);

    // The element "LayerLambdaModifier", written only when the modifier is
    // used. Both readers take every correction child present, whatever the
    // flags say.
    void WriteXML(XmlNode parent) const;
    void ReadXML(const XmlNode &element);
    // The scanner stands on the element's start tag; reads up to its end tag.
    // False when the document ended first.
    bool ParseXML(XmlPullParser &parser);
    // The report lines of the corrections switched on (LayerRows.cpp).
    void WriteRTF(TPrintfStringStream &stream) const;

    friend bool operator==(const TLayerLambdaModifier &, const TLayerLambdaModifier &) = default;
};
