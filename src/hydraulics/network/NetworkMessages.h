#pragma once

#include "core/SafeFormat.h"

#include <QString>

#include <vector>

// The consistency-checker kinds that a network calculation raises; the
// element error bits add 23 + bit (HydraulicCalc.h).
enum NetworkMessageKind : qint32 {
    MsgUnconnectedConsumer = 5,
    MsgOneConnectionFound = 6,
    MsgConsumerInOneTree = 7,
    MsgUnconnectedSection = 8,
    MsgDeadEnd = 9,
    MsgLoop = 10,
    MsgUnplacedPoint = 11,
    MsgNoReferencePoint = 12,
    MsgOutsideRegulator = 13,
    MsgOverlappingRegulators = 14,
    MsgOtherMedium = 15,
    MsgOtherForwardTemperature = 16,
    MsgUnknownFitting = 17,
    MsgFittingDoesNotFit = 18,
    MsgNoMainDirection = 19,
    MsgNoFittingSize = 20,
    MsgRegulatorNotSet = 21,
    MsgLimiterOpens = 22,
    // The pressure distribution or a nesting of regulators or valves came to
    // no end: nothing of the calculation is stored.
    MsgNotConverged = 42,
    // A presetting leaves more of the pressure to throttle unbalanced than
    // its tolerance.
    MsgPresettingImbalance = 45,
    // A vessel whose coefficient its medium cannot give keeps the one it had
    // (TExpansionTank::CoefficientMediumUnknown).
    MsgTankCoefficient = 57,
};

// A graph record that a checker entry names, held by value: which network of
// the calculation (the indices into SubNetworks from the primary network
// down), the kind of record and where it stands. Copies of networks keep
// their records where they were, so such a reference stays valid for as long
// as the calculation does, however the networks are copied.
struct NetworkRecordRef {
    enum RecordKind : qint16 { Edge = 0, Consumer = 1, Node = 2, None = 3 };
    qint16 Kind = None;
    std::vector<int> SubNetworkPath;
    // Edges and nodes: the tree and the node (an edge is its node's).
    qint16 Tree = -1;
    // The node, or the consumer record.
    qint32 Index = -1;

    friend bool operator==(const NetworkRecordRef &, const NetworkRecordRef &) = default;
};

// One consistency-checker entry of a network calculation.
struct NetworkMessage {
    qint32 Kind = 0;
    qint16 ItemType = 0;
    qint32 GroupID = -1;
    QString Name;
    // The item's project tree path, "\" after each group.
    QString Path;
    QString Text;
    NetworkRecordRef Record;

    friend bool operator==(const NetworkMessage &, const NetworkMessage &) = default;
};

// The note of an entry of the kind for the error list: what is wrong, from
// the facts the check knows, and where to mend it ("IDS_NETWORKERRORNOTE+"
// and the kind, filled with the facts in order).
QString NetworkErrorNote(qint32 kind, const QList<FormatArg> &facts = {});

// Whether a kind is one of the calculation's (12 to 39, the medium kind, the
// non-convergence kind, the presetting's imbalance and the vessel's
// coefficient): those go at the start of every calculation of a
// primary network, the structural ones of the graph build stay.
bool IsNetworkCalculationKind(qint32 kind);

// Where a network calculation puts its checker entries. The application
// hands them on to the project's consistency checker; the calculation's own
// list keeps them otherwise (tests, tools).
class NetworkMessages {
public:
    virtual ~NetworkMessages() = default;
    // Adds the entry unless an equal one is listed.
    virtual void AddError(const NetworkMessage &message) = 0;
    // Empties the list (before a primary network's graph is built).
    virtual void ClearAll() = 0;
    // Removes the calculation's kinds (IsNetworkCalculationKind).
    virtual void RemoveNetworkErrors() = 0;
};

class NetworkMessageList : public NetworkMessages {
public:
    std::vector<NetworkMessage> Entries;

    void AddError(const NetworkMessage &message) override;
    void ClearAll() override { Entries.clear(); }
    void RemoveNetworkErrors() override;
    int Count(qint32 kind) const;
    // The first entry of the kind, null when none.
    const NetworkMessage *First(qint32 kind) const;
};
