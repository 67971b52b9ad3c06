/*
 * Sums boundaries into renovation rows by U band, works out what each row proposes and answers the
 * U a boundary would have after renovation. One limit table drives it all: SetKRange turns a U
 * into a band, AddToSummary joins boundaries that fall within a row's band, and CalculateProposal
 * compares the row's U with the limits of the two better classes. The sums and the band therefore
 * have to be in place before CalculateProposal, and FindRenovationTarget finds no target until
 * that has run. Streams carry a row's identity and the user's choices, not the sums.
 */
#include "model/tables/PanelVariation.h"

#include "core/Stream.h"

#include <algorithm>
#include <tuple>
#include <array>

namespace {

// WriteToStream tags its chunk with this number and ReadFromStream takes no other, so changing it
// makes saved rows unreadable.
constexpr qint16 RenovationRowsChunk = 1;
constexpr qint16 RenovationRowsFlatRoofKind = 3;

// Limits must descend, because LookupThresholdClass stops counting at the first limit below the
// value.
struct StructureLimits {
    qint16 Type;
    std::array<float, 4> Limits;
};

// The certificate's limits of the structure classes (bad, weak, medium,
// good, excellent) by panel kind, in the order of the certificate's table.
constexpr StructureLimits StructureLimitTable[] = {
    {0, {0.9f, 0.45f, 0.24f, 0.16f}}, {3, {0.7f, 0.3f, 0.17f, 0.12f}},  {4, {0.7f, 0.3f, 0.17f, 0.12f}},
    {5, {0.9f, 0.5f, 0.26f, 0.18f}},  {6, {0.7f, 0.3f, 0.17f, 0.12f}},  {7, {0.7f, 0.3f, 0.17f, 0.12f}},
    {8, {0.9f, 0.5f, 0.26f, 0.18f}},  {28, {2.8f, 1.8f, 1.0f, 0.7f}},   {29, {3.0f, 2.0f, 1.2f, 0.9f}},
    {10, {3.0f, 1.6f, 1.1f, 0.8f}},   {14, {3.0f, 1.6f, 1.1f, 0.8f}},   {20, {3.2f, 2.0f, 1.4f, 1.0f}},
    {22, {3.2f, 2.0f, 1.4f, 1.0f}},   {30, {3.5f, 2.5f, 1.5f, 1.1f}},   {15, {3.5f, 2.5f, 1.7f, 1.3f}},
    {27, {3.2f, 2.0f, 1.4f, 1.0f}},   {24, {3.0f, 1.7f, 1.3f, 1.0f}},   {31, {4.0f, 3.0f, 2.0f, 1.5f}},
    {12, {3.5f, 1.8f, 1.4f, 1.0f}},   {21, {3.5f, 1.8f, 1.4f, 1.0f}},   {23, {4.0f, 3.0f, 1.8f, 1.3f}},
    {18, {1.2f, 0.7f, 0.4f, 0.26f}},  {19, {3.5f, 2.5f, 1.5f, 1.0f}},   {33, {0.8f, 0.5f, 0.3f, 0.2f}},
    {32, {3.0f, 2.0f, 1.0f, 0.8f}},   {9, {0.8f, 0.5f, 0.3f, 0.2f}},    {25, {0.8f, 0.5f, 0.3f, 0.2f}},
    {2, {0.8f, 0.5f, 0.3f, 0.2f}},    {26, {0.8f, 0.5f, 0.3f, 0.2f}},
};

const StructureLimits *FindStructureLimits(qint16 type)
{
    for (const StructureLimits &row : StructureLimitTable)
        if (row.Type == type)
            return &row;
    return nullptr;
}

bool IsFlatRoofBoundary(qint16 type, qint16 gradient)
{
    return type == RenovationRowsFlatRoofKind && gradient == 0;
}

} // namespace

// A value equal to a limit counts as meeting it. For kind 0, a U of 0.30 passes 0.9 and 0.45 but
// not 0.24, which gives band 2, while exactly 0.24 gives band 3.
qint16 LookupThresholdClass(qint16 type, float value)
{
    const StructureLimits *row = FindStructureLimits(type);
    if (!row)
        return -1;
    qint16 band = 0;
    while (band < 4 && row->Limits[size_t(band)] >= value)
        ++band;
    return band;
}

float GetThresholdValue(qint16 type, qint16 index)
{
    const StructureLimits *row = FindStructureLimits(type);
    // An index outside 0 to 3 also answers 0, which CalculateProposal reads as a level without a
    // limit.
    return row && index >= 0 && index < 4 ? row->Limits[size_t(index)] : 0.0f;
}

qint16 PanelRenovationItem::RegistryClass(qint16 type, bool flatRoof)
{
    static constexpr std::array<qint16, 34> classes{0,  -1, 21, 1,  3,  5,  4,  3,  5,  20, 8,  -1, 15, -1, 8,  12, -1,
                                                    -1, 17, 18, 9,  15, 9,  16, 13, 20, 21, 10, 6,  7,  11, 14, 22, 19};
    if (type < 0 || type >= qint16(classes.size()))
        return -1;
    const qint16 c = classes[size_t(type)];
    // Only kind 3 holds class 1 in the table, so this changes a roof that is not flat and leaves
    // every other kind alone.
    return c == 1 && !flatRoof ? qint16(2) : c;
}

qint16 PanelRenovationItem::DefaultSymbol(qint16 type, bool flatRoof)
{
    // The values are positions in RenovationSymbolCodes and differ from the classes of
    // RegistryClass: kind 10 has symbol 21 but class 8.
    static constexpr std::array<qint16, 34> symbols{0,  -1, 19, 1,  3,  5,  4,  3,  5,  18, 21, -1, 13, -1, 13, 10, -1,
                                                    -1, 15, 16, 22, 13, 15, 14, 11, 18, 19, 8,  6,  7,  9,  12, 20, 17};
    if (type < 0 || type >= qint16(symbols.size()))
        return -1;
    if (type == RenovationRowsFlatRoofKind && !flatRoof)
        return 2;
    return symbols[size_t(type)];
}

void PanelRenovationItem::CalculateProposal(qint16 wallType, qint16 ceilType)
{
    const qint16 type = Type.GetType();
    // The current U: the matched structure's, else the boundaries' mean, else
    // the middle of the band.
    float current = LayerU > 0 ? LayerU : Area > 0 ? LossSum / Area : (kmin + kmax) / 2;
    const qint16 band = LookupThresholdClass(type, current);
    auto &good = Levels[0];
    auto &excellent = Levels[1];
    // Only the computed values are cleared; NewG and NewShading are input and keep their content.
    good[RenovatedU] = excellent[RenovatedU] = 0;
    good[Thickness] = excellent[Thickness] = 0;
    if (band < 0) {
        good[RequiredU] = excellent[RequiredU] = 0;
    } else {
        const float t2 = GetThresholdValue(type, 2);
        const float t3 = GetThresholdValue(type, 3);
        good[RequiredU] = t2;
        // A band of 3 or more means that the current U already meets t2, and band 4 that it meets
        // t3 too, so at band 3 only the excellent level remains. The thickness is the missing
        // thermal resistance times the conductivity, in metres: for kind 0 at a U of 1.0, (1 /
        // 0.24 - 1) * 0.04 is about 0.127 for good and (1 / 0.16 - 1) * 0.04 is 0.21 for
        // excellent.
        excellent[RequiredU] = t3;
        // 0.04 W/mK: the insulation the thickness is estimated with.
        if (band >= 3 || t2 == 0)
            Flags &= qint16(~GoodLevelFlag);
        else if (t2 < current)
            good[Thickness] = (1 / t2 - 1 / current) * 0.04f;
        if (band == 4 || t3 == 0)
            Flags &= qint16(~ExcellentLevelFlag);
        else if (t3 < current)
            excellent[Thickness] = (1 / t3 - 1 / current) * 0.04f;
        if (LayerU > 0) {
            // Mode 0 adds Modifier as a U value, any other mode takes it as a percentage. With t2
            // at 0.24, a Modifier of 0.05 gives 0.29 in mode 0, and a Modifier of 10 gives 0.264
            // otherwise.
            if (ModifierMode == 0) {
                good[RenovatedU] = t2 + Modifier;
                excellent[RenovatedU] = t3 + Modifier;
            } else {
                good[RenovatedU] = t2 * (1 + Modifier / 100);
                excellent[RenovatedU] = t3 * (1 + Modifier / 100);
            }
        } else if (Type.IsOpening() || Type.IsEarthContact() || Type.IsLinearBridge()) {
            good[RenovatedU] = t2;
            excellent[RenovatedU] = t3;
        } else {
            const float m = Type.GetTargetU(type == 0 ? wallType : ceilType);
            // The excellent target keeps the ratio of the two limits: t2 0.24, t3 0.16 and m 0.30
            // give 0.30 and 0.20. When m is below t2 both targets stay 0, and FindRenovationTarget
            // then leaves U unchanged.
            if (t2 > 0 && t2 <= m) {
                good[RenovatedU] = m;
                excellent[RenovatedU] = m * t3 / t2;
            }
        }
    }
    // A symbol that is already chosen is kept. Some kinds have no default either, so Symbol can
    // still be -1 afterwards.
    if (Symbol == -1 && type >= 0 && type <= 33)
        Symbol = DefaultSymbol(type, Flags & HorizontalRoofFlag);
}

// For kind 0, a k of 0.30 gives the band (0.24, 0.45], 0.10 gives (0, 0.16] and 1.2 gives (0.9,
// 9], where ten times the worst limit serves as the upper end.
void PanelRenovationItem::SetKRange()
{
    const qint16 type = Type.GetType();
    const qint16 band = LookupThresholdClass(type, k);
    if (band < 0) {
        kmin = kmax = k;
    } else if (band == 0) {
        kmin = GetThresholdValue(type, 0);
        kmax = 10 * kmin;
    } else if (band == 4) {
        kmin = 0;
        kmax = GetThresholdValue(type, 3);
    } else {
        kmin = GetThresholdValue(type, band);
        kmax = GetThresholdValue(type, qint16(band - 1));
    }
}

// The test is one-sided: this row's band is checked against the other's k, so this row needs
// SetKRange first. The level flags and the symbol play no part.
bool PanelRenovationItem::Matches(const PanelRenovationItem &other) const
{
    return Type.GetType() == other.Type.GetType() && Name == other.Name &&
           (Flags & HorizontalRoofFlag) == (other.Flags & HorizontalRoofFlag) && other.k > kmin && other.k <= kmax;
}

bool PanelRenovationItem::MatchesBoundary(PanelType type, const QString &name, qint16 gradient, float boundaryK) const
{
    const bool flat = IsFlatRoofBoundary(type.GetType(), gradient);
    return Type.GetType() == type.GetType() && Name == name && ((Flags & HorizontalRoofFlag) != 0) == flat &&
           boundaryK > kmin && boundaryK <= kmax;
}

// The work is done on a copy, so the source row keeps its own values. Areas of 20 at k 0.3 and 10
// at k 0.4, both in kind 0's band (0.24, 0.45], end as one row with LossSum 6 + 4 and a mean U of
// 10 / 30, about 0.33.
void PanelRenovationItem::AddToSummary(std::vector<PanelRenovationItem> &rows) const
{
    PanelRenovationItem row = *this;
    row.SetKRange();
    row.LossSum = (row.Area > 0 ? row.Area : row.Length) * row.k;
    row.kSmallest = row.kLargest = row.k;
    for (PanelRenovationItem &r : rows) {
        if (!r.Matches(row))
            continue;
        r.AddSums(row);
        return;
    }
    rows.push_back(row);
}

void PanelRenovationItem::AddSums(const PanelRenovationItem &other)
{
    Area += other.Area;
    Length += other.Length;
    LossSum += other.LossSum;
    kSmallest = std::min(kSmallest, other.kSmallest);
    kLargest = std::max(kLargest, other.kLargest);
}

// The range of U falls back to k. Level flags that CalculateProposal has cleared are not set again
// here.
void PanelRenovationItem::ResetResults()
{
    LayerU = 0;
    Modifier = 0;
    ModifierMode = 0;
    Deviation = 0;
    Area = 0;
    Length = 0;
    LossSum = 0;
    kSmallest = kLargest = k;
    for (auto &level : Levels) {
        level[RequiredU] = 0;
        level[RenovatedU] = 0;
        level[Thickness] = 0;
    }
}

float PanelRenovationItem::GetMeanU() const
{
    if (Area > 0)
        return LossSum / Area;
    if (Length > 0)
        return LossSum / Length;
    return 0;
}

// The fields must keep the order in which ReadFromStream takes them.
void PanelRenovationItem::WriteToStream(MyMemoryStream &stream) const
{
    const qint64 chunk = StreamBeginChunk(stream, RenovationRowsChunk);
    stream.WriteString(Name);
    StreamWriteShort(stream, Type.GetType());
    StreamWriteFloat(stream, k);
    StreamWriteFloat(stream, kmin);
    StreamWriteFloat(stream, kmax);
    StreamWriteShort(stream, Flags);
    for (const auto &level : Levels) {
        StreamWriteFloat(stream, level[NewG]);
        StreamWriteFloat(stream, level[NewShading]);
    }
    StreamWriteShort(stream, Symbol);
    stream.WriteString(Comment);
    StreamEndChunk(stream, chunk);
    StreamWriteShort(stream, 0);
}

void PanelRenovationItem::ReadFromStream(MyMemoryStream &stream)
{
    ChunkReader chunk(stream);
    while (chunk.Next()) {
        if (chunk.Tag() != RenovationRowsChunk)
            continue;
        stream.ReadString(Name);
        qint16 type = 0;
        StreamReadShort(stream, type);
        Type.Set(type);
        StreamReadFloat(stream, k);
        StreamReadFloat(stream, kmin);
        StreamReadFloat(stream, kmax);
        StreamReadShort(stream, Flags);
        for (auto &level : Levels) {
            StreamReadFloat(stream, level[NewG]);
            StreamReadFloat(stream, level[NewShading]);
        }
        StreamReadShort(stream, Symbol);
        stream.ReadString(Comment);
    }
    // The band just read is replaced by the one the limit table gives for k, so rows saved under
    // other limits follow the present table.
    SetKRange();
}

float FindRenovationTarget(const std::vector<PanelRenovationItem> &rows, int level, PanelType type,
                           const QString &name, qint16 gradient, float k, float &g, float &s)
{
    // Levels has two entries, so any other level must stop before it is used as an index.
    if (level < 0 || level > 1)
        return k;
    for (const PanelRenovationItem &row : rows) {
        if (!row.MatchesBoundary(type, name, gradient, k))
            continue;
        const qint16 flag = level == 0 ? PanelRenovationItem::GoodLevelFlag : PanelRenovationItem::ExcellentLevelFlag;
        // Returning here, rather than going on, keeps a later matching row from proposing what
        // this one declines.
        if (!(row.Flags & flag))
            return k;
        const auto &values = row.Levels[size_t(level)];
        // A target that was not worked out yet proposes nothing.
        if (!(values[PanelRenovationItem::RenovatedU] > 0))
            return k;
        if (values[PanelRenovationItem::NewG] > 0)
            g = values[PanelRenovationItem::NewG];
        if (values[PanelRenovationItem::NewShading] > 0)
            s = values[PanelRenovationItem::NewShading];
        return values[PanelRenovationItem::RenovatedU];
    }
    return k;
}

bool RenovationRowLess(const PanelRenovationItem &a, const PanelRenovationItem &b)
{
    return std::make_tuple(a.Type.GetType(), a.Name, a.kmin) < std::make_tuple(b.Type.GetType(), b.Name, b.kmin);
}

// Only neighbours are compared, so rows should be sorted with RenovationRowLess first. The earlier
// row survives with its own symbol, comment and level values.
void MergePanelRenovationItems(std::vector<PanelRenovationItem> &rows)
{
    for (size_t i = 1; i < rows.size();) {
        PanelRenovationItem &before = rows[i - 1];
        const PanelRenovationItem &row = rows[i];
        if (before.Type.GetType() != row.Type.GetType() || before.Name != row.Name || before.kmin != row.kmin ||
            before.kmax != row.kmax || before.Flags != row.Flags) {
            ++i;
            continue;
        }
        // The sums are taken before the erase, which makes row refer to something else. The index
        // stays put, so a run of three equal rows collapses into the first.
        before.AddSums(row);
        rows.erase(rows.begin() + qsizetype(i));
    }
}

