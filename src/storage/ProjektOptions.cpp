/*
 * Builds a project's option set and answers lookups on it: hydraulic blocks, energy-source
 * factors, certificate rules, point types and climate days. Construction works in layers: defaults
 * come from an installed source or the program options, a settings file named there is applied
 * over them, and a fresh identifier comes last. The certificate queries derive their answers from
 * the norm and limit indexes at each call, so nothing has to be refreshed when those change. The
 * temperature offset is stored instead and needs its update call after the climate changes. Rule
 * and climate-day searches stop at the first fit, so the order of those lists matters.
 */
#include "ProjektOptions.h"

#include "EPBDNorms.h"
#include "ProgramOptions.h"
#include "ProjektSettingsFile.h"

#include "core/Languages.h"
#include "core/ParseValue.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "core/XmlNodeHelpers.h"
#include "platform/XmlPullParser.h"

#include <QUuid>

namespace {

// Gives the defaults source a type of its own, by which the program state is asked for it.
struct ProjektOptionsDefaultsSlot {
    ProjektOptionsDefaultsSource Value;
};

// Returns a reference, so that the setter below can move the old source out and put a new one in
// its place.
ProjektOptionsDefaultsSource &DefaultsSource()
{
    return Program().Slot<ProjektOptionsDefaultsSlot>().Value;
}

// How many pipes meet at a point of a family; family 4 takes any number above
// 3 and is matched apart.
int FamilyPipes(int family)
{
    switch (family) {
    case 0: return 2;
    case 1:
    case 2: return 3;
    case 3: return 4;
    // Family 4 and unknown families get -1, which equals no real pipe count, so the plain
    // comparison in FindPointTypeRule fails for them.
    default: return -1;
    }
}

bool IsLaterThan(const TMeteorologyData &record, int month, int day)
{
    // The comparison is strict and knows no year: for 10 March, a record of 15 March is later, one
    // of 10 March is not.
    return record.Month > month || (record.Month == month && record.Day > day);
}

} // namespace

// ---------------------------------------------------------------------------
// Point-type rules

void TPointTypeRuleItem::ReadStream(MyMemoryStream &stream, qint16 version)
{
    StreamReadShort(stream, FamilyType);
    stream.ReadString(PointType);
    stream.ReadString(TubeType);
    // Records up to version 16 end after TubeType. Reading a further string there would eat into
    // the data that follows, so ReducerType keeps its value instead.
    if (version > 16)
        stream.ReadString(ReducerType);
}

void TPointTypeRuleItem::WriteStream(MyMemoryStream &stream) const
{
    // The order must stay that of ReadStream. ReducerType is written unconditionally, so the
    // enclosing stream has to carry a version above 16 to be read back correctly.
    StreamWriteShort(stream, FamilyType);
    stream.WriteString(PointType);
    stream.WriteString(TubeType);
    stream.WriteString(ReducerType);
}

void TPointTypeRuleItem::WriteXML(XmlNode element) const
{
    WriteXmlAttrInt(element, QStringLiteral("FamilyType"), FamilyType);
    WriteXmlAttrText(element, QStringLiteral("PointType"), PointType);
    WriteXmlAttrText(element, QStringLiteral("TubeType"), TubeType);
    WriteXmlAttrText(element, QStringLiteral("ReducerType"), ReducerType);
}

void TPointTypeRuleItem::ReadXMLAttributes(const XmlPullParser &parser)
{
    // Each attribute is tested first, so an absent one leaves its field alone, while one that is
    // present but empty clears the text. The limits passed are those of qint16, the type the
    // number is cast to.
    if (parser.HasAttribute(QStringLiteral("FamilyType")))
        FamilyType = qint16(StrToInt(parser.Attribute(QStringLiteral("FamilyType")), INT16_MIN, INT16_MAX));
    if (parser.HasAttribute(QStringLiteral("PointType")))
        PointType = parser.Attribute(QStringLiteral("PointType"));
    if (parser.HasAttribute(QStringLiteral("TubeType")))
        TubeType = parser.Attribute(QStringLiteral("TubeType"));
    if (parser.HasAttribute(QStringLiteral("ReducerType")))
        ReducerType = parser.Attribute(QStringLiteral("ReducerType"));
}

void TPointTypeRuleItem::ReadXMLNode(const XmlNode &element)
{
    ReadXmlAttrShort(element, QStringLiteral("FamilyType"), FamilyType);
    ReadXmlAttrText(element, QStringLiteral("PointType"), PointType);
    ReadXmlAttrText(element, QStringLiteral("TubeType"), TubeType);
    ReadXmlAttrText(element, QStringLiteral("ReducerType"), ReducerType);
}

QStringList TPointTypeRuleItem::ListRowTexts() const
{
    // The family number is part of the string-table key: family 2 looks up "IDS_POINTDBFAMILYS+2".
    return {Tr(QStringLiteral("IDS_POINTDBFAMILYS+") + QString::number(FamilyType)), PointType, TubeType,
            ReducerType};
}

// ---------------------------------------------------------------------------
// What new options take from the program options

ProjektOptionsProgramDefaults::ProjektOptionsProgramDefaults()
    : EPBDCalculationNorm(CurrentEPBDNormIndex()), EPBDCalculationLimit(CurrentEPBDRequirementIndex())
{
}

// Hands back the source that was installed before, so a caller can replace it for a while and then
// restore it.
ProjektOptionsDefaultsSource SetProjektOptionsDefaultsSource(ProjektOptionsDefaultsSource source)
{
    ProjektOptionsDefaultsSource previous = std::move(DefaultsSource());
    DefaultsSource() = std::move(source);
    return previous;
}

ProjektOptionsProgramDefaults CurrentProjektOptionsDefaults()
{
    // An installed source replaces the program options entirely; the two are not merged.
    if (DefaultsSource())
        return DefaultsSource()();
    // Without program options these initial values stand, with the norm and requirement indexes
    // current at this moment.
    ProjektOptionsProgramDefaults d;
    if (const TProgramOptions *p = Program().ProgramOptions) {
        d.ByEN12831 = p->ByEN12831 ? 1 : 0;
        d.pdinFromDN = p->pdinFromDN;
        d.EPBDCalculationNorm = p->EPBDCalculationNorm;
        d.EPBDCalculationLimit = p->EPBDCalculationLimit;
        d.EPBDCalculationLimit2023 = p->EPBDCalculationLimit2023;
        d.DefaultOptionsFile = p->DefaultOptionsFile;
    }
    return d;
}

// ---------------------------------------------------------------------------
// Construction

TProjektOptions::TProjektOptions() : TProjektOptions(ProjektOptionsProgramDefaults()) {}

TProjektOptions::TProjektOptions(const ProjektOptionsProgramDefaults &defaults)
{
    // Has to run before the settings file is applied, or it would overwrite what the file has set.
    SetDefaults(defaults);
    if (!defaults.DefaultOptionsFile.isEmpty())
        ApplyProjektSettingsFile(*this, defaults.DefaultOptionsFile);
    NewUUID(); // an identifier read from the settings file never survives
}

void TProjektOptions::SetDefaults(const ProjektOptionsProgramDefaults &defaults)
{
    Heating.ByEN12831 = defaults.ByEN12831;
    // Assigns the whole flag word, so other bits are dropped here, unlike in SetDinPressureFromDN.
    Point.PointFlags = defaults.pdinFromDN ? 1 : 0;
    Energetic.EPBDCalculationNorm = defaults.EPBDCalculationNorm;
    Energetic.EPBDCalculationLimit = defaults.EPBDCalculationLimit;
    Energetic.EPBDCalculationLimit2023 = defaults.EPBDCalculationLimit2023;
    // Norm index 5 still gives 1, index 6 gives 0.
    Energetic.SunInSus = defaults.EPBDCalculationNorm < 6 ? 1 : 0;

    // Gives every kind 90/70 first; the floor heating gets its own 50/45 afterwards, so the loop
    // must stay ahead of that line.
    for (int k = 0; k < HydraulicOptionsKindCount; ++k)
        Hydraulic(HydraulicOptionsKind(k)).SetMediumTemperatures(90, 70);
    FloorHeating.Hydraulic.SetMediumTemperatures(50, 45);
    Radiator.Hydraulic.AvailablePressure = 10000;
    Radiator.Hydraulic.ConnectionName0 = Tr(QStringLiteral("IDS_RADCONNECTIONNAME1"));
    Radiator.Hydraulic.ConnectionName1 = Tr(QStringLiteral("IDS_RADCONNECTIONNAME2"));

    LoadEnergySourceDefaults();
}

void TProjektOptions::NewUUID()
{
    UUIDString = QUuid::createUuid().toString(QUuid::WithoutBraces);
}

HydraulicOptions &TProjektOptions::Hydraulic(HydraulicOptionsKind kind)
{
    // Reuses the const overload so that the choice exists once. Casting const away is allowed
    // because this object is not const here.
    return const_cast<HydraulicOptions &>(std::as_const(*this).Hydraulic(kind));
}

const HydraulicOptions &TProjektOptions::Hydraulic(HydraulicOptionsKind kind) const
{
    switch (kind) {
    case HydraulicOptionsKind::Radiator: return Radiator.Hydraulic;
    case HydraulicOptionsKind::FloorHeating: return FloorHeating.Hydraulic;
    case HydraulicOptionsKind::OneTubeRound: return OneTubeRound.Hydraulic;
    case HydraulicOptionsKind::Consumer: return Consumer.Hydraulic;
    case HydraulicOptionsKind::HeatChanger: return HeatChanger.Hydraulic;
    // Leaves the switch for the final return, which also catches a value outside the enumeration,
    // so a valid reference always comes back.
    case HydraulicOptionsKind::NormalSection: break;
    }
    return NormalSection.Hydraulic;
}

// ---------------------------------------------------------------------------
// The summer design day

const std::array<float, 24> &TProjektOptions::SummerTemperatureProfile()
{
    // Indexed by hour from 0 to 23, with the lowest value 17.0 at index 3 and the highest 30.0 at
    // index 15. UpdateMeteorologyTempOffset measures a user's climate against it.
    static const std::array<float, 24> te{18.9f, 17.9f, 17.2f, 17.0f, 17.2f, 17.9f, 18.9f, 20.2f,
                                          21.8f, 23.5f, 25.2f, 26.7f, 28.1f, 29.1f, 29.8f, 30.0f,
                                          29.8f, 29.1f, 28.1f, 26.7f, 25.2f, 23.5f, 21.8f, 20.2f};
    return te;
}

const std::array<TProjektOptions::SunHour, 24> &TProjektOptions::StandardSunHours()
{
    static const std::array<SunHour, 24> sun{{
        {0, 90, 0, 0, 0, 0, 0},         {0, 90, 0, 0, 0, 0, 0},         {0, 90, 0, 0, 0, 0, 0},
        {0, 90, 0, 0, 0, 0, 0},         {53, 90, 0, 0, 0, 0, 0},        {58, 86, 177, 14, 9, 20, 0},
        {69, 78, 434, 44, 29, 64, 0},   {79, 68, 564, 78, 44, 86, 0},   {90, 58, 662, 110, 53, 108, 0},
        {102, 48, 677, 140, 51, 123, 0}, {115, 38, 721, 162, 42, 133, 0}, {136, 30, 752, 179, 31, 151, 0},
        {165, 25, 786, 188, 22, 168, 0}, {195, 25, 786, 188, 22, 168, 0}, {224, 30, 752, 179, 31, 151, 0},
        {245, 38, 721, 162, 42, 133, 0}, {258, 48, 677, 140, 51, 123, 0}, {270, 58, 662, 110, 53, 108, 0},
        {281, 68, 564, 78, 44, 90, 0},   {291, 78, 434, 44, 29, 73, 0},   {302, 86, 177, 14, 9, 20, 0},
        {307, 90, 0, 0, 0, 0, 0},        {0, 90, 0, 0, 0, 0, 0},          {0, 90, 0, 0, 0, 0, 0},
    }};
    return sun;
}

void TProjektOptions::UpdateMeteorologyTempOffset()
{
    // Reset first, so that going back to a climate that is not user-defined also removes an
    // earlier offset.
    MeteorologyTempOffset = 0;
    if (Meteorology.UserDefined == 0)
        return;
    const std::array<float, 24> &standard = SummerTemperatureProfile();
    float sum = 0;
    for (size_t h = 0; h < 24; ++h)
        sum += Meteorology.te[h] - standard[h];
    // The mean of the hourly differences: a profile 2 degrees warmer in every hour gives 2, and
    // one that is 24 degrees warmer in a single hour gives 1.
    MeteorologyTempOffset = sum / 24;
}

// ---------------------------------------------------------------------------
// Energy sources by type

float TProjektOptions::EnergySourceCO2Factor(int type) const
{
    // An unknown type yields 0, which a caller cannot tell from a stored 0. The three getters
    // below do the same.
    const TEnergySourceData *e = FindEnergySource(EnergySources, type);
    return e ? e->CO2Factor : 0;
}

float TProjektOptions::EnergySourcePrice(int type) const
{
    const TEnergySourceData *e = FindEnergySource(EnergySources, type);
    return e ? e->Price : 0;
}

float TProjektOptions::EnergySourceHeatingFactor(int type) const
{
    const TEnergySourceData *e = FindEnergySource(EnergySources, type);
    return e ? e->HeatingFactor : 0;
}

float TProjektOptions::EnergySourceEsus(int type) const
{
    const TEnergySourceData *e = FindEnergySource(EnergySources, type);
    return e ? e->esus : 0;
}

void TProjektOptions::SetEnergySourceCO2Factor(int type, float value)
{
    // Changes every entry of this type, should there be several. An unknown type changes nothing
    // and adds no entry; this holds for the other setters too.
    for (TEnergySourceData &e : EnergySources)
        if (e.Type == type)
            e.CO2Factor = value;
}

void TProjektOptions::SetEnergySourcePrice(int type, float value)
{
    for (TEnergySourceData &e : EnergySources)
        if (e.Type == type)
            e.Price = value;
}

void TProjektOptions::SetEnergySourceHeatingFactor(int type, float value)
{
    for (TEnergySourceData &e : EnergySources)
        if (e.Type == type)
            e.HeatingFactor = value;
}

void TProjektOptions::SetEnergySourceEsus(int type, float value)
{
    for (TEnergySourceData &e : EnergySources)
        if (e.Type == type)
            e.esus = value;
}

// ---------------------------------------------------------------------------
// Certificate rules

int TProjektOptions::GetCertificateRuleSet() const
{
    return Energetic.EPBDCalculationNorm < 5 ? 1 : 3;
}

qint16 TProjektOptions::GetNormVariant() const
{
    // The limit counts only from norm index 4 on. Index 4 therefore has a variant although
    // GetCertificateRuleSet still answers 1 for it.
    return Energetic.EPBDCalculationNorm < 4 ? qint16(0) : Energetic.EPBDCalculationLimit;
}

bool TProjektOptions::IsNewEPBDNorm() const
{
    return Energetic.EPBDCalculationNorm >= EPBDNorm2023;
}

bool TProjektOptions::UsesEPBD2023Limits() const
{
    const qint16 norm = Energetic.EPBDCalculationNorm;
    // Both conditions are needed: norm 6 with limit 2 qualifies, norm 6 with limit 1 and norm 8
    // with limit 2 do not.
    return norm >= 5 && norm <= 7 && Energetic.EPBDCalculationLimit >= 2;
}

bool TProjektOptions::IsTodaysEPBDLimit(QDate day) const
{
    return CurrentEPBDLimitIndex(day) == Energetic.EPBDCalculationNorm;
}

bool TProjektOptions::IsCurrentEPBDLimit(QDate day) const
{
    // From EPBDNorm2023 on the answer is true whatever the limit; only older norms are compared
    // with the level of the given day.
    return IsNewEPBDNorm() || Energetic.EPBDCalculationLimit >= CurrentEPBDLimitLevel(day);
}

void TProjektOptions::SetDinPressureFromDN(bool on)
{
    // Touches bit 0 alone: flags 6 become 7 when switched on, and 7 becomes 6 when switched off.
    Point.PointFlags = on ? qint16(Point.PointFlags | 1) : qint16(Point.PointFlags & ~1);
}

// ---------------------------------------------------------------------------
// Point types and the project's own climate

bool TProjektOptions::FindPointTypeRule(int pipes, const QStringList &tubeTypes, QString &pointType,
                                        QString &reducerType) const
{
    // The one tube type shared by the pipes. Empty entries are skipped, so "A", "", "A" gives "A",
    // while "A", "B" is a conflict. If all are empty it stays empty and only rules without a tube
    // type fit.
    QString common;
    bool conflict = false;
    for (int i = 0; i < pipes && i < tubeTypes.size() && !conflict; ++i) {
        const QString &t = tubeTypes[i];
        if (t.isEmpty())
            continue;
        if (common.isEmpty())
            common = t;
        else if (t != common)
            conflict = true;
    }
    // The first fitting rule wins, so a rule for a particular tube type has to stand before a
    // general one for the same pipes.
    for (const TPointTypeRuleItem &rule : Point.PointRule) {
        // Four pipes fit family 3 as well as family 4, whichever rule comes first; five pipes fit
        // family 4 only.
        const bool fitsPipes = FamilyPipes(rule.FamilyType) == pipes || (rule.FamilyType == 4 && pipes > 3);
        // A rule without a tube type accepts any tubes, even conflicting ones.
        const bool fitsTubes = rule.TubeType.isEmpty() || (!conflict && rule.TubeType == common);
        if (fitsPipes && fitsTubes) {
            pointType = rule.PointType;
            reducerType = rule.ReducerType;
            return true;
        }
    }
    pointType.clear();
    return false;
}

void TProjektOptions::GetClimateDegreeHours(float insideTemp, float limitDifference, float &degreeHours,
                                            float &hours) const
{
    degreeHours = 0;
    hours = 0;
    const float limit = insideTemp - limitDifference;
    for (const TMeteorologyData &d : Energetic.Days) {
        // The limit decides whether a day counts, but the degrees are measured from insideTemp.
        // With 20 inside and a difference of 8, a day at 5 adds 15 * 24 = 360 degree hours and 24
        // hours, a day at exactly 12 still adds 192, and one at 13 adds nothing.
        if (d.AvarageTemp <= limit) {
            degreeHours += (insideTemp - d.AvarageTemp) * 24;
            hours += 24;
        }
    }
}

void TProjektOptions::GetClimateDay(int month, int day, TMeteorologyData &out) const
{
    const std::vector<TMeteorologyData> &days = Energetic.Days;
    // Without any records the caller's value in out stays as it was.
    if (days.empty())
        return;
    for (size_t i = 0; i < days.size(); ++i) {
        if (days[i].Month == month && days[i].Day == day) {
            out = days[i];
            return;
        }
        // Relies on the records being sorted by month and day: the first later one and its
        // predecessor then enclose the day sought.
        if (IsLaterThan(days[i], month, day)) {
            // A day before the first record takes the last one as its predecessor, across the turn
            // of the year. With records for 15 January and 15 December, 5 January lies between
            // December and January.
            const TMeteorologyData &before = i == 0 ? days.back() : days[i - 1];
            TMeteorologyData::Interpolate(out, month, day, before, days[i]);
            return;
        }
    }
    // Reached when the day lies after the last record; it is then interpolated towards the first
    // record of the following year.
    TMeteorologyData::Interpolate(out, month, day, days.back(), days.front());
}

