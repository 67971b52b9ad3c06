/*
 * Reads and edits named options that live in one joined text. Each query splits Text afresh
 * through Items, so nothing is cached and a direct change of Text or Separator counts from the
 * next call on. The number getters build on GetValue, and SetFlag hands the removal of a name to
 * SetValue.
 */
#include "StringOptions.h"

#include "Exception.h"
#include "ParseValue.h"
#include "TextHelpers.h"

namespace {

QString ItemName(const QString &item)
{
    const qsizetype eq = item.indexOf(QLatin1Char('='));
    return eq < 0 ? item : item.left(eq);
}

bool SameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

void TStringOptionsClass::Assign(const TStringOptionsClass &other)
{
    Text = other.Text;
    Separator = other.Separator;
}

QStringList TStringOptionsClass::Items() const
{
    QStringList items;
    QString rest = Text;
    // CutToken empties rest once no separator is left, which ends the loop; a trailing separator
    // therefore adds no empty item.
    while (!rest.isEmpty())
        items.append(CutToken(rest, Separator, true));
    return items;
}

void TStringOptionsClass::Append(const QString &item)
{
    if (!Text.isEmpty())
        Text += Separator;
    Text += item;
}

bool TStringOptionsClass::HasOption(const QString &name) const
{
    for (const QString &item : Items())
        if (SameName(ItemName(item), name))
            return true;
    return false;
}

QString TStringOptionsClass::GetValue(const QString &name) const
{
    for (const QString &item : Items()) {
        if (!SameName(ItemName(item), name))
            continue;
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        return eq < 0 ? QString() : item.mid(eq + 1);
    }
    return {};
}

int TStringOptionsClass::GetInt(const QString &name, int defaultValue) const
{
    qint32 v;
    return TryStrToInt(GetValue(name), v) ? v : defaultValue;
}

float TStringOptionsClass::GetFloat(const QString &name, float defaultValue) const
{
    const QString value = GetValue(name);
    // A missing name, a bare flag and "name=" all arrive here as an empty text and get the default
    // without parsing.
    if (value.isEmpty())
        return defaultValue;
    try {
        return ParseValue(value, PV_ANY, false);
    } catch (const Exception &) {
        return defaultValue;
    }
}

void TStringOptionsClass::SetFlag(const QString &name, bool on)
{
    if (on) {
        if (!HasOption(name))
            Append(name);
        return;
    }
    SetValue(name, false, QString());
}

void TStringOptionsClass::SetValue(const QString &name, bool on, const QString &value)
{
    const QStringList items = Items();
    QStringList kept;
    bool found = false;
    for (const QString &item : items) {
        if (!SameName(ItemName(item), name)) {
            kept.append(item);
        } else if (on) {
            kept.append(name + QLatin1Char('=') + value);
            found = true;
        }
    }
    // Appending leaves the existing text as written, while the join below rebuilds it from the cut
    // items: setting b to 3 in "a=1, b=2" gives "a=1,b=3".
    if (on && !found) {
        Append(name + QLatin1Char('=') + value);
        return;
    }
    Text = kept.join(Separator);
}
