#pragma once

#include "core/ListHeaderFormat.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// Measured quantities and their units. Items deliver their values in the unit
// a column's title names; the column converts them to the unit the user chose.
// A value v in a unit relates to the base value b (the unit of Index 0) by
// b = (v - Offset) x Factor and v = b / Factor + Offset.

struct TMeasurementUnit {
    // As written in titles, with title markup ("m\u2\p").
    QString Name;
    // A qualifier shown in the unit list in brackets ("Imp").
    QString Comment;
    // The unit's key within its measurement; what the user's settings store.
    qint16 Index = 0;
    float Factor = 1.0f;
    float Offset = 0.0f;
};

struct TMeasurement {
    QString ID;
    std::vector<TMeasurementUnit> Units;

    // The first unit of that Index, null when none.
    const TMeasurementUnit *UnitOf(qint16 index) const;
    // The Index of the first unit named so (its square or cube marked up as
    // a superscript or written as the character); -1 when none.
    qint16 FindUnitIndex(const QString &name) const;
    // From one unit to another through the base unit; an index no unit has
    // counts as the base unit.
    float Convert(float x, qint16 from, qint16 to) const;
    // Replaces the line's text by the name of the unit of that Index, in
    // brackets when the old text was bracketed; nothing when none has it.
    void GetUnitTitle(qint16 index, TListHeaderFormatColLine &line) const;
};

// A unit's name with its square and cube as the characters ("m\u2\p" is
// "m²"): the one spelling of every unit on screen and paper.
QString UnitSpelling(const QString &name);

// The unit list of the column settings dialog: the texts in resource order,
// the Index behind each, and the position to select.
struct TUnitChoices {
    QStringList Texts;
    QList<qint16> Indices;
    int Selected = -1;
};

// Builds the list: each unit's name without its "\u" and "\p" markers, its
// comment in brackets; the last unit of the selected Index is preselected
// (the first entry when none matches).
TUnitChoices FillUnitCombo(const TMeasurement &measurement, qint16 selected);
// The Index behind a selected position, -1 for none or one out of range.
qint16 GetSelectedUnit(const QList<qint16> &indices, int position);

// The program's measurement list, loaded from the built-in "MEASUREMENTS"
// resource the first time it is asked for (never again, even when that
// failed); empty when the resource is missing.
const std::vector<TMeasurement> &Measurements();
void LoadMeasurements();
// Reads a list from the XML form (root "Measurements"); reading stops at the
// first faulty unit or malformed XML, keeping what came before.
std::vector<TMeasurement> ReadMeasurements(const QByteArray &xml);
// The first measurement of that ID (case matters), null when none.
const TMeasurement *FindMeasurement(const QString &id);

// A title row's unit handling. Each does nothing about units when the row has
// no measurement or no measurement has its ID.
// Sets DefaultUnit and Unit from the row's text (brackets dropped).
void ResolveMeasurement(TListHeaderFormatColLine &line);
// Chooses a unit and puts its name into the row's text.
void SetUnit(TListHeaderFormatColLine &line, qint16 index);
// A value the items deliver, in the chosen unit.
float ConvertValue(const TListHeaderFormatColLine &line, float x);
// The row's unit list with its current unit preselected; empty without a
// measurement.
TUnitChoices FillUnitCombo(const TListHeaderFormatColLine &line);
// Takes the unit behind the selected position (-1 when none is selected).
void ReadUnitCombo(TListHeaderFormatColLine &line, const QList<qint16> &indices, int position);
