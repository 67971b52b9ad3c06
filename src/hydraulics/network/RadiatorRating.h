#pragma once

#include <QString>

class RadiatorDBItem;
class Radiator;
struct ModeData;

// A room radiator's heating block at the temperatures it holds: the
// catalogue size's output there (EN 442: the size's output at the family's
// nominal difference times the ratio of the excess temperatures, log-mean or
// arithmetic as the family states, to the size's own exponent, times the
// installation factor), the medium's properties at their mean and the flow
// between them. Raises with the reason for a medium that cannot be
// calculated with and for temperatures not in the order forward > return >
// room; the block is then left as it was.
void RateRadiatorHeating(const RadiatorDBItem &item, int subType, float correction, float roomTemperature,
                         ModeData &heating);

// A room's radiator that a network feeds at another forward temperature than
// its own takes the network's forward temperature with its own temperature
// drop, and its output and flow there (RateRadiatorHeating); the text says
// what it was sized for and what it gives now, empty when its forward
// temperature is the network's. Raises, naming the temperatures it would be
// fed at, when the catalogue lacks its size or it gives no heat at them; the
// block is then left as it was.
QString FeedRadiator(const Radiator &radiator, float roomTemperature, float forward, ModeData &heating);
