/*
 * Computes the primary energy and class of a building's certification units and keeps the results
 * per building ID. CalculateUnitListFigures builds a key from the building's saved record, the
 * project's state and the options, and returns the kept figures when that key matches. Otherwise
 * ComputeUnitListFigures calculates a copy of the building with prompts silenced, runs the
 * calculation of each unit and lets UnitListFiguresOf turn the unit into a row. The cache sits in
 * a program slot and is neither read nor written while the project has an open session or
 * uncommitted changes.
 */
#include "UnitListFigures.h"

#include "BuildingZoneBridge.h"
#include "CertificateRun.h"
#include "ETZone.h"
#include "EnergyClass.h"

#include "climate/ClimateContext.h"
#include "climate/ENISO52010.h"
#include "core/Exception.h"
#include "core/ItemKinds.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjectContext.h"
#include "storage/ProjektOptions.h"

#include <map>

namespace {

// What the kept figures of a building were computed from: the building's
// record, the project's item table as it stood (its image and the table on
// show) and the options.
struct UnitListFiguresKey {
    QByteArray Record;
    // Serves as an identity to compare; the key neither owns nor reads the project through it.
    const TDataModuleForm *Project = nullptr;
    qint64 ImageSize = 0;
    qint32 TableOffset = 0;
    qsizetype UndoSteps = 0;
    qsizetype RedoSteps = 0;
    TProjektOptions Options;

    bool SameAs(const UnitListFiguresKey &other) const
    {
        return Record == other.Record && Project == other.Project && ImageSize == other.ImageSize && TableOffset == other.TableOffset &&
               UndoSteps == other.UndoSteps && RedoSteps == other.RedoSteps && Options == other.Options;
    }
};

struct UnitListFiguresEntry {
    UnitListFiguresKey Key;
    std::vector<BuildingUnitFigures> Figures;
};

// By building ID.
struct UnitListFiguresCache {
    // A new result for the same ID replaces the old one, so a building has at most one entry.
    // Should two projects use the same ID, the key's Project keeps their figures apart.
    std::map<qint32, UnitListFiguresEntry> Entries;
};

// The project's current entry, found again when the calculation is done.
class UnitListFiguresPlace {
public:
    explicit UnitListFiguresPlace(TDataModuleForm &project) : m_project(project)
    {
        // The ID is asked for but not kept: the entry is found again by type, group and name.
        qint32 id = 0;
        m_has = project.CurrentEntryPlace(m_type, m_group, id);
        if (m_has)
            m_name = project.CurrentItemName();
    }
    // Runs on every way out of the calculation, early returns included. Without a current entry at
    // the start there is nothing to go back to.
    ~UnitListFiguresPlace()
    {
        if (m_has)
            m_project.FindItem(m_type, m_group, m_name);
    }
    UnitListFiguresPlace(const UnitListFiguresPlace &) = delete;
    UnitListFiguresPlace &operator=(const UnitListFiguresPlace &) = delete;

private:
    TDataModuleForm &m_project;
    bool m_has = false;
    qint16 m_type = 0;
    qint32 m_group = 0;
    QString m_name;
};

BuildingUnitFigures UnitListFiguresOf(const TETZone &unit)
{
    BuildingUnitFigures figures;
    figures.Unit = unit.Name;
    // A sum that lacks a part leaves the unit without E_P and class; the
    // cells say what it lacks instead.
    if (!unit.HasFigures(0)) {
        figures.HasPrimaryEnergy = false;
        figures.Gaps = unit.Variants[0].IncompleteSystems;
    }
    // Reported as 0 when a system is incomplete, so readers must test HasPrimaryEnergy before
    // using the number.
    figures.PrimaryEnergy = figures.HasPrimaryEnergy ? unit.Variants[0].Consumption.GetTotal(0) : 0;
    figures.HasRequirement = unit.HasRequirement() && unit.PrimerEnergyLimit > 0;
    if (figures.HasRequirement) {
        figures.Requirement = unit.PrimerEnergyLimit;
        // The divisor behind the ratio below: a primary energy of 60 against a reference of 80
        // gives a ratio of 0.75 and a RatioPercent of 75.
        figures.ClassReference = RequirementLevelFactor * unit.PrimerEnergyLimit;
        const float ratio = unit.GetRequirementRatio(0, true);
        if (unit.HasClass(0)) {
            figures.Class = GetEnergyClassText(ratio);
            figures.RatioPercent = ratio * 100.0f;
        }
    }
    return figures;
}

std::vector<BuildingUnitFigures> ComputeUnitListFigures(const Building &listed, const ProjectContext &context)
{
    std::vector<BuildingUnitFigures> result;
    TDataModuleForm &project = *context.Project;
    // Declared first and so destroyed last: the entry is looked up again after the building copy
    // and the prompt scope are gone.
    const UnitListFiguresPlace place(project);
    // The climate is loaded as for any calculation, a failure told (once)
    // as there; without it there are no figures.
    if (!ProgramClimate().Sun().LoadError().isEmpty())
        return result;
    // Unseen otherwise: a list row asks nothing and tells nothing.
    HeadlessPromptService quiet;
    const ScopedPromptService silence(&quiet);
    try {
        Building building(listed);
        if (!building.Calculate(context, true, true))
            return result;
        for (qsizetype i = 0; i < building.ETZones.size(); ++i) {
            TETZone *unit = ETZoneRecord(building, i);
            // A unit without a record, or one whose calculation fails, is left out, so the result
            // can be shorter than ETZones and its positions need not match.
            if (!unit)
                continue;
            TUnitCalculationRun run;
            if (RunUnitCalculation(*unit, building, context, run))
                result.push_back(UnitListFiguresOf(*unit));
        }
    } catch (const Exception &) {
        // Units already finished are dropped too, so an exception never leaves a partial list.
        result.clear();
    }
    return result;
}

} // namespace

std::vector<BuildingUnitFigures> CalculateUnitListFigures(const Building &building, const ProjectContext &context)
{
    if (!context.Project || !context.ProjektOptions || building.ETZones.isEmpty() || building.GetID() == NoID)
        return {};
    TDataModuleForm &project = *context.Project;
    // Changes not yet committed leave nothing to compare against.
    const bool settled = !project.SessionOpen() && !project.Changed();
    UnitListFiguresKey key;
    {
        Building copy(building);
        MyMemoryStream record;
        copy.Save(record, true);
        // Takes just the bytes up to the record's size, so that whatever the buffer holds beyond
        // it cannot make equal records differ.
        key.Record = record.Data().left(qsizetype(record.Size()));
    }
    key.Project = &project;
    key.ImageSize = project.Image().size();
    key.TableOffset = project.CurrentSession().TableOffset;
    key.UndoSteps = project.UndoList().size();
    key.RedoSteps = project.RedoList().size();
    key.Options = *context.ProjektOptions;
    UnitListFiguresCache &cache = Program().Slot<UnitListFiguresCache>();
    if (settled)
        if (const auto found = cache.Entries.find(building.GetID());
            found != cache.Entries.end() && found->second.Key.SameAs(key))
            return found->second.Figures;
    std::vector<BuildingUnitFigures> figures = ComputeUnitListFigures(building, context);
    // The key is moved because it is not needed again, while the figures are copied because they
    // are still to be returned.
    if (settled)
        cache.Entries[building.GetID()] = UnitListFiguresEntry{std::move(key), figures};
    return figures;
}

void InstallUnitListFigures()
{
    BuildingColumnHooks().UnitFigures = [](const Building &building, const ProjectContext &context) {
        return CalculateUnitListFigures(building, context);
    };
}
