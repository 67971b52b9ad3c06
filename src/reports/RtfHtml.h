#pragma once

#include <QString>

// The program's own RTF text (reports, warnings, system reports) as HTML for
// a rich-text view on screen: paragraphs and line breaks, bold, italic,
// superscript and subscript, tabs, table cells and rows; the font, colour
// and style tables and every other destination group are left out. \'hh
// bytes are taken in code page 1250, \uN as the character.
QString RtfToHtml(const QString &rtf);
// The same as plain text, one paragraph a line (tests and the clipboard).
QString RtfToPlainText(const QString &rtf);
// Whether the RTF text shows anything: some text outside the tables of the
// header.
bool RtfHasText(const QString &rtf);
