#include "DeviceDBRecordCheck.h"

#include "DeviceDBCatalogue.h"

#include "core/DBItem.h"
#include "core/Exception.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/Lzw.h"
#include "core/Messages.h"
#include "core/SafeFormat.h"
#include "core/Stream.h"
#include "devicedb/core/DeviceDBItem.h"
#include "devicedb/core/DeviceDBTypes.h"
#include "storage/DeviceDBStore.h"
#include "storage/RecordCheck.h"

#include <QDir>
#include <QtEndian>

#include <map>
#include <memory>

namespace {

// The box lists this many items in full; the rest are counted.
constexpr int ItemsListed = 10;

qint16 VersionWord(const QByteArray &bytes)
{
    return bytes.size() >= 2 ? qFromLittleEndian<qint16>(bytes.constData()) : qint16(-1);
}

// The version word an item of the type writes today: an empty item's.
qint16 CurrentVersionOf(int type)
{
    std::unique_ptr<DeviceDBItem> item = CreateDeviceDBItem(type);
    if (!item)
        return -1;
    MyMemoryStream stream;
    try {
        item->WriteStream(stream);
    } catch (const Exception &) {
        return -1;
    }
    return VersionWord(stream.Data());
}

// The version word of the current entry's record, unpacked; -1 where its
// bytes cannot be read.
qint16 StoredVersion(TDeviceDataModuleForm &store)
{
    TMemoryStream packed;
    try {
        store.ReadCurrentItem(packed);
    } catch (const Exception &) {
        return -1;
    }
    packed.SetPosition(0);
    MyMemoryStream data;
    Compressing(packed, data).DecodeStream();
    return VersionWord(data.Data());
}

} // namespace

DeviceDBRecordFindings CheckAndMarkDeviceDBRecords(TDeviceDataModuleForm &store)
{
    DeviceDBRecordFindings findings;
    std::map<int, qint16> current;
    const QString file = QDir::toNativeSeparators(store.GetFileName());
    // The directory does not change while its records are read.
    const QList<TDeviceDBTableItem> directory = store.Directory();
    for (const TDeviceDBTableItem &entry : directory) {
        if (entry.State == 'D' || TDeviceDataModuleForm::IsHierarchyType(entry.Type))
            continue;
        std::unique_ptr<DeviceDBItem> item = CreateDeviceDBItem(entry.Type, entry.Name);
        if (!item || !store.FindItem(entry.Type, entry.Name))
            continue;
        QString problem;
        try {
            item->Load(store);
            continue;
        } catch (const Exception &e) {
            problem = e.Text();
        }
        const QString kind =
            RecordKindName(GetDeviceDBClassName(entry.Type)) + QStringLiteral(" \"") + entry.Name + QLatin1Char('"');
        // A newer program's record: this version cannot read it, nor is it
        // damage; its bytes stay as they are.
        auto known = current.find(entry.Type);
        if (known == current.end())
            known = current.emplace(entry.Type, CurrentVersionOf(entry.Type)).first;
        if (known->second >= 0 && StoredVersion(store) > known->second) {
            findings.Unread << kind;
            continue;
        }
        const QString message = problem + QLatin1Char('\n') + RecordPlaceInFile(file, kind, entry.Offset, entry.Size);
        store.MarkRecordDamaged(entry.Type, entry.Name, message);
        findings.Damaged << message;
    }
    if (!findings.Damaged.isEmpty()) {
        QString text = Languages().TextOrKey(QStringLiteral("IDS_RECORDDAMAGEDDB")) + QLatin1Char('\n')
                       + QStringList(findings.Damaged.mid(0, ItemsListed)).join(QLatin1Char('\n'));
        if (findings.Damaged.size() > ItemsListed)
            text += QLatin1Char('\n')
                    + SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_DAMAGEDRECORDSMORE")),
                                 {QString::number(findings.Damaged.size() - ItemsListed)});
        store.AddDamageNotice(text);
        ShowMessageBox(nullptr, text, MB_ICONEXCLAMATION | MB_OK, QString());
    }
    if (!findings.Unread.isEmpty())
        TellUnreadData(store.GetFileName(), findings.Unread.join(QStringLiteral(", ")), true);
    return findings;
}
