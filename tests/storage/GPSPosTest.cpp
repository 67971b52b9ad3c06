/*
 * Checks how a geographic position is converted between decimal degrees, degree-minute-second
 * texts, a binary stream, XML and a map page address. Each half of a position keeps its sign apart
 * from its size: Type is 0 for north or east and 1 for south or west, and the remaining fields
 * hold the absolute value. The fixture sets a Hungarian default locale and installs a language
 * table, because some texts follow the locale and the refusal message comes from the table. Input
 * that is refused must raise an Exception, and for stream and XML the position must stay as it
 * was.
 */
#include "SettingsTestSupport.h"

#include "core/Exception.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "storage/GPSPos.h"

#include <QLocale>

namespace {

// Members are destroyed in reverse order of declaration, so the languages go first and the program
// state last. Keep m_programState in front: it has to exist before the constructor installs
// anything.
class GPSPosTest : public ::testing::Test {
    // What the test installs goes away with it.
    ScopedProgramState m_programState;

protected:
    GPSPosTest()
    {
        m_languages.Add(QStringLiteral("Magyar"), true, true, {{"IDS_GPSTYPEERROR", "bad hemisphere"}});
        m_languages.Install();
        // This locale has a decimal comma, which makes it visible which texts follow the user's
        // settings and which always use a point.
        QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    }
    ~GPSPosTest() override
    {
        // The default locale belongs to the whole process, so without this later tests would also
        // format with a comma.
        QLocale::setDefault(QLocale::c());
        // The map test points this at a local variable of its own, which is gone by the time the
        // fixture is destroyed.
        Program().ProgramOptions = nullptr;
    }

    static TGPSPosComponent Component(qint16 type, qint16 degree, qint16 minute, float second)
    {
        TGPSPosComponent c;
        c.Type = type;
        c.Degree = degree;
        c.Minute = minute;
        c.Second = second;
        return c;
    }
    // In decimal form this is 47 + 29/60 + 33/3600 = 47.4925 and 19 + 3/60 + 0.5/3600 = 19.05014,
    // the numbers that the conversion and map tests expect.
    static TGPSPos Budapest()
    {
        TGPSPos p;
        p.Latitude = Component(0, 47, 29, 33.0f);
        p.Longitude = Component(0, 19, 3, 0.5f);
        return p;
    }

    TestLanguages m_languages;
};

TEST_F(GPSPosTest, DecimalDegreesConvertBothWays)
{
    TGPSPosComponent c;
    // The sign moves into Type and the rest is split: 19.5 gives 19 degrees and 0.5 * 60 = 30
    // minutes.
    c.SetDegrees(-19.5f);
    EXPECT_EQ(c, Component(1, 19, 30, 0.0f));
    EXPECT_FLOAT_EQ(c.ToDegrees(), -19.5f);

    // 0.4925 * 60 = 29.55 gives 29 minutes, and 0.55 * 60 = 33 seconds. The seconds are compared
    // with a tolerance because the fraction is not exact in floating point. A decimal comma is
    // accepted here, yet DecimalText writes a point under the same locale.
    c.SetFromText(QStringLiteral("47,4925"));
    EXPECT_EQ(c.Type, 0);
    EXPECT_EQ(c.Degree, 47);
    EXPECT_EQ(c.Minute, 29);
    EXPECT_NEAR(c.Second, 33.0f, 0.01f);
    EXPECT_EQ(c.DecimalText(), QStringLiteral("47.492500"));

    c.SetFromText(QStringLiteral("-33.9"));
    EXPECT_EQ(c.Type, 1);
    EXPECT_EQ(c.Degree, 33);
    EXPECT_EQ(c.Minute, 54);
    EXPECT_THROW(c.SetFromText(QStringLiteral("észak")), Exception);
}

TEST_F(GPSPosTest, Texts)
{
    // The argument chooses the pair of letters: 0 gives N or S, 1 gives E or W. The seconds have
    // one decimal and a point, despite the Hungarian locale.
    EXPECT_EQ(Component(0, 47, 29, 33.0f).DisplayText(0), QStringLiteral("47°29'33.0\"N"));
    EXPECT_EQ(Component(1, 47, 29, 33.0f).DisplayText(0), QStringLiteral("47°29'33.0\"S"));
    EXPECT_EQ(Component(1, 19, 3, 0.5f).DisplayText(1), QStringLiteral("19°3'0.5\"W"));
    EXPECT_EQ(Component(0, 19, 3, 0.5f).DisplayText(1), QStringLiteral("19°3'0.5\"E"));
    // The user's decimal separator, read back by ParseDmsText.
    EXPECT_EQ(Component(0, 47, 29, 33.12f).DmsText(), QStringLiteral("47°29'33,12''"));
}

TEST_F(GPSPosTest, DmsTextIsReadMarkerByMarker)
{
    struct Case {
        const char *Text;
        TGPSPosComponent Expected;
    };
    // Starting values that differ from the parsed ones show which fields a text leaves alone. Type
    // starts at 1 because the text has no hemisphere, so parsing must not reset it.
    const TGPSPosComponent start = Component(1, 1, 2, 3.0f);
    const Case cases[] = {
        {"47°29'33,12''", Component(1, 47, 29, 33.12f)},
        {"47°29'33.5''", Component(1, 47, 29, 33.5f)},
        {"29'33,12''", Component(1, 1, 29, 33.12f)}, // no degree
        {"''", Component(1, 1, 2, 3.0f)}, // markers that stand first leave their fields
        {"47°", Component(1, 47, 2, 3.0f)},
        {"", Component(1, 1, 2, 3.0f)},
    };
    for (const Case &c : cases) {
        TGPSPosComponent read = start;
        read.ParseDmsText(QString::fromUtf8(c.Text));
        EXPECT_EQ(read.Degree, c.Expected.Degree) << c.Text;
        EXPECT_EQ(read.Minute, c.Expected.Minute) << c.Text;
        EXPECT_FLOAT_EQ(read.Second, c.Expected.Second) << c.Text;
        EXPECT_EQ(read.Type, 1) << c.Text;
    }
    TGPSPosComponent read = start;
    // A marker preceded by something that is not a number is an error, unlike a marker with
    // nothing before it.
    EXPECT_THROW(read.ParseDmsText(QStringLiteral("x°1'")), Exception);
}

TEST_F(GPSPosTest, StreamFormIsTwentyBytesLatitudeFirst)
{
    TGPSPos p = Budapest();
    // Different hemispheres make the two halves distinguishable in the bytes.
    p.Longitude.Type = 1;
    TMemoryStream s;
    p.Save(s);
    // Each half takes three 16-bit integers and a float, 10 bytes, with the low byte first: 2f00
    // is 47 and 00000442 is 33.0.
    EXPECT_EQ(s.Data(), Hex("0000 2f00 1d00 00000442  0100 1300 0300 0000003f"));
    s.SetPosition(0);
    TGPSPos read;
    read.Load(s);
    EXPECT_EQ(read, p);
}

TEST_F(GPSPosTest, HemisphereOtherThanZeroOrOneIsRefused)
{
    TGPSPos p = Budapest();
    // The latitude has hemisphere 2, while the other fields equal those of Budapest.
    TMemoryStream s(Hex("0200 2f00 1d00 00000442  0000 1300 0300 0000003f"));
    try {
        p.Load(s);
        ADD_FAILURE() << "accepted";
    } catch (const Exception &e) {
        // The message is the text from the language table followed by the refused value.
        EXPECT_EQ(e.Message(), QStringLiteral("bad hemisphere 2"));
    }
    EXPECT_EQ(p, Budapest());

    XmlDocument doc;
    // The same rule holds for XML: Degree 1 in the refused element must not reach the position.
    ASSERT_TRUE(doc.Parse("<GPSPos><Latitude Type=\"-1\" Degree=\"1\"/></GPSPos>"));
    EXPECT_THROW(p.ReadXML(doc.DocumentElement()), Exception);
    EXPECT_EQ(p, Budapest());
}

TEST_F(GPSPosTest, XmlFormRoundTripsAndKeepsWhatIsAbsent)
{
    XmlDocument doc;
    doc.Create(QStringLiteral("Root"));
    TGPSPos p = Budapest();
    // Seconds are written with three decimals, so 33.123456 comes back as 33.123 and the latitude
    // is compared field by field instead of as a whole.
    p.Latitude.Second = 33.123456f;
    p.WriteXML(doc.DocumentElement());
    const XmlNode pos = doc.DocumentElement().ChildElement(QStringLiteral("GPSPos"));
    ASSERT_FALSE(pos.IsNull());
    const XmlNode lat = pos.ChildElement(QStringLiteral("Latitude"));
    EXPECT_EQ(lat.Attribute(QStringLiteral("Type")), QStringLiteral("0"));
    EXPECT_EQ(lat.Attribute(QStringLiteral("Degree")), QStringLiteral("47"));
    EXPECT_EQ(lat.Attribute(QStringLiteral("Minute")), QStringLiteral("29"));
    EXPECT_EQ(lat.Attribute(QStringLiteral("Second")), QStringLiteral("33.123"));

    TGPSPos read;
    read.ReadXML(pos);
    EXPECT_EQ(read.Latitude.Degree, 47);
    EXPECT_FLOAT_EQ(read.Latitude.Second, 33.123f);
    EXPECT_EQ(read.Longitude, p.Longitude);

    XmlDocument partial;
    ASSERT_TRUE(partial.Parse("<GPSPos><Latitude Type=\"1\" Degree=\"10\" Minute=\"5\"/><Other Degree=\"3\"/>"
                              "<latitude Degree=\"4\"/></GPSPos>"));
    // The seconds missing from the element stay at 33.0 and the missing Longitude stays whole.
    // Element names are case-sensitive, so the lower-case latitude with Degree 4 is passed over
    // like Other.
    read = Budapest();
    read.ReadXML(partial.DocumentElement());
    EXPECT_EQ(read.Latitude, Component(1, 10, 5, 33.0f));
    EXPECT_EQ(read.Longitude, Budapest().Longitude);
}

TEST_F(GPSPosTest, MapPageAddressAndTheOpenerHook)
{
    const TGPSPos p = Budapest();
    // The base address is followed by both display texts joined by a plus sign, then the decimal
    // pair after /@. The longitude ends in 8 although 19.0501389 would round to 9, because floats
    // near 19 are about 0.000002 apart.
    const QString expected = QStringLiteral("https://map.example/place/47°29'33.0\"N+19°3'0.5\"E/@47.492500,19.050138");
    EXPECT_EQ(p.MapPageAddress(QStringLiteral("https://map.example/place/")).toStdString(), expected.toStdString());
    EXPECT_TRUE(p.MapPageAddress().startsWith(TProgramOptions::DefaultWebMapAddress()));

    EXPECT_FALSE(ShowOnMap(p)); // nobody to open it
    QStringList opened;
    SetWebPageOpener([&](const QString &address) { opened << address; });
    TProgramOptions options(TProgramOptions::NoLoad{});
    options.WebMapAddress = QStringLiteral("https://map.example/place/");
    Program().ProgramOptions = &options;
    EXPECT_TRUE(ShowOnMap(p));
    EXPECT_EQ(opened, QStringList{expected});
    // With an empty map address nothing is opened: the call answers false and the opener is not
    // run a second time.
    options.WebMapAddress.clear();
    EXPECT_FALSE(ShowOnMap(p));
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(GPSPosTest, SearchHitsAreBuiltFromTheServiceTexts)
{
    // The texts come as latitude, then longitude, and go through the same split as typed degrees:
    // 0.9 * 60 = 54 minutes. Text that is not a number makes the constructor throw.
    const TGPSResult hit(QStringLiteral("Cape Town"), QStringLiteral("-33.9"), QStringLiteral("18.42"));
    EXPECT_EQ(hit.Address, QStringLiteral("Cape Town"));
    EXPECT_EQ(hit.Position.Latitude.Type, 1);
    EXPECT_EQ(hit.Position.Latitude.Degree, 33);
    EXPECT_EQ(hit.Position.Latitude.Minute, 54);
    EXPECT_EQ(hit.Position.Longitude.Type, 0);
    EXPECT_TRUE(hit.Position.IsSet());
    EXPECT_FALSE(TGPSPos().IsSet());
    EXPECT_THROW(TGPSResult(QStringLiteral("x"), QStringLiteral("north"), QStringLiteral("1")), Exception);
}

} // namespace
