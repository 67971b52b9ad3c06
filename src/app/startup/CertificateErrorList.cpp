/*
 * Collects certificate findings as error-list entries, building by building. Each building record
 * is loaded into a local Building, and the project's calculation norm picks the path: the older
 * rules list envelope gaps, the 2023 rules calculate the building and gather the check lines of
 * its zones. Both paths end in one local function that fills in the building's name and place and
 * drops repeats. A standard exception becomes an entry of its building, and the loop goes on with
 * the next.
 */
#include "CertificateErrorList.h"

#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/SafeFormat.h"
#include "energy/certificate/BuildingZoneBridge.h"
#include "energy/certificate/CertificateChecks.h"
#include "energy/certificate/CertificateRun.h"
#include "energy/certificate/ETZone.h"
#include "model/buildings/Building.h"
#include "model/rooms/Room.h"
#include "reports/RtfHtml.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjectContext.h"
#include "storage/ProjektOptions.h"

#include <algorithm>
#include <exception>

namespace {

// The lines of one unit in the order of the checks page.
QStringList UnitCheckLines(TETZone &unit, Building &building, const ProjectContext &context)
{
    // Filled by the calculation and then read for the problem lines, so the calculation has to
    // come first.
    TUnitCalculationRun run;
    RunUnitCalculation(unit, building, context, run);
    QStringList lines = UnitCalculationProblemLines(unit, building, context, run);
    lines += UnitReferenceGapLines(unit);
    CertificateCheckContext checks;
    checks.Project = context.Project;
    checks.ProjektOptions = context.ProjektOptions;
    checks.ProgramOptions = context.ProgramOptions;
    // The checks answer in RTF. It is turned into plain text and cut at line ends, and blank
    // paragraphs are dropped, so each remaining one becomes a line of its own.
    const QString rtf = CheckCertificate(unit, building, true, checks);
    for (const QString &paragraph : RtfToPlainText(rtf).split(QLatin1Char('\n')))
        if (!paragraph.trimmed().isEmpty())
            lines << paragraph.trimmed();
    return lines;
}

} // namespace

std::vector<TGlobalErrorItem> CertificateErrorEntries(const ProjectContext &context)
{
    std::vector<TGlobalErrorItem> entries;
    if (!context.Project || !context.ProjektOptions)
        return entries;
    // Norm 8 and above takes the 2023 path, 7 and below the older one.
    const bool rules2023 = context.ProjektOptions->Energetic.EPBDCalculationNorm > 7;
    TDataModuleForm &project = *context.Project;
    QList<Reference> buildings;
    project.ListItems(ItemCode::Building, buildings);
    for (const Reference &ref : std::as_const(buildings)) {
        const QString path = project.GetGroupPath(qint16(ItemCode::Building - 1), ref.GroupID, QStringLiteral("\\"), false);
        const auto add = [&](const QString &text) {
            TGlobalErrorItem entry;
            entry.Kind = TGlobalMessages::CertificateKind;
            entry.ItemType = ItemCode::Building;
            entry.GroupID = ref.GroupID;
            entry.Name = ref.Name;
            entry.Path = path;
            entry.Text = text;
            if (std::find(entries.begin(), entries.end(), entry) == entries.end())
                entries.push_back(entry);
        };
        // Moves the project to the building's record; CurrentItemID and LoadFromRecord below work
        // from that position, so this has to succeed first.
        if (!project.FindItem(ItemCode::Building, ref.GroupID, ref.Name))
            continue;
        Building building(context.ProjektOptions, context.ProgramOptions);
        building.SetNameAndID(ref.Name, project.CurrentItemID());
        building.SetPath(QString(), ref.GroupID);
        try {
            if (!building.LoadFromRecord(project))
                continue; // the unreadable record is listed as such
            if (!rules2023) {
                // The older rules' checks are the wizard's; what the
                // building's envelope leaves out is said here as well, as
                // the 2023 checks say it through the rooms' warnings.
                building.CollectRooms(project);
                for (const EnvelopeGap &gap : building.EnvelopeGaps(project, context.ProjektOptions))
                    add(DisplayFormat(Languages().TextOrKey(QStringLiteral("IDS_BOUNDARYENVELOPEGAP")),
                                      {gap.Room + QStringLiteral(" – ") + gap.Boundary, double(gap.OtherSideTemp)}));
                continue;
            }
            // Both calls come before the zones are visited, since the unit checks work on this
            // calculated building.
            building.Calculate(context, true, true);
            building.UpdateRenovationItems(project, context.ProjektOptions);
            for (qsizetype i = 0; i < building.ETZones.size(); ++i) {
                TETZone *unit = ETZoneRecord(building, i);
                if (!unit)
                    continue;
                const QStringList lines = UnitCheckLines(*unit, building, context);
                // With two zones, one of them named Flat A, its lines begin with "Flat A: "; a
                // building with a single zone, or a zone without a name, gives the line without a
                // prefix.
                for (const QString &line : lines)
                    add(building.ETZones.size() > 1 && !unit->Name.isEmpty() ? unit->Name + QStringLiteral(": ") + line
                                                                             : line);
            }
        } catch (const std::exception &e) {
            // A check that cannot be run is a finding of its own.
            add(QString::fromUtf8(e.what()));
        }
    }
    return entries;
}

void InstallCertificateErrorList()
{
    // The context is fetched at each call, so the list follows the project that is open at that
    // moment, not the one open at installation.
    GlobalMessages().CertificateProblems = [] { return CertificateErrorEntries(CurrentProjectContext()); };
}
