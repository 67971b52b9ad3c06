// The air-layer dialog: its fields and table shown and written back on OK,
// Cancel keeping the item, refused numbers naming their field, the table's
// order check and the resistance it computes at the layer's thickness.

#include "FabricFormsTestSupport.h"

#include "ui/fabric/AirMaterialModifyForm.h"
#include "ui/fabric/FabricDialogs.h"
#include "ui/fabric/FabricFormSupport.h"

#include "model/fabric/Layer.h"
#include "model/fabric/Material.h"

#include "core/DBItem.h"
#include "core/ItemKinds.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineSeries>
#include <QTableWidget>
#include <QValueAxis>

namespace {

// Holds the sample items that the tests open the dialog on. One test registers the real material
// dialog through RegisterFabricDialogs, so the destructor sets the Material entry to null after
// every test and the registration does not carry over into the next one.
class AirMaterialModifyFormTest : public FabricFormsTest {
protected:
    ~AirMaterialModifyFormTest() override { RegisterItemDialog(ItemCode::Material, nullptr); }

    // An air material with two points, so most rows of the dialog's table start empty. The
    // thickness of 3 cm lies between the points on purpose: the resistance on OK has to be
    // interpolated, and a change of either point shows in it.
    static Material Air()
    {
        Material m;
        m.Type = mtAir;
        m.SetName(QStringLiteral("Zárt légréteg"));
        m.SetPath(QStringLiteral("Légrétegek"), 3);
        m.Thickness = 3;
        m.DiagramPoints[0] = {1, 0.15f};
        m.DiagramPoints[1] = {5, 0.17f};
        return m;
    }
    // The same air as a layer, ventilated and with a different value in each field, so a value
    // shown in the wrong edit or written to the wrong member fails a comparison.
    static Layer AirLayer()
    {
        Layer l(Air());
        l.SetName(QStringLiteral("Légrés"));
        l.Ventilled = true;
        l.SteamRes = 12;
        l.VentilledA = 800;
        l.VentilledRs = 0.13f;
        return l;
    }
    // Writes into the cell's existing item, since item() gives null for a cell that has none. The
    // tests also fill rows past the stored points, so they rely on the dialog giving its empty
    // rows items too. The change signal of the table fires as it does after typing.
    static void SetCell(QTableWidget *grid, int row, int column, const QString &text)
    {
        grid->item(row, column)->setText(text);
    }
};

TEST_F(AirMaterialModifyFormTest, LayerModeShowsItsDataAndWritesThemBackOnOk)
{
    Layer layer = AirLayer();
    // The last argument selects the mode: true edits a layer with its ventilation data, false a
    // plain material. The form works on the caller's object, so the item is declared first and
    // outlives it.
    TAirMaterialModifyForm form(nullptr, layer, true);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Légrés"));
    EXPECT_EQ(form.Thick->text(), QStringLiteral("3"));
    EXPECT_TRUE(form.Ventilled->isChecked());
    EXPECT_FALSE(form.VentilledPanel->isHidden());
    EXPECT_EQ(form.SteamRes->text(), QStringLiteral("12"));
    EXPECT_EQ(form.VentilledA->text(), QStringLiteral("800"));
    EXPECT_EQ(form.VentilledRs->text(), QStringLiteral("0.13"));
    EXPECT_EQ(form.ThermalResDiagram->rowCount(), 8);
    EXPECT_EQ(form.ThermalResDiagram->item(1, 0)->text(), QStringLiteral("5"));
    EXPECT_EQ(form.ThermalResDiagram->item(1, 1)->text(), QStringLiteral("0.17"));
    // The chart's line starts at the origin, a point the table does not hold, and the empty rows
    // add nothing to it.
    EXPECT_EQ(form.DataSeries->points(), (QList<QPointF>{{0, 0}, {1, 0.15f}, {5, 0.17f}}));

    // A row entered before a thinner one is sorted in on OK.
    SetCell(form.ThermalResDiagram, 2, 0, QStringLiteral("2"));
    // The decimal comma is deliberate: the cell has to read as 0.16 just as the cells written with
    // a point do.
    SetCell(form.ThermalResDiagram, 2, 1, QStringLiteral("0,16"));
    form.Thick->setText(QStringLiteral("3.5"));
    form.VentilledA->setText(QStringLiteral("1200"));
    form.VentilledRs->setText(QStringLiteral("0.17"));
    form.OK->click();
    ASSERT_EQ(form.result(), QDialog::Accepted) << form.StatusBar->text().toStdString();
    EXPECT_FLOAT_EQ(layer.Thickness, 3.5f);
    EXPECT_FLOAT_EQ(layer.VentilledA, 1200);
    EXPECT_FLOAT_EQ(layer.VentilledRs, 0.17f);
    EXPECT_FLOAT_EQ(layer.SteamRes, 12);
    EXPECT_EQ(layer.DiagramPoints[0], (TDiagramPoint{1, 0.15f}));
    EXPECT_EQ(layer.DiagramPoints[1], (TDiagramPoint{2, 0.16f}));
    EXPECT_EQ(layer.DiagramPoints[2], (TDiagramPoint{5, 0.17f}));
    // 3.5 cm lies half-way between the 2 and the 5 cm points.
    EXPECT_NEAR(layer.ThermalRes, 0.165f, 1e-6);
}

TEST_F(AirMaterialModifyFormTest, MaterialModeStoresTheFlagAloneAndAChangedCellRedrawsTheChart)
{
    Material air = Air();
    TAirMaterialModifyForm form(nullptr, air, false);
    // In material mode the title joins the path and the name, where a layer shows its name alone.
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Légrétegek - Zárt légréteg"));
    EXPECT_FALSE(form.Ventilled->isChecked());
    form.Ventilled->click();
    EXPECT_TRUE(form.VentilledPanel->isHidden()) << "a material has no ventilation data";

    // The series follows the cell at once, without OK.
    SetCell(form.ThermalResDiagram, 1, 1, QStringLiteral("0.18"));
    EXPECT_EQ(form.DataSeries->points(), (QList<QPointF>{{0, 0}, {1, 0.15f}, {5, 0.18f}}));
    // The refusal comes with the edit itself: a message, the row made current and the last good
    // line, with 0.18 at 5 cm, left in the chart.
    SetCell(form.ThermalResDiagram, 1, 1, QStringLiteral("sok"));
    EXPECT_FALSE(form.StatusBar->text().isEmpty());
    EXPECT_EQ(form.ThermalResDiagram->currentRow(), 1);
    EXPECT_EQ(form.DataSeries->points(), (QList<QPointF>{{0, 0}, {1, 0.15f}, {5, 0.18f}}))
        << "a text that is no number keeps the chart";

    SetCell(form.ThermalResDiagram, 1, 1, QStringLiteral("0.18"));
    form.OK->click();
    ASSERT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(air.Ventilled);
    EXPECT_FLOAT_EQ(air.DiagramPoints[1].R, 0.18f);
    // 3 cm: half-way between 1 and 5 cm.
    EXPECT_NEAR(air.ThermalRes, 0.165f, 1e-6);
}

TEST_F(AirMaterialModifyFormTest, TheTableIsCheckedOnOk)
{
    const struct {
        const char *Name;
        std::vector<TDiagramPoint> Rows;
        // The index is that of the sorted table, not of the order in Rows. For the falling case
        // 0.12 at 4 cm comes after 0.16 at 2 cm, so row 2 is at fault; of two equal thicknesses
        // the second is, although its resistance rises.
        int BadRow; // -1: accepted
    } cases[] = {
        {"rising out of order", {{5, 0.17f}, {2, 0.16f}}, -1},
        {"two rows of 2 cm", {{2, 0.16f}, {2, 0.17f}}, 1},
        {"falling resistance", {{1, 0.15f}, {2, 0.16f}, {4, 0.12f}}, 2},
        {"all empty", {}, -1},
    };
    for (const auto &c : cases) {
        Material air = Air();
        // Needed for the empty case, which would otherwise still hold the two points of Air().
        air.DiagramPoints = {};
        for (size_t i = 0; i < c.Rows.size(); ++i)
            air.DiagramPoints[i] = c.Rows[i];
        TAirMaterialModifyForm form(nullptr, air, false);
        form.OK->click();
        if (c.BadRow < 0) {
            EXPECT_EQ(form.result(), QDialog::Accepted) << c.Name;
            continue;
        }
        // The form is never executed, and a dialog's result starts at 0, which is Rejected; the
        // check therefore means that OK did not accept. The message and the current cell below
        // show that the table was the reason.
        EXPECT_EQ(form.result(), QDialog::Rejected) << c.Name;
        EXPECT_EQ(form.StatusBar->text(), FabricText(QStringLiteral("IDS_CANNOTLESSTHERMO"))) << c.Name;
        EXPECT_EQ(form.ThermalResDiagram->currentRow(), c.BadRow) << c.Name;
        EXPECT_EQ(form.ThermalResDiagram->currentColumn(), 1) << c.Name;
        // focusWidget() gives the child that last asked for the focus, so it works on a form that
        // is not on the screen.
        EXPECT_EQ(form.focusWidget(), form.ThermalResDiagram) << c.Name;
    }
    // The refused table is shown sorted.
    Material air = Air();
    air.DiagramPoints = {};
    // Entered as 4 cm, then 1 cm. Sorted, the resistance falls from 0.15 to 0.12, so the second
    // row is refused and the rows stay in their new order.
    air.DiagramPoints[0] = {4, 0.12f};
    air.DiagramPoints[1] = {1, 0.15f};
    TAirMaterialModifyForm form(nullptr, air, false);
    form.OK->click();
    EXPECT_EQ(form.ThermalResDiagram->item(0, 0)->text(), QStringLiteral("1"));
    EXPECT_EQ(form.ThermalResDiagram->item(1, 0)->text(), QStringLiteral("4"));
    EXPECT_EQ(form.ThermalResDiagram->currentRow(), 1);
}

TEST_F(AirMaterialModifyFormTest, ARefusedNumberNamesItsFieldAndChangesNothing)
{
    // Each round spoils one field of a fresh layer and leaves the others valid, so the caption in
    // the message can only come from that field. Field is the object name of the edit and Caption
    // the Hungarian label the message must quote.
    const struct {
        const char *Field;
        const char *Caption;
    } cases[] = {{"Thick", "Vastagság"}, {"SteamRes", "Páraellenállás"}, {"VentilledA", "Nyílások felülete"},
                 {"VentilledRs", "Felületi hőátadási tényező"}};
    for (const auto &c : cases) {
        Layer layer = AirLayer();
        TAirMaterialModifyForm form(nullptr, layer, true);
        SetEdit(form, c.Field, QStringLiteral("-1"));
        form.OK->click();
        EXPECT_EQ(form.result(), QDialog::Rejected) << c.Field;
        // The fixture's text ends at the colon; the blank before the caption is added when the
        // message is put together.
        EXPECT_EQ(form.StatusBar->text(), QStringLiteral("Hibás érték: ") + QString::fromUtf8(c.Caption)) << c.Field;
        EXPECT_EQ(form.focusWidget(), form.findChild<QWidget *>(QString::fromLatin1(c.Field))) << c.Field;
        EXPECT_FLOAT_EQ(layer.Thickness, 3) << c.Field;
        EXPECT_FLOAT_EQ(layer.VentilledA, 800) << c.Field;
    }
}

TEST_F(AirMaterialModifyFormTest, ModifyOpensItAndCancelChangesNothing)
{
    // Has to come before Modify(), which is called on the item and finds its dialog through this
    // registration.
    RegisterFabricDialogs();
    Layer layer = AirLayer();
    // Modify() blocks until its dialog closes, so the step runs from DriveModal's timer while the
    // call is still waiting. Cancel makes it return false.
    QStringList met = DriveModal([&] { EXPECT_FALSE(layer.Modify(nullptr)); }, {[](QDialog &d) {
                                     SetEdit(d, "Thick", QStringLiteral("8"));
                                     auto *grid = d.findChild<QTableWidget *>(QStringLiteral("ThermalResDiagram"));
                                     grid->item(0, 1)->setText(QStringLiteral("0.5"));
                                     Click(d, "Cancel");
                                 }});
    EXPECT_EQ(met, QStringList{QStringLiteral("TAirMaterialModifyForm")});
    EXPECT_FLOAT_EQ(layer.Thickness, 3);
    EXPECT_EQ(layer.DiagramPoints[0], (TDiagramPoint{1, 0.15f})) << "a cell edit reaches only the dialog's copy";

    Material air = Air();
    DriveModal([&] { EXPECT_TRUE(air.Modify(nullptr)); }, {[](QDialog &d) {
                   SetEdit(d, "Thick", QStringLiteral("5"));
                   Click(d, "OK");
               }});
    EXPECT_FLOAT_EQ(air.Thickness, 5);
    // At 5 cm the thickness falls on the last point, so its 0.17 is taken as it stands.
    EXPECT_FLOAT_EQ(air.ThermalRes, 0.17f);
    {
        Material again = Air();
        TAirMaterialModifyForm form(nullptr, again, false);
        // The fixture's launcher only notes the context number, so no viewer opens.
        form.Help->click();
        EXPECT_EQ(HelpContexts, QList<qint32>{TAirMaterialModifyForm::HelpContext});
    }
}

TEST_F(AirMaterialModifyFormTest, TheEnglishFormAndTheSurfaceResistanceList)
{
    // The language is switched before the form is built, because the title and the headings are
    // checked right after construction.
    ASSERT_TRUE(SelectEnglishUserInterface());
    Layer layer = AirLayer();
    // Without a name the title falls back on the general text for an air layer.
    layer.SetName(QString());
    TAirMaterialModifyForm form(nullptr, layer, true);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Air layer"));
    EXPECT_EQ(form.ThermalResDiagram->horizontalHeaderItem(1)->text(), QStringLiteral("Thermal resistance [m²K/W]"));
    // value(0) gives null when the chart has no horizontal axis; the assertion then ends the test
    // before the pointer is used.
    const auto *x = qobject_cast<QValueAxis *>(form.ThermalResDiagramChart->chart()->axes(Qt::Horizontal).value(0));
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->titleText(), QStringLiteral("Thickness [cm]"));

    // The inside surface resistances by the direction of the heat flow.
    QStringList numbers;
    for (const QString &entry : FabricTextList(QStringLiteral("IDS_INSIDERS+")))
        numbers << TAirMaterialModifyForm::SurfaceResistanceNumber(entry);
    EXPECT_EQ(numbers, (QStringList{QStringLiteral("0.10"), QStringLiteral("0.13"), QStringLiteral("0.17")}));
    // A bare figure gives an empty string, so the function picks the number out of a list entry
    // and does not simply pass its text through.
    EXPECT_EQ(TAirMaterialModifyForm::SurfaceResistanceNumber(QStringLiteral("0.13")), QString());
}

} // namespace
