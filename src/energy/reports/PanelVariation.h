#pragma once

#include "model/fabric/Panel.h"
#include "model/fabric/StructureKinds.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <vector>

class MyMemoryStream;

// A structure variant of the cost-optimal search and the sums the search
// collects for it over the boundaries it would replace.
struct PanelVariation {
    Panel Structure;
    float Htr = 0;
    float FISRG = 0;
    float FISRGSum = 0;
    float FISRGSummer = 0;
};

// One row of the building's renovation proposals: the boundaries of one
// structure within one U band, summed, with the two renovation levels.
struct PanelRenovationItem {
    enum : qint16 {
        GoodLevelFlag = 0x01,
        ExcellentLevelFlag = 0x02,
        HorizontalRoofFlag = 0x20, // a flat roof
    };
    // A new row proposes both levels.
    static constexpr qint16 DefaultFlags = GoodLevelFlag | ExcellentLevelFlag;
    // The values of one level.
    enum LevelValue : int { RequiredU = 0, RenovatedU = 1, Thickness = 2, NewG = 3, NewShading = 4 };

    QString Name;
    PanelType Type{qint16(0)};
    float k = 0;    // the row's U (W/m2K)
    float kmin = 0; // its band, (kmin, kmax]
    float kmax = 0;
    float kSmallest = 0; // of the boundaries summed into the row
    float kLargest = 0;
    float LayerU = 0;   // of the matching stored structure, 0 for none
    float Modifier = 0; // of that structure
    qint16 ModifierMode = 0;
    float Deviation = 0;
    float Area = 0;
    float Length = 0;
    float LossSum = 0; // W/K
    qint16 Flags = DefaultFlags;
    std::array<std::array<float, 5>, 2> Levels{}; // good, excellent
    qint16 Symbol = -1;
    QString Comment;

    // The band of k in the kind's thresholds; a kind without thresholds gets
    // the single value k.
    void SetKRange();
    // Kind, name and flat-roof flag equal and the other's k within the band.
    bool Matches(const PanelRenovationItem &other) const;
    bool MatchesBoundary(PanelType type, const QString &name, qint16 gradient, float boundaryK) const;
    // A row made from one boundary joins the first row it matches, else it
    // is appended.
    void AddToSummary(std::vector<PanelRenovationItem> &rows) const;
    // Clears what the summing and the proposal compute; the user's choices
    // stay.
    void ResetResults();
    // No boundary of the building gave it an area or a length.
    bool HasNoTargetValue() const { return !(Area > 0) && !(Length > 0); }
    float GetMeanU() const;

    void WriteToStream(MyMemoryStream &stream) const;
    void ReadFromStream(MyMemoryStream &stream);
};

// The U a renovation level gives a boundary: the first row that matches it
// decides; without one, or when that row does not propose the level or has
// no target U for it yet, k comes back unchanged and g and s stay. Level 0
// is the good, 1 the excellent one.
float FindRenovationTarget(const std::vector<PanelRenovationItem> &rows, int level, PanelType type,
                           const QString &name, qint16 gradient, float k, float &g, float &s);

// The structure limits of the certificate by panel kind, four descending U
// values t0 > t1 > t2 > t3: the band of a U is the number of limits not
// below it (0 worse than t0 .. 4 not above t3), -1 for a kind without limits.
qint16 LookupThresholdClass(qint16 type, float value);
// Limit index (0..3) of the kind; 0 for a kind without limits.
float GetThresholdValue(qint16 type, qint16 index);
