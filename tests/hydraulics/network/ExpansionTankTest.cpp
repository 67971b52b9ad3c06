// The expansion vessel of a network: its sizing with the owner's medium, the
// tank catalogue's choice, its record, XML, report and spreadsheet cells.

#include "NetworkTestSupport.h"

#include "core/ClipboardStream.h"
#include "core/PrintfStringStream.h"
#include "devicedb/items/DeviceDBCatalogue.h"
#include "devicedb/items/TankDBItem.h"
#include "hydraulics/network/ExpansionTank.h"
#include "hydraulics/network/NetworkMedium.h"
#include "platform/Xml.h"

using namespace networktest;

namespace {

const char *const StarterTank = "Zárt tágulási tartály";

class ExpansionTankTest : public NetworkFixture {
protected:
    void SetUp() override
    {
        NetworkFixture::SetUp();
        RegisterExpansionTankReportTexts();
    }
    void LoadStarterCatalogue()
    {
        const CatalogueLoadResult loaded =
            LoadCatalogueSources(Store(), {QStringLiteral(KV_RESOURCES "/devicedb/StarterCatalogue.xml")});
        ASSERT_TRUE(loaded.Ok());
        InstallCatalogueMediumLookup();
    }
    // A medium the user entered: no catalogue name, its density as given.
    static TMedium UserMedium(float ro)
    {
        TMedium m;
        m.MediumType.clear();
        m.Ro = ro;
        return m;
    }
    // A vessel with a given coefficient and the sizes of the worked examples.
    static TExpansionTank Given(qint16 build, float volume, float coefficient)
    {
        TExpansionTank t;
        t.BuildType = build;
        t.NetworkVolume = volume;
        t.CalculateExpansionCoefficient = false;
        t.ExpansionCoefficient = coefficient;
        t.InitialPressure = 1.5f;
        return t;
    }
};

} // namespace

TEST_F(ExpansionTankTest, TheWorkedExamplesSizeTheVessel)
{
    struct Case {
        const char *What;
        qint16 Build;
        float Volume, Coefficient, Filling, Maximum, Height, Ro;
        float Expansion, InitialOut, Vessel;
        qint16 Bits;
    };
    // clang-format off
    const Case cases[] = {
        // 1000 l at 4.3 %: 43.0 l; 43 / (1 - 0.1 - 1.5/6) = 66.15 up to 66.2 l; 1.5 / 0.9 bar.
        {"closed",            TankClosed,        1000, 4.3f, 10,  6, 0,    971.9f, 43.0f, 1.5f / 0.9f, 66.2f, 0},
        // 43 / 0.9 = 47.77 up to 47.8 l, no pressure checks.
        {"constant pressure", TankConstPressure, 1000, 4.3f, 10,  6, 0,    971.9f, 43.0f, 0,           47.8f, 0},
        // 5 % of 859 l is 42.95 l: the exact half goes down to 42.9 l.
        {"exact half",        TankConstPressure, 859,  5,    10,  6, 0,    971.9f, 42.9f, 0,           47.7f, 0},
        {"full at the start", TankConstPressure, 1000, 4.3f, 100, 6, 0,    971.9f, 43.0f, 0,           0,     4},
        // 971.9 x 10 x 9.81 = 95343 Pa > 150000 - 101325 = 48675 Pa.
        {"too high",          TankClosed,        1000, 4.3f, 10,  6, 10,   971.9f, 43.0f, 1.5f / 0.9f, 66.2f, 8},
        // 971.9 x 5.05 x 9.81 = 48149 Pa: below; at 1000 kg/m3 49540 Pa: above.
        {"just below",        TankClosed,        1000, 4.3f, 10,  6, 5.05f, 971.9f, 43.0f, 1.5f / 0.9f, 66.2f, 0},
        {"denser medium",     TankClosed,        1000, 4.3f, 10,  6, 5.05f, 1000,  43.0f, 1.5f / 0.9f, 66.2f, 8},
        {"no maximum",        TankClosed,        1000, 4.3f, 10,  0, 0,    971.9f, 43.0f, 1.5f / 0.9f, 0,     16 | 32 | 128},
        {"open, no water",    TankOpened,        0,    4.3f, 10,  6, 0,    971.9f, 0,     0,           0,     1},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        TExpansionTank t = Given(c.Build, c.Volume, c.Coefficient);
        t.InitialFilling = c.Filling;
        t.PressureMax = c.Maximum;
        t.NetworkHeightMax = c.Height;
        TMedium medium = UserMedium(c.Ro);
        EXPECT_EQ(t.Calculate(medium), c.Bits == 0);
        EXPECT_FLOAT_EQ(t.SumVolume, c.Volume);
        EXPECT_FLOAT_EQ(t.ExpansionCoefficient, c.Coefficient);
        EXPECT_FLOAT_EQ(t.ExpansionVolume, c.Expansion);
        EXPECT_NEAR(t.CalculatedInitialPressure, c.InitialOut, 1e-5);
        EXPECT_FLOAT_EQ(t.CalculatedVolume, c.Vessel);
        EXPECT_EQ(t.ErrorBits, c.Bits);
        EXPECT_TRUE(t.RecommendedSize.isEmpty());
    }
}

TEST_F(ExpansionTankTest, TheStarterCatalogueGivesTheFirstSizeLargeEnoughOrNone)
{
    LoadStarterCatalogue();
    TMedium medium = UserMedium(977.8f);
    TExpansionTank t = Given(TankClosed, 1000, 4.3f);
    t.Type = QString::fromUtf8(StarterTank);
    EXPECT_TRUE(t.Calculate(medium));
    EXPECT_FLOAT_EQ(t.CalculatedVolume, 66.2f);
    EXPECT_EQ(t.RecommendedSize, QStringLiteral("80 l"));
    EXPECT_EQ(t.SizeInUse(), QStringLiteral("80 l"));
    t.Size = QStringLiteral("100 l");
    EXPECT_EQ(t.SizeInUse(), QStringLiteral("100 l"));

    // 8 bar is above the series' 7 bar: too weak, still sized.
    t.PressureMax = 8;
    EXPECT_FALSE(t.Calculate(medium));
    EXPECT_EQ(t.ErrorBits, ExpansionVesselSizing::TankTooWeak);
    EXPECT_EQ(t.RecommendedSize, QStringLiteral("80 l"));

    // 10000 l: 430 l expanded, 661.6 l needed, more than the 500-l vessel.
    t.PressureMax = 6;
    t.NetworkVolume = 10000;
    EXPECT_FALSE(t.Calculate(medium));
    EXPECT_FLOAT_EQ(t.CalculatedVolume, 661.6f);
    EXPECT_EQ(t.ErrorBits, ExpansionVesselSizing::NoSizeLargeEnough);
    EXPECT_TRUE(t.RecommendedSize.isEmpty());
    EXPECT_EQ(t.GetErrorText(), QStringLiteral("no size\r\n"));

    // The series holds closed vessels only.
    t.NetworkVolume = 1000;
    t.BuildType = TankConstPressure;
    EXPECT_FALSE(t.Calculate(medium));
    EXPECT_EQ(t.ErrorBits, ExpansionVesselSizing::TankTypeNotFound);
    EXPECT_TRUE(t.RecommendedSize.isEmpty());
    // An open vessel is not chosen from the catalogue at all.
    t.BuildType = TankOpened;
    EXPECT_TRUE(t.Calculate(medium));
    EXPECT_TRUE(t.RecommendedSize.isEmpty());

    // Without a device database no type is found.
    Program().DeviceDatabase.reset();
    t.BuildType = TankClosed;
    EXPECT_FALSE(t.Calculate(medium));
    EXPECT_EQ(t.ErrorBits, ExpansionVesselSizing::TankTypeNotFound);
}

// The expansion of catalogue water between the vessel's two temperatures,
// against IAPWS-IF97 at 0.3 MPa (python3-iapws 1.5.3, the table in the
// shared water data): 200 x 1.1 x |rho(tmax) - rho(tmin)| / (rho(tmin) +
// rho(tmax)). 85 °C and 5 °C are not points of the catalogue's water.
TEST_F(ExpansionTankTest, CatalogueWaterExpandsAsIAPWSGivesIt)
{
    LoadStarterCatalogue();
    struct Case {
        float Max, Min;
        double RhoMax, RhoMin;
    };
    for (const Case &c : {Case{100, 0, 958.4473, 999.9454}, Case{85, 10, 968.7120, 999.7964},
                          Case{95, 5, 961.9869, 1000.0646}}) {
        SCOPED_TRACE(c.Max);
        TMedium water; // the catalogue's "Víz"
        water.ForwardTemperature = 70;
        water.BackwardTemperature = 50;
        TExpansionTank t;
        t.BuildType = TankConstPressure;
        t.NetworkVolume = 1000;
        t.TemperatureMax = c.Max;
        t.TemperatureMin = c.Min;
        EXPECT_TRUE(t.Calculate(water));
        const double expected = 200 * 1.1 * std::fabs(c.RhoMax - c.RhoMin) / (c.RhoMin + c.RhoMax);
        EXPECT_NEAR(t.ExpansionCoefficient, expected, 0.002);
        EXPECT_NEAR(t.ExpansionVolume, expected * 10, 0.051);
        // The owner's medium is brought to its own mean temperature, 60 °C.
        EXPECT_NEAR(water.Ro, 983.2972, 0.02);
        EXPECT_EQ(water.ForwardTemperature, 70);
    }

    // A name the catalogue does not know gives no densities: the coefficient
    // is not calculated, it keeps its value, the vessel is sized with it and
    // says why; the error list's line names the owner and the medium.
    TMedium unknown;
    unknown.MediumType = QStringLiteral("Nincs ilyen");
    TExpansionTank t;
    t.BuildType = TankConstPressure;
    t.NetworkVolume = 1000;
    t.ExpansionCoefficient = 4.3f;
    EXPECT_FALSE(t.Calculate(unknown));
    EXPECT_FLOAT_EQ(t.ExpansionCoefficient, 4.3f);
    EXPECT_FLOAT_EQ(t.ExpansionVolume, 43.0f);
    EXPECT_EQ(t.ErrorBits, ExpansionVesselSizing::CoefficientMediumUnknown);
    EXPECT_EQ(t.CoefficientNote(QStringLiteral("HCS1"), unknown.MediumType),
              QStringLiteral("tank of HCS1: Nincs ilyen"));
    // Without the switch the coefficient is the user's: nothing to say.
    t.CalculateExpansionCoefficient = false;
    EXPECT_TRUE(t.Calculate(unknown));
    EXPECT_TRUE(t.CoefficientNote(QStringLiteral("HCS1"), unknown.MediumType).isEmpty());
    t.CalculateExpansionCoefficient = true;
    // A user-defined medium keeps the coefficient as it is.
    TMedium user = UserMedium(990);
    t.ExpansionCoefficient = 4.3f;
    EXPECT_TRUE(t.Calculate(user));
    EXPECT_FLOAT_EQ(t.ExpansionVolume, 43.0f);
}

TEST_F(ExpansionTankTest, TheRecordAndTheXmlGiveBackEveryField)
{
    // A record written by hand, in the old string form of its owner.
    RecordBytes bytes;
    bytes.Short(1).Text("Tart\xE1ly").Text("50 l").Text("80 l");
    bytes.Float(900).Float(100).Float(1000).Short(0);
    for (float v : {90.f, 10.f, 1.2f, 4.3f, 43.f, 12.f, 1.5f, 10.f, 6.f, 1.667f, 66.2f})
        bytes.Float(v);
    bytes.Short(8);
    MyMemoryStream stream(bytes.Body());
    stream.SetOldFormat(true);
    TExpansionTank t;
    t.ReadFromStream(stream);
    EXPECT_EQ(stream.Position(), stream.Size());
    EXPECT_EQ(t.BuildType, TankClosed);
    EXPECT_EQ(t.Type, QString::fromUtf8("Tartály"));
    EXPECT_EQ(t.Size, QStringLiteral("50 l"));
    EXPECT_EQ(t.RecommendedSize, QStringLiteral("80 l"));
    EXPECT_FLOAT_EQ(t.NetworkVolume, 900);
    EXPECT_FLOAT_EQ(t.PlusVolume, 100);
    EXPECT_FLOAT_EQ(t.SumVolume, 1000);
    EXPECT_FALSE(t.CalculateExpansionCoefficient);
    EXPECT_FLOAT_EQ(t.TemperatureMax, 90);
    EXPECT_FLOAT_EQ(t.TemperatureMin, 10);
    EXPECT_FLOAT_EQ(t.SafetyFactor, 1.2f);
    EXPECT_FLOAT_EQ(t.ExpansionCoefficient, 4.3f);
    EXPECT_FLOAT_EQ(t.ExpansionVolume, 43);
    EXPECT_FLOAT_EQ(t.NetworkHeightMax, 12);
    EXPECT_FLOAT_EQ(t.InitialPressure, 1.5f);
    EXPECT_FLOAT_EQ(t.InitialFilling, 10);
    EXPECT_FLOAT_EQ(t.PressureMax, 6);
    EXPECT_FLOAT_EQ(t.CalculatedInitialPressure, 1.667f);
    EXPECT_FLOAT_EQ(t.CalculatedVolume, 66.2f);
    EXPECT_EQ(t.ErrorBits, 8);

    // The current form gives it back, and so does a copy.
    MyMemoryStream out;
    t.WriteToStream(out);
    out.Seek(0);
    TExpansionTank back;
    back.ReadFromStream(out);
    EXPECT_EQ(back, t);
    TExpansionTank copy;
    copy.Assign(t);
    EXPECT_EQ(copy, t);
    copy.SetDefaults();
    EXPECT_EQ(copy, TExpansionTank());

    // XML: every field but the error bits, in the written order.
    XmlDocument doc;
    doc.Create(QStringLiteral("Root"));
    t.WriteXML(doc.DocumentElement());
    const XmlNode node = doc.DocumentElement().ChildElement(QStringLiteral("ExpansionTank"));
    ASSERT_TRUE(node);
    QStringList names;
    for (XmlNode child = node.FirstChildElement(); child; child = child.NextSiblingElement())
        names << child.Name();
    EXPECT_EQ(names, QString::fromLatin1("BuildType Type Size RecommendedSize NetworkVolume PlusVolume SumVolume "
                                         "CalculateExpansionCoeffitient TemperatureMax TemperatureMin SafetyFactor "
                                         "ExpansionCoeffitient ExpansionVolume NetworkHeightMax InitialPressure "
                                         "InitialFilling PressureMax CalculatedInitialPressure CalculatedVolume")
                         .split(QLatin1Char(' ')));
    EXPECT_EQ(node.ChildElement(QStringLiteral("CalculateExpansionCoeffitient")).Text(), QStringLiteral("0"));
    TExpansionTank read;
    EXPECT_EQ(read.ReadXML(node), 1);
    TExpansionTank expected = t;
    expected.ErrorBits = 0;
    EXPECT_EQ(read, expected);
}

TEST_F(ExpansionTankTest, TheReportNamesTheChosenTankOrTheVolume)
{
    LoadStarterCatalogue();
    TMedium medium = UserMedium(977.8f);
    TExpansionTank t = Given(TankClosed, 1000, 4.3f);
    t.Type = QString::fromUtf8(StarterTank);
    t.Calculate(medium);
    TPrintfStringStream plain;
    plain.PlainText = true;
    t.WriteReport(plain, false);
    EXPECT_EQ(plain.Text(), QString::fromUtf8("\r\nTartaly adatok:\r\n"
                                              "Vossz: 1000.0 l\r\n"
                                              ": 4.30 %\r\n"
                                              "Vt: 43.0 l\r\n"
                                              ": 0.0 m\r\n"
                                              "p0: 1.5 bar\r\n"
                                              ": 10 %\r\n"
                                              ": 1.7 bar\r\n"
                                              ": 6.0 bar\r\n"
                                              "Vn: 66.2 l\r\n"
                                              "Tartaly: Zárt tágulási tartály 80 l\r\n"));
    // An open vessel ends with the needed volume; a user text in the RTF
    // form is escaped.
    t.BuildType = TankOpened;
    t.Calculate(medium);
    TPrintfStringStream rtf;
    t.WriteReport(rtf, true);
    EXPECT_TRUE(rtf.Text().endsWith(QStringLiteral("{\\b Vn:\\tab 47.8\\tab l}\\par \r\n"))) << qPrintable(rtf.Text());
    EXPECT_FALSE(rtf.Text().contains(QStringLiteral("Tartaly:")));
    t.BuildType = TankConstPressure;
    t.Type = QStringLiteral("Saj\u00e1t {t}");
    t.Size = QStringLiteral("9 l");
    TPrintfStringStream named;
    t.WriteReport(named, true);
    // A type outside the catalogue is followed directly by the size.
    EXPECT_TRUE(named.Text().contains(QStringLiteral("Saj\\u225?t \\{t\\}9 l"))) << qPrintable(named.Text());

    // The spreadsheet: 13 cells; an open vessel leaves out the pressures and
    // the type.
    TClipboardStream clip;
    t.BuildType = TankClosed;
    t.WriteBiffHeader(clip, 18);
    clip.NextExcelRow();
    t.WriteBiffRow(clip, 18);
    clip.NextExcelRow();
    t.BuildType = TankOpened;
    t.WriteBiffRow(clip, 18);
    QMap<int, QList<qint16>> columns;
    for (const TClipboardExcelCell &cell : clip.Cells)
        columns[cell.Row] << cell.Column;
    EXPECT_EQ(columns[0], QList<qint16>{18});
    EXPECT_EQ(columns[1].size(), 13);
    EXPECT_EQ(columns[2], (QList<qint16>{18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30}));
    EXPECT_EQ(columns[3], (QList<qint16>{18, 19, 20, 21, 22, 25, 28}));
}

// Only an http or https address of the tank type is offered to open.
TEST_F(ExpansionTankTest, OnlyAWebHomePageIsOffered)
{
    TankDBItem line(QStringLiteral("Sor"), QStringLiteral("Tartályok"));
    line.BuildType = TankClosed;
    line.NameBase.SetText(QStringLiteral("hun"), QStringLiteral("Sor %s"));
    TankSubType size;
    size.SizeName.SetText(QStringLiteral("hun"), QStringLiteral("8 l"));
    size.Volume = 8;
    line.Sizes.push_back(size);
    TExpansionTank t;
    t.BuildType = TankClosed;
    t.Type = line.Name();
    struct Case {
        const char *Address;
        const char *Offered;
    };
    for (const Case &c : {Case{"https://example.com/tartaly", "https://example.com/tartaly"},
                          Case{" http://example.com ", "http://example.com"}, Case{"file:///etc/passwd", ""},
                          Case{"javascript:alert(1)", ""}, Case{"C:\\Program Files\\x.exe", ""},
                          Case{"https://", ""}, Case{"", ""}}) {
        line.HomePage.SetText(QStringLiteral("hun"), QString::fromLatin1(c.Address));
        line.Store(Store());
        EXPECT_EQ(t.HomePage(), QString::fromLatin1(c.Offered)) << c.Address;
    }
    t.BuildType = TankConstPressure;
    EXPECT_EQ(t.HomePage(), QString());
}
