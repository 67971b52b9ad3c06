// The controller, fitting, resistance and insulation items: their three
// forms (stored stream, text catalogue, catalogue XML), old stored and text
// versions, the readers' errors and the values the calculations refuse.

#include "ItemsTestSupport.h"

#include "devicedb/items/DiffPressControllerDBItem.h"
#include "devicedb/items/IsolationDBItem.h"
#include "devicedb/items/ItemCaches.h"
#include "devicedb/items/PointResistDBItem.h"
#include "devicedb/items/ResistDBItem.h"

#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace devicedbtest {
namespace {

// Builds an unsaved controller with two sizes that differ in one more way than their numbers: DN15
// has an estimate code and DN20 has an empty one, so both cases pass through the readers and
// writers. Both kvLimitMin values are above zero, because an item with a zero there is refused on
// loading.
std::unique_ptr<DiffPressControllerDBItem> SampleController()
{
    auto c = std::make_unique<DiffPressControllerDBItem>(QString::fromUtf8("Nyomáskülönbség-szabályzó"),
                                                         QStringLiteral("Szabályzók"));
    c->Date = QDate(2024, 3, 4);
    c->HomePage = Hun(QStringLiteral("https://example.org/dp"));
    c->NameBase = Hun(QStringLiteral("DP %s"));
    c->PressureMin = 5000;
    c->PressureMax = 30000;
    // The five floats of a row stand in the order kvMin, kvMax, limitMin, limitMax, optimal, which
    // is also the order of the stored record. For DN15 the allowed opening range 0.25 to 2.5
    // starts below kvMin, so swapping two columns changes the streamed bytes.
    const struct {
        const char *name;
        qint16 dn;
        float kvMin, kvMax, limitMin, limitMax, optimal;
        const char *code;
    } sizes[] = {{"DN15", 15, 0.4f, 2.5f, 0.25f, 2.5f, 1.6f, "DP15"}, {"DN20", 20, 0.8f, 4.5f, 0.4f, 4.5f, 2.5f, ""}};
    for (const auto &s : sizes) {
        DiffPressControllerSubType size;
        size.SizeName = Hun(QString::fromUtf8(s.name));
        size.DN = s.dn;
        size.kvMin = s.kvMin;
        size.kvMax = s.kvMax;
        size.kvLimitMin = s.limitMin;
        size.kvLimitMax = s.limitMax;
        size.kvOptimal = s.optimal;
        // Positive, negative and zero coefficients together. The round trip compares bytes, so a
        // writer that rounds -0.0125 or leaves out the zeros in the middle makes the comparison
        // fail.
        size.PolinomValue = {0.1f, -0.0125f, 0.002f, 0, 0, 0.0001f};
        size.EstimateCode = QString::fromUtf8(s.code);
        c->Sizes.push_back(size);
    }
    return c;
}

PointResistSubType FittingSize(const QString &name, std::array<qint16, 4> dn, qint16 rounds = 0,
                               const QString &fullName = QString())
{
    // The estimate code is derived from the name, so "25/20" gets "F-25/20", and tests can tell
    // from a code which size it came from. An empty fullName leaves FullName untouched. Diameters
    // not given in a braced list are 0, for example {25, 20} becomes 25, 20, 0, 0.
    PointResistSubType s;
    s.SizeName = Hun(name);
    if (!fullName.isEmpty())
        s.FullName = Hun(fullName);
    s.DN = dn;
    s.NumOfRounds = rounds;
    s.EstimateCode = QStringLiteral("F-") + name;
    return s;
}

// Builds a fitting of any kind from the two count functions: PointResistZetaCount says how many
// loss values are filled and PointResistDNCount how many diameters. Entries beyond those counts
// are not touched, so a sample holds nothing that its kind has no place for. The item's name
// contains the kind's XML name, which keeps the samples apart.
std::unique_ptr<PointResistDBItem> SampleFitting(PointResistType type)
{
    auto f = std::make_unique<PointResistDBItem>(QStringLiteral("Idom ") + PointResistTypeXmlName(type),
                                                 QStringLiteral("Idomok"));
    f->Date = QDate(2023, 11, 30);
    f->HomePage = Hun(QStringLiteral("page \"x\""));
    f->NameBase = Hun(QStringLiteral("Idom %s"));
    f->ElementType = type;
    // Set for the tee and clear for the other kinds, so that both values of the flag go through
    // the three forms.
    f->Listing = type == PointResistT ? 1 : 0;
    // Gives 0.25, 0.5, 0.75 and so on. Multiples of a quarter are exact in binary floating point,
    // so the text form can be compared with short literals such as 1.25.
    for (int i = 0; i < PointResistZetaCount(type); ++i)
        f->Zeta[size_t(i)] = 0.25f * float(i + 1);
    const int n = PointResistDNCount(type);
    for (int k = 0; k < 2; ++k) {
        std::array<qint16, 4> dn{};
        // Makes the second diameter 5 smaller than the others. With three diameters the first size
        // is 20-15-20 and the second 25-20-25; with two they are 20-15 and 25-20.
        for (int i = 0; i < n; ++i)
            dn[size_t(i)] = qint16(20 + 5 * k - (i == 1 ? 5 : 0));
        // Distributor sizes get circuit counts 3 and 4. Other kinds get 0, because a count given
        // to them would not be stored. The second size alone has a full name of its own, so a size
        // with one and a size without one are both covered.
        f->Sizes.push_back(FittingSize(QStringLiteral("S%1").arg(k), dn,
                                       type == PointResistDistributor ? qint16(3 + k) : qint16(0),
                                       k == 1 ? QStringLiteral("Egyedi idom") : QString()));
    }
    return f;
}

// Builds a resistance whose contents follow its flags: values and cooling values are filled in
// just where the flags say the item holds them. Mode and flags are part of the name, so two
// different samples do not share a record.
std::unique_ptr<ResistDBItem> SampleResist(qint16 mode, quint16 flags)
{
    auto r = std::make_unique<ResistDBItem>(QStringLiteral("Ellenállás %1 %2").arg(mode).arg(flags),
                                            QString::fromUtf8("Ellenállások"));
    r->Date = QDate(2022, 2, 2);
    r->HomePage = Hun(QStringLiteral("cat"));
    r->NameBase = Hun(QStringLiteral("Szűrő %s"));
    r->ResistMode = mode;
    r->DefaultValue = 2.5f;
    // Differs from the normal 2.5, so a reader that takes one value for the other is noticed.
    // Without the cooling flag it stays 0.
    r->DefaultValueForCooling = (flags & ResistHasCoolingValues) ? 2.75f : 0;
    r->Flags = flags;
    r->Listing = 1;
    for (int k = 0; k < 2; ++k) {
        ResistSubType s;
        s.SizeName = Hun(QStringLiteral("DN%1").arg(15 + 5 * k));
        if (k == 1)
            s.FullName = Hun(QString::fromUtf8("Szűrő nagy"));
        s.DN = qint16(15 + 5 * k);
        if (flags & ResistHasUniqueValues) {
            s.UniqueValue = 1.5f + float(k);
            // With both flags set, the first size has a cooling value and the second has none. The
            // second must then answer its own value, 1.5 + 1 = 2.5, when it is asked for cooling.
            if ((flags & ResistHasCoolingValues) && k == 0) {
                s.UniqueValueForCooling = 1.75f;
                s.HasCoolingValue = 1;
            }
        }
        s.EstimateCode = QStringLiteral("R%1").arg(k);
        r->Sizes.push_back(s);
    }
    return r;
}

// Builds an insulation with three sizes in ascending order of d2max. The middle one has no
// estimate code, and the last has a thickness of 50.5, so a form that cuts thickness to whole
// millimetres would not return the same bytes.
std::unique_ptr<IsolationDBItem> SampleIsolation()
{
    auto i = std::make_unique<IsolationDBItem>(QString::fromUtf8("Csőhéj"), QString::fromUtf8("Szigetelések"));
    i->Date = QDate(2025, 1, 1);
    i->HomePage = Hun(QStringLiteral("iso"));
    i->NameBase = Hun(QString::fromUtf8("Csőhéj %s"));
    i->ThermalCond = 0.035f;
    const struct {
        const char *name;
        float d2max, thickness;
        const char *code;
    } sizes[] = {{"22/20", 22, 20, "I1"}, {"35/30", 35, 30, ""}, {"54/50", 54, 50.5f, "I3"}};
    for (const auto &s : sizes) {
        IsolationSubType size;
        size.SizeName = Hun(QString::fromUtf8(s.name));
        size.d2max = s.d2max;
        size.Thickness = s.thickness;
        size.EstimateCode = QString::fromUtf8(s.code);
        i->Sizes.push_back(size);
    }
    return i;
}

using FittingBuilder = std::function<std::unique_ptr<DeviceDBItem>()>;

// Pairs a name for failure messages with a function that builds the item. Tests call build anew in
// each pass, so what one pass changes, such as the check code, does not reach the next.
struct FittingKind {
    const char *name;
    FittingBuilder build;
};

// The samples that the round trip and the shortened record tests walk through. The resistances
// cover the three modes and the flags alone and together. A row added here is run by both tests
// with no further change.
const FittingKind kFittingKinds[] = {
    {"controller", [] { return std::unique_ptr<DeviceDBItem>(SampleController()); }},
    {"narrowing", [] { return std::unique_ptr<DeviceDBItem>(SampleFitting(PointResistNarrowing)); }},
    {"T", [] { return std::unique_ptr<DeviceDBItem>(SampleFitting(PointResistT)); }},
    {"Y", [] { return std::unique_ptr<DeviceDBItem>(SampleFitting(PointResistY)); }},
    {"cross", [] { return std::unique_ptr<DeviceDBItem>(SampleFitting(PointResistCross)); }},
    {"distributor", [] { return std::unique_ptr<DeviceDBItem>(SampleFitting(PointResistDistributor)); }},
    {"resist zeta", [] { return std::unique_ptr<DeviceDBItem>(SampleResist(ResistItemZeta, 0)); }},
    {"resist kv unique",
     [] { return std::unique_ptr<DeviceDBItem>(SampleResist(ResistItemKv, ResistHasUniqueValues)); }},
    {"resist dp cooling", [] { return std::unique_ptr<DeviceDBItem>(SampleResist(ResistItemDp, ResistHasCoolingValues)); }},
    {"resist kv unique cooling",
     [] {
         // The flags are bits that are joined: unique values say that sizes hold their own value,
         // and cooling values add a second one for the family and, together with unique values,
         // for the sizes.
         return std::unique_ptr<DeviceDBItem>(
             SampleResist(ResistItemKv, ResistHasUniqueValues | ResistHasCoolingValues));
     }},
    {"insulation", [] { return std::unique_ptr<DeviceDBItem>(SampleIsolation()); }},
};

// Fixture for tests that go through the database or the catalogue loader. Its helpers wrap a
// fragment into a complete source file, load it, and read a stored item back by name.
class FittingItemsTest : public StoreFixture {
protected:
    // A catalogue XML document holding the elements.
    CatalogueLoadResult LoadXmlText(const QByteArray &elements)
    {
        // The fragment is placed inside the root element as it is, so a test writes one or more
        // complete item elements and nothing else. The file name is the same in each call, so a
        // later document takes the place of an earlier one.
        const QString file = WriteFile(QStringLiteral("x.xml"),
                                       "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KalvendDB>" + elements +
                                           "</KalvendDB>\n");
        return LoadCatalogueSources(Store(), {file});
    }
    CatalogueLoadResult LoadText(const QByteArray &text)
    {
        // The closing "END" line is appended here. The text handed in must therefore end with a
        // line break of its own, or "END" would join its last row.
        return LoadCatalogueSources(Store(), {WriteFile(QStringLiteral("t.txt"), text + "\"END\"\r\n")});
    }
    template <class T>
    std::unique_ptr<T> Stored(const QString &name)
    {
        // The item starts out with a name and an empty path; the type parameter gives both the
        // class to build and, through T::ItemType, the kind of record to look for.
        auto item = std::make_unique<T>(name, QString());
        // A non-fatal check, because the fatal ASSERT macros can be used only in functions that
        // return void. If the record is absent, the failure is noted here with the item's name and
        // the following Load is still attempted.
        EXPECT_TRUE(Store().FindItem(T::ItemType, name)) << qPrintable(name);
        item->Load(Store());
        return item;
    }
};

QByteArray FittingXmlHeader(const char *name)
{
    // Holds the fixed path "P" and a fixed date, so the tests can predict the name and path that
    // an error message quotes. The name is inserted without escaping and must contain no character
    // that is special in XML.
    return QByteArray("<ItemHeader Extinct=\"\"><Date><Year>2024</Year><Month>1</Month><Day>2</Day></Date>"
                      "<ItemPath>P</ItemPath><ItemName>") +
           name + "</ItemName><HomePage></HomePage></ItemHeader>";
}

// Each sample is written in one form, brought into the store, loaded into a new object and
// compared. The streamed bytes serve as the common measure for the three forms: whatever the
// stream writes is compared, with no list of fields to keep up to date here.
TEST_F(FittingItemsTest, EveryKindRoundTripsThroughItsThreeForms)
{
    enum Form { StoreForm, TextForm, XmlForm };
    for (const FittingKind &kind : kFittingKinds) {
        for (Form form : {StoreForm, TextForm, XmlForm}) {
            SCOPED_TRACE(std::string(kind.name) + " form " + std::to_string(form));
            std::unique_ptr<DeviceDBItem> item = kind.build();
            const QByteArray original = StreamBytes(*item);
            // Taken before the item is written, as the reference for the code computed from the
            // item that comes back. It has to be the same whichever form the item went through.
            const qint32 code = item->ComputeCheckCode(false);
            ASSERT_NE(code, 0);
            if (form == StoreForm) {
                // In the stored form the test puts the code on the item itself before storing it.
                // In the two file forms the catalogue loader does the storing, and the item built
                // here is used just for writing the file and for comparing.
                item->CheckCode = code;
                item->Store(Store());
            } else {
                const QString file = form == TextForm ? WriteTextCatalogue(*item, QStringLiteral("c.txt"))
                                                      : WriteXmlCatalogue(*item, QStringLiteral("c.xml"));
                // The catalogue file holds one item, so the loader must report one item, no
                // problem and nothing skipped. The list of problems is printed on failure, since
                // Ok() alone would not say what was wrong.
                const CatalogueLoadResult result = LoadCatalogueSources(Store(), {file});
                ASSERT_TRUE(result.Ok()) << qPrintable(result.Problems.join(QLatin1Char('\n')));
                EXPECT_EQ(result.Items, 1);
                EXPECT_TRUE(result.Skipped.isEmpty());
            }
            std::unique_ptr<DeviceDBItem> back = LoadBack(*item);
            EXPECT_EQ(back->Name(), item->Name());
            EXPECT_EQ(back->Date, item->Date);
            EXPECT_EQ(back->GetHomePage(), item->GetHomePage());
            // Equal bytes mean that the fields agree exactly, floating point values included. The
            // header fields above are compared on their own, which gives a readable message when
            // one of them differs.
            EXPECT_EQ(StreamBytes(*back), original);
            EXPECT_EQ(back->ComputeCheckCode(true), code);
            // The three forms of a sample use the same name. Without emptying the store, a record
            // left by the previous form could be found by LoadBack although the current form
            // stored nothing.
            Store().DeleteAll();
        }
    }
}

// Cuts a valid record after every possible number of bytes and loads it. The reader has to notice
// the end of the data in whichever field it falls and throw the program's own Exception; returning
// normally or throwing another type fails the test.
TEST_F(FittingItemsTest, AShortenedRecordIsAReadErrorNeverACrash)
{
    for (const FittingKind &kind : kFittingKinds) {
        std::unique_ptr<DeviceDBItem> item = kind.build();
        const QByteArray body = StreamBytes(*item);
        // Starts with an empty body and stops one byte before the full length, because the
        // complete body is a valid record and loads without an error.
        for (qsizetype cut = 0; cut < body.size(); ++cut) {
            PutRecord(item->Type, QStringLiteral("cut"), body.left(cut));
            std::unique_ptr<DeviceDBItem> back = CreateDeviceDBItem(item->Type, QStringLiteral("cut"));
            EXPECT_THROW(back->Load(Store()), Exception) << kind.name << " cut at " << cut;
        }
    }
}

TEST_F(FittingItemsTest, TheTextFormOfATeeSplitsItsZetaValuesAfterTheFirst)
{
    std::unique_ptr<PointResistDBItem> tee = SampleFitting(PointResistT);
    TPrintfStringStream text;
    text.QuoteEscaping = true;
    tee->WriteText(text);
    const QString written = text.Text();
    EXPECT_TRUE(written.contains(QString::fromUtf8("\"KALVEND32POINTRESIST\" 2\t; cső adatok\r\n")));
    // The sample tee's values are 0.25 to 1.5. The first stands alone on its line; the next line
    // holds the other five and then the listing flag, so the 1 after 1.5 is Listing and not a
    // seventh value.
    EXPECT_TRUE(written.contains(QString::fromUtf8("0.25\t\t; zeta értékek\r\n"
                                                   "0.5\t0.75\t1\t1.25\t1.5\t1\t\t; listázandó?\r\n")));
    // A size's circuit count is written for distributors only.
    EXPECT_TRUE(written.contains(QStringLiteral("\"S0\"\t\"\"\t20\t15\t20\t\"F-S0\"\t\r\n")));
    std::unique_ptr<PointResistDBItem> distributor = SampleFitting(PointResistDistributor);
    TPrintfStringStream text2;
    distributor->WriteText(text2);
    // Here the circuit count 3 stands between the full name and the diameters 20, 15, 20. In the
    // tee's row above, the diameters follow the full name directly.
    EXPECT_TRUE(text2.Text().contains(QStringLiteral("\"S0\"\t\"\"\t3\t20\t15\t20\t\"F-S0\"\t")));
}

TEST_F(FittingItemsTest, OldStoredVersionsAreReadWithTheirCodePage)
{
    // Controller version 0: code page 1250 strings.
    PutRecord(DeviceDBType::DiffPressController, QStringLiteral("C0"),
              OldBody().Short(0).String("").String("Szab\xE1lyz\xF3 %s").Float(5000).Float(20000).Short(1)
                  .String("DN15").Short(15).Float(0.5f).Float(2.5f).Float(0.25f).Float(2.5f).Float(1)
                  .Float(0.1f).Float(0).Float(0).Float(0).Float(0).Float(0).String("k\xF3" "d").Bytes());
    // The body above lists the fields in the order in which the reader takes them: version, home
    // page, name base, the two pressures, the number of sizes, then per size the name, DN, five kv
    // values, six coefficients and the estimate code. Moving one call shifts everything after it.
    auto controller = Stored<DiffPressControllerDBItem>(QStringLiteral("C0"));
    EXPECT_EQ(controller->NameBase.GetText(), QString::fromUtf8("Szabályzó %s"));
    ASSERT_EQ(controller->Sizes.size(), 1u);
    // The literal in the body is split into "k\xF3" and "d" because d is a hexadecimal digit:
    // written together, the escape would swallow it and mean another character.
    EXPECT_EQ(controller->Sizes[0].EstimateCode, QString::fromUtf8("kód"));
    EXPECT_EQ(controller->PressureMax, 20000);

    // Fitting version 0 has no name base; version 1 has one; both old strings.
    PutRecord(DeviceDBType::PointResist, QStringLiteral("F0"),
              OldBody().Short(0).String("").Short(PointResistNarrowing).Float(0.3f).Float(0.5f).Short(1).Short(1)
                  .String("25/20").String("").Short(25).Short(20).String("\xF5").Bytes());
    // After the home page this record goes straight to the kind, then two loss values, the listing
    // flag and the size count. If the reader expected a name base here, it would take the kind's
    // bytes for the start of a string.
    auto f0 = Stored<PointResistDBItem>(QStringLiteral("F0"));
    EXPECT_TRUE(f0->NameBase.GetText().isEmpty());
    EXPECT_EQ(f0->Zeta[1], 0.5f);
    EXPECT_EQ(f0->Sizes[0].DN[1], 20);
    // Byte F5 is ő in code page 1250 but õ in Latin-1, so this letter shows which of the two code
    // pages was used. The letters á and ó have the same byte in both and would not.
    EXPECT_EQ(f0->Sizes[0].EstimateCode, QString::fromUtf8("ő"));
    // A distributor carries six loss values, and in its size the circuit count 3 precedes the
    // diameters 25, 20, 0. Both differ from the narrowing above, which has two values and no
    // count.
    PutRecord(DeviceDBType::PointResist, QStringLiteral("F1"),
              OldBody().Short(1).String("").String("Oszt\xF3 %s").Short(PointResistDistributor).Float(1).Float(2)
                  .Float(3).Float(4).Float(5).Float(6).Short(0).Short(1).String("3").String("").Short(3).Short(25)
                  .Short(20).Short(0).String("").Bytes());
    auto f1 = Stored<PointResistDBItem>(QStringLiteral("F1"));
    EXPECT_EQ(f1->NameBase.GetText(), QString::fromUtf8("Osztó %s"));
    EXPECT_EQ(f1->Sizes[0].NumOfRounds, 3);
    EXPECT_EQ(f1->Zeta[5], 6);

    // Resistance version 1 with the cooling flag holds no cooling value of
    // the family: the family's own value stands for it. Its sizes carry
    // their cooling values as the flags say.
    PutRecord(DeviceDBType::Resist, QStringLiteral("R1"),
              OldBody().Short(1).String("").String("Sz\xFBr\xF5").Short(ResistItemKv).Float(4)
                  .Short(ResistHasUniqueValues | ResistHasCoolingValues).Short(1).Short(1).String("DN15").String("")
                  .Short(15).Float(3).Float(2).Short(1).String("").Bytes());
    auto r1 = Stored<ResistDBItem>(QStringLiteral("R1"));
    EXPECT_EQ(r1->NameBase.GetText(), QString::fromUtf8("Szűrő"));
    EXPECT_TRUE(r1->HasCoolingValues());
    // The record holds one family value, 4, and it answers for cooling too. The size has its own
    // pair, 3 and then 2, followed by the mark that the cooling value is present; asked for
    // cooling it therefore gives 2.
    EXPECT_EQ(r1->DefaultValueForCooling, 4);
    EXPECT_EQ(r1->Sizes[0].GetValue(true), 2);
    // Version 2 stores it; a mode of 3 or more reads as zeta.
    PutRecord(DeviceDBType::Resist, QStringLiteral("R2"),
              OldBody().Short(2).String("").String("").Short(7).Float(4).Short(ResistHasCoolingValues).Short(0)
                  .Float(6).Short(1).String("DN15").String("").Short(15).String("").Bytes());
    auto r2 = Stored<ResistDBItem>(QStringLiteral("R2"));
    // In this version the cooling value 6 stands after the listing flag and before the number of
    // sizes. The flag for unique values is not set, so the size goes from its DN directly to the
    // estimate code.
    EXPECT_EQ(r2->DefaultValueForCooling, 6);
    EXPECT_EQ(r2->ResistMode, ResistItemZeta);
    // Version 0: no name base.
    PutRecord(DeviceDBType::Resist, QStringLiteral("R0"),
              OldBody().Short(0).String("http").Short(ResistItemDp).Float(1500).Short(0).Short(0).Short(0).Bytes());
    // A family with a size count of 0 is a valid record: it loads without an error and has just
    // its own value.
    auto r0 = Stored<ResistDBItem>(QStringLiteral("R0"));
    EXPECT_EQ(r0->DefaultValue, 1500);
    EXPECT_EQ(r0->GetHomePage(), QStringLiteral("http"));

    // Insulation version 0.
    PutRecord(DeviceDBType::Isolation, QStringLiteral("I0"),
              OldBody().Short(0).String("").String("Cs\xF5h\xE9j %s").Float(0.04f).Short(1).String("22")
                  .Float(22).Float(13).String("").Bytes());
    auto i0 = Stored<IsolationDBItem>(QStringLiteral("I0"));
    EXPECT_EQ(i0->NameBase.GetText(), QString::fromUtf8("Csőhéj %s"));
    EXPECT_EQ(i0->Sizes[0].Thickness, 13);

    // One case for a version number outside what a reader knows. The text is the complete message
    // expected, with the version and the name of the item class.
    struct Refused {
        qint16 type;
        qint16 version;
        const char *text;
    };
    for (const Refused &r : {Refused{DeviceDBType::DiffPressController, 2, "version 2 [DiffPressControllerDBItem]"},
                             Refused{DeviceDBType::PointResist, 3, "version 3 [PointResistDBItem]"},
                             Refused{DeviceDBType::PointResist, -1, "version -1 [PointResistDBItem]"},
                             Refused{DeviceDBType::Resist, 4, "version 4 [ResistDBItem]"},
                             Refused{DeviceDBType::Isolation, 2, "version 2 [IsolationDBItem]"}}) {
        // The body holds the version and nothing more. The message about the version can appear
        // only if the reader checks it before reading on; otherwise the end of the data would be
        // reported instead.
        PutRecord(r.type, QStringLiteral("new"), OldBody().Short(r.version).Bytes());
        std::unique_ptr<DeviceDBItem> item = CreateDeviceDBItem(r.type, QStringLiteral("new"));
        EXPECT_EQ(ErrorOf([&] { item->Load(Store()); }), QString::fromLatin1(r.text));
    }
}

TEST_F(FittingItemsTest, OldTextVersionsReadWhatTheyHold)
{
    // A fitting of text version 0 has no name base; a resistance of version
    // 1 or 3 no cooling values, so its cooling flag is dropped; a controller
    // and an insulation of version 0 read as version 1.
    const CatalogueLoadResult result = LoadText(
        "\"PRESIST\" 0\r\n2020 1 1\r\n\"P\"\r\n\"F\"\r\n\"\" 0 0.3 0.5 1 1\r\n\"25/20\" \"\" 25 20 \"\"\r\n"
        "\"KALVEND32RESIST\" 1\r\n2020 1 1\r\n\"P\"\r\n\"R1\"\r\n\"\" \"B %s\" \"Kvs\" 2 3 0 1\r\n"
        "\"A\" \"\" 15 1.5 \"\"\r\n"
        "\"KALVEND32RESIST\" 3\r\n2020 1 1\r\n\"P\"\r\n\"R3\"\r\n\"\" \"B %s\" \"Kvs\" 2 3 0 1\r\n"
        "\"A\" \"\" 15 1.5 \"\"\r\n"
        "\"KALVEND32DIFFPRESSCONTROLLER\" 0\r\n2020 1 1\r\n\"P\"\r\n\"C\"\r\n\"\" \"C %s\" 5000 20000 1\r\n"
        "\"DN15\" 15 0.5 2 0.2 2 1 0.1 0 0 0 0 0 \"\"\r\n"
        "\"KALVEND32ISOLATION\" 0\r\n2020 1 1\r\n\"P\"\r\n\"I\"\r\n\"\" \"I %s\" 0.04 1\r\n\"22\" 22 13 \"\"\r\n");
    // The source above puts five items of four kinds into one file, old versions next to each
    // other. Each row must be consumed exactly, because a value too many or too few would be taken
    // as part of the next item.
    ASSERT_TRUE(result.Ok()) << qPrintable(result.Problems.join(QLatin1Char('\n')));
    EXPECT_EQ(result.Items, 5);
    auto f = Stored<PointResistDBItem>(QStringLiteral("F"));
    EXPECT_TRUE(f->NameBase.GetText().isEmpty());
    EXPECT_EQ(f->Sizes[0].DN[0], 25);
    // The fitting's row reads: home page, kind 0, loss values 0.3 and 0.5, listing 1, one size.
    // The two ones at its end are different fields, and Listing is the first of them.
    EXPECT_EQ(f->Listing, 1);
    for (const char *name : {"R1", "R3"}) {
        auto r = Stored<ResistDBItem>(QString::fromLatin1(name));
        EXPECT_EQ(r->ResistMode, ResistItemKv) << name;
        EXPECT_TRUE(r->HasUniqueValues()) << name;
        // The rows give the flags as 3, but a size row has a single value, 1.5, before its
        // estimate code. If the cooling flag were kept, the item would claim cooling values that
        // the text does not hold.
        EXPECT_FALSE(r->HasCoolingValues()) << name;
        EXPECT_EQ(r->Sizes[0].UniqueValue, 1.5f) << name;
    }
    // Exact comparison works here because reading the decimal 0.1 gives the nearest float, which
    // is what the literal 0.1f is too.
    EXPECT_EQ(Stored<DiffPressControllerDBItem>(QStringLiteral("C"))->Sizes[0].PolinomValue[0], 0.1f);
    EXPECT_EQ(Stored<IsolationDBItem>(QStringLiteral("I"))->ThermalCond, 0.04f);
}

TEST_F(FittingItemsTest, AResistanceWithCoolingValuesKeepsThemThroughTheTextForm)
{
    // The text form's cooling version carries the family's and the sizes'
    // cooling values; an item without them is written in the older version.
    std::unique_ptr<ResistDBItem> cooling = SampleResist(ResistItemKv, ResistHasUniqueValues | ResistHasCoolingValues);
    TPrintfStringStream text;
    cooling->WriteText(text);
    // The version is chosen by the writer from the item's contents. With cooling values it is 4;
    // the plain sample at the end of the test is written as 1, which has no column for them.
    EXPECT_TRUE(text.Data().startsWith("\"KALVEND32RESIST\" 4\t"));
    ASSERT_TRUE(LoadCatalogueSources(Store(), {WriteTextCatalogue(*cooling, QStringLiteral("r.txt"))}).Ok());
    auto back = Stored<ResistDBItem>(cooling->Name());
    EXPECT_TRUE(back->HasCoolingValues());
    EXPECT_EQ(back->DefaultValueForCooling, 2.75f);
    EXPECT_EQ(back->Sizes[0].GetValue(true), 1.75f);
    // The second size was built without a cooling value. Through the text it must come back as
    // having none, so it answers its own 2.5 and neither 0 nor the family's cooling value 2.75.
    EXPECT_EQ(back->Sizes[1].GetValue(true), 2.5f);
    std::unique_ptr<ResistDBItem> plain = SampleResist(ResistItemZeta, 0);
    TPrintfStringStream text2;
    plain->WriteText(text2);
    EXPECT_TRUE(text2.Data().startsWith("\"KALVEND32RESIST\" 1\t"));
}

// The rows are complete items with no sizes, and just the version or the kind is one that the
// reader does not accept. The error therefore comes from that number and not from a row that is
// too short.
TEST_F(FittingItemsTest, TheTextReadersRefuseVersionsAndKindsTheyDoNotKnow)
{
    struct Case {
        const char *what;
        QByteArray text;
    };
    // Resistance versions have a gap: 1, 3 and 4 are read while 2 is refused like 5, so a check
    // against the highest version alone is not enough. The fitting of kind 5 has an accepted
    // version, which separates the check of the kind from that of the version.
    const Case cases[] = {
        {"resistance 2", "\"KALVEND32RESIST\" 2\r\n2020 1 1\r\n\"P\"\r\n\"R\"\r\n\"\" \"\" \"zeta\" 1 0 0 0\r\n"},
        {"resistance 5", "\"KALVEND32RESIST\" 5\r\n2020 1 1\r\n\"P\"\r\n\"R\"\r\n\"\" \"\" \"zeta\" 1 0 0 0\r\n"},
        {"fitting 3", "\"KALVEND32POINTRESIST\" 3\r\n2020 1 1\r\n\"P\"\r\n\"F\"\r\n\"\" \"\" 0 1 1 0 0\r\n"},
        {"fitting kind 5", "\"KALVEND32POINTRESIST\" 2\r\n2020 1 1\r\n\"P\"\r\n\"F\"\r\n\"\" \"\" 5 1 1 0 0\r\n"},
        {"controller 2", "\"KALVEND32DIFFPRESSCONTROLLER\" 2\r\n2020 1 1\r\n\"P\"\r\n\"C\"\r\n\"\" \"\" 1 2 0\r\n"},
        {"insulation 2", "\"KALVEND32ISOLATION\" 2\r\n2020 1 1\r\n\"P\"\r\n\"I\"\r\n\"\" \"\" 0.04 0\r\n"},
    };
    for (const Case &c : cases) {
        const CatalogueLoadResult result = LoadText(c.text);
        // Fatal, because the next line takes the first problem by index and there must be one.
        ASSERT_EQ(result.Problems.size(), 1) << c.what;
        // The blank after the code belongs to the search text, so a longer code that merely begins
        // with T5 would not pass.
        EXPECT_TRUE(result.Problems[0].contains(QStringLiteral("T5 "))) << c.what << qPrintable(result.Problems[0]);
        EXPECT_EQ(result.Items, 0) << c.what;
    }
}

// The text reader accepts any token that begins with k, z or d in either case. The XML reader is
// stricter: there "kv" is a mode and "Kv" is an error.
TEST_F(FittingItemsTest, TheTextModeFollowsTheFirstLetterOfItsToken)
{
    const struct {
        const char *token;
        qint16 mode;
    } cases[] = {{"kvs", ResistItemKv}, {"K", ResistItemKv}, {"Zeta", ResistItemZeta},
                 {"z", ResistItemZeta}, {"dp", ResistItemDp}, {"Dp", ResistItemDp}};
    for (const auto &c : cases) {
        const CatalogueLoadResult result =
            LoadText(QByteArray("\"KALVEND32RESIST\" 1\r\n2020 1 1\r\n\"P\"\r\n\"R\"\r\n\"\" \"\" \"") + c.token +
                     "\" 2 0 0 1\r\n\"\" \"\" 20 \"\"\r\n");
        ASSERT_TRUE(result.Ok()) << c.token << qPrintable(result.Problems.join(QLatin1Char('\n')));
        // The item is called R in every pass and the store is not emptied between them. Where the
        // expected mode changes from one row to the next, this also shows that a later load
        // replaces the earlier record.
        EXPECT_EQ(Stored<ResistDBItem>(QStringLiteral("R"))->ResistMode, c.mode) << c.token;
    }
}

TEST_F(FittingItemsTest, TheXmlReadersRefuseWhatTheirElementsLack)
{
    // The size element is left open, so that each case can add its own number of coefficients and
    // then close it.
    const QByteArray controllerSize = "<DiffPressControllerSubType><SizeName>DN15</SizeName><DN>15</DN>"
                                      "<kvLimitMin>0.2</kvLimitMin><kvLimitMax>2</kvLimitMax>";
    // Holds five coefficient elements. The first case uses it as it stands and the second adds two
    // more, giving seven, so the accepted count of six is approached from both sides.
    const QByteArray six = "<PolinomValue>0.1</PolinomValue><PolinomValue>0</PolinomValue><PolinomValue>0"
                           "</PolinomValue><PolinomValue>0</PolinomValue><PolinomValue>0</PolinomValue>";
    struct Case {
        const char *what;
        QByteArray xml;
        const char *error;
    };
    // Each message must name what the user can look up: the size for a wrong number of
    // coefficients, item and path for an absent name base, the refused word for an unknown kind or
    // mode. For the tee's size it is the full name "Teljes" and not the size name "A". A size
    // without a name has nothing to quote, so the code stands alone.
    const Case cases[] = {
        {"five coefficients",
         "<KalvendDBDiffPressController>" + FittingXmlHeader("C") + "<NameBase>\"C %s\"</NameBase>" + controllerSize + six +
             "</DiffPressControllerSubType></KalvendDBDiffPressController>",
         "X6 DN15"},
        {"seven coefficients",
         "<KalvendDBDiffPressController>" + FittingXmlHeader("C") + "<NameBase>\"C %s\"</NameBase>" + controllerSize + six +
             "<PolinomValue>0</PolinomValue><PolinomValue>0</PolinomValue></DiffPressControllerSubType>"
             "</KalvendDBDiffPressController>",
         "X6 DN15"},
        {"controller without a name base",
         "<KalvendDBDiffPressController>" + FittingXmlHeader("C") + "</KalvendDBDiffPressController>", "X11 C P"},
        {"fitting without a kind", "<KalvendDBPointResist Type=\"elbow\">" + FittingXmlHeader("F") + "</KalvendDBPointResist>",
         "X17 elbow"},
        {"three zeta values of a narrowing",
         "<KalvendDBPointResist Type=\"restrict\">" + FittingXmlHeader("F") +
             "<ResistValue>1</ResistValue><ResistValue>1</ResistValue><ResistValue>1</ResistValue>"
             "</KalvendDBPointResist>",
         "X7 F"},
        {"one zeta value of a narrowing",
         "<KalvendDBPointResist Type=\"restrict\">" + FittingXmlHeader("F") + "<ResistValue>1</ResistValue></KalvendDBPointResist>",
         "X7 F"},
        {"two diameters of a tee",
         "<KalvendDBPointResist Type=\"T\">" + FittingXmlHeader("F") +
             "<PointResistSubType><SizeName>A</SizeName><FullName>Teljes</FullName><DN>20</DN><DN>15</DN>"
             "</PointResistSubType></KalvendDBPointResist>",
         "X8 Teljes"},
        {"resistance without a mode", "<KalvendDBResist ResistMode=\"Kv\">" + FittingXmlHeader("R") + "</KalvendDBResist>",
         "X17 Kv"},
        {"insulation without a name base",
         "<KalvendDBIsolation>" + FittingXmlHeader("I") + "<ThermalCond>0.04</ThermalCond></KalvendDBIsolation>", "X11 I P"},
        {"insulation size without a name",
         "<KalvendDBIsolation>" + FittingXmlHeader("I") + "<NameBase>\"I\"</NameBase><IsolationSubType><d2max>22</d2max>"
             "</IsolationSubType></KalvendDBIsolation>",
         "X12"},
    };
    for (const Case &c : cases) {
        const CatalogueLoadResult result = LoadXmlText(c.xml);
        ASSERT_EQ(result.Problems.size(), 1) << c.what;
        EXPECT_TRUE(result.Problems[0].contains(QString::fromLatin1(c.error)))
            << c.what << ": " << qPrintable(result.Problems[0]);
        // An item with an error is dropped as a whole and does not count as loaded, even where the
        // faulty part is one of its sizes.
        EXPECT_EQ(result.Items, 0) << c.what;
    }
}

TEST_F(FittingItemsTest, XmlDetailsOfFittingsAndResistances)
{
    // A circuit count in a tee's size is read and kept; "yes" is not "Yes";
    // an item without a name base has none, and a size without a full name
    // takes its name from the name base, a size the item lacks from the
    // item's name.
    const CatalogueLoadResult result = LoadXmlText(
        "<KalvendDBPointResist Type=\"T\" Listing=\"yes\">" + FittingXmlHeader("Tee") +
        "<ResistValue>1</ResistValue><ResistValue>2</ResistValue><ResistValue>3</ResistValue>"
        "<ResistValue>4</ResistValue><ResistValue>5</ResistValue><ResistValue>6</ResistValue>"
        "<PointResistSubType><SizeName>20-15-20</SizeName><NumOfRounds>4</NumOfRounds><DN>20</DN><DN>15</DN>"
        "<DN>20</DN><EstimateCode>T1</EstimateCode></PointResistSubType></KalvendDBPointResist>"
        "<KalvendDBResist ResistMode=\"kv\" HasUniqueValues=\"Yes\" HasCoolingValues=\"Yes\" Listing=\"Yes\">" +
        FittingXmlHeader("Res") + "<DefaultValue>3</DefaultValue><DefaultValueForCooling>2</DefaultValueForCooling>"
        "<ResistSubType><SizeName>A</SizeName><DN>20</DN><UniqueValue>1.5</UniqueValue>"
        "<UniqueValueForCooling>1.25</UniqueValueForCooling></ResistSubType>"
        "<ResistSubType><SizeName>B</SizeName><DN>25</DN><UniqueValue>2.5</UniqueValue></ResistSubType>"
        "</KalvendDBResist>");
    ASSERT_TRUE(result.Ok()) << qPrintable(result.Problems.join(QLatin1Char('\n')));
    ASSERT_EQ(result.Items, 2);
    auto tee = Stored<PointResistDBItem>(QStringLiteral("Tee"));
    // The attribute is compared exactly: "yes" leaves the flag at 0, while "Yes" on the resistance
    // in the same document sets it to 1.
    EXPECT_EQ(tee->Listing, 0);
    EXPECT_EQ(tee->Sizes[0].NumOfRounds, 0); // not stored for a tee
    EXPECT_TRUE(tee->NameBase.GetText().isEmpty());
    // The loss values are taken in the order of their elements, so the sixth one, 6, ends at index
    // 5.
    EXPECT_EQ(tee->Zeta[5], 6);
    // With an empty name base the name of a known size is the size text alone. For a size the item
    // does not have, the item's name is put in front, with no separator: "Tee" and "nincs" give
    // "Teenincs".
    EXPECT_EQ(tee->GetFullName(QStringLiteral("20-15-20")), QStringLiteral("20-15-20"));
    EXPECT_EQ(tee->GetFullName(QStringLiteral("nincs")), QStringLiteral("Teenincs"));
    EXPECT_EQ(tee->GetEstimateCode(QStringLiteral("20-15-20")), QStringLiteral("T1"));
    auto res = Stored<ResistDBItem>(QStringLiteral("Res"));
    EXPECT_EQ(res->Listing, 1);
    EXPECT_EQ(res->DefaultValueForCooling, 2);
    EXPECT_EQ(res->Sizes[0].GetValue(true), 1.25f);
    // The second size has no element for a cooling value. It gives 2.5 for both questions,
    // although the family has a cooling value of 2.
    EXPECT_EQ(res->Sizes[1].GetValue(true), 2.5f);
    EXPECT_EQ(res->Sizes[1].GetValue(false), 2.5f);
}

// Every case is refused in all three forms, with the same text naming the item, the size where
// there is one, and the field. The check thus holds for records already in the database as well as
// for new catalogues.
TEST_F(FittingItemsTest, ValuesTheCalculationsWouldDivideByAreRefusedNamingTheItem)
{
    struct Case {
        const char *what;
        std::function<std::unique_ptr<DeviceDBItem>()> build;
        const char *refused;
    };
    // Each case builds a valid sample and sets one field to 0, so the refusal can have no other
    // cause. A new check of this sort needs one row here and is then tried in the three forms.
    const Case cases[] = {
        {"controller opening of kv 0",
         [] {
             auto c = SampleController();
             // The second size is damaged and the first left valid, so the check has to go through
             // all sizes. The message must begin with DN20, the name of the second.
             c->Sizes[1].kvLimitMin = 0;
             return std::unique_ptr<DeviceDBItem>(std::move(c));
         },
         "DN20: kvLimitMin = 0"},
        {"tee diameter 0",
         [] {
             auto f = SampleFitting(PointResistT);
             // Index 2 is reported as DN3: the message counts the diameters from one.
             f->Sizes[0].DN[2] = 0;
             return std::unique_ptr<DeviceDBItem>(std::move(f));
         },
         "S0: DN3 = 0"},
        {"resistance kv 0",
         [] {
             auto r = SampleResist(ResistItemKv, 0);
             r->DefaultValue = 0;
             return std::unique_ptr<DeviceDBItem>(std::move(r));
         },
         "kv = 0"},
        {"resistance size kv 0",
         [] {
             auto r = SampleResist(ResistItemKv, ResistHasUniqueValues);
             // With unique values the sizes' own kv is what is divided by, so it is checked
             // although the family's value, 2.5, is valid.
             r->Sizes[1].UniqueValue = 0;
             return std::unique_ptr<DeviceDBItem>(std::move(r));
         },
         "DN20: kv = 0"},
        {"resistance cooling kv 0",
         [] {
             auto r = SampleResist(ResistItemKv, ResistHasCoolingValues);
             r->DefaultValueForCooling = 0;
             return std::unique_ptr<DeviceDBItem>(std::move(r));
         },
         "kv (cooling) = 0"},
        {"zeta resistance of DN 0",
         [] {
             auto r = SampleResist(ResistItemZeta, 0);
             // The size keeps its name "DN15" while its diameter becomes 0. The expected text
             // "DN15: DN = 0" therefore shows the name first and the faulty field after it.
             r->Sizes[0].DN = 0;
             return std::unique_ptr<DeviceDBItem>(std::move(r));
         },
         "DN15: DN = 0"},
        {"insulation k = 0",
         [] {
             auto i = SampleIsolation();
             i->ThermalCond = 0;
             return std::unique_ptr<DeviceDBItem>(std::move(i));
         },
         "ThermalCond = 0"},
    };
    enum Form { StoreForm, TextForm, XmlForm };
    for (const Case &c : cases) {
        for (Form form : {StoreForm, TextForm, XmlForm}) {
            SCOPED_TRACE(std::string(c.what) + " form " + std::to_string(form));
            std::unique_ptr<DeviceDBItem> item = c.build();
            // The common beginning of the message is built from the item's own name; the table
            // holds just the part that differs.
            const QString expected = QStringLiteral("refused ") + item->Name() + QStringLiteral(": ") +
                                     QString::fromUtf8(c.refused);
            if (form == StoreForm) {
                // A record written before the check: refused when it is loaded.
                PutRecord(item->Type, item->Name(), StreamBytes(*item));
                std::unique_ptr<DeviceDBItem> back = CreateDeviceDBItem(item->Type, item->Name());
                EXPECT_EQ(ErrorOf([&] { back->Load(Store()); }), expected);
            } else {
                const QString file = form == TextForm ? WriteTextCatalogue(*item, QStringLiteral("c.txt"))
                                                      : WriteXmlCatalogue(*item, QStringLiteral("c.xml"));
                const CatalogueLoadResult result = LoadCatalogueSources(Store(), {file});
                // The loader does not throw for a refused item. It adds the message to its list of
                // problems, and the record must not be in the store afterwards.
                ASSERT_EQ(result.Problems.size(), 1);
                EXPECT_TRUE(result.Problems[0].contains(expected)) << qPrintable(result.Problems[0]);
                EXPECT_FALSE(Store().FindItem(item->Type, item->Name()));
            }
            // The stored form leaves its record under the item's name. If it stayed, the check in
            // the file forms that the item was not stored would find it and fail.
            Store().DeleteAll();
        }
    }
    // A coefficient that is no number: the stream neither writes one (as
    // the text and XML readers refuse it as a number) nor reads one that a
    // damaged record holds.
    std::unique_ptr<DiffPressControllerDBItem> broken = SampleController();
    broken->Sizes[0].PolinomValue[3] = std::numeric_limits<float>::quiet_NaN();
    // Writing has to fail before a record exists, so the error is raised by streaming the item and
    // not by storing it.
    EXPECT_TRUE(ErrorOf([&] { StreamBytes(*broken); }).startsWith(QStringLiteral("IDS_STREAMNOTANUMBER")));
    // The writer refuses to produce the damaged record needed next, so the record is made by hand.
    // A number that occurs nowhere else in the sample is written in the coefficient's place, found
    // by its four bytes and overwritten. 12345.5 is exact as a float, so its bytes are well
    // defined.
    const float marker = 12345.5f;
    broken->Sizes[0].PolinomValue[3] = marker;
    QByteArray record = StreamBytes(*broken);
    const qsizetype at = record.indexOf(QByteArray(reinterpret_cast<const char *>(&marker), 4));
    // Without this check a marker that is not found would give position -1 to the replacement
    // below.
    ASSERT_GE(at, 0);
    // The bit pattern of a quiet NaN in a 32-bit IEEE float. Marker and pattern are both copied
    // from memory, so they have the same byte order and the exchange leaves the record's length
    // and layout as they were.
    const quint32 nan = 0x7FC00000u;
    record.replace(at, 4, QByteArray(reinterpret_cast<const char *>(&nan), 4));
    PutRecord(broken->Type, broken->Name(), record);
    DiffPressControllerDBItem back(broken->Name(), QString());
    EXPECT_TRUE(ErrorOf([&] { back.Load(Store()); }).contains(QStringLiteral("IDS_STREAMNOTANUMBER")));
}

// --- Controller --------------------------------------------------------------------

DiffPressControllerSubType ControllerSize(std::array<float, 6> c, float limitMin = 0.5f, float limitMax = 4)
{
    // Sets just what the characteristic and the opening search need: the two limits of the opening
    // and the six coefficients, lowest power first. Fields such as kvMax or DN are filled in by
    // the tests that use them.
    DiffPressControllerSubType s;
    s.SizeName = Hun(QStringLiteral("S"));
    s.kvLimitMin = limitMin;
    s.kvLimitMax = limitMax;
    s.PolinomValue = c;
    return s;
}

TEST(DiffPressController, TheCharacteristicIsThePolynomialInWholePascalsNeverBelowZero)
{
    // The polynomial gives bar, and the result is in pascals with the offset added. For example
    // 0.05 + 0.01 * 2 = 0.07 bar is 7000, and 500 more is 7500. The last row uses the fifth power
    // alone: 0.001 * 32 = 0.032 bar, or 3200. With the offset -12000 the sum would be -2000 and is
    // held at 0.
    const struct {
        std::array<float, 6> c;
        double kv, offset, expected;
    } cases[] = {
        {{0.1f, 0, 0, 0, 0, 0}, 0.5, 0, 10000},
        {{0.1f, 0, 0, 0, 0, 0}, 3.7, 0, 10000},
        {{0.1f, 0, 0, 0, 0, 0}, 1, -12000, 0},
        {{0.05f, 0.01f, 0, 0, 0, 0}, 2, 500, 7500},
        {{0, 0, 0, 0, 0, 0.001f}, 2, 0, 3200},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ControllerSize(c.c).GetCharacteristic(c.kv, c.offset), c.expected) << c.kv << " " << c.offset;
    // The controller's own loss (v / kv)² comes on top.
    EXPECT_EQ(ControllerSize({0.1f, 0, 0, 0, 0, 0}).TotalPressure(2, 100, 0), 12500);
}

// The search returns a pressure, not an opening: the characteristic at the kv it has found. In the
// first check there is no flow and so no own loss, which makes the answer equal to the target
// within the 1 Pa allowed for halving.
TEST(DiffPressController, TheOpeningSearchHalvesTheAllowedRange)
{
    // P falls by 0.02 bar per kv: from 9000 Pa at kv 0.5 to 2000 at kv 4;
    // without own loss the target 5000 Pa lies at kv 2.5.
    const DiffPressControllerSubType s = ControllerSize({0.1f, -0.02f, 0, 0, 0, 0});
    bool reachable = true;
    EXPECT_NEAR(s.FindOpening(5000, 0, 0, reachable), 5000, 1);
    EXPECT_TRUE(reachable);
    // Outside the range the flag is cleared and the answer is 0.
    for (double target : {9500.0, 1500.0}) {
        // Set to true again before each call, so that a false afterwards comes from this call and
        // not from the one before.
        reachable = true;
        EXPECT_EQ(s.FindOpening(target, 0, 0, reachable), 0) << target;
        EXPECT_FALSE(reachable) << target;
    }
    // One opening only: the characteristic there.
    const DiffPressControllerSubType one = ControllerSize({0.1f, -0.02f, 0, 0, 0, 0}, 2, 2);
    reachable = true;
    // With both limits at kv 2 there is no range to halve. The target is 6000 + (50 / 2)² = 6625,
    // and the answer is 6000, the characteristic without the controller's own loss.
    EXPECT_EQ(one.FindOpening(one.TotalPressure(2, 50, 0), 50, 0, reachable), 6000);
    EXPECT_TRUE(reachable);
}

// The questions about a size take its name. For a name the item lacks they give a neutral answer:
// an empty text, 0, or the pressure that was passed in, depending on the question. Callers get no
// error in that case.
TEST(DiffPressController, TheItemLooksItsSizesUpByName)
{
    DiffPressControllerDBItem item(QStringLiteral("C"), QString());
    item.NameBase = Hun(QStringLiteral("Szabályzó"));
    item.PressureMin = 5000;
    for (float kvMax : {2.5f, 4.5f, 6.3f}) {
        // The characteristic is a constant 0.2 bar, or 20000 Pa at any opening, so the pressures
        // checked below can be added up by hand.
        DiffPressControllerSubType s = ControllerSize({0.2f, 0, 0, 0, 0, 0});
        s.SizeName = Hun(QStringLiteral("K%1").arg(kvMax));
        s.kvMax = kvMax;
        s.DN = qint16(kvMax * 10);
        s.EstimateCode = QStringLiteral("E%1").arg(kvMax);
        item.Sizes.push_back(s);
    }
    // A kv equal to a size's kvMax still belongs to that size. A demand of 10, above all three,
    // gets the largest one, so the answer alone does not say that the demand is covered; an item
    // without sizes gives an empty text.
    EXPECT_EQ(item.FindSizeForKv(4.5), QStringLiteral("K4.5"));
    EXPECT_EQ(item.FindSizeForKv(1), QStringLiteral("K2.5"));
    EXPECT_EQ(item.FindSizeForKv(10), QStringLiteral("K6.3"));
    EXPECT_TRUE(DiffPressControllerDBItem(QStringLiteral("E"), QString()).FindSizeForKv(1).isEmpty());
    EXPECT_EQ(item.GetNextSize(QStringLiteral("K2.5")), QStringLiteral("K4.5"));
    // The neighbours follow the order of Sizes and do not wrap round: after the last and before
    // the first the answer is empty.
    EXPECT_TRUE(item.GetNextSize(QStringLiteral("K6.3")).isEmpty());
    EXPECT_TRUE(item.GetPreviousSize(QStringLiteral("K2.5")).isEmpty());
    EXPECT_EQ(item.GetPreviousSize(QStringLiteral("K6.3")), QStringLiteral("K4.5"));
    EXPECT_TRUE(item.GetNextSize(QStringLiteral("x")).isEmpty());
    EXPECT_EQ(item.GetSizeDN(QStringLiteral("K4.5")), 45);
    EXPECT_EQ(item.GetSizeDN(QStringLiteral("x")), 0);
    EXPECT_EQ(item.GetEstimateCode(QStringLiteral("K6.3")), QStringLiteral("E6.3"));
    EXPECT_EQ(item.GetFullName(QStringLiteral("K2.5")), QString::fromUtf8("SzabályzóK2.5"));
    // 20000 + 20000 - 5000 - 3000.
    EXPECT_EQ(item.GetBasePressure(QStringLiteral("K2.5"), 20000, 3000), 32000);
    EXPECT_EQ(item.GetBasePressure(QStringLiteral("x"), 20000, 3000), 0);
    EXPECT_EQ(item.GetPressureAtKv(QStringLiteral("x"), 1, 12345), 12345);
    // Set to 15000 Pa, 10000 above the lowest setting: 20000 + 10000.
    EXPECT_EQ(item.GetPressureAtKv(QStringLiteral("K2.5"), 1, 15000), 30000);
    bool reachable = true;
    // For an unknown size the set pressure 777 is returned unchanged. For a known one a target of
    // 100000, far above the constant 20000, cannot be reached: the answer is 0 and the flag is
    // cleared.
    EXPECT_EQ(item.GetPressureForTarget(QStringLiteral("x"), 1000, 0, 777, reachable), 777);
    EXPECT_EQ(item.GetPressureForTarget(QStringLiteral("K2.5"), 100000, 0, 5000, reachable), 0);
    EXPECT_FALSE(reachable);
}

// --- Fitting size choice -------------------------------------------------------------

class FittingChoiceTest : public ::testing::Test {
protected:
    // The languages are installed in the constructor's body, when all members exist. Names such as
    // Hun texts can then be read in the tests of this fixture without a database behind them.
    FittingChoiceTest() { languages.Install(); }

    // Makes a fitting in memory with the given kind and sizes. All of them are called "Fam"; a
    // test that needs the name sets ItemName afterwards.
    static std::unique_ptr<PointResistDBItem> Family(PointResistType type, const std::vector<PointResistSubType> &sizes)
    {
        auto f = std::make_unique<PointResistDBItem>(QStringLiteral("Fam"), QString());
        f->ElementType = type;
        f->Sizes = sizes;
        return f;
    }
    // Stands in for the program's cache: FindSizeName asks it for a reducer family by name and
    // gets a null pointer for an unknown one. It captures the fixture, and the pointers it returns
    // are owned by the map, so neither may be used after the fixture is gone.
    PointResistDBItem::ReducerLookup Lookup()
    {
        return [this](const QString &name) -> const PointResistDBItem * {
            const auto found = reducers.find(name);
            return found == reducers.end() ? nullptr : found->second.get();
        };
    }
    // Makes a family with one size per pair, larger diameter first: {25, 20} becomes "25/20" with
    // estimate code "F-25/20". The kind is a parameter so that a family which is not a narrowing
    // can be offered as reducers too.
    void AddReducers(const QString &name, PointResistType type, const QList<std::pair<qint16, qint16>> &pairs)
    {
        std::vector<PointResistSubType> sizes;
        for (const auto &[a, b] : pairs)
            sizes.push_back(FittingSize(QStringLiteral("%1/%2").arg(a).arg(b), {a, b, 0, 0}));
        auto item = Family(type, sizes);
        item->ItemName = Hun(name);
        item->NameBase = Hun(QString::fromUtf8("Szűkítő %s"));
        reducers[name] = std::move(item);
    }

    // Declared before the languages, so it is built first and destroyed last, and the languages
    // live entirely within it.
    ScopedProgramState state;
    TestLanguages languages;
    std::map<QString, std::unique_ptr<PointResistDBItem>> reducers;
};

TEST_F(FittingChoiceTest, ExactSizesFollowTheArrangementsOfTheirKind)
{
    struct Case {
        const char *what;
        PointResistType type;
        std::array<qint16, 4> size;
        qint16 rounds;
        PointResistRequired required;
        bool match;
    };
    // For the distributors the key is trunk, largest outlet, through pipe, connection mode and
    // number of pipes. With 4 pipes mode 0 asks for 3 circuits, mode 1 for 4 and mode 2 for 2. In
    // mode 1 the size has no trunk diameter and the key's trunk has to equal the outlet: 20
    // matches, 25 does not. Tees and crosses may be turned end to end but keep their legs in
    // place, while a Y accepts any order.
    const Case cases[] = {
        {"narrowing", PointResistNarrowing, {25, 20}, 0, {25, 20}, true},
        {"narrowing turned", PointResistNarrowing, {25, 20}, 0, {20, 25}, true},
        {"narrowing other", PointResistNarrowing, {25, 20}, 0, {25, 15}, false},
        {"tee 20-15-20", PointResistT, {20, 15, 20}, 0, {20, 15, 20}, true},
        {"tee 25-15-20 on 25-15-20", PointResistT, {25, 15, 20}, 0, {25, 15, 20}, true},
        {"tee 20-15-25 on 25-15-20", PointResistT, {20, 15, 25}, 0, {25, 15, 20}, true},
        {"tee 20-15-20 on 25-15-20", PointResistT, {20, 15, 20}, 0, {25, 15, 20}, false},
        {"tee leg differs", PointResistT, {20, 20, 15}, 0, {20, 15, 20}, false},
        {"Y any order", PointResistY, {32, 25, 20}, 0, {20, 32, 25}, true},
        {"Y other", PointResistY, {32, 25, 20}, 0, {20, 32, 32}, false},
        {"cross 32-20-25-20", PointResistCross, {32, 20, 25, 20}, 0, {32, 20, 25, 20}, true},
        {"cross 25-20-32-20", PointResistCross, {25, 20, 32, 20}, 0, {32, 20, 25, 20}, true},
        {"cross 32-25-20-20", PointResistCross, {32, 25, 20, 20}, 0, {32, 20, 25, 20}, false},
        {"distributor mode 0, 4 pipes", PointResistDistributor, {32, 20, 0}, 3, {32, 20, 0, 0, 4}, true},
        {"distributor mode 0, wrong count", PointResistDistributor, {32, 20, 0}, 2, {32, 20, 0, 0, 4}, false},
        {"distributor mode 1", PointResistDistributor, {0, 20, 0}, 4, {20, 20, 0, 1, 4}, true},
        {"distributor mode 1, trunk differs", PointResistDistributor, {0, 20, 0}, 4, {25, 20, 0, 1, 4}, false},
        {"distributor mode 2, 4 pipes", PointResistDistributor, {32, 20, 32}, 2, {32, 20, 32, 2, 4}, true},
        {"distributor mode 2, through differs", PointResistDistributor, {32, 20, 25}, 2, {32, 20, 32, 2, 4}, false},
        {"distributor mode 3", PointResistDistributor, {32, 20, 0}, 3, {32, 20, 0, 3, 4}, false},
    };
    for (const Case &c : cases) {
        const PointResistSubType size = FittingSize(QStringLiteral("S"), c.size, c.rounds);
        EXPECT_EQ(PointResistDBItem::ExactMatch(size, c.type, c.required), c.match) << c.what;
        // The same through the item, which answers the first exact size.
        auto family = Family(c.type, {FittingSize(QStringLiteral("other"), {99, 99, 99, 99}, 9), size});
        PointResistWithReducers record;
        // The decoy "other" stands first in the family with diameters of 99 and 9 circuits, so an
        // item that simply answered its first size would fail. No reducer family is named, hence
        // the record must stay without reducers whether or not the size matches.
        EXPECT_EQ(family->FindSizeName(c.required, nullptr, QString(), &record, Lookup()),
                  c.match ? QStringLiteral("S") : QString())
            << c.what;
        EXPECT_EQ(record.GetReducerCount(), 0) << c.what;
    }
}

TEST_F(FittingChoiceTest, ALargerTeeIsFittedWithReducers)
{
    // The node 20-15-20 on a 25-20-25 tee needs 25/20 at both ends of the run and 20/15 on the
    // leg. "Red" has both sizes; "Short" lacks 20/15, so one leg cannot be fitted and the tee is
    // rejected as a whole.
    AddReducers(QStringLiteral("Red"), PointResistNarrowing, {{25, 20}, {20, 15}});
    AddReducers(QStringLiteral("Short"), PointResistNarrowing, {{25, 20}});
    AddReducers(QStringLiteral("Tees"), PointResistT, {{25, 20}, {20, 15}});
    auto tees = Family(PointResistT, {FittingSize(QStringLiteral("25-20-25"), {25, 20, 25})});
    const PointResistRequired node{20, 15, 20};
    struct Case {
        const char *reducer;
        bool withRecord;
        const char *size;
        QStringList reducers;
    };
    const Case cases[] = {
        {"Red", true, "25-20-25", {QStringLiteral("25/20"), QStringLiteral("20/15"), QStringLiteral("25/20")}},
        {"Short", true, "", {}},
        {"Tees", true, "", {}},    // reducers must be narrowings
        {"", true, "", {}},         // no reducer family named
        {"missing", true, "", {}},  // nor found
        {"Red", false, "", {}},     // nowhere to keep the reducers
    };
    for (const Case &c : cases) {
        PointResistWithReducers record;
        // An old name is placed in the record first, so the later check for "Red" shows that a
        // successful search writes the family it used.
        record.ReducerItemName = QStringLiteral("old");
        const QString size = tees->FindSizeName(node, nullptr, QString::fromLatin1(c.reducer),
                                                c.withRecord ? &record : nullptr, Lookup());
        EXPECT_EQ(size, QString::fromLatin1(c.size)) << c.reducer;
        if (!c.withRecord)
            continue;
        EXPECT_EQ(record.ReducerSizes, c.reducers) << c.reducer;
        if (c.reducers.isEmpty()) {
            EXPECT_EQ(record.Factor, 1) << c.reducer;
            continue;
        }
        // The product of the three diameter ratios: 1.25 * 1.333 * 1.25, about 2.08. It measures
        // how much wider the tee is than its pipes and decides between candidates with equally
        // many reducers.
        EXPECT_FLOAT_EQ(record.Factor, float(25.0 / 20 * 20.0 / 15 * 25.0 / 20));
        EXPECT_EQ(record.ReducerItemName, QStringLiteral("Red"));
        // The record points into the family's own vector. Changing Sizes or destroying the family
        // while the record is in use would leave this pointer dangling.
        EXPECT_EQ(record.ChosenSize, &tees->Sizes[0]);
        EXPECT_EQ(record.GetReducersText(), QStringLiteral(" + 25/20 + 20/15 + 25/20"));
        const std::vector<PointResistReducerLine> lines = record.BillOfMaterialsLines(Lookup());
        // Two of the reducers are the same size, 25/20, but they are not merged: there is one line
        // per reducer, each line in leg order.
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[1].FullName, QString::fromUtf8("Szűkítő 20/15"));
        EXPECT_EQ(lines[1].ItemName, QStringLiteral("Red"));
        EXPECT_EQ(lines[1].EstimateCode, QStringLiteral("F-20/15"));
        EXPECT_EQ(lines[1].Quantity, 1);
        EXPECT_EQ(lines[1].Kind, 8);
    }
    // A narrowing family gets no reducer candidates.
    auto narrowings = Family(PointResistNarrowing, {FittingSize(QStringLiteral("32/25"), {32, 25})});
    // The family "Red" would have a fitting reducer for the larger end, yet a narrowing is
    // answered by an exact size or not at all, with a record and without one.
    PointResistWithReducers record;
    EXPECT_TRUE(narrowings->FindSizeName({25, 20}, nullptr, QStringLiteral("Red"), &record, Lookup()).isEmpty());
    EXPECT_TRUE(narrowings->FindSizeName({25, 20}, nullptr, QStringLiteral("Red"), nullptr, Lookup()).isEmpty());
}

TEST_F(FittingChoiceTest, FewerReducersWinThenTheSmallerFactorThenTheFirstFound)
{
    AddReducers(QStringLiteral("Red"), PointResistNarrowing, {{25, 20}, {32, 20}, {20, 15}, {32, 25}});
    const PointResistRequired node{20, 20, 20};
    struct Case {
        const char *what;
        std::vector<PointResistSubType> sizes;
        const char *chosen;
        int reducers;
    };
    // In the first two cases the expected size stands second, so its place in the list cannot be
    // the reason for the choice. 32-32-32 needs three reducers against one. 32-20-20 and 25-20-20
    // need one each, with factors 1.6 and 1.25. A and B both give 1.25, and the earlier stays.
    const Case cases[] = {
        {"one reducer beats three",
         {FittingSize(QStringLiteral("32-32-32"), {32, 32, 32}), FittingSize(QStringLiteral("25-20-20"), {25, 20, 20})},
         "25-20-20", 1},
        {"smaller factor of as many",
         {FittingSize(QStringLiteral("32-20-20"), {32, 20, 20}), FittingSize(QStringLiteral("25-20-20"), {25, 20, 20})},
         "25-20-20", 1},
        {"equal factors keep the first",
         {FittingSize(QStringLiteral("A"), {25, 20, 20}), FittingSize(QStringLiteral("B"), {20, 20, 25})}, "A", 1},
    };
    for (const Case &c : cases) {
        auto tees = Family(PointResistT, c.sizes);
        PointResistWithReducers record;
        EXPECT_EQ(tees->FindSizeName(node, nullptr, QStringLiteral("Red"), &record, Lookup()),
                  QString::fromLatin1(c.chosen))
            << c.what;
        EXPECT_EQ(record.GetReducerCount(), c.reducers) << c.what;
    }
    // The arrangement found first stays on a tie: (2,1,0) of A gives the
    // same reducer as (0,1,2).
    PointResistWithReducers best;
    PointResistWithReducers candidate(QStringLiteral("X"), QStringLiteral("Red"));
    candidate.ReducerSizes = {QStringLiteral("a")};
    candidate.Factor = 1.5f;
    // A record without a size yet takes the first candidate offered. After that a candidate has to
    // be strictly better, so the one with the same count and the same factor 1.5 changes nothing,
    // and 1.25 replaces it.
    best.ConsiderCandidate(candidate);
    EXPECT_EQ(best.SizeName, QStringLiteral("X"));
    PointResistWithReducers same(QStringLiteral("Y"), QStringLiteral("Red"));
    same.ReducerSizes = {QStringLiteral("b")};
    same.Factor = 1.5f;
    best.ConsiderCandidate(same);
    EXPECT_EQ(best.SizeName, QStringLiteral("X"));
    same.Factor = 1.25f;
    best.ConsiderCandidate(same);
    EXPECT_EQ(best.SizeName, QStringLiteral("Y"));
    // Resetting keeps the reducer family.
    best.Reset();
    // Size, factor and chosen size go back to their starting values, so the same record can be
    // used for another search with the same reducers.
    EXPECT_TRUE(best.SizeName.isEmpty());
    EXPECT_EQ(best.Factor, 1);
    EXPECT_EQ(best.ChosenSize, nullptr);
    EXPECT_EQ(best.ReducerItemName, QStringLiteral("Red"));
}

TEST_F(FittingChoiceTest, ADistributorWithMixedOutletsTakesReducersOnTheOutlets)
{
    AddReducers(QStringLiteral("Red"), PointResistNarrowing, {{20, 15}, {20, 16}});
    AddReducers(QStringLiteral("Tees"), PointResistT, {{20, 15}});
    // Three circuits with outlets of 20. The key below has 4 pipes in mode 0, which is 4 - 1 = 3
    // circuits, so the size itself matches in every case and the outlets alone decide.
    auto distributors = Family(PointResistDistributor, {FittingSize(QStringLiteral("25/20x3"), {25, 20, 0}, 3)});
    const PointResistRequired node{25, 20, 0, 0, 4};
    struct Case {
        const char *what;
        std::vector<qint16> outlets;
        const char *reducer;
        const char *size;
        QStringList reducers;
    };
    // An outlet equal to the size's 20 needs nothing; a smaller one needs a reducer from 20. In
    // the last case 20/15 is found and 20/12 is not: the answer is empty, but 20/15 stays in the
    // record. A caller must therefore look at the returned size before using the reducers.
    const Case cases[] = {
        {"equal outlets", {20, 20, 20}, "", "25/20x3", {}},
        {"mixed outlets", {20, 15, 16}, "Red", "25/20x3", {QStringLiteral("20/15"), QStringLiteral("20/16")}},
        {"mixed without reducers", {20, 15, 20}, "", "", {}},
        {"mixed with tees", {20, 15, 20}, "Tees", "", {}},
        {"an outlet without a reducer", {20, 15, 12}, "Red", "", {QStringLiteral("20/15")}},
    };
    for (const Case &c : cases) {
        PointResistWithReducers record;
        EXPECT_EQ(distributors->FindSizeName(node, &c.outlets, QString::fromLatin1(c.reducer), &record, Lookup()),
                  QString::fromLatin1(c.size))
            << c.what;
        EXPECT_EQ(record.ReducerSizes, c.reducers) << c.what;
        // The record's own size name stays empty.
        EXPECT_TRUE(record.SizeName.isEmpty()) << c.what;
    }
}

TEST_F(FittingItemsTest, TheReducerFamilyIsTakenFromTheProgramsCache)
{
    // Goes the way the program does: the reducer family is stored in the database, and
    // FindSizeName is called without a lookup, so it has to fetch the family itself.
    std::unique_ptr<PointResistDBItem> reducer = SampleFitting(PointResistNarrowing);
    reducer->Sizes = {FittingSize(QStringLiteral("25/20"), {25, 20}), FittingSize(QStringLiteral("20/15"), {20, 15})};
    reducer->Store(Store());
    PointResistDBItem tees(QStringLiteral("T"), QString());
    tees.ElementType = PointResistT;
    tees.Sizes = {FittingSize(QStringLiteral("25-20-25"), {25, 20, 25})};
    PointResistWithReducers record;
    EXPECT_EQ(tees.FindSizeName({20, 15, 20}, nullptr, reducer->Name(), &record), QStringLiteral("25-20-25"));
    EXPECT_EQ(record.GetReducerCount(), 3);
    // The tee family exists in memory alone and was not stored, so the one item in the cache is
    // the reducer family.
    EXPECT_EQ(PointResistCache().Count(), 1);
    // The same source as in the search above, passed explicitly because this function is given its
    // lookup by the caller.
    const std::vector<PointResistReducerLine> lines = record.BillOfMaterialsLines(&PointResistDBItem::CachedReducer);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].FullName, QStringLiteral("Idom 25/20"));
}

// --- Resistances and insulations ----------------------------------------------------------

TEST_F(FittingItemsTest, ResistanceSizesByNameAndDiameter)
{
    ResistDBItem r(QStringLiteral("R"), QString());
    r.NameBase = Hun(QStringLiteral("Szűrő %s"));
    const auto size = [](const QString &name, qint16 dn, const QString &full = QString()) {
        ResistSubType s;
        s.SizeName = Hun(name);
        if (!full.isEmpty())
            s.FullName = Hun(full);
        s.DN = dn;
        return s;
    };
    const struct {
        std::vector<qint16> dns;
        const char *found;
    } byDN[] = {{{25, 20}, "20"}, {{25, 32}, "25"}, {{15, 32}, ""}};
    // The first diameter is preferred and the second is the fallback. With sizes 25 and 20 the
    // answer is 20 although 25 comes earlier; with 25 and 32 it is 25; with 15 and 32 neither is
    // there and the answer is empty.
    for (const auto &c : byDN) {
        r.Sizes.clear();
        for (qint16 dn : c.dns)
            r.Sizes.push_back(size(QString::number(dn), dn));
        EXPECT_EQ(r.FindSizeByDN(20, 25), QString::fromLatin1(c.found));
    }
    r.Sizes = {size(QString(), 20)};
    QStringList entries;
    // The size has no name and so adds no entry of its own. The list holds just "Auto", and 0 is
    // its index.
    EXPECT_EQ(r.FillSizeCombo(entries, true, QString()), 0);
    EXPECT_EQ(entries, QStringList{QStringLiteral("Auto")});
    // An unnamed size takes the substitute as its size text.
    EXPECT_EQ(r.GetFullName(QString(), QStringLiteral("DN20")), QString::fromUtf8("Szűrő DN20"));
    // For a size the item does not have, the substitute is ignored: the item's name R and the
    // asked text x are joined.
    EXPECT_EQ(r.GetFullName(QStringLiteral("x"), QStringLiteral("DN20")), QStringLiteral("Rx"));
    r.Sizes = {size(QStringLiteral("A"), 20, QStringLiteral("Teljes név"))};
    EXPECT_EQ(r.GetFullName(QStringLiteral("A"), QString()), QString::fromUtf8("Teljes név"));
    // A size without a cooling value answers its own value when cooling.
    ResistSubType plain = size(QStringLiteral("B"), 20);
    plain.UniqueValue = 3;
    // A cooling value is present here, but HasCoolingValue is not set. The mark decides and not
    // the number, so the 7 is ignored.
    plain.UniqueValueForCooling = 7;
    EXPECT_EQ(plain.GetValue(true), 3);
}

TEST_F(FittingItemsTest, AResistanceMadeFromANarrowingTakesItsFirstValueAndDiameters)
{
    std::unique_ptr<PointResistDBItem> narrowing = SampleFitting(PointResistNarrowing);
    narrowing->Zeta = {0.3f, 0.5f};
    narrowing->Listing = 1;
    // Version and Extinct are given values other than 0, so that the comparison below can tell a
    // copied field from one left at its default.
    narrowing->Version = 1;
    narrowing->Extinct = 1;
    ResistDBItem r(narrowing->Name(), narrowing->ItemPath.GetText());
    r.FromPointResist(*narrowing);
    EXPECT_EQ(r.ResistMode, ResistItemZeta);
    // The narrowing has two loss values, 0.3 and 0.5. The resistance has room for one and takes
    // the first; the second is not carried over.
    EXPECT_EQ(r.DefaultValue, 0.3f);
    EXPECT_EQ(r.Flags, 0);
    EXPECT_EQ(r.Listing, 1);
    EXPECT_EQ(r.Version, 1);
    EXPECT_EQ(r.Extinct, 1);
    EXPECT_EQ(r.Date, narrowing->Date);
    EXPECT_EQ(r.NameBase.GetText(), narrowing->NameBase.GetText());
    ASSERT_EQ(r.Sizes.size(), narrowing->Sizes.size());
    for (size_t i = 0; i < r.Sizes.size(); ++i) {
        // The first diameter of each narrowing becomes the DN, so 20/15 turns into DN 20. The
        // sizes keep their order, which makes the comparison by index valid.
        EXPECT_EQ(r.Sizes[i].DN, narrowing->Sizes[i].DN[0]);
        EXPECT_EQ(r.Sizes[i].GetSizeName(), narrowing->Sizes[i].GetSizeName());
        EXPECT_EQ(r.Sizes[i].FullName.GetText(), narrowing->Sizes[i].FullName.GetText());
        EXPECT_EQ(r.Sizes[i].EstimateCode, narrowing->Sizes[i].EstimateCode);
        // With no flags set the sizes hold no values of their own, and the family's 0.3 applies to
        // all of them.
        EXPECT_EQ(r.Sizes[i].UniqueValue, 0);
    }
    // It is a usable item of its own.
    r.Store(Store());
    EXPECT_EQ(Stored<ResistDBItem>(r.Name())->DefaultValue, 0.3f);
}

// The search takes the first size whose d2max is at least the pipe's diameter and does not look
// for the tightest. Catalogues therefore have to list their sizes in ascending order to get the
// thinnest fit.
TEST_F(FittingItemsTest, AnInsulationSizeIsTheFirstInCatalogueOrderThatFits)
{
    IsolationDBItem item(QStringLiteral("I"), QString());
    const auto fill = [&](const std::vector<float> &d2max) {
        item.Sizes.clear();
        for (float d : d2max) {
            IsolationSubType s;
            s.SizeName = Hun(QString::number(d));
            s.d2max = d;
            item.Sizes.push_back(s);
        }
    };
    const struct {
        std::vector<float> sizes;
        float pipe;
        const char *chosen;
    } cases[] = {{{22, 28, 35}, 28, "28"}, {{22, 28, 35}, 29, "35"}, {{22, 28, 35}, 36, ""},
                 {{22, 28, 35}, 10, "22"}, {{35, 22, 28}, 20, "35"}};
    for (const auto &c : cases) {
        fill(c.sizes);
        EXPECT_EQ(item.FindSizeForDiameter(c.pipe), QString::fromLatin1(c.chosen)) << c.pipe;
    }
    // The name base with "%s" takes any size text; without it the text is
    // appended.
    item.NameBase = Hun(QStringLiteral("Héj %s mm"));
    // The item has no size called 99. The text is put into the name base without looking the size
    // up.
    EXPECT_EQ(item.GetFullName(QStringLiteral("99")), QString::fromUtf8("Héj 99 mm"));
    item.NameBase = Hun(QStringLiteral("Héj "));
    EXPECT_EQ(item.GetFullName(QStringLiteral("22")), QString::fromUtf8("Héj 22"));
    // The conductivity's comment follows a blank, not a tab.
    std::unique_ptr<IsolationDBItem> sample = SampleIsolation();
    TPrintfStringStream text;
    sample->WriteText(text);
    EXPECT_TRUE(text.Text().contains(QString::fromUtf8("0.035\t ; hővezetési tényező\r\n")));
}

// A node's T from the starter catalogue's threaded tees (15-15-15, 20-15-20,
// 20-20-20, 25-15-25 ... 50-50-50; runs first and last, the leg between):
// every leg at least as wide as its pipe, the leg the perpendicular pipe's;
// of those the one with the fewest legs wider than their pipes, then the
// smallest product of leg / pipe. Sizes are (run, leg, run).
TEST_F(FittingItemsTest, ANodesTeeIsTheStarterCataloguesNearestThatItsPipesFit)
{
    const CatalogueLoadResult r =
        LoadCatalogueSources(Store(), {QStringLiteral(KV_RESOURCES "/devicedb/StarterCatalogue.xml")});
    ASSERT_TRUE(r.Ok()) << qPrintable(r.Problems.join(QLatin1Char('\n')));
    // The cache owns the item and loads it from the store on demand, so the test must not delete
    // it and the catalogue has to be loaded before.
    const PointResistDBItem *tee = PointResistCache().Get(QStringLiteral("T idom, menetes"));
    ASSERT_NE(tee, nullptr);
    struct Case {
        PointResistRequired pipes;
        const char *chosen; // empty: none fits
    };
    // How 32-15-25 is decided: both candidates are wider on two legs, the leg and one run end. For
    // 32-20-32 the product is 20 / 15 * 32 / 25 = 1.71, for 32-25-32 it is 25 / 15 * 32 / 25 =
    // 2.13, and the smaller wins.
    const Case cases[] = {
        {{20, 15, 20}, "20-15-20"}, // exact
        {{15, 15, 15}, "15-15-15"}, // exact
        {{20, 15, 10}, "20-15-20"}, // one run end wider: 20 for 10
        {{10, 15, 20}, "20-15-20"}, // the same, runs the other way
        {{20, 15, 15}, "20-15-20"}, // 20-20-20 would widen the leg too
        {{15, 20, 15}, "20-20-20"}, // the leg 20 needs a 20 leg
        {{10, 10, 10}, "15-15-15"},
        {{32, 15, 25}, "32-20-32"}, // 32-20-32 (×1.71) before 32-25-32 (×2.13)
        {{25, 15, 0}, "25-15-25"},  // a pipe without a size fits any leg
        {{50, 50, 50}, "50-50-50"},
        {{65, 20, 20}, ""},         // no run of 65
        {{20, 65, 20}, ""},         // no leg of 65
        {{0, 0, 0}, ""},            // no pipe with a size: nothing to fit
    };
    for (const Case &c : cases) {
        EXPECT_EQ(tee->FindNearestLargerSizeName(c.pipes), QString::fromLatin1(c.chosen))
            << c.pipes[0] << '-' << c.pipes[1] << '-' << c.pipes[2];
        // The exact size is the catalogue's own answer too.
        PointResistWithReducers record;
        // No reducer family is named, so this answers just when the catalogue has the exact size.
        // The nearest search must then agree with it; for the other pipes the answer is empty and
        // there is nothing to compare.
        const QString exact = tee->FindSizeName(c.pipes, nullptr, QString(), &record);
        if (!exact.isEmpty()) {
            EXPECT_EQ(exact, QString::fromLatin1(c.chosen));
        }
    }
    // Only the kinds whose legs are compared one by one.
    const PointResistDBItem *distributor = PointResistCache().Get(QString::fromUtf8("Osztó-gyűjtő DN25"));
    ASSERT_NE(distributor, nullptr);
    EXPECT_TRUE(distributor->FindNearestLargerSizeName({20, 20, 0, 0, 3}).isEmpty());
}

// A manifold the catalogue lacks is named with the nearest it has: the
// starter catalogue's distributors are DN25 with DN20 outlets for 2 to 6
// circuits. The key is (trunk, largest outlet, through pipe, connection
// mode, pipes at the point); mode 0 serves pipes - 1 circuits.
TEST_F(FittingItemsTest, AMissingManifoldNamesTheStarterCataloguesNearest)
{
    const CatalogueLoadResult r =
        LoadCatalogueSources(Store(), {QStringLiteral(KV_RESOURCES "/devicedb/StarterCatalogue.xml")});
    ASSERT_TRUE(r.Ok()) << qPrintable(r.Problems.join(QLatin1Char('\n')));
    const PointResistDBItem *distributor = PointResistCache().Get(QString::fromUtf8("Osztó-gyűjtő DN25"));
    ASSERT_NE(distributor, nullptr);
    struct Case {
        PointResistRequired key;
        const char *nearest; // empty: none can serve
    };
    // The circuits needed are one fewer than the last number of the key: 3 pipes ask for 2, and 8
    // ask for 7. Trunk and outlet may be larger than asked. The answer is a longer text than the
    // size name: "DN25 3 kör (25-[3*20])" where FindSizeName answers "DN25 3 kör".
    const Case cases[] = {
        {{15, 10, 0, 0, 3}, "DN25 2 kör (25-[2*20])"}, // two DN10 circuits on a DN15 trunk
        {{25, 20, 0, 0, 4}, "DN25 3 kör (25-[3*20])"}, // the exact size is its own nearest
        {{20, 15, 0, 0, 6}, "DN25 5 kör (25-[5*20])"},
        {{20, 15, 0, 0, 8}, ""},                       // seven circuits: none has so many
        {{32, 20, 0, 0, 3}, ""},                       // no trunk of 32
        {{25, 25, 0, 0, 3}, ""},                       // no outlet of 25
    };
    for (const Case &c : cases)
        EXPECT_EQ(distributor->FindNearestDistributorSize(c.key), QString::fromUtf8(c.nearest))
            << c.key[0] << '-' << c.key[1] << " x" << c.key[4];
    const PointResistDBItem *tee = PointResistCache().Get(QStringLiteral("T idom, menetes"));
    ASSERT_NE(tee, nullptr);
    // A tee has no circuits to count, so the search answers with an empty text and not with an
    // error.
    EXPECT_TRUE(tee->FindNearestDistributorSize({15, 10, 0, 0, 3}).isEmpty());
}

TEST_F(FittingItemsTest, TheStarterCatalogueHoldsATeeADistributorAndAnInsulation)
{
    const CatalogueLoadResult r =
        LoadCatalogueSources(Store(), {QStringLiteral(KV_RESOURCES "/devicedb/StarterCatalogue.xml")});
    ASSERT_TRUE(r.Ok()) << qPrintable(r.Problems.join(QLatin1Char('\n')));
    PointResistDBItem *tee = PointResistCache().Get(QStringLiteral("T idom, menetes"));
    ASSERT_NE(tee, nullptr);
    // Crane TP 410 with fT 0.025: 60 fT through the branch, 20 fT through the run.
    EXPECT_FLOAT_EQ(tee->Zeta[1], 1.5f);
    EXPECT_FLOAT_EQ(tee->Zeta[2], 0.5f);
    PointResistWithReducers record;
    EXPECT_EQ(tee->FindSizeName({25, 20, 25}, nullptr, QString(), &record), QStringLiteral("25-20-25"));
    EXPECT_EQ(tee->GetFullName(QStringLiteral("25-20-25")), QStringLiteral("T idom 25-20-25"));

    PointResistDBItem *distributor = PointResistCache().Get(QString::fromUtf8("Osztó-gyűjtő DN25"));
    ASSERT_NE(distributor, nullptr);
    // One entry for each circuit. All equal the size's outlet of 20, so the distributor is found
    // without a reducer family.
    const std::vector<qint16> outlets{20, 20, 20};
    EXPECT_EQ(distributor->FindSizeName({25, 20, 0, 0, 4}, &outlets, QString(), &record),
              QString::fromUtf8("DN25 3 kör"));

    IsolationDBItem *insulation = IsolationCache().Get(QString::fromUtf8("Csőhéj GEG szerinti vastagság, 0,035 W/mK"));
    ASSERT_NE(insulation, nullptr);
    EXPECT_EQ(insulation->ThermalCond, 0.035f);
    // GEG 2020 Anlage 8: the 28x1.5 copper tube (inner 25 mm) takes 30 mm,
    // the 42x1.5 (inner 39 mm) its inner diameter.
    TubeDBItem *copper = TubeCache().Get(QStringLiteral("Rézcső EN 1057"));
    ASSERT_NE(copper, nullptr);
    // The outer diameter comes from the tube item, so this also ties the two catalogue entries
    // together: the tube's 28 has to find the insulation made for it.
    const QString size = insulation->FindSizeForDiameter(float(copper->GetOuterDiameterMM(QStringLiteral("28x1,5"))));
    EXPECT_EQ(size, QStringLiteral("28x30"));
    EXPECT_EQ(insulation->Sizes[size_t(insulation->FindSubType(size))].Thickness, 30);
    // No size is made for 40, so the next one that goes round the pipe, 42, is chosen. Above the
    // largest d2max there is none, and 60 gives an empty text.
    EXPECT_EQ(insulation->FindSizeForDiameter(40), QStringLiteral("42x39"));
    EXPECT_TRUE(insulation->FindSizeForDiameter(60).isEmpty());
}

} // namespace
} // namespace devicedbtest
