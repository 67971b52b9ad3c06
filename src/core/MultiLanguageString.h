#pragma once

#include <QList>
#include <QString>

#include <functional>

class XmlPullParser;

// The base language of the catalogues.
inline QString BaseLanguageCode()
{
    return QStringLiteral("hun");
}

// One language's entry of a multi-language text.
class TMultiLanguageStringSubItem {
public:
    TMultiLanguageStringSubItem() = default;
    TMultiLanguageStringSubItem(const QString &language, const QString &text) : Language(language), Text(text) {}
    void Assign(const TMultiLanguageStringSubItem &other) { *this = other; }

    QString Language;
    QString Text;
};

// A catalogue text in several languages at once: entries in the order they
// were added, each language code (compared without regard to case) at most
// once. An entry whose code is empty or "any" is language-neutral and stands
// in for every language without an entry of its own.
class TMultiLanguageStringItem {
public:
    TMultiLanguageStringItem() = default;
    void Assign(const TMultiLanguageStringItem &other) { m_entries = other.m_entries; }

    // Replaces the text of the entry of that language, or appends one under
    // the code as given.
    void SetText(const QString &language, const QString &text);
    // The base text: the "hun" entry, else the first neutral one, else empty.
    QString GetText() const;
    // The entry of that language, else the first neutral one, else empty; an
    // empty code gives the first entry.
    QString GetTextFor(const QString &language) const;
    // Whether GetText() would answer that text, compared in place: a size
    // is looked up by name among many.
    bool BaseTextIs(const QString &text) const;
    QString AsString() const { return GetText(); }
    bool IsEmpty() const { return GetText().isEmpty(); }
    // The characters of the base text, valid while the item is not changed.
    const QChar *c_str() const;
    // True when the first entry has a language code.
    bool IsLanguageSpecific() const;
    // Removes the enclosing double quotes of every entry longer than one
    // character that begins and ends with one.
    void Unquote();
    // Replaces the first occurrence of the marker in every entry by the base
    // text of the replacement.
    void ReplaceMarker(const QString &marker, const TMultiLanguageStringItem &replacement);
    // Takes one language element of a catalogue: its "Language" attribute and
    // its content. The scanner stands on the element's start tag; it is left
    // on the content, or on the end tag of an element without content.
    void ReadFromParser(XmlPullParser &parser);

    const QList<TMultiLanguageStringSubItem> &Entries() const { return m_entries; }
    int Count() const { return int(m_entries.size()); }

private:
    const TMultiLanguageStringSubItem *Find(const QString &language) const;
    const TMultiLanguageStringSubItem *FindNeutral() const;

    QList<TMultiLanguageStringSubItem> m_entries;
};

// The language in which device-database texts are wanted: while a document is
// produced the code the document language gives for IDS_DEVICEDBLANGUAGE (set
// with SetDeviceDBLanguage), otherwise "hun".
QString GetDeviceDBLanguage();
// Keeps the document language's code; an empty code stands for "hun".
void SetDeviceDBLanguage(const QString &code);
// The code of the document (second) language of the language service, taken
// again whenever the languages are chosen: at start-up and after each change
// of the language settings.
void UpdateDeviceDBLanguage();

// The device database applies its global text macros to language-neutral
// texts read from catalogues; it installs that step here (none by default).
using GlobalMacroHook = std::function<void(TMultiLanguageStringItem &)>;
GlobalMacroHook SetGlobalMacroHook(GlobalMacroHook hook);
