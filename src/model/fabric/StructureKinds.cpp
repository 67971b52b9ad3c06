/*
 * Defines what each kind of building structure is, all from the one integer code a PanelType
 * holds. The predicates test that code against fixed lists, the keyword table gives its text form
 * for storage, and two tables give required and target U values. The code is also the index into
 * the keyword table, so a new kind means checking each list here as well as both value tables.
 * SetInternal and IsCompatibleWith rest on the predicates, so changing a list changes them too.
 */
#include "StructureKinds.h"

#include "Panel.h"

#include "core/FloatFormat.h"
#include "storage/ProjektOptions.h"


#include <initializer_list>

namespace {

// The position is the code: FloorISO stands at 26. Inserting or reordering entries would change
// the meaning of stored keywords. Too few entries would still compile and leave null pointers at
// the end.
const char *const Keywords[PanelType::KeywordCount] = {
    "OutsideWall",     "InsideWall",      "Floor",         "Roof1",          "Roof2",
    "Roof3",           "Roof4",           "Roof5",         "Roof6",          "WallInEarth",
    "OutsideWindow",   "InsideWindow",    "OutsideDoor",   "InsideDoor",     "OutsideWindDoor",
    "WindowedRoof",    "OutsideBridge",   "InsideBridge",  "InsideWall1",    "InsideWall2",
    "OutsideWindow1",  "InsideDoor1",     "OutsideWindDoor1", "OutsideGate", "OutsideWindow2",
    "WallInEarthISO",  "FloorISO",        "OutsideWindowWall", "Glass",      "SpecialGlass",
    "GlassRoof",       "IndustrialGate",  "TrombeWall",    "Reserved33",     "Reserved34",
    "Reserved35",      "Reserved36",      "Reserved37",    "Reserved38",     "Reserved29",
    "Reserved40",      "Reserved41",      "Reserved42",    "Reserved43",     "Reserved44",
    "Reserved45",      "Reserved46",      "Reserved47",    "Reserved48",     "Reserved49",
    "Reserved50",      "Reserved51",      "Reserved52",    "Reserved53",     "Reserved54",
    "Reserved55",      "Reserved56",      "Reserved57",    "Reserved58",     "Reserved59",
    "Undefined",
};

bool In(qint32 code, std::initializer_list<int> codes)
{
    for (int c : codes)
        if (code == c)
            return true;
    return false;
}

bool InRange(qint32 code, int from, int to)
{
    return code >= from && code <= to;
}

// U values of one kind in W/m²K, indexed by RequirementColumn. A row with Key 0 fits any key asked
// for, another row only its own key.
struct RequirementRow {
    int Kind;
    int Key;
    float U[3];
};

// The requirement rows in search order; the rows of small openings (key 1)
// stand before the others of their kinds.
const RequirementRow Requirements[] = {
    {0, 0, {0.45f, 0.24f, 0.24f}},  {3, 0, {0.25f, 0.17f, 0.17f}},  {4, 0, {0.3f, 0.17f, 0.17f}},
    {6, 0, {0.25f, 0.17f, 0.17f}},  {5, 0, {0.5f, 0.26f, 0.26f}},   {10, 1, {2.5f, 0, 0}},
    {14, 1, {2.5f, 0, 0}},          {20, 1, {2.5f, 1.4f, 0}},       {22, 1, {2.5f, 1.4f, 0}},
    {24, 1, {1.7f, 1.25f, 0}},      {15, 1, {2.5f, 1.7f, 0}},       {10, 0, {1.6f, 1.15f, 1.1f}},
    {14, 0, {1.6f, 1.15f, 1.1f}},   {20, 0, {2.0f, 1.4f, 1.4f}},    {22, 0, {2.0f, 1.4f, 1.4f}},
    {15, 0, {2.5f, 1.7f, 1.7f}},    {24, 0, {1.7f, 1.25f, 1.3f}},   {27, 0, {1.5f, 1.4f, 1.4f}},
    {23, 0, {3.0f, 1.8f, 1.8f}},    {12, 0, {1.8f, 1.45f, 1.4f}},   {21, 0, {1.8f, 1.45f, 1.4f}},
    {18, 0, {0.5f, 0.26f, 0.4f}},   {19, 0, {1.5f, 1.5f, 1.5f}},    {9, 0, {0.45f, 0.3f, 0.3f}},
    {25, 0, {0.45f, 0.3f, 0.3f}},   {33, 0, {0.45f, 0.3f, 0.3f}},   {2, 0, {0.5f, 0.3f, 0.3f}},
    {26, 0, {0.5f, 0.3f, 0.3f}},    {28, 0, {1.0f, 1.0f, 1.0f}},    {29, 0, {1.2f, 1.2f, 1.2f}},
    {30, 0, {1.45f, 1.45f, 1.5f}},  {31, 0, {2.0f, 2.0f, 2.0f}},    {32, 0, {1.0f, 1.0f, 1.0f}},
};

// Holds no key, so a kind has one row. Kinds such as 1, 7, 8, 11 and 13 have a target here but no
// requirement above.
struct TargetRow {
    int Kind;
    float U[3];
};

const TargetRow Targets[] = {
    {0, {0.276f, 0.288f, 0.312f}}, {3, {0.187f, 0.1955f, 0.204f}}, {4, {0.187f, 0.187f, 0.187f}},
    {6, {0.187f, 0.187f, 0.187f}}, {7, {0.187f, 0.187f, 0.187f}},  {5, {0.286f, 0.286f, 0.286f}},
    {8, {0.286f, 0.286f, 0.286f}}, {10, {1.1f, 1.1f, 1.1f}},       {14, {1.1f, 1.1f, 1.1f}},
    {20, {1.4f, 1.4f, 1.4f}},      {22, {1.4f, 1.4f, 1.4f}},       {11, {1.4f, 1.4f, 1.4f}},
    {15, {1.7f, 1.7f, 1.7f}},      {24, {1.3f, 1.3f, 1.3f}},       {27, {1.4f, 1.4f, 1.4f}},
    {23, {1.8f, 1.8f, 1.8f}},      {12, {1.4f, 1.4f, 1.4f}},       {13, {1.4f, 1.4f, 1.4f}},
    {21, {1.4f, 1.4f, 1.4f}},      {1, {0.42f, 0.42f, 0.42f}},     {18, {0.42f, 0.42f, 0.42f}},
    {19, {1.575f, 1.575f, 1.575f}}, {2, {0.3f, 0.3f, 0.3f}},       {9, {0.3f, 0.3f, 0.3f}},
    {25, {0.3f, 0.3f, 0.3f}},      {33, {0.3f, 0.3f, 0.3f}},       {26, {0.3f, 0.3f, 0.3f}},
    {28, {1.0f, 1.0f, 1.0f}},      {29, {1.2f, 1.2f, 1.2f}},       {30, {1.5f, 1.5f, 1.5f}},
    {31, {2.0f, 2.0f, 2.0f}},      {32, {1.0f, 1.0f, 1.0f}},
};

} // namespace

void PanelType::SetFromPanel(const Panel &panel)
{
    *this = panel.Type;
}

// These are the earth contact kinds together with the two linear bridges, 16 and 17.
bool PanelType::IsLengthBased() const
{
    return In(m_code, {2, 9, 16, 17, 25, 26});
}

bool PanelType::IsInternal() const
{
    return In(m_code, {1, 4, 5, 7, 8, 11, 13, 17, 18, 19, 21});
}

bool PanelType::IsFloor() const
{
    return In(m_code, {2, 5, 6, 7, 8, 26});
}

// The floors of IsFloor without kind 7.
bool PanelType::IsLowerFloor() const
{
    return In(m_code, {2, 5, 6, 8, 26});
}

bool PanelType::IsHorizontal() const
{
    return InRange(m_code, 2, 8) || m_code == 26;
}

bool PanelType::IsHorizontalSurface() const
{
    return IsHorizontal() || m_code == 15 || m_code == 24;
}

// Each glazed kind is also an opening; the openings 12, 13, 21, 23 and 31 are not glazed.
bool PanelType::IsGlazed() const
{
    return In(m_code, {10, 11, 14, 15, 20, 22, 24, 27, 28, 29, 30});
}

bool PanelType::IsRoofWindow() const
{
    return In(m_code, {15, 24, 30});
}

bool PanelType::IsOpening() const
{
    return InRange(m_code, 10, 15) || InRange(m_code, 20, 24) || InRange(m_code, 27, 31);
}

bool PanelType::HasInfiltration() const
{
    return In(m_code, {10, 12, 14, 20, 22, 23, 24, 27, 31});
}

bool PanelType::IsOriented() const
{
    return In(m_code, {0, 3, 10, 12, 14, 15, 16, 20, 22, 23, 24}) || InRange(m_code, 27, 33);
}

// No massive kind is an opening, and the linear bridges 16 and 17 are neither.
bool PanelType::IsMassive() const
{
    return InRange(m_code, 0, 9) || In(m_code, {18, 19, 25, 26, 32, 33});
}

bool PanelType::IsLinearBridge() const
{
    return m_code == 16 || m_code == 17;
}

bool PanelType::IsEarthContact() const
{
    return In(m_code, {2, 9, 25, 26});
}

bool PanelType::IsEarthWall() const
{
    return m_code == 9 || m_code == 25;
}

// Kind 27 counts as a wall although it is also glazed and an opening, so these predicates do not
// exclude one another.
bool PanelType::IsWall() const
{
    return In(m_code, {0, 1, 9, 18, 19, 25, 27, 32});
}

bool PanelType::IsUnheatedSideWall() const
{
    return m_code == 18 || m_code == 19;
}

bool PanelType::IsShellType() const
{
    return In(m_code, {0, 3, 4, 5, 6, 18, 32});
}

QString PanelType::Keyword(int code)
{
    // A code outside the table gives a null string instead of reading past its end.
    if (code < 0 || code >= KeywordCount)
        return {};
    return QString::fromLatin1(Keywords[code]);
}

QString PanelType::GetKeyword() const
{
    return Keyword(m_code);
}

void PanelType::SetFromKeyword(const QString &keyword)
{
    // The comparison is exact, including case. The search ends before Unset, and a keyword not
    // found gives Unset.
    for (int i = 0; i < Unset; ++i) {
        if (keyword == QLatin1String(Keywords[i])) {
            m_code = i;
            return;
        }
    }
    m_code = Unset;
}

// Picks the column of RequirementRow::U. A norm above 7 gives 2 whatever the limit is; norms 4 to
// 7 give 1 when a limit is set, so norm 5 with limit 0 stays at column 0, as do missing options.
int RequirementColumn(const TProjektOptions *options)
{
    if (!options)
        return 0;
    const qint16 norm = options->Energetic.EPBDCalculationNorm;
    if (norm > 7)
        return 2;
    if (norm >= 4 && options->Energetic.EPBDCalculationLimit != 0)
        return 1;
    return 0;
}

float PanelType::GetRequiredU(int key, const TProjektOptions *options, QString *text) const
{
    // The first fitting row wins, which is why the key 1 rows have to stand first. In column 0,
    // kind 10 gives 2.5 for key 1 and 1.6 for key 0; kind 0 has no key 1 row and gives 0.45 for
    // both.
    for (const RequirementRow &row : Requirements) {
        if (row.Kind != m_code || (row.Key != key && row.Key != 0))
            continue;
        const float u = row.U[RequirementColumn(options)];
        if (text) {
            *text = UValueText(u) + QStringLiteral(" W/m²K");
        }
        return u;
    }
    // Without a row the result is 0 and text is left untouched. A table entry of 0 also returns 0,
    // but it does write text.
    return 0;
}

float PanelType::GetTargetU(int index) const
{
    // An index outside 0 to 2 falls back to the first column.
    if (index < 0 || index > 2)
        index = 0;
    for (const TargetRow &row : Targets)
        if (row.Kind == m_code)
            return row.U[index];
    return 0;
}

// Moves the code to its counterpart on the other side, and does nothing if it is already there.
// Several kinds share a counterpart, so going there and back can lose detail: 20 becomes 11 and
// then 10.
void PanelType::SetInternal(bool inside)
{
    // Kinds without an inside counterpart, such as 3, 9 and 15, stay as they are, so IsInternal
    // can still be false afterwards. In the other direction each internal kind has a counterpart.
    if (inside) {
        if (IsInternal())
            return;
        if (In(m_code, {0, 32}))
            m_code = 1;
        else if (m_code == 6)
            m_code = 5;
        else if (In(m_code, {10, 20, 24, 27, 28, 29, 30}))
            m_code = 11;
        else if (In(m_code, {12, 14, 22, 23, 31}))
            m_code = 13;
        else if (m_code == 16)
            m_code = 17;
    } else {
        if (!IsInternal())
            return;
        if (In(m_code, {1, 18, 19}))
            m_code = 0;
        else if (In(m_code, {4, 5, 7, 8}))
            m_code = 6;
        else if (m_code == 11)
            m_code = 10;
        else if (In(m_code, {13, 21}))
            m_code = 12;
        else if (m_code == 17)
            m_code = 16;
    }
}

// Tells whether a structure of the other kind can stand for this one. The tests run from narrow
// groups to broad ones, and the first group this kind belongs to usually decides.
bool PanelType::IsCompatibleWith(PanelType other) const
{
    if (m_code == other.m_code)
        return true;
    if (IsGlazed())
        return other.IsGlazed();
    // Has to come before the floor tests: 7 is a floor and 4 is not, so the pair would be refused
    // there.
    if (In(m_code, {4, 7}) && In(other.m_code, {4, 7}))
        return true;
    if (In(m_code, {5, 8}) && In(other.m_code, {5, 8}))
        return true;
    if (IsHorizontal()) {
        if (!other.IsHorizontal())
            return false;
        // Floors match when both or neither touch the earth: 2 goes with 26, but not with 6.
        if (IsFloor()) {
            if (!other.IsFloor())
                return false;
            return IsEarthContact() == other.IsEarthContact();
        }
        if (other.IsFloor())
            return false;
    }
    if (IsEarthContact())
        return other.IsEarthContact();
    // The earth contact kinds have returned by now, so this concerns only 16 and 17.
    if (IsLengthBased())
        return other.IsLengthBased();
    // For the remaining kinds being massive or not decides: 0 goes with 18, but not with 12.
    return IsMassive() == other.IsMassive();
}
