#include "BuildingEnergyView.h"

#include "BuildingCategory.h"

#include "storage/ProjektOptions.h"

namespace {

qint16 NormOf(const TProjektOptions *options)
{
    return options ? options->Energetic.EPBDCalculationNorm : 0;
}

} // namespace

float BuildingEnergyView::GetCategoryLimitValue() const
{
    return GetDefaultLightingFactor(m_building.BuildingType, NormOf(m_options));
}

bool BuildingEnergyView::HasReferenceFlag(ReferenceFlag flag) const
{
    // The building keeps the 2023 reference check boxes in its reference
    // flags: the generator in bit 0, the pipes in bit 1, the emitters in
    // bit 8.
    qint16 bit = 0;
    switch (flag) {
    case HeatingStokerIn2023: bit = 0x1; break;
    case HeatingTubesIn2023: bit = 0x2; break;
    case MoreAs10Rad: bit = 0x100; break;
    }
    return (m_building.RefBuilding.Flags & bit) != 0;
}

bool BuildingEnergyView::FindZone(qint32 buildingID, const QString &name, float &area, float &volume) const
{
    // A zone of the building or of a part is the set of its rooms whose zone
    // text is the name.
    bool found = false;
    float a = 0, v = 0;
    for (const auto &[id, room] : m_building.CollectedRooms) {
        if (room.BuildingRefID != buildingID || room.Zone != name)
            continue;
        found = true;
        a += room.Area;
        v += room.Volume;
    }
    if (found) {
        area = a;
        volume = v;
    }
    return found;
}

bool BuildingEnergyView::FindRoom(qint32 roomID, float &area, float &volume) const
{
    const auto found = m_building.CollectedRooms.find(roomID);
    if (found == m_building.CollectedRooms.end())
        return false;
    area = found->second.Area;
    volume = found->second.Volume;
    return true;
}

bool BuildingEnergyView::ZoneContainsRoom(qint32 buildingID, const QString &name, qint32 roomID) const
{
    const auto found = m_building.CollectedRooms.find(roomID);
    return found != m_building.CollectedRooms.end() && found->second.BuildingRefID == buildingID &&
           found->second.Zone == name;
}

bool BuildingEnergyView::CheckSystemLimit(float airChangeLT, float airChangeInf, QString &text) const
{
    return ::CheckSystemLimit(NormOf(m_options), m_building.BuildingType, airChangeLT, airChangeInf, text);
}

float BuildingEnergyView::SumPartSystemArea(qint16 kind, int position) const
{
    if (m_project)
        return m_building.SumPartSystemArea(*m_project, kind, position);
    // Without the project the parts cannot be loaded: only the building's
    // own systems of the kind count.
    double sum = 0;
    const BuildingSystemList &own = m_building.Systems[0];
    for (qsizetype i = 0; i < own.size(); ++i)
        if (i != position && own[i].Kind() == kind)
            sum += own[i].GetSystemArea(m_building.GetHeatedArea());
    return float(m_building.GetHeatedArea() - sum);
}
