/*
 * Solves one of the three values of an overflow valve on the pressure line of its catalogue size,
 * and stores, compares, reports and exchanges the element. The given values and the computed one
 * share the same fields: Calculate overwrites the one that CalculationMode selects, and the
 * writers put out whatever the fields then hold. CopyToClipboard calculates first, whereas
 * WriteDescription, WriteXML and WriteFields do not. WriteDescription prints by resource number,
 * so RegisterPressureLimiterReportTexts has to supply the texts under the same numbers.
 */
#include "PressureLimiter.h"

#include "CatalogueItems.h"
#include "HydraulicReport.h"

#include "core/ClipboardStream.h"
#include "core/ItemDictionary.h"
#include "core/ItemKinds.h"
#include "core/KeyedTexts.h"
#include "core/PrintfStringStream.h"
#include "core/Stream.h"
#include "core/StringResources.h"
#include "core/XmlNodeHelpers.h"

// The project's hydraulic defaults are for pipes and valves: a limiter takes
// none.
TPressureLimiter::TPressureLimiter() : THydraulicElement(KindPressureLimiter) {}

// The floats are compared exactly and the computed value counts like the given ones, so two
// limiters with equal input differ when only one of them has been calculated.
bool operator==(const TPressureLimiter &a, const TPressureLimiter &b)
{
    return SameItemHeader(a, b) && a.CalculationMode == b.CalculationMode && a.OpenPressure == b.OpenPressure &&
           a.Volume == b.Volume && a.MaxPressure == b.MaxPressure && a.Hydraulic == b.Hydraulic;
}

// The stream carries bare values without names, so the order here has to stay that of WriteFields:
// a short, then three floats. Two swapped floats would be read without any error.
void TPressureLimiter::ReadFields(MyMemoryStream &stream, qint16 version)
{
    (void)version; // the fields have not changed with the versions
    StreamReadShort(stream, CalculationMode);
    StreamReadFloat(stream, OpenPressure);
    StreamReadFloat(stream, Volume);
    StreamReadFloat(stream, MaxPressure);
}

// The computed value is stored beside the given ones, so a loaded limiter shows its last result
// before Calculate runs again.
void TPressureLimiter::WriteFields(MyMemoryStream &stream) const
{
    StreamWriteShort(stream, CalculationMode);
    StreamWriteFloat(stream, OpenPressure);
    StreamWriteFloat(stream, Volume);
    StreamWriteFloat(stream, MaxPressure);
}

bool TPressureLimiter::Modify(QObject *owner)
{
    return ModifyCopy(*this, ItemCode::PressureLimiter, owner);
}

bool TPressureLimiter::Calculate()
{
    // The value to be computed is cleared first, so that an unknown valve or size leaves 0 and not
    // the result of an earlier valve. A mode outside the three clears nothing.
    switch (CalculationMode) {
    case ComputeOpenPressure:
        OpenPressure = 0;
        break;
    case ComputeVolume:
        Volume = 0;
        break;
    case ComputeMaxPressure:
        MaxPressure = 0;
        break;
    default:
        break;
    }
    // The bits are cleared before the catalogue is asked: a limiter whose valve type is unknown
    // ends with no error bit set.
    Hydraulic.CalcErrors = 0;
    const OverflowValveDBItem *valve = CachedItem(OverflowValveCache(), Hydraulic.Valve[0].Type);
    if (!valve)
        return true;
    // Only a chosen size has a line to solve on.
    if (const OverflowValveSubType *size = valve->FindSize(Hydraulic.Valve[0].Size)) {
        // A line without slope gives no volume; the catalogue refuses such
        // sizes, so it can only come from an old store.
        size->SolvePressureLine(Volume, OpenPressure, MaxPressure, CalculationMode);
        // This needs the solved Volume and MaxPressure, so it follows SolvePressureLine. With a
        // limit of 30000 Pa at the volume and a MaxPressure of 32000 Pa, bit 1 is set and
        // CalcErrors becomes 2; an opening pressure out of range as well makes it 3.
        if (size->GetLimitPressure(Volume) < MaxPressure)
            Hydraulic.CalcErrors |= 1 << LimiterAboveLimitLine;
    }
    // This stands outside the size block because the range belongs to the valve, not to a size.
    // When the opening pressure is the value sought, the solved one is tested, or 0 if no size was
    // found.
    if (!valve->IsInPressureRange(OpenPressure))
        Hydraulic.CalcErrors |= 1 << LimiterOpenPressureOutOfRange;
    return true;
}

QString TPressureLimiter::GetValveName() const
{
    const ValveSelection &v = Hydraulic.Valve[0];
    if (const OverflowValveDBItem *valve = CachedItem(OverflowValveCache(), v.Type))
        return valve->GetFullName(SizeInUse());
    // A type that the catalogue lacks still gets a name, built from the stored type and size.
    return DeviceDBItem::GetFullNameFromBase(v.Type, SizeInUse());
}

void TPressureLimiter::WriteDescription(TPrintfStringStream &stream, bool rtf)
{
    const int base = rtf ? PressureLimiterReportRtf : PressureLimiterReportPlain;
    WriteElementTitle(stream, base, GetName());
    WriteConnectionRows(Hydraulic, stream, rtf);
    stream.WriteResourceText(base + 1, GetValveName());
    stream.WriteResourceFloat(base + 2, true, OpenPressure);
    stream.WriteResourceFloat(base + 3, true, Volume);
    stream.WriteResourceFloat(base + 4, true, MaxPressure);
}

bool TPressureLimiter::CopyToClipboard(TClipboardStream &clip, QObject *owner)
{
    (void)owner;
    // This changes the limiter itself, not a copy, so that the text, the table row and the native
    // record below all carry the same fresh result.
    Calculate();
    ElementCopy copy;
    copy.RtfTemplate = QStringLiteral("PressureLimiterRTFHeader");
    copy.TitleKey = QStringLiteral("IDS_PRESSURELIMITERBIFFTITLE+");
    copy.HeaderCells = 10;
    copy.Describe = [this](TPrintfStringStream &stream, bool rtf) { WriteDescription(stream, rtf); };
    // The row takes clip by reference and Describe holds this, so neither may be kept beyond this
    // call.
    copy.Row = [&] {
        clip.AddExcelText(TranslateFreeText(GetName()));
        WriteBiffConnections(Hydraulic, clip, 1);
        clip.AddExcelText(TranslateText(Hydraulic.Valve[0].Type));
        clip.AddExcelText(TranslateText(SizeInUse()));
        clip.AddExcelNumber(OpenPressure);
        clip.AddExcelNumber(Volume);
        clip.AddExcelNumber(MaxPressure);
        return true;
    };
    WriteElementCopy(*this, clip, copy);
    WriteNativeForm(clip.Native);
    return true;
}

void TPressureLimiter::WriteXML(XmlNode parent, const QString &path)
{
    XmlNode node = parent.AddChild(QStringLiteral("Kalvend32PressureLimiter"));
    DBItem::WriteXML(node, path);
    AddXmlTextChild(node, QStringLiteral("CalculationMode"), QString::number(CalculationMode), true);
    AddXmlFloatChild(node, QStringLiteral("OpenPressure"), OpenPressure);
    AddXmlFloatChild(node, QStringLiteral("Volume"), Volume);
    AddXmlFloatChild(node, QStringLiteral("MaxPressure"), MaxPressure);
    Hydraulic.WriteXML(node);
}

bool TPressureLimiter::ReadXML(XmlNode node, QString &path)
{
    // Children may come in any order; an unknown one is skipped and a missing one leaves its field
    // as it was. Nothing is calculated here, and the result is true whatever was found.
    for (XmlNode child = node.FirstChildElement(); child; child = child.NextSiblingElement()) {
        const QString name = child.Name();
        if (name == QLatin1String("ItemHeader"))
            DBItem::ReadXMLHeader(*this, child, path);
        else if (name == QLatin1String("CalculationMode"))
            ReadXmlNodeShort(child, CalculationMode);
        else if (name == QLatin1String("OpenPressure"))
            ReadXmlNodeFloat(child, OpenPressure);
        else if (name == QLatin1String("Volume"))
            ReadXmlNodeFloat(child, Volume);
        else if (name == QLatin1String("MaxPressure"))
            ReadXmlNodeFloat(child, MaxPressure);
        else if (name == QLatin1String("Hydraulic"))
            Hydraulic.ReadXML(child);
    }
    return true;
}

void TPressureLimiter::ConvertOldProjectItems(TDataModuleForm &container)
{
    RenameStoredItems(container, ItemCode::PressureLimiter, [] { return new TPressureLimiter; }, [](DBItem &item) {
        // The cast relies on the maker passed just above, which creates nothing but
        // TPressureLimiter.
        auto &limiter = static_cast<TPressureLimiter &>(item);
        limiter.SetName(JoinConnectionNames(limiter.Hydraulic.ConnectionPoint[0].GetName(),
                                            limiter.Hydraulic.ConnectionPoint[1].GetName()));
    });
}

// Each offset is registered for both bases, and its format has to suit the call in
// WriteDescription: %s for the title and the valve name, a float format for offsets 2 to 4.
void RegisterPressureLimiterReportTexts()
{
    const QString crlf = QStringLiteral("\r\n");
    // A right-aligned tab stop at 3312 twips and a left one at 3384 put the numbers flush right,
    // with the units in a column 72 twips further on.
    const QString tabbed = QStringLiteral("\\pard\\plain \\s32\\f4\\fs20\\lang1038\\tqr\\tx3312\\tx3384 ");
    RegisterStringResource(PressureLimiterReportPlain, QStringLiteral("%s") + crlf);
    RegisterStringResource(PressureLimiterReportRtf,
                           QStringLiteral("\\pard\\plain \\s31\\sb180\\f4\\fs20\\lang1038{\\b %s}\\par ") + crlf);
    RegisterStringResource(PressureLimiterReportPlain + 1, QStringLiteral("#ID_PRESSURELIMITER1#: %s") + crlf);
    RegisterStringResource(PressureLimiterReportRtf + 1,
                           QStringLiteral("\\pard\\plain \\s32\\f4\\fs20\\lang1038 #ID_PRESSURELIMITER1#: %s\\par "));
    RegisterStringResource(PressureLimiterReportPlain + 2, QStringLiteral("#ID_PRESSURELIMITER2#: %.0f Pa") + crlf);
    RegisterStringResource(PressureLimiterReportRtf + 2,
                           tabbed + QStringLiteral("#ID_PRESSURELIMITER2#:\\tab %.0f\\tab Pa\\par "));
    RegisterStringResource(PressureLimiterReportPlain + 3, QStringLiteral("#ID_PRESSURELIMITER3#: %.2f m³/h") + crlf);
    // The RTF line writes the raised three as its Unicode escape, with a question mark for readers
    // that cannot show it. Volumes keep two decimals, pressures none.
    RegisterStringResource(PressureLimiterReportRtf + 3,
                           tabbed + QStringLiteral("#ID_PRESSURELIMITER3#:\\tab %.2f\\tab m\\u179?/h\\par "));
    RegisterStringResource(PressureLimiterReportPlain + 4, QStringLiteral("#ID_PRESSURELIMITER4#: %.0f Pa") + crlf);
    RegisterStringResource(PressureLimiterReportRtf + 4,
                           tabbed + QStringLiteral("#ID_PRESSURELIMITER4#:\\tab %.0f\\tab Pa\\par "));
}
