#pragma once

#include "core/ItemContainer.h"
#include "core/Stream.h"
#include "platform/Xml.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class ChunkReadWatch;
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
    QString Kind;    // the kind's class name ("Room", "ProjektData", ...), empty for a type no kind takes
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
// - where it claims an older version, it is a record of that version as
//   that version wrote it: each chunk read to its last byte, none that no
//   reader takes, no text in today's form (core/Stream.h, ChunkReadWatch);
//   its messages then say "version N",
// - chunks the kind does not read are told (unreadData of
//   CheckContainerRecords); the rest is still checked whole,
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

// The check of a project record that no item kind reads but a module of
// its own (the network list, type 60): it gets the record's bytes (never
// empty: an empty record is damage, told before it is asked) and answers
// the problem with the offset in the record, or an empty text; it may
// raise the read error. Kind names the record in messages ("Network"). The
// module registers it at start-up; CheckContainerRecords runs it.
using ProjectRecordBytesCheck = std::function<QString(const QByteArray &bytes)>;
void RegisterProjectRecordCheck(qint16 type, const QString &kind, ProjectRecordBytesCheck check);
// The registered check of the type on the bytes; empty for a type none is
// registered for.
QString CheckProjectRecordBytes(qint16 type, const QByteArray &bytes);

// The problem of a record of an older version read under the watch (see
// ChunkReadWatch, core/Stream.h): a chunk not read to its last byte, or a
// text in the current form; empty for none. For the registered checks.
QString OlderVersionRecordProblem(const ChunkReadWatch &watch, const QString &kind, qint16 version);

// The first value of the XML form that write makes (below the node it is
// given) that lies outside its field's range (core/FieldRanges.h), as a
// problem of the kind ("Network \"Main\""); an empty text when every value
// holds. A record's own check uses it for what it holds.
QString CheckXmlFormRanges(const QString &kind, const std::function<void(XmlNode)> &write);

// The offset of the first byte in which the two records differ; the shorter
// one's length where one begins the other.
qint64 FirstDifference(const QByteArray &a, const QByteArray &b);

// What a record stores that its XML form leaves out (a boundary's glazing
// values where its type has no glass): the kind's check gets the item as its
// record read and answers the first value outside its range, as
// CheckStoredFieldValue names it, or an empty text. The kind's module
// registers it; it runs for records of every version.
using StoredValuesCheck = std::function<QString(const DBItem &item)>;
void RegisterStoredValuesCheck(qint16 factoryType, StoredValuesCheck check);

// What a record lists that may stand in it once (a building's zones): the
// kind's check gets the item as its record read and answers a text naming
// the entry listed twice, or an empty one. The kind's module registers it;
// it runs for records of every version.
using ListedOnceCheck = std::function<QString(const DBItem &item)>;
void RegisterListedOnceCheck(qint16 factoryType, ListedOnceCheck check);

// What the container's checksum list (storage/ContainerFormat.h) shows:
// each entry whose bytes or length differ from what the list holds for it,
// and, on the list's own entry, a list that is damaged or names entries the
// table lacks. Nothing for a table without a list, or with a list of a
// version this program does not know. Shows nothing.
std::vector<DamagedRecord> CheckRecordChecksumsOf(const TDataModuleForm &container);

// Checks every live record of the container's table: first against the
// checksum list (CheckRecordChecksumsOf), then each record whose kind is
// known (the registered item kinds, the project data and the options, and
// in a project the records with a registered project record check) by
// its kind; of a record both refuse, the kind's message is told, which says
// more of what is wrong. The records that are not whole, in table order.
// Shows nothing.
// Where unreadData is given, it gets the records that are whole but hold
// chunks their kind does not read (a newer program's data).
std::vector<DamagedRecord> CheckContainerRecords(TDataModuleForm &container, QStringList *unreadData = nullptr);

// The version a record claims, as its place tells it ("változat 12").
QString RecordVersionText(qint16 version);

// The line that says where a damaged record lies: the file, the record's
// kind and name, its offset in the file and its length, in the interface's
// words (IDS_RECORDPLACEINFILE).
QString RecordPlaceInFile(const QString &file, const QString &record, qint64 offset, qint64 length);

// The words before a damaged record's message: the file opens read-only,
// named as a database or a project as the container is.
QString RecordDamagedText(const TDataModuleForm &container);

// Checks the container's records and marks those that are not whole as
// damaged in it: it then opens read-only, each is listed with the
// unreadable records of the error list and told (one message each), and
// reading one of them raises rather than give its kind's empty item.
// In a project, records that hold data this version does not read make it
// read-only too (MarkUnreadData), told once with the records that hold it;
// a database keeps such data and writes it back. A project's opening runs
// it, a database's opening (TDataModuleForm) runs it itself. Returns the
// records marked damaged.
std::vector<DamagedRecord> CheckAndMarkContainerRecords(TDataModuleForm &container);
