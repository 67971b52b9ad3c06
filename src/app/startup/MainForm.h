#pragma once

#include "CommandLine.h"
#include "DebugLog.h"
#include "FileDialogs.h"

#include "app/catalogue/CatalogueServices.h"
#include "core/ProgramState.h"

#include <QDateTime>
#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class NetworkCalculation;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QMdiArea;
class QMimeData;
class QMdiSubWindow;
class QMenu;
class QToolButton;
class TChildWinForm;
class TConfigFile;
class TDataModuleForm;
class TDeviceDataModuleForm;
class TProgramOptions;

// The program's main window: the frame of the list, error and network
// windows, the owner of the program-wide objects (options, databases, the
// open project) and of the debug log, and the home of the project and other
// commands.
class TMainForm : public QMainWindow, public CatalogueFrame {
    Q_OBJECT
public:
    static constexpr int HelpContext = 20;
    explicit TMainForm(QWidget *owner = nullptr);
    ~TMainForm() override;

    // The start-up steps, in order, with the program's arguments (its own
    // name left out). False when the program must end at once: a database
    // that cannot be opened.
    bool FormCreate(const QStringList &arguments);
    // Loading that FormCreate does while the splash is still shown, after
    // the databases are open: the time it takes falls within the splash's
    // own instead of after it.
    std::function<void()> WhileSplashShown;

    // Program-wide state.
    QDateTime StartTime;
    TDebugLog Debug;
    TCommandLine CommandLine;
    QString DatabaseDir;
    bool ProjectOpen = false;
    bool CreateNewProject = false;
    bool NetworkMode = false;
    std::unique_ptr<NetworkCalculation> Network;
    bool ServerStarted = false;
    quint16 ServerPort = 0;

    std::unique_ptr<TConfigFile> ConfigFile;
    std::unique_ptr<TProgramOptions> TheProgramOptions;
    // The databases are the program's; the window opens and closes them.
    std::shared_ptr<TDataModuleForm> &MaterialDatabase = Program().MaterialDatabase;
    std::shared_ptr<TDataModuleForm> &PanelDatabase = Program().PanelDatabase;
    std::shared_ptr<TDeviceDataModuleForm> &DeviceDatabase = Program().DeviceDatabase;

    TFileDialog OpenDialog{TFileDialog::Open};
    TFileDialog SaveDialog{TFileDialog::Save};
    QMdiArea *MDIClient = nullptr;
    QList<QIcon> ImageList1;

    QAction *Action(const QString &name) const;
    QMenu *Menu(const QString &name) const;
    QToolButton *ToolButton(const QString &name) const;

    // The debug log (the model reaches it through the installed hooks).
    bool IsDebugFlagSet(const QString &name) { return Debug.IsDebugFlagSet(name); }
    void WriteDebugLog(const QString &text, const QString &category) { Debug.WriteDebugLog(text, category); }
    void LogElapsedTime(const QString &text, bool restart) { Debug.LogElapsedTime(text, restart); }
    void TestMenuItemClick() {}
    // The environment variable that lets the test menu show.
    static constexpr const char *DeveloperEnvironment = "KALVEND32_DEVELOPER";

    // Message boxes, the configuration file, the active-window test.
    int ShowMessageBox(const QString &text, int style, const QString &caption = QString());
    QString ReadConfigValue(const QString &section, const QString &key, const QString &defaultValue) const;
    bool IsMainWindowActive() const;

    // Projects.
    void SetProjectOpen(bool open);
    void UpdateCaption();
    // The open project holds changes that Mentés would write: the title's
    // unsaved mark.
    bool HasUnsavedChanges() const;
    void UpdateActions();
    void UpdateRecentProjects();
    bool QueryCloseProject();
    // Asks whether the open project's changes are to be saved and saves
    // them when so answered: false when cancelled or the save failed;
    // discard tells that they are to go without saving.
    bool AskToSaveChanges(bool &discard);
    bool OpenProjectFile(const QString &fileName, bool create);
    void NewProjektExecute();
    void OpenProjektExecute();
    void SaveProjektExecute();
    void SaveAsProjektExecute();
    void DeleteProjektExecute();
    void CloseProjektExecute();
    void ProjektDataExecute();
    void ProjektOptionsExecute();
    void ExitApplicationExecute();
    void LastProjektActionExecute(QAction *sender);
    void FileGroupClick();
    void RefreshChildWindows();
    void RefreshCatalogueAndErrorWindows();
    // The file names a project may not take: the three databases'.
    static bool IsProtectedFileName(const QString &fileName);

    // The other commands.
    void OpenCatalogueWindow(int kind, int iconIndex, TDataModuleForm *container, const QString &caption);
    void LeaveNetworkMode();
    void CalculateActionExecute();
    void RecalcEnabledExecute();
    // Undo and redo in network mode: the project's step, then the network
    // built and calculated again from what the project holds.
    void NetworkUndoExecute();
    void NetworkRedoExecute();
    // The network undo and redo commands' captions and states.
    void UpdateNetworkUndo();
    // The list windows' Visszavonás and Mégis after a change of the undo lists,
    // and the main window's own over the project.
    void UpdateListUndo();
    // The main window's Szerkesztés menu of the project's undo and redo
    // stands, with their keys, while no list window with its own is in front
    // and the network is not calculated.
    void UpdateProjectEditMenu();
    // After a network undo or redo: the network and its views built again.
    // The error window, open at errorPlace (its normal geometry; invalid when
    // none was open), comes back there on the rebuilt network's entries.
    // One network undo or redo step, the views put back as they stood.
    void StepNetworkUndo(bool redo);
    void RebuildNetwork(const QRect &errorPlace, bool errorMaximized);
    // The project's undo or redo step from the main window's Szerkesztés
    // menu.
    void StepProjectUndo(bool redo);
    // After any undo or redo step, the main window's or a list window's:
    // the lists and windows refreshed, and the error window, which the
    // refresh closes, opened again where it stood on the entries of the
    // state stepped to, in front if it was (in network mode the rebuilt
    // network opens it).
    void RefreshWindowsAfterStep();
    // The error window opened again at place (its normal geometry), its
    // maximised state as it was; nothing for an invalid place or with one
    // open. The active view stays so.
    void ReopenErrorWindow(const QRect &place, bool maximized);
    // Where the open error window stands (its normal geometry, the one it
    // covers when maximised); invalid when none is open.
    QRect ErrorWindowPlace() const;
    // The frame of the open error window; null when none is open.
    QMdiSubWindow *ErrorWindowFrame() const;
    void PrintingExecute();
    void ProgramOptionsExecute();
    void ErrorActionExecute();
    void HelpContentExecute();
    void PartnerSiteActionExecute();
    void RunToolDialog(const QString &actionName, const QString &sessionKey, bool refreshWithoutOk);

    // Shutdown.
    bool FormCloseQuery();
    bool QuerySaveDatabases();

    // CatalogueFrame.
    QList<QWidget *> ChildWindows() const override;
    void AddChildWindow(QWidget *window) override;
    QIcon ImageListIcon(int index) const override;
    bool IsProjectOpen() const override { return ProjectOpen; }
    QWidget *FrameWidget() override { return this; }
    // Closes every child window, the last one first.
    void CloseChildWindows();
    // Hides the list windows, or shows them again as they were.
    void ShowCatalogueWindows(bool shown);
    // The list window of a kind and container, when one is open.
    TChildWinForm *FindCatalogueWindow(int kind, TDataModuleForm *container) const;

    static constexpr int RecentProjectCount = 9;

    // The project file a drop carries: the first local ".kxp" among its
    // files, or empty.
    static QString DroppedProjectFile(const QMimeData *data);
    // Whether the window starts maximised: always on a screen whose work
    // area is no wider than a laptop's 1366 x 768 or no higher, where the
    // default size would leave much of it unused; otherwise as it was
    // closed (stored).
    static bool StartsMaximized(QSize workArea, std::optional<bool> stored);
    static bool IsLaptopWorkArea(QSize workArea);
    // Opens a dropped project as Megnyitás does: the open one is asked about
    // first.
    bool OpenDroppedProject(const QString &fileName);
    // The window Printing prints: the active child window, else the topmost
    // one shown; null when none can be printed.
    QWidget *PrintableWindow() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    // A modal dialog of the program that closes gives the activation back
    // to the window it was opened from.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void CreateActions();
    void CreateMenus();
    void TitleMenus();
    void CreateToolBar();
    void LoadImageList();
    void ShowNotAvailable();
    bool OpenDatabases();
    void UpgradeDeviceDatabaseFromStarter();
    void SetupDatabaseFolder();
    void SplashWait();
    void InstallHooks();
    void MergeChildMenus(QMdiSubWindow *window);
    QString FilterText() const;
    void ApplyProxy();
    // A new child window within the work area, over no other window shown:
    // in a free place where one holds it, else with the windows tiled.
    void PlaceNewChildWindow(QMdiSubWindow &sub);

    QList<QPointer<QMenu>> m_mergedMenus;
    bool m_hooksInstalled = false;
    // The modal dialog that was last made the active window.
    QPointer<QWidget> m_activeModal;
    bool m_closing = false;
    // While the network's views are opened again where they stood.
    bool m_restoringViews = false;
};
