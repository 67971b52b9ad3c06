/*
 * Ties device item types to the forms that show them, so a caller holding only a DeviceDBItem can
 * open the right view. Each registration stores a function under the class's ItemType; it casts
 * the item back to that class and calls the form's static ShowView. RegisterDeviceDBWindowViews
 * must run before these views are asked for.
 */
#include "DeviceDBWindowViews.h"

#include "CheckViewForms.h"
#include "FloorHeatDBItemViewForm.h"
#include "MediumDBItemViewForm.h"
#include "RadiatorDBItemViewForm.h"

#include "devicedb/core/DeviceDBItem.h"
#include "devicedb/items/DiffPressControllerDBItem.h"
#include "devicedb/items/FloorHeatingDBItem.h"
#include "devicedb/items/MediumDBItem.h"
#include "devicedb/items/OneTubeValveDBItem.h"
#include "devicedb/items/OverflowValveDBItem.h"
#include "devicedb/items/PointResistDBItem.h"
#include "devicedb/items/RadiatorDBItem.h"
#include "devicedb/items/TubeDBItem.h"
#include "devicedb/items/ValveDBItem.h"

#include <QWidget>

namespace {

// The view of one kind: an item of another class is not shown.
template <class Item, class Form>
void RegisterWindowView()
{
    // The template arguments alone carry the class and the form, so the lambda captures nothing.
    // An owner that is no widget becomes a null parent.
    RegisterDeviceDBItemView(Item::ItemType, [](DeviceDBItem &item, QObject *owner) {
        if (const auto *kind = dynamic_cast<const Item *>(&item))
            Form::ShowView(qobject_cast<QWidget *>(owner), *kind);
    });
}

} // namespace

void RegisterDeviceDBWindowViews()
{
    // Written out because the radiator is passed on as a non-const object, while the template
    // casts to const.
    RegisterDeviceDBItemView(RadiatorDBItem::ItemType, [](DeviceDBItem &item, QObject *owner) {
        if (auto *radiator = dynamic_cast<RadiatorDBItem *>(&item))
            TRadiatorDBItemViewForm::ShowView(qobject_cast<QWidget *>(owner), *radiator);
    });
    RegisterWindowView<TubeDBItem, TTubeDBItemViewForm>();
    RegisterWindowView<ValveDBItem, TValveDBItemViewForm>();
    RegisterWindowView<DiffPressControllerDBItem, TDiffPressControllerDBItemViewForm>();
    RegisterWindowView<OneTubeValveDBItem, TOneTubeValveDBItemViewForm>();
    RegisterWindowView<OverflowValveDBItem, TOverflowValveDBItemViewForm>();
    RegisterWindowView<PointResistDBItem, TPointResistDBItemViewForm>();
    RegisterWindowView<MediumDBItem, TMediumDBItemViewForm>();
    RegisterWindowView<FloorHeatDBItem, TFloorHeatDBItemViewForm>();
}
