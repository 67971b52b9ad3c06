/*
 * Calculates the yearly energy of a cooling system and keeps, stores and reports its data. The
 * entry points for a building or a zone set the areas and demand and then call Calculate, which
 * collects the coolers' weighted factors, adds losses and auxiliary electricity and fills the
 * consumption record. Mode selects one of two calculation rules and also decides which loss
 * factors are looked up, stored and reported as missing. Binary and XML readers accept older data
 * with a single cooler and turn it into an entry of the cooler list, so that the calculation has
 * one form to deal with.
 */
#include "EnergyXmlValues.h"
#include "CoolingEnergyItem.h"

#include "CoolingLightingLists.h"
#include "EnergySourceTypes.h"
#include "SystemLossFit.h"

#include "core/Languages.h"
#include "core/ParseValue.h"
#include "core/PrintfStringStream.h"
#include "core/Stream.h"
#include "core/XmlNodeHelpers.h"
#include "model/buildings/EnergyBuilding.h"
#include "platform/XmlPullParser.h"
#include "storage/ProjektOptions.h"

#include <cmath>

namespace {

// 1 / efficiency of an older single cooler; an efficiency of 0 (never valid)
// gives Ck 0 instead of a division by zero.
float CoolingCkOfEfficiency(float efficiency)
{
    return efficiency != 0 ? 1.0f / efficiency : 0.0f;
}

} // namespace

TCoolingEnergyItem::TCoolingEnergyItem(const ProjectContext &context)
    : TEnergyItem(EnergyKind::Cooling, context), m_options(context.ProjektOptions)
{
}

// Compares inputs and calculated results field by field, so an item differs from its copy once one
// of them is recalculated to other values. A new field has to be added here by hand. The project
// options pointer is left out, which lets equal items of two projects match.
bool operator==(const TCoolingEnergyItem &a, const TCoolingEnergyItem &b)
{
    return static_cast<const TZoneAreaClass &>(a) == b && a.Kind == b.Kind && a.Name == b.Name &&
           a.Description == b.Description && a.Area == b.Area && a.SystemArea == b.SystemArea &&
           a.TotalArea == b.TotalArea && a.UsingFlag == b.UsingFlag &&
           a.SpecificPrimerEnergy == b.SpecificPrimerEnergy && a.Sus == b.Sus &&
           a.EnergyConsumptions == b.EnergyConsumptions && a.RefEnergyConsumptions == b.RefEnergyConsumptions &&
           a.BaseEnergyConsumptions == b.BaseEnergyConsumptions && a.WFinal == b.WFinal && a.Mode == b.Mode &&
           a.UserFlags == b.UserFlags && a.NettoEnergy == b.NettoEnergy && a.WorkingHours == b.WorkingHours &&
           a.Stokers == b.Stokers && a.AirCanals == b.AirCanals && a.fszType == b.fszType &&
           a.fszDescription == b.fszDescription && a.fsz == b.fsz && a.cHType == b.cHType &&
           a.cHDescription == b.cHDescription && a.cH == b.cH && a.eszabType == b.eszabType &&
           a.eszabDescription == b.eszabDescription && a.eszab == b.eszab && a.eszall == b.eszall &&
           a.dpVent == b.dpVent && a.SpecificLTVolume == b.SpecificLTVolume && a.VentEfficiency == b.VentEfficiency &&
           a.VentEnergy == b.VentEnergy && a.OtherEnergy == b.OtherEnergy &&
           a.AirCanalHeatingLosses == b.AirCanalHeatingLosses;
}

// Writes tagged chunks that ReadStream takes back by tag: 1 for the common fields, 6 for those of
// the newer mode, 9 for coolers, 8 for ducts, 4 and 7 for the zone part. Within a chunk the fields
// carry no names, so their order is the format.
bool TCoolingEnergyItem::WriteStream(MyMemoryStream &stream) const
{
    qint64 chunk = StreamBeginChunk(stream, 1);
    stream.WriteString(Name);
    stream.WriteString(Description);
    StreamWriteFloat(stream, SystemArea);
    StreamWriteFloat(stream, TotalArea);
    StreamWriteShort(stream, UserFlags);
    StreamWriteFloat(stream, NettoEnergy);
    StreamWriteFloat(stream, WorkingHours);
    StreamWriteShort(stream, fszType);
    stream.WriteString(fszDescription);
    // The same sequence stands in both branches of ReadStream; a value moved in one list alone
    // would be read into the wrong field.
    for (float v : {fsz, dpVent, SpecificLTVolume, VentEfficiency, VentEnergy, OtherEnergy, AirCanalHeatingLosses,
                    SpecificPrimerEnergy})
        StreamWriteFloat(stream, v);
    StreamWriteShort(stream, UsingFlag);
    StreamWriteFloat(stream, Area);
    StreamWriteFloat(stream, Sus);
    StreamWriteShort(stream, UseZones);
    StreamWriteShort(stream, Mode);
    StreamEndChunk(stream, chunk);
    // For Mode 0 the chunk is left out, so a reader then keeps whatever these fields held before.
    if (Mode >= 1) {
        chunk = StreamBeginChunk(stream, 6);
        StreamWriteShort(stream, eszabType);
        stream.WriteString(eszabDescription);
        StreamWriteFloat(stream, eszab);
        StreamWriteShort(stream, cHType);
        stream.WriteString(cHDescription);
        StreamWriteFloat(stream, cH);
        StreamWriteFloat(stream, eszall);
        StreamWriteFloat(stream, WFinal);
        StreamEndChunk(stream, chunk);
    }
    WriteStokerChunks(stream, Stokers, 9);
    WriteConsumptionChunks(stream);
    for (const TAirCanal &duct : AirCanals) {
        chunk = StreamBeginChunk(stream, 8);
        duct.WriteStream(stream, true);
        StreamEndChunk(stream, chunk);
    }
    TZoneAreaClass::WriteStream(stream, 4, 7);
    // The end mark comes after the last chunk, including those written by the base classes.
    StreamEndRecord(stream);
    return true;
}

// Turns the single cooler of older data into a list entry. The efficiency is stored as its
// reciprocal, so 4 becomes Ck 0.25, and the primary factor is resolved for the project's current
// norm.
void TCoolingEnergyItem::AppendOlderCooler(qint16 source, float userFactor, float efficiency, float auxiliary)
{
    TStokerItem cooler;
    cooler.Type = TStokerItem::Cooler;
    cooler.UserDefined = 1;
    cooler.Ck = CoolingCkOfEfficiency(efficiency);
    cooler.qkv = auxiliary;
    cooler.EnergySourceType = source;
    cooler.PrimerEnergyMultiplier = GetPrimaryEnergyFactor(source, EnergyCalculationNorm(m_options), userFactor);
    Stokers.append(cooler);
}

// Reads either a flat record, where the version decides which fields exist, or the chunked form.
// The lists, the zone part and Mode are reset first, because the readers append to the lists and a
// record without a mode means Mode 0.
bool TCoolingEnergyItem::ReadStream(MyMemoryStream &stream, qint16 version, qint16 form)
{
    Stokers.clear();
    AirCanals.clear();
    TZoneAreaClass::Clear();
    Mode = 0;
    if (form != ChunkedForm) {
        stream.ReadString(Name);
        stream.ReadString(Description);
        StreamReadFloat(stream, SystemArea);
        // Before version 55 the total area was a 16-bit integer; reading a float there would shift
        // the fields that follow.
        if (version >= 55) {
            StreamReadFloat(stream, TotalArea);
        } else {
            qint16 total = 0;
            StreamReadShort(stream, total);
            TotalArea = total;
        }
        StreamReadShort(stream, UserFlags);
        StreamReadFloat(stream, NettoEnergy);
        StreamReadFloat(stream, WorkingHours);
        // -1 means that no single cooler was read, and then nothing is appended further down.
        qint16 olderSource = -1;
        float olderFactor = 0, olderEfficiency = 0, olderAux = 0;
        // These four values lie between the working hours and the fsz type, so they are consumed
        // here although the cooler is built only at the end.
        if (version < 59) {
            StreamReadShort(stream, olderSource);
            olderSource = CheckedEnergySourceType(olderSource, ClassPlace());
            StreamReadFloat(stream, olderFactor);
            StreamReadFloat(stream, olderEfficiency);
            StreamReadFloat(stream, olderAux);
        }
        StreamReadShort(stream, fszType);
        stream.ReadString(fszDescription);
        for (float *v : {&fsz, &dpVent, &SpecificLTVolume, &VentEfficiency, &VentEnergy, &OtherEnergy,
                         &AirCanalHeatingLosses, &SpecificPrimerEnergy})
            StreamReadFloat(stream, *v);
        if (version >= 58) {
            StreamReadShort(stream, UsingFlag);
            StreamReadFloat(stream, Area);
        } else {
            // Records before version 58 hold neither the flag nor the area; Area keeps its earlier
            // value until a calculation sets it.
            UsingFlag = 0;
        }
        qint16 ducts = 0;
        StreamReadShort(stream, ducts);
        for (int i = 0; i < ducts; ++i) {
            TAirCanal duct;
            duct.ReadStream(stream, false);
            // Ducts of this form are copied from winter to summer, since the cooling calculation
            // takes the summer loss.
            duct.CopyWinterToSummer();
            AirCanals.append(duct);
        }
        EnergyConsumptions.ReadStream(stream, version, false);
        // From version 59 on a counted list replaces the single cooler, so one of the two branches
        // fills Stokers and never both.
        if (version >= 59) {
            qint16 count = 0;
            StreamReadShort(stream, count);
            for (int i = 0; i < count; ++i) {
                TStokerItem cooler;
                cooler.ReadStream(stream, version, false);
                Stokers.append(cooler);
            }
        } else if (olderSource >= 0) {
            AppendOlderCooler(olderSource, olderFactor, olderEfficiency, olderAux);
        }
        // Only this flat form carries the mode; for the other it stays at the 0 set above.
        if (form == FlatFormWithLinks)
            StreamReadShort(stream, Mode);
        // The base part closes the flat record, so it can be read only after all the fields above.
        ReadBaseStream(stream, version, form);
        return true;
    }
    ChunkReader chunks(stream);
    while (chunks.Next()) {
        switch (chunks.Tag()) {
        case 1:
            stream.ReadString(Name);
            stream.ReadString(Description);
            StreamReadFloat(stream, SystemArea);
            StreamReadFloat(stream, TotalArea);
            StreamReadShort(stream, UserFlags);
            StreamReadFloat(stream, NettoEnergy);
            StreamReadFloat(stream, WorkingHours);
            StreamReadShort(stream, fszType);
            stream.ReadString(fszDescription);
            for (float *v : {&fsz, &dpVent, &SpecificLTVolume, &VentEfficiency, &VentEnergy, &OtherEnergy,
                             &AirCanalHeatingLosses, &SpecificPrimerEnergy})
                StreamReadFloat(stream, *v);
            StreamReadShort(stream, UsingFlag);
            StreamReadFloat(stream, Area);
            StreamReadFloat(stream, Sus);
            StreamReadShort(stream, UseZones);
            StreamReadShort(stream, Mode);
            break;
        // Tag 2 holds a cooler in its unchunked form, while WriteStream now uses tag 9. Tags 3 and
        // 5 do the same for the consumption record and the ducts, so older data stays readable.
        case 2: {
            TStokerItem cooler;
            cooler.ReadStream(stream, version, false);
            Stokers.append(cooler);
            break;
        }
        case 3:
            EnergyConsumptions.ReadStream(stream, version, false);
            break;
        case 5: {
            TAirCanal duct;
            duct.ReadStream(stream, false);
            duct.CopyWinterToSummer();
            AirCanals.append(duct);
            break;
        }
        case 6:
            StreamReadShort(stream, eszabType);
            stream.ReadString(eszabDescription);
            StreamReadFloat(stream, eszab);
            StreamReadShort(stream, cHType);
            stream.ReadString(cHDescription);
            StreamReadFloat(stream, cH);
            StreamReadFloat(stream, eszall);
            StreamReadFloat(stream, WFinal);
            break;
        // Unlike tag 5, this duct form is not copied from winter to summer; its own summer values
        // are kept.
        case 8: {
            TAirCanal duct;
            duct.ReadStream(stream, true);
            AirCanals.append(duct);
            break;
        }
        case 9: {
            TStokerItem cooler;
            cooler.ReadStream(stream, version, true);
            Stokers.append(cooler);
            break;
        }
        default:
            // 4, 7 and the consumption records 10 to 12; any other tag is
            // skipped by its length.
            ReadBaseChunk(chunks.Tag(), stream, version);
            break;
        }
    }
    return true;
}

QString TCoolingEnergyItem::ClassPlace()
{
    return EnergyKindXmlElement(EnergyKind::Cooling);
}

// Entered demand or coolers alone do not count here: with Mode 0 and no zones the answer is false.
bool TCoolingEnergyItem::HasData() const
{
    return Mode >= 1 || UseZones != 0;
}

// Replaces the chosen equipment by the reference equipment but keeps the demand, areas and number
// of ducts. It overwrites this item for good, so the caller needs a copy if the real system is
// still wanted. No calculation is run here.
void TCoolingEnergyItem::SetReferenceSystem(const EnergyBuilding &building)
{
    Mode = 1;
    // Without user flags the next Calculate looks up eszab and cH from the types set below instead
    // of keeping the user's own numbers.
    UserFlags = 0;
    // The delivered energy has to be summed before the list is cleared; coolers with 300 and 200
    // leave one reference cooler with 500.
    float delivered = 0;
    for (const TStokerItem &cooler : Stokers)
        delivered += cooler.QFinal;
    Stokers.clear();
    TStokerItem reference;
    reference.Type = TStokerItem::Cooler;
    // The reference cooler covers the whole demand, as Calculate refuses coolers whose shares do
    // not add up to 1.
    reference.Share = 1;
    reference.CkType = -1;
    reference.UserDefined = 1;
    reference.EnergySourceType = EnergySource::Electric;
    reference.PrimerEnergyMultiplier =
        GetPrimaryEnergyFactor(EnergySource::Electric, EnergyCalculationNorm(m_options), 0);
    reference.qkv = 0;
    reference.QFinal = delivered;
    // The SEER of the reference class is a number of the data file, never a
    // translated text.
    const float seer = CoolingReferenceSEER(building.CoolingRefSEER());
    // A ratio of 4 gives Ck 0.25. A value of 0 or less is taken over as it is, which avoids the
    // division by zero.
    reference.Ck = seer > 0 ? 1.0f / seer : seer;
    Stokers.append(reference);
    // The ducts keep their geometry; only the insulation is set to the values that
    // GetReferencePrimaryEnergy also uses.
    for (TAirCanal &duct : AirCanals) {
        duct.Thickness = 20;
        duct.HeatingCond = 0.04f;
    }
    cHType = 1;
    eszabType = 0;
    OtherEnergy = 0;
}

// Gives the user's own text when the flag bit is set, otherwise the translated list row: a key
// ending in "+" with type 2 is looked up as "+2".
QString TCoolingEnergyItem::FactorDescription(qint16 bit, qint16 type, const QString &description,
                                              const QString &listKey) const
{
    if (UserFlags & bit)
        return description;
    return Languages().GetLanguageText(listKey + QString::number(type));
}

void TCoolingEnergyItem::WriteXML(XmlNode parent, const QString &suffix, const TProjektOptions *options) const
{
    XmlNode e = parent.AddChild(EnergyKindXmlElement(Kind) + suffix);
    // Tells whether results are wanted and is handed on to each cooler, so that one decision holds
    // for the whole element.
    const bool results = WriteBaseXML(e, suffix, options ? options : m_options);
    for (const TStokerItem &cooler : Stokers)
        cooler.WriteXML(e, QString(), results);
    for (const TAirCanal &duct : AirCanals)
        duct.WriteXML(e);
    auto text = [&](const char *name, const QString &value) {
        AddXmlTextChild(e, QString::fromLatin1(name), value, true);
    };
    auto number = [&](const char *name, float value) { AddXmlFloatChild(e, QString::fromLatin1(name), value); };
    auto factor = [&](const char *typeName, const char *descriptionName, qint16 bit, qint16 type,
                      const QString &description, const char *listKey) {
        // A user-defined factor is written with type -1, so that a list row chosen earlier is not
        // mistaken for the source of the number.
        text(typeName, QString::number((UserFlags & bit) ? -1 : type));
        text(descriptionName, FactorDescription(bit, type, description, QString::fromLatin1(listKey)));
    };
    text("UserFlags", QString::number(UserFlags));
    number("NettoEnergy", NettoEnergy);
    number("WorkingHours", WorkingHours);
    factor("fszType", "fszDescription", UserFsz, fszType, fszDescription, "IDS_COOLINGFSZ+");
    number("fsz", fsz);
    factor("eszabType", "eszabDescription", UserEszab, eszabType, eszabDescription, "IDS_COOLINGESZAB+");
    number("eszab", eszab);
    factor("cHType", "cHDescription", UserCH, cHType, cHDescription, "IDS_COOLINGCH+");
    number("cH", cH);
    number("eszall", eszall);
    number("dpVent", dpVent);
    number("VentEfficiency", VentEfficiency);
    number("SpecificLTVolume", SpecificLTVolume);
    number("VentEnergy", VentEnergy);
    number("OtherEnergy", OtherEnergy);
    number("AirCanalHeatingLosses", AirCanalHeatingLosses);
}

namespace {

// The value elements shared by both XML readers; false for another name.
bool SetCoolingField(TCoolingEnergyItem &item, const QString &name, const QString &text)
{
    // The address of the field does double duty: it is the target of the assignment and, a few
    // lines on, tells which loss family the value belongs to.
    const std::pair<const char *, qint16 *> shorts[] = {
        {"UserFlags", &item.UserFlags}, {"fszType", &item.fszType}, {"eszabType", &item.eszabType},
        {"cHType", &item.cHType}};
    for (const auto &[key, field] : shorts)
        if (name == QLatin1String(key)) {
            // Families 13, 16 and 17 are the ones Calculate passes to GetSystemLossFit, so both
            // places have to change together. UserFlags has no family and is stored unchecked.
            const qint16 value = EnergyXmlShort(text);
            // A list row outside its family becomes none, reported.
            const int family = field == &item.fszType ? 13 : field == &item.eszabType ? 16 : field == &item.cHType ? 17 : -1;
            *field = family < 0 ? value : CheckedLossType(family, value, QString::fromLatin1(key));
            return true;
        }
    const std::pair<const char *, QString *> texts[] = {{"fszDescription", &item.fszDescription},
                                                         {"eszabDescription", &item.eszabDescription},
                                                         {"cHDescription", &item.cHDescription}};
    for (const auto &[key, field] : texts)
        if (name == QLatin1String(key)) {
            *field = text;
            return true;
        }
    const std::pair<const char *, float *> floats[] = {
        {"NettoEnergy", &item.NettoEnergy}, {"WorkingHours", &item.WorkingHours}, {"fsz", &item.fsz},
        {"eszab", &item.eszab}, {"cH", &item.cH}, {"eszall", &item.eszall}, {"dpVent", &item.dpVent},
        {"VentEfficiency", &item.VentEfficiency}, {"SpecificLTVolume", &item.SpecificLTVolume},
        {"VentEnergy", &item.VentEnergy}, {"OtherEnergy", &item.OtherEnergy},
        {"AirCanalHeatingLosses", &item.AirCanalHeatingLosses}};
    for (const auto &[key, field] : floats)
        if (name == QLatin1String(key)) {
            *field = EnergyXmlFloat(text);
            return true;
        }
    return false;
}

} // namespace

// Streams the element through two callbacks, one for child items and one for plain values. Data of
// a single older cooler is only collected on the way, because its source, Ck and qkv arrive as
// separate elements, and is turned into a list entry after the whole element was read.
bool TCoolingEnergyItem::ReadXML(XmlPullParser &parser)
{
    Mode = 0;
    qint16 olderSource = -1;
    float olderCk = 0, olderQkv = 0;
    const QString element = EnergyKindXmlElement(Kind);
    auto start = [&](const QString &name, bool) {
        if (name == QLatin1String("StokerItem")) {
            TStokerItem cooler;
            cooler.ReadXML(parser);
            Stokers.append(cooler);
        } else if (name == QLatin1String("AirCanalItem")) {
            TAirCanal duct;
            duct.ReadXML(parser);
            AirCanals.append(duct);
        }
    };
    // The shared fields are tried first; only a name that SetCoolingField refuses can belong to
    // the older cooler.
    auto text = [&](const QString &name, const QString &value) {
        if (SetCoolingField(*this, name, value))
            return;
        if (name == QLatin1String("EnergySourceType"))
            olderSource = CheckedEnergySourceType(StrToInt(value.trimmed()), element);
        else if (name == QLatin1String("Ck"))
            olderCk = EnergyXmlFloat(value);
        else if (name == QLatin1String("qkv"))
            olderQkv = EnergyXmlFloat(value);
    };
    if (!ReadKindXML(parser, start, text))
        return false;
    // Without a valid source element the other two older values are dropped.
    if (olderSource >= 0)
        AppendOlderCooler(olderSource, 0, olderCk, olderQkv);
    return true;
}

bool TCoolingEnergyItem::ReadXMLNode(const XmlNode &node)
{
    Mode = 0;
    // The result tells the caller whether the child was a cooler or duct and so has been dealt
    // with; false leaves it to the other handling.
    auto element = [&](const QString &name, const XmlNode &child) {
        if (name == QLatin1String("StokerItem")) {
            TStokerItem cooler;
            cooler.ReadXMLNode(child);
            Stokers.append(cooler);
        } else if (name == QLatin1String("AirCanalItem")) {
            TAirCanal duct;
            duct.ReadXMLNode(child);
            AirCanals.append(duct);
        } else {
            return false;
        }
        return true;
    };
    ReadKindXMLNode(node, element, [&](const QString &name, const QString &value) { SetCoolingField(*this, name, value); });
    return true;
}

// Goes through all coolers instead of stopping at the first hit, so each refused energy source
// gets its own warning line.
bool TCoolingEnergyItem::HasDisallowedFuel(const EnergyBuilding &, TPrintfStringStream &warnings) const
{
    bool disallowed = false;
    for (const TStokerItem &cooler : Stokers)
        if (!cooler.IsFuelAllowed()) {
            warnings.WriteText(Name + QStringLiteral(": ") + EnergySourceTypeName(cooler.EnergySourceType) +
                               QStringLiteral("\r\n"));
            disallowed = true;
        }
    return disallowed;
}

// A source of another kind has no cooling fields, so only the common part is taken over from it.
void TCoolingEnergyItem::Assign(const TEnergyItem &source)
{
    const auto *cooling = dynamic_cast<const TCoolingEnergyItem *>(&source);
    if (!cooling) {
        AssignBase(source);
        return;
    }
    // An item assigned to itself is left as it is.
    if (cooling == this)
        return;
    // The full copy also brings the source's options pointer. It is put back afterwards, so that
    // the target goes on calculating by the rules of its own project.
    const TProjektOptions *options = m_options;
    *this = *cooling;
    m_options = options;
}

void TCoolingEnergyItem::WriteReport(TPrintfStringStream &stream, const QString &heading, qint16 &,
                                     const TEnergyReportOptions &options) const
{
    // Options passed with the report take precedence; the item's own serve when none are given.
    WriteReport(stream, heading, options.Renewable, options.ProjektOptions ? options.ProjektOptions : m_options);
}

// Takes the served area from the zones if GetAreas finds one, otherwise keeps the entered
// SystemArea. With zones of 80 and a default of 120 the result is for 80; with no system area at
// all it is for 120.
bool TCoolingEnergyItem::CalculateForBuilding(float defaultArea, const EnergyBuilding &building)
{
    float area = 0, volume = 0;
    if (GetAreas(area, volume, building))
        SystemArea = area;
    Area = SystemArea > 0 ? SystemArea : defaultArea;
    return Calculate();
}

// The caller supplies demand, hours and both areas, and there is no fallback as for a building: an
// area of 0 makes Calculate return false.
bool TCoolingEnergyItem::CalculateForZone(float nettoEnergy, float workingHours, float systemArea, float area)
{
    NettoEnergy = nettoEnergy;
    WorkingHours = workingHours;
    SystemArea = systemArea;
    Area = area;
    return Calculate();
}

// Computes specific primary energy, Sus and the consumption record from the current inputs. False
// means that no result exists, either for lack of a positive area or because the cooler shares do
// not sum to 1.
bool TCoolingEnergyItem::Calculate()
{
    // Cleared before the first check, so that a refused calculation does not leave the figures of
    // an earlier one behind.
    SpecificPrimerEnergy = 0;
    Sus = 0;
    EnergyConsumptions.Clear();
    // Written as a negation so that NaN is refused too; the area is a divisor further down.
    if (!(Area > 0))
        return false;
    const float lookup = LookupArea();
    float shares = 0, x1 = 0, x2 = 0, x3 = 0;
    // Each cooler adds to the running sums: x1 weights demand for primary energy, x3 does so for
    // Sus, and x2 is auxiliary power that is multiplied by the working hours.
    for (TStokerItem &cooler : Stokers)
        cooler.Accumulate(Mode, lookup, shares, x1, x2, x3, EnergyCalculationNorm(m_options), m_options);
    // The tolerance takes up float rounding. Shares of 0.6 and 0.4 pass, 0.6 and 0.3 do not, and
    // an empty cooler list fails as its sum stays 0.
    if (std::abs(1 - shares) > 0.0001)
        return false;
    AirCanalHeatingLosses = 0;
    const int norm = EnergyCalculationNorm(m_options);
    const double eEl = GetPrimaryEnergyFactor(EnergySource::Electric, norm, 0);
    const double sEl = GetEnergySourceEsus(m_options, EnergySource::Electric, norm);
    const double a = Area;
    const double z = WorkingHours;
    const double es = OtherEnergy;
    double q = 0, w = 0;
    if (Mode == 0) {
        // The list value is taken only if the user gave no own factor and a row is chosen; with
        // type -1 the stored fsz is used further.
        if (!(UserFlags & UserFsz) && fszType >= 0)
            fsz = GetSystemLossFit(Mode, 13, fszType, lookup);
        // A fan efficiency of 0 (refused by the dialog, possible in a file)
        // gives no fan energy rather than an infinite one.
        VentEnergy = VentEfficiency > 0 ? float(double(dpVent) * SpecificLTVolume / VentEfficiency / 36000.0 * z) : 0.0f;
        for (TAirCanal &duct : AirCanals) {
            duct.Calculate(0, WorkingHours);
            AirCanalHeatingLosses += duct.HeatLossProYearSummer;
        }
        // fsz is a percentage added to the demand: 10 gives the factor 1.1.
        const double f = 1 + fsz / 100.0;
        const double qv = AirCanalHeatingLosses;
        const double aux = x2 * z + VentEnergy;
        // Demand and duct loss are weighted by the coolers' factor, auxiliary and other energy by
        // that of electricity. With NettoEnergy 1000, factor 1.1, area 100, x1 2, duct loss 50,
        // aux 50, eEl 2 and no other energy this gives 22 + 1 + 1 = 24.
        SpecificPrimerEnergy = float(f * NettoEnergy / a * x1 + aux / a * eEl + (qv * x1 + es * eEl) / a);
        Sus = float(f * NettoEnergy / a * x3 + aux / a * sEl + (qv * x3 + es * sEl) / a);
        // Yearly amounts and no longer per area: in the same example q is 1150 and w is 50. Only
        // the consumption record is built from them.
        q = f * NettoEnergy + qv;
        w = aux + es;
    } else if (Mode == 1) {
        // This mode counts neither fan energy nor duct losses, so a fan value left from Mode 0 is
        // wiped before it enters the sums.
        VentEnergy = 0;
        if (!(UserFlags & UserEszab) && eszabType >= 0)
            eszab = GetSystemLossFit(Mode, 16, eszabType, lookup);
        if (!(UserFlags & UserCH) && cHType >= 0)
            cH = GetSystemLossFit(Mode, 17, cHType, lookup);
        // Here the three factors multiply the demand instead of adding a percentage: 1.05 * 1.1 *
        // 1 turns 1000 into 1155. A factor of 0 would cancel the demand altogether.
        const double losses = double(eszab) * cH * eszall;
        SpecificPrimerEnergy = float((VentEnergy + es + x2 * z) / a * eEl + NettoEnergy / a * losses * x1);
        q = NettoEnergy * losses;
        w = x2 * z + VentEnergy + es;
    }
    // Runs after both modes, since the coolers can divide the demand among themselves only when q
    // is known.
    for (TStokerItem &cooler : Stokers)
        cooler.CalcConsumption(float(q), EnergyConsumptions, norm);
    EnergyConsumptions.AddConsumption(EnergySource::Electric, float(w), float(eEl));
    if (Mode == 1) {
        // The auxiliary electricity of this calculation is the table's
        // auxiliary row, not a value left over from an earlier read.
        WFinal = float(w);
        // WFinal must be set before this call, and the coolers' rows follow it. The totals come
        // last because they are summed from the finished rows and related to Area.
        PrepareConsumptionTable();
        for (const TStokerItem &cooler : Stokers)
            cooler.AddToTable(EnergyConsumptions);
        EnergyConsumptions.SumTable(m_options, Area);
    }
    return true;
}

// Rates the system with reference losses and duct insulation without replacing its coolers. It
// uses the stored VentEnergy and does not compute it, so Calculate or a read has to come first.
// The result refers to the area passed in, and 0 means that no value could be formed.
float TCoolingEnergyItem::GetReferencePrimaryEnergy(float area)
{
    // The loss curves are looked up by the largest unit known: the total area first, then the
    // system's, then the given one.
    const float lookup = TotalArea > 0 ? TotalArea : SystemArea > 0 ? SystemArea : area;
    const double served = SystemArea > 0 ? SystemArea : area;
    if (!(served > 0) || !(area > 0))
        return 0;
    float shares = 0, x1 = 0, x2 = 0, x3 = 0;
    for (TStokerItem &cooler : Stokers)
        cooler.Accumulate(Mode, lookup, shares, x1, x2, x3, EnergyCalculationNorm(m_options), m_options);
    if (std::abs(1 - shares) > 0.0001)
        return 0;
    const int norm = EnergyCalculationNorm(m_options);
    const double eEl = GetPrimaryEnergyFactor(EnergySource::Electric, norm, 0);
    // Row 3 of family 13 stands in for the chosen fsz type, so neither the user's flag nor the
    // user's own number matters here.
    const double f3 = 1 + GetSystemLossFit(Mode, 13, 3, lookup) / 100.0;
    double e = eEl * (x2 * WorkingHours + VentEnergy) / served + f3 * NettoEnergy / served * x1;
    double qRef = 0;
    for (const TAirCanal &duct : AirCanals) {
        // The insulation is changed on a copy, so the item's real ducts and their results stay as
        // they are.
        TAirCanal copy = duct;
        copy.Thickness = 20;
        copy.HeatingCond = 0.04f;
        copy.Calculate(0, WorkingHours);
        qRef += copy.HeatLossProYearSummer;
    }
    e += (eEl * OtherEnergy + qRef * x1) / served;
    // Converts from the served area to the requested one: 20 per unit over 50 served, spread over
    // 100, gives 10.
    return float(served * e / area);
}

// Has to run before a cooling item is created through its kind, as the factory is known only from
// then on.
void RegisterCoolingEnergyKind()
{
    RegisterEnergyItemKind(EnergyKind::Cooling,
                           [](const ProjectContext &c) { return std::make_unique<TCoolingEnergyItem>(c); });
}

// Lists what the user still has to choose, following the same mode split as Calculate. This
// matters because Calculate goes on with the stored factor when a type is -1 and does not fail for
// it.
std::vector<TSystemChoiceGap> TCoolingEnergyItem::MissingChoices() const
{
    std::vector<TSystemChoiceGap> gaps;
    // Uses the tolerance of Calculate, so that rounding in the shares is not reported as a gap.
    if (std::fabs(1 - GeneratorShareSum(Stokers)) > 0.0001f)
        gaps.push_back({TSystemChoiceGap::CoolerCoverage, SystemChoiceGapName(1)});
    // A factor is settled either by the user's own number or by a list row; type 0 is a valid row,
    // so only negative types count as open.
    const auto loss = [&](bool user, qint16 type, int name) {
        if (!user && type < 0)
            gaps.push_back({TSystemChoiceGap::Loss, SystemChoiceGapName(name)});
    };
    if (Mode == 0) {
        loss(UserFlags & UserFsz, fszType, 9);
    } else {
        loss(UserFlags & UserCH, cHType, 10);
        loss(UserFlags & UserEszab, eszabType, 11);
    }
    return gaps;
}
