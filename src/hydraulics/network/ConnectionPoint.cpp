/*
 * Keeps the name and size code of a network connection, moves them to and from streams, XML and
 * the size box, and expands the macros that names may hold. A prefix read from an old record stays
 * pending beside the name until FoldPrefix puts it in front. The size box functions share one set
 * of codes and texts, so a box has to be filled and read back in the same language. Macro
 * expansion first looks for the lead characters of the macros and runs the replacements, one macro
 * after the other, only when one turns up.
 */
#include "ConnectionPoint.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ParseValue.h"
#include "core/Stream.h"
#include "core/XmlNodeHelpers.h"


namespace {

QString ConnectionText(const char *key)
{
    return Tr(QString::fromLatin1(key));
}

// Entries 0 and 1 are the two valve kinds, entry 2 the text used when only one valve connection is
// offered.
QString ValveText(int entry)
{
    return Tr(QStringLiteral("IDS_CONNECTIONWITHVALVE+") + QString::number(entry));
}

} // namespace

void TConnectionPoint::Clear()
{
    Name.clear();
    Size = SizeNotChosen;
    PrefixMacro = 0;
}

// A prefix still pending is put before the new text as well; call ClearPrefix first when the text
// is already complete.
void TConnectionPoint::SetName(const QString &text)
{
    Name = text;
    FoldPrefix();
}

QString TConnectionPoint::GetName()
{
    FoldPrefix();
    return Name;
}

// Puts the macro text, in the language current at this moment, before the name. A value other than
// 1 or 2 adds nothing.
void TConnectionPoint::FoldPrefix()
{
    if (PrefixMacro == 1)
        Name = PathMacroText() + Name;
    else if (PrefixMacro == 2)
        Name = PartPathMacroText() + Name;
    // Reset in every case, so that a second call, for example from GetName after SetName, does not
    // add the prefix twice.
    PrefixMacro = 0;
}

bool TConnectionPoint::ReadFromStream(MyMemoryStream &stream, qint16 code)
{
    if (code < 50 || code > 52) {
        ShowMessageBox(nullptr, VersionErrorText(code) + QStringLiteral("[ConnectionPoint]"), MB_ICONEXCLAMATION | MB_OK);
        return false;
    }
    stream.ReadString(Name);
    StreamReadShort(stream, Size);
    // Only code 50 has this field after the size. Reading it for 51 or 52 would take bytes that
    // belong to whatever follows the point.
    if (code == 50)
        StreamReadShort(stream, PrefixMacro);
    return true;
}

// The name goes out as it stands: a pending prefix is neither folded nor written, so FoldPrefix
// must have run before if the prefix is to be kept.
bool TConnectionPoint::WriteToStream(MyMemoryStream &stream) const
{
    stream.WriteString(Name);
    StreamWriteShort(stream, Size);
    return true;
}

void TConnectionPoint::WriteXML(XmlNode parent, int index) const
{
    XmlNode node = parent.AddChild(QStringLiteral("ConnectionPoint"));
    WriteXmlAttrInt(node, QStringLiteral("Index"), index);
    AddXmlTextChild(node, QStringLiteral("Name"), Name, true);
    AddXmlTextChild(node, QStringLiteral("Size"), QString::number(Size), true);
}

// Children that are missing leave their field as it was, and unknown ones are skipped. The index
// is not looked at here; the caller picks the point with IndexAttribute.
bool TConnectionPoint::ReadXML(const XmlNode &node)
{
    for (XmlNode child = node.FirstChildElement(); child; child = child.NextSiblingElement()) {
        const QString name = child.Name();
        if (name == QLatin1String("Name"))
            ReadXmlNodeText(child, Name);
        else if (name == QLatin1String("Size"))
            ReadXmlNodeShort(child, Size);
    }
    return true;
}

// Not a pure query: a size not yet chosen is settled here from the flags and stays settled, so
// asking for the text can change what is stored later.
QString TConnectionPoint::GetSizeText(int flags)
{
    if (Size > 0)
        return QString::number(Size);
    if (Size == SizeNotChosen)
        Size = (flags & OfferTube) ? SizeWithTube : SizeValveFirst;
    if (Size == SizeWithTube)
        return ConnectionText("IDS_CONNECTIONWITHTUBE");
    // The codes count downwards and the entries upwards: -2 gives entry 0 and -3 gives entry 1.
    // The tube code -1 has to be answered before this, as it would give entry -1.
    if (flags & TwoValveKinds)
        return ValveText(-Size - 2);
    if (flags & OfferAuto)
        return ConnectionText("IDS_AUTO");
    return ValveText(2);
}

void TConnectionPoint::FillSizeCombo(ConnectionSizeCombo &box, int flags)
{
    box.Items.clear();
    if (flags & OfferTube)
        box.Items << ConnectionText("IDS_CONNECTIONWITHTUBE");
    if (flags & OfferValve)
        box.Items << ValveText((flags & TwoValveKinds) ? 0 : 2);
    if (flags & TwoValveKinds)
        box.Items << ValveText(1);
    if (flags & OfferAuto)
        box.Items << ConnectionText("IDS_AUTO");
    // The text comes from the same flags as the list. For a size of 0 this call also sets the size
    // to its default.
    box.Text = GetSizeText(flags);
}

// Turns the text back into a code. The check against the items comes first, so only text outside
// the list is parsed: a typed 15 becomes size 15. The limits are those of qint16, which keeps the
// cast from cutting the number.
void TConnectionPoint::ReadSizeCombo(const ConnectionSizeCombo &box)
{
    if (!box.Items.contains(box.Text))
        Size = qint16(StrToInt(box.Text, INT16_MIN, INT16_MAX));
    else if (box.Text == ConnectionText("IDS_CONNECTIONWITHTUBE"))
        Size = SizeWithTube;
    else if (box.Text == ValveText(1))
        Size = SizeValveSecond;
    else
        Size = SizeValveFirst;
}

QString PathMacroText()
{
    return Tr(QStringLiteral("IDS_PATHMACROID"));
}

QString PartPathMacroText()
{
    return Tr(QStringLiteral("IDS_PARTPATHMACROID"));
}

QString ReplaceNameMacro(const QString &text, const QString &macro, const QString &value)
{
    // An empty macro would be found at every position without moving the search on, and the loop
    // below would not end.
    if (macro.isEmpty())
        return text;
    // Most names hold no macro: the text itself, as the loop below would
    // copy it (an empty text gives the null string).
    if (!text.contains(macro))
        return text.isEmpty() ? QString() : text;
    QString result;
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(macro, from); at >= 0; at = text.indexOf(macro, from)) {
        result += QStringView(text).mid(from, at - from);
        result += value;
        // Goes on behind the macro in the source text, not in the result. With the macro xy and
        // the value xy1, the text AxyB is cut at 1, the search resumes at 3, and the result is
        // Axy1B.
        from = at + macro.size();
    }
    result += QStringView(text).mid(from);
    return result;
}

// A snapshot: the texts do not follow a later change of language, so take a new one then.
NameMacroTexts NameMacroTexts::Current()
{
    NameMacroTexts m;
    m.Path = PathMacroText();
    m.PartPath = PartPathMacroText();
    m.ItemName = Tr(QStringLiteral("IDS_ITEMNAMEMACROID"));
    m.Room = Tr(QStringLiteral("IDS_ROOMMACROID"));
    m.Radiator = Tr(QStringLiteral("IDS_RADIATORMACROID"));
    return m;
}

namespace {

// The first character of a macro text; one no name holds for an empty one.
// (Should a name hold it, the full replacement below still runs.)
QChar MacroLead(const QString &macro)
{
    return macro.isEmpty() ? QChar(0xffff) : macro.front();
}

// Whether the text may hold one of the macro texts: whether it holds the
// first character of one. The macros usually share their first character.
inline bool MayHoldMacro(QStringView text, QChar a, QChar b, QChar c, QChar d, QChar e)
{
    // With one shared lead character a single comparison per character is enough. A true answer
    // may still be a false alarm, which costs only the full replacement.
    if (a == b && a == c && a == d && a == e) {
        for (QChar ch : text)
            if (ch == a)
                return true;
        return false;
    }
    for (QChar ch : text)
        if (ch == a || ch == b || ch == c || ch == d || ch == e)
            return true;
    return false;
}

// What replacing the macros (some may be empty) gives a text that holds none
// of them: the text itself, but an empty text becomes the null string once a
// macro that is not empty was looked for.
QString WithoutMacros(const QString &text, bool anyMacro)
{
    if (!text.isEmpty() || !anyMacro)
        return text;
    return QString();
}

// Kept apart from the test before it, which then needs no frame of its own.
[[gnu::noinline]] QString ReplaceNameMacros(const QString &text, const QString &path, const QString &partPath,
                                            const QString &itemName, bool withItemMacros,
                                            const NameMacroTexts &macros)
{
    // Each replacement works on the result of the one before, so the order shows: a part-path
    // macro inside the path is expanded by the next step, while a path macro inside the part path
    // stays.
    QString result = ReplaceNameMacro(text, macros.Path, path);
    result = ReplaceNameMacro(result, macros.PartPath, partPath);
    if (withItemMacros) {
        result = ReplaceNameMacro(result, macros.ItemName, itemName);
        result = ReplaceNameMacro(result, macros.Room, itemName);
    }
    return result;
}

} // namespace

QString ExpandNameMacros(const QString &text, const QString &path, const QString &partPath, const QString &itemName,
                         bool withItemMacros, const NameMacroTexts &macros)
{
    // Most names hold no macro: one look at the text instead of a search
    // for each macro.
    const QChar path0 = MacroLead(macros.Path);
    const QChar partPath0 = MacroLead(macros.PartPath);
    // Without item macros these repeat the path's lead character. A name holding only an item
    // macro's lead is then not sent on, and the single-character test still applies when the other
    // two agree.
    const QChar item0 = withItemMacros ? MacroLead(macros.ItemName) : path0;
    const QChar room0 = withItemMacros ? MacroLead(macros.Room) : path0;
    if (!MayHoldMacro(text, path0, partPath0, item0, room0, path0))
        return WithoutMacros(text, !macros.Path.isEmpty() || !macros.PartPath.isEmpty() ||
                                       (withItemMacros && (!macros.ItemName.isEmpty() || !macros.Room.isEmpty())));
    return ReplaceNameMacros(text, path, partPath, itemName, withItemMacros, macros);
}

QString ExpandNameMacros(const QString &text, const QString &path, const QString &partPath, const QString &itemName,
                         bool withItemMacros)
{
    NameMacroTexts macros;
    macros.Path = PathMacroText();
    macros.PartPath = PartPathMacroText();
    // Left empty otherwise, which saves two lookups; the expansion ignores them without item
    // macros.
    if (withItemMacros) {
        macros.ItemName = Tr(QStringLiteral("IDS_ITEMNAMEMACROID"));
        macros.Room = Tr(QStringLiteral("IDS_ROOMMACROID"));
    }
    return ExpandNameMacros(text, path, partPath, itemName, withItemMacros, macros);
}

QString ExpandRadiatorNameMacros(const QString &text, const QString &path, const QString &partPath,
                                 const QString &roomName, const QString &radiatorName, const NameMacroTexts &macros)
{
    if (!MayHoldMacro(text, MacroLead(macros.Path), MacroLead(macros.PartPath), MacroLead(macros.Room),
                      MacroLead(macros.ItemName), MacroLead(macros.Radiator)))
        return WithoutMacros(text, !macros.Path.isEmpty() || !macros.PartPath.isEmpty() || !macros.Room.isEmpty() ||
                                       !macros.ItemName.isEmpty() || !macros.Radiator.isEmpty());
    // The radiator macro comes last: one inside the room's name is still expanded, while macros
    // inside the radiator's name stay as they are.
    QString result = ReplaceNameMacro(text, macros.Path, path);
    result = ReplaceNameMacro(result, macros.PartPath, partPath);
    result = ReplaceNameMacro(result, macros.Room, roomName);
    result = ReplaceNameMacro(result, macros.ItemName, roomName);
    return ReplaceNameMacro(result, macros.Radiator, radiatorName);
}

QString ExpandRadiatorNameMacros(const QString &text, const QString &path, const QString &partPath,
                                 const QString &roomName, const QString &radiatorName)
{
    return ExpandRadiatorNameMacros(text, path, partPath, roomName, radiatorName, NameMacroTexts::Current());
}

// The comparison is by exact text, so 01 or a 1 with a space beside it also gives -1.
int IndexAttribute(const XmlNode &node)
{
    const std::optional<QString> index = node.AttributeValue(QStringLiteral("Index"));
    if (!index)
        return -1;
    if (*index == QLatin1String("0"))
        return 0;
    if (*index == QLatin1String("1"))
        return 1;
    return -1;
}
