/*
 * Sets up a room from the project options, clears its results, offers its radiators to the pipe
 * network graph and converts the room to and from its binary and XML forms. Save writes one
 * layout, a run of tagged chunks, while Load also takes older versions and picks between a fixed
 * layout and the chunk reader. Both forms store calculated results next to the inputs, so a loaded
 * room shows its last results without a new calculation. The readers append to the room's lists
 * and leave fields alone that the data does not mention, so they expect a freshly constructed
 * room.
 */
#include "Room.h"
#include "RecordStream.h"
#include "EmitterDialogHooks.h"

#include "core/Exception.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/ParseValue.h"
#include "core/Stream.h"
#include "core/TextHelpers.h"
#include "core/XmlNodeHelpers.h"
#include "platform/CodePage.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjectContext.h"
#include "storage/ProjektOptions.h"

#include <cmath>

namespace {

// The numbers are part of the stored format and must not be changed or reused with another
// meaning. Numbers without a name here, such as 11, 12 and 15, end in the default branch of
// LoadChunks and are skipped. TagBoundaryZEZI is only read: Save does not write it.
enum RoomTag : qint16 {
    RoomEnd = 0,
    TagRoomMain = 1,
    TagBoundary = 2,
    TagOccupants = 3,
    TagLighting = 4,
    TagAir = 5,
    TagGoods = 6,
    TagOther = 7,
    TagRadiator = 8,
    TagField = 9,
    TagInfiltrationGroup = 10,
    TagFISRG = 13,
    TagSystemName = 14,
    TagArchLineID = 16,
    TagAirTightness = 17,
    TagCeiling = 18,
    TagItemZEZI = 19,
    TagBoundaryZEZI = 20,
    TagPlusInfiltration = 21,
    TagZone = 22,
    TagHeatCapacities = 23,
};

constexpr float RoomHeatCapacityPerMass = 0.88f;

// The first building of the open project with exactly that name, else -1.
qint32 BuildingIDByName(const QString &name)
{
    TDataModuleForm *project = CurrentProjectContext().Project;
    // The result -1 stands for no building, the same value RemapIDs leaves untouched.
    if (!project || name.isEmpty())
        return -1;
    QList<Reference> buildings;
    project->ListItems(ItemCode::Building, buildings);
    for (const Reference &r : buildings)
        if (r.Name == name)
            return r.ID;
    return -1;
}

// A chunk written by the room: tag, length placeholder, body, length.
template <typename Body>
void WriteRoomChunk(MyMemoryStream &stream, qint16 tag, Body body)
{
    // The length is not known until the body has run, so the start position is kept and handed to
    // StreamEndChunk afterwards. LoadChunks reads the length as an unsigned 16-bit number, which
    // limits a body to 65535 bytes.
    const qint64 at = StreamBeginChunk(stream, tag);
    body();
    StreamEndChunk(stream, at);
}

// Fills the three capacities from the masses for records that do not hold capacities themselves: a
// mass of 100 gives 88. The masses must have been read before the call.
void DeriveHeatCapacities(Room &room)
{
    room.CalculatedHeatCapacity = room.CalculatedHeatMass * RoomHeatCapacityPerMass;
    room.PlusHeatCapacity = room.PlusHeatMass * RoomHeatCapacityPerMass;
    room.TotalHeatCapacity = room.TotalHeatMass * RoomHeatCapacityPerMass;
}

} // namespace

// Radiator chunks carry no version of their own in the room's record, so it is worked out from the
// room's version. Room versions 55 to 65 share radiator version 104, 66 gives 105 and everything
// later gives 106. A new radiator layout therefore needs a higher room version and another step
// here, or older rooms would be read with the wrong layout.
qint16 RadiatorVersionOfRoom(qint16 roomVersion)
{
    if (roomVersion <= 52)
        return 52;
    if (roomVersion == 53)
        return 102;
    if (roomVersion == 54)
        return 103;
    if (roomVersion <= 65)
        return 104;
    if (roomVersion == 66)
        return 105;
    return 106;
}

// Copies the project's defaults into the room, so later changes to the options do not reach these
// fields by themselves. Without options the members keep their own initial values. Either way the
// room starts with cleared results.
Room::Room(const TProjektOptions *options)
{
    if (options) {
        Height = options->Building.Height;
        CeilingHeight = options->Building.CeilingHeight;
        Heating.Temp = options->Heating.InSideTemp;
        Heating.OutSideTemp = options->Heating.OutSideTemp;
        // Ventilation air starts at the outside temperature, not at a separate option.
        Heating.Filtration.AirTemp = options->Heating.OutSideTemp;
        Heating.TransFactor = options->Heating.TransFactor;
        Heating.SunShineFlag = options->Heating.SunShineFlag;
        Heating.Filtration.Mode = options->Heating.FiltMode;
        Heating.Filtration.Portion = options->Heating.Portion;
        Heating.Filtration.AirChangeFact = options->Heating.AirChangeFact;
        Heating.PlusInfiltration = options->Heating.PlusInfiltration;
        Heating.PlusAirChangeFact = options->Heating.PlusAirChangeFact;
        CoolingTemp = options->Cooling.InSideTemp;
        // Any nonzero option counts as on, and the two bits are independent: a room may take part
        // in heating, cooling, both or neither.
        CalcFlags = quint16((options->Heating.Calculate != 0 ? CalcHeating : 0) |
                            (options->Cooling.Calculate != 0 ? CalcCooling : 0));
    }
    ClearResults(true);
}

Room::~Room() = default;

// Resets what a calculation produces and keeps what the user enters, such as GivedVolume, PlusMass
// and PlusHeatMass. The totals are set to 0 as well, so they do not contain the entered additions
// again until they are recalculated. With clearSolarSums false the FISRG group survives in the
// room, and the boundaries are told the same.
void Room::ClearResults(bool clearSolarSums)
{
    CalculatedVolume = CalculatedCeilingVolume = 0;
    CalculatedMass = TotalMass = 0;
    CalculatedHeatMass = TotalHeatMass = 0;
    CalculatedHeatCapacity = TotalHeatCapacity = 0;
    OutsideSurface = 0;
    Heating.TransPower = Heating.SunShinePower = Heating.FiltPower = Heating.Power = 0;
    // The split by kind is a breakdown of the transfer result and has to be cleared along with it.
    Heating.TransferByKind.fill(0);
    for (auto &row : SumValues)
        row.fill(0);
    EnergeticValue = 0;
    if (clearSolarSums)
        FISRG = FISRGSum = FISRGSummer = FISRGMin = FISRGSumMin = 0;
    for (Boundary &b : Boundaries)
        b.ClearResults(clearSolarSums);
    // The gains stay in the room with their quantities and working hours; just their hourly loads
    // are cleared.
    for (auto &g : Occupants)
        g.ClearHourly();
    for (auto &g : Lighting)
        g.ClearHourly();
    for (auto &g : Air)
        g.ClearHourly();
    for (auto &g : Goods)
        g.ClearHourly();
    for (auto &g : Other)
        g.ClearHourly();
}

// Adds one load profile to a column of the hourly table. Since it adds and does not replace,
// ClearResults has to run before a new calculation: 100 followed by 50 in the same hour gives 150.
// A column outside the table is ignored without an error.
void Room::AddHourlyCoolingLoad(const std::array<float, Hours> &values, int column)
{
    if (column < 0 || column >= SumColumns)
        return;
    for (int h = 0; h < Hours; ++h)
        SumValues[size_t(h)][size_t(column)] += values[size_t(h)];
}

// A nonzero IsOutSideTempVariable makes the room follow the project's current outside temperature;
// otherwise the value stored in the room counts. Without options the stored value is the fallback
// in both cases.
float Room::GetOutsideDesignTemp(const TProjektOptions *options) const
{
    if (Heating.IsOutSideTempVariable != 0 && options)
        return options->Heating.OutSideTemp;
    return Heating.OutSideTemp;
}

// Gives access to a radiator in the list, or null for an index outside it. The room still owns the
// object, and the pointer is good only until the list grows or shrinks, because a vector may move
// its elements.
Radiator *Room::GetRadiator(int index)
{
    if (index < 0 || index >= int(Radiators.size()))
        return nullptr;
    Radiator &r = Radiators[size_t(index)];
    // The network and room names are refreshed on each access, so a radiator that was loaded or
    // added after SetNetworkNames also gets the current ones.
    r.SetRoomTexts(NetworkName1, NetworkName2, GetName());
    return &r;
}

// Bit 0 of mode switches the room's consumers off: modes 1 and 3 give 0, modes 0 and 2 give the
// number of radiators.
int Room::GraphConsumerCount(int mode)
{
    if ((mode & 1) != 0)
        return 0;
    // The records are the radiators by index; one without hydraulic data
    // gives none.
    return int(Radiators.size());
}

// Null means either a wrong index or a radiator without hydraulic data. Callers have to expect it
// for indexes below GraphConsumerCount too, since that count includes such radiators and keeps the
// numbering equal to the list's.
THydraulic *Room::GraphConsumerHydraulic(int k)
{
    Radiator *r = GetRadiator(k);
    return r && r->HydraulicPart ? &r->HydraulicPart->Hydraulic() : nullptr;
}

// Reads the list directly because GetRadiator changes the radiator's texts and cannot be called
// from a const method.
QString Room::GraphConsumerText(int k) const
{
    return k >= 0 && k < int(Radiators.size()) ? Radiators[size_t(k)].Name : QString();
}

// A radiator without hydraulic data adds no water, so a sum over all indexes needs no special
// case.
double Room::GraphConsumerWaterContent(int k) const
{
    if (k < 0 || k >= int(Radiators.size()))
        return 0;
    const Radiator &r = Radiators[size_t(k)];
    return r.HydraulicPart ? r.HydraulicPart->WaterVolume(r) : 0.0;
}

// Adds to the caller's list and does not empty it, so several consumers can be gathered into one
// list.
void Room::CollectGraphConsumerMaterials(int k, TUsedMaterial &list)
{
    if (k < 0 || k >= int(Radiators.size()))
        return;
    const Radiator &r = Radiators[size_t(k)];
    if (r.HydraulicPart)
        r.HydraulicPart->CollectUsedMaterials(r, list);
}

// Opens the editing of a radiator through a hook, which keeps this class independent of the dialog
// code. The result is false when no hook is installed, when the index is wrong, or when the hook
// itself returns false; the order of the tests keeps an empty hook or a null radiator from being
// used.
bool Room::ModifyGraphConsumer(int k, QObject *owner)
{
    const auto &modify = EmitterDialogHooks().ModifyRadiator;
    Radiator *radiator = GetRadiator(k);
    return modify && radiator && modify(*radiator, Heating.Temp, owner);
}

// Keeps the names for later calls of GetRadiator and also passes them to the radiators already
// present, since the const graph methods read the list without refreshing it.
void Room::SetNetworkNames(const QString &name1, const QString &name2)
{
    NetworkName1 = name1;
    NetworkName2 = name2;
    for (Radiator &r : Radiators)
        r.SetRoomTexts(name1, name2, GetName());
}

// --- binary form --------------------------------------------------------------

bool Room::Save(MyMemoryStream &stream, bool writeVersion)
{
    // Load takes the version as an argument and does not read it from the stream. A caller that
    // asks for the number here must read it before calling Load; one that leaves it out must know
    // the version from elsewhere.
    if (writeVersion)
        StreamWriteShort(stream, ClassVersion);
    // The main chunk has no names or tags inside, so its fields are known by position alone.
    // ReadMainChunk must read the same types in the same order, and an added field belongs in a
    // chunk of its own, where older data can simply lack it.
    WriteRoomChunk(stream, TagRoomMain, [&] {
        stream.WriteString(Function);
        // The closing 0.0f fills a reserved place; the readers take it into a variable they do not
        // use. Dropping it would shift every later field by four bytes.
        RecordWriteFloats(stream, {Area, Height, GivedVolume, CalculatedVolume, CalculatedMass, PlusMass, TotalMass,
                                 CalculatedHeatMass, PlusHeatMass, TotalHeatMass, OutsideSurface, 0.0f});
        StreamWriteInt(stream, BuildingRefID);
        StreamWriteFloat(stream, Heating.Temp);
        StreamWriteShort(stream, Heating.IsOutSideTempVariable);
        StreamWriteFloat(stream, Heating.OutSideTemp);
        StreamWriteFloat(stream, Heating.TransFactor);
        StreamWriteShort(stream, Heating.SunShineFlag);
        StreamWriteFloat(stream, Heating.InternalSource);
        const RoomFiltrationData &f = Heating.Filtration;
        StreamWriteShort(stream, qint16(f.Mode));
        StreamWriteShort(stream, f.NumOfMens);
        RecordWriteFloats(stream, {f.Portion, f.AirChangeFact});
        StreamWriteShort(stream, f.IsAirTempVariable);
        RecordWriteFloats(stream, {f.AirTemp, f.AirVolume, f.Power});
        RecordWriteFloats(stream,
                        {Heating.TransPower, Heating.SunShinePower, Heating.FiltPower, Heating.Power, CoolingTemp});
        // Stored hour by hour, with all columns of one hour together. The XML form is arranged the
        // other way round, by column.
        for (const auto &row : SumValues)
            for (float v : row)
                StreamWriteFloat(stream, v);
        StreamWriteShort(stream, qint16(CalcFlags));
        StreamWriteFloat(stream, EnergeticValue);
        StreamWriteShort(stream, Pollution);
        StreamWriteShort(stream, qint16(WallMassMode));
        StreamWriteShort(stream, Compass);
    });
    WriteRoomChunk(stream, TagInfiltrationGroup, [&] {
        RecordWriteFloats(stream, {InfiltrationFactor, InfiltrationFactorPlus, InfiltrationMValue});
        StreamWriteShort(stream, InnerDoors);
    });
    WriteRoomChunk(stream, TagFISRG,
                   [&] { RecordWriteFloats(stream, {FISRG, FISRGSum, FISRGSummer, FISRGMin, FISRGSumMin}); });
    WriteRoomChunk(stream, TagSystemName, [&] { stream.WriteString(Heating.Filtration.SystemName); });
    WriteRoomChunk(stream, TagArchLineID, [&] { stream.WriteString(ArchLineID); });
    // An empty PLID gets no chunk, and a reader then leaves the item's value as it is.
    if (!GetPLID().isEmpty())
        WriteRoomChunk(stream, TagItemZEZI, [&] { stream.WriteString(GetPLID()); });
    // Isn50 goes out as a float among floats, although its value is treated as a whole number in
    // the XML form.
    WriteRoomChunk(stream, TagAirTightness, [&] {
        StreamWriteShort(stream, Heating.IsAirTempCorr);
        RecordWriteFloats(stream, {Heating.AirTempCorr, Heating.Isn50, Heating.n50Epsilon, Heating.n50,
                                 Heating.n50eFactor, Heating.FiltBasePower, Heating.n50Power, Heating.Earthfg1,
                                 Heating.Earthfg2, Heating.EarthGw});
        for (float v : Heating.TransferByKind)
            StreamWriteFloat(stream, v);
    });
    WriteRoomChunk(stream, TagCeiling,
                   [&] { RecordWriteFloats(stream, {CeilingHeight, GivedCeilingVolume, CalculatedCeilingVolume}); });
    WriteRoomChunk(stream, TagPlusInfiltration, [&] {
        StreamWriteShort(stream, Heating.PlusInfiltration);
        StreamWriteFloat(stream, Heating.PlusAirChangeFact);
    });
    WriteRoomChunk(stream, TagZone, [&] { stream.WriteString(Zone); });
    // This chunk has to follow the main chunk: ReadMainChunk derives the capacities from the
    // masses and would overwrite values read earlier.
    WriteRoomChunk(stream, TagHeatCapacities, [&] {
        RecordWriteFloats(stream, {CalculatedHeatCapacity, PlusHeatCapacity, TotalHeatCapacity});
    });
    // Each list element gets its own chunk and no count is stored, so an empty list writes
    // nothing. The order of the chunks of one tag becomes the order of the list after loading.
    for (const Boundary &b : Boundaries)
        WriteRoomChunk(stream, TagBoundary, [&] { b.WriteStream(stream); });
    for (const auto &g : Occupants)
        WriteRoomChunk(stream, TagOccupants, [&] { g.WriteStream(stream); });
    for (const auto &g : Lighting)
        WriteRoomChunk(stream, TagLighting, [&] { g.WriteStream(stream); });
    for (const auto &g : Air)
        WriteRoomChunk(stream, TagAir, [&] { g.WriteStream(stream); });
    for (const auto &g : Goods)
        WriteRoomChunk(stream, TagGoods, [&] { g.WriteStream(stream); });
    for (const auto &g : Other)
        WriteRoomChunk(stream, TagOther, [&] { g.WriteStream(stream); });
    for (const Radiator &r : Radiators)
        WriteRoomChunk(stream, TagRadiator, [&] { r.WriteToStream(stream); });
    for (const FloorHeatingField &f : Fields)
        WriteRoomChunk(stream, TagField, [&] { f.WriteToStream(stream); });
    // The end mark must come after the last chunk, because LoadChunks goes on reading tags until
    // it meets tag 0.
    StreamEndRecord(stream);
    return true;
}

bool Room::Load(MyMemoryStream &stream, qint16 version)
{
    // A version of 0 means that the data has the current layout.
    if (version == 0)
        version = ClassVersion;
    // Versions from 50 up to the current one are accepted; for others the room is left unread and
    // the result is false.
    if (!AcceptStreamVersion(version, 50, ClassVersion, QStringLiteral("Room")))
        return false;
    // The stream has to be switched before the first field is read, since the setting concerns how
    // the stream itself reads.
    if (version < 67)
        stream.SetOldFormat(true);
    // Versions 50 and 51 have the fixed layout without tags; 52 is the first with chunks.
    if (version <= 51)
        return LoadFixed(stream, version);
    return LoadChunks(stream, version);
}

bool Room::LoadFixed(MyMemoryStream &stream, qint16 version)
{
    // Nothing in this layout marks where a field begins, so each read depends on all the reads
    // before it having taken exactly the right number of bytes. The function text occupies 32
    // bytes whatever its length.
    Function = RecordReadFixedAnsi(stream, 32);
    float reserved = 0;
    RecordReadFloats(stream, {&Area, &Height, &GivedVolume, &CalculatedVolume, &CalculatedMass, &PlusMass, &TotalMass,
                            &CalculatedHeatMass, &PlusHeatMass, &TotalHeatMass, &OutsideSurface, &reserved});
    // This layout holds masses but no capacities, so they are calculated here.
    DeriveHeatCapacities(*this);
    const QString buildingName = RecordReadFixedAnsi(stream, 32);
    // These records name the building instead of giving its ID. The name is looked up in the
    // project open at this moment, so the same data gives -1 when no project is open or the name
    // is not found.
    BuildingRefID = BuildingIDByName(buildingName);
    RoomFiltrationData &f = Heating.Filtration;
    RecordReadFloats(stream, {&Heating.Temp, &Heating.OutSideTemp, &Heating.TransFactor});
    Heating.SunShineFlag = RecordReadShort(stream);
    StreamReadFloat(stream, Heating.InternalSource);
    f.Mode = RecordReadShort(stream);
    f.NumOfMens = RecordReadShort(stream);
    RecordReadFloats(stream, {&f.Portion, &f.AirChangeFact, &f.AirTemp, &f.AirVolume, &f.Power});
    RecordReadFloats(stream, {&Heating.TransPower, &Heating.SunShinePower, &Heating.FiltPower, &Heating.Power,
                            &CoolingTemp});
    // The layout has no flags for following the project's temperatures, so the temperatures stored
    // in the record stay in force.
    Heating.IsOutSideTempVariable = 0;
    f.IsAirTempVariable = 0;
    for (auto &row : SumValues) {
        // Each hour holds seven sums here. Index 4 is left out of the list, so the last three
        // values read go to columns 5, 6 and 7, and the air column is set to 0.
        for (int c : {0, 1, 2, 3, 5, 6, 7})
            StreamReadFloat(stream, row[size_t(c)]);
        row[AirColumn] = 0;
    }
    // All the counts stand together ahead of the lists they belong to and must be read before the
    // first boundary. There is none for air gains, so that list gets no entries from this layout.
    const qint16 boundaries = RecordReadShort(stream);
    const qint16 occupants = RecordReadShort(stream);
    const qint16 lighting = RecordReadShort(stream);
    const qint16 goods = RecordReadShort(stream);
    const qint16 other = RecordReadShort(stream);
    // Version 50 ends its header earlier than 51. Reading the flags from it would take the first
    // bytes of the boundaries; both calculations are switched on instead.
    if (version == 51) {
        quint16 flags = 0;
        StreamReadUShort(stream, flags);
        CalcFlags = flags;
        StreamReadFloat(stream, EnergeticValue);
    } else {
        CalcFlags = CalcHeating | CalcCooling;
        EnergeticValue = 0;
    }
    for (int i = 0; i < boundaries; ++i) {
        Boundary b;
        // The 0 takes the place of the chunk end that LoadChunks passes, as there are no chunks
        // here.
        b.ReadStream(stream, version, 0);
        Boundaries.push_back(std::move(b));
    }
    // Reads count gains into any of the lists, taking the type of the gain from the list's element
    // type. The calls below must keep the order of the counts, because the gains follow one
    // another without separators.
    const auto readGains = [&](auto &list, int count) {
        for (int i = 0; i < count; ++i) {
            typename std::remove_reference_t<decltype(list)>::value_type g;
            g.ReadStream(stream, version);
            list.push_back(std::move(g));
        }
    };
    readGains(Occupants, occupants);
    readGains(Lighting, lighting);
    readGains(Goods, goods);
    readGains(Other, other);
    return true;
}

// Counterpart of the main chunk in Save, with the same sequence of fields. It leaves the position
// to LoadChunks, which checks it against the end of the chunk.
void Room::ReadMainChunk(MyMemoryStream &stream, qint16 version)
{
    stream.ReadString(Function);
    float reserved = 0;
    RecordReadFloats(stream, {&Area, &Height, &GivedVolume, &CalculatedVolume, &CalculatedMass, &PlusMass, &TotalMass,
                            &CalculatedHeatMass, &PlusHeatMass, &TotalHeatMass, &OutsideSurface, &reserved});
    // Gives usable capacities to rooms stored without a capacity chunk; when that chunk follows,
    // its values replace these.
    DeriveHeatCapacities(*this);
    // Before version 58 the reference is stored as a text and turned into its number by
    // DateTextToDays; later versions store the integer itself. The two differ in size, so the test
    // also keeps the following fields aligned.
    if (version < 58) {
        QString date;
        stream.ReadString(date);
        BuildingRefID = DateTextToDays(date.trimmed());
    } else {
        StreamReadInt(stream, BuildingRefID);
    }
    StreamReadFloat(stream, Heating.Temp);
    Heating.IsOutSideTempVariable = RecordReadShort(stream);
    RecordReadFloats(stream, {&Heating.OutSideTemp, &Heating.TransFactor});
    Heating.SunShineFlag = RecordReadShort(stream);
    StreamReadFloat(stream, Heating.InternalSource);
    RoomFiltrationData &f = Heating.Filtration;
    f.Mode = RecordReadShort(stream);
    f.NumOfMens = RecordReadShort(stream);
    RecordReadFloats(stream, {&f.Portion, &f.AirChangeFact});
    f.IsAirTempVariable = RecordReadShort(stream);
    RecordReadFloats(stream, {&f.AirTemp, &f.AirVolume, &f.Power});
    RecordReadFloats(stream, {&Heating.TransPower, &Heating.SunShinePower, &Heating.FiltPower, &Heating.Power,
                            &CoolingTemp});
    // One value per hour and column, in the order Save writes them, the air column included.
    for (auto &row : SumValues)
        for (float &v : row)
            StreamReadFloat(stream, v);
    StreamReadUShort(stream, CalcFlags);
    StreamReadFloat(stream, EnergeticValue);
    Pollution = RecordReadShort(stream);
    WallMassMode = RecordReadShort(stream);
    Compass = RecordReadShort(stream);
}

bool Room::LoadChunks(MyMemoryStream &stream, qint16 version)
{
    // Every chunk ends where its length says: a handler that reads less
    // leaves the rest, one that reads more (a damaged record) is an error.
    // Lengths are read unsigned and must end inside the data.
    for (;;) {
        const qint16 tag = RecordReadShort(stream);
        if (tag == RoomEnd)
            break;
        quint16 length = 0;
        StreamReadUShort(stream, length);
        // The length counts the body alone, and the position is already behind the length field:
        // at position 100 a length of 40 gives the end 140.
        const qint64 end = stream.Position() + length;
        // Checked before the body is read, so a false length cannot send the reader or the later
        // SetPosition beyond the data.
        if (end > stream.Size())
            RaiseReadError(stream);
        switch (tag) {
        case TagRoomMain:
            ReadMainChunk(stream, version);
            break;
        case TagInfiltrationGroup:
            RecordReadFloats(stream, {&InfiltrationFactor, &InfiltrationFactorPlus, &InfiltrationMValue});
            InnerDoors = RecordReadShort(stream);
            break;
        case TagFISRG:
            RecordReadFloats(stream, {&FISRG, &FISRGSum, &FISRGSummer});
            // The last two values were not in every stored form of this chunk. A body of 12 bytes
            // holds three floats and leaves FISRGMin and FISRGSumMin as they are; one of 20 bytes
            // holds all five.
            if (stream.Position() < end)
                RecordReadFloats(stream, {&FISRGMin, &FISRGSumMin});
            break;
        case TagSystemName:
            stream.ReadString(Heating.Filtration.SystemName);
            break;
        case TagArchLineID:
            stream.ReadString(ArchLineID);
            break;
        case TagItemZEZI: {
            QString zezi;
            stream.ReadString(zezi);
            SetPLID(zezi);
            break;
        }
        // The single flag and the ten floats must be taken in the order Save gives them; the split
        // by kind follows directly behind.
        case TagAirTightness:
            Heating.IsAirTempCorr = RecordReadShort(stream);
            RecordReadFloats(stream, {&Heating.AirTempCorr, &Heating.Isn50, &Heating.n50Epsilon, &Heating.n50,
                                    &Heating.n50eFactor, &Heating.FiltBasePower, &Heating.n50Power,
                                    &Heating.Earthfg1, &Heating.Earthfg2, &Heating.EarthGw});
            for (float &v : Heating.TransferByKind)
                StreamReadFloat(stream, v);
            break;
        case TagCeiling:
            RecordReadFloats(stream, {&CeilingHeight, &GivedCeilingVolume, &CalculatedCeilingVolume});
            break;
        case TagPlusInfiltration:
            Heating.PlusInfiltration = RecordReadShort(stream);
            StreamReadFloat(stream, Heating.PlusAirChangeFact);
            break;
        case TagZone:
            stream.ReadString(Zone);
            break;
        case TagHeatCapacities:
            // Replaces the capacities that ReadMainChunk derived from the masses.
            RecordReadFloats(stream, {&CalculatedHeatCapacity, &PlusHeatCapacity, &TotalHeatCapacity});
            break;
        case TagBoundary: {
            // A boundary's record fills its chunk: one that runs past it or
            // ends early is a damaged room, not a shorter boundary.
            Boundary b;
            // The exact match with the end applies from version 64 on. In older rooms a boundary
            // may stop early, and the rest of its chunk is skipped below; an overrun is an error
            // in every version.
            if (!b.ReadStream(stream, version, end) || (version >= 64 && stream.Position() != end))
                RaiseReadError(stream);
            Boundaries.push_back(std::move(b));
            break;
        }
        case TagBoundaryZEZI:
            // This chunk has no index and belongs to the boundary read last, so the order in the
            // stream matters. Without a boundary before it the chunk is skipped.
            if (!Boundaries.empty())
                Boundaries.back().ReadZEZI(stream);
            break;
        // The five kinds of gain are handled alike: a local object reads itself with the room's
        // version and is then appended to the list of its kind.
        case TagOccupants: {
            ManPower g;
            g.ReadStream(stream, version);
            Occupants.push_back(g);
            break;
        }
        case TagLighting: {
            LightingPower g;
            g.ReadStream(stream, version);
            Lighting.push_back(g);
            break;
        }
        case TagAir: {
            AirPower g;
            g.ReadStream(stream, version);
            Air.push_back(g);
            break;
        }
        case TagGoods: {
            TransportPower g;
            g.ReadStream(stream, version);
            Goods.push_back(g);
            break;
        }
        case TagOther: {
            OtherCoolingPower g;
            g.ReadStream(stream, version);
            Other.push_back(g);
            break;
        }
        case TagRadiator: {
            Radiator r;
            // A radiator that reports failure is left out and the room goes on loading from the
            // end of its chunk, unlike a boundary, where failure ends the load.
            if (r.ReadFromStream(stream, RadiatorVersionOfRoom(version)))
                Radiators.push_back(std::move(r));
            break;
        }
        case TagField: {
            FloorHeatingField f;
            f.ReadFromStream(stream, version);
            // Keeps the next free number above all field IDs read so far, so a new field cannot
            // get one already in use: after fields 3 and 7 it stands at 8, whatever their order.
            if (f.GetFieldID() >= NextFieldID)
                NextFieldID = qint16(f.GetFieldID() + 1);
            Fields.push_back(std::move(f));
            break;
        }
        default:
            // An unknown tag does not stop the load. The start handed over includes the tag and
            // the length, two bytes each: a body from 100 to 140 belongs to a chunk that starts at
            // 140 - 40 - 4 = 96.
            NoteSkippedChunk(stream, end - length - 4, end);
            break;
        }
        if (stream.Position() > end)
            RaiseReadError(stream);
        // Moves on to the next tag even if the handler left bytes unread, which lets a chunk grow
        // at its end without disturbing this loop.
        stream.SetPosition(end);
    }
    return true;
}

// --- XML ------------------------------------------------------------------------

namespace {

void RoomXmlFloat(XmlNode e, const char *name, float value)
{
    AddXmlFloatChild(e, QLatin1String(name), value);
}

void RoomXmlInt(XmlNode e, const char *name, qint64 value)
{
    AddXmlTextChild(e, QLatin1String(name), QString::number(value), true);
}

void RoomXmlText(XmlNode e, const char *name, const QString &text)
{
    AddXmlTextChild(e, QLatin1String(name), text, true);
}

// Treats an empty element like one that is not there. Callers then skip it, so the field keeps its
// present value; an empty Zone element, for example, does not clear Zone.
std::optional<QString> RoomXmlValue(const XmlNode &child)
{
    std::optional<QString> v = child.Value();
    if (v && v->isEmpty())
        return std::nullopt;
    return v;
}

// Whole numbers; a flag the writer gave as a float ("1") is cut to its
// whole part.
qint32 RoomXmlWhole(const QString &text)
{
    // The exact integer reading is tried first; only when it fails is the text parsed as a float
    // and cut toward zero. So 3 stays 3, 2.7 becomes 2 and -2.7 becomes -2.
    qint32 value = 0;
    if (TryStrToInt(text.trimmed(), value))
        return value;
    return qint32(std::trunc(ParseValue(text, PV_ANY)));
}

using FloatTargets = std::initializer_list<std::pair<const char *, float *>>;
using ShortTargets = std::initializer_list<std::pair<const char *, qint16 *>>;

// Sets the field a value child names; false for a name that is none of them.
bool RoomXmlField(const QString &name, const QString &value, FloatTargets floats, ShortTargets shorts = {})
{
    // The tables pair an element name with the address of its field, so reading a new field takes
    // one more entry. Names must match exactly, including case, and the first match ends the
    // search.
    for (const auto &[n, target] : floats)
        if (name == QLatin1String(n)) {
            *target = ParseValue(value, PV_ANY);
            return true;
        }
    for (const auto &[n, target] : shorts)
        if (name == QLatin1String(n)) {
            *target = qint16(RoomXmlWhole(value));
            return true;
        }
    // The callers in ReadXML do not use this result, so elements with unknown names are passed
    // over without an error.
    return false;
}

void ReadCalculatedFlag(const XmlNode &group, quint16 &flags, quint16 bit)
{
    // A missing attribute leaves the flag as it was. A present one decides it: exactly yes sets
    // the bit, and any other text clears it, without touching the other calculation's bit.
    if (const std::optional<QString> calculated = group.AttributeValue(QStringLiteral("Calculated"))) {
        if (*calculated == QLatin1String("yes"))
            flags |= bit;
        else
            flags &= quint16(~bit);
    }
}

} // namespace

void Room::WriteXML(XmlNode parent, const QString &path)
{
    // ReadXML finds the children by name, so their order is free, but a name changed here must be
    // changed there too or the value is silently lost on reading.
    XmlNode e = parent.AddChild(QStringLiteral("Kalvend32Room"));
    DBItem::WriteXML(e, path);
    RoomXmlText(e, "Function", Function);
    // Just the first pair spells out its type; the compiler takes the type of the whole list from
    // it and converts the others.
    for (const auto &[n, v] : {std::pair<const char *, float>{"Area", Area}, {"Height", Height},
                               {"CeilingHeight", CeilingHeight}, {"GivedVolume", GivedVolume},
                               {"CalculatedVolume", CalculatedVolume}, {"GivedCeilingVolume", GivedCeilingVolume},
                               {"CalculatedCeilingVolume", CalculatedCeilingVolume},
                               {"CalculatedMass", CalculatedMass}, {"PlusMass", PlusMass}, {"TotalMass", TotalMass},
                               {"CalculatedHeatMass", CalculatedHeatMass}, {"PlusHeatMass", PlusHeatMass},
                               {"TotalHeatMass", TotalHeatMass}, {"CalculatedHeatCapacity", CalculatedHeatCapacity},
                               {"PlusHeatCapacity", PlusHeatCapacity}, {"TotalHeatCapacity", TotalHeatCapacity},
                               {"OutsideSurface", OutsideSurface}})
        RoomXmlFloat(e, n, v);
    RoomXmlInt(e, "BuildingRefID", BuildingRefID);
    RoomXmlText(e, "Zone", Zone);

    XmlNode heating = e.AddChild(QStringLiteral("Heating"));
    // The two calculation bits have no element of their own; each is carried by the attribute of
    // its group, which ReadCalculatedFlag turns back into the bit.
    heating.SetAttribute(QStringLiteral("Calculated"),
                         (CalcFlags & CalcHeating) ? QStringLiteral("yes") : QStringLiteral("no"));
    RoomXmlFloat(heating, "Temp", Heating.Temp);
    // This flag is written in the float form, and RoomXmlWhole brings it back to a whole number on
    // reading.
    RoomXmlFloat(heating, "IsOutSideTempVariable", Heating.IsOutSideTempVariable);
    RoomXmlFloat(heating, "OutSideTemp", Heating.OutSideTemp);
    RoomXmlFloat(heating, "TransFactor", Heating.TransFactor);
    RoomXmlInt(heating, "SunShineFlag", Heating.SunShineFlag);
    RoomXmlFloat(heating, "InternalSource", Heating.InternalSource);
    {
        const RoomFiltrationData &f = Heating.Filtration;
        XmlNode filtration = heating.AddChild(QStringLiteral("Filtration"));
        RoomXmlInt(filtration, "Mode", f.Mode);
        RoomXmlInt(filtration, "NumOfMens", f.NumOfMens);
        RoomXmlFloat(filtration, "Portion", f.Portion);
        RoomXmlFloat(filtration, "AirChangeFact", f.AirChangeFact);
        RoomXmlInt(filtration, "IsAirTempVariable", f.IsAirTempVariable);
        RoomXmlFloat(filtration, "AirTemp", f.AirTemp);
        RoomXmlFloat(filtration, "AirVolume", f.AirVolume);
        RoomXmlFloat(filtration, "Power", f.Power);
        RoomXmlText(filtration, "SystemName", f.SystemName);
    }
    RoomXmlInt(heating, "IsAirTempCorr", Heating.IsAirTempCorr);
    RoomXmlFloat(heating, "AirTempCorr", Heating.AirTempCorr);
    // Isn50 is a float member written as a plain number, so 1 appears as 1 without decimals, which
    // the whole-number reading takes directly.
    RoomXmlText(heating, "Isn50", QString::number(double(Heating.Isn50)));
    for (const auto &[n, v] : {std::pair<const char *, float>{"n50", Heating.n50}, {"n50eFactor", Heating.n50eFactor},
                               {"n50Epsilon", Heating.n50Epsilon}, {"FiltBasePower", Heating.FiltBasePower},
                               {"n50Power", Heating.n50Power}})
        RoomXmlFloat(heating, n, v);
    RoomXmlInt(heating, "PlusInfiltration", Heating.PlusInfiltration);
    for (const auto &[n, v] :
         {std::pair<const char *, float>{"PlusAirChangeFact", Heating.PlusAirChangeFact}, {"Earthfg1", Heating.Earthfg1},
          {"Earthfg2", Heating.Earthfg2}, {"EarthGw", Heating.EarthGw}, {"TransPower", Heating.TransPower},
          {"SunShinePower", Heating.SunShinePower}, {"FiltPower", Heating.FiltPower}, {"Power", Heating.Power}})
        RoomXmlFloat(heating, n, v);

    XmlNode cooling = e.AddChild(QStringLiteral("Cooling"));
    cooling.SetAttribute(QStringLiteral("Calculated"),
                         (CalcFlags & CalcCooling) ? QStringLiteral("yes") : QStringLiteral("no"));
    RoomXmlFloat(cooling, "Temp", CoolingTemp);
    RoomXmlInt(cooling, "Pollution", Pollution);
    RoomXmlInt(cooling, "WallMassMode", WallMassMode);
    RoomXmlFloat(cooling, "Compass", Compass);
    // One SumValues element per column, with the hours inside it. Both indexes are written as
    // attributes, counted from 0, so the reader does not depend on the order or on all hours being
    // present.
    for (int c = 0; c < SumColumns; ++c) {
        XmlNode sums = cooling.AddChild(QStringLiteral("SumValues"));
        WriteXmlAttrInt(sums, QStringLiteral("TypeIndex"), c);
        for (int h = 0; h < Hours; ++h) {
            XmlNode v = AddXmlFloatChild(sums, QStringLiteral("Value"), SumValues[size_t(h)][size_t(c)]);
            WriteXmlAttrInt(v, QStringLiteral("Hour"), h);
        }
    }

    XmlNode energetic = e.AddChild(QStringLiteral("Energetic"));
    for (const auto &[n, v] : {std::pair<const char *, float>{"EnergeticValue", EnergeticValue}, {"FISRG", FISRG},
                               {"FISRGSum", FISRGSum}, {"FISRGSummer", FISRGSummer}, {"FISRGMin", FISRGMin},
                               {"FISRGSumMin", FISRGSumMin}})
        RoomXmlFloat(energetic, n, v);

    XmlNode infiltration = e.AddChild(QStringLiteral("Infiltration"));
    RoomXmlFloat(infiltration, "InfiltrationFactor", InfiltrationFactor);
    RoomXmlFloat(infiltration, "InfiltrationFactorPlus", InfiltrationFactorPlus);
    RoomXmlFloat(infiltration, "InfiltrationMValue", InfiltrationMValue);
    RoomXmlInt(infiltration, "InnerDoors", InnerDoors);

    // Left out when empty; the reader would ignore an empty element anyway.
    if (!ArchLineID.isEmpty())
        RoomXmlText(e, "ArchLineID", ArchLineID);
    // The list elements stand directly under the room, without a group around each list. Their
    // element names alone tell ReadXML which list they belong to, and the order within a kind is
    // kept.
    for (const Boundary &b : Boundaries)
        b.WriteXML(e);
    for (const auto &g : Occupants)
        g.WriteXML(e);
    for (const auto &g : Lighting)
        g.WriteXML(e);
    for (const auto &g : Air)
        g.WriteXML(e);
    for (const auto &g : Goods)
        g.WriteXML(e);
    for (const auto &g : Other)
        g.WriteXML(e);
    for (const Radiator &r : Radiators)
        r.WriteXML(e);
    for (const FloorHeatingField &f : Fields)
        f.WriteXML(e);
}

bool Room::ReadXML(XmlNode element, QString &path)
{
    RoomHeatingData &h = Heating;
    RoomFiltrationData &f = Heating.Filtration;
    // A single pass over the children in document order. Fields whose element is missing keep
    // their values, while boundaries, gains, radiators and fields are appended, so reading twice
    // into one room would double them.
    for (XmlNode child = element.FirstChildElement(); child; child = child.NextSiblingElement()) {
        const QString name = child.Name();
        if (name == QLatin1String("ItemHeader")) {
            DBItem::ReadXMLHeader(*this, child, path);
        } else if (name == QLatin1String("Heating")) {
            ReadCalculatedFlag(child, CalcFlags, CalcHeating);
            for (XmlNode c = child.FirstChildElement(); c; c = c.NextSiblingElement()) {
                const QString n = c.Name();
                if (n == QLatin1String("Filtration")) {
                    for (XmlNode fc = c.FirstChildElement(); fc; fc = fc.NextSiblingElement()) {
                        const std::optional<QString> v = RoomXmlValue(fc);
                        if (!v)
                            continue;
                        // SystemName is a text and cannot go through the field table, and Mode is
                        // assigned on its own because the table's whole-number targets are qint16
                        // pointers. The rest is matched by name, Power here being the filtration's
                        // and not the heating's.
                        if (fc.Name() == QLatin1String("SystemName"))
                            f.SystemName = *v;
                        else if (fc.Name() == QLatin1String("Mode"))
                            f.Mode = qint16(RoomXmlWhole(*v));
                        else
                            RoomXmlField(fc.Name(), *v,
                                         {{"Portion", &f.Portion}, {"AirChangeFact", &f.AirChangeFact},
                                          {"AirTemp", &f.AirTemp}, {"AirVolume", &f.AirVolume}, {"Power", &f.Power}},
                                         {{"NumOfMens", &f.NumOfMens}, {"IsAirTempVariable", &f.IsAirTempVariable}});
                    }
                    continue;
                }
                const std::optional<QString> v = RoomXmlValue(c);
                if (!v)
                    continue;
                // Stored in a float member but meant as a whole number, so the text is cut first:
                // 1.0 gives 1.
                if (n == QLatin1String("Isn50"))
                    h.Isn50 = float(RoomXmlWhole(*v));
                else
                    RoomXmlField(n, *v,
                                 {{"Temp", &h.Temp}, {"OutSideTemp", &h.OutSideTemp}, {"TransFactor", &h.TransFactor},
                                  {"InternalSource", &h.InternalSource}, {"AirTempCorr", &h.AirTempCorr},
                                  {"n50", &h.n50}, {"n50eFactor", &h.n50eFactor}, {"n50Epsilon", &h.n50Epsilon},
                                  {"FiltBasePower", &h.FiltBasePower}, {"n50Power", &h.n50Power},
                                  {"PlusAirChangeFact", &h.PlusAirChangeFact}, {"Earthfg1", &h.Earthfg1},
                                  {"Earthfg2", &h.Earthfg2}, {"EarthGw", &h.EarthGw}, {"TransPower", &h.TransPower},
                                  {"SunShinePower", &h.SunShinePower}, {"FiltPower", &h.FiltPower},
                                  {"Power", &h.Power}},
                                 {{"IsOutSideTempVariable", &h.IsOutSideTempVariable},
                                  {"SunShineFlag", &h.SunShineFlag},
                                  {"IsAirTempCorr", &h.IsAirTempCorr},
                                  {"PlusInfiltration", &h.PlusInfiltration}});
            }
        } else if (name == QLatin1String("Cooling")) {
            ReadCalculatedFlag(child, CalcFlags, CalcCooling);
            for (XmlNode c = child.FirstChildElement(); c; c = c.NextSiblingElement()) {
                const QString n = c.Name();
                if (n == QLatin1String("SumValues")) {
                    // A column or hour outside the table has no place in it.
                    qint32 column = -1;
                    if (!ReadXmlAttrInt(c, QStringLiteral("TypeIndex"), column) || column < 0 ||
                        column >= SumColumns)
                        continue;
                    // Each value finds its place through its Hour attribute. Hours that are
                    // missing or empty keep the sum they had, and a repeated hour takes the last
                    // value.
                    for (XmlNode vc = c.FirstChildElement(); vc; vc = vc.NextSiblingElement()) {
                        const std::optional<QString> v = RoomXmlValue(vc);
                        qint32 hour = -1;
                        if (vc.Name() != QLatin1String("Value") || !v ||
                            !ReadXmlAttrInt(vc, QStringLiteral("Hour"), hour) || hour < 0 || hour >= Hours)
                            continue;
                        SumValues[size_t(hour)][size_t(column)] = ParseValue(*v, PV_ANY);
                    }
                    continue;
                }
                const std::optional<QString> v = RoomXmlValue(c);
                if (!v)
                    continue;
                // Each field is assigned on its own because the conversions differ. Compass is
                // written as a float, so it is parsed as one and cut toward zero before it becomes
                // a qint16.
                if (n == QLatin1String("Temp"))
                    CoolingTemp = ParseValue(*v, PV_ANY);
                else if (n == QLatin1String("Pollution"))
                    Pollution = qint16(RoomXmlWhole(*v));
                else if (n == QLatin1String("WallMassMode"))
                    WallMassMode = RoomXmlWhole(*v);
                else if (n == QLatin1String("Compass"))
                    Compass = qint16(std::trunc(ParseValue(*v, PV_ANY)));
            }
        } else if (name == QLatin1String("Energetic")) {
            // The group has no flag or nested elements, so the table of names is all it needs.
            for (XmlNode c = child.FirstChildElement(); c; c = c.NextSiblingElement())
                if (const std::optional<QString> v = RoomXmlValue(c))
                    RoomXmlField(c.Name(), *v,
                                 {{"EnergeticValue", &EnergeticValue}, {"FISRG", &FISRG}, {"FISRGSum", &FISRGSum},
                                  {"FISRGSummer", &FISRGSummer}, {"FISRGMin", &FISRGMin},
                                  {"FISRGSumMin", &FISRGSumMin}});
        } else if (name == QLatin1String("Infiltration")) {
            for (XmlNode c = child.FirstChildElement(); c; c = c.NextSiblingElement())
                if (const std::optional<QString> v = RoomXmlValue(c))
                    RoomXmlField(c.Name(), *v,
                                 {{"InfiltrationFactor", &InfiltrationFactor},
                                  {"InfiltrationFactorPlus", &InfiltrationFactorPlus},
                                  {"InfiltrationMValue", &InfiltrationMValue}},
                                 {{"InnerDoors", &InnerDoors}});
        } else if (name == QLatin1String("Boundary")) {
            Boundary b;
            b.ReadXML(child);
            Boundaries.push_back(std::move(b));
        } else if (name == QLatin1String("ManCoolingPower")) {
            // The gain is created in the list first and then reads itself in place through the
            // reference emplace_back returns. It therefore stays in the list with its initial
            // values where the element says nothing.
            Occupants.emplace_back().ReadXML(child);
        } else if (name == QLatin1String("LightingCoolingPower")) {
            Lighting.emplace_back().ReadXML(child);
        } else if (name == QLatin1String("AirCoolingPower")) {
            Air.emplace_back().ReadXML(child);
        } else if (name == QLatin1String("TransportCoolingPower")) {
            Goods.emplace_back().ReadXML(child);
        } else if (name == QLatin1String("OtherCoolingPower")) {
            Other.emplace_back().ReadXML(child);
        } else if (name == QLatin1String("Radiator")) {
            Radiators.emplace_back().ReadXML(child);
        } else if (name == QLatin1String("FloorHeatingField")) {
            Fields.emplace_back().ReadXML(child);
        } else if (const std::optional<QString> v = RoomXmlValue(child)) {
            // The groups and list elements are handled above, so what remains are the room's
            // single values. The capacities are taken as written and not derived from the masses
            // as in the binary form.
            if (name == QLatin1String("Function"))
                Function = *v;
            else if (name == QLatin1String("Zone"))
                Zone = *v;
            else if (name == QLatin1String("ArchLineID"))
                ArchLineID = *v;
            else if (name == QLatin1String("BuildingRefID"))
                BuildingRefID = RoomXmlWhole(*v);
            else
                RoomXmlField(name, *v,
                             {{"Area", &Area}, {"Height", &Height}, {"CeilingHeight", &CeilingHeight},
                              {"GivedVolume", &GivedVolume}, {"CalculatedVolume", &CalculatedVolume},
                              {"GivedCeilingVolume", &GivedCeilingVolume},
                              {"CalculatedCeilingVolume", &CalculatedCeilingVolume},
                              {"CalculatedMass", &CalculatedMass}, {"PlusMass", &PlusMass}, {"TotalMass", &TotalMass},
                              {"CalculatedHeatMass", &CalculatedHeatMass}, {"PlusHeatMass", &PlusHeatMass},
                              {"TotalHeatMass", &TotalHeatMass}, {"CalculatedHeatCapacity", &CalculatedHeatCapacity},
                              {"PlusHeatCapacity", &PlusHeatCapacity}, {"TotalHeatCapacity", &TotalHeatCapacity},
                              {"OutsideSurface", &OutsideSurface}});
        }
    }
    return true;
}

// Adjusts the building reference after items have received new IDs. The map goes from old to new
// and is applied once: with 5 to 12 and 12 to 20, a room at 5 ends at 12. Calling it again with
// the same map could move the reference a second time.
bool Room::RemapIDs(const std::map<qint32, qint32> &ids)
{
    // The value -1 means no building and is not looked up. An ID missing from the map stays
    // unchanged, which is not treated as an error.
    if (BuildingRefID != -1)
        if (const auto found = ids.find(BuildingRefID); found != ids.end())
            BuildingRefID = found->second;
    return true;
}
