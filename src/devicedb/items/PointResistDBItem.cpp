/*
 * Keeps a family of fittings for network nodes in text, XML and binary stream form, and picks the
 * size of it that suits a node's pipes. The kind in ElementType decides, through one table, how
 * many loss coefficients and diameters are read, written and compared, so the readers settle it
 * before they come to those values. FindSizeName looks for an ExactMatch first; failing that,
 * AddReducerCandidates builds trial records with TryReducer, and ConsiderCandidate keeps the best
 * in the caller's record. That record points into the Sizes vector, so its ChosenSize holds only
 * while the vector is unchanged. The two FindNearest methods suggest a wide enough size without
 * using reducers.
 */
#include "PointResistDBItem.h"

#include <algorithm>

#include "ItemCaches.h"
#include "SizeLists.h"

#include "devicedb/core/CalcCollector.h"
#include "devicedb/core/CatalogueXml.h"

#include "core/ItemDictionary.h"
#include "core/Languages.h"
#include "core/ParserStream.h"
#include "core/PrintfStringStream.h"
#include "core/Stream.h"
#include "storage/TreeView.h"

#include <cmath>

using namespace CatalogueXml;

namespace {

// One row per kind. Zetas may not exceed 6 nor DNs 4, the lengths of the Zeta and DN arrays that
// loops fill using these counts.
struct PointResistTypeRow {
    const char *XmlName;
    int Zetas;
    int DNs;
};

// Indexed by PointResistType, so the rows must stay in the order of the enum. The counts are not
// stored in the text or stream forms: changing one shifts every field read after it in existing
// data.
constexpr PointResistTypeRow kPointResistTypes[PointResistTypeCount] = {
    {"restrict", 2, 2}, {"T", 6, 3}, {"Y", 2, 3}, {"cross", 4, 4}, {"distributor", 6, 3},
};

// For each catalogue position, the required position it is compared with;
// tried in this order, which decides ties.
using PointResistArrangement = std::array<int, 4>;
// A T may only swap its two ends, with position 1 staying put; a Y may be turned in all six ways.
// A cross has eight of the 24 orders, those in which positions 0 and 2 still face each other, as
// do 1 and 3. With three legs the fourth entry is filler that callers must not read, so their
// loops stop at the kind's diameter count.
const std::vector<PointResistArrangement> &PointResistArrangements(int type)
{
    static const std::vector<PointResistArrangement> t{{0, 1, 2, 0}, {2, 1, 0, 0}};
    static const std::vector<PointResistArrangement> y{{0, 1, 2, 0}, {0, 2, 1, 0}, {1, 0, 2, 0},
                                            {1, 2, 0, 0}, {2, 0, 1, 0}, {2, 1, 0, 0}};
    static const std::vector<PointResistArrangement> cross{{0, 1, 2, 3}, {0, 3, 2, 1}, {1, 2, 3, 0}, {1, 0, 3, 2},
                                                {2, 3, 0, 1}, {2, 1, 0, 3}, {3, 0, 1, 2}, {3, 2, 1, 0}};
    // The other kinds get an empty list, so a loop over the arrangements simply does not run. It
    // is static because the function returns a reference.
    static const std::vector<PointResistArrangement> none;
    switch (type) {
    case PointResistT:
        return t;
    case PointResistY:
        return y;
    case PointResistCross:
        return cross;
    default:
        return none;
    }
}

// The order of the two ends does not matter: a 50/32 size serves both 50 to 32 and 32 to 50.
bool PointResistNarrowingMatches(const PointResistSubType &s, qint16 a, qint16 b)
{
    return (s.DN[0] == a && s.DN[1] == b) || (s.DN[0] == b && s.DN[1] == a);
}

// ReadXML takes exactly "Yes" as true, so the two must be changed together.
QString PointResistYesNo(bool yes)
{
    return yes ? QStringLiteral("Yes") : QStringLiteral("No");
}

// How a size's legs take a node's pipes: whether every pipe fits (a leg at
// least as wide; a pipe of size 0 fits any leg), how many legs are wider
// than their pipes and the product of (leg / pipe) over those.
struct LegFit {
    bool Fits = true;
    int Wider = 0;
    double Factor = 1;

    void Add(qint16 leg, qint16 pipe)
    {
        // Once a pipe does not fit, Fits stays false, and Wider and Factor stop changing; they
        // mean something only while Fits is true. Legs 50 and 32 on pipes 25 and 32 give Wider 1
        // and Factor 2.
        Fits = Fits && (pipe <= 0 || leg >= pipe);
        if (Fits && pipe > 0 && leg > pipe) {
            ++Wider;
            Factor *= double(leg) / double(pipe);
        }
    }
    // The fewer wider legs, then the smaller product.
    bool NearerThan(const LegFit &other) const
    {
        // Both comparisons are strict, so on a full tie a search keeps the size it found first.
        return Wider < other.Wider || (Wider == other.Wider && Factor < other.Factor);
    }
};

// A distributor's circuits and its legs, each as (branch of the size, pipe),
// as the node's connection mode reads them; false for an unknown mode.
bool DistributorLegs(const PointResistRequired &required, int &rounds, std::vector<std::pair<int, qint16>> &legs)
{
    const int pipes = required[4];
    switch (required[3]) {
    case 0:
        rounds = pipes - 1;
        legs = {{0, required[0]}, {1, required[1]}};
        return true;
    case 1:
        rounds = pipes;
        legs = {{1, required[0]}, {1, required[1]}};
        return true;
    case 2:
        rounds = pipes - 2;
        legs = {{0, required[0]}, {1, required[1]}, {2, required[2]}};
        return true;
    default:
        return false;
    }
}

} // namespace

// An unknown kind counts 0, so loops over the coefficients do nothing instead of reading past the
// table.
int PointResistZetaCount(int type)
{
    return type >= 0 && type < PointResistTypeCount ? kPointResistTypes[type].Zetas : 0;
}

int PointResistDNCount(int type)
{
    return type >= 0 && type < PointResistTypeCount ? kPointResistTypes[type].DNs : 0;
}

QString PointResistTypeXmlName(int type)
{
    return type >= 0 && type < PointResistTypeCount ? QString::fromLatin1(kPointResistTypes[type].XmlName) : QString();
}

// The index found is the value of PointResistType, which works because the table follows the enum.
// The comparison is case-sensitive: "t" is not "T".
int PointResistTypeOfXmlName(const QString &name)
{
    for (int i = 0; i < PointResistTypeCount; ++i)
        if (name == QLatin1String(kPointResistTypes[i].XmlName))
            return i;
    return -1;
}

// --- Reducers ------------------------------------------------------------------------

PointResistWithReducers::PointResistWithReducers(const QString &sizeName, const QString &reducerItemName)
    : SizeName(sizeName), ReducerItemName(reducerItemName)
{
}

// TryReducer only appends sizes and multiplies the factor, so a record used again without this
// would carry over the reducers of the node before. ReducerItemName survives, which is why
// FindSizeName sets it again for a distributor.
void PointResistWithReducers::Reset()
{
    SizeName.clear();
    ChosenSize = nullptr;
    Factor = 1;
    ReducerSizes.clear();
}

bool PointResistWithReducers::TryReducer(qint16 from, qint16 to, const PointResistDBItem &reducer)
{
    // Equal diameters succeed before the check for 0, so a leg and a pipe that are both 0 need no
    // reducer.
    if (from == to)
        return true;
    // A pipe of no diameter takes no reducer (and the factor would divide by it).
    if (from <= 0 || to <= 0)
        return false;
    // One piece must bridge the whole step, since reducers are not chained: 50 to 25 needs a 50/25
    // size even if 50/32 and 32/25 exist. The first match in catalogue order is taken, and the
    // factor is multiplied by 50 / 25 = 2.
    for (const PointResistSubType &s : reducer.Sizes) {
        if (!PointResistNarrowingMatches(s, from, to))
            continue;
        ReducerSizes << s.GetSizeName();
        Factor = float(double(Factor) * double(from) / double(to));
        return true;
    }
    return false;
}

void PointResistWithReducers::ConsiderCandidate(const PointResistWithReducers &candidate)
{
    // Factor 1 marks a record without a candidate, because each reducer from a wider leg to a
    // narrower pipe raises it above 1. On an equal count and factor the earlier candidate stays,
    // so catalogue and arrangement order decide.
    if (Factor == 1 || candidate.GetReducerCount() < GetReducerCount() ||
        (candidate.GetReducerCount() == GetReducerCount() && candidate.Factor < Factor))
        *this = candidate;
}

QString PointResistWithReducers::GetReducersText() const
{
    // The text begins with the separator, so it can be put straight after the fitting's size name;
    // without reducers it is empty.
    QString text;
    for (const QString &size : ReducerSizes)
        text += QStringLiteral(" + ") + size;
    return text;
}

std::vector<PointResistReducerLine> PointResistWithReducers::BillOfMaterialsLines(
    const std::function<const PointResistDBItem *(const QString &)> &lookup) const
{
    std::vector<PointResistReducerLine> lines;
    if (ReducerSizes.isEmpty() || ReducerItemName.isEmpty())
        return lines;
    // An empty std::function would throw when called, so it is treated like a family that was not
    // found.
    const PointResistDBItem *reducer = lookup ? lookup(ReducerItemName) : nullptr;
    if (!reducer)
        return lines;
    // Equal reducers are not merged: two of the same size give two lines, each with the default
    // quantity of 1.
    for (const QString &size : ReducerSizes) {
        PointResistReducerLine line;
        line.FullName = reducer->GetFullName(size);
        line.ItemName = reducer->Name();
        line.Unit = Languages().TextOrKey(QStringLiteral("IDS_NUMBEROFPIECES"));
        line.EstimateCode = reducer->GetEstimateCode(size);
        lines.push_back(line);
    }
    return lines;
}

// --- Item ------------------------------------------------------------------------------

PointResistDBItem::PointResistDBItem(const QString &name, const QString &path) : DeviceDBItem(ItemType, name, path)
{
}

// The fields must be read in the order WriteText writes them. The kind comes before the
// coefficients and sizes because it fixes their number: a T has 6 coefficients and 3 diameters per
// size, while a distributor also has its number of circuits ahead of the diameters.
void PointResistDBItem::ReadText(TParserStream &parser, qint16 version)
{
    if (version < 0 || version > CurrentVersion)
        TextVersionError(parser);
    Version = version;
    // Version 0 has no name base; versions 1 and 2 are read alike.
    ReadParserText(parser, HomePage);
    if (version != 0)
        ReadParserText(parser, NameBase);
    parser >> ElementType;
    if (ElementType < 0 || ElementType >= PointResistTypeCount)
        TextVersionError(parser);
    // Clears all six places, as a kind with fewer coefficients fills only the first ones.
    Zeta = {};
    for (int i = 0; i < PointResistZetaCount(ElementType); ++i)
        parser >> Zeta[size_t(i)];
    parser >> Listing;
    ReadParserList(parser, Sizes, [&](PointResistSubType &s) {
        ReadParserText(parser, s.SizeName);
        ReadParserText(parser, s.FullName);
        if (ElementType == PointResistDistributor)
            parser >> s.NumOfRounds;
        for (int k = 0; k < PointResistDNCount(ElementType); ++k)
            parser >> s.DN[size_t(k)];
        parser >> s.EstimateCode;
    });
}

// Returns true only at the item's own end tag, with the full number of coefficients read. Input
// that ends earlier, or a header that cannot be read, gives false.
bool PointResistDBItem::ReadXML(XmlPullParser &parser)
{
    parser.Normalize = true;
    // The element's name and attributes are taken before Scan moves the parser on; the name is
    // needed later to recognise the matching end tag.
    const QString element = parser.CurName();
    const QString type = parser.Attribute(QStringLiteral("Type"));
    const int typeIndex = PointResistTypeOfXmlName(type);
    // The text reader refuses an unknown kind as well.
    if (typeIndex < 0)
        RaiseCatalogueError(QStringLiteral("IDS_XMLPARSERERROR+17"), {type});
    ElementType = qint16(typeIndex);
    // Any value other than "Yes", or a missing attribute, switches listing off.
    Listing = parser.Attribute(QStringLiteral("Listing")) == QLatin1String("Yes") ? 1 : 0;
    Version = CurrentVersion;
    Zeta = {};
    // Sizes are appended one by one below, so those of an earlier read must go first.
    Sizes.clear();
    const int zetas = PointResistZetaCount(ElementType);
    const int dns = PointResistDNCount(ElementType);
    int zetaCount = 0;
    while (parser.Scan()) {
        if (parser.CurPartType() == XmlPullParser::ptEmptyTag)
            continue;
        if (IsStart(parser, "ItemHeader")) {
            if (!ReadXMLHeader(parser))
                return false;
        } else if (IsStart(parser, "PointResistSubType")) {
            PointResistSubType s;
            int dnCount = 0;
            ReadXMLSizeParts(parser, QStringLiteral("PointResistSubType"), s, [&] {
                if (IsStart(parser, "FullName"))
                    ReadCatalogueXmlText(parser, s.FullName);
                else if (IsContent(parser, "DN")) {
                    // Diameters have no index in the XML; their order of appearance gives the
                    // position. Checking before storing keeps the index inside the array, and the
                    // check after the size catches too few.
                    if (dnCount >= dns)
                        RaiseCatalogueError(QStringLiteral("IDS_XMLPARSERERROR+8"), {s.FullName.GetText()});
                    s.DN[size_t(dnCount++)] = Short(parser);
                } else if (IsContent(parser, "NumOfRounds"))
                    s.NumOfRounds = Short(parser);
                else if (IsContent(parser, "EstimateCode"))
                    s.EstimateCode = Text(parser);
            });
            if (dnCount != dns)
                RaiseCatalogueError(QStringLiteral("IDS_XMLPARSERERROR+8"), {s.FullName.GetText()});
            Sizes.push_back(s);
        } else if (IsStart(parser, "NameBase")) {
            ReadXMLNameBase(parser, NameBase);
        } else if (IsContent(parser, "ResistValue")) {
            if (zetaCount >= zetas)
                RaiseCatalogueError(QStringLiteral("IDS_XMLPARSERERROR+7"), {Name()});
            Zeta[size_t(zetaCount++)] = Number(parser);
        } else if (IsEnd(parser, element)) {
            if (zetaCount != zetas)
                RaiseCatalogueError(QStringLiteral("IDS_XMLPARSERERROR+7"), {Name()});
            return true;
        }
    }
    return false;
}

// Writes the current version whatever version was read, so an item from a version 0 text gains the
// name base field. The order of fields has to stay in step with ReadText.
void PointResistDBItem::WriteText(TPrintfStringStream &stream)
{
    WriteTextHeader(stream, TextKeywordLine(CurrentVersion, QStringLiteral("; cső adatok")));
    WriteCatalogueNameBaseHead(stream, *this, NameBase);
    WriteCatalogueShort(stream, ElementType);
    WriteCatalogueText(stream, QStringLiteral("\t; Elem típusjele (0:szűkítés, 1:T, 2:Y, 3:kereszt, 4:osztó)\r\n"));
    for (int i = 0; i < PointResistZetaCount(ElementType); ++i) {
        WriteCatalogueFloat(stream, Zeta[size_t(i)]);
        if (i == 0)
            WriteCatalogueText(stream, QStringLiteral("\t; zeta értékek\r\n"));
    }
    WriteCatalogueShort(stream, Listing);
    WriteCatalogueText(stream, QStringLiteral("\t; listázandó?\r\n"));
    WriteCatalogueSizeCount(stream, Sizes.size());
    WriteCatalogueText(stream, QStringLiteral("; Méret\tdn vektor\tköltségvetés azonosító\r\n;\t[mm]\r\n"));
    for (const PointResistSubType &s : Sizes) {
        WriteTabTextField(stream, s.SizeName);
        WriteTabTextField(stream, s.FullName);
        if (ElementType == PointResistDistributor)
            WriteCatalogueShort(stream, s.NumOfRounds);
        for (int k = 0; k < PointResistDNCount(ElementType); ++k)
            WriteCatalogueShort(stream, s.DN[size_t(k)]);
        WriteCatalogueQuoted(stream, s.EstimateCode);
        WriteCatalogueText(stream, QStringLiteral("\r\n"));
    }
    WriteCatalogueText(stream, QStringLiteral("\r\n\r\n"));
}

void PointResistDBItem::WriteXML(TXMLWriter &writer)
{
    const QString attributes = XmlAttributeText(QStringLiteral("Type"), PointResistTypeXmlName(ElementType)) +
                               XmlAttributeText(QStringLiteral("Listing"), PointResistYesNo(Listing != 0));
    // The element name returned here is handed to CloseItemXML at the end, so that the two tags
    // match.
    const QString element = OpenItemXML(writer, *this, attributes.trimmed());
    writer.NewLine(2);
    // An empty name base is left out, as is an empty full name of a size; the reader then finds no
    // element and leaves the field as it was.
    if (!NameBase.GetText().isEmpty())
        writer.WriteElement(QStringLiteral("NameBase"), QString(), NameBase.GetText(), true, true);
    for (int i = 0; i < PointResistZetaCount(ElementType); ++i)
        writer.WriteElement(QStringLiteral("ResistValue"), QString(), Float(Zeta[size_t(i)], 5), true);
    for (const PointResistSubType &s : Sizes) {
        writer.NewLine(2);
        writer.WriteElement(QStringLiteral("PointResistSubType"), QString(), QString(), false);
        writer.WriteElement(QStringLiteral("SizeName"), QString(), s.SizeName.GetText(), true);
        if (!s.FullName.GetText().isEmpty()) {
            writer.Tab();
            writer.WriteElement(QStringLiteral("FullName"), QString(), s.FullName.GetText(), true);
        }
        if (ElementType == PointResistDistributor) {
            writer.Tab();
            writer.WriteElement(QStringLiteral("NumOfRounds"), QString(), QString::number(s.NumOfRounds), true);
        }
        // Exactly the kind's number of DN elements is written, zeros included, because ReadXML
        // refuses a size with more or fewer.
        for (int k = 0; k < PointResistDNCount(ElementType); ++k) {
            writer.Tab();
            writer.WriteElement(QStringLiteral("DN"), QString(), QString::number(s.DN[size_t(k)]), true);
        }
        writer.Tab();
        writer.WriteElement(QStringLiteral("EstimateCode"), QString(), s.EstimateCode, true);
        writer.WriteEndTag(QStringLiteral("PointResistSubType"));
    }
    CloseItemXML(writer, element);
}

int PointResistDBItem::WriteStream(MyMemoryStream &stream)
{
    // The version is raised before the head is written, since the head stores it and the fields
    // that follow are in the current layout.
    Version = CurrentVersion;
    WriteStreamNameBaseHead(stream, Version, *this, NameBase);
    StreamWriteShort(stream, ElementType);
    for (int i = 0; i < PointResistZetaCount(ElementType); ++i)
        StreamWriteFloat(stream, Zeta[size_t(i)]);
    StreamWriteShort(stream, Listing);
    WriteStreamList(stream, Sizes, [&](const PointResistSubType &s) {
        stream.WriteMultiLanguageText(s.SizeName);
        stream.WriteMultiLanguageText(s.FullName);
        if (ElementType == PointResistDistributor)
            StreamWriteShort(stream, s.NumOfRounds);
        for (int k = 0; k < PointResistDNCount(ElementType); ++k)
            StreamWriteShort(stream, s.DN[size_t(k)]);
        stream.WriteString(s.EstimateCode);
    });
    return 1;
}

// Mirrors WriteStream field by field. As the stream holds no count of coefficients or diameters, a
// wrong kind would misplace everything behind it; hence the kind is checked before any loop uses
// it.
int PointResistDBItem::ReadStream(MyMemoryStream &stream)
{
    ReadStreamVersion(*this, stream, Version, CurrentVersion, 2);
    ReadStreamText(stream, HomePage);
    if (Version != 0)
        ReadStreamText(stream, NameBase);
    StreamReadShort(stream, ElementType);
    if (ElementType < 0 || ElementType >= PointResistTypeCount)
        RefuseValue(QStringLiteral("Type = ") + QString::number(ElementType));
    Zeta = {};
    for (int i = 0; i < PointResistZetaCount(ElementType); ++i)
        StreamReadFloat(stream, Zeta[size_t(i)]);
    StreamReadShort(stream, Listing);
    ReadStreamList(stream, Sizes, [&](PointResistSubType &s) {
        ReadStreamText(stream, s.SizeName);
        ReadStreamText(stream, s.FullName);
        if (ElementType == PointResistDistributor)
            StreamReadShort(stream, s.NumOfRounds);
        for (int k = 0; k < PointResistDNCount(ElementType); ++k)
            StreamReadShort(stream, s.DN[size_t(k)]);
        stream.ReadString(s.EstimateCode);
    });
    return 1;
}

void PointResistDBItem::FillTree(TreeView &tree) const
{
    FillSizeTree(tree, Name(), Sizes);
}

void PointResistDBItem::CollectEstimateCodes(TCalcCollector &collector) const
{
    // The full names come through GetFullName, so a size without a name of its own gets the one
    // built from the name base.
    CollectSizeEstimateCodes(collector, Sizes, [this](const QString &size) { return GetFullName(size); });
}

void PointResistDBItem::AddToDictionary() const
{
    // The leading :: is needed, because inside the class the plain name finds this method, which
    // takes no argument.
    AddSizesToDictionary(ItemName, NameBase, Sizes,
                         [](const PointResistSubType &s) { ::AddToDictionary(s.FullName); });
}

void PointResistDBItem::CheckValues() const
{
    // A size is chosen by comparing its diameters with the pipes' and the
    // reducer factor divides by them: a used diameter of 0 would fit pipes
    // whose size is unknown. The distributor's third diameter (the through
    // connection) may be left 0.
    for (const PointResistSubType &s : Sizes)
        for (int k = 0; k < PointResistDNCount(ElementType); ++k) {
            if (ElementType == PointResistDistributor && k == 2)
                continue;
            // Negative diameters are refused along with 0. The message counts from 1, so DN[0]
            // appears as DN1.
            if (!(s.DN[size_t(k)] > 0))
                RefuseValue(s.GetSizeName() + QStringLiteral(": DN") + QString::number(k + 1) + QStringLiteral(" = ") +
                            QString::number(s.DN[size_t(k)]));
        }
}

int PointResistDBItem::FindSubType(const QString &name) const
{
    return FindSizeIndex(Sizes, name);
}

// A name is found in steps: an unknown size is named after the item, a known size without a full
// name after the name base, and only otherwise is the size's own full name used.
QString PointResistDBItem::GetFullName(const QString &size) const
{
    const int at = FindSubType(size);
    if (at < 0)
        return DeviceDBItem::GetFullName(ItemName, size, true);
    const PointResistSubType &s = Sizes[size_t(at)];
    if (s.FullName.GetText().isEmpty())
        return DeviceDBItem::GetFullName(NameBase, size, true);
    return DeviceDBItem::GetFullName(s.FullName, size, false);
}

QString PointResistDBItem::GetEstimateCode(const QString &name) const
{
    const int at = FindSubType(name);
    return at < 0 ? QString() : Sizes[size_t(at)].EstimateCode;
}

int PointResistDBItem::FillSizeCombo(QStringList &entries, bool withAuto, const QString &selected) const
{
    return FillSizeComboEntries(entries, Sizes, withAuto, selected);
}

// The default lookup of FindSizeName; a caller can pass another function to search for reducers
// elsewhere than in the shared cache.
const PointResistDBItem *PointResistDBItem::CachedReducer(const QString &name)
{
    return PointResistCache().Get(name);
}

// Reads only the entries of required that the kind uses, and needs equality throughout, with no
// allowance for a pipe of size 0.
bool PointResistDBItem::ExactMatch(const PointResistSubType &size, int type, const PointResistRequired &required)
{
    switch (type) {
    case PointResistNarrowing:
        return PointResistNarrowingMatches(size, required[0], required[1]);
    case PointResistT:
        // The middle diameter is fixed and the ends may swap: a 50/25/40 size matches pipes 40,
        // 25, 50 but not 25, 50, 40.
        return size.DN[1] == required[1] && ((size.DN[0] == required[0] && size.DN[2] == required[2]) ||
                                             (size.DN[0] == required[2] && size.DN[2] == required[0]));
    case PointResistY:
    case PointResistCross: {
        const int n = PointResistDNCount(type);
        for (const PointResistArrangement &a : PointResistArrangements(type)) {
            bool all = true;
            for (int i = 0; i < n && all; ++i)
                all = size.DN[size_t(i)] == required[size_t(a[size_t(i)])];
            if (all)
                return true;
        }
        return false;
    }
    case PointResistDistributor: {
        int rounds = 0;
        std::vector<std::pair<int, qint16>> legs;
        // The number of circuits must be equal here, while FindNearestDistributorSize also accepts
        // more. An unknown connection mode matches no size.
        if (!DistributorLegs(required, rounds, legs) || size.NumOfRounds != rounds)
            return false;
        return std::all_of(legs.begin(), legs.end(),
                           [&](const auto &leg) { return size.DN[size_t(leg.first)] == leg.second; });
    }
    default:
        return false;
    }
}

// Tries one size in every arrangement and offers best each one that reducers can complete. A
// 50/50/50 T on pipes 50, 32 and 40 needs 50/32 and 50/40, giving 50/32 * 50/40 = 1.953. The
// caller must keep size alive as long as best, which may store its address.
void PointResistDBItem::AddReducerCandidates(const PointResistSubType &size, int type,
                                             const PointResistRequired &required, const PointResistDBItem &reducer,
                                             PointResistWithReducers &best)
{
    if (type != PointResistT && type != PointResistY && type != PointResistCross)
        return;
    const int n = type == PointResistCross ? 4 : 3;
    // Once a size is chosen, another is worth trying only if at least one diameter is smaller than
    // the chosen one's at the same position.
    if (best.ChosenSize) {
        bool smaller = false;
        for (int i = 0; i < n; ++i)
            smaller = smaller || size.DN[size_t(i)] < best.ChosenSize->DN[size_t(i)];
        if (!smaller)
            return;
    }
    for (const PointResistArrangement &a : PointResistArrangements(type)) {
        bool fits = true;
        for (int i = 0; i < n && fits; ++i)
            fits = size.DN[size_t(i)] >= required[size_t(a[size_t(i)])];
        // Reducers here only narrow from the fitting to the pipe. Without this test, TryReducer
        // would also accept a pipe wider than its leg, as it matches in both directions, and the
        // factor would fall below 1.
        if (!fits)
            continue;
        PointResistWithReducers candidate(size.GetSizeName(), reducer.Name());
        candidate.ChosenSize = &size;
        bool all = true;
        for (int i = 0; i < n && all; ++i)
            all = candidate.TryReducer(size.DN[size_t(i)], required[size_t(a[size_t(i)])], reducer);
        // A candidate with any leg left unsolved is dropped whole, so best never holds half a set
        // of reducers from here.
        if (all)
            best.ConsiderCandidate(candidate);
    }
}

// Each size is rated in every arrangement, as turning it can improve the fit. A 50/25/40 T on
// pipes 40, 25 and 32 has two wider legs as it stands, but with its ends swapped only one, 50 on
// 32, with a factor of 1.5625.
QString PointResistDBItem::FindNearestLargerSizeName(const PointResistRequired &required) const
{
    if (ElementType != PointResistT && ElementType != PointResistY && ElementType != PointResistCross)
        return {};
    // Only the first n entries are diameters to fit for these kinds, so the check for missing
    // sizes must not look at the rest.
    const int n = PointResistDNCount(ElementType);
    // Nothing to fit when no pipe at the node has a size.
    if (std::all_of(required.begin(), required.begin() + n, [](qint16 d) { return d <= 0; }))
        return {};
    const PointResistSubType *best = nullptr;
    LegFit bestFit;
    for (const PointResistSubType &s : Sizes)
        for (const PointResistArrangement &a : PointResistArrangements(ElementType)) {
            LegFit fit;
            for (int i = 0; i < n && fit.Fits; ++i)
                fit.Add(s.DN[size_t(i)], required[size_t(a[size_t(i)])]);
            if (!fit.Fits)
                continue;
            if (!best || fit.NearerThan(bestFit)) {
                best = &s;
                bestFit = fit;
            }
        }
    return best ? best->GetSizeName() : QString();
}

QString PointResistDBItem::FindNearestDistributorSize(const PointResistRequired &required) const
{
    if (ElementType != PointResistDistributor)
        return {};
    // The circuits and the branches the connection mode asks for, as the
    // exact match reads them.
    int rounds = 0;
    std::vector<std::pair<int, qint16>> legs;
    if (!DistributorLegs(required, rounds, legs))
        return {};
    const PointResistSubType *best = nullptr;
    int bestExtra = 0;
    LegFit bestFit;
    for (const PointResistSubType &s : Sizes) {
        if (s.NumOfRounds < rounds)
            continue;
        LegFit fit;
        for (const auto &[branch, pipe] : legs)
            fit.Add(s.DN[size_t(branch)], pipe);
        if (!fit.Fits)
            continue;
        // Spare circuits weigh more than diameters: when 5 are asked for, a size with 6 and a
        // wider trunk beats one with 7 and exact branches.
        const int extra = s.NumOfRounds - rounds;
        if (!best || extra < bestExtra || (extra == bestExtra && fit.NearerThan(bestFit))) {
            best = &s;
            bestExtra = extra;
            bestFit = fit;
        }
    }
    if (!best)
        return {};
    // For a size named D6 with trunk 50 and six outlets of 20 this gives "D6 (50-[6*20])", which
    // is more than the bare size name that FindSubType looks up.
    return best->GetSizeName() + QStringLiteral(" (") + QString::number(best->DN[0]) + QStringLiteral("-[") +
           QString::number(best->NumOfRounds) + QLatin1Char('*') + QString::number(best->DN[1]) + QStringLiteral("])");
}

// The first exact size settles the search, as every path after the match returns. Only when there
// is none are larger sizes with reducers tried, and those need both a record and a narrowing
// family.
QString PointResistDBItem::FindSizeName(const PointResistRequired &required, const std::vector<qint16> *outlets,
                                        const QString &reducerItemName, PointResistWithReducers *record,
                                        const ReducerLookup &lookup) const
{
    if (record)
        record->Reset();
    // A distributor size has one outlet diameter, compared with required[1], so each outlet that
    // differs from it needs a reducer of its own.
    bool mixed = false;
    if (ElementType == PointResistDistributor && outlets)
        for (qint16 d : *outlets)
            mixed = mixed || d != required[1];
    // The family is looked up only when a reducer is needed. One of another kind is refused,
    // because TryReducer takes DN[0] and DN[1] as the two ends of a narrowing piece.
    const auto narrowingReducer = [&]() -> const PointResistDBItem * {
        if (reducerItemName.isEmpty() || !lookup)
            return nullptr;
        const PointResistDBItem *reducer = lookup(reducerItemName);
        return reducer && reducer->ElementType == PointResistNarrowing ? reducer : nullptr;
    };
    for (const PointResistSubType &s : Sizes) {
        if (!ExactMatch(s, ElementType, required))
            continue;
        if (!mixed)
            return s.GetSizeName();
        const PointResistDBItem *reducer = narrowingReducer();
        // The outlets' reducers are kept in the node's record; without one
        // there is nowhere to keep them.
        if (!reducer || !record)
            return {};
        record->ReducerItemName = reducerItemName;
        // Outlets equal to required[1] are skipped. With 20 as that diameter, outlets 20, 16 and
        // 16 put two 20/16 reducers in the record and make its factor 1.25 * 1.25 = 1.5625.
        for (qint16 d : *outlets)
            if (d != required[1] && !record->TryReducer(required[1], d, *reducer))
                return {};
        return s.GetSizeName();
    }
    if (ElementType != PointResistNarrowing && record) {
        if (const PointResistDBItem *reducer = narrowingReducer()) {
            for (const PointResistSubType &s : Sizes)
                AddReducerCandidates(s, ElementType, required, *reducer, *record);
            // The factor is still 1 after the reset when no candidate was taken, which is also the
            // case for a distributor, since AddReducerCandidates ignores that kind.
            if (record->Factor > 1)
                return record->SizeName;
        }
    }
    return {};
}
