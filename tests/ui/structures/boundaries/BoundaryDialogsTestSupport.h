/*
 * Builds a small project and a room for each test and points the program at that project, so that
 * the boundary dialogs have data to show. The constructor installs the texts first, then creates
 * the project, saves four structures into one group through Store, and fills the room last.
 * Derived tests hand the room to a dialog and read a structure back with Load. The destructor puts
 * back the registered size dialogs and clears the program's project pointer.
 */
#pragma once

#include "ui/fabric/FabricFormsTestSupport.h"

#include "model/fabric/Panel.h"
#include "model/rooms/Boundary.h"
#include "model/rooms/BoundarySetup.h"
#include "model/rooms/Room.h"

#include "core/ItemKinds.h"
#include "storage/ContainerFormat.h"
#include "storage/DataModuleForm.h"

#include <QWidget>

#include <memory>

// The boundary dialogs' texts, a project with a group of structures (an
// outside wall, a window with two used sizes, a linear thermal bridge and one
// without a kind) and a room.
class BoundaryDialogsTest : public FabricFormsTest {
protected:
    BoundaryDialogsTest()
    {
        // Table rows hold a name and its numbers split by semicolons, and tests rely on them:
        // choosing "Kettős" must put 0.862 into the glazing edit, and the fourth number of
        // "Redőny", 0.35, must become the shadow factor.
        m_texts.Add(QStringLiteral("Magyar"), true, true,
                    {{"IDS_WRONGVALUE", "Hibás érték:"},
                     {"IDS_COMPASSLIST", "É;ÉK;K;DK;D;DNy;Ny;ÉNy"},
                     {"IDS_GRADIENT+0", "függőleges"},
                     {"IDS_GRADIENT+1", "75°"},
                     {"IDS_GRADIENT+2", "60°"},
                     {"IDS_GRADIENT+3", "45°"},
                     {"IDS_GRADIENT+4", "30°"},
                     {"IDS_GRADIENT+5", "15°"},
                     {"IDS_GRADIENT+6", "vízszintes"},
                     {"IDS_SUNFACTOR+0", "első"},
                     {"IDS_SUNFACTOR+1", "második"},
                     {"IDS_SUNFACTOR+2", "nincs"},
                     {"IDS_SHADOWMODES+0", "nincs árnyékolás"},
                     {"IDS_SHADOWMODES+1", "első lista"},
                     {"IDS_SHADOWMODES+2", "második lista"},
                     {"IDS_PRINTCATEGORY+2", "Szerkezetek"},
                     {"IDS_UNDEFINEDPANEL", "A szerkezet típusa nincs megadva!"},
                     {"IDS_WANTBOUNDARYDELETE", "Törli: %s?"},
                     {"IDS_NOTAVAILABLE", "Nem érhető el."},
                     {"IDS_GLASSTYPES+0", "Kettős;0.862"},
                     {"IDS_SHADOWTYPES+0", "Redőny;0.2;0.25;0.3;0.35"},
                     {"IDS_ISOKUTYPES+0", "Alumínium redőny;0.09;0.12;0.15"},
                     {"IDS_BOUNDARYPANEDEFAULTS", "[alapértékek]"},
                     {"IDS_BOUNDARYPANESHOWN", "[%s, csak megtekintésre]"}});
        m_texts.Install();
        project = std::make_unique<TDataModuleForm>(m_dir.path() + QLatin1Char('/'), QStringLiteral("p.kxp"), true,
                                                    ContainerKind::Project);
        walls = project->CreateItem(ItemCode::PanelGroup, 0, QStringLiteral("Falak"));
        Panel wall;
        wall.SetName(QStringLiteral("Külső fal"));
        wall.SetType(0);
        wall.simple = 1;
        wall.k = 0.24f;
        Store(wall);
        Panel window;
        window.SetName(QStringLiteral("Ablak"));
        window.SetType(10);
        window.simple = 1;
        window.k = 1.1f;
        window.x = 1.2f;
        window.y = 1.5f;
        window.SizesList = QStringLiteral("1.2 * 1.5; 0.9 * 2.1");
        window.Description = QStringLiteral("eredeti");
        Store(window);
        Panel bridge;
        bridge.SetName(QStringLiteral("Hőhíd"));
        bridge.SetType(16);
        bridge.simple = 1;
        bridge.k = 0.1f;
        Store(bridge);
        Panel unset;
        unset.SetName(QStringLiteral("Típus nélkül"));
        // No SetType call before this one: the tests need a structure whose kind is still unset,
        // to see it refused.
        Store(unset);
        // The program gets a plain pointer while the unique_ptr keeps ownership, so the destructor
        // has to clear it before the members are destroyed.
        Program().Project = project.get();
        room.SetName(QStringLiteral("Nappali"));
        room.SetPath(QStringLiteral("Földszint"), 1);
        room.Function = QStringLiteral("lakószoba");
        room.Height = 2.7f;
        room.Area = 20;
        room.Compass = 30;
        // Starts with no size dialogs registered and keeps the earlier set for the destructor.
        m_previousSizes = RegisterBoundarySizeDialogs({});
    }
    ~BoundaryDialogsTest() override
    {
        RegisterBoundarySizeDialogs(m_previousSizes);
        Program().Project = nullptr;
    }

    // Changes the caller's panel too, giving it the stored name, ID and path. It returns void
    // because ASSERT_TRUE needs that, and a failed check leaves only this method, not the
    // constructor calling it.
    void Store(Panel &panel)
    {
        project->CreateItem(ItemCode::Panel, walls, panel.GetName());
        ASSERT_TRUE(project->FindItem(ItemCode::Panel, walls, panel.GetName()));
        panel.SetNameAndID(project->CurrentItemName(), project->CurrentItemID());
        panel.SetPath(QStringLiteral("Falak"), walls);
        ASSERT_TRUE(panel.SaveToDB(*project));
    }
    Panel Load(const QString &name)
    {
        Panel panel;
        // EXPECT_TRUE rather than ASSERT_TRUE, because the method returns a Panel. An unknown name
        // therefore marks the test as failed but does not stop the load.
        EXPECT_TRUE(project->FindItem(ItemCode::Panel, walls, name));
        panel.SetNameAndID(project->CurrentItemName(), project->CurrentItemID());
        panel.SetPath(QStringLiteral("Falak"), walls);
        EXPECT_TRUE(panel.LoadFromRecord(*project));
        return panel;
    }

    TestLanguages m_texts;
    ScriptedPrompts prompts;
    std::unique_ptr<TDataModuleForm> project;
    qint32 walls = 0;
    Room room;
    BoundarySizeDialogs m_previousSizes;
    QWidget m_owner;
};
