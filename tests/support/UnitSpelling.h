#pragma once

// The program writes each unit one way on screen and paper, in both
// languages: square and cubic metres with their superscripts (m², m³,
// W/m²K, kg/m²a, m²K/W, kWh/m²a), the unit glued to its parts (W/mK, not
// "W/m K"). What a text writes otherwise: "m2", "m 2" (a superscript
// printed as a word of its own), "m^2", "W/m2 K", "W/m² K".

#include <QString>
#include <QStringList>

// The spellings other than the program's one in the text, as they stand.
QStringList OtherUnitSpellings(const QString &text);
