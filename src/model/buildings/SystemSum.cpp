/*
 * Decides which systems of a building cannot enter its sum and puts the reasons into words. Each
 * reason is a SystemSumGap: a system of the other rule set, a system lacking choices, or a needed
 * kind with no system at all. The gaps are gathered in a list that can be tested or filtered by
 * kind and then turned into full lines or short cells. The last function uses the same test over
 * all buildings of the project to tell which systems a switch of the rule set leaves out.
 */
#include "SystemSum.h"

#include "Building.h"
#include "BuildingSystem.h"

#include "core/ItemKinds.h"

#include "core/Languages.h"
#include "core/SafeFormat.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjektOptions.h"

#include <algorithm>
#include <iterator>

std::optional<qint16> SystemModeOfRules(const TProjektOptions *options)
{
    // Without options the rule set is unknown, which differs from mode 0: no system is then taken
    // for one of the other set.
    if (!options)
        return std::nullopt;
    return options->IsNewEPBDNorm() ? qint16(1) : qint16(0);
}

QString SystemRuleSetName(qint16 mode)
{
    return Languages().TextOrKey(QStringLiteral("IDS_SYSTEMRULESETNAME+%1").arg(mode > 0 ? 1 : 0));
}

std::optional<SystemSumGap> SystemLeftOutOfSum(qint16 kind, const QString &name, qint16 mode,
                                               const QString &missingChoices, const TProjektOptions *options)
{
    // A system of the other rule set is named for that alone: the choices it
    // lacks are those of rules the project does not calculate by.
    const std::optional<qint16> rules = SystemModeOfRules(options);
    const qint16 own = mode > 0 ? 1 : 0;
    // A negative mode fits both rule sets and goes straight to the check of the choices. Under
    // rules 1, a system of mode 0 gives a gap with mode 0, while mode 2 counts as 1 and passes.
    if (rules && mode >= 0 && own != *rules)
        return SystemSumGap{name, QString(), kind, SystemSumGap::OtherRuleSet, own};
    if (!missingChoices.isEmpty())
        return SystemSumGap{name, missingChoices, kind, SystemSumGap::MissingChoice};
    return std::nullopt;
}

std::optional<SystemSumGap> SystemLeftOutOfSum(const BuildingSystem &system, const TProjektOptions *options)
{
    return SystemLeftOutOfSum(system.Kind(), system.Name(), system.RuleSetMode(), system.MissingChoices(), options);
}

bool SumKindWhole(const std::vector<SystemSumGap> &gaps, qint16 kind)
{
    // True for an empty list as well, so a needed kind without a system shows up only after
    // AddMissingSystemKinds has added its gap.
    return std::none_of(gaps.begin(), gaps.end(), [kind](const SystemSumGap &gap) { return gap.Kind == kind; });
}

std::vector<SystemSumGap> SumGapsOfKind(const std::vector<SystemSumGap> &gaps, qint16 kind)
{
    std::vector<SystemSumGap> ofKind;
    std::copy_if(gaps.begin(), gaps.end(), std::back_inserter(ofKind),
                 [kind](const SystemSumGap &gap) { return gap.Kind == kind; });
    return ofKind;
}

void AddMissingSystemKinds(std::vector<SystemSumGap> &gaps, const std::vector<qint16> &kinds,
                           const SystemSumNeeds &needs)
{
    const auto need = [&](bool needed, qint16 kind) {
        // Only presence in kinds counts here: a kind whose system has a gap of its own gets no
        // second one.
        if (needed && std::find(kinds.begin(), kinds.end(), kind) == kinds.end())
            gaps.push_back({QString(), QString(), kind, SystemSumGap::NoSystem});
    };
    need(needs.Heating, BuildingSystemKind::Heating);
    need(needs.HotWater, BuildingSystemKind::WaterHeating);
}

namespace {

// The entry of a missing kind's texts: 0 heating, 1 hot water.
int SystemSumKindEntry(qint16 kind)
{
    return kind == BuildingSystemKind::WaterHeating ? 1 : 0;
}

} // namespace

QString SystemSumGapLine(const SystemSumGap &gap)
{
    switch (gap.Why) {
    case SystemSumGap::OtherRuleSet: {
        const QString own = SystemRuleSetName(gap.Mode);
        // The project's rule set is not stored in the gap; it follows as the opposite of the
        // system's, because this gap arises only when the two differ.
        const QString project = SystemRuleSetName(gap.Mode > 0 ? 0 : 1);
        return DisplayFormat(Languages().TextOrKey(QStringLiteral("IDS_SYSTEMOTHERRULESET")),
                             {gap.System, own, project, project});
    }
    case SystemSumGap::NoSystem:
        return Languages().TextOrKey(QStringLiteral("IDS_SYSTEMKINDMISSING+%1").arg(SystemSumKindEntry(gap.Kind)));
    case SystemSumGap::MissingChoice:
        break;
    }
    return DisplayFormat(Languages().TextOrKey(QStringLiteral("IDS_SYSTEMCHOICEMISSING")), {gap.System, gap.Choices});
}

QString SystemSumGapCell(const SystemSumGap &gap)
{
    switch (gap.Why) {
    case SystemSumGap::OtherRuleSet:
        return DisplayFormat(Languages().TextOrKey(QStringLiteral("IDS_SYSTEMSUMGAPCELL+0")),
                             {gap.System, SystemRuleSetName(gap.Mode)});
    case SystemSumGap::NoSystem:
        // Entry 0 of these texts is the other rule set, so the missing kinds start at 1: heating
        // 1, hot water 2.
        return Languages().TextOrKey(QStringLiteral("IDS_SYSTEMSUMGAPCELL+%1").arg(1 + SystemSumKindEntry(gap.Kind)));
    case SystemSumGap::MissingChoice:
        break;
    }
    // Both values go in with one call, so a "%2" inside a system's name stays as it is.
    return QStringLiteral("\"%1\": %2").arg(gap.System, gap.Choices);
}

QString SystemSumGapCells(const std::vector<SystemSumGap> &gaps)
{
    QStringList cells;
    for (const SystemSumGap &gap : gaps)
        cells << SystemSumGapCell(gap);
    // Compares the finished texts: gaps that read alike appear once, at their first place.
    cells.removeDuplicates();
    return cells.join(QStringLiteral("; "));
}

QString RuleSetSwitchMessage(TDataModuleForm &project, const TProjektOptions &options)
{
    const qint16 rules = SystemModeOfRules(&options).value_or(0);
    // Under mode 1 the first three system lists are searched, otherwise only the first.
    const int lists = rules > 0 ? 3 : 1;
    QList<Reference> refs;
    project.ListItems(ItemCode::Building, refs);
    QStringList lines;
    for (const Reference &ref : std::as_const(refs)) {
        // Makes the building's record the current one before LoadFromRecord reads it; a building
        // that is gone is passed over.
        if (!project.FindItem(ItemCode::Building, ref.GroupID, ref.Name))
            continue;
        Building building(&options);
        building.SetNameAndID(ref.Name, ref.ID);
        building.LoadFromRecord(project);
        QStringList names;
        for (int list = 0; list < lists; ++list)
            for (const auto &system : building.Systems[size_t(list)])
                if (std::optional<SystemSumGap> gap = SystemLeftOutOfSum(*system, &options);
                    gap && gap->Why == SystemSumGap::OtherRuleSet)
                    names << gap->System;
        // A name occurring several times in one building is given once, as in "House": Boiler,
        // Pump.
        names.removeDuplicates();
        if (!names.isEmpty())
            lines << QStringLiteral("\"%1\": %2").arg(ref.Name, names.join(QStringLiteral(", ")));
    }
    // An empty result means that no system found belongs to the other rule set, so there is
    // nothing to tell.
    if (lines.isEmpty())
        return {};
    return DisplayFormat(Languages().TextOrKey(QStringLiteral("IDS_RULESETSWITCHSYSTEMS")),
                         {SystemRuleSetName(rules), SystemRuleSetName(rules > 0 ? 0 : 1), SystemRuleSetName(rules)}) +
           QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
}
