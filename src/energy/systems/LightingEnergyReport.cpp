// The report block of a lighting system.
#include "LightingEnergyItem.h"

#include "CoolingLightingLists.h"
#include "EnergyConsumption.h"
#include "EnergySourceTypes.h"
#include "StokerItem.h"

#include "core/FloatFormat.h"
#include "core/KeyedTexts.h"
#include "core/Languages.h"
#include "core/PrintfStringStream.h"
#include "core/StringResources.h"
#include "core/TextHelpers.h"

namespace {

// Keys under which the RTF texts are registered. From 4110 on they are counted, not named: nine
// value rows and eight texts take the 17 numbers up to 4126, so another factor would run into 4127
// unless the later ids move.
enum : int {
    LightingTitle = 4100,
    LightingDescription = 4101,
    LightingTrail = 4102,
    LightingResult = 4103,
    LightingArea = 4104,
    LightingFactorRow = 4105,
    LightingSusTrail = 4106,
    LightingSusResult = 4107,
    LightingMV = 4110, // value and text pairs from here to 4126
    LightingEmergency = 4127,
    LightingStandby = 4128,
};

// Has to run before anything is written with the ids above; WriteReport calls it first.
void RegisterLightingReportTexts()
{
    RegisterStringResourcesOnce([] {
        const QString par = QStringLiteral("\\par \r\n");
        const QString row = QStringLiteral("\\pard\\plain \\s32\\sa90\\f4\\fs20\\lang1038\\tqr\\tx1412\\tx1484\\tx2400 ");
        const QString trail = QStringLiteral("\\pard\\plain \\s32\\sb140\\sa90\\f4\\fs20\\lang1038 ");
        // Builds one row of symbol, value, unit and optional marker. With ends false the paragraph
        // stays open, so that the text resource written next continues the line and closes it.
        auto value = [&](int id, const char *symbol, const char *format, const char *unit, const char *marker,
                         bool ends) {
            QString text = row + QString::fromUtf8(symbol) + QStringLiteral(":\\tab ") + QString::fromUtf8(format) +
                           QStringLiteral("\\tab ") + QString::fromUtf8(unit) + QStringLiteral("\\tab ");
            if (*marker)
                text += QStringLiteral("(") + QString::fromUtf8(marker) + QStringLiteral(")");
            RegisterStringResource(id, ends ? text + par : text);
        };
        RegisterStringResource(LightingTitle, QStringLiteral("\\pard\\plain \\s31\\sb180\\f4\\fs24\\lang1038{\\b %s}") + par);
        RegisterStringResource(LightingDescription, QStringLiteral("\\pard\\plain \\s32\\f4\\fs20\\lang1038 %s") + par);
        // Ends in an equals sign without closing the paragraph, because LightingResult follows on
        // the same line. The %s takes the numbers of the formula as one ready text.
        RegisterStringResource(LightingTrail, trail + QStringLiteral("E{\\sub vil} = ({\\f1 S}E{\\sub vil,n} / A{\\sub N}) "
                                                                     "u e{\\sub v}\\par \\sb140 E{\\sub vil} = %s = "));
        RegisterStringResource(LightingResult, QStringLiteral("{\\b %.2f kWh/m\\u178?a}") + par);
        value(LightingArea, "A{\\sub N}", "%.2f", "m\\u178?", "#ID_LIGHTINGENERGY1#", true);
        value(LightingFactorRow, "u", "%.2f", "", "#ID_LIGHTINGENERGY2#", true);
        RegisterStringResource(LightingSusTrail,
                               trail + QStringLiteral("E{\\sub vil sus} = ({\\f1 S}E{\\sub vil,n} / A{\\sub N}) u "
                                                      "e{\\sub v sus}\\par \\sb140 E{\\sub vil sus} = %s = "));
        RegisterStringResource(LightingSusResult, QStringLiteral("%.2f kWh/m\\u178?a") + par);
        struct Factor {
            const char *Symbol, *Format, *Unit;
            bool HasText;
        };
        // The order decides the ids: MV gets 4110 and 4111, the next factor 4112 and 4113. The
        // eighth has no text, as both hour counts come from one list entry, so it takes 4124 alone
        // and closes its own paragraph. WriteReport counts the same way, so the two must change
        // together.
        const Factor factors[] = {
            {"MV", "%.0f", "lx", true},           {"F{\\sub H}", "%.1f", "lm/W", true},
            {"{\\f1 h}{\\sub vil}", "%.2f", "", true}, {"F{\\sub fe}", "%.2f", "", true},
            {"F{\\sub kihaszn}", "%.2f", "", true}, {"F{\\sub szab}", "%.2f", "", true},
            {"t{\\sub nappal}", "%.0f", "h/a", true}, {"t{\\sub éjjel}", "%.0f", "h/a", false},
            {"F{\\sub nappal}", "%.2f", "", true},
        };
        int id = LightingMV;
        for (const Factor &f : factors) {
            value(id++, f.Symbol, f.Format, f.Unit, "", !f.HasText);
            if (f.HasText)
                RegisterStringResource(id++, QStringLiteral("%s") + par);
        }
        value(LightingEmergency, "W{\\sub vész}", "%.1f", "kWh/m\\u178?a", "#ID_LIGHTINGENERGY11#", true);
        value(LightingStandby, "W{\\sub standby}", "%.1f", "kWh/m\\u178?a", "#ID_LIGHTINGENERGY12#", true);
    });
}

// Four significant digits in the user's number format, so 0.123456 appears as 0.1235.
QString LightingG4(double v)
{
    return UserFloatToStrF(v, ffGeneral, 4, 0);
}

// The list text of a chosen entry, or the stored name of a typed value.
QString LightingEntryText(const char *listKey, qint16 type, const QString &name)
{
    if (type < 0)
        return name;
    // The key joins list and index, so FHType 6 asks for IDS_LIGHTINGFHTYPE+6.
    return Languages().GetLanguageText(QString::fromLatin1(listKey) + QLatin1Char('+') + QString::number(type));
}

} // namespace

// Prints title, description, note and area for every mode, then the rows of Mode 0 or Mode 1. The
// item is not calculated here, so Calculate must have run for the stored factors and the table to
// be current.
void TLightingEnergyItem::WriteReport(TPrintfStringStream &stream, const QString &qualifier, qint16 &,
                                      const TEnergyReportOptions &options) const
{
    RegisterLightingReportTexts();
    QString title = TranslateByKey(Name, QStringLiteral("IDS_LIGHTINGENERGYSYSTEMTITLE"), -1);
    if (!qualifier.isEmpty())
        title += QStringLiteral(" (") + qualifier + QStringLiteral(")");
    stream.WriteResourceText(LightingTitle, title);
    if (!Description.isEmpty())
        WriteResourceLines(stream, LightingDescription, LightingDescription, StripLineComment(Description));
    // A system left out of the sum was not calculated: its note says why,
    // and none of its results is printed.
    const TProjektOptions *projekt = options.ProjektOptions ? options.ProjektOptions : m_options;
    const bool results = HasResults(projekt);
    if (const QString note = NotCalculatedNote(projekt); !note.isEmpty())
        stream.WriteResourceText(LightingDescription, note);
    stream.WriteResourceFloat(LightingArea, true, Area);
    // The same calls on the same m_options as in Calculate, so the factors shown in the formula
    // agree with the ones used there.
    const int norm = EnergyCalculationNorm(m_options);
    const float ev = GetPrimaryEnergyFactor(EnergySource::Electric, norm, 0);
    const float esus = GetEnergySourceEsus(m_options, EnergySource::Electric, norm);
    if (Mode == 0) {
        stream.WriteResourceFloat(LightingFactorRow, true, LightingFactor);
        // The input row above is printed even without results; the formulas and their values are
        // not.
        if (!results)
            return;
        // eVil 8, LightingFactor 0.5 and ev 2.5 print as 8 * 0.5 * 2.5 = followed by 10.00. The
        // first two numbers are shared with the Sus line, which ends in esus instead.
        const QString numbers = LightingG4(eVil) + QStringLiteral(" * ") + LightingG4(LightingFactor);
        stream.WriteResourceFormat(LightingTrail, numbers + QStringLiteral(" * ") + LightingG4(ev));
        stream.WriteResourceFloat(LightingResult, true, ev * eVil * LightingFactor);
        stream.WriteResourceFormat(LightingSusTrail, numbers + QStringLiteral(" * ") + LightingG4(esus));
        stream.WriteResourceFloat(LightingSusResult, true, esus * eVil * LightingFactor);
        return;
    }
    if (Mode != 1)
        return;
    // Stays empty without IlluminanceEntered, when MV is not taken from a chosen place. It is
    // written even so, because this text closes the paragraph that the MV row left open.
    QString place;
    if (FOptions & IlluminanceEntered)
        place = MVType >= 0 ? LightingPlaceName(MVType) : MVName;
    stream.WriteResourceFloat(LightingMV, true, MV);
    stream.WriteResourceText(LightingMV + 1, place);
    // Kept in the order in which the factors were registered after MV, since the loop below
    // assigns ids by counting alone.
    const struct {
        float Value;
        const char *List;
        qint16 Type;
        const QString *Name;
    } rows[] = {
        {FH, "IDS_LIGHTINGFHTYPE", FHType, &FHName},
        {EtaVil, "IDS_LIGHTINGETAVILTYPE", EtaVilType, &EtaVilName},
        {Ffe, "IDS_LIGHTINGFFETYPE", FfeType, &FfeName},
        {Fkihaszn, "IDS_LIGHTINGFKIHASZNTYPE", FkihasznType, &FkihasznName},
        {Fszab, "IDS_LIGHTINGFSZABTYPE", FszabType, &FszabName},
        {tnappal, "IDS_LIGHTINGTTYPE", tType, &tName},
    };
    // Starts at 4112. Six rows of two ids bring it to 4124 for tejjel, which has no text, and
    // Fnappal then takes 4125 and 4126.
    int id = LightingMV + 2;
    for (const auto &r : rows) {
        stream.WriteResourceFloat(id++, true, r.Value);
        stream.WriteResourceText(id++, LightingEntryText(r.List, r.Type, *r.Name));
    }
    stream.WriteResourceFloat(id++, true, tejjel);
    stream.WriteResourceFloat(id++, true, Fnappal);
    stream.WriteResourceText(id++, LightingEntryText("IDS_LIGHTINGFNAPPALTYPE", FnappalType, FnappalName));
    // The second argument carries the option bit here instead of a plain true, so the row depends
    // on the option. The amounts are the constants that Calculate adds.
    stream.WriteResourceFloat(LightingEmergency, (FOptions & EmergencyLighting) != 0, EmergencyEnergy);
    stream.WriteResourceFloat(LightingStandby, (FOptions & Standby) != 0, StandbyEnergy);
    // The templates are registered before the table report needs them. The table is the one
    // Calculate filled, and it is left out for a system without results.
    RegisterConsumptionReportTemplates();
    if (results)
        EnergyConsumptions.WriteTableReport(stream,
                                            Languages().GetLanguageText(QStringLiteral("IDS_LIGHTINGENERGYSYSTEMINDEX")));
}
