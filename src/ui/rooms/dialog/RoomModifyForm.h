#pragma once

#include "RoomDialogPage.h"

#include "app/dialogs/KVDialog.h"
#include "storage/ProjectContext.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class BuildingsTable;
class DBItem;
class Room;
class QComboBox;
class QLineEdit;
class QPainter;
class QRect;
class TBPage;
class TClipboardStream;
class TPrintfStringStream;
namespace Ui {
class TRoomModifyForm;
}

// One distinct pair of a room's zone name and its building over the rooms of
// the open project, in the order the rooms are met.
struct ZoneNameInfoItem {
    QString Name;
    qint32 BuildingID = -1;
    friend bool operator==(const ZoneNameInfoItem &, const ZoneNameInfoItem &) = default;
};

// The summer chart's pictures, which the summer page provides: for the
// room's clipboard copy and its printouts, from a dialog that is never shown.
class RoomChartOperations {
public:
    virtual ~RoomChartOperations() = default;
    // A PNG bitmap and an SVG drawing into the stream.
    virtual void CopyChart(TClipboardStream &clip) = 0;
    // The chart with its legend as the picture "RoomDiagram", then an empty
    // paragraph.
    virtual void WriteChartRTF(TPrintfStringStream &stream) = 0;
    // Into a painter's rectangle; black and hatched unless the program
    // prints in colour.
    virtual void DrawChart(QPainter &painter, const QRect &rect) = 0;
    // A bitmap on white into a report page's rectangle.
    virtual void ChartBitmap(TBPage &page, const QRect &rect) = 0;
    virtual void PrepareChartLegend() = 0;
};

// The room dialog: the room's general data and winter heat loss on the
// frame's own pages, every other page a registered section
// (RoomDialogPage.h). Every control the user leaves is read into the room,
// the room is recalculated and every page refreshed. The dialog edits the
// room it is given; its caller hands it a working copy and takes the copy
// over only when the dialog closed with OK.
class TRoomModifyForm : public TKVDialog, public RoomDialogHost {
    Q_OBJECT
public:
    static constexpr qint32 HelpContext = 130;

    TRoomModifyForm(Room &room, const ProjectContext &context, QWidget *owner);
    ~TRoomModifyForm() override;

    // Reads the general, winter and section controls into the room; false,
    // with the message in the status line, at the first value refused.
    bool ReadControls();
    void UpdateFiltrationPanels();
    void FillZoneList();

    void OKClick();
    void CancelClick();
    void BuildingChange();
    void FunctionChange(bool fromControl);
    void PageControl1Change();
    void PageControl2Change();

    // RoomDialogHost
    Room &EditedRoom() override { return *m_room; }
    const ProjectContext &Context() const override { return m_context; }
    const BuildingsTable &Buildings() const override { return *m_buildings; }
    QWidget *DialogWidget() override { return this; }
    bool Ready() const override { return m_ready; }
    void ValueChanged() override;
    void Recalculate(bool rebuild) override;
    void RefreshResults(bool rebuild) override;
    void SetStatus(const QString &text) override;
    QWidget *PlacePage(const QString &pageName, QWidget *content) override;
    void ShowPage(const QString &pageName) override;
    int &SelectedHour() override;

    // The building reference of the room matched no building of the
    // project when the dialog opened (the room keeps it).
    bool BuildingUnresolved() const { return m_buildingUnresolved; }
    // The text of the status line.
    QString StatusText() const;
    // The room stands otherwise than it did once opened and calculated: an
    // OK without it changed no input, whatever the opening's calculation
    // gave that its stored results did not hold.
    bool RoomChanged() const;

    // The summer chart's operations; false when no page provides them.
    void SetChartOperations(RoomChartOperations *operations) { m_chartOperations = operations; }
    bool CopyChart(TClipboardStream &clip) { return m_chartOperations && (m_chartOperations->CopyChart(clip), true); }
    bool WriteChartRTF(TPrintfStringStream &stream)
    {
        return m_chartOperations && (m_chartOperations->WriteChartRTF(stream), true);
    }
    bool DrawChart(QPainter &painter, const QRect &rect)
    {
        return m_chartOperations && (m_chartOperations->DrawChart(painter, rect), true);
    }
    bool ChartBitmap(TBPage &page, const QRect &rect)
    {
        return m_chartOperations && (m_chartOperations->ChartBitmap(page, rect), true);
    }
    bool PrepareChartLegend() { return m_chartOperations && (m_chartOperations->PrepareChartLegend(), true); }

    // Kept for the program run.
    static int &UpperPageIndex();
    static std::vector<ZoneNameInfoItem> &ZoneNameTable();
    // The zone name table of the project's rooms.
    static void BuildZoneNameTable(const ProjectContext &context);
    // The registry key of the user's own room functions, below the product key.
    static QString RoomFunctionsKey();

protected:
    // A room without its size takes the focus to the field it lacks.
    void showEvent(QShowEvent *event) override;
    // Cancel, Escape and the close box: a list renaming ends first, then
    // the program's close question.
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ConnectControls();
    void FillBuildings();
    void FillFunctions();
    void ShowRoom();
    void StoreFunction();
    bool CalculateRoom(QString *failure);
    // The sizes the room lacks and the boundaries that count 0 W for an
    // input they lack, in the status line: each missing size, the first
    // boundary's warning and how many more there are. Another
    // message standing there (a value refused, a failed calculation, the
    // lost building) is not covered.
    void ShowMissingInputs();
    QWidget *PageByName(const QString &name) const;
    // The status line as high as its message's lines at its width, one
    // line while it is empty.
    void FitStatusLine();

    std::unique_ptr<Ui::TRoomModifyForm> m_ui;
    Room *m_room;
    ProjectContext m_context;
    std::unique_ptr<BuildingsTable> m_buildings;
    std::vector<std::unique_ptr<RoomDialogSection>> m_sections;
    bool m_ready = false;
    // The kinds of boundary warning this opening has shown: each comes once.
    quint8 m_boundaryWarningsShown = 0;
    bool m_buildingUnresolved = false;
    bool m_closingAccepted = false;
    RoomChartOperations *m_chartOperations = nullptr;
    // What ShowMissingInputs put into the status line last.
    QString m_gapStatus;
    // The room's record once the opening had calculated it.
    QByteArray m_openedRecord;
};

// Registers the room dialog for the room's item code and the boundaries
// page; other pages register their own sections.
void RegisterRoomDialogs();
// The room dialog on a working copy of the room: the room takes the copy
// over on OK. True on OK.
bool ModifyRoomItem(DBItem &item, QObject *owner);
