#pragma once

#include <QString>

class ENISO52010;
struct ENISO52010Site;

// What the climate year the program calculates with is, said to the user
// wherever solar gains, summer loads and energy figures come from it: the
// built-in year is not a Hungarian one.

// True for a site inside Hungary (its outline to a few kilometres).
bool IsHungarianSite(const ENISO52010Site &site);

// "Klímaév: Berlin (52,50° É, 13,41° K), PVGIS ..." for a loaded year whose
// site lies outside Hungary; empty for a Hungarian site or no year at all.
QString ClimateOriginNote(const ENISO52010 &climate);

// The same for the program's built-in year.
QString BuiltinClimateOriginNote();
