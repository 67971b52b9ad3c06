#pragma once

#include <vector>

#include "core/ItemArena.h"
#include "platform/Xml.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>

class HydraulicChangeRules;
class HydraulicData;
class ItemContainer;
class MyMemoryStream;
class TClipboardStream;
class TListHeaderFormat;
class TParserStream;
class TStringOptionsClass;
class TUsedMaterial;
struct TListItem;

// The value for an identifier that has none (items, groups, references).
constexpr qint32 NoID = -1;

// One property change of the bulk-change dialog, handed to each chosen
// item's GeneralChange. The code's meaning belongs to the receiving item
// class (the same code means nothing to another class); Value is the number
// read from the cell, set only for numeric properties; Text is the cell text
// as the user typed it.
struct GeneralChangeItem {
    qint16 Code = 0;
    float Value = 0;
    QString Text;

    friend bool operator==(const GeneralChangeItem &, const GeneralChangeItem &) = default;
};

// The base of every item that lives in an item container: its header and the
// operations through which the rest of the program loads, saves, edits, lists,
// copies, exchanges and bulk-changes items without knowing their kind.
class DBItem {
public:
    DBItem();
    DBItem(const DBItem &other);
    DBItem &operator=(const DBItem &other) { return Assign(other); }
    virtual ~DBItem();

    // Items are made in the arena of an open ItemArena::Scope, else on the
    // heap; delete takes either back.
    static void *operator new(std::size_t size) { return ItemArena::Allocate(size); }
    static void *operator new(std::size_t, void *where) noexcept { return where; }
    static void operator delete(void *p) noexcept { ItemArena::Free(p); }
    static void operator delete(void *, void *) noexcept {}

    // Stream form. Version 0 stands for the class's current version.
    virtual bool Load(MyMemoryStream &stream, qint16 version);
    virtual bool Save(MyMemoryStream &stream, bool writeVersion);
    // Edits the item in its dialog; true when the user confirmed it.
    virtual bool Modify(QObject *owner);
    virtual void FillListItem(TListItem &row, const TListHeaderFormat *format);
    virtual bool CopyToClipboard(TClipboardStream &clip, QObject *owner);
    // The name and the record from the native part; false when either does
    // not read, and the caller drops the half-read item.
    virtual bool PasteFromClipboard(TClipboardStream &clip);
    virtual void ImportText(TParserStream &parser, qint16 version);
    virtual void SetNetworkNames(const QString &fullPath, const QString &path);
    virtual void CollectUsedMaterials(TUsedMaterial &used);
    virtual void WriteXML(XmlNode parent, const QString &path);
    virtual bool ReadXML(XmlNode node, QString &path);
    // The narrow text handed over when the item's row is dragged to another
    // program; empty when it cannot be dragged.
    virtual QByteArray GetExchangeText(ItemContainer &container);
    virtual void ResolveNameMacros();
    virtual HydraulicData *GetHydraulic();
    // The hydraulic bulk change: flags are the categories, replace 0 collects.
    virtual bool ChangeHydraulics(const HydraulicChangeRules &rules, int flags, int replace);
    virtual bool ApplyHydraulicSettings(int flags, const HydraulicData *source);
    virtual bool SwitchHydraulicNames(bool clear);
    virtual bool SwitchValveKinds(bool reset, qint16 mode);
    // Applies, in list order, the records whose codes the class knows and
    // then recalculates itself: the recalculation's result when it applied
    // one, otherwise false. The base knows no code.
    virtual bool GeneralChange(const QList<GeneralChangeItem> &changes);
    virtual bool RemapIDs(const std::map<qint32, qint32> &ids);
    // Lets go of the identifiers of other items that the map cannot
    // translate, so that the item can be stored without them (a building
    // whose parent is missing becomes a top-level building). The base holds
    // none.
    virtual void DropUnmappedIDs(const std::map<qint32, qint32> &ids);
    virtual bool CopySettings(const DBItem &source, const TStringOptionsClass &what);

    DBItem &Assign(const DBItem &other);

    const QString &GetName() const { return m_name; }
    void SetName(const QString &name) { m_name = name; }
    qint32 GetID() const { return m_id; }
    void SetID(qint32 id) { m_id = id; }
    const QString &GetPath() const { return m_path; }
    qint32 GetGroup() const { return m_groupId; }
    void SetPath(const QString &path, qint32 groupId)
    {
        m_path = path;
        m_groupId = groupId;
    }
    void SetNameAndID(const QString &name, qint32 id)
    {
        m_name = name;
        m_id = id;
    }
    qint16 GetFlags() const { return m_flags; }
    void SetFlags(qint16 flags) { m_flags = flags; }
    const QString &GetSpareText() const { return m_spareText; }
    void SetSpareText(const QString &text) { m_spareText = text; }
    const QString &GetPLID() const { return m_plid; }
    void SetPLID(const QString &plid) { m_plid = plid; }

    static QString TreeText(qint16 typeCode, const QString &name) { return name; }
    static QString DisplayText(qint16 typeCode, const QString &name) { return name; }

    // The container record: the current entry of the container. False,
    // with the message, for a record that cannot be read; false without one
    // for a record the container found damaged when it opened.
    bool LoadFromRecord(ItemContainer &container);
    bool SaveToDB(ItemContainer &container);
    bool WriteToRecord(ItemContainer &container);

    // The chunks of the item's stored record that this version does not read,
    // each as stored (tag, length, body): written back before the record's
    // end tag, so that a save loses nothing of a newer program's data.
    const std::vector<QByteArray> &KeptChunks() const { return m_keptChunks; }
    // The record as written, with the kept chunks put back before its end tag;
    // raises when they cannot be placed, rather than drop them.
    QByteArray WithKeptChunks(const QByteArray &written) const;

    // XML item header readers for the kinds' ReadXML.
    static void ReadXMLHeader(DBItem &item, XmlNode header, QString &path);
    static void ReadXMLHeaderOld(DBItem &item, XmlNode header, QString &path);

protected:
    // Writes the native clipboard form: the name, then the body without version.
    bool WriteNativeForm(MyMemoryStream &stream);

private:
    QString m_name;
    QString m_path;
    qint32 m_id = NoID;
    qint32 m_groupId = NoID;
    qint16 m_flags = 0;
    QString m_spareText;
    QString m_plid;
    std::vector<QByteArray> m_keptChunks;
};

// A typed reference to a stored item.
struct Reference {
    quint16 TypeCode = 0;
    QString Name;
    qint32 GroupID = NoID;
    qint32 ID = NoID;
    qint32 Tag = 0;
};

// Makes an empty item of the kind of a factory type; null for a number that
// names no kind, or a kind whose module has not registered it. The caller owns
// the item.
DBItem *CreateDBItem(qint16 factoryType);

// The kinds' modules register their constructors at start-up.
using DBItemMaker = std::function<DBItem *()>;
// False when the factory type names no kind of the table.
bool RegisterDBItemKind(qint16 factoryType, DBItemMaker maker);
// The registered constructor of the kind, null for none: for a caller that
// makes many items of one kind. Valid until the kind is registered again.
const DBItemMaker *FindDBItemMaker(qint16 factoryType);

// A new opening of a file: the note that it holds data this version does not
// read is given again, once, and the list of unreadable records starts anew.
void ForgetUnreadDataNotices();

// Tells, once per opening of the file, that it holds data this version
// does not read; item names where. A database keeps such chunks and a save
// writes them back at the record's end; a project opens read-only for them
// instead (its opening's record check tells that with TellUnreadDataOnce).
// The words name a database where database is true, else a project.
void TellUnreadData(const QString &file, const QString &item, bool database);
// The same for a file that opens read-only for it: text is the whole
// message, told once per opening (a later item's reading tells no more).
// False when it was told already.
bool TellUnreadDataOnce(const QString &file, const QString &text);
// While it lives, the readers' notices of data this version does not read
// mark no file as told: for readings whose prompts nobody sees (the record
// check of an opening, which reads records a second time to judge them), so
// that the notice the opening gives is still given.
class UnreadDataNoticesAside {
public:
    UnreadDataNoticesAside();
    ~UnreadDataNoticesAside();
    UnreadDataNoticesAside(const UnreadDataNoticesAside &) = delete;
    UnreadDataNoticesAside &operator=(const UnreadDataNoticesAside &) = delete;

private:
    QStringList m_told;
};

// The stored items whose records could not be read since the file was
// opened, for the error list: their bytes stay as stored.
struct UnreadableRecord {
    QString File;
    qint16 Type = 0;
    qint32 GroupID = -1;
    qint32 ID = -1;
    QString Name;
    QString Message;
};
const std::vector<UnreadableRecord> &UnreadableRecords();
// Lists the container's current entry as unreadable, with the message (its
// place included); a later note of the same entry replaces an earlier one.
void NoteUnreadableRecord(const ItemContainer &container, const QString &name, const QString &message);
void UnregisterDBItemKind(qint16 factoryType);

// What a kind works out once an item of it has been read from an exchange
// file that carries no computed values (a catalogue archive's XML): a
// structure's U value. The kind's module registers it with the kind; a
// reader calls CompleteImportedItem, which does nothing for other kinds.
using ImportedItemCompletion = std::function<void(DBItem &item)>;
void RegisterImportedItemCompletion(qint16 factoryType, ImportedItemCompletion completion);
void CompleteImportedItem(qint16 factoryType, DBItem &item);

// What a kind refuses of an item read from an exchange file: the values its
// dialog would not take and the results that come out as no number. The
// check answers the problem, naming the item and the field, or an empty text;
// the kind's module registers it, an import calls CheckImportedItem.
using ImportedItemCheck = std::function<QString(const DBItem &item)>;
void RegisterImportedItemCheck(qint16 factoryType, ImportedItemCheck check);
QString CheckImportedItem(qint16 factoryType, const DBItem &item);
// The same for a check of the kind's own class; another item passes.
template <class Item>
void RegisterImportedItemCheckOf(qint16 factoryType, QString (*check)(const Item &))
{
    RegisterImportedItemCheck(factoryType, [check](const DBItem &item) {
        const auto *typed = dynamic_cast<const Item *>(&item);
        return typed ? check(*typed) : QString();
    });
}

// The range a dialog reads a value with: a number, and besides that at least,
// above, below or at most a limit, or between two limits (both included).
struct ImportedRange {
    enum class Rule { Number, AtLeast, Above, Below, AtMost, Between };
    Rule Kind = Rule::Number;
    double Low = 0;
    double High = 0;

    static ImportedRange AtLeast(double limit) { return {Rule::AtLeast, limit, 0}; }
    static ImportedRange Above(double limit) { return {Rule::Above, limit, 0}; }
    static ImportedRange Below(double limit) { return {Rule::Below, limit, 0}; }
    static ImportedRange AtMost(double limit) { return {Rule::AtMost, 0, limit}; }
    static ImportedRange Between(double low, double high) { return {Rule::Between, low, high}; }
    // Any number; at least 0; above 0; below 0.
    static const ImportedRange Any, NonNegative, Positive, Negative;

    bool Holds(double value) const;
    // The rule as its refusal states it ("nagyobb legyen, mint 0", "it must
    // be above 0"), the limits in the display's number form.
    QString Text() const;
};
inline const ImportedRange ImportedRange::Any{};
inline const ImportedRange ImportedRange::NonNegative = ImportedRange::AtLeast(0);
inline const ImportedRange ImportedRange::Positive = ImportedRange::Above(0);
inline const ImportedRange ImportedRange::Negative = ImportedRange::Below(0);

struct ImportedValue {
    const char *Field;
    float Value;
    ImportedRange Range = ImportedRange::Any;
};
// The problem text of one value: the key's text, the item, the field and
// the value in the display's number form ("<text> Szoba, Area = -5").
QString ImportedValueProblem(const char *key, const QString &item, const QString &field, float value);
// The problem of a value out of its range: IDS_XMLVALUEOUTOFRANGE with the
// rule it breaks, the item, the field and the value ("Egy érték nem
// fogadható el (nagyobb legyen, mint 0); az elem nem kerül be: Szoba, Fdt = 0").
QString ImportedRangeProblem(const QString &item, const QString &field, float value, const ImportedRange &range);
// The first value out of its range, as its ImportedRangeProblem; empty when
// every value holds.
QString CheckImportedValues(const QString &item, std::initializer_list<ImportedValue> values);

// Item dialogs belong to the windows layer: the application registers one per
// item code, and a kind's Modify runs it. False when none is registered.
using ItemDialog = std::function<bool(DBItem &item, QObject *owner)>;
void RegisterItemDialog(qint16 itemCode, ItemDialog dialog);
bool RunItemDialog(qint16 itemCode, DBItem &item, QObject *owner);
// The item codes that have a dialog, in ascending order (the form census).
std::vector<qint16> RegisteredItemDialogCodes();
