#pragma once

#include "platform/Xml.h"

#include <QString>

class MyMemoryStream;

// A floor or wall heating field of a room; its record carries no chunks and
// grows by groups with the room's class version.
class FloorHeatingField {
public:
    struct Mode {
        float ForwardTemperature = 0;
        float BackwardTemperature = 0;
        float q = 0;
        float SurfaceTemperature = 0;
        float Power = 0;
        float OversideTemperature = 0;
        float OversidePower = 0;
        float tfLimit = 0;
    };

    QString Type;
    QString SurfaceName;
    float R = 0;
    qint16 Distance = 0;
    float A = 0;
    float UsedArea = 0; // not stored
    qint16 ZoneIndex = -1;
    float Oversidek = 0;
    float Length = 0;
    qint16 FieldID = -1;
    qint16 HastfLimit = 0;
    qint16 Usage = 1;
    qint16 IsWallHeating = 0;
    qint16 HasHeatingCorrection = 0;
    float HeatingCorrection = 0;
    float TableSizex = 0;
    float TableSizey = 0;
    qint16 NumOfTables = 1;
    Mode Heating{0, 0, 0, 0, 0, 0, 0, 29.0f};
    Mode Cooling{0, 0, 0, 0, 0, 0, 0, 18.0f};

    // The groups the room's class version has; the others keep their values.
    bool ReadFromStream(MyMemoryStream &stream, qint16 roomVersion);
    void WriteToStream(MyMemoryStream &stream) const;
    void WriteXML(XmlNode parent) const;
    void ReadXML(const XmlNode &element);
    qint16 GetFieldID() const { return FieldID; }
};
