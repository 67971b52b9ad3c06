#pragma once

// The saturation vapour pressure of water over the temperature range of
// building structures, its slope and the inverse searches of the Glaser
// construction. Temperatures in °C, pressures in Pa. Results are single
// precision; the polynomial itself runs in double, since its terms cancel
// down by four orders of magnitude.

// The saturation pressure at t: the program's polynomial from -20 °C up,
// EN ISO 13788's curve over ice (scaled to join it) below.
float CalcSaturationPressure(float t);
// The slope of the saturation curve at t, Pa/K, by a central difference over
// 0.001 K.
float SaturationPressureSlope(float t);

// The bisection searches below halve [lo, hi] while it is wider than 0.001 K
// and give the midpoint of the last interval. When the interval encloses no
// solution they give one of its ends.

// The temperature whose saturation pressure is p.
float FindDewPoint(float lo, float hi, float p);
// The temperature at which the saturation curve has slope s.
float FindSlopeTemperature(float lo, float hi, float s);
// The temperature at which the tangent of the saturation curve passes
// through (t0, p0).
float FindTangentFromPoint(float lo, float hi, float t0, float p0);
// The same for the point (tx, px), with an end rule: with warmEnd a result
// within 0.001 below tx becomes hi, without it a result within 0.001 above tx
// becomes lo.
float FindTangentTemperature(float lo, float hi, float tx, float px, bool warmEnd);
