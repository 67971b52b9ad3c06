/*
 * Gathers products into a bill of materials, merges equal ones and writes the chosen lines as a
 * cost-estimate file, clipboard rows or report cells. Lines come in through AddItem or AddTube;
 * Finish then expands the piece lists, sorts and resets the cursor. The outputs share that one
 * cursor, Current, which NextSelected moves forward only, so a second output needs Rewind first.
 * The constructors leave lines unselected, so the choice has to be made before any output.
 */
#include "UsedMaterial.h"

#include "core/ClipboardStream.h"
#include "core/DBItem.h"
#include "core/FloatFormat.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "core/ProgramState.h"
#include "devicedb/items/ItemCaches.h"
#include "devicedb/items/ItemListDBItem.h"
#include "platform/CodePage.h"
#include "reports/columns/CellFormat.h"
#include "storage/DataModuleForm.h"
#include "storage/DeviceDBStore.h"

#include <QIODevice>
#include <QSaveFile>

#include <algorithm>
#include <memory>

TUsedMaterialItem::TUsedMaterialItem(qint32 type, const QString &name, const QString &catalogueName, float quantity,
                                     const QString &unit)
    : Type(type), Name(name), CatalogueName(catalogueName), Quantity(quantity), Unit(unit)
{
}

bool operator<(const TUsedMaterialItem &a, const TUsedMaterialItem &b)
{
    if (a.Type != b.Type)
        return a.Type < b.Type;
    // Code units know no alphabet: "Z" (0x5A) comes before "a" (0x61), and accented letters after
    // both.
    return QStringView(a.Name).compare(QStringView(b.Name), Qt::CaseSensitive) < 0;
}

QString TUsedMaterialItem::ShownEstimateCode() const
{
    return EstimateCode.isEmpty() ? Tr(QStringLiteral("IDS_USEDMATERIALNOCODE")) : EstimateCode;
}

void TUsedMaterialItem::GetColumnText(const TListHeaderFormatCol &column, QString &text) const
{
    switch (column.ID) {
    case 0: text = Name; break;
    case 1: text = ShownEstimateCode(); break;
    case 2: text = FormatValue(column, Quantity).trimmed() + QLatin1Char(' ') + Unit; break;
    // The catalogue item the line belongs to: a radiator's name is its size
    // alone, its family says what it is.
    case 3: text = CatalogueName; break;
    default: break;
    }
}

QString EstimateQuantityText(float value, QChar decimalPoint)
{
    return FormatFloat(double(value), 0, 6, 1, decimalPoint);
}

QByteArray TUsedMaterialItem::EstimateLine(QChar decimalPoint) const
{
    // Unquoted fields and the quoted name are written as they stand: the
    // estimate program reads them so, its units in plain letters and digits
    // ("m2" for the bill's "m²").
    QString unit = Unit;
    // Windows-1250 has no superscript two or three, so without this step "m²" would go out as
    // "m?". The change is made on a copy, and the bill keeps its own unit text.
    unit.replace(QChar(0x00B2), QLatin1Char('2')).replace(QChar(0x00B3), QLatin1Char('3'));
    const QString line = EstimateCode + QLatin1Char(';') + EstimateQuantityText(Quantity, decimalPoint) +
                         QLatin1Char(';') + unit + QStringLiteral(";\"") + Name + QStringLiteral("\"\r\n");
    return CodePage::Encode(CodePage::Ansi, line);
}

void TUsedMaterialItem::WriteEstimateLine(QIODevice &file, QChar decimalPoint) const
{
    file.write(EstimateLine(decimalPoint));
}

void TUsedMaterialItem::WriteToClipboard(TClipboardStream &stream) const
{
    if (stream.RtfHeaderPending) {
        stream.WriteRtfTemplate(QStringLiteral("UsedMaterialsRTFHeader"), QString());
    }
    const QString quantity = EstimateQuantityText(Quantity, UserDecimalSeparator());
    stream.WriteCell(Name);
    stream.WriteCell(ShownEstimateCode());
    stream.WriteCell(quantity);
    stream.WriteCell(Unit);
    stream.EndRow();
    // While Row is 0, old cells are cleared and the four titles, keys ending in +0 to +3, go in
    // ahead of the first data row.
    if (stream.Row == 0) {
        stream.ClearExcelCells();
        for (int i = 0; i < 4; ++i)
            stream.AddExcelText(Tr(QStringLiteral("IDS_USEDMATERIALSBIFFTITLE+%1").arg(i)));
        stream.NextExcelRow();
    }
    // The spreadsheet keeps a missing code empty: it is data for other programs.
    stream.AddExcelText(Name);
    stream.AddExcelText(EstimateCode);
    // Handed over as a number, not as the RTF cell's text, so that the spreadsheet can calculate
    // with it.
    stream.AddExcelNumber(Quantity);
    stream.AddExcelText(Unit);
    stream.NextExcelRow();
}

// --- The bill ------------------------------------------------------------------------

namespace {

// The kinds the whole-project bill visits, in the order that decides which
// texts a merged line keeps.
struct UsedMaterialKind {
    // ItemCode lists and finds the stored items; FactoryType tells CreateDBItem which object to
    // build for them.
    qint16 ItemCode;
    qint16 FactoryType;
};
constexpr UsedMaterialKind UsedMaterialKinds[] = {
    {ItemCode::Room, FactoryType::Room},
    {ItemCode::FloorHeatingRound, FactoryType::FloorHeatingRound},
    {ItemCode::OneTubeRound, FactoryType::OneTubeRound},
    {ItemCode::Consumer, FactoryType::Consumer},
    {ItemCode::HeatChanger, FactoryType::HeatChanger},
    {ItemCode::NormalSection, FactoryType::NormalSection},
    {ItemCode::PressureLimiter, FactoryType::PressureLimiter},
    {ItemCode::PressureDifference, FactoryType::PressureDifference},
    {ItemCode::NormalPoint, FactoryType::NormalPoint},
};

} // namespace

TUsedMaterial::TUsedMaterial(TDataModuleForm &project, TDeviceDataModuleForm *store)
{
    for (const UsedMaterialKind &kind : UsedMaterialKinds) {
        QList<Reference> references;
        project.ListItems(kind.ItemCode, references);
        for (const Reference &ref : references) {
            if (!project.FindItem(kind.ItemCode, ref.GroupID, ref.Name))
                continue;
            std::unique_ptr<DBItem> item(CreateDBItem(kind.FactoryType));
            if (!item)
                break; // the kind is not installed: nothing of it to collect
            // LoadFromRecord is given the project alone, so the item has to know its name and ID
            // before it loads.
            item->SetNameAndID(ref.Name, ref.ID);
            // An unreadable record is reported by the loader; what it holds
            // still counts.
            item->LoadFromRecord(project);
            // The item lives for this pass only. The bill stores copies of the lines, so nothing
            // in it points back to the item.
            item->CollectUsedMaterials(*this);
        }
    }
    Finish(store);
}

TUsedMaterial TUsedMaterial::TUsedMaterialForNetwork(const std::function<void(TUsedMaterial &)> &networkLines,
                                                     TDeviceDataModuleForm *store)
{
    TUsedMaterial bill;
    if (networkLines)
        networkLines(bill);
    bill.Finish(store);
    return bill;
}

bool TUsedMaterial::AddItem(const TUsedMaterialItem &line)
{
    // Catalogue name, unit and code are not compared, so contributors must use one unit for a
    // given type and name. 10 m and then 5 m of the same pipe make one line of 15 m.
    for (TUsedMaterialItem &item : Items)
        if (item.Type == line.Type && item.Name == line.Name) {
            item.Quantity = item.Quantity + line.Quantity;
            return false;
        }
    Items.push_back(line);
    return true;
}

// Belongs right after an AddItem that answered true. After a merge the last line may be another
// product, whose code would be overwritten.
void TUsedMaterial::SetLastItemEstimateCode(const QString &code)
{
    if (!Items.empty())
        Items.back().SetEstimateCode(code);
}

void TUsedMaterial::AddTube(const QString &type, const QString &size, float length)
{
    // Written as a negated comparison so that a NaN length is turned away too, before it could
    // spoil the sum of a merged line.
    if (type.isEmpty() || !(length > 0) || !Program().DeviceDatabase)
        return;
    const TubeDBItem *tube = TubeCache().Get(type, *Program().DeviceDatabase);
    if (!tube)
        return;
    if (AddItem(TUsedMaterialItem(DeviceDBType::Tube, tube->GetFullName(size), type, length, QStringLiteral("m"))))
        SetLastItemEstimateCode(tube->GetEstimateCode(size));
}

void TUsedMaterial::ExpandPieceLists(TDeviceDataModuleForm *store)
{
    // Cleared here as well, because without a store the overload below is not reached and old
    // messages would stay.
    PieceListCycles.clear();
    if (store)
        ExpandPieceLists([store](const QString &name) { return ItemListDBItem::Find(*store, name); });
}

void TUsedMaterial::ExpandPieceLists(const std::function<std::unique_ptr<ItemListDBItem>(const QString &name)> &find)
{
    PieceListCycles.clear();
    // A bill without any "@" code leaves here untouched, with its order and its Selected marks.
    if (std::none_of(Items.begin(), Items.end(),
                     [](const TUsedMaterialItem &i) { return i.EstimateCode.startsWith(QLatin1Char('@')); }))
        return;
    // The piece lists hand the parent's catalogue name on in the size text.
    std::vector<PieceListLine> lines;
    lines.reserve(Items.size());
    for (const TUsedMaterialItem &item : Items) {
        PieceListLine line;
        // The type passes through 16 bits on its way out and back, so it must fit a qint16 to
        // return unchanged.
        line.Type = qint16(item.Type);
        line.Name = item.Name;
        line.SizeText = item.CatalogueName;
        line.Quantity = item.Quantity;
        line.Unit = item.Unit;
        line.EstimateCode = item.EstimateCode;
        lines.push_back(line);
    }
    // The leading :: reaches the free function; the plain name would find the members of this
    // class.
    const PieceListExpansion expanded = ::ExpandPieceLists(lines, find);
    // The bill is rebuilt from the copies in the expansion. Selected is not carried over, so lines
    // chosen earlier are unselected afterwards.
    Items.clear();
    for (const PieceListLine &line : expanded.Lines) {
        TUsedMaterialItem item(line.Type, line.Name, line.SizeText, line.Quantity, line.Unit);
        item.EstimateCode = line.EstimateCode;
        // AddItem instead of a plain append, so that a list's entry joins the same product already
        // on the bill. With 3 valves there and a list of 2 valves taken 4 times, the line ends at
        // 3 + 2 * 4 = 11. The code is set beforehand, because a merge keeps the first line's.
        AddItem(item);
    }
    PieceListCycles = expanded.Cycles;
}

void TUsedMaterial::Finish(TDeviceDataModuleForm *store)
{
    // Expansion comes before the sort so that the lists' entries are put in order with the rest.
    // Lines added through AddItem never share both type and name, so std::sort, which is not
    // stable, meets no ties among them.
    ExpandPieceLists(store);
    if (!Items.empty())
        std::sort(Items.begin(), Items.end());
    // The cursor is an index, which means nothing once the lines have moved.
    Current = -1;
}

qint32 TUsedMaterial::SelectedCount() const
{
    return qint32(std::count_if(Items.begin(), Items.end(), [](const TUsedMaterialItem &i) { return i.Selected; }));
}

void TUsedMaterial::SelectAll()
{
    for (TUsedMaterialItem &item : Items)
        item.Selected = true;
}

const TUsedMaterialItem *TUsedMaterial::NextSelected()
{
    for (;;) {
        if (Current < Count())
            ++Current;
        if (Current >= Count())
            return nullptr;
        if (Items[size_t(Current)].Selected)
            return &Items[size_t(Current)];
    }
}

const TUsedMaterialItem *TUsedMaterial::CurrentItem() const
{
    // The cursor is outside the lines at both ends: -1 before the first and Count() after the
    // last.
    return Current >= 0 && Current < Count() ? &Items[size_t(Current)] : nullptr;
}

qint32 TUsedMaterial::SelectedWithoutCode() const
{
    return qint32(std::count_if(Items.begin(), Items.end(),
                                [](const TUsedMaterialItem &i) { return i.Selected && i.EstimateCode.isEmpty(); }));
}

QByteArray TUsedMaterial::EstimateFileBytes(QChar decimalPoint)
{
    // The heading is fixed: the estimate program finds its columns by it.
    QByteArray bytes = CodePage::Encode(CodePage::Ansi, QStringLiteral("Költségvetés azonosító;Mennyiség;"
                                                                       "Mértékegység;Megnevezés\r\n"));
    // Leaves the cursor at the end: a second call without Rewind returns the heading alone.
    while (const TUsedMaterialItem *line = NextSelected())
        bytes += line->EstimateLine(decimalPoint);
    return bytes;
}

bool TUsedMaterial::WriteEstimateFile(const QString &fileName, QChar decimalPoint, QString *error)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // The lines are taken only once the file is open, so a failed open leaves the cursor where it
    // was. The result of write needs no test here, since QSaveFile remembers a write error and
    // commit then fails.
    file.write(EstimateFileBytes(decimalPoint));
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

void TUsedMaterial::WriteToClipboard(TClipboardStream &stream)
{
    while (const TUsedMaterialItem *line = NextSelected())
        line->WriteToClipboard(stream);
}
