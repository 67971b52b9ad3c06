// The XML element Kalvend32ProjektOptions: written under a parent of a
// document, read back from a document node.

#include "ProjektOptions.h"
#include "ProjektOptionsFields.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/ParseValue.h"
#include "core/XmlNodeHelpers.h"

namespace F = ProjektOptionsFields;

namespace {

void WriteDistrict(XmlNode options, const char *name, const TProjektOptions::DistrictFactors &d)
{
    if (d.UserDefined == 0)
        return;
    ProjektOptionsFields::District().WriteXml(d, options.AddChild(QString::fromLatin1(name)));
}

} // namespace

void TProjektOptions::WriteEveryStoredValueXML(XmlNode parent) const
{
    TProjektOptions shown = *this;
    shown.Meteorology.UserDefined = 1;
    shown.Energetic.UserDefined = 1;
    shown.Energetic.DistrictHeating.UserDefined = 1;
    shown.Energetic.DistrictCooling.UserDefined = 1;
    shown.WriteXML(parent);
}

void TProjektOptions::WriteXML(XmlNode parent) const
{
    XmlNode root = parent.AddChild(QStringLiteral("Kalvend32ProjektOptions"));
    WriteXmlAttrText(root, QStringLiteral("UUIDString"), UUIDString);

    F::Panel().WriteXml(Panel, root.AddChild(QStringLiteral("Panel")));

    XmlNode e = root.AddChild(QStringLiteral("Building"));
    F::Building().WriteXml(Building, e);
    F::EnergeticOfBuilding().WriteXml(Energetic, e);

    WriteDistrict(root, "DistrictHeating", Energetic.DistrictHeating);
    WriteDistrict(root, "DistrictCooling", Energetic.DistrictCooling);

    F::Heating().WriteXml(Heating, root.AddChild(QStringLiteral("Heating")));
    F::Cooling().WriteXml(Cooling, root.AddChild(QStringLiteral("Cooling")));

    e = root.AddChild(QStringLiteral("Meteorology"));
    WriteXmlAttrInt(e, QStringLiteral("UserDefined"), Meteorology.UserDefined);
    WriteXmlAttrText(e, QStringLiteral("Name"), Meteorology.Name);
    if (Meteorology.UserDefined != 0) {
        for (int h = 0; h < 24; ++h) {
            const SunHour &u = Meteorology.Sun[size_t(h)];
            XmlNode hour = e.AddChild(QStringLiteral("MeteorologyData"));
            WriteXmlAttrInt(hour, QStringLiteral("HourIndex"), h);
            WriteXmlAttrFloat(hour, QStringLiteral("te"), Meteorology.te[size_t(h)]);
            F::SunHour().WriteXml(u, hour);
        }
    }

    e = root.AddChild(QStringLiteral("EnergeticMet"));
    WriteXmlAttrInt(e, QStringLiteral("UserDefined"), Energetic.UserDefined);
    WriteXmlAttrText(e, QStringLiteral("Name"), Energetic.Name);
    WriteXmlAttrFloat(e, QStringLiteral("Latitude"), Energetic.Latitude);
    if (Energetic.UserDefined != 0)
        for (const TMeteorologyData &day : Energetic.Days)
            day.WriteXML(e);

    WriteEnergySources(root.AddChild(QStringLiteral("EnergySources")));

    e = root.AddChild(QStringLiteral("Radiator"));
    F::Radiator().WriteXml(Radiator, e);
    Radiator.Hydraulic.WriteXML(e);

    e = root.AddChild(QStringLiteral("FloorHeating"));
    F::FloorHeating().WriteXml(FloorHeating, e);
    FloorHeating.Hydraulic.WriteXML(e);

    e = root.AddChild(QStringLiteral("OneTubeRound"));
    F::OneTubeRound().WriteXml(OneTubeRound, e);
    OneTubeRound.Hydraulic.WriteXML(e);

    for (const auto &[name, part] : {std::pair{"Consumer", &Consumer}, std::pair{"HeatChanger", &HeatChanger}}) {
        e = root.AddChild(QString::fromLatin1(name));
        F::Consumer().WriteXml(*part, e);
        part->Hydraulic.WriteXML(e);
    }

    NormalSection.Hydraulic.WriteXML(root.AddChild(QStringLiteral("NormalSection")));

    e = root.AddChild(QStringLiteral("Point"));
    AddXmlTextChild(e, QStringLiteral("PointFlags"), QString::number(Point.PointFlags), true);
    for (int k = 0; k < 8; ++k) {
        XmlNode zeta = e.AddChild(QStringLiteral("PointZeta"));
        WriteXmlAttrInt(zeta, QStringLiteral("ZetaIndex"), k);
        WriteXmlAttrFloat(zeta, QStringLiteral("ZetaValue"), Point.PointZeta[size_t(k)]);
    }
    for (const TPointTypeRuleItem &rule : Point.PointRule)
        rule.WriteXML(e.AddChild(QStringLiteral("PointRule")));

    // The project stores them; without them here its options would not come
    // back whole from a settings file or an export.
    F::Romanian().WriteXml(Romanian, root.AddChild(QStringLiteral("Romanian")));
}

bool TProjektOptions::ReadXML(const XmlNode &node)
{
    XmlNode root = node;
    if (XmlNode first = node.FirstChildElement(); first && first.Name() == QLatin1String("Kalvend32ProjektOptions"))
        root = first;

    Energetic.CoolingInSus = 1;
    Energetic.DistrictHeating.UserDefined = 0;
    Energetic.DistrictCooling.UserDefined = 0;
    ReadXmlAttrText(root, QStringLiteral("UUIDString"), UUIDString);

    for (XmlNode e = root.FirstChildElement(); e; e = e.NextSiblingElement()) {
        const QString name = e.Name();
        if (name == QLatin1String("Panel")) {
            F::Panel().ReadXml(Panel, e);
        } else if (name == QLatin1String("Building")) {
            F::Building().ReadXml(Building, e);
            F::EnergeticOfBuilding().ReadXml(Energetic, e);
        } else if (name == QLatin1String("DistrictHeating") || name == QLatin1String("DistrictCooling")) {
            DistrictFactors &d =
                name == QLatin1String("DistrictHeating") ? Energetic.DistrictHeating : Energetic.DistrictCooling;
            d.UserDefined = 1;
            F::District().ReadXml(d, e);
        } else if (name == QLatin1String("Heating")) {
            F::Heating().ReadXml(Heating, e);
        } else if (name == QLatin1String("Cooling")) {
            F::Cooling().ReadXml(Cooling, e);
        } else if (name == QLatin1String("Meteorology")) {
            ReadXmlAttrShort(e, QStringLiteral("UserDefined"), Meteorology.UserDefined);
            ReadXmlAttrText(e, QStringLiteral("Name"), Meteorology.Name);
            const std::array<float, 24> &standard = SummerTemperatureProfile();
            float offset = 0;
            for (XmlNode hour = e.FirstChildElement(); hour; hour = hour.NextSiblingElement()) {
                if (hour.Name() != QLatin1String("MeteorologyData"))
                    continue;
                const int h = StrToInt(hour.Attribute(QStringLiteral("HourIndex")));
                if (h < 0 || h >= 24)
                    continue; // the day has 24 hours; nothing else is stored
                SunHour &u = Meteorology.Sun[size_t(h)];
                ReadXmlAttrFloat(hour, QStringLiteral("te"), Meteorology.te[size_t(h)]);
                F::SunHour().ReadXml(u, hour);
                if (Meteorology.UserDefined != 0)
                    offset += Meteorology.te[size_t(h)] - standard[size_t(h)];
            }
            MeteorologyTempOffset = offset / 24;
        } else if (name == QLatin1String("EnergeticMet")) {
            ReadXmlAttrShort(e, QStringLiteral("UserDefined"), Energetic.UserDefined);
            ReadXmlAttrText(e, QStringLiteral("Name"), Energetic.Name);
            ReadXmlAttrFloat(e, QStringLiteral("Latitude"), Energetic.Latitude);
            Energetic.Days.clear();
            for (XmlNode day = e.FirstChildElement(); day; day = day.NextSiblingElement()) {
                if (day.Name() != QLatin1String("EnergeticMetData"))
                    continue;
                TMeteorologyData record;
                record.ReadXMLNode(day);
                Energetic.Days.push_back(record);
            }
        } else if (name == QLatin1String("EnergySources")) {
            for (XmlNode item = e.FirstChildElement(); item; item = item.NextSiblingElement()) {
                if (item.Name() != QLatin1String("EnergySourceItem"))
                    continue;
                const std::optional<QString> keyword = item.AttributeValue(QStringLiteral("Type"));
                if (!keyword)
                    continue;
                for (TEnergySourceData &source : EnergySources) {
                    if (EnergySourceKeyword(source.Type) == *keyword && !keyword->isEmpty()) {
                        source.ReadXMLNode(item);
                        break;
                    }
                }
            }
        } else if (name == QLatin1String("Radiator")) {
            F::Radiator().ReadXml(Radiator, e);
            Radiator.Hydraulic.ReadXMLNode(e);
        } else if (name == QLatin1String("FloorHeating")) {
            F::FloorHeating().ReadXml(FloorHeating, e);
            FloorHeating.Hydraulic.ReadXMLNode(e);
        } else if (name == QLatin1String("OneTubeRound")) {
            F::OneTubeRound().ReadXml(OneTubeRound, e);
            OneTubeRound.Hydraulic.ReadXMLNode(e);
        } else if (name == QLatin1String("Consumer") || name == QLatin1String("HeatChanger")) {
            ConsumerStruct &part = name == QLatin1String("Consumer") ? Consumer : HeatChanger;
            F::Consumer().ReadXml(part, e);
            part.Hydraulic.ReadXMLNode(e);
        } else if (name == QLatin1String("NormalSection")) {
            NormalSection.Hydraulic.ReadXMLNode(e);
        } else if (name == QLatin1String("Point")) {
            Point.PointRule.clear();
            for (XmlNode child = e.FirstChildElement(); child; child = child.NextSiblingElement()) {
                const QString childName = child.Name();
                if (childName == QLatin1String("PointFlags")) {
                    ReadXmlNodeShort(child, Point.PointFlags);
                } else if (childName == QLatin1String("PointZeta")) {
                    const int k = StrToInt(child.Attribute(QStringLiteral("ZetaIndex")));
                    const std::optional<QString> text = child.AttributeValue(QStringLiteral("ZetaValue"));
                    if (!text)
                        throw Exception(Languages().TextOrKey(QStringLiteral("IDS_WRONGVALUE"))
                                        + QStringLiteral(" ZetaValue"));
                    const float value = ParseValue(*text, PV_ANY);
                    if (k >= 0 && k < 8) // eight fittings; nothing else is stored
                        Point.PointZeta[size_t(k)] = value;
                } else if (childName == QLatin1String("PointRule")) {
                    TPointTypeRuleItem rule;
                    rule.ReadXMLNode(child);
                    Point.PointRule.push_back(rule);
                }
            }
        } else if (name == QLatin1String("Romanian")) {
            F::Romanian().ReadXml(Romanian, e);
        }
        // Every other name: not part of this element's reading.
    }
    return true;
}

bool TProjektOptions::ImportXML(const XmlNode &node)
{
    // The identifier is the only option that names the project; the climate
    // sets' names name climates.
    const QString identity = UUIDString;
    const bool read = ReadXML(node);
    UUIDString = identity;
    return read;
}
