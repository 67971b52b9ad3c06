#include "Messages.h"

#include "ProgramState.h"

#include <QDebug>

#include <utility>

namespace {
HeadlessPromptService g_headless;
PromptService *g_service = nullptr;
} // namespace

PromptService *SetPromptService(PromptService *service)
{
    PromptService *previous = g_service;
    g_service = service;
    return previous;
}

PromptService *CurrentPromptService()
{
    return g_service ? g_service : &g_headless;
}

int HeadlessPromptService::MessageBox(QObject *, const QString &text, int flags, const QString &caption)
{
    qWarning().noquote() << (caption.isEmpty() ? QStringLiteral("Kalvend32") : caption) << ":" << text;
    switch (flags & 0x0F) {
    case MB_OK: return IDOK;
    case MB_OKCANCEL: return IDCANCEL;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    case MB_YESNOCANCEL: return IDCANCEL;
    case MB_YESNO: return IDNO;
    case MB_RETRYCANCEL: return IDCANCEL;
    default: return IDCANCEL;
    }
}

int ShowMessageBox(QObject *owner, const QString &text, int flags, const QString &caption)
{
    return CurrentPromptService()->MessageBox(owner, text, flags, caption);
}

namespace {

struct ConfirmedDiscard {
    bool Standing = false;
};

bool &ConfirmedDiscardFlag()
{
    return Program().Slot<ConfirmedDiscard>().Standing;
}

} // namespace

ConfirmedDiscardScope::ConfirmedDiscardScope() : m_previous(std::exchange(ConfirmedDiscardFlag(), true)) {}

ConfirmedDiscardScope::~ConfirmedDiscardScope()
{
    ConfirmedDiscardFlag() = m_previous;
}

bool DiscardConfirmed()
{
    return ConfirmedDiscardFlag();
}
