#pragma once

#include "core/Messages.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QObject;
class TStream;

// One directory entry of the device-database store, in memory.
struct TDeviceDBTableItem {
    // 'A' stored, 'C' created or changed since the last save, 'D' deleted.
    char State = 'A';
    // The item type (1 to 14), or the item type with the hierarchy bit set.
    qint16 Type = 0;
    QString Name;
    // Only the day is kept in the file.
    QDate Date = QDate(1901, 1, 1);
    // Position and length of the record's bytes in the file.
    qint32 Offset = 0;
    qint32 Size = 0;
    // The store's memory buffer that holds the bytes; -1 when they lie in the file.
    int MemoryBuffer = -1;
};

// The device database: one file holding a directory of named records, each an
// opaque blob found by an item type and a name. Item records are appended to
// the file at once, hierarchy records stay in memory, and the directory reaches
// the file only when the store is saved, which rewrites the whole file and
// keeps the previous one as ".bak". A plain class despite its name.
//
// The store refuses a file that is not a sound store (wrong magic, a directory
// or record past the end of the file, a negative count, a looping block chain):
// it says so once, starts empty and never writes that file, so the user's
// catalogue is not lost to the next save. Changes made meanwhile are kept in
// memory.
class TDeviceDataModuleForm {
public:
    static constexpr int MaxNameLength = 64;
    static constexpr int MemoryBufferCount = 32;
    static constexpr qint16 HierarchyFlag = 0x4000;
    // The size of one directory entry and of the empty store in the file.
    static constexpr int EntrySize = 145;
    static constexpr int OldEntrySize = 80;
    static constexpr int EmptyStoreSize = 26;

    // The ten caches of loaded catalogue items, in the order ClearCaches
    // empties them.
    enum class Cache {
        Radiators,
        Pipes,
        Resistances,
        Media,
        Valves,
        Insulations,
        DiffPressureControllers,
        OverflowValves,
        PointResistances,
        ExtraData,
        Count
    };

    // Opens the file (creating an empty store when there is none) and reads its
    // directory. Problems are shown to the user with the owner as parent.
    TDeviceDataModuleForm(QObject *owner, const QString &folder, const QString &fileName);
    // Does not save.
    ~TDeviceDataModuleForm();
    TDeviceDataModuleForm(const TDeviceDataModuleForm &) = delete;
    TDeviceDataModuleForm &operator=(const TDeviceDataModuleForm &) = delete;

    // Makes the entry of that type and name (cut to 64 characters) current;
    // true when there is one and it is not deleted.
    bool FindItem(qint16 type, const QString &name);
    // Adds an empty changed entry, or empties the one of that type and name,
    // and makes it current.
    void CreateItem(qint16 type, const QString &name);
    // Appends the current record's bytes to the stream at its position;
    // nothing when there is no current entry or it is empty. Raises when the
    // bytes cannot be read from the file, so a load never works on a short blob.
    void ReadCurrentItem(TStream &stream);
    // Makes the whole stream the current record's bytes. A record that cannot
    // be appended to the file is kept in memory until the next save, and the
    // user is told once; false only when there is no current entry.
    bool WriteCurrentItem(TStream &stream);
    QDate GetCurrentDate() const;
    void SetCurrentDate(const QDate &date);
    void MarkCurrentChanged();
    void DeleteCurrent();
    void DeleteAll();
    QString GetFileName() const { return m_fileName; }
    // Rewrites the file when the store holds changes. The new file is written
    // beside the old one and replaces it only when every byte reached the disk;
    // otherwise the user is told, the old file and its backup stay as they
    // were and the store keeps its changes. True when nothing is left unsaved.
    bool Save();
    // Empties the caches of loaded catalogue items, so that the next request
    // loads each item again from the store.
    void ClearCaches();

    // Each cache registers its clear function under its place in the order.
    static void RegisterCache(Cache cache, std::function<void()> clear);
    static void UnregisterCache(Cache cache);

    // The name as the directory keeps it (cut to MaxNameLength units).
    static QString StoredName(const QString &name);
    static bool IsHierarchyType(qint16 type) { return (type & 0xF000) == HierarchyFlag; }
    static QDate DefaultDate() { return QDate(1901, 1, 1); }

    const QList<TDeviceDBTableItem> &Directory() const { return m_directory; }
    // The position of the current entry in the directory; -1 when none.
    int CurrentIndex() const { return m_current; }
    bool IsChanged() const { return m_changed; }
    // True when the file was refused or holds a damaged record: the store
    // never writes it.
    bool IsReadOnly() const { return m_readOnly; }
    // Why the file was refused (the message the user was shown at the
    // opening, with the file and the offset where its directory failed);
    // empty when it was not.
    const QString &RefusalText() const { return m_refusal; }

    // A record that its kind could not read whole (the opening's check,
    // devicedb/items/DeviceDBRecordCheck.h): the store turns read-only, so
    // that no save writes over what it could not read, and reading the entry
    // raises with the message rather than hand its kind a partly read record.
    void MarkRecordDamaged(qint16 type, const QString &name, const QString &message);
    bool HasDamagedRecords() const { return !m_damaged.isEmpty(); }
    // The damage the opening told, as its box said it; empty when none.
    // Automation tells it to the first command that reads the store.
    const QStringList &DamageNotices() const { return m_damageNotices; }
    void AddDamageNotice(const QString &text) { m_damageNotices.append(text); }
    // How many records have been read from the store so far.
    quint64 RecordReads() const { return m_reads; }

private:
    using Key = std::pair<qint16, QString>;

    void ReadDirectory();
    void AddReadEntry(const TDeviceDBTableItem &entry);
    TDeviceDBTableItem *CurrentEntry();
    const TDeviceDBTableItem *CurrentEntry() const;
    void RebuildIndex();
    // A free memory buffer in [first, last), grown at the end when last is -1;
    // -1 when there is none.
    int TakeBuffer(int first, int last);
    void FreeBuffer(int &index);
    bool AppendToFile(TDeviceDBTableItem &entry, const QByteArray &bytes, QString &error);
    // Writes the store file from the directory, keeping the old file as ".bak"
    // when backup is set; on failure nothing on disk changes.
    bool WriteStoreFile(const QList<TDeviceDBTableItem> &entries, bool backup, QString &error,
                        QString &backupError);
    QString MessageText(const char *key, const QString &detail) const;
    void Report(const char *key, const QString &detail = QString(), int flags = MB_ICONSTOP | MB_OK) const;

    QObject *m_owner;
    QString m_fileName;
    QList<TDeviceDBTableItem> m_directory;
    QHash<Key, int> m_index;
    bool m_changed = false;
    int m_current = -1;
    bool m_readOnly = false;
    QString m_refusal;
    QHash<Key, QString> m_damaged;
    QStringList m_damageNotices;
    quint64 m_reads = 0;
    // A failed append has been reported since the last successful save.
    bool m_writeErrorShown = false;
    // The first MemoryBufferCount buffers serve hierarchy records; the ones
    // after them hold records that could not reach the file.
    std::vector<std::unique_ptr<QByteArray>> m_buffers;
};
