#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class DeviceDBItem;
class DeviceDBSet;
class QObject;
class TDeviceDataModuleForm;
class TreeView;
class XmlPullParser;
using TreeNodeHandle = void *;

// What the loader asks its window: the overwrite questions with their
// remembered answers, and the choice of an archive's entries. Without a
// question nothing is overwritten and no resistance is generated.
struct DeviceDBLoadPrompts {
    // The question is the text of formatKey filled with the two arguments;
    // kind 0 is the overwrite question, kind 1 the resistance offer.
    std::function<bool(const QString &argument1, const QString &argument2, const QString &formatKey, int kind)>
        AskOverwrite;
    std::function<void()> ResetOverwriteAnswers;
    // A text catalogue's "AUTOYES": yes to every later question of the kind.
    std::function<void(int kind, bool yes)> SetAnswerForAll;
    // A ZIP source: the archive's bytes and the file it came from.
    std::function<void(const QByteArray &archive, const QString &fileName)> ChooseArchive;
};

// Loads catalogue sources (catalogue XML, text catalogues, ZIP archives)
// into the device-database store the way the device-database window does:
// with the overwrite question per item, the offer of a resistance item for a
// narrowing fitting, and one warning per failed element or source.
class TDeviceDBLoader {
public:
    explicit TDeviceDBLoader(TDeviceDataModuleForm &store);

    // The largest archive file a ZIP source reads into memory.
    static constexpr qint64 MaxArchiveBytes = qint64(256) << 20;

    DeviceDBLoadPrompts Prompts;
    // The parent of the warning boxes.
    QObject *Owner = nullptr;
    // The folder the item dictionary is written into (debug flag "DBDict").
    QString DatabaseFolder;

    TDeviceDataModuleForm &Store() { return m_store; }

    // The files in order, then every file a DBInclude names. A name ending
    // in "xml" (any case) is catalogue XML, in "zip" an archive, any other a
    // text catalogue. A file is loaded once per call. Returns the files
    // loaded, in order.
    QStringList LoadSources(const QStringList &files);

    // A new empty item of the element's type, or null: other elements are
    // passed over, and a global-macro element is read here.
    static std::unique_ptr<DeviceDBItem> CreateItemForElement(XmlPullParser &parser);
    // A new item of type 1 to 14, or null for any other number.
    static std::unique_ptr<DeviceDBItem> CreateItemOfType(int type, const QString &name, const QString &path);

    // Writes a read item into the store, asking before it replaces one. The
    // item's values and its check code are tested before an entry is made,
    // so a refused item leaves nothing behind. False when the user kept the
    // stored one.
    bool StoreItem(DeviceDBItem &item);
    // For a narrowing fitting: offers a resistance item built from it.
    void OfferResistFromPointResist(const DeviceDBItem &item);

    // One start tag of a catalogue document held by the parser. In an
    // archive entry (no load list) DBReset and DBInclude have no effect. An
    // error is shown in one warning box; failed is then set. True when the
    // tag was an item element.
    bool HandleStartTag(XmlPullParser &parser, const QString &sourceName, const QString &currentFile,
                        QStringList *loadList, bool &failed);

    // The resolved file a DBInclude text names, or empty when it is refused:
    // the text is taken relative to the including file's folder and must
    // stay inside it.
    static QString ResolveInclude(const QString &includingFile, const QString &text);

    // Writes the item dictionary when the debug flag "DBDict" is set.
    void SaveDictionaryIfAsked() const;

private:
    void LoadXmlSource(const QString &file, QStringList &list);
    void LoadTextSource(const QString &file);
    void LoadZipSource(const QString &file);
    void ReadInclude(XmlPullParser &parser, const QString &currentFile, QStringList &list);
    bool Ask(const QString &a1, const QString &a2, const QString &key, int kind) const;

    TDeviceDataModuleForm &m_store;
};

// The commands of the device-database window that need no window.
namespace DeviceDBCommands {

// The type, group path (without the type's caption) and name of a node of
// the window's tree: type 0 for a type's top node or no node, the name empty
// for a group.
int GetSelection(const TreeView &tree, TreeNodeHandle node, const DeviceDBSet &set, QString &path, QString &name);

// True when the export of that file name writes catalogue XML: at least five
// characters, ending in "xml" in any case.
bool IsXmlExportName(const QString &fileName);
// Writes every selected item of the set that the store holds, as catalogue
// XML (ISO-8859-2) or as a text catalogue ending with "END". The file is
// replaced only when the whole document was written; raises on failure.
void ExportCatalogue(TDeviceDataModuleForm &store, DeviceDBSet &set, const QString &fileName);

// "<BinSecurityCode>", the identifier and "_" when there is one, the
// (then enciphered) check code, "</BinSecurityCode>"; empty when the store
// holds no such item. clipboardText gets the identifier, "_" and the number.
QString MakeCheckCodeText(TDeviceDataModuleForm &store, const QString &name, const QString &path, int type,
                          const QString &dbid, QString *clipboardText = nullptr);
// Three lines per item below the node, in tree order: the group path, the
// name, four blanks and the check-code text.
void ListGroupCheckCodes(TDeviceDataModuleForm &store, const TreeView &tree, TreeNodeHandle node,
                         const DeviceDBSet &set, const QString &dbid, QStringList &list);
// The lines with CR LF in the ANSI code page, written whole or not at all.
void WriteCheckCodeList(const QString &fileName, const QStringList &list);

// Hands every identifier of the store's items to a collector on the link
// file and appends the new ones; raises when the file cannot be read or
// written.
void CollectEstimateCodes(TDeviceDataModuleForm &store, const QString &linkFile);

// The download address of an archive: the service's base address, the path
// "database/" and the archive's name. Invalid when the base is no http or
// https address or the name is not a plain file name.
QString DownloadAddress(const QString &baseAddress, const QString &archiveName);

} // namespace DeviceDBCommands
