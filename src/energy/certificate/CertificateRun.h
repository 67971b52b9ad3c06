#pragma once

#include "ETZone.h"

#include "energy/zones/CalcZone.h"
#include "storage/ProjectContext.h"

#include <QString>
#include <QStringList>

#include <vector>

class Building;

// One certification calculation of a unit as the certificate's dialogs run
// it: with the program's EN ISO 52010 climate under the project's options.
// It keeps what the outputs read afterwards (the panel summary of the
// context) and everything that kept the figures from being complete.
struct TUnitCalculationRun {
    TZoneCalcContext Context;
    std::vector<TUnitCalcProblem> Problems;
    // Every calculation zone of every calculated variant calculated.
    bool Complete = false;
    // The unit covers rooms, and they make at least one calculation zone.
    bool HasRooms = false;
    bool HasCalcZones = false;
};

// Calculates the unit; false when the figures are not complete (the run
// then says why). The project must be open in the context.
bool RunUnitCalculation(TETZone &unit, Building &building, const ProjectContext &context, TUnitCalculationRun &run);

// What keeps the unit's certificate from being made, one line each, in the
// user's language: a unit that covers no room or whose rooms make no
// calculation zone, missing climate data, calculation zones outside every
// heat-balance zone or without room data, usage-condition and heat-balance
// zones that cover no room, and the rooms' zone problems.
// The systems graded against a reference system that misses a published
// loss table: what the unit's figures lack, without stopping its outputs.
QStringList UnitReferenceGapLines(const TETZone &unit);
// A non-residential unit whose requirement is not computed: one line per
// reference system of the requirement that misses a published loss table.
QStringList UnitRequirementGapLines(const TETZone &unit);
QStringList UnitCalculationProblemLines(const TETZone &unit, Building &building, const ProjectContext &context,
                                        const TUnitCalculationRun &run);

// The certificate's figures of each calculated variant of the unit, one line
// each in the user's language: its class, the non-renewable primary energy,
// the value the ratio is taken against (0.8 times the requirement) and the
// ratio; a unit without a requirement says so instead of a class. A
// renovation variant's figures are followed by the systems of the building's
// list of that variant they count with. Empty before a calculation.
QStringList UnitResultLines(const TETZone &unit, const Building &building);
// The line of a variant (0-2) whose figures are not given, a system of it
// lacking a choice: the variant, each such system and what it lacks. Empty
// for a variant that has its figures.
QString UnitVariantGapLine(const TETZone &unit, int variant);

// The certificate's figures of a building under the rules before 2023, in
// the user's language: its class, primary energy, the limit of its class and
// the ratio; a building whose sum of primary energy lacks a part has no E_P
// and no class, and its line says what the sum lacks instead.
QStringList BuildingResultLines(const Building &building, const TProjektOptions &options, TDataModuleForm *project);

class TProjektData;

// The front page's building, client and certifier texts of a certificate:
// the unit's own document data, and for each of them that is empty the
// project data's (the construction site, the client, the certifier block).
struct TFrontPageData {
    QString Building;
    QString Client;
    QString Certifier;
    // The captions of the texts taken from the project data, in page order.
    QStringList FromProject;
};
TFrontPageData UnitFrontPageData(const TETZoneDoc &doc, const TProjektData *project);
// What the wizard says about them: which came from the project data, or that
// all are the unit's own; empty when there is nothing to say (no text at all).
QString FrontPageSourceText(const TFrontPageData &data);
