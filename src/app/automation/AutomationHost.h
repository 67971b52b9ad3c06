#pragma once

#include "platform/Xml.h"

#include <QString>

class QWidget;
class TDataModuleForm;
class TProjektData;
class TProjektOptions;

// What the automation servers and the project XML commands need of the main
// window. The main window implements it and hands it to them; tests give
// their own.
class AutomationHost {
public:
    virtual ~AutomationHost() = default;

    // The open project, its data and its options: all three, or all null
    // while no project is open.
    virtual TDataModuleForm *Project() = 0;
    virtual TProjektData *ProjektData() = 0;
    virtual TProjektOptions *ProjektOptions() = 0;

    // The main window's project commands: opening (or with create, creating)
    // a project file after the question about the open one, and that
    // question alone. False when the user cancelled or it failed.
    virtual bool OpenProjectFile(const QString &fileName, bool create) = 0;
    virtual bool QueryCloseProject() = 0;
    // True when the main window or one of its child windows is active, so
    // that no modal dialog stands in the way.
    virtual bool IsMainWindowActive() = 0;
    // True when somebody can answer a question: the program has a display.
    virtual bool CanAskUser() = 0;

    // Items of the project were imported: refresh the windows and tell the
    // checker.
    virtual void ProjectItemsChanged() = 0;

    // Writes the device database's items of a device type as "DBItem"
    // elements (attributes ItemName and ItemPath, extinct items left out)
    // under the parent; false when the database has no hierarchy of that
    // type.
    virtual bool WriteDeviceItems(int deviceType, XmlNode parent) = 0;

    // The owner of message boxes and dialogs.
    virtual QWidget *Window() = 0;
};
