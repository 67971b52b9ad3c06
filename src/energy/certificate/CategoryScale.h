#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>
#include <span>

class TProjektOptions;

// The energy-certificate class scales as the certificate reports draw them:
// class count, limits (upper bounds in percent of the requirement; the last
// entry is only the length of the open last class), colours (red in the
// lowest byte, then green and blue, the top byte 0) and the language-key
// prefixes of the class names and descriptions. The building's class itself
// comes from model/buildings/BuildingCategory, which holds the same limits.
struct TCategoryScale {
    int Count = 0;
    std::span<const float> Limits;
    std::span<const quint32> Colors;
    QString IDPrefix;
    QString TextIDPrefix;
};

// The scale of the decree version the norm names: 2006 below 5, 2016 for 5
// to 7, 2023 from 8.
TCategoryScale GetETCategoryScale(qint16 norm);
// The 2023 scale of the zone certificate, whose last limit (800) gives the
// open last class a length.
TCategoryScale GetZoneCategoryScale();
// The scale a certificate graphic is drawn with: the 2023 table's first and
// last limits are 0, so from norm 8 on the zone certificate's scale stands
// in (same classes, colours and bounds, a drawable last bar).
TCategoryScale GetDrawingCategoryScale(qint16 norm);

// The five accessors at the norm of the project's options, read at each call.
int GetETCategoryCount(const TProjektOptions &options);
std::span<const float> GetETCategoryLimits(const TProjektOptions &options);
std::span<const quint32> GetETCategoryColors(const TProjektOptions &options);
QString GetETCategoryIDPrefix(const TProjektOptions &options);
QString GetETCategoryTextIDPrefix(const TProjektOptions &options);
std::span<const quint32> GetETCategoryColors(qint16 norm);

// The class of a percentage on a scale: step up while the index is below the
// last class and its limit is below the value (upper bounds inclusive).
int GetCategoryOfValue(const TCategoryScale &scale, float value);

// Where a building's marker sits: its class and the fraction (0 to 1) of the
// class bar; nothing for a building without class (class below 0 or beyond
// the scale). A class whose bar has no length (a zero first limit) puts the
// marker at its start, so no bound ever divides by zero.
struct TCategoryMarker {
    int Class = 0;
    float Fraction = 0;
};
std::optional<TCategoryMarker> GetCategoryMarker(const TCategoryScale &scale, int category, float value);
