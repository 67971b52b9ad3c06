/*
 * Writes a consumption record as RTF lines, with templates that it registers itself on first use.
 * The writer walks the table rows first and then the four specific totals, sending a label
 * resource and a value resource for each line. Both halves share the resource numbers of the enum,
 * so the order of the registered pieces and the order of the write calls have to agree.
 */
#include "ConsumptionTableReport.h"

#include "EnergyConsumption.h"

#include "core/Languages.h"
#include "core/PrintfStringStream.h"
#include "core/StringResources.h"

namespace {

// Labels end in an open paragraph and the last piece of a line closes it. A new number must not
// fall into 3965 to 3972, which are computed from ConsTableTotals and not named one by one.
enum : int {
    ConsTableAuxLabel = 3960,
    ConsTableAuxValue = 3961,
    ConsTableRowLabel = 3962,
    ConsTableRowValue = 3963,
    ConsTableRowCategory = 3964,
    ConsTableTotals = 3965, // label and value pairs 3965 to 3972
    ConsTableHeading = 3973,
    ConsTableTotalsHeading = 3974,
};

void RegisterConsumptionTableTexts()
{
    // The static initializer runs the registration on the first call and skips it on later ones,
    // so each report can call this function freely.
    static const bool registered = [] {
        // The first tab stop is right-aligned, so numbers end flush at 1412; the unit starts at
        // 1484 and the bracketed text at 2400.
        const QString row = QStringLiteral("\\pard\\plain \\s32\\sa90\\f4\\fs20\\lang1038\\tqr\\tx1412\\tx1484\\tx2400 ");
        const QString par = QStringLiteral("\\par \r\n");
        const QString heading = QStringLiteral("\\pard\\plain \\s32\\sb140\\f4\\fs20\\lang1038{\\b ");
        RegisterStringResource(ConsTableHeading, heading + QStringLiteral("#ID_CONSUMPTIONTABLEITEM1#}") + par);
        RegisterStringResource(ConsTableTotalsHeading, heading + QStringLiteral("#ID_CONSUMPTIONTABLEITEM2#}") + par);
        RegisterStringResource(ConsTableAuxLabel, row + QStringLiteral("W{\\sub %svég}:\\tab "));
        RegisterStringResource(ConsTableAuxValue, QStringLiteral("%.0f\\tab kWh/a\\tab (#ID_CONSUMPTIONTABLEITEM3#)") + par);
        RegisterStringResource(ConsTableRowLabel, row + QStringLiteral("E{\\sub %svég}:\\tab "));
        RegisterStringResource(ConsTableRowValue, QStringLiteral("%.0f\\tab kWh/a\\tab "));
        RegisterStringResource(ConsTableRowCategory, QStringLiteral("(%s)") + par);
        // Plain ASCII only, as fromLatin1 would turn each byte of a UTF-8 letter into a character
        // of its own.
        const char *const subscripts[4] = {"nren,fajl", "ren,fajl", "tot,fajl", "CO2,fajl"};
        const char *const units[4] = {"kWh/m{\\super 2}a", "kWh/m{\\super 2}a", "kWh/m{\\super 2}a",
                                      "kgCO{\\sub 2}/m{\\super 2}a"};
        // Pairs are laid out by index: i = 0 gives label 3965, value 3966 and text item 5, i = 3
        // gives 3971, 3972 and item 8.
        for (int i = 0; i < 4; ++i) {
            RegisterStringResource(ConsTableTotals + 2 * i,
                                   row + QStringLiteral("E{\\sub %s") + QString::fromLatin1(subscripts[i]) +
                                       QStringLiteral("}:\\tab "));
            RegisterStringResource(ConsTableTotals + 2 * i + 1, QStringLiteral("%.2f\\tab ") +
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
    // Has to come before the first write, which looks the templates up by number.
    RegisterConsumptionTableTexts();
    const QString label = prefix.isEmpty() ? prefix : prefix + QLatin1Char(',');
    stream.WriteResource(ConsTableHeading);
    for (const TConsumptionTableItem &item : consumption.TableItems) {
        if (item.Flags & TConsumptionTableItem::AuxiliaryEnergy) {
            stream.WriteResourceText(ConsTableAuxLabel, label);
            stream.WriteResourceFloat(ConsTableAuxValue, true, item.Consumption);
            // The auxiliary value template already holds its text and the \par, so the row is
            // finished here.
            continue;
        }
        stream.WriteResourceText(ConsTableRowLabel, label);
        stream.WriteResourceFloat(ConsTableRowValue, true, item.Consumption);
        QString category =
            Languages().GetLanguageText(QStringLiteral("IDS_ENERGYSOURCECATEGORIES+") + QString::number(item.ID));
        // Runs over the values 2 to 16384 and uses each as the text key, so Flags 10 adds the
        // texts of 2 and 8 in that order.
        for (int bit = 2; bit <= 0x4000; bit <<= 1)
            if (item.Flags & bit)
                category += QStringLiteral(", ") +
                            Languages().GetLanguageText(QStringLiteral("IDS_ENERGYSOURCEFLAGS+") + QString::number(bit));
        stream.WriteResourceText(ConsTableRowCategory, category);
    }
    stream.WriteResource(ConsTableTotalsHeading);
    // The order must match the subscripts and units used at registration: nren, ren, their sum,
    // then CO2. Totals 120 and 30 give 150 in the third place.
    const float totals[4] = {consumption.GetTotal(0), consumption.GetTotal(1),
                             consumption.GetTotal(0) + consumption.GetTotal(1), consumption.GetTotal(2)};
    for (int i = 0; i < 4; ++i) {
        stream.WriteResourceText(ConsTableTotals + 2 * i, label);
        stream.WriteResourceFloat(ConsTableTotals + 2 * i + 1, true, totals[i]);
    }
}
