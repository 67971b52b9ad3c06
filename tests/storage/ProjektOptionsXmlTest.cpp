// The XML element of the project options.

#include "ProjektOptionsTestSupport.h"

#include "core/XmlNodeHelpers.h"

#include <libxml/tree.h>

namespace {

using OptionsXmlTest = ProjektOptionsTest;

// The attribute names of an element, in document order.
QStringList AttributeNames(const XmlNode &e)
{
    // Walks libxml2's own attribute list, which is linked in document order. An element without
    // attributes has a null list and gives an empty result.
    QStringList names;
    for (xmlAttr *a = e.Raw()->properties; a; a = a->next)
        names << QString::fromUtf8(reinterpret_cast<const char *>(a->name));
    return names;
}

QStringList ChildNames(const XmlNode &e)
{
    // A name is listed as often as its element occurs, so a caller can count children by name, as
    // the test of the defaults does for PointRule.
    QStringList names;
    for (XmlNode c = e.FirstChildElement(); c; c = c.NextSiblingElement())
        names << c.Name();
    return names;
}

XmlNode Written(XmlDocument &doc, const TProjektOptions &o)
{
    // WriteXML adds the options element below the node it is given, so a root has to exist first.
    // The returned node is part of doc's tree, which is why the caller supplies the document and
    // must keep it alive while using the node.
    doc.Create(QStringLiteral("Root"));
    o.WriteXML(doc.DocumentElement());
    return doc.DocumentElement().FirstChildElement();
}

// Reads an options element from text.
bool ReadText(TProjektOptions &o, const QByteArray &xml)
{
    // The document lives for this call alone, so the options must not hold on to its nodes. An
    // Exception raised by ReadXML passes through to the test; the EXPECT covers the parsing.
    XmlDocument doc;
    QString error;
    EXPECT_TRUE(doc.Parse(xml, &error)) << error.toStdString();
    return o.ReadXML(doc.DocumentElement());
}

// One expected attribute. Text is decoded as UTF-8, since it can be a word like Víz, and the two
// names as Latin-1. An empty Element marks a value shared by the six hydraulic kinds.
struct AttributeDefault {
    const char *Element;
    const char *Attribute;
    const char *Text;
};

// The defaults of the element's tables, as a new instance writes them with
// the program's norm 8, level 2, 2023 level 0, EN 12831 off and pdinFromDN off.
const AttributeDefault OwnDefaults[] = {
    {"Panel", "OutSideTemp", "-2"},
    {"Panel", "InSideTemp", "20"},
    {"Panel", "OutSideRelHum", "90"},
    {"Panel", "InSideRelHum", "50"},
    {"Panel", "DiffusionDays", "180"},
    {"Panel", "FloorLevel", "0"},
    {"Building", "Compass", "0"},
    {"Building", "Pollution", "0"},
    {"Building", "WallMassMode", "1"},
    {"Building", "UsingMode", "0"},
    {"Building", "Height", "2.7"},
    {"Building", "CeilingHeight", "0"},
    {"Building", "EPBDCalculationNorm", "8"},
    {"Building", "EPBDCalculationLimit", "2"},
    {"Building", "EPBDCalculationLimit2023", "0"},
    {"Building", "IDiffFactor", "1"},
    {"Building", "SunInSus", "0"},
    {"Building", "CoolingInSus", "0"},
    {"Building", "EPBDSimpleCalcFlags", "0"},
    {"Heating", "OutSideTemp", "-15"},
    {"Heating", "InSideTemp", "20"},
    {"Heating", "TransFactor", "1"},
    {"Heating", "SunShineFlag", "0"},
    {"Heating", "FiltMode", "0"},
    {"Heating", "Portion", "30"},
    {"Heating", "AirChangeFact", "0.8"},
    {"Heating", "Calculate", "1"},
    {"Heating", "ByEN12831", "0"},
    {"Heating", "OutSideAverageTemp", "10"},
    {"Heating", "Byn50", "1"},
    {"Heating", "n50", "10"},
    {"Heating", "n50eFactor", "0"},
    {"Heating", "n50Epsilon", "1"},
    {"Heating", "Earthfg1", "1.45"},
    {"Heating", "EarthGw", "1"},
    {"Heating", "PlusInfiltration", "0"},
    {"Heating", "PlusAirChangeFact", "0.3"},
    {"Cooling", "InSideTemp", "26"},
    {"Cooling", "Calculate", "1"},
    {"Meteorology", "UserDefined", "0"},
    {"Meteorology", "Name", ""},
    {"EnergeticMet", "UserDefined", "0"},
    {"EnergeticMet", "Name", ""},
    {"EnergeticMet", "Latitude", "0"},
    {"Radiator", "Nearest", "1"},
    {"Radiator", "CorrectionFactor", "1"},
    {"Radiator", "TubeLength", "0"},
    {"Radiator", "PowerRequestPlus", "30"},
    {"Radiator", "ForwardTemperature", "90"},
    {"Radiator", "BackwardTemperature", "70"},
    {"Radiator", "AvailablePressure", "10000"},
    {"Radiator", "ConnectionName0", "$H-$R-E"},
    {"Radiator", "ConnectionName1", "$H-$R-V"},
    {"FloorHeating", "OversideTemperature", "-15"},
    {"FloorHeating", "Oversidek", "0.5"},
    {"FloorHeating", "BundLength", "300"},
    {"FloorHeating", "CoolingForwardTemperature", "15"},
    {"FloorHeating", "CoolingBackwardTemperature", "18"},
    {"FloorHeating", "CoolingOversideTemperature", "32"},
    {"FloorHeating", "TubeLengthPlus", "0"},
    {"FloorHeating", "TubeLengthPlusMode", "1"},
    {"FloorHeating", "RegisterVolume", "20"},
    {"FloorHeating", "ForwardTemperature", "50"},
    {"FloorHeating", "BackwardTemperature", "45"},
    {"OneTubeRound", "Nearest", "1"},
    {"OneTubeRound", "CorrectionFactor", "1"},
    {"OneTubeRound", "RadiatorName", ""},
    {"OneTubeRound", "RadiatorFamily", ""},
    {"OneTubeRound", "ForwardTemperature", "90"},
    {"OneTubeRound", "BackwardTemperature", "70"},
    {"Consumer", "CoolingForwardTemperature", "6"},
    {"Consumer", "CoolingBackwardTemperature", "12"},
    {"Consumer", "ForwardTemperature", "90"},
    {"Consumer", "BackwardTemperature", "70"},
    {"HeatChanger", "CoolingForwardTemperature", "6"},
    {"HeatChanger", "CoolingBackwardTemperature", "12"},
    {"HeatChanger", "ForwardTemperature", "90"},
    {"HeatChanger", "BackwardTemperature", "70"},
    {"NormalSection", "ForwardTemperature", "90"},
    {"NormalSection", "BackwardTemperature", "70"},
    {"Romanian", "H", "-6"},
    {"Romanian", "EarthLambda", "1.16"},
    {"Romanian", "Tetap", "10"},
    {"Romanian", "Ao", "0"},
    {"Romanian", "AcCalculated", "1"},
    {"Romanian", "Ac", "0"},
    {"Romanian", "Cm", "1"},
    {"Romanian", "E", "1"},
    {"Romanian", "v", "5"},
};

// The hydraulic defaults every kind carries unless the list above says
// otherwise.
const AttributeDefault HydraulicDefaults[] = {
    {"", "MediumType", "Víz"},       {"", "Ro", "971.9"},          {"", "Nu", "3.673E-7"},
    {"", "SpecificHeat", "4173"},    {"", "TubeType", ""},         {"", "IsolationType", ""},
    {"", "ValveType0", ""},          {"", "ValveType1", ""},       {"", "ValveMode0", "0"},
    {"", "ValveMode1", "0"},         {"", "DefaultMakro", ""},     {"", "AvailablePressure", "20000"},
    {"", "SpeedMax", "0.5"},         {"", "PressureProMeterMax", "100"}, {"", "TubeSizeMinimum", "0"},
    {"", "ConnectionName0", ""},     {"", "ConnectionName1", ""},
};

TEST_F(OptionsXmlTest, ANewInstanceWritesTheDefaultsOfEveryAttribute)
{
    XmlDocument doc;
    const XmlNode root = Written(doc, TProjektOptions(Defaults));
    ASSERT_EQ(root.Name(), QStringLiteral("Kalvend32ProjektOptions"));
    // 32 hexadecimal digits and 4 hyphens make the 36 characters of a UUID.
    EXPECT_EQ(root.Attribute(QStringLiteral("UUIDString")).size(), 36);
    // No district factors, no hourly data and no climate days by default.
    EXPECT_EQ(ChildNames(root),
              QStringList({"Panel", "Building", "Heating", "Cooling", "Meteorology", "EnergeticMet", "EnergySources",
                           "Radiator", "FloorHeating", "OneTubeRound", "Consumer", "HeatChanger", "NormalSection",
                           "Point", "Romanian"}));

    // Keyed by element and attribute, because names such as InSideTemp occur in more than one
    // element.
    std::map<std::pair<QString, QString>, QString> expected;
    for (const AttributeDefault &d : OwnDefaults)
        expected[{QString::fromLatin1(d.Element), QString::fromLatin1(d.Attribute)}] = QString::fromUtf8(d.Text);
    // insert leaves an existing key alone, so an element's own value wins over the shared one:
    // Radiator keeps AvailablePressure 10000, while Consumer, with no entry of its own, gets
    // 20000. Assigning here would overwrite the 10000.
    for (const char *kind : {"Radiator", "FloorHeating", "OneTubeRound", "Consumer", "HeatChanger", "NormalSection"})
        for (const AttributeDefault &d : HydraulicDefaults)
            expected.insert({{QString::fromLatin1(kind), QString::fromLatin1(d.Attribute)}, QString::fromUtf8(d.Text)});

    std::map<std::pair<QString, QString>, QString> written;
    for (XmlNode e = root.FirstChildElement(); e; e = e.NextSiblingElement()) {
        // These two hold their values in child elements and are checked separately below.
        if (e.Name() == QLatin1String("EnergySources") || e.Name() == QLatin1String("Point"))
            continue;
        for (const QString &a : AttributeNames(e))
            written[{e.Name(), a}] = e.Attribute(a);
    }
    for (const auto &[key, text] : expected)
        EXPECT_EQ(written[key], text) << key.first.toStdString() << "/" << key.second.toStdString();
    EXPECT_EQ(written.size(), expected.size()); // and no attribute besides

    // The flags are the text of a child element, not an attribute. A new instance has 0, whereas
    // loading from a project presets 1.
    const XmlNode point = root.ChildElement(QStringLiteral("Point"));
    EXPECT_EQ(point.ChildElement(QStringLiteral("PointFlags")).Text(), QStringLiteral("0"));
    // Index and value are joined into one string, so that a single comparison covers the values,
    // the number and the order of the eight entries.
    QStringList zetas;
    for (XmlNode z = point.FirstChildElement(); z; z = z.NextSiblingElement())
        if (z.Name() == QLatin1String("PointZeta"))
            zetas << z.Attribute(QStringLiteral("ZetaIndex")) + QLatin1Char('=') + z.Attribute(QStringLiteral("ZetaValue"));
    EXPECT_EQ(zetas, QStringList({"0=0.2", "1=0.1", "2=2", "3=0.2", "4=1.5", "5=1.2", "6=0.5", "7=1"}));
    EXPECT_EQ(ChildNames(point).count(QStringLiteral("PointRule")), 0);
    // The sources are written in full, even though none of them was changed.
    EXPECT_EQ(ChildNames(root.ChildElement(QStringLiteral("EnergySources"))).size(), EnergySourceCount);

    // With an older default norm the solar gains count in the renewable share.
    Defaults.EPBDCalculationNorm = 5;
    // The same write with norm 5 instead of 8 gives SunInSus 1 where the table above has 0, so
    // this default depends on the norm the instance is built with.
    XmlDocument older;
    EXPECT_EQ(Written(older, TProjektOptions(Defaults)).ChildElement(QStringLiteral("Building")).Attribute(
                  QStringLiteral("SunInSus")),
              QStringLiteral("1"));
}

TEST_F(OptionsXmlTest, AttributesFollowTheOrderOfTheTables)
{
    XmlDocument doc;
    // The test above collects attributes in maps, which would not notice a moved one; here the
    // order itself is compared.
    const XmlNode root = Written(doc, TProjektOptions(Defaults));
    EXPECT_EQ(AttributeNames(root.ChildElement(QStringLiteral("Building"))),
              QStringList({"Compass", "Pollution", "WallMassMode", "UsingMode", "Height", "CeilingHeight",
                           "EPBDCalculationNorm", "EPBDCalculationLimit", "EPBDCalculationLimit2023", "IDiffFactor",
                           "SunInSus", "CoolingInSus", "EPBDSimpleCalcFlags"}));
    // The radiator's own four attributes come first, then the hydraulic block, with the connection
    // names at its end.
    EXPECT_EQ(AttributeNames(root.ChildElement(QStringLiteral("Radiator"))),
              QStringList({"Nearest", "CorrectionFactor", "TubeLength", "PowerRequestPlus", "ForwardTemperature",
                           "BackwardTemperature", "MediumType", "Ro", "Nu", "SpecificHeat", "TubeType",
                           "IsolationType", "ValveType0", "ValveType1", "ValveMode0", "ValveMode1", "DefaultMakro",
                           "AvailablePressure", "SpeedMax", "PressureProMeterMax", "TubeSizeMinimum",
                           "ConnectionName0", "ConnectionName1"}));
    // mid(6, 4) skips the six attributes from OutSideTemp to Portion and takes the next four.
    EXPECT_EQ(AttributeNames(root.ChildElement(QStringLiteral("Heating"))).mid(6, 4),
              QStringList({"AirChangeFact", "Calculate", "ByEN12831", "OutSideAverageTemp"}));
}

TEST_F(OptionsXmlTest, EveryValueOfTheElementSurvivesAWriteAndARead)
{
    const TProjektOptions written = ChangedOptions();
    XmlDocument doc;
    const XmlNode root = Written(doc, written);
    // The hours, the climate days and the district element are absent from a default instance, so
    // these checks make sure that ChangedOptions really brings them into the element before the
    // read is judged.
    EXPECT_EQ(root.ChildElement(QStringLiteral("Meteorology")).ChildElements().size(), 24);
    EXPECT_EQ(root.ChildElement(QStringLiteral("EnergeticMet")).ChildElements().size(), 2);
    EXPECT_FALSE(root.ChildElement(QStringLiteral("DistrictCooling")).IsNull());

    // Starts from the defaults, so that the changed values found below must have come through the
    // element.
    TProjektOptions read(Defaults);
    ASSERT_TRUE(read.ReadXML(root));
    EXPECT_EQ(read.Panel, written.Panel);
    EXPECT_EQ(read.Building, written.Building);
    EXPECT_EQ(read.Heating, written.Heating);
    EXPECT_EQ(read.Cooling, written.Cooling);
    EXPECT_EQ(read.Meteorology, written.Meteorology);
    // No attribute holds the offset; reading works it out again from the hours. The sum can differ
    // in its last bits, hence the looser comparison here, and the written value is copied in
    // before the exact comparison of the whole object.
    EXPECT_FLOAT_EQ(read.MeteorologyTempOffset, written.MeteorologyTempOffset);
    EXPECT_EQ(read.Energetic, written.Energetic);
    EXPECT_EQ(read.Radiator, written.Radiator);
    EXPECT_EQ(read.FloorHeating, written.FloorHeating);
    EXPECT_EQ(read.OneTubeRound, written.OneTubeRound);
    EXPECT_EQ(read.Consumer, written.Consumer);
    EXPECT_EQ(read.HeatChanger, written.HeatChanger);
    EXPECT_EQ(read.NormalSection, written.NormalSection);
    EXPECT_EQ(read.Point, written.Point);
    EXPECT_EQ(read.EnergySources, written.EnergySources);
    EXPECT_EQ(read.UUIDString, written.UUIDString);
    EXPECT_EQ(read.Romanian, written.Romanian);
    // Nothing stored is left out: the whole object reads back.
    read.MeteorologyTempOffset = written.MeteorologyTempOffset;
    EXPECT_EQ(read, written);
}

// Options another project hands over are taken whole, but the identifier
// that names the project stays the reader's.
TEST_F(OptionsXmlTest, AnImportTakesEveryOptionButTheIdentifier)
{
    const TProjektOptions written = ChangedOptions();
    XmlDocument doc;
    const XmlNode root = Written(doc, written);
    TProjektOptions read(Defaults);
    const QString own = read.UUIDString;
    // The identifiers have to differ at the start, or keeping one and taking the other would look
    // the same.
    ASSERT_NE(own, written.UUIDString);
    // ReadXML takes the identifier over from the element, as the test above shows; ImportXML must
    // not.
    ASSERT_TRUE(read.ImportXML(root));
    EXPECT_EQ(read.UUIDString, own);
    // The expected object is the written one with two fields exchanged: the identifier by rule,
    // the offset for its rounding. The offset has a check of its own, so copying it does not leave
    // it untested.
    TProjektOptions expected = written;
    expected.UUIDString = own;
    expected.MeteorologyTempOffset = read.MeteorologyTempOffset;
    EXPECT_FLOAT_EQ(read.MeteorologyTempOffset, written.MeteorologyTempOffset);
    EXPECT_EQ(read, expected);
}

TEST_F(OptionsXmlTest, FloatsKeepFiveSignificantDigits)
{
    TProjektOptions o(Defaults);
    // Three cases of rounding: 0.123456 becomes 0.12346, and 123456 is rounded before the decimal
    // point to 123460. Leading zeros do not count, so -0.00012345 has just five significant digits
    // and loses none.
    o.Panel.FloorLevel = 0.123456f;
    o.Building.Height = 123456.0f;
    o.Heating.n50 = -0.00012345f;
    XmlDocument doc;
    const XmlNode root = Written(doc, o);
    EXPECT_EQ(root.ChildElement(QStringLiteral("Panel")).Attribute(QStringLiteral("FloorLevel")),
              QStringLiteral("0.12346"));
    TProjektOptions read(Defaults);
    read.ReadXML(root);
    // What comes back is the float nearest to the written text, not the one that was set. A value
    // with more digits therefore changes on its first trip through the element.
    EXPECT_EQ(read.Panel.FloorLevel, 0.12346f);
    EXPECT_EQ(read.Building.Height, 123460.0f);
    EXPECT_FLOAT_EQ(read.Heating.n50, -0.00012345f);
}

TEST_F(OptionsXmlTest, TheRootOfASettingsFileAndTheElementItselfReadTheSame)
{
    const TProjektOptions written = ChangedOptions();
    XmlDocument doc;
    doc.Create(QStringLiteral("KalvendProjektSettings"));
    written.WriteXML(doc.DocumentElement());

    // ReadXML accepts either node. When the first child is the options element it goes down into
    // it; otherwise it reads the given node itself.
    TProjektOptions viaRoot(Defaults), viaElement(Defaults);
    viaRoot.ReadXML(doc.DocumentElement());
    viaElement.ReadXML(doc.DocumentElement().FirstChildElement());
    EXPECT_TRUE(viaRoot == viaElement);
    EXPECT_EQ(viaRoot.Panel, written.Panel);

    // An options element that is not the first child is read as if the node
    // itself were the options element: it is passed over like any name.
    TProjektOptions other(Defaults);
    const TProjektOptions before = other;
    // Other stands first, so Root is read as the options: the Panel directly below it sets
    // InSideTemp to 23, and the -9 inside the nested element is not reached.
    ReadText(other, "<Root><Other/><Kalvend32ProjektOptions><Panel OutSideTemp='-9'/></Kalvend32ProjektOptions>"
                    "<Panel InSideTemp='23'/></Root>");
    EXPECT_EQ(other.Panel.OutSideTemp, before.Panel.OutSideTemp);
    EXPECT_EQ(other.Panel.InSideTemp, 23);
}

TEST_F(OptionsXmlTest, ReadingResetsTheDistrictFlagsAndCoolingInSusFirst)
{
    TProjektOptions o = ChangedOptions();
    // Set to 0 so that the 1 expected after the read shows the reset.
    o.Energetic.CoolingInSus = 0;
    ReadText(o, "<Kalvend32ProjektOptions><Building Compass='10'/></Kalvend32ProjektOptions>");
    // The text has neither district element, and for these absence means not user-defined. That is
    // why the flags are cleared before the children are read, unlike plain attributes, which keep
    // their values.
    EXPECT_EQ(o.Energetic.DistrictHeating.UserDefined, 0);
    EXPECT_EQ(o.Energetic.DistrictCooling.UserDefined, 0);
    EXPECT_EQ(o.Energetic.CoolingInSus, 1);
    EXPECT_EQ(o.Building.Compass, 10);
    // Absent attributes keep their values.
    EXPECT_EQ(o.Building.Height, ChangedOptions().Building.Height);

    // The presence of the element sets the flag to 1; no attribute says so. The reset cleared the
    // flag but not the factors, so nren, which is not given here, still has its earlier value.
    ReadText(o, "<Kalvend32ProjektOptions><DistrictCooling CO2='99'/></Kalvend32ProjektOptions>");
    EXPECT_EQ(o.Energetic.DistrictCooling.UserDefined, 1);
    EXPECT_EQ(o.Energetic.DistrictCooling.CO2, 99);
    EXPECT_EQ(o.Energetic.DistrictCooling.nren, ChangedOptions().Energetic.DistrictCooling.nren);
}

TEST_F(OptionsXmlTest, PointRulesAndClimateDaysAreReplacedOnlyByTheirElements)
{
    TProjektOptions o = ChangedOptions();
    // With neither a Point nor an EnergeticMet element in the text, both lists keep their two
    // entries.
    ReadText(o, "<Kalvend32ProjektOptions><Panel/></Kalvend32ProjektOptions>");
    EXPECT_EQ(o.Point.PointRule.size(), 2u);
    EXPECT_EQ(o.Energetic.Days.size(), 2u);

    // A Point element empties the rules and an EnergeticMet element empties the days before new
    // entries are added. Both come without entries here, so the lists end up empty.
    ReadText(o, "<Kalvend32ProjektOptions><Point><PointFlags>3</PointFlags></Point>"
                "<EnergeticMet UserDefined='0'/></Kalvend32ProjektOptions>");
    EXPECT_TRUE(o.Point.PointRule.empty());
    EXPECT_EQ(o.Point.PointFlags, 3);
    EXPECT_TRUE(o.Energetic.Days.empty());

    // Attributes missing from a PointRule become empty strings, as the comparison below shows for
    // the type and the reducer.
    ReadText(o, "<Kalvend32ProjektOptions><Point><PointFlags/><PointRule FamilyType='2' TubeType='Réz'/>"
                "</Point></Kalvend32ProjektOptions>");
    EXPECT_EQ(o.Point.PointFlags, 3); // an element without a value leaves the flags
    ASSERT_EQ(o.Point.PointRule.size(), 1u);
    EXPECT_EQ(o.Point.PointRule[0], (TPointTypeRuleItem{2, QString(), QStringLiteral("Réz"), QString()}));
}

TEST_F(OptionsXmlTest, SomeHoursKeepTheOthersAndTheOffsetCountsTheGivenOnes)
{
    TProjektOptions o(Defaults);
    // A 5 in each hour makes the untouched hours recognisable.
    o.Meteorology.te.fill(5);
    ReadText(o, "<Kalvend32ProjektOptions><Meteorology UserDefined='1'>"
                "<MeteorologyData HourIndex='0' te='20.9'/><MeteorologyData HourIndex='15' te='33' Dif3='7'/>"
                "</Meteorology></Kalvend32ProjektOptions>");
    EXPECT_EQ(o.Meteorology.te[0], 20.9f);
    EXPECT_EQ(o.Meteorology.te[15], 33);
    EXPECT_EQ(o.Meteorology.te[1], 5);
    EXPECT_EQ(o.Meteorology.Sun[15].Dif3, 7);
    // The standard day has 18.9 at hour 0 and 30 at hour 15, so the two given hours add 2 and 3,
    // and 5 / 24 is about 0.208. The other 22 hours hold 5 but count as no deviation at all.
    EXPECT_NEAR(o.MeteorologyTempOffset, ((20.9 - 18.9) + (33 - 30.0)) / 24, 1e-5);
}

TEST_F(OptionsXmlTest, HoursAndFittingsOutsideTheTablesArePassedOver)
{
    TProjektOptions o(Defaults);
    const TProjektOptions before = o;
    // Hours run from 0 to 23 and zeta indexes from 0 to 7. The indexes 24, -1, 8 and -3 are
    // skipped without an exception, and the valid element that follows them is still read.
    ReadText(o, "<Kalvend32ProjektOptions><Meteorology UserDefined='1'>"
                "<MeteorologyData HourIndex='24' te='99'/><MeteorologyData HourIndex='-1' te='99'/>"
                "<MeteorologyData HourIndex='23' te='21'/></Meteorology>"
                "<Point><PointZeta ZetaIndex='8' ZetaValue='9'/><PointZeta ZetaIndex='-3' ZetaValue='9'/>"
                "<PointZeta ZetaIndex='7' ZetaValue='1.25'/></Point></Kalvend32ProjektOptions>");
    EXPECT_EQ(o.Meteorology.te[23], 21);
    // Hours 0 to 22 keep the 0 of a new instance. A 99 among them would mean that a bad index had
    // been moved into the table instead of being skipped.
    for (int h = 0; h < 23; ++h)
        EXPECT_EQ(o.Meteorology.te[size_t(h)], 0);
    EXPECT_EQ(o.Point.PointZeta[7], 1.25f);
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(o.Point.PointZeta[size_t(k)], before.Point.PointZeta[size_t(k)]);
}

TEST_F(OptionsXmlTest, BrokenValuesRaiseAndKeepWhatWasReadBefore)
{
    struct Case {
        const char *Xml;
    };
    // Four ways to fail: a whole number that is none, an expression that breaks off, an hour
    // without its index and a zeta entry without its value. A missing index raises, while one out
    // of range is passed over, as the test above shows.
    const Case cases[] = {
        {"<Kalvend32ProjektOptions><Panel OutSideTemp='-7'/><Building Compass='x'/></Kalvend32ProjektOptions>"},
        {"<Kalvend32ProjektOptions><Panel OutSideTemp='-7'/><Heating Portion='3*'/></Kalvend32ProjektOptions>"},
        {"<Kalvend32ProjektOptions><Panel OutSideTemp='-7'/><Meteorology><MeteorologyData te='1'/></Meteorology>"
         "</Kalvend32ProjektOptions>"},
        {"<Kalvend32ProjektOptions><Panel OutSideTemp='-7'/><Point><PointZeta ZetaIndex='1'/></Point>"
         "</Kalvend32ProjektOptions>"},
    };
    for (const Case &c : cases) {
        // A new instance for each case, so that the -7 must come from this pass.
        TProjektOptions o(Defaults);
        EXPECT_THROW(ReadText(o, c.Xml), Exception) << c.Xml;
        // Reading works on the object itself and takes nothing back. Panel stands before the
        // broken element and is already stored when the exception comes, so a caller that needs
        // all or nothing has to read into a copy.
        EXPECT_EQ(o.Panel.OutSideTemp, -7) << c.Xml;
    }
    // Floats take expressions.
    TProjektOptions o(Defaults);
    // 2 * 12.5 is worked out to 25, whereas the '3*' above lacks its second operand and raises.
    ReadText(o, "<Kalvend32ProjektOptions><Heating Portion='2*12.5'/></Kalvend32ProjektOptions>");
    EXPECT_EQ(o.Heating.Portion, 25);
}

TEST_F(OptionsXmlTest, EnergySourceItemsMatchTheirKeywordExactly)
{
    TProjektOptions o(Defaults);
    const TEnergySourceList before = o.EnergySources;
    // The first three items are skipped without an exception: gas differs in case, Nuclear is not
    // a known keyword, and the third has no Type. Gas is type 2 and Wind is type 37.
    ReadText(o, "<Kalvend32ProjektOptions><EnergySources>"
                "<EnergySourceItem Type='gas' CO2Factor='1'/><EnergySourceItem Type='Nuclear' CO2Factor='1'/>"
                "<EnergySourceItem CO2Factor='1'/>"
                "<EnergySourceItem Type='Gas' CO2Factor='210' Price='2' HeatingFactor='35000'/>"
                "<EnergySourceItem Type='Wind' Price='4' HeatingFactor='2'/>"
                "</EnergySources></Kalvend32ProjektOptions>");
    // An item changes the entry of its type and adds none, so the length stays the same.
    EXPECT_EQ(o.EnergySources.size(), before.size());
    EXPECT_EQ(o.EnergySourceCO2Factor(2), 210);
    // 1 kWh is 3.6 MJ, so a price of 2 per MJ is held as 2 * 3.6 = 7.2. Wind's price of 4 is taken
    // over unscaled below.
    EXPECT_FLOAT_EQ(o.EnergySourcePrice(2), 7.2f); // per MJ in the element
    EXPECT_EQ(o.EnergySourceHeatingFactor(2), 35000);
    // The element form takes what is there, whatever the units.
    EXPECT_EQ(o.EnergySourcePrice(37), 4);
    EXPECT_EQ(o.EnergySourceHeatingFactor(37), 2);
    // Sources the text did not change must equal their earlier state. The saved list is indexed by
    // type, which relies on entry n holding type n.
    for (const TEnergySourceData &e : o.EnergySources) {
        if (e.Type != 2 && e.Type != 37) {
            EXPECT_EQ(e, before[size_t(e.Type)]);
        }
    }
}

} // namespace
