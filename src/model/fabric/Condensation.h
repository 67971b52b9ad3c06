#pragma once

class Panel;
class TProgramOptions;
class TProjektOptions;

// The steady temperature and vapour-pressure course through a layered
// structure for its own climate, the Glaser search of condensation planes and
// zones, the moisture and drying checks over the diffusion period and the
// yearly balance over twelve monthly climates. The layers' own steps are in
// LayerMoisture.h; this orders them over the layer list.

// The simplified moisture check: the structure's option "DiagramCalc" when
// it has one ("Simple"), else the program option (off without options).
bool IsSimpleDiagramCalc(const Panel &panel, const TProgramOptions *program);

// The face temperatures of every layer, from the outside inwards.
void CalcTemperatures(Panel &panel);
// The inner surface temperature at the heating design outside temperature
// (DesignSurfaceTemp), when the inside is the warmer side: the project's
// heating design temperature, -15 without options.
void CalcDesignSurfaceTemp(Panel &panel, const TProjektOptions *options);
// The relative humidity of the inside air at the inner surface at that
// temperature, percent, at most 100.
float GetDesignSurfaceRelHum(const Panel &panel);
// The linear vapour-pressure course of every layer, from the outside inwards.
void CalcVapourPressures(Panel &panel);
// The vapour pressure of air at t with rh percent over a surface at
// tSurface: the air's own, or the surface's saturation pressure when the
// surface condenses (SurfaceCondensation). dewPoint receives the air's dew point then,
// otherwise the surface temperature.
float GetWarmSidePressure(Panel &panel, float t, float rh, float tSurface, float &dewPoint);

// The condensation search over the layers first .. first + count - 1, walked
// from the warm end (the last when fromEnd), from the pressure pWarm to pCold.
// ventIndex: the ventilated air layer counted from first, -1 for none. False
// when the pressure at the ventilated air layer cannot stay below saturation.
bool CalcCondensation(Panel &panel, float pWarm, float pCold, int first, int count, bool fromEnd, int ventIndex);
// The flux from pStart (over extraR and the run positions from .. to - 1) into
// the plane of the layer at run position plane; sets it on those layers with
// their face pressures and returns it.
float SpreadFluxToPlane(Panel &panel, int first, int count, int from, int to, int plane, float pStart, bool fromEnd,
                        float extraR);
// The flux out of the plane to pEnd over the run positions from .. count - 1;
// sets it on those layers and returns it.
float SpreadFluxFromPlane(Panel &panel, int first, int count, int from, int plane, float pEnd, bool fromEnd);

// The layers' messages, the drying estimate over the diffusion period and,
// for layers that start wet, the yearly balance.
void CheckMoisture(Panel &panel, bool fromEnd, const TProgramOptions *program);
// The yearly balance, run on a copy of the source structure; true when every
// checked layer dries out.
bool CheckYearlyMoisture(Panel &copy, Panel &source);

// Steps 15 to 19 of the U-value calculation after the profile of
// temperatures: the vapour pressures, the warm-side pressure, the search and
// the moisture checks. False when the search fails at the ventilated air
// layer (VentilatedSearchFailed).
bool CalcMoistureBalance(Panel &panel, const TProgramOptions *program);

// Diagram coordinates: positions in cm across the layers from the face of
// layer 0 that borders the air; each air film takes 0.5 beyond the end faces.
int GetLayerAtTemperature(const Panel &panel, float t);
float GetDiagramPosition(const Panel &panel, float t);
float GetDiagramTemperature(const Panel &panel, float x);
