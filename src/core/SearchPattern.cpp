/*
 * Matches names against wildcard patterns and builds replacement names from what the wildcards
 * took. A TSearchParts list is both pattern and result: MatchPieces sets the stars' lengths, Match
 * stores the taken text in the wildcards, and MatchSearchParts then reads it from there. The list
 * can be used again for the next name, since each match starts by resetting the stars, but its
 * wildcard texts hold only for the latest match.
 */
#include "SearchPattern.h"

#include "core/Languages.h"
#include "core/Messages.h"
#include "core/TextHelpers.h"

TSearchPart::TSearchPart(const QString &text) : Text(text)
{
    if (text == QLatin1String("*")) {
        Kind = Star;
        Length = 0;
    } else if (text == QLatin1String("?")) {
        Kind = Question;
        Length = 1;
    } else {
        Kind = Literal;
        Length = qint16(text.size());
    }
}

bool TSearchPart::Match(const QString &name, int &position, bool caseSensitive)
{
    const QString taken = name.mid(position, Length);
    if (IsWildcard()) {
        // Written on each attempt, so after a failed match the wildcards hold leftovers of the
        // last one tried.
        Text = taken;
    } else if (caseSensitive) {
        if (taken != Text)
            return false;
    } else if (FoldAccentsAndSpaces(taken) != FoldAccentsAndSpaces(Text)) {
        return false;
    }
    position += Length;
    return true;
}

TSearchParts SplitSearchPattern(const QString &pattern)
{
    TSearchParts parts;
    const auto isWildcard = [](QChar c) { return c == QLatin1Char('*') || c == QLatin1Char('?'); };
    qsizetype at = 0;
    while (at < pattern.size()) {
        qsizetype end = at + 1;
        // A wildcard ends after its one character, so "a**" gives "a", "*", "*"; a literal runs on
        // to the next wildcard.
        if (!isWildcard(pattern[at]))
            while (end < pattern.size() && !isWildcard(pattern[end]))
                ++end;
        parts.append(TSearchPart(pattern.mid(at, end - at)));
        at = end;
    }
    return parts;
}

namespace {

// Does not check that the end of the name is reached: MatchPieces chooses lengths that add up to
// the name's size.
bool WalkParts(const QString &name, TSearchParts &parts, bool caseSensitive)
{
    int position = 0;
    for (TSearchPart &part : parts)
        if (!part.Match(name, position, caseSensitive))
            return false;
    return true;
}

// Tries the ways of sharing the free characters among the stars, in
// increasing order of the first star's count, then the second's, and so on;
// the first way under which every piece matches wins.
bool MatchPieces(const QString &name, TSearchParts &search, bool caseSensitive)
{
    QList<qsizetype> stars;
    int fixed = 0;
    for (qsizetype i = 0; i < search.size(); ++i) {
        if (search[i].Kind == TSearchPart::Star) {
            search[i].Length = 0;
            stars.append(i);
        } else {
            fixed += search[i].Length;
        }
    }
    // The characters left for the stars: "ab*c?" on "abxyc1" has 4 fixed, so 2 are free. Below 0
    // the name is too short; above 0 without a star some would stay uncovered.
    const int free = int(name.size()) - fixed;
    if (free < 0 || (free > 0 && stars.isEmpty()))
        return false;
    if (stars.isEmpty())
        return WalkParts(name, search, caseSensitive);
    search[stars.last()].Length = qint16(free);
    for (;;) {
        if (WalkParts(name, search, caseSensitive))
            return true;
        // Finds the last star that holds characters. If that is the first star, it has them all
        // and every way was tried. Otherwise one character moves to the star before it and the
        // rest returns to the last star. Two free characters and three stars run 002, 011, 020,
        // 101, 110, 200.
        qsizetype i = stars.size() - 1;
        while (i > 0 && search[stars[i]].Length == 0)
            --i;
        if (i == 0)
            return false;
        // Read before the loop below, which may set this very star to 0.
        const qint16 rest = search[stars[i]].Length;
        ++search[stars[i - 1]].Length;
        for (qsizetype j = i; j < stars.size() - 1; ++j)
            search[stars[j]].Length = 0;
        search[stars.last()].Length = qint16(rest - 1);
    }
}

} // namespace

bool MatchSearchParts(const QString &name, TSearchParts &search, const TSearchParts &replacement, QString *replaced,
                      bool caseSensitive, QObject *owner)
{
    // Set first, so that each failure below leaves the name unchanged.
    if (replaced)
        *replaced = name;
    if (!MatchPieces(name, search, caseSensitive))
        return false;
    if (!replaced || replacement.isEmpty())
        return true;
    QString result;
    qsizetype cursor = 0;
    for (const TSearchPart &part : replacement) {
        if (!part.IsWildcard()) {
            result += part.Text;
            continue;
        }
        while (cursor < search.size() && !search[cursor].IsWildcard())
            ++cursor;
        // Wildcards pair up in order and must be of the same kind; search wildcards beyond the
        // replacement's last are dropped. Search "ab*" with replacement "x*" turns "abcd" into
        // "xcd".
        if (cursor >= search.size() || search[cursor].Kind != part.Kind) {
            ShowMessageBox(owner, Languages().TextOrKey(QStringLiteral("IDS_SEARCHANDREPLACEERROR")),
                           MB_ICONEXCLAMATION | MB_OK);
            return false;
        }
        result += search[cursor].Text;
        ++cursor;
    }
    if (result.isEmpty())
        return false;
    *replaced = result;
    return true;
}

bool MatchNameKeeping(const QString &name, const QString &kept, TSearchParts &search,
                      const TSearchParts &replacement, QString *replaced, bool caseSensitive, QObject *owner)
{
    if (kept.isEmpty())
        return MatchSearchParts(name, search, replacement, replaced, caseSensitive, owner);
    if (replaced)
        *replaced = name;
    const qsizetype at = name.indexOf(kept);
    if (at < 0)
        return false;
    const QString before = name.left(at);
    const QString after = name.mid(at + kept.size());
    QString newBefore;
    QString newAfter;
    const bool first = MatchSearchParts(before, search, replacement, replaced ? &newBefore : nullptr, caseSensitive,
                                        owner);
    // Run even when the first part matched, so that both get replaced. It reuses the search list,
    // whose wildcard texts already went into newBefore.
    const bool second = MatchSearchParts(after, search, replacement, replaced ? &newAfter : nullptr, caseSensitive,
                                         owner);
    if (!first && !second)
        return false;
    // A part that did not match comes back as it was: "ab/cd" with "/" kept, search "ab" and
    // replacement "x" gives "x/cd".
    if (replaced)
        *replaced = newBefore + kept + newAfter;
    return true;
}
