// The field's list cells.

#include "FloorHeatingField.h"

#include "core/ColorTags.h"
#include "core/ItemDictionary.h"
#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "reports/columns/ColumnRows.h"
#include "reports/columns/CellFormat.h"

QString FloorHeatingField::GetColumnText(const TListHeaderFormatCol &column) const
{
    const auto value = [&](float v) { return FormatValue(column, v); };
    // Heating/cooling cells show 0 for a mode the field does not use.
    const auto modes = [&](float heating, float cooling) {
        return value((Usage & 1) ? heating : 0.0f) + QLatin1Char('/') + value((Usage & 2) ? cooling : 0.0f);
    };
    const auto notElectric = [&](const std::function<QString()> &text) {
        return IsElectric() ? QStringLiteral("-") : text();
    };
    switch (column.ID) {
    case 1:
        return TranslateText(Type);
    case 2:
        return TranslateText(SurfaceName);
    case 3:
        return Distance == 0 ? QString() : FormatInteger(column, Distance);
    case 4:
        return value(A);
    case 5:
        return value(Heating.Power) + QLatin1Char('/') + value(Cooling.Power);
    case 6:
        return notElectric([&] { return value(Length); });
    case 7:
        return notElectric([&] { return modes(Heating.ForwardTemperature, Cooling.ForwardTemperature); });
    case 8:
        return notElectric([&] { return modes(Heating.BackwardTemperature, Cooling.BackwardTemperature); });
    case 9:
        return value(R);
    case 10:
        return modes(Heating.q, Cooling.q);
    case 11:
        if (ZoneIndex < 0 || IsWallHeating != 0)
            return QString();
        return Tr(QStringLiteral("IDS_FHZONETYPE+") + QString::number(ZoneIndex));
    case 12: {
        const bool red = (Usage & 1) && !CheckSurfaceTemperature(Heating.SurfaceTemperature);
        return (red ? QStringLiteral("\\red ") : QString()) +
               modes(Heating.SurfaceTemperature, Cooling.SurfaceTemperature);
    }
    case 13:
        return modes(Heating.OversideTemperature, Cooling.OversideTemperature);
    case 14:
        return value(Oversidek);
    case 15:
        return modes(Heating.OversidePower, Cooling.OversidePower);
    case 16:
        return modes(Heating.Power + Heating.OversidePower, Cooling.Power + Cooling.OversidePower);
    case 17:
        return (A < UsedArea ? QStringLiteral("\\red ") : QString()) + value(UsedArea);
    case 23:
        return FormatInteger(column, qint16(FieldID + 1));
    case 24:
        return value(HeatingCorrection);
    case 25: {
        const QString size = GetTableSizeText();
        if (size.isEmpty() || NumOfTables < 2)
            return size;
        return QString::number(NumOfTables) + QLatin1Char(' ') + Tr(QStringLiteral("IDS_NUMBEROFPIECES")) + size;
    }
    default:
        return QString();
    }
}

bool FloorHeatingField::GetPlainColumnText(const TListHeaderFormatCol &column, QString &text) const
{
    if (column.ID >= 200)
        return false;
    text = StripColorPrefix(GetColumnText(column));
    return true;
}

void FloorHeatingField::FillListItem(TListItem &row, const TListHeaderFormat *format)
{
    if (!format)
        return;
    FillColumnRow(row, format, [&](const TListHeaderFormatCol &column) { return GetColumnText(column); });
}
