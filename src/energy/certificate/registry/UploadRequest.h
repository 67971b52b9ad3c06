#pragma once

#include "energy/certificate/ETZone.h"
#include "model/tables/PanelVariation.h"
#include "energy/systems/EnergyConsumptionSumTable.h"
#include "model/buildings/PhotoAlbumItem.h"
#include "model/buildings/RenoDoc.h"
#include "model/buildings/RenoPassport.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <set>
#include <vector>

class Building;
class TDataModuleForm;
struct TZoneCalcContext;
class XmlDocument;
class XmlNode;

// The registry upload file of an energy certificate under the 2023 rules:
// the XML document the certifier hands in to the national registry. The
// program never contacts the registry; the document is written once, from a
// certification unit right after its calculation, and saved to a file.

// One row of the envelope summary the certification calculation collects:
// the unit's boundaries of one structure type and quality class, summed.
struct UploadEnvelopeRow {
    qint16 StructureType = 0; // 0 to 22, the registry's structure types
    qint16 Quality = 0;       // 0 "Bad" to 4 "Excellent"
    float Area = 0;           // m2
    float Measure = 0;        // the second measure, used without area
    float LossSum = 0;        // W/K

    // The coefficient over the area, else over the second measure, else 0.
    float MeanU() const;
};

// What the file is written from: the unit's results of its last
// calculation, its document data, and what the building adds.
struct UploadRequestSource {
    // The unit (its Flags, Symbol, envelope and requirement values and Doc);
    // its calculation results follow, per variant.
    TETZone Unit;
    // Totals per unit area of each variant's consumption: 0 non-renewable
    // primary energy (kWh/m2a), 2 CO2 emission (kg/m2a).
    std::array<std::array<float, 3>, 3> Totals{};
    TEnergyConsumptionSumTable SumTable;
    std::vector<UploadEnvelopeRow> Envelope;
    // The systems qualification of variant 0 by kind - 5: the calculated
    // and the reference (base) primary energy.
    std::array<float, 6> SystemActual{};
    std::array<float, 6> SystemBase{};
    // The unit's floor area (m2).
    float FloorArea = 0;
    // The unit's renovation rows and the building's proposals, and the
    // printing option of compact renovation documentation.
    std::vector<PanelRenovationItem> UnitRenovationItems;
    std::vector<PanelRenovationItem> BuildingProposals;
    qint32 CompactRenovationMode = 0;
    // The kinds (5 heating ... 10 production) of the systems the unit's
    // calculated variants use, the building's renovation documents and its
    // renovation passport.
    std::set<qint16> SystemKinds;
    QList<TRenoDoc> RenoDocs;
    TRenoPassport RenoPassport;
    // The building's photo album and the JPEG bytes (reduced to the
    // registry's size) of a picture file; no bytes for a picture that does
    // not load.
    QList<TPhotoAlbumItem> PhotoAlbum;
    std::function<QByteArray(const QString &fileName)> PhotoJpeg;
    // The calculation report as PDF, already followed by the building's
    // attached PDF files.
    QByteArray CalculationPdf;
    // The program's name and version (ProgramSoftwareName: "Kalvend 8.01").
    QString Software;
};

// The source as far as the unit's stored fields and its building give it:
// the unit with its document data, the kinds of the systems its variants
// use, the building's renovation proposals, renovation documents and
// passport and photo album, the program's name and version. The calculation's results (totals,
// sum table, envelope summary, systems qualification, the unit's renovation
// rows, floor area), the pictures' bytes and the calculation PDF are the
// caller's to add.
UploadRequestSource UploadRequestSourceOf(const TETZone &unit, const Building &building);
// Adds the results of the unit's last calculation: each variant's totals,
// the sum table, the envelope summary the calculation left in its context,
// the present state's systems qualification, the unit's floor area and its
// renovation rows.
void AddUnitResults(UploadRequestSource &source, const TETZone &unit, Building &building,
                    TDataModuleForm *project, const TZoneCalcContext &context);

// The registry's energy class of a ratio (the figure over 0.8 times its
// limit): "A+++" up to 0, ... "H" up to 5.0, "I" above.
QString RegistryEnergyClass(float ratio);
// 100 x value / limit to the nearest integer, halves away from zero, held
// within the 16-bit range.
qint16 RegistryPercentage(float value, float limit);
// The grade 0 ("Bad") to 4 ("Excellent") of a system kind's share of its
// base in percent: the number of the kind's four limits, in order, that are
// at least the share. -1 for a kind without limits.
qint16 RegistrySystemQuality(qint16 kind, float percent);
// The registry's quality names, "Bad" to "Excellent".
const RegistryCodeTable &RegistryQualityCodes();

// Fills the empty document with the upload request of the source. Code
// values past their tables leave their elements out, and each such case,
// like any other remark of the writers, is added to warnings.
void BuildUploadRequest(XmlDocument &document, const UploadRequestSource &source, QStringList *warnings);

// The document as the file's bytes: UTF-8 without byte-order mark, the
// declaration first; carriage returns and line feeds of texts as the
// character references "&#13;" and "&#10;", every blank of the texts kept.
QByteArray UploadRequestBytes(const XmlDocument &document);
// Writes those bytes to the file, created or truncated; false with the
// reason in error when it cannot be written.
bool SaveUploadRequest(const XmlDocument &document, const QString &fileName, QString *error);
