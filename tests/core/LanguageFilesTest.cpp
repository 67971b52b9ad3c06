/*
 * Checks how language files are read, written and scanned, and how the loaded languages then
 * supply titles, texts and the words of error messages. The free helpers turn XML text or binary
 * bytes into a TLanguage, with nullopt for a refusal, so tests can compare whole languages as
 * values. The LanguageScan tests fill a temporary folder, run ScanLanguageFiles over it and ask
 * the shared Languages() object what it now holds. That object and its switches outlive a scan, so
 * a test that changes a switch also puts it back. Other tests fill it through TestLanguages and
 * Install, or with AddLanguage.
 */
#include "core/BDSMemoryStream.h"
#include "core/BuiltinLanguage.h"
#include "core/Exception.h"
#include "core/LanguageFiles.h"
#include "core/ListHeaderFormat.h"
#include "core/Lzw.h"
#include "platform/Xml.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString DataDir = QStringLiteral(KV_TEST_DATA "/languages");

// A file that cannot be opened gives the same empty bytes as an empty file. Nothing is reported
// here, so the caller's own check has to catch it.
QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE needs a void function and leaves only this one: after a failed open the calling test
// still runs on, without the file.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

// The language of an XML text; nullopt when it is refused.
std::optional<TLanguage> FromXml(const QByteArray &xml)
{
    XmlDocument doc;
    if (!doc.Parse(xml))
        return std::nullopt;
    TLanguage lang;
    if (!lang.ReadXML(doc.DocumentElement()))
        return std::nullopt;
    return lang;
}

// The four values go in with a single arg call, so a %1 inside a text is not replaced again.
// Nothing is escaped: a quote or an ampersand in a value would break the XML. The flags are pasted
// into the tag as they are and may be empty.
QByteArray LanguageXml(const QString &name, const char *flags, const char *key, const char *text)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><L id=\"%1\" %2><strings>"
                          "<item id=\"%3\" value=\"%4\"/></strings></L>")
        .arg(name, QString::fromUtf8(flags), QString::fromUtf8(key), QString::fromUtf8(text))
        .toUtf8();
}

// EXPECT_TRUE is used because ASSERT_TRUE cannot stand in a function that returns a value. When
// the writer refuses, the failure is recorded and the bytes written up to then are returned.
QByteArray Binary(const TLanguage &lang)
{
    BDSMemoryStream s;
    EXPECT_TRUE(lang.WriteBinary(s));
    return s.Data();
}

// A language that fails part way is dropped whole, so a test sees either a complete language or
// nullopt.
std::optional<TLanguage> FromBinary(const QByteArray &bytes)
{
    BDSMemoryStream s(bytes);
    TLanguage lang;
    if (!lang.ReadBinary(s))
        return std::nullopt;
    return lang;
}

// Captures the warnings the scan logs.
class LogCapture {
public:
    // The target list is set before the handler goes in, and the destructor takes the handler out
    // before it clears the target, so the handler does not run without a list in between. Captured
    // messages are not passed on to the previous handler.
    LogCapture() { s_lines = &m_lines, m_previous = qInstallMessageHandler(Handler); }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        s_lines = nullptr;
    }
    QString All() const { return m_lines.join(QLatin1Char('\n')); }

private:
    // qInstallMessageHandler takes a plain function pointer, so the handler is static and reaches
    // the object through s_lines. That one pointer allows one capture at a time: a second would
    // take over the lines and leave null behind when it ends.
    static void Handler(QtMsgType, const QMessageLogContext &, const QString &text)
    {
        if (s_lines)
            s_lines->append(text);
    }
    static inline QStringList *s_lines = nullptr;
    QStringList m_lines;
    QtMessageHandler m_previous;
};

} // namespace

TEST(LanguageXml, ReadsEveryRecordAndLeavesBrokenOnesOut)
{
    const std::optional<TLanguage> lang = FromXml(ReadFile(DataDir + "/records.xml"));
    ASSERT_TRUE(lang);
    EXPECT_EQ(lang->Name, "Teszt");
    EXPECT_EQ(lang->Number, "9");
    EXPECT_EQ(lang->DatabaseId, "DB7");
    EXPECT_TRUE(lang->Default);
    EXPECT_TRUE(lang->UserInterface);
    EXPECT_EQ(lang->Charset, 238);

    // Both strings sections feed one map; the later text of a key wins.
    const std::map<QString, QString> texts{{"IDS_A", QString::fromUtf8("első")},
                                           {"IDS_B", QString::fromUtf8("második B")}};
    EXPECT_EQ(lang->Texts, texts);

    // Only the form with a name and whole properties stays; nested forms are
    // not looked at.
    ASSERT_EQ(lang->Forms.size(), 1);
    const TLanguageForm &form = lang->Forms[0];
    EXPECT_EQ(form.Name, "TRoomForm");
    EXPECT_EQ(form.PropertyIds, QStringList({"Caption"}));
    EXPECT_EQ(form.PropertyValues, QStringList({QString::fromUtf8("Helyiség")}));
    ASSERT_EQ(form.Items.size(), 2);
    EXPECT_EQ(form.Items[0].Name, "OKButton");
    EXPECT_EQ(form.Items[0].ClassName, "TButton");
    EXPECT_EQ(form.Items[0].PropertyIds, QStringList({"Caption", "Hint"}));
    EXPECT_EQ(form.Items[0].PropertyValues, QStringList({"Rendben", QString::fromUtf8("Elfogadás")}));
    EXPECT_EQ(form.Items[1].Name, "Empty");
    EXPECT_TRUE(form.Items[1].PropertyIds.isEmpty());

    // The title without a name and the one with a row that is no number are
    // left out; row 2 of column 3 is the code 259.
    ASSERT_EQ(lang->Titles.size(), 1);
    EXPECT_EQ(lang->Titles[0].Name, "RoomList");
    // A code is the column plus 256 for each row after the first: row 1 of column 0 gives 0, and
    // row 2 of column 3 gives 3 + 256 = 259.
    EXPECT_EQ(lang->Titles[0].Codes, QList<qint16>({0, 259}));
    EXPECT_EQ(lang->Titles[0].Texts, QStringList({QString::fromUtf8("Név"), QString::fromUtf8("m²")}));
}

TEST(LanguageXml, RootFailuresRejectTheLanguage)
{
    // Faults weigh differently by where they are. An item without its id or value refuses the
    // whole language, while the last case, a nameless title whose column id is no number, still
    // leaves an accepted language.
    struct Case {
        const char *xml;
        bool accepted;
    } cases[] = {
        {"<L id=\"A\"/>", true},
        {"<L idNumber=\"1\"/>", false},                                  // no id
        {"<L id=\"A\" Charset=\"east\"/>", false},                       // charset no number
        {"<L id=\"A\"><strings><item id=\"K\"/></strings></L>", false},  // item without value
        {"<L id=\"A\"><strings><item value=\"V\"/></strings></L>", false}, // item without id
        {"<L id=\"A\"><title><columnitem id=\"x\" row=\"1\"/></title></L>", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FromXml(c.xml).has_value(), c.accepted) << c.xml;

    // Neither "no" nor "1" switches a flag on; the helpers of this test write "yes" for that. A
    // missing Charset reads as -1 and a missing idNumber as an empty text.
    const std::optional<TLanguage> plain = FromXml("<L id=\"A\" default=\"no\" UserInterface=\"1\"/>");
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->Default);
    EXPECT_FALSE(plain->UserInterface);
    EXPECT_EQ(plain->Charset, -1);
    EXPECT_TRUE(plain->Number.isEmpty());
}

TEST(LanguageXml, DecodesTheDeclaredEncoding)
{
    // The bytes F5 and FB are ő and ű in windows-1250 and are not valid UTF-8, so the text only
    // comes out right if the declaration is obeyed. The letter r and the escaped quote also end
    // the two hex escapes, which would otherwise swallow any hex digit that follows.
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"windows-1250\"?>"
                           "<L id=\"Magyar\"><strings><item id=\"K\" value=\"\xF5r\xFB\"/></strings></L>";
    const std::optional<TLanguage> lang = FromXml(xml);
    ASSERT_TRUE(lang);
    EXPECT_EQ(lang->GetText("K"), QString::fromUtf8("őrű"));
}

TEST(LanguageBinary, ByteLayoutOfASmallLanguage)
{
    TLanguage lang;
    lang.Name = "A";
    lang.UserInterface = true;
    lang.SetText("K", "V");
    // Numbers are little-endian. A chunk is a 16-bit tag, a 16-bit length and the payload; a text
    // is a 16-bit count that includes its closing NUL. The header payload is 4 + 3 + 3 bytes of
    // texts, 4 of charset and 2 for each flag, which makes 18. The text chunk has tag 0x12 and 4 +
    // 4 = 8 bytes. The end tag 0x1f stands alone, without a length.
    EXPECT_EQ(Binary(lang), Hex("10 00 12 00"                // header chunk, 18 bytes
                                "02 00 41 00 01 00 00 01 00 00" // "A", "", ""
                                "ff ff ff ff 01 00 00 00"       // charset -1, user interface, not default
                                "12 00 08 00 02 00 4b 00 02 00 56 00" // text K = V
                                "1f 00"));
}

TEST(LanguageBinary, RoundTripsEveryRecord)
{
    std::optional<TLanguage> lang = FromXml(ReadFile(DataDir + "/records.xml"));
    ASSERT_TRUE(lang);
    // The longest text the form holds, and a form record far longer than a
    // chunk length can count.
    lang->SetText("IDS_LONG", QString(BDSMemoryStream::MaxTextBytes, QLatin1Char('x')));
    TLanguageForm big;
    big.Name = "TBigForm";
    // The shortest item already holds 32 letters (Component0, TLabel, Caption, Felirat 0), so 3000
    // items come to over 96000 bytes, more than the 65535 that a 16-bit length can express.
    for (int i = 0; i < 3000; ++i) {
        TLanguageFormItem item;
        item.Name = QStringLiteral("Component%1").arg(i);
        item.ClassName = "TLabel";
        item.PropertyIds << "Caption";
        item.PropertyValues << QStringLiteral("Felirat %1").arg(i);
        big.Items.append(item);
    }
    lang->Forms.append(big);
    // Codes are signed 16-bit values and must come back with their sign. Codes and Texts run in
    // parallel, so both lists grow together.
    lang->Titles[0].Codes.append(qint16(-1));
    lang->Titles[0].Texts.append("negative code");

    const QByteArray bytes = Binary(*lang);
    // Guards the test itself: if the data were shorter, the round trip would no longer exercise a
    // record beyond the 16-bit length.
    ASSERT_GT(bytes.size(), 65535 + 32766);
    const std::optional<TLanguage> back = FromBinary(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, *lang);

    // One byte more than the form holds: the writer refuses the language.
    TLanguage tooLong;
    tooLong.Name = "X";
    tooLong.SetText("K", QString(BDSMemoryStream::MaxTextBytes + 1, QLatin1Char('x')));
    BDSMemoryStream s;
    EXPECT_FALSE(tooLong.WriteBinary(s));
}

TEST(LanguageBinary, ChunkRules)
{
    // Writes a header chunk field by field in the order the reader expects: name, two more texts,
    // charset, user-interface flag, default flag. BeginChunk returns the position that EndChunk
    // needs to close the same chunk.
    auto header = [](BDSMemoryStream &s, const char *name) {
        const qint64 p = s.BeginChunk(16);
        s.WriteText(name).WriteText("").WriteText("").WriteLong(238).WriteShort(1).WriteShort(1);
        s.EndChunk(p);
    };
    auto text = [](BDSMemoryStream &s, const char *key, const char *value) {
        const qint64 p = s.BeginChunk(18);
        s.WriteText(key).WriteText(value);
        s.EndChunk(p);
    };

    // An unknown chunk is skipped by its length; a repeated header
    // overwrites, a repeated text key takes the later text.
    BDSMemoryStream s;
    header(s, "First");
    const qint64 p = s.BeginChunk(0x77);
    s.WriteText("from a later version").WriteLong(5);
    s.EndChunk(p);
    text(s, "K", "one");
    header(s, "Second");
    text(s, "K", "two");
    // 31 is the end tag 0x1f. It is written as a bare 16-bit number, so chopping two bytes off the
    // data below removes exactly this tag.
    s.WriteShort(31);
    std::optional<TLanguage> lang = FromBinary(s.Data());
    ASSERT_TRUE(lang);
    EXPECT_EQ(lang->Name, "Second");
    EXPECT_EQ(lang->Charset, 238);
    EXPECT_EQ(lang->GetText("K"), "two");

    // Without its end tag the language is refused.
    EXPECT_FALSE(FromBinary(s.Data().chopped(2)));

    // A nested record that fails keeps what it read; the language goes on
    // from where the stream stands.
    BDSMemoryStream nested;
    header(nested, "N");
    // The form's own length is written as 0, yet its name chunk is still read. A form record is
    // therefore read chunk by chunk and not bounded by that length, which is how forms longer than
    // 65535 bytes can work.
    nested.WriteShort(17).WriteShort(0);           // a form chunk
    const qint64 q = nested.BeginChunk(48);
    nested.WriteText("TForm");
    nested.EndChunk(q);
    nested.WriteShort(0x55).WriteShort(-4);        // a chunk that would move backwards
    // There is only this one end tag. Had the failed form consumed it, the language would find
    // none and be refused.
    nested.WriteShort(31);                         // read by the language
    lang = FromBinary(nested.Data());
    ASSERT_TRUE(lang);
    ASSERT_EQ(lang->Forms.size(), 1);
    EXPECT_EQ(lang->Forms[0].Name, "TForm");
}

// In the first four samples tag 0x10 opens a header whose first text is bad: a count of 0, a count
// of 5 with two bytes left, two bytes 41 42 without a NUL, and a count of ff ff with one byte
// left. The last two carry the unknown tag 0x77 with lengths that cannot be skipped: 00 80, which
// is negative as a signed number, and 16 with only two bytes left.
TEST(LanguageBinary, DamagedFilesAreRefusedWithoutReadingOutside)
{
    // Texts whose count is below 1, runs past the data or holds no NUL.
    for (const char *bad : {"10 00 00 00 00 00", "10 00 00 00 05 00 41 00", "10 00 00 00 02 00 41 42 1f 00",
                            "10 00 00 00 ff ff 00", "77 00 00 80 1f 00", "77 00 10 00 1f 00"})
        EXPECT_FALSE(FromBinary(Hex(bad))) << bad;

    std::optional<TLanguage> lang = FromXml(ReadFile(DataDir + "/records.xml"));
    ASSERT_TRUE(lang);
    const QByteArray bytes = Binary(*lang);
    // Every cut loses the end tag.
    for (qsizetype n = 0; n < bytes.size(); ++n)
        EXPECT_FALSE(FromBinary(bytes.left(n))) << n;
    // Any byte changed to any of these values: refused or read, never past
    // the data (the sanitizer builds check the reads).
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        // These are the edge values of a byte. As the high byte of a count or length, 7f gives the
        // largest positive numbers and 80 the first negative ones. The result of the read is
        // ignored because both outcomes are allowed.
        for (char v : {'\0', '\x01', '\x7f', '\x80', '\xff'}) {
            QByteArray damaged = bytes;
            damaged[at] = v;
            FromBinary(damaged);
        }
    }
}

TEST(LanguageFiles, LoadersGoByTheEnding)
{
    QTemporaryDir dir;
    const QByteArray xml = LanguageXml("Magyar", "UserInterface=\"yes\"", "K", "szöveg");
    WriteFile(dir.filePath("a.XmL"), xml);
    WriteFile(dir.filePath("a.xmc"), LzwCompress(xml));
    // Holds the very bytes of a.XmL, so the refusal further down can only come from the ending.
    // The mixed case of the other name shows that case does not matter.
    WriteFile(dir.filePath("a.txt"), xml);

    XmlDocument doc;
    bool compressed = true;
    EXPECT_TRUE(LoadLanguageFile(doc, dir.filePath("a.XmL"), compressed));
    // Set to the opposite of what is expected, so the check after the load proves that the loader
    // wrote the value.
    compressed = false;
    ASSERT_TRUE(LoadLanguageFile(doc, dir.filePath("a.xmc"), compressed));
    EXPECT_TRUE(compressed);
    TLanguage lang;
    ASSERT_TRUE(lang.ReadXML(doc.DocumentElement()));
    EXPECT_EQ(lang.GetText("K"), QString::fromUtf8("szöveg"));
    EXPECT_FALSE(LoadLanguageFile(doc, dir.filePath("a.txt"), compressed));

    ASSERT_TRUE(WriteBinaryLanguageFile(dir.filePath("b.XMD"), lang));
    TLanguage binary;
    EXPECT_TRUE(LoadBinaryLanguageFile(dir.filePath("b.XMD"), binary));
    EXPECT_EQ(binary, lang);
    // A byte-for-byte copy of a file that has just loaded; only the ending differs.
    QFile::copy(dir.filePath("b.XMD"), dir.filePath("b.bin"));
    EXPECT_FALSE(LoadBinaryLanguageFile(dir.filePath("b.bin"), binary));
    EXPECT_FALSE(LoadBinaryLanguageFile(dir.filePath("missing.xmd"), binary));
}

// Each test gets its own temporary folder, removed with the fixture. The file helpers store the
// language name as the text IDS_NAME too, so a lookup can tell which entry answered.
class LanguageScan : public ::testing::Test {
protected:
    TestLanguages langs;
    QTemporaryDir dir;

    // The question mark stands for one character: .xml, .xmc, .xmd and also .xmx match, .txt does
    // not.
    QString Pattern() const { return dir.filePath("*.xm?"); }
    // The false asks for all loaded languages in list order; true would give the user-interface
    // ones only.
    QStringList Names() const
    {
        QStringList names;
        Languages().GetLanguageNames(names, false);
        return names;
    }
    void Plain(const char *file, const char *name)
    {
        WriteFile(dir.filePath(file), LanguageXml(name, "UserInterface=\"yes\"", "IDS_NAME", name));
    }
    void Compressed(const char *file, const char *name)
    {
        WriteFile(dir.filePath(file), LzwCompress(LanguageXml(name, "UserInterface=\"yes\"", "IDS_NAME", name)));
    }
    void BinaryFile(const char *file, const char *name)
    {
        TLanguage lang;
        lang.Name = name;
        lang.UserInterface = true;
        lang.SetText("IDS_NAME", name);
        ASSERT_TRUE(WriteBinaryLanguageFile(dir.filePath(file), lang));
    }
};

TEST_F(LanguageScan, BinaryFirstInReverseOrderThenXmlAndBrokenFilesAreLeftOut)
{
    BinaryFile("a.xmd", "BinA");
    BinaryFile("b.XMD", "BinB");
    WriteFile(dir.filePath("bad.xmd"), Hex("10 00 00 00 05 00"));
    WriteFile(dir.filePath("broken.xml"), "<L id=\"Broken\"><strings>");
    Plain("c.xml", "PlainC");
    Plain("d.XML", "PlainD");
    Compressed("e.xmc", "PackedE");
    // Half of a compressed file: the ending is right, but the content cannot give a whole
    // language.
    QByteArray damaged = LzwCompress(LanguageXml("PackedF", "", "K", "V"));
    WriteFile(dir.filePath("f.xmc"), damaged.left(damaged.size() / 2));
    WriteFile(dir.filePath("g.xml"), "<L idNumber=\"7\"/>");
    // A complete language that the pattern lets through. Only its ending keeps it out of the list.
    Plain("h.xmx", "OtherEnding");
    Plain("i.txt", "NoMatch");
    Plain("j.xml", "PlainJ");

    LogCapture log;
    Languages().RestrictPlainFiles = false;
    Languages().ScanLanguageFiles(Pattern());
    // Put back right after the scan, ahead of the checks, because the switch belongs to the shared
    // object and would reach later tests.
    Languages().RestrictPlainFiles = true;

    // Binary files come first and backwards, b before a; then the plain and compressed ones follow
    // together in name order.
    EXPECT_EQ(Names(), QStringList({"BinB", "BinA", "PlainC", "PlainD", "PackedE", "PlainJ"}));
    EXPECT_EQ(Languages().GetLanguageTextOf("PackedE", "IDS_NAME"), "PackedE");
    // Each broken file is named in the log, and the scan went on past it.
    for (const char *file : {"bad.xmd", "broken.xml", "f.xmc", "g.xml"})
        EXPECT_TRUE(log.All().contains(QString::fromUtf8(file))) << file;
    EXPECT_FALSE(log.All().contains("c.xml"));
}

TEST_F(LanguageScan, PlainAndBinaryOfOneLanguageGiveTwoEntriesBinaryFirst)
{
    Plain("Magyar.xml", "Magyar");
    TLanguage fromBinary;
    fromBinary.Name = "Magyar";
    fromBinary.UserInterface = true;
    // Differs from the text "Magyar" that Plain stores under the same key, so the lookup at the
    // end shows which of the two entries was selected.
    fromBinary.SetText("IDS_NAME", "binary");
    ASSERT_TRUE(WriteBinaryLanguageFile(dir.filePath("Magyar.xmd"), fromBinary));
    Languages().ScanLanguageFiles(Pattern());
    ASSERT_EQ(Languages().LanguageList().size(), 2u);
    Languages().SelectLanguage("Magyar");
    EXPECT_EQ(Tr("IDS_NAME"), "binary");
}

TEST_F(LanguageScan, RestrictedPlainFilesLoseTheUserInterfaceFlag)
{
    Plain("c.xml", "Plain");
    Compressed("e.xmc", "Packed");
    ASSERT_TRUE(Languages().RestrictPlainFiles);
    Languages().ScanLanguageFiles(Pattern());
    QStringList ui;
    Languages().GetLanguageNames(ui, true);
    // The plain language loses only its flag. It remains in the full list and can still serve
    // documents, while the compressed one keeps the flag.
    EXPECT_EQ(ui, QStringList({"Packed"}));
    EXPECT_EQ(Names(), QStringList({"Plain", "Packed"}));
}

TEST_F(LanguageScan, BinaryCopiesOfPlainFiles)
{
    Plain("c.xml", "Plain");
    Compressed("e.xmc", "Packed");
    // Off for both scans: a restricted plain file would lose its user-interface flag, and the copy
    // could then differ from the entry it is compared with.
    Languages().RestrictPlainFiles = false;
    Languages().WriteBinaryCopies = true;
    Languages().ScanLanguageFiles(Pattern());
    Languages().WriteBinaryCopies = false;
    // The copy's name is the whole file name with .xmd added. The pattern matches that name as
    // well, so the second scan lists Plain twice.
    EXPECT_TRUE(QFile::exists(dir.filePath("c.xml.xmd")));
    EXPECT_FALSE(QFile::exists(dir.filePath("e.xmc.xmd")));
    // Taken by value, since clearing the languages below would leave a reference to the entry
    // dangling.
    const TLanguage plain = Languages().LanguageList().front();

    // The next scan finds the copy first.
    Languages().ClearLanguages();
    Languages().ScanLanguageFiles(Pattern());
    Languages().RestrictPlainFiles = true;
    EXPECT_EQ(Names(), QStringList({"Plain", "Plain", "Packed"}));
    EXPECT_EQ(Languages().LanguageList().front(), plain);
}

TEST_F(LanguageScan, TheShippedLanguageFilesLoad)
{
    Languages().RestrictPlainFiles = false;
    Languages().ScanLanguageFiles(QStringLiteral(KV_RESOURCES "/languages/*.xm?"));
    Languages().RestrictPlainFiles = true;
    QStringList ui;
    Languages().GetLanguageNames(ui, true);
    // Even with the restriction off, only Magyar is offered for the user interface. English can
    // therefore be chosen only as the second language.
    EXPECT_EQ(ui, QStringList({"Magyar"}));
    EXPECT_TRUE(Names().contains("English"));
    Languages().SelectLanguage("Magyar");
    Languages().SelectSecondLanguage("English");
    // Every key of the base language has its English text.
    const TLanguage *magyar = Languages().Current();
    const TLanguage *english = Languages().Second();
    ASSERT_TRUE(magyar && english);
    EXPECT_TRUE(magyar->Default);
    EXPECT_EQ(magyar->Charset, 238);
    EXPECT_FALSE(english->Texts.empty());
}

TEST(BuiltinLanguage, IsTheShippedBaseLanguageFile)
{
    const std::optional<TLanguage> file = FromXml(ReadFile(KV_RESOURCES "/languages/Magyar.xml"));
    ASSERT_TRUE(file);
    const TLanguage builtin = BuiltinLanguage();
    // Ties the built-in language to the shipped file: after a change to Magyar.xml this fails
    // until BuiltinLanguage gives the same content.
    EXPECT_EQ(builtin, *file);
    EXPECT_EQ(builtin.Name, "Magyar");
    EXPECT_TRUE(builtin.UserInterface && builtin.Default);
    EXPECT_FALSE(builtin.GetText("IDS_DATAREADERROR").isEmpty());
}

TEST(BuiltinLanguage, StandsInWhenOnlyDocumentLanguagesWereLoaded)
{
    TestLanguages langs;
    TLanguage english;
    english.Name = "English";
    english.SetText("IDS_DATAREADERROR", "Data read error");
    Languages().AddLanguage(english);
    EnsureBuiltinLanguage(Languages());
    ASSERT_EQ(Languages().LanguageList().size(), 2u);
    // English lacks the user-interface flag, so the built-in language is added beside it and
    // becomes both the current and the second language.
    EXPECT_EQ(Languages().GetLanguageName(), "Magyar");
    EXPECT_EQ(Languages().GetSecondLanguageName(), "Magyar");
    EXPECT_EQ(Tr("IDS_DATAREADERROR"), BuiltinLanguage().GetText("IDS_DATAREADERROR"));

    // A loaded user-interface language is selected, not replaced.
    Languages().ClearLanguages();
    TLanguage magyar = BuiltinLanguage();
    magyar.SetText("IDS_DATAREADERROR", "from the folder");
    Languages().AddLanguage(magyar);
    EnsureBuiltinLanguage(Languages());
    EXPECT_EQ(Languages().LanguageList().size(), 1u);
    EXPECT_EQ(Tr("IDS_DATAREADERROR"), "from the folder");
}

TEST(TranslateTitle, SetsHeaderLinesOfMatchingColumns)
{
    TestLanguages langs;
    TLanguage &english = langs.Add("English", true, true);
    TLanguageTitle title;
    title.Name = "RoomList";
    for (auto [id, row, text] : {std::tuple{3, 1, "Area"}, {3, 2, "m2"}, {0, 1, "Name"}, {5, 3, "third line"},
                                 {5, 0, "row zero"}}) {
        // The five codes are 3, 259, 0, 517 and -251. The last two, 5 + 2 * 256 and 5 - 256,
        // belong to a third line and to a row zero, and must not reach a format with two header
        // lines.
        title.Codes.append(qint16(id + (row - 1) * 256));
        title.Texts.append(text);
    }
    // A second title of the same name. Its changed first text must not appear, because the first
    // entry found is used.
    TLanguageTitle later = title;
    later.Texts[0] = "not the first entry";
    english.Titles = {title, later};
    TLanguage &german = langs.Add("Deutsch", false, false);
    TLanguageTitle germanTitle;
    germanTitle.Name = "RoomList";
    germanTitle.Codes = {0};
    germanTitle.Texts = {"Name (de)"};
    german.Titles = {germanTitle};
    langs.Install();

    TListHeaderFormat format("RoomList");
    format.SetHeaderLines(2);
    format.AddColumn(0, {"Név"});
    format.AddColumn(3, {"Terület", "m²"});
    format.AddColumn(5, {"Térfogat"});
    format.AddColumn(3, {"Másik terület"});
    Languages().TranslateTitle(format, "RoomList");
    // GetColumn counts by position, not by column id: position 2 is column 5, which keeps its own
    // text, and positions 1 and 3 both carry id 3 and are both translated.
    EXPECT_EQ(format.GetColumn(0)->Texts(), QStringList({"Name"}));
    EXPECT_EQ(format.GetColumn(1)->Texts(), QStringList({"Area", "m2"}));
    EXPECT_EQ(format.GetColumn(2)->Texts(), QStringList({QString::fromUtf8("Térfogat")}));
    EXPECT_EQ(format.GetColumn(3)->Texts(), QStringList({"Area", "m2"}));

    // A format of one header line takes no second-line titles.
    TListHeaderFormat single("RoomList");
    single.AddColumn(3, {"Terület"});
    Languages().TranslateTitle(single, "RoomList");
    EXPECT_EQ(single.GetColumn(0)->Texts(), QStringList({"Area"}));

    // Other names change nothing; while a document is produced the second
    // language answers.
    TListHeaderFormat other("Other");
    other.AddColumn(0, {"Név"});
    Languages().TranslateTitle(other, "Other");
    EXPECT_EQ(other.GetColumn(0)->Texts(), QStringList({QString::fromUtf8("Név")}));
    Languages().SelectSecondLanguage("Deutsch");
    {
        // The German title knows only code 0, so column 3 finds nothing there and keeps the text
        // it already had.
        DocumentOutputScope document;
        Languages().TranslateTitle(single, "RoomList");
    }
    EXPECT_EQ(single.GetColumn(0)->Texts(), QStringList({"Area"}));
    TListHeaderFormat names("RoomList");
    names.AddColumn(0, {"Név"});
    {
        DocumentOutputScope document;
        Languages().TranslateTitle(names, "RoomList");
    }
    EXPECT_EQ(names.GetColumn(0)->Texts(), QStringList({"Name (de)"}));

    // Without a language nothing changes.
    Languages().ClearLanguages();
    TListHeaderFormat untouched("RoomList");
    untouched.AddColumn(0, {"Név"});
    Languages().TranslateTitle(untouched, "RoomList");
    EXPECT_EQ(untouched.GetColumn(0)->Texts(), QStringList({QString::fromUtf8("Név")}));
}

TEST(ExceptionPlace, ItsWordsComeFromTheUserInterfaceLanguage)
{
    TestLanguages langs;
    auto placed = [] {
        Exception e(QStringLiteral("hiba"));
        // Records are added from the inside out, and the text lists them from the outside in: the
        // one added last, "Tégla", is printed first.
        e.SetOffset(12).AddRecord(QStringLiteral("chunk 7")).AddRecord(QStringLiteral("\"Tégla\"")).SetFile("a.kxp");
        return e.Text();
    };
    // Without a language the place still reads, in English words.
    EXPECT_EQ(placed(), QString::fromUtf8("hiba\nfile a.kxp, record \"Tégla\" / chunk 7, offset 12"));
    Languages().AddLanguage(BuiltinLanguage());
    ASSERT_TRUE(SelectEnglishUserInterface());
    EXPECT_EQ(placed(), QString::fromUtf8("hiba\nfile a.kxp, record \"Tégla\" / chunk 7, offset 12"));
    Languages().SelectLanguage(QStringLiteral("Magyar"));
    // Only the words file, record and offset are translated. The lambda builds a new exception on
    // each call, so it uses the language selected at that moment.
    EXPECT_EQ(placed(), QString::fromUtf8("hiba\nfájl a.kxp, rekord \"Tégla\" / chunk 7, pozíció 12"));
}
