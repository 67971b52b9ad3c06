/*
 * Connects the import's name list, substitutes and radiators with the hydraulic readers, and pairs
 * the chosen parts with their element files. A radiator's hydraulic data goes through two passes:
 * one reads the block after its record and lists the names, the other gives the substitutes to
 * what was stored. Both take the data out as a THydraulic, change it and put it back, so just two
 * helpers deal with the two ways a radiator can hold it.
 */
#include "SaldrinNetwork.h"

#include "SaldrinProject.h"

#include "core/Exception.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/Stream.h"
#include "hydraulics/emitters/EmitterSaldrin.h"
#include "model/rooms/RoomEmitters.h"
#include "storage/DataModuleForm.h"

namespace {

// The readers list their names under the import's codes (two enums of their
// own, compared as the codes they are).
constexpr bool SameCode(qint32 name, qint32 code) { return name == code; }
// SaldrinNameList::Add() passes a reader's code on unchanged, so the enums have to agree in value;
// renumbering one stops the build here instead of filing names under a wrong kind. The names run
// crosswise: RadiatorSize equals Radiator, 0, while Radiator equals RadiatorFamily, 1.
static_assert(SameCode(SaldrinNames::RadiatorSize, SaldrinCode::Radiator));
static_assert(SameCode(SaldrinNames::Radiator, SaldrinCode::RadiatorFamily));
static_assert(SameCode(SaldrinNames::PipeSize, SaldrinCode::Pipe) &&
              SameCode(SaldrinNames::Pipe, SaldrinCode::PipeFamily));
static_assert(SameCode(SaldrinNames::ValveSize, SaldrinCode::Valve) &&
              SameCode(SaldrinNames::Valve, SaldrinCode::ValveFamily));
static_assert(SameCode(SaldrinNames::Resistance, SaldrinCode::ResistanceFamily));
static_assert(SameCode(SaldrinNames::OverflowValveSize, SaldrinCode::OverflowValve) &&
              SameCode(SaldrinNames::OverflowValve, SaldrinCode::OverflowValveFamily));
static_assert(SameCode(SaldrinNames::DiffPressureSize, SaldrinCode::DiffPressure) &&
              SameCode(SaldrinNames::DiffPressure, SaldrinCode::DiffPressureFamily));

// The kind numbers the element files' versions are written with.
constexpr qint16 OneTubeRoundsKind = 12;
constexpr qint16 FloorHeatingRoundsKind = 14;
constexpr qint16 SectionsKind = 15;
constexpr qint16 HeatChangersKind = 16;
constexpr qint16 ConsumersKind = 17;
constexpr qint16 CartridgesKind = 20;

// The radiator's hydraulic data as it holds them: in its hydraulic part
// when the hydraulics are installed, else as a stored record.
THydraulic RadiatorHydraulic(const Radiator &radiator)
{
    // The result is returned by value: a caller has to hand its changes back through
    // SetRadiatorHydraulic().
    if (radiator.HydraulicPart)
        return radiator.HydraulicPart->Hydraulic();
    THydraulic hydraulic;
    // Without stored bytes the result is a default THydraulic and no error.
    if (!radiator.HydraulicBytes.isEmpty()) {
        MyMemoryStream in(radiator.HydraulicBytes);
        if (!hydraulic.ReadFromStream(in, radiator.HydraulicVersion))
            throw Exception(Tr(QStringLiteral("IDS_DATAREADERROR")) + QStringLiteral(" [") + radiator.Name +
                            QLatin1Char(']'));
    }
    return hydraulic;
}

void SetRadiatorHydraulic(Radiator &radiator, const THydraulic &hydraulic)
{
    if (radiator.HydraulicPart) {
        radiator.HydraulicPart->Hydraulic().Assign(hydraulic);
        return;
    }
    MyMemoryStream out;
    hydraulic.WriteToStream(out);
    radiator.HydraulicBytes = out.Data();
    // The version has to change together with the bytes, since RadiatorHydraulic() passes it to
    // ReadFromStream(). The XML text is not rewritten here and would no longer match them, so it
    // is emptied.
    radiator.HydraulicVersion = THydraulic::CurrentVersion;
    radiator.HydraulicXml.clear();
}

} // namespace

bool SaldrinNameList::Find(const QString &name, QString &before, QString &after) const
{
    // The collecting pass has no map. Whenever false is returned, before and after keep what they
    // held.
    if (!m_map)
        return false;
    const auto found = m_map->find(name);
    if (found == m_map->end())
        return false;
    // "A#B" gives "A" and "B"; a lone "#", the mark of a row without a choice, gives two empty
    // texts and still counts as found.
    std::tie(before, after) = SplitAtSeparator(found->second);
    return true;
}

void ReadSaldrinRadiatorHydraulics(TStream &stream, Radiator &radiator, SaldrinDeviceList &names, qint16 version,
                                   bool keep)
{
    SaldrinNameList list(names, nullptr);
    THydraulic hydraulic = RadiatorHydraulic(radiator);
    // Not kept: read as in a converting pass without substitutes, which
    // lists nothing and changes nothing that stays.
    ImportSaldrinHydraulic(hydraulic, stream, list, KindRadiator, keep, version);
    // Written back only after the whole block was read, so an error inside it does not get this
    // far.
    if (keep)
        SetRadiatorHydraulic(radiator, hydraulic);
}

void ApplySaldrinRadiatorSubstitutes(Radiator &radiator, const SaldrinSubstitutionMap &map)
{
    // Without this return a radiator that has no hydraulic data would be given a default record.
    if (!radiator.HydraulicPart && radiator.HydraulicBytes.isEmpty())
        return;
    // The name list needs a list to refer to; whatever is added to this one is dropped on return.
    SaldrinDeviceList unused;
    const SaldrinNameList list(unused, &map);
    THydraulic hydraulic = RadiatorHydraulic(radiator);
    ApplySaldrinConversion(hydraulic, list);
    SetRadiatorHydraulic(radiator, hydraulic);
}

// Collect() registers names in this order, so it also settles the order of the conversion list's
// rows.
std::vector<SaldrinNetworkFile> SaldrinNetworkFiles(const std::set<int> &parts)
{
    std::vector<SaldrinNetworkFile> files;
    if (parts.count(SaldrinPart::FloorHeatingRounds))
        files.push_back({SaldrinPart::FloorHeatingRounds, "pk", [](TStream &s, SaldrinReadContext &c) {
                             return ImportSaldrinFloorHeatingRounds(s, c, FloorHeatingRoundsKind);
                         }});
    if (parts.count(SaldrinPart::OneTubeRounds))
        files.push_back({SaldrinPart::OneTubeRounds, "ek", [](TStream &s, SaldrinReadContext &c) {
                             return ImportSaldrinOneTubeRounds(s, c, OneTubeRoundsKind);
                         }});
    // One part stands for two files with the same reader. They differ in the kind number, 16 or
    // 20, and in the last argument, which is true for the second file. Errors in either are
    // reported under the same part.
    if (parts.count(SaldrinPart::HeatChangers)) {
        files.push_back({SaldrinPart::HeatChangers, "hcs", [](TStream &s, SaldrinReadContext &c) {
                             return ImportSaldrinHeatChangers(s, c, HeatChangersKind, false);
                         }});
        files.push_back({SaldrinPart::HeatChangers, "fp", [](TStream &s, SaldrinReadContext &c) {
                             return ImportSaldrinHeatChangers(s, c, CartridgesKind, true);
                         }});
    }
    if (parts.count(SaldrinPart::NetworkElements)) {
        files.push_back({SaldrinPart::NetworkElements, "sz", [](TStream &s, SaldrinReadContext &c) {
                             return ImportSaldrinSections(s, c, SectionsKind);
                         }});
        files.push_back({SaldrinPart::NetworkElements, "bov", [](TStream &s, SaldrinReadContext &c) {
                             return ImportSaldrinConsumers(s, c, ConsumersKind);
                         }});
        files.push_back({SaldrinPart::NetworkElements, "tsz", [](TStream &s, SaldrinReadContext &c) {
                             return ImportSaldrinPressureLimiters(s, c);
                         }});
        files.push_back({SaldrinPart::NetworkElements, "psz", [](TStream &s, SaldrinReadContext &c) {
                             return ImportSaldrinPressureDifferences(s, c);
                         }});
    }
    return files;
}

// Names are compared exactly, case included. The rooms are listed anew at each call, so the result
// follows the project's present state at the cost of a pass over its rooms.
qint32 SaldrinRoomID(TDataModuleForm &project, const QString &name)
{
    QList<Reference> rooms;
    project.ListItems(ItemCode::Room, rooms);
    for (const Reference &room : rooms)
        if (room.Name == name)
            return room.ID;
    return -1;
}
