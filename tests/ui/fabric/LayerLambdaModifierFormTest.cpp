// The conductivity modifier dialog driven through its named controls: what
// it shows, how every change is stored into the modifier it edits, the
// refusals, the picks from the material database's correction rows, and the
// material dialog's button that opens it on a copy.

#include "FabricFormsTestSupport.h"

#include "ui/fabric/LayerLambdaModifierForm.h"
#include "ui/fabric/MaterialModifyForm.h"

#include "model/fabric/Layer.h"
#include "model/fabric/LayerModifier.h"
#include "model/fabric/Material.h"

#include "core/ItemKinds.h"
#include "storage/ContainerFormat.h"
#include "storage/DataModuleForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTreeWidget>

#include <cmath>

namespace {

using M = TLayerLambdaModifier;

// Gives the tests a modifier whose factors are computed, not typed. The form stores its changes
// straight into the modifier it is handed, so the tests check both the controls and the object
// behind them.
class LayerLambdaModifierFormTest : public FabricFormsTest {
protected:
    static TLayerLambdaModifier Calculated()
    {
        TLayerLambdaModifier m;
        // TemperatureGiven is not set, so the dialog has to work out the temperature factor from
        // the coefficient and the two temperatures. Ageing is off, which leaves its group
        // disabled.
        m.Flags = M::UseTemperature | M::UseHumidity;
        m.TempComment = QStringLiteral("EPS");
        m.fT = 0.0044f;
        m.T1 = 10;
        m.T2 = 20;
        m.fm = 2;
        m.m1 = 0.01f;
        m.m2 = 0.05f;
        return m;
    }
};

TEST_F(LayerLambdaModifierFormTest, ItShowsTheModifierAndComputesItsFactors)
{
    // Declared before the form because the form writes into it and must not outlive it.
    TLayerLambdaModifier m = Calculated();
    TLayerLambdaModifierForm form(nullptr, m);
    EXPECT_EQ(form.objectName(), QStringLiteral("TLayerLambdaModifierForm"));
    EXPECT_TRUE(form.UseTempCorrection->isChecked());
    EXPECT_TRUE(form.UseHumidityCorrection->isChecked());
    EXPECT_FALSE(form.UseAgeCorrection->isChecked());
    EXPECT_FALSE(form.AgeGroupBox->isEnabled());
    EXPECT_EQ(form.TempComment->text(), QStringLiteral("EPS"));
    EXPECT_EQ(form.fT->text(), QStringLiteral("0.0044"));
    // A computed factor is display only; the box takes input once the factor is marked as given.
    EXPECT_FALSE(form.GivedFT->isEnabled());
    // e^(0.0044 x 10) and e^(2 x 0.04), shown with 5 digits.
    EXPECT_EQ(form.GivedFT->text(), QStringLiteral("1.045"));
    EXPECT_EQ(form.GivedFm->text(), QStringLiteral("1.0833"));
    EXPECT_EQ(form.Label21->text(), QStringLiteral("m₁:"));
    EXPECT_EQ(form.Label20->text(), QStringLiteral("kg/kg"));
    // Index 1 means moisture by volume. The symbol and the unit change with it, and the flag
    // reaches the modifier without OK.
    form.HumidityType->setCurrentIndex(1);
    EXPECT_EQ(form.Label21->text(), QStringLiteral("V₁:"));
    EXPECT_EQ(form.Label17->text(), QStringLiteral("m³/m³"));
    EXPECT_TRUE(m.Flags & M::HumidityByVolume) << "a handled change is stored at once";
}

TEST_F(LayerLambdaModifierFormTest, ACalculatedFactorBelowOneIsStoredAsOne)
{
    TLayerLambdaModifier m = Calculated();
    // With the temperatures swapped the exponent is 0.0044 x (10 - 20) = -0.044 and the factor
    // 0.957. A computed factor like this is raised to 1 and the update succeeds, whereas a typed
    // one below 1 is refused.
    m.T1 = 20;
    m.T2 = 10;
    TLayerLambdaModifierForm form(nullptr, m);
    EXPECT_TRUE(form.UpdateModifier(true));
    EXPECT_FLOAT_EQ(m.FT, 1);
    EXPECT_EQ(form.GivedFT->text(), QStringLiteral("1"));
}

TEST_F(LayerLambdaModifierFormTest, OkStoresTheControlsAndCloses)
{
    TLayerLambdaModifier m;
    // A default modifier uses no correction, so the groups start disabled and each check box has
    // to be clicked before its fields count.
    TLayerLambdaModifierForm form(nullptr, m);
    EXPECT_FALSE(form.TempGroupBox->isEnabled());
    form.UseAgeCorrection->click();
    EXPECT_TRUE(form.AgeGroupBox->isEnabled());
    form.AgeComment->setText(QStringLiteral("PUR"));
    SetEdit(form, "GivedFa", QStringLiteral("1.05"));
    form.UseTempCorrection->click();
    form.GiveTempCorrection->setChecked(true);
    SetEdit(form, "GivedFT", QStringLiteral("1.2"));
    Click(form, "OkButton");
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // Compared as a whole, so a stray flag, such as one for the humidity group that was never
    // switched on, would fail as well.
    EXPECT_EQ(m.Flags, M::UseTemperature | M::TemperatureGiven | M::UseAge);
    EXPECT_FLOAT_EQ(m.FT, 1.2f);
    EXPECT_FLOAT_EQ(m.Fa, 1.05f);
    EXPECT_EQ(m.AgeComment, QStringLiteral("PUR"));
    // Only the corrections in use are multiplied: 1.2 x 1.05 = 1.26.
    EXPECT_NEAR(m.GetFactor(), 1.26f, 1e-5);
}

TEST_F(LayerLambdaModifierFormTest, RefusalsKeepTheDialogOpen)
{
    TLayerLambdaModifier m;
    TLayerLambdaModifierForm form(nullptr, m);
    // One form goes through all the refusals. Each step puts right the field refused before it, so
    // that the next OK fails for the new reason alone.
    form.UseTempCorrection->click();
    // Text that is no number: the reader's message in the status line.
    SetEdit(form, "fT", QStringLiteral("x"));
    Click(form, "OkButton");
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_TRUE(form.StatusBar->text().endsWith(QStringLiteral("x"))) << form.StatusBar->text().toStdString();
    // A negative coefficient breaks its sign rule and is a wrong value; an
    // empty one is 0, which OK refuses without a message.
    SetEdit(form, "fT", QStringLiteral("-1"));
    Click(form, "OkButton");
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.StatusBar->text(), QStringLiteral("Hibás érték: -1"));
    SetEdit(form, "fT", QString());
    Click(form, "OkButton");
    EXPECT_NE(form.result(), QDialog::Accepted);
    // The message of the earlier refusal has to be gone too, or it would seem to belong to the
    // empty field.
    EXPECT_TRUE(form.StatusBar->text().isEmpty());
    // A given factor below 1 and an ageing factor below 1 likewise.
    form.GiveTempCorrection->setChecked(true);
    SetEdit(form, "GivedFT", QStringLiteral("0.9"));
    Click(form, "OkButton");
    EXPECT_NE(form.result(), QDialog::Accepted);
    SetEdit(form, "GivedFT", QStringLiteral("1.1"));
    form.UseAgeCorrection->click();
    SetEdit(form, "GivedFa", QStringLiteral("0.5"));
    Click(form, "OkButton");
    EXPECT_NE(form.result(), QDialog::Accepted);
    // The limit itself is allowed: an ageing factor of exactly 1 passes, and with 1.1 for the
    // temperature factor the dialog closes.
    SetEdit(form, "GivedFa", QStringLiteral("1"));
    Click(form, "OkButton");
    EXPECT_EQ(form.result(), QDialog::Accepted);
    Click(form, "Button3");
    EXPECT_EQ(HelpContexts, QList<qint32>{120});
}

TEST_F(LayerLambdaModifierFormTest, PicksFillTheirGroup)
{
    TLayerLambdaModifier m;
    TLayerLambdaModifierForm form(nullptr, m);
    form.UseTempCorrection->click();
    // Set to a given factor first, so that the pick has to switch the group back to the computed
    // one.
    form.GiveTempCorrection->setChecked(true);
    // The first argument is the text of a tree row, the second the name of its material. The
    // number up to the first blank becomes the coefficient, and the part in brackets is added to
    // the material's name as the comment.
    form.TempPicked(QStringLiteral("0.0044 1/K    (expandált)"), QStringLiteral("EPS lapok"));
    EXPECT_TRUE(form.CalcTempCorrection->isChecked());
    EXPECT_EQ(form.fT->text(), QStringLiteral("0.0044"));
    EXPECT_EQ(form.TempComment->text(), QStringLiteral("EPS lapok (expandált)"));
    EXPECT_EQ(m.TempComment, QStringLiteral("EPS lapok (expandált)"));

    form.UseHumidityCorrection->click();
    // Set to volume beforehand, so that the pick has to change it back.
    form.HumidityType->setCurrentIndex(1);
    // The unit decides between mass and volume, not the letter in front of the 1: the row says V1
    // but kg/kg, and mass is chosen. The first number is the coefficient, the one after the equals
    // sign the starting moisture. Without a name in brackets the comment is the material's name
    // alone.
    form.HumidityPicked(QStringLiteral("4 kg/kg V1=0.02 kg/kg"), QStringLiteral("Ásványgyapot"));
    EXPECT_EQ(form.HumidityType->currentIndex(), 0) << "a row by mass";
    EXPECT_EQ(form.fm->text(), QStringLiteral("4"));
    EXPECT_EQ(form.m1->text(), QStringLiteral("0.02"));
    EXPECT_EQ(form.HumidityComment->text(), QStringLiteral("Ásványgyapot"));

    form.UseAgeCorrection->click();
    // Values that differ from the picked row, so a pick that is ignored can be told from one that
    // is taken. The first AgePicked has no blank after its number and leaves both fields as they
    // were.
    SetEdit(form, "GivedFa", QStringLiteral("1.1"));
    form.AgeComment->setText(QStringLiteral("régi"));
    form.AgePicked(QStringLiteral("1.3"), QStringLiteral("PUR"));
    EXPECT_EQ(form.GivedFa->text(), QStringLiteral("1.1")) << "a row without a name has no blank";
    EXPECT_EQ(form.AgeComment->text(), QStringLiteral("régi"));
    form.AgePicked(QStringLiteral("1.3    (hab)"), QStringLiteral("PUR"));
    EXPECT_EQ(form.GivedFa->text(), QStringLiteral("1.3"));
    EXPECT_EQ(form.AgeComment->text(), QStringLiteral("PUR (hab)"));
}

TEST_F(LayerLambdaModifierFormTest, TheCorrectionRowsOfTheDatabaseUnderTheirGroups)
{
    // A material database in the test's temporary folder. The group Korrekciók holds the group Hő
    // with the temperature material, and directly beside that group the humidity material, so the
    // tree has to cope with both depths.
    TDataModuleForm db(m_dir.path() + QLatin1Char('/'), QStringLiteral("m.kxm"), true, ContainerKind::MaterialDB);
    // The second argument is the parent: 0 for the top level, otherwise the number returned for
    // the group created before.
    const qint32 tables = db.CreateItem(ItemCode::MaterialGroup, 0, QStringLiteral("Korrekciók"));
    const qint32 inner = db.CreateItem(ItemCode::MaterialGroup, tables, QStringLiteral("Hő"));
    Material temp;
    temp.SetName(QStringLiteral("EPS"));
    temp.Type = mtLambdaTempCorrection;
    // The second row has no name, so its text in the tree must end after the unit, without
    // brackets.
    temp.TempCorrections = {{QStringLiteral("lapok"), 0.0044f}, {QString(), 0.005f}};
    // The entry is created first, under the material's own name, and the data are saved after
    // that; SaveToDB is given no item number.
    db.CreateItem(ItemCode::Material, inner, temp.GetName());
    ASSERT_TRUE(temp.SaveToDB(db));
    Material humid;
    humid.SetName(QStringLiteral("Beton"));
    humid.Type = mtLambdaHumidityCorrection;
    // Type 1 is moisture by volume, which gives the row m³/m³ and the symbol Ψ.
    humid.HumidityCorrectionType = 1;
    // The fields are the name, the starting moisture and the coefficient; the row's text puts the
    // coefficient first, so 0.01 and 4 appear as "4 m³/m³ Ψ1=0.01".
    humid.HumidityCorrections = {{QStringLiteral("nedves"), 0.01f, 4}};
    db.CreateItem(ItemCode::Material, tables, humid.GetName());
    ASSERT_TRUE(humid.SaveToDB(db));

    TLayerLambdaModifier m;
    TLayerLambdaModifierForm form(nullptr, m, &db);
    QTreeWidget tree;
    form.FillCorrectionTree(&tree, mtLambdaTempCorrection);
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    QTreeWidgetItem *group = tree.topLevelItem(0);
    EXPECT_EQ(group->text(0), QStringLiteral("Korrekciók"));
    EXPECT_TRUE(group->isExpanded());
    // Only the inner group is there: the humidity material under the same parent is left out of
    // the temperature tree.
    ASSERT_EQ(group->childCount(), 1);
    QTreeWidgetItem *material = group->child(0)->child(0);
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->text(0), QStringLiteral("EPS"));
    ASSERT_EQ(material->childCount(), 2);
    EXPECT_EQ(material->child(0)->text(0), QStringLiteral("0.0044 1/K    (lapok)"));
    EXPECT_EQ(material->child(1)->text(0), QStringLiteral("0.005 1/K"));
    QTreeWidget humidTree;
    form.FillCorrectionTree(&humidTree, mtLambdaHumidityCorrection);
    ASSERT_EQ(humidTree.topLevelItemCount(), 1);
    // The first child of the group has to be the humidity material itself. Were it the group Hő
    // with nothing to offer, the second child(0) would be null and the assertion would stop the
    // test.
    const QTreeWidgetItem *row = humidTree.topLevelItem(0)->child(0)->child(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(0), QStringLiteral("4 m³/m³ Ψ1=0.01 m³/m³    (nedves)"));
}

TEST_F(LayerLambdaModifierFormTest, TheMaterialDialogsButtonEditsACopy)
{
    Material brick;
    brick.SetName(QStringLiteral("Tégla"));
    brick.Type = mtNormal;
    brick.Thickness = 38;
    brick.ThermalCond = 0.6f;
    brick.Density = 1400;
    Layer layer(brick);
    // Opened in layer mode, the mode in which the button can be used.
    TMaterialModifyForm form(nullptr, layer, true);
    ASSERT_FALSE(form.MSZENISO10456->isHidden());
    ASSERT_TRUE(form.MSZENISO10456->isEnabled());
    // Cancel leaves the layer's modifier alone.
    QStringList met = DriveModal([&] { form.MSZENISO10456->click(); },
                                 {[](QDialog &d) {
                                      // The inner dialog stores each change at once into the
                                      // modifier it edits, so these steps would reach the layer
                                      // even with Cancel if the button did not open it on a copy.
                                      auto *age = d.findChild<QCheckBox *>(QStringLiteral("UseAgeCorrection"));
                                      age->click();
                                      d.findChild<QLineEdit *>(QStringLiteral("GivedFa"))->setText(QStringLiteral("1.2"));
                                      d.findChild<QPushButton *>(QStringLiteral("CancelButton"))->click();
                                  }});
    EXPECT_EQ(met, QStringList{QStringLiteral("TLayerLambdaModifierForm")});
    EXPECT_FALSE(layer.HasLambdaModifier());
    // OK takes the copy over and shows its factor.
    DriveModal([&] { form.MSZENISO10456->click(); },
               {[](QDialog &d) {
                   d.findChild<QCheckBox *>(QStringLiteral("UseAgeCorrection"))->click();
                   d.findChild<QLineEdit *>(QStringLiteral("GivedFa"))->setText(QStringLiteral("1.2"));
                   d.findChild<QPushButton *>(QStringLiteral("OkButton"))->click();
               }});
    // The material dialog itself is still open and its own OK has not been clicked: the inner OK
    // alone puts the modifier into the layer. Ageing is its only correction, so the factor shown
    // is the 1.2 just typed.
    EXPECT_TRUE(layer.HasLambdaModifier());
    EXPECT_FLOAT_EQ(layer.LambdaModifier.Fa, 1.2f);
    EXPECT_EQ(form.LambdaCorrection->text(), QStringLiteral("1.2"));

    // In material mode the button stays but cannot be used.
    Material plain = brick;
    // The same brick data as in the layer, so the disabled button comes from the mode and not from
    // the material.
    TMaterialModifyForm materialForm(nullptr, plain, false);
    EXPECT_FALSE(materialForm.MSZENISO10456->isEnabled());
}

} // namespace
