/*
 * Handles one pipe section of a network, whose technical data sit almost entirely in its Hydraulic
 * member. Calculate passes that member through the shared pressure loss calculation; bulk changes
 * and the clipboard copy call it themselves, while WriteReport prints the values as they stand.
 * Record and XML storage add only the flags to what the base class and Hydraulic handle. The
 * report lines are fetched by number and must have been registered by
 * RegisterNormalSectionReportTexts before a report is written.
 */
#include "NormalSection.h"

#include "HydraulicReport.h"
#include "NetworkMedium.h"
#include "ProgramHydraulicContext.h"

#include "core/ClipboardStream.h"
#include "core/ItemKinds.h"
#include "core/PrintfStringStream.h"
#include "core/Stream.h"
#include "core/StringResources.h"
#include "core/XmlNodeHelpers.h"
#include "storage/ProjektOptions.h"

// Null options are allowed and leave the hydraulic data without project defaults. RenameAllByNodes
// creates its sections this way.
TNormalSection::TNormalSection(const TProjektOptions *options) : THydraulicElement(KindNormalSection)
{
    if (options)
        Hydraulic.SetKind(KindNormalSection, *options);
}

bool operator==(const TNormalSection &a, const TNormalSection &b)
{
    return SameItemHeader(a, b) && a.Flags == b.Flags && a.Hydraulic == b.Hydraulic;
}

// Has to mirror WriteFields exactly: one short, whatever the version.
void TNormalSection::ReadFields(MyMemoryStream &stream, qint16 version)
{
    (void)version; // the flags have not changed with the versions
    StreamReadShort(stream, Flags);
}

void TNormalSection::WriteFields(MyMemoryStream &stream) const
{
    StreamWriteShort(stream, Flags);
}

bool TNormalSection::Modify(QObject *owner)
{
    return ModifyCopy(*this, ItemCode::NormalSection, owner);
}

bool TNormalSection::Calculate(HydraulicCalcContext &context)
{
    return CalculatePressureLoss(Hydraulic, StepAll, context);
}

// The calculation runs once, after the whole list, and is skipped when no entry carried the length
// code. With two length entries of 4 and 6 the section is calculated with 6 only. False can
// therefore mean that nothing applied or that the calculation failed; in the second case the new
// length is already in place.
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

// Only the first mode is reported. The RTF form relies on the power line being followed directly
// by the volume line, since the two share a paragraph.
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
    // Comes first so that the report and the table cells below show results for the current data;
    // its return value does not stop the copy.
    Calculate(context);
    ElementCopy copy;
    copy.RtfTemplate = QStringLiteral("SectionRTFHeader");
    copy.TitleKey = QStringLiteral("IDS_SECTIONBIFFTITLE+");
    copy.HeaderCells = 3;
    // The report goes to the stream, but the resistance rows are written straight to the clipboard
    // object, and only on the RTF pass.
    copy.Describe = [&](TPrintfStringStream &stream, bool rtf) {
        WriteReport(stream, rtf);
        WriteHydraulicRTFReport(Hydraulic, stream, rtf, true, context);
        if (rtf)
            WriteResistRTFRows(Hydraulic, clip);
    };
    // Columns 0 to 2 hold name, power and volume, the medium starts at 3 and the hydraulic data at
    // 9. The row below uses the same two start columns, so header and row have to be changed
    // together.
    copy.MoreHeader = [&] {
        WriteMediumBiffHeader(clip, 3);
        WriteHydraulicBiffHeader(clip, 9);
    };
    copy.Row = [&] {
        clip.AddExcelText(GetName());
        clip.AddExcelNumber(Hydraulic.Modes[0].Power);
        clip.AddExcelNumber(Hydraulic.Modes[0].Volume);
        WriteMediumBiffRow(Hydraulic.Modes[0].Medium, clip, 3);
        WriteHydraulicBiffRow(Hydraulic, clip, 9);
        // Resist rows move on to the next row themselves; a blank row
        // between two sections would split the table.
        return clip.ListExport || Hydraulic.Resists.empty();
    };
    // The functions above refer to local variables, so the copy has to be carried out before this
    // method returns.
    WriteElementCopy(*this, clip, copy);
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

// Only direct children are examined, in any order. Elements with other names are ignored, and
// missing ones leave their member unchanged.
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

// Takes the names of both connection points as they are stored, so each section gets its name from
// its own ends, without looking up the nodes.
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
    // This line opens the paragraph and ends in a tab instead of \par; the next one continues it
    // and closes it. Swapped or written singly, they would break the paragraph.
    RegisterStringResource(NormalSectionReportRtf + 1,
                           QStringLiteral("\\pard\\plain \\s32\\f4\\fs20\\lang1038\\tqr\\tx3312\\tx3384\\tx4464\\tqr\\tx7776"
                                          "\\tx7848 {\\b #ID_SECTION1#:\\tab %.0f\\tab W}\\tab "));
    RegisterStringResource(NormalSectionReportRtf + 2, QStringLiteral("#ID_SECTION2#:\\tab %.1f\\tab kg/h\\par "));
}
