#include "core/Exception.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "climate/Collector.h"
#include "climate/CollectorMetData.h"
#include "climate/PVGIS.h"
#include "platform/XmlPullParser.h"
#include "support/LocalHttpServer.h"
#include "support/TestSupport.h"

#include <QDate>
#include <QFile>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

QString Fixture(const char *name)
{
    return QStringLiteral(KV_TEST_DATA "/pvgis/") + QString::fromLatin1(name);
}

LocalHttpServer::Response Reply(const QByteArray &body, int status = 200)
{
    LocalHttpServer::Response r;
    r.Status = status;
    r.Body = body;
    return r;
}

class PVGISTest : public ::testing::Test {
protected:
    ScopedProgramState m_programState;
    ScriptedPrompts m_prompts;

    PVGISServiceSettings Service(const LocalHttpServer &server)
    {
        PVGISServiceSettings s;
        s.BaseAddress = server.BaseAddress();
        s.TimeoutMs = 5000;
        return s;
    }
    // Asks for the system over a local service that answers body. A reply
    // taken is cached and nothing is said: none. A reply refused is said
    // once, caches nothing and keeps the former results: the message.
    std::optional<QString> Refusal(TPVGIS &p, const QByteArray &body)
    {
        LocalHttpServer server([&](const LocalHttpServer::Request &) { return Reply(body); });
        p.EnergyProduction = 999;
        p.Monthly[0][0] = 77;
        p.Histogram[0][2] = 77;
        PVGISResultCache cache;
        m_prompts.Messages.clear();
        if (p.Query(cache, Service(server), {})) {
            EXPECT_EQ(cache.size(), 1u);
            EXPECT_TRUE(m_prompts.Messages.isEmpty());
            return std::nullopt;
        }
        EXPECT_TRUE(cache.empty());
        EXPECT_FLOAT_EQ(p.EnergyProduction, 999);
        EXPECT_FLOAT_EQ(p.Monthly[0][0], 77);
        EXPECT_FLOAT_EQ(p.Histogram[0][2], 77);
        EXPECT_EQ(m_prompts.Messages.size(), 1);
        return m_prompts.Messages.value(0).Text;
    }
    static TPVGIS GridSystem()
    {
        TPVGIS p;
        p.SetPosition(45, 8);
        p.PeakPower = 4;
        p.Flags = TPVGIS::Fixed; // free-standing, slope 35, azimuth 0
        return p;
    }
};

TEST_F(PVGISTest, AFixedSystemGetsItsYieldFromTheServiceAndTheCacheSparesTheSecondRequest)
{
    LocalHttpServer server([](const LocalHttpServer::Request &) { return FileResponse(Fixture("pvcalc_fixed_basic.txt")); });
    PVGISResultCache cache;
    TPVGIS p = GridSystem();
    ASSERT_TRUE(p.Query(cache, Service(server), {}));
    ASSERT_EQ(server.Requests.size(), 1);
    EXPECT_EQ(server.Requests[0].Target,
              QByteArray("/api/v5_2/PVcalc?lat=45.000000&lon=8.000000&raddatabase=PVGIS-SARAH&usehorizon=1"
                         "&peakpower=4.000000&pvtechchoice=crystSi&mountingplace=free&loss=14.000000&fixed=1"
                         "&outputformat=basic&angle=35.000000&aspect=0.000000"));
    EXPECT_FLOAT_EQ(p.CalcedSlop, 35);
    EXPECT_FLOAT_EQ(p.CalcedAzimut, 0);
    EXPECT_FLOAT_EQ(p.Monthly[0][0], 52.1f);
    EXPECT_FLOAT_EQ(p.Monthly[11][2], 7.2f);
    EXPECT_FLOAT_EQ(p.EnergyProduction, 1240.0f);
    EXPECT_FLOAT_EQ(p.Irradiation, p.Monthly[12][1]);
    EXPECT_FLOAT_EQ(p.Variability, 48.3f);
    EXPECT_FLOAT_EQ(p.TotalLoss, -21.43f);
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
    ASSERT_EQ(cache.size(), 1u);

    TPVGIS again = GridSystem();
    ASSERT_TRUE(again.Query(cache, Service(server), {}));
    EXPECT_EQ(server.Requests.size(), 1);
    EXPECT_EQ(again, p);
    // A key the mounting does not send still makes a new request.
    TPVGIS other = GridSystem();
    other.Flags = TPVGIS::TwoAxis;
    other.Slop = 20;
    TPVGIS otherToo = other;
    otherToo.Slop = 30;
    other.Query(cache, Service(server), {});
    otherToo.Query(cache, Service(server), {});
    EXPECT_EQ(server.Requests.size(), 3);
}

TEST_F(PVGISTest, TheMountingChoosesTheQuery)
{
    const struct {
        qint32 Flags;
        const char *Ending;
    } cases[] = {
        {TPVGIS::Fixed | TPVGIS::OptimiseAngles, "&fixed=1&outputformat=basic&optimalangles=1"},
        {TPVGIS::Fixed | TPVGIS::OptimiseSlope, "&fixed=1&outputformat=basic&optimalinclination=1&aspect=-10.000000"},
        {TPVGIS::Fixed | TPVGIS::BuildingIntegrated, "&outputformat=basic&angle=35.000000&aspect=-10.000000"},
        {TPVGIS::InclinedAxis | TPVGIS::OptimiseSlope, "&fixed=0&outputformat=basic&inclined_axis=1&inclined_optimum=1"},
        {TPVGIS::InclinedAxis | TPVGIS::TwoAxis, "&inclined_axis=1&inclinedaxisangle=35.000000"},
        {TPVGIS::TwoAxis, "&fixed=0&outputformat=basic&twoaxis=1"},
        {TPVGIS::OptimiseSlope, "&vertical_axis=1&vertical_optimum=1"},
        {0, "&vertical_axis=1&verticalaxisangle=35.000000"},
    };
    for (const auto &c : cases) {
        TPVGIS p = GridSystem();
        p.Azimut = -10;
        p.Flags = c.Flags;
        EXPECT_TRUE(p.QueryText().endsWith(QString::fromLatin1(c.Ending))) << qPrintable(p.QueryText());
        const bool building = p.QueryText().contains(QStringLiteral("mountingplace=building"));
        EXPECT_EQ(building, (c.Flags & TPVGIS::BuildingIntegrated) != 0);
    }
}

TEST_F(PVGISTest, ThePositionComesFromTheProjectInDecimalDegrees)
{
    TGPSPos pos;
    pos.Latitude.SetDegrees(47.5f);
    pos.Longitude.SetDegrees(-19.25f);
    TPVGIS p;
    p.SetPosition(pos);
    EXPECT_FLOAT_EQ(p.Latitude, 47.5f);
    EXPECT_FLOAT_EQ(p.Longitude, -19.25f);
    TCollector c;
    c.SetPosition(pos);
    EXPECT_FLOAT_EQ(c.Longitude, -19.25f);
}

TEST_F(PVGISTest, NoPositionNoRequest)
{
    LocalHttpServer server([](const LocalHttpServer::Request &) { return Reply("35"); });
    PVGISResultCache cache;
    TPVGIS p = GridSystem();
    p.SetPosition(0, 19);
    EXPECT_FALSE(p.Query(cache, Service(server), {}));
    EXPECT_TRUE(server.Requests.isEmpty());
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    EXPECT_TRUE(m_prompts.Messages[0].Text.contains(QStringLiteral("IDS_NEEDGPSPOSWARNING")) ||
                !m_prompts.Messages[0].Text.isEmpty());
}

TEST_F(PVGISTest, AReplyThatDoesNotReadIsAnErrorKeepsTheOldResultsAndIsNotCached)
{
    QByteArray body = "Error: Location over the sea. Please, select another location";
    LocalHttpServer server([&](const LocalHttpServer::Request &) { return Reply(body); });
    PVGISResultCache cache;
    TPVGIS p = GridSystem();
    p.EnergyProduction = 999;
    p.Monthly[3][0] = 77;
    EXPECT_FALSE(p.Query(cache, Service(server), {}));
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    EXPECT_TRUE(m_prompts.Messages[0].Text.contains(QStringLiteral("IDS_GETPVGISDATAERROR")));
    EXPECT_TRUE(m_prompts.Messages[0].Text.contains(QStringLiteral("Location over the sea")));
    EXPECT_FLOAT_EQ(p.EnergyProduction, 999);
    EXPECT_FLOAT_EQ(p.Monthly[3][0], 77);
    EXPECT_TRUE(cache.empty());
    // A reply cut short after the monthly rows fails too.
    QFile f(Fixture("pvcalc_fixed_basic.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    body = f.readAll().left(200);
    EXPECT_FALSE(p.Query(cache, Service(server), {}));
    EXPECT_TRUE(cache.empty());
    EXPECT_EQ(server.Requests.size(), 2); // asked again: nothing was cached
    // An HTTP error of the service.
    LocalHttpServer failing([](const LocalHttpServer::Request &) { return Reply("{\"message\":\"bad\"}", 400); });
    EXPECT_FALSE(p.Query(cache, Service(failing), {}));
    EXPECT_TRUE(m_prompts.Messages.back().Text.contains(QStringLiteral("400")));
    EXPECT_TRUE(cache.empty());
}

TEST_F(PVGISTest, AnOffGridSystemSumsItsMonths)
{
    LocalHttpServer server([](const LocalHttpServer::Request &) { return FileResponse(Fixture("shscalc_offgrid_basic.txt")); });
    PVGISResultCache cache;
    TPVGIS p;
    p.SystemMode = TPVGIS::OffGrid;
    p.SetPosition(47.5, 19.25);
    p.OffGridPeakPower = 200;
    p.BatterySize = 1200;
    p.ConsumptionDay = 1000;
    ASSERT_TRUE(p.Query(cache, Service(server), {}));
    EXPECT_TRUE(server.Requests[0].Target.startsWith("/api/v5_2/SHScalc?lat=47.500000&lon=19.250000"));
    EXPECT_TRUE(server.Requests[0].Target.contains("&consumptionday=1000.000000&angle=35.000000&aspect=0.000000"));
    EXPECT_NEAR(p.EnergyProduction, 7.3, 1e-4);     // 365 x 20 Wh
    EXPECT_NEAR(p.NotCapturedEnergy, 1.825, 1e-4);  // 365 x 5 Wh
    EXPECT_NEAR(p.EnergyDeficit, 365 * 0.98, 1e-2); // 365 x (1000 - 20) Wh
    EXPECT_FLOAT_EQ(p.OffGridMonthly[6][2], 30);
    EXPECT_FLOAT_EQ(p.Histogram[9][1], 100);
    EXPECT_FLOAT_EQ(p.Histogram[0][2], 10);
}

TEST_F(PVGISTest, ATwoAxisReplyHasNoSlopeLine)
{
    TPVGIS p = GridSystem();
    p.Flags = TPVGIS::TwoAxis;
    QStringList lines;
    for (int m = 1; m <= 12; ++m)
        lines << QStringLiteral("%1\t%2\t%2\t1").arg(m).arg(m * 10);
    lines << QStringLiteral("Year\t780\t780\t3") << QString() << QString() << QString()
          << QStringLiteral("Total loss\t-9,5%");
    p.ParseReply(lines);
    EXPECT_FLOAT_EQ(p.Monthly[0][0], 10);
    EXPECT_FLOAT_EQ(p.EnergyProduction, 780);
    EXPECT_FLOAT_EQ(p.TotalLoss, -9.5f);
    EXPECT_FLOAT_EQ(p.CalcedSlop, 0);
}

// One field of a reply line replaced: line (0-based), field (0-based after
// the first) and its new text.
struct FieldEdit {
    int Line;
    int Field;
    const char *Value;
};

// The recorded reply's lines with one field replaced: line (0-based) and
// field (0-based after the first); a second field (the year's) too when its
// line is given, and the other edits.
QStringList WithField(const char *fixture, int line, int field, const QString &value, int line2 = -1,
                      const QString &value2 = QString(), const std::vector<FieldEdit> &others = {})
{
    QFile f(Fixture(fixture));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    const auto replace = [&](int l, int c, const QString &v) {
        if (l < 0)
            return;
        QStringList fields = lines[l].split(QLatin1Char('\t'));
        fields[c + 1] = v;
        lines[l] = fields.join(QLatin1Char('\t'));
    };
    replace(line, field, value);
    replace(line2, field, value2);
    for (const FieldEdit &e : others)
        replace(e.Line, e.Field, QString::fromUtf8(e.Value));
    return lines;
}

// A figure a system cannot give is refused with its field named. The grid
// system has 4 kW: January's yield is at most 4 kW x 744 h = 2976 kWh (with
// an irradiation of at least 744 kWh/m2, a performance ratio of 1), the
// year's 4 kW x 8784 h = 35136 kWh, January's irradiation on the plane
// 1.361 kW/m2 x 744 h = 1012.6 kWh/m2. The off-grid system has 200 W: a
// day's energy is at most 4800 Wh.
TEST_F(PVGISTest, AReplyFigureOutsideWhatTheSystemCanGiveIsRefusedWithItsFieldNamed)
{
    const struct {
        bool OffGrid;
        int Line;
        int Field;
        const char *Value;
        const char *Named; // empty: the reply is taken
        const char *Year = nullptr; // the year's figure of the field, moved along with its month
        std::vector<FieldEdit> Others = {};
    } cases[] = {
        {false, -1, 0, "", ""},
        {false, 14, 0, "-1240", "E_y of the year"},
        {false, 14, 0, "35200", "E_y of the year"},
        {false, 2, 0, "1e20", "E_m of month 1"},
        {false, 2, 0, "2976", "", "4163.9", {{2, 1, "744"}, {14, 1, "2356.9"}}},
        {false, 2, 0, "2977", "E_m of month 1"},
        {false, 7, 0, "-0.5", "E_m of month 6"},
        {false, 7, 0, "nan", "E_m of month 6: not a number"},
        {false, 7, 0, "inf", "E_m of month 6: not a number"},
        {false, 2, 1, "1012", "", "2624.9"},
        {false, 2, 1, "1013", "H(i)_m of month 1"},
        {false, 14, 1, "-1", "H(i)_y of the year"},
        {false, 13, 2, "-7.2", "SD_m of month 12"},
        {false, 14, 2, "1e30", "SD_y of the year"},
        {true, -1, 0, "", ""},
        {true, 5, 0, "1000", ""},
        {true, 5, 0, "5000", "E_d of month 1"},
        {true, 9, 1, "-5", "E_lost_d of month 5"},
        {true, 16, 2, "130", "f_f of month 12"},
        {true, 10, 3, "NaN", "f_e of month 6: not a number"},
        {true, 17, -1, "-10", "the charge from in histogram row 1"},
        {true, 26, 1, "101", "the share of days in histogram row 10"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.OffGrid ? "off-grid" : "grid") + " line " + std::to_string(c.Line + 1) + " " + c.Value);
        TPVGIS p = GridSystem();
        if (c.OffGrid) {
            p.SystemMode = TPVGIS::OffGrid;
            p.OffGridPeakPower = 200;
            p.ConsumptionDay = 1000;
        }
        const QStringList lines = WithField(c.OffGrid ? "shscalc_offgrid_basic.txt" : "pvcalc_fixed_basic.txt", c.Line,
                                            c.Field, QString::fromLatin1(c.Value), c.Year ? 14 : -1,
                                            QString::fromLatin1(c.Year ? c.Year : ""), c.Others);
        QString message;
        try {
            p.ParseReply(lines);
        } catch (const Exception &e) {
            message = e.Message();
        }
        if (*c.Named == 0) {
            EXPECT_TRUE(message.isEmpty()) << message.toStdString();
            continue;
        }
        EXPECT_TRUE(message.contains(QString::fromLatin1(c.Named))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("line %1").arg(c.Line + 1))) << message.toStdString();
    }
}

// A reply is taken only when it agrees with itself and with what was asked;
// otherwise it is refused naming the field, the record keeps its former
// results and nothing is cached. The grid system asks for a slope of 35°
// and an azimuth of 0°; the off-grid one has 200 W, a consumption of
// 1000 Wh a day and a full battery on 30 % of the days.
TEST_F(PVGISTest, AReplyThatContradictsItselfOrTheRequestIsRefusedNamingTheField)
{
    const struct {
        bool OffGrid;
        const char *From;
        const char *To;
        const char *Named; // empty: taken
    } cases[] = {
        {false, "", "", ""},
        {false, "35\r\n0\r\n", "400\r\n0\r\n", "line 1: the slope: 400°"},
        {false, "35\r\n0\r\n", "20\r\n0\r\n", "line 1: the slope: 20°"},
        {false, "35\r\n0\r\n", "35\r\n190\r\n", "line 2: the azimuth: 190°"},
        {false, "Total loss\t-21.43%", "Total loss\t250%", "line 19: the total loss: 250 %"},
        {false, "Total loss\t-21.43%", "Total loss\t-1e30%", "line 19: the total loss: -1e+30 %"},
        {false, "Year\t1240.00", "Year\t8000.00", "line 15: E_y: the year gives 8000, but its months add up to 1240"},
        {false, "Year\t1240.00", "Year\t0", "line 15: E_y"},
        {true, "", "", ""},
        {true, "\t10.0\n", "\t50.0\n", "line 27: the shares of days of the histogram: they add up to 500 %"},
        {true, "\t20\t5\t", "\t20\t4000\t", "line 6: E_lost_d of month 1: 4000 Wh"},
        {true, "\t20\t5\t", "\t1200\t5\t", "line 6: E_d of month 1: 1200 Wh"},
    };
    ASSERT_TRUE(SelectEnglishUserInterface());
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.OffGrid ? "off-grid: " : "grid: ") + (*c.Named ? c.Named : "taken"));
        QFile f(Fixture(c.OffGrid ? "shscalc_offgrid_basic.txt" : "pvcalc_fixed_basic.txt"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray body = f.readAll();
        if (*c.From) {
            ASSERT_TRUE(body.contains(c.From));
            body.replace(c.From, c.To);
        }
        TPVGIS p = GridSystem();
        if (c.OffGrid) {
            p.SystemMode = TPVGIS::OffGrid;
            p.OffGridPeakPower = 200;
            p.ConsumptionDay = 1000;
        }
        const std::optional<QString> refused = Refusal(p, body);
        if (*c.Named == 0) {
            EXPECT_FALSE(refused) << refused.value_or(QString()).toStdString();
            continue;
        }
        ASSERT_TRUE(refused);
        EXPECT_TRUE(refused->contains(QString::fromUtf8(c.Named))) << refused->toStdString();
    }
}

// Replies that were once taken as they stood: each month line is read by its
// month number, so months written out of order are put in their place, and a
// month given twice (leaving another missing) or a number that is no month
// is refused; a month's energy beyond what its irradiation gives on the
// peak power asked (300 kWh from 68 kWh/m2 on 1 kWp, a performance ratio of
// 4.4) is refused; so is an off-grid reply stating another peak power than
// the one asked. A refused reply keeps the former results and caches
// nothing.
TEST_F(PVGISTest, AReplyIsReadByItsMonthNumbersAndBoundedByWhatWasAsked)
{
    const struct {
        const char *Fixture;
        float PeakPower; // kWp (grid) or Wp (off-grid)
        const char *Named; // empty: taken
    } cases[] = {
        {"pvcalc_months_reversed.txt", 4, ""},
        {"pvcalc_month_repeated.txt", 4, "line 7: month 4: month 4 is given twice"},
        {"pvcalc_month_thirteen.txt", 4, "line 14: the month number: “13” is no month number (1 .. 12)"},
        {"pvcalc_ratio_above_one.txt", 1,
         "line 3: E_m of month 1: 300 kWh from 68 kWh/m² on 1 kWp is a performance ratio of 4.41"},
        {"pvcalc_ratio_above_one.txt", 4.5f, ""}, // 300 kWh from 68 kWh/m2 on 4.5 kWp: 0.98
        {"shscalc_peak_not_asked.txt", 100, "line 2: the nominal power: 2e+08 Wp is not the 100 Wp asked for"},
        {"shscalc_month_repeated.txt", 200, "line 17: month 11: month 11 is given twice"},
    };
    ASSERT_TRUE(SelectEnglishUserInterface());
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.Fixture) + " " + std::to_string(c.PeakPower));
        QFile f(Fixture(c.Fixture));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        TPVGIS p = GridSystem();
        p.PeakPower = c.PeakPower;
        if (QByteArray(c.Fixture).startsWith("shscalc")) {
            p.SystemMode = TPVGIS::OffGrid;
            p.OffGridPeakPower = c.PeakPower;
            p.ConsumptionDay = 1000;
        }
        const std::optional<QString> refused = Refusal(p, f.readAll());
        if (*c.Named != 0) {
            ASSERT_TRUE(refused);
            EXPECT_TRUE(refused->contains(QString::fromUtf8(c.Named))) << refused->toStdString();
            continue;
        }
        EXPECT_FALSE(refused) << refused.value_or(QString()).toStdString();
        if (QByteArray(c.Fixture).contains("reversed")) {
            EXPECT_FLOAT_EQ(p.Monthly[0][0], 52.1f) << "January's line is the last";
            EXPECT_FLOAT_EQ(p.Monthly[0][1], 68);
            EXPECT_FLOAT_EQ(p.Monthly[11][0], 44.8f);
            EXPECT_FLOAT_EQ(p.Monthly[6][0], 152.7f);
            EXPECT_FLOAT_EQ(p.EnergyProduction, 1240);
        }
    }
}

// Through the service: the refused reply is said, the former results stay
// and nothing is cached.
TEST_F(PVGISTest, ANegativeYearlyYieldIsSaidAndNotTaken)
{
    QByteArray body;
    {
        QFile f(Fixture("pvcalc_fixed_basic.txt"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        body = f.readAll().replace("Year\t1240.00", "Year\t-1240.00");
    }
    LocalHttpServer server([&](const LocalHttpServer::Request &) { return Reply(body); });
    PVGISResultCache cache;
    TPVGIS p = GridSystem();
    p.EnergyProduction = 999;
    EXPECT_FALSE(p.Query(cache, Service(server), {}));
    EXPECT_FLOAT_EQ(p.EnergyProduction, 999);
    EXPECT_TRUE(cache.empty());
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    EXPECT_TRUE(m_prompts.Messages[0].Text.contains(QStringLiteral("E_y of the year = -1240 kWh")))
        << m_prompts.Messages[0].Text.toStdString();
}

TEST_F(PVGISTest, BothKindsRoundTripThroughStreamAndXml)
{
    TPVGIS grid = GridSystem();
    grid.EnergyProduction = 1234.5f;
    grid.Monthly[12][1] = 1500;
    TPVGIS off;
    off.SystemMode = TPVGIS::OffGrid;
    off.SetPosition(47.12345, 19.65432); // seven significant digits in XML
    off.BatterySize = 900;
    off.OffGridMonthly[2][3] = 4.5f;
    off.Histogram[4][2] = 12;
    for (const TPVGIS &p : {grid, off}) {
        MyMemoryStream s;
        p.WriteStream(s);
        s.SetPosition(0);
        TPVGIS back;
        back.ReadStream(s, 70);
        EXPECT_EQ(back, p);
        XmlDocument doc;
        doc.Create(QStringLiteral("Root"));
        p.WriteXML(doc.DocumentElement());
        TPVGIS node;
        node.ReadXMLNode(doc.DocumentElement().ChildElement(QStringLiteral("PVGIS")));
        EXPECT_EQ(node, p);
        XmlPullParser parser;
        ASSERT_TRUE(parser.LoadFromBuffer(doc.Save()));
        TPVGIS pulled;
        while (parser.Scan()) {
            if (parser.CurPartType() == XmlPullParser::ptStartTag && parser.CurName() == QLatin1String("PVGIS")) {
                EXPECT_TRUE(pulled.ReadXML(parser));
            }
        }
        EXPECT_EQ(pulled, p);
    }
    // Version 66 streams have no kind: a grid-connected system.
    MyMemoryStream old;
    MyMemoryStream full;
    grid.WriteStream(full);
    old.Write(full.Data().constData() + 2, full.Size() - 2);
    old.SetPosition(0);
    TPVGIS back;
    back.ReadStream(old, 66);
    EXPECT_EQ(back, grid);
}

// The recorded seriescalc reply (with components: Gb(i), Gd(i), Gr(i), ...).
// The program reads the first value as Gi and the third as T2m, as the
// request without components answers (G(i), H_sun, T2m, ...); on this
// recorded layout those are Gb(i) and Gr(i).
TEST_F(PVGISTest, TheRecordedSeriesReadsByThePartsColumnsAndIsTooShortToUse)
{
    QFile f(Fixture("pvgis_hourly_Timeseries_45.000_8.000_SA_30deg_0deg_2016_2016.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    TCollectorMetData series;
    series.ParseReply(lines);
    ASSERT_EQ(series.Days.size(), 1u);
    const TCollectorMetDay &day = series.Days[0];
    EXPECT_EQ(day.Date, QStringLiteral("20160101"));
    EXPECT_EQ(day.MonthIndex(), 0);
    EXPECT_FLOAT_EQ(day.Hours[8].Gi, 26.71f);
    EXPECT_FLOAT_EQ(day.Hours[8].T2m, 0.21f);
    EXPECT_FLOAT_EQ(day.Hours[0].Gi, 0); // within the eleven head lines
    EXPECT_FLOAT_EQ(day.DaySum, 26.71f + 14.69f + 2.19f + 2.11f + 4.25f);

    LocalHttpServer server([&](const LocalHttpServer::Request &) {
        return FileResponse(Fixture("pvgis_hourly_Timeseries_45.000_8.000_SA_30deg_0deg_2016_2016.csv"));
    });
    CollectorSeriesCache cache;
    TCollectorMetData load;
    load.Latitude = 45;
    load.Longitude = 8;
    load.Angle = 30;
    EXPECT_FALSE(load.Load(cache, Service(server), {}));
    EXPECT_TRUE(cache.empty());
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    EXPECT_TRUE(m_prompts.Messages[0].Text.contains(QStringLiteral("365")));
    EXPECT_TRUE(load.Days.empty());
}

// A seriescalc reply of the layout without components, built for n days.
QByteArray SeriesReply(int days, bool badHour = false)
{
    QByteArray out = "Latitude (decimal degrees):\t47.500\nLongitude (decimal degrees):\t19.040\nElevation (m):\t110\n"
                     "Radiation database:\tPVGIS-SARAH\n\nSlope: 35 deg.\nAzimuth: 0 deg.\nNominal power of the PV system (c-Si) (kWp):\t1.0\n"
                     "System losses (%):\t14.0\n\ntime,G(i),H_sun,T2m,WS10m,Int\n";
    QDate date(2005, 1, 1);
    for (int d = 0; d < days; ++d, date = date.addDays(1)) {
        for (int h = 0; h < 24; ++h) {
            if (h == 3 && d == 0)
                continue; // a missing hour stays 0
            const QByteArray hour = badHour && h == 5 ? "x5" : QByteArray::number(h).rightJustified(2, '0');
            out += date.toString(QStringLiteral("yyyyMMdd")).toLatin1() + ":" + hour + "10," +
                   QByteArray::number(h >= 8 && h <= 16 ? 100 : 0) + ",20.0," + QByteArray::number(h - 10) + ",1.0,0.0\n";
        }
    }
    out += "\nG(i): Global irradiance on the inclined plane (plane of the array) (W/m2)\n\nPVGIS (c) European Union, 2001-2021\n";
    return out;
}

TEST_F(PVGISTest, ASeriesOfAYearIsReadOnceAndFourYearsAtMost)
{
    int asked = 0;
    int days = 1500;
    LocalHttpServer server([&](const LocalHttpServer::Request &) {
        ++asked;
        return Reply(SeriesReply(days, true));
    });
    CollectorSeriesCache cache;
    TCollectorMetData series;
    series.Latitude = 47.5f;
    series.Longitude = 19.25f;
    series.Angle = 35;
    ASSERT_TRUE(series.Load(cache, Service(server), {}));
    EXPECT_EQ(server.Requests[0].Target,
              QByteArray("/api/v5_2/seriescalc?lat=47.500000&lon=19.250000&raddatabase=PVGIS-SARAH&usehorizon=1"
                         "&peakpower=1&pvtechchoice=crystSi&angle=35.000000&aspect=0.000000"));
    ASSERT_EQ(series.Days.size(), 1461u);
    EXPECT_FLOAT_EQ(series.Days[0].Hours[3].T2m, 0); // missing
    EXPECT_FLOAT_EQ(series.Days[0].Hours[4].T2m, -6);
    EXPECT_FLOAT_EQ(series.Days[1].Hours[5].Gi, 0); // "x5" is no hour
    EXPECT_FLOAT_EQ(series.Days[1].DaySum, 9 * 100); // hours 8 to 16
    EXPECT_NEAR(series.IrradiationSum, 365 * 900, 1e-3 * 365 * 900);
    ASSERT_EQ(cache.size(), 1u);
    TCollectorMetData same;
    same.Latitude = 47.5f;
    same.Longitude = 19.25f;
    same.Angle = 35;
    ASSERT_TRUE(same.Load(cache, Service(server), {}));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(same.Days.size(), 1461u);
    // Under a year: a failure, nothing cached.
    days = 300;
    TCollectorMetData shortOne;
    shortOne.Latitude = 46;
    shortOne.Longitude = 19;
    EXPECT_FALSE(shortOne.Load(cache, Service(server), {}));
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_TRUE(m_prompts.Messages.back().Text.contains(QStringLiteral("300 days")));
    // No position.
    TCollectorMetData nowhere;
    nowhere.Longitude = 19;
    EXPECT_FALSE(nowhere.Load(cache, Service(server), {}));
    EXPECT_EQ(asked, 2);
}

} // namespace
