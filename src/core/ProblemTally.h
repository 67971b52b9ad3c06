#pragma once

#include <QHash>
#include <QString>

#include <vector>

// The problems a command reports, each kind once with its count, so that no
// input makes a reply (or the memory that keeps it) grow with the number of
// times one problem repeats.
//
// A problem has a message key (the IDS_ text it was written from), a kind
// (what makes two problems the same: the key and what they share, e.g. the
// surface id) and its text. The first problem of a kind opens an entry and
// keeps its text; the later ones of that kind only count, and the entry's
// text gets "… and N more …" (the kind's own "more" text, N filled in).
// Each key opens at most a fixed number of entries; the problems of further
// kinds of the key are counted into one entry of their own ("… and N more
// problems like these").
class ProblemTally {
public:
    static constexpr int DefaultEntriesPerKey = 50;
    explicit ProblemTally(int entriesPerKey = DefaultEntriesPerKey);

    // Counts a problem; moreKey is the text key of the entry's count, with
    // one %s for the number of repeats after the first. Returns the index of
    // the entry when the problem opened a new one (whose text is to be shown
    // now and may be updated later), -1 when it was counted into an entry.
    // times counts that many problems of the kind at once.
    int Add(const QString &key, const QString &kind, const QString &text,
            const QString &moreKey = QStringLiteral("IDS_PROBLEMREPEATED"), qint64 times = 1);

    int EntryCount() const { return int(m_entries.size()); }
    // The entry's text with its count; the first text alone when it did not
    // repeat.
    QString Text(int entry) const;
    // Whether the entry counted more than its first problem.
    bool Repeated(int entry) const { return m_entries[size_t(entry)].Count > 1; }
    // Every entry's text, in the order the entries were opened.
    QStringList Texts() const;
    bool IsEmpty() const { return m_entries.empty(); }
    void Clear();

private:
    struct Entry {
        QString FirstText;
        QString MoreKey;
        qint64 Count = 0;
        bool Others = false; // the entry of a key's further kinds
    };
    struct KeyState {
        int Entries = 0;
        int Overflow = -1; // the entry of further kinds, once there is one
    };
    int m_entriesPerKey;
    std::vector<Entry> m_entries;
    QHash<QString, int> m_kinds; // key + kind -> entry
    QHash<QString, KeyState> m_keys;
};
