#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QByteArray;
class TMultiLanguageStringItem;
class TPrintfStringStream;

// The reader of the semicolon-commented text catalogue: a file of items, each
// a header (keyword, version, check date, group path, name) and a body of
// tokens, with the directives "INCLUDE", "RESET", "AUTOYES" and "END" between
// items. Tokens are quoted texts (a backslash takes the next character as it
// is), integers and numbers; ';' starts a comment at the start of a line or
// after a token. Every error raises Exception with the FormatError text of
// the file and line where it was met.
class TParserStream {
public:
    // Included files nest at most this deep; a file that includes itself
    // would otherwise never end.
    static constexpr int MaxIncludeDepth = 16;

    enum HeaderResult { ItemHeader = 0, Reset = 1, EndOfCatalogue = 2 };

    // Loads the file's lines: a byte-order mark selects the encoding,
    // otherwise the ANSI code page. Raises when the file cannot be read.
    explicit TParserStream(const QString &fileName);
    ~TParserStream();
    TParserStream(const TParserStream &) = delete;
    TParserStream &operator=(const TParserStream &) = delete;

    // Reads the next item header, following "INCLUDE" (a relative name is
    // taken against the folder of the file that names it) and "END" of
    // included files; "AUTOYES" runs OnAutoYes and reading goes on. A file
    // already included in this run is passed over; a file that includes
    // itself, directly or through others, is the include-depth error.
    HeaderResult ReadItemHeader(QString &keyword, qint16 &version, QDate &date, QString &path, QString &name);

    // One item header as ReadItems hands it over.
    struct TextItemHeader {
        QString Keyword;
        qint16 Version = 0;
        QDate Date;
        QString Path;
        QString Name;
    };
    // Reads the catalogue's items to its end: after each item header
    // readItem reads the item's body; a "RESET" line calls onReset when given.
    void ReadItems(const std::function<void(TextItemHeader &header)> &readItem,
                   const std::function<void()> &onReset = {});

    // The next token of the innermost open file.
    TParserStream &operator>>(QString &text);
    // The next quoted text as 8-bit text in the ANSI code page (the
    // check-code token).
    TParserStream &operator>>(QByteArray &text);
    // The next quoted text as the text of the device-database language.
    TParserStream &operator>>(TMultiLanguageStringItem &text);
    // The low 16 bits of the next integer.
    TParserStream &operator>>(qint16 &value);
    TParserStream &operator>>(float &value);
    // The next integer as read.
    qint32 ReadShort();

    // The text of "IDS_TEXTCONVERTERROR+" and n, filled with this file's name
    // and current line (counted from 0).
    QString FormatError(int n) const;
    [[noreturn]] void Fail(int n) const;

    const QString &FileName() const { return m_fileName; }
    int CurrentLine() const { return m_line; }
    // The file being read: the innermost open include file, or this one.
    const TParserStream &CurrentFile() const;

    // Run for "AUTOYES": the caller answers its overwrite questions with yes
    // from then on.
    std::function<void()> OnAutoYes;

private:
    TParserStream(const QString &fileName, int depth);
    TParserStream &Innermost();
    [[noreturn]] void Fail(const char *key) const;
    // Moves to the next token; raises error 3 when the lines run out.
    void SkipToToken();
    QString ReadQuoted();
    qint32 ReadInteger();
    float ReadNumber();

    QString m_fileName;
    QStringList m_lines;
    int m_line = 0;
    int m_depth = 0;
    std::unique_ptr<TParserStream> m_include;
    // The canonical names of the files included so far (kept by the top
    // file).
    QStringList m_included;
};

// The writers of the same syntax. Each appends to the stream and returns it;
// numbers are written with "." as the decimal separator, which the reader
// takes as well as ",".
// The text as it stands (comments, line ends).
TPrintfStringStream &WriteCatalogueText(TPrintfStringStream &stream, const QString &text);
// General format with 6 significant digits, then a tab.
TPrintfStringStream &WriteCatalogueFloat(TPrintfStringStream &stream, float value);
// Decimal, then a tab.
TPrintfStringStream &WriteCatalogueInt(TPrintfStringStream &stream, qint32 value);
TPrintfStringStream &WriteCatalogueShort(TPrintfStringStream &stream, qint16 value);
// A double quote, the text with a backslash before every double quote and
// backslash, a double quote, then a tab.
TPrintfStringStream &WriteCatalogueQuoted(TPrintfStringStream &stream, const QString &text);
// An item header on four lines and a blank line: the keyword line (the
// quoted keyword, a space, the text version, a tab and a comment, built by
// the item), the check date, the quoted group path ("\" between groups) and
// the quoted name, each with its comment.
void WriteCatalogueHeader(TPrintfStringStream &stream, const QString &keywordLine, const QDate &date,
                          const QString &path, const QString &name);
