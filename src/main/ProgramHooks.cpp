#include "ProgramHooks.h"
#include "UsedMaterialCommands.h"

#include "app/startup/CADImportCommands.h"
#include "app/startup/gbXMLImportCommands.h"
#include "app/startup/CustomReportCommand.h"

#include "ui/network/forms/NetworkCalculationService.h"

#include "app/startup/ProjectObjects.h"
#include "app/startup/ShellServices.h"
#include "app/startup/ProjectVersion.h"

#include "app/catalogue/CatalogueServices.h"
#include "app/catalogue/ChildWinForm.h"
#include "core/ItemKinds.h"
#include "ui/devicedb/items/DeviceDBItemViews.h"
#include "energy/certificate/BuildingZoneBridge.h"
#include "energy/systems/EnergyItem.h"
#include "model/fabric/FabricRegistration.h"
#include "ui/fabric/FabricDialogs.h"
#include "ui/fabric/PanelModifyForm2.h"
#include "ui/thermalbridges/KobraForm.h"
#include "ui/thermalbridges/typed/Agros2dForm.h"
#include "ui/structures/boundaries/BoundaryFormSupport.h"
#include "import/gbxml/gbXMLWizardItems.h"
#include "ui/import/ImportWizards.h"
#include "ui/buildings/BuildingModifyForm.h"
#include "ui/optimiser/EPBDOptimiserForm.h"
#include "ui/energy/EnergyDialogs.h"
#include "ui/certificate/ETDocumentForm.h"
#include "ui/certificate/ETZoneForm.h"
#include "ui/zones/ThermicZoneForm.h"
#include "ui/zones/ZoneTypeModifyForm.h"
#include "ui/help/HelpWindow.h"
#include "ui/network/elements/ElementDialogs.h"
#include "ui/rooms/emitters/EmitterDialogs.h"
#include "ui/rooms/emitters/EmitterFormHelpers.h"
#include "ui/rooms/emitters/RoomEmitterSections.h"
#include "ui/rooms/summer/RoomSummerSection.h"
#include "ui/rooms/bulk/RoomBulkDialogs.h"
#include "ui/rooms/bulk/StaleBoundaryPrompt.h"
#include "ui/rooms/rules/RuleBulkDialogs.h"
#include "ui/rooms/dialog/RoomModifyForm.h"
#include "ui/rooms/boundary/RoomBoundaryDialogs.h"
#include "app/dialogs/ModalRunner.h"
#include "ui/rooms/boundary/BoundaryPickers.h"
#include "ui/rooms/gains/ModifyInternalPowerForm.h"
#include "ui/rooms/gains/RoomMakroModifyForm.h"
#include "model/buildings/BuildingRegistration.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingsTable.h"
#include "core/SafeFormat.h"
#include "storage/ContainerHooks.h"
#include "storage/DataModuleForm.h"
#include "core/ProgramState.h"
#include "model/rooms/RoomRegistration.h"
#include "model/rooms/Room.h"
#include "hydraulics/emitters/FloorHeatingRooms.h"
#include "hydraulics/emitters/FloorHeatingRound.h"
#include "hydraulics/network/HydraulicNetworkRegistration.h"
#include "hydraulics/emitters/OneTubeRound.h"
#include "hydraulics/network/NormalPoint.h"
#include "hydraulics/network/NormalSection.h"
#include "hydraulics/network/PressureDifference.h"
#include "hydraulics/network/PressureLimiter.h"
#include "model/rooms/RoomItemCalculate.h"
#include "app/checker/GlobalMessages.h"
#include "storage/ProjectContext.h"
#include "model/fabric/Material.h"
#include "model/fabric/Panel.h"
#include "reports/columns/ColumnFormat.h"
#include "storage/GPSPos.h"
#include "storage/ProjektData.h"
#include "storage/MeteorologyData.h"
#include "ui/options/ProgramOptionsForm.h"
#include "ui/options/ProjektOptionsForm.h"
#include "ui/projekt/ProjektDataForm.h"

// report frame
#include "reports/PrintingOptions.h"
#include "reports/Report.h"
#include "ui/printing/PrintingForm.h"
#include "model/fabric/reports/FabricPrintKinds.h"
#include "model/rooms/reports/RoomPrintKinds.h"
#include "hydraulics/network/reports/NetworkPrintKinds.h"
#include "hydraulics/emitters/reports/EmitterPrintKinds.h"
#include "energy/reports/BuildingPrintKinds.h"
#include "energy/reports/CertificateReportMaker.h"

#include <QDesktopServices>
#include <QUrl>

// device-database window
#include "app/startup/MainForm.h"
#include "app/catalogue/CatalogueDownload.h"
#include "app/dialogs/AboutForm.h"
#include "app/dialogs/AirChangeTableForms.h"
#include "app/dialogs/OverWriteForm.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "ui/devicedb/DeviceDBWindowViews.h"
#include "ui/devicedb/DeviceDatabaseForm.h"
#include "devicedb/core/DeviceDBHierarchy.h"
#include "devicedb/core/DeviceDBTypes.h"
#include "devicedb/items/ItemCaches.h"
#include "devicedb/items/ValveDBItem.h"
#include "storage/HydraulicOptions.h"
#include "climate/ClimateOrigin.h"
#include "climate/PVGISService.h"
#include "platform/HttpClient.h"
#include "platform/Registry.h"
#include "storage/DeviceDBStore.h"
#include "ui/network/hydraulic/HydraulicDialogPage.h"
#include "ui/network/macros/MakroForm.h"
#include "ui/network/macros/ProjectTemplateMakers.h"
#include "ui/network/onetube/OneTubeDialogs.h"
#include "ui/network/sections/SectionDialogs.h"
#include "ui/network/circuits/AdaptFloorHeatingRoundsForm.h"
#include "ui/network/circuits/CircuitDialogs.h"

namespace {

// The main window's device-database command: the maintenance window on the
// program's store, with the program's overwrite questions, download service
// and proxy.
void InstallDeviceDatabaseWindow()
{
    RegisterDeviceDBWindowViews();
    DeviceDatabaseFormServices services;
    services.AskOverwrite = [](QWidget *owner, const QString &a1, const QString &a2, const QString &key, int kind) {
        return AskOverwrite(owner, a1, a2, Languages().TextOrKey(key), kind);
    };
    services.ResetOverwriteAnswers = [] { ResetOverwriteAnswers(); };
    services.SetAnswerForAll = [](int kind, bool yes) { SetOverwriteAnswerForAll(kind, yes); };
    services.Download = [](const QUrl &url) { return HttpClient(ProxyFromOptions(Program().ProgramOptions)).Get(url); };
    SetDeviceDatabaseFormServices(std::move(services));

    RegisterShellCommand(QStringLiteral("DatabaseAction"), [](TMainForm &mainForm) {
        if (!mainForm.DeviceDatabase) {
            ShowMessageBox(&mainForm, Languages().TextOrKey(QStringLiteral("IDS_NOTAVAILABLE")),
                           MB_ICONINFORMATION | MB_OK);
            return;
        }
        // The service's address is a setting, read when the window opens.
        DeviceDatabaseFormServices current = CurrentDeviceDatabaseFormServices();
        current.DownloadBase = DatabaseDownloadAddress();
        if (!current.DownloadBase.isEmpty() && !current.DownloadBase.endsWith(QLatin1Char('/')))
            current.DownloadBase += QLatin1Char('/');
        TRegistry reg;
        if (OpenProductRegistryKey(reg))
            if (const std::optional<QString> base = reg.ReadString(QStringLiteral("DeviceDBDownloadAddress"));
                base && !base->trimmed().isEmpty())
                current.DownloadBase = base->trimmed();
        current.ServiceMode = ServiceMode();
        SetDeviceDatabaseFormServices(current);
        RunDeviceDatabaseForm(&mainForm, *mainForm.DeviceDatabase);
        // What was loaded or deleted reaches the choosers' set, however the
        // window was closed.
        emitterforms::ReloadChooserDeviceSet();
        // The project's stored sizes are held against what the catalogue
        // holds now.
        GlobalMessages().CatalogueChanged();
    });
}

// What the project options' hydraulic pages choose from: the media, pipes,
// insulations and valves of the device database, and the modes a valve
// allows.
class DeviceDBHydraulicLists : public HydraulicDeviceLists {
public:
    explicit DeviceDBHydraulicLists(TDeviceDataModuleForm &store)
    {
        const qint16 types[4] = {DeviceDBType::Medium, DeviceDBType::Tube, DeviceDBType::Isolation,
                                 DeviceDBType::Valve};
        for (int i = 0; i < 4; ++i) {
            m_lists[i].SetType(types[i]);
            m_lists[i].Load(store);
        }
    }
    QStringList MediumNames() const override { return m_lists[0].ComboNames(true, false); }
    QStringList TubeNames() const override { return m_lists[1].ComboNames(true, false); }
    QStringList IsolationNames() const override { return m_lists[2].ComboNames(true, false); }
    QStringList ValveNames(int usageMask) const override
    {
        return m_lists[3].ComboNamesByUsage(quint16(usageMask), true, false);
    }
    QList<int> ValveModes(const QString &valveType) const override
    {
        // A valve whose record does not read offers no modes, as an unknown one.
        QList<int> modes;
        try {
            const ValveDBItem *valve = ValveCache().Get(valveType);
            if (!valve)
                return {};
            QStringList entries;
            valve->FillUsingModeCombo(entries, modes, 0);
        } catch (const std::exception &) {
            return {};
        }
        return modes;
    }
    QList<qint16> TubeSizeDNs() const override { return CatalogueTubeDNs(TubeNames()); }

private:
    DeviceDBHierarchy m_lists[4];
};
// What the About box shows: the open databases and the maker's addresses and
// service-mode sequence, which are settings below the product key.
TAboutInfo AboutInfo(QWidget *owner)
{
    TAboutInfo info;
    if (const auto *mainForm = dynamic_cast<const TMainForm *>(owner)) {
        if (mainForm->MaterialDatabase)
            info.MaterialDatabase = mainForm->MaterialDatabase->GetFileName(false);
        if (mainForm->PanelDatabase)
            info.PanelDatabase = mainForm->PanelDatabase->GetFileName(false);
        if (mainForm->DeviceDatabase)
            info.DeviceDatabase = mainForm->DeviceDatabase->GetFileName();
    }
    TRegistry reg;
    if (OpenProductRegistryKey(reg)) {
        info.WebAddress = reg.ReadString(QStringLiteral("AboutWebAddress")).value_or(QString()).trimmed();
        info.MailAddress = reg.ReadString(QStringLiteral("AboutMailAddress")).value_or(QString()).trimmed();
        info.ServiceSequence = ServiceModeSequenceSetting(reg.ReadString(QStringLiteral("ServiceModeSequence")));
    } else {
        info.ServiceSequence = ServiceModeSequenceSetting(std::nullopt);
    }
    return info;
}

} // namespace

void InstallProgramHooks()
{
    SetWebPageOpener([](const QString &address) { QDesktopServices::openUrl(QUrl(address)); });
    // Every Súgó button, Súgó > Tartalom and F1 open the program's help window.
    InstallHelpWindow();
    RegisterFabricItems();
    RegisterFabricDialogs();
    RegisterTypedModelDialogs();
    RegisterThermalBridgeModelDialog(ThermalBridgeModelKind::Grid, RunGridModelEditor);
    RegisterBoundaryDialogs();
    RegisterRoomBoundaryDialogs();
    for (const RoomBulkDialog &dialog : RoomBulkDialogs() + RuleBulkDialogs())
        RegisterToolDialog(QString::fromLatin1(dialog.Action), [run = dialog.Run](QWidget *owner) {
            const TRoomBulkChangeForm::Outcome outcome = run(owner);
            return ToolDialogResult{outcome.Ok, outcome.Changed};
        });
    RegisterRoomItems();
    InstallRoomMakroDialog();
    RegisterHydraulicMakro();
    RegisterProjectTemplateMakers();
    RegisterUsedMaterialCommands();
    LightingFactorPickerHook() = [](QWidget *owner, float &factor) {
        Tv2TableForm table(owner);
        if (RunModalPlaced(table) != IDOK)
            return false;
        factor = table.Result;
        return true;
    };
    RegisterBuildingItems();
    // A building that still holds rooms or parts is never deleted: the list
    // window's delete, its cut and a group's delete are refused with their
    // message and nothing leaves the project.
    SetBuildingContentsCheck([](TDataModuleForm &container, const QString &name, qint32 id) {
        Building building;
        building.SetNameAndID(name, id);
        building.LoadFromRecord(container);
        return building.HasRoomsOrParts(container);
    });
    RegisterBuildingDialogs();
    RegisterEnergyDialogs();
    // The building dialog's optimiser button opens the cost-optimal search.
    InstallOptimiserDialog();
    // The building dialog's zones page edits its entries in the zones' own
    // dialogs, on the project the building dialog works on.
    BuildingZoneDialogHooks().ZoneType = [](QWidget *owner, TZoneType &zone, Building &building, int position) {
        return RunZoneTypeModifyForm(owner, zone, building, CurrentProjectContext().Project, position);
    };
    BuildingZoneDialogHooks().ThermicZone = [](QWidget *owner, TTermicZone &zone, Building &building, int position) {
        return RunThermicZoneForm(owner, zone, building, CurrentProjectContext(), position);
    };
    BuildingZoneDialogHooks().ETZone = [](QWidget *owner, TETZone &unit, Building &building, BuildingsTable &table,
                                          int) {
        return RunETZoneForm(owner, unit, building, table, CurrentProjectContext(), CurrentProjektData());
    };
    RegisterRoomDialogs();
    RegisterRoomEmitterSections();
    RegisterRoomSummerSection();
    InstallRoomCoolingChart();
    RegisterHydraulicNetwork();
    RegisterEmitters();
    RegisterEmitterDialogs();
    RegisterNetworkElementDialogs();
    SetOneTubeRoomTemperatures([](qint32 roomID) {
        GlobalMessages().CollectMissing();
        return GlobalMessages().RoomTemperature(roomID);
    });
    SetOneTubeRoomNames([](qint32 roomID) {
        GlobalMessages().CollectMissing();
        return GlobalMessages().RoomDisplayText(roomID);
    });
    RegisterFloorHeatingRounds();
    UseProjectRoomsForFloorHeatingRounds();
    RegisterEnergySystemKinds();
    InstallBuildingZoneBridge();
    RegisterDeviceDBItemViews();
    InstallDeviceDatabaseWindow();
    InstallCADImportCommands();
    InstallgbXMLImportCommands();
    InstallCustomReportCommand();
    InstallgbXMLWizardItems();
    InstallImportWizards([](QObject *owner) {
        const auto *mainForm = dynamic_cast<const TMainForm *>(owner);
        return mainForm ? mainForm->DatabaseDir : QString();
    });

    CatalogueServices services = CurrentCatalogueServices();
    services.ClearCopyMarks = [](DBItem &copy, int kind) {
        if (auto *material = dynamic_cast<Material *>(&copy); material && kind == FactoryType::Material)
            material->Flags = 0;
    };
    services.MakeKnownStructure = [](DBItem &copy) {
        if (auto *panel = dynamic_cast<Panel *>(&copy))
            panel->simple = 1;
    };
    // Buildings: the list windows collect the buildings a change touched and
    // recalculate them inside the change's session.
    services.AddBuildingReference = [](DBItem &item, int kind, QList<Reference> &buildings) {
        if (auto *building = dynamic_cast<Building *>(&item); building && kind == FactoryType::Building) {
            AddBuildingReference(*building, buildings);
            return;
        }
        auto *room = dynamic_cast<Room *>(&item);
        if (room && kind == FactoryType::Room && Program().Project)
            room->AddReferenceOnce(*Program().Project, buildings);
    };
    // Rooms: the Europlan export writes each room's blocks from its new
    // results.
    services.WriteEuroplanBlock = [](DBItem &item, TPrintfStringStream &stream, const QString &code) {
        auto *room = dynamic_cast<Room *>(&item);
        return room && room->WriteEuroplanBlock(stream, code, CurrentProjectContext().ProjektOptions);
    };
    // A structure of the project changed: the boundaries that still carry
    // its earlier values are told and offered to the replacement tool,
    // opened on the structure.
    services.AfterModify = [](QWidget *owner, DBItem &item, int kind, TDataModuleForm &container) {
        const auto *panel = dynamic_cast<const Panel *>(&item);
        if (!panel || kind != FactoryType::Panel || &container != Program().Project)
            return false;
        const TRoomBulkChangeForm::Outcome outcome = OfferStructureReplacement(owner, *panel);
        if (!outcome.Ok && !outcome.Changed)
            return false;
        GlobalMessages().InvalidateType(FactoryType::Room);
        if (CatalogueFrame *frame = CurrentCatalogueFrame())
            if (auto *mainForm = dynamic_cast<TMainForm *>(frame->FrameWidget()))
                mainForm->RefreshChildWindows();
        return outcome.Changed;
    };
    services.RecalculateBuildings = [](const QList<Reference> *buildings) {
        RecalculateBuildings(CurrentProjectContext(), buildings ? *buildings : QList<Reference>{});
        GlobalMessages().InvalidateType(FactoryType::Building);
    };
    SetCatalogueServices(std::move(services));

    // The modules the program carries, and the list windows' column layout
    // through the list header's column settings dialog.
    SetModuleMask(ProgramModuleMask);
    RegisterCatalogueCommand(QStringLiteral("ChangeColumn"), [](TChildWinForm &window) { window.ChangeColumns(); });

    // Reports: the print kinds, the printing options and what the reports
    // take from the open project.
    RegisterFabricPrintKinds();
    RegisterRoomPrintKinds();
    RegisterNetworkPrintKinds();
    RegisterEmitterPrintKinds();
    RegisterBuildingPrintKinds([] { return static_cast<const TProjektData *>(CurrentProjektData()); });
    RegisterCertificateReports();
    LoadPrintingOptions();
    ShellServices shell = CurrentShellServices();
    // The program's and the project's options dialogs; a change of the
    // project's climate or rule set empties the solar caches before the
    // rooms and buildings are recalculated.
    shell.ProgramOptionsDialog = [](QWidget *owner, TProgramOptions &options) {
        return RunProgramOptionsDialog(owner, options);
    };
    // A change between the 2023 and the earlier rules names the systems that
    // are set up for the rules left behind.
    shell.ProjektOptionsDialog = [](QWidget *owner, TProjektOptions &options, bool &climateChanged) {
        const bool rules2023 = options.IsNewEPBDNorm();
        if (!RunProjektOptionsDialog(owner, options, Program().Project, climateChanged))
            return false;
        if (options.IsNewEPBDNorm() != rules2023 && Program().Project)
            if (const QString text = RuleSetSwitchMessage(*Program().Project, options); !text.isEmpty())
                ShowMessageBox(owner, text, MB_ICONEXCLAMATION | MB_OK);
        return true;
    };
    shell.ClearSolarCaches = [] { ClearClimateCaches(); };
    {
        // The project options' air-tightness button picks from the n50 table.
        ProjektOptionsFormHooks hooks;
        hooks.PickN50Factors = RunTn50OtherTable;
        SetProjektOptionsFormHooks(std::move(hooks));
    }
    SetHydraulicDeviceListsFactory([]() -> std::unique_ptr<HydraulicDeviceLists> {
        if (!Program().DeviceDatabase)
            return nullptr;
        return std::make_unique<DeviceDBHydraulicLists>(*Program().DeviceDatabase);
    });
    // The project data dialog on the open project's data.
    shell.ProjektDataDialog = [](QWidget *owner, TProjektData &data) { return RunProjektDataForm(owner, data); };
    shell.PrintingDialog = [](QWidget *owner, TDataModuleForm &container, int kind) {
        RunPrintingForm(owner, container, kind);
    };
    // Rooms: the pass over all rooms after the design data changed, and the
    // one-pipe radiator power of the room list from the checker.
    shell.RecalculateAllRooms = [] {
        RecalculateAllRooms(CurrentProjectContext());
        GlobalMessages().InvalidateType(FactoryType::Room);
    };
    // An older project's buildings are recalculated (a known version) or
    // stored again in the present form.
    ProjectConversionSteps conversion = SetProjectConversionSteps({});
    conversion.RecalculateAllBuildings = [](bool found) {
        RecalculateAllBuildings(CurrentProjectContext(), found);
        GlobalMessages().InvalidateType(FactoryType::Building);
    };
    // An older project's rooms are recalculated (a known version) or take
    // their buildings' data; a room that cannot be calculated keeps its
    // record, the checker lists it and the user hears how many there were.
    conversion.UpdateAllRooms = [](bool found) {
        BuildingsTable table(CurrentProjectContext());
        const RoomUpdateResult result = table.UpdateAllRooms(found);
        GlobalMessages().InvalidateType(FactoryType::Room);
        if (!result.Failed.isEmpty())
            ShowMessageBox(nullptr,
                           SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_ROOMSNOTCALCULATED")),
                                      {int(result.Failed.size())}),
                           MB_ICONEXCLAMATION | MB_OK);
    };
    // Older projects' network elements get the names of their connections.
    const auto onProject = [](void (*step)(TDataModuleForm &)) {
        return [step] {
            if (Program().Project)
                step(*Program().Project);
        };
    };
    conversion.RenameAllSections = onProject(&TNormalSection::RenameAllByNodes);
    conversion.RenameAllPressureDifferences = onProject(&TPressureDifference::ConvertOldProjectItems);
    conversion.RenameAllPressureLimiters = onProject(&TPressureLimiter::ConvertOldProjectItems);
    conversion.RenameAllNormalPoints = onProject(&TNormalPoint::ConvertOldProjectItems);
    SetProjectConversionSteps(std::move(conversion));
    shell.RecalculateBuildings = [](const QList<Reference> *buildings) {
        RecalculateBuildings(CurrentProjectContext(), buildings ? *buildings : QList<Reference>{});
        GlobalMessages().InvalidateType(FactoryType::Building);
    };
    // Networks: the main window's calculation runs on the network the setup
    // dialog showed last.
    shell.SetupNetwork = [](QWidget *owner) -> std::unique_ptr<NetworkCalculation> {
        if (!Program().Project)
            return nullptr;
        return SetupProjectNetwork(owner, *Program().Project);
    };
    RegisterShellCommand(QStringLiteral("NetworkTable"), OpenNetworkTableCommand);
    RegisterShellCommand(QStringLiteral("NetworkGraf"), OpenNetworkGraphCommand);
    RegisterShellCommand(QStringLiteral("NetworkValvesAction"), OpenNetworkValvesCommand);
    RegisterShellCommand(QStringLiteral("OptimiseNetworkAction"), OpenNetworkOptimiseCommand);
    // The section and consumer dialogs, the two-part name prompt, the node
    // rules and the calculated network's pressure-difference and vessel
    // commands (after the catalogue services and the options hooks above).
    RegisterSectionDialogs();
    RegisterOneTubeDialogs();
    RegisterFloorHeatingRoundDialogs();
    RegisterToolDialog(QStringLiteral("AdaptFloorHeatingRoundsAction"), [](QWidget *owner) {
        bool modified = false;
        const bool ok = RunAdaptFloorHeatingRoundsForm(owner, modified);
        return ToolDialogResult{ok, modified};
    });
    RegisterShellCommand(QStringLiteral("dpAction"), [](TMainForm &mainForm) {
        if (const CalculatedNetworkAccess calculated = CalculatedNetworkOf(mainForm); calculated.Network)
            RunPressureDifferenceDialog(&mainForm, *calculated.Network, *calculated.Context);
    });
    RegisterShellCommand(QStringLiteral("Tanks"), [](TMainForm &mainForm) {
        const CalculatedNetworkAccess calculated = CalculatedNetworkOf(mainForm);
        if (!calculated.Network ||
            !RunExpansionTanksDialog(&mainForm, *calculated.Network, calculated.Context->GraphItems))
            return;
        calculated.Calculation->StoreResults();
        mainForm.RefreshChildWindows();
    });
    UseProgramClimateForRoomSolarSums();
    RoomColumnHooks().OneTubePower = [](qint32 roomID) { return GlobalMessages().RoomSum(roomID); };
    RoomEmitterHooks().UsedFieldArea = [](qint32 roomID, qint16 field) {
        return GlobalMessages().UsedFieldArea(roomID, field);
    };
    RoomEmitterHooks().MarkRoundFieldChanged = [](qint32 roomID, qint16 field) {
        GlobalMessages().MarkRoundsOfField(roomID, field);
    };
    // A new project takes the macros of the program option's macro files,
    // every kind of them.
    shell.ImportMacros = [](const QString &fileName) {
        QWidget *owner = MainWindowOf(nullptr);
        Guarded(owner, [&] { TMakroForm::ImportMacros(fileName, 0, 0, owner); });
    };
    shell.OpenDeviceSet = [] { emitterforms::ChooserDeviceSet(); };
    shell.CloseDeviceSet = [] { emitterforms::CloseChooserDeviceSet(); };
    SetShellServices(std::move(shell));
    TReportHooks &reports = ReportHooks();
    reports.ClimateNote = [] { return BuiltinClimateOriginNote(); };
    // The footers' signature block names the program as the About box
    // does; the box is made for its texts alone and never shown.
    reports.UserBlockRTF = [](const QString &tab) {
        QWidget *owner = MainWindowOf(nullptr);
        const TAboutForm about(owner, AboutInfo(owner));
        return about.UserBlockRTF(tab, Program().ProgramOptions);
    };
    reports.WriteProjectHeader = [](TPrintfStringStream &stream) {
        if (const TProjektData *data = CurrentProjektData())
            data->WriteReportHeader(stream);
    };
    // The certificate wizard on the open project; the buildings it wrote
    // back show their new data in the lists afterwards.
    RegisterShellCommand(QStringLiteral("ETAction"), [](TMainForm &mainForm) {
        if (!Program().Project)
            return;
        RunETDocumentForm(&mainForm, CurrentProjectContext(), CurrentProjektData());
        GlobalMessages().InvalidateType(FactoryType::Building);
        mainForm.RefreshChildWindows();
    });
    RegisterShellCommand(QStringLiteral("HelpAbout"), [](TMainForm &mainForm) {
        RunAboutForm(&mainForm, AboutInfo(&mainForm));
    });
    reports.TitleText = [](qint16 kind, qint32 subKind, const QString &defaultText) {
        const TProjektData *data = CurrentProjektData();
        return data ? data->TitleText(kind, subKind, defaultText) : defaultText;
    };
    reports.SetTitleText = [](qint16 kind, qint32 subKind, const QString &text) {
        if (TProjektData *data = CurrentProjektData(); data && Program().Project)
            data->SetTitleText(kind, subKind, text, Program().Project);
    };
}
