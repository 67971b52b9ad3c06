/*
 * Checks how a building's photo album entries are read, listed, stored and filled from the older
 * single picture. Expected bytes are built by hand with RecordBytes or taken from an entry's own
 * WriteToStream, then compared with what Building writes through its stream and XML forms. An
 * entry exists in two layouts: tag 35 holds note and file name, tag 68 adds category and flags,
 * and only the latter is written. The last two tests cover the move of PictureFileName into the
 * album, which depends on the calculation norm in the project options.
 */
#include "model/buildings/Building.h"
#include "model/buildings/PhotoAlbumItem.h"

#include "model/fabric/FabricTestSupport.h"

#include "core/Exception.h"
#include "core/ListHeaderFormat.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "platform/Xml.h"
#include "storage/ProjektOptions.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Installs a language with just the texts the tests compare: the read error and the name of
// category 2. The program state is declared first, so it is set up before the languages and torn
// down after them.
class PhotoAlbumTest : public ::testing::Test {
    ScopedProgramState m_programState;

protected:
    PhotoAlbumTest()
    {
        langs.Add("Magyar", true, true,
                  {{"IDS_DATAREADERROR", "Adatolvasási hiba"}, {"IDS_PHOTOCATEGORY+2", "hőleadó"}});
        langs.Install();
    }

    TestLanguages langs;
    ScriptedPrompts prompts;
};

TPhotoAlbumItem AlbumPhoto(const QString &note, const QString &file, qint16 category, qint16 flags = 0)
{
    TPhotoAlbumItem p;
    p.Note = note;
    p.FileName = file;
    p.Category = category;
    p.Flags = flags;
    return p;
}

// Gives the content of an entry without chunk tag and length, which is what AlbumChunksOf returns
// and what the XML chunks hold in base64.
QByteArray AlbumEntryBytes(const TPhotoAlbumItem &p)
{
    MyMemoryStream s;
    p.WriteToStream(s);
    return s.Data();
}

QByteArray AlbumBodyOf(Building &b)
{
    MyMemoryStream s;
    b.Save(s, false);
    return s.Data();
}

// The contents of the chunks with that tag, in body order.
QList<QByteArray> AlbumChunksOf(const QByteArray &body, qint16 tag)
{
    MyMemoryStream s(body);
    ChunkReader r(s);
    QList<QByteArray> found;
    // After Next the stream stands at the start of the chunk's content, so Position and Length cut
    // it out of the body. The content itself is not read here; the following Next has to step over
    // it.
    while (r.Next())
        if (r.Tag() == tag)
            found << body.mid(s.Position(), r.Length());
    return found;
}

TProjektOptions AlbumOptionsOfNorm(qint16 norm)
{
    TProjektOptions options;
    options.Energetic.EPBDCalculationNorm = norm;
    return options;
}

} // namespace

TEST_F(PhotoAlbumTest, EntryReadsBothFormsAndWritesTheCurrentOne)
{
    // A new entry starts in category 6, unlike an older entry read from a stream, which gets
    // category 1.
    const TPhotoAlbumItem fresh;
    EXPECT_EQ(fresh.Category, 6);
    EXPECT_EQ(fresh.Flags, 0);

    RecordBytes old;
    old.Utf8(QStringLiteral("Utcai homlokzat")).Utf8(QStringLiteral("..\\fotók\\ház.jpg"));
    MyMemoryStream s0 = old.Stream();
    // The entry starts with category 4 and flags 9, so the check below shows that reading the
    // older form sets both to 1 and 0 instead of leaving earlier values in place.
    TPhotoAlbumItem a = AlbumPhoto(QStringLiteral("x"), QStringLiteral("y"), 4, 9);
    a.ReadFromStream(s0, 67, TPhotoAlbumItem::OldFormat);
    // The older form ends after the two strings. Reading a category here as well would run past
    // the end.
    EXPECT_EQ(s0.Position(), s0.Size());
    EXPECT_EQ(a, AlbumPhoto(QStringLiteral("Utcai homlokzat"), QStringLiteral("..\\fotók\\ház.jpg"), 1, 0));

    RecordBytes current;
    // The negative flags value shows that the short keeps its sign on the way in and out.
    current.Utf8(QString()).Utf8(QStringLiteral("kazán.jpg")).Short(4).Short(-2);
    MyMemoryStream s1 = current.Stream();
    TPhotoAlbumItem b;
    b.ReadFromStream(s1, 67, TPhotoAlbumItem::CurrentFormat);
    EXPECT_EQ(s1.Position(), s1.Size());
    EXPECT_EQ(b, AlbumPhoto(QString(), QStringLiteral("kazán.jpg"), 4, -2));
    EXPECT_EQ(AlbumEntryBytes(b), current.Data());

    // The older entry is written back in the current form.
    RecordBytes upgraded;
    upgraded.Utf8(a.Note).Utf8(a.FileName).Short(1).Short(0);
    EXPECT_EQ(AlbumEntryBytes(a), upgraded.Data());

    // A current entry cut short raises the read error.
    MyMemoryStream cut(current.Data().chopped(2));
    // Dropping two bytes removes exactly the flags, the last short of the entry.
    TPhotoAlbumItem c;
    EXPECT_THROW(c.ReadFromStream(cut, 67, TPhotoAlbumItem::CurrentFormat), Exception);
}

TEST_F(PhotoAlbumTest, ListRowSplitsFolderAndFileName)
{
    struct Case {
        const char *File;
        const char *Caption;
        const char *Folder;
    };
    // The name is split after the last separator, backslash or slash, and the folder keeps that
    // separator. Without a separator the whole text is the caption and the folder is empty.
    const Case cases[] = {
        {"F\\a.jpg", "a.jpg", "F\\"},
        {"..\\képek\\b.jpg", "b.jpg", "..\\képek\\"},
        {"/home/u/c.jpg", "c.jpg", "/home/u/"},
        {"d.jpg", "d.jpg", ""},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        TListItem row;
        // The row starts with an old sub item to show that filling replaces the list and does not
        // append to it.
        row.SubItems = {QStringLiteral("stale")};
        AlbumPhoto(QStringLiteral("Kazánház"), QString::fromUtf8(c.File), 2).FillListItem(row);
        EXPECT_EQ(row.Caption, QString::fromUtf8(c.Caption)) << c.File;
        // Sub items are folder, note and category name, in that order; category 2 resolves to the
        // text the fixture installed.
        EXPECT_EQ(row.SubItems, (QStringList{QString::fromUtf8(c.Folder), QStringLiteral("Kazánház"),
                                             QStringLiteral("hőleadó")}))
            << c.File;
    }
}

TEST_F(PhotoAlbumTest, BuildingReadsOldAndCurrentChunksAndWritesCurrentOnes)
{
    // A version-64 body: texts in code page 1250, an older entry between two
    // current ones.
    RecordBytes r;
    // Tag 34 holds the album mode, checked as PhotoAlbumMode below.
    r.Chunk(34, [](RecordBytes &c) { c.Short(1); });
    r.Chunk(68, [](RecordBytes &c) { c.Cp1250(QStringLiteral("Címlap")).Cp1250(QStringLiteral("elől.jpg")).Short(0).Short(7); });
    // This entry carries no category, so it must come out as category 1, and it must keep its
    // place between the two current entries although its tag differs.
    r.Chunk(35, [](RecordBytes &c) { c.Cp1250(QStringLiteral("Oldalnézet")).Cp1250(QStringLiteral("kép\\oldal.jpg")); });
    r.Chunk(68, [](RecordBytes &c) { c.Cp1250(QString()).Cp1250(QStringLiteral("napkollektor.jpg")).Short(5).Short(0); });
    r.End();
    MyMemoryStream s = r.Stream();
    Building b;
    // The version passed to Load decides how texts are decoded: 64 reads code page 1250 here,
    // while the tests passing 67 use UTF-8. The accented letters would come out wrong if the two
    // were mixed up.
    ASSERT_TRUE(b.Load(s, 64));
    const QList<TPhotoAlbumItem> expected{AlbumPhoto(QStringLiteral("Címlap"), QStringLiteral("elől.jpg"), 0, 7),
                                          AlbumPhoto(QStringLiteral("Oldalnézet"), QStringLiteral("kép\\oldal.jpg"), 1),
                                          AlbumPhoto(QString(), QStringLiteral("napkollektor.jpg"), 5)};
    EXPECT_EQ(b.PhotoAlbum, expected);
    EXPECT_EQ(b.PhotoAlbumMode, 1);

    // Written back: one tag-68 chunk per entry in the current form, in album
    // order, right after the album's mode; nothing under the older tag.
    const QByteArray body = AlbumBodyOf(b);
    QList<QByteArray> entries;
    for (const TPhotoAlbumItem &p : expected)
        entries << AlbumEntryBytes(p);
    // Comparing whole chunk contents also proves that the texts are now UTF-8 and that the former
    // tag 35 entry has gained its category and flags.
    EXPECT_EQ(AlbumChunksOf(body, 68), entries);
    EXPECT_TRUE(AlbumChunksOf(body, 35).isEmpty());
    {
        MyMemoryStream in(body);
        ChunkReader chunks(in);
        QList<qint16> tags;
        while (chunks.Next())
            tags << chunks.Tag();
        const qsizetype mode = tags.indexOf(34);
        ASSERT_GE(mode, 0);
        // Five tags from the mode on are the mode, the three entries and tag 37, the chunk that
        // follows the album.
        EXPECT_EQ(tags.mid(mode, 5), (QList<qint16>{34, 68, 68, 68, 37}));
    }

    MyMemoryStream again(body);
    Building back;
    // The body was written in the current form, so it is read back as version 67 and not as 64.
    ASSERT_TRUE(back.Load(again, 67));
    EXPECT_EQ(back.PhotoAlbum, expected);

    // A copy holds its own entries.
    Building copy(b);
    // The original is changed after copying; the copy must still equal the entries that were
    // loaded.
    b.PhotoAlbum[0].Note = QStringLiteral("changed");
    EXPECT_EQ(copy.PhotoAlbum, expected);
}

TEST_F(PhotoAlbumTest, CurrentChunkWithoutCategoryIsAReadError)
{
    RecordBytes r;
    r.Chunk(68, [](RecordBytes &c) { c.Utf8(QStringLiteral("n")).Utf8(QStringLiteral("a.jpg")); });
    // Another chunk follows on purpose. A reader that did not stop at the end of the short entry
    // would take the next tag, 37, as the category and its length as the flags, and no error would
    // show.
    r.Chunk(37, [](RecordBytes &c) { c.Float(1); });
    r.End();
    MyMemoryStream s = r.Stream();
    Building b;
    try {
        b.Load(s, 67);
        // Reached only when Load returns normally. EXPECT_THROW would not give access to the
        // message, which is checked below.
        ADD_FAILURE() << "no read error";
    } catch (const Exception &e) {
        // Only the beginning is compared, so the message may carry further details after the
        // installed text.
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Adatolvasási hiba"))) << e.Message().toStdString();
    }
}

TEST_F(PhotoAlbumTest, XmlCarriesTheEntriesAsCurrentChunks)
{
    Building b;
    b.SetName(QStringLiteral("Ház"));
    b.PhotoAlbum = {AlbumPhoto(QStringLiteral("Címlap"), QStringLiteral(".\\elől.jpg"), 0, 3),
                    AlbumPhoto(QString(), QStringLiteral("b.jpg"), 6)};
    XmlDocument doc;
    doc.Create(QStringLiteral("Kalvend32Project"));
    b.WriteXML(doc.DocumentElement(), QString(), TProjektOptions());
    XmlDocument file;
    // The document is saved to text and parsed again, so the check covers what a file would hold
    // and not just the nodes in memory.
    ASSERT_TRUE(file.Parse(doc.Save()));
    const XmlNode element = file.DocumentElement().ChildElement(QStringLiteral("Kalvend32Building"));
    QList<QByteArray> written;
    // StoredLists may hold chunks of other lists, so only those marked PhotoAlbum are collected.
    for (XmlNode c = element.ChildElement(QStringLiteral("StoredLists")).FirstChildElement(); c;
         c = c.NextSiblingElement())
        if (c.Attribute(QStringLiteral("List")) == QLatin1String("PhotoAlbum")) {
            EXPECT_EQ(c.Attribute(QStringLiteral("Tag")), QStringLiteral("68"));
            // The chunk text is the bare entry in base64; its tag stands in the attribute, and no
            // length is stored with it.
            written << QByteArray::fromBase64(c.Text().toLatin1());
        }
    EXPECT_EQ(written, (QList<QByteArray>{AlbumEntryBytes(b.PhotoAlbum[0]), AlbumEntryBytes(b.PhotoAlbum[1])}));

    Building back;
    QString path;
    ASSERT_TRUE(back.ReadXML(element, path));
    EXPECT_EQ(back.PhotoAlbum, b.PhotoAlbum);

    // An older entry under tag 35 reads as a facade photo.
    RecordBytes old;
    old.Utf8(QStringLiteral("Oldal")).Utf8(QStringLiteral("o.jpg"));
    XmlDocument oldDoc;
    // The tag attribute alone tells the reader which layout to expect, just as the chunk tag does
    // in a stream.
    ASSERT_TRUE(oldDoc.Parse("<Kalvend32Building><StoredLists><Chunk List=\"PhotoAlbum\" Tag=\"35\">" +
                             old.Data().toBase64() + "</Chunk></StoredLists></Kalvend32Building>"));
    Building fromOld;
    ASSERT_TRUE(fromOld.ReadXML(oldDoc.DocumentElement(), path));
    EXPECT_EQ(fromOld.PhotoAlbum, (QList<TPhotoAlbumItem>{AlbumPhoto(QStringLiteral("Oldal"), QStringLiteral("o.jpg"), 1)}));
}

TEST_F(PhotoAlbumTest, XmlAlbumChunkThatDoesNotReadChangesNothing)
{
    RecordBytes shortEntry;
    shortEntry.Utf8(QStringLiteral("n")).Utf8(QStringLiteral("a.jpg")).Short(2);
    RecordBytes old;
    old.Utf8(QStringLiteral("n")).Utf8(QStringLiteral("a.jpg"));
    // The first chunk has a category but lacks the flags. The second holds a complete older entry,
    // but under tag 36, which is not accepted for the album.
    const QByteArray failing[] = {
        "<Chunk List=\"PhotoAlbum\" Tag=\"68\">" + shortEntry.Data().toBase64() + "</Chunk>",
        "<Chunk List=\"PhotoAlbum\" Tag=\"36\">" + old.Data().toBase64() + "</Chunk>",
    };
    for (const QByteArray &chunk : failing) {
        Building b;
        b.SetName(QStringLiteral("Ház"));
        b.PhotoAlbum = {AlbumPhoto(QStringLiteral("kept"), QStringLiteral("k.jpg"), 2)};
        XmlDocument doc;
        // Pollution stands before the failing chunk, so a reader that set fields as it met them
        // would already have changed the building when the error is raised.
        ASSERT_TRUE(doc.Parse("<Kalvend32Building><Pollution>1</Pollution><StoredLists>" + chunk +
                              "</StoredLists></Kalvend32Building>"));
        QString path;
        EXPECT_THROW(b.ReadXML(doc.DocumentElement(), path), Exception) << chunk.constData();
        EXPECT_EQ(b.PhotoAlbum, (QList<TPhotoAlbumItem>{AlbumPhoto(QStringLiteral("kept"), QStringLiteral("k.jpg"), 2)}));
        // The value 1 from the file must not have arrived; the field still equals that of a new
        // building.
        EXPECT_EQ(b.Pollution, Building().Pollution);
    }
}

TEST_F(PhotoAlbumTest, OlderPictureMovesIntoTheAlbumUnderThe2023Rules)
{
    const TPhotoAlbumItem facade = AlbumPhoto(QStringLiteral("Homlokzat"), QStringLiteral("a.jpg"), 1, 5);
    // What a moved picture becomes: no note, category 0, flags 0.
    const TPhotoAlbumItem cover = AlbumPhoto(QString(), QStringLiteral("a.jpg"), 0);
    struct Case {
        const char *Name;
        std::optional<qint16> Norm; // none: no project options
        QString Picture;
        QList<TPhotoAlbumItem> Album;
        QString PictureAfter;
        QList<TPhotoAlbumItem> AlbumAfter;
    };
    // Under norm 8 the picture name is cleared, and an entry is added only when no album entry has
    // the same file name. The comparison is exact, so "A.jpg" is added next to "a.jpg". Norm 7 or
    // missing options leave both picture and album alone.
    const Case cases[] = {
        {"moved as cover photo", 8, QStringLiteral("a.jpg"), {}, QString(), {cover}},
        {"already in the album", 8, QStringLiteral("a.jpg"), {facade}, QString(), {facade}},
        {"names compare by case", 8, QStringLiteral("A.jpg"), {facade}, QString(),
         {facade, AlbumPhoto(QString(), QStringLiteral("A.jpg"), 0)}},
        {"norm 7 leaves it", 7, QStringLiteral("a.jpg"), {}, QStringLiteral("a.jpg"), {}},
        {"no picture", 8, QString(), {facade}, QString(), {facade}},
        {"no project options", std::nullopt, QStringLiteral("a.jpg"), {}, QStringLiteral("a.jpg"), {}},
    };
    for (const Case &c : cases) {
        Building b;
        b.PictureFileName = c.Picture;
        b.PhotoAlbum = c.Album;
        // The 0 is only a filler for the case without options; a null pointer is passed there
        // instead.
        const TProjektOptions options = AlbumOptionsOfNorm(c.Norm.value_or(0));
        b.EnsureDefaultZones(c.Norm ? &options : nullptr);
        EXPECT_EQ(b.PictureFileName, c.PictureAfter) << c.Name;
        EXPECT_EQ(b.PhotoAlbum, c.AlbumAfter) << c.Name;
        // A second pass changes nothing.
        b.EnsureDefaultZones(c.Norm ? &options : nullptr);
        EXPECT_EQ(b.PhotoAlbum, c.AlbumAfter) << c.Name;
    }
}

TEST_F(PhotoAlbumTest, ReadersMoveThePictureUnderTheOpenProjectsRules)
{
    TProjektOptions options = AlbumOptionsOfNorm(8);
    // The program keeps the address, so the later change of the norm to 7 takes effect without
    // setting the pointer again.
    Program().ProjektOptions = &options; // the fixture's program state resets it
    const QList<TPhotoAlbumItem> moved{AlbumPhoto(QString(), QStringLiteral("kep.jpg"), 0)};

    RecordBytes r;
    // Tag 20 holds the building's picture file name.
    r.Chunk(20, [](RecordBytes &c) { c.Utf8(QStringLiteral("kep.jpg")); });
    r.End();
    MyMemoryStream s = r.Stream();
    Building b;
    // EnsureDefaultZones is not called here: the move has to happen as part of Load, and of
    // ReadXML further down.
    ASSERT_TRUE(b.Load(s, 67));
    EXPECT_TRUE(b.PictureFileName.isEmpty());
    EXPECT_EQ(b.PhotoAlbum, moved);

    XmlDocument doc;
    ASSERT_TRUE(doc.Parse("<Kalvend32Building><PictureFileName>kep.jpg</PictureFileName></Kalvend32Building>"));
    Building x;
    QString path;
    ASSERT_TRUE(x.ReadXML(doc.DocumentElement(), path));
    EXPECT_TRUE(x.PictureFileName.isEmpty());
    EXPECT_EQ(x.PhotoAlbum, moved);

    // Under the 2016 rules the picture stays on the building.
    options.Energetic.EPBDCalculationNorm = 7;
    MyMemoryStream s7 = r.Stream();
    Building b7;
    ASSERT_TRUE(b7.Load(s7, 67));
    EXPECT_EQ(b7.PictureFileName, QStringLiteral("kep.jpg"));
    EXPECT_TRUE(b7.PhotoAlbum.isEmpty());
}
