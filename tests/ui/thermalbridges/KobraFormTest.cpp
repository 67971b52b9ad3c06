/*
 * Drives the thermal bridge grid editor as a user would and checks what reaches its model, its
 * lists, the structure and the files. A test puts a TGridModel into a Panel, opens a TKobraForm on
 * it, then fills edits, clicks buttons or sends mouse events to PaintBox. The form edits a working
 * model of its own, read through Model(), and the structure gets it when OK closes the dialog.
 * Grid distances are in centimetres, while clicks and Extent are in millimetres. Points clicked
 * but not yet used wait in DrawnGridPoints, shared outside the form, and m_prompts collects the
 * messages.
 */
#include "KobraFormsTestSupport.h"

#include "model/fabric/thermalbridge/LJunction.h"

#include "model/fabric/Panel.h"
#include "ui/fabric/PanelModifyForm2.h"
#include "model/fabric/thermalbridge/KobraImport.h"
#include "ui/thermalbridges/KobraForm.h"
#include "ui/thermalbridges/KobraModelLibForm.h"

#include "widgets/listview/ListHeader.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

namespace {

// Helpers for working on the drawing: Pixel turns a model point into a position in the widget, and
// Click sends the button there.
class KobraFormTest : public KobraFormsTest {
protected:
    // Sends press and release straight to the widget, so the handlers have run when the call
    // returns and the form need not be shown. In the release the set of held buttons is empty, as
    // Qt reports it once the button is up.
    static void Click(QWidget *widget, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), button, button, Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), button, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(widget, &release);
    }
    // The pixel of a model point (mm) in the drawing.
    static QPoint Pixel(const TKobraForm &form, float x, float y)
    {
        // The drawing starts 50 pixels from the left and top edges. At a Scale of 0.5 pixel per
        // mm, x = 290 falls on 50 + 145 = 195.
        return QPoint(int(std::lround(50 + x * form.Scale())), int(std::lround(50 + y * form.Scale())));
    }
    // The layout as XML serves as a fingerprint of a whole model: two models are compared in one
    // step, without naming their members.
    static QByteArray Xml(const TGridModel &model) { return KobraLayoutXml(model); }
};

TEST_F(KobraFormTest, OpensOnTheStructuresModelAndOnlyOkCopiesTheEdits)
{
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        Panel panel;
        panel.GridModel = LJunctionModel();
        const QByteArray before = Xml(panel.GridModel);
        TKobraForm form(nullptr, &panel);
        ASSERT_EQ(form.xStringGrid->columnCount(), 2);
        EXPECT_EQ(form.xStringGrid->item(0, 1)->text(), QStringLiteral("20"));
        EXPECT_EQ(form.yStringGrid->item(0, 0)->text(), QStringLiteral("20"));
        EXPECT_EQ(form.Areas->topLevelItemCount(), 2);
        EXPECT_EQ(form.BorderConditions->topLevelItemCount(), 3);
        EXPECT_EQ(form.UValues->topLevelItemCount(), 2);
        EXPECT_EQ(form.ModelName->text(), QStringLiteral("Fal-födém"));

        form.xStringGrid->item(0, 0)->setText(QStringLiteral("40"));
        // The exit handler takes the cells into the model, and the Extent is worked out again: 40
        // + 20 cm are 600 mm.
        form.xStringGridExit();
        EXPECT_FLOAT_EQ(form.Model().xDistances[0], 40);
        EXPECT_FLOAT_EQ(form.Model().Extent.x, 600);

        // The selected row decides which area the Modify button works on; selecting it also
        // switches on the outline in the drawing.
        form.Areas->setCurrentItem(form.Areas->topLevelItem(1));
        EXPECT_EQ(form.Options().count(PaintOptionsValues::AreaOutline), 1u);
        EXPECT_EQ(form.SelectedIndex(), 1);
        form.AreaName->setText(QStringLiteral("Vasbeton"));
        form.AreaHeatConditionFactor->setText(QStringLiteral("2,5"));
        form.ModifyAreaButton->click();
        EXPECT_EQ(form.Model().Areas[1].name, QStringLiteral("Vasbeton"));
        EXPECT_FLOAT_EQ(form.Model().Areas[1].HeatConditionFactor, 2.5f);
        EXPECT_EQ(form.Areas->topLevelItem(1)->text(0), QStringLiteral("Vasbeton"));

        (ok ? form.OkButton : form.CancelButton)->click();
        EXPECT_EQ(form.result(), ok ? QDialog::Accepted : QDialog::Rejected);
        if (ok) {
            EXPECT_FLOAT_EQ(panel.GridModel.xDistances[0], 40);
            EXPECT_EQ(panel.GridModel.Areas[1].name, QStringLiteral("Vasbeton"));
        } else {
            EXPECT_EQ(Xml(panel.GridModel), before);
        }
    }
}

TEST_F(KobraFormTest, TheModalRunCopiesBackOnlyOnOk)
{
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        Panel panel;
        panel.GridModel = LJunctionModel();
        // Queued before the modal call, since that call does not return until the dialog closes.
        // The timer fires inside the dialog's own event loop, where the form can be found as the
        // active modal widget.
        QTimer::singleShot(0, [ok] {
            auto *form = qobject_cast<TKobraForm *>(QApplication::activeModalWidget());
            ASSERT_TRUE(form);
            form->Model().xDistances[0] = 45;
            (ok ? form->OkButton : form->CancelButton)->click();
        });
        EXPECT_EQ(RunGridModelEditor(nullptr, &panel), ok);
        EXPECT_FLOAT_EQ(panel.GridModel.xDistances[0], ok ? 45 : 30);
    }
}

TEST_F(KobraFormTest, TheStructureDialogOpensTheGridModelOfALinearBridge)
{
    // The structure dialog reaches the grid editor through this registration. It does not belong
    // to the form, so the last line of the test takes it back with nullptr.
    RegisterThermalBridgeModelDialog(ThermalBridgeModelKind::Grid, RunGridModelEditor);
    Panel bridge;
    bridge.simple = 1;
    bridge.Type.Set(16);
    bridge.x = 1;
    bridge.GridModel = LJunctionModel();
    TPanelModifyForm2 form(bridge, nullptr);
    ASSERT_EQ(form.ModelMainType->currentIndex(), 1) << "a grid model with points is the grid kind";
    QTimer::singleShot(0, [] {
        auto *editor = qobject_cast<TKobraForm *>(QApplication::activeModalWidget());
        ASSERT_TRUE(editor);
        editor->Model().xDistances[0] = 45;
        editor->OkButton->click();
    });
    // Returns after the nested editor has closed. The edit is in the bridge at once, before the
    // structure dialog's own OK, because that dialog works on the panel it was given.
    form.Agros2DModelButton->click();
    EXPECT_FLOAT_EQ(bridge.GridModel.xDistances[0], 45) << "edited in the structure dialog's panel";

    form.OK->click();
    ASSERT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(bridge.GridModel.IsDefined()) << "the grid kind keeps its model";
    RegisterThermalBridgeModelDialog(ThermalBridgeModelKind::Grid, nullptr);
}

TEST_F(KobraFormTest, GridCellsTakeOnlyDistancesOfAtLeastAMillimetre)
{
    struct Case {
        const char *Typed;
        float Kept;    // the column's distance afterwards
        QString Shown; // the cell afterwards
    };
    // Distances are in cm, so "0.05" is half a millimetre and falls below the limit. A refused
    // entry leaves the model at 30 and the cell is set back to that value; an accepted one keeps
    // the user's comma.
    const Case cases[] = {
        {"12,5", 12.5f, QStringLiteral("12,5")},
        {"0.05", 30, QStringLiteral("30")},
        {"abc", 30, QStringLiteral("30")},
        {"-3", 30, QStringLiteral("30")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Typed);
        Panel panel;
        panel.GridModel = LJunctionModel();
        TKobraForm form(nullptr, &panel);
        form.xStringGrid->item(0, 0)->setText(QString::fromUtf8(c.Typed));
        form.xStringGridExit();
        EXPECT_FLOAT_EQ(form.Model().xDistances[0], c.Kept);
        EXPECT_EQ(form.xStringGrid->item(0, 0)->text(), c.Shown);
    }
}

TEST_F(KobraFormTest, AnAreaIsDrawnWithTheMouseOnANewModel)
{
    Panel panel;
    TKobraForm form(nullptr, &panel);
    EXPECT_EQ(form.xStringGrid->columnCount(), 0);
    EXPECT_EQ(form.Areas->topLevelItemCount(), 0);
    EXPECT_TRUE(form.CreateAreaCheckBox->isHidden());
    // Edit mode gives an empty model its first cell of 30 by 30 cm; without grid lines there would
    // be no crossing to click on.
    form.CreateMode->click();
    EXPECT_FALSE(form.CreateAreaCheckBox->isHidden());
    ASSERT_EQ(form.Model().xDistances, std::vector<float>{30});
    ASSERT_EQ(form.Model().yDistances, std::vector<float>{30});
    EXPECT_EQ(form.xStringGrid->columnCount(), 1);

    // The current page decides what a press in the drawing means, so it is chosen before drawing.
    form.PageControl1->setCurrentWidget(form.MaterialsTabSheet);
    form.CreateAreaCheckBox->click();
    form.AreaName->setText(QStringLiteral("Beton"));
    form.AreaHeatConditionFactor->setText(QStringLiteral("1.55"));
    // The corners, each a little off its crossing, then the first again.
    Click(form.PaintBox, Pixel(form, 12, -8));
    Click(form.PaintBox, Pixel(form, 290, 4));
    Click(form.PaintBox, Pixel(form, 305, 310));
    EXPECT_EQ(DrawnGridPoints().size(), 3u);
    EXPECT_EQ(form.Options().count(PaintOptionsValues::DrawnPoints), 1u);
    EXPECT_TRUE(form.Model().Areas.empty());
    Click(form.PaintBox, Pixel(form, -20, 300));
    Click(form.PaintBox, Pixel(form, 1, 1));
    ASSERT_EQ(form.Model().Areas.size(), 1u);
    const TGMArea &area = form.Model().Areas[0];
    EXPECT_EQ(area.name, QStringLiteral("Beton"));
    EXPECT_FLOAT_EQ(area.HeatConditionFactor, 1.55f);
    EXPECT_EQ(area.pict, QStringLiteral("c1"));
    EXPECT_EQ(area.points.size(), 4u);
    EXPECT_EQ(form.Areas->topLevelItemCount(), 1);
    EXPECT_FALSE(form.CreateAreaCheckBox->isChecked());
    // Pending points are shared beyond this form, so any left over would run into the next
    // drawing.
    EXPECT_TRUE(DrawnGridPoints().empty());

    // Not drawing, a click on the materials page selects the area under it.
    Click(form.PaintBox, Pixel(form, 150, 150));
    EXPECT_EQ(form.SelectedIndex(), 0);
    EXPECT_EQ(form.Areas->currentItem(), form.Areas->topLevelItem(0));
}

TEST_F(KobraFormTest, ABorderConditionIsDrawnBetweenTwoCrossings)
{
    Panel panel;
    panel.GridModel = LJunctionModel();
    TKobraForm form(nullptr, &panel);
    form.CreateMode->click();
    form.PageControl1->setCurrentWidget(form.BorderTabSheet);
    form.CreateBorderConditionCheckBox->click();
    EXPECT_EQ(form.Options().count(PaintOptionsValues::DrawingBorderCondition), 1u);
    // The edits are filled before the clicks, because the second click builds the condition from
    // them.
    form.BorderConditionName->setText(QStringLiteral("padlás"));
    form.BorderConditionType->setCurrentIndex(GMBorderKind::Outside);
    form.Temperature->setText(QStringLiteral("-5"));
    form.Alpha->setText(QStringLiteral("12"));
    // The top of the wall, from its left corner to its right one.
    Click(form.PaintBox, Pixel(form, 5, 5));
    // One click marks an end; the condition comes with the second.
    EXPECT_EQ(form.Model().BorderConditions.size(), 3u);
    Click(form.PaintBox, Pixel(form, 296, -3));
    ASSERT_EQ(form.Model().BorderConditions.size(), 4u);
    const TGMBorderCondition &added = form.Model().BorderConditions[3];
    EXPECT_EQ(added.name, QStringLiteral("padlás"));
    EXPECT_EQ(added.type, GMBorderKind::Outside);
    EXPECT_FLOAT_EQ(added.t, -5);
    EXPECT_FLOAT_EQ(added.alpha, 12);
    // The ends are stored as grid line numbers, not millimetres: 296 mm is nearest to the line at
    // 300, which is number 1.
    EXPECT_EQ(std::tuple(added.p1x, added.p1y, added.p2x, added.p2y), std::tuple(0, 0, 1, 0));
    EXPECT_EQ(form.Model().Edges[1].BorderCondition, 3); // e1 runs from p0 to p1
    EXPECT_EQ(form.BorderConditions->topLevelItemCount(), 4);
    EXPECT_FALSE(form.CreateBorderConditionCheckBox->isChecked());
    EXPECT_TRUE(DrawnGridPoints().empty());

    // With no border condition selected, Modify changes nothing.
    form.BorderConditions->clearSelection();
    form.BorderConditionName->setText(QStringLiteral("más"));
    form.ModifyBorderConditionButton->click();
    EXPECT_EQ(form.Model().BorderConditions[3].name, QStringLiteral("padlás"));
}

namespace {

// Insulation (column 0) and a concrete L (the wall in column 1, the slab
// reaching out through column 2 in row 1) on columns of 10, 30 and 60 cm and
// rows of 30, 20 and 30 cm; no border condition yet. The outer face is the
// line x = 0, from (0, 0) mm down to (0, 800) mm.
TGridModel KobraWallSlab()
{
    // Area corners are given as grid line numbers: {3, 1} is the column line at 10 + 30 + 60 = 100
    // cm and the row line at 30 cm.
    TGridModel m;
    m.xDistances = {10, 30, 60};
    m.yDistances = {30, 20, 30};
    m.Areas.emplace_back(QStringLiteral("EPS"), QStringLiteral("d3"), 0.039f,
                         std::vector<TGMPoint>{{0, 0}, {1, 0}, {1, 3}, {0, 3}}, m.Points);
    m.Areas.emplace_back(QStringLiteral("Vasbeton"), QStringLiteral("c3"), 2.3f,
                         std::vector<TGMPoint>{{1, 0}, {2, 0}, {2, 1}, {3, 1}, {3, 2}, {2, 2}, {2, 3}, {1, 3}},
                         m.Points);
    // Runs after both areas stand, because they share the point list and a side may have to take
    // up a corner the other area has put there. The edge list, which carries the conditions, is
    // handed over here.
    for (TGMArea &a : m.Areas)
        a.InsertPointsOnSides(m.Points, m.Edges);
    return m;
}

// Draws a border condition between two model points (mm) in edit mode.
void KobraDrawCondition(TKobraForm &form, const QString &name, qint16 kind, const QString &t, const QString &alpha,
                        QPointF from, QPointF to)
{
    // Page, check box and edits come first: the second press makes the condition from whatever the
    // edits hold.
    form.PageControl1->setCurrentWidget(form.BorderTabSheet);
    form.CreateBorderConditionCheckBox->click();
    form.BorderConditionName->setText(name);
    form.BorderConditionType->setCurrentIndex(kind);
    form.Temperature->setText(t);
    form.Alpha->setText(alpha);
    // Uses the same 50 pixel margin and scale as Pixel in the fixture, which is protected there
    // and out of reach for a free function.
    const auto pixel = [&](QPointF p) {
        return QPoint(int(std::lround(50 + p.x() * form.Scale())), int(std::lround(50 + p.y() * form.Scale())));
    };
    for (const QPointF &p : {from, to}) {
        QMouseEvent press(QEvent::MouseButtonPress, pixel(p), form.PaintBox->mapToGlobal(pixel(p)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form.PaintBox, &press);
    }
}

// The grid coordinates of the ends of every edge that carries the condition.
std::set<std::tuple<int, int, int, int>> KobraEdgesOf(const TGridModel &m, qint16 condition)
{
    std::set<std::tuple<int, int, int, int>> ends;
    for (const TGMEdge &e : m.Edges)
        if (e.BorderCondition == condition) {
            const TGMPoint &a = m.Points[size_t(e.from)];
            const TGMPoint &b = m.Points[size_t(e.to)];
            // The smaller end comes first, so that the direction an edge is stored in does not
            // matter: one from (0, 3) to (0, 0) is reported as {0, 0, 0, 3}.
            ends.insert(std::min(std::tuple(int(a.x), int(a.y), int(b.x), int(b.y)),
                                 std::tuple(int(b.x), int(b.y), int(a.x), int(a.y))));
        }
    return ends;
}

} // namespace

TEST_F(KobraFormTest, ADrawnConditionCoversTheFaceBetweenTheClicksInEitherOrder)
{
    using Ends = std::set<std::tuple<int, int, int, int>>;
    for (const bool topFirst : {true, false}) {
        SCOPED_TRACE(topFirst);
        Panel panel;
        panel.GridModel = KobraWallSlab();
        TKobraForm form(nullptr, &panel);
        form.CreateMode->click();
        const QPointF top(0, 0), bottom(0, 800);
        KobraDrawCondition(form, QStringLiteral("Kinti levegő"), GMBorderKind::Outside, QStringLiteral("-15"),
                           QStringLiteral("25"), topFirst ? top : bottom, topFirst ? bottom : top);
        const TGridModel &m = form.Model();
        ASSERT_EQ(m.BorderConditions.size(), 2u) << "the drawn one and the adiabatic default";
        EXPECT_EQ(m.BorderConditions[0].name, QStringLiteral("Kinti levegő"));
        EXPECT_EQ(m.BorderConditions[0].type, GMBorderKind::Outside);
        EXPECT_EQ(m.BorderConditions[1].type, GMBorderKind::Neumann);
        EXPECT_EQ(KobraEdgesOf(m, 0), (Ends{{0, 0, 0, 3}})) << "the drawn face and nothing else";
        // The outline has ten edges, three on the insulation and seven on the concrete; the side
        // where the two meet is not an outer one. One is drawn, nine remain.
        EXPECT_EQ(KobraEdgesOf(m, 1).size(), 9u) << "every other outer edge stays adiabatic";

        // A second condition leaves the first where it was drawn.
        KobraDrawCondition(form, QStringLiteral("Belső levegő"), GMBorderKind::Inside, QStringLiteral("20"),
                           QStringLiteral("7.7"), topFirst ? QPointF(400, 0) : QPointF(400, 300),
                           topFirst ? QPointF(400, 300) : QPointF(400, 0));
        ASSERT_EQ(m.BorderConditions.size(), 3u);
        EXPECT_EQ(KobraEdgesOf(m, 0), (Ends{{0, 0, 0, 3}}));
        EXPECT_EQ(KobraEdgesOf(m, 2), (Ends{{2, 0, 2, 1}}));
    }
}

TEST_F(KobraFormTest, TheUSectionsOfADrawnJunctionAndWhyThereAreNone)
{
    // The outer face outside, the wall's inner face above the slab inside:
    // the wall's cut (insulation and concrete) runs along the top between
    // them.
    Panel panel;
    panel.GridModel = KobraWallSlab();
    TKobraForm form(nullptr, &panel);
    form.CreateMode->click();
    KobraDrawCondition(form, QStringLiteral("Kinti levegő"), GMBorderKind::Outside, QStringLiteral("-15"),
                       QStringLiteral("25"), QPointF(0, 0), QPointF(0, 800));
    KobraDrawCondition(form, QStringLiteral("Belső levegő"), GMBorderKind::Inside, QStringLiteral("20"),
                       QStringLiteral("7.7"), QPointF(400, 0), QPointF(400, 300));
    form.PageControl1->setCurrentWidget(form.UTabSheet);
    form.GenerateAUItems->click();
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
    ASSERT_FALSE(form.Model().UValues.empty());
    EXPECT_EQ(form.UValues->topLevelItemCount(), int(form.Model().UValues.size()));
    // The test does not rely on the order of the sections, so the wall is looked up by its layers:
    // insulation (area 0) first, then concrete (area 1).
    const auto wall = std::find_if(form.Model().UValues.begin(), form.Model().UValues.end(), [](const TGMU &u) {
        return u.Layers.size() == 2 && u.Layers[0].area == 0 && u.Layers[1].area == 1;
    });
    ASSERT_NE(wall, form.Model().UValues.end());
    // Surface and layer resistances are added, with thicknesses in metres: 0.04 + 0.130 + 2.564 +
    // 0.130 = 2.864, so the value is about 0.349.
    EXPECT_NEAR(wall->UValue, 1 / (1 / 25.0 + 1 / 7.7 + 0.1 / 0.039 + 0.3 / 2.3), 1e-4);
    // The inside condition covers the first row of 30 cm, and Length is in metres.
    EXPECT_NEAR(wall->Length, 0.3, 1e-6) << "along the inside face";

    // Without what a section needs, the button says what is missing.
    const auto withConditions = [](std::vector<TGMBorderCondition> conditions) {
        TGridModel m = KobraWallSlab();
        m.BorderConditions = std::move(conditions);
        return m;
    };
    const TGMBorderCondition outside(QStringLiteral("külső"), GMBorderKind::Outside, -15, 25, {{0, 3}, {0, 0}});
    // The order of the ends matters here. The outside condition goes from (0, 3) up to (0, 0)
    // along the face, this one from (0, 0) round the top, the right and the bottom to (0, 3).
    // Together they cover the outline, and no adiabatic edge is left between them.
    const TGMBorderCondition insideRest(QStringLiteral("belső"), GMBorderKind::Inside, 20, 8, {{0, 0}, {0, 3}});
    const struct {
        const char *Name;
        TGridModel Model;
        const char *Key;
    } cases[] = {
        {"no condition", withConditions({}), "IDS_GRIDUSECTIONNOOUTSIDE"},
        {"outside only", withConditions({outside}), "IDS_GRIDUSECTIONNOINSIDE"},
        {"no adiabatic edge between", withConditions({outside, insideRest}), "IDS_GRIDUSECTIONNORUN"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        m_prompts.Messages.clear();
        Panel other;
        other.GridModel = c.Model;
        TKobraForm empty(nullptr, &other);
        empty.CreateMode->click();
        empty.GenerateAUItems->click();
        EXPECT_TRUE(empty.Model().UValues.empty());
        ASSERT_EQ(m_prompts.Messages.size(), 1);
        EXPECT_EQ(m_prompts.Messages[0].Text, QString::fromLatin1(c.Key));
    }
}

TEST_F(KobraFormTest, TheScriptWaitsForTheUserWhenItsPsiMayMeanNothing)
{
    // Two rooms at different temperatures: the slab's top at 18 degrees.
    Panel panel;
    panel.GridModel = LJunctionModel();
    panel.GridModel.BorderConditions.emplace_back(QStringLiteral("szomszéd"), GMBorderKind::Inside, 18.0f, 8.0f,
                                                  std::vector<TGMPoint>{{1, 1}, {2, 1}});
    // Adding a condition to the list does not attach it to an edge, so the edge is pointed at it
    // by index, here the last one.
    panel.GridModel.Edges[5].BorderCondition = qint16(panel.GridModel.BorderConditions.size() - 1);
    TKobraForm form(nullptr, &panel);
    const QString script = Path(QStringLiteral("two rooms.py"));
    form.SaveAgrosScript(script);
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    EXPECT_TRUE(m_prompts.Messages[0].Text.contains(QStringLiteral("IDS_GRIDINSIDETEMPERATURES")));
    // The low four bits of the flags hold the kind of buttons; the mask drops the icon and other
    // bits.
    EXPECT_EQ(m_prompts.Messages[0].Flags & 0x0f, MB_YESNO);
    EXPECT_FALSE(QFile::exists(script)) << "not answered yes: nothing written";
    m_prompts.Answer(IDYES);
    form.SaveAgrosScript(script);
    EXPECT_TRUE(QFile::exists(script));
}

TEST_F(KobraFormTest, LayoutsRoundTripThroughXmlAndGiveTheScript)
{
    Panel panel;
    panel.GridModel = LJunctionModel();
    const QString layout = Path(QStringLiteral("corner.xml"));
    const QString script = Path(QStringLiteral("corner.py"));
    {
        TKobraForm form(nullptr, &panel);
        form.ModelName->setText(QStringLiteral("Sarok"));
        form.SaveLayout(layout);
        form.SaveAgrosScript(script);
        // The user is told what to do with the file.
        ASSERT_EQ(m_prompts.Messages.size(), 1);
        EXPECT_EQ(m_prompts.Messages[0].Text, QStringLiteral("kész: ") + QDir::toNativeSeparators(script));

        // A model that cannot give a Psi is refused, and nothing is written.
        form.Model().UValues.clear();
        const QString refused = Path(QStringLiteral("refused.py"));
        EXPECT_THROW(form.SaveAgrosScript(refused), Exception);
        EXPECT_FALSE(QFile::exists(refused));
        EXPECT_EQ(m_prompts.Messages.size(), 1);
    }
    Panel other;
    TKobraForm loaded(nullptr, &other);
    loaded.LoadLayout(layout);
    TGridModel expected = LJunctionModel();
    expected.Name = QStringLiteral("Sarok");
    EXPECT_EQ(Xml(loaded.Model()), Xml(expected));
    EXPECT_EQ(loaded.ModelName->text(), QStringLiteral("Sarok"));
    EXPECT_EQ(loaded.Areas->topLevelItemCount(), 2);
    EXPECT_FLOAT_EQ(loaded.Model().Extent.x, 500);

    QFile py(script);
    ASSERT_TRUE(py.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(py.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("import agros2d"))) << text.left(80).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Falazat")));

    EXPECT_THROW(loaded.LoadLayout(Path(QStringLiteral("missing.xml"))), Exception);
}

TEST_F(KobraFormTest, ASavedKobraGroupIsWhatTheCatalogueReads)
{
    std::vector<TGridModel> &models = KobraModels();
    // The list of loaded models is shared beyond the form, so whatever it already holds is removed
    // first.
    models.clear();
    for (int k = 1; k <= 5; ++k)
        models.push_back(KobraBlock(QStringLiteral("Sarok %1").arg(k), 10 * k, 20));
    Panel panel;
    TKobraForm form(nullptr, &panel);
    form.FillKobraList();
    ASSERT_EQ(form.KobraLoadedList->count(), 5);
    form.KobraLoadedList->item(1)->setCheckState(Qt::Unchecked);
    form.KobraLoadedList->item(3)->setCheckState(Qt::Unchecked);
    // The open entry is corrected before the group is saved.
    form.KobraLoadedList->setCurrentRow(2);
    // Opens Sarok 3 for editing. The new name is just typed in, and saving the group has to carry
    // it into the entry.
    form.KobraLoadedListDblClick();
    EXPECT_EQ(form.ModelName->text(), QStringLiteral("Sarok 3"));
    form.ModelName->setText(QStringLiteral("Belső sarok"));
    // The letter ő is not in Latin-1, so the title shows whether the group's text survives writing
    // and reading as Unicode.
    form.GroupTitle->setText(QStringLiteral("Sarkok ő"));
    form.GroupDescription->setText(QStringLiteral("Falsarkok"));
    const QString folder = Path(QStringLiteral("corners"));
    ASSERT_TRUE(QDir().mkpath(folder));
    form.SaveKobraGroup(folder);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name),
              (QStringList{"01.xml", "02.xml", "03.xml", "dir.info"}));

    QList<KobraZipEntry> entries{{"corners/", {}}};
    for (const QString &name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
        QFile file(QDir(folder).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        entries.append({QStringLiteral("corners/") + name, file.readAll()});
    }
    const QString archive = Path(QStringLiteral("AgrosModelLib.zip"));
    WriteKobraZip(archive, entries);
    TKobraModelLibForm catalogue(nullptr, archive);
    ASSERT_EQ(catalogue.Groups->topLevelItemCount(), 1);
    EXPECT_EQ(catalogue.Groups->topLevelItem(0)->text(0), QStringLiteral("Sarkok ő"));
    catalogue.Groups->setCurrentItem(catalogue.Groups->topLevelItem(0));
    EXPECT_EQ(catalogue.GroupDescription->text(), QStringLiteral("Falsarkok"));
    const TKobraModelLibGroup *group = catalogue.SelectedGroup();
    ASSERT_TRUE(group);
    QStringList names;
    for (const TGridModel &m : group->Models)
        names << m.Name;
    EXPECT_EQ(names, (QStringList{"Sarok 1", "Belső sarok", "Sarok 5"}));
    EXPECT_FLOAT_EQ(group->Models[2].Extent.x, 500);

    // The layout taken from the catalogue replaces the working model.
    form.TakeCatalogueModel(group->Models[2]);
    EXPECT_EQ(form.ModelName->text(), QStringLiteral("Sarok 5"));
    EXPECT_EQ(form.xStringGrid->item(0, 0)->text(), QStringLiteral("50"));
}

TEST_F(KobraFormTest, InsertingGridLines)
{
    struct Case {
        const char *Name;
        float ClickMm;
        std::vector<float> Distances;
        qint16 FirstPointColumn; // of the point at column 1 before
    };
    // The columns start as 30 and 20 cm, with lines at 0, 300 and 500 mm. A click at 380 splits
    // the second cell into 8 and 12; one at -40 puts 4 cm in front and one at 650 adds 15 behind.
    // The first line has no cell before it to halve, so a column of 1 cm is put in front.
    const Case cases[] = {
        {"on a line: halves before it", 300, {15, 15, 20}, 2},
        {"inside a cell", 380, {30, 8, 12}, 1},
        {"left of the model", -40, {4, 30, 20}, 2},
        {"on the first line", 0, {1, 30, 20}, 2},
        {"beyond the last line", 650, {30, 20, 15}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TGridModel m = LJunctionModel();
        InsertGridLine(m, true, c.ClickMm);
        EXPECT_EQ(m.xDistances, c.Distances);
        // The point's number goes up to 2 when a line is put in before it; with the old number it
        // would slide onto the new line and the shape would change.
        EXPECT_EQ(m.Points[1].x, c.FirstPointColumn); // p1 lies on column line 1
        EXPECT_TRUE(m.Calculate());
    }
}

TEST_F(KobraFormTest, BothDialogsSpeakEnglish)
{
    // Switched before the forms are built, so that their captions are in English from the start.
    ASSERT_TRUE(SelectEnglishUserInterface(true));
    Panel panel;
    TKobraForm form(nullptr, &panel);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Thermal bridge grid model"));
    EXPECT_EQ(form.SelectButton->text(), QStringLiteral("Catalogue..."));
    EXPECT_EQ(form.PageControl1->tabText(form.PageControl1->indexOf(form.BorderTabSheet)),
              QStringLiteral("Border conditions"));
    EXPECT_EQ(form.BorderConditionType->itemText(1), QStringLiteral("inside"));
    EXPECT_EQ(form.AddVerticalLine->text(), QStringLiteral("Insert vertical grid line"));
    TKobraModelLibForm catalogue(nullptr, Path(QStringLiteral("none.zip")));
    EXPECT_EQ(catalogue.DownloadButton2->text(), QStringLiteral("Download the layout catalogue from the website"));
    // The catalogue was opened on an archive that does not exist, and the message about the
    // download address appears without a click.
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    EXPECT_TRUE(m_prompts.Messages[0].Text.startsWith(QStringLiteral("The download address")));
}

TEST_F(KobraFormTest, EditorScreenshot)
{
    Panel panel;
    panel.GridModel = LJunctionModel();
    TKobraForm form(nullptr, &panel);
    form.resize(1000, 640);
    form.CreateMode->click();
    form.PageControl1->setCurrentWidget(form.MaterialsTabSheet);
    form.Areas->setCurrentItem(form.Areas->topLevelItem(0));
    EXPECT_EQ(form.PaintBox->width(), int(form.Scale() * 500) + 100);
    EXPECT_TRUE(form.BrushPanel->isHidden());
    form.AreaBrushClick();
    EXPECT_FALSE(form.BrushPanel->isHidden());
    // The brushes lie in squares of 22 pixels, five to a row; the extra 3 moves the point inside a
    // square. Column 2 of row 1 is 1 * 5 + 2 = 7, and column 4 of row 12 is index 64.
    EXPECT_EQ(TKobraForm::BrushCodeAt(22 * 2 + 3, 22 * 1 + 3), QStringLiteral("c3")); // index 7
    EXPECT_EQ(TKobraForm::BrushCodeAt(22 * 4 + 3, 22 * 12 + 3), QStringLiteral("v4")); // the 65th
    // Index 65 is past the last brush and gives an empty code.
    EXPECT_EQ(TKobraForm::BrushCodeAt(3, 22 * 13 + 3), QString());
    // There is no sixth column; without a check of the column the point would run on to index 5,
    // the first brush of row 1.
    EXPECT_EQ(TKobraForm::BrushCodeAt(22 * 5 + 3, 3), QString());
    SaveKobraScreenshot(form, QStringLiteral("tb-editor-editor.png"));
}

} // namespace
