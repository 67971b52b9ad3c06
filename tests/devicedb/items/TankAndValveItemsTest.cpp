// Expansion tanks, one-pipe valves and overflow valves: their three forms,
// old stored and text versions, the queries the network asks, and the
// expansion-vessel sizing against IAPWS water.

#include "ItemsTestSupport.h"

#include "devicedb/items/ExpansionVesselSizing.h"
#include "devicedb/items/ExtraDataDBItem.h"
#include "devicedb/items/ItemCaches.h"
#include "devicedb/items/ItemListDBItem.h"
#include "devicedb/items/OneTubeValveDBItem.h"
#include "devicedb/items/OverflowValveDBItem.h"
#include "devicedb/items/TankDBItem.h"

#include <cmath>

namespace devicedbtest {

// The name holds quotation marks and accented letters, so the text and XML forms have to carry
// both. The default volumes ascend, which the size choice tests count on; an empty list gives a
// tank without sizes.
std::unique_ptr<TankDBItem> SampleTank(const QList<float> &volumes = {8, 12, 18, 25})
{
    auto t = std::make_unique<TankDBItem>(QStringLiteral("Tartály \"zárt\""), QStringLiteral("Tartályok\\Zárt"));
    t->Date = QDate(2024, 3, 4);
    t->HomePage = Hun(QStringLiteral("https://example.org/tanks"));
    t->NameBase = Hun(QStringLiteral("Tartály %s"));
    t->PressureLimit = 4.5f;
    t->BuildType = TankConstPressure;
    for (float v : volumes) {
        TankSubType s;
        // A whole float prints without decimals, so 12 gives the size name "12 l" and the estimate
        // code "TK-12". The tests look sizes up by exactly these texts.
        s.SizeName = Hun(QStringLiteral("%1 l").arg(v));
        s.Volume = v;
        s.EstimateCode = QStringLiteral("TK-%1").arg(v);
        t->Sizes.push_back(s);
    }
    return t;
}

// Gives DN15 with three positions and DN20 with none, so one item covers both a filled and an
// empty inner list.
std::unique_ptr<OneTubeValveDBItem> SampleOneTubeValve()
{
    auto v = std::make_unique<OneTubeValveDBItem>(QStringLiteral("Egycsöves"), QStringLiteral("Szelepek\\Egycsöves"));
    v->Date = QDate(2023, 7, 8);
    v->HomePage = Hun(QStringLiteral("page"));
    v->NameBase = Hun(QStringLiteral("Egycsöves %s"));
    for (int k = 0; k < 2; ++k) {
        OneTubeValveSubType s;
        s.SizeName = Hun(QStringLiteral("DN%1").arg(15 + 5 * k));
        s.DN = qint16(15 + 5 * k);
        s.EstimateCode = k == 0 ? QStringLiteral("E1") : QString();
        // The bound is 3 for the first size and 0 for the second. The positions get the shares 0,
        // 0.25 and 0.5 and the kv values 1.5, 2.5 and 3.5; kv starts above zero because the loader
        // refuses a kv of 0.
        for (int p = 0; p < 3 - 3 * k; ++p) { // the second size has no positions
            OneTubeValvePosition pos;
            pos.PositionString = Hun(QStringLiteral("Á%1").arg(p));
            pos.StreamValue = 0.25f * float(p);
            pos.kvValue = 1.5f + float(p);
            s.Positions.push_back(pos);
        }
        v->Sizes.push_back(s);
    }
    return v;
}

// Sizes run DN15, DN20, DN25 and so on, with estimate codes O0, O1, O2. The slope of 100 must not
// be 0, since CheckValues refuses such a size.
std::unique_ptr<OverflowValveDBItem> SampleOverflowValve(int sizes = 3)
{
    auto v = std::make_unique<OverflowValveDBItem>(QStringLiteral("Túláram"), QStringLiteral("Szelepek\\Túláram"));
    v->Date = QDate(2022, 2, 2);
    v->NameBase = Hun(QStringLiteral("Túláram %s"));
    v->PressureMin = 5000;
    v->PressureMax = 50000;
    for (int k = 0; k < sizes; ++k) {
        OverflowValveSubType s;
        s.SizeName = Hun(QStringLiteral("DN%1").arg(15 + 5 * k));
        s.DN = qint16(15 + 5 * k);
        s.PressureLineSteep = 100;
        // The limit line falls by 2000 per unit of flow from 20000, so at a flow of 5 it stands at
        // 10000.
        s.LimitLineSteep = -2000;
        s.LimitLineIntersection = 20000;
        s.EstimateCode = QStringLiteral("O%1").arg(k);
        v->Sizes.push_back(s);
    }
    return v;
}

namespace {

// Holds a factory rather than an item, so that each pass of a test starts from a newly built one
// that no earlier store or load has touched.
struct TankKind {
    const char *name;
    std::function<std::unique_ptr<DeviceDBItem>()> build;
};

// The entries without sizes check that a count of zero survives storing and reading. Each lambda
// converts to the base class pointer, so the tests can treat the kinds alike.
const TankKind kTankKinds[] = {
    {"tank", [] { return std::unique_ptr<DeviceDBItem>(SampleTank()); }},
    {"tank without sizes", [] { return std::unique_ptr<DeviceDBItem>(SampleTank({})); }},
    {"one-pipe valve", [] { return std::unique_ptr<DeviceDBItem>(SampleOneTubeValve()); }},
    {"overflow valve", [] { return std::unique_ptr<DeviceDBItem>(SampleOverflowValve()); }},
    {"overflow valve without sizes", [] { return std::unique_ptr<DeviceDBItem>(SampleOverflowValve(0)); }},
};

// The two helpers take only the item part of a catalogue and add the frame that the loader needs
// around it. Both write to a fixed file name, so a snippet lives until the next call of the same
// helper.
class TankAndValveItemsTest : public StoreFixture {
protected:
    // A catalogue XML document of the given item elements, loaded.
    CatalogueLoadResult LoadXml(const QByteArray &items)
    {
        // The items are pasted unchanged between the root tags, so they must be well-formed XML in
        // UTF-8, and several elements may follow one another.
        const QString file = WriteFile(QStringLiteral("snippet.xml"),
                                       "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n<KalvendDB>" + items +
                                           "</KalvendDB>\r\n");
        return LoadCatalogueSources(Store(), {file});
    }
    CatalogueLoadResult LoadText(const QByteArray &items)
    {
        // The end mark is appended directly, so the text given must finish its own last line with
        // a line break.
        return LoadCatalogueSources(Store(), {WriteFile(QStringLiteral("snippet.txt"), items + "\"END\"\r\n")});
    }
};

// The name goes in without escaping, so it must be plain text. The path is fixed to P, which the
// refusal messages checked below repeat after the item name.
QByteArray XmlHeader(const char *name)
{
    return QByteArray("<ItemHeader><Date><Year>2024</Year><Month>1</Month><Day>2</Day></Date>"
                      "<ItemPath>P</ItemPath><ItemName>") +
           name + "</ItemName><HomePage></HomePage></ItemHeader>";
}

// Runs each sample through the store, the text catalogue and the XML catalogue, and expects the
// same item back from all three.
TEST_F(TankAndValveItemsTest, EachKindRoundTripsThroughItsThreeForms)
{
    enum Form { StoreForm, TextForm, XmlForm };
    for (const TankKind &kind : kTankKinds) {
        for (Form form : {StoreForm, TextForm, XmlForm}) {
            SCOPED_TRACE(std::string(kind.name) + " form " + std::to_string(form));
            std::unique_ptr<DeviceDBItem> item = kind.build();
            // The stream bytes and the check code are taken before the item is written anywhere,
            // so they are an independent reference for what is read back.
            const QByteArray original = StreamBytes(*item);
            const qint32 code = item->ComputeCheckCode(false);
            if (form == StoreForm) {
                item->Store(Store());
            } else {
                const QString file = form == TextForm ? WriteTextCatalogue(*item, QStringLiteral("c.txt"))
                                                      : WriteXmlCatalogue(*item, QStringLiteral("c.xml"));
                const CatalogueLoadResult result = LoadCatalogueSources(Store(), {file});
                ASSERT_TRUE(result.Ok()) << qPrintable(result.Problems.join(QLatin1Char('\n')));
                EXPECT_EQ(result.Items, 1);
            }
            std::unique_ptr<DeviceDBItem> back = LoadBack(*item);
            EXPECT_EQ(back->Name(), item->Name());
            EXPECT_EQ(back->Date, item->Date);
            EXPECT_EQ(back->GetHomePage(), item->GetHomePage());
            // Equal bytes cover the sizes, positions and numbers that are not compared one by one
            // here.
            EXPECT_EQ(StreamBytes(*back), original);
            EXPECT_EQ(back->ComputeCheckCode(true), code);
            // The next form stores an item of the same name. Without emptying the store, a form
            // that wrote nothing could pass by reading the record of the form before it.
            Store().DeleteAll();
        }
    }
}

TEST_F(TankAndValveItemsTest, ShortenedRecordsAreReadErrors)
{
    for (const TankKind &kind : kTankKinds) {
        std::unique_ptr<DeviceDBItem> item = kind.build();
        const QByteArray body = StreamBytes(*item);
        // Tries each shorter length from the empty body up to one byte less than the whole. The
        // full length is left out, because that record is valid.
        for (qsizetype cut = 0; cut < body.size(); ++cut) {
            PutRecord(item->Type, QStringLiteral("cut"), body.left(cut));
            std::unique_ptr<DeviceDBItem> back = CreateDeviceDBItem(item->Type, QStringLiteral("cut"));
            EXPECT_THROW(back->Load(Store()), Exception) << kind.name << " cut at " << cut;
        }
    }
}

// The old records are built by hand, field by field, because the items write only their present
// form. The first short of each body is its version, which decides what fields follow and how
// strings are decoded.
TEST_F(TankAndValveItemsTest, OldStoredVersionsReadTheirCodePageAndNewerOnesAreRefused)
{
    // Tank version 0: no build type (a closed vessel), code page 1250.
    PutRecord(DeviceDBType::Tank, QStringLiteral("T0"),
              OldBody().Short(0).String("h").String("Tart\xE1ly %s").Float(3).Short(1).String("8 l").Float(8)
                  .String("k\xF3" "d").Bytes());
    std::unique_ptr<TankDBItem> t0 = TankDBItem::Find(Store(), QStringLiteral("T0"));
    ASSERT_NE(t0, nullptr);
    // The version 0 body goes straight from the pressure limit of 3 to the size count of 1. No
    // build type lies between them, so the item has to fill in the closed one.
    EXPECT_EQ(t0->GetBuildType(), TankClosed);
    EXPECT_EQ(t0->NameBase.GetText(), QString::fromUtf8("Tartály %s"));
    // The literal in the record is split after \xF3 because d is a hexadecimal digit and would
    // otherwise be read as part of the escape.
    EXPECT_EQ(t0->GetEstimateCode(QStringLiteral("8 l")), QString::fromUtf8("kód"));
    // Version 1: the build type is there, strings still in code page 1250.
    PutRecord(DeviceDBType::Tank, QStringLiteral("T1"),
              OldBody().Short(1).String("").String("\xC1lland\xF3 %s").Float(6).Short(TankWithPump).Short(0).Bytes());
    std::unique_ptr<TankDBItem> t1 = TankDBItem::Find(Store(), QStringLiteral("T1"));
    ASSERT_NE(t1, nullptr);
    EXPECT_EQ(t1->GetBuildType(), TankWithPump);
    // The flag is 1 shifted by the build type, here 8 for the vessel with pump.
    EXPECT_EQ(t1->GetUsageFlags(), 8);
    EXPECT_EQ(t1->NameBase.GetText(), QString::fromUtf8("Állandó %s"));

    // One-pipe valve version 0.
    PutRecord(DeviceDBType::OneTubeValve, QStringLiteral("E0"),
              OldBody().Short(0).String("").String("Egycs\xF5 %s").Short(1).String("DN15").Short(15).String("")
                  .Short(1).String("f\xE9l").Float(0.5f).Float(2.5f).Bytes());
    std::unique_ptr<OneTubeValveDBItem> e0 = OneTubeValveDBItem::Find(Store(), QStringLiteral("E0"));
    ASSERT_NE(e0, nullptr);
    // Byte F5 tells the code pages apart: it is ő in 1250 but õ in Latin-1, so decoding with the
    // wrong page fails here.
    EXPECT_EQ(e0->NameBase.GetText(), QString::fromUtf8("Egycső %s"));
    // A position stores its share of the stream first and its kv second, 0.5 and then 2.5. Reading
    // them in the wrong order would return 0.5.
    EXPECT_EQ(e0->GetKvValue(QStringLiteral("DN15"), QString::fromUtf8("fél")), 2.5);

    // Overflow valve version 0.
    PutRecord(DeviceDBType::OverflowValve, QStringLiteral("O0"),
              OldBody().Short(0).String("").String("T\xFAl %s").Float(1000).Float(9000).Short(1).String("DN20")
                  .Short(20).Float(50).Float(-10).Float(900).String("").Bytes());
    OverflowValveDBItem o0(QStringLiteral("O0"), QString());
    // Presence is asserted first, so a record that was not stored shows up here and not as a read
    // error in Load.
    ASSERT_TRUE(Store().FindItem(o0.Type, QStringLiteral("O0")));
    o0.Load(Store());
    EXPECT_EQ(o0.NameBase.GetText(), QString::fromUtf8("Túl %s"));
    EXPECT_EQ(o0.GetDN(QStringLiteral("DN20")), 20);
    EXPECT_EQ(o0.PressureMax, 9000);

    // The message is compared as a whole, so it must give both the version found and the class
    // that refused it.
    struct Refused {
        qint16 type;
        qint16 version;
        const char *text;
    };
    for (const Refused &r : {Refused{DeviceDBType::Tank, 3, "version 3 [TankDBItem]"},
                             Refused{DeviceDBType::OneTubeValve, 2, "version 2 [OneTubeValveDBItem]"},
                             Refused{DeviceDBType::OneTubeValve, -1, "version -1 [OneTubeValveDBItem]"},
                             Refused{DeviceDBType::OverflowValve, 2, "version 2 [OverflowValveDBItem]"}}) {
        // The body holds nothing but the version. The expected message can therefore appear only
        // if the version is checked before further fields are read; otherwise the load would end
        // in an error about a short record.
        PutRecord(r.type, QStringLiteral("new"), OldBody().Short(r.version).Bytes());
        std::unique_ptr<DeviceDBItem> item = CreateDeviceDBItem(r.type, QStringLiteral("new"));
        EXPECT_EQ(ErrorOf([&] { item->Load(Store()); }), QString::fromLatin1(r.text));
    }
}

TEST_F(TankAndValveItemsTest, OldTextVersionsReadWhatTheyHoldAndNewerOnesAreRefused)
{
    // A tank of text version 0 has no build type: a closed vessel.
    CatalogueLoadResult r = LoadText("\"KALVEND32EXPANSIONTANK\" 0\r\n2020 1 1\r\n\"P\"\r\n\"T\"\r\n"
                                     "\"\" \"Tartály %s\" 3 2\r\n\"8 l\" 8 \"\"\r\n\"12 l\" 12 \"k\"\r\n");
    ASSERT_TRUE(r.Ok()) << qPrintable(r.Problems.join(QLatin1Char('\n')));
    std::unique_ptr<TankDBItem> tank = TankDBItem::Find(Store(), QStringLiteral("T"));
    ASSERT_NE(tank, nullptr);
    EXPECT_EQ(tank->GetBuildType(), TankClosed);
    // 8 l is too small for 9 l, so the next size is taken. This also shows that both size lines
    // were read after the count of 2.
    EXPECT_EQ(tank->SelectSizeForVolume(9), QStringLiteral("12 l"));

    struct Newer {
        const char *source;
    };
    // Each record carries a version one above the newest that its kind reads: 3 for the tank, 2
    // for the two valves.
    for (const Newer &n : {Newer{"\"KALVEND32EXPANSIONTANK\" 3\r\n2020 1 1\r\n\"P\"\r\n\"N\"\r\n\"\" \"T %s\" 3 1 0\r\n"},
                           Newer{"\"KALVEND32ONETUBEVALVE\" 2\r\n2020 1 1\r\n\"P\"\r\n\"N\"\r\n\"\" \"E %s\" 0\r\n"},
                           Newer{"\"KALVEND32OVERFLOWVALVE\" 2\r\n2020 1 1\r\n\"P\"\r\n\"N\"\r\n\"\" \"O %s\" 0 1 0\r\n"}}) {
        r = LoadText(n.source);
        ASSERT_EQ(r.Problems.size(), 1) << n.source;
        // The blank after T5 belongs to the search text, so a longer code that merely begins with
        // T5 does not match.
        EXPECT_TRUE(r.Problems[0].contains(QStringLiteral("T5 "))) << qPrintable(r.Problems[0]);
    }
}

TEST_F(TankAndValveItemsTest, TheTankReadsItsBuildTypeAndChoosesSizesByVolume)
{
    struct Case {
        const char *attribute;
        qint16 expected;
    };
    // The build type text is matched with its case: "WithPump" is known, while "withpump" is not
    // and falls back to the closed vessel, just as a missing attribute does. An unknown text is no
    // load error.
    for (const Case &c : {Case{"", TankClosed}, Case{" BuildType=\"closed\"", TankClosed},
                          Case{" BuildType=\"withpump\"", TankClosed}, Case{" BuildType=\"WithPump\"", TankWithPump},
                          Case{" BuildType=\"Opened\"", TankOpened},
                          Case{" BuildType=\"ConstPressure\"", TankConstPressure}}) {
        // All cases use the item name X, so the store is emptied to keep one case from finding the
        // item of another.
        Store().DeleteAll();
        const CatalogueLoadResult r = LoadXml(QByteArray("<KalvendDBTank") + c.attribute + ">" + XmlHeader("X") +
                                              "<NameBase>\"T %s\"</NameBase><PressureLimit>2*3</PressureLimit>"
                                              "</KalvendDBTank>");
        ASSERT_TRUE(r.Ok()) << qPrintable(r.Problems.join(QLatin1Char('\n')));
        std::unique_ptr<TankDBItem> t = TankDBItem::Find(Store(), QStringLiteral("X"));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->GetBuildType(), c.expected) << c.attribute;
        EXPECT_EQ(t->GetUsageFlags(), 1 << c.expected);
        // A number in the XML may be an expression: 2*3 is read as 6.
        EXPECT_EQ(t->GetPressureLimit(), 6);
        // The quotes around NameBase in the XML are taken off while reading.
        EXPECT_EQ(t->NameBase.GetText(), QStringLiteral("T %s"));
    }

    std::unique_ptr<TankDBItem> tank = SampleTank();
    EXPECT_EQ(tank->GetUsageFlags(), 4);
    struct Size {
        double volume;
        const char *size;
    };
    // Takes the first size that holds the volume, equality included: 10 gives 12 l and 12 gives 12
    // l as well. Beyond the last size it returns the largest, so 30 gives 25 l; a caller that must
    // not accept a vessel that is too small has to check for this itself.
    for (const Size &s : {Size{10, "12 l"}, Size{12, "12 l"}, Size{30, "25 l"}, Size{0, "8 l"}})
        EXPECT_EQ(tank->SelectSizeForVolume(s.volume), QString::fromLatin1(s.size)) << s.volume;
    EXPECT_EQ(tank->GetFullName(QStringLiteral("12 l")), QStringLiteral("Tartály 12 l"));
    EXPECT_EQ(tank->GetEstimateCode(QStringLiteral("18 l")), QStringLiteral("TK-18"));
    EXPECT_EQ(tank->GetEstimateCode(QStringLiteral("19 l")), QString());
    QStringList entries;
    EXPECT_EQ(tank->FillSizeCombo(entries, true, QString()), 0);
    // Auto takes index 0, so the sizes start at 1: "18 l" is the third size and selects 3. An
    // empty or unknown size selects Auto.
    EXPECT_EQ(entries, (QStringList{"Auto", "8 l", "12 l", "18 l", "25 l"}));
    entries.clear();
    EXPECT_EQ(tank->FillSizeCombo(entries, true, QStringLiteral("18 l")), 3);
    entries.clear();
    EXPECT_EQ(tank->FillSizeCombo(entries, true, QStringLiteral("99 l")), 0);

    const std::unique_ptr<TankDBItem> empty = SampleTank({});
    // Without sizes there is no largest one to fall back on, so the result is an empty string,
    // while the combo still offers Auto.
    EXPECT_EQ(empty->SelectSizeForVolume(5), QString());
    entries.clear();
    empty->FillSizeCombo(entries, true, QString());
    EXPECT_EQ(entries, QStringList{"Auto"});

    tank->Store(Store());
    std::unique_ptr<TankDBItem> a = TankDBItem::Find(Store(), tank->Name());
    std::unique_ptr<TankDBItem> b = TankDBItem::Find(Store(), tank->Name());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Find builds a new item for each call and hands over its ownership, so changing one result
    // does not affect another. The item caches, by contrast, return the same pointer again.
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(TankDBItem::Find(Store(), QStringLiteral("none")), nullptr);

    // Missing texts are refused with the item named.
    Store().DeleteAll();
    CatalogueLoadResult r = LoadXml("<KalvendDBTank>" + XmlHeader("NoBase") + "</KalvendDBTank>");
    ASSERT_EQ(r.Problems.size(), 1);
    EXPECT_TRUE(r.Problems[0].contains(QStringLiteral("X11 NoBase P"))) << qPrintable(r.Problems[0]);
    // The valve has a size, so the missing NameBase is the one thing this message can be about.
    r = LoadXml("<KalvendDBOneTubeValve>" + XmlHeader("NoBaseValve") +
                "<OneTubeValveSubType><SizeName>DN15</SizeName></OneTubeValveSubType></KalvendDBOneTubeValve>");
    ASSERT_EQ(r.Problems.size(), 1);
    EXPECT_TRUE(r.Problems[0].contains(QStringLiteral("X11 NoBaseValve P"))) << qPrintable(r.Problems[0]);
    // A build type the XML names no text for is written without one and
    // read back as a closed vessel.
    std::unique_ptr<TankDBItem> odd = SampleTank({8});
    odd->BuildType = 7;
    odd->ItemPath = Hun(QStringLiteral("P"));
    ASSERT_TRUE(LoadCatalogueSources(Store(), {WriteXmlCatalogue(*odd, QStringLiteral("odd.xml"))}).Ok());
    std::unique_ptr<TankDBItem> oddBack = TankDBItem::Find(Store(), odd->Name());
    ASSERT_NE(oddBack, nullptr);
    EXPECT_EQ(oddBack->GetBuildType(), TankClosed);
    // NameBase is given here and the size lacks its SizeName, which has a code of its own, X12
    // instead of X11.
    r = LoadXml("<KalvendDBTank>" + XmlHeader("NoSize") +
                "<NameBase>T</NameBase><TankSubType><Volume>8</Volume></TankSubType></KalvendDBTank>");
    ASSERT_EQ(r.Problems.size(), 1);
    EXPECT_TRUE(r.Problems[0].contains(QStringLiteral("X12"))) << qPrintable(r.Problems[0]);
}

// The vessel sizing's own examples.
TEST_F(TankAndValveItemsTest, TheVesselSizingFollowsItsWorkedExamples)
{
    // The fields up to height are inputs; expansion, initialOut, volume and bits are the expected
    // results.
    struct Case {
        const char *what;
        qint16 build;
        float sum, coefficient, filling, initial, maximum, height;
        float expansion, initialOut, volume;
        qint16 bits;
    };
    // Expansion is volume times coefficient in percent: 1000 * 4.3 / 100 = 43.0 l. A closed vessel
    // needs 43 / (1 - 0.1 - 1.5/6) = 66.2 l; at constant pressure the pressure term drops out, 43
    // / 0.9 = 47.8 l. Results are rounded to tenths, and 859 * 5 / 100 = 42.95 goes down to 42.9.
    // A filling of 100 % or a maximum of 0 leaves no usable divisor, so the volume is 0 and the
    // bits tell why.
    const Case cases[] = {
        {"closed", TankClosed, 1000, 4.3f, 10, 1.5f, 6, 0, 43.0f, 1.5f / 0.9f, 66.2f, 0},
        {"constant pressure", TankConstPressure, 1000, 4.3f, 10, 1.5f, 6, 0, 43.0f, 0, 47.8f, 0},
        {"exact half goes down", TankConstPressure, 859, 5, 10, 0, 6, 0, 42.9f, 0, 47.7f, 0},
        {"full vessel", TankConstPressure, 1000, 4.3f, 100, 0, 6, 0, 43.0f, 0, 0,
         ExpansionVesselSizing::FillingTooHigh},
        {"too high", TankClosed, 1000, 4.3f, 10, 1.5f, 6, 10, 43.0f, 1.5f / 0.9f, 66.2f,
         ExpansionVesselSizing::PrechargeBelowStatic},
        {"no maximum", TankClosed, 1000, 4.3f, 10, 1.5f, 0, 0, 43.0f, 1.5f / 0.9f, 0,
         ExpansionVesselSizing::PrechargeAtMaximum | ExpansionVesselSizing::FillingPressureAtMaximum |
             ExpansionVesselSizing::NoMaximumPressure},
        {"no water", TankOpened, 0, 4.3f, 10, 0, 6, 0, 0, 0, 0, ExpansionVesselSizing::NoExpansionVolume},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ExpansionVesselSizing s;
        s.BuildType = c.build;
        s.NetworkVolume = c.sum;
        // With the calculation switched off the given coefficient is used as it is, which is why
        // Calculate can be given a null medium below.
        s.CalculateExpansionCoefficient = false;
        s.ExpansionCoefficient = c.coefficient;
        s.InitialFilling = c.filling;
        s.InitialPressure = c.initial;
        s.PressureMax = c.maximum;
        s.NetworkHeightMax = c.height;
        // Calculate returns true exactly when no error bit is set. In the case "too high" it
        // returns false, yet the volumes are still filled in as for the plain closed vessel.
        EXPECT_EQ(s.Calculate(nullptr, 971.9, Store()), c.bits == 0);
        EXPECT_FLOAT_EQ(s.SumVolume, c.sum);
        EXPECT_FLOAT_EQ(s.ExpansionVolume, c.expansion);
        EXPECT_NEAR(s.CalculatedInitialPressure, c.initialOut, 1e-5);
        EXPECT_FLOAT_EQ(s.CalculatedVolume, c.volume);
        EXPECT_EQ(s.ErrorBits, c.bits);
        // No tank type was named, so there is no line to recommend a size from, and that alone is
        // no error.
        EXPECT_EQ(s.RecommendedSize, QString());
    }

    // The catalogue choice: 50, 80 and 100 l.
    std::unique_ptr<TankDBItem> tank = SampleTank({50, 80, 100});
    tank->BuildType = TankClosed;
    // This limit of 6 bar is what the later steps exceed with a maximum of 6.5 bar.
    tank->PressureLimit = 6;
    tank->Store(Store());
    ExpansionVesselSizing s;
    s.BuildType = TankClosed;
    s.Type = tank->Name();
    s.NetworkVolume = 1000;
    s.CalculateExpansionCoefficient = false;
    s.InitialPressure = 1.5f;
    EXPECT_TRUE(s.Calculate(nullptr, 977.8, Store()));
    EXPECT_EQ(s.RecommendedSize, QStringLiteral("80 l"));
    s.PressureMax = 6.5f;
    EXPECT_FALSE(s.Calculate(nullptr, 977.8, Store()));
    // A line that is too weak is reported, but its size is still given. At 6.5 bar the vessel
    // needs 43 / (0.9 - 1.5/6.5) = 64.3 l, which 80 l holds.
    EXPECT_EQ(s.RecommendedSize, QStringLiteral("80 l"));
    EXPECT_EQ(s.ErrorBits, ExpansionVesselSizing::TankTooWeak);
    // 77.4 l expansion, 115.7 l vessel: no size of the line holds it, and
    // none is recommended (not the last, too small one).
    s.PlusVolume = 800;
    // PlusVolume adds to the network volume: 1800 l * 4.3 % = 77.4 l. The maximum is still 6.5
    // bar, so the bit for the weak tank stays beside the one for the missing size.
    EXPECT_FALSE(s.Calculate(nullptr, 977.8, Store()));
    EXPECT_EQ(s.RecommendedSize, QString());
    EXPECT_EQ(s.ErrorBits, ExpansionVesselSizing::TankTooWeak | ExpansionVesselSizing::NoSizeLargeEnough);
    // A chosen size the line does not have is told; one it has is not.
    s.PlusVolume = 0;
    s.PressureMax = 6;
    // Volume and maximum were put back first, so the unknown size is the only fault left. It does
    // not suppress the recommendation, which stays 80 l.
    EXPECT_FALSE(s.SizeVessel(977.8, &Store(), QStringLiteral("255")));
    EXPECT_EQ(s.ErrorBits, ExpansionVesselSizing::ChosenSizeNotInLine);
    EXPECT_EQ(s.RecommendedSize, QStringLiteral("80 l"));
    // A chosen size need not be the recommended one: 100 l exists in the line, so it is accepted
    // although 80 l would do.
    EXPECT_TRUE(s.SizeVessel(977.8, &Store(), QStringLiteral("100 l")));
    s.PressureMax = 6.5f;
    // Exactly the last size's volume still fits.
    s.PlusVolume = 0;
    s.PressureMax = 6;
    s.ExpansionCoefficient = 6.5f; // 65.0 l expansion, 100.0 l vessel at 1.5 of 6 bar
    EXPECT_TRUE(s.Calculate(nullptr, 977.8, Store()));
    // The divisor is 1 - 0.1 - 1.5/6 = 0.65, and 65.0 / 0.65 = 100.0.
    EXPECT_FLOAT_EQ(s.CalculatedVolume, 100.0f);
    EXPECT_EQ(s.RecommendedSize, QStringLiteral("100 l"));
    s.ExpansionCoefficient = 4.3f;
    s.PressureMax = 6.5f;
    s.BuildType = TankConstPressure; // the line is of closed vessels
    EXPECT_FALSE(s.Calculate(nullptr, 977.8, Store()));
    // Only this bit is set although 6.5 bar also exceeds the limit of the stored tank: a line of
    // another build type counts as not found and is not examined further.
    EXPECT_EQ(s.ErrorBits, ExpansionVesselSizing::TankTypeNotFound);
    EXPECT_EQ(s.RecommendedSize, QString());
    // A record that cannot be read is no fitting tank, not an error out of
    // the sizing.
    PutRecord(DeviceDBType::Tank, QStringLiteral("broken"), OldBody().Short(2).Bytes());
    s.Type = QStringLiteral("broken");
    // Set back to closed so that the unreadable record, and not a differing build type, is what
    // causes the error below.
    s.BuildType = TankClosed;
    EXPECT_FALSE(s.Calculate(nullptr, 977.8, Store()));
    EXPECT_EQ(s.ErrorBits, ExpansionVesselSizing::TankTypeNotFound);
    // A medium without densities gives no coefficient: the one it had stays,
    // and the vessel says why.
    MediumDBItem noDensity(QStringLiteral("M"), QString());
    s.CalculateExpansionCoefficient = true;
    s.ExpansionCoefficient = 4.3f;
    EXPECT_FALSE(s.Calculate(&noDensity, 977.8, Store()));
    EXPECT_FLOAT_EQ(s.ExpansionCoefficient, 4.3f);
    // The type still names the broken record, which can raise a bit of its own, so only the bit
    // for the coefficient is compared.
    EXPECT_EQ(s.ErrorBits & ExpansionVesselSizing::CoefficientMediumUnknown,
              ExpansionVesselSizing::CoefficientMediumUnknown);
    s.CalculateExpansionCoefficient = false;
    // An open vessel takes no size from the catalogue. The broken type name is therefore ignored,
    // and the result has neither error bits nor an error text.
    s.BuildType = TankOpened; // no catalogue choice at all
    EXPECT_TRUE(s.Calculate(nullptr, 977.8, Store()));
    EXPECT_EQ(s.RecommendedSize, QString());
    EXPECT_EQ(s.GetErrorText(), QString());
}

TEST_F(TankAndValveItemsTest, TheOnePipeValveLosesByTheKvLaw)
{
    OneTubeValveDBItem valve(QStringLiteral("E"), QString());
    valve.NameBase = Hun(QStringLiteral("E %s"));
    OneTubeValveSubType size;
    size.SizeName = Hun(QStringLiteral("DN15"));
    // Appends to the local size, which is copied into the valve only afterwards. Positions added
    // after that copy would not reach the valve.
    const auto position = [&](const char *name, float share, float kv) {
        OneTubeValvePosition p;
        p.PositionString = Hun(QString::fromLatin1(name));
        p.StreamValue = share;
        p.kvValue = kv;
        size.Positions.push_back(p);
    };
    position("A", 0.3f, 3.6f);
    position("B", 0.5f, 28.125f);
    valve.Sizes.push_back(size);

    struct Case {
        const char *size;
        const char *position;
        double V, rho, loss;
    };
    const double exact = 3.515625 / 3600; // 1/8 of kv 28.125 in m³/h
    // The loss is (V / kv)² * 100000 Pa * rho / 1000, with V given in m³/s and turned into m³/h:
    // 0.001 m³/s is 3.6 m³/h, so kv 3.6 loses 100000 Pa. For B the ratio is 1/8, or 1562.5 Pa for
    // water; a density of 8 gives 12.5, rounded up to 13, and 7.9936 gives 12.49, rounded to 12.
    // Size and position must match in case, otherwise the loss is 0.
    for (const Case &c : {Case{"DN15", "A", 0, 1000, 0}, Case{"DN15", "A", 0.001, 1000, 100000},
                          Case{"DN15", "A", 0.001, 980, 98000}, Case{"DN15", "B", exact, 8, 13},
                          Case{"DN15", "B", exact, 7.9936, 12}, Case{"DN15", "a", 0.001, 1000, 0},
                          Case{"dn15", "A", 0.001, 1000, 0}, Case{"DN20", "A", 0.001, 1000, 0}}) {
        const QString s = QString::fromLatin1(c.size);
        const QString p = QString::fromLatin1(c.position);
        EXPECT_EQ(valve.GetPressureLoss(s, p, c.V, c.rho), c.loss) << c.size << " " << c.position << " " << c.V;
    }
    EXPECT_FLOAT_EQ(valve.GetStreamValue(QStringLiteral("DN15"), QStringLiteral("B")), 0.5f);
    // An unknown position gives 0 and no error, so a caller cannot tell it from a position whose
    // share really is 0.
    EXPECT_EQ(valve.GetStreamValue(QStringLiteral("DN15"), QStringLiteral("b")), 0);
    EXPECT_FLOAT_EQ(valve.GetKvValue(QStringLiteral("DN15"), QStringLiteral("A")), 3.6f);

    struct Check {
        const char *size;
        const char *in;
        const char *out;
    };
    // A known position stays, an unknown one becomes the first of the size, and with an unknown
    // size the name is left as it was, because there is no list to choose from.
    for (const Check &c : {Check{"DN15", "B", "B"}, Check{"DN15", "X", "A"}, Check{"DN99", "X", "X"}}) {
        QString name = QString::fromLatin1(c.in);
        valve.CheckPositionName(QString::fromLatin1(c.size), name);
        EXPECT_EQ(name, QString::fromLatin1(c.out)) << c.size << " " << c.in;
    }

    QStringList entries;
    EXPECT_EQ(valve.FillSizeList(entries, QStringLiteral("none")), 0);
    entries.clear();
    EXPECT_EQ(valve.FillSizeList(entries, QStringLiteral("dn15")), 0);
    entries.clear();
    // The list selection ignores case: "b" selects B at index 1, although the value lookups above
    // treat "b" as unknown.
    EXPECT_EQ(valve.FillPositionList(entries, QStringLiteral("DN15"), QStringLiteral("b")), 1);
    EXPECT_EQ(entries, (QStringList{"A", "B"}));
    entries.clear();
    // An unknown size gives -1 and no entries. An unknown selection in a filled list gives 0
    // instead, so -1 means that there is nothing to select.
    EXPECT_EQ(valve.FillPositionList(entries, QStringLiteral("DN20"), QStringLiteral("A")), -1);
    EXPECT_TRUE(entries.isEmpty());
    OneTubeValveDBItem empty(QStringLiteral("none"), QString());
    EXPECT_EQ(empty.FillSizeList(entries, QString()), -1);
    EXPECT_TRUE(entries.isEmpty());
    EXPECT_EQ(OneTubeValveDBItem::Find(Store(), QStringLiteral("none")), nullptr);
}

TEST_F(TankAndValveItemsTest, AOnePipeValveOfKvZeroIsRefusedNamingIt)
{
    // The first valve has no kvValue element, which leaves its kv at 0. Two more items follow, one
    // meant for another program and one that is valid.
    const CatalogueLoadResult r = LoadXml(
        "<KalvendDBOneTubeValve>" + XmlHeader("Zero") +
        "<NameBase>\"E %s\"</NameBase><OneTubeValveSubType><SizeName>\"DN15\"</SizeName><DN>15</DN>"
        "<OneTubeValvePosition><PositionString>1</PositionString><StreamValue>0.123456</StreamValue></OneTubeValvePosition>"
        "</OneTubeValveSubType></KalvendDBOneTubeValve>"
        "<KalvendDBOneTubeValve PrgFilter=\"Other\">" + XmlHeader("Filtered") + "</KalvendDBOneTubeValve>"
        "<KalvendDBOneTubeValve>" + XmlHeader("Quoted") +
        "<NameBase>\"E %s\"</NameBase><OneTubeValveSubType><SizeName>\"DN15\"</SizeName>"
        "<OneTubeValvePosition><PositionString>1</PositionString><StreamValue>0.123456</StreamValue>"
        "<kvValue>2</kvValue></OneTubeValvePosition></OneTubeValveSubType></KalvendDBOneTubeValve>");
    // The loader stops the document at the refused item.
    ASSERT_EQ(r.Problems.size(), 1);
    // The message leads to the place of the fault: item, size, position and value. The size is
    // shown with its quotes because SizeName keeps them.
    EXPECT_TRUE(r.Problems[0].contains(QStringLiteral("refused Zero: \"DN15\": 1: kv = 0")))
        << qPrintable(r.Problems[0]);
    EXPECT_FALSE(Store().FindItem(DeviceDBType::OneTubeValve, QStringLiteral("Zero")));

    Store().DeleteAll();
    const CatalogueLoadResult ok = LoadXml(
        "<KalvendDBOneTubeValve PrgFilter=\"Other\">" + XmlHeader("Filtered") + "</KalvendDBOneTubeValve>"
        "<KalvendDBOneTubeValve>" + XmlHeader("Quoted") +
        "<NameBase>\"E %s\"</NameBase><OneTubeValveSubType><SizeName>\"DN15\"</SizeName>"
        "<OneTubeValvePosition><PositionString>1</PositionString><StreamValue>0.123456</StreamValue>"
        "<kvValue>2</kvValue></OneTubeValvePosition></OneTubeValveSubType></KalvendDBOneTubeValve>");
    ASSERT_TRUE(ok.Ok()) << qPrintable(ok.Problems.join(QLatin1Char('\n')));
    // The item whose PrgFilter names another program is passed over, not refused: it has no
    // NameBase, which would otherwise be a problem, and it does not count among the loaded items.
    EXPECT_EQ(ok.Items, 1);
    EXPECT_FALSE(Store().FindItem(DeviceDBType::OneTubeValve, QStringLiteral("Filtered")));
    std::unique_ptr<OneTubeValveDBItem> quoted = OneTubeValveDBItem::Find(Store(), QStringLiteral("Quoted"));
    ASSERT_NE(quoted, nullptr);
    // A size name keeps its quotes; DN is 0 without its element.
    ASSERT_EQ(quoted->FindSize(QStringLiteral("\"DN15\"")), 0);
    EXPECT_EQ(quoted->Sizes[0].DN, 0);
    // Written to XML the factor keeps 5 significant digits.
    quoted->ItemPath = Hun(QStringLiteral("P"));
    // The item was loaded from the first XML. The store is emptied so that the values below can
    // only come from the file written now.
    Store().DeleteAll();
    ASSERT_TRUE(LoadCatalogueSources(Store(), {WriteXmlCatalogue(*quoted, QStringLiteral("q.xml"))}).Ok());
    std::unique_ptr<OneTubeValveDBItem> back = OneTubeValveDBItem::Find(Store(), QStringLiteral("Quoted"));
    ASSERT_NE(back, nullptr);
    // 0.123456 becomes 0.12346 on the way through the XML.
    EXPECT_FLOAT_EQ(back->Sizes[0].Positions[0].StreamValue, 0.12346f);
    EXPECT_EQ(back->NameBase.GetText(), QStringLiteral("E %s"));
}

TEST_F(TankAndValveItemsTest, TheOverflowValveSolvesItsPressureLine)
{
    std::unique_ptr<OverflowValveDBItem> valve = SampleOverflowValve();
    const OverflowValveSubType *s = valve->FindSize(QStringLiteral("DN15"));
    ASSERT_NE(s, nullptr);
    struct Case {
        int mode;
        float V, p0, dp;
        float V2, p02, dp2;
    };
    // The line is dp = p0 + 100 * V, and the mode tells which value is worked out from the other
    // two. Mode 2 gives dp = 5000 + 200 = 5200, mode 0 gives p0 = 5200 - 200 = 5000 and mode 1
    // gives V = 200 / 100 = 2. Any other mode, such as 7, changes nothing.
    for (const Case &c : {Case{2, 2, 5000, 0, 2, 5000, 5200}, Case{0, 2, 0, 5200, 2, 5000, 5200},
                          Case{1, 0, 5000, 5200, 2, 5000, 5200}, Case{7, 1, 2, 3, 1, 2, 3}}) {
        float V = c.V, p0 = c.p0, dp = c.dp;
        s->SolvePressureLine(V, p0, dp, c.mode);
        EXPECT_FLOAT_EQ(V, c.V2) << c.mode;
        EXPECT_FLOAT_EQ(p0, c.p02) << c.mode;
        EXPECT_FLOAT_EQ(dp, c.dp2) << c.mode;
    }
    // The limit line at a flow of 5: 20000 - 2000 * 5 = 10000.
    EXPECT_EQ(s->GetLimitPressure(5), 10000);
    EXPECT_FALSE(s->GetLimitPressure(5) < 10000);
    EXPECT_TRUE(s->GetLimitPressure(5) < 10001);
    // Both ends, PressureMin and PressureMax, belong to the range.
    EXPECT_TRUE(valve->IsInPressureRange(5000));
    EXPECT_TRUE(valve->IsInPressureRange(50000));
    EXPECT_FALSE(valve->IsInPressureRange(4999.9));
    EXPECT_FALSE(valve->IsInPressureRange(50000.1));

    struct Step {
        const char *size;
        const char *next;
        const char *previous;
    };
    // The first size has no previous and the last no next one, both told by an empty string. An
    // unknown name gives the same answer, and names are matched with their case, so "dn20" has no
    // neighbours.
    for (const Step &st : {Step{"DN15", "DN20", ""}, Step{"DN20", "DN25", "DN15"}, Step{"DN25", "", "DN20"},
                           Step{"dn20", "", ""}}) {
        EXPECT_EQ(valve->GetNextSize(QString::fromLatin1(st.size)), QString::fromLatin1(st.next)) << st.size;
        EXPECT_EQ(valve->GetPreviousSize(QString::fromLatin1(st.size)), QString::fromLatin1(st.previous)) << st.size;
    }
    EXPECT_EQ(valve->FindSize(QStringLiteral("dn15")), nullptr);
    EXPECT_EQ(valve->IndexOfSize(QStringLiteral("DN25")), 2);
    EXPECT_EQ(valve->GetDN(QStringLiteral("DN25")), 25);
    EXPECT_EQ(valve->GetDN(QStringLiteral("DN99")), 0);
    EXPECT_EQ(valve->GetEstimateCode(QStringLiteral("DN20")), QStringLiteral("O1"));
    EXPECT_EQ(valve->GetFullName(QStringLiteral("DN20")), QString::fromUtf8("Túláram DN20"));
    QStringList entries;
    EXPECT_EQ(valve->FillSizeList(entries, true, QString()), 0);
    EXPECT_EQ(entries, (QStringList{"Auto", "DN15", "DN20", "DN25"}));
    entries.clear();
    // Without the Auto entry the indexes start at the first size, so DN20 is 1. The match ignores
    // case here, unlike FindSize, which does not find "dn15".
    EXPECT_EQ(valve->FillSizeList(entries, false, QStringLiteral("dn20")), 1);

    // A line without slope gives no flow, and is refused at load.
    OverflowValveSubType flat = *s;
    flat.PressureLineSteep = 0;
    float V = 3, p0 = 5000, dp = 6000;
    flat.SolvePressureLine(V, p0, dp, OverflowValveSubType::SolveFlow);
    // The flow would be 1000 / 0, so SolvePressureLine leaves V at the 3 it was given.
    EXPECT_EQ(V, 3);
    valve->Sizes[1].PressureLineSteep = 0;
    // CheckValues names the item, the size at fault and the value, here the second size, whose
    // slope was set to 0 just before.
    EXPECT_EQ(ErrorOf([&] { valve->CheckValues(); }), QString::fromUtf8("refused Túláram: DN20: m = 0"));
}

TEST_F(TankAndValveItemsTest, OverflowValveNumbersInXml)
{
    CatalogueLoadResult r = LoadXml("<KalvendDBOverflowValve>" + XmlHeader("O") +
                                    "<NameBase>\"O %s\"</NameBase><PressureMin>12345.678</PressureMin>"
                                    "<PressureMax>2*30000</PressureMax></KalvendDBOverflowValve>");
    ASSERT_TRUE(r.Ok()) << qPrintable(r.Problems.join(QLatin1Char('\n')));
    OverflowValveDBItem *cached = OverflowValveCache().Get(QStringLiteral("O"));
    ASSERT_NE(cached, nullptr);
    EXPECT_FLOAT_EQ(cached->PressureMin, 12345.678f);
    EXPECT_EQ(cached->PressureMax, 60000);
    EXPECT_TRUE(cached->Sizes.empty());
    // The cache keeps ownership and returns the same object for a name as long as it is not
    // cleared.
    EXPECT_EQ(OverflowValveCache().Get(QStringLiteral("O")), cached);
    // The copy has to be taken before ClearCaches, because the cached pointer must not be used
    // once the cache has let go of its item.
    OverflowValveDBItem copy = *cached;
    copy.ItemPath = Hun(QStringLiteral("P"));
    Store().ClearCaches();
    EXPECT_EQ(OverflowValveCache().Count(), 0);
    // XML carries 6 significant digits.
    Store().DeleteAll();
    ASSERT_TRUE(LoadCatalogueSources(Store(), {WriteXmlCatalogue(copy, QStringLiteral("o.xml"))}).Ok());
    OverflowValveDBItem back(QStringLiteral("O"), QString());
    ASSERT_TRUE(back.Load());
    // 12345.678 is cut to 12345.7 by being written to XML, while reading it from the first
    // document kept the full float value.
    EXPECT_FLOAT_EQ(back.PressureMin, 12345.7f);
    EXPECT_EQ(back.NameBase.GetText(), QStringLiteral("O %s"));

    r = LoadXml("<KalvendDBOverflowValve>" + XmlHeader("Bad") +
                "<NameBase>\"O %s\"</NameBase><PressureMin>12a</PressureMin></KalvendDBOverflowValve>");
    // 12a is not accepted as 12: the trailing letter makes the number a problem, and the item does
    // not reach the store.
    EXPECT_EQ(r.Problems.size(), 1);
    EXPECT_FALSE(Store().FindItem(DeviceDBType::OverflowValve, QStringLiteral("Bad")));
}

// The starter catalogue's vessels and valves, and the vessel of a network's
// water with IAPWS densities.
class StarterVesselTest : public StoreFixture {
protected:
    void SetUp() override
    {
        // The base fixture has to be set up first, since the catalogue is loaded into the store
        // that it provides.
        StoreFixture::SetUp();
        const CatalogueLoadResult r =
            LoadCatalogueSources(Store(), {QStringLiteral(KV_RESOURCES "/devicedb/StarterCatalogue.xml")});
        ASSERT_TRUE(r.Ok()) << qPrintable(r.Problems.join(QLatin1Char('\n')));
    }
};

TEST_F(StarterVesselTest, ATankSeriesGivesTheSizeForANetworkVolume)
{
    MediumDBItem *water = MediumCache().Get(QString::fromUtf8("Víz"));
    ASSERT_NE(water, nullptr);
    // IAPWS-IF97 at 0.3 MPa: 999.9454 kg/m³ at 0 °C, 958.4473 kg/m³ at 100 °C;
    // with the safety factor 1.1 the coefficient is 4.66 %.
    const double iapws = 200 * 1.1 * (999.9454 - 958.4473) / (999.9454 + 958.4473);
    // The coefficient is the density drop over the mean density, in percent and times the safety
    // factor; the 200 is 100 % times the 2 of the mean. 200 * 1.1 * 41.4981 / 1958.3927 = 4.66.
    EXPECT_NEAR(iapws, 4.66, 0.005);

    struct Case {
        float volume;
        const char *size;
        qint16 bits;
    };
    // 1000 l: 46.6 l expansion; closed vessel at 1.5 bar pre-charge, 3.5 bar
    // maximum and 10 % filling: 46.6 / (1 - 0.1 - 1.5/3.5) = 98.9 l. 20000 l
    // needs 1977.9 l, more than the largest vessel of the series: no size.
    for (const Case &c : {Case{1000, "100 l", 0}, Case{150, "18 l", 0}, Case{10, "8 l", 0},
                          Case{20000, "", ExpansionVesselSizing::NoSizeLargeEnough}}) {
        ExpansionVesselSizing s;
        s.BuildType = TankClosed;
        s.Type = QString::fromUtf8("Zárt tágulási tartály");
        s.NetworkVolume = c.volume;
        s.InitialPressure = 1.5f;
        s.PressureMax = 3.5f;
        // The coefficient is not set by hand here, so it is worked out from the water's densities.
        // The return value is left unused because the largest network is meant to fail, and the
        // bits are compared instead.
        s.Calculate(water, water->GetProperties(70).Density, Store());
        EXPECT_NEAR(s.ExpansionCoefficient, iapws, 1e-3);
        // The bit for a missing expansion volume is masked out, so these cases say nothing about
        // it.
        EXPECT_EQ(s.ErrorBits & ~ExpansionVesselSizing::NoExpansionVolume, c.bits) << c.volume;
        // For 150 l the expansion is about 7.0 l and the vessel 7.0 / 0.471 = 14.8 l, so 18 l is
        // the first size to hold it. The smallest network still gets the smallest size, 8 l.
        EXPECT_EQ(s.RecommendedSize, QString::fromLatin1(c.size)) << c.volume << " " << s.CalculatedVolume;
        if (c.volume == 1000) {
            EXPECT_FLOAT_EQ(s.ExpansionVolume, 46.6f);
            EXPECT_FLOAT_EQ(s.CalculatedVolume, 98.9f);
        }
    }
    std::unique_ptr<TankDBItem> tank = TankDBItem::Find(Store(), QString::fromUtf8("Zárt tágulási tartály"));
    ASSERT_NE(tank, nullptr);
    EXPECT_EQ(tank->GetFullName(QStringLiteral("100 l")), QString::fromUtf8("Zárt tágulási tartály 100 l"));
}

} // namespace
} // namespace devicedbtest
