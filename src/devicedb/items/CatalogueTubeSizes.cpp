#include "ItemCaches.h"

#include <set>

QList<qint16> CatalogueTubeDNs(const QStringList &types)
{
    std::set<qint16> dns;
    for (const QString &type : types) {
        // A pipe whose record does not read has no sizes to offer.
        try {
            if (const TubeDBItem *tube = TubeCache().Get(type))
                for (const TubeSubType &size : tube->Sizes)
                    dns.insert(size.DN);
        } catch (const std::exception &) {
        }
    }
    return QList<qint16>(dns.begin(), dns.end());
}
