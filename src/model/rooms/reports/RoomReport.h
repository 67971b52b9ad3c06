#pragma once

#include "reports/Report.h"

#include "model/rooms/Room.h"

#include <QImage>

#include <functional>
#include <memory>
#include <vector>

class BuildingNameTable;
class TProjektOptions;

// One ventilation system of the rooms printed, with the summed air flows.
struct TAiringSystemItem {
    QString Name;
    float WinterFlow = 0; // m3/h
    float SummerFlow = 0; // m3/h
};

// The report of rooms, in five documents chosen by the print mode:
// 0 a table with one row per room, 1 each room in detail (data block,
// boundaries table, covering pictures, internal-gain tables, cooling-load
// diagram), 2 the radiators of all rooms with their total surface and water
// volume, 3 the floor-heating fields with their total area, 4 the
// ventilation systems named in the rooms with their summed air flows.
class TRoomReport : public TBReport {
public:
    // The room list window's column layout, by the name it is kept under:
    // the table of rooms prints the columns the list shows, in its order,
    // widths and number forms.
    static inline const QString ListLayoutName = QStringLiteral("RoomList");
    // The list's column of the room's group path.
    static constexpr qint16 GroupColumnID = 98;

    TRoomReport(const std::vector<Reference> *references, TDataModuleForm *container, const TMarginsMM &marginsMM,
                const BuildingNameTable *buildings = nullptr);
    ~TRoomReport() override;

    int PrintSection(int kind, TRect &rect) override;
    int WriteRTFSection(int kind, TClipboardStream &target) override;
    DBItem *GetItem(bool renew) override;
    void GetColumnText(const TListHeaderFormatCol &column, QString &text) override;
    QString RtfHeaderName() const override;
    // Solar gains, summer loads and energy figures come from the climate year.
    bool UsesClimate() const override { return true; }
    // The table that shows the group column names no path in front of the
    // room's name: the path is printed once.
    bool NamesWithGroupPath() const override;
    // The step selector of the detailed document.
    void NextStep(bool advance);

    // The cell of a ventilation system in the ventilation table.
    static QString AiringColumnText(const TAiringSystemItem &item, const TListHeaderFormatCol &column);

    // The covering diagram of a boundary: the 12 x 6 covering cells, grey
    // where the sky is covered, and for a vertical one the sun's paths as
    // seen from it: red the hours of the summer design day, blue 23 December
    // and 21 March.
    static QImage CoveringPicture(const Boundary &boundary, QSize size, const TProjektOptions *options);

    std::unique_ptr<Room> CurrentRoom;
    TListHeaderFormat BoundaryColumns;
    TListHeaderFormat RadiatorColumns;
    // The catalogue's heating surface and water content of the radiators
    // printed, and how many radiators the catalogue gives neither for.
    struct TRadiatorTotals {
        float Surface = 0;
        float Volume = 0;
        int WithoutSurface = 0;
        int WithoutVolume = 0;
    };
    TRadiatorTotals RadiatorSums;
    TListHeaderFormat FloorHeatingColumns;
    float FloorHeatingArea = 0;
    TListHeaderFormat AiringColumns;
    std::vector<TAiringSystemItem> AiringSystems;
    int AiringRow = 0;
    int DetailStep = 0;
    int BoundaryRow = 0;
    int CoveringBoundary = 0;
    int CoveringCell = 0;
    int GainKind = 0;
    int GainRow = 0;
    int GainRowCount = 0;
    const BuildingNameTable *Buildings = nullptr;
    qint16 PeakHour = 0;
    int EmitterCount = 0;
    int EmitterRow = 0;

private:
    int Mode() const;
    // The table's layout shows the group column.
    bool m_tableShowsGroup = false;
    void CalculateCurrent();
    void StartDetail(bool printer);
    void StartEmitters();
    void CollectAiring();
    int GainCount(int kind) const;
    QString GainDescription(int kind, int row) const;
    bool GainWorking(int kind, int row, int hour) const;
    int PrintDetail(TRect &rect);
    void WriteDetail(TClipboardStream &target);
    int PrintCoverings(TRect &rect);
    void WriteCoverings(TClipboardStream &target);
    void DrawGainLine(TRect &rect, int kind, int row);
    TListHeaderFormat &EmitterColumns();
    QString EmitterText(const TListHeaderFormatCol &column, int row);
    int PrintEmitters(TRect &rect);
    void WriteEmitters(TClipboardStream &target);
    int PrintReportEnd(TRect &rect);
    int WriteReportEnd(TClipboardStream &target);
    bool m_newPageAsked = false;
    // The closing totals of modes 2 and 3 are written once and printed on
    // over further pages when the last one is full.
    bool m_totalsReady = false;
    QImage m_coveringRow;
    // The project's buildings table when none was handed in.
    std::unique_ptr<BuildingNameTable> m_ownBuildings;
};
