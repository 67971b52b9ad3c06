/*
 * Tests the findings of the certificate check, from the flags of a single room up to the finished
 * RTF text. The room cases fill a TRoomCheck by hand. The other tests share a fixture that
 * installs its own message texts and a small project; they load a building, collect its rooms,
 * hand its first certificate unit to a check and search the result for those texts. The wording in
 * the fixture and in the expectations therefore has to change together.
 */
#include "energy/certificate/BuildingZoneBridge.h"
#include "energy/certificate/CertificateChecks.h"
#include "energy/certificate/ETZone.h"
#include "energy/zones/ZoneRecords.h"
#include "energy/zones/ZoneTypes.h"

#include "model/buildings/BuildingProject.h"
#include "model/fabric/FabricTestSupport.h"

#include "core/PrintfStringStream.h"
#include "core/ProgramState.h"
#include "model/fabric/Panel.h"
#include "storage/EPBDNorms.h"
#include "storage/ProjektOptions.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Keeps the row consistent: x times y equals A, with y fixed at 1, so an area of 12 is stored as
// 12 by 1. The name is what ties the row to a stored panel.
Boundary ChecksWall(const QString &name, float area, float u)
{
    Boundary b;
    b.Type.Set(0);
    b.Name = name;
    b.NumOf = 1;
    b.x = area;
    b.y = 1;
    b.A = area;
    b.U = u;
    return b;
}

class CertificateChecksTest : public ::testing::Test {
protected:
    CertificateChecksTest()
    {
        InstallBuildingZoneBridge();
        // The texts are short and distinct so that a test can tell from one word which finding was
        // written. Headings carry their own RTF bold group and \par, while the item pattern takes
        // a name and two numbers. The norm pattern has two %s on purpose, one more than the check
        // supplies.
        m_languages.Add(QStringLiteral("Magyar"), true, true,
                        {{"IDS_PANELNEEDDUCORRECTIONWARNING", "{\\b Korrekcio nelkul:}\\par "},
                         {"IDS_PANELUDIFFERSWARNING", "{\\b Eltero U:}\\par "},
                         {"IDS_PANELUDIFFERSITEMWARNING", "%s: %.2f / %.2f"},
                         {"IDS_TERMICZONEWARNING", "{\\b Infiltracio nelkul:}\\par "},
                         {"IDS_ZONECHECKWARNING+2", "{\\b Nincs hasznalati zonaban:}\\par "},
                         {"IDS_ZONECHECKWARNING+3", "{\\b Nincs homerlegzonaban:}\\par "},
                         {"IDS_ETNORMWARNING", "Szabvany: %s %s\\par "},
                         {"IDS_EPBDCALCNORMS+0", "regi"},
                         {"IDS_EPBDCALCNORMS+1", "regi"},
                         {"IDS_NEEDBUILDINGSYMBOL", "Szimbolum"},
                         {"IDS_NEEDPHOTOS", "Fotok"},
                         {"IDS_NEEDRENODOCS", "Felujitas"},
                         {"IDS_ROOMBOUNDARYETWARNING", "Hatarolasok"}});
        m_languages.Install();
    }

    // Creates the item first, since its id must be in the panel before SaveToDB, and keeps all
    // steps inside one session. An empty groupPath puts the panel at the top level under NoID;
    // otherwise the groups along the path, split at "/", are created as needed.
    void StorePanel(const QString &name, qint16 type, float k, const QString &groupPath = QString())
    {
        Panel panel;
        panel.Type.Set(type);
        panel.k = k;
        m_project.project.BeginSession(QStringLiteral("add"));
        const qint32 group = groupPath.isEmpty()
                                 ? NoID
                                 : m_project.project.GetOrCreateGroupPath(ItemCode::PanelGroup, groupPath, QLatin1Char('/'));
        const qint32 id = m_project.project.CreateItem(ItemCode::Panel, group, name);
        panel.SetNameAndID(name, id);
        panel.SaveToDB(m_project.project);
        m_project.project.EndSession();
    }

    // A house with a flat ("Lakas") and a cellar ("Pince{x}") room; the
    // usage zone and the heat-balance zone proper cover only the flat.
    Building House()
    {
        m_id = m_project.AddBuilding(QStringLiteral("Haz"), -1);
        Room flat;
        flat.BuildingRefID = m_id;
        flat.Zone = QStringLiteral("Lakas");
        flat.CalcFlags = Room::CalcHeating;
        flat.Boundaries.push_back(ChecksWall(QStringLiteral("Fal"), 12, 0.3f));
        // No test stores a panel of this name, so this row stands for a wall whose structure the
        // project lacks.
        flat.Boundaries.push_back(ChecksWall(QStringLiteral("Hianyzo"), 8, 0.5f));
        m_project.AddRoom(QStringLiteral("Nappali"), flat);
        Room cellar;
        cellar.BuildingRefID = m_id;
        cellar.Zone = QStringLiteral("Pince");
        m_project.AddRoom(QStringLiteral("Pince{x}"), cellar);

        Building b = m_project.Load(QStringLiteral("Haz"));
        // The building gets no zones by hand; these counts come from loading it. The indexes used
        // below, usage zone 0 and heat-balance zone 2, depend on them.
        EXPECT_EQ(b.ThermicZones.size(), 3);
        EXPECT_EQ(b.ZoneTypes.size(), 1);
        EXPECT_EQ(b.ETZones.size(), 1);
        TZoneType *usage = ZoneTypeAt(b, 0);
        TTermicZone *proper = ThermicZoneAt(b, 2);
        EXPECT_TRUE(usage && proper);
        // The expectation above does not end the function, and ASSERT_ macros cannot be used in
        // one that returns a value, so null pointers have to be kept out here.
        if (usage && proper)
            for (TZoneAreaClass *zone : {static_cast<TZoneAreaClass *>(usage), static_cast<TZoneAreaClass *>(proper)}) {
                zone->UseZones = TZoneAreaClass::LinkedZones;
                // The link names the building and the room's Zone text. "Lakas" matches the flat,
                // while the cellar's "Pince" is left out of both zones.
                zone->Zones = {{m_id, QStringLiteral("Lakas"), 0}};
            }
        // Has to follow the changes to the zone lists, so that the rooms and links reflect them
        // when a check runs.
        b.CollectRooms(m_project.project);
        b.UpdateZoneLinks(&m_project.project);
        return b;
    }

    // Sets the norm to the current one on each call, so that the norm warning stays out of tests
    // that are not about it. The result points to the fixture's project and options: a later
    // change to m_options is seen through a context made earlier, but another call to Context()
    // overwrites it.
    CertificateCheckContext Context()
    {
        m_options.Energetic.EPBDCalculationNorm = CurrentEPBDNormIndex();
        return {&m_project.project, &m_options, nullptr, QDate()};
    }

    // Declared first, so it is constructed before the languages and the project and destroyed
    // after them.
    ScopedProgramState m_state;
    TestLanguages m_languages;
    BuildingProject m_project;
    TProjektOptions m_options;
    // Stays -1 until House() adds its building; zone links made in a test need the real id.
    qint32 m_id = -1;
};

} // namespace

TEST(RoomCheck, TheFindingsFollowTheRoomsConditioningAndUse)
{
    struct Case {
        const char *What;
        bool Heated, Cooled, Fixed;
        qint16 Zone, Thermal;
        // Area served per kind of system, in the order of the bits in the two masks below: index 0
        // is heating, 1 hot water, 3 cooling and 4 lighting. Lighting at index 4 is thus reported
        // as 1 << 4 = 0x10.
        std::array<float, 6> Covered;
        // In Flags, 0x10 says that some kind is superfluous and 0x20 that some kind is incomplete;
        // the masks tell which. A room outside both sorts of zone gives 0x04 and 0x08 together.
        quint16 Flags, Superfluous, Incomplete;
    };
    // The floor area of each case, so a kind covered with this value is served in full. A gap of
    // 0.04 is tolerated and one of 0.06 is not.
    const float all = 20;
    // Fixed marks a dwelling, which changes what is expected: it must have hot water and must not
    // have lighting, while an office needs lighting and may lack hot water altogether. Once an
    // office has some, it must cover the whole area, so 5 of 20 is incomplete. Missing cooling is
    // accepted in a cooled dwelling, but 10 of 20 in a cooled office is not.
    const std::vector<Case> cases = {
        {"all served", true, false, false, 0, 2, {all, 0, 0, 0, all, 0}, 0, 0, 0},
        {"heating 0.04 short passes", true, false, false, 0, 2, {19.96f, 0, 0, 0, all, 0}, 0, 0, 0},
        {"heating 0.06 short", true, false, false, 0, 2, {19.94f, 0, 0, 0, all, 0}, 0x20, 0, 0x01},
        {"outside every zone", true, false, false, -1, -1, {all, 0, 0, 0, all, 0}, 0x0c, 0, 0},
        {"unconditioned with lighting", false, false, true, 0, 2, {0, 0, 0, 0, 5, 0}, 0x10, 0x10, 0},
        {"unconditioned, no zones, nothing served", false, false, false, -1, -1, {}, 0, 0, 0},
        {"dwelling without hot water", true, false, true, 0, 2, {all, 0, 0, 0, 0, 0}, 0x20, 0, 0x02},
        {"office without hot water", true, false, false, 0, 2, {all, 0, 0, 0, all, 0}, 0, 0, 0},
        {"office with some hot water", true, false, false, 0, 2, {all, 5, 0, 0, all, 0}, 0x20, 0, 0x02},
        {"dwelling with lighting", true, false, true, 0, 2, {all, all, 0, 0, 3, 0}, 0x10, 0x10, 0},
        {"office without lighting", true, false, false, 0, 2, {all, 0, 0, 0, 0, 0}, 0x20, 0, 0x10},
        {"cooled dwelling without cooling", true, true, true, 0, 2, {all, all, 0, 0, 0, 0}, 0, 0, 0},
        {"cooled office half cooled", false, true, false, 0, 2, {0, 0, 0, 10, all, 0}, 0x20, 0, 0x08},
        {"heating a cooled-only room", false, true, false, 0, 2, {5, 0, 0, all, all, 0}, 0x10, 0x01, 0},
        {"cooling a heated-only room", true, false, false, 0, 2, {all, 0, 0, 4, all, 0}, 0x10, 0x08, 0},
    };
    for (const Case &c : cases) {
        TRoomCheck check;
        check.Area = all;
        check.Heated = c.Heated;
        check.Cooled = c.Cooled;
        // A negative index skips the call, which leaves the room without a zone of that sort.
        if (c.Zone >= 0)
            check.SetZoneType(c.Zone, c.Fixed);
        if (c.Thermal >= 0)
            check.SetThermalZone(c.Thermal);
        check.Covered = c.Covered;
        // Evaluate() has to run before the two masks are read.
        EXPECT_EQ(check.Evaluate(), c.Flags) << c.What;
        EXPECT_EQ(check.SuperfluousKinds, c.Superfluous) << c.What;
        EXPECT_EQ(check.IncompleteKinds, c.Incomplete) << c.What;
    }

    // A second usage or heat-balance zone is a finding of its own, even for
    // a room that needs no conditioning.
    TRoomCheck twice;
    // The first zone of each sort is kept, together with its fixed usage; the second one leaves a
    // flag. Both flags add up to 0x03, with nothing about coverage because the room is neither
    // heated nor cooled.
    twice.SetZoneType(0, true);
    twice.SetZoneType(3, false);
    twice.SetThermalZone(2);
    twice.SetThermalZone(4);
    EXPECT_EQ(twice.ZoneType, 0);
    EXPECT_TRUE(twice.FixedUsage);
    EXPECT_EQ(twice.ThermalZone, 2);
    EXPECT_EQ(twice.Evaluate(), 0x03);
}

TEST_F(CertificateChecksTest, AnUndefinedStructureAndARoomOutsideEveryZoneAreListed)
{
    // The 0.45 differs from the 0.3 that House() gives the wall row of the same name, which
    // triggers the U finding. The structure's value is printed first, then the row's.
    StorePanel(QStringLiteral("Fal"), 0, 0.45f);
    Building b = House();
    TETZone *unit = ETZoneRecord(b, 0);
    ASSERT_NE(unit, nullptr);
    // The unit holds both rooms, the cellar included, although no usage zone covers it. That is
    // why the check can name it.
    ASSERT_EQ(unit->CollectUnitRooms(b, &m_project.project).size(), 2);

    const QString text = CheckCertificate(*unit, b, false, Context());
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(text.startsWith(QStringLiteral("{\\rtf"))) << qPrintable(text.left(40));
    EXPECT_TRUE(text.endsWith(QStringLiteral("}")));

    // The layered wall without U correction, once; the wall whose structure
    // the project lacks gives no line of its own.
    EXPECT_EQ(text.count(QStringLiteral("Korrekcio nelkul:")), 1) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Korrekcio nelkul:}\\par \\pard\\tx300\\tab Fal\\par ")));
    EXPECT_FALSE(text.contains(QStringLiteral("Hianyzo")));
    // Its row's U differs from the structure's: the pattern filled.
    EXPECT_TRUE(text.contains(QStringLiteral("Eltero U:}\\par \\pard\\tx300\\tab Fal: 0.45 / 0.30\\par ")));

    // The heated cellar lies in no usage zone and no heat-balance zone
    // proper: both findings name it (escaped), the flat in neither.
    const QString cellarLine = QStringLiteral("\\pard\\tx300\\tab Pince\\{x\\}\\par ");
    EXPECT_TRUE(text.contains(QStringLiteral("Nincs hasznalati zonaban:}\\par ") + cellarLine));
    EXPECT_TRUE(text.contains(QStringLiteral("Nincs homerlegzonaban:}\\par ") + cellarLine));
    EXPECT_FALSE(text.contains(QStringLiteral("Nappali")));
    // The default heat-balance zone has its infiltration; the rule set is
    // today's.
    EXPECT_FALSE(text.contains(QStringLiteral("Infiltracio nelkul")));
    EXPECT_FALSE(text.contains(QStringLiteral("Szabvany")));
}

// A structure in a group is named by its group path, each group's name
// followed by "/", and its own name.
TEST_F(CertificateChecksTest, AStructureLineCarriesItsGroupPath)
{
    StorePanel(QStringLiteral("Fal"), 0, 0.45f, QStringLiteral("Haz/Kulso falak"));
    Building b = House();
    TETZone *unit = ETZoneRecord(b, 0);
    ASSERT_NE(unit, nullptr);
    const QString text = CheckCertificate(*unit, b, false, Context());
    EXPECT_TRUE(text.contains(QStringLiteral("Korrekcio nelkul:}\\par \\pard\\tx300\\tab Haz/Kulso falak/Fal\\par ")))
        << qPrintable(text);
}

TEST_F(CertificateChecksTest, TheNormPatternGoesThroughTheCheckedFormatter)
{
    Building b = House();
    TETZone *unit = ETZoneRecord(b, 0);
    ASSERT_NE(unit, nullptr);
    CertificateCheckContext context = Context();
    // Must come after Context(), which would reset the norm; the context sees the change through
    // its pointer. Index 0 is taken unless it is the current one, then 1, and the fixture has a
    // name for both.
    m_options.Energetic.EPBDCalculationNorm = CurrentEPBDNormIndex() == 0 ? 1 : 0;
    const QString text = CheckCertificate(*unit, b, false, context);
    // A pattern asking for more arguments than given keeps the directive
    // instead of reading past them.
    EXPECT_TRUE(text.contains(QStringLiteral("Szabvany: regi %s\\par "))) << qPrintable(text);
}

TEST_F(CertificateChecksTest, AHeatBalanceZoneWithoutInfiltrationIsReportedEvenWithoutUnitRooms)
{
    Building b = House();
    TTermicZone *proper = ThermicZoneAt(b, 2);
    ASSERT_NE(proper, nullptr);
    // The braces test that zone names are escaped like room names.
    proper->Name = QStringLiteral("Teto{}");
    proper->Infiltration = 0;
    // No room has this zone name, so the zone is left without rooms and the finding has to come
    // from the zone itself.
    proper->Zones = {{m_id, QStringLiteral("Nincs"), 0}};
    b.UpdateZoneLinks(&m_project.project);
    TETZone *unit = ETZoneRecord(b, 0);
    ASSERT_NE(unit, nullptr);
    TPrintfStringStream rtf;
    // Called directly, with its own stream, so the text holds the findings of this step alone. The
    // return value tells whether there were any.
    EXPECT_TRUE(CheckRoomsAndSystems(*unit, b, Context(), rtf));
    const QString text = rtf.Text();
    EXPECT_TRUE(text.contains(QStringLiteral("Infiltracio nelkul:}\\par ")));
    EXPECT_TRUE(text.contains(QStringLiteral(" m\\u178?\tTeto\\{\\}"))) << qPrintable(text);
}

TEST_F(CertificateChecksTest, ADocumentWantsSymbolPhotosAndRenovationDocuments)
{
    Building b = House();
    b.CalcMode = 1;
    TETZone *unit = ETZoneRecord(b, 0);
    ASSERT_NE(unit, nullptr);
    unit->Flags |= TETZone::GoodLevel;
    TPhotoAlbumItem facade;
    // One photo of category 1 is not enough. The photo finding goes away below, once categories 0,
    // 2 and 3 have joined it.
    facade.Category = 1;
    b.PhotoAlbum = {facade};

    // The third argument asks for the checks of the finished document; with false the same
    // building gives no symbol finding.
    const QString document = CheckCertificate(*unit, b, true, Context());
    EXPECT_TRUE(document.contains(QStringLiteral("Szimbolum")));
    EXPECT_TRUE(document.contains(QStringLiteral("Fotok")));
    EXPECT_TRUE(document.contains(QStringLiteral("Felujitas")));
    // Only for the document, and only for a building calculated by zones.
    EXPECT_FALSE(CheckCertificate(*unit, b, false, Context()).contains(QStringLiteral("Szimbolum")));
    b.CalcMode = 0;
    EXPECT_FALSE(CheckCertificate(*unit, b, true, Context()).contains(QStringLiteral("Szimbolum")));

    b.CalcMode = 1;
    unit->Symbol = 3;
    for (qint16 category : {0, 2, 3}) {
        TPhotoAlbumItem photo;
        photo.Category = category;
        b.PhotoAlbum.append(photo);
    }
    const QString complete = CheckCertificate(*unit, b, true, Context());
    EXPECT_FALSE(complete.contains(QStringLiteral("Szimbolum")));
    EXPECT_FALSE(complete.contains(QStringLiteral("Fotok")));
    // Choosing a symbol and adding photos does not settle the renovation documents: GoodLevel is
    // still set on the unit and the finding remains.
    EXPECT_TRUE(complete.contains(QStringLiteral("Felujitas")));
}

TEST_F(CertificateChecksTest, TheRoomWarningHeadingStandsOnceWhateverRoomsLieBetween)
{
    const qint32 id = m_project.AddBuilding(QStringLiteral("Haz"), -1);
    Boundary unheated = ChecksWall(QStringLiteral("Szomszed"), 10, 0.5f);
    unheated.Type.Set(4); // a boundary to a neighbour without its temperature
    for (const char *name : {"A", "B", "C"}) {
        Room room;
        room.BuildingRefID = id;
        room.CalcFlags = Room::CalcHeating;
        // Room B gets no boundary and so nothing to report. It lies between two rooms that do,
        // which would show up as a second heading if the heading were written anew after a room
        // without findings.
        if (name[0] != 'B')
            room.Boundaries.push_back(unheated);
        m_project.AddRoom(QString::fromLatin1(name), room);
    }
    Building b = m_project.Load(QStringLiteral("Haz"));
    b.CollectRooms(m_project.project);
    TETZone *unit = ETZoneRecord(b, 0);
    ASSERT_NE(unit, nullptr);
    TPrintfStringStream rtf;
    // Run on its own rather than through CheckCertificate, so the heading is counted in the output
    // of the structure check alone.
    EXPECT_TRUE(unit->CheckStructures(b, m_project.project, rtf, &m_options));
    const QString text = rtf.Text();
    EXPECT_EQ(text.count(QStringLiteral("Hatarolasok")), 1) << qPrintable(text);
}
