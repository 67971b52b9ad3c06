// The print kinds of the network elements: pipe sections with the parts of
// their detailed report, and the points, limiters and regulators with their
// table and detail radios.

#include "NetworkPrintKinds.h"
#include "reports/PrintKinds.h"

#include "hydraulics/network/reports/NetworkElementReport.h"
#include "hydraulics/network/reports/SectionReport.h"

#include "core/ItemKinds.h"

namespace {

// Builds the controls shared by all six kinds: the table radio, the detail radio and the column
// choice of the table. The title and layout strings repeat those the report's own constructor
// hands to its base, such as SectionItemsTitle and SectionTableReport, so a change to either has
// to be made in both places.
template <class Report>
TPrintKind NetworkPrintKind(qint16 kind, qint16 groupType, qint16 itemType, const char *title, const char *layout)
{
    using C = TPrintKindControl;
    TPrintKind row;
    row.Kind = kind;
    row.GroupType = groupType;
    row.ItemType = itemType;
    row.Controls = {PrintKindRadio(C::TableRadio, 0), PrintKindRadio(C::DetailRadio, 1),
                    PrintKindColumns(2, title, layout, true)};
    // The lambda captures nothing: the template argument alone decides which class is built, so a
    // report used here needs a constructor taking these three arguments. Each call makes a new
    // report, which the caller owns.
    row.CreateReport = [](const std::vector<Reference> *references, TDataModuleForm *container,
                          const TMarginsMM &margins) -> std::unique_ptr<TBReport> {
        return std::make_unique<Report>(references, container, margins);
    };
    return row;
}

} // namespace

void RegisterNetworkPrintKinds()
{
    using O = TPrintingOptions;
    // The row comes back by value and is extended before it is registered. The parts have to be
    // added first, because the move into RegisterPrintKind gives up this local row.
    TPrintKind sections = NetworkPrintKind<TSectionReport>(FactoryType::NormalSection, ItemCode::NormalSectionGroup,
                                                           ItemCode::NormalSection, "SectionItemsTitle",
                                                           "SectionTableReport");
    // The hydraulic data (21), its local resistances (22) and their columns
    // (23).
    sections.Controls.push_back(PrintKindPart(21, &O::NormalSectionHydraulic));
    // The list {21} refers to the control number given one line earlier, so renumbering a part
    // also means changing the lists that name it.
    sections.Controls.push_back(PrintKindPart(22, &O::NormalSectionResists, {21}));
    sections.Controls.push_back(PrintKindColumns(23, "ResistItemsTitle", "ResistTableReport", false, {21, 22}));
    RegisterPrintKind(std::move(sections));
    TPrintKind consumers = NetworkPrintKind<TConsumerReport>(FactoryType::Consumer, ItemCode::ConsumerGroup,
                                                             ItemCode::Consumer, "ConsumerItemsTitle",
                                                             "ConsumerTableReport");
    // The member pointers select the same option fields that the report's HydraulicWanted and
    // ResistsWanted read. A part bound to another kind's field would leave the consumer report
    // unaffected by its own control.
    consumers.Controls.push_back(PrintKindPart(21, &O::ConsumerHydraulic));
    consumers.Controls.push_back(PrintKindPart(22, &O::ConsumerResists, {21}));
    consumers.Controls.push_back(PrintKindColumns(23, "ResistItemsTitle", "ResistTableReport", false, {21, 22}));
    RegisterPrintKind(std::move(consumers));
    // The heat changers add the vessel block (26).
    TPrintKind changers = NetworkPrintKind<THeatChangerReport>(FactoryType::HeatChanger, ItemCode::HeatChangerGroup,
                                                               ItemCode::HeatChanger, "HeatChangerItemsTitle",
                                                               "HeatChangerTableReport");
    changers.Controls.push_back(PrintKindPart(21, &O::HeatChangerHydraulic));
    changers.Controls.push_back(PrintKindPart(22, &O::HeatChangerResists, {21}));
    changers.Controls.push_back(PrintKindColumns(23, "ResistItemsTitle", "ResistTableReport", false, {21, 22}));
    // The vessel names no other control, matching THeatChangerReport::WriteTail, which tests this
    // option without looking at the hydraulic or resistance parts.
    changers.Controls.push_back(PrintKindPart(26, &O::HeatChangerTank));
    RegisterPrintKind(std::move(changers));
    // Points, limiters and regulators are registered with the three common controls alone, since
    // their detailed document has no optional parts to switch.
    RegisterPrintKind(NetworkPrintKind<TPointReport>(FactoryType::NormalPoint, ItemCode::NormalPointGroup,
                                                     ItemCode::NormalPoint, "PointItemsTitle", "PointTableReport"));
    RegisterPrintKind(NetworkPrintKind<TPressureLimiterReport>(
        FactoryType::PressureLimiter, ItemCode::PressureLimiterGroup, ItemCode::PressureLimiter,
        "PressureLimiterItemsTitle", "PressureLimiterTableReport"));
    RegisterPrintKind(NetworkPrintKind<TPressureDifferenceReport>(
        FactoryType::PressureDifference, ItemCode::PressureDifferenceGroup, ItemCode::PressureDifference,
        "PressureDifferenceItemsTitle", "PressureDifferenceTableReport"));
}
