#pragma once

#include <QString>

#include <cstdint>

class TRegistry;

// The switches that decide what the reports print: one record for the whole
// run, read from the settings at start-up and written back by every print
// dialog when it closes. The report classes read the fields directly.
struct TPrintingOptions {
    bool MaterialDiagram = true;
    bool PanelLayers = true;
    bool PanelDiagram = true;
    bool PanelReport = true;
    bool PanelThermalBridges = true;
    // The structure types whose diagram and calculation messages are printed:
    // bit c for type code c (0 to 63). Stored as two 32-bit values.
    std::uint64_t PanelTypes = DefaultPanelTypes;
    bool PanelUAssessment = true;
    bool ThermalBridgePict = true;
    bool RoomBoundaris = true;
    bool RoomHeating = true;
    bool RoomCooling = true;
    bool RoomDiagram = true;
    bool RoomCovering = false;
    bool BuildingRooms = true;
    bool BuildingHeating = true;
    bool BuildingCooling = true;
    bool BuildingEnergetic = true;
    bool BuildingDiagram = true;
    bool BuildingBoundaris = true;
    bool BuildingConsumptions = true;
    bool BuildingHeatMass = true;
    bool BuildingRenewable = true;
    bool BuildingRatingEP = true;
    bool AlterSystemsPrices = true;
    bool ETReportFirstPagedtSummerLimit = false;
    bool ETReportFirstPagedtSummerComment = false;
    bool ETReportFirstPageOtherComment = false;
    bool ETReportFirstPageSuggestion = false;
    bool ETReportPredefinedTables = true;
    qint32 CompactPanelReno = 0;
    bool FloorHeatingFields = true;
    bool FloorHeatingHydraulic = true;
    bool FloorHeatingResists = true;
    bool OneTubeRoundRadiators = true;
    bool OneTubeRoundHydraulic = true;
    bool OneTubeRoundResists = true;
    bool ConsumerHydraulic = true;
    bool ConsumerResists = true;
    bool HeatChangerHydraulic = true;
    bool HeatChangerResists = true;
    bool HeatChangerTank = true;
    bool NormalSectionHydraulic = true;
    bool NormalSectionResists = true;
    qint32 NetworkGrafDataIndex = 0;
    bool PrintingFlagsProjektData = true;
    bool PrintingFlagsProjektName = true;
    bool PrintingFlagsPageNumber = true;
    bool PrintingFlagsDate = true;
    bool PrintingFlagsNoProjekt = false;
    bool PrintingFlagsDeclaration = true;

    // Codes 0, 3, 4, 5 and 6.
    static constexpr std::uint64_t DefaultPanelTypes = 121;

    // Whether the structure type code is in PanelTypes; false for a code
    // outside 0 to 63.
    bool HasPanelType(int code) const;
    void SetPanelType(int code, bool on);
};

// The settings that a print dialog sets for the report about to be made;
// never stored.
struct TCurrentPrintSettings {
    // 0 table, 1 each item in detail; rooms: 2 radiators, 3 floor heating,
    // 4 ventilation systems.
    qint16 PrintMode = 0;
    bool WithGroupNames = true;
    // The item kind being printed; 0 a network view.
    qint32 PrintCategory = 0;
    // 0 consumer table, 1 round table, 2 network tree, 3 bill of materials.
    qint32 NetworkReportKind = 0;
    void *PrintedNetwork = nullptr;

    // The report frame's title line, the printed number of the first page
    // and the pages to output ("" all).
    QString ReportTitle;
    qint16 StartPageNumber = 1;
    QString PageSelection;
};

// The program's record and current settings (held by the program state).
TPrintingOptions &PrintingOptions();
TCurrentPrintSettings &CurrentPrintSettings();

// Reads the record from the key "PrintingOptions" of the product; a missing
// value takes its default, a key that cannot be opened leaves the record.
void LoadPrintingOptions();
// Writes the whole record; writes nothing when the key cannot be opened.
void SavePrintingOptions();
void ReadPrintingOptions(TPrintingOptions &options, TRegistry &registry);
void WritePrintingOptions(const TPrintingOptions &options, TRegistry &registry);

bool IsTablePrintMode();
bool IsNetworkTreePrint();
