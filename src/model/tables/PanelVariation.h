#pragma once

#include "model/fabric/Panel.h"
#include "model/fabric/StructureKinds.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <vector>

class MyMemoryStream;
class XmlNode;
struct RegistryCodeTable;
struct TListHeaderFormatCol;

// A structure variant of the cost-optimal search and the sums the search
// collects for it over the boundaries it would replace.
struct PanelVariation {
    // How UnitPrice is counted.
    enum : qint16 { PricePerArea = 0, PricePerLength = 1, LumpSum = 2 };

    Panel Structure;
    float Htr = 0;
    float FISRG = 0;
    float FISRGSum = 0;
    float FISRGSummer = 0;
    // What the user entered for it and what that costs on the whole row.
    float UnitPrice = 0;
    qint16 PriceType = PricePerArea;
    float Investment = 0; // Ft
    float Efficiency = 0; // share of the total loss saved per million Ft, %/mFt
    // Variants of one non-empty mark are applied only together.
    QString GroupMark{};
    bool ChangesAirChange = false;
    // Average, in-use and out-of-use air change of the heating season; with
    // the single leakage field only the first is set.
    std::array<float, 3> AirChangeFactors{};

    // Stores the price and works out the investment on the row (area or
    // length as the type says, or the sum itself) and the efficiency
    // against the row's and the total loss. A price type outside 0 to 2 is
    // counted as a lump sum.
    void SetPrice(float rowH, float totalH, float price, qint16 priceType, bool changesAirChange,
                  const std::array<float, 3> &factors, float area, float length, const QString &groupMark);
    // The variant's row of the variation list (layout PANELVARIATION).
    QString GetColumnText(const TListHeaderFormatCol &column) const;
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
    // Air tightness of openings (none of the three: poor).
    enum : qint16 { AverageTightnessFlag = 0x04, GoodTightnessFlag = 0x08, ExcellentTightnessFlag = 0x10 };
    // Kind, name and flat-roof flag equal and the other's k within the band.
    bool Matches(const PanelRenovationItem &other) const;
    bool MatchesBoundary(PanelType type, const QString &name, qint16 gradient, float boundaryK) const;
    // A row made from one boundary joins the first row it matches, else it
    // is appended.
    void AddToSummary(std::vector<PanelRenovationItem> &rows) const;
    // Adds the other row's area, length and losses and widens the range of U
    // to its.
    void AddSums(const PanelRenovationItem &other);
    // Clears what the summing and the proposal compute; the user's choices
    // stay.
    void ResetResults();
    // No boundary of the building gave it an area or a length.
    bool HasNoTargetValue() const { return !(Area > 0) && !(Length > 0); }
    float GetMeanU() const;
    // The two levels' required and renovated U and the added insulation,
    // from the row's current U and the certificate's limits of its kind; the
    // wall type (outer walls) or the ceiling type (every other kind) chooses
    // the column of the kinds' target U. A level whose limit the structure
    // already meets loses its flag; a flag is never set here, so a level the
    // user switched off stays off. A row without a symbol gets its kind's.
    void CalculateProposal(qint16 wallType, qint16 ceilType);
    // The registry structure type a kind is reported as by default; -1 none.
    static qint16 DefaultSymbol(qint16 type, bool flatRoof);
    // The registry's structure class of a panel kind (the index of the
    // upload file's TypeOfStructure list), -1 for a kind the registry does
    // not count; a roof kind without the flat-roof mark is a heated attic's
    // enclosure.
    static qint16 RegistryClass(qint16 type, bool flatRoof);

    void WriteToStream(MyMemoryStream &stream) const;
    void ReadFromStream(MyMemoryStream &stream);

    // The registry's structure types that Symbol indexes (0 to 22).
    static const RegistryCodeTable &SymbolCodes();
    // Whether a unit's row may share its proposal's detail with other rows
    // in the registry file, by the printing option of compact renovation
    // documentation: 0 never, 1 openings only, any other value always.
    bool PassesPanelFilter(qint32 compactMode) const;
    // This proposal's ModernisationProposalDetail for the unit's rows summed
    // in sum, when it proposes a level and has a symbol. A massive structure
    // with the symbol of an opening is written all the same, after a warning
    // (IDS_LECHNERPANELTYPEWARNING). A symbol past the table leaves its
    // element out, with a warning into warnings.
    void WriteProposalDetail(XmlNode parent, const PanelRenovationItem &sum, QStringList *warnings) const;
};

// The unit's rows that share one building proposal in the registry file:
// Key is the proposal's index, Items the indexes of the unit's rows.
struct CompactPanelRenoItem {
    qint16 Key = 0;
    std::vector<qint16> Items;

    // Takes the unit's row when the proposal at index equals the group's in
    // kind, symbol, flags and band.
    bool TryAdd(const std::vector<PanelRenovationItem> &proposals, int index, qint16 unitRow);
    // The detail of the group: its proposal with the rows summed; a group of
    // several rows is named by their range of U ("U: [0.3 ; 0.5]"), or not
    // at all when they have one U.
    void WriteProposalDetail(XmlNode parent, const std::vector<PanelRenovationItem> &proposals,
                             const std::vector<PanelRenovationItem> &unitRows, QStringList *warnings) const;
};

// The U a renovation level gives a boundary: the first row that matches it
// decides; without one, or when that row does not propose the level or has
// no target U for it yet, k comes back unchanged and g and s stay. Level 0
// is the good, 1 the excellent one.
float FindRenovationTarget(const std::vector<PanelRenovationItem> &rows, int level, PanelType type,
                           const QString &name, qint16 gradient, float k, float &g, float &s);

// The rows' order: by structure kind, then name, then the band's lower
// bound.
bool RenovationRowLess(const PanelRenovationItem &a, const PanelRenovationItem &b);
// Neighbouring rows of one kind, name, band and flags become one row: areas,
// lengths and losses summed, the range of U widened.
void MergePanelRenovationItems(std::vector<PanelRenovationItem> &rows);

// The structure limits of the certificate by panel kind, four descending U
// values t0 > t1 > t2 > t3: the band of a U is the number of limits not
// below it (0 worse than t0 .. 4 not above t3), -1 for a kind without limits.
qint16 LookupThresholdClass(qint16 type, float value);
// Limit index (0..3) of the kind; 0 for a kind without limits.
float GetThresholdValue(qint16 type, qint16 index);
