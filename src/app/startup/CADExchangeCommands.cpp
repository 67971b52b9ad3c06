// The exchange commands beside the CAD imports: the rooms' results for the
// CAD program, and a whole project brought in from an EQ XML file.

#include "CADExchangeCommands.h"

#include "FileDialogs.h"
#include "MainForm.h"
#include "ShellServices.h"

#include "core/Codecs.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProductConstants.h"
#include "core/ProgramState.h"
#include "core/SafeFormat.h"
#include "core/Stream.h"
#include "core/TextHelpers.h"
#include "model/rooms/RoomCadExport.h"
#include "platform/Xml.h"
#include "storage/ProjectContext.h"

#include <QFileInfo>
#include <QSaveFile>

namespace {

QString ExchangeText(const char *key)
{
    return Languages().TextOrKey(QString::fromLatin1(key));
}

// Saves first and warns afterwards: what could not be read does not stop the export, it is named
// in a message once the rest is written. A missing project, a cancelled dialog or a refused name
// ends the command with nothing written.
void ExportForArchLine(TMainForm &mainForm)
{
    const ProjectContext context = CurrentProjectContext();
    if (!context.Project)
        return;
    TFileDialog dialog(TFileDialog::Save);
    dialog.Filter = ExchangeText("IDS_XML");
    dialog.DefaultExt = QStringLiteral("xml");
    dialog.OverwritePrompt = true;
    if (!dialog.Execute(&mainForm))
        return;
    if (!CheckNotProjectFileName(dialog.FileName))
        return;
    XmlDocument document;
    const RoomCadExport written = WriteRoomResultsForCad(context, document);
    QString error;
    if (!document.SaveFile(dialog.FileName, "UTF-8", true, &error)) {
        ShowMessageBox(&mainForm, SafeFormat(ExchangeText("IDS_CADEXPORTWRITEERROR"), {dialog.FileName, error}),
                       MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    if (!written.Unreadable.isEmpty())
        ShowMessageBox(&mainForm,
                       SafeFormat(ExchangeText("IDS_CADEXPORTUNREADABLE"),
                                  {written.Unreadable.join(QStringLiteral(", "))}),
                       MB_ICONEXCLAMATION | MB_OK);
}

// Every element of the tree below and including the node, in document order.
template <typename F>
void ForEachEQXMLElement(const XmlNode &node, F &&f)
{
    // The callable is handed down as the same object, not a copy, so state it captures carries
    // through the whole walk. It cannot stop the walk; a visitor that is finished has to ignore
    // the remaining calls.
    f(node);
    for (XmlNode child = node.FirstChildElement(); child; child = child.NextSiblingElement())
        ForEachEQXMLElement(child, f);
}

// The new project's file: chosen by the user, never one of the databases
// and never a file that is there already (the open project's among them).
bool ChooseEQXMLProjectFile(TMainForm &mainForm, QString &fileName)
{
    // This dialog belongs to the main form and is used by reference, so both changed settings are
    // put back before the result is looked at. Returning earlier would leave the next user of the
    // dialog able to pick a missing file.
    TFileDialog &dialog = mainForm.OpenDialog;
    dialog.FileMustExist = false;
    dialog.Title = ExchangeText("IDS_NEWPROJEKTTITLE");
    const bool chosen = dialog.Execute(&mainForm);
    dialog.FileMustExist = true;
    dialog.Title.clear();
    if (!chosen)
        return false;
    // Set before the checks below, so the caller may use it only when the result is true.
    fileName = dialog.FileName;
    if (TMainForm::IsProtectedFileName(fileName)) {
        ShowMessageBox(&mainForm, Languages().TextOrKey(FileDialogKeyPrefix() + QStringLiteral("PROHIBITEDPROJEKTNAMES")),
                       MB_ICONEXCLAMATION | MB_OK);
        return false;
    }
    if (QFileInfo::exists(fileName)) {
        ShowMessageBox(&mainForm, ExchangeText("IDS_PROJEKTEXISTERROR"), MB_ICONEXCLAMATION | MB_OK);
        return false;
    }
    return true;
}

// Reads the source, asks for the target, asks to close the open project, and only then writes.
// Each question can still end the import before a file has been created.
void EQXMLImport(TMainForm &mainForm)
{
    TFileDialog source(TFileDialog::Open);
    source.Filter = ExchangeText("IDS_EQXMLFILTER");
    source.DefaultExt = QStringLiteral("xml");
    source.FileMustExist = true;
    if (!source.Execute(&mainForm))
        return;
    // The whole file is read and checked before anything changes: a damaged
    // one leaves the open project as it was and writes no file.
    const EQXMLProject project = ReadEQXMLProject(source.FileName);
    if (!project.Error.isEmpty()) {
        ShowMessageBox(&mainForm, project.Error, MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    QString fileName;
    if (!ChooseEQXMLProjectFile(mainForm, fileName))
        return;
    if (!mainForm.QueryCloseProject())
        return;
    QSaveFile file(fileName);
    // QSaveFile writes to a temporary file and puts it in place on commit, so a short write or a
    // failed commit leaves no half-written project under the chosen name. The conditions run left
    // to right, and commit is reached only when every byte was accepted.
    if (!file.open(QIODevice::WriteOnly) || file.write(project.Bytes) != project.Bytes.size() || !file.commit()) {
        ShowMessageBox(&mainForm, SafeFormat(ExchangeText("IDS_EQXMLWRITEERROR"), {fileName, file.errorString()}),
                       MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    mainForm.OpenProjectFile(fileName, false);
}

} // namespace

EQXMLProject ReadEQXMLProject(const QString &fileName)
{
    EQXMLProject result;
    const QString shownName = QFileInfo(fileName).fileName();
    XmlDocument document;
    QString error;
    if (!document.LoadFile(fileName, &error)) {
        result.Error = SafeFormat(ExchangeText("IDS_EQXMLREADERROR"), {shownName, error.trimmed()});
        return result;
    }
    TMemoryStream bytes;
    QString checksum;
    int count = 0;
    ForEachEQXMLElement(document.DocumentElement(), [&](const XmlNode &element) {
        // Once an element has failed, the later ones are passed over, so the error and its number
        // stay those of the first bad one. If the second ProjektBinary element does not decode,
        // count is 2 and the message is given that number.
        if (!result.Error.isEmpty() || element.Name() != QLatin1String("ProjektBinary"))
            return;
        ++count;
        checksum = element.Attribute(QStringLiteral("Checksum"));
        if (!Base64Decode(element.Text().toLatin1(), bytes))
            result.Error = SafeFormat(ExchangeText("IDS_EQXMLBADELEMENT"), {shownName, count});
    });
    if (!result.Error.isEmpty())
        return result;
    const QByteArray data = bytes.Data();
    // Covers both a file without ProjektBinary elements and one whose elements decode to nothing;
    // neither goes on to the digest comparison.
    if (data.isEmpty()) {
        result.Error = SafeFormat(ExchangeText("IDS_EQXMLNOPROJECT"), {shownName});
        return result;
    }
    MD5 digest;
    digest.Update(data);
    digest.Finalize();
    // Letter case counts: the digest is written in lower case.
    if (digest.HexDigest() != checksum) {
        result.Error = SafeFormat(ExchangeText("IDS_CHECKSUMERROR"), {shownName});
        return result;
    }
    // Filled only here, after the last check, which is what keeps Bytes empty beside every error.
    result.Bytes = data;
    return result;
}

void InstallCADExchangeCommands()
{
    RegisterShellCommand(QStringLiteral("ExportForArchLineAction"), ExportForArchLine);
    RegisterShellCommand(QStringLiteral("EQXMLImport"), EQXMLImport);
}
