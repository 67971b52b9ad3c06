#pragma once

#include "RoomLoad.h"

#include "model/rooms/BoundarySun.h"

class Room;

// The design-day sun model as the boundaries ask for it.
class RoomSunPower : public BoundarySunPower {
public:
    explicit RoomSunPower(const TProjektOptions *options) : m_options(options) {}
    std::array<float, 24> PlaneIrradiance(qint16 compass, qint16 gradient, qint16 pollution) const override;
    std::array<float, 24> GlazingGain(const Boundary &boundary, qint16 pollution, int variant) const override;

private:
    const TProjektOptions *m_options;
};

// The room's input values of the heat balance.
RoomLoadData RoomLoadDataOf(const Room &room);

// Computes everything a room stores about its heating and cooling: volumes,
// each boundary's loss and summer load, the transmission coefficients,
// infiltration and filtration, the design heating load, masses, the solar
// sums (with a radiation cache) and the 24 x 8 hourly cooling table. The work
// is done on a copy; the room takes the results only when every step ran to
// the end. A failed room keeps what it had and the status says why.
RoomCalcStatus CalculateRoom(Room &room, const TProjektOptions *options, BoundaryRadiationCache *radiation = nullptr);
