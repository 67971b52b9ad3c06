/*
 * Computes the pressure loss of a fitting for heating and cooling from a kv value, a zeta value or
 * a fixed loss, and stores, shows and lists the fitting. CalculatePressureLoss refreshes the
 * fields from the catalogue and leaves losses, recommended size and error bits in them; the
 * columns, the RTF and Excel rows and the XML only show these fields, so it has to run before
 * them. GetModePressureLoss answers for one mode and flow without changing the object. A fitting
 * flagged as unique uses its own size and value and bypasses the catalogue throughout. Index or
 * mode 0 stands for heating, 1 for cooling.
 */
#include "Resist.h"

#include "CatalogueItems.h"
#include "HydraulicChanges.h"

#include "core/ClipboardStream.h"
#include "core/HydraulicData.h"
#include "core/FloatFormat.h"
#include "core/ItemDictionary.h"
#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "core/ParseValue.h"
#include "core/ParserStream.h"
#include "core/ProgramState.h"
#include "model/usedmaterial/UsedMaterial.h"
#include "core/Stream.h"
#include "core/XmlNodeHelpers.h"
#include "devicedb/items/ItemCaches.h"
#include "reports/columns/ColumnRows.h"
#include "reports/columns/CellFormat.h"

#include <cmath>
#include <numbers>

namespace {

// Half up to 0.1 Pa, NumOf times.
float RoundedLoss(qint16 numOf, double loss)
{
    // The count is applied before rounding, so the rounding error is not multiplied: 3 times 12.34
    // is 37.02 and gives 37.0, while rounding each piece first would give 36.9.
    return float(std::floor(double(numOf) * loss * 10 + 0.5) * 0.1);
}

double KvLoss(double q, double kv, double ro)
{
    const double r = q * 3600 / kv;
    return r * r * 100000 * ro / 1000;
}

// The dynamic pressure of a flow q (m³/s) in a bore of dn mm.
double PdinAtDN(double q, qint16 dn, double ro)
{
    // The divisor 4000000 holds the 4 of the circle's area and the step from mm² to m². A bore of
    // 20 mm has 0.000314 m², so 0.0001 m³/s flows at 0.318 m/s and gives about 50.7 Pa at 1000
    // kg/m³. Callers test dn for 0 first.
    const double v = q / (double(dn) * dn * std::numbers::pi / 4000000);
    return v * v * ro / 2;
}

QString ResistNumberText(float value)
{
    return XmlFloatText(value, ffGeneral, 5, 1);
}

QString SizeNumber(qint16 size)
{
    return QString::number(size);
}

} // namespace

// Cooling falls back to the heating value when the fitting has none of its own, so callers need
// not test HasCoolingValue.
float TResist::GetValue(int mode) const
{
    return mode == 1 && HasCoolingValue ? ValueForCooling : Value;
}

void TResist::SetUnique(bool on)
{
    // Only this flag's bit changes; the other flags share the same word and must survive.
    ResistFlags = on ? (ResistFlags | FlagUnique) : (ResistFlags & ~quint16(FlagUnique));
}

void TResist::SetPdinFromDN(bool on)
{
    ResistFlags = on ? (ResistFlags | FlagPdinFromDN) : (ResistFlags & ~quint16(FlagPdinFromDN));
}

void TResist::ReadFromStream(MyMemoryStream &stream, qint16 version)
{
    StreamReadShort(stream, NumOf);
    stream.ReadString(Name);
    stream.ReadString(SizeName);
    stream.ReadString(RecommendedSizeName);
    StreamReadShort(stream, Size);
    StreamReadShort(stream, Mode);
    StreamReadFloat(stream, Value);
    StreamReadShort(stream, List);
    StreamReadUShort(stream, ResistFlags);
    StreamReadFloat(stream, HeatingPressureLoss);
    // Records of version 256 and below lack the cooling loss, and those up to 258 the cooling
    // value. The fields then keep what they held, and reading them regardless would shift
    // everything that follows in the stream.
    if (version > 256)
        StreamReadFloat(stream, CoolingPressureLoss);
    StreamReadUShort(stream, Error);
    if (version > 258) {
        StreamReadFloat(stream, ValueForCooling);
        StreamReadShort(stream, HasCoolingValue);
    }
}

// The cooling fields are written unconditionally, so the record can be read back only under a
// version above 258. The order has to match ReadFromStream.
void TResist::WriteToStream(MyMemoryStream &stream) const
{
    StreamWriteShort(stream, NumOf);
    stream.WriteString(Name);
    stream.WriteString(SizeName);
    stream.WriteString(RecommendedSizeName);
    StreamWriteShort(stream, Size);
    StreamWriteShort(stream, Mode);
    StreamWriteFloat(stream, Value);
    StreamWriteShort(stream, List);
    StreamWriteShort(stream, qint16(ResistFlags));
    StreamWriteFloat(stream, HeatingPressureLoss);
    StreamWriteFloat(stream, CoolingPressureLoss);
    StreamWriteShort(stream, qint16(Error));
    StreamWriteFloat(stream, ValueForCooling);
    StreamWriteShort(stream, HasCoolingValue);
}

// The flag word goes out as two separate 0/1 elements. The error bits are not written, so a
// fitting read from XML has none of its own until CalculatePressureLoss runs.
void TResist::WriteXML(XmlNode parent) const
{
    XmlNode node = parent.AddChild(QStringLiteral("Resist"));
    const auto integer = [&](const char *name, int value) {
        AddXmlTextChild(node, QString::fromLatin1(name), QString::number(value), true);
    };
    const auto number = [&](const char *name, float value) {
        AddXmlTextChild(node, QString::fromLatin1(name), ResistNumberText(value), true);
    };
    integer("NumOf", NumOf);
    AddXmlTextChild(node, QStringLiteral("Name"), Name, true);
    AddXmlTextChild(node, QStringLiteral("SizeName"), SizeName, true);
    AddXmlTextChild(node, QStringLiteral("RecommendedSizeName"), RecommendedSizeName, true);
    integer("Size", Size);
    integer("Mode", Mode);
    number("Value", Value);
    number("ValueForCooling", ValueForCooling);
    integer("HasCoolingValue", HasCoolingValue);
    integer("List", List);
    integer("Unique", IsUnique() ? 1 : 0);
    integer("pdinFromDN", IsPdinFromDN() ? 1 : 0);
    number("HeatingPressureLoss", HeatingPressureLoss);
    number("CoolingPressureLoss", CoolingPressureLoss);
}

bool TResist::ReadXML(const XmlNode &node)
{
    for (XmlNode child = node.FirstChildElement(); child; child = child.NextSiblingElement()) {
        const QString name = child.Name();
        if (name == QLatin1String("NumOf"))
            ReadXmlNodeShort(child, NumOf);
        else if (name == QLatin1String("Name"))
            ReadXmlNodeText(child, Name);
        else if (name == QLatin1String("SizeName"))
            ReadXmlNodeText(child, SizeName);
        else if (name == QLatin1String("RecommendedSizeName"))
            ReadXmlNodeText(child, RecommendedSizeName);
        else if (name == QLatin1String("Size"))
            ReadXmlNodeShort(child, Size);
        else if (name == QLatin1String("Mode"))
            ReadXmlNodeShort(child, Mode);
        else if (name == QLatin1String("Value"))
            ReadXmlNodeFloat(child, Value);
        else if (name == QLatin1String("ValueForCooling"))
            ReadXmlNodeFloat(child, ValueForCooling);
        else if (name == QLatin1String("HasCoolingValue"))
            ReadXmlNodeShort(child, HasCoolingValue);
        else if (name == QLatin1String("List"))
            ReadXmlNodeShort(child, List);
        else if (name == QLatin1String("Unique") || name == QLatin1String("pdinFromDN")) {
            // Starts below 0 so that a child which yields no number can be told from a 0: a
            // negative result leaves the flag alone, 0 clears it and a positive number sets it.
            qint16 on = -1;
            ReadXmlNodeShort(child, on);
            if (on >= 0) {
                if (name == QLatin1String("Unique"))
                    SetUnique(on != 0);
                else
                    SetPdinFromDN(on != 0);
            }
        } else if (name == QLatin1String("HeatingPressureLoss"))
            ReadXmlNodeFloat(child, HeatingPressureLoss);
        else if (name == QLatin1String("CoolingPressureLoss"))
            ReadXmlNodeFloat(child, CoolingPressureLoss);
    }
    return true;
}

// The text form has a fixed order and no cooling values, losses or recommended size; those fields
// stay as they are. The flags are read through a signed short and the cast keeps their bits.
void TResist::ReadText(TParserStream &parser)
{
    qint16 flags = 0;
    parser >> NumOf >> Name >> SizeName >> Size >> Mode >> Value >> List >> flags;
    ResistFlags = quint16(flags);
}

// Looked up by Name at each call; the result is null for a name that the catalogue lacks, and
// callers have to test it.
const ResistDBItem *TResist::CatalogueItem() const
{
    return CachedItem(ResistCache(), Name);
}

// An unknown name changes nothing, as the test comes before the first assignment. List is taken
// from the catalogue only here: CalculatePressureLoss refreshes mode and values but leaves List as
// set. The chosen size name and the flags are not touched.
void TResist::SetCatalogueItem(const QString &name)
{
    const ResistDBItem *item = CachedItem(ResistCache(), name);
    if (!item)
        return;
    Name = name;
    Mode = item->ResistMode;
    Value = item->DefaultValue;
    ValueForCooling = item->DefaultValueForCooling;
    HasCoolingValue = item->HasCoolingValues() ? 1 : 0;
    List = item->Listing;
}

// Refreshes mode, value and size from the catalogue unless the fitting is unique, then works out
// both losses by the mode. The arrays hold heating at 0 and cooling at 1.
void TResist::CalculatePressureLoss(qint16 dn, qint16 valveDN, const float q[2], const float pdin[2],
                                    const float ro[2], bool dinPressureFromDN)
{
    // Results are cleared first, so a fitting that cannot be calculated shows 0 and not the losses
    // of an earlier run.
    RecommendedSizeName.clear();
    HeatingPressureLoss = 0;
    CoolingPressureLoss = 0;
    Error = 0;
    if (!IsUnique()) {
        Size = 0;
        if (const ResistDBItem *item = CatalogueItem()) {
            Mode = item->ResistMode;
            Value = item->DefaultValue;
            ValueForCooling = item->DefaultValueForCooling;
            HasCoolingValue = item->HasCoolingValues() ? 1 : 0;
            // Without any diameter there is nothing to recommend from. This has to come before
            // SizeInUse, since the recommended size stands in while none is chosen.
            if (dn > 0 || valveDN > 0)
                RecommendedSizeName = item->FindSizeByDN(dn, valveDN);
            const int at = item->FindSubType(SizeInUse());
            // A size missing from a list of sizes is an error, but an item that has no sizes at
            // all is not: it keeps its default value, and Size stays 0.
            if (at >= 0) {
                const ResistSubType &size = item->Sizes[size_t(at)];
                Size = size.DN;
                if (item->HasUniqueValues()) {
                    Value = size.UniqueValue;
                    // A size without a cooling value of its own cools with its heating value, not
                    // with the item's default for cooling.
                    ValueForCooling = size.HasCoolingValue ? size.UniqueValueForCooling : size.UniqueValue;
                }
            } else if (!item->Sizes.empty())
                Error = ErrorNoSize;
        } else
            Error = ErrorNoItem;
    }
    double loss[2] = {0, 0};
    switch (Mode) {
    case ModeKv:
        // A kv of 0 means no loss here, which also keeps the division in KvLoss defined.
        for (int m = 0; m < 2; ++m)
            if (GetValue(m) != 0)
                loss[m] = KvLoss(q[m], GetValue(m), ro[m]);
        break;
    case ModeZeta:
        // With an unknown item or size a zeta fitting gets no loss and a second error bit. The kv
        // and fixed-loss modes still calculate, with the default or stored value.
        if (Error != 0) {
            Error |= ErrorZetaWithoutLoss;
            break;
        }
        for (int m = 0; m < 2; ++m) {
            // The size's own bore gives the dynamic pressure only if the size is known and the
            // caller or the flag asks for it; otherwise the pipe's pdin counts. Two fittings of
            // zeta 1.5 at 50.7 Pa lose 152.1 Pa.
            const double p = Size != 0 && (dinPressureFromDN || IsPdinFromDN()) ? PdinAtDN(q[m], Size, ro[m]) : pdin[m];
            loss[m] = double(GetValue(m)) * p;
        }
        break;
    case ModeDp:
        for (int m = 0; m < 2; ++m)
            loss[m] = GetValue(m);
        break;
    default:
        break;
    }
    HeatingPressureLoss = RoundedLoss(NumOf, loss[0]);
    CoolingPressureLoss = RoundedLoss(NumOf, loss[1]);
}

// The read-only counterpart of CalculatePressureLoss for a single mode. An unknown item or a size
// missing from the item's list gives false in every mode, and loss is then not written.
bool TResist::GetModePressureLoss(qint16 dn, qint16 valveDN, float q, float pdin, float ro, float &loss, int mode,
                                  bool dinPressureFromDN) const
{
    double value = GetValue(mode);
    qint16 size = Size;
    if (!IsUnique()) {
        const ResistDBItem *item = CatalogueItem();
        if (!item)
            return false;
        value = mode == 1 && item->HasCoolingValues() ? item->DefaultValueForCooling : item->DefaultValue;
        // The size is looked up afresh for the diameters given, because RecommendedSizeName may
        // stem from other ones.
        const QString sizeName = SizeName.isEmpty() ? item->FindSizeByDN(dn, valveDN) : SizeName;
        const int at = item->FindSubType(sizeName);
        if (at >= 0) {
            const ResistSubType &s = item->Sizes[size_t(at)];
            size = s.DN;
            if (item->HasUniqueValues())
                value = s.GetValue(mode == 1);
        } else if (!item->Sizes.empty())
            return false;
    }
    double result = 0;
    // Mode is the stored one; SetCatalogueItem and CalculatePressureLoss copy it from the
    // catalogue, so one of them should have run since the item was named.
    switch (Mode) {
    case ModeZeta:
        result = size != 0 && (dinPressureFromDN || IsPdinFromDN()) ? value * PdinAtDN(q, size, ro) : value * pdin;
        break;
    case ModeDp:
        result = value;
        break;
    case ModeKv:
        if (value != 0)
            result = KvLoss(q, value, ro);
        break;
    default:
        break;
    }
    loss = RoundedLoss(NumOf, result);
    return true;
}

// The fallback size reaches only the catalogue item; a unique or unknown fitting is named by its
// own size alone.
QString TResist::FullName(const QString &fallbackSize) const
{
    if (IsUnique())
        return Name + QLatin1Char(' ') + SizeNumber(Size);
    if (const ResistDBItem *item = CatalogueItem())
        return item->GetFullName(SizeInUse(), fallbackSize);
    return Name + QLatin1Char(' ') + SizeInUse();
}

// Errors show as a red mark put before the cell's text, each column testing the bits that concern
// it. An unknown column gives an empty text, and the result is still true.
bool TResist::GetColumnText(const TListHeaderFormatCol &column, QString &text) const
{
    const QString red = QStringLiteral("\\red");
    // The zeta and kv columns both use this: the one that does not match the mode formats 0 and
    // gets no cooling part.
    const auto valueWithCooling = [&](bool ofMode) {
        QString t = FormatValue(column, ofMode ? Value : 0.0f);
        if (HasCoolingValue && ofMode)
            t += QLatin1Char('/') + FormatValue(column, ValueForCooling);
        return t;
    };
    text.clear();
    switch (column.ID) {
    case 0:
        text = FormatValue(column, float(NumOf));
        break;
    case 1:
        text = ((Error & ErrorNoItem) ? red : QString()) + TranslateText(Name);
        break;
    case 2:
        if (Error & (ErrorNoSize | ErrorZetaWithoutLoss))
            text = red;
        // A unique fitting shows its own number, a catalogue one its chosen size, or the text for
        // automatic while none is chosen.
        if (IsUnique())
            text += FormatValue(column, float(Size));
        else
            text += SizeName.isEmpty() ? Tr(QStringLiteral("IDS_AUTO")) : TranslateText(SizeName);
        break;
    case 3:
        text = TranslateText(RecommendedSizeName);
        break;
    case 4:
        text = valueWithCooling(Mode == ModeZeta);
        break;
    case 5:
        text = valueWithCooling(Mode == ModeKv);
        break;
    case 6:
        text = FormatValue(column, HeatingPressureLoss) + QLatin1Char('/') + FormatValue(column, CoolingPressureLoss);
        break;
    case 7:
        text = Tr(List ? QStringLiteral("IDS_YES") : QStringLiteral("IDS_NO"));
        break;
    case 8:
        // The full name turns red on any error bit, unlike the name and size columns, which test
        // single bits.
        if (Error != 0)
            text = red;
        if (IsUnique())
            text += Size != 0 ? Name + QLatin1Char(' ') + SizeNumber(Size) : Name;
        else if (const ResistDBItem *item = CatalogueItem())
            text += item->GetFullName(SizeInUse(), QString());
        else
            text += DeviceDBItem::GetFullNameFromBase(Name, SizeInUse());
        break;
    case 9:
        if (Error & ErrorNoSize)
            text = red;
        if (IsUnique()) {
            if (Size != 0)
                text += QLatin1Char(' ') + SizeNumber(Size);
        } else
            text += QLatin1Char(' ') + SizeInUse();
        break;
    default:
        break;
    }
    return true;
}

void TResist::FillListItem(TListItem &item, const TListHeaderFormat *format) const
{
    FillColumnRow(item, format, [this](const TListHeaderFormatCol &column) {
        QString text;
        GetColumnText(column, text);
        return text;
    });
}

void TResist::WriteRTFRow(TClipboardStream &stream, const QString &pipeSize, int row) const
{
    // The table head comes with row 0 only, so a table has to start its count there.
    if (row == 0)
        stream.WriteRtfTemplate(QStringLiteral("ResistTable"), QString());
    stream.RtfPart.WriteText(QStringLiteral("\\ql\\fs20 "));
    stream.WriteCell(QString::number(NumOf));
    stream.WriteCell(FullName(pipeSize));
    stream.RtfPart.WriteText(QStringLiteral("\\qr\\fs20 "));
    QString value = ResistNumberText(Value);
    if (HasCoolingValue)
        value += QLatin1Char('/') + ResistNumberText(ValueForCooling);
    // At most one of these two cells is filled; for a fixed loss both stay empty and only the
    // losses show.
    stream.WriteCell(Mode == ModeZeta ? value : QString());
    stream.WriteCell(Mode == ModeKv ? value : QString());
    stream.WriteCell(ResistNumberText(HeatingPressureLoss) + QLatin1Char('/') + ResistNumberText(CoolingPressureLoss));
    stream.EndRow();
}

void TResist::WriteBiffRow(TClipboardStream &stream, qint16 column) const
{
    stream.SetExcelColumn(column);
    stream.AddExcelNumber(float(NumOf));
    stream.AddExcelText(Name);
    if (IsUnique())
        stream.AddExcelNumber(float(Size));
    else
        stream.AddExcelText(SizeInUse());
    // The cell that does not match the mode is still written, as an empty text, so that the losses
    // after it stay in their columns.
    const auto cell = [&](bool ofMode) {
        if (ofMode)
            stream.AddExcelNumber(Value);
        else
            stream.AddExcelText(QString());
    };
    cell(Mode == ModeZeta);
    cell(Mode == ModeKv);
    stream.AddExcelNumber(HeatingPressureLoss);
    stream.AddExcelNumber(CoolingPressureLoss);
    stream.NextExcelRow();
}

void TResist::GetUsedMaterial(TUsedMaterial &list, const QString &pipeSize) const
{
    // A fitting not marked for listing, or one without a name, adds nothing to the material list.
    if (!List || Name.isEmpty())
        return;
    const QString unit = Tr(QStringLiteral("IDS_NUMBEROFPIECES"));
    if (IsUnique()) {
        // A size below 1 is left out of the text, so a unique fitting without a size is listed by
        // its bare name.
        const QString text = Size < 1 ? Name : Name + QLatin1Char(' ') + SizeNumber(Size);
        list.AddItem(TUsedMaterialItem(DeviceDBType::Resist, text, Name, float(NumOf), unit));
        return;
    }
    const ResistDBItem *item = CatalogueItem();
    if (!item)
        return;
    // The estimate code goes to the list's last item, so it is set only when AddItem returns true.
    if (list.AddItem(
            TUsedMaterialItem(DeviceDBType::Resist, item->GetFullName(SizeInUse(), pipeSize), Name, float(NumOf), unit)))
        list.SetLastItemEstimateCode(item->GetEstimateCode(SizeInUse()));
}

bool TResist::ApplyChangeRules(const HydraulicChangeRules &rules, int flags, bool replace)
{
    if (Name.isEmpty() || !(flags & ChangeResists))
        return false;
    // A fitting without a chosen size is matched under a rule number of its own, one above that
    // for sized fittings.
    const bool changed = rules.MapItemType(SizeName.isEmpty() ? RuleResist + 1 : RuleResist, Name, SizeName, replace);
    // A change drops the unique flag, so the next CalculatePressureLoss takes its values from the
    // catalogue; until then the old value and losses stand.
    if (changed)
        SetUnique(false);
    return changed;
}
