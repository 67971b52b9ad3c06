/*
 * Holds a building's settings, calculated results and references to other items, and keeps them
 * consistent when it is created, copied, recalculated or moved between ID ranges. Construction
 * takes starting values from the options, while ClearResults zeroes calculated values and leaves
 * the settings alone. Copying runs through one hand-written member list in Assign. The remaining
 * methods derive small answers from the stored arrays and part list, or repair links such as the
 * parent ID and picture paths. The path functions are free-standing and work purely on text,
 * without touching the disk.
 */
#include "Building.h"

#include "BuildingTypeDefaults.h"

#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjektOptions.h"

#include <algorithm>
#include <optional>

// Shifts the norm variant up by one: variant 0 gives index 1, variant 2 gives index 3.
int GetSpecificLossLimitIndex(const TProjektOptions &options)
{
    return options.GetNormVariant() + 1;
}

Building::Building(const TProjektOptions *projectOptions, const TProgramOptions *programOptions)
{
    // The defaults read the user's stored settings: only when no options
    // are given (the cost-optimal search makes thousands of buildings).
    std::optional<TProjektOptions> defaults;
    if (!projectOptions)
        defaults.emplace();
    // The optional is declared outside the if because this reference may point into it for the
    // rest of the constructor.
    const TProjektOptions &project = projectOptions ? *projectOptions : *defaults;
    Pollution = project.Building.Pollution;
    WallMassMode = project.Building.WallMassMode;
    UsingMode = project.Building.UsingMode;
    Compass = project.Building.Compass;
    // Relies on type 0 having a row for the chosen norm, since the result is dereferenced at once.
    // Columns 3 to 6 are then read by position, so reordering the table changes what these members
    // receive.
    const BuildingTypeDefaultsRow row = *GetBuildingTypeDefaults(0, project.Energetic.EPBDCalculationNorm);
    WaterHeatingPower = row[5];
    LightingPower = row[6];
    InsidePower = row[3];
    ReduceFactor = row[4];
    // Without options given, the program's own; reading them afresh from the
    // registry would also select the stored language again, behind the
    // caller's back.
    if (!programOptions)
        programOptions = Program().ProgramOptions;
    std::optional<TProgramOptions> programDefaults;
    // The program's own pointer can be null too, hence this second test.
    if (!programOptions)
        programDefaults.emplace(TProgramOptions::NoLoad{});
    const TProgramOptions &program = programOptions ? *programOptions : *programDefaults;
    // Must follow the assignment from the row, which it overrides.
    if (program.NotChangeReduceFactor)
        ReduceFactor = 1.0f;
    CalcMode = program.EnergeticCalcModeET ? 1 : 0;
    // Takes 1 or 2, unlike the 0 or 1 of CalcMode, so it cannot be tested as a flag.
    HCalcMode = program.HByDT ? 2 : 1;
    EQAdmin.HeritageProtection = Tr(QStringLiteral("IDS_HERITAGEOFPROTECTION+0"));
}

// Members first get their default initialisers, then Assign overwrites them. A member missing from
// Assign would therefore be at its default in a new copy, but keep its old value in an assignment.
// Add each new member to that list.
Building::Building(const Building &other) : DBItem(other)
{
    Assign(other);
}

Building::~Building() = default;

Building &Building::Assign(const Building &other)
{
    // Going on with itself as source would needlessly drop ZoneInfo.
    if (this == &other)
        return *this;
    // Every member is a value (the system, zone and list entries included),
    // so the copy owns its entries and outlives the source. The glazing
    // accumulator is not copied, and the zone information is dropped: it is
    // rebuilt for this building on its next use.
    DBItem::Assign(other);
    Pollution = other.Pollution;
    WallMassMode = other.WallMassMode;
    UsingMode = other.UsingMode;
    Compass = other.Compass;
    OutsideSurface = other.OutsideSurface;
    Volume = other.Volume;
    InfiltrationFactor = other.InfiltrationFactor;
    n50 = other.n50;
    Earthfg1 = other.Earthfg1;
    EarthGw = other.EarthGw;
    TransmissionCoefficientSum = other.TransmissionCoefficientSum;
    HeatingPower = other.HeatingPower;
    HeatingFiltrationPower = other.HeatingFiltrationPower;
    RadiatorsPowerSum = other.RadiatorsPowerSum;
    FloorHeatingsPowerSum = other.FloorHeatingsPowerSum;
    FloorHeatingsOversidePowerSum = other.FloorHeatingsOversidePowerSum;
    OneTubeRadiatorsPowerSum = other.OneTubeRadiatorsPowerSum;
    EnergeticPower = other.EnergeticPower;
    SpecificMass = other.SpecificMass;
    SpecificLoss = other.SpecificLoss;
    Cooling = other.Cooling;
    ISRG = other.ISRG;
    ISRGSum = other.ISRGSum;
    ISRGSummer = other.ISRGSummer;
    QSID = other.QSID;
    QSIDSum = other.QSIDSum;
    BuildingType = other.BuildingType;
    CalcMode = other.CalcMode;
    ETFlags = other.ETFlags;
    HCalcMode = other.HCalcMode;
    BuildingAperV = other.BuildingAperV;
    BuildingSurface = other.BuildingSurface;
    BuildingVolume = other.BuildingVolume;
    tAverage = other.tAverage;
    dTWinter = other.dTWinter;
    dTSummer = other.dTSummer;
    AirChangeFact = other.AirChangeFact;
    AirChangeFactSummer = other.AirChangeFactSummer;
    Qb = other.Qb;
    QbEps = other.QbEps;
    AirVolume = other.AirVolume;
    AirVolumeInf = other.AirVolumeInf;
    AirVolumeSummer = other.AirVolumeSummer;
    AirVolumeLT = other.AirVolumeLT;
    QHMV = other.QHMV;
    EVil = other.EVil;
    CoolingNettoEnergy = other.CoolingNettoEnergy;
    CoolingDays = other.CoolingDays;
    FiltrationVolumeSum = other.FiltrationVolumeSum;
    dtFiltrationVolumeSum = other.dtFiltrationVolumeSum;
    AirHeatingEnergySum = other.AirHeatingEnergySum;
    LTEnergySum = other.LTEnergySum;
    WaterHeatingPower = other.WaterHeatingPower;
    LightingPower = other.LightingPower;
    InsidePower = other.InsidePower;
    ReduceFactor = other.ReduceFactor;
    TempGrad = other.TempGrad;
    HeatingHours = other.HeatingHours;
    HeatingEnergy = other.HeatingEnergy;
    MinHeatingPower = other.MinHeatingPower;
    MaxHeatingPower = other.MaxHeatingPower;
    AiringNettoEnergy = other.AiringNettoEnergy;
    CalcArea = other.CalcArea;
    GivedArea = other.GivedArea;
    SpecificHeatingMass = other.SpecificHeatingMass;
    SpecificHeatCapacity = other.SpecificHeatCapacity;
    ReducedHMVArea = other.ReducedHMVArea;
    MERMode = other.MERMode;
    MER = other.MER;
    Sus = other.Sus;
    AAConditionsIsMet = other.AAConditionsIsMet;
    RefBuilding = other.RefBuilding;
    RefBuilding2023 = other.RefBuilding2023;
    Systems = other.Systems;
    PartSystems = other.PartSystems;
    ThermicZones = other.ThermicZones;
    ZoneTypes = other.ZoneTypes;
    ETZones = other.ETZones;
    RenovationItems = other.RenovationItems;
    RenoDocs = other.RenoDocs;
    RenoPassport = other.RenoPassport;
    PrimerEnergy = other.PrimerEnergy;
    Documentation = other.Documentation;
    EQAdmin = other.EQAdmin;
    PictureFileName = other.PictureFileName;
    PhotoAlbum = other.PhotoAlbum;
    PhotoAlbumMode = other.PhotoAlbumMode;
    OtherPDFFiles = other.OtherPDFFiles;
    // Still the source's number; where IDs are renumbered, RemapIDs has to translate it.
    ParentBuildingID = other.ParentBuildingID;
    RoomRefs = other.RoomRefs;
    PartRefs = other.PartRefs;
    PartRoomRefs = other.PartRoomRefs;
    AreaVector = other.AreaVector;
    EnergyConsumptions = other.EnergyConsumptions;
    PrimerEnergyLimitHints = other.PrimerEnergyLimitHints;
    ZoneNames = other.ZoneNames;
    EPBD2023RoomItems = other.EPBD2023RoomItems;
    ZoneInfo.reset();
    OldAiringValues = other.OldAiringValues;
    OldLightingValue = other.OldLightingValue;
    return *this;
}

void Building::ClearResults()
{
    // Entry 1 of both arrays keeps its value, so these lines must not become a fill with zero.
    OutsideSurface[0] = OutsideSurface[2] = 0;
    Volume[0] = Volume[2] = 0;
    TransmissionCoefficientSum = HeatingPower = HeatingFiltrationPower = 0;
    RadiatorsPowerSum = FloorHeatingsPowerSum = FloorHeatingsOversidePowerSum = OneTubeRadiatorsPowerSum = 0;
    EnergeticPower = SpecificMass = SpecificHeatingMass = SpecificHeatCapacity = CalcArea = 0;
    SpecificLoss.fill(0);
    for (auto &hour : Cooling)
        hour.fill(0);
    ISRG = ISRGSum = ISRGSummer = 0;
    tAverage = dTWinter = dTSummer = 0;
    TempGrad = HeatingHours = HeatingEnergy = 0;
    MinHeatingPower = MaxHeatingPower = AiringNettoEnergy = 0;
    Qb = QbEps = 0;
    AirVolume = AirVolumeInf = AirVolumeSummer = AirVolumeLT = 0;
    QHMV = EVil = 0;
    FiltrationVolumeSum = dtFiltrationVolumeSum = AirHeatingEnergySum = LTEnergySum = 0;
    CoolingNettoEnergy = CoolingDays = 0;
    PrimerEnergy.fill(0);
    EnergyConsumptions.Data.clear();
}

// The strict comparison keeps the earliest hour on a tie: totals of 5, 9 and 9 in hours 0 to 2,
// with less afterwards, give 1. With no cooling at all the result is 0, the same as for a real
// peak in hour 0.
int Building::GetPeakCoolingHour() const
{
    int peak = 0;
    for (int h = 1; h < 24; ++h)
        if (Cooling[size_t(h)][CoolingTotal] > Cooling[size_t(peak)][CoolingTotal])
            peak = h;
    return peak;
}

// Entry 0 counts without a look at its Loaded, even if the list is empty. Loaded values 0, 1, 0, 2
// give 3: the first entry plus entries 1 and 3.
qint16 Building::CountUsedParts() const
{
    qint16 count = 1;
    for (qsizetype i = 1; i < AreaVector.size(); ++i)
        if (AreaVector[i].Loaded != 0)
            ++count;
    return count;
}

// Entry 0 joins in only for building type 0, capped at the building's own ReducedHMVArea. With an
// Area of 120, a cap of 80 and further parts of 20 and 15, type 0 gives 115 and other types give
// 35. Loaded plays no part here.
float Building::SumPartReducedHMVArea() const
{
    float sum = 0;
    if (BuildingType == 0 && !AreaVector.isEmpty())
        sum = AreaVector[0].Area <= ReducedHMVArea ? AreaVector[0].Area : ReducedHMVArea;
    for (qsizetype i = 1; i < AreaVector.size(); ++i)
        sum += AreaVector[i].ReducedHMVArea;
    return sum;
}

// Both coordinates at zero mean that no position is set. A building at latitude 0, longitude 19
// keeps its own, and a project position with either coordinate at zero is not taken over.
void Building::DefaultGPSPosFromProject(const TGPSPos &projectPos)
{
    TGPSPos &pos = EQAdmin.Construction.GPSPos;
    if (pos.Latitude.ToDegrees() == 0.0f && pos.Longitude.ToDegrees() == 0.0f &&
        projectPos.Latitude.ToDegrees() != 0.0f && projectPos.Longitude.ToDegrees() != 0.0f)
        pos = projectPos;
}

// Returns false, with the ID unchanged, if the parent is not in the map; having no parent counts
// as success.
bool Building::RemapIDs(const std::map<qint32, qint32> &ids)
{
    if (ParentBuildingID == NoID)
        return true;
    const auto it = ids.find(ParentBuildingID);
    if (it == ids.end())
        return false;
    ParentBuildingID = it->second;
    return true;
}

// Run this before RemapIDs, with the same map. With 5 mapped to 12, a parent already remapped to
// 12 is no longer found as a key and the link would be lost.
void Building::DropUnmappedIDs(const std::map<qint32, qint32> &ids)
{
    if (ParentBuildingID != NoID && ids.find(ParentBuildingID) == ids.end())
        ParentBuildingID = NoID;
}

// Keeps the order of first appearance; names that differ only in case stay separate entries.
void Building::AddRoomZoneName(const QString &zone)
{
    if (!zone.isEmpty() && !ZoneNames.contains(zone))
        ZoneNames.append(zone);
}

// Expects backslashes in both arguments. For example, "..\pics\a.jpg" with the folder
// "C:\Work\House\" becomes "C:\Work\pics\a.jpg".
QString ResolveProjectRelativePath(const QString &path, const QString &projectFolder, bool documentsFolderIsCurrent)
{
    if (documentsFolderIsCurrent)
        return path;
    const QChar backslash(u'\\');
    const bool absolute = (path.size() >= 1 && path[0] == backslash) || (path.size() >= 2 && path[1] == u':');
    if (absolute)
        return path;
    QString base = projectFolder;
    // With a trailing separator left on, the first "..\" would remove just that separator and not
    // the last folder.
    while (base.endsWith(backslash) && base.size() > 1)
        base.chop(1);
    QString rest = path;
    for (;;) {
        if (rest.startsWith(QLatin1String(".\\"))) {
            rest.remove(0, 2);
        } else if (rest.startsWith(QLatin1String("..\\"))) {
            rest.remove(0, 3);
            // Once no separator is left the base stays put, so surplus steps up are dropped:
            // "..\..\a" from "C:\Work" gives "C:\a". Steps after the first real name are not
            // resolved.
            const qsizetype cut = base.lastIndexOf(backslash);
            if (cut >= 0)
                base.truncate(cut);
        } else {
            break;
        }
    }
    if (!base.endsWith(backslash))
        base += backslash;
    return base + rest;
}

// Accepts either separator, since the resolver understands backslashes alone, and returns forward
// slashes.
QString ResolveProjectFilePath(const QString &path, const QString &projectFolder)
{
    const QChar slash(u'/');
    const QChar backslash(u'\\');
    QString stored = path;
    QString folder = projectFolder;
    stored.replace(slash, backslash);
    folder.replace(slash, backslash);
    // Joining to an empty folder would put a separator in front and turn a relative path into a
    // rooted one.
    if (folder.isEmpty())
        return stored.replace(backslash, slash);
    return ResolveProjectRelativePath(stored, folder, false).replace(backslash, slash);
}

// Returns null if there is no such document, after a message box unless the type is Other. Callers
// need no warning of their own, but must expect the call to wait for the user.
const TRenoDoc *Building::FindRenoDoc(qint16 type) const
{
    const TRenoDoc *doc = FindRenoDocOfType(RenoDocs, type);
    if (!doc && type != TRenoDoc::Other)
        ShowMessageBox(nullptr, MissingRenoDocText(type), MB_ICONEXCLAMATION | MB_OK);
    return doc;
}
