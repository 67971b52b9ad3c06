#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class TStokerItem;

// Loss and auxiliary values of the energy systems over the served floor area:
// a fitted function of the area under the 2006 rules (rule flag 0), a table of
// points interpolated linearly under the 2023 rules (any other flag). Each
// family is one quantity, each record one choice of a dialog list.

struct TLossFunctionRecord {
    enum Kind : int { Constant = 0, Polynomial = 1, Exponential = 2 };
    int Kind = Constant;
    float UpperBound = 0; // m2
    int Decimals = 0;
    std::array<float, 7> c{}; // c0 for (ln x)^6 ... c6 constant term
};

struct TLossTableRecord {
    int Decimals = 0;
    float Constant = 0; // without points
    std::vector<float> Areas; // strictly rising, m2
    std::vector<float> Values;
};

constexpr int SystemLossFamilyCount = 18;

double EvaluateLossFunction(const TLossFunctionRecord &record, double x);
double InterpolateLossTable(const TLossTableRecord &record, double x);

// The number of records of a family in the form of the rule flag; 0 for a
// family without that form or outside 0 to 17.
int SystemLossRecordCount(int mode, int family);
// Whether the record's values are built in. A record within the family's
// count that no published table gives is missing: it evaluates to 0 and the
// system that chose it reports MissingSystemLossText.
bool HasSystemLossRecord(int mode, int family, int record);
// The value of a record at the area; 0 for a family without the form, a
// record outside the family or a missing record.
float GetSystemLossFit(int mode, int family, int record, double x);
// What a user knows a record by: the name of the list row that chooses it
// in the system's dialog under the rule flag (the leaf of the keyed list,
// e.g. "Elosztás: fűtött téren kívül, 55/45 °C"); "family/record" for a
// record no list chooses.
QString SystemLossTableName(int mode, int family, int record);
// IDS_LOSSTABLEMISSING with the record's name.
QString MissingSystemLossText(int family, int record, int mode = 0);

// Whether a list row has no built-in record in one of the families whose
// values it gives under the rule flag. A family that has no form under that
// flag (its lists are not used there) and a row outside a family do not
// count.
bool IsSystemLossRowMissing(int mode, const QList<int> &families, int row);
// The name a list shows for the row: the name, and IDS_ROWTABLEMISSING beside
// it when the row's table is missing under the rule flag.
QString SystemLossRowName(const QString &name, int mode, const QList<int> &families, int row);

// The loss tables a system's chosen rows need under its rule flag but no
// published source gives, each named once by its row (SystemLossTableName):
// a row the user typed, no row, and a family without records under the flag
// need none.
class TMissingLossTables {
public:
    explicit TMissingLossTables(int mode) : m_mode(mode) {}
    void Check(int family, qint16 row, bool user);
    // The generators' rows: their Ck family and, where they have one, their
    // qkv family.
    void CheckGenerators(const QList<TStokerItem> &generators);
    QStringList Names() const;

private:
    int m_mode;
    QStringList m_names;
};

// The regulation-part values of heating under the 2023 rules; 0 for another
// system type, part or record. x does not change them (the tables have no
// points).
float GetRegulationPartValue(int systemType, int part, int record, double x);
// The number of records of a regulation part; 0 where there is none.
int RegulationPartRecordCount(int systemType, int part);

// Range checks of list rows read from a stream or XML: a row outside the
// family's (in either form) (or the part's) records becomes -1 (none) and is reported as
// IDS_INVALIDLISTROW with the value and the place.
qint16 CheckedLossType(int family, qint32 value, const QString &place);
qint16 CheckedRegulationType(int systemType, int part, qint32 value, const QString &place);
