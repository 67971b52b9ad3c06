/*
 * Turns the calculated layer temperatures and vapour pressures of a panel into chart series, and
 * passes picture requests on to a painter registered at run time. CalcDiagram works from the cold
 * air to the warm air whichever side that is, so it first sorts the air values and the layers into
 * that direction. The layer results are only read here, so the U-value and condensation
 * calculation has to run before it. The painter sits in a program-wide slot and must be registered
 * before a picture is asked for.
 */
#include "PanelDiagram.h"

#include "Condensation.h"
#include "Panel.h"
#include "SaturationPressure.h"

#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "core/SafeFormat.h"
#include "storage/ProgramOptions.h"

#include <algorithm>

namespace {

struct PanelDiagramPainterSlot {
    PanelDiagramPainter Painter;
};

// The x of a temperature: itself, or its position through the structure.
class DiagramAxis {
public:
    // Keeps a reference to the panel, so the axis must not outlive it.
    DiagramAxis(const Panel &panel, bool distance) : m_panel(panel), m_distance(distance) {}
    float operator()(float t) const { return m_distance ? GetDiagramPosition(m_panel, t) : t; }
    // The red range between two temperatures, ordered once transformed.
    DiagramRange Range(float from, float to) const
    {
        const float a = (*this)(from);
        const float b = (*this)(to);
        // Position can fall while temperature rises, and IsRed needs From <= To. Temperatures that
        // map to positions 12 and 8 give the range 8..12.
        return m_distance ? DiagramRange{std::min(a, b), std::max(a, b)} : DiagramRange{a, b};
    }

private:
    const Panel &m_panel;
    bool m_distance;
};

// A curve never has more steps than the 128 between the two air
// temperatures; the cap keeps a stored structure with absurd temperatures,
// whose steps vanish beside them, from looping.
constexpr int MaxCurveSteps = 1024;

// psat(t) for t = from, from + d, ... below to, then psat(to). With
// temperature the y is t itself.
void AddCurve(DiagramSeries &series, const DiagramAxis &x, float from, float to, float d, bool temperature)
{
    int steps = 0;
    for (float t = from; t < to && steps < MaxCurveSteps; t += d, ++steps)
        series.Add(x(t), temperature ? t : CalcSaturationPressure(t));
    // The end point is added outside the loop, so the curve reaches it exactly even after rounding
    // or when the step cap stops the loop. With from >= to this is the only point.
    series.Add(x(to), temperature ? to : CalcSaturationPressure(to));
}

} // namespace

bool DiagramSeries::IsRed(float x) const
{
    return std::any_of(RedRanges.begin(), RedRanges.end(),
                       [x](const DiagramRange &r) { return x >= r.From && x <= r.To; });
}

bool PanelDiagramData::IsEmpty() const
{
    return LayerBorderValues.IsEmpty() && TemperatureValues.IsEmpty() && SaturatedPressureValues.IsEmpty()
        && OriginalPressureValues.IsEmpty() && PressureValues.IsEmpty();
}

PanelDiagramData CalcDiagram(const Panel &panel, const TProgramOptions *program)
{
    return CalcDiagram(panel, program && program->XIsDistance);
}

PanelDiagramData CalcDiagram(const Panel &panel, bool xIsDistance)
{
    PanelDiagramData data;
    data.XIsDistance = xIsDistance;
    const bool insideWarmer = panel.InsideWarmer;
    const float tc = insideWarmer ? panel.OutSideTemp : panel.InSideTemp;
    const float tw = insideWarmer ? panel.InSideTemp : panel.OutSideTemp;
    const float rhc = insideWarmer ? panel.OutSideRelHum : panel.InSideRelHum;
    const float rhw = insideWarmer ? panel.InSideRelHum : panel.OutSideRelHum;
    const float d = (tw - tc) / 128.0f;
    // Written as a negation so that a NaN temperature also ends here, along with equal
    // temperatures. Air at -12 and 20 gives d = 32 / 128 = 0.25.
    if (!(d > 0))
        return data;
    const DiagramAxis x(panel, xIsDistance);
    const float psatWarm = CalcSaturationPressure(tw);

    if (xIsDistance)
        AddCurve(data.TemperatureValues, x, tc, tw, d, true);
    AddCurve(data.SaturatedPressureValues, x, tc, tw, d, false);

    // Bounds are summed in stored layer order, not from the cold side. Layers of 10 and 15 give
    // three bounds: 0, 10 and 25.
    float position = 0;
    const auto addBorder = [&] {
        data.LayerBorderValues.Add(xIsDistance ? position : GetDiagramTemperature(panel, position), psatWarm);
    };
    for (const Layer &layer : panel.Layers) {
        addBorder();
        position += layer.Thickness;
    }
    if (!panel.Layers.empty())
        addBorder();

    // The layers from the cold side; the warm-side layer comes last.
    std::vector<const Layer *> fromCold;
    for (const Layer &layer : panel.Layers)
        fromCold.push_back(&layer);
    // Ordering 1 stores the layers from the inside, other values from the outside. With the inside
    // warmer, Ordering 0 already starts at the cold side and Ordering 1 is reversed; with the
    // inside colder it is the other way round.
    if (insideWarmer == (panel.Ordering == 1))
        std::reverse(fromCold.begin(), fromCold.end());

    const float pColdAir = CalcSaturationPressure(tc) * rhc * 0.01f;
    const float pWarmAir = psatWarm * rhw * 0.01f;

    DiagramSeries &linear = data.OriginalPressureValues;
    linear.Add(x(tc), pColdAir);
    for (const Layer *layer : fromCold)
        linear.Add(x(layer->TempCold), layer->LinearColdPressure);
    // Neighbouring layers share a bound, so the loop adds cold sides only and the last layer also
    // needs its warm side.
    if (!fromCold.empty())
        linear.Add(x(fromCold.back()->TempWarm), fromCold.back()->LinearWarmPressure);
    linear.Add(x(tw), pWarmAir);

    DiagramSeries &p = data.PressureValues;
    p.Add(x(tc), pColdAir);
    for (const Layer *layer : fromCold) {
        p.Add(x(layer->TempCold), layer->ColdPressure);
        if (layer->CondensationState == 2) {
            AddCurve(p, x, layer->ZoneStart, layer->ZoneEnd, d, false);
            // Red starts one step into the zone, so the point at ZoneStart keeps the normal
            // colour: a zone of 5..9 with d = 0.25 is red from 5.25 to 9. The min keeps the range
            // valid when the zone is shorter than one step.
            p.RedRanges.push_back(x.Range(std::min(layer->ZoneStart + d, layer->ZoneEnd), layer->ZoneEnd));
        }
    }
    if (!fromCold.empty()) {
        const Layer &warm = *fromCold.back();
        p.Add(x(warm.TempWarm), warm.WarmPressure);
        // With surface condensation the pressure follows the saturation curve from the surface
        // temperature up to the dew point, before the last point at the warm air.
        if (panel.Messages.Contains(CalcMessage::SurfaceCondensation)) {
            AddCurve(p, x, warm.TempWarm, panel.WarmSideDewPoint, d, false);
            p.RedRanges.push_back(x.Range(std::min(warm.TempWarm + d, panel.WarmSideDewPoint), panel.WarmSideDewPoint));
        }
    }
    p.Add(x(tw), pWarmAir);
    return data;
}

void RegisterPanelDiagramPainter(PanelDiagramPainter painter)
{
    // A later registration replaces the earlier painter.
    Program().Slot<PanelDiagramPainterSlot>().Painter = std::move(painter);
}

QByteArray PanelDiagramPicture(Panel &panel, int width, int height, bool colour)
{
    const PanelDiagramPainter &painter = Program().Slot<PanelDiagramPainterSlot>().Painter;
    return painter ? painter(panel, width, height, colour) : QByteArray();
}

void ReportPanelDiagramFailure(const Panel &panel)
{
    const QString text =
        SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_PANELNOTCOMPLETTEDFORDIAGRAM")), {panel.GetName()});
    ShowMessageBox(nullptr, text, MB_ICONEXCLAMATION | MB_OK);
}
