// Piece lists and extra data: their forms, old stored versions, the
// bill-of-materials lines of a piece list and their expansion, and pictures
// kept as bytes.

#include "ItemsTestSupport.h"

#include "devicedb/items/ExtraDataDBItem.h"
#include "devicedb/items/ItemCaches.h"
#include "devicedb/items/ItemListDBItem.h"

#include "devicedb/core/CalcCollector.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace devicedbtest {

// Takes the first rows of a table of three, so entries must lie between 0 and 3; 0 gives a list
// without entries. The second row has no name or unit and refers to another list by a code
// starting with @. The third has a quantity of five digits, which the XML form cannot hold
// exactly.
std::unique_ptr<ItemListDBItem> SamplePieceList(int entries = 3)
{
    auto l = std::make_unique<ItemListDBItem>(QStringLiteral("@Szett"), QStringLiteral("Tétellisták"));
    l->Date = QDate(2024, 9, 1);
    const struct {
        qint16 type;
        const char *name;
        float quantity;
        const char *unit;
        const char *code;
    } rows[] = {{DeviceDBType::Tube, "Cső \"A\"", 2.5f, "m", "C-1"},
                {DeviceDBType::Valve, "", 1, "", "@Másik"},
                {DeviceDBType::Tank, "Egyéb", 12345, "db", ""}};
    for (int i = 0; i < entries; ++i) {
        ItemListSubItem e;
        e.Type = rows[i].type;
        e.Name = Hun(QString::fromUtf8(rows[i].name));
        e.Quantity = rows[i].quantity;
        e.DimensionString = Hun(QString::fromUtf8(rows[i].unit));
        e.EstimateCode = QString::fromUtf8(rows[i].code);
        l->Entries.push_back(e);
    }
    return l;
}

// The bytes go up in steps of 7 and wrap at 256: byte 36 is 252 and byte 37 is 3. The first byte
// is 0 and many are above 127, so code that treated the data as text or stopped at a zero would be
// noticed. With 0 the data stays empty.
std::unique_ptr<ExtraDataDBItem> SampleExtraData(int bytes = 100)
{
    auto x = std::make_unique<ExtraDataDBItem>(QStringLiteral("kép1"), QStringLiteral("Képek"));
    x->Date = QDate(2024, 1, 1);
    x->DataType = QStringLiteral("png");
    for (int i = 0; i < bytes; ++i)
        x->Data.append(char(i * 7));
    return x;
}

namespace {

class PieceListAndExtraDataTest : public StoreFixture {
protected:
    // The language with the two extra texts is added before the base method runs, because that
    // method installs the languages. It also gets the common error texts, which the tests compare.
    void SetUp() override
    {
        TLanguage &texts = languages.Add(QStringLiteral("Teszt"), true, true,
                                         {{"IDS_NUMBEROFPIECES", "db"}, {"IDS_PIECELISTCYCLE", "cycle %s"}});
        AddErrorTexts(texts);
        StoreFixture::SetUp();
    }
    // Puts the given items inside the root element of a catalogue and loads the file. Problems are
    // returned and not checked here, so each caller has to look at the result itself.
    CatalogueLoadResult LoadXml(const QByteArray &items)
    {
        const QString file = WriteFile(QStringLiteral("snippet.xml"),
                                       "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n<KalvendDB>" + items +
                                           "</KalvendDB>\r\n");
        return LoadCatalogueSources(Store(), {file});
    }
    QByteArray FileBytes(const QString &path)
    {
        QFile f(path);
        // An ASSERT would not compile here, as it returns without a value. After a failed open the
        // method goes on and returns an empty array, and the checks of the caller then fail as
        // well.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
};

// The name goes into the XML as it stands, with no escaping, so it must not contain markup
// characters. The date and path are the same for each item.
QByteArray ItemHeaderXml(const char *name)
{
    return QByteArray("<ItemHeader><Date><Year>2024</Year><Month>1</Month><Day>2</Day></Date>"
                      "<ItemPath>P</ItemPath><ItemName>") +
           name + "</ItemName><HomePage></HomePage></ItemHeader>";
}

TEST_F(PieceListAndExtraDataTest, EachKindRoundTripsThroughItsForms)
{
    enum Form { StoreForm, TextForm, XmlForm };
    struct Kind {
        const char *name;
        std::function<std::unique_ptr<DeviceDBItem>()> build;
        // False for extra data, which has no text catalogue form; the loop passes that form over,
        // and a test of its own checks that such a file is refused.
        bool hasText;
    };
    const Kind kinds[] = {
        {"piece list", [] { return std::unique_ptr<DeviceDBItem>(SamplePieceList()); }, true},
        {"empty piece list", [] { return std::unique_ptr<DeviceDBItem>(SamplePieceList(0)); }, true},
        {"extra data", [] { return std::unique_ptr<DeviceDBItem>(SampleExtraData()); }, false},
        {"empty extra data", [] { return std::unique_ptr<DeviceDBItem>(SampleExtraData(0)); }, false},
    };
    for (const Kind &kind : kinds) {
        for (Form form : {StoreForm, TextForm, XmlForm}) {
            if (form == TextForm && !kind.hasText)
                continue;
            SCOPED_TRACE(std::string(kind.name) + " form " + std::to_string(form));
            std::unique_ptr<DeviceDBItem> item = kind.build();
            // The third quantity, 12345, is written to XML as 1.235E4 and would come back as
            // 12350, so that entry is dropped for this form. The minimum keeps an empty list
            // empty: a plain resize to 2 would add two default entries to it.
            if (form == XmlForm && item->Type == DeviceDBType::ItemList)
                static_cast<ItemListDBItem &>(*item).Entries.resize(
                    std::min<size_t>(2, static_cast<ItemListDBItem &>(*item).Entries.size())); // 4 digits in XML
            // Taken after the list has been shortened, so that the bytes describe the item that is
            // actually written.
            const QByteArray original = StreamBytes(*item);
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
            EXPECT_EQ(back->Date, item->Date);
            EXPECT_EQ(StreamBytes(*back), original);
            // The full and the empty sample share one name, so a record left in the store could be
            // read back in place of the next one.
            Store().DeleteAll();
        }
    }
}

TEST_F(PieceListAndExtraDataTest, OldStoredVersionsAndShortRecords)
{
    // Version 0 in field order: the version, the number of entries, then name, type, quantity,
    // unit and code. The byte E9 is é in code page 1250.
    PutRecord(DeviceDBType::ItemList, QStringLiteral("L0"),
              OldBody().Short(0).Short(1).String("Szelepf\xE9szek").Short(DeviceDBType::Valve).Float(2)
                  .String("").String("K1").Bytes());
    std::unique_ptr<ItemListDBItem> list = ItemListDBItem::Find(Store(), QStringLiteral("L0"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Entries.size(), 1u);
    EXPECT_EQ(list->Entries[0].Name.GetText(), QString::fromUtf8("Szelepfészek"));
    EXPECT_EQ(list->Entries[0].Type, DeviceDBType::Valve);

    // After the type text come a length of four bytes, lowest first, and then the data: 3 and
    // "abc". The size 7 is given explicitly because the array would otherwise end at the first
    // zero byte. The literal is split because a, b and c are hexadecimal digits and would extend
    // the last escape.
    PutRecord(DeviceDBType::ExtraData, QStringLiteral("X0"),
              OldBody().Short(0).String("jp\xE9").Bytes() + QByteArray("\x03\x00\x00\x00" "abc", 7));
    ExtraDataDBItem x0(QStringLiteral("X0"), QString());
    ASSERT_TRUE(Store().FindItem(x0.Type, QStringLiteral("X0")));
    x0.Load(Store());
    EXPECT_EQ(x0.DataType, QString::fromUtf8("jpé"));
    EXPECT_EQ(x0.Data, QByteArray("abc"));

    struct Refused {
        qint16 type;
        QByteArray body;
        const char *text;
    };
    // The first two records hold only a version that is too high. The others have a good version
    // but a wrong data length: 4 with three bytes present, then the largest signed 32-bit number,
    // then -1, the last two with no data at all.
    for (const Refused &r :
         {Refused{DeviceDBType::ItemList, OldBody().Short(2).Bytes(), "version 2 [ItemListDBItem]"},
          Refused{DeviceDBType::ExtraData, OldBody().Short(2).Bytes(), "version 2 [ExtraDataDBItem]"},
          // A size beyond the record, or negative, is a read error before
          // anything is allocated.
          Refused{DeviceDBType::ExtraData, OldBody().Short(1).String("png").Bytes() + QByteArray("\x04\x00\x00\x00" "abc", 7),
                  ""},
          Refused{DeviceDBType::ExtraData, OldBody().Short(1).String("png").Bytes() + QByteArray("\xff\xff\xff\x7f", 4),
                  ""},
          Refused{DeviceDBType::ExtraData, OldBody().Short(1).String("png").Bytes() + QByteArray("\xff\xff\xff\xff", 4),
                  ""}}) {
        PutRecord(r.type, QStringLiteral("bad"), r.body);
        std::unique_ptr<DeviceDBItem> item = CreateDeviceDBItem(r.type, QStringLiteral("bad"));
        const QString error = ErrorOf([&] { item->Load(Store()); });
        // An empty expected text means that the wording does not matter, only that an error was
        // raised: ErrorOf returns an empty string when nothing is thrown.
        if (*r.text)
            EXPECT_EQ(error, QString::fromLatin1(r.text));
        else
            EXPECT_FALSE(error.isEmpty());
    }
    // Filled with push_back because an initializer list can only be copied from, and a unique_ptr
    // cannot be copied.
    std::vector<std::unique_ptr<DeviceDBItem>> samples;
    samples.push_back(SamplePieceList());
    samples.push_back(SampleExtraData(5));
    for (const std::unique_ptr<DeviceDBItem> &item : samples) {
        const QByteArray body = StreamBytes(*item);
        // Five bytes of data are enough here: the cuts still fall inside the header fields, inside
        // the length and inside the data. The whole body is valid and therefore not tried.
        for (qsizetype cut = 0; cut < body.size(); ++cut) {
            PutRecord(item->Type, QStringLiteral("cut"), body.left(cut));
            std::unique_ptr<DeviceDBItem> back = CreateDeviceDBItem(item->Type, QStringLiteral("cut"));
            EXPECT_THROW(back->Load(Store()), Exception) << item->Type << " cut at " << cut;
        }
    }
}

// The five entries cover a known type, two keywords that are not accepted, a missing Type
// attribute and an empty one. None of them is a problem for the loader: each entry is kept, and
// only its type differs.
TEST_F(PieceListAndExtraDataTest, PieceListEntriesReadTheirTypesAndQuantities)
{
    const CatalogueLoadResult r = LoadXml(
        "<KalvendDBPieceList>" + ItemHeaderXml("@L") +
        "<ListItem Type=\"KALVEND32TUBE\"><Name>Cső</Name><Quantity>2*1.5</Quantity></ListItem>"
        "<ListItem Type=\"VALVE\"><Name>Rövid</Name></ListItem>"
        "<ListItem Type=\"NOSUCH\"><EstimateCode>@X</EstimateCode></ListItem>"
        "<ListItem><DimensionString>m</DimensionString></ListItem>"
        "<ListItem Type=\"\"/>"
        "</KalvendDBPieceList>");
    ASSERT_TRUE(r.Ok()) << qPrintable(r.Problems.join(QLatin1Char('\n')));
    std::unique_ptr<ItemListDBItem> list = ItemListDBItem::Find(Store(), QStringLiteral("@L"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Entries.size(), 5u);
    // An unaccepted keyword gives UnknownType, while a missing or empty attribute gives 0. VALVE
    // counts as unknown here although it heads a valve in the text catalogue.
    const qint16 types[] = {DeviceDBType::Tube, ItemListSubItem::UnknownType, ItemListSubItem::UnknownType, 0, 0};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(list->Entries[i].Type, types[i]) << i;
    // The quantity is written as the expression 2*1.5, so the reader has to work it out and not
    // stop at the first number.
    EXPECT_EQ(list->Entries[0].Quantity, 3);
    EXPECT_EQ(list->Entries[2].EstimateCode, QStringLiteral("@X"));
    EXPECT_EQ(list->Entries[3].DimensionString.GetText(), QStringLiteral("m"));
    // An unknown type is written back as no keyword.
    EXPECT_EQ(list->Entries[2].TypeKeyword(), QString());

    // 12345 goes to XML with 4 significant digits, to the text form with 6.
    std::unique_ptr<ItemListDBItem> big = SamplePieceList();
    const QByteArray xml = FileBytes(WriteXmlCatalogue(*big, QStringLiteral("big.xml")));
    EXPECT_TRUE(xml.contains("<Quantity>1.235E4</Quantity>")) << xml.constData();
    EXPECT_TRUE(xml.contains("<Quantity>2.5</Quantity>")) << xml.constData();
    EXPECT_TRUE(xml.contains("<ListItem Type=\"KALVEND32TUBE\"><Name>"));
    const QByteArray text = FileBytes(WriteTextCatalogue(*big, QStringLiteral("big.txt")));
    EXPECT_TRUE(text.contains("12345\t")) << text.constData();
    EXPECT_TRUE(text.contains("\"KALVEND32PIECELIST\" 1\t; t")) << text.constData();
    // The temporary list lives until the whole statement ends, so it may be passed by reference.
    // An empty list still writes its count.
    const QByteArray empty = FileBytes(WriteTextCatalogue(*SamplePieceList(0), QStringLiteral("e.txt")));
    EXPECT_TRUE(empty.contains("0\t; t")) << empty.constData();
}

// Asks for the lines one entry at a time. The arguments are the index of the entry, the size text
// for the line, and the name to use when the entry has none.
TEST_F(PieceListAndExtraDataTest, APieceListGivesItsBillOfMaterialsLines)
{
    std::unique_ptr<ItemListDBItem> list = SamplePieceList();
    const std::optional<PieceListLine> first = list->GetUsedMaterial(0, QStringLiteral("DN20"), QStringLiteral("Alap"));
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->Type, DeviceDBType::Tube);
    // The entry has a name of its own, so the passed "Alap" is not used. The size text is taken
    // over from the argument.
    EXPECT_EQ(first->Name, QStringLiteral("Cső \"A\""));
    EXPECT_EQ(first->SizeText, QStringLiteral("DN20"));
    EXPECT_EQ(first->Quantity, 2.5f);
    EXPECT_EQ(first->Unit, QStringLiteral("m"));
    const std::optional<PieceListLine> second = list->GetUsedMaterial(1, QString(), QStringLiteral("Alap"));
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->Name, QStringLiteral("Alap"));
    // The entry has no unit, so the line gets the text for a number of pieces, which SetUp defines
    // as "db". Its name is empty too and is replaced by the passed one.
    EXPECT_EQ(second->Unit, QStringLiteral("db"));
    // The list has entries 0 to 2. An index past the end gives no line and is not an error.
    EXPECT_FALSE(list->GetUsedMaterial(3, QString(), QString()).has_value());

    // The cost-estimate collection passes references to piece lists over.
    const QString ocs = WriteFile(QStringLiteral("k.ocs"), "");
    // The collection starts from an empty file, so each code it gathers counts as new.
    TCalcCollector collector(ocs);
    list->CollectEstimateCodes(collector);
    // Of the three entries only the first gives a code: the second names a piece list and the
    // third has an empty code. The next check makes sure that the reference is still in the list
    // afterwards.
    EXPECT_EQ(collector.NewIdentifiers(), QStringList{"C-1"});
    EXPECT_EQ(list->Entries[1].EstimateCode, QStringLiteral("@Másik"));
}

// Expansion replaces a line whose code names a stored list by the entries of that list, with the
// quantities multiplied on the way down. A list that is met again inside itself stays as a plain
// line and is reported, which is what ends the recursion.
TEST_F(PieceListAndExtraDataTest, PieceListsThatNameEachOtherAreExpandedOnceAndReported)
{
    // @A: 2 × part, 1 × @B; @B: 3 × part, 1 × @A; @Self names itself.
    std::map<QString, std::vector<std::pair<QString, float>>> lists = {
        {QStringLiteral("@A"), {{QStringLiteral("a"), 2}, {QStringLiteral("@B"), 1}}},
        {QStringLiteral("@B"), {{QStringLiteral("b"), 3}, {QStringLiteral("@A"), 1}}},
        {QStringLiteral("@Self"), {{QStringLiteral("s"), 1}, {QStringLiteral("@Self"), 2}}},
        {QStringLiteral("@Deep"), {{QStringLiteral("@A"), 10}, {QStringLiteral("@A"), 1}}},
    };
    for (const auto &[name, entries] : lists) {
        ItemListDBItem list(name, QStringLiteral("L"));
        for (const auto &[code, quantity] : entries) {
            ItemListSubItem e;
            // References get no name of their own, so the test can follow how the name of the line
            // is handed down to them.
            e.Name = Hun(code.startsWith(QLatin1Char('@')) ? QString() : QStringLiteral("part ") + code);
            e.EstimateCode = code;
            e.Quantity = quantity;
            list.Entries.push_back(e);
        }
        list.Store(Store());
    }
    const auto line = [](const QString &code, float quantity) {
        PieceListLine l;
        l.Name = QStringLiteral("line ") + code;
        l.EstimateCode = code;
        l.Quantity = quantity;
        return l;
    };
    struct Case {
        const char *code;
        float quantity;
        QList<QPair<QString, float>> lines; // code and quantity of each result line
        int cycles;
    };
    // @B with 2 gives b 3 * 2 = 6, then opens @A with 2, which gives a 2 * 2 = 4 and meets @B
    // again with 2: that stays a line and is one cycle. In @Deep the second @A is expanded anew,
    // since the first is finished by then, so there are two cycles. A code with no stored list
    // passes through unchanged.
    const Case cases[] = {
        {"plain", 4, {{"plain", 4}}, 0},
        {"@Missing", 4, {{"@Missing", 4}}, 0},
        {"@B", 2, {{"b", 6}, {"a", 4}, {"@B", 2}}, 1},
        {"@Self", 5, {{"s", 5}, {"@Self", 10}}, 1},
        {"@Deep", 1, {{"a", 20}, {"b", 30}, {"@A", 10}, {"a", 2}, {"b", 3}, {"@A", 1}}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        const PieceListExpansion result = ExpandPieceLists({line(QString::fromUtf8(c.code), c.quantity)}, Store());
        // An assertion, because the loop below indexes the result by the expected count. The lines
        // are compared in order: entries of an inner list stand where the reference to it stood.
        ASSERT_EQ(int(result.Lines.size()), c.lines.size());
        for (int i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(result.Lines[size_t(i)].EstimateCode, c.lines[i].first) << i;
            EXPECT_FLOAT_EQ(result.Lines[size_t(i)].Quantity, c.lines[i].second) << i;
        }
        EXPECT_EQ(result.Cycles.size(), c.cycles);
    }
    const PieceListExpansion b = ExpandPieceLists({line(QStringLiteral("@B"), 1)}, Store());
    ASSERT_EQ(b.Cycles.size(), 1);
    // The message shows the whole path, from the list that was opened first to the place where it
    // comes up again.
    EXPECT_EQ(b.Cycles[0], QStringLiteral("cycle @B > @A > @B"));
    // An entry without a name takes the line's.
    EXPECT_EQ(b.Lines[2].Name, QStringLiteral("line @B"));
}

TEST_F(PieceListAndExtraDataTest, ExtraDataTravelsAsBase64InLinesOf68)
{
    std::unique_ptr<ExtraDataDBItem> item = SampleExtraData(100);
    const QByteArray xml = FileBytes(WriteXmlCatalogue(*item, QStringLiteral("x.xml")));
    const qsizetype start = xml.indexOf("<Data Type=\"base64\">");
    ASSERT_GE(start, 0) << xml.constData();
    const qsizetype from = start + qsizetype(strlen("<Data Type=\"base64\">"));
    const QByteArray body = xml.mid(from, xml.indexOf("</Data>") - from);
    const QList<QByteArray> lines = body.split('\n');
    // 100 bytes make 34 groups of four characters, 136 in all, which is two lines of 68. Each line
    // ends with CR LF, so splitting at LF leaves an empty third piece.
    ASSERT_EQ(lines.size(), 3) << body.constData();
    EXPECT_EQ(lines[0].size(), 69); // 68 and CR
    EXPECT_EQ(lines[1].size(), 69);
    // 100 is 33 * 3 + 1, so the last group holds a single byte and is padded with two signs.
    EXPECT_TRUE(lines[1].endsWith("==\r"));
    EXPECT_TRUE(lines[2].isEmpty());
    EXPECT_EQ(QByteArray::fromBase64(lines[0].trimmed() + lines[1].trimmed()), item->Data);
    EXPECT_TRUE(xml.contains("<Type>png</Type><Data"));

    struct Case {
        const char *what;
        QByteArray data;
        QByteArray expected;
    };
    const QByteArray hello = QByteArray("hello, picture").toBase64();
    // The type must be exactly "base64"; in other letters, or missing, the data stays empty though
    // the load succeeds. The broken text is cut after five characters, inside a group of four, so
    // blanks have to be removed before the groups are formed. At the star decoding ends: the eight
    // characters before it give the six bytes "hello,".
    const Case cases[] = {
        {"plain", "<Data Type=\"base64\">" + hello + "</Data>", "hello, picture"},
        {"broken with spaces", "<Data Type=\"base64\">" + hello.left(5) + " \r\n  " + hello.mid(5) + "</Data>",
         "hello, picture"},
        {"other letter case", "<Data Type=\"Base64\">" + hello + "</Data>", ""},
        {"no type", "<Data>" + hello + "</Data>", ""},
        {"empty", "<Data Type=\"base64\"></Data>", ""},
        {"stops at an invalid character", "<Data Type=\"base64\">aGVsbG8s*IHBpY3R1cmU=</Data>", "hello,"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case stores an item with the same name X, so the one before has to go first.
        Store().DeleteAll();
        const CatalogueLoadResult r =
            LoadXml("<KalvendDBExtraData>" + ItemHeaderXml("X") + "<Type>png</Type>" + c.data + "</KalvendDBExtraData>");
        ASSERT_TRUE(r.Ok()) << qPrintable(r.Problems.join(QLatin1Char('\n')));
        // Makes the cache read the item from the store again, so that the check cannot see an
        // object kept from an earlier case.
        Store().ClearCaches();
        ExtraDataDBItem *x = ExtraDataCache().Get(QStringLiteral("X"));
        ASSERT_NE(x, nullptr);
        EXPECT_EQ(x->Data, c.expected);
        EXPECT_EQ(x->DataType, QStringLiteral("png"));
    }
}

// The file has a complete header, so the refusal is due to the kind and not to a broken file. The
// loader reports one problem and stores nothing.
TEST_F(PieceListAndExtraDataTest, ExtraDataHasNoTextForm)
{
    const QString file = WriteFile(QStringLiteral("x.txt"), "\"KALVEND32EXTRADATA\" 1\r\n2020 1 1\r\n\"P\"\r\n\"X\"\r\n"
                                                            "\"png\"\r\n\"END\"\r\n");
    const CatalogueLoadResult r = LoadCatalogueSources(Store(), {file});
    ASSERT_EQ(r.Problems.size(), 1);
    EXPECT_TRUE(r.Problems[0].contains(QStringLiteral("T4 "))) << qPrintable(r.Problems[0]);
    EXPECT_FALSE(Store().FindItem(DeviceDBType::ExtraData, QStringLiteral("X")));
}

// A picture is decoded from the bytes with a format named by a plain
// extension; the catalogue's kind text never becomes a file name.
TEST_F(PieceListAndExtraDataTest, OnlyAPlainExtensionNamesThePictureFormat)
{
    struct Case {
        const char *type;
        const char *format;
    };
    // Blanks and line ends around the text are removed and capitals made small; everything else
    // must already be plain. Separators, inner blanks and accented letters give an empty format,
    // and so does "jpeg2000x", though it has only letters and digits. The "gíf" literal is split
    // because f is a hexadecimal digit.
    for (const Case &c : {Case{"png", "png"}, Case{"JPG", "jpg"}, Case{" bmp ", "bmp"}, Case{"", ""},
                          Case{"../../x", ""}, Case{"png/../../etc/passwd", ""}, Case{"p n g", ""},
                          Case{"jpeg2000x", ""}, Case{"gif\n", "gif"}, Case{"g\xC3\xAD" "f", ""}}) {
        ExtraDataDBItem x(QStringLiteral("p"), QString());
        x.DataType = QString::fromUtf8(c.type);
        EXPECT_EQ(x.PictureFormat(), QByteArray(c.format)) << c.type;
    }
}

} // namespace
} // namespace devicedbtest
