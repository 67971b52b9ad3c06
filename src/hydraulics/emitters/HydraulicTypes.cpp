/*
 * Collects type-replacement rules for the hydraulic bulk change and applies them. A collecting run
 * calls MapItemType with replace false, which fills Rules; BuildLookupTable then turns the rules
 * and their new texts into a hash, and a replacing run reads that hash alone. ToLine and Parse
 * carry a rule to and from text, and the kind helpers link rule kinds to device-database types.
 */
#include "HydraulicTypes.h"

#include "core/Exception.h"
#include "core/Languages.h"

qint16 ChangeHydraulicsItem::DeviceTypeOfKind(qint32 kind)
{
    // Pairs of kinds share one device-database item type; the medium stands
    // alone.
    static const qint16 types[] = {1, 1, 9, 9, 3, 3, 4, 4, 7, 7, 6, 6, 5, 5, 8, 8, 13, 13, 11, 11, 10};
    if (kind < 0 || kind > Medium)
        return 0;
    return types[kind];
}

qint32 ChangeHydraulicsItem::KindOfNode(qint16 deviceType, bool topLevel)
{
    // The scan meets the even kind of a pair first, so a top-level node needs one added: device
    // type 9 is found at kind 2 and gives 3 at the top level, 2 beneath it.
    for (qint32 kind = 0; kind <= Medium; ++kind)
        if (DeviceTypeOfKind(kind) == deviceType)
            return kind == Medium || !topLevel ? kind : kind + 1;
    return -1;
}

QString ChangeHydraulicsItem::KindText(qint32 kind)
{
    return Tr(QStringLiteral("IDS_SALDRINTYPES+") + QString::number(kind));
}

QString ChangeHydraulicsItem::KeyText(qint32 kind, const QString &type, const QString &subType)
{
    return QString::number(kind) + QLatin1Char('#') + type + QLatin1Char('#') + subType;
}

QString ChangeHydraulicsItem::ToLine() const
{
    const QChar hash = QLatin1Char('#');
    return QString::number(ItemKind) + hash + Type + hash + SubType + hash + NewType + hash + NewSubType;
}

void ChangeHydraulicsItem::Parse(const QString &line)
{
    QString rest = line;
    for (int field = 0; field < 4; ++field) {
        const qsizetype cut = rest.indexOf(QLatin1Char('#'));
        if (cut < 0)
            return;
        const QString text = rest.left(cut);
        rest = rest.mid(cut + 1);
        switch (field) {
        case 0: {
            bool ok = false;
            const qint32 kind = text.toInt(&ok, 10);
            if (!ok)
                throw Exception(Tr(QStringLiteral("IDS_RULEKINDNOTNUMBER")).arg(text));
            ItemKind = kind;
            break;
        }
        case 1:
            Type = text;
            break;
        case 2:
            SubType = text;
            break;
        default:
            NewType = text;
            break;
        }
    }
    NewSubType = rest;
}

// Must run again after a rule changes, since the hash holds copies of the texts.
void HydraulicTypeMapping::BuildLookupTable()
{
    m_lookup.clear();
    for (const ChangeHydraulicsItem &rule : Rules)
        if (!m_lookup.contains(rule.KeyText())) // the first rule of a key counts
            m_lookup.insert(rule.KeyText(), rule.ReplacementText());
}

bool HydraulicTypeMapping::MapItemType(qint16 kind, QString &type, QString &subType, bool replace) const
{
    if (!replace) {
        for (const ChangeHydraulicsItem &rule : Rules)
            if (rule.Matches(kind, type, subType))
                return false;
        Rules.emplace_back(kind, type, subType);
        return false;
    }
    const auto found = m_lookup.constFind(ChangeHydraulicsItem::KeyText(kind, type, subType));
    if (found == m_lookup.constEnd())
        return false;
    const QString &value = *found;
    const qsizetype cut = value.indexOf(QLatin1Char('#'));
    // A rule still without a new type is stored with "#" in front, so the cut is 0 and the item
    // keeps its texts.
    if (cut <= 0)
        return false;
    const QString newType = value.left(cut);
    // Deletion empties the type only; the sub-type still takes the rule's text.
    type = newType == Tr(QStringLiteral("IDS_DELETECAPTION")) ? QString() : newType;
    subType = value.mid(cut + 1);
    return true;
}
