// What a subsystem registers is the program state's: a state made for a
// while (a test's own) takes everything registered into it with it, and the
// state before it is as it was.

#include "app/catalogue/CatalogueServices.h"
#include "app/startup/MainCommands.h"
#include "app/startup/ShellServices.h"
#include "core/DBItem.h"
#include "core/ItemKinds.h"
#include "core/ProgramState.h"
#include "core/StringResources.h"
#include "model/buildings/BuildingSystem.h"
#include "model/rooms/RoomItemCalculate.h"
#include "storage/ContainerFileIO.h"
#include "storage/RecordCheck.h"

#include <algorithm>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Pairs an action that registers something with a question that tells whether it is there, one row
// for each kind of registration. The test takes every row through the same course: absent at
// first, present once registered inside a temporary program state, absent again when that state is
// gone. The rows share nothing but the current program state, so a new kind of registration is
// covered by adding a row.
struct RegistrationCase {
    const char *What;
    std::function<void()> Register;
    std::function<bool()> Registered;
};

bool FileStepHookInstalled()
{
    // SetFileStepHook() hands back the hook it replaces, so the question is asked by putting in an
    // empty hook and looking at what comes out. The hook has to be put back, or asking would
    // itself remove it.
    FileStepHook installed = SetFileStepHook({});
    // Taken before the move below, since a moved-from std::function has no specified content.
    const bool there = bool(installed);
    SetFileStepHook(std::move(installed));
    return there;
}

// Each question must answer no until its own row has registered something, hence the probe names.
// The record check row counts a non-empty text as yes: its check returns "x", and with no check
// registered the text must be empty.
const RegistrationCase RegistrationCases[] = {
    {"item kind",
     [] { RegisterDBItemKind(FactoryType::Material, [] { return static_cast<DBItem *>(nullptr); }); },
     [] { return FindDBItemMaker(FactoryType::Material) != nullptr; }},
    {"item dialog", [] { RegisterItemDialog(ItemCode::Material, [](DBItem &, QObject *) { return true; }); },
     [] {
         // The dialog is not looked up directly; its code is searched for in the list of
         // registered codes.
         const std::vector<qint16> codes = RegisteredItemDialogCodes();
         return std::find(codes.begin(), codes.end(), ItemCode::Material) != codes.end();
     }},
    {"record check",
     [] { RegisterProjectRecordCheck(60, QStringLiteral("Network"), [](const QByteArray &) { return QStringLiteral("x"); }); },
     [] { return !CheckProjectRecordBytes(60, QByteArray("\x01", 1)).isEmpty(); }},
    {"string template", [] { RegisterStringResource(99990, QStringLiteral("probe")); },
     [] { return StringResource(99990) == QStringLiteral("probe"); }},
    {"main window command",
     [] {
         MainCommand row;
         row.Name = QStringLiteral("ProbeAction");
         RegisterCommand(row);
     },
     [] { return FindMainCommand(QStringLiteral("ProbeAction")) != nullptr; }},
    {"tool dialog", [] { RegisterToolDialog(QStringLiteral("ProbeTool"), [](QWidget *) { return ToolDialogResult{}; }); },
     [] { return FindToolDialog(QStringLiteral("ProbeTool")) != nullptr; }},
    {"shell command", [] { RegisterShellCommand(QStringLiteral("ProbeShell"), [](TMainForm &) {}); },
     [] { return FindShellCommand(QStringLiteral("ProbeShell")) != nullptr; }},
    {"list window command",
     [] { RegisterCatalogueCommand(QStringLiteral("ProbeList"), [](TChildWinForm &) {}); },
     [] { return FindCatalogueCommand(QStringLiteral("ProbeList")) != nullptr; }},
    {"rooms' radiator calculation", [] { RoomCalculationHooks().Radiators = [](Room &) { return QStringList(); }; },
     [] { return bool(RoomCalculationHooks().Radiators); }},
    {"building systems' reader",
     [] { BuildingSystemHooks().Read = [](const BuildingStoredChunk &, qint16) { return nullptr; }; },
     [] { return bool(BuildingSystemHooks().Read); }},
    {"file step hook", [] { SetFileStepHook([](const QString &, FileStep) {}); }, FileStepHookInstalled},
};

TEST(RegistrationScopeTest, WhatAStateHoldsGoesWithItAndTheStateBeforeIsAsItWas)
{
    for (const RegistrationCase &c : RegistrationCases) {
        // All rows fail at the same lines, so the trace adds the row's name to the message.
        SCOPED_TRACE(c.What);
        // If the entry were there already, the later checks would prove nothing, so the test stops
        // here.
        ASSERT_FALSE(c.Registered());
        {
            // Everything registered until the closing brace goes into this state. The block is
            // needed because its end destroys the state and brings back the one before.
            ScopedProgramState state;
            c.Register();
            EXPECT_TRUE(c.Registered());
        }
        // Asked of the earlier state, which must not have received the registration.
        EXPECT_FALSE(c.Registered());
    }
}

} // namespace
