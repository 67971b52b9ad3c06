#pragma once

#include "OptimiserItems.h"
#include "OptimiserSearch.h"

#include <QString>

#include <array>
#include <memory>
#include <vector>

class TDataModuleForm;

// The optimiser's records in the project: item type 200 in the root group.
constexpr qint16 OptimiserRecordType = 200;
inline QString StoredRulesRecordName()
{
    return QStringLiteral("OptimiserItemLibrary");
}
inline QString SystemsLibraryRecordName()
{
    return QStringLiteral("SystemsLibrary");
}

// Both records are written in this version and end with the end mark.
constexpr qint16 OptimiserRecordVersion = 67;
constexpr qint16 OptimiserRecordEnd = 100;

using SystemsLibrary = std::vector<std::unique_ptr<TEnergyItem>>;

// The records' bytes (version, chunks, end mark) and back. The readers raise
// the stream's read error on a damaged record.
QByteArray WriteStoredRules(const std::vector<OptimiserSaveItem> &rules);
std::vector<OptimiserSaveItem> ReadStoredRules(const QByteArray &data);
QByteArray WriteSystemsLibrary(const SystemsLibrary &library);
SystemsLibrary ReadSystemsLibrary(const QByteArray &data, const ProjectContext &context);

// The records of the open project. A missing or empty record gives an empty
// list; a damaged one is refused with IDS_DATAREADERROR in a warning box
// captioned with the record's name, and the list starts empty. The savers
// create the record when missing and mark it changed; false when the
// project refused the write.
std::vector<OptimiserSaveItem> LoadStoredRules(TDataModuleForm &project);
bool SaveStoredRules(TDataModuleForm &project, const std::vector<OptimiserSaveItem> &rules);
SystemsLibrary LoadSystemsLibrary(TDataModuleForm &project, const ProjectContext &context);
bool SaveSystemsLibrary(TDataModuleForm &project, const SystemsLibrary &library);

// The price dialog's entries are remembered per pair of row and
// alternative: the first rule of the five keys is updated, or a new one
// appended.
OptimiserSaveItem &StoreRule(std::vector<OptimiserSaveItem> &rules, qint16 kind, qint16 typeCode,
                             const QString &rowName, qint32 variantGroup, const QString &variantName);
// The rule that pre-fills the price dialog: for structures the first that
// matches, for systems the last; null when none.
const OptimiserSaveItem *FindRule(const std::vector<OptimiserSaveItem> &rules, qint16 kind, qint16 typeCode,
                                  const QString &rowName, qint32 variantGroup, const QString &variantName);

// The rate row as the registry keeps it: each of the 20 cells followed by
// ";". Reading cuts the text at ";" with trimming; cells the text does not
// reach are empty.
QString DiscountRatesText(const std::array<QString, 20> &cells);
std::array<QString, 20> DiscountRateCells(const QString &text);
// The rates of the cells: an empty cell repeats the year before (0 before
// the first), the years after a cell that is not a number keep its
// predecessor's value; firstBad gets that year's index (-1 when all read).
std::array<float, 20> DiscountRatesOf(const std::array<QString, 20> &cells, int *firstBad = nullptr);

// What the optimiser keeps while the program runs: the rates, the limits
// and the sort key.
struct OptimiserSettings {
    std::array<float, 20> Rates{};
    OptimiserLimits Limits;
    int SortKey = 0;
};
OptimiserSettings &ProgramOptimiserSettings();

// The registry values of the window under the product key.
QString LoadDiscountRatesText();
void SaveDiscountRatesText(const QString &text);
