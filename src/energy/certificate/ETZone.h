#pragma once

#include "core/StringOptions.h"
#include "energy/zones/ZoneArea.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>
#include <vector>

class Building;
class MyMemoryStream;
class TDataModuleForm;
class TProjektOptions;
class XmlNode;
class ZoneInfoClass;
struct OptimiserPanelItem;

// The administrative data of one energy certificate.
class TETZoneDoc {
public:
    struct Address {
        QString ZipCode, City, Street;
        qint16 StreetType = -1; // entry of the street-type list, -1 none
        QString HousNr, Building, StairCase, Floor, Door;
    };

    QString OrderName;
    Address Construction;
    QString LotNr;
    QString AuditorName;
    Address Auditor;
    QString AuditorPhone, AuditorEmail, AuditorRegNr;
    float NettoArea = 0; // m2
    float Volume = 0;    // m3
    float AperV = 0;     // m2/m3
    qint16 NumOfHeatedFloors = 1;
    qint16 PurposeOfMaking = -1;
    qint16 SubjectOfCalculation = 0;
    qint16 UsingMode = -1;
    qint16 HeritageProtection = -1;
    qint16 Flags = 0; // 1 public property, 2 public traffic
    std::array<qint16, 3> SiteInspectionDate{}; // year (0 not set), month, day
    QString OldHETNumber = QStringLiteral("0");
    TStringOptionsClass ModifyOptions;
    QString ModifyComment;
    QString YearOfBuilding;
    QString YearOfModernization;
    qint16 TypeOfAlternativeEnergy = 0;
    QString AlternativeEnergyComment;
    std::array<qint16, 3> Date{}; // today's date on construction
    QString Comment;

    TETZoneDoc();

    bool WriteStream(MyMemoryStream &stream) const;
    bool ReadStream(MyMemoryStream &stream);
    // Takes the attributes and children the element has; ModifyOptions is
    // emptied when absent.
    bool ReadXML(const XmlNode &node);

    friend bool operator==(const TETZoneDoc &a, const TETZoneDoc &b);
};

// A certification unit: the part of a building for which one certificate
// is calculated, with its stored envelope and requirement values and its
// document data. The alternative-systems study is kept as its stored chunk.
class TETZone : public TZoneAreaClass {
public:
    enum : qint16 {
        ResidentialFlag = 0x01,
        TotalBuilding = 0x02,
        LimitLevel1 = 0x04,
        LimitLevel2 = 0x08,
        GoodLevel = 0x10,
        ExcellentLevel = 0x20,
    };

    QString Name;
    qint16 Flags = TotalBuilding;
    qint16 Symbol = -1;
    float SummerGlazingRatio = 0;
    float SummerGlazingShare = 0;
    float SpecificLoss = 0;      // W/m3K
    float SpecificLossLimit = 0; // W/m3K, 0 no requirement
    float AperV = 0;             // m2/m3
    float PrimerEnergyLimit = 0; // kWh/m2a
    float CO2EmissionLimit = 0;  // kgCO2/m2a
    TETZoneDoc Doc;
    // The alternative-systems study's chunk content as read; none when the
    // record had none.
    std::optional<QByteArray> AlterSystems;

    void WriteStream(MyMemoryStream &stream) const;
    void ReadStream(MyMemoryStream &stream, qint16 version);
    void ReadXML(const XmlNode &node);

    // The optimiser rows of the rooms the unit covers, each room asked for
    // its simplified rows.
    void CollectOptimiserPanels(Building &building, TDataModuleForm &project, const ZoneInfoClass &info,
                                std::vector<OptimiserPanelItem> &table, const TProjektOptions *options);

    friend bool operator==(const TETZone &, const TETZone &) = default;
};
