/*
 * Runs a custom report from a control file the user picks. The command gathers the open project's
 * data and options, then constructs the report with a host object. Through that host the report
 * asks back for dialogs, item choices, networks and the result file. False from one of the host's
 * choices means that the user cancelled or chose nothing.
 */
#include "CustomReportCommand.h"

#include "app/catalogue/SelectionTree.h"
#include "app/dialogs/ModalRunner.h"
#include "app/startup/FileDialogs.h"
#include "app/startup/MainForm.h"
#include "app/startup/ProjectObjects.h"
#include "app/startup/ShellServices.h"
#include "core/Exception.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "reports/custom/TextExport.h"
#include "widgets/textexport/TextExportSelectFileForm.h"
#include "hydraulics/network/Network.h"
#include "storage/DataModuleForm.h"

#include <QCheckBox>

#include <memory>
#include <vector>

namespace {

class MainFormTextExportHost : public TextExportHost {
public:
    explicit MainFormTextExportHost(TMainForm &form) : m_form(form) {}

    QObject *Owner() override { return &m_form; }

    bool ChooseControlEntry(const QStringList &entries, QString &chosen) override
    {
        TTextExportSelectFileForm chooser(&m_form);
        chooser.SetEntries(entries);
        if (RunModalPlaced(chooser) != IDOK)
            return false;
        chosen = chooser.SelectedEntry();
        // Accepting with no entry selected counts as a cancel.
        return !chosen.isEmpty();
    }

    bool SelectItems(qint16 factoryType, qint16 itemType, qint16 groupType, QList<Reference> &chosen) override
    {
        // The unique_ptr frees the tree on each way out, so that it does not stay with the main
        // form after the choice.
        std::unique_ptr<TExportForm> tree(TExportForm::CreateForExport(
            &m_form, TExportForm::ExportMode,
            Languages().TextOrKey(QStringLiteral("IDS_PRINTCATEGORY+%1").arg(factoryType)), itemType, groupType,
            Program().Project));
        // The report takes only the items: no diagrams, no details.
        tree->EnabledGraphics->setVisible(false);
        tree->EnabledDetailed->setVisible(false);
        if (RunModalPlaced(*tree) != IDOK)
            return false;
        QString path;
        qint32 group = 0;
        QString name;
        // Hands out one checked item per call until none is left. The items are appended to
        // chosen, and accepting with nothing checked still gives true with chosen unchanged.
        while (tree->NextCheckedItem(path, group, name)) {
            Reference ref;
            ref.TypeCode = quint16(itemType);
            ref.Name = name;
            ref.GroupID = group;
            chosen << ref;
        }
        return true;
    }

    void WriteNetworks(TDataModuleForm &project, XmlNode root) override
    {
        // The whole list is loaded before the first network is written, so an unreadable list
        // raises with root untouched.
        std::vector<TNetwork> list;
        if (!TNetwork::LoadList(project, list))
            throw Exception(Languages().TextOrKey(QStringLiteral("IDS_NETWORKLISTUNREADABLE")));
        for (const TNetwork &network : list)
            network.WriteXML(root);
    }

    bool ChooseResultFile(QString &fileName) override
    {
        TFileDialog dialog(TFileDialog::Save);
        dialog.Filter = Languages().TextOrKey(QStringLiteral("IDS_ALLFILES"));
        dialog.OverwritePrompt = true;
        dialog.PathMustExist = true;
        if (!dialog.Execute(&m_form))
            return false;
        fileName = dialog.FileName;
        return true;
    }

private:
    TMainForm &m_form;
};

} // namespace

void CreateReportActionExecute(TMainForm &mainForm)
{
    TFileDialog dialog(TFileDialog::Open);
    dialog.DefaultExt = QStringLiteral("xml");
    dialog.Filter = Languages().TextOrKey(QStringLiteral("IDS_XMLANDZIP"));
    dialog.FileMustExist = true;
    if (!dialog.Execute(&mainForm))
        return;
    TextExportProject project;
    project.Project = Program().Project;
    // Without an open project the report still runs, and Data and Options keep their initial
    // values.
    if (project.Project) {
        project.Data = CurrentProjektData();
        project.Options = Program().ProjektOptions;
    }
    // The report calls back into the host, so the host is declared first and destroyed after it.
    MainFormTextExportHost host(mainForm);
    // Constructing the report runs it; no further call is made.
    TTextExport report(dialog.FileName, true, project, host);
}

void InstallCustomReportCommand()
{
    RegisterShellCommand(QStringLiteral("CreateReportAction"), CreateReportActionExecute);
}
