// The main window's bulk-change command: it opens the bulk-change dialog
// inside one change session of the project, so that everything the dialog
// stores is one undo step, and refreshes the list windows afterwards.

#include "ShellTestSupport.h"

#include "app/catalogue/CatalogueServices.h"
#include "app/catalogue/ChildWinForm.h"
#include "app/dialogs/GeneraleChangeForm.h"
#include "app/startup/MainForm.h"
#include "core/ItemKinds.h"
#include "core/ProgramState.h"
#include "core/Stream.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

// A room that knows its height (code 14) and the building that holds it.
class HeightRoom : public DBItem {
public:
    // AddRoom leaves this at 3, which is the height the undo at the end of the test has to bring
    // back.
    float Height = 3;
    qint32 BuildingID = NoID;

    bool Load(MyMemoryStream &s, qint16) override
    {
        // Fields are read in the order Save writes them. The version number Save may put in front
        // is not read here, so the stream must already stand past it.
        StreamReadFloat(s, Height);
        StreamReadInt(s, BuildingID);
        return true;
    }
    bool Save(MyMemoryStream &s, bool writeVersion) override
    {
        if (writeVersion)
            StreamWriteShort(s, 1);
        StreamWriteFloat(s, Height);
        StreamWriteInt(s, BuildingID);
        return true;
    }
    bool GeneralChange(const QList<GeneralChangeItem> &changes) override
    {
        bool applied = false;
        // Changes with other codes are skipped, and if code 14 occurs twice the last value wins. A
        // list holding only code 14 with 2.75 sets Height to 2.75 and returns true; a list without
        // code 14 returns false and leaves the room as it was.
        for (const GeneralChangeItem &c : changes)
            if (c.Code == 14) {
                Height = c.Value;
                applied = true;
            }
        return applied;
    }
};

class GeneraleChangeCommandTest : public ShellTest {
protected:
    // Registered before Start creates the main window, so that rooms made through the registry are
    // HeightRoom objects; the cast in AddBuildingReference relies on this.
    GeneraleChangeCommandTest() { RegisterDBItemKind(FactoryType::Room, [] { return new HeightRoom; }); }
    ~GeneraleChangeCommandTest() override
    {
        // The window is destroyed while the room kind is still registered.
        m_form.reset();
        UnregisterDBItemKind(FactoryType::Room);
    }

    TMainForm &Start()
    {
        PrepareDatabases();
        m_form = std::make_unique<TMainForm>();
        m_form->FormCreate({});
        return *m_form;
    }
    // Valid only after Start, since m_form is null until then.
    TMainForm &Form() { return *m_form; }

    void AddRoom(const QString &name, qint32 building)
    {
        HeightRoom room;
        room.BuildingID = building;
        room.SetNameAndID(name, Program().Project->CreateItem(ItemCode::Room, 0, name));
        room.SetPath(QString(), 0);
        room.SaveToDB(*Program().Project);
    }

    float StoredHeight(const QString &name)
    {
        HeightRoom room;
        // Makes the room the container's current item, which LoadFromRecord then reads, so the
        // height comes from the project's record and not from an object in memory.
        EXPECT_TRUE(Program().Project->FindItem(ItemCode::Room, 0, name));
        room.LoadFromRecord(*Program().Project);
        return room.Height;
    }

    std::unique_ptr<TMainForm> m_form;
};

TEST_F(GeneraleChangeCommandTest, TheCommandRunsTheDialogInOneSessionAndRefreshesTheWindows)
{
    QList<qint32> recalculated;
    ShellServices shell;
    shell.RecalculateBuildings = [&](const QList<Reference> *buildings) {
        // ASSERT_NE returns from the lambda alone, which is enough to keep the loop off a null
        // list.
        ASSERT_NE(buildings, nullptr);
        for (const Reference &b : *buildings)
            recalculated << b.ID;
    };
    SetShellServices(shell);
    CatalogueServices catalogue;
    catalogue.AddBuildingReference = [](DBItem &item, int kind, QList<Reference> &buildings) {
        EXPECT_EQ(kind, 3);
        Reference b;
        // The reference form of dynamic_cast throws std::bad_cast if the item is not a HeightRoom.
        b.ID = dynamic_cast<HeightRoom &>(item).BuildingID;
        buildings << b;
    };
    SetCatalogueServices(catalogue);
    Start();
    ASSERT_TRUE(Form().OpenProjectFile(MakeProject(QStringLiteral("Tömeges.kxp")), false));
    Form().Action(QStringLiteral("ListRoom"))->trigger();
    auto *rooms = Form().findChild<TChildWinForm *>();
    ASSERT_NE(rooms, nullptr);
    ASSERT_GT(rooms->TreeView->topLevelItemCount(), 0);
    rooms->TreeView->setCurrentItem(rooms->TreeView->topLevelItem(0));
    // Stored behind the list window's back: only a refresh shows it.
    AddRoom(QStringLiteral("Konyha"), 7);
    ASSERT_EQ(rooms->ItemsView->topLevelItemCount(), 0);
    // Counted after AddRoom, so that storing the room cannot be mistaken for a step of the
    // command.
    const qsizetype stepsBefore = Program().Project->UndoList().size();

    // Closed without a change: no undo step.
    SetModalRunner([](QDialog &dialog) {
        dialog.findChild<QPushButton *>(QStringLiteral("Cancel"))->click();
        return dialog.result();
    });
    Form().Action(QStringLiteral("GeneraleChange"))->trigger();
    EXPECT_EQ(Program().Project->UndoList().size(), stepsBefore);
    EXPECT_FALSE(Program().Project->SessionOpen());
    EXPECT_EQ(rooms->ItemsView->topLevelItemCount(), 0); // nothing to refresh for

    bool sessionOpen = false;
    SetModalRunner([&](QDialog &dialog) {
        auto *form = dynamic_cast<TGeneraleChangeForm *>(&dialog);
        EXPECT_NE(form, nullptr);
        if (!form)
            return int(IDCANCEL);
        // Sampled while the dialog is up, because the session is closed again by the time trigger
        // returns.
        sessionOpen = Program().Project->SessionOpen();
        form->ItemType->setCurrentIndex(0);
        // Typed with a decimal comma; it has to reach GeneralChange as code 14 with the value
        // 2.75.
        form->DataGrid->item(0, 1)->setText(QStringLiteral("2,75"));
        form->OK->click();
        return form->result();
    });
    Form().Action(QStringLiteral("GeneraleChange"))->trigger();

    EXPECT_TRUE(sessionOpen);
    EXPECT_FALSE(Program().Project->SessionOpen());
    // 2.75 and 3 are exact in binary floating point, so comparing with EXPECT_EQ is sound.
    EXPECT_EQ(StoredHeight(QStringLiteral("Konyha")), 2.75f);
    // Exactly one entry: the cancelled run added nothing, and the changed room named building 7
    // once.
    EXPECT_EQ(recalculated, QList<qint32>{7});
    // Guards the call to first() below, which needs a list that is not empty.
    ASSERT_EQ(Program().Project->UndoList().size(), stepsBefore + 1);
    EXPECT_EQ(Program().Project->UndoList().first().Name, Tr(QStringLiteral("IDS_SSGENERALECHANGE")));
    EXPECT_EQ(rooms->ItemsView->topLevelItemCount(), 1);
    EXPECT_FALSE(Shown().contains(Tr(QStringLiteral("IDS_NOTAVAILABLE"))));

    // One undo is enough to restore the height, which shows that the dialog's stores were grouped
    // in a single step.
    ASSERT_TRUE(Program().Project->Undo());
    EXPECT_EQ(StoredHeight(QStringLiteral("Konyha")), 3.0f);
}

} // namespace
