#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class TProjektOptions;

// Energy-source types: the 41 carriers (0 Electric ... 40 RecuperedEnergy),
// their primary-energy factors by calculation norm, which types a norm
// offers, how a type is carried over to or substituted under another norm,
// and the 25 energy categories of the 2023 rules. Keywords, price and
// heating-value units come from storage/EnergySources.h.
namespace EnergySource {
constexpr int Electric = 0;
constexpr int Gas = 2;
constexpr int Regenerative = 8;
constexpr int DHUserDefined = 26;
constexpr int DistrictCooling = 29;
constexpr int SolarTherm = 36;
constexpr int AmbientHeat = 38;
constexpr int RecuperedEnergy = 40;
} // namespace EnergySource

constexpr int EnergyCategoryCount = 25;

// True for 0 to 40.
bool IsValidEnergySourceType(int type);
// True for the user-factor types 26 and 29.
bool IsUniqueEnergySource(int type);
// The user factor for a user-factor type, else the factor column of the norm
// (below 2, 2, 3 and above); 0 for a type outside 0 to 40.
float GetPrimaryEnergyFactor(int type, int norm, float userFactor);
// The project's esus factor of the type (0 without options or entry).
float GetEnergySourceEsus(const TProjektOptions *options, int type, int norm);
// Replaces the type by its substitute under the norm, sets esus from the
// project unless the result is a user-factor type, and returns the factor.
float SubstituteEnergySource(const TProjektOptions *options, int norm, int &type, float userFactor, float &esus);
// The types a norm offers, in list order.
std::vector<int> GetEnergySourceList(int norm);
// 0 below norm 2, 1 for norm 2, 2 for norms 3 to 7, 3 from norm 8.
int EnergySourceNormGroup(int norm);
// The type a type is shown as in a list of the norm's group; the type itself
// where the table has no row (RecuperedEnergy, out-of-range types).
int CarryOverEnergySource(int type, int norm);
// The position of a type in the norm's list after carry-over; -1 when absent.
int EnergySourceListPosition(int type, int norm);
// The type at a list position of the norm; the position itself when negative
// (no selection), -1 past the list.
int EnergySourceAtListPosition(int position, int norm);
// The category of the type; -1 outside 0 to 40.
int GetEnergySourceGroup(int type);
// Net to gross calorific ratio; 1 outside 0 to 40.
float GetEnergySourceGroupFactor(int type);
// Factor i (0 nren, 1 ren, 2 CO2 kg/kWh) of a category; categories 8 and 9
// take the project's district factors when it defines them (CO2 / 1000).
// 0 for a category or index out of range.
float GetCategoryFactor(const TProjektOptions *options, int category, int i);

// The translated name of a type (IDS_ENERGYSOURCETYPES+n).
QString EnergySourceTypeName(int type);
// The names a source list of the norm shows, in list order, up to the first
// type without a translated name (a language file without the newer names
// shows a shorter list).
QStringList EnergySourceComboNames(int norm);

// Range check of a type read from a stream or XML: a type outside 0 to 40
// becomes -1 (none) and, with a place given, is reported to the user as
// IDS_INVALIDENERGYSOURCE with the value and the place.
qint16 CheckedEnergySourceType(qint32 type, const QString &place);
