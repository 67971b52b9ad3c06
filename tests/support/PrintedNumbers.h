#pragma once

#include <QString>
#include <QStringList>

// The numbers of a printed text whose decimal separator is not the
// language's. A number is a run of digits, a separator and digits that is
// not part of a longer run of such groups: a date ("2026.12.30."), a
// section or list number ("1.2.3"), a grouping of digits ("1,2,3") never
// counts, nor the program's version in the footer's program line
// ("8.01 (2026. 12. 30.)").

// Numbers written with a decimal point ("0.238"): none may stand in a
// Hungarian text.
QStringList PointDecimalNumbers(const QString &text);
// Numbers written with a decimal comma ("0,238"): none may stand in an
// English text.
QStringList CommaDecimalNumbers(const QString &text);

// Fails the test for each number of a document's text whose separator is
// not the document language's (Hungarian: no point; English: no comma);
// checks nothing for a language the program has no number form for.
void ExpectTheDocumentLanguagesSeparator(const QString &text);
