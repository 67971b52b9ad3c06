// The material dialogs driven offscreen through their named controls: the
// fields by data-entry type and mode, OK with what it stores, the refusals
// with their status texts, the sorption chart, the correction tables, the
// thickness of a new layer and the dialogs Modify opens.

#include "FabricFormsTestSupport.h"

#include "ui/fabric/FabricDialogs.h"
#include "ui/fabric/InitThicknesForm.h"
#include "ui/fabric/MaterialLambdaCorrectionModifyForm.h"
#include "ui/fabric/MaterialModifyForm.h"
#include "ui/fabric/MaterialTypeForm.h"
#include "ui/fabric/VariableThicknessForm.h"
#include "ui/fabric/FabricFormSupport.h"

#include "model/fabric/Layer.h"
#include "model/fabric/Material.h"

#include "core/DBItem.h"
#include "core/ItemKinds.h"

#include <memory>

#include <QAreaSeries>
#include <QCheckBox>
#include <QComboBox>
#include <QPainter>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>

namespace {

// Supplies valid values with one thermal datum (λ 0.64) and one vapour datum (μ 8), so an unedited
// copy passes OK. The tests lean on exactly this: typing a thermal resistance or a vapour
// conductivity beside them makes the pair that OK refuses. It is returned by value, so a test can
// edit its own copy freely.
Material NormalMaterial()
{
    Material m;
    m.SetName(QStringLiteral("Tégla"));
    // The path shows up in the window title of a material, "Falazatok - Tégla"; a layer made from
    // the same material shows the name alone.
    m.SetPath(QStringLiteral("Falazatok"), 3);
    m.Type = mtNormal;
    m.Thickness = 38;
    m.Density = 1600;
    m.HeatCapacity = 0.88f;
    m.ThermalCond = 0.64f;
    m.SteamDiffResNum = 8;
    m.InitialHumidity = 1.5f;
    m.PermitHumidity = 4;
    return m;
}

// Reads the upper edge of the area drawn under the isotherm, which holds the humidity in percent
// as x and the moisture content as y. The list is a copy, so it has to be fetched again after an
// edit.
QList<QPointF> ChartPoints(const TMaterialModifyForm &form)
{
    return form.DataSeries->upperSeries()->points();
}

class MaterialDialogsTest : public FabricFormsTest {
protected:
    // RegisterFabricDialogs installs its handlers through free functions, outside the fixture
    // object, so they would still be in place for the next test. Passing nullptr removes the
    // material and layer-thickness handlers. This also runs after tests that registered nothing.
    ~MaterialDialogsTest() override
    {
        RegisterItemDialog(ItemCode::Material, nullptr);
        RegisterLayerThicknessDialog(nullptr);
    }
};

TEST_F(MaterialDialogsTest, FieldsByTypeAndMode)
{
    Material normal = NormalMaterial();
    // The last constructor argument selects the mode: false edits a material, true edits a layer
    // with its own surcharge and variable thickness.
    TMaterialModifyForm form(nullptr, normal, false);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Falazatok - Tégla"));
    EXPECT_EQ(form.Thick->text(), QStringLiteral("38"));
    EXPECT_EQ(form.HeatCapacity->text(), QStringLiteral("0.88"));
    EXPECT_EQ(form.ThermalCond->text(), QStringLiteral("0.64"));
    // The form is never shown here, and isVisible() is false for a child of an unshown window.
    // isHidden() reports only whether the widget itself was hidden, so it is the check that works.
    EXPECT_FALSE(form.HumidityGroup->isHidden());
    EXPECT_FALSE(form.SorptionGroup->isHidden());
    EXPECT_FALSE(form.ThermalCondFactor->isEnabled()) << "material mode has no surcharge";
    EXPECT_FALSE(form.InitialHumidity2->isEnabled());
    // Row i of the isotherm stands for 10·(i + 1) % relative humidity: row 0 is 10 %, row 9 is 100
    // %. The sorption test relies on the same mapping.
    EXPECT_EQ(form.SorptionIsoterma->verticalHeaderItem(0)->text(), QStringLiteral("10 %"));
    EXPECT_EQ(form.SorptionIsoterma->verticalHeaderItem(9)->text(), QStringLiteral("100 %"));

    Material thick = NormalMaterial();
    thick.Type = mtThick;
    // Two independent flags are combined: HideDensity accounts for the hidden density field,
    // LockData for the disabled conductivity and s_d fields.
    thick.Flags = Material::LockData | Material::HideDensity;
    TMaterialModifyForm thickForm(nullptr, thick, false);
    EXPECT_TRUE(thickForm.HumidityGroup->isHidden()) << "a Thick material has no moisture data";
    EXPECT_TRUE(thickForm.SorptionGroup->isHidden());
    EXPECT_TRUE(thickForm.Density->isHidden());
    EXPECT_FALSE(thickForm.ThermalCond->isEnabled()) << "locked data are read-only";
    EXPECT_FALSE(thickForm.SteamSDValue->isEnabled());

    Layer layer(NormalMaterial());
    layer.ThermalCondFactor = 0.05f;
    TMaterialModifyForm layerForm(nullptr, layer, true);
    EXPECT_EQ(layerForm.windowTitle(), QStringLiteral("Tégla"));
    EXPECT_TRUE(layerForm.ThermalCondFactor->isEnabled());
    EXPECT_EQ(layerForm.ThermalCondFactor->text(), QStringLiteral("0.05"));
    // The expected list has exactly one entry, so it also shows that no help was requested earlier
    // in this test.
    layerForm.Help->click();
    EXPECT_EQ(HelpContexts, QList<qint32>{TMaterialModifyForm::LayerHelpContext});
}

// A normal material shows its moisture data and sorption isotherm beside the
// thermal and vapour data: a new one, and a layer of one, fit a 1366 x 720
// work area with its title bar, OK and Elvet on the screen.
TEST_F(MaterialDialogsTest, ANormalMaterialFitsALaptopScreen)
{
    Material fresh;
    fresh.Type = mtNormal;
    Layer layer(NormalMaterial());
    for (int round = 0; round < 2; ++round) {
        // The form is rebuilt in each round and destroyed at its end, while the edited item lives
        // outside the loop and so outlasts it. Round 0 checks material mode, round 1 layer mode.
        std::unique_ptr<TMaterialModifyForm> form = round == 0 ? std::make_unique<TMaterialModifyForm>(nullptr, fresh, false)
                                                               : std::make_unique<TMaterialModifyForm>(nullptr, layer, true);
        form->show();
        // Showing a window queues layout events; delivering them first makes the sizes read below
        // the settled ones.
        QCoreApplication::sendPostedEvents();
        // The sorption group takes up much of the form. Were it hidden, the size limits below
        // would be met without saying anything about the full layout, so the test stops here.
        ASSERT_FALSE(form->SorptionGroup->isHidden());
        // Takes the larger value in each direction, so a form that opened smaller than its layout
        // needs is still measured at the needed size.
        const QSize needed = form->size().expandedTo(form->minimumSizeHint());
        EXPECT_LE(needed.width(), 1366) << round;
        // The 30 pixels are the allowance for the title bar, which leaves at most 690 for the form
        // itself.
        EXPECT_LE(needed.height() + 30, 720) << round;
        // Maps the lower edge of the Cancel button into form coordinates; it must not lie below
        // the height measured above.
        EXPECT_LE(form->Cancel->mapTo(form.get(), QPoint(0, form->Cancel->height())).y(), needed.height()) << round;
        form->hide();
    }
}

TEST_F(MaterialDialogsTest, OkStoresEveryField)
{
    Layer layer(NormalMaterial());
    TMaterialModifyForm form(nullptr, layer, true);
    // One table drives both the typing and the check, the member pointer naming the field a
    // control is stored in. λ is set to 0 because R is given, and μ to 0 because s_d is given;
    // with both of a pair filled, OK would refuse. "12,5" covers the decimal comma, and "2*0.25"
    // an expression that is evaluated to 0.5.
    const struct {
        const char *Control;
        const char *Text;
        float Layer::*Field;
        float Expected;
    } edits[] = {
        {"Thick", "12,5", &Layer::Thickness, 12.5f},
        {"Density", "1800", &Layer::Density, 1800},
        {"HeatCapacity", "0.9", &Layer::HeatCapacity, 0.9f},
        {"ThermalCond", "0", &Layer::ThermalCond, 0},
        {"ThermalRes", "2*0.25", &Layer::ThermalRes, 0.5f},
        {"ThermalCondFactor", "0.1", &Layer::ThermalCondFactor, 0.1f},
        {"SteamDiffResNum", "0", &Layer::SteamDiffResNum, 0},
        {"SteamSDValue", "0.02", &Layer::SteamSDValue, 0.02f},
        {"InitialHumidity", "2", &Layer::InitialHumidity, 2},
        {"InitialHumidity2", "3", &Layer::InitialHumidity2, 3},
        {"PermitHumidity", "5", &Layer::PermitHumidity, 5},
    };
    // The edits are all typed before the single OK, so the layer is checked only after one
    // complete store.
    for (const auto &e : edits)
        SetEdit(form, e.Control, QString::fromUtf8(e.Text));
    Click(form, "OK");
    // The status text is added to the failure message because it holds the reason when OK refuses.
    EXPECT_EQ(form.result(), QDialog::Accepted) << form.StatusBar->text().toStdString();
    for (const auto &e : edits)
        EXPECT_FLOAT_EQ(layer.*(e.Field), e.Expected) << e.Control;
}

TEST_F(MaterialDialogsTest, ResistanceAndEquivalentThicknessFollowTheThicknessAndTheValues)
{
    // 10 cm of concrete: λ 1.65 W/mK, μ 120.
    Material concrete;
    concrete.SetName(QStringLiteral("Beton"));
    concrete.Type = mtThick;
    // The thickness is in centimetres while R and s_d use metres: 10 gives R = 0.1 / 1.65 ≈ 0.0606
    // and s_d = 0.1 · 120 = 12.
    concrete.Thickness = 10;
    concrete.Density = 2200;
    concrete.HeatCapacity = 1;
    concrete.ThermalCond = 1.65f;
    concrete.SteamDiffResNum = 120;
    TMaterialModifyForm form(nullptr, concrete, false);
    // The line edit's text stays empty because the user gave no value; the derived number appears
    // only as placeholder text. That difference is what keeps a calculated value from being read
    // as input by OK.
    EXPECT_EQ(form.ThermalRes->text(), QString()) << "no resistance of the user's";
    EXPECT_EQ(form.SteamSDValue->text(), QString());
    EXPECT_EQ(form.ThermalRes->placeholderText(), FabricNumberText(0.1f / 1.65f, 4));
    EXPECT_EQ(form.SteamSDValue->placeholderText(), FabricNumberText(12, 4));

    // The steps build on each other in one form, so a row's expectation includes the edits above
    // it. After "Thick 20", R = 0.2 / 1.65 ≈ 0.121 and s_d = 0.2 · 120 = 24. With μ at 0 and δ =
    // 0.01, s_d = 0.2 / 0.01 / 5.4 ≈ 3.70. An expected 0 means that nothing can be derived.
    const struct {
        const char *Control;
        const char *Text;
        float R, Sd;
    } steps[] = {
        {"Thick", "20", 0.2f / 1.65f, 24},
        {"ThermalCond", "2", 0.1f, 24},
        {"SteamDiffResNum", "0", 0.1f, 0},
        {"SteamDiffCond", "0.01", 0.1f, 0.2f / 0.01f / 5.4f},
        {"ThermalCond", "0", 0, 0.2f / 0.01f / 5.4f},
    };
    for (const auto &s : steps) {
        SetEdit(form, s.Control, QString::fromUtf8(s.Text));
        // Without a usable input the placeholder must be empty, not "0": in the last step λ is 0
        // and R has no value to show.
        EXPECT_EQ(form.ThermalRes->placeholderText(), s.R > 0 ? FabricNumberText(s.R, 4) : QString())
            << s.Control << " " << s.Text;
        EXPECT_EQ(form.SteamSDValue->placeholderText(), s.Sd > 0 ? FabricNumberText(s.Sd, 4) : QString())
            << s.Control << " " << s.Text;
    }

    // The derived values are shown, never stored: OK keeps R and s_d at 0.
    SetEdit(form, "ThermalCond", QStringLiteral("2"));
    // The steps above end with δ = 0.01 and μ = 0. δ has to go back to 0 when μ returns to 120,
    // otherwise OK would refuse two vapour data.
    SetEdit(form, "SteamDiffCond", QStringLiteral("0"));
    SetEdit(form, "SteamDiffResNum", QStringLiteral("120"));
    Click(form, "OK");
    EXPECT_EQ(form.result(), QDialog::Accepted) << form.StatusBar->text().toStdString();
    EXPECT_EQ(concrete.ThermalRes, 0);
    EXPECT_EQ(concrete.SteamSDValue, 0);
    EXPECT_FLOAT_EQ(concrete.Thickness, 20);
    // The item calculates the same figures from its stored inputs as the form displayed: 0.2 / 2 =
    // 0.1 and 0.2 · 120 = 24.
    EXPECT_FLOAT_EQ(concrete.ResistanceAtThickness(), 0.1f);
    EXPECT_FLOAT_EQ(concrete.EquivalentAirLayerThickness(), 24);
}

// Beton 2400 of the starter catalogue gives only μ = 130; its vapour
// conductivity δ = δ_air/μ and its vapour resistance Z = d/δ at the
// thickness are shown greyed in their empty fields, as the diffusion
// calculation uses them (δ_air = 0.18519 g/(m·s·MPa)).
TEST_F(MaterialDialogsTest, VapourConductivityAndResistanceFollowMuAndTheThickness)
{
    Material concrete;
    concrete.SetName(QStringLiteral("Beton, 2400 kg/m3"));
    concrete.Type = mtThick;
    concrete.Thickness = 10;
    concrete.Density = 2400;
    concrete.HeatCapacity = 1;
    concrete.ThermalCond = 2;
    concrete.SteamDiffResNum = 130;
    TMaterialModifyForm form(nullptr, concrete, false);
    EXPECT_EQ(form.SteamDiffCond->text(), QString()) << "no δ of the user's";
    EXPECT_EQ(form.SteamDiffRes->text(), QString()) << "no Z of the user's";
    // μ was given, so it stands in the field as real text, unlike δ and Z, which are placeholders.
    EXPECT_EQ(form.SteamDiffResNum->text(), FabricNumberText(130));

    // These steps are cumulative as well. The last one gives s_d = 13 m, which equals μ·d = 130 ·
    // 0.10, so Z = 13 · 5.4 = 70.2 comes out practically the same as in the first row. Clearing μ
    // or δ with no other vapour datum left empties the derived fields again.
    const struct {
        const char *Control;
        const char *Text;
        double Delta, Z; // expected δ in g/(m·s·MPa), Z in m²·s·MPa/g; 0: field shows nothing
    } steps[] = {
        {nullptr, nullptr, 0.18519 / 130, 130 * 0.10 / 0.18519},           // d = 10 cm: 70.198
        {"Thick", "20", 0.18519 / 130, 130 * 0.20 / 0.18519},             // d = 20 cm: 140.40
        {"SteamDiffResNum", "100", 0.18519 / 100, 100 * 0.20 / 0.18519},
        {"SteamDiffResNum", "", 0, 0},
        {"SteamDiffCond", "0.002", 0, 0.20 / 0.002},                      // δ typed: Z = d/δ
        {"Thick", "10", 0, 0.10 / 0.002},
        {"SteamDiffCond", "", 0, 0},
        {"SteamSDValue", "13", 0.10 / (13 * 5.4), 13 * 5.4},              // s_d typed: Z = 5.4·s_d
    };
    for (const auto &s : steps) {
        // The first row has no control: it checks the form as opened, before any edit.
        if (s.Control)
            SetEdit(form, s.Control, QString::fromUtf8(s.Text));
        // The null case is handled separately because a std::string must not be built from a null
        // pointer.
        const std::string at = s.Control ? std::string(s.Control) + " " + s.Text : std::string("opened");
        // Once δ is typed, its text covers the placeholder, so the placeholder is compared only
        // while the field is empty. In the rows with a typed δ the zero in the Delta column is
        // therefore not tested.
        if (form.SteamDiffCond->text().isEmpty()) {
            EXPECT_EQ(form.SteamDiffCond->placeholderText(),
                      s.Delta > 0 ? FabricNumberText(float(s.Delta), 4) : QString())
                << at;
        }
        EXPECT_EQ(form.SteamDiffRes->placeholderText(), s.Z > 0 ? FabricNumberText(float(s.Z), 4) : QString()) << at;
    }
    // Shows that the argument 4 counts significant digits: 70.198 and 70.20 then give the same
    // text, whereas with four decimals they would differ.
    EXPECT_EQ(FabricNumberText(float(130 * 0.10 / 0.18519), 4), FabricNumberText(70.20f, 4));

    // Shown, never stored: OK keeps δ and Z at 0 next to the one μ.
    SetEdit(form, "SteamSDValue", QString());
    // The form still holds the last step's s_d and 10 cm. With s_d cleared, μ is left as the only
    // vapour datum, and at 20 cm Z = 130 · 0.20 / 0.18519 ≈ 140.4.
    SetEdit(form, "SteamDiffResNum", QStringLiteral("130"));
    SetEdit(form, "Thick", QStringLiteral("20"));
    Click(form, "OK");
    EXPECT_EQ(form.result(), QDialog::Accepted) << form.StatusBar->text().toStdString();
    EXPECT_EQ(concrete.SteamDiffCond, 0);
    EXPECT_EQ(concrete.SteamDiffRes, 0);
    EXPECT_FLOAT_EQ(concrete.SteamDiffResNum, 130);
    EXPECT_FLOAT_EQ(concrete.VapourResistanceAtThickness(), float(130 * 0.20 / 0.18519));
    EXPECT_FLOAT_EQ(concrete.VapourConductivity(), float(0.18519 / 130));
}

TEST_F(MaterialDialogsTest, OkRefusesWithStatusTexts)
{
    // The first two cases are refused because the base material already has λ = 0.64 and μ = 8, so
    // the typed value is a second datum of the same kind. The focus does not have to land on the
    // edited field: an extra thermal resistance sends it to the conductivity.
    const struct {
        const char *Control;
        const char *Text;
        const char *Status;
        const char *Focus;
    } cases[] = {
        {"ThermalRes", "1", "két hővezetési adat", "ThermalCond"},
        {"SteamDiffCond", "0.02", "két páravezetési adat", "SteamDiffCond"},
        {"Density", "-5", "Hibás érték: -5", "Density"},
        {"HeatCapacity", "-1", "Hibás érték: -1", "HeatCapacity"},
    };
    for (const auto &c : cases) {
        // A new material and form for each case keep one refused value from influencing the next.
        Material m = NormalMaterial();
        TMaterialModifyForm form(nullptr, m, false);
        // The form must be shown, since the test looks at its visibility and its focus widget.
        form.show();
        SetEdit(form, c.Control, QString::fromUtf8(c.Text));
        Click(form, "OK");
        // A new dialog's result is already Rejected, so this line alone would not tell a refusal
        // from an OK that did nothing. The status text and the focus below do.
        EXPECT_EQ(form.result(), QDialog::Rejected) << c.Control;
        EXPECT_TRUE(form.isVisible()) << "a refused OK keeps the dialog open: " << c.Control;
        EXPECT_EQ(form.StatusBar->text(), QString::fromUtf8(c.Status));
        // With no focus widget the name becomes an empty string, so the comparison fails cleanly
        // instead of dereferencing null.
        EXPECT_EQ(form.focusWidget() ? form.focusWidget()->objectName() : QString(), QString::fromLatin1(c.Focus));
        form.hide();
    }
}

TEST_F(MaterialDialogsTest, SorptionPointsAndChart)
{
    Material m = NormalMaterial();
    TMaterialModifyForm form(nullptr, m, false);
    form.show();
    EXPECT_EQ(ChartPoints(form), QList<QPointF>{QPointF(0, 0)}) << "no point given: only the origin";

    // Row 4 is 50 %, row 9 is 100 %. The rows between them stay empty and add no chart points.
    form.SorptionIsoterma->item(4, 0)->setText(QStringLiteral("1,2"));
    form.SorptionIsoterma->item(9, 0)->setText(QStringLiteral("6"));
    // The form writes into the referenced item while the user is still typing, before OK. A caller
    // that wants to be able to drop the edits therefore has to hand it a copy.
    EXPECT_FLOAT_EQ(m.SorptionPoints[4], 1.2f) << "a cell goes into the item at once";
    // The value is stored as a float, and 1.2f widened to double differs from 1.2 by about 5e-8,
    // so the expectation goes through the same float.
    EXPECT_EQ(ChartPoints(form), (QList<QPointF>{{0, 0}, {50, double(1.2f)}, {100, 6}}));

    // A negative cell is reported as soon as it is entered, without waiting for OK, and its row
    // becomes the current one.
    form.SorptionIsoterma->item(6, 0)->setText(QStringLiteral("-3"));
    EXPECT_EQ(form.StatusBar->text(), QStringLiteral("Hibás érték: -3"));
    EXPECT_EQ(ChartPoints(form).size(), 3) << "a wrong cell keeps the chart";
    EXPECT_EQ(form.SorptionIsoterma->currentRow(), 6);

    // 1 is valid as a single cell, so the message clears. The rule that the points may not fall
    // with rising humidity compares several rows and is applied at OK.
    form.SorptionIsoterma->item(6, 0)->setText(QStringLiteral("1"));
    EXPECT_TRUE(form.StatusBar->text().isEmpty());
    Click(form, "OK");
    EXPECT_EQ(form.result(), QDialog::Rejected) << "1 at 70 % lies below 1.2 at 50 %";
    EXPECT_EQ(form.StatusBar->text(), QStringLiteral("kisebb pont"));
    EXPECT_EQ(form.SorptionIsoterma->currentRow(), 6) << "the row of the smaller point is selected";

    // 3 lies between 1.2 at 50 % and 6 at 100 %, which restores the rising order.
    form.SorptionIsoterma->item(6, 0)->setText(QStringLiteral("3"));
    Click(form, "OK");
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The item's list holds only the given points, as humidity and value; the origin belongs to
    // the form's drawing.
    EXPECT_EQ(m.SorptionChartPoints(),
              (std::vector<std::pair<float, float>>{{50.f, 1.2f}, {70.f, 3.f}, {100.f, 6.f}}));
}

TEST_F(MaterialDialogsTest, LayerEdgeCases)
{
    Layer varying(NormalMaterial());
    // A Type other than 0 marks the layer as varying in thickness; 0 is a uniform layer.
    varying.VarThickness.Type = 1;
    TMaterialModifyForm form(nullptr, varying, true);
    EXPECT_TRUE(form.Thick->isReadOnly());
    // Read-only mode blocks typing but not text set by the program, so the 99 tests whether OK
    // takes the field into account. The layer must stay at 38.
    SetEdit(form, "Thick", QStringLiteral("99"));
    Click(form, "OK");
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FLOAT_EQ(varying.Thickness, 38) << "a variable-thickness layer keeps its thickness";

    Layer modified(NormalMaterial());
    modified.LambdaModifier.Flags = TLayerLambdaModifier::UseTemperature;
    TMaterialModifyForm modifiedForm(nullptr, modified, true);
    EXPECT_FALSE(modifiedForm.LambdaCorrection->text().isEmpty()) << "the modifier's factor is shown";
    // The layer's own modifier already corrects λ. A surcharge of 0.1 on top would correct it
    // twice, and OK refuses the combination.
    SetEdit(modifiedForm, "ThermalCondFactor", QStringLiteral("0.1"));
    Click(modifiedForm, "OK");
    EXPECT_EQ(modifiedForm.result(), QDialog::Rejected);
    EXPECT_EQ(modifiedForm.StatusBar->text(), QStringLiteral("kettős korrekció"));
}

TEST_F(MaterialDialogsTest, ALayerOpensItsVariableThicknessDialog)
{
    Material plain = NormalMaterial();
    TMaterialModifyForm materialForm(nullptr, plain, false);
    EXPECT_TRUE(materialForm.VariableThicknessButton->isHidden()) << "a material has no variable thickness";

    Layer layer(NormalMaterial());
    TMaterialModifyForm form(nullptr, layer, true);
    EXPECT_FALSE(form.VariableThicknessButton->isHidden());
    EXPECT_FALSE(form.Thick->isReadOnly());

    // Cancel changes nothing.
    const VariableThickness before = layer.VarThickness;
    // DriveModal runs the action, hands the dialogs that open to the callbacks in order and
    // returns their class names. Here the thicknesses 30 and 2 would be acceptable, so it is
    // Cancel and not a refusal that leaves the layer unchanged.
    QStringList met = DriveModal([&] { form.VariableThicknessButton->click(); }, {[](QDialog &d) {
                                     Control<QCheckBox>(d, "VariableCheckBox")->setChecked(true);
                                     SetEdit(d, "d0", QStringLiteral("30"));
                                     SetEdit(d, "d1", QStringLiteral("2"));
                                     Click(d, "CancelButton");
                                 }});
    EXPECT_EQ(met, QStringList{QStringLiteral("TVariableThicknessForm")});
    EXPECT_EQ(layer.VarThickness, before);
    EXPECT_FALSE(form.Thick->isReadOnly());

    // OK assigns the shape and the thicknesses; the thickness edit is then
    // read-only.
    DriveModal([&] { form.VariableThicknessButton->click(); }, {[](QDialog &d) {
                   // The cast depends on the opened dialog being this class, which the list of
                   // names from the first run has just confirmed.
                   auto &dialog = static_cast<TVariableThicknessForm &>(d);
                   EXPECT_TRUE(dialog.TypePanel->isHidden()) << "a uniform layer shows no shapes";
                   dialog.VariableCheckBox->setChecked(true);
                   EXPECT_FALSE(dialog.TypePanel->isHidden());
                   EXPECT_FALSE(dialog.SizesGroupBox->isHidden());
                   // The combo box counts from 0 and the stored Type from 1, so index 4 becomes
                   // Type 5, and the comment text uses number 5 too.
                   dialog.Type->setCurrentIndex(4);
                   EXPECT_FALSE(dialog.d2Panel->isHidden()) << "the triangle of three thicknesses";
                   EXPECT_EQ(dialog.Comment->text(), FabricText(QStringLiteral("IDS_VARIABLETHICKNESSTYPE+5")));
                   // This shape needs d2 strictly between d1 and d0: 5 < 12.5 < 20.
                   SetEdit(d, "d0", QStringLiteral("20"));
                   SetEdit(d, "d1", QStringLiteral("5"));
                   SetEdit(d, "d2", QStringLiteral("12.5"));
                   Click(d, "OkButton");
               }});
    // The thickness dialog has written into the layer although the material form is still open and
    // its OK has not been pressed.
    EXPECT_EQ(layer.VarThickness.Type, 5);
    EXPECT_FLOAT_EQ(layer.VarThickness.d0, 20);
    EXPECT_FLOAT_EQ(layer.VarThickness.d1, 5);
    EXPECT_FLOAT_EQ(layer.VarThickness.d2, 12.5f);
    EXPECT_TRUE(form.Thick->isReadOnly());
}

TEST_F(MaterialDialogsTest, TheVariableThicknessDialogRefusesWrongThicknesses)
{
    // Collects the warnings in Messages, so that the test can check their number and text.
    ScriptedPrompts prompts;
    VariableThickness record;
    record.Type = 1;
    record.d0 = 16;
    record.d1 = 4;
    // The stored third thickness is loaded into its field even though the shape of Type 1 hides
    // the panel for it.
    record.d2 = 9;
    TVariableThicknessForm form(nullptr, record);
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Változó vastagságú réteg"));
    EXPECT_TRUE(form.VariableCheckBox->isChecked());
    EXPECT_EQ(form.Type->count(), 5);
    EXPECT_EQ(form.Type->currentIndex(), 0);
    EXPECT_EQ(form.d0->text(), QStringLiteral("16"));
    EXPECT_EQ(form.d1->text(), QStringLiteral("4"));
    EXPECT_EQ(form.d2->text(), QStringLiteral("9"));
    EXPECT_TRUE(form.d2Panel->isHidden());
    // The dialog fits the smallest screen the program is used on.
    const QSize size = form.sizeHint();
    EXPECT_LE(size.width(), 1366);
    EXPECT_LE(size.height(), 768);

    struct Case {
        // This is the combo box index, one less than the Type stored in the record.
        int type;
        const char *d0, *d1, *d2;
        const char *warning;
    };
    // The limits are strict. Equal thicknesses 4 and 4 are refused just like 3 below 8, and with
    // three thicknesses a d2 equal to either end, 20 or 5, is refused with the second warning.
    const Case refused[] = {
        {0, "4", "4", "0", "IDS_VARIABLETHICKNESSWARNING"},   // D not above d
        {2, "3", "8", "0", "IDS_VARIABLETHICKNESSWARNING"},
        {4, "20", "5", "20", "IDS_VARIABLETHICKNESSWARNING2"}, // d2 not below D
        {4, "20", "5", "5", "IDS_VARIABLETHICKNESSWARNING2"},  // nor above d
    };
    for (const Case &c : refused) {
        // Cleared for each case so that exactly one message must come from this click.
        prompts.Messages.clear();
        form.Type->setCurrentIndex(c.type);
        form.d0->setText(QString::fromLatin1(c.d0));
        form.d1->setText(QString::fromLatin1(c.d1));
        form.d2->setText(QString::fromLatin1(c.d2));
        form.OkButton->click();
        EXPECT_EQ(form.result(), QDialog::Rejected) << c.d0 << " " << c.d1 << " " << c.d2;
        // Stops the test if there is no message, because the next line reads the first element.
        ASSERT_EQ(prompts.Messages.size(), 1);
        EXPECT_EQ(prompts.Messages[0].Text, FabricText(QString::fromLatin1(c.warning)));
    }
    // A thickness that is no positive number says why.
    prompts.Messages.clear();
    form.Type->setCurrentIndex(0);
    form.d0->setText(QStringLiteral("-3"));
    form.OkButton->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(prompts.Messages.size(), 1);
    // The record still has its original contents after five refused attempts through the same
    // form.
    EXPECT_EQ(record.Type, 1);
    EXPECT_FLOAT_EQ(record.d0, 16) << "nothing is written before OK succeeds";

    // Unchecked: a uniform layer that keeps its thicknesses for later.
    form.d0->setText(QStringLiteral("16"));
    // The d1 and d2 fields still hold 5 and 5 from the last refused case, yet the record is
    // expected to keep 4 and 9. OK on an unchecked box therefore sets Type to 0 and does not take
    // over those fields.
    form.VariableCheckBox->setChecked(false);
    EXPECT_TRUE(form.TypePanel->isHidden());
    EXPECT_TRUE(form.SizesGroupBox->isHidden());
    form.OkButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(record.Type, 0);
    EXPECT_FLOAT_EQ(record.d0, 16);
    EXPECT_FLOAT_EQ(record.d1, 4);
    EXPECT_FLOAT_EQ(record.d2, 9);
    // A second form built from the uniform record still finds the old thicknesses once the box is
    // checked again.
    TVariableThicknessForm again(nullptr, record);
    EXPECT_FALSE(again.VariableCheckBox->isChecked());
    again.VariableCheckBox->setChecked(true);
    EXPECT_EQ(again.d0->text(), QStringLiteral("16"));
}

TEST_F(MaterialDialogsTest, EachShapeHasASketchOfItsOwn)
{
    QList<QImage> sketches;
    for (int k = 0; k < 5; ++k) {
        QImage image(192, TVariableThicknessForm::SketchHeight, QImage::Format_RGB32);
        // A new QImage has undefined pixels, so the white background must be painted before
        // non-white pixels can be counted.
        image.fill(Qt::white);
        QPainter painter(&image);
        TVariableThicknessForm::DrawShape(painter, image.rect(), k);
        // Ends the painting before the image is read, compared and copied into the list.
        painter.end();
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                inked += image.pixel(x, y) != qRgb(255, 255, 255);
        // Requires more than a fifth of the area to be drawn, so a few stray lines would not count
        // as a sketch.
        EXPECT_GT(inked, image.width() * image.height() / 5) << "shape " << k;
        // Each sketch is compared with the earlier ones and appended only afterwards, so every
        // pair is checked once and none is compared with itself. The as_const keeps the loop from
        // detaching the list.
        for (const QImage &other : std::as_const(sketches))
            EXPECT_NE(image, other) << "shape " << k;
        sketches << image;
    }
}

TEST_F(MaterialDialogsTest, ModifyEditsACopy)
{
    // Modify reaches its dialogs through the registered handlers, so registration has to come
    // first.
    RegisterFabricDialogs();
    Material m = NormalMaterial();

    // Cancel discards; a refused OK followed by Cancel discards too.
    const QStringList met = DriveModal([&] { EXPECT_FALSE(m.Modify(nullptr)); },
                                       {[](QDialog &d) {
                                           // The density is valid and the resistance is not,
                                           // because λ is already given. OK may thus have read the
                                           // 2000 before it refuses, and the later Cancel has to
                                           // discard that as well.
                                           SetEdit(d, "Density", QStringLiteral("2000"));
                                           SetEdit(d, "ThermalRes", QStringLiteral("1"));
                                           Click(d, "OK");
                                           EXPECT_TRUE(d.isVisible());
                                           Click(d, "Cancel");
                                       }});
    EXPECT_EQ(met, QStringList{QStringLiteral("TMaterialModifyForm")});
    EXPECT_FLOAT_EQ(m.Density, 1600) << "values read before the refusal are not kept";
    EXPECT_FLOAT_EQ(m.ThermalRes, 0);

    DriveModal([&] { EXPECT_TRUE(m.Modify(nullptr)); }, {[](QDialog &d) {
                   SetEdit(d, "Density", QStringLiteral("2000"));
                   Click(d, "OK");
               }});
    EXPECT_FLOAT_EQ(m.Density, 2000);
    EXPECT_EQ(m.GetName(), QStringLiteral("Tégla"));

    // A new material chooses its type first.
    Material fresh;
    fresh.SetName(QStringLiteral("Új"));
    const QStringList metNew = DriveModal([&] { EXPECT_TRUE(fresh.Modify(nullptr)); },
                                          {[](QDialog &d) {
                                               auto *type = Control<QGroupBox>(d, "Type");
                                               const auto rows = type->findChildren<QRadioButton *>();
                                               // The assertion guards the indexed accesses below.
                                               // It leaves only this callback, not the whole test.
                                               ASSERT_EQ(rows.size(), 10);
                                               EXPECT_TRUE(rows[0]->isChecked());
                                               EXPECT_EQ(rows[1]->text(), QStringLiteral("Vastag anyag"));
                                               rows[1]->setChecked(true);
                                               Click(d, "OK");
                                           },
                                           [](QDialog &d) {
                                               // The hidden moisture group shows that the type
                                               // chosen in the first dialog has reached the second
                                               // one, since a Thick material has no moisture data.
                                               EXPECT_TRUE(Control<QGroupBox>(d, "HumidityGroup")->isHidden());
                                               SetEdit(d, "ThermalCond", QStringLiteral("0.04"));
                                               Click(d, "OK");
                                           }});
    EXPECT_EQ(metNew, (QStringList{QStringLiteral("TMaterialTypeForm"), QStringLiteral("TMaterialModifyForm")}));
    EXPECT_EQ(fresh.Type, mtThick);
    EXPECT_FLOAT_EQ(fresh.ThermalCond, 0.04f);

    Material undecided;
    // There is a single callback because cancelling the type choice ends Modify without opening
    // the data dialog.
    DriveModal([&] { EXPECT_FALSE(undecided.Modify(nullptr)); }, {[](QDialog &d) { Click(d, "Cancel"); }});
    EXPECT_EQ(undecided.Type, mtUndefined);

    // A layer's Modify opens the same dialog in layer mode.
    Layer layer(NormalMaterial());
    DriveModal([&] { EXPECT_TRUE(layer.Modify(nullptr)); }, {[](QDialog &d) {
                   EXPECT_TRUE(Control<QLineEdit>(d, "ThermalCondFactor")->isEnabled());
                   SetEdit(d, "ThermalCondFactor", QStringLiteral("0.2"));
                   Click(d, "OK");
               }});
    EXPECT_FLOAT_EQ(layer.ThermalCondFactor, 0.2f);
}

TEST_F(MaterialDialogsTest, CorrectionTables)
{
    Material temp;
    temp.Type = mtLambdaTempCorrection;
    temp.TempCorrections = {{QStringLiteral("EPS"), 0.0035f}};
    TMaterialLambdaCorrectionModifyForm form(nullptr, temp);
    EXPECT_FALSE(form.TempPanel->isHidden());
    EXPECT_TRUE(form.HumidityPanel->isHidden());
    EXPECT_TRUE(form.AgePanel->isHidden());
    QTableWidget *grid = form.fTStringGrid;
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), QStringLiteral("fT"));
    ASSERT_EQ(grid->rowCount(), 2) << "an empty row follows the last entry";
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("0.0035"));
    // The extra row is needed: QTableWidget ignores an item set on a row that does not exist, and
    // the test goes on to fill row 2.
    grid->setCurrentCell(1, 0);
    EXPECT_EQ(grid->rowCount(), 3) << "selecting the last row adds one";
    // The table takes ownership of the new items and deletes those they replace.
    grid->setItem(1, 0, new QTableWidgetItem(QStringLiteral("XPS")));
    grid->setItem(1, 1, new QTableWidgetItem(QStringLiteral("0")));
    grid->setItem(2, 0, new QTableWidgetItem(QStringLiteral("name only")));
    Click(form, "OK");
    EXPECT_EQ(form.result(), QDialog::Accepted) << "a temperature row of 0 is accepted";
    EXPECT_EQ(temp.TempCorrections, (std::vector<TLambdaTempCorrectionType>{{QStringLiteral("EPS"), 0.0035f},
                                                                           {QStringLiteral("XPS"), 0}}))
        << "a row without a value is dropped";

    Material age;
    age.Type = mtLambdaAgeCorrection;
    age.AgeCorrections = {{QStringLiteral("PUR"), 1.1f}};
    TMaterialLambdaCorrectionModifyForm ageForm(nullptr, age);
    // Row 1 is the empty row kept after the single entry, so no selection is needed to create it.
    // A factor of 0 is refused here although the temperature table accepts it.
    ageForm.FaStringGrid->setItem(1, 0, new QTableWidgetItem(QStringLiteral("Új")));
    ageForm.FaStringGrid->setItem(1, 1, new QTableWidgetItem(QStringLiteral("0")));
    Click(ageForm, "OK");
    EXPECT_EQ(ageForm.result(), QDialog::Rejected) << "an ageing factor must be positive";
    EXPECT_EQ(ageForm.StatusBar->text(), QStringLiteral("Hibás érték: 0"));

    Material humidity;
    humidity.Type = mtLambdaHumidityCorrection;
    humidity.HumidityCorrectionType = 1;
    humidity.HumidityCorrections = {{QStringLiteral("Fa"), 0.1f, 1.5f}};
    TMaterialLambdaCorrectionModifyForm humidityForm(nullptr, humidity);
    const auto dims = humidityForm.HumidityDimType->findChildren<QRadioButton *>();
    ASSERT_EQ(dims.size(), 2);
    EXPECT_TRUE(dims[1]->isChecked());
    // Checking one radio button unchecks its sibling; the index of the checked button is what is
    // stored as HumidityCorrectionType.
    dims[0]->setChecked(true);
    // Column 2 holds the third member of the entry, so 1.5 becomes 2 while the 0.1 of column 1
    // stays.
    humidityForm.fmStringGrid->setItem(0, 2, new QTableWidgetItem(QStringLiteral("2")));
    Click(humidityForm, "OK");
    EXPECT_EQ(humidityForm.result(), QDialog::Accepted);
    EXPECT_EQ(humidity.HumidityCorrectionType, 0);
    EXPECT_EQ(humidity.HumidityCorrections,
              (std::vector<TLambdaHumidityCorrectionType>{{QStringLiteral("Fa"), 0.1f, 2.f}}));
}

TEST_F(MaterialDialogsTest, ThicknessOfANewLayer)
{
    ScriptedPrompts prompts;
    Layer layer(NormalMaterial());
    layer.Thickness = 12.3456f;
    TInitThicknesForm form(nullptr, layer);
    EXPECT_EQ(form.Thick->text(), QStringLiteral("12.3"));
    // A surcharge of 0 is shown as "0" here, not as an empty field.
    EXPECT_EQ(form.ThermalCondFactor->text(), QStringLiteral("0"));
    form.Thick->setText(QStringLiteral("-2"));
    form.OK->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    // This dialog reports a wrong value through a message, where the material form uses its status
    // line.
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_EQ(prompts.Messages[0].Text, QStringLiteral("Hibás érték: -2"));
    form.Thick->setText(QStringLiteral("25"));
    form.ThermalCondFactor->setText(QStringLiteral("0.1"));
    form.OK->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FLOAT_EQ(layer.Thickness, 25);
    EXPECT_FLOAT_EQ(layer.ThermalCondFactor, 0.1f);

    RegisterFabricDialogs();
    Layer added(NormalMaterial());
    DriveModal([&] { EXPECT_FALSE(added.EditThickness(nullptr)); }, {[](QDialog &d) {
                   SetEdit(d, "Thick", QStringLiteral("5"));
                   Click(d, "Cancel");
               }});
    EXPECT_FLOAT_EQ(added.Thickness, 38) << "Cancel keeps the thickness";
    DriveModal([&] { EXPECT_TRUE(added.EditThickness(nullptr)); }, {[](QDialog &d) {
                   SetEdit(d, "Thick", QStringLiteral("5"));
                   Click(d, "OK");
               }});
    EXPECT_FLOAT_EQ(added.Thickness, 5);

    // An air layer's thickness is asked in the air-layer dialog; Cancel
    // keeps it.
    prompts.Messages.clear();
    // The message about -2 is still in the list and would spoil the check for no messages at the
    // end.
    Material air;
    air.Type = mtAir;
    Layer airLayer(air);
    // The test does not set an air thickness, so it remembers whatever the new layer has instead
    // of assuming a number.
    const float before = airLayer.Thickness;
    const QStringList met = DriveModal([&] { EXPECT_FALSE(airLayer.EditThickness(nullptr)); },
                                       {[](QDialog &d) {
                                           SetEdit(d, "Thick", QStringLiteral("7"));
                                           Click(d, "Cancel");
                                       }});
    EXPECT_EQ(met, QStringList{QStringLiteral("TAirMaterialModifyForm")});
    // Cancel must neither store the typed 7 nor raise a message about it.
    EXPECT_TRUE(prompts.Messages.isEmpty());
    EXPECT_FLOAT_EQ(airLayer.Thickness, before);
}

TEST_F(MaterialDialogsTest, TheChartPictureOfTheReportsIsDrawnWithoutTheDialogShown)
{
    Material m;
    m.Type = mtNormal;
    // The points rise evenly from 0.3 at 10 % to 3.0 at 100 %, which gives the chart a large
    // filled area to measure.
    for (int i = 0; i < 10; ++i)
        m.SorptionPoints[size_t(i)] = 0.3f * float(i + 1);
    QByteArray svg;
    // RenderChart is static and needs no form instance. The SVG goes to an optional output
    // argument; the second call below passes nullptr for it.
    const QByteArray png = TMaterialModifyForm::RenderChart(m, 400, 300, true, &svg);
    QImage image;
    ASSERT_TRUE(image.loadFromData(png, "PNG"));
    EXPECT_EQ(image.size(), QSize(400, 300));
    // Not a white page: the axes, their numbers and the area are there, and
    // the area is coloured.
    int ink = 0;
    int coloured = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c != QColor(Qt::white))
                ++ink;
            // Saturation runs from 0 to 255 and is 0 for greys, so axes, numbers and their
            // smoothed edges count as ink but not as colour.
            if (c.saturation() > 80)
                ++coloured;
        }
    // 400 · 300 / 20 is 6000 pixels, a threshold for both ink and colour that does not depend on
    // the exact rendering.
    EXPECT_GT(ink, 400 * 300 / 20);
    EXPECT_GT(coloured, 400 * 300 / 20);
    EXPECT_TRUE(svg.contains("<path")) << "the drawing has the chart's lines";
    // Without colour: ink, but nothing coloured.
    image.loadFromData(TMaterialModifyForm::RenderChart(m, 400, 300, false, nullptr), "PNG");
    // Both counters still hold the figures of the coloured picture and must start again from zero.
    coloured = 0;
    ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            ink += c != QColor(Qt::white);
            coloured += c.saturation() > 80;
        }
    // The limit is now 1200 pixels: the drawing must have more ink than that, and fewer coloured
    // pixels, which leaves room for a few tinted ones.
    EXPECT_GT(ink, 400 * 300 / 100);
    EXPECT_LT(coloured, 400 * 300 / 100);
}

} // namespace
