#pragma once

#include "app/dialogs/KVDialog.h"
#include "model/buildings/BuildingsTable.h"
#include "storage/ProjectContext.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class Building;
class HourlyLoadChart;
class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QPainter;
class QSize;
class TBPage;
class TClipboardStream;
class TPrintfStringStream;
class TTermicZone;
class TSystemsFrame;
class TBuildingPhotoPage;
class TBuildingPDFPage;
class TBuildingRenoDocsPanel;
class TBuildingRenovationPage;
class TZoneType;
class TETZone;
class ZoneInfoClass;
namespace Ui {
class TBuildingModifyForm;
}
QT_BEGIN_NAMESPACE
class QChart;
QT_END_NAMESPACE

// The dialogs of one zone entry, which the zone layer installs: each edits
// the entry it is given (a working copy) for the building and answers true
// on OK. position is the entry's place in the building's list, -1 for a new
// one, so that a dialog can tell the entry from the building's others.
// Without one the building dialog says that the dialog is not available and
// leaves the lists as they are.
struct BuildingZoneDialogs {
    std::function<bool(QWidget *owner, TTermicZone &zone, Building &building, int position)> ThermicZone;
    std::function<bool(QWidget *owner, TZoneType &zone, Building &building, int position)> ZoneType;
    std::function<bool(QWidget *owner, TETZone &unit, Building &building, BuildingsTable &table, int position)> ETZone;
};
BuildingZoneDialogs &BuildingZoneDialogHooks();

// The cost-optimal variant search on the building, installed by the module
// that carries it; without one the optimiser button says it is not
// available.
using BuildingOptimiserDialog = std::function<void(QWidget *owner, Building &building)>;
BuildingOptimiserDialog &BuildingOptimiserHook();

// The building dialog: the building's general, heat-loss, summer and energy
// data, its zones and reference building, and what the calculation makes of
// them (result figures, the rooms, the summer heat-load chart). Every
// accepted input goes into the building at once and the building is
// recalculated, so the figures are always current; its caller hands it a
// working copy and keeps the copy only when the dialog closed with OK.
class TBuildingModifyForm : public TKVDialog {
    Q_OBJECT
public:
    static constexpr qint32 HelpContext = 250;
    static constexpr qint32 NightAirChangeHelp = 258;

    // The plain form, without a building: only for its layout.
    explicit TBuildingModifyForm(QWidget *owner);
    // The dialog on the building of the project the context names; every
    // calculation and every lookup of rooms and buildings goes to that
    // project, whatever project is open later. rooms, when given, are the
    // project's rooms read for this opening (held, see ProjectRoomIndex) and
    // the rooms the building collected from; without them the dialog reads
    // them itself. Either way the opening reads each room once.
    TBuildingModifyForm(Building &building, const ProjectContext &context, QWidget *owner,
                        std::optional<ProjectRoomIndex> rooms = std::nullopt);
    ~TBuildingModifyForm() override;

    // Reads every input into the building in order; false, with the reason
    // in StatusBar, at the first input that is refused (the values before
    // it stay in the building).
    bool GetValues();
    // The result figures, lists and chart; full rebuilds the lists.
    void ShowValues(bool full);
    void UpdateActions();

    void OKClick();
    void ValueChanged();
    void BuildingTypeChange();
    void CompassChange();
    void DrawCompass(double angle);
    void nSummerButtonClick();
    void nWinterButtonClick();
    void OptimiserButtonClick();

    // Zones page.
    static QString ZoneAreaText(const TTermicZone &zone, const ZoneInfoClass &info);
    static QString ZoneTypeAreaText(const TZoneType &zone, const ZoneInfoClass &info);
    static QString ETZoneText(const TETZone &unit, const ZoneInfoClass &info, const QString &separator);
    void ModifyHeatedZoneButtonClick();
    void ModifyCooledZoneButtonClick();
    void NewZoneTypeActionExecute();
    void ModifyZoneTypeActionExecute();
    void DeleteZoneTypeActionExecute();
    void MoveUpZoneTypeActionExecute();
    void MoveDownZoneTypeActionExecute();
    void NewTermicZoneActionExecute();
    void ModifyTermicZoneActionExecute();
    void DeleteTermicZoneActionExecute();
    void MoveUpTermicZoneActionExecute();
    void MoveDownTermicZoneActionExecute();
    void NewETZoneActionExecute();
    void ModifyETZoneActionExecute();
    void DeleteETZoneActionExecute();
    void MoveUpETZoneActionExecute();
    void MoveDownETZoneActionExecute();

    // Results, lists and the chart.
    void FillRoomsList(bool full);
    void FillBoundariesList(bool full);
    // The boundaries the envelope leaves out, under its list and on the
    // heating page.
    void ShowEnvelopeGaps();
    void FillConsumptionsList();
    void ShowSelectedHour();
    // The hour under a bottom-axis value; false (nothing selected) outside
    // the axis' range.
    bool SelectHourAtAxisValue(double value);
    void CoolingPowerChartMouseUp(const QPoint &position);
    void PrepareChartLegend();
    // The chart into a rectangle of a painter (printer, preview, picture),
    // black with hatched bars unless the program prints in colour.
    void DrawChartMetafile(QPainter &painter, const QRect &rect);
    // The chart as a JPEG picture (white background) into a report page's
    // rectangle: the PDF page of the building's printouts.
    void DrawChartOnPdfPage(TBPage &page, const QRect &rect);
    // The chart as a PNG bitmap and an SVG drawing into the clipboard
    // stream, and an empty paragraph into its RTF text.
    void CopyChartToClipboard(TClipboardStream &clip);
    // The chart as a PNG picture under the "RoomDiagram" head.
    void WriteChartRTF(TPrintfStringStream &stream);
    // The chart drawn at that size.
    QImage ChartImage(const QSize &size, bool hatched);

    QChart *Chart() const;
    Building *EditedBuilding() const { return m_building; }
    const ProjectContext &Context() const { return m_context; }

    // Kept for the program run: the pages shown at the next opening and
    // the hour of the summer chart.
    static int &UpperPageIndex();
    static int &LowerPageIndex();
    static int &SelectedHour();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

public:
    TBuildingPhotoPage *PhotoPage() const { return m_photoPage; }
    TBuildingPDFPage *PDFPage() const { return m_pdfPage; }
    TBuildingRenoDocsPanel *RenoDocsPanel() const { return m_renoDocsPanel; }
    TBuildingRenovationPage *RenovationPage() const { return m_renovationPage; }

private:
    TBuildingPhotoPage *m_photoPage = nullptr;
    TBuildingPDFPage *m_pdfPage = nullptr;
    TBuildingRenoDocsPanel *m_renoDocsPanel = nullptr;
    TBuildingRenovationPage *m_renovationPage = nullptr;
    void Build();
    void SetUpControls();
    void SetUpSystemsFrames();
    void InitSystemsFrames();
    void FillInputs();
    void FillZoneLists();
    void SetZoneLine(QListWidget *list, int line, const QString &text);
    const ZoneInfoClass *ZoneInfo();
    void Recalculate();
    void ApplyEnergyLooks();
    void SetPageVisible(QWidget *page, bool visible);
    bool PageShown(QWidget *page) const;
    void ReadEdit(QLineEdit *edit, int mode, float &target);
    void SetStatus(const QString &text);
    void ModifyZoneKind(qint16 kind, QLabel *areaLabel);
    void MoveZone(int list, int delta);
    void DeleteZone(int list);
    void NewZone(int list);
    void ModifyZone(int list);
    QListWidget *ZoneList(int list) const;
    void SetLabelColour(QLabel *label, const QColor &colour);
    void HintToClipboard(QLabel *label);

    std::unique_ptr<Ui::TBuildingModifyForm> m_ui;
    Building *m_building = nullptr;
    ProjectContext m_context;
    std::unique_ptr<BuildingsTable> m_buildings;
    // The project's rooms as the dialog read them once: every calculation of
    // the dialog sums from them, and a room the OK calculates again is
    // brought up to date here. A variant the optimiser applied changed the
    // rooms, so they are read again after it. The rooms themselves are held
    // only while the dialog opens: its pages fill from them.
    std::optional<ProjectRoomIndex> m_rooms;
    bool m_ready = false;
    bool m_rules2023 = false;
    // What OK compares before asking whether the rooms take the changes.
    qint16 m_openPollution = 0;
    qint32 m_openWallMassMode = 0;
    float m_openInfiltrationFactor = 0, m_openn50 = 0, m_openEarthfg1 = 0, m_openEarthGw = 0;
    HourlyLoadChart *m_loadChart = nullptr;
    // Zone actions: per list (0 zone types, 1 thermal zones, 2 units) New,
    // Modify, Move up, Move down, Delete.
    std::array<std::array<QAction *, 5>, 3> m_zoneActions{};
    // The systems frames of the systems page: the present state of the
    // older rules, then the present state and the two renovation variants
    // of the 2023 rules (on the variants' panel).
    std::array<TSystemsFrame *, 4> m_systemsFrames{};
    QWidget *m_systemsVariants = nullptr;
};

// Registers the building dialog for the building's item code and the
// building's chart painters.
void RegisterBuildingDialogs();
