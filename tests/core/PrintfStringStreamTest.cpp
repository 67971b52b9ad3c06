/*
 * Pins down, byte for byte, what report text becomes on its way into a stream: RTF escapes,
 * windows-1250 bytes, filled string-table entries, quoted tab fields, packed RTF templates and
 * pictures in hex. The fixture installs a Hungarian language table and registers string resources,
 * so that a #KEY# in a resource is translated and its printf directives take the caller's values.
 * The tests write to fresh streams and compare Data(), which makes even a lost space or line end a
 * failure. One test also reads the sources and template files below KV_RESOURCES, so that tree has
 * to be there at run time.
 */
#include "core/ClipboardStream.h"
#include "core/MultiLanguageString.h"
#include "core/PrintfStringStream.h"
#include "core/StringResources.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// String-table entries of the tests, far from the program's own.
enum : int {
    ResMaterial = 577,
    ResName = 91001,
    ResNext = 91002,
    ResShort = 91003,
    ResTwo = 91004,
};

// gtest builds a new fixture for each test, so SetUp runs every time and registers the same ids
// again; RegisterStringResource has to accept the repeats.
class PrintfStringStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The accented letters are there to show the conversion to one windows-1250 byte each (á
        // to E1, é to E9). IDS_TWO has three directives so that a call with one value leaves two
        // over.
        languages.Add(QStringLiteral("Magyar"), true, true,
                      {{"ID_MATERIAL1", "Vastagság"}, {"ID_NAME", "Név"}, {"IDS_TWO", "%.1f és %.1f és %.1f"}});
        languages.Install();
        // The doubled backslashes are RTF control words that must reach the output unchanged; only
        // the closing \r\n are real line-end characters.
        RegisterStringResource(ResMaterial, QStringLiteral("\\pard\\plain \\s32\\keepn\\f4\\fs20\\lang1038\\tqr\\tx3600"
                                                           "\\tx3672 #ID_MATERIAL1#:\\tab %.2f\\tab cm\\par \r\n"));
        RegisterStringResource(ResName, QStringLiteral("#ID_NAME#: %s\\par "));
        RegisterStringResource(ResNext, QStringLiteral("\\tab %s\\par "));
        RegisterStringResource(ResShort, QStringLiteral("%d db, %s"));
        RegisterStringResource(ResTwo, QStringLiteral("%.1f x %.1f"));
    }

    // A member and not a local of SetUp, so that it lives until the test body has finished.
    TestLanguages languages;
};

} // namespace

TEST(RtfTextTest, EncodeRtfText)
{
    EXPECT_EQ(EncodeRtfText(QStringLiteral("Hő 20°")), QStringLiteral("H\\u337? 20\\u176?"));
    EXPECT_EQ(EncodeRtfText(QStringLiteral("ű")), QStringLiteral("\\u369?"));
    // Braces and backslashes pass, because EncodeRtfText takes text that may already be RTF;
    // EscapeRTF is the one that makes them literal.
    EXPECT_EQ(EncodeRtfText(QStringLiteral("{\\b x}")), QStringLiteral("{\\b x}"));
    // A character beyond U+FFFF goes out as its two UTF-16 halves, here D83D and DE00, written as
    // unsigned numbers.
    EXPECT_EQ(EncodeRtfText(QString::fromUtf8("\xF0\x9F\x98\x80")), QStringLiteral("\\u55357?\\u56832?"));
    EXPECT_EQ(EscapeRTF(QStringLiteral("a{b}\\c")), QStringLiteral("a\\{b\\}\\\\c"));
    EXPECT_EQ(RtfUserText(QStringLiteral("{ő}")), QStringLiteral("\\{\\u337?\\}"));
}

TEST(RtfTextTest, XmlSafeTextDropsWhatXmlCannotHold)
{
    // Tab, line feed and carriage return are the control characters XML 1.0 allows. The D800
    // stands before a plain "e", so it is a surrogate without its partner and goes, while the
    // proper pair at the end stays.
    const QString text = QStringLiteral("a\tb\nc\rd") + QChar(0x01) + QChar(0xFFFE) + QChar(0xD800) + QStringLiteral("e")
                         + QString::fromUtf8("\xF0\x9F\x98\x80");
    EXPECT_EQ(XmlSafeText(text), QStringLiteral("a\tb\nc\rde") + QString::fromUtf8("\xF0\x9F\x98\x80"));
}

TEST_F(PrintfStringStreamTest, TextGoesOutInTheAnsiCodePage)
{
    // Gives a new stream for each check, with PlainText set before the text goes in, as the flag
    // decides how the characters are written.
    const auto written = [](const QString &text, bool plain) {
        TPrintfStringStream stream;
        stream.PlainText = plain;
        stream.WriteText(text);
        return stream;
    };
    // ő is in windows-1250; Ж is not and stays readable as an escape.
    EXPECT_EQ(written(QStringLiteral("ő Ж"), false).Data(), QByteArray("\xF5 \\u1046?"));
    EXPECT_EQ(written(QStringLiteral("ő Ж"), true).Data(), QByteArray("\xF5 ?"));
    // Text() turns the bytes back into characters: F5 is ő again, but Ж was already lost when it
    // was written as "?".
    EXPECT_EQ(written(QStringLiteral("ő Ж"), true).Text(), QStringLiteral("ő ?"));
    // A unit's square or cube: an RTF escape, in plain text after a caret.
    EXPECT_EQ(written(QStringLiteral("W/m²K m³"), false).Data(), QByteArray("W/m\\u178?K m\\u179?"));
    // windows-1250 has no byte for ² or ³, so without this special case plain text would turn both
    // into "?" and W/m² could not be told from W/m³.
    EXPECT_EQ(written(QStringLiteral("W/m²K m³"), true).Data(), QByteArray("W/m^2K m^3"));

    EXPECT_EQ(TPrintfStringStream(QStringLiteral("kezdet")).Data(), QByteArray("kezdet"));
}

TEST_F(PrintfStringStreamTest, AlignmentCodes)
{
    // Codes outside 0 to 2 write nothing, so the paragraph keeps the alignment it has. The space
    // after \ql, \qr and \qc ends the control word; without it the letters that follow would be
    // read as part of it.
    for (const auto &[code, expected] : std::initializer_list<std::pair<int, const char *>>{
             {0, "\\ql "}, {1, "\\qr "}, {2, "\\qc "}, {3, ""}, {-1, ""}}) {
        TPrintfStringStream s;
        s.WriteAlignment(code);
        EXPECT_EQ(s.Data(), QByteArray(expected)) << code;
    }
}

TEST_F(PrintfStringStreamTest, ResourceTemplatesAreFilledAndTranslated)
{
    TPrintfStringStream s;
    // As a float 12.345 is slightly larger (about 12.3450003), so two decimals give 12.35.
    s.WriteResourceFloat(ResMaterial, true, 12.345f);
    EXPECT_EQ(s.Data(), QByteArray("\\pard\\plain \\s32\\keepn\\f4\\fs20\\lang1038\\tqr\\tx3600\\tx3672 Vastags\xE1g:"
                                   "\\tab 12.35\\tab cm\\par \r\n"));

    TPrintfStringStream t;
    // One value for two directives: %d takes the 7 and %s stays in the text as it is.
    t.WriteResourceShort(ResShort, true, 7);
    t.WriteResourceFloat2(ResTwo, true, 1.5f, 2.0f);
    // A language text with more directives than values keeps the extra one.
    t.WriteLanguageFloat(QStringLiteral("IDS_TWO"), true, 0.5f);
    t.WriteLanguageText(QStringLiteral("ID_NAME"), true);
    // WriteResourceIf takes no value, so the %s of the entry goes out unfilled.
    t.WriteResourceIf(ResNext, true);
    t.WriteTextIf(true, QStringLiteral("|"));
    // The writes join without any separator: "7 db, %s", then "1.5 x 2.0", then "0.5 é %.1f é
    // %.1f" and so on.
    EXPECT_EQ(t.Data(), QByteArray("7 db, %s1.5 x 2.00.5 \xE9s %.1f \xE9s %.1fN\xE9v\\tab %s\\par |"));

    // With a false condition each of these calls must write nothing at all, not even the fixed
    // text around the value; one stray byte from any of them makes the size differ from 0.
    TPrintfStringStream off;
    off.WriteResourceIf(ResName, false);
    off.WriteResourceShort(ResShort, false, 1);
    off.WriteResourceFloat(ResMaterial, false, 1.0f);
    off.WriteResourceFloat2(ResTwo, false, 1.0f, 2.0f);
    off.WriteLanguageText(QStringLiteral("ID_NAME"), false);
    off.WriteLanguageFloat(QStringLiteral("IDS_TWO"), false, 1.0f);
    off.WriteTextIf(false, QStringLiteral("x"));
    off.WriteRtfText(false, QStringLiteral("x"));
    off.WriteRtfUserText(false, QStringLiteral("x"));
    EXPECT_EQ(off.Size(), 0);
}

TEST_F(PrintfStringStreamTest, UserTextCannotChangeTheDocument)
{
    TPrintfStringStream rtf;
    rtf.WriteResourceText(ResName, QStringLiteral("}{\\rtf1 Ő %s"));
    EXPECT_EQ(rtf.Data(), QByteArray("N\xE9v: \\}\\{\\\\rtf1 \\u336? %s\\par "));

    // On a plain-text stream the value is the text itself.
    TPrintfStringStream plain;
    // The flag changes how the value is written, not the template: the \par of the resource is
    // still there in the output.
    plain.PlainText = true;
    plain.WriteResourceText(ResName, QStringLiteral("{Ő}"));
    EXPECT_EQ(plain.Data(), QByteArray("N\xE9v: {\xD5}\\par "));

    // Ready RTF passes; only non-ASCII characters are encoded.
    TPrintfStringStream ready;
    ready.WriteRtfTextAlways(QStringLiteral("{\\b ű}"));
    ready.WriteResourceFormat(ResNext, QStringLiteral("{\\i x}"));
    // The counterpart of the two calls before it: the same kind of braces are escaped here,
    // because this text comes from the user and is not RTF.
    ready.WriteRtfUserText(true, QStringLiteral("{x}"));
    EXPECT_EQ(ready.Data(), QByteArray("{\\b \\u369?}\\tab {\\i x}\\par \\{x\\}"));
}

TEST_F(PrintfStringStreamTest, ResourceLines)
{
    TPrintfStringStream two;
    // The first line fills the first resource and each further line the second. \r\n and \n both
    // end a line, and the \n at the very end does not open an empty third one.
    WriteResourceLines(two, ResName, ResNext, QStringLiteral("első\r\nmásodik\n"));
    EXPECT_EQ(two.Data(), QByteArray("N\xE9v: els\\u337?\\par \\tab m\\u225?sodik\\par "));

    // An empty text still fills the first resource once, so its label is printed with nothing
    // behind it.
    TPrintfStringStream empty;
    WriteResourceLines(empty, ResName, ResNext, QString());
    EXPECT_EQ(empty.Data(), QByteArray("N\xE9v: \\par "));
}

TEST_F(PrintfStringStreamTest, QuotedTabFields)
{
    TPrintfStringStream bare;
    // Without QuoteEscaping the quote and the backslash inside the field go out as they are; the
    // field only gets its outer quotes and a tab.
    WriteQuotedTabField(bare, QStringLiteral("a\"b\\c"));
    EXPECT_EQ(bare.Data(), QByteArray("\"a\"b\\c\"\t"));

    TPrintfStringStream escaped;
    escaped.QuoteEscaping = true;
    WriteQuotedTabField(escaped, QStringLiteral("a\"b\\c"));
    // Of the two texts the Hungarian one is written, and its closing inch sign becomes \" so that
    // it does not end the field early.
    TMultiLanguageStringItem name;
    name.SetText(QStringLiteral("eng"), QStringLiteral("Valve"));
    name.SetText(QStringLiteral("hun"), QStringLiteral("Szelep 1\""));
    WriteTabTextField(escaped, name);
    EXPECT_EQ(escaped.Data(), QByteArray("\"a\\\"b\\\\c\"\t\"Szelep 1\\\"\"\t"));

    // CopyStream appends, and it copies a source from its start even though that source has just
    // been written to its end.
    TMemoryStream copy;
    CopyStream(copy, escaped);
    CopyStream(copy, bare);
    EXPECT_EQ(copy.Data(), escaped.Data() + bare.Data());
}

TEST_F(PrintfStringStreamTest, GeneralHeaderIsTheFixed298Bytes)
{
    TPrintfStringStream s;
    WriteRtfTemplate(s, QStringLiteral("GeneralRTFHeader"), QString());
    const QByteArray expected = "{\\rtf1\\ansi\\deff0\\deftab720\r\n"
                                "{\\fonttbl\r\n"
                                "{\\f0\\fnil MS Sans Serif;}\r\n"
                                "{\\f1\\froman\\fcharset2 Symbol;}\r\n"
                                "{\\f2\\fswiss\\fcharset1 Microsoft Sans Serif;}\r\n"
                                "{\\f3\\froman\\fprq2\\fcharset238{\\*\\fname Times New Roman;}Times New Roman CE;}\r\n"
                                "}\r\n"
                                "{\\colortbl\\red0\\green0\\blue0;}\r\n"
                                "\\deflang1038\\pard\\tx3240\\plain\\f3\\fs20\r\n";
    // Checks the literal above first, so that a slip made while editing it shows as a wrong length
    // and not only as a difference from the template.
    EXPECT_EQ(expected.size(), 298);
    EXPECT_EQ(s.Data(), expected);
    // Template names are found whatever their case.
    EXPECT_EQ(RtfTemplateBytes(QStringLiteral("generalrtfheader")), expected);

    // An unknown name and an empty one write nothing, with or without substitutions.
    TPrintfStringStream none;
    WriteRtfTemplate(none, QStringLiteral("NoSuchTemplate"), QStringLiteral("a=b"));
    WriteRtfTemplate(none, QString(), QString());
    EXPECT_EQ(none.Size(), 0);
}

TEST_F(PrintfStringStreamTest, EveryNamedTemplateIsThere)
{
    // The document headers and picture openings of the reports; the item
    // headers carry the report font 4 and the styles of the string table.
    for (const char *name :
         {"GENERALRTFHEADER", "MATERIALRTFHEADER", "PANELRTFHEADER", "ROOMRTFHEADER", "BUILDINGRTFHEADER",
          "CONSUMERRTFHEADER", "HEATCHANGERRTFHEADER", "SECTIONRTFHEADER", "POINTRTFHEADER",
          "PRESSURELIMITERRTFHEADER", "PRESSUREDIFFERENCERTFHEADER", "ONETUBEROUNDRTFHEADER",
          "FLOORHEATINGROUNDRTFHEADER", "NETWORKSECTIONSRTFHEADER", "NETWORKCONSUMERSRTFHEADER",
          "USEDMATERIALSRTFHEADER", "COLLECTORDIAGRAM", "COVERINGDIAGRAM", "ETDIAGRAM", "GRIDMODELDIAGRAM",
          "MATERIALDIAGRAM", "PANELDIAGRAM", "ROOMDIAGRAM", "THERMALBRIDGEDIAGRAM"}) {
        const QByteArray bytes = RtfTemplateBytes(QString::fromLatin1(name));
        EXPECT_FALSE(bytes.isEmpty()) << name;
        const QByteArray n(name);
        // The diagram templates are picture openings without a font table or styles, and the font
        // table of the general header ends at \f3, so these checks leave them out.
        if (n.endsWith("RTFHEADER") && n != "GENERALRTFHEADER") {
            EXPECT_TRUE(bytes.startsWith("{\\rtf1\\ansi")) << name;
            EXPECT_TRUE(bytes.contains("{\\f4\\froman\\fprq2\\fcharset238{\\*\\fname Times New Roman;}Times New Roman CE;}"))
                << name;
            EXPECT_TRUE(bytes.contains("{\\s32")) << name;
        }
    }
}

// Every template the program's sources name is shipped in the program's
// resources, and every template file is packed into them. A name is a string
// literal of the sources ending in RTFHeader, Table (with a digit) or
// Diagram; the few such literals that name something else are listed.
TEST_F(PrintfStringStreamTest, EveryTemplateTheSourcesAskForIsShipped)
{
    // These match the pattern below without being templates. A new literal of that shape which
    // names something else has to be added here, or the test asks for a template of that name.
    const QSet<QString> notTemplates{
        QStringLiteral("SystemSumTable"),        // list layouts of the unit dialog
        QStringLiteral("PanelSumTable"),
        QStringLiteral("NetworkTable"),          // a main-window command
        QStringLiteral("MergedEnergeticTable"),  // a program option
        QStringLiteral("BuildingDiagram"),       // a printing option
        // The layer tables fall back to a head of their own without one.
        QStringLiteral("PanelLayerTable"),
        QStringLiteral("PanelLayerResultTable"),
    };
    // The quotes belong to the pattern, so only a whole literal counts: "RoomDiagram" matches,
    // "RoomDiagrams" does not. A name put together at run time is not found.
    const QRegularExpression literal(QStringLiteral("\"([A-Z][A-Za-z0-9]*(?:RTFHeader|Table[0-9]?|Diagram))\""));
    QSet<QString> asked;
    QDirIterator sources(QStringLiteral(KV_RESOURCES "/../src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                         QDir::Files, QDirIterator::Subdirectories);
    while (sources.hasNext()) {
        QFile file(sources.next());
        // An unreadable source stops the test, as its names would otherwise be missing from the
        // set without notice.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        for (QRegularExpressionMatchIterator it = literal.globalMatch(text); it.hasNext();)
            asked.insert(it.next().captured(1));
    }
    // The sources name these (a scan that finds nothing would prove nothing).
    ASSERT_TRUE(asked.contains(QStringLiteral("FloorHeatingRoundFieldTable")));
    ASSERT_TRUE(asked.contains(QStringLiteral("BoundaryTable1")));
    ASSERT_TRUE(asked.contains(QStringLiteral("RoomDiagram")));
    for (const QString &name : asked) {
        if (notTemplates.contains(name))
            continue;
        EXPECT_TRUE(RtfTemplateExists(name)) << name.toStdString();
        EXPECT_FALSE(RtfTemplateBytes(name).isEmpty()) << name.toStdString();
    }
    // Now the other way round, from the files to the packed resources. An empty list would let the
    // loop pass without checking anything, hence the assertion after it.
    const QStringList files = QDir(QStringLiteral(KV_RESOURCES "/rtf")).entryList({QStringLiteral("*.rtf")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString &file : files) {
        const QString name = file.chopped(4);
        EXPECT_TRUE(RtfTemplateExists(name)) << "not packed: " << file.toStdString();
        QFile shipped(QStringLiteral(KV_RESOURCES "/rtf/") + file);
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        QByteArray bytes = shipped.readAll();
        // Template bytes end before the first zero byte, so the file is cut there too; a file
        // without one is compared whole.
        if (const qsizetype zero = bytes.indexOf('\0'); zero >= 0)
            bytes.truncate(zero);
        EXPECT_EQ(RtfTemplateBytes(name), bytes) << file.toStdString();
    }
}

TEST_F(PrintfStringStreamTest, TemplateSubstitutions)
{
    const QByteArray original = RtfTemplateBytes(QStringLiteral("GridModelDiagram"));
    // The replacements below look these texts up by position; were one missing, indexOf would give
    // -1.
    ASSERT_TRUE(original.contains("\\piccropb0") && original.contains("\\picscalex100\\picscaley100"));

    TPrintfStringStream s;
    WriteRtfTemplate(s, QStringLiteral("GridModelDiagram"),
                     QStringLiteral(" piccropb0=piccropb250 ;; picscalex100 =   picscalex40  ; \\picscaley100;=x;"
                                    "nothere=1; shplid1025 = Ж"));
    QByteArray expected = original;
    expected.replace("piccropb0", "piccropb250");
    // The numbers 12, 13 and 10 are the lengths of the old texts. Each position is looked up anew,
    // because the replacement before it may have shifted the bytes.
    expected.replace(expected.indexOf("picscalex100"), 12, "picscalex40");
    expected.replace(expected.indexOf("\\picscaley100"), 13, "");
    expected.replace(expected.indexOf("shplid1025"), 10, "\\u1046?");
    EXPECT_EQ(s.Data(), expected);
}

TEST_F(PrintfStringStreamTest, PictureAsHexLinesClosedByTheTemplateGroups)
{
    // 130 bytes make two full lines of 64 and a rest of 2. The values wrap round at 256, so bytes
    // above 127 occur as well.
    QByteArray picture;
    for (int i = 0; i < 130; ++i)
        picture.append(char(i * 7));
    TPrintfStringStream s;
    WriteRtfPicture(picture, QStringLiteral("RoomDiagram"), s, QString());
    const QByteArray head = RtfTemplateBytes(QStringLiteral("RoomDiagram"));
    ASSERT_TRUE(s.Data().startsWith(head));
    const QByteArray body = s.Data().mid(head.size());
    const QList<QByteArray> lines = body.split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], picture.left(64).toHex().toUpper() + '\r');
    EXPECT_EQ(lines[1], picture.mid(64, 64).toHex().toUpper() + '\r');
    // The last line has no line end; the closing braces follow its digits directly.
    EXPECT_EQ(lines[2], picture.mid(128).toHex().toUpper() + "}\\par}}}}");

    // The template's open groups are exactly those the closing ends.
    int depth = 0;
    // A backslash and the character after it are skipped together, so that \{ and \} do not count
    // as groups.
    for (qsizetype i = 0; i < head.size(); ++i) {
        if (head[i] == '\\') {
            ++i;
            continue;
        }
        depth += head[i] == '{' ? 1 : head[i] == '}' ? -1 : 0;
    }
    // "}\par}}}}" closes five groups. A template that leaves another number open would give a
    // broken document.
    EXPECT_EQ(depth, 5);

    // On a clipboard stream the picture goes into RtfPart, and writing it clears RtfHeaderPending.
    // The byte 01 keeps its leading zero in hex.
    TClipboardStream clip;
    EXPECT_TRUE(clip.RtfHeaderPending);
    WriteRtfPicture(QByteArray("\x01\xAB", 2), QStringLiteral("RoomDiagram"), clip, QString());
    EXPECT_FALSE(clip.RtfHeaderPending);
    EXPECT_TRUE(clip.RtfPart.Data().endsWith("01AB}\\par}}}}"));
}
