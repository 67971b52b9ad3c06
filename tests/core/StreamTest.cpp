/*
 * Pins down the byte format of the binary stream: little-endian values, texts stored as a count
 * with their bytes and a closing zero, and chunks of tag, length and body whose record ends with a
 * zero tag. The writing tests compare the bytes of a MyMemoryStream with hex and often seek back
 * to read them again, while the damage tests start from hand-made bytes. Raised errors are
 * recognized by their language text, so the fixture installs a language before each test body
 * runs. The later tests repeat text reading with a StoredTextTable alive, which must change
 * neither results nor errors.
 */
#include "core/Exception.h"
#include "core/Stream.h"
#include "support/TestSupport.h"

#include <QtEndian>

#include <vector>

#include <gtest/gtest.h>

namespace {

// Tests that compare an error or version text depend on the language installed here. A test that
// swaps the languages, as VersionErrorText does, has to finish its checks on these texts first.
class StreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These texts are compared literally further down. The blank after %i matters: it gives
        // "Hibás verzió: 77 " and separates the number from the bracketed name in "Hibás verzió:
        // 61 [Material]".
        langs.Add("Magyar", true, true,
                  {{"IDS_DATAREADERROR", "Adatolvasási hiba"},
                   {"IDS_VERSIONERR", "Hibás verzió: %i "},
                   {"IDS_STRINGTOOLONG", "Túl hosszú szöveg"},
                   {"IDS_CHUNKTOOLONG", "Túl hosszú blokk"}});
        langs.Install();
    }
    // A member and not a local of SetUp, so it lives through the whole test body.
    TestLanguages langs;

    // Passes only if f throws an Exception whose message is the installed read error text.
    // ADD_FAILURE records a failure without throwing, so the catch below cannot swallow it. An
    // exception of another type is not caught here and fails the test through the framework.
    static void ExpectReadError(const std::function<void()> &f)
    {
        try {
            f();
            ADD_FAILURE() << "no read error";
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8("Adatolvasási hiba"));
        }
    }
};

// A text as the stream holds it: the count of its UTF-8 bytes with the zero,
// the bytes, the zero.
QByteArray StreamTextForm(const QString &text)
{
    // The count is taken from the encoded bytes, not from the characters: "Ő" is one character but
    // two bytes, so its count is 3.
    const QByteArray utf8 = text.toUtf8();
    QByteArray form(2, '\0');
    // The count is a signed 16-bit value, so this helper fits texts of up to 32,766 bytes; the
    // closing zero takes the last place.
    qToLittleEndian<qint16>(qint16(utf8.size() + 1), form.data());
    return form + utf8 + '\0';
}

} // namespace

TEST_F(StreamTest, ValuesAreLittleEndianWithoutPadding)
{
    MyMemoryStream s;
    // Each writer returns the stream, so the innermost call runs first: -2, then the int, then
    // 0x7FFF.
    StreamWriteShort(StreamWriteInt(StreamWriteShort(s, -2), 0x01020304), 0x7FFF);
    StreamWriteFloat(s, 1.0f);
    StreamWriteByte(s, 0xAB);
    // Thirteen bytes for 2 + 4 + 2 + 4 + 1: -2 is 0xFFFE and goes out as fe ff, and 1.0f is
    // 0x3F800000 and goes out as 00 00 80 3f. The int starts at offset 2, which shows that nothing
    // is aligned.
    EXPECT_EQ(s.Data(), Hex("feff 04030201 ff7f 0000803f ab"));

    s.Seek(0);
    qint16 a, c;
    qint32 b;
    float f;
    quint8 byte;
    // Nested in the same order as the writes; another order would take the values from the wrong
    // offsets.
    StreamReadShort(StreamReadInt(StreamReadShort(s, a), b), c);
    StreamReadByte(StreamReadFloat(s, f), byte);
    EXPECT_EQ(a, -2);
    EXPECT_EQ(b, 0x01020304);
    EXPECT_EQ(c, 0x7FFF);
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(byte, 0xAB);
}

TEST_F(StreamTest, StringForms)
{
    // Even the empty text takes three bytes: the count 1 and the zero it counts.
    struct Case {
        const char *text;
        QByteArray bytes;
    } cases[] = {
        {"", Hex("0100 00")},
        {"Ő", Hex("0300 c590 00")},
        {"ab", Hex("0300 6162 00")},
    };
    for (const Case &c : cases) {
        MyMemoryStream s;
        s.WriteString(QString::fromUtf8(c.text));
        EXPECT_EQ(s.Data(), c.bytes) << c.text;
        s.Seek(0);
        // Starts non-empty, so a read that left its target untouched for the empty text would show
        // up.
        QString back = "x";
        s.ReadString(back);
        EXPECT_EQ(back, QString::fromUtf8(c.text));
        // The closing zero must be consumed too, or the next value would start one byte early.
        EXPECT_EQ(s.Position(), s.Size());
    }
}

// The text goes into the stream as its UTF-8 form (count, bytes, zero),
// whether it is written at the end, over bytes already there, or past the
// end, where the gap stays zero.
TEST_F(StreamTest, TextIsItsUtf8FormWhereverItIsWritten)
{
    // Besides plain and accented texts there is a character outside the 16-bit range, held as a
    // surrogate pair and stored as four bytes, and two broken halves: a high surrogate with no low
    // one after it, and a low one at the very end. For those halves the expected bytes are
    // whatever toUtf8 makes of them.
    const QString texts[] = {QString(), QStringLiteral("abc"), QString::fromUtf8("Árvíztűrő – tükör"),
                             QString::fromUtf8("\xF0\x9F\x8F\xA0 ház"), QString(QChar(0xD800)) + QStringLiteral("x"),
                             QStringLiteral("y") + QChar(0xDC00)};
    for (const QString &text : texts) {
        SCOPED_TRACE(text.toStdString());
        const QByteArray form = StreamTextForm(text);

        MyMemoryStream atEnd;
        // One byte in front puts the text at an odd offset and proves that earlier data is kept.
        StreamWriteByte(atEnd, 7);
        atEnd.WriteString(text);
        EXPECT_EQ(atEnd.Data(), QByteArray(1, '\7') + form);
        EXPECT_EQ(atEnd.Position(), atEnd.Size());

        MyMemoryStream over(QByteArray(100, 'z'));
        over.Seek(3);
        over.WriteString(text);
        // Writing replaces bytes and does not insert them: the size stays 100, made of 3 old
        // bytes, the form, and 97 minus the form's size of old bytes.
        EXPECT_EQ(over.Data(), QByteArray(3, 'z') + form + QByteArray(97 - form.size(), 'z'));
        EXPECT_EQ(over.Position(), 3 + form.size());

        MyMemoryStream past;
        past.Seek(5);
        past.WriteString(text);
        EXPECT_EQ(past.Data(), QByteArray(5, '\0') + form);
    }
}

// Long texts, runs of ASCII broken by wider characters at every place, and
// surrogates after a long run come out as their UTF-8 form too.
TEST_F(StreamTest, LongAndMixedTextsAreTheirUtf8Form)
{
    // 23 ASCII letters, long enough for the loop below to break the run after up to 20 of them.
    const QString run = QStringLiteral("abcdefghijklmnopqrstuvw");
    // The second text sits on the borders of the encoded lengths: U+07FF is the last two-byte
    // character, U+0800 the first of three bytes and U+FFFF the last of three. The other two put a
    // lone surrogate and a valid pair after the run.
    std::vector<QString> texts = {run, QString::fromUtf8("\u07FF\u0800\uFFFF\u20AC") + run,
                                  run + QChar(0xD800), run + QString::fromUtf8("\xF0\x9F\x8F\xA0")};
    // 21 places with three insertions each: a two-byte character, a three-byte one, and a mix of
    // both. With the four texts above this makes 67.
    for (int at = 0; at <= 20; ++at) {
        for (const char *wide : {"\u00E9", "\u2013", "\u00E9\u2013\u00F6"})
            texts.push_back(run.left(at) + QString::fromUtf8(wide) + run.mid(at));
    }
    for (const QString &text : texts) {
        SCOPED_TRACE(text.toStdString());
        const QByteArray form = StreamTextForm(text);
        MyMemoryStream s;
        StreamWriteShort(s, 9);
        s.WriteString(text);
        // A value right behind the text proves that the position after WriteString is just past
        // the zero, with no spare bytes left between.
        StreamWriteInt(s, 5);
        QByteArray expected = Hex("0900") + form + Hex("05000000");
        EXPECT_EQ(s.Data(), expected);
        s.Seek(2);
        QString back;
        s.ReadString(back);
        // Compared with the text after a trip through UTF-8, not with the text itself: a lone
        // surrogate does not survive the encoding.
        EXPECT_EQ(back, QString::fromUtf8(text.toUtf8()));
    }
}

// A copy of the data stays as it was when the stream is written on, in
// place or at its end.
TEST_F(StreamTest, ACopyOfTheDataKeepsItsBytes)
{
    MyMemoryStream s;
    // Writes the tag and a zero length as a placeholder. The returned value must be handed to
    // StreamEndChunk, which fills in the real length.
    const qint64 chunk = StreamBeginChunk(s, 3);
    StreamWriteInt(s, 1);
    const QByteArray copy = s.Data();
    // Changes bytes the copy also covers: the length goes from 0 to 4 in place. The copy must
    // still show the placeholder; the append below then tests growth as well.
    StreamEndChunk(s, chunk);
    StreamWriteShort(s, 2);
    EXPECT_EQ(copy, Hex("0300 0000 01000000"));
    EXPECT_EQ(s.Data(), Hex("0300 0400 01000000 0200"));
}

TEST_F(StreamTest, NarrowTextIsAnsiCodePage)
{
    MyMemoryStream s;
    s.WriteAnsiString(QString::fromUtf8("Ő"));
    // In code page 1250 "Ő" is the single byte d5, so the count is 2, where the UTF-8 form of the
    // same letter has 3.
    EXPECT_EQ(s.Data(), Hex("0200 d5 00"));
    s.Seek(0);
    QString back;
    s.ReadAnsiString(back);
    EXPECT_EQ(back, QString::fromUtf8("Ő"));
}

TEST_F(StreamTest, OldFormatReadsCp1250AndWritesNothing)
{
    MyMemoryStream s(Hex("0200 d5 00"));
    // With this flag ReadString decodes the single-byte form that otherwise belongs to
    // ReadAnsiString.
    s.SetOldFormat(true);
    QString text;
    s.ReadString(text);
    EXPECT_EQ(text, QString::fromUtf8("Ő"));

    MyMemoryStream w;
    w.SetOldFormat(true);
    w.WriteString("abc");
    w.WriteAnsiString("abc");
    w.WriteStringProperty({"a", "b"});
    // The three writes return without an exception and leave the stream empty, so a caller gets no
    // sign that nothing was stored.
    EXPECT_EQ(w.Size(), 0);
}

TEST_F(StreamTest, StringReadStopsAtFirstZero)
{
    // The count 5 covers "ab", a zero and "cd". The text ends at the zero, yet the position moves
    // over all five bytes, so the following short is read as 7 and not from the leftover "cd".
    MyMemoryStream s(Hex("0500 6162 00 6364 0700"));
    QString text;
    s.ReadString(text);
    EXPECT_EQ(text, "ab");
    qint16 next;
    StreamReadShort(s, next);
    EXPECT_EQ(next, 7);
}

TEST_F(StreamTest, StringPropertyIsWholeText)
{
    MyMemoryStream s;
    s.WriteStringProperty({"első", "második"});
    s.Seek(0);
    QString raw;
    s.ReadString(raw);
    // The list is stored as one text in which the last line has its CR LF too. Reading it back
    // must give two lines, with no empty third one after the final break.
    EXPECT_EQ(raw, QString::fromUtf8("első\r\nmásodik\r\n"));
    s.Seek(0);
    QStringList lines;
    s.ReadStringProperty(lines);
    EXPECT_EQ(lines, QStringList({QString::fromUtf8("első"), QString::fromUtf8("második")}));
}

TEST_F(StreamTest, ReadAtEndRaises)
{
    // Exactly one short: the first read uses up the data, and the reads after it start at the end.
    MyMemoryStream s(Hex("0100"));
    qint16 v;
    StreamReadShort(s, v);
    ExpectReadError([&] { StreamReadShort(s, v); });
    ExpectReadError([&] {
        QString t;
        s.ReadString(t);
    });
}

TEST_F(StreamTest, ValueRunningPastEndRaises)
{
    // A value that starts inside the data but is cut off is a damaged record.
    struct Case {
        // Each row is short of what its reader needs: one byte of two, three of four, two of four,
        // and a text whose count promises five bytes where two follow. The last row has the count
        // -1, which is refused as well.
        QByteArray bytes;
        std::function<void(MyMemoryStream &)> read;
    } cases[] = {
        {Hex("01"), [](MyMemoryStream &s) { qint16 v; StreamReadShort(s, v); }},
        {Hex("010203"), [](MyMemoryStream &s) { qint32 v; StreamReadInt(s, v); }},
        {Hex("0000"), [](MyMemoryStream &s) { float v; StreamReadFloat(s, v); }},
        {Hex("0500 6162"), [](MyMemoryStream &s) { QString t; s.ReadString(t); }},
        {Hex("ffff 00"), [](MyMemoryStream &s) { QString t; s.ReadString(t); }},
    };
    for (Case &c : cases) {
        MyMemoryStream s(c.bytes);
        ExpectReadError([&] { c.read(s); });
    }
}

TEST_F(StreamTest, ChunkLengths)
{
    MyMemoryStream s;
    // The length covers the body alone, without the four bytes of tag and length, so an empty
    // chunk stores 0.
    qint64 p = StreamBeginChunk(s, 1);
    StreamEndChunk(s, p);
    p = StreamBeginChunk(s, 2);
    StreamWriteInt(s, 7);
    StreamEndChunk(s, p);
    // An outer chunk holding an inner chunk and the inner record's end tag.
    p = StreamBeginChunk(s, 3);
    // The outer length comes to 8: four bytes of inner tag and length, two of inner body and two
    // for the inner end tag. That tag has to be written before the outer chunk is closed, or it
    // would fall outside it.
    const qint64 inner = StreamBeginChunk(s, 9);
    StreamWriteShort(s, 5);
    StreamEndChunk(s, inner);
    StreamEndRecord(s);
    StreamEndChunk(s, p);
    StreamEndRecord(s);
    EXPECT_EQ(s.Data(), Hex("0100 0000"
                            "0200 0400 07000000"
                            "0300 0800 0900 0200 0500 0000"
                            "0000"));
    // Filling in a length goes back into the data; the position must return to the end, or later
    // writes would land on earlier chunks.
    EXPECT_EQ(s.Position(), s.Size());
}

TEST_F(StreamTest, ChunkReaderSkipsUnknownAndOverreadChunks)
{
    MyMemoryStream s;
    qint64 p = StreamBeginChunk(s, 50); // unknown to the reader
    s.WriteString("ismeretlen");
    StreamEndChunk(s, p);
    p = StreamBeginChunk(s, 1);
    StreamWriteInt(s, 42);
    StreamWriteInt(s, 43); // appended by a later version
    StreamEndChunk(s, p);
    p = StreamBeginChunk(s, 2);
    s.WriteString("név");
    StreamEndChunk(s, p);
    StreamEndRecord(s);
    StreamWriteShort(s, 99); // after the end tag nothing more is read

    s.Seek(0);
    ChunkReader rd(s);
    qint32 a = 0;
    QString name;
    QList<qint16> tags;
    // Next moves to the chunk after the current one, however much of the current body was read,
    // and returns false at the end tag. That is why tag 50 can be listed without its text being
    // touched.
    while (rd.Next()) {
        tags << rd.Tag();
        if (rd.Tag() == 1) {
            StreamReadInt(s, a);
            // The chunk is 8 bytes long and 4 have been read, so the 43 is left for Next to skip.
            EXPECT_TRUE(rd.HasMore());
        } else if (rd.Tag() == 2) {
            s.ReadString(name);
            EXPECT_FALSE(rd.HasMore());
        }
    }
    EXPECT_EQ(tags, QList<qint16>({50, 1, 2}));
    EXPECT_EQ(a, 42);
    EXPECT_EQ(name, QString::fromUtf8("név"));
    // The end tag itself is consumed; only the two bytes of the 99 remain, ready for whatever
    // reads on after the record.
    EXPECT_EQ(s.Position(), s.Size() - 2);
}

TEST_F(StreamTest, ChunkReaderRejectsDamagedLengths)
{
    // Lengths of -1 and of 8 with only four bytes left are refused. The last row holds a valid
    // empty chunk, but the data ends where the next tag should be: the end of the data does not
    // stand in for the end tag.
    struct Case {
        const char *why;
        QByteArray bytes;
    } cases[] = {
        {"negative length", Hex("0100 ffff 0000")},
        {"length past the end", Hex("0100 0800 0000 0000")},
        {"no end tag", Hex("0100 0000")},
    };
    for (const Case &c : cases) {
        MyMemoryStream s(c.bytes);
        ExpectReadError([&] {
            ChunkReader rd(s);
            while (rd.Next()) {
            }
        });
    }

    // A body read beyond its own length shifts the reader: refused.
    MyMemoryStream s(Hex("0100 0200 07000000 0000"));
    ExpectReadError([&] {
        ChunkReader rd(s);
        while (rd.Next()) {
            qint32 v;
            StreamReadInt(s, v);
        }
    });
}

TEST_F(StreamTest, ReadErrorsNameTheChunkAndTheOffset)
{
    struct Case {
        const char *why;
        QByteArray bytes;
        bool readInt; // reads an int from each chunk
        const char *record;
        // A bad length is reported where its chunk starts, so the second chunk gives 6 (4 + 2
        // bytes of the first). An overread body gives the position reached, 8. A missing end tag
        // gives the place where the tag was expected, and a cut value the place where it begins.
        qint64 offset;
    } cases[] = {
        {"negative length", Hex("0100 ffff 0000"), false, "chunk 1", 0},
        {"length past the end", Hex("0100 0800 0000 0000"), false, "chunk 1", 0},
        {"second chunk's length past the end", Hex("0100 0200 0700 0200 0900 0000"), false, "chunk 2", 6},
        {"body read beyond its length", Hex("0100 0200 07000000 0000"), true, "chunk 1", 8},
        {"no end tag", Hex("0100 0000"), false, "", 4},
        {"a value cut short", Hex("0300 0200 0100"), true, "", 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        MyMemoryStream s(c.bytes);
        try {
            ChunkReader rd(s);
            while (rd.Next()) {
                qint32 v;
                if (c.readInt)
                    StreamReadInt(s, v);
            }
            ADD_FAILURE() << "no read error";
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8("Adatolvasási hiba"));
            EXPECT_EQ(e.Record(), QString::fromLatin1(c.record));
            EXPECT_EQ(e.Offset(), c.offset);
            // With no record named, the text goes straight to the offset; an empty record leaves
            // no stray "record" behind.
            const QString place = *c.record ? QStringLiteral("record %1, offset %2").arg(c.record).arg(c.offset)
                                            : QStringLiteral("offset %1").arg(c.offset);
            // Message stays the plain language text, which other tests compare exactly; the place
            // is added only in Text, on a second line.
            EXPECT_EQ(e.Text(), QString::fromUtf8("Adatolvasási hiba\n") + place);
        }
    }
}

TEST(Exception, OuterReadersAddTheRecordAndTheFileAndKeepTheInnerOffset)
{
    Exception e(QStringLiteral("read error"));
    EXPECT_FALSE(e.HasPlace());
    EXPECT_EQ(e.Text(), QStringLiteral("read error"));
    // The setters return the exception, so a reader can add its place in one chain.
    e.SetOffset(12).AddRecord(QStringLiteral("chunk 7"));
    e.SetOffset(40); // an outer reader's position does not replace the inner one's
    e.AddRecord(QStringLiteral("\"Brick\"")).SetFile(QStringLiteral("a.kxp"));
    e.SetFile(QStringLiteral("b.kxp"));
    EXPECT_EQ(e.Offset(), 12);
    // Records are added from the inside out, so each new one goes in front: the outer "Brick"
    // comes before chunk 7.
    EXPECT_EQ(e.Record(), QStringLiteral("\"Brick\" / chunk 7"));
    // For the file, as for the offset, the first value set is kept and "b.kxp" is ignored.
    EXPECT_EQ(e.File(), QStringLiteral("a.kxp"));
    EXPECT_EQ(e.Text(), QStringLiteral("read error\nfile a.kxp, record \"Brick\" / chunk 7, offset 12"));
    EXPECT_STREQ(e.what(), e.Text().toUtf8().constData());
}

TEST_F(StreamTest, OversizeTextAndChunkAreRefusedWithoutWriting)
{
    MyMemoryStream s;
    s.WriteString(QString(32766, 'a')); // 32,766 bytes and the zero: the largest text
    EXPECT_EQ(s.Size(), 2 + 32767);

    MyMemoryStream t;
    // One byte more than the largest text: 32,767 and the zero make 32,768, which a signed 16-bit
    // count cannot hold.
    EXPECT_THROW(t.WriteString(QString(32767, 'a')), Exception);
    EXPECT_THROW(t.WriteString(QString(16384, QChar(0x0151))), Exception); // 32,768 bytes in UTF-8
    // The size has to be checked before the count is written; otherwise a refused text would leave
    // a torn record behind.
    EXPECT_EQ(t.Size(), 0);

    MyMemoryStream c;
    const qint64 p = StreamBeginChunk(c, 1);
    // One byte over the largest length of 32,767. Here the body is already in the stream, since
    // its size is known only when the chunk is closed.
    const QByteArray body(32768, 'x');
    c.Write(body.constData(), body.size());
    try {
        StreamEndChunk(c, p);
        ADD_FAILURE() << "oversize chunk accepted";
    } catch (const Exception &e) {
        // Only the beginning is compared, so the message may carry more after the language text.
        EXPECT_TRUE(e.Message().startsWith(QString::fromUtf8("Túl hosszú blokk")));
    }
}

TEST_F(StreamTest, VersionErrorText)
{
    EXPECT_EQ(VersionErrorText(77), QString::fromUtf8("Hibás verzió: 77 "));
    Languages().ClearLanguages();
    TLanguage l;
    l.Name = "X";
    l.UserInterface = true;
    l.SetText("IDS_VERSIONERR", "%d és %i és %i");
    Languages().AddLanguage(l);
    Languages().SelectLanguage("X");
    // Only the first %i takes the number; the %d before it and the second %i stay as they are.
    EXPECT_EQ(VersionErrorText(3), "%d és 3 és %i");
}

TEST_F(StreamTest, VersionRangeRefusalShowsMessage)
{
    ScriptedPrompts prompts;
    EXPECT_TRUE(AcceptStreamVersion(55, 50, 60, "Material"));
    EXPECT_TRUE(prompts.Messages.isEmpty());
    // A version outside the range is reported by the return value and one message, not by an
    // exception, so the caller has to check the result.
    EXPECT_FALSE(AcceptStreamVersion(61, 50, 60, "Material"));
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_EQ(prompts.Messages[0].Text, QString::fromUtf8("Hibás verzió: 61 [Material]"));
}

// While a text table is installed a text read again shares the data of the
// first reading; every text reads as it would without the table, and the
// table that was installed before comes back when one ends.
TEST_F(StreamTest, TextsReadUnderATableShareOneDecoding)
{
    // Accented, short, empty and long texts, then 3000 more that differ from each other; the
    // expected sharing relies on the second round repeating the first exactly.
    std::vector<QString> texts = {QStringLiteral("Acél cső"), QStringLiteral("N1"), QString(),
                                  QStringLiteral("a text longer than the thirty bytes of the recent ones")};
    // Enough distinct texts to make the table grow.
    for (int i = 0; i < 3000; ++i)
        texts.push_back(QStringLiteral("P%1").arg(i));
    MyMemoryStream s;
    for (int round = 0; round < 2; ++round)
        for (const QString &text : texts)
            s.WriteString(text);
    // Created first, so it is the table that must be current again once the inner one ends.
    StoredTextTable outer;
    std::vector<QString> first;
    {
        StoredTextTable table;
        EXPECT_EQ(StoredTextTable::Current(), &table);
        s.Seek(0);
        for (int round = 0; round < 2; ++round)
            for (size_t i = 0; i < texts.size(); ++i) {
                QString back;
                s.ReadString(back);
                ASSERT_EQ(back, texts[i]) << i;
                EXPECT_FALSE(back.isNull());
                if (round == 0) {
                    // Keeping the string also keeps its buffer alive; without that, the address
                    // compared in the second round could belong to a freed and reused buffer.
                    first.push_back(back);
                } else if (!back.isEmpty()) {
                    // Compares addresses, not contents: the second reading must hand out the same
                    // buffer. Empty texts are left out of this check.
                    EXPECT_EQ(back.constData(), first[i].constData()) << i;
                }
            }
    }
    EXPECT_EQ(StoredTextTable::Current(), &outer);
    // The texts outlive the table that shared them.
    for (size_t i = 0; i < texts.size(); ++i)
        ASSERT_EQ(first[i], texts[i]) << i;
}

TEST_F(StreamTest, OddTextFormsReadTheSameUnderATable)
{
    // Stored forms other than a count, the bytes and one zero: each reads
    // to the same text, position and error with a table as without one.
    struct Case {
        const char *why;
        // Rows that leave bytes behind end in ffff, so a reader that goes too far, or stops early,
        // ends at another position.
        QByteArray bytes;
        bool error;
    } cases[] = {
        {"no zero", Hex("0200 4142 ffff"), false},
        {"zero inside", Hex("0400 41004200 ffff"), false},
        {"zero first", Hex("0300 004142 ffff"), false},
        {"zero count", Hex("0000 ffff"), false},
        {"count past the end", Hex("0500 4142"), true},
        {"negative count", Hex("ffff 4142"), true},
        {"count cut off", Hex("05"), true},
    };
    for (const Case &c : cases) {
        // Read first while no table exists; the table below is created only afterwards, since it
        // takes effect as soon as it is constructed.
        QString plain;
        qint64 plainEnd = -1;
        bool plainError = false;
        try {
            MyMemoryStream s(c.bytes);
            s.ReadString(plain);
            plainEnd = s.Position();
        } catch (const Exception &) {
            plainError = true;
        }
        EXPECT_EQ(plainError, c.error) << c.why;
        StoredTextTable table;
        MyMemoryStream s(c.bytes);
        if (c.error) {
            ExpectReadError([&] {
                QString text;
                s.ReadString(text);
            });
            continue;
        }
        QString text;
        s.ReadString(text);
        EXPECT_EQ(text, plain) << c.why;
        // Needed beside the comparison above, because a null and an empty QString compare as
        // equal.
        EXPECT_EQ(text.isNull(), plain.isNull()) << c.why;
        EXPECT_EQ(s.Position(), plainEnd) << c.why;
    }
}

// A stored text is UTF-8 without control characters (the tab and the line
// breaks aside): other bytes are damage, never a text with replacement
// characters that a save would write back as other bytes.
TEST_F(StreamTest, ATextWithBytesThatAreNoUtf8OrAControlCharacterIsAReadError)
{
    // Takes raw bytes, unlike StreamTextForm: a QString cannot hold broken UTF-8, so such forms
    // could not be built from one.
    const auto form = [](const QByteArray &bytes) {
        QByteArray f(2, '\0');
        qToLittleEndian<qint16>(qint16(bytes.size() + 1), f.data());
        return f + bytes + '\0';
    };
    // C3 opens a two-byte character but a hyphen follows, FF occurs nowhere in UTF-8, and 01 and
    // 1F are control characters. The literal is split before "102" because a hex escape would take
    // those digits in as well.
    for (const QByteArray &bytes : {QByteArray("EN 10255\xC3-k"), QByteArray("3\xFF\xFF" "102"), QByteArray("progr\x01m"),
                                    QByteArray("t\x1F")}) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        ExpectReadError([&] {
            MyMemoryStream s(form(bytes));
            QString text;
            s.ReadString(text);
        });
        // Through the text table of a record's reading as well.
        ExpectReadError([&] {
            StoredTextTable table; // installed while it lives
            MyMemoryStream s(form(bytes));
            QString text;
            s.ReadString(text);
        });
    }
    // Tabs, line breaks and accents are texts.
    MyMemoryStream s(form(QByteArray("Családi ház\r\n\tkert")));
    QString text;
    s.ReadString(text);
    EXPECT_EQ(text, QString::fromUtf8("Családi ház\r\n\tkert"));
}
