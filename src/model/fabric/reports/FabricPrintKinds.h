#pragma once

// The print dialog's rows of materials and structures.
void RegisterFabricPrintKinds();
