// The text sections of the energy certificate of a building under the rule
// sets before 2023.

#include "CertificateSections.h"

#include "Building.h"
#include "BuildingCategory.h"
#include "SystemSum.h"

#include "model/rooms/Room.h"

#include "core/FloatFormat.h"
#include "core/KeyedTexts.h"
#include "core/Languages.h"
#include "core/PrintfStringStream.h"
#include "reports/PrintingOptions.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjectContext.h"
#include "storage/ProjektOptions.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// What every section reads of the options, and the requirement as the
// building dialog and the export give it.
struct CertificateSelectors {
    // Compared as an ordered number: the sections change their lines or values between 4 and 5 and
    // between 5 and 6.
    qint16 Norm = 0;
    BuildingRequirement Requirement;
    int Level = 0;            // 0 basic, 1 cost-optimal, 2 near-zero
    int CertificateLevel = 0; // the level the class is judged against
    float Area = 0;           // A_N
    float Eps = 0.5f;
    float SummerLimit = 2;
};

// Gathers the values once per section call, so all lines of a section are judged by the same
// level, area and limits. project may be null and is passed on as it is.
CertificateSelectors SelectorsOf(Building &b, const TProjektOptions &options, TDataModuleForm *project)
{
    CertificateSelectors s;
    s.Norm = options.Energetic.EPBDCalculationNorm;
    s.Requirement = b.GetRequirement(options, project);
    s.Level = s.Requirement.Level;
    s.CertificateLevel = s.Requirement.ClassLevel;
    s.Area = b.GetHeatedArea();
    s.Eps = b.GetRadiationUtilizationFactor();
    s.SummerLimit = b.GetDTSummerLimit();
    return s;
}

// significant counts significant digits, not decimals. Callers that want fixed decimals round
// first: 1234.56 rounded to 0 decimals and written with 6 digits gives 1235, without trailing
// zeros.
QString G(double value, int significant)
{
    return CertificateNumber(value, significant);
}

QString Text(const QString &key)
{
    return Languages().GetLanguageText(key);
}

void SummerVerdict(const Building &b, TPrintfStringStream &s, const CertificateSelectors &sel,
                   const TProgramOptions *program)
{
    QString key = QStringLiteral("ID_DTSUMMEROK");
    // The comparison is negated so that a dTSummer that is not a number counts as too big. A value
    // equal to the limit passes. Without program options the text without the shadow hint is used.
    if (!(sel.SummerLimit >= b.dTSummer))
        key = program && program->ShadowSuggestion ? QStringLiteral("ID_DTSUMMERTOOBIGWITHSHADOW")
                                                   : QStringLiteral("ID_DTSUMMERTOOBIG");
    s.WriteResourceText(4488, Text(key));
}

void SuggestionsWithCategory(const Building &b, TPrintfStringStream &s, const QString &suggestions)
{
    WriteResourceLines(s, 4413, 4400, TranslateFreeText(suggestions));
    if (!b.Documentation.NewCategory.isEmpty())
        s.WriteResourceText(4414, b.Documentation.NewCategory);
}

void TitleBlock(Building &b, TPrintfStringStream &s, const CertificateSelectors &sel, const ProjectContext &context,
                const TProjektOptions &options)
{
    // Calculation mode 0 leaves the whole section empty, the names and addresses included.
    if (b.CalcMode == 0)
        return;
    const Building::DocumentationGroup &doc = b.Documentation;
    WriteResourceLines(s, 4402, 4401, doc.Building);
    if (!doc.Flat.isEmpty())
        WriteResourceLines(s, 4403, 4401, doc.Flat);
    WriteResourceLines(s, 4404, 4401, doc.Customer);
    WriteResourceLines(s, 4405, 4401, doc.Planer);
    const float primary = b.PrimerEnergy[0];
    const float limit = sel.Requirement.ClassLimit;
    // A sum that lacks a part is no primary energy: the page's missing data
    // say what it lacks.
    s.WriteResourceFloat(4406, b.GetSystemSumGaps(&options, context.Project).empty(), primary);
    s.WriteResourceFloat(4407, true, limit);
    float ratio = 0;
    const int category = b.GetEnergyCategory(options, context.Project, ratio);
    // The ratio divides by the certificate level's limit: without a positive
    // one the section ends as it does without a class.
    if (category < 0 || !(limit > 0))
        return;
    // The percentage is calculated here from primary and limit; the ratio filled by
    // GetEnergyCategory is not printed. A primary energy of 100 against a limit of 76 gives
    // 131.578..., written as 131.6.
    s.WriteResourceFloat(4408, true, float(RoundHalfUp(double(primary) / limit * 100, 1)));
    // Both text keys are the norm's prefix followed by the category number, so each category a
    // norm can yield needs a text under both prefixes.
    s.WriteResourceText(4409, Text(GetETCategoryIDPrefix(sel.Norm) + QString::number(category)));
    s.WriteResourceText(4575, Text(GetETCategoryTextIDPrefix(sel.Norm) + QString::number(category)));
}

void FirstPageDetails(const Building &b, TPrintfStringStream &s, const CertificateSelectors &sel,
                      const ProjectContext &context, const TPrintingOptions &printing)
{
    const Building::EQAdminGroup &admin = b.EQAdmin;
    const Building::DocumentationGroup &doc = b.Documentation;
    if (!admin.PurposeOfMaking.isEmpty())
        s.WriteResourceText(4682, TranslateListText(admin.PurposeOfMaking, QStringLiteral("IDS_PURPOSEOFMAKING+")));
    if (!admin.NumberOfBuildingPermits.isEmpty())
        s.WriteResourceText(4683, admin.NumberOfBuildingPermits);
    s.WriteResourceText(4684, admin.HeritageProtection);
    // The connection type says how the other document relates to this one, so it is written only
    // together with that document's ID.
    if (!admin.ConnectedDocID.isEmpty()) {
        s.WriteResourceText(4685, admin.ConnectedDocID);
        if (!admin.ConnectionType.isEmpty())
            s.WriteResourceText(4686, TranslateByKey(admin.ConnectionType, QStringLiteral("IDS_CONNECTIONTYPE+"), 0));
    }
    if (!admin.YearOfBuilding.isEmpty())
        s.WriteResourceText(4680, admin.YearOfBuilding);
    if (!admin.YearOfModernization.isEmpty())
        s.WriteResourceText(4681, admin.YearOfModernization);
    s.WriteResourceShort(4687, true, admin.NumOfHeatedFloors);
    // CalcModes holds three bits. None set and all set (7) have a summarising line each; a mixture
    // is spelled out bit by bit. The value 5 has bits 0 and 2 set, so 4662 and 4664 say detailed
    // and 4663 says simple.
    if (doc.CalcModes == 0) {
        s.WriteResource(4660);
    } else if (doc.CalcModes == 7) {
        s.WriteResource(4661);
    } else {
        const auto mode = [&](int bit) {
            return Text((doc.CalcModes & (1 << bit)) ? QStringLiteral("ID_CALCMODEDETAILED")
                                                      : QStringLiteral("ID_CALCMODESIMPLE"));
        };
        s.WriteResourceText(4662, mode(0));
        s.WriteResourceText(4663, mode(1));
        s.WriteResourceText(4664, mode(2));
    }
    if (printing.ETReportFirstPagedtSummerLimit)
        SummerVerdict(b, s, sel, context.ProgramOptions);
    if (printing.ETReportFirstPagedtSummerComment && !doc.dtSummerComment.isEmpty())
        WriteResourceLines(s, 4411, 4400, TranslateFreeText(doc.dtSummerComment));
    // The same option is read by ClosingRemarks, which prints the short comment only if this page
    // did not and there is no longer comment. The two conditions have to change together; the
    // short suggestions below work the same way.
    if (printing.ETReportFirstPageOtherComment && !doc.ShortComment.isEmpty())
        WriteResourceLines(s, 4412, 4400, TranslateFreeText(doc.ShortComment));
    // The new category is written on either path: SuggestionsWithCategory adds it after the
    // suggestions, and without printed suggestions it gets its line here, followed by 4439.
    if (printing.ETReportFirstPageSuggestion && !doc.ShortSuggestions.isEmpty()) {
        SuggestionsWithCategory(b, s, doc.ShortSuggestions);
    } else if (!doc.NewCategory.isEmpty()) {
        s.WriteResourceText(4414, doc.NewCategory);
        s.WriteResource(4439);
    }
    s.WriteResourceText(4415, doc.DocID);
    s.WriteResourceText(4416, doc.Date);
}

void Envelope(Building &b, TPrintfStringStream &s, const CertificateSelectors &sel, const ProjectContext &context,
              const TPrintingOptions &printing)
{
    s.WriteResourceFloat(4696, printing.BuildingHeatMass, b.SpecificHeatingMass);
    s.WriteResourceText(4462, Text(QStringLiteral("IDS_WALLMASSTYPES+") + QString::number(b.WallMassMode)));
    s.WriteResourceFloat(4435, true, sel.Eps);
    // A holds no boundary the rooms lose heat through without its other side
    // marked as an unheated space: the page names each before A.
    if (context.Project)
        for (const QString &line : EnvelopeGapLines(b.EnvelopeGaps(*context.Project, context.ProjektOptions)))
            s.WriteResourceText(4400, line);
    // With nothing in the second entry the total alone is printed, since the first entry would
    // only repeat it. The volumes below follow the same pattern.
    if (b.OutsideSurface[1] == 0) {
        s.WriteResourceFloat(4420, true, b.TotalOutsideSurface());
    } else {
        s.WriteResourceFloat(4427, true, b.OutsideSurface[0]);
        s.WriteResourceFloat(4428, true, b.OutsideSurface[1]);
        s.WriteResourceFloat(4429, true, b.TotalOutsideSurface());
    }
    if (b.Volume[1] == 0) {
        s.WriteResourceFloat(4421, true, b.TotalVolume());
    } else {
        s.WriteResourceFloat(4430, true, b.Volume[0]);
        s.WriteResourceFloat(4431, true, b.Volume[1]);
        s.WriteResourceFloat(4432, true, b.TotalVolume());
    }
    // Without a project the building stands alone: its own ratio is the top's.
    float own = b.TotalVolume() > 0 ? b.TotalOutsideSurface() / b.TotalVolume() : 0.0f;
    // own is passed by address, so the call may replace it. The comparison with top further down
    // must therefore read it after this line.
    const float top = context.Project ? b.GetTopAperV(*context.Project, &own) : own;
    // A positive BuildingAperV is printed beside the top ratio and leaves own out. Otherwise equal
    // ratios share one line and different ones get two. A surface of 600 and a volume of 1000 give
    // 0.6 as own; a top ratio of 0.5 then leads to two lines.
    if (b.BuildingAperV > 0) {
        s.WriteResourceFloat(4621, true, top);
        s.WriteResourceFloat(4622, true, b.BuildingAperV);
    } else if (top == own) {
        s.WriteResourceFloat(4620, true, own);
    } else {
        s.WriteResourceFloat(4621, true, own);
        s.WriteResourceFloat(4623, true, top);
    }
    const double eps = sel.Eps;
    // ISRGSum counts in thousandths of the unit of QSIDSum, hence the division. Above a million
    // both terms are shown in thousands: 900000000 and 200000 give 900000 + 200000, so f is 0.001
    // and the terms read 900 and 200. The line chosen after the formula has to match f.
    const double f = double(b.ISRGSum) / 1000 + b.QSIDSum > 1000000 ? 0.001 : 1;
    // The result is rounded from the unrounded terms, so it can differ from what the printed terms
    // add up to: 10.4 and 10.4 with a factor of 1 read (10 + 10) * 1 = 21.
    const QString solar = QStringLiteral("(") + G(RoundHalfUp(double(b.ISRGSum) / 1000 * f, 0), 6) +
                          QStringLiteral(" + ") + G(RoundHalfUp(double(b.QSIDSum) * f, 0), 6) + QStringLiteral(") * ") +
                          G(eps, 6) + QStringLiteral(" = ") +
                          G(RoundHalfUp(eps * (double(b.ISRGSum) / 1000 * f + double(b.QSIDSum) * f), 0), 6);
    s.WriteResourceFormat(4422, solar);
    s.WriteResource(f == 1 ? 4433 : 4434);
    s.WriteResourceFloat(4419, true, b.EnergeticPower);
    // This is only the text of the derivation; the result printed after it is the stored
    // SpecificLoss[0]. The gains stay unscaled here even if f was 0.001 above, because
    // EnergeticPower is not scaled either.
    const QString q = QStringLiteral("(") + G(RoundHalfUp(b.EnergeticPower, 1), 6) + QStringLiteral(" - ") +
                      G(RoundHalfUp(eps * (double(b.ISRGSum) * 0.001 + b.QSIDSum), 0), 6) + QStringLiteral(" / 72) / ") +
                      G(b.TotalVolume(), 6);
    s.WriteResourceFormat(4436, q);
    s.WriteResourceFloat(4423, true, b.SpecificLoss[0]);
    const float loss = b.SpecificLoss[0];
    const auto limitLine = [&](int line, int ok, int wrong, float limit) {
        s.WriteResourceFloat(line, true, limit);
        s.WriteResource(loss <= limit ? ok : wrong);
    };
    const float qMax = sel.Requirement.SpecificLossLimit;
    if (sel.Level == 1)
        limitLine(4670, 4671, 4672, qMax);
    else if (sel.Level == 2)
        limitLine(4690, 4691, 4692, qMax);
    else
        limitLine(4424, 4425, 4426, qMax);
}

void InputData(const Building &b, TPrintfStringStream &s, const CertificateSelectors &sel)
{
    s.WriteResourceText(4440, Text(QStringLiteral("IDS_BUILDINGEPBDCATEGORY+") + QString::number(b.BuildingType)));
    s.WriteResourceFloat(4441, true, sel.Area);
    s.WriteResourceFloat(4442, true, b.AirChangeFact);
    s.WriteResourceFloat(4445, true, b.ReduceFactor);
    const double eps = sel.Eps;
    // Brings the ISRG sum to the unit of QSID: 2400000 * 0.001 / 24 gives 100. HeatingAndSummer
    // prints the same two quantities a thousand times larger.
    const double season = double(b.ISRG) * 0.001 / 24;
    // The test uses the sum before the factor eps, so the unit depends on the gains alone. f must
    // be applied to both terms and to the result, and it also chooses the unit line.
    const double f = season + b.QSID > 1000000 ? 0.001 : 1;
    const QString solar = QStringLiteral("(") + G(RoundHalfUp(season * f, 2), 6) + QStringLiteral(" + ") +
                          G(RoundHalfUp(double(b.QSID) * f, 2), 6) + QStringLiteral(") * ") + G(eps, 6) +
                          QStringLiteral(" = ") + G(RoundHalfUp(eps * (season + b.QSID) * f, 2), 6);
    s.WriteResourceFormat(4446, solar);
    s.WriteResource(f == 1 ? 4447 : 4448);
    s.WriteResourceFloat(4450, true, b.InsidePower);
    s.WriteResourceFloat(4451, true, b.LightingPower);
    s.WriteResourceFloat(4453, true, b.WaterHeatingPower);
    const float reduced = b.SumPartReducedHMVArea();
    s.WriteResourceFloat(4456, sel.Norm > 4 && reduced > 0, reduced);
    s.WriteResourceFloat(4454, true, b.AirChangeFactSummer);
    // The summer value has no QSID term and takes no eps. It has its own scale f2, so the season
    // and summer lines of one page can carry different units.
    const double summer = double(b.ISRGSummer) * 0.001 / 24;
    const double f2 = summer > 1000000 ? 0.001 : 1;
    s.WriteResourceFormat(4455, G(RoundHalfUp(summer * f2, 2), 6));
    s.WriteResource(f2 == 1 ? 4447 : 4448);
}

void GainsAndAirFlows(const Building &b, TPrintfStringStream &s, const CertificateSelectors &sel)
{
    s.WriteResourceFloat(4490, true, b.Qb);
    s.WriteResourceFloat(4693, true, b.QbEps);
    s.WriteResourceFloat(4491, true, b.EVil);
    s.WriteResourceFloat(4492, true, b.QHMV);
    s.WriteResourceFloat(4493, true, b.AirVolume);
    s.WriteResourceFloat(4494, true, b.AirVolumeLT);
    s.WriteResourceFloat(4495, true, b.AirVolumeInf);
    s.WriteResourceFloat(4505, true, b.dtFiltrationVolumeSum);
    s.WriteResourceFloat(4496, true, b.AirVolumeSummer);
    // With fewer than two entries in AreaVector the section ends here, and the sums below, the
    // reduced area among them, are not printed.
    if (b.AreaVector.size() < 2)
        return;
    s.WriteResourceFloat(4497, true, b.FiltrationVolumeSum);
    // The sign is turned for printing, as in the heating balance of HeatingAndSummer.
    s.WriteResourceFloat(4498, true, -b.AirHeatingEnergySum);
    s.WriteResourceFloat(4499, true, b.LTEnergySum);
    const float reduced = b.SumPartReducedHMVArea();
    s.WriteResourceFloat(4456, sel.Norm >= 5 && reduced > 0, reduced);
}

QString CoolingEnergyText(double energy)
{
    // Both thresholds are exclusive: 1000 stays 1000 kWh/a, 1000000 becomes 1000 MWh/a and 2000000
    // becomes 2 GWh/a. Negative values stay in kWh/a whatever their size.
    if (energy > 1000000)
        return G(energy * 0.000001, 5) + QStringLiteral(" GWh/a");
    if (energy > 1000)
        return G(energy * 0.001, 5) + QStringLiteral(" MWh/a");
    return G(energy, 5) + QStringLiteral(" kWh/a");
}

QString LocaleFixed2(double value)
{
    return DisplayFixed(value, 2);
}

void HeatingAndSummer(const Building &b, TPrintfStringStream &s, const CertificateSelectors &sel,
                      const ProjectContext &context)
{
    s.WriteResource(4464);
    const double eps = sel.Eps;
    const double gains = sel.Norm < 5 ? b.Qb : b.QbEps;
    // For a building with several used parts and this flag set, only the heating energy is given,
    // without the temperatures and formulas that lead to it for a single one.
    if (b.CountUsedParts() > 1 && (b.ETFlags & 4)) {
        s.WriteResourceFormat(4640, G(double(b.HeatingEnergy) * 0.001, 4));
    } else {
        // Both solar terms are brought to the unit of the gains they are added to: an ISRG of
        // 2400000 and a QSID of 10 give 100000 + 10000, and with a factor of 0.5 the text shows
        // 55000. The result printed next is the stored dTWinter, not a value calculated from this
        // text.
        const QString dt = QStringLiteral("(") + G(RoundHalfUp(eps * (double(b.ISRG) / 24 + double(b.QSID) * 1000), 0), 6) +
                           QStringLiteral(" + ") + G(gains, 6) + QStringLiteral(") / (") +
                           G(RoundHalfUp(b.EnergeticPower, 1), 6) + (QStringLiteral(" + ") + DisplayFixed(0.35, 2) + QStringLiteral(" * ")) +
                           G(b.dtFiltrationVolumeSum, 6) + QStringLiteral(") + 2");
        s.WriteResourceFormats(sel.Norm < 5 ? 4472 : 4465, {DisplayFixed(0.35, 2), dt});
        s.WriteResourceFloat(4466, true, b.dTWinter);
        s.WriteResourceFloat(4467, true, b.tAverage);
        s.WriteResourceFloat(4468, true, b.TempGrad);
        s.WriteResourceFloat(4469, true, b.HeatingHours);
        const QString first = G(double(b.TempGrad) * 0.001, 6) + QStringLiteral(" * (") + G(b.TotalVolume(), 6) +
                              QStringLiteral(" * ") + G(b.SpecificLoss[0], 4) + (QStringLiteral(" + ") + DisplayFixed(0.35, 2) + QStringLiteral(" * ")) +
                              G(RoundHalfUp(b.FiltrationVolumeSum, 1), 5) + QStringLiteral(") * ") + G(b.ReduceFactor, 6) +
                              QStringLiteral(" - ") + G(RoundHalfUp(-double(b.AirHeatingEnergySum), 0), 5) +
                              QStringLiteral(" * ") + G(double(b.HeatingHours) * 0.001, 6);
        s.WriteResourceFormats(sel.Norm < 5 ? 4474 : 4481, {DisplayFixed(0.35, 2), first});
        s.WriteResourceFormat(4480, QStringLiteral(" - ") + G(double(b.HeatingHours) * 0.001, 6) + QStringLiteral(" * ") +
                                        G(gains, 6));
        s.WriteResourceFormat(4470, G(double(b.HeatingEnergy) * 0.001, 4));
    }
    s.WriteResourceFloat(4471, true, b.GetSpecificValue());
    if (b.LTEnergySum > 0) {
        s.WriteResourceFormat(4506, G(double(b.AiringNettoEnergy) * 0.001, 4));
        // The area is tested twice because the arguments are evaluated before the call: the
        // condition alone would not prevent the division by zero.
        s.WriteResourceFloat(4503, sel.Area > 0, sel.Area > 0 ? b.AiringNettoEnergy / sel.Area : 0.0f);
    }
    const QString summer = QStringLiteral("(") + G(RoundHalfUp(double(b.ISRGSummer) / 24, 0), 6) + QStringLiteral(" + ") +
                           G(b.Qb, 6) + QStringLiteral(") / (") + G(RoundHalfUp(b.EnergeticPower, 1), 6) +
                           (QStringLiteral(" + ") + DisplayFixed(0.35, 2) + QStringLiteral(" * ")) + G(b.AirVolumeSummer, 6) + QStringLiteral(")");
    s.WriteResourceFormats(4485, {DisplayFixed(0.35, 2), summer});
    s.WriteResourceFloat(4486, true, b.dTSummer);
    s.WriteResourceFloat(4487, true, sel.SummerLimit);
    // Without cooling days neither the formula nor the energy appears. The bracket in the formula
    // repeats the numerator of the summer formula above, so a change to one belongs in the other.
    if (b.CoolingDays > 0) {
        s.WriteResourceFloat(4697, true, b.CoolingDays);
        s.WriteResourceFormat(4698, QStringLiteral("24/1000 * ") + LocaleFixed2(b.CoolingDays) + QStringLiteral(" * (") +
                                        G(RoundHalfUp(double(b.ISRGSummer) / 24, 0), 6) + QStringLiteral(" + ") +
                                        G(b.Qb, 6) + QStringLiteral(")"));
        s.WriteResourceFormat(4699, CoolingEnergyText(b.CoolingNettoEnergy));
    }
    // Closes the section after the figures it rests on. The same verdict also stands on the first
    // page if the printing options ask for it there.
    SummerVerdict(b, s, sel, context.ProgramOptions);
    if (!b.Documentation.dtSummerComment.isEmpty())
        WriteResourceLines(s, 4411, 4400, TranslateFreeText(b.Documentation.dtSummerComment));
}

void ReferenceBuilding(const Building &b, TPrintfStringStream &s, const CertificateSelectors &sel)
{
    const Building::RefBuildingGroup &ref = b.RefBuilding;
    // Indexes arrays of three values, so the level must lie between 0 and 2.
    const size_t level = size_t(sel.Level);
    // A service's value at the level, and at the near-zero level unless that
    // is the level already.
    const auto service = [&](int line, const std::array<float, 3> &values) {
        s.WriteResourceFloat(line, true, values[level]);
        s.WriteResourceFloat(4566, sel.Level != 2, values[2]);
    };
    // Without a positive air change of its own the reference building takes that of the real one.
    s.WriteResourceFloat(4530, true, ref.AirChangeFact > 0 ? ref.AirChangeFact : b.AirChangeFact);
    // Level 0 keeps the building's own factor; both higher levels use the fixed 0.9.
    s.WriteResourceFloat(4533, true, sel.Level != 0 ? 0.9f : b.ReduceFactor);
    s.WriteResourceFloat(4534, true, b.InsidePower);
    s.WriteResourceFloat(4535, true, b.LightingPower);
    s.WriteResourceFloat(4536, b.LightingPower != 0, 1.0f);
    s.WriteResourceFloat(4537, true, b.WaterHeatingPower);
    s.WriteResource(4540);
    s.WriteResourceFloat(4541, ref.HeatingArea > 0, ref.HeatingArea);
    // Bits 0x01, 0x02, 0x08, 0x10 and 0x40 each choose between two lines, while 0x20 and 0x80
    // switch the ventilation and cooling blocks on. Flags of 0x29 give 4542, 4545, 4554 and 4557,
    // then the ventilation block with 4563, and no cooling.
    s.WriteResource((ref.Flags & 0x01) ? 4542 : 4543);
    s.WriteResource((ref.Flags & 0x02) ? 4544 : 4545);
    service(4546, ref.HeatingPrimerEnergy);
    s.WriteResource(4550);
    s.WriteResourceFloat(4551, ref.WaterHeatingArea > 0, ref.WaterHeatingArea);
    s.WriteResource((ref.Flags & 0x08) ? 4554 : 4555);
    s.WriteResource((ref.Flags & 0x10) ? 4556 : 4557);
    service(4558, ref.WaterHeatingPrimerEnergy);
    if (b.LightingPower != 0)
        service(4560, ref.LightingPrimerEnergy);
    if (ref.Flags & 0x20) {
        s.WriteResourceFloat(4561, true, ref.AirHeatingUsingRate);
        s.WriteResource((ref.Flags & 0x40) ? 4562 : 4563);
        service(4564, ref.AiringPrimerEnergy);
    }
    if (ref.Flags & 0x80)
        service(4565, ref.CoolingPrimerEnergy);
}

void PrimaryEnergy(const Building &b, TPrintfStringStream &s, const CertificateSelectors &sel,
                   const ProjectContext &context, const TProjektOptions &options, const TPrintingOptions &printing)
{
    s.WriteResource(4515);
    // A sum that lacks a part gives no E_P, so no verdict on it and no
    // renewable share of it: the lines say what it lacks, the requirement
    // stands, and each kind's own figure stays what it is.
    const std::vector<SystemSumGap> sumGaps = b.GetSystemSumGaps(&options, context.Project);
    // The lines serve twice: they are printed in place of the sum, and their absence marks the sum
    // as complete.
    const QStringList gaps = b.SystemSumGapLines(sumGaps);
    const bool complete = gaps.isEmpty();
    // The unit carries its superscript two as an RTF escape, character 178 with a question mark as
    // the fallback. The doubled backslash puts a single one into the text.
    const QString areaText = G(RoundHalfUp(sel.Area, 1), 6) + QStringLiteral(" m\\u178?");
    // The services in the report's order: heating, hot water, lighting,
    // ventilation, cooling, energy production.
    static constexpr qint16 kinds[] = {5, 6, 9, 7, 8, 10};
    QStringList totals;
    // The position in kinds also gives the line number, 4650 to 4655, and the order of the terms
    // in the total. Reordering kinds would move figures to the lines of other services.
    for (int i = 0; i < 6; ++i) {
        QString terms;
        float covered = 0;
        const float e = b.GetPrimaryEnergyByKind(kinds[i], context, nullptr, &terms, &covered, QStringLiteral(" + "));
        // A kind that lacks a system's part has no sum to show.
        const bool kindWhole = SumKindWhole(sumGaps, kinds[i]);
        // The derivation is printed only if it tells more than the total: with several terms,
        // recognised by the separator passed above, or with a covered area that differs from the
        // whole by more than 0.1. For an area of 120, a single term covering 80 is written out and
        // one covering 120 is not.
        if (kindWhole && (terms.contains(QStringLiteral(" + ")) || (covered > 0 && std::fabs(covered - sel.Area) > 0.1f)))
            s.WriteResourceFormat(4650 + i, QStringLiteral("(") + terms + QStringLiteral(")/") + areaText +
                                                QStringLiteral(" = ") + G(RoundHalfUp(e, 2), 6));
        // Each kind adds an entry, zero or incomplete ones too, so the total has six terms; it is
        // joined and printed only for a complete sum.
        totals << G(RoundHalfUp(e, 2), 6);
    }
    const float primary = b.PrimerEnergy[0];
    if (complete) {
        s.WriteResourceFormat(4510, totals.join(QStringLiteral(" + ")));
        s.WriteResourceFloat(4511, true, primary);
    } else {
        for (const QString &line : gaps)
            s.WriteResourceText(4400, line);
    }
    const float limit = sel.Requirement.PrimerEnergyLimit;
    const QString &hint = b.PrimerEnergyLimitHints[size_t(sel.Level)];
    if (!hint.isEmpty())
        s.WriteResourceFormat(4516, hint);
    s.WriteResourceFloat(4512, limit > 0, limit);
    // The verdict needs a positive limit and a complete sum, and in calculation mode 1 the
    // printing option as well. A value equal to the limit passes.
    if ((b.CalcMode != 1 || printing.BuildingRatingEP) && limit > 0 && complete)
        s.WriteResource(primary <= limit ? 4513 : 4514);
    // A second hint and limit follow only if the class is judged against another level than the
    // requirement. ClassLimit is the limit behind the percentage in TitleBlock.
    if (sel.CertificateLevel != sel.Level) {
        const QString &certificateHint = b.PrimerEnergyLimitHints[size_t(sel.CertificateLevel)];
        if (!certificateHint.isEmpty())
            s.WriteResourceFormat(4517, certificateHint);
        const float certificateLimit = sel.Requirement.ClassLimit;
        s.WriteResourceFloat(4518, certificateLimit > 0, certificateLimit);
    }
    // A share the user gave stands; one the sum gives is printed only of a
    // whole sum (the missing data above say what it lacks).
    if (b.MERMode != 0 || !printing.BuildingRenewable) {
        s.WriteResourceFloat(4704, b.MERMode != 0 || complete, b.MER);
        return;
    }
    if (!complete)
        return;
    QStringList shares;
    if (sel.Norm < 6) {
        // QSIDSum is raised to the unit of ISRGSum, and the sum is then brought back and spread
        // over the area: 2000 and 1000000 with a factor of 0.5 and an area of 100 give 0.5 *
        // 3000000 / 1000 / 100 = 15.
        const double passive = sel.Area > 0 && options.Energetic.SunInSus
                                   ? sel.Eps * (double(b.QSIDSum) * 1000 + b.ISRGSum) / 1000 / sel.Area
                                   : 0.0;
        shares << G(RoundHalfUp(passive, 2), 6);
    }
    for (qint16 kind : kinds)
        shares << G(RoundHalfUp(b.GetRenewableByKind(kind), 2), 6);
    s.WriteResourceFormat(sel.Norm < 6 ? 4700 : 4707, shares.join(QStringLiteral(" + ")));
    s.WriteResourceFloat(4701, true, b.Sus);
    s.WriteResourceFormat(4702, G(RoundHalfUp(b.Sus, 2), 6) + QStringLiteral(" / ") + G(RoundHalfUp(primary, 2), 6));
    s.WriteResourceFloat(4703, true, b.MER);
    const EnergyCategoryInput in = b.GetCategoryInput(options, context.Project);
    // The top building's share is added only if it differs from the building's own, which is
    // already printed.
    if (in.Top.MER != b.MER)
        s.WriteResourceFloat(4705, true, in.Top.MER);
    if (HasMERRequirement(sel.Norm, options.Energetic.EPBDCalculationLimit)) {
        bool fromTop = false;
        s.WriteResourceText(4706, Text(MeetsMERLimit(in, true, fromTop) ? QStringLiteral("ID_MERLIMITOK")
                                                                        : QStringLiteral("ID_MERLIMITWARNING")));
    }
}

void ClosingRemarks(const Building &b, TPrintfStringStream &s, const CertificateSelectors &sel,
                    const ProjectContext &context, const TPrintingOptions &printing)
{
    const Building::DocumentationGroup &doc = b.Documentation;
    // The full suggestions take precedence. The short ones step in only if the first page did not
    // print them, so the certificate does not show the same text twice.
    if (!doc.Suggestions.isEmpty())
        SuggestionsWithCategory(b, s, doc.Suggestions);
    else if (!printing.ETReportFirstPageSuggestion && !doc.ShortSuggestions.isEmpty())
        SuggestionsWithCategory(b, s, doc.ShortSuggestions);
    if (!doc.OtherComment.isEmpty())
        WriteResourceLines(s, 4412, 4400, TranslateFreeText(doc.OtherComment));
    else if (!printing.ETReportFirstPageOtherComment && !doc.ShortComment.isEmpty())
        WriteResourceLines(s, 4412, 4400, TranslateFreeText(doc.ShortComment));
    if (printing.PrintingFlagsDeclaration && context.ProgramOptions)
        context.ProgramOptions->WriteDeclaration(s, sel.Norm, qint16(sel.Level));
}

} // namespace

QString CertificateNumber(double value, int significant)
{
    // Zero has to leave before the logarithm below, which would be minus infinity; a negative zero
    // also becomes 0 here. Infinities and NaN have no digits to count.
    if (value == 0 || !std::isfinite(value))
        return value == 0 ? QStringLiteral("0") : QString::number(value);
    const double magnitude = std::fabs(value);
    const int integerDigits = magnitude >= 1 ? int(std::floor(std::log10(magnitude))) + 1 : 0;
    QString text;
    // Values whose integer part needs more digits than allowed take the exponent form, as do those
    // below 0.00001. With 6 digits 123456 stays fixed and 1234567 does not.
    if (magnitude >= 0.00001 && integerDigits <= significant) {
        // Fixed form with at most the significant digits; the digits after
        // the point are those the significant digits leave.
        const int leading = magnitude >= 1 ? integerDigits : int(std::floor(std::log10(magnitude))) + 1;
        // Below 1 leading is zero or negative, so the zeros after the point do not use up
        // significant digits: 0.0123 with 4 digits has leading -1 and 5 decimals, giving 0.01230
        // and, once trimmed, 0.0123. For 12.5 with 6 digits it is 2, leaving 4 decimals.
        const int decimals = std::max(0, significant - leading);
        text = QString::number(value, 'f', decimals);
        // Zeros are trimmed only behind a decimal point; without this test 1200 written with no
        // decimals would shrink to 12.
        if (text.contains(QLatin1Char('.'))) {
            while (text.endsWith(QLatin1Char('0')))
                text.chop(1);
            if (text.endsWith(QLatin1Char('.')))
                text.chop(1);
        }
    } else {
        // The exponent form the program writes everywhere ("1.5E6").
        text = FloatToStrF(value, ffGeneral, significant, 0);
    }
    return DisplayDecimal(text);
}

double RoundHalfUp(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::floor(value * scale + 0.5) / scale;
}

// Writes one section per call, numbered 0 to 8; any other number writes nothing. Each call gathers
// its selectors anew, so no section relies on another having run before.
void WriteEnergyCertificateReport(Building &building, unsigned section, TPrintfStringStream &stream,
                                  const ProjectContext &context, const TPrintingOptions &printing)
{
    // Stands in when the context has no project options. options may refer to it, so it must live
    // until the section is written.
    const TProjektOptions defaults;
    const TProjektOptions &options = context.ProjektOptions ? *context.ProjektOptions : defaults;
    const CertificateSelectors sel = SelectorsOf(building, options, context.Project);
    // The caller's setting is kept and put back at the end. The sections return from their own
    // functions, so the last line is reached after each of them; a return inside the switch would
    // leave the stream changed.
    const bool noted = stream.NoteMissingTemplates;
    stream.NoteMissingTemplates = true;
    switch (section) {
    case 0:
        TitleBlock(building, stream, sel, context, options);
        break;
    case 1:
        FirstPageDetails(building, stream, sel, context, printing);
        break;
    case 2:
        Envelope(building, stream, sel, context, printing);
        break;
    case 3:
        InputData(building, stream, sel);
        break;
    case 4:
        GainsAndAirFlows(building, stream, sel);
        break;
    case 5:
        HeatingAndSummer(building, stream, sel, context);
        break;
    case 6:
        ReferenceBuilding(building, stream, sel);
        break;
    case 7:
        PrimaryEnergy(building, stream, sel, context, options, printing);
        break;
    case 8:
        ClosingRemarks(building, stream, sel, context, printing);
        break;
    default:
        break;
    }
    stream.NoteMissingTemplates = noted;
}
