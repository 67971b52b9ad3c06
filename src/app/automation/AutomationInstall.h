#pragma once

#include "AutomationHost.h"

class TMainForm;

// The main window as the automation's host: its open project, data and
// options, its project commands and its active-window test.
class MainFormAutomationHost : public AutomationHost {
public:
    explicit MainFormAutomationHost(TMainForm &mainForm) : m_form(mainForm) {}

    TDataModuleForm *Project() override;
    TProjektData *ProjektData() override;
    TProjektOptions *ProjektOptions() override;
    // Raises, before the question about the open project and touching
    // nothing, when a file to open cannot be read or is not a project file.
    bool OpenProjectFile(const QString &fileName, bool create) override;
    bool QueryCloseProject() override;
    bool CanAskUser() override;
    bool IsMainWindowActive() override;
    // Refreshes the child windows and tells the checker that every kind of
    // the project XML may have changed.
    void ProjectItemsChanged() override;
    // The items of the type from the device database's hierarchy.
    bool WriteDeviceItems(int deviceType, XmlNode parent) override;
    QWidget *Window() override;

private:
    TMainForm &m_form;
};

// Installs the automation into the shell: the DDE engine that the main
// window creates in its start-up (and frees with itself), the TCP command
// server that it starts when the command line asks for it, and the file
// menu's "XML Export..." and "XML Import...". The program calls it once
// before the main window starts.
void InstallAutomation();
// The TCP server's device-database commands (GetDBItems, GetRadiatorSubtypes,
// SelectRadiator) answered from the program's device database.
void InstallDeviceDBServerServices();
