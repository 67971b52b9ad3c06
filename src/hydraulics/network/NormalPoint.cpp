/*
 * Keeps a network node with its catalogue fitting: stores it as a chunked record or as XML, and
 * renders it for lists, reports, the clipboard and the material list. The outputs look the fitting
 * up by Type and use the chosen size or, failing that, the proposed one; without a catalogue item
 * they fall back on a name built from type and size, or leave the point out. The fitting's kind,
 * and for a distributor its DealerMode, decides whether the second connection name is shown.
 * SetNetworkNames supplies the path texts for the name macros, as neither storage form holds them.
 */
#include "NormalPoint.h"

#include "CatalogueItems.h"
#include "HydraulicChanges.h"
#include "NetworkElement.h"

#include "core/ClipboardStream.h"
#include "core/HydraulicData.h"
#include "core/ItemDictionary.h"
#include "core/ItemKinds.h"
#include "core/KeyedTexts.h"
#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "core/PrintfStringStream.h"
#include "core/Stream.h"
#include "core/StringResources.h"
#include "core/XmlNodeHelpers.h"
#include "reports/columns/ColumnRows.h"
#include "model/usedmaterial/UsedMaterial.h"
#include "storage/DataModuleForm.h"

namespace {

// These tags are written into every saved record and select the branch in Load, so a changed value
// would make existing records unreadable. New data needs a tag of its own.
enum PointChunks : qint16 { PointChunkFields = 1, PointChunkZEZI = 2 };

// The mode number is part of the text key: mode 2 looks up IDS_DEALERMODES+2.
QString DealerModeText(qint16 mode)
{
    return Tr(QStringLiteral("IDS_DEALERMODES+") + QString::number(mode));
}

// A T and a cross have another point in every mode, a distributor only in mode 2. With mode 1 the
// result is false even if ConnectionPoint[1] still holds a name.
bool HasOtherPoint(const PointResistDBItem &fitting, qint16 dealerMode)
{
    const qint16 kind = fitting.GetType();
    return kind == PointResistT || kind == PointResistCross || (kind == PointResistDistributor && dealerMode == 2);
}

} // namespace

TNormalPoint::TNormalPoint()
{
    for (TConnectionPoint &point : ConnectionPoint)
        point.Clear();
}

// The path texts count as well although they are not saved, so a freshly loaded point can differ
// from the one it was saved from until SetNetworkNames has run. Pressure is compared exactly,
// without a tolerance.
bool operator==(const TNormalPoint &a, const TNormalPoint &b)
{
    return SameItemHeader(a, b) && a.ConnectionPoint == b.ConnectionPoint && a.Type == b.Type && a.Size == b.Size &&
           a.RecommendedSize == b.RecommendedSize && a.Listing == b.Listing && a.MainGroup == b.MainGroup &&
           a.DealerMode == b.DealerMode && a.Pressure == b.Pressure && a.PathName == b.PathName &&
           a.PartPathName == b.PartPathName;
}

// Chunks are recognised by tag, so their order in the record is free. Inside the field chunk
// nothing names a value: the reads must follow the order and types of the writes in Save. False is
// returned only when the start of the record is refused.
bool TNormalPoint::Load(MyMemoryStream &stream, qint16 version)
{
    if (!BeginElementRecord(stream, version, FirstVersion, CurrentVersion, QStringLiteral("Point")))
        return false;
    ChunkReader chunks(stream);
    while (chunks.Next()) {
        switch (chunks.Tag()) {
        case PointChunkFields:
            for (TConnectionPoint &point : ConnectionPoint)
                point.ReadFromStream(stream, version);
            stream.ReadString(Type);
            stream.ReadString(Size);
            stream.ReadString(RecommendedSize);
            StreamReadShort(stream, Listing);
            StreamReadShort(stream, MainGroup);
            StreamReadShort(stream, DealerMode);
            StreamReadFloat(stream, Pressure);
            break;
        case PointChunkZEZI:
            ReadZeziChunk(*this, stream);
            break;
        default:
            // An unknown tag is left to the chunk reader and does not end the loop, so the chunks
            // after it are still looked at.
            chunks.Unknown();
            break;
        }
    }
    return true;
}

// The version number is written only on request, and it is always CurrentVersion, whatever version
// the point was loaded from. Load takes the version as a parameter.
bool TNormalPoint::Save(MyMemoryStream &stream, bool writeVersion)
{
    if (writeVersion)
        StreamWriteShort(stream, CurrentVersion);
    // The value returned here is needed to close the chunk, and everything written in between
    // belongs to it. A field added here has to be read at the same place in Load.
    const qint64 chunk = StreamBeginChunk(stream, PointChunkFields);
    for (const TConnectionPoint &point : ConnectionPoint)
        point.WriteToStream(stream);
    stream.WriteString(Type);
    stream.WriteString(Size);
    stream.WriteString(RecommendedSize);
    StreamWriteShort(stream, Listing);
    StreamWriteShort(stream, MainGroup);
    StreamWriteShort(stream, DealerMode);
    StreamWriteFloat(stream, Pressure);
    StreamEndChunk(stream, chunk);
    WriteZeziChunk(*this, stream, PointChunkZEZI);
    StreamEndRecord(stream);
    return true;
}

bool TNormalPoint::Modify(QObject *owner)
{
    return ModifyCopy(*this, ItemCode::NormalPoint, owner);
}

// The item name overwrites the first connection name; the second one is left alone.
// ConvertOldProjectItems copies in the opposite direction.
void TNormalPoint::ResolveNameMacros()
{
    ConnectionPoint[0].SetName(GetName());
}

void TNormalPoint::SetNetworkNames(const QString &fullPath, const QString &path)
{
    PathName = fullPath;
    PartPathName = path;
}

// The item is looked up by Type on each call and not kept, so a changed Type needs no further
// update. Callers have to be ready for null.
const PointResistDBItem *TNormalPoint::Fitting() const
{
    return CachedItem(PointResistCache(), Type);
}

QString TNormalPoint::GetFullName() const
{
    if (Type.isEmpty())
        return {};
    if (const PointResistDBItem *fitting = Fitting())
        return fitting->GetFullName(SizeInUse());
    return DeviceDBItem::GetFullNameFromBase(Type, SizeInUse());
}

// The expanded text is only returned: the connection point keeps its macros, so the same point
// gives a different name after the next SetNetworkNames.
QString TNormalPoint::GetCreatedName() const
{
    TConnectionPoint point = ConnectionPoint[0];
    return ExpandNameMacros(point.GetName(), PathName, PartPathName, QString(), false);
}

QString TNormalPoint::GetOtherCreatedName() const
{
    TConnectionPoint point = ConnectionPoint[1];
    return ExpandNameMacros(point.GetName(), PathName, PartPathName, QString(), false);
}

// The T is tested first because HasOtherPoint is true for it too; otherwise it would get the
// caption shared by the cross and the distributor in mode 2. An empty result makes
// WriteDescription leave out both lines of the other point.
QString TNormalPoint::OtherPointCaption(const PointResistDBItem &fitting) const
{
    if (fitting.GetType() == PointResistT)
        return Tr(QStringLiteral("IDS_OTHERPOINTCAPTIONS+0"));
    if (HasOtherPoint(fitting, DealerMode))
        return Tr(QStringLiteral("IDS_OTHERPOINTCAPTIONS+1"));
    return {};
}

// Choice and proposal have separate columns, so SizeInUse is not used here. With Size empty and a
// proposal of 20, column 3 shows the automatic text and column 4 shows 20.
QString TNormalPoint::GetColumnText(const TListHeaderFormatCol &column) const
{
    switch (column.ID) {
    case 0:
        return GetName();
    case 1:
        return GetFullName();
    case 2:
        return Type;
    case 3:
        return Size.isEmpty() ? Tr(QStringLiteral("IDS_AUTO")) : TranslateText(Size);
    case 4:
        return TranslateText(RecommendedSize);
    default:
        return {};
    }
}

void TNormalPoint::FillListItem(TListItem &row, const TListHeaderFormat *format)
{
    FillColumnRow(row, format, [this](const TListHeaderFormatCol &column) { return GetColumnText(column); });
}

// Both forms share one numbering and differ only in the base: the fitting's line is 3601 in plain
// text and 3611 in RTF. A line added to one set needs its counterpart in the other.
void TNormalPoint::WriteDescription(TPrintfStringStream &stream, bool rtf) const
{
    const int base = rtf ? NormalPointReportRtf : NormalPointReportPlain;
    stream.WriteResourceText(base, GetCreatedName());
    const PointResistDBItem *fitting = Fitting();
    // Without the catalogue item the kind of the fitting is unknown, so neither the other point
    // nor the distributor mode can be decided; the description ends with the name built from type
    // and size.
    if (!fitting) {
        stream.WriteResourceText(base + 1, DeviceDBItem::GetFullNameFromBase(Type, SizeInUse()));
        return;
    }
    stream.WriteResourceText(base + 1, fitting->GetFullName(SizeInUse()));
    const QString caption = OtherPointCaption(*fitting);
    const QString other = GetOtherCreatedName();
    // Caption and name make up one printed line, so they are written together or not at all.
    if (!caption.isEmpty() && !other.isEmpty()) {
        stream.WriteResourceText(base + 2, caption);
        stream.WriteResourceText(base + 3, other);
    }
    if (fitting->GetType() == PointResistDistributor)
        stream.WriteResourceText(base + 4, DealerModeText(DealerMode));
}

void TNormalPoint::WriteRTFEscaped(TPrintfStringStream &stream)
{
    // The RTF stream encodes every argument itself; escaping the name first
    // would print its backslashes and braces twice.
    WriteDescription(stream, true);
}

bool TNormalPoint::CopyToClipboard(TClipboardStream &clip, QObject *owner)
{
    (void)owner;
    Calculate();
    ElementCopy copy;
    copy.RtfTemplate = QStringLiteral("PointRTFHeader");
    copy.TitleKey = QStringLiteral("IDS_POINTBIFFTITLE+");
    // The five cells are name, type, size, other point and distributor mode; the row below has to
    // add its cells in this order.
    copy.HeaderCells = 5;
    copy.Describe = [this](TPrintfStringStream &stream, bool rtf) { WriteDescription(stream, rtf); };
    copy.Row = [&] {
        clip.AddExcelText(GetCreatedName());
        clip.AddExcelText(TranslateText(Type));
        clip.AddExcelText(TranslateText(SizeInUse()));
        if (const PointResistDBItem *fitting = Fitting()) {
            const QString other = GetOtherCreatedName();
            // The cell is added even when there is no other point. A distributor in mode 1 gets an
            // empty fourth cell, which keeps its mode text in the fifth.
            clip.AddExcelText(HasOtherPoint(*fitting, DealerMode) ? other : QString());
            if (fitting->GetType() == PointResistDistributor)
                clip.AddExcelText(DealerModeText(DealerMode));
        }
        return true;
    };
    WriteElementCopy(*this, clip, copy);
    WriteNativeForm(clip.Native);
    return true;
}

// Each point counts as one piece of its fitting, listed under the full name for the size in use. A
// fitting that the catalogue lacks adds nothing.
void TNormalPoint::CollectUsedMaterials(TUsedMaterial &used)
{
    const PointResistDBItem *fitting = Fitting();
    if (!fitting)
        return;
    const QString size = SizeInUse();
    // The estimate code goes to whichever item is last in the list, so it is set only after
    // AddItem has returned true.
    if (used.AddItem(TUsedMaterialItem(DeviceDBType::PointResist, fitting->GetFullName(size), Type, 1.0f,
                                       Tr(QStringLiteral("IDS_NUMBEROFPIECES")))))
        used.SetLastItemEstimateCode(fitting->GetEstimateCode(size));
}

bool TNormalPoint::ChangeHydraulics(const HydraulicChangeRules &rules, int flags, int replace)
{
    (void)flags;
    if (Type.isEmpty())
        return false;
    // An automatic size has its own rule kind, one above that of a chosen size. The choice is made
    // from Size as it is before the mapping.
    const bool changed =
        rules.MapItemType(Size.isEmpty() ? RulePointFitting + 1 : RulePointFitting, Type, Size, replace != 0);
    if (changed)
        Calculate();
    return changed;
}

// The numbers 0 and 1 tell the two connection points apart and come back in ReadXML as array
// positions. The path texts are not written.
void TNormalPoint::WriteXML(XmlNode parent, const QString &path)
{
    XmlNode node = parent.AddChild(QStringLiteral("Kalvend32NormalPoint"));
    DBItem::WriteXML(node, path);
    ConnectionPoint[0].WriteXML(node, 0);
    ConnectionPoint[1].WriteXML(node, 1);
    AddXmlTextChild(node, QStringLiteral("Type"), Type, true);
    AddXmlTextChild(node, QStringLiteral("Size"), Size, true);
    AddXmlTextChild(node, QStringLiteral("RecommendedSize"), RecommendedSize, true);
    AddXmlTextChild(node, QStringLiteral("Listing"), QString::number(Listing), true);
    AddXmlTextChild(node, QStringLiteral("MainGroup"), QString::number(MainGroup), true);
    AddXmlTextChild(node, QStringLiteral("DealerMode"), QString::number(DealerMode), true);
    AddXmlFloatChild(node, QStringLiteral("Pressure"), Pressure);
}

// Elements are matched by name, so their order is free and unknown ones are passed over. A missing
// element leaves its member unchanged: a newly made point without a Listing element keeps 1.
bool TNormalPoint::ReadXML(XmlNode node, QString &path)
{
    for (XmlNode child = node.FirstChildElement(); child; child = child.NextSiblingElement()) {
        const QString name = child.Name();
        if (name == QLatin1String("ItemHeader"))
            DBItem::ReadXMLHeader(*this, child, path);
        else if (name == QLatin1String("ConnectionPoint")) {
            // A point holds exactly two: any other index is no point of it.
            if (const int k = IndexAttribute(child); k >= 0)
                ConnectionPoint[size_t(k)].ReadXML(child);
        } else if (name == QLatin1String("Type"))
            ReadXmlNodeText(child, Type);
        else if (name == QLatin1String("Size"))
            ReadXmlNodeText(child, Size);
        else if (name == QLatin1String("RecommendedSize"))
            ReadXmlNodeText(child, RecommendedSize);
        else if (name == QLatin1String("Listing"))
            ReadXmlNodeShort(child, Listing);
        else if (name == QLatin1String("MainGroup"))
            ReadXmlNodeShort(child, MainGroup);
        else if (name == QLatin1String("DealerMode"))
            ReadXmlNodeShort(child, DealerMode);
        else if (name == QLatin1String("Pressure"))
            ReadXmlNodeFloat(child, Pressure);
    }
    return true;
}

// The first function creates the objects as TNormalPoint, which is what makes the static_cast in
// the second one valid.
void TNormalPoint::ConvertOldProjectItems(TDataModuleForm &container)
{
    RenameStoredItems(container, ItemCode::NormalPoint, [] { return new TNormalPoint; }, [](DBItem &item) {
        auto &point = static_cast<TNormalPoint &>(item);
        point.SetName(point.ConnectionPoint[0].GetName());
        point.ConnectionPoint[1].FoldPrefix();
    });
}

void RegisterNormalPointReportTexts()
{
    const QString crlf = QStringLiteral("\r\n");
    const QString para = QStringLiteral("\\pard\\plain \\s32\\f4\\fs20\\lang1038 ");
    // Row is the offset from both bases, so row 4 becomes 3604 and 3614. Row 2 has no line end in
    // either form, because row 3 continues the same line with the other point's name.
    const struct {
        int Row;
        QString Plain;
        QString Rtf;
    } rows[] = {
        {0, QStringLiteral("%s") + crlf, QStringLiteral("\\pard\\plain \\s31\\sb180\\f4\\fs20\\lang1038{\\b %s}\\par ") + crlf},
        {1, QStringLiteral("#ID_POINT1#: %s") + crlf, para + QStringLiteral("#ID_POINT1#: %s\\par ")},
        {2, QStringLiteral("%s: "), para + QStringLiteral("%s: ")},
        {3, QStringLiteral("%s") + crlf, QStringLiteral("%s\\par ")},
        {4, QStringLiteral("#ID_POINT4#: %s") + crlf, para + QStringLiteral("#ID_POINT4#: %s\\par ")},
    };
    for (const auto &r : rows) {
        RegisterStringResource(NormalPointReportPlain + r.Row, r.Plain);
        RegisterStringResource(NormalPointReportRtf + r.Row, r.Rtf);
    }
}
