#pragma once

#include <QString>

#include <utility>

class Layer;
class TPrintfStringStream;

// The steps one layer performs for the structure's steady-state temperature,
// vapour-pressure, condensation and moisture checks (a Glaser construction
// with sorption moisture). The structure walks its layers from the outside
// inwards and sums what they give. Temperatures °C, pressures Pa, vapour
// resistances m2 s MPa/g (so that Pa over resistance is a flux in
// 1e-6 g/(m2 s)), moisture contents in mass percent.

// The moisture content at 100 % relative humidity.
float GetSaturationMoisture(const Layer &layer);

// Mass per area, thermal resistance and vapour resistance (0 for a layer on
// the outer side of a ventilated air layer, bypassed).
void CalcResistances(Layer &layer, bool bypassed);
// The face temperatures from the entering temperature t and the change q per
// unit of resistance; returns the leaving temperature.
float SetTemperatures(Layer &layer, float t, float q, bool insideWarmer);
// The linear profile's face pressures from the entering pressure p and the
// change g per unit of vapour resistance; returns the leaving pressure, with
// the pressure step of a ventilated air layer.
float SetVapourPressures(Layer &layer, float p, float g, bool insideWarmer);
float GetVentilatedPressureStep(const Layer &layer);
// Walks the layer from its warm face (pressure p) with its FluxIn; p becomes
// the pressure at the cold face. True when the pressure crosses saturation.
bool CheckCondensation(Layer &layer, float &p, float pOutside);
// Places a condensation plane or zone where the search found saturation.
void SetCondensationZone(Layer &layer, float pa, float pb, float pc, float pd);
// The flux into the zone from the warm side over the resistance zw from the
// pressure pw.
float CalcFluxIn(Layer &layer, float zw, float pw);
// The flux out of the zone to the cold side over zc to the pressure pc.
float CalcFluxOut(Layer &layer, float zc, float pc);
// The final plane or zone from the face pressures of the search.
void FindCondensationZone(Layer &layer);
// The mean relative humidity (a fraction) and the mean sorption moisture of a
// linear pressure course from pa at ta to pb at tb.
std::pair<float, float> GetMeanHumidity(const Layer &layer, float ta, float tb, float pa, float pb);
void CalcMoisture(Layer &layer);
void CollectMessages(Layer &layer, bool bypassed, bool simple);

float GetExcessMoisture(const Layer &layer);
float GetMoistureRatio(const Layer &layer);
bool CheckDrying(Layer &layer, float x);
bool IsNextToCondensation(Layer &layer, const Layer *previous, const Layer *next);
// What a layer lacks for the moisture balance to count moisture in it.
enum class MoistureDataGap {
    None,
    NotNormal,            // its data entry is not the normal one: no moisture data at all
    NoSaturationMoisture, // a normal layer without a sorption isotherm up to saturation
    NoMass,               // a normal layer of no mass (density or thickness 0)
};
MoistureDataGap GetMoistureDataGap(const Layer &layer);
// Includes CondensateNotCounted when the layer holds condensation that the
// drying sum cannot count: the layer lacks moisture data, and no neighbour
// with such data shares its condensation plane. True when it did.
bool MarkUncountedCondensate(Layer &layer, const Layer *previous, const Layer *next);
// "N. (name): " and what the layer lacks, for a layer so marked (N its
// position counted from 1); empty otherwise. Plain text of the language, the
// layer's name as it is.
QString UncountedCondensateText(const Layer &layer, int number);
bool AddCondensate(Layer &layer, float x);
// The drying time in years for a net flux (negative while the layer dries).
void SetDryingTime(Layer &layer, float netFlux);

// The layer's lines of the structure's message text.
void WriteMessages(const Layer &layer, TPrintfStringStream &stream, const QString &separator, bool simple);
// "IDS_PANELMESSAGES+n".
QString PanelMessageKey(int n);
