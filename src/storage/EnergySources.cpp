/*
 * Holds a fixed table of energy source kinds, numbered from 0 and each with a keyword and default
 * figures, and moves lists of source records between memory, a binary stream, XML and the
 * registry. The number ties a record to its table row in memory and in the stream, while XML and
 * the registry use the keyword. Two unit queries decide which figures a kind has and whether its
 * price is converted on the way out and back. Readers of XML and the registry update an existing
 * list, so a caller starts from the built-in one and values absent from the source stay as they
 * were.
 */
#include "EnergySources.h"

#include "core/Exception.h"
#include "core/FloatFormat.h"
#include "core/Languages.h"
#include "core/ParseValue.h"
#include "core/Stream.h"
#include "core/XmlNodeHelpers.h"
#include "platform/Registry.h"
#include "platform/XmlPullParser.h"

#include <QDebug>

namespace {

struct SourceRow {
    const char *Keyword;
    TEnergySourceDefault Default;
};

// Looks up the row by number. A number outside the table gives a row with an empty keyword and
// zeros, so callers need no range check of their own.
const SourceRow &Row(int type)
{
    // The position in this table is the type number that streams store, and the keyword is what
    // XML and the registry store, so reordering rows or renaming keywords breaks saved data. A row
    // left out at the end would have a null keyword.
    static const SourceRow rows[EnergySourceCount] = {
        {"Electric", {365, 0.1f, 1}},
        {"ReducedElectric", {365, 0.1f, 1}},
        {"Gas", {202, 0, 36000}},
        {"Oil", {279, 0, 42700}},
        {"Coal", {377, 0, 33200}},
        {"DistrictHeating", {273, 0, 1}},
        {"ReducedDistrictHeating", {273, 0, 1}},
        {"Firewood", {0, 1, 13300}},
        {"Regenerative", {0, 1, 1}},
        {"GreenElectric", {365, 0.1f, 1}},
        {"PBGas", {227, 0, 96000}},
        {"Pellet", {0, 1, 19000}},
        {"DH1", {273, 0, 1}},
        {"DH2", {273, 0, 1}},
        {"DH3", {273, 0, 1}},
        {"DH4", {273, 0, 1}},
        {"DH5", {273, 0, 1}},
        {"DH6", {273, 0, 1}},
        {"DH7", {273, 0, 1}},
        {"DH8", {273, 0, 1}},
        {"DH9", {273, 0, 1}},
        {"DH10", {273, 0, 1}},
        {"DH11", {273, 0, 1}},
        {"DH12", {273, 0, 1}},
        {"DH13", {273, 0, 1}},
        {"DH14", {273, 0, 1}},
        {"DHUserDefined", {273, 0, 1}},
        {"DHKEGas", {273, 0, 1}},
        {"DHKEBio", {273, 0, 1}},
        {"DistrictCooling", {40, 0, 13300}},
        {"BioSolid", {40, 1, 13300}},
        {"BioSolid2", {70, 1, 24500}},
        {"BioLiquid", {83, 1, 22000}},
        {"BioGas", {0, 1, 1}},
        {"Wasteheat", {74, 1, 1}},
        {"SolarElectric", {25, 1, 1}},
        {"SolarTherm", {12, 1, 1}},
        {"Wind", {27, 1, 1}},
        {"AmbientHeat", {0, 1, 1}},
        {"FussionEnergy", {0, 0, 0}},
        {"RecuperedEnergy", {0, 0, 0}},
    };
    static const SourceRow none{"", {0, 0, 0}};
    return type >= 0 && type < EnergySourceCount ? rows[type] : none;
}

const QString EnergyPricesKey = QStringLiteral("EnergyPrices");
const QString HeatingFactorsKey = QStringLiteral("HeatingFactors");

// The product key's subkey of that name, created when missing.
bool OpenDefaultsKey(TRegistry &registry, const QString &subkey)
{
    return OpenProductRegistryKey(registry) && registry.OpenKey(subkey, true);
}

// A stored number, or none when it is absent or does not read.
std::optional<float> StoredNumber(const TRegistry &registry, const QString &name)
{
    if (!registry.HasCurrentKey())
        return std::nullopt;
    const std::optional<QString> text = registry.ReadString(name);
    if (!text)
        return std::nullopt;
    try {
        return ParseValue(*text, PV_ANY);
    } catch (const Exception &e) {
        // A damaged value counts as absent, as a missing one does.
        qWarning().noquote() << "Energy-source default" << registry.CurrentPath() << name
                             << "ignored:" << e.Message();
        return std::nullopt;
    }
}

// Treats an empty attribute like an absent one, so the field keeps its value instead of empty text
// going to the number parser.
bool PresentAndNotEmpty(const XmlPullParser &parser, const QString &name)
{
    return parser.HasAttribute(name) && !parser.Attribute(name).isEmpty();
}

} // namespace

QString EnergySourceKeyword(int type)
{
    return QString::fromLatin1(Row(type).Keyword);
}

// Searches the table in order with an exact, case-sensitive comparison: "Gas" gives 2, while "gas"
// or an empty text gives -1.
int EnergySourceTypeOfKeyword(const QString &keyword)
{
    for (int t = 0; t < EnergySourceCount; ++t)
        if (keyword == QLatin1String(Row(t).Keyword))
            return t;
    return -1;
}

int GetEnergyPriceUnit(int type)
{
    if (type == 0 || type == 1 || type == 9)
        return 0;
    if (type == 8 || (type >= 34 && type <= 40))
        return 2;
    return 1;
}

// Result 2, also given for numbers outside the table, marks a kind whose heating value is left out
// when XML or the registry is written.
int GetHeatingValueUnit(int type)
{
    switch (type) {
    case 2:
    case 10:
    case 33:
        return 1;
    case 3:
    case 4:
    case 7:
    case 11:
    case 30:
    case 31:
    case 32:
        return 0;
    default:
        return 2;
    }
}

TEnergySourceDefault EnergySourceDefault(int type)
{
    return Row(type).Default;
}

const std::array<qint16, EnergySourceCount> &EnergySourceDisplayOrder()
{
    // Maps a display position to a type number and holds each number from 0 to 40 once. A new kind
    // needs a place here too: a missing entry would be filled with 0 and show type 0 a second
    // time.
    static const std::array<qint16, EnergySourceCount> order{
        0,  1,  9,  2,  10, 3,  4,  5,  6,  12, 13, 27, 28, 14, 15, 16, 17, 18, 19, 20, 21,
        22, 23, 24, 25, 26, 29, 7,  11, 8,  30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40,
    };
    return order;
}

// For unit 1 a price of 0.36 becomes 0.1; other prices pass unchanged. It must stay the inverse of
// PriceFromDisplayUnit, or prices would drift with each save and load.
float PriceInDisplayUnit(int type, float pricePerKWh)
{
    return GetEnergyPriceUnit(type) == 1 ? pricePerKWh / 3.6f : pricePerKWh;
}

float PriceFromDisplayUnit(int type, float shown)
{
    return GetEnergyPriceUnit(type) == 1 ? shown * 3.6f : shown;
}

// Reads the fields in the order WriteStream puts them, with the price unconverted.
void TEnergySourceData::ReadStream(MyMemoryStream &stream, qint16 version)
{
    StreamReadShort(stream, Type);
    StreamReadFloat(stream, CO2Factor);
    StreamReadFloat(stream, Price);
    StreamReadFloat(stream, HeatingFactor);
    // Streams before version 15 hold no esus value, so reading one would consume the next record's
    // bytes. The default depends on Type, which is why Type is read first.
    if (version >= 15)
        StreamReadFloat(stream, esus);
    else
        esus = EnergySourceDefault(Type).esus;
}

// Writes esus unconditionally, so the version stored with the stream must be 15 or higher for
// ReadStream to stay aligned.
void TEnergySourceData::WriteStream(MyMemoryStream &stream) const
{
    StreamWriteShort(stream, Type);
    StreamWriteFloat(stream, CO2Factor);
    StreamWriteFloat(stream, Price);
    StreamWriteFloat(stream, HeatingFactor);
    StreamWriteFloat(stream, esus);
}

// Figures the kind lacks are left out: type 5 gets a price but no heating value, and type 35 gets
// neither.
void TEnergySourceData::WriteXML(XmlNode parent) const
{
    XmlNode e = parent.AddChild(QStringLiteral("EnergySourceItem"));
    WriteXmlAttrText(e, QStringLiteral("Type"), EnergySourceKeyword(Type));
    WriteXmlAttrFloat(e, QStringLiteral("CO2Factor"), CO2Factor);
    WriteXmlAttrFloat(e, QStringLiteral("esus"), esus);
    if (GetEnergyPriceUnit(Type) != 2)
        WriteXmlAttrFloat(e, QStringLiteral("Price"), PriceInDisplayUnit(Type, Price));
    if (GetHeatingValueUnit(Type) != 2)
        WriteXmlAttrFloat(e, QStringLiteral("HeatingFactor"), HeatingFactor);
}

// Type must be set beforehand, since it selects the units. A number that does not parse raises,
// and fields assigned before it keep their new values.
void TEnergySourceData::ReadXMLAttributes(const XmlPullParser &parser)
{
    const QString co2 = QStringLiteral("CO2Factor"), price = QStringLiteral("Price"),
                  heating = QStringLiteral("HeatingFactor"), es = QStringLiteral("esus");
    if (PresentAndNotEmpty(parser, co2))
        CO2Factor = ParseValue(parser.Attribute(co2), PV_ANY);
    if (PresentAndNotEmpty(parser, price) && GetEnergyPriceUnit(Type) != 2)
        Price = PriceFromDisplayUnit(Type, ParseValue(parser.Attribute(price), PV_ANY));
    if (PresentAndNotEmpty(parser, heating) && GetHeatingValueUnit(Type) != 2)
        HeatingFactor = ParseValue(parser.Attribute(heating), PV_ANY);
    if (PresentAndNotEmpty(parser, es))
        esus = ParseValue(parser.Attribute(es), PV_ANY);
}

void TEnergySourceData::ReadXMLNode(const XmlNode &element)
{
    ReadXmlAttrFloat(element, QStringLiteral("CO2Factor"), CO2Factor);
    ReadXmlAttrFloat(element, QStringLiteral("HeatingFactor"), HeatingFactor);
    ReadXmlAttrFloat(element, QStringLiteral("esus"), esus);
    // Read into a local first, so that Price changes only when the attribute was read, and then in
    // the stored unit.
    float price = 0;
    if (ReadXmlAttrFloat(element, QStringLiteral("Price"), price))
        Price = GetEnergyPriceUnit(Type) == 1 ? price * 3.6f : price;
}

// Makes one record per kind in type order, leaving Price and HeatingFactor at their initial
// values; LoadEnergySourceDefaults fills those in.
TEnergySourceList BuiltinEnergySources()
{
    TEnergySourceList list;
    list.reserve(EnergySourceCount);
    for (int t = 0; t < EnergySourceCount; ++t) {
        TEnergySourceData e;
        e.Type = qint16(t);
        e.CO2Factor = Row(t).Default.CO2Factor;
        e.esus = Row(t).Default.esus;
        list.push_back(e);
    }
    return list;
}

// Returns a pointer into the list, so changes made through it reach the list; it must not be kept
// while the list grows or shrinks. The first match wins.
TEnergySourceData *FindEnergySource(TEnergySourceList &list, int type)
{
    for (TEnergySourceData &e : list)
        if (e.Type == type)
            return &e;
    return nullptr;
}

const TEnergySourceData *FindEnergySource(const TEnergySourceList &list, int type)
{
    for (const TEnergySourceData &e : list)
        if (e.Type == type)
            return &e;
    return nullptr;
}

void WriteEnergySources(const TEnergySourceList &list, XmlNode parent)
{
    for (const TEnergySourceData &e : list)
        e.WriteXML(parent);
}

// Expects the parser to stand on the enclosing element's start tag and leaves it on the matching
// end tag. Items with an unknown keyword are skipped, and records without an item keep their
// values. False means the input ended before that end tag.
bool ReadEnergySources(TEnergySourceList &list, XmlPullParser &parser)
{
    // An empty tag has no end tag to wait for, so scanning on would run into whatever follows it.
    if (parser.CurPartType() == XmlPullParser::ptEmptyTag)
        return true;
    const QString enclosing = parser.CurName();
    const int depth = parser.Depth();
    while (parser.Scan()) {
        const XmlPullParser::PartType type = parser.CurPartType();
        // Name and depth are both compared, so a nested element of the same name does not end the
        // reading early.
        if (type == XmlPullParser::ptEndTag && parser.Depth() == depth && parser.CurName() == enclosing)
            return true;
        if ((type != XmlPullParser::ptStartTag && type != XmlPullParser::ptEmptyTag)
            || parser.CurName() != QLatin1String("EnergySourceItem"))
            continue;
        const QString keyword = parser.Attribute(QStringLiteral("Type"));
        for (TEnergySourceData &e : list) {
            if (!keyword.isEmpty() && EnergySourceKeyword(e.Type) == keyword) {
                e.ReadXMLAttributes(parser);
                break;
            }
        }
    }
    return false;
}

bool SaveEnergySourcesFile(const TEnergySourceList &list, const QString &fileName, QString *error)
{
    XmlDocument doc;
    // LoadEnergySourcesFile looks for this same element name, so the two must change together.
    doc.Create(QStringLiteral("Kalvend32EnergySources"));
    WriteEnergySources(list, doc.DocumentElement());
    return doc.SaveFile(fileName, "UTF-8", true, error);
}

// Succeeds when the expected element was found and the parser reports no error. On failure the
// list may already be partly updated, so a caller that needs the old values should load into a
// copy.
bool LoadEnergySourcesFile(TEnergySourceList &list, const QString &fileName, QString *error)
{
    XmlPullParser parser;
    parser.Normalize = true;
    if (!parser.LoadFromFile(fileName)) {
        if (error)
            *error = parser.Error();
        return false;
    }
    bool found = false;
    try {
        while (parser.Scan()) {
            const XmlPullParser::PartType type = parser.CurPartType();
            if ((type == XmlPullParser::ptStartTag || type == XmlPullParser::ptEmptyTag)
                && parser.CurName() == QLatin1String("Kalvend32EnergySources")) {
                found = true;
                ReadEnergySources(list, parser);
            }
        }
    } catch (const Exception &e) {
        if (error)
            *error = e.Message();
        return false;
    }
    // Scan ends its loop on broken input as well as at the end of the file, so the error state
    // tells the two apart.
    if (parser.HasError()) {
        if (error)
            *error = parser.Error();
        return false;
    }
    if (!found && error)
        *error = Languages().TextOrKey(QStringLiteral("IDS_NOENERGYSOURCESFILE")) + QLatin1Char(' ') + fileName;
    return found;
}

TEnergySourceList LoadEnergySourceDefaults()
{
    TEnergySourceList list = BuiltinEnergySources();
    TRegistry prices, heating;
    // The results can be ignored, because StoredNumber gives nothing when no key is open and the
    // built-in values then stand.
    OpenDefaultsKey(prices, EnergyPricesKey);
    OpenDefaultsKey(heating, HeatingFactorsKey);
    for (TEnergySourceData &e : list) {
        const QString keyword = EnergySourceKeyword(e.Type);
        if (GetEnergyPriceUnit(e.Type) != 2)
            if (const std::optional<float> price = StoredNumber(prices, keyword))
                e.Price = PriceFromDisplayUnit(e.Type, *price);
        const std::optional<float> value = StoredNumber(heating, keyword);
        // The built-in list does not carry this default, so it is set here when the registry has
        // no usable number.
        e.HeatingFactor = value ? *value : EnergySourceDefault(e.Type).HeatingFactor;
    }
    return list;
}

// Numbers are stored as text with five significant digits, so a price of 0.123456 comes back as
// 0.12346.
void SaveEnergySourceDefaults(const TEnergySourceList &list)
{
    TRegistry prices, heating;
    const bool pricesOpen = OpenDefaultsKey(prices, EnergyPricesKey);
    const bool heatingOpen = OpenDefaultsKey(heating, HeatingFactorsKey);
    for (const TEnergySourceData &e : list) {
        const QString keyword = EnergySourceKeyword(e.Type);
        // A record whose type is outside the table has no keyword and so no value name to store
        // under.
        if (keyword.isEmpty())
            continue;
        if (pricesOpen && GetEnergyPriceUnit(e.Type) != 2)
            prices.WriteString(keyword, FloatToStrF(PriceInDisplayUnit(e.Type, e.Price), ffGeneral, 5, 1));
        if (heatingOpen && GetHeatingValueUnit(e.Type) != 2)
            heating.WriteString(keyword, FloatToStrF(e.HeatingFactor, ffGeneral, 5, 1));
    }
    // Closing is part of the test, so a key that fails to close is logged like one that never
    // opened; the caller gets no result.
    if (!pricesOpen || !heatingOpen || !prices.CloseKey() || !heating.CloseKey())
        qWarning().noquote() << "Energy-source defaults not stored:" << prices.LastError() << heating.LastError();
}
