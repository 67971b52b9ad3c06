// The layered structure dialog driven through its named controls: layers
// added through the layer chooser with U and the results following at once,
// the validation messages, the type change to a floor on the ground and its
// refusals, the corrections, the layer list's actions, the diagram options,
// and the structure's Modify with its entry-mode question, Cancel after a
// refused OK and OK.

#include "StructureFormsTestSupport.h"

#include "model/fabric/CatalogueStructures.h"

#include "ui/fabric/FabricDialogs.h"
#include "ui/fabric/FabricFormSupport.h"
#include "ui/fabric/PanelModifyForm.h"
#include "ui/fabric/PanelModifyForm2.h"
#include "ui/fabric/PanelTypeForm.h"

#include "model/fabric/ThermalBridgeModifier.h"
#include "model/fabric/UValue.h"

#include "core/BuiltinLanguage.h"
#include "core/FloatFormat.h"
#include "widgets/TreeForComboForm.h"
#include "widgets/listview/ListHeader.h"
#include "storage/ProgramOptions.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>

#include <cmath>

namespace {

using calc::Solid;
using calc::Structure;

class PanelModifyFormTest : public StructureFormsTest {
protected:
    static Panel BrickWall()
    {
        return Structure(0, {Solid("Vakolat", 1.5f, 0.8f, 10, 1600, 1.0f), Solid("Tégla", 30, 0.55f, 8, 1300, 0.88f),
                             Solid("EPS", 10, 0.04f, 40, 20, 1.45f)});
    }
    static void Leave(QLineEdit *edit, const QString &text)
    {
        edit->setText(text);
        emit edit->editingFinished();
    }
    static void SelectRow(TPanelModifyForm &form, int row)
    {
        form.LayersList->setCurrentItem(form.LayersList->topLevelItem(row));
        form.LayersList->topLevelItem(row)->setSelected(true);
    }
};

// R = 0.13 + 0.015/0.8 + 0.30/0.55 + 0.10/0.04 + 0.04 = 3.234318 m2K/W.
constexpr double BrickWallU = 1.0 / (0.13 + 0.015 / 0.8 + 0.30 / 0.55 + 0.10 / 0.04 + 0.04);

TEST_F(PanelModifyFormTest, LayersFromTheChooserUpdateUAtOnce)
{
    RegisterFabricDialogs();
    Panel panel = Structure(0, {});
    TPanelModifyForm form(panel, nullptr, Db.get());
    EXPECT_EQ(form.LayersList->topLevelItemCount(), 0);
    EXPECT_FALSE(form.DiagramButton->isEnabled()) << "no layers, no diagram";
    EXPECT_NE(form.StatusBar->text(), QStringLiteral("[nincs réteg]")) << "only calculation messages at the start";

    // An edited air temperature cannot be used without layers.
    Leave(form.InSideTemp, QStringLiteral("21"));
    EXPECT_EQ(form.StatusBar->text(), QStringLiteral("[nincs réteg]"));

    const QStringList met = DriveModal([&] { form.MaterialButton->click(); }, {[&](QDialog &d) {
                                           auto &chooser = dynamic_cast<TSelectLayersForm &>(d);
                                           AddLayer(chooser, QStringLiteral("Falazatok"), QStringLiteral("Vakolat"), "1,5");
                                           AddLayer(chooser, QStringLiteral("Falazatok"), QStringLiteral("Tégla"), "30");
                                           AddLayer(chooser, QStringLiteral("Szigetelések"), QStringLiteral("EPS"), "10");
                                           Click(d, "OK");
                                       }});
    EXPECT_EQ(met, QStringList{QStringLiteral("TSelectLayersForm")});
    ASSERT_EQ(panel.Layers.size(), 3u);
    EXPECT_EQ(form.LayersList->topLevelItemCount(), 3);
    EXPECT_NEAR(panel.kFromLayers, BrickWallU, 1e-4);
    EXPECT_EQ(form.LayeredkCalculated->text(), UValueText(panel.kFromLayers) + QStringLiteral(" W/m²K"));
    EXPECT_EQ(form.ThicknessSum->text(), FabricNumberText(41.5f, 3) + QStringLiteral(" cm"));
    EXPECT_TRUE(form.SteamCurrentDensity->text().endsWith(QStringLiteral(" · 10⁻⁶ g/m²s")))
        << form.SteamCurrentDensity->text().toStdString();
    EXPECT_TRUE(form.DiagramButton->isEnabled());
    EXPECT_FLOAT_EQ(panel.InSideTemp, 21) << "the edit read before the chooser stays";

    // A changed surface resistance recalculates on leaving its box.
    const float before = panel.kFromLayers;
    Leave(form.Rsi, QStringLiteral("0,25"));
    EXPECT_FLOAT_EQ(panel.Rsi, 0.25f);
    EXPECT_LT(panel.kFromLayers, before);
    EXPECT_EQ(form.LayeredkCalculated->text(), UValueText(panel.kFromLayers) + QStringLiteral(" W/m²K"));
}

// A U shows its three decimals wherever it stands: 38 cm of brick (0.36)
// behind 15 cm of EPS instead of 10 give U = 1 / (0.17 + 0.015/0.8 +
// 0.38/0.36 + 0.15/0.04) = 0.20023 W/m²K, which the dialog shows as "0,200",
// never "0,2", in the U from the layers and in the calculated U.
TEST_F(PanelModifyFormTest, TheUKeepsItsThreeDecimalsAfterAThicknessChange)
{
    RegisterFabricDialogs();
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    Panel wall = Structure(0, {Solid("Vakolat", 1.5f, 0.8f, 10, 1600, 1.0f), Solid("Tégla", 38, 0.36f, 8, 1300, 0.88f),
                               Solid("EPS", 10, 0.04f, 40, 20, 1.45f)});
    TPanelModifyForm form(wall, nullptr, Db.get());
    SelectRow(form, 2);
    const QStringList met = DriveModal([&] { form.ModifyAction->trigger(); }, {[](QDialog &d) {
                                           SetEdit(d, "Thick", QStringLiteral("15"));
                                           Click(d, "OK");
                                       }});
    const QString fromLayers = form.LayeredkCalculated->text();
    const QString calculated = form.kCalculated->text();
    QLocale::setDefault(previous);
    EXPECT_EQ(met, QStringList{QStringLiteral("TMaterialModifyForm")});
    EXPECT_FLOAT_EQ(wall.Layers[2].Thickness, 15);
    EXPECT_NEAR(wall.kFromLayers, 1.0 / (0.17 + 0.015 / 0.8 + 0.38 / 0.36 + 0.15 / 0.04), 1e-5);
    EXPECT_EQ(fromLayers, QStringLiteral("0,200 W/m²K")) << fromLayers.toStdString();
    EXPECT_EQ(calculated, QStringLiteral("0,200 W/m²K")) << calculated.toStdString();
}

// A structure without layers has no U: the dialog shows none, and no
// green "meets the requirement" for a 0 nobody computed.
TEST_F(PanelModifyFormTest, AStructureWithoutLayersShowsNoU)
{
    Panel panel = Structure(0, {});
    TPanelModifyForm form(panel, nullptr, Db.get());
    EXPECT_EQ(form.kCalculated->text(), QStringLiteral("-"));
    EXPECT_EQ(form.LayeredkCalculated->text(), QStringLiteral("-"));
    EXPECT_TRUE(form.LayeredkCalculated->styleSheet().isEmpty()) << form.LayeredkCalculated->styleSheet().toStdString();
}

// A catalogue wall insulated on its inner face condenses on the wool's cold
// face, where no layer has moisture data: the dialog's line says that the
// drying cannot be judged and names the layer, and gives no drying time.
TEST_F(PanelModifyFormTest, TheStatusLineSaysWhyTheDryingCannotBeJudged)
{
    ASSERT_TRUE(SelectShippedLanguage(QStringLiteral("Magyar.xml"), QStringLiteral("Magyar")));
    Panel wall = CondensingCatalogueStructures().front();
    TPanelModifyForm form(wall, nullptr, Db.get());
    EXPECT_EQ(form.StatusBar->text(),
              QStringLiteral("A szerkezetben páralecsapódás vagy túlzott nedvesség lép fel. A kiszáradás a megadott "
                             "adatokból nem ítélhető meg: a pára olyan rétegben csapódik ki, amelynek nincsenek "
                             "nedvességadatai, így a nedvességmérleg a kicsapódó párával nem számolhat. 2. (Kőzetgyapot "
                             "lemez, homlokzati): anyagának típusa „Vastag anyag (nedvességtartalom nélkül)”, nincs "
                             "szorpciós izotermája, kezdeti és megengedett nedvességtartalma (ezek a „Normál anyag” "
                             "típus adatai)."))
        << form.StatusBar->text().toStdString();
}

// A new layered structure holds 0 for both surface resistances until its
// type is chosen: no U is shown and the status line asks for the type; the
// type then gives its resistances without a question, even where the
// program option would keep resistances the user had typed.
TEST_F(PanelModifyFormTest, ANewStructureShowsNoUUntilItsTypeGivesItsSurfaceResistances)
{
    TProgramOptions options;
    options.ChangeAlphas = false;
    Program().ProgramOptions = &options;
    Panel fresh = BrickWall();
    fresh.Type = PanelType();
    fresh.Rse = 0;
    fresh.Rsi = 0;
    TPanelModifyForm form(fresh, nullptr, Db.get());
    EXPECT_EQ(form.LayeredkCalculated->text(), QStringLiteral("-"));
    EXPECT_EQ(form.kCalculated->text(), QStringLiteral("-"));
    EXPECT_EQ(form.StatusBar->text(), QStringLiteral("[nincs típus]"));

    SelectType(form.PanelTypes, 0);
    EXPECT_FLOAT_EQ(fresh.Rse, 0.04f);
    EXPECT_FLOAT_EQ(fresh.Rsi, 0.13f);
    EXPECT_NEAR(fresh.kFromLayers, BrickWallU, 1e-4);
    EXPECT_EQ(form.LayeredkCalculated->text(), FabricNumberText(fresh.kFromLayers, 3) + QStringLiteral(" W/m²K"));
    EXPECT_NE(form.StatusBar->text(), QStringLiteral("[nincs típus]"));

    // Resistances of the user's own stay when the option says so.
    Leave(form.Rsi, QStringLiteral("0,2"));
    SelectType(form.PanelTypes, 1);
    EXPECT_FLOAT_EQ(fresh.Rsi, 0.2f);
}

TEST_F(PanelModifyFormTest, ValidationMessages)
{
    // No layers first, then no type.
    Panel empty = Structure(0, {});
    empty.Type = PanelType();
    TPanelModifyForm first(empty, nullptr, Db.get());
    first.OK->click();
    EXPECT_EQ(first.StatusBar->text(), QStringLiteral("[nincs réteg]"));
    EXPECT_NE(first.result(), QDialog::Accepted);
    empty.Layers.push_back(Solid("Tégla", 30, 0.55f, 8));
    TPanelModifyForm untyped(empty, nullptr, Db.get());
    untyped.OK->click();
    EXPECT_EQ(untyped.StatusBar->text(), QStringLiteral("[nincs típus]"));
    EXPECT_NE(untyped.result(), QDialog::Accepted);

    // A layer without thickness.
    Panel thin = BrickWall();
    thin.Layers[1].Thickness = 0;
    TPanelModifyForm second(thin, nullptr, Db.get());
    second.OK->click();
    EXPECT_EQ(second.StatusBar->text(), QStringLiteral("[nincs vastagság: Tégla]"));
    EXPECT_NE(second.result(), QDialog::Accepted);

    // 100 % inside is refused and leaves the results as they were.
    Panel wall = BrickWall();
    TPanelModifyForm form(wall, nullptr, Db.get());
    const QString shown = form.LayeredkCalculated->text();
    Leave(form.InSideRelHum, QStringLiteral("100"));
    // The message names the field it refuses.
    EXPECT_EQ(form.StatusBar->text(), QStringLiteral("Hibás érték: Belső relatív nedvesség"));
    EXPECT_EQ(form.focusWidget(), form.InSideRelHum);
    EXPECT_EQ(form.LayeredkCalculated->text(), shown);
    form.OK->click();
    EXPECT_NE(form.result(), QDialog::Accepted);
    // A bad number shows the parser's text.
    Leave(form.InSideRelHum, QStringLiteral("x"));
    EXPECT_FALSE(form.StatusBar->text().isEmpty());
    EXPECT_NE(form.StatusBar->text(), QStringLiteral("Hibás érték:"));
    EXPECT_EQ(form.LayeredkCalculated->text(), shown);

    // Rsi above 1 is a warning only: it recalculates and OK closes.
    form.InSideRelHum->setText(QStringLiteral("60"));
    Leave(form.Rsi, QStringLiteral("1,2"));
    EXPECT_EQ(form.StatusBar->text(), QStringLiteral("[Rs > 1]"));
    EXPECT_NEAR(wall.kFromLayers, 1.0 / (1.2 + 0.015 / 0.8 + 0.30 / 0.55 + 0.10 / 0.04 + 0.04), 1e-4);
    form.OK->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FLOAT_EQ(wall.InSideRelHum, 60);
}

// On a 1366 x 768 laptop the dialog's page fits its width: the layers, the
// results and the U-value are in sight without scrolling sideways, for a
// wall as for a floor on the ground (whose page shows the ground's tabs).
TEST_F(PanelModifyFormTest, ThePageFitsALaptopsWidthWithoutScrollingSideways)
{
    TProgramOptions options;
    options.ChangeAlphas = true;
    options.AskBeforeChange = false;
    Program().ProgramOptions = &options;
    // The result captions the dialog builds, as the language file has them.
    AddTexts({{"IDS_SURFACETEMPERATURE", "Belső felület (te = "}, {"IDS_SURFACETEMPERATURE+1", " °C):"}});
    for (const int type : {0, 26}) {
        SCOPED_TRACE(type);
        Panel wall = BrickWall();
        TPanelModifyForm form(wall, nullptr, Db.get());
        if (type != 0)
            SelectType(form.PanelTypes, type);
        // The work area of the laptop's screen, less the window's frame.
        const QSize area(1366 - 16, 720 - 40);
        form.resize(area.width(), std::min(form.sizeHint().height(), area.height()));
        form.show();
        QCoreApplication::processEvents();
        auto *scroll = form.findChild<QScrollArea *>(QStringLiteral("BodyLayoutScroll"));
        ASSERT_NE(scroll, nullptr);
        // Never narrower than the page where the screen has the room, even
        // from a smaller stored size.
        const int page = scroll->widget()->minimumSizeHint().width();
        const int screen = form.screen()->availableGeometry().width();
        EXPECT_GE(form.minimumWidth(), std::min(page, screen - 16));
        EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0)
            << "the page is " << scroll->widget()->minimumSizeHint().width() << " px wide in "
            << scroll->viewport()->width();
        if (type == 0) {
            ASSERT_TRUE(form.kCalculated->isVisible());
            const QRect u(form.kCalculated->mapTo(scroll->viewport(), QPoint(0, 0)), form.kCalculated->size());
            EXPECT_LE(u.right(), scroll->viewport()->width()) << "the U-value is past the right edge";
        }
    }
}

TEST_F(PanelModifyFormTest, TheLayerListShowsTheConductivitiesWhole)
{
    Panel wall = BrickWall();
    TPanelModifyForm form(wall, nullptr, Db.get());
    // The work area of the laptop's screen, less the window's frame.
    form.resize(1366 - 16, std::min(form.sizeHint().height(), 720 - 40));
    form.show();
    QCoreApplication::processEvents();
    QTreeWidget *list = form.LayersList;
    int lambda = -1;
    for (int c = 0; c < list->columnCount(); ++c)
        if (list->headerItem()->text(c) == QStringLiteral("λ"))
            lambda = c;
    ASSERT_GE(lambda, 0);
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_FALSE(list->topLevelItem(2)->text(lambda).isEmpty());
    const QHeaderView *header = list->header();
    EXPECT_EQ(list->horizontalScrollBar()->value(), 0);
    EXPECT_LE(header->sectionPosition(lambda) + header->sectionSize(lambda), list->viewport()->width())
        << "the column runs past the list's right edge";
    for (int r = 0; r < list->topLevelItemCount(); ++r)
        EXPECT_GE(header->sectionSize(lambda), list->fontMetrics().horizontalAdvance(list->topLevelItem(r)->text(lambda)))
            << list->topLevelItem(r)->text(lambda).toStdString();
}

TEST_F(PanelModifyFormTest, WallBecomesAFloorOnTheGround)
{
    TProgramOptions options;
    options.ChangeAlphas = true;
    options.AskBeforeChange = false;
    Program().ProgramOptions = &options;
    Panel wall = BrickWall();
    wall.y = 0;
    TPanelModifyForm form(wall, nullptr, Db.get());
    form.show();
    EXPECT_FALSE(form.PageControl1->isVisible() && form.PageControl1->currentWidget() == form.ISOTabSheet);
    SelectType(form.PanelTypes, 26);
    EXPECT_EQ(wall.Type.GetType(), 26);
    EXPECT_EQ(form.y->text(), QStringLiteral("1"));
    EXPECT_FLOAT_EQ(wall.y, 1);
    EXPECT_TRUE(form.PageControl1->isVisible());
    EXPECT_EQ(form.PageControl1->currentWidget(), form.ISOTabSheet);
    EXPECT_TRUE(form.IsolationGroupBox->isVisible());
    EXPECT_TRUE(form.ISOFloorPanel->isVisible());
    EXPECT_FALSE(form.kCalculated->isVisible());
    EXPECT_FALSE(form.kGived->isVisible());
    EXPECT_TRUE(form.dt->isVisible());
    EXPECT_TRUE(form.Pszi->isVisible());
    float rse = 0;
    float rsi = 0;
    ASSERT_TRUE(wall.SetDefaultSurfaceResistances(rse, rsi));
    EXPECT_EQ(form.Rsi->text(), FabricNumberText(rsi, 3));

    // Shallow floor: the foundation width is needed.
    form.FloorLevel->setText(QStringLiteral("0,3"));
    form.FundationWidth2->setText(QStringLiteral("0"));
    form.OK->click();
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.focusWidget(), form.FundationWidth2);
    // Each refusal names its field.
    EXPECT_EQ(form.StatusBar->text(), QStringLiteral("Hibás érték: Alapozás szélessége"));
    // Deeper: the plinth wall's U instead.
    form.FloorLevel->setText(QStringLiteral("0,8"));
    form.PlinthWallU->setText(QStringLiteral("0"));
    form.OK->click();
    EXPECT_EQ(form.focusWidget(), form.PlinthWallU);
    EXPECT_EQ(form.StatusBar->text(), QStringLiteral("Hibás érték: Lábazati fal U értéke"));
    form.PlinthWallU->setText(QStringLiteral("0,5"));
    form.WallFloorPszi->setText(QStringLiteral("0"));
    form.OK->click();
    EXPECT_EQ(form.focusWidget(), form.WallFloorPszi) << "the edge-insulation page asks for psi";
    EXPECT_EQ(form.StatusBar->text(), QStringLiteral("Hibás érték: Fal-padló csatlakozás Ψ"));
    // A text that is no number is refused by its reading, named all the same.
    form.PlinthWallU->setText(QStringLiteral("x"));
    form.OK->click();
    EXPECT_EQ(form.focusWidget(), form.PlinthWallU);
    EXPECT_TRUE(form.StatusBar->text().startsWith(QStringLiteral("Lábazati fal U értéke: ")))
        << form.StatusBar->text().toStdString();
    form.PlinthWallU->setText(QStringLiteral("0,5"));
    // The second edge-insulation page lets psi stay 0.
    form.IsolationGroupBox->setCurrentIndex(1);
    form.OK->click();
    EXPECT_EQ(form.result(), QDialog::Accepted) << form.StatusBar->text().toStdString();
    EXPECT_EQ(wall.ISOCorrectionMode, 1);
    Program().ProgramOptions = nullptr;
}

// What OK refuses is in sight: a field below the visible part of a short
// dialog's page is scrolled to with the focus in it (a floor on the ground
// as the gbXML wizard makes it, with no foundation width and no psi, and a
// wall in the ground without its floor level), and a layer without a
// thickness (a gbXML material given by its resistance alone) is named,
// chosen and scrolled to, so that Módosít gives its thickness.
TEST_F(PanelModifyFormTest, WhatOkRefusesIsScrolledToAndChosen)
{
    const auto inSight = [](TPanelModifyForm &form, QWidget *field) {
        auto *scroll = form.findChild<QScrollArea *>(QStringLiteral("BodyLayoutScroll"));
        const QRect at(field->mapTo(scroll->viewport(), QPoint(0, 0)), field->size());
        return scroll->viewport()->rect().contains(at);
    };
    Panel floor = BrickWall();
    floor.Type.Set(26);
    floor.y = 1;
    TPanelModifyForm form(floor, nullptr, Db.get());
    form.show();
    form.resize(form.width(), 420);
    QCoreApplication::sendPostedEvents();
    ASSERT_FALSE(inSight(form, form.WallFloorPszi)) << "the test's dialog is short enough to hide the field";
    form.OK->click();
    EXPECT_EQ(form.StatusBar->text(), QStringLiteral("Hibás érték: Alapozás szélessége"));
    EXPECT_EQ(form.focusWidget(), form.FundationWidth2);
    EXPECT_TRUE(inSight(form, form.FundationWidth2));
    form.FundationWidth2->setText(QStringLiteral("0,3"));
    form.OK->click();
    EXPECT_EQ(form.StatusBar->text(), QStringLiteral("Hibás érték: Fal-padló csatlakozás Ψ"));
    EXPECT_EQ(form.focusWidget(), form.WallFloorPszi);
    EXPECT_TRUE(inSight(form, form.WallFloorPszi));
    EXPECT_NE(form.result(), QDialog::Accepted);

    Panel earthWall = BrickWall();
    earthWall.Type.Set(25);
    TPanelModifyForm wallForm(earthWall, nullptr, Db.get());
    wallForm.show();
    wallForm.resize(wallForm.width(), 300);
    QCoreApplication::sendPostedEvents();
    ASSERT_FALSE(inSight(wallForm, wallForm.FloorLevel)) << "the floor level stands below the page's visible part";
    wallForm.OK->click();
    EXPECT_EQ(wallForm.focusWidget(), wallForm.FloorLevel);
    EXPECT_TRUE(inSight(wallForm, wallForm.FloorLevel));

    // Three layers, the last one of a resistance alone.
    Panel rOnly = BrickWall();
    rOnly.Layers[2].Thickness = 0;
    rOnly.Layers[2].ThermalCond = 0;
    rOnly.Layers[2].ThermalRes = 2.5f;
    TPanelModifyForm layered(rOnly, nullptr, Db.get());
    layered.show();
    SelectRow(layered, 0);
    layered.OK->click();
    EXPECT_NE(layered.result(), QDialog::Accepted);
    EXPECT_EQ(layered.StatusBar->text(), QStringLiteral("[nincs vastagság: EPS]"));
    EXPECT_EQ(layered.SelectedLayer(), 2);
    EXPECT_EQ(layered.focusWidget(), layered.LayersList);
    EXPECT_TRUE(layered.ModifyAction->isEnabled()) << "Módosít gives the chosen layer its thickness";
}

TEST_F(PanelModifyFormTest, EarthWallNeedsANegativeFloorLevel)
{
    // The dialog's language with the shipped text of the allowed range.
    const QString range = BuiltinLanguage().GetText(QStringLiteral("IDS_EARTHWALLFLOORLEVELRANGE"));
    ASSERT_FALSE(range.isEmpty());
    TLanguage language = *Languages().Current();
    language.SetText(QStringLiteral("IDS_EARTHWALLFLOORLEVELRANGE"), range);
    Languages().ClearLanguages();
    Languages().AddLanguage(language);
    Languages().SelectLanguage(language.Name);
    Languages().SelectSecondLanguage(language.Name);
    Panel wall = BrickWall();
    wall.Type.Set(25);
    TPanelModifyForm form(wall, nullptr, Db.get());
    form.show();
    EXPECT_TRUE(form.FloorLevel->isVisible());
    // 0 and above are refused, and the message says what the field takes.
    for (const char *level : {"0", "1"}) {
        form.FloorLevel->setText(QString::fromLatin1(level));
        form.OK->click();
        EXPECT_NE(form.result(), QDialog::Accepted) << level;
        EXPECT_EQ(form.focusWidget(), form.FloorLevel) << level;
        EXPECT_EQ(form.StatusBar->text(), FabricWrongValueText(form.FloorLevel) + QLatin1Char(' ') + range) << level;
    }
    form.FloorLevel->setText(QStringLiteral("-1,5"));
    form.OK->click();
    EXPECT_EQ(form.result(), QDialog::Accepted) << form.StatusBar->text().toStdString();
    EXPECT_FLOAT_EQ(wall.FloorLevel, -1.5f);
}

TEST_F(PanelModifyFormTest, CorrectionsSetTheLayeredModifier)
{
    Panel wall = BrickWall();
    ThermalBridgeModifier anchors;
    anchors.Type = ThermalBridgeModifier::PointBridge;
    anchors.Size = 4;
    anchors.Value = 0.006f;
    wall.ThermalBridgeModifiers.push_back(anchors);
    TPanelModifyForm form(wall, nullptr, Db.get());
    EXPECT_FALSE(form.LayeredkModifier->isEnabled());
    EXPECT_FALSE(form.LayeredkModifierMode->isEnabled());
    EXPECT_EQ(form.LayeredkModifier->text(), FabricNumberText(0.024f, 4));
    EXPECT_EQ(form.LayeredkModifierMode->currentIndex(), 0);

    Panel plain = BrickWall();
    TPanelModifyForm other(plain, nullptr, Db.get());
    EXPECT_TRUE(other.LayeredkModifier->isEnabled());
}

// A stored tapered layer whose two thicknesses are equal has no equivalent
// thickness: the dialog keeps the layer as it is and shows the uniform U.
TEST_F(PanelModifyFormTest, TaperWithoutThicknessDifferenceKeepsTheLayer)
{
    Panel wall = BrickWall();
    Layer &eps = wall.Layers[2];
    eps.VarThickness.Type = 1;
    eps.VarThickness.d0 = 10;
    eps.VarThickness.d1 = 10;
    TPanelModifyForm form(wall, nullptr, Db.get());
    EXPECT_TRUE(std::isfinite(wall.kFromLayers));
    EXPECT_NEAR(wall.kFromLayers, BrickWallU, 1e-4);
    EXPECT_FLOAT_EQ(wall.Layers[2].Thickness, 10);
    EXPECT_EQ(form.LayeredkCalculated->text(), UValueText(wall.kFromLayers) + QStringLiteral(" W/m²K"));
    EXPECT_EQ(form.ThicknessSum->text(), FabricNumberText(41.5f, 3) + QStringLiteral(" cm"));
}

TEST_F(PanelModifyFormTest, LayerListActions)
{
    ScriptedPrompts prompts;
    Panel wall = BrickWall();
    TPanelModifyForm form(wall, nullptr, Db.get());
    form.show();
    SelectRow(form, 0);
    EXPECT_FALSE(form.MoveUpAction->isEnabled());
    EXPECT_TRUE(form.MoveDownAction->isEnabled());
    form.MoveDownAction->trigger();
    EXPECT_EQ(wall.Layers[1].GetName(), QStringLiteral("Vakolat"));
    EXPECT_EQ(form.SelectedLayer(), 1);
    SelectRow(form, 2);
    EXPECT_FALSE(form.MoveDownAction->isEnabled());

    prompts.Answer(IDYES);
    form.DeleteAction->trigger();
    EXPECT_EQ(wall.Layers.size(), 2u);
    EXPECT_EQ(form.SelectedLayer(), 1) << "the new last row";
    EXPECT_NEAR(wall.kFromLayers, 1.0 / (0.13 + 0.015 / 0.8 + 0.30 / 0.55 + 0.04), 1e-4) << "recalculated";

    // Esc during a rename keeps the old name and the dialog; a second Esc
    // closes it.
    SelectRow(form, 0);
    form.RenameAction->trigger();
    auto *editor = form.LayersList->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("Más"));
    form.reject();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(wall.Layers[0].GetName(), QStringLiteral("Tégla"));
    EXPECT_EQ(form.LayersList->topLevelItem(0)->text(0), QStringLiteral("Tégla"));
    form.reject();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);

    Panel single = Structure(0, {Solid("Tégla", 30, 0.55f, 8)});
    TPanelModifyForm one(single, nullptr, Db.get());
    SelectRow(one, 0);
    prompts.Answer(IDYES);
    one.DeleteAction->trigger();
    EXPECT_TRUE(single.Layers.empty());
    EXPECT_EQ(one.SelectedLayer(), -1);
    EXPECT_FALSE(one.DeleteAction->isEnabled());
}

TEST_F(PanelModifyFormTest, DiagramOptions)
{
    Panel wall = BrickWall();
    wall.OptionsList.SetValue(QStringLiteral("DiagramCalc"), true, QStringLiteral("No"));
    TPanelModifyForm form(wall, nullptr, Db.get());
    EXPECT_FALSE(form.WithDiagramCalc->isChecked());
    EXPECT_FALSE(form.DiagramButton->isEnabled());
    form.WithDiagramCalc->click();
    EXPECT_TRUE(form.DiagramButton->isEnabled());
    form.SimpleDiagramCalc->setChecked(true);
    form.WithCalcReport->setChecked(true);
    form.OK->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(wall.OptionsList.GetValue(QStringLiteral("DiagramCalc")), QStringLiteral("Simple"));
    EXPECT_TRUE(wall.OptionsList.HasOption(QStringLiteral("CalcReport")));

    // The diagram button opens the diagram window.
    const QStringList met = DriveModal([&] { form.DiagramButton->click(); }, {[](QDialog &d) { Click(d, "OK"); }});
    EXPECT_EQ(met, QStringList{QStringLiteral("TPanelDiagramForm")});
}

TEST_F(PanelModifyFormTest, PickerChoices)
{
    QString t;
    QString h;
    EXPECT_TRUE(SplitInsideAirChoice(QStringLiteral("Lakószoba 20°C 60%"), t, h));
    EXPECT_EQ(t, QStringLiteral("20"));
    EXPECT_EQ(h, QStringLiteral("60"));
    t = h = QStringLiteral("-");
    EXPECT_FALSE(SplitInsideAirChoice(QStringLiteral("Lakószoba"), t, h));
    EXPECT_EQ(t, QStringLiteral("-"));
    EXPECT_EQ(EarthLambdaOfChoice(QStringLiteral("Homok vagy kavics 2,0 W/mK")), QStringLiteral("2,0"));
    EXPECT_EQ(EarthLambdaOfChoice(QStringLiteral("Homok")), QString());

    // The earth-type picker lists the language's earth types; the choice's
    // number goes into the edit.
    Panel floor = BrickWall();
    floor.Type.Set(26);
    TPanelModifyForm form(floor, nullptr, Db.get());
    EXPECT_FALSE(form.EarthLambdaSpeedButton->isHidden());
    QStringList met = DriveModal([&] { form.EarthLambdaSpeedButton->click(); }, {[](QDialog &d) {
                                     auto *tree = Control<QTreeWidget>(d, "TreeView");
                                     ASSERT_EQ(tree->topLevelItemCount(), 2);
                                     tree->setCurrentItem(tree->topLevelItem(1));
                                     static_cast<TTreeForComboForm &>(d).ChooseSelected();
                                 }});
    EXPECT_EQ(met, QStringList{QStringLiteral("TTreeForComboForm")});
    EXPECT_EQ(form.EarthLambda2->text(), QStringLiteral("2,0"));

    // The language has no inside-air list: the button is there and says
    // that the table is missing, changing nothing.
    EXPECT_FALSE(form.InsideSpeedButton->isHidden());
    const QString temperature = form.InSideTemp->text();
    met = DriveModal([&] { form.InsideSpeedButton->click(); }, {});
    EXPECT_TRUE(met.isEmpty()) << "no picker opens";
    EXPECT_EQ(form.StatusBar->text(), QStringLiteral("[hiányzik: belső légállapotok]"));
    EXPECT_EQ(form.InSideTemp->text(), temperature);
}

TEST_F(PanelModifyFormTest, TheInsideAirPickerTakesTheChosenConditions)
{
    AddTexts({{"IDS_INSIDEAIRGROUP+0", "Lakóépületek"},
              {"IDS_INSIDEAIRGROUP+1", "Középületek"},
              {"IDS_INSIDEAIRITEMS0+0", "Lakószoba 20°C 60%"},
              {"IDS_INSIDEAIRITEMS0+1", "Fürdőszoba 24°C 70%"},
              {"IDS_INSIDEAIRITEMS1+0", "Iroda 20°C 50%"}});
    Panel wall = BrickWall();
    TPanelModifyForm form(wall, nullptr, Db.get());
    form.show();
    ASSERT_FALSE(form.InsideSpeedButton->isHidden());
    // A group cannot be chosen; a condition can.
    QStringList met = DriveModal([&] { form.InsideSpeedButton->click(); }, {[](QDialog &d) {
                                     auto *tree = Control<QTreeWidget>(d, "TreeView");
                                     ASSERT_EQ(tree->topLevelItemCount(), 2);
                                     QTreeWidgetItem *homes = tree->topLevelItem(0);
                                     ASSERT_EQ(homes->childCount(), 2);
                                     EXPECT_EQ(tree->topLevelItem(1)->childCount(), 1);
                                     auto &picker = static_cast<TTreeForComboForm &>(d);
                                     tree->setCurrentItem(homes);
                                     picker.ChooseSelected();
                                     EXPECT_TRUE(d.isVisible()) << "a group is no choice";
                                     tree->setCurrentItem(homes->child(1));
                                     picker.ChooseSelected();
                                 }});
    EXPECT_EQ(met, QStringList{QStringLiteral("TTreeForComboForm")});
    EXPECT_EQ(form.InSideTemp->text(), QStringLiteral("24"));
    EXPECT_EQ(form.InSideRelHum->text(), QStringLiteral("70"));
    // The values are taken over at the next recalculation.
    form.OK->click();
    ASSERT_EQ(form.result(), QDialog::Accepted) << form.StatusBar->text().toStdString();
    EXPECT_FLOAT_EQ(wall.InSideTemp, 24);
    EXPECT_FLOAT_EQ(wall.InSideRelHum, 70);
}

// Modify of a structure: a copy is edited; Cancel after a refused OK leaves
// the structure as it was, OK stores the copy.
TEST_F(PanelModifyFormTest, ModifyEditsACopy)
{
    RegisterFabricDialogs();
    Panel wall = BrickWall();
    wall.x = 2;
    const QStringList refused = DriveModal([&] { EXPECT_FALSE(wall.Modify(nullptr)); }, {[](QDialog &d) {
                                               auto &form = dynamic_cast<TPanelModifyForm &>(d);
                                               form.x->setText(QStringLiteral("5"));
                                               form.InSideRelHum->setText(QStringLiteral("100"));
                                               form.OK->click();
                                               EXPECT_TRUE(form.isVisible()) << "refused";
                                               form.Cancel->click();
                                           }});
    EXPECT_EQ(refused, QStringList{QStringLiteral("TPanelModifyForm")});
    EXPECT_FLOAT_EQ(wall.x, 2) << "the value read before the refusal went into the copy only";
    EXPECT_FLOAT_EQ(wall.InSideRelHum, 65);

    DriveModal([&] { EXPECT_TRUE(wall.Modify(nullptr)); }, {[](QDialog &d) {
                   auto &form = dynamic_cast<TPanelModifyForm &>(d);
                   form.x->setText(QStringLiteral("5"));
                   form.OK->click();
               }});
    EXPECT_FLOAT_EQ(wall.x, 5);
}

// A new structure asks its entry mode first; the mode decides the dialog and
// goes into the structure with OK only.
TEST_F(PanelModifyFormTest, NewStructureAsksItsEntryMode)
{
    RegisterFabricDialogs();
    Panel fresh = Structure(0, {});
    fresh.Type = PanelType();
    ASSERT_TRUE(fresh.Type.IsUnset());
    const QStringList known = DriveModal([&] { EXPECT_FALSE(fresh.Modify(nullptr)); },
                                         {[](QDialog &d) {
                                              Control<QRadioButton>(d, "Knowed")->setChecked(true);
                                              Click(d, "OK");
                                          },
                                          [](QDialog &d) { Click(d, "Cancel"); }});
    EXPECT_EQ(known, (QStringList{QStringLiteral("TPanelTypeForm"), QStringLiteral("TPanelModifyForm2")}));
    EXPECT_EQ(fresh.simple, 0) << "cancelled: the structure keeps nothing";

    const QStringList layered = DriveModal([&] { EXPECT_TRUE(fresh.Modify(nullptr)); },
                                           {[](QDialog &d) {
                                                Control<QRadioButton>(d, "Laminated")->setChecked(true);
                                                Click(d, "OK");
                                            },
                                            [](QDialog &d) {
                                                auto &form = dynamic_cast<TPanelModifyForm &>(d);
                                                SelectType(form.PanelTypes, 0);
                                                form.Description->setPlainText(QStringLiteral("új fal"));
                                                form.EditedPanel.Layers.push_back(Solid("Tégla", 30, 0.55f, 8));
                                                form.OK->click();
                                            }});
    EXPECT_EQ(layered, (QStringList{QStringLiteral("TPanelTypeForm"), QStringLiteral("TPanelModifyForm")}));
    EXPECT_EQ(fresh.Type.GetType(), 0);
    EXPECT_EQ(fresh.Description, QStringLiteral("új fal"));
    EXPECT_EQ(fresh.Layers.size(), 1u);

    // Cancelling the question creates nothing and opens no dialog.
    Panel other;
    const QStringList none =
        DriveModal([&] { EXPECT_FALSE(other.Modify(nullptr)); }, {[](QDialog &d) { Click(d, "Cancel"); }});
    EXPECT_EQ(none, QStringList{QStringLiteral("TPanelTypeForm")});
}

} // namespace
