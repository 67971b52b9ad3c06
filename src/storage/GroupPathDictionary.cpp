#include "GroupPathDictionary.h"

#include "DataModuleForm.h"

#include <set>

namespace {
// The ID of the container's top level.
constexpr qint32 RootGroupID = 0;
} // namespace

TGroupPathDictionary::TGroupPathDictionary(const TDataModuleForm *container, qint16 groupCode)
{
    Build(container, groupCode);
}

void TGroupPathDictionary::Build(const TDataModuleForm *container, qint16 groupCode)
{
    if (!container)
        return;
    QList<Reference> groups;
    container->ListItems(groupCode, groups);
    m_items.reserve(size_t(groups.size()));
    for (const Reference &ref : groups)
        m_items.push_back(TPathDictionaryItem{QString(), ref, ref.GroupID == RootGroupID});
    // Each pass resolves the children of groups already resolved; a pass that
    // resolves nothing ends the loop, so a missing parent or a cycle of parents
    // only leaves its groups unresolved.
    for (bool resolvedSome = true; resolvedSome;) {
        resolvedSome = false;
        for (const TPathDictionaryItem &k : m_items) {
            if (!k.Resolved)
                continue;
            for (TPathDictionaryItem &l : m_items) {
                if (!l.Resolved && l.Ref.GroupID == k.Ref.ID) {
                    l.Path = k.GetFullPath();
                    l.Resolved = true;
                    resolvedSome = true;
                }
            }
        }
    }
}

const TPathDictionaryItem *TGroupPathDictionary::FindByObject(qint32 groupID) const
{
    for (const TPathDictionaryItem &item : m_items) {
        if (item.Ref.ID == groupID)
            return &item;
    }
    return nullptr;
}

QString TGroupPathDictionary::PathOf(qint32 groupID, QChar separator) const
{
    QString result;
    qint32 current = groupID;
    // Every group is named at most once, so parents that form a cycle end the
    // walk instead of repeating it forever.
    std::set<qint32> named;
    for (bool again = true; again;) {
        again = false;
        for (const TPathDictionaryItem &item : m_items) {
            if (item.Ref.ID != current)
                continue;
            if (!named.insert(item.Ref.ID).second)
                return result;
            if (!result.isEmpty())
                result.prepend(separator);
            result.prepend(item.Ref.Name);
            current = item.Ref.GroupID;
            again = current != item.Ref.ID;
        }
    }
    return result;
}
