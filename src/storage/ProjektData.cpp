/*
 * Holds the texts of a project's report head and converts them between the report, the stored
 * record, XML and an imported format. Report output goes through GetReportLines, which prefers a
 * block's free text and otherwise builds lines from the address fields; ReportHeaderLines then
 * gives them string-table numbers. ReadStream and WriteStream handle the versioned record, which
 * LoadFromProject and WriteToProject fetch from and put into the project container. Blocks are
 * numbered alike throughout: 0 building, 1 customer, 2 planner, 3 comment.
 */
#include "ProjektData.h"

#include "ContainerHooks.h"
#include "DataModuleForm.h"
#include "SaldrinVersion.h"
#include "core/FieldTable.h"
#include "core/Exception.h"
#include "core/ItemKinds.h"
#include "core/KeyedTexts.h"
#include "core/Languages.h"
#include "core/ParseValue.h"
#include "core/PrintfStringStream.h"
#include "core/ProgramState.h"
#include "core/RecordReading.h"
#include "core/Stream.h"
#include "core/StringList.h"
#include "core/StringResources.h"
#include "core/TextHelpers.h"
#include "core/XmlNodeHelpers.h"
#include "platform/CodePage.h"

#include <QDate>
#include <QLocale>

#include <algorithm>

namespace {

const QString ClassName = QStringLiteral("ProjektData");
// Stands where a chunk tag would and ends the chunk list, so no chunk may use 255 as its tag.
constexpr qint16 EndTag = 255;
// Chunks of the stream form.
enum : qint16 {
    // These numbers are stored in project records, so a tag in use must keep its number. Tags 2 to
    // 5 have no case in ReadChunks and take its default branch.
    ChunkTexts = 1,
    ChunkAddresses = 6,
    ChunkEmails = 7,
    ChunkPosition = 8,
    ChunkTitle = 9,
    ChunkPlanner = 10,
    ChunkYears = 11,
};
// String-table entries of the report head.
enum : int {
    // The numbers are computed with: a block's first line uses 1280 + block, so block 2 gives
    // 1282, and ReportHeaderText treats 1280 to 1283 as one range. These four must stay
    // consecutive.
    HeadFirstLine = 1280, // + block 0, 1, 2
    HeadDate = 1283,
    HeadNextLine = 1284,
    HeadComment = 1285,
};
// The planner's street-type entry that stands for "other".
constexpr qint16 OtherStreetType = 21;

// The templates of the report head, in the string table.
void RegisterHeadTemplates()
{
    // Each template takes one %s, the line's text. Entry 1284 does not reset the paragraph, so a
    // following line inherits the tab stop of the line before it and its text stands in the same
    // column.
    RegisterStringResourcesOnce([] {
        RegisterStringResource(1280, QStringLiteral("\\pard\\tx1440\\plain\\f3\\fs20 {\\b #ID_PROJEKT0#:}\\tab %s\\par\r\n"));
        RegisterStringResource(1281, QStringLiteral("\\pard\\tx1440\\plain\\f3\\fs20 {\\b #ID_PROJEKT1#:}\\tab %s\\par\r\n"));
        RegisterStringResource(1282, QStringLiteral("\\pard\\tx1440\\plain\\f3\\fs20 {\\b #ID_PROJEKT2#:}\\tab %s\\par\r\n"));
        RegisterStringResource(1283, QStringLiteral("\\pard\\tx1440\\plain\\f3\\fs20 {\\b #ID_PROJEKT3#:}\\tab %s\\par\r\n"));
        RegisterStringResource(1284, QStringLiteral("\\tab %s\\par\r\n"));
        RegisterStringResource(1285, QStringLiteral("\\pard\\tx1440\\plain\\f3\\fs20 #ID_PROJEKT4#:\\tab %s\\par\r\n"));
    });
}

// Appends a part to an address text: an empty part is skipped, and the
// separator stands only between parts.
void AppendPart(QString &text, const QString &part, const QString &separator = QStringLiteral(" "))
{
    if (part.isEmpty())
        return;
    if (!text.isEmpty())
        text += separator;
    text += part;
}

// Ends the number with a full stop: "12" becomes "12.", while "12." stays as it is. An empty
// number stays empty so that AppendPart skips it.
QString HouseNumberText(const QString &number)
{
    if (number.isEmpty() || number.endsWith(QLatin1Char('.')))
        return number;
    return number + QLatin1Char('.');
}

// An empty value gives an empty text, not a lone suffix, which AppendPart would take for a real
// part.
QString WithSuffix(const QString &value, const char *key)
{
    return value.isEmpty() ? QString() : value + Tr(QString::fromLatin1(key));
}

void AppendLine(QStringList &list, const QString &line)
{
    if (!line.isEmpty())
        list.append(line);
}

bool HasNonBlankLine(const QStringList &lines)
{
    for (const QString &line : lines)
        if (!TrimText(line).isEmpty())
            return true;
    return false;
}

const QStringList &FreeList(const TProjektData &data, int block)
{
    static const QStringList none;
    switch (block) {
    case 0: return data.Building;
    case 1: return data.Customer;
    case 2: return data.Planer;
    case 3: return data.Comment;
    default: return none;
    }
}

// The writable counterpart of FreeList. Both must number the blocks alike, since WriteXML stores
// the block number as Index and ReadXML looks it up here. Null for a number outside 0 to 3.
QStringList *FreeListOf(TProjektData &data, int block)
{
    switch (block) {
    case 0: return &data.Building;
    case 1: return &data.Customer;
    case 2: return &data.Planer;
    case 3: return &data.Comment;
    default: return nullptr;
    }
}

QString LinesElementText(const QStringList &lines)
{
    return EscapeText(StringsToText(lines));
}

void RefreshProjectActions(TDataModuleForm &project)
{
    if (const auto &setSaveEnabled = CurrentContainerShell().SetSaveEnabled)
        setSaveEnabled(project.IsModified());
}

// The attributes of the address blocks "Consumer", "Construction" and
// "Planer", in writing order.
using Fields = FieldTable<TProjektData>;

const Fields &ConsumerFields()
{
    using C = TProjektData;
    static const Fields fields{
        {"Name", &C::OrderName},       {"ZipCode", &C::OrderZipCode}, {"City", &C::OrderCity},
        {"Address", &C::OrderAddress}, {"Email", &C::OrderEmail},
    };
    return fields;
}

const Fields &ConstructionFields()
{
    using C = TProjektData;
    // StreetType is text here, whereas the planner's is a list index. The two years are attributes
    // of this element in XML but have a chunk of their own in the stream form.
    static const Fields fields{
        {"Name", &C::ConstructionName},
        {"ZipCode", &C::ConstructionZipCode},
        {"City", &C::ConstructionCity},
        {"CityPart", &C::ConstructionCityPart},
        {"Street", &C::ConstructionStreet},
        {"StreetType", &C::ConstructionStreetType},
        {"HousNr", &C::ConstructionHousNr},
        {"Building", &C::ConstructionBuilding},
        {"StairCase", &C::ConstructionStairCase},
        {"Floor", &C::ConstructionFloor},
        {"Door", &C::ConstructionDoor},
        {"LotNr", &C::ConstructionLotNr},
        {"YearOfBuilding", &C::YearOfBuilding},
        {"YearOfModernization", &C::YearOfModernization},
    };
    return fields;
}

// The planner's street type is the index of the entry chosen.
const Fields &PlanerFields()
{
    using C = TProjektData;
    static const Fields fields{
        {"Name", &C::AuditorName},
        {"ZipCode", &C::AuditorZipCode},
        {"City", &C::AuditorCity},
        {"Address", &C::AuditorAddress},
        {"RegNr", &C::AuditorRegNr},
        {"Email", &C::AuditorEmail},
        {"Street", &C::AuditorStreet},
        {"StreetType", &C::AuditorStreetType},
        {"HousNr", &C::AuditorHousNr},
        {"Building", &C::AuditorBuilding},
        {"StairCase", &C::AuditorStairCase},
        {"Floor", &C::AuditorFloor},
        {"Door", &C::AuditorDoor},
        {"Phone", &C::AuditorPhone},
    };
    return fields;
}

// The address chunk of the stream form, in its order; the names are only
// the fields' own.
const Fields &AddressChunkFields()
{
    using C = TProjektData;
    // The values follow one another in the record and only their position identifies them. Moving,
    // inserting or retyping an entry would put stored values into the wrong fields.
    static const Fields fields{
        {"Flags", &C::Flags},
        {"OrderName", &C::OrderName},
        {"OrderZipCode", &C::OrderZipCode},
        {"OrderCity", &C::OrderCity},
        {"OrderAddress", &C::OrderAddress},
        {"AuditorName", &C::AuditorName},
        {"AuditorZipCode", &C::AuditorZipCode},
        {"AuditorCity", &C::AuditorCity},
        {"AuditorAddress", &C::AuditorAddress},
        {"AuditorRegNr", &C::AuditorRegNr},
        {"ConstructionName", &C::ConstructionName},
        {"ConstructionZipCode", &C::ConstructionZipCode},
        {"ConstructionCity", &C::ConstructionCity},
        {"ConstructionCityPart", &C::ConstructionCityPart},
        {"ConstructionStreet", &C::ConstructionStreet},
        {"ConstructionStreetType", &C::ConstructionStreetType},
        {"ConstructionHousNr", &C::ConstructionHousNr},
        {"ConstructionBuilding", &C::ConstructionBuilding},
        {"ConstructionStairCase", &C::ConstructionStairCase},
        {"ConstructionFloor", &C::ConstructionFloor},
        {"ConstructionDoor", &C::ConstructionDoor},
        {"ConstructionLotNr", &C::ConstructionLotNr},
    };
    return fields;
}

// A chunk whose length points past the item, or whose fields ran past its
// length.
[[noreturn]] void RaiseChunkError(qint16 tag, qint64 offset)
{
    throw Exception(Languages().TextOrKey(QStringLiteral("IDS_DATAREADERROR")))
        .AddRecord(QStringLiteral("chunk ") + QString::number(tag))
        .SetOffset(offset);
}

// Version 10 holds up to five zero-terminated ANSI strings in a block of n
// bytes.
QStringList ReadVersion10Strings(MyMemoryStream &stream)
{
    qint16 n = 0;
    StreamReadShort(stream, n);
    // The length is signed, so a negative one is refused together with one beyond the rest of the
    // stream, before the block is allocated.
    if (n < 0 || n > stream.Remaining())
        RaiseReadError(stream);
    QByteArray block(n, '\0');
    stream.ReadBuffer(block.data(), n);
    QStringList texts;
    qsizetype from = 0;
    // The bytes "A", 0, 0, "C", 0 give "A", an empty text and "C"; the empty one must keep its
    // place because ReadStream assigns by position. A last text without its zero runs to the end
    // of the block, and bytes after the fifth text are ignored.
    while (texts.size() < 5 && from < block.size()) {
        qsizetype zero = block.indexOf('\0', from);
        if (zero < 0)
            zero = block.size();
        texts.append(CodePage::Decode(CodePage::Ansi, QByteArrayView(block).sliced(from, zero - from)));
        from = zero + 1;
    }
    return texts;
}

} // namespace

// ---------------------------------------------------------------------------
// Titles

void TTitleData::Load(MyMemoryStream &stream)
{
    StreamReadShort(stream, Type);
    StreamReadInt(stream, ID);
    stream.ReadString(Text);
}

void TTitleData::Save(MyMemoryStream &stream) const
{
    StreamWriteShort(stream, Type);
    StreamWriteInt(stream, ID);
    stream.WriteString(Text);
}

void TTitleData::WriteXML(XmlNode parent) const
{
    XmlNode title = parent.AddChild(QStringLiteral("Title"));
    AddXmlTextChild(title, QStringLiteral("Type"), QString::number(Type), true);
    AddXmlTextChild(title, QStringLiteral("ID"), QString::number(ID), true);
    AddXmlTextChild(title, QStringLiteral("Text"), Text, true);
}

void TTitleData::ReadXML(const XmlNode &element)
{
    for (const XmlNode &child : element.ChildElements()) {
        const QString name = child.Name();
        if (name == QLatin1String("Type"))
            ReadXmlNodeShort(child, Type);
        else if (name == QLatin1String("ID"))
            ReadXmlNodeLong(child, ID);
        else if (name == QLatin1String("Text"))
            ReadXmlNodeText(child, Text);
    }
}

bool TTitleData::SetText(const QString &text)
{
    if (Text == text)
        return false;
    Text = text;
    return true;
}

// ---------------------------------------------------------------------------
// Project data

QStringList StreetTypeTexts()
{
    QStringList texts;
    // Collects entries from 0 up to the first empty translation. An entry's position is the number
    // AuditorStreetType holds, so a gap in the table would cut off the entries behind it.
    for (int n = 0;; ++n) {
        const QString text = Tr(ListEntryKey(QStringLiteral("IDS_VATISTREETTYPES+"), n));
        if (text.isEmpty())
            return texts;
        texts.append(text);
    }
}

void TProjektData::SetPlannerFromOptions(const TProgramOptions &options)
{
    Planer = options.Planer;
    AuditorName = options.AuditorName;
    AuditorZipCode = options.AuditorZipCode;
    AuditorCity = options.AuditorCity;
    AuditorStreet = options.AuditorStreet;
    AuditorStreetType = options.AuditorStreetType;
    AuditorHousNr = options.AuditorHousNr;
    AuditorBuilding = options.AuditorBuilding;
    AuditorStairCase = options.AuditorStairCase;
    AuditorFloor = options.AuditorFloor;
    AuditorDoor = options.AuditorDoor;
    AuditorRegNr = options.AuditorRegNr;
    AuditorEmail = options.AuditorEmail;
    AuditorPhone = options.AuditorPhone;
    // The date is kept as finished text in the default locale's short format, so a later change of
    // locale does not alter it. With InitDate off, Date keeps its value.
    if (options.InitDate)
        Date = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
}

QString TProjektData::ConstructionStreetText() const
{
    QString text = ConstructionStreet;
    // "Fő", "utca" and "12" give "Fő utca 12."; with the type "egyéb", in any letter case, the
    // result is "Fő 12.".
    if (ConstructionStreetType.compare(QStringLiteral("egyéb"), Qt::CaseInsensitive) != 0)
        AppendPart(text, ConstructionStreetType);
    AppendPart(text, HouseNumberText(ConstructionHousNr));
    AppendPart(text, WithSuffix(ConstructionBuilding, "IDS_PROJECTDATABUILDING"));
    AppendPart(text, WithSuffix(ConstructionStairCase, "IDS_PROJECTDATASTAIRCASE"));
    AppendPart(text, WithSuffix(ConstructionFloor, "IDS_PROJECTDATAFLOOR"));
    AppendPart(text, WithSuffix(ConstructionDoor, "IDS_PROJECTDATADOOR"));
    return text;
}

QString TProjektData::PlannerStreetText() const
{
    QString text = AuditorStreet;
    // A negative number, as in the options' default of -1, names no entry and must not reach the
    // key lookup.
    if (AuditorStreetType >= 0 && AuditorStreetType != OtherStreetType)
        AppendPart(text, Tr(ListEntryKey(QStringLiteral("IDS_VATISTREETTYPES+"), AuditorStreetType)));
    AppendPart(text, HouseNumberText(AuditorHousNr));
    AppendPart(text, WithSuffix(AuditorBuilding, "IDS_PROJECTDATABUILDING"));
    AppendPart(text, WithSuffix(AuditorStairCase, "IDS_PROJECTDATASTAIRCASE"));
    AppendPart(text, WithSuffix(AuditorFloor, "IDS_PROJECTDATAFLOOR"));
    AppendPart(text, WithSuffix(AuditorDoor, "IDS_PROJECTDATADOOR"));
    return text;
}

QString TProjektData::AppendCityText(const QString &text) const
{
    QString result = text;
    AppendPart(result, ConstructionCity);
    AppendPart(result, ConstructionCityPart);
    return result;
}

QString TProjektData::GeocodingAddress() const
{
    QString text;
    // The street is used only when both its name and its type are set. "Fő", "utca", "12" and
    // "Győr" give "Fő utca 12., Győr", followed by a comma and the country name.
    if (!ConstructionStreet.isEmpty() && !ConstructionStreetType.isEmpty())
        text = ConstructionStreet + QLatin1Char(' ') + ConstructionStreetType;
    AppendPart(text, HouseNumberText(ConstructionHousNr));
    AppendPart(text, ConstructionCity, QStringLiteral(", "));
    AppendPart(text, ConstructionCityPart);
    return text + QStringLiteral(", ") + Tr(QStringLiteral("IDS_COUNTRYNAME"));
}

void TProjektData::GetReportLines(QStringList &list, int block) const
{
    // The list is overwritten, not extended. One non-blank line is enough for the free text to be
    // taken whole, and the address fields are then not consulted.
    list = FreeList(*this, block);
    if (HasNonBlankLine(list))
        return;
    // Blank free lines must go first, or they would stand above the generated address. Block 3 has
    // no fields to build from, so a blank comment gives an empty list.
    list.clear();
    switch (block) {
    case 0: {
        AppendLine(list, ConstructionName);
        AppendLine(list, AppendCityText(ConstructionZipCode));
        AppendLine(list, ConstructionStreetText());
        if (!ConstructionLotNr.isEmpty())
            list.append(Tr(QStringLiteral("IDS_PROJECTDATALOTNR")) + ConstructionLotNr);
        break;
    }
    case 1: {
        AppendLine(list, OrderName);
        QString line = OrderZipCode;
        AppendPart(line, OrderCity);
        AppendPart(line, OrderAddress, QStringLiteral(", "));
        AppendLine(list, line);
        AppendLine(list, OrderEmail);
        break;
    }
    case 2: {
        AppendLine(list, AuditorName);
        QString line = AuditorZipCode;
        AppendPart(line, AuditorCity);
        // The one-line address wins over the separate street fields, which show only while it is
        // empty. Zip code "9021", city "Győr" and address "Fő utca 12." give "9021 Győr, Fő utca
        // 12.".
        AppendPart(line, AuditorAddress.isEmpty() ? PlannerStreetText() : AuditorAddress, QStringLiteral(", "));
        AppendLine(list, line);
        if (!AuditorRegNr.isEmpty())
            list.append(Tr(QStringLiteral("IDS_PROJECTDATAREGNR")) + AuditorRegNr);
        AppendLine(list, AuditorEmail);
        break;
    }
    default:
        break;
    }
}

QStringList TProjektData::ReportLines(int block) const
{
    QStringList list;
    GetReportLines(list, block);
    return list;
}

QList<TResourceLine> TProjektData::ReportHeaderLines() const
{
    QList<TResourceLine> lines;
    for (int block = 0; block < 3; ++block) {
        const QStringList blockLines = ReportLines(block);
        // The first line takes the block's own entry with the heading, the others the shared one:
        // a customer block of three lines gives 1281, 1284, 1284. An empty block adds nothing, so
        // its heading is left out too.
        for (qsizetype i = 0; i < blockLines.size(); ++i)
            lines.append({i == 0 ? HeadFirstLine + block : HeadNextLine, blockLines.at(i), true});
    }
    if (!Date.isEmpty())
        lines.append({HeadDate, Date, true});
    if (Flags & PrintComment)
        for (qsizetype i = 0; i < Comment.size(); ++i)
            lines.append({i == 0 ? HeadComment : HeadNextLine, Comment.at(i), true});
    return lines;
}

QStringList TProjektData::ReportHeaderText() const
{
    QStringList text;
    for (const TResourceLine &line : ReportHeaderLines()) {
        QString label;
        // 1280 to 1283 map to ID_PROJEKT0 to ID_PROJEKT3, so the date gets ID_PROJEKT3. A
        // following line, 1284, matches neither test and keeps an empty label, but still starts
        // with the tab so that it lines up.
        if (line.Resource >= HeadFirstLine && line.Resource <= HeadDate)
            label = Tr(QStringLiteral("ID_PROJEKT%1").arg(line.Resource - HeadFirstLine)) + QLatin1Char(':');
        else if (line.Resource == HeadComment)
            label = Tr(QStringLiteral("ID_PROJEKT4")) + QLatin1Char(':');
        text.append(label + QLatin1Char('\t') + line.Text);
    }
    return text;
}

void TProjektData::WriteReportHeader(TPrintfStringStream &stream) const
{
    RegisterHeadTemplates();
    for (const TResourceLine &line : ReportHeaderLines())
        stream.WriteResourceText(line.Resource, line.Text);
}

bool TProjektData::HasSimpleTexts(const TProgramOptions *program) const
{
    // Each list is joined and trimmed, so lines of blanks alone count as no text, and Comment is
    // not considered. With a null program only the three lists decide.
    for (const QStringList *list : {&Building, &Customer, &Planer})
        if (!TrimText(StringsToText(*list)).isEmpty())
            return true;
    return program && program->AllwaysViewSimpleTabs;
}

QString TProjektData::TitleText(qint16 type, qint32 id, const QString &defaultText) const
{
    // Type and ID together identify a title, and the first match wins. A stored empty text is
    // returned as it is; the default serves only when there is no entry.
    for (const TTitleData &t : m_titles)
        if (t.Type == type && t.ID == id)
            return t.Text;
    return defaultText;
}

void TProjektData::SetTitleText(qint16 type, qint32 id, const QString &text, TDataModuleForm *project)
{
    // Stays true for a new title, even one with an empty text. Only an existing entry that already
    // has this text counts as unchanged, and then the project is not touched.
    bool changed = true;
    auto it = std::find_if(m_titles.begin(), m_titles.end(),
                           [&](const TTitleData &t) { return t.Type == type && t.ID == id; });
    if (it != m_titles.end())
        changed = it->SetText(text);
    else
        m_titles.append(TTitleData(type, id, text));
    if (changed && project) {
        // The title goes into the change session of the command that is
        // running, or into one of its own that is closed again at once: a
        // session left open would take the next edits into it and leave
        // the undo command without them.
        if (project->SessionOpen())
            WriteToProject(*project);
        else
            SaveToProject(*project, true);
        RefreshProjectActions(*project);
    }
}

// ---------------------------------------------------------------------------
// Stream form

void TProjektData::WriteStream(MyMemoryStream &stream) const
{
    // The record is the version, then chunks of tag, length and content, then the end tag.
    // ReadChunks finds chunks by tag, but the fields inside one must be written in exactly the
    // order its case reads them.
    StreamWriteShort(stream, StreamVersion);

    qint64 chunk = StreamBeginChunk(stream, ChunkTexts);
    stream.WriteStringProperty(Building);
    stream.WriteStringProperty(Customer);
    stream.WriteStringProperty(Planer);
    stream.WriteStringProperty(Comment);
    stream.WriteString(Date);
    StreamEndChunk(stream, chunk);

    chunk = StreamBeginChunk(stream, ChunkAddresses);
    AddressChunkFields().WriteStream(*this, stream);
    StreamEndChunk(stream, chunk);

    chunk = StreamBeginChunk(stream, ChunkEmails);
    stream.WriteString(OrderEmail);
    stream.WriteString(AuditorEmail);
    StreamEndChunk(stream, chunk);

    chunk = StreamBeginChunk(stream, ChunkPosition);
    GPSPos.Save(stream);
    StreamEndChunk(stream, chunk);

    for (const TTitleData &title : m_titles) {
        chunk = StreamBeginChunk(stream, ChunkTitle);
        title.Save(stream);
        StreamEndChunk(stream, chunk);
    }

    chunk = StreamBeginChunk(stream, ChunkPlanner);
    stream.WriteString(AuditorPhone);
    stream.WriteString(AuditorStreet);
    StreamWriteShort(stream, AuditorStreetType);
    for (const QString *s : {&AuditorHousNr, &AuditorBuilding, &AuditorStairCase, &AuditorFloor, &AuditorDoor})
        stream.WriteString(*s);
    stream.WriteString(QString()); // a field that was never used
    StreamEndChunk(stream, chunk);

    chunk = StreamBeginChunk(stream, ChunkYears);
    stream.WriteString(YearOfBuilding);
    stream.WriteString(YearOfModernization);
    StreamEndChunk(stream, chunk);

    // Chunks that ReadChunks did not know go back byte for byte, headers included, so saving does
    // not lose them. They must stand before the end tag, because reading stops there.
    stream.WriteBuffer(KeptChunks.constData(), KeptChunks.size());
    StreamWriteShort(stream, EndTag);
}

bool TProjektData::ReadStream(MyMemoryStream &stream)
{
    // Reading appends to both, so without this a second read would double the titles and the kept
    // chunks.
    m_titles.clear();
    KeptChunks.clear();
    qint16 version = 0;
    StreamReadShort(stream, version);
    if (!AcceptStreamVersion(version, OldestStreamVersion, StreamVersion, ClassName))
        return false;
    const bool oldFormat = stream.OldFormat();
    // Below version 13 the stream reads in its old format, which also decides in ReadChunks
    // whether an unknown chunk is kept. The destructor of restore puts the former setting back on
    // a return and on an exception alike, so the caller's further reads are unaffected.
    stream.SetOldFormat(version < 13);
    struct Restore {
        MyMemoryStream &Stream;
        bool Old;
        ~Restore() { Stream.SetOldFormat(Old); }
    } restore{stream, oldFormat};

    if (version == 10) {
        const QStringList texts = ReadVersion10Strings(stream);
        // A text's position picks its target: 0 building, 1 customer, 2 planner, 3 date, 4
        // comment. The null at 3 is never dereferenced because the date is handled first. With
        // fewer than five texts the remaining members keep their values.
        QStringList *lists[] = {&Building, &Customer, &Planer, nullptr, &Comment};
        for (qsizetype i = 0; i < texts.size(); ++i) {
            if (i == 3)
                Date = texts.at(i);
            else
                *lists[i] = TextToStrings(texts.at(i));
        }
    } else if (version == 11) {
        stream.ReadStringProperty(Building);
        stream.ReadStringProperty(Customer);
        stream.ReadStringProperty(Planer);
        stream.ReadStringProperty(Comment);
        stream.ReadString(Date);
    } else {
        ReadChunks(stream);
    }
    return true;
}

void TProjektData::ReadChunks(MyMemoryStream &stream)
{
    // Each chunk is left at its end by its length, whatever its known fields
    // took, and a length that points past the item is refused.
    for (;;) {
        qint16 tag = 0;
        StreamReadShort(stream, tag);
        if (tag == EndTag)
            return;
        qint16 length = 0;
        StreamReadShort(stream, length);
        // Tag and length take two bytes each, so Position() - 4 is the start of the chunk. With
        // the tag at offset 100 and a length of 20, the content starts at 104 and end is 124.
        if (length < 0 || length > stream.Remaining())
            RaiseChunkError(tag, stream.Position() - 4);
        const qint64 end = stream.Position() + length;
        try {
            switch (tag) {
            case ChunkTexts:
                stream.ReadStringProperty(Building);
                stream.ReadStringProperty(Customer);
                stream.ReadStringProperty(Planer);
                stream.ReadStringProperty(Comment);
                stream.ReadString(Date);
                break;
            case ChunkAddresses:
                AddressChunkFields().ReadStream(*this, stream);
                break;
            case ChunkEmails:
                stream.ReadString(OrderEmail);
                stream.ReadString(AuditorEmail);
                break;
            case ChunkPosition:
                GPSPos.Load(stream);
                break;
            case ChunkTitle: {
                TTitleData title;
                title.Load(stream);
                m_titles.append(title);
                break;
            }
            case ChunkPlanner: {
                stream.ReadString(AuditorPhone);
                stream.ReadString(AuditorStreet);
                StreamReadShort(stream, AuditorStreetType);
                for (QString *s : {&AuditorHousNr, &AuditorBuilding, &AuditorStairCase, &AuditorFloor, &AuditorDoor})
                    stream.ReadString(*s);
                QString unused;
                stream.ReadString(unused);
                break;
            }
            case ChunkYears:
                stream.ReadString(YearOfBuilding);
                stream.ReadString(YearOfModernization);
                break;
            default:
                // Kept, as stored, in a record of the current version; in one
                // of an older version it is a chunk that version never
                // wrote, left unread.
                if (!stream.OldFormat()) {
                    // The copy includes the tag and the length, in the example above 24 bytes from
                    // offset 100, so WriteStream can put it back without rebuilding a header.
                    // Moving to end makes the chunk count as fully taken in the checks below.
                    KeptChunks.append(stream.Data().constData() + stream.Position() - 4, 4 + length);
                    stream.SetPosition(end);
                }
                break;
            }
        } catch (Exception &e) {
            e.AddRecord(QStringLiteral("chunk ") + QString::number(tag));
            throw;
        }
        // Fields that went past end have taken bytes of the next chunk, which is an error. Taking
        // fewer is allowed: the unread range is noted and reading goes on at end, so a chunk with
        // further fields behind the known ones still loads.
        if (stream.Position() > end)
            RaiseChunkError(tag, stream.Position());
        NoteChunkLeftUnread(tag, end - length - 4, stream.Position(), end);
        stream.SetPosition(end);
    }
}

// Returns 0 for a record that is damaged or fails to read, otherwise 1. A project without the
// record, or with an empty one, therefore also gives 1.
int TProjektData::LoadFromProject(TDataModuleForm &container)
{
    m_titles.clear();
    if (!container.FindFirstInGroup(ItemCode::ProjektData, 0))
        return 1;
    // A record that could not be read stays as stored; the data stay empty.
    if (!container.CurrentRecordDamage().isEmpty())
        return 0;
    MyMemoryStream stream;
    container.ReadCurrentItem(stream);
    if (stream.Size() == 0)
        return 1;
    stream.SetPosition(0);
    return ReadRecord(container.GetFileName(false), ClassName, [&] { return ReadStream(stream); }) ? 1 : 0;
}

int TProjektData::SaveToProject(TDataModuleForm &container, bool endSession) const
{
    // Checked before the session begins, so a project without the record gets no empty change
    // session; the result is 1 even then.
    if (!container.FindFirstInGroup(ItemCode::ProjektData, 0))
        return 1;
    container.BeginSession(Tr(QStringLiteral("IDS_SSSAVEPROJEKTDATA")));
    WriteToProject(container);
    if (endSession)
        container.EndSession();
    return 1;
}

void TProjektData::WriteToProject(TDataModuleForm &container) const
{
    // Opens no session, so the caller provides one, as SaveToProject and SetTitleText do. The
    // search also selects the record that WriteCurrentItem then replaces; without a record nothing
    // is written.
    if (!container.FindFirstInGroup(ItemCode::ProjektData, 0))
        return;
    MyMemoryStream stream;
    WriteStream(stream);
    container.WriteCurrentItem(stream);
}

// ---------------------------------------------------------------------------
// XML form

void TProjektData::WriteXML(XmlNode parent) const
{
    XmlNode root = parent.AddChild(QStringLiteral("ProjektData"));
    WriteXmlAttrInt(root, QStringLiteral("Flags"), Flags);
    for (int block = 0; block < 4; ++block) {
        // These are the report's lines, so a block without free text is written with the lines
        // built from its address fields. Index tells ReadXML which list a line belongs to.
        for (const QString &line : ReportLines(block)) {
            XmlNode l = AddXmlTextChild(root, QStringLiteral("Line"), line, true);
            WriteXmlAttrInt(l, QStringLiteral("Index"), block);
        }
    }
    AddXmlTextChild(root, QStringLiteral("Date"), Date, true);

    XmlNode consumer = root.AddChild(QStringLiteral("Consumer"));
    ConsumerFields().WriteXml(*this, consumer);
    // ReadXML does not take this text back: it reads the element through the field table and gets
    // the lines from the Line elements.
    consumer.SetText(LinesElementText(ReportLines(1)));

    XmlNode construction = root.AddChild(QStringLiteral("Construction"));
    ConstructionFields().WriteXml(*this, construction);
    construction.SetText(LinesElementText(ReportLines(0)));

    GPSPos.WriteXML(root);

    XmlNode planer = root.AddChild(QStringLiteral("Planer"));
    PlanerFields().WriteXml(*this, planer);
    planer.SetText(LinesElementText(ReportLines(2)));

    XmlNode comment = root.AddChild(QStringLiteral("Comment"));
    comment.SetText(LinesElementText(ReportLines(3)));

    for (const TTitleData &title : m_titles)
        title.WriteXML(root);
}

void TProjektData::ReadXML(const XmlNode &element)
{
    // Lines and titles are appended below, so these lists must start empty. Other members are not
    // reset and keep their values when their element is absent.
    Building.clear();
    Customer.clear();
    Planer.clear();
    Comment.clear();
    m_titles.clear();
    ReadXmlAttrInt(element, QStringLiteral("Flags"), Flags);

    for (const XmlNode &child : element.ChildElements()) {
        const QString name = child.Name();
        if (name == QLatin1String("Consumer")) {
            ConsumerFields().ReadXml(*this, child);
        } else if (name == QLatin1String("Construction")) {
            ConstructionFields().ReadXml(*this, child);
        } else if (name == QLatin1String("Planer")) {
            PlanerFields().ReadXml(*this, child);
        } else if (name == QLatin1String("Date")) {
            ReadXmlNodeText(child, Date);
        } else if (name == QLatin1String("GPSPos")) {
            GPSPos.ReadXML(child);
        } else if (name == QLatin1String("Line")) {
            // A line of a block that does not exist names no list.
            qint32 index = -1;
            const std::optional<QString> attr = child.AttributeValue(QStringLiteral("Index"));
            // A missing or non-numeric Index, or a number such as 7, for which FreeListOf gives
            // null, drops the line without an error.
            if (attr && TryStrToInt(*attr, index))
                if (QStringList *list = FreeListOf(*this, index))
                    list->append(child.Text());
        } else if (name == QLatin1String("Title")) {
            TTitleData title;
            title.ReadXML(child);
            m_titles.append(title);
        }
    }
}

// ---------------------------------------------------------------------------
// Saldrin import

void TProjektData::ImportSaldrin(TStream &stream, qint16 kind, TDataModuleForm *project)
{
    Clear();
    qint16 w = 0;
    StreamReadShort(stream, w);
    // The stored number is the version plus kind times 279, undone modulo 65536. For kind 2 a
    // stored 563 gives 563 - 558 = 5; for kind 240 the product 66960 wraps to 1424, so a stored
    // 1429 gives 5 too.
    const qint16 version = qint16(quint16(w) - quint16(kind * 279));
    // The planner comes before the customer here, unlike in the stream form, and nothing in the
    // data marks the fields, so the order of these reads must stay.
    ReadOemTextList(stream, Building, 2, 40);
    ReadOemTextList(stream, Planer, 4, 40);
    ReadOemTextList(stream, Customer, 2, 40);
    Date = ReadOemText(stream, 30);
    if (SaldrinVersionHasFeature(version, SaldrinFeatureRemark))
        ReadOemTextList(stream, Comment, 2, 40);
    if (project)
        SaveToProject(*project, true);
}

// ---------------------------------------------------------------------------

void InstallProjektDataWriter()
{
    // Starts from the writers already installed and replaces a single entry, so the others stay in
    // place.
    ProjectRecordWriters writers = CurrentProjectRecordWriters();
    writers.StoreNewProjektData = [](TDataModuleForm &project) {
        TProjektData data;
        // The options are looked up when the writer runs, not when it is installed, so their
        // values at that moment count. Without options the planner fields keep their defaults.
        if (Program().ProgramOptions)
            data.SetPlannerFromOptions(*Program().ProgramOptions);
        data.SaveToProject(project, true);
    };
    SetProjectRecordWriters(writers);
}
