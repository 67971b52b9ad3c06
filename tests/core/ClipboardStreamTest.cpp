/*
 * Drives the clipboard writer against a clipboard held in memory and compares what arrives there,
 * mostly byte by byte. The fixture installs one language and the memory clipboard, so Flush and
 * the read calls both work on clipboard.Content. A writer's parts are filled first and Flush then
 * puts them under their format names; exported items are length-marked blocks closed by a
 * terminator, which a second writer walks header by header. Debug hooks, the building table
 * factory, the pending room writers and the document language live outside the writers, so tests
 * that change them put them back or check that they were released.
 */
#include "core/BuildingNameTable.h"
#include "core/ClipboardStream.h"
#include "core/DBItem.h"
#include "core/DebugFlags.h"
#include "core/Exception.h"
#include "core/StringResources.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ClipboardStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // IDS_RTFEND is the text that closes an RTF part; the expected RTF endings below rely on
        // this value.
        languages.Add(QStringLiteral("Magyar"), true, true, {{"IDS_RTFEND", "\\par }"}});
        languages.Install();
    }

    TestLanguages languages;
    MemoryClipboard clipboard;
    // Declared after the clipboard it points to: members are destroyed in reverse order, so the
    // sink goes first.
    ScopedClipboardSink install{&clipboard};
};

// Flush ends the data parts with one zero byte; the bitmap is put without it.
QByteArray Z(const QByteArray &bytes)
{
    QByteArray out = bytes;
    out.append('\0');
    return out;
}

// A stored kind whose body is one int.
class Counter : public DBItem {
public:
    qint32 Value = 0;
    bool Load(MyMemoryStream &stream, qint16) override
    {
        StreamReadInt(stream, Value);
        return true;
    }
    bool Save(MyMemoryStream &stream, bool) override
    {
        StreamWriteInt(stream, Value);
        return true;
    }
    // Only the native form is written. Save stores just the number, yet the round trip below gets
    // the name back as well, so the name travels in what WriteNativeForm adds around the body.
    bool CopyToClipboard(TClipboardStream &clip, QObject *) override { return WriteNativeForm(clip.Native); }
};

class FakeBuildings : public BuildingNameTable {
public:
    QString NameOf(qint32 id) const override { return id == 3 ? QStringLiteral("A épület") : QString(); }
    qint32 FindByName(const QString &name) const override { return name == QLatin1String("A épület") ? 3 : -1; }
    // Adds nothing: a name other than the one known building gives -1 here too.
    qint32 FindOrAdd(const QString &name) override { return FindByName(name); }
};

} // namespace

TEST_F(ClipboardStreamTest, NothingWrittenEmptiesTheClipboard)
{
    // Old content has to be there first, or the test could not tell emptying the clipboard from
    // leaving it alone.
    clipboard.Content.Put(QStringLiteral("CF_TEXT"), "old");
    TClipboardStream clip;
    clip.Native.WriteString(QStringLiteral("x"));
    // Native format 0 puts no native data, and an XML part without
    // children is left out whatever its format name.
    clip.XmlFormatName = QStringLiteral("XML_ROOMS");
    clip.Flush(0);
    EXPECT_TRUE(clipboard.Content.Parts.isEmpty());
}

TEST_F(ClipboardStreamTest, FlushPutsEveryFilledPartWithItsZeroByte)
{
    const qint16 room = RegisterClipboardFormat(StringResource(486));
    const qint16 material = RegisterClipboardFormat(StringResource(482));
    // Registering a known name again returns the same id, so a format can be looked up by its name
    // at any time.
    EXPECT_EQ(RegisterClipboardFormat(QStringLiteral("Room 6.0")), room);
    EXPECT_EQ(ClipboardFormatName(room), QStringLiteral("Room 6.0"));

    TClipboardStream clip;
    EXPECT_TRUE(Languages().DocumentOutput());
    clip.Native.WriteString(QStringLiteral("Nappali"));
    clip.Native2Format = material;
    clip.Native2.WriteString(QStringLiteral("Tégla"));
    clip.TextPart.WriteText(QStringLiteral("Nappali ő"));
    clip.WriteRtfTemplate(QStringLiteral("GeneralRTFHeader"), QString());
    clip.WriteCell(QStringLiteral("{Nappali}"));
    clip.XmlFormatName = QStringLiteral("XML_ROOMS");
    clip.XmlParent.AddChild(QStringLiteral("Room")).SetText(QStringLiteral("a < b"));
    clip.AddExcelText(QStringLiteral("Nappali"));
    clip.Bitmap = "PNG";
    clip.HasBitmap = true;
    clip.Flush(room);

    const ClipboardData &data = clipboard.Content;
    EXPECT_EQ(data.Formats(), (QStringList{QStringLiteral("Room 6.0"), QStringLiteral("Material 3.0"),
                                           QStringLiteral("CF_TEXT"), QStringLiteral("Rich Text Format"),
                                           QStringLiteral("XML_ROOMS"), QStringLiteral("CF_UNICODETEXT"),
                                           QStringLiteral("XML Spreadsheet"), QStringLiteral("CF_BITMAP")}));
    EXPECT_EQ(data.Get(QStringLiteral("Room 6.0")), Z(clip.Native.Data()));
    EXPECT_EQ(data.Get(QStringLiteral("Material 3.0")), Z(clip.Native2.Data()));
    // This part has one byte per character: "ő" becomes F5, its code in Windows-1250.
    EXPECT_EQ(data.Get(QStringLiteral("CF_TEXT")), Z("Nappali \xF5"));
    const QByteArray rtf = *data.Get(QStringLiteral("Rich Text Format"));
    // The template was asked for in mixed case and is looked up here in capitals; both spellings
    // have to find the same bytes.
    EXPECT_TRUE(rtf.startsWith(RtfTemplateBytes(QStringLiteral("GENERALRTFHEADER"))));
    // The braces of the cell text are escaped so that they cannot open or close an RTF group.
    // Flush then adds the language's closing text, and the zero byte comes last.
    EXPECT_TRUE(rtf.endsWith(QByteArray("\\{Nappali\\}\\cell \\par }", 23) + '\0'));
    const QByteArray xml = *data.Get(QStringLiteral("XML_ROOMS"));
    EXPECT_TRUE(xml.contains("<Kalvend32Project>"));
    EXPECT_TRUE(xml.contains("<Room>a &lt; b</Room>"));
    EXPECT_TRUE(xml.endsWith('\0'));
    EXPECT_EQ(data.Get(QStringLiteral("CF_BITMAP")), QByteArray("PNG"));
    // The XML document is dropped by the flush.
    EXPECT_FALSE(clip.XmlDocument.IsActive());
}

TEST_F(ClipboardStreamTest, ClipSaveKeepsTheRtfPart)
{
    QTemporaryDir dir;
    const QString previousDir = QDir::currentPath();
    QDir::setCurrent(dir.path());
    // With this flag on, Flush also writes the RTF part to ClipSave.rtf in the current directory,
    // which is why the test first moves into a temporary one.
    const DebugHooks previous = SetDebugHooks({[](const QString &flag) { return flag == QLatin1String("ClipSave"); }, {}});
    {
        TClipboardStream clip;
        clip.RtfPart.WriteText(QStringLiteral("{\\rtf1 x"));
        clip.Flush(0);
    }
    SetDebugHooks(previous);
    QFile saved(dir.filePath(QStringLiteral("ClipSave.rtf")));
    // The hooks and the directory are restored before the ASSERT, which leaves the test at once
    // when it fails, and before QTemporaryDir removes its folder.
    QDir::setCurrent(previousDir);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The file has the closing text but not the clipboard's zero byte.
    EXPECT_EQ(saved.readAll(), QByteArray("{\\rtf1 x\\par }"));
}

TEST_F(ClipboardStreamTest, ExportBlocksReadBack)
{
    const qint16 format = RegisterClipboardFormat(StringResource(487));
    {
        TClipboardStream out(true);
        for (const auto &[path, name, value] :
             std::initializer_list<std::tuple<const char *, const char *, qint32>>{
                 {"Épület\nFöldszint", "Nappali", 11}, {"", "Konyha", 22}}) {
            out.Native.WriteString(QString::fromUtf8(path));
            out.Native.WriteString(QString::fromUtf8(name));
            // The order is fixed by ReadItemHeader: path, name, then the end position of the
            // block. BeginBlock leaves room for that position and EndBlock fills it in once the
            // item has been written.
            out.BeginBlock(false);
            Counter item;
            item.SetName(QString::fromUtf8(name));
            item.Value = value;
            ASSERT_TRUE(item.CopyToClipboard(out, nullptr));
            out.EndBlock(false);
        }
        out.WriteBlockTerminator(false);
        out.Flush(format);
    }

    TClipboardStream in(true);
    ASSERT_TRUE(in.ReadFromClipboard(format));
    // Reading leaves the position at the start and keeps the trailing zero byte in the data.
    EXPECT_EQ(in.Native.Position(), 0);
    EXPECT_EQ(in.Native.Data().back(), '\0');
    QString path, name;
    qint32 position = 0;
    QList<qint32> values;
    QStringList names;
    // The header call returns the end of the block and sets position to the start of its body; the
    // terminator's -1 stops the loop.
    for (qint32 end = in.ReadItemHeader(path, name, position); end >= 0; end = in.ReadItemHeader(path, name, position)) {
        in.SeekNative(position);
        Counter item;
        ASSERT_TRUE(item.PasteFromClipboard(in));
        EXPECT_EQ(in.Native.Position(), end);
        values << item.Value;
        names << path + QLatin1Char('/') + item.GetName();
        // Seeking to the stored end reaches the next header even if an item were to read less than
        // its whole body.
        in.SeekNative(end);
    }
    EXPECT_EQ(values, (QList<qint32>{11, 22}));
    EXPECT_EQ(names, (QStringList{QStringLiteral("Épület\nFöldszint/Nappali"), QStringLiteral("/Konyha")}));
    // The terminator was read; after it the zero byte remains unread.
    EXPECT_EQ(path, QString());
    EXPECT_EQ(in.Native.Position(), in.Native.Size() - 1);
}

TEST_F(ClipboardStreamTest, EmptyExportHoldsTheTerminator)
{
    TClipboardStream clip(true);
    clip.WriteBlockTerminator(false);
    // Two empty strings, each a 16-bit count of 1 that includes the zero character, then -1 as a
    // 32-bit end position: 3 + 3 + 4 = 10 bytes.
    EXPECT_EQ(clip.Native.Data(), Hex("01 00 00 01 00 00 ff ff ff ff"));
    clip.Native.SetPosition(0);
    QString path = QStringLiteral("x"), name = QStringLiteral("y");
    qint32 position = 0;
    EXPECT_EQ(clip.ReadItemHeader(path, name, position), -1);
    EXPECT_EQ(position, 10);
    // At the end nothing is read.
    path = QStringLiteral("kept");
    EXPECT_EQ(clip.ReadItemHeader(path, name, position), -1);
    EXPECT_EQ(path, QStringLiteral("kept"));

    // A damaged block raises the read error rather than reading on.
    TClipboardStream damaged(true);
    // The count promises five characters but none follow.
    damaged.Native.SetData(Hex("05 00"));
    EXPECT_THROW(damaged.ReadItemHeader(path, name, position), Exception);
}

TEST_F(ClipboardStreamTest, BlocksInTheSecondPartAndUnopenedBlocks)
{
    TClipboardStream clip(true);
    clip.Native2.WriteString(QStringLiteral("a"));
    clip.BeginBlock(true);
    StreamWriteShort(clip.Native2, 7);
    clip.EndBlock(true);
    // "a" with its count and zero: 4 bytes, then the end position 10.
    EXPECT_EQ(clip.Native2.Data(), Hex("02 00 61 00 0a 00 00 00 07 00"));
    // Filling in the end position, 4 + 4 + 2 = 10, means going back to byte 4; the position must
    // return to the end afterwards, or the next write would overwrite the body.
    EXPECT_EQ(clip.Native2.Position(), 10);
    EXPECT_EQ(clip.Native.Size(), 0);
    // The block is already closed, so there is no place left to fill in.
    EXPECT_THROW(clip.EndBlock(true), Exception);
}

TEST_F(ClipboardStreamTest, MissingFormatLeavesTheTargetUntouched)
{
    const qint16 format = RegisterClipboardFormat(QStringLiteral("Point 3.0"));
    TClipboardStream clip;
    TMemoryStream target(QByteArray("keep"));
    EXPECT_FALSE(clip.ReadFormat(format, target));
    EXPECT_EQ(target.Data(), QByteArray("keep"));
    EXPECT_FALSE(clip.ReadFromClipboard(format));
    // An id that was never registered is simply not found when reading, whereas Flush further down
    // throws for it, because there it has native data to put under a name.
    EXPECT_FALSE(clip.ReadFormat(12345, target));

    clipboard.Content.Put(QStringLiteral("Point 3.0"), "AB");
    EXPECT_TRUE(clip.ReadFormat(format, target));
    // The bytes are added after what the target already holds.
    EXPECT_EQ(target.Data(), QByteArray("keepAB"));
    EXPECT_EQ(target.Position(), 0);

    clipboard.Content.Put(QStringLiteral("CF_BITMAP"), "PNG");
    clip.TakeClipboardBitmap();
    clip.TakeClipboardMetafile();
    EXPECT_TRUE(clip.HasBitmap);
    EXPECT_EQ(clip.Bitmap, QByteArray("PNG"));
    // Taking a picture that the clipboard lacks leaves its flag off instead of failing.
    EXPECT_FALSE(clip.HasMetafile);

    clip.Native.WriteString(QStringLiteral("x"));
    EXPECT_THROW(clip.Flush(12345), Exception);
}

TEST_F(ClipboardStreamTest, RtfCellsAndHeaderPending)
{
    TClipboardStream clip;
    EXPECT_TRUE(clip.RtfHeaderPending);
    clip.WriteRtfTemplate(QStringLiteral("RoomRTFHeader"), QString());
    EXPECT_FALSE(clip.RtfHeaderPending);
    const qint64 headerSize = clip.RtfPart.Size();
    clip.WriteCellBorder(2197);
    clip.WriteCell(QStringLiteral("Fürdő {1}"));
    clip.WriteOptionalCell(false, QStringLiteral("hidden"));
    clip.WriteOptionalCell(true, QStringLiteral("\\x"));
    clip.EndRow();
    EXPECT_EQ(clip.RtfPart.Data().mid(headerSize),
              QByteArray("\\cellx2197F\\u252?rd\\u337? \\{1\\}\\cell \\cell \\\\x\\cell \\row\r\n"));

    clip.XmlParent.AddChild(QStringLiteral("Item"));
    TMemoryStream saved;
    clip.SaveXmlToStream(saved);
    // The stream is handed back rewound, ready to be read from the start.
    EXPECT_EQ(saved.Position(), 0);
    EXPECT_TRUE(saved.Data().contains("<Kalvend32Project>\n  <Item/>\n</Kalvend32Project>"));
}

TEST_F(ClipboardStreamTest, DocumentOutputLastsWhileAWriterExists)
{
    EXPECT_FALSE(Languages().DocumentOutput());
    {
        TClipboardStream clip;
        EXPECT_TRUE(Languages().DocumentOutput());
    }
    EXPECT_FALSE(Languages().DocumentOutput());
}

TEST_F(ClipboardStreamTest, BuildingsTableComesFromTheInstalledFactory)
{
    {
        TClipboardStream clip(false, true);
        // Asking for the table is not enough: with no factory installed the pointer is null, so
        // users of Buildings have to check it.
        EXPECT_EQ(clip.Buildings, nullptr);
    }
    const BuildingNameTableFactory previous =
        SetBuildingNameTableFactory([] { return std::unique_ptr<BuildingNameTable>(new FakeBuildings); });
    {
        TClipboardStream clip(false, true);
        ASSERT_NE(clip.Buildings, nullptr);
        EXPECT_EQ(clip.Buildings->NameOf(3), QStringLiteral("A épület"));
        TClipboardStream without(false, false);
        EXPECT_EQ(without.Buildings, nullptr);
    }
    // The factory is global; left in place, it would give FakeBuildings to the tests that run
    // later.
    SetBuildingNameTableFactory(previous);
}

TEST_F(ClipboardStreamTest, MergePendingAppendsAndFreesTheRoomWriters)
{
    TClipboardStream clip(true);
    clip.RtfPart.WriteText(QStringLiteral("main "));
    clip.AddExcelText(QStringLiteral("t"));
    clip.NextExcelRow();
    clip.AddExcelText(QStringLiteral("r1"));
    // Slot 1 is filled before slot 0 on purpose: the merged text has "fields" first, so the order
    // comes from the slot and not from the time of filling.
    RoomExportPendingWriters()[1] = std::make_unique<TClipboardStream>(true);
    RoomExportPendingWriters()[1]->RtfPart.WriteText(QStringLiteral("radiators "));
    RoomExportPendingWriters()[1]->AddExcelText(QStringLiteral("rad"));
    RoomExportPendingWriters()[0] = std::make_unique<TClipboardStream>(true);
    RoomExportPendingWriters()[0]->RtfPart.WriteText(QStringLiteral("fields "));
    RoomExportPendingWriters()[0]->AddExcelText(QStringLiteral("field"));
    clip.MergePending();
    // The slots outlive the test. A writer left in one would keep the document language on and be
    // there for the next merge.
    EXPECT_EQ(RoomExportPendingWriters()[0], nullptr);
    EXPECT_EQ(RoomExportPendingWriters()[1], nullptr);
    EXPECT_EQ(clip.RtfPart.Data(), QByteArray("main fields radiators "));
    ASSERT_EQ(clip.Cells.size(), 4u);
    EXPECT_EQ(clip.Cells[2].Text, QStringLiteral("field"));
    // The main writer stands in row 1, so the first merged cell goes to row 2; the position moves
    // along, and the second goes to row 3.
    EXPECT_EQ(clip.Cells[2].Row, 2);
    EXPECT_EQ(clip.Cells[3].Text, QStringLiteral("rad"));
    EXPECT_EQ(clip.Cells[3].Row, 3);
    EXPECT_EQ(clip.Row, 3);
    // A writer still exists, so the document language is still in force.
    EXPECT_TRUE(Languages().DocumentOutput());
}

TEST_F(ClipboardStreamTest, CopyTextToClipboard)
{
    CopyTextToClipboard("Szia");
    EXPECT_EQ(clipboard.Content.Formats(), QStringList{QStringLiteral("CF_TEXT")});
    EXPECT_EQ(clipboard.Content.Get(QStringLiteral("CF_TEXT")), Z("Szia"));
    // Empty text clears the clipboard rather than putting a CF_TEXT part that holds just the zero
    // byte.
    CopyTextToClipboard(QByteArray());
    EXPECT_TRUE(clipboard.Content.Parts.isEmpty());
}
