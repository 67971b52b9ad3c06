#include "ProblemTally.h"

#include "Languages.h"
#include "SafeFormat.h"

#include <QStringList>

#include <algorithm>

ProblemTally::ProblemTally(int entriesPerKey) : m_entriesPerKey(entriesPerKey < 1 ? 1 : entriesPerKey) {}

int ProblemTally::Add(const QString &key, const QString &kind, const QString &text, const QString &moreKey,
                      qint64 times)
{
    times = std::max<qint64>(times, 1);
    // The key goes in front with a separator no message key holds.
    const QString id = key + QChar(0x1F) + kind;
    if (const auto it = m_kinds.constFind(id); it != m_kinds.constEnd()) {
        m_entries[size_t(*it)].Count += times;
        return -1;
    }
    KeyState &state = m_keys[key];
    if (state.Entries >= m_entriesPerKey) {
        if (state.Overflow >= 0) {
            m_entries[size_t(state.Overflow)].Count += times;
            return -1;
        }
        state.Overflow = int(m_entries.size());
        m_entries.push_back({QString(), QStringLiteral("IDS_PROBLEMSOFOTHERKINDS"), times, true});
        return state.Overflow;
    }
    ++state.Entries;
    const int entry = int(m_entries.size());
    m_entries.push_back({text, moreKey, times, false});
    m_kinds.insert(id, entry);
    return entry;
}

QString ProblemTally::Text(int entry) const
{
    const Entry &e = m_entries[size_t(entry)];
    if (e.Others)
        return SafeFormat(Languages().TextOrKey(e.MoreKey), {e.Count});
    if (e.Count <= 1)
        return e.FirstText;
    return e.FirstText + QLatin1Char(' ') + SafeFormat(Languages().TextOrKey(e.MoreKey), {e.Count - 1});
}

QStringList ProblemTally::Texts() const
{
    QStringList texts;
    texts.reserve(qsizetype(m_entries.size()));
    for (int i = 0; i < EntryCount(); ++i)
        texts << Text(i);
    return texts;
}

void ProblemTally::Clear()
{
    m_entries.clear();
    m_kinds.clear();
    m_keys.clear();
}
