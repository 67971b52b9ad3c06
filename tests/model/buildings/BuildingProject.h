/*
 * Sets up a real project file in a temporary folder and fills it with buildings and rooms for
 * tests. New items go through Store; Save and SetParent find a stored building by name and write
 * over it, and Load reads one back with its name and ID set. Each write runs in a session of its
 * own, and parents must be stored before their parts, whose links need the parent's ID.
 */
#pragma once

#include "RoomReadCountingProject.h"
#include "model/buildings/Building.h"
#include "model/rooms/Room.h"

#include "core/ItemKinds.h"
#include "storage/DataModuleForm.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// A project file in a temporary folder with buildings and rooms stored in it.
class BuildingProject {
public:
    BuildingProject()
        : project(dir.path() + QLatin1Char('/'), QStringLiteral("p.kxp"), true, ContainerKind::Project)
    {
    }

    qint32 AddBuilding(const QString &name, qint32 parentID, float surface = 0, float volume = 0)
    {
        Building b;
        b.ParentBuildingID = parentID;
        b.OutsideSurface[2] = surface;
        b.Volume[2] = volume;
        return Store(ItemCode::Building, name, b);
    }
    qint32 AddRoom(const QString &name, qint32 buildingID, const QString &zone = QString())
    {
        Room r;
        r.BuildingRefID = buildingID;
        r.Zone = zone;
        return Store(ItemCode::Room, name, r);
    }
    qint32 AddRoom(const QString &name, Room &room) { return Store(ItemCode::Room, name, room); }
    qint32 AddBuilding(const QString &name, Building &building) { return Store(ItemCode::Building, name, building); }
    // Stores a changed building back under its name.
    void Save(Building &b)
    {
        project.BeginSession(QStringLiteral("save"));
        ASSERT_TRUE(project.FindItem(ItemCode::Building, NoID, b.GetName()));
        b.SaveToDB(project);
        project.EndSession();
    }
    // Rewrites a stored building's parent link, as a damaged file holds it.
    void SetParent(const QString &name, qint32 parentID)
    {
        ASSERT_TRUE(project.FindItem(ItemCode::Building, NoID, name));
        Building b;
        b.LoadFromRecord(project);
        b.ParentBuildingID = parentID;
        project.BeginSession(QStringLiteral("parent"));
        // Looked up again once the session is open, so that SaveToDB writes to the record just
        // found.
        ASSERT_TRUE(project.FindItem(ItemCode::Building, NoID, name));
        b.SaveToDB(project);
        project.EndSession();
    }
    Building Load(const QString &name)
    {
        Building b;
        EXPECT_TRUE(project.FindItem(ItemCode::Building, NoID, name));
        b.LoadFromRecord(project);
        b.SetNameAndID(name, project.CurrentItemID());
        return b;
    }

    // Must stay before project: members are built in this order and project takes its path from
    // dir. On destruction the project goes first, then its folder.
    QTemporaryDir dir;
    RoomReadCountingProject project;

private:
    qint32 Store(qint16 type, const QString &name, DBItem &item)
    {
        project.BeginSession(QStringLiteral("add"));
        // The ID exists only after this call, so the item gets name and ID between its creation
        // and its saving.
        const qint32 id = project.CreateItem(type, NoID, name);
        item.SetNameAndID(name, id);
        item.SaveToDB(project);
        project.EndSession();
        return id;
    }
};

