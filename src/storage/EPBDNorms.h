#pragma once

#include <QDate>

#include <array>

// Which energy-performance rule set and which requirement level apply on a
// day. A row of a table applies when its date is earlier than the day asked
// about, compared as whole days, so a new value takes effect on the day after
// its date. Every query takes the day; an invalid date (the default) stands
// for today's local date.

struct TEPBDDateRow {
    QDate Date;
    qint16 Value;
};

// Newest first: the rule sets (index into IDS_EPBDCALCNORMS+) and the
// requirement levels (index into IDS_EPBDCALCLIMITS+) with the days they were
// introduced.
const std::array<TEPBDDateRow, 8> &EPBDNormTable();
const std::array<TEPBDDateRow, 3> &EPBDRequirementTable();

// The rule set in force on the day: 1 when no row applies (on 2006-05-29 and
// earlier). Shared with the program options, whose default norm it is.
qint16 CurrentEPBDNormIndex(QDate day = QDate());
// The requirement level in force on the day: 0 when no row applies.
qint16 CurrentEPBDRequirementIndex(QDate day = QDate());

// The same queries under the names the project-option code uses.
inline qint16 CurrentEPBDLimitIndex(QDate day = QDate())
{
    return CurrentEPBDNormIndex(day);
}
inline qint16 CurrentEPBDLimitLevel(QDate day = QDate())
{
    return CurrentEPBDRequirementIndex(day);
}

// The days a rule set was in force by the table: from the date its row
// names (the date its name gives) to the date of the next rule set, which
// replaced it. An invalid From: in force before the first row (the rules
// before they came into force); an invalid Until: in force today. Both
// invalid for a rule set the table does not hold.
struct TEPBDNormPeriod {
    QDate From;
    QDate Until;
};
TEPBDNormPeriod EPBDNormPeriod(qint16 norm);

// The rule set from which the 2023 rules apply (and EPBDCalculationLimit2023
// replaces EPBDCalculationLimit).
constexpr qint16 EPBDNorm2023 = 8;
