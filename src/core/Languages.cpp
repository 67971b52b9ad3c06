/*
 * Holds the loaded languages and answers text lookups from the one in force. Selections are
 * indexes into the list, -1 for none, so languages are added first and selected afterwards, the
 * current one before the second. Lookups without a language name go through Active(), which uses
 * the second language while the document count is above zero and does not fall back to the current
 * one. Missing languages and keys give empty or unchanged texts rather than errors.
 */
#include "Languages.h"

#include "ListHeaderFormat.h"
#include "ProgramState.h"
#include "StringResources.h"


QString TLanguage::GetText(const QString &key) const
{
    const auto it = Texts.find(key);
    return it == Texts.end() ? QString() : it->second;
}

// Works from left to right, looking for the next '#' in what is left. "Size #W# mm" gives "Size ",
// the text of W and " mm"; a key without text leaves nothing in its place. Inserted texts are not
// searched for markers themselves.
QString TLanguage::TranslateMarkers(const QString &text) const
{
    const QChar hash(QLatin1Char('#'));
    QString result;
    QStringView rest(text);
    for (;;) {
        const qsizetype at = rest.indexOf(hash);
        if (at < 0) {
            result += rest;
            break;
        }
        if (at > 0 && rest[at - 1] == QLatin1Char('\\')) {
            // An escaped '#' stays as one literal '#'.
            result += rest.left(at - 1);
            result += hash;
            rest = rest.mid(at + 1);
            continue;
        }
        result += rest.left(at);
        rest = rest.mid(at + 1);
        const qsizetype close = rest.indexOf(hash);
        // A '#' with no partner is dropped and the text after it kept, so "a#b" becomes "ab".
        if (close >= 0) {
            result += GetText(rest.left(close).toString());
            rest = rest.mid(close + 1);
        }
    }
    return result;
}

QString LanguageLocaleName(const QString &languageNumber)
{
    if (languageNumber == QLatin1String("1038"))
        return QStringLiteral("hu_HU");
    // Engineering documents in English follow British spelling of dates (day
    // before month) and the metric conventions.
    if (languageNumber == QLatin1String("1033") || languageNumber == QLatin1String("2057"))
        return QStringLiteral("en_GB");
    return {};
}

TKVLanguages::TKVLanguages() = default;
TKVLanguages::~TKVLanguages() = default;

TKVLanguages &Languages()
{
    return Program().Slot<TKVLanguages>();
}

void TKVLanguages::AddLanguage(const TLanguage &language)
{
    // This may move the stored languages, so a pointer from Current(), Second() or Active() must
    // not be kept across the call.
    m_languages.push_back(language);
    m_current = -1;
    m_second = -1;
}

void TKVLanguages::ClearLanguages()
{
    m_languages.clear();
    m_current = -1;
    m_second = -1;
}

const TLanguage *TKVLanguages::At(int index) const
{
    return index >= 0 && index < int(m_languages.size()) ? &m_languages[size_t(index)] : nullptr;
}

void TKVLanguages::EndDocumentOutput()
{
    // An end without a beginning leaves the count at 0, so the next producer still switches the
    // language.
    if (m_documentOutput > 0)
        --m_documentOutput;
}

QString TKVLanguages::GetLanguageText(const QString &key) const
{
    const TLanguage *lang = Active();
    return lang ? lang->GetText(key) : QString();
}

QString TKVLanguages::GetLanguageTextOf(const QString &languageName, const QString &key) const
{
    // The first language of that name decides, even when it lacks the key.
    for (const TLanguage &lang : m_languages)
        if (lang.Name == languageName)
            return lang.GetText(key);
    return {};
}

QString TKVLanguages::TranslateMarkers(const QString &text) const
{
    const TLanguage *lang = Active();
    return lang ? lang->TranslateMarkers(text) : text;
}

QString TKVLanguages::GetResourceText(int id) const
{
    return TranslateMarkers(StringResource(id));
}

QString TKVLanguages::GetLanguageName() const
{
    const TLanguage *lang = Current();
    return lang ? lang->Name : QString();
}

QString TKVLanguages::GetSecondLanguageName() const
{
    const TLanguage *lang = Second();
    return lang ? lang->Name : QString();
}

void TKVLanguages::SelectLanguage(const QString &name)
{
    // Three passes put name before number and number before the default; the test of m_current in
    // the loops stops the search at the first hit. Without any hit nothing is selected.
    m_current = -1;
    const int n = int(m_languages.size());
    for (int i = 0; i < n && m_current < 0; ++i)
        if (m_languages[size_t(i)].UserInterface && m_languages[size_t(i)].Name == name)
            m_current = i;
    for (int i = 0; i < n && m_current < 0; ++i)
        if (m_languages[size_t(i)].UserInterface && m_languages[size_t(i)].Number == name)
            m_current = i;
    for (int i = 0; i < n && m_current < 0; ++i)
        if (m_languages[size_t(i)].UserInterface && m_languages[size_t(i)].Default)
            m_current = i;
}

void TKVLanguages::SelectSecondLanguage(const QString &name)
{
    // The fallback is the current selection at this moment, so SelectLanguage has to run first,
    // and later changes of it are not followed. Languages without the user-interface flag are
    // accepted here.
    m_second = m_current;
    const int n = int(m_languages.size());
    for (int i = 0; i < n; ++i) {
        if (m_languages[size_t(i)].Name == name) {
            m_second = i;
            return;
        }
    }
    for (int i = 0; i < n; ++i) {
        if (m_languages[size_t(i)].Number == name) {
            m_second = i;
            return;
        }
    }
}

void TKVLanguages::GetLanguageNames(QStringList &list, bool onlyUserInterface) const
{
    list.clear();
    for (const TLanguage &lang : m_languages)
        if (!onlyUserInterface || lang.UserInterface)
            list.append(lang.Name);
}

QString TKVLanguages::TextOrKey(const QString &key) const
{
    const QString text = GetLanguageText(key);
    return text.isEmpty() ? key : text;
}

void TLanguageTitle::ApplyTo(TListHeaderFormat &format) const
{
    const qsizetype n = qMin(Codes.size(), Texts.size());
    for (qsizetype i = 0; i < n; ++i) {
        const quint16 code = quint16(Codes[i]);
        const int columnId = code & 0xFF;
        // The high byte is signed: a title written with row 0 lands on line
        // -1 and is passed over.
        const int line = qint8(code >> 8);
        if (line < 0 || line >= format.HeaderLines())
            continue;
        for (int c = 0; c < format.ColumnCount(); ++c) {
            // The loop does not stop at a hit, so each column that shares the id gets the text.
            TListHeaderFormatCol *column = format.GetColumn(c);
            if (column && column->ID == columnId)
                column->SetHeaderText(line, Texts[i]);
        }
    }
}

void TLanguage::TranslateTitle(TListHeaderFormat &format, const QString &name) const
{
    for (const TLanguageTitle &title : Titles) {
        if (title.Name == name) {
            title.ApplyTo(format);
            return;
        }
    }
}

void TKVLanguages::TranslateTitle(TListHeaderFormat &format, const QString &name) const
{
    if (const TLanguage *lang = Active())
        lang->TranslateTitle(format, name);
}
