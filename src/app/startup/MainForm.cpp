#include "MainForm.h"

#include "CertificateErrorList.h"
#include "StaleBoundaryErrorList.h"
#include "StoredSizeErrorList.h"

#include "ConfigFile.h"
#include "DebugForm.h"
#include "LogoPictureForm.h"
#include "MainCommands.h"
#include "core/StringResources.h"
#include "core/ProductConstants.h"
#include "ProjectObjects.h"
#include "ProjectVersion.h"
#include "ShellServices.h"
#include "ToolkitLanguage.h"
#include "StartupPaths.h"
#include "DeviceDBUpgrade.h"
#include "devicedb/items/DeviceDBRecordCheck.h"

#include "app/QtPromptService.h"
#include "app/catalogue/CatalogueServices.h"
#include "app/catalogue/ChildWinForm.h"
#include "app/catalogue/NamePrompt.h"
#include "app/checker/ErrorMDIForm.h"
#include "app/checker/GlobalMessages.h"
#include "app/dialogs/ComplexMessageForm.h"
#include "app/dialogs/GeneraleChangeForm.h"
#include "core/MultiLanguageString.h"
#include "core/BuiltinLanguage.h"
#include "core/Exception.h"
#include "widgets/FormPlacement.h"
#include "core/ItemDictionary.h"
#include "core/ItemKinds.h"
#include "core/LanguageFiles.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "core/SafeFormat.h"
#include "widgets/FormTranslation.h"
#include "widgets/ComboTextTips.h"
#include "widgets/DialogFit.h"
#include "widgets/LabelRoom.h"
#include "widgets/MenuToolTips.h"
#include "widgets/Help.h"
#include "platform/SafeFile.h"
#include "platform/Registry.h"
#include "storage/ContainerHooks.h"
#include "storage/DataModuleForm.h"
#include "storage/RecordCheck.h"
#include "storage/DeviceDBStore.h"
#include "storage/GPSPos.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjektData.h"
#include "storage/ProjektOptions.h"
#include "widgets/controls/ApplyTheme.h"

#include <QAction>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QNetworkProxy>
#include <QSslSocket>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

namespace {

const QString StartCategory = QStringLiteral("Start");

QString Text(const char *key)
{
    return Languages().TextOrKey(QString::fromLatin1(key));
}

// The image list: the pictures of the list windows and of the toolbar.
struct IconRow {
    int Index;
    const char *File;
};

constexpr IconRow IconRows[] = {
    {10, "material"}, {11, "panel"}, {12, "room"}, {13, "building"}, {14, "onetube"}, {15, "floorheating"},
    {17, "consumer"}, {18, "heatchanger"}, {19, "section"}, {20, "point"}, {21, "pressurelimiter"},
    {22, "pressuredifference"}, {23, "errors"}, {24, "printing"}, {25, "certificate"}, {26, "networkgraph"},
    {27, "networktable"}, {28, "tank"}, {29, "dp"}, {30, "valve"}, {31, "calculate"}, {32, "recalc"},
    {43, "commonpanel"},
};

bool InheritsAny(const QObject *w, std::initializer_list<const char *> classes)
{
    for (const char *c : classes)
        if (w->inherits(c))
            return true;
    return false;
}

// The main window as its error windows see it.
class MainErrorWindowFrame : public ErrorWindowFrame {
public:
    explicit MainErrorWindowFrame(TMainForm &form) : m_form(form) {}
    bool NetworkCalculated() override { return m_form.NetworkMode && m_form.Network; }
    void NetworkElementChanged() override
    {
        if (!m_form.Network)
            return;
        // The pressed button switches automatic recalculation off.
        const QAction *recalc = m_form.Action(QStringLiteral("RecalcEnabled"));
        if (!recalc || !recalc->isChecked())
            m_form.Network->Calculate();
        m_form.Network->StoreResults();
    }
    void RefreshChildWindows() override { m_form.RefreshChildWindows(); }
    QIcon ImageListIcon(int index) override
    {
        const QIcon icon = m_form.ImageListIcon(index);
        const QAction *errors = m_form.Action(QStringLiteral("ErrorAction"));
        return icon.isNull() && errors ? errors->icon() : icon;
    }

private:
    TMainForm &m_form;
};

// An installed error-window service wins; otherwise the checker's own window.
void OpenErrorWindow(TMainForm &form, TDataModuleForm &project)
{
    if (const auto &open = CurrentShellServices().OpenErrorWindow)
        open(form, project);
    else
        form.AddChildWindow(new TErrorMDIForm(nullptr, &project, std::make_unique<MainErrorWindowFrame>(form)));
}

// The bulk change of chosen items, the shell's own tool dialog: the
// buildings of changed rooms come from the list windows' services, their
// recalculation from the shell's.
ToolDialogResult RunGeneraleChange(TMainForm &form)
{
    GeneraleChangeServices services;
    services.AddBuildingReference = [](DBItem &room, QList<Reference> &buildings) {
        if (const auto &add = CurrentCatalogueServices().AddBuildingReference)
            add(room, FactoryType::Room, buildings); // the rooms' kind
    };
    services.RecalculateBuildings = [](const QList<Reference> &buildings) {
        if (const auto &recalculate = CurrentShellServices().RecalculateBuildings)
            recalculate(&buildings);
    };
    services.RefreshChildWindows = [&form] { form.RefreshChildWindows(); };
    const GeneraleChangeOutcome outcome = TGeneraleChangeForm::Execute(&form, std::move(services));
    return {outcome.Ok, outcome.Saved};
}

} // namespace

// ---------------------------------------------------------------------------
// Construction

TMainForm::TMainForm(QWidget *owner) : QMainWindow(owner)
{
    StartTime = QDateTime::currentDateTime();
    setObjectName(QStringLiteral("TMainForm"));
    // F1 with no list window in front: the page of the main window.
    SetFormHelpContext(this, HelpContext);
    setWindowTitle(ProductTitle());
    MDIClient = new QMdiArea(this);
    MDIClient->setObjectName(QStringLiteral("MDIClient"));
    MDIClient->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    MDIClient->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(MDIClient);
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    LoadImageList();
    CreateActions();
    CreateMenus();
    TitleMenus();
    ShowMenuToolTips(this);
    CreateToolBar();
    connect(MDIClient, &QMdiArea::subWindowActivated, this, &TMainForm::MergeChildMenus);
    // What Printing can print follows the window in front.
    connect(MDIClient, &QMdiArea::subWindowActivated, this, [this] { UpdateActions(); });
    // A project file dropped on the window opens.
    setAcceptDrops(true);
    OpenDialog.DefaultExt = QStringLiteral("kxp");
    SaveDialog.DefaultExt = QStringLiteral("kxp");
    SaveDialog.OverwritePrompt = true;
    SaveDialog.PathMustExist = true;
    resize(1024, 700);
    SetCatalogueFrame(this);
    QtPromptService::SetDefaultOwner(this);
    qApp->installEventFilter(this);
}

TMainForm::~TMainForm()
{
    qApp->removeEventFilter(this);
    CloseChildWindows();
    TRegistry reg;
    if (OpenProductRegistryKey(reg))
        reg.WriteBool(QStringLiteral("Maximized"), isMaximized());
    // The options are not written here.
    Program().ProgramOptions = nullptr;
    TheProgramOptions.reset();
    if (DeviceDatabase && CurrentShellServices().CloseDeviceSet)
        CurrentShellServices().CloseDeviceSet();
    DeviceDatabase.reset();
    MaterialDatabase.reset();
    PanelDatabase.reset();
    if (Network)
        Network->ClearGraph();
    Network.reset();
    if (m_hooksInstalled) {
        SetContainerShell({});
        SetComplexMessageDialog({});
        GlobalMessages().NetworkShown = {};
        GlobalMessages().CertificateProblems = {};
        GlobalMessages().StaleBoundaries = {};
        GlobalMessages().StoredSizeGaps = {};
        GlobalMessages().ResetAll();
    }
    ReplaceCurrentProjektOptions(nullptr);
    ReplaceCurrentProjektData(nullptr);
    if (TDataModuleForm *project = Program().Project) {
        Program().Project = nullptr;
        delete project;
    }
    ConfigFile.reset();
    SetCatalogueFrame(nullptr);
    QtPromptService::SetDefaultOwner(nullptr);
}

void TMainForm::LoadImageList()
{
    Q_INIT_RESOURCE(Icons);
    for (const IconRow &row : IconRows) {
        while (ImageList1.size() <= row.Index)
            ImageList1.append(QIcon());
        ImageList1[row.Index] = QIcon(QStringLiteral(":/icons/%1.svg").arg(QString::fromLatin1(row.File)));
    }
}

QIcon TMainForm::ImageListIcon(int index) const
{
    return index >= 0 && index < ImageList1.size() ? ImageList1.at(index) : QIcon();
}

void TMainForm::CreateActions()
{
    RegisterMainCommands();
    for (const MainCommand &row : MainCommands()) {
        auto *action = new QAction(row.Caption, this);
        action->setObjectName(row.Name);
        action->setStatusTip(row.Hint);
        if (!row.Hint.isEmpty())
            action->setToolTip(row.Hint);
        switch (row.Icon) {
        case MainCommand::NewIcon: action->setIcon(style()->standardIcon(QStyle::SP_FileIcon)); break;
        case MainCommand::OpenIcon: action->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton)); break;
        case MainCommand::SaveIcon: action->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton)); break;
        default: action->setIcon(ImageListIcon(row.Icon)); break;
        }
        if (!row.Shortcut.isEmpty())
            action->setShortcut(row.Shortcut);
        action->setCheckable(row.Checkable);
        if (!row.InitiallyVisible)
            action->setVisible(false);
        if (row.Execute)
            connect(action, &QAction::triggered, this,
                    [this, execute = row.Execute] { Guarded(this, [&] { execute(*this); }); });
    }
}

QAction *TMainForm::Action(const QString &name) const
{
    return findChild<QAction *>(name, Qt::FindDirectChildrenOnly);
}

QMenu *TMainForm::Menu(const QString &name) const
{
    return findChild<QMenu *>(name);
}

QToolButton *TMainForm::ToolButton(const QString &name) const
{
    return findChild<QToolButton *>(name);
}

void TMainForm::CreateMenus()
{
    const auto menu = [this](const char *name, const QString &title, std::initializer_list<const char *> items) {
        QMenu *m = menuBar()->addMenu(title);
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name) + QStringLiteral("Item"));
        for (const char *item : items) {
            const QString itemName = QString::fromLatin1(item);
            if (itemName.startsWith(QLatin1Char('|'))) {
                QAction *separator = m->addSeparator();
                separator->setObjectName(itemName.mid(1));
            } else if (QAction *action = Action(itemName)) {
                m->addAction(action);
            }
        }
        return m;
    };
    QMenu *file = menu("FileGroup", QString(),
                       {"NewProjekt", "OpenProjekt", "SaveProjekt", "SaveAsProjekt", "CloseProjekt", "ProjektData",
                        "DeleteProjekt", "XMLExportAction", "XMLImportAction", "EQXMLImport", "|N3", "Printing"});
    QMenu *used = file->addMenu(QString());
    used->setObjectName(QStringLiteral("UsedMaterialsMenu"));
    used->menuAction()->setObjectName(QStringLiteral("UsedMaterialsItem"));
    for (const char *name : {"UsedMaterialsPrintAction", "UsedMaterialsExportAction", "UsedMaterialsExportToFileAction"})
        used->addAction(Action(QString::fromLatin1(name)));
    file->addAction(Action(QStringLiteral("ETAction")));
    file->addAction(Action(QStringLiteral("CreateReportAction")));
    file->addSeparator()->setObjectName(QStringLiteral("N9"));
    for (int i = 1; i <= RecentProjectCount; ++i)
        file->addAction(Action(QStringLiteral("LastProjektAction%1").arg(i)));
    file->addSeparator()->setObjectName(QStringLiteral("N2"));
    file->addAction(Action(QStringLiteral("ExitApplication")));
    connect(file, &QMenu::aboutToShow, this, &TMainForm::FileGroupClick);

    QMenu *networkEdit =
        menu("NetworkEditGroup", QString(), {"NetworkUndoAction", "NetworkRedoAction"});
    if (QAction *close = Action(QStringLiteral("WindowClose")))
        close->setShortcuts({QKeySequence(QStringLiteral("Ctrl+W")), QKeySequence(QStringLiteral("Ctrl+F4"))});
    if (QAction *redo = Action(QStringLiteral("NetworkRedoAction")))
        redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    connect(networkEdit, &QMenu::aboutToShow, this, &TMainForm::UpdateNetworkUndo);
    networkEdit->menuAction()->setVisible(false);
    QMenu *projectEdit = menu("ProjectEditGroup", QString(), {"ProjectUndoAction", "ProjectRedoAction"});
    if (QAction *redo = Action(QStringLiteral("ProjectRedoAction")))
        redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    projectEdit->menuAction()->setVisible(false);

    menu("Lists", QString(),
         {"ListMaterial", "ListCommonPanel", "ListPanel", "ListRoom", "ListBuilding", "|N5", "ListOneTube",
          "ListFloorHeatRound", "ListConsumer", "ListHeatChanger", "|N6", "ListSection", "ListPressureLimiter",
          "ListPressureDifference", "ListGasMeter", "ListGasPresDec", "ListPoint", "|N7", "NetworkGraf",
          "NetworkTable", "ErrorAction"});
    menu("ToolsMenuGroup", QString(),
         {"ChangeBoundaris", "ChangeCeiling", "ChangeTemp", "ChangeFiltrationAction", "RoomInitByMakro",
          "RotateRooms", "ChangeBuildingReference", "ChangeRadiators", "AdaptRadiatorsAction",
          "AdaptFloorHeatingRoundsAction", "ChangeLevelsAction", "CopyColdSections", "CopyHotSections",
          "CopyColdPoints", "CopyHotPoints", "ChangeIsolationAction", "ChangeHydraulicElements", "GeneraleChange",
          "|N8", "ConvertSaldrin", "ArchLineAction", "ExportForArchLineAction", "ARCADAction", "CADHydraulicAction",
          "PelsiroAction", "gbXMLAction", "OrthographAction"});
    menu("NetworkToolsMenuGroup", QString(),
         {"Tanks", "dpAction", "NetworkValvesAction", "OptimiseNetworkAction"});
    menuBar()->addAction(Action(QStringLiteral("DatabaseAction")));
    menu("OptionsGroup", QString(), {"ProgramOptions", "ProjektOptions"});
    menu("WindowsGroup", QString(),
         {"WindowClose", "|N10", "WindowCascade", "WindowTileVertical", "WindowTileHorizontal", "WindowArrangeAll",
          "WindowMinimizeAll"});
    QMenu *help = menu("HelpGroup", QString(), {"HelpContent", "HelpAbout"});
    auto *test = new QAction(QStringLiteral("Tesztek"), this);
    test->setObjectName(QStringLiteral("TestMenuItem"));
    test->setVisible(false);
    connect(test, &QAction::triggered, this, &TMainForm::TestMenuItemClick);
    help->addAction(test);
}

// The menu bar's titles are the language file's; they are set again at start-up
// once the program options have chosen the language, the menus being built before.
void TMainForm::TitleMenus()
{
    static constexpr struct {
        const char *Menu;
        const char *Key;
    } Titles[] = {
        {"FileGroup", "IDS_MENUFILE"},         {"UsedMaterialsMenu", "IDS_MENUUSEDMATERIALS"},
        {"NetworkEditGroup", "IDS_MENUEDIT"},  {"ProjectEditGroup", "IDS_MENUEDIT"},
        {"Lists", "IDS_MENULISTS"},
        {"ToolsMenuGroup", "IDS_MENUTOOLS"},   {"NetworkToolsMenuGroup", "IDS_MENUNETWORK"},
        {"OptionsGroup", "IDS_MENUOPTIONS"},   {"WindowsGroup", "IDS_MENUWINDOWS"},
        {"HelpGroup", "IDS_MENUHELP"},
    };
    for (const auto &t : Titles)
        if (QMenu *m = findChild<QMenu *>(QString::fromLatin1(t.Menu))) {
            // Before the languages are read a title stays empty, never its key.
            const QString title = Languages().GetLanguageText(QString::fromLatin1(t.Key));
            if (!title.isEmpty())
                m->setTitle(title);
        }
}

void TMainForm::CreateToolBar()
{
    QToolBar *bar = addToolBar(QStringLiteral("ToolBar1"));
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setIconSize(QSize(24, 24));
    const auto add = [&](const char *name) {
        const QString n = QString::fromLatin1(name);
        if (n.startsWith(QLatin1Char('|'))) {
            QAction *separator = bar->addSeparator();
            separator->setObjectName(n.mid(1));
            return;
        }
        QAction *action = Action(n);
        bar->addAction(action);
        if (QWidget *button = bar->widgetForAction(action))
            button->setObjectName(n + QStringLiteral("Button"));
    };
    for (const char *name :
         {"NewProjekt", "OpenProjekt", "SaveProjekt", "|", "ListMaterial", "ListCommonPanel", "|ToolButton4",
          "ListPanel", "ListRoom", "ListBuilding", "NetworkGraf", "NetworkTable", "|ToolButton12", "ListOneTube",
          "ListFloorHeatRound", "ListConsumer", "ListHeatChanger", "Tanks", "|", "ListSection",
          "ListPressureLimiter", "ListPressureDifference", "ListGasMeter", "ListGasPresDec", "ListPoint",
          "RecalcEnabled", "dpAction", "NetworkValvesAction", "|", "CalculateAction", "|", "ErrorAction", "|",
          "Printing", "|ToolButton30", "ETAction", "|", "PartnerSiteAction"})
        add(name);
    if (QWidget *b = bar->widgetForAction(Action(QStringLiteral("CalculateAction"))))
        b->setObjectName(QStringLiteral("ToolButton24"));
    if (QWidget *b = bar->widgetForAction(Action(QStringLiteral("RecalcEnabled"))))
        b->setObjectName(QStringLiteral("RecalcButton"));
}

// ---------------------------------------------------------------------------
// Start-up

bool TMainForm::FormCreate(const QStringList &arguments)
{
    StartTime = QDateTime::currentDateTime();
    // Steps 2 and 3 of the original (COM, the list headers' XML document)
    // have nothing to do here.
    const QString configName = ProgramSiblingFile(QStringLiteral("cfg"));
    if (QFileInfo::exists(configName))
        ConfigFile = std::make_unique<TConfigFile>(configName);

    Debug.ReadFromRegistry();
    Debug.CreateLogFile();
    CommandLine = TCommandLine::Parse(arguments, DefaultServerPort);
    if (CommandLine.DebugFlags)
        Debug.DebugFlags = *CommandLine.DebugFlags;
    ServerStarted = CommandLine.StartServer;
    ServerPort = CommandLine.ServerPort;
    Debug.InstallHooks();
    Debug.OpenWindow(this);
    // The developer's test menu: under its debug flag, and only where the
    // environment names a developer's run (the tests set it), never in a
    // user's program whatever its stored flags.
    if (QAction *test = findChild<QAction *>(QStringLiteral("TestMenuItem")))
        test->setVisible(qEnvironmentVariableIsSet(DeveloperEnvironment) && IsDebugFlagSet(QStringLiteral("TestMenuItem")));
    if (ServerStarted)
        WriteDebugLog(QStringLiteral("Server started [%1]").arg(ServerPort), QStringLiteral("Server"));

    // Languages, program options, translation.
    Languages().RestrictPlainFiles = false;
    if (Languages().LanguageList().empty())
        Languages().ScanLanguageFiles(LanguageFilePattern());
    EnsureBuiltinLanguage(Languages());
    // Catalogue names in documents follow the document language.
    UpdateDeviceDBLanguage();
    TheProgramOptions = std::make_unique<TProgramOptions>();
    Program().ProgramOptions = TheProgramOptions.get();
    // The partner's web host of the toolbar's last button is a setting.
    if (TRegistry reg; OpenProductRegistryKey(reg) && reg.OpenKey(QStringLiteral("ProgramOptions"), true)) {
        const QString host = reg.ReadString(QStringLiteral("PartnerSite")).value_or(QString());
        // The largest file read whole, so that no file or device named to the
        // program can hold it.
        SetFileSizeCap(qint64(reg.ReadInteger(QStringLiteral("MaxFileSizeMB")).value_or(0)) * 1024 * 1024);
        Action(QStringLiteral("PartnerSiteAction"))->setText(host);
        Action(QStringLiteral("PartnerSiteAction"))->setToolTip(host);
    }
    ApplyProxy();
    if (!ApplyToolkitLanguage(Languages().Current()))
        WriteDebugLog(QStringLiteral("Qt translations not found"), StartCategory);
    TranslateForm(Languages(), this);
    TitleMenus();
    setWindowTitle(ProductTitle());
    SetHelpFile(ProgramFolder() + Tr(QStringLiteral("IDS_HELPFILENAME")));
    if (!TheProgramOptions->ThemeName.isEmpty())
        ApplyTheme(*TheProgramOptions, TheProgramOptions->ThemeName);
    // Every label leaves room for the accents of capitals above its text.
    InstallAccentRoomForLabels();
    // A combo box too narrow for its text shows the whole text as its tip.
    InstallComboTextTips();
    // A dialog stays whole on the screen and shows its title.
    InstallDialogFit();
    InstallHooks();

    // The system's TLS comes with Qt's network layer; the option only asks
    // whether it is there.
    if (TheProgramOptions->LoadSSLDLL) {
        if (QSslSocket::supportsSsl())
            WriteDebugLog(QStringLiteral("SSLDLL loaded"), StartCategory);
        else
            WriteDebugLog(QStringLiteral("SSLDLL loading error! ") + QSslSocket::sslLibraryBuildVersionString(),
                          StartCategory);
    }
    LogElapsedTime(QString(), true);
    SetProjectOpen(false);

    SetupDatabaseFolder();
    if (IsDebugFlagSet(QStringLiteral("DBDict")))
        LoadDictionary(DatabaseDir + QStringLiteral("DBDict.xml"), ItemDictionary());
    if (!OpenDatabases())
        return false;

    {
        std::optional<bool> stored;
        if (TRegistry reg; OpenProductRegistryKey(reg))
            stored = reg.ReadBool(QStringLiteral("Maximized"));
        const QScreen *shown = screen() ? screen() : QGuiApplication::primaryScreen();
        const QRect work = shown ? shown->availableGeometry() : QRect();
        // On a laptop the window's normal size is the work area too, where
        // no window manager maximises it.
        if (IsLaptopWorkArea(work.size()))
            setGeometry(work);
        if (StartsMaximized(work.size(), stored))
            setWindowState(windowState() | Qt::WindowMaximized);
    }
    const ShellServices &services = CurrentShellServices();
    if (ServerStarted && services.StartTcpServer)
        services.StartTcpServer(*this, ServerPort);
    if (services.CreateDdeEngine)
        services.CreateDdeEngine(*this);
    OpenDialog.Filter = FilterText();
    SaveDialog.Filter = OpenDialog.Filter;
    if (!CommandLine.SkipOnlineServices && services.RunOnlineServices)
        services.RunOnlineServices(*this);
    if (WhileSplashShown)
        WhileSplashShown();
    SplashWait();
    TheProgramOptions->CheckEPBDNorm();

    if (!CommandLine.ProjectFile.isEmpty() && !ProjectOpen) {
        OpenDialog.FileName = QFileInfo(CommandLine.ProjectFile).absoluteFilePath();
        WriteDebugLog(CommandLine.ProjectFile, StartCategory);
        CreateNewProject = false;
        SetProjectOpen(true);
    }
    if (!CommandLine.CadFile.isEmpty()) {
        if (!ProjectOpen)
            NewProjektExecute();
        if (ProjectOpen) {
            if (services.ImportCadProject)
                services.ImportCadProject(*this, CommandLine.CadFile);
            else
                ShowNotAvailable();
        }
    }
    for (const char *name : {"AdaptRadiatorsAction", "AdaptFloorHeatingRoundsAction", "OptimiseNetworkAction"})
        Action(QString::fromLatin1(name))->setVisible(true);
    return true;
}

bool TMainForm::IsLaptopWorkArea(QSize workArea)
{
    const QSize laptop(1366, 768);
    return workArea.isValid() && (workArea.width() <= laptop.width() || workArea.height() <= laptop.height());
}

bool TMainForm::StartsMaximized(QSize workArea, std::optional<bool> stored)
{
    return IsLaptopWorkArea(workArea) || stored.value_or(false);
}

void TMainForm::ApplyProxy()
{
    const TProgramOptions &o = *TheProgramOptions;
    if (!o.NeedProxy)
        return;
    QNetworkProxy proxy(QNetworkProxy::HttpProxy, o.ProxyServerName, o.ProxyPortNumber);
    if (o.NeedAuthentication) {
        proxy.setUser(o.ProxyUserName);
        proxy.setPassword(o.ProxyPassword);
    }
    QNetworkProxy::setApplicationProxy(proxy);
}

void TMainForm::InstallHooks()
{
    ContainerShell shell;
    shell.NetworkMode = [this] { return NetworkMode; };
    shell.RefreshWindows = [this] {
        RefreshWindowsAfterStep();
        // An undo or redo may take the project back to its saved state.
        TDataModuleForm *project = Program().Project;
        Action(QStringLiteral("SaveProjekt"))->setEnabled(ProjectOpen && project && project->IsModified());
        UpdateListUndo();
        UpdateCaption();
    };
    // Any container's commit ends here; only the project's state counts.
    shell.SetSaveEnabled = [this](bool) {
        TDataModuleForm *project = Program().Project;
        Action(QStringLiteral("SaveProjekt"))->setEnabled(ProjectOpen && project && project->IsModified());
        UpdateNetworkUndo();
        UpdateListUndo();
        UpdateCaption();
    };
    SetContainerShell(std::move(shell));
    InstallProjektDataWriter();
    InstallProjektOptionsWriters();
    InstallComplexMessageForm(this);
    GlobalMessages().NetworkShown = [this] { return NetworkMode; };
    InstallCertificateErrorList();
    InstallStaleBoundaryErrorList();
    InstallStoredSizeErrorList();
    m_hooksInstalled = true;
}

void TMainForm::SetupDatabaseFolder()
{
    QString registryValue;
    if (TRegistry reg; OpenProductRegistryKey(reg))
        registryValue = reg.ReadString(QStringLiteral("DatabaseDir")).value_or(QString());
    bool userFolder = false;
    DatabaseDir = ChooseDatabaseFolder(registryValue, UserDataFolder(), CommonDataFolders(),
                                       DeviceDatabaseFileName(), &userFolder);
    // A fresh installation gets the starter databases of the build.
    if (userFolder) {
        const QStringList copied = InstallStarterDatabases(
            StarterDatabaseFolder(), DatabaseDir,
            {MaterialDatabaseFileName(), PanelDatabaseFileName(), DeviceDatabaseFileName()});
        for (const QString &name : copied)
            WriteDebugLog(QStringLiteral("Starter database installed: ") + DatabaseDir + name, StartCategory);
        // Nobody may write beside an installed program's sample (where its
        // working copy goes): a new user gets it among the documents, with
        // the photos its album names beside it.
        if (!copied.isEmpty() && RunsInstalled()) {
            const QString samples = ProgramFolder() + QStringLiteral("samples/");
            const QString folder = UserSamplesFolder();
            for (const QString &name : InstallStarterDatabases(
                     samples, folder,
                     QDir(samples).entryList({QStringLiteral("*.kxp"), QStringLiteral("*.jpg")}, QDir::Files)))
                WriteDebugLog(QStringLiteral("Sample project installed: ") + folder + name, StartCategory);
        }
    }
    // The user's own copies of report templates ("<number>.rtf") lie beside
    // the databases and take the place of the program's.
    SetUserTemplateFolder(DatabaseDir + QStringLiteral("templates"));
}

bool TMainForm::OpenDatabases()
{
    const auto fail = [this](const QString &path, const QString &why) {
        ::ShowMessageBox(this, path + (why.isEmpty() ? QString() : QStringLiteral("\n") + why), MB_ICONSTOP | MB_OK,
                         Text("IDS_DATABASEOPENERROR"));
        return false;
    };
    WriteDebugLog(QStringLiteral("Befor MaterialDB open"), StartCategory);
    const QString materialPath =
        ReadConfigValue(QStringLiteral("MaterialDatabase"), QStringLiteral("Path"), DatabaseDir);
    const QString materialFile =
        ReadConfigValue(QStringLiteral("MaterialDatabase"), QStringLiteral("Filename"), MaterialDatabaseFileName());
    try {
        MaterialDatabase =
            std::make_unique<TDataModuleForm>(materialPath, materialFile, false, ContainerKind::MaterialDB);
    } catch (const Exception &e) {
        return fail(materialPath + materialFile, e.Text());
    }
    const QString panelPath = ReadConfigValue(QStringLiteral("PanelDatabase"), QStringLiteral("Path"), DatabaseDir);
    const QString panelFile =
        ReadConfigValue(QStringLiteral("PanelDatabase"), QStringLiteral("Filename"), PanelDatabaseFileName());
    try {
        const bool create = !QFileInfo::exists(panelPath + panelFile);
        if (create)
            QDir().mkpath(panelPath);
        PanelDatabase = std::make_unique<TDataModuleForm>(panelPath, panelFile, create, ContainerKind::PanelDB);
    } catch (const Exception &e) {
        return fail(panelPath + panelFile, e.Text());
    }
    Action(QStringLiteral("ListMaterial"))->setVisible(MaterialDatabase != nullptr);
    if (QAction *separator = findChild<QAction *>(QStringLiteral("ToolButton4")))
        separator->setVisible(MaterialDatabase != nullptr);
    Action(QStringLiteral("ListCommonPanel"))->setVisible(PanelDatabase != nullptr);
    WriteDebugLog(QStringLiteral("After MaterialDB open"), StartCategory);

    NetworkMode = false;
    Network.reset();
    WriteDebugLog(QStringLiteral("Befor DeviceDB open"), StartCategory);
    const QString devicePath = ReadConfigValue(QStringLiteral("DeviceDatabase"), QStringLiteral("Path"), DatabaseDir);
    const QString deviceFile =
        ReadConfigValue(QStringLiteral("DeviceDatabase"), QStringLiteral("Filename"), DeviceDatabaseFileName());
    try {
        QDir().mkpath(devicePath);
        DeviceDatabase = std::make_unique<TDeviceDataModuleForm>(this, devicePath, deviceFile);
    } catch (const Exception &e) {
        return fail(devicePath + deviceFile, e.Text());
    }
    // Each item's record is read once now, so that a damaged one is told at
    // the start and not first where a calculation needs the item.
    CheckAndMarkDeviceDBRecords(*DeviceDatabase);
    UpgradeDeviceDatabaseFromStarter();
    if (CurrentShellServices().OpenDeviceSet)
        CurrentShellServices().OpenDeviceSet();
    WriteDebugLog(QStringLiteral("After DeviceDB open"), StartCategory);
    return true;
}

void TMainForm::UpgradeDeviceDatabaseFromStarter()
{
    // An older or empty database in the data folder gets the build's starter
    // items it lacks; the user's own items are left as they are.
    const QString starter = StarterDatabaseFolder() + DeviceDatabaseFileName();
    const DeviceDBUpgradeResult upgrade = UpgradeDeviceDatabase(*DeviceDatabase, starter);
    if (upgrade.Added > 0)
        WriteDebugLog(QStringLiteral("Device database upgraded: %1 items from ").arg(upgrade.Added) + starter,
                      StartCategory);
    if (!upgrade.Problems.isEmpty())
        ::ShowMessageBox(this,
                         SafeFormat(Text("IDS_DEVICEDBUPGRADEERROR"),
                                    {DeviceDatabase->GetFileName(), upgrade.Problems.join(QLatin1Char('\n')),
                                     QFileInfo(starter).absolutePath()}),
                         MB_ICONEXCLAMATION | MB_OK);
}

QString TMainForm::FilterText() const
{
    QString filter = Tr(FileDialogKeyPrefix() + QStringLiteral("PROJEKTFILTERS"));
    if (filter.isEmpty())
        filter = QStringLiteral("Kalvend (*.kxp)|*.kxp");
    return filter;
}

void TMainForm::SplashWait()
{
    WaitForSplash(StartTime);
}

// ---------------------------------------------------------------------------
// Message boxes, the configuration file and the active window

int TMainForm::ShowMessageBox(const QString &text, int style, const QString &caption)
{
    return ::ShowMessageBox(this, text, style, caption);
}

QString TMainForm::ReadConfigValue(const QString &section, const QString &key, const QString &defaultValue) const
{
    return ::ReadConfigValue(ConfigFile.get(), section, key, defaultValue);
}

bool TMainForm::IsMainWindowActive() const
{
    if (QApplication::activeModalWidget())
        return false;
    const QWidget *active = QApplication::activeWindow();
    if (!active)
        return true;
    return active == this || isAncestorOf(active);
}

// ---------------------------------------------------------------------------
// Projects

bool TMainForm::IsProtectedFileName(const QString &fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    for (const QString &db : {DeviceDatabaseFileName(), MaterialDatabaseFileName(), PanelDatabaseFileName()})
        if (name.compare(db, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void TMainForm::SetProjectOpen(bool open)
{
    const ShellServices &services = CurrentShellServices();
    if (!open) {
        CloseChildWindows();
        if (NetworkMode)
            LeaveNetworkMode();
        if (TDataModuleForm *project = Program().Project) {
            ReplaceCurrentProjektOptions(nullptr);
            ReplaceCurrentProjektData(nullptr);
            Program().Project = nullptr;
            // The callers have asked about the changes already.
            project->DiscardChanges();
            delete project;
        }
        ProjectOpen = false;
        UpdateCaption();
        UpdateActions();
        UpdateRecentProjects();
        return;
    }

    GlobalMessages().ResetAll();
    // Failed calculations belong to the project they were made in.
    if (!Program().Project)
        CalcFailures().Clear();
    if (!Program().Project) {
        const QFileInfo info(OpenDialog.FileName);
        auto project = std::make_unique<TDataModuleForm>(info.absolutePath() + QLatin1Char('/'), info.fileName(),
                                                         CreateNewProject, ContainerKind::Project);
        Program().Project = project.get();
        if (!CheckProjectVersion(*project)) {
            Program().Project = nullptr;
            ReplaceCurrentProjektOptions(nullptr);
            return;
        }
        TDataModuleForm *p = project.get();
        try {
            // Every record is checked before any is used: one its kind
            // cannot take whole is listed, and the project opens read-only
            // so that nothing is written over it.
            CheckAndMarkContainerRecords(*p);
            const bool modified = p->IsModified();
            // The options object a conversion read stays: one object from
            // the opening to the closing.
            ReloadCurrentProjektOptions(*p);
            auto data = std::make_unique<TProjektData>();
            data->LoadFromProject(*p);
            // A project opened read-only (another instance has it) keeps its data.
            if (!p->IsReadOnly())
                data->SaveToProject(*p, true);
            ReplaceCurrentProjektData(std::move(data));
            if (CreateNewProject && services.ImportMacros) {
                QString files = TheProgramOptions ? TheProgramOptions->MakroFile : QString();
                while (!files.isEmpty()) {
                    const QString file = CutAtDelimiter(files, QStringLiteral(";")).trimmed();
                    files = files.trimmed();
                    if (!file.isEmpty())
                        services.ImportMacros(file);
                }
            }
            if (!modified)
                p->DiscardChanges();
        } catch (...) {
            // An opening that failed leaves no project open, and writes
            // nothing of what it read.
            ReplaceCurrentProjektData(nullptr);
            ReplaceCurrentProjektOptions(nullptr);
            Program().Project = nullptr;
            p->DiscardChanges();
            project.reset();
            ProjectOpen = false;
            UpdateCaption();
            UpdateActions();
            throw;
        }
        project.release();
        if (services.ClearSolarCaches)
            services.ClearSolarCaches();
    }
    GlobalMessages().CollectMissing();
    ProjectOpen = true;
    UpdateCaption();
    UpdateActions();
    UpdateRecentProjects();
}

void TMainForm::UpdateCaption()
{
    TDataModuleForm *project = Program().Project;
    const bool open = ProjectOpen && project;
    // The file's name first, then the program's, as desktop programs title
    // a document's window; the whole path is the window's file (which the
    // desktop shows where it shows one). "[*]" is where the title shows the
    // unsaved mark, "*", while the project holds changes that Mentés would
    // write. A project that opened read-only (damaged, held by another
    // instance, or a file or folder that may not be written) says so in the
    // title.
    const QString file = open ? project->GetFileName(false) : QString();
    setWindowFilePath(file);
    setWindowTitle(open ? QFileInfo(file).fileName() + (project->IsReadOnly() ? Text("IDS_READONLYCAPTION") : QString())
                              + QStringLiteral("[*] \u2013 ") + ProductTitle()
                        : ProductTitle());
    setWindowModified(HasUnsavedChanges());
}

bool TMainForm::HasUnsavedChanges() const
{
    TDataModuleForm *project = Program().Project;
    return ProjectOpen && project && project->IsModified();
}

void TMainForm::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // The work area sets the flag of its own accord (it clears it when a
    // child window closes or leaves its maximized state): the mark is the
    // project's, so it is put back to what the project holds.
    if (event->type() == QEvent::ModifiedChange && isWindowModified() != HasUnsavedChanges())
        setWindowModified(HasUnsavedChanges());
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    // Not every desktop activates the window again that a closed modal
    // dialog came from; left inactive, it takes typed keys into its focused
    // list but none of the program's own (Ctrl+S saving nothing). Only a
    // dialog that was the active window, with the program still the one in
    // use, hands the activation on: a program the user has gone to keeps it.
    const auto *widget = watched->isWidgetType() ? static_cast<QWidget *>(watched) : nullptr;
    if (widget && widget->isWindow() && widget->isModal()) {
        if (event->type() == QEvent::WindowActivate)
            m_activeModal = const_cast<QWidget *>(widget);
        else if (event->type() == QEvent::Hide && widget == m_activeModal) {
            m_activeModal = nullptr;
            QWidget *owner = widget->parentWidget() ? widget->parentWidget()->window() : this;
            if (owner->isVisible() && QGuiApplication::applicationState() == Qt::ApplicationActive)
                owner->activateWindow();
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::UpdateActions()
{
    const bool P = ProjectOpen && Program().Project;
    const bool N = NetworkMode;
    const auto set = [this](const char *name, std::optional<bool> visible, std::optional<bool> enabled) {
        QAction *a = Action(QString::fromLatin1(name));
        if (!a)
            a = findChild<QAction *>(QString::fromLatin1(name));
        if (!a)
            return;
        if (visible)
            a->setVisible(*visible);
        if (enabled)
            a->setEnabled(*enabled);
    };
    const std::nullopt_t keep = std::nullopt;
    CommandState state;
    state.ProjectOpen = P;
    state.NetworkMode = N;
    state.ProjectModified = P && Program().Project->IsModified();
    state.PrintableWindow = PrintableWindow() != nullptr;
    for (const QMdiSubWindow *window : MDIClient->subWindowList())
        state.WindowsShown = state.WindowsShown || !window->isHidden();
    for (const MainCommand &row : MainCommands())
        if (QAction *action = Action(row.Name); action && row.Update)
            row.Update(*action, state);
    // What is not a command: the separators and the menus.
    set("ToolButton12", !N, keep);
    for (const char *n : {"N5", "N6", "N7"})
        set(n, !N, keep);
    set("UsedMaterialsItem", P, keep);
    set("ToolsMenuGroupItem", P && !N, P && !N);
    set("NetworkToolsMenuGroupItem", P && N, keep);
    set("NetworkEditGroupItem", P && N, keep);
    set("ToolButton30", true, keep);
    UpdateProjectEditMenu();
    UpdateNetworkUndo();
    UpdateListUndo();
    UpdateCaption();
}

void TMainForm::UpdateListUndo()
{
    for (QWidget *w : ChildWindows())
        if (auto *window = qobject_cast<TChildWinForm *>(w))
            window->UpdateUndoCommands();
    QAction *undo = Action(QStringLiteral("ProjectUndoAction"));
    QAction *redo = Action(QStringLiteral("ProjectRedoAction"));
    if (undo && redo)
        TChildWinForm::ShowUndoCommands(*undo, *redo, ProjectOpen ? Program().Project : nullptr);
}

void TMainForm::UpdateProjectEditMenu()
{
    // A list window in front has its own Szerkesztés menu over its own
    // container, and its keys: two commands on one key would leave both dead.
    const QMdiSubWindow *front = MDIClient->currentSubWindow();
    const bool listInFront = front && qobject_cast<const TChildWinForm *>(front->widget());
    const bool shown = ProjectOpen && Program().Project && !NetworkMode && !listInFront;
    for (const char *name : {"ProjectUndoAction", "ProjectRedoAction"})
        if (QAction *action = Action(QString::fromLatin1(name)))
            action->setVisible(shown);
    if (QMenu *edit = Menu(QStringLiteral("ProjectEditGroup")))
        edit->menuAction()->setVisible(shown);
}

void TMainForm::UpdateNetworkUndo()
{
    QAction *undo = Action(QStringLiteral("NetworkUndoAction"));
    QAction *redo = Action(QStringLiteral("NetworkRedoAction"));
    if (!undo || !redo)
        return;
    TDataModuleForm *project = ProjectOpen ? Program().Project : nullptr;
    const bool on = NetworkMode && Network && project;
    QString session;
    const bool canUndo = on && project->UndoCaption(session, TDataModuleForm::UndoCaller::Network);
    undo->setEnabled(canUndo);
    undo->setText(canUndo ? Tr(QStringLiteral("IDS_UNDOCAPTION")) + session : Tr(QStringLiteral("IDS_UNDOMENU")));
    session.clear();
    const bool canRedo = on && project->RedoCaption(session, TDataModuleForm::UndoCaller::Network);
    redo->setEnabled(canRedo);
    redo->setText(canRedo ? Tr(QStringLiteral("IDS_REDOCAPTION")) + session : Tr(QStringLiteral("IDS_REDOMENU")));
}

void TMainForm::UpdateRecentProjects()
{
    QStringList list;
    TRegistry reg;
    const bool open = OpenProductRegistryKey(reg) && reg.OpenKey(QStringLiteral("LastProjekts"), true);
    if (open) {
        for (int i = 1; i <= RecentProjectCount; ++i) {
            const std::optional<QString> value = reg.ReadString(QString::number(i));
            if (!value)
                break;
            list.append(*value);
        }
        TDataModuleForm *project = Program().Project;
        if (ProjectOpen && project) {
            const QString name = project->GetFileName(false);
            for (qsizetype i = 0; i < list.size(); ++i)
                if (list[i].compare(name, Qt::CaseInsensitive) == 0) {
                    list.removeAt(i);
                    break;
                }
            list.prepend(name);
            while (list.size() > RecentProjectCount)
                list.removeLast();
            for (qsizetype i = 0; i < list.size(); ++i)
                reg.WriteString(QString::number(i + 1), list[i]);
            for (qsizetype i = list.size() + 1; i <= RecentProjectCount; ++i)
                reg.DeleteValue(QString::number(i));
        }
    }
    // The open project is in front of the list, a new one as soon as it is
    // made: ticked and greyed, as there is nothing to open; the menu offers
    // the others below it.
    const TDataModuleForm *project = Program().Project;
    const bool openInFront = ProjectOpen && project && !list.isEmpty()
                             && list.first().compare(project->GetFileName(false), Qt::CaseInsensitive) == 0;
    for (int i = 1; i <= RecentProjectCount; ++i) {
        QAction *action = Action(QStringLiteral("LastProjektAction%1").arg(i));
        action->setVisible(false);
        const bool open = openInFront && i == 1;
        action->setCheckable(open);
        action->setChecked(open);
        action->setEnabled(!open);
        // A greyed entry says why.
        action->setToolTip(open ? Tr(QStringLiteral("IDS_RECENTPROJECTISOPEN")) : QString());
        if (i <= list.size()) {
            action->setText(QStringLiteral("&%1 ").arg(i) + list[i - 1]);
            action->setVisible(true);
        }
    }
}

bool TMainForm::AskToSaveChanges(bool &discard)
{
    discard = false;
    TDataModuleForm *project = Program().Project;
    if (!ProjectOpen || !project || !project->IsModified())
        return true;
    const int answer = ShowMessageBox(Text("IDS_SAVEQUERY"), MB_YESNOCANCEL | MB_ICONEXCLAMATION);
    if (answer == IDCANCEL)
        return false;
    if (answer == IDYES) {
        // A project that could not be saved stays open: closing it now
        // would lose the changes.
        const bool saved = project->Save();
        UpdateActions();
        return saved;
    }
    discard = true;
    return true;
}

bool TMainForm::QueryCloseProject()
{
    TDataModuleForm *project = Program().Project;
    if (!ProjectOpen || !project)
        return true;
    bool discard = false;
    if (!AskToSaveChanges(discard))
        return false;
    if (discard)
        project->DiscardChanges();
    SetProjectOpen(false);
    return true;
}

bool TMainForm::OpenProjectFile(const QString &fileName, bool create)
{
    if (!QueryCloseProject())
        return false;
    CreateNewProject = create;
    OpenDialog.FileName = fileName;
    SetProjectOpen(true);
    return true;
}

void TMainForm::NewProjektExecute()
{
    // The open project's changes are asked about first; Mégse there ends
    // the command. The name comes next: a dialog cancelled or a name refused
    // leaves the open project open (saved, when that was the answer, and
    // with its changes kept when they were to go with its closing).
    bool discard = false;
    if (!AskToSaveChanges(discard))
        return;
    // A file that is to be made is named in a save dialog, which starts
    // without a name: the open project's would only be refused.
    TFileDialog dialog(TFileDialog::Save);
    dialog.Title = Tr(QStringLiteral("IDS_NEWPROJEKTTITLE"));
    dialog.Filter = OpenDialog.Filter;
    dialog.DefaultExt = OpenDialog.DefaultExt;
    dialog.PathMustExist = true;
    if (!dialog.Execute(this))
        return;
    const QString fileName = dialog.FileName;
    if (IsProtectedFileName(fileName)) {
        ShowMessageBox(Tr(FileDialogKeyPrefix() + QStringLiteral("PROHIBITEDPROJEKTNAMES")), MB_ICONEXCLAMATION);
        return;
    }
    if (QFileInfo::exists(fileName)) {
        ShowMessageBox(Text("IDS_PROJEKTEXISTERROR"), MB_ICONEXCLAMATION);
        return;
    }
    if (TDataModuleForm *project = Program().Project; discard && ProjectOpen && project)
        project->DiscardChanges();
    if (!QueryCloseProject())
        return;
    OpenDialog.FileName = fileName;
    CreateNewProject = true;
    SetProjectOpen(true);
    // Without its dialog the project data are not asked for.
    if (ProjectOpen && TheProgramOptions && TheProgramOptions->ViewProjektData
        && CurrentShellServices().ProjektDataDialog)
        ProjektDataExecute();
}

void TMainForm::OpenProjektExecute()
{
    OpenDialog.FileMustExist = true;
    OpenDialog.Title = Tr(QStringLiteral("IDS_OPENPROJEKTTITLE"));
    if (!OpenDialog.Execute(this))
        return;
    const QString fileName = OpenDialog.FileName;
    if (IsProtectedFileName(fileName)) {
        ShowMessageBox(Tr(FileDialogKeyPrefix() + QStringLiteral("PROHIBITEDPROJEKTNAMES")), MB_ICONEXCLAMATION);
        return;
    }
    if (!QueryCloseProject())
        return;
    OpenDialog.FileName = fileName;
    CreateNewProject = false;
    SetProjectOpen(true);
}

void TMainForm::SaveProjektExecute()
{
    if (ProjectOpen && Program().Project)
        Program().Project->Save();
    UpdateActions();
    UpdateRecentProjects();
}

void TMainForm::SaveAsProjektExecute()
{
    TDataModuleForm *project = Program().Project;
    if (!ProjectOpen || !project)
        return;
    SaveDialog.Title = Tr(QStringLiteral("IDS_COPYPROJEKTTITLE"));
    SaveDialog.FileName = project->GetFileName(false);
    if (!SaveDialog.Execute(this))
        return;
    const QString target = SaveDialog.FileName;
    if (IsSameFile(target, project->GetFileName(false))) {
        ShowMessageBox(Text("IDS_PROJEKTNAMEERROR"), MB_ICONEXCLAMATION);
        return;
    }
    if (IsProtectedFileName(target)) {
        ShowMessageBox(Tr(FileDialogKeyPrefix() + QStringLiteral("PROHIBITEDPROJEKTNAMES")), MB_ICONEXCLAMATION);
        return;
    }
    if (!project->SaveAs(target))
        return;
    OpenDialog.FileName = target;
    UpdateCaption();
    UpdateActions();
    UpdateRecentProjects();
}

void TMainForm::DeleteProjektExecute()
{
    OpenDialog.FileMustExist = false;
    OpenDialog.Title = Tr(QStringLiteral("IDS_DELETEPROJEKTTITLE"));
    CreateNewProject = false;
    if (!OpenDialog.Execute(this))
        return;
    if (ShowMessageBox(Text("IDS_PROJEKTDELETEQUESTION"), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    if (QFileInfo::exists(OpenDialog.FileName))
        QFile::remove(OpenDialog.FileName);
}

void TMainForm::CloseProjektExecute()
{
    QueryCloseProject();
}

void TMainForm::ExitApplicationExecute()
{
    if (QueryCloseProject())
        close();
}

void TMainForm::ProjektDataExecute()
{
    TDataModuleForm *project = Program().Project;
    TProjektData *data = CurrentProjektData();
    if (!project || !data)
        return;
    const ShellServices &services = CurrentShellServices();
    if (!services.ProjektDataDialog) {
        ShowNotAvailable();
        return;
    }
    if (services.ProjektDataDialog(this, *data))
        data->SaveToProject(*project, true);
    else
        data->LoadFromProject(*project);
}

void TMainForm::ProjektOptionsExecute()
{
    TDataModuleForm *project = Program().Project;
    TProjektOptions *options = Program().ProjektOptions;
    if (!project || !options)
        return;
    const ShellServices &services = CurrentShellServices();
    if (!services.ProjektOptionsDialog) {
        ShowNotAvailable();
        return;
    }
    bool designDataChanged = false;
    if (!services.ProjektOptionsDialog(this, *options, designDataChanged)) {
        ReloadCurrentProjektOptions(*project);
        return;
    }
    // Without an options item nothing is stored and no session stays open.
    const bool sessionOpen = !options->SaveToProject(*project, false);
    if (designDataChanged) {
        if (services.ClearSolarCaches)
            services.ClearSolarCaches();
        if (services.RecalculateAllRooms)
            services.RecalculateAllRooms();
        if (services.RecalculateBuildings)
            services.RecalculateBuildings(nullptr);
        RefreshCatalogueWindows(FactoryType::Room);
        RefreshCatalogueWindows(FactoryType::Building);
    }
    if (sessionOpen)
        project->EndSession();
}

void TMainForm::LastProjektActionExecute(QAction *sender)
{
    // The open project is asked about first, as Megnyitás asks.
    OpenProjectFile(sender->text().mid(3), false);
}

void TMainForm::FileGroupClick()
{
    const bool children = !MDIClient->subWindowList().isEmpty();
    if (QAction *n3 = findChild<QAction *>(QStringLiteral("N3")))
        n3->setVisible(children || Action(QStringLiteral("LastProjektAction1"))->isVisible());
    if (QAction *n9 = findChild<QAction *>(QStringLiteral("N9")))
        n9->setVisible(Action(QStringLiteral("LastProjektAction1"))->isVisible());
    // Printing stays in its place; without a window to print it is greyed
    // and says why.
    UpdateActions();
}

void TMainForm::RefreshChildWindows()
{
    for (QWidget *w : ChildWindows()) {
        if (auto *window = qobject_cast<TChildWinForm *>(w))
            RefreshCatalogueWindows(window->Kind);
        else if (InheritsAny(w, {"TErrorMDIForm", "TNetworkTreeViewForm", "TNetworkRoundTableViewForm",
                                 "TNetworkTableViewForm"}))
            QMetaObject::invokeMethod(w, "RefreshView");
    }
}

void TMainForm::RefreshCatalogueAndErrorWindows()
{
    QList<QWidget *> errorWindows;
    for (QWidget *w : ChildWindows()) {
        // The tree is built anew, as undo may have taken groups away, but the
        // groups and the row the user had open stay open.
        if (auto *window = qobject_cast<TChildWinForm *>(w))
            ResetCatalogueWindowKeepingView(window->Kind);
        else if (w->inherits("TErrorMDIForm"))
            errorWindows.append(w);
    }
    for (QWidget *w : errorWindows)
        if (QWidget *sub = w->parentWidget(); qobject_cast<QMdiSubWindow *>(sub))
            sub->close();
        else
            w->close();
    GlobalMessages().ResetAll();
    if (TDataModuleForm *project = Program().Project; ProjectOpen && project) {
        if (TProjektData *data = CurrentProjektData())
            data->LoadFromProject(*project);
        // Read into the options object in place: the network calculation,
        // its graph windows and the items of the list windows hold it.
        ReloadCurrentProjektOptions(*project);
    }
}

// ---------------------------------------------------------------------------
// The child windows

QList<QWidget *> TMainForm::ChildWindows() const
{
    QList<QWidget *> windows;
    // The topmost first, as the frame lists its children.
    const QList<QMdiSubWindow *> stack = MDIClient->subWindowList(QMdiArea::StackingOrder);
    for (auto it = stack.crbegin(); it != stack.crend(); ++it)
        if (QWidget *w = (*it)->widget())
            windows.append(w);
    return windows;
}

void TMainForm::AddChildWindow(QWidget *window)
{
    QMdiSubWindow *sub = MDIClient->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // Ctrl+W and Ctrl+F4 are the main window's Ablak bezárása, so that the
    // keys mean one command wherever the focus is (the window's own menu
    // would claim them only while it is shown, and twice when maximized).
    if (QMenu *menu = sub->systemMenu())
        for (QAction *a : menu->actions()) {
            QList<QKeySequence> keys = a->shortcuts();
            const qsizetype taken = keys.removeAll(QKeySequence(QStringLiteral("Ctrl+W")))
                                    + keys.removeAll(QKeySequence(QStringLiteral("Ctrl+F4")));
            if (taken > 0)
                a->setShortcuts(keys);
        }
    sub->resize(720, 440);
    window->show();
    sub->show();
    PlaceNewChildWindow(*sub);
    MDIClient->setActiveSubWindow(sub);
    UpdateActions();
}

namespace {

// A place of the size given in the work area that covers none of the
// windows taken, the highest and then the leftmost first: at the area's
// corner or against another window's right or lower edge; none when no such
// place holds it.
std::optional<QRect> FreeChildWindowPlace(const QRect &area, QSize size, const QList<QRect> &taken)
{
    QList<int> xs{area.left()}, ys{area.top()};
    for (const QRect &r : taken) {
        xs << r.right() + 1;
        ys << r.bottom() + 1;
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    for (const int y : ys)
        for (const int x : xs) {
            const QRect place(QPoint(x, y), size);
            if (area.contains(place)
                && std::none_of(taken.begin(), taken.end(), [&](const QRect &r) { return r.intersects(place); }))
                return place;
        }
    return std::nullopt;
}

} // namespace

void TMainForm::PlaceNewChildWindow(QMdiSubWindow &sub)
{
    const QRect area = MDIClient->viewport()->rect();
    if (area.isEmpty())
        return;
    // The work area places a new window over the others, which can leave
    // part of it past the area's edge: it is shrunk to the area and moved in.
    QRect frame = sub.geometry();
    frame.setSize(frame.size().boundedTo(area.size()).expandedTo(sub.minimumSize()));
    sub.setGeometry(MovedInside(frame, area));
    // Views restored where they stood, and windows beside a maximised one,
    // keep the place they are given.
    QList<QRect> taken;
    for (const QMdiSubWindow *other : MDIClient->subWindowList()) {
        if (other == &sub || other->isHidden() || other->isMinimized())
            continue;
        if (other->isMaximized())
            return;
        taken << other->geometry();
    }
    if (m_restoringViews || sub.isMaximized() || taken.isEmpty())
        return;
    // A window that opens beside others (a list over the network's graphs)
    // covers none of them: it takes a free place where one holds it.
    if (const std::optional<QRect> place = FreeChildWindowPlace(area, frame.size(), taken)) {
        sub.setGeometry(*place);
        return;
    }
    // Else the windows are tiled where each keeps what its contents need
    // (a grid as the work area's tiling makes it), or the new one stands
    // cascaded below the last one's title bar.
    const int count = int(taken.size()) + 1;
    const int columns = int(std::ceil(std::sqrt(double(count))));
    const int rows = (count + columns - 1) / columns;
    const QSize cell(area.width() / columns, area.height() / rows);
    bool fits = true;
    for (const QMdiSubWindow *window : MDIClient->subWindowList())
        if (!window->isHidden() && !window->isMinimized())
            fits = fits && window->minimumSizeHint().width() <= cell.width()
                   && window->minimumSizeHint().height() <= cell.height();
    if (fits) {
        TileWindowsInside(*MDIClient);
        return;
    }
    const QRect last = taken.last();
    const int step = sub.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &sub);
    sub.setGeometry(MovedInside(QRect(last.topLeft() + QPoint(step, step), frame.size()), area));
}

void TMainForm::ShowCatalogueWindows(bool shown)
{
    for (QMdiSubWindow *sub : MDIClient->subWindowList(QMdiArea::CreationOrder))
        if (qobject_cast<TChildWinForm *>(sub->widget()))
            sub->setVisible(shown);
}

void TMainForm::CloseChildWindows()
{
    const QList<QMdiSubWindow *> windows = MDIClient->subWindowList(QMdiArea::CreationOrder);
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        QMdiSubWindow *sub = *it;
        sub->close();
        delete sub;
    }
}

TChildWinForm *TMainForm::FindCatalogueWindow(int kind, TDataModuleForm *container) const
{
    for (QWidget *w : ChildWindows())
        if (auto *window = qobject_cast<TChildWinForm *>(w); window && window->Kind == kind
                                                             && window->Container == container)
            return window;
    return nullptr;
}

void TMainForm::OpenCatalogueWindow(int kind, int iconIndex, TDataModuleForm *container, const QString &caption)
{
    if (!container)
        container = kind == FactoryType::Material ? MaterialDatabase.get() : Program().Project;
    if (!container)
        return;
    if (TChildWinForm *open = FindCatalogueWindow(kind, container)) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(open->parentWidget()))
            MDIClient->setActiveSubWindow(sub);
        return;
    }
    AddChildWindow(new TChildWinForm(nullptr, caption, iconIndex, container, kind));
}

void TMainForm::MergeChildMenus(QMdiSubWindow *window)
{
    for (const QPointer<QMenu> &menu : std::as_const(m_mergedMenus))
        if (menu)
            menuBar()->removeAction(menu->menuAction());
    m_mergedMenus.clear();
    UpdateProjectEditMenu();
    auto *child = window ? qobject_cast<TChildWinForm *>(window->widget()) : nullptr;
    if (!child)
        return;
    QAction *before = Menu(QStringLiteral("Lists"))->menuAction();
    for (QMenu *menu : child->MergedMenus()) {
        menuBar()->insertAction(before, menu->menuAction());
        m_mergedMenus.append(menu);
    }
}

// ---------------------------------------------------------------------------
// The other commands

void TMainForm::ShowNotAvailable()
{
    ::ShowNotAvailable(this);
}

void TMainForm::RunToolDialog(const QString &actionName, const QString &sessionKey, bool refreshWithoutOk)
{
    TDataModuleForm *project = Program().Project;
    if (!project)
        return;
    const ToolDialog *dialog = FindToolDialog(actionName);
    // A registered dialog wins; the bulk change is otherwise the shell's own.
    const ToolDialog generaleChange = [this](QWidget *) { return RunGeneraleChange(*this); };
    if (!dialog && actionName == QLatin1String("GeneraleChange"))
        dialog = &generaleChange;
    if (!dialog) {
        ShowNotAvailable();
        return;
    }
    SessionScope session(*project, Tr(sessionKey));
    const ToolDialogResult result = (*dialog)(this);
    if (result.Ok || (refreshWithoutOk && result.Applied))
        RefreshChildWindows();
    if (actionName == QLatin1String("AdaptFloorHeatingRoundsAction"))
        GlobalMessages().RecalculateFloorHeatingRounds();
}

void TMainForm::LeaveNetworkMode()
{
    if (!NetworkMode)
        return;
    if (Network) {
        Network->ClearGraph();
        Network.reset();
    }
    GlobalMessages().RemoveNetworkErrors();
    NetworkMode = false;
    if (QAction *calculate = Action(QStringLiteral("CalculateAction"))) {
        const QSignalBlocker block(calculate);
        calculate->setChecked(false);
    }
}

void TMainForm::CalculateActionExecute()
{
    TDataModuleForm *project = Program().Project;
    if (!project)
        return;
    const ShellServices &services = CurrentShellServices();
    if (NetworkMode) {
        // The calculation's own windows close with it; the list windows come
        // back as they were and show what it stored. Each step taken in the
        // mode is committed already.
        LeaveNetworkMode();
        if (project->SessionOpen())
            project->EndSession();
        RefreshChildWindows();
        ShowCatalogueWindows(true);
    } else if (!services.SetupNetwork) {
        ShowNotAvailable();
    } else {
        project->BeginSession(Tr(QStringLiteral("IDS_SSNETWORKCALCULATION")));
        const std::vector<TProjektDBTableItem> before = project->Table();
        std::unique_ptr<NetworkCalculation> network = services.SetupNetwork(this);
        if (network) {
            // The list windows wait, hidden, as they are: an edit in them
            // while the calculation holds its own copies of the elements
            // would be overwritten by the calculation's next store.
            ShowCatalogueWindows(false);
            Network = std::move(network);
            QApplication::setOverrideCursor(Qt::WaitCursor);
            try {
                if (Network->Prepare()) {
                    NetworkMode = true;
                    // Results that could not be stored (the reason is shown)
                    // are not shown as if they were the project's.
                    if (Network->Calculate() && Network->StoreResults()) {
                        // The list windows left open show the stored results.
                        RefreshChildWindows();
                        Network->OpenViews(*this);
                        if (QAction *recalc = Action(QStringLiteral("RecalcEnabled"))) {
                            const QSignalBlocker block(recalc);
                            recalc->setChecked(false);
                        }
                    }
                }
                if (GlobalMessages().HasErrors())
                    ErrorActionExecute();
            } catch (const std::exception &) {
                // The network is dropped; the window stays in normal mode.
                Network->ClearGraph();
                Network.reset();
                ShowCatalogueWindows(true);
            }
            QApplication::restoreOverrideCursor();
        }
        // The setup and the first calculation's results are one step; every
        // edit in the mode is a step of its own after it. A setup that
        // changed no record (Cancel, or results as stored) leaves no step,
        // and the redo stands.
        const auto unchanged = [&] {
            const std::vector<TProjektDBTableItem> &now = project->Table();
            return now.size() == before.size() &&
                   std::equal(now.begin(), now.end(), before.begin(), [](const auto &a, const auto &b) {
                       return a.Type == b.Type && a.GroupID == b.GroupID && a.Name == b.Name && a.ID == b.ID &&
                              a.Offset == b.Offset && a.Length == b.Length && a.IsDeleted() == b.IsDeleted();
                   });
        };
        if (unchanged())
            project->AbortSession();
        else
            project->EndSession();
    }
    NetworkMode = Network != nullptr;
    UpdateActions();
}

QMdiSubWindow *TMainForm::ErrorWindowFrame() const
{
    for (QMdiSubWindow *sub : MDIClient->subWindowList())
        if (sub->widget() && sub->widget()->inherits("TErrorMDIForm"))
            return sub;
    return nullptr;
}

void TMainForm::NetworkUndoExecute()
{
    StepNetworkUndo(false);
}

void TMainForm::NetworkRedoExecute()
{
    StepNetworkUndo(true);
}

void TMainForm::StepNetworkUndo(bool redo)
{
    TDataModuleForm *project = Program().Project;
    if (!NetworkMode || !Network || !project)
        return;
    // Where the error window stands, before the step's refresh closes it.
    const QMdiSubWindow *errors = ErrorWindowFrame();
    const bool maximized = errors && errors->isMaximized();
    const QRect place = ErrorWindowPlace();
    const bool stepped = redo ? project->Redo(TDataModuleForm::UndoCaller::Network)
                              : project->Undo(TDataModuleForm::UndoCaller::Network);
    if (stepped)
        RebuildNetwork(place, maximized);
}

void TMainForm::RebuildNetwork(const QRect &errorPlace, bool errorMaximized)
{
    // The checker's entries and the project's options of the restored state
    // first: the calculation files its entries anew and reads the options.
    RefreshCatalogueAndErrorWindows();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The views come back where they stood, not where a new window goes.
    m_restoringViews = true;
    try {
        Network->Rebuild();
    } catch (const std::exception &) {
        // The graph could not be built again: its views are closed and the
        // error window says why; leaving the mode drops the network.
    }
    QApplication::restoreOverrideCursor();
    RefreshChildWindows();
    ReopenErrorWindow(errorPlace, errorMaximized);
    m_restoringViews = false;
    UpdateActions();
}

QRect TMainForm::ErrorWindowPlace() const
{
    const QMdiSubWindow *errors = ErrorWindowFrame();
    if (!errors)
        return {};
    // A window inside the work area has no normal geometry of its own (Qt
    // keeps one for top-level windows only): a maximised one stands where
    // it is, and is maximised again.
    const QRect normal = errors->isMaximized() ? errors->normalGeometry() : QRect();
    return normal.isValid() ? normal : errors->geometry();
}

void TMainForm::ReopenErrorWindow(const QRect &place, bool maximized)
{
    TDataModuleForm *project = Program().Project;
    if (!place.isValid() || !project || ErrorWindowFrame())
        return;
    QMdiSubWindow *active = MDIClient->activeSubWindow();
    // A new window beside a maximised one takes its maximised state.
    QList<QMdiSubWindow *> maximizedViews;
    for (QMdiSubWindow *sub : MDIClient->subWindowList())
        if (sub->isMaximized())
            maximizedViews << sub;
    // It comes back where it stood, not where a new window goes.
    const bool restoring = std::exchange(m_restoringViews, true);
    OpenErrorWindow(*this, *project);
    m_restoringViews = restoring;
    if (QMdiSubWindow *frame = ErrorWindowFrame()) {
        if (frame->isMaximized())
            frame->showNormal();
        frame->setGeometry(place);
        if (maximized)
            frame->showMaximized();
    }
    for (QMdiSubWindow *sub : std::as_const(maximizedViews))
        sub->showMaximized();
    // The view that was active stays so.
    if (active)
        MDIClient->setActiveSubWindow(active);
}

void TMainForm::StepProjectUndo(bool redo)
{
    TDataModuleForm *project = Program().Project;
    if (!ProjectOpen || !project)
        return;
    if (redo)
        project->Redo();
    else
        project->Undo();
}

void TMainForm::RefreshWindowsAfterStep()
{
    // Where the error window stands, before the refresh closes it.
    const QMdiSubWindow *errors = ErrorWindowFrame();
    const bool inFront = errors && MDIClient->currentSubWindow() == errors;
    const bool maximized = errors && errors->isMaximized();
    const QRect place = ErrorWindowPlace();
    RefreshCatalogueAndErrorWindows();
    RefreshChildWindows();
    // In network mode the rebuilt network opens it again (RebuildNetwork).
    if (NetworkMode)
        return;
    ReopenErrorWindow(place, maximized);
    // The error window was in front: it is again, and takes the keys.
    if (QMdiSubWindow *frame = inFront ? ErrorWindowFrame() : nullptr) {
        MDIClient->setActiveSubWindow(frame);
        if (QWidget *window = frame->widget())
            window->setFocus();
    }
}

void TMainForm::RecalcEnabledExecute()
{
    QAction *recalc = Action(QStringLiteral("RecalcEnabled"));
    // Released means automatic recalculation on.
    if (recalc->isChecked() || !Network)
        return;
    if (Network->Calculate() && Network->StoreResults())
        RefreshChildWindows();
}

namespace {

bool IsPrintable(const QWidget *w)
{
    return w && (qobject_cast<const TChildWinForm *>(w)
                 || InheritsAny(w, {"TNetworkTableViewForm", "TNetworkRoundTableViewForm", "TNetworkTreeViewForm"}));
}

} // namespace

QWidget *TMainForm::PrintableWindow() const
{
    if (!MDIClient)
        return nullptr;
    if (QMdiSubWindow *active = MDIClient->activeSubWindow(); active && !active->isHidden()
                                                              && IsPrintable(active->widget()))
        return active->widget();
    const QList<QMdiSubWindow *> stack = MDIClient->subWindowList(QMdiArea::StackingOrder);
    for (auto it = stack.crbegin(); it != stack.crend(); ++it)
        if (!(*it)->isHidden() && IsPrintable((*it)->widget()))
            return (*it)->widget();
    return nullptr;
}

void TMainForm::PrintingExecute()
{
    QWidget *child = PrintableWindow();
    if (!child) {
        ShowMessageBox(Text("IDS_PRINTNEEDSWINDOW"), MB_ICONINFORMATION | MB_OK);
        return;
    }
    if (auto *window = qobject_cast<TChildWinForm *>(child)) {
        const auto &print = CurrentShellServices().PrintingDialog;
        if (!print) {
            ShowNotAvailable();
            return;
        }
        const int kind = window->Kind;
        print(this, *window->Container, kind);
        // The table's columns the dialog set are those of the kind's lists.
        for (QMdiSubWindow *sub : MDIClient->subWindowList())
            if (auto *list = qobject_cast<TChildWinForm *>(sub->widget()); list && list->Kind == kind)
                list->ReloadColumns();
    } else if (InheritsAny(child, {"TNetworkTableViewForm", "TNetworkRoundTableViewForm", "TNetworkTreeViewForm"})) {
        QMetaObject::invokeMethod(child, "Print");
    }
}

void TMainForm::ProgramOptionsExecute()
{
    const auto &dialog = CurrentShellServices().ProgramOptionsDialog;
    if (!dialog || !TheProgramOptions) {
        ShowNotAvailable();
        return;
    }
    if (!dialog(this, *TheProgramOptions))
        return;
    ApplyToolkitLanguage(Languages().Current());
    TranslateForm(Languages(), this);
    UpdateCaption();
    SetHelpFile(ProgramFolder() + Tr(QStringLiteral("IDS_HELPFILENAME")));
    for (QWidget *w : ChildWindows())
        TranslateForm(Languages(), w);
    TheProgramOptions->SaveToRegistry();
}

void TMainForm::ErrorActionExecute()
{
    for (QWidget *w : ChildWindows())
        if (w->inherits("TErrorMDIForm")) {
            // The open list comes to the front with what is found now.
            if (auto *errors = qobject_cast<TErrorMDIForm *>(w))
                errors->RefreshView();
            if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
                MDIClient->setActiveSubWindow(sub);
            return;
        }
    if (TDataModuleForm *project = Program().Project)
        OpenErrorWindow(*this, *project);
}

void TMainForm::HelpContentExecute()
{
    ShowHelp(0);
}

void TMainForm::PartnerSiteActionExecute()
{
    const QString host = Action(QStringLiteral("PartnerSiteAction"))->text();
    if (!host.isEmpty())
        QDesktopServices::openUrl(QUrl(QStringLiteral("https://") + host));
}

// ---------------------------------------------------------------------------
// Shutdown

bool TMainForm::FormCloseQuery()
{
    if (!QueryCloseProject())
        return false;
    return QuerySaveDatabases();
}

bool TMainForm::QuerySaveDatabases()
{
    for (TDataModuleForm *db : {MaterialDatabase.get(), PanelDatabase.get()}) {
        if (!db || !db->IsModified())
            continue;
        // An automatic save that fails asks instead, so that the user can
        // still drop the changes and leave.
        if (TheProgramOptions && TheProgramOptions->MaterialAutoSave && db->Save())
            continue;
        const int answer = ShowMessageBox(Text("IDS_MATERIALSAVEQUERY"), MB_YESNOCANCEL | MB_ICONEXCLAMATION);
        if (answer == IDCANCEL)
            return false;
        if (answer == IDYES) {
            if (!db->Save())
                return false;
        } else {
            db->DiscardChanges();
        }
    }
    return true;
}

QString TMainForm::DroppedProjectFile(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return QString();
    for (const QUrl &url : data->urls())
        if (url.isLocalFile()
            && QFileInfo(url.toLocalFile()).suffix().compare(QLatin1String("kxp"), Qt::CaseInsensitive) == 0)
            return url.toLocalFile();
    return QString();
}

bool TMainForm::OpenDroppedProject(const QString &fileName)
{
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return false;
    if (IsProtectedFileName(fileName)) {
        ShowMessageBox(Tr(FileDialogKeyPrefix() + QStringLiteral("PROHIBITEDPROJEKTNAMES")), MB_ICONEXCLAMATION);
        return false;
    }
    if (IsSameFile(fileName, Program().Project && ProjectOpen ? Program().Project->GetFileName(false) : QString()))
        return true;
    return OpenProjectFile(QFileInfo(fileName).absoluteFilePath(), false);
}

void TMainForm::dragEnterEvent(QDragEnterEvent *event)
{
    if (!DroppedProjectFile(event->mimeData()).isEmpty() && !QApplication::activeModalWidget())
        event->acceptProposedAction();
    else
        QMainWindow::dragEnterEvent(event);
}

void TMainForm::dragMoveEvent(QDragMoveEvent *event)
{
    if (!DroppedProjectFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        QMainWindow::dragMoveEvent(event);
}

void TMainForm::dropEvent(QDropEvent *event)
{
    const QString file = DroppedProjectFile(event->mimeData());
    if (file.isEmpty()) {
        QMainWindow::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    Guarded(this, [&] { OpenDroppedProject(file); });
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    bool allowed = false;
    Guarded(this, [&] { allowed = FormCloseQuery(); });
    if (allowed) {
        if (Debug.DebugWindow)
            Debug.DebugWindow->close();
        event->accept();
    } else {
        event->ignore();
    }
}
