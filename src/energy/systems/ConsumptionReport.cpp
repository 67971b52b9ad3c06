// The RTF consumption table of the 2023 rules: the category rows of a
// consumption record and its specific totals.
#include "EnergyConsumption.h"
#include "EnergyItem.h"

#include "core/Languages.h"
#include "core/PrintfStringStream.h"
#include "core/StringResources.h"

namespace {

// RTF readers ignore line breaks in the source, so this only splits the file into lines; the
// visible paragraph end is \par.
const QString ConsumptionCrLf = QStringLiteral("\r\n");

// With end false the paragraph stays open, so that the value resource written next lands on the
// same line and closes it with its own \par.
QString ConsumptionLine(const QString &body, bool end)
{
    // \tqr applies only to the tab stop after it: the equation starts at 2600, the number ends
    // flush at 4200 and the unit begins at 4300.
    return QStringLiteral("\\pard\\plain \\s32\\sb60\\f4\\fs20\\lang1038\\tx2600\\tqr\\tx4200\\tx4300 ") + body +
           (end ? QStringLiteral("\\par ") + ConsumptionCrLf : QString());
}

} // namespace

void RegisterConsumptionReportTemplates()
{
    const QString par = QStringLiteral("\\par ") + ConsumptionCrLf;
    const QString perArea = QStringLiteral(" kWh/m\\u178?a") + par;
    // Auxiliary row: W with the prefix and "vég", then its yearly value.
    RegisterStringResource(3960, ConsumptionLine(QStringLiteral("#ID_CONSUMPTIONTABLEITEM3#:\\tab W{\\sub %svég} ="), false));
    RegisterStringResource(3961, QStringLiteral("\\tab %.0f\\tab kWh/a") + par);
    // Carrier row: E with the prefix and "vég", the value, then the category.
    RegisterStringResource(3962, ConsumptionLine(QStringLiteral("#ID_CONSUMPTIONTABLEITEM4#:\\tab E{\\sub %svég} ="), false));
    // No \par here: the category text of 3964 follows on the same line and ends it.
    RegisterStringResource(3963, QStringLiteral("\\tab %.0f\\tab kWh/a"));
    RegisterStringResource(3964, QStringLiteral(" (%s)") + par);
    RegisterStringResource(3965, ConsumptionLine(QStringLiteral("#ID_CONSUMPTIONTABLEITEM5#:\\tab E{\\sub %snren,fajl} ="), false));
    RegisterStringResource(3966, QStringLiteral("\\tab %.2f\\tab") + perArea);
    RegisterStringResource(3967, ConsumptionLine(QStringLiteral("#ID_CONSUMPTIONTABLEITEM6#:\\tab E{\\sub %sren,fajl} ="), false));
    RegisterStringResource(3968, QStringLiteral("\\tab %.2f\\tab") + perArea);
    RegisterStringResource(3969, ConsumptionLine(QStringLiteral("#ID_CONSUMPTIONTABLEITEM7#:\\tab E{\\sub %stot,fajl} ="), false));
    RegisterStringResource(3970, QStringLiteral("\\tab %.2f\\tab") + perArea);
    RegisterStringResource(3971, ConsumptionLine(QStringLiteral("#ID_CONSUMPTIONTABLEITEM8#:\\tab E{\\sub %sCO2,fajl} ="), false));
    RegisterStringResource(3972, QStringLiteral("\\tab %.2f\\tab kgCO{\\sub 2}/m\\u178?a") + par);
    RegisterStringResource(3973, QStringLiteral("\\pard\\plain \\s31\\sb180\\f4\\fs20\\lang1038{\\b #ID_CONSUMPTIONTABLEITEM1#}") + par);
    RegisterStringResource(3974, QStringLiteral("\\pard\\plain \\s31\\sb120\\f4\\fs20\\lang1038{\\b #ID_CONSUMPTIONTABLEITEM2#}") + par);
}

// Writes the pieces of one line in order, label, value and category, since each resource continues
// the paragraph that the one before left open.
void TConsumptionTableItem::WriteReportRow(TPrintfStringStream &stream, const QString &prefix) const
{
    // An auxiliary row is complete after its value, because 3961 already ends the paragraph, so no
    // category may follow.
    if (Flags & AuxiliaryEnergy) {
        stream.WriteResourceText(3960, prefix);
        stream.WriteResourceFloat(3961, true, Consumption);
        return;
    }
    stream.WriteResourceText(3962, prefix);
    stream.WriteResourceFloat(3963, true, Consumption);
    QString category = Tr(QStringLiteral("IDS_ENERGYSOURCECATEGORIES+%1").arg(ID));
    // The text key holds the bit's value and not its position: Flags 6 appends the texts of 2 and
    // 4. Bit 0 is never named.
    for (int bit = 1; bit < 16; ++bit) {
        const int value = 1 << bit;
        if (Flags & value)
            category += QStringLiteral(", ") + Tr(QStringLiteral("IDS_ENERGYSOURCEFLAGS+%1").arg(value));
    }
    stream.WriteResourceText(3964, category);
}

void TEnergyConsumption::WriteTableReport(TPrintfStringStream &stream, const QString &prefix) const
{
    stream.WriteResource(3973);
    // The comma joins the prefix to the fixed subscript, so "a" gives "a,vég", while an empty
    // prefix leaves "vég" without a stray comma.
    const QString sub = prefix.isEmpty() ? prefix : prefix + QLatin1Char(',');
    for (const TConsumptionTableItem &item : TableItems)
        item.WriteReportRow(stream, sub);
    stream.WriteResource(3974);
    stream.WriteResourceText(3965, sub);
    stream.WriteResourceFloat(3966, true, Totals[0]);
    stream.WriteResourceText(3967, sub);
    stream.WriteResourceFloat(3968, true, Totals[1]);
    stream.WriteResourceText(3969, sub);
    // The total is formed here from the first two entries: 120 and 30 print as 150.00. Entry 2 is
    // the CO2 figure and stays out of the sum.
    stream.WriteResourceFloat(3970, true, Totals[0] + Totals[1]);
    stream.WriteResourceText(3971, sub);
    stream.WriteResourceFloat(3972, true, Totals[2]);
}
