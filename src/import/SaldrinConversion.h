#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <utility>
#include <vector>

// The device names a Saldrin project uses and what the user chose in their
// place from the device database. A conversion code pairs a catalogue kind
// with a level of the tree a catalogue item shows of itself: odd codes stand
// for its top-level nodes, even codes for the nodes beneath one.
namespace SaldrinCode {
enum : qint32 {
    Radiator = 0,          // two-pipe radiators: name and number
    RadiatorFamily = 1,    // one-pipe radiators: name alone
    FloorHeating = 2,      // floor-heating fields: system, blank, surface
    FloorHeatingFamily = 3,
    Pipe = 4,              // pipe with a size: name, blank, size
    PipeFamily = 5,
    Valve = 6,
    ValveFamily = 7,
    Resistance = 8,
    ResistanceFamily = 9,
    OverflowValve = 10,
    OverflowValveFamily = 11,
    DiffPressure = 12,
    DiffPressureFamily = 13,
};
constexpr qint32 Count = 14;
// The device-database kind a code stands for; -1 for a code outside the list.
int CatalogueKind(qint32 code);
} // namespace SaldrinCode

// One row of the conversion list.
struct SaldrinDeviceItem {
    qint32 Kind = 0;
    QString SourceName;
    QString FamilyName;
    QString TypeName;

    SaldrinDeviceItem() = default;
    SaldrinDeviceItem(qint32 kind, QString name) : Kind(kind), SourceName(std::move(name)) {}

    bool Matches(qint32 kind, const QString &name) const { return Kind == kind && SourceName == name; }
    void SetSubstitute(const QString &family, const QString &type)
    {
        FamilyName = family;
        TypeName = type;
    }
    // Family, separator, type: the separator alone while no rule is given.
    QString Substitute() const;
};

using SaldrinDeviceList = std::vector<SaldrinDeviceItem>;

// The separator of a substitute's two parts.
inline const QString &SaldrinSeparator()
{
    static const QString separator = QStringLiteral("#");
    return separator;
}

// Registers a name under a code once; the list keeps the order of first use.
void AddSaldrinDeviceName(SaldrinDeviceList &items, qint32 code, const QString &name);

// (before, after) at the first separator; without one, before is empty and
// after is the whole text.
std::pair<QString, QString> SplitAtSeparator(const QString &text);

// The list text of a code (IDS_SALDRINTYPES+code).
QString SaldrinKindText(qint32 code);

// Saldrin name to substitute; a name given twice keeps its first row's value.
using SaldrinSubstitutionMap = std::map<QString, QString>;
SaldrinSubstitutionMap MakeSaldrinSubstitutionMap(const SaldrinDeviceList &items);

// One line of the rules file: code, name, family and type separated by the
// separator; the type is everything after the third one.
struct SaldrinRule {
    qint32 Code = 0;
    QString Name;
    QString Family;
    QString Type;
};
// False when the line's first field is not a decimal integer: reading the
// rules ends there. Fields no separator follows stay empty.
bool ParseSaldrinRuleLine(const QString &line, SaldrinRule &rule);
QString FormatSaldrinRuleLine(const SaldrinRule &rule);
// The rules up to the first line that does not parse.
std::vector<SaldrinRule> ParseSaldrinRules(const QStringList &lines);

// Gives each row the family and type of the last rule of its code and name.
void ApplySaldrinRules(SaldrinDeviceList &items, const QStringList &lines);
// The lines of the rules file after the rows were chosen: the rules read,
// each updated by the first row of its code and name that has a family, new
// rows with a family appended; only rules with a family are written.
QStringList MergeSaldrinRules(const QStringList &lines, const SaldrinDeviceList &items);

// The rules file: the program's 8-bit code page, no byte-order mark. A
// missing or unreadable file gives no lines; a file that cannot be written
// raises with its name.
QStringList ReadSaldrinRulesFile(const QString &path);
void WriteSaldrinRulesFile(const QString &path, const QStringList &lines);

// The rules file's name in the database folder.
inline QString SaldrinRulesFileName() { return QStringLiteral("SaldrinRules4_0.txt"); }
