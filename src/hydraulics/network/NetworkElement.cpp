/*
 * Turns items that join two connection points into records, clipboard parts and list cells, and
 * back from records. An item's name carries both point names around a separator, and
 * SplitIntoConnectionNames moves them into the two points of a THydraulic; Load reaches it through
 * ResolveNameMacros, FormedEnds calls it directly. THydraulicElement keeps the order of the
 * record's chunks and handles the hydraulic data and ZEZI itself, while derived classes supply the
 * versions and their own fields through Form, HydraulicVersion, ReadFields and WriteFields. The
 * version must be settled before the first chunk is read, as both field and hydraulic readers
 * depend on it.
 */
#include "NetworkElement.h"

#include "HydraulicColumns.h"

#include "core/ClipboardStream.h"
#include "core/ItemKinds.h"
#include "core/KeyedTexts.h"
#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "core/PrintfStringStream.h"
#include "core/TextHelpers.h"
#include "core/Stream.h"
#include "reports/columns/ColumnRows.h"
#include "storage/DataModuleForm.h"
#include "storage/GroupPathDictionary.h"

#include <cstring>

namespace {

// These tags are written into stored records and matched again in Load, so changing a value would
// make existing records unreadable.
enum ElementChunks : qint16 { ElementChunkFields = 1, ElementChunkHydraulic = 2, ElementChunkZEZI = 3 };

} // namespace

QString JoinConnectionNames(const QString &first, const QString &second)
{
    return first + QChar(SectionNameSeparator) + second;
}

namespace {

// The name holds exactly these units; in place and four units a step, as
// names are short: the last step takes the last four, overlapping the one
// before.
[[gnu::always_inline]] inline bool SameUnits(const QString &name, const char16_t *units, qsizetype size)
{
    // Equal length is settled first, so the reads below stay inside both texts.
    if (name.size() != size)
        return false;
    const auto *own = reinterpret_cast<const char16_t *>(name.constData());
    // The four-unit steps need at least four units: with fewer, size - 4 would be negative and the
    // last step would read before the start.
    if (size < 4) {
        for (qsizetype k = 0; k < size; ++k)
            if (own[k] != units[k])
                return false;
        return true;
    }
    // Four char16_t are 8 bytes; memcpy loads them from any offset without an alignment
    // requirement.
    const auto same4 = [&](qsizetype k) {
        quint64 a, b;
        std::memcpy(&a, own + k, 8);
        std::memcpy(&b, units + k, 8);
        return a == b;
    };
    // The bound is strict because the final step covers the end. With size 10 the loop compares
    // from 0 and 4, and the last step takes units 6 to 9; with size 4 the loop does not run and
    // the last step compares everything.
    for (qsizetype k = 0; k + 4 < size; k += 4)
        if (!same4(k))
            return false;
    return same4(size - 4);
}

// The two halves of the name, the separator at at, made and stored; apart
// from the look that finds them stored already, which then stays a leaf.
[[gnu::noinline]] void SetConnectionNames(const QString &name, qsizetype at, THydraulic &h)
{
    h.ConnectionPoint[0].SetName(name.left(at));
    h.ConnectionPoint[1].SetName(name.mid(at + 1));
}

} // namespace

void SplitIntoConnectionNames(const QString &name, THydraulic &h)
{
    // The separator is looked for in place: an element's name is short, and
    // every load of a section splits its name.
    const auto *units = reinterpret_cast<const char16_t *>(name.constData());
    const qsizetype size = name.size();
    qsizetype at = 0;
    // Stops at the first separator, so a further one stays in the second name: A—B—C gives A and
    // B—C.
    while (at < size && units[at] != SectionNameSeparator)
        ++at;
    if (at == size)
        return;
    // A record stores the names split already, and loading splits them once
    // more: names that are already the two halves are not made again.
    const TConnectionPoint &p0 = h.ConnectionPoint[0];
    const TConnectionPoint &p1 = h.ConnectionPoint[1];
    // The shortcut is taken only when both halves hold text and neither point has a PrefixMacro;
    // any other case goes through SetName. For K1—K22, at is 2 and size is 6, so the second half
    // starts at unit 3 and is 6 - 2 - 1 = 3 units long.
    if (at > 0 && at + 1 < size && p0.PrefixMacro == 0 && p1.PrefixMacro == 0 && SameUnits(p0.Name, units, at) &&
        SameUnits(p1.Name, units + at + 1, size - at - 1))
        return;
    SetConnectionNames(name, at, h);
}

namespace {

// The two points an element of that name joins, formed and normalised as
// the graph's build does; both empty when it joins no two points.
std::array<QString, 2> FormedEnds(const QString &name, qint32 group, qint32 kind, const TGroupPathDictionary &groups,
                                  bool fold)
{
    // Tested here because SplitIntoConnectionNames gives no sign that it found no separator.
    if (!name.contains(QChar(SectionNameSeparator)))
        return {};
    THydraulic h;
    h.Kind = kind;
    SplitIntoConnectionNames(name, h);
    // A group that is not in the dictionary is not an error: its names are formed with empty
    // paths.
    const TPathDictionaryItem *entry = groups.FindByObject(group);
    h.SetNetworkNames(entry ? entry->GetFullPath() : QString(), entry ? entry->Path : QString(), QString());
    std::array<QString, 2> ends{NormalizeName(h.GetFormedConnectionName(0), fold),
                                NormalizeName(h.GetFormedConnectionName(1), fold)};
    // One empty end empties both, which is why callers need to test only the first.
    if (ends[0].isEmpty() || ends[1].isEmpty())
        return {};
    return ends;
}

} // namespace

QList<Reference> ElementsBetweenSamePoints(const TDataModuleForm &project, qint16 itemType, qint32 group,
                                           const QString &name, bool convertPointNames, const QString &ownName)
{
    const auto kindOf = [](qint16 type) { return type == ItemCode::PressureDifference ? KindPressureDifference
                                                                                        : KindNormalSection; };
    QList<Reference> found;
    std::array<QString, 2> ends;
    {
        // The group type's code is one below the item type's, so 51 looks its groups up under 50.
        // The block ends this dictionary's life before the loop builds one for each type.
        const TGroupPathDictionary groups(&project, qint16(itemType - 1));
        ends = FormedEnds(name, group, kindOf(itemType), groups, convertPointNames);
    }
    if (ends[0].isEmpty())
        return found;
    for (const qint16 type : {ItemCode::NormalSection, ItemCode::PressureDifference}) {
        const TGroupPathDictionary groups(&project, qint16(type - 1));
        QList<Reference> refs;
        project.ListItems(type, refs);
        for (const Reference &ref : refs) {
            // Type, group and name must all match for an entry to be passed over, so an equally
            // named entry in another group still counts. An empty ownName excludes nothing.
            if (type == itemType && ref.GroupID == group && !ownName.isEmpty() && ref.Name == ownName)
                continue;
            const std::array<QString, 2> other = FormedEnds(ref.Name, ref.GroupID, kindOf(type), groups,
                                                            convertPointNames);
            if (other[0].isEmpty())
                continue;
            // Direction does not matter: an entry B—A is found for A—B.
            if ((other[0] == ends[0] && other[1] == ends[1]) || (other[0] == ends[1] && other[1] == ends[0]))
                found.append(ref);
        }
    }
    return found;
}

bool SameItemHeader(const DBItem &a, const DBItem &b)
{
    return a.GetName() == b.GetName() && a.GetID() == b.GetID() && a.GetPath() == b.GetPath() &&
           a.GetGroup() == b.GetGroup() && a.GetFlags() == b.GetFlags() && a.GetSpareText() == b.GetSpareText() &&
           a.GetPLID() == b.GetPLID();
}

void RenameStoredItems(TDataModuleForm &container, qint16 itemCode, const std::function<DBItem *()> &make,
                       const std::function<void(DBItem &)> &rename)
{
    // The references are collected before the loop, which renames entries as it goes.
    QList<Reference> items;
    container.ListItems(itemCode, items);
    for (const Reference &ref : items) {
        // An entry that is listed but cannot be found under its group and name is passed over.
        if (!container.FindItem(itemCode, ref.GroupID, ref.Name))
            continue;
        std::unique_ptr<DBItem> item(make());
        item->SetNameAndID(ref.Name, ref.ID);
        item->SetPath(QString(), ref.GroupID);
        if (!item->LoadFromRecord(container))
            continue;
        rename(*item);
        item->SaveToDB(container);
        // ref still holds the old name, by which the entry is addressed; an unchanged name needs
        // no rename.
        if (item->GetName() != ref.Name)
            container.RenameItem(itemCode, ref.GroupID, ref.Name, item->GetName());
    }
}

void WriteElementTitle(TPrintfStringStream &stream, int base, const QString &name)
{
    stream.WriteResourceText(base, TranslateFreeText(name));
}

bool BeginElementRecord(MyMemoryStream &stream, qint16 &version, qint16 first, qint16 current,
                        const QString &className)
{
    // version is a reference, so the caller goes on with the resolved number and its later version
    // choices never see 0.
    if (version == 0)
        version = current;
    if (!AcceptStreamVersion(version, first, current, className))
        return false;
    if (version < current)
        stream.SetOldFormat(true);
    return true;
}

void ReadZeziChunk(DBItem &item, MyMemoryStream &stream)
{
    QString zezi;
    stream.ReadString(zezi);
    item.SetPLID(zezi);
}

// The steps are uneven: 52 maps to 258 but 53 to 260. Every number other than 51 to 53 falls to
// 256, so the range must have been checked beforehand.
qint16 RegulatingHydraulicVersion(qint16 version)
{
    switch (version) {
    case 53:
        return 260;
    case 52:
        return 258;
    case 51:
        return 257;
    default:
        return 256;
    }
}

void WriteZeziChunk(const DBItem &item, MyMemoryStream &stream, qint16 tag)
{
    // Without a text no chunk is written, and reading such a record leaves the item's PLID as it
    // was.
    if (item.GetPLID().isEmpty())
        return;
    const qint64 chunk = StreamBeginChunk(stream, tag);
    stream.WriteString(item.GetPLID());
    StreamEndChunk(stream, chunk);
}

bool THydraulicElement::Load(MyMemoryStream &stream, qint16 version)
{
    const RecordForm form = Form();
    // The class name is made only for the message about a version outside
    // the range.
    const qint16 v = version == 0 ? form.CurrentVersion : version;
    const bool known = v >= form.FirstVersion && v <= form.CurrentVersion;
    if (!BeginElementRecord(stream, version, form.FirstVersion, form.CurrentVersion,
                            known ? QString() : QString::fromLatin1(form.ClassName)))
        return false;
    ChunkReader chunks(stream);
    while (chunks.Next()) {
        switch (chunks.Tag()) {
        case ElementChunkFields:
            ReadFields(stream, version);
            break;
        case ElementChunkHydraulic:
            // Stored records give this chunk the length 0: the hydraulic
            // record follows and ends itself.
            chunks.BodyFollows();
            if (!Hydraulic.ReadFromStream(stream, HydraulicVersion(version)))
                return false;
            // Has to follow the hydraulic read, which fills the connection points: the item's name
            // then decides both names, whatever the record held.
            ResolveNameMacros();
            break;
        case ElementChunkZEZI:
            ReadZeziChunk(*this, stream);
            break;
        default:
            chunks.Unknown();
            break;
        }
    }
    return true;
}

bool THydraulicElement::Save(MyMemoryStream &stream, bool writeVersion)
{
    if (writeVersion)
        StreamWriteShort(stream, Form().CurrentVersion);
    const qint64 chunk = StreamBeginChunk(stream, ElementChunkFields);
    WriteFields(stream);
    StreamEndChunk(stream, chunk);
    // Begun but deliberately not ended, since the hydraulic record lies outside the chunk's
    // length; Load relies on this through BodyFollows.
    StreamBeginChunk(stream, ElementChunkHydraulic);
    Hydraulic.WriteToStream(stream);
    WriteZeziChunk(*this, stream, ElementChunkZEZI);
    StreamEndRecord(stream);
    return true;
}

void THydraulicElement::ResolveNameMacros()
{
    SplitIntoConnectionNames(GetName(), Hydraulic);
}

void THydraulicElement::SetNetworkNames(const QString &fullPath, const QString &path)
{
    Hydraulic.SetNetworkNames(fullPath, path, MacroItemName());
}

QString THydraulicElement::ListName() const
{
    return TranslateFreeText(GetName());
}

QString THydraulicElement::MacroItemName() const
{
    return GetName();
}

QString THydraulicElement::GetColumnText(const TListHeaderFormatCol &column, const HydraulicCalcContext &context)
{
    if (column.ID == 0)
        return ListName();
    // The leading :: on the call below selects the free function, which this method's own name
    // would otherwise hide.
    QString text;
    ::GetColumnText(Hydraulic, column, text, context);
    return text;
}

void THydraulicElement::FillListItem(TListItem &row, const TListHeaderFormat *format)
{
    const HydraulicCalcContext &context = ProgramHydraulicContext();
    FillColumnRow(row, format, [&](const TListHeaderFormatCol &column) { return GetColumnText(column, context); });
}

void THydraulicElement::CollectUsedMaterials(TUsedMaterial &used)
{
    Hydraulic.AddUsedMaterials(used);
}

void WriteElementCopy(DBItem &item, TClipboardStream &clip, const ElementCopy &copy)
{
    copy.Describe(clip.TextPart, false);
    item.WriteXML(clip.XmlParent, clip.GroupPath);
    if (clip.RtfHeaderPending)
        clip.WriteRtfTemplate(copy.RtfTemplate, QString());
    copy.Describe(clip.RtfPart, true);
    // Only the first row of a copy clears the cells and writes the headings; later rows append to
    // them. The key with 0 is the title, and 1 up to HeaderCells are the header cells, so a count
    // of 3 uses the numbers 1, 2 and 3.
    if (clip.Row == 0) {
        const auto title = [&](int n) { return Tr(copy.TitleKey + QString::number(n)); };
        clip.ClearExcelCells();
        clip.AddExcelText(title(0));
        clip.NextExcelRow();
        for (int n = 1; n <= copy.HeaderCells; ++n)
            clip.AddExcelText(title(n));
        if (copy.MoreHeader)
            copy.MoreHeader();
        clip.NextExcelRow();
    }
    // Ending the row here as well, after Row answered false, would leave an extra row break.
    if (copy.Row())
        clip.NextExcelRow();
}

qint16 HydraulicVersionOfElement(qint16 classVersion)
{
    // Evenly spaced, unlike RegulatingHydraulicVersion: class version 53 gives 259 here and 260
    // there, so the two are not interchangeable.
    return qint16(THydraulic::FirstVersion + (classVersion - 50));
}

void WriteEmptyChunk(MyMemoryStream &stream, qint16 tag)
{
    // Ending the chunk at once fixes its length at 0 before the caller writes the data that
    // follows.
    StreamEndChunk(stream, StreamBeginChunk(stream, tag));
}

QString ReadTextValue(MyMemoryStream &stream)
{
    QString v;
    stream.ReadString(v);
    return v;
}
