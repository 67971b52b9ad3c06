/*
 * Calculates the energy use of a heating system from its specific heat demand, its loss terms and
 * its generators, and moves the system to and from records and XML. CalculateForBuilding and
 * CalculateForZone set the demand and the areas and then run Calculate, which clears the old
 * results, sums up the generators, reads the loss tables and shares the need out. Mode selects the
 * method: 0 adds a regulation loss to the demand, while higher values multiply the demand by a
 * regulation factor. The readers fill the same fields, and CheckRanges then checks the chosen
 * rows. Gap and table checks follow the same Mode split as the calculation.
 */
#include "EnergyXmlValues.h"
#include "HeatingEnergyItem.h"

#include "EnergySourceTypes.h"
#include "SystemLossFit.h"

#include "climate/ChartData.h"
#include "core/Languages.h"
#include "core/ParseValue.h"
#include "core/Stream.h"
#include "core/XmlNodeHelpers.h"
#include "model/buildings/EnergyBuilding.h"
#include "platform/XmlPullParser.h"
#include "storage/ProjektOptions.h"

#include <cmath>

namespace {

// Loss-function families of the heating terms.
constexpr int FamilyQfh = 2;
// The number selects the loss function, and the chosen row selects the line within it. The same
// family must be used in CheckRanges, Calculate and CheckLossTables.
constexpr int FamilyQfv = 3;
constexpr int FamilyQft = 4;
// Read with the row of the qft choice: one choice gives both the heat loss qft and the auxiliary
// energy Eft, so Eft has no row or user flag of its own.
constexpr int FamilyEft = 5;
constexpr int FamilyEfsz = 6;

} // namespace

THeatingEnergyItem::THeatingEnergyItem(const ProjectContext &context)
    : TGeneratorEnergyItem(EnergyKind::Heating, context)
{
}

// Copying the item's own fields is left to Assign, here and in the assignment operator. A field
// added to the class but not to Assign would be lost in copies.
THeatingEnergyItem::THeatingEnergyItem(const THeatingEnergyItem &source) : TGeneratorEnergyItem(source)
{
    Assign(source);
}

THeatingEnergyItem &THeatingEnergyItem::operator=(const THeatingEnergyItem &source)
{
    Assign(source);
    return *this;
}

// Types 0 and 1 are described by five parts, 2 and 3 by one. Type 4 has none: its RegValue is used
// as it stands. Loops over the chosen parts take their limit from here, whereas the stored forms
// carry all RegulationParts slots.
int THeatingEnergyItem::RegulationPartCount(int systemType)
{
    switch (systemType) {
    case 0:
    case 1:
        return 5;
    case 2:
    case 3:
        return 1;
    default:
        return 0;
    }
}

// The base part is copied from any kind of system. The heating fields follow only when the source
// is a heating system too and not this very object.
void THeatingEnergyItem::Assign(const TEnergyItem &source)
{
    AssignBase(source);
    const auto *s = dynamic_cast<const THeatingEnergyItem *>(&source);
    if (!s || s == this)
        return;
    UserFlags = s->UserFlags;
    SpecificHeatingEnergy = s->SpecificHeatingEnergy;
    Stokers = s->Stokers;
    qfhType = s->qfhType;
    qfhDescription = s->qfhDescription;
    qfh = s->qfh;
    qfvType = s->qfvType;
    qfvDescription = s->qfvDescription;
    qfv = s->qfv;
    qftType = s->qftType;
    qftDescription = s->qftDescription;
    qft = s->qft;
    Eft = s->Eft;
    EfszType = s->EfszType;
    EfszDescription = s->EfszDescription;
    Efsz = s->Efsz;
    BivalenceCalc = s->BivalenceCalc;
    SystemType = s->SystemType;
    RegPartTypes = s->RegPartTypes;
    RegPartValues = s->RegPartValues;
    RegDescription = s->RegDescription;
    RegValue = s->RegValue;
}

bool THeatingEnergyItem::HasDiagram() const
{
    return (BivalenceCalc.Flags & TBivalence::Print) != 0;
}

bool THeatingEnergyItem::GetDiagram(ChartData &chart, const TDiagramContext &context) const
{
    // The load-duration chart, from a calculation on a copy of the record:
    // the item keeps its stored results.
    if (!HasDiagram() || !context.Climate)
        return false;
    TBivalence record = BivalenceCalc;
    BivalenceCharts charts;
    // The caller's chart is assigned only after the calculation has succeeded, so a false return
    // leaves it as it was.
    if (!CalculateBivalence(record, charts, HourlyDegreeHours(*context.Climate)))
        return false;
    chart = BivalenceDurationChart(charts);
    return true;
}

// All slots are written, whatever SystemType uses, which keeps the layout of the block fixed. A
// type with one part still stores the rows and values of the others.
void THeatingEnergyItem::WriteEkmBlock(MyMemoryStream &stream, bool withWFinal) const
{
    StreamWriteShort(stream, SystemType);
    for (int i = 0; i < RegulationParts; ++i) {
        StreamWriteShort(stream, RegPartTypes[size_t(i)]);
        StreamWriteFloat(stream, RegPartValues[size_t(i)]);
    }
    stream.WriteString(RegDescription);
    StreamWriteFloat(stream, RegValue);
    if (withWFinal)
        StreamWriteFloat(stream, WFinal);
}

// The flag must match the form being read: the chunk ends with WFinal, the flat form does not have
// it. A wrong flag would shift everything read after the block.
void THeatingEnergyItem::ReadEkmBlock(MyMemoryStream &stream, bool withWFinal)
{
    StreamReadShort(stream, SystemType);
    for (int i = 0; i < RegulationParts; ++i) {
        StreamReadShort(stream, RegPartTypes[size_t(i)]);
        StreamReadFloat(stream, RegPartValues[size_t(i)]);
    }
    stream.ReadString(RegDescription);
    StreamReadFloat(stream, RegValue);
    if (withWFinal)
        StreamReadFloat(stream, WFinal);
}

bool THeatingEnergyItem::WriteStream(MyMemoryStream &stream) const
{
    // A stored bivalence record is marked; the mark is never cleared here.
    const qint16 userFlags = (BivalenceCalc.Flags & TBivalence::HasData) != 0 ? qint16(UserFlags | StoredBivalence)
                                                                              : UserFlags;
    qint64 chunk = StreamBeginChunk(stream, 1);
    // The marked local copy of the flags is written, not the member, as the method is const. The
    // losses then go out in the order in which ReadFlatHeader takes them.
    WriteMainHead(stream, userFlags);
    WriteLossChoice(stream, qfhType, qfhDescription, qfh);
    WriteLossChoice(stream, qfvType, qfvDescription, qfv);
    WriteLossChoice(stream, qftType, qftDescription, qft);
    StreamWriteFloat(stream, Eft);
    WriteLossChoice(stream, EfszType, EfszDescription, Efsz);
    WriteMainTail(stream, SpecificHeatingEnergy);
    StreamEndChunk(stream, chunk);
    WriteGeneratorChunks(stream);
    // Tests the local flags, so a mark already present in UserFlags also brings the chunk, even if
    // the record's own HasData bit is not set. Mark and chunk thus go together.
    if (userFlags & StoredBivalence) {
        chunk = StreamBeginChunk(stream, 5);
        BivalenceCalc.WriteStream(stream);
        StreamEndChunk(stream, chunk);
    }
    TZoneAreaClass::WriteStream(stream, 4, 7);
    // Mode 0 does not use the regulation choices, so they are not stored for it.
    if (Mode >= 1) {
        chunk = StreamBeginChunk(stream, 6);
        WriteEkmBlock(stream, true);
        StreamEndChunk(stream, chunk);
    }
    StreamEndRecord(stream);
    return true;
}

// UserFlags has to be read here, ahead of the rest, because ReadStream decides by it whether a
// bivalence record follows in a flat form.
void THeatingEnergyItem::ReadFlatHeader(MyMemoryStream &stream)
{
    ReadMainHead(stream, UserFlags);
    ReadLossChoice(stream, qfhType, qfhDescription, qfh);
    ReadLossChoice(stream, qfvType, qfvDescription, qfv);
    ReadLossChoice(stream, qftType, qftDescription, qft);
    StreamReadFloat(stream, Eft);
    ReadLossChoice(stream, EfszType, EfszDescription, Efsz);
    StreamReadFloat(stream, SpecificPrimerEnergy);
}

bool THeatingEnergyItem::ReadStream(MyMemoryStream &stream, qint16 version, qint16 form)
{
    // Generators, zones and rooms are emptied so that reading into a used item does not mix old
    // entries with new ones. Mode goes back to 0 because a flat form without links does not store
    // it.
    Stokers.clear();
    Zones.clear();
    Rooms.clear();
    Mode = 0;
    if (form != ChunkedForm) {
        ReadFlatOpening(stream, version, SpecificHeatingEnergy);
        // A flat record has no tags, so this bit is the only sign that the bivalence data stands
        // before the generators. Skipping the test would make the generators start at the wrong
        // place.
        if (UserFlags & StoredBivalence)
            BivalenceCalc.ReadStream(stream);
        ReadFlatGenerators(stream, version);
        if (form == FlatFormWithLinks) {
            StreamReadShort(stream, Mode);
            // The condition mirrors the writing side: the regulation block exists only from Mode 1
            // up.
            if (Mode >= 1)
                ReadEkmBlock(stream, false);
        }
        ReadBaseStream(stream, version, form);
        CheckRanges();
        return true;
    }
    // Chunks are told apart by tag, so their order does not matter here and the bivalence data
    // needs no flag test. Tags other than 5 and 6 go to the reader shared with the other generator
    // systems.
    ChunkReader chunks(stream);
    while (chunks.Next()) {
        switch (chunks.Tag()) {
        case 5:
            BivalenceCalc.ReadStream(stream);
            break;
        case 6:
            ReadEkmBlock(stream, true);
            break;
        default:
            ReadGeneratorChunk(chunks.Tag(), stream, version, SpecificHeatingEnergy);
            break;
        }
    }
    // Has to wait for the last chunk, since SystemType and the part rows arrive in a chunk of
    // their own.
    CheckRanges();
    return true;
}

// Replaces each chosen row with the checked one. The row for Eft needs no separate check, being
// that of qft.
void THeatingEnergyItem::CheckRanges()
{
    qfhType = CheckedLossType(FamilyQfh, qfhType, QStringLiteral("qfhType"));
    qfvType = CheckedLossType(FamilyQfv, qfvType, QStringLiteral("qfvType"));
    qftType = CheckedLossType(FamilyQft, qftType, QStringLiteral("qftType"));
    EfszType = CheckedLossType(FamilyEfsz, EfszType, QStringLiteral("EfszType"));
    // Must be settled before the loop below, which takes both the number of parts and their tables
    // from SystemType. A stored 7 becomes 0, and then five parts are checked as those of type 0.
    if (SystemType < 0 || SystemType > 4) {
        CheckedRegulationType(-1, SystemType, SystemType, QStringLiteral("SystemType"));
        SystemType = 0;
    }
    for (int i = 0; i < RegulationPartCount(SystemType); ++i)
        RegPartTypes[size_t(i)] = CheckedRegulationType(SystemType, i, RegPartTypes[size_t(i)], QStringLiteral("RegPart"));
}

void THeatingEnergyItem::WriteXML(XmlNode parent, const QString &suffix, const TProjektOptions *options) const
{
    XmlNode e = parent.AddChild(QStringLiteral("Kalvend32HeatingSystemItem") + suffix);
    // The returned flag is handed on to the generators, so they follow the base in whether results
    // are written.
    const bool results = WriteBaseXML(e, suffix, options);
    for (const TStokerItem &s : Stokers)
        s.WriteXML(e, QString(), results);
    auto text = [&e](const char *name, const QString &value) { AddXmlTextChild(e, QString::fromLatin1(name), value, true); };
    auto number = [&e](const char *name, float value) { AddXmlFloatChild(e, QString::fromLatin1(name), value); };
    text("UserFlags", QString::number(UserFlags));
    number("SpecificHeatingEnergy", SpecificHeatingEnergy);
    WriteLossChoiceXml(e, "qfhType", "qfhDescription", qfhType, qfhDescription, UserFlags & UserQfh, "IDS_QFH+");
    number("qfh", qfh);
    WriteLossChoiceXml(e, "qfvType", "qfvDescription", qfvType, qfvDescription, UserFlags & UserQfv, "IDS_QFV+");
    number("qfv", qfv);
    WriteLossChoiceXml(e, "qftType", "qftDescription", qftType, qftDescription, UserFlags & UserQft, "IDS_QFT+");
    number("qft", qft);
    number("Eft", Eft);
    WriteLossChoiceXml(e, "EfszType", "EfszDescription", EfszType, EfszDescription, UserFlags & UserEfsz,
                       "IDS_QFSZ+");
    number("Efsz", Efsz);
    // The element appears only when there is data; its presence tells a reader enough, so the
    // flags are written above without adding the mark.
    if (BivalenceCalc.Flags & TBivalence::HasData)
        BivalenceCalc.WriteXML(e);
    if (Mode > 0) {
        text("SystemType", QString::number(SystemType));
        // Each slot carries its index, so the readers can place it without relying on the order of
        // the elements.
        for (int i = 0; i < RegulationParts; ++i) {
            XmlNode part = e.AddChild(QStringLiteral("RegPart"));
            WriteXmlAttrInt(part, QStringLiteral("Index"), i);
            WriteXmlAttrInt(part, QStringLiteral("Type"), RegPartTypes[size_t(i)]);
            WriteXmlAttrFloat(part, QStringLiteral("Value"), RegPartValues[size_t(i)]);
        }
        text("RegDescription", RegDescription);
        number("RegValue", RegValue);
    }
}

namespace {

// One named value of the heating element; false for another name.
bool SetHeatingField(THeatingEnergyItem &h, const QString &name, const QString &text)
{
    // Names are matched exactly. SpecificHeatingEnergy is not in the chain; the two XML readers
    // deal with it themselves.
    if (name == QLatin1String("UserFlags"))
        h.UserFlags = EnergyXmlShort(text);
    else if (name == QLatin1String("qfhType"))
        h.qfhType = EnergyXmlShort(text);
    else if (name == QLatin1String("qfvType"))
        h.qfvType = EnergyXmlShort(text);
    else if (name == QLatin1String("qftType"))
        h.qftType = EnergyXmlShort(text);
    else if (name == QLatin1String("EfszType"))
        h.EfszType = EnergyXmlShort(text);
    else if (name == QLatin1String("SystemType"))
        h.SystemType = EnergyXmlShort(text);
    else if (name == QLatin1String("qfhDescription"))
        h.qfhDescription = text;
    else if (name == QLatin1String("qfvDescription"))
        h.qfvDescription = text;
    else if (name == QLatin1String("qftDescription"))
        h.qftDescription = text;
    else if (name == QLatin1String("EfszDescription"))
        h.EfszDescription = text;
    else if (name == QLatin1String("RegDescription"))
        h.RegDescription = text;
    else if (name == QLatin1String("qfh"))
        h.qfh = EnergyXmlFloat(text);
    else if (name == QLatin1String("qfv"))
        h.qfv = EnergyXmlFloat(text);
    else if (name == QLatin1String("qft"))
        h.qft = EnergyXmlFloat(text);
    else if (name == QLatin1String("Eft"))
        h.Eft = EnergyXmlFloat(text);
    else if (name == QLatin1String("Efsz"))
        h.Efsz = EnergyXmlFloat(text);
    else if (name == QLatin1String("RegValue"))
        h.RegValue = EnergyXmlFloat(text);
    else
        return false;
    return true;
}

} // namespace

bool THeatingEnergyItem::ReadXML(XmlPullParser &parser)
{
    Mode = 0;
    auto element = [&](const QString &name, bool emptyTag) {
        if (name == QLatin1String("StokerItem")) {
            // An empty tag has no content to read, so it adds no generator.
            if (!emptyTag) {
                TStokerItem s;
                s.ReadXML(parser);
                Stokers.append(s);
            }
        } else if (name == QLatin1String("BivalenceCalc")) {
            BivalenceCalc.ReadXML(parser);
        } else if (name == QLatin1String("RegPart")) {
            const qint32 index = StrToInt(parser.Attribute(QStringLiteral("Index")));
            // An index outside the slots is ignored, which keeps the array access below within
            // bounds.
            if (index >= 0 && index < RegulationParts) {
                RegPartTypes[size_t(index)] = EnergyXmlShort(parser.Attribute(QStringLiteral("Type")));
                RegPartValues[size_t(index)] = EnergyXmlFloat(parser.Attribute(QStringLiteral("Value")));
            }
        }
    };
    auto text = [&](const QString &name, const QString &value) {
        if (name != QLatin1String("SpecificHeatingEnergy"))
            SetHeatingField(*this, name, value);
    };
    // On failure the fields read so far stay in the item, and their rows have not been through
    // CheckRanges.
    if (!ReadKindXML(parser, element, text))
        return false;
    CheckRanges();
    return true;
}

bool THeatingEnergyItem::ReadXMLNode(const XmlNode &node)
{
    Mode = 0;
    // Returning false tells the caller that the element is not one of the kind's own.
    auto element = [&](const QString &name, const XmlNode &child) {
        if (name == QLatin1String("StokerItem")) {
            TStokerItem s;
            s.ReadXMLNode(child);
            Stokers.append(s);
        } else if (name == QLatin1String("BivalenceCalc")) {
            BivalenceCalc.ReadXMLNode(child);
        } else if (name == QLatin1String("RegPart")) {
            // Starts at -1 so that a part without an index fails the test below instead of
            // overwriting slot 0.
            qint32 index = -1;
            ReadXmlAttrInt(child, QStringLiteral("Index"), index);
            if (index >= 0 && index < RegulationParts) {
                ReadXmlAttrShort(child, QStringLiteral("Type"), RegPartTypes[size_t(index)]);
                ReadXmlAttrFloat(child, QStringLiteral("Value"), RegPartValues[size_t(index)]);
            }
        } else {
            return false;
        }
        return true;
    };
    auto value = [&](const QString &name, const QString &text) {
        if (name == QLatin1String("SpecificHeatingEnergy"))
            SpecificHeatingEnergy = EnergyXmlFloat(text);
        else
            SetHeatingField(*this, name, text);
    };
    ReadKindXMLNode(node, element, value);
    CheckRanges();
    return true;
}

// Turns the item into a reference system with a single gas generator. Only choices are made here;
// the results come from a later calculation. Clearing UserFlags matters, as a leftover flag would
// keep a typed loss in place of the table value.
void THeatingEnergyItem::SetReferenceSystem(const EnergyBuilding &building)
{
    Mode = 1;
    UserFlags = 0;
    Stokers.clear();
    TStokerItem gas;
    gas.Type = TStokerItem::Heating;
    gas.EnergySourceType = EnergySource::Gas;
    gas.CkType = building.HasReferenceFlag(EnergyBuilding::HeatingStokerIn2023) ? 6 : 3;
    // The project's norm is that of the 2023 rules whenever reference
    // systems are made; the factor of Gas is the same under every norm.
    gas.PrimerEnergyMultiplier = GetPrimaryEnergyFactor(EnergySource::Gas, 8, 0);
    // The same choice of area as in TableArea: TotalArea when given, otherwise Area. It comes
    // after CkType is set.
    gas.SetTableValues(1, TotalArea > 0 ? TotalArea : Area);
    Stokers.append(gas);
    // qfhType is left alone, because Mode 1 works with the regulation factor instead of qfh.
    qfvType = building.HasReferenceFlag(EnergyBuilding::HeatingTubesIn2023) ? 6 : 2;
    qftType = 4;
    EfszType = 9;
    // Type 0 has five parts, matching the five rows set on the next line; the last of them depends
    // on the building.
    SystemType = 0;
    RegPartTypes = {2, 2, 1, 2, qint16(building.HasReferenceFlag(EnergyBuilding::MoreAs10Rad) ? 11 : 8)};
}

// Area is what the specific values are multiplied by. If the areas cannot be determined,
// SystemArea keeps its previous value; if it is not positive, defaultArea steps in, so 0 with a
// default of 120 gives an Area of 120.
bool THeatingEnergyItem::CalculateForBuilding(float qf, float defaultArea, const EnergyBuilding &building,
                                              const TProjektOptions *options)
{
    SpecificHeatingEnergy = qf;
    float area = 0, volume = 0;
    if (GetAreas(area, volume, building))
        SystemArea = area;
    Area = SystemArea > 0 ? SystemArea : defaultArea;
    return Calculate(options);
}

// Takes both areas as they come, without the fallback of the building variant.
bool THeatingEnergyItem::CalculateForZone(float qf, float systemArea, float area, const TProjektOptions *options)
{
    SpecificHeatingEnergy = qf;
    SystemArea = systemArea;
    Area = area;
    return Calculate(options);
}

bool THeatingEnergyItem::Calculate(const TProjektOptions *options)
{
    const int norm = EnergyCalculationNorm(options);
    // Done before the first possible failure, so shares that do not add up to 1 leave empty
    // results rather than old ones.
    ClearResults();
    const double x = TableArea();
    TGeneratorSums g;
    if (!AccumulateGenerators(x, norm, options, g))
        return false;

    // The terms both methods need. qfh is missing on purpose of the split: it is read in the Mode
    // 0 branch alone. Typed values pass through unchanged.
    auto tableValues = [&] {
        TableLoss(qfv, UserFlags & UserQfv, FamilyQfv, qfvType, x);
        TableLoss(qft, UserFlags & UserQft, FamilyQft, qftType, x);
        TableLoss(Eft, UserFlags & UserQft, FamilyEft, qftType, x);
        TableLoss(Efsz, UserFlags & UserEfsz, FamilyEfsz, EfszType, x);
    };
    const float ev = GetPrimaryEnergyFactor(EnergySource::Electric, norm, 0);
    const float q = SpecificHeatingEnergy;

    if (Mode == 0) {
        TableLoss(qfh, UserFlags & UserQfh, FamilyQfh, qfhType, x);
        tableValues();
        const float evSus = GetEnergySourceEsus(options, EnergySource::Electric, norm);
        // Heat and auxiliary energy are weighted separately. With q 100, qfh 5, qfv 3 and qft 2, e
        // is 110; at a generator factor of 1.1, auxiliary energy of 2 and an electricity factor of
        // 2.5, the primary energy is 110 * 1.1 + 2 * 2.5 = 126.
        const float e = q + qfh + qfv + qft;
        const float aux = Efsz + Eft + g.Auxiliary;
        SpecificPrimerEnergy = e * g.Primary + aux * ev;
        Sus = evSus * aux + e * g.Sustainable;
        // A negative demand can outweigh the losses. The value is then cut to 0 and the call still
        // succeeds, but nothing is shared out, so the consumption record stays empty.
        if (SpecificPrimerEnergy < 0) {
            SpecificPrimerEnergy = 0;
            return true;
        }
        // WFinal must be set before ShareOutNeed, which enters it as network electricity.
        // Continuing the numbers above with an Area of 100, it is 200 and the need shared out is
        // 11000.
        WFinal = aux * Area;
        ShareOutNeed(Area * e, norm, ev);
        return true;
    }

    // For type 4 RegValue is an input and must survive; for the others it is rebuilt from the
    // table values of the parts.
    if (SystemType != 4) {
        RegValue = 0;
        bool missing = false;
        for (int i = 0; i < RegulationPartCount(SystemType); ++i) {
            const qint16 type = RegPartTypes[size_t(i)];
            // A part not chosen does not end the loop, so the values of the chosen parts are still
            // refreshed.
            if (type < 0) {
                missing = true;
                continue;
            }
            RegPartValues[size_t(i)] = GetRegulationPartValue(SystemType, i, type, x);
            RegValue += RegPartValues[size_t(i)];
        }
        // An incomplete sum would make the factor too small, so 1 is used and the demand enters
        // unchanged.
        if (missing)
            RegValue = 1;
    }
    tableValues();
    // The factor takes the place of the added qfh: q 100 with a RegValue of 1.08, qfv 3 and qft 2
    // gives 108 + 3 + 2 = 113.
    const float e = q * RegValue + qfv + qft;
    WFinal = (Efsz + Eft + g.Auxiliary) * Area;
    ShareOutNeed(Area * e, norm, ev);
    // Follows ShareOutNeed because it sums the rows of the generators that were filled there.
    SumConsumptionTable(options);
    return true;
}

// Lists the same family, row and flag combinations as Calculate reads; a term changed there has to
// be changed here too. qftType is checked twice, as its heat loss and its auxiliary energy come
// from different tables.
void THeatingEnergyItem::CheckLossTables(TMissingLossTables &tables) const
{
    if (Mode == 0)
        tables.Check(FamilyQfh, qfhType, UserFlags & UserQfh);
    tables.Check(FamilyQfv, qfvType, UserFlags & UserQfv);
    tables.Check(FamilyQft, qftType, UserFlags & UserQft);
    tables.Check(FamilyEft, qftType, UserFlags & UserQft);
    tables.Check(FamilyEfsz, EfszType, UserFlags & UserEfsz);
}

// Ties the heating kind to a factory, so code that holds only the kind can create the item.
void RegisterHeatingEnergyItem()
{
    RegisterEnergyItemKind(EnergyKind::Heating,
                           [](const ProjectContext &c) { return std::make_unique<THeatingEnergyItem>(c); });
}

// True when Calculate can form RegValue from all its parts instead of falling back to 1. Slots
// beyond the part count are not looked at: for type 2 only part 0 matters.
bool THeatingEnergyItem::RegulationChosen() const
{
    if (SystemType == 4)
        return true;
    for (int i = 0; i < RegulationPartCount(SystemType); ++i)
        if (RegPartTypes[size_t(i)] < 0)
            return false;
    return true;
}

void THeatingEnergyItem::AddLossGaps(std::vector<TSystemChoiceGap> &gaps) const
{
    if (Mode == 0) {
        AddLossGap(gaps, UserFlags & UserQfh, qfhType, 2);
    } else if (SystemType != 4) {
        // Each open part is a gap of its own, named by type and part: part 3 of type 1 looks up
        // IDS_REGSHEETTITLE_1_3.
        for (int i = 0; i < RegulationPartCount(SystemType); ++i)
            if (RegPartTypes[size_t(i)] < 0)
                gaps.push_back({TSystemChoiceGap::Loss, Languages().TextOrKey(QStringLiteral("IDS_REGSHEETTITLE_%1_%2")
                                                                                  .arg(SystemType)
                                                                                  .arg(i))});
    }
    AddLossGap(gaps, UserFlags & UserQfv, qfvType, 3);
    // This gap stands for Eft as well, which depends on the same row and flag.
    AddLossGap(gaps, UserFlags & UserQft, qftType, 4);
    AddLossGap(gaps, UserFlags & UserEfsz, EfszType, 5);
}
