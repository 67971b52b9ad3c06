#pragma once

#include <QString>

class TStream;

// What a stored item needs of the container that holds it: the bytes of the
// container's current entry. The item container of the storage layer
// implements it; the item base knows nothing else of containers.
class ItemContainer {
public:
    virtual ~ItemContainer() = default;

    // Copies the current entry's bytes into the stream at its position.
    virtual void ReadCurrentItem(TStream &stream) = 0;
    // Makes the stream's whole content the current entry's bytes.
    virtual void WriteCurrentItem(TStream &stream) = 0;
    // Hooks around a replacement of an item's data.
    virtual void BeforeModify() = 0;
    virtual void NoOperation() = 0;
    // Marks the current entry as changed.
    virtual void MarkCurrentChanged() = 0;
    // The file the entries come from, named in read errors; empty when none.
    virtual QString SourceFileName() const { return QString(); }
    // True for a database (materials, structures, devices), whose notices
    // name a database rather than a project.
    virtual bool HoldsDatabase() const { return false; }
    // The current entry's type, group and identifier, for the error list;
    // false when the container cannot tell.
    virtual bool CurrentEntryPlace(qint16 &type, qint32 &group, qint32 &id) const { return false; }
    // Why the current entry's record cannot be read, when the container
    // found it damaged (and told so) already; empty otherwise.
    virtual QString CurrentRecordDamage() const { return QString(); }
};
