/*
 * Copies a room template's values into a room and can then recalculate it. Temperatures and
 * filtration change only when the template has that part, while the five gain lists are replaced
 * every time. Sizing runs on the template's own gains, not on copies, which is why the template is
 * passed as non-const.
 */
#include "model/rooms/Room.h"
#include "model/rooms/RoomMakro.h"

#include <cmath>

namespace {

// The room's list of a kind emptied and filled with plain gains of the
// template's, each sized to the area first.
template <typename G, typename T>
void ApplyMakroGains(std::vector<G> &roomList, std::vector<T> &templates, float area)
{
    // A template without gains of this kind leaves the room with none.
    roomList.clear();
    for (T &t : templates) {
        t.ApplyToArea(area);
        // The cast cuts the template's gain down to its plain base part.
        roomList.push_back(static_cast<const G &>(t));
    }
}

double ApplyMakroScaled(float specific, float area)
{
    // Rounds to a whole number, halves upwards: 0.25 × 10 gives 2.5, stored as 3.
    return std::floor(double(specific) * double(area) + 0.5);
}

} // namespace

bool Room::ApplyMakro(TRoomMakro &makro, const TProjektOptions *options, BoundaryRadiationCache *radiation)
{
    TakeMakro(makro);
    return Calculate(options, radiation);
}

void Room::TakeMakro(TRoomMakro &makro)
{
    const float area = Area;
    if (makro.HasPart(TRoomMakro::HeatingTempPart))
        Heating.Temp = makro.HeatingTemp;
    if (makro.HasPart(TRoomMakro::CoolingTempPart))
        CoolingTemp = makro.CoolingTemp;
    if (makro.HasPart(TRoomMakro::FiltrationPart)) {
        RoomFiltrationData &f = Heating.Filtration;
        f.Mode = makro.FiltrationMode;
        // SpecificValue is per unit of area and feeds a different field in modes 1, 2 and 3. The
        // fields of the other modes keep the room's values.
        switch (makro.FiltrationMode) {
        case 0:
            f.AirChangeFact = makro.AirChangeFact;
            break;
        case 1:
            f.NumOfMens = qint16(qint32(std::trunc(ApplyMakroScaled(makro.SpecificValue, area))));
            f.Portion = makro.Portion;
            break;
        case 2:
            f.AirVolume = float(ApplyMakroScaled(makro.SpecificValue, area));
            break;
        case 3:
            f.Power = float(ApplyMakroScaled(makro.SpecificValue, area));
            break;
        default:
            break;
        }
        f.IsAirTempVariable = makro.IsAirTempVariable;
        f.AirTemp = makro.AirTemp;
        Heating.IsAirTempCorr = makro.IsAirTempCorr;
        Heating.AirTempCorr = makro.AirTempCorr;
        Heating.n50eFactor = makro.n50eFactor;
        Heating.n50Epsilon = makro.n50Epsilon;
        Heating.PlusInfiltration = makro.PlusInfiltration;
        Heating.PlusAirChangeFact = makro.PlusAirChangeFact;
        Heating.Isn50 = float(makro.Isn50);
    }
    ApplyMakroGains(Occupants, makro.Occupants, area);
    ApplyMakroGains(Lighting, makro.Lighting, area);
    ApplyMakroGains(Air, makro.Air, area);
    ApplyMakroGains(Goods, makro.Goods, area);
    ApplyMakroGains(Other, makro.Other, area);
}
