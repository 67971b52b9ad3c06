// The boundary dialog driven through its named controls: a wall toward the
// outside made from a structure of the project, the layout by kind, the
// ground and bridge kinds, a window with its near and far shading, the
// shaded irradiance after EN ISO 52010-1 against the climate year's own
// sums, and Cancel leaving the boundary as it came.

#include "RoomBoundaryTestSupport.h"

#include "ui/rooms/boundary/BoundaryModifyForm.h"
#include "ui/rooms/boundary/BoundaryPickers.h"
#include "ui/rooms/boundary/FloorBoundaryModifyForm.h"
#include "ui/structures/boundaries/CoveringFrames.h"
#include "ui/rooms/boundary/RoomBoundaryDialogs.h"
#include "ui/structures/boundaries/BoundaryFormSupport.h"

#include "core/LanguageFiles.h"
#include "core/Languages.h"
#include "climate/ClimateContext.h"
#include "ui/fabric/FabricFormSupport.h"
#include "platform/Xml.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>
#include <iterator>

namespace {

int TypeIndex(qint16 code)
{
    const auto *at = std::find(std::begin(PanelTypeOrder), std::end(PanelTypeOrder), code);
    return int(at - std::begin(PanelTypeOrder));
}

bool TabShown(const TBoundaryModifyForm &form, QWidget *page)
{
    return form.PageControl1->isTabVisible(form.PageControl1->indexOf(page));
}

float Shown(const QLabel *label)
{
    return label->text().toFloat();
}

class BoundaryModifyFormTest : public RoomBoundaryTest {
protected:
    BoundaryModifyFormTest()
    {
        ProgramClimate().ArchiveFile = QStringLiteral(KV_CLIMATE_ARCHIVE);
    }

    static Boundary Window(qint16 compass, qint16 tilt)
    {
        Boundary b;
        b.Type = PanelType(qint16(10));
        b.x = 1.2f;
        b.y = 1.5f;
        b.NumOf = 1;
        b.U = 1.1f;
        b.GlassRatio = 80;
        b.Compass = compass;
        b.Gradient = tilt;
        return b;
    }
};

TEST_F(BoundaryModifyFormTest, AnOutsideWallFromAStructureTakesTheEnteredValuesOnOk)
{
    Panel panel = Load(QStringLiteral("Külső fal"));
    Boundary wall;
    wall.InitFromPanel(nullptr, panel, room.Height, room.Area, room.Compass, Boundary());
    wall.NumOf = 1;
    bool ok = false;
    const QStringList met = DriveModal([&] { ok = RunBoundaryModifyForm(&m_owner, room, wall); },
                                       {[](QDialog &dialog) {
                                           auto &form = static_cast<TBoundaryModifyForm &>(dialog);
                                           EXPECT_TRUE(TabShown(form, form.WallSheet));
                                           EXPECT_FALSE(TabShown(form, form.WindowSheet));
                                           EXPECT_FALSE(TabShown(form, form.CoveringTabSheet));
                                           EXPECT_TRUE(form.GroupBox1->isEnabled());
                                           EXPECT_TRUE(form.Absorption->isEnabled());
                                           EXPECT_EQ(form.k->text(), QStringLiteral("0.24"));
                                           SetEdit(form, "x", QStringLiteral("4"));
                                           SetEdit(form, "MinA", QStringLiteral("1.8"));
                                           form.Compass->setCurrentIndex(4);
                                           Click(form, "OK");
                                       }});
    EXPECT_EQ(met, QStringList{QStringLiteral("TBoundaryModifyForm")});
    ASSERT_TRUE(ok);
    EXPECT_EQ(wall.Type.GetType(), 0);
    EXPECT_FLOAT_EQ(wall.x, 4.0f);
    EXPECT_FLOAT_EQ(wall.y, 2.7f) << "the room's height";
    EXPECT_FLOAT_EQ(wall.MinA, 1.8f);
    EXPECT_FLOAT_EQ(wall.U, 0.24f);
    // The room faces 30 degrees: the list starts at -15, its fifth entry is
    // -15 + 4 x 45.
    EXPECT_EQ(wall.Compass, 165);
}

TEST_F(BoundaryModifyFormTest, CancelLeavesTheBoundaryAsItCame)
{
    Boundary window = Window(180, 90);
    const Boundary before = window;
    bool ok = true;
    DriveModal([&] { ok = RunBoundaryModifyForm(&m_owner, qint16(0), window); },
               {[](QDialog &dialog) {
                   auto &form = static_cast<TBoundaryModifyForm &>(dialog);
                   form.Compass->setCurrentIndex(2);
                   form.x->setText(QStringLiteral("3"));
                   form.xChange();
                   form.FarCovering->CoveringMouseDown(Qt::LeftButton, 10, 10);
                   form.CoveringSides->Upd->setText(QStringLiteral("0.6"));
                   form.CoveringSides->UpsExit(form.CoveringSides->Upd);
                   form.Type->setCurrentIndex(TypeIndex(0));
                   Click(form, "Cancel");
               }});
    EXPECT_FALSE(ok);
    EXPECT_EQ(window.Type, before.Type);
    EXPECT_EQ(window.Compass, before.Compass);
    EXPECT_FLOAT_EQ(window.x, before.x);
    EXPECT_EQ(window.Covering, before.Covering);
    EXPECT_FLOAT_EQ(window.Sides[2].d, before.Sides[2].d);
}

TEST_F(BoundaryModifyFormTest, TheKindDecidesThePagesAndWhatOkStores)
{
    Boundary wall;
    wall.Type = PanelType(qint16(0));
    wall.x = 4;
    wall.y = 2.7f;
    wall.U = 0.3f;
    TBoundaryModifyForm form(nullptr, wall, 0);
    form.PageControl1->setCurrentWidget(form.WallSheet);
    form.Type->setCurrentIndex(TypeIndex(10));
    EXPECT_EQ(wall.Type.GetType(), 10) << "the kind is taken at once";
    EXPECT_FALSE(TabShown(form, form.WallSheet));
    EXPECT_TRUE(TabShown(form, form.WindowSheet));
    EXPECT_TRUE(TabShown(form, form.WindowCalcTabSheet));
    EXPECT_TRUE(TabShown(form, form.CoveringTabSheet));
    EXPECT_EQ(form.PageControl1->currentWidget(), form.WindowSheet);

    // A floor on the ground has no U edit and stores U 0; its soil data must
    // be above 0.
    Boundary floor;
    floor.Type = PanelType(qint16(26));
    floor.x = 18;
    floor.A = 20;
    floor.U = 0.5f;
    TBoundaryModifyForm floorForm(nullptr, floor, 0);
    EXPECT_TRUE(floorForm.k->isHidden());
    EXPECT_TRUE(TabShown(floorForm, floorForm.FloorTabSheet2));
    EXPECT_FALSE(floorForm.ISOFloorGroupBox->isHidden());
    EXPECT_TRUE(floorForm.ISOWallGroupBox->isHidden());
    floorForm.dt->setText(QStringLiteral("0"));
    EXPECT_FALSE(floorForm.ReadControls());
    EXPECT_FALSE(floorForm.StatusBar->text().isEmpty());
    floorForm.dt->setText(QStringLiteral("0.3"));
    floorForm.EarthLambda->setText(QStringLiteral("1.5"));
    EXPECT_TRUE(floorForm.ReadControls()) << floorForm.StatusBar->text().toStdString();
    EXPECT_FLOAT_EQ(floor.U, 0.0f);
    EXPECT_FLOAT_EQ(floor.FEarthLambda, 1.5f);
    EXPECT_FLOAT_EQ(floor.Fdt, 0.3f);
    EXPECT_FLOAT_EQ(floor.A, 20.0f) << "the area of a length-based kind";

    // A ground-contact wall needs a floor level below 0.
    Boundary earthWall;
    earthWall.Type = PanelType(qint16(25));
    TBoundaryModifyForm earthForm(nullptr, earthWall, 0);
    earthForm.z->setText(QStringLiteral("0"));
    EXPECT_FALSE(earthForm.ReadControls());
    earthForm.z->setText(QStringLiteral("-1.2"));
    EXPECT_TRUE(earthForm.ReadControls()) << earthForm.StatusBar->text().toStdString();
    EXPECT_FLOAT_EQ(earthWall.Floorz, -1.2f);

    // A linear bridge takes a negative U and has neither area nor surcharge.
    Boundary bridge;
    bridge.Type = PanelType(qint16(16));
    bridge.x = 5;
    bridge.A = 3;
    bridge.dUtb = 0.1f;
    TBoundaryModifyForm bridgeForm(nullptr, bridge, 0);
    EXPECT_FALSE(bridgeForm.MinA->isEnabled());
    EXPECT_FALSE(bridgeForm.dUtb->isEnabled());
    EXPECT_EQ(bridgeForm.kUnit->text(), QStringLiteral("W/mK"));
    bridgeForm.k->setText(QStringLiteral("-0.05"));
    EXPECT_TRUE(bridgeForm.ReadControls()) << bridgeForm.StatusBar->text().toStdString();
    EXPECT_FLOAT_EQ(bridge.U, -0.05f);
    EXPECT_FLOAT_EQ(bridge.A, 0.0f);
    EXPECT_FLOAT_EQ(bridge.dUtb, 0.0f);

    // No kind chosen: OK refuses with the message.
    Boundary unset;
    TBoundaryModifyForm unsetForm(nullptr, unset, 0);
    EXPECT_EQ(unsetForm.Type->currentIndex(), -1);
    EXPECT_FALSE(unsetForm.ReadControls());
    EXPECT_EQ(unsetForm.StatusBar->text(), QStringLiteral("Válassza ki a szerkezet típusát."));
}

// The length of a structure in the ground says what it is, in the boundary
// dialog as in the size prompt: a floor's perimeter, a wall's length in the
// ground; the other kinds keep the form's "x:", also after a change of kind.
TEST_F(BoundaryModifyFormTest, TheLengthOfAStructureInTheGroundSaysWhatItIs)
{
    const struct {
        qint16 Kind;
        QString Caption;
    } cases[] = {{26, QStringLiteral("Kerület (x):")}, {2, QStringLiteral("Kerület (x):")},
                 {25, QStringLiteral("Falhossz (x):")}, {9, QStringLiteral("Falhossz (x):")},
                 {0, QStringLiteral("x:")},          {16, QStringLiteral("x:")}};
    for (const auto &c : cases) {
        Boundary boundary;
        boundary.Type = PanelType(c.Kind);
        TBoundaryModifyForm form(nullptr, boundary, 0);
        EXPECT_EQ(form.findChild<QLabel *>(QStringLiteral("xLabel"))->text(), c.Caption) << c.Kind;
    }
    Boundary floor;
    floor.Type = PanelType(qint16(26));
    TBoundaryModifyForm form(nullptr, floor, 0);
    form.Type->setCurrentIndex(TypeIndex(0));
    EXPECT_EQ(form.findChild<QLabel *>(QStringLiteral("xLabel"))->text(), QStringLiteral("x:"));
}

// A window's pages, the shading page above all, show their content across
// their whole width (they scroll downwards only) and the dialog stays
// inside a 1366 x 720 work area.
TEST_F(BoundaryModifyFormTest, AWindowsPagesShowTheirWholeWidthOnALaptopScreen)
{
    Boundary window = Window(180, 90);
    TBoundaryModifyForm form(nullptr, window, 0);
    form.show();
    for (QWidget *page : {form.WindowSheet, form.CoveringTabSheet}) {
        ASSERT_TRUE(TabShown(form, page));
        form.PageControl1->setCurrentWidget(page);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
        auto *scroll = page->findChild<QScrollArea *>();
        ASSERT_TRUE(scroll && scroll->widget());
        EXPECT_GE(scroll->viewport()->width(), scroll->widget()->minimumSizeHint().width()) << qPrintable(page->objectName());
        EXPECT_EQ(scroll->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    }
    // The far shading's chart, drawn at its own size, stands whole inside.
    QWidget *chart = form.FarCovering;
    auto *viewport = form.CoveringTabSheet->findChild<QScrollArea *>()->viewport();
    EXPECT_LE(chart->mapTo(viewport, QPoint(chart->width(), 0)).x(), viewport->width());
    EXPECT_LE(form.frameGeometry().width(), 1366);
    EXPECT_LE(form.frameGeometry().height() + 30, 720);
    form.hide();
}

TEST_F(BoundaryModifyFormTest, AWindowTakesItsNearAndFarShading)
{
    Boundary window = Window(180, 90);
    TBoundaryModifyForm form(nullptr, window, 0);
    TCoveringFrame &near = *form.CoveringSides;
    // A glass ratio of 80 % on 1.2 m x 1.5 m leaves a frame k with
    // (1.2 - 2k)(1.5 - 2k) = 0.8 x 1.8: k = 0.07 m, glazing 1.06 m x 1.36 m.
    EXPECT_EQ(near.Upk->text(), QStringLiteral("0.07"));
    EXPECT_EQ(near.Uph->text(), QStringLiteral("1.36"));
    EXPECT_EQ(near.Leftw->text(), QStringLiteral("1.06"));

    ASSERT_FALSE(form.SunIntensity->isHidden()) << "the climate year is there";
    const float open = Shown(form.QTotal);
    near.UpdEnter(near.Ups);
    EXPECT_EQ(near.ShownPicture(), QStringLiteral("Covering_2"));
    near.Ups->setText(QStringLiteral("0.05"));
    near.Upd->setText(QStringLiteral("0.8"));
    near.Lefts->setText(QStringLiteral("-0.1"));
    near.UpsExit(near.Upd);
    EXPECT_FLOAT_EQ(window.Sides[2].s, 0.05f);
    EXPECT_FLOAT_EQ(window.Sides[2].d, 0.8f);
    EXPECT_FLOAT_EQ(window.Sides[0].s, -0.1f) << "a negative distance is accepted";
    const float overhang = Shown(form.QTotal);
    EXPECT_LT(overhang, open) << "an overhang over a south window takes off direct sun";

    // The far grid: 12 columns across 201 pixels, 6 rows across 97.
    TFarCoveringFrame &far = *form.FarCovering;
    ASSERT_EQ(far.Covering->size(), QSize(201, 97));
    far.CoveringMouseDown(Qt::LeftButton, 100, 90); // column 5, row 5
    far.CoveringMouseMove(150, 90);                 // column 8, row 5
    far.CoveringMouseMove(150, 200);                // out of the picture
    far.CoveringMouseUp();
    far.CoveringMouseMove(10, 10); // not painting any more
    std::array<quint8, 12> expected{};
    expected[5] = 0x20;
    expected[8] = 0x20;
    EXPECT_EQ(window.Covering, expected);
    EXPECT_LT(Shown(form.QTotal), overhang) << "the low obstruction in front shades the window too";
    far.CoveringMouseDown(Qt::RightButton, 100, 90);
    far.CoveringMouseUp();
    expected[5] = 0;
    EXPECT_EQ(window.Covering, expected);

    // A negative depth is refused on OK.
    near.Leftd->setText(QStringLiteral("-0.2"));
    EXPECT_FALSE(form.ReadControls());
    EXPECT_FALSE(form.StatusBar->text().isEmpty());
    near.Leftd->setText(QStringLiteral("0"));
    form.IDiffFactor->setText(QStringLiteral("1.5"));
    EXPECT_TRUE(form.ReadControls()) << form.StatusBar->text().toStdString();
    EXPECT_FLOAT_EQ(window.IDiffFactor, 1.0f);

    // Tilted, the upper side has its own picture and the far grid is off.
    form.Gradient->setCurrentIndex(3); // 45 degrees
    EXPECT_EQ(window.Gradient, 45);
    EXPECT_EQ(near.ShownPicture(), QStringLiteral("Covering_4"));
    near.UpdEnter(near.Leftd);
    EXPECT_EQ(near.ShownPicture(), QStringLiteral("Covering_0"));
    EXPECT_FALSE(form.FarCovering->isEnabled());
    EXPECT_FALSE(form.IDiffFactor->isEnabled());
    far.CoveringMouseDown(Qt::LeftButton, 10, 10);
    far.CoveringMouseUp();
    EXPECT_EQ(window.Covering, expected) << "a tilted window has no far grid";
}

// The climate year's own sums of the global horizontal irradiance (CSV
// column G(h)), kWh/m2 a and the mean W/m2 of January and July.
struct HorizontalSums {
    double Annual = 0;
    double January = 0;
    double July = 0;
};

HorizontalSums SourceYear()
{
    QFile file(QStringLiteral(KV_RESOURCES "/climate/tmy_52.496_13.414_2005_2020.csv"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    HorizontalSums sums;
    while (!file.atEnd()) {
        const QString line = QString::fromLatin1(file.readLine());
        if (line.size() < 14 || !line[0].isDigit() || line[8] != QLatin1Char(':'))
            continue;
        const QStringList cells = line.split(QLatin1Char(','));
        const double g = cells.value(3).toDouble();
        const int month = line.mid(4, 2).toInt();
        sums.Annual += g;
        if (month == 1)
            sums.January += g;
        if (month == 7)
            sums.July += g;
    }
    sums.Annual /= 1000;
    sums.January /= 31 * 24;
    sums.July /= 31 * 24;
    return sums;
}

TEST_F(BoundaryModifyFormTest, TheIrradianceOfAnOpenHorizontalPlaneIsTheYearsGlobalIrradiance)
{
    // On an unshaded horizontal plane EN ISO 52010-1 gives beam x cos(zenith)
    // plus the diffuse horizontal: the measured global horizontal irradiance.
    const HorizontalSums source = SourceYear();
    ASSERT_NEAR(source.Annual, 1180.4, 0.5);
    Boundary roofWindow = Window(0, 0);
    TBoundaryModifyForm form(nullptr, roofWindow, 0);
    ASSERT_FALSE(form.SunIntensity->isHidden());
    EXPECT_NEAR(Shown(form.QTotal), source.Annual, 0.02 * source.Annual);
    EXPECT_NEAR(Shown(form.IWinter), source.January, 0.05 * source.January);
    EXPECT_NEAR(Shown(form.ISummer), source.July, 0.03 * source.July);

    // Less diffuse light under the shading lowers every figure.
    form.IDiffFactor->setText(QStringLiteral("0.5"));
    form.ShadowRecalc();
    EXPECT_LT(Shown(form.QTotal), 0.9 * source.Annual);
    EXPECT_FLOAT_EQ(roofWindow.IDiffFactor, 0.5f);
}

TEST_F(BoundaryModifyFormTest, WithoutTheClimateYearTheIrradianceIsHidden)
{
    ProgramClimate().ArchiveFile = m_dir.path() + QStringLiteral("/none.zip");
    Boundary window = Window(180, 90);
    TBoundaryModifyForm form(nullptr, window, 0);
    EXPECT_TRUE(form.SunIntensity->isHidden());
}

TEST_F(BoundaryModifyFormTest, TheRegisteredHooksOpenTheDialogsOnCopies)
{
    RegisterRoomBoundaryDialogs();
    Boundary window = Window(180, 90);
    bool ok = false;
    DriveModal([&] { ok = BoundaryServices().ModifyBoundary(&m_owner, window, 0); },
               {[](QDialog &dialog) {
                   auto &form = static_cast<TBoundaryModifyForm &>(dialog);
                   form.GlassRatio->setText(QStringLiteral("70"));
                   Click(form, "OK");
               }});
    EXPECT_TRUE(ok);
    EXPECT_FLOAT_EQ(window.GlassRatio, 70.0f);

    const BoundarySizeDialogs installed = RegisterBoundarySizeDialogs({});
    RegisterBoundarySizeDialogs(installed);
    ASSERT_TRUE(installed.Floor);
    Boundary floor;
    floor.Type = PanelType(qint16(26));
    floor.x = 10;
    floor.A = 20;
    QString caption;
    DriveModal([&] { ok = installed.Floor(&m_owner, floor); },
               {[&](QDialog &dialog) {
                   caption = dialog.findChild<QLabel *>(QStringLiteral("xLabel"))->text();
                   SetEdit(dialog, "x", QStringLiteral("12"));
                   SetEdit(dialog, "A", QStringLiteral("-1"));
                   Click(dialog, "OK");
                   EXPECT_TRUE(dialog.isVisible()) << "a negative area is refused";
                   Click(dialog, "Cancel");
               }});
    EXPECT_FALSE(ok);
    EXPECT_FLOAT_EQ(floor.x, 10.0f) << "the floor dialog too works on a copy";
    // Its length says what it is: the floor's perimeter, a wall's length.
    EXPECT_EQ(caption, Tr(QStringLiteral("IDS_EARTHBOUNDARYLENGTH+0")));
    Boundary wall;
    wall.Type = PanelType(qint16(25));
    DriveModal([&] { installed.Floor(&m_owner, wall); },
               {[&](QDialog &dialog) {
                   caption = dialog.findChild<QLabel *>(QStringLiteral("xLabel"))->text();
                   Click(dialog, "Cancel");
               }});
    EXPECT_EQ(caption, Tr(QStringLiteral("IDS_EARTHBOUNDARYLENGTH+1")));
    EXPECT_NE(caption, QStringLiteral("x:"));
}

// With English serving the user interface, the boundary dialog with its two
// shading frames and every picker are built translated: their lists and
// columns take the language file's entries without a missing one.
TEST_F(BoundaryModifyFormTest, EnglishTranslatesTheDialogItsFramesAndThePickers)
{
    ASSERT_TRUE(SelectEnglishUserInterface());

    Boundary window = Window(180, 90);
    TBoundaryModifyForm form(nullptr, window, 0);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Modify boundary data"));
    EXPECT_EQ(form.PageControl1->tabText(form.PageControl1->indexOf(form.WindowSheet)), QStringLiteral("Glazing"));
    EXPECT_EQ(form.findChild<QGroupBox *>(QStringLiteral("UpGroup"))->title(), QStringLiteral("Above"));
    EXPECT_EQ(form.Cancel->text(), QStringLiteral("Cancel"));

    TAbsorptionTableForm absorption(nullptr);
    EXPECT_EQ(absorption.windowTitle(), QStringLiteral("Outer surface finish"));
    EXPECT_EQ(absorption.ItemList->headerItem()->text(1), QStringLiteral("Absorption factor"));
    TBuTableForm bu(nullptr);
    EXPECT_EQ(bu.windowTitle(), QStringLiteral("Temperature correction factors"));
    TdUTableForm du(nullptr);
    EXPECT_EQ(du.windowTitle(), QStringLiteral("Choice of the thermal bridge correction factor"));
    TdUtbTableForm dutb(nullptr);
    EXPECT_EQ(dutb.windowTitle(), QStringLiteral("Thermal bridge correction"));
    Tv2TableForm v2(nullptr);
    EXPECT_EQ(v2.windowTitle(), QStringLiteral("Ventilation factor of ventilated luminaires"));
    qint16 zone = 0;
    double cooling = 0, heating = 0;
    TAreaForm area(nullptr, 1, true, false, 20, &zone, &cooling, &heating);
    EXPECT_EQ(area.ZoneTypes->itemText(0), QStringLiteral("Occupied"));
    TSelectSizesForm sizes(nullptr);
    EXPECT_EQ(sizes.windowTitle(), QStringLiteral("Choose sizes"));
    Boundary floor;
    TFloorBoundaryModifyForm floorForm(nullptr, floor);
    EXPECT_EQ(floorForm.windowTitle(), QStringLiteral("Update boundary"));
}

} // namespace

// The far-shading grid's scales stand at its grid lines and are read whole:
// the elevations at the right edge's 90°, 60°, 30° and 0° lines, the azimuths
// under every second column line.
TEST(FarCoveringScales, StandAtTheGridLinesAndAreNotCut)
{
    TFarCoveringFrame frame;
    frame.show();
    QCoreApplication::processEvents();
    const QRect picture(frame.Covering->mapTo(&frame, QPoint(0, 0)), frame.Covering->size());
    const QList<TFarCoveringFrame::ScaleText> texts = frame.ScaleTexts();
    ASSERT_EQ(texts.size(), 11);
    const QWidget *right = frame.findChild<QWidget *>(QStringLiteral("RightScale"));
    const QWidget *bottom = frame.findChild<QWidget *>(QStringLiteral("BottomScale"));
    const QRect rightArea(right->mapTo(&frame, QPoint(0, 0)), right->size());
    const QRect bottomArea(bottom->mapTo(&frame, QPoint(0, 0)), bottom->size());
    int r = 0, b = 0;
    for (const TFarCoveringFrame::ScaleText &text : texts) {
        const QRect rect = frame.ScaleTextRect(text);
        if (text.Right) {
            EXPECT_NEAR(rect.center().y(), picture.top() + r * picture.height() / 3, 1) << text.Text.toStdString();
            EXPECT_TRUE(rightArea.contains(rect)) << text.Text.toStdString() << " is cut";
            ++r;
        } else {
            EXPECT_NEAR(rect.center().x(), picture.left() + b * picture.width() / 6, 1) << b;
            EXPECT_TRUE(bottomArea.contains(rect)) << "azimuth text " << b << " is cut";
            EXPECT_GT(rect.top(), picture.bottom()) << "under the picture";
            EXPECT_LT(rect.top() - picture.bottom(), rect.height()) << "right under it, not further down";
            ++b;
        }
    }
    EXPECT_EQ(r, 4);
    EXPECT_EQ(b, 7);
}
