/*
 * Sets up a stored project for the zone dialog tests and gives them helpers to drive a form by its
 * object names. The constructor writes a building and its rooms into a project in a temporary
 * folder, then loads the building back into the house that tests pass to the dialogs. The global
 * program state points at the fixture's own project and options while a test runs, and the
 * destructor clears those pointers. The widget helpers record a test failure when a name or text
 * is not found.
 */
#pragma once

#include "core/ItemKinds.h"
#include "core/ProgramState.h"
#include "energy/certificate/BuildingZoneBridge.h"
#include "energy/zones/ZoneRecords.h"
#include "energy/zones/ZoneTypes.h"
#include "model/buildings/Building.h"
#include "model/rooms/Room.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjectContext.h"
#include "storage/ProjektOptions.h"
#include "platform/Registry.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

// A house of four rooms under the 2023 rules: "Nappali" (12.344 m2) and
// "Konyha" (10 m2) carry the zone mark "Földszint" and lie in the room
// group "Lakás\Földszint"; "Fürdő" (6 m2) has no zone mark; "Háló" (15 m2)
// carries "Emelet". Rooms are 2.5 m high. The building has its default
// zones: the heated, the cooled and one heat-balance zone, one
// usage-condition zone (the whole dwelling) and one certification unit.
class ZoneDialogFixture : public ::testing::Test {
protected:
    ZoneDialogFixture()
        : project(dir.path() + QLatin1Char('/'), QStringLiteral("p.kxp"), true, ContainerKind::Project)
    {
        // The settings the dialogs save go to the test's own folder.
        QStandardPaths::setTestModeEnabled(true);
        TRegistry::SetBaseFolder(settingsFolder.path());
        languages.Add(QStringLiteral("Magyar"), true, true,
                      {{"IDS_AREAMODE_TNM", "Közvetlen értékmegadással"},
                       {"IDS_AREAMODE_EKM", "A teljes épületrész"},
                       {"IDS_DAYINMONTHTABLEROW0", "Hónap"},
                       {"IDS_DAYINMONTHTABLEROW1", "Napok"},
                       {"IDS_TERMICZONECAPTION+0", "A fűtött zóna"},
                       {"IDS_TERMICZONECAPTION+2", "Hőegyensúly szerinti zóna"},
                       {"IDS_WRONGVALUE", "hibás érték"}});
        languages.Install();
        InstallBuildingZoneBridge();
        // Set before the default zones are made, as that call receives these options.
        options.Energetic.EPBDCalculationNorm = 8;
        Program().Project = &project;
        Program().ProjektOptions = &options;
        // The building is stored first because AddRoom writes its ID into each room.
        buildingID = Store(ItemCode::Building, NoID, QStringLiteral("Ház"), house);
        // The path is split at the backslash, so "Földszint" becomes a group inside "Lakás", and
        // its ID is what the rooms take.
        const qint32 group = project.GetOrCreateGroupPath(ItemCode::RoomGroup, QStringLiteral("Lakás\\Földszint"),
                                                          QLatin1Char('\\'));
        // The order of these calls fixes the indexes in roomIDs: 0 Nappali, 1 Konyha, 2 Fürdő, 3
        // Háló.
        AddRoom(QStringLiteral("Nappali"), group, QStringLiteral("Földszint"), 12.344f);
        AddRoom(QStringLiteral("Konyha"), group, QStringLiteral("Földszint"), 10);
        AddRoom(QStringLiteral("Fürdő"), NoID, QString(), 6);
        AddRoom(QStringLiteral("Háló"), NoID, QStringLiteral("Emelet"), 15);
        // LoadFromRecord gets no ID, so the building's record has to be found first. EXPECT is
        // used because a constructor cannot contain ASSERT.
        EXPECT_TRUE(project.FindItem(ItemCode::Building, NoID, QStringLiteral("Ház")));
        house.LoadFromRecord(project);
        house.SetNameAndID(QStringLiteral("Ház"), buildingID);
        // Runs after the rooms are stored, since it collects them from the project.
        house.CollectRooms(project);
        house.EnsureDefaultZones(&options);
    }
    ~ZoneDialogFixture() override
    {
        TRegistry::SetBaseFolder(QString());
        // The members are destroyed after this body, so the pointers are cleared while their
        // targets still exist.
        Program().Project = nullptr;
        Program().ProjektOptions = nullptr;
    }

    qint32 AddRoom(const QString &name, qint32 group, const QString &zone, float area)
    {
        Room r;
        r.BuildingRefID = buildingID;
        r.Zone = zone;
        r.Area = area;
        // For the two rooms marked "Földszint" this gives 22.344 * 2.5 = 55.86, the zone volume
        // the tests expect.
        r.GivedVolume = area * 2.5f;
        r.CalcFlags = Room::CalcHeating;
        const qint32 id = Store(ItemCode::Room, group, name, r);
        roomIDs << id;
        return id;
    }
    // Creates the record first, because the item needs the new ID before it is saved. The caller's
    // object keeps the name and ID given here.
    qint32 Store(qint16 type, qint32 group, const QString &name, DBItem &item)
    {
        project.BeginSession(QStringLiteral("add"));
        const qint32 id = project.CreateItem(type, group, name);
        item.SetNameAndID(name, id);
        item.SetPath(QString(), group);
        item.SaveToDB(project);
        project.EndSession();
        return id;
    }
    ProjectContext Context() { return {&project, &options, nullptr}; }

    template <class T>
    static T *Named(QWidget &form, const char *name)
    {
        // Searches all descendants for both the class and the object name. A miss fails the test
        // but does not stop it, and the caller gets null.
        T *control = form.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    static QRadioButton *RadioItem(QWidget &form, const char *group, int index)
    {
        // Only direct children count, so the index is the button's position among the group box's
        // own radio buttons.
        const QList<QRadioButton *> items =
            Named<QGroupBox>(form, group)->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
        EXPECT_LT(index, items.size());
        return index < items.size() ? items[index] : nullptr;
    }
    // The first node of the tree with that text.
    static QTreeWidgetItem *Node(QWidget &form, const char *tree, const QString &text)
    {
        // Visits a parent before its children and compares column 0 only.
        for (QTreeWidgetItemIterator it(Named<QTreeWidget>(form, tree)); *it; ++it)
            if ((*it)->text(0) == text)
                return *it;
        ADD_FAILURE() << "no node " << text.toStdString();
        return nullptr;
    }
    // Selects the node and double-clicks it, as the user does.
    static void DoubleClick(QWidget &form, const char *tree, const QString &text)
    {
        QTreeWidget *view = Named<QTreeWidget>(form, tree);
        QTreeWidgetItem *node = Node(form, tree, text);
        // Emitting the signal by hand moves no selection, so the current item is set first.
        view->setCurrentItem(node);
        emit view->itemDoubleClicked(node, 0);
    }
    static Qt::CheckState StateOf(QWidget &form, const char *tree, const QString &text)
    {
        QTreeWidgetItem *node = Node(form, tree, text);
        // A missing node reads as unchecked, but Node has already failed the test, so an expected
        // Unchecked cannot hide it.
        return node ? node->checkState(0) : Qt::Unchecked;
    }

    QTemporaryDir settingsFolder;
    ScopedProgramState m_state;
    TestLanguages languages;
    ScriptedPrompts prompts;
    // Must stay above project, whose constructor takes this folder's path.
    QTemporaryDir dir;
    TDataModuleForm project;
    TProjektOptions options;
    Building house;
    qint32 buildingID = NoID;
    QList<qint32> roomIDs;
};
