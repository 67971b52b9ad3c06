/*
 * Holds the data side of the mechanical ventilation item: copying, binary and XML storage,
 * conversion to the reference variant and the checks for incomplete input. Stored data comes in
 * through ReadStream, ReadXML or ReadXMLNode, each of which ends a successful read with
 * CheckRanges, and goes out through WriteStream and WriteXML. The binary reader and writer share
 * chunk tags and a field order that must match, and SetAiringField must know the element names
 * WriteXML produces. Mode, RecuperationFlags and UserFlags decide which parts are stored and which
 * checks apply. RegisterAiringEnergyItem has to run before the factory can create this kind.
 */
#include "EnergyXmlValues.h"
#include "AiringEnergyItem.h"

#include "AllowedFuels.h"
#include "SystemLossFit.h"

#include "core/Languages.h"
#include "core/Messages.h"
#include "core/PrintfStringStream.h"
#include "core/ParseValue.h"
#include "core/Stream.h"
#include "core/XmlNodeHelpers.h"
#include "model/buildings/EnergyBuilding.h"
#include "platform/XmlPullParser.h"

#include <QDebug>

namespace {

// Coolers stored with the ventilation-heater types take the cooler types.
void AiringCoolerType(TStokerItem &s)
{
    // Types other than these two stay as they are, so calling this on an item that already has a
    // cooler type changes nothing.
    if (s.Type == TStokerItem::AiringHeater)
        s.Type = TStokerItem::Cooler;
    else if (s.Type == TStokerItem::AiringHeaterNoAux)
        s.Type = TStokerItem::CoolerNoAux;
}

// Logs the text and shows it in a message box. It does not correct the value; CheckRanges does
// that after the call.
void AiringReportInvalid(qint32 value, const QString &place)
{
    const QString text = Languages().TextOrKey(QStringLiteral("IDS_INVALIDLISTROW")) + QLatin1Char(' ') +
                         QString::number(value) + QStringLiteral(" (%1)").arg(place);
    qWarning().noquote() << text;
    ShowMessageBox(nullptr, text, MB_ICONEXCLAMATION | MB_OK);
}

} // namespace

// Defined out of line so that the interface has one non-inline virtual member in this source file.
TAiringCalcZone::~TAiringCalcZone() = default;

TAiringEnergyItem::TAiringEnergyItem(const ProjectContext &context) : TEnergyItem(EnergyKind::Airing, context) {}

// The members of this class start from their header defaults and are then filled by Assign. During
// construction the virtual call resolves to this class's own Assign.
TAiringEnergyItem::TAiringEnergyItem(const TAiringEnergyItem &source) : TEnergyItem(source)
{
    Assign(source);
}

TAiringEnergyItem &TAiringEnergyItem::operator=(const TAiringEnergyItem &source)
{
    Assign(source);
    return *this;
}

// Copies the common part from any energy item and the ventilation part only from another
// ventilation item. The copy constructor and operator= both rely on this list, so a new field that
// is not added here keeps its default value in copies.
void TAiringEnergyItem::Assign(const TEnergyItem &source)
{
    AssignBase(source);
    // The cast gives null for an item of another kind; the common data is already copied by then,
    // and the ventilation fields keep their values.
    const auto *s = dynamic_cast<const TAiringEnergyItem *>(&source);
    if (!s || s == this)
        return;
    UserFlags = s->UserFlags;
    Heaters = s->Heaters;
    Coolers = s->Coolers;
    AirCanals = s->AirCanals;
    fszType = s->fszType;
    fszDescription = s->fszDescription;
    fsz = s->fsz;
    dpVent = s->dpVent;
    VentEfficiency = s->VentEfficiency;
    VentWorkingMode = s->VentWorkingMode;
    VentWorkingTimeValue = s->VentWorkingTimeValue;
    VentEnergy = s->VentEnergy;
    OtherEnergy = s->OtherEnergy;
    AirCanalHeatingLosses = s->AirCanalHeatingLosses;
    AirCanalCoolingLosses = s->AirCanalCoolingLosses;
    AirChangeFactLT = s->AirChangeFactLT;
    AirChangeFactInf = s->AirChangeFactInf;
    AirVolumeLTBaseGived = s->AirVolumeLTBaseGived;
    RecuperationFlags = s->RecuperationFlags;
    RecuperUsingRate = s->RecuperUsingRate;
    RecuperEfficiency = s->RecuperEfficiency;
    HeatedAirTemp = s->HeatedAirTemp;
    CooledAirTemp = s->CooledAirTemp;
    AirHeatingUsingRate = s->AirHeatingUsingRate;
    Volume = s->Volume;
    AirVolumeInf = s->AirVolumeInf;
    AirVolumeLTBase = s->AirVolumeLTBase;
    AirVolumeInfAvg = s->AirVolumeInfAvg;
    AirVolumeLTAvg = s->AirVolumeLTAvg;
    AirVolumeHeatLoss = s->AirVolumeHeatLoss;
    AirVolumeDesign = s->AirVolumeDesign;
    SupplyAirRoomLoad = s->SupplyAirRoomLoad;
    AirHeatingLoad = s->AirHeatingLoad;
    Z = s->Z;
    WorkingSeasons = s->WorkingSeasons;
    RecircledAirVolume = s->RecircledAirVolume;
    AirCoolingLoad = s->AirCoolingLoad;
    FrostProtectionEnergy = s->FrostProtectionEnergy;
    RecuperatedHeat = s->RecuperatedHeat;
    RefRecuperatedHeat = s->RefRecuperatedHeat;
    SoilCollector = s->SoilCollector;
}

// Stores the values without a range check. Most parameters are plain floats, so the compiler does
// not notice swapped arguments, for example the two air-change rates.
void TAiringEnergyItem::SetAirData(float airChangeFactLT, float airChangeFactInf, qint16 recuperationFlags,
                                   float recuperUsingRate, float recuperEfficiency, float heatedAirTemp,
                                   float airHeatingUsingRate)
{
    AirChangeFactLT = airChangeFactLT;
    AirChangeFactInf = airChangeFactInf;
    RecuperationFlags = recuperationFlags;
    RecuperUsingRate = recuperUsingRate;
    RecuperEfficiency = recuperEfficiency;
    HeatedAirTemp = heatedAirTemp;
    AirHeatingUsingRate = airHeatingUsingRate;
}

// An item with Mode 0 and no zone use counts as empty here, even if it has heaters or ducts.
bool TAiringEnergyItem::HasData() const
{
    return Mode >= 1 || UseZones != 0;
}

// Does two separate jobs: it writes a warning about the air-change rates, and it reports whether a
// heater has a fuel that is not allowed. The warning has no influence on the result, which becomes
// true at the first such heater.
bool TAiringEnergyItem::HasDisallowedFuel(const EnergyBuilding &building, TPrintfStringStream &warnings) const
{
    QString limit;
    // The limit text goes in parentheses after the message. The wording passes through RtfUserText
    // because it is placed inside RTF control words, and Name is free text.
    if (!building.CheckSystemLimit(AirChangeFactLT, AirChangeFactInf, limit))
        warnings.WriteText(QStringLiteral("\\pard{\\b ") +
                           RtfUserText(Name + QLatin1Char(':') + Tr(QStringLiteral("IDS_AIRCHANGEMINIMIMERROR")) +
                                       QStringLiteral(" (") + limit + QLatin1Char(')')) +
                           QStringLiteral("}\\par "));
    for (const TStokerItem &s : Heaters)
        if (!s.IsFuelAllowed())
            return true;
    return false;
}

// Writes the item as a series of tagged chunks followed by an end-of-record mark.
// FrostProtectionEnergy, RecuperatedHeat and RefRecuperatedHeat are copied by Assign but are not
// put into these chunks.
bool TAiringEnergyItem::WriteStream(MyMemoryStream &stream) const
{
    // Chunk 1 has no field names, so its order is the format. ReadHeader must read the same values
    // with the same widths in the same order; inserting a value in the middle would shift
    // everything after it.
    qint64 chunk = StreamBeginChunk(stream, 1);
    stream.WriteString(Name);
    stream.WriteString(Description);
    StreamWriteFloat(stream, SystemArea);
    StreamWriteFloat(stream, TotalArea);
    StreamWriteShort(stream, UserFlags);
    StreamWriteShort(stream, fszType);
    stream.WriteString(fszDescription);
    for (float v : {fsz, dpVent, VentEfficiency, VentWorkingTimeValue, VentEnergy, OtherEnergy, AirCanalHeatingLosses,
                    SpecificPrimerEnergy})
        StreamWriteFloat(stream, v);
    StreamWriteShort(stream, UsingFlag);
    for (float v : {Area, AirChangeFactLT, AirChangeFactInf})
        StreamWriteFloat(stream, v);
    StreamWriteShort(stream, RecuperationFlags);
    for (float v : {RecuperUsingRate, RecuperEfficiency, HeatedAirTemp, AirHeatingUsingRate})
        StreamWriteFloat(stream, v);
    StreamWriteShort(stream, AirVolumeLTBaseGived);
    for (float v : {Volume, AirVolumeInf, AirVolumeLTBase, AirVolumeInfAvg, AirVolumeLTAvg, AirVolumeHeatLoss,
                    AirVolumeDesign, SupplyAirRoomLoad, AirHeatingLoad})
        StreamWriteFloat(stream, v);
    StreamWriteShort(stream, VentWorkingMode);
    StreamWriteFloat(stream, Z);
    StreamWriteFloat(stream, Sus);
    StreamWriteShort(stream, UseZones);
    StreamWriteShort(stream, Mode);
    StreamEndChunk(stream, chunk);
    // Heaters are written under tag 11 and coolers under tag 9. ReadStream also accepts tag 2 for
    // heaters, which is not written here.
    WriteStokerChunks(stream, Heaters, 11);
    WriteStokerChunks(stream, Coolers, 9);
    WriteConsumptionChunks(stream);
    // Each duct gets its own chunk, so no count is stored and an empty list writes nothing.
    for (const TAirCanal &c : AirCanals) {
        chunk = StreamBeginChunk(stream, 10);
        c.WriteStream(stream, true);
        StreamEndChunk(stream, chunk);
    }
    // The qualified name is required because this class's own WriteStream hides the base overload.
    // The chunks under tags 4 and 7 are not handled by name in ReadStream and reach ReadBaseChunk
    // through its default branch.
    TZoneAreaClass::WriteStream(stream, 4, 7);
    // These values are stored only for Mode 1 and above; a Mode 0 item loses them on a save and
    // reload. The order must match ReadEkmChunk.
    if (Mode >= 1) {
        chunk = StreamBeginChunk(stream, 6);
        StreamWriteFloat(stream, CooledAirTemp);
        StreamWriteFloat(stream, AirCanalCoolingLosses);
        StreamWriteShort(stream, WorkingSeasons);
        StreamWriteFloat(stream, RecircledAirVolume);
        StreamWriteFloat(stream, WFinal);
        StreamWriteFloat(stream, AirCoolingLoad);
        StreamEndChunk(stream, chunk);
    }
    // The collector data is stored only while its preheating flag is set, so clearing the flag
    // before saving drops the collector from the file.
    if (RecuperationFlags & SoilCollectorPreheating) {
        chunk = StreamBeginChunk(stream, 8);
        SoilCollector.WriteStream(stream);
        StreamEndChunk(stream, chunk);
    }
    StreamEndRecord(stream);
    return true;
}

// Reads the common header of both layouts and stops at one of three points. A flat record before
// version 58 ends after SpecificPrimerEnergy, a later flat record ends after Z, and a chunked
// header goes on to Mode.
void TAiringEnergyItem::ReadHeader(MyMemoryStream &stream, bool flat, qint16 version)
{
    stream.ReadString(Name);
    stream.ReadString(Description);
    StreamReadFloat(stream, SystemArea);
    StreamReadFloat(stream, TotalArea);
    StreamReadShort(stream, UserFlags);
    StreamReadShort(stream, fszType);
    stream.ReadString(fszDescription);
    // The list holds pointers because a braced list of the floats themselves would only hold
    // copies, and the values read would be lost.
    for (float *v : {&fsz, &dpVent, &VentEfficiency, &VentWorkingTimeValue, &VentEnergy, &OtherEnergy,
                     &AirCanalHeatingLosses, &SpecificPrimerEnergy})
        StreamReadFloat(stream, *v);
    // For example, a flat record of version 57 has no UsingFlag or later header values, while one
    // of version 58 does. Reading on would consume the heater and duct counts that follow. Apart
    // from UsingFlag, the remaining fields keep what they held before the call.
    if (flat && version < 58) {
        UsingFlag = 0;
        return;
    }
    StreamReadShort(stream, UsingFlag);
    for (float *v : {&Area, &AirChangeFactLT, &AirChangeFactInf})
        StreamReadFloat(stream, *v);
    StreamReadShort(stream, RecuperationFlags);
    for (float *v : {&RecuperUsingRate, &RecuperEfficiency, &HeatedAirTemp, &AirHeatingUsingRate})
        StreamReadFloat(stream, *v);
    StreamReadShort(stream, AirVolumeLTBaseGived);
    for (float *v : {&Volume, &AirVolumeInf, &AirVolumeLTBase, &AirVolumeInfAvg, &AirVolumeLTAvg, &AirVolumeHeatLoss,
                     &AirVolumeDesign, &SupplyAirRoomLoad, &AirHeatingLoad})
        StreamReadFloat(stream, *v);
    StreamReadShort(stream, VentWorkingMode);
    StreamReadFloat(stream, Z);
    // In a flat record the item counts come next, so Sus, UseZones and Mode must not be read here.
    if (flat)
        return;
    StreamReadFloat(stream, Sus);
    StreamReadShort(stream, UseZones);
    StreamReadShort(stream, Mode);
}

// Counterpart of chunk 6 in WriteStream. It relies on the caller having positioned the stream at
// the start of that chunk's content.
void TAiringEnergyItem::ReadEkmChunk(MyMemoryStream &stream)
{
    StreamReadFloat(stream, CooledAirTemp);
    StreamReadFloat(stream, AirCanalCoolingLosses);
    StreamReadShort(stream, WorkingSeasons);
    StreamReadFloat(stream, RecircledAirVolume);
    StreamReadFloat(stream, WFinal);
    StreamReadFloat(stream, AirCoolingLoad);
}

// Replaces the item's content with a stored record, either flat or chunked. The lists are emptied
// first because both branches append to them, and Mode starts at 0 because a record need not
// contain it.
bool TAiringEnergyItem::ReadStream(MyMemoryStream &stream, qint16 version, qint16 form)
{
    Heaters.clear();
    Coolers.clear();
    AirCanals.clear();
    Clear();
    Mode = 0;
    if (form != ChunkedForm) {
        // Must come before ReadHeader: a flat record before version 58 has no working mode, so
        // this preset stays and the stored value counts as hours per year. From version 58 on, the
        // header overwrites it.
        VentWorkingMode = 3;
        ReadHeader(stream, true, version);
        qint16 heaters = 0, canals = 0;
        // Both counts precede the items, and all heaters come before the first duct. A zero or
        // negative count simply gives no items.
        StreamReadShort(stream, heaters);
        StreamReadShort(stream, canals);
        for (int i = 0; i < heaters; ++i) {
            TStokerItem s;
            s.ReadStream(stream, version, false);
            Heaters.append(s);
        }
        for (int i = 0; i < canals; ++i) {
            TAirCanal c;
            c.ReadStream(stream, false);
            // Setting the bit with OR marks the duct as counting for heating loss and keeps any
            // other bits. Ducts from chunk 5 get the same treatment, while those from chunk 10
            // keep their stored flags.
            c.Heated |= TAirCanal::HeatingLoss;
            AirCanals.append(c);
        }
        // Without tags the position alone identifies the data: consumptions, then Mode if the form
        // has links, then the base part. In other flat forms Mode stays 0.
        EnergyConsumptions.ReadStream(stream, version, false);
        if (form == FlatFormWithLinks)
            StreamReadShort(stream, Mode);
        ReadBaseStream(stream, version, form);
        CheckRanges();
        return true;
    }
    // The tag alone selects the reader, so the loop does not depend on the order in which
    // WriteStream emits the chunks.
    ChunkReader chunks(stream);
    while (chunks.Next()) {
        switch (chunks.Tag()) {
        case 1:
            ReadHeader(stream, false, version);
            break;
        case 2:
        // Both tags fill the heater list; the flag tells ReadStokerChunk which of the two layouts
        // it is reading.
        case 11:
            ReadStokerChunk(stream, version, chunks.Tag() == 11, Heaters);
            break;
        case 3:
            EnergyConsumptions.ReadStream(stream, version, false);
            break;
        case 5:
        case 10: {
            TAirCanal c;
            c.ReadStream(stream, chunks.Tag() == 10);
            // Only the tag 5 layout needs the bit added, because tag 10 is read with the extended
            // form that WriteStream produces.
            if (chunks.Tag() == 5)
                c.Heated |= TAirCanal::HeatingLoss;
            AirCanals.append(c);
            break;
        }
        case 6:
            ReadEkmChunk(stream);
            break;
        case 8:
            SoilCollector.ReadStream(stream);
            break;
        case 9:
            // The type is adjusted on the item that ReadStokerChunk hands back, so coolers stored
            // with heater types come out the same as in the XML readers.
            AiringCoolerType(ReadStokerChunk(stream, version, true, Coolers));
            break;
        default:
            ReadBaseChunk(chunks.Tag(), stream, version);
            break;
        }
    }
    // Runs after the loop because the values it checks arrive with chunk 1, which may come at any
    // point.
    CheckRanges();
    return true;
}

// Brings chosen list rows into their valid range after loading. Afterwards VentWorkingMode lies in
// 0 to 3; a stored 4 or -1, for instance, is reported and becomes 3.
void TAiringEnergyItem::CheckRanges()
{
    fszType = CheckedLossType(FszFamily, fszType, QStringLiteral("fszType"));
    if (VentWorkingMode < 0 || VentWorkingMode > 3) {
        // No "none" entry here: an unknown mode is reported and counts the
        // given value as hours per year.
        AiringReportInvalid(VentWorkingMode, QStringLiteral("VentWorkingMode"));
        VentWorkingMode = 3;
    }
}

// Writes one element whose name ends with the given suffix. The flag returned by WriteBaseXML is
// passed on to the heaters and coolers, so they follow the same decision about results as the item
// itself.
void TAiringEnergyItem::WriteXML(XmlNode parent, const QString &suffix, const TProjektOptions *options) const
{
    XmlNode e = parent.AddChild(QStringLiteral("Kalvend32AiringSystemItem") + suffix);
    const bool results = WriteBaseXML(e, suffix, options);
    for (const TStokerItem &s : Heaters)
        s.WriteXML(e, QStringLiteral("StokerItem"), results);
    for (const TStokerItem &s : Coolers)
        s.WriteXML(e, QStringLiteral("CoolerItem"), results);
    for (const TAirCanal &c : AirCanals)
        c.WriteXML(e);
    // These helpers capture e and add children in call order. A name used below must also be in
    // the tables of SetAiringField, or its value is skipped on reading.
    auto text = [&e](const char *name, const QString &value) { AddXmlTextChild(e, QString::fromLatin1(name), value, true); };
    auto integer = [&text](const char *name, qint16 value) { text(name, QString::number(value)); };
    auto number = [&e](const char *name, float value) { AddXmlFloatChild(e, QString::fromLatin1(name), value); };
    number("Volume", Volume);
    number("AirChangeFactLT", AirChangeFactLT);
    number("AirChangeFactInf", AirChangeFactInf);
    number("AirVolumeLTBase", AirVolumeLTBase);
    number("AirVolumeLTBaseGived", AirVolumeLTBaseGived);
    integer("RecuperationFlags", RecuperationFlags);
    number("RecuperUsingRate", RecuperUsingRate);
    number("RecuperEfficiency", RecuperEfficiency);
    number("HeatedAirTemp", HeatedAirTemp);
    number("CooledAirTemp", CooledAirTemp);
    number("AirHeatingUsingRate", AirHeatingUsingRate);
    number("Z", Z);
    integer("UserFlags", UserFlags);
    // With a user-typed loss the file gets type -1 and the user's own description, so the row
    // chosen earlier is not kept. Otherwise it gets the row number and its translated text; row 3
    // looks up the key IDS_AIRINGFSZ+3.
    const bool user = (UserFlags & UserFsz) != 0;
    integer("fszType", user ? qint16(-1) : fszType);
    text("fszDescription", user ? fszDescription : Tr(QStringLiteral("IDS_AIRINGFSZ+") + QString::number(fszType)));
    number("fsz", fsz);
    number("dpVent", dpVent);
    number("VentEfficiency", VentEfficiency);
    integer("VentWorkingMode", VentWorkingMode);
    number("VentWorkingTimeValue", VentWorkingTimeValue);
    number("VentEnergy", VentEnergy);
    number("OtherEnergy", OtherEnergy);
    number("AirCanalHeatingLosses", AirCanalHeatingLosses);
    number("AirCanalCoolingLosses", AirCanalCoolingLosses);
    integer("WorkingSeasons", WorkingSeasons);
    number("RecircledAirVolume", RecircledAirVolume);
    if (RecuperationFlags & SoilCollectorPreheating)
        SoilCollector.WriteXML(e);
}

namespace {

// One named value of the ventilation element; false for another name.
bool SetAiringField(TAiringEnergyItem &a, const QString &name, const QString &text)
{
    // Maps element names to members, so one loop can assign any of them. The comparison is
    // case-sensitive, and the names must match those in WriteXML exactly.
    static const std::pair<const char *, float TAiringEnergyItem::*> floats[] = {
        {"Volume", &TAiringEnergyItem::Volume},
        {"AirVolumeLTBase", &TAiringEnergyItem::AirVolumeLTBase},
        {"RecuperUsingRate", &TAiringEnergyItem::RecuperUsingRate},
        {"HeatedAirTemp", &TAiringEnergyItem::HeatedAirTemp},
        {"CooledAirTemp", &TAiringEnergyItem::CooledAirTemp},
        {"AirHeatingUsingRate", &TAiringEnergyItem::AirHeatingUsingRate},
        {"Z", &TAiringEnergyItem::Z},
        {"fsz", &TAiringEnergyItem::fsz},
        {"dpVent", &TAiringEnergyItem::dpVent},
        {"VentEfficiency", &TAiringEnergyItem::VentEfficiency},
        {"VentWorkingTimeValue", &TAiringEnergyItem::VentWorkingTimeValue},
        {"VentEnergy", &TAiringEnergyItem::VentEnergy},
        {"OtherEnergy", &TAiringEnergyItem::OtherEnergy},
        {"AirCanalHeatingLosses", &TAiringEnergyItem::AirCanalHeatingLosses},
        {"AirCanalCoolingLosses", &TAiringEnergyItem::AirCanalCoolingLosses},
        {"RecircledAirVolume", &TAiringEnergyItem::RecircledAirVolume},
        {"AirChangeFactLT", &TAiringEnergyItem::AirChangeFactLT},
        {"AirChangeFactInf", &TAiringEnergyItem::AirChangeFactInf},
        {"RecuperEfficiency", &TAiringEnergyItem::RecuperEfficiency},
    };
    // Integer members need their own table because a pointer to member carries the member's type,
    // and their text is parsed with EnergyXmlShort.
    static const std::pair<const char *, qint16 TAiringEnergyItem::*> shorts[] = {
        {"AirVolumeLTBaseGived", &TAiringEnergyItem::AirVolumeLTBaseGived},
        {"RecuperationFlags", &TAiringEnergyItem::RecuperationFlags},
        {"UserFlags", &TAiringEnergyItem::UserFlags},
        {"fszType", &TAiringEnergyItem::fszType},
        {"VentWorkingMode", &TAiringEnergyItem::VentWorkingMode},
        {"WorkingSeasons", &TAiringEnergyItem::WorkingSeasons},
    };
    for (const auto &[key, field] : floats)
        if (name == QLatin1String(key)) {
            a.*field = EnergyXmlFloat(text);
            return true;
        }
    for (const auto &[key, field] : shorts)
        if (name == QLatin1String(key)) {
            a.*field = EnergyXmlShort(text);
            return true;
        }
    // The single text member is stored unparsed, so it is handled outside the two tables.
    if (name == QLatin1String("fszDescription")) {
        a.fszDescription = text;
        return true;
    }
    // Both XML readers ignore this result, so an unknown element name is passed over silently.
    return false;
}

} // namespace

// Reads the item from a pull parser. ReadKindXML drives the loop and calls back for nested
// elements and for named values, while the lambdas write directly into this object.
bool TAiringEnergyItem::ReadXML(XmlPullParser &parser)
{
    Mode = 0;
    auto element = [&](const QString &name, bool emptyTag) {
        // An empty tag has no content to read, so an empty StokerItem or AirCanalItem adds no
        // entry to its list.
        if (emptyTag)
            return;
        if (name == QLatin1String("StokerItem") || name == QLatin1String("CoolerItem")) {
            TStokerItem s;
            s.ReadXML(parser);
            if (name == QLatin1String("CoolerItem")) {
                // The type is changed before the append because the list stores a copy of s.
                AiringCoolerType(s);
                Coolers.append(s);
            } else {
                Heaters.append(s);
            }
        } else if (name == QLatin1String("AirCanalItem")) {
            TAirCanal c;
            c.ReadXML(parser);
            AirCanals.append(c);
        } else if (name == QLatin1String("SoilCollector")) {
            SoilCollector.ReadXML(parser);
        }
    };
    auto text = [&](const QString &name, const QString &value) {
        // This element gives a time without a mode, so it is stored as hours per year with mode 3.
        // A VentWorkingMode value handled after it replaces that mode.
        if (name == QLatin1String("VentWorkingTime")) {
            VentWorkingTimeValue = EnergyXmlFloat(value);
            VentWorkingMode = 3;
        } else {
            SetAiringField(*this, name, value);
        }
    };
    // On failure the values read so far remain in the item and the range check is skipped, so the
    // caller should not use the item.
    if (!ReadKindXML(parser, element, text))
        return false;
    CheckRanges();
    return true;
}

// Does the same for an element already loaded as a node tree, where each child is handed over
// directly and no parser position has to be kept.
bool TAiringEnergyItem::ReadXMLNode(const XmlNode &node)
{
    Mode = 0;
    auto element = [&](const QString &name, const XmlNode &child) {
        if (name == QLatin1String("StokerItem") || name == QLatin1String("CoolerItem")) {
            TStokerItem s;
            s.ReadXMLNode(child);
            if (name == QLatin1String("CoolerItem")) {
                AiringCoolerType(s);
                Coolers.append(s);
            } else {
                Heaters.append(s);
            }
        } else if (name == QLatin1String("AirCanalItem")) {
            TAirCanal c;
            c.ReadXMLNode(child);
            AirCanals.append(c);
        } else if (name == QLatin1String("SoilCollector")) {
            SoilCollector.ReadXMLNode(child);
        } else {
            // False tells ReadKindXMLNode that the child is not one of the nested elements of this
            // kind.
            return false;
        }
        return true;
    };
    ReadKindXMLNode(node, element, [&](const QString &name, const QString &value) { SetAiringField(*this, name, value); });
    CheckRanges();
    return true;
}

// Turns this item itself into the reference variant, so a caller that still needs the actual
// system must work on a copy. Ducts stay in the list and only get the reference insulation values.
void TAiringEnergyItem::SetReferenceSystem(const EnergyBuilding &)
{
    Mode = 1;
    // Clearing the flag makes the loss row chosen below count instead of a typed fsz.
    UserFlags = 0;
    Heaters.clear();
    Coolers.clear();
    // A plain assignment, not OR: air heating, air cooling and all preheating are switched off.
    // Heats and LacksRegulationLoss therefore return false for the reference system.
    RecuperationFlags = HeatRecovery;
    // A percentage; RecoveryEfficiency turns it into 0.5.
    RecuperEfficiency = 50;
    for (TAirCanal &c : AirCanals) {
        c.Thickness = 20;
        c.HeatingCond = 0.04f;
    }
    fszType = 3;
    OtherEnergy = 0;
    // Takes over the reference result, so RefRecuperatedHeat must already have been calculated
    // when this method is called.
    RecuperatedHeat = RefRecuperatedHeat;
}

// Collects the names for the item's own matching loss and for the generators of both lists. The
// user flag is passed along so that the check knows when fsz was typed instead of chosen.
QStringList TAiringEnergyItem::MissingLossTables() const
{
    TMissingLossTables tables(Mode);
    tables.Check(FszFamily, fszType, UserFlags & UserFsz);
    tables.CheckGenerators(Heaters);
    tables.CheckGenerators(Coolers);
    return tables.Names();
}

// Gives the factory a function that builds an empty item for a project context, and registers the
// report templates in the same step.
void RegisterAiringEnergyItem()
{
    RegisterEnergyItemKind(EnergyKind::Airing,
                           [](const ProjectContext &c) { return std::make_unique<TAiringEnergyItem>(c); });
    RegisterAiringReportTemplates();
}

// For example, with the air-heating flag set and AirHeatingUsingRate 0 the result is true in Mode
// 1 but false in Mode 0; a rate of 0.1 makes it true in Mode 0 as well. Without the flag it is
// false in every mode.
bool TAiringEnergyItem::Heats() const
{
    // Under the 2023 rules the heating box alone makes the system heat (the
    // time share is a figure of the 2006 rules).
    return (RecuperationFlags & AirHeating) && (Mode == 1 || AirHeatingUsingRate > 0);
}

// A negative fszType, such as the default -1, means that no row is chosen. A system that does not
// heat, or one with a typed loss, lacks nothing.
bool TAiringEnergyItem::LacksRegulationLoss() const
{
    return Heats() && !(UserFlags & UserFsz) && fszType < 0;
}

// Lists what the user still has to complete, in the order heater shares, cooler shares, regulation
// loss. An empty result means that none of these three checks found a gap.
std::vector<TSystemChoiceGap> TAiringEnergyItem::MissingChoices() const
{
    std::vector<TSystemChoiceGap> gaps;
    const bool heating = Heats();
    const float heaters = GeneratorShareSum(Heaters);
    const float coolers = GeneratorShareSum(Coolers);
    // The tolerance absorbs float rounding in the sum. Shares of 0.7 and 0.2 add up to 0.9, miss 1
    // by 0.1 and are reported, while a sum of 0.99995 passes. A sum of 0, as with no heaters, is
    // not treated as a coverage gap.
    if (heating && heaters > 0 && std::fabs(1 - heaters) > 0.0001f)
        gaps.push_back({TSystemChoiceGap::Coverage, SystemChoiceGapName(0)});
    // Cooling depends on its flag alone; unlike heating it has no time share that could rule it
    // out.
    if ((RecuperationFlags & AirCooling) && coolers > 0 && std::fabs(1 - coolers) > 0.0001f)
        gaps.push_back({TSystemChoiceGap::CoolerCoverage, SystemChoiceGapName(1)});
    if (LacksRegulationLoss())
        gaps.push_back({TSystemChoiceGap::Loss, SystemChoiceGapName(12)});
    return gaps;
}
