/*
 * Reads catalogue sources, XML or text, into the device store. LoadCatalogueSources works through
 * a file list that XML includes extend while it runs, and hands each file to the reader for its
 * format. The reader creates an item by type, lets it read itself, then checks and stores it.
 * Exceptions from reading or storing an item end up as entries in the result instead of reaching
 * the caller. The order of the files matters, because a reset in one source clears what was stored
 * before it.
 */
#include "DeviceDBCatalogue.h"

#include "FloorHeatingDBItem.h"
#include "MediumDBItem.h"
#include "RadiatorDBItem.h"
#include "TubeDBItem.h"
#include "ValveDBItem.h"
// tanks, one-pipe and overflow valves, piece lists, extra data
#include "ExtraDataDBItem.h"
#include "ItemListDBItem.h"
#include "OneTubeValveDBItem.h"
#include "OverflowValveDBItem.h"
#include "TankDBItem.h"
// Controllers, fittings, resistances and insulations.
#include "DiffPressControllerDBItem.h"
#include "IsolationDBItem.h"
#include "PointResistDBItem.h"
#include "ResistDBItem.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/ParserStream.h"
#include "platform/XmlPullParser.h"
#include "storage/DeviceDBStore.h"

#include <QFileInfo>
#include <QSet>

// The caller owns the new item. An unknown type gives null, which the XML reader notes as skipped
// and the text reader treats as an error, so a new item type needs its case here.
std::unique_ptr<DeviceDBItem> CreateDeviceDBItem(int type, const QString &name, const QString &path)
{
    switch (type) {
    case DeviceDBType::Radiator:
        return std::make_unique<RadiatorDBItem>(name, path);
    case DeviceDBType::Tube:
        return std::make_unique<TubeDBItem>(name, path);
    case DeviceDBType::Valve:
        return std::make_unique<ValveDBItem>(name, path);
    case DeviceDBType::Medium:
        return std::make_unique<MediumDBItem>(name, path);
    case DeviceDBType::FloorHeat:
        return std::make_unique<FloorHeatDBItem>(name, path);
    // tanks, one-pipe and overflow valves, piece lists, extra data
    case DeviceDBType::Tank:
        return std::make_unique<TankDBItem>(name, path);
    case DeviceDBType::OneTubeValve:
        return std::make_unique<OneTubeValveDBItem>(name, path);
    case DeviceDBType::OverflowValve:
        return std::make_unique<OverflowValveDBItem>(name, path);
    case DeviceDBType::ItemList:
        return std::make_unique<ItemListDBItem>(name, path);
    case DeviceDBType::ExtraData:
        return std::make_unique<ExtraDataDBItem>(name, path);
    // Controllers, fittings, resistances and insulations.
    case DeviceDBType::DiffPressController:
        return std::make_unique<DiffPressControllerDBItem>(name, path);
    case DeviceDBType::PointResist:
        return std::make_unique<PointResistDBItem>(name, path);
    case DeviceDBType::Resist:
        return std::make_unique<ResistDBItem>(name, path);
    case DeviceDBType::Isolation:
        return std::make_unique<IsolationDBItem>(name, path);
    default:
        return nullptr;
    }
}

namespace {

QString ItemPlace(const QString &file, const DeviceDBItem &item)
{
    return file + QStringLiteral(": ") + item.ItemPath.GetText() + QStringLiteral("\\") + item.Name();
}

// The check comes first: when it throws, the item does not reach the store.
void StoreItem(TDeviceDataModuleForm &store, DeviceDBItem &item)
{
    item.CheckValues();
    item.Store(store);
}

void LoadXml(TDeviceDataModuleForm &store, const QString &file, QStringList &list, CatalogueLoadResult &result)
{
    XmlPullParser parser;
    parser.Normalize = true;
    if (!parser.LoadFromFile(file)) {
        result.Problems << file + QStringLiteral(": ") + parser.Error();
        return;
    }
    const QString folder = QFileInfo(file).absolutePath() + QLatin1Char('/');
    while (parser.Scan()) {
        if (parser.CurPartType() != XmlPullParser::ptStartTag)
            continue;
        const QString name = parser.CurName();
        if (name == QLatin1String("DBReset")) {
            // Also removes items from files loaded earlier in the same run; the count in the
            // result is not set back.
            store.DeleteAll();
        } else if (name == QLatin1String("DBInclude")) {
            QString text;
            // Reads up to the element's own end tag; of several content parts the last one counts.
            while (parser.Scan() && !(parser.CurPartType() == XmlPullParser::ptEndTag && parser.CurName() == name))
                if (parser.CurPartType() == XmlPullParser::ptContent)
                    text = parser.CurContent().trimmed();
            // The name is relative to the including file: sub/a.xml in /cat/main.xml becomes
            // /cat/sub/a.xml. It goes to the end of the list, so it is loaded after all files
            // already waiting, not at this point of the document.
            if (!text.isEmpty())
                list << folder + text;
        } else if (name == QLatin1String("KalvendDBGlobalMacro") || name == QLatin1String("DrevolDBGlobalMacro")) {
            ReadGlobalMacros(parser);
        } else {
            const int type = GetDeviceDBTypeOfXmlElement(name);
            // Only the tag is passed over. The scan goes on with its children, so items inside an
            // unknown enclosing element are still found.
            if (type < 0)
                continue;
            std::unique_ptr<DeviceDBItem> item = CreateDeviceDBItem(type);
            if (!item) {
                result.Skipped << file + QStringLiteral(": ") + name;
                continue;
            }
            try {
                // An item whose reader returns false is neither stored nor counted nor reported.
                if (!item->ReadXML(parser))
                    continue;
                StoreItem(store, *item);
                ++result.Items;
            } catch (const Exception &e) {
                // The item's reader stopped inside its element; the document
                // cannot be followed reliably from there.
                result.Problems << ItemPlace(file, *item) + QStringLiteral(": ") + e.Text();
                // Gives up the rest of this file, also when only the check or the storing failed.
                // Items stored before stay, and the remaining files are still loaded.
                return;
            }
        }
    }
    if (parser.HasError())
        result.Problems << file + QStringLiteral(": ") + parser.Error();
}

// The parser drives the loading through two callbacks, one for each item header and one for a
// reset. An error while reading ends the file; an error while checking or storing costs only that
// item.
void LoadText(TDeviceDataModuleForm &store, const QString &file, CatalogueLoadResult &result)
{
    try {
        TParserStream parser(file);
        parser.ReadItems(
            [&](TParserStream::TextItemHeader &header) {
                const int type = GetDeviceDBTypeOfKeyword(header.Keyword);
                // Extra data has no text form: its keyword ends the source.
                std::unique_ptr<DeviceDBItem> item =
                    type > 0 && type != DeviceDBType::ExtraData ? CreateDeviceDBItem(type) : nullptr;
                // The item is used straight after this, so Fail must leave by an exception.
                if (!item)
                    parser.Fail(4);
                item->SetTextHeader(header.Date, header.Path, header.Name);
                qint16 version = header.Version;
                // Bit 128 is not part of the version: it says that a check code stands before the
                // item's body. 131 means version 3 with a check code, which has to be consumed
                // before ReadText starts.
                if (version & 128) {
                    version = qint16(version & ~128);
                    item->ReadCheckCodeToken(parser);
                }
                item->ReadText(parser, version);
                // The body has been read completely here, so the parser can go on with the next
                // item even if this one is refused.
                try {
                    StoreItem(store, *item);
                    ++result.Items;
                } catch (const Exception &e) {
                    result.Problems << ItemPlace(file, *item) + QStringLiteral(": ") + e.Text();
                }
            },
            [&store] { store.DeleteAll(); });
    } catch (const Exception &e) {
        result.Problems << file + QStringLiteral(": ") + e.Text();
    }
}

} // namespace

CatalogueLoadResult LoadCatalogueSources(TDeviceDataModuleForm &store, const QStringList &files)
{
    CatalogueLoadResult result;
    QStringList list = files;
    QSet<QString> loaded;
    // LoadXml appends to this list during the loop, so the size is asked for on each pass and an
    // index is used, which stays valid when the list reallocates.
    for (int i = 0; i < list.size(); ++i) {
        const QFileInfo info(list[i]);
        const QString canonical = info.canonicalFilePath();
        // Qt returns an empty canonical path for a file that does not exist.
        if (canonical.isEmpty()) {
            result.Problems << Languages().TextOrKey(QStringLiteral("IDS_FILEOPENERROR")) + list[i];
            continue;
        }
        if (loaded.contains(canonical))
            continue;
        // Entered before loading and under the canonical path, so a file named in two ways is
        // loaded once, and files that include each other in a circle come to an end.
        loaded.insert(canonical);
        // The last three letters decide, in either case: A.XML is read as XML, any other ending as
        // text.
        if (list[i].right(3).compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0)
            LoadXml(store, canonical, list, result);
        else
            LoadText(store, canonical, result);
    }
    return result;
}
