#include "EPBDNorms.h"

namespace {

template <size_t N>
qint16 FirstApplying(const std::array<TEPBDDateRow, N> &table, QDate day, qint16 none)
{
    if (!day.isValid())
        day = QDate::currentDate();
    for (const TEPBDDateRow &row : table)
        if (row.Date < day)
            return row.Value;
    return none;
}

} // namespace

const std::array<TEPBDDateRow, 8> &EPBDNormTable()
{
    static const std::array<TEPBDDateRow, 8> table{{
        {QDate(2023, 11, 1), 8},
        {QDate(2021, 1, 1), 7},
        {QDate(2019, 11, 29), 6},
        {QDate(2016, 1, 1), 5},
        {QDate(2015, 1, 1), 4},
        {QDate(2014, 4, 6), 3},
        {QDate(2013, 1, 9), 2},
        {QDate(2006, 5, 29), 0},
    }};
    return table;
}

const std::array<TEPBDDateRow, 3> &EPBDRequirementTable()
{
    static const std::array<TEPBDDateRow, 3> table{{
        {QDate(2021, 1, 1), 2},
        {QDate(2018, 1, 1), 1},
        {QDate(2006, 5, 29), 0},
    }};
    return table;
}

TEPBDNormPeriod EPBDNormPeriod(qint16 norm)
{
    const std::array<TEPBDDateRow, 8> &table = EPBDNormTable();
    // Newest first: the row before a rule set's own is the one that
    // replaced it.
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].Value == norm)
            return {table[i].Date, i > 0 ? table[i - 1].Date : QDate()};
    // The rule set in force on the first row's own day: the one before it.
    if (norm == CurrentEPBDNormIndex(table.back().Date))
        return {QDate(), table.back().Date};
    return {};
}

qint16 CurrentEPBDNormIndex(QDate day)
{
    return FirstApplying(EPBDNormTable(), day, 1);
}

qint16 CurrentEPBDRequirementIndex(QDate day)
{
    return FirstApplying(EPBDRequirementTable(), day, 0);
}
