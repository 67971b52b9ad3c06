// A structure's description lines with the verdict against the requirement,
// its clipboard copy (text, RTF, spreadsheet, the native form and the
// material that stands for it) and the exchange text of a dragged row.

#include "FabricTestSupport.h"
#include "support/PanelFixtures.h"

#include "core/ClipboardStream.h"
#include "core/ItemKinds.h"
#include "core/PrintfStringStream.h"
#include "core/ProgramState.h"
#include "model/fabric/UValue.h"
#include "platform/Registry.h"
#include "storage/ContainerFormat.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjectContext.h"
#include "storage/ProjektOptions.h"

#include <QObject>
#include <QTemporaryDir>

namespace {

// Gives each test its own registry folder, a small set of document texts and project options with
// a known requirement. Program() holds only the address of m_options, so a test can switch the
// rule set by changing that member in place.
class PanelClipboardTest : public FabricTest {
protected:
    PanelClipboardTest()
    {
        // The folder lies in a temporary directory that goes away with the fixture, so a printing
        // option stored by one test does not reach the next.
        TRegistry::SetBaseFolder(m_settings.path());
        // The number after the plus sign is an offset into a group of texts; offset 10 of the
        // panel types belongs to the window that tests create with SetType(10). The four verdicts
        // have different wordings, so a check can tell which one was written.
        m_texts.Add(QStringLiteral("Doc"), true, true,
                    {{"IDS_PANELTYPES+0", "Külső fal"},
                     {"IDS_PANELTYPES+10", "Külső ablak"},
                     {"ID_PANEL4", "U"},
                     {"ID_PANEL50", "U rétegekből"},
                     {"ID_PANEL51", "Követelmény"},
                     {"ID_PANEL52", "Megfelel"},
                     {"ID_PANEL53", "Nem felel meg"},
                     {"ID_PANEL54", "Megfelel (ismert)"},
                     {"ID_PANEL55", "Nem felel meg (ismert)"},
                     {"IDS_PANELBIFFTITLE+0", "Név"}});
        m_texts.Install();
        // The rule set whose outside-wall requirement is 0.24.
        m_options.Energetic.EPBDCalculationNorm = 8;
        Program().ProjektOptions = &m_options;
    }
    ~PanelClipboardTest() override
    {
        // Takes back the redirection, which would otherwise point to a directory about to be
        // deleted.
        TRegistry::SetBaseFolder(QString());
    }

    static Panel Wall() { return TwoLayerTestWall(QStringLiteral("Fal")); }
    // Returns the description as text. The stream's PlainText and the rtf argument must agree, so
    // both are derived from the one parameter. The stream holds bytes in the Ansi code page, hence
    // the decoding before any comparison with accented words.
    static QString Lines(Panel &p, bool rtf)
    {
        TPrintfStringStream s;
        s.PlainText = !rtf;
        p.WriteDescriptionLines(s, rtf, false, CurrentProjectContext());
        return CodePage::Decode(CodePage::Ansi, s.Data());
    }

    QTemporaryDir m_settings;
    TProjektOptions m_options;
    TestLanguages m_texts;
    QObject owner;
};

TEST_F(PanelClipboardTest, ALayeredStructureIsJudgedAgainstItsRequirement)
{
    Panel p = Wall();
    // Set by hand, because the description judges the stored value. 0.25 is above the limit of
    // 0.24 and fails; 0.2 below passes.
    p.kFromLayers = 0.25f;
    for (bool rtf : {false, true}) {
        const QString text = Lines(p, rtf);
        const qsizetype required = text.indexOf(QStringLiteral("Követelmény"));
        const qsizetype verdict = text.indexOf(QStringLiteral("Nem felel meg"));
        ASSERT_GE(required, 0) << text.toStdString();
        EXPECT_GT(verdict, required);
        // This check works because "Nem felel meg" does not contain "Megfelel": the word parts
        // stand in the other order.
        EXPECT_FALSE(text.contains(QStringLiteral("Megfelel")));
    }
    EXPECT_TRUE(Lines(p, true).contains(QStringLiteral("{\\b Nem felel meg}")));
    p.kFromLayers = 0.2f;
    EXPECT_TRUE(Lines(p, false).contains(QStringLiteral("Megfelel")));

    // Without project options, under the first rule set's transition or with
    // the printing option off, no verdict is written.
    Program().ProjektOptions = nullptr;
    EXPECT_FALSE(Lines(p, false).contains(QStringLiteral("Követelmény")));
    m_options.Energetic.EPBDCalculationNorm = 1;
    Program().ProjektOptions = &m_options;
    EXPECT_FALSE(Lines(p, false).contains(QStringLiteral("Követelmény")));
    // Back to the rule set that does give a verdict, so that the registry option alone accounts
    // for its absence in the last check.
    m_options.Energetic.EPBDCalculationNorm = 8;
    {
        // The inner block ends the life of the key object before Lines reads the option.
        TRegistry reg;
        ASSERT_TRUE(OpenProductRegistryKey(reg) && reg.OpenKey(QStringLiteral("PrintingOptions"), true));
        reg.WriteBool(QStringLiteral("PanelUAssessment"), false);
    }
    EXPECT_FALSE(Lines(p, false).contains(QStringLiteral("Követelmény")));
}

TEST_F(PanelClipboardTest, AKnownStructureHasItsVerdictOnlyInTheRtfForm)
{
    Panel p = Wall();
    // With simple set, the U value is the given k and not the one from the layers. The wall still
    // has its two layers, yet the line for the layered value is missing.
    p.simple = 1;
    p.k = 0.3f;
    const QString plain = Lines(p, false);
    EXPECT_TRUE(plain.contains(QStringLiteral("U: 0.300 W/m^2K\r\n"))) << plain.toStdString();
    // The plain form still states the requirement; only the verdict on the known value is kept for
    // RTF. 0.3 exceeds 0.24, hence the failing text there.
    EXPECT_TRUE(plain.contains(QStringLiteral("Követelmény")));
    EXPECT_FALSE(plain.contains(QStringLiteral("(ismert)")));
    EXPECT_FALSE(plain.contains(QStringLiteral("U rétegekből")));
    EXPECT_TRUE(Lines(p, true).contains(QStringLiteral("{\\b Nem felel meg (ismert)}")));
}

TEST_F(PanelClipboardTest, ACopyCarriesTheStructureAndTheMaterialThatStandsForIt)
{
    Panel p = Wall();
    TClipboardStream clip;
    ASSERT_TRUE(p.CopyToClipboard(clip, &owner));
    EXPECT_GT(p.kFromLayers, 0) << "the copy computes the U value";
    EXPECT_TRUE(CodePage::Decode(CodePage::Ansi, clip.TextPart.Data()).startsWith(QStringLiteral("Fal\r\n")));
    const QString rtf = QString::fromLatin1(clip.RtfPart.Data());
    // Each table has one head row and two layer rows, which makes six rows in all.
    EXPECT_EQ(rtf.count(QStringLiteral("\\row")), 2 * 2 + 2) << "two tables of two layers under their heads";

    // The copy leaves the native part positioned behind what it wrote, so it has to be rewound
    // before pasting.
    clip.SeekNative(0);
    Panel pasted;
    ASSERT_TRUE(pasted.PasteFromClipboard(clip));
    EXPECT_EQ(pasted.GetName(), QStringLiteral("Fal"));
    ASSERT_EQ(pasted.Layers.size(), 2u);
    EXPECT_EQ(pasted.Layers[1].GetName(), QStringLiteral("Hőszigetelés"));

    // The second part: the name and a multi-layer material of the layers.
    MyMemoryStream second(clip.Native2.Data());
    Material material;
    QString name;
    // The name stands in front of the material and must be read first, or Load would start at the
    // wrong byte.
    second.ReadString(name);
    ASSERT_TRUE(material.Load(second, 0));
    EXPECT_EQ(name, QStringLiteral("Fal"));
    EXPECT_EQ(material.Type, mtMultiLayers);
    ASSERT_EQ(material.Layers.size(), 2u);
    EXPECT_EQ(material.Layers[0].Name, QStringLiteral("Tégla"));
    // Nothing may follow the material; a leftover byte would mean that writer and reader disagree
    // about its layout.
    EXPECT_EQ(second.Position(), second.Size());
}

TEST_F(PanelClipboardTest, InASetTheMaterialGoesInABlockUnderItsGroupPath)
{
    Panel p = Wall();
    TClipboardStream clip(true);
    // Must be set before the copy, which writes the path at the head of the block.
    clip.GroupPath = QStringLiteral("Falak\nKülső");
    ASSERT_TRUE(p.CopyToClipboard(clip, &owner));
    MyMemoryStream second(clip.Native2.Data());
    QString path, name, inner;
    // The block in a set is laid out as group path, name, end position, name again, material. The
    // reads have to follow this order.
    second.ReadString(path).ReadString(name);
    qint32 end = 0;
    StreamReadInt(second, end);
    second.ReadString(inner);
    Material material;
    ASSERT_TRUE(material.Load(second, 0));
    EXPECT_EQ(path, QStringLiteral("Falak\nKülső"));
    EXPECT_EQ(name, QStringLiteral("Fal"));
    EXPECT_EQ(inner, QStringLiteral("Fal"));
    // The stored number is the absolute position just behind the material, so a reader can jump
    // over the whole block without loading it.
    EXPECT_EQ(end, second.Position());
    // In a set the sheet has the short title row only.
    for (const TClipboardExcelCell &c : clip.Cells)
        EXPECT_LT(c.Column, 20) << c.Text.toStdString();
}

TEST_F(PanelClipboardTest, AKnownWindowHasNoSecondPartAndTwoCopiesShareTheirTitles)
{
    // A window with a given U value and no layers, so there is nothing from which a multi-layer
    // material could be made.
    Panel window;
    window.SetName(QStringLiteral("Ablak"));
    window.SetType(10);
    window.simple = 1;
    window.k = 1.1f;
    TClipboardStream clip;
    ASSERT_TRUE(window.CopyToClipboard(clip, &owner));
    Panel wall = Wall();
    // Goes into the same clipboard stream as the window, so the sheet already has its title row
    // and must not get a second one.
    ASSERT_TRUE(wall.CopyToClipboard(clip, &owner));
    int titles = 0;
    for (const TClipboardExcelCell &c : clip.Cells)
        if (c.Text == QStringLiteral("Név"))
            ++titles;
    EXPECT_EQ(titles, 1);
    // Only the layered wall wrote into the second part.
    MyMemoryStream second(clip.Native2.Data());
    QString name;
    // The first string in the part is the wall's name. Had the window written anything, "Ablak"
    // would be read here.
    second.ReadString(name);
    EXPECT_EQ(name, QStringLiteral("Fal"));
}

TEST_F(PanelClipboardTest, TheExchangeTextNamesTheGroupsAndCarriesTheElement)
{
    QTemporaryDir dir;
    TDataModuleForm store(dir.path() + QLatin1Char('/'), QStringLiteral("p.kxm"), true, ContainerKind::PanelDB);
    const qint32 walls = store.CreateItem(ItemCode::PanelGroup, 0, QStringLiteral("Falak"));
    // Created under the first group, giving the tree Falak, Külső.
    const qint32 outer = store.CreateItem(ItemCode::PanelGroup, walls, QStringLiteral("Külső"));
    Panel p = Wall();
    p.SetName(QStringLiteral("Fal \"A\""));
    // The panel is told only its own group and that group's number. The outer level "Falak" in the
    // expected text has to come from the store.
    p.SetPath(QStringLiteral("Külső"), outer);
    const QByteArray text = p.GetExchangeText(store);
    // The text ends with two line feeds, so the split adds empty entries behind the closing tag in
    // lines[5].
    const QList<QByteArray> lines = text.split('\n');
    ASSERT_GE(lines.size(), 7);
    EXPECT_EQ(lines[0], QByteArray("Source=Kalvend_00"));
    // The quotes inside the name are escaped, so the quoted full name ends
    // at its own closing quote.
    EXPECT_EQ(lines[1], CodePage::Encode(CodePage::Id::Iso8859_2,
                                         QStringLiteral("kxszerkezet=\"Falak/Külső/Fal \\\"A\\\"\"")));
    EXPECT_TRUE(lines[2].startsWith("<?xml") && lines[2].contains("ISO-8859-2"));
    EXPECT_EQ(lines[3], QByteArray("<Kalvend32Project>"));
    EXPECT_TRUE(lines[4].startsWith("<Kalvend32Panel"));
    // The same path has two spellings: slashes in the quoted full name above, backslashes in the
    // element.
    EXPECT_TRUE(lines[4].contains(CodePage::Encode(CodePage::Id::Iso8859_2, QStringLiteral("<ItemPath>Falak\\Külső</ItemPath>"))));
    // In element content a quote may stand as it is or as an entity, and both are valid XML, so
    // either is accepted.
    EXPECT_TRUE(lines[4].contains("Fal &quot;A&quot;") || lines[4].contains("Fal \"A\""));
    EXPECT_TRUE(lines[4].endsWith("</Kalvend32Panel>"));
    EXPECT_EQ(lines[5], QByteArray("</Kalvend32Project>"));
    EXPECT_TRUE(text.endsWith("</Kalvend32Project>\n\n"));
    // Lines end in a bare line feed here, unlike the description lines, which use a carriage
    // return and a line feed.
    EXPECT_FALSE(text.contains('\r'));

    // A structure in no group: the bare name and an empty path.
    Panel top = Wall();
    // An empty name with number 0 stands for no group.
    top.SetPath(QString(), 0);
    const QList<QByteArray> topLines = top.GetExchangeText(store).split('\n');
    EXPECT_EQ(topLines[1], QByteArray("kxszerkezet=\"Fal\""));
    EXPECT_TRUE(topLines[4].contains("<ItemPath></ItemPath>") || topLines[4].contains("<ItemPath/>"));
}

TEST_F(PanelClipboardTest, TheExchangeTextIsInTheCodePageItsDeclarationNames)
{
    QTemporaryDir dir;
    TDataModuleForm store(dir.path() + QLatin1Char('/'), QStringLiteral("p.kxm"), true, ContainerKind::PanelDB);
    Panel p = Wall();
    // "Š" is 0xA9 in ISO-8859-2 and 0x8A in Windows-1250; a backslash in a
    // name is doubled.
    p.SetName(QStringLiteral("Šarok\\1"));
    p.SetPath(QString(), 0);
    const QByteArray text = p.GetExchangeText(store);
    const QList<QByteArray> lines = text.split('\n');
    ASSERT_GE(lines.size(), 5);
    // The literal is split because a hex escape takes in every hex digit that follows, and the "a"
    // of "arok" is one.
    EXPECT_EQ(lines[1], QByteArray("kxszerkezet=\"\xA9" "arok\\\\1\""));
    EXPECT_TRUE(lines[2].contains("ISO-8859-2"));
    EXPECT_TRUE(lines[4].contains(QByteArray("\xA9" "arok")));
    // Looks through the whole text, so a single part encoded in Windows-1250 would be noticed, not
    // just the name line.
    EXPECT_FALSE(text.contains('\x8A'));
    EXPECT_EQ(CodePage::Decode(CodePage::Id::Iso8859_2, lines[1]), QStringLiteral("kxszerkezet=\"Šarok\\\\1\""));
}

TEST_F(PanelClipboardTest, AWindowDescribesItsCalculation)
{
    TestLanguages texts;
    texts.Add(QStringLiteral("Doc3"), true, true,
              {{"ID_PANEL60", "Ablakszámítás"},
               {"ID_PANEL61", "Üvegezés"},
               {"ID_PANEL62", "Keret"},
               {"ID_PANEL63", "minden oldal"},
               {"ID_PANEL68", "szélesség"},
               {"ID_PANEL69", "Távtartó"}});
    texts.Install();
    Panel window;
    window.SetName(QStringLiteral("Ablak"));
    window.SetType(10);
    window.simple = 1;
    window.k = 1.1f;
    // Selects the form that prints both the glazing and the frame data; the checks at the end
    // switch it off again.
    window.WindowCalc.CalculatedWindow = WindowCalcClass::FrameAndGlazing;
    window.WindowCalc.GlassName = QStringLiteral("Hőszigetelő üveg");
    window.WindowCalc.Ug = 1.0f;
    window.WindowCalc.g = 0.6f;
    // Only entry 0 of the frame arrays is filled, and it is printed with the text meaning all
    // sides.
    window.WindowCalc.FrameName[0] = QStringLiteral("Műanyag");
    window.WindowCalc.Uf[0] = 1.3f;
    window.WindowCalc.Width[0] = 110;
    window.WindowCalc.DeviderName = QStringLiteral("Meleg perem");
    window.WindowCalc.Pszi = 0.04f;
    const QString plain = Lines(window, false);
    // U values and g appear with three decimals, while the frame width below is a whole number of
    // millimetres.
    EXPECT_TRUE(plain.contains(QStringLiteral("Ablakszámítás\r\nÜvegezés: Hőszigetelő üveg, Ug: 1.000 W/m^2K, g: 0.600\r\n")))
        << plain.toStdString();
    EXPECT_TRUE(plain.contains(QStringLiteral("Keret (minden oldal): Műanyag, Uf: 1.300 W/m^2K, szélesség: 110 mm\r\n")));
    EXPECT_TRUE(plain.contains(QStringLiteral("Távtartó: Meleg perem, Pszig: 0.040 W/mK\r\n")));
    const QString rtf = Lines(window, true);
    // RTF writes the superscript two as the Unicode escape 178, with "?" for readers that cannot
    // show it; the plain form uses ^2. It also puts an equals sign where the plain form has a
    // colon.
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\tab U{\\sub g} = 1.000 W/m\\u178?K")));

    // Without a calculation, or for an opaque kind, nothing of it.
    window.WindowCalc.CalculatedWindow = WindowCalcClass::NoCalculation;
    EXPECT_FALSE(Lines(window, false).contains(QStringLiteral("Ablakszámítás")));
}

TEST_F(PanelClipboardTest, TheDescriptionWithItsLayerTable)
{
    Panel p = Wall();
    TClipboardStream clip;
    p.WriteRTFWithLayers(clip, CurrentProjectContext());
    const QString rtf = CodePage::Decode(CodePage::Ansi, clip.RtfPart.Data());
    // Two layer rows and one head row: this form holds a single table, where the clipboard copy
    // has two.
    EXPECT_EQ(rtf.count(QStringLiteral("\\row")), 2 + 1) << rtf.toStdString();
    EXPECT_FALSE(rtf.contains(QStringLiteral("PanelLayerResultTable")));
    Panel known = Wall();
    // The layers are still there, so it is the simple flag, not an empty list, that suppresses the
    // table.
    known.simple = 1;
    TClipboardStream simple;
    known.WriteRTFWithLayers(simple, CurrentProjectContext());
    EXPECT_FALSE(QString::fromLatin1(simple.RtfPart.Data()).contains(QStringLiteral("\\row")));
}

} // namespace
