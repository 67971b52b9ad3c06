/*
 * Computes the U-value of a structure from its layers and turns the outcome into messages.
 * CalculateU first sums the layer resistances, then allows for surface resistances, a ventilated
 * layer, corrections and ground contact, and last runs the temperature and moisture steps. Each
 * step leaves its results and messages in the Panel, so the order of the steps matters.
 * GetMessageList ranks the messages by number, and GetMessagesText and GetMessageLine make the
 * long and the short text from that list.
 */
#include "UValue.h"

#include "Condensation.h"
#include "CorrectedResistance.h"
#include "GroundContact.h"
#include "HeatStorage.h"
#include "LayerMoisture.h"
#include "Panel.h"

#include "core/Languages.h"
#include "core/PrintfStringStream.h"
#include "storage/ProjectContext.h"

#include <QStringList>

#include <cmath>

namespace {

// The mode value for an absolute modifier in W/m2K. ApplyModifier takes any other mode as a
// percentage.
constexpr qint16 ModePlus = 0;

// The layers whose condensate the drying sum cannot count, each with what
// it lacks.
QStringList UncountedCondensateTexts(const Panel &panel)
{
    QStringList texts;
    for (int i = 0; i < int(panel.Layers.size()); ++i) {
        // Layers are numbered from 1 in the text, as GetMessagesText numbers them. An empty text
        // means there is nothing to report for the layer.
        const QString text = UncountedCondensateText(panel.Layers[size_t(i)], i + 1);
        if (!text.isEmpty())
            texts << text;
    }
    return texts;
}

float RoundWhole(float v)
{
    // Halves go up, for negative values too: 2.5 becomes 3 and -2.5 becomes -2.
    return float(std::floor(double(v) + 0.5));
}

float ApplyModifier(float u, float modifier, qint16 mode)
{
    if (mode == ModePlus)
        return float(double(u) + double(modifier));
    // A percentage: 0.25 with a modifier of 10 gives 0.275.
    return float(double(u) * (1.0 + double(modifier) / 100.0));
}

// Without a computed value the structure shows only what the user gave: a
// U from an earlier calculation must not outlive its layers.
void DropComputedU(Panel &panel)
{
    // With no U given by the user, kGived is 0 and so k becomes 0 as well.
    panel.k = panel.kGived;
    panel.kFromLayersOriginal = 0;
    panel.kFromLayers = 0;
}

} // namespace

void ScaleR(Layer &layer, float factor)
{
    layer.R = float(double(layer.R) * double(factor));
}

bool IsBypassedLayer(const Panel &panel, int index)
{
    const int vent = panel.VentilatedLayerIndex;
    if (vent < 0)
        return false;
    // The ventilated layer itself counts as bypassed, together with the layers on one side of it.
    // With the ventilated layer at index 2, Ordering 0 gives indexes 0 to 2 and any other Ordering
    // gives 2 and up. VentilatedLayerIndex must be set before this is asked; -1 means no layer is
    // bypassed.
    return panel.Ordering == 0 ? index <= vent : index >= vent;
}

bool PrepareVariableThicknessLayer(Panel &panel)
{
    Layer *variable = nullptr;
    double rest = 0;
    for (int i = 0; i < int(panel.Layers.size()); ++i) {
        Layer &l = panel.Layers[size_t(i)];
        CalcResistances(l, IsBypassedLayer(panel, i));
        if (l.HasVariableThickness()) {
            // Just one layer can be solved against the rest. At a second one the function stops
            // without setting a base resistance.
            if (variable)
                return false;
            variable = &l;
        } else {
            rest += l.R;
        }
    }
    if (!variable)
        return true;
    if (panel.Rse > 0)
        rest += panel.Rse;
    if (panel.Rsi > 0)
        rest += panel.Rsi;
    // The base resistance is everything except the variable layer. Other layers of 2.0 with Rse
    // 0.04 and Rsi 0.13 give 2.17.
    variable->SetVariableThicknessR0(float(rest));
    return true;
}

bool CalculateU(Panel &panel, const ProjectContext &context)
{
    // A known structure's U is given, a window's by its calculation: the
    // exchange forms leave the calculation's results out, and a structure
    // read from one holds them as its dialog would store them.
    if (panel.simple != 0) {
        panel.TakeWindowCalculation();
        return true;
    }
    // The steps below add messages, and the last line tests whether the set is empty, so the
    // results of an earlier run must be cleared before any of them.
    panel.ClearResults();
    if (panel.Layers.empty()) {
        panel.Messages.Include(CalcMessage::Incomplete);
        DropComputedU(panel);
        return false;
    }

    panel.InsideWarmer = panel.InSideTemp > panel.OutSideTemp;
    panel.VentilatedLayerIndex = -1;
    // Searching from the end makes the ventilated layer with the highest index count when there
    // are several. The index must stand before the resistances are computed, because
    // IsBypassedLayer reads it.
    for (int i = int(panel.Layers.size()) - 1; i >= 0; --i) {
        if (panel.Layers[size_t(i)].IsVentilated()) {
            panel.VentilatedLayerIndex = qint16(i);
            break;
        }
    }

    // This must run before the loop below, which computes the variable layer again with its base
    // resistance known. With several variable layers the calculation still goes on, but the
    // message makes the final result false.
    if (panel.HasVariableThicknessLayer() && !PrepareVariableThicknessLayer(panel))
        panel.Messages.Include(CalcMessage::SeveralVariableLayers);

    // The sums run in double and are narrowed to float once at the end, so rounding does not build
    // up from layer to layer.
    double mass = 0, totalR = 0, vapour = 0;
    for (int i = 0; i < int(panel.Layers.size()); ++i) {
        Layer &l = panel.Layers[size_t(i)];
        CalcResistances(l, IsBypassedLayer(panel, i));
        mass += l.Mass;
        totalR += l.R;
        vapour += l.VapourResistance;
    }
    panel.Mass = float(mass);
    panel.TotalR = float(totalR);
    panel.TotalVapourResistance = float(vapour);

    CalcHeatStorage(panel);
    // Rounding waits until CalcHeatStorage has run, so that step finds the exact mass in the
    // panel. Damping and floor heat absorption run on the rounded figures.
    panel.Mass = RoundWhole(panel.Mass);
    panel.HeatMass = RoundWhole(panel.HeatMass);
    panel.HeatMass2 = RoundWhole(panel.HeatMass2);
    panel.HeatCapacity = RoundWhole(panel.HeatCapacity);
    panel.HeatCapacity2 = RoundWhole(panel.HeatCapacity2);
    if (panel.Type.IsMassive())
        CalcDamping(panel);
    if (panel.Type.IsFloor())
        CalcFloorHeatAbsorption(panel);

    // Keeps the resistance of the layers alone, before the surface resistances are added; the
    // ground contact step needs it.
    const float layersR = panel.TotalR;
    // Bit 1 stands for a missing outside surface resistance, bit 2 for a missing inside one. Earth
    // contact excuses the outside one, so such a kind with neither gets flags 2 and the message
    // about Rsi, not the one about both.
    int flags = 0;
    if (panel.Rse > 0)
        panel.TotalR = float(double(panel.TotalR) + double(panel.Rse));
    else if (!panel.Type.IsEarthContact())
        flags = 1;
    if (panel.Rsi > 0)
        panel.TotalR = float(double(panel.TotalR) + double(panel.Rsi));
    else
        flags |= 2;
    if (flags != 0 && panel.TotalR != 0 && !panel.Type.IsLengthBased()) {
        if (flags == 1)
            panel.Messages.Include(CalcMessage::NoRse);
        else if (flags == 2) {
            if (panel.Type.GetType() != 33)
                panel.Messages.Include(CalcMessage::NoRsi);
        } else {
            panel.Messages.Include(CalcMessage::NoSurfaceResistances);
        }
    }
    // The negated test also catches a NaN, which a plain comparison with "<= 0" would let through
    // to the division below.
    if (!(panel.TotalR > 0)) {
        panel.Messages.Include(CalcMessage::NoTotalResistance);
        DropComputedU(panel);
        return false;
    }

    panel.CalculatedU = float(1.0 / double(panel.TotalR));
    if (panel.VentilatedLayerIndex >= 0) {
        const Layer &vent = panel.Layers[size_t(panel.VentilatedLayerIndex)];
        const double a = vent.VentilledA;
        const double rs = vent.VentilledRs;
        // State 1: the opening area or the surface resistance of the ventilated layer is not
        // given, so U stays as computed from all layers.
        if (!(a > 0) || !(rs > 0)) {
            panel.VentilationState = 1;
        } else if (a < 500) {
            // State 2: below an opening area of 500 the ventilation does not change U.
            panel.VentilationState = 2;
        } else {
            double sb = 0;
            for (int i = 0; i < int(panel.Layers.size()); ++i) {
                if (IsBypassedLayer(panel, i))
                    sb += panel.Layers[size_t(i)].R;
            }
            // The resistance if the bypassed layers did not count: they and Rse are taken out, and
            // the ventilated layer's own surface resistance takes their place. A total of 3.17
            // with bypassed layers of 0.5, rs 0.13 and Rse 0.04 gives 2.76. Rse is subtracted only
            // when it was added above.
            double rvent = double(panel.TotalR) - sb + rs;
            if (panel.Rse > 0)
                rvent -= panel.Rse;
            if (rvent > 0) {
                double rDash;
                if (a < 1500) {
                    // Linear between the full resistance at 500 and rvent at 1500, so U does not
                    // jump at either limit. With an area of 1000 the figures above give (500 *
                    // 3.17 + 500 * 2.76) / 1000 = 2.965.
                    rDash = ((1500 - a) * double(panel.TotalR) + (a - 500) * rvent) / 1000.0;
                    panel.VentilationState = 3;
                } else {
                    rDash = rvent;
                    panel.VentilationState = 4;
                }
                const float r = float(rDash);
                if (r != panel.TotalR) {
                    // TotalR itself keeps the unventilated sum; the difference is recorded here,
                    // 0.205 in the example.
                    panel.VentilationRLoss = float(double(panel.TotalR) - double(r));
                    if (sb > 0) {
                        // The layer list shows the resistances that still act.
                        const double f = (sb - double(panel.VentilationRLoss)) / sb;
                        // The bypassed layers share the loss in proportion: (0.5 - 0.205) / 0.5
                        // leaves 59 percent of each. A factor of 0 or less, or of 1 or more,
                        // cannot express a partial loss, so the layers then stay as they are while
                        // U still follows r.
                        if (f > 0 && f < 1) {
                            for (int i = 0; i < int(panel.Layers.size()); ++i) {
                                if (IsBypassedLayer(panel, i))
                                    ScaleR(panel.Layers[size_t(i)], float(f));
                            }
                        }
                    }
                    panel.CalculatedU = float(1.0 / double(r));
                }
            }
        }
    }

    // Three stages are kept apart: U of the bare layers here, U with the layer corrections in
    // kFromLayers, and U with the general modifier in CalculatedU.
    panel.kFromLayersOriginal = panel.CalculatedU;
    if (!panel.ThermalBridgeModifiers.empty()) {
        // A list of corrections replaces the stored layer modifier, and its sum is an absolute U,
        // hence the mode. Without a list, the modifier and mode already in the panel apply.
        panel.LayeredkModifier = CalcDesignValueCorrection(panel, context);
        panel.LayeredkModifierMode = ModePlus;
    }
    panel.CalculatedU = ApplyModifier(panel.CalculatedU, panel.LayeredkModifier, panel.LayeredkModifierMode);
    panel.kFromLayers = panel.CalculatedU;
    // The order counts once a percentage is involved: 0.25 plus 0.02 is 0.27, and 10 percent on
    // top gives 0.297.
    panel.CalculatedU = ApplyModifier(panel.CalculatedU, panel.kModifier, panel.kModifierMode);

    // The ground step gets the U of the layers without surface resistances. The test of layersR
    // guards the division, since TotalR can be positive from the surface resistances alone.
    if (layersR > 0 && panel.Type.IsLengthBased())
        CalcGroundContact(panel, float(1.0 / double(layersR)));

    // Rounds to three decimals, 0.2347 to 0.235. kFromLayers above keeps its unrounded value.
    panel.CalculatedU = float(std::floor(double(panel.CalculatedU) * 1000.0 + 0.5) / 1000.0);
    // A U given by the user takes precedence for k; 0 means none was given. From here on k is
    // settled, so a false result further down concerns the temperature and moisture part and not
    // the U-value.
    panel.k = panel.kGived != 0 ? panel.kGived : panel.CalculatedU;

    if (std::fabs(double(panel.OutSideTemp) - double(panel.InSideTemp)) < 0.1) {
        panel.Messages.Include(CalcMessage::EqualTemperatures);
        return false;
    }
    CalcTemperatures(panel);
    CalcDesignSurfaceTemp(panel, context.ProjektOptions);
    if (panel.VentilatedLayerIndex >= 0 && !panel.InsideWarmer) {
        panel.Messages.Include(CalcMessage::VentilatedOutsideWarmer);
        return false;
    }
    if (!(panel.TotalVapourResistance > 0)) {
        panel.Messages.Include(CalcMessage::NoVapourResistance);
        return false;
    }
    // Accepts 1 up to but not including 100 percent. Outside that range the moisture balance is
    // skipped and the message Incomplete is set, yet the result is true.
    auto humidityOutOfRange = [](float rh) { return rh < 1 || rh >= 100; };
    if (humidityOutOfRange(panel.OutSideRelHum) || humidityOutOfRange(panel.InSideRelHum)) {
        panel.Messages.Include(CalcMessage::Incomplete);
        return true;
    }
    if (!CalcMoistureBalance(panel, context.ProgramOptions)) {
        panel.Messages.Include(CalcMessage::VentilatedSearchFailed);
        return false;
    }
    return panel.Messages.IsEmpty();
}

std::vector<int> GetMessageList(const Panel &panel, const TProgramOptions *program)
{
    const CalcMessageSet &m = panel.Messages;
    const bool simple = IsSimpleDiagramCalc(panel, program);
    // The order of the list is a ranking, because GetMessagesText takes the first number as its
    // headline. Moisture findings come first, the notes on input and resistances after them.
    std::vector<int> list;
    if (m.NotEmpty()) {
        if (m.Contains(CalcMessage::Incomplete))
            list.push_back(7);
        if (m.Contains(CalcMessage::VentilatedSearchFailed))
            list.push_back(8);
        if (m.Contains(CalcMessage::WetAtStart) && !m.Contains(CalcMessage::DriesWithinYear))
            list.push_back(m.Contains(CalcMessage::NoVapourResistanceInYear) ? 9 : simple ? 12 : 13);
        // One number stands for the three findings. A missing saturation moisture outranks a
        // missing diffusion period, and both outrank the general 12 or 13, which depend on the
        // kind of diagram calculation.
        if ((m.Contains(CalcMessage::AbovePermittedMoisture) || m.Contains(CalcMessage::HumidAbove75)
             || m.Contains(CalcMessage::Condensation))
            && !m.Contains(CalcMessage::CondensateTakenUp))
            list.push_back(m.Contains(CalcMessage::NoSaturationMoisture) ? 14
                           : m.Contains(CalcMessage::NoDiffusionPeriod)  ? 22
                           : simple                                       ? 12
                                                                          : 13);
        if (m.Contains(CalcMessage::CondensateNotCounted))
            list.push_back(32);
        if (m.Contains(CalcMessage::SurfaceCondensation))
            list.push_back(15);
    }
    using enum CalcMessage;
    // These messages map to one number each, without conditions, in the order of the table. A
    // structure with NoRse and Condensation, not simple, lists 13 before 1, so the condensation
    // becomes the headline.
    const std::pair<CalcMessage, int> always[] = {{NoSurfaceResistances, 0}, {NoRse, 1},
                                                  {NoRsi, 2},                {NoTotalResistance, 3},
                                                  {GroundTableEdge, 4},      {EqualTemperatures, 5},
                                                  {NoVapourResistance, 6},   {SeveralVariableLayers, 30}};
    for (const auto &[message, index] : always) {
        if (m.Contains(message))
            list.push_back(index);
    }
    return list;
}

void GetMessagesText(Panel &panel, TPrintfStringStream &stream, const QString &separator,
                     const TProgramOptions *program)
{
    const CalcMessageSet &m = panel.Messages;
    const bool simple = IsSimpleDiagramCalc(panel, program);
    const std::vector<int> list = GetMessageList(panel, program);
    // An empty list still gets a headline, 10 or 11. The pair is split by the simple calculation
    // in the same way as 12 and 13.
    const int headline = list.empty() ? (simple ? 10 : 11) : list.front();
    stream.WriteLanguageText(PanelMessageKey(headline), true);
    stream.WriteText(separator);
    // Surface condensation is added only beside a condensation headline. When 15 is itself the
    // headline, the condition is false and the text is not asked for twice.
    stream.WriteLanguageText(PanelMessageKey(15),
                             (headline == 12 || headline == 13) && m.Contains(CalcMessage::SurfaceCondensation));
    stream.WriteLanguageFloat(PanelMessageKey(16), m.Contains(CalcMessage::DriesWithinPeriod), panel.DryingDays);
    stream.WriteLanguageFloat(PanelMessageKey(m.Contains(CalcMessage::Condensation) ? 17 : 18),
                              m.Contains(CalcMessage::NotDryWithinPeriod), panel.DryingDays);
    // Nothing flowed in from the warm side: the drying time has no value.
    stream.WriteLanguageText(PanelMessageKey(31), m.Contains(CalcMessage::NoWarmSideFlux));
    // Condensate the drying sum cannot count: no drying time, and the layers
    // that would have to hold it, with what they lack.
    if (m.Contains(CalcMessage::CondensateNotCounted)) {
        stream.WriteLanguageText(PanelMessageKey(32), true);
        for (const QString &text : UncountedCondensateTexts(panel)) {
            stream.WriteText(QStringLiteral(" "));
            if (stream.PlainText)
                stream.WriteText(text);
            else
                stream.WriteRtfUserText(true, text);
        }
    }
    stream.WriteLanguageText(PanelMessageKey(23), m.Contains(CalcMessage::DriesWithinPeriod) && panel.DryingDays < 0);
    stream.WriteLanguageText(PanelMessageKey(24), (m.Contains(CalcMessage::DriesWithinPeriod)
                                                   || m.Contains(CalcMessage::NotDryWithinPeriod))
                                                      && m.Contains(CalcMessage::NoSaturationMoisture));
    for (int i = 0; i < int(panel.Layers.size()); ++i) {
        Layer &l = panel.Layers[size_t(i)];
        // The layers are renumbered from 1 before their own messages are written, which is why the
        // panel is not const here.
        l.Number = qint16(i + 1);
        WriteMessages(l, stream, separator, simple);
    }
    stream.WriteText(separator);
}

QString GetMessageLine(const Panel &panel, const TProgramOptions *program)
{
    QStringList texts;
    // Unlike GetMessagesText, this gives the whole list in its ranking and not just the headline.
    // The layer texts directly follow message 32, and without messages the line is empty.
    for (int n : GetMessageList(panel, program)) {
        texts << Languages().TextOrKey(PanelMessageKey(n));
        if (n == 32)
            texts << UncountedCondensateTexts(panel);
    }
    return texts.join(QLatin1Char(' '));
}

bool CalculateU(Panel &panel)
{
    // Runs with an empty context, so the corrections, the design surface temperature and the
    // moisture balance get default options. Callers that have a project should pass its context.
    return CalculateU(panel, ProjectContext{});
}
