#pragma once

#include "core/DBItem.h"
#include "storage/ProjectContext.h"

#include <QDate>
#include <QList>
#include <QString>

class Building;

// The building's checks before its certificate under the rules before 2023.
// The building has been calculated just before; the day is the one whose
// rule set and requirement level are in force (invalid: today).

// The warnings the user is asked about before the older registry file is
// written, as plain text, one after the other; empty when none applies.
QString CheckBeforeRegistryExport(Building &building, const ProjectContext &context, QDate day = QDate());

// The certificate wizard's warnings page as a rich text: structures chosen
// for the certificate that lack their thermal-bridge correction or whose U
// no longer matches the building's rows, the rooms' own warnings, wall mass,
// rule set and requirement level, reduced hot-water area, fuels the
// certificate does not allow, areas the systems do not cover, parts nested
// too deep. Empty when nothing is to be said.
QString WriteBuildingWarnings(Building &building, const QList<Reference> &selectedStructures,
                              const ProjectContext &context, QDate day = QDate());
