#pragma once

#include <QDate>
#include <QString>

#include <array>

class Building;
class TDataModuleForm;
class TETZone;
class TEnergyItem;
class TPrintfStringStream;
class TProgramOptions;
class TProjektOptions;
class ZoneInfoClass;

// The zone, room and system findings of one room of a certification unit.
class TRoomCheck {
public:
    // Finding bits; bit n selects the warning "IDS_ZONECHECKWARNING+n".
    enum : quint16 {
        SeveralUsageZones = 0x01,
        SeveralHeatBalanceZones = 0x02,
        NoUsageZone = 0x04,
        NoHeatBalanceZone = 0x08,
        SuperfluousSystems = 0x10,
        IncompleteSystems = 0x20,
    };

    QString Name;
    float Area = 0; // m2
    bool Heated = false;
    bool Cooled = false;
    qint16 ZoneType = -1;    // the first usage zone holding the room
    bool FixedUsage = false; // that zone's type is the whole-dwelling type
    qint16 ThermalZone = -1; // the first heat-balance zone proper holding it
    // Floor area served by the unit's systems by kind - 5: heating, hot
    // water, ventilation, cooling, lighting, production.
    std::array<float, 6> Covered{};
    quint16 Flags = 0;
    quint16 SuperfluousKinds = 0; // bit k: kind k serves a room that needs none
    quint16 IncompleteKinds = 0;  // bit k: kind k covers only part of the room

    void SetZoneType(qint16 position, bool fixed);
    void SetThermalZone(qint16 position);
    // Adds the room's area that the system's served part covers.
    void AddSystemArea(const TEnergyItem &system, qint32 roomID, const ZoneInfoClass &info);
    // The findings after the rules of the room's conditioning and usage.
    quint16 Evaluate();
};

// What the checks read besides the unit and its building.
struct CertificateCheckContext {
    TDataModuleForm *Project = nullptr;
    const TProjektOptions *ProjektOptions = nullptr;
    const TProgramOptions *ProgramOptions = nullptr;
    // The day whose rule set and requirement level are in force; an invalid
    // date is today.
    QDate Day;
};

// The zone, room and system checks of the unit (calculated just before):
// writes their findings as RTF into the stream; true when it wrote anything.
bool CheckRoomsAndSystems(TETZone &unit, Building &building, const CertificateCheckContext &context,
                          TPrintfStringStream &rtf);

// Every warning about the unit before its certificate is issued, as a rich
// text, or the empty text when there is none. forDocument adds, for a
// building whose certificate is being made, the document's own checks
// (symbol, photos, renovation documents).
QString CheckCertificate(TETZone &unit, Building &building, bool forDocument, const CertificateCheckContext &context);
