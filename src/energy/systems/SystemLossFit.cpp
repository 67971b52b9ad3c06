/*
 * Looks up the built-in loss values of the energy systems by mode, family and record. Counts per
 * family bound the valid rows, while two maps built on first use hold the rows that have values;
 * the gap between them is what the missing-table functions detect. GetSystemLossFit first checks
 * that a record exists, then evaluates a function of the area (mode 0) or interpolates between
 * points (other modes). Regulation parts use plain arrays of their own. The Checked functions vet
 * rows read from outside, and TMissingLossTables gathers the names of chosen rows without values.
 */
#include "SystemLossFit.h"

#include "StokerItem.h"

#include "core/Languages.h"
#include "core/Messages.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

namespace {

// Record counts of the two forms by family.
constexpr std::array<int, SystemLossFamilyCount> LossFunctionCounts{32, 32, 16, 9, 5, 5, 15, 24, 24,
                                                                    5,  9,  5,  4, 4, 8, 8, 0,  0};
// A count may exceed the records stored in BuiltinLossRecords, and 0 means that the family has no
// such form. Changing a count also moves the last-record zeros that are derived from it below.
constexpr std::array<int, SystemLossFamilyCount> LossTableCounts{32, 32, 0, 9, 5, 5, 15, 24, 24,
                                                                 5,  9,  4, 4, 0, 8, 8, 8,  3};

// The areas of the published tables.
const std::vector<float> &LossTableAreas()
{
    static const std::vector<float> areas{100, 150, 200, 300, 500, 750, 1000, 1500, 2500, 5000, 10000};
    return areas;
}

TLossFunctionRecord LossConstantFunction(float value)
{
    TLossFunctionRecord r;
    r.c[6] = value;
    return r;
}

TLossTableRecord LossConstantTable(float value)
{
    TLossTableRecord r;
    r.Constant = value;
    return r;
}

// The bound must be positive, because the area is capped to it before its logarithm is taken.
TLossFunctionRecord LossPolynomial(int kind, float bound, int decimals, std::array<float, 7> c)
{
    TLossFunctionRecord r;
    r.Kind = kind;
    r.UpperBound = bound;
    r.Decimals = decimals;
    r.c = c;
    return r;
}

// The values pair with the leading table areas, so six values cover 100 to 750 m2; there may be at
// most eleven. The size is read before the move, after which it could no longer be relied on.
TLossTableRecord LossPoints(int decimals, std::vector<float> values)
{
    TLossTableRecord r;
    r.Decimals = decimals;
    r.Areas.assign(LossTableAreas().begin(), LossTableAreas().begin() + qsizetype(values.size()));
    r.Values = std::move(values);
    return r;
}

using LossKey = std::pair<int, int>; // family, record

struct LossRecords {
    std::map<LossKey, TLossFunctionRecord> Functions;
    std::map<LossKey, TLossTableRecord> Tables;
};

// The records the published rule sets give. Any other record of a family is
// missing (see HasSystemLossRecord) rather than guessed.
const LossRecords &BuiltinLossRecords()
{
    static const LossRecords records = [] {
        LossRecords r;
        auto both = [&r](int family, int record, float value) {
            r.Functions[{family, record}] = LossConstantFunction(value);
            r.Tables[{family, record}] = LossConstantTable(value);
        };
        // Family 0: heat generators' performance factor C_k.
        both(0, 0, 1.01f);
        // At 100 m2, ln x is about 4.605 and the function gives 0.230 - 0.929 + 2.07, rounded to
        // 1.37. The points below start at 1.38, so the two modes need not agree.
        r.Functions[{0, 1}] = LossPolynomial(1, 10000, 2, {0, 0, 0, 0, 0.010852f, -0.201652f, 2.07f});
        r.Tables[{0, 1}] = LossPoints(3, {1.38f, 1.33f, 1.3f, 1.27f, 1.23f, 1.21f, 1.2f, 1.18f, 1.16f, 1.14f, 1.13f});
        const float generatorConstants[] = {1.08f, 1.01f, 0.23f, 0.19f};
        // Records 5 to 8 exist in the function form only; under other modes they count as missing.
        for (int i = 0; i < 4; ++i)
            r.Functions[{0, 5 + i}] = LossConstantFunction(generatorConstants[i]);
        // Family 1: heat generators' auxiliary energy q_k,v; the values are
        // published with two decimals.
        for (int record = 1; record <= 6; ++record) {
            // Records 1 to 6 share one curve and one row of points.
            r.Functions[{1, record}] = LossPolynomial(1, 10000, 2, {0, 0, 0, -0.0047169f, 0.12926f, -1.2376f, 4.2095f});
            r.Tables[{1, record}] =
                LossPoints(2, {0.79f, 0.66f, 0.58f, 0.48f, 0.38f, 0.31f, 0.27f, 0.23f, 0.18f, 0.13f, 0.09f});
        }
        // Family 2: regulation loss q_f,h (2006 rules only).
        const float regulation[16] = {15, 9.6f, 3.3f, 1.1f, 0.7f, 0.4f, 9.6f, 5.5f, 3.3f, 15, 5.5f, 15, 10, 5.5f, 0.7f, 4.4f};
        for (int i = 0; i < 16; ++i)
            r.Functions[{2, i}] = LossConstantFunction(regulation[i]);
        // Family 3: distribution loss q_f,v.
        r.Functions[{3, 0}] = LossPolynomial(1, 10000, 1, {0, 0, 0.0576592f, -1.8362f, 22.037f, -118.601f, 245.99f});
        r.Tables[{3, 0}] = LossPoints(1, {13.8f, 10.3f, 8.5f, 6.8f, 5.4f, 4.6f});
        // The last record of these families is "none": 0.
        for (int family : {3, 4, 5, 9, 10}) {
            // Family 3 has nine records, so its zero is record 8. Storing the 0 makes the record
            // present, unlike a missing one, which also evaluates to 0.
            r.Functions[{family, LossFunctionCounts[size_t(family)] - 1}] = LossConstantFunction(0);
            r.Tables[{family, LossTableCounts[size_t(family)] - 1}] = LossConstantTable(0);
        }
        // Family 11 has five functions but four table rows, so its zero record has a different
        // index in each form.
        r.Functions[{11, 4}] = LossConstantFunction(0);
        r.Tables[{11, 3}] = LossConstantTable(0);
        // Family 10, record 4: hot-water circulation loss.
        r.Functions[{10, 4}] = LossPolynomial(2, 10000, 0,
                                              {0.00810112f, -0.340443f, 5.87457f, -53.2578f, 267.548f, -707.095f, 772.689f});
        // The exponential form above agrees with the first point: at 100 m2 its polynomial gives
        // about 3.34, and exp of that is about 28.2, rounded to 28.
        r.Tables[{10, 4}] = LossPoints(1, {28, 21, 16, 12, 9, 6, 5, 4, 4, 3, 2});
        // Ventilation (12) and cooling (13) losses.
        const float airing[4] = {30, 10, 5, 0};
        for (int i = 0; i < 4; ++i) {
            both(12, i, airing[i]);
            r.Functions[{13, i}] = LossConstantFunction(airing[i]);
        }
        // Coolers: 1/EER (14) and auxiliary energy (15).
        const float coolers[8] = {0.4f, 0.33f, 0.23f, 0.2f, 0.14f, 0.2f, 0.58f, 0.71f};
        for (int i = 0; i < 8; ++i) {
            both(14, i, coolers[i]);
            both(15, i, 0);
        }
        // Cooling system factors of the 2023 rules.
        const float cooling16[8] = {1.13f, 1.1f, 1, 1, 1.1f, 1, 1.1f, 1.13f};
        for (int i = 0; i < 8; ++i)
            r.Tables[{16, i}] = LossConstantTable(cooling16[i]);
        const float cooling17[3] = {1, 1.25f, 1.45f};
        for (int i = 0; i < 3; ++i)
            r.Tables[{17, i}] = LossConstantTable(cooling17[i]);
        return r;
    }();
    return records;
}

// Halves go up, also below zero: -2.5 without decimals gives -2. Zero or fewer decimals round to
// whole numbers, and more than three are treated as three.
double RoundToDecimals(double d, int decimals)
{
    const double m = decimals <= 0 ? 1 : decimals == 1 ? 10 : decimals == 2 ? 100 : 1000;
    return std::floor(d * m + 0.5) / m;
}

// The part matters only for types 0 and 1, where it must be 0 to 4; types 2 and 3 have a single
// list and ignore it. The result points to static data and is null for any other choice, so
// callers must test it.
const std::vector<float> *RegulationValues(int systemType, int part)
{
    static const std::vector<float> type0[5] = {
        {1.149f, 1.083f, 1.042f, 1.03f},
        {0.036f, 0.021f, 0.015f, 0.012f, 0.048f, 0.036f, 0},
        {0.039f, 0.009f, 0.051f, 0.036f},
        {0, -0.03f, -0.06f, -0.072f},
        {0.042f, 0.024f, 0.018f, 0.012f, 0.006f, 0.036f, 0.018f, 0.012f, 0.006f, 0.024f, 0.018f, 0.012f, 0},
    };
    static const std::vector<float> type1[5] = {
        {1.149f, 1.083f, 1.042f, 1.042f, 1.03f},
        {0.021f, 0.012f, 0.006f, 0.045f, 0.063f},
        {0.042f, 0.015f, 0.003f},
        {0, -0.03f, -0.06f, -0.072f},
        {0.036f, 0.018f, 0.012f, 0.006f, 0.024f, 0.018f, 0.012f, 0},
    };
    static const std::vector<float> type2{1.066f, 1.042f, 1.161f, 1.089f, 1.066f, 1.089f, 1.066f, 1.185f, 1.113f, 1.089f};
    static const std::vector<float> type3{1.2f, 1.24f, 1.12f, 1.2f, 1.066f, 1.042f};
    if ((systemType == 0 || systemType == 1) && part >= 0 && part <= 4)
        return &(systemType == 0 ? type0 : type1)[part];
    if (systemType == 2)
        return &type2;
    if (systemType == 3)
        return &type3;
    return nullptr;
}

void ReportInvalidListRow(qint32 value, const QString &place)
{
    const QString text = Languages().TextOrKey(QStringLiteral("IDS_INVALIDLISTROW")) + QLatin1Char(' ') +
                         QString::number(value) + (place.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(place));
    qWarning().noquote() << text;
    ShowMessageBox(nullptr, text, MB_ICONEXCLAMATION | MB_OK);
}

} // namespace

double EvaluateLossFunction(const TLossFunctionRecord &record, double x)
{
    if (record.Kind == TLossFunctionRecord::Constant)
        return record.c[6];
    // Raising the area to 100 also keeps zero and negative values out of the logarithm.
    if (x < 100)
        x = 100;
    if (x > record.UpperBound)
        x = record.UpperBound;
    const double t = std::log(x);
    // Horner's scheme, from the highest power down. Summing in double matters because terms in the
    // thousands cancel to a small result in the family 10 curve.
    double d = 0;
    for (float c : record.c)
        d = d * t + double(c);
    if (record.Kind == TLossFunctionRecord::Exponential)
        d = std::exp(d);
    return RoundToDecimals(d, record.Decimals);
}

double InterpolateLossTable(const TLossTableRecord &record, double x)
{
    const size_t n = std::min(record.Areas.size(), record.Values.size());
    if (n == 0)
        return record.Constant;
    // Beyond the first and last points the end values hold flat and are returned unrounded.
    if (x <= record.Areas.front())
        return record.Values.front();
    if (x >= record.Areas[n - 1])
        return record.Values[n - 1];
    for (size_t i = 1; i < n; ++i) {
        // Areas rise, so the first one not below x closes the segment. For family 0, record 1 at
        // 400 m2 that is 500, giving (100 * 1.27 + 100 * 1.23) / 200 = 1.25.
        if (x <= record.Areas[i]) {
            const double a0 = record.Areas[i - 1], a1 = record.Areas[i];
            const double v = ((a1 - x) * record.Values[i - 1] + (x - a0) * record.Values[i]) / (a1 - a0);
            return RoundToDecimals(v, record.Decimals);
        }
    }
    return record.Values[n - 1];
}

int SystemLossRecordCount(int mode, int family)
{
    if (family < 0 || family >= SystemLossFamilyCount)
        return 0;
    return mode == 0 ? LossFunctionCounts[size_t(family)] : LossTableCounts[size_t(family)];
}

bool HasSystemLossRecord(int mode, int family, int record)
{
    if (record < 0 || record >= SystemLossRecordCount(mode, family))
        return false;
    const LossRecords &records = BuiltinLossRecords();
    return mode == 0 ? records.Functions.count({family, record}) > 0 : records.Tables.count({family, record}) > 0;
}

float GetSystemLossFit(int mode, int family, int record, double x)
{
    // Keeps the at() calls below from throwing. A returned 0 can be a missing record or a real 0,
    // so a caller that must tell them apart asks HasSystemLossRecord.
    if (!HasSystemLossRecord(mode, family, record))
        return 0;
    const LossRecords &records = BuiltinLossRecords();
    if (mode == 0)
        return float(EvaluateLossFunction(records.Functions.at({family, record}), x));
    return float(InterpolateLossTable(records.Tables.at({family, record}), x));
}

namespace {

// The keyed list of the dialogs whose rows choose a family's records.
QString SystemLossListKey(int mode, int family)
{
    // Paired families such as 0 and 1 share a list, so one row picks a record in both.
    switch (family) {
    case 0:
    case 1: return QStringLiteral("IDS_CK+");
    case 2: return QStringLiteral("IDS_QFH+");
    case 3: return QStringLiteral("IDS_QFV+");
    case 4:
    case 5: return QStringLiteral("IDS_QFT+");
    case 6: return QStringLiteral("IDS_QFSZ+");
    case 7:
    case 8: return QStringLiteral("IDS_WATERCK+");
    case 9: return QStringLiteral("IDS_WATERQFV+");
    case 10: return QStringLiteral("IDS_WATERQFT+");
    // Under the 2006 rules the circulation follows the distribution row.
    case 11: return mode == 0 ? QStringLiteral("IDS_WATERQFV+") : QStringLiteral("IDS_WATEREC+");
    case 12: return QStringLiteral("IDS_AIRINGFSZ+");
    case 13: return QStringLiteral("IDS_COOLINGFSZ+");
    case 14:
    case 15: return QStringLiteral("IDS_COOLINGEER+");
    case 16: return QStringLiteral("IDS_COOLINGESZAB+");
    case 17: return QStringLiteral("IDS_COOLINGCH+");
    default: return QString();
    }
}

} // namespace

QString SystemLossTableName(int mode, int family, int record)
{
    const QString list = SystemLossListKey(mode, family);
    if (!list.isEmpty() && record >= 0) {
        const QString key = list + QString::number(record);
        const QString text = Languages().TextOrKey(key);
        // Getting the key back means that the list has no text for the row. Without a semicolon,
        // lastIndexOf gives -1 and the whole text is kept.
        if (text != key && !text.isEmpty())
            return text.mid(text.lastIndexOf(QLatin1Char(';')) + 1);
    }
    return QStringLiteral("%1/%2").arg(family).arg(record);
}

QString MissingSystemLossText(int family, int record, int mode)
{
    return Languages().TextOrKey(QStringLiteral("IDS_LOSSTABLEMISSING")) + QLatin1Char(' ') +
           SystemLossTableName(mode, family, record);
}

// One family without the record is enough. Under mode 0, row 5 of families 0 and 1 has both
// values, while row 7 has one in family 0 only and so counts as missing.
bool IsSystemLossRowMissing(int mode, const QList<int> &families, int row)
{
    if (row < 0)
        return false;
    for (int family : families)
        if (row < SystemLossRecordCount(mode, family) && !HasSystemLossRecord(mode, family, row))
            return true;
    return false;
}

QString SystemLossRowName(const QString &name, int mode, const QList<int> &families, int row)
{
    if (!IsSystemLossRowMissing(mode, families, row))
        return name;
    return name + QStringLiteral(" \u2014 ") + Languages().TextOrKey(QStringLiteral("IDS_ROWTABLEMISSING"));
}

float GetRegulationPartValue(int systemType, int part, int record, double /*x*/)
{
    const std::vector<float> *values = RegulationValues(systemType, part);
    if (!values || record < 0 || record >= int(values->size()))
        return 0;
    return (*values)[size_t(record)];
}

int RegulationPartRecordCount(int systemType, int part)
{
    const std::vector<float> *values = RegulationValues(systemType, part);
    return values ? int(values->size()) : 0;
}

qint16 CheckedLossType(int family, qint32 value, const QString &place)
{
    // The larger count of the two forms applies, so a row stays valid when the rule flag changes:
    // row 4 of family 11 passes although only the function form has it. The test runs before
    // narrowing to 16 bits, which would turn 65536 into row 0.
    const int count = std::max(SystemLossRecordCount(0, family), SystemLossRecordCount(1, family));
    if (value == -1 || (value >= 0 && value < count))
        return qint16(value);
    ReportInvalidListRow(value, place);
    return -1;
}

qint16 CheckedRegulationType(int systemType, int part, qint32 value, const QString &place)
{
    if (value == -1 || (value >= 0 && value < RegulationPartRecordCount(systemType, part)))
        return qint16(value);
    ReportInvalidListRow(value, place);
    return -1;
}

void TMissingLossTables::Check(int family, qint16 row, bool user)
{
    // Unlike in IsSystemLossRowMissing, a row past the count is named too, provided that the
    // family has records in this mode. Family -1 has a count of 0 and adds nothing.
    if (!user && row >= 0 && SystemLossRecordCount(m_mode, family) > 0 && !HasSystemLossRecord(m_mode, family, row))
        m_names << SystemLossTableName(m_mode, family, row);
}

void TMissingLossTables::CheckGenerators(const QList<TStokerItem> &generators)
{
    for (const TStokerItem &s : generators) {
        Check(s.CkFamily(), s.CkType, s.UserDefined != 0);
        if (s.QkvFamily() >= 0)
            Check(s.QkvFamily(), s.CkType, s.UserDefined != 0);
    }
}

QStringList TMissingLossTables::Names() const
{
    // Families that share a list give the same name for one row, so duplicates are expected; they
    // are dropped from this copy, while m_names keeps them.
    QStringList names = m_names;
    names.removeDuplicates();
    return names;
}
