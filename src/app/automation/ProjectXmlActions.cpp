/*
 * Puts a user interface around the project XML export and import. The two menu handlers ask for a
 * file name and hand it to ExportProjectXMLTo or ImportProjectXMLFrom, which can also be called
 * without a dialog. Those two gather the open project, its data and its options from the host, run
 * the transfer, and turn an Exception into a message box and a false result. Problems in the
 * returned report do not make a transfer fail: they are shown and the result stays true.
 */
#include "ProjectXmlActions.h"

#include "AutomationHost.h"
#include "ProjectXml.h"

#include "app/StatusText.h"
#include "app/startup/FileDialogs.h"
#include "core/SafeFormat.h"
#include "core/Exception.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "storage/DataModuleForm.h"

#include <QFileInfo>
#include <QWidget>

namespace {

// The canonical path resolves links, so two spellings of one existing file compare equal. It is
// empty for a file that does not exist yet, as a new export target, hence the absolute path
// instead.
QString SamePathForm(const QString &fileName)
{
    const QFileInfo info(fileName);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

// Each heading appears only with lines of its own: two problems and no changes give one heading
// and two lines, without a blank line after them.
void ShowProblems(AutomationHost &host, const ProjectXmlReport &report)
{
    if (report.Problems.isEmpty() && report.Changed.isEmpty())
        return;
    QStringList parts;
    if (!report.Problems.isEmpty())
        parts << Languages().TextOrKey(QStringLiteral("IDS_XMLPROBLEMS")) + QLatin1Char('\n') +
                     report.Problems.join(QLatin1Char('\n'));
    if (!report.Changed.isEmpty())
        parts << Languages().TextOrKey(QStringLiteral("IDS_XMLRECALCHEADING")) + QLatin1Char('\n') +
                     report.Changed.join(QLatin1Char('\n'));
    ShowMessageBox(host.Window(), parts.join(QStringLiteral("\n\n")), MB_ICONEXCLAMATION | MB_OK);
}

void ShowError(AutomationHost &host, const QString &text)
{
    ShowMessageBox(host.Window(), text, MB_ICONSTOP | MB_OK);
}

} // namespace

bool ExportProjectXMLTo(AutomationHost &host, const QString &fileName)
{
    TDataModuleForm *project = host.Project();
    // All three are dereferenced for the target below, so a missing one ends the call without a
    // message.
    if (!project || !host.ProjektData() || !host.ProjektOptions())
        return false;
    // Must come before the export, which would replace the open project's own file with XML.
    if (SamePathForm(fileName) == SamePathForm(project->GetFileName(false))) {
        ShowMessageBox(host.Window(), Languages().TextOrKey(QStringLiteral("IDS_PROJEKTNAMEERROR")),
                       MB_ICONEXCLAMATION | MB_OK);
        return false;
    }
    try {
        ShowProblems(host,
                     ExportProjectXML(ProjectXmlTarget{*project, *host.ProjektData(), *host.ProjektOptions()}, fileName));
        return true;
    } catch (const Exception &e) {
        ShowError(host, e.Message());
        return false;
    }
}

void XMLExportActionExecute(AutomationHost &host)
{
    if (!host.Project())
        return;
    TFileDialog dialog(TFileDialog::Save);
    dialog.DefaultExt = QStringLiteral("xml");
    dialog.Filter = Languages().TextOrKey(QStringLiteral("IDS_XML"));
    dialog.OverwritePrompt = true;
    dialog.PathMustExist = true;
    if (!dialog.Execute(host.Window()))
        return;
    // False has left the status text as it was.
    if (ExportProjectXMLTo(host, dialog.FileName))
        ShowStatusText(host.Window(), SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_STATUSWROTEFILE")),
                                                 {dialog.FileName}));
}

bool ImportProjectXMLFrom(AutomationHost &host, const QString &fileName)
{
    TDataModuleForm *project = host.Project();
    if (!project || !host.ProjektData() || !host.ProjektOptions())
        return false;
    try {
        XmlDocument document;
        QString error;
        // LoadFile reports failure by its result; raising here sends it through the same handler
        // as a failed import.
        if (!document.LoadFile(fileName, &error))
            throw Exception(Languages().TextOrKey(QStringLiteral("IDS_FILEOPENERROR")) + fileName + QStringLiteral(": ") +
                            error);
        const ProjectXmlReport report = ImportProjectXML(
            ProjectXmlTarget{*project, *host.ProjektData(), *host.ProjektOptions()}, document, ProjectXmlMode::User);
        // Reached only after a completed merge, and called before the report's box appears.
        host.ProjectItemsChanged();
        ShowProblems(host, report);
        return true;
    } catch (const Exception &e) {
        ShowError(host, e.Message());
        return false;
    }
}

void XMLImportActionExecute(AutomationHost &host)
{
    if (!host.Project())
        return;
    TFileDialog dialog(TFileDialog::Open);
    dialog.Filter = Languages().TextOrKey(QStringLiteral("IDS_XMLIMPORTFILTER"));
    dialog.FileMustExist = true;
    if (dialog.Execute(host.Window()))
        ImportProjectXMLFrom(host, dialog.FileName);
}
