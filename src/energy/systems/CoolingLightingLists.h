#pragma once

#include <QMap>
#include <QString>

// The numbers of the cooling and lighting lists: the reference SEER of each
// class of the building's reference list and the required illuminance of each
// lighting place. They live in the language-neutral data file
// (resources/energy/EnergySystemLists.xml) so that a result never changes
// with the document language; the language files only name the entries
// (IDS_COOLINGREFSEER+n, IDS_LIGHTINGPLACES+n).
struct TCoolingLightingLists {
    QMap<int, float> ReferenceSEER;        // class -> SEER
    QMap<int, float> LightingIlluminance;  // place -> lx
};

// The lists of a data file; raises Exception (naming the file) when it cannot
// be read or has no EnergySystemLists root, or an entry's number is no number.
TCoolingLightingLists LoadCoolingLightingLists(const QString &fileName);
// The built-in lists, unless a test or the program installed others.
const TCoolingLightingLists &CurrentCoolingLightingLists();
void SetCoolingLightingLists(const TCoolingLightingLists &lists);

// The reference SEER of a class; 0 for a class the file does not give.
float CoolingReferenceSEER(int seerClass);
// The illuminance of a place (lx); false for a place the file does not give.
bool LightingPlaceIlluminance(int place, float &illuminance);
// The place name of a list entry: the text of IDS_LIGHTINGPLACES+n up to its
// first ";" (older language files keep a number after it, which is ignored).
QString LightingPlaceName(int place);
