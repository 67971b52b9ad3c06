// The ventilation system's dialog driven through its named controls: the
// air flows from the building's volume, the refusals by range, the shares of
// the air heaters, the ducts' temperature check, the fan menu and what OK
// stores.
#include "EnergyDialogsTesting.h"

#include "energy/systems/AiringEnergyItem.h"
#include "ui/energy/AiringEnergyForm.h"

#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>

namespace {

class AiringEnergyFormTest : public EnergyDialogsTest {
protected:
    AiringEnergyFormTest()
    {
        building.Volume = 300;
        building.SeasonHours = 4400;
        building.RoomTemperature = 20;
    }
    bool TabShown(TAiringEnergyForm &form, const char *page)
    {
        QTabWidget *pages = Control<QTabWidget>(form, "PageControl1");
        return pages->isTabVisible(pages->indexOf(Control<QWidget>(form, page)));
    }
};

TEST_F(AiringEnergyFormTest, TheAirFlowComesFromTheBuildingsVolumeAndOkStoresTheFan)
{
    TAiringEnergyItem item(Context());
    ASSERT_EQ(item.Mode, 0);
    TAiringEnergyForm form(nullptr, building, 100, item, -1, Context());
    EXPECT_TRUE(TabShown(form, "OriginalTabSheet"));
    EXPECT_TRUE(TabShown(form, "EnergyTabSheet"));
    EXPECT_FALSE(TabShown(form, "TabSheet2022"));
    EXPECT_FALSE(TabShown(form, "CoolerSheet"));
    Type(form, "SystemName", QStringLiteral("Szellőzés"));
    Type(form, "AirChangeFactLT", QStringLiteral("0.5"));
    Type(form, "dpVent", QStringLiteral("200"));
    // 0.5 1/h of the building's 300 m3 is 150 m3/h.
    EXPECT_EQ(Control<QLineEdit>(form, "AirVolumeLTBase")->text(), QStringLiteral("150"));
    // 200 Pa x 150 m3/h / 50 % / 36 = 16.7 W.
    EXPECT_EQ(Control<QLabel>(form, "VentPower")->text(), QStringLiteral("16.7 W"));
    // The fan menu's small fans give 40 %, taken at the next reading.
    QMenu *menu = form.findChild<QMenu *>();
    ASSERT_NE(menu, nullptr);
    QAction *little = menu->findChild<QAction *>(QStringLiteral("LittleFanSize"));
    ASSERT_NE(little, nullptr);
    little->trigger();
    EXPECT_EQ(Control<QLineEdit>(form, "VentEfficiency")->text(), QStringLiteral("40"));
    Click(form, "OKButton");
    ASSERT_EQ(form.result(), QDialog::Accepted) << StatusOf(form).toStdString();
    EXPECT_EQ(item.Name, QStringLiteral("Szellőzés"));
    EXPECT_FLOAT_EQ(item.VentEfficiency, 40);
    EXPECT_FLOAT_EQ(item.dpVent, 200);
    EXPECT_FLOAT_EQ(item.AirVolumeLTBase, 150);
    EXPECT_EQ(item.AirVolumeLTBaseGived, 0);
}

// A recovery of 100 % is refused naming the field, 99.9 % is taken; two
// time shares above 1 warn but keep both values.
TEST_F(AiringEnergyFormTest, TheRecoveryIsRefusedAtAHundredPercentAndTheSharesWarn)
{
    TAiringEnergyItem item(Context());
    TAiringEnergyForm form(nullptr, building, 100, item, -1, Context());
    Click(form, "HasRecupering");
    Type(form, "RecuperEfficiency", QStringLiteral("100"));
    Click(form, "OKButton");
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_TRUE(StatusOf(form).startsWith(QStringLiteral("Hatásfok (η r) [%]: ")))
        << StatusOf(form).toStdString();
    EXPECT_FALSE(Control<QPushButton>(form, "OKButton")->isEnabled());
    Type(form, "RecuperEfficiency", QStringLiteral("99.9"));
    EXPECT_FLOAT_EQ(item.RecuperEfficiency, 99.9f);
    EXPECT_TRUE(Control<QPushButton>(form, "OKButton")->isEnabled()) << StatusOf(form).toStdString();

    prompts.Messages.clear();
    Type(form, "RecuperUsingRate", QStringLiteral("0.6"));
    Click(form, "HasAirHeating");
    Type(form, "AirHeatingUsingRate", QStringLiteral("0.5"));
    ASSERT_FALSE(prompts.Messages.isEmpty());
    EXPECT_EQ(prompts.Messages.last().Text, Tr(QStringLiteral("IDS_USINGRATEERROR")));
    EXPECT_FLOAT_EQ(item.RecuperUsingRate, 0.6f);
    EXPECT_FLOAT_EQ(item.AirHeatingUsingRate, 0.5f);
}

// With air heating the listed heaters' shares add up to 1: 0.5 and 0.4 keep
// OK disabled, 0.5 and 0.49995 pass; a heater in the editor alone is added
// on OK when it takes the whole share.
TEST_F(AiringEnergyFormTest, TheAirHeatersShareTheHeatAndASingleOneIsTakenOnOk)
{
    TAiringEnergyItem item(Context());
    TAiringEnergyForm form(nullptr, building, 100, item, -1, Context());
    Click(form, "HasAirHeating");
    Type(form, "AirHeatingUsingRate", QStringLiteral("0.8"));
    ChooseRow(form, "fszTreeView", 1);
    const auto addHeater = [&](const char *share) {
        Type(form, "alfak", QString::fromLatin1(share));
        Click(form, "AddStoker");
    };
    Click(form, "CkFromUser");
    Type(form, "CkDescription", QStringLiteral("Gázkazán"));
    Type(form, "Ck", QStringLiteral("1.1"));
    Type(form, "qkv", QStringLiteral("0.2"));
    Control<QComboBox>(form, "EnergySourceType")->setCurrentIndex(EnergySourceListPosition(2, 0));
    addHeater("0.5");
    addHeater("0.4");
    ASSERT_EQ(item.Heaters.size(), 2);
    EXPECT_EQ(item.Heaters[0].Type, TStokerItem::AiringHeater);
    EXPECT_FALSE(Control<QPushButton>(form, "OKButton")->isEnabled());
    EXPECT_EQ(StatusOf(form), Tr(QStringLiteral("IDS_HEATINGENERGYERRORS+2")));
    Control<QTreeWidget>(form, "StokersList")->setCurrentItem(Control<QTreeWidget>(form, "StokersList")->topLevelItem(1));
    Click(form, "DeleteStoker");
    addHeater("0.49995");
    EXPECT_TRUE(Control<QPushButton>(form, "OKButton")->isEnabled()) << StatusOf(form).toStdString();

    // A fresh item: the editor's heater becomes the only one.
    TAiringEnergyItem single(Context());
    TAiringEnergyForm other(nullptr, building, 100, single, -1, Context());
    Click(other, "HasAirHeating");
    Type(other, "AirHeatingUsingRate", QStringLiteral("1"));
    ChooseRow(other, "fszTreeView", 1);
    Click(other, "CkFromUser");
    Type(other, "Ck", QStringLiteral("1.1"));
    Type(other, "qkv", QStringLiteral("0.2"));
    Click(other, "Notqkv");
    Control<QComboBox>(other, "EnergySourceType")->setCurrentIndex(EnergySourceListPosition(2, 0));
    Type(other, "alfak", QStringLiteral("1"));
    Click(other, "OKButton");
    ASSERT_EQ(other.result(), QDialog::Accepted) << StatusOf(other).toStdString();
    ASSERT_EQ(single.Heaters.size(), 1);
    EXPECT_EQ(single.Heaters[0].Type, TStokerItem::AiringHeaterNoAux);
    EXPECT_FLOAT_EQ(single.Heaters[0].qkv, 0);
    EXPECT_GT(single.SpecificPrimerEnergy, 0);
}

// A duct whose air is not warmer than its surroundings has no heating-season
// loss and is refused; a warmer one is added with its sizes.
TEST_F(AiringEnergyFormTest, ADuctWithoutALossIsRefusedWithTheWarning)
{
    TAiringEnergyItem item(Context());
    TAiringEnergyForm form(nullptr, building, 100, item, -1, Context());
    Type(form, "d", QStringLiteral("200"));
    Type(form, "Length", QStringLiteral("12"));
    Click(form, "CalcHeatingPowerLoss");
    Type(form, "AirTempWinter", QStringLiteral("20"));
    Type(form, "OutsideTempWinter", QStringLiteral("20"));
    Click(form, "AddAirCanal");
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_EQ(prompts.Messages[0].Text, Tr(QStringLiteral("IDS_AIRINGCANALTEMPWARNING")));
    EXPECT_TRUE(item.AirCanals.isEmpty());
    Type(form, "OutsideTempWinter", QStringLiteral("5"));
    Click(form, "AddAirCanal");
    ASSERT_EQ(item.AirCanals.size(), 1);
    EXPECT_FLOAT_EQ(item.AirCanals[0].d, 200);
    EXPECT_EQ(item.AirCanals[0].Heated, TAirCanal::HeatingLoss);
    // A speed of 0 is refused naming the field; the duct keeps its speed.
    Type(form, "Speed", QStringLiteral("0"));
    EXPECT_TRUE(StatusOf(form).startsWith(QStringLiteral("Légsebesség [m/s]"))) << StatusOf(form).toStdString();
    Click(form, "AddAirCanal");
    ASSERT_EQ(item.AirCanals.size(), 2);
    EXPECT_FLOAT_EQ(item.AirCanals[1].Speed, 2);
}

// The 2023 rules: the seasons, the cooling and the soil collector, its
// sizes typed in mm and stored in m.
TEST_F(AiringEnergyFormTest, The2023PageStoresTheSeasonsAndTheSoilCollector)
{
    options.Energetic.EPBDCalculationNorm = 8;
    TAiringEnergyItem item(Context());
    ASSERT_EQ(item.Mode, 1);
    TAiringEnergyForm form(nullptr, building, 100, item, -1, Context());
    EXPECT_FALSE(TabShown(form, "OriginalTabSheet"));
    EXPECT_TRUE(TabShown(form, "TabSheet2022"));
    EXPECT_TRUE(TabShown(form, "CoolerSheet"));
    EXPECT_FALSE(Control<QWidget>(form, "ResultPanel")->isVisibleTo(&form));
    QListWidget *seasons = Control<QListWidget>(form, "WorkingSeasons");
    seasons->item(2)->setCheckState(Qt::Checked);
    QComboBox *preheating = Control<QComboBox>(form, "PreheatingType");
    preheating->setCurrentIndex(2);
    emit preheating->activated(2);
    EXPECT_FALSE(Control<QWidget>(form, "SoilCollectorGroupBox")->isHidden());
    Type(form, "SoilCollectorD", QStringLiteral("250"));
    Type(form, "SoilCollectorv", QStringLiteral("12"));
    Click(form, "HasAirCooling2023");
    Type(form, "CooledAirTemp2023", QStringLiteral("18"));
    // Cooling needs its cooler: none listed and none in the editor is refused.
    Click(form, "OKButton");
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(StatusOf(form), Tr(QStringLiteral("IDS_HEATINGENERGYERRORS+4")));
    Click(form, "CoolerCkFromUser");
    Type(form, "CoolerCk", QStringLiteral("0.3"));
    Type(form, "Coolerqkv", QStringLiteral("0.1"));
    Control<QComboBox>(form, "CoolerEnergySourceType")->setCurrentIndex(EnergySourceListPosition(0, 8));
    Type(form, "Cooleralfak", QStringLiteral("1"));
    Click(form, "OKButton");
    ASSERT_EQ(form.result(), QDialog::Accepted) << StatusOf(form).toStdString();
    EXPECT_EQ(item.WorkingSeasons, TAiringEnergyItem::HeatingSeason | TAiringEnergyItem::TransitionSeason);
    EXPECT_EQ(item.RecuperationFlags, TAiringEnergyItem::SoilCollectorPreheating | TAiringEnergyItem::AirCooling);
    EXPECT_FLOAT_EQ(item.SoilCollector.TubeD, 0.25f);
    EXPECT_FLOAT_EQ(item.SoilCollector.Tubev, 0.012f);
    EXPECT_FLOAT_EQ(item.CooledAirTemp, 18);
    ASSERT_EQ(item.Coolers.size(), 1);
    EXPECT_EQ(item.Coolers[0].Type, TStokerItem::Cooler);
    EXPECT_FLOAT_EQ(item.Coolers[0].Ck, 0.3f);
}

// A heater loaded by a double click loses its cogeneration when the box is
// unticked and the row is changed.
TEST_F(AiringEnergyFormTest, ModifyStoresAHeaterWithoutItsCogeneration)
{
    programOptions.EnabledCogenerative = true;
    TAiringEnergyItem item(Context());
    TStokerItem heater;
    heater.Type = TStokerItem::AiringHeater;
    heater.Share = 1;
    heater.UserDefined = 1;
    heater.Ck = 1.2f;
    heater.EnergySourceType = 2;
    heater.Flags = TStokerItem::Cogeneration;
    heater.CogenerativEfficiency = 30;
    item.Heaters.append(heater);
    TAiringEnergyForm form(nullptr, building, 100, item, -1, Context());
    QTreeWidget *list = Control<QTreeWidget>(form, "StokersList");
    list->setCurrentItem(list->topLevelItem(0));
    emit list->itemDoubleClicked(list->topLevelItem(0), 0);
    EXPECT_TRUE(Control<QCheckBox>(form, "Cogenerative")->isChecked());
    EXPECT_EQ(Control<QLineEdit>(form, "Efficiency")->text(), QStringLiteral("30"));
    Click(form, "Cogenerative");
    Click(form, "ModifyStoker");
    ASSERT_EQ(item.Heaters.size(), 1);
    EXPECT_EQ(item.Heaters[0].Flags & TStokerItem::Cogeneration, 0);
}

} // namespace
