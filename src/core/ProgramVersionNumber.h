#pragma once

#include <QString>

// The program's version as it is shown and written everywhere, from the
// build's project version: "8.01", the minor with two digits.
QString ProgramVersionNumber();
int ProgramVersionMajor();
int ProgramVersionMinor();

// The program's name and version as the certificate registry's files name
// the software: "Kalvend 8.01".
QString ProgramSoftwareName();
