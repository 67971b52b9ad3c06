// The sample as the build makes it holds what the program computes: each of
// its rooms, calculated again as the room dialog calculates it on opening,
// is stored as the same bytes, so that an OK in its dialog finds nothing to
// store.

#include "SampleWindowTest.h"

#include "climate/ClimateContext.h"
#include "core/ItemKinds.h"
#include "core/Stream.h"
#include "hydraulics/network/Hydraulic.h"
#include "model/rooms/Room.h"

#include <QFileInfo>

namespace {

class SampleStoredResultsTest : public SampleWindowTest {};

TEST_F(SampleStoredResultsTest, EveryRoomHoldsWhatItsCalculationGives)
{
    // The build gives the sample the built-in climate and the starter
    // catalogue; the program opens it with both.
    InstallBuiltinClimate(QFileInfo(QStringLiteral(KV_CLIMATE_ARCHIVE)).absolutePath());
    ASSERT_NO_FATAL_FAILURE(OpenSampleWindow(false));
    TDataModuleForm &project = *Program().Project;
    QList<Reference> rooms;
    project.ListItems(ItemCode::Room, rooms);
    ASSERT_EQ(rooms.size(), 6);
    int radiators = 0;
    for (const Reference &ref : rooms) {
        SCOPED_TRACE(ref.Name.toStdString());
        ASSERT_TRUE(project.FindItem(ItemCode::Room, ref.GroupID, ref.Name));
        Room room;
        room.SetNameAndID(ref.Name, ref.ID);
        ASSERT_TRUE(room.LoadFromRecord(project));
        MyMemoryStream stored;
        room.Save(stored, true);
        ASSERT_TRUE(room.Calculate(Program().ProjektOptions)) << room.CalcFailure.toStdString();
        MyMemoryStream calculated;
        room.Save(calculated, true);
        EXPECT_EQ(calculated.Data(), stored.Data());
        radiators += int(room.Radiators.size());
        for (const Radiator &radiator : room.Radiators)
            EXPECT_GT(radiator.GetHydraulic().Modes[0].TotalPressureLoss, 0) << radiator.Name.toStdString();
    }
    EXPECT_EQ(radiators, 4);
}

} // namespace
