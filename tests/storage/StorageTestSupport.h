/*
 * Gives container tests two ways to a file: through TDataModuleForm, with the ContainerTest
 * helpers that create, open, fill and read containers in a temporary folder, and by hand, with
 * RawContainer, which appends header, data, blocks and records byte by byte. A raw container is
 * built front to back: Data and Block return offsets, records refer to them, and SetTable enters
 * the table's offset into the header. WriteAll can then put the bytes where Open looks for them.
 * RecordBytes and Int32At help to look into the bytes of a file.
 */
#pragma once

#include "core/DebugFlags.h"
#include "core/Exception.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "storage/ContainerFileIO.h"
#include "storage/ContainerFormat.h"
#include "storage/ContainerHooks.h"
#include "storage/DataModuleForm.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <memory>

// A folder of its own per test, the session texts, and a record of every
// message box.
class ContainerTest : public ::testing::Test {
    // What the test installs goes away with it.
    ScopedProgramState m_programState;

public:
    ContainerTest()
    {
        m_languages.Add(QStringLiteral("Magyar"), true, true,
                        {{"IDS_SSCREATE", "Create "},
                         {"IDS_SSDELETEITEM", "Delete "},
                         {"IDS_SSRENAME", "Rename "},
                         {"IDS_SSMOVE", "Move "},
                         {"IDS_SSMODIFY", "Modify "},
                         {"IDS_SSDELETEGROUP", "Delete group "},
                         {"IDS_PROJEKTTYPEERROR", "wrong kind"},
                         {"IDS_RENAMEERROR", "name too long"},
                         {"IDS_RECOVEROLDERREFUSED", "refused %s (%s), the file saved %s"},
                         {"IDS_WORKINGCOPYOLDERTHANFILE", "older, the file saved %s"},
                         {"IDS_WORKINGCOPIESOLDER", "older than the file saved %s:"}});
        m_languages.Install();
    }

    // Ends in a slash because Path appends the name directly; Create and Open pass the same text
    // to the container as its folder.
    QString Folder() const { return m_dir.path() + QLatin1Char('/'); }
    QString Path(const QString &name) const { return Folder() + name; }

    // Differs from Open in the third constructor argument alone. The caller owns the container,
    // and one held in the test body is destroyed before the fixture removes the folder.
    std::unique_ptr<TDataModuleForm> Create(const QString &name, qint16 kind = ContainerKind::MaterialDB)
    {
        return std::make_unique<TDataModuleForm>(Folder(), name, true, kind);
    }
    std::unique_ptr<TDataModuleForm> Open(const QString &name, qint16 kind = ContainerKind::MaterialDB)
    {
        return std::make_unique<TDataModuleForm>(Folder(), name, false, kind);
    }

    // A missing file gives the same empty array as an empty one; Exists tells the two apart.
    static QByteArray ReadAll(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void WriteAll(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        // The ASSERT_ macros leave this function, not the test that called it, so a failed write
        // is reported while the test runs on. They also need the function to return void.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    static bool Exists(const QString &path) { return QFile::exists(path); }

    // Gives the current entry the bytes.
    static void Write(TDataModuleForm &c, const QByteArray &bytes)
    {
        TMemoryStream s(bytes);
        c.WriteCurrentItem(s);
    }
    static QByteArray Read(TDataModuleForm &c)
    {
        TMemoryStream s;
        c.ReadCurrentItem(s);
        return s.Data();
    }
    // Creates an entry with data, one committed session each step.
    static qint32 Add(TDataModuleForm &c, qint16 type, qint32 group, const QString &name, const QByteArray &bytes)
    {
        // Write goes to the current entry, so this relies on CreateItem making the new entry
        // current. With empty bytes nothing is written, and the entry stays as CreateItem left it.
        const qint32 id = c.CreateItem(type, group, name);
        if (!bytes.isEmpty())
            Write(c, bytes);
        return id;
    }

    QTemporaryDir m_dir;
    TestLanguages m_languages;
    ScriptedPrompts m_prompts;
};

// Writes container files byte by byte, the way older program versions and
// damaged files have them, to read them back.
class RawContainer {
public:
    explicit RawContainer(qint16 kind)
    {
        m_bytes = ContainerMagic(kind);
        m_bytes.append(4, '\0'); // table offset, set by SetTable
    }
    qint32 Size() const { return qint32(m_bytes.size()); }
    // Appends data and returns its offset.
    qint32 Data(const QByteArray &bytes)
    {
        const qint32 at = Size();
        m_bytes.append(bytes);
        return at;
    }
    // Starts a block; returns its offset.
    qint32 Block(char marker = 'f', qint32 link = 0)
    {
        // Five bytes are appended, the marker and the link; what the test appends next follows
        // directly.
        const qint32 at = Size();
        m_bytes.append(marker);
        Int32(link);
        return at;
    }
    // A record takes 85 bytes: 1 for the state, 2 for the type, 4 for the group, 66 for the name
    // and 4 each for ID, offset and length. The values are not checked against the rest of the
    // file, so a record may describe data that is not there.
    void Record(char state, qint16 type, qint32 group, const QString &name, qint32 id, qint32 offset, qint32 length)
    {
        m_bytes.append(state);
        Int16(type);
        Int32(group);
        // The field holds 33 UTF-16 units, little-endian and padded with zeros: "AB" becomes 41 00
        // 42 00 and 62 zero bytes. A name of 33 units fills it without a closing zero, and a
        // longer one is cut.
        QByteArray field(66, '\0');
        for (int i = 0; i < name.size() && i < 33; ++i)
            qToLittleEndian<quint16>(name.at(i).unicode(), field.data() + 2 * i);
        m_bytes.append(field);
        Int32(id);
        Int32(offset);
        Int32(length);
    }
    // A record in the old 52-byte layout: lower-case state, code page 1250 name.
    void OldRecord(char state, qint16 type, qint32 group, const QByteArray &name1250, qint32 id, qint32 offset,
                   qint32 length)
    {
        m_bytes.append(state);
        Int16(type);
        Int32(group);
        QByteArray field(33, '\0');
        // The name replaces as many zeros as it has bytes, so the field stays 33 long. A longer
        // name makes it grow, and left() below cuts it back, which keeps the record at 52 bytes.
        field.replace(0, name1250.size(), name1250);
        m_bytes.append(field.left(33));
        Int32(id);
        Int32(offset);
        Int32(length);
    }
    void End() { m_bytes.append('e'); }
    // Overwrites four bytes in place at position 16, so the constructor's placeholder has to begin
    // there, right behind the magic.
    void SetTable(qint32 offset) { qToLittleEndian<qint32>(offset, m_bytes.data() + 16); }
    const QByteArray &Bytes() const { return m_bytes; }

    void Int16(qint16 v)
    {
        char b[2];
        qToLittleEndian<qint16>(v, b);
        m_bytes.append(b, 2);
    }
    void Int32(qint32 v)
    {
        char b[4];
        qToLittleEndian<qint32>(v, b);
        m_bytes.append(b, 4);
    }

private:
    QByteArray m_bytes;
};

// The bytes of one current-layout record.
inline QByteArray RecordBytes(char state, qint16 type, qint32 group, const QString &name, qint32 id, qint32 offset,
                              qint32 length)
{
    // The kind affects the header alone, which mid() cuts off, so any kind gives the same record
    // bytes.
    RawContainer r(0);
    const qint32 at = r.Size();
    r.Record(state, type, group, name, id, offset, length);
    return r.Bytes().mid(at);
}

// Reads back what RawContainer::Int32 writes. The range is not checked: pos and the three bytes
// behind it must lie within the array.
inline qint32 Int32At(const QByteArray &bytes, qint64 pos)
{
    return qFromLittleEndian<qint32>(bytes.constData() + pos);
}
