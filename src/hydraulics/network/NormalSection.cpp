#include "NormalSection.h"

#include "HydraulicColumns.h"
#include "HydraulicReport.h"
#include "NetworkElement.h"
#include "NetworkMedium.h"
#include "ProgramHydraulicContext.h"

#include "core/ClipboardStream.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "core/PrintfStringStream.h"
#include "core/Stream.h"
#include "core/StringResources.h"
#include "core/XmlNodeHelpers.h"
#include "model/fabric/PanelColumns.h"
#include "storage/ProjektOptions.h"

namespace {

enum SectionChunks : qint16 { SectionChunkFlags = 1, SectionChunkHydraulic = 2, SectionChunkZEZI = 3 };

QString SectionBiffTitle(int n)
{
    return Tr(QStringLiteral("IDS_SECTIONBIFFTITLE+") + QString::number(n));
}

} // namespace

TNormalSection::TNormalSection(const TProjektOptions *options)
{
    if (options)
        Hydraulic.SetKind(KindNormalSection, *options);
    else
        Hydraulic.Kind = KindNormalSection;
}

bool operator==(const TNormalSection &a, const TNormalSection &b)
{
    return SameItemHeader(a, b) && a.Flags == b.Flags && a.Hydraulic == b.Hydraulic;
}

bool TNormalSection::Load(MyMemoryStream &stream, qint16 version)
{
    if (version == 0)
        version = CurrentVersion;
    if (!AcceptStreamVersion(version, FirstVersion, CurrentVersion, QStringLiteral("Section")))
        return false;
    if (version < CurrentVersion)
        stream.SetOldFormat(true);
    ChunkReader chunks(stream);
    while (chunks.Next()) {
        switch (chunks.Tag()) {
        case SectionChunkFlags:
            StreamReadShort(stream, Flags);
            break;
        case SectionChunkHydraulic:
            // Length 0: the hydraulic record follows and ends itself. Record
            // versions 50 to 54 hold hydraulic versions 256 to 260.
            chunks.BodyFollows();
            if (!Hydraulic.ReadFromStream(stream, qint16(version - FirstVersion + THydraulic::FirstVersion)))
                return false;
            ResolveNameMacros();
            break;
        case SectionChunkZEZI: {
            QString zezi;
            stream.ReadString(zezi);
            SetPLID(zezi);
            break;
        }
        default:
            break;
        }
    }
    return true;
}

bool TNormalSection::Save(MyMemoryStream &stream, bool writeVersion)
{
    if (writeVersion)
        StreamWriteShort(stream, CurrentVersion);
    qint64 chunk = StreamBeginChunk(stream, SectionChunkFlags);
    StreamWriteShort(stream, Flags);
    StreamEndChunk(stream, chunk);
    StreamBeginChunk(stream, SectionChunkHydraulic);
    Hydraulic.WriteToStream(stream);
    if (!GetPLID().isEmpty()) {
        chunk = StreamBeginChunk(stream, SectionChunkZEZI);
        stream.WriteString(GetPLID());
        StreamEndChunk(stream, chunk);
    }
    StreamEndRecord(stream);
    return true;
}

bool TNormalSection::Modify(QObject *owner)
{
    if (!ProgramHydraulicContext().NetworkOpen)
        ResolveNameMacros();
    return ModifyCopy(*this, ItemCode::NormalSection, owner);
}

void TNormalSection::ResolveNameMacros()
{
    SplitIntoConnectionNames(GetName(), Hydraulic);
}

void TNormalSection::SetNetworkNames(const QString &fullPath, const QString &path)
{
    Hydraulic.SetNetworkNames(fullPath, path, QString());
}

bool TNormalSection::Calculate(HydraulicCalcContext &context)
{
    return CalculatePressureLoss(Hydraulic, StepAll, context);
}

QString TNormalSection::GetColumnText(const TListHeaderFormatCol &column, const HydraulicCalcContext &context)
{
    if (column.ID == 0)
        return GetName();
    QString text;
    ::GetColumnText(Hydraulic, column, text, context);
    return text;
}

void TNormalSection::FillListItem(TListItem &row, const TListHeaderFormat *format)
{
    const HydraulicCalcContext &context = ProgramHydraulicContext();
    FillColumnRow(row, format, [&](const TListHeaderFormatCol &column) { return GetColumnText(column, context); });
}

void TNormalSection::CollectUsedMaterials(TUsedMaterial &used)
{
    Hydraulic.AddUsedMaterials(used);
}

bool TNormalSection::GeneralChange(const QList<GeneralChangeItem> &changes)
{
    bool applied = false;
    for (const GeneralChangeItem &change : changes)
        if (change.Code == SectionLengthChange) {
            Hydraulic.Tube.Length = change.Value;
            applied = true;
        }
    return applied && Calculate(ProgramHydraulicContext());
}

void TNormalSection::WriteReport(TPrintfStringStream &stream, bool rtf) const
{
    const int base = rtf ? NormalSectionReportRtf : NormalSectionReportPlain;
    stream.WriteResourceText(base, GetName());
    stream.WriteResourceFloat(base + 1, true, Hydraulic.Modes[0].Power);
    stream.WriteResourceFloat(base + 2, true, Hydraulic.Modes[0].Volume);
}

bool TNormalSection::CopyToClipboard(TClipboardStream &clip, QObject *owner)
{
    (void)owner;
    HydraulicCalcContext &context = ProgramHydraulicContext();
    Calculate(context);
    WriteReport(clip.TextPart, false);
    WriteHydraulicRTFReport(Hydraulic, clip.TextPart, false, true, context);
    WriteXML(clip.XmlParent, clip.GroupPath);
    if (clip.RtfHeaderPending)
        clip.WriteRtfTemplate(QStringLiteral("SectionRTFHeader"), QString());
    WriteReport(clip.RtfPart, true);
    WriteHydraulicRTFReport(Hydraulic, clip.RtfPart, true, true, context);
    WriteResistRTFRows(Hydraulic, clip);
    if (clip.Row == 0) {
        clip.ClearExcelCells();
        clip.AddExcelText(SectionBiffTitle(0));
        clip.NextExcelRow();
        for (int n = 1; n <= 3; ++n)
            clip.AddExcelText(SectionBiffTitle(n));
        WriteMediumBiffHeader(clip, 3);
        WriteHydraulicBiffHeader(clip, 9);
        clip.NextExcelRow();
    }
    clip.AddExcelText(GetName());
    clip.AddExcelNumber(Hydraulic.Modes[0].Power);
    clip.AddExcelNumber(Hydraulic.Modes[0].Volume);
    WriteMediumBiffRow(Hydraulic.Modes[0].Medium, clip, 3);
    WriteHydraulicBiffRow(Hydraulic, clip, 9);
    // Resist rows move on to the next row themselves; a blank row between
    // two sections would split the table.
    if (clip.ListExport || Hydraulic.Resists.empty())
        clip.NextExcelRow();
    WriteNativeForm(clip.Native);
    return true;
}

void TNormalSection::WriteXML(XmlNode parent, const QString &path)
{
    XmlNode node = parent.AddChild(QStringLiteral("Kalvend32NormalSection"));
    DBItem::WriteXML(node, path);
    AddXmlTextChild(node, QStringLiteral("Flags"), QString::number(Flags), true);
    Hydraulic.WriteXML(node);
}

bool TNormalSection::ReadXML(XmlNode node, QString &path)
{
    for (XmlNode child = node.FirstChildElement(); child; child = child.NextSiblingElement()) {
        const QString name = child.Name();
        if (name == QLatin1String("Flags"))
            ReadXmlNodeShort(child, Flags);
        else if (name == QLatin1String("Hydraulic"))
            Hydraulic.ReadXML(child);
        else if (name == QLatin1String("ItemHeader"))
            DBItem::ReadXMLHeader(*this, child, path);
    }
    return true;
}

void TNormalSection::RenameAllByNodes(TDataModuleForm &container)
{
    RenameStoredItems(container, ItemCode::NormalSection, [] { return new TNormalSection; }, [](DBItem &item) {
        auto &section = static_cast<TNormalSection &>(item);
        section.SetName(JoinConnectionNames(section.Hydraulic.ConnectionPoint[0].GetName(),
                                            section.Hydraulic.ConnectionPoint[1].GetName()));
    });
}

void RegisterNormalSectionReportTexts()
{
    const QString crlf = QStringLiteral("\r\n");
    RegisterStringResource(NormalSectionReportPlain, QStringLiteral("%s") + crlf);
    RegisterStringResource(NormalSectionReportPlain + 1, QStringLiteral("#ID_SECTION1#: %.0f W") + crlf);
    RegisterStringResource(NormalSectionReportPlain + 2, QStringLiteral("#ID_SECTION2#: %.1f kg/h") + crlf);
    RegisterStringResource(NormalSectionReportRtf,
                           QStringLiteral("\\pard\\plain \\s31\\sb180\\f4\\fs20\\lang1038{\\b %s}\\par ") + crlf);
    RegisterStringResource(NormalSectionReportRtf + 1,
                           QStringLiteral("\\pard\\plain \\s32\\f4\\fs20\\lang1038\\tqr\\tx3312\\tx3384\\tx4464\\tqr\\tx7776"
                                          "\\tx7848 {\\b #ID_SECTION1#:\\tab %.0f\\tab W}\\tab "));
    RegisterStringResource(NormalSectionReportRtf + 2, QStringLiteral("#ID_SECTION2#:\\tab %.1f\\tab kg/h\\par "));
}
