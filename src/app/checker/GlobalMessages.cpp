/*
 * Collects figures from the project's stored rooms, floor heating rounds and one-pipe rounds into
 * tables, compares them and keeps the findings as one error list that is read out by kind.
 * CollectMissing drives the work: it runs the collecting, summing and cross-checking stages whose
 * bit in DoneFlags is not set, in that order, because each later stage reads what the earlier ones
 * left. Stored items fill the tables themselves, by calling the Add methods back from their
 * Register methods. Queries that start with CollectMissing may therefore load records, while the
 * const ones answer from the tables as they stand.
 */
#include "GlobalMessages.h"

#include "core/CheckerItems.h"

#include "core/ItemKinds.h"
#include "core/KeyedTexts.h"
#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "core/ProgramState.h"
#include "core/SafeFormat.h"
#include "storage/ContainerHooks.h"
#include "storage/DataModuleForm.h"
#include "core/FloatFormat.h"
#include "core/FloatFormat.h"

#include <algorithm>
#include <cmath>

namespace {

// Passed to GetGroupPath for the group paths, and also used by ErrorKindName to cut the kind texts
// apart.
const QString PathSeparator = QStringLiteral("\\");

// The item types an entry can name that open here, with their factory types.
struct OpenableKind {
    // What FindItem looks an entry up by; FactoryType is what CreateDBItem builds the object from.
    // The two numberings are not interchangeable.
    qint16 ItemType;
    qint16 FactoryType;
};
// LoadErrorItem searches this table. An entry of a type that is not listed, such as a room, stays
// in the error list but yields no item to open.
constexpr OpenableKind OpenableKinds[] = {
    {ItemCode::FloorHeatingRound, FactoryType::FloorHeatingRound},
    {ItemCode::OneTubeRound, FactoryType::OneTubeRound},
    {ItemCode::NormalSection, FactoryType::NormalSection},
    {ItemCode::NormalPoint, FactoryType::NormalPoint},
    {ItemCode::PressureLimiter, FactoryType::PressureLimiter},
    {ItemCode::PressureDifference, FactoryType::PressureDifference},
};

// The network kinds, in the order of their table; the graph's structure
// (5 to 11) only its build finds, so a check of the project keeps them too.
constexpr qint32 NetworkKinds[] = {5,  6,  7,  8,  9,  10, 11, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 37, 26, 27,
                                   28, 29, 30, 31, 32, 33, 34, 35, 36, 38, 39, 12, 13, 14,
                                   TGlobalMessages::NetworkMediumKind, TGlobalMessages::NetworkNotConvergedKind,
                                   TGlobalMessages::NetworkPresettingKind, TGlobalMessages::NetworkTubeSizeKind,
                                   TGlobalMessages::NetworkTubeSizeUnknownKind,
                                   TGlobalMessages::NetworkTankCoefficientKind};

// Makes an empty item of the kind; null when its module has not registered
// it, or when the kind does not take part in the checks (no interface).
template <typename Interface>
std::unique_ptr<DBItem> MakeItem(qint16 factoryType, Interface *&interface)
{
    // The new object is owned from the first moment. The interface pointer aims into that same
    // object, so it may be used just as long as the returned item lives.
    std::unique_ptr<DBItem> item(CreateDBItem(factoryType));
    interface = item ? dynamic_cast<Interface *>(item.get()) : nullptr;
    // Item and interface become null together, so callers need to test the item alone.
    if (!interface)
        item.reset();
    return item;
}

// The found entry (the container's current one) as a new, loaded item; the
// group comes from the listing, the path stays empty.
template <typename Interface>
std::unique_ptr<DBItem> LoadCurrent(TDataModuleForm &project, qint16 factoryType, qint32 group,
                                    Interface *&interface)
{
    // Call this straight after a successful FindItem: the name, the ID and the record are all read
    // from the container's current entry, and another lookup in between would load a different
    // item.
    std::unique_ptr<DBItem> item = MakeItem<Interface>(factoryType, interface);
    if (!item)
        return item;
    // The identity is set before the record is read, so that the item already has its name, ID and
    // group while it loads.
    item->SetNameAndID(project.CurrentItemName(), project.CurrentItemID());
    item->SetPath(QString(), group);
    // A record that cannot be read has been reported by the loader; the item
    // takes part with what was read.
    item->LoadFromRecord(project);
    return item;
}

// Loads every live item of the kind and lets it register itself with the
// group path of its group.
template <typename Interface>
void ForEachStored(TDataModuleForm &project, qint16 factoryType, qint16 itemCode,
                   const std::function<void(Interface &, const QString &)> &registration)
{
    // The references are listed first and each is looked up again in the loop, because LoadCurrent
    // reads the entry that FindItem has just made current.
    QList<Reference> references;
    project.ListItems(itemCode, references);
    for (const Reference &ref : references) {
        if (!project.FindItem(itemCode, ref.GroupID, ref.Name))
            continue; // gone since it was listed
        Interface *interface = nullptr;
        std::unique_ptr<DBItem> item = LoadCurrent<Interface>(project, factoryType, ref.GroupID, interface);
        if (!item)
            return; // the kind is not there: nothing of it to collect
        // The type code of a group is taken as the item's code less one. The item is destroyed at
        // the end of each pass, so the registration must copy what it wants to keep.
        const QString path = project.GetGroupPath(qint16(itemCode - 1), ref.GroupID, PathSeparator, false);
        registration(*interface, path);
    }
}

// Recalculates every stored round of the kind and stores the ones that
// calculated.
template <typename Interface>
void RecalculateStored(TDataModuleForm &project, qint16 factoryType, qint16 itemCode)
{
    // Works on a list taken beforehand, so storing a round during the loop does not disturb the
    // iteration.
    QList<Reference> references;
    project.ListItems(itemCode, references);
    for (const Reference &ref : references) {
        if (!project.FindItem(itemCode, ref.GroupID, ref.Name))
            continue;
        Interface *round = nullptr;
        std::unique_ptr<DBItem> item = LoadCurrent<Interface>(project, factoryType, ref.GroupID, round);
        if (!item)
            return;
        // Calculate runs between loading and saving, so the round is looked up once more: that
        // makes it the current entry again and skips it if it is gone. A round that fails to
        // calculate keeps its stored record.
        if (round->Calculate() && project.FindItem(itemCode, ref.GroupID, ref.Name))
            item->SaveToDB(project);
    }
}

// Leaves GraphKind and GraphObject at their defaults; AddError sets them for entries that belong
// to a network element.
TGlobalErrorItem ErrorEntry(qint32 kind, qint16 itemType, qint32 groupID, const QString &name, const QString &path,
                            const QString &text)
{
    TGlobalErrorItem entry;
    entry.Kind = kind;
    entry.ItemType = itemType;
    entry.GroupID = groupID;
    entry.Name = name;
    entry.Path = path;
    entry.Text = text;
    return entry;
}

} // namespace

TGlobalMessages &GlobalMessages()
{
    return Program().Slot<TGlobalMessages>();
}

// Gives at most one decimal and drops a zero one: 21.26 becomes 21.3, while 20.04 is rounded to
// 20.0 and shown as "20".
QString CheckerNumberText(float value)
{
    double rounded = std::round(double(value) * 10.0) / 10.0;
    // A value such as -0.04 rounds to negative zero, which compares equal to 0 and is replaced by
    // the positive one.
    if (rounded == 0)
        rounded = 0; // never "-0"
    QString text = DisplayFixed(rounded, 1);
    // The ending is compared with the user's own separator, so the zero is dropped with a decimal
    // comma as well as with a point. The two characters removed are the separator and the zero.
    if (text.endsWith(QString(UserDecimalSeparator()) + QLatin1Char('0')))
        text.chop(2);
    return text;
}

// Builds the row in the format's display order. With the visible columns 2, 0 and 3 the text
// becomes the caption, and the name and the kind's name become the sub items.
void TGlobalErrorItem::FillListItem(TListItem &row, const TListHeaderFormat *format) const
{
    row.Caption.clear();
    row.SubItems.clear();
    if (!format) {
        row.Caption = Name;
        return;
    }
    // Keeps its content from one column to the next. A column with an unknown ID in first place
    // therefore gets an empty text.
    QString cell;
    bool first = true;
    for (int position = 0; position < format->ColumnCount(); ++position) {
        const TListHeaderFormatCol *column = format->GetColumn(position);
        if (!column || !column->Visible)
            continue;
        switch (column->ID) {
        case 0: cell = Name; break;
        case 1: cell = Path; break;
        case 2: cell = Text; break;
        case 3: cell = TGlobalMessages::ErrorKindName(Kind); break;
        default: break; // no text of its own: the cell before it again
        }
        // The caption goes to the first visible column, not to position 0. Hidden columns leave no
        // gap, so the sub items count visible columns.
        if (first)
            row.Caption = cell;
        else
            row.SubItems << cell;
        first = false;
    }
}

// ---------------------------------------------------------------------------
// Collection

void TGlobalMessages::CollectMissing()
{
    // Without a project nothing is collected and the flags stay as they are, so the first call
    // after one is set does the work.
    TDataModuleForm *project = Program().Project;
    if (!project)
        return;
    if (!(DoneFlags & RoomsCollected))
        CollectRooms(*project);
    if (!(DoneFlags & RoundFieldsCollected))
        CollectRoundFields(*project);
    if (!(DoneFlags & OneTubeCollected))
        CollectOneTubeRadiators(*project);
    // The sums follow the three collections because each collection clears the flag of the sum
    // that depends on it. Run earlier, they would add up rows that are about to be replaced.
    if (!(DoneFlags & UsedAreasSummed))
        SumUsedAreas();
    if (!(DoneFlags & OneTubeSummed))
        SumOneTubeOutputs();
    // Failures are recorded elsewhere without touching DoneFlags. A revision other than the one
    // the last cross check saw is the sign that the error list has to be built again.
    if (CalcFailures().Revision() != m_calcFailuresSeen)
        DoneFlags &= quint16(~CrossChecked);
    if (!(DoneFlags & CrossChecked))
        CrossCheck();
}

void TGlobalMessages::ResetAll()
{
    // Clears the flags but not the tables: the const queries go on answering with the former
    // figures until the next CollectMissing. The remembered certificate entries are dropped until
    // CheckCertificates runs again.
    DoneFlags = 0;
    m_certificateErrors.clear();
}

void TGlobalMessages::CheckCertificates()
{
    // The hook may be unset, and without a project there is nothing to ask about; both cases give
    // an empty list. The result is remembered because CrossCheck removes these entries from the
    // list and has to put them back without a new check.
    m_certificateErrors = CertificateProblems && Program().Project ? CertificateProblems()
                                                                   : std::vector<TGlobalErrorItem>();
    // The former certificate entries go first, otherwise a problem that has been solved would stay
    // listed. The other kinds are left alone and DoneFlags does not change.
    std::erase_if(Errors, [](const TGlobalErrorItem &e) { return e.Kind == CertificateKind; });
    AddCertificateErrors();
}

void TGlobalMessages::AddCertificateErrors()
{
    // The kind is set here whatever the hook put into the entry, so that CheckCertificates can
    // find and remove these entries by their kind.
    for (const TGlobalErrorItem &e : m_certificateErrors)
        AddError(CertificateKind, e.ItemType, e.GroupID, e.Name, e.Path, e.Text);
}

// Expects a factory type, not an item code. It just clears flags; the rereading happens at the
// next CollectMissing. Types without a case here leave everything valid.
void TGlobalMessages::InvalidateType(qint16 factoryType)
{
    switch (factoryType) {
    case FactoryType::Room: ResetCollectedFlags(); break;
    case FactoryType::FloorHeatingRound: ResetRoundFlags(); break;
    case FactoryType::OneTubeRound: ResetOneTubeFlags(); break;
    // The rooms' boundaries are checked against the structures.
    case FactoryType::Panel: DoneFlags &= quint16(~CrossChecked); break;
    default: break;
    }
}

void TGlobalMessages::ResetCollectedFlags()
{
    // OneTubeSummed is not cleared here, because CollectRooms does that itself when it replaces
    // the rows that hold the sum.
    DoneFlags &= quint16(~(RoomsCollected | UsedAreasSummed | CrossChecked));
}

void TGlobalMessages::ResetRoundFlags()
{
    // The rooms' own rows remain valid; what changes with a round is the used area written into
    // them.
    DoneFlags &= quint16(~(RoundFieldsCollected | UsedAreasSummed | CrossChecked));
}

void TGlobalMessages::ResetOneTubeFlags()
{
    // Floor heating is not affected, so its rows and the used areas are kept and need no second
    // reading.
    DoneFlags &= quint16(~(CrossChecked | OneTubeCollected | OneTubeSummed));
}

void TGlobalMessages::CollectRooms(TDataModuleForm &project)
{
    // The gaps are emptied together with the room tables, as they are registered for rooms too;
    // otherwise each new collection would add them again.
    RoomSums.clear();
    RoomFields.clear();
    BoundaryGaps.clear();
    ForEachStored<CheckerRoom>(project, FactoryType::Room, ItemCode::Room, [this](CheckerRoom &room, const QString &path) {
        // The sums come first: AddRoomPower and AddRoomRadiatorTemperatures need a row that
        // AddRoomSum has already made, and ignore a room without one.
        room.RegisterSums(*this, path);
        room.RegisterFloorHeatingFields(*this, path);
    });
    DoneFlags |= RoomsCollected;
    // The used areas and the one-pipe outputs are stored in the room rows, which have just been
    // made anew, so both must be added up again even if no round has changed.
    DoneFlags &= quint16(~(UsedAreasSummed | OneTubeSummed));
}

void TGlobalMessages::CollectRoundFields(TDataModuleForm &project)
{
    RoundFields.clear();
    ForEachStored<CheckerFloorHeatingRound>(
        project, FactoryType::FloorHeatingRound, ItemCode::FloorHeatingRound,
        [this](CheckerFloorHeatingRound &round, const QString &path) { round.RegisterFields(*this, path); });
    DoneFlags |= RoundFieldsCollected;
    // The used areas were added up from the rows just replaced.
    DoneFlags &= quint16(~UsedAreasSummed);
}

void TGlobalMessages::CollectOneTubeRadiators(TDataModuleForm &project)
{
    OneTubeRadiators.clear();
    ForEachStored<CheckerOneTubeRound>(
        project, FactoryType::OneTubeRound, ItemCode::OneTubeRound,
        [this](CheckerOneTubeRound &round, const QString &path) { round.RegisterRadiators(*this, path); });
    DoneFlags |= OneTubeCollected;
    DoneFlags &= quint16(~OneTubeSummed);
}

void TGlobalMessages::SumUsedAreas()
{
    // Starting from zero lets this run any number of times without counting a round twice.
    for (FHRoomFieldsArrayItem &field : RoomFields)
        field.UsedArea = 0;
    // Matches on room and field number together. Two rounds that take 6 and 5.5 of the same field
    // give it a used area of 11.5. A row that matches no field adds nothing here; CrossCheck
    // reports it.
    for (const FHRoundFieldsArrayItem &entry : RoundFields)
        for (FHRoomFieldsArrayItem &field : RoomFields)
            if (field.RoomID == entry.RoomID && field.FieldNumber == entry.FieldNumber)
                field.UsedArea += entry.Area;
    DoneFlags |= UsedAreasSummed;
}

void TGlobalMessages::SumOneTubeOutputs()
{
    // Slot 2 holds the one-pipe output and is the one slot computed here. Slot 0 is the heat load,
    // and the others are filled through AddRoomPower, so they must not be reset.
    for (TRoomSumItem &room : RoomSums)
        room.Power[2] = 0;
    for (const OTRRadiatorsArrayItem &radiator : OneTubeRadiators)
        for (TRoomSumItem &room : RoomSums)
            if (room.RoomID == radiator.RoomID)
                room.Power[2] += radiator.Power;
    DoneFlags |= OneTubeSummed;
}

void TGlobalMessages::CrossCheck()
{
    // The entries of a shown network come from its build and cannot be found again here, so they
    // are kept while the project's own kinds are cleared and checked afresh.
    if (IsNetworkShown())
        RemoveNonNetworkErrors();
    else
        Errors.clear();

    // Rounds that together take more than a field has.
    for (const FHRoomFieldsArrayItem &field : RoomFields) {
        // The tolerance absorbs float noise: a field of 10 with 10.0005 used passes, one with 10.5
        // used is reported.
        if (double(field.UsedArea) - double(field.Area) <= 0.001)
            continue;
        // Field numbers are stored from zero and shown here from one, so field 0 reads "[1]". The
        // text names the room's field, while the entry itself names the round, and each round in
        // the overfull field gets one.
        const QString text = field.Path + field.Name + QStringLiteral(" [") + QString::number(field.FieldNumber + 1)
                             + QLatin1Char(']');
        for (const FHRoundFieldsArrayItem &entry : RoundFields)
            if (entry.RoomID == field.RoomID && entry.FieldNumber == field.FieldNumber)
                AddError(2, ItemCode::FloorHeatingRound, entry.GroupID, entry.Name, entry.Path, text);
    }
    // Rounds that use a field no room has.
    for (const FHRoundFieldsArrayItem &entry : RoundFields)
        if (!FindRoomField(entry.RoomID, entry.FieldNumber))
            AddError(1, ItemCode::FloorHeatingRound, entry.GroupID, entry.Name, entry.Path,
                     QLatin1Char('[') + QString::number(entry.FieldNumber) + QLatin1Char(']'));
    // Rooms that circuits feed and their fields leave below what they need.
    std::vector<qint32> rounds;
    // A round has a row for each field it uses, but ShortRoomsOf looks at all its rooms in one go.
    // The list of rounds already seen keeps it to one call per round.
    for (const FHRoundFieldsArrayItem &entry : RoundFields) {
        if (std::find(rounds.begin(), rounds.end(), entry.RoundID) != rounds.end())
            continue;
        rounds.push_back(entry.RoundID);
        // RoundRoomShortfalls would not do here: it calls CollectMissing, and since CrossChecked
        // is set at the very end, that would start this check again from within itself.
        for (const QString &line : ShortRoomsOf(entry.RoundID))
            AddError(RoundRoomShortKind, ItemCode::FloorHeatingRound, entry.GroupID, entry.Name, entry.Path, line);
    }
    AddRadiatorShortfalls();
    // One-pipe radiators whose room is gone or has another temperature.
    for (const OTRRadiatorsArrayItem &radiator : OneTubeRadiators) {
        // The temperatures are compared without a tolerance. A radiator laid out for 20 in a room
        // that now has 22 gives the text "20<->22".
        const TRoomSumItem *room = FindRoomSum(radiator.RoomID);
        if (!room)
            AddError(3, ItemCode::OneTubeRound, radiator.GroupID, radiator.Name, radiator.Path, QStringLiteral("-"));
        else if (radiator.RoomTemperature != room->Temperature)
            AddError(4, ItemCode::OneTubeRound, radiator.GroupID, radiator.Name, radiator.Path,
                     CheckerNumberText(radiator.RoomTemperature) + QStringLiteral("<->")
                         + CheckerNumberText(room->Temperature));
    }
    // Items whose last calculation failed and that are still in the project.
    m_calcFailuresSeen = CalcFailures().Revision();
    // FindItem goes by type, group and name, so a new item may have taken the name of a deleted
    // one. Comparing the ID, which must follow the lookup, keeps the old failure from being
    // charged to it.
    if (TDataModuleForm *project = Program().Project)
        for (const CheckerCalcFailure &f : CalcFailures().Entries())
            if (project->FindItem(f.ItemType, f.GroupID, f.Name) && project->CurrentItemID() == f.ID)
                AddError(f.ItemType == ItemCode::FloorHeatingRound ? RoundFieldNotComputedKind : CalcFailedKind,
                         f.ItemType, f.GroupID, f.Name, f.Path, f.Message);
    // The unreadable records are matched by source file as well, so those of another project are
    // left out even if their names and IDs coincide.
    if (TDataModuleForm *project = Program().Project)
        for (const UnreadableRecord &r : UnreadableRecords())
            if (r.File == project->SourceFileName() && project->FindItem(r.Type, r.GroupID, r.Name) &&
                project->CurrentItemID() == r.ID)
                AddError(UnreadableKind, r.Type, r.GroupID, r.Name,
                         project->GetGroupPath(qint16(r.Type - 1), r.GroupID, PathSeparator, false), r.Message);
    // Rooms without a size and boundaries that count 0 W for an input they
    // lack.
    for (const TGlobalErrorItem &e : BoundaryGaps)
        AddError(e.Kind, e.ItemType, e.GroupID, e.Name, e.Path, e.Text);
    // Boundaries that carry other values than their structure.
    if (StaleBoundaries && Program().Project)
        for (const TGlobalErrorItem &e : StaleBoundaries())
            AddError(StaleBoundaryKind, e.ItemType, e.GroupID, e.Name, e.Path, e.Text);
    // Sizes the catalogue lacks.
    if (StoredSizeGaps && Program().Project)
        for (const TGlobalErrorItem &e : StoredSizeGaps())
            AddError(StoredSizeGapKind, e.ItemType, e.GroupID, e.Name, e.Path, e.Text);
    // The list was emptied of these entries at the start, so the remembered ones go back in.
    AddCertificateErrors();
    // Set last: until here a nested CollectMissing would still take the check as undone.
    DoneFlags |= CrossChecked;
}

// ---------------------------------------------------------------------------
// Registration

void TGlobalMessages::AddRoomSum(qint32 roomID, qint32 groupID, const QString &name, const QString &path,
                                 float temperature, float heatLoad, const QString &ventilationName)
{
    TRoomSumItem room;
    room.RoomID = roomID;
    room.GroupID = groupID;
    room.Name = name;
    room.Path = path;
    room.VentilationName = ventilationName;
    room.Temperature = temperature;
    // Only the heat load is known at this point; what covers it is added later by AddRoomPower and
    // SumOneTubeOutputs.
    room.Power[0] = heatLoad;
    RoomSums.push_back(room);
}

void TGlobalMessages::AddRoomPower(qint32 roomID, int index, float value)
{
    // Power has four slots, 0 to 3; another index is ignored rather than written past the array.
    if (index < 0 || index > 3)
        return;
    // The search runs from the end because a room's figures normally follow its own AddRoomSum,
    // whose row is the last. Repeated calls for one slot add up, and an unknown room is passed
    // over.
    for (auto it = RoomSums.rbegin(); it != RoomSums.rend(); ++it)
        if (it->RoomID == roomID) {
            it->Power[index] += value;
            return;
        }
}

void TGlobalMessages::AddRoomRadiatorTemperatures(qint32 roomID, const QString &temperatures)
{
    for (auto it = RoomSums.rbegin(); it != RoomSums.rend(); ++it)
        if (it->RoomID == roomID) {
            // Replaces the text instead of adding to it. While it is empty, AddRadiatorShortfalls
            // leaves the room out.
            it->RadiatorTemperatures = temperatures;
            return;
        }
}

void TGlobalMessages::AddRoomField(qint32 roomID, qint32 groupID, const QString &name, const QString &path,
                                   qint16 fieldNumber, float area)
{
    FHRoomFieldsArrayItem field;
    field.RoomID = roomID;
    field.GroupID = groupID;
    field.Name = name;
    field.Path = path;
    field.FieldNumber = fieldNumber;
    // This is the field's own size; what the rounds take of it is worked out later in
    // SumUsedAreas.
    field.Area = area;
    RoomFields.push_back(field);
}

void TGlobalMessages::AddRoundField(qint32 roundID, qint32 groupID, qint32 roomID, const QString &name,
                                    const QString &path, qint16 fieldNumber, float area)
{
    FHRoundFieldsArrayItem entry;
    entry.RoundID = roundID;
    entry.RoomID = roomID;
    entry.GroupID = groupID;
    entry.Name = name;
    entry.Path = path;
    entry.FieldNumber = fieldNumber;
    // The share of the field this round takes, not the size of the field.
    entry.Area = area;
    RoundFields.push_back(entry);
}

void TGlobalMessages::AddOneTubeRadiator(qint32 roundID, qint32 groupID, qint32 roomID, const QString &name,
                                         const QString &path, float roomTemperature, float power)
{
    OTRRadiatorsArrayItem radiator;
    radiator.RoundID = roundID;
    radiator.GroupID = groupID;
    radiator.RoomID = roomID;
    radiator.Name = name;
    radiator.Path = path;
    radiator.RoomTemperature = roomTemperature;
    radiator.Power = power;
    OneTubeRadiators.push_back(radiator);
}

void TGlobalMessages::AddBoundaryGap(qint32 roomID, qint32 groupID, const QString &name, const QString &path,
                                     const QString &text)
{
    Q_UNUSED(roomID);
    // Kept apart from Errors because CrossCheck clears that list and copies the gaps in again each
    // time, without the rooms having to be reloaded.
    BoundaryGaps.push_back(ErrorEntry(BoundaryGapKind, ItemCode::Room, groupID, name, path, text));
}

void TGlobalMessages::AddRoomSizeGap(qint32 roomID, qint32 groupID, const QString &name, const QString &path,
                                     const QString &text)
{
    Q_UNUSED(roomID);
    // Shares the list with the boundary gaps; each entry carries its own kind, which CrossCheck
    // passes on.
    BoundaryGaps.push_back(ErrorEntry(RoomSizeGapKind, ItemCode::Room, groupID, name, path, text));
}

// Replaces the rows of one round: the old ones are removed, then the round registers again. The
// figures come from the object passed in, not from its stored record.
void TGlobalMessages::RemoveRoundFieldEntries(qint32 roundID, DBItem &round)
{
    // Going backwards, an erase shifts just the rows already visited. The test before the
    // decrement also ends the loop correctly with an unsigned index, and an empty table is not
    // entered.
    for (auto i = RoundFields.size(); i-- > 0;)
        if (RoundFields[i].RoundID == roundID)
            RoundFields.erase(RoundFields.begin() + qsizetype(i));
    if (auto *fields = dynamic_cast<CheckerFloorHeatingRound *>(&round)) {
        TDataModuleForm *project = Program().Project;
        const QString path = project ? project->GetGroupPath(ItemCode::FloorHeatingRoundGroup, round.GetGroup(),
                                                             PathSeparator, false)
                                     : QString();
        fields->RegisterFields(*this, path);
    }
    DoneFlags |= RoundFieldsCollected;
    // The areas taken by the former rows are still in the room fields until they are summed again.
    DoneFlags &= quint16(~UsedAreasSummed);
}

void TGlobalMessages::RemoveRadiatorEntries(qint32 roundID, DBItem &round)
{
    // Works as for the floor heating rows: backwards, so that an erase does not skip a row.
    for (auto i = OneTubeRadiators.size(); i-- > 0;)
        if (OneTubeRadiators[i].RoundID == roundID)
            OneTubeRadiators.erase(OneTubeRadiators.begin() + qsizetype(i));
    if (auto *radiators = dynamic_cast<CheckerOneTubeRound *>(&round)) {
        TDataModuleForm *project = Program().Project;
        const QString path = project ? project->GetGroupPath(ItemCode::OneTubeRoundGroup, round.GetGroup(),
                                                             PathSeparator, false)
                                     : QString();
        radiators->RegisterRadiators(*this, path);
    }
    DoneFlags |= OneTubeCollected;
    // The rooms' slot 2 still counts the former radiators and has to be added up again.
    DoneFlags &= quint16(~OneTubeSummed);
}

// ---------------------------------------------------------------------------
// Queries

const TRoomSumItem *TGlobalMessages::FindRoomSum(qint32 roomID) const
{
    // The returned pointer aims into the table and is valid until the rooms are collected again.
    for (const TRoomSumItem &room : RoomSums)
        if (room.RoomID == roomID)
            return &room;
    return nullptr;
}

FHRoomFieldsArrayItem *TGlobalMessages::FindRoomField(qint32 roomID, qint16 fieldNumber)
{
    for (FHRoomFieldsArrayItem &field : RoomFields)
        if (field.RoomID == roomID && field.FieldNumber == fieldNumber)
            return &field;
    return nullptr;
}

QStringList TGlobalMessages::ShortRoomsOf(qint32 roundID) const
{
    QStringList lines;
    std::vector<qint32> seen;
    for (const FHRoundFieldsArrayItem &entry : RoundFields) {
        // A round may have several fields in one room; the room is judged once, by its whole
        // figures.
        if (entry.RoundID != roundID || std::find(seen.begin(), seen.end(), entry.RoomID) != seen.end())
            continue;
        seen.push_back(entry.RoomID);
        const TRoomSumItem *room = FindRoomSum(entry.RoomID);
        if (!room)
            continue;
        // What is left for floor heating: the heat load less radiators and one-pipe output,
        // rounded to whole watts. With 1000, 300 and 200 the need is 500; an output of 499.6
        // rounds to 500 and passes, 499.4 rounds to 499 and is reported. Comparing the rounded
        // values keeps a message from showing two equal numbers.
        const double need = std::floor(double(room->Power[0]) - room->Power[1] - room->Power[2] + 0.5);
        const double output = std::floor(double(room->Power[3]) + 0.5);
        if (output < need)
            lines << SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_ROUNDROOMSHORT")),
                                {room->Path + room->Name, QString::number(output), QString::number(need)});
    }
    return lines;
}

void TGlobalMessages::AddRadiatorShortfalls()
{
    // What the radiators must give: the room's heat load less what its floor
    // heating and one-pipe radiators give, in whole watts as shown. The entry
    // names the room.
    for (const TRoomSumItem &room : RoomSums) {
        // No temperature text was registered for this room, so it is not judged by its radiators.
        if (room.RadiatorTemperatures.isEmpty())
            continue;
        // The counterpart of ShortRoomsOf with the radiators as the part under test. A load of
        // 1200 with 700.4 from floor heating leaves 499.6, so 500 is needed; radiators giving
        // 480.2 count as 480 and are reported.
        const double need = std::floor(double(room.Power[0]) - room.Power[2] - room.Power[3] + 0.5);
        const double output = std::floor(double(room.Power[1]) + 0.5);
        if (output < need)
            AddError(RadiatorRoomShortKind, ItemCode::Room, room.GroupID, room.Name, room.Path,
                     SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_RADIATORROOMSHORT")),
                                {QString::number(output), room.RadiatorTemperatures, QString::number(need)}));
    }
}

QStringList TGlobalMessages::RoundRoomShortfalls(qint32 roundID)
{
    // Unlike ShortRoomsOf, this brings the tables up to date first, which may load records and
    // rebuild the error list.
    CollectMissing();
    return ShortRoomsOf(roundID);
}

float TGlobalMessages::RoomSum(qint32 roomID)
{
    CollectMissing();
    const TRoomSumItem *room = FindRoomSum(roomID);
    // Gives the one-pipe output alone, not the total of all slots. An unknown room gives 0 too, so
    // the result does not tell the two cases apart.
    return room ? room->Power[2] : 0.0f;
}

float TGlobalMessages::RoomTemperature(qint32 roomID) const
{
    // Does not collect: before the first collection every room is unknown and the answer is 0.
    const TRoomSumItem *room = FindRoomSum(roomID);
    return room ? room->Temperature : 0.0f;
}

qint32 TGlobalMessages::RoomIDByName(const QString &name)
{
    CollectMissing();
    // The group is not considered. If rooms in two groups share a name, the one collected first is
    // returned.
    for (const TRoomSumItem &room : RoomSums)
        if (room.Name == name)
            return room.RoomID;
    return NoID;
}

QString TGlobalMessages::RoomName(qint32 roomID) const
{
    const TRoomSumItem *room = FindRoomSum(roomID);
    return room ? room->Name : QString();
}

QString TGlobalMessages::RoomDisplayText(qint32 roomID) const
{
    const TRoomSumItem *room = FindRoomSum(roomID);
    if (!room)
        return QString();
    // Path and name are translated separately and joined with nothing between them, so the path
    // has to bring its own trailing separator.
    const QString name = TranslateFreeText(room->Name);
    return room->Path.isEmpty() ? name : TranslateFreeText(room->Path) + name;
}

float TGlobalMessages::UsedFieldArea(qint32 roomID, qint16 fieldNumber)
{
    CollectMissing();
    const FHRoomFieldsArrayItem *field = FindRoomField(roomID, fieldNumber);
    return field ? field->UsedArea : 0.0f;
}

float TGlobalMessages::FreeFieldArea(qint32 roomID, qint16 fieldNumber)
{
    CollectMissing();
    const FHRoomFieldsArrayItem *field = FindRoomField(roomID, fieldNumber);
    // Negative when the rounds take more than the field has: 10 with 12 used gives -2.
    return field ? field->Area - field->UsedArea : 0.0f;
}

bool TGlobalMessages::RoomHasFreeFieldArea(qint32 roomID)
{
    CollectMissing();
    double free = 0;
    // Each field's rest is cut down to hundredths before it is added, so tiny remainders do not
    // count: 10 with 9.995 used contributes 0, not 0.005.
    for (const FHRoomFieldsArrayItem &field : RoomFields)
        if (field.RoomID == roomID)
            free += std::floor((double(field.Area) - double(field.UsedArea)) * 100.0) * 0.01;
    return free > 0;
}

void TGlobalMessages::AddVentilationNames(QStringList &names) const
{
    // Appends to what the caller's list already holds, in the order of the rooms and without
    // repeating a name.
    for (const TRoomSumItem &room : RoomSums)
        if (!room.VentilationName.isEmpty() && !names.contains(room.VentilationName))
            names << room.VentilationName;
}

void TGlobalMessages::FillRoomFieldList(QList<TListItem> &rows, qint32 roomID, bool refill, bool onlyFree,
                                        const TListHeaderFormat *format)
{
    CollectMissing();
    // No room chosen means an empty list, even when the caller did not ask for a refill.
    if (roomID == NoID) {
        rows.clear();
        return;
    }
    if (refill)
        rows.clear();
    // FindRoom tells through this flag whether the room was loaded for the caller or belongs to
    // the shown network. The unique_ptr takes just the first sort, so a network item is not
    // deleted here.
    bool owned = false;
    DBItem *found = FindRoom(roomID, owned);
    std::unique_ptr<DBItem> ownedRoom(owned ? found : nullptr);
    auto *room = dynamic_cast<CheckerRoom *>(found);
    if (!room)
        return;
    qsizetype running = 0;
    for (const FHRoomFieldsArrayItem &entry : RoomFields) {
        if (entry.RoomID != roomID)
            continue;
        // A field counts as full when its area and the used area differ by no more than 0.01.
        if (onlyFree && std::fabs(double(entry.Area) - double(entry.UsedArea)) <= 0.01)
            continue;
        CheckerFloorHeatingField *field = room->FindFloorHeatingField(entry.FieldNumber);
        if (!field)
            continue;
        // The used area comes from the table and has to be set before the row is filled, or the
        // row could not show it.
        field->SetUsedArea(entry.UsedArea);
        TListItem row;
        field->FillListItem(row, format);
        // The row carries the field number, since its position no longer matches once full fields
        // are left out.
        row.Data = int(entry.FieldNumber);
        // Without a refill the existing rows are overwritten from the top, and new ones are
        // appended when they run out.
        if (refill || running >= rows.size())
            rows.append(row);
        else
            rows[running] = row;
        ++running;
    }
}

bool TGlobalMessages::FloorHeatingFieldOfRoom(qint32 roomID, qint16 fieldNumber,
                                              std::unique_ptr<CheckerFloorHeatingField> &field, QString *roomName)
{
    // Needed although FindRoom collects as well: with a network shown FindRoom returns before it
    // does so, and the used area below is read from the table.
    CollectMissing();
    bool owned = false;
    DBItem *found = FindRoom(roomID, owned);
    std::unique_ptr<DBItem> ownedRoom(owned ? found : nullptr);
    if (!found)
        return false;
    // Filled as soon as the room is found, so the name is also set when the field is missing and
    // the result is false.
    if (roomName)
        *roomName = found->GetName();
    auto *room = dynamic_cast<CheckerRoom *>(found);
    CheckerFloorHeatingField *own = room ? room->FindFloorHeatingField(fieldNumber) : nullptr;
    if (!own)
        return false;
    // The caller gets a copy because the original belongs to the room, which is deleted on return
    // if it was loaded here.
    field = own->Copy();
    if (const FHRoomFieldsArrayItem *entry = FindRoomField(roomID, fieldNumber))
        field->SetUsedArea(entry->UsedArea);
    return true;
}

DBItem *TGlobalMessages::FindRoom(qint32 roomID, bool &owned)
{
    owned = false;
    // With a network on display the room comes from the network through the hook and stays its
    // property, so owned remains false.
    if (IsNetworkShown())
        return NetworkItem ? NetworkItem(ItemCode::Room, roomID) : nullptr;
    CollectMissing();
    TDataModuleForm *project = Program().Project;
    if (!project)
        return nullptr;
    // Looks through the room fields, which supply the group and name FindItem needs. A room
    // without any floor heating field is therefore not found.
    for (const FHRoomFieldsArrayItem &entry : RoomFields) {
        if (entry.RoomID != roomID || !project->FindItem(ItemCode::Room, entry.GroupID, entry.Name))
            continue;
        CheckerRoom *room = nullptr;
        std::unique_ptr<DBItem> item = LoadCurrent<CheckerRoom>(*project, FactoryType::Room, entry.GroupID, room);
        if (!item)
            return nullptr;
        // Set together with the release: from here on the caller must delete the item.
        owned = true;
        return item.release();
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Recalculation

void TGlobalMessages::MarkRoundsOfField(qint32 roomID, qint16 fieldNumber)
{
    // Just marks the rows; RecalculateMarkedRounds does the work, so several fields can be marked
    // before it is called.
    for (FHRoundFieldsArrayItem &entry : RoundFields)
        if (entry.RoomID == roomID && entry.FieldNumber == fieldNumber)
            entry.Recalculate = 1;
}

void TGlobalMessages::RecalculateMarkedRounds()
{
    TDataModuleForm *project = Program().Project;
    for (size_t i = 0; i < RoundFields.size(); ++i) {
        if (!RoundFields[i].Recalculate)
            continue;
        // A copy, because RemoveRoundFieldEntries erases from and adds to this same table, and a
        // reference would not survive that. For the same reason the loop goes by index and reads
        // the size anew in each pass.
        const FHRoundFieldsArrayItem entry = RoundFields[i];
        // The marks of all the round's rows are cleared before it is calculated, so a round with
        // three marked fields runs once, and one that fails is not tried again.
        for (FHRoundFieldsArrayItem &other : RoundFields)
            if (other.RoundID == entry.RoundID)
                other.Recalculate = 0;
        if (!project || !project->FindItem(ItemCode::FloorHeatingRound, entry.GroupID, entry.Name))
            continue;
        CheckerFloorHeatingRound *round = nullptr;
        std::unique_ptr<DBItem> item =
            LoadCurrent<CheckerFloorHeatingRound>(*project, FactoryType::FloorHeatingRound, entry.GroupID, round);
        if (!item)
            break;
        if (round->Calculate() && project->FindItem(ItemCode::FloorHeatingRound, entry.GroupID, entry.Name))
            item->SaveToDB(*project);
    }
    // The stored results have changed, so everything is read again. Without the reset
    // CollectMissing would find its flags set and do nothing.
    ResetAll();
    CollectMissing();
}

void TGlobalMessages::RecalculateFloorHeatingRounds()
{
    // Goes through every stored round, marked or not; without a project it does nothing.
    if (TDataModuleForm *project = Program().Project)
        RecalculateStored<CheckerFloorHeatingRound>(*project, FactoryType::FloorHeatingRound,
                                                    ItemCode::FloorHeatingRound);
}

void TGlobalMessages::RecalculateOneTubeRounds()
{
    if (TDataModuleForm *project = Program().Project)
        RecalculateStored<CheckerOneTubeRound>(*project, FactoryType::OneTubeRound, ItemCode::OneTubeRound);
}

// ---------------------------------------------------------------------------
// The error list

bool TGlobalMessages::IsNetworkKind(qint32 kind)
{
    // RemoveNetworkErrors and RemoveNonNetworkErrors both rest on this test, so each entry falls
    // to exactly one of them.
    return std::find(std::begin(NetworkKinds), std::end(NetworkKinds), kind) != std::end(NetworkKinds);
}

void TGlobalMessages::AddError(qint32 kind, qint16 itemType, qint32 groupID, const QString &name, const QString &path,
                               const QString &text, qint16 graphKind, const void *graphObject)
{
    TGlobalErrorItem entry = ErrorEntry(kind, itemType, groupID, name, path, text);
    entry.GraphKind = graphKind;
    // Kept as a bare pointer that this list neither owns nor deletes.
    entry.GraphObject = graphObject;
    // An entry equal to one already listed is dropped. This lets the checks loop over rows freely:
    // a round with two rows in the same overfull field appears once.
    if (std::find(Errors.begin(), Errors.end(), entry) == Errors.end())
        Errors.push_back(entry);
}

void TGlobalMessages::ClearErrors()
{
    Errors.clear();
    // Marks the check as done, or the next CollectMissing would fill the emptied list straight
    // away. A reset or a new calculation failure brings the check back.
    DoneFlags |= CrossChecked;
}

void TGlobalMessages::RemoveNetworkErrors()
{
    std::erase_if(Errors, [](const TGlobalErrorItem &e) { return IsNetworkKind(e.Kind); });
}

void TGlobalMessages::RemoveNonNetworkErrors()
{
    std::erase_if(Errors, [](const TGlobalErrorItem &e) { return !IsNetworkKind(e.Kind); });
}

const std::vector<qint32> &TGlobalMessages::KindTreeOrder()
{
    // Built at the first call and shared from then on, so the returned reference stays valid. The
    // sequence is set by hand and mixes network and project kinds; it does not follow their
    // numbers.
    static const std::vector<qint32> order = {1,  2,  RoundFieldNotComputedKind, RoundRoomShortKind,
                                              RadiatorRoomShortKind, 3,  4,  9,  10, 5,  8,  11, 17, 18, 19, 20,
                                              23, 24, 6,  7,  33, 34, 25, 38, 35, 27, 29, 31, 32,
                                              12, 13, 14, 26, 36, 37, 39, NetworkMediumKind, NetworkTubeSizeKind, NetworkTubeSizeUnknownKind, NetworkTankCoefficientKind, 28, 30, 15,
                                              16, 21, 22, NetworkPresettingKind, NetworkNotConvergedKind, CalcFailedKind,
                                              RoomSizeGapKind, StaleBoundaryKind, BoundaryGapKind, UnreadableKind, StoredSizeGapKind,
                                              CertificateKind};
    return order;
}

QString TGlobalMessages::ErrorKindText(qint32 kind)
{
    // The kind's number completes the key: kind 3 is looked up as "IDS_GLOBALERRORS+3".
    return Languages().GetLanguageText(QStringLiteral("IDS_GLOBALERRORS+") + QString::number(kind));
}

QString TGlobalMessages::ErrorKindName(qint32 kind)
{
    const QString text = ErrorKindText(kind);
    // Takes what follows the last separator, so "A\B\C" gives "C". Without a separator lastIndexOf
    // returns -1, and the text is taken whole from position 0.
    return text.mid(text.lastIndexOf(PathSeparator) + 1);
}

void TGlobalMessages::FillErrorList(qint32 kind, QList<TListItem> &rows, const TListHeaderFormat *format) const
{
    // Appends to the rows, so a caller can gather several kinds in one list. It reads the errors
    // as they stand and does not collect first.
    for (size_t i = 0; i < Errors.size(); ++i) {
        if (Errors[i].Kind != kind)
            continue;
        TListItem row;
        Errors[i].FillListItem(row, format);
        // The position in Errors, which LoadErrorItem takes back to find the entry. It holds until
        // the error list changes, after which the rows have to be filled again.
        row.Data = int(i);
        rows.append(row);
    }
}

std::unique_ptr<DBItem> TGlobalMessages::LoadErrorItem(int index, qint16 &itemType) const
{
    itemType = 0;
    // The index comes from a list row and may be older than the error list, so it is checked
    // before use.
    if (index < 0 || size_t(index) >= Errors.size())
        return nullptr;
    const TGlobalErrorItem &entry = Errors[size_t(index)];
    // Set before the checks that follow, so the caller learns the type even when no item is
    // returned.
    itemType = entry.ItemType;
    const auto kind = std::find_if(std::begin(OpenableKinds), std::end(OpenableKinds),
                                   [&](const OpenableKind &k) { return k.ItemType == entry.ItemType; });
    TDataModuleForm *project = Program().Project;
    if (kind == std::end(OpenableKinds) || !project)
        return nullptr;
    // Any stored item will do here, so this does not go through MakeItem, which would refuse one
    // without a checker interface.
    std::unique_ptr<DBItem> item(CreateDBItem(kind->FactoryType));
    // The lookup makes the entry the current one; the name, ID and record read below depend on it.
    if (!item || !project->FindItem(entry.ItemType, entry.GroupID, entry.Name))
        return nullptr;
    item->SetPath(QString(), entry.GroupID);
    item->SetNameAndID(project->CurrentItemName(), project->CurrentItemID());
    // A record that cannot be read is not offered for editing: storing the
    // dialog's result would replace what could not be read.
    if (!item->LoadFromRecord(*project))
        return nullptr;
    return item;
}
