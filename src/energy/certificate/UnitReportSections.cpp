// The certification unit's sections of the printed certificate, its
// heat-mass table and its floor area shared with a zone.

#include "ETZone.h"
#include "CertificateRun.h"
#include "core/FloatFormat.h"

#include "EnergyClass.h"
#include "core/KeyedTexts.h"
#include "core/Languages.h"
#include "core/PrintfStringStream.h"
#include "core/SafeFormat.h"
#include "core/StringResources.h"
#include "model/tables/RowTables.h"
#include "energy/zones/RoomSets.h"
#include "energy/zones/ZoneInfo.h"
#include "model/buildings/Building.h"
#include "model/rooms/Room.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjektData.h"
#include "storage/ProjektOptions.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

// The string-table templates each section writes with. Their wording is the
// language files' data; a program without them cannot print the section.
QList<int> SectionTemplates(int type)
{
    switch (type) {
    case 0:
        return QList<int>({4401, 4402, 4404, 4405, 4712, 6500, 6501, 6502, 6503, 6504, 6505, 6506, 6507, 6508,
                                 6509, 6510, 6511, 6545});
    case 1:
        return QList<int>({6512, 6513, 6514, 6515, 6516, 6517, 6518, 6519});
    case 6:
        return QList<int>({4540, 4542, 4543, 4544, 4545, 4550, 4554, 4555, 4713, 4714, 4715, 4716, 4717, 4718,
                                 4719, 4720, 4721});
    case 7:
        return QList<int>({6508, 6509, 6510, 6511, 6530, 6531, 6532, 6533, 6534, 6535, 6536, 6537, 6539});
    case 8:
        return QList<int>({4400, 4412});
    case 12:
        return QList<int>({4401, 4404, 4712, 4722});
    default:
        return {};
    }
}

bool SectionTemplatesPresent(int type)
{
    const QList<int> ids = SectionTemplates(type);
    return !ids.isEmpty() && MissingUnitSectionTemplates(type).isEmpty();
}

QString ListText(const QString &stem, int entry)
{
    return Languages().GetLanguageText(stem + QString::number(entry));
}

QString LinesText(const QStringList &lines)
{
    return lines.join(QStringLiteral("\r\n"));
}

// The client's lines of the report head: name, postal code and town,
// address and e-mail.
QString ClientText(const TUnitReportSettings &settings)
{
    return settings.ProjektData ? LinesText(settings.ProjektData->ReportLines(1)) : QString();
}

// A cell of the formula: rounded half up to two decimals, at most six
// significant digits.
QString FormulaNumber(float value)
{
    const double rounded = std::floor(double(value) * 100 + 0.5) / 100;
    return DisplayNumber(rounded, 6);
}

} // namespace

QList<int> MissingUnitSectionTemplates(int type)
{
    QList<int> missing;
    for (int id : SectionTemplates(type))
        if (StringResource(id).isEmpty())
            missing << id;
    return missing;
}

bool TETZone::WriteReportSection(const Building &building, int type, int variant, TPrintfStringStream &rtf,
                                 const TUnitReportSettings &settings) const
{
    if (!SectionTemplatesPresent(type))
        return false;
    const TEnergyConsumption &present = Variants[0].Consumption;
    const float primary = present.Totals[0];
    const float co2 = present.Totals[2];
    const bool designPermit = building.CalcMode == 0;
    // A unit with a system that lacks a choice is not judged against its
    // requirement: its figures lack that system.
    const bool rated = (settings.BuildingRatingEP || designPermit) && HasClass(0);
    // Class and ratio × 100 of a variant against one requirement, when the
    // unit has that requirement.
    const auto writeClass = [&](int v, bool primaryLimit) {
        if (!((primaryLimit ? PrimerEnergyLimit : CO2EmissionLimit) > 0) || !HasClass(v))
            return;
        const float ratio = GetRequirementRatio(v, primaryLimit);
        rtf.WriteResourceText(primaryLimit ? 6508 : 6510, GetEnergyClassText(ratio));
        rtf.WriteResourceFloat(primaryLimit ? 6509 : 6511, true, ratio * 100);
    };

    switch (type) {
    case 0: {
        if (building.CalcMode == 1) {
            // What the unit's document data leave empty comes from the
            // project data, so a certificate made before the registry step
            // still names the building, the client and the certifier.
            const TFrontPageData front = UnitFrontPageData(Doc, settings.ProjektData);
            WriteResourceLines(rtf, 4402, 4401, front.Building);
            WriteResourceLines(rtf, 4404, 4401, front.Client);
            WriteResourceLines(rtf, 4405, 4401, front.Certifier);
        } else {
            WriteResourceLines(rtf, 4402, 4401, Doc.GetConstructionText(true, settings.ProjektData));
            WriteResourceLines(rtf, 4404, 4401, ClientText(settings));
            WriteResourceLines(rtf, 4712, 4401, Doc.GetAuditorText());
        }
        // A system that lacks a choice leaves the present state without its
        // figures: none is printed, and the lines below name the system.
        const bool figures = HasFigures(0);
        rtf.WriteResourceFloat(6500, figures, primary);
        // Without a requirement (a reference system's loss table missing)
        // no requirement figure is printed, and the lines say why.
        const bool required = HasRequirement();
        rtf.WriteResourceFloat(6506, required, PrimerEnergyLimit);
        // A system that lacks a choice gives no consumption: the lines say
        // which, and no class is printed.
        for (const QString &line : GapLines([](const QString &f, const QList<FormatArg> &a) { return SafeFormat(f, a); }))
            rtf.WriteResourceText(4400, line);
        if (required && (Flags & (LimitLevel1 | LimitLevel2))) {
            const float limit = GetShownLimit(true);
            rtf.WriteResourceFloat(6501, true, limit);
            rtf.WriteResourceText(6502, ListText(QStringLiteral("IDS_LIMIT2023TYPES+"), (Flags & LimitLevel1) ? 0 : 1));
            if (rated)
                rtf.WriteResourceText(6503, Languages().GetLanguageText(primary <= limit
                                                                            ? QStringLiteral("IDS_ENRENQUALIFICATIONGOOD")
                                                                            : QStringLiteral("IDS_ENRENQUALIFICATIONWRONG")));
        }
        rtf.WriteResourceFloat(6504, figures, co2);
        rtf.WriteResourceFloat(6507, required, CO2EmissionLimit);
        if (required && (Flags & LimitLevel1)) {
            const float limit = GetShownLimit(false);
            rtf.WriteResourceFloat(6505, true, limit);
            if (rated)
                rtf.WriteResourceText(6503, Languages().GetLanguageText(co2 <= limit
                                                                            ? QStringLiteral("IDS_ECO2QUALIFICATIONGOOD")
                                                                            : QStringLiteral("IDS_ECO2QUALIFICATIONWRONG")));
        }
        writeClass(0, true);
        // The ratio's reference beside it, so the page can be checked by
        // hand: the requirement line above is the unit's own figure.
        if (required && PrimerEnergyLimit > 0)
            rtf.WriteResourceFloat2(6545, true, RequirementLevelFactor, RequirementLevelFactor * PrimerEnergyLimit);
        writeClass(0, false);
        rtf.WriteText(QStringLiteral("\\par \r\n"));
        return true;
    }
    case 1:
        if (Doc.SubjectOfCalculation == 0 || designPermit) {
            if (SummerGlazingRatio <= 0.08f) {
                rtf.WriteResource(6519);
            } else {
                rtf.WriteResourceFloat(6512, true, SummerGlazingShare);
                // The share as written, widened: the float nearest 0.3 lies
                // above the double 0.3.
                rtf.WriteResource(double(SummerGlazingShare) <= 0.3 ? 6513 : 6514);
            }
            rtf.WriteResourceFloat(6516, true, AperV);
            rtf.WriteResourceFloat(6517, true, SpecificLoss);
            rtf.WriteResourceFloat(6518, SpecificLossLimit > 0, SpecificLossLimit);
        }
        rtf.WriteResourceText(6515, QStringLiteral("%1. %2. %3.").arg(Doc.Date[0]).arg(Doc.Date[1]).arg(Doc.Date[2]));
        return true;
    case 6: {
        const Building::RefBuildingGroup &ref = building.RefBuilding;
        const Building::RefBuilding2023Group &ref2023 = building.RefBuilding2023;
        rtf.WriteResource(4715);
        rtf.WriteResource(4716);
        rtf.WriteResourceText(4717, ListText(QStringLiteral("IDS_PANELHEATBRIDGECAT+"), ref2023.WallType));
        rtf.WriteResourceText(4718, ListText(QStringLiteral("IDS_PANELHEATBRIDGECAT+"), ref2023.CeilType));
        rtf.WriteResourceText(4719, ListText(QStringLiteral("IDS_WINDOWLEAKINGCAT+"), ref2023.nFiltType));
        rtf.WriteResource(4540);
        rtf.WriteResource((ref.Flags & 0x01) ? 4542 : 4543);
        rtf.WriteResource((ref.Flags & 0x02) ? 4544 : 4545);
        rtf.WriteResource((ref.Flags & 0x100) ? 4713 : 4714);
        rtf.WriteResource(4550);
        rtf.WriteResource((ref.Flags & 0x08) ? 4554 : 4555);
        rtf.WriteResource(4720);
        rtf.WriteResourceText(4721, ListText(QStringLiteral("IDS_COOLINGREFSEER+"), ref2023.CoolingSEERType));
        return true;
    }
    case 7: {
        const int v = std::clamp(variant, 0, 2);
        // Without a system's figures there is no formula to write: the lines
        // name the system and what it lacks.
        if (!HasFigures(v)) {
            QStringList lines;
            for (const TETZoneVariant::SystemGap &gap : Variants[size_t(v)].IncompleteSystems)
                lines << SystemSumGapLine(gap);
            lines.removeDuplicates();
            for (const QString &line : std::as_const(lines))
                rtf.WriteResourceText(4400, line);
            return true;
        }
        // The system rows in the order of the formula: heating, hot water,
        // ventilation, cooling, lighting, energy production.
        static constexpr int rows[] = {0, 2, 3, 1, 4, 5};
        const auto formula = [&](int column) {
            QStringList parts;
            for (int row : rows)
                parts << FormulaNumber(GetResultCell(v, row, column));
            return parts.join(QStringLiteral(" + "));
        };
        rtf.WriteResource(6530);
        rtf.WriteResourceText(6531, formula(20));
        rtf.WriteResourceFloat(6532, true, SumTable.SumColumn(v, 20));
        if (v != 0) {
            writeClass(v, true);
        } else {
            rtf.WriteResourceFloat(6533, !(Flags & LimitLevel1) && HasRequirement(), GetShownLimit(true));
            rtf.WriteResourceFloat2(6534, HasRequirement(), 0.8f, 0.8f * PrimerEnergyLimit);
        }
        rtf.WriteResource(6535);
        rtf.WriteResourceText(6536, formula(21));
        rtf.WriteResourceFloat(6537, true, SumTable.SumColumn(v, 21));
        if (v != 0) {
            writeClass(v, false);
        } else {
            rtf.WriteResourceFloat2(6539, HasRequirement(), 0.8f, 0.8f * CO2EmissionLimit);
        }
        return true;
    }
    case 8:
        if (!Doc.Comment.isEmpty())
            WriteResourceLines(rtf, 4412, 4400, TranslateFreeText(Doc.Comment));
        if (settings.PrintingFlagsDeclaration && settings.ProgramOptions) {
            const TProjektOptions defaults;
            const TProjektOptions &options = settings.ProjektOptions ? *settings.ProjektOptions : defaults;
            settings.ProgramOptions->WriteDeclaration(rtf, options.Energetic.EPBDCalculationNorm,
                                                      options.Energetic.EPBDCalculationLimit2023);
        }
        return true;
    case 12:
        WriteResourceLines(rtf, 4722, 4401, Doc.GetConstructionText(true, settings.ProjektData));
        WriteResourceLines(rtf, 4404, 4401, ClientText(settings));
        WriteResourceLines(rtf, 4712, 4401, Doc.GetAuditorText());
        return true;
    default:
        return false;
    }
}

void TETZone::FillHeatMassTable(Building &building, TDataModuleForm &project, std::vector<HeatMassTableItem> &table)
{
    HeatMassRows rows(table);
    ForEachUnitRoom(building, project, [&](Room &room) { room.AddHeatMassItems(rows); });
    FinishHeatMassTable(table, Languages().TextOrKey(QStringLiteral("IDS_SUMCAPTION")));
}

float TETZone::GetAreaInZone(Building &building, TDataModuleForm *project, TZoneAreaClass &other)
{
    const ZoneInfoClass *info = ZoneInfoOf(building, project);
    if (!info)
        return 0;
    RoomSet theirs, ours, common;
    other.CollectRooms(theirs, *info, building.GetID());
    CollectRooms(ours, *info, building.GetID());
    TRoomSetDifferences rest;
    if (IntersectRoomSets(theirs, ours, common, rest) == 0)
        return 0;
    float area = 0, volume = 0;
    GetAreasInRoomSet(common, *info, area, volume);
    return area;
}
