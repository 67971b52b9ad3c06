// The RTF report of an energy-production item.
#include "EnergySourceTypes.h"
#include "SolarEnergyItem.h"
#include "core/FloatFormat.h"
#include "StokerItem.h"

#include "core/KeyedTexts.h"
#include "core/Languages.h"
#include "core/PrintfStringStream.h"
#include "core/StringResources.h"
#include "core/TextHelpers.h"
#include "climate/ClimateReports.h"
#include "storage/ProjektOptions.h"

namespace {

const QString SolarPar = QStringLiteral("\\par \r\n");
// The three tab stops belong to the three \tab marks that value() below puts on a line: the number
// ends right-aligned at 1412, the unit starts at 1484 and the bracketed label at 2400. A column
// added to one needs a stop in the other.
const QString SolarLine = QStringLiteral("\\pard\\plain \\s32\\sa90\\f4\\fs20\\lang1038\\tqr\\tx1412\\tx1484\\tx2400 ");
const QString SolarPerSqMA = QStringLiteral("kWh/m\\u178?a");

QString SolarNumber(double v, int digits)
{
    return DisplayNumber(v, digits);
}

// Builds a symbol with a plus-minus subscript: Pm("e", "sus") gives e{\sub +-sus}. The extra text
// goes inside the subscript group.
QString Pm(const QString &symbol, const QString &extra = QString())
{
    return symbol + QStringLiteral("{\\sub +-") + extra + QLatin1Char('}');
}

} // namespace

void TSimplePV::WriteReport(TPrintfStringStream &stream) const
{
    stream.WriteResource(4396);
    stream.WriteResourceFloat(4397, true, PeakPower);
    stream.WriteResourceShort(4398, true, Gradient);
    stream.WriteResourceShort(4399, true, Compass);
    stream.WriteResourceFloat(4395, true, EnergyProduction);
}

// A section of -1 prints the whole report in one call; 0, 1 or 2 prints that part alone. The
// counter is raised at the end in every case, even when nothing was printed, so a caller can pass
// the same variable again for the next part. A call with -1 leaves it at 0.
void TSolarEnergyItem::WriteReport(TPrintfStringStream &stream, const QString &heading, qint16 &section,
                                   const TEnergyReportOptions &options) const
{
    const TProjektOptions *projekt = options.ProjektOptions ? options.ProjektOptions : m_options;
    const int norm = EnergyCalculationNorm(projekt);
    const bool all = section == -1;
    const bool loss = (Flags & Loss) != 0;
    const float q = OriginalEnergy;
    const float a = Area;
    if (all || section == 0) {
        QString title = TranslateByKey(Name, QStringLiteral("IDS_SOLARENERGYSYSTEMTITLE"), -1);
        if (!heading.isEmpty())
            title += QStringLiteral(" (") + TranslateFreeText(heading) + QLatin1Char(')');
        stream.WriteResourceText(4380, title);
        const QString description = StripLineComment(Description);
        // Each line of the description becomes a paragraph of its own, since a bare line feed is
        // no paragraph break in RTF. The carriage returns of CR LF text are dropped.
        if (!description.isEmpty())
            for (const QString &line : description.split(QLatin1Char('\n')))
                stream.WriteResourceText(4381, QString(line).remove(QLatin1Char('\r')));
        if (const QString note = NotCalculatedNote(projekt); !note.isEmpty())
            stream.WriteResourceText(4381, note);
    }
    // A system left out of the sum was not calculated: none of its results
    // is printed (no formula's result, no consumption).
    const bool results = HasResults(projekt);
    // A gain counts with the factor 1; a loss takes the factor of its carrier under the current
    // norm.
    const float esus = loss ? GetEnergySourceEsus(projekt, EnergySourceType, norm) : 1.0f;
    // The first two writes share one printed line: template 4388 ends in a tab and 4389 adds the
    // carrier name in brackets and closes the paragraph. Nothing may be written between them.
    auto carrierLines = [&] {
        stream.WriteResourceFloat(4388, true, PrimerEnergyMultiplier);
        stream.WriteResourceText(4389, EnergySourceTypeName(EnergySourceType));
        stream.WriteResourceFloat(4390, true, esus);
    };
    // Prints the operands and then the stored result, which is not computed again here. With
    // OriginalEnergy 5000, factor 2.5 and Area 100 the operands stand for 5000 * 2.5 / 100 = 125.
    // The text template leaves the line open after the equals sign and the value template closes
    // it, so the order matters.
    auto formula = [&](int text, int value, float factor, float result) {
        stream.WriteResourceText(text, SolarNumber(q, 6) + QStringLiteral(" * ") + SolarNumber(factor, 4) +
                                           QStringLiteral(" / ") + SolarNumber(a, 5));
        stream.WriteResourceFloat(value, true, result);
    };
    if (Mode == 0) {
        if (!(Flags & Calculated)) {
            if (all || section == 0) {
                stream.WriteResourceText(loss ? 4383 : 4382, SolarNumber(Energy, 6));
                // Without a positive area the division is skipped: 0 is passed, with false as the
                // second argument.
                stream.WriteResourceFloat(loss ? 4385 : 4384, a > 0, a > 0 ? Energy / a : 0.0f);
            }
        } else {
            if (all || section == 0) {
                stream.WriteResourceText(loss ? 4387 : 4386, SolarNumber(q, 6));
                carrierLines();
            }
            if ((all || section == 1) && !loss && (Flags & Photovoltaic))
                WritePVGISReport(PVGIS, stream);
            // The formulas show a division by the area, so they need a positive one as well as
            // valid results.
            if ((all || section == 2) && a > 0 && results) {
                formula(4391, 4392, PrimerEnergyMultiplier, SpecificPrimerEnergy);
                // A gain shows its second formula in any case, a loss only when the options ask
                // for the renewable part.
                if (!loss || options.Renewable)
                    formula(4393, 4394, esus, Sus);
            }
        }
    } else if (Mode == 1) {
        const bool pv = (Flags & Photovoltaic) != 0;
        const bool wind = (Flags & Wind) != 0;
        // A photovoltaic item gives its yield in section 1 instead, and a wind turbine prints no
        // entered energy here.
        if ((all || section == 0) && !pv && !wind)
            stream.WriteResourceText(loss ? 4387 : 4386, SolarNumber(q, 6));
        if ((all || section == 1) && pv) {
            // The order decides when both bits are set: the simplified table wins over the typed
            // yield, and PVGIS is used when neither is set.
            if (Flags & SimplePVCalc)
                SimplePV.WriteReport(stream);
            else if (Flags & GivenYield)
                stream.WriteResourceFloat(4395, true, q);
            else
                WritePVGISReport(PVGIS, stream);
        }
        if ((all || section == 2) && results)
            EnergyConsumptions.WriteTableReport(stream, Tr(QStringLiteral("IDS_SOLARENERGYSYSTEMINDEX")));
    }
    ++section;
}

void RegisterSolarReportTemplates()
{
    // Builds one tabbed line of symbol, number and unit, with a label in brackets when one is
    // given; a null label drops the fourth column. The format stays unfilled here, as it is the
    // placeholder for the later write.
    auto value = [](const QString &symbol, const char *format, const QString &unit, const char *label, bool bold = false) {
        const QString number = bold ? QStringLiteral("{\\b ") + QString::fromLatin1(format) + QLatin1Char('}')
                                    : QString::fromLatin1(format);
        return SolarLine + symbol + QStringLiteral("\\tab ") + number + QStringLiteral("\\tab ") + unit +
               (label ? QStringLiteral("\\tab (") + QString::fromLatin1(label) + QLatin1Char(')') : QString()) + SolarPar;
    };
    const QString formula = QStringLiteral("\\pard\\plain \\s32\\sb140\\f4\\fs20\\lang1038 ");
    RegisterStringResource(4380, QStringLiteral("\\pard\\plain \\s31\\sb180\\f4\\fs24\\lang1038{\\b %s}") + SolarPar);
    RegisterStringResource(4381, QStringLiteral("\\pard\\plain \\s32\\f4\\fs20\\lang1038 %s") + SolarPar);
    RegisterStringResource(4382, value(Pm("E"), "%s", QStringLiteral("kWh/a"), "#ID_SOLARENERGY0#"));
    RegisterStringResource(4383, value(Pm("E"), "%s", QStringLiteral("kWh/a"), "#ID_SOLARENERGY2#"));
    RegisterStringResource(4384, value(Pm("E"), "%.2f", SolarPerSqMA, "#ID_SOLARENERGY1#", true));
    RegisterStringResource(4385, value(Pm("E"), "%.2f", SolarPerSqMA, "#ID_SOLARENERGY3#", true));
    RegisterStringResource(4386, value(Pm("Q"), "%s", QStringLiteral("kWh/a"), "#ID_SOLARENERGY4#"));
    RegisterStringResource(4387, value(Pm("Q"), "%s", QStringLiteral("kWh/a"), "#ID_SOLARENERGY5#"));
    RegisterStringResource(4388, SolarLine + Pm("e") + QStringLiteral("\\tab %.2f\\tab "));
    RegisterStringResource(4389, QStringLiteral("(%s)") + SolarPar);
    RegisterStringResource(4390, value(Pm("e", QStringLiteral("sus")), "%.2f", QString(), nullptr));
    // Ends after the equals sign without closing the paragraph, because 4392 continues the same
    // line; 4393 and 4394 pair up in the same way.
    RegisterStringResource(4391, formula + Pm("E") + QStringLiteral(" = ") + Pm("Q") + Pm("e") + QStringLiteral(" / A{\\sub N} = %s = "));
    RegisterStringResource(4392, QStringLiteral("{\\b %.2f} ") + SolarPerSqMA + SolarPar);
    RegisterStringResource(4393, formula + Pm("E", QStringLiteral("sus")) + QStringLiteral(" = ") + Pm("Q") +
                                     Pm("e", QStringLiteral("sus")) + QStringLiteral(" / A{\\sub N} = %s = "));
    RegisterStringResource(4394, QStringLiteral("%.2f ") + SolarPerSqMA + SolarPar);
    RegisterStringResource(4395, value(QStringLiteral("#ID_PVGIS10#"), "%.0f", QStringLiteral("kWh/a"), nullptr));
    RegisterStringResource(4396, QStringLiteral("\\pard\\plain \\s32\\sb140\\f4\\fs20\\lang1038{\\b #ID_PVGIS20#}") + SolarPar);
    RegisterStringResource(4397, value(QStringLiteral("#ID_PVGIS4#"), "%.3f", QStringLiteral("kWp"), nullptr));
    RegisterStringResource(4398, value(QStringLiteral("#ID_PVGIS8#"), "%i", QStringLiteral("\\'b0"), nullptr));
    RegisterStringResource(4399, value(QStringLiteral("#ID_PVGIS21#"), "%i", QStringLiteral("\\'b0"), nullptr));
}
