// The consistency checker over the fixture project: its cross-check kinds and
// thresholds, the queries, the lazy collection steps, the recalculation of
// rounds, the error list with its kind tree, rows and items, and the room
// tree and field list of the round dialog.

#include "CheckerTestKinds.h"

#include "app/checker/GlobalMessages.h"
#include "app/checker/TitleResource.h"
#include "core/ItemKinds.h"
#include "core/ListHeaderFormat.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "model/rooms/Room.h"
#include "platform/Registry.h"
#include "storage/ContainerFormat.h"
#include "storage/ContainerHooks.h"
#include "storage/DataModuleForm.h"
#include "support/TestSupport.h"

#include <algorithm>

#include <QComboBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

// GoogleTest finds this overload by argument-dependent lookup, because QString lives in the global
// namespace, so a failed comparison prints readable text. It has to stay outside the unnamed
// namespace below: that lookup would not find it there.
static void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Each test gets a new fixture object, but C refers to the one checker that GlobalMessages()
// returns, so its state would pass from test to test. The constructor and the destructor therefore
// both replace it with an empty one. The destructor body runs before the members go, and the
// members go in reverse order of declaration.
class CheckerTest : public ::testing::Test {
    // What the test installs goes away with it.
    ScopedProgramState m_programState;

protected:
    CheckerTest()
    {
        // Nothing of a test reaches the user's own settings.
        QStandardPaths::setTestModeEnabled(true);
        // The base folder lies in m_settings, which lives as long as the fixture. The destructor
        // changes it again before that directory is removed, so the registry does not keep
        // pointing at a deleted folder.
        TRegistry::SetBaseFolder(m_settings.path());
        m_languages.Add(QStringLiteral("Magyar"), true, true,
                        {{"IDS_SSCREATE", "Create "},
                         {"IDS_SSDELETEITEM", "Delete "},
                         {"IDS_PRINTCATEGORY+3", "Rooms"}});
        m_languages.Install();
        m_project = std::make_unique<TDataModuleForm>(m_dir.path() + QLatin1Char('/'), QStringLiteral("p.kxp"), true,
                                                      ContainerKind::Project);
        // Fills the new container from the XML description and returns the ID given to each named
        // item. The tests ask for IDs through Id() because the numbers are assigned while the
        // project is built.
        m_ids = BuildCheckerProject(*m_project, QStringLiteral(KV_TEST_DATA "/shellparts/checker-project.xml"));
        // The checker gets its project from the program state, not as an argument. Setting this to
        // null is how a later test shows what happens without a project.
        Program().Project = m_project.get();
        C = TGlobalMessages();
        // The counter is cleared after the fixture is built, so that the counts the tests compare
        // contain just the loads that the checker causes.
        TestItemLoads = 0;
    }
    ~CheckerTest() override
    {
        // Entries of the error list may hold addresses of a test's local variables in GraphObject.
        // Those variables are gone by now, so the list must not outlive the test.
        C = TGlobalMessages();
        TRegistry::SetBaseFolder(QString());
    }

    // map::at throws for a name the fixture does not hold, so a misspelt name ends the test
    // instead of passing for ID 0.
    qint32 Id(const char *name) const { return m_ids.at(QString::fromLatin1(name)); }

    // The program's Hungarian texts, and the checker with the fixture's
    // sums and entries cleared, for a test to register its own.
    void StartWithoutSums()
    {
        // An ASSERT leaves just this helper, not the test that called it. Callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_TRUE(SelectShippedLanguage(QStringLiteral("Magyar.xml"), QStringLiteral("Magyar")));
        // The collection runs before the clearing, so its steps count as done. The vectors are
        // then emptied without touching DoneFlags, and a test that sets the flags itself can run
        // the cross-check over its own entries without the fixture's being loaded again.
        C.CollectMissing();
        C.RoomSums.clear();
        C.RoomFields.clear();
        C.RoundFields.clear();
        C.OneTubeRadiators.clear();
        C.Errors.clear();
    }

    // The error list as kind|type|name|path|text.
    QStringList ErrorLines() const
    {
        QStringList lines;
        // The kind and type are put in first, then the three texts with one arg() call. That call
        // replaces its places in a single pass, so a percent sign followed by a digit in a name or
        // path is not taken for a place to fill.
        for (const TGlobalErrorItem &e : C.Errors)
            lines << QStringLiteral("%1|%2|%3|%4|%5").arg(e.Kind).arg(e.ItemType).arg(e.Name, e.Path, e.Text);
        return lines;
    }

    // A stored item of a test kind, loaded.
    template <typename Kind>
    void Load(qint16 type, qint32 group, const QString &name, Kind &item)
    {
        // FindItem makes the record the project's current one, and both CurrentItemID and
        // LoadFromRecord work on that current record, so nothing may move the project in between.
        // If the item is missing, the helper returns early and leaves the item as the caller made
        // it.
        ASSERT_TRUE(m_project->FindItem(type, group, name));
        item.SetNameAndID(name, m_project->CurrentItemID());
        item.SetPath(QString(), group);
        ASSERT_TRUE(item.LoadFromRecord(*m_project));
    }
    // Compares names exactly and returns the group of the first match in the container's listing
    // order, or NoID if no item of the type has the name. Fixture names must therefore be unique
    // within a type for the result to be clear.
    qint32 FindGroupOf(qint16 type, const char *name)
    {
        QList<Reference> refs;
        m_project->ListItems(type, refs);
        for (const Reference &r : refs)
            if (r.Name == QString::fromLatin1(name))
                return r.GroupID;
        return NoID;
    }
    // Reads the counter from the stored record into a new object, not from a round in memory. A
    // calculation whose result was not saved is therefore not counted, which is what the test of
    // the failing round relies on.
    qint32 Calculations(const char *name)
    {
        TestFloorHeatingRound round;
        Load(ItemCode::FloorHeatingRound, FindGroupOf(ItemCode::FloorHeatingRound, name), QString::fromLatin1(name),
             round);
        return round.Calculations;
    }

    // In the container's order: the top level (FH-3) before the groups.
    const QStringList FixtureErrors = {
        QStringLiteral("2|43|FH-3||Ground floor\\Living [2]"),
        QStringLiteral("2|43|FH-2|Circuits\\|Ground floor\\Living [2]"),
        QStringLiteral("1|43|FH-3||[5]"),
        QStringLiteral("1|43|FH-2|Circuits\\|[0]"),
        QStringLiteral("4|45|OT-1|Risers\\|22<->24"),
        QStringLiteral("3|45|OT-1|Risers\\|-"),
    };

    QTemporaryDir m_settings;
    TestLanguages m_languages;
    ScriptedPrompts m_prompts;
    TestKindsRegistration m_kinds;
    // Declared before m_project, so it is destroyed after it: the container is closed while its
    // directory still exists.
    QTemporaryDir m_dir;
    std::unique_ptr<TDataModuleForm> m_project;
    std::map<QString, qint32> m_ids;
    TGlobalMessages &C = GlobalMessages();
};

// In the expected lines kind 1 is a round's field that the room lacks, kind 2 an over-used field,
// kind 3 a radiator whose room is missing and kind 4 a radiator whose temperature differs from its
// room's. For kind 4 the left figure is the one stored with the radiator: 22<->24 means it was
// calculated for 22 while the room now has 24.
TEST_F(CheckerTest, CrossCheckFindsEachKindOfBrokenLink)
{
    C.CollectMissing();
    // Living's first field is over-used by 0.0009 m2 only: no entry. Its
    // second, over-used by 0.0011 m2, names both rounds with the field
    // number plus one; a missing field shows the stored number; the
    // electric field of the kitchen is none of the checker's fields.
    EXPECT_EQ(ErrorLines(), FixtureErrors);
    // These entries come from stored items, not from a calculated network, so they carry no graph
    // object that a dialog could open.
    for (const TGlobalErrorItem &e : C.Errors) {
        EXPECT_EQ(e.GraphKind, TGlobalErrorItem::GraphNone);
        EXPECT_EQ(e.GraphObject, nullptr);
    }
    EXPECT_EQ(C.Errors[0].GroupID, 0);
    EXPECT_EQ(C.Errors[1].GroupID, FindGroupOf(ItemCode::FloorHeatingRound, "FH-2"));
    // The six low bits are the finished steps. With them set, a further CollectMissing finds
    // nothing to do until one of them is cleared.
    EXPECT_EQ(C.DoneFlags, 0x3F);
    EXPECT_TRUE(C.HasErrors());
}

TEST_F(CheckerTest, AFieldIsOverUsedOnlyBeyondAThousandthOfASquareMetre)
{
    // The full run comes first, so the list holds the fixture's six entries when the first case
    // begins. That case expects none, which also shows that the cross-check empties the list when
    // no network is shown.
    C.CollectMissing();
    struct Case {
        float Second;
        bool Reported;
    };
    // The field has 10 m2; the first round takes 6.
    for (const Case &c : {Case{3.9f, false}, Case{4.0f, false}, Case{4.0005f, false}, Case{4.00099f, false},
                          Case{4.0012f, true}, Case{5.0f, true}}) {
        C.RoomFields.clear();
        C.RoundFields.clear();
        C.OneTubeRadiators.clear();
        // The room has ID 1 and its field index 0 has 10 m2. The two calls below let rounds 7 and
        // 8 take area from that same field: the third argument is the room, the one before the
        // area is the field index.
        C.AddRoomField(1, 0, QStringLiteral("R"), QString(), 0, 10.0f);
        C.AddRoundField(7, 0, 1, QStringLiteral("A"), QString(), 0, 6.0f);
        C.AddRoundField(8, 0, 1, QStringLiteral("B"), QString(), 0, c.Second);
        // The hand-made entries are declared collected and CrossChecked is left out, so the next
        // CollectMissing compares them without reading the rooms and rounds of the fixture in
        // their place.
        C.DoneFlags = TGlobalMessages::RoomsCollected | TGlobalMessages::RoundFieldsCollected
                      | TGlobalMessages::OneTubeCollected | TGlobalMessages::OneTubeSummed;
        C.CollectMissing();
        // One over-used field gives an entry for each round on it, hence two. With 4.00099 the sum
        // is 10.00099, which is 0.00099 over and tolerated; with 4.0012 it is 10.0012, which is
        // 0.0012 over and reported.
        EXPECT_EQ(C.Errors.size(), c.Reported ? 2u : 0u) << c.Second;
        // The used area is the plain sum, also when it exceeds the field: with 5.0 it is 11, not
        // cut down to 10.
        EXPECT_NEAR(C.UsedFieldArea(1, 0), 6.0f + c.Second, 1e-5);
    }
}

// A room a circuit feeds whose floor heating gives less than the room needs
// of it (its heat loss less its radiators and one-pipe radiators) is named
// under each circuit that feeds it, with both figures in whole watts.
TEST_F(CheckerTest, ARoomItsCircuitsLeaveBelowItsNeedIsNamedWithBothFigures)
{
    ASSERT_NO_FATAL_FAILURE(StartWithoutSums());
    C.AddRoomSum(1, 0, QString::fromUtf8("Fürdőszoba"), QString::fromUtf8("Földszint\\"), 24, 641.2f, QString());
    // The second argument is the index in the room's power array: 0 heat load, 1 radiators, 2
    // one-pipe radiators, 3 floor heating. This room needs 641.2 W and gets 610 W, so it is short
    // by 31.2 W.
    C.AddRoomPower(1, 3, 610);
    // Covered with its radiator and a one-pipe radiator; short by 0.4 W only.
    C.AddRoomSum(2, 0, QStringLiteral("Nappali"), QString(), 20, 1500, QString());
    // Of the 1500 W, the radiator gives 400 and the one-pipe radiator added below 300, which
    // leaves 800 W for the floor. It gives 799.6 W, and a shortfall of 0.4 W must not be reported.
    C.AddRoomPower(2, 1, 400);
    C.AddRoomPower(2, 3, 799.6f);
    C.AddRoomSum(3, 0, QStringLiteral("Konyha"), QString(), 20, 900, QString());
    C.AddRoomPower(3, 3, 650);
    // Each room gets a field 0 of 10 m2, and the rounds below take exactly 10 from each. Without
    // these fields, or with more area taken, kinds 1 or 2 would join the entries expected here.
    for (qint32 room : {1, 2, 3})
        C.AddRoomField(room, 0, QStringLiteral("R"), QString(), 0, 10);
    C.AddRoundField(7, 0, 1, QStringLiteral("K2"), QString(), 0, 5);
    // The same round takes the field a second time, 5 and 5 m2. The room must still be named once
    // under K2, not once for each of the round's entries.
    C.AddRoundField(7, 0, 1, QStringLiteral("K2"), QString(), 0, 5);
    C.AddRoundField(8, 0, 2, QStringLiteral("K1"), QString(), 0, 10);
    C.AddRoundField(8, 0, 3, QStringLiteral("K1"), QString(), 0, 10);
    // Its temperature of 20 equals the room's, so no temperature entry appears.
    C.AddOneTubeRadiator(9, 0, 2, QStringLiteral("OT"), QString(), 20, 300);
    // OneTubeSummed is left out on purpose: the summing step has to run to bring the 300 W of the
    // one-pipe radiator into room 2. Without them that room would need 1100 W from its floor and
    // would be named under K1 too.
    C.DoneFlags = TGlobalMessages::RoomsCollected | TGlobalMessages::RoundFieldsCollected |
                  TGlobalMessages::OneTubeCollected;
    C.CollectMissing();
    const QString bath = QString::fromUtf8("Földszint\\Fürdőszoba: a padlófűtése 610 W-ot ad, a helyiség 641 W-ot "
                                           "igényel tőle");
    const QString kitchen = QString::fromUtf8("Konyha: a padlófűtése 650 W-ot ad, a helyiség 900 W-ot igényel tőle");
    EXPECT_EQ(C.RoundRoomShortfalls(7), QStringList{bath});
    EXPECT_EQ(C.RoundRoomShortfalls(8), QStringList{kitchen});
    const QString kind = QString::number(TGlobalMessages::RoundRoomShortKind);
    EXPECT_EQ(ErrorLines(), (QStringList{kind + QStringLiteral("|43|K2||") + bath,
                                         kind + QStringLiteral("|43|K1||") + kitchen}));
    // The name of the kind is the text by itself, without the category path that ErrorKindText
    // returns in the next test.
    EXPECT_EQ(TGlobalMessages::ErrorKindName(TGlobalMessages::RoundRoomShortKind),
              QString::fromUtf8("Igénye alatt fűtött helyiség"));
}

// A room whose own radiators give less than it needs of them (its heat load
// less what its floor heating gives) is named, its entry giving both figures
// in whole watts and the temperatures the radiators' output holds at; a room they
// cover, one short by less than half a watt and one without radiators are
// not.
TEST_F(CheckerTest, ARoomItsRadiatorsLeaveBelowItsNeedIsNamedWithTheirTemperatures)
{
    // Clears the fixture's sums, so the rooms made below are the ones that are compared.
    ASSERT_NO_FATAL_FAILURE(StartWithoutSums());
    const auto radiator = [](float power, float forward, float backward) {
        Radiator r;
        r.Power = power;
        r.ForwardTemperature = forward;
        r.BackwardTemperature = backward;
        return r;
    };
    const auto room = [](const char *name, qint32 id, float load) {
        auto made = std::make_unique<Room>();
        made->SetNameAndID(QString::fromUtf8(name), id);
        made->Heating.Power = load;
        // Sized, so that the only entries are the radiators' ones.
        made->Area = 20;
        made->Height = 2.7f;
        return made;
    };
    std::vector<std::unique_ptr<Room>> rooms;
    // 1330 W are needed and 845 W given, with no floor heating to lower the need: the one room of
    // the four that must be named.
    rooms.push_back(room("Nappali", 11, 1330));
    rooms.back()->Radiators = {radiator(845, 70, 50)};
    rooms.push_back(room("Konyha", 12, 900));
    rooms.back()->Radiators = {radiator(600, 70, 50)};
    rooms.back()->Fields.resize(1);
    rooms.back()->Fields[0].Usage = 1;
    // The floor's 310 W lower what is asked of the radiators from 900 to 590 W, and their 600 W
    // cover that. Compared with the whole heat load they would be 300 W short.
    rooms.back()->Fields[0].Heating.Power = 310;
    rooms.push_back(room("Fürdőszoba", 13, 641.2f));
    // 400 and 241 W make 641 against a need of 641.2 W, short by 0.2 W and so under the half watt
    // that counts.
    rooms.back()->Radiators = {radiator(400, 90, 70), radiator(241, 70, 50)};
    // No radiators at all: 500 W are uncovered, but there is no radiator output that could be
    // called too small.
    rooms.push_back(room("Előszoba", 14, 500));
    // The rooms enter their own sums here, so this test covers the way from a Room object to the
    // entry, where the test before filled the checker's sums directly.
    for (const std::unique_ptr<Room> &r : rooms)
        r->RegisterSums(C, QString::fromUtf8("Földszint\\"));
    C.DoneFlags = TGlobalMessages::RoomsCollected | TGlobalMessages::RoundFieldsCollected |
                  TGlobalMessages::OneTubeCollected;
    C.CollectMissing();
    QStringList named;
    // Picks the entries by the full category path, which also checks that the kind's text places
    // it under the radiators. Entries of other kinds are passed over.
    for (const TGlobalErrorItem &e : C.Errors)
        if (TGlobalMessages::ErrorKindText(e.Kind) ==
            QString::fromUtf8("Helyiségkapcsolatok\\Radiátorok\\Radiátorokkal igénye alatt fűtött helyiség"))
            named << QStringLiteral("%1|%2|%3|%4").arg(e.ItemType).arg(e.Name, e.Path, e.Text);
    EXPECT_EQ(named, QStringList{QString::fromUtf8("35|Nappali|Földszint\\|A radiátorok 845 W-ot adnak 70/50 °C-on, a "
                                                   "helyiség 1330 W-ot igényel tőlük")});
    // Its kind has a node of its own in the error window's tree, apart
    // from the floor heating's rooms below their need.
    QTreeWidget tree;
    C.BuildKindTree(&tree);
    QStringList kinds;
    // Category nodes hold no value in the user role; a valid value marks a node that stands for a
    // kind.
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).isValid())
            kinds << QString::number((*it)->data(0, Qt::UserRole).toInt());
    EXPECT_TRUE(kinds.contains(QString::number(TGlobalMessages::RadiatorRoomShortKind))) << kinds.join(' ').toStdString();
    EXPECT_TRUE(kinds.contains(QString::number(TGlobalMessages::RoundRoomShortKind)));

    // Two radiators at other temperatures each: both pairs are named.
    rooms[2]->Heating.Power = 700;
    // The sums and the list are emptied so that the one room registered next stands alone and the
    // single expected entry can be no leftover.
    C.RoomSums.clear();
    C.Errors.clear();
    rooms[2]->RegisterSums(C, QString());
    // Just the cross-check is opened again; the collecting steps stay done and leave the room
    // registered above in place. The cast brings the complement, which is an int after promotion,
    // back to the width of the flags. At 700 W the room's 641 W are now 59 W short.
    C.DoneFlags &= quint16(~TGlobalMessages::CrossChecked);
    C.CollectMissing();
    ASSERT_EQ(C.Errors.size(), 1u);
    EXPECT_EQ(C.Errors[0].Name, QString::fromUtf8("Fürdőszoba"));
    EXPECT_EQ(C.Errors[0].Text, QString::fromUtf8("A radiátorok 641 W-ot adnak 90/70 °C, 70/50 °C-on, a helyiség 700 W-ot "
                                                  "igényel tőlük"));
}

TEST_F(CheckerTest, QueriesAnswerFromTheCollectedSums)
{
    // Nothing has been collected yet in this test: the first query has to run the collection
    // itself. A room without one-pipe radiators and an unknown ID both answer 0, so a caller
    // cannot tell them apart by this value.
    EXPECT_FLOAT_EQ(C.RoomSum(Id("Living")), 350);
    EXPECT_FLOAT_EQ(C.RoomSum(Id("Bath")), 150);
    EXPECT_FLOAT_EQ(C.RoomSum(Id("Hall")), 0);
    EXPECT_FLOAT_EQ(C.RoomSum(999), 0);
    const auto found = std::find_if(C.RoomSums.begin(), C.RoomSums.end(),
                                    [](const TRoomSumItem &r) { return r.Name == QStringLiteral("Living"); });
    // Must stop the test if the room is missing, since the next line dereferences the iterator.
    ASSERT_NE(found, C.RoomSums.end());
    const TRoomSumItem &living = *found;
    EXPECT_EQ(living.Path, QStringLiteral("Ground floor\\"));
    // The third figure, 350, is the one that RoomSum returned above: that query gives the one-pipe
    // radiators' share, not the room's total.
    EXPECT_EQ(std::vector<float>(living.Power, living.Power + 4), (std::vector<float>{1500, 400, 350, 900}));

    EXPECT_EQ(C.RoomIDByName(QStringLiteral("Bath")), Id("Bath"));
    // Names are compared with case, so "bath" is not the room "Bath".
    EXPECT_EQ(C.RoomIDByName(QStringLiteral("bath")), NoID);
    EXPECT_EQ(C.RoomIDByName(QStringLiteral("Cellar")), NoID); // deleted
    EXPECT_EQ(C.RoomName(Id("Hall")), QStringLiteral("Hall"));
    EXPECT_FLOAT_EQ(C.RoomTemperature(Id("Bath")), 24);
    EXPECT_FLOAT_EQ(C.RoomTemperature(999), 0);
    EXPECT_EQ(C.RoomDisplayText(Id("Bath")), QStringLiteral("Ground floor\\East\\Bath"));
    EXPECT_EQ(C.RoomDisplayText(Id("Hall")), QStringLiteral("Hall"));
    EXPECT_EQ(C.RoomDisplayText(999), QString());

    // The query gives the raw sum, 0.0009 m2 over the field's 10, although the cross-check
    // tolerates that excess. The tolerance belongs to the check, not to the area.
    EXPECT_NEAR(C.UsedFieldArea(Id("Living"), 0), 10.0009, 1e-5);
    // The field has 4 m2 and rounds take 2.5, so 1.5 are left.
    EXPECT_FLOAT_EQ(C.FreeFieldArea(Id("Bath"), 0), 1.5f);
    EXPECT_FLOAT_EQ(C.FreeFieldArea(Id("Kitchen"), 0), 0); // electric: not a field of the checker
    EXPECT_FLOAT_EQ(C.UsedFieldArea(Id("Bath"), 5), 0);
    // A room with its fields used up and a room without fields both answer false; Bath, with 1.5
    // m2 left, answers true.
    EXPECT_FALSE(C.RoomHasFreeFieldArea(Id("Living")));
    EXPECT_FALSE(C.RoomHasFreeFieldArea(Id("Dining")));
    EXPECT_TRUE(C.RoomHasFreeFieldArea(Id("Bath")));
    EXPECT_FALSE(C.RoomHasFreeFieldArea(Id("Hall")));

    QStringList names{QStringLiteral("AHU-2")};
    // The names are appended to what the caller's list holds already; the list is not cleared and
    // not sorted.
    C.AddVentilationNames(names);
    EXPECT_EQ(names, (QStringList{QStringLiteral("AHU-2"), QStringLiteral("AHU-1")}));
}

TEST_F(CheckerTest, StepsRunOnlyWhenTheirKindWasInvalidated)
{
    C.CollectMissing();
    // Five rooms, four floor heating rounds and one one-pipe round, each loaded once. The cases
    // below take this sum apart by kind.
    EXPECT_EQ(TestItemLoads, 5 + 4 + 1);
    C.CollectMissing();
    EXPECT_EQ(TestItemLoads, 10);

    struct Case {
        qint16 FactoryType;
        int Loads;
    };
    for (const Case &c : {Case{FactoryType::Consumer, 0}, Case{FactoryType::Building, 0},
                          Case{FactoryType::FloorHeatingRound, 4}, Case{FactoryType::OneTubeRound, 1},
                          Case{FactoryType::Room, 5}}) {
        TestItemLoads = 0;
        // The list is emptied directly, which leaves the flags alone. If it is still empty after
        // CollectMissing, the cross-check did not run, so the list serves as the sign for it.
        C.Errors.clear();
        C.InvalidateType(c.FactoryType);
        C.CollectMissing();
        // A changed kind reloads its own items alone: 4 loads for the floor heating rounds, 1 for
        // the one-pipe round, 5 for the rooms. Consumers and buildings cost no load.
        EXPECT_EQ(TestItemLoads, c.Loads) << c.FactoryType;
        // Every kind the checker ties together runs the cross-check again.
        EXPECT_EQ(C.Errors.empty(), c.Loads == 0) << c.FactoryType;
    }
    TestItemLoads = 0;
    C.ResetAll();
    C.CollectMissing();
    EXPECT_EQ(TestItemLoads, 10);

    // Emptied by the network calculation, the list is not refilled until
    // something changes.
    C.ClearErrors();
    C.CollectMissing();
    EXPECT_FALSE(C.HasErrors());
    C.ResetRoundFlags();
    C.CollectMissing();
    EXPECT_EQ(ErrorLines(), FixtureErrors);

    // Without a project nothing is collected; answers come from before.
    Program().Project = nullptr;
    // The steps are marked as open, but the data collected earlier is kept: the query below still
    // finds Bath although no project can be read.
    C.ResetAll();
    TestItemLoads = 0;
    C.CollectMissing();
    EXPECT_EQ(TestItemLoads, 0);
    EXPECT_EQ(C.RoomIDByName(QStringLiteral("Bath")), Id("Bath"));
    // With neither a project nor earlier data, the queries answer NoID and 0.
    TGlobalMessages empty;
    EXPECT_EQ(empty.RoomIDByName(QStringLiteral("Bath")), NoID);
    EXPECT_FLOAT_EQ(empty.RoomSum(Id("Bath")), 0);
}

TEST_F(CheckerTest, ARadiatorKeepsItsOldRoomTemperatureUntilItsRoundIsRecalculated)
{
    C.CollectMissing();
    TestRoom living;
    const qint32 ground = FindGroupOf(ItemCode::Room, "Living");
    Load(ItemCode::Room, ground, QStringLiteral("Living"), living);
    // The change goes straight into the stored room, past the checker, which learns of it by
    // InvalidateType below. The radiator still holds the 20 it was calculated for, so the entry
    // reads 20<->21.
    living.Temperature = 21;
    ASSERT_TRUE(m_project->FindItem(ItemCode::Room, ground, QStringLiteral("Living")));
    living.SaveToDB(*m_project);
    C.InvalidateType(FactoryType::Room);
    C.CollectMissing();
    EXPECT_TRUE(ErrorLines().contains(QStringLiteral("4|45|OT-1|Risers\\|20<->21")));

    C.RecalculateOneTubeRounds();
    // The recalculation stores the round anew, while the radiators the checker has collected still
    // hold the old temperatures. Clearing the flags makes it read them again.
    C.ResetOneTubeFlags();
    C.CollectMissing();
    QStringList expected = FixtureErrors;
    // The entry for the missing room stays, since a recalculation has no room to take a
    // temperature from.
    expected.removeAt(4); // Bath's radiator took 24 as well
    EXPECT_EQ(ErrorLines(), expected);
    TestOneTubeRound round;
    Load(ItemCode::OneTubeRound, FindGroupOf(ItemCode::OneTubeRound, "OT-1"), QStringLiteral("OT-1"), round);
    // One calculation for the whole round, though it has three radiators and two of them changed
    // temperature.
    EXPECT_EQ(round.Calculations, 1);
}

TEST_F(CheckerTest, RoundsAreRecalculatedAndStoredWhenTheirCalculationSucceeds)
{
    // Works through the stored rounds and saves each one whose calculation succeeds, so the
    // counters read back below come from the records.
    C.RecalculateFloorHeatingRounds();
    EXPECT_EQ(Calculations("FH-1"), 1);
    EXPECT_EQ(Calculations("FH-3"), 1);
    EXPECT_EQ(Calculations("FH-4"), 0); // failed: not stored

    // Only the rounds that use the marked field.
    C.CollectMissing();
    // Marks the collected entries that use this field, which is why the collection has to run
    // before it. FH-1 and FH-2 take Living's first field and go from 1 to 2; FH-3 uses the second
    // field and stays at 1.
    C.MarkRoundsOfField(Id("Living"), 0);
    C.RecalculateMarkedRounds();
    EXPECT_EQ(Calculations("FH-1"), 2);
    EXPECT_EQ(Calculations("FH-2"), 2);
    EXPECT_EQ(Calculations("FH-3"), 1);
    EXPECT_EQ(C.DoneFlags, 0x3F);
    // No mark may remain, or the next call would calculate these rounds once more.
    for (const FHRoundFieldsArrayItem &entry : C.RoundFields)
        EXPECT_EQ(entry.Recalculate, 0);
}

TEST_F(CheckerTest, TheRoundBeingEditedRegistersItselfAgain)
{
    C.CollectMissing();
    TestFloorHeatingRound fh3;
    Load(ItemCode::FloorHeatingRound, 0, QStringLiteral("FH-3"), fh3);
    // The change is made in memory and not saved, as while a dialog is open. The checker has to
    // count with this value and not with the stored one.
    fh3.Fields[0].Area = 1;
    C.RemoveRoundFieldEntries(fh3.GetID(), fh3);
    // Of the 8 m2, 6 are now taken: the 1 m2 set here and 5 m2 by the other round, FH-2. So 2 are
    // free, where the field was over-used before.
    EXPECT_FLOAT_EQ(C.FreeFieldArea(Id("Living"), 1), 2.0f);
    int entries = 0;
    for (const FHRoundFieldsArrayItem &entry : C.RoundFields)
        if (entry.RoundID == fh3.GetID())
            ++entries;
    // The round has two fields and keeps two entries: the old ones were replaced. Were they left
    // in place, its area would count twice.
    EXPECT_EQ(entries, 2);

    TestOneTubeRound ot;
    Load(ItemCode::OneTubeRound, FindGroupOf(ItemCode::OneTubeRound, "OT-1"), QStringLiteral("OT-1"), ot);
    // This is Bath's radiator. After the round has registered again, Bath's sum must fall from 150
    // to 0 while Living keeps its 350, so the sums are rebuilt together with the entries.
    ot.Radiators.removeAt(1);
    C.RemoveRadiatorEntries(ot.GetID(), ot);
    EXPECT_FLOAT_EQ(C.RoomSum(Id("Bath")), 0);
    EXPECT_FLOAT_EQ(C.RoomSum(Id("Living")), 350);
    ASSERT_EQ(C.OneTubeRadiators.size(), 2u);
    EXPECT_EQ(C.OneTubeRadiators[0].Path, QStringLiteral("Risers\\"));
}

TEST_F(CheckerTest, TheErrorListKeepsOneEntryPerProblemAndSeparatesTheNetworkKinds)
{
    // Serves by its address alone: the error list stores and compares the pointer. The seven calls
    // below hold two repeats, so five entries remain; the same consumer with a null object is an
    // entry of its own.
    const int graph = 0;
    C.AddError(5, 47, 1, QStringLiteral("C1"), QString(), QString());
    C.AddError(5, 47, 1, QStringLiteral("C1"), QString(), QString());
    C.AddError(15, 47, 1, QStringLiteral("C1"), QString(), QString(), TGlobalErrorItem::GraphConsumer, &graph);
    C.AddError(15, 47, 1, QStringLiteral("C1"), QString(), QString(), TGlobalErrorItem::GraphConsumer, &graph);
    C.AddError(15, 47, 1, QStringLiteral("C1"), QString(), QString(), TGlobalErrorItem::GraphConsumer, nullptr);
    C.AddError(11, 53, 1, QStringLiteral("P1"), QString(), QString());
    C.AddError(12, 57, 1, QStringLiteral("D1"), QString(), QString());
    EXPECT_EQ(C.Errors.size(), 5u);

    // While a calculated network is shown the cross-check keeps its entries,
    // those of its graph's structure (an unconnected consumer, a point) too.
    C.NetworkShown = [] { return true; };
    C.CollectMissing();
    QStringList lines = ErrorLines();
    EXPECT_EQ(lines.size(), 5 + int(FixtureErrors.size()));
    EXPECT_EQ(lines.mid(0, 5), (QStringList{QStringLiteral("5|47|C1||"), QStringLiteral("15|47|C1||"),
                                            QStringLiteral("15|47|C1||"), QStringLiteral("11|53|P1||"),
                                            QStringLiteral("12|57|D1||")}));
    // Removes the five network entries and leaves those of the cross-check, whose kinds run from 1
    // to 4.
    C.RemoveNetworkErrors();
    EXPECT_EQ(ErrorLines(), FixtureErrors);
    // Otherwise it starts from an empty list.
    C.NetworkShown = nullptr;
    // The entry is added to show that it disappears: once the flags are reset and no network is
    // shown, the cross-check empties the list first.
    C.AddError(20, 51, 1, QStringLiteral("S1"), QString(), QString());
    C.ResetAll();
    C.CollectMissing();
    EXPECT_EQ(ErrorLines(), FixtureErrors);
    C.AddError(20, 51, 1, QStringLiteral("S1"), QString(), QString());
    C.RemoveNonNetworkErrors();
    EXPECT_EQ(ErrorLines(), QStringList{QStringLiteral("20|51|S1||")});
    for (int kind = 1; kind <= 39; ++kind)
        EXPECT_EQ(TGlobalMessages::IsNetworkKind(kind), kind >= 5) << kind;
    // The network elements' medium error is cleared with the network's, the
    // failed calculations are not.
    EXPECT_TRUE(TGlobalMessages::IsNetworkKind(TGlobalMessages::NetworkMediumKind));
    // So are the pipe size kinds and the vessel's coefficient, each once in
    // the category tree.
    for (const qint32 kind : {TGlobalMessages::NetworkTubeSizeKind, TGlobalMessages::NetworkTubeSizeUnknownKind,
                              TGlobalMessages::NetworkTankCoefficientKind}) {
        EXPECT_TRUE(TGlobalMessages::IsNetworkKind(kind)) << kind;
        // A kind that is left out of the order would get no node, and one listed twice could get
        // two, so the count must be exactly one.
        EXPECT_EQ(std::count(TGlobalMessages::KindTreeOrder().begin(), TGlobalMessages::KindTreeOrder().end(), kind), 1);
    }
    // A failed calculation's entry has to survive the removal of the network's entries.
    EXPECT_FALSE(TGlobalMessages::IsNetworkKind(TGlobalMessages::CalcFailedKind));

    // List rows by display position; a column of no known type repeats the
    // cell before it, a hidden column is passed over.
    TListHeaderFormat format;
    // The number is the column's ID: 0 is the name, 1 the path, 2 the text. The first visible
    // column becomes the caption and the later ones the sub-items, so the path comes second here
    // and column 9 repeats it.
    format.AddColumn(2);
    format.AddColumn(0).Visible = false;
    format.AddColumn(1);
    format.AddColumn(9);
    TGlobalErrorItem entry;
    entry.Name = QStringLiteral("FH-2");
    entry.Path = QStringLiteral("Circuits\\");
    entry.Text = QStringLiteral("[0]");
    TListItem row;
    entry.FillListItem(row, &format);
    EXPECT_EQ(row.Caption, QStringLiteral("[0]"));
    EXPECT_EQ(row.SubItems, (QStringList{QStringLiteral("Circuits\\"), QStringLiteral("Circuits\\")}));
}

TEST_F(CheckerTest, FindRoomTakesTheShownNetworksRoomOrLoadsItsOwn)
{
    bool owned = true;
    // FindRoom reports through its second argument who owns the result. Here it loaded the room
    // itself, so the caller must delete it, which the unique_ptr does.
    std::unique_ptr<DBItem> bath(C.FindRoom(Id("Bath"), owned));
    ASSERT_NE(bath, nullptr);
    EXPECT_TRUE(owned);
    EXPECT_EQ(bath->GetName(), QStringLiteral("Bath"));
    EXPECT_EQ(bath->GetID(), Id("Bath"));
    EXPECT_EQ(dynamic_cast<TestRoom &>(*bath).Temperature, 24);
    // Rooms without fields of the checker are not found this way.
    EXPECT_EQ(C.FindRoom(Id("Hall"), owned), nullptr);
    EXPECT_EQ(C.FindRoom(Id("Kitchen"), owned), nullptr);

    TestRoom shown;
    qint16 askedType = 0;
    qint32 askedID = 0;
    C.NetworkShown = [] { return true; };
    // With a network shown, the room is asked for by type and ID from this hook and returned as it
    // is. Hall is found this way although it has no fields. The object stays the network's, so
    // owned turns false and the caller must not delete it.
    C.NetworkItem = [&](qint16 type, qint32 id) -> DBItem * {
        askedType = type;
        askedID = id;
        return &shown;
    };
    EXPECT_EQ(C.FindRoom(Id("Hall"), owned), &shown);
    EXPECT_FALSE(owned);
    EXPECT_EQ(askedType, ItemCode::Room);
    EXPECT_EQ(askedID, Id("Hall"));
}

// The floor-heating round dialog's room tree and field list.
QStringList Dump(QTreeWidget &tree)
{
    QStringList lines;
    // A lambda that calls itself needs a name it can capture, hence std::function; it must be
    // captured by reference, as it is not yet assigned while the capture is made.
    std::function<void(QTreeWidgetItem *, int)> walk = [&](QTreeWidgetItem *n, int depth) {
        QString line = QString(depth * 2, QLatin1Char(' ')) + n->text(0);
        // Room nodes carry the room's ID here and group nodes carry nothing, so an equals sign in
        // a line marks a room.
        const QVariant data = n->data(0, Qt::UserRole);
        if (data.isValid())
            line += QLatin1Char('=') + QString::number(data.toInt());
        const QVariant mark = n->data(0, TGlobalMessages::RoomTreeStateRole);
        if (mark.isValid())
            line += QLatin1Char(' ') + QString::number(mark.toInt());
        lines << line;
        for (int i = 0; i < n->childCount(); ++i)
            walk(n->child(i), depth + 1);
    };
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        walk(tree.topLevelItem(i), 0);
    return lines;
}

QStringList Rows(QTreeWidget &list)
{
    QStringList rows;
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = list.topLevelItem(i);
        // The line reads name, area, area taken by rounds, and the field's index. The name counts
        // from one and the index from zero: "Field 2" has index 1.
        rows << item->text(0) + QLatin1Char('|') + item->text(1) + QLatin1Char('|') + item->text(2)
                    + QLatin1Char('|') + QString::number(item->data(0, Qt::UserRole).toInt());
    }
    return rows;
}

TEST_F(CheckerTest, TheRoomTreeHoldsTheRoomsWithFieldsUnderSharedGroupNodes)
{
    QTreeWidget tree;
    C.FillRoomTree(&tree);
    const QString dining = QString::number(Id("Dining"));
    const QString living = QString::number(Id("Living"));
    const QString bath = QString::number(Id("Bath"));
    // Hall, without fields, and Kitchen, with an electric field alone, are left out. A group's own
    // rooms come before its subgroups, and "Ground floor" is one node for both its rooms and the
    // group East.
    EXPECT_EQ(Dump(tree), (QStringList{QStringLiteral("Rooms"), QStringLiteral("  Ground floor"),
                                       QStringLiteral("    Dining=") + dining, QStringLiteral("    Living=") + living,
                                       QStringLiteral("    East"), QStringLiteral("      Bath=") + bath}));
    C.MarkRoomTree(&tree);
    // State 1 is a room with no free area and state 2 one that has some. A group takes 2 as soon
    // as one room at any depth below it has 2: "Ground floor" is 2 through Bath, though its own
    // two rooms are 1.
    EXPECT_EQ(Dump(tree), (QStringList{QStringLiteral("Rooms 2"), QStringLiteral("  Ground floor 2"),
                                       QStringLiteral("    Dining=") + dining + QStringLiteral(" 1"),
                                       QStringLiteral("    Living=") + living + QStringLiteral(" 1"),
                                       QStringLiteral("    East 2"), QStringLiteral("      Bath=") + bath +
                                                                         QStringLiteral(" 2")}));
}

TEST_F(CheckerTest, TheFieldListShowsARoomsFieldsWithTheAreaTheRoundsTake)
{
    QTreeWidget list;
    list.setColumnCount(3);
    // The third argument asks for the rows to be built anew, the fourth leaves out fields without
    // free area. The used area of the first field, 10.0009, is shown rounded as 10.
    C.FillRoomFieldList(&list, Id("Living"), true, false, nullptr);
    EXPECT_EQ(Rows(list), (QStringList{QStringLiteral("Field 1|10|10|0"), QStringLiteral("Field 2|8|8|1")}));
    // The first row is made the current one, so the dialog has a field selected at once.
    EXPECT_EQ(list.currentItem(), list.topLevelItem(0));
    C.FillRoomFieldList(&list, Id("Living"), true, true, nullptr);
    EXPECT_TRUE(Rows(list).isEmpty()); // no free area left
    C.FillRoomFieldList(&list, Id("Bath"), true, true, nullptr);
    EXPECT_EQ(Rows(list), QStringList{QStringLiteral("Field 1|4|2.5|0")});
    // Without refill the rows in place are refilled.
    C.FillRoomFieldList(&list, Id("Dining"), false, false, nullptr);
    EXPECT_EQ(Rows(list), QStringList{QStringLiteral("Field 1|5|5|0")});
    // Without a room the list is emptied, also when no refill is asked for.
    C.FillRoomFieldList(&list, NoID, false, false, nullptr);
    EXPECT_EQ(list.topLevelItemCount(), 0);

    std::unique_ptr<CheckerFloorHeatingField> field;
    QString room;
    // Hands the caller a field of its own together with the room's name. UsedArea is filled in
    // with what the rounds take, 2.5 of the 4 m2. An index past the last field and a room without
    // fields both answer false.
    ASSERT_TRUE(C.FloorHeatingFieldOfRoom(Id("Bath"), 0, field, &room));
    EXPECT_EQ(room, QStringLiteral("Bath"));
    auto &copy = dynamic_cast<TestField &>(*field);
    EXPECT_FLOAT_EQ(copy.Area, 4);
    EXPECT_FLOAT_EQ(copy.UsedArea, 2.5f);
    EXPECT_FALSE(C.FloorHeatingFieldOfRoom(Id("Bath"), 3, field, &room));
    EXPECT_FALSE(C.FloorHeatingFieldOfRoom(Id("Hall"), 0, field, nullptr));

    QComboBox combo;
    combo.addItem(QStringLiteral("AHU-2"));
    // Appends to the box like AddVentilationNames does to a list: the entry in place stays at
    // index 0.
    C.FillVentilationNames(&combo);
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(1), QStringLiteral("AHU-1"));
}

// ---------------------------------------------------------------------------
// The error list's kinds, rows and items

// Replaces the language with one that holds the given kind texts.
void InstallKindTexts(const std::map<int, QString> &texts, const QList<TLanguageTitle> &titles = {})
{
    TLanguage lang;
    lang.Name = QStringLiteral("Magyar");
    lang.UserInterface = true;
    lang.Default = true;
    // A kind's text is looked up under this key with the kind's number. A kind missing from the
    // map has no text in the new language, which the tree tests use to keep it out of the tree.
    for (const auto &[kind, text] : texts)
        lang.SetText(QStringLiteral("IDS_GLOBALERRORS+") + QString::number(kind), text);
    lang.Titles = titles;
    // The earlier languages go first, so that no text of theirs can stand in for one that is
    // missing here.
    Languages().ClearLanguages();
    Languages().AddLanguage(lang);
    Languages().SelectLanguage(lang.Name);
    Languages().SelectSecondLanguage(lang.Name);
}

TEST_F(CheckerTest, AnEntryIsAddedUnlessAnEqualOneIsListed)
{
    // The two variables have equal values but different addresses. An entry for b must be kept
    // beside the one for a, which shows that objects are compared by identity.
    const int a = 0;
    const int b = 0;
    C.AddError(15, 47, 1, QStringLiteral("C1"), QStringLiteral("P\\"), QStringLiteral("t"), 1, &a);
    // Each entry differs from the first in one field only: all are kept.
    C.AddError(16, 47, 1, QStringLiteral("C1"), QStringLiteral("P\\"), QStringLiteral("t"), 1, &a);
    C.AddError(15, 49, 1, QStringLiteral("C1"), QStringLiteral("P\\"), QStringLiteral("t"), 1, &a);
    C.AddError(15, 47, 2, QStringLiteral("C1"), QStringLiteral("P\\"), QStringLiteral("t"), 1, &a);
    C.AddError(15, 47, 1, QStringLiteral("c1"), QStringLiteral("P\\"), QStringLiteral("t"), 1, &a);
    C.AddError(15, 47, 1, QStringLiteral("C1"), QStringLiteral("Q\\"), QStringLiteral("t"), 1, &a);
    C.AddError(15, 47, 1, QStringLiteral("C1"), QStringLiteral("P\\"), QStringLiteral("t "), 1, &a);
    C.AddError(15, 47, 1, QStringLiteral("C1"), QStringLiteral("P\\"), QStringLiteral("t"), 0, &a);
    C.AddError(15, 47, 1, QStringLiteral("C1"), QStringLiteral("P\\"), QStringLiteral("t"), 1, &b);
    EXPECT_EQ(C.Errors.size(), 9u);
    // The same problem again, however often, stays one entry in its place.
    C.AddError(15, 47, 1, QStringLiteral("C1"), QStringLiteral("P\\"), QStringLiteral("t"), 1, &a);
    C.AddError(16, 47, 1, QStringLiteral("C1"), QStringLiteral("P\\"), QStringLiteral("t"), 1, &a);
    // The nine entries are the first and its eight variants. Position matters too: an index into
    // this list is what rows and LoadErrorItem use to name an entry.
    ASSERT_EQ(C.Errors.size(), 9u);
    EXPECT_EQ(C.Errors[0].Kind, 15);
    EXPECT_EQ(C.Errors[1].Kind, 16);
    EXPECT_EQ(C.Errors[8].GraphObject, &b);
}

TEST_F(CheckerTest, RemovalsByKindKeepTheOrderOfTheRest)
{
    // The kinds are out of order and include both sides of the limit, 4 and 5. A removal that
    // sorted the list or swapped entries would show in the expected sequences.
    const QList<int> kinds = {1, 12, 5, 39, 11, 23, 4, 14, 10};
    const auto fill = [&] {
        C.Errors.clear();
        for (int kind : kinds)
            C.AddError(kind, 53, 0, QStringLiteral("E%1").arg(kind), QString(), QString());
    };
    const auto listed = [&] {
        QList<int> list;
        for (const TGlobalErrorItem &e : C.Errors)
            list << e.Kind;
        return list;
    };
    fill();
    C.RemoveNetworkErrors();
    EXPECT_EQ(listed(), (QList<int>{1, 4}));
    fill();
    C.RemoveNonNetworkErrors();
    EXPECT_EQ(listed(), (QList<int>{12, 5, 39, 11, 23, 14, 10}));
    fill();
    C.DoneFlags = 0;
    C.ClearErrors();
    EXPECT_FALSE(C.HasErrors());
    // Just this one bit is set: the collecting steps remain open, but the cross-check will not
    // refill the list that was emptied.
    EXPECT_EQ(C.DoneFlags, TGlobalMessages::CrossChecked);
}

// The kind tree as indented lines: text, "=" and the kind of kind nodes.
QStringList KindTree(QTreeWidget &tree)
{
    QStringList lines;
    std::function<void(QTreeWidgetItem *, int)> walk = [&](QTreeWidgetItem *n, int depth) {
        QString line = QString(depth * 2, QLatin1Char(' ')) + n->text(0);
        if (n->data(0, Qt::UserRole).isValid())
            line += QLatin1Char('=') + QString::number(n->data(0, Qt::UserRole).toInt());
        lines << line;
        for (int i = 0; i < n->childCount(); ++i)
            walk(n->child(i), depth + 1);
    };
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        walk(tree.topLevelItem(i), 0);
    return lines;
}

TEST_F(CheckerTest, TheKindTreeGroupsTheKindsByTheirCategoryPathsWithCounts)
{
    // Tree order starts 1, 2, 3, 4, 9, 10. Kind 9's "B" stands under "A"
    // already and continues there; kind 10's last part is kind 1's node, so
    // kind 10 has no node and its entries count nowhere; kind 4's text is a
    // single part. Kinds without a text have no node.
    InstallKindTexts({{1, QStringLiteral("A\\B\\K1")},
                      {2, QStringLiteral("A\\B\\K2")},
                      {3, QStringLiteral("A\\C\\K3")},
                      {4, QStringLiteral("Solo")},
                      {9, QStringLiteral("D\\B\\K9")},
                      {10, QStringLiteral("E\\K1")}});
    QTreeWidget tree;
    // The texts are split at the backslashes, and a part whose name has a node already is used
    // again wherever that node stands. This is why D stays empty while K9 appears under A\B.
    C.BuildKindTree(&tree);
    EXPECT_EQ(KindTree(tree), (QStringList{QStringLiteral("A"), QStringLiteral("  B"), QStringLiteral("    K1=1"),
                                           QStringLiteral("    K2=2"), QStringLiteral("    K9=9"),
                                           QStringLiteral("  C"), QStringLiteral("    K3=3"),
                                           QStringLiteral("Solo=4"), QStringLiteral("D"), QStringLiteral("E")}));

    // The fixture's cross-check gives kinds 1 and 2 two entries each and
    // kinds 3 and 4 one each; the network calculation adds the others.
    C.CollectMissing();
    C.AddError(9, 51, 0, QStringLiteral("S1"), QString(), QString());
    for (const char *name : {"P1", "P2", "P3"})
        C.AddError(10, 51, 0, QString::fromLatin1(name), QString(), QString());
    C.CountKinds(&tree);
    // A group's count is the sum of the kinds below it: B has 2 + 2 + 1 = 5 and A adds K3's 1 to
    // make 6. The three entries of kind 10 are counted in no node. Counting also sorts the nodes,
    // so Solo moves behind E.
    const QStringList counted = {QStringLiteral("A [6]"),        QStringLiteral("  B [5]"),
                                 QStringLiteral("    K1 [2]=1"), QStringLiteral("    K2 [2]=2"),
                                 QStringLiteral("    K9 [1]=9"), QStringLiteral("  C [1]"),
                                 QStringLiteral("    K3 [1]=3"), QStringLiteral("D [0]"),
                                 QStringLiteral("E [0]"),        QStringLiteral("Solo [1]=4")};
    EXPECT_EQ(KindTree(tree), counted);

    // A recount replaces the counts, also one that stands in a text already.
    C.CountKinds(&tree);
    EXPECT_EQ(KindTree(tree), counted);
    tree.topLevelItem(0)->setText(0, QStringLiteral("A [99]"));
    C.RemoveNetworkErrors(); // 9 and 10 are the network's kinds: S1 goes
    // K2 rises from 2 to 3 while K9 falls from 1 to 0, so A is 2 + 3 + 0 + 1 = 6 again. The
    // expected 6 must therefore come from a new count that replaces the false 99 set above.
    C.AddError(2, 43, 0, QStringLiteral("FH-9"), QString(), QString());
    C.CountKinds(&tree);
    EXPECT_EQ(tree.topLevelItem(0)->text(0), QStringLiteral("A [6]"));
    EXPECT_EQ(tree.topLevelItem(0)->child(0)->child(1)->text(0), QStringLiteral("K2 [3]"));
    EXPECT_EQ(tree.topLevelItem(0)->child(0)->child(2)->text(0), QStringLiteral("K9 [0]"));
    // A second count appended behind the first would leave two brackets in a line.
    for (const QString &line : KindTree(tree))
        EXPECT_EQ(line.count(QLatin1Char('[')), 1) << line.toStdString();
}

TEST_F(CheckerTest, TheKindTreeSortsEveryLevelInPlace)
{
    InstallKindTexts({{1, QStringLiteral("Zeta\\Beta")}, {2, QStringLiteral("Zeta\\Alpha")},
                      {3, QStringLiteral("Alpha2")}});
    QTreeWidget tree;
    C.BuildKindTree(&tree);
    QTreeWidgetItem *zeta = tree.topLevelItem(0);
    QTreeWidgetItem *beta = zeta->child(0);
    // The selection, the expanded state and the two node pointers are taken before the sort.
    // Sorting must move these nodes, because building them anew would lose the user's place in the
    // tree and leave the pointers invalid.
    tree.setCurrentItem(beta);
    zeta->setExpanded(true);
    C.CountKinds(&tree);
    EXPECT_EQ(KindTree(tree), (QStringList{QStringLiteral("Alpha2 [1]=3"), QStringLiteral("Zeta [4]"),
                                           QStringLiteral("  Alpha [2]=2"), QStringLiteral("  Beta [2]=1")}));
    // The same nodes, still expanded and selected.
    EXPECT_EQ(tree.topLevelItem(1), zeta);
    EXPECT_EQ(zeta->child(1), beta);
    EXPECT_TRUE(zeta->isExpanded());
    EXPECT_EQ(tree.currentItem(), beta);
}

TEST_F(CheckerTest, TheRowsOfAKindComeInListOrderThroughTheErrorTitleColumns)
{
    InstallKindTexts({{1, QStringLiteral("Padlófűtés\\Hiányzó mező")}});
    C.CollectMissing();
    const TitleResource title = ReadTitleResource(QStringLiteral("ErrorTitle"), QStringLiteral("ErrorTitle"));
    // The fourth column, "Típus", needs a module the program does not carry.
    ASSERT_EQ(title.Format.ColumnCount(), 3);
    EXPECT_EQ(title.Widths, (QList<int>{20, 20, 30}));
    QStringList titles;
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(title.Format.GetColumn(p)->ID, p);
        EXPECT_TRUE(title.Format.GetColumn(p)->Visible);
        titles << title.Format.GetColumn(p)->Texts().value(0);
    }
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Elemnév"), QStringLiteral("Csoport"), QStringLiteral("Megjegyzés")}));

    QList<TListItem> rows;
    // Picks the entries of one kind and turns each into a row laid out by the format, keeping the
    // order of the error list.
    C.FillErrorList(1, rows, &title.Format);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].Caption, QStringLiteral("FH-3"));
    EXPECT_EQ(rows[0].SubItems, (QStringList{QString(), QStringLiteral("[5]")}));
    // The row's data is the entry's index in the whole error list, not its position among the
    // rows: kind 1 stands at 2 and 3, behind the two entries of kind 2. This is the index that
    // LoadErrorItem takes.
    EXPECT_EQ(rows[0].Data.toInt(), 2);
    EXPECT_EQ(rows[1].Caption, QStringLiteral("FH-2"));
    EXPECT_EQ(rows[1].SubItems, (QStringList{QStringLiteral("Circuits\\"), QStringLiteral("[0]")}));
    EXPECT_EQ(rows[1].Data.toInt(), 3);
    // Rows are appended.
    C.FillErrorList(3, rows, &title.Format);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[2].Data.toInt(), 5);
    // A kind without entries adds nothing and leaves the rows of the calls before in place.
    C.FillErrorList(7, rows, &title.Format);
    EXPECT_EQ(rows.size(), 3);

    // Where a format shows the kind column, it names the kind.
    TListHeaderFormat withKind;
    // Column 3 shows the last part of the kind's category path, here the part after the backslash.
    withKind.AddColumn(3);
    withKind.AddColumn(0);
    TListItem row;
    C.Errors[2].FillListItem(row, &withKind);
    EXPECT_EQ(row.Caption, QStringLiteral("Hiányzó mező"));
    EXPECT_EQ(row.SubItems, QStringList{QStringLiteral("FH-3")});

    // The language's titles of the format replace the resource's.
    TLanguageTitle english;
    english.Name = QStringLiteral("ErrorTitle");
    // Code 0x0000 gives column 0 a new title and 0x0002 column 2. Column 1 has no code and keeps
    // the resource's "Csoport". The text under 0x0102 appears in none of the titles.
    english.Codes = {0x0000, 0x0002, 0x0102};
    english.Texts = {QStringLiteral("Item"), QStringLiteral("Remark"), QStringLiteral("second line")};
    InstallKindTexts({}, {english});
    // The resource is found in capitals as well as in the mixed case used above. The second
    // argument is the name the language's titles are stored under.
    const TitleResource translated = ReadTitleResource(QStringLiteral("ERRORTITLE"), QStringLiteral("ErrorTitle"));
    ASSERT_EQ(translated.Format.ColumnCount(), 3);
    EXPECT_EQ(translated.Format.GetColumn(0)->Texts(), QStringList{QStringLiteral("Item")});
    EXPECT_EQ(translated.Format.GetColumn(1)->Texts(), QStringList{QStringLiteral("Csoport")});
    EXPECT_EQ(translated.Format.GetColumn(2)->Texts(), QStringList{QStringLiteral("Remark")});
    // An unknown resource gives a format without columns, not an error.
    EXPECT_EQ(ReadTitleResource(QStringLiteral("NOSUCHTITLE"), QStringLiteral("X")).Format.ColumnCount(), 0);

    // In an English interface the resource's English rows stand.
    TLanguage en;
    en.Name = QStringLiteral("English");
    en.Number = QStringLiteral("1033");
    en.UserInterface = true;
    Languages().ClearLanguages();
    Languages().AddLanguage(en);
    Languages().SelectLanguage(en.Name);
    const TitleResource inEnglish = ReadTitleResource(QStringLiteral("ERRORTITLE"), QStringLiteral("ErrorTitle"));
    ASSERT_EQ(inEnglish.Format.ColumnCount(), 3);
    QStringList englishTitles;
    for (int p = 0; p < 3; ++p)
        englishTitles << inEnglish.Format.GetColumn(p)->Texts().value(0);
    EXPECT_EQ(englishTitles, (QStringList{QStringLiteral("Item name"), QStringLiteral("Group"), QStringLiteral("Remark")}));
    EXPECT_EQ(inEnglish.Widths, (QList<int>{20, 20, 30}));
    InstallKindTexts({});
}

TEST_F(CheckerTest, ModuleFlagsKeepOnlyTheColumnsOfTheProgramsModules)
{
    struct Case {
        const char *Flag;
        bool Passes;
    };
    // A number in brackets passes if the program's mask has it, an exclamation mark turns the test
    // round, and an ampersand needs both sides: 8&64 fails because 64 is missing. A text without a
    // flag passes, and so does one whose bracket is not at the start, such as x[64].
    for (const Case &c : {Case{"", true}, Case{"[1]", true}, Case{"[14]", true}, Case{"[8&32]", true},
                          Case{"[256]", true}, Case{"[64]", false}, Case{"[128]", false}, Case{"[1024]", false},
                          Case{"[!32]", false}, Case{"[!64]", true}, Case{"[8&64]", false}, Case{"x[64]", true}})
        EXPECT_EQ(ModuleFlagPasses(QString::fromLatin1(c.Flag), ProgramModuleMask), c.Passes) << c.Flag;
    // A mask of -1 has every bit set, so a module that the program itself lacks passes here.
    EXPECT_TRUE(ModuleFlagPasses(QStringLiteral("[1024]"), -1));
}

TEST_F(CheckerTest, LoadErrorItemLoadsTheNamedItemThroughTheItemFactory)
{
    // Fills the list in the fixture's known order, so the indices used below are fixed: 0 is FH-3
    // and 4 is the one-pipe round.
    C.CollectMissing();
    qint16 type = -1;
    // Kind 2 names FH-3 at the top level.
    std::unique_ptr<DBItem> item = C.LoadErrorItem(0, type);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(type, ItemCode::FloorHeatingRound);
    EXPECT_EQ(item->GetName(), QStringLiteral("FH-3"));
    EXPECT_EQ(item->GetID(), Id("FH-3"));
    EXPECT_EQ(item->GetGroup(), 0);
    EXPECT_EQ(item->GetPath(), QString());
    EXPECT_EQ(dynamic_cast<TestFloorHeatingRound &>(*item).Fields.size(), 2);
    item = C.LoadErrorItem(4, type);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(type, ItemCode::OneTubeRound);
    EXPECT_EQ(dynamic_cast<TestOneTubeRound &>(*item).Radiators.size(), 3);

    // A network element, made by whatever kind the factory has for it.
    const qint32 supply = FindGroupOf(ItemCode::NormalSection, "S-1");
    C.AddError(8, ItemCode::NormalSection, supply, QStringLiteral("S-1"), QStringLiteral("Supply\\"), QString());
    const int section = int(C.Errors.size()) - 1;
    item = C.LoadErrorItem(section, type);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(type, ItemCode::NormalSection);
    EXPECT_FLOAT_EQ(dynamic_cast<TestSection &>(*item).Length, 12.5f);
    // Without a registered kind the factory cannot make the object, so the result is null although
    // the record exists.
    UnregisterDBItemKind(FactoryType::NormalSection);
    EXPECT_EQ(C.LoadErrorItem(section, type), nullptr);
    EXPECT_EQ(type, ItemCode::NormalSection);
    // Registered again before the cases below: S-1 in group 0 has to fail because no such record
    // is there, not because the kind is unknown.
    RegisterDBItemKind(FactoryType::NormalSection, [] { return new TestSection; });

    // Other types never open here; neither do gone, renamed or moved items.
    struct Case {
        qint16 Type;
        qint32 Group;
        const char *Name;
    };
    // The first two have types that are not opened here, even though the room Hall does exist at
    // the top level. The last two exist, but in another group than the one the entry names.
    for (const Case &c : {Case{ItemCode::Consumer, 0, "FH-3"}, Case{ItemCode::Room, 0, "Hall"},
                          Case{ItemCode::FloorHeatingRound, 0, "FH-1"}, Case{ItemCode::NormalSection, 0, "S-1"}}) {
        C.AddError(9, c.Type, c.Group, QString::fromLatin1(c.Name), QString(), QString());
        EXPECT_EQ(C.LoadErrorItem(int(C.Errors.size()) - 1, type), nullptr) << c.Name;
        EXPECT_EQ(type, c.Type);
    }
    // An entry refers to its item by type, group and name, not by a pointer or ID. After the
    // renaming, entry 0 still says FH-3 and finds nothing.
    ASSERT_TRUE(m_project->RenameItem(ItemCode::FloorHeatingRound, 0, QStringLiteral("FH-3"), QStringLiteral("FH-3b")));
    EXPECT_EQ(C.LoadErrorItem(0, type), nullptr);
    EXPECT_EQ(type, ItemCode::FloorHeatingRound);
    ASSERT_TRUE(m_project->DeleteItem(ItemCode::OneTubeRound, FindGroupOf(ItemCode::OneTubeRound, "OT-1"),
                                      QStringLiteral("OT-1")));
    EXPECT_EQ(C.LoadErrorItem(4, type), nullptr);
    // A record that cannot be read is not offered for editing: the dialog's
    // result would replace it.
    const qint32 circuits = FindGroupOf(ItemCode::FloorHeatingRound, "FH-1");
    ASSERT_TRUE(m_project->FindItem(ItemCode::FloorHeatingRound, circuits, QStringLiteral("FH-1")));
    // The record is cut to three bytes, a short of two and one more byte, so the reader runs out
    // of data at offset 3, the place the message has to name.
    MyMemoryStream damaged;
    StreamWriteShort(damaged, 1);
    StreamWriteByte(damaged, 0); // the rest of the round is missing
    damaged.Seek(0);
    m_project->WriteCurrentItem(damaged);
    C.AddError(1, ItemCode::FloorHeatingRound, circuits, QStringLiteral("FH-1"), QStringLiteral("Circuits\\"),
               QStringLiteral("[0]"));
    // Earlier steps may have left messages; the count of one below must come from this load alone.
    m_prompts.Messages.clear();
    EXPECT_EQ(C.LoadErrorItem(int(C.Errors.size()) - 1, type), nullptr);
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    EXPECT_TRUE(m_prompts.Messages[0].Text.startsWith(Languages().TextOrKey(QStringLiteral("IDS_DATAREADERROR"))));
    EXPECT_TRUE(m_prompts.Messages[0].Text.contains(QStringLiteral("record \"FH-1\", offset 3")))
        << m_prompts.Messages[0].Text.toStdString();

    // One below the first and one past the last entry: both give null and set the type to 0, where
    // a valid entry reports its own type.
    for (int index : {-1, int(C.Errors.size())}) {
        type = -1;
        EXPECT_EQ(C.LoadErrorItem(index, type), nullptr);
        EXPECT_EQ(type, 0);
    }
}

TEST_F(CheckerTest, ModifyGraphObjectOpensTheDialogOfTheEntrysGraphObject)
{
    // The three variables stand in for graph objects by their addresses, which the checker passes
    // on to the dialog unchanged.
    int edge = 0;
    int consumer = 0;
    int node = 0;
    C.AddError(12, 57, 0, QStringLiteral("D1"), QString(), QString(), TGlobalErrorItem::GraphEdge, &edge);
    C.AddError(15, 47, 0, QStringLiteral("C1"), QString(), QString(), TGlobalErrorItem::GraphConsumer, &consumer);
    C.AddError(23, 53, 0, QStringLiteral("P1"), QString(), QString(), TGlobalErrorItem::GraphNode, &node);
    C.AddError(24, 53, 0, QStringLiteral("P1"), QString(), QString(), TGlobalErrorItem::GraphNone, &node);
    C.AddError(16, 47, 0, QStringLiteral("C1"), QString(), QString(), TGlobalErrorItem::GraphConsumer, nullptr);
    // With no dialog hook set, the call answers false even for a valid entry.
    EXPECT_FALSE(C.ModifyGraphObject(nullptr, 0)) << "no network part installed";

    QList<std::pair<qint16, const void *>> opened;
    bool answer = true;
    // Records each call, so the test can tell a refusal made before the dialog from a dialog that
    // answered no.
    C.ModifyGraphObjectDialog = [&](QWidget *, qint16 kind, const void *object) {
        opened << std::make_pair(kind, object);
        return answer;
    };
    EXPECT_TRUE(C.ModifyGraphObject(nullptr, 0));
    EXPECT_TRUE(C.ModifyGraphObject(nullptr, 1));
    answer = false;
    // The dialog's own answer is passed back: the call is recorded, yet the result is false.
    EXPECT_FALSE(C.ModifyGraphObject(nullptr, 2));
    answer = true;
    EXPECT_FALSE(C.ModifyGraphObject(nullptr, 3)) << "graph kind 3 is no graph object";
    EXPECT_FALSE(C.ModifyGraphObject(nullptr, 4)) << "no object";
    EXPECT_FALSE(C.ModifyGraphObject(nullptr, 5)) << "no entry";
    // Three calls reached the dialog, as edge 0, consumer 1 and node 2. The entry without a graph
    // kind, the one without an object and the index past the end were turned away before it.
    EXPECT_EQ(opened, (QList<std::pair<qint16, const void *>>{{0, &edge}, {1, &consumer}, {2, &node}}));
}

} // namespace

// A stored item whose record cannot be read is listed in the error list with
// the reader's message; its bytes stay as they are.
TEST_F(CheckerTest, AnUnreadableRecordIsListedAndKeptAsStored)
{
    const qint32 circuits = FindGroupOf(ItemCode::FloorHeatingRound, "FH-1");
    ASSERT_TRUE(m_project->FindItem(ItemCode::FloorHeatingRound, circuits, QStringLiteral("FH-1")));
    MyMemoryStream damaged;
    StreamWriteShort(damaged, 1);
    StreamWriteByte(damaged, 0); // the rest of the round is missing
    damaged.Seek(0);
    m_project->WriteCurrentItem(damaged);
    const QByteArray stored = damaged.Data();
    // Opens the collecting steps, so the rounds are read from their records and the damaged one is
    // met.
    C.ResetAll();
    C.CollectMissing();
    // Searches by kind, since the entry's place among those of the cross-check is not part of what
    // is tested.
    const auto listed = std::find_if(C.Errors.begin(), C.Errors.end(), [](const TGlobalErrorItem &e) {
        return e.Kind == TGlobalMessages::UnreadableKind;
    });
    ASSERT_NE(listed, C.Errors.end());
    EXPECT_EQ(listed->Name, QStringLiteral("FH-1"));
    EXPECT_EQ(listed->ItemType, ItemCode::FloorHeatingRound);
    EXPECT_EQ(listed->GroupID, circuits);
    EXPECT_TRUE(listed->Text.contains(QStringLiteral("record \"FH-1\", offset 3"))) << listed->Text.toStdString();
    // The collection has walked through the project's items, so the record must be made current
    // again before its bytes are read.
    ASSERT_TRUE(m_project->FindItem(ItemCode::FloorHeatingRound, circuits, QStringLiteral("FH-1")));
    MyMemoryStream now;
    m_project->ReadCurrentItem(now);
    EXPECT_EQ(now.Data(), stored);
}
