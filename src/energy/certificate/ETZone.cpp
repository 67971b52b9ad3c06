#include "ETZone.h"

#include "core/Stream.h"
#include "core/XmlNodeHelpers.h"
#include "energy/reports/tables/RowTables.h"
#include "energy/zones/ZoneInfo.h"
#include "model/buildings/Building.h"
#include "model/rooms/Room.h"
#include "platform/Xml.h"
#include "storage/ProjektOptions.h"

#include <QDate>

#include <functional>

namespace {

void ETZoneWriteChunk(MyMemoryStream &stream, qint16 tag, const std::function<void()> &body)
{
    const qint64 at = StreamBeginChunk(stream, tag);
    body();
    StreamEndChunk(stream, at);
}

void ETZoneReadStrings(MyMemoryStream &stream, std::initializer_list<QString *> texts)
{
    for (QString *t : texts)
        stream.ReadString(*t);
}

void ETZoneWriteStrings(MyMemoryStream &stream, std::initializer_list<const QString *> texts)
{
    for (const QString *t : texts)
        stream.WriteString(*t);
}

// The address parts after the street type, in their stream order.
std::vector<QString *> ETZoneAddressTail(TETZoneDoc::Address &a)
{
    return {&a.HousNr, &a.Building, &a.StairCase, &a.Floor, &a.Door};
}

void ETZoneReadAddressXML(const XmlNode &node, TETZoneDoc::Address &a)
{
    ReadXmlAttrText(node, QStringLiteral("ZipCode"), a.ZipCode);
    ReadXmlAttrText(node, QStringLiteral("City"), a.City);
    ReadXmlAttrText(node, QStringLiteral("Street"), a.Street);
    ReadXmlAttrShort(node, QStringLiteral("StreetType"), a.StreetType);
    ReadXmlAttrText(node, QStringLiteral("HousNr"), a.HousNr);
    ReadXmlAttrText(node, QStringLiteral("Building"), a.Building);
    ReadXmlAttrText(node, QStringLiteral("StairCase"), a.StairCase);
    ReadXmlAttrText(node, QStringLiteral("Floor"), a.Floor);
    ReadXmlAttrText(node, QStringLiteral("Door"), a.Door);
}

void ETZoneReadDateXML(const XmlNode &node, std::array<qint16, 3> &date)
{
    ReadXmlAttrShort(node, QStringLiteral("Year"), date[0]);
    ReadXmlAttrShort(node, QStringLiteral("Month"), date[1]);
    ReadXmlAttrShort(node, QStringLiteral("Day"), date[2]);
}

bool SameAddress(const TETZoneDoc::Address &a, const TETZoneDoc::Address &b)
{
    return a.ZipCode == b.ZipCode && a.City == b.City && a.Street == b.Street && a.StreetType == b.StreetType &&
           a.HousNr == b.HousNr && a.Building == b.Building && a.StairCase == b.StairCase && a.Floor == b.Floor &&
           a.Door == b.Door;
}

} // namespace

TETZoneDoc::TETZoneDoc()
{
    const QDate today = QDate::currentDate();
    Date = {qint16(today.year()), qint16(today.month()), qint16(today.day())};
}

bool operator==(const TETZoneDoc &a, const TETZoneDoc &b)
{
    return a.OrderName == b.OrderName && SameAddress(a.Construction, b.Construction) && a.LotNr == b.LotNr &&
           a.AuditorName == b.AuditorName && SameAddress(a.Auditor, b.Auditor) && a.AuditorPhone == b.AuditorPhone &&
           a.AuditorEmail == b.AuditorEmail && a.AuditorRegNr == b.AuditorRegNr && a.NettoArea == b.NettoArea &&
           a.Volume == b.Volume && a.AperV == b.AperV && a.NumOfHeatedFloors == b.NumOfHeatedFloors &&
           a.PurposeOfMaking == b.PurposeOfMaking && a.SubjectOfCalculation == b.SubjectOfCalculation &&
           a.UsingMode == b.UsingMode && a.HeritageProtection == b.HeritageProtection && a.Flags == b.Flags &&
           a.SiteInspectionDate == b.SiteInspectionDate && a.OldHETNumber == b.OldHETNumber &&
           a.ModifyOptions.Text == b.ModifyOptions.Text && a.ModifyComment == b.ModifyComment &&
           a.YearOfBuilding == b.YearOfBuilding && a.YearOfModernization == b.YearOfModernization &&
           a.TypeOfAlternativeEnergy == b.TypeOfAlternativeEnergy &&
           a.AlternativeEnergyComment == b.AlternativeEnergyComment && a.Date == b.Date && a.Comment == b.Comment;
}

bool TETZoneDoc::WriteStream(MyMemoryStream &stream) const
{
    ETZoneWriteChunk(stream, 1, [&] {
        const Address &c = Construction;
        ETZoneWriteStrings(stream, {&OrderName, &c.ZipCode, &c.City, &c.Street});
        StreamWriteShort(stream, c.StreetType);
        ETZoneWriteStrings(stream, {&c.HousNr, &c.Building, &c.StairCase, &c.Floor, &c.Door, &LotNr});
    });
    ETZoneWriteChunk(stream, 2, [&] {
        const Address &a = Auditor;
        const QString reserved;
        ETZoneWriteStrings(stream, {&AuditorName, &a.ZipCode, &a.City, &a.Street});
        StreamWriteShort(stream, a.StreetType);
        ETZoneWriteStrings(stream, {&a.HousNr, &a.Building, &a.StairCase, &a.Floor, &a.Door, &reserved,
                                    &AuditorPhone, &AuditorEmail, &AuditorRegNr});
    });
    ETZoneWriteChunk(stream, 3, [&] {
        for (float f : {NettoArea, Volume, AperV})
            StreamWriteFloat(stream, f);
        for (qint16 v : {NumOfHeatedFloors, PurposeOfMaking, SubjectOfCalculation, UsingMode, HeritageProtection,
                         Flags, SiteInspectionDate[0], SiteInspectionDate[1], SiteInspectionDate[2]})
            StreamWriteShort(stream, v);
        ETZoneWriteStrings(stream,
                           {&OldHETNumber, &ModifyOptions.Text, &ModifyComment, &YearOfBuilding, &YearOfModernization});
        StreamWriteShort(stream, TypeOfAlternativeEnergy);
        stream.WriteString(AlternativeEnergyComment);
    });
    ETZoneWriteChunk(stream, 4, [&] {
        for (qint16 v : Date)
            StreamWriteShort(stream, v);
    });
    if (!Comment.isEmpty())
        ETZoneWriteChunk(stream, 5, [&] { stream.WriteString(Comment); });
    StreamEndRecord(stream);
    return true;
}

bool TETZoneDoc::ReadStream(MyMemoryStream &stream)
{
    ChunkReader chunks(stream);
    while (chunks.Next()) {
        switch (chunks.Tag()) {
        case 1: {
            Address &c = Construction;
            ETZoneReadStrings(stream, {&OrderName, &c.ZipCode, &c.City, &c.Street});
            StreamReadShort(stream, c.StreetType);
            ETZoneReadStrings(stream, {&c.HousNr, &c.Building, &c.StairCase, &c.Floor, &c.Door, &LotNr});
            break;
        }
        case 2: {
            Address &a = Auditor;
            QString reserved;
            ETZoneReadStrings(stream, {&AuditorName, &a.ZipCode, &a.City, &a.Street});
            StreamReadShort(stream, a.StreetType);
            ETZoneReadStrings(stream, {&a.HousNr, &a.Building, &a.StairCase, &a.Floor, &a.Door, &reserved,
                                       &AuditorPhone, &AuditorEmail, &AuditorRegNr});
            break;
        }
        case 3:
            for (float *f : {&NettoArea, &Volume, &AperV})
                StreamReadFloat(stream, *f);
            for (qint16 *v : {&NumOfHeatedFloors, &PurposeOfMaking, &SubjectOfCalculation, &UsingMode,
                              &HeritageProtection, &Flags, &SiteInspectionDate[0], &SiteInspectionDate[1],
                              &SiteInspectionDate[2]})
                StreamReadShort(stream, *v);
            ETZoneReadStrings(stream, {&OldHETNumber, &ModifyOptions.Text, &ModifyComment, &YearOfBuilding,
                                       &YearOfModernization});
            StreamReadShort(stream, TypeOfAlternativeEnergy);
            stream.ReadString(AlternativeEnergyComment);
            break;
        case 4:
            for (qint16 &v : Date)
                StreamReadShort(stream, v);
            break;
        case 5:
            stream.ReadString(Comment);
            break;
        default:
            break;
        }
    }
    return true;
}

bool TETZoneDoc::ReadXML(const XmlNode &node)
{
    ReadXmlAttrFloat(node, QStringLiteral("NettoArea"), NettoArea);
    ReadXmlAttrFloat(node, QStringLiteral("Volume"), Volume);
    ReadXmlAttrFloat(node, QStringLiteral("AperV"), AperV);
    ReadXmlAttrShort(node, QStringLiteral("NumOfHeatedFloors"), NumOfHeatedFloors);
    ReadXmlAttrShort(node, QStringLiteral("PurposeOfMaking"), PurposeOfMaking);
    ReadXmlAttrShort(node, QStringLiteral("SubjectOfCalculation"), SubjectOfCalculation);
    ReadXmlAttrShort(node, QStringLiteral("UsingMode"), UsingMode);
    ReadXmlAttrShort(node, QStringLiteral("HeritageProtection"), HeritageProtection);
    ReadXmlAttrShort(node, QStringLiteral("Flags"), Flags);
    ReadXmlAttrText(node, QStringLiteral("OldHETNumber"), OldHETNumber);
    ModifyOptions.Text.clear();
    ReadXmlAttrText(node, QStringLiteral("ModifyOptions"), ModifyOptions.Text);
    ReadXmlAttrText(node, QStringLiteral("ModifyComment"), ModifyComment);
    ReadXmlAttrText(node, QStringLiteral("YearOfBuilding"), YearOfBuilding);
    ReadXmlAttrText(node, QStringLiteral("YearOfModernization"), YearOfModernization);
    ReadXmlAttrShort(node, QStringLiteral("TypeOfAlternativeEnergy"), TypeOfAlternativeEnergy);
    ReadXmlAttrText(node, QStringLiteral("AlternativeEnergyComment"), AlternativeEnergyComment);
    ReadXmlAttrText(node, QStringLiteral("Comment"), Comment);
    for (const XmlNode &child : node.ChildElements()) {
        const QString name = child.Name();
        if (name == QLatin1String("Construction")) {
            ReadXmlAttrText(child, QStringLiteral("OrderName"), OrderName);
            ETZoneReadAddressXML(child, Construction);
            ReadXmlAttrText(child, QStringLiteral("LotNr"), LotNr);
        } else if (name == QLatin1String("Auditor")) {
            ReadXmlAttrText(child, QStringLiteral("Name"), AuditorName);
            ETZoneReadAddressXML(child, Auditor);
            ReadXmlAttrText(child, QStringLiteral("Phone"), AuditorPhone);
            ReadXmlAttrText(child, QStringLiteral("Email"), AuditorEmail);
            ReadXmlAttrText(child, QStringLiteral("RegNr"), AuditorRegNr);
        } else if (name == QLatin1String("SiteInspectionDate")) {
            ETZoneReadDateXML(child, SiteInspectionDate);
        } else if (name == QLatin1String("Date")) {
            ETZoneReadDateXML(child, Date);
        }
    }
    return true;
}

void TETZone::WriteStream(MyMemoryStream &stream) const
{
    ETZoneWriteChunk(stream, 1, [&] {
        stream.WriteString(Name);
        StreamWriteShort(stream, Flags);
        StreamWriteShort(stream, UseZones);
        StreamWriteShort(stream, Symbol);
    });
    TZoneAreaClass::WriteStream(stream, 2, 3);
    ETZoneWriteChunk(stream, 4, [&] {
        for (float f : {SummerGlazingRatio, SummerGlazingShare, SpecificLoss, SpecificLossLimit, PrimerEnergyLimit,
                        CO2EmissionLimit})
            StreamWriteFloat(stream, f);
    });
    ETZoneWriteChunk(stream, 6, [&] { StreamWriteFloat(stream, AperV); });
    ETZoneWriteChunk(stream, 5, [&] { Doc.WriteStream(stream); });
    if (AlterSystems)
        ETZoneWriteChunk(stream, 7, [&] { stream.WriteBuffer(AlterSystems->constData(), AlterSystems->size()); });
    StreamEndRecord(stream);
}

void TETZone::ReadStream(MyMemoryStream &stream, qint16 version)
{
    Clear();
    ChunkReader chunks(stream);
    while (chunks.Next()) {
        switch (chunks.Tag()) {
        case 1:
            stream.ReadString(Name);
            StreamReadShort(stream, Flags);
            StreamReadShort(stream, UseZones);
            StreamReadShort(stream, Symbol);
            break;
        case 4:
            for (float *f : {&SummerGlazingRatio, &SummerGlazingShare, &SpecificLoss, &SpecificLossLimit,
                             &PrimerEnergyLimit, &CO2EmissionLimit})
                StreamReadFloat(stream, *f);
            break;
        case 5:
            Doc.ReadStream(stream);
            break;
        case 6:
            StreamReadFloat(stream, AperV);
            break;
        case 7: {
            QByteArray bytes(qsizetype(chunks.End() - stream.Position()), '\0');
            if (!bytes.isEmpty())
                stream.ReadBuffer(bytes.data(), bytes.size());
            AlterSystems = bytes;
            break;
        }
        default:
            ReadLinkChunk(stream, chunks.Tag(), version, 2, 3);
            break;
        }
    }
}

void TETZone::ReadXML(const XmlNode &node)
{
    ReadXmlAttrText(node, QStringLiteral("Name"), Name);
    ReadXmlAttrShort(node, QStringLiteral("UseZones"), UseZones);
    ReadXmlAttrShort(node, QStringLiteral("Flags"), Flags);
    ReadXmlAttrShort(node, QStringLiteral("Symbol"), Symbol);
    for (const XmlNode &child : node.ChildElements()) {
        if (!ReadXMLLink(child) && child.Name() == QLatin1String("ETZoneDoc"))
            Doc.ReadXML(child);
    }
}

void TETZone::CollectOptimiserPanels(Building &building, TDataModuleForm &project, const ZoneInfoClass &info,
                                     std::vector<OptimiserPanelItem> &table, const TProjektOptions *options)
{
    QList<qint32> rooms;
    CollectRooms(rooms, info, building.GetID());
    OptimiserRows rows(table);
    for (qint32 id : rooms) {
        const int position = building.IndexOfRoom(id);
        if (position < 0)
            continue;
        if (std::unique_ptr<Room> room = building.GetRoom(project, qint16(position)))
            room->AddOptimiserItems(rows, true, options);
    }
}
