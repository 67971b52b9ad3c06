#pragma once

#include "storage/HydraulicOptions.h"

#include <QString>

#include <array>
#include <cmath>

struct ModeData;
class TPrintfStringStream;
class TClipboardStream;

// The string-table entries of the medium's report lines: six plain ones and
// six for the tabbed RTF layout.
enum MediumReportEntries { MediumReportPlain = 3450, MediumReportTabbed = 3460 };

// Lets TMedium::Calculate take its properties from the device database's
// medium items (through the medium cache) at the mean temperature. Without a
// device database, or when it holds no medium of the name, the medium keeps
// its properties. A medium item that lacks "ro", "nu" or "C", or gives a value
// not above 0 at that temperature, raises its consistency error rather than
// handing a 0 to the calculation.
void InstallCatalogueMediumLookup();

// The reason a medium cannot be calculated with, or an empty text: a density,
// viscosity or specific heat that is not above 0 (or not a number). Every
// division by ro or c in the hydraulic calculations is guarded by it.
QString MediumFault(const TMedium &medium);
// Whether MediumFault finds nothing, without making its text. Inline: every
// element calculation asks for each active mode.
inline bool MediumValueSound(float value)
{
    return std::isfinite(value) && value > 0;
}
inline bool MediumSound(const TMedium &medium)
{
    return MediumValueSound(medium.Ro) && MediumValueSound(medium.Nu) && MediumValueSound(medium.SpecificHeat);
}
// The same after the medium's properties are brought up to date from the
// catalogue at its mean temperature; a catalogue medium that cannot give
// them answers with its consistency error.
QString CalculatedMediumFault(TMedium &medium);
// Both modes' media brought up to date at their own mean temperatures, the
// mode in use or not, so that an element holds and shows the values its
// flows are calculated with before it carries any load; each mode's fault,
// empty when its medium can be calculated with.
std::array<QString, 2> CalculatedModeMediumFaults(std::array<ModeData, 2> &modes);
// With a device database open: the message that it holds no medium of the
// medium's name (the calculation then goes on with the medium's stored
// properties); empty when it holds one, or when no database is open.
QString MediumMissingFromCatalogue(const TMedium &medium, const QString &owner);

// Six report lines (density, viscosity in 10^-6 m²/s ...) through the string
// table: entries 3450 to 3455, or 3460 to 3465 in the tabbed RTF layout.
void WriteMediumRTFReport(const TMedium &medium, TPrintfStringStream &stream, bool tabbed);
// The spreadsheet title (IDS_MEDIUMBIFFTITLE+0) in row 0 and the six column
// titles in row 1, from the column on.
void WriteMediumBiffHeader(TClipboardStream &clipboard, qint16 column);
// The six values in the current row from the column on.
void WriteMediumBiffRow(const TMedium &medium, TClipboardStream &clipboard, qint16 column);

// Adds the report templates of the medium to the string table.
void RegisterMediumReportTexts();
