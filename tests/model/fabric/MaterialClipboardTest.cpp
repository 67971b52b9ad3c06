// A material's clipboard copy in every part (plain text, RTF, XML,
// spreadsheet cells, native form), its list cells and its text-catalogue body
// read through the catalogue tokenizer.

#include "FabricTestSupport.h"

#include "core/ClipboardStream.h"
#include "core/ListHeaderFormat.h"
#include "core/ParserStream.h"

#include <QFile>
#include <QObject>
#include <QTemporaryDir>

#include <optional>

namespace {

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

    static QString Plain(const TClipboardStream &clip) { return CodePage::Decode(CodePage::Ansi, clip.TextPart.Data()); }
    static QString Rtf(const TClipboardStream &clip) { return QString::fromLatin1(clip.RtfPart.Data()); }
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
    glass.g = 0;
    TClipboardStream clip;
    ASSERT_TRUE(glass.CopyToClipboard(clip, &owner));
    EXPECT_EQ(Plain(clip), QStringLiteral("Üveg\r\nUg: 1.100 W/m2K\r\ng: 0.000\r\n"));
    const QString xml = QString::fromUtf8(clip.XmlDocument.Save("UTF-8", false));
    EXPECT_TRUE(xml.contains(QStringLiteral("<Ug>1.1</Ug><g>0</g>"))) << xml.toStdString();
}

TEST_F(MaterialClipboardTest, AHiddenDensityStaysOutOfTheRowsAndTheSheetButNotTheXml)
{
    Material m = SampleMaterial(mtThick);
    ASSERT_TRUE(m.Flags & Material::HideDensity);
    TClipboardStream clip;
    ASSERT_TRUE(m.CopyToClipboard(clip, &owner));
    EXPECT_TRUE(Plain(clip).contains(QStringLiteral("Vastagság: ")));
    EXPECT_FALSE(Plain(clip).contains(QStringLiteral("Testsűrűség")));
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
    density.ID = 7;
    EXPECT_EQ(m.GetColumnText(density), QStringLiteral("-"));
}

TEST_F(MaterialClipboardTest, TheNameIsEscapedInTheRtfNameRow)
{
    Material m;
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
    EXPECT_EQ(rtf.count(QStringLiteral("\\cellx")), 1 + 9);
    EXPECT_EQ(rtf.count(QStringLiteral("\\row")), 2);
    // The sheet's sorption columns start at 16; the fourth point is empty.
    EXPECT_EQ(Cell(clip, 1, 16)->Text, QStringLiteral("10 %"));
    EXPECT_FALSE(Cell(clip, 2, 19));
    EXPECT_EQ(Cell(clip, 2, 25)->Text, QStringLiteral("12"));
}

TEST_F(MaterialClipboardTest, TwoCopiesShareOneTitleRowAndTheNativeFormPastesBack)
{
    const Material a = SampleMaterial(mtAir);
    const Material b = SampleMaterial(mtMultiLayers);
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
    file.write(CodePage::Encode(CodePage::Ansi, QStringLiteral("\"KALVEND32MATERIAL\" 1\t; anyag\r\n"
                                                               "2024 1 2\r\n\"Fák\"\r\n\"Tölgy\"\r\n"
                                                               "1 3\t; vastag, zárolt, rejtett sűrűség\r\n"
                                                               "2,5 700 0.18 0 2.4 0 0 50 0\r\n"
                                                               "\"END\"\r\n")));
    file.close();
    TParserStream parser(file.fileName());
    QString keyword, path, name;
    qint16 version = 0;
    QDate date;
    ASSERT_EQ(parser.ReadItemHeader(keyword, version, date, path, name), TParserStream::ItemHeader);
    Material m;
    m.ImportText(parser, version);
    EXPECT_EQ(m.Type, mtThick);
    EXPECT_EQ(m.Flags, Material::LockData | Material::HideDensity);
    EXPECT_FLOAT_EQ(m.Thickness, 2.5f);
    EXPECT_FLOAT_EQ(m.Density, 700);
    EXPECT_FLOAT_EQ(m.SteamDiffResNum, 50);
    EXPECT_EQ(parser.ReadItemHeader(keyword, version, date, path, name), TParserStream::EndOfCatalogue);
}

} // namespace
