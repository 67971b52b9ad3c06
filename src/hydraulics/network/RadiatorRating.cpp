/*
 * Rates a radiator's output and flow at given temperatures, and re-rates one that a network feeds
 * at another forward temperature. FeedRadiator shifts the temperatures in a copy of the heating
 * block, has RateRadiatorHeating fill in the copy and takes it over only on success. Both
 * functions leave the caller's block untouched when they raise.
 */
#include "RadiatorRating.h"

#include "Hydraulic.h"
#include "NetworkMedium.h"

#include "core/Exception.h"
#include "core/ItemDictionary.h"
#include "core/Languages.h"
#include "core/SafeFormat.h"
#include "devicedb/items/ItemCaches.h"
#include "devicedb/items/RadiatorDBItem.h"
#include "model/rooms/RoomEmitters.h"

#include <cmath>

namespace {

// Halves go up: 1234.5 gives 1235.
QString Watts(float power)
{
    return QString::number(std::floor(double(power) + 0.5), 'f', 0);
}

} // namespace

void RateRadiatorHeating(const RadiatorDBItem &item, int subType, float correction, float roomTemperature,
                         ModeData &heating)
{
    TMedium medium = heating.Medium;
    // A medium that gives no usable specific heat would turn the flow into
    // a division by zero: it is refused with its reason.
    const QString fault = CalculatedMediumFault(medium);
    if (!fault.isEmpty())
        throw Exception(fault);
    const float ratio = item.GetDT(medium.ForwardTemperature, medium.BackwardTemperature, roomTemperature);
    const float power = float(item.GetSubTypeValue(subType, ratio, correction));
    // The block is written only from here on, after the last call that can raise.
    heating.Medium = medium;
    heating.Power = power;
    // For example, 1000 W over a drop of 10 K at 4180 J/(kg K) gives 1000 / 10 / 4180 * 3600,
    // about 86 kg/h.
    heating.Volume = float(double(power) / (double(medium.ForwardTemperature) - medium.BackwardTemperature) /
                           medium.SpecificHeat * 3600);
}

QString FeedRadiator(const Radiator &radiator, float roomTemperature, float forward, ModeData &heating)
{
    const TMedium own = heating.Medium;
    if (own.ForwardTemperature == forward)
        return {};
    ModeData fed = heating;
    fed.Medium.ForwardTemperature = forward;
    // The drop is kept: 75/65 fed at 60 becomes 60/50.
    fed.Medium.BackwardTemperature = forward - (own.ForwardTemperature - own.BackwardTemperature);
    const QString sized = EmitterTemperaturesText(own.ForwardTemperature, own.BackwardTemperature);
    const QString given = EmitterTemperaturesText(fed.Medium.ForwardTemperature, fed.Medium.BackwardTemperature);
    const RadiatorDBItem *item = radiator.Family.isEmpty() ? nullptr : RadiatorCache().Get(radiator.Family);
    const int index = item ? item->FindSubType(radiator.Type) : -1;
    try {
        // Thrown inside the try, so that an unknown size gets the same message frame, with name
        // and temperatures, as a failed rating.
        if (index < 0)
            throw Exception(Languages().TextOrKey(QStringLiteral("IDS_UNKNOWEDTYPE")) + TranslateText(radiator.Type));
        RateRadiatorHeating(*item, index, radiator.CorrectionFactor, roomTemperature, fed);
    } catch (const Exception &e) {
        throw Exception(SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_RADIATORNOTFED")),
                                   {radiator.Name, given, e.Message()}));
    }
    // The text needs the old output, so it is made before the block is overwritten.
    const QString text = SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_RADIATORFED")),
                                    {radiator.Name, sized, Watts(heating.Power), given, Watts(fed.Power)});
    heating = fed;
    return text;
}
