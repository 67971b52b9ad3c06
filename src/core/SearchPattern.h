#pragma once

#include <QList>
#include <QString>

class QObject;

// Name patterns of the search-and-replace dialog: "?" stands for exactly one
// character, "*" for zero or more, and a pattern always covers the whole
// name. A replacement pattern reuses what the search pattern's wildcards took,
// in order: its first wildcard gets the text of the search's first wildcard,
// and so on.

// One piece of a pattern: a literal run or a single wildcard.
struct TSearchPart {
    enum : quint8 { Literal = 0, Star = 1, Question = 2 };

    explicit TSearchPart(const QString &text);

    // The literal text; after a match, the text the wildcard took.
    QString Text;
    // How many name characters the piece takes: the literal's length, 1 for
    // "?", for "*" the count chosen while matching.
    qint16 Length = 0;
    quint8 Kind = Literal;

    bool IsWildcard() const { return Kind != Literal; }
    // Takes the Length characters of the name from position (fewer at its
    // end); on a match position moves on by Length. Without case sensitivity
    // both sides are compared folded: upper case, accents and blanks dropped.
    bool Match(const QString &name, int &position, bool caseSensitive);
};
using TSearchParts = QList<TSearchPart>;

// "ab*c?d" gives "ab", "*", "c", "?", "d": every wildcard a piece of its own.
TSearchParts SplitSearchPattern(const QString &pattern);

// Whether the whole name matches the search pieces. With a replaced name
// asked for and replacement pieces given, also builds the new name; a
// replacement whose wildcards do not fit the search's shows
// IDS_SEARCHANDREPLACEERROR over owner and counts as no match, and so does a
// replacement that comes out empty. Without a match the replaced name is the
// name itself.
bool MatchSearchParts(const QString &name, TSearchParts &search, const TSearchParts &replacement, QString *replaced,
                      bool caseSensitive, QObject *owner = nullptr);

// The same, but a name with a kept text in it (the separator of two-part
// names) is cut at its first occurrence: the parts before and after it are
// matched and replaced each on its own and joined around it again. The name
// matches when either part does; a name without the kept text never matches.
// An empty kept text matches the whole name.
bool MatchNameKeeping(const QString &name, const QString &kept, TSearchParts &search,
                      const TSearchParts &replacement, QString *replaced, bool caseSensitive,
                      QObject *owner = nullptr);
