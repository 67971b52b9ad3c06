#pragma once

#include "FloorHeatingField.h"
#include "platform/Xml.h"

#include <QByteArray>

#include <functional>
#include <QString>

class MyMemoryStream;

// The radiators and floor-heating fields a room carries. Until the hydraulic
// data lands, a radiator keeps its hydraulic block as the bytes it read with
// the version they were written in, and its XML element as its text, so that
// nothing is lost. Bytes of an older hydraulic version cannot be
// rewritten in the current one; saving such a radiator raises a clear error
// instead of storing them mislabelled.
class Radiator {
public:
    static constexpr qint16 CurrentVersion = 106;
    // The hydraulic block of radiator version v has hydraulic version
    // 256 + (v - 102).
    static constexpr qint16 CurrentHydraulicVersion = 260;

    QString Name;
    QString Family;
    QString Type;
    float CorrectionFactor = 1.0f;
    qint16 Length = 0;
    qint16 Height = 0;
    qint16 Width = 0;
    QString ZEZI;
    // Carried by the unchunked layout of version 52 only.
    float Power = 0;
    float ForwardTemperature = 0;
    float BackwardTemperature = 0;
    float Volume = 0;
    // The hydraulic block as read, and its hydraulic version; empty for none.
    QByteArray HydraulicBytes;
    qint16 HydraulicVersion = CurrentHydraulicVersion;
    // The "Hydraulic" element as read from XML, written back as it was.
    QByteArray HydraulicXml;
    // Owner texts given by the room.
    QString NetworkName1;
    QString NetworkName2;
    QString RoomName;

    // Versions 52 and 102-106; any other shows the version error.
    bool ReadFromStream(MyMemoryStream &stream, qint16 version);
    // Writes version 106; raises when the hydraulic block is of an older form,
    // or when a block read from XML cannot be turned into its stored form.
    void WriteToStream(MyMemoryStream &stream) const;
    void WriteXML(XmlNode parent) const;
    void ReadXML(const XmlNode &element);
    void SetRoomTexts(const QString &name1, const QString &name2, const QString &roomName);
};

// Turns a radiator's "Hydraulic" element, as read from XML, into the bytes
// of its stored hydraulic block; empty when it cannot. The hydraulics
// install it; without it such a radiator cannot be stored.
void SetRadiatorHydraulicFromXml(std::function<QByteArray(const QByteArray &element)> convert);
