/*
 * Writes a building to a stream and reads it back, covering the chunked form that is written today
 * and the flat form of versions 50 to 52. Each chunk has a tag and an end, so the reader can pass
 * over a tag it does not know, but inside a chunk the values stand in a fixed order that writer
 * and reader must share. Energy systems, zones, consumptions and renovation rows travel as stored
 * bytes with their tag. Load empties its lists, checks the version and picks the reader; the
 * version then decides which older fields are expected.
 */
#include "Building.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/Stream.h"
#include "core/TextHelpers.h"
#include "model/tables/PanelVariation.h"

#include <initializer_list>

namespace {

// These numbers stand in stored projects, so an existing one must keep its value and meaning. The
// gaps 5 to 10, 41 to 52 and 60 to 65 are taken by the energy-system chunks, which LoadChunks
// recognises before its switch; a new tag placed there would never reach its case.
enum BuildingTag : qint16 {
    BldEnd = 0,
    BldMain = 1,
    BldSums = 2,
    BldEnergy = 4,
    BldDocumentation = 11,
    BldRefBuilding = 12,
    BldFiltrationSums = 13,
    BldEQAdmin = 14,
    BldOrderEmail = 16,
    BldDtFiltration = 17,
    BldOldConsumptions = 18, // consumption stream format 0
    BldTransmission = 19,
    BldPicture = 20,
    BldFiltrationPower = 21,
    BldCalcModes = 22,
    BldRefAirChange = 23,
    BldEQAdmin2 = 24,
    BldGivenSurface = 25,
    BldShortTexts = 26,
    BldHCalcMode = 27,
    BldEQAdmin3 = 28,
    BldLevel2 = 29,
    BldLevel2Ref = 30,
    BldEQAdmin4 = 31,
    BldLevel3 = 32,
    BldNettoAreaMER = 33,
    BldPhotoAlbumMode = 34,
    BldOldPhoto = Building::OldPhotoChunkTag, // photo entry, older form
    BldPDFFile = 36,
    BldSus = 37,
    BldModify = 38,
    BldZEZI = 39,
    BldZoneName = 40,
    BldZoneType = 53,
    BldThermicZone = 54,
    BldETZone = 55,
    BldHeatCapacity = 56,
    BldConsumptions = 57,
    BldRefBuilding2023 = 58,
    BldRenovationItem = 59,
    BldRenoDoc = 66,
    BldRenoPassport = 67,
    BldPhoto = Building::PhotoChunkTag,
    BldRefnFilt = 69,
};

// Energy-system chunks: the item's kind (5..10) added to the base tag.
constexpr qint16 SystemTagFormat0 = 0;  // 5..10, list 0
constexpr qint16 SystemTagFormat1 = 36; // 41..46, list 0
constexpr qint16 SystemTagFormat2 = 42; // 47..52, list 0
// Lists 1 and 2 need a range of their own because their chunks begin with the list index, which
// the other three ranges do not have. Kind 5 is thus tag 47 in list 0 and tag 60 in a variant.
constexpr qint16 VariantSystemTag = 55; // 60..65, list index first
constexpr qint16 FirstSystemKind = 5;
constexpr qint16 LastSystemKind = 10;

// Returns the value instead of filling a reference, so that it can also be assigned to fields that
// Save has to convert to qint16.
qint16 BldReadShort(TStream &s)
{
    qint16 v = 0;
    StreamReadShort(s, v);
    return v;
}

// The order of the pointers is the order in the file. It has to match the list given to
// BldWriteFloats for the same chunk; a swapped pair would load without any error, into the wrong
// fields.
void BldReadFloats(TStream &s, std::initializer_list<float *> targets)
{
    for (float *t : targets)
        StreamReadFloat(s, *t);
}

void BldWriteFloats(TStream &s, std::initializer_list<float> values)
{
    for (float v : values)
        StreamWriteFloat(s, v);
}

void BldReadStrings(MyMemoryStream &s, std::initializer_list<QString *> targets)
{
    for (QString *t : targets)
        s.ReadString(*t);
}

// Takes pointers so that the texts are not copied into the list; they need to live only until the
// call returns.
void BldWriteStrings(MyMemoryStream &s, std::initializer_list<const QString *> values)
{
    for (const QString *v : values)
        s.WriteString(*v);
}

// Runs the body between the start and the end of a chunk. The position returned at the start is
// handed back at the end, so the body may write any number of bytes, but only to this same stream.
// An empty body gives a chunk without content.
template <typename Body>
void WriteBuildingChunk(MyMemoryStream &stream, qint16 tag, Body body)
{
    const qint64 at = StreamBeginChunk(stream, tag);
    body();
    StreamEndChunk(stream, at);
}

// The rest of the current chunk, as its module wrote it.
QByteArray ReadChunkRest(MyMemoryStream &stream, qint64 end)
{
    // Counts from the present position, not from the start of the chunk, so values already read
    // are left out. With the chunk ending at 140, a reader at 132 gets 8 bytes. At or past the end
    // the result is empty and nothing is read.
    const qint64 n = end - stream.Position();
    QByteArray bytes(n > 0 ? n : 0, '\0');
    if (n > 0)
        stream.ReadBuffer(bytes.data(), n);
    return bytes;
}

// The bytes go out exactly as they are held, each entry as a chunk under its own tag, so the order
// of the list is the order in the file.
void WriteStoredList(MyMemoryStream &stream, const QList<BuildingStoredChunk> &list)
{
    for (const BuildingStoredChunk &entry : list)
        WriteBuildingChunk(stream, entry.Tag, [&] { stream.WriteBuffer(entry.Data.constData(), entry.Data.size()); });
}

void WriteStoredList(MyMemoryStream &stream, const BuildingZoneList &list)
{
    WriteStoredList(stream, list.StoredChunks());
}

} // namespace

// Writes the chunked form of the current version, whatever version the building was read from.
// Without writeVersion the number is not in the stream, and the caller of Load has to supply it. A
// value added to an existing chunk would shift what follows it for readers of older files; here
// later values have got chunks of their own instead, as the second and third level did.
bool Building::Save(MyMemoryStream &stream, bool writeVersion)
{
    if (writeVersion)
        StreamWriteShort(stream, ClassVersion);
    WriteBuildingChunk(stream, BldMain, [&] {
        StreamWriteShort(stream, Pollution);
        StreamWriteShort(stream, qint16(WallMassMode));
        StreamWriteShort(stream, qint16(UsingMode));
        StreamWriteShort(stream, Compass);
        BldWriteFloats(stream, {InfiltrationFactor, HeatingPower, SpecificMass});
        // Written as an integer; only the older versions hold the parent as a date text, which the
        // readers turn back into a number.
        StreamWriteInt(stream, ParentBuildingID);
        // Goes hour by hour, all columns of one hour together, the same nesting as in
        // ReadMainChunk.
        for (const auto &hour : Cooling)
            for (float v : hour)
                StreamWriteFloat(stream, v);
    });
    WriteBuildingChunk(stream, BldSums, [&] {
        BldWriteFloats(stream, {OutsideSurface[0], OutsideSurface[1], OutsideSurface[2], Volume[0], Volume[1],
                                Volume[2], EnergeticPower, SpecificLoss[0], SpecificLoss[1]});
    });
    // The layout that ReadResultChunk expects from version 58 on, when the older airing and
    // lighting values are no longer in between.
    WriteBuildingChunk(stream, BldEnergy, [&] {
        BldWriteFloats(stream, {ISRG, ISRGSum, ISRGSummer, QSID, QSIDSum});
        StreamWriteShort(stream, BuildingType);
        StreamWriteShort(stream, ETFlags);
        StreamWriteShort(stream, CalcMode);
        BldWriteFloats(stream, {BuildingAperV, tAverage, dTWinter, dTSummer, AirChangeFact, AirChangeFactSummer, Qb,
                                AirVolume, AirVolumeInf, AirVolumeSummer, AirVolumeLT, QHMV, EVil,
                                CoolingNettoEnergy, WaterHeatingPower, LightingPower, InsidePower, ReduceFactor,
                                TempGrad, HeatingHours, HeatingEnergy, AiringNettoEnergy, CalcArea, GivedArea,
                                SpecificHeatingMass, PrimerEnergy[0], PrimerEnergy[1]});
    });
    WriteBuildingChunk(stream, BldFiltrationSums,
                       [&] { BldWriteFloats(stream, {FiltrationVolumeSum, AirHeatingEnergySum, LTEnergySum}); });
    WriteBuildingChunk(stream, BldDtFiltration, [&] { StreamWriteFloat(stream, dtFiltrationVolumeSum); });
    // Has to come after the BldEnergy chunk: reading that one sets the surface and the volume from
    // the ratio, and this chunk then puts the real values in their place. In the other order the
    // given values would be lost on loading.
    WriteBuildingChunk(stream, BldGivenSurface, [&] { BldWriteFloats(stream, {BuildingSurface, BuildingVolume}); });
    WriteBuildingChunk(stream, BldHCalcMode, [&] { StreamWriteShort(stream, HCalcMode); });
    WriteBuildingChunk(stream, BldFiltrationPower, [&] { StreamWriteFloat(stream, HeatingFiltrationPower); });
    WriteBuildingChunk(stream, BldTransmission,
                       [&] { BldWriteFloats(stream, {TransmissionCoefficientSum, n50, Earthfg1, EarthGw}); });
    // List 0 is the building itself; its items keep their tags and have no list index in front.
    for (const BuildingStoredChunk &item : Systems[0].StoredChunks())
        WriteBuildingChunk(stream, item.Tag, [&] { stream.WriteBuffer(item.Data.constData(), item.Data.size()); });
    for (qint16 list = 1; list <= 2; ++list)
        for (const BuildingStoredChunk &item : Systems[size_t(list)].StoredChunks()) {
            // The variants carry the chunked form under their own tags, the
            // list index first.
            const qint16 tag = item.Tag >= SystemTagFormat2 + FirstSystemKind &&
                                       item.Tag <= SystemTagFormat2 + LastSystemKind
                                   ? qint16(item.Tag - SystemTagFormat2 + VariantSystemTag)
                                   : item.Tag;
            WriteBuildingChunk(stream, tag, [&] {
                StreamWriteShort(stream, list);
                stream.WriteBuffer(item.Data.constData(), item.Data.size());
            });
        }
    const DocumentationGroup &d = Documentation;
    WriteBuildingChunk(stream, BldDocumentation, [&] {
        BldWriteStrings(stream, {&d.Building, &d.Flat, &d.Customer, &d.Planer, &d.Date, &d.DocID, &d.dtSummerComment,
                                 &d.Suggestions, &d.OtherComment, &d.NewCategory});
    });
    const RefBuildingGroup &r = RefBuilding;
    // Holds the first level only, index 0 of each array. The other two levels are in BldLevel2,
    // BldLevel2Ref and BldLevel3.
    WriteBuildingChunk(stream, BldRefBuilding, [&] {
        BldWriteFloats(stream, {r.AirHeatingUsingRate, r.HeatingArea, r.WaterHeatingArea});
        StreamWriteShort(stream, r.Flags);
        BldWriteFloats(stream, {r.HeatingEnergy[0], r.AiringNettoEnergy, r.HeatingPrimerEnergy[0],
                                r.WaterHeatingPrimerEnergy[0], r.AiringPrimerEnergy[0], r.CoolingPrimerEnergy[0],
                                r.LightingPrimerEnergy[0]});
    });
    WriteBuildingChunk(stream, BldRefAirChange, [&] { StreamWriteFloat(stream, r.AirChangeFact); });
    const EQAdminGroup &a = EQAdmin;
    WriteBuildingChunk(stream, BldEQAdmin, [&] {
        BldWriteStrings(stream, {&a.Order.Name, &a.Order.ZipCode, &a.Order.City, &a.Order.Address,
                                 &a.Construction.Name, &a.Construction.ZipCode, &a.Construction.City,
                                 &a.Construction.Street});
        StreamWriteShort(stream, a.Construction.StreetType);
        BldWriteStrings(stream, {&a.Construction.HousNr, &a.Construction.Building, &a.Construction.StairCase,
                                 &a.Construction.Floor, &a.Construction.Door, &a.Construction.LotNr});
        // The position writes itself between the other fields, so the chunk's layout also depends
        // on its Save and Load staying in step.
        a.Construction.GPSPos.Save(stream);
        StreamWriteShort(stream, a.Construction.HasGPSPos);
        BldWriteStrings(stream, {&a.Auditor.Name, &a.Auditor.ZipCode, &a.Auditor.City, &a.Auditor.Address,
                                 &a.Auditor.RegNr});
        StreamWriteShort(stream, a.Auditor.Year);
        StreamWriteShort(stream, a.Auditor.Month);
        StreamWriteShort(stream, a.Auditor.Day);
    });
    WriteBuildingChunk(stream, BldOrderEmail, [&] { stream.WriteString(a.Order.Email); });
    WriteBuildingChunk(stream, BldEQAdmin2, [&] {
        stream.WriteString(a.Construction.CityPart);
        StreamWriteShort(stream, a.Construction.VATIStreetType);
        BldWriteStrings(stream, {&a.Decree.Authority, &a.Decree.RegNr});
        StreamWriteShort(stream, a.Decree.Year);
        StreamWriteShort(stream, a.Decree.Month);
        StreamWriteShort(stream, a.Decree.Day);
        stream.WriteString(a.PurposeOfMaking);
    });
    WriteBuildingChunk(stream, BldConsumptions, [&] {
        stream.WriteBuffer(EnergyConsumptions.Data.constData(), EnergyConsumptions.Data.size());
    });
    WriteBuildingChunk(stream, BldPicture, [&] { stream.WriteString(PictureFileName); });
    WriteBuildingChunk(stream, BldCalcModes, [&] { StreamWriteShort(stream, d.CalcModes); });
    WriteBuildingChunk(stream, BldShortTexts, [&] { BldWriteStrings(stream, {&d.ShortSuggestions, &d.ShortComment}); });
    WriteBuildingChunk(stream, BldEQAdmin3, [&] {
        BldWriteStrings(stream, {&a.Order.CountryCode, &a.SubjectOfCalculation, &a.Technology, &a.YearOfBuilding,
                                 &a.YearOfModernization, &a.UsingMode});
        StreamWriteShort(stream, a.TypeOfRenewableEnergy);
    });
    // The arrays are counted differently: PrimerEnergy and SpecificLoss keep the calculated figure
    // in slot 0, so the second level is slot 2 there, while the reference building's arrays start
    // with the first level and hold the second in slot 1.
    WriteBuildingChunk(stream, BldLevel2, [&] {
        BldWriteFloats(stream, {PrimerEnergy[2], SpecificLoss[2], r.HeatingEnergy[1], r.HeatingPrimerEnergy[1]});
    });
    WriteBuildingChunk(stream, BldLevel2Ref, [&] {
        BldWriteFloats(stream, {r.WaterHeatingPrimerEnergy[1], r.AiringPrimerEnergy[1], r.CoolingPrimerEnergy[1],
                                r.LightingPrimerEnergy[1]});
    });
    WriteBuildingChunk(stream, BldEQAdmin4, [&] {
        BldWriteStrings(stream, {&a.NumberOfBuildingPermits, &a.HeritageProtection, &a.ConnectedDocID,
                                 &a.ConnectionType});
        StreamWriteShort(stream, a.NumOfHeatedFloors);
    });
    WriteBuildingChunk(stream, BldLevel3, [&] {
        StreamWriteFloat(stream, ReducedHMVArea);
        StreamWriteShort(stream, MERMode);
        StreamWriteShort(stream, AAConditionsIsMet);
        BldWriteFloats(stream, {QbEps, PrimerEnergy[3], SpecificLoss[3], r.HeatingEnergy[2], r.HeatingPrimerEnergy[2],
                                r.WaterHeatingPrimerEnergy[2], r.AiringPrimerEnergy[2], r.CoolingPrimerEnergy[2],
                                r.LightingPrimerEnergy[2]});
    });
    WriteBuildingChunk(stream, BldNettoAreaMER, [&] { BldWriteFloats(stream, {a.Construction.NettoArea, MER}); });
    WriteBuildingChunk(stream, BldPhotoAlbumMode, [&] { StreamWriteShort(stream, PhotoAlbumMode); });
    // One chunk for each photo, in album order. Photos that came in under the older tag are
    // written in the present form as well.
    for (const TPhotoAlbumItem &photo : PhotoAlbum)
        WriteBuildingChunk(stream, BldPhoto, [&] { photo.WriteToStream(stream); });
    for (const QString &file : OtherPDFFiles)
        WriteBuildingChunk(stream, BldPDFFile, [&] { stream.WriteString(file); });
    WriteBuildingChunk(stream, BldSus, [&] { StreamWriteFloat(stream, Sus); });
    WriteBuildingChunk(stream, BldModify, [&] {
        BldWriteStrings(stream, {&a.OldHETNumber, &a.ModifyOptions.Text, &a.ModifyComment});
    });
    // The identifier is written only when there is one, so its chunk may be missing from a file.
    if (!GetPLID().isEmpty())
        WriteBuildingChunk(stream, BldZEZI, [&] { stream.WriteString(GetPLID()); });
    for (const QString &zone : ZoneNames)
        WriteBuildingChunk(stream, BldZoneName, [&] { stream.WriteString(zone); });
    WriteStoredList(stream, ZoneTypes);
    WriteStoredList(stream, ThermicZones);
    WriteStoredList(stream, ETZones);
    WriteBuildingChunk(stream, BldHeatCapacity, [&] { StreamWriteFloat(stream, SpecificHeatCapacity); });
    WriteBuildingChunk(stream, BldRefBuilding2023, [&] {
        StreamWriteShort(stream, RefBuilding2023.WallType);
        StreamWriteShort(stream, RefBuilding2023.CeilType);
        StreamWriteShort(stream, RefBuilding2023.CoolingSEERType);
    });
    // Stands apart from the other three types of the 2023 reference building, so that the layout
    // of their chunk stays as it was.
    WriteBuildingChunk(stream, BldRefnFilt, [&] { StreamWriteShort(stream, RefBuilding2023.nFiltType); });
    WriteStoredList(stream, RenovationItems);
    for (const TRenoDoc &doc : RenoDocs)
        WriteBuildingChunk(stream, BldRenoDoc, [&] { doc.WriteToStream(stream); });
    WriteBuildingChunk(stream, BldRenoPassport, [&] { RenoPassport.WriteToStream(stream); });
    // The end tag stands alone, without a chunk around it, and closes the building's list of
    // chunks. Whatever the caller writes next can follow directly.
    StreamWriteShort(stream, BldEnd);
    return true;
}

// Returns false only when the version is not accepted; nothing has been read from the stream at
// that point, but the lists below are already empty.
bool Building::Load(MyMemoryStream &stream, qint16 version)
{
    // The entries of these lists are appended as their chunks arrive, so loading into a building
    // that already holds some would otherwise add to the old ones.
    for (auto &list : Systems)
        list.clear();
    PhotoAlbum.clear();
    OtherPDFFiles.clear();
    ZoneNames.clear();
    ThermicZones.clear();
    ZoneTypes.clear();
    ETZones.clear();
    RenoDocs.clear();
    // Zero means the caller has no version number; the stream is then read as the current one.
    if (version == 0)
        version = ClassVersion;
    if (!AcceptStreamVersion(version, 50, ClassVersion, QStringLiteral("Building")))
        return false;
    // Must be set before the first read, since it is a property of the stream that the later reads
    // and the zone readers depend on.
    if (version < 65)
        stream.SetOldFormat(true);
    // Up to version 52 the values simply follow each other; from 53 on they stand in chunks.
    if (version <= 52)
        LoadFlat(stream, version);
    else
        LoadChunks(stream, version);
    // Done after either way of loading, because the flat form has no zones at all and a chunked
    // file may lack them too.
    EnsureDefaultZones();
    return true;
}

// There are no tags or lengths here, so every value must be read in its place, and a value that a
// version lacks must not be read. One read too many or too few would shift everything after it.
// The fields the flat form does not know keep what the object held before.
bool Building::LoadFlat(MyMemoryStream &stream, qint16 version)
{
    Pollution = BldReadShort(stream);
    WallMassMode = BldReadShort(stream);
    UsingMode = BldReadShort(stream);
    Compass = BldReadShort(stream);
    // Only version 52 of the flat form has this factor.
    if (version == 52)
        StreamReadFloat(stream, InfiltrationFactor);
    BldReadFloats(stream, {&OutsideSurface[0], &OutsideSurface[1], &OutsideSurface[2], &Volume[0], &Volume[1],
                           &Volume[2], &HeatingPower, &EnergeticPower, &SpecificMass, &SpecificLoss[0],
                           &SpecificLoss[1]});
    for (auto &hour : Cooling)
        for (int c = 0; c < 8; ++c) {
            // Version 50 has no such column. It is set to zero without reading, so its 7 stored
            // values for an hour fill the other columns and the next hour starts at the right
            // place.
            if (version == 50 && c == CoolingAir)
                hour[size_t(c)] = 0;
            else
                StreamReadFloat(stream, hour[size_t(c)]);
        }
    // From version 51 on the parent's identifier is stored as a date text, whose day number is the
    // identifier. Version 50 knows no parents.
    if (version >= 51) {
        QString date;
        stream.ReadString(date);
        ParentBuildingID = DateTextToDays(date.trimmed());
    } else {
        ParentBuildingID = NoID;
    }
    return true;
}

void Building::ReadMainChunk(MyMemoryStream &stream, qint16 version)
{
    Pollution = BldReadShort(stream);
    WallMassMode = BldReadShort(stream);
    UsingMode = BldReadShort(stream);
    Compass = BldReadShort(stream);
    BldReadFloats(stream, {&InfiltrationFactor, &HeatingPower, &SpecificMass});
    // Version 53 is the only chunked one that still has the parent as a date text; from 54 on it
    // is an integer. The wrong branch would misread the cooling table that follows.
    if (version == 53) {
        QString date;
        stream.ReadString(date);
        ParentBuildingID = DateTextToDays(date.trimmed());
    } else {
        StreamReadInt(stream, ParentBuildingID);
    }
    for (auto &hour : Cooling)
        for (float &v : hour)
            StreamReadFloat(stream, v);
}

// Reads the calculated results, with the values that only older versions have in between. Those
// are kept aside instead of being dropped, and they must be read in any case so that the following
// fields stay in place.
void Building::ReadResultChunk(MyMemoryStream &stream, qint16 version)
{
    BldReadFloats(stream, {&ISRG, &ISRGSum, &ISRGSummer, &QSID, &QSIDSum});
    BuildingType = BldReadShort(stream);
    ETFlags = BldReadShort(stream);
    CalcMode = BldReadShort(stream);
    BldReadFloats(stream, {&BuildingAperV, &tAverage, &dTWinter, &dTSummer, &AirChangeFact});
    // Until the given surface and volume got a chunk of their own the ratio
    // stood for them; a later tag 25 replaces these.
    if (BuildingAperV > 0) {
        // A volume of 1 makes the quotient equal to the stored ratio: 0.8 gives surface 0.8 and
        // volume 1, again 0.8. Without a positive ratio both are zero, which means not given.
        BuildingSurface = BuildingAperV;
        BuildingVolume = 1.0f;
    } else {
        BuildingSurface = BuildingVolume = 0;
    }
    // Emptied first because the values are appended. Before version 58 it ends with 7 entries in
    // file order: 2 floats, 1 short kept as a float, then 4 floats. From 58 on it stays empty.
    OldAiringValues.clear();
    const auto keepAiring = [&](int count) {
        for (int i = 0; i < count; ++i) {
            float v = 0;
            StreamReadFloat(stream, v);
            OldAiringValues.push_back(v);
        }
    };
    if (version < 58)
        keepAiring(2);
    BldReadFloats(stream, {&AirChangeFactSummer, &Qb, &AirVolume, &AirVolumeInf, &AirVolumeSummer, &AirVolumeLT,
                           &QHMV, &EVil, &CoolingNettoEnergy});
    if (version < 58) {
        // This one is a short in the file, 2 bytes instead of 4, so it cannot be read by
        // keepAiring together with its neighbours.
        OldAiringValues.push_back(float(BldReadShort(stream)));
        keepAiring(4);
    }
    BldReadFloats(stream, {&WaterHeatingPower, &LightingPower});
    // Versions before 55 have one more lighting value here, in front of InsidePower.
    if (version < 55) {
        float v = 0;
        StreamReadFloat(stream, v);
        OldLightingValue = v;
    }
    BldReadFloats(stream, {&InsidePower, &ReduceFactor, &TempGrad, &HeatingHours, &HeatingEnergy,
                           &AiringNettoEnergy, &CalcArea, &GivedArea, &SpecificHeatingMass, &PrimerEnergy[0],
                           &PrimerEnergy[1]});
}

// Expects the stream at the start of the chunk's content. Only the variant tags carry a list
// index; for the other ranges the list stays 0. The content is passed on as bytes with its tag,
// which tells ReadBuildingSystem the form it is in.
void Building::ReadSystemChunk(MyMemoryStream &stream, qint16 tag, qint64 end, qint16 version)
{
    qint16 list = 0;
    if (tag >= VariantSystemTag + FirstSystemKind && tag <= VariantSystemTag + LastSystemKind) {
        // Reading the index moves the stream past it, so that ReadChunkRest below returns the
        // item's data alone.
        list = BldReadShort(stream);
        if (list < 0 || list > 2) {
            // The model has three lists: an item of any other list is left
            // out and the user told so, instead of indexing past them.
            ShowMessageBox(nullptr,
                           Tr(QStringLiteral("IDS_BUILDINGSYSTEMLISTERR")).arg(list).arg(GetName()),
                           MB_ICONEXCLAMATION | MB_OK);
            return;
        }
        if (list == 0) {
            // An item of list 0 under a variant tag goes back under the tag
            // of list 0, which carries no index.
            Systems[0].append(ReadBuildingSystem(
                {qint16(tag - VariantSystemTag + SystemTagFormat2), ReadChunkRest(stream, end)}, version));
            return;
        }
    }
    // A variant of list 1 or 2 goes in with the tag it was read under, and its index lives on only
    // as the choice of the list.
    Systems[size_t(list)].append(ReadBuildingSystem({tag, ReadChunkRest(stream, end)}, version));
}

// Handles the chunks in whatever order they come, apart from the given surface, which has to
// follow the results. A chunk missing from the file leaves its fields as they were. Values must be
// read in the order in which Save writes them.
void Building::LoadChunks(MyMemoryStream &stream, qint16 version)
{
    ChunkReader chunk(stream);
    RefBuildingGroup &r = RefBuilding;
    EQAdminGroup &a = EQAdmin;
    DocumentationGroup &d = Documentation;
    while (chunk.Next()) {
        const qint16 tag = chunk.Tag();
        const qint64 end = chunk.End();
        // Tests the six kinds above a base: with base 42 the tags 47 to 52 match.
        const auto isSystemTag = [&](qint16 base) {
            return tag >= base + FirstSystemKind && tag <= base + LastSystemKind;
        };
        if (isSystemTag(SystemTagFormat0) || isSystemTag(SystemTagFormat1) || isSystemTag(SystemTagFormat2) ||
            isSystemTag(VariantSystemTag)) {
            ReadSystemChunk(stream, tag, end, version);
            continue;
        }
        switch (tag) {
        case BldMain:
            ReadMainChunk(stream, version);
            break;
        case BldSums:
            BldReadFloats(stream, {&OutsideSurface[0], &OutsideSurface[1], &OutsideSurface[2], &Volume[0], &Volume[1],
                                   &Volume[2], &EnergeticPower, &SpecificLoss[0], &SpecificLoss[1]});
            break;
        case BldEnergy:
            ReadResultChunk(stream, version);
            break;
        case BldFiltrationSums:
            BldReadFloats(stream, {&FiltrationVolumeSum, &AirHeatingEnergySum, &LTEnergySum});
            break;
        case BldDtFiltration:
            StreamReadFloat(stream, dtFiltrationVolumeSum);
            break;
        // Replaces the surface and volume that the result chunk worked out from the ratio.
        case BldGivenSurface:
            BldReadFloats(stream, {&BuildingSurface, &BuildingVolume});
            break;
        case BldHCalcMode:
            HCalcMode = BldReadShort(stream);
            break;
        case BldFiltrationPower:
            StreamReadFloat(stream, HeatingFiltrationPower);
            break;
        case BldTransmission:
            BldReadFloats(stream, {&TransmissionCoefficientSum, &n50, &Earthfg1, &EarthGw});
            break;
        case BldDocumentation:
            BldReadStrings(stream, {&d.Building, &d.Flat, &d.Customer, &d.Planer, &d.Date, &d.DocID,
                                    &d.dtSummerComment, &d.Suggestions, &d.OtherComment, &d.NewCategory});
            break;
        case BldRefBuilding:
            // Before version 58 eight more floats stand in front. They are no longer used but have
            // to be read, or the rate and the areas would be filled from them.
            if (version < 58) {
                float discarded = 0;
                for (int i = 0; i < 8; ++i)
                    StreamReadFloat(stream, discarded);
            }
            BldReadFloats(stream, {&r.AirHeatingUsingRate, &r.HeatingArea, &r.WaterHeatingArea});
            r.Flags = BldReadShort(stream);
            BldReadFloats(stream, {&r.HeatingEnergy[0], &r.AiringNettoEnergy, &r.HeatingPrimerEnergy[0],
                                   &r.WaterHeatingPrimerEnergy[0], &r.AiringPrimerEnergy[0],
                                   &r.CoolingPrimerEnergy[0], &r.LightingPrimerEnergy[0]});
            break;
        case BldRefAirChange:
            StreamReadFloat(stream, r.AirChangeFact);
            break;
        case BldEQAdmin:
            BldReadStrings(stream, {&a.Order.Name, &a.Order.ZipCode, &a.Order.City, &a.Order.Address,
                                    &a.Construction.Name, &a.Construction.ZipCode, &a.Construction.City,
                                    &a.Construction.Street});
            a.Construction.StreetType = BldReadShort(stream);
            BldReadStrings(stream, {&a.Construction.HousNr, &a.Construction.Building, &a.Construction.StairCase,
                                    &a.Construction.Floor, &a.Construction.Door, &a.Construction.LotNr});
            a.Construction.GPSPos.Load(stream);
            a.Construction.HasGPSPos = BldReadShort(stream);
            BldReadStrings(stream, {&a.Auditor.Name, &a.Auditor.ZipCode, &a.Auditor.City, &a.Auditor.Address,
                                    &a.Auditor.RegNr});
            a.Auditor.Year = BldReadShort(stream);
            a.Auditor.Month = BldReadShort(stream);
            a.Auditor.Day = BldReadShort(stream);
            break;
        case BldOrderEmail:
            stream.ReadString(a.Order.Email);
            break;
        case BldEQAdmin2:
            stream.ReadString(a.Construction.CityPart);
            a.Construction.VATIStreetType = BldReadShort(stream);
            BldReadStrings(stream, {&a.Decree.Authority, &a.Decree.RegNr});
            a.Decree.Year = BldReadShort(stream);
            a.Decree.Month = BldReadShort(stream);
            a.Decree.Day = BldReadShort(stream);
            stream.ReadString(a.PurposeOfMaking);
            break;
        // The data is not decoded here. The tag is kept with it, because the two tags stand for
        // different formats of the same data.
        case BldOldConsumptions:
        case BldConsumptions:
            EnergyConsumptions = {tag, ReadChunkRest(stream, end)};
            break;
        case BldPicture:
            stream.ReadString(PictureFileName);
            break;
        case BldCalcModes:
            d.CalcModes = BldReadShort(stream);
            break;
        case BldShortTexts:
            BldReadStrings(stream, {&d.ShortSuggestions, &d.ShortComment});
            break;
        case BldEQAdmin3:
            BldReadStrings(stream, {&a.Order.CountryCode, &a.SubjectOfCalculation, &a.Technology, &a.YearOfBuilding,
                                    &a.YearOfModernization, &a.UsingMode});
            a.TypeOfRenewableEnergy = BldReadShort(stream);
            break;
        // Slot 2 and slot 1 both mean the second level here, as explained where Save writes this
        // chunk.
        case BldLevel2:
            BldReadFloats(stream, {&PrimerEnergy[2], &SpecificLoss[2], &r.HeatingEnergy[1], &r.HeatingPrimerEnergy[1]});
            break;
        case BldLevel2Ref:
            BldReadFloats(stream, {&r.WaterHeatingPrimerEnergy[1], &r.AiringPrimerEnergy[1], &r.CoolingPrimerEnergy[1],
                                   &r.LightingPrimerEnergy[1]});
            break;
        case BldEQAdmin4:
            BldReadStrings(stream, {&a.NumberOfBuildingPermits, &a.HeritageProtection, &a.ConnectedDocID,
                                    &a.ConnectionType});
            a.NumOfHeatedFloors = BldReadShort(stream);
            break;
        case BldLevel3:
            StreamReadFloat(stream, ReducedHMVArea);
            MERMode = BldReadShort(stream);
            AAConditionsIsMet = BldReadShort(stream);
            BldReadFloats(stream, {&QbEps, &PrimerEnergy[3], &SpecificLoss[3], &r.HeatingEnergy[2],
                                   &r.HeatingPrimerEnergy[2], &r.WaterHeatingPrimerEnergy[2], &r.AiringPrimerEnergy[2],
                                   &r.CoolingPrimerEnergy[2], &r.LightingPrimerEnergy[2]});
            break;
        case BldNettoAreaMER:
            BldReadFloats(stream, {&a.Construction.NettoArea, &MER});
            break;
        case BldPhotoAlbumMode:
            PhotoAlbumMode = BldReadShort(stream);
            break;
        // The tag, not the version alone, tells which form the photo is in, so it selects the
        // format handed to the reader. Both kinds end up in the same album.
        case BldOldPhoto:
        case BldPhoto: {
            TPhotoAlbumItem photo;
            photo.ReadFromStream(stream, version,
                                 tag == BldPhoto ? TPhotoAlbumItem::CurrentFormat : TPhotoAlbumItem::OldFormat);
            PhotoAlbum.append(photo);
            break;
        }
        case BldPDFFile: {
            QString file;
            stream.ReadString(file);
            OtherPDFFiles.append(file);
            break;
        }
        case BldSus:
            StreamReadFloat(stream, Sus);
            break;
        // The options are taken as one raw text; single values such as the code of the correction
        // are looked up in it by key when needed.
        case BldModify:
            BldReadStrings(stream, {&a.OldHETNumber, &a.ModifyOptions.Text, &a.ModifyComment});
            break;
        case BldZEZI: {
            QString zezi;
            stream.ReadString(zezi);
            SetPLID(zezi);
            break;
        }
        case BldZoneName: {
            QString zone;
            stream.ReadString(zone);
            ZoneNames.append(zone);
            break;
        }
        // The zone reader gets a copy of the bytes and not this stream, so the old-format flag has
        // to be handed over separately. The same holds for the other two zone lists.
        case BldZoneType:
            ZoneTypes.append(ReadBuildingZone({tag, ReadChunkRest(stream, end)}, version, stream.OldFormat()));
            break;
        case BldThermicZone:
            ThermicZones.append(ReadBuildingZone({tag, ReadChunkRest(stream, end)}, version, stream.OldFormat()));
            break;
        case BldETZone:
            ETZones.append(ReadBuildingZone({tag, ReadChunkRest(stream, end)}, version, stream.OldFormat()));
            break;
        case BldHeatCapacity:
            StreamReadFloat(stream, SpecificHeatCapacity);
            break;
        case BldRefBuilding2023:
            RefBuilding2023.WallType = BldReadShort(stream);
            RefBuilding2023.CeilType = BldReadShort(stream);
            RefBuilding2023.CoolingSEERType = BldReadShort(stream);
            break;
        case BldRefnFilt:
            RefBuilding2023.nFiltType = BldReadShort(stream);
            break;
        case BldRenovationItem: {
            // The row is kept as stored and read on use, by a reader that
            // stops at its end tag: whatever stood after it in the chunk (a
            // chunk pushed inside this one) would be written back and never
            // read.
            const qint64 body = stream.Position();
            // This row is read only to see where its reader stops, and is then thrown away.
            PanelRenovationItem row;
            row.ReadFromStream(stream);
            // Stopping early is refused as well as running past the end. If the chunk ends at 180
            // and the row's reader stops at 172, loading is broken off with the tag and offset 172
            // in the exception.
            if (stream.Position() != end)
                throw Exception(Languages().TextOrKey(QStringLiteral("IDS_DATAREADERROR")))
                    .AddRecord(QStringLiteral("chunk %1").arg(tag))
                    .SetOffset(stream.Position());
            // Back to the start of the content, because the trial read has used it up and the
            // bytes would otherwise come out empty.
            stream.SetPosition(body);
            RenovationItems.append({tag, ReadChunkRest(stream, end)});
            break;
        }
        case BldRenoDoc: {
            // Read within its chunk, so that a document without its end tag
            // cannot run into the chunks that follow.
            MyMemoryStream body(ReadChunkRest(stream, end));
            // A new stream does not know the setting of the one its bytes came from, so the flag
            // is carried over before the document is read.
            body.SetOldFormat(stream.OldFormat());
            TRenoDoc doc;
            doc.ReadFromStream(body);
            RenoDocs.append(doc);
            break;
        }
        case BldRenoPassport:
            // Starts from a new object, so that nothing from an earlier passport remains in fields
            // the stored one does not set.
            RenoPassport = TRenoPassport();
            RenoPassport.ReadFromStream(stream);
            break;
        default:
            // Tags 3 and 15 and those of newer versions: skipped by length.
            break;
        }
    }
}

// Replaces all renovation rows by the given ones; an empty vector leaves none. The rows are turned
// into the same stored form that LoadChunks keeps, so Save can write them out without knowing
// where they came from.
void Building::SetRenovationRows(const std::vector<PanelRenovationItem> &rows)
{
    RenovationItems.clear();
    for (const PanelRenovationItem &row : rows) {
        // Each row gets its own stream, so that the bytes taken from it are exactly the content of
        // one chunk. LoadChunks relies on this when it requires a row to end where its chunk ends.
        MyMemoryStream stream;
        row.WriteToStream(stream);
        RenovationItems.append({qint16(BldRenovationItem), stream.Data()});
    }
}
