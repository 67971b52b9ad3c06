/*
 * Turns a stored index into a code from the table: Code drops negative indexes quietly and hands
 * the rest to RequiredCode, which checks the range and warns.
 */
#include "RegistryCodeTable.h"

#include "core/Languages.h"

std::optional<QString> RegistryCodeTable::Code(int index, const QString &element, QStringList *warnings) const
{
    if (index < 0)
        return std::nullopt;
    return RequiredCode(index, element, warnings);
}

std::optional<QString> RegistryCodeTable::RequiredCode(int index, const QString &element, QStringList *warnings) const
{
    if (index < 0 || size_t(index) >= Codes.size()) {
        // The list is optional; without one the answer is still none.
        if (warnings)
            *warnings << Languages().TextOrKey(QStringLiteral("IDS_REGISTRYCODEMISSING")) + QLatin1Char(' ') +
                             element + QStringLiteral(" (") + QString::number(index) + QLatin1Char(')');
        return std::nullopt;
    }
    return QString::fromLatin1(Codes[size_t(index)]);
}
