// The sample house after its outside wall got thicker insulation: the rooms
// keep the wall's earlier values until they are brought into them, the
// boundaries that still carry them are found by room, and once they are
// brought along the rooms and the certificate follow.

#include "CertificateFixture.h"

#include "core/FloatFormat.h"
#include "energy/reports/ETZoneReport.h"
#include "model/buildings/RoomBulkChange.h"
#include "model/fabric/UValue.h"
#include "model/rooms/Room.h"
#include "model/rooms/StaleBoundaries.h"

#include <map>

namespace {

const QString SampleWall = QStringLiteral("Vázkerámia 30 + 10 cm EPS");
constexpr qint16 OutsideWall = 0;

class StaleBoundariesTest : public CertificateFixture {
protected:
    ProjectContext Context() { return {sample.Project.get(), &options, &programOptions}; }

    Panel LoadWall()
    {
        Panel wall;
        QList<Reference> panels;
        sample.Project->ListItems(ItemCode::Panel, panels);
        for (const Reference &ref : panels)
            if (ref.Name == SampleWall && sample.Project->FindItem(ItemCode::Panel, ref.GroupID, ref.Name)) {
                wall.SetNameAndID(ref.Name, sample.Project->CurrentItemID());
                wall.SetPath(QString(), ref.GroupID);
                EXPECT_TRUE(wall.LoadFromRecord(*sample.Project));
            }
        EXPECT_EQ(wall.GetName(), SampleWall);
        return wall;
    }
    // The wall's EPS from 10 to 20 cm, stored as the structure dialog's OK
    // stores it.
    Panel ThickerWall()
    {
        Panel wall = LoadWall();
        for (Layer &layer : wall.Layers)
            if (layer.GetName().startsWith(QStringLiteral("EPS")))
                layer.Thickness = 20;
        CalculateU(wall, Context());
        sample.Project->BeginSession(QStringLiteral("Módosítás"));
        EXPECT_TRUE(sample.Project->FindItem(ItemCode::Panel, wall.GetGroup(), wall.GetName()));
        EXPECT_TRUE(wall.SaveToDB(*sample.Project));
        sample.Project->EndSession();
        return wall;
    }
    // Every boundary of the sample named after the wall, by room.
    std::map<QString, int> WallBoundaries()
    {
        std::map<QString, int> found;
        QList<Reference> rooms;
        sample.Project->ListItems(ItemCode::Room, rooms);
        for (const Reference &ref : rooms) {
            Room room(&options);
            EXPECT_TRUE(LoadProjectRoom(*sample.Project, ref, room));
            for (const Boundary &b : room.Boundaries)
                if (b.Name == SampleWall && b.Type.GetType() == OutsideWall)
                    ++found[ref.Name];
        }
        return found;
    }
    float RoomsLoad()
    {
        float sum = 0;
        QList<Reference> rooms;
        sample.Project->ListItems(ItemCode::Room, rooms);
        for (const Reference &ref : rooms) {
            Room room(&options);
            EXPECT_TRUE(LoadProjectRoom(*sample.Project, ref, room));
            sum += room.Heating.Power;
        }
        return sum;
    }
    float PrimaryPercent()
    {
        const Reference &ref = sample.Buildings[0];
        EXPECT_TRUE(sample.Project->FindItem(ItemCode::Building, ref.GroupID, ref.Name));
        EXPECT_TRUE(house->LoadFromRecord(*sample.Project));
        house->CollectRooms(*sample.Project);
        std::unique_ptr<TBReport> made = MakeCertificateReport(Request(true));
        auto *report = dynamic_cast<TETZoneReport *>(made.get());
        EXPECT_NE(report, nullptr);
        if (!report)
            return 0;
        // The figures are worked out as the document is made.
        EXPECT_FALSE(Rtf(*report).isEmpty());
        return report->PrimaryPercent();
    }
};

} // namespace

TEST_F(StaleBoundariesTest, TheThickerWallLeavesItsBoundariesBehindUntilTheyAreBroughtAlong)
{
    ASSERT_TRUE(OpenHouse());
    // As stored, every boundary carries its structure's values.
    EXPECT_TRUE(FindAllStaleBoundaries(*sample.Project, &options).isEmpty());
    const Panel before = LoadWall();
    EXPECT_NEAR(before.k, 0.262, 0.0005);
    EXPECT_NEAR(RoomsLoad(), 5152, 1);
    EXPECT_NEAR(PrimaryPercent(), 124.9, 0.1);

    const Panel wall = ThickerWall();
    EXPECT_NEAR(wall.k, 0.162, 0.0005);
    const std::map<QString, int> walls = WallBoundaries();
    ASSERT_FALSE(walls.empty());
    int count = 0;
    QStringList rooms;
    for (const auto &[room, n] : walls) {
        count += n;
        rooms << room;
    }
    const QList<StaleBoundary> stale = FindStaleBoundaries(*sample.Project, &options, wall);
    EXPECT_EQ(stale.size(), count);
    QStringList named = StaleBoundaryRoomNames(stale);
    named.sort();
    rooms.sort();
    EXPECT_EQ(named, rooms);
    for (const StaleBoundary &b : stale) {
        EXPECT_EQ(b.Name, SampleWall);
        EXPECT_EQ(b.Difference, QStringLiteral("U: ") + UserFloatToStrF(before.k, ffGeneral, 4, 0) + QStringLiteral(" / ")
                                    + UserFloatToStrF(wall.k, ffGeneral, 4, 0));
    }
    // The project-wide pass finds the same boundaries; the rooms and the
    // building stay as they were.
    EXPECT_EQ(FindAllStaleBoundaries(*sample.Project, &options).size(), stale.size());
    EXPECT_NEAR(RoomsLoad(), 5152, 1);
    EXPECT_NEAR(PrimaryPercent(), 124.9, 0.1);

    // Brought along: the rooms and the certificate follow, nothing is left.
    QList<ReferenceAndIndex> places;
    for (const StaleBoundary &b : stale)
        places.append({b.Room, qint16(b.Index)});
    const RoomBulkResult result =
        ChangeMatchedRooms(Context(), places, QStringLiteral("Szerkezetek cseréje"), [&](Room &room, const QList<int> &at) {
            for (int i : at)
                room.Boundaries[size_t(i)].SetPanel(wall);
            return true;
        });
    EXPECT_EQ(result.Changed, int(walls.size()));
    EXPECT_TRUE(FindAllStaleBoundaries(*sample.Project, &options).isEmpty());
    EXPECT_NEAR(RoomsLoad(), 4831, 2);
    EXPECT_NEAR(PrimaryPercent(), 116.9, 0.1);
}

// What counts as carrying the structure's values: each value to the digits
// the replacement tool writes it with; a floor's U and a calculated window's
// results are the boundary's own.
TEST_F(StaleBoundariesTest, ABoundaryAgreesToTheDigitsTheReplacementWrites)
{
    Panel wall;
    wall.Type.Set(OutsideWall);
    wall.k = 0.162134f;
    wall.Mass = 345.62f;
    Boundary b;
    b.SetPanel(wall);
    EXPECT_EQ(BoundaryPanelDifference(b, wall), QString());
    b.U = 0.1621f; // as the tool's "0,1621" reads
    b.Mass = 345.6f;
    EXPECT_EQ(BoundaryPanelDifference(b, wall), QString());
    b.U = 0.1623f;
    EXPECT_TRUE(BoundaryPanelDifference(b, wall).startsWith(QStringLiteral("U: "))) << BoundaryPanelDifference(b, wall).toStdString();
    b.U = wall.k;
    b.Mass = 340;
    EXPECT_TRUE(BoundaryPanelDifference(b, wall).startsWith(QStringLiteral("m: ")));

    Panel floor;
    floor.Type.Set(26);
    floor.k = 0.3f;
    floor.EarthLambda = 2.0f;
    floor.FloorISOdt = 1.2f;
    Boundary ground;
    ground.SetPanel(floor);
    ground.U = 0.21f; // worked out for the room's floor
    EXPECT_EQ(BoundaryPanelDifference(ground, floor), QString());
    ground.FEarthLambda = 1.5f;
    EXPECT_TRUE(BoundaryPanelDifference(ground, floor).startsWith(QStringLiteral("λ: ")));
}
