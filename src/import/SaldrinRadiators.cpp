/*
 * Turns the radiator records of an old project file into list items in two stages. The records are
 * first read into local lists, and the device names and radiators move into the caller's lists
 * only after the last record has succeeded. A damaged record therefore leaves the caller's lists
 * as they were, and the exception travels on with the record's number and starting offset.
 */
#include "SaldrinRadiators.h"

#include "SaldrinNetwork.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/Stream.h"
#include "core/TextHelpers.h"
#include "storage/SaldrinOptions.h"

#include <vector>

namespace {

void Skip(TStream &stream, qint64 count)
{
    if (stream.Remaining() < count)
        RaiseReadError(stream);
    stream.SetPosition(stream.Position() + count);
}

} // namespace

QString ReadSaldrinField(TStream &stream, int width)
{
    // The terminator counts too: a width of 4 needs 5 bytes left.
    if (stream.Remaining() < width + 1)
        RaiseReadError(stream);
    return ReadOemText(stream, width);
}

qint16 ReadSaldrinRadiators(TStream &stream, qint16 fileKind, SaldrinDeviceList &names,
                            SaldrinRadiatorList &radiators, bool withHydraulics)
{
    qint16 raw = 0;
    qint16 count = 0;
    StreamReadShort(stream, raw);
    StreamReadShort(stream, count);
    const qint16 version = SaldrinFileVersion(raw, fileKind);
    SaldrinRadiatorList read;
    // Per radiator, the names its hydraulic data list after its own.
    std::vector<SaldrinDeviceList> hydraulicNames;
    for (int n = 1; n <= count; ++n) {
        const qint64 start = stream.Position();
        try {
            SaldrinRadiatorItem item;
            QString name = ReadSaldrinField(stream, 20);
            qint16 suffix = 0;
            StreamReadShort(stream, suffix);
            // A text of "ABC" and a suffix of 600 give the type "ABC600".
            name += QString::number(suffix);
            Skip(stream, 2);
            StreamReadFloat(stream, item.Item.CorrectionFactor);
            Skip(stream, 8);
            item.RoomName = ReadSaldrinField(stream, 4);
            qint16 number = 0;
            StreamReadShort(stream, number);
            Skip(stream, 1);
            qint32 hydraulics = 0;
            StreamReadInt(stream, hydraulics);
            item.Item.Name = QString::number(number);
            item.Item.Type = name;
            SaldrinDeviceList listed;
            // The block is read even without withHydraulics, since the next record starts behind
            // it.
            if (hydraulics != 0)
                ReadSaldrinRadiatorHydraulics(stream, item.Item, listed, version, withHydraulics);
            read.push_back(std::move(item));
            // Pushed for each radiator, even when empty, so that both lists keep step in the loop
            // below.
            hydraulicNames.push_back(std::move(listed));
        } catch (Exception &e) {
            e.SetOffset(start);
            e.AddRecord(Tr(QStringLiteral("IDS_SALDRINRADIATORRECORD")) + QLatin1Char(' ') + QString::number(n));
            throw;
        }
    }
    // Only a list read to its end counts.
    auto listed = hydraulicNames.begin();
    for (SaldrinRadiatorItem &item : read) {
        // The type is registered before the item is moved from.
        AddSaldrinDeviceName(names, SaldrinCode::Radiator, item.Item.Type);
        for (const SaldrinDeviceItem &device : *listed++)
            AddSaldrinDeviceName(names, device.Kind, device.SourceName);
        radiators.push_back(std::move(item));
    }
    return version;
}
