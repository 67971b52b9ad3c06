// The sample project's building as a user meets it: the buildings list, a
// double-click opens the building dialog, a changed value recalculates the
// figures, OK stores the building and Undo brings the stored one back.

#include "support/SampleFiles.h"
#include "SampleWindowTest.h"

#include "app/catalogue/ChildWinForm.h"
#include "app/startup/MainForm.h"
#include "core/ProductConstants.h"
#include "main/ProgramHooks.h"
#include "core/FloatFormat.h"
#include "core/ItemKinds.h"
#include "core/ParseValue.h"
#include "model/buildings/Building.h"
#include "model/rooms/Room.h"
#include "storage/DataModuleForm.h"
#include "support/ContainerEntries.h"
#include "ui/buildings/BuildingModifyForm.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

class BuildingDialogSampleTest : public SampleWindowTest {
protected:
    float StoredPlusVolume(const QString &name, qint32 group)
    {
        Building b;
        EXPECT_TRUE(Program().Project->FindItem(ItemCode::Building, group, name));
        b.LoadFromRecord(*Program().Project);
        return b.Volume[1];
    }
};

TEST_F(BuildingDialogSampleTest, DoubleClickEditOkAndUndo)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleWindow());

    m_form->Action(QStringLiteral("ListBuilding"))->trigger();
    auto *list = m_form->findChild<TChildWinForm *>();
    ASSERT_NE(list, nullptr);
    // The first group that holds a building.
    for (QTreeWidgetItemIterator it(list->TreeView); *it && list->ItemsView->topLevelItemCount() == 0; ++it)
        list->TreeView->setCurrentItem(*it);
    ASSERT_GT(list->ItemsView->topLevelItemCount(), 0);
    QTreeWidgetItem *row = list->ItemsView->topLevelItem(0);
    list->ItemsView->setCurrentItem(row);

    QString name, totalBefore, totalAfter;
    qint32 group = NoID;
    float plusBefore = 0;
    ScopedModalRunner runner([&](QDialog &dialog) -> int {
        auto *form = dynamic_cast<TBuildingModifyForm *>(&dialog);
        EXPECT_NE(form, nullptr) << dialog.metaObject()->className();
        if (!form)
            return int(IDCANCEL);
        name = form->EditedBuilding()->GetName();
        group = form->EditedBuilding()->GetGroup();
        plusBefore = form->EditedBuilding()->Volume[1];
        totalBefore = form->findChild<QLabel *>(QStringLiteral("Volume2"))->text();
        auto *plus = form->findChild<QLineEdit *>(QStringLiteral("Volume1"));
        plus->setText(FloatToStrF(plusBefore + 100, ffGeneral, 7, 0));
        emit plus->editingFinished();
        totalAfter = form->findChild<QLabel *>(QStringLiteral("Volume2"))->text();
        form->findChild<QPushButton *>(QStringLiteral("OK"))->click();
        return dialog.result();
    });
    emit list->ItemsView->itemDoubleClicked(row, 0);
    ASSERT_FALSE(name.isEmpty()) << "the double-click opened the building dialog";
    EXPECT_NEAR(ParseValue(totalAfter) - ParseValue(totalBefore), 100, 0.5) << "the total volume follows at once";
    EXPECT_FLOAT_EQ(StoredPlusVolume(name, group), plusBefore + 100);

    // The stored building is a step to take back, shown before any menu opens.
    QAction *undo = list->Action(QStringLiteral("UndoAction"));
    QAction *redo = list->Action(QStringLiteral("RedoAction"));
    ASSERT_NE(undo, nullptr);
    ASSERT_NE(redo, nullptr);
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    list->PrepareMenu();
    EXPECT_TRUE(undo->isEnabled());
    undo->trigger();
    EXPECT_FLOAT_EQ(StoredPlusVolume(name, group), plusBefore);
    EXPECT_FALSE(undo->isEnabled()) << "nothing is left to take back";
    EXPECT_TRUE(redo->isEnabled());
}

// A variant applied from the building dialog (here: the optimiser's step
// that warms every room to 24 C and stores the building with their sums)
// shows at once in the dialog's heat load, the sum of its rooms, and in the
// building list; one undo in the list takes it back there, and the dialog
// opened again shows the heat load it had.
TEST_F(BuildingDialogSampleTest, TheHeatLoadFollowsAnAppliedVariantAndItsUndo)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleWindow());
    m_form->Action(QStringLiteral("ListBuilding"))->trigger();
    auto *list = m_form->findChild<TChildWinForm *>();
    ASSERT_NE(list, nullptr);
    for (QTreeWidgetItemIterator it(list->TreeView); *it && list->ItemsView->topLevelItemCount() == 0; ++it)
        list->TreeView->setCurrentItem(*it);
    ASSERT_GT(list->ItemsView->topLevelItemCount(), 0);
    QTreeWidgetItem *row = list->ItemsView->topLevelItem(0);
    list->ItemsView->setCurrentItem(row);

    TDataModuleForm &project = *Program().Project;
    // The project's options are read where they are used: an undo may
    // replace them.
    // As the optimiser applies a variant: a step of its own inside the
    // dialog's session, which goes on after it.
    BuildingOptimiserHook() = [&](QWidget *, Building &building) {
        const bool outer = project.SessionOpen();
        const QString outerName = project.CurrentSession().Name;
        project.BeginSession(QStringLiteral("Változat"));
        const TProjektOptions *options = Program().ProjektOptions;
        for (const Reference &ref : building.RoomRefs) {
            ASSERT_TRUE(project.FindItem(ItemCode::Room, ref.GroupID, ref.Name));
            Room room(options);
            room.SetNameAndID(ref.Name, ref.ID);
            ASSERT_TRUE(room.LoadFromRecord(project));
            room.Heating.Temp = 24;
            room.Calculate(options);
            ASSERT_TRUE(project.FindItem(ItemCode::Room, ref.GroupID, ref.Name));
            ASSERT_TRUE(room.SaveToDB(project));
        }
        // The building is stored with the sums of its changed rooms.
        building.Calculate({&project, options, Program().ProgramOptions}, true, false);
        ASSERT_TRUE(project.FindItem(ItemCode::Building, building.GetGroup(), building.GetName()));
        ASSERT_TRUE(building.SaveToDB(project));
        project.EndSession();
        if (outer)
            project.BeginSession(outerName);
    };
    const auto heatLoad = [](TBuildingModifyForm &form) {
        return ParseValue(form.findChild<QLabel *>(QStringLiteral("HeatingPowerSum"))->text());
    };
    // The rooms' sum as a building calculated afresh from the project holds it.
    const auto storedSum = [&](const QString &name, qint32 group) {
        const TProjektOptions *options = Program().ProjektOptions;
        Building b(options);
        EXPECT_TRUE(project.FindItem(ItemCode::Building, group, name));
        b.SetNameAndID(name, project.CurrentItemID());
        EXPECT_TRUE(b.LoadFromRecord(project));
        EXPECT_TRUE(b.Calculate({&project, options, Program().ProgramOptions}, true, true));
        return b.HeatingPower / 1000;
    };
    QString name;
    qint32 group = NoID;
    double before = 0, applied = 0, appliedSum = 0;
    const int steps = project.UndoList().size();
    {
        ScopedModalRunner runner([&](QDialog &dialog) -> int {
            auto *form = dynamic_cast<TBuildingModifyForm *>(&dialog);
            if (!form)
                return int(IDCANCEL);
            name = form->EditedBuilding()->GetName();
            group = form->EditedBuilding()->GetGroup();
            before = heatLoad(*form);
            form->findChild<QPushButton *>(QStringLiteral("OptimiserButton"))->click();
            applied = heatLoad(*form);
            appliedSum = storedSum(name, group);
            form->findChild<QPushButton *>(QStringLiteral("Cancel"))->click();
            return dialog.result();
        });
        emit list->ItemsView->itemDoubleClicked(row, 0);
    }
    BuildingOptimiserHook() = {};
    ASSERT_FALSE(name.isEmpty());
    EXPECT_GT(before, 0);
    EXPECT_GT(applied, before + 0.1) << "the warmer rooms need more heat";
    EXPECT_NEAR(applied, appliedSum, 0.0005) << "the dialog shows its rooms' sum";
    // The variant is the last step (the dialog may have stored its rooms'
    // solar sums in a step before it, when it opened).
    ASSERT_GT(project.UndoList().size(), steps);
    EXPECT_EQ(project.UndoList().first().Name, QStringLiteral("Változat"));

    // The building list's heat load (W) follows as well.
    int loadColumn = -1;
    for (int c = 0; c < list->ItemsView->columnCount(); ++c)
        if (list->ItemsView->headerItem()->text(c) == QStringLiteral("Qt"))
            loadColumn = c;
    ASSERT_GE(loadColumn, 0);
    const auto listedLoad = [&] {
        QTreeWidgetItem *first = list->ItemsView->topLevelItem(0);
        return first ? ParseValue(first->text(loadColumn)) / 1000 : -1.0;
    };
    EXPECT_NEAR(listedLoad(), appliedSum, 0.0005);
    QAction *undo = list->Action(QStringLiteral("UndoAction"));
    ASSERT_TRUE(undo->isEnabled());
    undo->trigger();
    EXPECT_NEAR(storedSum(name, group), before, 0.0005);
    EXPECT_NEAR(listedLoad(), before, 0.0005);
    double reopened = 0;
    {
        ScopedModalRunner runner([&](QDialog &dialog) -> int {
            if (auto *form = dynamic_cast<TBuildingModifyForm *>(&dialog))
                reopened = heatLoad(*form);
            return int(IDCANCEL);
        });
        for (QTreeWidgetItemIterator it(list->TreeView); *it && list->ItemsView->topLevelItemCount() == 0; ++it)
            list->TreeView->setCurrentItem(*it);
        QTreeWidgetItem *again = list->ItemsView->topLevelItem(0);
        ASSERT_NE(again, nullptr);
        list->ItemsView->setCurrentItem(again);
        emit list->ItemsView->itemDoubleClicked(again, 0);
    }
    EXPECT_NEAR(reopened, before, 0.0005);
}

// A project just opened has nothing to take back or do again: every list
// shows Visszavonás and Mégis greyed, before and after a menu.
TEST_F(BuildingDialogSampleTest, AProjectJustOpenedHasNothingToUndo)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleWindow());
    EXPECT_TRUE(Program().Project->UndoList().isEmpty());
    for (const char *command : {"ListBuilding", "ListRoom", "ListPanel"})
        m_form->Action(QString::fromLatin1(command))->trigger();
    const QList<TChildWinForm *> lists = m_form->findChildren<TChildWinForm *>();
    ASSERT_EQ(lists.size(), 3);
    for (TChildWinForm *list : lists) {
        for (int pass = 0; pass < 2; ++pass) {
            EXPECT_FALSE(list->Action(QStringLiteral("UndoAction"))->isEnabled()) << list->Kind << " " << pass;
            EXPECT_FALSE(list->Action(QStringLiteral("RedoAction"))->isEnabled()) << list->Kind << " " << pass;
            emit list->EditGroup->aboutToShow();
            emit list->EditGroup->aboutToHide();
        }
    }
}

// After Elvet the lists show what the project holds: the building's dialog
// may store rooms on the way (rooms stored without their solar sums get
// them when a building is calculated), and the room and building lists
// then show those rooms as a list opened afresh shows them.
TEST_F(BuildingDialogSampleTest, AfterElvetTheListsShowWhatTheProjectHolds)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleWindow());

    const auto openList = [&](const char *command, int kind) -> TChildWinForm * {
        m_form->Action(QString::fromLatin1(command))->trigger();
        for (TChildWinForm *w : m_form->findChildren<TChildWinForm *>())
            if (w->Kind == kind) {
                // The root with the items of its subgroups.
                for (QTreeWidgetItemIterator it(w->TreeView); *it && w->ItemsView->topLevelItemCount() == 0; ++it)
                    w->TreeView->setCurrentItem(*it);
                return w;
            }
        return nullptr;
    };
    TChildWinForm *rooms = openList("ListRoom", FactoryType::Room);
    TChildWinForm *list = openList("ListBuilding", FactoryType::Building);
    ASSERT_NE(rooms, nullptr);
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->ItemsView->topLevelItemCount(), 0);
    ASSERT_GT(rooms->ItemsView->topLevelItemCount(), 0);
    const auto texts = [](TChildWinForm *w) {
        QStringList all;
        for (int r = 0; r < w->ItemsView->topLevelItemCount(); ++r)
            for (int c = 0; c < w->ItemsView->columnCount(); ++c)
                all << w->ItemsView->topLevelItem(r)->text(c);
        return all;
    };
    const QStringList buildingsBefore = texts(list);
    QTreeWidgetItem *row = list->ItemsView->topLevelItem(0);
    list->ItemsView->setCurrentItem(row);

    bool opened = false;
    ScopedModalRunner runner([&](QDialog &dialog) -> int {
        auto *form = dynamic_cast<TBuildingModifyForm *>(&dialog);
        if (!form)
            return int(IDCANCEL);
        opened = true;
        auto *plus = form->findChild<QLineEdit *>(QStringLiteral("Volume1"));
        plus->setText(FloatToStrF(form->EditedBuilding()->Volume[1] + 100, ffGeneral, 7, 0));
        emit plus->editingFinished();
        form->findChild<QPushButton *>(QStringLiteral("Cancel"))->click();
        return dialog.result();
    });
    emit list->ItemsView->itemDoubleClicked(row, 0);
    ASSERT_TRUE(opened);
    const QStringList buildingsAfter = texts(list);
    const QStringList roomsAfter = texts(rooms);
    EXPECT_EQ(buildingsAfter, buildingsBefore) << "the cancelled change is not shown";
    list->RefreshList();
    rooms->RefreshList();
    EXPECT_EQ(texts(list), buildingsAfter);
    EXPECT_EQ(texts(rooms), roomsAfter) << "the room list showed rooms the dialog had stored anew";
}

// A building whose rooms were stored before the solar gains were summed:
// its dialog may bring them up to date as it opens. Cancelled, it leaves the
// project exactly as it was: no entry moved, no change mark, no undo step.
TEST_F(BuildingDialogSampleTest, ACancelledBuildingDialogLeavesTheProjectAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleWindow());
    Reference ref;
    {
    TDataModuleForm &project = *Program().Project;
    QList<Reference> refs;
    project.ListItems(ItemCode::Building, refs);
    ASSERT_FALSE(refs.isEmpty());
    ref = refs.first();
    {
        // As an older program stored it: the rooms without their solar sums.
        Building b;
        ASSERT_TRUE(project.FindItem(ItemCode::Building, ref.GroupID, ref.Name));
        ASSERT_TRUE(b.LoadFromRecord(project));
        b.ISRG = b.ISRGSum = b.ISRGSummer = 0;
        project.BeginSession(QStringLiteral("older"));
        ASSERT_TRUE(project.FindItem(ItemCode::Building, ref.GroupID, ref.Name));
        ASSERT_TRUE(b.SaveToDB(project));
        QList<Reference> rooms;
        project.ListItems(ItemCode::Room, rooms);
        ASSERT_FALSE(rooms.isEmpty());
        for (const Reference &r : std::as_const(rooms)) {
            Room room;
            ASSERT_TRUE(project.FindItem(ItemCode::Room, r.GroupID, r.Name));
            room.SetNameAndID(r.Name, project.CurrentItemID());
            room.SetPath(QString(), r.GroupID);
            ASSERT_TRUE(room.LoadFromRecord(project));
            room.ClearResults(true);
            ASSERT_TRUE(project.FindItem(ItemCode::Room, r.GroupID, r.Name));
            ASSERT_TRUE(room.SaveToDB(project));
        }
        project.EndSession();
        ASSERT_TRUE(project.Save(true));
    }
    // Opened afresh, as the user meets it.
    const QString file = project.GetFileName(false);
    m_form->Action(QStringLiteral("CloseProjekt"))->trigger();
    ASSERT_EQ(Program().Project, nullptr);
    m_form->OpenProjectFile(file, false);
    ASSERT_NE(Program().Project, nullptr);
    }
    TDataModuleForm &project = *Program().Project;
    ASSERT_FALSE(project.IsModified());
    ASSERT_TRUE(project.UndoList().isEmpty());

    m_form->Action(QStringLiteral("ListBuilding"))->trigger();
    auto *list = m_form->findChild<TChildWinForm *>();
    ASSERT_NE(list, nullptr);
    QTreeWidgetItem *row = nullptr;
    for (QTreeWidgetItemIterator it(list->ItemsView); *it && !row; ++it)
        if (TChildWinForm::RowName(*it) == ref.Name)
            row = *it;
    ASSERT_NE(row, nullptr);
    list->ItemsView->setCurrentItem(row);
    const QStringList entries = ContainerEntries(project);
    const QString title = m_form->windowTitle();
    bool opened = false;
    {
        ScopedModalRunner runner([&](QDialog &dialog) -> int {
            auto *form = dynamic_cast<TBuildingModifyForm *>(&dialog);
            if (!form)
                return int(IDCANCEL);
            opened = true;
            form->findChild<QPushButton *>(QStringLiteral("Cancel"))->click();
            return dialog.result();
        });
        emit list->ItemsView->itemDoubleClicked(row, 0);
    }
    ASSERT_TRUE(opened);
    EXPECT_EQ(ContainerEntries(project).join(QLatin1Char('\n')).toStdString(), entries.join(QLatin1Char('\n')).toStdString());
    EXPECT_FALSE(project.IsModified()) << "no change mark";
    EXPECT_TRUE(project.UndoList().isEmpty()) << "no undo step";
    EXPECT_FALSE(project.SessionOpen());
    EXPECT_EQ(m_form->windowTitle(), title);
    EXPECT_FALSE(list->Action(QStringLiteral("UndoAction"))->isEnabled());
}

} // namespace
