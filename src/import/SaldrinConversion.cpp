/*
 * Replaces imported device names with a catalogue family and type, and keeps those choices as text
 * rules for later imports. Devices are collected without duplicates, stored rules are applied to
 * them, and the result becomes a map from source name to a joined substitute, which the items
 * split again into their own fields. In the other direction, the choices are merged into the rule
 * lines and written to a file. Joined substitutes and rule lines both rely on SaldrinSeparator, so
 * joining and splitting have to stay in step.
 */
#include "SaldrinConversion.h"

#include "SaldrinItems.h"

#include "hydraulics/emitters/HydraulicTypes.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "platform/CodePage.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>

int SaldrinCode::CatalogueKind(qint32 code)
{
    // The codes are the first kinds of the hydraulic type change.
    if (code < 0 || code >= Count)
        return -1;
    return ChangeHydraulicsItem::DeviceTypeOfKind(code);
}

QString SaldrinDeviceItem::Substitute() const
{
    return FamilyName + SaldrinSeparator() + TypeName;
}

// Keeps one row per code and name, in order of first appearance, so a device used many times is
// offered for substitution once.
void AddSaldrinDeviceName(SaldrinDeviceList &items, qint32 code, const QString &name)
{
    for (const SaldrinDeviceItem &item : items)
        if (item.Matches(code, name))
            return;
    items.emplace_back(code, name);
}

// Only the first separator counts. With ; standing for it, A;B;C gives A and B;C, so the second
// part may contain separators but the first may not. Text without a separator comes back whole as
// the second part, with an empty first.
std::pair<QString, QString> SplitAtSeparator(const QString &text)
{
    const qsizetype p = text.indexOf(SaldrinSeparator());
    if (p < 0)
        return {QString(), text};
    return {text.left(p), text.mid(p + SaldrinSeparator().size())};
}

QString SaldrinKindText(qint32 code)
{
    return ChangeHydraulicsItem::KindText(code);
}

// The key is the source name without the kind code, so devices of different kinds that share a
// name also share the first row's substitute.
SaldrinSubstitutionMap MakeSaldrinSubstitutionMap(const SaldrinDeviceList &items)
{
    SaldrinSubstitutionMap map;
    for (const SaldrinDeviceItem &item : items)
        map.emplace(item.SourceName, item.Substitute()); // the first row wins
    return map;
}

void SaldrinRadiatorItem::ApplySubstitute(const QString &value)
{
    const auto [family, type] = SplitAtSeparator(value);
    Item.Family = family;
    Item.Type = type;
}

// The key joins its parts with a space, whereas the substitute uses the separator, because only
// the substitute has to be split again.
QString SaldrinFloorHeatingItem::SubstitutionKey() const
{
    return Item.Type + QLatin1Char(' ') + Item.SurfaceName;
}

void SaldrinFloorHeatingItem::ApplySubstitute(const QString &value)
{
    const auto [type, surface] = SplitAtSeparator(value);
    Item.Type = type;
    Item.SurfaceName = surface;
}

// Returns false only when the first field is not a decimal number. A line with too few separators
// is accepted with the fields completed so far: with ; as separator, 7;Valve;X yields code 7 and
// name Valve, while X is dropped because no third separator closes the family.
bool ParseSaldrinRuleLine(const QString &line, SaldrinRule &rule)
{
    rule = SaldrinRule();
    QString rest = line;
    for (int field = 1; field <= 3; ++field) {
        const qsizetype p = rest.indexOf(SaldrinSeparator());
        if (p < 0)
            return true;
        const QString text = rest.left(p);
        rest = rest.mid(p + SaldrinSeparator().size());
        if (field == 1) {
            bool ok = false;
            rule.Code = text.trimmed().toInt(&ok, 10);
            if (!ok)
                return false;
        } else if (field == 2) {
            rule.Name = text;
        } else {
            rule.Family = text;
        }
    }
    // Whatever follows the third separator is the type, including further separators.
    rule.Type = rest;
    return true;
}

QString FormatSaldrinRuleLine(const SaldrinRule &rule)
{
    const QString &s = SaldrinSeparator();
    return QString::number(rule.Code) + s + rule.Name + s + rule.Family + s + rule.Type;
}

// Reading ends at the first line whose code is not a number; that line and those after it yield no
// rules.
std::vector<SaldrinRule> ParseSaldrinRules(const QStringList &lines)
{
    std::vector<SaldrinRule> rules;
    for (const QString &line : lines) {
        SaldrinRule rule;
        if (!ParseSaldrinRuleLine(line, rule))
            break;
        rules.push_back(std::move(rule));
    }
    return rules;
}

// Rules are applied in file order, so a later rule for the same device overrides an earlier one.
// Stopping at the first matching item is enough because AddSaldrinDeviceName admits no duplicates.
void ApplySaldrinRules(SaldrinDeviceList &items, const QStringList &lines)
{
    for (const SaldrinRule &rule : ParseSaldrinRules(lines))
        for (SaldrinDeviceItem &item : items)
            if (item.Matches(rule.Code, rule.Name)) {
                item.SetSubstitute(rule.Family, rule.Type);
                break;
            }
}

// A device without a family changes nothing, so a rule stored earlier for it survives. One with a
// family updates the rule of the same code and name, or is appended at the end.
QStringList MergeSaldrinRules(const QStringList &lines, const SaldrinDeviceList &items)
{
    std::vector<SaldrinRule> rules = ParseSaldrinRules(lines);
    for (const SaldrinDeviceItem &item : items) {
        if (item.FamilyName.isEmpty())
            continue;
        auto it = std::find_if(rules.begin(), rules.end(), [&](const SaldrinRule &r) {
            return r.Code == item.Kind && r.Name == item.SourceName;
        });
        if (it != rules.end()) {
            it->Family = item.FamilyName;
            it->Type = item.TypeName;
        } else {
            rules.push_back({item.Kind, item.SourceName, item.FamilyName, item.TypeName});
        }
    }
    // Rules with an empty family are left out, which also removes the incomplete lines that
    // parsing let through, blank ones included.
    QStringList out;
    for (const SaldrinRule &rule : rules)
        if (!rule.Family.isEmpty())
            out << FormatSaldrinRuleLine(rule);
    return out;
}

// A file that cannot be opened gives an empty list and no error, so a first import simply starts
// without rules.
QStringList ReadSaldrinRulesFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        lines << CodePage::Decode(CodePage::Ansi, line);
    }
    return lines;
}

// QSaveFile collects the output apart from the target and replaces it only on commit, so a failed
// write leaves the existing rules file as it was.
void WriteSaldrinRulesFile(const QString &path, const QStringList &lines)
{
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly);
    for (const QString &line : lines) {
        if (!ok)
            break;
        const QByteArray bytes = CodePage::Encode(CodePage::Ansi, line) + "\r\n";
        // A partial write counts as a failure too; it ends the loop and prevents the commit.
        ok = file.write(bytes) == bytes.size();
    }
    if (!ok || !file.commit())
        throw Exception(Tr(QStringLiteral("IDS_SALDRINRULESNOTWRITTEN"))).SetFile(path);
}
