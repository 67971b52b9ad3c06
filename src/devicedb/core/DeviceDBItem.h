#pragma once

#include "DeviceDBTypes.h"

#include "core/MultiLanguageString.h"
#include "core/StringOptions.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

class MyMemoryStream;
class QObject;
class TCalcCollector;
class TDeviceDataModuleForm;
class TParserStream;
class TPrintfStringStream;
class TXMLWriter;
class TreeView;
class XmlPullParser;

// A catalogue's home page as an address that may be opened: an http or
// https address with a host, trimmed and encoded; empty for any other text.
QString CatalogueWebAddress(const QString &address);

// The root of every catalogue item of the device database: the type, the
// name and group path, the date of the data check, the catalogue page, an
// optional check code and the extinct flag, and the three serial forms
// (text catalogue, catalogue XML, the stream kept in the store).
//
// Catalogue texts are kept under the base language whatever document is being
// produced; they are translated only when a name is put together for output
// (GetFullName), so an item first loaded while a document is printed has the
// same names as one loaded before.
class DeviceDBItem {
public:
    DeviceDBItem(qint16 type, const QString &name, const QString &path);
    virtual ~DeviceDBItem();
    DeviceDBItem(const DeviceDBItem &) = default;
    DeviceDBItem &operator=(const DeviceDBItem &) = default;

    qint16 Type = 0;
    TMultiLanguageStringItem ItemName;
    TMultiLanguageStringItem ItemPath;
    // Null when not known.
    QDate Date;
    TMultiLanguageStringItem HomePage;
    // Given by the catalogue source; 0 means none. Never stored.
    qint32 CheckCode = 0;
    qint16 Extinct = 0;

    // The body of the text catalogue, after the header.
    virtual void ReadText(TParserStream &parser, qint16 version);
    // The item's element; the scanner stands on its start tag. False when the
    // program filter excludes the item or the document ends first.
    virtual bool ReadXML(XmlPullParser &parser);
    virtual void WriteText(TPrintfStringStream &stream);
    virtual void WriteXML(TXMLWriter &writer);
    // The class version, then the body.
    virtual int WriteStream(MyMemoryStream &stream);
    virtual int ReadStream(MyMemoryStream &stream);
    virtual bool HasUsageFlags() const { return false; }
    virtual quint16 GetUsageFlags() const { return 0; }
    virtual void FillTree(TreeView &tree) const;
    virtual void CollectEstimateCodes(TCalcCollector &collector) const;
    virtual void AddToDictionary() const;
    // Shows the item's check view modally where the user left it last: the
    // view registered for the item's type, none for a type without one.
    virtual void ShowView(QObject *owner);
    // Refuses values the calculations would divide by (a zero diameter or
    // kv, a table whose arguments do not ascend), naming the item. Run after
    // each of the three readers, so that no such item enters the store or a
    // calculation.
    virtual void CheckValues() const {}

    // Fills the item from the store's current entry.
    void Load(TDeviceDataModuleForm &store);
    // Loads the entry of this item's type and name from the program's store;
    // false when there is none.
    bool Load();
    // Writes the item into the store's current entry (the caller has found or
    // created it) and brings the type's hierarchy up to date.
    void Save(TDeviceDataModuleForm &store);
    // Finds or creates the entry of the item's type and name, then saves.
    void Store(TDeviceDataModuleForm &store);
    // The check code of the item's numbers (texts do not count); 0 on any
    // error. With reload, the stored form is read again first, without
    // expanding macros.
    qint32 ComputeCheckCode(bool reloadFirst, TDeviceDataModuleForm *store = nullptr);

    // The display name of one size: the translated name base with its first
    // "%s" replaced by the translated size, or followed by it when appending.
    static QString GetFullName(const TMultiLanguageStringItem &nameBase, const QString &size, bool append);
    static QString GetFullNameFromBase(const QString &nameBase, const QString &size);
    QString GetHomePage() const { return HomePage.GetText(); }
    bool HasHomePage() const { return !GetHomePage().isEmpty(); }
    // The home page as an address a browser may be handed (see
    // CatalogueWebAddress); empty for anything else (a file, a program, a
    // script), which the catalogue may hold but which is never opened.
    QString GetWebHomePage() const { return CatalogueWebAddress(GetHomePage()); }
    QString Name() const { return ItemName.GetText(); }

    // The header of the text catalogue on four lines and a blank line.
    void WriteTextHeader(TPrintfStringStream &stream, const QString &keywordLine) const;
    // The keyword line an item passes to WriteTextHeader.
    QString TextKeywordLine(int version, const QString &comment) const;
    void ReadCheckCodeToken(TParserStream &parser);
    // Puts the header's fields into the item (the loader read them).
    void SetTextHeader(const QDate &date, const QString &path, const QString &name);

    void WriteXMLHeader(TXMLWriter &writer) const;
    // The scanner stands on the ItemHeader start tag. False when the item is
    // filtered out or the document ends first.
    bool ReadXMLHeader(XmlPullParser &parser);
    static bool IsFilteredOut(const QString &filter);

    // The "[ClassName]" version error of this item.
    [[noreturn]] void VersionError(int version) const;
    // The text-catalogue error 5 (a newer version) of the parser's file.
    [[noreturn]] static void TextVersionError(const TParserStream &parser);
    // The refusal of a value, naming the item.
    [[noreturn]] void RefuseValue(const QString &what) const;

    // A multi-language text of the stream form, kept under the base language.
    static void ReadStreamText(MyMemoryStream &stream, TMultiLanguageStringItem &text);

protected:
    // The same of the text form.
    static void ReadParserText(TParserStream &parser, TMultiLanguageStringItem &text);
};

// A check code from its text form: an optional key and "_", then the
// number; a keyed number is deciphered with the check-code cipher.
qint32 DecodeCheckCode(const QByteArray &text);

// One catalogue macro: the identifier and its replacement per language.
class TXMLMacroItem {
public:
    QString Identifier;
    TMultiLanguageStringItem Replacement;

    void Apply(TMultiLanguageStringItem &text) const;
};

// The macros of the item being read, emptied at each item header, and the
// catalogue-wide ones, kept for the program run.
QList<TXMLMacroItem> &ItemMacros();
QList<TXMLMacroItem> &GlobalMacros();
// Reads one Macro element into the list; true when its end tag was reached.
bool ReadXMLMacro(XmlPullParser &parser, QList<TXMLMacroItem> &list);
// At a global-macro element: refills GlobalMacros.
void ReadGlobalMacros(XmlPullParser &parser);
void ApplyGlobalMacros(TMultiLanguageStringItem &text);
// A language element of a catalogue item (the scanner on its start tag),
// with the macros applied to a language-neutral text.
void ReadCatalogueXmlText(XmlPullParser &parser, TMultiLanguageStringItem &text);

// Check views belong to the windows layer: the device-database forms register
// one per item type at start-up (a null view removes it). A view ignores an
// item that is not of its kind.
using DeviceDBItemView = std::function<void(DeviceDBItem &item, QObject *owner)>;
void RegisterDeviceDBItemView(qint16 type, DeviceDBItemView view);
bool HasDeviceDBItemView(qint16 type);

// The program name in catalogue program filters.
inline QString ProgramFilterId()
{
    return QStringLiteral("Kalvend");
}
// The option flags of the device database ("NoExtractMacro").
TStringOptionsClass &DeviceDBOptions();

// The language text of the key filled printf-style; a catalogue error.
[[noreturn]] void RaiseCatalogueError(const QString &key, const QList<QString> &args = {});

// The store of the program (opened by the main window); raises when there is
// none.
TDeviceDataModuleForm &ProgramDeviceStore();
