#pragma once

#include <QList>
#include <QString>

// The fourteen kinds of catalogue item of the device database. The numbers
// are stored (store keys, hierarchy records, set files): never renumber.
namespace DeviceDBType {
enum : qint16 {
    None = 0,
    Radiator = 1,
    ItemList = 2,
    Tube = 3,
    Valve = 4,
    DiffPressController = 5,
    OverflowValve = 6,
    Resist = 7,
    PointResist = 8,
    FloorHeat = 9,
    Medium = 10,
    OneTubeValve = 11,
    Tank = 12,
    Isolation = 13,
    ExtraData = 14,
    Last = 14
};
}

// The text-catalogue keyword a type is written with (its long form), or empty.
QString GetDeviceDBTextKeyword(int type);
// The type of a keyword (letter case counts; both forms of the valve and the
// point resistance are taken), or -1.
int GetDeviceDBTypeOfKeyword(const QString &keyword);
// Every item type, 1 to 14.
QList<int> AllDeviceDBTypes();
// The catalogue XML element of a type ("KalvendDBTube"), or empty.
QString GetDeviceDBXmlElement(int type);
// The type of a catalogue XML element name, or -1.
int GetDeviceDBTypeOfXmlElement(const QString &element);
// The section keyword of the type in a selection-set file ("[TUBES]"), or empty.
QString GetDeviceDBSetSection(int type);
int GetDeviceDBTypeOfSetSection(const QString &section);
// The class name that version errors carry ("TubeDBItem").
QString GetDeviceDBClassName(int type);
// The language text of IDS_DEVICEDBTYPES+type.
QString GetDeviceDBTypeName(int type);
