#pragma once

#include <QString>

class TEnergyConsumption;
class TPrintfStringStream;

// The consumption table of the 2023 rules in a system's report: a heading,
// one line per table row (auxiliary rows as W, others as E with their
// category and flags), a second heading and the four specific totals (nren,
// ren, tot, CO2). The prefix goes into the labels' subscripts.
void WriteConsumptionTableReport(const TEnergyConsumption &consumption, TPrintfStringStream &stream,
                                 const QString &prefix);
