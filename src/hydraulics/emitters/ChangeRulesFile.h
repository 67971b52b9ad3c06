#pragma once

#include "HydraulicTypes.h"

#include <QByteArray>
#include <QString>

#include <vector>

// The rules files of the bulk type changes: the marker line
// "Kalvend_Change_Rules", then one rule a line, written in the system's 8-bit
// code page with CR LF line ends. Hydraulic rules are saved as ".kxr",
// radiator rules as ".krr"; the format is the same.
namespace ChangeRulesFile {

QString Marker();

// What a file holds: whether its first line is the marker, and its rules in
// file order (duplicates included).
struct Content {
    bool IsRulesFile = false;
    std::vector<ChangeHydraulicsItem> Rules;
};

// The rules of a file's bytes. A byte-order mark selects UTF-8 or UTF-16,
// otherwise the bytes are the 8-bit code page; any line end is taken. A
// first line that is not exactly the marker gives no rules file. A line
// that does not hold a whole rule (a kind that is not a whole number, fewer
// than four separators) refuses the whole file: raises, naming the line.
Content Parse(const QByteArray &bytes);
// The same for a named file; raises, naming the file, when it cannot be read.
Content Read(const QString &fileName);

// The file's bytes: the marker, then every rule whose new type is not empty.
// Raises, naming the rule's line, when a text cannot be written in the code
// page (it would come back as another text).
QByteArray Format(const std::vector<ChangeHydraulicsItem> &rules);

// Saving: the rules of the file when it is a rules file, each taking the new
// texts of the first given rule that matches it; given rules no rule of the
// file matches are appended. Given rules with an empty new type are left out
// of the merge, so that the file keeps its own replacement for them.
std::vector<ChangeHydraulicsItem> Merge(std::vector<ChangeHydraulicsItem> fileRules,
                                        const std::vector<ChangeHydraulicsItem> &rules);
// Merges the rules into the named file (a file that is not a rules file is
// replaced) and writes it whole or not at all. Raises, naming the file, when
// the file is damaged (nothing is written) or cannot be written.
void Save(const QString &fileName, const std::vector<ChangeHydraulicsItem> &rules);

} // namespace ChangeRulesFile
