/*
 * Carries out the work of a network graph's records: edges, tree nodes, consumers, regulators,
 * valves and fitting branches. A record finds its element through the graph item list by index,
 * and where nothing is found the call does nothing or returns an empty value. Edges and consumers
 * go through the same stages: a reset with sizing, then their own losses, then the errors turned
 * into checker messages. The nesting tests and the regulator test compare positions in the two
 * path trees and rely on parents having smaller node indices and depths than their children.
 */
#include "NetworkGraph.h"

#include "Consumer.h"
#include "HydraulicSizing.h"
#include "NetworkElement.h"
#include "NetworkTree.h"
#include "NormalPoint.h"
#include "PressureDifference.h"
#include "RadiatorRating.h"

#include "CatalogueItems.h"

#include "core/ItemDictionary.h"
#include "core/FloatFormat.h"
#include "core/ItemKinds.h"
#include "core/KeyedTexts.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/TextHelpers.h"
#include "devicedb/core/DeviceDBTypes.h"
#include "devicedb/items/ItemCaches.h"
#include "model/rooms/Room.h"
#include "model/usedmaterial/UsedMaterial.h"
#include "storage/DataModuleForm.h"

#include <algorithm>

namespace {

GraphConsumerItem *ConsumerItemOf(const GraphItemList &items, qint32 index)
{
    // Null for an index without an entry, an entry without an item, or an item that is no
    // consumer; callers take each as "nothing to do".
    const TGrafDBItem *entry = items.At(index);
    if (!entry || !entry->Item)
        return nullptr;
    // The commonest consumer by its exact type before the general cast.
    if (typeid(*entry->Item) == typeid(TConsumer))
        return static_cast<TConsumer *>(entry->Item);
    return dynamic_cast<GraphConsumerItem *>(entry->Item);
}

NetworkMessage MessageFromEntry(HydraulicCalcContext &context, const HydraulicErrorEntry &e,
                                const NetworkRecordRef &record)
{
    // The entry carries its reference in separate fields; they are put together again so that
    // GraphItemMessage can fill in the group path. The record tells the checker which edge or
    // consumer the message belongs to.
    Reference ref;
    ref.TypeCode = quint16(e.ItemType);
    ref.GroupID = e.GroupID;
    ref.Name = e.Name;
    return GraphItemMessage(context, e.Kind, ref, e.Caption, record);
}

} // namespace

NetworkMessage GraphItemMessage(HydraulicCalcContext &context, qint32 kind, const Reference &ref, const QString &text,
                                const NetworkRecordRef &record)
{
    NetworkMessage m;
    m.Kind = kind;
    m.ItemType = qint16(ref.TypeCode);
    m.GroupID = ref.GroupID;
    m.Name = ref.Name;
    // Groups have the type code just below their items', so a section (51) looks up its path under
    // 50. Type code 0 has no such group and, as without a project, the path stays empty.
    if (context.Project && ref.TypeCode > 0)
        m.Path = context.Project->GetGroupPath(qint16(ref.TypeCode - 1), ref.GroupID, QStringLiteral("\\"), false);
    m.Text = text;
    m.Record = record;
    return m;
}

// ---------------------------------------------------------------------------
// Sets of consumer indices

void TGrafConsumerGroup::ClearSections()
{
    // The consumer set itself stays; just the optimiser's candidates and its mark are dropped, so
    // the group can be worked through again.
    SectionLists[0].clear();
    SectionLists[1].clear();
    Done = 0;
}

bool ContainsAllSorted(std::vector<qint32> &a, const std::vector<qint32> &b, bool remove)
{
    // Besides saving the walk, this keeps the subtraction in the reserve below from wrapping
    // round.
    if (b.size() > a.size())
        return false;
    // Both lists are walked once in step, which is why they must be ascending. With a = {1, 3, 5,
    // 8} and b = {3, 8} the walk succeeds, and remove leaves a = {1, 5}. With b = {3, 4} it stops
    // at 5 against 4, since no later entry of a can be 4. An empty b is contained in every list.
    size_t i = 0;
    size_t j = 0;
    while (j < b.size()) {
        if (i >= a.size())
            return false;
        if (a[i] == b[j]) {
            ++i;
            ++j;
        } else if (a[i] < b[j]) {
            ++i;
        } else {
            return false;
        }
    }
    // Reached after the whole of b was found, so a failed test leaves a unchanged.
    if (remove) {
        std::vector<qint32> kept;
        kept.reserve(a.size() - b.size());
        std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(kept));
        a = std::move(kept);
    }
    return true;
}

bool FindIndexValue(std::vector<qint32> &list, qint32 value, bool remove)
{
    // A linear search, so the list need not be sorted; erasing keeps the order of the rest, and an
    // ascending list stays ascending.
    const auto it = std::find(list.begin(), list.end(), value);
    if (it == list.end())
        return false;
    if (remove)
        list.erase(it);
    return true;
}

void SetOnlyActiveMode(THydraulic &h, int mode)
{
    // Just the lowest bit of mode counts, which keeps both indices at 0 or 1: mode 1 activates
    // Modes[1] and switches Modes[0] off.
    h.Modes[size_t(mode & 1)].Active = 1;
    h.Modes[size_t(1 - (mode & 1))].Active = 0;
}

// ---------------------------------------------------------------------------
// Edges

TGrafElementValues TGrafElementValues::Of(const THydraulic &h, PipeItemLookup &pipes)
{
    return {GetWaterContent(h, pipes), GetInnerDiameter(h, pipes)};
}

DBItem *TGrafEdge::Item(const GraphItemList &items) const
{
    const TGrafDBItem *entry = items.At(ItemIndex);
    return entry ? entry->Item : nullptr;
}

QString TGrafEdge::Caption(const GraphItemList &items) const
{
    // Other edge types have no element to name. For these two the live item is asked first; the
    // name stored with the edge serves when the item is gone or is no hydraulic element.
    if (ItemRef.TypeCode != GraphNormalSection && ItemRef.TypeCode != GraphPressureDifference)
        return {};
    if (const auto *element = dynamic_cast<const THydraulicElement *>(Item(items)))
        return element->ListName();
    return TranslateFreeText(ItemRef.Name);
}

void TGrafEdge::ResetHydraulic(HydraulicCalcContext &context, int mode) const
{
    // This pipe look-up lasts for one call. A pass over many edges can share a single one by
    // calling ResetHydraulicOf itself.
    PipeItemLookup pipes;
    ResetHydraulicOf(context, mode, GetHydraulic(context.GraphItems), pipes);
}

void TGrafEdge::ResetHydraulicOf(HydraulicCalcContext &context, int mode, THydraulic *h, PipeItemLookup &pipes) const
{
    if (!h)
        return;
    // Comes before the calculation, so that the steps below find this mode active and the other
    // one off.
    SetOnlyActiveMode(*h, mode);
    // A regulator is calculated through its item, not through h: its kv calculation takes the
    // place of the pipe's loss calculation.
    if (ItemRef.TypeCode == GraphPressureDifference) {
        if (auto *regulator = dynamic_cast<TPressureDifference *>(Item(context.GraphItems)))
            regulator->CalculateKv(KvClearErrors | KvRecommendSize);
    } else {
        CalculatePressureLoss(*h, StepReset | StepSizing, context, pipes);
    }
}

void TGrafEdge::CalculateOwnLoss(HydraulicCalcContext &context) const
{
    PipeItemLookup pipes;
    CalculateOwnLossOf(context, GetHydraulic(context.GraphItems), pipes);
}

void TGrafEdge::CalculateOwnLossOf(HydraulicCalcContext &context, THydraulic *h, PipeItemLookup &pipes) const
{
    // No mode is passed here: the one ResetHydraulicOf made active still stands, so the reset has
    // to come before the losses.
    if (!h)
        return;
    if (ItemRef.TypeCode == GraphPressureDifference) {
        if (auto *regulator = dynamic_cast<TPressureDifference *>(Item(context.GraphItems)))
            regulator->CalculateKv(KvDesignPoint);
    } else {
        CalculatePressureLoss(*h, StepLosses, context, pipes);
    }
}

void TGrafEdge::ReportErrors(HydraulicCalcContext &context, const NetworkRecordRef &record) const
{
    ReportErrorsOf(context, record, GetHydraulic(context.GraphItems));
}

void TGrafEdge::ReportErrorsOf(HydraulicCalcContext &context, const NetworkRecordRef &record, const THydraulic *h) const
{
    // Most elements have nothing to report; the list is not made for them.
    if (!h || !HasReportedErrors(*h, context))
        return;
    // The leading :: is needed: inside the class the plain name finds the member function, not the
    // free one that lists the entries.
    const QList<HydraulicErrorEntry> entries = ::ReportErrors(*h, qint16(ItemRef.TypeCode), ItemRef.GroupID,
                                                              ItemRef.Name, NetworkRecordRef::Edge, -1, QString(),
                                                              context);
    for (const HydraulicErrorEntry &e : entries)
        context.Checker().AddError(MessageFromEntry(context, e, record));
}

QString TGrafEdge::GetValueText(const GraphItemList &items, int column, int mode, TStringOptionsClass &options,
                                const TProjektOptions *projectOptions) const
{
    const THydraulic *h = GetHydraulic(items);
    return h ? GetNetworkValueText(*h, column, mode, options, projectOptions) : QString();
}

bool TGrafEdge::ModifyItem(const GraphItemList &items, QObject *owner) const
{
    if (ItemRef.TypeCode != GraphNormalSection && ItemRef.TypeCode != GraphPressureDifference)
        return false;
    DBItem *item = Item(items);
    // The element classes' dialogs edit a copy and take it over on OK.
    return item && item->Modify(owner);
}

// ---------------------------------------------------------------------------
// Nodes

QString TGrafNode::GetSectionText(const TNetworkTree &tree, bool parentFirst) const
{
    const QString parent = Parent >= 0 ? tree.GetNode(Parent).Name : QString();
    return parentFirst ? JoinConnectionNames(parent, Name) : JoinConnectionNames(Name, parent);
}

bool TGrafNode::ModifyPoint(HydraulicCalcContext &context, QObject *owner)
{
    // A node that already has a point just opens that point's dialog; its result is the answer.
    if (PointIndex >= 0) {
        const TGrafDBItem *entry = context.GraphItems.At(PointIndex);
        return entry && entry->Item && entry->Item->Modify(owner);
    }
    if (!context.Project)
        return false;
    if (ShowMessageBox(owner, Tr(QStringLiteral("IDS_CREATENEWPOINT")), MB_ICONEXCLAMATION | MB_YESNO) != IDYES)
        return false;
    // The new point exists in memory alone until the dialog is confirmed, so cancelling leaves the
    // project as it was. It gets the node's name first, which is what ties it to this place in the
    // network.
    auto point = std::make_unique<TNormalPoint>();
    point->SetNameAndID(Name, NoID);
    point->SetPath(QString(), 0);
    point->ResolveNameMacros();
    if (!point->Modify(owner))
        return false;
    TDataModuleForm &project = *context.Project;
    // The project hands out the ID, and the point must carry it before it is saved.
    const qint32 id = project.CreateItem(ItemCode::NormalPoint, 0, Name);
    point->SetID(id);
    if (!project.FindItem(ItemCode::NormalPoint, 0, Name) || !point->SaveToDB(project))
        return false;
    // The node is linked to the point only after saving succeeded; until then PointIndex stays
    // negative and the node counts as having no point.
    PointRef = Reference{quint16(ItemCode::NormalPoint), Name, 0, id, 0};
    // The item list takes over ownership here and point is empty afterwards, so nothing may use it
    // below this line.
    PointIndex = context.GraphItems.AddItem(std::move(point), GraphNormalPoint);
    return true;
}

void TGrafNode::CollectUsedMaterials(const GraphItemList &items, TUsedMaterial &list) const
{
    // A root has depth 0 and no edge leading to it, hence no pipe to list.
    if (Depth > 0)
        if (DBItem *item = Edge.Item(items))
            item->CollectUsedMaterials(list);
    // Reducers belong to a fitting, so a node without a fitting name lists neither.
    if (FittingName.isEmpty())
        return;
    // A name the catalogue does not know skips the fitting's own line, but the reducers below are
    // still listed.
    if (const PointResistDBItem *fitting = CachedItem(PointResistCache(), FittingName)) {
        const QString size = FittingSize.isEmpty() ? FittingSize2 : FittingSize;
        // The estimate code goes to the last item of the list, so it may be set only directly
        // after an AddItem that returned true.
        if (list.AddItem(TUsedMaterialItem(DeviceDBType::PointResist, fitting->GetFullName(size), FittingName, 1.0f,
                                           Tr(QStringLiteral("IDS_NUMBEROFPIECES")))))
            list.SetLastItemEstimateCode(fitting->GetEstimateCode(size));
    }
    for (const PointResistReducerLine &line : Reducers.BillOfMaterialsLines(PointResistDBItem::CachedReducer))
        if (list.AddItem(TUsedMaterialItem(line.Kind, line.FullName, line.ItemName, float(line.Quantity), line.Unit)))
            list.SetLastItemEstimateCode(line.EstimateCode);
}

// ---------------------------------------------------------------------------
// Consumers

THydraulic *TGrafConsumer::LookUpHydraulic(const GraphItemList &items) const
{
    GraphConsumerItem *item = ConsumerItemOf(items, ItemIndex);
    // RefIndex picks the record within the item, for instance one radiator of a room whose
    // radiators all share the item.
    return item ? item->GraphConsumerHydraulic(RefIndex) : nullptr;
}

bool TGrafConsumer::HasEnd(int tree, qint32 node) const
{
    for (const TGrafConsumerEnd &end : Ends)
        if (end.Tree == tree && end.Node == node)
            return true;
    return false;
}

qint32 TGrafConsumer::GetRegulationValve(int tree) const
{
    // When the first end is not in the tree, the second is taken without a test. For a consumer
    // not yet connected that yields the default -1.
    return Ends[0].Tree == tree ? Ends[0].RegulationValve : Ends[1].RegulationValve;
}

void TGrafConsumer::SetRegulationValve(int tree, qint32 id)
{
    (Ends[0].Tree == tree ? Ends[0] : Ends[1]).RegulationValve = id;
}

bool TGrafConsumer::IsInsideRegulator(const std::array<TNetworkTree, 2> &trees, int t, qint32 n, qint32 m) const
{
    const TGrafConsumerEnd &own = Ends[0].Tree == t ? Ends[0] : Ends[1];
    const TGrafConsumerEnd &other = &own == &Ends[0] ? Ends[1] : Ends[0];
    // Parents have smaller indices than their children, so climbing while the index exceeds n
    // either lands on n or passes it. With n = 4, the chain 9, 6, 4 lies below the regulator,
    // while 9, 6, 2 ends at 2 and does not.
    qint32 d = own.Node;
    while (d > n)
        d = trees[size_t(t)].GetNode(d).Parent;
    // A consumer that is not below n is no concern of this regulator and counts as true; only one
    // below n has to prove its other end too.
    if (d != n)
        return true;
    // The same climb in the other tree, towards the regulator's reference point m.
    qint32 e = other.Node;
    const TNetworkTree &otherTree = trees[size_t(1 - t)];
    while (e > m)
        e = otherTree.GetNode(e).Parent;
    return e == m;
}

QString TGrafConsumer::GetCaption() const
{
    QString name = Ref.Name;
    if (Ref.TypeCode == GraphRoom)
        name += QLatin1Char('/') + RadiatorName;
    static const QString letters = QStringLiteral("#+-/17C");
    // The type code is read as a character code: 55 is '7', found at position 5, and gives the
    // text IDS_CONSUMERTYPES+5. Only the first six letters are searched, so 67 ('C') keeps its
    // plain name like any unlisted code.
    const int n = letters.left(6).indexOf(QChar(char16_t(Ref.TypeCode)));
    if (n < 0)
        return name;
    return Tr(QStringLiteral("IDS_CONSUMERTYPES+") + QString::number(n)) + name;
}

QString TGrafConsumer::GetEndsText(const std::array<TNetworkTree, 2> &trees) const
{
    const qint32 a = GetNode(0);
    const qint32 b = GetNode(1);
    // A consumer not hung in both trees has a node of -1, which must not be used as an index.
    if (a < 0 || b < 0)
        return {};
    return JoinConnectionNames(trees[0].GetNode(a).Name, trees[1].GetNode(b).Name);
}

qint32 TGrafConsumer::MediumMismatch(const GraphItemList &items, const TMedium &medium, int mode) const
{
    if (IsPressureLimiter())
        return 0;
    const THydraulic *h = GetHydraulic(items);
    if (!h)
        return 0;
    const TMedium &own = h->Modes[size_t(mode & 1)].Medium;
    // The medium type is tested first, so a consumer that differs in both type and temperature is
    // reported for its medium alone.
    if (own.MediumType != medium.MediumType)
        return MsgOtherMedium;
    if (own.ForwardTemperature != medium.ForwardTemperature)
        return MsgOtherForwardTemperature;
    return 0;
}

QString TGrafConsumer::MediumMismatchNote(const GraphItemList &items, const TMedium &medium, int mode,
                                          qint32 kind) const
{
    const THydraulic *h = GetHydraulic(items);
    if (!h)
        return {};
    const TMedium &own = h->Modes[size_t(mode & 1)].Medium;
    if (kind == MsgOtherMedium) {
        // A medium of no catalogue name is the user's own.
        const auto name = [](const TMedium &m) {
            return m.MediumType.isEmpty() ? Tr(QStringLiteral("IDS_USERDEFINED")) : TranslateText(m.MediumType);
        };
        return NetworkErrorNote(kind, {name(own), name(medium)});
    }
    // Compared exactly: as many digits as a float has, so that two
    // temperatures told apart never read the same.
    return NetworkErrorNote(kind, {UserFloatToStrF(own.ForwardTemperature, ffGeneral, 7, 0),
                                   UserFloatToStrF(medium.ForwardTemperature, ffGeneral, 7, 0)});
}

QString TGrafConsumer::FeedAt(const GraphItemList &items, const TMedium &medium, int mode) const
{
    // Only rooms hold radiators that can be fed anew; for other consumers the empty text means
    // that nothing changed.
    const TGrafDBItem *entry = Ref.TypeCode == GraphRoom ? items.At(ItemIndex) : nullptr;
    auto *room = entry ? dynamic_cast<Room *>(entry->Item) : nullptr;
    THydraulic *h = GetHydraulic(items);
    // RefIndex is an index into the room's radiators here, so it is checked against their number
    // before use.
    if (!room || !h || RefIndex < 0 || RefIndex >= qint32(room->Radiators.size()))
        return {};
    return FeedRadiator(room->Radiators[size_t(RefIndex)], room->Heating.Temp, medium.ForwardTemperature,
                        h->Modes[size_t(mode & 1)]);
}

void TGrafConsumer::ResetHydraulic(HydraulicCalcContext &context, PipeItemLookup &pipes) const
{
    if (IsPressureLimiter())
        return;
    // Unlike an edge's reset, this one does not switch the active mode.
    if (THydraulic *h = GetHydraulic(context.GraphItems))
        CalculatePressureLoss(*h, StepReset | StepSizing, context, pipes);
}

float TGrafConsumer::CalculateOwnLoss(HydraulicCalcContext &context, int mode, PipeItemLookup &pipes) const
{
    if (IsPressureLimiter())
        return 0;
    THydraulic *h = GetHydraulic(context.GraphItems);
    if (!h)
        return 0;
    // The losses come first, because the required pressure is then taken from the same element. A
    // limiter or a consumer without an element asks for 0.
    CalculatePressureLoss(*h, StepLosses, context, pipes);
    return GetRequiredPressure(*h, mode);
}

void TGrafConsumer::ReportErrors(HydraulicCalcContext &context, const NetworkRecordRef &record) const
{
    const THydraulic *h = GetHydraulic(context.GraphItems);
    if (!h || !HasReportedErrors(*h, context))
        return;
    // The radiator name goes along because the reference alone names the room, not which of its
    // radiators has the error.
    const QList<HydraulicErrorEntry> entries = ::ReportErrors(*h, qint16(Ref.TypeCode), Ref.GroupID, Ref.Name,
                                                              NetworkRecordRef::Consumer, -1, RadiatorName, context);
    for (const HydraulicErrorEntry &e : entries)
        context.Checker().AddError(MessageFromEntry(context, e, record));
}

QString TGrafConsumer::GetValueText(const GraphItemList &items, int column, int mode, TStringOptionsClass &options,
                                    const TProjektOptions *projectOptions) const
{
    if (IsPressureLimiter())
        return {};
    const THydraulic *h = GetHydraulic(items);
    return h ? GetNetworkValueText(*h, column, mode, options, projectOptions) : QString();
}

double TGrafConsumer::GetExtraWaterContent(const GraphItemList &items) const
{
    GraphConsumerItem *item = ConsumerItemOf(items, ItemIndex);
    return item ? item->GraphConsumerWaterContent(RefIndex) : 0.0;
}

void TGrafConsumer::CollectUsedMaterials(const GraphItemList &items, TUsedMaterial &list) const
{
    if (GraphConsumerItem *item = ConsumerItemOf(items, ItemIndex))
        item->CollectGraphConsumerMaterials(RefIndex, list);
}

bool TGrafConsumer::ModifyItem(const GraphItemList &items, QObject *owner) const
{
    GraphConsumerItem *item = ConsumerItemOf(items, ItemIndex);
    return item && item->ModifyGraphConsumer(RefIndex, owner);
}

// ---------------------------------------------------------------------------
// Regulators and regulating valves

int TGrafPressureDifferenceItem::CompareNesting(TGrafPressureDifferenceItem &b, const std::array<TNetworkTree, 2> &trees)
{
    TGrafPressureDifferenceItem &a = *this;
    bool on[2];
    qint32 d[2];
    for (int t = 0; t < 2; ++t) {
        const qint32 at = a.NodeIn(t);
        const qint32 bt = b.NodeIn(t);
        on[t] = trees[size_t(t)].OnSamePath(at, bt);
        // Positive when a lies deeper than b in tree t. On a common path, 0 means that both sit at
        // the same node.
        d[t] = trees[size_t(t)].GetNode(at).Depth - trees[size_t(t)].GetNode(bt).Depth;
    }
    if (!on[0] && !on[1])
        return 0;
    if (on[0] && on[1]) {
        // Deeper in one tree but higher in the other (say 2 and -1), or the same node in both:
        // neither can enclose the other. The product is formed in 64 bits so that it cannot
        // overflow.
        if (qint64(d[0]) * d[1] < 0 || d[0] + d[1] == 0)
            return 3;
        // Deeper in both trees, as with 2 and 1, puts a inside b. Enclosing is overwritten at each
        // such result, so the last comparison made decides it.
        if (d[0] > 0 && d[1] > 0) {
            a.Enclosing = b.ID;
            return 1;
        }
        if (d[0] < 0 && d[1] < 0) {
            b.Enclosing = a.ID;
            return 2;
        }
        // From here exactly one difference is 0, and t is the tree in which both regulators share
        // a node.
        const int t = d[0] == 0 ? 0 : 1;
        // Neither regulator's own edge is in tree t, so they merely share a reference point, and
        // depth in the other tree decides.
        if (a.Tree != t && b.Tree != t) {
            if (d[1 - t] > 0) {
                a.Enclosing = b.ID;
                return 1;
            }
            b.Enclosing = a.ID;
            return 2;
        }
        // Here a's own edge leads to the shared node, so only a can be the outer one. It is when b
        // lies deeper in the other tree: differences 0 and -2 return 2, while 0 and 2 overlap.
        if (a.Tree == t) {
            if (d[1 - t] < 0) {
                b.Enclosing = a.ID;
                return 2;
            }
            return 3;
        }
        // The mirrored case: b's edge leads to the shared node, so only b can enclose a.
        if (d[1 - t] > 0) {
            a.Enclosing = b.ID;
            return 1;
        }
        return 3;
    }
    // On a common path in one tree only, they overlap if either has its own edge in that tree;
    // otherwise they are independent.
    const int t = on[0] ? 0 : 1;
    return a.Tree == t || b.Tree == t ? 3 : 0;
}

Reference TGrafPressureDifferenceItem::GetPointRef(const std::array<TNetworkTree, 2> &trees) const
{
    return trees[size_t(Tree & 1)].GetNode(Node).PointRef;
}

int TGrafRegulationValveItem::CompareNesting(TGrafRegulationValveItem &b, const TNetworkTree &tree)
{
    if (!tree.OnSamePath(Node, b.Node))
        return 0;
    // Equal depth on one path means the same node; that tie falls through to the result 2.
    if (tree.GetNode(b.Node).Depth < tree.GetNode(Node).Depth) {
        EnclosingValve = b.ID;
        return 1;
    }
    b.EnclosingValve = ID;
    return 2;
}

// ---------------------------------------------------------------------------
// Fitting branches

void TGrafPointBranch::SetZetaFromOptions(int subtype, bool set, qint16 s, const std::array<float, 8> &zetas)
{
    const bool main = BranchFlags & MainDirection;
    // Stays -1 where no value applies, and Zeta then keeps what it had.
    int index = -1;
    switch (subtype) {
    case PointResistNarrowing:
        // Equal sizes make no narrowing. Otherwise the flag turns the comparison round: with s =
        // 25, a branch of 20 takes value 1 when set and 0 when not, and a branch of 32 the
        // reverse.
        if (BranchSize == s)
            break;
        if (set)
            index = BranchSize < s ? 1 : 0;
        else
            index = BranchSize > s ? 1 : 0;
        break;
    case PointResistT:
        index = main ? (set ? 4 : 2) : (set ? 5 : 3);
        break;
    case PointResistDistributor:
        index = set ? 7 : 6;
        break;
    default:
        break;
    }
    if (index >= 0)
        Zeta = zetas[size_t(index)];
}

void TGrafPointBranch::SetZetaFromValues(int subtype, bool set, qint16 s, qint16 incomingFlags, int kind,
                                         const std::array<float, 6> &z)
{
    const bool main = BranchFlags & MainDirection;
    int index = -1;
    switch (subtype) {
    case PointResistNarrowing:
        // Equal sizes do get a value here, unlike in SetZetaFromOptions: 1 when set, 0 when not.
        if (set)
            index = BranchSize <= s ? 1 : 0;
        else
            index = BranchSize > s ? 1 : 0;
        break;
    case PointResistT:
        // The incoming pipe's direction goes before the branch's own: when it is the main one,
        // each branch takes value 0 or 3. Values 0 to 2 serve the set flag, 3 to 5 the other case.
        if (incomingFlags & MainDirection)
            index = set ? 0 : 3;
        else if (main)
            index = set ? 1 : 4;
        else
            index = set ? 2 : 5;
        break;
    case PointResistY:
        index = set ? 0 : 1;
        break;
    case PointResistCross:
        index = main ? (set ? 0 : 2) : (set ? 1 : 3);
        break;
    case PointResistDistributor:
        // Only kind 2 looks at the branch's direction; a kind outside 0 to 2 leaves Zeta
        // unchanged.
        if (kind == 0)
            index = set ? 0 : 3;
        else if (kind == 1)
            index = set ? 2 : 5;
        else if (kind == 2)
            index = main ? (set ? 1 : 4) : (set ? 0 : 3);
        break;
    default:
        break;
    }
    if (index >= 0)
        Zeta = z[size_t(index)];
}
