/*
 * Lets the zone calculation use a ventilation system through the general zone interfaces.
 * FindAiring looks the system up in the building, wraps it in an adapter and keeps that adapter
 * for later calls. BookZoneAiring in turn wraps the zone, so that the system can read the open
 * need of a month and book what it covers into the zone's actual result. The adapters hold
 * references and plain pointers, so the systems, the climate calculator and the options have to
 * outlive them.
 */
#include "UnitAiring.h"

#include "UnitSystems.h"

#include "energy/systems/AiringEnergyItem.h"

namespace {

// A calculation zone as a ventilation system books into it: its actual
// result's months and season sum.
class UnitAiringZone : public TAiringCalcZone {
public:
    explicit UnitAiringZone(TCalcZone &zone) : m_zone(zone) {}
    int ZoneKind() const override { return m_zone.Kind == TCalcZone::Heated ? HeatingZone : m_zone.Kind == TCalcZone::Cooled ? CoolingZone : -1; }
    float IndoorTemperature() const override { return m_zone.Results[0].Temp; }
    float OpenNeed(int month) const override
    {
        // What was booked before counts: with Q at 100 and Airing already at 30, 70 is left to
        // cover.
        const TZoneMonthResult &m = m_zone.Results[0].Month[size_t(month)];
        return m.Q - m.Airing;
    }
    float OpenRefNeed(int month) const override { return m_zone.Results[1].Month[size_t(month)].Q; }
    void Cover(int month, float q) override { m_zone.Results[0].Month[size_t(month)].Airing += q; }
    void AddYearCovered(float actual, float reference) override
    {
        (void)reference;
        m_zone.Results[0].SeasonAiring += actual;
    }

private:
    TCalcZone &m_zone;
};

class UnitAiringSystem : public TZoneAiringSystem {
public:
    UnitAiringSystem(TAiringEnergyItem &item, const ENISO52010 *calculator, const TProjektOptions *options)
        : m_item(item), m_calculator(calculator), m_options(options)
    {
    }
    bool ServesHeating() const override { return (m_item.WorkingSeasons & TAiringEnergyItem::HeatingSeason) != 0; }
    bool ServesCooling() const override { return (m_item.WorkingSeasons & TAiringEnergyItem::CoolingSeason) != 0; }
    void GetZoneSupplyFactors(float zoneTemp, bool heating, std::array<float, 12> &factors,
                              float &airChange) const override
    {
        m_item.GetMonthlySupplyFactors(zoneTemp, heating, factors.data(), airChange, m_calculator, m_options);
    }
    TZoneAreaClass &Area() override { return m_item; }
    void BookZoneAiring(const Building &building, const std::array<double, 12> &usage, TCalcZone &zone,
                        TZoneSystemInfo &entry) override
    {
        (void)building;
        // The usage comes in double precision while the system takes a plain float array, hence
        // the copy.
        float shares[12];
        for (size_t m = 0; m < 12; ++m)
            shares[m] = float(usage[m]);
        UnitAiringZone target(zone);
        float covered = 0;
        m_item.CalculateZoneMonths(target, shares, entry.PartVolume, entry.SystemVolume, covered, m_calculator,
                                   m_options);
        // Assigned, not added, so booking the same zone again does not double the entry's sum.
        entry.AiringSum = covered;
    }

private:
    TAiringEnergyItem &m_item;
    const ENISO52010 *m_calculator;
    const TProjektOptions *m_options;
};

} // namespace

TUnitAiringSystems::~TUnitAiringSystems() = default;

TZoneAiringSystem *TUnitAiringSystems::FindAiring(qint16 systemIndex, int variant,
                                                   const AlterSystemChoice *alternative) const
{
    // Null both for an index without a system and for a system of another kind, as dynamic_cast
    // passes null through.
    auto *item = dynamic_cast<TAiringEnergyItem *>(UnitSystemAt(m_building, systemIndex, variant, nullptr, alternative));
    if (!item)
        return nullptr;
    // The first request for an item creates an empty slot that is filled below; later ones get the
    // same adapter. The map stays the owner, so callers must not delete the pointer.
    std::unique_ptr<TZoneAiringSystem> &system = m_systems[item];
    if (!system)
        system = std::make_unique<UnitAiringSystem>(*item, m_calculator, m_options);
    return system.get();
}
