#pragma once

#include <QString>
#include <QStringList>

// The "whole text" of a list of lines, as the stored string lists and the
// registry's text lists keep it: every line followed by CR LF.
QString StringsToText(const QStringList &lines);

// Splits a whole text back into lines at CR LF, CR or LF; a final line break
// does not start another line.
QStringList TextToStrings(const QString &text);
