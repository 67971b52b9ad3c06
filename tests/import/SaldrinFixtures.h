#pragma once

// Saldrin project files made in code: each builder writes the fields of the
// old records byte by byte, little-endian, as the files hold them.

#include "core/Stream.h"
#include "support/TestSupport.h"

#include <QByteArray>
#include <QString>

// The little-endian fields of the old Saldrin records.
class SaldrinBytes {
public:
    SaldrinBytes &S(qint16 v)
    {
        StreamWriteShort(m_s, v);
        return *this;
    }
    SaldrinBytes &I(qint32 v)
    {
        StreamWriteInt(m_s, v);
        return *this;
    }
    SaldrinBytes &F(float v)
    {
        StreamWriteFloat(m_s, v);
        return *this;
    }
    SaldrinBytes &B(quint8 v)
    {
        StreamWriteByte(m_s, v);
        return *this;
    }
    SaldrinBytes &Zeros(int n)
    {
        const QByteArray z(n, '\0');
        m_s.WriteBuffer(z.constData(), z.size());
        return *this;
    }
    // width characters and the terminator.
    SaldrinBytes &Text(const QByteArray &text, int width)
    {
        QByteArray field = text.left(width);
        field.append(QByteArray(width + 1 - field.size(), '\0'));
        m_s.WriteBuffer(field.constData(), field.size());
        return *this;
    }
    // The version word of a file of the kind.
    SaldrinBytes &Version(quint16 version, quint16 kind) { return S(qint16(quint16(version + 279 * kind))); }
    // The version word, then the record count.
    SaldrinBytes &Head(quint16 version, quint16 kind, qint16 count) { return Version(version, kind).S(count); }
    qint64 Size() const { return m_s.Size(); }
    QByteArray Data() const { return m_s.Data(); }

private:
    MyMemoryStream m_s;
};

inline QByteArray SaldrinProjectHead(quint16 version)
{
    SaldrinBytes b;
    b.Version(version, 18).Text("Kossuth u. 1.", 40).Text("", 40);
    b.Text("Kiss Anna", 40).Text("", 40).Text("", 40).Text("", 40);
    b.Text("Nagy B\x82la", 40).Text("", 40).Text("2026.12.01", 30);
    // The texts are in the OEM code page.
    b.Text("Megjegyz\x82s", 40).Text("", 40);
    return b.Data();
}

inline QByteArray SaldrinStructures()
{
    SaldrinBytes b;
    b.S(0).S(2);
    b.Text("K30", 8).Text("", 39).B('K').F(1).F(1).F(0.45f).S(0);
    b.Text("A15", 8).Text("", 39).B('A').F(1.5f).F(1.2f).F(1.6f).S(0);
    return b.Data();
}

// The options block of a file of the version; the values are recognisable.
inline QByteArray SaldrinOptionsFile(quint16 version)
{
    const bool all = version == 0x5004;
    const bool floor = all || version == 0x5000;
    SaldrinBytes b;
    b.Version(version, 10).F(-13).F(21).B(6).F(40).F(0.6f).F(3.1f).F(0.9f).Zeros(4).F(1.1f).S(0);
    b.Zeros(3 + 31).F(85).F(65).F(1.05f).Zeros(8).F(15000).Zeros(2);
    if (all)
        b.Zeros(108);
    b.Zeros(21 + 2 + 3 + 31);
    if (floor) {
        b.F(45).F(35).Zeros(4).F(-12).F(0.4f).Zeros(8).F(25000).Zeros(2).Zeros(all ? 42 : 15).Zeros(3 + 31);
        if (all)
            b.F(990).F(0.0000005f);
        b.F(70).F(50).Zeros(4 + 3 + 31);
    }
    return b.Data();
}

// A room of 22 °C, 16 m2, without boundaries, heated with water of mean t.
inline SaldrinBytes &SaldrinRoom(SaldrinBytes &b, const QByteArray &name, float water)
{
    b.Text(name, 4).Text("Iroda", 8).F(0).F(0).F(0).F(22).F(16).F(2.8f).F(1).B(0).S(0);
    return b.F(0.5f).F(-15).F(0).F(0).F(0).F(0).F(0).F(water).S(0);
}

inline QByteArray SaldrinRooms()
{
    SaldrinBytes b;
    b.S(0).S(2);
    SaldrinRoom(b, "SZ01", 70);
    SaldrinRoom(b, "SZ02", 55);
    return b.Data();
}

// One radiator record: name, its number, correction, room, radiator number.
inline SaldrinBytes &SaldrinRadiator(SaldrinBytes &b, const QByteArray &name, qint16 size, float correction,
                              const QByteArray &room, qint16 number, qint32 hydraulics = 0)
{
    return b.Text(name, 20).S(size).Zeros(2).F(correction).Zeros(8).Text(room, 4).S(number).Zeros(1).I(hydraulics);
}

inline QByteArray SaldrinRadiators()
{
    SaldrinBytes b;
    b.Version(0x5004, 11).S(3);
    SaldrinRadiator(b, "LK22 600", 1000, 1.1f, "SZ01", 1);
    SaldrinRadiator(b, "LK22 600", 1000, 1.0f, "SZ02", 2);
    SaldrinRadiator(b, "LK11 500", 800, 0.9f, "SZ01", 3);
    return b.Data();
}

// A floor-heating field: area, distance, heating water, the other side's
// temperature and coefficient, the zone letter.
inline SaldrinBytes &SaldrinField(SaldrinBytes &b, float area, qint16 distance, float forward, float backward,
                                  float otherSide, float otherK, char zone)
{
    return b.F(area).S(distance).F(forward).F(backward).F(otherSide).F(otherK).Zeros(5).B(quint8(zone)).Zeros(24);
}

// A floor-heating room record; the maker only in versions that store it.
inline SaldrinBytes &SaldrinFieldRoom(SaldrinBytes &b, bool withMaker, const QByteArray &room, const QByteArray &maker,
                                      const QByteArray &system, float r, qint16 fields)
{
    b.Text(room, 4);
    if (withMaker)
        b.Text(maker, 20).Text(system, 20);
    else
        b.Text(system, 14);
    return b.F(r).Zeros(8).S(fields).Zeros(104);
}

// Two rooms of one system: SZ01 with an occupied and an edge zone, SZ02
// with a bathroom field.
inline QByteArray SaldrinFloorHeating(quint16 version = 0x5004)
{
    const bool withMaker = version != 0x5000 && version != 0x5001;
    SaldrinBytes b;
    b.Version(version, 13).S(2);
    SaldrinFieldRoom(b, withMaker, "SZ01", "Padlo Kft.", "PF 16", 0.1f, 2);
    SaldrinField(b, 12, 150, 45, 35, 20, 1.5f, 'x');
    SaldrinField(b, 3, 100, 45, 35, 20, 1.5f, 's');
    SaldrinFieldRoom(b, withMaker, "SZ02", "Padlo Kft.", "PF 16", 0.02f, 1);
    SaldrinField(b, 6, 100, 40, 32, -5, 0.8f, 'F');
    return b.Data();
}

// The file of the project "proj" in the folder, by its extension.
inline QString SaldrinProjectFile(const QString &folder, const QString &extension)
{
    return folder + QStringLiteral("/proj.") + extension;
}

inline void WriteSaldrinFile(const QString &folder, const QString &extension, const QByteArray &bytes)
{
    WriteTestFile(SaldrinProjectFile(folder, extension), bytes);
}

// The sample project above: its head, structures, options, rooms, radiators
// and floor heating.
inline void WriteSaldrinSampleProject(const QString &folder)
{
    WriteSaldrinFile(folder, QStringLiteral("lpr"), SaldrinProjectHead(0x5004));
    WriteSaldrinFile(folder, QStringLiteral("ftp"), SaldrinStructures());
    WriteSaldrinFile(folder, QStringLiteral("al"), SaldrinOptionsFile(0x5004));
    WriteSaldrinFile(folder, QStringLiteral("hel"), SaldrinRooms());
    WriteSaldrinFile(folder, QStringLiteral("kr"), SaldrinRadiators());
    WriteSaldrinFile(folder, QStringLiteral("ph"), SaldrinFloorHeating());
}
