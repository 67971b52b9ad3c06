// Every catalogue kind through its three forms: the stored stream (LZW and
// check code), the text catalogue and the catalogue XML, and old stored
// versions from hand-built records.

#include "ItemsTestSupport.h"

#include "devicedb/items/ItemCaches.h"

#include "core/ItemDictionary.h"
#include "core/ParserStream.h"

namespace devicedbtest {

// The name holds quotes and accented letters and the path a backslash, so the quoting and encoding
// of each form are exercised. The caller gets a fresh item and may change it.
std::unique_ptr<TubeDBItem> SampleTube()
{
    auto t = std::make_unique<TubeDBItem>(QStringLiteral("Acélcső \"közepes\""), QStringLiteral("Acél\\EN 10255"));
    t->Date = QDate(2024, 5, 17);
    t->HomePage = Hun(QStringLiteral("https://example.org/tubes"));
    // The blanks at both ends belong to the value: a form that trimmed them would change the
    // stream bytes the round trip compares.
    t->NameBase = Hun(QStringLiteral(" Acélcső %s "));
    t->ThermalCond = 50;
    // Values such as 16.1 have no exact binary form, so the text and XML forms must write enough
    // digits to give back the same float. The second size has an empty estimate code, to cover the
    // empty string as well.
    const struct {
        const char *name;
        qint16 dn;
        float d, dk;
        qint16 dsz;
        float v, e;
        const char *code;
    } sizes[] = {{"DN15", 15, 16.1f, 21.3f, 15, 0.5f, 0.2f, "T-15"}, {"DN20", 20, 21.7f, 26.9f, 20, 0.7f, 0.2f, ""}};
    for (const auto &s : sizes) {
        TubeSubType size;
        size.SizeName = Hun(QString::fromUtf8(s.name));
        size.DN = s.dn;
        size.d = s.d;
        size.dk = s.dk;
        size.dsz = s.dsz;
        size.v = s.v;
        size.e = s.e;
        size.EstimateCode = QString::fromUtf8(s.code);
        t->Sizes.push_back(size);
    }
    return t;
}

std::unique_ptr<MediumDBItem> SampleMedium()
{
    auto m = std::make_unique<MediumDBItem>(QStringLiteral("Víz"), QStringLiteral("Közegek"));
    m->Date = QDate(2023, 1, 2);
    m->TempMin = 0;
    m->TempMax = 100;
    MediumFunction ro;
    ro.Name = QStringLiteral("ro");
    ro.Mode = MediumFunction::PointArray;
    // Temperatures and Values pair up by index, so both lists need the same length: 50 goes with
    // 988.0. The first and last points lie on TempMin and TempMax.
    ro.Temperatures = {0, 50, 100};
    ro.Values = {999.8f, 988.0f, 958.4f};
    MediumFunction nu;
    nu.Name = QStringLiteral("nu");
    nu.Mode = MediumFunction::Polynomial;
    nu.Coefficients = {1e-10f, -2e-8f, 1.8e-6f};
    MediumFunction c;
    c.Name = QStringLiteral("C");
    c.Mode = MediumFunction::Polynomial;
    c.Coefficients = {4190};
    m->Characteristics = {ro, nu, c};
    return m;
}

// Builds a valve with two sizes of three positions each. The type decides whether the thermostatic
// value is filled, and the flags decide the volume constant, the master string and the second
// position value. The master argument is used only with ValveFlagVolumeControl, so the other rows
// of the table pass a null string.
std::unique_ptr<ValveDBItem> SampleValve(ValveType type, quint16 flags, const QString &master)
{
    auto v = std::make_unique<ValveDBItem>(QStringLiteral("Szelep ") + ValveTypeCode(type), QStringLiteral("Szelepek"));
    v->Date = QDate(2022, 12, 31);
    v->HomePage = Hun(QStringLiteral("page"));
    v->NameBase = Hun(QStringLiteral("Szelep %s"));
    v->Type_ = type;
    v->UsageBits = 0x11;
    v->Flags = flags;
    v->ResistMode = ResistKv;
    for (int k = 0; k < 2; ++k) {
        ValveSubType s;
        s.SizeName = Hun(QStringLiteral("DN%1").arg(15 + 5 * k));
        s.DN = qint16(15 + 5 * k);
        s.NoiceLimit = 25000;
        s.OpenedValue = 1.5f + k;
        s.ThermostaticValue = (type == ValveThermostatic || type == ValveThermostaticAltering) ? 0.5f : 0;
        if (flags & ValveFlagVolumeControl) {
            s.VolumeConstant = 3600;
            s.PositionMasterString = master;
        }
        s.MinimalPressureRequest = 1000;
        s.EstimateCode = QStringLiteral("V%1").arg(k);
        // Position p gets the value 0.2 * p and, with three parameters, the second value 0.1 * p:
        // position 3 has about 0.6 and 0.3. Without the flag the second value stays 0.
        for (int p = 1; p <= 3; ++p) {
            ValvePosition pos;
            pos.PositionString = Hun(QString::number(p));
            pos.Value = 0.2f * p;
            pos.Value2 = (flags & ValveFlagThreeParams) ? 0.1f * p : 0;
            s.Positions.push_back(pos);
        }
        v->Sizes.push_back(s);
    }
    return v;
}

// With false, the axis types, the dimension values, their codes and the corrections keep empty or
// zero values, so that the item equals what a form without them can give back. All other fields
// are the same in both cases.
std::unique_ptr<RadiatorDBItem> SampleRadiator(bool withStoreOnlyParts)
{
    auto r = std::make_unique<RadiatorDBItem>(QStringLiteral("Lapradiátor"), QStringLiteral("Radiátorok\\Acél"));
    r->Date = QDate(2021, 6, 1);
    r->HomePage = Hun(QStringLiteral("cat"));
    r->DTLog = 1;
    r->DTOrigin = 50;
    r->DimensionCount = 3;
    const auto axis = [&](int k, qint16 type, const QList<int> &values) {
        r->DimensionLists[size_t(k)].Type = withStoreOnlyParts ? type : 0;
        for (int v : values) {
            OneRadiatorDimension d;
            d.DimensionString = Hun(QString::number(v));
            if (withStoreOnlyParts) {
                d.Value = qint16(v);
                d.EstimateCode = QStringLiteral("E%1").arg(v);
            }
            r->DimensionLists[size_t(k)].Dimensions.push_back(d);
        }
    };
    // The index fields below refer to these lists by position. Axis 0 and axis 1 are chosen by the
    // main type, axis 2 by the subtype, so a changed list here also needs the names and indexes
    // below changed.
    axis(0, 2, {300, 600});
    axis(1, 3, {11, 22});
    axis(2, 1, {400, 500, 600});
    for (int m = 0; m < 2; ++m) {
        RadiatorMainType t;
        t.MainTypeName = Hun(QStringLiteral("%1/600").arg(m == 0 ? 11 : 22));
        // Index 1 on axis 0 is 600, and m on axis 1 is 11 or 22, which matches the name 11/600 or
        // 22/600.
        t.DimensionIndex = {1, qint16(m)};
        // The subtypes of all main types stand in one flat list. Main type 0 owns entries 0 to 2
        // and main type 1 entries 3 to 5, so the inner loop must add exactly SubTypeCount entries,
        // in this order.
        t.FirstSubType = qint16(3 * m);
        t.SubTypeCount = 3;
        t.kvValue = 1.25f;
        r->MainTypes.push_back(t);
        for (int l = 0; l < 3; ++l) {
            RadiatorSubType s;
            s.Name = Hun(QStringLiteral("%1/600/%2").arg(m == 0 ? 11 : 22).arg(400 + 100 * l));
            s.DimensionIndex = qint16(l);
            // For m = 1 and l = 2 this is 400.5 + 200 + 300 = 900.5. Each of the six subtypes gets
            // a different power, so swapped entries would show.
            s.Power = 400.5f + 100 * l + 300 * m;
            s.Volume = 1.25f;
            s.Exponent = 1.3f;
            s.Current = l == 1 ? 0 : 1;
            s.Length = qint16(400 + 100 * l);
            s.Height = 600;
            s.Width = m == 0 ? 60 : 100;
            s.EstimateCode = QStringLiteral("R%1%2").arg(m).arg(l);
            r->SubTypes.push_back(s);
        }
    }
    if (withStoreOnlyParts)
        r->Corrections.Values = {1.0f, 1.0f, 1.0f};
    return r;
}

namespace {

using Builder = std::function<std::unique_ptr<DeviceDBItem>(bool storeOnly)>;

// One row of the kinds table. The argument of build says whether the parts only some forms carry
// are filled; the radiator is the one row that uses it.
struct Kind {
    const char *name;
    Builder build;
};

// Both the round trip and the shortened-record test walk this table, so a new row is covered by
// both. Valves appear three times because their type and flags change which fields are filled.
const Kind kKinds[] = {
    {"tube", [](bool) -> std::unique_ptr<DeviceDBItem> { return SampleTube(); }},
    {"medium", [](bool) -> std::unique_ptr<DeviceDBItem> { return SampleMedium(); }},
    {"valve N", [](bool) -> std::unique_ptr<DeviceDBItem> { return SampleValve(ValveNormal, 0, QString()); }},
    {"valve T", [](bool) -> std::unique_ptr<DeviceDBItem> { return SampleValve(ValveThermostatic, 0, QString()); }},
    {"valve V 3p",
     [](bool) -> std::unique_ptr<DeviceDBItem> {
         return SampleValve(ValveVolumeControl, ValveFlagVolumeControl | ValveFlagThreeParams, QStringLiteral("-"));
     }},
    {"radiator", [](bool storeOnly) -> std::unique_ptr<DeviceDBItem> { return SampleRadiator(storeOnly); }},
};

class ItemFormsTest : public StoreFixture {};

// The round trip leaves the path out here and checks it through the hierarchy instead, as the item
// it reads back was created from type and name alone.
void ExpectSameHeader(const DeviceDBItem &a, const DeviceDBItem &b, bool withPath)
{
    EXPECT_EQ(b.Name(), a.Name());
    EXPECT_EQ(b.Date, a.Date);
    EXPECT_EQ(b.GetHomePage(), a.GetHomePage());
    if (withPath) {
        EXPECT_EQ(b.ItemPath.GetText(), a.ItemPath.GetText());
    }
}

// Each pairing of kind and form starts from a new item. Its stream bytes and check code are taken
// first, then it reaches the store either directly or through a catalogue file, and the item read
// back must give the same bytes and code.
TEST_F(ItemFormsTest, EveryKindRoundTripsThroughItsThreeForms)
{
    enum Form { StoreForm, TextForm, XmlForm };
    for (const Kind &kind : kKinds) {
        for (Form form : {StoreForm, TextForm, XmlForm}) {
            SCOPED_TRACE(std::string(kind.name) + " form " + std::to_string(form));
            // The text catalogue carries no axis types, values, codes or
            // corrections of a radiator.
            std::unique_ptr<DeviceDBItem> item = kind.build(form != TextForm);
            const QByteArray original = StreamBytes(*item);
            const qint32 code = item->ComputeCheckCode(false);
            // A zero code stops the test here, so that the later comparison of codes cannot pass
            // merely because both are zero.
            ASSERT_NE(code, 0);
            if (form == StoreForm) {
                // On the direct path the code is set by hand before storing. On the other two
                // paths the catalogue loader reads the file and does the storing.
                item->CheckCode = code;
                item->Store(Store());
            } else {
                const QString file = form == TextForm ? WriteTextCatalogue(*item, QStringLiteral("c.txt"))
                                                      : WriteXmlCatalogue(*item, QStringLiteral("c.xml"));
                const CatalogueLoadResult result = LoadCatalogueSources(Store(), {file});
                ASSERT_TRUE(result.Ok()) << qPrintable(result.Problems.join(QLatin1Char('\n')));
                EXPECT_EQ(result.Items, 1);
            }
            std::unique_ptr<DeviceDBItem> back = LoadBack(*item);
            ExpectSameHeader(*item, *back, false);
            // Comparing the streams covers every field they hold without listing them, so a field
            // added to the stream is checked here with no change to this test.
            EXPECT_EQ(StreamBytes(*back), original);
            EXPECT_EQ(back->ComputeCheckCode(true), code);
            DeviceDBHierarchy h;
            h.SetType(item->Type);
            h.Load(Store());
            int at = -1;
            // An assertion, because the index is used on the next line and is still -1 when the
            // name is not found.
            ASSERT_TRUE(h.FindByName(item->Name(), at));
            EXPECT_EQ(h.Paths()[at], item->ItemPath.GetText());
            // The next form stores an item of the same type and name. A record left behind could
            // be read back in its place and hide a failed load.
            Store().DeleteAll();
        }
    }
}

// Each record is written field by field in the order the old reader expects, then loaded as a
// current item. String literals are split after an escape when the next letter is a hexadecimal
// digit, as in the code "kód": joined, the d would become part of the escape.
TEST_F(ItemFormsTest, OldStoredVersionsAreReadWithTheirCodePage)
{
    // Pipe version 0: code page 1250 strings and a dropped word after the
    // conductivity.
    PutRecord(DeviceDBType::Tube, QStringLiteral("T0"),
              OldBody().Short(0).String("http").String("Cs\xF5 %s").Float(50).Short(7).Short(1).String("DN15")
                  .Short(15).Float(16).Float(21).Short(15).Float(0.5f).Float(0.2f).String("k\xF3" "d").Bytes());
    TubeDBItem tube(QStringLiteral("T0"), QString());
    // FindItem moves the store to the record before Load reads it, the same order LoadBack uses.
    ASSERT_TRUE(Store().FindItem(tube.Type, QStringLiteral("T0")));
    tube.Load(Store());
    EXPECT_EQ(tube.NameBase.GetText(), QString::fromUtf8("Cső %s"));
    // One size shows that the word 7 after the conductivity was dropped. Taken as the count, it
    // would ask for seven sizes, and the rest of the record would be read out of step.
    ASSERT_EQ(tube.Sizes.size(), 1u);
    EXPECT_EQ(tube.Sizes[0].EstimateCode, QString::fromUtf8("kód"));
    EXPECT_EQ(tube.Sizes[0].d, 16);

    // Valve version 2: old strings, volume constant and minimal pressure.
    PutRecord(DeviceDBType::Valve, QStringLiteral("V2"),
              OldBody().Short(2).String("").String("Szelep \xF5").Short(ValveVolumeControl).Short(1).Short(1)
                  .Short(ResistKv).Short(1).String("DN15").Short(15).Float(0).String("").Short(1).Float(1.2f)
                  .Float(0).Float(36000).String("-").Float(2500).String("1").Float(18).Bytes());
    ValveDBItem valve(QStringLiteral("V2"), QString());
    ASSERT_TRUE(Store().FindItem(valve.Type, QStringLiteral("V2")));
    valve.Load(Store());
    EXPECT_EQ(valve.NameBase.GetText(), QString::fromUtf8("Szelep ő"));
    // The master string and the pressure directly follow the volume constant 36000 in the record,
    // so a reader that passed over the constant would read both from the wrong place.
    EXPECT_EQ(valve.Sizes[0].PositionMasterString, QStringLiteral("-"));
    EXPECT_EQ(valve.Sizes[0].MinimalPressureRequest, 2500);

    // Radiator version 0: a short in place of the nominal difference.
    PutRecord(DeviceDBType::Radiator, QStringLiteral("R0"),
              OldBody().Short(0).String("").Short(0).Short(45).Short(2).Short(1).String("600").Short(1).String("1000")
                  .Short(1).String("22 \xE1").Short(0).Short(0).Short(1).Float(1.5f).Short(1).String("22/600/1000")
                  .Short(0).Float(1500).Float(0).Float(5).Float(1.33f).Short(1).Short(1000).Short(600).Short(100)
                  .String("").Bytes());
    RadiatorDBItem radiator(QStringLiteral("R0"), QString());
    ASSERT_TRUE(Store().FindItem(radiator.Type, QStringLiteral("R0")));
    radiator.Load(Store());
    // The record has the shorts 0 and 45 ahead of its axis count and 60 nowhere, so the expected
    // difference is not a value copied from the record.
    EXPECT_EQ(radiator.DTOrigin, 60.0f);
    EXPECT_EQ(radiator.MainTypes[0].MainTypeName.GetText(), QString::fromUtf8("22 á"));
    EXPECT_EQ(radiator.SubTypes[0].Power, 1500);

    // Medium version 0.
    PutRecord(DeviceDBType::Medium, QStringLiteral("M0"),
              OldBody().Short(0).Float(0).Float(10).Short(3).String("ro").Short(0).Short(1).Float(1000)
                  .String("nu").Short(0).Short(1).Float(1e-6f).String("C").Short(0).Short(1).Float(4.2f).Bytes());
    MediumDBItem medium(QStringLiteral("M0"), QString());
    ASSERT_TRUE(Store().FindItem(medium.Type, QStringLiteral("M0")));
    medium.Load(Store());
    // The density curve holds a single number, 1000, so the result does not depend on the
    // temperature asked for; 5 lies within the record's range of 0 to 10.
    EXPECT_EQ(medium.GetProperties(5).Density, 1000);

    // Versions beyond the readers' are refused with the class name.
    struct Refused {
        qint16 type;
        qint16 version;
        const char *text;
    };
    // Each version is one above the highest the reader takes. The body holds nothing but the
    // version, so the refusal must come before any other field is read, or a read error with a
    // different text would appear.
    for (const Refused &r : {Refused{DeviceDBType::Tube, 3, "version 3 [TubeDBItem]"},
                             Refused{DeviceDBType::Valve, 4, "version 4 [ValveDBItem]"},
                             Refused{DeviceDBType::Radiator, 2, "version 2 [RadiatorDBItem]"},
                             Refused{DeviceDBType::Medium, 2, "version 2 [MediumDBItem]"}}) {
        PutRecord(r.type, QStringLiteral("new"), OldBody().Short(r.version).Bytes());
        std::unique_ptr<DeviceDBItem> item = CreateDeviceDBItem(r.type, QStringLiteral("new"));
        EXPECT_EQ(ErrorOf([&] { item->Load(Store()); }), QString::fromLatin1(r.text));
    }
}

// Tries every length from 0 to one byte short of the whole, so the end of the data falls once at
// each byte of each field. The full length is left out because it is a valid record.
TEST_F(ItemFormsTest, AShortenedRecordIsAReadErrorNeverACrash)
{
    for (const Kind &kind : kKinds) {
        std::unique_ptr<DeviceDBItem> item = kind.build(true);
        const QByteArray body = StreamBytes(*item);
        for (qsizetype cut = 0; cut < body.size(); ++cut) {
            // The body is shortened before PutRecord compresses it. The LZW data is therefore
            // complete, and the shortage first shows when the fields are read.
            PutRecord(item->Type, QStringLiteral("cut"), body.left(cut));
            std::unique_ptr<DeviceDBItem> back = CreateDeviceDBItem(item->Type, QStringLiteral("cut"));
            EXPECT_THROW(back->Load(Store()), Exception) << kind.name << " cut at " << cut;
        }
    }
}

TEST_F(ItemFormsTest, OldTextVersionsReadWhatTheyHold)
{
    // A pipe of text version 0 carries a word after the conductivity; a valve
    // of version 0 no volume constant or minimal pressure.
    const QString file = WriteFile(
        QStringLiteral("old.txt"),
        "\"KALVEND32TUBE\" 0\r\n2020 1 1\r\n\"P\"\r\n\"T\"\r\n\"\" \"Cs %s\" 50 9 1\r\n\"A\" 15 16 21 15 0.5 0.2 \"\"\r\n"
        "\"VALVE\" 0\r\n2020 1 1\r\n\"P\"\r\n\"V\"\r\n\"\" \"Sz %s\" \"V\" 1 0 0 0 1 0 1 \"k\" 1\r\n"
        "\"DN15\" 15 0 2 2\r\n\"1\" 0.5\r\n\"2\" 1\r\n\"\"\r\n"
        "\"END\"\r\n");
    const CatalogueLoadResult result = LoadCatalogueSources(Store(), {file});
    ASSERT_TRUE(result.Ok()) << qPrintable(result.Problems.join(QLatin1Char('\n')));
    TubeDBItem tube(QStringLiteral("T"), QString());
    // This form of Load takes no store and reports by its result whether the item was found, so no
    // FindItem comes before it.
    ASSERT_TRUE(tube.Load());
    EXPECT_EQ(tube.Sizes.size(), 1u);
    ValveDBItem valve(QStringLiteral("V"), QString());
    ASSERT_TRUE(valve.Load());
    // 17 is 1 + 16: the ones at the first and fifth places after the type "V" become bits 0 and 4.
    EXPECT_EQ(valve.GetUsageFlags(), 17);
    // The file holds no 36000, so the value comes from the reader, which fills in what this
    // version lacks.
    EXPECT_EQ(valve.Sizes[0].VolumeConstant, 36000);
    EXPECT_EQ(valve.Sizes[0].Positions.size(), 2u);
}

TEST_F(ItemFormsTest, AKeyedCheckCodeInTheTextHeaderGuardsTheNumbers)
{
    std::unique_ptr<TubeDBItem> tube = SampleTube();
    const qint32 code = tube->ComputeCheckCode(false);
    // The header's version with bit 128 carries the code, here enciphered
    // under a key (the cipher is its own inverse).
    const QByteArray keyed = "kulcs_" + QByteArray::number(DecodeCheckCode("kulcs_" + QByteArray::number(code)));
    // Writes the sample as a text catalogue, marks its header as carrying a code and puts the
    // token in. The item itself is not changed, so the code computed above stays right for each
    // file.
    const auto withCode = [&](const QByteArray &token) {
        TPrintfStringStream text;
        text.QuoteEscaping = true;
        tube->WriteText(text);
        QByteArray bytes = text.Data();
        // 130 is 128 + 2: the bit for the code added to the text version 2. The pattern must match
        // the header as WriteText gives it, because replace does nothing when it finds no match.
        bytes.replace("\"KALVEND32TUBE\" 2", "\"KALVEND32TUBE\" 130");
        // Adding 2 steps past the first line end of the pair, so the token gets a line of its own
        // and the empty line still follows it.
        bytes.insert(bytes.indexOf("\r\n\r\n") + 2, "\"" + token + "\"\r\n");
        return WriteFile(QStringLiteral("coded.txt"), bytes + "\"END\"\r\n");
    };
    CatalogueLoadResult result = LoadCatalogueSources(Store(), {withCode(keyed)});
    ASSERT_TRUE(result.Ok()) << qPrintable(result.Problems.join(QLatin1Char('\n')));
    EXPECT_EQ(result.Items, 1);
    // Removes the tube stored by the first load, as the last check would otherwise find it and
    // fail.
    Store().DeleteAll();
    // A plain number one higher than the computed code: the numbers no longer agree with it, so
    // the load must report one problem and store nothing.
    result = LoadCatalogueSources(Store(), {withCode(QByteArray::number(code + 1))});
    ASSERT_EQ(result.Problems.size(), 1);
    EXPECT_TRUE(result.Problems[0].contains(QStringLiteral("T6 ")));
    EXPECT_FALSE(Store().FindItem(tube->Type, tube->Name()));
}

TEST_F(ItemFormsTest, ItemsLoadedWhileADocumentIsProducedKeepTheirNamesAndTranslateAtOutput)
{
    std::unique_ptr<TubeDBItem> tube = SampleTube();
    // Replaces the sample's name base, which has blanks at both ends. Without its trailing " %s"
    // this text is exactly the dictionary key below.
    tube->NameBase = Hun(QStringLiteral("Acélcső %s"));
    const QString file = WriteTextCatalogue(*tube, QStringLiteral("t.txt"));
    // The dictionary keys texts without their trailing " %s".
    TMultiLanguageStringItem entry = Hun(QStringLiteral("Acélcső"));
    entry.SetText(QStringLiteral("eng"), QStringLiteral("Steel pipe"));
    ItemDictionary()[QStringLiteral("Acélcső")] = entry;
    SetDeviceDBLanguage(QStringLiteral("eng"));
    // The scope has to be open before the load and stay open through the checks, since the test is
    // about items loaded while it exists.
    DocumentOutputScope document;
    ASSERT_TRUE(LoadCatalogueSources(Store(), {file}).Ok());
    TubeDBItem *loaded = TubeCache().Get(tube->Name());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->NameBase.GetText(), QStringLiteral("Acélcső %s"));
    EXPECT_EQ(loaded->Sizes[0].GetSizeName(), QStringLiteral("DN15"));
    // The translation happens in this call: "Acélcső %s" is looked up as "Acélcső", gives "Steel
    // pipe", and the size is put after it. NameBase itself keeps the Hungarian text, as checked
    // above.
    EXPECT_EQ(loaded->GetFullName(QStringLiteral("DN15")), QStringLiteral("Steel pipe DN15"));
}

} // namespace
} // namespace devicedbtest
