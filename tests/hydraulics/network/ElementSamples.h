/*
 * Builds fixed sample elements that a test can store, read back and compare. The regulator,
 * limiter and section take their hydraulic record from ElementHydraulic, which sets the kind on a
 * shared filled record; the point has no such record. Each call returns a new value, so a test may
 * change its sample freely.
 */
#pragma once

// A network point, regulator, limiter and pipe section with every part of
// their records filled in.

#include "NetworkTestSupport.h"

#include "hydraulics/network/NormalPoint.h"
#include "hydraulics/network/NormalSection.h"
#include "hydraulics/network/PressureDifference.h"
#include "hydraulics/network/PressureLimiter.h"

namespace networktest {

inline TNormalPoint SamplePoint()
{
    TNormalPoint p;
    p.SetName(QStringLiteral("P1"));
    p.SetPLID(QStringLiteral("Z-7"));
    p.ConnectionPoint[0].Name = QStringLiteral("P1");
    p.ConnectionPoint[0].Size = 20;
    p.ConnectionPoint[1].Name = QStringLiteral("$PP2");
    p.ConnectionPoint[1].Size = 15;
    p.Type = QStringLiteral("T-idom");
    p.Size = QStringLiteral("DN20");
    p.RecommendedSize = QStringLiteral("DN15");
    // A new point has 1 here, so a value lost in storing would show.
    p.Listing = 0;
    p.MainGroup = 3;
    p.DealerMode = 1;
    p.Pressure = 1234.5f;
    return p;
}

inline THydraulic ElementHydraulic(qint32 kind)
{
    THydraulic h = FilledHydraulic();
    h.Kind = kind;
    // A request left in would make the loaded copy unequal to its sample.
    for (ModeData &d : h.Modes)
        d.PressureRequest = 0; // not part of the record
    return h;
}

inline TPressureDifference SampleRegulator()
{
    TPressureDifference r;
    r.SetName(QString::fromUtf16(u"Előre\u2014Vissza"));
    r.ReferencePoint.Name = QStringLiteral("Ref");
    r.ReferencePoint.Size = 25;
    r.ReferencePressure = 10000;
    // The values agree with each other: 6545 + 10000 minimal loss = 16545 Pa at the inlet.
    r.OutPressure = 6545;
    r.ProportionBand = 455;
    r.InPressure = 16545;
    r.MinimalPressureLoss = 10000;
    r.Hydraulic = ElementHydraulic(KindPressureDifference);
    return r;
}

inline TPressureLimiter SampleLimiter()
{
    TPressureLimiter l;
    l.SetName(QString::fromUtf16(u"Előre\u2014Vissza"));
    l.CalculationMode = TPressureLimiter::ComputeMaxPressure;
    l.OpenPressure = 20000;
    l.Volume = 2;
    l.MaxPressure = 30000;
    l.Hydraulic = ElementHydraulic(KindPressureLimiter);
    return l;
}

inline TNormalSection SampleSection()
{
    TNormalSection s;
    s.SetName(QString::fromUtf16(u"Előre\u2014Vissza"));
    s.SetPLID(QStringLiteral("Z-9"));
    s.Flags = 5;
    s.Hydraulic = ElementHydraulic(KindNormalSection);
    return s;
}

} // namespace networktest
