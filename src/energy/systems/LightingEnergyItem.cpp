/*
 * Calculates the yearly lighting electricity of a served area and its primary energy, and carries
 * the inputs through streams, XML, copying and comparison. Mode chooses the path in Calculate: 0
 * scales a given eVil, 1 derives the energy from illuminance and factors. The 26 inputs of the
 * second path are listed once in LightingFieldsOf, and the stream, XML and comparison code walk
 * that list. Readers pass the type indexes through CheckTypes. CalculateForBuilding and
 * CalculateForZone set the areas before they call Calculate, which replaces a factor by its table
 * value where a type index is chosen.
 */
#include "EnergyXmlValues.h"
#include "LightingEnergyItem.h"

#include "CoolingLightingLists.h"
#include "EnergySourceTypes.h"
#include "StokerItem.h"

#include "core/FloatFormat.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ParseValue.h"
#include "core/Stream.h"
#include "core/XmlNodeHelpers.h"
#include "model/buildings/EnergyBuilding.h"
#include "platform/XmlPullParser.h"
#include "storage/ProjektOptions.h"

#include <QDebug>

// Rows are chosen by FszabType, columns by the whole tenths of Fkihaszn. FszabType 1 with Fkihaszn
// 0.5 gives column 5 and the factor 0.65; a Fkihaszn of 1.0 reaches column 10 and the factor 0.
const float TLightingEnergyItem::FszabTable[FszabRows][FszabColumns] = {
    {1.0f, 1.0f, 1.0f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0},
    {1.0f, 0.975f, 0.975f, 0.95f, 0.85f, 0.65f, 0.55f, 0.45f, 0.35f, 0.25f, 0},
    {1.0f, 0.95f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0},
    {1.0f, 0.95f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0},
    {1.0f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f, 0},
};

namespace {

// A type index outside 0 .. count - 1 becomes -1 and is reported.
qint16 CheckedLightingType(qint16 value, int count, const char *name)
{
    // -1 means that no list entry is chosen, so it passes without a message. With a count of 0 a
    // caller can force the report and the reset for an index it has already found missing.
    if (value == -1 || (value >= 0 && value < count))
        return value;
    const QString text = Languages().TextOrKey(QStringLiteral("IDS_INVALIDLISTROW")) + QLatin1Char(' ') +
                         QString::number(value) + QStringLiteral(" (%1)").arg(QString::fromLatin1(name));
    qWarning().noquote() << text;
    ShowMessageBox(nullptr, text, MB_ICONEXCLAMATION | MB_OK);
    return -1;
}

// The 26 fields of the 2023 block by their XML names.
struct LightingFields {
    // Nine numbers, nine shorts and eight texts: tejjel shares tType with tnappal, and FOptions is
    // a short without a text. The pointers lead into the item itself, so the struct must not
    // outlive it.
    std::array<std::pair<const char *, float *>, 9> Floats;
    std::array<std::pair<const char *, qint16 *>, 9> Shorts;
    std::array<std::pair<const char *, QString *>, 8> Texts;
};

// The order of the entries is part of the stream format, because WriteEkmBlock stores bare values;
// moving one would assign saved values to the wrong fields. The names are the XML attribute names,
// so renaming one loses that value from saved XML.
LightingFields LightingFieldsOf(TLightingEnergyItem &i)
{
    return {{{{"MV", &i.MV}, {"FH", &i.FH}, {"EtaVil", &i.EtaVil}, {"Ffe", &i.Ffe}, {"Fkihaszn", &i.Fkihaszn},
              {"Fszab", &i.Fszab}, {"tnappal", &i.tnappal}, {"tejjel", &i.tejjel}, {"Fnappal", &i.Fnappal}}},
            {{{"MVType", &i.MVType}, {"FHType", &i.FHType}, {"EtaVilType", &i.EtaVilType}, {"FfeType", &i.FfeType},
              {"FkihasznType", &i.FkihasznType}, {"FszabType", &i.FszabType}, {"tType", &i.tType},
              {"FnappalType", &i.FnappalType}, {"FOptions", &i.FOptions}}},
            {{{"MVName", &i.MVName}, {"FHName", &i.FHName}, {"EtaVilName", &i.EtaVilName}, {"FfeName", &i.FfeName},
              {"FkihasznName", &i.FkihasznName}, {"FszabName", &i.FszabName}, {"tName", &i.tName},
              {"FnappalName", &i.FnappalName}}}};
}

} // namespace

// The options pointer is borrowed from the context, so the options must outlive the item or be
// replaced through SetOptions.
TLightingEnergyItem::TLightingEnergyItem(const ProjectContext &context)
    : TEnergyItem(EnergyKind::Lighting, context), m_options(context.ProjektOptions)
{
}

// Compares inputs and calculated results exactly, without a tolerance, so items with the same
// inputs can differ while only one of them has been calculated. m_options is left out of the
// comparison.
bool operator==(const TLightingEnergyItem &a, const TLightingEnergyItem &b)
{
    // LightingFieldsOf hands out writable pointers and so wants a non-const item; here they are
    // only read.
    auto &ma = const_cast<TLightingEnergyItem &>(a);
    auto &mb = const_cast<TLightingEnergyItem &>(b);
    const LightingFields fa = LightingFieldsOf(ma), fb = LightingFieldsOf(mb);
    for (size_t i = 0; i < fa.Floats.size(); ++i)
        if (*fa.Floats[i].second != *fb.Floats[i].second)
            return false;
    for (size_t i = 0; i < fa.Shorts.size(); ++i)
        if (*fa.Shorts[i].second != *fb.Shorts[i].second)
            return false;
    for (size_t i = 0; i < fa.Texts.size(); ++i)
        if (*fa.Texts[i].second != *fb.Texts[i].second)
            return false;
    // The cast selects the comparison of the base part. Without it the expression would pick this
    // operator again and recurse without end.
    return static_cast<const TZoneAreaClass &>(a) == b && a.Kind == b.Kind && a.Name == b.Name &&
           a.Description == b.Description && a.Area == b.Area && a.SystemArea == b.SystemArea &&
           a.TotalArea == b.TotalArea && a.UsingFlag == b.UsingFlag &&
           a.SpecificPrimerEnergy == b.SpecificPrimerEnergy && a.Sus == b.Sus &&
           a.EnergyConsumptions == b.EnergyConsumptions && a.RefEnergyConsumptions == b.RefEnergyConsumptions &&
           a.BaseEnergyConsumptions == b.BaseEnergyConsumptions && a.WFinal == b.WFinal && a.Mode == b.Mode &&
           a.LightingFactor == b.LightingFactor && a.eVil == b.eVil;
}

// Writes the values back to back with no names, count or length. In the chunked form the length
// comes from chunk 6, which WriteStream puts around the block.
void TLightingEnergyItem::WriteEkmBlock(MyMemoryStream &stream) const
{
    LightingFields f = LightingFieldsOf(const_cast<TLightingEnergyItem &>(*this));
    for (const auto &[name, value] : f.Floats)
        StreamWriteFloat(stream, *value);
    for (const auto &[name, value] : f.Shorts)
        StreamWriteShort(stream, *value);
    for (const auto &[name, value] : f.Texts)
        stream.WriteString(*value);
}

void TLightingEnergyItem::ReadEkmBlock(MyMemoryStream &stream)
{
    LightingFields f = LightingFieldsOf(*this);
    for (const auto &[name, value] : f.Floats)
        StreamReadFloat(stream, *value);
    for (const auto &[name, value] : f.Shorts)
        StreamReadShort(stream, *value);
    for (const auto &[name, value] : f.Texts)
        stream.ReadString(*value);
    // Checked once the whole block is read, so that an index outside its list is already -1 when
    // Calculate or the report uses it.
    CheckTypes();
}

void TLightingEnergyItem::CheckTypes()
{
    // MVType has no table here: the lookup itself tells whether the place exists, and a failed one
    // goes on with count 0, which rejects every index from 0 up. The illuminance found is dropped,
    // as Calculate looks it up again.
    float illuminance = 0;
    if (MVType >= 0 && !LightingPlaceIlluminance(MVType, illuminance))
        MVType = CheckedLightingType(MVType, 0, "MVType");
    FHType = CheckedLightingType(FHType, int(FHTable.size()), "FHType");
    EtaVilType = CheckedLightingType(EtaVilType, int(EtaVilTable.size()), "EtaVilType");
    FfeType = CheckedLightingType(FfeType, int(FfeTable.size()), "FfeType");
    FkihasznType = CheckedLightingType(FkihasznType, int(FkihasznTable.size()), "FkihasznType");
    FszabType = CheckedLightingType(FszabType, FszabRows, "FszabType");
    tType = CheckedLightingType(tType, int(HoursTable.size()), "tType");
    FnappalType = CheckedLightingType(FnappalType, int(FnappalTable.size()), "FnappalType");
}

// The fields of chunk 1 have no tags of their own, so their order and types must match case 1 of
// ReadStream. The block of factors is stored only from Mode 1 up.
bool TLightingEnergyItem::WriteStream(MyMemoryStream &stream) const
{
    qint64 chunk = StreamBeginChunk(stream, 1);
    stream.WriteString(Name);
    stream.WriteString(Description);
    StreamWriteFloat(stream, SystemArea);
    StreamWriteFloat(stream, LightingFactor);
    StreamWriteFloat(stream, SpecificPrimerEnergy);
    StreamWriteShort(stream, UsingFlag);
    StreamWriteFloat(stream, Area);
    StreamWriteFloat(stream, eVil);
    StreamWriteFloat(stream, Sus);
    StreamWriteShort(stream, UseZones);
    StreamWriteShort(stream, Mode);
    StreamEndChunk(stream, chunk);
    WriteConsumptionChunks(stream);
    TZoneAreaClass::WriteStream(stream, 4, 7);
    if (Mode >= 1) {
        chunk = StreamBeginChunk(stream, 6);
        WriteEkmBlock(stream);
        StreamEndChunk(stream, chunk);
    }
    StreamEndRecord(stream);
    return true;
}

bool TLightingEnergyItem::ReadStream(MyMemoryStream &stream, qint16 version, qint16 form)
{
    // Reset first, because a flat stream without links carries no Mode. Other fields keep their
    // former values where the stream does not hold them.
    TZoneAreaClass::Clear();
    Mode = 0;
    if (form != ChunkedForm) {
        stream.ReadString(Name);
        stream.ReadString(Description);
        // Flat data has no lengths to skip by, so each test must match the stored layout exactly.
        // Version 56, for example, holds SystemArea, LightingFactor and SpecificPrimerEnergy but
        // neither Area nor eVil.
        if (version >= 55) {
            StreamReadFloat(stream, SystemArea);
            StreamReadFloat(stream, LightingFactor);
            StreamReadFloat(stream, SpecificPrimerEnergy);
        }
        if (version >= 58) {
            StreamReadShort(stream, UsingFlag);
            StreamReadFloat(stream, Area);
            StreamReadFloat(stream, eVil);
        } else {
            UsingFlag = 0;
        }
        EnergyConsumptions.ReadStream(stream, version, false);
        // Of the flat forms only this one carries Mode, which must be read first because it
        // decides whether the block follows.
        if (form == FlatFormWithLinks) {
            StreamReadShort(stream, Mode);
            if (Mode >= 1)
                ReadEkmBlock(stream);
        }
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
            StreamReadFloat(stream, LightingFactor);
            StreamReadFloat(stream, SpecificPrimerEnergy);
            StreamReadShort(stream, UsingFlag);
            StreamReadFloat(stream, Area);
            StreamReadFloat(stream, eVil);
            StreamReadFloat(stream, Sus);
            StreamReadShort(stream, UseZones);
            StreamReadShort(stream, Mode);
            break;
        case 3:
            EnergyConsumptions.ReadStream(stream, version, false);
            break;
        case 6:
            ReadEkmBlock(stream);
            break;
        default:
            // 4, 7 and the consumption records 8 to 10; any other tag is
            // skipped by its length.
            ReadBaseChunk(chunks.Tag(), stream, version);
            break;
        }
    }
    return true;
}

// An item in Mode 0 without zones counts as empty even when eVil or LightingFactor is set.
bool TLightingEnergyItem::HasData() const
{
    return Mode >= 1 || UseZones != 0;
}

// Chooses list entries only; the numbers follow in the next Calculate, where FHType 6 gives FH
// 120, EtaVilType 2 gives 0.5 and FfeType 0 gives 1.0. Fszab then comes from row 0 at the column
// of the current Fkihaszn.
void TLightingEnergyItem::SetReferenceSystem(const EnergyBuilding &)
{
    Mode = 1;
    FHType = 6;
    EtaVilType = 2;
    FfeType = 0;
    FszabType = 0;
}

void TLightingEnergyItem::WriteXML(XmlNode parent, const QString &suffix, const TProjektOptions *options) const
{
    XmlNode e = parent.AddChild(EnergyKindXmlElement(Kind) + suffix);
    WriteBaseXML(e, suffix, options ? options : m_options);
    if (Mode != 0) {
        XmlNode ekm = e.AddChild(QStringLiteral("EKMCalculation"));
        LightingFields f = LightingFieldsOf(const_cast<TLightingEnergyItem &>(*this));
        // Five significant digits are kept, so 1234.56 is stored as 1234.6 and a value read back
        // can differ slightly from the one written.
        for (const auto &[name, value] : f.Floats)
            ekm.SetAttribute(QString::fromLatin1(name), FloatToStrF(*value, ffGeneral, 5, 0));
        for (const auto &[name, value] : f.Shorts)
            ekm.SetAttribute(QString::fromLatin1(name), QString::number(*value));
        for (const auto &[name, value] : f.Texts)
            ekm.SetAttribute(QString::fromLatin1(name), *value);
    } else {
        AddXmlFloatChild(e, QStringLiteral("eVil"), eVil);
        AddXmlFloatChild(e, QStringLiteral("LightingFactor"), LightingFactor);
    }
}

bool TLightingEnergyItem::ReadXML(XmlPullParser &parser)
{
    Mode = 0;
    auto start = [&](const QString &name, bool emptyTag) {
        // The element is taken only as an empty tag, matching WriteXML, which gives it attributes
        // and no children. Every field is assigned here, whereas ReadXMLNode leaves a field alone
        // when its attribute is absent.
        if (!emptyTag || name != QLatin1String("EKMCalculation"))
            return;
        LightingFields f = LightingFieldsOf(*this);
        for (const auto &[key, field] : f.Floats)
            *field = ParseValue(parser.Attribute(QString::fromLatin1(key)), PV_ANY);
        for (const auto &[key, field] : f.Shorts)
            *field = EnergyXmlShort(parser.Attribute(QString::fromLatin1(key)));
        for (const auto &[key, field] : f.Texts)
            *field = parser.Attribute(QString::fromLatin1(key));
        CheckTypes();
    };
    auto text = [&](const QString &name, const QString &value) {
        if (name == QLatin1String("eVil"))
            eVil = ParseValue(value, PV_ANY);
        else if (name == QLatin1String("LightingFactor"))
            LightingFactor = ParseValue(value, PV_ANY);
    };
    return ReadKindXML(parser, start, text);
}

bool TLightingEnergyItem::ReadXMLNode(const XmlNode &node)
{
    Mode = 0;
    for (const XmlNode &child : node.ChildElements()) {
        // A child that the base class has handled is finished here; only the names it leaves are
        // matched below.
        if (ReadBaseXMLNode(child))
            continue;
        const QString name = child.Name();
        if (name == QLatin1String("EKMCalculation")) {
            LightingFields f = LightingFieldsOf(*this);
            for (const auto &[key, field] : f.Floats)
                if (const auto v = child.AttributeValue(QString::fromLatin1(key)))
                    *field = ParseValue(*v, PV_ANY);
            for (const auto &[key, field] : f.Shorts)
                if (const auto v = child.AttributeValue(QString::fromLatin1(key)))
                    *field = EnergyXmlShort(*v);
            for (const auto &[key, field] : f.Texts)
                if (const auto v = child.AttributeValue(QString::fromLatin1(key)))
                    *field = *v;
            CheckTypes();
        } else if (const std::optional<QString> v = child.Value()) {
            if (name == QLatin1String("eVil"))
                eVil = ParseValue(*v, PV_ANY);
            else if (name == QLatin1String("LightingFactor"))
                LightingFactor = ParseValue(*v, PV_ANY);
        }
    }
    return true;
}

// An item of another kind shares just the base fields with this one. Between lighting items
// everything is copied except m_options, so the target goes on calculating with its own project's
// options.
void TLightingEnergyItem::Assign(const TEnergyItem &source)
{
    const auto *lighting = dynamic_cast<const TLightingEnergyItem *>(&source);
    if (!lighting) {
        AssignBase(source);
        return;
    }
    if (lighting == this)
        return;
    // Saved because the defaulted assignment overwrites the pointer too.
    const TProjektOptions *options = m_options;
    *this = *lighting;
    m_options = options;
}

// defaultArea counts only when SystemArea is not above 0. If GetAreas fails, SystemArea keeps its
// former value, and that still goes before defaultArea.
float TLightingEnergyItem::CalculateForBuilding(float specificEnergy, float defaultArea, const EnergyBuilding &building)
{
    eVil = specificEnergy;
    float area = 0, volume = 0;
    if (GetAreas(area, volume, building))
        SystemArea = area;
    Area = SystemArea > 0 ? SystemArea : defaultArea;
    Calculate();
    return Area;
}

void TLightingEnergyItem::CalculateForZone(float illuminanceAreaSum, float systemArea, float area)
{
    // The sum over the area is the weighted mean illuminance: 20 m2 at 500 lx and 80 m2 at 100 lx
    // give 18000, and over 100 m2 that is 180 lx. An area of 0 leaves MV alone, which avoids a
    // division by zero.
    if (Mode == 1 && !(FOptions & IlluminanceEntered) && area > 0)
        MV = illuminanceAreaSum / area;
    SystemArea = systemArea;
    Area = area;
    Calculate();
}

// Clears the results first, so that each early return leaves zeros and not the figures of a
// previous run.
void TLightingEnergyItem::Calculate()
{
    SpecificPrimerEnergy = 0;
    Sus = 0;
    EnergyConsumptions.Clear();
    const int norm = EnergyCalculationNorm(m_options);
    const float ev = GetPrimaryEnergyFactor(EnergySource::Electric, norm, 0);
    const float esus = GetEnergySourceEsus(m_options, EnergySource::Electric, norm);
    // With eVil 8, LightingFactor 0.5, ev 2.5 and Area 100 the specific primary energy is 10 per
    // m2, while the consumption, entered for the whole area, is 400.
    if (Mode == 0) {
        SpecificPrimerEnergy = eVil * LightingFactor * ev;
        Sus = eVil * LightingFactor * esus;
        EnergyConsumptions.AddConsumption(EnergySource::Electric, Area * eVil * LightingFactor, ev);
        return;
    }
    if (Mode != 1)
        return;
    // The illuminance of a place is a number of the data file, never a
    // translated text.
    float illuminance = 0;
    if ((FOptions & IlluminanceEntered) && MVType >= 0 && LightingPlaceIlluminance(MVType, illuminance))
        MV = illuminance;
    // An index of -1 or past the table leaves the value as stored, which is how a typed factor
    // survives.
    auto pick = [](auto &table, qint16 type, float &value) {
        if (type >= 0 && size_t(type) < table.size())
            value = table[size_t(type)];
    };
    pick(FHTable, FHType, FH);
    pick(EtaVilTable, EtaVilType, EtaVil);
    pick(FfeTable, FfeType, Ffe);
    pick(FkihasznTable, FkihasznType, Fkihaszn);
    // Must follow the pick of Fkihaszn, since the column derives from it. FkihasznType 8 gives
    // 0.3, hence column 3, which in row 0 is 0.9.
    if (FszabType >= 0 && FszabType < FszabRows) {
        // From the stored single-precision value, widened: 0.7f (just below
        // 0.7) is column 6.
        const int column = int(double(Fkihaszn) * 10.0);
        if (column >= 0 && column < FszabColumns)
            Fszab = FszabTable[FszabType][column];
    }
    if (tType >= 0 && size_t(tType) < HoursTable.size()) {
        tnappal = HoursTable[size_t(tType)].first;
        tejjel = HoursTable[size_t(tType)].second;
    }
    pick(FnappalTable, FnappalType, Fnappal);
    // Both are divisors below. Negating the test also catches NaN, and the cleared results then
    // stand.
    if (!(FH > 0 && EtaVil > 0))
        return;
    // lx over lm/W gives W/m2, and the 1000 turns watt-hours into kWh. MV 300, FH 75 and EtaVil
    // 0.5 give 8 W/m2; with 2250 and 250 hours and the other factors at 1 that makes 20 kWh/m2a.
    const float power = MV / (FH * EtaVil);
    float e = Ffe * power * Fszab * (tnappal * Fnappal + tejjel) / 1000;
    // Fixed amounts added after the product, so no factor scales them: both options together raise
    // 20 to 22.5.
    if (FOptions & EmergencyLighting)
        e += EmergencyEnergy;
    if (FOptions & Standby)
        e += StandbyEnergy;
    // e is per m2, so the consumption and the table get Area * e while SpecificPrimerEnergy stays
    // per m2. Sus remains 0 in this mode.
    EnergyConsumptions.AddConsumption(EnergySource::Electric, Area * e, ev);
    PrepareConsumptionTable();
    EnergyConsumptions.AddTableItem(7, Area * e, 1, 0);
    EnergyConsumptions.SumTable(m_options, Area);
    SpecificPrimerEnergy = ev * e;
}

// Ties the kind to a factory, so that code knowing only EnergyKind::Lighting can create the item
// with its context.
void RegisterLightingEnergyKind()
{
    RegisterEnergyItemKind(EnergyKind::Lighting,
                           [](const ProjectContext &c) { return std::make_unique<TLightingEnergyItem>(c); });
}
