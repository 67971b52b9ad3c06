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

// --- the room's floor-heating fields as the circuits use them
// (RoomFieldOperations.cpp) --------------------------------------------------
class Room;
class TDataModuleForm;
class TProjektOptions;

// The first field of that number; null when none.
FloorHeatingField *FindFloorHeatingField(Room &room, qint16 number);
// Makes a field of exactly that area out of field number: when the field is
// in no circuit and has no more than that area it is kept; otherwise a copy
// of it with the area and the room's next field number is appended and the
// field keeps the rest. The room is recalculated and, with store and a
// project that holds it, stored. Gives the number of the field of that area.
// A split that would leave the field with an area of 0 or less is refused:
// nothing changes, the given number comes back and refusal (when given)
// holds the reason.
qint16 ResizeFloorHeatingField(Room &room, qint16 number, float area, bool store, TDataModuleForm *project,
                               const TProjektOptions *options, QString *refusal = nullptr);
// Each medium temperature of the field becomes the mean of its own and the
// given one; then the room is recalculated and stored when the project holds
// it. False when the room has no such field.
bool SetFloorHeatingFieldData(Room &room, qint16 number, float tfHeating, float tbHeating, float tfCooling,
                              float tbCooling, TDataModuleForm *project, const TProjektOptions *options);
// The field's area grows by the value; recalculated and stored as above.
bool AddFloorHeatingFieldArea(Room &room, qint16 number, double area, TDataModuleForm *project,
                              const TProjektOptions *options);
// Recomputes every field at the room's heating and cooling temperatures; the
// first error's text, empty when all went through.
QString CheckFloorHeatingFields(Room &room);
