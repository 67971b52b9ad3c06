#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

class BuildingSystem;
class TDataModuleForm;
class TProjektOptions;

// Whether a sum of primary energy holds every system it needs. This is the
// one decision behind every figure a building (under the earlier rules) or a
// certification unit (under the 2023 rules) shows: a sum with any gap has no
// primary energy, no class and no verdict on any list, dialog, page or file,
// and its gap lines say which system and what is missing.
//
// A system is left out of the sum when it is set up for the other rule set
// (its figures would be those of rules the project does not calculate by),
// or when it lacks a choice its dialog asks for (its figures would rest on a
// choice never made). A sum lacks a part when no system of a kind it needs
// serves it at all: heating wherever there is a heated part, hot water where
// the rules count a demand for it.
struct SystemSumGap {
    enum Cause : qint16 {
        MissingChoice = 0, // Choices names what its dialog still asks for
        OtherRuleSet = 1,  // set up for the other rule set
        NoSystem = 2,      // no system of Kind serves the sum
    };
    QString System;  // the system's name; empty for NoSystem
    QString Choices; // the missing choices, "; " between them
    qint16 Kind = 0; // the system's kind (5 heating .. 10 production)
    Cause Why = MissingChoice;
    qint16 Mode = -1; // OtherRuleSet: the calculation mode it is set up for
    friend bool operator==(const SystemSumGap &, const SystemSumGap &) = default;
};

// The calculation mode a system must be set up for under the options: 1 for
// the 2023 rules, 0 for the earlier ones; nothing without options (a
// calculation without a project then judges no system by its rules).
std::optional<qint16> SystemModeOfRules(const TProjektOptions *options);

// Why a system is left out of a sum under the options, or nothing when it
// takes part. mode is the system's calculation mode (below 0: unknown, a
// system kept as it was read, never judged by it); missingChoices the
// choices its dialog still asks for.
std::optional<SystemSumGap> SystemLeftOutOfSum(qint16 kind, const QString &name, qint16 mode,
                                               const QString &missingChoices, const TProjektOptions *options);
std::optional<SystemSumGap> SystemLeftOutOfSum(const BuildingSystem &system, const TProjektOptions *options);

// The kinds a sum needs a system of.
struct SystemSumNeeds {
    bool Heating = false;
    bool HotWater = false;
};

// Whether a kind's own sum is whole: none of the gaps is of that kind (a
// system of it left out, or none of it where one is needed).
bool SumKindWhole(const std::vector<SystemSumGap> &gaps, qint16 kind);
// The gaps of one kind.
std::vector<SystemSumGap> SumGapsOfKind(const std::vector<SystemSumGap> &gaps, qint16 kind);

// Adds a NoSystem gap for each kind the sum needs of which kinds (those of
// every system that serves it, left out or not) holds none.
void AddMissingSystemKinds(std::vector<SystemSumGap> &gaps, const std::vector<qint16> &kinds,
                           const SystemSumNeeds &needs);

// The line that names a gap and what to do, in the current language; a
// missing choice in the words of a certification unit (a building's
// calculation words it as its own message).
QString SystemSumGapLine(const SystemSumGap &gap);
// The short form of a list cell: "\"Gázkazán\": ..." or the missing kind.
QString SystemSumGapCell(const SystemSumGap &gap);
// The gaps' short forms, each once, joined by "; ": what a list cell or a
// result line says a sum lacks.
QString SystemSumGapCells(const std::vector<SystemSumGap> &gaps);
// The name of the rule set of a calculation mode as the systems' dialogs
// offer it ("9/2023 ÉKM szerint").
QString SystemRuleSetName(qint16 mode);

// What a change of the project's rule set leaves to the user: the systems of
// the project's buildings that are set up for the other rule set, each
// building with its systems, and what to do; empty when every system fits.
// The rule sets' loss rows are lists of their own (a row of one names no row
// of the other), so no system is converted: until the user sets it again in
// its dialog it stays out of every sum, and says so there. Under the earlier
// rules only the present state counts; under the 2023 rules the renovation
// levels too.
QString RuleSetSwitchMessage(TDataModuleForm &project, const TProjektOptions &options);
