// The postal-code and geocoding look-ups against a local server: the
// request each sends, the replies read, an error reply, a server that never
// answers, and a geocoding key that never reaches a log line or an error.

#include "core/DebugFlags.h"
#include "core/Exception.h"
#include "core/ProgramState.h"
#include "storage/Geocoding.h"
#include "storage/PostalCodes.h"
#include "support/LocalHttpServer.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Letters and digits only, so the key looks the same plain and percent-encoded, and one search for
// it in a log line or an error covers both forms.
const QString Key = QStringLiteral("0123456789abcdef0123456789abcdef");

// KV_TEST_DATA has to be a string literal set by the build, since it is joined to the path at
// compile time.
QString Fixture(const char *name)
{
    return QStringLiteral(KV_TEST_DATA "/webservices/") + QString::fromLatin1(name);
}

// With a silent server the request can end only through the client's own time limit, so a test
// pairs this with a short TimeoutMs.
LocalHttpServer::Response NeverAnswers()
{
    LocalHttpServer::Response r;
    r.Silent = true;
    return r;
}

// Each test gets its own texts, log record and service settings; the servers are made in the tests
// themselves. Look-up messages can be compared word for word because the two postal texts are
// fixed here.
class WebServicesTest : public ::testing::Test {
protected:
    WebServicesTest()
    {
        m_languages.Add(QStringLiteral("Magyar"), true, true,
                        {{"IDS_POSTALCODEERROR", "Look-up failed: %s"},
                         {"IDS_POSTALCODESERVICEMISSING", "No postal-code service"}});
        m_languages.Install();
        DebugHooks hooks;
        // The category goes in front, so the line "x" of category "geoapify" is kept as "geoapify:
        // x"; the search test compares the start of a line in this form. The hook holds this, so
        // it must not be called once the fixture is gone.
        hooks.WriteLog = [this](const QString &line, const QString &category) { Log << category + ": " + line; };
        SetDebugHooks(std::move(hooks));
    }

    // A service that answers is given ample time (a sanitized build on a
    // loaded machine is slow to start); one that never answers is waited
    // for briefly.
    WebServiceSettings Service(const LocalHttpServer &server, int timeoutMs = 10000) const
    {
        WebServiceSettings s;
        // The postal endpoint is a base address with a closing slash, to which the look-up adds
        // its own path. The geocoding endpoint is already the whole path and gets just a query.
        s.PostalCodeEndpoint = server.BaseAddress() + QLatin1Char('/');
        s.GeocodingEndpoint = server.BaseAddress() + QStringLiteral("/v1/geocode/search");
        s.GeocodingApiKey = Key;
        s.TimeoutMs = timeoutMs;
        return s;
    }

    ScopedProgramState m_programState;
    TestLanguages m_languages;
    QStringList Log;
};

// The house-number field holds either a code or numbers: -1 stands for the odd side, -2 for the
// even side and -3 for further numbers. Blanks around a code do not matter, as " -2 " shows. A
// field that cannot be read, such as one starting with "x1", leaves the address without a house
// number. The third field appears in parentheses behind the city.
TEST(ZipCodeDisplay, FollowsTheHouseNumberForms)
{
    struct Case {
        TZipCodeClass Address;
        const char *Text;
    };
    const Case cases[] = {
        {{"1011", "Budapest", "", "Iskola utca", ""}, "1011 Budapest, Iskola utca"},
        {{"1011", "Budapest", "Víziváros", "", ""}, "1011 Budapest (Víziváros)"},
        {{"1011", "Budapest", "", "Fő utca", "-1"}, "1011 Budapest, Fő utca páratlan oldal"},
        {{"1011", "Budapest", "", "Fő utca", " -2 "}, "1011 Budapest, Fő utca páros oldal"},
        {{"1011", "Budapest", "", "Fő utca", "-3"}, "1011 Budapest, Fő utca további számok"},
        {{"1011", "Budapest", "", "Fő utca", "1, B, 27, A"}, "1011 Budapest, Fő utca1A - 27B"},
        {{"1011", "Budapest", "", "Fő utca", "x1, B, 27, A"}, "1011 Budapest, Fő utca"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.Address.GetDisplayText(), QString::fromUtf8(c.Text)) << c.Text;
}

TEST_F(WebServicesTest, PostalCodesAreReadFromTheServiceInTheSingleByteCodePage)
{
    LocalHttpServer server([](const LocalHttpServer::Request &) { return FileResponse(Fixture("postal-1011.txt")); });
    TPostalDataModul results;
    results.Fetch(Service(server), QStringLiteral("1011"));
    // One look-up sends exactly one request. The size is asserted because the next line reads
    // element 0.
    ASSERT_EQ(server.Requests.size(), 1);
    EXPECT_EQ(server.Requests[0].Target, QByteArray("/PostalCodes/AddressFromZipCode.php?ZipCode=1011"));
    ASSERT_EQ(results.Addresses.size(), 3);
    EXPECT_EQ(results.Addresses[0], (TZipCodeClass{"1011", "Budapest", "I. kerület", "Fő utca", "-1"}));
    // Fewer fields leave the rest empty; a sixth field is dropped.
    EXPECT_EQ(results.Addresses[1], (TZipCodeClass{"1011", "Budapest", "", "Iskola utca", ""}));
    // The commas stay inside one field, because the fields of a line are separated by semicolons.
    EXPECT_EQ(results.Addresses[2].HouseNumbers, QStringLiteral("1, B, 27, A"));
}

// Calls ReadReply directly, without a server. The three bytes EF BB BF mark the reply as UTF-8, so
// the two-byte "á" must come out as one letter. The blank line at the end must not count as an
// address.
TEST_F(WebServicesTest, APostalReplyWithAByteOrderMarkIsReadAsUnicode)
{
    TPostalDataModul results;
    results.ReadReply(QByteArray("\xEF\xBB\xBF") + QStringLiteral("7100;Szekszárd\n\n").toUtf8());
    ASSERT_EQ(results.Addresses.size(), 1);
    EXPECT_EQ(results.Addresses[0].City, QStringLiteral("Szekszárd"));
    // Each reading replaces the list of the one before, so an empty reply leaves nothing of the
    // earlier address.
    results.ReadReply(QByteArray());
    EXPECT_TRUE(results.Addresses.isEmpty());
}

TEST_F(WebServicesTest, AFailedPostalRequestRaisesAndLeavesNoAddress)
{
    // The body is the good reply of the test above, sent with status 500: the status alone must
    // make the look-up fail, even though the addresses could be read.
    LocalHttpServer failing([](const LocalHttpServer::Request &) {
        LocalHttpServer::Response r = FileResponse(Fixture("postal-1011.txt"), 500);
        return r;
    });
    LocalHttpServer silent([](const LocalHttpServer::Request &) { return NeverAnswers(); });
    for (LocalHttpServer *server : {&failing, &silent}) {
        TPostalDataModul results;
        try {
            // The silent server gets 300 ms, as the test waits out the whole limit; the failing
            // one answers and keeps the ample limit.
            results.Fetch(Service(*server, server == &silent ? 300 : 10000), QStringLiteral("1011"));
            ADD_FAILURE() << "no error raised";
        } catch (const Exception &e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Look-up failed: "))) << qPrintable(e.Message());
            EXPECT_TRUE(e.Message().contains(server == &failing ? QStringLiteral("500") : QStringLiteral("no reply")))
                << qPrintable(e.Message());
        }
        // The object is declared outside the try block so that its list can still be examined
        // after the exception.
        EXPECT_TRUE(results.Addresses.isEmpty());
    }
}

// Default settings name no service, so the look-up ends with the message for a missing service and
// without the "Look-up failed: " prefix that a failed request gets.
TEST_F(WebServicesTest, WithoutAPostalServiceNothingIsAsked)
{
    TPostalDataModul results;
    try {
        results.Fetch(WebServiceSettings(), QStringLiteral("1011"));
        ADD_FAILURE() << "no error raised";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("No postal-code service"));
    }
}

// The text is encoded byte by byte from its UTF-8 form: "ő" is the bytes C5 91 and becomes %C5%91,
// a space becomes %20 and not a plus sign. The marks . - _ ~ are encoded too, although a URL may
// carry them plain.
TEST(GeocodingQuery, EncodesEveryByteButLettersAndDigits)
{
    EXPECT_EQ(EncodeQueryText(QStringLiteral("Fő utca 12.-_~").toUtf8()),
              QStringLiteral("F%C5%91%20utca%2012%2E%2D%5F%7E"));
    // The key comes last in the address. The log test depends on this order, as it expects the
    // logged address to stop right behind "apiKey=".
    EXPECT_EQ(GeocodingRequestAddress(QStringLiteral("https://h/v1/geocode/search"), QStringLiteral("a b"), Key),
              QStringLiteral("https://h/v1/geocode/search?text=a%20b&format=xml&apiKey=") + Key);
}

TEST_F(WebServicesTest, ASearchReadsEveryCompleteHitAndLogsNoKey)
{
    LocalHttpServer server([](const LocalHttpServer::Request &) { return FileResponse(Fixture("geocode-two-hits.xml")); });
    QList<TGPSResult> hits;
    // Unlike the postal Fetch, which raises, the search returns its error as text; an empty text
    // means success.
    const QString error = SearchGeocoding(Service(server), QStringLiteral("Fő utca 12., Budapest"), hits);
    EXPECT_TRUE(error.isEmpty()) << qPrintable(error);
    ASSERT_EQ(server.Requests.size(), 1);
    // Qt's URL layer sends the unreserved characters (". - _ ~") plain,
    // which the standard makes equal to their encoded form.
    EXPECT_EQ(server.Requests[0].Target,
              QByteArray("/v1/geocode/search?text=F%C5%91%20utca%2012.%2C%20Budapest&format=xml&apiKey=") +
                  Key.toLatin1());
    ASSERT_EQ(hits.size(), 2);
    EXPECT_EQ(hits[0].Address, QStringLiteral("Fő utca 12, 1011 Budapest, Magyarország"));
    EXPECT_EQ(hits[0].Position.Latitude.Degree, 47);
    EXPECT_EQ(hits[0].Position.Latitude.Minute, 30); // 47.5031° is 47° 30' 11"
    // 0.5031 degrees are 30.186 minutes, and 0.186 minutes are 11.16 seconds. The tolerance of
    // 0.05 seconds, about 0.000014 degrees, allows for rounding in the conversion.
    EXPECT_NEAR(hits[0].Position.Latitude.Second, 11.16, 0.05);
    EXPECT_EQ(hits[1].Position.Longitude.Degree, 18);

    // Must come before the checks of Log[0], which would read past the end of an empty list.
    ASSERT_FALSE(Log.isEmpty());
    EXPECT_TRUE(Log[0].startsWith(QStringLiteral("geoapify: geoapify command: ") + Service(server).GeocodingEndpoint +
                                  QStringLiteral("?text=")))
        << qPrintable(Log[0]);
    EXPECT_TRUE(Log[0].endsWith(QStringLiteral("&apiKey="))) << qPrintable(Log[0]);
    for (const QString &line : Log)
        EXPECT_FALSE(line.contains(Key)) << qPrintable(line);
}

TEST_F(WebServicesTest, AHitWithoutALongitudeIsLeftOut)
{
    QList<TGPSResult> hits;
    QFile f(Fixture("geocode-one-complete.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    ReadGeocodingReply(f.readAll(), hits);
    ASSERT_EQ(hits.size(), 1);
    // -33.9 is the southern 33° 54'.
    EXPECT_EQ(hits[0].Position.Latitude.Type, 1);
    // The sign moves into Type, so the degrees are positive. 0.9 degrees are 54 minutes, but 33.9
    // as a double lies slightly below its decimal value, so minutes that were simply cut off would
    // give 53.
    EXPECT_EQ(hits[0].Position.Latitude.Degree, 33);
    EXPECT_EQ(hits[0].Position.Latitude.Minute, 54);
}

// Hit A is complete, B has a latitude that is no number, and C is complete again but comes after
// the bad one. Only A may be in the list: reading stops at B and does not resume at C.
TEST_F(WebServicesTest, ABadCoordinateEndsTheReadingAndKeepsEarlierHits)
{
    QList<TGPSResult> hits;
    ReadGeocodingReply("<r><results><formatted>A</formatted><lat>1</lat><lon>2</lon></results>"
                       "<results><formatted>B</formatted><lat>north</lat><lon>2</lon></results>"
                       "<results><formatted>C</formatted><lat>3</lat><lon>4</lon></results></r>",
                       hits);
    ASSERT_EQ(hits.size(), 1);
    EXPECT_EQ(hits[0].Address, QStringLiteral("A"));
    // XML that breaks off adds no hit and raises nothing. The list passed in is not cleared
    // either, so A is still there.
    ReadGeocodingReply("<r><results>", hits);
    EXPECT_EQ(hits.size(), 1);
}

TEST_F(WebServicesTest, AnErrorReplyOrNoReplyGivesNoHitAndAnErrorWithoutTheKey)
{
    LocalHttpServer failing([](const LocalHttpServer::Request &) { return FileResponse(Fixture("geocode-error-401.xml"), 401); });
    LocalHttpServer silent([](const LocalHttpServer::Request &) { return NeverAnswers(); });
    for (LocalHttpServer *server : {&failing, &silent}) {
        // The list starts with an old hit to show that SearchGeocoding empties it even when the
        // request fails, so a caller cannot take earlier hits for new ones.
        QList<TGPSResult> hits{TGPSResult(QStringLiteral("old"), TGPSPos())};
        const QString error = SearchGeocoding(Service(*server, server == &silent ? 300 : 10000), QStringLiteral("x"), hits);
        EXPECT_TRUE(hits.isEmpty());
        EXPECT_TRUE(error.contains(server == &failing ? QStringLiteral("401") : QStringLiteral("no reply")))
            << qPrintable(error);
        EXPECT_FALSE(error.contains(Key));
    }
    // Both failed searches have run by now, so this covers the log lines of the error paths as
    // well.
    for (const QString &line : Log)
        EXPECT_FALSE(line.contains(Key)) << qPrintable(line);
}

// The steps build on one settings object and change one field at a time. The result is the ID of a
// text, or empty when the settings can be used. An endpoint without a key counts as missing; plain
// http is refused for another host but accepted for the loopback address.
TEST(GeocodingSettings, TheKeyTravelsOnlyOverHttpsOrToThisMachine)
{
    WebServiceSettings s;
    EXPECT_EQ(GeocodingSettingsProblem(s), QStringLiteral("IDS_GEOCODINGSERVICEMISSING"));
    s.GeocodingEndpoint = QStringLiteral("https://api.example.org/v1/geocode/search");
    EXPECT_EQ(GeocodingSettingsProblem(s), QStringLiteral("IDS_GEOCODINGSERVICEMISSING")); // no key
    s.GeocodingApiKey = Key;
    EXPECT_TRUE(GeocodingSettingsProblem(s).isEmpty());
    s.GeocodingEndpoint = QStringLiteral("http://api.example.org/v1/geocode/search");
    EXPECT_EQ(GeocodingSettingsProblem(s), QStringLiteral("IDS_GEOCODINGINSECURE"));
    s.GeocodingEndpoint = QStringLiteral("http://127.0.0.1:8080/v1/geocode/search");
    EXPECT_TRUE(GeocodingSettingsProblem(s).isEmpty());
}

} // namespace
