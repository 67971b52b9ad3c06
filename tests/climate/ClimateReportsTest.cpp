/*
 * Checks the RTF text written for a photovoltaic system, a collector and a bivalence result. The
 * report templates are registered before each test; the test then fills a result by hand, writes
 * it through a TPrintfStringStream and looks for the expected pieces with ExpectInOrder. No
 * calculation runs, so the numbers test only the formatting, the units and the choice of rows.
 */
#include "core/PrintfStringStream.h"
#include "core/ProgramState.h"
#include "climate/Bivalence.h"
#include "climate/ClimateReports.h"
#include "climate/Collector.h"
#include "climate/PVGIS.h"

#include <gtest/gtest.h>

// Without a loaded language the label markers stay as they are.

namespace {

class ClimateReportsTest : public ::testing::Test {
protected:
    ScopedProgramState m_programState;
    void SetUp() override { RegisterClimateReportTemplates(); }
    // Positions of the parts in the text, which must come in this order.
    static void ExpectInOrder(const QString &text, const QStringList &parts)
    {
        qsizetype at = 0;
        for (const QString &part : parts) {
            const qsizetype found = text.indexOf(part, at);
            ASSERT_GE(found, 0) << qPrintable(part) << "\n" << qPrintable(text);
            at = found + part.size();
        }
    }
};

TEST_F(ClimateReportsTest, AFixedPhotovoltaicSystem)
{
    TPVGIS p;
    p.SetPosition(47.5, 19.25);
    p.PeakPower = 4;
    p.Flags = TPVGIS::Fixed | TPVGIS::OptimiseAngles;
    p.CalcedSlop = 37;
    p.CalcedAzimut = -2;
    p.EnergyProduction = 4800.4f;
    p.TotalLoss = -21.43f;
    p.Irradiation = 1650;
    TPrintfStringStream rtf;
    WritePVGISReport(p, rtf);
    const QString text = rtf.Text();
    ExpectInOrder(text, {QStringLiteral("{\\b #ID_PVGIS0#}"), QStringLiteral("47.500000; 19.250000\\par"),
                         QStringLiteral("4.000\\tab kWp"), QStringLiteral("14.0\\tab %"), QStringLiteral("#ID_PVGIS8#:\\tab 37"),
                         QStringLiteral("#ID_PVGIS9#:\\tab -2"), QStringLiteral("4800\\tab kWh/a"),
                         QStringLiteral("-21.4\\tab %"), QStringLiteral("1650\\tab kWh/m\\u178?")});
    EXPECT_FALSE(text.contains(QStringLiteral("#ID_PVGIS7#"))); // no tracking row for a fixed system
    // An off-grid system writes its own rows.
    TPVGIS off;
    off.SystemMode = TPVGIS::OffGrid;
    off.EnergyProduction = 7.3f;
    TPrintfStringStream rtf2;
    WritePVGISReport(off, rtf2);
    // The value is padded as well as rounded: 7.3 prints as 7.30 with a second space before it.
    ExpectInOrder(rtf2.Text(), {QStringLiteral("#ID_PVGIS14#"), QStringLiteral("#ID_PVGIS17#:\\tab  7.30\\tab kWh")});
    EXPECT_FALSE(rtf2.Text().contains(QStringLiteral("#ID_PVGIS3#")));
}

TEST_F(ClimateReportsTest, ACollectorWithTwoTanks)
{
    TCollector c;
    c.System.SetType(3);
    // Only the second tank gets a volume; the 300 expected for the first is its default.
    c.System.Buffers[1].Volume = 200;
    c.CoverRatio = 0.456f;
    // The sum is printed in thousands, 1234000 as 1234 kWh, and the cover ratio in per cent, 0.456
    // as 45.6.
    c.IrradiationSum = 1234000;
    TPrintfStringStream rtf;
    WriteCollectorReport(c, rtf);
    ExpectInOrder(rtf.Text(), {QStringLiteral("{\\b #ID_COLLECTOR0#}"), QStringLiteral("#ID_COLLECTOR8#:\\tab 1.\\tab 2."),
                               QStringLiteral("#ID_COLLECTOR9#:\\tab 300\\tab 200\\par"), QStringLiteral("#ID_COLLECTOR12#:\\tab 10\\tab °C"),
                               QStringLiteral("#ID_COLLECTOR15#:\\tab 50/65\\tab °C"), QStringLiteral("#ID_COLLECTOR17#"),
                               QStringLiteral("#ID_COLLECTOR19#:\\tab 1234\\tab kWh/m\\u178?"),
                               QStringLiteral("#ID_COLLECTOR5#:\\tab 45.6\\tab %")});
}

TEST_F(ClimateReportsTest, ABivalenceWithAStop)
{
    TBivalence b;
    b.Flags = TBivalence::HasData | TBivalence::HasStop | TBivalence::StopsAtBivalence;
    b.InsideTemp = 20;
    b.HeaterMaxPower = 5;
    // No separate stop temperature is given, and with these flags both temperature rows show 3.75
    // rounded to 3.8. The heater rate of 0.8 gives 80.0 in one row and the remaining 20.0 in the
    // next.
    b.BivalenceTemp = 3.75f;
    b.FirstHeaterRate = 0.8f;
    TPrintfStringStream rtf;
    WriteBivalenceReport(b, rtf);
    ExpectInOrder(rtf.Text(), {QStringLiteral("#ID_BIVALENCE1#:\\tab 20.0"), QStringLiteral("#ID_BIVALENCE8#:\\tab 5.000\\tab kW"),
                               QStringLiteral("#ID_BIVALENCE9#:\\tab 3.8"), QStringLiteral("#ID_BIVALENCE10#:\\tab 3.8"),
                               QStringLiteral("#ID_BIVALENCE11#:\\tab 80.0"), QStringLiteral("#ID_BIVALENCE12#:\\tab 20.0")});
    EXPECT_FALSE(rtf.Text().contains(QStringLiteral("#ID_BIVALENCE6#")));
}

} // namespace
