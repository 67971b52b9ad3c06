#include "DeviceDBLoader.h"
#include "platform/SafeFile.h"

#include "DeviceDBCatalogue.h"
#include "PointResistDBItem.h"
#include "ResistDBItem.h"

#include "core/Codecs.h"
#include "core/DebugFlags.h"
#include "core/Exception.h"
#include "core/ItemDictionary.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ParserStream.h"
#include "core/PrintfStringStream.h"
#include "core/XmlWriter.h"
#include "devicedb/core/CalcCollector.h"
#include "devicedb/core/DeviceDBSet.h"
#include "platform/CodePage.h"
#include "platform/XmlPullParser.h"
#include "storage/DeviceDBStore.h"
#include "storage/TreeView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QUrl>
#include <QtEndian>

namespace {

QString LoaderText(const char *key)
{
    return Languages().TextOrKey(QString::fromLatin1(key));
}

// The kind of a source by the last three characters of its name.
enum class SourceKind { Xml, Zip, Text };

SourceKind KindOfSource(const QString &file)
{
    const QString tail = file.right(3);
    if (tail.compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0)
        return SourceKind::Xml;
    if (tail.compare(QLatin1String("zip"), Qt::CaseInsensitive) == 0)
        return SourceKind::Zip;
    return SourceKind::Text;
}

void WriteWhole(const QString &fileName, const QByteArray &bytes)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Exception(LoaderText("IDS_CATALOGUEWRITEERROR") + fileName);
}

} // namespace

TDeviceDBLoader::TDeviceDBLoader(TDeviceDataModuleForm &store) : m_store(store) {}

bool TDeviceDBLoader::Ask(const QString &a1, const QString &a2, const QString &key, int kind) const
{
    return Prompts.AskOverwrite && Prompts.AskOverwrite(a1, a2, key, kind);
}

QStringList TDeviceDBLoader::LoadSources(const QStringList &files)
{
    if (Prompts.ResetOverwriteAnswers)
        Prompts.ResetOverwriteAnswers();
    QStringList list = files;
    QStringList loaded;
    QSet<QString> seen;
    // Entries appended by DBInclude are taken too.
    for (int i = 0; i < list.size(); ++i) {
        const QString file = list[i];
        const QString canonical = QFileInfo(file).canonicalFilePath();
        // A source that includes itself, directly or through others, is
        // loaded once.
        const QString key = canonical.isEmpty() ? QFileInfo(file).absoluteFilePath() : canonical;
        if (seen.contains(key))
            continue;
        seen.insert(key);
        loaded << file;
        switch (KindOfSource(file)) {
        case SourceKind::Xml:
            LoadXmlSource(file, list);
            break;
        case SourceKind::Zip:
            LoadZipSource(file);
            break;
        case SourceKind::Text:
            LoadTextSource(file);
            break;
        }
    }
    return loaded;
}

std::unique_ptr<DeviceDBItem> TDeviceDBLoader::CreateItemForElement(XmlPullParser &parser)
{
    const QString name = parser.CurName();
    if (name == QLatin1String("KalvendDBGlobalMacro") || name == QLatin1String("DrevolDBGlobalMacro")) {
        ReadGlobalMacros(parser);
        return nullptr;
    }
    const int type = GetDeviceDBTypeOfXmlElement(name);
    if (type < 1)
        return nullptr;
    return CreateDeviceDBItem(type);
}

std::unique_ptr<DeviceDBItem> TDeviceDBLoader::CreateItemOfType(int type, const QString &name, const QString &path)
{
    if (type < DeviceDBType::Radiator || type > DeviceDBType::Last)
        return nullptr;
    return CreateDeviceDBItem(type, name, path);
}

bool TDeviceDBLoader::StoreItem(DeviceDBItem &item)
{
    const QString name = item.Name();
    // Refused before any entry exists: a catalogue value the calculations
    // cannot take, or a check code that does not fit the data.
    item.CheckValues();
    if (item.CheckCode != 0 && item.ComputeCheckCode(false) != item.CheckCode)
        RaiseCatalogueError(QStringLiteral("IDS_TEXTCONVERTERROR+6"), {name});
    if (m_store.FindItem(item.Type, name)) {
        if (!Ask(item.ItemPath.GetText(), name, QStringLiteral("IDS_OVERWRITEITEM"), 0))
            return false;
        item.Save(m_store);
        return true;
    }
    item.Store(m_store);
    return true;
}

void TDeviceDBLoader::OfferResistFromPointResist(const DeviceDBItem &item)
{
    const auto *fitting = dynamic_cast<const PointResistDBItem *>(&item);
    if (!fitting || fitting->GetType() != PointResistNarrowing)
        return;
    const QString name = item.Name();
    const QString path = item.ItemPath.GetText();
    if (!Ask(name, path, QStringLiteral("IDS_GENERATERESISTITEM"), 1))
        return;
    ResistDBItem resist(name, path);
    resist.FromPointResist(*fitting);
    if (m_store.FindItem(DeviceDBType::Resist, name)) {
        if (Ask(QString(), name, QStringLiteral("IDS_OVERWRITEITEM"), 0))
            resist.Save(m_store);
        return;
    }
    resist.Store(m_store);
}

QString TDeviceDBLoader::ResolveInclude(const QString &includingFile, const QString &text)
{
    QString relative = text.trimmed();
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (relative.isEmpty() || QDir::isAbsolutePath(relative) || relative.startsWith(QLatin1Char('/')) ||
        (relative.size() > 1 && relative[1] == QLatin1Char(':')))
        return QString();
    const QDir folder = QFileInfo(includingFile).absoluteDir();
    const QString base = folder.canonicalPath();
    const QString target = QDir::cleanPath(folder.absoluteFilePath(relative));
    const QFileInfo info(target);
    // Symbolic links are followed before the test, so a link cannot lead out.
    const QString resolved = info.exists() ? info.canonicalFilePath() : target;
    if (base.isEmpty() || !(resolved.startsWith(base + QLatin1Char('/'))))
        return QString();
    return resolved;
}

void TDeviceDBLoader::ReadInclude(XmlPullParser &parser, const QString &currentFile, QStringList &list)
{
    QString text;
    while (parser.Scan()) {
        if (parser.CurPartType() == XmlPullParser::ptEndTag && parser.CurName() == QLatin1String("DBInclude"))
            break;
        if (parser.CurPartType() == XmlPullParser::ptContent)
            text += parser.CurContent();
    }
    if (text.trimmed().isEmpty())
        return;
    const QString file = ResolveInclude(currentFile, text);
    if (file.isEmpty())
        throw Exception(LoaderText("IDS_DBINCLUDEREFUSED") + text.trimmed());
    list << file;
}

bool TDeviceDBLoader::HandleStartTag(XmlPullParser &parser, const QString &sourceName, const QString &currentFile,
                                     QStringList *loadList, bool &failed)
{
    const QString element = parser.CurName();
    bool wasItem = false;
    try {
        if (element == QLatin1String("DBReset")) {
            if (loadList)
                m_store.DeleteAll();
            return false;
        }
        if (element == QLatin1String("DBInclude")) {
            if (loadList)
                ReadInclude(parser, currentFile, *loadList);
            return false;
        }
        std::unique_ptr<DeviceDBItem> item = CreateItemForElement(parser);
        if (!item)
            return false;
        wasItem = true;
        if (item->ReadXML(parser)) {
            StoreItem(*item);
            item->AddToDictionary();
            OfferResistFromPointResist(*item);
        }
    } catch (const Exception &e) {
        failed = true;
        QString text = e.Message();
        if (!text.isEmpty())
            text += QStringLiteral("\r\n");
        text += sourceName + QStringLiteral(": <") + parser.CurName() + QStringLiteral("> ") + parser.CurContent();
        ShowMessageBox(Owner, text, MB_ICONEXCLAMATION | MB_OK, LoaderText("IDS_XMLPARSERERROR+9"));
    }
    return wasItem;
}

void TDeviceDBLoader::SaveDictionaryIfAsked() const
{
    if (IsDebugFlagSet(QStringLiteral("DBDict")) && !DatabaseFolder.isEmpty())
        SaveDictionary(QDir(DatabaseFolder).filePath(QStringLiteral("DBDict.xml")), ItemDictionary());
}

void TDeviceDBLoader::LoadXmlSource(const QString &file, QStringList &list)
{
    WriteDebugLog(QStringLiteral("DBLoad ") + file, QStringLiteral("DBLoad"));
    XmlPullParser parser;
    parser.Normalize = true;
    if (!parser.LoadFromFile(file)) {
        ShowMessageBox(Owner, file, MB_ICONEXCLAMATION | MB_OK, LoaderText("IDS_XMLPARSERERROR+15"));
    } else {
        bool failed = false;
        while (parser.Scan())
            if (parser.CurPartType() == XmlPullParser::ptStartTag)
                HandleStartTag(parser, file, file, &list, failed);
        if (parser.HasError())
            ShowMessageBox(Owner, parser.Error() + QStringLiteral("\r\n") + file, MB_ICONEXCLAMATION | MB_OK,
                           LoaderText("IDS_XMLPARSERERROR+9"));
    }
    SaveDictionaryIfAsked();
}

void TDeviceDBLoader::LoadTextSource(const QString &file)
{
    try {
        TParserStream parser(file);
        parser.OnAutoYes = [this] {
            if (Prompts.SetAnswerForAll)
                Prompts.SetAnswerForAll(0, true);
        };
        parser.ReadItems(
            [&](TParserStream::TextItemHeader &header) {
                const int type = GetDeviceDBTypeOfKeyword(header.Keyword);
                // Extra data has no text form.
                std::unique_ptr<DeviceDBItem> item = type >= 1 && type < DeviceDBType::ExtraData
                                                         ? CreateItemOfType(type, header.Name, header.Path)
                                                         : nullptr;
                if (!item)
                    parser.CurrentFile().Fail(4);
                item->SetTextHeader(header.Date, header.Path, header.Name);
                qint16 version = header.Version;
                if (version & 128) {
                    version = qint16(version & ~128);
                    item->ReadCheckCodeToken(parser);
                }
                item->ReadText(parser, version);
                StoreItem(*item);
                OfferResistFromPointResist(*item);
            },
            [this] { m_store.DeleteAll(); });
    } catch (const Exception &e) {
        ShowMessageBox(Owner, e.Text(), MB_ICONEXCLAMATION | MB_OK);
    }
}

void TDeviceDBLoader::LoadZipSource(const QString &file)
{
    QFile in;
    // A file that cannot be read ends this source without a message; so does
    // one far larger than any catalogue archive, which is not read at all,
    // and a name that is no regular file, which is not waited on.
    if (OpenRegularFile(in, file, nullptr) && in.size() <= MaxArchiveBytes) {
        const QByteArray bytes = in.readAll();
        if (in.error() == QFileDevice::NoError && Prompts.ChooseArchive) {
            try {
                Prompts.ChooseArchive(bytes, file);
            } catch (const Exception &) {
            }
        }
    }
    SaveDictionaryIfAsked();
}

// ---------------------------------------------------------------------------

namespace DeviceDBCommands {

int GetSelection(const TreeView &tree, TreeNodeHandle node, const DeviceDBSet &set, QString &path, QString &name)
{
    path.clear();
    name.clear();
    if (!node)
        return 0;
    if (DeviceDBSet::IsGroupNode(tree, node))
        path = tree.Text(node);
    else
        name = tree.Text(node);
    TreeNodeHandle top = node;
    for (TreeNodeHandle parent = tree.Parent(node); parent; parent = tree.Parent(parent)) {
        top = parent;
        if (!tree.Parent(parent))
            break;
        path = path.isEmpty() ? tree.Text(parent) : tree.Text(parent) + QLatin1Char('\\') + path;
    }
    if (top == node) {
        // A type's top node.
        path = tree.Text(node);
        return 0;
    }
    return set.FindHierarchyByName(tree.Text(top));
}

bool IsXmlExportName(const QString &fileName)
{
    return fileName.size() >= 5 && fileName.right(3).toUpper() == QLatin1String("XML");
}

void ExportCatalogue(TDeviceDataModuleForm &store, DeviceDBSet &set, const QString &fileName)
{
    const bool xml = IsXmlExportName(fileName);
    std::unique_ptr<TXMLWriter> writer;
    TPrintfStringStream text;
    text.QuoteEscaping = true;
    text.PlainText = true;
    text.ExchangeNumbers = true;
    if (xml)
        writer = std::make_unique<TXMLWriter>(QString(), QStringLiteral("KalvendDB"), QString(), false);
    int type = 0;
    QString name, path;
    while (set.NextSelected(type, name, path)) {
        if (!store.FindItem(qint16(type), name))
            continue;
        std::unique_ptr<DeviceDBItem> item = TDeviceDBLoader::CreateItemOfType(type, name, path);
        if (!item)
            continue;
        item->Load(store);
        // An exported item carries no check code.
        item->CheckCode = 0;
        if (xml)
            item->WriteXML(*writer);
        else
            item->WriteText(text);
    }
    QByteArray bytes;
    if (xml) {
        writer->Close();
        TStream &stream = writer->Stream();
        bytes.resize(qsizetype(stream.Size()));
        stream.SetPosition(0);
        stream.Read(bytes.data(), bytes.size());
    } else {
        text.WriteText(QStringLiteral("\"END\"\r\n"));
        bytes = text.Data();
    }
    WriteWhole(fileName, bytes);
}

QString MakeCheckCodeText(TDeviceDataModuleForm &store, const QString &name, const QString &path, int type,
                          const QString &dbid, QString *clipboardText)
{
    if (name.isEmpty() || !store.FindItem(qint16(type), name))
        return QString();
    std::unique_ptr<DeviceDBItem> item = TDeviceDBLoader::CreateItemOfType(type, name, path);
    if (!item)
        return QString();
    qint32 code = item->ComputeCheckCode(true, &store);
    QString prefix;
    if (!dbid.isEmpty()) {
        const QByteArray key = CodePage::Encode(CodePage::Ansi, dbid);
        unsigned char bytes[4];
        qToLittleEndian<qint32>(code, bytes);
        rc4_key cipher;
        cipher.SetKey(key);
        cipher.Crypt(bytes, 4);
        code = qFromLittleEndian<qint32>(bytes);
        prefix = dbid + QLatin1Char('_');
    }
    const QString value = prefix + QString::number(code);
    if (clipboardText)
        *clipboardText = value;
    return QStringLiteral("<BinSecurityCode>") + value + QStringLiteral("</BinSecurityCode>");
}

void ListGroupCheckCodes(TDeviceDataModuleForm &store, const TreeView &tree, TreeNodeHandle node,
                         const DeviceDBSet &set, const QString &dbid, QStringList &list)
{
    QString path;
    TreeNodeHandle top = node;
    for (TreeNodeHandle n = node; tree.Parent(n); n = tree.Parent(n)) {
        path = path.isEmpty() ? tree.Text(n) : tree.Text(n) + QLatin1Char('\\') + path;
        top = tree.Parent(n);
    }
    const int type = set.FindHierarchyByName(tree.Text(top));
    for (int i = 0; i < tree.ChildCount(node); ++i) {
        TreeNodeHandle child = tree.Child(node, i);
        if (DeviceDBSet::IsGroupNode(tree, child)) {
            ListGroupCheckCodes(store, tree, child, set, dbid, list);
            continue;
        }
        const QString caption = tree.Text(child);
        list << path << caption << QStringLiteral("    ") + MakeCheckCodeText(store, caption, path, type, dbid);
    }
}

void WriteCheckCodeList(const QString &fileName, const QStringList &list)
{
    QByteArray bytes;
    for (const QString &line : list)
        bytes += CodePage::Encode(CodePage::Ansi, line) + "\r\n";
    WriteWhole(fileName, bytes);
}

void CollectEstimateCodes(TDeviceDataModuleForm &store, const QString &linkFile)
{
    TCalcCollector collector(linkFile);
    for (int type = 0; type <= DeviceDBType::Last; ++type) {
        DeviceDBHierarchy hierarchy;
        hierarchy.SetType(qint16(type));
        hierarchy.Load(store);
        for (const QString &name : hierarchy.Names()) {
            if (!store.FindItem(qint16(type), name))
                continue;
            std::unique_ptr<DeviceDBItem> item = TDeviceDBLoader::CreateItemOfType(type, name, QString());
            if (!item)
                continue;
            item->Load(store);
            item->CollectEstimateCodes(collector);
        }
    }
    collector.WriteFile();
}

QString DownloadAddress(const QString &baseAddress, const QString &archiveName)
{
    QUrl base(baseAddress.trimmed());
    const QString scheme = base.scheme().toLower();
    if (!base.isValid() || base.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QString();
    // Only a plain file name: the list offers no other, and a name must not
    // lead elsewhere on the service.
    static const QString allowed = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-.");
    if (archiveName.isEmpty() || archiveName.startsWith(QLatin1Char('.')))
        return QString();
    for (const QChar c : archiveName)
        if (!allowed.contains(c))
            return QString();
    QString path = base.path();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    base.setPath(path + QStringLiteral("database/") + archiveName);
    base.setQuery(QString());
    base.setFragment(QString());
    return base.toString();
}

} // namespace DeviceDBCommands
