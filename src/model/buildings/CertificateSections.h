#pragma once

#include <QString>

class Building;
class TPrintfStringStream;
struct ProjectContext;
struct TPrintingOptions;

// The text sections of a building's energy certificate under the rule sets
// before 2023, as RTF paragraphs from the string table's templates (4400 to
// 4707) filled with the building's stored results: 0 the title block, 1 the
// first page's details, 2 the envelope, 3 the input data, 4 the gains and
// air flows, 5 the heating energy and summer, 6 the reference building, 7
// the primary energy and renewable share, 8 the closing remarks. Any other
// number writes nothing. The building is calculated by the caller; the
// context gives the project (parts, the top building of a part), the project
// options (norm, level) and the program options (shading advice, the
// declaration). A template the program lacks is named on the page.
void WriteEnergyCertificateReport(Building &building, unsigned section, TPrintfStringStream &stream,
                                  const ProjectContext &context, const TPrintingOptions &printing);

// The numbers of the formula texts: g of p significant digits (fixed while
// the integer part has at most p digits and the value is at least 0.00001,
// else the exponent form; trailing zeros dropped; the user's decimal
// separator) and the rounding half up to k decimals.
QString CertificateNumber(double value, int significant);
double RoundHalfUp(double value, int decimals);
