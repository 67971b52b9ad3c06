// A field set from the room dialog, its bill-of-materials line and its
// report and spreadsheet rows.

#include "RoomTestSupport.h"

#include "core/CheckerItems.h"
#include "core/ClipboardStream.h"
#include "core/Languages.h"
#include "core/ProgramState.h"
#include "devicedb/items/FloorHeatingDBItem.h"
#include "model/rooms/FloorHeatingField.h"
#include "model/usedmaterial/UsedMaterial.h"
#include "storage/DeviceDBStore.h"
#include "storage/ProjektOptions.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Puts one floor heating system, "Rendszer", into a database in a temporary folder and prepares
// one set of design temperatures. Tests pass the item to a field directly, while the room
// calculation finds it again through the name kept in the field's Type.
class FloorHeatingFieldRowsTest : public RoomTest {
protected:
    void SetUp() override
    {
        // The database has to be in place before item->Store below, which writes into it.
        Program().DeviceDatabase =
            std::make_shared<TDeviceDataModuleForm>(nullptr, dir.path() + QLatin1Char('/'), QStringLiteral("t.kxd"));
        item = std::make_unique<FloorHeatDBItem>(QStringLiteral("Rendszer"), QStringLiteral("Padló"));
        item->ItemName.SetText(QStringLiteral("hun"), QStringLiteral("Rendszer"));
        // The laid distances are 100, 150 and 200 mm, with estimate codes EC100, EC150 and EC200.
        // The tests use 125 as a distance the system does not have.
        for (qint16 d : {qint16(100), qint16(150), qint16(200)})
            item->Distances.push_back({d, QStringLiteral("EC%1").arg(d)});
        FloorHeatSurfaceType s;
        s.SurfaceName.SetText(QStringLiteral("hun"), QStringLiteral("Csempe"));
        s.HeatResist = 0.1f;
        // Count matches the three entries filled in the loop, whose LineSteep values are 10, 9.5
        // and 9. An exponent of 1 keeps the curves linear.
        s.Count = 3;
        for (size_t k = 0; k < 3; ++k) {
            s.LineSteep[k] = 10.0f - 0.5f * float(k);
            s.Exponent[k] = 1.0f;
            s.SurfaceTempFactor[k] = 1.0f;
        }
        item->Surfaces.push_back(s);
        // The only panel size on offer, 1.2 x 0.6 m. Its distance and estimate code are what a
        // panel field must pick up.
        TableSizeType panel;
        panel.x = 1.2f;
        panel.y = 0.6f;
        panel.Distance = 150;
        panel.EstimateCode = QStringLiteral("PANEL");
        item->TableSizes.push_back(panel);
        item->Store(*Program().DeviceDatabase);

        // Heating values come first; the names ending in c, and ThetaFmin, serve cooling. The two
        // sets differ in each temperature, so a mix-up between them shows in the checks.
        design.ThetaV = 45;
        design.ThetaR = 35;
        design.ThetaI = 20;
        design.ThetaU = 20;
        design.Uu = 0.5;
        design.ThetaFmax = 29;
        design.ThetaVc = 16;
        design.ThetaRc = 19;
        design.ThetaIc = 26;
        design.ThetaUc = 24;
        design.ThetaFmin = 19;
        design.Limit = true;
    }

    // Declared first and so destroyed last of these members; its destructor removes the folder.
    QTemporaryDir dir;
    std::unique_ptr<FloorHeatDBItem> item;
    FloorHeatDesignData design;
};

TEST_F(FloorHeatingFieldRowsTest, SetDataTakesTheDesignAndComputesLikeTheRoomCalculation)
{
    FloorHeatingField f;
    // A leftover used area, to show that SetData resets it to 0.
    f.UsedArea = 3;
    f.SetData(*item, QStringLiteral("Csempe"), 0.1f, 100, 1, 12.34f, design, 1, 4);
    EXPECT_EQ(f.Type, QStringLiteral("Rendszer"));
    EXPECT_EQ(f.SurfaceName, QStringLiteral("Csempe"));
    EXPECT_EQ(f.Distance, 100);
    EXPECT_EQ(f.ZoneIndex, 1);
    EXPECT_FLOAT_EQ(f.A, 12.34f);
    EXPECT_EQ(f.FieldID, 4);
    EXPECT_EQ(f.UsedArea, 0.0f);
    EXPECT_EQ(f.Heating.ForwardTemperature, 45.0f);
    EXPECT_EQ(f.Heating.BackwardTemperature, 35.0f);
    EXPECT_EQ(f.Heating.OversideTemperature, 20.0f);
    EXPECT_EQ(f.Oversidek, 0.5f);
    EXPECT_EQ(f.HastfLimit, 1);
    EXPECT_EQ(f.Heating.tfLimit, 29.0f);
    EXPECT_EQ(f.Cooling.ForwardTemperature, 16.0f);
    EXPECT_EQ(f.Cooling.OversideTemperature, 24.0f);
    EXPECT_EQ(f.Cooling.tfLimit, 19.0f);
    // 100 mm over 12.34 m²: 123.4 m of pipe; the outputs those of CheckType.
    EXPECT_NEAR(f.Length, 123.4f, 1e-3);
    EXPECT_GT(f.Heating.Power, 0.0f);
    // The copy loses its q and Power and gets them back from CheckType at 20 and 26 degrees, the
    // room temperatures of the design. Exact equality is expected because both ways must run the
    // same calculation on the same input.
    FloorHeatingField checked = f;
    checked.Heating.q = checked.Heating.Power = 0;
    checked.CheckType(20, 26);
    EXPECT_EQ(f.Heating.q, checked.Heating.q);
    EXPECT_EQ(f.Heating.Power, checked.Heating.Power);
    EXPECT_EQ(f.Heating.SurfaceTemperature, checked.Heating.SurfaceTemperature);
}

TEST_F(FloorHeatingFieldRowsTest, SetDataWithAnUnknownDistanceLeavesTheOutputs)
{
    FloorHeatingField f;
    // Marker values no calculation here would give: 10 m2 at 125 mm would be 80 m of pipe, not 5.
    f.Heating.Power = 777;
    f.Length = 5;
    f.SetData(*item, QStringLiteral("Csempe"), 0.1f, 125, 0, 10, design, 1, 0);
    // The inputs are taken over even though the distance is unknown; only the computed values stay
    // as they were.
    EXPECT_EQ(f.Distance, 125);
    EXPECT_EQ(f.A, 10.0f);
    EXPECT_EQ(f.Heating.Power, 777.0f);
    EXPECT_EQ(f.Length, 5.0f);
}

TEST_F(FloorHeatingFieldRowsTest, SetPanelDataTakesTheCatalogueSize)
{
    FloorHeatingField f;
    // The caller gives size and count only. The distance 150 comes from the matching catalogue
    // entry and the area is 10 x 1.2 x 0.6 = 7.2 m2.
    ASSERT_TRUE(f.SetPanelData(*item, QStringLiteral("Csempe"), 0.1f, -1, 1.2f, 0.6f, 10, design, 1, 2));
    EXPECT_EQ(f.Distance, 150);
    EXPECT_EQ(f.TableSizex, 1.2f);
    EXPECT_EQ(f.TableSizey, 0.6f);
    EXPECT_EQ(f.NumOfTables, 10);
    EXPECT_NEAR(f.A, 7.2f, 1e-5);
    EXPECT_GT(f.Heating.Power, 0.0f);

    FloorHeatingField other;
    other.A = 3;
    // No 1.0 x 0.5 panel exists, so the call returns false and leaves the field untouched, unlike
    // SetData, which stores its inputs even when it cannot compute. NumOfTables is still 1, not
    // the 4 passed in.
    EXPECT_FALSE(other.SetPanelData(*item, QStringLiteral("Csempe"), 0.1f, -1, 1.0f, 0.5f, 4, design, 1, 2));
    EXPECT_EQ(other.A, 3.0f);
    EXPECT_TRUE(other.Type.isEmpty());
    EXPECT_EQ(other.NumOfTables, 1);
}

TEST_F(FloorHeatingFieldRowsTest, BillOfMaterialsCountsWhatIsNotInCircuits)
{
    FloorHeatingField laid;
    laid.SetData(*item, QStringLiteral("Csempe"), 0.1f, 100, 0, 12.34f, design, 1, 0);
    // Area already used in circuits is subtracted: 12.34 - 2.34 = 10 m2 are left for the list.
    laid.UsedArea = 2.34f;
    TUsedMaterial list;
    laid.AddUsedMaterial(list);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetItem(0).Type, 9);
    EXPECT_EQ(list.GetItem(0).Name, QStringLiteral("Rendszer(d=100mm)"));
    EXPECT_EQ(list.GetItem(0).CatalogueName, QStringLiteral("Rendszer"));
    EXPECT_NEAR(list.GetItem(0).Quantity, 10.0f, 1e-5);
    EXPECT_EQ(list.GetItem(0).EstimateCode, QStringLiteral("EC100"));

    FloorHeatingField panels;
    ASSERT_TRUE(panels.SetPanelData(*item, QStringLiteral("Csempe"), 0.1f, -1, 1.2f, 0.6f, 6, design, 1, 1));
    panels.AddUsedMaterial(list);
    ASSERT_EQ(list.Count(), 2);
    // Panels are counted in pieces, not in m2, and carry their size in mm in the name, so they
    // form a second line beside the laid pipe of the same system.
    EXPECT_EQ(list.GetItem(1).Name, QStringLiteral("Rendszer(d=150mm) 1200*600"));
    EXPECT_EQ(list.GetItem(1).Quantity, 6.0f);
    EXPECT_EQ(list.GetItem(1).EstimateCode, QStringLiteral("PANEL"));

    // With the whole area used there is nothing left to list, and the result is null rather than a
    // line with quantity 0.
    laid.UsedArea = laid.A;
    EXPECT_EQ(laid.GetUsedMaterial(), nullptr);
}

TEST_F(FloorHeatingFieldRowsTest, TheRoomsBillOfMaterialsTakesTheCircuitsUsedAreas)
{
    Room room;
    room.SetNameAndID(QStringLiteral("Nappali"), 5);
    FloorHeatingField laid;
    laid.SetData(*item, QStringLiteral("Csempe"), 0.1f, 100, 0, 12.34f, design, 1, 0);
    // The whole area counts as used at first, so the list stays empty until the hook gives a
    // smaller value.
    laid.UsedArea = 12.34f;
    room.Fields.push_back(laid);

    // Without circuits known the used area stays as the field holds it.
    TUsedMaterial alone;
    room.CollectUsedMaterials(alone);
    EXPECT_EQ(alone.Count(), 0);

    // The circuits hold 2.34 m2 of field 0 of room 5: 10 m2 remain to buy.
    RoomEmitterHooks().UsedFieldArea = [](qint32 roomID, qint16 field) {
        return roomID == 5 && field == 0 ? 2.34f : 0.0f;
    };
    TUsedMaterial list;
    room.CollectUsedMaterials(list);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetItem(0).Type, 9);
    EXPECT_NEAR(list.GetItem(0).Quantity, 10.0f, 1e-5);
    // Collecting also writes the hook's value back into the field, replacing the 12.34 set above.
    EXPECT_FLOAT_EQ(room.Fields[0].UsedArea, 2.34f);
}

QStringList RowCells(const QString &rtf, const QString &after)
{
    // Searching from the end picks the last row written, past any header and earlier rows. The
    // marker itself is cut off, so the first cell starts with its text.
    QString row = rtf.mid(rtf.lastIndexOf(after) + after.size());
    row = row.left(row.indexOf(QStringLiteral("\\row")));
    QStringList cells;
    for (QString c : row.split(QStringLiteral("\\cell "))) {
        // Removes the formatting of right-aligned cells, leaving bare text to compare.
        c.remove(QStringLiteral("\\qr\\fs20 "));
        cells << c;
    }
    // Each cell ends with the separator, so the split leaves one piece after the last cell that is
    // not a cell.
    cells.removeLast();
    return cells;
}

TEST_F(FloorHeatingFieldRowsTest, ReportRowsHoldTheHeatingValues)
{
    FloorHeatingField f;
    f.Type = QStringLiteral("Rendszer");
    f.SurfaceName = QStringLiteral("Csempe");
    f.Distance = 100;
    f.A = 12.34f;
    f.UsedArea = 2.5f;
    f.Heating.Power = 1234.6f;
    f.Heating.ForwardTemperature = 45;
    f.Heating.BackwardTemperature = 35;
    f.Heating.SurfaceTemperature = 27.46f;
    f.Heating.OversidePower = 100.4f;

    TClipboardStream clip;
    f.WriteRTFRow(clip, 0);
    const QString first = clip.RtfPart.Text();
    EXPECT_TRUE(first.contains(QStringLiteral("\\cellx1660\\cellx3002"))) << first.toStdString();
    // Powers are rounded to whole watts and the surface temperature to one decimal: 1234.6 gives
    // 1235 and 27.46 gives 27.5. The last cell is the total of both directions, 1234.6 + 100.4 =
    // 1335.
    EXPECT_EQ(RowCells(first, QStringLiteral("\\ql\\fs20 ")),
              (QStringList{"Rendszer", "Csempe", "100", "12.34", "2.5", "1235", "45", "35", "27.5", "100", "1335"}));
    f.WriteRTFRow(clip, 1);
    // Index 0 brings the table header with it; a later index adds only its row, so the header
    // count stays the same.
    EXPECT_EQ(clip.RtfPart.Text().count(QStringLiteral("\\trhdr")), first.count(QStringLiteral("\\trhdr")));

    TClipboardStream many;
    f.WriteRTFRow2(many, QStringLiteral("Nappali"));
    f.WriteRTFRow2(many, QStringLiteral("Konyha"));
    const QString rtf = many.RtfPart.Text();
    // Two rows but one page break: the second call continues the table begun by the first. These
    // rows start with the room name and leave out the used area and the downward power, though the
    // total still includes the latter.
    EXPECT_EQ(rtf.count(QStringLiteral("\\page")), 1);
    EXPECT_EQ(RowCells(rtf, QStringLiteral("\\ql\\fs20 ")),
              (QStringList{"Konyha", "Rendszer", "Csempe", "100", "12.34", "1235", "45", "35", "27.5", "1335"}));
}

TEST_F(FloorHeatingFieldRowsTest, SpreadsheetRowStartsAtTheGivenColumn)
{
    FloorHeatingField f;
    f.Type = QStringLiteral("Rendszer");
    f.SurfaceName = QStringLiteral("Csempe");
    f.Distance = 100;
    f.A = 12.5f;
    f.Heating.Power = 1000;
    f.Heating.OversidePower = 250;
    f.ZoneIndex = -1;
    TClipboardStream clip;
    f.WriteBiffRow(clip, 3, QStringLiteral("Nappali"));
    ASSERT_EQ(clip.Cells.size(), 17u);
    EXPECT_EQ(clip.Cells[0].Column, 3);
    EXPECT_EQ(clip.Cells[0].Text, QStringLiteral("Rendszer"));
    EXPECT_EQ(clip.Cells[2].Text, QStringLiteral("100"));
    EXPECT_EQ(clip.Cells[3].Text, QStringLiteral("12.5"));
    // A cell without a value is still written, as empty text, so the cells after it keep their
    // columns.
    EXPECT_EQ(clip.Cells[11].IsNumber, 0);
    EXPECT_TRUE(clip.Cells[11].Text.isEmpty());
    EXPECT_EQ(clip.Cells[16].Text, QStringLiteral("1250"));
    // 17 cells starting at column 3 end at column 3 + 16 = 19, and the last holds the total 1000 +
    // 250.
    EXPECT_EQ(clip.Cells[16].Column, 19);
}

// A field that cannot be computed does not fail its room: it keeps its
// outputs and the room is listed with the field's error until it is mended.
TEST_F(FloorHeatingFieldRowsTest, AFieldThatCannotBeComputedIsListedWithItsRoom)
{
    TProjektOptions options;
    options.Heating.OutSideTemp = -15;
    Room room(&options);
    room.SetNameAndID(QStringLiteral("Nappali"), 7);
    room.Area = 20;
    room.Height = 2.7f;
    room.Heating.Temp = 20;
    ASSERT_TRUE(room.Calculate(&options));
    // The room alone computes without an entry, so whatever is listed later comes from the fields
    // added below.
    ASSERT_TRUE(CalcFailures().Entries().empty());

    FloorHeatingField good;
    good.SetData(*item, QStringLiteral("Csempe"), 0.1f, 100, 0, 10, design, 1, 0);
    FloorHeatingField unknownSystem = good;
    unknownSystem.Type = QStringLiteral("Nincs");
    unknownSystem.FieldID = 1;
    unknownSystem.Heating.Power = 555;
    FloorHeatingField unknownDistance = good;
    unknownDistance.Distance = 125;
    unknownDistance.FieldID = 2;
    unknownDistance.Heating.Power = 444;
    room.Fields = {good, unknownSystem, unknownDistance};
    // Zeroed so that the check below proves this field was computed again, although its two
    // neighbours fail. Their 555 and 444 must survive instead.
    room.Fields[0].Heating.Power = 0;

    EXPECT_TRUE(room.Calculate(&options));
    EXPECT_TRUE(room.CalcFailure.isEmpty());
    EXPECT_EQ(room.Fields[0].Heating.Power, good.Heating.Power);
    EXPECT_EQ(room.Fields[1].Heating.Power, 555.0f);
    EXPECT_EQ(room.Fields[2].Heating.Power, 444.0f);
    // Both failing fields share one entry under the room's ID, joined by a semicolon. The message
    // counts from 1, so the fields at index 1 and 2 appear as #2 and #3.
    ASSERT_EQ(CalcFailures().Entries().size(), 1u);
    const CheckerCalcFailure entry = CalcFailures().Entries()[0];
    EXPECT_EQ(entry.ID, 7);
    EXPECT_EQ(entry.Name, QStringLiteral("Nappali"));
    EXPECT_EQ(entry.Message, QStringLiteral("#2: ") + Languages().TextOrKey(QStringLiteral("IDS_UNKNOWEDTYPE")) +
                                 QStringLiteral("Nincs; #3: ") + item->DistanceRefusal(125));

    // Dropping the two bad fields and calculating again is enough to clear the entry; nothing has
    // to remove it by hand.
    room.Fields.resize(1);
    EXPECT_TRUE(room.Calculate(&options));
    EXPECT_TRUE(CalcFailures().Entries().empty());
}

} // namespace
