/*
 * Calculates, stores, reports and copies an element with two hydraulic sides and a vessel.
 * CalculateFlow turns the secondary flow and the kv into a pressure loss per mode, passes the
 * secondary activity to the primary side and calculates the vessel. The report writers print those
 * stored results, so it has to run before them, as CopyToClipboard makes sure. Load and Save share
 * one chunked binary layout, the XML methods one set of node names. SubType decides whether the
 * primary side and the vessel take part in results and reports.
 */
#include "HeatChanger.h"

#include "HydraulicColumns.h"
#include "HydraulicReport.h"
#include "NetworkElement.h"
#include "NetworkMedium.h"

#include "core/ClipboardStream.h"
#include "core/ItemKinds.h"
#include "core/KeyedTexts.h"
#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "core/PrintfStringStream.h"
#include "core/Stream.h"
#include "core/StringResources.h"
#include "core/XmlNodeHelpers.h"
#include "reports/columns/ColumnRows.h"
#include "storage/ProjektOptions.h"

#include <cmath>
#include <optional>

namespace {

// The tags are part of the stored record: Save writes them and Load switches on them, so a changed
// number would leave the chunks of existing records unrecognised.
enum HeatChangerChunk : qint16 {
    ChangerMain = 1,
    ChangerPrimer = 2,
    ChangerSecunder = 3,
    ChangerTank = 4,
    ChangerCooling = 5,
};

// The number is appended to the key before the lookup: n = 4 asks for IDS_HEATCHANGERBIFFTITLE+4.
QString ChangerSheetTitle(int n)
{
    return Tr(QStringLiteral("IDS_HEATCHANGERBIFFTITLE+") + QString::number(n));
}

// A value whose node is absent keeps what it held, and nodes with other names are skipped.
void ReadChangerModeXml(const XmlNode &node, THeatChanger::ModeValues &values)
{
    for (XmlNode child = node.FirstChildElement(); child; child = child.NextSiblingElement()) {
        if (child.Name() == QLatin1String("kv"))
            ReadXmlNodeFloat(child, values.kv);
        else if (child.Name() == QLatin1String("NetworkPressureRequest"))
            ReadXmlNodeFloat(child, values.NetworkPressureRequest);
    }
}

void WriteChangerModeXml(XmlNode parent, const char *name, const THeatChanger::ModeValues &values)
{
    XmlNode node = parent.AddChild(QString::fromLatin1(name));
    AddXmlFloatChild(node, QStringLiteral("kv"), values.kv);
    AddXmlFloatChild(node, QStringLiteral("NetworkPressureRequest"), values.NetworkPressureRequest);
}

// The data sits one level deeper, in a Hydraulic node inside the side's own node; without that
// node the side stays unchanged.
void ReadChangerSideXml(const XmlNode &node, THydraulic &side)
{
    if (const XmlNode hydraulic = node.ChildElement(QStringLiteral("Hydraulic")))
        side.ReadXML(hydraulic);
}

} // namespace

THeatChanger::THeatChanger(const TProjektOptions *options)
{
    // The program's defaults read the settings file: only without options.
    std::optional<TProjektOptions> defaults;
    // The reference may point into defaults, which therefore has to live until both SetKind calls
    // are done.
    const TProjektOptions &o = options ? *options : defaults.emplace();
    Primer.SetKind(KindHeatChangerPrimary, o);
    Secunder.SetKind(KindHeatChangerSecondary, o);
}

float THeatChanger::GetMixingVolume() const
{
    // A mixing valve has no vessel of its own, yet its water volume is kept in the vessel's
    // NetworkVolume field; the other subtypes give 0 whatever that field holds.
    return SubType == MixingValve1 || SubType == MixingValve2 ? ExpansionTank.NetworkVolume : 0.0f;
}

THeatChanger &THeatChanger::Assign(const THeatChanger &other)
{
    if (&other == this)
        return *this;
    DBItem::Assign(other);
    SubType = other.SubType;
    Modes = other.Modes;
    // Both sides go through THydraulic::Assign rather than plain assignment, so each keeps its own
    // PageFilled.
    Primer.Assign(other.Primer);
    Secunder.Assign(other.Secunder);
    ExpansionTank.Assign(other.ExpansionTank);
    return *this;
}

// Works from the secondary side's Volume, Medium and TotalPressureLoss, which have to be set
// before the call. A fault does not end the loop early, so a false result still leaves the
// requests and active flags of both modes updated.
bool THeatChanger::CalculateFlow(HydraulicCalcContext &context)
{
    (void)context;
    // ErrMediumUnusable is a bit number, not a mask. The bit is cleared on both sides first so
    // that a fault mended since the last run does not linger; other error bits stay.
    const qint32 mediumBit = qint32(1) << ErrMediumUnusable;
    Primer.CalcErrors &= ~mediumBit;
    Secunder.CalcErrors &= ~mediumBit;
    for (int m = 0; m < 2; ++m) {
        ModeData &s = Secunder.Modes[size_t(m)];
        ModeValues &values = Modes[size_t(m)];
        const bool inUse = s.Volume > 0;
        const bool usable = CalculatedMediumFault(s.Medium).isEmpty();
        // An unusable medium is an error only in a mode with flow; an idle mode may hold one
        // without failing the calculation.
        if (inUse && !usable)
            Secunder.CalcErrors |= mediumBit;
        // Zero stands for an idle mode, an unusable medium or a kv of 0; without this line the
        // loss of an earlier run would remain.
        s.ResistsPressureLoss = 0;
        // The kv relation with Q = Volume / Ro in m³/h, rounded to whole Pa;
        // nothing to divide by without a density.
        if (inUse && usable && values.kv > 0) {
            // With 1000 kg/h, a kv of 2 and a density of 1000, q is 500 and the loss 100 * 500 *
            // 500 / 1000 = 25000 Pa. That is 1 m³/h through a kv of 2, or (1 / 2)² = 0.25 bar. One
            // division by Ro is enough, because the kv relation itself multiplies by the density
            // once.
            const double q = double(s.Volume) / values.kv;
            s.ResistsPressureLoss = float(std::floor(100 * q * q / s.Medium.Ro + 0.5));
        }
        // A passage loss of 25000 Pa and a network loss of 8000 Pa give a request of 33000 Pa;
        // without a kv the request is the network loss alone.
        values.NetworkPressureRequest = s.ResistsPressureLoss + s.TotalPressureLoss;
        // The primary side is active in just those modes where the secondary side has flow. The
        // loop below reads this flag, so it has to be set before.
        Primer.Modes[size_t(m)].Active = s.Active = inUse ? 1 : 0;
    }
    // The fault test stands first in the condition and so runs for both primary media, idle ones
    // included. The bit is set only for an active mode of an element whose primary side counts.
    for (ModeData &p : Primer.Modes)
        if (!CalculatedMediumFault(p.Medium).isEmpty() && p.Active && UsesPrimarySide())
            Primer.CalcErrors |= mediumBit;
    // The vessel follows the heating medium, not the cooling one. The call is made for mixing
    // valves too, though reports and material lists leave their vessel out.
    ExpansionTank.Calculate(Secunder.Modes[0].Medium);
    return !((Primer.CalcErrors | Secunder.CalcErrors) & mediumBit);
}

QList<HydraulicErrorEntry> THeatChanger::ReportErrors(const HydraulicCalcContext &context) const
{
    QList<HydraulicErrorEntry> entries;
    // The leading :: is needed, since the member function of the same name hides the free one.
    for (const THydraulic *side : {&Primer, &Secunder})
        entries += ::ReportErrors(*side, ItemCode::HeatChanger, GetGroup(), GetName(), 3, -1, QString(), context);
    return entries;
}

QString THeatChanger::GetColumnText(const TListHeaderFormatCol &column, const HydraulicCalcContext &context)
{
    if (column.ID == 0)
        return TranslateFreeText(GetName());
    QString text;
    // Column 1 is filled for every subtype, as a heating cartridge still has a power to show.
    if (column.ID == 1 || UsesPrimarySide())
        ::GetColumnText(Primer, column, text, context);
    return text;
}

void THeatChanger::WritePrimaryBlock(TPrintfStringStream &stream, bool rtf)
{
    // Offsets from b mean the same line in both tables: b + 3 is entry 3303 in plain text and 3318
    // in RTF.
    const int b = rtf ? HeatChangerReportRtf : HeatChangerReportPlain;
    const ModeData &p = Primer.Modes[0];
    stream.WriteResourceText(b, TranslateFreeText(GetName()));
    stream.WriteResource(b + 1);
    stream.WriteResourceFloat(b + 2, true, p.Power);
    // A cartridge passes 0 here, so a volume still stored in Primer does not reach the report.
    stream.WriteResourceFloat(b + 3, true, UsesPrimarySide() ? p.Volume : 0.0f);
    if (UsesPrimarySide())
        WriteMediumRTFReport(p.Medium, stream, rtf);
}

void THeatChanger::WriteSecondaryBlock(TPrintfStringStream &stream, bool rtf)
{
    const int b = rtf ? HeatChangerReportRtf : HeatChangerReportPlain;
    const ModeData &s = Secunder.Modes[0];
    stream.WriteResource(b + 4);
    WriteConnectionRows(Secunder, stream, rtf);
    // This is the flow line of the primary block used again, so a change to its template shows in
    // both blocks.
    stream.WriteResourceFloat(b + 3, true, s.Volume);
    WriteMediumRTFReport(s.Medium, stream, rtf);
    stream.WriteResourceFloat(b + 5, true, s.AvailablePressure);
    stream.WriteResourceFloat(b + 6, true, s.TotalPressureLoss);
    // The last three lines share this flag because they belong to the kv result. In RTF, b + 8
    // also completes the line that b + 7 begins, so the two cannot be switched separately.
    const bool withKv = Modes[0].kv > 0;
    stream.WriteResourceFloat(b + 7, withKv, Modes[0].kv);
    stream.WriteResourceFloat(b + 8, withKv, s.ResistsPressureLoss);
    stream.WriteResourceFloat(b + 9, withKv, Modes[0].NetworkPressureRequest);
}

void THeatChanger::WriteRTFEscaped(TPrintfStringStream &stream)
{
    WritePrimaryBlock(stream, true);
}

void THeatChanger::WriteSecondaryRTF(TPrintfStringStream &stream)
{
    WriteSecondaryBlock(stream, true);
    stream.Seek(0);
}

// Children may come in any order, and a missing one leaves its member as it was. The result is 1
// in every case, so the member ReadXML answers true even when no child was recognised.
int THeatChanger::ReadXML(THeatChanger &changer, const XmlNode &element, QString &path)
{
    for (XmlNode child = element.FirstChildElement(); child; child = child.NextSiblingElement()) {
        const QString name = child.Name();
        if (name == QLatin1String("SubType"))
            ReadXmlNodeShort(child, changer.SubType);
        else if (name == QLatin1String("Heating"))
            ReadChangerModeXml(child, changer.Modes[0]);
        else if (name == QLatin1String("Cooling"))
            ReadChangerModeXml(child, changer.Modes[1]);
        else if (name == QLatin1String("Primer"))
            ReadChangerSideXml(child, changer.Primer);
        else if (name == QLatin1String("Secunder"))
            ReadChangerSideXml(child, changer.Secunder);
        else if (name == QLatin1String("ExpansionTank"))
            changer.ExpansionTank.ReadXML(child);
        else if (name == QLatin1String("ItemHeader"))
            DBItem::ReadXMLHeader(changer, child, path);
    }
    return 1;
}

// Fills the members in place, so a false result can leave the element partly read. A chunk absent
// from the record leaves its members alone: without ChangerCooling, Modes[1] keeps its values.
bool THeatChanger::Load(MyMemoryStream &stream, qint16 version)
{
    if (!BeginElementRecord(stream, version, FirstVersion, CurrentVersion, QStringLiteral("HeatChanger")))
        return false;
    // The sides are stored in a format with its own version number, which is derived from that of
    // the element.
    const qint16 hydraulicVersion = HydraulicVersionOfElement(version);
    ChunkReader chunks(stream);
    while (chunks.Next()) {
        switch (chunks.Tag()) {
        case ChangerMain:
            StreamReadShort(stream, SubType);
            StreamReadFloat(stream, Modes[0].kv);
            StreamReadFloat(stream, Modes[0].NetworkPressureRequest);
            break;
        case ChangerPrimer:
        case ChangerSecunder: {
            THydraulic &side = chunks.Tag() == ChangerPrimer ? Primer : Secunder;
            if (!side.ReadFromStream(stream, hydraulicVersion))
                return false;
            // Save writes this chunk empty and puts the side's data behind it, so the reader has
            // to be told that the body lay outside the chunk.
            chunks.BodyFollows();
            break;
        }
        case ChangerTank:
            ExpansionTank.ReadFromStream(stream);
            break;
        case ChangerCooling:
            StreamReadFloat(stream, Modes[1].kv);
            StreamReadFloat(stream, Modes[1].NetworkPressureRequest);
            break;
        default:
            chunks.Unknown();
            break;
        }
    }
    return true;
}

// Values inside a chunk carry no names, so their order here has to stay the order in which Load
// reads them.
bool THeatChanger::Save(MyMemoryStream &stream, bool writeVersion)
{
    if (writeVersion)
        StreamWriteShort(stream, CurrentVersion);
    qint64 chunk = StreamBeginChunk(stream, ChangerMain);
    StreamWriteShort(stream, SubType);
    StreamWriteFloat(stream, Modes[0].kv);
    StreamWriteFloat(stream, Modes[0].NetworkPressureRequest);
    StreamEndChunk(stream, chunk);
    // The empty chunk only announces the side; its data follows outside any chunk of this record,
    // which Load matches with BodyFollows.
    WriteEmptyChunk(stream, ChangerPrimer);
    Primer.WriteToStream(stream);
    WriteEmptyChunk(stream, ChangerSecunder);
    Secunder.WriteToStream(stream);
    chunk = StreamBeginChunk(stream, ChangerTank);
    ExpansionTank.WriteToStream(stream);
    StreamEndChunk(stream, chunk);
    chunk = StreamBeginChunk(stream, ChangerCooling);
    StreamWriteFloat(stream, Modes[1].kv);
    StreamWriteFloat(stream, Modes[1].NetworkPressureRequest);
    StreamEndChunk(stream, chunk);
    StreamEndRecord(stream);
    return true;
}

bool THeatChanger::Modify(QObject *owner)
{
    return ModifyCopy(*this, ItemCode::HeatChanger, owner);
}

void THeatChanger::FillListItem(TListItem &row, const TListHeaderFormat *format)
{
    const HydraulicCalcContext &context = ProgramHydraulicContext();
    FillColumnRow(row, format, [&](const TListHeaderFormatCol &column) { return GetColumnText(column, context); });
}

bool THeatChanger::CopyToClipboard(TClipboardStream &clip, QObject *owner)
{
    (void)owner;
    HydraulicCalcContext &context = ProgramHydraulicContext();
    // The copy shows results for the present inputs. The return value is not used: an element with
    // an unusable medium is copied too, with a loss of 0 in the mode concerned.
    CalculateFlow(context);
    const bool primary = UsesPrimarySide();

    ElementCopy copy;
    copy.RtfTemplate = QStringLiteral("HeatChangerRTFHeader");
    copy.TitleKey = QStringLiteral("IDS_HEATCHANGERBIFFTITLE+");
    // These callbacks capture locals by reference, so copy must not be used after this method
    // returns.
    copy.Describe = [&](TPrintfStringStream &stream, bool rtf) {
        WritePrimaryBlock(stream, rtf);
        if (primary) {
            WriteHydraulicRTFReport(Primer, stream, rtf, true, context);
            if (rtf)
                WriteResistRTFRows(Primer, clip);
        }
        WriteSecondaryBlock(stream, rtf);
        if (HasOwnTank())
            ExpansionTank.WriteReport(stream, rtf);
    };
    // Title 0 stands at column 0 of row 0, titles 1 and 2 at columns 1 and
    // 31 of the same row; row 1 holds the column titles.
    copy.MoreHeader = [&] {
        clip.SetExcelRow(0);
        clip.SetExcelColumn(1);
        clip.AddExcelText(ChangerSheetTitle(1));
        clip.SetExcelColumn(31);
        clip.AddExcelText(ChangerSheetTitle(2));
        clip.SetExcelRow(1);
        clip.SetExcelColumn(0);
        // The columns have to agree with copy.Row: titles 4 to 10 fill columns 0 to 6, the
        // secondary medium starts at 7, titles 11 to 15 lead up to the vessel at 18, titles 16 and
        // 17 head the primary power and flow at 31 and 32, and the primary medium and hydraulic
        // data start at 33 and 39.
        for (int n = 4; n <= 10; ++n)
            clip.AddExcelText(ChangerSheetTitle(n));
        WriteMediumBiffHeader(clip, 7);
        for (int n = 11; n <= 15; ++n)
            clip.AddExcelText(ChangerSheetTitle(n));
        ExpansionTank.WriteBiffHeader(clip, 18);
        clip.AddExcelText(ChangerSheetTitle(16));
        clip.AddExcelText(ChangerSheetTitle(17));
        WriteMediumBiffHeader(clip, 33);
        WriteHydraulicBiffHeader(clip, 39);
    };
    copy.Row = [&] {
        const ModeData &s = Secunder.Modes[0];
        const ModeData &p = Primer.Modes[0];
        clip.SetExcelColumn(0);
        clip.AddExcelText(TranslateFreeText(GetName()));
        WriteBiffConnections(Secunder, clip, 1);
        clip.AddExcelNumber(s.Power);
        clip.AddExcelNumber(s.Volume);
        WriteMediumBiffRow(s.Medium, clip, 7);
        // These five numbers stand under titles 11 to 15, so their order is fixed by the header.
        for (float v : {s.AvailablePressure, s.TotalPressureLoss, Modes[0].kv, s.ResistsPressureLoss,
                        Modes[0].NetworkPressureRequest})
            clip.AddExcelNumber(v);
        if (HasOwnTank())
            ExpansionTank.WriteBiffRow(clip, 18);
        // The column is set outright because a mixing valve skips the vessel columns, which would
        // leave the cursor at column 18.
        clip.SetExcelColumn(31);
        clip.AddExcelNumber(p.Power);
        // The row is noted before the primary side is written; the result is false once
        // WriteHydraulicBiffRow has moved clip to another row.
        const qint16 row = clip.Row;
        if (primary) {
            clip.AddExcelNumber(p.Volume);
            WriteMediumBiffRow(p.Medium, clip, 33);
            WriteHydraulicBiffRow(Primer, clip, 39);
        }
        // Resistance rows have moved on by themselves.
        return clip.Row == row;
    };
    WriteElementCopy(*this, clip, copy);
    WriteNativeForm(clip.Native);
    return true;
}

bool THeatChanger::PasteFromClipboard(TClipboardStream &clip)
{
    return PasteWholeElement(*this, clip);
}

// The sides store the texts they are given, so a renamed element needs this call again before its
// connection names are formed.
void THeatChanger::SetNetworkNames(const QString &fullPath, const QString &path)
{
    Primer.SetNetworkNames(fullPath, path, GetName());
    Secunder.SetNetworkNames(fullPath, path, GetName());
}

// The node names have to match those the static ReadXML compares with. A name changed on one side
// only loses its value without an error, since unknown nodes are skipped.
void THeatChanger::WriteXML(XmlNode parent, const QString &path)
{
    XmlNode node = parent.AddChild(QStringLiteral("Kalvend32HeatChanger"));
    DBItem::WriteXML(node, path);
    AddXmlTextChild(node, QStringLiteral("SubType"), QString::number(SubType), true);
    WriteChangerModeXml(node, "Heating", Modes[0]);
    WriteChangerModeXml(node, "Cooling", Modes[1]);
    Primer.WriteXML(node.AddChild(QStringLiteral("Primer")));
    Secunder.WriteXML(node.AddChild(QStringLiteral("Secunder")));
    ExpansionTank.WriteXML(node);
}

bool THeatChanger::ReadXML(XmlNode node, QString &path)
{
    return ReadXML(*this, node, path) == 1;
}

void THeatChanger::CollectUsedMaterials(TUsedMaterial &used)
{
    if (UsesPrimarySide())
        Primer.AddUsedMaterials(used);
    if (HasOwnTank())
        ExpansionTank.AddUsedMaterials(used);
}

// Entry k has to keep its place in both arrays, as the block writers address it as b + k: k = 5
// lands at 3305 and 3320. Placeholders have to fit the value written there: a text for entry 0,
// none for 1 and 4, a float for the rest.
void RegisterHeatChangerReportTexts()
{
    const QString crlf = QStringLiteral("\r\n");
    const QString row3 =
        QStringLiteral("\\pard\\plain \\s32\\f4\\fs20\\lang1038\\tqr\\tx3312\\tx3384\\tx4464\\tqr\\tx7776\\tx7848 ");
    // clang-format off
    const QString plain[10] = {
        QStringLiteral("%s") + crlf,
        QStringLiteral("#ID_HEATCHANGER1#:") + crlf,
        QStringLiteral("#ID_HEATCHANGER2#: %.0f W") + crlf,
        QStringLiteral("#ID_HEATCHANGER3#: %.1f kg/h") + crlf,
        QStringLiteral("#ID_HEATCHANGER4#:") + crlf,
        QStringLiteral("#ID_HEATCHANGER5#: %.0f Pa") + crlf,
        QStringLiteral("#ID_HEATCHANGER6#: %.0f Pa") + crlf,
        QStringLiteral("#ID_HEATCHANGER7#: %.2f m³/h") + crlf,
        QStringLiteral("#ID_HEATCHANGER8#: %.0f Pa") + crlf,
        QStringLiteral("#ID_HEATCHANGER9#: %.0f Pa") + crlf,
    };
    // Entries 5 and 7 end in a tab without a paragraph end, so that entries 6 and 8 complete the
    // same line.
    const QString rtf[10] = {
        QStringLiteral("\\pard\\plain \\s31\\sb180\\f4\\fs20\\lang1038{\\b %s}\\par ") + crlf,
        QStringLiteral("\\pard\\plain \\s32\\f4\\fs20\\sb72\\lang1038 {\\b #ID_HEATCHANGER1#:}\\par ") + crlf,
        QStringLiteral("{\\b #ID_HEATCHANGER2#:\\tab %.0f\\tab W}\\par ") + crlf,
        row3 + QStringLiteral("#ID_HEATCHANGER3#:\\tab %.1f\\tab kg/h\\par "),
        QStringLiteral("\\pard\\plain \\s32\\f4\\fs20\\sb72\\lang1038 {\\b #ID_HEATCHANGER4#:}\\par ") + crlf,
        row3 + QStringLiteral("#ID_HEATCHANGER5#:\\tab %.0f\\tab Pa\\tab "),
        QStringLiteral("{\\b #ID_HEATCHANGER6#:\\tab %.0f\\tab Pa}\\par ") + crlf,
        row3 + QStringLiteral("#ID_HEATCHANGER7#:\\tab %.2f\\tab m\\u179?/h\\tab "),
        QStringLiteral("#ID_HEATCHANGER8#:\\tab %.0f\\tab Pa\\par ") + crlf,
        QStringLiteral("\\pard\\plain \\s32\\f4\\fs20\\lang1038\\tx4464\\tqr\\tx7776\\tx7848\\tab {\\b #ID_HEATCHANGER9#:\\tab %.0f\\tab Pa}\\par "),
    };
    // clang-format on
    for (int k = 0; k < 10; ++k) {
        RegisterStringResource(HeatChangerReportPlain + k, plain[k]);
        RegisterStringResource(HeatChangerReportRtf + k, rtf[k]);
    }
}
