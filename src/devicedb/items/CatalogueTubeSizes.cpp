/*
 * Looks pipes up in the tube cache, turning a failed lookup into null, and merges the diameters of
 * several pipe types, leaving out types not found.
 */
#include "ItemCaches.h"

#include <set>

const TubeDBItem *FindCataloguePipe(const QString &type)
{
    if (type.isEmpty())
        return nullptr;
    try {
        return TubeCache().Get(type);
    } catch (const std::exception &) {
        return nullptr;
    }
}

QList<qint16> CatalogueTubeDNs(const QStringList &types)
{
    // The set sorts and drops repeats: 20, 16 and 16, 25 give 16, 20, 25.
    std::set<qint16> dns;
    for (const QString &type : types) {
        if (const TubeDBItem *tube = FindCataloguePipe(type))
            for (const qint16 dn : tube->DNs())
                dns.insert(dn);
    }
    return QList<qint16>(dns.begin(), dns.end());
}
