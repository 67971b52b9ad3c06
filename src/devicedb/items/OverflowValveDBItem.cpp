/*
 * Reads, writes and queries a family of overflow valves, and solves the straight pressure line of
 * a size for whichever of its three quantities is wanted. The family holds one pressure range, and
 * each size holds the coefficients of its two lines. Text and binary data rely on field order, so
 * each reader must follow its writer, while XML goes by element name. Lookups by size name all
 * rest on IndexOfSize, and an unknown name yields null, 0 or an empty string.
 */
#include "OverflowValveDBItem.h"

#include "OneTubeValveDBItem.h"
#include "SizeLists.h"

#include "devicedb/core/CalcCollector.h"
#include "devicedb/core/CatalogueXml.h"

#include "core/ItemDictionary.h"
#include "core/Languages.h"
#include "core/ParserStream.h"
#include "core/PrintfStringStream.h"
#include "core/Stream.h"
#include "storage/TreeView.h"

using namespace CatalogueXml;

// The two inputs are left alone and the third is overwritten in place. With k = 2000, p0 = 10000
// and V = 1.5, the pressure difference is 13000, and the other two modes lead back from there to
// 10000 and 1.5. Neither the limit line nor the settable pressure range is applied here;
// GetLimitPressure and IsInPressureRange cover those.
void OverflowValveSubType::SolvePressureLine(float &V, float &p0, float &dp, int mode) const
{
    const double k = PressureLineSteep;
    switch (mode) {
    case SolveOpeningPressure:
        // Calculated in double and narrowed to float at the end, so rounding happens once, on
        // storing.
        p0 = float(double(dp) - k * V);
        break;
    case SolveFlow:
        // Without a slope the flow is undetermined, so V keeps its value. Nothing is clamped: a dp
        // below p0 gives a negative flow, for example -1 for dp = 8000, p0 = 10000 and k = 2000,
        // which means the valve is still closed.
        if (k != 0)
            V = float((double(dp) - p0) / k);
        break;
    case SolvePressureDifference:
        dp = float(k * V + p0);
        break;
    default:
        break;
    }
}

OverflowValveDBItem::OverflowValveDBItem(const QString &name, const QString &path)
    : DeviceDBItem(ItemType, name, path)
{
}

// The pressure range belongs to the family and stands before the sizes. Within a size the order is
// the one WriteText uses, with the limit line's slope before its intersection.
void OverflowValveDBItem::ReadText(TParserStream &parser, qint16 version)
{
    Version = version;
    if (version < 0 || version > CurrentVersion)
        TextVersionError(parser);
    ReadParserText(parser, HomePage);
    ReadParserText(parser, NameBase);
    parser >> PressureMin >> PressureMax;
    ReadParserList(parser, Sizes, [&](OverflowValveSubType &s) {
        ReadParserText(parser, s.SizeName);
        parser >> s.DN >> s.PressureLineSteep >> s.LimitLineSteep >> s.LimitLineIntersection >> s.EstimateCode;
    });
}

bool OverflowValveDBItem::ReadXML(XmlPullParser &parser)
{
    parser.Normalize = true;
    Version = CurrentVersion;
    // Tested before Sizes is cleared, so a filtered item returns false and keeps the sizes it had.
    if (IsFilteredOut(parser.Attribute(QStringLiteral("PrgFilter"))))
        return false;
    Sizes.clear();
    return ReadNameBaseItemXML(*this, parser, NameBase, false, [&] {
        if (IsStart(parser, "OverflowValveSubType")) {
            // Starts from the defaults for each element, so a coefficient absent from the XML is
            // 0. For PressureLineSteep that means CheckValues refuses the size.
            OverflowValveSubType s;
            ReadXMLSizeParts(parser, QStringLiteral("OverflowValveSubType"), s, [&] {
                if (IsContent(parser, "DN"))
                    s.DN = Short(parser);
                else if (IsContent(parser, "PressureLineSteep"))
                    s.PressureLineSteep = Number(parser);
                else if (IsContent(parser, "LimitLineSteep"))
                    s.LimitLineSteep = Number(parser);
                else if (IsContent(parser, "LimitLineIntersection"))
                    s.LimitLineIntersection = Number(parser);
                else if (IsContent(parser, "EstimateCode"))
                    s.EstimateCode = Text(parser);
            });
            AddNamedXMLSize(Sizes, s);
        } else {
            // Receives the elements at this level that are not a size, which is how the family's
            // minimum and maximum get in.
            ReadXMLPressureRange(parser, PressureMin, PressureMax);
        }
    });
}

// Always writes the current layout under CurrentVersion, whatever version was loaded. A new field
// has to be added here and in ReadText at the same place.
void OverflowValveDBItem::WriteText(TPrintfStringStream &stream)
{
    WriteTextHeader(stream, TextKeywordLine(CurrentVersion, QStringLiteral("; túláramszelep adatok")));
    WriteCatalogueNameBaseHead(stream, *this, NameBase);
    WriteCataloguePressureRange(stream, PressureMin, PressureMax);
    WriteCatalogueSizeCount(stream, Sizes.size());
    for (const OverflowValveSubType &s : Sizes) {
        WriteTabTextField(stream, s.SizeName);
        WriteCatalogueShort(stream, s.DN);
        WriteCatalogueText(stream, QStringLiteral("\t; méret\r\n"));
        WriteCatalogueFloat(stream, s.PressureLineSteep);
        WriteCatalogueText(stream, QStringLiteral("\t; meredekség\r\n"));
        WriteCatalogueFloat(stream, s.LimitLineSteep);
        WriteCatalogueFloat(stream, s.LimitLineIntersection);
        WriteCatalogueText(stream, QStringLiteral("\t; határgörbe egyenes együtthatók (m, b)\r\n"));
        WriteCatalogueQuoted(stream, s.EstimateCode);
        WriteCatalogueText(stream, QStringLiteral("\t; Költségvetés azonosító\r\n\r\n"));
    }
    WriteCatalogueText(stream, QStringLiteral("\r\n"));
}

// The pressure range is written next to the base name, outside the size elements, because ReadXML
// looks for it at that level. Each size element is opened empty and closed by its own end tag
// after its values.
void OverflowValveDBItem::WriteXML(TXMLWriter &writer)
{
    const QString element = OpenItemXML(writer, *this);
    Element(writer, 2, QStringLiteral("NameBase"), NameBase.GetText(), true);
    writer.WriteElement(QStringLiteral("PressureMin"), QString(), Float(PressureMin, 6), true);
    writer.WriteElement(QStringLiteral("PressureMax"), QString(), Float(PressureMax, 6), true);
    for (const OverflowValveSubType &s : Sizes) {
        writer.NewLine(2);
        writer.WriteElement(QStringLiteral("OverflowValveSubType"), QString(), QString(), false);
        writer.WriteElement(QStringLiteral("SizeName"), QString(), s.SizeName.GetText(), true);
        writer.Tab();
        writer.WriteElement(QStringLiteral("DN"), QString(), QString::number(s.DN), true);
        writer.Tab();
        writer.WriteElement(QStringLiteral("PressureLineSteep"), QString(), Float(s.PressureLineSteep, 6), true);
        writer.Tab();
        writer.WriteElement(QStringLiteral("LimitLineSteep"), QString(), Float(s.LimitLineSteep, 6), true);
        writer.Tab();
        writer.WriteElement(QStringLiteral("LimitLineIntersection"), QString(), Float(s.LimitLineIntersection, 6),
                            true);
        writer.Tab();
        writer.WriteElement(QStringLiteral("EstimateCode"), QString(), s.EstimateCode, true);
        writer.WriteEndTag(QStringLiteral("OverflowValveSubType"));
    }
    CloseItemXML(writer, element);
}

// Marks the item as current, because the layout that follows is the current one. The stream
// carries no field names, so the order here is the format.
int OverflowValveDBItem::WriteStream(MyMemoryStream &stream)
{
    Version = CurrentVersion;
    WriteStreamNameBaseHead(stream, Version, *this, NameBase);
    StreamWriteFloat(stream, PressureMin);
    StreamWriteFloat(stream, PressureMax);
    WriteStreamList(stream, Sizes, [&](const OverflowValveSubType &s) {
        stream.WriteMultiLanguageText(s.SizeName);
        StreamWriteShort(stream, s.DN);
        StreamWriteFloat(stream, s.PressureLineSteep);
        StreamWriteFloat(stream, s.LimitLineSteep);
        StreamWriteFloat(stream, s.LimitLineIntersection);
        stream.WriteString(s.EstimateCode);
    });
    return 1;
}

// Mirrors WriteStream field by field; swapping two floats would go unnoticed while reading and
// just exchange their meaning.
int OverflowValveDBItem::ReadStream(MyMemoryStream &stream)
{
    ReadStreamNameBaseHead(*this, stream, Version, CurrentVersion, 1, NameBase);
    StreamReadFloat(stream, PressureMin);
    StreamReadFloat(stream, PressureMax);
    ReadStreamList(stream, Sizes, [&](OverflowValveSubType &s) {
        ReadStreamText(stream, s.SizeName);
        StreamReadShort(stream, s.DN);
        StreamReadFloat(stream, s.PressureLineSteep);
        StreamReadFloat(stream, s.LimitLineSteep);
        StreamReadFloat(stream, s.LimitLineIntersection);
        stream.ReadString(s.EstimateCode);
    });
    return 1;
}

void OverflowValveDBItem::FillTree(TreeView &tree) const
{
    FillSizeTree(tree, Name(), Sizes);
}

void OverflowValveDBItem::CollectEstimateCodes(TCalcCollector &collector) const
{
    CollectSizeEstimateCodes(collector, Sizes, [this](const QString &size) { return GetFullName(size); });
}

// The empty function is the helper's hook for further texts of a size; these sizes have none
// besides their name.
void OverflowValveDBItem::AddToDictionary() const
{
    AddSizesToDictionary(ItemName, NameBase, Sizes, [](const OverflowValveSubType &) {});
}

// Zero, negative and NaN slopes are all refused. The "m" in the message stands for
// PressureLineSteep, not for the slope of the limit line, which is not checked.
void OverflowValveDBItem::CheckValues() const
{
    for (const OverflowValveSubType &s : Sizes)
        if (!(s.PressureLineSteep > 0))
            RefuseValue(s.GetSizeName() + QStringLiteral(": m = ") + QString::number(s.PressureLineSteep));
}

// The pointer leads into Sizes and is valid until that vector changes or the item is destroyed;
// null for an unknown name.
const OverflowValveSubType *OverflowValveDBItem::FindSize(const QString &name) const
{
    const int at = IndexOfSize(name);
    return at < 0 ? nullptr : &Sizes[size_t(at)];
}

int OverflowValveDBItem::IndexOfSize(const QString &name) const
{
    return FindSizeIndex(Sizes, name);
}

// An unknown size gives 0, the same as a size whose DN was never set.
qint16 OverflowValveDBItem::GetDN(const QString &name) const
{
    const OverflowValveSubType *s = FindSize(name);
    return s ? s->DN : 0;
}

QString OverflowValveDBItem::GetEstimateCode(const QString &name) const
{
    const OverflowValveSubType *s = FindSize(name);
    return s ? s->EstimateCode : QString();
}

// Next means next in stored order, not the next larger DN. The test at >= 0 is essential: an
// unknown name gives -1, and -1 + 1 would otherwise pass as the first size. With three sizes,
// index 2 gives 3 < 3, which is false, so the result is empty.
QString OverflowValveDBItem::GetNextSize(const QString &name) const
{
    const int at = IndexOfSize(name);
    return at >= 0 && at + 1 < int(Sizes.size()) ? Sizes[size_t(at + 1)].GetSizeName() : QString();
}

QString OverflowValveDBItem::GetPreviousSize(const QString &name) const
{
    const int at = IndexOfSize(name);
    // One test covers both cases without a predecessor, the first size (0) and an unknown name
    // (-1).
    return at > 0 ? Sizes[size_t(at - 1)].GetSizeName() : QString();
}

// With an empty list, the automatic entry and sizes "DN20" and "DN25", the name "dn25" selects 2,
// while an empty or unknown name selects 0, the automatic entry.
int OverflowValveDBItem::FillSizeList(QStringList &entries, bool withAuto, const QString &size) const
{
    const int first = int(entries.size());
    // Fetched even when the entry isn't added, since an empty size name is looked up by this text.
    // If no entry equals it, the selection falls to the first size.
    const QString autoText = Languages().TextOrKey(QStringLiteral("IDS_AUTO"));
    if (withAuto)
        entries << autoText;
    for (const OverflowValveSubType &s : Sizes)
        entries << s.GetSizeName();
    return SelectEntryIgnoringCase(entries, first, size.isEmpty() ? autoText : size);
}

// Naming the base class is necessary, as this method hides the base's version with more arguments.
QString OverflowValveDBItem::GetFullName(const QString &size) const
{
    return DeviceDBItem::GetFullName(NameBase, size, true);
}
