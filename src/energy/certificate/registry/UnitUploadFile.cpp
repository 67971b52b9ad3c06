#include "UnitUploadFile.h"

#include "UploadRequest.h"

#include "energy/certificate/ETZone.h"
#include "platform/Xml.h"

bool WriteUnitUploadFile(const TETZone &unit, Building &building, TDataModuleForm *project,
                         const TZoneCalcContext &context, const UnitUploadInputs &inputs, const QString &fileName,
                         QString *error, QStringList *warnings)
{
    UploadRequestSource source = UploadRequestSourceOf(unit, building);
    AddUnitResults(source, unit, building, project, context);
    source.CompactRenovationMode = inputs.CompactRenovationMode;
    source.PhotoJpeg = inputs.PhotoJpeg;
    source.CalculationPdf = inputs.CalculationPdf;
    XmlDocument document;
    BuildUploadRequest(document, source, warnings);
    return SaveUploadRequest(document, fileName, error);
}
