#include "ProgramRun.h"

#include "app/ClipboardSink.h"
#include "app/ExitSignals.h"
#include "app/QtPromptService.h"
#include "app/automation/AutomationInstall.h"
#include "app/online/OnlineServices.h"
#include "app/startup/CommandLineHelp.h"
#include "app/startup/LogoPictureForm.h"
#include "app/startup/MainForm.h"
#include "app/startup/SplashFreePrompts.h"
#include "app/startup/StartupPaths.h"
#include "climate/ClimateContext.h"
#include "core/Exception.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "platform/HeapPolicy.h"
#include "widgets/WheelGuard.h"

#include <QApplication>
#include <QIcon>

int RunProgram(int argc, char *argv[], const std::function<void()> &installHooks)
{
    // "--help" and "--version" are answered on the terminal, before any
    // window or display is needed.
    if (const std::optional<int> answered = AnswerInformationRequest(argc, argv))
        return *answered;
    SetProgramHeapPolicy();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tervoka"));
    QApplication::setApplicationName(QStringLiteral("Kalvend ruvel"));
    // The desktop's launcher entry and icon are this program's windows'.
    QGuiApplication::setDesktopFileName(QStringLiteral("hu.tervoka.Kalvend32"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/Kalvend32.svg")));
    // A wheel turned over a combo or spin box scrolls the page it is on.
    InstallWheelGuard();
    // SIGTERM and SIGINT end the program at once; the working copy keeps
    // what was not saved.
    ExitSignals exitSignals;

    // The program's state lives here, not in the main window, so that it is
    // there before the window and outlives it.
    ProgramState state;
    ProgramStateScope installState(state);

    QtPromptService prompts;
    ScopedPromptService installPrompts(&prompts);
    InstallQtClipboardSink();
    installHooks();
    InstallAutomation();
    InstallOnlineServices();

    LogoPictureForm() = new TLogoPictureForm();
    LogoPictureForm()->show();
    LogoPictureForm()->repaint();
    QApplication::processEvents();

    try {
        TMainForm form;
        // The built-in climate year, built beside the program from
        // resources/climate, loads while the splash is shown; a failure is
        // reported once. Every message of the start-up (a database another
        // instance holds, the climate) puts the splash out of its way.
        form.WhileSplashShown = [] { InstallBuiltinClimate(ProgramFolder() + QStringLiteral("climate")); };
        if (!CreateMainFormPastTheSplash(form, QApplication::arguments().mid(1)))
            return 1;
        form.show();
        return app.exec();
    } catch (const Exception &e) {
        delete LogoPictureForm().data();
        ShowMessageBox(nullptr, e.Text(), MB_ICONSTOP | MB_OK);
        return 1;
    } catch (const std::exception &e) {
        delete LogoPictureForm().data();
        ShowMessageBox(nullptr, QString::fromLocal8Bit(e.what()), MB_ICONSTOP | MB_OK);
        return 1;
    }
}
