#pragma once

#include "core/ProgramState.h"
#include "model/fabric/Layer.h"
#include "model/fabric/Panel.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>

// Layers and structures for the calculation tests, built from the material
// data that the hand calculations beside each test use.
namespace calc {

// A layer of thickness d cm and conductivity lambda; mu for its vapour
// resistance, rho and c for its heat storage.
inline Layer Solid(const char *name, float d, float lambda, float mu, float rho = 1000, float c = 1.0f,
                   qint32 type = mtThick)
{
    Layer l;
    l.SetName(QString::fromUtf8(name));
    l.Type = type;
    l.Thickness = d;
    l.ThermalCond = lambda;
    l.SteamDiffResNum = mu;
    l.Density = rho;
    l.HeatCapacity = c;
    return l;
}

// An air layer of resistance r; ventilated with an opening area a.
inline Layer Air(float d, float r, bool ventilated = false, float a = 0, float rs = 0)
{
    Layer l;
    l.SetName(QStringLiteral("air"));
    l.Type = mtAir;
    l.Thickness = d;
    l.ThermalRes = r;
    l.Ventilled = ventilated;
    l.VentilledA = a;
    l.VentilledRs = rs;
    return l;
}

// A layered structure of a kind, layer 0 outermost, in the winter climate of
// the moisture check: -2 °C and 90 % outside, 20 °C and 65 % inside.
inline Panel Structure(qint16 kind, std::initializer_list<Layer> layers, float rse = 0.04f, float rsi = 0.13f)
{
    Panel p;
    p.Type.Set(kind);
    p.simple = 0;
    p.Rse = rse;
    p.Rsi = rsi;
    p.OutSideTemp = -2;
    p.InSideTemp = 20;
    p.OutSideRelHum = 90;
    p.InSideRelHum = 65;
    p.DiffusionDays = 60;
    p.kModifier = 0;
    p.LayeredkModifier = 0;
    for (const Layer &l : layers)
        p.Layers.push_back(l);
    return p;
}

// An outside wall with its insulation outside, layer 0 outermost: render
// 1 cm (0.7), EPS 10 cm (0.04), brick 30 cm (0.55), plaster 1.5 cm (0.8).
// EN ISO 6946 with Rse 0.04 and Rsi 0.13:
// R = 0.17 + 0.014286 + 2.5 + 0.545455 + 0.01875 = 3.248490, U = 0.307835.
inline Panel InsulatedWall()
{
    return Structure(0, {Solid("render", 1, 0.7f, 15, 1600, 0.84f), Solid("EPS", 10, 0.04f, 40, 20, 1.45f),
                         Solid("brick", 30, 0.55f, 8, 1300, 0.88f), Solid("plaster", 1.5f, 0.8f, 10, 1600, 1.0f)});
}

// Languages with the message texts, and a record of message boxes.
class CalcTest : public ::testing::Test {
    // What the test installs goes away with it.
    ScopedProgramState m_programState;

protected:
    CalcTest()
    {
        langs.Add("Magyar", true, true,
                  {{"IDS_PANELMESSAGES+7", "[incomplete]"},
                   {"IDS_PANELMESSAGES+11", "[no problem]"},
                   {"IDS_PANELMESSAGES+13", "[moisture]"},
                   {"IDS_PANELMESSAGES+16", "[dries in %.1f days]"},
                   {"IDS_PANELMESSAGES+17", "[condensate stays %.1f days]"},
                   {"IDS_PANELMESSAGES+18", "[moisture stays %.1f days]"},
                   {"IDS_PANELMESSAGES+19", "[condensation]"},
                   {"IDS_PANELMESSAGES+21", "[too wet]"},
                   {"IDS_PANELMESSAGES+25", "[beyond air layer]"},
                   {"IDS_PANELMESSAGES+31", "[not determinable]"},
                   {"IDS_LAYERHUMBEGIN", "[wet at start]"},
                   {"IDS_PANELMESSAGES+28", "[dries in %.2f years]"},
                   {"IDS_PANELMESSAGES+29", "[does not dry %.2f]"}});
        langs.Install();
    }

    TestLanguages langs;
    ScriptedPrompts prompts;
};

} // namespace calc
