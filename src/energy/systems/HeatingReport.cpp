// The RTF report of a heating system and the report lines of its generators.
#include "EnergySourceTypes.h"
#include "HeatingEnergyItem.h"
#include "core/FloatFormat.h"
#include "StokerItem.h"

#include "core/KeyedTexts.h"
#include "core/Languages.h"
#include "core/PrintfStringStream.h"
#include "core/StringResources.h"
#include "core/TextHelpers.h"
#include "climate/ClimateReports.h"
#include "storage/ProjektOptions.h"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

const QString HeatingCrLf = QStringLiteral("\r\n");
const QString HeatingPar = QStringLiteral("\\par ") + HeatingCrLf;
const QString SqM = QStringLiteral("m\\u178?");
const QString PerSqMA = QStringLiteral("kWh/m\\u178?a");

// symbol, tab, number, tab, unit, tab, (label)
QString HeatingValueLine(const QString &symbol, const char *format, const QString &unit, const char *label)
{
    return QStringLiteral("\\pard\\plain \\s32\\sa90\\f4\\fs20\\lang1038\\tqr\\tx1412\\tx1484\\tx2400 ") + symbol +
           QStringLiteral("\\tab ") + QString::fromLatin1(format) + QStringLiteral("\\tab ") + unit +
           (label ? QStringLiteral("\\tab (") + QString::fromLatin1(label) + QLatin1Char(')') : QString()) + HeatingPar;
}

QString HeatingTextLine(bool before)
{
    return QStringLiteral("\\pard\\plain \\s32%1\\f4\\fs20\\lang1038 %s").arg(before ? QStringLiteral("\\sb140") : QString()) +
           HeatingPar;
}

QString Sub(const QString &symbol, const QString &index)
{
    return symbol + QStringLiteral("{\\sub ") + index + QLatin1Char('}');
}

QString HeatingNumber(double v, int digits)
{
    return DisplayNumber(v, digits);
}

// Whether template n holds exactly one directive and that one takes a text:
// a family whose formula line is a number line gets no formula text.
bool TemplateTakesOneText(int n)
{
    const QString text = Languages().GetResourceText(n);
    int directives = 0;
    bool takesText = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('%'))
            continue;
        if (i + 1 < text.size() && text[i + 1] == QLatin1Char('%')) {
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        while (j < text.size() && QStringLiteral("-+ 0#.0123456789hlL").contains(text[j]))
            ++j;
        if (j >= text.size())
            break;
        ++directives;
        takesText = text[j] == QLatin1Char('s');
        i = j;
    }
    return directives == 1 && takesText;
}

} // namespace

void RegisterHeatingReportTemplates()
{
    RegisterStringResource(4000, QStringLiteral("\\pard\\plain \\s31\\sb180\\f4\\fs24\\lang1038{\\b %s}") + HeatingPar);
    RegisterStringResource(4001, HeatingTextLine(false));
    for (int n : {4003, 4005, 4007, 4010})
        RegisterStringResource(n, HeatingTextLine(true));
    RegisterStringResource(4002, HeatingValueLine(Sub("A", "N"), "%.2f", SqM, "#ID_HEATINGENERGY1#"));
    RegisterStringResource(4004, HeatingValueLine(Sub("q", "f,h"), "%.2f", PerSqMA, "#ID_HEATINGENERGY2#"));
    RegisterStringResource(4006, HeatingValueLine(Sub("q", "f,v"), "%.2f", PerSqMA, "#ID_HEATINGENERGY3#"));
    RegisterStringResource(4008, HeatingValueLine(Sub("q", "f,t"), "%.2f", PerSqMA, "#ID_HEATINGENERGY4#"));
    RegisterStringResource(4009, HeatingValueLine(Sub("E", "FT"), "%.2f", PerSqMA, nullptr));
    RegisterStringResource(4011, HeatingValueLine(Sub("E", "FSz"), "%.2f", PerSqMA, "#ID_HEATINGENERGY5#"));
    RegisterStringResource(4012, HeatingValueLine(Sub("q", "f"), "%.2f", PerSqMA, "#ID_HEATINGENERGY0#"));
    RegisterStringResource(4015, HeatingValueLine(Sub("A", "R"), "%.1f", SqM, "#ID_HEATINGENERGY6#"));
    const QString formula = QStringLiteral("\\pard\\plain \\s32\\sb140\\f4\\fs20\\lang1038 ");
    const QString sum = QStringLiteral("{\\f1 S}(") + Sub("C", "k") + QStringLiteral("{\\f1 a}") + Sub("", "k");
    RegisterStringResource(4013, formula + Sub("E", "F") + QStringLiteral(" = (") + Sub("q", "f") + QStringLiteral(" + ") +
                                     Sub("q", "f,h") + QStringLiteral(" + ") + Sub("q", "f,v") + QStringLiteral(" + ") +
                                     Sub("q", "f,t") + QStringLiteral(") ") + sum + Sub("e", "f") + QStringLiteral(") + (") +
                                     Sub("E", "FSz") + QStringLiteral(" + ") + Sub("E", "FT") + QStringLiteral(" + ") +
                                     Sub("q", "k,v") + QStringLiteral(") ") + Sub("e", "v") + HeatingPar +
                                     QStringLiteral("\\pard\\plain \\s32\\f4\\fs20\\lang1038 ") + Sub("E", "F") +
                                     QStringLiteral(" = %s = "));
    RegisterStringResource(4014, QStringLiteral("{\\b %.2f} ") + PerSqMA + HeatingPar);
    RegisterStringResource(4016, formula + Sub("E", "F sus") + QStringLiteral(" = (") + Sub("q", "f") + QStringLiteral(" + ") +
                                     Sub("q", "f,h") + QStringLiteral(" + ") + Sub("q", "f,v") + QStringLiteral(" + ") +
                                     Sub("q", "f,t") + QStringLiteral(") ") + sum + Sub("e", "f sus") + QStringLiteral(") + (") +
                                     Sub("E", "FSz") + QStringLiteral(" + ") + Sub("E", "FT") + QStringLiteral(" + ") +
                                     Sub("q", "k,v") + QStringLiteral(") ") + Sub("e", "v sus") + HeatingPar +
                                     QStringLiteral("\\pard\\plain \\s32\\f4\\fs20\\lang1038 ") + Sub("E", "F sus") +
                                     QStringLiteral(" = %s = "));
    RegisterStringResource(4017, QStringLiteral("%.2f ") + PerSqMA + HeatingPar);
    RegisterStringResource(4018, QStringLiteral("\\pard\\plain \\s32\\sa90\\f4\\fs20\\lang1038\\tqr\\tx1412\\tx1484\\tx2400 "
                                                "{\\f1 e}{\\sub F,szab,%s}"));
    RegisterStringResource(4019, QStringLiteral("\\tab %.3f\\tab "));
    RegisterStringResource(4020, QStringLiteral("\\tab (%s)") + HeatingPar);
    RegisterStringResource(4021, HeatingValueLine(QStringLiteral("{\\f1 e}{\\sub F,szab}"), "%.3f", QString(), "#ID_HEATINGENERGY7#"));
    RegisterStringResource(4022, HeatingValueLine(Sub("Q", "F,net,FR"), "%.0f", QStringLiteral("kWh/a"), "#ID_HEATINGENERGY8#"));
    RegisterStringResource(4023, HeatingValueLine(Sub("q", "F,tár"), "%.2f", PerSqMA, "#ID_HEATINGENERGY4#"));
    RegisterStringResource(4024, HeatingValueLine(Sub("w", "F,tár"), "%.2f", PerSqMA, nullptr));
    RegisterStringResource(4025, HeatingValueLine(Sub("q", "F,száll"), "%.2f", PerSqMA, "#ID_HEATINGENERGY3#"));
    RegisterStringResource(4026, HeatingValueLine(Sub("w", "F,sziv"), "%.2f", PerSqMA, "#ID_HEATINGENERGY5#"));
    RegisterStringResource(4038, HeatingValueLine(Sub("q", "F,net,FR"), "%.2f", PerSqMA, "#ID_HEATINGENERGY0#"));

    // Generator lines of the heating family (4030-4037).
    const QString line = QStringLiteral("\\pard\\plain \\s32\\sa90\\f4\\fs20\\lang1038\\tqr\\tx1412\\tx1484\\tx2400 ");
    RegisterStringResource(4030, QStringLiteral("\\pard\\plain \\s32\\sb140\\f4\\fs20\\lang1038 %s") + HeatingPar);
    RegisterStringResource(4031, line + QStringLiteral("{\\f1 a}{\\sub k}\\tab %.2f\\tab \\tab (#ID_BOYLER0#)") + HeatingPar);
    RegisterStringResource(4032, line + Sub("e", "f") + QStringLiteral("\\tab %.2f\\tab "));
    RegisterStringResource(4033, QStringLiteral("(%s)") + HeatingPar);
    RegisterStringResource(4034, line + Sub("C", "k") + QStringLiteral("\\tab %.2f\\tab \\tab (#ID_BOYLER1#)") + HeatingPar);
    RegisterStringResource(4035, line + Sub("q", "k,v") + QStringLiteral("\\tab %.2f\\tab ") + PerSqMA +
                                     QStringLiteral("\\tab (#ID_BOYLER2#)") + HeatingPar);
    RegisterStringResource(4036, line + Sub("e", "sus") + QStringLiteral("\\tab %.2f") + HeatingPar);
    RegisterStringResource(4037, line + QStringLiteral("{\\f1 a}{\\sub k}(") + Sub("C", "k") + Sub("e", "sus") +
                                     QStringLiteral(" + (1-") + Sub("C", "k") + QStringLiteral(")) = %s") + HeatingPar);
    // Generator lines of the 2023 rules.
    RegisterStringResource(3980, QStringLiteral("\\pard\\plain \\s32\\sb140\\f4\\fs20\\lang1038 %s") + HeatingPar);
    RegisterStringResource(3981, line + QStringLiteral("{\\f1 a}{\\sub k}\\tab %.2f\\tab \\tab (#ID_STOKER0#)") + HeatingPar);
    RegisterStringResource(3982, line + QStringLiteral("#ID_STOKER1#:\\tab %s") + HeatingPar);
    RegisterStringResource(3990, line + QStringLiteral("#ID_STOKER6#: ") + Sub("f", "nren") + QStringLiteral(" = %s"));
    RegisterStringResource(3991, QStringLiteral(", ") + Sub("f", "ren") + QStringLiteral(" = %s"));
    RegisterStringResource(3992, QStringLiteral(", ") + Sub("f", "CO2") + QStringLiteral(" = %s g/kWh") + HeatingPar);
    RegisterStringResource(3983, line + QStringLiteral("{\\f1 e}{\\sub %s}"));
    RegisterStringResource(3984, QStringLiteral("\\tab %.2f\\tab \\tab (#ID_STOKER2#)") + HeatingPar);
    RegisterStringResource(3985, line + QStringLiteral("w{\\sub %s,seg}"));
    RegisterStringResource(3986, QStringLiteral("\\tab %.2f\\tab ") + PerSqMA + QStringLiteral("\\tab (#ID_STOKER3#)") + HeatingPar);
    RegisterStringResource(3987, line + QStringLiteral("Q{\\sub %s,vég}"));
    RegisterStringResource(3988, QStringLiteral("\\tab %.0f\\tab kWh/a\\tab (#ID_STOKER4#)") + HeatingPar);
    RegisterStringResource(3989, line + QStringLiteral("{\\f1 h}{\\sub kogen}\\tab %.1f\\tab %%\\tab (#ID_STOKER5#)") + HeatingPar);
}

void TStokerItem::WriteReport(TPrintfStringStream &stream, int base, int mode, const QString &indexText, bool renewable,
                              const TProjektOptions *options, bool results, int formulaLine) const
{
    const bool documented = renewable || (IsUniqueEnergySource(EnergySourceType) && SusFactor != 0);
    if (mode == 0) {
        stream.WriteResourceText(base, GetDescription());
        stream.WriteResourceFloat(base + 1, Share != 1, Share);
        stream.WriteResourceFloat(base + 2, true, PrimerEnergyMultiplier);
        stream.WriteResourceText(base + 3, EnergySourceTypeName(EnergySourceType));
        stream.WriteResourceFloat(base + 6, documented, SusFactor);
        stream.WriteResourceFloat(base + 4, true, Ck);
        stream.WriteResourceFloat(base + 5, true, qkv);
        const int formula = formulaLine >= 0 ? formulaLine : base + 7;
        if (documented && Ck < 1 && TemplateTakesOneText(formula)) {
            const double r = (double(Ck) * SusFactor + (1 - double(Ck))) * Share;
            stream.WriteResourceText(formula, HeatingNumber(Share, 4) + QStringLiteral(" * (") + HeatingNumber(Ck, 4) +
                                                   QStringLiteral(" * ") + HeatingNumber(SusFactor, 4) +
                                                   QStringLiteral(" + (1 - ") + HeatingNumber(Ck, 4) +
                                                   QStringLiteral(")) = ") + HeatingNumber(r, 4));
        }
        return;
    }
    if (mode != 1)
        return;
    stream.WriteResourceText(3980, GetDescription());
    stream.WriteResourceFloat(3981, Share != 1, Share);
    stream.WriteResourceText(3982, EnergySourceTypeName(EnergySourceType));
    const int group = GetEnergySourceGroup(EnergySourceType);
    if (options && (group == 8 || group == 9)) {
        const TProjektOptions::DistrictFactors &d =
            group == 8 ? options->Energetic.DistrictHeating : options->Energetic.DistrictCooling;
        stream.WriteResourceText(3990, HeatingNumber(d.nren, 5));
        stream.WriteResourceText(3991, HeatingNumber(d.ren, 5));
        stream.WriteResourceText(3992, HeatingNumber(d.CO2, 5));
    }
    stream.WriteResourceText(3983, indexText);
    stream.WriteResourceFloat(3984, true, Ck);
    stream.WriteResourceText(3985, indexText);
    stream.WriteResourceFloat(3986, true, qkv);
    // The final energy's label and value are one line.
    if (results && QFinal > 0) {
        stream.WriteResourceText(3987, indexText);
        stream.WriteResourceFloat(3988, true, QFinal * Ck);
    }
    stream.WriteResourceFloat(3989, IsCogenerating(), CogenerativEfficiency);
}

void THeatingEnergyItem::WriteReport(TPrintfStringStream &stream, const QString &heading, qint16 &section,
                                     const TEnergyReportOptions &options) const
{
    if ((BivalenceCalc.Flags & TBivalence::Print) && (section == -1 || section == 1))
        WriteBivalenceReport(BivalenceCalc, stream);
    if (section == -1 || section == 2) {
        QString title = TranslateByKey(Name, QStringLiteral("IDS_HEATINGENERGYSYSTEMTITLE"), -1);
        if (!heading.isEmpty())
            title += QStringLiteral(" (") + heading + QLatin1Char(')');
        stream.WriteResourceText(4000, title);
        const QString description = StripLineComment(Description);
        if (!description.isEmpty())
            for (const QString &line : description.split(QLatin1Char('\n')))
                stream.WriteResourceText(4001, QString(line).remove(QLatin1Char('\r')));
        // A system left out of the sum was not calculated: its note says
        // why, and none of its results is printed (no net need it was given,
        // no step's result, no final energy, no consumption), nor a value
        // for a loss row not chosen.
        const bool results = HasResults(options.ProjektOptions);
        if (const QString note = NotCalculatedNote(options.ProjektOptions); !note.isEmpty())
            stream.WriteResourceText(4001, note);
        stream.WriteResourceFloat(4002, true, Area);
        stream.WriteResourceFloat(4015, TotalArea > 0, TotalArea);
        if (Mode == 1) {
            stream.WriteResourceFloat(4022, results, SpecificHeatingEnergy * Area);
            stream.WriteResourceFloat(4038, results, SpecificHeatingEnergy);
        } else {
            stream.WriteResourceFloat(4012, results, SpecificHeatingEnergy);
        }
        const bool coolingInSus = options.ProjektOptions && options.ProjektOptions->Energetic.CoolingInSus != 0;
        float a = 0, b = 0, c = 0;
        const QString index = Tr(QStringLiteral("IDS_HEATINGENERGYSYSTEMINDEX"));
        for (const TStokerItem &s : Stokers) {
            a += s.Share * s.Ck * s.PrimerEnergyMultiplier;
            b += s.Share * s.qkv;
            c += s.GetWeightedFactor(coolingInSus);
            s.WriteReport(stream, 4030, Mode, index, options.Renewable, options.ProjektOptions, results);
        }
        // A loss row's line and its values only of a row chosen or typed
        // (the note names one that is not).
        const auto loss = [&](int line, bool user, const QString &text, const char *key, qint16 type,
                              std::initializer_list<std::pair<int, float>> values) {
            WriteLossLine(stream, line, user, type, text, key);
            for (const auto &[valueLine, value] : values)
                stream.WriteResourceFloat(valueLine, LossChosen(user, type), value);
        };
        if (Mode == 0) {
            const int norm = options.ProjektOptions ? options.ProjektOptions->Energetic.EPBDCalculationNorm : 0;
            loss(4003, UserFlags & UserQfh, qfhDescription, "IDS_QFHPRINT+", qfhType, {{4004, qfh}});
            loss(4005, UserFlags & UserQfv, qfvDescription, "IDS_QFVPRINT+", qfvType, {{4006, qfv}});
            loss(4010, UserFlags & UserEfsz, EfszDescription, "IDS_QFSZPRINT+", EfszType, {{4011, Efsz}});
            loss(4007, UserFlags & UserQft, qftDescription, "IDS_QFTPRINT+", qftType, {{4008, qft}, {4009, Eft}});
            auto expression = [&](float factor, float electric) {
                const double qf = std::floor(double(SpecificHeatingEnergy) * 100 + 0.5) / 100;
                return QStringLiteral("(") + HeatingNumber(qf, 6) + QStringLiteral(" + ") + HeatingNumber(qfh, 4) +
                       QStringLiteral(" + ") + HeatingNumber(qfv, 4) + QStringLiteral(" + ") + HeatingNumber(qft, 4) +
                       QStringLiteral(") * ") + HeatingNumber(factor, 4) + QStringLiteral(" + (") +
                       HeatingNumber(Efsz, 4) + QStringLiteral(" + ") + HeatingNumber(Eft, 4) + QStringLiteral(" + ") +
                       HeatingNumber(b, 4) + QStringLiteral(") * ") + HeatingNumber(electric, 4);
            };
            // The formula only of a calculated system: the numbers of one
            // that was not are no result.
            if (results) {
                stream.WriteResourceText(4013, expression(a, GetPrimaryEnergyFactor(EnergySource::Electric, norm, 0)));
                stream.WriteResourceFloat(4014, true, SpecificPrimerEnergy);
            }
            if (results && options.Renewable) {
                stream.WriteResourceText(
                    4016, expression(c, GetEnergySourceEsus(options.ProjektOptions, EnergySource::Electric, norm)));
                stream.WriteResourceFloat(4017, true, Sus);
            }
        } else if (Mode == 1) {
            if (SystemType == 4) {
                if (!RegDescription.isEmpty())
                    stream.WriteResourceText(4010, RegDescription);
            } else {
                stream.WriteResourceText(4010, Tr(QStringLiteral("IDS_SYSTEMTYPE+%1").arg(SystemType)));
                for (int i = 0; i < RegulationParts; ++i) {
                    const QString partTitle = Tr(QStringLiteral("IDS_REGSHEETTITLE_%1_%2").arg(SystemType).arg(i));
                    // A part not chosen has no row and no factor: the note
                    // names it.
                    if (partTitle.isEmpty() || RegPartTypes[size_t(i)] < 0)
                        continue;
                    stream.WriteResourceText(4010, Tr(QStringLiteral("IDS_QFSZAB_%1_%2PRINT+%3")
                                                          .arg(SystemType)
                                                          .arg(i)
                                                          .arg(RegPartTypes[size_t(i)])));
                    stream.WriteResourceText(4018, QString::number(i));
                    stream.WriteResourceFloat(4019, true, RegPartValues[size_t(i)]);
                    stream.WriteResourceText(4020, partTitle);
                }
            }
            // The regulation's factor is the product of its parts'.
            stream.WriteResourceFloat(4021, RegulationChosen(), RegValue);
            loss(4005, UserFlags & UserQfv, qfvDescription, "IDS_QFVPRINT+", qfvType, {{4025, qfv}});
            loss(4010, UserFlags & UserEfsz, EfszDescription, "IDS_QFSZPRINT+", EfszType, {{4026, Efsz}});
            loss(4007, UserFlags & UserQft, qftDescription, "IDS_QFTPRINT+", qftType, {{4023, qft}, {4024, Eft}});
            if (results)
                EnergyConsumptions.WriteTableReport(stream, index);
        }
    }
    ++section;
}
