/*
 * Checks the consumption table that TEnergyConsumption writes into a report, as formatted text and
 * as plain text. Three rows and hand-set totals go in, and the output is searched for rounded
 * quantities, total lines and subscripts. The builtin language and the report templates are set up
 * first, because the rows take their words from language texts.
 */
#include "energy/systems/EnergyConsumption.h"

#include "core/BuiltinLanguage.h"
#include "core/PrintfStringStream.h"
#include "core/ProgramState.h"

#include <gtest/gtest.h>

TEST(ConsumptionReport, TableRowsAndSpecificTotals)
{
    ScopedProgramState state;
    EnsureBuiltinLanguage(Languages());
    RegisterConsumptionReportTemplates();
    TEnergyConsumption c;
    c.AddTableItem(7, 320.4f, 1, TConsumptionTableItem::AuxiliaryEnergy);
    c.AddTableItem(2, 12345.6f, 0.9f, 0);
    c.AddTableItem(11, 800, 1, TConsumptionTableItem::Produced | TConsumptionTableItem::CreditedToNetwork);
    // One printed total is the sum of the first two figures: 101.255 + 12.5 = 113.755. Both lie on
    // a rounding border that float cannot hold exactly, so the checks accept either neighbour.
    c.Totals = {101.255f, 12.5f, 21.0f};
    TPrintfStringStream stream;
    c.WriteTableReport(stream, QStringLiteral("F"));
    const QString text = stream.Text();
    EXPECT_TRUE(text.contains(Tr(QStringLiteral("ID_CONSUMPTIONTABLEITEM1")))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("#ID_CONSUMPTIONTABLEITEM")));
    EXPECT_TRUE(text.contains(QLatin1String("W{\\sub F,v")));
    EXPECT_TRUE(text.contains(QLatin1String("320\\tab kWh/a")));
    EXPECT_TRUE(text.contains(QLatin1String("12346\\tab kWh/a")));
    EXPECT_TRUE(text.contains(QLatin1String("E{\\sub F,nren,fajl}")));
    EXPECT_TRUE(text.contains(QLatin1String("101.25\\tab")) || text.contains(QLatin1String("101.26\\tab")));
    EXPECT_TRUE(text.contains(QLatin1String("113.75\\tab")) || text.contains(QLatin1String("113.76\\tab")));
    EXPECT_TRUE(text.contains(QLatin1String("21.00\\tab kgCO")));
    const QString produced = Tr(QStringLiteral("IDS_ENERGYSOURCECATEGORIES+11")) + QStringLiteral(", ") +
                             Tr(QStringLiteral("IDS_ENERGYSOURCEFLAGS+2")) + QStringLiteral(", ") +
                             Tr(QStringLiteral("IDS_ENERGYSOURCEFLAGS+16"));
    TPrintfStringStream plain;
    plain.PlainText = true;
    c.TableItems[2].WriteReportRow(plain, QString());
    EXPECT_TRUE(plain.Text().contains(produced)) << plain.Text().toStdString();

    TPrintfStringStream unprefixed;
    // An empty prefix must also drop the comma after it, giving "nren,fajl" and not ",nren,fajl".
    c.WriteTableReport(unprefixed, QString());
    EXPECT_TRUE(unprefixed.Text().contains(QLatin1String("E{\\sub nren,fajl}")));
}
