#pragma once

#include "platform/Xml.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// What a code field may hold: a kind, a mode, a switch, an index, a flag
// word. Its value is a whole number, and any other is damage, never a value
// to calculate with.
enum class StoredCodeSet : std::uint8_t {
    None,   // no code: a physical quantity within Min .. Max
    Values, // a whole number within Min .. Max; with Values, one of them
    Bits,   // a flag word: no bit set beyond those of Bits
};

// The physical range of stored fields, kept beside the field tables: one row
// per class and field, by the names the field tables and the XML forms give
// them (the XML element of the class, the attribute of the field). A class
// of "*" is any class: a temperature is a temperature wherever it is stored.
// A value outside its range, or one that is no finite number, is damage (a
// cut or shifted record, a hand-edited file), never a value to calculate
// with. The stored items' readers, the native project XML reader and the
// imports all look their fields up here.
struct StoredFieldRange {
    const char *Class; // the XML element of the class, or "*"
    const char *Field; // the field's XML attribute
    double Min;
    double Max;
    const char *Unit;  // for the message: "°C", "m", "m2", "m/s", "Pa/m", ...
    // The value must lie above Min, not at it (a density, a conductivity).
    bool AboveMin = false;
    // A code field's set.
    StoredCodeSet Code = StoredCodeSet::None;
    std::uint32_t Bits = 0;
    std::vector<std::int32_t> Values = {};
    // An index into one of the program's lists of texts: the keys of its
    // entries are ListKeys followed by 0, 1, ... ("IDS_VATISTREETTYPES+").
    // The index lies within Min .. the list's last entry, as the base
    // language the program carries lists them; Max is not used.
    const char *ListKeys = nullptr;
};

// The largest value the row holds: Max, or the last entry of its list.
double StoredFieldMax(const StoredFieldRange &row);

// The smallest magnitude other than 0 a stored quantity of the row holds: no
// input gives a length, area, volume, mass or coefficient below it, and a
// value below it is what a shifted or cut record puts into a float.
double StoredMagnitudeFloor(const StoredFieldRange &row);

// The Max of a field with no upper bound.
constexpr double UnboundedFieldMax = 1e300;

// The largest distance from the origin an imported model's coordinate may
// lie at, in metres after the unit's conversion: 100 km, far beyond any
// building site. Imported lengths (a surface's width or height) are bounded
// by it too; a value beyond it is a damaged or hostile file, and the spatial
// indexes of the imports rely on it to stay small.
constexpr double ImportedCoordinateLimit = 1e5;

// Every row, the exact ones first.
const std::vector<StoredFieldRange> &StoredFieldRanges();

// The row of the class's field: the exact one, else the "*" one; null when
// the field has no range.
const StoredFieldRange *FindStoredFieldRange(QStringView className, QStringView field);

// The problem of one value: empty when it is a finite number within its
// field's range (or the field has none); otherwise a text naming class,
// field, value and range ("EnergeticMet.Latitude = -11228 (-90 .. 90 °)").
QString CheckStoredFieldValue(QStringView className, QStringView field, double value);

// Checks every attribute of the element and of the elements below it that
// has a range, and every element without children that is a field of the
// element it stands in (its text the value): the first problem (IDS_FIELDOUTOFRANGE, then the value's
// text), or an empty text when every value holds. An attribute that does
// not read as a number at all is a problem too.
// Without codeSets a code field is checked against the range of its stored
// word alone: a record of a newer version may hold codes this one does not
// know.
QString CheckXmlFieldRanges(XmlNode element, bool codeSets = true);

// The same check over what write gives below a root element of that name, as
// it gives it, with no document: each class's rows are looked up once and
// kept in the order its fields come, and every value is checked as it is
// given. The first problem in document order, as CheckXmlFieldRanges tells
// it, or an empty text. None where write does what only a document can (reads
// back what it made, goes back to an element it has left for a later one,
// gives a value twice, puts text beside children): CheckXmlFieldRanges over
// the document then holds. What write raises goes through.
std::optional<QString> CheckWrittenFieldRanges(const QString &rootName, const std::function<void(XmlNode)> &write,
                                               bool codeSets = true);

// The same over a document an outside program wrote, strictly: a field of the
// table that is empty (an element without text, an empty attribute), that is
// not one plain decimal number ("1e", "0x10", "INF", "NaN", an expression),
// or that lies outside its range is a problem. Returns the first problem,
// naming class, field, the value as written and the range
// ("Boundary.y = \"-300\" (0 .. 1000 m)"), without a leading message; an
// empty text when every value holds.
// With readableOnly, only the values that are empty or no plain number: what
// a reader could not take as it is written.
QString CheckXmlFieldTexts(XmlNode element, bool readableOnly = false);
// The leaf element or attribute below the element whose text is in the
// reader's message and does not read as a number ("Boundary.U = \"abc\""),
// or an empty text: the field a reader's error came from.
QString FindUnreadableXmlField(XmlNode element, const QString &message);
