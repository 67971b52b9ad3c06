// The room's emitter operations that need no hydraulic data: the fields'
// part of the hydraulic type change, the load its radiators are adapted to,
// and finding and adapting a radiator by its name.

#include "RoomTestSupport.h"

#include "core/HydraulicData.h"
#include "core/StringOptions.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

// The bulk change's type mapping as the room meets it: collects every triple
// it is shown and, replacing, maps one system and covering to another.
class FieldRules : public HydraulicChangeRules {
public:
    mutable std::vector<std::tuple<qint16, QString, QString>> Seen;
    bool MapItemType(qint16 kind, QString &type, QString &size, bool replace) const override
    {
        if (!replace) {
            Seen.emplace_back(kind, type, size);
            return false;
        }
        if (kind != 2 || type != QLatin1String("Rendszer") || size != QLatin1String("Csempe"))
            return false;
        type = QStringLiteral("Új rendszer");
        size = QStringLiteral("Parketta");
        return true;
    }
};

FloorHeatingField Field(qint16 id, const QString &type, const QString &surface)
{
    FloorHeatingField f;
    f.FieldID = id;
    f.Type = type;
    f.SurfaceName = surface;
    f.A = 10;
    return f;
}

// Records what the adaptation is handed for each radiator.
struct AdaptationCall {
    QString Radiator;
    qint32 Group;
    QString Room;
    float RoomTemperature;
    float Load;
    float RadiatorsPower;
};
class RecordingAdaptation : public RadiatorAdaptation {
public:
    std::vector<AdaptationCall> Calls;
    void AdaptRadiator(const Radiator &radiator, qint32 roomGroup, const QString &roomName, float roomTemperature,
                       float load, float radiatorsPower) override
    {
        Calls.push_back({radiator.Name, roomGroup, roomName, roomTemperature, load, radiatorsPower});
    }
};

Radiator NamedRadiator(const QString &name, float power)
{
    Radiator r;
    r.Name = name;
    r.Power = power;
    return r;
}

class RoomHydraulicsTest : public RoomTest {};

} // namespace

TEST_F(RoomHydraulicsTest, ReplacedFieldSystemsMarkTheCircuitsThatFeedThem)
{
    Room room;
    room.SetNameAndID(QStringLiteral("Fürdő"), 41);
    room.Fields.push_back(Field(0, QStringLiteral("Rendszer"), QStringLiteral("Csempe")));
    room.Fields.push_back(Field(3, QStringLiteral("Másik"), QStringLiteral("Kő")));
    std::vector<std::pair<qint32, qint16>> marked;
    RoomEmitterHooks().MarkRoundFieldChanged = [&](qint32 roomID, qint16 field) { marked.emplace_back(roomID, field); };
    FieldRules rules;

    // Collecting reports each field's system and covering as kind 2 and
    // changes nothing.
    EXPECT_FALSE(room.ChangeHydraulics(rules, 2, 0));
    ASSERT_EQ(rules.Seen.size(), 2u);
    EXPECT_EQ(rules.Seen[0], std::make_tuple(qint16(2), QStringLiteral("Rendszer"), QStringLiteral("Csempe")));
    EXPECT_EQ(rules.Seen[1], std::make_tuple(qint16(2), QStringLiteral("Másik"), QStringLiteral("Kő")));
    // Without the fields' bit the rules do not reach them.
    EXPECT_FALSE(room.ChangeHydraulics(rules, 1, 1));
    EXPECT_EQ(room.Fields[0].Type, QStringLiteral("Rendszer"));
    EXPECT_TRUE(marked.empty());

    // The replace run changes the first field only and marks its circuits;
    // the room's calculation then fails on the unknown system, and the
    // change still counts.
    EXPECT_TRUE(room.ChangeHydraulics(rules, 2, 1));
    EXPECT_EQ(room.Fields[0].Type, QStringLiteral("Új rendszer"));
    EXPECT_EQ(room.Fields[0].SurfaceName, QStringLiteral("Parketta"));
    EXPECT_EQ(room.Fields[1].Type, QStringLiteral("Másik"));
    ASSERT_EQ(marked.size(), 1u);
    EXPECT_EQ(marked[0], std::make_pair(qint32(41), qint16(0)));
}

TEST_F(RoomHydraulicsTest, TheRadiatorsCoverTheLoadLeftByFieldsAndOnePipeRadiators)
{
    Room room;
    room.SetNameAndID(QStringLiteral("Nappali"), 7);
    room.SetPath(QStringLiteral("Földszint\\"), 12);
    room.Heating.Temp = 21;
    room.Heating.Power = 1799.6f;
    FloorHeatingField heating = Field(0, QStringLiteral("R"), QStringLiteral("C"));
    heating.Heating.Power = 200;
    heating.HeatingCorrection = 50;
    FloorHeatingField cooling = Field(1, QStringLiteral("R"), QStringLiteral("C"));
    cooling.Usage = 2;
    cooling.Heating.Power = 999;
    room.Fields = {heating, cooling};
    room.Radiators = {NamedRadiator(QStringLiteral("R1"), 600), NamedRadiator(QStringLiteral("R2"), 400)};
    RoomColumnHooks().OneTubePower = [](qint32 id) { return id == 7 ? 100.0f : 0.0f; };

    // floor(1799.6 + 0.5) - 200 - 50 - 100: the cooling-only field gives
    // no heat.
    EXPECT_FLOAT_EQ(room.GetRadiatorLoad(), 1450);
    RecordingAdaptation adaptation;
    room.AdaptRadiators(adaptation);
    ASSERT_EQ(adaptation.Calls.size(), 2u);
    for (const AdaptationCall &call : adaptation.Calls) {
        EXPECT_EQ(call.Group, 12);
        EXPECT_EQ(call.Room, QStringLiteral("Nappali"));
        EXPECT_FLOAT_EQ(call.RoomTemperature, 21);
        EXPECT_FLOAT_EQ(call.Load, 1450);
        EXPECT_FLOAT_EQ(call.RadiatorsPower, 1000);
    }
    EXPECT_EQ(adaptation.Calls[0].Radiator, QStringLiteral("R1"));
    EXPECT_EQ(adaptation.Calls[1].Radiator, QStringLiteral("R2"));

    // A room that is not heated leaves 0 less the other emitters.
    room.CalcFlags = Room::CalcCooling;
    EXPECT_FLOAT_EQ(room.GetRadiatorLoad(), -350);

    // A room without radiators is left alone.
    room.Radiators.clear();
    RecordingAdaptation none;
    room.AdaptRadiators(none);
    EXPECT_TRUE(none.Calls.empty());
}

TEST_F(RoomHydraulicsTest, TheAdaptationReachesTheFirstRadiatorOfItsName)
{
    Room room;
    room.Radiators = {NamedRadiator(QStringLiteral("R1"), 600), NamedRadiator(QStringLiteral("R2"), 400),
                      NamedRadiator(QStringLiteral("R2"), 300)};
    room.Radiators[1].ForwardTemperature = 90;
    room.Radiators[1].BackwardTemperature = 70;
    EXPECT_EQ(room.FindRadiator(QStringLiteral("R2")), &room.Radiators[1]);
    EXPECT_EQ(room.FindRadiator(QStringLiteral("R3")), nullptr);

    EXPECT_EQ(room.ApplyRadiatorAdaptation({QStringLiteral("R2"), 65, 52.5f}), 1);
    EXPECT_FLOAT_EQ(room.Radiators[1].ForwardTemperature, 65);
    EXPECT_FLOAT_EQ(room.Radiators[1].BackwardTemperature, 52.5f);

    EXPECT_EQ(room.ApplyRadiatorAdaptation({QStringLiteral("R3"), 50, 40}), 0);
    const float forward[] = {0, 65, 0};
    const float backward[] = {0, 52.5f, 0};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(room.Radiators[i].ForwardTemperature, forward[i]);
        EXPECT_FLOAT_EQ(room.Radiators[i].BackwardTemperature, backward[i]);
    }
}

TEST_F(RoomHydraulicsTest, SettingsComeOnlyFromAnotherRoom)
{
    Room room;
    room.Radiators = {NamedRadiator(QStringLiteral("R1"), 600)};
    Room source;
    source.Radiators = {NamedRadiator(QStringLiteral("R1"), 500)};
    const QByteArray before = RoomBytes(room);
    // Options that ask for no connections change nothing and still answer
    // true; an item of another kind is no source.
    EXPECT_TRUE(room.CopySettings(source, TStringOptionsClass(QStringLiteral("SetNames"), QStringLiteral(","))));
    EXPECT_EQ(RoomBytes(room), before);
    EXPECT_FALSE(room.CopySettings(DBItem(), TStringOptionsClass(QStringLiteral("SetConnections"), QStringLiteral(","))));
}
