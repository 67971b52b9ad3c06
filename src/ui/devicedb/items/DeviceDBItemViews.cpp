#include "DeviceDBItemViews.h"

#include "IsolationDBItemViewForm.h"
#include "ItemListDBItemViewForm.h"
#include "ResistDBItemViewForm.h"
#include "TankDBItemViewForm.h"

#include "devicedb/items/IsolationDBItem.h"
#include "devicedb/items/ItemListDBItem.h"
#include "devicedb/items/ResistDBItem.h"
#include "devicedb/items/TankDBItem.h"

#include <QWidget>

namespace {

// The view of one kind: an item of another class (a bare root of that type
// number) is not shown.
template <class Item, class Form>
void RegisterKindView()
{
    RegisterDeviceDBItemView(Item::ItemType, [](DeviceDBItem &item, QObject *owner) {
        if (const auto *kind = dynamic_cast<const Item *>(&item))
            Form::ShowView(qobject_cast<QWidget *>(owner), *kind);
    });
}

} // namespace

void RegisterDeviceDBItemViews()
{
    RegisterKindView<ItemListDBItem, TItemListDBItemViewForm>();
    RegisterKindView<ResistDBItem, TResistDBItemViewForm>();
    RegisterKindView<TankDBItem, TTankDBItemViewForm>();
    RegisterKindView<IsolationDBItem, TIsolationDBItemViewForm>();
}
