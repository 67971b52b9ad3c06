#pragma once

#include "core/CheckerItems.h"

#include "core/DBItem.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QTreeWidget;
class QWidget;
class QTreeWidgetItem;
class TDataModuleForm;
class TListHeaderFormat;
struct TListItem;

// One room of the project.
struct TRoomSumItem {
    qint32 RoomID = NoID;
    qint32 GroupID = NoID;
    QString Name;
    // Each group name followed by "\", top group first; empty at the top.
    QString Path;
    QString VentilationName;
    float Temperature = 0;
    // 0 heat load, 1 the room's own radiators, 2 the one-pipe radiators that
    // stand in the room, 3 the room's floor-heating fields.
    float Power[4] = {0, 0, 0, 0};
    // The temperatures the room's own radiators give their output at; empty
    // for a room without radiators.
    QString RadiatorTemperatures;
};

// One floor-heating field of a room.
struct FHRoomFieldsArrayItem {
    qint32 RoomID = NoID;
    qint32 GroupID = NoID;
    QString Name;
    QString Path;
    qint16 FieldNumber = 0;
    float Area = 0;
    // What the floor-heating rounds take from the field.
    float UsedArea = 0;
};

// One field entry of a floor-heating round.
struct FHRoundFieldsArrayItem {
    qint32 RoundID = NoID;
    qint32 RoomID = NoID;
    qint32 GroupID = NoID;
    QString Name;
    QString Path;
    qint16 FieldNumber = 0;
    float Area = 0;
    qint16 Recalculate = 0;
};

// One radiator of a one-pipe round.
struct OTRRadiatorsArrayItem {
    qint32 RoundID = NoID;
    qint32 GroupID = NoID;
    qint32 RoomID = NoID;
    QString Name;
    QString Path;
    float RoomTemperature = 0;
    float Power = 0;
};

// One problem of the project's error list. Kinds 1 to 4 come from the
// cross-check, 5 to 39 from the network calculation (12 to 39 are the
// network kinds).
struct TGlobalErrorItem {
    enum GraphKindValue : qint16 { GraphEdge = 0, GraphConsumer = 1, GraphNode = 2, GraphNone = 3 };

    qint32 Kind = 0;
    // The container type code of the item the entry names.
    qint16 ItemType = 0;
    qint32 GroupID = NoID;
    QString Name;
    QString Path;
    QString Text;
    qint16 GraphKind = GraphNone;
    // The network-graph object, valid while its calculated network lives.
    const void *GraphObject = nullptr;

    friend bool operator==(const TGlobalErrorItem &, const TGlobalErrorItem &) = default;
    // Column types 0 name, 1 path, 2 detail text and 3 the kind's name, in
    // display order; the first shown column is the caption.
    void FillListItem(TListItem &row, const TListHeaderFormat *format) const;
};

// The project-wide consistency checker: compact summaries of every room,
// floor-heating round and one-pipe round of the open project (CurrentProject),
// the shares the rounds take from the rooms, the cross-check of those links
// and the list of problems found. Each collection step runs only when its
// done flag is clear; writers clear the flags of what they changed and
// readers call CollectMissing, which is cheap when everything is current.
//
// The model part needs Qt Core only; the members that fill tree views, list
// views and combo boxes live in GlobalMessagesViews.cpp.
class TGlobalMessages : public CheckerRegistry {
public:
    enum DoneFlag : quint16 {
        RoomsCollected = 1 << 0,
        RoundFieldsCollected = 1 << 1,
        UsedAreasSummed = 1 << 2,
        CrossChecked = 1 << 3,
        OneTubeCollected = 1 << 4,
        OneTubeSummed = 1 << 5,
    };

    quint16 DoneFlags = 0;
    std::vector<TRoomSumItem> RoomSums;
    std::vector<FHRoomFieldsArrayItem> RoomFields;
    std::vector<FHRoundFieldsArrayItem> RoundFields;
    std::vector<OTRRadiatorsArrayItem> OneTubeRadiators;
    // The rooms' boundaries that count 0 W for an input they lack and the
    // rooms that lack a size, as the rooms registered them (BoundaryGapKind
    // and RoomSizeGapKind entries).
    std::vector<TGlobalErrorItem> BoundaryGaps;
    std::vector<TGlobalErrorItem> Errors;

    // The calculated network on display, which the main window installs:
    // whether one is shown, and the items it has loaded by type code and ID
    // (not owned by the caller).
    std::function<bool()> NetworkShown;
    std::function<DBItem *(qint16 typeCode, qint32 id)> NetworkItem;

    // Collection.
    void CollectMissing();
    void ResetAll();
    // After a list window changed items of a kind (factory type): 3 rooms,
    // 6 floor-heating rounds, 5 one-pipe rounds; others change nothing.
    void InvalidateType(qint16 factoryType);
    void ResetCollectedFlags();
    void ResetRoundFlags();
    void ResetOneTubeFlags();

    // Registration, called back by the items while they are collected.
    void AddRoomSum(qint32 roomID, qint32 groupID, const QString &name, const QString &path, float temperature,
                    float heatLoad, const QString &ventilationName) override;
    void AddRoomPower(qint32 roomID, int index, float value) override;
    void AddRoomRadiatorTemperatures(qint32 roomID, const QString &temperatures) override;
    void AddRoomField(qint32 roomID, qint32 groupID, const QString &name, const QString &path, qint16 fieldNumber,
                      float area) override;
    void AddRoundField(qint32 roundID, qint32 groupID, qint32 roomID, const QString &name, const QString &path,
                       qint16 fieldNumber, float area) override;
    void AddOneTubeRadiator(qint32 roundID, qint32 groupID, qint32 roomID, const QString &name, const QString &path,
                            float roomTemperature, float power) override;
    void AddBoundaryGap(qint32 roomID, qint32 groupID, const QString &name, const QString &path,
                        const QString &text) override;
    void AddRoomSizeGap(qint32 roomID, qint32 groupID, const QString &name, const QString &path,
                        const QString &text) override;
    // The round being edited registers itself again in place of its stored
    // entries.
    void RemoveRoundFieldEntries(qint32 roundID, DBItem &round);
    void RemoveRadiatorEntries(qint32 roundID, DBItem &round);

    // Queries.
    float RoomSum(qint32 roomID);
    float RoomTemperature(qint32 roomID) const;
    qint32 RoomIDByName(const QString &name);
    QString RoomName(qint32 roomID) const;
    QString RoomDisplayText(qint32 roomID) const;
    float UsedFieldArea(qint32 roomID, qint16 fieldNumber);
    float FreeFieldArea(qint32 roomID, qint16 fieldNumber);
    bool RoomHasFreeFieldArea(qint32 roomID);
    // The rooms the circuit feeds whose floor-heating fields give less than
    // the room needs of them (its heat loss less its radiators'), one line
    // each with the room and both figures, in the order of the circuit's
    // fields.
    QStringList RoundRoomShortfalls(qint32 roundID);
    // Appends to the list every ventilation-system name of the rooms that it
    // does not hold yet, in room order.
    void AddVentilationNames(QStringList &names) const;
    void FillVentilationNames(QComboBox *comboBox) const;

    // The floor-heating round dialog's room tree and field list.
    void FillRoomTree(QTreeWidget *treeView);
    void AddRoomNode(QTreeWidget *treeView, const QString &name, qint32 roomID, const QString &path);
    void MarkRoomTree(QTreeWidget *treeView);
    // The rows of a room's fields (data: the field number); with refill the
    // rows are made anew, otherwise the rows in place are refilled.
    void FillRoomFieldList(QList<TListItem> &rows, qint32 roomID, bool refill, bool onlyFree,
                           const TListHeaderFormat *format);
    void FillRoomFieldList(QTreeWidget *listView, qint32 roomID, bool refill, bool onlyFree,
                           const TListHeaderFormat *format);
    bool FloorHeatingFieldOfRoom(qint32 roomID, qint16 fieldNumber, std::unique_ptr<CheckerFloorHeatingField> &field,
                                 QString *roomName);
    // The room of that ID; owned tells whether the caller frees it.
    DBItem *FindRoom(qint32 roomID, bool &owned);

    // Recalculation of rounds.
    void MarkRoundsOfField(qint32 roomID, qint16 fieldNumber);
    void RecalculateMarkedRounds();
    void RecalculateFloorHeatingRounds();
    void RecalculateOneTubeRounds();

    // The error list.
    void AddError(qint32 kind, qint16 itemType, qint32 groupID, const QString &name, const QString &path,
                  const QString &text, qint16 graphKind = TGlobalErrorItem::GraphNone,
                  const void *graphObject = nullptr);
    void ClearErrors();
    void RemoveNetworkErrors();
    void RemoveNonNetworkErrors();
    bool HasErrors() const { return !Errors.empty(); }
    static bool IsNetworkKind(qint32 kind);

    // The kinds as a category tree: each kind's text (ErrorKindText) is a
    // path of categories separated by "\"; a part already standing anywhere
    // in the tree continues from that node, and the node of a kind's last
    // part carries the kind under Qt::UserRole (categories carry nothing).
    void BuildKindTree(QTreeWidget *treeView) const;
    // Collects what is missing, then gives every node " [n]": the entries of
    // its kind, or of all kinds below a category; sorts the tree by text.
    void CountKinds(QTreeWidget *treeView);
    // One row per entry of the kind, in list order; a row's data is the
    // entry's index in Errors.
    void FillErrorList(qint32 kind, QList<TListItem> &rows, const TListHeaderFormat *format) const;
    // The stored item an entry names, loaded from the open project; null when
    // it is of no kind that can be opened here, is gone or renamed, or its
    // record cannot be read. itemType receives the entry's item type. The
    // caller owns the item.
    std::unique_ptr<DBItem> LoadErrorItem(int index, qint16 &itemType) const;
    // Opens the dialog of the network-graph object an entry carries; true on
    // OK. False for an entry without one or while no network part opens it.
    bool ModifyGraphObject(QWidget *owner, int index);
    // The network calculation installs the dialogs of its graph objects
    // (edges, consumers, nodes by GraphKind).
    std::function<bool(QWidget *owner, qint16 graphKind, const void *graphObject)> ModifyGraphObjectDialog;

    // The certificate checks of the project's buildings, which the shell
    // installs; they calculate buildings, so they run only when the error
    // window is opened or refreshed (CheckCertificates), not with the
    // cross-check.
    std::function<std::vector<TGlobalErrorItem>()> CertificateProblems;
    // Runs the certificate checks again: their entries replace the earlier
    // ones and stay in the list through later cross-checks.
    void CheckCertificates();

    // The room boundaries whose copy of their structure's values is out of
    // date, which the shell installs; the cross-check lists each under
    // StaleBoundaryKind (the entry names the room, its text the boundary).
    std::function<std::vector<TGlobalErrorItem>()> StaleBoundaries;
    // The sizes stored in the project that the device catalogue lacks (pipe
    // DNs and sizes, connection sizes, the options' smallest pipe sizes),
    // which the shell installs; the cross-check lists each under
    // StoredSizeGapKind, from the opening on.
    std::function<std::vector<TGlobalErrorItem>()> StoredSizeGaps;
    // After the device catalogue may have changed: the next look at the
    // list checks the stored sizes against it again.
    void CatalogueChanged() { DoneFlags &= quint16(~CrossChecked); }

    // The kinds of the cross-check and the network calculation.
    static constexpr qint32 ErrorKindCount = 39;
    // An item whose calculation failed (CalcFailures); it keeps its results.
    static constexpr qint32 CalcFailedKind = 40;
    // A stored item whose record cannot be read (UnreadableRecords); its
    // bytes stay as stored.
    static constexpr qint32 UnreadableKind = 43;
    // A network element whose medium cannot be calculated with.
    static constexpr qint32 NetworkMediumKind = 41;
    // A network pipe that no size of its type fits; it keeps its size.
    static constexpr qint32 NetworkTubeSizeKind = 54;
    // A network pipe whose size is not a size of its pipe type.
    static constexpr qint32 NetworkTubeSizeUnknownKind = 55;
    // An expansion vessel whose coefficient its medium cannot give; it keeps
    // the coefficient it had.
    static constexpr qint32 NetworkTankCoefficientKind = 57;
    // A network calculation that came to no end stores nothing.
    static constexpr qint32 NetworkNotConvergedKind = 42;
    // A line of the certificate checks of a building's certification unit.
    static constexpr qint32 CertificateKind = 44;
    // A network element whose presetting leaves pressure unbalanced.
    static constexpr qint32 NetworkPresettingKind = 45;
    // A room boundary that carries other values than its structure has now.
    static constexpr qint32 StaleBoundaryKind = 46;
    // A room boundary of an outside kind that counts 0 W for an input it
    // lacks (Boundary::MissingInput); the entry names the room.
    static constexpr qint32 BoundaryGapKind = 47;
    // A floor-heating circuit's field that its system cannot compute and so
    // gives the circuit no heat (its circuit's CalcFailures entry).
    static constexpr qint32 RoundFieldNotComputedKind = 48;
    // A room fed by a floor-heating circuit whose fields give less than the
    // room needs of them.
    static constexpr qint32 RoundRoomShortKind = 49;
    // A room whose radiators give less than it needs of them (its heat load
    // less its floor heating and one-pipe radiators).
    static constexpr qint32 RadiatorRoomShortKind = 53;
    // A room without the floor area or the volume its heat loss needs
    // (Room::MissingSizeInputs).
    static constexpr qint32 RoomSizeGapKind = 50;
    // A size stored in the project that the device catalogue has no entry
    // for (StoredSizeGaps).
    static constexpr qint32 StoredSizeGapKind = 56;
    // The kinds in the order of the category tree.
    static const std::vector<qint32> &KindTreeOrder();
    // The text of "IDS_GLOBALERRORS+" and the kind: its category path.
    static QString ErrorKindText(qint32 kind);
    // The last part of that path.
    static QString ErrorKindName(qint32 kind);

    // The state image of a room-tree node (MarkRoomTree): 2 with free field
    // area below it, 1 without.
    static constexpr int RoomTreeStateRole = 0x0100 + 1; // Qt::UserRole + 1

private:
    // The revision of the failed calculations that the last cross-check saw.
    quint32 m_calcFailuresSeen = 0;
    // What the last certificate checks found.
    std::vector<TGlobalErrorItem> m_certificateErrors;
    void AddCertificateErrors();
    bool IsNetworkShown() const { return NetworkShown && NetworkShown(); }
    void CollectRooms(TDataModuleForm &project);
    void CollectRoundFields(TDataModuleForm &project);
    void CollectOneTubeRadiators(TDataModuleForm &project);
    void SumUsedAreas();
    void SumOneTubeOutputs();
    void CrossCheck();
    const TRoomSumItem *FindRoomSum(qint32 roomID) const;
    // The lines of RoundRoomShortfalls from the sums collected so far.
    QStringList ShortRoomsOf(qint32 roundID) const;
    // The rooms whose radiators give less than the room needs of them, as
    // RadiatorRoomShortKind entries.
    void AddRadiatorShortfalls();
    FHRoomFieldsArrayItem *FindRoomField(qint32 roomID, qint16 fieldNumber);
};

// The program's one checker.
TGlobalMessages &GlobalMessages();

// A number as the cross-check writes it: at most one decimal ("0.#"), with
// the language's decimal separator.
QString CheckerNumberText(float value);
