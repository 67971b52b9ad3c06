#pragma once

#include <QtGlobal>

class Layer;

// A complex number of two single-precision parts: every operation is formed
// in double and its parts rounded to single precision, as they are stored.
struct SingleComplex {
    float re = 0;
    float im = 0;

    SingleComplex() = default;
    SingleComplex(float r, float i = 0) : re(r), im(i) {}

    friend SingleComplex operator+(SingleComplex a, SingleComplex b);
    friend SingleComplex operator-(SingleComplex a, SingleComplex b);
    friend SingleComplex operator*(SingleComplex a, SingleComplex b);
    // A quotient by zero gives zero: no value of the recurrence is infinite.
    friend SingleComplex operator/(SingleComplex a, SingleComplex b);
    float Abs() const;
    // atan2(im, re), -pi to pi.
    float Arg() const;
};

// (1 + i)/sqrt(2) in single precision.
extern const SingleComplex UnitPhase45;

// sinh and cosh of u = x (1 + i)/sqrt(2) by their power series, truncated
// after the terms in u^23 and u^24.
SingleComplex SinhSeries(float x);
SingleComplex CoshSeries(float x);

// The state the periodic recurrence carries from layer to layer, walking from
// the inner surface outwards.
struct PeriodicState {
    SingleComplex y;         // normalized admittance at the face reached
    SingleComplex z;         // transfer factor of the last step
    float airResistance = 0; // R of the air layer just passed
    float previousS = 0;     // heat absorption coefficient of the last massive layer
    bool afterAir = false;
    int count = 0;           // massive layers done
};

// One layer's share of the structure's heat storage from a surface up to the
// resistance limit: adds its effective mass and heat capacity per area; false
// once the limit falls inside this layer (the layer counts in part). Air
// layers add nothing and use up nothing.
bool AddHeatStorage(Layer &layer, float &massSum, float &capacitySum, float &resistanceSum, float resistanceLimit);
// d2 rho c / lambda of the layer, s; 0 for an air layer.
float GetTimeConstant(const Layer &layer);
// sqrt(lambda rho c) of the layer (c in J/kgK); 0 for an air layer.
float GetHeatAbsorption(Layer &layer);
// One layer of the 24-hour periodic recurrence: multiplies amplitude by the
// modulus of the layer's transfer factor and adds its argument (0 to 2 pi)
// to phase. startResistance is the surface resistance where the walk begins.
// False for a layer that cannot be placed.
bool PeriodicStep(Layer &layer, PeriodicState &state, float startResistance, float &amplitude, float &phase);
