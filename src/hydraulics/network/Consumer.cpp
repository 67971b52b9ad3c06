/*
 * Calculates, stores and shows a consumer with a heating mode (index 0) and a cooling mode (index
 * 1). In each mode either the power or the mass flow is given, as one flag says for both, and
 * CalculateFlow derives the other before the pressure loss is worked out. The reports and list
 * columns show the values as last calculated, so the calculation has to come first; the clipboard
 * copy and the bulk change run it themselves. Loading and reading XML only fill in the fields. The
 * overloads without a context use the program's own.
 */
#include "Consumer.h"

#include "HydraulicColumns.h"
#include "HydraulicReport.h"
#include "HydraulicValves.h"
#include "NetworkElement.h"
#include "NetworkMedium.h"

#include "core/ClipboardStream.h"
#include "core/ItemKinds.h"
#include "core/KeyedTexts.h"
#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "core/PrintfStringStream.h"
#include "core/Stream.h"
#include "core/StringOptions.h"
#include "core/StringResources.h"
#include "core/XmlNodeHelpers.h"
#include "reports/columns/ColumnRows.h"
#include "storage/ProjektOptions.h"

#include <array>
#include <cmath>

namespace {

// The tags stand in stored records: changing a number makes existing records unreadable for that
// part.
enum ConsumerChunk : qint16 { ConsumerMain = 1, ConsumerHydraulic = 2, ConsumerPLID = 4 };

// The bulk-change codes of a consumer.
enum ConsumerChange : qint16 {
    ChangeHeatingForward = 16,
    ChangeHeatingBackward = 17,
    ChangeHeatingPower = 18,
    ChangeHeatingVolume = 19,
    ChangeCoolingForward = 20,
    ChangeCoolingBackward = 21,
    ChangeCoolingPower = 22,
    ChangeCoolingVolume = 23,
    ChangeTubeLength = 24,
};

// Points straight into the consumer, so writing through it changes the field at once; null for a
// code that is no consumer field. The pointer is good only as long as the consumer lives.
float *ConsumerChangeField(TConsumer &c, qint16 code)
{
    ModeData &h = c.Hydraulic.Modes[0];
    ModeData &k = c.Hydraulic.Modes[1];
    switch (code) {
    case ChangeHeatingForward:
        return &h.Medium.ForwardTemperature;
    case ChangeHeatingBackward:
        return &h.Medium.BackwardTemperature;
    case ChangeHeatingPower:
        return &h.Power;
    case ChangeHeatingVolume:
        return &h.Volume;
    case ChangeCoolingForward:
        return &k.Medium.ForwardTemperature;
    case ChangeCoolingBackward:
        return &k.Medium.BackwardTemperature;
    case ChangeCoolingPower:
        return &k.Power;
    case ChangeCoolingVolume:
        return &k.Volume;
    case ChangeTubeLength:
        return &c.Hydraulic.Tube.Length;
    default:
        return nullptr;
    }
}

QString ConsumerSheetTitle(int n)
{
    return Tr(QStringLiteral("IDS_CONSUMERBIFFTITLE+") + QString::number(n));
}

} // namespace

TConsumer::TConsumer(const TProjektOptions *options)
{
    // The program's defaults read the settings file: only without options.
    if (options)
        Hydraulic.SetKind(KindConsumer, *options);
    else
        Hydraulic.SetKind(KindConsumer, TProjektOptions());
}

TConsumer &TConsumer::Assign(const TConsumer &other)
{
    if (&other == this)
        return *this;
    DBItem::Assign(other);
    Flags = other.Flags;
    Hydraulic.Assign(other.Hydraulic);
    return *this;
}

// Returns true only when each mode that carries a flow could be calculated. When no mode is
// active, or an active one has too small a temperature difference, it leaves early: the media and
// the Active marks are then already new, but the derived values and the pressure loss are still
// the old ones.
bool TConsumer::CalculateFlow(HydraulicCalcContext &context)
{
    const bool volumeGiven = Flags & VolumeGiven;
    // Each mode's medium takes its properties at its own mean temperature
    // first, whether the mode carries a flow yet or not: what the consumer
    // shows is what its flow is calculated with from the start.
    const std::array<QString, 2> mediumFaults = CalculatedModeMediumFaults(Hydraulic.Modes);
    // Only the given quantity decides. Zero, negative and not-a-number values all fail the
    // comparison and switch the mode off.
    for (ModeData &d : Hydraulic.Modes)
        d.Active = (volumeGiven ? d.Volume : d.Power) > 0 ? 1 : 0;
    if (!Hydraulic.Modes[0].Active && !Hydraulic.Modes[1].Active)
        return false;
    // The absolute value lets heating, with the warmer forward side, and cooling, with the colder
    // one, use the same formula.
    const auto difference = [](const ModeData &d) {
        return std::fabs(d.Medium.ForwardTemperature - d.Medium.BackwardTemperature);
    };
    // Temperatures entered 0.05 K apart differ by a little less as floats:
    // they still count as 0.05 K.
    for (const ModeData &d : Hydraulic.Modes)
        if (d.Active && !(difference(d) >= MinimumTemperatureDifference - 1e-4f))
            return false;

    bool usable = true;
    for (size_t m = 0; m < 2; ++m) {
        ModeData &d = Hydraulic.Modes[m];
        // A reference to the quantity that was not entered, so every branch below writes the right
        // field and the entered one is left alone.
        float &derived = volumeGiven ? d.Power : d.Volume;
        if (!d.Active) {
            // Without this a mode that has been switched off would keep its earlier flow or power
            // in the reports.
            derived = 0;
            continue;
        }
        if (!mediumFaults[m].isEmpty()) {
            // No flow from a specific heat that is missing or not above 0.
            derived = 0;
            usable = false;
            continue;
        }
        const double c = d.Medium.SpecificHeat;
        const double dt = difference(d);
        // Power is in W, flow in kg/h and specific heat in J/(kg K); 3600 converts between seconds
        // and hours. With 2100 W, 4200 and 20 K the flow is 2100 / 4200 * 3600 / 20 = 90 kg/h, and
        // 90 * 4200 / 3600 * 20 gives the 2100 W back. The check above keeps dt away from 0 for
        // active modes.
        derived = volumeGiven ? float(double(d.Volume) * c / 3600 * dt) : float(double(d.Power) / c * 3600 / dt);
    }
    // Runs even when one mode has an unusable medium, so the other mode still gets its result.
    CalculatePressureLoss(Hydraulic, StepAll, context);
    // Set after the pressure loss, so the mark stands whatever that step does with the error bits.
    if (!usable)
        Hydraulic.CalcErrors |= qint32(1) << ErrMediumUnusable;
    return usable;
}

QList<HydraulicErrorEntry> TConsumer::ReportErrors(const HydraulicCalcContext &context) const
{
    // The leading colons are needed: inside the class the plain name finds the member and hides
    // the free function.
    return ::ReportErrors(Hydraulic, ItemCode::Consumer, GetGroup(), GetName(), 3, -1, QString(), context);
}

QString TConsumer::GetColumnText(const TListHeaderFormatCol &column, const HydraulicCalcContext &context)
{
    // Column 0 is the consumer's name; every other column is answered from the hydraulic data.
    if (column.ID == 0)
        return TranslateFreeText(GetName());
    QString text;
    ::GetColumnText(Hydraulic, column, text, context);
    return text;
}

// Both sets of strings have the same order from their base: name, heating power, flow, cooling
// power. The flow string at b + 2 serves both modes. A mode appears only with a power above 0, so
// when the flow is the given quantity, CalculateFlow must have derived the power first.
void TConsumer::WriteReportBlock(TPrintfStringStream &stream, bool rtf)
{
    const int b = rtf ? ConsumerReportRtf : ConsumerReportPlain;
    stream.WriteResourceText(b, TranslateFreeText(GetName()));
    const ModeData &h = Hydraulic.Modes[0];
    const ModeData &c = Hydraulic.Modes[1];
    if (h.Power > 0) {
        stream.WriteResourceFloat(b + 1, true, h.Power);
        stream.WriteResourceFloat(b + 2, true, h.Volume);
        WriteMediumRTFReport(h.Medium, stream, rtf);
    }
    if (c.Power > 0) {
        stream.WriteResourceFloat(b + 3, true, c.Power);
        stream.WriteResourceFloat(b + 2, true, c.Volume);
        WriteMediumRTFReport(c.Medium, stream, rtf);
    }
}

void TConsumer::WriteRTFEscaped(TPrintfStringStream &stream)
{
    WriteReportBlock(stream, true);
}

// Children that are missing leave their values as they were, and unknown ones are skipped. The
// result is 1 in every case, and nothing is calculated here.
int TConsumer::ReadXML(TConsumer &consumer, const XmlNode &element, QString &path)
{
    for (XmlNode child = element.FirstChildElement(); child; child = child.NextSiblingElement()) {
        const QString name = child.Name();
        if (name == QLatin1String("Flags"))
            ReadXmlNodeShort(child, consumer.Flags);
        else if (name == QLatin1String("Hydraulic"))
            consumer.Hydraulic.ReadXML(child);
        else if (name == QLatin1String("ItemHeader"))
            DBItem::ReadXMLHeader(consumer, child, path);
    }
    return 1;
}

// Sets all fields first and calculates once at the end, so a new forward temperature (16) is not
// combined with the old return one (17) on the way. False means either that no code fitted or that
// the calculation failed; in the second case the new values stay in place.
bool TConsumer::GeneralChange(const QList<GeneralChangeItem> &changes, HydraulicCalcContext &context)
{
    bool applied = false;
    for (const GeneralChangeItem &change : changes)
        if (float *field = ConsumerChangeField(*this, change.Code)) {
            *field = change.Value;
            applied = true;
        }
    return applied && CalculateFlow(context);
}

// Reads the chunks in whatever order they come. A failure in the hydraulic part ends the reading
// with the fields read so far already changed, and no calculation follows the load.
bool TConsumer::Load(MyMemoryStream &stream, qint16 version)
{
    if (!BeginElementRecord(stream, version, FirstVersion, CurrentVersion, QStringLiteral("Consumer")))
        return false;
    ChunkReader chunks(stream);
    while (chunks.Next()) {
        switch (chunks.Tag()) {
        case ConsumerMain:
            // The same two fields in the same order as in Save. The pressure request is kept in
            // the heating mode only.
            StreamReadShort(stream, Flags);
            StreamReadFloat(stream, Hydraulic.Modes[0].PressureRequest);
            break;
        case ConsumerHydraulic:
            // The hydraulic data get their version from the element's version, so a new element
            // version needs its counterpart there.
            if (!Hydraulic.ReadFromStream(stream, HydraulicVersionOfElement(version)))
                return false;
            // Tells the reader that the data just read lay behind an empty chunk and not inside
            // it.
            chunks.BodyFollows();
            break;
        case ConsumerPLID:
            ReadZeziChunk(*this, stream);
            break;
        default:
            chunks.Unknown();
            break;
        }
    }
    return true;
}

bool TConsumer::Save(MyMemoryStream &stream, bool writeVersion)
{
    if (writeVersion)
        StreamWriteShort(stream, CurrentVersion);
    const qint64 main = StreamBeginChunk(stream, ConsumerMain);
    StreamWriteShort(stream, Flags);
    StreamWriteFloat(stream, Hydraulic.Modes[0].PressureRequest);
    StreamEndChunk(stream, main);
    // The chunk is empty and only announces the hydraulic data, which are written right after it.
    // Nothing may come between the two calls, as Load reads the data as soon as it meets the tag.
    WriteEmptyChunk(stream, ConsumerHydraulic);
    Hydraulic.WriteToStream(stream);
    WriteZeziChunk(*this, stream, ConsumerPLID);
    StreamEndRecord(stream);
    return true;
}

bool TConsumer::Modify(QObject *owner)
{
    return ModifyCopy(*this, ItemCode::Consumer, owner);
}

void TConsumer::FillListItem(TListItem &row, const TListHeaderFormat *format)
{
    // Fetched once for the row and shared by its columns; the values are shown as they are,
    // without a new calculation.
    const HydraulicCalcContext &context = ProgramHydraulicContext();
    FillColumnRow(row, format, [&](const TListHeaderFormatCol &column) { return GetColumnText(column, context); });
}

bool TConsumer::CopyToClipboard(TClipboardStream &clip, QObject *owner)
{
    (void)owner;
    HydraulicCalcContext &context = ProgramHydraulicContext();
    // The result is not used: a consumer that cannot be calculated is still copied, with the
    // values it has.
    CalculateFlow(context);

    ElementCopy copy;
    copy.RtfTemplate = QStringLiteral("ConsumerRTFHeader");
    copy.TitleKey = QStringLiteral("IDS_CONSUMERBIFFTITLE+");
    copy.HeaderCells = 3;
    // The description goes to the stream, but the resistance rows go straight to the clipboard,
    // and only for RTF. The lambdas hold local variables by reference, so the copy object must not
    // outlive this call.
    copy.Describe = [&](TPrintfStringStream &stream, bool rtf) {
        WriteReportBlock(stream, rtf);
        WriteHydraulicRTFReport(Hydraulic, stream, rtf, true, context);
        if (rtf)
            WriteResistRTFRows(Hydraulic, clip);
    };
    // Headings and values are placed separately, so the start columns 3, 11 and 17 have to agree
    // with those in the row below; changing one means changing both. The two texts between are the
    // cooling power and flow.
    copy.MoreHeader = [&] {
        WriteMediumBiffHeader(clip, 3);
        clip.AddExcelText(ConsumerSheetTitle(2));
        clip.AddExcelText(ConsumerSheetTitle(3));
        WriteMediumBiffHeader(clip, 11);
        WriteHydraulicBiffHeader(clip, 17);
    };
    copy.Row = [&] {
        const ModeData &h = Hydraulic.Modes[0];
        const ModeData &c = Hydraulic.Modes[1];
        clip.SetExcelColumn(0);
        clip.AddExcelText(TranslateFreeText(GetName()));
        clip.AddExcelNumber(h.Power);
        clip.AddExcelNumber(h.Volume);
        WriteMediumBiffRow(h.Medium, clip, 3);
        clip.AddExcelNumber(c.Power);
        clip.AddExcelNumber(c.Volume);
        WriteMediumBiffRow(c.Medium, clip, 11);
        // Noted before the hydraulic data are written, as these may add rows of their own; the
        // lambda returns true only if the clipboard is still on the same row.
        const qint16 row = clip.Row;
        WriteHydraulicBiffRow(Hydraulic, clip, 17);
        // Resistance rows have moved on by themselves.
        return clip.Row == row;
    };
    WriteElementCopy(*this, clip, copy);
    WriteNativeForm(clip.Native);
    return true;
}

bool TConsumer::PasteFromClipboard(TClipboardStream &clip)
{
    return PasteWholeElement(*this, clip);
}

void TConsumer::SetNetworkNames(const QString &fullPath, const QString &path)
{
    Hydraulic.SetNetworkNames(fullPath, path, GetName());
}

// The children written here are found again by name in ReadXML, which does not check the element's
// own name.
void TConsumer::WriteXML(XmlNode parent, const QString &path)
{
    XmlNode node = parent.AddChild(QStringLiteral("Kalvend32Consumer"));
    DBItem::WriteXML(node, path);
    AddXmlTextChild(node, QStringLiteral("Flags"), QString::number(Flags), true);
    Hydraulic.WriteXML(node);
}

bool TConsumer::ReadXML(XmlNode node, QString &path)
{
    return ReadXML(*this, node, path) == 1;
}

void TConsumer::CollectUsedMaterials(TUsedMaterial &used)
{
    Hydraulic.AddUsedMaterials(used);
}

bool TConsumer::GeneralChange(const QList<GeneralChangeItem> &changes)
{
    return GeneralChange(changes, ProgramHydraulicContext());
}

// False only for a source that is no consumer. Without the connection option nothing is copied,
// yet the result is true.
bool TConsumer::CopySettings(const DBItem &source, const TStringOptionsClass &what)
{
    const auto *consumer = dynamic_cast<const TConsumer *>(&source);
    if (!consumer)
        return false;
    if (what.HasOption(QStringLiteral("SetConnections")))
        SetConnections(Hydraulic, consumer->Hydraulic, what);
    return true;
}

// Has to run before a consumer report is written. The position in each array is the offset
// WriteReportBlock adds to its base, and the formats must fit its calls: text at 0, a number at 1
// to 3.
void RegisterConsumerReportTexts()
{
    const QString crlf = QStringLiteral("\r\n");
    const QString plain[4] = {
        QStringLiteral("%s") + crlf,
        QStringLiteral("#ID_CONSUMER1#: %.0f W") + crlf,
        QStringLiteral("#ID_CONSUMER2#: %.1f kg/h") + crlf,
        QStringLiteral("#ID_CONSUMER3#: %.0f W") + crlf,
    };
    const QString rtf[4] = {
        QStringLiteral("\\pard\\plain \\s31\\sb180\\f4\\fs20\\lang1038{\\b %s}\\par ") + crlf +
            QStringLiteral("\\pard\\plain \\s32\\f4\\fs20\\lang1038\\tqr\\tx3312\\tx3384\\tx4464\\tqr\\tx7776\\tx7848 "),
        QStringLiteral("{\\b #ID_CONSUMER1#:\\tab %.0f\\tab W}\\par ") + crlf,
        QStringLiteral("#ID_CONSUMER2#:\\tab %.1f\\tab kg/h\\par "),
        QStringLiteral("{\\b #ID_CONSUMER3#:\\tab %.0f\\tab W}\\par ") + crlf,
    };
    // One loop fills both sets, so plain and RTF need the same number of strings in the same
    // order.
    for (int k = 0; k < 4; ++k) {
        RegisterStringResource(ConsumerReportPlain + k, plain[k]);
        RegisterStringResource(ConsumerReportRtf + k, rtf[k]);
    }
}
