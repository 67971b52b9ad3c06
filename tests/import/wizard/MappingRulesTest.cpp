/*
 * Checks the functions that map gbXML and ARCAD construction names to panels of a library. Data
 * runs from a gbXML model to rows (BuildgbXMLRuleRows), from rows to a map of key to reference
 * (StoregbXMLRuleRows, StoreARCADRuleRows), and from that map and the library to an XML file and
 * back. A gbXML key is the caption with the kind in brackets, such as "Brick [1]", while an ARCAD
 * key is the bare caption. The tests build their data by hand; the fixture supplies the program
 * state, a language with a few texts and a temporary folder.
 */
#include "import/gbxml/gbXMLMain.h"
#include "import/wizard/MappingRules.h"

#include "core/Exception.h"
#include "core/ProgramState.h"
#include "platform/Xml.h"
#include "storage/ProjektOptions.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Path and name together make the reference: "Falak" and "Tégla" answer to "Falak\Tégla". An empty
// path puts the panel in the root group, where the name alone is the reference.
Panel LibraryPanel(const QString &path, const QString &name, qint16 type = 0, float k = 0.5f)
{
    Panel p;
    p.SetName(name);
    p.SetPath(path, NoID);
    p.Type.Set(type);
    p.simple = 1;
    p.k = k;
    return p;
}

// Kinds are added in the order given, so {3, 1} can show that rows come out by kind and not by
// order of arrival.
gbXMLConstruction Construction(const QString &id, const QString &name, std::initializer_list<int> kinds)
{
    gbXMLConstruction c(id);
    c.Name = name;
    for (int k : kinds)
        c.AddKind(k);
    return c;
}

class MappingRulesTest : public ::testing::Test {
protected:
    MappingRulesTest()
    {
        // The number after the plus sign is the surface kind, so gbXMLKindText(16) answers with
        // the "+16" text.
        langs.Add("Magyar", true, true,
                  {{"IDS_GBXMLSURFACETYPE+1", "külső fal"},
                   {"IDS_GBXMLSURFACETYPE+3", "belső födém"},
                   {"IDS_GBXMLSURFACETYPE+16", "külső nyílászáró"},
                   {"IDS_WHICHROOMCONTAIN", "Helyiségek:"}});
        // The functions under test take no language argument, so the texts must be installed
        // before a test body runs.
        langs.Install();
    }

    // Declared first, so it is constructed before langs and destroyed after it.
    ScopedProgramState m_state;
    TestLanguages langs;
    QTemporaryDir dir;
};

} // namespace

// A trailing backslash leaves the name empty, and a reference without a backslash leaves the group
// empty.
TEST_F(MappingRulesTest, SplitStructurePathTakesTheNameAfterTheLastBackslash)
{
    const struct {
        const char *reference, *group, *name;
    } cases[] = {
        {"Falak\\Külső\\Tégla", "Falak\\Külső", "Tégla"},
        {"Tégla", "", "Tégla"}, // root group
        {"Falak\\", "Falak", ""},
        {"", "", ""},
    };
    for (const auto &c : cases) {
        const StructurePath p = SplitStructurePath(QString::fromUtf8(c.reference));
        EXPECT_EQ(p.GroupPath, QString::fromUtf8(c.group)) << c.reference;
        EXPECT_EQ(p.Name, QString::fromUtf8(c.name)) << c.reference;
    }
    // Joining is the reverse of splitting. An empty group adds no separator, as "\Tégla" would not
    // match a root panel's reference.
    EXPECT_EQ(StructureReference(QString(), QStringLiteral("Tégla")), QStringLiteral("Tégla"));
    EXPECT_EQ(StructureReference(QStringLiteral("A\\B"), QStringLiteral("C")), QStringLiteral("A\\B\\C"));
}

TEST_F(MappingRulesTest, AReferenceIsValidOnlyForAnExactGroupAndName)
{
    MappingLibrary library{LibraryPanel(QStringLiteral("Falak"), QStringLiteral("Tégla")),
                           LibraryPanel(QString(), QStringLiteral("Födém"))};
    EXPECT_TRUE(IsValidReference(library, QStringLiteral("Falak\\Tégla")));
    EXPECT_TRUE(IsValidReference(library, QStringLiteral("Födém")));
    // Case counts, and so does the group: the bare "Tégla" on the next line fails although a panel
    // of that name lies in "Falak".
    EXPECT_FALSE(IsValidReference(library, QStringLiteral("falak\\Tégla")));
    EXPECT_FALSE(IsValidReference(library, QStringLiteral("Tégla")));
    EXPECT_FALSE(IsValidReference(library, QString()));
}

TEST_F(MappingRulesTest, gbXMLRowsPerTypeNameAndKind)
{
    gbXMLMain model;
    // Brick wall used by exterior walls and interior floors: two rows.
    model.Constructions.push_back(Construction(QStringLiteral("c1"), QStringLiteral("Brick wall"), {3, 1}));
    // No Name: the id is the caption and the key.
    model.Constructions.push_back(Construction(QStringLiteral("c2"), QString(), {1}));
    // A construction and a window type of the same name and kind: one row.
    model.Constructions.push_back(Construction(QStringLiteral("c3"), QStringLiteral("Glass"), {16}));
    gbXMLWindowType w(QStringLiteral("w1"));
    w.Name = QStringLiteral("Glass");
    w.AddKind(16);
    model.WindowTypes.push_back(w);

    MappingRules rules;
    rules.insert(QStringLiteral("Brick wall [3]"), QStringLiteral("Födémek\\Fa"));
    const MappingRuleRows rows = BuildgbXMLRuleRows(model, rules);
    // c1 gives two rows, c2 one, and the two "Glass" types share one, so 2 + 1 + 1 = 4. The
    // assertion stops the test before a shorter list is indexed.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].Caption, QStringLiteral("Brick wall"));
    EXPECT_EQ(rows[0].Kind, 1);
    // Only "Brick wall [3]" has a rule. The same caption with kind 1 stays without a reference,
    // which shows that the kind is part of the key.
    EXPECT_FALSE(rows[0].Reference.has_value());
    EXPECT_EQ(gbXMLRuleKey(rows[1].Caption, rows[1].Kind), QStringLiteral("Brick wall [3]"));
    EXPECT_EQ(rows[1].Reference.value_or(QString()), QStringLiteral("Födémek\\Fa"));
    EXPECT_EQ(gbXMLRuleKey(rows[2].Caption, rows[2].Kind), QStringLiteral("c2 [1]"));
    EXPECT_EQ(gbXMLRuleKey(rows[3].Caption, rows[3].Kind), QStringLiteral("Glass [16]"));
    EXPECT_EQ(gbXMLKindText(16), QStringLiteral("külső nyílászáró"));
}

// The answer is the index of the first row that lacks a valid reference, or -1 when there is none.
// An unassigned opening doesn't count as invalid.
TEST_F(MappingRulesTest, StoringgbXMLRowsNamesTheFirstInvalidRowButKeepsTheValidOnes)
{
    MappingLibrary library{LibraryPanel(QStringLiteral("Falak"), QStringLiteral("Tégla"))};
    MappingRules rules;
    rules.insert(QStringLiteral("Old [1]"), QStringLiteral("Falak\\Tégla"));
    rules.insert(QStringLiteral("Gone [1]"), QStringLiteral("Falak\\Törölt"));
    const MappingRuleRows rows{
        {QStringLiteral("Brick"), 1, QStringLiteral("Falak\\Tégla")},
        {QStringLiteral("Window"), 16, std::nullopt}, // openings may stay unassigned
        {QStringLiteral("Old"), 1, QString()},        // assignment removed
        {QStringLiteral("Gone"), 1, QStringLiteral("Falak\\Törölt")}, // its structure was deleted
        {QStringLiteral("Slab"), 3, std::nullopt},
    };
    // Row 0 is valid and row 1 is an opening, so the emptied "Old" at index 2 is the first to be
    // named, ahead of "Gone" and "Slab".
    EXPECT_EQ(StoregbXMLRuleRows(rows, rules, library), 2);
    EXPECT_EQ(rules.value(QStringLiteral("Brick [1]")), QStringLiteral("Falak\\Tégla"));
    // value() gives an empty string both for a missing key and for one stored empty, so either way
    // of removing the assignment passes.
    EXPECT_TRUE(rules.value(QStringLiteral("Old [1]")).isEmpty());
    EXPECT_FALSE(rules.contains(QStringLiteral("Window [16]")));
    EXPECT_FALSE(rules.contains(QStringLiteral("Slab [3]")));

    // Kind 15 may stay unassigned just as kind 16 may.
    const MappingRuleRows openingsOnly{{QStringLiteral("Window"), 15, std::nullopt},
                                       {QStringLiteral("Brick"), 1, QStringLiteral("Falak\\Tégla")}};
    EXPECT_EQ(StoregbXMLRuleRows(openingsOnly, rules, library), -1);
}

// With the check, W2 ends the storing at index 1 and W3 is never reached. Without it, W2 is
// skipped, W3 is stored and the answer is -1.
TEST_F(MappingRulesTest, StoringCADRowsStopsAtAnInvalidRowOnlyWithTheCheck)
{
    MappingLibrary library{LibraryPanel(QString(), QStringLiteral("Tégla"))};
    const MappingRuleRows rows{{QStringLiteral("W1"), -1, QStringLiteral("Tégla")},
                               {QStringLiteral("W2"), -1, std::nullopt},
                               {QStringLiteral("W3"), -1, QStringLiteral("Tégla")}};
    MappingRules checked;
    EXPECT_EQ(StoreARCADRuleRows(rows, checked, library, true), 1);
    EXPECT_EQ(checked.keys(), QStringList{QStringLiteral("W1")});
    MappingRules unchecked;
    EXPECT_EQ(StoreARCADRuleRows(rows, unchecked, library, false), -1);
    EXPECT_EQ(unchecked.keys(), (QStringList{QStringLiteral("W1"), QStringLiteral("W3")}));
}

TEST_F(MappingRulesTest, MappingFileKeepsStructuresThenRulesInKeyOrder)
{
    MappingLibrary library{LibraryPanel(QStringLiteral("Falak\\Külső"), QStringLiteral("Tégla"), 0, 0.3f),
                           LibraryPanel(QString(), QStringLiteral("Ablak"), 10, 1.1f)};
    MappingRules rules;
    // Inserted against key order, so that the order in the file can't come from the order of
    // insertion.
    rules.insert(QStringLiteral("Zeta [1]"), QStringLiteral("Falak\\Külső\\Tégla"));
    rules.insert(QStringLiteral("Alpha [16]"), QStringLiteral("Ablak"));
    // A rule with an empty reference is not written, which is why two rules and not three are read
    // back.
    rules.insert(QStringLiteral("Empty [1]"), QString());
    const QString file = MappingFilePath(dir.path() + QLatin1Char('/'), gbXMLMappingFile());
    EXPECT_TRUE(file.endsWith(QStringLiteral("/gbXML_Panels.xml")));
    QString error;
    ASSERT_TRUE(WriteMappingFile(file, gbXMLMappingFile(), rules, library, &error)) << error.toStdString();

    XmlDocument document;
    ASSERT_TRUE(document.LoadFile(file));
    const XmlNode root = document.DocumentElement();
    EXPECT_EQ(root.Name(), QStringLiteral("Kalvend32Project"));
    QStringList order;
    // Each child becomes "element:key" followed directly by its reference. Panels carry neither
    // attribute, so their entries end at the colon.
    for (const XmlNode &child : root.ChildElements())
        order << child.Name() + QLatin1Char(':') +
                     child.Attribute(QStringLiteral("gbXMLName")) + child.Attribute(QStringLiteral("KalvendName"));
    EXPECT_EQ(order, (QStringList{QStringLiteral("Kalvend32Panel:"), QStringLiteral("Kalvend32Panel:"),
                                  QStringLiteral("KalvendgbXMLPanelMapping:Alpha [16]Ablak"),
                                  QStringLiteral("KalvendgbXMLPanelMapping:Zeta [1]Falak\\Külső\\Tégla")}));

    MappingRules readRules;
    MappingLibrary readLibrary;
    ReadMappingFile(file, gbXMLMappingFile(), readRules, readLibrary, nullptr);
    EXPECT_EQ(readRules.size(), 2);
    EXPECT_EQ(readRules.value(QStringLiteral("Zeta [1]")), QStringLiteral("Falak\\Külső\\Tégla"));
    ASSERT_EQ(readLibrary.size(), 2u);
    EXPECT_EQ(readLibrary[0].GetPath(), QStringLiteral("Falak\\Külső"));
    EXPECT_EQ(readLibrary[0].GetName(), QStringLiteral("Tégla"));
    // The path alone says where a panel read from the file belongs; its group id stays NoID.
    EXPECT_EQ(readLibrary[0].GetGroup(), NoID);
    // 0.3 has no exact binary form and passes through the file, so the comparison allows for
    // rounding.
    EXPECT_FLOAT_EQ(readLibrary[0].k, 0.3f);
    EXPECT_EQ(readLibrary[1].Type.GetType(), 10);
}

// The root element's name doesn't matter to the reader, and elements other than the mapping's own
// are passed over.
TEST_F(MappingRulesTest, ReadingAMappingFileKeepsTheFirstRuleOfAKey)
{
    const QString file = WriteTestFile(dir.path() + QStringLiteral("/ARCAD_Panels.xml"), R"(<?xml version="1.0" encoding="utf-8"?>
<Anything>
  <KalvendARCADPanelMapping ARCADName="FAL30" KalvendName="Falak\Tégla"/>
  <KalvendARCADPanelMapping ARCADName="FAL30" KalvendName="Falak\Beton"/>
  <KalvendARCADPanelMapping KalvendName="NoKey"/>
  <Other ARCADName="X" KalvendName="Y"/>
</Anything>)");
    MappingRules rules;
    MappingLibrary library;
    ReadMappingFile(file, ARCADMappingFile(), rules, library, nullptr);
    EXPECT_EQ(rules.value(QStringLiteral("FAL30")), QStringLiteral("Falak\\Tégla"));
    // A mapping without its key attribute is still read, under the empty key.
    EXPECT_EQ(rules.value(QString()), QStringLiteral("NoKey"));
    EXPECT_FALSE(rules.contains(QStringLiteral("X")));
    EXPECT_TRUE(library.empty());

    MappingRules none;
    // A file that isn't there is no error and adds no rules, whereas malformed XML, as in
    // broken.xml below, throws.
    ReadMappingFile(dir.path() + QStringLiteral("/missing.xml"), ARCADMappingFile(), none, library, nullptr);
    EXPECT_TRUE(none.isEmpty());

    const QString broken = WriteTestFile(dir.path() + QStringLiteral("/broken.xml"), "<Kalvend32Project><a></Kalvend32Project>");
    EXPECT_THROW(ReadMappingFile(broken, ARCADMappingFile(), none, library, nullptr), Exception);
}

// The missing folders are not created, and the failure comes back as false, not as an exception.
TEST_F(MappingRulesTest, WritingToAFolderThatIsNotThereFails)
{
    MappingLibrary library;
    QString error;
    EXPECT_FALSE(WriteMappingFile(dir.path() + QStringLiteral("/no/such/gbXML_Panels.xml"), gbXMLMappingFile(),
                                  MappingRules{}, library, &error));
}

TEST_F(MappingRulesTest, gbXMLDescriptionListsTheSpacesThatUseTheType)
{
    gbXMLMain model;
    gbXMLConstruction c = Construction(QStringLiteral("c1"), QStringLiteral("Brick"), {1});
    c.DescriptionText = QStringLiteral("Brick, 30 cm");
    model.Constructions.push_back(c);
    gbXMLBuilding building;
    gbXMLSpace a;
    a.id = QStringLiteral("sp1");
    a.Name = QStringLiteral("Office");
    gbXMLSpace b;
    b.id = QStringLiteral("sp2");
    building.Spaces = {a, b};
    model.Campus.Buildings.push_back(building);
    gbXMLSurface wall;
    // The surface refers to the construction by id, but the description is asked for by caption
    // and kind, so "Brick" has to lead to c1 before its spaces are found.
    wall.constructionIdRef = QStringLiteral("c1");
    // sp2 comes first and twice: the list keeps the surface's order, not the building's, and names
    // a space once. That gives five fixed lines and two spaces, seven in all.
    wall.AdjacentSpaceIds = {QStringLiteral("sp2"), QStringLiteral("sp1"), QStringLiteral("sp2")};
    model.Campus.Surfaces.push_back(wall);

    const QStringList lines = gbXMLRuleDescription(model, QStringLiteral("Brick"), 1);
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], QStringLiteral("Brick"));
    EXPECT_EQ(lines[1], QStringLiteral("külső fal"));
    EXPECT_EQ(lines[2], QStringLiteral("Brick, 30 cm"));
    EXPECT_EQ(lines[3], QString());
    EXPECT_EQ(lines[4], QStringLiteral("Helyiségek:"));
    EXPECT_EQ(lines[5], b.GetLabel());
    EXPECT_EQ(lines[6], a.GetLabel());
}
