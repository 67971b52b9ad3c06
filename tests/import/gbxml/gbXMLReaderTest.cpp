/*
 * Feeds small gbXML texts, built in memory, to the reader and checks the model that comes out, the
 * problems it records and the files it refuses. Most tests wrap their elements with Document, read
 * them with Read and then look at the fields of the gbXMLMain they get back. Two kinds of failure
 * are kept apart: a file that cannot be used throws an Exception, while a bad value or element in
 * a usable file leaves an entry in Errors and reading goes on. Kinds and description texts are
 * checked after ResolveReferences has run. Those texts follow the process-wide default locale, so
 * the tests that change it put the previous one back.
 */
#include "import/gbxml/gbXMLMain.h"

#include "core/Exception.h"
#include "core/ParseValue.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QStringDecoder>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <bit>
#include <optional>

namespace {

// Wraps library or campus elements in a complete root whose units are SI and Celsius, so a test
// states just the part it is about. The length unit is the one unit a caller can choose. Text in
// extraRoot lands inside the root's start tag and therefore has to be written as attributes.
QByteArray Document(const QString &body, const QString &lengthUnit = QStringLiteral("Meters"),
                    const QString &extraRoot = QString())
{
    // The three values go in with one arg call, which fills the markers in a single pass: a
    // percent sign and digit inside the body stay as they are. Chained calls would search the
    // inserted body for markers again.
    return QStringLiteral("<?xml version=\"1.0\"?>\n<gbXML xmlns=\"http://www.gbxml.org/schema\" lengthUnit=\"%1\" "
                          "areaUnit=\"SquareMeters\" volumeUnit=\"CubicMeters\" temperatureUnit=\"C\" "
                          "useSIUnitsForResults=\"true\" version=\"0.37\" %2>%3</gbXML>")
        .arg(lengthUnit, extraRoot, body)
        .toUtf8();
}

// Lets the exception of a refused document through, so a test that calls this with a bad file
// fails unless it catches. The model is returned by value, which lets a test hold it as const or
// copy it before calling methods that change it.
gbXMLMain Read(const QByteArray &bytes)
{
    gbXMLMain model;
    model.ReadDocument(bytes);
    return model;
}

} // namespace

// The converters are called on models that have read no document, with their unit fields set by
// hand. An empty unit name means the model's own unit for lengths, areas and temperatures; the
// static converters have no model to ask and return such a value unchanged.
TEST(gbXMLReader, UnitConversions)
{
    gbXMLMain mm;
    // Values without a unit of their own now count as millimetres, so 100 becomes 0.1 m.
    mm.LengthUnit = mm.GetLengthUnit(QStringLiteral("Millimeters"));
    EXPECT_FLOAT_EQ(mm.ConvertLength(100, QString()), 0.1f);
    // A unit written on the value wins over the model's: 100 cm is 1 m although the model is in
    // millimetres.
    EXPECT_FLOAT_EQ(mm.ConvertLength(100, QStringLiteral("Centimeters")), 1.0f);
    EXPECT_FLOAT_EQ(mm.ConvertLength(2, QStringLiteral("Inches")), 0.0508f);
    // Names are case-sensitive, and a unit the tables do not hold is no
    // unit of the document's: its value cannot be converted.
    EXPECT_THROW(mm.ConvertLength(100, QStringLiteral("meters")), Exception);
    EXPECT_FLOAT_EQ(gbXMLMain::ConvertDensity(1.2f, QStringLiteral("GramsPerCubicCm")), 1200);
    // Results are in J/kgK: 0.2 × 4186.8 = 837.36, which is within the tolerance of 837.4.
    EXPECT_NEAR(gbXMLMain::ConvertSpecificHeat(0.2f, QStringLiteral("BTUPerLbF")), 837.4, 0.05);
    EXPECT_NEAR(gbXMLMain::ConvertUValue(1, QStringLiteral("BtuPerHourSquareFtF")), 5.678, 0.001);
    // A resistance converts with the inverse of the U-value's factor: 1 / 5.678 = 0.1761.
    EXPECT_NEAR(gbXMLMain::ConvertRValue(1, QStringLiteral("HrSquareFtFPerBTU")), 0.1761, 0.0001);
    EXPECT_THROW(gbXMLMain::ConvertUValue(1, QStringLiteral("Unknown")), Exception);
    EXPECT_FLOAT_EQ(gbXMLMain::ConvertUValue(1, QString()), 1);
    EXPECT_FLOAT_EQ(gbXMLMain::ConvertFraction(70, QStringLiteral("Percent")), 0.7f);
    EXPECT_FLOAT_EQ(gbXMLMain::ConvertFraction(0.7f, QString()), 0.7f);
    // Fahrenheit: (68 - 32) × 5 / 9 = 20. The kelvin and Rankine checks below allow a wider error,
    // because near 293 neighbouring floats are already about 3e-5 apart and that step stays in the
    // result after 273.15 is taken off.
    EXPECT_NEAR(mm.ConvertTemperature(68, QStringLiteral("F")), 20, 1e-5);
    EXPECT_NEAR(mm.ConvertTemperature(293.15f, QStringLiteral("K")), 20, 1e-4);
    // Rankine goes through kelvin: 527.67 × 5 / 9 = 293.15 K, which is 20 °C.
    EXPECT_NEAR(mm.ConvertTemperature(527.67f, QStringLiteral("R")), 20, 1e-4);
    EXPECT_NEAR(mm.ConvertTemperature(68, QString()), 20, 1e-5); // the new model's unit is F
    gbXMLMain feet;
    feet.AreaUnit = feet.GetAreaUnit(QStringLiteral("SquareFeet"));
    // One square foot is 0.3048² = 0.09290304 m², so 100 of them give 9.290304.
    EXPECT_NEAR(feet.ConvertArea(100, QString()), 9.290304, 1e-5);
}

TEST(gbXMLReader, LibraryElements)
{
    // The document is in millimetres, which matters for the thickness without a unit. The elements
    // also hold number forms that have to read: a sum (1+0.5), a decimal comma (1,8) and names and
    // ids with blanks around them.
    const gbXMLMain m = Read(Document(QStringLiteral(R"(
      <Zone id="z1"><Name>  Office zone </Name><DesignHeatT unit="F">68</DesignHeatT><AirChangesPerHour>1+0.5</AirChangesPerHour></Zone>
      <Construction id="c1"><Name/><U-value unit="BtuPerHourSquareFtF">1</U-value><LayerId layerIdRef="l1"/><LayerId layerIdRef=" l2 "/></Construction>
      <Construction id="c1"><Name>second</Name></Construction>
      <Layer id="l1"><MaterialId materialIdRef="m1"/></Layer>
      <Material id="m1"><Name>Brick</Name><Thickness>100</Thickness><Thickness unit="Centimeters">25</Thickness><Density unit="GramsPerCubicCm">1,8</Density></Material>
      <WindowType id="w1"><SolarHeatGainCoeff unit="Percent">60</SolarHeatGainCoeff><SolarHeatGainCoeff solarIncidentAngle="45">0.1</SolarHeatGainCoeff><ShadingCoeff unit="Percent">70</ShadingCoeff></WindowType>
      <WindowType id="w2"><SolarHeatGainCoeff solarIncidentAngle="45">0.1</SolarHeatGainCoeff><SolarHeatGainCoeff>0.5</SolarHeatGainCoeff></WindowType>)"),
                                    QStringLiteral("Millimeters")));
    ASSERT_EQ(m.Zones.size(), 1u);
    EXPECT_EQ(m.Zones[0].Name, QStringLiteral("Office zone"));
    EXPECT_NEAR(m.Zones[0].DesignHeatT, 20, 1e-5);
    // The zone states no cooling temperature, so this is the model's default.
    EXPECT_FLOAT_EQ(m.Zones[0].DesignCoolT, 26);
    EXPECT_FLOAT_EQ(m.Zones[0].AirChangesPerHour, 1.5f);
    // Both constructions with the id c1 stay in the list; the repeated id matters when one is
    // looked up, as checked below.
    ASSERT_EQ(m.GetConstructionCount(), 2);
    EXPECT_TRUE(m.Constructions[0].Name.isEmpty());
    EXPECT_NEAR(m.Constructions[0].UValue, 5.678, 0.001);
    // The second reference is written with blanks around it and is stored trimmed, as it has to be
    // to match the id of a layer.
    EXPECT_EQ(m.Constructions[0].LayerRefs, (QStringList{QStringLiteral("l1"), QStringLiteral("l2")}));
    EXPECT_EQ(const_cast<gbXMLMain &>(m).FindConstruction(QStringLiteral("c1"))->Name, QString()); // the first wins
    ASSERT_EQ(m.Materials.size(), 1u);
    // The first thickness, 100 in the document's millimetres, would give 0.1; the second, 25 cm,
    // replaces it with 0.25.
    EXPECT_FLOAT_EQ(m.Materials[0].Thickness, 0.25f); // the last one read wins, in its own unit
    // The comma is a decimal separator here: 1,8 g/cm³ is 1.8 × 1000 = 1800 kg/m³.
    EXPECT_FLOAT_EQ(m.Materials[0].Density, 1800);
    ASSERT_EQ(m.GetWindowTypeCount(), 2);
    // A coefficient given for an incident angle is not taken as g, whichever comes first. In w1
    // the angled 0.1 follows the plain 60 percent, in w2 it stands before the plain 0.5, and both
    // keep the plain one.
    EXPECT_FLOAT_EQ(m.WindowTypes[0].g, 0.6f);
    EXPECT_FLOAT_EQ(m.WindowTypes[0].ShadingCoeff, 0.7f);
    EXPECT_FLOAT_EQ(m.WindowTypes[1].g, 0.5f);
}

TEST(gbXMLReader, RefusedDocuments)
{
    // Not the gbXML root: refused without reading.
    {
        // The root's name is compared with its case, so gbxml is not gbXML. ReadRoot reports this
        // by returning false, and ReadDocument turns the same mismatch into an exception.
        XmlDocument d;
        ASSERT_TRUE(d.Parse("<gbxml lengthUnit=\"Meters\"/>"));
        gbXMLMain m;
        EXPECT_FALSE(m.ReadRoot(d.DocumentElement()));
        EXPECT_THROW(m.ReadDocument("<gbxml/>"), Exception);
    }
    // Documents that refuse the whole file. The one without a length unit is spelled out by hand
    // because Document writes that attribute into its root every time.
    const struct {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"not well-formed", Document(QStringLiteral("<Zone id=\"z\"><Name>a</Zone>"))},
        {"zone without id", Document(QStringLiteral("<Zone><Name>a</Name></Zone>"))},
        {"root without length unit", QByteArray("<gbXML areaUnit=\"SquareMeters\" volumeUnit=\"CubicMeters\" "
                                                "temperatureUnit=\"C\" useSIUnitsForResults=\"true\" version=\"0.37\"/>")},
        {"layer reference without id", Document(QStringLiteral("<Construction id=\"c\"><LayerId/></Construction>"))},
        {"an entity", QByteArray("<!DOCTYPE gbXML [<!ENTITY e \"x\">]>") + Document(QStringLiteral("<Zone id=\"&e;\"/>"))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        gbXMLMain m;
        // A zone already in the model makes the checks below work both ways: a refused file must
        // add nothing, and it must not clear what was there before.
        m.Zones.emplace_back();
        m.Zones.back().id = QStringLiteral("kept");
        EXPECT_THROW(m.ReadDocument(c.bytes, QStringLiteral("bad.xml")), Exception);
        // Nothing of the failed file is left in the model.
        ASSERT_EQ(m.Zones.size(), 1u);
        EXPECT_EQ(m.Zones[0].id, QStringLiteral("kept"));
    }
    try {
        // The same text is shown to throw in the loop above; here the message is looked at, which
        // has to name the missing attribute in quotes.
        Read(Document(QStringLiteral("<Zone><Name>a</Name></Zone>")));
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("\"id\""))) << e.Message().toStdString();
    }
}

// What the model can stand without goes on past what does not read: an
// optional value that does not read, or lies outside the range of the
// stored field it becomes, is named with its element and skipped; an
// element whose geometry or required attributes do not read is named and
// left out, and the rest of the file is read.
TEST(gbXMLReader, AValueThatDoesNotReadIsNamedAndSkipped)
{
    // Good values stand beside bad ones in the same element or in a sibling, so the checks show
    // that a skip ends at the value or element it concerns. 1E30 is a well-formed number and is
    // skipped for its size, whereas the air change of z1 does not read as a number at all.
    const gbXMLMain m = Read(Document(QStringLiteral(R"(
      <Zone id="z1"><AirChangesPerHour>2 23/32"</AirChangesPerHour><DesignHeatT unit="C">1E30</DesignHeatT><DesignCoolT unit="C">24</DesignCoolT></Zone>
      <Zone id="z2"><AirChangesPerHour>-3</AirChangesPerHour></Zone>
      <Material id="m1"><Thickness>-0.001</Thickness><Density>abc</Density><Conductivity>0.8</Conductivity></Material>
      <Campus id="c">
        <Building id="b"><Area>1E20</Area>
          <Space id="sp1"><Area>2e30</Area><Volume>x</Volume></Space>
          <Space id="sp2"><Area>12</Area></Space>
          <Space><Area>12</Area></Space>
        </Building>
        <Surface id="s1" surfaceType="ExteriorWall"><Opening id="o"/></Surface>
        <Surface id="s2" surfaceType="ExteriorWall"><RectangularGeometry><Tilt>90</Tilt><Width>4</Width><Height>3</Height></RectangularGeometry></Surface>
      </Campus>)")));
    ASSERT_EQ(m.Zones.size(), 2u);
    EXPECT_FLOAT_EQ(m.Zones[0].AirChangesPerHour, 0.5f); // the default stays
    // The 1E30 is refused and the default of 20 stays, while the cooling temperature next to it is
    // taken.
    EXPECT_FLOAT_EQ(m.Zones[0].DesignHeatT, 20);
    EXPECT_FLOAT_EQ(m.Zones[0].DesignCoolT, 24);
    // -3 reads as a number, but a negative air change is refused just like text that does not
    // read.
    EXPECT_FLOAT_EQ(m.Zones[1].AirChangesPerHour, 0.5f);
    ASSERT_EQ(m.Materials.size(), 1u);
    EXPECT_FLOAT_EQ(m.Materials[0].Conductivity, 0.8f);
    // The building's own area of 1E20 is skipped without losing the building or the spaces inside
    // it.
    ASSERT_EQ(m.Campus.Buildings.size(), 1u);
    ASSERT_EQ(m.Campus.Buildings[0].Spaces.size(), 2u); // the space without an id is left out
    // A refused area leaves 0, and the space itself stays in the building.
    EXPECT_EQ(m.Campus.Buildings[0].Spaces[0].Area, 0);
    EXPECT_FLOAT_EQ(m.Campus.Buildings[0].Spaces[1].Area, 12);
    ASSERT_EQ(m.Campus.Surfaces.size(), 1u); // the one whose opening has no type is left out
    EXPECT_EQ(m.Campus.Surfaces[0].ID, QStringLiteral("s2"));
    // Each named with its element, its field and its value.
    const struct {
        const char *Element, *Id, *Field, *Value;
    } named[] = {
        {"Zone", "z1", "AirChangesPerHour", "2 23/32\""},
        {"Zone", "z1", "DesignHeatT", "1E30"},
        {"Zone", "z2", "AirChangesPerHour", "-3"},
        {"Material", "m1", "Thickness", "-0.001"},
        {"Material", "m1", "Density", "abc"},
        {"Building", "b", "Area", "1E20"},
        {"Space", "sp1", "Area", "2e30"},
        {"Space", "sp1", "Volume", "x"},
        {"Space", "", "id", ""},
        {"Surface", "s1", "openingType", ""},
    };
    const QString all = m.Errors.join(QLatin1Char('\n'));
    // And the spaces no surface names, in one entry.
    EXPECT_EQ(m.Errors.size(), qsizetype(std::size(named)) + 1) << all.toStdString();
    // No language table is installed in this test, and the message key itself is what the text is
    // searched for.
    EXPECT_EQ(m.Errors.filter(QStringLiteral("IDS_GBXMLSPACEWITHOUTSURFACES")).size(), 1) << all.toStdString();
    for (const auto &n : named) {
        SCOPED_TRACE(std::string(n.Element) + " " + n.Id + " " + n.Field);
        // All four parts have to be in the same entry, not spread over several. An empty value
        // matches trivially, so for the rows about a missing attribute the element, id and field
        // decide.
        const auto it = std::find_if(m.Errors.begin(), m.Errors.end(), [&](const QString &e) {
            return e.contains(QLatin1String(n.Element)) && e.contains(QString::fromUtf8("“%1”").arg(QLatin1String(n.Id))) &&
                   e.contains(QLatin1String(n.Field)) && e.contains(QLatin1String(n.Value));
        });
        EXPECT_NE(it, m.Errors.end()) << all.toStdString();
    }
}

// A material's, construction's, window type's or zone's value outside what
// its quantity can be (a density or conductivity of 0 or below, a negative
// U-value, a solar heat gain above the whole of the sun, an air change far
// beyond any room's) is named with its element and range and skipped: the
// default stays. A value within its range is taken.
TEST(gbXMLReader, AValueOutsideItsPhysicalRangeIsNamedAndSkipped)
{
    // A skipped row names the element, field and range its problem must contain; a kept row leaves
    // them empty because no problem may appear. Value reads the stored number with at(0), so an
    // element dropped along with its value would fail there. A lower bound written as "> 0" leaves
    // out 0 itself, as the rows with a density and a conductivity of 0 show.
    const struct {
        const char *Xml;     // one library element
        const char *Element, *Field, *Range;
        bool Kept;
        float (*Value)(const gbXMLMain &);
        float Expected;      // the value when kept, the default when not
    } cases[] = {
        {R"(<Material id="m"><Density>0</Density></Material>)", "Material", "Density", "(> 0 .. 25000 kg/m³)", false,
         [](const gbXMLMain &m) { return m.Materials.at(0).Density; }, 0},
        {R"(<Material id="m"><Density>-5</Density></Material>)", "Material", "Density", "(> 0 .. 25000 kg/m³)", false,
         [](const gbXMLMain &m) { return m.Materials.at(0).Density; }, 0},
        {R"(<Material id="m"><Density>2400</Density></Material>)", "", "", "", true,
         [](const gbXMLMain &m) { return m.Materials.at(0).Density; }, 2400},
        {R"(<Material id="m"><Conductivity>0</Conductivity></Material>)", "Material", "Conductivity",
         "(> 0 .. 1000 W/mK)", false, [](const gbXMLMain &m) { return m.Materials.at(0).Conductivity; }, 0},
        {R"(<Material id="m"><Conductivity>5000</Conductivity></Material>)", "Material", "Conductivity",
         "(> 0 .. 1000 W/mK)", false, [](const gbXMLMain &m) { return m.Materials.at(0).Conductivity; }, 0},
        {R"(<Material id="m"><SpecificHeat>-1</SpecificHeat></Material>)", "Material", "SpecificHeat", "(> 0 .. 15000 J/kgK)",
         false, [](const gbXMLMain &m) { return m.Materials.at(0).SpecificHeat; }, 0},
        {R"(<Material id="m"><R-value>-0.2</R-value></Material>)", "Material", "R-value", "(0 .. 10000 m²K/W)", false,
         [](const gbXMLMain &m) { return m.Materials.at(0).RValue; }, 0},
        {R"(<Construction id="c"><U-value>-0.3</U-value></Construction>)", "Construction", "U-value", "(0 .. 25 W/m²K)",
         false, [](const gbXMLMain &m) { return m.Constructions.at(0).UValue; }, 0},
        {R"(<Construction id="c"><U-value>0.24</U-value></Construction>)", "", "", "", true,
         [](const gbXMLMain &m) { return m.Constructions.at(0).UValue; }, 0.24f},
        {R"(<WindowType id="w"><SolarHeatGainCoeff>1.5</SolarHeatGainCoeff></WindowType>)", "WindowType",
         "SolarHeatGainCoeff", "(0 .. 1)", false, [](const gbXMLMain &m) { return m.WindowTypes.at(0).g; }, 0},
        {R"(<WindowType id="w"><SolarHeatGainCoeff unit="Percent">60</SolarHeatGainCoeff></WindowType>)", "", "", "",
         true, [](const gbXMLMain &m) { return m.WindowTypes.at(0).g; }, 0.6f},
        {R"(<WindowType id="w"><ShadingCoeff>-1</ShadingCoeff></WindowType>)", "WindowType", "ShadingCoeff", "(0 .. 1.15)",
         false, [](const gbXMLMain &m) { return m.WindowTypes.at(0).ShadingCoeff; }, 0},
        {R"(<WindowType id="w"><U-value>-1</U-value></WindowType>)", "WindowType", "U-value", "(0 .. 25 W/m²K)", false,
         [](const gbXMLMain &m) { return m.WindowTypes.at(0).UValue; }, 0},
        {R"(<Zone id="z"><AirChangesPerHour>1E6</AirChangesPerHour></Zone>)", "Zone", "AirChangesPerHour",
         "(0 .. 1000 1/h)", false, [](const gbXMLMain &m) { return m.Zones.at(0).AirChangesPerHour; }, 0.5f},
        {R"(<Zone id="z"><AirChangesPerHour>12</AirChangesPerHour></Zone>)", "", "", "", true,
         [](const gbXMLMain &m) { return m.Zones.at(0).AirChangesPerHour; }, 12},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Xml);
        const gbXMLMain m = Read(Document(QString::fromUtf8(c.Xml)));
        // For rows whose refused value equals the default, such as a density of 0, this passes
        // either way; there the entry in Errors is what tells a skipped value from a taken one.
        EXPECT_FLOAT_EQ(c.Value(m), c.Expected);
        const QString all = m.Errors.join(QLatin1Char('\n'));
        if (c.Kept) {
            EXPECT_TRUE(m.Errors.isEmpty()) << all.toStdString();
            continue;
        }
        // Exactly one entry for one bad value; the assertion also protects the Errors[0] below.
        ASSERT_EQ(m.Errors.size(), 1) << all.toStdString();
        for (const char *part : {c.Element, c.Field, c.Range})
            EXPECT_TRUE(m.Errors[0].contains(QString::fromUtf8(part))) << part << " in " << all.toStdString();
    }
}

// Coordinates and lengths beyond the import's limit (after the unit's
// conversion) refuse their surface or space with its id and the value,
// before any index of where things stand is built.
TEST(gbXMLReader, GeometryBeyondTheLimitRefusesItsElement)
{
    // A triangle in the plane y = 0 whose second corner lies at x. The coordinate is passed as
    // text so that forms such as 1e30 or twenty digits reach the reader just as written.
    const auto wall = [](const QString &x) {
        return QStringLiteral("<Surface id=\"far\" surfaceType=\"ExteriorWall\"><PlanarGeometry><PolyLoop>"
                              "<CartesianPoint><Coordinate>0</Coordinate><Coordinate>0</Coordinate><Coordinate>0</Coordinate></CartesianPoint>"
                              "<CartesianPoint><Coordinate>%1</Coordinate><Coordinate>0</Coordinate><Coordinate>0</Coordinate></CartesianPoint>"
                              "<CartesianPoint><Coordinate>1</Coordinate><Coordinate>0</Coordinate><Coordinate>3</Coordinate></CartesianPoint>"
                              "</PolyLoop></PlanarGeometry></Surface>").arg(x);
    };
    // Unit is the unit of the document and Value is the number the problem must show, in metres
    // after conversion: 400000 ft × 0.3048 = 121920. The limit itself is still taken, as 100000
    // passes and 100001 does not. It applies to the converted length, so 100000000 mm, which is
    // 100000 m, passes as well.
    const struct {
        QString X, Unit, Value;
        bool Kept;
    } cases[] = {
        {QStringLiteral("99999999999999999999"), QStringLiteral("Meters"), QStringLiteral("1e+20"), false},
        {QStringLiteral("1e30"), QStringLiteral("Meters"), QStringLiteral("1e+30"), false},
        {QStringLiteral("100001"), QStringLiteral("Meters"), QStringLiteral("100001"), false},
        {QStringLiteral("400000"), QStringLiteral("Feet"), QStringLiteral("121920"), false},
        {QStringLiteral("100000"), QStringLiteral("Meters"), QString(), true},
        {QStringLiteral("100000000"), QStringLiteral("Millimeters"), QString(), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.X.toStdString() + " " + c.Unit.toStdString());
        QElapsedTimer timer;
        timer.start();
        // The ordinary wall stands after the distant one, so its presence shows that reading went
        // on past the refusal.
        const gbXMLMain m = Read(Document(QStringLiteral("<Campus id=\"c\">") + wall(c.X) +
                                              QStringLiteral("<Surface id=\"near\" surfaceType=\"ExteriorWall\">"
                                                             "<RectangularGeometry unit=\"Meters\"><Tilt>90</Tilt><Width>4</Width>"
                                                             "<Height>3</Height></RectangularGeometry></Surface></Campus>"),
                                          c.Unit));
        // Bounds the time in milliseconds, to catch work or memory that grows with the size of a
        // coordinate instead of with the number of elements.
        EXPECT_LT(timer.elapsed(), 1000);
        ASSERT_EQ(m.Campus.Surfaces.size(), c.Kept ? 2u : 1u);
        if (c.Kept) {
            EXPECT_TRUE(m.Errors.isEmpty()) << m.Errors.join('\n').toStdString();
            continue;
        }
        // The index is good because the size was asserted above, and it shows that the refused
        // wall is the distant one.
        EXPECT_EQ(m.Campus.Surfaces[0].ID, QStringLiteral("near"));
        ASSERT_EQ(m.Errors.size(), 1);
        EXPECT_TRUE(m.Errors[0].contains(QStringLiteral("“far”")) && m.Errors[0].contains(QStringLiteral("Coordinate")) &&
                    m.Errors[0].contains(c.Value))
            << m.Errors[0].toStdString();
    }
}

// Exporters write roots without a version: the version is only recorded,
// so such a file reads like any other, with an empty version.
TEST(gbXMLReader, RootWithoutVersion)
{
    // Written by hand because Document puts a version in its root. It also carries the value false
    // for useSIUnitsForResults, which the other roots do not have.
    const gbXMLMain m = Read(QByteArray("<gbXML lengthUnit=\"Feet\" areaUnit=\"SquareMeters\" volumeUnit=\"CubicMeters\" "
                                        "temperatureUnit=\"C\" useSIUnitsForResults=\"false\"><Zone id=\"z\"/></gbXML>"));
    EXPECT_TRUE(m.Version.isEmpty());
    ASSERT_EQ(m.Zones.size(), 1u);
    EXPECT_EQ(m.Zones[0].id, QStringLiteral("z"));
    EXPECT_FALSE(m.SIResults);
}

TEST(gbXMLReader, Utf16DocumentsAndNoCampus)
{
    // The bytes from Document are UTF-8, so they are turned back into text before the declaration
    // is swapped; the encoding named there has to agree with the bytes made below.
    const QString text = QString::fromUtf8(Document(QStringLiteral("<Zone id=\"Ő\"/>")))
                             .replace(QStringLiteral("<?xml version=\"1.0\"?>"),
                                      QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>"));
    // The byte order mark tells the parser that the text is little-endian, which the name UTF-16
    // alone leaves open.
    QStringEncoder encoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    const gbXMLMain m = Read(encoder.encode(text));
    ASSERT_EQ(m.Zones.size(), 1u);
    // The letter Ő lies outside ASCII and Latin-1, so a wrong decoding would show in the id.
    EXPECT_EQ(m.Zones[0].id, QStringLiteral("Ő"));
    // Without a Campus element the model still has a campus that can be asked, and it is empty.
    EXPECT_EQ(m.Campus.GetBuildingCount(), 0);
    EXPECT_EQ(m.Campus.GetSurfaceCount(), 0);
    EXPECT_EQ(m.Version, QStringLiteral("0.37"));
    EXPECT_TRUE(m.SIResults);
}

TEST(gbXMLReader, SurfacesOpeningsAndReferences)
{
    // A whole building in millimetres with one element of each kind. It holds some gaps that must
    // not refuse anything: an AdjacentSpaceId without a reference, a shell point with two
    // coordinates, an opening without an id, and surfaces and an opening that name no construction
    // or window type.
    const gbXMLMain read = Read(Document(QStringLiteral(R"(
      <Construction id="cw"/><WindowType id="wt"/>
      <Campus id="campus"><Name>C</Name>
        <Building id="b"><Name>House</Name><Area>120</Area>
          <BuildingStorey id="st"><Name>Ground</Name><Level>2500</Level></BuildingStorey>
          <Space id="sp" buildingStoreyIdRef="st"><Name>   Living   </Name><Volume>60</Volume>
            <ShellGeometry id="sh" unit="Feet"><ClosedShell>
              <PolyLoop><CartesianPoint><Coordinate>0</Coordinate><Coordinate>0</Coordinate><Coordinate>0</Coordinate></CartesianPoint>
                        <CartesianPoint><Coordinate>1000</Coordinate><Coordinate>0</Coordinate><Coordinate>3000</Coordinate></CartesianPoint>
                        <CartesianPoint><Coordinate>0</Coordinate><Coordinate>1000</Coordinate></CartesianPoint></PolyLoop>
              <PolyLoop><CartesianPoint><Coordinate>0</Coordinate><Coordinate>0</Coordinate><Coordinate>0</Coordinate></CartesianPoint>
                        <CartesianPoint><Coordinate>0</Coordinate><Coordinate>0</Coordinate><Coordinate>2500</Coordinate></CartesianPoint></PolyLoop>
            </ClosedShell></ShellGeometry></Space>
        </Building>
        <Surface id="s1" surfaceType="ExteriorWall" constructionIdRef="cw">
          <AdjacentSpaceId spaceIdRef="sp"/><AdjacentSpaceId/>
          <RectangularGeometry unit="Millimeters"><Azimuth>90</Azimuth><Tilt>90</Tilt><Height>3000</Height><Width>4000</Width></RectangularGeometry>
          <Opening id="o1" openingType="OperableWindow" windowTypeIdRef="wt"><U-value unit="WPerSquareMeterK">1.1</U-value>
            <PlanarGeometry><PolyLoop>
              <CartesianPoint><Coordinate>0</Coordinate><Coordinate>1000</Coordinate><Coordinate>1000</Coordinate></CartesianPoint>
              <CartesianPoint><Coordinate>0</Coordinate><Coordinate>2000</Coordinate><Coordinate>1000</Coordinate></CartesianPoint>
              <CartesianPoint><Coordinate>0</Coordinate><Coordinate>2000</Coordinate><Coordinate>2000</Coordinate></CartesianPoint>
              <CartesianPoint><Coordinate>0</Coordinate><Coordinate>1000</Coordinate><Coordinate>2000</Coordinate></CartesianPoint>
            </PolyLoop></PlanarGeometry></Opening>
          <Opening id="o2" openingType="Air" constructionIdRef="cw"><RectangularGeometry><Height>1000</Height><Width>500</Width></RectangularGeometry></Opening>
          <Opening openingType="NonSlidingDoor"><RectangularGeometry><Height>2000</Height><Width>900</Width></RectangularGeometry></Opening>
        </Surface>
        <Surface id="s2" surfaceType="InteriorWall"><RectangularGeometry><Tilt>90</Tilt><Width>4000</Width><Height>3000</Height></RectangularGeometry></Surface>
        <Surface id="s3" surfaceType="Roof"><RectangularGeometry><Tilt>0</Tilt><Width>4000</Width><Height>3000</Height></RectangularGeometry></Surface>
      </Campus>)"),
                                         QStringLiteral("Millimeters")));
    // The checks run on a copy, so they also show that a copied model keeps its contents and that
    // its lookups return its own elements, not those of the model it came from.
    gbXMLMain m = read;
    ASSERT_EQ(m.Campus.GetBuildingCount(), 1);
    const gbXMLBuilding &b = *m.Campus.GetBuilding(0);
    EXPECT_FLOAT_EQ(b.Area, 120);
    ASSERT_EQ(b.GetStoreyCount(), 1);
    // The level is kept as text, already converted: 2500 mm reads as 2.5 m.
    EXPECT_EQ(b.GetStorey(0)->Level, QStringLiteral("2.5"));
    const gbXMLSpace &sp = *b.GetSpace(0);
    EXPECT_EQ(sp.Name, QStringLiteral("Living"));
    EXPECT_EQ(sp.buildingStoreyIdRef, QStringLiteral("st"));
    EXPECT_EQ(sp.Shell.unit, QStringLiteral("Feet"));
    // The shell's points reach from 0 to 3000 in height, which is 3 m. Taken as feet the same
    // numbers would give 914.4 m.
    EXPECT_FLOAT_EQ(sp.Height, 3); // in the document's millimetres, not the shell's feet
    EXPECT_EQ(sp.GetLabel(), QStringLiteral("Living [sp]"));
    // Compared by address: the lookup has to return the very element that the building of this
    // copy holds.
    EXPECT_EQ(m.FindSpace(QStringLiteral("sp")), &sp);
    // Ids are matched with their case.
    EXPECT_EQ(m.FindSpace(QStringLiteral("SP")), nullptr);

    ASSERT_EQ(m.Campus.GetSurfaceCount(), 3);
    const gbXMLSurface &s1 = *m.Campus.GetSurface(0);
    // The type's name is stored as a number: ExteriorWall is 1 and, as checked below, InteriorWall
    // is 0. The same numbers serve as bit positions in Kinds.
    EXPECT_EQ(s1.surfaceType, 1);
    EXPECT_TRUE(s1.IsExterior());
    // The second AdjacentSpaceId has no reference and is dropped without refusing the wall.
    EXPECT_EQ(s1.AdjacentSpaceIds, QStringList{QStringLiteral("sp")});
    EXPECT_FLOAT_EQ(s1.Width, 4);
    EXPECT_FLOAT_EQ(s1.Height, 3);
    EXPECT_EQ(s1.GetAzimuth(), 90);
    ASSERT_EQ(s1.GetOpeningCount(), 3);
    EXPECT_FLOAT_EQ(s1.GetOpening(0)->UValue, 1.1f);
    // The area comes from the polygon: y and z both run from 1000 to 2000 mm, a square of 1 m by 1
    // m.
    EXPECT_NEAR(s1.GetOpening(0)->Area, 1, 1e-5);
    EXPECT_EQ(s1.GetOpening(1)->openingType, 6);
    // This opening names a construction and stays without a window type. The next one names
    // neither and is given the placeholder id "undefined", which leads to the placeholder entries
    // counted below.
    EXPECT_TRUE(s1.GetOpening(1)->windowTypeIdRef.isEmpty());
    EXPECT_EQ(s1.GetOpening(2)->windowTypeIdRef, QStringLiteral("undefined"));
    EXPECT_EQ(s1.GetOpening(2)->openingType, 5);
    EXPECT_EQ(m.Campus.GetSurface(1)->surfaceType, 0);
    EXPECT_EQ(m.Campus.GetSurface(1)->constructionIdRef, QStringLiteral("undefined"));
    EXPECT_EQ(m.Campus.GetSurface(2)->constructionIdRef, QStringLiteral("undefined"));
    // One placeholder however many surfaces miss their construction.
    EXPECT_EQ(m.GetConstructionCount(), 2);
    EXPECT_EQ(m.GetConstruction(1)->id, QStringLiteral("undefined"));
    EXPECT_EQ(m.GetConstruction(1)->Name, QStringLiteral("undefined"));
    // The window type wt and one placeholder for the third opening.
    EXPECT_EQ(m.GetWindowTypeCount(), 2);
    // One past the end and a negative index both return null, so a caller may ask with an index it
    // has not checked.
    EXPECT_EQ(m.GetConstruction(2), nullptr);
    EXPECT_EQ(m.GetConstruction(-1), nullptr);

    // Has to run before the two things checked below: it marks what each construction and window
    // type is used for and puts together the description texts.
    m.ResolveReferences();
    // Kinds is a set of bits. A surface sets the bit of its type's number and an opening sets bit
    // 16, so cw, used by an exterior wall and by an opening, holds 2 + 65536 = 65538.
    EXPECT_EQ(m.GetConstruction(0)->Kinds, (1u << 1) | (1u << 16)); // the wall, and the Air opening
    EXPECT_EQ(m.GetWindowType(0)->Kinds, 1u << 16);
    EXPECT_EQ(m.GetWindowType(1)->Kinds, 1u << 16);
    // The placeholder collects the uses of both surfaces that lack a construction: the interior
    // wall sets bit 0 and the roof bit 2, which makes 5.
    EXPECT_EQ(m.GetConstruction(1)->Kinds, (1u << 0) | (1u << 2));
    // The file states no U: none is shown.
    EXPECT_EQ(m.GetConstruction(0)->DescriptionText, QStringLiteral("\r\n\r\n"));
}

TEST(gbXMLReader, TiltsAndLabels)
{
    // GetTilt gives the angle to the horizontal, from 0 to 90, whichever way the surface faces. So
    // 150 becomes 180 - 150 = 30, 181 becomes 181 - 180 = 1, and -30 becomes 30.
    const struct {
        float tilt;
        int folded;
    } tilts[] = {{-30, 30}, {270, 90}, {181, 1}, {180, 0}, {90, 90}, {150, 30}, {0, 0}, {360, 0}};
    for (const auto &t : tilts) {
        gbXMLSurface s;
        s.Tilt = t.tilt;
        EXPECT_EQ(s.GetTilt(), t.folded) << t.tilt;
    }
    gbXMLSpace space;
    space.id = QStringLiteral("id-1");
    space.Name = QString(32 - 7, QLatin1Char('n')); // "n... [id-1]" is 32 long
    EXPECT_EQ(space.GetLabel(), space.Name + QStringLiteral(" [id-1]"));
    // One more letter makes the label 33 long. The name is then left out altogether instead of
    // being cut, and the id stands alone without brackets.
    space.Name += QLatin1Char('n');
    EXPECT_EQ(space.GetLabel(), QStringLiteral("id-1"));
    // Without a name there is nothing to set the id apart from, so the brackets are left out here
    // too.
    space.Name.clear();
    EXPECT_EQ(space.GetLabel(), QStringLiteral("id-1"));
}

TEST(gbXMLReader, DescriptionTexts)
{
    // A default-constructed QLocale takes over the current default, which is kept here to be put
    // back later.
    const QLocale previous;
    QLocale::setDefault(QLocale::c());
    // The first construction names a layer that does not exist, which adds nothing to its text.
    // The layer it does find lists the same material twice, so the material's lines have to appear
    // twice.
    gbXMLMain m = Read(Document(QStringLiteral(R"(
      <Construction id="c"><Description>Outer wall</Description><U-value>0.254321</U-value>
        <LayerId layerIdRef="l"/><LayerId layerIdRef="missing"/></Construction>
      <Layer id="l"><MaterialId materialIdRef="m"/><MaterialId materialIdRef="m"/></Layer>
      <Material id="m"><Name>Brick</Name><Thickness>0.25</Thickness><Density>1800</Density>
        <Conductivity>0.8</Conductivity><SpecificHeat>840</SpecificHeat></Material>
      <WindowType id="w"><Description>Double</Description><U-value>1.1</U-value><SolarHeatGainCoeff>0.6</SolarHeatGainCoeff></WindowType>
      <WindowType id="v"><U-value>2</U-value><ShadingCoeff>0.5</ShadingCoeff></WindowType>
      <Construction id="r"><LayerId layerIdRef="lr"/></Construction>
      <Layer id="lr"><MaterialId materialIdRef="mr"/></Layer>
      <Material id="mr"><Name>Batt</Name><R-value>2.5</R-value></Material>)")));
    // The texts are made in this call with the locale in force at that moment and do not change
    // afterwards. The default can therefore be restored right after it, ahead of the checks.
    m.ResolveReferences();
    QLocale::setDefault(previous);
    const QString brick = QStringLiteral("Brick v=0.25 m\r\n Density=1800 kg/m³\r\n Conductivity=0.8 W/mK\r\n"
                                         " SpecificHeat=840 J/kgK\r\n\r\n");
    // The U-value of 0.254321 is shown with three decimals as 0.254.
    EXPECT_EQ(m.GetConstruction(0)->DescriptionText,
              QStringLiteral("Outer wall\r\nU=0.254 W/m²K\r\n\r\n") + brick + brick);
    // A material given by its resistance: the resistance, and no thickness,
    // conductivity or U shown as 0.
    EXPECT_EQ(m.GetConstruction(1)->DescriptionText, QStringLiteral("\r\n\r\nBatt\r\n R=2.5 m²K/W\r\n\r\n"));
    // The U-value keeps its three decimals even when they are zeros. A window type with a solar
    // heat gain shows it as g; the second one has just a shading coefficient, shown as N.
    EXPECT_EQ(m.GetWindowType(0)->DescriptionText, QStringLiteral("Double\r\nU=1.100 W/m²K\r\n\r\n\r\ng=0.6\r\n\r\n"));
    EXPECT_EQ(m.GetWindowType(1)->DescriptionText, QStringLiteral("\r\nU=2.000 W/m²K\r\n\r\n\r\nN=0.5\r\n\r\n"));
}

// The type panel of the import wizard shows a U in its one form, three
// decimals, and the other figures as the material dialog does (five
// significant digits), in the user's language: a U of 0.64739 reads
// "0,647", never "0,64739".
TEST(gbXMLReader, TheTypePanelsFiguresFollowTheDialogs)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    // 0.64739 and 0.7812345 have more digits than may be shown, and 1.15 has fewer than the three
    // decimals of a U-value, so both rounding and padding are covered.
    gbXMLMain m = Read(Document(QStringLiteral(R"(
      <Construction id="c"><U-value>0.64739</U-value><LayerId layerIdRef="l"/></Construction>
      <Layer id="l"><MaterialId materialIdRef="m"/></Layer>
      <Material id="m"><Name>Brick</Name><Thickness>0.38</Thickness><Conductivity>0.7812345</Conductivity></Material>
      <WindowType id="w"><U-value>1.15</U-value><SolarHeatGainCoeff>0.6</SolarHeatGainCoeff></WindowType>)")));
    m.ResolveReferences();
    QLocale::setDefault(previous);
    // Five significant digits turn 0.7812345 into 0,78123, and 0.38 is not padded with zeros. The
    // material gives no density or specific heat, and no lines appear for them.
    EXPECT_EQ(m.GetConstruction(0)->DescriptionText,
              QStringLiteral("\r\nU=0,647 W/m²K\r\n\r\nBrick v=0,38 m\r\n Conductivity=0,78123 W/mK\r\n\r\n"))
        << m.GetConstruction(0)->DescriptionText.toStdString();
    EXPECT_EQ(m.GetWindowType(0)->DescriptionText, QStringLiteral("\r\nU=1,150 W/m²K\r\n\r\n\r\ng=0,6\r\n\r\n"))
        << m.GetWindowType(0)->DescriptionText.toStdString();
}

// In a locale with digit grouping the description keeps whole numbers
// ungrouped: "1 800" or "1,800" would misread as two numbers or as 1.8.
TEST(gbXMLReader, DescriptionNumbersAreNotGrouped)
{
    const QLocale previous;
    // Two locales that differ in both separators: Hungarian writes a decimal comma and groups with
    // a blank, US English writes a decimal point and groups with a comma.
    for (const QLocale &locale : {QLocale(QLocale::Hungarian, QLocale::Hungary), QLocale(QLocale::English, QLocale::UnitedStates)}) {
        QLocale::setDefault(locale);
        gbXMLMain m = Read(Document(QStringLiteral(R"(
          <Construction id="c"><LayerId layerIdRef="l"/></Construction>
          <Layer id="l"><MaterialId materialIdRef="m"/></Layer>
          <Material id="m"><Name>Brick</Name><Thickness>0.25</Thickness><Density>1800</Density>
            <Conductivity>0.8</Conductivity><SpecificHeat>840</SpecificHeat></Material>)")));
        m.ResolveReferences();
        // The locale was saved once before the loop, so each pass restores the one the test
        // started with and not the one set by the pass before.
        QLocale::setDefault(previous);
        const QString text = m.GetConstruction(0)->DescriptionText;
        EXPECT_TRUE(text.contains(QStringLiteral(" Density=1800 kg/m³"))) << text.toStdString();
        // Turning grouping off must not turn the locale off: the expected number comes from the
        // locale itself, 0,8 in Hungarian and 0.8 in US English.
        EXPECT_TRUE(text.contains(QStringLiteral(" Conductivity=") + locale.toString(0.8) + QStringLiteral(" W/mK")))
            << text.toStdString();
    }
}

// Plain numbers are read without the expression evaluator, to the same bits;
// whatever is not a plain number still goes through it, as imported values
// are read: strictly, so that an empty value and a number cut short ("1e")
// do not read.
TEST(gbXMLReader, NumbersReadAsTheEvaluatorReadsThem)
{
    // Plain numbers come first, among them negative zero, values around the smallest float
    // (-1e-45, 1e-50) and around the largest, about 3.4028e38 (3.4e38, 3.5e38). After them come
    // expressions and texts that are cut short, empty or malformed. No results are written down
    // here, since the evaluator supplies them.
    const char *const texts[] = {"0", "-0", "+0", "496.8429", "-2.618841", "+7", "1,5", "007.50", "1e5", "1.5E+3",
                                 "2.5e-3", "-1e-45", "1e-50", "3.4e38", "3.5e38", "1e400", "1e0005", ".5", "5.",
                                 "2*3", "-(1)", "1 2", "1e", "x1", "--1", "1.2.3", "", " ", "1e+", "5abc", ".",
                                 "2*()", "1e*2"};
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        XmlDocument d;
        ASSERT_TRUE(d.Parse(QByteArray("<v>") + text + "</v>"));
        // Stays empty when the evaluator refuses the text, and then Number has to refuse it as
        // well. The two are held to the same answer without the test saying which texts are valid.
        std::optional<float> expected;
        try {
            expected = ParseImportedValue(QString::fromLatin1(text));
        } catch (const Exception &) {
        }
        if (expected) {
            const std::optional<float> got = gbXMLRead::Number(d.DocumentElement());
            ASSERT_TRUE(got);
            // The bits are compared because == treats -0 and 0 as equal and would hide a lost
            // sign.
            EXPECT_EQ(std::bit_cast<quint32>(*got), std::bit_cast<quint32>(*expected));
        } else {
            EXPECT_THROW(gbXMLRead::Number(d.DocumentElement()), Exception);
        }
    }
}

namespace {

// A whole number is printed without decimals, 4 as "4". Tests below depend on that when they look
// for the text <Coordinate>4</Coordinate> in order to damage a wall.
QString Point(double x, double y, double z)
{
    return QStringLiteral("<CartesianPoint><Coordinate>%1</Coordinate><Coordinate>%2</Coordinate>"
                          "<Coordinate>%3</Coordinate></CartesianPoint>")
        .arg(x)
        .arg(y)
        .arg(z);
}

// A 4 m by 3 m wall in the plane y = 0, with what goes inside its element.
QString Wall(const QString &id, const QString &inside)
{
    // What goes inside is written ahead of the wall's own polygon. Two corners lie at x = 4, so
    // replacing the text of that coordinate changes both of them.
    return QStringLiteral("<Surface id=\"%1\" surfaceType=\"ExteriorWall\">%2<PlanarGeometry><PolyLoop>").arg(id, inside) +
           Point(0, 0, 0) + Point(4, 0, 0) + Point(4, 0, 3) + Point(0, 0, 3) +
           QStringLiteral("</PolyLoop></PlanarGeometry></Surface>");
}

// An opening of the wall's own size.
QString WallSizedOpening(int n)
{
    // Has the same four corners as Wall, 4 × 3 = 12 m², so one such opening fills the wall and a
    // second can no longer fit.
    return QStringLiteral("<Opening id=\"o%1\" openingType=\"FixedWindow\"><PlanarGeometry><PolyLoop>").arg(n) +
           Point(0, 0, 0) + Point(4, 0, 0) + Point(4, 0, 3) + Point(0, 0, 3) +
           QStringLiteral("</PolyLoop></PlanarGeometry></Opening>");
}

QString Campus(const QString &spaces, const QString &surfaces)
{
    // Spaces belong inside the building, whereas surfaces stand beside it, directly in the campus.
    return QStringLiteral("<Campus id=\"c\"><Building id=\"b\">") + spaces + QStringLiteral("</Building>") + surfaces +
           QStringLiteral("</Campus>");
}

QString Space(const QString &id, const QString &inside = QString())
{
    return QStringLiteral("<Space id=\"%1\">%2</Space>").arg(id, inside);
}

QString Adjacent(const QString &space)
{
    return QStringLiteral("<AdjacentSpaceId spaceIdRef=\"%1\"/>").arg(space);
}

QString Repeated(const QString &text, int times)
{
    QString all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

} // namespace

// An impossible value, a number that does not read, a reference to nothing
// and a structure a room cannot have, each of which was once taken without a
// word: each is named (its key, the element's id, what it says) and not
// taken, and what the file holds besides is read.
TEST(gbXMLReader, HostileValuesAreNamedAndNotTaken)
{
    // The installed texts repeat the key and then give the values, so one search can check which
    // problem was reported and what it names. The entries with a plus sign are the endings that
    // count repeats. A key without a text here, such as IDS_GBXMLVALUESKIPPED, is still found in
    // the message under its own name.
    TestLanguages langs;
    langs.Add("Test", true, true,
              {{"IDS_PROBLEMREPEATED", "(+%s)"},
               {"IDS_GBXMLMOREROOMS", "(+%s rooms)"},
               {"IDS_GBXMLMOREOPENINGSTOOLARGE", "(+%s openings)"},
               {"IDS_GBXMLNEGATIVEVOLUME", "IDS_GBXMLNEGATIVEVOLUME %s"},
               {"IDS_GBXMLSPACEWITHOUTSURFACES", "IDS_GBXMLSPACEWITHOUTSURFACES %s"},
               {"IDS_GBXMLSPACENAMEDAGAIN", "IDS_GBXMLSPACENAMEDAGAIN %s"},
               {"IDS_GBXMLTOOMANYSPACES", "IDS_GBXMLTOOMANYSPACES %s %s"},
               {"IDS_GBXMLOPENINGTOOLARGE", "IDS_GBXMLOPENINGTOOLARGE %s %s"},
               {"IDS_GBXMLNOSUCHSPACE", "IDS_GBXMLNOSUCHSPACE %s %s"}});
    langs.Install();
    const QString room = Space(QStringLiteral("r"));
    // Gives the room a surface. Without it the room would be reported as a space without surfaces,
    // and the cases that expect a single entry would find more.
    const QString wallOfRoom = Wall(QStringLiteral("w"), Adjacent(QStringLiteral("r")));
    // One bad thing in an otherwise good file: the body that holds it, the problem expected, and a
    // check on the model that the bad value or structure did not get in.
    struct Case {
        const char *What;
        QString Body;
        const char *Key;          // the problem's message key
        QStringList Named;        // what its text names besides
        std::function<void(const gbXMLMain &)> NotTaken;
    };
    // A volume of -5 is reported and its size of 5 is kept, while other refused values leave the
    // default of 0. Repeats are folded into one entry: of 1,000 references to the same space the
    // first is taken, the second is named and the remaining 998 are counted.
    const Case cases[] = {
        {"a space's volume of -5", Campus(Space("r", "<Volume>-5</Volume>"), wallOfRoom), "IDS_GBXMLNEGATIVEVOLUME",
         {"r"},
         [](const gbXMLMain &m) { EXPECT_FLOAT_EQ(m.Campus.Buildings.at(0).Spaces.at(0).Volume, 5); }},
        {"a construction's U-value of 1e20", "<Construction id=\"c\"><U-value>1e20</U-value></Construction>",
         "IDS_GBXMLVALUESKIPPED", {"Construction", "“c”", "U-value", "(0 .. 25 W/m²K)"},
         [](const gbXMLMain &m) { EXPECT_EQ(m.Constructions.at(0).UValue, 0); }},
        {"a material's specific heat of 1e6", "<Material id=\"m\"><SpecificHeat>1e6</SpecificHeat></Material>",
         "IDS_GBXMLVALUESKIPPED", {"Material", "SpecificHeat", "(> 0 .. 15000 J/kgK)"},
         [](const gbXMLMain &m) { EXPECT_EQ(m.Materials.at(0).SpecificHeat, 0); }},
        {"a window type's shading coefficient of 1e20",
         "<WindowType id=\"t\"><ShadingCoeff>1e20</ShadingCoeff></WindowType>", "IDS_GBXMLVALUESKIPPED",
         {"WindowType", "ShadingCoeff", "(0 .. 1.15)"},
         [](const gbXMLMain &m) { EXPECT_EQ(m.WindowTypes.at(0).ShadingCoeff, 0); }},
        {"an opening's U-value of 1e20",
         Campus(room, Wall("w", Adjacent("r") + QString(WallSizedOpening(0)).replace("o0", "o").replace(
                                                    "<PlanarGeometry>", "<U-value>1e20</U-value><PlanarGeometry>"))),
         "IDS_GBXMLVALUESKIPPED", {"Opening", "“o”", "U-value"},
         [](const gbXMLMain &m) { EXPECT_EQ(m.Campus.Surfaces.at(0).Openings.at(0).UValue, 0); }},
        {"a value in a unit the tables do not hold",
         "<Construction id=\"c\"><U-value unit=\"WPerSquareMeterKelvin\">0.3</U-value></Construction>",
         "IDS_GBXMLVALUESKIPPED", {"U-value", "IDS_GBXMLUNKNOWNUNIT"},
         [](const gbXMLMain &m) { EXPECT_EQ(m.Constructions.at(0).UValue, 0); }},
        {"2,000 spaces without surfaces",
         Campus([] {
             // 2,000 spaces that no surface names, put ahead of the one room that has a wall. The
             // entry names the first, e0, and counts the other 1999.
             QString spaces;
             for (int i = 0; i < 2000; ++i)
                 spaces += Space(QStringLiteral("e%1").arg(i));
             return spaces;
         }() + room, wallOfRoom),
         "IDS_GBXMLSPACEWITHOUTSURFACES", {"e0", "(+1999 rooms)"},
         [](const gbXMLMain &m) { EXPECT_EQ(m.Errors.size(), 1); }},
        {"a wall naming its space in 1,000 AdjacentSpaceId elements",
         Campus(room, Wall("w", Repeated(Adjacent("r"), 1000))), "IDS_GBXMLSPACENAMEDAGAIN", {"w", "(+998)"},
         [](const gbXMLMain &m) { EXPECT_EQ(m.Campus.Surfaces.at(0).AdjacentSpaceIds, QStringList{"r"}); }},
        {"a wall naming three spaces",
         Campus(room + Space("s") + Space("t"), Wall("w", Adjacent("r") + Adjacent("s") + Adjacent("t"))),
         "IDS_GBXMLTOOMANYSPACES", {"w"},
         [](const gbXMLMain &m) { EXPECT_EQ(m.Campus.Surfaces.at(0).AdjacentSpaceIds, (QStringList{"r", "s"})); }},
        {"50 openings each the size of their wall",
         Campus(room, Wall("w", Adjacent("r") + [] {
                    // The first opening, o0, fills the wall exactly and is kept. The second, o1,
                    // is named as too large and the other 48 are only counted: 1 + 1 + 48 = 50.
                    QString openings;
                    for (int i = 0; i < 50; ++i)
                        openings += WallSizedOpening(i);
                    return openings;
                }())),
         "IDS_GBXMLOPENINGTOOLARGE", {"o1", "w", "(+48 openings)"},
         [](const gbXMLMain &m) {
             // Ends just this check when the count is wrong, before the first opening is read by
             // its index.
             ASSERT_EQ(m.Campus.Surfaces.at(0).Openings.size(), 1u);
             EXPECT_EQ(m.Campus.Surfaces[0].Openings[0].ID, "o0");
         }},
        {"a wall whose space reference names no space", Campus(room, wallOfRoom + Wall("d", Adjacent("nowhere"))),
         "IDS_GBXMLNOSUCHSPACE", {"d", "nowhere"}, [](const gbXMLMain &m) { EXPECT_EQ(m.Errors.size(), 1); }},
        {"an empty coordinate",
         Campus(room, wallOfRoom + Wall("e", Adjacent("r")).replace("<Coordinate>4</Coordinate>", "<Coordinate/>")),
         "IDS_GBXMLELEMENTREFUSED", {"Surface", "“e”"},
         [](const gbXMLMain &m) { EXPECT_EQ(m.Campus.Surfaces.size(), 1u); }},
        {"a coordinate cut short",
         Campus(room, wallOfRoom + Wall("e", Adjacent("r")).replace("<Coordinate>4</Coordinate>", "<Coordinate>1e</Coordinate>")),
         "IDS_GBXMLELEMENTREFUSED", {"Surface", "“e”"},
         [](const gbXMLMain &m) { EXPECT_EQ(m.Campus.Surfaces.size(), 1u); }},
        {"an azimuth of 1e20",
         Campus(room, wallOfRoom + Wall("e", Adjacent("r") + "<RectangularGeometry><Azimuth>1e20</Azimuth>"
                                                           "</RectangularGeometry>")),
         "IDS_GBXMLELEMENTREFUSED", {"“e”", "gbXML.Azimuth = 1e+20"},
         [](const gbXMLMain &m) { EXPECT_EQ(m.Campus.Surfaces.size(), 1u); }},
        {"an empty area", Campus(Space("r", "<Area></Area>"), wallOfRoom), "IDS_GBXMLVALUESKIPPED",
         {"Space", "“r”", "Area"},
         [](const gbXMLMain &m) { EXPECT_EQ(m.Campus.Buildings.at(0).Spaces.at(0).Area, 0); }},
        {"an area cut short", Campus(Space("r", "<Area>12e</Area>"), wallOfRoom), "IDS_GBXMLVALUESKIPPED",
         {"Space", "“r”", "Area", "12e"},
         [](const gbXMLMain &m) { EXPECT_EQ(m.Campus.Buildings.at(0).Spaces.at(0).Area, 0); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        const gbXMLMain read = Read(Document(c.Body));
        // FinishProblems changes the model, so it works on a copy that is not const. The counts of
        // folded repeats, such as (+998), are looked for after this call.
        gbXMLMain m = read;
        m.FinishProblems();
        const QString all = m.Errors.join(QLatin1Char('\n'));
        const QStringList mine = m.Errors.filter(QLatin1String(c.Key));
        // One entry however often the problem occurs in the file, so a list of thousands of
        // repeats fails here.
        EXPECT_EQ(mine.size(), 1) << all.toStdString();
        c.NotTaken(m);
        // Leaves before mine[0] is used, since the list may be empty; the failure has already been
        // recorded and the next cases still run.
        if (mine.size() != 1)
            continue;
        for (const QString &part : c.Named)
            EXPECT_TRUE(mine[0].contains(part)) << part.toStdString() << " in " << mine[0].toStdString();
    }
}

// The units every length, area, volume and temperature of the file is in:
// one the tables do not hold refuses the file, naming the attribute and the
// word, instead of reading every length a thousand times too long.
TEST(gbXMLReader, AnUnknownUnitRefusesTheFile)
{
    TestLanguages langs;
    langs.Add("Test", true, true, {{"IDS_GBXMLUNKNOWNUNIT", "unknown %s %s"}});
    langs.Install();
    // A complete document that reads without trouble. Each case changes a single unit in a copy of
    // it, so nothing else can be the cause of the refusal.
    const QString root = QString::fromUtf8(Document(QStringLiteral("<Zone id=\"z\"/>")));
    const struct {
        const char *Attribute, *Known, *Unknown;
    } cases[] = {
        {"lengthUnit", "Meters", "Meter"},          {"lengthUnit", "Meters", "meters"},
        {"lengthUnit", "Meters", ""},               {"lengthUnit", "Meters", "Furlongs"},
        {"areaUnit", "SquareMeters", "SquareMeter"}, {"volumeUnit", "CubicMeters", "Liters"},
        {"temperatureUnit", "C", "Celsius"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.Attribute) + "=" + c.Unknown);
        QString text = root;
        // The whole attribute is searched for, not the bare word: a unit as short as "C" also
        // occurs in other places of the text.
        const QString known = QStringLiteral("%1=\"%2\"").arg(QLatin1String(c.Attribute), QLatin1String(c.Known));
        // If the attribute were not found, the replacement would do nothing and the case would
        // test an unchanged, good file.
        ASSERT_TRUE(text.contains(known));
        text.replace(known, QStringLiteral("%1=\"%2\"").arg(QLatin1String(c.Attribute), QLatin1String(c.Unknown)));
        gbXMLMain m;
        try {
            m.ReadDocument(text.toUtf8(), QStringLiteral("units.xml"));
            // Getting here means that the file was accepted.
            ADD_FAILURE() << "read";
        } catch (const Exception &e) {
            // The attribute comes first and the word second. For the empty unit the expected text
            // ends with the blank after lengthUnit.
            EXPECT_TRUE(e.Message().contains(QStringLiteral("unknown %1 %2")
                                                 .arg(QLatin1String(c.Attribute), QLatin1String(c.Unknown))))
                << e.Message().toStdString();
        }
        // The document's one zone must not be left behind by the refused read.
        EXPECT_TRUE(m.Zones.empty());
    }
}

// A coordinate written as a 1 MB expression ("1+0+0…") once held the reader
// for 11.6 s, four times longer per doubling: it is refused at once, its
// surface named with the cap, and the other surfaces read.
TEST(gbXMLReader, AMegabyteExpressionIsRefusedQuickly)
{
    // Grows by two characters from a length of 1, so the loop ends at 1048577, one past 2^20. The
    // expression is valid and its value is 1, which leaves its length as the reason for the
    // refusal.
    QString expression = QStringLiteral("1");
    expression.reserve(1 << 20);
    while (expression.size() < (1 << 20))
        expression += QStringLiteral("+0");
    // The long expression replaces the coordinate of both corners at x = 4, so the text holds it
    // twice, about 2 MB in total. The ordinary wall w comes first and gives the room its surface.
    const QByteArray bytes = Document(
        Campus(Space("r"), Wall("w", Adjacent("r")) + Wall("long", Adjacent("r"))
                                                          .replace(QStringLiteral("<Coordinate>4</Coordinate>"),
                                                                   QStringLiteral("<Coordinate>%1</Coordinate>")
                                                                       .arg(expression))));
    // Started once the document has been built, so just the reading is timed.
    QElapsedTimer timer;
    timer.start();
    const gbXMLMain m = Read(bytes);
    EXPECT_LT(timer.elapsed(), 1000);
    ASSERT_EQ(m.Campus.Surfaces.size(), 1u);
    EXPECT_EQ(m.Campus.Surfaces[0].ID, QStringLiteral("w"));
    // A single entry, although the wall holds the expression twice.
    ASSERT_EQ(m.Errors.size(), 1) << m.Errors.join('\n').toStdString();
    EXPECT_TRUE(m.Errors[0].contains(QStringLiteral("“long”")) && m.Errors[0].contains(QStringLiteral("IDS_EXPRESSIONTOOLONG")))
        << m.Errors[0].left(300).toStdString();
    // The problem must not quote the expression in full; a message with a megabyte of text in it
    // would be of no use in a list.
    EXPECT_LT(m.Errors[0].size(), 400);
}
