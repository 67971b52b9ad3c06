// The RTF block of a hot-water system.
#include "EnergySourceTypes.h"
#include "WaterHeatingEnergyItem.h"
#include "core/FloatFormat.h"

#include "core/KeyedTexts.h"
#include "core/Languages.h"
#include "core/PrintfStringStream.h"
#include "core/StringResources.h"
#include "core/TextHelpers.h"
#include "climate/ClimateReports.h"
#include "storage/ProjektOptions.h"

#include <cmath>

namespace {

// The space after \par ends the control word, so following text cannot run into it.
const QString WaterPar = QStringLiteral("\\par \r\n");
const QString WaterSqM = QStringLiteral("m\\u178?");
const QString WaterPerSqMA = QStringLiteral("kWh/m\\u178?a");

QString WaterSub(const QString &symbol, const QString &index)
{
    // The braces keep the subscript from spreading to the text behind it. An empty symbol is
    // allowed and gives the index alone, which the templates use after a symbol set in another
    // font.
    return symbol + QStringLiteral("{\\sub ") + index + QLatin1Char('}');
}

// symbol, tab, number, tab, unit, tab, (label)
QString WaterValueLine(const QString &symbol, const char *format, const QString &unit, const char *label)
{
    // The tab stops form the columns: the number is right-aligned at 1412, the unit starts at 1484
    // and the label at 2400. The result is itself a format string, with format as its placeholder,
    // so a literal percent sign in unit must be passed doubled. A null label leaves out the last
    // column.
    return QStringLiteral("\\pard\\plain \\s32\\sa90\\f4\\fs20\\lang1038\\tqr\\tx1412\\tx1484\\tx2400 ") + symbol +
           QStringLiteral("\\tab ") + QString::fromLatin1(format) + QStringLiteral("\\tab ") + unit +
           (label ? QStringLiteral("\\tab (") + QString::fromLatin1(label) + QLatin1Char(')') : QString()) + WaterPar;
}

QString WaterNumber(double v, int digits)
{
    return DisplayNumber(v, digits);
}

// The sums the result's formula shows, from the stored values of the item
// (the report never recalculates): generators, collector share and the
// collector's auxiliary energy per area.
struct WaterFormulaSums {
    // Sum of primary energy factor * share * Ck over the heaters.
    float SCe = 0;
    // Auxiliary electricity per area: the heaters' by share, plus the collector's.
    float SE = 0;
    // Sum of the heaters' weighted sustainable factors.
    float SW = 0;
    // The collector's cover ratio; 0 when no collector is used, which leaves the heaters' sums
    // unreduced.
    float c = 0;
};

WaterFormulaSums WaterSums(const TWaterHeatingEnergyItem &w, bool coolingInSus)
{
    WaterFormulaSums sums;
    for (const TStokerItem &s : w.Generators) {
        // Two heaters with shares 0.6 and 0.4, Ck 1.2 and 1.0 and factors 1.0 and 2.5 give 0.72 +
        // 1.0 = 1.72.
        sums.SCe += s.PrimerEnergyMultiplier * s.Share * s.Ck;
        sums.SE += s.Share * s.qkv;
        sums.SW += s.GetWeightedFactor(coolingInSus);
    }
    if (w.UserFlags & TWaterHeatingEnergyItem::UseCollector) {
        const bool simple = (w.UserFlags & TWaterHeatingEnergyItem::SimpleCollector) != 0;
        sums.c = simple ? w.SimpleHMVCollector.CoverRatio : w.Collector.CoverRatio;
        const float electric = simple ? w.SimpleHMVCollector.ElectricRequest : w.Collector.ElectricRequest;
        // The collector's request is for the whole system, while qkv is per area, so it is divided
        // by Area before the two are added; without an area it counts as 0.
        sums.SE += w.Area > 0 ? electric / w.Area : 0.0f;
    }
    return sums;
}

} // namespace

// Writes one section, or all of them when section is -1, from the values the last calculation
// stored. Text and numbers go out through the numbered templates of
// RegisterWaterHeatingReportTemplates, so those must be registered first, and the type of each
// call has to fit its template's placeholder.
void TWaterHeatingEnergyItem::WriteReport(TPrintfStringStream &stream, const QString &heading, qint16 &section,
                                          const TEnergyReportOptions &options) const
{
    const TProjektOptions *projekt = options.ProjektOptions ? options.ProjektOptions : m_options;
    const int norm = EnergyCalculationNorm(projekt);
    // Without any project options the cooling part is left out of the sustainable factor.
    const bool coolingInSus = projekt && projekt->Energetic.CoolingInSus != 0;
    const QString index = Tr(QStringLiteral("IDS_WATERHEATINGENERGYSYSTEMINDEX"));
    // A system left out of the sum was not calculated: its note says why,
    // and none of its results is printed (no step's result, no final
    // energy, no consumption), nor a value for a loss row not chosen.
    const bool results = HasResults(projekt);
    if (section == -1 || section == 0) {
        QString title = TranslateByKey(Name, QStringLiteral("IDS_WATERHEATINGENERGYSYSTEMTITLE"), -1);
        if (!heading.isEmpty())
            title += QStringLiteral(" (") + TranslateFreeText(heading) + QLatin1Char(')');
        stream.WriteResourceText(4050, title);
        const QString description = TranslateFreeText(StripLineComment(Description));
        // Each line of the description becomes a paragraph of its own. Splitting at the line feed
        // leaves a carriage return at the end of Windows lines, which is removed here.
        if (!description.isEmpty())
            for (const QString &line : description.split(QLatin1Char('\n')))
                stream.WriteResourceText(4051, QString(line).remove(QLatin1Char('\r')));
        if (const QString note = NotCalculatedNote(projekt); !note.isEmpty())
            stream.WriteResourceText(4051, note);
        stream.WriteResourceFloat(4052, true, Area);
        stream.WriteResourceFloat(4062, TotalArea > 0, TotalArea);
        stream.WriteResourceFloat(4053, true, qHMV);
        // The consumption items are listed just where they determine qHMV, as in
        // SetCategoryDemand.
        if (Mode == 1 && BuildingCategory == OtherBuilding)
            for (const THMVUsing &u : HMVUsings)
                u.WriteReport(stream);
        for (const TStokerItem &s : Generators)
            s.WriteReport(stream, 4080, Mode, index, options.Renewable, projekt, results);
        WriteLossLine(stream, 4054, UserFlags & UserQfv, qfvType, qfvDescription, "IDS_WATERQFVPRINT+");
        stream.WriteResourceFloat(4055, LossChosen(UserFlags & UserQfv, qfvType), qfv);
        // Under the 2006 rules Ec follows the distribution row already printed above, so it has no
        // row line of its own; later rules print its own choice first.
        if (Mode < 1) {
            stream.WriteResourceFloat(4056, true, Ec);
        } else {
            WriteLossLine(stream, 4065, UserFlags & UserEc, EcType, EcDescription, "IDS_WATERECPRINT+");
            stream.WriteResourceFloat(4066, true, Ec);
        }
        WriteLossLine(stream, 4057, UserFlags & UserQft, qftType, qftDescription, "IDS_WATERQFTPRINT+");
        stream.WriteResourceFloat(4058, LossChosen(UserFlags & UserQft, qftType), qft);
    }
    if ((section == -1 || section == 1) && (UserFlags & UseCollector)) {
        if (UserFlags & SimpleCollector)
            SimpleHMVCollector.WriteReport(stream);
        else
            WriteCollectorReport(Collector, stream);
    }
    if ((section == -1 || section == 2) && results) {
        const WaterFormulaSums sums = WaterSums(*this, coolingInSus);
        if (Mode == 0) {
            // The demand is rounded to the two decimals shown in the data section, so the formula
            // repeats the number printed there: 27.346 becomes floor(2735.1) / 100 = 27.35. The
            // result line still prints the stored value, which was calculated from the unrounded
            // demand.
            const double q = std::floor(double(qHMV) * 100 + 0.5) / 100;
            // Both formulas share one shape, demand * (1 + losses) * heat factor + (Ec + SE) *
            // electricity factor, and differ in the two factors passed in. It repeats the terms of
            // Calculate with numbers filled in, so a change to the formula there has to be made
            // here too.
            auto expression = [&](float generators, float electric) {
                return WaterNumber(q, 6) + QStringLiteral(" * (1 + ") + WaterNumber(qfv / 100, 4) +
                       QStringLiteral(" + ") + WaterNumber(qft / 100, 4) + QStringLiteral(") * ") +
                       WaterNumber(generators, 4) + QStringLiteral(" + (") + WaterNumber(Ec, 4) +
                       QStringLiteral(" + ") + WaterNumber(sums.SE, 4) + QStringLiteral(") * ") +
                       WaterNumber(electric, 4);
            };
            stream.WriteResourceText(4060, expression((1 - sums.c) * sums.SCe,
                                                      GetPrimaryEnergyFactor(EnergySource::Electric, norm, 0)));
            stream.WriteResourceFloat(4061, true, SpecificPrimerEnergy);
            if (options.Renewable) {
                // The solar part is added with a weight of 1, as in the Sus formula: c = 0.4 and
                // SW = 0.1 give 0.6 * 0.1 + 0.4 = 0.46.
                stream.WriteResourceText(4063, expression((1 - sums.c) * sums.SW + sums.c,
                                                          GetEnergySourceEsus(projekt, EnergySource::Electric, norm)));
                stream.WriteResourceFloat(4064, true, Sus);
            }
        } else if (Mode == 1) {
            // The 2023 rules have no closed formula to show; the consumption table is the result.
            EnergyConsumptions.WriteTableReport(stream, index);
        }
    }
    // Advances whether or not anything was printed, so a caller can step through the sections with
    // the same variable.
    ++section;
}

void RegisterWaterHeatingReportTemplates()
{
    // formula puts 140 twips (7 points) of space above the paragraph, which sets a new formula off
    // from what stands before it; plain has no such gap and suits continuation lines.
    const QString formula = QStringLiteral("\\pard\\plain \\s32\\sb140\\f4\\fs20\\lang1038 ");
    const QString plain = QStringLiteral("\\pard\\plain \\s32\\f4\\fs20\\lang1038 ");
    RegisterStringResource(4050, QStringLiteral("\\pard\\plain \\s31\\sb180\\f4\\fs24\\lang1038{\\b %s}") + WaterPar);
    RegisterStringResource(4051, plain + QStringLiteral("%s") + WaterPar);
    RegisterStringResource(4052, WaterValueLine(WaterSub("A", "N"), "%.2f", WaterSqM, "#ID_WATERHEATINGENERGY1#"));
    RegisterStringResource(4062, WaterValueLine(WaterSub("A", "R"), "%.1f", WaterSqM, "#ID_WATERHEATINGENERGY6#"));
    RegisterStringResource(4053, WaterValueLine(WaterSub("q", "HMV"), "%.2f", WaterPerSqMA, "#ID_WATERHEATINGENERGY0#"));
    // The three loss row lines look the same and differ just in the text they receive.
    for (int n : {4054, 4057, 4065})
        RegisterStringResource(n, QStringLiteral("\\pard\\plain \\s32\\sb140\\f4\\fs20\\lang1038 %s") + WaterPar);
    // The unit is written as %% because the line is a format string; a single sign would be taken
    // for the start of another placeholder.
    RegisterStringResource(4055, WaterValueLine(WaterSub("q", "HMV,v"), "%.2f", QStringLiteral("%%"), "#ID_WATERHEATINGENERGY3#"));
    RegisterStringResource(4056, WaterValueLine(WaterSub("E", "C"), "%.2f", WaterPerSqMA, "#ID_WATERHEATINGENERGY5#"));
    RegisterStringResource(4066, WaterValueLine(WaterSub("w", "HMV,száll"), "%.2f", WaterPerSqMA, "#ID_WATERHEATINGENERGY5#"));
    RegisterStringResource(4058, WaterValueLine(WaterSub("q", "HMV,t"), "%.2f", QStringLiteral("%%"), "#ID_WATERHEATINGENERGY4#"));
    // The parenthesis opened here is closed in templates 4060 and 4063, after the energy factor
    // that differs between them.
    const QString sum = QStringLiteral("{\\f1 S}(") + WaterSub("C", "k") + QStringLiteral("{\\f1 a}") + WaterSub("", "k");
    const QString gross = WaterSub("q", "HMV") + QStringLiteral("(1 + ") + WaterSub("q", "HMV,v") + QStringLiteral("/100 + ") +
                          WaterSub("q", "HMV,t") + QStringLiteral("/100)");
    // Two paragraphs: the formula in symbols, then the same with numbers in place of %s. The
    // second is left open after the equals sign, and 4061 completes it with the result and the
    // paragraph end, so the two must be written directly one after the other.
    RegisterStringResource(4060, formula + WaterSub("E", "HMV") + QStringLiteral(" = ") + gross + sum +
                                     WaterSub("e", "HMV") + QStringLiteral(") + (") + WaterSub("E", "C") +
                                     QStringLiteral(" + ") + WaterSub("E", "k") + QStringLiteral(")") + WaterSub("e", "v") +
                                     WaterPar + plain + QStringLiteral("{\\b ") + WaterSub("E", "HMV") +
                                     QStringLiteral("} = %s = "));
    RegisterStringResource(4061, QStringLiteral("{\\b %.2f} ") + WaterPerSqMA + WaterPar);
    // The sustainable counterpart of 4060, likewise left open for 4064 to finish.
    RegisterStringResource(4063, formula + WaterSub("E", "HMV sus") + QStringLiteral(" = ") + gross + sum +
                                     WaterSub("e", "HMV sus") + QStringLiteral(") + (") + WaterSub("E", "C") +
                                     QStringLiteral(" + ") + WaterSub("E", "k") + QStringLiteral(")") +
                                     WaterSub("e", "v sus") + WaterPar + plain + WaterSub("E", "HMV sus") +
                                     QStringLiteral(" = %s = "));
    RegisterStringResource(4064, QStringLiteral("%.2f ") + WaterPerSqMA + WaterPar);
    // The heater lines (the generator family of the hot-water system).
    const QString line = QStringLiteral("\\pard\\plain \\s32\\sa90\\f4\\fs20\\lang1038\\tqr\\tx1412\\tx1484\\tx2400 ");
    RegisterStringResource(4080, QStringLiteral("\\pard\\plain \\s32\\sb140\\f4\\fs20\\lang1038 %s") + WaterPar);
    RegisterStringResource(4081, line + QStringLiteral("{\\f1 a}{\\sub k}\\tab %.2f\\tab \\tab (#ID_BOYLER0#)") + WaterPar);
    // Has no paragraph end: 4083 supplies the text in brackets and closes the line.
    RegisterStringResource(4082, line + WaterSub("e", "HMV") + QStringLiteral("\\tab %.2f\\tab "));
    RegisterStringResource(4083, QStringLiteral("(%s)") + WaterPar);
    RegisterStringResource(4084, line + WaterSub("C", "k") + QStringLiteral("\\tab %.2f\\tab \\tab (#ID_BOYLER1#)") + WaterPar);
    RegisterStringResource(4085, line + WaterSub("E", "k") + QStringLiteral("\\tab %.2f\\tab ") + WaterPerSqMA +
                                     QStringLiteral("\\tab (#ID_BOYLER2#)") + WaterPar);
    RegisterStringResource(4086, line + WaterSub("e", "sus") + QStringLiteral("\\tab %.2f") + WaterPar);
    // Takes a ready text instead of a number, so its value is formatted before it gets here.
    RegisterStringResource(4087, line + QStringLiteral("{\\f1 a}{\\sub k}(") + WaterSub("C", "k") + WaterSub("e", "sus") +
                                     QStringLiteral(" + (1-") + WaterSub("C", "k") + QStringLiteral(")) = %s") + WaterPar);
}
