/*
 * Turns a help context into a request and carries it out. ShowHelp builds the request from the
 * current help file name and gives it to the installed launcher, or to Launch when none is set.
 * The file name and the launcher live in slots of the program state, while a form's own context is
 * kept on the widget as a dynamic property.
 */
#include "Help.h"

#include "core/ProgramState.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <QVariant>
#include <QWidget>

namespace {

constexpr char FormHelpContextProperty[] = "kvHelpContext";

// Slots are picked by type, so each value is wrapped in a struct of its own.
struct HelpFileNameSlot {
    QString Value;
};

struct HelpLauncherSlot {
    HelpLauncher Value;
};

QString &HelpFileName()
{
    return Program().Slot<HelpFileNameSlot>().Value;
}

HelpLauncher &Launcher()
{
    return Program().Slot<HelpLauncherSlot>().Value;
}

void Launch(const THelpRequest &request)
{
    switch (request.Action) {
    case THelpRequest::OpenFile:
        QDesktopServices::openUrl(QUrl::fromLocalFile(request.File));
        break;
    case THelpRequest::ShowContext:
        // The fallback covers only a viewer that cannot be started; what a started one then shows
        // is not known here.
        if (!QProcess::startDetached(request.Program, request.Arguments))
            QDesktopServices::openUrl(QUrl::fromLocalFile(request.File));
        break;
    case THelpRequest::OldHelp:
        // The older engine took the context; a desktop opener can only show
        // the file.
        QDesktopServices::openUrl(QUrl::fromLocalFile(request.File));
        break;
    }
}

} // namespace

QString HelpFile()
{
    return HelpFileName();
}

void SetHelpFile(const QString &fileName)
{
    HelpFileName() = fileName;
}

THelpRequest HelpRequestFor(qint32 context, const QString &helpFile)
{
    THelpRequest request;
    request.Context = context;
    if (!helpFile.isEmpty() && QFileInfo::exists(helpFile)) {
        request.File = helpFile;
        if (context == 0) {
            request.Action = THelpRequest::OpenFile;
        } else {
            request.Action = THelpRequest::ShowContext;
            request.Program = QStringLiteral("HH.exe");
            request.Arguments = {QStringLiteral("-mapid"), QString::number(context),
                                 QStringLiteral("ms-its:") + helpFile};
        }
        return request;
    }
    request.Action = THelpRequest::OldHelp;
    // The last three characters are taken as the extension: "app.chm" becomes "app.hlp". A shorter
    // name, or an empty one, is kept as it is.
    request.File = helpFile.size() >= 3 ? helpFile.left(helpFile.size() - 3) + QStringLiteral("hlp") : helpFile;
    return request;
}

HelpLauncher SetHelpLauncher(HelpLauncher launcher)
{
    // The result is empty when no launcher was installed; passing it back in restores the default.
    HelpLauncher previous = std::move(Launcher());
    Launcher() = std::move(launcher);
    return previous;
}

void ShowHelp(qint32 context)
{
    const THelpRequest request = HelpRequestFor(context, HelpFile());
    // Calling an empty std::function would throw, hence the test.
    if (Launcher())
        Launcher()(request);
    else
        Launch(request);
}

void SetFormHelpContext(QWidget *form, qint32 context)
{
    if (form)
        form->setProperty(FormHelpContextProperty, context);
}

bool FormHelpContext(const QWidget *form, qint32 &context)
{
    // A property never set reads as an invalid variant, so a stored context 0 still counts as
    // carried. On false the caller's variable is left untouched.
    const QVariant value = form ? form->property(FormHelpContextProperty) : QVariant();
    if (!value.isValid())
        return false;
    context = value.toInt();
    return true;
}
