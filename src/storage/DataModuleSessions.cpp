// Change sessions, undo, redo and packing of the item container.

#include "DataModuleForm.h"

#include "ContainerFileIO.h"
#include "ContainerHooks.h"

#include "core/DebugFlags.h"
#include "core/Exception.h"
#include "core/Languages.h"
#include "core/Messages.h"

#include <QDebug>
#include <QHash>
#include <QtEndian>

#include <cstring>

bool TDataModuleForm::NetworkMode() const
{
    const ContainerShell &shell = CurrentContainerShell();
    return shell.NetworkMode && shell.NetworkMode();
}

void TDataModuleForm::NameSession(const QString &name)
{
    if (!m_sessionOpen)
        m_session.Name = name;
}

void TDataModuleForm::CommitIfNoSession()
{
    if (!m_sessionOpen && m_changed)
        Commit();
}

void TDataModuleForm::BeginSession(const QString &name)
{
    if (m_sessionOpen && m_changed)
        Commit();
    m_sessionOpen = true;
    m_sessionMarks.clear();
    m_changedBeforeSession = m_changed;
    m_session.Name = name;
}

void TDataModuleForm::NameOpenSession(const QString &name)
{
    if (m_sessionOpen)
        m_session.Name = name;
}

void TDataModuleForm::AbortSession()
{
    if (!m_sessionOpen)
        return;
    m_sessionOpen = false;
    for (const QString &key : m_sessionMarks)
        m_onceMarks.erase(key);
    m_sessionMarks.clear();
    if (!m_changed)
        return;
    // What the session wrote stays in the image unreferenced; the next save
    // or pack leaves it behind.
    ReadTableAt(m_session.TableOffset, true);
    m_changed = m_changedBeforeSession;
}

void TDataModuleForm::EndSession()
{
    m_sessionOpen = false;
    m_sessionMarks.clear();
    if (m_changed)
        Commit();
}

void TDataModuleForm::Commit()
{
    m_undo.prepend(m_session);

    // Deleted entries leave the table (their data stays in the image for the
    // older tables); the others are plain live entries again.
    qsizetype kept = 0;
    qsizetype current = -1;
    qsizetype saved = -1;
    for (qsizetype i = 0; i < qsizetype(m_table.size()); ++i) {
        TProjektDBTableItem &e = m_table[size_t(i)];
        if (e.IsDeleted())
            continue;
        e.State = 'A';
        if (i == m_current)
            current = kept;
        if (i == m_saved)
            saved = kept;
        if (kept != i)
            m_table[size_t(kept)] = std::move(e);
        ++kept;
    }
    m_table.resize(size_t(kept));
    m_current = current;
    m_saved = saved;

    try {
        // Every table block carries the checksum list of its own state.
        const TProjektDBTableItem none;
        const TProjektDBTableItem currentKey = m_current >= 0 ? m_table[size_t(m_current)] : none;
        const TProjektDBTableItem savedKey = m_saved >= 0 ? m_table[size_t(m_saved)] : none;
        PutRecordChecksums(m_image, m_table, &m_checksums);
        if (m_current >= 0)
            m_current = FindKey(currentKey.Type, currentKey.GroupID, currentKey.Name);
        if (m_saved >= 0)
            m_saved = FindKey(savedKey.Type, savedKey.GroupID, savedKey.Name);
        if (m_image.capacity() < m_image.size() + TableBlockSize(qint64(m_table.size())))
            m_image.reserve(std::max<qint64>(m_image.size() + TableBlockSize(qint64(m_table.size())),
                                             2 * m_image.capacity()));
        const qint64 at = AppendTableBlock(m_image, m_table);
        PokeInt32(m_image, ContainerMagicSize, qint32(at));
        m_session.TableOffset = qint32(at);
        m_workingCopyHeaderStale = true;
    } catch (const Exception &e) {
        // The undo entry stands; the table offset keeps its former value.
        ShowMessageBox(nullptr, e.Message(), MB_ICONEXCLAMATION, QString());
    }
    SyncWorkingCopy();
    m_changed = false;
    m_droppedSessions += qint32(m_redo.size());
    m_redo.clear();
    if (m_undo.size() > MaxSessions || m_droppedSessions > MaxSessions) {
        while (m_undo.size() > KeptSessions)
            m_undo.removeLast();
        Pack();
    }
    if (const auto &enable = CurrentContainerShell().SetSaveEnabled)
        enable(IsModified());
}

bool TDataModuleForm::SwitchTable(QList<TProjektSessionItem> &from, QList<TProjektSessionItem> &to)
{
    const TProjektSessionItem step = from.takeFirst();
    to.prepend(TProjektSessionItem{step.Name, m_session.TableOffset});
    m_session = step;
    ReadTableAt(step.TableOffset, true);
    // The header names the state on show, so that the working copy and a copy
    // of the image open as the user sees the container now.
    if (step.TableOffset >= ContainerHeaderSize && step.TableOffset < m_image.size()) {
        PokeInt32(m_image, ContainerMagicSize, step.TableOffset);
        m_workingCopyHeaderStale = true;
        SyncWorkingCopy();
    }
    if (const auto &refresh = CurrentContainerShell().RefreshWindows)
        refresh();
    return true;
}

bool TDataModuleForm::UndoRefused(const QList<TProjektSessionItem> &list, UndoCaller caller) const
{
    return m_sessionOpen || list.isEmpty() || (caller != UndoCaller::Network && NetworkMode());
}

bool TDataModuleForm::Undo(UndoCaller caller)
{
    if (UndoRefused(m_undo, caller))
        return false;
    return SwitchTable(m_undo, m_redo);
}

bool TDataModuleForm::Redo(UndoCaller caller)
{
    if (UndoRefused(m_redo, caller))
        return false;
    return SwitchTable(m_redo, m_undo);
}

bool TDataModuleForm::UndoCaption(QString &name, UndoCaller caller) const
{
    if (UndoRefused(m_undo, caller))
        return false;
    name = m_undo.first().Name;
    return true;
}

bool TDataModuleForm::RedoCaption(QString &name, UndoCaller caller) const
{
    if (UndoRefused(m_redo, caller))
        return false;
    name = m_redo.first().Name;
    return true;
}

TDataModuleForm::TableMark TDataModuleForm::MarkTable() const
{
    return TableMark{m_table, m_current, m_saved, m_changed};
}

void TDataModuleForm::ReturnToMark(TableMark mark)
{
    m_table = std::move(mark.Table);
    m_current = mark.Current;
    m_saved = mark.Saved;
    m_changed = mark.Changed;
}

namespace {

// Copies one table into the packed image: its block at the end, then the data
// that no table copied before it has brought along. Entries keep their order;
// their offsets become those of the packed image.
using OffsetMap = QHash<qint32, qint32>;

qint32 CopyTable(QByteArray &packed, std::vector<TProjektDBTableItem> &table, const QByteArray &old,
                 OffsetMap &offsets)
{
    const qint64 at = packed.size();
    qint64 next = at + TableBlockSize(qint64(table.size()));
    std::vector<qint32> from(table.size(), 0);
    for (size_t i = 0; i < table.size(); ++i) {
        TProjektDBTableItem &e = table[i];
        if (e.Length < 1) {
            e.Offset = 0;
            continue;
        }
        if (e.Offset < 0 || qint64(e.Offset) + e.Length > old.size())
            throw Exception(Languages().TextOrKey(QStringLiteral("IDS_DATAREADERROR")));
        from[i] = e.Offset;
        auto known = offsets.constFind(e.Offset);
        if (known != offsets.constEnd()) {
            e.Offset = known.value();
        } else {
            if (next + e.Length > MaxContainerSize)
                throw Exception(Languages().TextOrKey(QStringLiteral("IDS_CONTAINERTOOLARGE")));
            offsets.insert(e.Offset, qint32(next));
            e.Offset = qint32(next);
            next += e.Length;
        }
    }
    AppendTableBlock(packed, table);
    packed.reserve(next);
    for (size_t i = 0; i < table.size(); ++i) {
        const TProjektDBTableItem &e = table[i];
        if (e.Length > 0 && e.Offset >= packed.size())
            packed.append(old.constData() + from[i], e.Length);
    }
    return qint32(at);
}

// The number of records of a block as this system writes it: marker 'f',
// current-layout records in strict table order, data inside the image. -1 for
// any other block, which is then read record by record.
qint64 OwnBlockRecords(const QByteArray &old, qint32 t)
{
    const char *d = old.constData();
    const qint64 size = old.size();
    if (t < ContainerHeaderSize || t + 6 > size || d[t] != TableBlockMarker)
        return -1;
    qint64 n = 0;
    const char *previous = nullptr;
    for (qint64 pos = t + 5;; pos += TableRecordSize, ++n) {
        if (pos >= size)
            return -1;
        const char state = d[pos];
        if (state == TableBlockEnd)
            return n;
        if ((state != 'A' && state != 'C' && state != 'D') || pos + TableRecordSize > size)
            return -1;
        const char *r = d + pos;
        const qint32 offset = qFromLittleEndian<qint32>(r + 77);
        const qint32 length = qFromLittleEndian<qint32>(r + 81);
        if (length < 0 || (length > 0 && (offset < 0 || qint64(offset) + length > size)))
            return -1;
        if (previous) {
            // Type and group compare as signed numbers, then the name unit by unit.
            const qint16 t0 = qFromLittleEndian<qint16>(previous + 1), t1 = qFromLittleEndian<qint16>(r + 1);
            const qint32 g0 = qFromLittleEndian<qint32>(previous + 3), g1 = qFromLittleEndian<qint32>(r + 3);
            int order = t0 != t1 ? (t0 < t1 ? -1 : 1) : g0 != g1 ? (g0 < g1 ? -1 : 1) : 0;
            for (int k = 0; order == 0 && k < 33; ++k) {
                const quint16 u0 = qFromLittleEndian<quint16>(previous + 7 + 2 * k);
                const quint16 u1 = qFromLittleEndian<quint16>(r + 7 + 2 * k);
                if (u0 != u1)
                    order = u0 < u1 ? -1 : 1;
                else if (u0 == 0)
                    break;
            }
            if (order >= 0)
                return -1;
        }
        previous = r;
    }
}

// CopyTable for a block of our own: copied as bytes, only its offsets mapped.
qint32 CopyOwnBlock(QByteArray &packed, const QByteArray &old, qint32 t, qint64 n, OffsetMap &offsets)
{
    const qint64 at = packed.size();
    const qint64 blockSize = TableBlockSize(n);
    if (at + blockSize > MaxContainerSize)
        throw Exception(Languages().TextOrKey(QStringLiteral("IDS_CONTAINERTOOLARGE")));
    packed.append(old.constData() + t, blockSize);
    qint64 next = at + blockSize;
    std::vector<std::pair<qint32, qint32>> copies; // old offset, length
    for (qint64 i = 0; i < n; ++i) {
        char *r = packed.data() + at + 5 + i * TableRecordSize;
        const qint32 offset = qFromLittleEndian<qint32>(r + 77);
        const qint32 length = qFromLittleEndian<qint32>(r + 81);
        qint32 mapped = 0;
        if (length > 0) {
            auto known = offsets.constFind(offset);
            if (known != offsets.constEnd()) {
                mapped = known.value();
            } else {
                if (next + length > MaxContainerSize)
                    throw Exception(Languages().TextOrKey(QStringLiteral("IDS_CONTAINERTOOLARGE")));
                mapped = qint32(next);
                offsets.insert(offset, mapped);
                copies.emplace_back(offset, length);
                next += length;
            }
        }
        qToLittleEndian<qint32>(mapped, r + 77);
    }
    packed.reserve(next);
    for (const auto &[offset, length] : copies)
        packed.append(old.constData() + offset, length);
    return qint32(at);
}

void WriteDebugCopy(const QString &name, const QByteArray &image)
{
    QString error;
    const QString target = FirstFreeFileName(name);
    if (!ReplaceFileContents(target, image, QString(), &error))
        qWarning().noquote() << "pack backup" << target << ":" << error;
}

} // namespace

void TDataModuleForm::Pack()
{
    const QString target = WriteTarget();
    const bool backup = IsDebugFlagSet(QStringLiteral("PackBackup"));
    if (backup)
        WriteDebugCopy(target + QStringLiteral(".beforepack"), m_image);

    // Built aside: if anything fails the container keeps its image and history.
    QByteArray packed;
    packed.append(ContainerMagic(m_kind));
    packed.resize(ContainerHeaderSize);
    PokeInt32(packed, ContainerMagicSize, ContainerHeaderSize);
    OffsetMap offsets;
    offsets.reserve(qsizetype(m_table.size()) * 2);
    QList<qint32> undoOffsets(m_undo.size(), -1);
    std::vector<TProjektDBTableItem> current = m_table;
    qint32 currentOffset = -1;
    try {
        for (qsizetype k = m_undo.size() - 1; k >= 0; --k) {
            const qint64 own = OwnBlockRecords(m_image, m_undo[k].TableOffset);
            if (own >= 0) {
                undoOffsets[k] = CopyOwnBlock(packed, m_image, m_undo[k].TableOffset, own, offsets);
                continue;
            }
            TableReadProblem problem;
            std::vector<TProjektDBTableItem> table = ReadTable(m_image, m_undo[k].TableOffset, problem);
            if (problem.Damaged)
                throw Exception(Languages().TextOrKey(QStringLiteral("IDS_DATAREADERROR")));
            undoOffsets[k] = CopyTable(packed, table, m_image, offsets);
        }
        currentOffset = CopyTable(packed, current, m_image, offsets);
        PokeInt32(packed, ContainerMagicSize, currentOffset);
    } catch (const Exception &e) {
        ShowMessageBox(nullptr, e.Message(), MB_ICONEXCLAMATION, QString());
        return;
    }

    // The packed image goes into the image's own buffer when it fits: the
    // commits after the pack then append into memory the process already
    // has, instead of pages the system must first clear for it.
    if (!m_image.isDetached() || m_image.capacity() < packed.size()) {
        m_image = std::move(packed);
    } else {
        m_image.resize(0);
        m_image.append(packed.constData(), packed.size());
    }
    m_checksums.Forget();
    for (qsizetype k = 0; k < m_undo.size(); ++k)
        m_undo[k].TableOffset = undoOffsets[k];
    m_session.TableOffset = currentOffset;
    for (size_t i = 0; i < m_table.size(); ++i)
        m_table[i].Offset = current[i].Offset;
    // The table was read anew.
    m_changed = true;

    QString error;
    if (ReplaceTarget(target, &error)) {
        if (target == m_workingCopy)
            m_workingCopyFailing = false;
    } else if (target == m_workingCopy) {
        ReportWorkingCopyFailure(error);
    } else {
        ReportSaveFailure(target, error);
    }
    m_droppedSessions = 0;
    if (backup)
        WriteDebugCopy(target + QStringLiteral(".afterpack"), m_image);
}
