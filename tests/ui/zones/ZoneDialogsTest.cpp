// The usage-condition zone dialog and the heat-balance zone dialog driven
// through their named controls: standard and own types, use times, refused
// values, the heated zone's hidden data, the regulation bits.

#include "ZoneDialogFixture.h"

#include "app/dialogs/ModalRunner.h"
#include "ui/zones/ThermicZoneForm.h"
#include "ui/zones/ZoneTypeModifyForm.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>
#include <QTableWidget>

namespace {

class ZoneTypeDialogTest : public ZoneDialogFixture {
protected:
    // The first standard type with (or without) the flag.
    static int StdTypeWith(quint16 flag, bool with = true)
    {
        const QList<TStdZoneType> &types = StdZoneTypes();
        for (int i = 0; i < types.size(); ++i)
            if (((types[i].Flags & flag) != 0) == with)
                return i;
        return -1;
    }
    static void Choose(TZoneTypeModifyForm &form, int stdIndex)
    {
        Named<QComboBox>(form, "ZoneType")->setCurrentIndex(stdIndex);
    }
    static bool Ok(TZoneTypeModifyForm &form)
    {
        Named<QPushButton>(form, "OkButton")->click();
        return form.result() == QDialog::Accepted;
    }
};

class ThermicZoneDialogTest : public ZoneDialogFixture {};

} // namespace

// The whole-dwelling type cannot take own data: the box is disabled and OK
// stores the fixed flag; OK also drops the flag of a type without own use
// time that the zone came from.
TEST_F(ZoneTypeDialogTest, TheWholeDwellingTypeIsFixed)
{
    ASSERT_FALSE(StdZoneTypes().isEmpty());
    const int corridor = StdTypeWith(TStdZoneType::NoOwnUseTime);
    ASSERT_GE(corridor, 0);
    TZoneType zone(StdZoneTypes()[corridor]);
    zone.DailyUseTime = 10;
    zone.DayInYear = 250;
    TZoneTypeModifyForm form(nullptr, zone, house, &project);
    EXPECT_EQ(Named<QTabWidget>(form, "PageControl1")->currentWidget(), Named<QWidget>(form, "TabSheet2"));
    Choose(form, 0);
    EXPECT_FALSE(Named<QCheckBox>(form, "UserDefined")->isEnabled());
    EXPECT_FALSE(Named<QCheckBox>(form, "UserDefined")->isChecked());
    EXPECT_FALSE(Named<QLineEdit>(form, "HeatingTemp")->isEnabled());
    ASSERT_TRUE(Ok(form));
    EXPECT_EQ(zone.Type, StdZoneTypes()[0].Type);
    EXPECT_EQ(zone.Flags & TStdZoneType::FixedType, TStdZoneType::FixedType);
    EXPECT_EQ(zone.Flags & TStdZoneType::NoOwnUseTime, 0);
    EXPECT_FLOAT_EQ(zone.HeatingTemp, StdZoneTypes()[0].HeatingTemp);
}

// A name that is no standard type makes every data control editable and is
// kept as the zone's type; the values typed go into the zone.
TEST_F(ZoneTypeDialogTest, AnOwnTypeIsEditableAndKeepsItsName)
{
    TZoneType zone(StdZoneTypes()[1]);
    TZoneTypeModifyForm form(nullptr, zone, house, &project);
    Named<QComboBox>(form, "ZoneType")->setCurrentText(QStringLiteral("Műhely"));
    EXPECT_TRUE(Named<QCheckBox>(form, "UserDefined")->isChecked());
    for (const char *name : {"HeatingTemp", "CoolingTemp", "Illumination", "InternalHeatGain", "FiltValue",
                             "DailyUseTime", "DayInYear"})
        EXPECT_TRUE(Named<QLineEdit>(form, name)->isEnabled()) << name;
    Named<QLineEdit>(form, "HeatingTemp")->setText(QStringLiteral("18"));
    Named<QComboBox>(form, "FiltMode")->setCurrentIndex(0);
    EXPECT_EQ(Named<QLabel>(form, "FiltDim")->text(), QStringLiteral("1/h"));
    Named<QLineEdit>(form, "FiltValue")->setText(QStringLiteral("0.7"));
    Named<QComboBox>(form, "IntervallBegin")->setCurrentIndex(6);
    Named<QCheckBox>(form, "SummerCorrection")->setChecked(true);
    ASSERT_TRUE(Ok(form));
    EXPECT_EQ(zone.Type, QStringLiteral("Műhely"));
    EXPECT_FLOAT_EQ(zone.HeatingTemp, 18);
    EXPECT_EQ(zone.Flags, TStdZoneType::AirChangeGiven);
    EXPECT_FLOAT_EQ(zone.AirChangeFactor, 0.7f);
    EXPECT_EQ(zone.IntervallBegin, 6);
    EXPECT_EQ(zone.Options, TZoneType::UserDefined | TZoneType::CoolingIntervalCorrection);
}

// A type without own use time: the use-time controls are read-only, yet the
// fill button is offered and fills them from another type; the days per
// month go into the zone with their sum.
TEST_F(ZoneTypeDialogTest, ATypeWithoutOwnUseTimeIsFilledFromAnother)
{
    const int corridor = StdTypeWith(TStdZoneType::NoOwnUseTime);
    const int monthly = StdTypeWith(TStdZoneType::DaysPerMonth);
    ASSERT_GE(corridor, 0);
    ASSERT_GE(monthly, 0);
    TZoneType zone(StdZoneTypes()[corridor]);
    TZoneTypeModifyForm form(nullptr, zone, house, &project);
    EXPECT_FALSE(Named<QLineEdit>(form, "DailyUseTime")->isEnabled());
    EXPECT_FALSE(Named<QWidget>(form, "FillUsingTimeButton")->isHidden());
    QMenu *menu = form.UsingTimePopupMenu();
    ASSERT_EQ(menu->actions().size(), StdZoneTypes().size());
    menu->actions()[monthly]->trigger();
    EXPECT_TRUE(Named<QCheckBox>(form, "Monthly")->isChecked());
    EXPECT_FALSE(Named<QWidget>(form, "MonthPanel")->isHidden());
    EXPECT_TRUE(Named<QWidget>(form, "YearPanel")->isHidden());
    ASSERT_TRUE(Ok(form));
    const TStdZoneType &row = StdZoneTypes()[monthly];
    EXPECT_FLOAT_EQ(zone.DailyUseTime, row.DailyUseTime);
    int sum = 0;
    for (size_t m = 0; m < 12; ++m) {
        EXPECT_EQ(zone.DayInMonth[m], row.DayInMonth[m]) << m;
        sum += row.DayInMonth[m];
    }
    EXPECT_EQ(zone.DayInYear, sum);
    EXPECT_EQ(zone.Flags & TStdZoneType::NoOwnUseTime, 0);
}

// A daily use time of 0 and a day count that is no whole number keep the
// dialog open without a message.
TEST_F(ZoneTypeDialogTest, RefusedValuesKeepTheDialogOpen)
{
    TZoneType zone(StdZoneTypes()[1]);
    zone.Options = TZoneType::UserDefined;
    TZoneTypeModifyForm form(nullptr, zone, house, &project);
    Named<QLineEdit>(form, "DailyUseTime")->setText(QStringLiteral("0"));
    EXPECT_FALSE(Ok(form));
    Named<QLineEdit>(form, "DailyUseTime")->setText(QStringLiteral("8"));
    Named<QLineEdit>(form, "DayInYear")->setText(QStringLiteral("2x"));
    EXPECT_FALSE(Ok(form));
    Named<QLineEdit>(form, "DayInYear")->setText(QStringLiteral("200"));
    EXPECT_TRUE(Ok(form));
    EXPECT_EQ(zone.DayInYear, 200);
    EXPECT_TRUE(prompts.Messages.isEmpty());
}

// The heated zone offers only its name and area: its hidden data come back
// unchanged on OK.
TEST_F(ThermicZoneDialogTest, TheHeatedZoneKeepsItsHiddenData)
{
    TTermicZone zone(TTermicZone::HeatedArea);
    zone.HeatMassType = 3;
    zone.Infiltration = 0.2f;
    zone.SummerFiltration = 1.5f;
    zone.Options = TTermicZone::CoolingReducedReno1;
    const TTermicZone before = zone;
    TThermicZoneForm form(nullptr, zone, house, Context(), 0);
    auto *tabs = Named<QTabWidget>(form, "PageControl1");
    EXPECT_FALSE(tabs->isTabVisible(tabs->indexOf(Named<QWidget>(form, "DataTabSheet"))));
    EXPECT_FALSE(Named<QLabel>(form, "Label150")->isHidden());
    EXPECT_TRUE(Named<QLabel>(form, "Label152")->isHidden());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("A fűtött zóna"));
    Named<QLineEdit>(form, "ZoneName")->setText(QStringLiteral("Fűtött"));
    Named<QPushButton>(form, "OkButton")->click();
    ASSERT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(zone.Name, QStringLiteral("Fűtött"));
    TTermicZone expected = before;
    expected.Name = QStringLiteral("Fűtött");
    EXPECT_EQ(zone, expected);
}

// A heat-balance zone: the first storage class stores 0, checking only the
// excellent level's cooling box stores 32, a negative rate is refused.
TEST_F(ThermicZoneDialogTest, AHeatBalanceZonesDataAndRegulation)
{
    TTermicZone zone(TTermicZone::HeatBalanceZone);
    zone.HeatMassType = 2;
    zone.Options = TTermicZone::HeatingRegulated;
    TThermicZoneForm form(nullptr, zone, house, Context());
    auto *tabs = Named<QTabWidget>(form, "PageControl1");
    EXPECT_TRUE(tabs->isTabVisible(tabs->indexOf(Named<QWidget>(form, "DataTabSheet"))));
    Named<QComboBox>(form, "HeatMassType")->setCurrentIndex(0);
    Named<QCheckBox>(form, "RegulatedHeating")->setChecked(false);
    Named<QCheckBox>(form, "RegulatedCoolingReno2")->setChecked(true);
    Named<QLineEdit>(form, "InfiltrationReno1")->setText(QStringLiteral("-1"));
    Named<QPushButton>(form, "OkButton")->click();
    EXPECT_NE(form.result(), QDialog::Accepted);
    Named<QLineEdit>(form, "InfiltrationReno1")->setText(QStringLiteral("0,1"));
    Named<QPushButton>(form, "OkButton")->click();
    ASSERT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(zone.HeatMassType, 0);
    EXPECT_EQ(zone.Options, 32);
    EXPECT_FLOAT_EQ(zone.InfiltrationReno1, 0.1f);
}
