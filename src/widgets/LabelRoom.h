#pragma once

class QFontMetrics;
class QLabel;

// The accents of Hungarian capitals (Ö, Ü, Ő, Ű, Á) stand above the ascent
// of many desktop fonts (DejaVu Sans at 12 px: two pixels), so a label one
// line tall, as a layout gives it, cuts their tops. Every label gets that
// room above its text, and keeps it when its font changes.

// The capitals whose accents reach highest.
extern const char16_t AccentedCapitals[];

// How far the accents of the capitals stand above the font's ascent, in
// pixels; 0 when the ascent holds them.
int AccentRoom(const QFontMetrics &metrics);

// Gives a label the room its font needs above its text, unless its height
// is fixed or its top margin is its own; a label that no layout places
// grows to the height of its lines and their accents.
void GiveAccentRoom(QLabel &label);

// Every label of the application gets its room as it is first shown and
// whenever its font changes; installing twice installs once.
void InstallAccentRoomForLabels();

// A wrapped label in a grid cell that spans columns is given only one line's
// height by its layout; kept, it asks for the height its lines take at the
// width it gets, each time it is resized.
void KeepWrappedLines(QLabel &label);
