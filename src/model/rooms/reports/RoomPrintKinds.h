#pragma once

// The print dialog's row of rooms, in their five print modes.
void RegisterRoomPrintKinds();
