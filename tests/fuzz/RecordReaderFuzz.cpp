// The libFuzzer target of the stored records' readers and the container
// table. An input is a two-byte little-endian selector, then the bytes:
//   0xFFFF  a whole container file (the table read, then checked whole)
//   0       the project data's record (the project's entry types)
//   1       the project options' record
//   250     the checksum list's record
//   other   the record of the item kind of that entry type
// Every record goes through the check the opening of a project makes
// (storage/RecordCheck.h): nothing may crash, hang or trip the sanitizers,
// and a record the check calls whole must write back as it was read.
//
// The seed corpus is tests/data/fuzz/records, the sample project's records.

#include "../app/recordfuzz/StoredKinds.h"
#include "core/BuiltinLanguage.h"
#include "core/DBItem.h"
#include "core/ItemContainer.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "energy/certificate/BuildingZoneBridge.h"
#include "energy/systems/BuildingSystemBridge.h"
#include "energy/systems/EnergyItem.h"
#include "hydraulics/emitters/FloorHeatingRound.h"
#include "hydraulics/emitters/OneTubeRound.h"
#include "hydraulics/network/HydraulicNetworkRegistration.h"
#include "model/buildings/BuildingRegistration.h"
#include "model/fabric/FabricRegistration.h"
#include "model/rooms/RoomRegistration.h"
#include "storage/ContainerFormat.h"
#include "storage/ProjektOptions.h"
#include "storage/RecordCheck.h"

#include <QCoreApplication>
#include <QtEndian>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

class SilentPrompts : public PromptService {
public:
    int MessageBox(QObject *, const QString &, int flags, const QString &) override
    {
        return (flags & 0x0F) == MB_OK ? IDOK : IDCANCEL;
    }
};

TProjektOptions *FuzzOptions = nullptr;

// A record the check calls whole reads as whole and writes back the same.
void CheckWholeRecordWritesBack(qint16 factoryType, const QByteArray &bytes)
{
    std::unique_ptr<DBItem> item(CreateDBItem(factoryType));
    if (!item)
        return;
    item->SetNameAndID(QStringLiteral("Fuzz"), 1);
    HeldRecord held;
    held.Bytes = bytes;
    if (!item->LoadFromRecord(held))
        std::abort(); // called whole, yet not read
    MyMemoryStream stream;
    item->Save(stream, true);
    const QByteArray again = item->WithKeptChunks(stream.Data());
    if (bytes.size() >= 2 && again.size() >= 2 && bytes.left(2) == again.left(2) && item->KeptChunks().empty()
        && again != bytes)
        std::abort(); // called whole, yet written back otherwise
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication application(*argc, *argv);
    static SilentPrompts prompts;
    SetPromptService(&prompts);
    RegisterStoredKinds();
    FuzzOptions = new TProjektOptions;
    Program().ProjektOptions = FuzzOptions;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2 || size > 1 << 20)
        return 0;
    const quint16 selector = qFromLittleEndian<quint16>(data);
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 2, qsizetype(size - 2));
    if (selector == 0xFFFF) {
        TableReadProblem problem;
        const qint64 offset = bytes.size() >= ContainerHeaderSize ? PeekInt32(bytes, ContainerMagicSize) : -1;
        const std::vector<TProjektDBTableItem> table = ReadTable(bytes, offset, problem);
        if (!problem.Damaged) {
            TableKinds kinds;
            kinds.IsGroupType = [](qint16 type) { return type == ItemCode::RoomGroup; };
            kinds.GroupOf = [](qint16 type) { return type == ItemCode::Room ? ItemCode::RoomGroup : qint16(0); };
            kinds.Project = true;
            const QStringList found = CheckTableWhole(bytes, offset, table, kinds);
            // A sound table's records lie within the file.
            if (found.isEmpty())
                for (const TProjektDBTableItem &e : table)
                    if (!e.IsDeleted() && e.Length > 0 && qint64(e.Offset) + e.Length > bytes.size())
                        std::abort();
            // The records against the checksum list: every mismatch is an
            // entry of the table.
            const RecordChecksumFindings findings = CheckRecordChecksums(bytes, table);
            for (const RecordChecksumFindings::Mismatch &m : findings.Mismatches)
                if (m.Entry < table.data() || m.Entry >= table.data() + table.size())
                    std::abort();
        }
        return 0;
    }
    if (selector == quint16(RecordChecksumsType)) {
        std::vector<RecordChecksum> list;
        qint16 version = 0;
        QString what;
        // A list read whole is of a version this program reads and fills its
        // bytes exactly.
        if (ReadRecordChecksums(bytes, list, version, what)
            && ((version != RecordChecksumsVersion && version != RecordChecksumsDataOnlyVersion)
                || qint64(list.size()) * RecordChecksumSize + RecordChecksumsOverhead != bytes.size()))
            std::abort();
        return 0;
    }
    if (selector == ItemCode::ProjektData) {
        CheckProjektDataRecord(bytes);
        return 0;
    }
    if (selector == TProjektOptions::ItemType) {
        CheckProjektOptionsRecord(bytes);
        return 0;
    }
    const DBItemKind *kind = FindKindByItemCode(qint16(selector));
    if (!kind || !FindDBItemMaker(kind->FactoryType))
        return 0;
    const qint16 factoryType = kind->FactoryType;
    if (CheckItemRecord(factoryType, QStringLiteral("Fuzz"), 1, bytes).isEmpty())
        CheckWholeRecordWritesBack(factoryType, bytes);
    return 0;
}
