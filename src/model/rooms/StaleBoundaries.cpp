/*
 * Compares the values each room boundary carries with those of the structure it is named after,
 * and lists the boundaries that differ. FindStaleBoundaries takes one structure from the caller
 * and FindAllStaleBoundaries loads those of the project; both hand plain pointers to
 * FindStaleAmong, which loads the rooms one at a time and matches boundaries by name and kind.
 * BoundaryPanelDifference does the comparing through a Comparison, which keeps the first
 * difference it meets. An empty difference text means agreement all the way up, so the order of
 * the checks decides what a stale entry shows.
 */
#include "StaleBoundaries.h"

#include "Boundary.h"
#include "Room.h"
#include "RoomItemCalculate.h"

#include "core/FloatFormat.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "model/fabric/Panel.h"
#include "storage/DataModuleForm.h"

#include <QSet>

#include <memory>
#include <vector>

namespace {

// Both read the same to that many significant digits (the replacement
// tool's edits hold a value so).
bool SameTo(float carried, float structure, int digits)
{
    // The exact test spares the formatting when the floats are equal. Otherwise the texts decide:
    // at 4 digits 0.26196 and 0.26204 both read 0.2620 and agree, while 0.26204 and 0.26206 fall
    // on two sides of a rounding step and differ.
    return carried == structure
           || FloatToStrF(carried, ffGeneral, digits, 0) == FloatToStrF(structure, ffGeneral, digits, 0);
}

// The first difference found, by the value's symbol, the boundary's value
// and the structure's.
class Comparison {
public:
    // The digits set how strict the comparison is, not how the values are shown.
    void Value(const char *symbol, float carried, float structure, int digits = 4)
    {
        // Once a difference is held, later calls do nothing, so callers can run through their
        // checks without testing in between.
        if (!m_difference.isEmpty() || SameTo(carried, structure, digits))
            return;
        m_difference = QString::fromUtf8(symbol) + QStringLiteral(": ") + UserFloatToStrF(carried, ffGeneral, 4, 0)
                       + QStringLiteral(" / ") + UserFloatToStrF(structure, ffGeneral, 4, 0);
    }
    // A setting that differs, by the language text that names it.
    void Setting(bool differs, const char *key)
    {
        // Shares the one text with Value, so a setting found first also silences the values
        // checked after it.
        if (m_difference.isEmpty() && differs)
            m_difference = Languages().TextOrKey(QString::fromLatin1(key));
    }
    QString Difference() const { return m_difference; }

private:
    QString m_difference;
};

// Structures are held by pointer so that their addresses stay the same while the vector grows and
// when callers collect them.
std::vector<std::unique_ptr<Panel>> LoadProjectPanels(TDataModuleForm &project)
{
    std::vector<std::unique_ptr<Panel>> panels;
    QList<Reference> refs;
    project.ListItems(ItemCode::Panel, refs);
    for (const Reference &ref : refs) {
        // FindItem makes the listed item the current record, which the name, the ID and
        // LoadFromRecord below are read from. An item that is not found is passed over.
        if (!project.FindItem(ItemCode::Panel, ref.GroupID, ref.Name))
            continue;
        auto panel = std::make_unique<Panel>();
        panel->SetNameAndID(project.CurrentItemName(), project.CurrentItemID());
        // A structure that cannot be loaded is left out, so no boundary is compared with it.
        if (panel->LoadFromRecord(project))
            panels.push_back(std::move(panel));
    }
    return panels;
}

bool Names(const Boundary &b, const Panel &p)
{
    // The group is not compared, since a boundary is matched by name and kind alone. Structures of
    // the same name and kind in two groups therefore both match.
    return b.Type.GetType() == p.Type.GetType() && b.Name == p.GetName();
}

// Every room of the project in the listing's order, loaded; the visitor
// sees each.
template <typename Visit>
void ForEachProjectRoom(TDataModuleForm &project, const TProjektOptions *options, Visit visit)
{
    QList<Reference> rooms;
    project.ListItems(ItemCode::Room, rooms);
    for (const Reference &ref : rooms) {
        Room room(options);
        // The room lives for one turn of the loop, so a visitor must copy what it wants to keep. A
        // room that fails to load is skipped without a word to the caller.
        if (LoadProjectRoom(project, ref, room))
            visit(room);
    }
}

// Copies everything out of the room and the boundary, because the entry outlives the loaded room.
StaleBoundary MakeEntry(const Room &room, int index, const Boundary &b, const QString &difference)
{
    StaleBoundary entry;
    entry.Room.TypeCode = quint16(ItemCode::Room);
    entry.Room.Name = room.GetName();
    entry.Room.GroupID = room.GetGroup();
    entry.Room.ID = room.GetID();
    entry.RoomPath = room.GetPath();
    entry.Index = index;
    entry.Name = b.Name;
    entry.Type = b.Type.GetType();
    entry.Difference = difference;
    return entry;
}

} // namespace

QString BoundaryPanelDifference(const Boundary &b, const Panel &p)
{
    Comparison c;
    const PanelType &t = p.Type;
    const qint16 code = t.GetType();
    const bool oriented = t.IsOriented();
    const bool glazed = t.IsGlazed();
    // A window whose values come from its calculation: the calculation's
    // inputs count, its results (U, g, the glazed ratio) are the boundary's
    // own, worked out for its sizes.
    const bool calculatedWindow = glazed && p.WindowCalc.CalculatedWindow != WindowCalcClass::NoCalculation;
    if (calculatedWindow) {
        // The inputs are compared as a whole and U is left out on this branch, as a U worked out
        // for the boundary's own sizes may rightly differ from the structure's.
        c.Setting(!b.WindowCalc.Equals(p.WindowCalc), "IDS_STALEBOUNDARYWINDOWCALC");
    } else if (code != 26) {
        c.Value("U", b.U, p.k);
    }
    if (t.IsMassive()) {
        c.Value("m", b.Mass, p.Mass);
        c.Value("mₕ", b.HeatMass, p.HeatMass);
        c.Value("C", b.HeatCapacity, p.HeatCapacity);
        c.Value("ν", b.DampFactor, p.DampFactor);
        c.Value("φ", b.Delay, p.Delay);
        c.Value("Rsi", b.Rsi, p.Rsi);
    }
    if (oriented && !glazed && !t.IsLinearBridge() && p.ExtendedOutside != 0) {
        c.Value("α", b.Absorption, p.Absorption);
        c.Value("ε", b.Emission, p.Emission);
    }
    if (oriented && glazed) {
        // A structure with a glazed ratio of 0 gives none to compare, so the boundary's own ratio
        // stands.
        if (!calculatedWindow && p.GlassRatio > 0)
            c.Value("%", b.GlassRatio, p.GlassRatio, 3);
        if (p.ExtendedWindow != 0) {
            c.Value("ΔR", b.FNightPlusR, p.NightPlusR);
            if (!calculatedWindow) {
                c.Setting(b.GlassMode != p.GlassMode, "IDS_STALEBOUNDARYGLAZING");
                // The structure's mode picks the value to compare. Where the two modes differ, the
                // setting above has already been recorded and this check changes nothing.
                if (p.GlassMode == 1)
                    c.Value("g", b.GlassgValue, p.GlassgValue);
                else
                    c.Value("N", b.GlassFactor, p.GlassFactor);
            }
            c.Setting(b.ShadowMode != p.ShadowMode, "IDS_STALEBOUNDARYSHADING");
            // Without shading in the structure its factors do not count, whatever the boundary
            // still holds.
            if (p.ShadowMode != 0) {
                c.Value("Nₐ", b.ShadowFactor, p.ShadowFactor);
                c.Value("Nₐ,w", b.FShadowFactorWinter, p.ShadowFactorWinter);
            }
        }
    }
    if (code == 26) {
        // At 3 digits a conductivity of 2.004 reads the same as 2 and agrees; the depth and U₂
        // below use the default 4.
        c.Value("λ", b.FEarthLambda, p.EarthLambda, 3);
        c.Value("dₜ", b.Fdt, p.FloorISOdt, 3);
        c.Value("Ψ", b.FPszi, p.FloorISOPszi, 3);
        c.Value("Ψ₂", b.WallFloorPszi, p.WallFloorPszi, 3);
        c.Value("z", b.Floorz, p.FloorLevel);
        c.Value("U₂", b.PlinthWallU, p.PlinthWallU);
    } else if (code == 25) {
        c.Value("z", b.Floorz, p.FloorLevel);
    }
    return c.Difference();
}

namespace {

// The boundaries named after one of the structures (by name and kind) that
// agree with none of those so named, each with its difference from the
// first of them.
QList<StaleBoundary> FindStaleAmong(TDataModuleForm &project, const TProjektOptions *options,
                                    const std::vector<const Panel *> &panels)
{
    QList<StaleBoundary> found;
    // Returns before the rooms are listed, which saves loading them all for nothing.
    if (panels.empty())
        return found;
    ForEachProjectRoom(project, options, [&](const Room &room) {
        for (size_t i = 0; i < room.Boundaries.size(); ++i) {
            const Boundary &b = room.Boundaries[i];
            QString difference;
            bool named = false;
            bool agrees = false;
            // Looks for one agreeing structure among those of the same name and kind. With two
            // such walls of U 0.3 and 0.2, a boundary of 0.2 differs from the first, agrees with
            // the second and is not listed; one of 0.25 is listed with its difference from 0.3.
            for (const Panel *panel : panels) {
                if (!Names(b, *panel))
                    continue;
                const QString d = BoundaryPanelDifference(b, *panel);
                if (d.isEmpty()) {
                    agrees = true;
                    break;
                }
                // Keeps the difference from the first match; later matches can still clear the
                // boundary but do not replace the text.
                if (!named)
                    difference = d;
                named = true;
            }
            if (named && !agrees)
                found.append(MakeEntry(room, int(i), b, difference));
        }
    });
    return found;
}

} // namespace

QList<StaleBoundary> FindStaleBoundaries(TDataModuleForm &project, const TProjektOptions *options,
                                         const Panel &panel)
{
    // The structure is compared as the caller holds it and is not read from the project, so values
    // not yet stored there count too.
    return FindStaleAmong(project, options, {&panel});
}

QList<StaleBoundary> FindAllStaleBoundaries(TDataModuleForm &project, const TProjektOptions *options)
{
    const std::vector<std::unique_ptr<Panel>> panels = LoadProjectPanels(project);
    // These pointers borrow from the list above, which has to live until the search returns.
    std::vector<const Panel *> named;
    named.reserve(panels.size());
    for (const std::unique_ptr<Panel> &panel : panels)
        named.push_back(panel.get());
    return FindStaleAmong(project, options, named);
}

QStringList StaleBoundaryRoomNames(const QList<StaleBoundary> &boundaries)
{
    QStringList names;
    QSet<qint32> seen;
    for (const StaleBoundary &b : boundaries) {
        // Rooms are told apart by ID, so two rooms of the same name both appear in the list.
        if (seen.contains(b.Room.ID))
            continue;
        seen.insert(b.Room.ID);
        names << b.Room.Name;
    }
    return names;
}
