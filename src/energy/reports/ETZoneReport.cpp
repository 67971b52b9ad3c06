/*
 * Prints the report of one certification unit, or writes it as RTF, as a chain of steps shared
 * with the base class. Open calculates the building and the unit, gathers the gaps and prepares
 * the rows and the first sums. The closing part goes through variant 0 and then the improved
 * variants the unit's flags ask for; m_variant tells which one the systems, sums and sheets belong
 * to. FormatOf, RowCount, RowShown and Cell describe the tables by step number, so printing and
 * RTF share one description. m_row counts the rows of whichever table is under way, and
 * EnterOwnStep and NextClosingStep set it back between tables.
 */
#include "ETZoneReport.h"

#include "CategoryScaleDrawing.h"

#include "climate/ClimateContext.h"
#include "core/ClipboardStream.h"
#include "core/ColorTags.h"
#include "core/FloatFormat.h"
#include "core/Languages.h"
#include "core/SafeFormat.h"
#include "core/StringResources.h"
#include "energy/certificate/CategoryScale.h"
#include "energy/certificate/CertificateRun.h"
#include "energy/certificate/ETZone.h"
#include "energy/certificate/EnergyClass.h"
#include "energy/certificate/Qualification.h"
#include "energy/certificate/UnitSystems.h"
#include "energy/systems/AirCanal.h"
#include "energy/systems/EnergyItem.h"
#include "energy/zones/CalcZone.h"
#include "energy/zones/ZoneInfo.h"
#include "energy/zones/ZoneRecords.h"
#include "energy/zones/ZoneTypes.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingsTable.h"
#include "model/rooms/Room.h"
#include "reports/PrintingOptions.h"
#include "reports/columns/ColumnRows.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjektOptions.h"

#include <algorithm>
#include <limits>

namespace {

enum : int {
    // A row step must stand directly after its title: IsRowStep, RowCount, the cell texts and the
    // return to a title on a full page all reckon with step - 1 or step + 1. ZNextVariant and
    // ZLoopTest put out nothing; EnterOwnStep replaces them with another step when they are
    // reached.
    ZEnvelopeTitle = 0, ZEnvelopeRows, ZHeatMassTitle, ZHeatMassRows, ZZoneTypeTitle, ZZoneTypeRows, ZTermicTitle,
    ZTermicRows, ZCalcZoneTitle, ZCalcZoneRows, ZSystems, ZSumTitle, ZSumRows, ZSheet, ZConsumptionTitle,
    ZConsumptionRows, ZNextVariant, ZProposalTitle, ZProposalRows, ZVariantHeading, ZLoopTest, ZReference, ZNotes,
    ZPhotos, ZAiringDuctsTitle, ZAiringDuctsRows, ZCoolingDuctsTitle, ZCoolingDuctsRows, ZEnd
};

bool IsTitleStep(int step)
{
    switch (step) {
    case ZEnvelopeTitle: case ZHeatMassTitle: case ZZoneTypeTitle: case ZTermicTitle: case ZCalcZoneTitle:
    case ZSumTitle: case ZConsumptionTitle: case ZProposalTitle: case ZAiringDuctsTitle: case ZCoolingDuctsTitle:
        return true;
    default:
        return false;
    }
}

// ZSumRows is 12 and ZSumTitle 11, so 12 is a row step. ZSystems is 10, and 9 is no title, so it
// is not.
bool IsRowStep(int step)
{
    return IsTitleStep(step - 1) && step != ZEnvelopeTitle;
}

} // namespace

// The unit may be null; Open then notes the gap and stops, and the methods below have to allow for
// it. The numbers in braces give the base class this report's places for the steps both work with.
TETZoneReport::TETZoneReport(TETZone *unit, Building &building, const BuildingsTable *buildings,
                             std::vector<Reference> structures, TDataModuleForm *container, const TMarginsMM &marginsMM,
                             const TProjektData *projektData)
    : TCertificateReportBase(building, buildings, std::move(structures), container, marginsMM,
                             {ZSystems, ZAiringDuctsTitle, ZCoolingDuctsTitle, ZPhotos, ZEnd}),
      m_unit(unit), m_projektData(projektData)
{
    // The last argument comes from one of three places: a string resource by number, a language
    // text for the envelope table, or an empty string.
    const auto fixed = [](int id) { return StringResource(id); };
    LoadLayout(LayerColumns, QStringLiteral("PanelLayersTitle"), QStringLiteral("LayerTableReport2"), fixed(4741));
    LoadLayout(BridgeColumns, QStringLiteral("ThermalBridgeCorrections"), QStringLiteral("ThermalBridgeCorrectionsReport2"),
               fixed(4742));
    LoadLayout(DuctColumns, QStringLiteral("AirCanalTitle"), QStringLiteral("AirCanalTableReport"), fixed(4740));
    LoadLayout(EnergeticColumns, QStringLiteral("BuildingEnergeticTitle"), QStringLiteral("BuildingEnergeticTableReport"),
               Languages().GetLanguageText(QStringLiteral("IDS_BOUNDARISPREDEFINEDTABLA_EKM")));
    LoadLayout(ConsumptionColumns, QStringLiteral("Consumption2023"), QStringLiteral("Consumption2023Report"), {});
    LoadLayout(HeatMassColumns, QStringLiteral("HeatMassTitle"), QStringLiteral("HeatMassFormatTableReport"), fixed(4747));
    LoadLayout(ZoneTypeColumns, QStringLiteral("ZoneType"), QStringLiteral("ZoneTypeReport"), {});
    LoadLayout(TermicZoneColumns, QStringLiteral("TermicZone"), QStringLiteral("TermicZoneReport"), {});
    LoadLayout(CalcZoneColumns, QStringLiteral("CalcZoneResults"), QStringLiteral("CalcZoneResultReport"), {});
    LoadLayout(RenovationColumns, QStringLiteral("PanelReno"), QStringLiteral("PanelRenoReport"), {});
    LoadLayout(SystemSumColumns, QStringLiteral("SystemSumTable"), QStringLiteral("SystemSumTableReport"), {});
}

TETZoneReport::~TETZoneReport() = default;

// Without a unit nothing is written. Otherwise the unit writes the section itself, from the
// settings gathered here, and its false answer leads to the note about templates.
void TETZoneReport::WriteUnitSection(int type, int variant, TPrintfStringStream &stream)
{
    if (!m_unit)
        return;
    TUnitReportSettings settings;
    settings.ProjektData = m_projektData;
    settings.ProjektOptions = m_context.ProjektOptions;
    settings.ProgramOptions = m_context.ProgramOptions;
    settings.BuildingRatingEP = PrintingOptions().BuildingRatingEP;
    settings.PrintingFlagsDeclaration = PrintingOptions().PrintingFlagsDeclaration;
    if (!m_unit->WriteReportSection(m_building, type, variant, stream, settings)) {
        // The section cannot be written without its templates: the page says
        // which ones are missing.
        QStringList ids;
        for (int id : MissingUnitSectionTemplates(type))
            ids << QString::number(id);
        // The note is made with 0 as its number, and that 0 is then replaced by the list: ids 12
        // and 15 would stand there as 12, 15. With no id to name, no note is written.
        if (!ids.isEmpty())
            stream.WriteText(MissingTemplateNote(0, stream.PlainText).replace(QStringLiteral(" 0"),
                                                                              QLatin1Char(' ') + ids.join(QStringLiteral(", "))));
    }
}

// ---- Opening -------------------------------------------------------------------

void TETZoneReport::WriteOpeningSection(int section, TPrintfStringStream &stream)
{
    WriteUnitSection(section, 0, stream);
}

void TETZoneReport::Open()
{
    Building &b = m_building;
    const TProjektOptions defaults;
    const TProjektOptions &options = m_context.ProjektOptions ? *m_context.ProjektOptions : defaults;
    // The calculation comes after the rooms have been collected and the default zones ensured, so
    // that it works on both.
    if (Container)
        b.CollectRooms(*Container);
    b.EnsureDefaultZones(m_context.ProjektOptions);
    b.Calculate(m_context, true, true);
    if (b.GetRoomCount() == 0)
        AddGap(Languages().TextOrKey(QStringLiteral("IDS_CERTIFICATEGAP+4")));
    if (!m_unit) {
        AddGap(Languages().TextOrKey(QStringLiteral("IDS_CERTIFICATEGAP+1")));
        return;
    }
    ClimateContext &climate = ProgramClimate();
    // The inputs point at locals of this method, the options and this climate, so they may not
    // outlive it.
    const TENISO52010ZoneClimate zoneClimate(climate.Sun(), &options);
    TUnitCalcInputs inputs;
    inputs.Project = Container;
    inputs.Options = &options;
    inputs.Climate = &zoneClimate;
    inputs.Calculator = &climate.Sun();
    TZoneCalcContext context;
    std::vector<TUnitCalcProblem> problems;
    const bool calculated = m_unit->Calculate(b, inputs, context, &problems);
    // Holds the lines already given. The text for missing climate data names no zone, so three
    // zones with that problem give one line, while the other text differs by zone.
    QStringList shown;
    for (const TUnitCalcProblem &problem : problems) {
        QString gap;
        // The problems are told only when the calculation as a whole failed.
        if (calculated)
            continue;
        if (problem.Why == TUnitCalcProblem::MissingClimate)
            gap = Languages().TextOrKey(QStringLiteral("IDS_CERTIFICATEGAP+2"));
        else
            gap = DisplayFormat(Languages().TextOrKey(QStringLiteral("IDS_CERTIFICATEGAP+3")), {problem.Zone});
        if (!shown.contains(gap)) {
            shown << gap;
            AddGap(gap);
        }
    }
    for (const QString &text :
         m_unit->GapLines([](const QString &f, const QList<FormatArg> &a) { return DisplayFormat(f, a); }))
        if (!shown.contains(text)) {
            shown << text;
            AddGap(text);
        }
    for (const QString &text : UnitReferenceGapLines(*m_unit))
        if (!shown.contains(text)) {
            shown << text;
            AddGap(text);
        }
    // The envelope the figures rest on leaves these out: each is named with
    // how to mark it.
    if (Container)
        for (const QString &text : EnvelopeGapLines(m_unit->EnvelopeGaps(b, *Container, m_context.ProjektOptions)))
            AddGap(text);
    m_energetic.clear();
    m_heatMass.clear();
    if (Container) {
        m_unit->FillEnergeticTable(b, *Container, m_energetic, false, true, m_context.ProjektOptions);
        if (PrintingOptions().BuildingHeatMass)
            m_unit->FillHeatMassTable(b, *Container, m_heatMass);
    }
    const float primary = m_unit->GetRequirementRatio(0, true);
    const float co2 = m_unit->GetRequirementRatio(0, false);
    // Without a requirement the unit has no class: the scale carries no
    // marker and the gaps above say which table is missing.
    m_primaryClass = m_unit->HasClass(0) ? GetEnergyClassIndex(primary) : -1;
    m_co2Class = m_unit->HasClass(0) ? GetEnergyClassIndex(co2) : -1;
    // The classes were found from the ratios, but the scale's values are kept in percent: 0.85 is
    // stored as 85.
    m_primaryPercent = primary * 100;
    m_co2Percent = co2 * 100;
    // The unit's rows carry its structures and areas; the proposals of the
    // two levels are worked out for them as the building's own list works
    // them out (a level the structure already meets is not proposed).
    m_proposals = m_unit->RenovationItems;
    // m_proposals is a copy, so working out the proposals leaves the unit's own rows as they were.
    for (PanelRenovationItem &row : m_proposals)
        row.CalculateProposal(b.RefBuilding2023.WallType, b.RefBuilding2023.CeilType);
    // ComputeSystemSums reads m_variant, so the variant is set back first.
    m_variant = 0;
    ComputeSystemSums();
    // The front photo: the album's first cover photo of a certificate.
    m_frontPhoto.clear();
    if (b.CalcMode == 1)
        for (const TPhotoAlbumItem &photo : std::as_const(b.PhotoAlbum))
            if (photo.Category == TPhotoAlbumItem::CoverPhoto) {
                m_frontPhoto = photo.FileName;
                break;
            }
}

// Works in arrays of its own, so a question about another variant leaves the sums being printed
// alone. Without a unit, or for a variant outside 0 to 2, all six values are 0.
std::array<float, 6> TETZoneReport::SystemsPrimaryEnergy(int variant) const
{
    std::array<float, 6> actual{}, reference{};
    if (m_unit && variant >= 0 && variant <= 2)
        m_unit->SystemsQualification(m_building, variant, actual, reference);
    return actual;
}

// Must run after m_variant moves to another variant, since the sum table's rows and texts come
// from m_actual, m_reference and m_sumFlags. The arrays are cleared first, because without a unit
// nothing else fills them.
void TETZoneReport::ComputeSystemSums()
{
    m_actual.fill(0);
    m_reference.fill(0);
    m_sumFlags = m_unit && m_variant <= 2 ? m_unit->SystemsQualification(m_building, m_variant, m_actual, m_reference) : 0;
}

TCategoryScale TETZoneReport::OpeningScale() const
{
    return GetZoneCategoryScale();
}

namespace {

// A scale marker's label: the value it points at, in percent of 0.8 times
// the requirement.
QString MarkerLabel(const char *key, float percent)
{
    // A value below zero is labelled as zero, so -12.5 reads the same as 0; one decimal is shown.
    return DisplayFormat(Languages().TextOrKey(QString::fromLatin1(key)),
                      {UserFloatToStrF(std::max(0.0f, percent), ffFixed, 15, 1)});
}

} // namespace

// PrintClassScale fills placed, so the photo has to come second. It is at most 90 mm wide and
// narrower if the scale leaves less: with the right edge at 190 mm and the scale ending at 120 mm
// it gets 190 - 120 - 3 = 67 mm.
int TETZoneReport::PrintOpeningScale(TRect &rect)
{
    // Each marker carries its value. On a PDF page a negative ratio draws
    // no marker.
    const auto indicator = [&](float percent, int cls, const char *key) {
        return TScaleIndicator{percent, PdfMode && percent < 0 ? -1 : cls, MarkerLabel(key, percent)};
    };
    TPrintedScale placed;
    if (PrintClassScale(*this, rect, GetZoneCategoryScale(), 13.0f,
                        {indicator(m_primaryPercent, m_primaryClass, "IDS_ETSCALEMARKERPRIMARY"),
                         indicator(m_co2Percent, m_co2Class, "IDS_ETSCALEMARKERCO2")},
                        ColourPrinting(), placed) == PageFull)
        return PageFull;
    // The photo keeps clear of the markers' labels.
    DrawPhoto(m_frontPhoto, rect.Right, placed.Top, std::min(MMToPixelsX(90), rect.Right - placed.Right - MMToPixelsX(3)),
              MMToPixelsX(70), RightEdge);
    return Done;
}

// A negative value keeps its class here; dropping the marker for it belongs to the printed scale
// of a PDF page.
QByteArray TETZoneReport::OpeningScalePicture(const TCategoryScale &scale, const QStringList &names) const
{
    return ScalePicturePng(
        scale, names,
        {TScaleIndicator{m_primaryPercent, m_primaryClass, MarkerLabel("IDS_ETSCALEMARKERPRIMARY", m_primaryPercent)},
         TScaleIndicator{m_co2Percent, m_co2Class, MarkerLabel("IDS_ETSCALEMARKERCO2", m_co2Percent)}},
        true, !ColourPrinting());
}

// ---- Closing ---------------------------------------------------------------------

bool TETZoneReport::HasRenovationProposal() const
{
    // One structure with a proposal for either level is enough. An empty list gives false, and the
    // proposal table is then left out.
    return std::any_of(m_proposals.begin(), m_proposals.end(), [](const PanelRenovationItem &row) {
        return (row.Flags & (PanelRenovationItem::GoodLevelFlag | PanelRenovationItem::ExcellentLevelFlag)) != 0;
    });
}

// A title and its rows share one layout. Steps without a table give null, so the result may be
// dereferenced only after IsTitleStep or IsRowStep has said yes. A new table step has to be added
// here as well.
TListHeaderFormat *TETZoneReport::FormatOf(int step)
{
    switch (step) {
    case ZEnvelopeTitle: case ZEnvelopeRows: return &EnergeticColumns;
    case ZHeatMassTitle: case ZHeatMassRows: return &HeatMassColumns;
    case ZZoneTypeTitle: case ZZoneTypeRows: return &ZoneTypeColumns;
    case ZTermicTitle: case ZTermicRows: return &TermicZoneColumns;
    case ZCalcZoneTitle: case ZCalcZoneRows: return &CalcZoneColumns;
    case ZSumTitle: case ZSumRows: return &SystemSumColumns;
    case ZConsumptionTitle: case ZConsumptionRows: return &ConsumptionColumns;
    case ZProposalTitle: case ZProposalRows: return &RenovationColumns;
    case ZAiringDuctsTitle: case ZAiringDuctsRows: case ZCoolingDuctsTitle: case ZCoolingDuctsRows: return &DuctColumns;
    default: return nullptr;
    }
}

// Takes a title or its row step; both lead to the same count. Hidden rows are counted too, so that
// row numbers match the source lists; RowShown then sorts out what is put out.
int TETZoneReport::RowCount(int step) const
{
    const int title = IsTitleStep(step) ? step : step - 1;
    switch (title) {
    case ZEnvelopeTitle: return int(m_energetic.size());
    case ZHeatMassTitle: return int(m_heatMass.size());
    case ZZoneTypeTitle: return int(m_building.ZoneTypes.size());
    case ZTermicTitle: return int(m_building.ThermicZones.size());
    // m_variant serves as an index here and must be 0 to 2. It does reach 3, but then ZLoopTest
    // turns to ZReference and the variant's tables are not entered again.
    case ZCalcZoneTitle: return m_unit ? int(m_unit->Variants[size_t(m_variant)].CalcZones.size()) : 0;
    case ZSumTitle: return int(SystemQualificationLines(m_sumFlags, m_actual, m_reference).size());
    case ZConsumptionTitle: {
        // A variant with a system that lacks a choice has no sums to show.
        if (!m_unit || !m_unit->HasFigures(m_variant))
            return 0;
        TConsumptionSums sums;
        return m_unit->Variants[size_t(m_variant)].Consumption.CalculatePrimaryEnergy(m_context.ProjektOptions, sums);
    }
    case ZProposalTitle: return int(m_proposals.size());
    case ZAiringDuctsTitle:
    case ZCoolingDuctsTitle: {
        const QList<TAirCanal> *ducts = CurrentDucts();
        return ducts ? int(ducts->size()) : 0;
    }
    default: return 0;
    }
}

// Expects a row step and a row below RowCount. Left out are zones without area in this unit,
// thermic zones that are not of the heat balance type, calculation zones of the kind Other, and
// structures with a proposal for neither level. Without a unit the three zone tables show no row.
bool TETZoneReport::RowShown(int step, int row) const
{
    Building &b = m_building;
    switch (step) {
    case ZZoneTypeRows: {
        TZoneType *zone = ZoneTypeAt(b, row);
        return zone && m_unit && m_unit->GetAreaInZone(b, Container, *zone) > 0;
    }
    case ZTermicRows: {
        TTermicZone *zone = ThermicZoneAt(b, row);
        return zone && zone->Type == TTermicZone::HeatBalanceZone && m_unit &&
               m_unit->GetAreaInZone(b, Container, *zone) > 0;
    }
    case ZCalcZoneRows:
        return m_unit && m_unit->Variants[size_t(m_variant)].CalcZones[row].Kind != TCalcZone::Other;
    case ZProposalRows:
        return (m_proposals[size_t(row)].Flags &
                (PanelRenovationItem::GoodLevelFlag | PanelRenovationItem::ExcellentLevelFlag)) != 0;
    default:
        return true;
    }
}

// Meant for rows that RowCount admits and RowShown lets through. The zone and consumption cases
// use m_unit without a test and rely on this, as those two methods give no such rows without a
// unit.
QString TETZoneReport::Cell(int step, int row, const TListHeaderFormatCol &column)
{
    Building &b = m_building;
    switch (step) {
    case ZEnvelopeRows:
        return m_energetic[size_t(row)].GetColumnText(column);
    case ZHeatMassRows:
        return m_heatMass[size_t(row)].GetColumnText(column);
    case ZZoneTypeRows: {
        TZoneType *zone = ZoneTypeAt(b, row);
        return zone ? zone->GetColumnText(column, m_unit->GetAreaInZone(b, Container, *zone)) : QString();
    }
    case ZTermicRows: {
        TTermicZone *zone = ThermicZoneAt(b, row);
        if (!zone)
            return {};
        // The heat capacity of the zone as the calculation found it.
        float capacity = 0;
        // The match is by address, so the building must still hold the very zone objects the
        // calculation worked on. Variant 0 is read whatever m_variant is, and with no match the
        // capacity stays 0.
        for (const TCalcZone &calc : std::as_const(m_unit->Variants[0].CalcZones))
            if (calc.ThermicZone == zone) {
                capacity = calc.Results[0].cmEff;
                break;
            }
        return zone->GetColumnText(column, m_unit->GetAreaInZone(b, Container, *zone), capacity);
    }
    case ZCalcZoneRows:
        return m_unit->Variants[size_t(m_variant)].CalcZones[row].GetColumnText(column, ZoneInfoOf(b, Container), false);
    case ZSumRows: {
        // The lines are built again from the same three members that RowCount uses, so the row
        // number fits as long as ComputeSystemSums has not run in between.
        const std::vector<SystemQualificationLine> lines = SystemQualificationLines(m_sumFlags, m_actual, m_reference);
        const SystemQualificationLine &line = lines[size_t(row)];
        return GetSystemQualificationText(column, line.Kind, line.Base, line.Actual);
    }
    case ZConsumptionRows: {
        TConsumptionSums sums;
        const TEnergyConsumption &consumption = m_unit->Variants[size_t(m_variant)].Consumption;
        consumption.CalculatePrimaryEnergy(m_context.ProjektOptions, sums);
        // The area handed over is the unit's NettoArea, or the building's heated area when that is
        // not positive.
        return consumption.GetSourceCellText(row, column, m_unit->Doc.NettoArea > 0 ? m_unit->Doc.NettoArea
                                                                                    : b.GetHeatedArea(),
                                             m_context.ProjektOptions, sums);
    }
    case ZProposalRows: {
        const PanelRenovationItem &p = m_proposals[size_t(row)];
        const auto level = [&](int l, int value) { return p.Levels[size_t(l)][size_t(value)]; };
        // The renovated U value comes first, the required one stands in for it: 0 and 0.24 give
        // 0.24. If neither is positive, the cell shows a dash.
        const auto u = [&](int l) {
            const float renovated = level(l, PanelRenovationItem::RenovatedU);
            return renovated > 0 ? renovated : level(l, PanelRenovationItem::RequiredU);
        };
        // A value the proposal does not give is shown as not given, never
        // as a zero.
        const auto given = [&](float value) {
            return value > 0 ? FormatColumnValue(column, value) : QStringLiteral("-");
        };
        switch (column.ID) {
        case 0: return p.Name;
        case 1: return Languages().GetLanguageText(QStringLiteral("IDS_PANELTYPES+%1").arg(p.Type.GetType()));
        case 2: return FormatColumnValue(column, p.Area);
        // An empty cell means that the level is not proposed, a dash that it is proposed without a
        // value. Columns 5 and 6 go by the glazing instead of the level flags.
        case 3: return (p.Flags & PanelRenovationItem::GoodLevelFlag) ? given(u(0)) : QString();
        case 4: return (p.Flags & PanelRenovationItem::ExcellentLevelFlag) ? given(u(1)) : QString();
        case 5: return p.Type.IsGlazed() ? given(level(0, PanelRenovationItem::NewG)) : QString();
        case 6: return p.Type.IsGlazed() ? given(level(1, PanelRenovationItem::NewG)) : QString();
        default: return {};
        }
    }
    case ZAiringDuctsRows:
    case ZCoolingDuctsRows: {
        QString text;
        if (const QList<TAirCanal> *ducts = CurrentDucts(); ducts && row < ducts->size())
            (*ducts)[row].GetTableCellText(column, text);
        return text;
    }
    default:
        return {};
    }
}

// The number handed to the table title. With 12 rows the first group gives 10 + 2 = 12 and the
// others min(10, 14) = 10; the sum table takes a fixed 7. Hidden rows count as well.
int TETZoneReport::KeepRows(int step) const
{
    const int rows = RowCount(step);
    switch (step) {
    case ZEnvelopeTitle: case ZHeatMassTitle: case ZProposalTitle: case ZAiringDuctsTitle: case ZCoolingDuctsTitle:
        return std::min(10, rows) + 2;
    case ZSumTitle:
        return 7;
    default:
        return std::min(10, rows + 2);
    }
}

// True lets the step run; false says that m_closingStep was changed and the new step has still to
// be tested. The improved variants are made by going round: ZNextVariant raises m_variant,
// ZLoopTest jumps back to the calculation zones.
bool TETZoneReport::EnterOwnStep()
{
    const Building &b = m_building;
    switch (m_closingStep) {
    case ZEnvelopeTitle:
        if (!m_energetic.empty())
            return true;
        m_closingStep = ZHeatMassTitle;
        return false;
    case ZHeatMassTitle:
        if (!m_heatMass.empty())
            return true;
        m_closingStep = ZZoneTypeTitle;
        return false;
    case ZSystems:
        if (m_systemIndex < b.GetSystemCount(m_variant))
            return true;
        // Back to 0 for the sum table and for the systems of the next variant.
        m_systemIndex = 0;
        m_row = 0;
        m_closingStep = ZSumTitle;
        return false;
    case ZConsumptionTitle:
        // A return to the title after a full page sets the step directly and does not come through
        // here, so a broken table keeps its place.
        m_row = 0;
        if (PrintingOptions().BuildingConsumptions && RowCount(ZConsumptionTitle) > 0)
            return true;
        m_closingStep = ZNextVariant;
        return false;
    case ZNextVariant: {
        m_systemIndex = 0;
        m_row = 0;
        const qint16 flags = m_unit ? m_unit->Flags : 0;
        const bool improved = (flags & (TETZone::GoodLevel | TETZone::ExcellentLevel)) != 0;
        // Found out once, after variant 0: the proposal table stands before the first improved
        // variant, and the flag is cleared on the way to it.
        if (m_variant == 0 && improved)
            m_proposalsFound = HasRenovationProposal();
        // Variants the flags do not ask for are stepped over. With the excellent level alone, 0
        // becomes 1 and at once 2; with the good level alone, 1 is followed by 2 and at once 3;
        // with neither, 0 runs through to 3, which ends the loop.
        ++m_variant;
        if (m_variant == 1 && !(flags & TETZone::GoodLevel))
            m_variant = 2;
        if (m_variant == 2 && !(flags & TETZone::ExcellentLevel))
            m_variant = 3;
        // The sums have to follow the new variant before its sum table is reached. At 3 there is
        // no variant to work them out for.
        if (m_variant <= 2)
            ComputeSystemSums();
        if (m_variant >= 3) {
            m_closingStep = ZLoopTest;
        } else if (m_proposalsFound) {
            m_proposalsFound = false;
            m_closingStep = ZProposalTitle;
            return true;
        } else {
            m_closingStep = ZVariantHeading;
            return true;
        }
        return false;
    }
    case ZLoopTest:
        // Variant 1 or 2 starts again at the calculation zones, so the envelope, zone type and
        // thermic zone tables are not repeated; 3 leads on to the reference building.
        m_row = 0;
        m_closingStep = m_variant <= 2 ? ZCalcZoneTitle : ZReference;
        return false;
    default:
        return true;
    }
}

// Moves on from a finished step, or with advance false enters the current one as it stands. Duct
// rows leave early, as NextSystem chooses what follows them.
void TETZoneReport::NextClosingStep(bool advance)
{
    if (advance) {
        switch (m_closingStep) {
        case ZSumRows:
            m_closingStep = ZSheet;
            break;
        case ZProposalRows:
            m_closingStep = ZVariantHeading;
            break;
        case ZVariantHeading:
            m_closingStep = ZLoopTest;
            break;
        case ZAiringDuctsRows:
        case ZCoolingDuctsRows:
            NextSystem();
            return;
        default:
            ++m_closingStep;
            break;
        }
        // Steps put in afterwards by EnterOwnStep are not seen here, which is why its jumps clear
        // m_row themselves where it may not be 0.
        if (IsTitleStep(m_closingStep))
            m_row = 0;
    }
    m_closingPrepared = false;
    EnterClosingStep();
}

// Writes the step's text and sets the flag that keeps a repeated call after a full page from
// writing it again. Table headings depend on m_row being 0, so a continued table gets none.
void TETZoneReport::PrepareClosing()
{
    m_closingPrepared = true;
    Prepare([&](TPrintfStringStream &s) {
        switch (m_closingStep) {
        case ZEnvelopeTitle: s.WriteResourceIf(4418, m_row == 0); break;
        case ZHeatMassTitle: s.WriteResourceIf(4695, m_row == 0); break;
        case ZZoneTypeTitle: s.WriteResourceIf(6520, m_row == 0); break;
        case ZTermicTitle: s.WriteResourceIf(6521, m_row == 0); break;
        case ZCalcZoneTitle: s.WriteResourceIf(6522, m_row == 0); break;
        case ZSumTitle: s.WriteResourceIf(6543, m_row == 0); break;
        case ZConsumptionTitle: s.WriteResourceIf(4630, m_row == 0); break;
        case ZProposalTitle:
            if (m_row == 0) {
                s.WriteResource(6544);
                s.WriteResource(6540);
            }
            break;
        case ZVariantHeading:
            // Text 6544 stands above the proposals and again above the heading of each improved
            // variant, followed here by 6541 for variant 1 or 6542 for variant 2.
            s.WriteResource(6544);
            s.WriteResource(m_variant == 1 ? 6541 : 6542);
            break;
        // The sheet follows the current variant; the reference building and the notes come after
        // the loop and pass variant 0.
        case ZSheet: WriteUnitSection(7, m_variant, s); break;
        case ZReference: WriteUnitSection(6, 0, s); break;
        case ZNotes: WriteUnitSection(8, 0, s); break;
        default: break;
        }
    });
    // For the systems the function above writes nothing; their text is prepared here.
    if (m_closingStep == ZSystems)
        PrepareSystem();
}

int TETZoneReport::PrintClosing(TRect &rect)
{
    if (!StartClosing())
        return NothingMore;
    if (!m_closingPrepared)
        PrepareClosing();
    const int step = m_closingStep;
    // The widths are fitted while m_row is 0 and kept when the table continues, so its columns
    // stay alike across pages. The texts to measure belong to the row step, hence step + 1.
    if (IsTitleStep(step)) {
        // The columns fit the table's own texts (the structures' names,
        // above all), not only the layout's widths.
        if (m_row == 0)
            FitColumnsToRows(*FormatOf(step), RowCount(step),
                             [&](int row, const TListHeaderFormatCol &c) { return Cell(step + 1, row, c); },
                             [&](int row) { return RowShown(step + 1, row); });
        if (PrintTableTitle(rect, *FormatOf(step), m_row, KeepRows(step)) == PageFull)
            return PageFull;
        NextClosingStep(true);
        return Done;
    }
    if (IsRowStep(step)) {
        const int rows = RowCount(step);
        // Hidden rows are passed over without output. If rows 3 and 4 of 5 are hidden, the call
        // that prints row 2 leaves m_row at 3, and the next call runs on to 5, prints nothing and
        // ends the table.
        while (m_row < rows && !RowShown(step, m_row))
            ++m_row;
        if (m_row < rows) {
            if (!PrintRow(*FormatOf(step), rect, [&](const TListHeaderFormatCol &c) { return Cell(step, m_row, c); })) {
                // Back to the title, to be prepared afresh. m_row still names the row that did not
                // fit, so it follows under the repeated title.
                m_closingStep = step - 1;
                m_closingPrepared = false;
                return PageFull;
            }
            ++m_row;
        }
        if (m_row >= rows)
            NextClosingStep(true);
        return Done;
    }
    switch (step) {
    case ZSystems:
        return PrintSystem(rect);
    case ZPhotos:
        return PrintPhotos(rect);
    default:
        // A text step: the calculation sheet, a variant's heading, the
        // reference building, the notes.
        return PrintClosingText(rect, step == ZNotes);
    }
}

// Takes the same steps as PrintClosing, but nothing can run out of room: a title is written once
// and its rows follow without a return to it. The column widths are not fitted to the texts here.
void TETZoneReport::WriteClosing(TClipboardStream &target)
{
    // The RTF document ends after the notes: no photo pages.
    if (!StartRtfClosing())
        return;
    const int step = m_closingStep;
    if (!m_closingPrepared)
        PrepareClosing();
    if (IsTitleStep(step)) {
        WriteTableTitle(*FormatOf(step), target);
        NextClosingStep(true);
        return;
    }
    if (IsRowStep(step)) {
        const int rows = RowCount(step);
        while (m_row < rows && !RowShown(step, m_row))
            ++m_row;
        if (m_row < rows) {
            WriteRTFRowCells(*FormatOf(step), target,
                             [&](const TListHeaderFormatCol &c) { return StripColorPrefix(Cell(step, m_row, c)); });
            ++m_row;
        }
        if (m_row >= rows) {
            // Resets paragraph and character settings, so that the next text does not continue in
            // the table's format.
            target.RtfPart.WriteText(QStringLiteral("\\pard\\plain\\par "));
            NextClosingStep(true);
        }
        return;
    }
    if (step == ZSystems) {
        WriteSystem(target);
        return;
    }
    CopyRest(target);
    // The notes close the RTF document, so the done flag is set instead of moving on to ZPhotos.
    if (step == ZNotes) {
        m_closingDone = true;
        return;
    }
    NextClosingStep(true);
}
