#pragma once

#include "devicedb/core/DeviceDBItem.h"

#include <QStringList>

#include <array>
#include <functional>
#include <vector>

// The kinds of fitting at a network node.
enum PointResistType : qint16 {
    PointResistNarrowing = 0,   // narrowing or widening piece
    PointResistT = 1,
    PointResistY = 2,
    PointResistCross = 3,
    PointResistDistributor = 4, // distributor or collector
    PointResistTypeCount = 5
};

// How many loss coefficients and branch diameters a kind of fitting uses.
int PointResistZetaCount(int type);
int PointResistDNCount(int type);
// The XML name of the kind ("restrict", "T", ...), and back (-1 when none).
QString PointResistTypeXmlName(int type);
int PointResistTypeOfXmlName(const QString &name);

// One size of a fitting family: the nominal diameters of its branches.
class PointResistSubType {
public:
    TMultiLanguageStringItem SizeName;
    TMultiLanguageStringItem FullName; // when empty, built from the name base
    std::array<qint16, 4> DN{};
    qint16 NumOfRounds = 0; // distributors: circuit outlets
    QString EstimateCode;

    QString GetSizeName() const { return SizeName.GetText(); }
};

class PointResistDBItem;

// The nominal diameters a network node asks a fitting for, laid out by the
// kind of fitting (for a distributor: trunk, largest outlet, the marked
// through pipe, the connection mode and the number of pipes).
using PointResistRequired = std::array<qint16, 5>;

// One line of reducers for a bill of materials.
struct PointResistReducerLine {
    qint16 Kind = 8;
    QString FullName;
    QString ItemName;
    double Quantity = 1;
    QString Unit;
    QString EstimateCode;
};

// The reducers a node's fitting needs: a larger fitting size made to fit
// its pipes with narrowing pieces of a reducer family.
class PointResistWithReducers {
public:
    PointResistWithReducers() = default;
    PointResistWithReducers(const QString &sizeName, const QString &reducerItemName);

    QString SizeName;
    const PointResistSubType *ChosenSize = nullptr; // not owned
    // The product over the reducers of fitting diameter / pipe diameter.
    float Factor = 1;
    QString ReducerItemName;
    QStringList ReducerSizes;

    // Everything but the reducer item name back to its start.
    void Reset();
    // One reducer from the fitting's diameter to the pipe's: true when none
    // is needed or the reducer family has one.
    bool TryReducer(qint16 from, qint16 to, const PointResistDBItem &reducer);
    // Takes the candidate over when it needs fewer reducers, or as many with
    // a smaller factor (or when nothing was chosen yet).
    void ConsiderCandidate(const PointResistWithReducers &candidate);
    int GetReducerCount() const { return int(ReducerSizes.size()); }
    // " + " and each reducer's size name.
    QString GetReducersText() const;
    // One line per reducer of the reducer family that lookup finds; none
    // without reducers or when the family is not found.
    std::vector<PointResistReducerLine>
    BillOfMaterialsLines(const std::function<const PointResistDBItem *(const QString &)> &lookup) const;
};

// A fitting family at network nodes: its kind, loss coefficients and sizes
// in catalogue order.
class PointResistDBItem : public DeviceDBItem {
public:
    static constexpr qint16 ItemType = DeviceDBType::PointResist;
    static constexpr qint16 CurrentVersion = 2;

    PointResistDBItem(const QString &name, const QString &path);

    qint16 Version = CurrentVersion;
    TMultiLanguageStringItem NameBase;
    qint16 ElementType = PointResistNarrowing;
    std::array<float, 6> Zeta{};
    qint16 Listing = 0;
    std::vector<PointResistSubType> Sizes;

    void ReadText(TParserStream &parser, qint16 version) override;
    bool ReadXML(XmlPullParser &parser) override;
    void WriteText(TPrintfStringStream &stream) override;
    void WriteXML(TXMLWriter &writer) override;
    int WriteStream(MyMemoryStream &stream) override;
    int ReadStream(MyMemoryStream &stream) override;
    void FillTree(TreeView &tree) const override;
    void CollectEstimateCodes(TCalcCollector &collector) const override;
    void AddToDictionary() const override;
    void CheckValues() const override;

    qint16 GetType() const { return ElementType; }
    int FindSubType(const QString &name) const;
    QString GetFullName(const QString &size) const;
    QString GetEstimateCode(const QString &name) const;
    int FillSizeCombo(QStringList &entries, bool withAuto, const QString &selected) const;

    using ReducerLookup = std::function<const PointResistDBItem *(const QString &)>;
    // The fitting family of that name from the program's cache.
    static const PointResistDBItem *CachedReducer(const QString &name);

    // The size that fits the node's diameters, else a larger one fitted with
    // reducers of the named narrowing family (kept in the node's record);
    // empty when nothing fits. The record may be left out for a narrowing.
    QString FindSizeName(const PointResistRequired &required, const std::vector<qint16> *outlets,
                         const QString &reducerItemName, PointResistWithReducers *record,
                         const ReducerLookup &lookup = CachedReducer) const;
    // For a T, Y or cross: the catalogue's nearest size that every pipe at
    // the node fits into, each leg at least as wide as its pipe in one of the
    // kind's arrangements (for a T the perpendicular leg stays the leg). Of
    // those, the one with the fewest legs wider than their pipes, then the
    // smallest product of (leg / pipe), the first in catalogue order on a
    // tie; an exact size is always the nearest. A pipe of size 0 fits any
    // leg. Empty for the other kinds, when no pipe has a size and when no
    // size is wide enough.
    QString FindNearestLargerSizeName(const PointResistRequired &required) const;
    // For a distributor without the size a node asks for: the catalogue size
    // nearest to it that can serve it, as "name (trunk-[outlets*size])": at
    // least the circuits asked for and every branch at least as wide, the
    // fewest circuits more first, then the fewest wider branches, then the
    // smallest product of (branch / pipe). Empty for the other kinds and
    // when no size can serve.
    QString FindNearestDistributorSize(const PointResistRequired &required) const;
    static bool ExactMatch(const PointResistSubType &size, int type, const PointResistRequired &required);
    static void AddReducerCandidates(const PointResistSubType &size, int type, const PointResistRequired &required,
                                     const PointResistDBItem &reducer, PointResistWithReducers &best);
};
