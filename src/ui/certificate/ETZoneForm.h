#pragma once

#include "app/dialogs/KVDialog.h"
#include "energy/certificate/CertificateRun.h"
#include "energy/certificate/ZoneStatistic.h"
#include "storage/ProjectContext.h"

#include <QList>

#include <memory>

class Building;
class BuildingsTable;
class QComboBox;
class TETZone;
class TListViewWithHeader;
class TProjektData;
class TSelectOnlyZonesFrame;
namespace Ui {
class TETZoneForm;
}

// The certification unit dialog: the unit's name, symbol, requirement and
// renovation levels, the part of the building it covers, its certificate's
// administrative data, and, after "Számít", the results of its calculation
// on six pages (calculation zones, systems, indicators, evaluations,
// checks, zoning overview). It edits the caller's working copy.
class TETZoneForm : public TKVDialog {
    Q_OBJECT
public:
    static constexpr qint32 HelpContext = 303;

    // projektData: the project's data that the "Projekt adatokból" buttons
    // copy from; none: the buttons do nothing.
    TETZoneForm(QWidget *owner, Building &building, BuildingsTable *buildings, TETZone &unit,
                const ProjectContext &context, const TProjektData *projektData);
    ~TETZoneForm() override;

    void LoadFromUnit(bool withNameAndSymbol);
    // False, without a message, when the year or the day is no whole number.
    bool StoreToUnit();
    void DrawSymbol(int index);
    // Refills the day list for the month chosen and selects the day (0: the
    // day the list shows; February has 29 days in every year).
    static void FillDays(QComboBox *monthList, QComboBox *dayList, int day);

    void OkButtonClick();
    void AlterSystemsButtonClick();
    void SymbolChange();
    void Button1Click(int tag);
    void FillConstructionButtonClick();
    void FillAuditorButtonClick();
    void MonthChange();
    void DateButtonClick();
    void FormShow();

    // The results.
    void CalcButtonClick();
    void ResultVariantClick();
    void GoodLevelClick();
    void CalcZonesListClick();
    void SystemsListClick();
    void FillCalcZones(int variant, bool reference);
    void FillCalcZoneMonths(int zone, bool reference);
    void FillSystems(int variant, bool reference);
    void FillIndicators();
    void FillEnergyCarriers();
    void FillTotalConsumption();
    void FillPanelSumTable();
    void FillSystemSumTable(int variant);
    void BuildZoneStatistics();
    void ShowZoneStatistics();
    void ZoneStatisticClick();

    Building *SourceBuilding = nullptr;
    BuildingsTable *Buildings = nullptr;
    TETZone *Unit = nullptr;
    bool Ready = false;
    quint16 ComputedVariants = 0;
    QList<TZoneStatistic> ZoneStatistics;
    // The last calculation's context and what kept it from being complete.
    TUnitCalculationRun LastRun;

    TSelectOnlyZonesFrame *Frame() const { return m_frame; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The variant shown and whether the reference is.
    void ShownVariant(int &variant, bool &reference) const;
    void SetUpList(TListViewWithHeader *list, const char *header, const char *format, const char *registry,
                   const std::function<void()> &refill);
    void FillConsumptionList(TListViewWithHeader *list, const class TEnergyConsumption &consumption, float area);

    std::unique_ptr<Ui::TETZoneForm> m_ui;
    ProjectContext m_context;
    const TProjektData *m_projektData = nullptr;
    TSelectOnlyZonesFrame *m_frame = nullptr;
};

// Runs the dialog on the unit's working copy with its stored placement; true
// on OK.
bool RunETZoneForm(QWidget *owner, TETZone &unit, Building &building, BuildingsTable &buildings,
                   const ProjectContext &context, const TProjektData *projektData);
