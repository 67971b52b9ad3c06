// Structures from outside: the mapping files' structure elements read with
// the scanner, the Saldrin structure list, the gbXML wizard's building steps
// and the window sizes a structure was used with.

#include "FabricTestSupport.h"

#include "core/ClipboardStream.h"
#include "core/HungarianLocale.h"
#include "core/ItemKinds.h"
#include "platform/XmlPullParser.h"
#include "storage/ContainerFormat.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjectContext.h"
#include "storage/ProjektOptions.h"

#include <QTemporaryDir>

namespace {

// Fixture that feeds XML text to the scanner and hands the structure element to Panel::ParseXML,
// the way a mapping file is read.
class PanelImportTest : public FabricTest {
protected:
    // Reads the first structure element of a document; parsed says whether
    // its end tag was reached.
    static Panel Read(const QByteArray &xml, QString &path, bool &parsed)
    {
        XmlPullParser parser;
        EXPECT_TRUE(parser.LoadFromBuffer(xml));
        Panel panel;
        parsed = false;
        // Skips everything before the first structure element. The empty-tag form counts too,
        // since a structure may consist of attributes alone. ParseXML takes over the parser
        // standing on that tag, so no further Scan may come between. If no such element exists, a
        // default Panel is returned and parsed stays false.
        while (parser.Scan())
            if ((parser.CurPartType() == XmlPullParser::ptStartTag || parser.CurPartType() == XmlPullParser::ptEmptyTag) &&
                parser.CurName() == QLatin1String("Kalvend32Panel")) {
                parsed = panel.ParseXML(parser, path);
                break;
            }
        return panel;
    }
    // Short form for documents that are expected to be complete. An exception from the parser
    // passes through it, which the test for wrong numbers relies on.
    static Panel Read(const QByteArray &xml)
    {
        QString path;
        bool parsed = false;
        Panel panel = Read(xml, path, parsed);
        EXPECT_TRUE(parsed);
        return panel;
    }
};

TEST_F(PanelImportTest, AFloorOnTheGroundWithoutTheLayeredAttributeIsSimple)
{
    const Panel p = Read("<Map><Kalvend32Panel Type=\"FloorISO\"></Kalvend32Panel></Map>");
    EXPECT_EQ(p.Type.GetType(), 26);
    EXPECT_EQ(p.simple, 1);
    // The empty-tag form must be understood as well, and Layered="Yes" is what clears the simple
    // flag.
    const Panel layered = Read("<Map><Kalvend32Panel Type=\"OutsideWall\" Layered=\"Yes\"/></Map>");
    EXPECT_EQ(layered.Type.GetType(), 0);
    EXPECT_EQ(layered.simple, 0);
}

TEST_F(PanelImportTest, AKeywordInAnotherLetterCaseLeavesTheKindUnset)
{
    // Keywords are matched exactly. An unknown one ends up like an absent attribute, with the kind
    // at 60, and the element is still read to its end without an error.
    EXPECT_EQ(Read("<M><Kalvend32Panel Type=\"outsidewall\"/></M>").Type.GetType(), 60);
    EXPECT_EQ(Read("<M><Kalvend32Panel/></M>").Type.GetType(), 60);
}

TEST_F(PanelImportTest, TheHeaderGivesNameAndPathAndTheLayersAreNumberedInOrder)
{
    // The path is returned through the separate argument and is not kept in the name. "reverse" in
    // small letters is deliberately not the keyword, so Ordering stays 0.
    const QByteArray xml = "<M><Kalvend32Panel Type=\"OutsideWall\" Layered=\"Yes\">"
                           "<ItemHeader><ItemName>Tégla fal</ItemName><ItemPath>Falak\\Külső</ItemPath></ItemHeader>"
                           "<LayeredPanel Ordering=\"reverse\"/>"
                           "<PanelLayer><LayerName>Vakolat</LayerName></PanelLayer>"
                           "<PanelLayer><LayerName>Tégla</LayerName></PanelLayer>"
                           "</Kalvend32Panel></M>";
    QString path;
    bool parsed = false;
    const Panel p = Read(xml, path, parsed);
    EXPECT_TRUE(parsed);
    EXPECT_EQ(p.GetName(), QStringLiteral("Tégla fal"));
    EXPECT_EQ(path, QStringLiteral("Falak\\Külső"));
    // "Reverse" only in its own spelling turns the order.
    EXPECT_EQ(p.Ordering, 0);
    ASSERT_EQ(p.Layers.size(), 2u);
    EXPECT_EQ(p.Layers[0].Number, 1);
    EXPECT_EQ(p.Layers[1].Number, 2);
    EXPECT_EQ(p.Layers[1].GetName(), QStringLiteral("Tégla"));
    EXPECT_EQ(Read("<M><Kalvend32Panel><LayeredPanel Ordering=\"Reverse\"/></Kalvend32Panel></M>").Ordering, 1);
}

TEST_F(PanelImportTest, ValueElementsAndTheCoefficientsOfTheSurfaces)
{
    // Surface coefficients are stored as rounded reciprocals: 1/7.7 = 0.1299 becomes 0.13 and 1/25
    // becomes 0.04. The modifier mode is 0 for "Plus" and 1 for "Percent". The child element Type
    // carries a display text and must not disturb the kind 10 that came from the attribute.
    const Panel p = Read("<M><Kalvend32Panel Type=\"OutsideWindow\">"
                         "<x>1.2</x><y>1.5</y><k>1.1</k><InSideAlpha>7.7</InSideAlpha><Rse>0.05</Rse>"
                         "<OutSideAlpha>25</OutSideAlpha><ExtendedWindow>1</ExtendedWindow>"
                         "<kModifier ModifierMode=\"Plus\">0.05</kModifier>"
                         "<LayeredkModifier ModifierMode=\"Percent\">10</LayeredkModifier>"
                         "<Description>Ablak leírás</Description><SizesList/>"
                         "<kFromLayers>9</kFromLayers><Type>Külső ablak</Type>"
                         "<OverSideTemp Flags=\"1\" OverTempWinter=\"12\"/>"
                         "<ISOFloor Area=\"40\" Perimeter=\"26\"/>"
                         "</Kalvend32Panel></M>");
    EXPECT_FLOAT_EQ(p.x, 1.2f);
    EXPECT_FLOAT_EQ(p.y, 1.5f);
    EXPECT_FLOAT_EQ(p.k, 1.1f);
    EXPECT_FLOAT_EQ(p.Rsi, 0.13f);
    // The later of "Rse" and "OutSideAlpha" wins.
    EXPECT_FLOAT_EQ(p.Rse, 0.04f);
    EXPECT_EQ(p.ExtendedWindow, 1);
    EXPECT_FLOAT_EQ(p.kModifier, 0.05f);
    EXPECT_EQ(p.kModifierMode, 0);
    EXPECT_FLOAT_EQ(p.LayeredkModifier, 10);
    EXPECT_EQ(p.LayeredkModifierMode, 1);
    EXPECT_EQ(p.Description, QStringLiteral("Ablak leírás"));
    EXPECT_TRUE(p.SizesList.isEmpty());
    EXPECT_EQ(p.Type.GetType(), 10);
    EXPECT_EQ(p.OtherSide.Flags, 1);
    EXPECT_FLOAT_EQ(p.OtherSide.OverTempWinter, 12);
    EXPECT_FLOAT_EQ(p.Area, 40);
    EXPECT_FLOAT_EQ(p.Perimeter, 26);
    // A coefficient of 0 gives a resistance of 0, not a division by zero.
    EXPECT_FLOAT_EQ(Read("<M><Kalvend32Panel><InSideAlpha>0</InSideAlpha></Kalvend32Panel></M>").Rsi, 0);
}

TEST_F(PanelImportTest, ADocumentThatEndsInsideTheElementGivesFalse)
{
    QString path;
    bool parsed = true;
    // The scanner finds the broken end only when it gets there, so the
    // document is long enough for the value before it to be read.
    const QByteArray filler = "<Description>" + QByteArray(20000, 'a') + "</Description>";
    // Neither the structure element nor the root is closed. The false result alone could also mean
    // that the element was never found; the x value of 2 shows that reading had begun and that
    // values read before the end are kept.
    const Panel p = Read("<M><Kalvend32Panel Type=\"OutsideWall\"><x>2</x>" + filler + filler, path, parsed);
    EXPECT_FALSE(parsed);
    EXPECT_FLOAT_EQ(p.x, 2);
}

TEST_F(PanelImportTest, AWrongNumberRaisesTheParsersError)
{
    langs.Add(QStringLiteral("Magyar2"), true, true, {{"IDS_WRONGVALUE", "Hibás érték:"}});
    EXPECT_THROW(Read("<M><Kalvend32Panel><x>abc</x></Kalvend32Panel></M>"), Exception);
    // A fractional number is refused for Gradient, although x and k accept fractions.
    EXPECT_THROW(Read("<M><Kalvend32Panel><Gradient>4.5</Gradient></Kalvend32Panel></M>"), Exception);
}

// The bytes of one Saldrin structure record.
void SaldrinRecord(RecordBytes &b, const char *name, char letter, float x, float y, float k, qint16 layers)
{
    // The record has fixed widths: the name is padded with blanks to 9 bytes, then come 40 more
    // blanks, the kind letter, three floats and the layer count. A name of another length would
    // shift everything after it.
    QByteArray field(name);
    field.resize(9, ' ');
    b.Raw(field).Raw(QByteArray(40, ' ')).Byte(quint8(letter)).Floats({x, y, k}).Short(layers);
}

TEST_F(PanelImportTest, TheSaldrinListStoresEveryNewStructureInTheTopGroup)
{
    QTemporaryDir dir;
    TDataModuleForm project(dir.path() + QLatin1Char('/'), QStringLiteral("p.kxp"), true, ContainerKind::Project);
    // A structure with the name of the first record exists before the import. That record must be
    // passed over, so four records give a result of 3.
    const qint32 old = project.CreateItem(ItemCode::Panel, 0, QStringLiteral("FAL1"));
    ASSERT_GT(old, 0);
    RecordBytes b;
    // The second number is the count of structure records that follow, four here.
    b.Short(7).Short(4);
    SaldrinRecord(b, "FAL1", 'K', 1, 2.7f, 0.5f, 0);
    // The letter decides the kind: 'a' becomes 10, 'b' becomes 1 and 'P' becomes 2. A layer count
    // of 0 makes the structure simple.
    SaldrinRecord(b, "ABL1", 'a', 1.2f, 1.5f, 1.1f, 0);
    SaldrinRecord(b, "BELSO", 'b', 4, 2.7f, 1.8f, 0);
    SaldrinRecord(b, "PADLO", 'P', 5, 4, 0, 1);
    // This block belongs to the one record with a layer. Its 25 and 8 are surface coefficients
    // that become Rse 0.04 and Rsi 0.125, rounded to 0.13; 0.05 is the U correction and 1.2 the
    // floor level.
    b.Floats({0, 0, 25, 8, 0.05f, 0, 1.2f});
    QByteArray layerName("BETON");
    // The layer name has a fixed width too, 26 bytes, and its padding must be gone from the name
    // that is read back.
    layerName.resize(26, ' ');
    b.Raw(layerName).Floats({1.28f, 2200, 15, 0, 1, 0, 0});
    MyMemoryStream stream = b.Stream();
    TProjektOptions options;
    ProjectContext context = CurrentProjectContext();
    // The context holds only a pointer, so the options have to live until the import has returned.
    context.ProjektOptions = &options;
    EXPECT_EQ(Panel::ImportSaldrinPanels(stream, project, context), 3);

    const auto load = [&](const QString &name) {
        Panel p;
        // FindItem makes the structure the project's current item. The name, the ID and the record
        // read below all refer to that item, so the search has to come first.
        EXPECT_TRUE(project.FindItem(ItemCode::Panel, 0, name)) << name.toStdString();
        p.SetNameAndID(project.CurrentItemName(), project.CurrentItemID());
        EXPECT_TRUE(p.LoadFromRecord(project));
        return p;
    };
    const Panel window = load(QStringLiteral("ABL1"));
    EXPECT_EQ(window.Type.GetType(), 10);
    EXPECT_EQ(window.simple, 1);
    EXPECT_FLOAT_EQ(window.x, 1.2f);
    EXPECT_EQ(load(QStringLiteral("BELSO")).Type.GetType(), 1);
    const Panel floor = load(QStringLiteral("PADLO"));
    EXPECT_EQ(floor.Type.GetType(), 2);
    EXPECT_EQ(floor.simple, 0);
    // The defaults of kind 2 would be 0 and 0.17, so these values show that the coefficients of
    // the file take precedence over the kind's.
    EXPECT_FLOAT_EQ(floor.Rse, 0.04f);
    EXPECT_FLOAT_EQ(floor.Rsi, 0.13f);
    EXPECT_FLOAT_EQ(floor.kModifier, 0.05f);
    EXPECT_FLOAT_EQ(floor.FloorLevel, 1.2f);
    ASSERT_EQ(floor.Layers.size(), 1u);
    EXPECT_EQ(floor.Layers[0].GetName(), QStringLiteral("BETON"));
    EXPECT_EQ(floor.Layers[0].Number, 1);
    // The record carried 0 as its U-value, so a positive k can only come from a calculation with
    // the imported layer.
    EXPECT_GT(floor.k, 0);
    // The structure that was there stays as it was: an empty record.
    Panel kept;
    ASSERT_TRUE(project.FindItem(ItemCode::Panel, 0, QStringLiteral("FAL1")));
    EXPECT_EQ(project.CurrentItemID(), old);
}

TEST_F(PanelImportTest, AddedLayersAndTheMemoLines)
{
    Panel p;
    p.SetType(0);
    p.simple = 0;
    p.AddLayer(QStringLiteral("Tégla"), 38, 1400, 0.6f, 0.88f);
    p.AddLayer(QStringLiteral("EPS"), 12.5f, 20, 0.04f, 1.46f);
    ASSERT_EQ(p.Layers.size(), 2u);
    EXPECT_EQ(p.Layers[0].Type, mtNormal);
    EXPECT_EQ(p.Layers[1].Number, 2);
    EXPECT_FLOAT_EQ(p.Layers[1].HeatCapacity, 1.46f);
    // The memo already holds a line, which shows that the list is appended after one blank line
    // and does not replace the text. A simple structure adds nothing, not even the blank line.
    QStringList memo{QStringLiteral("Fal")};
    p.ListLayersInMemo(memo);
    EXPECT_EQ(memo, (QStringList{QStringLiteral("Fal"), QString(), QStringLiteral("38 cm Tégla"),
                                 QStringLiteral("12.5 cm EPS")}));
    Panel simple;
    simple.simple = 1;
    QStringList none;
    simple.ListLayersInMemo(none);
    EXPECT_TRUE(none.isEmpty());
}

TEST_F(PanelImportTest, TheMemoAndTheLayerTableShowTheUsersSeparator)
{
    // The locale object must have a name and come before any formatting, because the separator
    // applies as long as it lives.
    const HungarianLocale hungarian;
    Panel p;
    p.SetType(0);
    p.simple = 0;
    p.AddLayer(QStringLiteral("EPS"), 12.5f, 20, 0.04f, 1.46f);
    QStringList memo;
    p.ListLayersInMemo(memo);
    TClipboardStream clip;
    p.Layers[0].WriteRtfRow(clip);
    // Cuts out the text from the last table row mark on, so that only the layer's own row is
    // searched for the cells.
    const QString row = clip.RtfPart.Text().mid(clip.RtfPart.Text().lastIndexOf(QStringLiteral("\\intbl")));
    const struct {
        bool found;
        const char *what;
    } cases[] = {
        {memo.value(1) == QStringLiteral("12,5 cm EPS"), "memo"},
        {row.contains(QStringLiteral("12,5\\cell")), "thickness cell"},
        {row.contains(QStringLiteral("0,04\\cell")), "conductivity cell"},
    };
    for (const auto &c : cases)
        EXPECT_TRUE(c.found) << c.what << ": " << qPrintable(memo.join(QLatin1Char('|'))) << qPrintable(row);
}

TEST_F(PanelImportTest, TheTemplateGivesOnlyTheGroupsItsSwitchesName)
{
    Panel templ;
    templ.SetName(QStringLiteral("Minta"));
    templ.SetType(10);
    // ExtendedWindow governs the glass and shadow factors, ExtendedOutside the absorption. With
    // the first off and the second on, one call shows both a group that is left alone and one that
    // is copied.
    templ.ExtendedWindow = 0;
    templ.GlassFactor = 0.5f;
    templ.ShadowFactor = 0.3f;
    templ.ExtendedOutside = 1;
    templ.Absorption = 0.4f;
    templ.k = 1.4f;
    templ.WindowCalc.CalculatedWindow = WindowCalcClass::FrameAndGlazing;
    Panel target;
    target.SetType(10);
    // Both values differ from the template's 0.5 and 0.3, so an unwanted copy would be seen.
    target.GlassFactor = 0.75f;
    target.ShadowFactor = 1;
    target.ApplyTemplate(templ);
    EXPECT_FLOAT_EQ(target.GlassFactor, 0.75f);
    EXPECT_FLOAT_EQ(target.ShadowFactor, 1);
    EXPECT_FLOAT_EQ(target.Absorption, 0.4f);
    EXPECT_EQ(target.ExtendedOutside, 1);
    EXPECT_FLOAT_EQ(target.k, 1.4f);
    EXPECT_EQ(target.WindowCalc.CalculatedWindow, WindowCalcClass::FrameAndGlazing);
    EXPECT_EQ(target.GetName(), QStringLiteral("Minta"));

    // Now the window group is switched on and its glass factor is taken over. This target has a
    // name and a U-value of its own, and both stay; the first target had neither and took "Minta"
    // and 1.4.
    templ.ExtendedWindow = 1;
    Panel named;
    named.SetName(QStringLiteral("Saját"));
    named.SetType(10);
    named.k = 2;
    named.ApplyTemplate(templ);
    EXPECT_FLOAT_EQ(named.GlassFactor, 0.5f);
    EXPECT_FLOAT_EQ(named.k, 2);
    EXPECT_EQ(named.GetName(), QStringLiteral("Saját"));
}

TEST_F(PanelImportTest, TheSizesAStructureWasUsedWith)
{
    Panel p;
    // An empty list text means no entries, not one empty entry.
    EXPECT_TRUE(p.GetSizes().isEmpty());
    EXPECT_EQ(FormatSizeText(QStringLiteral(" 1.20 "), QStringLiteral("1,5")), QStringLiteral("1.2 * 1.5"));
    // With a side that is not a number the texts are kept, but the blanks around them are still
    // removed.
    EXPECT_EQ(FormatSizeText(QStringLiteral("széles"), QStringLiteral(" 2 ")), QStringLiteral("széles * 2"));
    EXPECT_TRUE(p.AddSize(QStringLiteral("1.2 * 1.5")));
    // A size already in the list is refused and leaves the text unchanged, so the order of first
    // use is kept.
    EXPECT_FALSE(p.AddSize(QStringLiteral("1.2 * 1.5")));
    EXPECT_TRUE(p.AddSize(QStringLiteral("0.9 * 2.1")));
    EXPECT_EQ(p.SizesList, QStringLiteral("1.2 * 1.5;0.9 * 2.1"));
    p.SizesList = QStringLiteral(" 1 * 2 ; 3 * 4");
    EXPECT_EQ(p.GetSizes(), (QStringList{QStringLiteral("1 * 2"), QStringLiteral("3 * 4")}));
    EXPECT_FALSE(p.AddSize(QStringLiteral("3 * 4"))) << "the entry after \"; \" is the same entry";
}

} // namespace
