// A field set from the room dialog's design data, its bill-of-materials
// line and its rows in the room report and the spreadsheet export.

#include "FloorHeatingField.h"

#include "core/ClipboardStream.h"
#include "core/FloatFormat.h"
#include "core/ItemDictionary.h"
#include "core/KeyedTexts.h"
#include "core/Languages.h"
#include "core/ProgramState.h"
#include "devicedb/items/FloorHeatingDBItem.h"
#include "model/usedmaterial/UsedMaterial.h"
#include "storage/ProgramOptions.h"

#include <cmath>

namespace {

QString FieldRowDigits(float value, int digits)
{
    return UserFloatToStrF(value, ffGeneral, digits, 0);
}

QString FieldRowWhole(float value)
{
    return UserFloatToStrF(value, ffFixed, 15, 0);
}

// The row definition with the cells' right edges (twips, those of the
// template's head), then the paragraph of the cells.
void FieldRowOpen(TClipboardStream &target, std::initializer_list<int> edges)
{
    QString row = QStringLiteral("\\trowd\\trgaph71\\trleft-71\\trkeep ");
    for (int edge : edges)
        row += QStringLiteral("\\cellx%1").arg(edge);
    target.RtfPart.WriteText(row + QStringLiteral("\r\n\\pard\\plain \\intbl\\f4\\fs20\\lang1038 "));
}

} // namespace

void FloorHeatingField::SetData(const FloorHeatDBItem &item, const QString &surfaceName, float r, qint16 distance,
                                qint16 zoneIndex, float area, const FloorHeatDesignData &design, qint16 usage,
                                qint16 fieldID)
{
    Type = item.ItemName.GetText();
    SurfaceName = surfaceName;
    R = r;
    Distance = distance;
    ZoneIndex = zoneIndex;
    A = area;
    Usage = usage;
    FieldID = fieldID;
    UsedArea = 0;
    IsWallHeating = item.IsWallHeating() ? 1 : 0;
    Heating.ForwardTemperature = float(design.ThetaV);
    Heating.BackwardTemperature = float(design.ThetaR);
    Heating.OversideTemperature = float(design.ThetaU);
    Oversidek = float(design.Uu);
    HasHeatingCorrection = design.DemandCorrection ? 1 : 0;
    HastfLimit = design.Limit ? 1 : 0;
    Heating.tfLimit = float(design.ThetaFmax);
    Cooling.ForwardTemperature = float(design.ThetaVc);
    Cooling.BackwardTemperature = float(design.ThetaRc);
    Cooling.OversideTemperature = float(design.ThetaUc);
    Cooling.tfLimit = float(design.ThetaFmin);
    const int k = item.FindDistanceIndex(Distance);
    if (k < 0)
        return;
    CalculateSpecificOutput(item, float(design.ThetaI), float(design.ThetaIc), k);
    CalculatePower(item, float(design.ThetaI), k);
}

bool FloorHeatingField::SetPanelData(const FloorHeatDBItem &item, const QString &surfaceName, float r,
                                     qint16 zoneIndex, float sizeX, float sizeY, qint16 count,
                                     const FloorHeatDesignData &design, qint16 usage, qint16 fieldID)
{
    const TableSizeType *entry = item.FindTableSize(FormatTableSizeName(sizeX, sizeY));
    if (!entry)
        return false;
    TableSizex = entry->x;
    TableSizey = entry->y;
    NumOfTables = count;
    SetData(item, surfaceName, r, entry->Distance, zoneIndex, entry->x * entry->y * float(count), design, usage,
            fieldID);
    return true;
}

std::unique_ptr<TUsedMaterialItem> FloorHeatingField::GetUsedMaterial() const
{
    if (A <= UsedArea)
        return nullptr;
    const QString type = TranslateText(Type);
    const QString name = type + QStringLiteral("(d=") + QString::number(Distance) + QStringLiteral("mm)");
    if (HasTableSize())
        return std::make_unique<TUsedMaterialItem>(9, name + QLatin1Char(' ') + FormatTableSizeName(TableSizex, TableSizey),
                                                   type, float(NumOfTables), Tr(QStringLiteral("IDS_NUMBEROFPIECES")));
    return std::make_unique<TUsedMaterialItem>(9, name, type, A - UsedArea, Tr(QStringLiteral("IDS_SURFACEDIMENSION")));
}

void FloorHeatingField::AddUsedMaterial(TUsedMaterial &list) const
{
    const std::unique_ptr<TUsedMaterialItem> line = GetUsedMaterial();
    if (line && list.AddItem(*line))
        list.SetLastItemEstimateCode(GetEstimateCode());
}

void FloorHeatingField::WriteRTFRow(TClipboardStream &rtf, int rowIndex) const
{
    if (rowIndex == 0)
        rtf.WriteRtfTemplate(QStringLiteral("FloorHeatingTable"), QString());
    FieldRowOpen(rtf, {1660, 3002, 3703, 4404, 5105, 5914, 6455, 6996, 7537, 8346, 9155});
    rtf.RtfPart.WriteText(QStringLiteral("\\ql\\fs20 "));
    rtf.WriteCell(TranslateText(Type));
    rtf.WriteCell(TranslateText(SurfaceName));
    rtf.RtfPart.WriteText(QStringLiteral("\\qr\\fs20 "));
    rtf.WriteCell(QString::number(Distance));
    rtf.WriteCell(FieldRowDigits(A, 5));
    rtf.WriteCell(FieldRowDigits(UsedArea, 5));
    rtf.WriteCell(FieldRowWhole(Heating.Power));
    rtf.WriteCell(FieldRowDigits(Heating.ForwardTemperature, 3));
    rtf.WriteCell(FieldRowDigits(Heating.BackwardTemperature, 3));
    rtf.WriteCell(FieldRowDigits(Heating.SurfaceTemperature, 3));
    rtf.WriteCell(FieldRowWhole(Heating.OversidePower));
    rtf.WriteCell(FieldRowWhole(Heating.Power + Heating.OversidePower));
    rtf.EndRow();
}

void FloorHeatingField::WriteRTFRow2(TClipboardStream &rtf, const QString &roomName) const
{
    if (rtf.RtfHeaderPending) {
        rtf.WriteRtfTemplate(QStringLiteral("FloorHeating2Table"), QString());
        rtf.RtfHeaderPending = false;
    }
    FieldRowOpen(rtf, {1510, 3170, 4512, 5213, 5914, 6723, 7264, 7805, 8346, 9155});
    rtf.RtfPart.WriteText(QStringLiteral("\\ql\\fs20 "));
    rtf.WriteCell(TranslateFreeText(roomName));
    rtf.WriteCell(TranslateText(Type));
    rtf.WriteCell(TranslateText(SurfaceName));
    rtf.RtfPart.WriteText(QStringLiteral("\\qr\\fs20 "));
    rtf.WriteCell(QString::number(Distance));
    rtf.WriteCell(FieldRowDigits(A, 5));
    rtf.WriteCell(FieldRowWhole(Heating.Power));
    rtf.WriteCell(FieldRowDigits(Heating.ForwardTemperature, 3));
    rtf.WriteCell(FieldRowDigits(Heating.BackwardTemperature, 3));
    rtf.WriteCell(FieldRowDigits(Heating.SurfaceTemperature, 3));
    rtf.WriteCell(FieldRowWhole(Heating.Power + Heating.OversidePower));
    rtf.EndRow();
}

void FloorHeatingField::WriteBiffRow(TClipboardStream &clipboard, qint16 firstColumn, const QString &roomName) const
{
    const TProgramOptions *options = Program().ProgramOptions;
    if (options && options->RoomExcelFirstCol) {
        clipboard.SetExcelColumn(0);
        clipboard.AddExcelText(TranslateFreeText(roomName));
    }
    clipboard.SetExcelColumn(firstColumn);
    clipboard.AddExcelText(TranslateText(Type));
    clipboard.AddExcelText(TranslateText(SurfaceName));
    for (float v : {float(Distance), A, UsedArea, Heating.Power, Length, Heating.ForwardTemperature,
                    Heating.BackwardTemperature, R, Heating.q})
        clipboard.AddExcelNumber(v);
    clipboard.AddExcelText(ZoneIndex < 0 ? QString() : Tr(QStringLiteral("IDS_FHZONETYPE+") + QString::number(ZoneIndex)));
    for (float v : {Heating.SurfaceTemperature, Heating.OversideTemperature, Oversidek, Heating.OversidePower,
                    Heating.Power + Heating.OversidePower})
        clipboard.AddExcelNumber(v);
    clipboard.NextExcelRow();
}
