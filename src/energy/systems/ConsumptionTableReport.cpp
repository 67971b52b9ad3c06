#include "ConsumptionTableReport.h"

#include "EnergyConsumption.h"

#include "core/Languages.h"
#include "core/PrintfStringStream.h"
#include "core/StringResources.h"

namespace {

enum : int {
    TableAuxLabel = 3960,
    TableAuxValue = 3961,
    TableRowLabel = 3962,
    TableRowValue = 3963,
    TableRowCategory = 3964,
    TableTotals = 3965, // label and value pairs 3965 to 3972
    TableHeading = 3973,
    TableTotalsHeading = 3974,
};

void RegisterConsumptionTableTexts()
{
    static const bool registered = [] {
        const QString row = QStringLiteral("\\pard\\plain \\s32\\sa90\\f4\\fs20\\lang1038\\tqr\\tx1412\\tx1484\\tx2400 ");
        const QString par = QStringLiteral("\\par \r\n");
        const QString heading = QStringLiteral("\\pard\\plain \\s32\\sb140\\f4\\fs20\\lang1038{\\b ");
        RegisterStringResource(TableHeading, heading + QStringLiteral("#ID_CONSUMPTIONTABLEITEM1#}") + par);
        RegisterStringResource(TableTotalsHeading, heading + QStringLiteral("#ID_CONSUMPTIONTABLEITEM2#}") + par);
        RegisterStringResource(TableAuxLabel, row + QStringLiteral("W{\\sub %svég}:\\tab "));
        RegisterStringResource(TableAuxValue, QStringLiteral("%.0f\\tab kWh/a\\tab (#ID_CONSUMPTIONTABLEITEM3#)") + par);
        RegisterStringResource(TableRowLabel, row + QStringLiteral("E{\\sub %svég}:\\tab "));
        RegisterStringResource(TableRowValue, QStringLiteral("%.0f\\tab kWh/a\\tab "));
        RegisterStringResource(TableRowCategory, QStringLiteral("(%s)") + par);
        const char *const subscripts[4] = {"nren,fajl", "ren,fajl", "tot,fajl", "CO2,fajl"};
        const char *const units[4] = {"kWh/m{\\super 2}a", "kWh/m{\\super 2}a", "kWh/m{\\super 2}a",
                                      "kgCO{\\sub 2}/m{\\super 2}a"};
        for (int i = 0; i < 4; ++i) {
            RegisterStringResource(TableTotals + 2 * i,
                                   row + QStringLiteral("E{\\sub %s") + QString::fromLatin1(subscripts[i]) +
                                       QStringLiteral("}:\\tab "));
            RegisterStringResource(TableTotals + 2 * i + 1, QStringLiteral("%.2f\\tab ") +
                                                                QString::fromLatin1(units[i]) +
                                                                QStringLiteral("\\tab (#ID_CONSUMPTIONTABLEITEM") +
                                                                QString::number(5 + i) + QStringLiteral("#)") + par);
        }
        return true;
    }();
    (void)registered;
}

} // namespace

void WriteConsumptionTableReport(const TEnergyConsumption &consumption, TPrintfStringStream &stream,
                                 const QString &prefix)
{
    RegisterConsumptionTableTexts();
    const QString label = prefix.isEmpty() ? prefix : prefix + QLatin1Char(',');
    stream.WriteResource(TableHeading);
    for (const TConsumptionTableItem &item : consumption.TableItems) {
        if (item.Flags & TConsumptionTableItem::AuxiliaryEnergy) {
            stream.WriteResourceText(TableAuxLabel, label);
            stream.WriteResourceFloat(TableAuxValue, true, item.Consumption);
            continue;
        }
        stream.WriteResourceText(TableRowLabel, label);
        stream.WriteResourceFloat(TableRowValue, true, item.Consumption);
        QString category =
            Languages().GetLanguageText(QStringLiteral("IDS_ENERGYSOURCECATEGORIES+") + QString::number(item.ID));
        for (int bit = 2; bit <= 0x4000; bit <<= 1)
            if (item.Flags & bit)
                category += QStringLiteral(", ") +
                            Languages().GetLanguageText(QStringLiteral("IDS_ENERGYSOURCEFLAGS+") + QString::number(bit));
        stream.WriteResourceText(TableRowCategory, category);
    }
    stream.WriteResource(TableTotalsHeading);
    const float totals[4] = {consumption.GetTotal(0), consumption.GetTotal(1),
                             consumption.GetTotal(0) + consumption.GetTotal(1), consumption.GetTotal(2)};
    for (int i = 0; i < 4; ++i) {
        stream.WriteResourceText(TableTotals + 2 * i, label);
        stream.WriteResourceFloat(TableTotals + 2 * i + 1, true, totals[i]);
    }
}
