#pragma once

#include "core/Messages.h"

#include <QStringList>

class TMainForm;

// A message shown during start-up ends the splash first: the splash stays on
// top of every window and would cover the message the program waits on, and
// its OK button with it (a second instance's word that the databases are
// open read-only).
class SplashFreePrompts : public PromptService {
public:
    explicit SplashFreePrompts(PromptService *next) : m_next(next) {}
    int MessageBox(QObject *owner, const QString &text, int flags, const QString &caption) override;

private:
    PromptService *m_next;
};

// The main window's construction (TMainForm::FormCreate) with every message
// it shows past the splash.
bool CreateMainFormPastTheSplash(TMainForm &form, const QStringList &arguments);
