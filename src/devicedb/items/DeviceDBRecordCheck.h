#pragma once

#include <QString>
#include <QStringList>

class TDeviceDataModuleForm;

// What the opening's check of a device database found.
struct DeviceDBRecordFindings {
    // One text per damaged item: what is wrong with the item's kind and
    // name, then the file and the record's place in it.
    QStringList Damaged;
    // The items whose record is of a newer version than their kind reads.
    QStringList Unread;
};

// Reads every item record of the store once, as its kind reads it, when the
// database opens: a record its kind cannot read (cut short, its bytes
// changed, a value refused) is marked damaged in the store, which then
// stays read-only and raises the message where the record is read, and all
// are told in one box in the database's words, naming the file and the
// items (the store keeps the box's text for automation). A record of a
// newer version is not damage: the store keeps its bytes as they are and
// writes them back, and it is told once as the database's. The kinds'
// lists (the hierarchy records) are not checked here: their reader gives
// what it can and names what it lacks where a list is read.
DeviceDBRecordFindings CheckAndMarkDeviceDBRecords(TDeviceDataModuleForm &store);
