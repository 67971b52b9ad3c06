/*
 * Keeps the table of print kinds that the print dialog reads, and builds the control descriptions
 * that go into its rows. The table lives in a slot of the program state, so registering and
 * looking up reach the same map.
 */
#include "PrintKinds.h"

#include "core/ProgramState.h"

#include <map>

namespace {

struct PrintKindRegistry {
    std::map<int, TPrintKind> Kinds;
};

} // namespace

void RegisterPrintKind(TPrintKind kind)
{
    // A second row with the same code replaces the first. Map nodes stay in place, so a pointer
    // from FindPrintKind then shows the new row.
    Program().Slot<PrintKindRegistry>().Kinds[kind.Kind] = std::move(kind);
}

TPrintKindControl PrintKindRadio(TPrintKindControl::Type type, int caption)
{
    // Mode keeps its default 0, so a caller that builds a ModeRadio sets it afterwards.
    TPrintKindControl control;
    control.Kind = type;
    control.Caption = caption;
    return control;
}

TPrintKindControl PrintKindPart(int caption, bool TPrintingOptions::*field, std::vector<int> boxes)
{
    TPrintKindControl control;
    control.Kind = field ? TPrintKindControl::PartBox : TPrintKindControl::PanelTypesList;
    control.Caption = caption;
    control.Field = field;
    control.NeedsDetail = true;
    control.NeedsBoxes = std::move(boxes);
    return control;
}

TPrintKindControl PrintKindColumns(int caption, const char *title, const char *layout, bool table,
                                   std::vector<int> boxes, std::function<void(TListHeaderFormat &)> fallback)
{
    TPrintKindControl control;
    control.Kind = TPrintKindControl::ColumnButton;
    control.Caption = caption;
    control.Title = QString::fromLatin1(title);
    control.LayoutName = QString::fromLatin1(layout);
    control.NeedsTable = table;
    // A column button belongs to exactly one of the two radios, table or detail.
    control.NeedsDetail = !table;
    control.NeedsBoxes = std::move(boxes);
    control.Fallback = std::move(fallback);
    return control;
}

const TPrintKind *FindPrintKind(int kind)
{
    auto &kinds = Program().Slot<PrintKindRegistry>().Kinds;
    const auto found = kinds.find(kind);
    return found == kinds.end() ? nullptr : &found->second;
}

std::vector<int> RegisteredPrintKinds()
{
    std::vector<int> codes;
    // The map is ordered by code, which gives the ascending order without a sort.
    for (const auto &[code, kind] : Program().Slot<PrintKindRegistry>().Kinds)
        codes.push_back(code);
    return codes;
}

const std::vector<int> &PrintedPanelTypeCodes()
{
    // The order is the display order, not a numeric one: 18 and 19 stand before 2.
    static const std::vector<int> codes{0, 1, 18, 19, 2, 26, 3, 4, 5, 6, 7, 8, 9, 25, 33};
    return codes;
}
