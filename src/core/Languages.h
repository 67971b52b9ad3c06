#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

class BDSMemoryStream;
class TListHeaderFormat;
class XmlDocument;
class XmlNode;

// The records of a language file read themselves from their XML element or
// from a binary stream positioned at their first chunk, and write their binary
// form; each answers false when anything failed inside it (LanguageFiles.cpp).

// The translation of one component of a form.
struct TLanguageFormItem {
    QString Name;
    QString ClassName;
    QStringList PropertyIds;
    QStringList PropertyValues;

    bool ReadXML(const XmlNode &element);
    bool ReadBinary(BDSMemoryStream &stream);
    bool WriteBinary(BDSMemoryStream &stream) const;
    friend bool operator==(const TLanguageFormItem &, const TLanguageFormItem &) = default;
};

// The translation of one form: its own properties and its components.
struct TLanguageForm {
    QString Name;
    QStringList PropertyIds;
    QStringList PropertyValues;
    QList<TLanguageFormItem> Items;

    bool ReadXML(const XmlNode &element);
    bool ReadBinary(BDSMemoryStream &stream);
    bool WriteBinary(BDSMemoryStream &stream) const;
    friend bool operator==(const TLanguageForm &, const TLanguageForm &) = default;
};

// The header titles of one list-header format. A code holds the column id in
// its low byte and the header line (0 for the first) in its high byte.
struct TLanguageTitle {
    QString Name;
    QList<qint16> Codes;
    QStringList Texts;

    bool ReadXML(const XmlNode &element);
    bool ReadBinary(BDSMemoryStream &stream);
    bool WriteBinary(BDSMemoryStream &stream) const;
    // Sets the header texts of every column whose type id is an entry's
    // column id, on the entry's header line when the format has that line.
    void ApplyTo(TListHeaderFormat &format) const;
    friend bool operator==(const TLanguageTitle &, const TLanguageTitle &) = default;
};

// One loaded language.
class TLanguage {
public:
    QString Name;
    QString Number;
    QString DatabaseId;
    qint32 Charset = -1;
    bool UserInterface = false;
    bool Default = false;
    QList<TLanguageForm> Forms;
    std::map<QString, QString> Texts;
    QList<TLanguageTitle> Titles;

    // The text of a key, empty when the language does not hold it.
    QString GetText(const QString &key) const;
    void SetText(const QString &key, const QString &text) { Texts[key] = text; }
    // Replaces the "#KEY#" markers of a text by the keys' texts.
    QString TranslateMarkers(const QString &text) const;

    // Reads the language from the root element of its file; false when the
    // root lacks its id, has a charset that is no number, or holds a text item
    // without id or value. Broken forms and titles are left out.
    bool ReadXML(const XmlNode &root);
    // Reads the language record of a binary file; false when it is damaged.
    bool ReadBinary(BDSMemoryStream &stream);
    // False when a text is too long for the binary form.
    bool WriteBinary(BDSMemoryStream &stream) const;
    // Applies the first title entry of that name to a list-header format.
    void TranslateTitle(TListHeaderFormat &format, const QString &name) const;

    friend bool operator==(const TLanguage &, const TLanguage &) = default;
};

// The language service. There is one per program state, Languages(); it
// exists as soon as anything asks for it.
class TKVLanguages {
public:
    TKVLanguages();
    ~TKVLanguages();
    TKVLanguages(const TKVLanguages &) = delete;
    TKVLanguages &operator=(const TKVLanguages &) = delete;

    // Loading rules of the language folder scan.
    bool RestrictPlainFiles = true;
    bool WriteBinaryCopies = false;

    // Adds a language at the end of the list. The list is filled once at
    // start-up (the folder scan, or the built-in language) before any
    // selection; adding drops the current and second selections.
    void AddLanguage(const TLanguage &language);
    // Empties the list and the selections.
    void ClearLanguages();
    const std::vector<TLanguage> &LanguageList() const { return m_languages; }

    QString GetLanguageText(const QString &key) const;
    QString GetLanguageTextOf(const QString &languageName, const QString &key) const;
    QString TranslateMarkers(const QString &text) const;
    QString GetResourceText(int id) const;
    QString GetLanguageName() const;
    QString GetSecondLanguageName() const;
    void SelectLanguage(const QString &name);
    void SelectSecondLanguage(const QString &name);
    void GetLanguageNames(QStringList &list, bool onlyUserInterface) const;

    // Loads the language list from the language folder, given as a file
    // pattern (LanguageFilePattern()): binary files first, in the reverse of
    // their listing order, then the plain and compressed XML files in listing
    // order. A file that cannot be read is logged and passed over.
    void ScanLanguageFiles(const QString &pattern);
    // Sets the header titles of a list-header format from the active
    // language; nothing when there is none.
    void TranslateTitle(TListHeaderFormat &format, const QString &name) const;

    // The text of a key, or the key itself when there is no text: for error
    // messages, which must never come out empty.
    QString TextOrKey(const QString &key) const;

    const TLanguage *Current() const { return At(m_current); }
    const TLanguage *Second() const { return At(m_second); }
    // The language lookups use now: the second while a document is produced.
    const TLanguage *Active() const { return DocumentOutput() ? Second() : Current(); }

    // Document output. Producers nest (a clipboard table written while the
    // print dialog is open), so this is a count rather than a flag: texts come
    // from the document language until the last producer has finished.
    bool DocumentOutput() const { return m_documentOutput > 0; }
    void BeginDocumentOutput() { ++m_documentOutput; }
    void EndDocumentOutput();

private:
    const TLanguage *At(int index) const;

    std::vector<TLanguage> m_languages;
    int m_current = -1;
    int m_second = -1;
    int m_documentOutput = 0;
};

// The program's language service (core/ProgramState.h).
TKVLanguages &Languages();

// The locale of a language by its Windows language number ("1038" Hungarian,
// "1033" and "2057" English, written with British dates); empty for a number
// the program has no locale for.
QString LanguageLocaleName(const QString &languageNumber);

// Marks the lifetime of one document producer.
class DocumentOutputScope {
public:
    DocumentOutputScope() { Languages().BeginDocumentOutput(); }
    ~DocumentOutputScope() { Languages().EndDocumentOutput(); }
    DocumentOutputScope(const DocumentOutputScope &) = delete;
    DocumentOutputScope &operator=(const DocumentOutputScope &) = delete;
};

// Shorthand for Languages.GetLanguageText.
inline QString Tr(const QString &key)
{
    return Languages().GetLanguageText(key);
}
