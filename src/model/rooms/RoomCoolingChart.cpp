/*
 * Hands out the program-wide slot holding the chart functions.
 */
#include "RoomCoolingChart.h"

#include "core/ProgramState.h"

RoomCoolingChartServices &RoomCoolingChartHooks()
{
    return Program().Slot<RoomCoolingChartServices>();
}
