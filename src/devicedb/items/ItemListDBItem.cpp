#include "ItemListDBItem.h"

#include "SizeLists.h"

#include "devicedb/core/CalcCollector.h"
#include "devicedb/core/CatalogueXml.h"

#include "core/ItemDictionary.h"
#include "core/Languages.h"
#include "core/ParserStream.h"
#include "core/PrintfStringStream.h"
#include "core/SafeFormat.h"
#include "core/Stream.h"
#include "storage/DeviceDBStore.h"

using namespace CatalogueXml;

// --- Entries -------------------------------------------------------------------------

QString ItemListSubItem::TypeKeyword() const
{
    return GetDeviceDBTextKeyword(Type);
}

qint16 ItemListSubItem::TypeOfKeyword(const QString &keyword)
{
    for (int k = 0; k <= DeviceDBType::Last; ++k)
        if (GetDeviceDBTextKeyword(k) == keyword)
            return qint16(k);
    return UnknownType;
}

PieceListLine ItemListSubItem::GetUsedMaterial(const QString &sizeText, const QString &defaultName) const
{
    PieceListLine line;
    line.Type = Type;
    line.Name = Name.GetText().isEmpty() ? defaultName : Name.GetText();
    line.SizeText = sizeText;
    line.Quantity = Quantity;
    line.Unit = DimensionString.GetText().isEmpty() ? Languages().TextOrKey(QStringLiteral("IDS_NUMBEROFPIECES"))
                                                    : DimensionString.GetText();
    line.EstimateCode = EstimateCode;
    return line;
}

// --- Item ----------------------------------------------------------------------------

ItemListDBItem::ItemListDBItem(const QString &name, const QString &path) : DeviceDBItem(ItemType, name, path) {}

void ItemListDBItem::ReadText(TParserStream &parser, qint16 version)
{
    Version = version;
    if (version < 0 || version > CurrentVersion)
        TextVersionError(parser);
    qint16 count = 0;
    parser >> count;
    Entries.clear();
    for (int i = 0; i < count; ++i) {
        ItemListSubItem e;
        QString keyword;
        ReadParserText(parser, e.Name);
        parser >> keyword;
        e.Type = ItemListSubItem::TypeOfKeyword(keyword);
        parser >> e.Quantity;
        ReadParserText(parser, e.DimensionString);
        parser >> e.EstimateCode;
        Entries.push_back(e);
    }
}

bool ItemListDBItem::ReadXML(XmlPullParser &parser)
{
    parser.Normalize = true;
    Version = CurrentVersion;
    const QString element = parser.CurName();
    Entries.clear();
    while (parser.Scan()) {
        if (IsStart(parser, "ItemHeader")) {
            if (!ReadXMLHeader(parser))
                return false;
        } else if (IsStart(parser, "ListItem")) {
            ItemListSubItem e;
            if (parser.HasAttribute(QStringLiteral("Type")))
                e.Type = ItemListSubItem::TypeOfKeyword(parser.Attribute(QStringLiteral("Type")));
            const bool empty = parser.CurPartType() == XmlPullParser::ptEmptyTag;
            while (!empty && parser.Scan() && !IsEnd(parser, QStringLiteral("ListItem"))) {
                if (IsStart(parser, "Name"))
                    ReadCatalogueXmlText(parser, e.Name);
                else if (IsStart(parser, "DimensionString"))
                    ReadCatalogueXmlText(parser, e.DimensionString);
                else if (IsContent(parser, "Quantity"))
                    e.Quantity = Number(parser);
                else if (IsContent(parser, "EstimateCode"))
                    e.EstimateCode = Text(parser);
            }
            Entries.push_back(e);
        } else if (IsEnd(parser, element)) {
            return true;
        }
    }
    return false;
}

void ItemListDBItem::WriteText(TPrintfStringStream &stream)
{
    WriteTextHeader(stream, TextKeywordLine(CurrentVersion, QStringLiteral("; tétel listák")));
    WriteCatalogueInt(stream, qint32(Entries.size()));
    WriteCatalogueText(stream, QStringLiteral("; tételek száma\r\n"));
    for (const ItemListSubItem &e : Entries) {
        WriteTabTextField(stream, e.Name);
        WriteCatalogueQuoted(stream, e.TypeKeyword());
        WriteCatalogueFloat(stream, e.Quantity);
        WriteTabTextField(stream, e.DimensionString);
        WriteCatalogueQuoted(stream, e.EstimateCode);
        WriteCatalogueText(stream, QStringLiteral("\r\n"));
    }
    WriteCatalogueText(stream, QStringLiteral("\r\n\r\n"));
}

void ItemListDBItem::WriteXML(TXMLWriter &writer)
{
    const QString element = OpenItemXML(writer, *this);
    for (const ItemListSubItem &e : Entries) {
        writer.NewLine(2);
        writer.WriteElement(QStringLiteral("ListItem"), XmlAttributeText(QStringLiteral("Type"), e.TypeKeyword()).trimmed(),
                            QString(), false);
        writer.WriteElement(QStringLiteral("Name"), QString(), e.Name.GetText(), true);
        writer.Tab();
        writer.WriteElement(QStringLiteral("Quantity"), QString(), Float(e.Quantity, 4), true);
        writer.Tab();
        writer.WriteElement(QStringLiteral("DimensionString"), QString(), e.DimensionString.GetText(), true);
        writer.Tab();
        writer.WriteElement(QStringLiteral("EstimateCode"), QString(), e.EstimateCode, true);
        writer.WriteEndTag(QStringLiteral("ListItem"));
    }
    CloseItemXML(writer, element);
}

int ItemListDBItem::WriteStream(MyMemoryStream &stream)
{
    Version = CurrentVersion;
    StreamWriteShort(stream, Version);
    WriteStreamList(stream, Entries, [&](const ItemListSubItem &e) {
        stream.WriteMultiLanguageText(e.Name);
        StreamWriteShort(stream, e.Type);
        StreamWriteFloat(stream, e.Quantity);
        stream.WriteMultiLanguageText(e.DimensionString);
        stream.WriteString(e.EstimateCode);
    });
    return 1;
}

int ItemListDBItem::ReadStream(MyMemoryStream &stream)
{
    ReadStreamVersion(*this, stream, Version, CurrentVersion, 1);
    ReadStreamList(stream, Entries, [&](ItemListSubItem &e) {
        ReadStreamText(stream, e.Name);
        StreamReadShort(stream, e.Type);
        StreamReadFloat(stream, e.Quantity);
        ReadStreamText(stream, e.DimensionString);
        stream.ReadString(e.EstimateCode);
    });
    return 1;
}

void ItemListDBItem::CollectEstimateCodes(TCalcCollector &collector) const
{
    for (const ItemListSubItem &e : Entries)
        collector.Add(e.EstimateCode, e.Name.GetText());
}

void ItemListDBItem::AddToDictionary() const
{
    for (const ItemListSubItem &e : Entries) {
        ::AddToDictionary(e.Name);
        ::AddToDictionary(e.DimensionString);
    }
}

std::optional<PieceListLine> ItemListDBItem::GetUsedMaterial(int n, const QString &sizeText,
                                                             const QString &defaultName) const
{
    if (n < 0 || n >= int(Entries.size()))
        return std::nullopt;
    return Entries[size_t(n)].GetUsedMaterial(sizeText, defaultName);
}

std::unique_ptr<ItemListDBItem> ItemListDBItem::Find(TDeviceDataModuleForm &store, const QString &name)
{
    return FindStoredItem<ItemListDBItem>(store, name);
}

// --- Expansion -----------------------------------------------------------------------

namespace {

void ExpandPieceListLine(const PieceListLine &line, const PieceListFinder &find, QStringList &chain,
                         PieceListExpansion &result)
{
    if (!line.EstimateCode.startsWith(QLatin1Char('@'))) {
        result.Lines.push_back(line);
        return;
    }
    if (chain.contains(line.EstimateCode)) {
        result.Lines.push_back(line);
        result.Cycles << SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_PIECELISTCYCLE")),
                                    {FormatArg((chain + QStringList{line.EstimateCode}).join(QStringLiteral(" > ")))});
        return;
    }
    const std::unique_ptr<ItemListDBItem> list = find(line.EstimateCode);
    if (!list) {
        result.Lines.push_back(line);
        return;
    }
    chain << line.EstimateCode;
    for (int n = 0;; ++n) {
        std::optional<PieceListLine> entry = list->GetUsedMaterial(n, line.SizeText, line.Name);
        if (!entry)
            break;
        entry->Quantity *= line.Quantity;
        ExpandPieceListLine(*entry, find, chain, result);
    }
    chain.removeLast();
}

} // namespace

PieceListExpansion ExpandPieceLists(const std::vector<PieceListLine> &lines, const PieceListFinder &find)
{
    PieceListExpansion result;
    QStringList chain;
    for (const PieceListLine &line : lines)
        ExpandPieceListLine(line, find, chain, result);
    return result;
}

PieceListExpansion ExpandPieceLists(const std::vector<PieceListLine> &lines, TDeviceDataModuleForm &store)
{
    return ExpandPieceLists(lines, [&store](const QString &name) { return ItemListDBItem::Find(store, name); });
}
