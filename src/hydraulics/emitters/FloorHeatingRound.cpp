/*
 * Implements a heating circuit that joins fields of rooms with one hydraulic element: its record,
 * XML, list and report texts, clipboard copy, material list and bulk changes. A circuit holds room
 * and field identifiers with its own values, and fetches the room's side through GetRoomField
 * whenever it is needed. Texts and lists show the results that the last calculation left in Fields
 * and Hydraulic, so the clipboard copy calculates first. RegisterFloorHeatingRounds sets up the
 * factory, the check for duplicate fields and the report texts, and must have run before a
 * description is written.
 */
#include "FloorHeatingRound.h"

#include "FloorHeatingRooms.h"
#include "core/FloatFormat.h"

#include "model/rooms/EmitterRecords.h"

#include "hydraulics/network/HydraulicColumns.h"
#include "hydraulics/network/HydraulicReport.h"
#include "hydraulics/network/NetworkElement.h"
#include "hydraulics/network/NetworkMedium.h"

#include "core/ClipboardStream.h"
#include "core/Exception.h"
#include "core/ItemDictionary.h"
#include "core/ItemKinds.h"
#include "core/KeyedTexts.h"
#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "core/ParseValue.h"
#include "core/PrintfStringStream.h"
#include "core/Stream.h"
#include "core/StringResources.h"
#include "core/TextHelpers.h"
#include "core/XmlNodeHelpers.h"
#include "devicedb/items/FloorHeatingDBItem.h"
#include "reports/columns/ColumnRows.h"
#include "model/rooms/FloorHeatingField.h"
#include "model/usedmaterial/UsedMaterial.h"
#include "storage/ProjectContext.h"
#include "storage/ProjektOptions.h"
#include "storage/RecordCheck.h"

#include <cmath>
#include <limits>
#include <optional>
#include <set>

namespace {

// These numbers stand in stored records, so a value in use cannot be given to another chunk. They
// do not give the order in the record: Save writes the register volume, 4, before the fields, 2.
enum RoundChunk : qint16 { FhrChunkMain = 1, FhrChunkField = 2, FhrChunkHydraulic = 3, FhrChunkRegisterVolume = 4, FhrChunkZezi = 5 };

// The general-change kinds of a circuit's medium temperatures.
enum RoundChange : qint16 { HeatingForward = 3, HeatingBackward = 4, CoolingForward = 7, CoolingBackward = 8 };

// The hydraulic data inside a circuit are read with a version derived from the circuit's own. The
// tests go from the newest down, so each step covers all versions up to the next: 53 to 56 give
// 258, 51 and 52 give 257, anything older 256. A new hydraulic layout needs a new circuit version
// and a new step here.
qint16 FhrHydraulicVersionOfRound(qint16 version)
{
    if (version >= 58)
        return 260;
    if (version == 57)
        return 259;
    if (version >= 53)
        return 258;
    if (version >= 51)
        return 257;
    return 256;
}

// Both sides times 1000, rounded to whole numbers: 0.6 by 1.2 gives "600*1200".
QString FhrSizeNameOf(float x, float y)
{
    return QString::number(double(x) * 1000, 'f', 0) + QLatin1Char('*') + QString::number(double(y) * 1000, 'f', 0);
}

} // namespace

// ---------------------------------------------------------------------------
// The circuit field

void FloorHeatingRoundField::Load(MyMemoryStream &stream, qint16 version)
{
    // Records below version 54 hold the room identifier as a date text, and the number of days of
    // that date is the identifier. The text is read in full either way, since the field identifier
    // follows right behind it.
    if (version >= 54) {
        StreamReadInt(stream, RoomID);
    } else {
        QString date;
        stream.ReadString(date);
        RoomID = DateTextToDays(date.trimmed());
    }
    StreamReadShort(stream, FieldID);
    StreamReadFloat(stream, Area);
    StreamReadFloat(stream, ForwardTemperatureInRound[0]);
    StreamReadFloat(stream, BackwardTemperatureInRound[0]);
    // An older record holds none of these values and leaves the members as they were. The
    // circuit's Load therefore reads each chunk into a fresh field, so that nothing is carried
    // over from the field before.
    if (version >= 51) {
        StreamReadShort(stream, IsWallHeating);
        StreamReadFloat(stream, x);
        StreamReadFloat(stream, y);
        StreamReadShort(stream, NumOfRegisters);
        StreamReadFloat(stream, RegisterOriginalLength);
        StreamReadFloat(stream, RegisterLengthPlus);
        StreamReadShort(stream, Usage);
        StreamReadFloat(stream, ForwardTemperatureInRound[1]);
        StreamReadFloat(stream, BackwardTemperatureInRound[1]);
        StreamReadFloat(stream, CoolingPower);
    }
    if (version >= 52)
        StreamReadShort(stream, NumOfSerialTables);
    // The substitute name is built from x and y, so it must come after they have been read.
    if (version >= 55)
        stream.ReadString(SizeName);
    else
        SizeName = FhrSizeNameOf(x, y);
    if (version >= 56) {
        StreamReadShort(stream, NumOfTables);
        StreamReadShort(stream, ConnectionMode);
        stream.ReadString(SerialTubeType);
        stream.ReadString(SerialTubeSize);
        StreamReadFloat(stream, SerialTubeLength);
        StreamReadFloat(stream, TichelmannLength);
    } else if (IsWallHeating != 0 && x > 0 && y > 0 && NumOfSerialTables > 0) {
        // Older records counted the registers apart from the area. A count
        // that no register count can be (an area out of its range, which
        // the record's check then refuses) is left as stored.
        if (std::fabs(double(Area) - double(x) * y * NumOfRegisters * NumOfSerialTables) > 0.1) {
            // Example: area 6, a register of 0.5 by 1, two tables in series and a stored count of
            // 1 cover only 1, which is more than 0.1 off; 6 / 0.5 / 1 / 2 gives 6 registers. A
            // fraction is cut off, so an area of 6.5 gives 6 as well.
            const double registers = double(Area) / x / y / NumOfSerialTables;
            // The range is tested on the double, because converting a value that does not fit into
            // qint16 has no defined result.
            if (registers >= 0 && registers <= double(std::numeric_limits<qint16>::max()))
                NumOfRegisters = qint16(registers);
        }
    }
}

// Writes the values in the order Load takes them when all its version tests hold, and without any
// tests of its own. A new value must go to the same place in both, with a new version test in
// Load. The room's name, the powers, the pipe length and the status are not part of the record.
void FloorHeatingRoundField::Save(MyMemoryStream &stream) const
{
    StreamWriteInt(stream, RoomID);
    StreamWriteShort(stream, FieldID);
    StreamWriteFloat(stream, Area);
    StreamWriteFloat(stream, ForwardTemperatureInRound[0]);
    StreamWriteFloat(stream, BackwardTemperatureInRound[0]);
    StreamWriteShort(stream, IsWallHeating);
    StreamWriteFloat(stream, x);
    StreamWriteFloat(stream, y);
    StreamWriteShort(stream, NumOfRegisters);
    StreamWriteFloat(stream, RegisterOriginalLength);
    StreamWriteFloat(stream, RegisterLengthPlus);
    StreamWriteShort(stream, Usage);
    StreamWriteFloat(stream, ForwardTemperatureInRound[1]);
    StreamWriteFloat(stream, BackwardTemperatureInRound[1]);
    StreamWriteFloat(stream, CoolingPower);
    StreamWriteShort(stream, NumOfSerialTables);
    stream.WriteString(SizeName);
    StreamWriteShort(stream, NumOfTables);
    StreamWriteShort(stream, ConnectionMode);
    stream.WriteString(SerialTubeType);
    stream.WriteString(SerialTubeSize);
    StreamWriteFloat(stream, SerialTubeLength);
    StreamWriteFloat(stream, TichelmannLength);
}

void FloorHeatingRoundField::WriteXML(XmlNode parent) const
{
    XmlNode e = parent.AddChild(QStringLiteral("FloorHeatingRoundField"));
    EmitterAddInteger(e, "RoomID", RoomID);
    EmitterAddInteger(e, "FieldID", FieldID);
    EmitterAddInteger(e, "Usage", Usage);
    EmitterAddInteger(e, "IsWallHeating", IsWallHeating);
    AddXmlFloatChild(e, QStringLiteral("Area"), Area);
    // Register data are written for wall heating only; a floor field read back keeps the defaults
    // of these members.
    if (IsWallHeating != 0) {
        AddXmlFloatChild(e, QStringLiteral("x"), x);
        AddXmlFloatChild(e, QStringLiteral("y"), y);
        AddXmlTextChild(e, QStringLiteral("SizeName"), SizeName, true);
        AddXmlFloatChild(e, QStringLiteral("RegisterOriginalLength"), RegisterOriginalLength);
        AddXmlFloatChild(e, QStringLiteral("RegisterLengthPlus"), RegisterLengthPlus);
        EmitterAddInteger(e, "NumOfRegisters", NumOfRegisters);
        EmitterAddInteger(e, "NumOfTables", NumOfTables);
        EmitterAddInteger(e, "NumOfSerialTables", NumOfSerialTables);
        EmitterAddInteger(e, "ConnectionMode", ConnectionMode);
        AddXmlTextChild(e, QStringLiteral("SerialTubeType"), SerialTubeType, true);
        AddXmlTextChild(e, QStringLiteral("SerialTubeSize"), SerialTubeSize, true);
        AddXmlFloatChild(e, QStringLiteral("SerialTubeLength"), SerialTubeLength);
        AddXmlFloatChild(e, QStringLiteral("TichelmannLength"), TichelmannLength);
    }
    // Bit 0 of Usage stands for heating and bit 1 for cooling: 1 writes Heating, 2 writes Cooling,
    // 3 both and 0 neither.
    for (int mode = 0; mode < 2; ++mode) {
        if (!(Usage & (1 << mode)))
            continue;
        XmlNode m = e.AddChild(mode == 0 ? QStringLiteral("Heating") : QStringLiteral("Cooling"));
        AddXmlFloatChild(m, QStringLiteral("ForwardTemperatureInRound"), ForwardTemperatureInRound[size_t(mode)]);
        AddXmlFloatChild(m, QStringLiteral("BackwardTemperatureInRound"), BackwardTemperatureInRound[size_t(mode)]);
    }
}

// Goes by element names, so the order does not matter. Unknown elements and those without a value
// are passed over, and a missing element leaves its member unchanged.
void FloorHeatingRoundField::ReadXML(const XmlNode &node)
{
    for (XmlNode child = node.FirstChildElement(); child; child = child.NextSiblingElement()) {
        const QString name = child.Name();
        // The two modes are containers of further elements, so they are dealt with before the
        // child itself is asked for a value.
        if (name == QLatin1String("Heating") || name == QLatin1String("Cooling")) {
            const size_t mode = name == QLatin1String("Heating") ? 0 : 1;
            for (XmlNode t = child.FirstChildElement(); t; t = t.NextSiblingElement()) {
                const std::optional<QString> v = EmitterValue(t);
                if (!v)
                    continue;
                if (t.Name() == QLatin1String("ForwardTemperatureInRound"))
                    ForwardTemperatureInRound[mode] = ParseValue(*v, PV_ANY);
                else if (t.Name() == QLatin1String("BackwardTemperatureInRound"))
                    BackwardTemperatureInRound[mode] = ParseValue(*v, PV_ANY);
            }
            continue;
        }
        const std::optional<QString> v = EmitterValue(child);
        if (!v)
            continue;
        // Kept out of the table below, whose targets are 16 bits wide: a room identifier needs 32
        // bits and would be cut there.
        if (name == QLatin1String("RoomID")) {
            RoomID = StrToInt(v->trimmed());
            continue;
        }
        // Set once a number has taken the element, so that the later table and the texts are not
        // tried as well.
        bool done = false;
        for (const auto &[n, target] :
             {std::pair<const char *, qint16 *>{"FieldID", &FieldID}, {"Usage", &Usage},
              {"IsWallHeating", &IsWallHeating}, {"NumOfRegisters", &NumOfRegisters}, {"NumOfTables", &NumOfTables},
              {"NumOfSerialTables", &NumOfSerialTables}, {"ConnectionMode", &ConnectionMode}})
            if (name == QLatin1String(n)) {
                *target = qint16(StrToInt(v->trimmed()));
                done = true;
            }
        for (const auto &[n, target] :
             {std::pair<const char *, float *>{"Area", &Area}, {"x", &x}, {"y", &y},
              {"RegisterOriginalLength", &RegisterOriginalLength}, {"RegisterLengthPlus", &RegisterLengthPlus},
              {"SerialTubeLength", &SerialTubeLength}, {"TichelmannLength", &TichelmannLength}})
            if (!done && name == QLatin1String(n)) {
                *target = ParseValue(*v, PV_ANY);
                done = true;
            }
        if (done)
            continue;
        if (name == QLatin1String("SizeName"))
            SizeName = *v;
        else if (name == QLatin1String("SerialTubeType"))
            SerialTubeType = *v;
        else if (name == QLatin1String("SerialTubeSize"))
            SerialTubeSize = *v;
    }
}

// Asks the installed source anew on each call, so a change in the room shows at once. Callers must
// look at the result before using field: it is false without a source, a room or a field of that
// identifier.
bool FloorHeatingRoundField::GetRoomField(FloorHeatingField &field)
{
    FloorHeatingRoomSource *rooms = FloorHeatingRooms();
    QString name;
    if (!rooms || !rooms->FieldOfRoom(RoomID, FieldID, field, name))
        return false;
    // Taken over only on success, because the source may set the name and still fail. A field
    // whose room is gone thus keeps the last known name.
    RoomName = name;
    return true;
}

// Gives the text of one list column. roomField may be null when the room's field was not found:
// the circuit's own columns still show their values, while those that need the room's data stay
// empty.
QString FloorHeatingRoundField::GetColumnText(const TListHeaderFormatCol &column,
                                              const FloorHeatingField *roomField) const
{
    // Joins the heating and the cooling value with a slash; a field used for neither shows "-/-".
    const auto pair = [&](float heating, float cooling) {
        const QString h = Usage == 0 ? QStringLiteral("-") : FormatColumnValue(column, heating);
        const QString c = Usage == 0 ? QStringLiteral("-") : FormatColumnValue(column, cooling);
        return h + QLatin1Char('/') + c;
    };
    switch (column.ID) {
    case 18:
        return pair(ForwardTemperatureInRound[0], ForwardTemperatureInRound[1]);
    case 19:
        return pair(BackwardTemperatureInRound[0], BackwardTemperatureInRound[1]);
    case 20: {
        // Red also when the circuits take more area than the room's field has, with 0.05 left for
        // rounding: of an area of 10, a used area of 10.04 stays plain and 10.1 turns red.
        const bool red = Status != StatusOk || (roomField && double(roomField->A) - roomField->UsedArea < -0.05);
        return (red ? QStringLiteral("\\red ") : QString()) + FormatColumnValue(column, Area);
    }
    case 21:
        // A field that gives the circuit no heat shows its 0 in red.
        return (Status == StatusNotComputed ? QStringLiteral("\\red ") : QString()) + pair(HeatingPower, CoolingPower);
    case 22:
        return FormatColumnValue(column, IsWall() ? 0.0f : PipeLength);
    case 25: {
        if (!roomField)
            return QString();
        // The stored name goes first; only a wall without one gets its size from x and y.
        QString text = SizeName;
        if (IsWall() && text.isEmpty())
            text = FhrSizeNameOf(x, y);
        // From two tables in series on, their number and the word for pieces go before the size,
        // so one table shows the size alone.
        if (NumOfSerialTables >= 2 && !text.isEmpty())
            text = QString::number(NumOfSerialTables) + QLatin1Char(' ') + Tr(QStringLiteral("IDS_NUMBEROFPIECES")) +
                   text;
        return text;
    }
    case 31:
        return IsWall() ? SizeName : QString();
    case 32:
        return IsWall() ? QString::number(NumOfRegisters) : QString();
    case 33:
        return IsWall() ? FormatColumnValue(column, RegisterLength()) : QString();
    case 34:
        if (!roomField)
            return QString();
        return FormatColumnValue(column, roomField->Heating.SurfaceTemperature) + QLatin1Char('/') +
               FormatColumnValue(column, roomField->Cooling.SurfaceTemperature);
    case 200:
        return RoomName;
    default:
        // Columns the circuit does not know are those of the room's field itself.
        return roomField ? roomField->GetColumnText(column) : QString();
    }
}

// ---------------------------------------------------------------------------
// The circuit

FloorHeatingRound::FloorHeatingRound(const TProjektOptions *options)
{
    // The program's defaults read the settings file: only without options.
    std::optional<TProjektOptions> defaults;
    // emplace() builds the default options and returns a reference to them. They live in the
    // variable above, outside this expression, so the reference stays valid for both uses below.
    const TProjektOptions &o = options ? *options : defaults.emplace();
    OneRegisterVolume = o.FloorHeating.RegisterVolume;
    Hydraulic.SetKind(KindFloorHeatingRound, o);
}

// Copies member by member, with the base and the hydraulic element through their own Assign. A new
// member must be added here, or copies of a circuit would lose it.
FloorHeatingRound &FloorHeatingRound::Assign(const FloorHeatingRound &other)
{
    if (&other == this)
        return *this;
    DBItem::Assign(other);
    Area = other.Area;
    RoundModeFlags = other.RoundModeFlags;
    OneRegisterVolume = other.OneRegisterVolume;
    Fields = other.Fields;
    Hydraulic.Assign(other.Hydraulic);
    LastIterationConverged = other.LastIterationConverged;
    return *this;
}

// One text for the whole program, not one for each circuit: whoever holds the reference sees what
// was written last.
QString &FloorHeatingRound::CalculationText()
{
    static QString text;
    return text;
}

bool FloorHeatingRound::Load(MyMemoryStream &stream, qint16 version)
{
    if (!BeginElementRecord(stream, version, FirstVersion, CurrentVersion, QStringLiteral("FloorHeatingRound")))
        return false;
    // The field chunks are appended one by one, so the list must start empty; otherwise loading
    // into a used circuit would keep its old fields in front of the new ones.
    Fields.clear();
    ChunkReader chunks(stream);
    while (chunks.Next()) {
        switch (chunks.Tag()) {
        case FhrChunkMain:
            StreamReadShort(stream, RoundModeFlags);
            StreamReadFloat(stream, Area);
            break;
        case FhrChunkField: {
            FloorHeatingRoundField field;
            field.Load(stream, version);
            Fields.push_back(std::move(field));
            break;
        }
        case FhrChunkHydraulic:
            // Raised as a plain false: when the hydraulic data do not read, the circuit keeps what
            // was loaded so far, and the caller must not go on with it as a whole record.
            if (!Hydraulic.ReadFromStream(stream, FhrHydraulicVersionOfRound(version)))
                return false;
            // Save puts the hydraulic data behind an empty chunk, not inside it, so the chunk's
            // own length does not cover them. The reader has to be told that they followed.
            chunks.BodyFollows();
            break;
        case FhrChunkRegisterVolume:
            // A record without this chunk keeps the volume that the constructor took from the
            // options.
            StreamReadFloat(stream, OneRegisterVolume);
            break;
        case FhrChunkZezi:
            ReadZeziChunk(*this, stream);
            break;
        default:
            chunks.Unknown();
            break;
        }
    }
    return true;
}

bool FloorHeatingRound::Save(MyMemoryStream &stream, bool writeVersion)
{
    if (writeVersion)
        StreamWriteShort(stream, CurrentVersion);
    const qint64 main = StreamBeginChunk(stream, FhrChunkMain);
    StreamWriteShort(stream, RoundModeFlags);
    StreamWriteFloat(stream, Area);
    StreamEndChunk(stream, main);
    const qint64 volume = StreamBeginChunk(stream, FhrChunkRegisterVolume);
    StreamWriteFloat(stream, OneRegisterVolume);
    StreamEndChunk(stream, volume);
    // One chunk for each field, in list order. No count is stored: Load appends as many fields as
    // it meets chunks, so their order comes back as it was.
    for (const FloorHeatingRoundField &f : Fields) {
        const qint64 chunk = StreamBeginChunk(stream, FhrChunkField);
        f.Save(stream);
        StreamEndChunk(stream, chunk);
    }
    // Only announces the hydraulic data; they write themselves right behind it, as Load expects.
    WriteEmptyChunk(stream, FhrChunkHydraulic);
    Hydraulic.WriteToStream(stream);
    WriteZeziChunk(*this, stream, FhrChunkZezi);
    StreamEndRecord(stream);
    return true;
}

bool FloorHeatingRound::Modify(QObject *owner)
{
    return ModifyCopy(*this, ItemCode::FloorHeatingRound, owner);
}

QString FloorHeatingRound::GetColumnText(const TListHeaderFormatCol &column, const HydraulicCalcContext &context)
{
    if (column.ID == 0)
        return TranslateFreeText(GetName());
    if (column.ID == 50)
        return FormatColumnValue(column, Area);
    // The colons in the next call choose the free function for hydraulic columns; the bare name
    // would find this class's own method.
    QString text;
    ::GetColumnText(Hydraulic, column, text, context);
    return text;
}

void FloorHeatingRound::FillListItem(TListItem &row, const TListHeaderFormat *format)
{
    // Fetched once for the whole row, so all its columns are worked out with the same context.
    const HydraulicCalcContext &context = ProgramHydraulicContext();
    FillColumnRow(row, format, [&](const TListHeaderFormatCol &column) { return GetColumnText(column, context); });
}

void FloorHeatingRound::WriteDescription(TPrintfStringStream &stream, bool rtf) const
{
    // The plain and the RTF texts lie in two runs of five numbers with the same order, so b + 1 is
    // the area line in either form. The base chosen here must go with the rtf flag passed on to
    // the medium's report.
    const int b = rtf ? FloorHeatingRoundRtf : FloorHeatingRoundPlain;
    stream.WriteResourceText(b, TranslateFreeText(GetName()));
    stream.WriteResourceFloat(b + 1, true, Area);
    stream.WriteResourceFloat(b + 2, true, Hydraulic.Modes[0].Power);
    stream.WriteResourceFloat(b + 3, true, Hydraulic.Modes[0].Volume);
    stream.WriteResourceText(b + 4, Tr(RoundModeFlags & SerialMode ? QStringLiteral("IDS_SERIALCONNECTEDFIELDS")
                                                                   : QStringLiteral("IDS_BIFILAR")));
    WriteMediumRTFReport(Hydraulic.Modes[0].Medium, stream, rtf);
}

bool FloorHeatingRound::CopyToClipboard(TClipboardStream &clip, QObject *owner)
{
    (void)owner;
    HydraulicCalcContext &context = ProgramHydraulicContext();
    // Both steps come before the callbacks below run, as these print powers, pipe lengths and room
    // names, which a loaded record does not hold. The callbacks take this circuit and clip by
    // reference and are used up by WriteElementCopy before the method returns.
    Calculate(context);
    RefreshRoomNames();

    ElementCopy copy;
    copy.RtfTemplate = QStringLiteral("FloorHeatingRoundRTFHeader");
    copy.TitleKey = QStringLiteral("IDS_FLOORHEATINGROUNDBIFFTITLE+");
    copy.HeaderCells = 0;
    copy.Describe = [&](TPrintfStringStream &stream, bool rtf) {
        WriteDescription(stream, rtf);
        // The table of fields exists in the RTF form only; the plain text goes on with the
        // hydraulic report at once.
        if (rtf) {
            // The head waits for the first field whose room is found, so a circuit without any
            // such field gets no empty table.
            bool head = true;
            for (FloorHeatingRoundField &f : Fields) {
                FloorHeatingField roomField;
                if (!f.GetRoomField(roomField))
                    continue;
                if (head) {
                    ::WriteRtfTemplate(stream, QStringLiteral("FloorHeatingRoundFieldTable"), QString());
                    head = false;
                }
                // The cells of the template's head, without its repeat-as-head mark.
                stream.WriteText(QStringLiteral("\\trowd\\trgaph71\\trleft-71\\trkeep \\cellx1891\\cellx2617"
                                                "\\cellx3343\\cellx4069\\cellx4866\\cellx5935\\cellx7004"
                                                "\\cellx8073\\cellx9142\r\n\\pard\\plain \\intbl\\f4\\lang1038 "));
                stream.WriteText(QStringLiteral("\\ql\\fs20 "));
                clip.WriteCell(f.RoomName);
                stream.WriteText(QStringLiteral("\\qr\\fs20 "));
                // Field identifiers count from 0 and are shown from 1: identifier 0 appears as
                // field 1.
                clip.WriteCell(QString::number(f.FieldID + 1));
                clip.WriteCell(QString::number(roomField.Distance));
                clip.WriteCell(DisplayNumber(double(f.Area), 5));
                // Adding 0.5 before floor rounds to whole numbers with halves going up: 1234.5
                // gives 1235 and 1234.4 gives 1234.
                clip.WriteCell(DisplayNumber(std::floor(double(f.HeatingPower) + 0.5), 5));
                clip.WriteCell(DisplayNumber(double(roomField.Heating.ForwardTemperature), 3));
                clip.WriteCell(DisplayNumber(double(roomField.Heating.BackwardTemperature), 3));
                clip.WriteCell(DisplayNumber(double(f.ForwardTemperatureInRound[0]), 3));
                clip.WriteCell(DisplayFixed(double(f.BackwardTemperatureInRound[0]), 0));
                clip.EndRow();
            }
        }
        WriteHydraulicRTFReport(Hydraulic, stream, rtf, true, context);
        if (rtf)
            WriteResistRTFRows(Hydraulic, clip);
    };
    // The column plan must agree with the Row callback: the circuit's five values from column 0
    // with titles 2 to 6, the medium from column 5, the ten values of a field in columns 11 to 20
    // with titles 7 to 16, and the hydraulic data from column 21. A value added in one callback
    // shifts the columns behind it in the other.
    copy.MoreHeader = [&] {
        for (int n = 2; n <= 6; ++n)
            clip.AddExcelText(Tr(QStringLiteral("IDS_FLOORHEATINGROUNDBIFFTITLE+") + QString::number(n)));
        WriteMediumBiffHeader(clip, 5);
        clip.SetExcelColumn(11);
        for (int n = 7; n <= 16; ++n)
            clip.AddExcelText(Tr(QStringLiteral("IDS_FLOORHEATINGROUNDBIFFTITLE+") + QString::number(n)));
        WriteHydraulicBiffHeader(clip, 21);
    };
    copy.Row = [&] {
        const ModeData &h = Hydraulic.Modes[0];
        const qint16 first = clip.Row;
        clip.SetExcelColumn(0);
        clip.AddExcelText(TranslateFreeText(GetName()));
        clip.AddExcelNumber(Area);
        clip.AddExcelNumber(h.Power);
        clip.AddExcelNumber(h.Volume);
        clip.AddExcelText(Tr(RoundModeFlags & SerialMode ? QStringLiteral("IDS_SERIALCONNECTEDFIELDS")
                                                         : QStringLiteral("IDS_BIFILAR")));
        WriteMediumBiffRow(h.Medium, clip, 5);
        // Runs down the fields while first keeps the circuit's own row, so the first field stands
        // beside the circuit's values, not under them.
        qint16 row = first;
        for (FloorHeatingRoundField &f : Fields) {
            FloorHeatingField roomField;
            // Unlike the RTF table, a field without its room keeps its row here: the circuit's own
            // values are written and the room's cells show 0.
            const bool found = f.GetRoomField(roomField);
            clip.SetExcelRow(row++);
            clip.SetExcelColumn(11);
            clip.AddExcelText(f.RoomName);
            clip.AddExcelNumber(f.FieldID + 1);
            clip.AddExcelNumber(found ? roomField.Distance : 0);
            clip.AddExcelNumber(f.Area);
            clip.AddExcelNumber(f.HeatingPower);
            clip.AddExcelNumber(f.PipeLength);
            clip.AddExcelNumber(found ? roomField.Heating.ForwardTemperature : 0);
            clip.AddExcelNumber(found ? roomField.Heating.BackwardTemperature : 0);
            clip.AddExcelNumber(f.ForwardTemperatureInRound[0]);
            clip.AddExcelNumber(f.BackwardTemperatureInRound[0]);
        }
        // Back to the top, as the hydraulic block stands to the right of the fields and starts in
        // the same row.
        clip.SetExcelRow(first);
        const int rows = WriteHydraulicBiffRow(Hydraulic, clip, 21);
        // The next circuit starts under the longer of the two blocks: 3 fields beside 5 hydraulic
        // rows move on by 5. A circuit with neither still takes one row for its own values.
        clip.SetExcelRow(qint16(first + std::max<int>(int(Fields.size()), std::max(rows, 1))));
        clip.SetExcelColumn(0);
        return false;
    };
    WriteElementCopy(*this, clip, copy);
    WriteNativeForm(clip.Native);
    return true;
}

bool FloorHeatingRound::PasteFromClipboard(TClipboardStream &clip)
{
    // A paste that does not read keeps what could be read, as the item's
    // base does, and the round still counts as pasted.
    DBItem::PasteFromClipboard(clip);
    return true;
}

void FloorHeatingRound::SetNetworkNames(const QString &fullPath, const QString &path)
{
    Hydraulic.SetNetworkNames(fullPath, path, GetName());
}

// Lists one item for each field whose room is found, then the materials of the hydraulic element.
// A wall is counted in pieces when the room's field or the device has table sizes; everything else
// is listed by its area.
void FloorHeatingRound::CollectUsedMaterials(TUsedMaterial &used)
{
    for (FloorHeatingRoundField &f : Fields) {
        FloorHeatingField roomField;
        if (!f.GetRoomField(roomField))
            continue;
        // May be null when the device is not found. The field is then listed by area, even on a
        // wall, and gets no estimate code.
        const std::unique_ptr<FloorHeatDBItem> item = roomField.GetDBItem();
        const QString type = TranslateText(roomField.Type);
        const QString d = QString::number(roomField.Distance);
        bool added = false;
        if (f.IsWall() && item && roomField.HasTableSize()) {
            // The tube between the tables needs type, size and length, all three. Its amount is
            // the length for each register: 4 registers with 1.5 each give 6.
            if (!f.SerialTubeType.isEmpty() && !f.SerialTubeSize.isEmpty() && f.SerialTubeLength > 0)
                used.AddTube(f.SerialTubeType, f.SerialTubeSize, f.NumOfRegisters * f.SerialTubeLength);
            // The pieces are registers times tables in series: 4 registers of 2 tables give 8.
            added = used.AddItem(TUsedMaterialItem(9,
                                                   type + QStringLiteral(" (") +
                                                       QString::number(double(roomField.TableSizex) * 1000, 'f', 0) +
                                                       QLatin1Char('x') +
                                                       QString::number(double(roomField.TableSizey) * 1000, 'f', 0) +
                                                       QLatin1Char(')'),
                                                   type, float(f.NumOfRegisters * f.NumOfSerialTables),
                                                   Tr(QStringLiteral("IDS_NUMBEROFPIECES"))));
        } else if (f.IsWall() && item && item->GetTableSizeCount() > 0) {
            added = used.AddItem(TUsedMaterialItem(9,
                                                   type + QStringLiteral("(d=") + d + QStringLiteral("mm, ") +
                                                       f.SizeName + QLatin1Char(')'),
                                                   type, float(f.NumOfRegisters * f.NumOfSerialTables),
                                                   Tr(QStringLiteral("IDS_NUMBEROFPIECES"))));
        } else {
            added = used.AddItem(TUsedMaterialItem(9, type + QStringLiteral("(d=") + d + QStringLiteral("mm)"), type,
                                                   f.Area, Tr(QStringLiteral("IDS_SURFACEDIMENSION"))));
        }
        // The code goes to the last item of the list, so it may be set only when AddItem reports
        // an added item, and before anything else is added.
        if (added && item) {
            QString code;
            // A wall first looks for the code of its table size. The loop ends at the first
            // matching size with a code; a match without one lets the search go on.
            if (item->IsWallHeating())
                for (int i = 0; i < item->GetTableSizeCount() && code.isEmpty(); ++i)
                    if (item->TableSizeMatches(i, f.SizeName, roomField.Distance))
                        code = item->TableSizes[size_t(i)].EstimateCode;
            if (code.isEmpty()) {
                // Floors, and walls whose size gave no code, take that of the pipe distance. An
                // index below 0 means that the device does not have this distance, and the code
                // stays empty.
                const int k = item->FindDistanceIndex(roomField.Distance);
                if (k >= 0)
                    code = item->Distances[size_t(k)].EstimateCode;
            }
            used.SetLastItemEstimateCode(code);
        }
    }
    Hydraulic.AddUsedMaterials(used);
}

void FloorHeatingRound::WriteXML(XmlNode parent, const QString &path)
{
    XmlNode node = parent.AddChild(QStringLiteral("Kalvend32FloorHeatingRound"));
    DBItem::WriteXML(node, path);
    EmitterAddInteger(node, "RoundModeFlags", RoundModeFlags);
    AddXmlFloatChild(node, QStringLiteral("Area"), Area);
    AddXmlFloatChild(node, QStringLiteral("OneRegisterVolume"), OneRegisterVolume);
    // The fields stand directly under the circuit's node, without a list element around them;
    // ReadXMLElement collects them by their name.
    for (const FloorHeatingRoundField &f : Fields)
        f.WriteXML(node);
    Hydraulic.WriteXML(node);
}

// Fields are appended to those the circuit already has, unlike in Load, which clears them first.
// Elements missing from the XML leave their members unchanged.
void FloorHeatingRound::ReadXMLElement(const XmlNode &element, QString &path)
{
    for (XmlNode child = element.FirstChildElement(); child; child = child.NextSiblingElement()) {
        const QString name = child.Name();
        if (name == QLatin1String("FloorHeatingRoundField")) {
            FloorHeatingRoundField field;
            field.ReadXML(child);
            Fields.push_back(std::move(field));
        } else if (name == QLatin1String("Hydraulic")) {
            Hydraulic.ReadXML(child);
        } else if (name == QLatin1String("ItemHeader")) {
            DBItem::ReadXMLHeader(*this, child, path);
        } else if (const std::optional<QString> v = EmitterValue(child)) {
            if (name == QLatin1String("RoundModeFlags"))
                RoundModeFlags = qint16(StrToInt(v->trimmed()));
            else if (name == QLatin1String("Area"))
                Area = ParseValue(*v, PV_ANY);
            else if (name == QLatin1String("OneRegisterVolume"))
                OneRegisterVolume = ParseValue(*v, PV_ANY);
        }
    }
}

bool FloorHeatingRound::ReadXML(XmlNode node, QString &path)
{
    ReadXMLElement(node, path);
    return true;
}

bool FloorHeatingRound::GeneralChange(const QList<GeneralChangeItem> &changes)
{
    bool applied = false;
    for (const GeneralChangeItem &change : changes) {
        float *target = nullptr;
        // Codes 3 and 4 set the heating temperatures in mode 0, codes 7 and 8 those of cooling in
        // mode 1. Other codes leave target null and the circuit as it is.
        switch (change.Code) {
        case HeatingForward:
            target = &Hydraulic.Modes[0].Medium.ForwardTemperature;
            break;
        case HeatingBackward:
            target = &Hydraulic.Modes[0].Medium.BackwardTemperature;
            break;
        case CoolingForward:
            target = &Hydraulic.Modes[1].Medium.ForwardTemperature;
            break;
        case CoolingBackward:
            target = &Hydraulic.Modes[1].Medium.BackwardTemperature;
            break;
        default:
            break;
        }
        if (target) {
            *target = change.Value;
            applied = true;
        }
    }
    // Calculates once, after all changes are in, and not at all when none applied. True thus means
    // that something was changed and that the calculation succeeded.
    return applied && Calculate(ProgramHydraulicContext());
}

// Looks each field up once by its old identifier, so a map that swaps 1 and 2 comes out right. A
// room that is not in the map keeps its identifier.
bool FloorHeatingRound::RemapIDs(const std::map<qint32, qint32> &ids)
{
    for (FloorHeatingRoundField &f : Fields) {
        const auto it = ids.find(f.RoomID);
        if (it != ids.end())
            f.RoomID = it->second;
    }
    return true;
}

void FloorHeatingRound::RefreshRoomNames()
{
    for (FloorHeatingRoundField &f : Fields) {
        FloorHeatingField roomField;
        // GetRoomField is called for the name it sets. The status changes only when the room's
        // field is not found and no earlier name is known either; with an old name the field keeps
        // its status.
        if (!f.GetRoomField(roomField) && f.RoomName.isEmpty())
            f.Status = FloorHeatingRoundField::StatusNoRoomName;
    }
}

void FloorHeatingRound::SwapFields(int i, int j)
{
    // An index outside the list does nothing, so moving the first field up (j = -1) or the last
    // one down needs no test by the caller.
    if (i < 0 || j < 0 || i >= int(Fields.size()) || j >= int(Fields.size()))
        return;
    std::swap(Fields[size_t(i)], Fields[size_t(j)]);
}

void FloorHeatingRound::EraseField(int i)
{
    // The same rule as in SwapFields; erasing moves the later fields down by one, so indexes held
    // by a caller change.
    if (i >= 0 && i < int(Fields.size()))
        Fields.erase(Fields.begin() + i);
}

void FloorHeatingRound::RegisterFields(CheckerRegistry &checker, const QString &path)
{
    for (const FloorHeatingRoundField &f : Fields)
        checker.AddRoundField(GetID(), GetGroup(), f.RoomID, GetName(), path, f.FieldID, f.Area);
}

bool FloorHeatingRound::Calculate()
{
    // Uses the program's context. Code that works with options of its own, as the Saldrin import
    // does, calls the other overload.
    return Calculate(ProgramHydraulicContext());
}

void RegisterFloorHeatingRounds()
{
    // The options are looked up when a circuit is made, not here, so a new circuit takes its
    // defaults from the project open at that moment.
    RegisterDBItemKind(FactoryType::FloorHeatingRound,
                       [] { return new FloorHeatingRound(CurrentProjectContext().ProjektOptions); });
    // A room's field stands in one circuit once: twice, its heat would count
    // twice.
    RegisterListedOnceCheck(FactoryType::FloorHeatingRound, [](const DBItem &item) {
        const auto *round = dynamic_cast<const FloorHeatingRound *>(&item);
        if (!round)
            return QString();
        // A pair already in the set makes insert report false: the fields (5, 0) and (5, 1) pass,
        // a second (5, 0) is named in the result. Fields without a room are left out, so several
        // of them may stand side by side. An empty text means no duplicate.
        std::set<std::pair<qint32, qint16>> fields;
        for (const FloorHeatingRoundField &field : round->Fields)
            if (field.RoomID != NoID && !fields.insert({field.RoomID, field.FieldID}).second)
                return QStringLiteral("FloorHeatingRoundField RoomID = %1, FieldID = %2").arg(field.RoomID).arg(field.FieldID);
        return QString();
    });
    const QString crlf = QStringLiteral("\r\n");
    const QString tabs = QStringLiteral("\\pard\\plain \\s32\\f4\\fs20\\lang1038\\tqr\\tx3312\\tx3384\\tx4464\\tqr\\tx7776\\tx7848 ");
    // The place in the list is the offset WriteDescription adds to the base: name, area, power,
    // volume, connection. Each text needs exactly the one placeholder for the value passed there,
    // %s for a text and %f for a number.
    const QString plain[5] = {
        QStringLiteral("%s") + crlf,
        QStringLiteral("#ID_FLOORHEATING1#: %.1f m²") + crlf,
        QStringLiteral("#ID_FLOORHEATING2#: %.0f W") + crlf,
        QStringLiteral("#ID_FLOORHEATING3#: %.1f kg/h") + crlf,
        QStringLiteral("#ID_FLOORHEATING4#: %s") + crlf,
    };
    // Two entries share a printed line: the area and the volume set the tab stops and leave the
    // paragraph open, and the power and the connection behind them close it with \par. Changing
    // the order would break the lines apart.
    const QString rtf[5] = {
        QStringLiteral("\\pard\\plain \\s31\\sb180\\f4\\fs20\\lang1038{\\b %s}\\par ") + crlf,
        tabs + QStringLiteral("#ID_FLOORHEATING1#:\\tab %.1f\\tab m\\u178?\\tab "),
        QStringLiteral("{\\b #ID_FLOORHEATING2#:\\tab %.0f\\tab W}\\par ") + crlf,
        tabs + QStringLiteral("#ID_FLOORHEATING3#:\\tab %.1f\\tab kg/h\\tab "),
        QStringLiteral("#ID_FLOORHEATING4#:\\tab %s\\par ") + crlf,
    };
    // Each run takes five numbers in a row from its base, so the two bases must lie at least five
    // apart.
    for (int k = 0; k < 5; ++k) {
        RegisterStringResource(FloorHeatingRoundPlain + k, plain[k]);
        RegisterStringResource(FloorHeatingRoundRtf + k, rtf[k]);
    }
}
