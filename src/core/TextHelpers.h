#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class TStream;

// Small text functions the readers and writers of the program share; their
// edge behaviour is relied upon. Trimming removes every character up to code
// 32 (blanks and control characters) from both ends.

QString TrimText(const QString &text);
QByteArray TrimText(const QByteArray &text);

// a == b; a text that shares its characters with the other (a copy, or a
// text read through a shared text table) is known equal without comparing
// them.
inline bool SharedOrEqualText(const QString &a, const QString &b)
{
    return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}

// Tokens. The source keeps the rest.
// The part before the first separator; the source keeps the part after it,
// and with trim both are trimmed. Without a separator in it (or with an empty
// separator): the whole source, untrimmed, and the source becomes empty.
QString CutToken(QString &source, const QString &separator, bool trim);
QByteArray CutTokenAnsi(QByteArray &source, const QByteArray &separator, bool trim);
// The part before the first character that is in the set; the source keeps
// the part after that character. None: the whole source; it becomes empty.
QString CutAtDelimiter(QString &source, const QString &delimiters);
// The part after the last character that is in the set; the source keeps the
// part before it. None: the whole source; it becomes empty.
QString CutAfterLastDelimiter(QString &source, const QString &delimiters);

// Fixed-width text fields of old binary files: width + 1 bytes of the OEM code
// page, the text ending at the first zero byte, trimmed. At the stream's end
// it reads what is there.
QString ReadOemText(TStream &stream, int width);
// Empties the list, reads count fields and adds the non-empty ones.
void ReadOemTextList(TStream &stream, QStringList &list, int count, int width);
// The days from 1901-01-01 to a date of an old file, written as yyyy.mm.dd or,
// when the third character is '.', as dd.mm.yyyy; -1 for an empty text.
// Raises Exception for fields that are no numbers or an impossible date.
int DateTextToDays(const QString &text);

// The trimmed text; when convertPointNames (the program option of that name)
// is set, also folded by FoldAccentsAndSpaces.
QString NormalizeName(const QString &text, bool convertPointNames);
// Upper case, the Hungarian accented capitals folded to their plain letters,
// every space removed: "Kő út 1" gives "KOUT1".
QString FoldAccentsAndSpaces(const QString &text);
// Line feed, carriage return, tab and backslash as \n, \r, \t and \\.
QString EscapeText(const QString &text);
// Carriage returns as "&#13;" and line feeds as "&#10;"; the pieces between
// are trimmed, so a CR LF pair becomes one "&#13;" and a break at the end is
// dropped.
QString EncodeLineBreaks(const QString &text);
// The parts between separators, each trimmed, joined by the replacement; a
// separator at the very end is dropped.
QString JoinTrimmedParts(const QString &text, const QString &separator, const QString &replacement);
// Replaces the first occurrence and searches again from the start, until the
// text holds no occurrence. A replacement that holds the searched text itself
// is made in one pass instead, which would otherwise never end.
QString ReplaceAllText2(const QString &text, const QString &searched, const QString &replacement);
// A user's text inside a quoted value of the Europlan file: line breaks,
// tabs and other control characters become spaces and a double quote a
// single one, so that a name can end neither its line nor its value.
QString EuroplanText(const QString &text);
// Lines of n characters, each ended by CR LF; the last may be shorter.
QString WrapText(const QString &text, int n);
// The part before the first "//".
QString StripLineComment(const QString &text);
// The longest leading part that reads as a number: a sign, digits, one '.' or
// ',', one 'e' or 'E' (which also counts as the separator, and takes no sign).
QString NormalizeNumberText(const QString &text);
// False, after the message IDS_FILENAMEEXTERROR, when the name ends in the
// project extension ".kxp" (any case); true otherwise.
bool CheckNotProjectFileName(const QString &fileName);
// Compares files by identity: another spelling of a file (a link, "..", a
// second name) is the same file. An empty name is no file.
bool IsSameFile(const QString &a, const QString &b);

// With both above 0 the square root of 1 / (1/a² + 1/b²); otherwise a + b.
double CombineRoots(double a, double b);

constexpr int NoIndex = -1;
inline bool IsNoIndex(int value) { return value == NoIndex; }
inline int Decrement(int value) { return value - 1; }
inline int PassValue(int value) { return value; }
template <typename T>
T *ObjectOf(T *object)
{
    return object;
}
