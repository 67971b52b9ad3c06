#pragma once

#include <QString>

#include <array>

class Building;
class TProjektData;

// Steps of the certificate wizard that do not need its window.

// The structure types the document's diagram choice offers, in the list's
// order.
constexpr std::array<qint16, 15> CertificatePanelTypeCodes{0, 1, 18, 19, 2, 26, 3, 4, 5, 6, 7, 8, 9, 25, 33};

// The older rules' calculation modes the building's own settings fix: bit 1
// the detailed solar gains (ETFlags 2), bit 2 the degree hours from the
// temperature difference (HCalcMode 1 above 8 K, or HCalcMode 2). Bit 0 (the
// thermal bridges) is the user's and stays.
void DeriveCertificateCalcModes(Building &building);

// The empty documentation texts of a certificate building from the project
// data: the building, client and certifier blocks (each line followed by a
// line break) and the date.
void FillCertificateDocumentation(Building &building, const TProjektData &data);

// The name a chosen file is kept under: the full path when asked for,
// otherwise relative to the project's folder in the stored form's backslash
// notation ("fotó.jpg", "képek\fotó.jpg", "..\fotó.jpg"); a file the folder
// cannot reach keeps its full path.
QString CertificateStoredFileName(const QString &file, const QString &projectFolder, bool fullPath);
