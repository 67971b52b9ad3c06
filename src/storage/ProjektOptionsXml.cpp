// The XML element Kalvend32ProjektOptions: written under a parent of a
// document, read back from a document node.

#include "ProjektOptions.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/ParseValue.h"
#include "core/XmlNodeHelpers.h"

namespace {

void Floats(XmlNode e, std::initializer_list<std::pair<const char *, float>> values)
{
    for (const auto &[name, value] : values)
        WriteXmlAttrFloat(e, QString::fromLatin1(name), value);
}

void Ints(XmlNode e, std::initializer_list<std::pair<const char *, qint16>> values)
{
    for (const auto &[name, value] : values)
        WriteXmlAttrInt(e, QString::fromLatin1(name), value);
}

void ReadFloats(const XmlNode &e, std::initializer_list<std::pair<const char *, float *>> targets)
{
    for (const auto &[name, target] : targets)
        ReadXmlAttrFloat(e, QString::fromLatin1(name), *target);
}

void ReadInts(const XmlNode &e, std::initializer_list<std::pair<const char *, qint16 *>> targets)
{
    for (const auto &[name, target] : targets)
        ReadXmlAttrShort(e, QString::fromLatin1(name), *target);
}

void WriteDistrict(XmlNode options, const char *name, const TProjektOptions::DistrictFactors &d)
{
    if (d.UserDefined == 0)
        return;
    XmlNode e = options.AddChild(QString::fromLatin1(name));
    Floats(e, {{"nren", d.nren}, {"ren", d.ren}, {"CO2", d.CO2}});
}

} // namespace

void TProjektOptions::WriteXML(XmlNode parent) const
{
    XmlNode root = parent.AddChild(QStringLiteral("Kalvend32ProjektOptions"));
    WriteXmlAttrText(root, QStringLiteral("UUIDString"), UUIDString);

    XmlNode e = root.AddChild(QStringLiteral("Panel"));
    Floats(e, {{"OutSideTemp", Panel.OutSideTemp},
               {"InSideTemp", Panel.InSideTemp},
               {"OutSideRelHum", Panel.OutSideRelHum},
               {"InSideRelHum", Panel.InSideRelHum},
               {"DiffusionDays", Panel.DiffusionDays},
               {"FloorLevel", Panel.FloorLevel}});

    e = root.AddChild(QStringLiteral("Building"));
    Ints(e, {{"Compass", Building.Compass},
             {"Pollution", Building.Pollution},
             {"WallMassMode", Building.WallMassMode},
             {"UsingMode", Building.UsingMode}});
    Floats(e, {{"Height", Building.Height}, {"CeilingHeight", Building.CeilingHeight}});
    Ints(e, {{"EPBDCalculationNorm", Energetic.EPBDCalculationNorm},
             {"EPBDCalculationLimit", Energetic.EPBDCalculationLimit},
             {"EPBDCalculationLimit2023", Energetic.EPBDCalculationLimit2023}});
    Floats(e, {{"IDiffFactor", Energetic.IDiffFactor}});
    Ints(e, {{"SunInSus", Energetic.SunInSus},
             {"CoolingInSus", Energetic.CoolingInSus},
             {"EPBDSimpleCalcFlags", Energetic.EPBDSimpleCalcFlags}});

    WriteDistrict(root, "DistrictHeating", Energetic.DistrictHeating);
    WriteDistrict(root, "DistrictCooling", Energetic.DistrictCooling);

    e = root.AddChild(QStringLiteral("Heating"));
    Floats(e, {{"OutSideTemp", Heating.OutSideTemp},
               {"InSideTemp", Heating.InSideTemp},
               {"TransFactor", Heating.TransFactor}});
    Ints(e, {{"SunShineFlag", Heating.SunShineFlag}, {"FiltMode", Heating.FiltMode}});
    Floats(e, {{"Portion", Heating.Portion}, {"AirChangeFact", Heating.AirChangeFact}});
    Ints(e, {{"Calculate", Heating.Calculate}, {"ByEN12831", Heating.ByEN12831}});
    Floats(e, {{"OutSideAverageTemp", Heating.OutSideAverageTemp}});
    Ints(e, {{"Byn50", Heating.Byn50}});
    Floats(e, {{"n50", Heating.n50},
               {"n50eFactor", Heating.n50eFactor},
               {"n50Epsilon", Heating.n50Epsilon},
               {"Earthfg1", Heating.Earthfg1},
               {"EarthGw", Heating.EarthGw}});
    Ints(e, {{"PlusInfiltration", Heating.PlusInfiltration}});
    Floats(e, {{"PlusAirChangeFact", Heating.PlusAirChangeFact}});

    e = root.AddChild(QStringLiteral("Cooling"));
    Floats(e, {{"InSideTemp", Cooling.InSideTemp}});
    Ints(e, {{"Calculate", Cooling.Calculate}});

    e = root.AddChild(QStringLiteral("Meteorology"));
    WriteXmlAttrInt(e, QStringLiteral("UserDefined"), Meteorology.UserDefined);
    WriteXmlAttrText(e, QStringLiteral("Name"), Meteorology.Name);
    if (Meteorology.UserDefined != 0) {
        for (int h = 0; h < 24; ++h) {
            const SunHour &u = Meteorology.Sun[size_t(h)];
            XmlNode hour = e.AddChild(QStringLiteral("MeteorologyData"));
            WriteXmlAttrInt(hour, QStringLiteral("HourIndex"), h);
            Floats(hour, {{"te", Meteorology.te[size_t(h)]},
                          {"Azimut", u.Azimut},
                          {"z", u.z},
                          {"Dir", u.Dir},
                          {"Dif0", u.Dif0},
                          {"Dif1", u.Dif1},
                          {"Dif2", u.Dif2},
                          {"Dif3", u.Dif3}});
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
    Ints(e, {{"Nearest", Radiator.Nearest}});
    Floats(e, {{"CorrectionFactor", Radiator.CorrectionFactor},
               {"TubeLength", Radiator.TubeLength},
               {"PowerRequestPlus", Radiator.PowerRequestPlus}});
    Radiator.Hydraulic.WriteXML(e);

    e = root.AddChild(QStringLiteral("FloorHeating"));
    Floats(e, {{"OversideTemperature", FloorHeating.OversideTemperature},
               {"Oversidek", FloorHeating.Oversidek},
               {"BundLength", FloorHeating.BundLength},
               {"CoolingForwardTemperature", FloorHeating.CoolingForwardTemperature},
               {"CoolingBackwardTemperature", FloorHeating.CoolingBackwardTemperature},
               {"CoolingOversideTemperature", FloorHeating.CoolingOversideTemperature},
               {"TubeLengthPlus", FloorHeating.TubeLengthPlus}});
    Ints(e, {{"TubeLengthPlusMode", FloorHeating.TubeLengthPlusMode}});
    Floats(e, {{"RegisterVolume", FloorHeating.RegisterVolume}});
    FloorHeating.Hydraulic.WriteXML(e);

    e = root.AddChild(QStringLiteral("OneTubeRound"));
    Ints(e, {{"Nearest", OneTubeRound.Nearest}});
    Floats(e, {{"CorrectionFactor", OneTubeRound.CorrectionFactor}});
    WriteXmlAttrText(e, QStringLiteral("RadiatorName"), OneTubeRound.RadiatorName);
    WriteXmlAttrText(e, QStringLiteral("RadiatorFamily"), OneTubeRound.RadiatorFamily);
    OneTubeRound.Hydraulic.WriteXML(e);

    for (const auto &[name, part] : {std::pair{"Consumer", &Consumer}, std::pair{"HeatChanger", &HeatChanger}}) {
        e = root.AddChild(QString::fromLatin1(name));
        Floats(e, {{"CoolingForwardTemperature", part->CoolingForwardTemperature},
                   {"CoolingBackwardTemperature", part->CoolingBackwardTemperature}});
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
            ReadFloats(e, {{"OutSideTemp", &Panel.OutSideTemp},
                           {"InSideTemp", &Panel.InSideTemp},
                           {"OutSideRelHum", &Panel.OutSideRelHum},
                           {"InSideRelHum", &Panel.InSideRelHum},
                           {"DiffusionDays", &Panel.DiffusionDays},
                           {"FloorLevel", &Panel.FloorLevel}});
        } else if (name == QLatin1String("Building")) {
            ReadInts(e, {{"Compass", &Building.Compass},
                         {"Pollution", &Building.Pollution},
                         {"WallMassMode", &Building.WallMassMode},
                         {"UsingMode", &Building.UsingMode}});
            ReadFloats(e, {{"Height", &Building.Height}, {"CeilingHeight", &Building.CeilingHeight}});
            ReadInts(e, {{"EPBDCalculationNorm", &Energetic.EPBDCalculationNorm},
                         {"EPBDCalculationLimit", &Energetic.EPBDCalculationLimit},
                         {"EPBDCalculationLimit2023", &Energetic.EPBDCalculationLimit2023}});
            ReadFloats(e, {{"IDiffFactor", &Energetic.IDiffFactor}});
            ReadInts(e, {{"SunInSus", &Energetic.SunInSus},
                         {"CoolingInSus", &Energetic.CoolingInSus},
                         {"EPBDSimpleCalcFlags", &Energetic.EPBDSimpleCalcFlags}});
        } else if (name == QLatin1String("DistrictHeating") || name == QLatin1String("DistrictCooling")) {
            DistrictFactors &d =
                name == QLatin1String("DistrictHeating") ? Energetic.DistrictHeating : Energetic.DistrictCooling;
            d.UserDefined = 1;
            ReadFloats(e, {{"nren", &d.nren}, {"ren", &d.ren}, {"CO2", &d.CO2}});
        } else if (name == QLatin1String("Heating")) {
            ReadFloats(e, {{"OutSideTemp", &Heating.OutSideTemp},
                           {"InSideTemp", &Heating.InSideTemp},
                           {"TransFactor", &Heating.TransFactor}});
            ReadInts(e, {{"SunShineFlag", &Heating.SunShineFlag}, {"FiltMode", &Heating.FiltMode}});
            ReadFloats(e, {{"Portion", &Heating.Portion}, {"AirChangeFact", &Heating.AirChangeFact}});
            ReadInts(e, {{"Calculate", &Heating.Calculate}, {"ByEN12831", &Heating.ByEN12831}});
            ReadFloats(e, {{"OutSideAverageTemp", &Heating.OutSideAverageTemp}});
            ReadInts(e, {{"Byn50", &Heating.Byn50}});
            ReadFloats(e, {{"n50", &Heating.n50},
                           {"n50eFactor", &Heating.n50eFactor},
                           {"n50Epsilon", &Heating.n50Epsilon},
                           {"Earthfg1", &Heating.Earthfg1},
                           {"EarthGw", &Heating.EarthGw}});
            ReadInts(e, {{"PlusInfiltration", &Heating.PlusInfiltration}});
            ReadFloats(e, {{"PlusAirChangeFact", &Heating.PlusAirChangeFact}});
        } else if (name == QLatin1String("Cooling")) {
            ReadFloats(e, {{"InSideTemp", &Cooling.InSideTemp}});
            ReadInts(e, {{"Calculate", &Cooling.Calculate}});
        } else if (name == QLatin1String("Meteorology")) {
            ReadInts(e, {{"UserDefined", &Meteorology.UserDefined}});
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
                ReadFloats(hour, {{"te", &Meteorology.te[size_t(h)]},
                                  {"Azimut", &u.Azimut},
                                  {"z", &u.z},
                                  {"Dir", &u.Dir},
                                  {"Dif0", &u.Dif0},
                                  {"Dif1", &u.Dif1},
                                  {"Dif2", &u.Dif2},
                                  {"Dif3", &u.Dif3}});
                if (Meteorology.UserDefined != 0)
                    offset += Meteorology.te[size_t(h)] - standard[size_t(h)];
            }
            MeteorologyTempOffset = offset / 24;
        } else if (name == QLatin1String("EnergeticMet")) {
            ReadInts(e, {{"UserDefined", &Energetic.UserDefined}});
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
            ReadInts(e, {{"Nearest", &Radiator.Nearest}});
            ReadFloats(e, {{"CorrectionFactor", &Radiator.CorrectionFactor},
                           {"TubeLength", &Radiator.TubeLength},
                           {"PowerRequestPlus", &Radiator.PowerRequestPlus}});
            Radiator.Hydraulic.ReadXMLNode(e);
        } else if (name == QLatin1String("FloorHeating")) {
            ReadFloats(e, {{"OversideTemperature", &FloorHeating.OversideTemperature},
                           {"Oversidek", &FloorHeating.Oversidek},
                           {"BundLength", &FloorHeating.BundLength},
                           {"CoolingForwardTemperature", &FloorHeating.CoolingForwardTemperature},
                           {"CoolingBackwardTemperature", &FloorHeating.CoolingBackwardTemperature},
                           {"CoolingOversideTemperature", &FloorHeating.CoolingOversideTemperature},
                           {"TubeLengthPlus", &FloorHeating.TubeLengthPlus}});
            ReadInts(e, {{"TubeLengthPlusMode", &FloorHeating.TubeLengthPlusMode}});
            ReadFloats(e, {{"RegisterVolume", &FloorHeating.RegisterVolume}});
            FloorHeating.Hydraulic.ReadXMLNode(e);
        } else if (name == QLatin1String("OneTubeRound")) {
            ReadInts(e, {{"Nearest", &OneTubeRound.Nearest}});
            ReadFloats(e, {{"CorrectionFactor", &OneTubeRound.CorrectionFactor}});
            ReadXmlAttrText(e, QStringLiteral("RadiatorName"), OneTubeRound.RadiatorName);
            ReadXmlAttrText(e, QStringLiteral("RadiatorFamily"), OneTubeRound.RadiatorFamily);
            OneTubeRound.Hydraulic.ReadXMLNode(e);
        } else if (name == QLatin1String("Consumer") || name == QLatin1String("HeatChanger")) {
            ConsumerStruct &part = name == QLatin1String("Consumer") ? Consumer : HeatChanger;
            ReadFloats(e, {{"CoolingForwardTemperature", &part.CoolingForwardTemperature},
                           {"CoolingBackwardTemperature", &part.CoolingBackwardTemperature}});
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
        }
        // Romanian and every other name: not part of this element's reading.
    }
    return true;
}
