#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <span>

// One of the fixed tables of English identifiers from which the registry's
// upload file takes its code values, indexed by a stored number.
struct RegistryCodeTable {
    std::span<const char *const> Codes;

    // The code of the entry. None for a negative index, which leaves the
    // element out. None as well for an index past the table (a stored value
    // no dialog offers), after a warning that names the element and the
    // value, so that no invalid code reaches the file.
    std::optional<QString> Code(int index, const QString &element, QStringList *warnings) const;
    // The same for an element that must be there: a negative index warns
    // too, so that nothing is left out unseen.
    std::optional<QString> RequiredCode(int index, const QString &element, QStringList *warnings) const;
};
