#pragma once

class Panel;

// The heat-storing masses and capacities of a layered structure from its
// inner surface (and, for an inside element, from its other surface too), up
// to the resistance limit of 0.15 m2K/W.
void CalcHeatStorage(Panel &panel);
// The damping factor and the delay (hours) of a 24-hour temperature wave
// through a massive structure, from the inner surface outwards.
void CalcDamping(Panel &panel);
// The heat absorption of a floor surface (its floor warmth), from the layers
// near the surface.
void CalcFloorHeatAbsorption(Panel &panel);
// The correction K of the absorption of a layer of time constant tau (s)
// over a base whose absorption is ratio times its own.
float FloorAbsorptionCorrection(float tau, float ratio);
