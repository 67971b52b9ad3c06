#include "AutomationPrompts.h"

#include "core/DebugFlags.h"

CollectingPromptService::CollectingPromptService(QString category)
    : m_category(std::move(category)), m_previous(SetPromptService(this))
{
}

CollectingPromptService::~CollectingPromptService()
{
    SetPromptService(m_previous);
}

int CollectingPromptService::UnattendedAnswer(int flags)
{
    switch (flags & 0x0F) {
    case MB_OK: return IDOK;
    case MB_YESNO: return IDNO;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    default: return IDCANCEL;
    }
}

int CollectingPromptService::MessageBox(QObject *, const QString &text, int flags, const QString &caption)
{
    if (m_tally.Add(QString(), text, text) >= 0)
        Messages << text;
    const int answer = UnattendedAnswer(flags);
    WriteDebugLog(QStringLiteral("Message (answered %1): ").arg(answer) +
                      (caption.isEmpty() ? QString() : caption + QStringLiteral(": ")) + text,
                  m_category);
    return answer;
}

void CollectingPromptService::Clear()
{
    Messages.clear();
    m_tally.Clear();
}
