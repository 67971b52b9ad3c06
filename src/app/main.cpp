/*
 * Starts the Qt application with its prompts, clipboard and languages, then shows the main window
 * and returns the event loop's exit code, or 1 when an Exception reaches main.
 */
#include "ClipboardSink.h"
#include "MainForm.h"
#include "QtPromptService.h"

#include "core/BuiltinLanguage.h"
#include "core/Exception.h"
#include "core/LanguageFiles.h"
#include "core/Languages.h"
#include "core/Messages.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tervoka"));
    QApplication::setApplicationName(QStringLiteral("Kalvend ruvel"));

    // Declared outside the try block, so the prompts are still installed when the catch clause
    // shows its message.
    QtPromptService prompts;
    ScopedPromptService installPrompts(&prompts);
    InstallQtClipboardSink();

    // Plain language files beside the program keep their user-interface flag.
    Languages.RestrictPlainFiles = false;
    Languages.ScanLanguageFiles(LanguageFilePattern());
    EnsureBuiltinLanguage(Languages);

    try {
        TMainForm form;
        form.show();
        return app.exec();
    } catch (const Exception &e) {
        ShowMessageBox(nullptr, e.Message(), MB_ICONSTOP | MB_OK);
        return 1;
    }
}
