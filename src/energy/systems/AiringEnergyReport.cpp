// The RTF section of a ventilation system: areas, air data, heat recovery
// and air heating, the fan and primary-energy calculations written as the
// formula, the formula with the system's numbers and the result, its air
// heaters and coolers, and under the 2023 rules the soil collector and the
// consumption table.
#include "AiringEnergyItem.h"

#include "EnergySourceTypes.h"
#include "HeatingEnergyItem.h"

#include "core/FloatFormat.h"
#include "core/KeyedTexts.h"
#include "core/Languages.h"
#include "core/PrintfStringStream.h"
#include "core/StringResources.h"
#include "core/TextHelpers.h"
#include "storage/ProjektOptions.h"

#include <cmath>

namespace {

// The raw CR LF after the paragraph mark is ignored by RTF readers, so it affects only the
// readability of the RTF source.
const QString AiringPar = QStringLiteral("\\par \r\n");
// Starts a paragraph from reset paragraph and character formatting, so indents, tabs or bold of
// the line before cannot carry over.
const QString AiringLine = QStringLiteral("\\pard\\plain \\s32\\f4\\fs20\\lang1038 ");
// In RTF \tqr applies to the next \tx, so the first stop is right-aligned: numbers end at 3412
// twips, units start at 3484 and the explanation at 4500.
const QString AiringTabbed = QStringLiteral("\\pard\\plain \\s32\\f4\\fs20\\lang1038\\tqr\\tx3412\\tx3484\\tx4500 ");
// Differs from AiringTabbed by the space after the paragraph and by first stops lying 88 and 86
// twips further right; the explanation column is the same.
const QString AiringTabbedNarrow =
    QStringLiteral("\\pard\\plain \\s32\\sa20\\f4\\fs20\\lang1038\\tqr\\tx3500\\tx3570\\tx4500 ");

// A value line: symbol and colon, tab, value, tab, unit, tab, the key.
QString AiringValueLine(const QString &start, const char *symbol, const char *format, const char *unit,
                        const char *key)
{
    // The result is itself a printf format, so a percent sign in the unit has to be doubled.
    // Symbol "f", format "%.2f", unit "%%" and key "K" give "f:\tab %.2f\tab %%\tab (#K#)" and the
    // paragraph end.
    return start + QString::fromUtf8(symbol) + QStringLiteral(":\\tab ") + QString::fromLatin1(format) +
           QStringLiteral("\\tab ") + QString::fromUtf8(unit) + QStringLiteral("\\tab (#") + QString::fromLatin1(key) +
           QStringLiteral("#)") + AiringPar;
}

// A number of a trail: general form with the given significant digits and
// the user's decimal separator.
QString AiringNum(double value, int digits)
{
    return UserFloatToStrF(value, ffGeneral, digits, 0);
}

// Rounds halves towards plus infinity, also below zero: with one decimal 0.25 becomes 0.3, because
// floor(2.5 + 0.5) is 3, while -0.25 becomes -0.2, because floor(-2.5 + 0.5) is -2.
double AiringRounded(double value, int decimals)
{
    const double k = std::pow(10.0, decimals);
    return std::floor(value * k + 0.5) / k;
}

// Null options count as norm 0, so the primary-energy factors can still be looked up without a
// project.
int AiringReportNorm(const TProjektOptions *options)
{
    return options ? options->Energetic.EPBDCalculationNorm : 0;
}

// An empty translation gives way to the built-in index, so the index handed to the generator lines
// and the consumption table is not blank.
QString AiringIndexText(const char *key, const char *fallback)
{
    const QString text = Tr(QString::fromLatin1(key));
    return text.isEmpty() ? QString::fromUtf8(fallback) : text;
}

} // namespace

// The numbers and the conversions in these texts are a contract with WriteAiringReport. A text
// written through WriteResourceFloat needs a floating-point conversion, one written through
// WriteResourceText needs one %s, and 4500, 4501 and 4507 need two. A changed conversion has to be
// changed together with its call.
void RegisterAiringReportTemplates()
{
    RegisterStringResourcesOnce([] {
        auto reg = [](int n, const QString &text) { RegisterStringResource(n, text); };
        auto value = [&](int n, const char *symbol, const char *format, const char *unit, const char *key) {
            reg(n, AiringValueLine(AiringTabbed, symbol, format, unit, key));
        };
        auto narrow = [&](int n, const char *symbol, const char *format, const char *unit, const char *key) {
            reg(n, AiringValueLine(AiringTabbedNarrow, symbol, format, unit, key));
        };
        // \keepn holds the title on the same page as the paragraph after it.
        reg(4140, QStringLiteral("\\pard\\plain \\s31\\keepn\\sb180\\f4\\fs24\\lang1038\\b %s") + AiringPar);
        reg(4141, AiringLine + QStringLiteral("%s") + AiringPar);
        value(4142, "A{\\sub LT}", "%.1f", "m\\u178?", "ID_AIRINGENERGY0");
        reg(4144, AiringLine + QStringLiteral("%s") + AiringPar);
        value(4145, "f{\\sub LT,sz}", "%.2f", "%%", "ID_AIRINGENERGY2");
        value(4146, "V{\\sub LT}", "%.1f", "m\\u179?/h", "ID_AIRINGENERGY4");
        value(4147, "{\\f1 D}p{\\sub LT}", "%.0f", "Pa", "ID_AIRINGENERGY3");
        value(4148, "{\\f1 h}{\\sub vent}", "%.1f", "%%", "ID_AIRINGENERGY5");
        value(4149, "Z{\\sub a,LT}", "%.0f", "h", "ID_AIRINGENERGY6");
        // Ends without a paragraph mark: 4151 continues the same line with the result and closes
        // it. The pairs 4154 and 4155, 4158 and 4159, 4190 and 4151, and 4500 or 4501 with 4502
        // work the same way, so the second half has to follow directly.
        reg(4150, AiringLine + QStringLiteral("E{\\sub vent} = V{\\sub LT}·{\\f1 D}p{\\sub LT}/3600/{\\f1 h}{\\sub vent}"
                                              "·Z{\\sub a,LT}/1000\\line E{\\sub vent} = %s"));
        reg(4151, QStringLiteral(" = %s kWh/a") + AiringPar);
        value(4152, "E{\\sub LT,s}", "%.1f", "kWh/a", "ID_AIRINGENERGY7");
        value(4153, "Q{\\sub LT,v}", "%s", "kWh/a", "ID_AIRINGENERGY8");
        // The bold group closes before \line, so the formula is bold and the trail with the
        // numbers is not; 4155 opens its own bold group for the result.
        reg(4154, AiringLine + QStringLiteral("{\\b E{\\sub LT} = (q{\\sub LT,n}(1 + f{\\sub LT,sz}) + Q{\\sub LT,v}/A{\\sub N})"
                                              "·{\\f1 S}C{\\sub k}{\\f1 a}{\\sub k}e{\\sub LT} + [(E{\\sub vent} + "
                                              "E{\\sub LT,s})/A{\\sub N} + E{\\sub LT,k}Z{\\sub LT}/Z{\\sub F}] e{\\sub v}}"
                                              "\\line E{\\sub LT} = %s"));
        reg(4155, QStringLiteral(" = {\\b %.2f} kWh/m\\u178?a") + AiringPar);
        reg(4156, AiringLine + QStringLiteral("#ID_AIRINGENERGY9#") + AiringPar);
        value(4157, "A{\\sub R}", "%.1f", "m\\u178?", "ID_AIRINGENERGY10");
        reg(4158, AiringLine + QStringLiteral("E{\\sub LT sus} = (q{\\sub LT,n}(1 + f{\\sub LT,sz}) + Q{\\sub LT,v}/A{\\sub N})"
                                              "·{\\f1 S}C{\\sub k}{\\f1 a}{\\sub k}e{\\sub LT sus} + [(E{\\sub vent} + "
                                              "E{\\sub LT,s})/A{\\sub N} + E{\\sub LT,k}Z{\\sub LT}/Z{\\sub F}] e{\\sub v sus}"
                                              "\\line E{\\sub LT sus} = %s"));
        reg(4159, QStringLiteral(" = %.2f kWh/m\\u178?a") + AiringPar);
        value(4160, "{\\f1 h}{\\sub r}", "%.1f", "%%", "ID_ETDOC44");
        value(4161, "V{\\sub LT,recirk}", "%.1f", "m\\u179?/h", "ID_AIRINGENERGY17");
        // The air heaters' and coolers' lines in the generator entry's
        // family layout from 4170: description, share, primary factor and
        // source, Ck, qkv, renewable factor, renewable-share trail.
        reg(4170, QStringLiteral("\\pard\\plain \\s32\\keepn\\sb120\\f4\\fs20\\lang1038{\\b #ID_AIRINGENERGY18#: %s}") +
                      AiringPar);
        reg(4171, AiringTabbed + QStringLiteral("{\\f1 a}:\\tab %.2f\\tab \\tab (#ID_AIRINGENERGY19#)") + AiringPar);
        // Leaves the bracket and the paragraph open; 4173 adds a text and closes both.
        reg(4172, AiringTabbed + QStringLiteral("e:\\tab %.2f\\tab \\tab (#ID_AIRINGENERGY20#, "));
        reg(4173, QStringLiteral("%s)") + AiringPar);
        reg(4174, AiringTabbed + QStringLiteral("C{\\sub k}:\\tab %.3f\\tab \\tab (#ID_AIRINGENERGY22#)") + AiringPar);
        reg(4175, AiringTabbed + QStringLiteral("q{\\sub k,v}:\\tab %.2f\\tab kWh/m\\u178?a\\tab (#ID_AIRINGENERGY23#)") + AiringPar);
        reg(4176, AiringTabbed + QStringLiteral("e{\\sub sus}:\\tab %.2f\\tab \\tab (#ID_AIRINGENERGY21#)") + AiringPar);
        reg(4177, AiringLine + QStringLiteral("{\\f1 a}(C{\\sub k}e{\\sub sus} + (1-C{\\sub k})) = %s") + AiringPar);
        value(4178, "n{\\sub LT}", "%.2f", "1/h", "ID_ETDOC34");
        value(4179, "{\\f1 D}t{\\sub LT,a}", "%.0f", "h", "ID_AIRINGENERGY6");
        value(4180, "V{\\sub LT}", "%.1f", "m\\u179?/h", "ID_ETDOC64");
        value(4181, "f{\\sub LT}", "%.2f", "%%", "ID_AIRINGENERGY2");
        value(4182, "Q{\\sub F,LT,lcs}", "%s", "kWh/a", "ID_AIRINGENERGY8");
        value(4183, "Q{\\sub H,LT,lcs}", "%s", "kWh/a", "ID_AIRINGENERGY11");
        value(4184, "{\\f1 q}{\\sub bef,F}", "%.1f", "°C", "ID_ETDOC46");
        value(4185, "{\\f1 q}{\\sub bef,H}", "%.1f", "°C", "ID_AIRINGENERGY12");
        value(4186, "Q{\\sub F,EF}", "%s", "kWh/a", "ID_AIRINGENERGY13");
        value(4187, "Q{\\sub F,UF}", "%s", "kWh/a", "ID_AIRINGENERGY14");
        value(4188, "Q{\\sub F,LT}", "%s", "kWh/a", "ID_AIRINGENERGY15");
        value(4189, "Q{\\sub H,LT}", "%s", "kWh/a", "ID_AIRINGENERGY16");
        reg(4190, AiringLine + QStringLiteral("W{\\sub vent} = V{\\sub LT}·{\\f1 D}p{\\sub LT}/3600/{\\f1 h}{\\sub vent}"
                                              "·{\\f1 D}t{\\sub LT,a}/1000\\line W{\\sub vent} = %s"));
        narrow(4443, "n{\\sub LT}", "%.2f", "1/h", "ID_ETDOC34");
        narrow(4444, "n{\\sub inf}", "%.2f", "1/h", "ID_ETDOC35");
        narrow(4457, "{\\f1 h}{\\sub r}", "%.1f", "%%", "ID_ETDOC44");
        narrow(4458, "Z{\\sub LTr}/Z{\\sub F}", "%.3f", "", "ID_ETDOC45");
        narrow(4459, "t{\\sub bef}", "%.1f", "°C", "ID_ETDOC46");
        narrow(4460, "Z{\\sub LTbef}/Z{\\sub F}", "%.3f", "", "ID_ETDOC47");
        // The first %s is the heat capacity of air. It is passed as text, not written into the
        // formula, so that it gets the user's decimal separator like the numbers of the trail.
        reg(4500, AiringLine + QStringLiteral("Q{\\sub LT,h} = %s V{\\sub LT} (t{\\sub bef} - 4) "
                                              "Z{\\sub LTbef}/Z{\\sub F}"
                                              "·Z{\\sub F}\\line Q{\\sub LT,h} = %s"));
        reg(4501, AiringLine + QStringLiteral("Q{\\sub LT,h} = %s V{\\sub LT} (1 - {\\f1 h}{\\sub r}) "
                                              "(t{\\sub bef} - 4) "
                                              "Z{\\sub LTbef}/Z{\\sub F}·Z{\\sub F}\\line Q{\\sub LT,h} = %s"));
        reg(4502, QStringLiteral(" = %s MWh/a") + AiringPar);
        // Symbol and number each carry a complete bold group, because the colon and the tab are
        // placed between them.
        reg(4503, AiringValueLine(AiringTabbedNarrow, "{\\b q{\\sub LT,h}}", "{\\b %.2f}", "kWh/m\\u178?a",
                                  "ID_ETDOC57"));
        // Unlike the energy trails this one holds its result and unit in the same text and closes
        // its own paragraph.
        reg(4507, AiringLine + QStringLiteral("P{\\sub LT} = %s V{\\sub LT} (t{\\sub bef} - t{\\sub i}) "
                                              "Z{\\sub LTbef}/Z{\\sub F}\\line P{\\sub LT} = %s W") +
                      AiringPar);
    });
}

// Adapts the common report call to the ventilation one: the inside temperature becomes the ti of
// the supply-air trail. The settings are filled by position, so the order of the members of
// TAiringReportSettings matters here.
void TAiringEnergyItem::WriteReport(TPrintfStringStream &stream, const QString &heading, qint16 &,
                                    const TEnergyReportOptions &options) const
{
    WriteAiringReport(stream, heading, options.InsideTemperature, TAiringReportSettings{options.Renewable, options.ProjektOptions});
}

// Mode 0 prints the complete calculation with its trails and returns early; any other mode falls
// through to the second layout with yearly energies and the consumption table. Inputs are printed
// even when there are no results. Results come from the stored members, and the trails only show
// how they arise, so nothing of the system is changed.
void TAiringEnergyItem::WriteAiringReport(TPrintfStringStream &stream, const QString &subtitle, float ti,
                                          const TAiringReportSettings &settings) const
{
    // Registration comes before the first write, because the lines below refer to their texts by
    // number alone.
    RegisterAiringReportTemplates();
    RegisterConsumptionReportTemplates();
    RegisterHeatingReportTemplates(); // the generator lines of the 2023 rules
    const int norm = AiringReportNorm(settings.Options);
    const QString index = AiringIndexText("IDS_AIRINGENERGYSYSTEMINDEX", "LT");
    QString title = TranslateByKey(Name, QStringLiteral("IDS_AIRINGENERGYSYSTEMTITLE"), -1);
    if (!subtitle.isEmpty())
        title += QStringLiteral(" (") + subtitle + QLatin1Char(')');
    stream.WriteResourceText(4140, title);
    if (!Description.isEmpty())
        WriteResourceLines(stream, 4141, 4141, StripLineComment(Description));
    // A system left out of the sum was not calculated: its note says why,
    // and none of its results is printed (no step's result, no energy, no
    // consumption), nor a value for a loss row not chosen.
    const bool results = HasResults(settings.Options);
    if (const QString note = NotCalculatedNote(settings.Options); !note.isEmpty())
        stream.WriteResourceText(4141, note);
    // Guards both the text and the percentage of the loss row, in either layout.
    const bool fszChosen = !LacksRegulationLoss();
    stream.WriteResourceFloat(4142, true, Area);
    stream.WriteResourceFloat(4157, TotalArea > 0, TotalArea);
    auto fszText = [&] {
        // A user-defined loss prints its own description; otherwise the plus sign and the type
        // number are part of the text key, so type 2 looks up "IDS_AIRINGFSZPRINT+2".
        return (UserFlags & UserFsz) ? fszDescription : Tr(QStringLiteral("IDS_AIRINGFSZPRINT+") + QString::number(fszType));
    };
    // Rounds to three decimals and then shows at most five significant digits: 2.34567 becomes
    // 2.346, while 123.4567 becomes 123.457 and then 123.46.
    auto energyText = [](double v) { return AiringNum(AiringRounded(v, 3), 5); };
    const bool recovery = RecuperationFlags & HeatRecovery;
    const bool heating = RecuperationFlags & AirHeating;

    if (Mode == 0) {
        stream.WriteResourceFloat(4443, true, AirChangeFactLT);
        stream.WriteResourceFloat(4444, true, AirChangeFactInf);
        stream.WriteResourceFloat(4180, true, AirVolumeLTBase);
        if (recovery) {
            stream.WriteResourceFloat(4457, true, RecuperEfficiency);
            stream.WriteResourceFloat(4458, true, RecuperUsingRate);
        }
        if (heating) {
            stream.WriteResourceFloat(4459, true, HeatedAirTemp);
            stream.WriteResourceFloat(4460, true, AirHeatingUsingRate);
        }
        double sumCe = 0, sumQ = 0, sumW = 0;
        double q = 0;
        const double v = AiringRounded(AirVolumeLTBase, 1);
        // With a using rate of zero there is no air heating to explain, and q stays 0 for the
        // trails further down.
        if (heating && AirHeatingUsingRate > 0 && results) {
            const QString f = AiringNum(AirHeatingUsingRate, 6);
            // The air's heat capacity, 0.35 Wh/m3K, in the formula and in its trail.
            const QString air = DisplayFixed(0.35, 2);
            // The formula takes supply minus room temperature, while SupplyAirRoomLoad carries the
            // opposite sign. Subtracting it from 0.5 before the floor negates and rounds in one
            // step: a load of -1234.6 gives floor(1235.1), printed as 1235 W.
            stream.WriteResourceTexts(4507, {air, air + QStringLiteral(" * ") + AiringNum(v, 6) +
                                               QStringLiteral(" * (") +
                                               AiringNum(AiringRounded(HeatedAirTemp, 1), 6) + QStringLiteral(" - ") +
                                               AiringNum(AiringRounded(ti, 1), 6) + QStringLiteral(") * ") + f +
                                               QStringLiteral(" = ") +
                                               AiringNum(std::floor(0.5 - double(SupplyAirRoomLoad)), 6)});
            const QString hours = AiringNum(double(Z) * 0.001, 6);
            if (recovery)
                stream.WriteResourceTexts(4501, {air, air + QStringLiteral(" * ") + AiringNum(v, 6) +
                                                   QStringLiteral(" * (1 - ") +
                                                   AiringNum(RecoveryEfficiency(), 6) + QStringLiteral(") * (") +
                                                   AiringNum(HeatedAirTemp, 6) + QStringLiteral(" - 4) * ") + f +
                                                   QStringLiteral(" * ") + hours});
            else
                stream.WriteResourceTexts(4500, {air, air + QStringLiteral(" * ") + AiringNum(v, 6) +
                                                   QStringLiteral(" * (") +
                                                   AiringNum(HeatedAirTemp, 6) + QStringLiteral(" - 4) * ") + f +
                                                   QStringLiteral(" * ") + hours});
            stream.WriteResourceText(4502, AiringNum(double(AirHeatingLoad) * Z * 0.000001, 4));
            if (Area > 0) {
                // The load is a power here, so W times hours over 1000 is kWh, then divided by the
                // area: 2000 W over 4400 h on 100 m2 gives 88 kWh/m2a. Without an area q keeps its
                // 0, which avoids a division by zero.
                q = double(AirHeatingLoad) * Z / 1000 / Area;
                stream.WriteResourceFloat(4503, true, float(q));
            }
        }
        // Heater lines are wanted even without results, and TStokerItem gets the flag to decide on
        // its own figures. The sums gathered alongside are used further down only when there are
        // results.
        if (heating && AirHeatingUsingRate > 0) {
            for (const TStokerItem &s : Heaters) {
                s.WriteReport(stream, 4170, Mode, index, settings.BuildingRenewable, settings.Options, results);
                // Share-weighted primary factor of the heaters: shares 0.7 and 0.3, factors 1 and
                // 2.5 and Ck 1.1 and 1 add up to 0.77 + 0.75 = 1.52.
                sumCe += double(s.Share) * s.PrimerEnergyMultiplier * s.Ck;
                sumQ += double(s.Share) * s.qkv;
                // Without options the cooling flag is passed as false.
                sumW += s.GetWeightedFactor(settings.Options && settings.Options->Energetic.CoolingInSus);
            }
        }
        if (fszChosen) {
            stream.WriteResourceText(4144, fszText());
            stream.WriteResourceFloat(4145, true, fsz);
        }
        stream.WriteResourceFloat(4146, true, AirVolumeLTBase);
        stream.WriteResourceFloat(4147, true, dpVent);
        stream.WriteResourceFloat(4148, true, VentEfficiency);
        const float fanHours = GetFanHours(Z);
        stream.WriteResourceFloat(4149, true, fanHours);
        if (results) {
            // m3/h times Pa over 3600 is the air power in W, and the efficiency goes from percent
            // to a fraction. For example 300 m3/h, 200 Pa, 50 % and 4400 h: 60000 / 3600 / 0.5 is
            // 33.33 W, times 4400 / 1000 is 146.67 kWh/a.
            stream.WriteResourceText(4150, AiringNum(v, 6) + QStringLiteral(" * ") + AiringNum(dpVent, 6) +
                                               QStringLiteral(" / 3600 / ") + AiringNum(VentEfficiency / 100, 4) +
                                               QStringLiteral(" * ") + AiringNum(fanHours, 5) +
                                               QStringLiteral(" / 1000 "));
            // Prints the stored fan energy, not the product of the rounded numbers in the trail,
            // so the last digits may differ from a hand calculation.
            stream.WriteResourceText(4151, energyText(VentEnergy));
        }
        // This energy is shown when it is not zero, even for a system that was not calculated; the
        // duct losses and the totals below are results and stop at the return.
        stream.WriteResourceFloat(4152, OtherEnergy != 0, OtherEnergy);
        if (!results)
            return;
        if (!AirCanals.isEmpty())
            stream.WriteResourceText(4153, energyText(AirCanalHeatingLosses));
        // Without an area the per-area terms have no value; the trail shows
        // the area as it is and its result line the stored 0.
        auto trail = [&](double sum, double factor) {
            // One trail serves primary and renewable energy, which differ only in the heater sum
            // and the electricity factor. With q 88, loss 10 %, duct loss 200, area 100 and sum
            // 1.52 the first part is (96.8 + 2) * 1.52 = 150.18. Fan energy 146.67, auxiliary sum
            // 0.5, heating share 1 and factor 2.5 add (1.4667 + 0.5) * 2.5 = 4.92, together
            // 155.09.
            return QStringLiteral("(") + AiringNum(AiringRounded(q, 2), 6) + QStringLiteral(" * (1 + ") +
                   AiringNum(fsz / 100, 4) + QStringLiteral(") + ") + energyText(AirCanalHeatingLosses) +
                   QStringLiteral(" / ") + AiringNum(Area, 4) + QStringLiteral(") * ") + AiringNum(sum, 4) +
                   QStringLiteral(" + ((") + energyText(VentEnergy) + QStringLiteral(" + ") + AiringNum(OtherEnergy, 4) +
                   QStringLiteral(") / ") + AiringNum(Area, 4) + QStringLiteral(" + ") + AiringNum(sumQ, 4) +
                   QStringLiteral(" * ") + AiringNum(GetHeatingShare(), 4) + QStringLiteral(") * ") +
                   AiringNum(factor, 4);
        };
        // Fans and auxiliary energy are weighted as electricity, whatever the heaters burn.
        stream.WriteResourceText(4154, trail(sumCe, GetPrimaryEnergyFactor(EnergySource::Electric, norm, 0)));
        stream.WriteResourceFloat(4155, true, SpecificPrimerEnergy);
        // The renewable trail repeats the calculation with the renewable weights and is printed
        // only when the building's report asks for it.
        if (settings.BuildingRenewable) {
            stream.WriteResourceText(4158, trail(sumW, GetEnergySourceEsus(settings.Options, EnergySource::Electric, norm)));
            stream.WriteResourceFloat(4159, true, Sus);
        }
        // The closing note belongs to the ducts, so a system without any leaves it out.
        if (!AirCanals.isEmpty())
            stream.WriteResource(4156);
        // Nothing below applies to Mode 0; the two layouts share texts but not their order.
        return;
    }

    stream.WriteResourceFloat(4178, true, AirChangeFactLT);
    stream.WriteResourceFloat(4180, true, AirVolumeLTBase);
    stream.WriteResourceFloat(4160, recovery, RecuperEfficiency);
    stream.WriteResourceFloat(4184, heating, HeatedAirTemp);
    // Supply temperatures are printed by the treatment flags, so a heated system without cooling
    // shows one of the two.
    stream.WriteResourceFloat(4185, (RecuperationFlags & AirCooling) != 0, CooledAirTemp);
    stream.WriteResourceFloat(4161, RecircledAirVolume > 0, RecircledAirVolume);
    if (RecuperationFlags & SoilCollectorPreheating)
        SoilCollector.WriteReport(stream);
    // Turns the loss percentage into a multiplier: 10 % gives 1.1.
    const double loss = 1 + double(fsz) / 100;
    if (AirHeatingLoad > 0 && results) {
        if (AirCanalHeatingLosses > 0)
            stream.WriteResourceText(4182, energyText(AirCanalHeatingLosses));
        // Frost protection splits the heat demand in two lines whose sum is the single figure of
        // the other branch. With multiplier 1.1, load 1000, duct loss 50 and frost protection 150
        // the total is 1150, printed as 150 and 1000.
        if (FrostProtectionEnergy > 0) {
            stream.WriteResourceText(4186, energyText(FrostProtectionEnergy));
            stream.WriteResourceText(4187, energyText(loss * AirHeatingLoad + AirCanalHeatingLosses - FrostProtectionEnergy));
        } else {
            stream.WriteResourceText(4188, energyText(loss * AirHeatingLoad + AirCanalHeatingLosses));
        }
    }
    // Cooling is built like heating, loss multiplier on the load plus duct losses, but has no
    // frost part to split off.
    if (AirCoolingLoad > 0 && results) {
        if (AirCanalCoolingLosses > 0)
            stream.WriteResourceText(4183, energyText(AirCanalCoolingLosses));
        stream.WriteResourceText(4189, energyText(loss * AirCoolingLoad + AirCanalCoolingLosses));
    }
    // The heaters depend on the flag alone here; the using rate of Mode 0 plays no part.
    if (heating)
        for (const TStokerItem &s : Heaters)
            s.WriteReport(stream, 4170, Mode, index, settings.BuildingRenewable, settings.Options, results);
    if (RecuperationFlags & AirCooling) {
        // The coolers go through the same text family as the heaters, so the index is what sets
        // their lines apart.
        const QString coolingIndex = AiringIndexText("IDS_COOLINGENERGYSYSTEMINDEX", "H");
        for (const TStokerItem &s : Coolers)
            s.WriteReport(stream, 4170, Mode, coolingIndex, settings.BuildingRenewable, settings.Options, results);
    }
    if (fszChosen) {
        stream.WriteResourceText(4144, fszText());
        stream.WriteResourceFloat(4181, true, fsz);
    }
    stream.WriteResourceFloat(4146, true, AirVolumeLTBase);
    stream.WriteResourceFloat(4147, true, dpVent);
    stream.WriteResourceFloat(4148, true, VentEfficiency);
    // The hours are Z itself, without the GetFanHours step of Mode 0, and the trail below uses the
    // same value.
    stream.WriteResourceFloat(4179, true, Z);
    if (results) {
        // Repeats the fan arithmetic of Mode 0 with the volume rounded to the printed decimal; the
        // paragraph stays open for the result line.
        stream.WriteResourceText(4190, AiringNum(AiringRounded(AirVolumeLTBase, 1), 6) + QStringLiteral(" * ") +
                                           AiringNum(dpVent, 6) + QStringLiteral(" / 3600 / ") +
                                           AiringNum(VentEfficiency / 100, 4) + QStringLiteral(" * ") +
                                           AiringNum(Z, 5) + QStringLiteral(" / 1000 "));
        stream.WriteResourceText(4151, energyText(VentEnergy));
    }
    stream.WriteResourceFloat(4152, OtherEnergy != 0, OtherEnergy);
    // The consumption table closes the section and is a result, so a system left out of the sum
    // ends with its inputs.
    if (results)
        EnergyConsumptions.WriteTableReport(stream, index);
}
