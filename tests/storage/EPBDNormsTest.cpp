// Which rule set and requirement level is in force on a day.

#include "storage/EPBDNorms.h"

#include <gtest/gtest.h>

namespace {

struct DayCase {
    QDate Day;
    qint16 Expected;
};

// Each change takes effect on the day after its date.
TEST(EPBDNormsTest, RuleSetChangesOnTheDayAfterEachDate)
{
    const DayCase cases[] = {
        {QDate(2006, 5, 29), 1}, {QDate(2006, 5, 30), 0}, {QDate(2013, 1, 9), 0},  {QDate(2013, 1, 10), 2},
        {QDate(2014, 4, 6), 2},  {QDate(2014, 4, 7), 3},  {QDate(2015, 1, 1), 3},  {QDate(2015, 1, 2), 4},
        {QDate(2016, 1, 1), 4},  {QDate(2016, 1, 2), 5},  {QDate(2019, 11, 29), 5}, {QDate(2019, 11, 30), 6},
        {QDate(2021, 1, 1), 6},  {QDate(2021, 1, 2), 7},  {QDate(2023, 11, 1), 7}, {QDate(2023, 11, 2), 8},
        {QDate(1999, 1, 1), 1},  {QDate(2040, 6, 1), 8},
    };
    for (const DayCase &c : cases) {
        EXPECT_EQ(CurrentEPBDNormIndex(c.Day), c.Expected) << c.Day.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(CurrentEPBDLimitIndex(c.Day), c.Expected);
    }
}

TEST(EPBDNormsTest, RequirementLevelChangesOnTheDayAfterEachDate)
{
    const DayCase cases[] = {
        {QDate(2006, 5, 29), 0}, {QDate(2006, 5, 30), 0}, {QDate(2018, 1, 1), 0}, {QDate(2018, 1, 2), 1},
        {QDate(2021, 1, 1), 1},  {QDate(2021, 1, 2), 2},  {QDate(1990, 1, 1), 0}, {QDate(2040, 1, 1), 2},
    };
    for (const DayCase &c : cases) {
        EXPECT_EQ(CurrentEPBDRequirementIndex(c.Day), c.Expected) << c.Day.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(CurrentEPBDLimitLevel(c.Day), c.Expected);
    }
}

// The days each rule set was in force, as the options' choice tells them:
// from the date of its row to the date of the one that replaced it.
TEST(EPBDNormsTest, EachRuleSetHasTheDaysItWasInForce)
{
    const struct {
        qint16 Norm;
        QDate From, Until;
    } cases[] = {
        {1, QDate(), QDate(2006, 5, 29)},           {0, QDate(2006, 5, 29), QDate(2013, 1, 9)},
        {2, QDate(2013, 1, 9), QDate(2014, 4, 6)},  {3, QDate(2014, 4, 6), QDate(2015, 1, 1)},
        {4, QDate(2015, 1, 1), QDate(2016, 1, 1)},  {5, QDate(2016, 1, 1), QDate(2019, 11, 29)},
        {6, QDate(2019, 11, 29), QDate(2021, 1, 1)}, {7, QDate(2021, 1, 1), QDate(2023, 11, 1)},
        {8, QDate(2023, 11, 1), QDate()},           {9, QDate(), QDate()},
    };
    for (const auto &c : cases) {
        const TEPBDNormPeriod period = EPBDNormPeriod(c.Norm);
        EXPECT_EQ(period.From, c.From) << c.Norm;
        EXPECT_EQ(period.Until, c.Until) << c.Norm;
    }
}

TEST(EPBDNormsTest, NoDayMeansToday)
{
    const QDate today = QDate::currentDate();
    EXPECT_EQ(CurrentEPBDNormIndex(), CurrentEPBDNormIndex(today));
    EXPECT_EQ(CurrentEPBDRequirementIndex(), CurrentEPBDRequirementIndex(today));
}

} // namespace
