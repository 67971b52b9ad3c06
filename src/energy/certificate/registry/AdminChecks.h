#pragma once

#include <QString>

#include <functional>

class TETZoneDoc;

// The field checks of the administrative data dialogs. Each gives the line
// of the message for one field (the label, a blank, the reason and a line
// feed), or the empty text when the field passes.

// An empty text fails only when required; a length outside minimum to
// maximum characters fails with IDS_TEXTINTERVALLERROR (minimum, maximum,
// length).
QString CheckTextField(const QString &text, bool required, int minimum, int maximum, const QString &label);
// A whole number within the limits (IDS_MUSTINTNUMBER, IDS_INTINTERVALLERROR
// with minimum, maximum and value); with separators, every piece between
// them is such a number (an empty piece is not; a trailing separator ends
// the text).
QString CheckIntField(const QString &text, bool required, int minimum, int maximum, const QString &label,
                      const QString &separators = QString());
// A number above 0, or 0 or above when zero is allowed (IDS_WRONGFLOATNUMBER).
QString CheckFloatField(const QString &text, bool required, bool zeroAllowed, const QString &label);

// The registry's checks of a unit's document data, all rows in their order,
// their lines joined; empty when everything passes. label gives the label of
// a row (1 to 36) as the dialog shows it; currentYear limits the years.
QString CheckLechnerAdminData(const TETZoneDoc &doc, int currentYear, const std::function<QString(int row)> &label);
