/*
 * Checks how a DBItem passes through its record, clipboard and XML forms, and what becomes of
 * bytes that it cannot read. Small test kinds supply chunked Load and Save methods, while
 * FakeContainer holds one entry as raw bytes and logs the calls made on it. A load goes from the
 * entry through a version word and tagged chunks into the item, and a save goes the other way.
 * ScriptedPrompts collects the message boxes, so it has to exist before the load that is expected
 * to report. Registered kinds, dialogs and the notices already shown outlive a single item, which
 * is why tests take them back or reset them.
 */
#include "core/ClipboardStream.h"
#include "core/DBItem.h"
#include "core/Exception.h"
#include "core/HydraulicData.h"
#include "core/ItemContainer.h"
#include "core/ItemKinds.h"
#include "core/ListHeaderFormat.h"
#include "core/Stream.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// A small kind with a versioned, chunked stream form.
class TestItem : public DBItem {
public:
    // 52 is 0x34, which is the "3400" at the start of the records below, low byte first.
    static constexpr qint16 Version = 52;
    qint32 Count = 0;
    QString Note;

    // Version 0 is taken as the current one. Any other version must lie in 50 to 52, or the load
    // returns false before a chunk is read.
    bool Load(MyMemoryStream &s, qint16 version) override
    {
        if (version == 0)
            version = Version;
        if (!AcceptStreamVersion(version, 50, Version, "TestItem"))
            return false;
        // Must be set before the chunks are read, because it changes how ReadString takes the
        // bytes: CP1250 in the old form, UTF-8 in the new one.
        if (version < 51)
            s.SetOldFormat(true);
        ChunkReader rd(s);
        while (rd.Next()) {
            switch (rd.Tag()) {
            case 1: StreamReadInt(s, Count); break;
            case 2: s.ReadString(Note); break;
            // An unknown tag is left unread here. The base keeps such a chunk and writes it back
            // on a save.
            default: break;
            }
        }
        return true;
    }
    // Writes the version only on request, as the clipboard form goes without it. The chunk order
    // is fixed, and tests compare the result byte for byte.
    bool Save(MyMemoryStream &s, bool writeVersion) override
    {
        if (writeVersion)
            StreamWriteShort(s, Version);
        // The length stands before the data in a chunk, so StreamEndChunk needs the position that
        // StreamBeginChunk returned.
        qint64 p = StreamBeginChunk(s, 1);
        StreamWriteInt(s, Count);
        StreamEndChunk(s, p);
        p = StreamBeginChunk(s, 2);
        s.WriteString(Note);
        StreamEndChunk(s, p);
        // Writes the closing tag 0000. A record without it is refused on loading.
        StreamEndRecord(s);
        return true;
    }
    bool CopyToClipboard(TClipboardStream &clip, QObject *) override { return WriteNativeForm(clip.Native); }
};

// A kind whose chunk 3 holds a nested record of chunks.
class NestedTestItem : public DBItem {
public:
    qint32 Count = 0;
    qint32 Inner = 0;

    bool Load(MyMemoryStream &s, qint16 version) override
    {
        ChunkReader rd(s);
        while (rd.Next()) {
            if (rd.Tag() == 1) {
                StreamReadInt(s, Count);
            } else if (rd.Tag() == 3) {
                // The inner reader runs to the nested record's own end tag, which must be the last
                // thing in chunk 3. After that the outer reader goes on with the next chunk.
                ChunkReader inner(s);
                while (inner.Next())
                    if (inner.Tag() == 1)
                        StreamReadInt(s, Inner);
            }
        }
        return true;
    }
};

// The current entry of a container, as the item base sees it.
class FakeContainer : public ItemContainer {
public:
    // The stored bytes, version word included. Tests set them before a load and compare them after
    // a save or a refused load.
    QByteArray Entry;
    // Holds the calls in their order, since the sequence around a write matters as much as the
    // result.
    QStringList Calls;
    void ReadCurrentItem(TStream &s) override
    {
        Calls << "read";
        s.Write(Entry.constData(), Entry.size());
    }
    void WriteCurrentItem(TStream &s) override
    {
        Calls << "write";
        // Saving leaves the stream behind its last byte, so it is rewound before the whole content
        // replaces the entry.
        s.Seek(0);
        Entry = QByteArray(int(s.Size()), '\0');
        s.ReadBuffer(Entry.data(), Entry.size());
    }
    void BeforeModify() override { Calls << "before"; }
    void NoOperation() override { Calls << "noop"; }
    void MarkCurrentChanged() override { Calls << "changed"; }
};

class DBItemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Texts that are not listed here come out as their keys, which is why some tests look for
        // words like IDS_UNREADDATAKEPT. The blank after %i separates the number from the
        // "[TestItem]" that follows it.
        langs.Add("Magyar", true, true, {{"IDS_DATAREADERROR", "Olvasási hiba"}, {"IDS_VERSIONERR", "Verzió %i "}});
        langs.Install();
    }
    TestLanguages langs;
};

} // namespace

TEST_F(DBItemTest, HeaderDefaultsAndAssign)
{
    // An item that was not stored yet has -1 as its ID and its group, not 0.
    DBItem a;
    EXPECT_EQ(a.GetID(), -1);
    EXPECT_EQ(a.GetGroup(), -1);
    EXPECT_EQ(a.GetFlags(), 0);
    EXPECT_TRUE(a.GetName().isEmpty());

    a.SetNameAndID("Fal", 12);
    a.SetPath("Falak", 3);
    a.SetFlags(5);
    a.SetSpareText("x");
    a.SetPLID("PL-1");
    // The copy must take over all the header fields, the spare text and PLID among them.
    DBItem b(a);
    EXPECT_EQ(b.GetName(), "Fal");
    EXPECT_EQ(b.GetID(), 12);
    EXPECT_EQ(b.GetPath(), "Falak");
    EXPECT_EQ(b.GetGroup(), 3);
    EXPECT_EQ(b.GetFlags(), 5);
    EXPECT_EQ(b.GetSpareText(), "x");
    EXPECT_EQ(b.GetPLID(), "PL-1");

    Reference r;
    EXPECT_EQ(r.TypeCode, 0);
    EXPECT_EQ(r.GroupID, -1);
    EXPECT_EQ(r.ID, -1);
    EXPECT_EQ(r.Tag, 0);
}

TEST_F(DBItemTest, FactoryKnowsOnlyRegisteredKindsOfTheTable)
{
    for (qint16 t : {0, 1, 7, 14, 101})
        EXPECT_EQ(CreateDBItem(t), nullptr) << t;
    // 7 and 14 are not in the table of kinds, so registering them fails and the creator is not
    // kept.
    EXPECT_FALSE(RegisterDBItemKind(7, [] { return new TestItem; }));
    EXPECT_FALSE(RegisterDBItemKind(14, [] { return new TestItem; }));
    ASSERT_TRUE(RegisterDBItemKind(FactoryType::Material, [] { return new TestItem; }));
    // The caller owns the created item.
    std::unique_ptr<DBItem> item(CreateDBItem(FactoryType::Material));
    EXPECT_NE(dynamic_cast<TestItem *>(item.get()), nullptr);
    // The registration is shared by the whole program; left in place, it would change what later
    // tests find.
    UnregisterDBItemKind(FactoryType::Material);
    EXPECT_EQ(CreateDBItem(FactoryType::Material), nullptr);

    const DBItemKind *room = FindKindByFactoryType(FactoryType::Room);
    ASSERT_NE(room, nullptr);
    // The item and group codes come in pairs here: 35 with 34, and 105 with 104.
    EXPECT_EQ(room->ItemCode, 35);
    EXPECT_EQ(room->GroupCode, 34);
    EXPECT_STREQ(room->XmlElement, "Kalvend32Room");
    EXPECT_EQ(FindKindByItemCode(105)->GroupCode, 104);
}

TEST_F(DBItemTest, EmptyRecordLoadsAsDefaults)
{
    // An entry of zero bytes is valid and leaves the defaults, although it has neither version nor
    // end tag. An entry that has bytes but no end tag is an error.
    FakeContainer c;
    TestItem item;
    EXPECT_TRUE(item.LoadFromRecord(c));
    EXPECT_EQ(item.Count, 0);
}

TEST_F(DBItemTest, RecordRoundTripCarriesVersion)
{
    FakeContainer c;
    TestItem item;
    item.Count = 9;
    item.Note = QString::fromUtf8("Ő");
    EXPECT_TRUE(item.SaveToDB(c));
    // BeforeModify has to come ahead of the write, and the entry is marked as changed only after
    // it.
    EXPECT_EQ(c.Calls, QStringList({"before", "write", "changed"}));
    // Reads as version 52; tag 1, length 4, value 9; tag 2, length 5, then a string of 3 bytes (c5
    // 90 and a closing zero); end tag 0000.
    EXPECT_EQ(c.Entry, Hex("3400 0100 0400 09000000 0200 0500 0300 c590 00 0000"));

    TestItem back;
    EXPECT_TRUE(back.LoadFromRecord(c));
    EXPECT_EQ(back.Count, 9);
    EXPECT_EQ(back.Note, QString::fromUtf8("Ő"));
}

TEST_F(DBItemTest, OldVersionRecordReadsCp1250)
{
    FakeContainer c;
    // 0x32 is version 50, below 51, so the string is in the old form: 2 bytes, d5 for "Ő" in
    // CP1250 and a closing zero.
    c.Entry = Hex("3200 0200 0400 0200 d5 00 0000");
    TestItem item;
    EXPECT_TRUE(item.LoadFromRecord(c));
    EXPECT_EQ(item.Note, QString::fromUtf8("Ő"));
}

TEST_F(DBItemTest, DamagedRecordReportsWithItemName)
{
    ScriptedPrompts prompts;
    FakeContainer c;
    c.Entry = Hex("3400 0100 0400 0900"); // cut off inside the chunk
    TestItem item;
    item.SetName("Külső fal");
    EXPECT_FALSE(item.LoadFromRecord(c));
    // Asserted and not just expected, because the next lines index the first message.
    ASSERT_EQ(prompts.Messages.size(), 1);
    // The box names the record and the offset where it broke off.
    EXPECT_EQ(prompts.Messages[0].Text, QString::fromUtf8("Olvasási hiba\nrecord \"Külső fal\" / chunk 1, offset 2"));
    EXPECT_EQ(prompts.Messages[0].Caption, QString::fromUtf8("Külső fal"));
    EXPECT_EQ(prompts.Messages[0].Flags, MB_ICONEXCLAMATION);
}

TEST_F(DBItemTest, UnsupportedVersionGivesOnlyTheVersionMessage)
{
    ScriptedPrompts prompts;
    FakeContainer c;
    // 0x63 is version 99. Load refuses it with its own message, and a second box about a read
    // error must not follow.
    c.Entry = Hex("6300 0000");
    TestItem item;
    EXPECT_FALSE(item.LoadFromRecord(c));
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_EQ(prompts.Messages[0].Text, "Verzió 99 [TestItem]");
}

// Save itself returns true here, so the failure can reach the caller only as an exception.
TEST_F(DBItemTest, FailingSaveLeavesEntryAndRaises)
{
    class Failing : public TestItem {
    public:
        bool Save(MyMemoryStream &s, bool w) override
        {
            s.WriteString(QString(40000, 'a'));
            return true;
        }
    };
    FakeContainer c;
    c.Entry = Hex("0102");
    Failing item;
    EXPECT_THROW(item.SaveToDB(c), Exception);
    EXPECT_EQ(c.Entry, Hex("0102"));
    // After BeforeModify a failed save calls NoOperation in place of the write, and the entry is
    // not marked as changed.
    EXPECT_EQ(c.Calls, QStringList({"before", "noop"}));
}

TEST_F(DBItemTest, ClipboardFormHasNoVersion)
{
    TestItem item;
    item.SetName("Ablak");
    item.Count = 3;
    item.Note = "dupla";
    TClipboardStream clip;
    // Document output is expected to be on while a clipboard stream is alive.
    EXPECT_TRUE(Languages().DocumentOutput());
    ASSERT_TRUE(item.CopyToClipboard(clip, nullptr));
    // The name comes first: 6 bytes, "Ablak" and a closing zero. Chunk 1 follows at once, with no
    // "3400" between them.
    EXPECT_TRUE(clip.Native.Data().startsWith(Hex("0600 41626c616b00 0100 0400")));

    // Pasting reads from the current position, which the copy left at the end.
    clip.Native.Seek(0);
    TestItem pasted;
    EXPECT_TRUE(pasted.PasteFromClipboard(clip));
    EXPECT_EQ(pasted.GetName(), "Ablak");
    EXPECT_EQ(pasted.Count, 3);
    EXPECT_EQ(pasted.Note, "dupla");

    TClipboardStream bad;
    // The name claims 9 bytes but one is there. The paste has to return false and let no exception
    // out.
    bad.Native.SetData(Hex("0900 41"));
    EXPECT_FALSE(pasted.PasteFromClipboard(bad));
}

TEST_F(DBItemTest, APasteWhoseRecordDoesNotLoadIsRefused)
{
    // The record reads without an exception but reports failure (a version
    // it does not know): the half-read item is not pasted.
    class Refusing : public TestItem {
    public:
        // The name before the record still reads well, so the refusal comes from this result
        // alone.
        bool Load(MyMemoryStream &, qint16) override { return false; }
    };
    TestItem item;
    item.SetName("Ablak");
    TClipboardStream clip;
    ASSERT_TRUE(item.CopyToClipboard(clip, nullptr));
    clip.Native.Seek(0);
    Refusing pasted;
    EXPECT_FALSE(pasted.PasteFromClipboard(clip));
}

TEST_F(DBItemTest, XmlHeader)
{
    XmlDocument doc;
    doc.Create("Kalvend32Project");
    TestItem item;
    item.SetName("Fal & <társai>");
    XmlNode element = doc.DocumentElement().AddChild("Kalvend32Panel");
    // The line break between the two levels of the path is written as a backslash.
    item.WriteXML(element, "Walls\nOuter");

    XmlNode header = element.ChildElement("ItemHeader");
    ASSERT_FALSE(header.IsNull());
    QStringList children;
    for (XmlNode c = header.FirstChildElement(); c; c = c.NextSiblingElement())
        children << c.Name() + "=" + c.Text();
    // The ID is written even when it is -1, whereas an empty PLID gets no element.
    EXPECT_EQ(children, QStringList({QString::fromUtf8("ItemName=Fal & <társai>"), "ItemPath=Walls\\Outer", "ID=-1"}));

    item.SetPLID("P7");
    XmlNode second = doc.DocumentElement().AddChild("Kalvend32Panel");
    item.WriteXML(second, "");
    // Name, path, ID and now PLID make four. The empty path keeps its element.
    EXPECT_EQ(second.ChildElement("ItemHeader").ChildElements().size(), 4);
    EXPECT_EQ(second.ChildElement("ItemHeader").ChildElement("ItemPath").Text(), "");

    // Through the serialised form and back.
    XmlDocument parsed;
    // Parsing the saved text shows that "&" and "<" in the name survive the escaping.
    ASSERT_TRUE(parsed.Parse(doc.Save()));
    TestItem back;
    QString path;
    // The path comes back through its own argument, still with the backslash, and is not set on
    // the item.
    DBItem::ReadXMLHeader(back, parsed.DocumentElement().FirstChildElement().ChildElement("ItemHeader"), path);
    EXPECT_EQ(back.GetName(), QString::fromUtf8("Fal & <társai>"));
    EXPECT_EQ(path, "Walls\\Outer");
    EXPECT_EQ(back.GetID(), -1);
}

TEST_F(DBItemTest, XmlHeaderReaders)
{
    XmlDocument doc;
    // Holds an ID with a letter, an element the reader does not know, and a second, empty
    // ItemName.
    ASSERT_TRUE(doc.Parse("<H><ItemName>N</ItemName><ID>12x</ID><Other>o</Other><PLID>P</PLID>"
                          "<ItemPath>A\\B</ItemPath><ItemName/></H>"));
    TestItem item;
    item.SetID(5);
    QString path;
    DBItem::ReadXMLHeader(item, doc.DocumentElement(), path);
    EXPECT_EQ(item.GetID(), 5); // letters leave the ID as it was
    EXPECT_EQ(item.GetName(), "N"); // the empty element has no value and is passed over
    EXPECT_EQ(item.GetPLID(), "P");
    EXPECT_EQ(path, "A\\B");

    ASSERT_TRUE(doc.Parse("<H><ID>33</ID><ItemName>M</ItemName></H>"));
    DBItem::ReadXMLHeader(item, doc.DocumentElement(), path);
    EXPECT_EQ(item.GetID(), 33);
    TestItem old;
    // The old reader takes the name but passes over the ID, so 33 in the document leaves -1 in the
    // item.
    DBItem::ReadXMLHeaderOld(old, doc.DocumentElement(), path);
    EXPECT_EQ(old.GetID(), -1);
    EXPECT_EQ(old.GetName(), "M");
}

TEST_F(DBItemTest, ListRowAddsNameForNameColumns)
{
    // Columns added with 0 take the name. Of the four, the one with 5 gets nothing from the base
    // and the hidden one is left out, so two cells remain.
    TListHeaderFormat format("Test");
    format.AddColumn(0);
    format.AddColumn(5);
    format.AddColumn(0);
    format.AddColumn(0).Visible = false;
    TestItem item;
    item.SetName("Szoba");
    TListItem row;
    item.FillListItem(row, &format);
    EXPECT_EQ(row.SubItems, QStringList({"Szoba", "Szoba"}));
    TListItem none;
    // Without a format there are no columns to fill, and the row stays empty.
    item.FillListItem(none, nullptr);
    EXPECT_TRUE(none.SubItems.isEmpty());
}

TEST_F(DBItemTest, BulkOperationsWithoutHydraulicData)
{
    TestItem item;
    // The base has no hydraulic data, so the change operations below report false, for nothing
    // changed. RemapIDs still returns true, as having nothing to remap is no failure.
    EXPECT_EQ(item.GetHydraulic(), nullptr);
    EXPECT_FALSE(item.ApplyHydraulicSettings(4, nullptr));
    EXPECT_FALSE(item.SwitchHydraulicNames(true));
    EXPECT_FALSE(item.SwitchValveKinds(true, 1));
    EXPECT_FALSE(item.GeneralChange({}));
    EXPECT_TRUE(item.RemapIDs({{1, 2}}));
    FakeContainer c;
    EXPECT_TRUE(item.GetExchangeText(c).isEmpty());
}

TEST_F(DBItemTest, BulkOperationsForwardToHydraulicData)
{
    class Hydraulic : public HydraulicData {
    public:
        QStringList Names{"A%1", "B"};
        QStringList Calls;
        bool ApplyChangeRules(const HydraulicChangeRules &, int, int) override { Calls << "rules"; return true; }
        bool ApplyConnectionNames(int flags, const HydraulicData *) override { Calls << QString::number(flags); return true; }
        bool ClearValvePosition(bool) override { Calls << "clear"; return true; }
        // Returns false where the other logged calls return true, which proves that the element
        // passes the result on and does not just report success.
        bool ResetValveModes(bool, qint16) override { Calls << "modes"; return false; }
        QString ConnectionPointName(int i) const override { return QString(Names[i]).replace("%1", "1"); }
        void SetConnectionPointName(int i, const QString &n) override { Names[i] = n; }
    };
    class Element : public TestItem {
    public:
        Hydraulic H;
        // Giving out the data here is all an element has to do; the operations of the base then
        // forward to it. The element keeps ownership.
        HydraulicData *GetHydraulic() override { return &H; }
    };
    Element e;
    EXPECT_TRUE(e.ApplyHydraulicSettings(4, nullptr));
    EXPECT_TRUE(e.SwitchHydraulicNames(true));
    EXPECT_FALSE(e.SwitchValveKinds(true, 2));
    EXPECT_TRUE(e.ChangeHydraulics(*reinterpret_cast<const HydraulicChangeRules *>(&e), 0, 0));
    // Shows which call each operation ends in: settings log their flags, names clear the valve
    // position, valve kinds reset the modes, and changes apply the rules.
    EXPECT_EQ(e.H.Calls, QStringList({"4", "clear", "modes", "rules"}));
    // Stores the resolved names back in place of the macros: "A%1" becomes "A1", while "B" has no
    // macro and stays.
    e.ResolveNameMacros();
    EXPECT_EQ(e.H.Names, QStringList({"A1", "B"}));
}

TEST_F(DBItemTest, ItemDialogsAreInstalledByTheApplication)
{
    TestItem item;
    // With no dialog installed the call returns false and leaves the item alone.
    EXPECT_FALSE(RunItemDialog(ItemCode::Room, item, nullptr));
    RegisterItemDialog(ItemCode::Room, [](DBItem &i, QObject *) {
        i.SetName("edited");
        return true;
    });
    EXPECT_TRUE(RunItemDialog(ItemCode::Room, item, nullptr));
    EXPECT_EQ(item.GetName(), "edited");
    // A null function takes the dialog out again, so the shared table is left as it was found.
    RegisterItemDialog(ItemCode::Room, nullptr);
    EXPECT_FALSE(RunItemDialog(ItemCode::Room, item, nullptr));
}

// A record must end where the container says: an end tag that comes early
// (in the record or in a nested one), a chunk that runs past the record or a
// missing end tag make the item unreadable, name the place, and leave the
// stored bytes as they are.
TEST_F(DBItemTest, ARecordThatDoesNotEndWhereItsEntryEndsIsUnreadableAndKept)
{
    struct Case {
        const char *Name;
        bool Nested;
        const char *Bytes;
        const char *Place;
    };
    // Offsets count from the version word. In the first case the end tag fills bytes 10 and 11, so
    // reading stops at 12 with data left. In the last one chunk 3 runs from 6 to 18, but its inner
    // end tag already stands at 14.
    const Case cases[] = {
        {"end tag before the last chunk", false, "3400 0100 0400 07000000 0000 0200 0400 0200 6100 0000",
         "record \"Fal\", offset 12"},
        {"chunk longer than the record", false, "3400 0100 0800 07000000 0000", "chunk 1, offset 2"},
        {"no end tag", false, "3400 0100 0400 07000000", "offset 10"},
        {"nested record ends early in its chunk", true, "3400 0300 0C00 0100 0400 07000000 0000 0500 0000",
         "chunk 3, offset 14"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // Created anew for each case, so the count of messages starts at zero.
        ScriptedPrompts prompts;
        FakeContainer container;
        container.Entry = Hex(c.Bytes);
        const QByteArray stored = container.Entry;
        TestItem plain;
        NestedTestItem nested;
        // The cast gives both branches the type DBItem &; the two kinds have no other type in
        // common.
        DBItem &item = c.Nested ? static_cast<DBItem &>(nested) : plain;
        item.SetName("Fal");
        EXPECT_FALSE(item.LoadFromRecord(container));
        ASSERT_EQ(prompts.Messages.size(), 1);
        EXPECT_TRUE(prompts.Messages[0].Text.startsWith(QString::fromUtf8("Olvasási hiba\n")));
        EXPECT_TRUE(prompts.Messages[0].Text.contains(QLatin1String(c.Place))) << prompts.Messages[0].Text.toStdString();
        // A refused load reads the entry and makes no other call on the container.
        EXPECT_EQ(container.Calls, QStringList{"read"});
        EXPECT_EQ(container.Entry, stored);
    }
}

// A chunk of the item's own record that this version does not read is kept
// and written back unchanged before the end tag; the user hears of it once
// per opening.
TEST_F(DBItemTest, AnUnknownChunkSurvivesASaveByteForByte)
{
    ScriptedPrompts prompts;
    FakeContainer c;
    // The unknown chunk, tag 9 with 3 bytes, stands between the known ones, so the note after it
    // also shows that reading goes on.
    c.Entry = Hex("3400 0100 0400 07000000 0900 0300 414243 0200 0400 0200 6100 0000");
    TestItem item;
    item.SetName("Fal");
    ASSERT_TRUE(item.LoadFromRecord(c));
    EXPECT_EQ(item.Count, 7);
    EXPECT_EQ(item.Note, "a");
    ASSERT_EQ(item.KeptChunks().size(), 1u);
    // Kept with its tag and length, so it can be written back without being understood.
    EXPECT_EQ(item.KeptChunks()[0], Hex("0900 0300 414243"));
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_TRUE(prompts.Messages[0].Text.startsWith("IDS_UNREADDATAKEPT"));
    EXPECT_TRUE(prompts.Messages[0].Text.endsWith("Fal"));

    TestItem again;
    // A different object with the same entry gives no second notice: what was told is remembered
    // outside the item.
    ASSERT_TRUE(again.LoadFromRecord(c));
    EXPECT_EQ(prompts.Messages.size(), 1); // told once

    item.Count = 8;
    ASSERT_TRUE(item.SaveToDB(c));
    // The kept chunk does not return to its old place. It moves behind the known chunks, just
    // before the end tag.
    EXPECT_EQ(c.Entry, Hex("3400 0100 0400 08000000 0200 0400 0200 6100 0900 0300 414243 0000"));
    TestItem back;
    ASSERT_TRUE(back.LoadFromRecord(c));
    EXPECT_EQ(back.Count, 8);
    ASSERT_EQ(back.KeptChunks().size(), 1u);
    // Writing again gives the same bytes, so the kept chunk is not doubled by repeated saves.
    back.WriteToRecord(c);
    EXPECT_EQ(c.Entry, Hex("3400 0100 0400 08000000 0200 0400 0200 6100 0900 0300 414243 0000"));

    // A new opening tells again.
    ForgetUnreadDataNotices();
    TestItem reopened;
    ASSERT_TRUE(reopened.LoadFromRecord(c));
    EXPECT_EQ(prompts.Messages.size(), 2);
}

// The same notice from a database names a database, not a project.
TEST_F(DBItemTest, AnUnknownChunkOfADatabaseIsToldAsTheDatabases)
{
    struct Container : FakeContainer {
        bool Database = false;
        bool HoldsDatabase() const override { return Database; }
    };
    const struct {
        bool Database;
        // The line break at the end matters: without it the project's key would also match the
        // start of the database's longer key.
        const char *Words;
    } cases[] = {{true, "IDS_UNREADDATAKEPTDB\n"}, {false, "IDS_UNREADDATAKEPT\n"}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.Words);
        // The notice is given once per opening, so it is reset before each round.
        ForgetUnreadDataNotices();
        ScriptedPrompts prompts;
        Container c;
        c.Database = k.Database;
        c.Entry = Hex("3400 0100 0400 07000000 0900 0300 414243 0200 0400 0200 6100 0000");
        TestItem item;
        item.SetName("Fal");
        ASSERT_TRUE(item.LoadFromRecord(c));
        ASSERT_EQ(prompts.Messages.size(), 1);
        EXPECT_TRUE(prompts.Messages[0].Text.startsWith(k.Words)) << prompts.Messages[0].Text.toStdString();
    }
}

// An unknown chunk inside a nested record has no place to go back to: the
// item is not opened, and its bytes stay.
TEST_F(DBItemTest, AnUnknownChunkInANestedRecordMakesTheItemUnreadable)
{
    ScriptedPrompts prompts;
    FakeContainer c;
    // Chunk 3 holds 7 bytes from offset 6 on: tag 9, length 1, the byte 41 and the inner end tag.
    // The message names offset 6, where the unknown tag stands.
    c.Entry = Hex("3400 0300 0700 0900 0100 41 0000 0000");
    const QByteArray stored = c.Entry;
    NestedTestItem item;
    item.SetName("Fal");
    EXPECT_FALSE(item.LoadFromRecord(c));
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_TRUE(prompts.Messages[0].Text.contains("IDS_UNREADNESTEDDATA"));
    EXPECT_TRUE(prompts.Messages[0].Text.contains("offset 6")) << prompts.Messages[0].Text.toStdString();
    // Nothing may be kept from the nested record, as a save would put it into the outer one.
    EXPECT_TRUE(item.KeptChunks().empty());
    EXPECT_EQ(c.Entry, stored);
}
