// The report block of a cooling system: title, input data, the coolers and
// the calculation written out as formula trails.
#include "CoolingEnergyItem.h"

#include "EnergyConsumption.h"
#include "EnergySourceTypes.h"

#include "core/FloatFormat.h"
#include "core/KeyedTexts.h"
#include "core/Languages.h"
#include "core/PrintfStringStream.h"
#include "core/StringResources.h"
#include "core/TextHelpers.h"
#include "storage/ProjektOptions.h"

#include <cmath>

namespace {

// The ids 4231 to 4236 have no names here: they are registered as CoolerFirstRow + 1 to + 6 and
// belong to the coolers' block. A new id must stay out of that range as well as clear of the named
// ones.
enum : int {
    CoolingTitle = 4200,
    CoolingDescription = 4201,
    CoolingArea = 4202,
    CoolingNetto = 4203,
    CoolingHours = 4204,
    CoolingVolume = 4205,
    CoolingDp = 4210,
    CoolingEta = 4211,
    CoolingVentTrail = 4212,
    CoolingVentResult = 4213,
    CoolingFactorText = 4214,
    CoolingFsz = 4215,
    CoolingOther = 4216,
    CoolingDuctGain = 4217,
    CoolingDuctNote = 4218,
    CoolingTrail = 4220,
    CoolingResult = 4221,
    CoolingTotalArea = 4222,
    CoolingSusTrail = 4223,
    CoolingSusResult = 4224,
    CoolerFirstRow = 4230,
    CoolingEszab = 4237,
    CoolingCH = 4238,
    CoolingEszall = 4239,
    CoolingNetto2023 = 4242,
    // The coolers' renewable-share trail: a text template of its own (the
    // row after the coolers' rows is the eszab row, which takes a number).
    CoolerRenewableTrail = 4243,
};

// The stream finds its templates by id, so they must be registered before the first row is
// written; WriteReport therefore calls this before anything else.
void RegisterCoolingReportTexts()
{
    RegisterStringResourcesOnce([] {
        const QString par = QStringLiteral("\\par \r\n");
        // RTF tab stops in twips: the number is right-aligned at 1412, the unit starts at 1484 and
        // the bracketed marker at 2400. The factor rows have no unit, so their layout lacks the
        // middle stop; a row's text must hold as many tabs as its layout has stops.
        const QString valueRow = QStringLiteral("\\pard\\plain \\s32\\sa90\\f4\\fs20\\lang1038\\tqr\\tx1412\\tx1484\\tx2400 ");
        const QString factorRow = QStringLiteral("\\pard\\plain \\s32\\sa90\\f4\\fs20\\lang1038\\tqr\\tx1412\\tx2400 ");
        // Builds one row of symbol, number, unit and marker. The text is used as a printf
        // template, so a percent sign meant for print has to be passed as "%%", and a number that
        // needs significant digits instead of fixed decimals is passed in as finished text through
        // "%s".
        auto value = [&](int id, const char *symbol, const char *format, const char *unit, const char *marker) {
            QString text = valueRow + QString::fromUtf8(symbol) + QStringLiteral(":\\tab ") + QString::fromUtf8(format) +
                           QStringLiteral("\\tab ") + QString::fromUtf8(unit) + QStringLiteral("\\tab ");
            if (*marker)
                text += QStringLiteral("(") + QString::fromUtf8(marker) + QStringLiteral(")");
            RegisterStringResource(id, text + par);
        };
        auto factor = [&](int id, const char *symbol, const char *marker) {
            RegisterStringResource(id, factorRow + QString::fromUtf8(symbol) + QStringLiteral(":\\tab %.3f\\tab (") +
                                           QString::fromUtf8(marker) + QStringLiteral(")") + par);
        };
        RegisterStringResource(CoolingTitle, QStringLiteral("\\pard\\plain \\s31\\sb180\\f4\\fs24\\lang1038{\\b %s}") + par);
        RegisterStringResource(CoolingDescription, QStringLiteral("\\pard\\plain \\s32\\f4\\fs20\\lang1038 %s") + par);
        value(CoolingArea, "A{\\sub hű}", "%.1f", "m\\u178?", "#ID_COOLINGENERGY0#");
        value(CoolingNetto, "Q{\\sub hű,n}", "%s", "kWh/a", "#ID_COOLINGENERGY1#");
        value(CoolingHours, "Z{\\sub hű}", "%.0f", "h", "#ID_COOLINGENERGY2#");
        value(CoolingVolume, "V{\\sub hű}", "%.1f", "m\\u179?/h", "#ID_COOLINGENERGY3#");
        value(CoolingDp, "{\\f1 D}p{\\sub hű}", "%.0f", "Pa", "#ID_COOLINGENERGY6#");
        value(CoolingEta, "{\\f1 h}{\\sub vent}", "%.1f", "%%", "#ID_COOLINGENERGY7#");
        // The formula stands first in symbols, then with the numbers put in for %s. The template
        // ends in " = " without closing the paragraph, so the result template must be written
        // directly after it to land on the same line. The two energy trails further down are split
        // from their results in the same way.
        RegisterStringResource(CoolingVentTrail,
                               QStringLiteral("\\pard\\plain \\s32\\sb140\\sa90\\f4\\fs20\\lang1038 E{\\sub vent} = "
                                              "V{\\sub LT}{\\f1 D}p{\\sub LT}/3600/{\\f1 h}{\\sub vent}Z{\\sub a,LT}/1000"
                                              "\\par \\sb140 E{\\sub vent} = %s = "));
        RegisterStringResource(CoolingVentResult, QStringLiteral("%s kWh/a") + par);
        RegisterStringResource(CoolingFactorText, QStringLiteral("\\pard\\plain \\s32\\sb140\\f4\\fs20\\lang1038 %s") + par);
        value(CoolingFsz, "f{\\sub hű,sz}", "%.2f", "%%", "#ID_COOLINGENERGY8#");
        value(CoolingOther, "E{\\sub hű,s}", "%.1f", "kWh/a", "#ID_COOLINGENERGY9#");
        value(CoolingDuctGain, "Q{\\sub hű,v}", "%s", "kWh/a", "#ID_COOLINGENERGY10#");
        RegisterStringResource(CoolingDuctNote, QStringLiteral("\\pard\\plain \\s32\\sb90\\f4\\fs20\\lang1038 #ID_COOLINGENERGY11#") + par);
        RegisterStringResource(
            CoolingTrail,
            QStringLiteral("\\pard\\plain \\s32\\sb140\\sa90\\f4\\fs20\\lang1038 E{\\sub hű} = (Q{\\sub hű,n} (1 + "
                           "f{\\sub hű,sz}) + Q{\\sub hű,v})/A{\\sub N} {\\f1 S} C{\\sub k} {\\f1 a}{\\sub k} e{\\sub hű} "
                           "+ (E{\\sub vent} + E{\\sub hű,s} + Q{\\sub hű,k} Z{\\sub hű}) e{\\sub v} / A{\\sub N}"
                           "\\par \\sb140 {\\b E{\\sub hű}} = %s = "));
        RegisterStringResource(CoolingResult, QStringLiteral("{\\b %.2f kWh/m\\u178?a}") + par);
        value(CoolingTotalArea, "A{\\sub R}", "%.1f", "m\\u178?", "#ID_COOLINGENERGY12#");
        RegisterStringResource(
            CoolingSusTrail,
            QStringLiteral("\\pard\\plain \\s32\\sb140\\sa90\\f4\\fs20\\lang1038 E{\\sub hű sus} = (Q{\\sub hű,n} (1 + "
                           "f{\\sub hű,sz}) + Q{\\sub hű,v})/A{\\sub N} {\\f1 S} C{\\sub k} {\\f1 a}{\\sub k} "
                           "e{\\sub hű sus} + (E{\\sub vent} + E{\\sub hű,s} + Q{\\sub hű,k} Z{\\sub hű}) "
                           "e{\\sub v sus} / A{\\sub N}\\par \\sb140 E{\\sub hű sus} = %s = "));
        RegisterStringResource(CoolingSusResult, QStringLiteral("%.2f kWh/m\\u178?a") + par);
        RegisterStringResource(CoolerFirstRow, QStringLiteral("\\pard\\plain \\s32\\sb140\\f4\\fs20\\lang1038 %s") + par);
        value(CoolerFirstRow + 1, "{\\f1 a}{\\sub k}", "%.2f", "", "#ID_COOLER0#");
        // This row is left open after its last tab. The next template adds the bracketed text and
        // the paragraph end, so the two have to be written as a pair and in this order.
        RegisterStringResource(CoolerFirstRow + 2, valueRow + QStringLiteral("e{\\sub f}:\\tab %.2f\\tab \\tab "));
        RegisterStringResource(CoolerFirstRow + 3, QStringLiteral("(%s)") + par);
        value(CoolerFirstRow + 4, "C{\\sub k}", "%.2f", "", "#ID_COOLER1#");
        value(CoolerFirstRow + 5, "Q{\\sub hű,k}", "%.2f", "kW", "#ID_COOLER2#");
        value(CoolerFirstRow + 6, "e{\\sub sus}", "%.2f", "", "");
        factor(CoolingEszab, "{\\f1 e}{\\sub H,szab}", "#ID_COOLINGENERGY13#");
        factor(CoolingCH, "c{\\sub H}", "#ID_COOLINGENERGY14#");
        factor(CoolingEszall, "{\\f1 e}{\\sub H,száll}", "#ID_COOLINGENERGY15#");
        value(CoolingNetto2023, "Q{\\sub H,net}", "%s", "kWh/a", "#ID_COOLINGENERGY1#");
        RegisterStringResource(CoolerRenewableTrail,
                               QStringLiteral("\\pard\\plain \\s32\\sa90\\f4\\fs20\\lang1038 {\\f1 a}{\\sub k}(C{\\sub k}"
                                              "e{\\sub sus} + 1 - C{\\sub k}) = %s") +
                                   par);
    });
}

// Here digits counts significant digits, not decimals. Where a figure should also be limited in
// decimals, callers pass it through CoolingDecimals first.
QString CoolingG(double value, int digits)
{
    return UserFloatToStrF(value, ffGeneral, digits, 0);
}

// Rounds halves upwards by adding 0.5 and taking the floor: 12.3456 with 3 decimals becomes
// 12345.6, then 12346, then 12.346. Negative halves also go up, so -2.5 with 0 decimals gives -2,
// where std::round would give -3.
double CoolingDecimals(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::floor(value * scale + 0.5) / scale;
}

} // namespace

// Prints the figures stored in the item; only the coolers' weighted sums for the trails are worked
// out here. Title, notes, areas and coolers are common to both calculations. After them a Mode
// other than 0 ends with its loss factors and the consumption table, while Mode 0 goes on to the
// fan, the loss factor and the written-out formulas. The options parameter only decides whether
// there are results to print; norm and factors come from m_options, the project the item
// calculates with.
void TCoolingEnergyItem::WriteReport(TPrintfStringStream &stream, const QString &suffix, bool renewableDocumented,
                                     const TProjektOptions *options) const
{
    RegisterCoolingReportTexts();
    QString title = TranslateByKey(Name, QStringLiteral("IDS_COOLINGENERGYSYSTEMTITLE"), -1);
    if (!suffix.isEmpty())
        title += QStringLiteral(" (") + TranslateFreeText(suffix) + QStringLiteral(")");
    stream.WriteResourceText(CoolingTitle, title);
    if (!Description.isEmpty())
        WriteResourceLines(stream, CoolingDescription, CoolingDescription,
                           TranslateFreeText(StripLineComment(Description)));
    // A system left out of the sum was not calculated: its note says why,
    // and none of its results is printed (no need it was given, no step's
    // result, no consumption), nor a value for a loss row not chosen.
    const bool results = HasResults(options);
    if (const QString note = NotCalculatedNote(options); !note.isEmpty())
        stream.WriteResourceText(CoolingDescription, note);
    // A factor counts as chosen when its user bit is set or a list entry is picked; type -1 means
    // no entry. With UserFlags 1 and fszType -1, fsz is printed because the user typed it; with
    // UserFlags 2 and fszType -1 it is left out.
    const auto chosen = [&](qint16 flag, qint16 type) { return (UserFlags & flag) || type >= 0; };
    stream.WriteResourceFloat(CoolingArea, true, Area);
    stream.WriteResourceFloat(CoolingTotalArea, TotalArea > 0, TotalArea);
    // Working hours and air volume enter only the fan and electricity terms of the Mode 0
    // formulas, so the other modes leave them out and show the net need under its 2023 symbol.
    if (Mode != 0) {
        if (results)
            stream.WriteResourceText(CoolingNetto2023, CoolingG(NettoEnergy, 5));
    } else {
        if (results)
            stream.WriteResourceText(CoolingNetto, CoolingG(NettoEnergy, 5));
        stream.WriteResourceFloat(CoolingHours, true, WorkingHours);
        stream.WriteResourceFloat(CoolingVolume, true, SpecificLTVolume);
    }
    const QString indexText = Languages().GetLanguageText(QStringLiteral("IDS_COOLINGENERGYSYSTEMINDEX"));
    // Sums over the coolers, each weighted by its share: x1 for primary energy, x2 for auxiliary
    // power in kW, x3 for the renewable trail. Shares 0.6 and 0.4 with Ck 0.3 and 0.25 and a
    // multiplier of 2.5 give x1 = 0.45 + 0.25 = 0.7. The trail lambda below reads x2 by reference,
    // so the loop has to run before it.
    double x1 = 0, x2 = 0, x3 = 0;
    for (const TStokerItem &cooler : Stokers) {
        cooler.WriteReport(stream, CoolerFirstRow, Mode, indexText, renewableDocumented, m_options, results,
                           CoolerRenewableTrail);
        x1 += double(cooler.Ck) * cooler.PrimerEnergyMultiplier * cooler.Share;
        x2 += double(cooler.qkv) * cooler.Share;
        x3 += cooler.GetWeightedFactor(m_options && m_options->Energetic.CoolingInSus != 0);
    }
    if (Mode != 0) {
        if (chosen(UserEszab, eszabType)) {
            stream.WriteResourceText(CoolingFactorText, FactorDescription(UserEszab, eszabType, eszabDescription,
                                                                          QStringLiteral("IDS_COOLINGESZAB+")));
            stream.WriteResourceFloat(CoolingEszab, true, eszab);
        }
        if (chosen(UserCH, cHType)) {
            stream.WriteResourceText(CoolingFactorText,
                                     FactorDescription(UserCH, cHType, cHDescription, QStringLiteral("IDS_COOLINGCH+")));
            stream.WriteResourceFloat(CoolingCH, true, cH);
        }
        // Unlike the two factors above, eszall has neither a list entry nor a user bit, so there
        // is no choice to test and it is printed even when no results are.
        stream.WriteResourceFloat(CoolingEszall, true, eszall);
        stream.WriteResourceFloat(CoolingOther, OtherEnergy != 0, OtherEnergy);
        RegisterConsumptionReportTemplates();
        if (results)
            EnergyConsumptions.WriteTableReport(stream, indexText);
        return;
    }
    // The fan, the other consumers and the coolers' auxiliary power are all charged as
    // electricity, so one factor for primary energy and one for the renewable figure cover the
    // whole second term of the trails.
    const int norm = EnergyCalculationNorm(m_options);
    const double eEl = GetPrimaryEnergyFactor(EnergySource::Electric, norm, 0);
    const double sEl = GetEnergySourceEsus(m_options, EnergySource::Electric, norm);
    stream.WriteResourceFloat(CoolingDp, true, dpVent);
    stream.WriteResourceFloat(CoolingEta, true, VentEfficiency);
    if (results) {
        // Dividing by 3600 turns m3/h into m3/s and by 1000 turns Wh into kWh; the efficiency is
        // stored in percent and shown as a fraction. For 3600 m3/h, 500 Pa, 50 % and 1000 h the
        // line reads 3600 * 500 / 3600 / 0.5 * 1000 / 1000, which is 1000 kWh/a.
        stream.WriteResourceFormat(CoolingVentTrail, CoolingG(SpecificLTVolume, 6) + QStringLiteral(" * ") +
                                                         CoolingG(dpVent, 6) + QStringLiteral(" / 3600 / ") +
                                                         CoolingG(VentEfficiency / 100.0, 4) + QStringLiteral(" * ") +
                                                         CoolingG(WorkingHours, 5) + QStringLiteral(" / 1000 "));
        stream.WriteResourceText(CoolingVentResult, CoolingG(CoolingDecimals(VentEnergy, 3), 5));
    }
    if (chosen(UserFsz, fszType)) {
        stream.WriteResourceText(CoolingFactorText,
                                 FactorDescription(UserFsz, fszType, fszDescription, QStringLiteral("IDS_COOLINGFSZ+")));
        stream.WriteResourceFloat(CoolingFsz, true, fsz);
    }
    stream.WriteResourceFloat(CoolingOther, OtherEnergy != 0, OtherEnergy);
    // Without results Mode 0 ends here, with its input data printed but no duct gain, trail or
    // total.
    if (!results)
        return;
    if (!AirCanals.isEmpty())
        stream.WriteResourceText(CoolingDuctGain, CoolingG(CoolingDecimals(AirCanalHeatingLosses, 3), 5));
    // Both trails share this text and differ only in the coolers' sum and the electricity factor.
    // With 10000 kWh net need, fsz 5, duct gain 200, area 100, cooler sum 0.7, fan 1000, other 0,
    // x2 0.9, 1000 h and factor 2.5 it stands for 10700 / 100 * 0.7 + 1900 / 100 * 2.5 = 122.4.
    auto trail = [&](double cooler, double electric) {
        return QStringLiteral("(") + CoolingG(CoolingDecimals(NettoEnergy, 2), 6) + QStringLiteral(" * (1 + ") +
               CoolingG(fsz / 100.0, 4) + QStringLiteral(") + ") + CoolingG(CoolingDecimals(AirCanalHeatingLosses, 3), 5) +
               QStringLiteral(") / ") + CoolingG(Area, 4) + QStringLiteral(" * ") + CoolingG(cooler, 4) +
               QStringLiteral(" + (") + CoolingG(CoolingDecimals(VentEnergy, 3), 5) + QStringLiteral(" + ") +
               CoolingG(OtherEnergy, 4) + QStringLiteral(" + ") + CoolingG(x2, 4) + QStringLiteral(" * ") +
               CoolingG(WorkingHours, 4) + QStringLiteral(") / ") + CoolingG(Area, 4) + QStringLiteral(" * ") +
               CoolingG(electric, 4);
    };
    stream.WriteResourceFormat(CoolingTrail, trail(x1, eEl));
    // The total is the stored result, not the value of the printed line. The trail's numbers are
    // rounded for print, so working it out by hand can differ slightly.
    stream.WriteResourceFloat(CoolingResult, true, SpecificPrimerEnergy);
    if (renewableDocumented) {
        stream.WriteResourceFormat(CoolingSusTrail, trail(x3, sEl));
        stream.WriteResourceFloat(CoolingSusResult, true, Sus);
    }
    if (!AirCanals.isEmpty())
        stream.WriteResource(CoolingDuctNote);
}
