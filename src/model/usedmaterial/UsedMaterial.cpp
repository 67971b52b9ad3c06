#include "UsedMaterial.h"

#include "core/ProgramState.h"
#include "devicedb/items/ItemCaches.h"

TUsedMaterialItem::TUsedMaterialItem(qint32 type, const QString &name, const QString &catalogueName, float quantity,
                                     const QString &unit)
    : Type(type), Name(name), CatalogueName(catalogueName), Quantity(quantity), Unit(unit)
{
}

bool operator<(const TUsedMaterialItem &a, const TUsedMaterialItem &b)
{
    if (a.Type != b.Type)
        return a.Type < b.Type;
    return QStringView(a.Name).compare(QStringView(b.Name), Qt::CaseSensitive) < 0;
}

bool TUsedMaterial::AddItem(const TUsedMaterialItem &line)
{
    for (TUsedMaterialItem &item : Items)
        if (item.Type == line.Type && item.Name == line.Name) {
            item.Quantity = item.Quantity + line.Quantity;
            return false;
        }
    Items.push_back(line);
    return true;
}

void TUsedMaterial::SetLastItemEstimateCode(const QString &code)
{
    if (!Items.empty())
        Items.back().SetEstimateCode(code);
}

void TUsedMaterial::AddTube(const QString &type, const QString &size, float length)
{
    if (type.isEmpty() || !(length > 0) || !Program().DeviceDatabase)
        return;
    const TubeDBItem *tube = TubeCache().Get(type, *Program().DeviceDatabase);
    if (!tube)
        return;
    if (AddItem(TUsedMaterialItem(DeviceDBType::Tube, tube->GetFullName(size), type, length, QStringLiteral("m"))))
        SetLastItemEstimateCode(tube->GetEstimateCode(size));
}
