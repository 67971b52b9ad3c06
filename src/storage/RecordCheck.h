#pragma once

#include "core/ItemContainer.h"
#include "core/Stream.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

class DBItem;
class TDataModuleForm;

// One record held apart from its container, as the item base asks for it:
// an item loads from it, and what the item writes back is dropped.
class HeldRecord : public ItemContainer {
public:
    HeldRecord() = default;
    explicit HeldRecord(QByteArray bytes) : Bytes(std::move(bytes)) {}
    QByteArray Bytes;
    void ReadCurrentItem(TStream &s) override { s.Write(Bytes.constData(), Bytes.size()); }
    void WriteCurrentItem(TStream &) override {}
    void BeforeModify() override {}
    void NoOperation() override {}
    void MarkCurrentChanged() override {}
};

// A record of a container that its kind cannot take as whole, with its place.
struct DamagedRecord {
    qint16 Type = 0;
    qint32 GroupID = 0;
    qint32 ID = 0;
    QString Name;
    QString Kind;    // the kind's class name ("Room", "ProjektData", ...)
    qint32 Offset = 0; // of the record in the file
    qint32 Length = 0;
    QString Message; // what is wrong, then where
};

// What one record's check found: empty when the record is whole.
// A record is whole when
// - it is not empty (an item's record always holds at least its version),
// - its kind reads it to its end (the reader's own framing checks),
// - written back by its kind it gives the same bytes, where it is of the
//   version the kind writes (a part missing, repeated, moved or of another
//   tag of the same record reads, but does not write back the same),
// - it is not a record of the version the kind writes whose version word
//   was lowered (read as that version it writes back exactly, read as the
//   older one it does not),
// - every field with a physical range (core/FieldRanges.h) lies within it,
// - where it is of the version the kind writes, the results it stores beside
//   the lists they were computed from agree with those lists (the kind's
//   stored-results check, below).
// The messages name the kind and the offset in the record.
QString CheckItemRecord(qint16 factoryType, const QString &name, qint32 id, const QByteArray &bytes);
QString CheckProjektDataRecord(const QByteArray &bytes);
QString CheckProjektOptionsRecord(const QByteArray &bytes);

// What a record holds twice: results stored beside the list they were
// computed from (a structure's U value and masses from its layers). A list
// element lost or repeated leaves a record that is laid out well, but whose
// stored results no longer follow from its lists. The check gets the item as
// its record read, may change it (it is thrown away), and answers a text
// naming what disagrees, or an empty one. The kind's module registers it.
using StoredResultsCheck = std::function<QString(DBItem &item)>;
void RegisterStoredResultsCheck(qint16 factoryType, StoredResultsCheck check);

// What the container's checksum list (storage/ContainerFormat.h) shows:
// each entry whose bytes or length differ from what the list holds for it,
// and, on the list's own entry, a list that is damaged or names entries the
// table lacks. Nothing for a table without a list, or with a list of a
// version this program does not know. Shows nothing.
std::vector<DamagedRecord> CheckRecordChecksumsOf(const TDataModuleForm &container);

// Checks every live record of the container's table: first against the
// checksum list (CheckRecordChecksumsOf), then each record whose kind is
// known (the registered item kinds, the project data and the options) by
// its kind; of a record both refuse, the kind's message is told, which says
// more of what is wrong. The records that are not whole, in table order.
// Shows nothing.
std::vector<DamagedRecord> CheckContainerRecords(TDataModuleForm &container);

// Checks the container's records and marks those that are not whole as
// damaged in it: it then opens read-only, each is listed with the
// unreadable records of the error list and told (one message each), and
// reading one of them raises rather than give its kind's empty item.
// Returns the records marked.
std::vector<DamagedRecord> CheckAndMarkContainerRecords(TDataModuleForm &container);
