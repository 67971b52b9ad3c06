#pragma once

#include "Exception.h"

#include <QObject>
#include <QString>

// Message-box styles and answers, with the values the callers pass and test.
enum : int {
    MB_OK = 0x00,
    MB_OKCANCEL = 0x01,
    MB_ABORTRETRYIGNORE = 0x02,
    MB_YESNOCANCEL = 0x03,
    MB_YESNO = 0x04,
    MB_RETRYCANCEL = 0x05,
    MB_ICONSTOP = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_DEFBUTTON2 = 0x100,
};

enum : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDABORT = 3,
    IDRETRY = 4,
    IDIGNORE = 5,
    IDYES = 6,
    IDNO = 7,
};

// Every message box and question of the model goes through the one prompt
// service. The application installs one that shows Qt message boxes; tests
// and the automation servers install their own, so nothing ever blocks on a
// modal window where nobody can answer it.
class PromptService {
public:
    virtual ~PromptService() = default;
    // Shows the text with the style flags; an empty caption means the owner's
    // own caption. Returns the answer code (IDOK, IDYES, ...).
    virtual int MessageBox(QObject *owner, const QString &text, int flags, const QString &caption) = 0;
};

// Installs a service (null restores the default) and returns the previous one.
PromptService *SetPromptService(PromptService *service);
PromptService *CurrentPromptService();

// The service that stands when no window system is there: it logs the message
// and answers without committing to anything: OK for a plain box, otherwise
// No or Cancel.
class HeadlessPromptService : public PromptService {
public:
    int MessageBox(QObject *owner, const QString &text, int flags, const QString &caption) override;
};

int ShowMessageBox(QObject *owner, const QString &text, int flags, const QString &caption = QString());

// Runs a command of a window to its end: an error it raises is shown, as the
// top level shows every error, and goes no further into the event loop.
template <typename F>
void Guarded(QObject *owner, F f)
{
    try {
        f();
    } catch (const Exception &e) {
        ShowMessageBox(owner, e.Text(), MB_ICONSTOP | MB_OK);
    }
}

// Installs a service for the lifetime of the object.
class ScopedPromptService {
public:
    explicit ScopedPromptService(PromptService *service) : m_previous(SetPromptService(service)) {}
    ~ScopedPromptService() { SetPromptService(m_previous); }
    ScopedPromptService(const ScopedPromptService &) = delete;
    ScopedPromptService &operator=(const ScopedPromptService &) = delete;

private:
    PromptService *m_previous;
};

// While it stands, the user has just said that a dialog's changes may go
// (the question of its changed fields, widgets/DiscardQuestion.h): the
// dialog's own cancel question (TProgramOptions::ConfirmFormClose) does not
// ask a second time.
class ConfirmedDiscardScope {
public:
    ConfirmedDiscardScope();
    ~ConfirmedDiscardScope();
    ConfirmedDiscardScope(const ConfirmedDiscardScope &) = delete;
    ConfirmedDiscardScope &operator=(const ConfirmedDiscardScope &) = delete;

private:
    bool m_previous;
};
bool DiscardConfirmed();
