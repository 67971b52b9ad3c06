#pragma once

#include <QString>
#include <QStringList>

// A set of named options kept in one text: flags (a name alone) and values
// ("name=value"; the value is everything after the first "="), joined by a
// separator that may be longer than one character. Names are compared without
// regard to case; items keep the order in which they were added.
class TStringOptionsClass {
public:
    TStringOptionsClass() = default;
    TStringOptionsClass(const QString &text, const QString &separator) : Text(text), Separator(separator) {}

    QString Text;
    QString Separator = QStringLiteral(",");

    void Assign(const TStringOptionsClass &other);

    bool HasOption(const QString &name) const;
    // The value of the first item of the name; empty when there is none or it
    // has no "=".
    QString GetValue(const QString &name) const;
    // The value as an integer; the default when empty or not an integer.
    int GetInt(const QString &name, int defaultValue) const;
    // The value read as a number or an expression; the default when empty or
    // when it does not parse.
    float GetFloat(const QString &name, float defaultValue) const;

    // On: appends the name unless an item of the name exists. Off: removes
    // every item of the name.
    void SetFlag(const QString &name, bool on);
    // On: every item of the name becomes name=value, written as given here,
    // in its place; without one name=value is appended. Off: removes every
    // item of the name.
    void SetValue(const QString &name, bool on, const QString &value);

private:
    // The items as CutToken takes them from the text, trimmed.
    QStringList Items() const;
    void Append(const QString &item);
};
