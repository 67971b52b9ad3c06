// The building's XML form: the element "Kalvend32Building" with its
// energy-certificate block "EPBD", the documentation and the administrative
// data of the certificate.

#include "Building.h"
#include "BuildingCategory.h"
#include "SystemSum.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ParseValue.h"
#include "core/SafeFormat.h"
#include "core/Stream.h"
#include "core/XmlNodeHelpers.h"
#include "platform/XmlPullParser.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjectContext.h"
#include "storage/ProjektOptions.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace {

QString BldXmlText(const char *key, const QList<FormatArg> &args = {})
{
    return SafeFormat(Languages().TextOrKey(QString::fromLatin1(key)), args);
}

// Five significant digits as the element's readers expect, nine where five
// would not give the same float back.
QString BldXmlFloatText(float value)
{
    // Five digits are kept only when they parse back to the same float. 0.5 is written as 0.5, but
    // 123.456 would come back as 123.46, so it takes nine digits, which are enough to restore any
    // finite float.
    const QString shortText = XmlFloatText(value, ffGeneral, 5, 1);
    bool ok = false;
    if (shortText.toFloat(&ok) == value && ok)
        return shortText;
    return XmlFloatText(value, ffGeneral, 9, 1);
}

void BldXmlFloat(XmlNode parent, const char *name, float value)
{
    AddXmlTextChild(parent, QLatin1String(name), BldXmlFloatText(value), true);
}

void BldXmlInt(XmlNode parent, const char *name, qint64 value)
{
    AddXmlTextChild(parent, QLatin1String(name), QString::number(value), true);
}

void BldXmlString(XmlNode parent, const char *name, const QString &text)
{
    AddXmlTextChild(parent, QLatin1String(name), text, true);
}

// Multi-line texts are kept on one line: a backslash is doubled, CR and LF
// become backslash-r and backslash-n (a CR LF pair the four characters the
// readers of other programs know).
QString BldXmlEncodeLines(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // Each character of the input is looked at once, so the backslashes put in are not encoded
    // again. Doubling a real backslash is what keeps the way back unambiguous: C:\new is written
    // as C:\\new and does not come back with a line break in it.
    for (const QChar c : text) {
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else
            out += c;
    }
    return out;
}

// Undoes BldXmlEncodeLines; a backslash before any other character (files
// that did not double it) stays as it is.
QString BldXmlDecodeLines(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Needs a character after the backslash, so one at the very end of the text is copied as
        // it is. Reading runs left to right and steps over both characters of a pair: in \\n the
        // first two give one backslash and the n stays a letter.
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar n = text[i + 1];
            if (n == QLatin1Char('\\')) {
                out += QLatin1Char('\\');
                ++i;
                continue;
            }
            if (n == QLatin1Char('r')) {
                out += QLatin1Char('\r');
                ++i;
                continue;
            }
            if (n == QLatin1Char('n')) {
                out += QLatin1Char('\n');
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

qint16 BldXmlShortOf(const QString &text)
{
    // The limits are those of qint16, which the cast relies on. Blanks and line breaks around the
    // number are cut off first, as an indented element may carry them.
    return qint16(StrToInt(text.trimmed(), -32768, 32767));
}

qint32 BldXmlIntOf(const QString &text)
{
    return StrToInt(text.trimmed());
}

float BldXmlFloatOf(const QString &text)
{
    return ParseValue(text, PV_ANY, false);
}

// The value of a value element; none for an element without text.
std::optional<QString> BldXmlValue(const XmlNode &node)
{
    std::optional<QString> v = node.Value();
    // Callers that skip on none keep the field's earlier value. BldXmlReadEQAdminNode turns none
    // into an empty text for the Construction texts, so there an empty element clears the field.
    if (v && v->isEmpty())
        return std::nullopt;
    return v;
}

// Ties an element name to the float it fills. One table of these serves both directions:
// BldXmlSetField reads through it and BldXmlWriteScaled writes through it, so a name or factor
// changed in a table changes both sides. Target points into the building the table was made for,
// which must outlive the table.
struct BldXmlFloatField {
    const char *Name;
    float *Target;
    double ReadFactor = 1; // the stored value is the written one times this
};

struct BldXmlShortField {
    const char *Name;
    qint16 *Target;
};

// Sets the field that a value element names; false for none of them.
bool BldXmlSetField(const QString &name, const QString &value, const std::vector<BldXmlFloatField> &floats,
                    const std::vector<BldXmlShortField> &shorts)
{
    // The float rows are searched before the short rows and the first match wins. The callers
    // ignore a false result, so an element that no table names is passed over without a message.
    for (const BldXmlFloatField &f : floats)
        if (name == QLatin1String(f.Name)) {
            // The factor is applied in double and the product rounded once, at the cast back to
            // float.
            const float read = BldXmlFloatOf(value);
            *f.Target = f.ReadFactor == 1 ? read : float(double(read) * f.ReadFactor);
            return true;
        }
    for (const BldXmlShortField &f : shorts)
        if (name == QLatin1String(f.Name)) {
            *f.Target = BldXmlShortOf(value);
            return true;
        }
    return false;
}

// The stored-chunk lists in the order the element carries them.
struct BldXmlChunkList {
    // Name is the List attribute of the stored chunks and so part of the file format. Of the
    // pointers after it a row sets exactly one, and which one it is decides how a chunk is decoded
    // and written.
    const char *Name;
    QList<BuildingStoredChunk> *List = nullptr;
    BuildingStoredChunk *Single = nullptr;
    BuildingSystemList *Systems = nullptr;
    BuildingZoneList *Zones = nullptr;
    QList<TPhotoAlbumItem> *Photos = nullptr;
};

std::vector<BldXmlChunkList> BldXmlChunkLists(Building &b)
{
    // Rows are filled by position, so the number of nullptr entries picks the pointer that is set;
    // a member put between the others in BldXmlChunkList would shift them. The writer and
    // BldXmlReadStoredLists share this table. RenoDocs and RenoPassport have no row, as they are
    // written as elements of their own.
    return {{"Systems0", nullptr, nullptr, &b.Systems[0]},
            {"Systems1", nullptr, nullptr, &b.Systems[1]},
            {"Systems2", nullptr, nullptr, &b.Systems[2]},
            {"ThermicZones", nullptr, nullptr, nullptr, &b.ThermicZones},
            {"ZoneTypes", nullptr, nullptr, nullptr, &b.ZoneTypes},
            {"ETZones", nullptr, nullptr, nullptr, &b.ETZones},
            {"RenovationItems", &b.RenovationItems},
            {"EnergyConsumptions", nullptr, &b.EnergyConsumptions},
            {"PhotoAlbum", nullptr, nullptr, nullptr, nullptr, &b.PhotoAlbum}};
}

// The zone records' own elements, read by the zone layer when it is there.
bool BldXmlIsZoneElement(const QString &name)
{
    // Building::ReadXML makes this test before BldXmlIsForeignElement, which names the same three:
    // with a zone reader installed they go to that reader, without one they are counted as not
    // read.
    return name == QLatin1String("ThermicZone") || name == QLatin1String("ZoneUsingType") ||
           name == QLatin1String("ETZone");
}

// Elements of other writers whose classes this layer cannot read.
bool BldXmlIsForeignElement(const QString &name)
{
    static const char *const names[] = {"ThermicZone", "ZoneUsingType", "ETZone", "PanelRenovationItem"};
    for (const char *n : names)
        if (name == QLatin1String(n))
            return true;
    // Six systems with three suffixes give eighteen names, such as
    // Kalvend32HeatingSystemItemReno1. A match does not mean that the element is lost: inside EPBD
    // it is first offered to the installed system reader and counted as not read only when no
    // system with a list from 0 to 2 comes back.
    static const char *const systems[] = {"Heating", "WaterHeating", "Airing", "Cooling", "Lighting", "Solar"};
    for (const char *s : systems)
        for (const char *suffix : {"", "Reno1", "Reno2"})
            if (name == QStringLiteral("Kalvend32%1SystemItem%2").arg(QLatin1String(s), QLatin1String(suffix)))
                return true;
    return false;
}

// The multi-line texts of the documentation, by element name.
std::vector<std::pair<const char *, QString *>> BldXmlDocLines(Building::DocumentationGroup &d)
{
    // Both documentation readers decode the texts listed here. WriteDocumentationXML does not use
    // the table but names its fields itself, so a new multi-line text has to be added in both
    // places. The pointers lead into d, and setting a text through them changes the group
    // directly.
    return {{"Building", &d.Building},       {"Flat", &d.Flat},
            {"Customer", &d.Customer},       {"Planer", &d.Planer},
            {"dtSummerComment", &d.dtSummerComment}, {"Suggestions", &d.Suggestions},
            {"OtherComment", &d.OtherComment}, {"ShortSuggestions", &d.ShortSuggestions},
            {"ShortComment", &d.ShortComment}};
}

std::vector<std::pair<const char *, QString *>> BldXmlDocPlain(Building::DocumentationGroup &d)
{
    // These texts are written and read raw. A field moved from here to the multi-line table would
    // have its backslashes taken for escapes unless the writer encodes it as well.
    return {{"Date", &d.Date}, {"DocID", &d.DocID}, {"NewCategory", &d.NewCategory}};
}

// The texts of EQAdmin outside its groups, by element name.
std::vector<std::pair<const char *, QString *>> BldXmlAdminTexts(Building::EQAdminGroup &a)
{
    // Serves both EQAdmin readers, while WriteEQAdminXML lists the same names itself; a text added
    // only here would be read but not written.
    return {{"PurposeOfMaking", &a.PurposeOfMaking},
            {"SubjectOfCalculation", &a.SubjectOfCalculation},
            {"Technology", &a.Technology},
            {"YearOfBuilding", &a.YearOfBuilding},
            {"YearOfModernization", &a.YearOfModernization},
            {"UsingMode", &a.UsingMode},
            {"NumberOfBuildingPermits", &a.NumberOfBuildingPermits},
            {"HeritageProtection", &a.HeritageProtection},
            {"ConnectedDocID", &a.ConnectedDocID},
            {"ConnectionType", &a.ConnectionType},
            {"OldHETNumber", &a.OldHETNumber},
            {"ModifyOptions", &a.ModifyOptions.Text},
            {"ModifyComment", &a.ModifyComment}};
}

std::vector<std::pair<const char *, QString *>> BldXmlOrderTexts(Building::EQOrder &o)
{
    // Used for reading and writing alike, so the order here is also the order of the elements in
    // the file.
    return {{"Name", &o.Name}, {"CountryCode", &o.CountryCode}, {"ZipCode", &o.ZipCode},
            {"City", &o.City}, {"Address", &o.Address},         {"Email", &o.Email}};
}

std::vector<std::pair<const char *, QString *>> BldXmlAuditorTexts(Building::EQAuditor &a)
{
    return {{"Name", &a.Name}, {"ZipCode", &a.ZipCode}, {"City", &a.City}, {"Address", &a.Address}, {"RegNr", &a.RegNr}};
}

std::vector<std::pair<const char *, QString *>> BldXmlConstructionTexts(Building::EQConstruction &c)
{
    // WriteEQAdminXML hangs StreetType and VATIStreetType behind the row named Street; renaming
    // that row would drop both from the export without an error.
    return {{"Name", &c.Name},           {"ZipCode", &c.ZipCode}, {"City", &c.City},   {"CityPart", &c.CityPart},
            {"Street", &c.Street},       {"HousNr", &c.HousNr},   {"Building", &c.Building},
            {"StairCase", &c.StairCase}, {"Floor", &c.Floor},     {"Door", &c.Door},   {"LotNr", &c.LotNr}};
}

bool BldXmlSetText(const std::vector<std::pair<const char *, QString *>> &fields, const QString &name,
                   const QString &value)
{
    // The result tells whether the name was found, not whether the value changed. The
    // documentation readers use it to try the multi-line table first and the plain one after it.
    for (const auto &[n, target] : fields)
        if (name == QLatin1String(n)) {
            *target = value;
            return true;
        }
    return false;
}

// The GPS position: each component as degree, minute and second ("." as
// separator) with its hemisphere letter beside it, which the text alone
// would lose.
const char *const BldXmlHemispheres[2][2] = {{"N", "S"}, {"E", "W"}};

void BldXmlWriteGPSPos(XmlNode parent, const TGPSPos &pos)
{
    // The element carries its data in attributes alone. Type 1 picks the second letter of the axis
    // and every other value the first, so a latitude of type 1 is written with S and a longitude
    // of type 0 with E.
    XmlNode element = parent.AddChild(QStringLiteral("GPSPos"));
    element.SetAttribute(QStringLiteral("Latitude"), pos.Latitude.DmsFileText());
    element.SetAttribute(QStringLiteral("Longitude"), pos.Longitude.DmsFileText());
    element.SetAttribute(QStringLiteral("LatitudeHemisphere"),
                         QLatin1String(BldXmlHemispheres[0][pos.Latitude.Type == 1 ? 1 : 0]));
    element.SetAttribute(QStringLiteral("LongitudeHemisphere"),
                         QLatin1String(BldXmlHemispheres[1][pos.Longitude.Type == 1 ? 1 : 0]));
}

// One component from its position text and hemisphere letter (axis 0
// latitude, 1 longitude); an empty one changes nothing. A text without a
// degree sign is read as decimal degrees, as this program wrote it before.
// Raises for a value that does not read.
void BldXmlSetGPSComponent(TGPSPosComponent &component, const QString &text, const QString &hemisphere, int axis)
{
    if (!text.isEmpty()) {
        if (text.contains(QChar(0x00B0)))
            component.ParseDmsText(text);
        else
            component.SetFromText(text);
    }
    if (hemisphere.isEmpty())
        return;
    // The letter is matched after the text was read, so it has the last word on Type. It must fit
    // the axis exactly: W gives a longitude type 1, while W on a latitude, or a lower-case letter,
    // raises.
    for (qint16 type = 0; type < 2; ++type)
        if (hemisphere == QLatin1String(BldXmlHemispheres[axis][type])) {
            component.Type = type;
            return;
        }
    throw Exception(BldXmlText("IDS_GPSHEMISPHEREERROR", {hemisphere}));
}

void BldXmlReadGPSPos(const XmlNode &element, TGPSPos &pos)
{
    // The steps work on a copy, so a component that raises leaves pos as it was, even when the
    // latitude had already been read. ReadXML comes last so that the components it finds replace
    // those taken from the attributes.
    TGPSPos read = pos;
    BldXmlSetGPSComponent(read.Latitude, element.Attribute(QStringLiteral("Latitude")),
                          element.Attribute(QStringLiteral("LatitudeHemisphere")), 0);
    BldXmlSetGPSComponent(read.Longitude, element.Attribute(QStringLiteral("Longitude")),
                          element.Attribute(QStringLiteral("LongitudeHemisphere")), 1);
    // The exact components of this program's earlier files.
    read.ReadXML(element);
    pos = read;
}

void BldXmlReadDateAttributes(const XmlNode &element, qint16 &year, qint16 &month, qint16 &day)
{
    // Each part is taken on its own: an attribute that is missing leaves its field at the earlier
    // value. ReadEQAdminXML is stricter and raises when one of the three is missing.
    if (const std::optional<QString> v = element.AttributeValue(QStringLiteral("Year")))
        year = BldXmlShortOf(*v);
    if (const std::optional<QString> v = element.AttributeValue(QStringLiteral("Month")))
        month = BldXmlShortOf(*v);
    if (const std::optional<QString> v = element.AttributeValue(QStringLiteral("Day")))
        day = BldXmlShortOf(*v);
}

// Reads the "Documentation" element of a document into the group.
void BldXmlReadDocumentationNode(const XmlNode &element, Building::DocumentationGroup &d)
{
    for (XmlNode c = element.FirstChildElement(); c; c = c.NextSiblingElement()) {
        const std::optional<QString> v = BldXmlValue(c);
        if (!v)
            continue;
        const QString name = c.Name();
        // CalcModes is the one number here. A name that the multi-line table refuses is tried in
        // the plain table with the undecoded text, and one that neither knows is passed over.
        if (name == QLatin1String("CalcModes"))
            d.CalcModes = BldXmlShortOf(*v);
        else if (!BldXmlSetText(BldXmlDocLines(d), name, BldXmlDecodeLines(*v)))
            BldXmlSetText(BldXmlDocPlain(d), name, *v);
    }
}

// Reads the "EQAdmin" element of a document; "Comment" goes into the
// documentation's OtherComment.
void BldXmlReadEQAdminNode(const XmlNode &element, Building::EQAdminGroup &a, QString &otherComment)
{
    for (XmlNode c = element.FirstChildElement(); c; c = c.NextSiblingElement()) {
        const QString name = c.Name();
        if (name == QLatin1String("Order") || name == QLatin1String("Auditor")) {
            // Both groups have a Name, a ZipCode, a City and an Address, so the surrounding
            // element has to pick the table. A field element without text is skipped and keeps the
            // field.
            const auto fields = name == QLatin1String("Order") ? BldXmlOrderTexts(a.Order) : BldXmlAuditorTexts(a.Auditor);
            for (XmlNode f = c.FirstChildElement(); f; f = f.NextSiblingElement())
                if (const std::optional<QString> v = BldXmlValue(f))
                    BldXmlSetText(fields, f.Name(), *v);
        } else if (name == QLatin1String("Construction")) {
            Building::EQConstruction &k = a.Construction;
            // The flag is cleared first, so a Construction without GPSPos ends up without a
            // position. The old coordinates stay in GPSPos but no longer count, as the writer goes
            // by the flag.
            k.HasGPSPos = 0;
            for (XmlNode f = c.FirstChildElement(); f; f = f.NextSiblingElement()) {
                const QString n = f.Name();
                if (n == QLatin1String("GPSPos")) {
                    BldXmlReadGPSPos(f, k.GPSPos);
                    k.HasGPSPos = 1;
                    continue;
                }
                const std::optional<QString> v = BldXmlValue(f);
                // A missing text becomes an empty one here, so an empty element clears its field,
                // unlike in Order and Auditor. The number fields below cannot be made from an
                // empty text and are skipped instead.
                if (BldXmlSetText(BldXmlConstructionTexts(k), n, v.value_or(QString())))
                    continue;
                if (!v)
                    continue;
                if (n == QLatin1String("StreetType"))
                    k.StreetType = BldXmlShortOf(*v);
                else if (n == QLatin1String("VATIStreetType"))
                    k.VATIStreetType = BldXmlShortOf(*v);
                else if (n == QLatin1String("NettoArea"))
                    k.NettoArea = BldXmlFloatOf(*v);
            }
        } else if (name == QLatin1String("Date")) {
            // The date stands directly under EQAdmin in the file but belongs to the auditor in
            // memory.
            BldXmlReadDateAttributes(c, a.Auditor.Year, a.Auditor.Month, a.Auditor.Day);
        } else if (name == QLatin1String("Decree")) {
            ReadXmlAttrText(c, QStringLiteral("Authority"), a.Decree.Authority);
            ReadXmlAttrText(c, QStringLiteral("RegNr"), a.Decree.RegNr);
            BldXmlReadDateAttributes(c, a.Decree.Year, a.Decree.Month, a.Decree.Day);
        } else if (const std::optional<QString> v = BldXmlValue(c)) {
            // The writer puts the same remark out twice: encoded under Documentation and raw here.
            // EQAdmin follows Documentation in the file, so this copy replaces the one read
            // before, and it is taken without decoding.
            if (name == QLatin1String("Comment"))
                otherComment = *v;
            else if (name == QLatin1String("TypeOfRenewableEnergy"))
                a.TypeOfRenewableEnergy = BldXmlShortOf(*v);
            else if (name == QLatin1String("NumOfHeatedFloors"))
                a.NumOfHeatedFloors = BldXmlShortOf(*v);
            else
                BldXmlSetText(BldXmlAdminTexts(a), name, *v);
        }
    }
}

std::vector<BldXmlFloatField> BldXmlTopFloats(Building &b)
{
    // The order matters to WriteXML: it writes the first seven rows, up to EarthGw, before the
    // Cooling element and the rest after it. A row added among the first seven shifts that border.
    // The reader goes by name and does not depend on the order.
    return {{"InfiltrationFactor", &b.InfiltrationFactor},
            {"HeatingPower", &b.HeatingPower},
            {"HeatingFiltrationPower", &b.HeatingFiltrationPower},
            {"SpecificMass", &b.SpecificMass},
            {"n50", &b.n50},
            {"Earthfg1", &b.Earthfg1},
            {"EarthGw", &b.EarthGw},
            {"CalculatedOutsideSurface", &b.OutsideSurface[0]},
            {"PlusOutsideSurface", &b.OutsideSurface[1]},
            {"TotalOutsideSurface", &b.OutsideSurface[2]},
            {"CalculatedVolume", &b.Volume[0]},
            {"PlusVolume", &b.Volume[1]},
            {"TotalVolume", &b.Volume[2]},
            {"EnergeticPower", &b.EnergeticPower},
            {"CalculatedSpecificLoss", &b.SpecificLoss[0]}};
}

// Stored results that the certificate block of other programs does not carry;
// this writer keeps them under "StoredValues" so that an export reads back
// whole.
std::vector<BldXmlFloatField> BldXmlStoredFloats(Building &b)
{
    // The reference building's certificate rows carry the first of its three
    // values; the other two follow here.
    Building::RefBuildingGroup &r = b.RefBuilding;
    // The names end in 2 and 3 for the array slots 1 and 2; slot 0 is written in the RefBuilding
    // element from BldXmlRefFloats.
    std::vector<BldXmlFloatField> fields{{"RefHeatingEnergy2", &r.HeatingEnergy[1]},
                                         {"RefHeatingEnergy3", &r.HeatingEnergy[2]},
                                         {"RefHeatingPrimerEnergy2", &r.HeatingPrimerEnergy[1]},
                                         {"RefHeatingPrimerEnergy3", &r.HeatingPrimerEnergy[2]},
                                         {"RefWaterHeatingPrimerEnergy2", &r.WaterHeatingPrimerEnergy[1]},
                                         {"RefWaterHeatingPrimerEnergy3", &r.WaterHeatingPrimerEnergy[2]},
                                         {"RefAiringPrimerEnergy2", &r.AiringPrimerEnergy[1]},
                                         {"RefAiringPrimerEnergy3", &r.AiringPrimerEnergy[2]},
                                         {"RefCoolingPrimerEnergy2", &r.CoolingPrimerEnergy[1]},
                                         {"RefCoolingPrimerEnergy3", &r.CoolingPrimerEnergy[2]},
                                         {"RefLightingPrimerEnergy2", &r.LightingPrimerEnergy[1]},
                                         {"RefLightingPrimerEnergy3", &r.LightingPrimerEnergy[2]}};
    // Put in front of the reference values, so StoredValues begins with the building's own sums.
    // SpecificLossLimit1 to SpecificLossLimit3 fill slots 1 to 3 of SpecificLoss, and slot 0 is
    // the top-level CalculatedSpecificLoss. The SpecificLossLimit element without a number is the
    // requirement worked out on export, and the reader has no row for it.
    fields.insert(fields.begin(), {{"TransmissionCoefficientSum", &b.TransmissionCoefficientSum},
            {"RadiatorsPowerSum", &b.RadiatorsPowerSum},
            {"FloorHeatingsPowerSum", &b.FloorHeatingsPowerSum},
            {"FloorHeatingsOversidePowerSum", &b.FloorHeatingsOversidePowerSum},
            {"OneTubeRadiatorsPowerSum", &b.OneTubeRadiatorsPowerSum},
            {"SpecificLossLimit1", &b.SpecificLoss[1]},
            {"SpecificLossLimit2", &b.SpecificLoss[2]},
            {"SpecificLossLimit3", &b.SpecificLoss[3]},
            {"CoolingDays", &b.CoolingDays},
            {"MinHeatingPower", &b.MinHeatingPower},
            {"MaxHeatingPower", &b.MaxHeatingPower}});
    return fields;
}

std::vector<BldXmlFloatField> BldXmlEPBDFloats(Building &b)
{
    // The third value is what the file's number is multiplied by on reading. A stored ISRG of 240
    // is written as 240 / 24 = 10 and read back as 10 * 24 = 240; a stored QSID of 1.5 is written
    // as 1500 and read back as 1.5. ISRGSum has no factor, while QSIDSum shares that of QSID.
    return {{"ISRG", &b.ISRG, 24},
            {"ISRGSum", &b.ISRGSum},
            {"ISRGSummer", &b.ISRGSummer, 24},
            {"QSID", &b.QSID, 0.001},
            {"QSIDSum", &b.QSIDSum, 0.001},
            {"BuildingSurface", &b.BuildingSurface},
            {"BuildingVolume", &b.BuildingVolume},
            {"BuildingAperV", &b.BuildingAperV},
            {"tAverage", &b.tAverage},
            {"dTWinter", &b.dTWinter},
            {"dTSummer", &b.dTSummer},
            {"AirChangeFact", &b.AirChangeFact},
            {"AirChangeFactSummer", &b.AirChangeFactSummer},
            {"AirVolume", &b.AirVolume},
            {"AirVolumeInf", &b.AirVolumeInf},
            {"AirVolumeSummer", &b.AirVolumeSummer},
            {"AirVolumeLT", &b.AirVolumeLT},
            {"CalcArea", &b.CalcArea},
            {"GivedArea", &b.GivedArea},
            {"Qb", &b.Qb},
            {"QbEps", &b.QbEps},
            {"QHMV", &b.QHMV},
            {"EVil", &b.EVil},
            {"ReduceFactor", &b.ReduceFactor},
            {"ReducedHMVArea", &b.ReducedHMVArea},
            {"MER", &b.MER},
            {"Sus", &b.Sus},
            {"FiltrationVolumeSum", &b.FiltrationVolumeSum},
            {"dtFiltrationVolumeSum", &b.dtFiltrationVolumeSum},
            {"AirHeatingEnergySum", &b.AirHeatingEnergySum},
            {"LTEnergySum", &b.LTEnergySum},
            {"CoolingNettoEnergy", &b.CoolingNettoEnergy},
            {"WaterHeatingPower", &b.WaterHeatingPower},
            {"LightingPower", &b.LightingPower},
            {"InsidePower", &b.InsidePower},
            {"TempGrad", &b.TempGrad},
            {"HeatingHours", &b.HeatingHours},
            {"HeatingEnergy", &b.HeatingEnergy},
            {"AiringNettoEnergy", &b.AiringNettoEnergy},
            {"SpecificHeatingMass", &b.SpecificHeatingMass},
            {"SpecificHeatCapacity", &b.SpecificHeatCapacity},
            {"CalculatedPrimerEnergy", &b.PrimerEnergy[0]},
            {"PrimerEnergyLimit", &b.PrimerEnergy[1]},
            {"OptimalPrimerEnergyLimit", &b.PrimerEnergy[2]},
            {"NeerNullPrimerEnergyLimit", &b.PrimerEnergy[3]}};
}

bool BldXmlIsPrimerEnergyLimit(const BldXmlFloatField &f)
{
    // CalculatedPrimerEnergy is not among them: it is a result and not a limit. WriteXML ties it
    // to a complete sum, while these three are left out when they are not positive.
    for (const char *name : {"PrimerEnergyLimit", "OptimalPrimerEnergyLimit", "NeerNullPrimerEnergyLimit"})
        if (qstrcmp(f.Name, name) == 0)
            return true;
    return false;
}

std::vector<BldXmlShortField> BldXmlEPBDShorts(Building &b)
{
    return {{"BuildingType", &b.BuildingType}, {"ETFlags", &b.ETFlags},   {"HCalcMode", &b.HCalcMode},
            {"CalcMode", &b.CalcMode},         {"MERMode", &b.MERMode},   {"AAConditionsIsMet", &b.AAConditionsIsMet}};
}

std::vector<BldXmlFloatField> BldXmlRefFloats(Building::RefBuildingGroup &r)
{
    // Only slot 0 of the arrays appears here; slots 1 and 2 travel under StoredValues. The writer
    // picks the rows by name, so a new row also needs its name in WriteXML.
    return {{"AirChangeFact", &r.AirChangeFact},
            {"AirHeatingUsingRate", &r.AirHeatingUsingRate},
            {"HeatingArea", &r.HeatingArea},
            {"WaterHeatingArea", &r.WaterHeatingArea},
            {"HeatingEnergy", &r.HeatingEnergy[0]},
            {"AiringNettoEnergy", &r.AiringNettoEnergy},
            {"HeatingPrimerEnergy", &r.HeatingPrimerEnergy[0]},
            {"WaterHeatingPrimerEnergy", &r.WaterHeatingPrimerEnergy[0]},
            {"AiringPrimerEnergy", &r.AiringPrimerEnergy[0]},
            {"CoolingPrimerEnergy", &r.CoolingPrimerEnergy[0]},
            {"LightingPrimerEnergy", &r.LightingPrimerEnergy[0]}};
}

void BldXmlWriteScaled(XmlNode parent, const BldXmlFloatField &f)
{
    // Divides where BldXmlSetField multiplies, so the reader undoes what is done here. The two
    // must change together.
    BldXmlFloat(parent, f.Name, f.ReadFactor == 1 ? *f.Target : float(double(*f.Target) / f.ReadFactor));
}

// Reads the certificate block into the building; problems collects what was
// left out.
void BldXmlReadEPBD(const XmlNode &element, Building &b, QMap<QString, int> &foreign)
{
    // The tables are built once for the whole element. Their pointers stay good because the loop
    // changes members of b and does not replace b itself.
    const std::vector<BldXmlFloatField> floats = BldXmlEPBDFloats(b);
    const std::vector<BldXmlShortField> shorts = BldXmlEPBDShorts(b);
    for (XmlNode c = element.FirstChildElement(); c; c = c.NextSiblingElement()) {
        const QString name = c.Name();
        if (name == QLatin1String("Documentation")) {
            BldXmlReadDocumentationNode(c, b.Documentation);
        } else if (name == QLatin1String("EQAdmin")) {
            BldXmlReadEQAdminNode(c, b.EQAdmin, b.Documentation.OtherComment);
        } else if (name == QLatin1String("RefBuilding")) {
            const std::vector<BldXmlFloatField> refFloats = BldXmlRefFloats(b.RefBuilding);
            for (XmlNode r = c.FirstChildElement(); r; r = r.NextSiblingElement())
                if (const std::optional<QString> v = BldXmlValue(r)) {
                    // Flags is a qint16 and cannot stand in the float table, so it is picked out
                    // by name first.
                    if (r.Name() == QLatin1String("Flags"))
                        b.RefBuilding.Flags = BldXmlShortOf(*v);
                    else
                        BldXmlSetField(r.Name(), *v, refFloats, {});
                }
        } else if (name == QLatin1String("RefBuilding2023")) {
            Building::RefBuilding2023Group &r = b.RefBuilding2023;
            // These four are attributes of the element and not children. One that is absent leaves
            // its setting as it was.
            for (const auto &[n, target] : {std::pair<const char *, qint16 *>{"WallType", &r.WallType},
                                            {"CeilType", &r.CeilType},
                                            {"CoolingSEERType", &r.CoolingSEERType},
                                            {"nFiltType", &r.nFiltType}})
                if (const std::optional<QString> v = c.AttributeValue(QLatin1String(n)))
                    *target = BldXmlShortOf(*v);
        } else if (name == QLatin1String("RenoDoc")) {
            // Each RenoDoc element adds one document. Building::ReadXML emptied the list before,
            // so the documents of the file replace the earlier ones.
            TRenoDoc doc;
            doc.ReadXML(c);
            b.RenoDocs.append(doc);
        } else if (name == QLatin1String("RenoPassport")) {
            b.RenoPassport.ReadXML(c);
        } else if (BldXmlIsForeignElement(name)) {
            // The reader sets list to 0 for the present state and to 1 or 2 for the renovation
            // variants. Without a reader, with null back or with a list outside that range the
            // element is only counted by name, and Building::ReadXML reports the count to the
            // user.
            int list = 0;
            const BuildingSystemServices &hooks = BuildingSystemHooks();
            std::unique_ptr<BuildingSystem> system = hooks.ReadXML ? hooks.ReadXML(c, list) : nullptr;
            if (system && list >= 0 && list <= 2)
                b.Systems[size_t(list)].append(std::move(system));
            else
                ++foreign[name];
        } else if (const std::optional<QString> v = BldXmlValue(c)) {
            // Also reached by elements that WriteXML works out on the way, such as HeatedArea or
            // the averages. They have no row in the tables, so they change nothing.
            BldXmlSetField(name, *v, floats, shorts);
        }
    }
}

void BldXmlReadCooling(const XmlNode &element, Building &b, QStringList &problems)
{
    for (XmlNode sums = element.FirstChildElement(); sums; sums = sums.NextSiblingElement()) {
        if (sums.Name() != QLatin1String("SumValues"))
            continue;
        const std::optional<QString> typeText = sums.AttributeValue(QStringLiteral("TypeIndex"));
        const qint16 type = typeText ? BldXmlShortOf(*typeText) : qint16(-1);
        // In the file the types are outside and the hours inside, while in memory it is
        // Cooling[hour][type]; the type is therefore checked against the inner array. A missing
        // index counts as -1. An index that does not fit adds a problem line and skips this block,
        // so the other types are still read.
        if (type < 0 || type >= qint16(b.Cooling[0].size())) {
            problems << BldXmlText("IDS_BUILDINGXMLCOOLINGTYPE", {typeText.value_or(QString())});
            continue;
        }
        for (XmlNode v = sums.FirstChildElement(); v; v = v.NextSiblingElement()) {
            if (v.Name() != QLatin1String("Value"))
                continue;
            const std::optional<QString> hourText = v.AttributeValue(QStringLiteral("Hour"));
            const qint16 hour = hourText ? BldXmlShortOf(*hourText) : qint16(-1);
            // Checked against the outer array. Only after both tests is the cell below within
            // bounds.
            if (hour < 0 || hour >= qint16(b.Cooling.size())) {
                problems << BldXmlText("IDS_BUILDINGXMLCOOLINGHOUR", {hourText.value_or(QString()), int(type)});
                continue;
            }
            // A cell without a number is no value: the reading ends there.
            const QString text = v.Text();
            // An index that does not fit costs only its own entry, but an empty cell raises, which
            // ends the reading of the whole building with nothing taken over.
            if (text.trimmed().isEmpty())
                throw Exception(BldXmlText("IDS_WRONGVALUE"));
            b.Cooling[size_t(hour)][size_t(type)] = BldXmlFloatOf(text);
        }
    }
}

// The renovation documents and the passport, which files of earlier
// versions carry as stored chunks of their stream form; false for another
// list.
bool BldXmlReadOldRenovationChunk(const XmlNode &c, const QString &listName, Building &b)
{
    // Runs before the lookup in BldXmlChunkLists, where neither name has a row and the chunk would
    // raise. The Tag is not asked for, as the list name alone tells which class reads the stream.
    const bool docs = listName == QLatin1String("RenoDocs");
    if (!docs && listName != QLatin1String("RenoPassport"))
        return false;
    // A strict decode: a character outside the Base64 alphabet fails the whole text instead of
    // being skipped. Blanks and line breaks around the text must go first for that reason.
    auto decoded = QByteArray::fromBase64Encoding(c.Text().toLatin1().trimmed(),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw Exception(BldXmlText("IDS_BUILDINGXMLCHUNK", {listName}));
    MyMemoryStream stream(*decoded);
    if (docs) {
        TRenoDoc doc;
        doc.ReadFromStream(stream);
        b.RenoDocs.append(doc);
    } else {
        // Starts from a new passport so that nothing of the building's earlier one shows through.
        // The documents are appended instead, one for each chunk.
        b.RenoPassport = TRenoPassport();
        b.RenoPassport.ReadFromStream(stream);
    }
    return true;
}

void BldXmlReadStoredLists(const XmlNode &element, Building &b)
{
    const std::vector<BldXmlChunkList> lists = BldXmlChunkLists(b);
    for (XmlNode c = element.FirstChildElement(); c; c = c.NextSiblingElement()) {
        if (c.Name() != QLatin1String("Chunk"))
            continue;
        const QString listName = c.Attribute(QStringLiteral("List"));
        if (BldXmlReadOldRenovationChunk(c, listName, b))
            continue;
        const BldXmlChunkList *list = nullptr;
        for (const BldXmlChunkList &l : lists)
            if (listName == QLatin1String(l.Name))
                list = &l;
        // Unknown elements are passed over elsewhere, but a chunk for an unknown list raises:
        // nothing here could place its content, and it would be dropped unnoticed.
        if (!list)
            throw Exception(BldXmlText("IDS_BUILDINGXMLCHUNK", {listName}));
        BuildingStoredChunk chunk;
        chunk.Tag = BldXmlShortOf(c.Attribute(QStringLiteral("Tag")));
        const QByteArray base64 = c.Text().toLatin1().trimmed();
        auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            throw Exception(BldXmlText("IDS_BUILDINGXMLCHUNK", {listName}));
        // The file gives no stream version with a chunk, so the readers below are told
        // Building::ClassVersion. The chunk is expected in the present layout, and only photos
        // have a second one.
        chunk.Data = *decoded;
        // The tag tells the two photo formats apart, and any other tag raises before the stream is
        // read. Of the other lists, systems and zones go through their own read functions,
        // RenovationItems keep the raw chunk, and EnergyConsumptions is a single value, where a
        // later chunk replaces an earlier one.
        if (list->Photos) {
            if (chunk.Tag != Building::PhotoChunkTag && chunk.Tag != Building::OldPhotoChunkTag)
                throw Exception(BldXmlText("IDS_BUILDINGXMLCHUNK", {listName}));
            MyMemoryStream stream(chunk.Data);
            TPhotoAlbumItem photo;
            photo.ReadFromStream(stream, Building::ClassVersion,
                                 chunk.Tag == Building::PhotoChunkTag ? TPhotoAlbumItem::CurrentFormat
                                                                      : TPhotoAlbumItem::OldFormat);
            list->Photos->append(photo);
        } else if (list->Systems)
            list->Systems->append(ReadBuildingSystem(chunk, Building::ClassVersion));
        else if (list->Zones)
            list->Zones->append(ReadBuildingZone(chunk, Building::ClassVersion, false));
        else if (list->List)
            list->List->append(chunk);
        else
            *list->Single = chunk;
    }
}

} // namespace

// --- Writer -----------------------------------------------------------------------

void Building::WriteXML(XmlNode parent, const QString &path)
{
    // Without project options in the current context a default-built set is used, so the export
    // has a norm and a requirement level to go by. The other overload does the work; it takes its
    // options from the caller but still asks the current context for the project.
    const ProjectContext context = CurrentProjectContext();
    const TProjektOptions defaults;
    WriteXML(parent, path, context.ProjektOptions ? *context.ProjektOptions : defaults);
}

void Building::WriteXML(XmlNode parent, const QString &path, const TProjektOptions &options)
{
    XmlNode e = parent.AddChild(QStringLiteral("Kalvend32Building"));
    DBItem::WriteXML(e, path);
    BldXmlInt(e, "ParentBuildingID", ParentBuildingID);
    BldXmlInt(e, "WallMassMode", WallMassMode);
    BldXmlInt(e, "Pollution", Pollution);
    BldXmlInt(e, "UsingMode", UsingMode);
    BldXmlInt(e, "Compass", Compass);
    const std::vector<BldXmlFloatField> top = BldXmlTopFloats(*this);
    for (size_t i = 0; i < 7; ++i)
        BldXmlWriteScaled(e, top[i]);

    XmlNode cooling = e.AddChild(QStringLiteral("Cooling"));
    // Turns the array around: one SumValues for each type, with a Value for each hour inside.
    // Zeros are written as well, so reading such a file back sets every cell and leaves no earlier
    // value standing.
    for (size_t t = 0; t < Cooling[0].size(); ++t) {
        XmlNode sums = cooling.AddChild(QStringLiteral("SumValues"));
        WriteXmlAttrInt(sums, QStringLiteral("TypeIndex"), int(t));
        for (size_t h = 0; h < Cooling.size(); ++h) {
            XmlNode v = AddXmlTextChild(sums, QStringLiteral("Value"), BldXmlFloatText(Cooling[h][t]), true);
            WriteXmlAttrInt(v, QStringLiteral("Hour"), int(h));
        }
    }
    // The q of a building without volume was not calculated: it is left
    // out, as the limits below are.
    for (size_t i = 7; i < top.size(); ++i)
        if (top[i].Target != &SpecificLoss[0] || GetSpecificLoss())
            BldXmlWriteScaled(e, top[i]);
    // The requirement as the building dialog and the certificate show it.
    // The norm's index comes from the project options, which a file may have
    // set to any number: a level that is none of the three is left out, and
    // so is a limit of 0, none calculated (the 2023 rules give a building
    // none, its certification units have theirs).
    const BuildingRequirement requirement = GetRequirement(options, CurrentProjectContext().Project);
    // A level that the options do name but that has no positive limit is left out silently. An
    // index that names no level is also shown to the user, and the export then goes on without the
    // limit.
    if (requirement.LevelNamed) {
        if (requirement.SpecificLossLimit > 0)
            BldXmlFloat(e, "SpecificLossLimit", requirement.SpecificLossLimit);
    } else {
        ShowMessageBox(nullptr,
                       BldXmlText("IDS_BUILDINGXMLLIMITINDEX", {GetName(), GetSpecificLossLimitIndex(options) - 1}),
                       MB_OK | MB_ICONEXCLAMATION);
    }

    XmlNode epbd = e.AddChild(QStringLiteral("EPBD"));
    // The building's sums are figures only of a sum that lacks no part: of
    // one that lacks a part its primary energy (by kind and in all), the
    // renewable share, the class, the carriers and the CO2 are left out, so
    // that no reader takes a 0 or a part of a sum for a result (the
    // automation reply says what the sum lacks, IncompleteSumLine). The
    // primary energy, renewable share and class are the earlier rules'
    // figures: the 2023 rules calculate none of them for a building (its
    // certification units have theirs), so they are left out there too.
    TDataModuleForm *project = CurrentProjectContext().Project;
    const std::vector<SystemSumGap> gaps = GetSystemSumGaps(&options, project);
    const bool earlierRules = !options.IsNewEPBDNorm();
    // Two tests of different width. sumWhole needs the earlier rules and no gap at all and guards
    // the figures of the whole building. kindWhole asks for one kind, so when SumKindWhole finds
    // heating complete, its primary energy is written even though the total is left out.
    const bool sumWhole = earlierRules && gaps.empty();
    const auto kindWhole = [&](qint16 kind) { return earlierRules && SumKindWhole(gaps, kind); };
    const std::vector<BldXmlFloatField> floats = BldXmlEPBDFloats(*this);
    const std::vector<BldXmlShortField> shorts = BldXmlEPBDShorts(*this);
    auto writeFloat = [&](const char *name) {
        // A name that no row has writes nothing and gives no error, so the names passed below must
        // match the table letter by letter.
        for (const BldXmlFloatField &f : floats)
            if (qstrcmp(f.Name, name) == 0)
                BldXmlWriteScaled(epbd, f);
    };
    auto writeShort = [&](const char *name) {
        for (const BldXmlShortField &f : shorts)
            if (qstrcmp(f.Name, name) == 0)
                BldXmlInt(epbd, f.Name, *f.Target);
    };
    // The elements are named one by one so that values worked out here, such as
    // RadiationUtilizationFactor, AperV and HeatedArea, can stand between the stored ones. Those
    // have no row in the table, so nothing of them flows back into the building on reading.
    for (const char *n : {"ISRG", "ISRGSum", "ISRGSummer", "QSID", "QSIDSum"})
        writeFloat(n);
    BldXmlFloat(epbd, "RadiationUtilizationFactor", GetRadiationUtilizationFactor());
    for (const char *n : {"BuildingType", "ETFlags", "HCalcMode", "CalcMode"})
        writeShort(n);
    for (const char *n : {"BuildingSurface", "BuildingVolume", "BuildingAperV", "tAverage", "dTWinter", "dTSummer"})
        writeFloat(n);
    BldXmlFloat(epbd, "AperV", requirement.AperV);
    BldXmlFloat(epbd, "dTSummerLimit", GetDTSummerLimit());
    for (const char *n : {"AirChangeFact", "AirChangeFactSummer", "AirVolume", "AirVolumeInf", "AirVolumeSummer",
                          "AirVolumeLT", "CalcArea", "GivedArea"})
        writeFloat(n);
    BldXmlFloat(epbd, "HeatedArea", GetHeatedArea());
    for (const char *n : {"Qb", "QbEps", "QHMV", "EVil", "ReduceFactor", "ReducedHMVArea"})
        writeFloat(n);
    writeShort("MERMode");
    // A share the user gave (MERMode other than 0) is no figure of the sum.
    if (sumWhole || MERMode != 0)
        writeFloat("MER");
    if (sumWhole)
        writeFloat("Sus");
    writeShort("AAConditionsIsMet");
    // The averages over the building and its parts, area- or volume-
    // weighted; without parts (or without a positive sum) its own values.
    const qint16 norm = options.Energetic.EPBDCalculationNorm;
    // The order of the six values is that of averageNames below and of the indexes in sums, so the
    // three change together.
    std::array<double, 6> averages{AirChangeFact, AirChangeFactSummer, InsidePower, WaterHeatingPower, LightingPower,
                                   ReduceFactor};
    // Entry 0 of AreaVector is the building itself and entry j + 1 belongs to PartRefs[j]. Hence
    // the test for more than one entry and the shifted index in the loop.
    if (AreaVector.size() > 1) {
        double sa = AreaVector[0].Area, sv = AreaVector[0].Volume;
        std::array<double, 6> sums{};
        // Air changes and the reduce factor are weighted by volume, gains and demands by area.
        // With 100 m3 at an air change of 0.5 and a part of 300 m3 at 0.9 the sum is 50 + 270 =
        // 320, and 320 / 400 gives an average of 0.8.
        const auto add = [&](const Building &b, double a, double v, float reduced) {
            sums[0] += v * b.AirChangeFact;
            sums[1] += v * b.AirChangeFactSummer;
            sums[2] += a * b.InsidePower;
            // Hot water does not take the stored WaterHeatingPower but the demand for this area,
            // reduced area and norm. A building without parts never comes here and writes the
            // stored value.
            sums[3] += a * b.GetHotWaterDemand(float(a), reduced, false, norm);
            sums[4] += a * b.LightingPower;
            sums[5] += v * b.ReduceFactor;
        };
        add(*this, sa, sv, ReducedHMVArea);
        for (qsizetype j = 0; j < PartRefs.size() && j + 1 < AreaVector.size(); ++j) {
            Building part;
            // A part that does not load is skipped before its area and volume are added. It is
            // then missing from the sums and the divisors alike and does not pull the averages
            // down.
            if (!LoadPart(part, project, nullptr, j))
                continue;
            const double a = AreaVector[j + 1].Area, v = AreaVector[j + 1].Volume;
            sa += a;
            sv += v;
            add(part, a, v, part.ReducedHMVArea);
        }
        // Both divisors must be positive. If one of them is not, all six averages stay at the
        // building's own values, so the two weightings do not get mixed with unweighted figures.
        if (sa > 0 && sv > 0)
            averages = {sums[0] / sv, sums[1] / sv, sums[2] / sa, sums[3] / sa, sums[4] / sa, sums[5] / sv};
    }
    static const char *const averageNames[] = {"AverageAirChangeFact", "AverageAirChangeFactSummer",
                                               "AverageInsidePower",   "AverageWaterHeatingPower",
                                               "AverageLightingPower", "AverageReduceFactor"};
    for (size_t k = 0; k < averages.size(); ++k)
        BldXmlFloat(epbd, averageNames[k], float(averages[k]));
    // Looks for the row where the hand-ordered part ends, then writes it and the rows behind it in
    // table order. A row added to BldXmlEPBDFloats after FiltrationVolumeSum is thus exported by
    // itself; one added before it must also be named in a writeFloat call above, or it is read but
    // not written.
    for (size_t i = 0; i < floats.size(); ++i) {
        const QLatin1String name(floats[i].Name);
        if (name == QLatin1String("FiltrationVolumeSum")) {
            // The primary-energy limits of 0 are none calculated (a building
            // without volume): left out as the E_P of a sum that lacks a part.
            for (size_t k = i; k < floats.size(); ++k) {
                const BldXmlFloatField &f = floats[k];
                if (qstrcmp(f.Name, "CalculatedPrimerEnergy") == 0 ? sumWhole
                                                                  : !BldXmlIsPrimerEnergyLimit(f) || *f.Target > 0)
                    BldXmlWriteScaled(epbd, f);
            }
            break;
        }
    }
    float ratio = 0;
    // An incomplete sum or the 2023 rules give -1 without asking for a category, and a negative
    // category is written as a dash. Otherwise the text is looked up under a key made of the
    // norm's prefix and the category number. ratio only receives a second result that is not used
    // here.
    const int category = sumWhole ? GetEnergyCategory(options, project, ratio) : -1;
    BldXmlString(epbd, "CategoryLetter",
                 category < 0 ? QStringLiteral("-")
                              : Tr(GetETCategoryIDPrefix(norm) + QString::number(category)));
    WriteDocumentationXML(epbd);
    WriteEQAdminXML(epbd, true);

    XmlNode ref = epbd.AddChild(QStringLiteral("RefBuilding"));
    // The table function takes a group it may write to. It gets a copy, so the pointers in
    // refFloats do not lead into the building.
    Building::RefBuildingGroup refCopy = RefBuilding;
    const std::vector<BldXmlFloatField> refFloats = BldXmlRefFloats(refCopy);
    auto writeRef = [&](const char *name) {
        for (const BldXmlFloatField &f : refFloats)
            if (qstrcmp(f.Name, name) == 0)
                BldXmlFloat(ref, f.Name, *f.Target);
    };
    writeRef("AirChangeFact");
    // The next five values come from the building, a constant or the options and not from the
    // RefBuilding group. The reader has no row for them in this element and passes over them.
    BldXmlFloat(ref, "WaterHeatingPower", WaterHeatingPower);
    BldXmlFloat(ref, "LightingPower", LightingPower);
    BldXmlFloat(ref, "LightingFactor", 1);
    BldXmlFloat(ref, "InsidePower", InsidePower);
    // With a norm variant other than 0 the reference building gets the fixed factor 0.9, otherwise
    // the building's own.
    BldXmlFloat(ref, "ReduceFactor", options.GetNormVariant() != 0 ? 0.9f : ReduceFactor);
    for (const char *n : {"AirHeatingUsingRate", "HeatingArea", "WaterHeatingArea", "HeatingEnergy",
                          "AiringNettoEnergy", "HeatingPrimerEnergy", "WaterHeatingPrimerEnergy",
                          "AiringPrimerEnergy", "CoolingPrimerEnergy", "LightingPrimerEnergy"})
        writeRef(n);
    BldXmlInt(ref, "Flags", RefBuilding.Flags);

    // The systems: their counts with the parts' copies, the own items of the
    // three lists, the primary energy by kind and the consumption.
    static const char *const countNames[] = {"NumOfHeatingSystems", "NumOfWaterHeatingSystems",
                                             "NumOfAiringSystems",  "NumOfCoolingSystems",
                                             "NumOfLightingSystems", "NumOfOtherSystems"};
    // The kinds run from 5 to 10, so subtracting Heating gives the index: heating 5 - 5 = 0,
    // production 10 - 5 = 5, which is named NumOfOtherSystems here and SolarPrimerEnergy further
    // down. A kind added to the range needs a name in both arrays.
    for (qint16 kind = BuildingSystemKind::Heating; kind <= BuildingSystemKind::Production; ++kind)
        BldXmlInt(epbd, countNames[kind - BuildingSystemKind::Heating], CountSystemsOfKind(kind, 0));
    static const char *const suffixes[] = {"", "Reno1", "Reno2"};
    // The result is not looked at: a kept chunk returns false and writes nothing here, and the
    // StoredLists loop further down takes it up by IsCalculable. The two answers of a system must
    // agree, or it would be missing from the file or stand in it twice.
    for (size_t n = 0; n < 3; ++n)
        for (const auto &system : Systems[n])
            system->WriteXML(epbd, QLatin1String(suffixes[n]), &options);
    static const char *const energyNames[] = {"HeatingPrimerEnergy", "WaterHeatingPrimerEnergy",
                                              "AiringPrimerEnergy",  "CoolingPrimerEnergy",
                                              "LightingPrimerEnergy", "SolarPrimerEnergy"};
    // Built from the options handed in, so the kinds are calculated under the same rules as the
    // rest of the export even when the current context holds other options.
    const ProjectContext context{CurrentProjectContext().Project, &options, nullptr};
    for (qint16 kind = BuildingSystemKind::Heating; kind <= BuildingSystemKind::Production; ++kind)
        if (kindWhole(kind))
            BldXmlFloat(epbd, energyNames[kind - BuildingSystemKind::Heating],
                        GetPrimaryEnergyByKind(kind, context, nullptr, nullptr, nullptr, QStringLiteral("\n"),
                                               &PartSystems[0], false));
    // Only a gap or a missing writer keeps the consumption out. Unlike the primary energy it does
    // not depend on the earlier rules, so it is written under the 2023 rules too.
    if (const auto &writeConsumption = BuildingSystemHooks().WriteConsumptionXML; writeConsumption && gaps.empty())
        writeConsumption(EnergyConsumptions, epbd, &options);

    XmlNode ref2023 = epbd.AddChild(QStringLiteral("RefBuilding2023"));
    WriteXmlAttrInt(ref2023, QStringLiteral("WallType"), RefBuilding2023.WallType);
    WriteXmlAttrInt(ref2023, QStringLiteral("CeilType"), RefBuilding2023.CeilType);
    WriteXmlAttrInt(ref2023, QStringLiteral("CoolingSEERType"), RefBuilding2023.CoolingSEERType);
    WriteXmlAttrInt(ref2023, QStringLiteral("nFiltType"), RefBuilding2023.nFiltType);
    for (const TRenoDoc &doc : RenoDocs)
        doc.WriteXML(epbd);
    RenoPassport.WriteXML(epbd);

    for (const QString &zone : ZoneNames)
        BldXmlString(e, "ZoneName", zone);
    // The zone records that have an element of their own; the others are
    // carried under StoredLists.
    for (const BuildingZoneList *list : {&ZoneTypes, &ThermicZones, &ETZones})
        for (const auto &zone : *list)
            if (zone->HasXmlElement())
                zone->WriteXML(e);

    // What the other readers do not take, kept for this one.
    BldXmlString(e, "PictureFileName", PictureFileName);
    for (const QString &file : OtherPDFFiles)
        BldXmlString(e, "OtherPDFFile", file);
    BldXmlInt(e, "PhotoAlbumMode", PhotoAlbumMode);
    // The values are written directly, without BldXmlWriteScaled. That holds as long as no row of
    // BldXmlStoredFloats has a ReadFactor, because the reader would apply it.
    XmlNode stored = e.AddChild(QStringLiteral("StoredValues"));
    for (const BldXmlFloatField &f : BldXmlStoredFloats(*this))
        BldXmlFloat(stored, f.Name, *f.Target);
    XmlNode lists = e.AddChild(QStringLiteral("StoredLists"));
    for (const BldXmlChunkList &l : BldXmlChunkLists(*this)) {
        // Lets a one-chunk row go through the same loop as the lists. For rows without Single it
        // is an empty chunk that is not used.
        const QList<BuildingStoredChunk> single{l.Single ? *l.Single : BuildingStoredChunk{}};
        QList<BuildingStoredChunk> kept;
        // Only what has no element of its own is kept here: systems that are not calculable and
        // zone records without HasXmlElement. Writing the others as well would give two of each
        // after reading, since the reader appends from both places.
        if (l.Systems)
            for (const auto &system : *l.Systems)
                if (!system->IsCalculable())
                    kept.append(system->Stored());
        if (l.Zones)
            for (const auto &zone : *l.Zones)
                if (!zone->HasXmlElement())
                    kept.append(zone->Stored());
        if (l.Photos)
            for (const TPhotoAlbumItem &photo : *l.Photos) {
                // Photos go out with PhotoChunkTag, which the reader takes for the current format;
                // OldPhotoChunkTag is only accepted on reading.
                MyMemoryStream stream;
                photo.WriteToStream(stream);
                kept.append({Building::PhotoChunkTag, stream.Data()});
            }
        // For systems, zones and photos the filtered list counts even when it is empty.
        // EnergyConsumptions gives one chunk in every export, also when its data is empty, so
        // reading the file resets it.
        for (const BuildingStoredChunk &chunk : l.Systems || l.Zones || l.Photos ? kept : l.List ? *l.List : single) {
            XmlNode c = AddXmlTextChild(lists, QStringLiteral("Chunk"), QString::fromLatin1(chunk.Data.toBase64()), true);
            c.SetAttribute(QStringLiteral("List"), QLatin1String(l.Name));
            WriteXmlAttrInt(c, QStringLiteral("Tag"), chunk.Tag);
        }
    }
}

void Building::WriteDocumentationXML(XmlNode parent) const
{
    XmlNode e = parent.AddChild(QStringLiteral("Documentation"));
    const DocumentationGroup &d = Documentation;
    // The encoded texts must be exactly those of BldXmlDocLines. One encoded here but read through
    // the plain table would keep its doubled backslashes, and one written raw but read through the
    // line table could turn a backslash followed by n into a line break.
    BldXmlString(e, "Building", BldXmlEncodeLines(d.Building));
    BldXmlString(e, "Flat", BldXmlEncodeLines(d.Flat));
    BldXmlString(e, "Customer", BldXmlEncodeLines(d.Customer));
    BldXmlString(e, "Planer", BldXmlEncodeLines(d.Planer));
    BldXmlString(e, "Date", d.Date);
    BldXmlString(e, "DocID", d.DocID);
    BldXmlString(e, "dtSummerComment", BldXmlEncodeLines(d.dtSummerComment));
    BldXmlString(e, "Suggestions", BldXmlEncodeLines(d.Suggestions));
    BldXmlString(e, "OtherComment", BldXmlEncodeLines(d.OtherComment));
    BldXmlString(e, "ShortSuggestions", BldXmlEncodeLines(d.ShortSuggestions));
    BldXmlString(e, "ShortComment", BldXmlEncodeLines(d.ShortComment));
    BldXmlString(e, "NewCategory", d.NewCategory);
    AddXmlFloatChild(e, QStringLiteral("CalcModes"), d.CalcModes);
}

void Building::WriteEQAdminXML(XmlNode parent, bool full) const
{
    XmlNode e = parent.AddChild(QStringLiteral("EQAdmin"));
    const EQAdminGroup &a = EQAdmin;
    // With full false only the eight elements after this block are written, from PurposeOfMaking
    // to NumOfHeatedFloors. Both readers accept such a short element, and what is missing from it
    // keeps its value.
    if (full) {
        XmlNode order = e.AddChild(QStringLiteral("Order"));
        // The table functions take a group they may write to, so the constness is cast away. The
        // pointers are only read from in this method.
        for (const auto &[n, v] : BldXmlOrderTexts(const_cast<EQOrder &>(a.Order)))
            BldXmlString(order, n, *v);
        XmlNode auditor = e.AddChild(QStringLiteral("Auditor"));
        for (const auto &[n, v] : BldXmlAuditorTexts(const_cast<EQAuditor &>(a.Auditor)))
            BldXmlString(auditor, n, *v);
        const EQConstruction &k = a.Construction;
        XmlNode construction = e.AddChild(QStringLiteral("Construction"));
        for (const auto &[n, v] : BldXmlConstructionTexts(const_cast<EQConstruction &>(k))) {
            BldXmlString(construction, n, *v);
            // The street types are numbers and have no row in the text table, so they are slipped
            // in right after Street.
            if (qstrcmp(n, "Street") == 0) {
                BldXmlInt(construction, "StreetType", k.StreetType);
                BldXmlInt(construction, "VATIStreetType", k.VATIStreetType);
            }
        }
        // Without the flag there is no element, and its absence is what makes the readers leave
        // HasGPSPos at 0.
        if (k.HasGPSPos)
            BldXmlWriteGPSPos(construction, k.GPSPos);
        BldXmlFloat(construction, "NettoArea", k.NettoArea);
        XmlNode date = e.AddChild(QStringLiteral("Date"));
        WriteXmlAttrInt(date, QStringLiteral("Year"), a.Auditor.Year);
        WriteXmlAttrInt(date, QStringLiteral("Month"), a.Auditor.Month);
        WriteXmlAttrInt(date, QStringLiteral("Day"), a.Auditor.Day);
        XmlNode decree = e.AddChild(QStringLiteral("Decree"));
        WriteXmlAttrText(decree, QStringLiteral("Authority"), a.Decree.Authority);
        WriteXmlAttrText(decree, QStringLiteral("RegNr"), a.Decree.RegNr);
        WriteXmlAttrInt(decree, QStringLiteral("Year"), a.Decree.Year);
        WriteXmlAttrInt(decree, QStringLiteral("Month"), a.Decree.Month);
        WriteXmlAttrInt(decree, QStringLiteral("Day"), a.Decree.Day);
        // Written raw, unlike the copy under Documentation, because the reader of EQAdmin does not
        // decode it.
        BldXmlString(e, "Comment", Documentation.OtherComment);
        BldXmlString(e, "SubjectOfCalculation", a.SubjectOfCalculation);
        BldXmlString(e, "Technology", a.Technology);
        BldXmlString(e, "UsingMode", a.UsingMode);
        BldXmlInt(e, "TypeOfRenewableEnergy", a.TypeOfRenewableEnergy);
        BldXmlString(e, "OldHETNumber", a.OldHETNumber);
        BldXmlString(e, "ModifyOptions", a.ModifyOptions.Text);
        BldXmlString(e, "ModifyComment", a.ModifyComment);
    }
    BldXmlString(e, "PurposeOfMaking", a.PurposeOfMaking);
    BldXmlString(e, "YearOfBuilding", a.YearOfBuilding);
    BldXmlString(e, "YearOfModernization", a.YearOfModernization);
    BldXmlString(e, "NumberOfBuildingPermits", a.NumberOfBuildingPermits);
    BldXmlString(e, "HeritageProtection", a.HeritageProtection);
    BldXmlString(e, "ConnectedDocID", a.ConnectedDocID);
    BldXmlString(e, "ConnectionType", a.ConnectionType);
    BldXmlInt(e, "NumOfHeatedFloors", a.NumOfHeatedFloors);
}

// --- Reader -----------------------------------------------------------------------

bool Building::ReadXML(XmlNode element, QString &path)
{
    // The reading goes into a copy, and the building and path are replaced only after it
    // succeeded. A value that raises halfway therefore leaves both unchanged.
    Building read(*this);
    // The copy starts with the building's present entries and these lists are filled by appending,
    // so without the clearing the old entries would stay in front of the read ones.
    read.PhotoAlbum.clear();
    read.OtherPDFFiles.clear();
    read.ZoneNames.clear();
    read.ThermicZones.clear();
    read.ZoneTypes.clear();
    read.ETZones.clear();
    read.RenoDocs.clear();
    QString readPath = path;
    QStringList problems;
    // Counts the unread elements by name, so twenty heating systems give one line in the message
    // and not twenty.
    QMap<QString, int> foreign;
    try {
        // The table points into the copy, so BldXmlSetField does not touch the building itself.
        const std::vector<BldXmlFloatField> top = BldXmlTopFloats(read);
        for (XmlNode child = element.FirstChildElement(); child; child = child.NextSiblingElement()) {
            const QString name = child.Name();
            if (name == QLatin1String("ItemHeader")) {
                DBItem::ReadXMLHeader(read, child, readPath);
            } else if (name == QLatin1String("Cooling")) {
                BldXmlReadCooling(child, read, problems);
            } else if (name == QLatin1String("EPBD")) {
                BldXmlReadEPBD(child, read, foreign);
            } else if (name == QLatin1String("StoredValues")) {
                const std::vector<BldXmlFloatField> stored = BldXmlStoredFloats(read);
                for (XmlNode c = child.FirstChildElement(); c; c = c.NextSiblingElement())
                    if (const std::optional<QString> v = BldXmlValue(c))
                        BldXmlSetField(c.Name(), *v, stored, {});
            } else if (name == QLatin1String("StoredLists")) {
                BldXmlReadStoredLists(child, read);
            } else if (BldXmlIsZoneElement(name) && BuildingZoneHooks().ReadXML) {
                if (std::unique_ptr<BuildingZoneRecord> zone = BuildingZoneHooks().ReadXML(child)) {
                    // Only the three names of BldXmlIsZoneElement come here, so what is neither
                    // ZoneUsingType nor ThermicZone is an ETZone.
                    BuildingZoneList &list = name == QLatin1String("ZoneUsingType") ? read.ZoneTypes
                                             : name == QLatin1String("ThermicZone") ? read.ThermicZones
                                                                                    : read.ETZones;
                    list.append(std::move(zone));
                }
            } else if (BldXmlIsForeignElement(name)) {
                ++foreign[name];
            } else if (const std::optional<QString> v = BldXmlValue(child)) {
                // Integers and texts are picked by name, ZoneName and OtherPDFFile adding one
                // entry each time they occur. What is left goes to the float table, and a name
                // that is not there either is ignored. An element without text does not get this
                // far and keeps the field's value.
                if (name == QLatin1String("ParentBuildingID"))
                    read.ParentBuildingID = BldXmlIntOf(*v);
                else if (name == QLatin1String("WallMassMode"))
                    read.WallMassMode = BldXmlShortOf(*v);
                else if (name == QLatin1String("Pollution"))
                    read.Pollution = BldXmlShortOf(*v);
                else if (name == QLatin1String("UsingMode"))
                    read.UsingMode = BldXmlShortOf(*v);
                else if (name == QLatin1String("Compass"))
                    read.Compass = BldXmlShortOf(*v);
                else if (name == QLatin1String("ZoneName"))
                    read.ZoneNames << *v;
                else if (name == QLatin1String("PictureFileName"))
                    read.PictureFileName = *v;
                else if (name == QLatin1String("OtherPDFFile"))
                    read.OtherPDFFiles << *v;
                else if (name == QLatin1String("PhotoAlbumMode"))
                    read.PhotoAlbumMode = BldXmlShortOf(*v);
                else
                    BldXmlSetField(name, *v, top, {});
            }
        }
    } catch (const Exception &e) {
        // The header may not have been read yet when the error came, so an empty name falls back
        // to the building's own. The cause is raised again behind a text that names the building.
        const QString who = read.GetName().isEmpty() ? GetName() : read.GetName();
        throw Exception(BldXmlText("IDS_BUILDINGXMLREADERROR", {who}) + e.Message());
    }
    // QMap keeps its keys sorted, so the lines come in the order of the element names and not in
    // that of the file.
    for (auto it = foreign.cbegin(); it != foreign.cend(); ++it)
        problems << BldXmlText("IDS_BUILDINGXMLNOTREAD", {it.key(), it.value()});
    // Works on the copy after its zone lists were refilled, so the building takes over the lists
    // and the outcome of this step together.
    read.EnsureDefaultZones();
    *this = read;
    path = readPath;
    // Problems are entries that were left out and not a failure: the building has already taken
    // over the rest, and the result is still true. GetName gives the name as just read.
    if (!problems.isEmpty())
        ShowMessageBox(nullptr, BldXmlText("IDS_BUILDINGXMLPROBLEMS", {GetName()}) + QLatin1Char('\n') +
                                    problems.join(QLatin1Char('\n')),
                       MB_OK | MB_ICONEXCLAMATION);
    return true;
}

// --- Pull readers -------------------------------------------------------------------

namespace {

// Tracks the element whose text the scanner delivers: a text counts only
// right after its start tag, and an element without text is reported as
// empty at its end (or as an empty-element tag).
struct BldXmlPullState {
    // The element last opened, empty again once any element was closed. That keeps blanks between
    // elements from counting as text: after the end tag of Name, the line break before the next
    // tag finds Open empty and is dropped.
    QString Open;
    bool HadText = false;

    // The name of the element whose text or emptiness the part gives, with
    // the text; none for other parts.
    std::optional<std::pair<QString, QString>> Take(const XmlPullParser &parser)
    {
        // Take has to see every part in turn, since it lives from the order of tags and texts. A
        // start tag Name, the text Abc and the end tag give one pair, Name with Abc; a start tag
        // followed at once by its end tag gives Name with an empty text.
        switch (parser.CurPartType()) {
        case XmlPullParser::ptStartTag:
            Open = parser.CurName();
            HadText = false;
            return std::nullopt;
        case XmlPullParser::ptContent:
        case XmlPullParser::ptCData:
            if (Open.isEmpty())
                return std::nullopt;
            HadText = true;
            return std::pair{Open, GetParserContent(parser)};
        case XmlPullParser::ptEndTag: {
            // Open still equals the closed name only when no child came in between. The end tag of
            // a group such as Order, which held elements, finds Open empty and reports nothing.
            const bool empty = !HadText && Open == parser.CurName();
            Open.clear();
            HadText = false;
            if (empty)
                return std::pair{parser.CurName(), QString()};
            return std::nullopt;
        }
        case XmlPullParser::ptEmptyTag:
            // An empty-element tag is a child as well, so the surrounding element must not be
            // reported as empty at its own end tag.
            Open.clear();
            return std::pair{parser.CurName(), QString()};
        default:
            return std::nullopt;
        }
    }
};

bool BldXmlIsTag(const XmlPullParser &parser)
{
    // An empty-element tag counts too, because GPSPos, Date and Decree hold attributes and may be
    // written without an end tag.
    return parser.CurPartType() == XmlPullParser::ptStartTag || parser.CurPartType() == XmlPullParser::ptEmptyTag;
}

} // namespace

bool Building::ReadDocumentationXML(XmlPullParser &parser)
{
    // Expects the parser inside the Documentation element and returns false when the input ends
    // before its end tag. Values go straight into the Documentation group and not into a copy as
    // in ReadEQAdminXML, and exceptions are left to the caller.
    BldXmlPullState state;
    while (parser.Scan()) {
        if (parser.CurPartType() == XmlPullParser::ptEndTag && parser.CurName() == QLatin1String("Documentation"))
            return true;
        const auto value = state.Take(parser);
        // An empty text leaves the field alone, the same rule as in BldXmlReadDocumentationNode.
        if (!value || value->second.isEmpty())
            continue;
        const auto &[name, text] = *value;
        if (name == QLatin1String("CalcModes"))
            Documentation.CalcModes = BldXmlShortOf(text);
        else if (!BldXmlSetText(BldXmlDocLines(Documentation), name, BldXmlDecodeLines(text)))
            BldXmlSetText(BldXmlDocPlain(Documentation), name, text);
    }
    return false;
}

bool Building::ReadEQAdminXML(XmlPullParser &parser, QString *failedPart)
{
    enum class Group { None, Order, Auditor, Construction };
    // Name, ZipCode and City occur in all three groups, so the group opened last decides which
    // table a text goes to. None stands for the elements directly under EQAdmin.
    Group group = Group::None;
    BldXmlPullState state;
    // The element is read into a copy, which the building takes over only
    // when the whole element read: a bad value leaves every field as it was.
    EQAdminGroup a = EQAdmin;
    // Refers into the copy, so the construction's fields are taken over or dropped together with
    // the rest.
    EQConstruction &k = a.Construction;
    // The element being read and its text or attributes. Both are set before the values are
    // converted, so that the catch block can name the place.
    QString partName;
    QString partText;
    // The range is tested before the cast, so 40000 is refused and does not wrap to a negative
    // number. Empty texts arrive here as well, since only Order and Auditor skip them.
    auto integer = [&](const QString &text) {
        qint32 value = 0;
        if (!TryStrToInt(text.trimmed(), value) || value < -32768 || value > 32767)
            throw Exception(BldXmlText("IDS_NOTINTEGER") + QLatin1Char(' ') + text);
        return qint16(value);
    };
    // Puts the attributes together as they would stand in the file, for the error message only;
    // the values are converted separately. Absent ones are left out.
    auto attributes = [&](const QStringList &names) {
        QStringList parts;
        for (const QString &n : names)
            if (parser.HasAttribute(n))
                parts << n + QStringLiteral("=\"") + parser.Attribute(n) + QLatin1Char('"');
        return parts.join(QLatin1Char(' '));
    };
    // Wants all three attributes, while BldXmlReadDateAttributes lets any of them be missing.
    // Parts set before one raises lie in the copy and are dropped with it.
    auto date = [&](qint16 &year, qint16 &month, qint16 &day) {
        for (const auto &[n, target] :
             {std::pair<const char *, qint16 *>{"Year", &year}, {"Month", &month}, {"Day", &day}}) {
            if (!parser.HasAttribute(QLatin1String(n)))
                throw Exception(BldXmlText("IDS_NOTINTEGER") + QLatin1Char(' ') + QLatin1String(n));
            *target = integer(parser.Attribute(QLatin1String(n)));
        }
    };
    try {
        while (parser.Scan()) {
            const XmlPullParser::PartType type = parser.CurPartType();
            const QString &tag = parser.CurName();
            if (type == XmlPullParser::ptEndTag) {
                // The one way to success: the copy is taken over when the end tag is reached. An
                // exception or the end of the input before it leaves EQAdmin untouched.
                if (tag == QLatin1String("EQAdmin")) {
                    EQAdmin = a;
                    return true;
                }
                if (tag == QLatin1String("Order") || tag == QLatin1String("Auditor") ||
                    tag == QLatin1String("Construction"))
                    group = Group::None;
            } else if (type == XmlPullParser::ptStartTag) {
                // Only a start tag opens a group. An empty-element Order has no end tag that would
                // set the group back, so it must not open one.
                if (tag == QLatin1String("Order"))
                    group = Group::Order;
                else if (tag == QLatin1String("Auditor"))
                    group = Group::Auditor;
                else if (tag == QLatin1String("Construction")) {
                    group = Group::Construction;
                    // As in BldXmlReadEQAdminNode, a construction without a GPSPos element ends
                    // without a position.
                    k.HasGPSPos = 0;
                }
            }
            if (BldXmlIsTag(parser)) {
                partName = tag;
                if (group == Group::Construction && tag == QLatin1String("GPSPos")) {
                    partText = attributes({QStringLiteral("Latitude"), QStringLiteral("Longitude"),
                                           QStringLiteral("LatitudeHemisphere"), QStringLiteral("LongitudeHemisphere")});
                    // The position is in attributes, so it is handled at the tag itself. What Take
                    // reports for GPSPos afterwards matches no name in the switch and has no
                    // effect.
                    BldXmlSetGPSComponent(k.GPSPos.Latitude, parser.Attribute(QStringLiteral("Latitude")),
                                          parser.Attribute(QStringLiteral("LatitudeHemisphere")), 0);
                    BldXmlSetGPSComponent(k.GPSPos.Longitude, parser.Attribute(QStringLiteral("Longitude")),
                                          parser.Attribute(QStringLiteral("LongitudeHemisphere")), 1);
                    k.HasGPSPos = 1;
                } else if (group == Group::Construction &&
                           (tag == QLatin1String("Latitude") || tag == QLatin1String("Longitude"))) {
                    // The exact components of this program's earlier files.
                    partText = attributes({QStringLiteral("Type"), QStringLiteral("Degree"), QStringLiteral("Minute"),
                                           QStringLiteral("Second")});
                    // Each attribute is optional and keeps the value so far when absent. These
                    // elements follow the GPSPos tag, so what they give replaces what its
                    // attributes gave.
                    TGPSPosComponent &c = tag == QLatin1String("Latitude") ? k.GPSPos.Latitude : k.GPSPos.Longitude;
                    for (const auto &[n, target] : {std::pair<const char *, qint16 *>{"Type", &c.Type},
                                                    {"Degree", &c.Degree}, {"Minute", &c.Minute}})
                        if (parser.HasAttribute(QLatin1String(n)))
                            *target = integer(parser.Attribute(QLatin1String(n)));
                    if (parser.HasAttribute(QStringLiteral("Second")))
                        c.Second = BldXmlFloatOf(parser.Attribute(QStringLiteral("Second")));
                    // BldXmlWriteGPSPos writes N or E for everything but 1, so another type would
                    // turn into 0 unnoticed with the next export.
                    if (c.Type != 0 && c.Type != 1)
                        throw Exception(BldXmlText("IDS_GPSTYPEERROR") + QLatin1Char(' ') + QString::number(c.Type));
                } else if (group == Group::None && tag == QLatin1String("Date")) {
                    // Counts only outside the groups, so a Date inside Order or Auditor does not
                    // become the auditor's date.
                    partText = attributes({QStringLiteral("Year"), QStringLiteral("Month"), QStringLiteral("Day")});
                    date(a.Auditor.Year, a.Auditor.Month, a.Auditor.Day);
                } else if (group == Group::None && tag == QLatin1String("Decree")) {
                    partText = attributes({QStringLiteral("Authority"), QStringLiteral("RegNr"), QStringLiteral("Year"),
                                           QStringLiteral("Month"), QStringLiteral("Day")});
                    a.Decree.Authority = parser.Attribute(QStringLiteral("Authority"));
                    a.Decree.RegNr = parser.Attribute(QStringLiteral("RegNr"));
                    date(a.Decree.Year, a.Decree.Month, a.Decree.Day);
                }
            }
            // Called for tags as well, after their attributes were handled, because the state
            // follows each start and end tag. Leaving some out would attach the next text to the
            // wrong element.
            const auto value = state.Take(parser);
            if (!value)
                continue;
            const auto &[name, text] = *value;
            partName = name;
            partText = text;
            switch (group) {
            case Group::Order:
            case Group::Auditor:
                // An empty element leaves the field as it is.
                if (!text.isEmpty())
                    BldXmlSetText(group == Group::Order ? BldXmlOrderTexts(a.Order) : BldXmlAuditorTexts(a.Auditor),
                                  name, text);
                break;
            case Group::Construction:
                // Empty texts are let through and clear the field, the same rule as in
                // BldXmlReadEQAdminNode.
                if (BldXmlSetText(BldXmlConstructionTexts(k), name, text))
                    break;
                if (name == QLatin1String("StreetType"))
                    k.StreetType = integer(text);
                else if (name == QLatin1String("VATIStreetType"))
                    k.VATIStreetType = integer(text);
                else if (name == QLatin1String("NettoArea"))
                    k.NettoArea = BldXmlFloatOf(text);
                break;
            case Group::None:
                // Comment is the documentation's remark, which the dialogs
                // neither show nor take back from their files.
                if (name == QLatin1String("TypeOfRenewableEnergy"))
                    a.TypeOfRenewableEnergy = integer(text);
                else if (name == QLatin1String("NumOfHeatedFloors"))
                    a.NumOfHeatedFloors = integer(text);
                else if (name != QLatin1String("Comment"))
                    BldXmlSetText(BldXmlAdminTexts(a), name, text);
                break;
            }
        }
    } catch (const Exception &e) {
        // A caller that does not want the place may pass null. The text gives the element's name
        // in angle brackets, its content, a colon and the cause, for instance StreetType with the
        // content abc and the message about the integer.
        if (failedPart)
            *failedPart = QLatin1Char('<') + partName + QStringLiteral("> ") + partText + QStringLiteral(": ") +
                          e.Message();
        return false;
    }
    // Reached only when the input ended without the end tag of EQAdmin; the values read so far are
    // dropped with the copy.
    if (failedPart)
        *failedPart = QStringLiteral("<EQAdmin> ") + BldXmlText("IDS_XMLELEMENTNOTCLOSED");
    return false;
}
