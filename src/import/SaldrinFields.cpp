/*
 * Turns the byte stream of a floor-heating file into field items, one for each field of a room
 * record. The two header words come first, and the version they yield decides how the maker and
 * system texts are laid out; the later reads rely on the stream standing exactly where the one
 * before left it. Names and items gather in local lists and reach the caller's lists after the
 * last record, so an error on the way leaves those untouched.
 */
#include "SaldrinFields.h"

#include "SaldrinRadiators.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/Stream.h"
#include "storage/SaldrinOptions.h"
#include "storage/SaldrinVersion.h"

namespace {

// Versions with this bit store the maker and a longer system name.
constexpr qint16 SaldrinFeatureFloorMaker = 0x40;

void SkipBytes(TStream &stream, qint64 count)
{
    // Checked before the position moves, so a record cut inside a skipped stretch raises here
    // instead of being passed over.
    if (stream.Remaining() < count)
        RaiseReadError(stream);
    stream.SetPosition(stream.Position() + count);
}

qint16 ZoneOfLetter(char letter)
{
    switch (letter) {
    case 'S':
    case 's':
        return 1; // edge zone
    case 'F':
    case 'f':
        return 2; // bathroom
    default:
        return 0; // occupied zone
    }
}

} // namespace

qint16 ReadSaldrinFloorHeatingFields(TStream &stream, qint16 fileKind, SaldrinDeviceList &names,
                                     SaldrinFloorHeatingList &fields)
{
    qint16 raw = 0;
    qint16 count = 0;
    StreamReadShort(stream, raw);
    StreamReadShort(stream, count);
    const qint16 version = SaldrinFileVersion(raw, fileKind);
    const bool withMaker = SaldrinVersionHasFeature(version, SaldrinFeatureFloorMaker);
    SaldrinDeviceList systems;
    SaldrinFloorHeatingList read;
    // A count of zero or below runs no turn, and the version is still returned.
    for (int n = 1; n <= count; ++n) {
        const qint64 start = stream.Position();
        try {
            const QString room = ReadSaldrinField(stream, 4);
            QString maker = SaldrinDefaultFloorHeatingMaker();
            QString system;
            if (withMaker) {
                maker = ReadSaldrinField(stream, 20);
                system = ReadSaldrinField(stream, 20);
            } else {
                system = ReadSaldrinField(stream, 14);
            }
            float r = 0;
            StreamReadFloat(stream, r);
            SkipBytes(stream, 8);
            qint16 fieldCount = 0;
            StreamReadShort(stream, fieldCount);
            SkipBytes(stream, 104);
            // Must be spelled as SubstitutionKey() joins type and surface, or ApplySubstitutes()
            // finds no entry and drops the fields. Registered once per record, so the system of a
            // room without fields is listed too.
            AddSaldrinDeviceName(systems, SaldrinCode::FloorHeating, maker + QLatin1Char(' ') + system);
            for (qint16 j = 0; j < fieldCount; ++j) {
                SaldrinFloorHeatingItem item;
                item.RoomName = room;
                FloorHeatingField &field = item.Item;
                field.FieldID = j;
                field.Type = maker;
                field.SurfaceName = system;
                field.R = r;
                StreamReadFloat(stream, field.A);
                StreamReadShort(stream, field.Distance);
                StreamReadFloat(stream, field.Heating.ForwardTemperature);
                StreamReadFloat(stream, field.Heating.BackwardTemperature);
                StreamReadFloat(stream, field.Heating.OversideTemperature);
                StreamReadFloat(stream, field.Oversidek);
                SkipBytes(stream, 5);
                quint8 zone = 0;
                StreamReadByte(stream, zone);
                field.ZoneIndex = ZoneOfLetter(char(zone));
                SkipBytes(stream, 24);
                read.push_back(std::move(item));
            }
        } catch (Exception &e) {
            // The stream has moved on by now, hence the start taken before the record's first
            // read.
            e.SetOffset(start);
            e.AddRecord(Tr(QStringLiteral("IDS_SALDRINFIELDRECORD")) + QLatin1Char(' ') + QString::number(n));
            throw;
        }
    }
    // Only a file read to its end counts.
    for (const SaldrinDeviceItem &system : systems)
        AddSaldrinDeviceName(names, system.Kind, system.SourceName);
    for (SaldrinFloorHeatingItem &item : read)
        fields.push_back(std::move(item));
    return version;
}
