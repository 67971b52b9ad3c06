#pragma once

#include "SafeFormat.h"
#include "Stream.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class TMultiLanguageStringItem;

// The text stream every report, clipboard copy and quoted text export writes
// into: a growable byte buffer of single-byte text in the ANSI code page
// (windows-1250, RTF language 1038). Templates come from the string table and
// the language files, are filled through DisplayFormat (SafeFormat with the
// language's decimal separator) and appended.
//
// An RTF stream writes characters the code page lacks as RTF \u escapes, so
// nothing is lost; a plain-text stream (PlainText set: the clipboard's text
// part, the quoted exports) writes them as '?' and leaves its arguments as
// they are.
class TPrintfStringStream : public TMemoryStream {
public:
    explicit TPrintfStringStream(const QString &initial = QString());

    // Backslashes before quotes and backslashes in quoted fields.
    bool QuoteEscaping = false;
    bool PlainText = false;
    // The numbers of the templates (%f, %e, %g) are written in the display
    // form, with the language's decimal separator (core/FloatFormat.h):
    // the stream is a document a user reads. A stream that writes a file for
    // another program (the catalogue's text export) sets this and keeps the
    // point. A power of ten is an RTF superscript ("×10" and a raised
    // exponent), on a plain stream "×10^-6".
    bool ExchangeNumbers = false;
    // A template the string table lacks writes a line naming it in place of
    // its text (the documents a user signs must not lose a line silently).
    bool NoteMissingTemplates = false;

    // The stream's own text write: ready text (RTF or plain), converted to
    // the code page and appended.
    void WriteText(const QString &text);
    // Raw bytes, unchanged.
    void WriteBytes(const QByteArray &bytes);
    // The whole content as text.
    QString Text() const;

    void WriteResource(int n);
    void WriteResourceIf(int n, bool flag);
    // Template n filled with the text as it stands (ready RTF).
    void WriteResourceFormat(int n, const QString &text);
    // Template n filled with a value text: on an RTF stream its backslashes
    // and braces are escaped and it is RTF-encoded.
    void WriteResourceText(int n, const QString &text);
    // Template n filled with several texts, one a directive in order:
    // ready RTF (as WriteResourceFormat), or value texts escaped and encoded
    // (as WriteResourceText).
    void WriteResourceFormats(int n, const QStringList &texts);
    void WriteResourceTexts(int n, const QStringList &texts);
    void WriteResourceShort(int n, bool flag, qint16 value);
    void WriteResourceFloat(int n, bool flag, float value);
    void WriteResourceFloat2(int n, bool flag, float value1, float value2);
    void WriteLanguageText(const QString &key, bool flag);
    void WriteLanguageFloat(const QString &key, bool flag, float value);
    void WriteTextIf(bool flag, const QString &text);
    // Ready RTF text, RTF-encoded (non-ASCII characters as \u escapes).
    void WriteRtfText(bool flag, const QString &text);
    void WriteRtfTextAlways(const QString &text);
    // A user's text (a name, a description) into an RTF document: escaped
    // and encoded, so it can never change the document's structure.
    void WriteRtfUserText(bool flag, const QString &text);
    // 0 left, 1 right, 2 centred; other codes write nothing.
    void WriteAlignment(int code);

private:
    void WriteTemplate(int n, const QList<FormatArg> &args);
    // A template's power of ten: an RTF superscript, or "×10^-6" on a plain
    // stream (its code page has no superscript digits).
    TExponentStyle DisplayExponents() const;
};

// The line that stands for a missing template: "IDS_TEMPLATEMISSING" with the
// number, as an RTF paragraph of its own (plain text on a plain stream).
QString MissingTemplateNote(int n, bool plainText);

// Each UTF-16 code unit from 128 up as "\u<decimal>?"; the rest unchanged.
QString EncodeRtfText(const QString &text);
// A backslash before every backslash, '{' and '}'; NUL characters are dropped.
QString EscapeRTF(const QString &text);
// EscapeRTF, then EncodeRtfText: a user's text as RTF.
QString RtfUserText(const QString &text);
// The text without the characters XML 1.0 cannot hold (most control
// characters, lone surrogates, U+FFFE and U+FFFF).
QString XmlSafeText(const QString &text);

// The text with a backslash before every double quote and backslash when the
// stream escapes quotes; unchanged otherwise.
QString EscapeQuotes(const TPrintfStringStream &stream, const QString &text);
// A quote, the escaped text, a quote and a tab.
void WriteQuotedTabField(TPrintfStringStream &stream, const QString &text);
void WriteTabTextField(TPrintfStringStream &stream, const TMultiLanguageStringItem &text);

// The named RTF fragment of the program (name case ignored) as it is stored,
// up to its first zero byte; empty when there is none.
QByteArray RtfTemplateBytes(const QString &name);
bool RtfTemplateExists(const QString &name);
// Writes the named fragment. The substitutions are "key=value" parts joined
// by ';'; the first occurrence of each key (case-sensitive) is replaced by
// its value, unchanged. Then "#KEY#" markers become language texts. An
// unknown template writes nothing.
void WriteRtfTemplate(TPrintfStringStream &stream, const QString &name, const QString &substitutions);
// Each line of the text through WriteResourceText: the first with template
// a, the others with template b; an empty text writes a once, empty.
void WriteResourceLines(TPrintfStringStream &stream, int a, int b, const QString &text);
// Appends the whole source, from its start.
void CopyStream(TMemoryStream &destination, const TMemoryStream &source);

// A picture into an RTF document: the named picture-opening template, the
// picture's bytes as upper-case hex digits (CR LF after every 64 bytes) and
// "}\par}}}}", which closes what the template opened. The templates declare
// PNG pictures.
void WriteRtfPicture(const QByteArray &picture, const QString &name, TPrintfStringStream &stream,
                     const QString &substitutions);
