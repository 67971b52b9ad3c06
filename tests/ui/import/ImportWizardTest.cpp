// The import wizards driven through their named controls: a gbXML file with
// a mapping file, and a CAD project of ARCAD with the finish button.

#include "ui/import/ArchLineReadForm.h"
#include "ui/import/gbXMLReadForm.h"
#include "ui/import/OrthographColsForm.h"
#include "core/DBItem.h"
#include "ui/fabric/FabricDialogs.h"

#include "app/dialogs/ModalRunner.h"
#include "app/dialogs/NewAnsiStringForm.h"
#include "app/dialogs/OverWriteForm.h"
#include "core/ItemKinds.h"
#include "core/ListHeaderFormat.h"
#include "core/ParseValue.h"
#include "core/ProgramState.h"
#include "import/cad/CADImportState.h"
#include "import/gbxml/gbXMLProjectItems.h"
#include "import/gbxml/gbXMLWizardItems.h"
#include "model/buildings/BuildingRegistration.h"
#include "model/rooms/RoomRegistration.h"
#include "import/wizard/MappingRules.h"
#include "model/buildings/Building.h"
#include "model/fabric/Panel.h"
#include "model/rooms/Boundary.h"
#include "model/rooms/Room.h"
#include "platform/Registry.h"
#include "platform/Spreadsheet.h"
#include "storage/ContainerFormat.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjectContext.h"
#include "storage/ProjektOptions.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QTimer>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

namespace {

// What the wizard asks of the item creation, kept small: buildings and
// rooms are recorded, the boundaries' structures are looked up through the
// wizard's mapping as the real creation does.
class RecordingProjectItems : public gbXMLProjectItems {
public:
    // Naming 0 takes the label, 2 the name and description with a blank between, 3 the
    // description, and other values the id. An empty result or one above 32 characters falls back
    // to the id: a name of 20 and a description of 15 make 36 with the blank, so the id is used.
    // The id itself is not measured.
    QString MakeRoomName(const gbXMLSpace &space, int naming) const override
    {
        QString name = naming == 0   ? space.GetLabel()
                       : naming == 2 ? space.Name + QLatin1Char(' ') + space.Description
                       : naming == 3 ? space.Description
                                     : space.id;
        return name.isEmpty() || name.size() > 32 ? space.id : name;
    }
    // Writes the group path and the room name into the space, where FillListItem and CreateRoom
    // find them later. Grouping 0 gives the storey, 1 the building, 2 both as building\storey, and
    // other values the root as an empty path.
    void SetRoomPlacement(gbXMLSpace &space, int grouping, const QString &buildingLabel, const QString &storeyLabel,
                          int naming) const override
    {
        space.GroupPath = grouping == 0   ? storeyLabel
                          : grouping == 1 ? buildingLabel
                          : grouping == 2 ? buildingLabel + QLatin1Char('\\') + storeyLabel
                                          : QString();
        space.RoomName = MakeRoomName(space, naming);
    }
    // Does nothing, so the spaces keep the values read from the file even when the project already
    // has such a room.
    void ReadExistingRoom(gbXMLSpace &, gbXMLMain &) const override {}
    // Reads GroupPath and RoomName from the space, so SetRoomPlacement has to have run for it, or
    // the row would lack its caption and group.
    void FillListItem(const gbXMLSpace &space, TListItem &row) const override
    {
        row.Caption = space.RoomName;
        row.SubItems = QStringList{space.GroupPath, space.Name, space.id, QString::number(space.WinterTemp),
                                   QString::number(space.SummerTemp)};
    }
    // Records each call but stores a building only when the project has none of that name, so a
    // repeated call makes no second one. The record is a real one because the rooms are handed the
    // building's ID, which a test compares with the project's.
    bool CreateBuilding(gbXMLMain &model, const QString &name, bool) override
    {
        Buildings << name;
        if (!model.Context.Project->FindItem(ItemCode::Building, NoID, name)) {
            Building b;
            b.SetNameAndID(name, model.Context.Project->CreateItem(ItemCode::Building, NoID, name));
            b.SaveToDB(*model.Context.Project);
        }
        return true;
    }
    // Stores no room. It keeps the path and name joined by a backslash, so a room in the root
    // begins with one, and the building's ID goes into a second list at the same place.
    bool CreateRoom(gbXMLMain &, gbXMLSpace &space, qint32 buildingID, bool) override
    {
        Rooms << space.GroupPath + QLatin1Char('\\') + space.RoomName;
        RoomBuildings << buildingID;
        return true;
    }
    // Adds an entry for each surface that touches the space and has a mapped structure, as
    // name=length, for example Padló=37.5. A surface whose construction has no structure is left
    // out without a word. The first of the two floats is kept as the roof's absorption.
    bool CreateBoundaries(gbXMLSpace &space, gbXMLMain &model, Boundary &, float absorption, float,
                          const gbXMLStructureList &structures, const gbXMLStructureMapping &mapping,
                          gbXMLUsedList &used) override
    {
        RoofAbsorption = absorption;
        for (const gbXMLSurface &surface : model.Campus.Surfaces)
            if (surface.AdjacentSpaceIds.contains(space.id))
                if (const Panel *p = model.FindMappedConstructionStructure(surface.constructionIdRef,
                                                                           surface.surfaceType, mapping, structures, used))
                    Boundaries << p->GetName() + QLatin1Char('=') + QString::number(surface.Length);
        return true;
    }
    // Adds a row for each surface of the space whose structure is in earth contact, beginning at
    // firstRow, and returns how many it added, so that the caller can go on below them with the
    // next space. Unmapped surfaces get no row.
    int FillLineLengthGrid(const gbXMLSpace &space, ArchLineGrid &grid, int firstRow, gbXMLMain &model,
                           const gbXMLStructureList &structures, const gbXMLStructureMapping &mapping,
                           gbXMLUsedList &used) override
    {
        int row = firstRow;
        for (const gbXMLSurface &surface : model.Campus.Surfaces) {
            const Panel *p = model.FindMappedConstructionStructure(surface.constructionIdRef, surface.surfaceType,
                                                                   mapping, structures, used);
            if (!p || !p->Type.IsEarthContact() || !surface.AdjacentSpaceIds.contains(space.id))
                continue;
            grid.SetCell(0, row, space.RoomName);
            grid.SetCell(2, row, surface.ID);
            grid.SetCell(4, row, QString::number(surface.Length));
            ++row;
        }
        return row - firstRow;
    }
    // Takes the lengths back by position alone: row n belongs to the nth surface that passes the
    // filter. The filter and the order have to stay the same as in FillLineLengthGrid, or a length
    // would reach the wrong surface. CreateBoundaries then reports the changed length.
    int ReadLineLengthGrid(const gbXMLSpace &space, const ArchLineGrid &grid, int firstRow, gbXMLMain &model,
                           const gbXMLStructureList &structures, const gbXMLStructureMapping &mapping,
                           gbXMLUsedList &used) override
    {
        int row = firstRow;
        for (gbXMLSurface &surface : model.Campus.Surfaces) {
            const Panel *p = model.FindMappedConstructionStructure(surface.constructionIdRef, surface.surfaceType,
                                                                   mapping, structures, used);
            if (!p || !p->Type.IsEarthContact() || !surface.AdjacentSpaceIds.contains(space.id))
                continue;
            surface.Length = ParseValue(grid.Cell(4, row), PV_NONNEGATIVE);
            ++row;
        }
        return row - firstRow;
    }
    // Limits two kinds only: 1 takes massive external structures and 16 external openings, neither
    // of them length-based. Other kinds take everything. So a window is refused for a rule of kind
    // [1] but accepted for one of kind [2], which the test of the assign button relies on.
    bool IsPanelTypeAllowedForSurfaceType(int kind, int panelType) const override
    {
        PanelType type;
        type.Set(qint16(panelType));
        if (kind == 1)
            return type.IsExternal() && type.IsMassive() && !type.IsLengthBased();
        if (kind == 16)
            return type.IsExternal() && type.IsOpening() && !type.IsLengthBased();
        return true;
    }

    // Filled in the order of the calls. Rooms and RoomBuildings belong together by index.
    QStringList Buildings, Rooms, Boundaries;
    QList<qint32> RoomBuildings;
    // Holds the value of the last CreateBoundaries call, and stays 0 when there was none.
    float RoofAbsorption = 0;
};

// Builds a structure in memory with k as its U value. Its path has no group ID yet; StoreInProject
// gives a copy the real one.
Panel Structure(const QString &path, const QString &name, qint16 type, float k)
{
    Panel p;
    p.SetName(name);
    p.SetPath(path, NoID);
    p.Type.Set(type);
    p.simple = 1;
    p.k = k;
    return p;
}

class ImportWizardTest : public ::testing::Test {
protected:
    // The temporary folder exists by the time the project is created in it, since dir is declared
    // before project. The rest is set up in the body, so a derived fixture can already write
    // mapping files in its own constructor.
    ImportWizardTest()
        : project(dir.path() + QLatin1Char('/'), QStringLiteral("w.kxp"), true, ContainerKind::Project)
    {
        // The %s places are filled with the name of a rule or a room. The tests compare the
        // finished text, for example "Nincs szerkezet: AB-1515", so the wording here and there has
        // to agree.
        langs.Add("Magyar", true, true,
                  {{"IDS_INVALIDGBXMLRULE", "Nincs szerkezet: %s"},
                   {"IDS_INVALIDARCADRULE", "Nincs szerkezet: %s"},
                   {"IDS_TOOLONGITEMNAME", "Hibás név: %s"},
                   {"IDS_OVERWRITEITEM", "Felülírja? %s %s"},
                   {"IDS_YES", "igen"},
                   {"IDS_NO", "nem"}});
        langs.Install();
        items = std::make_shared<RecordingProjectItems>();
        // The recorder is shared between the fixture and the place the wizard takes it from, so a
        // test can still read it through items when the wizard is done.
        SetgbXMLProjectItems(items);
        database = dir.path() + QStringLiteral("/db/");
        // The folder has to exist before WriteMapping puts a file into it.
        QDir().mkpath(database);
    }

    // The wizard works on the fixture's own project and options, so what it stores can be checked
    // there afterwards.
    ProjectContext Context() { return {&project, &options, nullptr}; }

    // Has to run before the wizard that is to find the rules. Being an ASSERT in a function of its
    // own, a failed write ends this helper and marks the test as failed, but the caller goes on.
    void WriteMapping(const MappingFileFormat &format, MappingLibrary library, const MappingRules &rules)
    {
        ASSERT_TRUE(WriteMappingFile(MappingFilePath(database, format), format, rules, library));
    }

    // The structures as the project's own, each in the group of its path.
    void StoreInProject(const MappingLibrary &library)
    {
        // Works on a copy, because the ID and the group are set on it. The caller's library keeps
        // its structures without them and can be compared or stored again.
        for (Panel p : library) {
            const QString path = p.GetPath();
            // The group comes first, since the item is created in it, and the item's ID has to be
            // known before the structure is saved. An empty path stands for the root, as with
            // Padló.
            const qint32 group = project.GetOrCreateGroupPath(ItemCode::PanelGroup, path, QLatin1Char('\\'));
            p.SetNameAndID(p.GetName(), project.CreateItem(ItemCode::Panel, group, p.GetName()));
            p.SetPath(path, group);
            ASSERT_TRUE(p.SaveToDB(project));
        }
    }

    // The U value of the project's structure; -1 when there is none.
    float ProjectStructureK(const QString &path, const QString &name)
    {
        // Asking for a path creates the groups it lacks, so the check for a missing structure can
        // leave an empty group behind. Whether the structure exists is decided by FindItem alone.
        const qint32 group = project.GetOrCreateGroupPath(ItemCode::PanelGroup, path, QLatin1Char('\\'));
        if (!project.FindItem(ItemCode::Panel, group, name))
            return -1;
        Panel p(&options);
        // The ID is that of the item FindItem has just found, so no other lookup may come in
        // between.
        p.SetNameAndID(name, project.CurrentItemID());
        // Returns -2 for a record that is found but cannot be read, which keeps it apart from the
        // -1 of a missing one.
        return p.LoadFromRecord(project) ? p.k : -2;
    }

    static QString Fixture(const char *name) { return QStringLiteral(KV_TEST_DATA "/") + QString::fromLatin1(name); }

    // A copy of the fixture with the text inserted after the first place
    // the anchor stands; empty when the anchor is not there.
    QString WithInserted(const char *fixture, const QByteArray &anchor, const QByteArray &inserted)
    {
        QFile in(Fixture(fixture));
        if (!in.open(QIODevice::ReadOnly))
            return {};
        QByteArray text = in.readAll();
        // The search goes by bytes, so the anchor has to match the file exactly, quotation marks
        // and blanks included.
        const qsizetype at = text.indexOf(anchor);
        if (at < 0)
            return {};
        text.insert(at + anchor.size(), inserted);
        // Drops the fixture's folder: gbxml/seb.xml becomes edited-seb.xml in the temporary
        // folder, and the fixture itself is not touched.
        const QString file = dir.path() + QStringLiteral("/edited-") + QFileInfo(in.fileName()).fileName();
        QFile out(file);
        // A short write counts as a failure too. The file is closed when the function returns, so
        // the caller can load it at once.
        if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
            return {};
        return file;
    }

    // The box the loading of A00.xml shows: the U-values its two
    // constructions state, which their layers contradict.
    void TakeA00LoadBox()
    {
        // The fixture's language has no text for this key, so the key itself stands in the message
        // and can be counted, once for each construction.
        ASSERT_EQ(prompts.Messages.size(), 1);
        EXPECT_EQ(prompts.Messages[0].Text.count(QStringLiteral("IDS_GBXMLCONSTRUCTIONUDIFFERS")), 2)
            << prompts.Messages[0].Text.toStdString();
        // Empties the list, so that the later checks for no message or for exactly one count only
        // what came after the loading.
        prompts.Messages.clear();
    }

    // Declared first and so destroyed last, after the project and the languages are gone.
    ScopedProgramState m_state;
    TestLanguages langs;
    ScriptedPrompts prompts;
    QTemporaryDir dir;
    TProjektOptions options;
    // Its file lies in dir, so it has to stay declared after it.
    TDataModuleForm project;
    std::shared_ptr<RecordingProjectItems> items;
    QString database;
};

// The first three structures are the targets of A00Rules; no rule names the fourth. The order
// matters, as a test changes the first one by its index. Padló stands in the root and counts as
// earth contact, which is what brings up the page of the line lengths.
MappingLibrary A00Library()
{
    return {Structure(QStringLiteral("Falak"), QStringLiteral("Blokkfal"), 0, 0.45f),
            Structure(QStringLiteral("Födémek"), QStringLiteral("Lapostető"), 3, 0.25f),
            Structure(QString(), QStringLiteral("Padló"), 26, 0.5f),
            Structure(QStringLiteral("Falak"), QStringLiteral("Nem használt"), 0, 1.0f)};
}

// A key is the construction's name followed by the kind of surface in brackets, and a value is the
// structure's path and name, without a backslash for one in the root. The wizard's list shows the
// name without the brackets, so the tests look up rows by the shorter text and the file by the
// longer.
MappingRules A00Rules()
{
    MappingRules rules;
    rules.insert(QStringLiteral("8 in lightweight concrete block [1]"), QStringLiteral("Falak\\Blokkfal"));
    rules.insert(QStringLiteral("4 in lightweight concrete [2]"), QStringLiteral("Födémek\\Lapostető"));
    rules.insert(QStringLiteral("Un-insulated solid [12]"), QStringLiteral("Padló"));
    return rules;
}

} // namespace

// A real export whose zone writes its air change as a length: the wizard
// says which value it skipped and goes on with all five spaces.
TEST_F(ImportWizardTest, gbXMLValueThatDoesNotReadIsShownAndTheSpacesStay)
{
    // The element is put right behind the zone's opening tag and so becomes the zone's first
    // child.
    const QByteArray zone = "<Zone id=\"Single_zone\">";
    const QString file = WithInserted("gbxml/seb.xml", zone, "<AirChangesPerHour>2 23/32\"</AirChangesPerHour>");
    // An empty name means that the anchor was not found. Without this check the test would go on
    // with no file.
    ASSERT_FALSE(file.isEmpty());
    TgbXMLReadForm wizard(nullptr, Context(), database);
    ASSERT_TRUE(wizard.LoadFile(file));
    // This file states no contradicting U-values, so the one message is about the skipped value.
    // It has to name the zone, the element and the text as it stands in the file.
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_TRUE(prompts.Messages[0].Text.contains(QStringLiteral("Single_zone")) &&
                prompts.Messages[0].Text.contains(QStringLiteral("AirChangesPerHour")) &&
                prompts.Messages[0].Text.contains(QStringLiteral("2 23/32\"")))
        << prompts.Messages[0].Text.toStdString();
    ASSERT_EQ(wizard.Model.Campus.Buildings.size(), 1u);
    EXPECT_EQ(wizard.Model.Campus.Buildings[0].Spaces.size(), 5u);
}

TEST_F(ImportWizardTest, gbXMLFileIsImportedThroughTheWizardWithAMappingFile)
{
    // The file's rules point at the project's structures; a structure the
    // file carries from an import into another project is not offered.
    WriteMapping(gbXMLMappingFile(), {Structure(QStringLiteral("Régi"), QStringLiteral("Maradék"), 0, 2.0f)},
                 A00Rules());
    // Opened before the first structure is stored and declared before the wizard, so it is still
    // there while the wizard writes and is being destroyed.
    SessionScope session(project, QStringLiteral("import"));
    StoreInProject(A00Library());
    TgbXMLReadForm wizard(nullptr, Context(), database);
    ASSERT_TRUE(wizard.LoadFile(Fixture("gbxml/A00.xml")));
    TakeA00LoadBox();

    // One building with one storey: the storeys alone cannot group it.
    auto *byBuilding = wizard.findChild<QRadioButton *>(QStringLiteral("BuildingGroupOnly"));
    EXPECT_TRUE(byBuilding->isChecked());
    EXPECT_FALSE(wizard.findChild<QRadioButton *>(QStringLiteral("LevelGroupOnly"))->isEnabled());
    EXPECT_FALSE(wizard.findChild<QRadioButton *>(QStringLiteral("BuildingAndLevelGroup"))->isEnabled());
    auto *next = wizard.findChild<QPushButton *>(QStringLiteral("Next"));
    auto *pages = wizard.findChild<QStackedWidget *>(QStringLiteral("PageControl"));
    auto *newName = wizard.findChild<QLineEdit *>(QStringLiteral("NewBuildingName"));
    // The field itself stops at 31 characters, so a longer name cannot be typed.
    EXPECT_EQ(newName->maxLength(), 31);
    // A name of blanks alone counts as none and switches Next off; a real name switches it on
    // again.
    newName->setText(QStringLiteral("   "));
    EXPECT_FALSE(next->isEnabled());
    newName->setText(QStringLiteral("Kiotói iroda"));
    ASSERT_TRUE(next->isEnabled());

    // The building is created on leaving this page, not at the end of the wizard.
    next->click();
    ASSERT_EQ(pages->currentWidget()->objectName(), QStringLiteral("RoomsPage"));
    EXPECT_EQ(items->Buildings, QStringList{QStringLiteral("Kiotói iroda")});
    auto *rooms = wizard.findChild<QTreeWidget *>(QStringLiteral("RoomList"));
    ASSERT_EQ(rooms->topLevelItemCount(), 1);
    // A room starts checked, so plain clicks on Next import it.
    EXPECT_EQ(rooms->topLevelItem(0)->checkState(0), Qt::Checked);

    next->click();
    ASSERT_EQ(pages->currentWidget()->objectName(), QStringLiteral("RulesPage"));
    // The rooms are created on leaving the rooms page, before a structure is assigned. Each gets
    // the ID of the building made one step earlier, which the lookup below makes the current item.
    ASSERT_EQ(items->Rooms.size(), 1);
    EXPECT_TRUE(project.FindItem(ItemCode::Building, NoID, QStringLiteral("Kiotói iroda")));
    EXPECT_EQ(items->RoomBuildings, QList<qint32>{project.CurrentItemID()});
    auto *rules = wizard.findChild<QTreeWidget *>(QStringLiteral("gbXMLRulesListView"));
    ASSERT_EQ(rules->topLevelItemCount(), 3);
    // The rows are gathered as caption=structure: column 0 holds the construction and column 2 its
    // assignment.
    QStringList assigned;
    for (int i = 0; i < rules->topLevelItemCount(); ++i)
        assigned << rules->topLevelItem(i)->text(0) + QLatin1Char('=') + rules->topLevelItem(i)->text(2);
    EXPECT_TRUE(assigned.contains(QStringLiteral("8 in lightweight concrete block=Falak\\Blokkfal")))
        << assigned.join(QLatin1Char(';')).toStdString();
    // The library's tree: the root and the project's two groups.
    auto *tree = wizard.findChild<QTreeWidget *>(QStringLiteral("PanelsTreeView"));
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QStringList groups;
    for (int i = 0; i < tree->topLevelItem(0)->childCount(); ++i)
        groups << tree->topLevelItem(0)->child(i)->text(0);
    // Sorted, so that the check does not depend on the order in which the tree shows the groups.
    // The group Régi from the mapping file must not be among them.
    groups.sort();
    EXPECT_EQ(groups, (QStringList{QStringLiteral("Falak"), QStringLiteral("Födémek")}));

    next->click();
    ASSERT_EQ(pages->currentWidget()->objectName(), QStringLiteral("DefaultsPage"));
    // Typed with a decimal comma, which has to be read as 0.6 like the decimal point.
    wizard.findChild<QLineEdit *>(QStringLiteral("RoofAbsorption"))->setText(QStringLiteral("0,6"));

    next->click();
    // The slab on grade is mapped to a floor on the ground: its line length
    // is asked.
    ASSERT_EQ(pages->currentWidget()->objectName(), QStringLiteral("LineLengthPage"));
    auto *grid = wizard.findChild<QTableWidget *>(QStringLiteral("LineLengths"));
    // Two rows are the heading and the one slab, so the data begin at row 1.
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(1, 2)->text(), QStringLiteral("aim0260"));
    // Column 4 is the length. What is typed here is written to the surface and comes back below as
    // Padló=37.5.
    grid->item(1, 4)->setText(QStringLiteral("37.5"));

    next->click();
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    // The value reaches the creation of the boundaries and is also kept as the default of the next
    // gbXML wizard.
    EXPECT_FLOAT_EQ(items->RoofAbsorption, 0.6f);
    EXPECT_FLOAT_EQ(WizardStructureDefaults(WizardKind::gbXML).RoofAbsorption, 0.6f);
    EXPECT_TRUE(items->Boundaries.contains(QStringLiteral("Padló=37.5"))) << items->Boundaries.join(QLatin1Char(';')).toStdString();
    // The four walls keep the length 0, since only surfaces in earth contact are asked for one.
    EXPECT_EQ(items->Boundaries.count(QStringLiteral("Blokkfal=0")), 4);
    // The project's structures stay as they were; the leftover is not added.
    EXPECT_FLOAT_EQ(ProjectStructureK(QStringLiteral("Falak"), QStringLiteral("Blokkfal")), 0.45f);
    EXPECT_FLOAT_EQ(ProjectStructureK(QStringLiteral("Födémek"), QStringLiteral("Lapostető")), 0.25f);
    EXPECT_FLOAT_EQ(ProjectStructureK(QString(), QStringLiteral("Padló")), 0.5f);
    // The value -1 means not found. The structure exists in the mapping file alone and must not
    // come into the project through the import.
    EXPECT_EQ(ProjectStructureK(QStringLiteral("Régi"), QStringLiteral("Maradék")), -1);
    EXPECT_TRUE(prompts.Messages.isEmpty());
}

TEST_F(ImportWizardTest, TheProjectsOwnStructureIsTakenNotTheMappingFilesCopyOfIt)
{
    WriteMapping(gbXMLMappingFile(), A00Library(), A00Rules());
    SessionScope session(project, QStringLiteral("import"));
    // The project's wall gets 0.9 where the mapping file says 0.45, so the number at the end tells
    // which of the two was used.
    MappingLibrary own = A00Library();
    own[0].k = 0.9f; // Falak\\Blokkfal, 0.45 in the file
    StoreInProject(own);
    QStringList questions;
    // Notes the text of an overwrite question, should one come, and cancels it. The list staying
    // empty then proves that none was asked.
    ScopedModalRunner runner([&](QDialog &dialog) {
        if (auto *question = qobject_cast<TOverWriteForm *>(&dialog)) {
            questions << question->Label->text();
            return int(IDCANCEL);
        }
        return int(IDCANCEL);
    });
    TgbXMLReadForm wizard(nullptr, Context(), database);
    ASSERT_TRUE(wizard.LoadFile(Fixture("gbxml/A00.xml")));
    TakeA00LoadBox();
    auto *next = wizard.findChild<QPushButton *>(QStringLiteral("Next"));
    // Four clicks lead over the grouping, the rooms, the rules and the defaults to the line
    // lengths, where row 1 has to be filled before the last one.
    for (int i = 0; i < 4; ++i)
        next->click();
    wizard.findChild<QTableWidget *>(QStringLiteral("LineLengths"))->item(1, 4)->setText(QStringLiteral("20"));
    next->click();
    ASSERT_EQ(wizard.result(), QDialog::Accepted);
    // Nothing to overwrite: the boundaries took the project's structure.
    EXPECT_TRUE(questions.isEmpty());
    // The boundaries name the structure and the stored value is still 0.9, so the file's copy
    // neither replaced it nor came in beside it.
    EXPECT_EQ(items->Boundaries.count(QStringLiteral("Blokkfal=0")), 4);
    EXPECT_FLOAT_EQ(ProjectStructureK(QStringLiteral("Falak"), QStringLiteral("Blokkfal")), 0.9f);
    EXPECT_FLOAT_EQ(ProjectStructureK(QString(), QStringLiteral("Padló")), 0.5f);
}

TEST_F(ImportWizardTest, AnUnassignedRuleKeepsTheMappingPageButTheFileIsWritten)
{
    MappingRules rules = A00Rules();
    // The slab has no rule from the start. With the roof's removed below, two of the three rows
    // are empty when Next is clicked.
    rules.remove(QStringLiteral("Un-insulated solid [12]"));
    WriteMapping(gbXMLMappingFile(), A00Library(), rules);
    SessionScope session(project, QStringLiteral("import"));
    StoreInProject(A00Library());
    TgbXMLReadForm wizard(nullptr, Context(), database);
    ASSERT_TRUE(wizard.LoadFile(Fixture("gbxml/A00.xml")));
    TakeA00LoadBox();
    auto *next = wizard.findChild<QPushButton *>(QStringLiteral("Next"));
    auto *pages = wizard.findChild<QStackedWidget *>(QStringLiteral("PageControl"));
    next->click();
    next->click();
    // The user removes a further assignment; then Next.
    auto *list = wizard.findChild<QTreeWidget *>(QStringLiteral("gbXMLRulesListView"));
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == QLatin1String("4 in lightweight concrete")) {
            // The delete action works on the current row, so it has to be set first. Only the
            // assignment goes; the row stays and is filled again further down.
            list->setCurrentItem(list->topLevelItem(i));
            wizard.DeleteRuleActionExecute();
        }
    next->click();
    EXPECT_EQ(pages->currentWidget()->objectName(), QStringLiteral("RulesPage"));
    ASSERT_EQ(prompts.Messages.size(), 1);
    // Two rules lack a structure here, so only the beginning of the message is checked and not
    // which of them it names.
    EXPECT_TRUE(prompts.Messages[0].Text.startsWith(QStringLiteral("Nincs szerkezet: ")));

    MappingRules written;
    MappingLibrary library;
    ReadMappingFile(MappingFilePath(database, gbXMLMappingFile()), gbXMLMappingFile(), written, library, nullptr);
    // The file is written although Next was refused: the remaining rule is in it, the deleted one
    // is gone, and the library still has its four structures.
    EXPECT_EQ(written.keys(), QStringList{QStringLiteral("8 in lightweight concrete block [1]")});
    EXPECT_EQ(library.size(), 4u);

    // Dragging the floor structure onto the slab's rule, then Next.
    auto *structures = wizard.findChild<QTreeWidget *>(QStringLiteral("PanelsListView"));
    auto *tree = wizard.findChild<QTreeWidget *>(QStringLiteral("PanelsTreeView"));
    // Choosing the root fills the list with its own structures, here Padló alone, so row 0 is the
    // floor.
    tree->setCurrentItem(tree->topLevelItem(0));
    ASSERT_EQ(structures->topLevelItemCount(), 1);
    // One press arms the drag here, since no row was renamed before it.
    wizard.PanelsListViewMouseDown(structures->topLevelItem(0));
    // The slab gets its structure by the drop and the roof by setting the text of its row. Next
    // has to take both as assigned.
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = list->topLevelItem(i);
        if (row->text(0) == QLatin1String("Un-insulated solid"))
            wizard.gbXMLRulesListViewDragDrop(row);
        else if (row->text(0) == QLatin1String("4 in lightweight concrete"))
            row->setText(2, QStringLiteral("Födémek\\Lapostető"));
    }
    wizard.EndDrag();
    next->click();
    EXPECT_EQ(pages->currentWidget()->objectName(), QStringLiteral("DefaultsPage"));
}

// On the mapping page a structure is assigned to the selected rule rows by
// the button as well: the rows it fits take it, the others are named.
TEST_F(ImportWizardTest, SelectedRulesTakeTheSelectedStructureByTheButton)
{
    // No mapping file is written in this test, so the rule rows start empty and what they show
    // later comes from the button.
    SessionScope session(project, QStringLiteral("import"));
    MappingLibrary own = A00Library();
    // The window is there as a structure that the exterior wall refuses and the roof takes, by
    // IsPanelTypeAllowedForSurfaceType of the recorder.
    own.push_back(Structure(QStringLiteral("Nyílászárók"), QStringLiteral("Ablak"), 10, 1.2f));
    StoreInProject(own);
    TgbXMLReadForm wizard(nullptr, Context(), database);
    ASSERT_TRUE(wizard.LoadFile(Fixture("gbxml/A00.xml")));
    TakeA00LoadBox();
    auto *next = wizard.findChild<QPushButton *>(QStringLiteral("Next"));
    next->click();
    next->click();
    auto *button = wizard.findChild<QPushButton *>(QStringLiteral("AssignPanelButton"));
    ASSERT_TRUE(button);
    // The button needs a chosen structure as well as selected rules, so it is off when the page
    // opens.
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(wizard.findChild<QLabel *>(QStringLiteral("RulesHint"))->text().isEmpty());
    auto *rules = wizard.findChild<QTreeWidget *>(QStringLiteral("gbXMLRulesListView"));
    auto *tree = wizard.findChild<QTreeWidget *>(QStringLiteral("PanelsTreeView"));
    auto *list = wizard.findChild<QTreeWidget *>(QStringLiteral("PanelsListView"));
    // Finds the row anew at each call and returns null for an unknown caption. The check that all
    // three exist therefore stands before the first use.
    const auto rule = [&](const char *caption) -> QTreeWidgetItem * {
        for (int i = 0; i < rules->topLevelItemCount(); ++i)
            if (rules->topLevelItem(i)->text(0) == QLatin1String(caption))
                return rules->topLevelItem(i);
        return nullptr;
    };
    // Chooses a group directly below the root and then a structure in it. A group name that
    // matches nothing, such as an empty one, leaves the root chosen.
    const auto choose = [&](const QString &group, const QString &name) {
        QTreeWidgetItem *root = tree->topLevelItem(0);
        QTreeWidgetItem *node = root;
        for (int i = 0; i < root->childCount(); ++i)
            if (root->child(i)->text(0) == group)
                node = root->child(i);
        // The group comes first, because choosing it refills the list in which the structure is
        // then looked for.
        tree->setCurrentItem(node);
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0) == name)
                list->setCurrentItem(list->topLevelItem(i));
        ASSERT_TRUE(list->currentItem());
    };
    ASSERT_TRUE(rule("8 in lightweight concrete block") && rule("4 in lightweight concrete") && rule("Un-insulated solid"));

    // A window does not fit the exterior wall: the row keeps its empty
    // assignment and the message names it; the roof takes the window.
    choose(QStringLiteral("Nyílászárók"), QStringLiteral("Ablak"));
    // Selecting a row this way adds it to the selection, so both rows are selected when the button
    // is clicked.
    rule("8 in lightweight concrete block")->setSelected(true);
    rule("4 in lightweight concrete")->setSelected(true);
    ASSERT_TRUE(button->isEnabled());
    button->click();
    EXPECT_EQ(rule("8 in lightweight concrete block")->text(2), QString());
    EXPECT_EQ(rule("4 in lightweight concrete")->text(2), QStringLiteral("Nyílászárók\\Ablak"));
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_TRUE(prompts.Messages[0].Text.contains(QStringLiteral("8 in lightweight concrete block")))
        << prompts.Messages[0].Text.toStdString();
    // The bracket belongs to the search: the message puts the kind in brackets after the caption,
    // and the roof, which took the window, must not be listed like that.
    EXPECT_FALSE(prompts.Messages[0].Text.contains(QStringLiteral("4 in lightweight concrete (")));

    // Structures of every group: the wall from its group, the floor from the
    // root, several rows at once.
    rules->clearSelection();
    choose(QStringLiteral("Falak"), QStringLiteral("Blokkfal"));
    rule("8 in lightweight concrete block")->setSelected(true);
    button->click();
    rules->clearSelection();
    choose(QString(), QStringLiteral("Padló"));
    rule("Un-insulated solid")->setSelected(true);
    rule("4 in lightweight concrete")->setSelected(true);
    button->click();
    EXPECT_EQ(rule("8 in lightweight concrete block")->text(2), QStringLiteral("Falak\\Blokkfal"));
    EXPECT_EQ(rule("Un-insulated solid")->text(2), QStringLiteral("Padló"));
    // The roof had the window until now; a new assignment replaces the old one without a question.
    EXPECT_EQ(rule("4 in lightweight concrete")->text(2), QStringLiteral("Padló"));
    // Still the one message from the window, so the later assignments were accepted silently. With
    // the three rows filled Next goes on.
    EXPECT_EQ(prompts.Messages.size(), 1);
    next->click();
    EXPECT_EQ(wizard.findChild<QStackedWidget *>(QStringLiteral("PageControl"))->currentWidget()->objectName(),
              QStringLiteral("DefaultsPage"));
}

// A remembered rule whose structure this project lacks shows no structure
// (it would look assigned and be refused); it stays in the file for the
// projects that have it.
TEST_F(ImportWizardTest, ARuleNamingAnotherProjectsStructureStartsUnassigned)
{
    MappingRules rules = A00Rules();
    // Takes the place of the wall's rule in A00Rules. The other two still name structures that the
    // project has.
    rules.insert(QStringLiteral("8 in lightweight concrete block [1]"), QStringLiteral("Régi\\Maradék"));
    WriteMapping(gbXMLMappingFile(), {}, rules);
    SessionScope session(project, QStringLiteral("import"));
    StoreInProject(A00Library());
    TgbXMLReadForm wizard(nullptr, Context(), database);
    ASSERT_TRUE(wizard.LoadFile(Fixture("gbxml/A00.xml")));
    TakeA00LoadBox();
    auto *next = wizard.findChild<QPushButton *>(QStringLiteral("Next"));
    next->click();
    next->click();
    auto *list = wizard.findChild<QTreeWidget *>(QStringLiteral("gbXMLRulesListView"));
    QStringList assigned;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        assigned << list->topLevelItem(i)->text(0) + QLatin1Char('=') + list->topLevelItem(i)->text(2);
    // Sorted, so that the order of the rows does not matter. The wall appears with nothing after
    // the equals sign.
    assigned.sort();
    EXPECT_EQ(assigned, (QStringList{QStringLiteral("4 in lightweight concrete=Födémek\\Lapostető"),
                                     QStringLiteral("8 in lightweight concrete block="),
                                     QStringLiteral("Un-insulated solid=Padló")}));
    // The empty row stops Next. The message names it, and the list moves to it, so that the
    // structure can be given at once.
    next->click();
    ASSERT_EQ(prompts.Messages.size(), 1);
    // The row is named with its kind (a type may have a row for each kind
    // it is used as) and chosen.
    ASSERT_NE(list->currentItem(), nullptr);
    EXPECT_EQ(list->currentItem()->text(0), QStringLiteral("8 in lightweight concrete block"));
    EXPECT_EQ(list->selectedItems(), QList<QTreeWidgetItem *>{list->currentItem()});
    // Column 1 holds the kind. The message checked next is put together from it, so a kind that is
    // empty would let a wrong text pass.
    EXPECT_FALSE(list->currentItem()->text(1).isEmpty());
    EXPECT_EQ(prompts.Messages[0].Text, QStringLiteral("Nincs szerkezet: 8 in lightweight concrete block (") +
                                            list->currentItem()->text(1) + QLatin1Char(')'));
    MappingRules written;
    MappingLibrary library;
    ReadMappingFile(MappingFilePath(database, gbXMLMappingFile()), gbXMLMappingFile(), written, library, nullptr);
    // The row was shown empty, yet the file still has its rule: writing the file must not take an
    // empty row for a rule the user deleted.
    EXPECT_EQ(written.value(QStringLiteral("8 in lightweight concrete block [1]")), QStringLiteral("Régi\\Maradék"));
}

// "New structure from the type" offers a name the group does not have yet.
TEST_F(ImportWizardTest, ANewStructureFromATypeIsOfferedAFreeName)
{
    SessionScope session(project, QStringLiteral("import"));
    // The type's name and its (2) are both taken in the root, so the first free one is (3). The
    // wall's type name is free and is offered as it is.
    StoreInProject({Structure(QString(), QStringLiteral("4 in lightweight concrete"), 3, 0.25f),
                    Structure(QString(), QStringLiteral("4 in lightweight concrete (2)"), 3, 0.25f)});
    TgbXMLReadForm wizard(nullptr, Context(), database);
    ASSERT_TRUE(wizard.LoadFile(Fixture("gbxml/A00.xml")));
    TakeA00LoadBox();
    auto *next = wizard.findChild<QPushButton *>(QStringLiteral("Next"));
    next->click();
    next->click();
    auto *rules = wizard.findChild<QTreeWidget *>(QStringLiteral("gbXMLRulesListView"));
    // The names stand in the order in which the prompts came. Each prompt is cancelled, so no
    // offered name is taken before the next one is made up.
    QStringList offered;
    ScopedModalRunner runner([&](QDialog &dialog) {
        if (auto *prompt = qobject_cast<TNewAnsiStringForm *>(&dialog))
            offered << prompt->Name->text();
        return int(IDCANCEL);
    });
    // The outer loop fixes the order of the prompts, whatever the order of the rows, so that the
    // list can be compared as a whole.
    for (const char *caption : {"4 in lightweight concrete", "8 in lightweight concrete block"})
        for (int i = 0; i < rules->topLevelItemCount(); ++i)
            if (rules->topLevelItem(i)->text(0) == QLatin1String(caption)) {
                // The new structure is made from the current rule row, so the row has to be chosen
                // before each call.
                rules->setCurrentItem(rules->topLevelItem(i));
                wizard.CreatePanelButtonClick();
            }
    EXPECT_EQ(offered, (QStringList{QStringLiteral("4 in lightweight concrete (3)"),
                                    QStringLiteral("8 in lightweight concrete block")}));
}

// For its lifetime the name prompt takes the name offered and the structure
// editor is left with OK.
class NewStructuresAccepted {
public:
    // The name prompt is answered with OK and not changed, so the structure gets the name offered.
    // Other dialogs that pass through the runner are cancelled.
    NewStructuresAccepted()
        : m_runner([](QDialog &dialog) { return qobject_cast<TNewAnsiStringForm *>(&dialog) ? int(IDOK) : int(IDCANCEL); })
    {
        // Stands in for the structure editor: returning true means that the structure is kept, and
        // no window opens.
        RegisterItemDialog(ItemCode::Panel, [](DBItem &, QObject *) { return true; });
    }
    ~NewStructuresAccepted() { RegisterItemDialog(ItemCode::Panel, nullptr); }

private:
    ScopedModalRunner m_runner;
};

// From the grouping page on to the mapping page, there the rule row of the
// caption chosen; null when there is none.
QTreeWidgetItem *ChooseRuleOnMappingPage(TgbXMLReadForm &wizard, const char *caption)
{
    // Expects the wizard on its first page with Next enabled: the two clicks leave the grouping
    // and the rooms.
    auto *next = wizard.findChild<QPushButton *>(QStringLiteral("Next"));
    next->click();
    next->click();
    auto *rules = wizard.findChild<QTreeWidget *>(QStringLiteral("gbXMLRulesListView"));
    for (int i = 0; i < rules->topLevelItemCount(); ++i)
        if (rules->topLevelItem(i)->text(0) == QLatin1String(caption)) {
            // The row is made the current one and not merely returned, because the button for a
            // new structure works from it.
            rules->setCurrentItem(rules->topLevelItem(i));
            return rules->topLevelItem(i);
        }
    return nullptr;
}

// "New structure from the type": the name prompt and the structure editor
// stand over the wizard and are modal to it; the structure the editor keeps
// is the type's, one left with Elvet is not made at all.
TEST_F(ImportWizardTest, AStructureFromATypeIsEditedModallyAndAssignedOrDiscarded)
{
    // This test needs the real structure editor, since the window it opens is what is checked.
    RegisterFabricDialogs();
    // Takes the dialogs off when the test ends, also after a failed ASSERT, so that tests that
    // follow open no real editor.
    struct DialogsBack {
        ~DialogsBack()
        {
            RegisterItemDialog(ItemCode::Panel, nullptr);
            RegisterItemDialog(ItemCode::Material, nullptr);
        }
    } dialogsBack;
    SessionScope session(project, QStringLiteral("import"));
    // Each pass has a wizard of its own. The second also shows that the structure kept in the
    // first did not reach the next wizard's library.
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "OK" : "Elvet");
        TgbXMLReadForm wizard(nullptr, Context(), database);
        ASSERT_TRUE(wizard.LoadFile(Fixture("gbxml/A00.xml")));
        TakeA00LoadBox();
        QTreeWidgetItem *row = ChooseRuleOnMappingPage(wizard, "8 in lightweight concrete block");
        ASSERT_TRUE(row);
        QWidget *promptOwner = nullptr;
        // The name prompt comes through the runner, which notes its parent and accepts it. The
        // editor does not: it opens as a window with an event loop of its own.
        ScopedModalRunner runner([&](QDialog &dialog) {
            promptOwner = dialog.parentWidget();
            return qobject_cast<TNewAnsiStringForm *>(&dialog) ? int(IDOK) : int(IDCANCEL);
        });
        QWidget *editor = nullptr;
        QWidget *editorOwner = nullptr;
        Qt::WindowModality modality = Qt::NonModal;
        // Has to be set before the click below, which returns only when the editor is closed. The
        // timer fires inside the editor's event loop, notes its owner and modality and closes it.
        QTimer::singleShot(0, &wizard, [&] {
            editor = QApplication::activeModalWidget();
            // With no modal window the pointer stays null, and the check after the click reports
            // it.
            if (!editor)
                return;
            editorOwner = editor->parentWidget();
            modality = editor->windowModality();
            static_cast<QDialog *>(editor)->done(keep ? QDialog::Accepted : QDialog::Rejected);
        });
        wizard.CreatePanelButton->click();
        EXPECT_EQ(promptOwner, &wizard);
        ASSERT_TRUE(editor) << "the editor runs modal";
        EXPECT_EQ(editorOwner, &wizard);
        EXPECT_NE(modality, Qt::NonModal);
        const QString name = QStringLiteral("8 in lightweight concrete block");
        // The search gives an index, or a negative number when there is no such structure, so
        // being found has to agree with keep.
        EXPECT_EQ(FindLibraryStructure(wizard.Library, QString(), name) >= 0, keep);
        EXPECT_EQ(wizard.PanelsListView->findItems(name, Qt::MatchExactly).size(), keep ? 1 : 0);
        // The kept structure is assigned to the row it was made from. After a discard the row is
        // as empty as before.
        EXPECT_EQ(row->text(2), keep ? name : QString());
    }
}

// Cancel takes back what the wizard made: the mapping file keeps neither the
// structure made from a type nor the rule that came to name it.
TEST_F(ImportWizardTest, ACancelledWizardLeavesNoStructureItMadeInTheMappingFile)
{
    WriteMapping(gbXMLMappingFile(), {}, A00Rules());
    SessionScope session(project, QStringLiteral("import"));
    StoreInProject(A00Library());
    const NewStructuresAccepted accepted;
    TgbXMLReadForm wizard(nullptr, Context(), database);
    ASSERT_TRUE(wizard.LoadFile(Fixture("gbxml/A00.xml")));
    TakeA00LoadBox();
    auto *next = wizard.findChild<QPushButton *>(QStringLiteral("Next"));
    // The roof already has a structure from the mapping file. This is the assignment that has to
    // come back after Cancel.
    QTreeWidgetItem *roof = ChooseRuleOnMappingPage(wizard, "4 in lightweight concrete");
    ASSERT_TRUE(roof);
    EXPECT_EQ(roof->text(2), QStringLiteral("Födémek\\Lapostető"));
    wizard.CreatePanelButton->click();
    // The new structure stands in the root of the wizard's library, under the name of the type.
    ASSERT_GE(FindLibraryStructure(wizard.Library, QString(), QStringLiteral("4 in lightweight concrete")), 0);
    roof->setText(2, QStringLiteral("4 in lightweight concrete")); // the made structure is the roof's
    next->click();
    ASSERT_EQ(wizard.findChild<QStackedWidget *>(QStringLiteral("PageControl"))->currentWidget(), wizard.DefaultsPage);
    // Reads the file again at each call, so that the state before Cancel can be compared with the
    // one after it.
    const auto stored = [&] {
        MappingRules rules;
        MappingLibrary library;
        ReadMappingFile(MappingFilePath(database, gbXMLMappingFile()), gbXMLMappingFile(), rules, library, nullptr);
        return std::pair{rules, library};
    };
    // Next has already written the new assignment to the file. Cancel therefore has something to
    // take back there and cannot simply leave the file as it is.
    ASSERT_EQ(stored().first.value(QStringLiteral("4 in lightweight concrete [2]")), QStringLiteral("4 in lightweight concrete"));

    wizard.Cancel->click();
    EXPECT_EQ(wizard.result(), QDialog::Rejected);
    const auto [rules, library] = stored();
    // The roof's rule is again the one from before the wizard, and the rule that was not touched
    // is still there.
    EXPECT_EQ(rules.value(QStringLiteral("4 in lightweight concrete [2]")), QStringLiteral("Födémek\\Lapostető"));
    EXPECT_EQ(rules.value(QStringLiteral("8 in lightweight concrete block [1]")), QStringLiteral("Falak\\Blokkfal"));
    EXPECT_EQ(FindLibraryStructure(library, QString(), QStringLiteral("4 in lightweight concrete")), -1);
    // What is left are the project's four structures, without the one made from the type.
    EXPECT_EQ(library.size(), A00Library().size());
}

// The last page says what the import took, made and left out; its button
// closes the wizard with the import kept.
TEST_F(ImportWizardTest, TheLastPageSaysWhatWasImportedMadeAndLeftOut)
{
    // The summary is compared with English text, so the language has to be switched before the
    // wizard is built.
    ASSERT_TRUE(SelectEnglishUserInterface(true));
    // The volume is a word and not a number, so reading it fails and adds one entry to the errors,
    // besides the two about the U-values.
    const QString file = WithInserted("gbxml/A00.xml", "id=\"aim0057\">", "<Volume>sok</Volume>");
    ASSERT_FALSE(file.isEmpty());
    MappingRules rules = A00Rules();
    // The slab then starts without a structure, and the one made from its type below becomes its
    // assignment.
    rules.remove(QStringLiteral("Un-insulated solid [12]"));
    WriteMapping(gbXMLMappingFile(), {}, rules);
    SessionScope session(project, QStringLiteral("import"));
    StoreInProject(A00Library());
    const NewStructuresAccepted accepted;
    TgbXMLReadForm wizard(nullptr, Context(), database);
    ASSERT_TRUE(wizard.LoadFile(file));
    // The volume that does not read, and the U-values A00 states that its
    // layers contradict.
    ASSERT_EQ(wizard.Model.Errors.size(), 3);
    wizard.findChild<QLineEdit *>(QStringLiteral("NewBuildingName"))->setText(QStringLiteral("Kiotói iroda"));
    auto *next = wizard.findChild<QPushButton *>(QStringLiteral("Next"));
    auto *pages = wizard.findChild<QStackedWidget *>(QStringLiteral("PageControl"));
    QTreeWidgetItem *slab = ChooseRuleOnMappingPage(wizard, "Un-insulated solid");
    ASSERT_TRUE(slab);
    wizard.CreatePanelButton->click();
    auto *summaryPage = wizard.findChild<QWidget *>(QStringLiteral("SummaryPage"));
    ASSERT_TRUE(summaryPage);
    // Three clicks are the most this way needs: rules, defaults and line lengths. The limit makes
    // a page that does not let go fail the check below rather than run forever.
    for (int step = 0; step < 3 && pages->currentWidget() != summaryPage; ++step) {
        // The lengths are filled in only if the page comes up. Row 0 is the heading and is left
        // out.
        if (pages->currentWidget() == wizard.LineLengthPage)
            for (int r = 1; r < wizard.LineLengths->rowCount(); ++r)
                wizard.LineLengths->item(r, 4)->setText(QStringLiteral("20"));
        next->click();
    }
    ASSERT_EQ(pages->currentWidget(), summaryPage);
    // The import is already accepted while the summary is still shown, so closing the last page
    // cannot undo it.
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    // There is nothing left to cancel, and Next has become the button that closes the wizard.
    EXPECT_FALSE(wizard.Cancel->isVisibleTo(&wizard));
    EXPECT_EQ(next->text(), Tr(QStringLiteral("IDS_IMPORTSUMMARYCLOSE")));
    const QString summary = wizard.findChild<QPlainTextEdit *>(QStringLiteral("SummaryText"))->toPlainText();
    // Each part is a heading with its count, followed by the entries on lines of their own,
    // indented by four blanks. The entries are joined the same way here.
    for (const QString &part :
         {QStringLiteral("Rooms imported (1):\n    ") + items->Rooms.value(0), QStringLiteral("Buildings made (1):\n    Kiotói iroda"),
          QStringLiteral("Structures made in the project (1):\n    Un-insulated solid"),
          QStringLiteral("Left out, skipped or adjusted in reading the file (3):\n    ") +
              wizard.Model.Errors.join(QStringLiteral("\n    "))})
        EXPECT_TRUE(summary.contains(part)) << summary.toStdString() << "\nlacks\n" << part.toStdString();
    // The unreadable volume comes first in the list, before the two U-values.
    EXPECT_TRUE(wizard.Model.Errors[0].contains(QStringLiteral("aim0057")));
    // Both failure values of the helper are negative, so zero or more proves that the structure is
    // stored and can be read.
    EXPECT_GE(ProjectStructureK(QString(), QStringLiteral("Un-insulated solid")), 0);
    next->click();
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
}

TEST_F(ImportWizardTest, ARCADProjectRunsThroughWithTheFinishButton)
{
    MappingLibrary library{Structure(QStringLiteral("Falak"), QStringLiteral("Tégla"), 0, 0.3f),
                           Structure(QString(), QStringLiteral("Ablak"), 10, 1.2f),
                           Structure(QString(), QStringLiteral("Padló"), 7, 0.6f),
                           Structure(QStringLiteral("Falak"), QStringLiteral("Tartalék"), 0, 0.9f)};
    MappingRules rules;
    rules.insert(QStringLiteral("KF-30"), QStringLiteral("Falak\\Tégla"));
    rules.insert(QStringLiteral("AB-1515"), QStringLiteral("Ablak"));
    rules.insert(QStringLiteral("PL-1"), QStringLiteral("Padló"));
    // No element of the CAD file needs this rule. Its structure Tartalék is in the library to show
    // that it is still in the project after the import.
    rules.insert(QStringLiteral("Régi"), QStringLiteral("Falak\\Tartalék"));
    WriteMapping(ARCADMappingFile(), library, rules);

    SessionScope session(project, QStringLiteral("import"));
    // The rules name the project's own structures.
    StoreInProject(library);
    TArchLineReadForm wizard(nullptr, Context(), database);
    ASSERT_TRUE(wizard.LoadFile(Fixture("cad/arcad-office.xml")));
    // Loading the file also sets the import source, which is kept outside the wizard.
    EXPECT_EQ(ImportSource(), int(ImportFromARCAD));
    auto *tree = wizard.findChild<QTreeWidget *>(QStringLiteral("RoomTree"));
    ASSERT_EQ(tree->topLevelItemCount(), 1); // the one level
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 2);

    // The finish button goes through the remaining pages in one click. It gets to the end because
    // each element of the file has a rule with a structure.
    wizard.findChild<QPushButton *>(QStringLiteral("EndButton"))->click();
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_TRUE(prompts.Messages.isEmpty());
    // The rooms with their boundaries.
    const qint32 group = project.GetOrCreateGroupPath(ItemCode::RoomGroup, QStringLiteral("Földszint"), QLatin1Char('\\'));
    ASSERT_TRUE(project.FindItem(ItemCode::Room, group, QStringLiteral("Tárgyaló (8)")));
    Room room(&options);
    room.SetNameAndID(QStringLiteral("Tárgyaló (8)"), project.CurrentItemID());
    ASSERT_TRUE(room.LoadFromRecord(project));
    EXPECT_EQ(room.Boundaries.size(), 3u);
    // Every structure of a rule is written, a rule's structure no boundary
    // uses as well.
    EXPECT_FLOAT_EQ(ProjectStructureK(QStringLiteral("Falak"), QStringLiteral("Tégla")), 0.3f);
    EXPECT_FLOAT_EQ(ProjectStructureK(QString(), QStringLiteral("Ablak")), 1.2f);
    EXPECT_FLOAT_EQ(ProjectStructureK(QStringLiteral("Falak"), QStringLiteral("Tartalék")), 0.9f);
}

TEST_F(ImportWizardTest, CADMappingCheckStopsOnAMissingRuleAndCancelWritesTheValidOnes)
{
    MappingLibrary library{Structure(QStringLiteral("Falak"), QStringLiteral("Tégla"), 0, 0.3f)};
    MappingRules rules;
    // Only the wall has a rule, so the check has to stop at the first element without one.
    rules.insert(QStringLiteral("KF-30"), QStringLiteral("Falak\\Tégla"));
    WriteMapping(ARCADMappingFile(), library, rules);

    SessionScope session(project, QStringLiteral("import"));
    // The rules name the project's own structures.
    StoreInProject(library);
    TArchLineReadForm wizard(nullptr, Context(), database);
    ASSERT_TRUE(wizard.LoadFile(Fixture("cad/arcad-office.xml")));
    // The finish button makes the same check as Next does: it halts on the mapping page instead of
    // importing what is there.
    wizard.findChild<QPushButton *>(QStringLiteral("EndButton"))->click();
    auto *pages = wizard.findChild<QStackedWidget *>(QStringLiteral("PageControl"));
    EXPECT_EQ(pages->currentWidget()->objectName(), QStringLiteral("RulesPage"));
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_EQ(prompts.Messages[0].Text, QStringLiteral("Nincs szerkezet: AB-1515"));
    // The row it names is chosen, for its structure to be given.
    auto *list = wizard.findChild<QTreeWidget *>(QStringLiteral("ARCADRulesListView"));
    ASSERT_NE(list->currentItem(), nullptr);
    EXPECT_EQ(list->currentItem()->text(0), QStringLiteral("AB-1515"));
    EXPECT_EQ(list->selectedItems(), QList<QTreeWidgetItem *>{list->currentItem()});
    EXPECT_NE(wizard.result(), QDialog::Accepted);

    wizard.findChild<QPushButton *>(QStringLiteral("Cancel"))->click();
    // Cancel still writes the file, with the rows that have a structure. The rule of KF-30 is
    // kept, and the rows left empty add nothing.
    EXPECT_EQ(wizard.result(), QDialog::Rejected);
    MappingRules written;
    MappingLibrary read;
    ReadMappingFile(MappingFilePath(database, ARCADMappingFile()), ARCADMappingFile(), written, read, nullptr);
    EXPECT_EQ(written.keys(), QStringList{QStringLiteral("KF-30")});
}

TEST_F(ImportWizardTest, RoomNamesAreCheckedAndSortedOnTheRoomsPage)
{
    SessionScope session(project, QStringLiteral("import"));
    TArchLineReadForm wizard(nullptr, Context(), database);
    ASSERT_TRUE(wizard.LoadFile(Fixture("cad/archline-house.xml")));
    wizard.findChild<QPushButton *>(QStringLiteral("Next"))->click();
    auto *rooms = wizard.findChild<QTreeWidget *>(QStringLiteral("RoomList"));
    ASSERT_GE(rooms->topLevelItemCount(), 2);
    // Sorting by ID as whole numbers.
    for (int i = 0; i < rooms->topLevelItemCount(); ++i)
        rooms->topLevelItem(i)->setText(3, QString::number(rooms->topLevelItemCount() * 5 - i * 5 + 5 * (i % 2)));
    // The IDs set above fall in pairs: with four rooms they are 20, 20, 10 and 10. Sorting has to
    // turn them round and cope with equal ones. Entry 3 of the list is the ID, which is column 3
    // of the rooms.
    wizard.findChild<QComboBox *>(QStringLiteral("SortingType"))->setCurrentIndex(3);
    wizard.findChild<QPushButton *>(QStringLiteral("Sorting"))->click();
    for (int i = 1; i < rooms->topLevelItemCount(); ++i)
        EXPECT_LE(rooms->topLevelItem(i - 1)->text(3).toInt(), rooms->topLevelItem(i)->text(3).toInt());

    // A name of 33 characters is refused by Next.
    rooms->topLevelItem(0)->setText(0, QString(33, QLatin1Char('x')));
    wizard.findChild<QPushButton *>(QStringLiteral("Next"))->click();
    auto *pages = wizard.findChild<QStackedWidget *>(QStringLiteral("PageControl"));
    // Next keeps the page, and the message names the room in full, so that the row can be found.
    EXPECT_EQ(pages->currentWidget()->objectName(), QStringLiteral("RoomsPage"));
    ASSERT_FALSE(prompts.Messages.isEmpty());
    EXPECT_EQ(prompts.Messages.last().Text, QStringLiteral("Hibás név: ") + QString(33, QLatin1Char('x')));
}

TEST_F(ImportWizardTest, ProblemStructuresOfAnARCHLineProjectAreAssignedByDragging)
{
    SessionScope session(project, QStringLiteral("import"));
    // Stores one structure with its group, in the order of StoreInProject: group, item, path,
    // save. A failed ASSERT leaves only the lambda.
    const auto store = [&](const QString &path, const QString &name, qint16 type) {
        Panel p = Structure(path, name, type, 1.0f);
        const qint32 group = project.GetOrCreateGroupPath(ItemCode::PanelGroup, path, QLatin1Char('\\'));
        p.SetNameAndID(name, project.CreateItem(ItemCode::Panel, group, name));
        p.SetPath(path, group);
        ASSERT_TRUE(p.SaveToDB(project));
    };
    store(QStringLiteral("Nyílászárók"), QStringLiteral("Ablak"), 10);
    store(QString(), QStringLiteral("Tető"), 3);
    TArchLineReadForm wizard(nullptr, Context(), database);
    ASSERT_TRUE(wizard.LoadFile(Fixture("cad/archline-house.xml")));
    auto *next = wizard.findChild<QPushButton *>(QStringLiteral("Next"));
    auto *pages = wizard.findChild<QStackedWidget *>(QStringLiteral("PageControl"));
    // Two clicks lead from the first page past the rooms. The page of the problems comes up
    // because the file has elements without a structure.
    next->click();
    next->click();
    ASSERT_EQ(pages->currentWidget()->objectName(), QStringLiteral("ProblemPage"));
    // Next stays off as long as a row is left in the list.
    EXPECT_FALSE(next->isEnabled());
    auto *problems = wizard.findChild<QTreeWidget *>(QStringLiteral("UndefinedPanels"));
    auto *available = wizard.findChild<QTreeWidget *>(QStringLiteral("AvailablePanels"));
    ASSERT_GT(problems->topLevelItemCount(), 2);

    // The nodes of the project's structures, by name.
    const auto node = [&](const QString &name) -> QTreeWidgetItem * {
        // Goes through the tree at all its levels. A node counts only with -1 in its user data, so
        // one with the same name but another value there is passed over.
        for (QTreeWidgetItemIterator it(available); *it; ++it)
            if ((*it)->text(0) == name && (*it)->data(0, Qt::UserRole).toInt() == -1)
                return *it;
        return nullptr;
    };
    const QString wallKind = ArchLineBoundaryKindText(ArchLineWall);
    // Every selected wall row takes the wall at once; rows of other kinds stay.
    int walls = 0;
    // Selects the rows of every kind and counts the walls among them; the comparison adds 1 or 0.
    // The drop below then has rows in the selection that it must not change.
    for (int i = 0; i < problems->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = problems->topLevelItem(i);
        row->setSelected(true);
        walls += row->text(1) == wallKind;
    }
    ASSERT_GT(walls, 1);
    ASSERT_NE(node(QStringLiteral("Külső fal 38")), nullptr);
    // The press decides which structure is dragged. DragOver and DragDrop then judge the rows by
    // it.
    wizard.AvailablePanelsMouseDown(node(QStringLiteral("Külső fal 38")));
    QTreeWidgetItem *firstWall = nullptr;
    for (int i = 0; i < problems->topLevelItemCount() && !firstWall; ++i)
        if (problems->topLevelItem(i)->text(1) == wallKind)
            firstWall = problems->topLevelItem(i);
    // Taken before the drop, since rows that get a structure leave the list.
    const int before = problems->topLevelItemCount();
    QTreeWidgetItem *other = nullptr;
    for (int i = 0; i < problems->topLevelItemCount() && !other; ++i)
        if (problems->topLevelItem(i)->text(1) != wallKind)
            other = problems->topLevelItem(i);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(wizard.UndefinedPanelsDragOver(other)); // a wall does not fit a window
    // Dropped on one wall, the structure goes to all selected walls, and their rows disappear. The
    // row pointers found above must not be used for them afterwards.
    wizard.UndefinedPanelsDragDrop(firstWall);
    EXPECT_EQ(problems->topLevelItemCount(), before - walls);
    EXPECT_FALSE(next->isEnabled());
    // The assignment is written into the wizard's source data. The name there is a path with a
    // slash, not the backslash of the project's groups.
    for (const TArchLineRoom &room : wizard.Source.Rooms)
        for (const TArchLineBoundary &surface : room.Boundaries)
            if (surface.ID == QLatin1String("13")) {
                EXPECT_EQ(surface.Name, QStringLiteral("Falak/Külső fal 38"));
            }

    // The rest: the window and the door take the window, the roof the roof.
    while (problems->topLevelItemCount() > 0) {
        // Row 0 is taken each time, because the row before it has left the list.
        QTreeWidgetItem *row = problems->topLevelItem(0);
        const bool roof = row->text(1) == ArchLineBoundaryKindText(ArchLineRoof);
        wizard.AvailablePanelsMouseDown(node(roof ? QStringLiteral("Tető") : QStringLiteral("Ablak")));
        // An ASSERT and not an EXPECT: a refused row would stay in the list and the loop would
        // never end.
        ASSERT_TRUE(wizard.UndefinedPanelsDragOver(row)) << row->text(1).toStdString();
        // The rows left are still selected from above. This one is taken out of the selection, so
        // the drop is on an unselected row here.
        row->setSelected(false);
        wizard.UndefinedPanelsDragDrop(row);
    }
    // The last one gone, the wizard moves on by itself and waits there.
    EXPECT_EQ(pages->currentWidget()->objectName(), QStringLiteral("DefaultsPage"));
    // Moving on is not finishing: the defaults still have to be confirmed.
    EXPECT_NE(wizard.result(), QDialog::Accepted);
}

// The same file through the program's own item creation: the wizard leaves a
// building, its room with the boundaries of the mapped structures, and those
// structures in the project.
TEST_F(ImportWizardTest, gbXMLFileThroughTheWizardCreatesTheRoomAndItsBoundaries)
{
    // The program's own rooms, buildings and gbXML creation take the place of the recorder set by
    // the fixture. They have to be installed before the wizard uses them, and items records
    // nothing in this test.
    RegisterRoomItems();
    RegisterBuildingItems();
    InstallgbXMLWizardItems();
    // The library in the file is empty; the rules alone are enough, since the structures are taken
    // from the project.
    WriteMapping(gbXMLMappingFile(), {}, A00Rules());
    SessionScope session(project, QStringLiteral("import"));
    StoreInProject(A00Library());
    TgbXMLReadForm wizard(nullptr, Context(), database);
    ASSERT_TRUE(wizard.LoadFile(Fixture("gbxml/A00.xml")));
    TakeA00LoadBox();
    wizard.findChild<QLineEdit *>(QStringLiteral("NewBuildingName"))->setText(QStringLiteral("Kiotói iroda"));
    auto *next = wizard.findChild<QPushButton *>(QStringLiteral("Next"));
    auto *pages = wizard.findChild<QStackedWidget *>(QStringLiteral("PageControl"));
    // Five clicks finish this import: grouping, rooms, rules, defaults and line lengths. The limit
    // of six ends the loop if a page does not let go.
    for (int step = 0; step < 6 && wizard.result() != QDialog::Accepted; ++step) {
        if (pages->currentWidget()->objectName() == QStringLiteral("LineLengthPage")) {
            auto *grid = wizard.findChild<QTableWidget *>(QStringLiteral("LineLengths"));
            for (int row = 1; row < grid->rowCount(); ++row)
                grid->item(row, 4)->setText(QStringLiteral("37.5"));
        }
        ASSERT_TRUE(next->isEnabled()) << pages->currentWidget()->objectName().toStdString();
        next->click();
    }
    // The messages are gathered first, so that a failure says what the wizard complained about.
    QStringList shown;
    for (const ScriptedPrompts::Shown &message : prompts.Messages)
        shown << message.Text;
    ASSERT_EQ(wizard.result(), QDialog::Accepted) << shown.join(QLatin1Char(';')).toStdString();
    EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char(';')).toStdString();

    ASSERT_TRUE(project.FindItem(ItemCode::Building, NoID, QStringLiteral("Kiotói iroda")));
    const qint32 buildingID = project.CurrentItemID();
    QList<Reference> rooms;
    project.ListItems(ItemCode::Room, rooms);
    ASSERT_EQ(rooms.size(), 1);
    Room room(&options);
    // Found by the group and the name from the list, so the test need not know how the wizard
    // named the room.
    ASSERT_TRUE(project.FindItem(ItemCode::Room, rooms[0].GroupID, rooms[0].Name));
    room.SetNameAndID(rooms[0].Name, rooms[0].ID);
    ASSERT_TRUE(room.LoadFromRecord(project));
    // The room refers to the building by its ID, the one read above before other lookups changed
    // the current item.
    EXPECT_EQ(room.BuildingRefID, buildingID);
    // Four walls of the block structure and the slab on grade.
    int walls = 0, floors = 0;
    for (const Boundary &b : room.Boundaries) {
        if (b.Name == QStringLiteral("Blokkfal")) {
            ++walls;
            // The boundary carries the U value of the mapped structure, 0.45 from A00Library.
            EXPECT_FLOAT_EQ(b.U, 0.45f);
        }
        floors += b.Name == QStringLiteral("Padló");
    }
    EXPECT_EQ(walls, 4);
    EXPECT_EQ(floors, 1);
    EXPECT_FLOAT_EQ(ProjectStructureK(QStringLiteral("Falak"), QStringLiteral("Blokkfal")), 0.45f);
    // The structure that no rule names is neither changed nor removed by the import.
    EXPECT_FLOAT_EQ(ProjectStructureK(QStringLiteral("Falak"), QStringLiteral("Nem használt")), 1.0f);
    // The new building has the sums of its room as soon as the import ends.
    ASSERT_TRUE(project.FindItem(ItemCode::Building, NoID, QStringLiteral("Kiotói iroda")));
    // The building is looked up once more just above, because the room and the structures were
    // looked up in between; the loads in these tests each follow a lookup of their own item.
    Building building(&options, nullptr);
    building.SetNameAndID(QStringLiteral("Kiotói iroda"), buildingID);
    ASSERT_TRUE(building.LoadFromRecord(project));
    // The building has one room, so its heated area has to be that room's area.
    EXPECT_NEAR(building.GetHeatedArea(), room.Area, 0.01f);
    EXPECT_GT(building.HeatingPower, 0.0f);
}

TEST_F(ImportWizardTest, ARCADGroundFloorIsAskedForItsLineLength)
{
    // PL-1 maps to a ground-contact floor (type 2), whose heat loss goes by
    // its edge length; the other structures are by area.
    MappingLibrary library{Structure(QStringLiteral("Falak"), QStringLiteral("Tégla"), 0, 0.3f),
                           Structure(QString(), QStringLiteral("Ablak"), 10, 1.2f),
                           Structure(QString(), QStringLiteral("Talajon fekvő padló"), 2, 0.6f)};
    MappingRules rules;
    rules.insert(QStringLiteral("KF-30"), QStringLiteral("Falak\\Tégla"));
    rules.insert(QStringLiteral("AB-1515"), QStringLiteral("Ablak"));
    rules.insert(QStringLiteral("PL-1"), QStringLiteral("Talajon fekvő padló"));
    WriteMapping(ARCADMappingFile(), library, rules);

    SessionScope session(project, QStringLiteral("import"));
    // The rules name the project's own structures.
    StoreInProject(library);
    TArchLineReadForm wizard(nullptr, Context(), database);
    ASSERT_TRUE(wizard.LoadFile(Fixture("cad/arcad-office.xml")));
    auto *pages = wizard.findChild<QStackedWidget *>(QStringLiteral("PageControl"));
    auto *next = wizard.findChild<QPushButton *>(QStringLiteral("Next"));
    // Stops at the page of the line lengths, with four clicks at most, so that a page that refuses
    // to go on is reported by the check below.
    for (int i = 0; i < 4 && pages->currentWidget()->objectName() != QStringLiteral("LineLengthPage"); ++i)
        next->click();
    ASSERT_EQ(pages->currentWidget()->objectName(), QStringLiteral("LineLengthPage"));
    EXPECT_TRUE(prompts.Messages.isEmpty());

    // Only the ground floor is listed, with the length the file gives.
    auto *grid = wizard.findChild<QTableWidget *>(QStringLiteral("LineLengths"));
    // The heading and one row: the wall and the window are not asked for a length.
    ASSERT_EQ(grid->rowCount(), 2);
    // A cell that was never set has no item, so the lambda gives an empty text for it instead of
    // following a null pointer.
    auto cell = [grid](int column) { return grid->item(1, column) ? grid->item(1, column)->text() : QString(); };
    EXPECT_EQ(cell(0), QStringLiteral("Tárgyaló (8)"));
    EXPECT_EQ(cell(1), QStringLiteral("Földszint"));
    EXPECT_EQ(cell(2), QStringLiteral("PL-1"));
    EXPECT_EQ(cell(3), QStringLiteral("30"));
    // Column 4 starts with the file's length. Replacing 11 by 14 below shows that the typed value
    // wins.
    EXPECT_EQ(cell(4), QStringLiteral("11"));

    // The length typed in becomes the floor's width.
    grid->item(1, 4)->setText(QStringLiteral("14"));
    next->click();
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    const qint32 group = project.GetOrCreateGroupPath(ItemCode::RoomGroup, QStringLiteral("Földszint"), QLatin1Char('\\'));
    ASSERT_TRUE(project.FindItem(ItemCode::Room, group, QStringLiteral("Tárgyaló (8)")));
    Room room(&options);
    room.SetNameAndID(QStringLiteral("Tárgyaló (8)"), project.CurrentItemID());
    ASSERT_TRUE(room.LoadFromRecord(project));
    ASSERT_EQ(room.Boundaries.size(), 3u);
    int floors = 0;
    // The floor is recognised by its type, so the test does not depend on the order of the
    // boundaries. The count makes sure that the check inside was reached once.
    for (const Boundary &boundary : room.Boundaries)
        if (boundary.Type.GetType() == 2) {
            ++floors;
            EXPECT_FLOAT_EQ(boundary.x, 14.0f);
        }
    EXPECT_EQ(floors, 1);
}

TEST_F(ImportWizardTest, ASpreadsheetRoomListRunsThroughTheColumnDialogAndTheWizard)
{
    MappingLibrary library{Structure(QStringLiteral("Falak"), QStringLiteral("Tégla"), 0, 0.3f),
                           Structure(QString(), QStringLiteral("Ablak"), 10, 1.2f),
                           Structure(QString(), QStringLiteral("Ajtó"), 11, 2.0f)};
    MappingRules rules;
    rules.insert(QStringLiteral("Külső fal"), QStringLiteral("Falak\\Tégla"));
    rules.insert(QStringLiteral("Belső fal"), QStringLiteral("Falak\\Tégla"));
    rules.insert(QStringLiteral("Ablak 1"), QStringLiteral("Ablak"));
    rules.insert(QStringLiteral("Ablak 3"), QStringLiteral("Ablak"));
    rules.insert(QStringLiteral("Ajtó 1"), QStringLiteral("Ajtó"));
    WriteMapping(ARCADMappingFile(), library, rules);
    QTemporaryDir settingsDir;
    // The column dialog stores its choice in the settings, so these have to lie in a temporary
    // folder before it opens. The last line of the test puts the folder back.
    TRegistry::SetBaseFolder(settingsDir.path());

    TExcelApp app;
    ASSERT_TRUE(app.OpenWorkbook(Fixture("spreadsheet/rooms.xlsx")));
    QStringList names;
    app.ListWorkbooks(names);
    bool shown = false;
    QMainWindow main;
    // The dialog looks for a window to stand over, and the wizard is not visible yet, so a shown
    // main window has to exist.
    main.show();
    // Does the user's work inside the dialog: it checks the lists, changes a choice and presses
    // OK. Since it runs only if the dialog opens, shown records that it did.
    ScopedModalRunner runner([&](QDialog &dialog) {
        auto *columns = qobject_cast<TOrthographColsForm *>(&dialog);
        if (!columns)
            return int(QDialog::Rejected);
        shown = true;
        // The wizard is not shown yet: the dialog is placed over the main window.
        EXPECT_EQ(columns->parentWidget(), &main);
        auto *page = columns->findChild<QComboBox *>(QStringLiteral("RoomPageName"));
        auto *editor = columns->findChild<QTableWidget *>(QStringLiteral("RoomValueListEditor"));
        EXPECT_EQ(page->currentText(), "Locations");
        EXPECT_EQ(page->count(), 3);
        // Column 1 of the editor holds a combo box in each row, reached through the cell's widget
        // and not through its item.
        const auto value = [&](int row) { return qobject_cast<QComboBox *>(editor->cellWidget(row, 1)); };
        EXPECT_EQ(value(0)->currentText(), QString::fromUtf8("C Név")); // the column's title follows its letters
        EXPECT_EQ(value(5)->currentText(), "-");
        // The first entry, a dash, stands for no column, so the columns begin at index 1 with A,
        // and B is at index 2.
        EXPECT_EQ(value(5)->itemText(0), "-");
        EXPECT_EQ(value(5)->itemText(2), "B Szint");
        // Another worksheet refills the editor with its titles; openings
        // offer no unused column.
        page->setCurrentIndex(page->findText(QStringLiteral("Walls")));
        // The same row now offers the columns of the other sheet. The test goes back to Locations
        // before it picks, as the change refills the editor.
        EXPECT_EQ(value(0)->currentText(), "C Location2");
        page->setCurrentIndex(page->findText(QStringLiteral("Locations")));
        auto *openings = columns->findChild<QTableWidget *>(QStringLiteral("OpeningValueListEditor"));
        // The list begins with column A and has no dash, so the indices are one lower here than in
        // the room editor.
        EXPECT_EQ(qobject_cast<QComboBox *>(openings->cellWidget(0, 1))->itemText(0), "A Type");
        // The floor comes from column B; picked as the list offers it.
        value(5)->setCurrentIndex(2);
        columns->findChild<QPushButton *>(QStringLiteral("OKButton"))->click();
        // The click on OK has set the result, and it is passed on as if the dialog had been run.
        return dialog.result();
    });
    SessionScope session(project, QStringLiteral("import"));
    // The rules name the project's own structures.
    StoreInProject(library);
    TArchLineReadForm wizard(nullptr, Context(), database);
    // The dialog opens within this call, so the runner has to exist already.
    ASSERT_TRUE(wizard.ReadProjectElements(app, names[0], 1));
    EXPECT_TRUE(shown);
    EXPECT_EQ(ImportSource(), int(ImportFromSpreadsheet));
    ASSERT_EQ(wizard.Source.Rooms.size(), 2u);
    // The list's two openings that cannot be read are named in one message,
    // and the wizard goes on with the rest.
    ASSERT_EQ(prompts.Messages.size(), 1);
    // An opening is named by its sheet and cell, then the column's title and the text that was
    // found there.
    EXPECT_TRUE(prompts.Messages[0].Text.contains(QString::fromUtf8("Openings!D4 (Location1) “R9”")) &&
                prompts.Messages[0].Text.contains(QString::fromUtf8("Openings!A5 (Type) “door”")))
        << prompts.Messages[0].Text.toStdString();
    // The level comes from column B, which was picked in the dialog; the row had no column before.
    EXPECT_EQ(wizard.Source.Rooms[0].LevelName, QString::fromUtf8("Földszint"));
    // The choice is kept in the settings.
    SpreadsheetRoomListSettings stored;
    // Read by a new object, so the value comes from the stored settings and not from the dialog's
    // memory.
    ASSERT_TRUE(stored.Load());
    EXPECT_EQ(OptionListValue(stored.RoomCols, QStringLiteral("Floor")), "B");

    wizard.findChild<QPushButton *>(QStringLiteral("EndButton"))->click();
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    const qint32 group = project.GetOrCreateGroupPath(ItemCode::RoomGroup, QString::fromUtf8("Földszint"), QLatin1Char('\\'));
    ASSERT_TRUE(project.FindItem(ItemCode::Room, group, QStringLiteral("Nappali (R1)")));
    Room room(&options);
    room.SetNameAndID(QStringLiteral("Nappali (R1)"), project.CurrentItemID());
    ASSERT_TRUE(room.LoadFromRecord(project));
    // The two unreadable openings are missing, but they did not keep the room from being made with
    // its four boundaries.
    EXPECT_EQ(room.Boundaries.size(), 4u);
    TRegistry::SetBaseFolder(QString());
}

namespace {

const QString HouseGroup = QString::fromUtf8("Családi ház");

// The sample project's way: every structure in one group and its sub-group.
MappingLibrary HouseLibrary()
{
    // The wall and the window stand in the group itself and the door one level deeper, so a test
    // has to go down two steps in the tree to reach it.
    return {Structure(HouseGroup, QString::fromUtf8("Tégla"), 0, 0.3f),
            Structure(HouseGroup, QStringLiteral("Ablak"), 10, 1.2f),
            Structure(HouseGroup + QStringLiteral("\\Ajtók"), QString::fromUtf8("Ajtó"), 11, 2.0f)};
}

// The rules remembered from imports into other projects too.
MappingRules HouseRules()
{
    MappingRules rules;
    // The first rule names a structure of HouseLibrary, the second one that the project lacks, so
    // the page opens with one row filled and one empty.
    rules.insert(QString::fromUtf8("Külső fal"), HouseGroup + QString::fromUtf8("\\Tégla"));
    rules.insert(QString::fromUtf8("Belső fal"), QString::fromUtf8("Régi\\Maradék"));
    return rules;
}

} // namespace

// Adds the spreadsheet's way to the mapping page, with settings and a mapping file of its own. A
// test stores HouseLibrary first, then calls OpenMappingPage, and after that works with the rows
// through Rule and Choose.
class CADMappingPageTest : public ImportWizardTest {
protected:
    CADMappingPageTest()
    {
        // Set before a test can open the column dialog, which reads and writes the settings.
        TRegistry::SetBaseFolder(settingsDir.path());
        // The base class has made the folder of the mapping files by now. The structure in the
        // file is one that the project will not have.
        WriteMapping(ARCADMappingFile(), {Structure(QString::fromUtf8("Régi"), QString::fromUtf8("Maradék"), 0, 2.0f)},
                     HouseRules());
    }
    // Runs before the member settingsDir is destroyed, so the settings no longer point to the
    // folder when it is deleted.
    ~CADMappingPageTest() override { TRegistry::SetBaseFolder(QString()); }

    // The room list through the column dialog, then the wizard to its
    // mapping page.
    void OpenMappingPage(TArchLineReadForm &wizard, const QString &buildingName = QString())
    {
        // The ASSERTs in here end only this helper; the test that called it goes on, with the
        // failure noted.
        ASSERT_TRUE(app.OpenWorkbook(Fixture("spreadsheet/rooms.xlsx")));
        QStringList names;
        app.ListWorkbooks(names);
        // The column dialog is accepted with the columns it proposes. The runner ends with this
        // function, so it does not answer dialogs that open later in the test.
        ScopedModalRunner runner([](QDialog &dialog) {
            if (auto *columns = qobject_cast<TOrthographColsForm *>(&dialog))
                columns->findChild<QPushButton *>(QStringLiteral("OKButton"))->click();
            return dialog.result();
        });
        ASSERT_TRUE(wizard.ReadProjectElements(app, names[0], 1));
        // The message of the list's two openings that cannot be read.
        ASSERT_EQ(prompts.Messages.size(), 1);
        EXPECT_TRUE(prompts.Messages[0].Text.contains(QString::fromUtf8("Openings!A5 (Type) “door”")));
        // Taken off the list, so that a test can check that no other message came.
        prompts.Messages.clear();
        // Without a name the wizard's own proposal is kept, and the test has to read the
        // building's name from the project.
        if (!buildingName.isEmpty())
            wizard.findChild<QLineEdit *>(QStringLiteral("NewBuildingName"))->setText(buildingName);
        auto *next = wizard.findChild<QPushButton *>(QStringLiteral("Next"));
        next->click();
        // The second click leaves the rooms page for the rules.
        next->click();
        ASSERT_EQ(Page(wizard), QStringLiteral("RulesPage"));
    }

    static QString Page(TArchLineReadForm &wizard)
    {
        return wizard.findChild<QStackedWidget *>(QStringLiteral("PageControl"))->currentWidget()->objectName();
    }

    static QTreeWidgetItem *Rule(TArchLineReadForm &wizard, const QString &caption)
    {
        // This list has no column for the kind: the structure is in column 1, where the gbXML list
        // has it in column 2.
        auto *rules = wizard.findChild<QTreeWidget *>(QStringLiteral("ARCADRulesListView"));
        for (int i = 0; i < rules->topLevelItemCount(); ++i)
            if (rules->topLevelItem(i)->text(0) == caption)
                return rules->topLevelItem(i);
        return nullptr;
    }

    // Chooses the group by its path in the tree and the structure in the list.
    static void Choose(TArchLineReadForm &wizard, const QStringList &groups, const QString &name)
    {
        auto *tree = wizard.findChild<QTreeWidget *>(QStringLiteral("PanelsTreeView"));
        QTreeWidgetItem *node = tree->topLevelItem(0);
        // Goes one level down for each name. A name that is not found leaves the node where it is,
        // and the check at the end catches it if the structure is not in that group.
        for (const QString &group : groups)
            for (int i = 0; i < node->childCount(); ++i)
                if (node->child(i)->text(0) == group) {
                    node = node->child(i);
                    break;
                }
        // Fills the list with the group's structures, so it has to come before the search in the
        // list.
        tree->setCurrentItem(node);
        auto *list = wizard.findChild<QTreeWidget *>(QStringLiteral("PanelsListView"));
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0) == name)
                list->setCurrentItem(list->topLevelItem(i));
        ASSERT_TRUE(list->currentItem()) << name.toStdString();
    }

    MappingRules WrittenRules(MappingLibrary *library = nullptr)
    {
        MappingRules written;
        MappingLibrary read;
        // Reads from the disk, so it shows what the wizard really wrote. The library is handed
        // over only to a caller that asks for it.
        ReadMappingFile(MappingFilePath(database, ARCADMappingFile()), ARCADMappingFile(), written, read, nullptr);
        if (library)
            *library = read;
        return written;
    }

    QTemporaryDir settingsDir;
    TExcelApp app;
};

TEST_F(CADMappingPageTest, OffersTheProjectsStructuresOfEveryGroupAndKeepsAForeignRule)
{
    SessionScope session(project, QStringLiteral("import"));
    StoreInProject(HouseLibrary());
    TArchLineReadForm wizard(nullptr, Context(), database);
    OpenMappingPage(wizard);

    // The project's group and its sub-group; not the file's leftover group.
    auto *tree = wizard.findChild<QTreeWidget *>(QStringLiteral("PanelsTreeView"));
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem *root = tree->topLevelItem(0);
    // One group below the root: the file's group Régi is not offered, although a rule points into
    // it.
    ASSERT_EQ(root->childCount(), 1);
    EXPECT_EQ(root->child(0)->text(0), HouseGroup);
    ASSERT_EQ(root->child(0)->childCount(), 1);
    EXPECT_EQ(root->child(0)->child(0)->text(0), QString::fromUtf8("Ajtók"));
    // The root is chosen at first, and the house's structures all stand in its group, so the list
    // is empty. The hint checked below has to be there in that case.
    EXPECT_EQ(wizard.findChild<QTreeWidget *>(QStringLiteral("PanelsListView"))->topLevelItemCount(), 0);
    // The rule of a structure the project has is shown; the foreign one not.
    ASSERT_TRUE(Rule(wizard, QString::fromUtf8("Külső fal")) && Rule(wizard, QString::fromUtf8("Belső fal")));
    // The assignment is shown as the full path with the name, as it stands in the file.
    EXPECT_EQ(Rule(wizard, QString::fromUtf8("Külső fal"))->text(1), HouseGroup + QString::fromUtf8("\\Tégla"));
    EXPECT_EQ(Rule(wizard, QString::fromUtf8("Belső fal"))->text(1), QString());
    EXPECT_FALSE(wizard.findChild<QLabel *>(QStringLiteral("RulesHint"))->text().isEmpty());

    // Cancel writes the valid rows and keeps the foreign rule for the
    // projects that have its structure.
    wizard.findChild<QPushButton *>(QStringLiteral("Cancel"))->click();
    EXPECT_EQ(wizard.result(), QDialog::Rejected);
    MappingLibrary library;
    const MappingRules written = WrittenRules(&library);
    EXPECT_EQ(written.value(QString::fromUtf8("Külső fal")), HouseGroup + QString::fromUtf8("\\Tégla"));
    // The row was empty on the page, so the rule can only have been kept from the file that was
    // read.
    EXPECT_EQ(written.value(QString::fromUtf8("Belső fal")), QString::fromUtf8("Régi\\Maradék"));
    // The file now carries the project's three structures. The leftover one is gone from it,
    // though the rule that names it stays.
    EXPECT_EQ(library.size(), HouseLibrary().size());
}

// By the button (several rows at once) and by a drop, then to the end: the
// rooms have their boundaries and the new building the sums of its rooms.
TEST_F(CADMappingPageTest, SelectedRulesTakeTheChosenStructureAndTheBuildingIsCalculated)
{
    // The real rooms and buildings are needed, since the sums checked at the end come from their
    // calculation.
    RegisterRoomItems();
    RegisterBuildingItems();
    SessionScope session(project, QStringLiteral("import"));
    StoreInProject(HouseLibrary());
    TArchLineReadForm wizard(nullptr, Context(), database);
    OpenMappingPage(wizard);
    auto *button = wizard.findChild<QPushButton *>(QStringLiteral("AssignPanelButton"));
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->isEnabled());
    ASSERT_TRUE(Rule(wizard, QStringLiteral("Ablak 1")) && Rule(wizard, QString::fromUtf8("Ajtó 1")));

    Choose(wizard, {HouseGroup}, QString::fromUtf8("Tégla"));
    // Both walls are selected before one click, and the foreign rule of the inner wall is replaced
    // with the other.
    Rule(wizard, QString::fromUtf8("Belső fal"))->setSelected(true);
    Rule(wizard, QString::fromUtf8("Külső fal"))->setSelected(true);
    ASSERT_TRUE(button->isEnabled());
    button->click();
    // Otherwise the two walls would still be selected and take the window too.
    wizard.findChild<QTreeWidget *>(QStringLiteral("ARCADRulesListView"))->clearSelection();
    Choose(wizard, {HouseGroup}, QStringLiteral("Ablak"));
    Rule(wizard, QStringLiteral("Ablak 1"))->setSelected(true);
    Rule(wizard, QStringLiteral("Ablak 3"))->setSelected(true);
    button->click();
    Choose(wizard, {HouseGroup, QString::fromUtf8("Ajtók")}, QString::fromUtf8("Ajtó"));
    auto *list = wizard.findChild<QTreeWidget *>(QStringLiteral("PanelsListView"));
    // The press is on the door, which Choose has just made the current row of the list.
    wizard.PanelsListViewMouseDown(list->currentItem());
    // The window rows are still selected here, but the target is not one of them, so the door goes
    // to the target alone. The check of Ablak 1 below confirms it.
    wizard.ARCADRulesListViewDragDrop(Rule(wizard, QString::fromUtf8("Ajtó 1")));
    wizard.EndDrag();
    EXPECT_EQ(Rule(wizard, QString::fromUtf8("Belső fal"))->text(1), HouseGroup + QString::fromUtf8("\\Tégla"));
    EXPECT_EQ(Rule(wizard, QString::fromUtf8("Külső fal"))->text(1), HouseGroup + QString::fromUtf8("\\Tégla"));
    EXPECT_EQ(Rule(wizard, QStringLiteral("Ablak 1"))->text(1), HouseGroup + QStringLiteral("\\Ablak"));
    // The path names both levels, since the door stands in the sub-group.
    EXPECT_EQ(Rule(wizard, QString::fromUtf8("Ajtó 1"))->text(1), HouseGroup + QString::fromUtf8("\\Ajtók\\Ajtó"));
    EXPECT_TRUE(prompts.Messages.isEmpty());

    wizard.findChild<QPushButton *>(QStringLiteral("EndButton"))->click();
    ASSERT_EQ(wizard.result(), QDialog::Accepted) << Page(wizard).toStdString();
    // An assignment made by the user does replace the foreign rule in the file, unlike a row that
    // was left empty.
    EXPECT_EQ(WrittenRules().value(QString::fromUtf8("Belső fal")), HouseGroup + QString::fromUtf8("\\Tégla"));
    QList<Reference> rooms;
    project.ListItems(ItemCode::Room, rooms);
    ASSERT_EQ(rooms.size(), 2);
    // Added up over the rooms, to be compared with the sums of the building below.
    float area = 0;
    size_t boundaries = 0;
    for (const Reference &r : rooms) {
        Room room(&options);
        // The name alone is not enough: a room is looked up within its group, which the reference
        // carries.
        ASSERT_TRUE(project.FindItem(ItemCode::Room, r.GroupID, r.Name));
        room.SetNameAndID(r.Name, r.ID);
        ASSERT_TRUE(room.LoadFromRecord(project));
        boundaries += room.Boundaries.size();
        area += room.Area;
    }
    // The living room's four, and the kitchen's window and the outer wall
    // after the wall row without a type, as the list gives them.
    EXPECT_EQ(boundaries, 6u);
    QList<Reference> buildings;
    project.ListItems(ItemCode::Building, buildings);
    // OpenMappingPage was given no name, so the building is taken from the project's list, where
    // it has to be the only one.
    ASSERT_EQ(buildings.size(), 1);
    ASSERT_TRUE(project.FindItem(ItemCode::Building, NoID, buildings[0].Name));
    Building building(&options, nullptr);
    building.SetNameAndID(buildings[0].Name, buildings[0].ID);
    ASSERT_TRUE(building.LoadFromRecord(project));
    EXPECT_GT(area, 0.0f);
    // The heated area has to equal the sum over both rooms, which shows that the building was
    // calculated after the last room was stored.
    EXPECT_NEAR(building.GetHeatedArea(), area, 0.01f);
    EXPECT_GT(building.HeatingPower, 0.0f);
}

// The same list again into another building: its rooms replace theirs and
// leave the first building, whose sums are then those of no room.
TEST_F(CADMappingPageTest, AReimportLeavesTheFormerBuildingWithoutTheSumsOfItsRooms)
{
    RegisterRoomItems();
    RegisterBuildingItems();
    SessionScope session(project, QStringLiteral("import"));
    StoreInProject(HouseLibrary());
    // Gives -1 when there is no such building and -2 when it cannot be read, so the 0 expected at
    // the end is a real result and not a failure.
    const auto heatingPower = [&](const QString &name) {
        Building building(&options, nullptr);
        if (!project.FindItem(ItemCode::Building, NoID, name))
            return -1.0f;
        building.SetNameAndID(name, project.CurrentItemID());
        return building.LoadFromRecord(project) ? building.HeatingPower : -2.0f;
    };
    // The second pass reads the same list with another building name. Its rooms have the same
    // names and groups, so they take the places of the first ones.
    for (const char *name : {"Első", "Második"}) {
        TArchLineReadForm wizard(nullptr, Context(), database);
        OpenMappingPage(wizard, QString::fromUtf8(name));
        // The ends of the paths; the group of the house is put before them. Each kind of element
        // in the list needs a row here, or the finish button would stop at the rules.
        const std::pair<const char *, const char *> rules[] = {
            {"Külső fal", "\\Tégla"}, {"Belső fal", "\\Tégla"}, {"Ablak 1", "\\Ablak"}, {"Ablak 3", "\\Ablak"},
            {"Ajtó 1", "\\Ajtók\\Ajtó"}};
        for (const auto &[caption, structure] : rules) {
            ASSERT_TRUE(Rule(wizard, QString::fromUtf8(caption))) << caption;
            // Sets the assignment straight into the row, since the ways of assigning are tested
            // above.
            Rule(wizard, QString::fromUtf8(caption))->setText(1, HouseGroup + QString::fromUtf8(structure));
        }
        wizard.findChild<QPushButton *>(QStringLiteral("EndButton"))->click();
        ASSERT_EQ(wizard.result(), QDialog::Accepted) << name << " " << Page(wizard).toStdString();
    }
    EXPECT_GT(heatingPower(QString::fromUtf8("Második")), 0.0f);
    // The first building still exists but has no rooms any more. The power it had after the first
    // pass must not remain, so exactly 0 is expected.
    EXPECT_EQ(heatingPower(QString::fromUtf8("Első")), 0.0f);
}
