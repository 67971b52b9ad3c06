#pragma once

#include "model/fabric/Layer.h"
#include "model/fabric/Panel.h"

#include <QString>

// A homogeneous layer: thickness in cm, thermal conductivity in W/mK.
inline Layer ThickTestLayer(const char *name, float cm, float lambda)
{
    Layer layer;
    layer.Type = mtThick;
    layer.SetName(QString::fromUtf8(name));
    layer.Thickness = cm;
    layer.ThermalCond = lambda;
    layer.Density = 1000;
    layer.HeatCapacity = 0.9f;
    layer.SteamDiffResNum = 10;
    return layer;
}

// An outside wall of 38 cm brick and 12 cm insulation between -2 °C, 90 %
// outside and 20 °C, 50 % inside.
inline Panel TwoLayerTestWall(const QString &name)
{
    Panel p;
    p.SetName(name);
    p.SetType(0);
    p.Rse = 0.04f;
    p.Rsi = 0.13f;
    p.OutSideTemp = -2;
    p.InSideTemp = 20;
    p.OutSideRelHum = 90;
    p.InSideRelHum = 50;
    p.Layers = {ThickTestLayer("Tégla", 38, 0.5f), ThickTestLayer("Hőszigetelés", 12, 0.04f)};
    p.RenumberLayers();
    return p;
}
