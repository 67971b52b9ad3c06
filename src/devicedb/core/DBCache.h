#pragma once

#include "DeviceDBItem.h"

#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "storage/DeviceDBStore.h"

#include <QString>

#include <map>
#include <memory>

// A per-type cache of loaded catalogue items by name, so that a calculation
// over many network elements decodes each item once. Names are compared code
// unit by code unit. The cache owns its items; callers borrow them until the
// next Clear (the start of a primary network's calculation, the closing of the
// device-database window).
template <class T>
class TDBCacheMap {
public:
    explicit TDBCacheMap(qint16 type) : m_type(type) {}
    ~TDBCacheMap() { Clear(); }
    TDBCacheMap(const TDBCacheMap &) = delete;
    TDBCacheMap &operator=(const TDBCacheMap &) = delete;

    // The item of that name from the store, loaded on first use; null when
    // the store holds no live entry of the name. A load error is passed on
    // and nothing is cached.
    T *Get(const QString &name, TDeviceDataModuleForm &store)
    {
        // A calculation asks for the same item element after element.
        if (m_last && SharedOrEqualText(name, m_lastName))
            return m_last;
        const auto found = m_map.find(name);
        if (found != m_map.end()) {
            m_lastName = name;
            m_last = found->second.get();
            return m_last;
        }
        if (!store.FindItem(m_type, name))
            return nullptr;
        auto item = std::make_unique<T>(name, QString());
        item->Load(store);
        T *result = item.get();
        m_map.emplace(name, std::move(item));
        return result;
    }
    T *Get(const QString &name) { return Get(name, ProgramDeviceStore()); }

    void Clear()
    {
        m_last = nullptr;
        m_lastName.clear();
        m_map.clear();
    }
    int Count() const { return int(m_map.size()); }
    qint16 Type() const { return m_type; }

private:
    std::map<QString, std::unique_ptr<T>> m_map;
    qint16 m_type;
    // The item found last, until the map is cleared.
    QString m_lastName;
    T *m_last = nullptr;
};

template <class T>
struct TDBCacheHolder {
    TDBCacheMap<T> Map{T::ItemType};
    bool Registered = false;
};

// The program's cache of one item class, held in the program state; the
// store's ClearCaches empties it (at its place in the order). It registers
// its clear function with the state on first use.
template <class T>
TDBCacheMap<T> &ProgramCache(TDeviceDataModuleForm::Cache which)
{
    TDBCacheHolder<T> &holder = Program().Slot<TDBCacheHolder<T>>();
    if (!holder.Registered) [[unlikely]] {
        TDeviceDataModuleForm::RegisterCache(which, [] { Program().Slot<TDBCacheHolder<T>>().Map.Clear(); });
        holder.Registered = true;
    }
    return holder.Map;
}
