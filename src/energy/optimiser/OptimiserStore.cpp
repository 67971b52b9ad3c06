// The optimiser's records in the project and its values in the registry.

#include "OptimiserStore.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ParseValue.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "core/TextHelpers.h"
#include "platform/Registry.h"
#include "storage/DataModuleForm.h"

namespace {

// Older records hold their texts in code page 1250.
constexpr qint16 OptimiserOldFormatBelow = 65;
constexpr qint16 LibraryChunkTagOffset = 42; // kind + 42, the chunked form

struct LibraryTagForm {
    qint16 Kind;
    qint16 Form;
};

// The library's chunk tags: kind (flat), kind + 36 (flat with zone links),
// kind + 42 (chunked); none for any other tag.
std::optional<LibraryTagForm> LibraryTag(qint16 tag)
{
    // The three ranges do not overlap, so a tag names one kind and one form: 7 is kind 7 flat, 43
    // is 43 - 36 = 7 with links, 49 is 49 - 42 = 7 chunked. The highest, 52, stays below
    // OptimiserRecordEnd, so no item chunk can be taken for the end mark.
    if (tag >= 5 && tag <= 10)
        return LibraryTagForm{tag, TEnergyItem::FlatForm};
    if (tag >= 41 && tag <= 46)
        return LibraryTagForm{qint16(tag - 36), TEnergyItem::FlatFormWithLinks};
    if (tag >= 47 && tag <= 52)
        return LibraryTagForm{qint16(tag - 42), TEnergyItem::ChunkedForm};
    return std::nullopt;
}


QByteArray ReadRecord(TDataModuleForm &project, const QString &name, bool &found)
{
    // FindItem makes the record current and ReadCurrentItem reads the current one, so the two
    // belong together. A missing record gives empty bytes, which both readers turn into an empty
    // list.
    found = project.FindItem(OptimiserRecordType, NoID, name);
    if (!found)
        return {};
    MyMemoryStream stream;
    project.ReadCurrentItem(stream);
    return stream.Data();
}

bool WriteRecord(TDataModuleForm &project, const QString &name, const QByteArray &data)
{
    if (project.IsReadOnly())
        return false;
    // A record stored as it is already makes no change and no undo step.
    bool found = false;
    const QByteArray stored = ReadRecord(project, name, found);
    // Empty data would equal the empty bytes of a missing record, so found has to be true as well
    // before the write is skipped.
    if (found && stored == data)
        return true;
    // A created record has to be found again, because the write below goes to the current item. If
    // either step fails, nothing has been written yet.
    if (!project.FindItem(OptimiserRecordType, NoID, name)) {
        if (project.CreateItem(OptimiserRecordType, NoID, name) == NoID ||
            !project.FindItem(OptimiserRecordType, NoID, name))
            return false;
    }
    project.BeforeModify();
    MyMemoryStream stream(data);
    project.WriteCurrentItem(stream);
    project.MarkCurrentChanged();
    return true;
}

void ReportDamagedRecord(const QString &name, const Exception &e)
{
    ShowMessageBox(nullptr, Languages().TextOrKey(QStringLiteral("IDS_DATAREADERROR")) + QLatin1Char('\n') + e.Text(),
                   MB_ICONEXCLAMATION | MB_OK, name);
}

} // namespace

QByteArray WriteStoredRules(const std::vector<OptimiserSaveItem> &rules)
{
    MyMemoryStream stream;
    StreamWriteShort(stream, OptimiserRecordVersion);
    // No chunk is opened here, so rule.Write has to put out the tag and the length that
    // ReadStoredRules takes before the fields. An empty list still gives a record of version and
    // end mark.
    for (const OptimiserSaveItem &rule : rules)
        rule.Write(stream);
    StreamWriteShort(stream, OptimiserRecordEnd);
    return stream.Data();
}

std::vector<OptimiserSaveItem> ReadStoredRules(const QByteArray &data)
{
    std::vector<OptimiserSaveItem> rules;
    if (data.isEmpty())
        return rules;
    MyMemoryStream stream(data);
    qint16 version = 0;
    StreamReadShort(stream, version);
    // The switch has to come after the version and before the first rule: version 64 is read in
    // the old format, 65 is not.
    if (version < OptimiserOldFormatBelow)
        stream.SetOldFormat(true);
    for (;;) {
        qint16 tag = 0, length = 0;
        StreamReadShort(stream, tag);
        if (tag == OptimiserRecordEnd)
            break;
        // An unknown tag ends the whole read and discards the rules read so far, unlike in the
        // systems library, where such a chunk is stepped over.
        if (tag != OptimiserSaveItem::StructureRule && tag != OptimiserSaveItem::SystemRule)
            throw Exception(QStringLiteral("OptimiserItemLibrary: chunk %1").arg(tag));
        // The length is read to bring the stream to the fields. rule.Read is given the tag but not
        // the length, so it must take exactly its own fields or the next tag is read from the
        // wrong place.
        StreamReadShort(stream, length);
        OptimiserSaveItem rule;
        rule.Read(tag, stream);
        rules.push_back(rule);
    }
    return rules;
}

QByteArray WriteSystemsLibrary(const SystemsLibrary &library)
{
    MyMemoryStream stream;
    StreamWriteShort(stream, OptimiserRecordVersion);
    for (const auto &item : library) {
        if (!item)
            continue;
        // The kind must lie in 5 to 10 to be read back: kind 6 is written as tag 48, which
        // LibraryTag turns into 6 again.
        const qint64 chunk = StreamBeginChunk(stream, qint16(item->Kind + LibraryChunkTagOffset));
        item->WriteStream(stream);
        StreamEndChunk(stream, chunk);
    }
    StreamWriteShort(stream, OptimiserRecordEnd);
    return stream.Data();
}

SystemsLibrary ReadSystemsLibrary(const QByteArray &data, const ProjectContext &context)
{
    SystemsLibrary library;
    if (data.isEmpty())
        return library;
    MyMemoryStream stream(data);
    qint16 version = 0;
    StreamReadShort(stream, version);
    for (;;) {
        qint16 tag = 0;
        StreamReadShort(stream, tag);
        if (tag == OptimiserRecordEnd)
            break;
        quint16 length = 0;
        StreamReadUShort(stream, length);
        // The length comes from the record, so it is compared with the bytes left before a body of
        // that size is allocated and read.
        if (stream.Remaining() < length)
            throw Exception(QStringLiteral("SystemsLibrary: chunk %1").arg(tag));
        // The body is read from its own bytes, so that an item that reads
        // less or a kind this program does not know cannot shift the next
        // chunk.
        QByteArray body(int(length), Qt::Uninitialized);
        stream.ReadBuffer(body.data(), length);
        const std::optional<LibraryTagForm> form = LibraryTag(tag);
        if (!form)
            continue;
        // The old format is set on the body's stream, as the outer one reads just numbers and raw
        // bytes. An item for which the factory returns null is left out of the list.
        MyMemoryStream itemStream(body);
        if (version < OptimiserOldFormatBelow)
            itemStream.SetOldFormat(true);
        if (std::unique_ptr<TEnergyItem> item =
                CreateEnergyItemFromStream(form->Kind, itemStream, version, form->Form, context))
            library.push_back(std::move(item));
    }
    return library;
}

std::vector<OptimiserSaveItem> LoadStoredRules(TDataModuleForm &project)
{
    bool found = false;
    const QByteArray data = ReadRecord(project, StoredRulesRecordName(), found);
    // An error while parsing gives up the whole list, including what was read before it; the
    // record itself stays in the project unchanged until the next save.
    try {
        return ReadStoredRules(data);
    } catch (const Exception &e) {
        ReportDamagedRecord(StoredRulesRecordName(), e);
        return {};
    }
}

bool SaveStoredRules(TDataModuleForm &project, const std::vector<OptimiserSaveItem> &rules)
{
    return WriteRecord(project, StoredRulesRecordName(), WriteStoredRules(rules));
}

SystemsLibrary LoadSystemsLibrary(TDataModuleForm &project, const ProjectContext &context)
{
    bool found = false;
    const QByteArray data = ReadRecord(project, SystemsLibraryRecordName(), found);
    try {
        return ReadSystemsLibrary(data, context);
    } catch (const Exception &e) {
        ReportDamagedRecord(SystemsLibraryRecordName(), e);
        return {};
    }
}

bool SaveSystemsLibrary(TDataModuleForm &project, const SystemsLibrary &library)
{
    return WriteRecord(project, SystemsLibraryRecordName(), WriteSystemsLibrary(library));
}

// The reference points into rules and ends when the vector grows, so fill in one rule before
// storing the next. A new rule has just its five keys set here.
OptimiserSaveItem &StoreRule(std::vector<OptimiserSaveItem> &rules, qint16 kind, qint16 typeCode,
                             const QString &rowName, qint32 variantGroup, const QString &variantName)
{
    for (OptimiserSaveItem &rule : rules)
        if (rule.SameKeys(kind, typeCode, rowName, variantGroup, variantName))
            return rule;
    OptimiserSaveItem rule;
    rule.Kind = kind;
    rule.TypeCode = typeCode;
    rule.RowName = rowName;
    rule.VariantGroup = variantGroup;
    rule.VariantName = variantName;
    rules.push_back(rule);
    return rules.back();
}

// With matches at 1 and 4, a structure gets 1, because the loop stops there, and a system gets 4.
// The pointer leads into rules and must not be kept across a change to the list.
const OptimiserSaveItem *FindRule(const std::vector<OptimiserSaveItem> &rules, qint16 kind, qint16 typeCode,
                                  const QString &rowName, qint32 variantGroup, const QString &variantName)
{
    const OptimiserSaveItem *found = nullptr;
    for (const OptimiserSaveItem &rule : rules) {
        if (!rule.SameKeys(kind, typeCode, rowName, variantGroup, variantName))
            continue;
        found = &rule;
        if (kind == OptimiserSaveItem::StructureRule)
            break;
    }
    return found;
}

QString DiscountRatesText(const std::array<QString, 20> &cells)
{
    // Empty cells get their separator too, which keeps the positions: 5, empty, 4 becomes "5;;4;"
    // and 17 more ";". A ";" inside a cell would shift the cells after it on reading.
    QString text;
    for (const QString &c : cells)
        text += c + QLatin1Char(';');
    return text;
}

std::array<QString, 20> DiscountRateCells(const QString &text)
{
    std::array<QString, 20> cells;
    QString rest = text;
    for (QString &c : cells)
        c = rest.isEmpty() ? QString() : CutToken(rest, QStringLiteral(";"), true);
    return cells;
}

std::array<float, 20> DiscountRatesOf(const std::array<QString, 20> &cells, int *firstBad)
{
    std::array<float, 20> rates{};
    if (firstBad)
        *firstBad = -1;
    // running carries the last value read: 5, empty, x, 7 gives 5, 5, 5, 5 and firstBad 2 when x
    // does not parse. Once stopped is set, later cells are not parsed, so the 7 has no effect and
    // firstBad keeps the first failure.
    float running = 0;
    bool stopped = false;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (!stopped && !cells[i].trimmed().isEmpty()) {
            try {
                running = ParseValue(cells[i], PV_ANY);
            } catch (const Exception &) {
                stopped = true;
                if (firstBad)
                    *firstBad = int(i);
            }
        }
        rates[i] = running;
    }
    return rates;
}

OptimiserSettings &ProgramOptimiserSettings()
{
    return Program().Slot<OptimiserSettings>();
}

namespace {
const QString EnergyPricesKey = QStringLiteral("EnergyPrices");
const QString DiscountRatesValue = QStringLiteral("DiscountRates");
} // namespace

QString LoadDiscountRatesText()
{
    TRegistry registry;
    // The subkey is not created for reading. When it or the value is missing, the empty text leads
    // to twenty empty cells and so to rates of 0.
    if (!OpenProductRegistryKey(registry) || !registry.OpenKey(EnergyPricesKey, false))
        return {};
    return registry.ReadString(DiscountRatesValue).value_or(QString());
}

void SaveDiscountRatesText(const QString &text)
{
    TRegistry registry;
    // Saving may create the subkey; if it cannot be opened, the text is dropped without a message.
    if (!OpenProductRegistryKey(registry) || !registry.OpenKey(EnergyPricesKey, true))
        return;
    registry.WriteString(DiscountRatesValue, text);
}
