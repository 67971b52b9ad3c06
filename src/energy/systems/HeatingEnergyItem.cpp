#include "EnergyXmlValues.h"
#include "HeatingEnergyItem.h"

#include "AllowedFuels.h"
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
constexpr int FamilyQfv = 3;
constexpr int FamilyQft = 4;
constexpr int FamilyEft = 5;
constexpr int FamilyEfsz = 6;

int HeatingNorm(const TProjektOptions *options)
{
    return options ? options->Energetic.EPBDCalculationNorm : 0;
}

} // namespace

THeatingEnergyItem::THeatingEnergyItem(const ProjectContext &context) : TEnergyItem(EnergyKind::Heating, context) {}

THeatingEnergyItem::THeatingEnergyItem(const THeatingEnergyItem &source) : TEnergyItem(source)
{
    Assign(source);
}

THeatingEnergyItem &THeatingEnergyItem::operator=(const THeatingEnergyItem &source)
{
    Assign(source);
    return *this;
}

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

bool THeatingEnergyItem::HasData() const
{
    return Mode >= 1 || UseZones != 0;
}

int THeatingEnergyItem::GetStokerCount() const
{
    return std::max(1, int(Stokers.size()));
}

bool THeatingEnergyItem::HasDisallowedFuel(const EnergyBuilding &, TPrintfStringStream &) const
{
    for (const TStokerItem &s : Stokers)
        if (!s.IsFuelAllowed())
            return true;
    return false;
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
    if (!CalculateBivalence(record, charts, HourlyDegreeHours(*context.Climate)))
        return false;
    chart = BivalenceDurationChart(charts);
    return true;
}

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
    stream.WriteString(Name);
    stream.WriteString(Description);
    StreamWriteFloat(stream, SystemArea);
    StreamWriteFloat(stream, TotalArea);
    StreamWriteShort(stream, userFlags);
    StreamWriteShort(stream, qfhType);
    stream.WriteString(qfhDescription);
    StreamWriteFloat(stream, qfh);
    StreamWriteShort(stream, qfvType);
    stream.WriteString(qfvDescription);
    StreamWriteFloat(stream, qfv);
    StreamWriteShort(stream, qftType);
    stream.WriteString(qftDescription);
    StreamWriteFloat(stream, qft);
    StreamWriteFloat(stream, Eft);
    StreamWriteShort(stream, EfszType);
    stream.WriteString(EfszDescription);
    StreamWriteFloat(stream, Efsz);
    StreamWriteFloat(stream, SpecificPrimerEnergy);
    StreamWriteShort(stream, UsingFlag);
    StreamWriteFloat(stream, Area);
    StreamWriteFloat(stream, SpecificHeatingEnergy);
    StreamWriteFloat(stream, Sus);
    StreamWriteShort(stream, UseZones);
    StreamWriteShort(stream, Mode);
    StreamEndChunk(stream, chunk);
    WriteStokerChunks(stream, Stokers, 8);
    WriteConsumptionChunks(stream);
    if (userFlags & StoredBivalence) {
        chunk = StreamBeginChunk(stream, 5);
        BivalenceCalc.WriteStream(stream);
        StreamEndChunk(stream, chunk);
    }
    TZoneAreaClass::WriteStream(stream, 4, 7);
    if (Mode >= 1) {
        chunk = StreamBeginChunk(stream, 6);
        WriteEkmBlock(stream, true);
        StreamEndChunk(stream, chunk);
    }
    StreamEndRecord(stream);
    return true;
}

void THeatingEnergyItem::ReadFlatHeader(MyMemoryStream &stream)
{
    stream.ReadString(Name);
    stream.ReadString(Description);
    StreamReadFloat(stream, SystemArea);
    StreamReadFloat(stream, TotalArea);
    StreamReadShort(stream, UserFlags);
    StreamReadShort(stream, qfhType);
    stream.ReadString(qfhDescription);
    StreamReadFloat(stream, qfh);
    StreamReadShort(stream, qfvType);
    stream.ReadString(qfvDescription);
    StreamReadFloat(stream, qfv);
    StreamReadShort(stream, qftType);
    stream.ReadString(qftDescription);
    StreamReadFloat(stream, qft);
    StreamReadFloat(stream, Eft);
    StreamReadShort(stream, EfszType);
    stream.ReadString(EfszDescription);
    StreamReadFloat(stream, Efsz);
    StreamReadFloat(stream, SpecificPrimerEnergy);
}

bool THeatingEnergyItem::ReadStream(MyMemoryStream &stream, qint16 version, qint16 form)
{
    Stokers.clear();
    Zones.clear();
    Rooms.clear();
    Mode = 0;
    if (form != ChunkedForm) {
        ReadFlatHeader(stream);
        if (version >= 58) {
            StreamReadShort(stream, UsingFlag);
            StreamReadFloat(stream, Area);
            StreamReadFloat(stream, SpecificHeatingEnergy);
        } else {
            UsingFlag = 0;
        }
        if (UserFlags & StoredBivalence)
            BivalenceCalc.ReadStream(stream);
        qint16 count = 0;
        StreamReadShort(stream, count);
        for (int i = 0; i < count; ++i) {
            TStokerItem s;
            s.ReadStream(stream, version, false);
            Stokers.append(s);
        }
        EnergyConsumptions.ReadStream(stream, version, false);
        if (form == FlatFormWithLinks) {
            StreamReadShort(stream, Mode);
            if (Mode >= 1)
                ReadEkmBlock(stream, false);
        }
        ReadBaseStream(stream, version, form);
        CheckRanges();
        return true;
    }
    ChunkReader chunks(stream);
    while (chunks.Next()) {
        switch (chunks.Tag()) {
        case 1:
            ReadFlatHeader(stream);
            StreamReadShort(stream, UsingFlag);
            StreamReadFloat(stream, Area);
            StreamReadFloat(stream, SpecificHeatingEnergy);
            StreamReadFloat(stream, Sus);
            StreamReadShort(stream, UseZones);
            StreamReadShort(stream, Mode);
            break;
        case 2:
        case 8:
            ReadStokerChunk(stream, version, chunks.Tag() == 8, Stokers);
            break;
        case 3:
            EnergyConsumptions.ReadStream(stream, version, false);
            break;
        case 5:
            BivalenceCalc.ReadStream(stream);
            break;
        case 6:
            ReadEkmBlock(stream, true);
            break;
        default:
            ReadBaseChunk(chunks.Tag(), stream, version);
            break;
        }
    }
    CheckRanges();
    return true;
}

void THeatingEnergyItem::CheckRanges()
{
    qfhType = CheckedLossType(FamilyQfh, qfhType, QStringLiteral("qfhType"));
    qfvType = CheckedLossType(FamilyQfv, qfvType, QStringLiteral("qfvType"));
    qftType = CheckedLossType(FamilyQft, qftType, QStringLiteral("qftType"));
    EfszType = CheckedLossType(FamilyEfsz, EfszType, QStringLiteral("EfszType"));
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
    WriteBaseXML(e, options);
    for (const TStokerItem &s : Stokers)
        s.WriteXML(e, QString());
    auto text = [&e](const char *name, const QString &value) { AddXmlTextChild(e, QString::fromLatin1(name), value, true); };
    auto number = [&e](const char *name, float value) { AddXmlFloatChild(e, QString::fromLatin1(name), value); };
    auto typed = [&](const char *typeName, const char *descriptionName, qint16 type, const QString &description,
                     qint16 bit, const char *listKey) {
        const bool user = (UserFlags & bit) != 0;
        text(typeName, QString::number(user ? -1 : type));
        text(descriptionName, user ? description : Tr(QString::fromLatin1(listKey) + QString::number(type)));
    };
    text("UserFlags", QString::number(UserFlags));
    number("SpecificHeatingEnergy", SpecificHeatingEnergy);
    typed("qfhType", "qfhDescription", qfhType, qfhDescription, UserQfh, "IDS_QFH+");
    number("qfh", qfh);
    typed("qfvType", "qfvDescription", qfvType, qfvDescription, UserQfv, "IDS_QFV+");
    number("qfv", qfv);
    typed("qftType", "qftDescription", qftType, qftDescription, UserQft, "IDS_QFT+");
    number("qft", qft);
    number("Eft", Eft);
    typed("EfszType", "EfszDescription", EfszType, EfszDescription, UserEfsz, "IDS_QFSZ+");
    number("Efsz", Efsz);
    if (BivalenceCalc.Flags & TBivalence::HasData)
        BivalenceCalc.WriteXML(e);
    if (Mode > 0) {
        text("SystemType", QString::number(SystemType));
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
            if (!emptyTag) {
                TStokerItem s;
                s.ReadXML(parser);
                Stokers.append(s);
            }
        } else if (name == QLatin1String("BivalenceCalc")) {
            BivalenceCalc.ReadXML(parser);
        } else if (name == QLatin1String("RegPart")) {
            const qint32 index = StrToInt(parser.Attribute(QStringLiteral("Index")));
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
    if (!ReadKindXML(parser, element, text))
        return false;
    CheckRanges();
    return true;
}

bool THeatingEnergyItem::ReadXMLNode(const XmlNode &node)
{
    Mode = 0;
    auto element = [&](const QString &name, const XmlNode &child) {
        if (name == QLatin1String("StokerItem")) {
            TStokerItem s;
            s.ReadXMLNode(child);
            Stokers.append(s);
        } else if (name == QLatin1String("BivalenceCalc")) {
            BivalenceCalc.ReadXMLNode(child);
        } else if (name == QLatin1String("RegPart")) {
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
    gas.SetTableValues(1, TotalArea > 0 ? TotalArea : Area);
    Stokers.append(gas);
    qfvType = building.HasReferenceFlag(EnergyBuilding::HeatingTubesIn2023) ? 6 : 2;
    qftType = 4;
    EfszType = 9;
    SystemType = 0;
    RegPartTypes = {2, 2, 1, 2, qint16(building.HasReferenceFlag(EnergyBuilding::MoreAs10Rad) ? 11 : 8)};
}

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

bool THeatingEnergyItem::CalculateForZone(float qf, float systemArea, float area, const TProjektOptions *options)
{
    SpecificHeatingEnergy = qf;
    SystemArea = systemArea;
    Area = area;
    return Calculate(options);
}

bool THeatingEnergyItem::Calculate(const TProjektOptions *options)
{
    const int norm = HeatingNorm(options);
    SpecificPrimerEnergy = 0;
    Sus = 0;
    EnergyConsumptions.Clear();
    const double x = TotalArea > 0 ? TotalArea : Area;
    float shareSum = 0, a = 0, b = 0, c = 0;
    for (TStokerItem &s : Stokers)
        s.Accumulate(Mode, x, shareSum, a, b, c, norm, options);
    if (std::fabs(1 - shareSum) > 0.0001f)
        return false;

    auto tableValues = [&] {
        if (!(UserFlags & UserQfv) && qfvType >= 0)
            qfv = GetSystemLossFit(Mode, FamilyQfv, qfvType, x);
        if (!(UserFlags & UserQft) && qftType >= 0) {
            qft = GetSystemLossFit(Mode, FamilyQft, qftType, x);
            Eft = GetSystemLossFit(Mode, FamilyEft, qftType, x);
        }
        if (!(UserFlags & UserEfsz) && EfszType >= 0)
            Efsz = GetSystemLossFit(Mode, FamilyEfsz, EfszType, x);
    };
    const float ev = GetPrimaryEnergyFactor(EnergySource::Electric, norm, 0);
    const float q = SpecificHeatingEnergy;

    if (Mode == 0) {
        if (!(UserFlags & UserQfh) && qfhType >= 0)
            qfh = GetSystemLossFit(Mode, FamilyQfh, qfhType, x);
        tableValues();
        const float evSus = GetEnergySourceEsus(options, EnergySource::Electric, norm);
        const float e = q + qfh + qfv + qft;
        const float aux = Efsz + Eft + b;
        SpecificPrimerEnergy = e * a + aux * ev;
        Sus = evSus * aux + e * c;
        if (SpecificPrimerEnergy < 0) {
            SpecificPrimerEnergy = 0;
            return true;
        }
        const float need = Area * e;
        for (TStokerItem &s : Stokers)
            s.CalcConsumption(need, EnergyConsumptions, norm);
        WFinal = aux * Area;
        EnergyConsumptions.AddConsumption(EnergySource::Electric, WFinal, ev);
        return true;
    }

    if (SystemType != 4) {
        RegValue = 0;
        bool missing = false;
        for (int i = 0; i < RegulationPartCount(SystemType); ++i) {
            const qint16 type = RegPartTypes[size_t(i)];
            if (type < 0) {
                missing = true;
                continue;
            }
            RegPartValues[size_t(i)] = GetRegulationPartValue(SystemType, i, type, x);
            RegValue += RegPartValues[size_t(i)];
        }
        if (missing)
            RegValue = 1;
    }
    tableValues();
    const float e = q * RegValue + qfv + qft;
    const float need = Area * e;
    for (TStokerItem &s : Stokers)
        s.CalcConsumption(need, EnergyConsumptions, norm);
    WFinal = (Efsz + Eft + b) * Area;
    EnergyConsumptions.AddConsumption(EnergySource::Electric, WFinal, ev);
    PrepareConsumptionTable();
    for (const TStokerItem &s : Stokers)
        s.AddToTable(EnergyConsumptions);
    EnergyConsumptions.SumTable(options, Area);
    return true;
}

QStringList THeatingEnergyItem::MissingLossTables() const
{
    QStringList texts;
    auto check = [&](int family, qint16 type, bool user) {
        if (!user && type >= 0 && SystemLossRecordCount(Mode, family) > 0 && !HasSystemLossRecord(Mode, family, type))
            texts << SystemLossTableName(Mode, family, type);
    };
    if (Mode == 0)
        check(FamilyQfh, qfhType, UserFlags & UserQfh);
    check(FamilyQfv, qfvType, UserFlags & UserQfv);
    check(FamilyQft, qftType, UserFlags & UserQft);
    check(FamilyEft, qftType, UserFlags & UserQft);
    check(FamilyEfsz, EfszType, UserFlags & UserEfsz);
    for (const TStokerItem &s : Stokers) {
        check(s.CkFamily(), s.CkType, s.UserDefined != 0);
        if (s.QkvFamily() >= 0)
            check(s.QkvFamily(), s.CkType, s.UserDefined != 0);
    }
    texts.removeDuplicates();
    return texts;
}

void RegisterHeatingEnergyItem()
{
    RegisterEnergyItemKind(EnergyKind::Heating,
                           [](const ProjectContext &c) { return std::make_unique<THeatingEnergyItem>(c); });
}

std::vector<TSystemChoiceGap> THeatingEnergyItem::MissingChoices() const
{
    std::vector<TSystemChoiceGap> gaps;
    if (std::fabs(1 - GeneratorShareSum(Stokers)) > 0.0001f)
        gaps.push_back({TSystemChoiceGap::Coverage, SystemChoiceGapName(0)});
    const auto loss = [&](bool user, qint16 type, int name) {
        if (!user && type < 0)
            gaps.push_back({TSystemChoiceGap::Loss, SystemChoiceGapName(name)});
    };
    if (Mode == 0) {
        loss(UserFlags & UserQfh, qfhType, 2);
    } else if (SystemType != 4) {
        for (int i = 0; i < RegulationPartCount(SystemType); ++i)
            if (RegPartTypes[size_t(i)] < 0)
                gaps.push_back({TSystemChoiceGap::Loss, Languages().TextOrKey(QStringLiteral("IDS_REGSHEETTITLE_%1_%2")
                                                                                  .arg(SystemType)
                                                                                  .arg(i))});
    }
    loss(UserFlags & UserQfv, qfvType, 3);
    loss(UserFlags & UserQft, qftType, 4);
    loss(UserFlags & UserEfsz, EfszType, 5);
    return gaps;
}
