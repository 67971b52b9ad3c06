/*
 * Keeps a hot-water system's consumption items, the list of standard usages behind them and a
 * simplified solar collector estimate. The standard list is parsed from a Qt resource on first use
 * and held in a program slot; the texts of its entries are looked up by position. Items and
 * collector travel through the binary record, through XML (from a node or a pull parser) and into
 * the printed report. The record carries no field names, so its reader and writer must name the
 * fields in the same order. The report methods print through numbered templates, which
 * RegisterHMVReportTemplates has to register beforehand.
 */
#include "EnergyXmlValues.h"
#include "HMVUsing.h"

#include "SimpleCollector.h"

#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ParseValue.h"
#include "core/PrintfStringStream.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "core/StringResources.h"
#include "core/XmlNodeHelpers.h"
#include "platform/XmlPullParser.h"
#include "reports/columns/CellFormat.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// An unset optional means not loaded yet, while an empty list means loaded without entries. The
// difference keeps a failed load from being tried again at each call.
struct InstalledHMVTypes {
    std::optional<QList<TStdHMVType>> Types;
};

// The comparison is case-sensitive, so "bed" counts as per person, just like a name that is not
// known.
qint16 HMVUnitFromName(const QString &text)
{
    // Tried from the last name back; anything else is per person.
    if (text == QLatin1String("Dose"))
        return TStdHMVType::Dose;
    if (text == QLatin1String("Chair"))
        return TStdHMVType::Chair;
    if (text == QLatin1String("Bed"))
        return TStdHMVType::Bed;
    return TStdHMVType::Person;
}

// The number of the unit is part of the text key: Chair, 2, looks up
// "IDS_HMVCONSUMPTIONUNITTYPES+2". Renumbering UnitKind would change both these keys and the
// meaning of stored records.
QString HMVUnitText(qint16 unit)
{
    return Tr(QStringLiteral("IDS_HMVCONSUMPTIONUNITTYPES+") + QString::number(unit));
}

// The range text goes straight behind the translated message. The orientation and tilt warnings
// pass none.
void HMVWarning(const QString &key, const QString &range = QString())
{
    ShowMessageBox(nullptr, Languages().TextOrKey(key) + range, MB_ICONEXCLAMATION | MB_OK);
}

} // namespace

// Here Unit is a name, and it is assigned on every read, so a text that is not recognised sets it
// back to Person.
void TStdHMVType::ReadXMLNode(const XmlNode &node)
{
    ReadXmlAttrText(node, QStringLiteral("Type"), Type);
    ReadXmlAttrFloat(node, QStringLiteral("DailyValue"), DailyValue);
    Unit = HMVUnitFromName(node.Attribute(QStringLiteral("Unit")));
}

// No tag or length is written around the four values; ReadStream finds them by order and type
// alone.
void THMVUsing::WriteStream(MyMemoryStream &stream) const
{
    stream.WriteString(Type);
    StreamWriteFloat(stream, DailyValue);
    StreamWriteShort(stream, Unit);
    StreamWriteShort(stream, Quantity);
}

void THMVUsing::ReadStream(MyMemoryStream &stream)
{
    stream.ReadString(Type);
    StreamReadFloat(stream, DailyValue);
    StreamReadShort(stream, Unit);
    StreamReadShort(stream, Quantity);
}

// Unit goes out as its number, not as the name that the standard table uses.
void THMVUsing::WriteXML(XmlNode parent) const
{
    XmlNode e = parent.AddChild(QStringLiteral("HMVUsingItem"));
    WriteXmlAttrText(e, QStringLiteral("Type"), Type);
    WriteXmlAttrFloat(e, QStringLiteral("DailyValue"), DailyValue);
    WriteXmlAttrInt(e, QStringLiteral("Unit"), Unit);
    WriteXmlAttrInt(e, QStringLiteral("Quantity"), Quantity);
}

// Hides the base class method, which is not virtual and expects a unit name. A call through a
// TStdHMVType reference would therefore read the numeric Unit as Person.
void THMVUsing::ReadXMLNode(const XmlNode &node)
{
    ReadXmlAttrText(node, QStringLiteral("Type"), Type);
    ReadXmlAttrFloat(node, QStringLiteral("DailyValue"), DailyValue);
    ReadXmlAttrShort(node, QStringLiteral("Unit"), Unit);
    ReadXmlAttrShort(node, QStringLiteral("Quantity"), Quantity);
}

void THMVUsing::ReadXML(const XmlPullParser &parser)
{
    if (parser.HasAttribute(QStringLiteral("Type")))
        Type = parser.Attribute(QStringLiteral("Type"));
    if (parser.HasAttribute(QStringLiteral("DailyValue")))
        DailyValue = ParseValue(parser.Attribute(QStringLiteral("DailyValue")), PV_ANY);
    if (parser.HasAttribute(QStringLiteral("Unit")))
        Unit = EnergyXmlShort(parser.Attribute(QStringLiteral("Unit")));
    if (parser.HasAttribute(QStringLiteral("Quantity"))) {
        // The fraction is cut towards zero and the value limited before the cast, because
        // converting a float outside the range of qint16 is undefined. So 2.9 gives 2 and 40000
        // gives 32767.
        const float q = std::trunc(ParseValue(parser.Attribute(QStringLiteral("Quantity")), PV_ANY));
        Quantity = qint16(std::clamp(q, -32768.0f, 32767.0f));
    }
}

// The first visible column becomes the caption and the later ones are appended as subitems. With
// column 0 hidden, the caption is the text of column 1. Since subitems are appended, the row
// should arrive without any.
void THMVUsing::FillListItem(TListItem &row, const TListHeaderFormat *format) const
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

// The cases are the column IDs of the list format, not screen positions. An unknown ID gives an
// empty text, which still takes its place in the row, so the texts after it stay under their own
// headers.
QString THMVUsing::GetColumnText(const TListHeaderFormatCol &column) const
{
    switch (column.ID) {
    case 0:
        return Type;
    case 1:
        return FormatValue(column, DailyValue);
    case 2:
        return HMVUnitText(Unit);
    case 3:
        return FormatInteger(column, Quantity);
    case 4:
        return FormatValue(column, DailyConsumption());
    default:
        return QString();
    }
}

// The five templates are pieces of one paragraph: 4350 opens it and 4354 ends it, so the order of
// the calls is the order on paper. Quantity 3 at 1.5 kWh prints 3 * 1.50, the unit, = 4.50 and
// then the usage.
void THMVUsing::WriteReport(TPrintfStringStream &stream) const
{
    stream.WriteResourceShort(4350, true, Quantity);
    stream.WriteResourceFloat(4351, true, DailyValue);
    stream.WriteResourceText(4352, HMVUnitText(Unit));
    stream.WriteResourceFloat(4353, true, DailyConsumption());
    stream.WriteResourceText(4354, Type);
}

// Bytes that do not parse give an empty list. Document order is kept, because an entry's position
// is also its number in the text keys.
QList<TStdHMVType> LoadHMVTypes(const QByteArray &bytes)
{
    QList<TStdHMVType> types;
    XmlDocument doc;
    if (!doc.Parse(bytes))
        return types;
    for (const XmlNode &node : doc.DocumentElement().ChildElements()) {
        if (node.Name() != QLatin1String("HMVType"))
            continue;
        TStdHMVType t;
        t.ReadXMLNode(node);
        types.append(t);
    }
    return types;
}

const QList<TStdHMVType> &StdHMVTypes()
{
    auto &installed = Program().Slot<InstalledHMVTypes>();
    if (!installed.Types) {
        // Comes before the open, since a path under ":/" is found only if its Qt resource is
        // registered by then.
        InitWaterHeatingResources();
        QFile file(QStringLiteral(":/energy/HMVTypes.xml"));
        installed.Types = file.open(QIODevice::ReadOnly) ? LoadHMVTypes(file.readAll()) : QList<TStdHMVType>();
    }
    return *installed.Types;
}

// The pointer leads into the cached list, so it must not be deleted by the caller.
const TStdHMVType *GetStdHMVType(int n)
{
    const QList<TStdHMVType> &types = StdHMVTypes();
    return n >= 0 && n < types.size() ? &types[n] : nullptr;
}

// The key is built from the position, so reordering the entries of the XML table without the
// string table would give usages the wrong names.
QString GetStdHMVTypeText(int n)
{
    return GetStdHMVType(n) ? Tr(QStringLiteral("IDS_HMVUSETYPE+") + QString::number(n)) : QString();
}

QStringList StdHMVTypeTexts()
{
    QStringList texts;
    for (int n = 0; n < StdHMVTypes().size(); ++n)
        texts << GetStdHMVTypeText(n);
    return texts;
}

// The results are zeroed first, so a false return never leaves the figures of an earlier estimate
// behind.
bool TSimpleHMVCollector::Calculate(float dailyDemand, float days)
{
    EnergyProduction = 0;
    CoverRatio = 0;
    ElectricRequest = 0;
    const TSimpleCollector *tables = SimpleCollectorTables();
    // Missing tables also give -1, so past the next test the tables pointer is not null.
    const int index = tables ? tables->FindCollectorType(Type) : -1;
    if (index < 0)
        return false;
    const TSimpleCollectorType &type = *tables->GetCollectorType(index);
    // A value that had to be moved into the range still ends this call with zero results; an
    // estimate with the moved value takes another call.
    if (const QString range = type.CheckSurfaceRange(Surface); !range.isEmpty()) {
        HMVWarning(QStringLiteral("IDS_SIMPLECOLLSURFACEERROR"), range);
        return false;
    }
    if (const QString range = type.CheckAreaRange(SystemArea); !range.isEmpty()) {
        HMVWarning(QStringLiteral("IDS_SIMPLECOLLSYSTEMAREAERROR"), range);
        return false;
    }
    // The limits themselves are accepted: 90 and 270 pass, 89 and 271 do not.
    if (Compass < 90 || Compass > 270) {
        HMVWarning(QStringLiteral("IDS_SIMPLECOLLCOMPASSERROR"));
        return false;
    }
    if (Gradient < 0 || Gradient > 90) {
        HMVWarning(QStringLiteral("IDS_SIMPLECOLLGRADIENTERROR"));
        return false;
    }
    // The yearly yield is spread over 365 days and compared with the daily demand. A yield of 1825
    // kWh against 10 kWh a day covers 1825 / 10 / 365 = 0.5, and over 200 days that gives 0.5 * 10
    // * 200 = 1000 kWh. Surplus is cut at a ratio of 1. Without demand the division is skipped and
    // the ratio stays 0, yet the call succeeds.
    const float yield = tables->GetCollectorYield(index, Surface, SystemArea, Compass, Gradient);
    if (dailyDemand > 0)
        CoverRatio = std::min(1.0f, yield / dailyDemand / 365);
    EnergyProduction = CoverRatio * dailyDemand * days;
    // Depends on the surface alone, not on demand or days: the default 4 m2 gives 66 kWh.
    ElectricRequest = 4 * Surface + 50;
    return true;
}

// The results are stored beside the inputs, so a loaded collector can be printed without a new
// estimate.
void TSimpleHMVCollector::WriteStream(MyMemoryStream &stream) const
{
    stream.WriteString(Type);
    StreamWriteFloat(stream, Surface);
    StreamWriteShort(stream, Compass);
    StreamWriteShort(stream, Gradient);
    StreamWriteFloat(stream, SystemArea);
    StreamWriteFloat(stream, EnergyProduction);
    StreamWriteFloat(stream, CoverRatio);
    StreamWriteFloat(stream, ElectricRequest);
}

void TSimpleHMVCollector::ReadStream(MyMemoryStream &stream)
{
    stream.ReadString(Type);
    StreamReadFloat(stream, Surface);
    StreamReadShort(stream, Compass);
    StreamReadShort(stream, Gradient);
    StreamReadFloat(stream, SystemArea);
    StreamReadFloat(stream, EnergyProduction);
    StreamReadFloat(stream, CoverRatio);
    StreamReadFloat(stream, ElectricRequest);
}

void TSimpleHMVCollector::WriteXML(XmlNode parent) const
{
    XmlNode e = parent.AddChild(QStringLiteral("SimpleHMVCollector"));
    WriteXmlAttrText(e, QStringLiteral("Type"), Type);
    WriteXmlAttrFloat(e, QStringLiteral("Surface"), Surface);
    WriteXmlAttrInt(e, QStringLiteral("Compass"), Compass);
    WriteXmlAttrInt(e, QStringLiteral("Gradient"), Gradient);
    WriteXmlAttrFloat(e, QStringLiteral("SystemArea"), SystemArea);
    WriteXmlAttrFloat(e, QStringLiteral("EnergyProduction"), EnergyProduction);
    WriteXmlAttrFloat(e, QStringLiteral("CoverRatio"), CoverRatio);
    WriteXmlAttrFloat(e, QStringLiteral("ElectricRequest"), ElectricRequest);
}

void TSimpleHMVCollector::ReadXMLNode(const XmlNode &node)
{
    ReadXmlAttrText(node, QStringLiteral("Type"), Type);
    ReadXmlAttrFloat(node, QStringLiteral("Surface"), Surface);
    ReadXmlAttrShort(node, QStringLiteral("Compass"), Compass);
    ReadXmlAttrShort(node, QStringLiteral("Gradient"), Gradient);
    ReadXmlAttrFloat(node, QStringLiteral("SystemArea"), SystemArea);
    ReadXmlAttrFloat(node, QStringLiteral("EnergyProduction"), EnergyProduction);
    ReadXmlAttrFloat(node, QStringLiteral("CoverRatio"), CoverRatio);
    ReadXmlAttrFloat(node, QStringLiteral("ElectricRequest"), ElectricRequest);
}

void TSimpleHMVCollector::ReadXML(const XmlPullParser &parser)
{
    // A missing attribute leaves its target alone, so a new collector keeps its defaults, such as
    // a Surface of 4.
    auto number = [&](const char *name, float &target) {
        if (parser.HasAttribute(QString::fromLatin1(name)))
            target = ParseValue(parser.Attribute(QString::fromLatin1(name)), PV_ANY);
    };
    auto integer = [&](const char *name, qint16 &target) {
        if (parser.HasAttribute(QString::fromLatin1(name)))
            target = EnergyXmlShort(parser.Attribute(QString::fromLatin1(name)));
    };
    if (parser.HasAttribute(QStringLiteral("Type")))
        Type = parser.Attribute(QStringLiteral("Type"));
    number("Surface", Surface);
    integer("Compass", Compass);
    integer("Gradient", Gradient);
    number("SystemArea", SystemArea);
    number("EnergyProduction", EnergyProduction);
    number("CoverRatio", CoverRatio);
    number("ElectricRequest", ElectricRequest);
}

void TSimpleHMVCollector::WriteReport(TPrintfStringStream &stream) const
{
    const TSimpleCollector *tables = SimpleCollectorTables();
    stream.WriteResource(4340);
    stream.WriteResourceText(4341, tables ? tables->GetCollectorTypeText(Type) : QString());
    stream.WriteResourceFloat(4342, true, Surface);
    stream.WriteResourceShort(4343, true, Gradient);
    stream.WriteResourceShort(4344, true, Compass);
    stream.WriteResourceFloat(4345, true, SystemArea);
    stream.WriteResourceFloat(4346, true, EnergyProduction);
    // The ratio is kept as 0 to 1 and printed as a percentage: 0.5 becomes 50.0.
    stream.WriteResourceFloat(4347, true, CoverRatio * 100);
    stream.WriteResourceFloat(4348, ElectricRequest > 0, ElectricRequest);
}

// The placeholder of a template has to fit the call that prints it: %i for WriteResourceShort, %f
// for WriteResourceFloat, %s for WriteResourceText.
void RegisterHMVReportTemplates()
{
    // RTF paragraph start with a right-aligned tab stop at 3412 twips and a left one at 3484:
    // numbers end at the first and units begin at the second, whatever the length of the label.
    const QString line = QStringLiteral("\\pard\\plain \\s32\\f4\\fs20\\lang1038\\tqr\\tx3412\\tx3484 ");
    const QString par = QStringLiteral("\\par \r\n");
    const QString sq = QStringLiteral("m\\u178?");
    RegisterStringResource(4340, line + QStringLiteral("{\\b #ID_COLLECTOR0#}") + par);
    RegisterStringResource(4341, line + QStringLiteral("#ID_COLLECTOR1#:\\tab %s") + par);
    RegisterStringResource(4342, line + QStringLiteral("#ID_COLLECTOR2#:\\tab %.1f\\tab ") + sq + par);
    RegisterStringResource(4343, line + QStringLiteral("#ID_PVGIS8#:\\tab %i\\tab \\'b0") + par);
    RegisterStringResource(4344, line + QStringLiteral("#ID_COLLECTOR21#:\\tab %i\\tab \\'b0") + par);
    RegisterStringResource(4345, line + QStringLiteral("#ID_COLLECTOR20#:\\tab %.0f\\tab ") + sq + par);
    RegisterStringResource(4346, line + QStringLiteral("#ID_COLLECTOR4#:\\tab %.0f\\tab kWh/a") + par);
    RegisterStringResource(4347, line + QStringLiteral("#ID_COLLECTOR5#:\\tab %.1f\\tab %%") + par);
    // The auxiliary electricity is a yearly amount.
    RegisterStringResource(4348, line + QStringLiteral("#ID_COLLECTOR6#:\\tab %.2f\\tab kWh/a") + par);
    // From here on the templates are fragments: the paragraph start stands only in 4350 and the
    // paragraph end only in 4354.
    RegisterStringResource(4350, line + QStringLiteral("%i * "));
    RegisterStringResource(4351, QStringLiteral("%5.2f "));
    RegisterStringResource(4352, QStringLiteral("%s = "));
    RegisterStringResource(4353, QStringLiteral("%7.2f kWh/#ID_ETDOC78#\\tab "));
    RegisterStringResource(4354, QStringLiteral("%s\\par \r\n"));
}
