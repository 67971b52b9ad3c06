/*
 * Keeps a text as a short list of language entries and answers lookups by one order of fallback:
 * the language asked for, then a neutral entry, then empty. Two values live outside the items, in
 * slots of the program state: the device-database language and the macro hook. Texts read from a
 * binary stream are filed under the current device-database language, so that has to be set before
 * such reading starts. XML elements bring their own code, and the hook runs on those without one.
 */
#include "MultiLanguageString.h"

#include "DebugFlags.h"
#include "Languages.h"
#include "ProgramState.h"
#include "Stream.h"
#include "XmlNodeHelpers.h"

#include "platform/XmlPullParser.h"

namespace {

// Slots are picked by type, so each value is wrapped in a struct of its own.
struct GlobalMacroHookSlot {
    GlobalMacroHook Value;
};

struct DeviceDBLanguageSlot {
    // Starting with the base code gives a usable language before SetDeviceDBLanguage is first
    // called.
    QString Value = BaseLanguageCode();
};

bool IsNeutralCode(const QString &code)
{
    return code.isEmpty() || code.compare(QLatin1String("any"), Qt::CaseInsensitive) == 0;
}

QString &DeviceDBLanguage()
{
    return Program().Slot<DeviceDBLanguageSlot>().Value;
}

GlobalMacroHook &MacroHook()
{
    return Program().Slot<GlobalMacroHookSlot>().Value;
}

} // namespace

// The result points into m_entries and holds only until the list changes.
const TMultiLanguageStringSubItem *TMultiLanguageStringItem::Find(const QString &language) const
{
    // The same code as it is written, the usual case, is checked first: it
    // is the cheap comparison, and equal codes are equal in any case.
    for (const TMultiLanguageStringSubItem &entry : m_entries)
        if (entry.Language == language || entry.Language.compare(language, Qt::CaseInsensitive) == 0)
            return &entry;
    return nullptr;
}

const TMultiLanguageStringSubItem *TMultiLanguageStringItem::FindNeutral() const
{
    // With both an empty code and "any" present, the entry added first wins.
    for (const TMultiLanguageStringSubItem &entry : m_entries)
        if (IsNeutralCode(entry.Language))
            return &entry;
    return nullptr;
}

void TMultiLanguageStringItem::SetText(const QString &language, const QString &text)
{
    for (TMultiLanguageStringSubItem &entry : m_entries) {
        // Only the text changes: after "hun", setting "HUN" keeps the entry's place and its
        // spelling "hun". An empty code and "any" do not match here and stay two entries.
        if (entry.Language.compare(language, Qt::CaseInsensitive) == 0) {
            entry.Text = text;
            return;
        }
    }
    m_entries.append(TMultiLanguageStringSubItem(language, text));
}

QString TMultiLanguageStringItem::GetText() const
{
    return GetTextFor(BaseLanguageCode());
}

QString TMultiLanguageStringItem::GetTextFor(const QString &language) const
{
    // Handled before Find, which would look for an entry whose own code is empty.
    if (language.isEmpty())
        return m_entries.isEmpty() ? QString() : m_entries.first().Text;
    if (const TMultiLanguageStringSubItem *entry = Find(language))
        return entry->Text;
    if (const TMultiLanguageStringSubItem *entry = FindNeutral())
        return entry->Text;
    return {};
}

bool TMultiLanguageStringItem::BaseTextIs(const QString &text) const
{
    static const QString base = BaseLanguageCode();
    if (const TMultiLanguageStringSubItem *entry = Find(base))
        return entry->Text == text;
    if (const TMultiLanguageStringSubItem *entry = FindNeutral())
        return entry->Text == text;
    // Without a usable entry GetText gives an empty text, so only an empty one matches.
    return text.isEmpty();
}

const QChar *TMultiLanguageStringItem::c_str() const
{
    // Static, so that the pointer returned without a matching entry outlives the call.
    static const QString empty;
    const TMultiLanguageStringSubItem *entry = Find(BaseLanguageCode());
    if (!entry)
        entry = FindNeutral();
    return entry ? entry->Text.constData() : empty.constData();
}

bool TMultiLanguageStringItem::IsLanguageSpecific() const
{
    return !m_entries.isEmpty() && !m_entries.first().Language.isEmpty();
}

void TMultiLanguageStringItem::Unquote()
{
    const QChar quote(QLatin1Char('"'));
    // A lone quote both starts and ends its text; the size test keeps it from being emptied. One
    // pair goes per call.
    for (TMultiLanguageStringSubItem &entry : m_entries)
        if (entry.Text.size() > 1 && entry.Text.startsWith(quote) && entry.Text.endsWith(quote))
            entry.Text = entry.Text.mid(1, entry.Text.size() - 2);
}

void TMultiLanguageStringItem::ReplaceMarker(const QString &marker, const TMultiLanguageStringItem &replacement)
{
    // indexOf finds an empty marker at 0, which would put the value in front of every text.
    if (marker.isEmpty())
        return;
    // Copied before the loop, so the entries may change even when the replacement is this same
    // item.
    const QString value = replacement.GetText();
    for (TMultiLanguageStringSubItem &entry : m_entries) {
        const qsizetype at = entry.Text.indexOf(marker);
        if (at >= 0)
            entry.Text.replace(at, marker.size(), value);
    }
}

void TMultiLanguageStringItem::ReadFromParser(XmlPullParser &parser)
{
    const QString language = parser.Attribute(QStringLiteral("Language"));
    QString text;
    if (parser.CurPartType() == XmlPullParser::ptStartTag) {
        // The content follows the start tag; an end tag means there is none.
        if (parser.Scan()
            && (parser.CurPartType() == XmlPullParser::ptContent || parser.CurPartType() == XmlPullParser::ptCData))
            text = GetParserContent(parser);
    }
    // Set even without content: the empty entry then answers for its language, and lookups no
    // longer fall back to the neutral text.
    SetText(language, text);
    // The hook runs after the text is stored, so it can change it in place. A code of "any" does
    // not trigger it. Calling an empty std::function would throw, hence the test.
    if (language.isEmpty() && MacroHook())
        MacroHook()(*this);
}

QString GetDeviceDBLanguage()
{
    return Languages().DocumentOutput() ? DeviceDBLanguage() : BaseLanguageCode();
}

void SetDeviceDBLanguage(const QString &code)
{
    DeviceDBLanguage() = code.trimmed().isEmpty() ? BaseLanguageCode() : code.trimmed();
}

void UpdateDeviceDBLanguage()
{
    const TLanguage *second = Languages().Second();
    // Without a second language the empty text makes SetDeviceDBLanguage fall back to the base
    // code.
    SetDeviceDBLanguage(second ? second->GetText(QStringLiteral("IDS_DEVICEDBLANGUAGE")) : QString());
}

GlobalMacroHook SetGlobalMacroHook(GlobalMacroHook hook)
{
    GlobalMacroHook previous = std::move(MacroHook());
    MacroHook() = std::move(hook);
    return previous;
}

MyMemoryStream &MyMemoryStream::WriteMultiLanguageText(const TMultiLanguageStringItem &item)
{
    if (OldFormat())
        return *this;
    // Only the base text goes out; the other languages are not written.
    const QString text = item.GetText();
    WriteString(text);
    // A "_" or "$" still in the text hints at an unresolved macro. This only logs; the text is
    // already written unchanged.
    if ((text.contains(QLatin1Char('_')) || text.contains(QLatin1Char('$'))) && IsDebugFlagSet(QStringLiteral("MacroTest")))
        WriteDebugLog(QStringLiteral("Esetleg feloldatlan makro: ") + text, QStringLiteral("MacroTest"));
    return *this;
}

MyMemoryStream &MyMemoryStream::ReadMultiLanguageText(TMultiLanguageStringItem &item)
{
    QString text;
    ReadString(text);
    item.SetText(GetDeviceDBLanguage(), text);
    return *this;
}
