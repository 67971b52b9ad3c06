#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class Building;
class TDataModuleForm;
class TETZone;
struct TZoneCalcContext;

// What the registry upload file of a calculated unit takes besides the unit
// and its building.
struct UnitUploadInputs {
    // The calculation report as PDF, already followed by the building's
    // attached PDF files.
    QByteArray CalculationPdf;
    // The printing option of compact renovation documentation.
    qint32 CompactRenovationMode = 0;
    // The JPEG bytes (reduced to the registry's size) of a picture file;
    // none for a picture that does not load.
    std::function<QByteArray(const QString &fileName)> PhotoJpeg;
};

// Builds the upload request of the unit from its last calculation (the
// context that calculation left) and writes it to the file: the file is
// written whole or not at all, an existing one is replaced only when the
// new one is complete. False, with the reason in error, when it cannot be
// written. The writers' remarks (code values past their tables, pictures
// that did not load) go to warnings.
bool WriteUnitUploadFile(const TETZone &unit, Building &building, TDataModuleForm *project,
                         const TZoneCalcContext &context, const UnitUploadInputs &inputs, const QString &fileName,
                         QString *error, QStringList *warnings);
