/*
 * Gathers the warnings shown before a unit's certificate is issued and writes them into one rich
 * text. CheckCertificate runs the structure checks, compares the rule set and requirement level
 * with those of the day, calls CheckRoomsAndSystems and adds the document's own checks.
 * CheckRoomsAndSystems keeps one TRoomCheck per room, feeds it from the zones and the
 * present-state systems, and calls Evaluate once everything has been fed in. An `any` flag is
 * carried through the steps, because the text is returned only if some step reported something.
 */
#include "CertificateChecks.h"

#include "BuildingZoneBridge.h"
#include "ETZone.h"
#include "UnitSystems.h"

#include "core/FloatFormat.h"
#include "core/KeyedTexts.h"
#include "core/Languages.h"
#include "core/PrintfStringStream.h"
#include "core/SafeFormat.h"
#include "energy/systems/EnergyItem.h"
#include "energy/zones/RoomSets.h"
#include "energy/zones/ZoneInfo.h"
#include "energy/zones/ZoneRecords.h"
#include "energy/zones/ZoneTypes.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingEnergyView.h"
#include "storage/EPBDNorms.h"
#include "storage/ProjektOptions.h"


#include <cmath>

namespace {

// Photo album categories the certificate document needs: the cover photo,
// a characteristic heat exchanger and a characteristic opening structure.
constexpr std::array<qint16, 3> CertificateChecksRequiredPhotos{0, 2, 3};

// Indexed like TRoomCheck::Covered, by the system's kind minus 5; the order must match the bits in
// SuperfluousKinds and IncompleteKinds.
const char *const CertificateChecksKindTitles[6] = {
    "IDS_HEATINGENERGYSYSTEMTITLE", "IDS_WATERHEATINGENERGYSYSTEMTITLE", "IDS_AIRINGENERGYSYSTEMTITLE",
    "IDS_COOLINGENERGYSYSTEMTITLE", "IDS_LIGHTINGENERGYSYSTEMTITLE",     "IDS_SOLARENERGYSYSTEMTITLE"};

// The text goes into the RTF as it is, so names have to pass through RtfUserText first or a brace
// or backslash in them would break the document.
QString CertificateChecksLine(const QString &text)
{
    return QStringLiteral("\\pard\\tx300\\tab ") + text + QStringLiteral("\\par ");
}

QString CertificateChecksNumber(float value)
{
    return UserFloatToStrF(value, ffGeneral, 4, 0);
}

// The positions in a of the elements also in b (both ascending).
QList<int> CertificateChecksCommonPositions(const QList<qint32> &a, const QList<qint32> &b)
{
    QList<int> positions;
    FindCommonRoomPositions(a, b, positions);
    return positions;
}

// The building dialog's line of a heat-balance zone: its area, " m2", a tab
// and its name.
QString CertificateChecksZoneAreaText(const TTermicZone &zone, const ZoneInfoClass &info)
{
    return UserFloatToStrF(zone.GetArea(info), ffFixed, 7, 2) + QStringLiteral(" m²\t") + zone.Name;
}

} // namespace

// The first zone that claims the room wins. A later one only raises the flag and leaves ZoneType
// and FixedUsage alone, so the order of the building's zones decides which usage rules Evaluate
// applies.
void TRoomCheck::SetZoneType(qint16 position, bool fixed)
{
    if (ZoneType < 0) {
        ZoneType = position;
        FixedUsage = fixed;
    } else {
        Flags |= SeveralUsageZones;
    }
}

void TRoomCheck::SetThermalZone(qint16 position)
{
    if (ThermalZone < 0)
        ThermalZone = position;
    else
        Flags |= SeveralHeatBalanceZones;
}

// Areas add up over the systems of one kind: two heating systems serving 12 and 8 m² of a room
// give Covered[0] = 20. Kinds outside 5 to 10 have no slot and are passed over.
void TRoomCheck::AddSystemArea(const TEnergyItem &system, qint32 roomID, const ZoneInfoClass &info)
{
    const int k = system.Kind - 5;
    if (k < 0 || k >= int(Covered.size()))
        return;
    float area = 0, volume = 0;
    system.GetAreasOfRoom(roomID, info, area, volume);
    if (area > 0)
        Covered[size_t(k)] += area;
}

// Needs the zones and the system areas to be entered already, since it reads them all. It only
// ever adds flags, so those raised by SetZoneType and SetThermalZone remain.
quint16 TRoomCheck::Evaluate()
{
    // The difference counts both ways, with 0.05 m² left for rounding. A 20 m² room is partial at
    // 19.9 m² covered, and also at 40 m² when two systems each serve the whole of it.
    const auto partial = [&](int k) { return std::fabs(Area - Covered[size_t(k)]) > 0.05f; };
    const auto used = [&](int k) { return Covered[size_t(k)] > 0; };
    const auto superfluous = [&](int k) {
        Flags |= SuperfluousSystems;
        SuperfluousKinds |= quint16(1 << k);
    };
    const auto incomplete = [&](int k) {
        Flags |= IncompleteSystems;
        IncompleteKinds |= quint16(1 << k);
    };
    // A room neither heated nor cooled needs no service, so each kind that reaches it is
    // superfluous. The early return also keeps such a room from being reported for lacking a usage
    // or heat-balance zone.
    if (!Heated && !Cooled) {
        for (int k = 0; k < 6; ++k)
            if (used(k))
                superfluous(k);
        return Flags;
    }
    // A room without usage zone still has FixedUsage false, so the hot water and lighting rules
    // below treat it like a room of other use than a dwelling.
    if (ZoneType < 0)
        Flags |= NoUsageZone;
    if (ThermalZone < 0)
        Flags |= NoHeatBalanceZone;
    // heating
    if (Heated && partial(0))
        incomplete(0);
    else if (!Heated && used(0))
        superfluous(0);
    // hot water: a dwelling needs it everywhere, other uses where it is
    // served at all
    if (FixedUsage ? partial(1) : used(1) && partial(1))
        incomplete(1);
    // cooling: a dwelling's room needs none of its own
    if (Cooled && partial(3) && !(FixedUsage && !used(3)))
        incomplete(3);
    else if (!Cooled && used(3))
        superfluous(3);
    // lighting: counted for other uses than dwellings only
    if (FixedUsage) {
        if (used(4))
            superfluous(4);
    } else if (partial(4)) {
        incomplete(4);
    }
    return Flags;
}

// A false result can also mean that nothing was examined, because the zone information is missing
// or the unit has no rooms.
bool CheckRoomsAndSystems(TETZone &unit, Building &building, const CertificateCheckContext &context,
                          TPrintfStringStream &rtf)
{
    const ZoneInfoClass *info = ZoneInfoOf(building, context.Project);
    if (!info)
        return false;
    const QList<qint32> rooms = unit.CollectUnitRooms(building, context.Project);
    if (rooms.isEmpty())
        return false;
    bool any = false;

    // Runs parallel to rooms: position i in one is position i in the other, and the positions
    // found below index both.
    std::vector<TRoomCheck> checks(size_t(rooms.size()));
    // A room the zone information does not know keeps an empty name and an area of 0.
    for (qsizetype i = 0; i < rooms.size(); ++i)
        if (const ZoneInfoItem *room = info->FindRoom(rooms[i])) {
            checks[size_t(i)].Name = room->Name;
            checks[size_t(i)].Area = room->Area;
        }
    // The unit's rooms that lie in an object's area link.
    const auto unitPositions = [&](TZoneAreaClass &links) {
        // Both lists must be ascending for the comparison, and the result holds positions in
        // rooms, not room IDs.
        QList<qint32> covered;
        links.CollectRooms(covered, *info, building.GetID());
        return CertificateChecksCommonPositions(rooms, covered);
    };

    for (qsizetype z = 0; z < building.ThermicZones.size(); ++z) {
        TTermicZone *zone = ThermicZoneAt(building, z);
        if (!zone)
            continue;
        // The first two entries are not heat-balance zones proper: entry 0 marks the heated rooms
        // and entry 1 the cooled ones. The zones themselves start at index 2, which is where the
        // next loop begins.
        if (z == 0 || z == 1) {
            for (int p : unitPositions(*zone))
                (z == 0 ? checks[size_t(p)].Heated : checks[size_t(p)].Cooled) = true;
        }
    }
    QString withoutInfiltration;
    for (qsizetype z = 2; z < building.ThermicZones.size(); ++z) {
        TTermicZone *zone = ThermicZoneAt(building, z);
        if (!zone)
            continue;
        // Collecting the zone's rooms brings its links' zone indexes up to
        // date, which its area needs.
        const QList<int> positions = unitPositions(*zone);
        // Written as a negated comparison so that a value that is not a number is reported along
        // with zero and negative ones.
        if (!(zone->Infiltration > 0))
            withoutInfiltration += RtfUserText(CertificateChecksZoneAreaText(*zone, *info));
        for (int p : positions)
            checks[size_t(p)].SetThermalZone(qint16(z));
    }
    if (!withoutInfiltration.isEmpty()) {
        rtf.WriteRtfTextAlways(Tr(QStringLiteral("IDS_TERMICZONEWARNING")));
        rtf.WriteRtfTextAlways(withoutInfiltration);
        any = true;
    }
    for (qsizetype z = 0; z < building.ZoneTypes.size(); ++z) {
        TZoneType *zoneType = ZoneTypeAt(building, z);
        if (!zoneType)
            continue;
        for (int p : unitPositions(*zoneType))
            checks[size_t(p)].SetZoneType(qint16(z), zoneType->IsFixed());
    }
    // Coverage is judged for the present state alone; the renovation variants come in further
    // down, for fuels and rules. The system's rooms are collected under the owner ID that
    // UnitSystemAt reports, not under the building's ID used for the zones.
    for (qint32 index : unit.Variants[0].SystemIndices) {
        qint32 owner = NoID;
        TEnergyItem *system = UnitSystemAt(building, index, 0, &owner);
        if (!system)
            continue;
        QList<qint32> served;
        system->CollectRooms(served, *info, owner);
        for (int p : CertificateChecksCommonPositions(rooms, served))
            checks[size_t(p)].AddSystemArea(*system, rooms[p], *info);
    }

    // The findings of all rooms are merged first, so that each warning heading appears once with
    // its rooms listed beneath it.
    quint16 findings = 0;
    for (TRoomCheck &check : checks)
        findings |= check.Evaluate();
    // Goes through the bits from the lowest up until none is left. With findings 0x24 it writes
    // the warnings +2 and +5, then stops. The bit's position is the number in the language key, so
    // the order of the enum and of the texts must agree.
    for (int n = 0; findings != 0; ++n) {
        const quint16 bit = quint16(1 << n);
        if (!(findings & bit))
            continue;
        rtf.WriteRtfTextAlways(Tr(ListEntryKey(QStringLiteral("IDS_ZONECHECKWARNING+"), n)));
        for (const TRoomCheck &check : checks) {
            if (!(check.Flags & bit))
                continue;
            QString detail;
            // Only the two system findings are broken down by kind; the zone findings list just
            // the room's name.
            const quint16 kinds = bit == TRoomCheck::SuperfluousSystems  ? check.SuperfluousKinds
                                  : bit == TRoomCheck::IncompleteSystems ? check.IncompleteKinds
                                                                         : 0;
            if (kinds) {
                detail = QStringLiteral(" : ");
                // Each kind is followed by the covered and the full area, such as (12 / 20) for a
                // 20 m² room with 12 m² served.
                for (int k = 0; k < 6; ++k)
                    if (kinds & (1 << k))
                        detail += RtfUserText(Tr(QString::fromLatin1(CertificateChecksKindTitles[k]))) +
                                  QStringLiteral(" (") + CertificateChecksNumber(check.Covered[size_t(k)]) +
                                  QStringLiteral(" / ") + CertificateChecksNumber(check.Area) + QStringLiteral("), ");
            }
            rtf.WriteRtfTextAlways(CertificateChecksLine(RtfUserText(check.Name) + detail));
        }
        // Clearing the handled bit is what ends the loop.
        findings &= quint16(~bit);
        any = true;
    }

    const BuildingEnergyView view(building, context.ProjektOptions);
    QString disallowedFuel, olderRules;
    for (int v = 0; v < 3; ++v) {
        // The present state is checked in any case, a renovation variant only when the unit's flag
        // for its level is set.
        if ((v == 1 && !(unit.Flags & TETZone::GoodLevel)) || (v == 2 && !(unit.Flags & TETZone::ExcellentLevel)))
            continue;
        for (qint32 index : unit.Variants[size_t(v)].SystemIndices) {
            TEnergyItem *system = UnitSystemAt(building, index, v);
            if (!system)
                continue;
            const QString line = CertificateChecksLine(RtfUserText(system->Name));
            if (system->HasDisallowedFuel(view, rtf))
                disallowedFuel += line;
            // Tested apart from the fuel, so one system can appear under both warnings.
            if (system->Mode != 1)
                olderRules += line;
        }
    }
    if (!disallowedFuel.isEmpty()) {
        rtf.WriteRtfTextAlways(Tr(QStringLiteral("IDS_STOKERFUELWARNING")));
        rtf.WriteRtfTextAlways(disallowedFuel);
        any = true;
    }
    if (!olderRules.isEmpty()) {
        rtf.WriteRtfTextAlways(Tr(QStringLiteral("IDS_SYSTEMNORMWARNING")));
        rtf.WriteRtfTextAlways(olderRules);
        any = true;
    }
    return any;
}

QString CheckCertificate(TETZone &unit, Building &building, bool forDocument, const CertificateCheckContext &context)
{
    TPrintfStringStream rtf;
    // The header opens an RTF group that stays open while the checks append to it. The closing
    // brace is written at the end, and only if the text is used; otherwise the stream is dropped
    // and an empty string returned.
    WriteRtfTemplate(rtf, QStringLiteral("GeneralRTFHeader"), QString());
    bool any = false;
    if (context.Project)
        any = unit.CheckStructures(building, *context.Project, rtf, context.ProjektOptions, context.ProgramOptions);

    // Without project options the rule set and level comparisons run against a default-constructed
    // set, so they are made in either case.
    const TProjektOptions defaults;
    const TProjektOptions &options = context.ProjektOptions ? *context.ProjektOptions : defaults;
    // The language texts are patterns: filled through the checked formatter.
    if (CurrentEPBDNormIndex(context.Day) != options.Energetic.EPBDCalculationNorm) {
        rtf.WriteRtfTextAlways(DisplayFormat(
            Tr(QStringLiteral("IDS_ETNORMWARNING")),
            {Tr(ListEntryKey(QStringLiteral("IDS_EPBDCALCNORMS+"), options.Energetic.EPBDCalculationNorm))}));
        any = true;
    }
    if (!options.IsCurrentEPBDLimit(context.Day)) {
        rtf.WriteRtfTextAlways(DisplayFormat(
            Tr(QStringLiteral("IDS_ETNORMLIMITWARNING")),
            {Tr(ListEntryKey(QStringLiteral("IDS_EPBDCALCLIMITS+"), options.Energetic.EPBDCalculationLimit))}));
        any = true;
    }
    // The call has to stand on the left of the ||. The other way round, an earlier warning would
    // short-circuit it and the room and system findings would be missing.
    any = CheckRoomsAndSystems(unit, building, context, rtf) || any;

    if (forDocument && building.CalcMode == 1) {
        if (unit.Symbol < 0) {
            rtf.WriteRtfTextAlways(Tr(QStringLiteral("IDS_NEEDBUILDINGSYMBOL")));
            any = true;
        }
        // One missing category is enough, and the message appears once however many are missing.
        bool photosMissing = false;
        for (qint16 category : CertificateChecksRequiredPhotos)
            photosMissing = photosMissing ||
                            std::none_of(building.PhotoAlbum.cbegin(), building.PhotoAlbum.cend(),
                                         [&](const TPhotoAlbumItem &photo) { return photo.Category == category; });
        if (photosMissing) {
            rtf.WriteRtfTextAlways(Tr(QStringLiteral("IDS_NEEDPHOTOS")));
            any = true;
        }
        // Renovation documents are asked for only if the unit has at least one of the two
        // renovation levels.
        if ((unit.Flags & (TETZone::GoodLevel | TETZone::ExcellentLevel)) && building.RenoDocs.isEmpty()) {
            rtf.WriteRtfTextAlways(Tr(QStringLiteral("IDS_NEEDRENODOCS")));
            any = true;
        }
    }
    if (!any)
        return {};
    rtf.WriteText(QStringLiteral("}"));
    return rtf.Text();
}
