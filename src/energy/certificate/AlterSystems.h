#pragma once

#include "ETZone.h"

#include "energy/systems/EnergyConsumption.h"
#include "model/buildings/BuildingSystem.h"
#include "storage/ProjectContext.h"

#include <QString>

#include <vector>

class Building;
class MyMemoryStream;
class TListHeaderFormat;
struct TListHeaderFormatCol;
class TPrintfStringStream;
class XmlNode;
struct TListItem;
struct TZoneCalcContext;

// One examined alternative of the alternative-systems study: the systems of
// the building it replaces and its own new ones, their investment costs and
// what the unit's calculation with it gives.
class TAlterSystemItem : public AlterSystemChoice {
public:
    QString Title;
    QString Description;
    float ReplacedSystemsPrice = 0; // thousand Ft
    float NewSystemsPrice = 0;      // thousand Ft
    float EnergyPriceSavings = 0;   // thousand Ft/a
    float PaybackTime = 0;          // years
    float EnergySavings = 0;        // kWh/m2a of the non-renewable primary energy
    float CO2Savings = 0;           // t/a
    float Enren = 0;                // kWh/m2a with the alternative
    float ECO2 = 0;                 // kg/m2a with the alternative
    float EnrenRef = 0;             // the unit's requirement values
    float ECO2Ref = 0;
    TEnergyConsumption CurrentConsumption;
    TEnergyConsumption NewConsumption;

    void Clear();

    // Calculates a copy of the unit's present state with the replaced
    // systems left out and the new ones added, and takes its figures. The
    // unit must have been calculated.
    void Evaluate(Building &building, const TETZone &unit, const TUnitCalcInputs &inputs, TZoneCalcContext &context);
    // The yearly saving of energy cost with the project's prices and the
    // payback time from it (0 when nothing is saved or nothing is spent).
    void CalculateEconomics(const TProjektOptions *options);

    // The columns of ALTERSYSTEMSRESULTS; false for an unknown column.
    bool GetColumnText(const TListHeaderFormatCol &column, QString &text) const;
    void FillListItem(TListItem &row, const TListHeaderFormat &format) const;
    void WriteReport(TPrintfStringStream &stream, bool withPrices) const;

    void WriteStream(MyMemoryStream &stream) const;
    // Read errors pass to the caller; a new system of a kind that cannot be
    // made is left out.
    void ReadStream(MyMemoryStream &stream, qint16 version, const ProjectContext &context);
    void ReadXML(const XmlNode &node, const ProjectContext &context);
};

// The study of alternative energy systems of a certification unit: the
// technical and environmental criteria, the user's evaluation and the
// examined alternatives.
class TAlterSystems {
public:
    // Bit n: criterion n (0 to 13) holds.
    qint32 Flags = 0;
    QString Evaluation;
    std::vector<TAlterSystemItem> Items;

    static constexpr int GroupCount = 5;
    // The criteria bits of a group (solar, biomass, combined heat and power,
    // district heating or cooling, heat pump); 0 outside 0..4.
    static qint32 GroupMask(int group);
    // A kind of supply is recommended when all its criteria hold.
    bool GroupRecommended(int group) const;

    void Clear();
    void RecalculateEconomics(const TProjektOptions *options);

    void WriteToStream(MyMemoryStream &stream) const;
    void ReadFromStream(MyMemoryStream &stream, qint16 version, const ProjectContext &context);
    // The study under the unit's element AlterSystems; a Flags value that is
    // no number raises the conversion error, a missing one leaves the flags.
    void ReadXML(const XmlNode &node, const ProjectContext &context);
    void WriteReport(TPrintfStringStream &stream, bool withPrices) const;

    // The unit keeps the study as its stored record; these read it from
    // there (an empty study for none) and put it back.
    void LoadFrom(const TETZone &unit, const ProjectContext &context);
    void StoreTo(TETZone &unit) const;
};
