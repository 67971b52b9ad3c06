#pragma once

#include <QString>

class QObject;
class THydraulic;
class TUsedMaterial;

// What an item that hangs in a network as consumers gives the graph: the
// hydraulic data of each of its consumer records. A consumer of known power,
// a heat changer (its primary side) and a pressure limiter give one record; a
// room gives one per radiator, and floor-heating and one-pipe rounds one each,
// when their classes implement it.
class GraphConsumerItem {
public:
    virtual ~GraphConsumerItem() = default;
    // The records the item gives a network calculated in the mode; 0 keeps
    // the item out of the network (an inactive mode, a heating cartridge, a
    // room in cooling).
    virtual int GraphConsumerCount(int mode) = 0;
    // Record k's hydraulic data; null for k outside the records.
    virtual THydraulic *GraphConsumerHydraulic(int k) = 0;
    // Record k's own text (a radiator's); empty for the others.
    virtual QString GraphConsumerText(int k) const { return (void)k, QString(); }
    // Water the record holds besides its pipe (radiators), litres.
    virtual double GraphConsumerWaterContent(int k) const { return (void)k, 0.0; }
    // The bill-of-materials lines of record k.
    virtual void CollectGraphConsumerMaterials(int k, TUsedMaterial &list) = 0;
    // Record k's dialog on a copy that replaces it only on OK.
    virtual bool ModifyGraphConsumer(int k, QObject *owner) = 0;
};
