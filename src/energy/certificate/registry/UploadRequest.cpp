/*
 * Turns a calculated unit and its building into the registry's UploadRequest XML and writes it to
 * disk. The data passes through one UploadRequestSource: UploadRequestSourceOf starts it from the
 * unit and the building, AddUnitResults adds the figures of the last calculation, and
 * BuildUploadRequest hands it to one writer per section, which only read it. Both filling steps
 * must come before the build, because the writers take totals, envelope rows and system figures as
 * they find them. Codes are looked up by index in the tables at the top, and what cannot be coded
 * is left out, mostly with a line in warnings. SaveUploadRequest then serialises the finished
 * document and replaces the target file in one step.
 */
#include "UploadRequest.h"

#include "core/Languages.h"
#include "core/ProgramVersionNumber.h"
#include "core/Stream.h"
#include "core/XmlNodeHelpers.h"
#include "energy/certificate/EnergyClass.h"
#include "energy/certificate/Qualification.h"
#include "energy/zones/CalcZone.h"
#include "energy/zones/ZoneInfo.h"
#include "model/tables/RegistryCodeTable.h"
#include "model/buildings/Building.h"
#include "storage/ContainerHooks.h"
#include "platform/Xml.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Indexed by the document's PurposeOfMaking, so the position is the stored value: 0 is
// NewBuilding, 2 is RentingOut. Reordering or inserting entries would change the meaning of saved
// documents.
const char *const CertIssueReasonCodes[] = {"NewBuilding", "PurchaseAndSale", "RentingOut",
                                            "PublicBuilding", "Tender", "Other"};

// Indexed by the document's UsingMode; the order is bound to the stored numbers.
const char *const BuildingPurposeCodes[] = {
    "ResidentialBuilding",
    "Cottage",
    "AccomodationFacility",
    "HealthCareFacility",
    "EducationalFacility",
    "CulturalFacility",
    "SportsFacility",
    "Office",
    "CommercialBuildings",
    "TransportationAndCommunicationBuildings",
    "IndustrialAndWareHouseBuildings",
    "AgriculturalBuilding",
    "ReligiousAndFuneralPurposeBuilding",
    "LawEnforcementAndDefenseBuilding",
    "OtherShortTermStayBuilding",
    "OtherUnclassifiedBuilding",
};

// Indexed by the document's HeritageProtection.
const char *const HeritageCodes[] = {"NotProtected",           "Protected",       "ArchaeologicalProtection",
                                     "WorldHeritageProtection", "LocalProtection", "VariousProtections"};

// Indexed by the unit's Symbol, not by a field of its document.
const char *const BuildingCategoryCodes[] = {
    "SingleFamilyDetachedHome", "TwinHouse",          "TwinHouseHalf",       "TerracedHouse",
    "TerracedHouseEnd",         "TerracedHouseIntermediate", "ApartmentBuilding", "FlatEndLower",
    "FlatEndIntermediate",      "FlatEndUpper",       "FlatGeneralLower",    "FlatGeneralIntermediate",
    "FlatGeneralUpper",         "OtherBuilding",
};

// The envelope's structure types: the order of the registry's table, which
// differs from the proposals' symbols in the place of the openings.
const char *const StructureTypeCodes[] = {
    "FacadeWall",
    "FlatRoof",
    "StructuresEnclosingHeatedAtticSpace",
    "FloorStructureBelowAtticAndCrawlSpace",
    "FloorStructureAboveArchesAndPassages",
    "LowerCeilingStructureAboveUnheatedSpaces",
    "Glazing",
    "SpecialGlazingWithHighAcousticOrSecurityRequirements",
    "FacadeOpeningsWithWoodenOrPvcFrames",
    "FacadeOpeningsWithMetalFrames",
    "CurtainWall",
    "GlassRoof",
    "RoofSkylightSmokeVentDome",
    "RoofPlaneWindow",
    "IndustrialAndFireResistantDoorsAndGates",
    "DoorBetweenFacadeOrHeatedAndUnheatedSpaces",
    "GateBetweenFacadeOrHeatedAndUnheatedSpaces",
    "WallBetweenHeatedAndUnheatedSpaces",
    "StructureBetweenAdjacentHeatedBuildingsAndBuildingSections",
    "FoundationWall",
    "WallInContactWithTheGroundInNewBuildings",
    "GroundLevelFloorInNewBuildings",
    "TraditionalEnergyCollectingWalls",
};

// The position is a bit number in TypeOfAlternativeEnergy, not a plain index: the value 5 has bits
// 0 and 2 set and stands for SolarPanels and Biomass.
const char *const AlternativeEnergyCodes[] = {"SolarPanels", "SolarCollectors",           "Biomass",
                                              "HeatPump",    "ConnectedEnergyProduction", "DistrictHeatingOrCooling"};

// Element names for the usage rows of the sum table, in the table's row order. WriteEnergyByUsage
// indexes this with the row number, so there must be a name for each of
// TEnergyConsumptionSumTable::Rows.
const char *const UsageNames[] = {"Heating", "Cooling", "HotWater", "Ventilation", "Lighting", "ExportedEnergy"};

// One source of the energy tables: its sum-table column (with the second
// column added for solid biomass and district heating), its group element
// and its own element.
struct EnergySourceRow {
    // Column of the sum table, as passed to TEnergyConsumptionSumTable::Cell.
    int Column;
    int ExtraColumn; // -1 none
    // An empty text puts the element straight below the table's sources element, without a group
    // around it.
    const char *Group;
    const char *Element;
};

// The order here is the order of the elements in both energy tables. Rows of one group must stay
// next to each other, since EnergyGroups opens a new group element whenever the group changes.
// AnnualHeatingEnergyNeeds must stay last, because WriteEnergyByUsage leaves out the last row by
// position. Columns 4 and 9 have no row of their own; they are added to columns 3 and 8.
const EnergySourceRow EnergySourceRows[] = {
    {0, -1, "Fossil", "Solid"},
    {1, -1, "Fossil", "Liquid"},
    {2, -1, "Fossil", "Gas"},
    {3, 4, "Biomass", "Solid"},
    {5, -1, "Biomass", "Liquid"},
    {6, -1, "Biomass", "Gas"},
    {7, -1, "", "NetworkElectricity"},
    {8, 9, "", "DistrictHeatingSupply"},
    {10, -1, "", "WasteHeat"},
    {11, -1, "Sun", "Electrical"},
    {12, -1, "Sun", "Thermal"},
    {13, -1, "", "Wind"},
    {14, -1, "", "EnvironmentalHeat"},
    {15, -1, "", "ActiveRenewablePrimaryEnergy"},
    {16, -1, "", "LocallyProduced"},
    {17, -1, "", "ProducedNearby"},
    {18, -1, "", "ProducedRemotely"},
    {19, -1, "", "PassiveRenewablePrimaryEnergy"},
    {20, -1, "", "NonRenewablePrimaryEnergy"},
    {21, -1, "", "CarbonDioxideEmissions"},
    {22, -1, "", "AnnualHeatingEnergyNeeds"},
};

// The active renewable primary energy's column.
constexpr int ActiveRenewableColumn = 15;

QString Boolean(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// The common number format of areas, volumes, energies and indicator values, kept in one place so
// that they all come out with two decimals.
void AddFixed82(XmlNode parent, const QString &name, float value)
{
    AddXmlFloatChild(parent, name, value, ffFixed, 8, 2);
}

// A code element, left out for a negative index and, with a warning, past
// the table.
void AddCode(XmlNode parent, const QString &name, const RegistryCodeTable &table, int index, QStringList *warnings)
{
    // Code gives no value for an index it cannot translate, and then no element is added; the
    // element name is passed along for the warning.
    if (const std::optional<QString> code = table.Code(index, name, warnings))
        AddXmlTextChild(parent, name, *code, true);
}

void AddAddress(XmlNode parent, const QString &name, const TETZoneDoc::Address &a)
{
    XmlNode address = parent.AddChild(name);
    AddXmlTextChild(address, QStringLiteral("ZipCode"), a.ZipCode, true);
    AddXmlTextChild(address, QStringLiteral("SettlementName"), a.City, true);
    AddXmlTextChild(address, QStringLiteral("StreetName"), a.Street, false);
    // A negative type means that none was chosen. Otherwise the element takes the text of the
    // street type and not its number: type 3 looks up IDS_VATISTREETTYPES+3.
    if (a.StreetType >= 0)
        AddXmlTextChild(address, QStringLiteral("StreetType"),
                        Tr(QStringLiteral("IDS_VATISTREETTYPES+%1").arg(a.StreetType)), false);
    AddXmlTextChild(address, QStringLiteral("HouseNumber"), a.HousNr, false);
    AddXmlTextChild(address, QStringLiteral("Building"), a.Building, false);
    AddXmlTextChild(address, QStringLiteral("Staircase"), a.StairCase, false);
    AddXmlTextChild(address, QStringLiteral("Floor"), a.Floor, false);
    AddXmlTextChild(address, QStringLiteral("DoorNumber"), a.Door, false);
}

// The unit's present figures, the limits they are held against and the verdicts drawn from them.
// All is worked out once in the constructor, so that WriteEfficiencyCategories writes verdicts and
// limits that come from the same numbers.
struct Requirements {
    float P = 0, C = 0, q = 0, a = 0;
    float PrimaryLimit = 0, CO2Limit = 0;
    // Whether the heat loss limits count in the verdicts. When false, Major and Zero rest on the
    // energy figures alone, though the loss limits are still computed and written.
    bool Envelope = false;
    float MajorPrimary = 0, MajorLoss = 0, ZeroLoss = 0;
    bool Summer = false, Major = false, Zero = false;

    // The steps depend on each other: the figures and limits come first, then Envelope and the
    // ratio-based limits, then Summer, and last Major and Zero, which read all of these.
    explicit Requirements(const UploadRequestSource &s)
    {
        const TETZone &u = s.Unit;
        P = s.Totals[0][0];
        C = s.Totals[0][2];
        q = u.SpecificLoss;
        a = u.AperV;
        PrimaryLimit = u.PrimerEnergyLimit;
        CO2Limit = u.CO2EmissionLimit;
        // The loss limits apply only to a calculation of the whole building (subject 0 with the
        // TotalBuilding flag) that has a usable surface to volume ratio.
        Envelope = u.Doc.SubjectOfCalculation == 0 && (u.Flags & TETZone::TotalBuilding) && a > 0;
        // A limit that is constant up to a ratio of 0.3 and from 1.3 on, and linear between. The
        // slope and offset must meet the two constants at the ends, or the limit would jump: for
        // the primary energy 40 * 0.3 + 98 = 110 and 40 * 1.3 + 98 = 150.
        auto byRatio = [this](float low, float high, float slope, float offset) {
            return a <= 0.3f ? low : a >= 1.3f ? high : slope * a + offset;
        };
        // Only residential units get a limit that follows the ratio; a ratio of 0.8 gives 40 * 0.8
        // + 98 = 130. Other units use their own primary energy limit.
        MajorPrimary = (u.Flags & TETZone::ResidentialFlag) ? byRatio(110, 150, 40, 98) : PrimaryLimit;
        // At a ratio of 0.8 this gives 0.34 * 0.8 + 0.078 = 0.35, and the stricter ZeroLoss below
        // gives 0.23 * 0.8 + 0.071 = 0.255.
        MajorLoss = byRatio(0.18f, 0.52f, 0.34f, 0.078f);
        ZeroLoss = byRatio(0.14f, 0.37f, 0.23f, 0.071f);
        // Either of the two glazing figures is enough to pass; a unit with a ratio of 0.2 still
        // passes when its share is 0.3 or less.
        Summer = u.SummerGlazingRatio <= 0.08f || u.SummerGlazingShare <= 0.3f;
        // Too much primary energy fails at once. After that the loss decides where it applies, and
        // a loss equal to the limit passes.
        Major = P > MajorPrimary ? false : Envelope ? MajorLoss >= q : true;
        // Both energy figures must stay within 80 percent of their limits: with a primary limit of
        // 100, a consumption of 75 passes and 85 fails. Summer protection counts only together
        // with the envelope, so a functional unit can pass here while its summer element says
        // false.
        Zero = P > 0.8f * PrimaryLimit || C > 0.8f * CO2Limit ? false : Envelope ? (ZeroLoss >= q && Summer) : true;
    }
};

// With always set, a value of 0 is written too, as the present state has to show it; without it, 0
// means that the level has no such limit, as for the Co2 of the major renovation level. A limit of
// 0 leaves out the percentage, which also keeps RegistryPercentage from dividing by zero.
void AddIndicator(XmlNode level, const QString &name, float value, float limit, bool always)
{
    if (!always && value == 0)
        return;
    XmlNode indicator = level.AddChild(name);
    AddFixed82(indicator, QStringLiteral("Value"), value);
    if (limit > 0)
        AddXmlFloatChild(indicator, QStringLiteral("Percentage"), RegistryPercentage(value, limit), ffGeneral, 5, 1);
}

// The class is measured against 80 percent of the limit, the same base the percentages of the
// present values use: a value of 120 with a limit of 150 gives the ratio 1. Without a limit there
// is no class and no element.
void AddClass(XmlNode parent, const QString &name, float value, float limit)
{
    if (limit > 0)
        AddXmlTextChild(parent, name, RegistryEnergyClass(value / (0.8f * limit)), true);
}

void WriteHeader(XmlNode root, const UploadRequestSource &s)
{
    XmlNode header = root.AddChild(QStringLiteral("Header"));
    AddClass(header, QStringLiteral("EnergyClassification"), s.Totals[0][0], s.Unit.PrimerEnergyLimit);
    AddClass(header, QStringLiteral("Co2Emission"), s.Totals[0][2], s.Unit.CO2EmissionLimit);
}

void WriteBuildingData(XmlNode root, const TETZoneDoc &d, QStringList *warnings)
{
    XmlNode data = root.AddChild(QStringLiteral("BuildingData"));
    AddXmlTextChild(data, QStringLiteral("ClientName"), d.OrderName, true);
    AddAddress(data, QStringLiteral("BuildingAddress"), d.Construction);
    AddXmlTextChild(data, QStringLiteral("TopographicalNumber"), d.LotNr, false);
    AddCode(data, QStringLiteral("CertIssueReason"), RegistryCodeTable{CertIssueReasonCodes}, d.PurposeOfMaking,
            warnings);
    AddCode(data, QStringLiteral("BuildingPurpose"), RegistryCodeTable{BuildingPurposeCodes}, d.UsingMode, warnings);
    AddXmlTextChild(data, QStringLiteral("YearOfConstruct"), d.YearOfBuilding, false);
    // Created with the first real year, so that a field without years leaves no empty
    // MajorRenovationYear behind. The text "1990, ,2005," gives the two years 1990 and 2005.
    XmlNode years;
    for (const QString &piece : d.YearOfModernization.split(QLatin1Char(','))) {
        const QString year = piece.trimmed();
        if (year.isEmpty())
            continue;
        if (years.IsNull())
            years = data.AddChild(QStringLiteral("MajorRenovationYear"));
        AddXmlTextChild(years, QStringLiteral("Year"), year, true);
    }
    AddCode(data, QStringLiteral("HeritageOrLocalProtection"), RegistryCodeTable{HeritageCodes}, d.HeritageProtection,
            warnings);
    AddFixed82(data, QStringLiteral("UsefulFloorArea"), d.NettoArea);
    AddFixed82(data, QStringLiteral("ConditionedVolume"), d.Volume);
    AddXmlFloatChild(data, QStringLiteral("NumberOfFloors"), d.NumOfHeatedFloors, ffGeneral, 5, 1);
    // The ratio is given only for a whole building, the same test that makes IsFunctionalUnit
    // false below.
    if (d.SubjectOfCalculation == 0)
        AddXmlFloatChild(data, QStringLiteral("BuildingAreaToVolumeRatio"), d.AperV, ffFixed, 6, 2);
    // Bit 1 of the document's flags is public traffic and bit 0 is public property; the elements
    // come in the opposite order of the bits.
    AddXmlTextChild(data, QStringLiteral("HasPublicTraffic"), Boolean(d.Flags & 2), true);
    AddXmlTextChild(data, QStringLiteral("IsPublicProperty"), Boolean(d.Flags & 1), true);
    AddXmlTextChild(data, QStringLiteral("IsFunctionalUnit"), Boolean(d.SubjectOfCalculation != 0), true);
}

void WriteEfficiencyCategories(XmlNode root, const UploadRequestSource &s, QStringList *warnings)
{
    const Requirements r(s);
    XmlNode categories = root.AddChild(QStringLiteral("EfficiencyCategories"));
    AddCode(categories, QStringLiteral("BuildingCategory"), RegistryCodeTable{BuildingCategoryCodes}, s.Unit.Symbol,
            warnings);
    AddXmlTextChild(categories, QStringLiteral("IsMajorRenovationFulfilled"), Boolean(r.Major), true);
    AddXmlTextChild(categories, QStringLiteral("IsZeroEmissionFulfilled"), Boolean(r.Zero), true);
    AddXmlTextChild(categories, QStringLiteral("IsSummerHeatProtectionFulfilled"), Boolean(r.Summer), true);
    // Summed over the usages of variant 0, the present state; a negative sum is written as 0.
    float renewable = 0;
    for (int row = 0; row < TEnergyConsumptionSumTable::Rows; ++row)
        renewable += s.SumTable.Cell(0, row, ActiveRenewableColumn);
    AddFixed82(categories, QStringLiteral("RenewableEnergyUsage"), std::max(renewable, 0.0f));

    const QString energy = QStringLiteral("SummariesEnergyRating");
    const QString co2 = QStringLiteral("Co2");
    const QString loss = QStringLiteral("HeatLossFactor");
    XmlNode current = categories.AddChild(QStringLiteral("CurrentValues"));
    // The percentages compare with 80 percent of the limits, which are also the values written
    // below as the near zero level, so 100 percent means exactly at that level. The heat loss
    // passes 0 as its limit and so has no percentage.
    AddIndicator(current, energy, r.P, 0.8f * r.PrimaryLimit, true);
    AddIndicator(current, co2, r.C, 0.8f * r.CO2Limit, true);
    AddIndicator(current, loss, r.q, 0, true);
    XmlNode major = categories.AddChild(QStringLiteral("MajorRenovationRequirementLevel"));
    AddIndicator(major, energy, r.MajorPrimary, 0, false);
    AddIndicator(major, co2, 0, 0, false);
    AddIndicator(major, loss, r.MajorLoss, 0, false);
    XmlNode zero = categories.AddChild(QStringLiteral("NearZeroEnergyBuildingRequirementLevel"));
    AddIndicator(zero, energy, 0.8f * r.PrimaryLimit, 0, false);
    AddIndicator(zero, co2, 0.8f * r.CO2Limit, 0, false);
    AddIndicator(zero, loss, r.ZeroLoss, 0, false);
}

void WriteCertifierDetails(XmlNode root, const UploadRequestSource &s)
{
    const TETZoneDoc &d = s.Unit.Doc;
    XmlNode certifier = root.AddChild(QStringLiteral("CertifierDetails"));
    AddXmlTextChild(certifier, QStringLiteral("Name"), d.AuditorName, true);
    AddAddress(certifier, QStringLiteral("Address"), d.Auditor);
    AddXmlTextChild(certifier, QStringLiteral("PhoneNumber"), d.AuditorPhone, false);
    AddXmlTextChild(certifier, QStringLiteral("Email"), d.AuditorEmail, false);
    AddXmlTextChild(certifier, QStringLiteral("EligibilityNumber"), d.AuditorRegNr, false);
    AddXmlTextChild(certifier, QStringLiteral("SoftwareAndVersion"), s.Software, true);
}

void WriteValidity(XmlNode root, const TETZoneDoc &d)
{
    XmlNode validity = root.AddChild(QStringLiteral("Validity"));
    // The three parts are bound by position, so the date's members must stay in the order year,
    // month, day.
    const auto &[year, month, day] = d.SiteInspectionDate;
    // Puts the dash in front and pads to two digits: 3 becomes -03 and 12 becomes -12.
    auto part = [](qint16 n) { return (n < 10 ? QStringLiteral("-0") : QStringLiteral("-")) + QString::number(n); };
    AddXmlTextChild(validity, QStringLiteral("SiteInspectionDate"), QString::number(year) + part(month) + part(day),
                    true);
}

void WriteEnvelope(XmlNode root, const UploadRequestSource &s, QStringList *warnings)
{
    XmlNode structures = root.AddChild(QStringLiteral("BoundaryAndOpeningStructures"));
    const RegistryCodeTable types{StructureTypeCodes};
    const QString typeElement = QStringLiteral("TypeOfStructure");
    const QString qualityElement = QStringLiteral("Quality");
    // Types in the table's order; a row of a type past it is reported once
    // and left out.
    for (const UploadEnvelopeRow &row : s.Envelope)
        if (row.StructureType < 0 || size_t(row.StructureType) >= types.Codes.size())
            types.Code(row.StructureType, typeElement, warnings);
    // The rows are gone through once per type, which groups rows of one type that lie apart in the
    // source and puts the types in table order, while rows within a type keep their order.
    for (int t = 0; t < int(types.Codes.size()); ++t) {
        XmlNode qualities;
        for (const UploadEnvelopeRow &row : s.Envelope) {
            if (row.StructureType != t)
                continue;
            const std::optional<QString> quality = RegistryQualityCodes().Code(row.Quality, qualityElement, warnings);
            if (!quality)
                continue;
            // The structure element waits for the first row with a usable quality; a type whose
            // rows all lack one leaves no empty structure. The type's code can be dereferenced
            // here because t runs within the table.
            if (qualities.IsNull()) {
                XmlNode structure = structures.AddChild(QStringLiteral("BoundaryAndOpeningStructure"));
                AddXmlTextChild(structure, typeElement, *types.Code(t, typeElement, warnings), true);
                qualities = structure.AddChild(QStringLiteral("EnergeticQualities"));
            }
            XmlNode q = qualities.AddChild(QStringLiteral("EnergeticQuality"));
            AddXmlTextChild(q, qualityElement, *quality, true);
            AddXmlFloatChild(q, QStringLiteral("U"), row.MeanU(), ffGeneral, 3, 1);
            AddXmlFloatChild(q, QStringLiteral("Dimension"), row.Area, ffFixed, 8, 1);
        }
    }
}

// The grade of a system kind's consumption against its base; 0 ("Bad")
// without a base.
int SystemQualityIndex(qint16 kind, float actual, float base)
{
    // The lookup takes the consumption in percent of the base: 90 against 60 is 150. A negative
    // answer is raised to 0, so the result can be used as an index into the quality codes.
    return base > 0 ? std::max<int>(RegistrySystemQuality(kind, 100 * actual / base), 0) : 0;
}

QString SystemQualityCode(qint16 kind, float actual, float base)
{
    // The code is dereferenced without a test, so the index must lie within the quality table;
    // SystemQualityIndex takes care of the lower end.
    return *RegistryQualityCodes().Code(SystemQualityIndex(kind, actual, base), QString(), nullptr);
}

// Writes a grade for each system with consumption in the present state. The positions in both
// arrays are 0 heating, 1 hot water, 2 ventilation, 3 cooling and 4 lighting; the kinds 5 to 9
// pick the scale for the grade.
void WriteSystemQualities(XmlNode root, const UploadRequestSource &s)
{
    XmlNode systems = root.AddChild(QStringLiteral("BuildingServicesSystemEnergeticQuality"));
    const auto &C = s.SystemActual;
    const auto &B = s.SystemBase;
    // With ventilation present, heating and ventilation are graded as one system on their sums and
    // there is no separate heating element: 60 + 30 against 40 + 20 is graded at 150 percent. This
    // pair is written even without a base, with the lowest grade, while the other systems are then
    // left out.
    if (C[2] > 0) {
        AddXmlTextChild(systems, QStringLiteral("HeatingAndVentilationSystem"),
                        SystemQualityCode(7, C[0] + C[2], B[0] + B[2]), true);
    } else if (C[0] > 0 && B[0] > 0) {
        AddXmlTextChild(systems, QStringLiteral("HeatingSystem"), SystemQualityCode(5, C[0], B[0]), true);
    }
    const std::tuple<size_t, qint16, const char *> others[] = {
        {1, 6, "HotWaterSupplySystem"}, {3, 8, "CoolingSystem"}, {4, 9, "IntegratedLighting"}};
    for (const auto &[i, kind, name] : others)
        if (C[i] > 0 && B[i] > 0)
            AddXmlTextChild(systems, QLatin1String(name), SystemQualityCode(kind, C[i], B[i]), true);
}

// The group elements of one energy table: consecutive written rows of one
// group share their group's element.
class EnergyGroups {
public:
    explicit EnergyGroups(XmlNode sources) : m_sources(sources) {}
    // Adds the row's element below its group, opening the group only when it differs from that of
    // the last written row. Call it only for rows that will be written, since it creates elements
    // at once. If only the liquid fossil row has a value, Fossil is opened by that row and holds
    // Liquid alone.
    XmlNode RowElement(const EnergySourceRow &row)
    {
        const QString group = QLatin1String(row.Group);
        if (group != m_group) {
            m_group = group;
            // An ungrouped row clears the element, so that its own element goes directly below the
            // sources.
            m_element = group.isEmpty() ? XmlNode() : m_sources.AddChild(group);
        }
        return (m_element.IsNull() ? m_sources : m_element).AddChild(QLatin1String(row.Element));
    }

private:
    XmlNode m_sources;
    QString m_group;
    XmlNode m_element;
};

// One usage of one energy source, with both columns for a row that has two: 10 in column 3 and 5
// in column 4 give 15 for solid biomass.
float SourceCell(const TEnergyConsumptionSumTable &table, int variant, int usage, const EnergySourceRow &row)
{
    float value = table.Cell(variant, usage, row.Column);
    if (row.ExtraColumn >= 0)
        value += table.Cell(variant, usage, row.ExtraColumn);
    return value;
}

float SourceSum(const TEnergyConsumptionSumTable &table, int variant, const EnergySourceRow &row)
{
    float sum = 0;
    for (int usage = 0; usage < TEnergyConsumptionSumTable::Rows; ++usage)
        sum += SourceCell(table, variant, usage, row);
    return sum;
}

// Writes the yearly sum of each source for the present state and, beside it, for the renovation
// levels the unit has. Unlike WriteEnergyByUsage it adds up the usages and compares variants.
void WriteEnergyByUse(XmlNode root, const UploadRequestSource &s)
{
    const bool good = s.Unit.Flags & TETZone::GoodLevel;
    const bool excellent = s.Unit.Flags & TETZone::ExcellentLevel;
    XmlNode sources = root.AddChild(QStringLiteral("EnergyConsumptionByUse"))
                          .AddChild(QStringLiteral("CalculatedEnergyUse"))
                          .AddChild(QStringLiteral("EnergySources"));
    EnergyGroups groups(sources);
    for (const EnergySourceRow &row : EnergySourceRows) {
        const float base = SourceSum(s.SumTable, 0, row);
        // A level the unit does not have counts as 0 and its column of the table is not read, so
        // figures left there cannot make a row appear.
        const float goodValue = good ? SourceSum(s.SumTable, 1, row) : 0;
        const float excellentValue = excellent ? SourceSum(s.SumTable, 2, row) : 0;
        if (base == 0 && goodValue == 0 && excellentValue == 0)
            continue;
        XmlNode element = groups.RowElement(row);
        if (base != 0)
            AddFixed82(element, QStringLiteral("CurrentEnergyConsumption"), base);
        const std::tuple<bool, float, const char *> levels[] = {{good, goodValue, "RenovationGoodLevel"},
                                                                {excellent, excellentValue, "RenovationExcellentLevel"}};
        for (const auto &[on, value, name] : levels) {
            // A source that a level gives up entirely is still written: 100 now and 0 after gives
            // a consumption of 0 and a change of -100. The level is left out only when both are 0.
            if (!on || (base == 0 && value == 0))
                continue;
            XmlNode level = element.AddChild(QLatin1String(name));
            AddFixed82(level, QStringLiteral("CalculatedEnergyConsumption"), value);
            // The change is new minus present, so a saving is negative: 70 after 100 gives -30.
            AddFixed82(level, QStringLiteral("Change"), value - base);
        }
    }
}

void WriteAlternativeEnergy(XmlNode root, const TETZoneDoc &d)
{
    if (d.TypeOfAlternativeEnergy == 0)
        return;
    XmlNode alternative = root.AddChild(QStringLiteral("UsingAlternativeEnergy"));
    XmlNode energies = alternative.AddChild(QStringLiteral("AlternativeEnergies"));
    for (int bit = 0; bit < 6; ++bit)
        if (d.TypeOfAlternativeEnergy & (1 << bit))
            AddXmlTextChild(energies, QStringLiteral("AlternativeEnergy"), QLatin1String(AlternativeEnergyCodes[bit]),
                            true);
    AddXmlTextChild(alternative, QStringLiteral("Note"), d.AlternativeEnergyComment, false);
}

// Splits the present state's consumption of each source by usage. Renovation variants do not
// appear here.
void WriteEnergyByUsage(XmlNode root, const UploadRequestSource &s)
{
    XmlNode sources = root.AddChild(QStringLiteral("EnergyConsumptionByUseWithExportEnergy"))
                          .AddChild(QStringLiteral("UsageTarget"))
                          .AddChild(QStringLiteral("ByEnergySources"));
    EnergyGroups groups(sources);
    // The annual heating need, the last row, has no usages.
    for (size_t r = 0; r + 1 < std::size(EnergySourceRows); ++r) {
        const EnergySourceRow &row = EnergySourceRows[r];
        std::array<float, TEnergyConsumptionSumTable::Rows> cells{};
        for (int u = 0; u < TEnergyConsumptionSumTable::Rows; ++u)
            cells[size_t(u)] = SourceCell(s.SumTable, 0, u, row);
        // The cells are tested one by one and not by their sum, because exported and used energy
        // of opposite signs could cancel out in a sum. The test comes before RowElement, which
        // would already create the element.
        if (std::all_of(cells.begin(), cells.end(), [](float c) { return c == 0; }))
            continue;
        XmlNode element = groups.RowElement(row);
        for (size_t u = 0; u < cells.size(); ++u)
            if (cells[u] != 0)
                AddFixed82(element, QLatin1String(UsageNames[u]), cells[u]);
    }
}

// Collects the unit's renovation items into rows and writes one detail per row. The rows hold
// indices into the building's proposals and the unit's items, so both lists must stay unchanged
// until the rows are written.
void WriteProposalDetails(XmlNode root, const UploadRequestSource &s, QStringList *warnings)
{
    XmlNode details = root.AddChild(QStringLiteral("ModernisationProposalDetails"));
    std::vector<CompactPanelRenoItem> rows;
    const auto &items = s.UnitRenovationItems;
    const auto &proposals = s.BuildingProposals;
    // The end is capped because the rows keep item indices as qint16.
    for (size_t i = 0; i < items.size() && i <= size_t(std::numeric_limits<qint16>::max()); ++i) {
        // The first matching proposal of the building is used; an item without one is skipped.
        const auto match = std::find_if(proposals.begin(), proposals.end(),
                                        [&](const PanelRenovationItem &p) { return p.Matches(items[i]); });
        if (match == proposals.end())
            continue;
        const int k = int(match - proposals.begin());
        bool taken = false;
        // An item that passes the filter for the chosen compact mode is offered to the rows so
        // far, and the first that accepts it ends the search. An item that does not pass, or that
        // no row accepts, starts its own row.
        if (items[i].PassesPanelFilter(s.CompactRenovationMode))
            for (CompactPanelRenoItem &row : rows)
                if ((taken = row.TryAdd(proposals, k, qint16(i))))
                    break;
        if (!taken)
            rows.push_back(CompactPanelRenoItem{qint16(k), {qint16(i)}});
    }
    for (const CompactPanelRenoItem &row : rows)
        row.WriteProposalDetail(details, proposals, items, warnings);
}

// One Proposal per building-services system the unit's variants use, from
// the building's document of that system's type, with the grade of the
// present state; the other measures always. A missing document of a system
// is left out and said so.
void WriteServiceProposals(XmlNode root, const UploadRequestSource &s, QStringList *warnings)
{
    XmlNode proposals = root.AddChild(QStringLiteral("ModernisationProposalsOfBuildingServicesSystems"));
    const auto uses = [&s](qint16 kind) { return s.SystemKinds.count(kind) > 0; };
    const auto &C = s.SystemActual;
    const auto &B = s.SystemBase;
    std::vector<std::pair<qint16, int>> documents; // type, quality index
    // Airing takes the place of heating, as in WriteSystemQualities, so at most one of the two
    // documents is written. The choice here rests on the system kinds in use in the unit's
    // variants and not on the consumption.
    if (uses(BuildingSystemKind::Airing))
        documents.emplace_back(TRenoDoc::HeatingAndVentilation, SystemQualityIndex(7, C[0] + C[2], B[0] + B[2]));
    else if (uses(BuildingSystemKind::Heating))
        documents.emplace_back(TRenoDoc::Heating, SystemQualityIndex(5, C[0], B[0]));
    if (uses(BuildingSystemKind::WaterHeating))
        documents.emplace_back(TRenoDoc::HotWater, SystemQualityIndex(6, C[1], B[1]));
    if (uses(BuildingSystemKind::Cooling))
        documents.emplace_back(TRenoDoc::Cooling, SystemQualityIndex(8, C[3], B[3]));
    if (uses(BuildingSystemKind::Lighting))
        documents.emplace_back(TRenoDoc::Lighting, SystemQualityIndex(9, C[4], B[4]));
    // Other measures have no consumption to grade, so the quality is 0; if there is no such
    // document, nothing is said.
    documents.emplace_back(TRenoDoc::Other, 0);
    for (const auto &[type, quality] : documents) {
        if (const TRenoDoc *doc = FindRenoDocOfType(s.RenoDocs, type))
            doc->WriteCertificateXML(proposals, quality, warnings);
        else if (type != TRenoDoc::Other && warnings)
            *warnings << MissingRenoDocText(type);
    }
}

void WriteProposals(XmlNode root, const UploadRequestSource &s)
{
    XmlNode proposals = root.AddChild(QStringLiteral("ModernisationProposals"));
    // Variant 0 is the starting point from which the savings of both levels are counted.
    const float delivered0 = s.SumTable.GetFinalEnergy(0);
    const std::tuple<qint16, int, const char *> levels[] = {{TETZone::GoodLevel, 1, "GoodLevel"},
                                                            {TETZone::ExcellentLevel, 2, "ExcellentLevel"}};
    for (const auto &[flag, variant, name] : levels) {
        if (!(s.Unit.Flags & flag))
            continue;
        XmlNode level = proposals.AddChild(QLatin1String(name));
        AddClass(level, QStringLiteral("EnergyClassification"), s.Totals[size_t(variant)][0],
                 s.Unit.PrimerEnergyLimit);
        AddClass(level, QStringLiteral("Co2Emission"), s.Totals[size_t(variant)][2], s.Unit.CO2EmissionLimit);
        // The savings are the drop in final energy, times the floor area, times 0.0036: a drop of
        // 50 on an area of 100 gives 18. The area comes from AddUnitResults, and a level that
        // needs more energy gives a negative number.
        AddXmlFloatChild(level, QStringLiteral("FinalEnergySavings"),
                         (delivered0 - s.SumTable.GetFinalEnergy(variant)) * s.FloorArea * 0.0036f, ffGeneral, 5, 1);
    }
}

// Takes pictures in album order until twelve are written, with at most one of category 0 and three
// of each other category. The categories together could hold 19, so the limit of twelve can cut
// off the later ones.
void WritePhotos(XmlNode root, const UploadRequestSource &s, QStringList *warnings)
{
    XmlNode photos = root.AddChild(QStringLiteral("Photos"));
    constexpr int MaxPhotos = 12;
    std::array<int, 7> perCategory{};
    int written = 0;
    for (const TPhotoAlbumItem &item : s.PhotoAlbum) {
        if (written >= MaxPhotos)
            break;
        // A category outside the seven gets no counter; its writer leaves it
        // out with a warning.
        const bool known = item.Category >= 0 && size_t(item.Category) < perCategory.size();
        if (known && perCategory[size_t(item.Category)] >= (item.Category == 0 ? 1 : 3))
            continue;
        // Counting happens only after a successful write, so a picture that does not load uses up
        // no place and a later one of its category can take it. The counter below relies on this
        // too: it is indexed without a test and needs the writer to refuse a category outside the
        // table.
        if (!item.WriteCertificateXML(photos, s.PhotoJpeg, warnings))
            continue;
        ++perCategory[size_t(item.Category)];
        ++written;
    }
}

} // namespace

// The loss sum is divided by the area or, for a row without area, by its other measure; a row with
// neither gives 0 instead of a division by zero. A sum of 30 over an area of 100 gives 0.3.
float UploadEnvelopeRow::MeanU() const
{
    if (Area > 0)
        return LossSum / Area;
    if (Measure > 0)
        return LossSum / Measure;
    return 0;
}

// Takes what the unit and the building hold without a calculation context. The totals, sum table,
// envelope, system figures, floor area and renovation items are left to AddUnitResults, and the
// pictures' loader and the report to the caller.
UploadRequestSource UploadRequestSourceOf(const TETZone &unit, const Building &building)
{
    UploadRequestSource source;
    source.Unit = unit;
    source.BuildingProposals = building.GetRenovationRows();
    source.PhotoAlbum = building.PhotoAlbum;
    source.RenoDocs = building.RenoDocs;
    source.RenoPassport = building.RenoPassport;
    for (int variant = 0; variant < 3; ++variant) {
        // Variant 0 is always taken. A variant whose level flag is off is passed over, so that
        // systems still listed there bring no proposals.
        if ((variant == 1 && !(unit.Flags & TETZone::GoodLevel)) ||
            (variant == 2 && !(unit.Flags & TETZone::ExcellentLevel)))
            continue;
        // The indices are stored wider than GetSystem takes them; the range test keeps a large one
        // from wrapping to another system. The kinds go into a set, so several systems of one kind
        // count once.
        for (const qint32 index : unit.Variants[size_t(variant)].SystemIndices)
            if (index >= 0 && index <= std::numeric_limits<qint16>::max())
                if (const BuildingSystem *system = building.GetSystem(qint16(index), variant))
                    source.SystemKinds.insert(system->Kind());
    }
    source.Software = ProgramSoftwareName();
    return source;
}

// Expects the value already divided by 80 percent of its limit, as AddClass does.
QString RegistryEnergyClass(float ratio)
{
    return GetEnergyClassText(ratio);
}

// Rounds to the nearest whole percent, halves away from zero: 50 of 80 is 62.5 and gives 63. The
// limit must not be 0. The clamp comes before the cast, as a double beyond the range of qint16 has
// no defined conversion; a huge ratio ends at 32767.
qint16 RegistryPercentage(float value, float limit)
{
    const double p = 100.0 * double(value) / double(limit);
    const double rounded = std::trunc(p >= 0 ? p + 0.5 : p - 0.5);
    return qint16(std::clamp(rounded, double(std::numeric_limits<qint16>::min()),
                             double(std::numeric_limits<qint16>::max())));
}

qint16 RegistrySystemQuality(qint16 kind, float percent)
{
    return LookupSystemQuality(kind, percent);
}

// The renovation documents' own table is used, so the grades of the envelope, the systems and the
// proposals share one set of codes.
const RegistryCodeTable &RegistryQualityCodes()
{
    return TRenoDoc::QualityCodes();
}

// Sets up a new document and runs the section writers; the order of the calls is the order of the
// elements in the file. The source is not changed, and remarks are added to warnings, which may be
// null for the writers that test it.
void BuildUploadRequest(XmlDocument &document, const UploadRequestSource &source, QStringList *warnings)
{
    document.Create(QStringLiteral("UploadRequest"));
    XmlNode root = document.DocumentElement();
    root.SetAttribute(QStringLiteral("xmlns:xsi"), QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"));
    const TETZoneDoc &doc = source.Unit.Doc;
    WriteHeader(root, source);
    WriteBuildingData(root, doc, warnings);
    WriteEfficiencyCategories(root, source, warnings);
    WriteCertifierDetails(root, source);
    WriteValidity(root, doc);
    WriteEnvelope(root, source, warnings);
    WriteSystemQualities(root, source);
    WriteEnergyByUse(root, source);
    WriteAlternativeEnergy(root, doc);
    WriteEnergyByUsage(root, source);
    // The proposal sections and the renovation passport belong to the renovation variants; a unit
    // with neither level gets none of the four.
    if (source.Unit.Flags & (TETZone::GoodLevel | TETZone::ExcellentLevel)) {
        WriteProposalDetails(root, source, warnings);
        WriteServiceProposals(root, source, warnings);
        WriteProposals(root, source);
        source.RenoPassport.WriteCertificateXML(root);
    }
    WritePhotos(root, source, warnings);
    TMemoryStream pdf(source.CalculationPdf);
    AddXmlBase64Child(root, QStringLiteral("CalculationsPdfFileContent"), pdf, false);
}

// Gives the bytes of the file with line feeds inside texts written as character references, so
// that a multi-line note keeps its breaks without raw line feeds in the body.
QByteArray UploadRequestBytes(const XmlDocument &document)
{
    // Unindented, every line feed after the declaration is one of a text;
    // the serialiser already writes carriage returns as references.
    QByteArray bytes = document.Save("UTF-8", false);
    const qsizetype declarationEnd = bytes.indexOf("?>");
    // The line feed that ends the declaration is copied unchanged. Without a declaration the scan
    // starts at 0; without a line feed after it, indexOf gives -1 and the sum is 0 as well.
    qsizetype from = declarationEnd < 0 ? 0 : bytes.indexOf('\n', declarationEnd) + 1;
    QByteArray out = bytes.left(from);
    for (qsizetype i = from; i < bytes.size(); ++i) {
        // A line feed as the very last byte stays as it is, because a reference after the root
        // element would not be well-formed XML.
        if (bytes[i] == '\n' && i + 1 < bytes.size())
            out += "&#10;";
        else
            out += bytes[i];
    }
    return out;
}

bool SaveUploadRequest(const XmlDocument &document, const QString &fileName, QString *error)
{
    // QSaveFile writes to a temporary file and puts it in place of the target only on commit. When
    // any step fails, the function returns without a commit, and the old file stays.
    QSaveFile file(fileName);
    const QByteArray bytes = UploadRequestBytes(document);
    // The order matters: opening, then writing with the full length compared, then the commit,
    // which runs only when both succeeded.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

// Copies the results of the last calculation into the source. The unit and the context must come
// from the same calculation, or the envelope would not belong to the totals.
void AddUnitResults(UploadRequestSource &source, const TETZone &unit, Building &building,
                    TDataModuleForm *project, const TZoneCalcContext &context)
{
    for (size_t v = 0; v < source.Totals.size(); ++v)
        source.Totals[v] = unit.Variants[v].Consumption.Totals;
    source.SumTable = unit.SumTable;
    source.Envelope.clear();
    // The rows are filled by position, so the order here must follow the members of
    // UploadEnvelopeRow. The list is cleared first, so a second call does not double the rows.
    for (const TLecherPanelSumTableItem &row : context.PanelSummary)
        source.Envelope.push_back({row.Type, row.Class, row.Area, row.Area2, row.Sum});
    // Both arrays are set to zero before SystemsQualification gets them, so nothing from an
    // earlier fill remains. The 0 passed there is the variant of the present state.
    source.SystemActual = {};
    source.SystemBase = {};
    unit.SystemsQualification(building, 0, source.SystemActual, source.SystemBase);
    // The floor area the unit covers, from the building's zone information.
    if (const ZoneInfoClass *info = ZoneInfoOf(building, project))
        source.FloorArea = unit.GetArea(*info);
    source.UnitRenovationItems = unit.RenovationItems;
}
