/*
 * Ties four kinds of network element to their modify forms: each registration wraps a typed run
 * function in one that takes a plain DBItem, casts it to the element's class and passes on the
 * form's answer.
 */
#include "ElementDialogs.h"

#include "HeatChangerModifyForm.h"
#include "PointModifyForm.h"
#include "PressureDifferenceModifyForm.h"
#include "PressureLimiterModifyForm.h"

#include "core/ItemKinds.h"
#include "hydraulics/network/HeatChanger.h"
#include "hydraulics/network/NormalPoint.h"
#include "hydraulics/network/PressureDifference.h"
#include "hydraulics/network/PressureLimiter.h"

#include <QWidget>

namespace {

// The item's Modify hands its copy; the dialog edits that copy only.
template <class T>
ItemDialog ElementDialog(bool (*run)(QWidget *, T &))
{
    return [run](DBItem &item, QObject *owner) {
        // An item of another class gives null here, so the result is false and no form opens. An
        // owner that is no widget likewise becomes a null parent.
        auto *element = dynamic_cast<T *>(&item);
        return element && run(qobject_cast<QWidget *>(owner), *element);
    };
}

} // namespace

void RegisterNetworkElementDialogs()
{
    RegisterItemDialog(ItemCode::HeatChanger, ElementDialog<THeatChanger>(RunHeatChangerModifyForm));
    RegisterItemDialog(ItemCode::NormalPoint, ElementDialog<TNormalPoint>(RunPointModifyForm));
    RegisterItemDialog(ItemCode::PressureDifference,
                       ElementDialog<TPressureDifference>(RunPressureDifferenceModifyForm));
    RegisterItemDialog(ItemCode::PressureLimiter, ElementDialog<TPressureLimiter>(RunPressureLimiterModifyForm));
}
