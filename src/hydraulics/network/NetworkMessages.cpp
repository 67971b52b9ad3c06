/*
 * Makes the checker's notes and keeps a calculation's entries in order of arrival;
 * IsNetworkCalculationKind decides which of them RemoveNetworkErrors drops.
 */
#include "NetworkMessages.h"

#include "core/Languages.h"

#include <algorithm>

QString NetworkErrorNote(qint32 kind, const QList<FormatArg> &facts)
{
    return SafeFormat(Tr(QStringLiteral("IDS_NETWORKERRORNOTE+") + QString::number(kind)), facts);
}

bool IsNetworkCalculationKind(qint32 kind)
{
    // Kinds 5 to 11 and 40 answer false, so RemoveNetworkErrors leaves them listed.
    return (kind >= 12 && kind <= 39) || kind == 41 || kind == MsgNotConverged || kind == MsgPresettingImbalance ||
           kind == MsgTankCoefficient;
}

void NetworkMessageList::AddError(const NetworkMessage &message)
{
    // Equality takes in Path and Record, so the same fault on two records gives two entries.
    if (std::find(Entries.begin(), Entries.end(), message) == Entries.end())
        Entries.push_back(message);
}

void NetworkMessageList::RemoveNetworkErrors()
{
    std::erase_if(Entries, [](const NetworkMessage &m) { return IsNetworkCalculationKind(m.Kind); });
}

int NetworkMessageList::Count(qint32 kind) const
{
    return int(std::count_if(Entries.begin(), Entries.end(), [kind](const NetworkMessage &m) { return m.Kind == kind; }));
}

const NetworkMessage *NetworkMessageList::First(qint32 kind) const
{
    const auto it = std::find_if(Entries.begin(), Entries.end(), [kind](const NetworkMessage &m) { return m.Kind == kind; });
    // Points into Entries, so adding or removing entries can invalidate it.
    return it == Entries.end() ? nullptr : &*it;
}
