// The error list's certificate entries of a building under the 2006 rules
// whose attic and cellar ceilings the rooms lose heat through without their
// other sides marked as unheated spaces (tests/data/certificates/
// house-1970s.xml): one entry for each, naming the building, the room and
// the boundary and saying how to mark it; none once they are marked.

#include "support/SampleProject.h"
#include "support/TestSupport.h"

#include "app/checker/GlobalMessages.h"
#include "app/startup/CertificateErrorList.h"
#include "core/BuiltinLanguage.h"
#include "core/Languages.h"
#include "energy/systems/BuildingSystemBridge.h"
#include "hydraulics/network/HydraulicNetworkRegistration.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingRegistration.h"
#include "model/fabric/FabricRegistration.h"
#include "model/rooms/Room.h"
#include "model/rooms/RoomItemCalculate.h"
#include "model/rooms/RoomRegistration.h"
#include "storage/ProjectContext.h"
#include "storage/ProjektOptions.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

std::vector<TGlobalErrorItem> CertificateEntries()
{
    std::vector<TGlobalErrorItem> entries;
    for (const TGlobalErrorItem &e : GlobalMessages().Errors)
        if (e.Kind == TGlobalMessages::CertificateKind)
            entries.push_back(e);
    return entries;
}

} // namespace

TEST(EnvelopeGapErrors, TheErrorListNamesEachBoundaryTheEnvelopeLeavesOut)
{
    ScopedProgramState state;
    ScriptedPrompts prompts;
    RegisterFabricItems();
    RegisterRoomItems();
    RegisterBuildingItems();
    RegisterEnergySystemKinds();
    RegisterHydraulicNetwork();
    Languages().AddLanguage(BuiltinLanguage());
    Languages().SelectLanguage(QStringLiteral("Magyar"));
    TProjektOptions options{CurrentProjektOptionsDefaults()};
    options.Energetic.EPBDCalculationNorm = 0;
    Program().ProjektOptions = &options;
    SampleProject sample;
    ASSERT_TRUE(sample.Open(QStringLiteral(KV_TEST_DATA "/certificates/house-1970s.xml")));
    InstallCertificateErrorList();
    GlobalMessages().CheckCertificates();

    const QString warning = Languages().TextOrKey(QStringLiteral("IDS_BOUNDARYENVELOPEGAP"));
    const QString how = warning.section(QStringLiteral(": "), -1);
    std::vector<TGlobalErrorItem> entries = CertificateEntries();
    ASSERT_EQ(entries.size(), size_t(6));
    for (const TGlobalErrorItem &e : entries) {
        EXPECT_EQ(e.ItemType, ItemCode::Building);
        EXPECT_EQ(e.Name, QStringLiteral("Ház 1970"));
        EXPECT_TRUE(e.Text.endsWith(how)) << e.Text.toStdString();
    }
    // The living room's two, and the attic floor of each of the others.
    QStringList starts;
    for (const TGlobalErrorItem &e : entries)
        starts << e.Text.section(QStringLiteral(" (télen"), 0, 0);
    starts.sort();
    EXPECT_EQ(starts.join(QStringLiteral(" | ")),
              QStringLiteral("Fürdőszoba – Padlásfödém, 1970: a helyiség hőt veszít rajta a túloldala felé | "
                             "Gyerekszoba – Padlásfödém, 1970: a helyiség hőt veszít rajta a túloldala felé | "
                             "Hálószoba – Padlásfödém, 1970: a helyiség hőt veszít rajta a túloldala felé | "
                             "Konyha – Padlásfödém, 1970: a helyiség hőt veszít rajta a túloldala felé | "
                             "Nappali – Padlásfödém, 1970: a helyiség hőt veszít rajta a túloldala felé | "
                             "Nappali – Pince feletti födém, 1970: a helyiség hőt veszít rajta a túloldala felé"));
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                            [](const TGlobalErrorItem &e) { return e.Text.contains(QStringLiteral("(télen 5 °C)")); }),
              1);

    // Marked as unheated spaces they are in the envelope, and the list is
    // empty.
    TDataModuleForm &project = *sample.Project;
    QList<Reference> rooms;
    project.ListItems(ItemCode::Room, rooms);
    {
        SessionScope session(project, QStringLiteral("mark"));
        for (const Reference &ref : rooms) {
            Room room;
            ASSERT_TRUE(LoadProjectRoom(project, ref, room));
            for (Boundary &b : room.Boundaries)
                if (b.Type.IsInternal())
                    b.OverSideTemp.SetNeedBuWinter(true);
            ASSERT_TRUE(room.Calculate(&options));
            ASSERT_TRUE(project.FindItem(ItemCode::Room, ref.GroupID, ref.Name));
            ASSERT_TRUE(room.SaveToDB(project));
        }
    }
    GlobalMessages().CheckCertificates();
    EXPECT_TRUE(CertificateEntries().empty());
    Program().ProjektOptions = nullptr;
}
