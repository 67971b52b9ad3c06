/*
 * Gives catalogue items their common part: the packed record in the store, the text and XML
 * headers, the check code and the macros of the XML catalogue. Load unpacks the store's current
 * item and hands it to ReadStream; Save goes the other way and also brings the type's
 * DeviceDBHierarchy up to date. Store finds or creates the entry and then calls Save, which relies
 * on that entry being current. Macros, options and registered views are program-wide state kept in
 * Program's slots, so reading one item's header changes what later texts are expanded with.
 */
#include "DeviceDBItem.h"

#include "DeviceDBHierarchy.h"

#include "core/Codecs.h"
#include "core/DebugFlags.h"
#include "core/Exception.h"
#include "core/ItemDictionary.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/Lzw.h"
#include "core/ParseValue.h"
#include "core/ParserStream.h"
#include "core/PrintfStringStream.h"
#include "core/ProgramState.h"
#include "core/SafeFormat.h"
#include "core/Stream.h"
#include "core/XmlNodeHelpers.h"
#include "core/XmlWriter.h"
#include "platform/CodePage.h"
#include "platform/XmlPullParser.h"
#include "storage/DeviceDBStore.h"

#include <QUrl>
#include <QtEndian>

#include <map>

namespace {

// Item holds the macros of the header read last, Global those of the whole catalogue, and Options
// the flags that are set around a load.
struct DeviceDBMacroSlot {
    QList<TXMLMacroItem> Item;
    QList<TXMLMacroItem> Global;
    TStringOptionsClass Options;
};

struct DeviceDBItemViewSlot {
    std::map<qint16, DeviceDBItemView> Views;
};

DeviceDBMacroSlot &MacroState()
{
    return Program().Slot<DeviceDBMacroSlot>();
}

// Every occurrence of the identifier in the text as it stood, left to right;
// inserted texts are not searched again.
QString ReplaceAllOnce(const QString &text, const QString &identifier, const QString &replacement)
{
    // An empty identifier would be found at every position without moving on, and the loop would
    // not end.
    if (identifier.isEmpty())
        return text;
    QString out;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(identifier, from);
        if (at < 0)
            break;
        // Searching goes on behind the identifier in the source text, so replacing "A" by "AA" in
        // "ABA" gives "AABAA" and ends.
        out += QStringView(text).mid(from, at - from);
        out += replacement;
        from = at + identifier.size();
    }
    out += QStringView(text).mid(from);
    return out;
}

// An element without content arrives as one empty tag and counts as a start here, so code that
// waits for the end tag has to test for it.
bool IsStartTag(const XmlPullParser &parser)
{
    return parser.CurPartType() == XmlPullParser::ptStartTag || parser.CurPartType() == XmlPullParser::ptEmptyTag;
}

bool IsContent(const XmlPullParser &parser)
{
    return parser.CurPartType() == XmlPullParser::ptContent || parser.CurPartType() == XmlPullParser::ptCData;
}

qint32 ParserInteger(const XmlPullParser &parser)
{
    return StrToInt(GetParserContent(parser).trimmed());
}

} // namespace

// --- Root ---------------------------------------------------------------------

DeviceDBItem::DeviceDBItem(qint16 type, const QString &name, const QString &path) : Type(type)
{
    // An empty name or path adds no entry for the base language.
    if (!name.isEmpty())
        ItemName.SetText(BaseLanguageCode(), name);
    if (!path.isEmpty())
        ItemPath.SetText(BaseLanguageCode(), path);
}

DeviceDBItem::~DeviceDBItem() = default;

// Load and Save go through ReadStream and WriteStream, so an item left with these bodies reads and
// writes no data of its own.
void DeviceDBItem::ReadText(TParserStream &, qint16) {}
bool DeviceDBItem::ReadXML(XmlPullParser &)
{
    return true;
}
void DeviceDBItem::WriteText(TPrintfStringStream &) {}
void DeviceDBItem::WriteXML(TXMLWriter &) {}
int DeviceDBItem::WriteStream(MyMemoryStream &)
{
    return 1;
}
int DeviceDBItem::ReadStream(MyMemoryStream &)
{
    return 1;
}
void DeviceDBItem::FillTree(TreeView &) const {}
void DeviceDBItem::CollectEstimateCodes(TCalcCollector &) const {}
void DeviceDBItem::AddToDictionary() const {}

// A type without a registered view shows nothing and raises nothing.
void DeviceDBItem::ShowView(QObject *owner)
{
    const auto &views = Program().Slot<DeviceDBItemViewSlot>().Views;
    if (const auto it = views.find(Type); it != views.end())
        it->second(*this, owner);
}

// A second view for a type replaces the first, and an empty one takes the registration away, so
// ShowView does not meet an empty function.
void RegisterDeviceDBItemView(qint16 type, DeviceDBItemView view)
{
    auto &views = Program().Slot<DeviceDBItemViewSlot>().Views;
    if (view)
        views[type] = std::move(view);
    else
        views.erase(type);
}

bool HasDeviceDBItemView(qint16 type)
{
    return Program().Slot<DeviceDBItemViewSlot>().Views.count(type) != 0;
}

// The stream holds a single string, which becomes the base language's text.
void DeviceDBItem::ReadStreamText(MyMemoryStream &stream, TMultiLanguageStringItem &text)
{
    QString value;
    stream.ReadString(value);
    text.SetText(BaseLanguageCode(), value);
}

void DeviceDBItem::ReadParserText(TParserStream &parser, TMultiLanguageStringItem &text)
{
    QString value;
    parser >> value;
    text.SetText(BaseLanguageCode(), value);
}

void DeviceDBItem::VersionError(int version) const
{
    throw Exception(VersionErrorText(version) + QLatin1Char('[') + GetDeviceDBClassName(Type) + QLatin1Char(']'));
}

void DeviceDBItem::TextVersionError(const TParserStream &parser)
{
    parser.CurrentFile().Fail(5);
}

void DeviceDBItem::RefuseValue(const QString &what) const
{
    RaiseCatalogueError(QStringLiteral("IDS_DBVALUEREFUSED"), {Name(), what});
}

// Reads the store's current item, so the caller must have found it before.
void DeviceDBItem::Load(TDeviceDataModuleForm &store)
{
    const QDate date = store.GetCurrentDate();
    // The default date stands for no date. It becomes an invalid QDate here, and Save turns that
    // back into the default.
    Date = date == TDeviceDataModuleForm::DefaultDate() ? QDate() : date;
    TMemoryStream packed;
    store.ReadCurrentItem(packed);
    packed.SetPosition(0);
    MyMemoryStream data;
    Compressing(packed, data).DecodeStream();
    data.SetPosition(0);
    // Cleared so that a code from an earlier load is not compared with this record's data in a
    // later Save.
    CheckCode = 0;
    try {
        ReadStream(data);
        CheckValues();
    } catch (Exception &e) {
        // The kind and name of the item are added to the exception on its way out, so the message
        // tells which record failed.
        e.AddRecord(RecordKindName(GetDeviceDBClassName(Type)) + QStringLiteral(" \"") + Name() + QLatin1Char('"'));
        throw;
    }
}

// Looks the item up by its type and name in the program's store, and gives false when it is not
// there.
bool DeviceDBItem::Load()
{
    TDeviceDataModuleForm &store = ProgramDeviceStore();
    if (!store.FindItem(Type, Name()))
        return false;
    Load(store);
    return true;
}

// Writes to the store's current entry, which must be the one for this item. All checks come before
// the first write, so a refused item leaves the old data in place. Afterwards the list's record is
// current, not the item.
void DeviceDBItem::Save(TDeviceDataModuleForm &store)
{
    // The item's kind's list comes first: one that could not be read whole
    // is never written over, and then the item is not stored either.
    const int current = store.CurrentIndex();
    // The entry's own name is passed as adding: a new item is already in the directory but not yet
    // in the list, and that must not count as a gap. The index is kept because loading the list
    // makes another entry current.
    DeviceDBHierarchy hierarchy;
    hierarchy.SetType(Type);
    hierarchy.Load(store, store.Directory().value(current).Name);
    hierarchy.CheckWhole();
    // Goes back to the item's entry; without this the packed item would be written over the list's
    // record.
    if (current >= 0 && current < store.Directory().size())
        store.FindItem(store.Directory().at(current).Type, store.Directory().at(current).Name);

    MyMemoryStream data;
    WriteStream(data);
    data.SetPosition(0);
    TMemoryStream packed;
    Compressing(data, packed).EncodeStream();
    // A code of 0 means there is none to compare. ComputeCheckCode also gives 0 when it fails, so
    // an item with a code is then refused. With false it leaves the store alone, and the entry
    // stays current.
    if (CheckCode != 0 && ComputeCheckCode(false) != CheckCode)
        RaiseCatalogueError(QStringLiteral("IDS_TEXTCONVERTERROR+6"), {Name()});
    packed.SetPosition(0);
    if (!store.WriteCurrentItem(packed))
        RaiseCatalogueError(QStringLiteral("IDS_DEVICEDBWRITEERROR"), {Name()});
    store.SetCurrentDate(Date.isValid() ? Date : TDeviceDataModuleForm::DefaultDate());
    store.MarkCurrentChanged();

    // The list is changed only after the item itself was written, so a failed write does not add a
    // name to it.
    hierarchy.AddOrUpdate(Name(), ItemPath.GetText(), HasUsageFlags(), GetUsageFlags(), Extinct);
    hierarchy.Save(store);
}

// Writes over an existing entry or creates a new one. An entry that was there before is kept when
// Save raises.
void DeviceDBItem::Store(TDeviceDataModuleForm &store)
{
    const bool created = !store.FindItem(Type, Name());
    if (created)
        store.CreateItem(Type, Name());
    // Save may stop while the list's record is current, so the new entry is looked up again before
    // it is deleted.
    try {
        Save(store);
    } catch (...) {
        // A refused item leaves no empty entry behind that a later load
        // would fail on.
        if (created && store.FindItem(Type, Name()))
            store.DeleteCurrent();
        throw;
    }
}

// The code is the last four bytes of the item written in the old format and packed, read as a
// little-endian number: 01 02 00 00 gives 513. A failure of any kind gives 0, the same as no code.
// With reloadFirst the stored item is read into this object and replaces what it held.
qint32 DeviceDBItem::ComputeCheckCode(bool reloadFirst, TDeviceDataModuleForm *store)
{
    try {
        if (reloadFirst) {
            TDeviceDataModuleForm &s = store ? *store : ProgramDeviceStore();
            if (!s.FindItem(Type, Name()))
                return 0;
            // The flag holds for this load only. The local object takes it back on the normal way
            // out and on an exception; it sets false, whatever the flag was before.
            DeviceDBOptions().SetFlag(QStringLiteral("NoExtractMacro"), true);
            struct Clear {
                ~Clear() { DeviceDBOptions().SetFlag(QStringLiteral("NoExtractMacro"), false); }
            } clear;
            Load(s);
        }
        MyMemoryStream data;
        // The code depends on each byte written, so the format must stay the old one even though
        // Save stores the new one.
        data.SetOldFormat(true);
        WriteStream(data);
        data.SetPosition(0);
        TMemoryStream packed;
        Compressing(data, packed).EncodeStream();
        const QByteArray &bytes = packed.Data();
        // Fewer than four bytes cannot hold a code, and the read below would start before the
        // data.
        if (bytes.size() <= 3)
            return 0;
        return qFromLittleEndian<qint32>(bytes.constData() + bytes.size() - 4);
    } catch (...) {
        return 0;
    }
}

namespace {

// The size goes where the marker stands. Without a size the marker goes
// together with the blank that parted it from the words ("Acélcső %s" gives
// "Acélcső", not "Acélcső "), so a name without size ends where its words do.
QString ReplaceSizeMarker(QString base, qsizetype at, const QString &size)
{
    // The marker "%s" is two characters long, and removing three takes one blank with it. "Pipe %s
    // DN" without a size becomes "Pipe DN", and "%s pipe" becomes "pipe".
    if (!size.isEmpty())
        return base.replace(at, 2, size);
    if (at > 0 && base[at - 1] == QLatin1Char(' '))
        return base.remove(at - 1, 3);
    if (at + 2 < base.size() && base[at + 2] == QLatin1Char(' '))
        return base.remove(at, 3);
    return base.remove(at, 2);
}

} // namespace

// Base and size are translated apart, and the marker is looked for in the translated base, so a
// translation may put the size elsewhere. "Pipe %s" with "DN50" gives "Pipe DN50". Without a
// marker the size follows directly, with no blank, and only if append is set.
QString DeviceDBItem::GetFullName(const TMultiLanguageStringItem &nameBase, const QString &size, bool append)
{
    WriteDebugLog(QStringLiteral("FullName1 NameBase: ") + nameBase.GetText(), QStringLiteral("Translate"));
    QString base = TranslateText(nameBase.GetText());
    const QString translated = TranslateText(size);
    const qsizetype at = base.indexOf(QLatin1String("%s"));
    if (at >= 0)
        return ReplaceSizeMarker(base, at, translated);
    return append ? base + translated : base;
}

// Differs from GetFullName in that a size without a marker is always appended.
QString DeviceDBItem::GetFullNameFromBase(const QString &nameBase, const QString &size)
{
    WriteDebugLog(QStringLiteral("FullName2 NameBase: ") + nameBase, QStringLiteral("Translate"));
    QString base = TranslateText(nameBase);
    const QString translated = TranslateText(size);
    const qsizetype at = base.indexOf(QLatin1String("%s"));
    if (at >= 0)
        return ReplaceSizeMarker(base, at, translated);
    return base + translated;
}

// --- Text header ----------------------------------------------------------------

QString DeviceDBItem::TextKeywordLine(int version, const QString &comment) const
{
    // The keyword stands in quotes, followed by a blank, the version, a tab and the comment.
    return QLatin1Char('"') + GetDeviceDBTextKeyword(Type) + QStringLiteral("\" ") + QString::number(version) +
           QLatin1Char('\t') + comment;
}

void DeviceDBItem::WriteTextHeader(TPrintfStringStream &stream, const QString &keywordLine) const
{
    const QDate date = Date.isValid() ? Date : TDeviceDataModuleForm::DefaultDate();
    WriteCatalogueHeader(stream, keywordLine, date, ItemPath.GetText(), ItemName.GetText());
}

// Both texts start afresh, so entries in other languages from an earlier header do not remain.
void DeviceDBItem::SetTextHeader(const QDate &date, const QString &path, const QString &name)
{
    Date = date;
    ItemPath = TMultiLanguageStringItem();
    ItemName = TMultiLanguageStringItem();
    if (!path.isEmpty())
        ItemPath.SetText(BaseLanguageCode(), path);
    if (!name.isEmpty())
        ItemName.SetText(BaseLanguageCode(), name);
}

// Takes a plain number or a key and a number joined by an underscore: "AB_1234" has the key "AB"
// and the number 1234. The first underscore parts them, and one at the very start does not count
// as a separator.
qint32 DecodeCheckCode(const QByteArray &text)
{
    QByteArray key;
    QByteArray number = text;
    const qsizetype at = text.indexOf('_');
    if (at >= 1) {
        key = text.left(at);
        number = text.mid(at + 1);
    }
    qint32 code = StrToInt(QString::fromLatin1(number));
    // A code of 0 stays 0, because it means no code and decrypting would turn it into some other
    // number. The RC4 cipher runs over the little-endian bytes, so the result does not depend on
    // the machine's byte order.
    if (code != 0 && !key.isEmpty()) {
        unsigned char bytes[4];
        qToLittleEndian<qint32>(code, bytes);
        rc4_key cipher;
        cipher.SetKey(key);
        cipher.Crypt(bytes, 4);
        code = qFromLittleEndian<qint32>(bytes);
    }
    return code;
}

void DeviceDBItem::ReadCheckCodeToken(TParserStream &parser)
{
    QByteArray text;
    parser >> text;
    CheckCode = DecodeCheckCode(text);
}

// --- XML header -----------------------------------------------------------------

bool DeviceDBItem::IsFilteredOut(const QString &filter)
{
    // No filter lets the item through. Otherwise one of the parts between commas must match the
    // program's id, without regard to case or surrounding blanks: "a, B" fits a program with the
    // id "b".
    if (filter.isEmpty())
        return false;
    for (const QString &part : filter.split(QLatin1Char(',')))
        if (QString::localeAwareCompare(part.trimmed().toLower(), ProgramFilterId().toLower()) == 0)
            return false;
    return true;
}

void DeviceDBItem::WriteXMLHeader(TXMLWriter &writer) const
{
    writer.NewLine(2);
    writer.WriteElement(QStringLiteral("ItemHeader"),
                        XmlAttributeText(QStringLiteral("Extinct"), Extinct ? QStringLiteral("yes") : QString()),
                        QString(), false);
    writer.NewLine(4);
    // The date is always written, with the default in place of a missing one, because
    // ReadXMLHeader refuses a header without a valid date.
    const QDate date = Date.isValid() ? Date : TDeviceDataModuleForm::DefaultDate();
    // Date stays open for its three parts and is closed by its own end tag below, as ItemHeader is
    // at the end.
    writer.WriteElement(QStringLiteral("Date"), QString(), QString(), false);
    writer.WriteElement(QStringLiteral("Year"), QString(), QString::number(date.year()), true);
    writer.WriteElement(QStringLiteral("Month"), QString(), QString::number(date.month()), true);
    writer.WriteElement(QStringLiteral("Day"), QString(), QString::number(date.day()), true);
    writer.WriteEndTag(QStringLiteral("Date"));
    writer.NewLine(4);
    writer.WriteElement(QStringLiteral("ItemPath"), QString(), ItemPath.GetText(), true);
    writer.NewLine(4);
    writer.WriteElement(QStringLiteral("ItemName"), QString(), ItemName.GetText(), true);
    writer.NewLine(4);
    writer.WriteElement(QStringLiteral("HomePage"), QString(), HomePage.GetText(), true);
    writer.WriteEndTag(QStringLiteral("ItemHeader"));
}

// Reads on until the header's end tag and checks date, name and path there. False means that the
// item is filtered out or that the input ended first; bad contents raise instead.
bool DeviceDBItem::ReadXMLHeader(XmlPullParser &parser)
{
    // Tested before anything is changed, so an item that is filtered out leaves the object and the
    // item macros as they were.
    if (IsFilteredOut(parser.Attribute(QStringLiteral("PrgFilter"))))
        return false;
    Extinct = parser.Attribute(QStringLiteral("Extinct")).toLower() == QLatin1String("yes") ? 1 : 0;
    int year = 0;
    int month = 0;
    int day = 0;
    // These macros belong to one item; left in place, the former item's would be put into this
    // one's texts.
    ItemMacros().clear();
    // An empty header has no date, and no end tag would come for the loop to stop at.
    if (parser.CurPartType() == XmlPullParser::ptEmptyTag)
        RaiseCatalogueError(QStringLiteral("IDS_DBDATEERROR"), {QStringLiteral("0-0-0")});
    while (parser.Scan()) {
        const QString &name = parser.CurName();
        if (IsStartTag(parser)) {
            // Texts are expanded while they are read, so a macro works on the elements after it
            // and not on those before.
            if (name == QLatin1String("Macro"))
                ReadXMLMacro(parser, ItemMacros());
            else if (name == QLatin1String("ItemPath"))
                ReadCatalogueXmlText(parser, ItemPath);
            else if (name == QLatin1String("ItemName"))
                ReadCatalogueXmlText(parser, ItemName);
            else if (name == QLatin1String("HomePage"))
                ReadCatalogueXmlText(parser, HomePage);
        } else if (IsContent(parser)) {
            // The number stands in the content, where the parser's current name is that of the
            // element around it.
            if (name == QLatin1String("Year"))
                year = ParserInteger(parser);
            else if (name == QLatin1String("Month"))
                month = ParserInteger(parser);
            else if (name == QLatin1String("Day"))
                day = ParserInteger(parser);
            else if (name == QLatin1String("BinSecurityCode")) {
                const qint32 code = DecodeCheckCode(CodePage::Encode(CodePage::Ansi, GetParserContent(parser).trimmed()));
                // A code of 0 does not replace one that is already set.
                if (code != 0)
                    CheckCode = code;
            }
        } else if (parser.CurPartType() == XmlPullParser::ptEndTag && name == QLatin1String("ItemHeader")) {
            // The parts may come in any order, so they are checked together at the end. A missing
            // one is still 0, which QDate does not accept.
            const QDate date(year, month, day);
            if (!date.isValid())
                RaiseCatalogueError(QStringLiteral("IDS_DBDATEERROR"),
                                    {QStringLiteral("%1-%2-%3").arg(year).arg(month).arg(day)});
            Date = date;
            if (ItemName.GetText().isEmpty() || ItemPath.GetText().isEmpty())
                RaiseCatalogueError(QStringLiteral("IDS_XMLPARSERERROR+10"), {ItemName.GetText(), ItemPath.GetText()});
            WriteDebugLog(QStringLiteral("DBLoad ") + ItemPath.GetText() + QStringLiteral(" \\ ") + ItemName.GetText(),
                          QStringLiteral("DBLoad"));
            return true;
        }
    }
    return false;
}

// --- Macros ---------------------------------------------------------------------

QList<TXMLMacroItem> &ItemMacros()
{
    return MacroState().Item;
}

QList<TXMLMacroItem> &GlobalMacros()
{
    return MacroState().Global;
}

TStringOptionsClass &DeviceDBOptions()
{
    return MacroState().Options;
}

void TXMLMacroItem::Apply(TMultiLanguageStringItem &text) const
{
    // Without an identifier there is nothing to find, and an empty text has no first entry to take
    // as the source below.
    if (Identifier.isEmpty() || text.Count() == 0)
        return;
    if (text.IsLanguageSpecific()) {
        TMultiLanguageStringItem changed;
        for (const TMultiLanguageStringSubItem &entry : text.Entries()) {
            QString value = entry.Text;
            if (value.contains(Identifier)) {
                for (const TMultiLanguageStringSubItem &r : Replacement.Entries())
                    if (r.Language.compare(entry.Language, Qt::CaseInsensitive) == 0) {
                        value = ReplaceAllOnce(value, Identifier, r.Text);
                        break;
                    }
            }
            changed.SetText(entry.Language, value);
        }
        text = changed;
    }
    const QString source = text.Entries().first().Text;
    if (!source.contains(Identifier))
        return;
    TMultiLanguageStringItem result;
    // The source text is repeated for each language of the replacement. "Pipe MAT" with "steel"
    // and "Stahl" for MAT gives "Pipe steel" in the one language and "Pipe Stahl" in the other.
    for (const TMultiLanguageStringSubItem &r : Replacement.Entries())
        result.SetText(r.Language, ReplaceAllOnce(source, Identifier, r.Text));
    text = result;
}

// Reads one Macro element up to its end tag. Elements with the same ID and different languages are
// gathered in one macro, and a later text for the same language is set over the earlier one. False
// means the input ended inside the element.
bool ReadXMLMacro(XmlPullParser &parser, QList<TXMLMacroItem> &list)
{
    const QString identifier = parser.Attribute(QStringLiteral("ID"));
    const QString language = parser.Attribute(QStringLiteral("Language"));
    QString text;
    if (parser.CurPartType() == XmlPullParser::ptEmptyTag)
        return true;
    while (parser.Scan()) {
        if (IsContent(parser))
            text = GetParserContent(parser);
        else if (parser.CurPartType() == XmlPullParser::ptEndTag && parser.CurName() == QLatin1String("Macro")) {
            // A macro whose text equals its identifier would change nothing, so it is not added.
            if (text != identifier) {
                for (TXMLMacroItem &macro : list)
                    if (macro.Identifier == identifier) {
                        macro.Replacement.SetText(language, text);
                        return true;
                    }
                TXMLMacroItem macro;
                macro.Identifier = identifier;
                macro.Replacement.SetText(language, text);
                list << macro;
            }
            return true;
        }
    }
    return false;
}

// Replaces the former global macros and reads until one of the two closing tags or the end of the
// input.
void ReadGlobalMacros(XmlPullParser &parser)
{
    GlobalMacros().clear();
    while (parser.Scan()) {
        if (parser.CurPartType() == XmlPullParser::ptEndTag
            && (parser.CurName() == QLatin1String("KalvendDBGlobalMacro")
                || parser.CurName() == QLatin1String("DrevolDBGlobalMacro")))
            return;
        if (IsStartTag(parser) && parser.CurName() == QLatin1String("Macro"))
            ReadXMLMacro(parser, GlobalMacros());
    }
}

void ApplyGlobalMacros(TMultiLanguageStringItem &text)
{
    // Item macros come first, so an identifier brought in by their text can still be replaced by a
    // global macro, but not the other way round. Within a list the order counts in the same way.
    for (const TXMLMacroItem &macro : ItemMacros())
        macro.Apply(text);
    for (const TXMLMacroItem &macro : GlobalMacros())
        macro.Apply(text);
}

void ReadCatalogueXmlText(XmlPullParser &parser, TMultiLanguageStringItem &text)
{
    // The hook is in force only while this text is read. Its predecessor is put back on an
    // exception too, and it is declared before the guard so that it outlives the reference the
    // guard holds.
    GlobalMacroHook previous = SetGlobalMacroHook(ApplyGlobalMacros);
    struct Restore {
        GlobalMacroHook &Hook;
        ~Restore() { SetGlobalMacroHook(std::move(Hook)); }
    } restore{previous};
    text.ReadFromParser(parser);
}

// Does not return, so callers need no code for going on after it.
void RaiseCatalogueError(const QString &key, const QList<QString> &args)
{
    QList<FormatArg> formatArgs;
    for (const QString &a : args)
        formatArgs << FormatArg(a);
    throw Exception(SafeFormat(Languages().TextOrKey(key), formatArgs));
}

// Raises when the program has no device database, so callers get a usable reference or an
// exception.
TDeviceDataModuleForm &ProgramDeviceStore()
{
    if (!Program().DeviceDatabase)
        throw Exception(Languages().TextOrKey(QStringLiteral("IDS_SERVERDEVICEDBMISSING")));
    return *Program().DeviceDatabase;
}

// Gives an empty string for text that is not a full web address, such as a bare host name, which
// has no scheme. Otherwise the encoded form is returned and not the text as typed.
QString CatalogueWebAddress(const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QString();
    return QString::fromUtf8(url.toEncoded());
}
