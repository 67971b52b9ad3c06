/*
 * Gives each test a throwaway project on disk with known contents to import into. The constructor
 * installs the texts, sets the design temperatures and, in one session, stores a building and four
 * structures, so the tests start from the same records. StoreStructure and LoadRoom go through
 * group paths split at a backslash, creating the group if it is absent, and then work on the item
 * by its ID. Context hands out pointers to the fixture's own project and options, so whatever
 * receives it must not outlive the fixture and sees later changes to the options.
 */
#pragma once

// A project for the CAD import tests: a building, the structures the
// fixtures name, and the texts the records show.

#include "core/ItemKinds.h"
#include "core/ProgramState.h"
#include "model/buildings/Building.h"
#include "model/fabric/Panel.h"
#include "model/rooms/Boundary.h"
#include "model/rooms/Room.h"
#include "storage/ContainerFormat.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjectContext.h"
#include "storage/ProjektOptions.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class ArchLineTestProject : public ::testing::Test {
protected:
    ArchLineTestProject()
        : project(dir.path() + QLatin1Char('/'), QStringLiteral("cad.kxp"), true, ContainerKind::Project)
    {
        langs.Add("Magyar", true, true,
                  {{"IDS_ARCHLINEBOUNDARYTYPES+0", "fal"},
                   {"IDS_ARCHLINEBOUNDARYTYPES+1", "ablak"},
                   {"IDS_ARCHLINEBOUNDARYTYPES+2", "ajtó"},
                   {"IDS_ARCHLINEBOUNDARYTYPES+3", "tető"},
                   {"IDS_ARCHLINEBOUNDARYTYPES+4", "padló"},
                   {"IDS_ARCHLINEBOUNDARYTYPES+5", "egyéb"},
                   {"IDS_ARCHLINEBOUNDARYERRORS+0", "nincs szerkezetnév"},
                   {"IDS_ARCHLINEBOUNDARYERRORS+1", "nincs ilyen szerkezet"},
                   {"IDS_ARCHLINEBOUNDARYERRORS+2", "más fajta szerkezet"},
                   {"IDS_GROUPCREATIONERROR", "A csoport nem hozható létre: %s"},
                   {"IDS_ROOMCREATIONERROR", "A helyiség nem hozható létre: %s"},
                   {"IDS_CADPROJECTREADERROR", "A CAD projekt fájlja nem olvasható: %s"},
                   {"IDS_GUIDWARNING", "A fájl egy másik projekthez készült."},
                   {"IDS_XMLPARSERERROR+9", "Hibás elem"},
                   {"IDS_YES", "igen"},
                   {"IDS_NO", "nem"}});
        langs.Install();
        options.Heating.InSideTemp = 20;
        options.Heating.OutSideTemp = -15;
        options.Cooling.InSideTemp = 26;

        SessionScope session(project, QStringLiteral("setup"));
        Building b;
        buildingID = project.CreateItem(ItemCode::Building, NoID, QStringLiteral("A"));
        b.SetNameAndID(QStringLiteral("A"), buildingID);
        b.SaveToDB(project);
        StoreStructure(QStringLiteral("Falak"), ProjectWall(QStringLiteral("Külső fal"), 0, 0.3f));
        StoreStructure(QStringLiteral("Falak"), ProjectWall(QStringLiteral("Belső fal"), 1, 1.5f));
        StoreStructure(QString(), ProjectWall(QStringLiteral("Lapostető"), 3, 0.2f));
        StoreStructure(QString(), ProjectWall(QStringLiteral("Bejárati ajtó"), 13, 2.0f));
    }

    ProjectContext Context() { return {&project, &options, nullptr}; }

    // A simple structure of a kind and U-value.
    Panel ProjectWall(const QString &name, qint16 type, float k)
    {
        Panel p(&options);
        p.SetName(name);
        p.Type.Set(type);
        p.simple = 1;
        p.k = k;
        p.x = 1;
        p.y = 1;
        return p;
    }

    // The panel comes by value because it gets its ID and path here. The item is created before
    // the save, so that the panel already has its ID when it is written. A failed ASSERT_TRUE
    // returns from this function only; the constructor carries on.
    void StoreStructure(const QString &groupPath, Panel p)
    {
        const qint32 group = project.GetOrCreateGroupPath(ItemCode::PanelGroup, groupPath, QLatin1Char('\\'));
        p.SetNameAndID(p.GetName(), project.CreateItem(ItemCode::Panel, group, p.GetName()));
        p.SetPath(groupPath, group);
        ASSERT_TRUE(p.SaveToDB(project));
    }

    Boundary DefaultBoundary()
    {
        Boundary t(&options);
        t.Absorption = 0.5f;
        t.Emission = 0.8f;
        return t;
    }

    // CurrentItemID is read straight after FindItem, while the project still stands on the item
    // found. Null means either that no such room exists or that its record does not load.
    std::unique_ptr<Room> LoadRoom(const QString &groupPath, const QString &name)
    {
        const qint32 group = project.GetOrCreateGroupPath(ItemCode::RoomGroup, groupPath, QLatin1Char('\\'));
        if (!project.FindItem(ItemCode::Room, group, name))
            return nullptr;
        auto room = std::make_unique<Room>(&options);
        room->SetNameAndID(name, project.CurrentItemID());
        if (!room->LoadFromRecord(project))
            return nullptr;
        return room;
    }

    ScopedProgramState m_state;
    TestLanguages langs;
    ScriptedPrompts prompts;
    // Must stay above project: members are built in declaration order, and project takes its path
    // from dir.path(). Destruction runs backwards, so project goes before the directory is
    // removed.
    QTemporaryDir dir;
    TProjektOptions options;
    TDataModuleForm project;
    qint32 buildingID = NoID;
};
