/*
 * Hides the splash, where there is one, before a message goes on to the next prompt service, and
 * runs FormCreate with this service installed.
 */
#include "SplashFreePrompts.h"

#include "LogoPictureForm.h"
#include "MainForm.h"

int SplashFreePrompts::MessageBox(QObject *owner, const QString &text, int flags, const QString &caption)
{
    if (TLogoPictureForm *splash = LogoPictureForm()) {
        splash->Finished = true;
        splash->hide();
    }
    return m_next->MessageBox(owner, text, flags, caption);
}

bool CreateMainFormPastTheSplash(TMainForm &form, const QStringList &arguments)
{
    // Declared before installPrompts and so destroyed after it: the installed pointer stays valid
    // throughout.
    SplashFreePrompts prompts(CurrentPromptService());
    ScopedPromptService installPrompts(&prompts);
    return form.FormCreate(arguments);
}
