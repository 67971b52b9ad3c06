#include "DeviceDBUpgrade.h"

#include "core/Exception.h"
#include "core/ItemKinds.h"
#include "core/MultiLanguageString.h"
#include "devicedb/core/DeviceDBHierarchy.h"
#include "devicedb/core/DeviceDBItem.h"
#include "devicedb/core/DeviceDBTypes.h"
#include "devicedb/items/DeviceDBCatalogue.h"
#include "storage/DeviceDBStore.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <map>
#include <memory>

namespace {

QByteArray Fingerprint(const QString &file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&in))
        return {};
    return hash.result().toHex();
}

} // namespace

QString DeviceDBStarterStampFile(const TDeviceDataModuleForm &store)
{
    return store.GetFileName() + QStringLiteral(".starter");
}

DeviceDBUpgradeResult UpgradeDeviceDatabase(TDeviceDataModuleForm &store, const QString &starterFile)
{
    DeviceDBUpgradeResult result;
    const QFileInfo starter(starterFile);
    // A database the user may not write (a shared one) is its keeper's to
    // bring up to date.
    if (!starter.isFile() || store.IsReadOnly() || !QFileInfo(store.GetFileName()).isWritable() ||
        starter.canonicalFilePath() == QFileInfo(store.GetFileName()).canonicalFilePath())
        return result;
    const QByteArray stamp = Fingerprint(starterFile);
    if (stamp.isEmpty()) {
        result.Problems << starterFile;
        return result;
    }
    const QString stampFile = DeviceDBStarterStampFile(store);
    if (QFile in(stampFile); in.open(QIODevice::ReadOnly) && in.readAll().trimmed() == stamp)
        return result;
    result.Ran = true;

    // A list of the user's that could not be read whole is never written
    // over, and the items it lacks are named, not hidden behind new ones.
    for (int type = 1; type <= DeviceDBType::Last; ++type) {
        DeviceDBHierarchy own;
        own.SetType(qint16(type));
        own.Load(store);
        result.Problems << own.LoadProblems();
    }
    if (!result.Problems.isEmpty())
        return result;

    TDeviceDataModuleForm source(nullptr, starter.absolutePath() + QLatin1Char('/'), starter.fileName());
    if (source.IsReadOnly()) {
        result.Problems << starterFile;
        return result;
    }
    // The group paths live in each kind's list, not in the item records.
    std::map<int, DeviceDBHierarchy> lists;
    for (int type = 1; type <= DeviceDBType::Last; ++type) {
        lists[type].SetType(qint16(type));
        lists[type].Load(source);
    }
    const auto pathOf = [&lists](int type, const QString &name) {
        const auto it = lists.find(type);
        int index = -1;
        return it != lists.end() && it->second.FindByName(name, index) ? it->second.Paths().value(index) : QString();
    };
    // A copy of the directory: saving into the store changes only the store.
    const QList<TDeviceDBTableItem> entries = source.Directory();
    for (const TDeviceDBTableItem &entry : entries) {
        if (entry.State == 'D' || TDeviceDataModuleForm::IsHierarchyType(entry.Type))
            continue;
        if (store.FindItem(entry.Type, entry.Name))
            continue;
        std::unique_ptr<DeviceDBItem> item = CreateDeviceDBItem(entry.Type, entry.Name);
        if (!item) {
            result.Problems << RecordKindName(GetDeviceDBClassName(entry.Type)) + QStringLiteral(" \"") + entry.Name +
                                   QLatin1Char('"');
            continue;
        }
        bool created = false;
        try {
            if (!source.FindItem(entry.Type, entry.Name))
                continue;
            item->Load(source);
            if (const QString path = pathOf(entry.Type, entry.Name); !path.isEmpty())
                item->ItemPath.SetText(BaseLanguageCode(), path);
            store.CreateItem(entry.Type, entry.Name);
            created = true;
            item->Save(store);
            ++result.Added;
        } catch (const Exception &e) {
            // The entry was not there before; left half written, later
            // lookups would load it without its data.
            if (created && store.FindItem(entry.Type, entry.Name))
                store.DeleteCurrent();
            result.Problems << e.Text();
        }
    }
    if (result.Added > 0 && !store.Save())
        result.Problems << store.GetFileName();
    // Taken in once; a starter that could not be read wholly is tried again
    // at the next start.
    if (result.Problems.isEmpty()) {
        QSaveFile out(stampFile);
        if (out.open(QIODevice::WriteOnly)) {
            out.write(stamp + '\n');
            out.commit();
        }
    }
    return result;
}
