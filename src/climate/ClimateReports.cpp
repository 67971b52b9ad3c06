/*
 * Registers RTF fragments under fixed numbers and writes the photovoltaic, collector and bivalence
 * report sections from them. RegisterClimateReportTemplates must run before the three writers,
 * which refer to the fragments by number only. A fragment is a printf format, so its conversion
 * must match the call that fills it: %s for WriteResourceText, a float conversion for
 * WriteResourceFloat, %i for WriteResourceShort. Some report lines are put together from several
 * fragments, of which only the last ends the paragraph, so the order of the write calls decides
 * both the layout and whether lines close.
 */
#include "ClimateReports.h"

#include "Bivalence.h"
#include "Collector.h"
#include "PVGIS.h"

#include "core/Languages.h"
#include "core/PrintfStringStream.h"
#include "core/StringResources.h"

#include <algorithm>

namespace {

const QString ReportCrLf = QStringLiteral("\r\n");
// In RTF \tqr makes the next tab stop right-aligned: values end at 3412 and units start at the
// left-aligned stop 3484.
const QString HeadA = QStringLiteral("\\pard\\plain \\s32\\sb80\\f4\\fs20\\lang1038\\tqr\\tx3412\\tx3484 ");
// Three right-aligned stops, one for each storage tank column; WriteCollectorReport limits the
// tanks to three to match.
const QString HeadB = QStringLiteral("\\pard\\plain \\s32\\sb80\\f4\\fs20\\lang1038\\tqr\\tx3500\\tqr\\tx4500\\tqr\\tx5500 ");

// label: value unit line of the PVGIS section.
QString PVRow(const char *label, const char *format, const QString &unit, bool first = false)
{
    // Works on a copy, because replace() changes the string in place and HeadA is shared by the
    // other rows.
    QString head = HeadA;
    if (first)
        head.replace(QStringLiteral("\\sb80"), QStringLiteral("\\sb140"));
    // With "#ID_PVGIS4#", "%.3f" and "kWp" the row reads label, colon, tab, %.3f, tab, kWp. An
    // empty unit still leaves its tab.
    return head + QString::fromLatin1(label) + QStringLiteral(":\\tab ") + QString::fromLatin1(format) +
           QStringLiteral("\\tab ") + unit + QStringLiteral("\\par ") + ReportCrLf;
}

QString BivalenceRow(const char *text, bool before = false, bool after = false)
{
    // The text is appended after arg() has filled %1 and %2, so its own printf conversions never
    // pass through that substitution. With both flags false the two places become empty and the
    // row has no extra spacing.
    return QStringLiteral("\\pard\\plain \\s32%1%2\\f4\\fs20\\lang1038\\tqr\\tx4000\\tx4070 ")
               .arg(before ? QStringLiteral("\\sb180") : QString(), after ? QStringLiteral("\\sa180") : QString()) +
           QString::fromUtf8(text) + QStringLiteral("\\par ") + ReportCrLf;
}

// The keys passed here already end in a plus sign, unlike those of the charts: "IDS_PVPLACING+"
// with 2 gives "IDS_PVPLACING+2".
QString ListText(const char *key, int n)
{
    return Languages().GetLanguageText(QString::fromLatin1(key) + QString::number(n));
}

} // namespace

void RegisterClimateReportTemplates()
{
    // RTF escape for the superscript two; the question mark is what a reader without Unicode
    // support shows instead.
    const QString sq = QStringLiteral("m\\u178?");
    // Photovoltaic system.
    RegisterStringResource(4270, QStringLiteral("\\pard\\plain \\s31\\sb180\\f4\\fs20\\lang1038{\\b #ID_PVGIS0#}\\par ") + ReportCrLf);
    // left() over the full length yields a temporary copy that replace() may change. The paragraph
    // stays open after the latitude; 4272 adds the longitude and closes it.
    RegisterStringResource(4271, HeadA.left(HeadA.size()).replace(QStringLiteral("\\sb80"), QStringLiteral("\\sb140")) +
                                     QStringLiteral("#ID_PVGIS1#:\\tab %f"));
    RegisterStringResource(4272, QStringLiteral("; %f\\par ") + ReportCrLf);
    RegisterStringResource(4273, PVRow("#ID_PVGIS3#", "%s", QString()));
    RegisterStringResource(4274, PVRow("#ID_PVGIS2#", "%s", QString()));
    RegisterStringResource(4275, PVRow("#ID_PVGIS4#", "%.3f", QStringLiteral("kWp")));
    // The unit becomes part of a printf format, so a percent sign has to be doubled to print once.
    RegisterStringResource(4276, PVRow("#ID_PVGIS5#", "%.1f", QStringLiteral("%%")));
    RegisterStringResource(4277, PVRow("#ID_PVGIS6#", "%s", QString()));
    RegisterStringResource(4278, PVRow("#ID_PVGIS7#", "%s", QString()));
    RegisterStringResource(4279, PVRow("#ID_PVGIS8#", "%.0f", QStringLiteral("°")));
    RegisterStringResource(4280, PVRow("#ID_PVGIS9#", "%.0f", QStringLiteral("°")));
    RegisterStringResource(4281, PVRow("#ID_PVGIS10#", "%.0f", QStringLiteral("kWh/a")));
    RegisterStringResource(4282, PVRow("#ID_PVGIS11#", "%.0f", QStringLiteral("kWh")));
    RegisterStringResource(4283, PVRow("#ID_PVGIS12#", "%.1f", QStringLiteral("%%")));
    RegisterStringResource(4284, PVRow("#ID_PVGIS13#", "%.0f", QStringLiteral("kWh/") + sq));
    RegisterStringResource(4285, PVRow("#ID_PVGIS4#", "%.0f", QStringLiteral("Wp")));
    RegisterStringResource(4286, PVRow("#ID_PVGIS14#", "%.0f", QStringLiteral("Wh")));
    RegisterStringResource(4287, PVRow("#ID_PVGIS15#", "%.0f", QStringLiteral("%%")));
    RegisterStringResource(4288, PVRow("#ID_PVGIS16#", "%.0f", QStringLiteral("Wh")));
    // A width of 5 pads short values on the left: 3.5 prints as " 3.50", while longer numbers
    // simply take more room.
    RegisterStringResource(4289, PVRow("#ID_PVGIS17#", "%5.2f", QStringLiteral("kWh")));
    RegisterStringResource(4290, PVRow("#ID_PVGIS18#", "%5.2f", QStringLiteral("kWh")));
    RegisterStringResource(4291, PVRow("#ID_PVGIS19#", "%5.2f", QStringLiteral("kWh")));
    // Solar collector.
    const QString par = QStringLiteral("\\par ") + ReportCrLf;
    RegisterStringResource(4300, QStringLiteral("\\pard\\plain \\s32\\sb180\\f4\\fs20\\lang1038{\\b #ID_COLLECTOR0#}") + par);
    RegisterStringResource(4312, QStringLiteral("\\pard\\plain \\s32\\sb140\\f4\\fs20\\lang1038 #ID_COLLECTOR7#: %s") + par);
    // The tank heading opens with column 1 and stays open. 4314 adds a column for each further
    // tank, and 4315 ends the line.
    RegisterStringResource(4313, HeadB + QStringLiteral("#ID_COLLECTOR8#:\\tab 1."));
    RegisterStringResource(4314, QStringLiteral("\\tab %i."));
    RegisterStringResource(4315, par);
    // 4316, 4318 and 4319 each carry a label and the first tank's value; 4317 is the shared
    // fragment for the values of the other tanks.
    RegisterStringResource(4316, HeadB + QStringLiteral("#ID_COLLECTOR9#:\\tab %.0f"));
    RegisterStringResource(4317, QStringLiteral("\\tab %.0f"));
    RegisterStringResource(4318, HeadB + QStringLiteral("#ID_COLLECTOR10#:\\tab %.0f"));
    RegisterStringResource(4319, HeadB + QStringLiteral("#ID_COLLECTOR11#:\\tab %.0f"));
    RegisterStringResource(4320, HeadA + QStringLiteral("#ID_COLLECTOR12#:\\tab %.0f\\tab °C") + par);
    RegisterStringResource(4321, HeadA + QStringLiteral("#ID_COLLECTOR13#:\\tab %.1f\\tab %%") + par);
    RegisterStringResource(4328, HeadA + QStringLiteral("#ID_COLLECTOR18#:\\tab %s") + par);
    RegisterStringResource(4322, HeadA + QStringLiteral("#ID_COLLECTOR14#:\\tab %.1f\\tab kW") + par);
    // Start limit and stop limit share one line: 4323 writes the first value and 4324 adds a
    // slash, the second value and the unit, for example 40/60 °C. 4325 and 4326 work the same way.
    RegisterStringResource(4323, HeadA + QStringLiteral("#ID_COLLECTOR15#:\\tab %.0f"));
    RegisterStringResource(4324, QStringLiteral("/%.0f\\tab °C") + par);
    RegisterStringResource(4325, HeadA + QStringLiteral("#ID_COLLECTOR16#:\\tab %.0f"));
    RegisterStringResource(4326, QStringLiteral("/%.0f\\tab °C") + par);
    RegisterStringResource(4327, HeadA + QStringLiteral("#ID_COLLECTOR17#:\\tab %s") + par);
    RegisterStringResource(4301, QStringLiteral("\\pard\\plain \\s32\\sb140\\f4\\fs20\\lang1038\\tqr\\tx3412\\tx3484 #ID_PVGIS1#:\\tab %f"));
    RegisterStringResource(4302, QStringLiteral("; %f") + par);
    RegisterStringResource(4303, HeadA + QStringLiteral("#ID_COLLECTOR1#:\\tab %s\\tab") + par);
    RegisterStringResource(4304, HeadA + QStringLiteral("#ID_PVGIS2#:\\tab %s") + par);
    RegisterStringResource(4305, HeadA + QStringLiteral("#ID_COLLECTOR2#:\\tab %.2f\\tab ") + sq + par);
    RegisterStringResource(4306, HeadA + QStringLiteral("#ID_COLLECTOR3#:\\tab %.1f\\tab kWh") + par);
    RegisterStringResource(4307, HeadA + QStringLiteral("#ID_PVGIS8#:\\tab %.0f\\tab °") + par);
    RegisterStringResource(4308, HeadA + QStringLiteral("#ID_PVGIS9#:\\tab %.0f\\tab °") + par);
    RegisterStringResource(4329, HeadA + QStringLiteral("#ID_COLLECTOR19#:\\tab %.0f\\tab kWh/") + sq + QStringLiteral(" ") + par);
    RegisterStringResource(4309, HeadA + QStringLiteral("#ID_COLLECTOR4#:\\tab %.0f\\tab kWh/a") + par);
    RegisterStringResource(4310, HeadA + QStringLiteral("#ID_COLLECTOR5#:\\tab %.1f\\tab %%") + par);
    RegisterStringResource(4311, HeadA + QStringLiteral("#ID_COLLECTOR6#:\\tab %.2f\\tab kWh/") + sq + QStringLiteral(" ") + par);
    // Bivalence.
    RegisterStringResource(4360, BivalenceRow("{\\b #ID_BIVALENCE0#}", true));
    RegisterStringResource(4361, BivalenceRow("#ID_BIVALENCE1#:\\tab %.1f\\tab °C"));
    RegisterStringResource(4362, BivalenceRow("#ID_BIVALENCE2#:\\tab %.1f\\tab °C"));
    RegisterStringResource(4363, BivalenceRow("#ID_BIVALENCE3#:\\tab %.3f\\tab kW"));
    RegisterStringResource(4364, BivalenceRow("#ID_BIVALENCE4#:\\tab %.3f\\tab kW"));
    // Shared by several power rows: it follows a power and gives, indented, the outdoor
    // temperature that power belongs to.
    RegisterStringResource(4365, BivalenceRow("\\li284 (%.1f °C #ID_BIVALENCE5#)"));
    RegisterStringResource(4366, BivalenceRow("#ID_BIVALENCE6#:\\tab %.3f\\tab kW"));
    RegisterStringResource(4367, BivalenceRow("#ID_BIVALENCE7#:\\tab %.3f\\tab kW"));
    RegisterStringResource(4368, BivalenceRow("#ID_BIVALENCE8#:\\tab %.3f\\tab kW"));
    RegisterStringResource(4369, BivalenceRow("#ID_BIVALENCE9#:\\tab %.1f\\tab °C"));
    RegisterStringResource(4370, BivalenceRow("#ID_BIVALENCE10#:\\tab %.1f\\tab °C"));
    RegisterStringResource(4371, BivalenceRow("#ID_BIVALENCE11#:\\tab %.1f\\tab %%"));
    // The last row of the section, so it asks for spacing after it.
    RegisterStringResource(4372, BivalenceRow("#ID_BIVALENCE12#:\\tab %.1f\\tab %%", false, true));
}

void WritePVGISReport(const TPVGIS &p, TPrintfStringStream &rtf)
{
    rtf.WriteResource(4270);
    rtf.WriteResourceFloat(4271, true, p.Latitude);
    rtf.WriteResourceFloat(4272, true, p.Longitude);
    // An off-grid system has its own fields for peak power, slope and azimuth. The early return
    // keeps the grid rows below out of its section.
    if (p.SystemMode == TPVGIS::OffGrid) {
        rtf.WriteResourceText(4274, ListText("IDS_PVGISDATABASES+", p.DatabaseIndex));
        rtf.WriteResourceFloat(4285, true, p.OffGridPeakPower);
        rtf.WriteResourceFloat(4286, true, p.BatterySize);
        rtf.WriteResourceFloat(4287, true, p.CutOff);
        rtf.WriteResourceFloat(4288, true, p.ConsumptionDay);
        rtf.WriteResourceFloat(4279, true, p.OffGridSlop);
        rtf.WriteResourceFloat(4280, true, p.OffGridAzimut);
        rtf.WriteResourceFloat(4289, true, p.EnergyProduction);
        rtf.WriteResourceFloat(4290, true, p.NotCapturedEnergy);
        rtf.WriteResourceFloat(4291, true, p.EnergyDeficit);
        return;
    }
    const bool fixed = p.Flags & TPVGIS::Fixed;
    // The flags are ranked: Fixed wins over InclinedAxis, and InclinedAxis over TwoAxis. With both
    // axis bits set the system counts as inclined, the same ranking as for the mechanism below.
    const bool twoAxis = !fixed && !(p.Flags & TPVGIS::InclinedAxis) && (p.Flags & TPVGIS::TwoAxis);
    rtf.WriteResourceText(4273, ListText("IDS_PVTECHNOLOGIES+", p.PVTechnologyIndex));
    rtf.WriteResourceText(4274, ListText("IDS_PVGISDATABASES+", p.DatabaseIndex));
    rtf.WriteResourceFloat(4275, true, p.PeakPower);
    rtf.WriteResourceFloat(4276, true, p.SystemLoss);
    // Text 0 is for a mount that is not fixed, 1 for a fixed one and 2 for a fixed,
    // building-integrated one. BuildingIntegrated has no effect without Fixed.
    rtf.WriteResourceText(4277, ListText("IDS_PVPLACING+", fixed ? ((p.Flags & TPVGIS::BuildingIntegrated) ? 2 : 1) : 0));
    if (!fixed) {
        // Text 0 remains when neither axis bit is set.
        const int mechanism = (p.Flags & TPVGIS::InclinedAxis) ? 1 : (p.Flags & TPVGIS::TwoAxis) ? 2 : 0;
        rtf.WriteResourceText(4278, ListText("IDS_PVMMECHANISM+", mechanism));
    }
    // A two-axis mount gets no slope row; fixed and one-axis mounts do.
    if (fixed || !twoAxis) {
        // Either optimise flag selects the calculated slope, but only OptimiseAngles selects the
        // calculated azimuth. With OptimiseSlope alone the report shows a calculated slope beside
        // the entered azimuth.
        const bool optimised = p.Flags & (TPVGIS::OptimiseSlope | TPVGIS::OptimiseAngles);
        rtf.WriteResourceFloat(4279, true, optimised ? p.CalcedSlop : p.Slop);
    }
    if (fixed)
        rtf.WriteResourceFloat(4280, true, (p.Flags & TPVGIS::OptimiseAngles) ? p.CalcedAzimut : p.Azimut);
    rtf.WriteResourceFloat(4281, true, p.EnergyProduction);
    rtf.WriteResourceFloat(4282, true, p.Variability);
    rtf.WriteResourceFloat(4283, true, p.TotalLoss);
    rtf.WriteResourceFloat(4284, true, p.Irradiation);
}

void WriteCollectorReport(const TCollector &c, TPrintfStringStream &rtf)
{
    const TCollectorSystem &y = c.System;
    // Keeps the count within the three tab stops and at least at the one column that is written in
    // any case: 0 becomes 1, and 5 becomes 3.
    const int tanks = std::clamp<int>(y.NumOfBuffers, 1, 3);
    rtf.WriteResource(4300);
    rtf.WriteResourceText(4312, ListText("IDS_COLLECTORSYSTEMDESCRIPTION+", y.Type));
    rtf.WriteResource(4313);
    // The index counts from 0 and the heading from 1, so three tanks add "2." and "3." to the "1."
    // already in 4313.
    for (int t = 1; t < tanks; ++t)
        rtf.WriteResourceShort(4314, true, qint16(t + 1));
    rtf.WriteResource(4315);
    // Pairs the opening fragment of each row with the buffer field it shows, so one loop writes
    // all three rows. With two tanks the volume row is 4316 for Buffers[0], 4317 for Buffers[1],
    // then 4315.
    const struct {
        int First;
        float TCollectorBuffer::*Member;
    } rows[] = {{4316, &TCollectorBuffer::Volume}, {4318, &TCollectorBuffer::dt}, {4319, &TCollectorBuffer::TMax}};
    for (const auto &row : rows) {
        rtf.WriteResourceFloat(row.First, true, y.Buffers[0].*row.Member);
        for (int t = 1; t < tanks; ++t)
            rtf.WriteResourceFloat(4317, true, y.Buffers[size_t(t)].*row.Member);
        rtf.WriteResource(4315);
    }
    rtf.WriteResourceFloat(4320, true, y.WaterInTemp);
    rtf.WriteResourceFloat(4321, true, y.SystemLoss);
    // Rows appear in the order of these calls, not of their numbers: 4328 stands between 4321 and
    // 4322.
    rtf.WriteResourceText(4328, ListText("IDS_COLLECTORPUMPTYPE+", y.PumpType));
    rtf.WriteResourceFloat(4322, true, y.HeatingPower);
    rtf.WriteResourceFloat(4323, true, y.HeatingTempStartLimit);
    rtf.WriteResourceFloat(4324, true, y.HeatingTempStopLimit);
    rtf.WriteResourceFloat(4325, true, y.HeaterForwardTemp);
    rtf.WriteResourceFloat(4326, true, y.HeaterBackwardTemp);
    rtf.WriteResourceText(4327, ListText("IDS_COLLECTORCONSUMPTIONTYPES+", y.Profile.ProfileType));
    rtf.WriteResourceFloat(4301, true, c.Latitude);
    rtf.WriteResourceFloat(4302, true, c.Longitude);
    rtf.WriteResourceText(4303, ListText("IDS_COLLECTORTECHNOLOGIES+", c.TechnologyIndex));
    rtf.WriteResourceText(4304, ListText("IDS_PVGISDATABASES+", c.DatabaseIndex));
    rtf.WriteResourceFloat(4305, true, c.Surface);
    rtf.WriteResourceFloat(4306, true, c.Request);
    rtf.WriteResourceFloat(4307, true, c.Slop);
    rtf.WriteResourceFloat(4308, true, c.Azimut);
    // The row is labelled in kWh, so the sum is divided by 1000: 850000 prints as 850.
    rtf.WriteResourceFloat(4329, true, c.IrradiationSum / 1000);
    rtf.WriteResourceFloat(4309, true, c.EnergyProduction);
    // CoverRatio is a fraction: 0.625 prints as 62.5.
    rtf.WriteResourceFloat(4310, true, c.CoverRatio * 100);
    rtf.WriteResourceFloat(4311, true, c.ElectricRequest);
}

void WriteBivalenceReport(const TBivalence &b, TPrintfStringStream &rtf)
{
    rtf.WriteResource(4360);
    rtf.WriteResourceFloat(4361, true, b.InsideTemp);
    rtf.WriteResourceFloat(4362, true, b.HeatingStartTemp);
    rtf.WriteResourceFloat(4363, true, b.MinHeatingPower);
    rtf.WriteResourceFloat(4364, true, b.MaxHeatingPower);
    rtf.WriteResourceFloat(4365, true, b.MaxHeatingPowerTemp);
    // With two points each heater power is followed by its temperature through 4365; otherwise a
    // single power row without a temperature is written.
    if (b.Flags & TBivalence::TwoPoints) {
        rtf.WriteResourceFloat(4366, true, b.HeaterMaxPower);
        rtf.WriteResourceFloat(4365, true, b.HeaterMaxPowerTemp);
        rtf.WriteResourceFloat(4367, true, b.HeaterMinPower);
        rtf.WriteResourceFloat(4365, true, b.HeaterMinPowerTemp);
    } else {
        rtf.WriteResourceFloat(4368, true, b.HeaterMaxPower);
    }
    // StopsAtBivalence takes precedence over the entered stop temperature, but has no effect here
    // unless HasStop is set too.
    if (b.Flags & TBivalence::HasStop)
        rtf.WriteResourceFloat(4369, true, (b.Flags & TBivalence::StopsAtBivalence) ? b.BivalenceTemp : b.StopPrimaryHeaterTemp);
    rtf.WriteResourceFloat(4370, true, b.BivalenceTemp);
    rtf.WriteResourceFloat(4371, true, b.FirstHeaterRate * 100);
    // The secondary share is the rest to 100, so a rate of 0.8 gives 80.0 and 20.0.
    rtf.WriteResourceFloat(4372, true, 100 - b.FirstHeaterRate * 100);
}
