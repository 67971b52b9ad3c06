#pragma once

#include "core/Messages.h"
#include "core/ProblemTally.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

// The prompts of one automation request. Nobody sits at the program for a
// client's request, so while it runs every message box and question is
// answered at once, as the headless service answers them (OK for a plain
// box, otherwise No or Cancel), and what it would have said is kept for the
// reply and written to the debug log in the category. Installed for the
// object's lifetime; the one before it is restored afterwards.
class CollectingPromptService : public PromptService {
public:
    explicit CollectingPromptService(QString category);
    ~CollectingPromptService() override;
    CollectingPromptService(const CollectingPromptService &) = delete;
    CollectingPromptService &operator=(const CollectingPromptService &) = delete;

    int MessageBox(QObject *owner, const QString &text, int flags, const QString &caption) override;

    // The answer a box of the style gets when nobody can be asked.
    static int UnattendedAnswer(int flags);

    // The texts shown meanwhile, in order, each once: a box that says again
    // what one said before is only counted.
    QStringList Messages;
    // The same with the counts of the repeats, for the reply.
    QStringList Texts() const { return m_tally.Texts(); }
    void Clear();
    // The service installed before this one (null: the default), which asks
    // the user where one can be asked.
    PromptService *Outside() const { return m_previous; }

private:
    ProblemTally m_tally;
    QString m_category;
    PromptService *m_previous;
};

// The damage the databases' openings told the user in a box (their
// DamageNotices: damaged records of the materials, the structures or the
// devices), for a client: the first request of the client that reads from
// a damaged database gets the box's words, once per opening of that
// database. Start before a request; TellWhatWasRead after it shows each
// notice of a database the request read from and not told yet, as the box
// did: into the request's prompt service, so that the reply carries it
// like any box the request would have shown.
class DatabaseDamageNotices {
public:
    void Start();
    void TellWhatWasRead();

private:
    static constexpr std::size_t Databases = 3;
    std::array<quint64, Databases> m_reads{};
    std::array<const void *, Databases> m_open{};
    // The openings told, while they are open.
    std::vector<std::weak_ptr<const void>> m_told;
};
