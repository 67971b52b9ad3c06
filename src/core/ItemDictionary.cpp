/*
 * Builds and applies a table of catalogue texts keyed by their base-language form. AddToDictionary
 * and LoadDictionary fill a map, TranslateText reads the program-wide one, and SaveDictionary
 * folds keys that differ only in numbers into "#" patterns before writing. Both AddToDictionary
 * and TranslateText strip trailing separators, so a stored key and a looked-up text must go
 * through the same split to meet. Likewise ExtractNumbers makes the pattern keys on saving and
 * rebuilds them on lookup, so a change to what counts as a number also changes which saved
 * patterns are found.
 */
#include "ItemDictionary.h"

#include "DebugFlags.h"
#include "PrintfStringStream.h"
#include "ProgramState.h"
#include "TextHelpers.h"
#include "XmlNodeHelpers.h"

#include "platform/Xml.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

struct ItemDictionarySlot {
    TItemDictionary Value;
};

} // namespace

TItemDictionary &ItemDictionary()
{
    // The reference leads to the map held in the program state, so callers that write through it
    // change what every later TranslateText sees.
    return Program().Slot<ItemDictionarySlot>().Value;
}

namespace {

const QString &DictionaryCategory()
{
    static const QString category = QStringLiteral("DBDict");
    return category;
}

// For callers that need only the body: the cut separators are dropped, because TranslateText puts
// back those of the text it was asked for.
QString StripTrailing(const QString &text)
{
    QString tail;
    return SplitTrailingSeparators(text, tail);
}

// Cuts the first number out of the text, leaving "#" in its place; empty
// when the text holds no digit.
QString CutNumber(QString &text)
{
    const qsizetype n = text.size();
    qsizetype start = 0;
    while (start < n && !(text[start] >= QLatin1Char('0') && text[start] <= QLatin1Char('9')))
        ++start;
    if (start >= n)
        return {};
    qsizetype end = start;
    while (end < n) {
        const QChar c = text[end];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            // A ".", "," or "/" belongs to the number only when a digit follows, so "2,5" and
            // "3/4" are cut whole while the comma in "15, red" stays in the text. A double quote
            // ends the number and is cut with it: 3/4" leaves a single "#".
            ++end;
        } else if ((c == QLatin1Char('.') || c == QLatin1Char(',') || c == QLatin1Char('/')) && end + 1 < n
                   && text[end + 1] >= QLatin1Char('0') && text[end + 1] <= QLatin1Char('9')) {
            // Steps over the separator and the digit just checked together.
            end += 2;
        } else if (c == QLatin1Char('"')) {
            ++end;
            break;
        } else {
            break;
        }
    }
    const QString number = text.mid(start, end - start);
    // At least one digit goes and none comes in, which is what lets the loop in ExtractNumbers
    // end.
    text.replace(start, end - start, QStringLiteral("#"));
    return number;
}

// Tests the same ASCII range as CutNumber. If it also accepted other Unicode digits,
// ExtractNumbers would loop forever on a text that CutNumber cannot shorten.
bool HasAsciiDigit(const QString &text)
{
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            return true;
    return false;
}

// The flag tells a missing language from a translation that is present but empty; both return an
// empty string.
QString FindTranslation(const TMultiLanguageStringItem &item, const QString &language, bool &found)
{
    for (const TMultiLanguageStringSubItem &entry : item.Entries()) {
        if (entry.Language == language) {
            found = true;
            return entry.Text;
        }
    }
    found = false;
    return {};
}

// Lays out the saved XML by plain text replacement, so it depends on the exact tag spelling.
// "<LanguageItem" is matched without its ">" because the tag carries an attribute.
QByteArray LayOut(QByteArray text)
{
    // Going down to "\n" first keeps an existing "\r\n" from becoming "\r\r\n" in the next step.
    text.replace("\r\n", "\n");
    text.replace("\n", "\r\n");
    text.replace("<Dictionary>", "<Dictionary>\n");
    text.replace("<DictionaryItem>", "\t<DictionaryItem>\r\n");
    text.replace("</DictionaryItem>", "\t</DictionaryItem>\r\n");
    text.replace("<LanguageItem", "\t\t<LanguageItem");
    text.replace("</LanguageItem>", "</LanguageItem>\r\n");
    return text;
}

} // namespace

QString SplitTrailingSeparators(const QString &text, QString &tail)
{
    static const QString separators[] = {QStringLiteral(","), QStringLiteral(" "), QStringLiteral("%s")};
    QString rest = text;
    tail.clear();
    // One separator is cut per round and put in front of the tail, so rest plus tail always equals
    // the text. "Valve, %s" loses "%s", then " ", then ",", giving "Valve" and ", %s".
    for (;;) {
        bool cut = false;
        for (const QString &sep : separators) {
            // The strict comparison keeps the body from becoming empty.
            if (rest.size() > sep.size() && rest.endsWith(sep)) {
                rest.chop(sep.size());
                tail.prepend(sep);
                cut = true;
                break;
            }
        }
        if (!cut)
            return rest;
    }
}

bool ExtractNumbers(QString &text, QString &numbers)
{
    // A "#" already in the text could not be told from one put in for a number, and InsertNumbers
    // would fill it too. On this path numbers keeps its former value.
    if (text.contains(QLatin1Char('#')))
        return false;
    numbers.clear();
    bool found = false;
    // Works on a copy. "DN15 x 2,5" becomes "DN# x #" with the list "15;2,5".
    QString work = text;
    while (HasAsciiDigit(work)) {
        const QString number = CutNumber(work);
        if (found)
            numbers += QLatin1Char(';');
        numbers += number;
        found = true;
    }
    if (found)
        text = work;
    return found;
}

QString InsertNumbers(const QString &pattern, const QString &numbers)
{
    // Walks forward, so a number can never be taken for a further "#".
    QString list = numbers;
    QString out;
    for (const QChar c : pattern) {
        if (c == QLatin1Char('#'))
            out += CutToken(list, QStringLiteral(";"), true);
        else
            out += c;
    }
    return out;
}

void AddToDictionary(const TMultiLanguageStringItem &item)
{
    const QList<TMultiLanguageStringSubItem> &entries = item.Entries();
    if (entries.isEmpty())
        return;
    // A lone entry without a language gives nothing to translate into.
    if (entries.size() == 1 && entries.first().Language.isEmpty())
        return;
    if (entries.size() >= 2) {
        bool allSame = true;
        for (const TMultiLanguageStringSubItem &entry : entries)
            allSame = allSame && entry.Text == entries.first().Text;
        if (allSame)
            return;
    }
    // The key is stripped just as TranslateText strips its input, so "Valve," and "Valve" share
    // one entry.
    const QString key = StripTrailing(item.GetTextFor(BaseLanguageCode()));
    TMultiLanguageStringItem merged;
    const auto it = ItemDictionary().find(key);
    // Starting from the stored item keeps the languages that the new item does not bring.
    if (it != ItemDictionary().end())
        merged = it->second;
    for (const TMultiLanguageStringSubItem &entry : entries)
        merged.SetText(entry.Language, StripTrailing(entry.Text));
    ItemDictionary()[key] = merged;
}

QString TranslateText(const QString &text)
{
    const QString language = GetDeviceDBLanguage();
    if (language == BaseLanguageCode())
        return text;
    QString tail;
    const QString body = SplitTrailingSeparators(text, tail);
    // Starts as the body, so a text without a translation comes back unchanged once the tail is
    // added.
    QString result = body;
    const auto it = ItemDictionary().find(body);
    bool found = false;
    // An exact entry settles the lookup even when it lacks the language; the number pattern is
    // tried only when there is no such key.
    if (it != ItemDictionary().end()) {
        const QString translation = FindTranslation(it->second, language, found);
        if (found)
            result = translation;
    } else {
        QString pattern = body;
        QString numbers;
        if (ExtractNumbers(pattern, numbers)) {
            const auto pit = ItemDictionary().find(pattern);
            if (pit != ItemDictionary().end()) {
                const QString translation = FindTranslation(pit->second, language, found);
                // The source text's numbers go into the translated pattern in their original
                // order. With "DN#" stored, "DN20," is looked up as "DN#" with "20" and gets its
                // comma back at the end.
                if (found)
                    result = InsertNumbers(translation, numbers);
            }
        }
    }
    if (found)
        WriteDebugLog(body + QStringLiteral(" -> ") + result, QStringLiteral("Translate"));
    return result + tail;
}

void GeneralizeNumberKeys(TItemDictionary &map)
{
    // Fills a second map, since the keys of a std::map cannot be changed in place.
    TItemDictionary generalized;
    for (const auto &[key, item] : map) {
        QString patternKey = key;
        QString keyNumbers;
        bool pattern = ExtractNumbers(patternKey, keyNumbers);
        TMultiLanguageStringItem patternItem;
        if (pattern) {
            for (const TMultiLanguageStringSubItem &entry : item.Entries()) {
                QString text = entry.Text;
                QString numbers;
                // One pattern can serve only if each text has the same numbers, written alike and
                // in the same order. "1,5" in one language and "1.5" in another leave the whole
                // entry under its original key.
                if (!ExtractNumbers(text, numbers) || numbers != keyNumbers) {
                    pattern = false;
                    break;
                }
                patternItem.SetText(entry.Language, text);
            }
        }
        // The first entry in key order wins a key.
        if (pattern)
            generalized.emplace(patternKey, patternItem);
        else
            generalized.emplace(key, item);
    }
    map = std::move(generalized);
}

QByteArray DictionaryText(const TItemDictionary &map)
{
    XmlDocument document;
    document.Create(QStringLiteral("Dictionary"));
    XmlNode root = document.DocumentElement();
    for (const auto &[key, item] : map) {
        XmlNode element = root.AddChild(QStringLiteral("DictionaryItem"));
        for (const TMultiLanguageStringSubItem &entry : item.Entries()) {
            XmlNode language = element.AddChild(QStringLiteral("LanguageItem"));
            language.SetAttribute(QStringLiteral("Language"), entry.Language);
            language.SetText(XmlSafeText(entry.Text));
        }
    }
    return LayOut(document.Save("utf-8", false));
}

bool SaveDictionary(const QString &fileName, TItemDictionary &map)
{
    // Changes the caller's map even when the write below fails.
    GeneralizeNumberKeys(map);
    const QByteArray text = DictionaryText(map);
    QSaveFile file(fileName);
    // QSaveFile replaces the target only on commit, so a failed open or a short write leaves the
    // previous file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        WriteDebugLog(QStringLiteral("DBDict: ") + fileName + QStringLiteral(": ") + file.errorString(),
                      DictionaryCategory());
        return false;
    }
    return true;
}

bool LoadDictionary(const QString &fileName, TItemDictionary &map)
{
    if (!QFileInfo::exists(fileName))
        return true;
    XmlDocument document;
    QString error;
    if (!document.LoadFile(fileName, &error)) {
        WriteDebugLog(QStringLiteral("DBDict: ") + fileName + QStringLiteral(": ") + error, DictionaryCategory());
        return false;
    }
    const XmlNode root = document.DocumentElement();
    if (root.Name() != QLatin1String("Dictionary")) {
        WriteDebugLog(QStringLiteral("DBDict: ") + fileName + QStringLiteral(": no dictionary"), DictionaryCategory());
        return false;
    }
    for (XmlNode child = root.FirstChildElement(); child; child = child.NextSiblingElement()) {
        if (child.Name() != QLatin1String("DictionaryItem"))
            continue;
        TMultiLanguageStringItem item;
        for (XmlNode language = child.FirstChildElement(); language; language = language.NextSiblingElement())
            if (language.Name() == QLatin1String("LanguageItem"))
                item.SetText(language.Attribute(QStringLiteral("Language")), language.Text());
        // The file stores no separate key: it is taken from the base-language text, which for a
        // pattern entry is the pattern itself. emplace also makes the first of two equal keys
        // within the file win.
        map.emplace(item.GetTextFor(BaseLanguageCode()), item);
    }
    return true;
}
