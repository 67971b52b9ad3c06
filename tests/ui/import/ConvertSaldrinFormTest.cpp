// The Saldrin import wizard driven through its named controls over a
// project made in code: the options page, the conversion list filled from
// the files and the rules file, assigning and clearing substitutes, the
// import that writes the rules back, Cancel, the default building and the
// refusal of a damaged file.

#include "ui/import/ConvertSaldrinForm.h"

#include "import/SaldrinFixtures.h"
#include "import/SaldrinTestSupport.h"

#include "core/ItemKinds.h"
#include "core/ProgramState.h"
#include "devicedb/items/DeviceDBCatalogue.h"
#include "import/SaldrinConversion.h"
#include "model/buildings/Building.h"
#include "model/rooms/Room.h"
#include "platform/Registry.h"
#include "storage/DataModuleForm.h"
#include "storage/DeviceDBStore.h"
#include "storage/ProjektOptions.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <memory>

#include <gtest/gtest.h>

namespace {

// Exact, case-sensitive name of the family in the starter catalogue. The same text is expected as
// a node of the group tree, in a row's substitute column, in the rules file and in the imported
// room's radiator, so a change here moves all those checks together.
const QString RadiatorFamily = QString::fromUtf8("Lapradiátor acél");

// Each test gets its own project, settings, device database and rules folder, all in temporary
// directories. A test makes a wizard with Wizard(), calls LoadFile() itself, then clicks Next once
// to collect the names and once more to import.
class ConvertSaldrinFormTest : public ::testing::Test {
protected:
    // The project container is built on the path of dir, so dir has to be constructed first; the
    // member order at the end of the class sees to that.
    ConvertSaldrinFormTest()
        : project(dir.path() + QStringLiteral("/"), QStringLiteral("s.kxp"), true, ContainerKind::Project)
    {
        // Only the texts the tests compare or depend on are given. The %d places are filled with
        // the counts of the import, so "Radiátorok: %d" is expected as "Radiátorok: 3".
        langs.Add("Magyar", true, true,
                  {{"IDS_SALDRINTYPES+0", "Kétcsöves radiátor (típus)"},
                   {"IDS_SALDRINTYPES+2", "Padlófűtés (típus)"},
                   {"IDS_NEEDBUILDING", "Előbb hozzon létre egy épületet!"},
                   {"IDS_SALDRINFILEERROR", "Nem vehető át:"},
                   {"IDS_SALDRINNOTPROJECT", "Nem SALDRIN projekt."},
                   {"IDS_SALDRINPART+3", "Hőszükséglet számítás"},
                   {"IDS_SALDRINPART+4", "Kétcsöves radiátorok"},
                   {"IDS_SALDRINRADIATORRECORD", "radiátor"},
                   {"IDS_SALDRINDONEROOMS", "Helyiségek: %d"},
                   {"IDS_SALDRINDONERADIATORS", "Radiátorok: %d"},
                   {"IDS_SALDRINDONEFIELDS", "Mezők: %d"}});
        langs.Install();
        // The wizard keeps its list width in the registry. With the base folder moved here, the
        // width read back by the Cancel test is one that its own wizard stored.
        TRegistry::SetBaseFolder(settings.path());
        Program().DeviceDatabase =
            std::make_shared<TDeviceDataModuleForm>(nullptr, devices.path() + QStringLiteral("/"), QStringLiteral("t.kxd"));
        // The device database starts out new, so the family named by RadiatorFamily has to come
        // from this catalogue. If the load fails, the tests that assign sizes have nothing to
        // choose.
        const CatalogueLoadResult loaded = LoadCatalogueSources(
            *Program().DeviceDatabase, {QStringLiteral(KV_RESOURCES "/devicedb/StarterCatalogue.xml")});
        // EXPECT rather than ASSERT, because a fatal assertion returns from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(loaded.Ok());
        // Done before a test reads Undo(), so the step of this setup never counts as one of the
        // import's. It is also why the options page proposes "A" in these tests and not the
        // default building.
        AddBuilding(project, QStringLiteral("A"));
        WriteSaldrinSampleProject(dir.path());
    }
    // The body runs before the members are destroyed, so the registry is turned away from the
    // settings folder while that folder still exists.
    ~ConvertSaldrinFormTest() override { TRegistry::SetBaseFolder(QString()); }

    static void AddBuilding(TDataModuleForm &container, const QString &name)
    {
        container.BeginSession(QStringLiteral("setup"));
        Building b;
        b.SetNameAndID(name, container.CreateItem(ItemCode::Building, NoID, name));
        b.SaveToDB(container);
        container.EndSession();
    }
    QString Path(const QString &extension) const { return SaldrinProjectFile(dir.path(), extension); }
    // Replaces one file of the sample project by its extension, which is how a test damages a
    // single part and leaves the others whole.
    void Write(const QString &extension, const QByteArray &bytes) { WriteSaldrinFile(dir.path(), extension, bytes); }
    // The rules file lies in the database folder, apart from the project's own folder.
    QString RulesFile() const { return database.filePath(SaldrinRulesFileName()); }
    QStringList RulesLines() const { return ReadSaldrinRulesFile(RulesFile()); }
    // The wizard is returned before LoadFile() is called, because that call can refuse the file
    // and its result is part of what the tests check.
    std::unique_ptr<TConvertSaldrinForm> Wizard(TDataModuleForm &container)
    {
        auto wizard = std::make_unique<TConvertSaldrinForm>(nullptr, ProjectContext{&container, &options, nullptr},
                                                            &options, database.path(), Path(QStringLiteral("lpr")));
        return wizard;
    }
    QStringList Names(qint16 type) const { return SaldrinItemNames(project, type); }
    // Finds a row by column 1, the Saldrin name. The columns are the kind's text, the Saldrin
    // name, the substitute's family and its size. A name that is not listed gives null.
    static QTreeWidgetItem *Row(TConvertSaldrinForm &w, const QString &saldrinName)
    {
        for (int i = 0; i < w.ConversionList->topLevelItemCount(); ++i)
            if (w.ConversionList->topLevelItem(i)->text(1) == saldrinName)
                return w.ConversionList->topLevelItem(i);
        return nullptr;
    }
    // A null row gives an empty list, so a missing row shows up as a failed comparison instead of
    // a crash.
    static QStringList RowTexts(const QTreeWidgetItem *row)
    {
        return row ? QStringList{row->text(0), row->text(1), row->text(2), row->text(3)} : QStringList();
    }
    // Chooses the radiator family in the group tree; its first size node.
    static QTreeWidgetItem *ChooseRadiatorFamily(TConvertSaldrinForm &w)
    {
        QTreeWidgetItem *family = w.GroupTree->findItems(RadiatorFamily, Qt::MatchExactly | Qt::MatchRecursive).value(0);
        if (!family)
            return nullptr;
        // Making the family current is what fills ItemTree with its sizes, so the search below has
        // to come after it.
        w.GroupTree->setCurrentItem(family);
        // The sizes are children of a top-level node, so the first node with children supplies the
        // size. Its parent serves the drag test as the node of another kind.
        for (int i = 0; i < w.ItemTree->topLevelItemCount(); ++i)
            if (w.ItemTree->topLevelItem(i)->childCount() > 0)
                return w.ItemTree->topLevelItem(i)->child(0);
        return nullptr;
    }
    // Replaces the selection instead of adding to it. The rows must not be null.
    static void Select(TConvertSaldrinForm &w, std::initializer_list<QTreeWidgetItem *> rows)
    {
        w.ConversionList->clearSelection();
        for (QTreeWidgetItem *row : rows)
            row->setSelected(true);
    }
    static void ConversionListWidth(TConvertSaldrinForm &w, int width) { w.ConversionList->resize(width, 100); }
    // The number of undo steps; the tests compare it before and after, never with a fixed value.
    qsizetype Undo() const { return project.UndoList().size(); }

    // Members are constructed in this order and destroyed in reverse: dir has to precede project,
    // and databaseDir has to precede database, whose initializer reads its path.
    ScopedProgramState state;
    TestLanguages langs;
    ScriptedPrompts prompts;
    QTemporaryDir dir, settings, devices, databaseDir;
    QDir database{databaseDir.path()};
    TDataModuleForm project;
    TProjektOptions options;
};

} // namespace

TEST_F(ConvertSaldrinFormTest, NamesAreGivenSubstitutesAndTheProjectIsTakenOver)
{
    // A stored rule for one name; a later line for the same name wins, and
    // a type may hold the separator.
    WriteSaldrinRulesFile(RulesFile(), {QStringLiteral("0#LK11 500800#Régi#11 500x800"),
                                        QStringLiteral("0#LK11 500800#Acél#11#500x800")});
    // The second line reads as kind 0, name "LK11 500800", family "Acél", and everything after the
    // third separator as the size, "11#500x800". The first line's "Régi" must not appear in the
    // list.
    auto w = Wizard(project);
    ASSERT_TRUE(w->LoadFile());
    EXPECT_EQ(w->PageControl->currentWidget(), w->OptionsTabSheet);
    ASSERT_EQ(w->OptionCheckListBox->count(), 11);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(w->OptionCheckListBox->item(i)->checkState(), Qt::Checked) << i;
    EXPECT_EQ(w->BuildingName->currentText(), QStringLiteral("A"));
    ASSERT_NE(w->GroupTree->findItems(RadiatorFamily, Qt::MatchExactly | Qt::MatchRecursive).value(0), nullptr);

    w->Next->click();
    ASSERT_EQ(w->PageControl->currentWidget(), w->RulesTabSheet);
    // A row stands for a name and not for a radiator: three radiators are imported below, but only
    // two radiator names are listed, with one floor-heating name after them.
    ASSERT_EQ(w->ConversionList->topLevelItemCount(), 3);
    // Sorted by the kind's text, then by the Saldrin name.
    EXPECT_EQ(RowTexts(w->ConversionList->topLevelItem(0)),
              (QStringList{QStringLiteral("Kétcsöves radiátor (típus)"), QStringLiteral("LK11 500800"),
                           QStringLiteral("Acél"), QStringLiteral("11#500x800")}));
    EXPECT_EQ(w->ConversionList->topLevelItem(1)->text(1), QStringLiteral("LK22 6001000"));
    EXPECT_EQ(RowTexts(w->ConversionList->topLevelItem(2)),
              (QStringList{QStringLiteral("Padlófűtés (típus)"), QStringLiteral("Padlo Kft. PF 16"), QString(),
                           QString()}));

    // The assign button gives the size to the rows of radiators only.
    QTreeWidgetItem *size = ChooseRadiatorFamily(*w);
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(w->CurrentCatalogue, RadiatorFamily);
    QTreeWidgetItem *lk22 = Row(*w, QStringLiteral("LK22 6001000"));
    QTreeWidgetItem *floor = Row(*w, QStringLiteral("Padlo Kft. PF 16"));
    w->ItemTree->setCurrentItem(size);
    // The selection is mixed on purpose: the button stays enabled, and the kind is judged row by
    // row when it is clicked.
    Select(*w, {lk22, floor});
    ASSERT_TRUE(w->AssignButton->isEnabled());
    w->AssignButton->click();
    EXPECT_EQ(lk22->text(2), RadiatorFamily);
    EXPECT_EQ(lk22->text(3), size->text(0));
    EXPECT_EQ(floor->text(2), QString()) << "a floor-heating row takes no radiator";

    // Clearing a row's substitute keeps its line in the rules file.
    QTreeWidgetItem *lk11 = Row(*w, QStringLiteral("LK11 500800"));
    Select(*w, {lk11});
    // The handler is called directly because no menu is opened here; the state of DeleteAction is
    // checked after it.
    w->PopupMenu1Popup();
    ASSERT_TRUE(w->DeleteAction->isEnabled());
    w->DeleteAction->trigger();
    EXPECT_EQ(RowTexts(lk11).mid(1), (QStringList{QStringLiteral("LK11 500800"), QString(), QString()}));

    const qsizetype undo = Undo();
    w->Next->click();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(Undo(), undo + 1) << "one undo step";
    EXPECT_EQ(w->LastResult.Rooms, 2);
    EXPECT_EQ(w->LastResult.Structures, 2);
    ASSERT_FALSE(prompts.Messages.isEmpty());
    const QString done = prompts.Messages.last().Text;
    EXPECT_TRUE(done.contains(QStringLiteral("Helyiségek: 2"))) << done.toStdString();
    EXPECT_TRUE(done.contains(QStringLiteral("Radiátorok: 3"))) << done.toStdString();
    EXPECT_TRUE(done.contains(QStringLiteral("Mezők: 3"))) << done.toStdString();
    // Both stored LK11 lines stay, even the one that was overruled, and the new LK22 rule is added
    // after them. The floor-heating name has no substitute and gets no line.
    EXPECT_EQ(RulesLines(), (QStringList{QStringLiteral("0#LK11 500800#Régi#11 500x800"),
                                         QStringLiteral("0#LK11 500800#Acél#11#500x800"),
                                         QStringLiteral("0#LK22 6001000#") + RadiatorFamily + QLatin1Char('#') +
                                             size->text(0)}));

    // FindItem also makes the found room the current item, and CurrentItemID() reads that below,
    // so no other lookup may come between them.
    ASSERT_TRUE(project.FindItem(ItemCode::Room, NoID, QStringLiteral("SZ01")));
    Room room;
    room.SetNameAndID(QStringLiteral("SZ01"), project.CurrentItemID());
    room.LoadFromRecord(project);
    ASSERT_EQ(room.Radiators.size(), 2u);
    EXPECT_EQ(room.Radiators[0].Family, RadiatorFamily);
    // The first radiator took the size assigned to LK22. The second lost its rule but is still
    // imported, with an empty family.
    EXPECT_EQ(room.Radiators[0].Type, size->text(0));
    EXPECT_EQ(room.Radiators[1].Family, QString()) << "its rule was cleared";
    EXPECT_EQ(room.Fields.size(), 2u);
}

TEST_F(ConvertSaldrinFormTest, ADropOnARowOfTheNodesKindGivesItsSubstitute)
{
    auto w = Wizard(project);
    ASSERT_TRUE(w->LoadFile());
    w->Next->click();
    QTreeWidgetItem *size = ChooseRadiatorFamily(*w);
    ASSERT_NE(size, nullptr);
    QTreeWidgetItem *lk22 = Row(*w, QStringLiteral("LK22 6001000"));
    QTreeWidgetItem *floor = Row(*w, QStringLiteral("Padlo Kft. PF 16"));

    // The mouse handlers are called directly: the press records what is dragged, DragOver tests a
    // row against it, and DragDrop writes the substitute.
    w->ItemTreeMouseDown(size, Qt::RightButton, false);
    EXPECT_FALSE(w->ConversionListDragOver(lk22)) << "only the left button drags";
    w->ItemTreeMouseDown(size->parent(), Qt::LeftButton, false);
    EXPECT_EQ(w->DragCode, SaldrinCode::RadiatorFamily);
    EXPECT_FALSE(w->ConversionListDragOver(lk22)) << "a family node is no two-pipe radiator";
    w->ItemTreeMouseDown(size, Qt::LeftButton, false);
    EXPECT_EQ(w->DragCode, SaldrinCode::Radiator);
    EXPECT_FALSE(w->ConversionListDragOver(floor));
    EXPECT_FALSE(w->ConversionListDragOver(nullptr));
    ASSERT_TRUE(w->ConversionListDragOver(lk22));
    // The drop checks the kind again by itself, so dropping on the wrong row changes nothing. The
    // refused drop does not end the drag either: the next one works without a new press.
    w->ConversionListDragDrop(floor);
    EXPECT_EQ(floor->text(2), QString());
    w->ConversionListDragDrop(lk22);
    EXPECT_EQ(RowTexts(lk22).mid(1), (QStringList{QStringLiteral("LK22 6001000"), RadiatorFamily, size->text(0)}));
}

TEST_F(ConvertSaldrinFormTest, CancelLeavesTheProjectAndTheRulesAsTheyWere)
{
    const QStringList rooms = Names(ItemCode::Room);
    const qsizetype undo = Undo();
    {
        auto w = Wizard(project);
        ASSERT_TRUE(w->LoadFile());
        w->OptionCheckListBox->item(9)->setCheckState(Qt::Unchecked);
        // The rules page has to be shown once, since the width is stored only from a list that was
        // visible.
        w->Next->click();
        ASSERT_EQ(w->PageControl->currentWidget(), w->RulesTabSheet);
        w->Cancel->click();
        EXPECT_EQ(w->result(), QDialog::Rejected);
    }
    EXPECT_EQ(Names(ItemCode::Room), rooms);
    EXPECT_EQ(Undo(), undo);
    EXPECT_FALSE(QFile::exists(RulesFile()));
    // The list's width is kept from the page that showed it.
    const auto storedWidth = [] {
        TRegistry reg;
        return OpenProductRegistryKey(reg) && reg.OpenKey(QStringLiteral("SplitPositions"), false)
                   ? reg.ReadInteger(QStringLiteral("ConvertSaldrinConversionList"))
                   : std::nullopt;
    };
    const std::optional<qint32> width = storedWidth();
    // Without this check the comparison at the end would also pass if no width had ever been
    // stored, as two empty values are equal.
    ASSERT_TRUE(width.has_value());

    // The parts left out stay out the next time in the run.
    auto again = Wizard(project);
    // Checked before LoadFile(), so the ticks are restored when the wizard is made. Item 8 shows
    // that only the unticked part was remembered as left out.
    EXPECT_EQ(again->OptionCheckListBox->item(9)->checkState(), Qt::Unchecked);
    EXPECT_EQ(again->OptionCheckListBox->item(8)->checkState(), Qt::Checked);
    // The group tree comes back from its snapshot and still opens catalogues.
    EXPECT_GE(SaldrinWizardRunState().GroupTreeSlot, 0);
    ASSERT_TRUE(again->LoadFile());
    ASSERT_NE(ChooseRadiatorFamily(*again), nullptr);
    // Left on the first page, it keeps the stored width: the hidden list's
    // width is no choice of the user.
    ConversionListWidth(*again, 37);
    // Destroyed here and not at the end of the test, so that anything the wizard stores on its way
    // out is in place before the width is read again.
    again.reset();
    EXPECT_EQ(storedWidth(), width);
}

TEST_F(ConvertSaldrinFormTest, AProjectWithoutBuildingsIsOfferedTheBuildingSaldrin)
{
    QTemporaryDir other;
    // A second container is needed because the fixture's project already holds building "A".
    TDataModuleForm empty(other.path() + QStringLiteral("/"), QStringLiteral("e.kxp"), true, ContainerKind::Project);
    auto w = Wizard(empty);
    ASSERT_TRUE(w->LoadFile());
    ASSERT_EQ(w->BuildingName->count(), 1);
    EXPECT_EQ(w->BuildingName->currentText(), QStringLiteral("SALDRIN"));

    // Rooms need a building: with none chosen the page stays.
    w->BuildingName->setCurrentIndex(-1);
    w->Next->click();
    EXPECT_EQ(w->PageControl->currentWidget(), w->OptionsTabSheet);
    ASSERT_FALSE(prompts.Messages.isEmpty());
    EXPECT_EQ(prompts.Messages.last().Text, QStringLiteral("Előbb hozzon létre egy épületet!"));
}

TEST_F(ConvertSaldrinFormTest, ADamagedFileIsRefusedWithItsPlaceAndTheProjectIsUnchanged)
{
    const QStringList rooms = Names(ItemCode::Room);
    const qsizetype undo = Undo();

    // In the collecting pass: the page stays, so the part can be left out.
    QFile whole(Path(QStringLiteral("kr")));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray radiators = whole.readAll();
    whole.close();
    // The first 60 bytes hold the first radiator whole and end inside the second, which is why the
    // message is expected to name "radiátor 2".
    Write(QStringLiteral("kr"), radiators.left(60));
    auto w = Wizard(project);
    // Loading succeeds although the radiator file is cut short; the damage is met only when Next
    // collects the names.
    ASSERT_TRUE(w->LoadFile());
    w->Next->click();
    EXPECT_EQ(w->PageControl->currentWidget(), w->OptionsTabSheet);
    ASSERT_FALSE(prompts.Messages.isEmpty());
    const QString shown = prompts.Messages.last().Text;
    EXPECT_TRUE(shown.contains(Path(QStringLiteral("kr")))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("radiátor 2"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("offset"))) << shown.toStdString();

    // In the import pass: nothing is taken over and the wizard stays open.
    Write(QStringLiteral("kr"), radiators);
    // The radiators are whole again and the rooms are cut to 30 bytes. The collecting pass does
    // not trip over the room file, so the first Next reaches the rules page and the second one
    // fails.
    Write(QStringLiteral("hel"), SaldrinRooms().left(30));
    w->Next->click();
    ASSERT_EQ(w->PageControl->currentWidget(), w->RulesTabSheet);
    const qsizetype shownBefore = prompts.Messages.size();
    w->Next->click();
    EXPECT_EQ(w->PageControl->currentWidget(), w->RulesTabSheet);
    // Exactly one message more: a failed import reports once and shows no summary of what was
    // done.
    ASSERT_EQ(prompts.Messages.size(), shownBefore + 1);
    EXPECT_TRUE(prompts.Messages.last().Text.contains(Path(QStringLiteral("hel"))));
    EXPECT_EQ(Names(ItemCode::Room), rooms);
    EXPECT_EQ(Undo(), undo);
    EXPECT_EQ(w->Saldrin.RadiatorItems.size(), 3u) << "the collected radiators are kept for another try";

    // A foreign file is refused before the wizard shows.
    Write(QStringLiteral("lpr"), QByteArray("PK\x03\x04 not ours"));
    auto foreign = Wizard(project);
    EXPECT_FALSE(foreign->LoadFile());
    EXPECT_TRUE(prompts.Messages.last().Text.startsWith(QStringLiteral("Nem SALDRIN projekt.")));
    EXPECT_EQ(Undo(), undo);
}

TEST_F(ConvertSaldrinFormTest, ARulesFileThatCannotBeWrittenImportsNothing)
{
    // The database folder is a file: no rules file can be made in it.
    const QString notAFolder = databaseDir.filePath(QStringLiteral("plain"));
    {
        QFile file(notAFolder);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Built by hand because Wizard() always passes the fixture's own database folder.
    TConvertSaldrinForm w(nullptr, ProjectContext{&project, &options, nullptr}, &options, notAFolder,
                          Path(QStringLiteral("lpr")));
    ASSERT_TRUE(w.LoadFile());
    w.Next->click();
    // A rules file that cannot be found does not stop the wizard on the way here; only writing it
    // fails.
    ASSERT_EQ(w.PageControl->currentWidget(), w.RulesTabSheet);
    const qsizetype undo = Undo();
    const qsizetype shown = prompts.Messages.size();
    w.Next->click();
    EXPECT_EQ(w.PageControl->currentWidget(), w.RulesTabSheet);
    EXPECT_NE(w.result(), QDialog::Accepted);
    EXPECT_EQ(prompts.Messages.size(), shown + 1) << "the failure is shown";
    // The rules and the project stand or fall together: when the rules cannot be stored, no room
    // and no undo step may remain.
    EXPECT_EQ(Undo(), undo);
    EXPECT_TRUE(Names(ItemCode::Room).isEmpty());
}
