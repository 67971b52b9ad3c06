/*
 * Links floor-heating circuits to their edit dialog; an item of another class gives false without
 * a window being opened.
 */
#include "CircuitDialogs.h"

#include "FloorHeatingRoundModifyForm.h"

#include "core/ItemKinds.h"
#include "hydraulics/emitters/FloorHeatingRound.h"

#include <QWidget>

void RegisterFloorHeatingRoundDialogs()
{
    RegisterItemDialog(ItemCode::FloorHeatingRound, [](DBItem &item, QObject *owner) {
        auto *round = dynamic_cast<FloorHeatingRound *>(&item);
        return round && RunFloorHeatingRoundModifyForm(qobject_cast<QWidget *>(owner), *round);
    });
}
