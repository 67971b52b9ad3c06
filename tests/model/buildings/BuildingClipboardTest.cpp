// A building's clipboard copy and its paste into another project.

#include "model/buildings/Building.h"

#include "core/BuildingNameTable.h"
#include "core/ClipboardStream.h"
#include "core/ItemKinds.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjektOptions.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

// The buildings of a project by name, as the clipboard writer sees them.
class ClipboardBuildings : public BuildingNameTable {
public:
    explicit ClipboardBuildings(std::map<qint32, QString> names) : m_names(std::move(names)) {}
    // An unknown identifier gives a null string, so a parent that is missing from the map reaches
    // the clipboard writer without a name.
    QString NameOf(qint32 id) const override
    {
        const auto it = m_names.find(id);
        return it == m_names.end() ? QString() : it->second;
    }
    // The map is walked in ascending identifier order, so if two buildings share a name the lowest
    // identifier wins. -1 means that no building has the name.
    qint32 FindByName(const QString &name) const override
    {
        for (const auto &[id, n] : m_names)
            if (n == name)
                return id;
        return -1;
    }
    // Adds nothing, so a parent name that the target project lacks resolves to -1 through either
    // lookup.
    qint32 FindOrAdd(const QString &name) override { return FindByName(name); }

private:
    std::map<qint32, QString> m_names;
};

// m_programState is declared first, so it is set up before the languages and prompts and outlives
// them.
class BuildingClipboardTest : public ::testing::Test {
    ScopedProgramState m_programState;

protected:
    BuildingClipboardTest()
    {
        // The tests compare against these texts literally. The last one is a pattern: %1 takes the
        // pasted building's name and %2 the parent's, which gives "kör Új / Y" in the loop test.
        langs.Add("Magyar", true, true,
                  {{"ID_BUILDING0", "Épület"},
                   {"ID_BUILDING1", "Épület"},
                   {"IDS_BUILDINGBIFFTITLE+0", "T0"},
                   {"IDS_BUILDINGBIFFTITLE+4", "T4"},
                   {"IDS_BUILDINGBIFFTITLE+6", "T6"},
                   {"IDS_BUILDINGBIFFTITLE+25", "T25"},
                   {"IDS_WALLMASSTYPES+1", "Nehéz"},
                   {"IDS_BUILDINGPASTEPARENTCYCLE", "kör %1 / %2"}});
        langs.Install();
    }

    TestLanguages langs;
    ScriptedPrompts prompts;
};

// The figures differ from each other so that a value landing in the wrong sheet column shows up,
// for example 4200 in column 10 against 2500 in column 11.
Building CopiedBuilding(const QString &name, qint32 parentID)
{
    Building b;
    b.SetName(name);
    b.ParentBuildingID = parentID;
    b.HeatingPower = 4200;
    b.SpecificHeatingMass = 410;
    b.WallMassMode = 1;
    b.SpecificLoss = {0.4f, 0.5f, 0.45f, 0.3f};
    // Hour 13 is the one hour filled here, so it is also the peak: the sheet must show 2500 as the
    // maximum, 13 as its hour, and 2500 again among the hourly totals.
    b.Cooling[13][Building::CoolingTotal] = 2500;
    b.OutsideSurface[2] = 300;
    b.Volume[2] = 450;
    return b;
}

// Comparing these bytes covers whatever Save writes, without naming the fields one by one.
QByteArray BodyOf(Building &b)
{
    MyMemoryStream s;
    b.Save(s, false);
    return s.Data();
}

// A null result means that no such cell was written, which is how the tests recognise an empty
// column. The pointer refers into clip.Cells and is valid only while that list stays unchanged.
const TClipboardExcelCell *CellAt(const TClipboardStream &clip, qint16 row, qint16 column)
{
    for (const TClipboardExcelCell &c : clip.Cells)
        if (c.Row == row && c.Column == column)
            return &c;
    return nullptr;
}

} // namespace

TEST_F(BuildingClipboardTest, CopyWritesEveryPartAndPasteLinksTheParentByName)
{
    TClipboardStream clip;
    clip.Buildings = std::make_unique<ClipboardBuildings>(std::map<qint32, QString>{{5, QStringLiteral("Fő")}});
    Building part = CopiedBuilding(QStringLiteral("Szárny"), 5);
    ASSERT_TRUE(part.CopyToClipboard(clip, nullptr));
    EXPECT_TRUE(clip.TextPart.Text().startsWith(QStringLiteral("Épület: Szárny, "))) << clip.TextPart.Text().toStdString();
    EXPECT_FALSE(clip.RtfHeaderPending);
    EXPECT_TRUE(clip.RtfPart.Text().contains(QStringLiteral("{\\b Sz\\u225?rny}, ")));

    // The native record: name, body without version, parent's name.
    MyMemoryStream native(clip.Native.Data());
    QString name;
    native.ReadString(name);
    EXPECT_EQ(name, QStringLiteral("Szárny"));
    const QByteArray body = BodyOf(part);
    // After ReadString the position stands just behind the name, so the body must start there.
    // What follows the body is read below as a stream of its own.
    EXPECT_EQ(clip.Native.Data().mid(int(native.Position()), int(body.size())), body);
    MyMemoryStream tail(clip.Native.Data().mid(int(native.Position() + body.size())));
    QString parentName;
    tail.ReadString(parentName);
    EXPECT_EQ(parentName, QStringLiteral("Fő"));

    // Pasted where "Fő" has another identifier: the link follows the name.
    struct Case {
        std::map<qint32, QString> target;
        qint32 parent;
    };
    // In the first target "Fő" has become 12. In the second, identifier 5 exists but belongs to
    // "Régi", so carrying the old number over would attach the part to the wrong building; -1 is
    // expected instead.
    for (const Case &c : {Case{{{12, QStringLiteral("Fő")}, {13, QStringLiteral("Más")}}, 12},
                          Case{{{13, QStringLiteral("Más")}, {5, QStringLiteral("Régi")}}, -1}}) {
        TClipboardStream paste;
        paste.Native.WriteBuffer(clip.Native.Data().constData(), clip.Native.Data().size());
        // Reading has to start at the building's name, the first item of the record.
        paste.SeekNative(0);
        paste.Buildings = std::make_unique<ClipboardBuildings>(c.target);
        Building pasted;
        ASSERT_TRUE(pasted.PasteBuilding(paste, nullptr));
        EXPECT_EQ(pasted.GetName(), QStringLiteral("Szárny"));
        EXPECT_EQ(pasted.ParentBuildingID, c.parent);
        // The paste has relinked the parent to 12 or -1. Restoring the source's 5 keeps that
        // intended difference out of the byte comparison.
        pasted.ParentBuildingID = part.ParentBuildingID;
        EXPECT_EQ(BodyOf(pasted), body);
    }
}

TEST_F(BuildingClipboardTest, ADeletedParentTravelsAsAnEmptyName)
{
    TClipboardStream clip;
    clip.Buildings = std::make_unique<ClipboardBuildings>(std::map<qint32, QString>{});
    Building part = CopiedBuilding(QStringLiteral("Szárny"), 5);
    part.CopyToClipboard(clip, nullptr);
    // Without a parent name the line ends right after the building's name, with no comma.
    EXPECT_TRUE(clip.TextPart.Text().startsWith(QStringLiteral("Épület: Szárny\r\n")));
    clip.SeekNative(0);
    // This table holds a building whose name is empty, so looking the empty name up would return
    // 5. The expected -1 shows that an empty name means no parent.
    clip.Buildings = std::make_unique<ClipboardBuildings>(std::map<qint32, QString>{{5, QString()}});
    Building pasted;
    ASSERT_TRUE(pasted.PasteBuilding(clip, nullptr));
    EXPECT_EQ(pasted.ParentBuildingID, -1);
}

TEST_F(BuildingClipboardTest, TwoBuildingsShareOneSheetUnderOneTitleBlock)
{
    TClipboardStream clip;
    Building a = CopiedBuilding(QStringLiteral("A"), -1);
    Building b = CopiedBuilding(QStringLiteral("B"), -1);
    a.CopyToClipboard(clip, nullptr);
    b.CopyToClipboard(clip, nullptr);
    ASSERT_NE(CellAt(clip, 0, 0), nullptr);
    EXPECT_EQ(CellAt(clip, 0, 0)->Text, QStringLiteral("T0"));
    EXPECT_EQ(CellAt(clip, 0, 44)->Text, QStringLiteral("T4"));
    EXPECT_EQ(CellAt(clip, 1, 0)->Text, QStringLiteral("T6"));
    // The hour titles start again for each block of 24: column 13 is hour 0, and column 67 is hour
    // 23 of the block that starts at 44.
    EXPECT_EQ(CellAt(clip, 1, 13)->Text, QStringLiteral("0"));
    EXPECT_EQ(CellAt(clip, 1, 43)->Text, QStringLiteral("T25"));
    EXPECT_EQ(CellAt(clip, 1, 67)->Text, QStringLiteral("23"));
    int titleCells = 0;
    for (const TClipboardExcelCell &c : clip.Cells)
        titleCells += c.Row < 2 ? 1 : 0;
    // Five cells in row 0 and 68 in row 1, columns 0 to 67. Writing the titles again for the
    // second building in the same rows would double the count to 146.
    EXPECT_EQ(titleCells, 5 + 68);
    // Rows 2 and 3: name, texts and numbers, then the 24 hourly totals.
    EXPECT_EQ(CellAt(clip, 2, 0)->Text, QStringLiteral("A"));
    EXPECT_EQ(CellAt(clip, 3, 0)->Text, QStringLiteral("B"));
    EXPECT_EQ(CellAt(clip, 2, 1)->Text, QStringLiteral("Nehéz"));
    EXPECT_EQ(CellAt(clip, 2, 1)->IsNumber, 0);
    EXPECT_EQ(CellAt(clip, 2, 10)->Text, ExcelNumberText(4200));
    EXPECT_EQ(CellAt(clip, 2, 11)->Text, ExcelNumberText(2500));
    EXPECT_EQ(CellAt(clip, 2, 12)->Text, ExcelNumberText(13));
    EXPECT_EQ(CellAt(clip, 2, 9)->IsNumber, 1);
    // Hour 0 is in column 13, so hour 13 is in column 13 + 13 = 26.
    EXPECT_EQ(CellAt(clip, 3, 26)->Text, ExcelNumberText(2500));
    // The hourly totals end at column 13 + 23 = 36, and the next column gets no cell.
    EXPECT_EQ(CellAt(clip, 3, 37), nullptr);
    // Two title rows and two buildings leave row 4 as the next one to write.
    EXPECT_EQ(clip.Row, 4);
}

// The sheet's q and limit cells (columns 8 and 9) hold no figure that was
// not calculated: the limit of a level the options do not name, nor either
// of a building without volume.
TEST_F(BuildingClipboardTest, TheSheetLeavesAFigureNotCalculatedEmpty)
{
    TProjektOptions options;
    options.Energetic.EPBDCalculationNorm = 4;
    Program().ProjektOptions = &options;
    // Loss and Limit tell whether columns 8 and 9 are expected to have a cell at all.
    struct Case {
        const char *What;
        qint16 Variant;
        bool NoVolume, Loss, Limit;
    };
    const Case cases[] = {
        {"the second level", 1, false, true, true},
        {"a norm variant outside the three", 7, false, true, false},
        {"a building without volume", 1, true, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        // The program state holds a pointer to options, so each pass sees the changed limit
        // without installing it again.
        options.Energetic.EPBDCalculationLimit = c.Variant;
        Building b = CopiedBuilding(QStringLiteral("A"), -1);
        if (c.NoVolume) {
            b.Volume[2] = 0;
            b.SpecificLoss = {0, 0, 0, 0};
        }
        TClipboardStream clip;
        b.CopyToClipboard(clip, nullptr);
        const TClipboardExcelCell *loss = CellAt(clip, 2, 8);
        const TClipboardExcelCell *limit = CellAt(clip, 2, 9);
        EXPECT_EQ(loss != nullptr, c.Loss);
        EXPECT_EQ(limit != nullptr, c.Limit);
        if (loss) {
            EXPECT_EQ(loss->Text, ExcelNumberText(0.4f));
        }
        if (limit) {
            // With variant 1 the limit is the third entry of SpecificLoss, 0.45, while the loss in
            // column 8 is the first, 0.4.
            EXPECT_EQ(limit->Text, ExcelNumberText(0.45f));
        }
        // The heating power keeps its column.
        ASSERT_NE(CellAt(clip, 2, 10), nullptr);
        EXPECT_EQ(CellAt(clip, 2, 10)->Text, ExcelNumberText(4200));
    }
    // The pointer refers to a local object and must not outlive this function.
    Program().ProjektOptions = nullptr;
}

TEST_F(BuildingClipboardTest, APasteUnderAParentInALoopIsRefused)
{
    QTemporaryDir dir;
    TDataModuleForm project(dir.path() + QLatin1Char('/'), QStringLiteral("p.kxp"), true, ContainerKind::Project);
    // Stores one building in a session of its own and returns its identifier, so that a later
    // building can name it as parent.
    const auto store = [&project](const QString &name, qint32 parent) {
        project.BeginSession(QStringLiteral("add"));
        const qint32 id = project.CreateItem(ItemCode::Building, NoID, name);
        Building b;
        b.SetNameAndID(name, id);
        b.ParentBuildingID = parent;
        b.SaveToDB(project);
        project.EndSession();
        return id;
    };
    // X needs some parent before Y exists, and 999 stands in until the loop is closed below.
    const qint32 x = store(QStringLiteral("X"), 999);
    const qint32 y = store(QStringLiteral("Y"), x);
    const qint32 z = store(QStringLiteral("Z"), -1);
    // Damaged: X's parent is its own part Y.
    project.BeginSession(QStringLiteral("loop"));
    ASSERT_TRUE(project.FindItem(ItemCode::Building, NoID, QStringLiteral("X")));
    Building bx;
    bx.SetNameAndID(QStringLiteral("X"), x);
    // Now X leads to Y and Y back to X, while Z stays outside the loop as a valid parent.
    bx.ParentBuildingID = y;
    bx.SaveToDB(project);
    project.EndSession();

    // Builds the native record by hand in the order the copy writes it: name, body, parent's name.
    // No name table is set here; the project is passed to the paste instead.
    const auto pasteUnder = [&](const QString &parentName) {
        TClipboardStream clip;
        Building source = CopiedBuilding(QStringLiteral("Új"), 1);
        MyMemoryStream &n = clip.Native;
        n.WriteString(source.GetName());
        source.Save(n, false);
        n.WriteString(parentName);
        clip.SeekNative(0);
        Building pasted;
        const bool ok = pasted.PasteBuilding(clip, &project);
        return std::make_pair(ok, pasted.ParentBuildingID);
    };
    EXPECT_EQ(pasteUnder(QStringLiteral("Z")), std::make_pair(true, z));
    // The valid paste raised no message, so the single one counted below comes from the refused
    // paste.
    EXPECT_TRUE(prompts.Messages.isEmpty());
    EXPECT_FALSE(pasteUnder(QStringLiteral("Y")).first);
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_EQ(prompts.Messages[0].Text, QStringLiteral("kör Új / Y"));
    // A parent name unknown to the project does not refuse the paste; the building arrives without
    // a parent.
    EXPECT_EQ(pasteUnder(QStringLiteral("Nincs")), std::make_pair(true, -1));
}
