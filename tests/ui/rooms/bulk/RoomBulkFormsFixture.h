#pragma once

#include "app/dialogs/ModalRunner.h"
#include "core/ItemKinds.h"
#include "core/ProgramState.h"
#include "model/rooms/Room.h"
#include "storage/DataModuleForm.h"
#include "storage/ProgramOptions.h"
#include "support/TestSupport.h"
#include "ui/rooms/bulk/RoomBulkChangeForm.h"

#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

namespace {

// A project of rooms in two groups for the bulk-change dialogs, open as the
// program's project.
class RoomBulkFormsTest : public ::testing::Test {
protected:
    RoomBulkFormsTest() : project(dir.path() + QLatin1Char('/'), QStringLiteral("p.kxp"), true, ContainerKind::Project)
    {
        Program().Project = &project;
        Program().ProgramOptions = &options;
        ground = project.GetOrCreateGroupPath(ItemCode::RoomGroup, QStringLiteral("Földszint"), QLatin1Char('\\'));
        upper = project.GetOrCreateGroupPath(ItemCode::RoomGroup, QStringLiteral("Emelet"), QLatin1Char('\\'));
    }

    // A heated room whose load is worked out by hand: one outside wall of
    // 15 m2 at 0.4 W/(m2 K) facing south, -13 °C outside given in the room,
    // and 150 W of filtration; at 21 °C it needs 0.4 x 15 x 34 + 150 = 354 W.
    static Room WallRoom()
    {
        Room room;
        room.Heating.Temp = 21;
        room.Heating.IsOutSideTempVariable = 0;
        room.Heating.OutSideTemp = -13;
        room.Heating.Filtration.Mode = 3;
        room.Heating.Filtration.Power = 150;
        room.Area = 18;
        room.Height = 3;
        room.Boundaries.push_back(Wall(QStringLiteral("Fal"), 180));
        return room;
    }
    static Boundary Wall(const QString &name, qint16 compass, qint16 type = 0)
    {
        Boundary wall;
        wall.Type.Set(type);
        wall.Name = name;
        wall.NumOf = 1;
        wall.x = 5;
        wall.y = 3;
        wall.U = 0.4f;
        wall.Compass = compass;
        return wall;
    }

    void AddRoom(qint32 group, const QString &name, Room room)
    {
        project.BeginSession(QStringLiteral("add"));
        room.SetNameAndID(name, project.CreateItem(ItemCode::Room, group, name));
        room.SaveToDB(project);
        project.EndSession();
    }
    // Five rooms: three on the ground floor, two upstairs.
    void AddFiveRooms()
    {
        for (const char *name : {"Iroda 1", "Iroda 2", "Iroda 3"})
            AddRoom(ground, QString::fromUtf8(name), WallRoom());
        for (const char *name : {"Szoba 1", "Szoba 2"})
            AddRoom(upper, QString::fromUtf8(name), WallRoom());
    }
    Room LoadRoom(qint32 group, const QString &name)
    {
        Room room;
        EXPECT_TRUE(project.FindItem(ItemCode::Room, group, name)) << name.toStdString();
        room.SetNameAndID(name, project.CurrentItemID());
        room.LoadFromRecord(project);
        return room;
    }

    static QTreeWidgetItem *Node(QTreeWidget *tree, const QString &text)
    {
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->text(0) == text)
                return *it;
        ADD_FAILURE() << "no node " << text.toStdString();
        return nullptr;
    }
    // A double click on the node as the user gives it, Shift held or not.
    static void DoubleClick(TRoomBulkChangeForm &form, const QString &text, bool shift = false)
    {
        form.ItemView->setCurrentItem(Node(form.ItemView, text));
        form.ItemClick(shift ? Qt::ShiftModifier : Qt::NoModifier);
        form.ItemDblClick();
    }

    ScopedProgramState m_state;
    ScriptedPrompts prompts;
    QTemporaryDir dir;
    TDataModuleForm project;
    TProgramOptions options;
    qint32 ground = -1;
    qint32 upper = -1;
};

} // namespace
