/*
 * Registers the radiator dialog as the view for radiator items, so that a caller holding only a
 * DeviceDBItem can open it; an item of another class is ignored.
 */
#include "DeviceDBWindowViews.h"

#include "RadiatorDBItemViewForm.h"

#include "devicedb/core/DeviceDBItem.h"
#include "devicedb/items/RadiatorDBItem.h"

#include <QWidget>

void RegisterDeviceDBWindowViews()
{
    RegisterDeviceDBItemView(RadiatorDBItem::ItemType, [](DeviceDBItem &item, QObject *owner) {
        if (auto *radiator = dynamic_cast<RadiatorDBItem *>(&item))
            TRadiatorDBItemViewForm::ShowView(qobject_cast<QWidget *>(owner), *radiator);
    });
}
