#pragma once

// The print kinds of the floor-heating circuits and the one-pipe rounds, with
// their report texts.
void RegisterEmitterPrintKinds();
