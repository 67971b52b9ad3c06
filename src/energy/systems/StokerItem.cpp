/*
 * Models one generator of a heating, hot water, air heating or cooling system, from its table
 * values to its energy use, list row and stored form. Accumulate refreshes the table values and
 * the carrier and adds the generator's weighted factors to the caller's sums. CalcConsumption then
 * turns a need into QFinal and consumption entries, and AddToTable reports from that QFinal, so it
 * has to come after. Stream and XML readers finish a complete entry with CheckRanges, which the
 * lookups rely on.
 */
#include "EnergyXmlValues.h"
#include "StokerItem.h"

#include "AllowedFuels.h"
#include "EnergyConsumption.h"
#include "EnergySourceTypes.h"
#include "SystemLossFit.h"

#include "core/KeyedTexts.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ParseValue.h"
#include "core/Stream.h"
#include "core/XmlNodeHelpers.h"
#include "platform/XmlPullParser.h"
#include "reports/columns/CellFormat.h"
#include "storage/ProjektOptions.h"

#include <QDebug>

namespace {

// Gives the start of a text key to which GetDescription appends the row number, so CkType 3 of a
// heating generator becomes IDS_BOYLERTYPES+3. Air heaters share the heating list. An empty prefix
// means the kind has no list.
QString StokerListPrefix(int type)
{
    switch (type) {
    case TStokerItem::Heating:
    case TStokerItem::AiringHeater:
    case TStokerItem::AiringHeaterNoAux:
        return QStringLiteral("IDS_BOYLERTYPES+");
    case TStokerItem::WaterHeating:
    case TStokerItem::WaterHeatingNoAux:
        return QStringLiteral("IDS_WATERBOYLERTYPES+");
    case TStokerItem::Cooler:
    case TStokerItem::CoolerNoAux:
        return QStringLiteral("IDS_COOLERTYPES+");
    default:
        return QString();
    }
}

} // namespace

int EnergyCalculationNorm(const TProjektOptions *options)
{
    return options ? options->Energetic.EPBDCalculationNorm : 0;
}

bool TStokerItem::IsHeatPump() const
{
    return !IsCooler() && Ck > 0 && Ck <= 0.37f;
}

// Table family for Ck, or -1 for a kind without tables; SetTableValues and CheckRanges test for
// the negative value before any lookup. The qkv family, where there is one, is the next number: 0
// and 1, 7 and 8, 14 and 15.
int TStokerItem::CkFamily() const
{
    switch (Type) {
    case Heating:
    case AiringHeater:
    case AiringHeaterNoAux:
        return 0;
    case WaterHeating:
    case WaterHeatingNoAux:
        return 7;
    case Cooler:
    case CoolerNoAux:
        return 14;
    default:
        return -1;
    }
}

// The NoAux kinds have a Ck family but no qkv family, which makes SetTableValues set their qkv to
// 0.
int TStokerItem::QkvFamily() const
{
    switch (Type) {
    case Heating:
    case AiringHeater:
        return 1;
    case WaterHeating:
        return 8;
    case Cooler:
        return 15;
    default:
        return -1;
    }
}

// Overwrites Ck and qkv from the tables for the given area. User-defined generators and kinds
// without tables keep the values they hold.
void TStokerItem::SetTableValues(int mode, double area)
{
    if (UserDefined != 0 || CkFamily() < 0)
        return;
    Ck = GetSystemLossFit(mode, CkFamily(), CkType, area);
    qkv = QkvFamily() < 0 ? 0.0f : GetSystemLossFit(mode, QkvFamily(), CkType, area);
}

// Adds to the sums without clearing them, so the caller starts them at zero and calls this once
// per generator. It also changes the generator itself. With Share 0.6, a primary factor of 1 and
// Ck 1.1, a grows by 0.66.
void TStokerItem::Accumulate(int mode, double area, float &shareSum, float &a, float &b, float &c, int norm,
                             const TProjektOptions *options)
{
    SetTableValues(mode, area);
    int type = EnergySourceType;
    // The substitution may replace the carrier, so type is stored back afterwards. It has to run
    // before the sums, which use the new multiplier.
    PrimerEnergyMultiplier = SubstituteEnergySource(options, norm, type, PrimerEnergyMultiplier, SusFactor);
    EnergySourceType = qint16(type);
    shareSum += Share;
    a += Share * PrimerEnergyMultiplier * Ck;
    b += Share * qkv;
    c += GetWeightedFactor(options && options->Energetic.CoolingInSus != 0);
}

// Weights the renewable factor by share and Ck. Below a Ck of 1 the rest of the heat counts in
// full: Share 0.5, Ck 0.25 and SusFactor 0.1 give 0.5 * (0.025 + 0.75) = 0.3875. This holds for
// any Ck under 1, not just within the heat pump limit. A cooler gets that rest only when
// coolingInSus is set.
float TStokerItem::GetWeightedFactor(bool coolingInSus) const
{
    if (IsCooler() && !coolingInSus)
        return Share * SusFactor * Ck;
    if (Ck < 1)
        return Share * (Ck * SusFactor + (1 - Ck));
    return Share * SusFactor * Ck;
}

// Splits the need by share and books the energy by carrier. A need of 1000 with Share 0.6 and Ck
// 0.3 gives a QFinal of 600, of which 180 goes to the carrier and 420 to ambient heat.
void TStokerItem::CalcConsumption(float need, TEnergyConsumption &record, int norm)
{
    // Clearing QFinal keeps AddToTable from reporting the amount of an earlier run.
    if (need <= 0) {
        QFinal = 0;
        return;
    }
    QFinal = need * Share;
    record.AddConsumption(EnergySourceType, QFinal * Ck, PrimerEnergyMultiplier);
    if (IsHeatPump())
        record.AddConsumption(EnergySource::AmbientHeat, (1 - Ck) * QFinal, 1.0f);
    // Electricity produced is booked as a negative consumption, which lowers the total. The
    // efficiency is a percentage of QFinal: 30 with a QFinal of 600 books -180.
    if (IsCogenerating())
        record.AddConsumption(EnergySource::Electric, -QFinal * CogenerativEfficiency / 100,
                              GetPrimaryEnergyFactor(EnergySource::Electric, norm, 0));
}

// Depends on the QFinal left by CalcConsumption or read from a file. A carrier without a group
// adds no row of its own, but the heat pump and cogeneration rows are still added. The cogenerated
// amount is positive here, unlike in CalcConsumption.
void TStokerItem::AddToTable(TEnergyConsumption &record) const
{
    if (QFinal * Ck <= 0)
        return;
    const int group = GetEnergySourceGroup(EnergySourceType);
    if (group >= 0)
        record.AddTableItem(qint16(group), QFinal * Ck, GetEnergySourceGroupFactor(EnergySourceType), 0);
    if (IsHeatPump())
        record.AddTableItem(14, (1 - Ck) * QFinal, 1.0f, 0);
    if (IsCogenerating())
        record.AddTableItem(15, CogenerativEfficiency * QFinal / 100, 1.0f, 18);
}

// Carrier 0 and list row 0 are valid choices; negative means none chosen. A user-defined generator
// needs no list row.
bool TStokerItem::IsComplete() const
{
    return EnergySourceType >= 0 && Share > 0 && (UserDefined != 0 || CkType >= 0);
}

// A user-defined generator may still hold an old list row, so -1 is passed in its place.
bool TStokerItem::IsFuelAllowed(const TAllowedFuelLists &lists) const
{
    return IsEnergySourceAllowed(lists, Type, UserDefined != 0 ? -1 : CkType, EnergySourceType);
}

bool TStokerItem::IsFuelAllowed() const
{
    return IsFuelAllowed(CurrentAllowedFuelLists());
}

QString TStokerItem::GetDescription() const
{
    if (UserDefined != 0)
        return TranslateFreeText(CkDescription);
    const QString prefix = StokerListPrefix(Type);
    return prefix.isEmpty() || CkType < 0 ? QString() : Tr(prefix + QString::number(CkType));
}

// The first visible column fills the caption and the others become sub-items in order. If column 0
// is hidden and 1 and 2 are shown, the share is the caption and the carrier name the only
// sub-item. Without a format the row stays as it was.
void TStokerItem::FillListItem(TListItem &row, const TListHeaderFormat *format) const
{
    if (!format)
        return;
    bool first = true;
    for (int p = 0; p < format->ColumnCount(); ++p) {
        const TListHeaderFormatCol *column = format->GetColumn(p);
        if (!column || !column->Visible)
            continue;
        const QString text = GetColumnText(*column);
        if (first)
            row.Caption = text;
        else
            row.SubItems.append(text);
        first = false;
    }
}

QString TStokerItem::GetColumnText(const TListHeaderFormatCol &column) const
{
    const int group = GetEnergySourceGroup(EnergySourceType);
    switch (column.ID) {
    case 0:
        return GetDescription();
    case 1:
        return FormatValue(column, Share);
    case 2:
        return EnergySourceTypeName(EnergySourceType);
    case 3:
        return FormatValue(column, PrimerEnergyMultiplier);
    case 4:
        return FormatValue(column, Ck);
    case 5:
        return FormatValue(column, qkv);
    case 6:
        return FormatValue(column, SusFactor);
    case 7:
        return (Flags & Cogeneration) != 0 ? FormatValue(column, CogenerativEfficiency) : QString();
    case 8:
        return FormatValue(column, GetEnergySourceGroupFactor(EnergySourceType));
    case 9:
    case 10:
    case 11:
        // A carrier without a group has no factors to show.
        if (group < 0)
            return QString();
        // Column IDs 9 to 11 map to categories 0 to 2, and the last is shown multiplied by 1000.
        return FormatValue(column, GetCategoryFactor(nullptr, group, column.ID - 9) * (column.ID == 11 ? 1000 : 1));
    default:
        return QString();
    }
}

void WriteStokerChunks(MyMemoryStream &stream, const QList<TStokerItem> &entries, qint16 tag)
{
    for (const TStokerItem &s : entries) {
        const qint64 chunk = StreamBeginChunk(stream, tag);
        s.WriteStream(stream);
        StreamEndChunk(stream, chunk);
    }
}

// The returned reference points into the list, so appending another entry can make it invalid.
TStokerItem &ReadStokerChunk(MyMemoryStream &stream, qint16 version, bool chunked, QList<TStokerItem> &entries)
{
    TStokerItem s;
    s.ReadStream(stream, version, chunked);
    entries.append(s);
    return entries.last();
}

// The order of the fields in chunk 1 is the file format and has to match readMain in ReadStream.
// Chunk 2 holds the result and chunk 3 the cogeneration data, each read by its tag.
void TStokerItem::WriteStream(MyMemoryStream &stream) const
{
    qint64 chunk = StreamBeginChunk(stream, 1);
    StreamWriteShort(stream, Type);
    StreamWriteFloat(stream, Share);
    StreamWriteShort(stream, EnergySourceType);
    StreamWriteFloat(stream, PrimerEnergyMultiplier);
    StreamWriteShort(stream, UserDefined);
    StreamWriteShort(stream, CkType);
    stream.WriteString(CkDescription);
    StreamWriteFloat(stream, Ck);
    StreamWriteFloat(stream, qkv);
    StreamWriteFloat(stream, SusFactor);
    StreamEndChunk(stream, chunk);
    chunk = StreamBeginChunk(stream, 2);
    StreamWriteFloat(stream, QFinal);
    StreamEndChunk(stream, chunk);
    chunk = StreamBeginChunk(stream, 3);
    StreamWriteShort(stream, Flags);
    StreamWriteFloat(stream, CogenerativEfficiency);
    StreamEndChunk(stream, chunk);
    StreamEndRecord(stream);
}

void TStokerItem::ReadStream(MyMemoryStream &stream, qint16 version, bool chunked)
{
    // Shared by both layouts. SusFactor comes last, so it can be left out for unchunked records
    // below version 62, which do not hold it.
    auto readMain = [&](bool withSus) {
        StreamReadShort(stream, Type);
        StreamReadFloat(stream, Share);
        StreamReadShort(stream, EnergySourceType);
        StreamReadFloat(stream, PrimerEnergyMultiplier);
        StreamReadShort(stream, UserDefined);
        StreamReadShort(stream, CkType);
        stream.ReadString(CkDescription);
        StreamReadFloat(stream, Ck);
        StreamReadFloat(stream, qkv);
        if (withSus)
            StreamReadFloat(stream, SusFactor);
    };
    // Unchunked records consist of the main block alone; QFinal, Flags and CogenerativEfficiency
    // keep the values the object already had.
    if (!chunked) {
        readMain(version >= 62);
        CheckRanges();
        return;
    }
    ChunkReader chunks(stream);
    while (chunks.Next()) {
        switch (chunks.Tag()) {
        case 1:
            readMain(true);
            break;
        case 2:
            StreamReadFloat(stream, QFinal);
            break;
        case 3:
            StreamReadShort(stream, Flags);
            StreamReadFloat(stream, CogenerativEfficiency);
            break;
        default:
            break;
        }
    }
    CheckRanges();
}

// Type is corrected first because CkFamily depends on it in the last check. An invalid Type is
// logged and also shown in a message box, so reading a file can stop for the user.
void TStokerItem::CheckRanges()
{
    // A generator list kind above 7 can only come from a foreign file: it
    // has no list, no tables and no description, so it becomes none.
    if (Type < None || Type > CoolerNoAux) {
        const QString text = Languages().TextOrKey(QStringLiteral("IDS_INVALIDLISTROW")) + QLatin1Char(' ') +
                             QString::number(Type) + QStringLiteral(" (StokerItem Type)");
        qWarning().noquote() << text;
        ShowMessageBox(nullptr, text, MB_ICONEXCLAMATION | MB_OK);
        Type = None;
    }
    EnergySourceType = CheckedEnergySourceType(EnergySourceType, QStringLiteral("StokerItem EnergySourceType"));
    // The row is checked only where it selects a table entry; a user-defined generator does not
    // use it.
    if (CkFamily() >= 0 && UserDefined == 0)
        CkType = CheckedLossType(CkFamily(), CkType, QStringLiteral("StokerItem CkType"));
}

// An empty elementName writes StokerItem. ReadXML recognises the end of an entry only by the names
// StokerItem and CoolerItem. With results off, QFinal is left out.
void TStokerItem::WriteXML(XmlNode parent, const QString &elementName, bool results) const
{
    XmlNode e = parent.AddChild(elementName.isEmpty() ? QStringLiteral("StokerItem") : elementName);
    AddXmlTextChild(e, QStringLiteral("Type"), QString::number(Type), true);
    AddXmlFloatChild(e, QStringLiteral("Share"), Share);
    AddXmlTextChild(e, QStringLiteral("EnergySourceType"), QString::number(EnergySourceType), true);
    AddXmlTextChild(e, QStringLiteral("EnergySourceTypeDescription"), EnergySourceTypeName(EnergySourceType), true);
    AddXmlFloatChild(e, QStringLiteral("PrimerEnergyMultiplier"), PrimerEnergyMultiplier);
    AddXmlFloatChild(e, QStringLiteral("SusFactor"), SusFactor);
    AddXmlTextChild(e, QStringLiteral("UserDefined"), QString::number(UserDefined), true);
    // A user-defined generator is written with row -1, whatever row it still holds.
    AddXmlTextChild(e, QStringLiteral("CkType"), QString::number(UserDefined != 0 ? -1 : CkType), true);
    // The user's own text as stored; a list row's text for readers of the file.
    AddXmlTextChild(e, QStringLiteral("CkDescription"), UserDefined != 0 ? CkDescription : GetDescription(), true);
    AddXmlFloatChild(e, QStringLiteral("Ck"), Ck);
    AddXmlFloatChild(e, QStringLiteral("qkv"), qkv);
    if (results)
        AddXmlFloatChild(e, QStringLiteral("QFinal"), QFinal);
    AddXmlTextChild(e, QStringLiteral("Flags"), QString::number(Flags), true);
    AddXmlFloatChild(e, QStringLiteral("CogenerativEfficiency"), CogenerativEfficiency);
}

namespace {

// One named child value of a generator element; false for another name.
bool SetStokerField(TStokerItem &s, const QString &name, const QString &text)
{
    // Names must match exactly, including case. EnergySourceTypeDescription, which WriteXML adds,
    // has no branch and ends in false; both callers ignore that result, so unknown elements are
    // skipped.
    if (name == QLatin1String("Type"))
        s.Type = EnergyXmlShort(text);
    else if (name == QLatin1String("Share"))
        s.Share = EnergyXmlFloat(text);
    else if (name == QLatin1String("EnergySourceType"))
        s.EnergySourceType = EnergyXmlShort(text);
    else if (name == QLatin1String("PrimerEnergyMultiplier"))
        s.PrimerEnergyMultiplier = EnergyXmlFloat(text);
    else if (name == QLatin1String("SusFactor"))
        s.SusFactor = EnergyXmlFloat(text);
    else if (name == QLatin1String("UserDefined"))
        s.UserDefined = EnergyXmlShort(text);
    else if (name == QLatin1String("CkType"))
        s.CkType = EnergyXmlShort(text);
    else if (name == QLatin1String("CkDescription"))
        s.CkDescription = text;
    else if (name == QLatin1String("Ck"))
        s.Ck = EnergyXmlFloat(text);
    else if (name == QLatin1String("qkv"))
        s.qkv = EnergyXmlFloat(text);
    else if (name == QLatin1String("QFinal"))
        s.QFinal = EnergyXmlFloat(text);
    else if (name == QLatin1String("Flags"))
        s.Flags = EnergyXmlShort(text);
    else if (name == QLatin1String("CogenerativEfficiency"))
        s.CogenerativEfficiency = EnergyXmlFloat(text);
    else
        return false;
    return true;
}

} // namespace

// Expects the parser to stand on the entry's own start tag, whose depth is the reference for its
// children. Returns true at the closing tag and false when the input ends first; in that case the
// ranges are not checked. Fields without an element keep their values.
bool TStokerItem::ReadXML(XmlPullParser &parser)
{
    // An empty tag has no end tag to wait for, and scanning on would run into the elements after
    // it.
    if (parser.CurPartType() == XmlPullParser::ptEmptyTag) {
        CheckRanges();
        return true;
    }
    const int depth = parser.Depth();
    // The field whose text is read: a direct child of the entry while it is
    // open. The scanner keeps the last tag's name for the text after it, so
    // the white space after an end tag must not count as that field's value.
    QString field;
    while (parser.Scan()) {
        switch (parser.CurPartType()) {
        case XmlPullParser::ptStartTag:
            // Deeper elements clear the field, so their text is not taken for a value of the
            // generator.
            field = parser.Depth() == depth + 1 ? parser.CurName() : QString();
            break;
        case XmlPullParser::ptEndTag:
            if (parser.CurName() == QLatin1String("StokerItem") || parser.CurName() == QLatin1String("CoolerItem")) {
                CheckRanges();
                return true;
            }
            field.clear();
            break;
        case XmlPullParser::ptContent:
        case XmlPullParser::ptCData:
            if (!field.isEmpty())
                SetStokerField(*this, field, GetParserContent(parser));
            break;
        default:
            field.clear();
            break;
        }
    }
    return false;
}

// Unlike ReadXML this works on a loaded tree and does not look at the node's own name. A child
// without a value clears CkDescription, where empty text is meaningful, and leaves the other
// fields as they are.
bool TStokerItem::ReadXMLNode(const XmlNode &node)
{
    for (const XmlNode &child : node.ChildElements()) {
        const std::optional<QString> value = child.Value();
        const QString name = child.Name();
        if (value)
            SetStokerField(*this, name, *value);
        else if (name == QLatin1String("CkDescription"))
            CkDescription.clear();
    }
    CheckRanges();
    return true;
}

// Adds the shares as stored, without normalising them; an empty list gives 0.
float GeneratorShareSum(const QList<TStokerItem> &generators)
{
    float sum = 0;
    for (const TStokerItem &s : generators)
        sum += s.Share;
    return sum;
}
