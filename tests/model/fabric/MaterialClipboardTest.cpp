// A material's clipboard copy in every part (plain text, RTF, XML,
// spreadsheet cells, native form), its list cells and its text-catalogue body
// read through the catalogue tokenizer.

#include "FabricTestSupport.h"

#include "core/ClipboardStream.h"
#include "core/ListHeaderFormat.h"
#include "core/ParserStream.h"
#include "core/PrintfStringStream.h"

#include <QFile>
#include <QObject>
#include <QTemporaryDir>

#include <optional>

namespace {

// Gives each test a set of installed texts and an owner object. CopyToClipboard writes the
// readable parts only when it gets an owner, so tests pass &owner unless they check the native
// form alone.
class MaterialClipboardTest : public FabricTest {
protected:
    MaterialClipboardTest()
    {
        // Only the texts the checks look at; the others stay empty.
        m_texts.Add(QStringLiteral("Doc"), true, true,
                    {{"ID_MATERIAL1", "Vastagság"},
                     {"ID_MATERIAL2", "Testsűrűség"},
                     {"ID_MATERIAL15", "Ug"},
                     {"ID_MATERIAL16", "g"},
                     {"ID_MATERIAL12a", "Szorpció"},
                     {"IDS_MATERBIFFTITLE+0", "Név"},
                     {"IDS_MATERBIFFTITLE+16", "Szorpciós pontok"}});
        m_texts.Install();
    }

    // The plain part holds ANSI bytes, so it must be decoded before it is compared with accented
    // text. The RTF is read as Latin-1 instead, which maps each byte to one character and leaves
    // the control words as written.
    static QString Plain(const TClipboardStream &clip) { return CodePage::Decode(CodePage::Ansi, clip.TextPart.Data()); }
    static QString Rtf(const TClipboardStream &clip) { return QString::fromLatin1(clip.RtfPart.Data()); }
    // Returns a copy of the first cell at that place, or nullopt when none was written, so a test
    // can tell a missing cell from one with empty text.
    static std::optional<TClipboardExcelCell> Cell(const TClipboardStream &clip, int row, int column)
    {
        for (const TClipboardExcelCell &c : clip.Cells)
            if (c.Row == row && c.Column == column)
                return c;
        return std::nullopt;
    }

    TestLanguages m_texts;
    QObject owner;
};

TEST_F(MaterialClipboardTest, AGlassWritesItsRowsEvenWhenAValueIsZero)
{
    Material glass;
    glass.SetName(QStringLiteral("Üveg"));
    glass.Type = mtGlass;
    glass.PartValue = 1.1f;
    // Zero is a real value for a glass: the row must still appear, as 0.000 in the text and 0 in
    // the XML.
    glass.g = 0;
    TClipboardStream clip;
    ASSERT_TRUE(glass.CopyToClipboard(clip, &owner));
    EXPECT_EQ(Plain(clip), QStringLiteral("Üveg\r\nUg: 1.100 W/m^2K\r\ng: 0.000\r\n"));
    const QString xml = QString::fromUtf8(clip.XmlDocument.Save("UTF-8", false));
    EXPECT_TRUE(xml.contains(QStringLiteral("<Ug>1.1</Ug><g>0</g>"))) << xml.toStdString();
}

TEST_F(MaterialClipboardTest, AHiddenDensityStaysOutOfTheRowsAndTheSheetButNotTheXml)
{
    Material m = SampleMaterial(mtThick);
    // The checks below rest on the sample having this flag, so the test stops here if it does not.
    ASSERT_TRUE(m.Flags & Material::HideDensity);
    TClipboardStream clip;
    ASSERT_TRUE(m.CopyToClipboard(clip, &owner));
    EXPECT_TRUE(Plain(clip).contains(QStringLiteral("Vastagság: ")));
    EXPECT_FALSE(Plain(clip).contains(QStringLiteral("Testsűrűség")));
    // Searches only for the letters before the first accented one, so the check does not depend on
    // how the RTF writes that character.
    EXPECT_FALSE(Rtf(clip).contains(QStringLiteral("Tests")));
    EXPECT_TRUE(QString::fromUtf8(clip.XmlDocument.Save()).contains(QStringLiteral("<Density>")));
    // Titles in rows 0 and 1, the material in row 2: name, thickness, and an
    // empty density cell.
    ASSERT_TRUE(Cell(clip, 0, 0));
    EXPECT_EQ(Cell(clip, 0, 0)->Text, QStringLiteral("Név"));
    ASSERT_TRUE(Cell(clip, 2, 0));
    EXPECT_EQ(Cell(clip, 2, 0)->Text, m.GetName());
    ASSERT_TRUE(Cell(clip, 2, 1));
    EXPECT_EQ(Cell(clip, 2, 1)->IsNumber, 1);
    EXPECT_FALSE(Cell(clip, 2, 2));
    ASSERT_TRUE(Cell(clip, 2, 3));
    // The list shows "-" for the density.
    TListHeaderFormatCol density;
    // The list numbers its columns in its own way: the density is ID 7 here but column 2 in the
    // sheet.
    density.ID = 7;
    EXPECT_EQ(m.GetColumnText(density), QStringLiteral("-"));
}

TEST_F(MaterialClipboardTest, TheNameIsEscapedInTheRtfNameRow)
{
    Material m;
    // Braces and backslashes are RTF syntax. Left as they are, they would open a group or start a
    // control word, so each one needs a backslash in front: A{b}\c becomes A\{b\}\\c.
    m.SetName(QStringLiteral("A{b}\\c"));
    m.Type = mtThick;
    m.Thickness = 2;
    TClipboardStream clip;
    m.CopyToClipboard(clip, &owner);
    EXPECT_TRUE(Rtf(clip).contains(QStringLiteral("\\b A\\{b\\}\\\\c\\par"))) << Rtf(clip).toStdString();
}

TEST_F(MaterialClipboardTest, TheSorptionPointsMakeATableInEveryTextPart)
{
    Material m = SampleMaterial(mtNormal);
    TClipboardStream clip;
    m.CopyToClipboard(clip, &owner);
    const QString plain = Plain(clip);
    EXPECT_TRUE(plain.contains(QStringLiteral("Szorpció:\r\n")));
    // Nine positive points of ten, one plain row each.
    EXPECT_EQ(plain.count(QStringLiteral(" %\t\t\t")), 9);
    EXPECT_TRUE(plain.contains(QStringLiteral("\t100 %\t\t\t12.00 m%\r\n")));
    const QString rtf = Rtf(clip);
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\cellx3816\\cellx4392")));
    // Counts the cell edges of both table rows together, one in one row and nine in the other.
    EXPECT_EQ(rtf.count(QStringLiteral("\\cellx")), 1 + 9);
    EXPECT_EQ(rtf.count(QStringLiteral("\\row")), 2);
    // The sheet's sorption columns start at 16; the fourth point is empty.
    EXPECT_EQ(Cell(clip, 1, 16)->Text, QStringLiteral("10 %"));
    EXPECT_FALSE(Cell(clip, 2, 19));
    // A point stands in column 16 plus its index: the 100 % point has index 9 and so column 25,
    // the empty fourth one has index 3 and column 19.
    EXPECT_EQ(Cell(clip, 2, 25)->Text, QStringLiteral("12"));
}

TEST_F(MaterialClipboardTest, TwoCopiesShareOneTitleRowAndTheNativeFormPastesBack)
{
    const Material a = SampleMaterial(mtAir);
    const Material b = SampleMaterial(mtMultiLayers);
    // Opened as a set, so that several materials go into one copy. The materials are written from
    // temporaries, and a and b stay as the reference for the comparison after pasting.
    TClipboardStream clip(true);
    Material(a).CopyToClipboard(clip, &owner);
    Material(b).CopyToClipboard(clip, &owner);
    int titles = 0;
    for (const TClipboardExcelCell &c : clip.Cells)
        if (c.Text == QStringLiteral("Név"))
            ++titles;
    EXPECT_EQ(titles, 1);
    // In a set the air layer's points stay out of the sheet.
    EXPECT_FALSE(Cell(clip, 2, 16));

    // The native records lie one behind the other without an index. They must be read in the order
    // written, and each reader must stop exactly at the end of its record for the next one to
    // start right.
    clip.SeekNative(0);
    Material first;
    Material second;
    ASSERT_TRUE(first.PasteFromClipboard(clip));
    ASSERT_TRUE(second.PasteFromClipboard(clip));
    ExpectSameMaterial(first, a);
    ExpectSameMaterial(second, b);
    EXPECT_EQ(clip.Native.Position(), clip.Native.Size());
}

TEST_F(MaterialClipboardTest, WithoutAnOwnerOnlyTheNativeFormIsWritten)
{
    Material m = SampleMaterial(mtNormal);
    TClipboardStream clip;
    ASSERT_TRUE(m.CopyToClipboard(clip, nullptr));
    EXPECT_EQ(clip.TextPart.Size(), 0);
    EXPECT_EQ(clip.RtfPart.Size(), 0);
    EXPECT_TRUE(clip.Cells.empty());
    EXPECT_GT(clip.Native.Size(), 0);
}

TEST_F(MaterialClipboardTest, TheTextCatalogueBodyIsReadThroughTheTokenizer)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("m.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The body is in the order of the binary record: the line "1 3" is the type and the flags,
    // where 3 is LockData and HideDensity together. The numbers mix a decimal comma (2,5) with
    // decimal points, and both must be read; the text behind a semicolon is skipped.
    file.write(CodePage::Encode(CodePage::Ansi, QStringLiteral("\"KALVEND32MATERIAL\" 1\t; anyag\r\n"
                                                               "2024 1 2\r\n\"Fák\"\r\n\"Tölgy\"\r\n"
                                                               "1 3\t; vastag, zárolt, rejtett sűrűség\r\n"
                                                               "2,5 700 0.18 0 2.4 0 0 50 0\r\n"
                                                               "\"END\"\r\n")));
    // Closing flushes the buffered text, which has to be on disk before the parser opens the same
    // path.
    file.close();
    TParserStream parser(file.fileName());
    QString keyword, path, name;
    qint16 version = 0;
    QDate date;
    // The header must be read first: it leaves the parser at the start of the body and gives the
    // version that ImportText needs.
    ASSERT_EQ(parser.ReadItemHeader(keyword, version, date, path, name), TParserStream::ItemHeader);
    Material m;
    m.ImportText(parser, version);
    EXPECT_EQ(m.Type, mtThick);
    EXPECT_EQ(m.Flags, Material::LockData | Material::HideDensity);
    EXPECT_FLOAT_EQ(m.Thickness, 2.5f);
    EXPECT_FLOAT_EQ(m.Density, 700);
    EXPECT_FLOAT_EQ(m.SteamDiffResNum, 50);
    // Finding the end mark next shows that ImportText took all its values and no more.
    EXPECT_EQ(parser.ReadItemHeader(keyword, version, date, path, name), TParserStream::EndOfCatalogue);
}

// A material with a sorption curve that reaches 100 %.
Material SorbingBrick()
{
    Material m;
    m.SetName(QStringLiteral("Tégla"));
    m.Type = mtNormal;
    m.Thickness = 38;
    m.ThermalCond = 0.6f;
    // The point at index i belongs to 10 * (i + 1) %, so the curve rises evenly from 0.5 at 10 %
    // to 5 at 100 %.
    for (int i = 0; i < 10; ++i)
        m.SorptionPoints[size_t(i)] = 0.5f * float(i + 1);
    return m;
}

TEST_F(MaterialClipboardTest, AChartNeedsTheFullSorptionCurveOrTheAirLayersPoints)
{
    Material brick = SorbingBrick();
    EXPECT_TRUE(brick.HasDiagram());
    // Nine points are left, but without the one at 100 % there is no chart.
    brick.SorptionPoints[9] = 0;
    EXPECT_FALSE(brick.HasDiagram());
    Material air;
    air.Type = mtAir;
    EXPECT_FALSE(air.HasDiagram());
    air.DiagramPoints[0].x = 1;
    air.DiagramPoints[0].R = 0.15f;
    EXPECT_TRUE(air.HasDiagram());
    Material thick = SorbingBrick();
    // The points are still there; the type alone rules the chart out.
    thick.Type = mtThick;
    EXPECT_FALSE(thick.HasDiagram());
}

TEST_F(MaterialClipboardTest, TheChartGoesIntoTheDocumentAndTheClipboardsPictures)
{
    const Material brick = SorbingBrick();
    // Without a painter there is no picture and no picture frame.
    EXPECT_TRUE(brick.DiagramPicture(100, 50, true).isEmpty());
    struct Call {
        int Width = 0, Height = 0;
        bool Colour = false;
    } last;
    // Stands in for the real painter: it records the size and colour it was asked for and returns
    // fixed bytes. The svg pointer may be null, since callers can leave that argument out.
    RegisterMaterialChartPainter([&last](const Material &, int w, int h, bool colour, QByteArray *svg) {
        last = {w, h, colour};
        if (svg)
            *svg = QByteArray("<svg/>");
        return QByteArray("\x89PNG", 4);
    });
    QByteArray svg;
    EXPECT_EQ(brick.DiagramPicture(300, 200, false, &svg), QByteArray("\x89PNG", 4));
    EXPECT_EQ(last.Width, 300);
    EXPECT_FALSE(last.Colour);
    EXPECT_EQ(svg, QByteArray("<svg/>"));

    Material copy = brick;
    TClipboardStream clip;
    ASSERT_TRUE(copy.CopyToClipboard(clip, &owner));
    EXPECT_TRUE(Rtf(clip).contains(QStringLiteral("\\pngblip")));
    // The picture goes into the RTF as hex digits: the four bytes 0x89, P, N, G become 89504E47.
    EXPECT_TRUE(Rtf(clip).contains(QStringLiteral("89504E47")));
    EXPECT_TRUE(clip.HasBitmap);
    EXPECT_EQ(clip.Bitmap, QByteArray("\x89PNG", 4));
    EXPECT_TRUE(clip.HasMetafile);

    // Without diagrams the document keeps to the rows; a list export leaves
    // the single pictures alone.
    TClipboardStream plain;
    // Two separate switches: WithDiagrams takes the picture out of the RTF, ListExport keeps the
    // bitmap off the clipboard.
    plain.WithDiagrams = false;
    plain.ListExport = true;
    ASSERT_TRUE(copy.CopyToClipboard(plain, &owner));
    EXPECT_FALSE(Rtf(plain).contains(QStringLiteral("\\pngblip")));
    EXPECT_FALSE(plain.HasBitmap);
    // The painter outlives the call that registers it and holds a reference to the local variable
    // last, so it must be removed before the test ends. Other tests also count on there being no
    // painter.
    RegisterMaterialChartPainter({});
}

TEST_F(MaterialClipboardTest, TheReportSectionListsThePointsAtTabStops)
{
    // The report uses other text keys than the fixture provides, so this test installs a second
    // set.
    TestLanguages texts;
    texts.Add(QStringLiteral("Doc2"), true, true,
              {{"ID_MATERIALPRINT0", "Szorpciós izoterma"},
               {"ID_MATERIALPRINT1", "Relatív páratartalom"},
               {"ID_MATERIALPRINT2", "Nedvességtartalom"},
               {"ID_MATERIALPRINT3", "Ellenállás"},
               {"ID_MATERIALPRINT4", "Vastagság"},
               {"ID_MATERIALPRINT5", "R"}});
    texts.Install();
    TPrintfStringStream s;
    SorbingBrick().WriteReportRTF(s);
    const QString rtf = CodePage::Decode(CodePage::Ansi, s.Data());
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\fs16\\lang1038 Szorpciós izoterma\\par")));
    // Ten right stops from 3000 twips, past the labels, the same on both
    // lines, so that each value stands under the one it belongs to.
    EXPECT_EQ(rtf.count(QStringLiteral("\\tqr\\tx3000\\tqr\\tx3400")), 2);
    EXPECT_FALSE(rtf.contains(QStringLiteral("\\tx2000")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\tqr\\tx6600 Relatív páratartalom [%]:\\tab 10")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("Nedvességtartalom [m %]:\\tab 0.5")));
    EXPECT_FALSE(rtf.contains(QStringLiteral("Ellenállás")));

    Material air;
    air.Type = mtAir;
    air.DiagramPoints[0].x = 2;
    air.DiagramPoints[0].R = 0.16f;
    TPrintfStringStream a;
    air.WriteReportRTF(a);
    const QString airRtf = CodePage::Decode(CodePage::Ansi, a.Data());
    EXPECT_TRUE(airRtf.contains(QStringLiteral("Ellenállás\\par")));
    // Eight stops, one a point, from 3000 twips on both lines.
    EXPECT_TRUE(airRtf.contains(QStringLiteral("\\tqr\\tx6150 Vastagság [cm]:\\tab 2")));
    // The stops of an air layer are 450 twips apart: 3000 + 7 * 450 = 6150 for the eighth. Those
    // of a sorption curve are 400 apart, which puts the tenth at 6600. The superscript two is
    // written as a Unicode escape, with a question mark for readers that do not know it.
    EXPECT_TRUE(airRtf.contains(QStringLiteral("\\tqr\\tx6150 R [m\\u178?K/W]:")));
    EXPECT_FALSE(airRtf.contains(QStringLiteral("\\tx6600")));
    EXPECT_TRUE(airRtf.contains(QStringLiteral("R [m\\u178?K/W]:\\tab 0.16")));
}

} // namespace
