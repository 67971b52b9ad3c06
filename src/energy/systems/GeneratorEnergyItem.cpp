#include "GeneratorEnergyItem.h"

#include "EnergySourceTypes.h"
#include "SystemLossFit.h"

#include "core/Languages.h"
#include "core/PrintfStringStream.h"
#include "core/Stream.h"
#include "core/XmlNodeHelpers.h"

#include <cmath>

TGeneratorEnergyItem::TGeneratorEnergyItem(qint16 kind, const ProjectContext &context) : TEnergyItem(kind, context) {}

bool TGeneratorEnergyItem::HasData() const
{
    return Mode >= 1 || UseZones != 0;
}

int TGeneratorEnergyItem::GetStokerCount() const
{
    return std::max(1, int(GeneratorList().size()));
}

bool TGeneratorEnergyItem::HasDisallowedFuel(const EnergyBuilding &, TPrintfStringStream &) const
{
    for (const TStokerItem &s : GeneratorList())
        if (!s.IsFuelAllowed())
            return true;
    return false;
}

void TGeneratorEnergyItem::ClearGeneratorResults()
{
    for (TStokerItem &s : GeneratorList())
        s.QFinal = 0;
}

std::vector<TSystemChoiceGap> TGeneratorEnergyItem::MissingChoices() const
{
    std::vector<TSystemChoiceGap> gaps;
    if (std::fabs(1 - GeneratorShareSum(GeneratorList())) > 0.0001f)
        gaps.push_back({TSystemChoiceGap::Coverage, SystemChoiceGapName(0)});
    AddLossGaps(gaps);
    return gaps;
}

void TGeneratorEnergyItem::AddLossGap(std::vector<TSystemChoiceGap> &gaps, bool user, qint16 row, int name)
{
    if (!LossChosen(user, row))
        gaps.push_back({TSystemChoiceGap::Loss, SystemChoiceGapName(name)});
}

void TGeneratorEnergyItem::WriteLossLine(TPrintfStringStream &stream, int line, bool user, qint16 row,
                                         const QString &text, const char *listKey)
{
    if (!LossChosen(user, row))
        return;
    const QString shown = user ? text : Tr(QString::fromLatin1(listKey) + QString::number(row));
    if (!shown.isEmpty())
        stream.WriteResourceText(line, shown);
}

QStringList TGeneratorEnergyItem::MissingLossTables() const
{
    TMissingLossTables tables(Mode);
    CheckLossTables(tables);
    tables.CheckGenerators(GeneratorList());
    return tables.Names();
}

void TGeneratorEnergyItem::WriteMainHead(MyMemoryStream &stream, qint16 userFlags) const
{
    stream.WriteString(Name);
    stream.WriteString(Description);
    StreamWriteFloat(stream, SystemArea);
    StreamWriteFloat(stream, TotalArea);
    StreamWriteShort(stream, userFlags);
}

void TGeneratorEnergyItem::ReadMainHead(MyMemoryStream &stream, qint16 &userFlags)
{
    stream.ReadString(Name);
    stream.ReadString(Description);
    StreamReadFloat(stream, SystemArea);
    StreamReadFloat(stream, TotalArea);
    StreamReadShort(stream, userFlags);
}

void TGeneratorEnergyItem::WriteLossChoice(MyMemoryStream &stream, qint16 row, const QString &description, float value)
{
    StreamWriteShort(stream, row);
    stream.WriteString(description);
    StreamWriteFloat(stream, value);
}

void TGeneratorEnergyItem::ReadLossChoice(MyMemoryStream &stream, qint16 &row, QString &description, float &value)
{
    StreamReadShort(stream, row);
    stream.ReadString(description);
    StreamReadFloat(stream, value);
}

void TGeneratorEnergyItem::WriteMainTail(MyMemoryStream &stream, float specificDemand) const
{
    StreamWriteFloat(stream, SpecificPrimerEnergy);
    StreamWriteShort(stream, UsingFlag);
    StreamWriteFloat(stream, Area);
    StreamWriteFloat(stream, specificDemand);
    StreamWriteFloat(stream, Sus);
    StreamWriteShort(stream, UseZones);
    StreamWriteShort(stream, Mode);
}

void TGeneratorEnergyItem::WriteGeneratorChunks(MyMemoryStream &stream) const
{
    WriteStokerChunks(stream, GeneratorList(), 8);
    WriteConsumptionChunks(stream);
}

void TGeneratorEnergyItem::ReadFlatOpening(MyMemoryStream &stream, qint16 version, float &specificDemand)
{
    ReadFlatHeader(stream);
    if (version >= 58) {
        StreamReadShort(stream, UsingFlag);
        StreamReadFloat(stream, Area);
        StreamReadFloat(stream, specificDemand);
    } else {
        UsingFlag = 0;
    }
}

void TGeneratorEnergyItem::ReadFlatGenerators(MyMemoryStream &stream, qint16 version)
{
    qint16 count = 0;
    StreamReadShort(stream, count);
    for (int i = 0; i < count; ++i)
        ReadStokerChunk(stream, version, false, GeneratorList());
    EnergyConsumptions.ReadStream(stream, version, false);
}

void TGeneratorEnergyItem::ReadGeneratorChunk(qint16 tag, MyMemoryStream &stream, qint16 version,
                                              float &specificDemand)
{
    switch (tag) {
    case 1:
        ReadFlatHeader(stream);
        StreamReadShort(stream, UsingFlag);
        StreamReadFloat(stream, Area);
        StreamReadFloat(stream, specificDemand);
        StreamReadFloat(stream, Sus);
        StreamReadShort(stream, UseZones);
        StreamReadShort(stream, Mode);
        break;
    case 2:
    case 8:
        ReadStokerChunk(stream, version, tag == 8, GeneratorList());
        break;
    case 3:
        EnergyConsumptions.ReadStream(stream, version, false);
        break;
    default:
        ReadBaseChunk(tag, stream, version);
        break;
    }
}

void TGeneratorEnergyItem::WriteLossChoiceXml(XmlNode element, const char *rowName, const char *descriptionName,
                                              qint16 row, const QString &description, bool user, const char *listKey)
{
    AddXmlTextChild(element, QString::fromLatin1(rowName), QString::number(user ? -1 : row), true);
    AddXmlTextChild(element, QString::fromLatin1(descriptionName),
                    user ? description : Tr(QString::fromLatin1(listKey) + QString::number(row)), true);
}

void TGeneratorEnergyItem::ClearResults()
{
    SpecificPrimerEnergy = 0;
    Sus = 0;
    EnergyConsumptions.Clear();
}

void TGeneratorEnergyItem::TableLoss(float &value, bool user, int family, qint16 row, double area) const
{
    if (!user && row >= 0)
        value = GetSystemLossFit(Mode, family, row, area);
}

bool TGeneratorEnergyItem::AccumulateGenerators(double area, int norm, const TProjektOptions *options,
                                                TGeneratorSums &sums)
{
    for (TStokerItem &s : GeneratorList())
        s.Accumulate(Mode, area, sums.Share, sums.Primary, sums.Auxiliary, sums.Sustainable, norm, options);
    return !(std::fabs(1 - sums.Share) > 0.0001f);
}

void TGeneratorEnergyItem::ShareOutNeed(float need, int norm, float electricFactor)
{
    for (TStokerItem &s : GeneratorList())
        s.CalcConsumption(need, EnergyConsumptions, norm);
    EnergyConsumptions.AddConsumption(EnergySource::Electric, WFinal, electricFactor);
}

void TGeneratorEnergyItem::SumConsumptionTable(const TProjektOptions *options, const std::function<void()> &ownRows)
{
    PrepareConsumptionTable();
    if (ownRows)
        ownRows();
    for (const TStokerItem &s : GeneratorList())
        s.AddToTable(EnergyConsumptions);
    EnergyConsumptions.SumTable(options, Area);
}
