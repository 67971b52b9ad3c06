/*
 * Reads, writes and queries a valve family as sizes that each hold their setting positions. The
 * text and binary forms are told apart by field order alone, so their read and write methods must
 * change together, while the XML form goes by element name. Queries walk from the item to a size
 * by name and from there to a position by name, and a miss at either step gives a neutral result
 * (0, an empty string or -1) and no error. The list methods append to a list the caller owns and
 * return the index to select in it.
 */
#include "OneTubeValveDBItem.h"

#include "SizeLists.h"

#include "devicedb/core/CalcCollector.h"
#include "devicedb/core/CatalogueXml.h"

#include "core/ItemDictionary.h"
#include "core/ParserStream.h"
#include "core/PrintfStringStream.h"
#include "core/Stream.h"
#include "storage/DeviceDBStore.h"
#include "storage/TreeView.h"

#include <cmath>

using namespace CatalogueXml;

// The search starts at first, so entries the caller already had can't be selected. With two old
// entries and "A", "B" appended (first = 2), the name "b" gives 3, an unknown name gives 2, and
// with nothing appended the result is -1.
int SelectEntryIgnoringCase(const QStringList &entries, int first, const QString &name)
{
    for (int i = first; i < entries.size(); ++i)
        if (entries[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return entries.size() > first ? first : -1;
}

// --- Positions and sizes ------------------------------------------------------------

double OneTubeValvePosition::GetPressureLoss(double V, double rho) const
{
    // Written as a negated comparison so that a NaN kv is caught along with zero and negative ones
    // before the division.
    if (!(kvValue > 0))
        return 0;
    // V comes in m³/s while kv is in m³/h, hence the factor 3600. q is the flow as a multiple of
    // the flow that loses 1 bar.
    const double q = V * 3600 / double(kvValue);
    // q² is the loss in bar for water of 1000 kg/m³; 100000 turns bar into Pa and rho / 1000
    // scales it to the real density. V = 0.0001 and kv = 1.5 give q = 0.24 and, at rho = 1000,
    // 5760 Pa. Squaring drops the sign, so a reversed flow gives the same positive loss. Adding
    // 0.5 before floor rounds to the nearest whole Pa.
    return std::floor(q * q * 100000 * rho / 1000 + 0.5);
}

// The first match wins if two positions share a name. The pointer leads into Positions, so it must
// not be kept across a change of that vector.
const OneTubeValvePosition *OneTubeValveSubType::FindPosition(const QString &name) const
{
    for (const OneTubeValvePosition &p : Positions)
        if (p.PositionString.GetText() == name)
            return &p;
    return nullptr;
}

// A result of 0 can mean an unknown position as well as a stored 0; FindPosition tells the two
// apart.
double OneTubeValveSubType::GetStreamValue(const QString &position) const
{
    const OneTubeValvePosition *p = FindPosition(position);
    return p ? p->StreamValue : 0;
}

double OneTubeValveSubType::GetKvValue(const QString &position) const
{
    const OneTubeValvePosition *p = FindPosition(position);
    return p ? p->kvValue : 0;
}

double OneTubeValveSubType::GetPressureLoss(const QString &position, double V, double rho) const
{
    const OneTubeValvePosition *p = FindPosition(position);
    return p ? p->GetPressureLoss(V, rho) : 0;
}

// The size of the list is taken before appending, because it marks where this size's own entries
// begin. Letter case is ignored for the selection but not by FindPosition, so look values up with
// the text of the selected entry, not with the name passed in.
int OneTubeValveSubType::FillPositionList(QStringList &entries, const QString &position) const
{
    const int first = int(entries.size());
    for (const OneTubeValvePosition &p : Positions)
        entries << p.PositionString.GetText();
    return SelectEntryIgnoringCase(entries, first, position);
}

// With positions "1" and "2", the name "5" becomes "1". A name that differs just in letter case
// counts as not held and is replaced too. A size without positions leaves the name as it is, since
// there is nothing to replace it with.
void OneTubeValveSubType::CheckPositionName(QString &position) const
{
    if (!Positions.empty() && !FindPosition(position))
        position = Positions.front().PositionString.GetText();
}

// --- Item ----------------------------------------------------------------------------

OneTubeValveDBItem::OneTubeValveDBItem(const QString &name, const QString &path)
    : DeviceDBItem(ItemType, name, path)
{
}

// The reading order has to match WriteText: in this form the estimate code follows the positions,
// whereas the binary stream has it before them.
void OneTubeValveDBItem::ReadText(TParserStream &parser, qint16 version)
{
    Version = version;
    if (version < 0 || version > CurrentVersion)
        TextVersionError(parser);
    ReadParserText(parser, HomePage);
    ReadParserText(parser, NameBase);
    ReadParserList(parser, Sizes, [&](OneTubeValveSubType &s) {
        ReadParserText(parser, s.SizeName);
        parser >> s.DN;
        ReadParserList(parser, s.Positions, [&](OneTubeValvePosition &p) {
            ReadParserText(parser, p.PositionString);
            parser >> p.StreamValue >> p.kvValue;
        });
        parser >> s.EstimateCode;
    });
}

// Elements are recognised by name, so DN, the estimate code and the positions may come in any
// order within a size. The filter is tested before Sizes is cleared, so an item that is filtered
// out returns false with its former sizes still in place.
bool OneTubeValveDBItem::ReadXML(XmlPullParser &parser)
{
    parser.Normalize = true;
    Version = CurrentVersion;
    if (IsFilteredOut(parser.Attribute(QStringLiteral("PrgFilter"))))
        return false;
    Sizes.clear();
    return ReadNameBaseItemXML(*this, parser, NameBase, false, [&] {
        if (IsStart(parser, "OneTubeValveSubType")) {
            OneTubeValveSubType s;
            ReadXMLSizeParts(parser, QStringLiteral("OneTubeValveSubType"), s, [&] {
                if (IsContent(parser, "DN"))
                    s.DN = Short(parser);
                else if (IsContent(parser, "EstimateCode"))
                    s.EstimateCode = Text(parser);
                else if (IsStart(parser, "OneTubeValvePosition")) {
                    // A new position for each element keeps values from leaking from one to the
                    // next. A missing kvValue stays at 0, which CheckValues then refuses.
                    OneTubeValvePosition p;
                    ReadChildren(parser, QStringLiteral("OneTubeValvePosition"), [&] {
                        if (IsStart(parser, "PositionString"))
                            ReadCatalogueXmlText(parser, p.PositionString);
                        else if (IsContent(parser, "StreamValue"))
                            p.StreamValue = Number(parser);
                        else if (IsContent(parser, "kvValue"))
                            p.kvValue = Number(parser);
                    });
                    s.Positions.push_back(p);
                }
            });
            // The size is added after all its parts have been read, because s is a local object
            // and its positions are still being collected until then.
            AddNamedXMLSize(Sizes, s);
        }
    });
}

// The header carries CurrentVersion and not the Version the item was loaded with, as the fields
// below are laid out in the current form.
void OneTubeValveDBItem::WriteText(TPrintfStringStream &stream)
{
    WriteTextHeader(stream, TextKeywordLine(CurrentVersion, QStringLiteral("; egycsöves szeleptest adatok")));
    WriteCatalogueNameBaseHead(stream, *this, NameBase);
    WriteCatalogueSizeCount(stream, Sizes.size());
    for (const OneTubeValveSubType &s : Sizes) {
        WriteCatalogueText(stream, QStringLiteral("; Méret\tdn\tN\r\n"));
        WriteTabTextField(stream, s.SizeName);
        WriteCatalogueShort(stream, s.DN);
        // The number of positions goes ahead of their rows, so that the reader knows where the
        // rows end and the estimate code begins.
        WriteCatalogueShort(stream, qint16(s.Positions.size()));
        WriteCatalogueText(stream, QStringLiteral("\r\n"));
        for (const OneTubeValvePosition &p : s.Positions) {
            WriteTabTextField(stream, p.PositionString);
            WriteCatalogueFloat(stream, p.StreamValue);
            WriteCatalogueFloat(stream, p.kvValue);
            WriteCatalogueText(stream, QStringLiteral("\r\n"));
        }
        WriteCatalogueQuoted(stream, s.EstimateCode);
        WriteCatalogueText(stream, QStringLiteral("\t; Költségvetés azonosító\r\n\r\n"));
    }
    WriteCatalogueText(stream, QStringLiteral("\r\n"));
}

// The element names must stay equal to the ones ReadXML compares with. Size and position elements
// are opened without content and need their own end tags, the position's before the size's. The
// name returned by OpenItemXML is handed back to CloseItemXML at the end.
void OneTubeValveDBItem::WriteXML(TXMLWriter &writer)
{
    const QString element = OpenItemXML(writer, *this);
    Element(writer, 2, QStringLiteral("NameBase"), NameBase.GetText(), true);
    for (const OneTubeValveSubType &s : Sizes) {
        writer.NewLine(2);
        writer.WriteElement(QStringLiteral("OneTubeValveSubType"), QString(), QString(), false);
        writer.WriteElement(QStringLiteral("SizeName"), QString(), s.SizeName.GetText(), true);
        writer.Tab();
        writer.WriteElement(QStringLiteral("DN"), QString(), QString::number(s.DN), true);
        writer.Tab();
        writer.WriteElement(QStringLiteral("EstimateCode"), QString(), s.EstimateCode, true);
        for (const OneTubeValvePosition &p : s.Positions) {
            writer.NewLine(4);
            writer.WriteElement(QStringLiteral("OneTubeValvePosition"), QString(), QString(), false);
            writer.WriteElement(QStringLiteral("PositionString"), QString(), p.PositionString.GetText(), true);
            writer.Tab();
            writer.WriteElement(QStringLiteral("StreamValue"), QString(), Float(p.StreamValue, 5), true);
            writer.Tab();
            writer.WriteElement(QStringLiteral("kvValue"), QString(), Float(p.kvValue, 5), true);
            writer.WriteEndTag(QStringLiteral("OneTubeValvePosition"));
        }
        writer.WriteEndTag(QStringLiteral("OneTubeValveSubType"));
    }
    CloseItemXML(writer, element);
}

// Sets Version on the item itself, so an item loaded from older data counts as current once it has
// been written.
int OneTubeValveDBItem::WriteStream(MyMemoryStream &stream)
{
    Version = CurrentVersion;
    WriteStreamNameBaseHead(stream, Version, *this, NameBase);
    WriteStreamList(stream, Sizes, [&](const OneTubeValveSubType &s) {
        stream.WriteMultiLanguageText(s.SizeName);
        StreamWriteShort(stream, s.DN);
        stream.WriteString(s.EstimateCode);
        WriteStreamList(stream, s.Positions, [&](const OneTubeValvePosition &p) {
            stream.WriteMultiLanguageText(p.PositionString);
            StreamWriteFloat(stream, p.StreamValue);
            StreamWriteFloat(stream, p.kvValue);
        });
    });
    return 1;
}

// Nothing in the stream names the fields, so types and order must mirror WriteStream exactly; one
// field too many or too few shifts everything after it.
int OneTubeValveDBItem::ReadStream(MyMemoryStream &stream)
{
    ReadStreamNameBaseHead(*this, stream, Version, CurrentVersion, 1, NameBase);
    ReadStreamList(stream, Sizes, [&](OneTubeValveSubType &s) {
        ReadStreamText(stream, s.SizeName);
        StreamReadShort(stream, s.DN);
        stream.ReadString(s.EstimateCode);
        ReadStreamList(stream, s.Positions, [&](OneTubeValvePosition &p) {
            ReadStreamText(stream, p.PositionString);
            StreamReadFloat(stream, p.StreamValue);
            StreamReadFloat(stream, p.kvValue);
        });
    });
    return 1;
}

void OneTubeValveDBItem::FillTree(TreeView &tree) const
{
    FillSizeTree(tree, Name(), Sizes);
}

void OneTubeValveDBItem::CollectEstimateCodes(TCalcCollector &collector) const
{
    CollectSizeEstimateCodes(collector, Sizes, [this](const QString &size) { return GetFullName(size); });
}

// Adds the position names to what the shared helper takes from the base name and the sizes. The
// leading :: is required there, because inside the class the plain name finds this member, which
// takes no argument.
void OneTubeValveDBItem::AddToDictionary() const
{
    AddSizesToDictionary(ItemName, NameBase, Sizes, [](const OneTubeValveSubType &s) {
        for (const OneTubeValvePosition &p : s.Positions)
            ::AddToDictionary(p.PositionString);
    });
}

// The negated test refuses NaN as well. The message names the place and the value, for example
// "DN15: 2: kv = 0". StreamValue is not checked.
void OneTubeValveDBItem::CheckValues() const
{
    for (const OneTubeValveSubType &s : Sizes)
        for (const OneTubeValvePosition &p : s.Positions)
            if (!(p.kvValue > 0))
                RefuseValue(s.GetSizeName() + QStringLiteral(": ") + p.PositionString.GetText() +
                            QStringLiteral(": kv = ") + QString::number(p.kvValue));
}

std::unique_ptr<OneTubeValveDBItem> OneTubeValveDBItem::Find(TDeviceDataModuleForm &store, const QString &name)
{
    return FindStoredItem<OneTubeValveDBItem>(store, name);
}

// Same lookup in the program's own device store.
std::unique_ptr<OneTubeValveDBItem> OneTubeValveDBItem::Find(const QString &name)
{
    return Find(ProgramDeviceStore(), name);
}

// Gives an index into Sizes, negative for an unknown name; the methods below test for that before
// they index.
int OneTubeValveDBItem::FindSize(const QString &name) const
{
    return FindSizeIndex(Sizes, name);
}

double OneTubeValveDBItem::GetStreamValue(const QString &size, const QString &position) const
{
    const int at = FindSize(size);
    return at < 0 ? 0 : Sizes[size_t(at)].GetStreamValue(position);
}

double OneTubeValveDBItem::GetKvValue(const QString &size, const QString &position) const
{
    const int at = FindSize(size);
    return at < 0 ? 0 : Sizes[size_t(at)].GetKvValue(position);
}

// Returns 0 for an unknown size, an unknown position or a kv not above 0, so 0 is no proof of a
// valve without resistance.
double OneTubeValveDBItem::GetPressureLoss(const QString &size, const QString &position, double V,
                                           double rho) const
{
    const int at = FindSize(size);
    return at < 0 ? 0 : Sizes[size_t(at)].GetPressureLoss(position, V, rho);
}

QString OneTubeValveDBItem::GetEstimateCode(const QString &size) const
{
    const int at = FindSize(size);
    return at < 0 ? QString() : Sizes[size_t(at)].EstimateCode;
}

// The base class must be named in the call, since this one-argument method hides the base's
// version.
QString OneTubeValveDBItem::GetFullName(const QString &size) const
{
    return DeviceDBItem::GetFullName(NameBase, size, true);
}

// For a list that already holds one entry, sizes "DN15" and "DN20" land at 1 and 2, and the name
// "dn20" selects 2.
int OneTubeValveDBItem::FillSizeList(QStringList &entries, const QString &size) const
{
    const int first = int(entries.size());
    for (const OneTubeValveSubType &s : Sizes)
        entries << s.GetSizeName();
    return SelectEntryIgnoringCase(entries, first, size);
}

// The result is -1 for a size without positions too, and in both cases the list stays unchanged.
int OneTubeValveDBItem::FillPositionList(QStringList &entries, const QString &size, const QString &position) const
{
    const int at = FindSize(size);
    return at < 0 ? -1 : Sizes[size_t(at)].FillPositionList(entries, position);
}

// An unknown size leaves the position name untouched, so the name is not guaranteed to be valid
// afterwards.
void OneTubeValveDBItem::CheckPositionName(const QString &size, QString &position) const
{
    const int at = FindSize(size);
    if (at >= 0)
        Sizes[size_t(at)].CheckPositionName(position);
}
