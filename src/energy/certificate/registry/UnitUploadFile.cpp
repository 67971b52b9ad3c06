#include "UnitUploadFile.h"

#include "UploadRequest.h"

#include "core/Languages.h"
#include "core/SafeFormat.h"
#include "energy/certificate/ETZone.h"
#include "platform/Xml.h"

bool WriteUnitUploadFile(const TETZone &unit, Building &building, TDataModuleForm *project,
                         const TZoneCalcContext &context, const UnitUploadInputs &inputs, const QString &fileName,
                         QString *error, QStringList *warnings)
{
    // The registry takes no certificate without its requirement or its
    // class: a file with a requirement of 0, or from a system that lacks a
    // choice, would carry a class the unit does not have.
    // Nor one whose renovation variants lack a system's figures.
    if (!unit.HasClass(0) || !unit.HasAllFigures()) {
        if (error)
            *error = unit.GapLines([](const QString &f, const QList<FormatArg> &a) { return SafeFormat(f, a); })
                         .join(QLatin1Char('\n'));
        return false;
    }
    UploadRequestSource source = UploadRequestSourceOf(unit, building);
    AddUnitResults(source, unit, building, project, context);
    source.CompactRenovationMode = inputs.CompactRenovationMode;
    source.PhotoJpeg = inputs.PhotoJpeg;
    source.CalculationPdf = inputs.CalculationPdf;
    XmlDocument document;
    BuildUploadRequest(document, source, warnings);
    return SaveUploadRequest(document, fileName, error);
}
