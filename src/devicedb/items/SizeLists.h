#pragma once

// What the product lines with a list of named sizes (pipes, valves) do
// alike, and the count-prefixed lists of the stored stream form.

#include "devicedb/core/CalcCollector.h"
#include "devicedb/core/CatalogueXml.h"
#include "devicedb/core/DeviceDBItem.h"

#include "core/ItemDictionary.h"
#include "core/Languages.h"
#include "core/ParserStream.h"
#include "core/PrintfStringStream.h"
#include "core/Stream.h"
#include "core/XmlWriter.h"
#include "storage/DeviceDBStore.h"
#include "storage/TreeView.h"

#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

// A stream list: its length as a short, then each element.
template <class T, class WriteOne>
void WriteStreamList(MyMemoryStream &stream, const std::vector<T> &list, WriteOne writeOne)
{
    StreamWriteShort(stream, qint16(list.size()));
    for (const T &element : list)
        writeOne(element);
}

// Replaces the list by the stream's: the length as a short, then each
// element as readOne reads it into a fresh one.
template <class T, class ReadOne>
void ReadStreamList(MyMemoryStream &stream, std::vector<T> &list, ReadOne readOne)
{
    qint16 count = 0;
    StreamReadShort(stream, count);
    list.clear();
    for (int i = 0; i < count; ++i) {
        T element{};
        readOne(element);
        list.push_back(std::move(element));
    }
}

// The same of the text form: the length, then each element.
template <class T, class ReadOne>
void ReadParserList(TParserStream &parser, std::vector<T> &list, ReadOne readOne)
{
    qint16 count = 0;
    parser >> count;
    list.clear();
    for (int i = 0; i < count; ++i) {
        T element{};
        readOne(element);
        list.push_back(std::move(element));
    }
}

// The stream form's head of an item with a name base: the version, the
// catalogue page and the name base.
inline void WriteStreamNameBaseHead(MyMemoryStream &stream, qint16 version, const DeviceDBItem &item,
                                    const TMultiLanguageStringItem &nameBase)
{
    StreamWriteShort(stream, version);
    stream.WriteMultiLanguageText(item.HomePage);
    stream.WriteMultiLanguageText(nameBase);
}

// Reads the version (refusing one newer than current); versions below
// oldBelow were written in the old string format.
inline void ReadStreamVersion(const DeviceDBItem &item, MyMemoryStream &stream, qint16 &version, qint16 current,
                              qint16 oldBelow)
{
    StreamReadShort(stream, version);
    if (version < 0 || version > current)
        item.VersionError(version);
    if (version < oldBelow)
        stream.SetOldFormat(true);
}

// The stream form's head of an item with a name base, read back: the version
// as ReadStreamVersion takes it, the catalogue page and the name base.
inline void ReadStreamNameBaseHead(DeviceDBItem &item, MyMemoryStream &stream, qint16 &version, qint16 current,
                                   qint16 oldBelow, TMultiLanguageStringItem &nameBase)
{
    ReadStreamVersion(item, stream, version, current, oldBelow);
    DeviceDBItem::ReadStreamText(stream, item.HomePage);
    DeviceDBItem::ReadStreamText(stream, nameBase);
}

// The text catalogue's lines of the catalogue page and the name base.
inline void WriteCatalogueNameBaseHead(TPrintfStringStream &stream, const DeviceDBItem &item,
                                       const TMultiLanguageStringItem &nameBase)
{
    WriteCatalogueText(stream, QLatin1Char('"') + EscapeQuotes(stream, item.HomePage.GetText()) +
                                   QStringLiteral("\" ; Katalógus címe\r\n\r\n"));
    WriteTabTextField(stream, nameBase);
    WriteCatalogueText(stream, QStringLiteral(" ; bázisnév\r\n"));
}

// The text catalogue's line of the number of sizes.
inline void WriteCatalogueSizeCount(TPrintfStringStream &stream, size_t count)
{
    WriteCatalogueInt(stream, qint32(count));
    WriteCatalogueText(stream, QStringLiteral("; altípusok száma\r\n"));
}

// The text catalogue's lines of a settable pressure range.
inline void WriteCataloguePressureRange(TPrintfStringStream &stream, float pressureMin, float pressureMax)
{
    WriteCatalogueFloat(stream, pressureMin);
    WriteCatalogueText(stream, QStringLiteral(" ; beállítható legkisebb nyomás\r\n"));
    WriteCatalogueFloat(stream, pressureMax);
    WriteCatalogueText(stream, QStringLiteral(" ; beállítható legnagyobb nyomás\r\n"));
}

// The PressureMin or PressureMax element the scanner stands on, if it is one.
inline void ReadXMLPressureRange(const XmlPullParser &parser, float &pressureMin, float &pressureMax)
{
    if (CatalogueXml::IsContent(parser, "PressureMin"))
        pressureMin = CatalogueXml::Number(parser);
    else if (CatalogueXml::IsContent(parser, "PressureMax"))
        pressureMax = CatalogueXml::Number(parser);
}

// The item's XML element opened (attributes as the element's text of them,
// empty for none) with its header; returns the element name for
// CloseItemXML.
inline QString OpenItemXML(TXMLWriter &writer, const DeviceDBItem &item, const QString &attributes = QString())
{
    const QString element = GetDeviceDBXmlElement(item.Type);
    writer.NewLine(0);
    writer.WriteElement(element, attributes, QString(), false);
    item.WriteXMLHeader(writer);
    return element;
}

inline void CloseItemXML(TXMLWriter &writer, const QString &element)
{
    writer.NewLine(0);
    writer.WriteEndTag(element);
}

// A size element (the scanner on its start tag) read up to its end tag: the
// SizeName into s, each other part as readPart takes it.
template <class Size, class ReadPart>
void ReadXMLSizeParts(XmlPullParser &parser, const QString &tag, Size &s, ReadPart readPart)
{
    CatalogueXml::ReadChildren(parser, tag, [&] {
        if (CatalogueXml::IsStart(parser, "SizeName"))
            ReadCatalogueXmlText(parser, s.SizeName);
        else
            readPart();
    });
}

// Adds the size read, refusing one without a name.
template <class Size>
void AddNamedXMLSize(std::vector<Size> &sizes, const Size &s)
{
    if (s.GetSizeName().isEmpty())
        RaiseCatalogueError(QStringLiteral("IDS_XMLPARSERERROR+12"));
    sizes.push_back(s);
}

// The NameBase element (the scanner on its start tag).
inline void ReadXMLNameBase(XmlPullParser &parser, TMultiLanguageStringItem &nameBase)
{
    ReadCatalogueXmlText(parser, nameBase);
    nameBase.Unquote();
}

// At the item's end tag: refuses an item without a name base.
inline void RequireXMLNameBase(const DeviceDBItem &item, const TMultiLanguageStringItem &nameBase)
{
    if (nameBase.GetText().isEmpty())
        RaiseCatalogueError(QStringLiteral("IDS_XMLPARSERERROR+11"), {item.Name(), item.ItemPath.GetText()});
}

// The parts of the XML element of an item with a name base (the scanner on
// its start tag): the header (with headerFilters, a header that filters the
// item out ends the reading with false), the NameBase, and each other part as
// readPart takes it. At the element's end tag an item without a name base is
// refused; false when the document ends first.
template <class ReadPart>
bool ReadNameBaseItemXML(DeviceDBItem &item, XmlPullParser &parser, TMultiLanguageStringItem &nameBase,
                         bool headerFilters, ReadPart readPart)
{
    const QString element = parser.CurName();
    while (parser.Scan()) {
        if (CatalogueXml::IsStart(parser, "ItemHeader")) {
            if (!item.ReadXMLHeader(parser) && headerFilters)
                return false;
        } else if (CatalogueXml::IsStart(parser, "NameBase")) {
            ReadXMLNameBase(parser, nameBase);
        } else if (CatalogueXml::IsEnd(parser, element)) {
            RequireXMLNameBase(item, nameBase);
            return true;
        } else {
            readPart();
        }
    }
    return false;
}

// The store's item of that name and of the item class's type, loaded; null
// when the store has none.
template <class Item>
std::unique_ptr<Item> FindStoredItem(TDeviceDataModuleForm &store, const QString &name)
{
    if (!store.FindItem(Item::ItemType, name))
        return nullptr;
    auto item = std::make_unique<Item>(name, QString());
    item->Load(store);
    return item;
}

// The index of the size of that name; -1 when there is none.
template <class Size>
int FindSizeIndex(const std::vector<Size> &sizes, const QString &name)
{
    for (size_t i = 0; i < sizes.size(); ++i)
        if (sizes[i].SizeName.BaseTextIs(name))
            return int(i);
    return -1;
}

// The item's node with a child for each size.
template <class Size>
void FillSizeTree(TreeView &tree, const QString &itemName, const std::vector<Size> &sizes)
{
    TreeNodeHandle top = tree.AddNode(nullptr, itemName, 0);
    for (const Size &s : sizes)
        tree.AddNode(top, s.GetSizeName(), 0);
}

// Each size's estimate code under the display name fullName gives it.
template <class Size, class FullName>
void CollectSizeEstimateCodes(TCalcCollector &collector, const std::vector<Size> &sizes, FullName fullName)
{
    for (const Size &s : sizes)
        collector.Add(s.EstimateCode, fullName(s.GetSizeName()));
}

// The item name, the name base and each size name; perSize adds what a size
// carries besides.
template <class Size, class PerSize>
void AddSizesToDictionary(const TMultiLanguageStringItem &itemName, const TMultiLanguageStringItem &nameBase,
                          const std::vector<Size> &sizes, PerSize perSize)
{
    ::AddToDictionary(itemName);
    ::AddToDictionary(nameBase);
    for (const Size &s : sizes) {
        ::AddToDictionary(s.SizeName);
        perSize(s);
    }
}

// The size combo's entries: IDS_AUTO first when wanted, then the size names;
// the index of the one to select (the automatic one when none is given),
// else the first entry added, -1 when none was.
template <class Size>
int FillSizeComboEntries(QStringList &entries, const std::vector<Size> &sizes, bool withAuto,
                         const QString &selected)
{
    const int first = int(entries.size());
    const QString autoText = Languages().TextOrKey(QStringLiteral("IDS_AUTO"));
    if (withAuto)
        entries << autoText;
    for (const Size &s : sizes)
        entries << s.GetSizeName();
    const QString wanted = selected.isEmpty() ? autoText : selected;
    for (int i = first; i < entries.size(); ++i)
        if (entries[i] == wanted)
            return i;
    return entries.size() > first ? first : -1;
}
