// The device-database core: the type table, full names, the XML item header
// with its program filter and macros, check codes, caches, hierarchies, the
// cost-estimate collector and the include rule of the text catalogue.

#include "devicedb/core/CalcCollector.h"
#include "devicedb/core/DBCache.h"
#include "devicedb/core/DeviceDBHierarchy.h"
#include "devicedb/core/DeviceDBItem.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/ParserStream.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "core/XmlWriter.h"
#include "platform/CodePage.h"
#include "platform/XmlPullParser.h"
#include "storage/DeviceDBStore.h"
#include "support/TestSupport.h"

#include <cstring>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A minimal item: one number and one text, so that the root's store, check
// code and cache rules can be seen without a real catalogue kind.
class NumberItem : public DeviceDBItem {
public:
    // Borrows an existing type number, so the store and the program cache for that type can serve
    // this class.
    static constexpr qint16 ItemType = DeviceDBType::ExtraData;
    NumberItem(const QString &name, const QString &path) : DeviceDBItem(ItemType, name, path) {}
    float Value = 0;
    // Writes version, home page, then value. ReadStream takes them back in the same order, so a
    // field added here must be added there at the same place.
    int WriteStream(MyMemoryStream &stream) override
    {
        StreamWriteShort(stream, 1);
        stream.WriteMultiLanguageText(HomePage);
        StreamWriteFloat(stream, Value);
        return 1;
    }
    int ReadStream(MyMemoryStream &stream) override
    {
        qint16 version = 0;
        StreamReadShort(stream, version);
        // A newer version is refused before anything else is read, since the layout behind it is
        // unknown here.
        if (version > 1)
            VersionError(version);
        ReadStreamText(stream, HomePage);
        StreamReadFloat(stream, Value);
        return 1;
    }
};

// Runs the call and returns the message of the Exception it throws, or an empty string when it
// throws none. Comparing with an expected text therefore also proves that something was thrown.
QString ErrorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Exception &e) {
        return e.Message();
    }
    return {};
}

class DeviceDBCoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Short message formats stand in for the real texts, so the tests can compare whole
        // messages and see each argument in its place: "E10 %s|%s" filled with "n" and an empty
        // path gives "E10 n|".
        auto &lang = languages.Add(QStringLiteral("Magyar"), true, true);
        lang.SetText(QStringLiteral("IDS_XMLPARSERERROR+10"), QStringLiteral("E10 %s|%s"));
        lang.SetText(QStringLiteral("IDS_TEXTCONVERTERROR+6"), QStringLiteral("E6 %s"));
        lang.SetText(QStringLiteral("IDS_DBDATEERROR"), QStringLiteral("date %s"));
        lang.SetText(QStringLiteral("IDS_TEXTINCLUDEDEPTH"), QStringLiteral("depth %s:%d"));
        // Covers the numbers 0 to 5 and so leaves the +6 text set above untouched. Only %1 is
        // filled here; %s and %d stay for the code that raises the error.
        for (int n = 0; n <= 5; ++n)
            lang.SetText(QStringLiteral("IDS_TEXTCONVERTERROR+") + QString::number(n), QStringLiteral("T%1 %s:%d").arg(n));
        lang.SetText(QStringLiteral("IDS_DEVICEDBLISTRECORD"), QStringLiteral("record %s %s at %s"));
        lang.SetText(QStringLiteral("IDS_DEVICEDBLISTDAMAGED"), QStringLiteral("damaged %s|%s|%s|%s|%s"));
        lang.SetText(QStringLiteral("IDS_DEVICEDBLISTMISSING"), QStringLiteral("missing %s|%s|%s"));
        lang.SetText(QStringLiteral("IDS_DEVICEDBLISTUNKNOWN"), QStringLiteral("unknown %s"));
        lang.SetText(QStringLiteral("IDS_DEVICEDBLISTTAIL"), QStringLiteral("tail %s"));
        lang.SetText(QStringLiteral("IDS_DEVICEDBLISTCOUNT"), QStringLiteral("count %d"));
        lang.SetText(QStringLiteral("IDS_DEVICEDBLISTPATH"), QStringLiteral("path %s"));
        languages.Install();
        // The store's file lies in the temporary folder, so it turns up in a directory listing of
        // that folder, as the collector test expects.
        store = std::make_unique<TDeviceDataModuleForm>(nullptr, dir.path() + QLatin1Char('/'), QStringLiteral("t.kxd"));
    }

    QString Write(const QString &name, const QByteArray &bytes) { return WriteTestFile(dir.filePath(name), bytes); }

    // The header of a catalogue element read back from XML text.
    bool ReadHeader(const QByteArray &xml, DeviceDBItem &item)
    {
        XmlPullParser parser;
        parser.Normalize = true;
        EXPECT_TRUE(parser.LoadFromBuffer(xml));
        while (parser.Scan())
            if (parser.CurPartType() == XmlPullParser::ptStartTag && parser.CurName() == QLatin1String("ItemHeader"))
                return item.ReadXMLHeader(parser);
        return false;
    }

    ScopedProgramState state;
    TestLanguages languages;
    QTemporaryDir dir;
    // Declared after the folder and so destroyed before it: the store is gone by the time the
    // folder is removed.
    std::unique_ptr<TDeviceDataModuleForm> store;
};

TEST_F(DeviceDBCoreTest, KeywordsElementsAndSectionsOfTheTypes)
{
    // The short keyword leads to the type number, and the number leads to the longer text keyword,
    // so the two calls aren't inverses of each other.
    EXPECT_EQ(GetDeviceDBTypeOfKeyword(QStringLiteral("PRESIST")), 8);
    EXPECT_EQ(GetDeviceDBTextKeyword(8), QStringLiteral("KALVEND32POINTRESIST"));
    EXPECT_EQ(GetDeviceDBTypeOfKeyword(QStringLiteral("VALVE")), 4);
    EXPECT_EQ(GetDeviceDBTextKeyword(4), QStringLiteral("KALVEND32VALVE"));
    // Keywords are case-sensitive. An unknown keyword gives -1, while an unused type number gives
    // an empty string.
    EXPECT_EQ(GetDeviceDBTypeOfKeyword(QStringLiteral("presist")), -1);
    EXPECT_EQ(GetDeviceDBTextKeyword(0), QString());
    EXPECT_EQ(AllDeviceDBTypes().size(), 14);
    EXPECT_EQ(GetDeviceDBTypeOfXmlElement(QStringLiteral("KalvendDBFloorHeating")), 9);
    EXPECT_EQ(GetDeviceDBSetSection(13), QStringLiteral("[TUBEISOLATIONS]"));
}

TEST_F(DeviceDBCoreTest, FullNamesPutTheSizeInPlaceOfTheFirstMarker)
{
    struct Case {
        const char *base;
        const char *size;
        bool append;
        const char *full;
    };
    // The append flag matters only when the base has no marker: "Acélcső " with true gains "DN20",
    // while "Acélcső" with false stays as it is. With two markers just the first is replaced. With
    // an empty size the marker goes together with the blank next to it, so "Szelep %s, egyenes"
    // becomes "Szelep, egyenes" and "%s cső" becomes "cső".
    const Case cases[] = {
        {"Acélcső %s", "DN20", false, "Acélcső DN20"},
        {"Acélcső %s (%s)", "DN20", true, "Acélcső DN20 (%s)"},
        {"Acélcső ", "DN20", true, "Acélcső DN20"},
        {"Acélcső", "DN20", false, "Acélcső"},
        // Without a size the marker leaves no blank behind.
        {"Acélcső %s", "", true, "Acélcső"},
        {"Termosztatikus szelep, előbeállítható %s", "", false, "Termosztatikus szelep, előbeállítható"},
        {"%s cső", "", false, "cső"},
        {"Szelep %s, egyenes", "", false, "Szelep, egyenes"},
        {"%s", "", false, ""},
    };
    for (const Case &c : cases) {
        TMultiLanguageStringItem base;
        base.SetText(QStringLiteral("hun"), QString::fromUtf8(c.base));
        EXPECT_EQ(DeviceDBItem::GetFullName(base, QString::fromUtf8(c.size), c.append), QString::fromUtf8(c.full))
            << c.base << " / " << c.size;
        // GetFullNameFromBase has no append flag, so it is compared just for the bases with a
        // marker, where that flag makes no difference.
        if (std::strstr(c.base, "%s")) {
            EXPECT_EQ(DeviceDBItem::GetFullNameFromBase(QString::fromUtf8(c.base), QString::fromUtf8(c.size)),
                      QString::fromUtf8(c.full))
                << c.base << " / " << c.size;
        }
    }
    // Null strings leave the name and path without entries, rather than with one empty entry. The
    // reading tests rely on this to start from blank items.
    NumberItem empty{QString(), QString()};
    EXPECT_EQ(empty.ItemName.Count(), 0);
    EXPECT_EQ(empty.ItemPath.Count(), 0);
}

TEST_F(DeviceDBCoreTest, TheXmlHeaderRoundTripsAndItsFilterAndChecksHold)
{
    // Quotes, a backslash and an ampersand are in the texts on purpose: they must survive the
    // writing and the parsing unchanged.
    NumberItem item{QStringLiteral("Acél \"A\""), QStringLiteral("Gyártó\\Sor")};
    item.Date = QDate(2024, 3, 9);
    item.HomePage.SetText(QStringLiteral("hun"), QStringLiteral("https://example.org/a?b&c"));
    item.Extinct = 1;
    TXMLWriter writer(QString(), QStringLiteral("KalvendDB"), QString(), true);
    item.WriteXMLHeader(writer);
    writer.Close();
    // The writer leaves its stream at the end, so it has to be rewound before the text can be read
    // out of it.
    writer.Stream().SetPosition(0);
    QByteArray xml(int(writer.Stream().Size()), '\0');
    writer.Stream().Read(xml.data(), xml.size());

    // Starts without a name, path or date, so whatever matches below can only have come from the
    // XML.
    NumberItem back{QString(), QString()};
    ASSERT_TRUE(ReadHeader(xml, back));
    EXPECT_EQ(back.Date, item.Date);
    EXPECT_EQ(back.Name(), item.Name());
    EXPECT_EQ(back.ItemPath.GetText(), item.ItemPath.GetText());
    EXPECT_EQ(back.GetHomePage(), item.GetHomePage());
    EXPECT_EQ(back.Extinct, 1);

    struct Filter {
        const char *text;
        bool out;
    };
    // An empty filter lets the item through, but "," is a filter that names no program and so
    // shuts it out. The names in the list are trimmed and compared without regard to case: "
    // kalvend ,Other" passes, and the place in the list doesn't matter.
    for (const Filter &f : {Filter{"", false}, Filter{",", true}, Filter{" kalvend ,Other", false},
                            Filter{"Other", true}, Filter{"Other, KALVEND", false}})
        EXPECT_EQ(DeviceDBItem::IsFilteredOut(QString::fromLatin1(f.text)), f.out) << f.text;

    const QByteArray head = "<?xml version=\"1.0\" encoding=\"utf-8\"?><KalvendDB><ItemHeader";
    NumberItem filtered{QString(), QString()};
    // A filtered header returns false without an error, although it has neither a date nor a path.
    EXPECT_FALSE(ReadHeader(head + " PrgFilter=\"Other\"><ItemName>x</ItemName></ItemHeader></KalvendDB>", filtered));
    NumberItem noDate{QString(), QString()};
    // A header without a date isn't given a default one: the three parts stay 0 and the error
    // reports them as "0-0-0".
    EXPECT_EQ(ErrorOf([&] { ReadHeader(head + "><ItemPath>p</ItemPath><ItemName>n</ItemName></ItemHeader></KalvendDB>",
                                       noDate); }),
              QStringLiteral("date 0-0-0"));
    NumberItem noPath{QString(), QString()};
    // Date and name are present, so the empty path is what raises here. The message carries the
    // name and then the path, which is why nothing follows the bar.
    EXPECT_EQ(ErrorOf([&] {
                  ReadHeader(head + "><Date><Year>2020</Year><Month>1</Month><Day>2</Day></Date><ItemName>n</ItemName>"
                                    "<BinSecurityCode>0</BinSecurityCode></ItemHeader></KalvendDB>",
                             noPath);
              }),
              QStringLiteral("E10 n|"));
    EXPECT_EQ(noPath.CheckCode, 0);
}

TEST_F(DeviceDBCoreTest, MacrosReplaceInTheirLanguagesAndDropThemselves)
{
    // $L is defined twice, once for each language. Text that was neutral before is split by it:
    // "$L 22" becomes "Lapradiátor 22" in hun and "Panel radiator 22" in eng.
    const QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><KalvendDB><ItemHeader>"
        "<Macro ID=\"$S\">$S</Macro>"
        "<Macro ID=\"$L\" Language=\"hun\">Lapradiátor</Macro><Macro ID=\"$L\" Language=\"eng\">Panel radiator</Macro>"
        "<Date><Year>2020</Year><Month>1</Month><Day>2</Day></Date><ItemPath>$S</ItemPath>"
        "<ItemName>$L 22</ItemName></ItemHeader></KalvendDB>";
    NumberItem item{QString(), QString()};
    ASSERT_TRUE(ReadHeader(xml, item));
    // The self-replacing macro is dropped, so the path keeps its text.
    EXPECT_EQ(ItemMacros().size(), 1);
    EXPECT_EQ(item.ItemPath.GetText(), QStringLiteral("$S"));
    ASSERT_EQ(item.ItemName.Count(), 2);
    EXPECT_EQ(item.ItemName.GetText(), QStringLiteral("Lapradiátor 22"));
    EXPECT_EQ(item.ItemName.GetTextFor(QStringLiteral("eng")), QStringLiteral("Panel radiator 22"));
    // The neutral text "$L 22" must not stay behind beside the two translated ones.
    for (const TMultiLanguageStringSubItem &e : item.ItemName.Entries())
        EXPECT_FALSE(e.Language.isEmpty());
}

TEST_F(DeviceDBCoreTest, TheCheckCodeCountsNumbersOnlyAndAWrongOneIsRefused)
{
    // The items differ in their home page and later in their number. Changing the text leaves the
    // code as it was, while going from 12.5 to 13 changes it.
    NumberItem a{QStringLiteral("A"), QStringLiteral("P")};
    a.Value = 12.5f;
    NumberItem b = a;
    b.HomePage.SetText(QStringLiteral("hun"), QStringLiteral("other text"));
    const qint32 code = a.ComputeCheckCode(false);
    EXPECT_NE(code, 0);
    EXPECT_EQ(b.ComputeCheckCode(false), code);
    b.Value = 13;
    EXPECT_NE(b.ComputeCheckCode(false), code);

    // One off from the computed code is enough for Save to refuse the item and name it in the
    // error.
    a.CheckCode = code + 1;
    store->CreateItem(a.Type, a.Name());
    EXPECT_EQ(ErrorOf([&] { a.Save(*store); }), QStringLiteral("E6 A"));
    // The refused Save must not have entered the item in the list of its type either.
    DeviceDBHierarchy hierarchy;
    hierarchy.SetType(a.Type);
    hierarchy.Load(*store);
    EXPECT_EQ(hierarchy.Count(), 0);
    a.CheckCode = code;
    a.Store(*store);
    NumberItem loaded{QStringLiteral("A"), QString()};
    // FindItem comes before each Load from the store in these tests: it makes the record the
    // current one.
    ASSERT_TRUE(store->FindItem(a.Type, QStringLiteral("A")));
    loaded.Load(*store);
    EXPECT_EQ(loaded.Value, 12.5f);
    // The check code isn't restored by loading. It has to be computed again, and from the stored
    // number it comes out the same as before.
    EXPECT_EQ(loaded.CheckCode, 0);
    EXPECT_EQ(loaded.ComputeCheckCode(true, store.get()), code);
    // A keyed code is the RC4 cipher of the plain one under the key.
    EXPECT_EQ(DecodeCheckCode(QByteArray::number(code)), code);
    // RC4 is symmetric, so decoding twice under the same key returns the start value. The part
    // before the underscore is the key; a plain number, as in the check above, is taken as it
    // stands.
    EXPECT_EQ(DecodeCheckCode("key_" + QByteArray::number(DecodeCheckCode("key_" + QByteArray::number(code)))), code);
}

TEST_F(DeviceDBCoreTest, StoredTextsKeepTheBaseLanguageWhileADocumentIsProduced)
{
    NumberItem item{QStringLiteral("A"), QString()};
    item.HomePage.SetText(QStringLiteral("hun"), QStringLiteral("Katalógus"));
    item.Store(*store);
    // Switches the database language and opens a document scope between storing and loading. The
    // loaded text must still be the hun one and still be tagged so, not relabelled as eng.
    SetDeviceDBLanguage(QStringLiteral("eng"));
    DocumentOutputScope document;
    NumberItem loaded{QStringLiteral("A"), QString()};
    ASSERT_TRUE(store->FindItem(item.Type, QStringLiteral("A")));
    loaded.Load(*store);
    EXPECT_EQ(loaded.GetHomePage(), QStringLiteral("Katalógus"));
    EXPECT_EQ(loaded.HomePage.Entries().first().Language, QStringLiteral("hun"));
}

TEST_F(DeviceDBCoreTest, TheCacheLoadsOnceAndAsksTheStoreAgainForAMissingName)
{
    // The program state takes over ownership because the cache reads from the program's database.
    // The fixture's own pointer is null from here on, so the test goes on with the reference.
    Program().DeviceDatabase = std::shared_ptr<TDeviceDataModuleForm>(store.release());
    TDeviceDataModuleForm &s = *Program().DeviceDatabase;
    TDBCacheMap<NumberItem> &cache = ProgramCache<NumberItem>(TDeviceDataModuleForm::Cache::ExtraData);
    // A miss returns null and isn't remembered: the count stays 0, and the same name is found
    // below once the store has it.
    EXPECT_EQ(cache.Get(QStringLiteral("A")), nullptr);
    EXPECT_EQ(cache.Count(), 0);
    NumberItem item{QStringLiteral("A"), QString()};
    item.Value = 3;
    item.Store(s);
    NumberItem *first = cache.Get(QStringLiteral("A"));
    ASSERT_NE(first, nullptr);
    // A second Get hands out the same object instead of loading another. Names are case-sensitive,
    // so "a" finds nothing.
    EXPECT_EQ(cache.Get(QStringLiteral("A")), first);
    EXPECT_EQ(cache.Get(QStringLiteral("a")), nullptr);
    item.Value = 4;
    item.Store(s);
    // Storing a new value doesn't reach the object already cached: 3 is returned until the caches
    // are cleared, then 4. Code that changes stored items has to clear the caches to see the
    // change.
    EXPECT_EQ(cache.Get(QStringLiteral("A"))->Value, 3);
    s.ClearCaches();
    EXPECT_EQ(cache.Count(), 0);
    EXPECT_EQ(cache.Get(QStringLiteral("A"))->Value, 4);
}

TEST_F(DeviceDBCoreTest, HierarchyRecordsByTheirDateAndGroupDeletion)
{
    // A record of 3 February 1901 has extinct flags but no masks; January
    // strings are code page 1250.
    MyMemoryStream old;
    // The record starts with the count, then each entry has its name, its path and a 16-bit flag.
    // Each string is preceded by its length, which includes the closing zero byte. The flag is
    // written after the texts that start with "Gy", which are the paths.
    StreamWriteShort(old, 2);
    for (const char *text : {"Szelep \xF5", "Gy\xE1rt\xF3", "B", "Gy\xE1rt\xF3\\Sor"}) {
        const QByteArray bytes(text);
        StreamWriteShort(old, qint16(bytes.size() + 1));
        old.Write(bytes.constData(), bytes.size() + 1);
        if (QByteArray(text).startsWith("Gy"))
            StreamWriteShort(old, 0);
    }
    // The list of a type is itself a store record: its type number is the item type with the
    // hierarchy bit set, and its name is "Hierarchy".
    const qint16 type = qint16(DeviceDBType::Valve | DeviceDBHierarchy::HierarchyBit);
    store->CreateItem(type, QStringLiteral("Hierarchy"));
    // The stream is rewound before it is handed to the store, as with the other streams written
    // this way below.
    old.SetPosition(0);
    store->WriteCurrentItem(old);
    // The date of the record tells the reader which layout to expect. With this one, byte F5 is
    // read as "ő", and no masks are looked for.
    store->SetCurrentDate(QDate(1901, 1, 3));
    // The list names the store's items.
    for (const char *name : {"Szelep \xC5\x91", "B"})
        store->CreateItem(DeviceDBType::Valve, QString::fromUtf8(name));
    DeviceDBHierarchy h;
    h.SetType(DeviceDBType::Valve);
    h.Load(*store);
    EXPECT_TRUE(h.LoadProblems().isEmpty()) << h.LoadProblems().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(h.Count(), 2);
    EXPECT_EQ(h.Names()[0], QString::fromUtf8("Szelep ő"));
    EXPECT_TRUE(h.UsageMasks().isEmpty());
    // No masks are held as long as no entry has one. The first mask makes the list full length,
    // with 0 for the two older entries.
    h.AddOrUpdate(QStringLiteral("C"), QStringLiteral("Gyártó2"), true, 17, 0);
    EXPECT_EQ(h.UsageMasks(), (QList<quint16>{0, 0, 17}));
    store->CreateItem(DeviceDBType::Valve, QStringLiteral("C"));
    h.Save(*store);
    ASSERT_TRUE(store->FindItem(type, QStringLiteral("Hierarchy")));
    // Saving writes the newer layout and stamps the record with the date that stands for it, so
    // the masks are found again on loading.
    EXPECT_EQ(store->GetCurrentDate(), QDate(1901, 2, 4));
    DeviceDBHierarchy again;
    again.SetType(DeviceDBType::Valve);
    again.Load(*store);
    EXPECT_TRUE(again.LoadProblems().isEmpty());
    EXPECT_EQ(again.Names(), h.Names());
    EXPECT_EQ(again.UsageMasks(), h.UsageMasks());
    // An entry is offered when its mask shares a bit with the one asked for: 17 is 16 + 1 and so
    // matches 16, while the two entries with 0 don't.
    EXPECT_EQ(again.ComboNamesByUsage(16, true, false), QStringList{QStringLiteral("C")});

    for (const QString &name : again.Names())
        store->CreateItem(DeviceDBType::Valve, name);
    // Takes the entries whose path is the group itself or lies below it, "Gyártó" and
    // "Gyártó\Sor", and removes their items from the store as well. "Gyártó2" merely begins with
    // the same letters and must stay.
    again.DeleteGroup(*store, QString::fromUtf8("Gyártó"));
    EXPECT_EQ(again.Names(), QStringList{QStringLiteral("C")});
    EXPECT_FALSE(store->FindItem(DeviceDBType::Valve, QStringLiteral("B")));
    EXPECT_TRUE(store->FindItem(DeviceDBType::Valve, QStringLiteral("C")));
}

// A list record damaged as a cut-off write or a stray write leaves it:
// bytes put into a name or a path, bytes after its end, the record cut, a
// count that cannot be, a name or a path changed in place. The list then holds only
// entries that are exactly what was written, says where its reading
// stopped (the record, its place in the file, the offset) and why, and
// names every item of the store it lacks; nothing of it is written over.
TEST_F(DeviceDBCoreTest, ADamagedListSaysWhereItStopsAndNamesTheItemsItLacks)
{
    const QStringList names = {QStringLiteral("Alfa"), QStringLiteral("Béta"), QStringLiteral("Gamma"),
                               QStringLiteral("Delta")};
    const QStringList paths = {QStringLiteral("Gyártó\\A"), QStringLiteral("Gyártó\\B"), QStringLiteral("Más"),
                               QStringLiteral("Más\\D")};
    DeviceDBHierarchy written;
    written.SetType(DeviceDBType::Valve);
    for (int i = 0; i < names.size(); ++i) {
        store->CreateItem(DeviceDBType::Valve, names[i]);
        written.AddOrUpdate(names[i], paths[i], false, 0, 0);
    }
    written.Save(*store);
    // Writes the store to its file, so the directory can give a file offset for a record that
    // isn't held in memory.
    ASSERT_TRUE(store->Save());
    const qint16 type = qint16(DeviceDBType::Valve | DeviceDBHierarchy::HierarchyBit);
    ASSERT_TRUE(store->FindItem(type, QStringLiteral("Hierarchy")));
    // The untouched bytes and their date are kept: each case starts from these bytes, and the list
    // is put back from them at the end.
    MyMemoryStream whole;
    store->ReadCurrentItem(whole);
    const QByteArray good = whole.Data();
    const QDate date = store->GetCurrentDate();
    // Where each entry begins: the count, then name, path and flag each.
    QList<int> at;
    // A string takes 2 bytes of length, its UTF-8 bytes and a closing zero. The first entry begins
    // at 2; "Alfa" takes 7 bytes, its path 13 and the flag 2, so the second begins at 24. The
    // accented letters take two bytes each, so lengths must come from the UTF-8 form.
    for (int i = 0, pos = 2; i < names.size(); ++i) {
        at << pos;
        pos += 2 + int(names[i].toUtf8().size()) + 1 + 2 + int(paths[i].toUtf8().size()) + 1 + 2;
    }
    // Checks this arithmetic against the real record. If the layout changes, the test stops here
    // instead of damaging the wrong bytes below.
    ASSERT_EQ(at.back() + 2 + names.back().toUtf8().size() + 1 + 2 + paths.back().toUtf8().size() + 1 + 2, good.size());

    struct Case {
        const char *What;
        QByteArray Bytes;
    };
    QByteArray renamed = good;
    renamed[at[2] + 3] = 'X'; // "Gamma" -> "GXmma"
    QByteArray pathChanged = good;
    // Skips the name with its length and zero byte, the path's length and the first letter, and so
    // turns the "y" of the path into a control character. The lengths still fit, so the structure
    // alone gives no sign of the change.
    pathChanged[at[1] + 2 + int(names[1].toUtf8().size()) + 1 + 2 + 1] = '\x01';
    QByteArray pathUndecodable = good;
    // Hits the first of the two bytes of "á". FF never occurs in UTF-8, so the path can't be
    // decoded.
    pathUndecodable[at[3] + 2 + int(names[3].toUtf8().size()) + 1 + 2 + 1] = char(0xFF);
    QByteArray negative = good;
    // Both bytes of the signed 16-bit count become FF, which reads as -1.
    negative[0] = char(0xFF);
    negative[1] = char(0xFF);
    const Case cases[] = {
        {"four bytes in the second name", QByteArray(good).insert(at[1] + 4, "\x01\x02\x03\x04", 4)},
        {"four bytes in the first path", QByteArray(good).insert(at[0] + 2 + 5 + 4, "\x01\x02\x03\x04", 4)},
        {"eight bytes in the last path", QByteArray(good).insert(good.size() - 5, "\x07\x07\x07\x07\x07\x07\x07\x07", 8)},
        {"bytes after the end", good + QByteArray("\x00\x00\x00", 3)},
        {"cut in the third entry", good.left(at[2] + 5)},
        {"a negative count", negative},
        {"a name changed in place", renamed},
        {"a path changed in place", pathChanged},
        {"a path no longer UTF-8", pathUndecodable},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        // Each round has to select the list record again, since WriteCurrentItem replaces
        // whichever record is current.
        ASSERT_TRUE(store->FindItem(type, QStringLiteral("Hierarchy")));
        MyMemoryStream damaged;
        damaged.Write(c.Bytes.constData(), c.Bytes.size());
        damaged.SetPosition(0);
        store->WriteCurrentItem(damaged);
        // The record keeps its old date, so that it is read by the layout it was written in and
        // the damage is the one difference.
        store->SetCurrentDate(date);
        // Copied while the list record is still the current one, to compare its place in the file
        // with the one reported.
        const TDeviceDBTableItem record = store->Directory().at(store->CurrentIndex());

        DeviceDBHierarchy h;
        h.SetType(DeviceDBType::Valve);
        h.Load(*store);
        // Only what was written, name and path together.
        for (int i = 0; i < h.Count(); ++i) {
            const qsizetype k = names.indexOf(h.Names()[i]);
            ASSERT_GE(k, 0) << h.Names()[i].toStdString();
            EXPECT_EQ(h.Paths()[i], paths[k]);
        }
        // Exactly two messages: first where the reading stopped, then which items are missing. So
        // each of these cases has to lose at least one entry.
        ASSERT_EQ(h.LoadProblems().size(), 2) << h.LoadProblems().join(QLatin1Char('|')).toStdString();
        const QString &damage = h.LoadProblems()[0];
        EXPECT_TRUE(damage.startsWith(QStringLiteral("damaged ") + h.DisplayName() + QLatin1Char('|')
                                      + store->GetFileName() + QStringLiteral("|record Hierarchy ")
                                      + QString::number(type) + QStringLiteral(" at ")))
            << damage.toStdString();
        // The third field reads "record Hierarchy", type, "at", place, so the part from the fourth
        // blank on is the place. A record held in a memory buffer has no place in the file and is
        // shown as "-".
        EXPECT_EQ(damage.section(QLatin1Char('|'), 2, 2).section(QLatin1Char(' '), 4),
                  record.MemoryBuffer < 0 ? QString::number(record.Offset) : QStringLiteral("-"));
        bool offsetOk = false;
        const int offset = damage.section(QLatin1Char('|'), 3, 3).toInt(&offsetOk);
        EXPECT_TRUE(offsetOk);
        EXPECT_GE(offset, 0);
        // The offset may equal the size, which is where reading stops when the record was cut
        // short.
        EXPECT_LE(offset, c.Bytes.size());
        // Every item of the store is either listed whole or named missing.
        const QString missing = h.LoadProblems()[1];
        EXPECT_TRUE(missing.startsWith(QStringLiteral("missing ") + h.DisplayName() + QLatin1Char('|')));
        // The names follow the count, each on a line of its own after a line break, so the empty
        // first part is dropped.
        QStringList missingNames = missing.section(QLatin1Char('|'), 2).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        EXPECT_EQ(missing.section(QLatin1Char('|'), 1, 1), QString::number(missingNames.size()));
        QStringList all = missingNames + h.Names();
        all.sort();
        QStringList expected = names;
        expected.sort();
        // Compared as sorted lists and not as sets, so a name that is both listed and reported
        // missing would fail too.
        EXPECT_EQ(all, expected);
        // Nothing is stored into such a list, nor is it written over.
        EXPECT_THROW(h.Save(*store), Exception);
        ASSERT_TRUE(store->FindItem(type, QStringLiteral("Hierarchy")));
        MyMemoryStream after;
        store->ReadCurrentItem(after);
        EXPECT_EQ(after.Data(), c.Bytes);
    }
    // Put back, the list reads whole again.
    ASSERT_TRUE(store->FindItem(type, QStringLiteral("Hierarchy")));
    MyMemoryStream restored;
    restored.Write(good.constData(), good.size());
    restored.SetPosition(0);
    store->WriteCurrentItem(restored);
    store->SetCurrentDate(date);
    DeviceDBHierarchy h;
    h.SetType(DeviceDBType::Valve);
    h.Load(*store);
    EXPECT_TRUE(h.LoadProblems().isEmpty());
    EXPECT_EQ(h.Names(), names);
    // An item the list lacks is named even when the list itself reads whole.
    store->CreateItem(DeviceDBType::Valve, QStringLiteral("Epszilon"));
    // Loading again into the same object replaces its names and problems instead of adding to
    // them.
    h.Load(*store);
    EXPECT_EQ(h.Names(), names);
    EXPECT_EQ(h.LoadProblems(), QStringList({QStringLiteral("missing ") + h.DisplayName() + QStringLiteral("|1|\nEpszilon")}));
}

TEST_F(DeviceDBCoreTest, TheCollectorAppendsNewIdentifiersOnceByRenamingItsFile)
{
    // The known identifiers are the parts before the semicolon: A1, a2 and X. A line that starts
    // with a semicolon has none, so "comment" counts as new further down.
    const QString file = Write(QStringLiteral("link.ocs"), "A1;x\r\na2;y\r\n;comment\r\nnothing\r\nX;\r\n");
    TCalcCollector collector(file);
    // The first three are already in the file in another case and are ignored. B1 is new and is
    // taken once, with the text of its first call. A name that starts with "@" and an empty one
    // are ignored.
    collector.Add(QStringLiteral("a1"), QStringLiteral("t"));
    collector.Add(QStringLiteral("A2"), QStringLiteral("t"));
    collector.Add(QStringLiteral("x"), QStringLiteral("t"));
    collector.Add(QStringLiteral("B1"), QStringLiteral("t1"));
    collector.Add(QStringLiteral("B1"), QStringLiteral("t2"));
    collector.Add(QStringLiteral("@List"), QStringLiteral("t"));
    collector.Add(QString(), QStringLiteral("t"));
    collector.Add(QStringLiteral("comment"), QStringLiteral("t"));
    EXPECT_EQ(collector.NewIdentifiers(), (QStringList{QStringLiteral("B1"), QStringLiteral("comment")}));
    collector.WriteFile();
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    // The old lines stay byte for byte, and the new ones follow in the order they were added, each
    // as identifier, semicolon, tab and text.
    EXPECT_EQ(in.readAll(), QByteArray("A1;x\r\na2;y\r\n;comment\r\nnothing\r\nX;\r\nB1;\tt1\r\ncomment;\tt\r\n"));
    // No working file may be left beside the finished one; t.kxd is the fixture's store.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{QStringLiteral("link.ocs"), QStringLiteral("t.kxd")}));
    // A file that can't be found is reported on construction, before anything is collected.
    EXPECT_THROW(TCalcCollector(dir.filePath(QStringLiteral("missing.ocs"))), Exception);
}

TEST_F(DeviceDBCoreTest, AFileIncludedTwiceIsReadOnce)
{
    QDir(dir.path()).mkpath(QStringLiteral("sub"));
    Write(QStringLiteral("sub/inner.txt"), "\"X\" 0 2023 5 6 \"P\" \"Inner\"\r\n\"END\"\r\n");
    // The second INCLUDE spells the path differently but leads to the same file, so the comparison
    // can't be on the text as written.
    const QString top = Write(QStringLiteral("top.txt"), "\"INCLUDE\" \"sub/inner.txt\"\r\n"
                                                         "\"INCLUDE\" \"sub/../sub/inner.txt\"\r\n"
                                                         "\"X\" 0 2023 5 6 \"P\" \"Top\"\r\n\"END\"\r\n");
    TParserStream parser(top);
    QStringList names;
    QString keyword, path, name;
    qint16 version = 0;
    QDate date;
    // The END of the included file doesn't end the loop: reading goes on in the outer file, which
    // is how "Top" comes after "Inner".
    while (parser.ReadItemHeader(keyword, version, date, path, name) == TParserStream::ItemHeader)
        names << name;
    EXPECT_EQ(names, (QStringList{QStringLiteral("Inner"), QStringLiteral("Top")}));
}

} // namespace
