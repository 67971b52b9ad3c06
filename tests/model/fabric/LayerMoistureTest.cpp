/*
 * Checks the moisture calculation of a single layer, from its resistances through face
 * temperatures and pressures to condensation, drying and the printed messages. The functions work
 * on a shared Layer: each one reads fields that an earlier step has filled and writes its own
 * results back, so the tests either set those fields by hand or call the steps in order. Several
 * tests reuse one layer on purpose, and the state left by one block is the input of the next.
 * Expected values are worked out from the formula beside the call.
 */
#include "CalcTestSupport.h"

#include "model/fabric/LayerMoisture.h"
#include "model/fabric/SaturationPressure.h"

#include "core/PrintfStringStream.h"

using namespace calc;

namespace {

// The ten sorption points stand for 10 % to 100 % relative humidity in steps of 10: 0.6 belongs to
// 50 %, 0.8 to 60 % and 8.0 to saturation. Later expectations interpolate between them, so
// changing a value here changes those too.
Layer SorptionLayer()
{
    Layer l = Solid("brick", 10, 0.6f, 8, 1500, 0.88f, mtNormal);
    l.SorptionPoints = {0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.8f, 1.0f, 1.5f, 2.5f, 8.0f};
    return l;
}

} // namespace

TEST(LayerMoisture, Resistances)
{
    Layer l = Solid("x", 10, 0.5f, 10, 1200, 1.0f, mtNormal);
    // Thickness is in cm: R = 0.10 m / 0.5 = 0.2 and the mass is 1200 x 0.10 = 120. The second
    // argument says whether the layer is bypassed.
    CalcResistances(l, false);
    EXPECT_FLOAT_EQ(l.R, 0.2f);
    EXPECT_FLOAT_EQ(l.Mass, 120);
    EXPECT_NEAR(l.VapourResistance, 5.39986, 1e-5) << "mu 10 over 10 cm: 10 x 0.1/0.18519";
    // The resistance factor is cleared so that the sd value is what decides the vapour resistance.
    l.SteamDiffResNum = 0;
    l.SteamSDValue = 1;
    CalcResistances(l, false);
    EXPECT_FLOAT_EQ(l.VapourResistance, 5.4f) << "an sd of 1 m";
    // The sd value of 1 stays set, so a result of 5.0 instead of 5.4 shows that the conductivity
    // has priority.
    l.SteamDiffCond = 0.02f;
    CalcResistances(l, false);
    EXPECT_FLOAT_EQ(l.VapourResistance, 5.0f) << "0.1 m over 0.02 g/(m s MPa) comes first";
    CalcResistances(l, true);
    EXPECT_EQ(l.VapourResistance, 0) << "bypassed";

    // The surcharge and the modifier's factor act on lambda.
    l.ThermalCondFactor = 0.25f;
    // 0.5 x (1 + 0.25) = 0.625, and 0.1 / 0.625 = 0.16.
    CalcResistances(l, false);
    EXPECT_FLOAT_EQ(l.R, 0.16f);
    // A surcharge that cancels lambda leaves no resistance, not an infinite one.
    l.ThermalCondFactor = -1;
    CalcResistances(l, false);
    EXPECT_EQ(l.R, 0);

    // Given by resistance; an air layer by its own.
    Layer byR = Solid("board", 2, 0, 10);
    // With a conductivity of 0 the layer's own ThermalRes is taken over as R.
    byR.ThermalRes = 0.3f;
    CalcResistances(byR, false);
    EXPECT_FLOAT_EQ(byR.R, 0.3f);
    Layer air = Air(5, 0.18f);
    CalcResistances(air, false);
    EXPECT_FLOAT_EQ(air.R, 0.18f);
    EXPECT_EQ(air.VapourResistance, 0);

    Layer massless = Solid("x", 10, 0.5f, 10, 0, 1.0f, mtNormal);
    CalcResistances(massless, false);
    EXPECT_TRUE(massless.Messages.Contains(CalcMessage::NoMass));
}

TEST(LayerMoisture, FacesAndTheVentilatedStep)
{
    Layer l = Solid("x", 10, 0.5f, 10);
    l.R = 0.2f;
    l.VapourResistance = 5;
    // The temperature changes by flux x R = 10 x 0.2 = 2 across the layer. With true the given
    // value belongs to the cold face and the warm one is returned; with false the walk starts at
    // the warm face, and the flux of -10 takes 20 down to 18.
    EXPECT_FLOAT_EQ(SetTemperatures(l, 2, 10, true), 4);
    EXPECT_EQ(l.TempCold, 2);
    EXPECT_EQ(l.TempWarm, 4);
    SetTemperatures(l, 20, -10, false);
    EXPECT_EQ(l.TempCold, 18);
    EXPECT_EQ(l.TempWarm, 20);
    // 500 + 20 x 5 = 600, the same walk with the vapour resistance.
    EXPECT_FLOAT_EQ(SetVapourPressures(l, 500, 20, true), 600);
    EXPECT_EQ(l.LinearColdPressure, 500);
    EXPECT_EQ(l.LinearWarmPressure, 600);

    Layer vent = Air(4, 0.18f, true, 1000, 0.13f);
    vent.SteamRes = 30;
    // A ventilated air layer adds its SteamRes as a pressure step to the returned value, 500 + 30,
    // whatever the flux. Both faces keep 500, so a caller has to carry on with the return value
    // and not with LinearWarmPressure.
    EXPECT_FLOAT_EQ(SetVapourPressures(vent, 500, 20, true), 530);
    EXPECT_EQ(vent.LinearWarmPressure, 500) << "the faces hold no step";
    EXPECT_FLOAT_EQ(GetVentilatedPressureStep(vent), 30);

    // Behind a ventilated air layer the pressure is the outside pressure.
    vent.TempCold = 0;
    vent.TempWarm = 1;
    vent.FluxIn = 99;
    float p = 600;
    // The 600 Pa coming in and the flux of 99 are set to show that neither counts here; the third
    // argument replaces the running pressure.
    CheckCondensation(vent, p, 450);
    EXPECT_EQ(p, 450);
    EXPECT_EQ(vent.ColdPressure, 450);
}

TEST(LayerMoisture, CondensationTests)
{
    Layer l = Solid("x", 10, 0.5f, 10);
    l.VapourResistance = 2;
    l.FluxIn = 100;
    l.TempCold = l.TempWarm = 5;
    float p = 5000;
    EXPECT_FALSE(CheckCondensation(l, p, 0)) << "no span: the pressures are not looked at";
    // The running pressure is passed by reference and lowered by flux x resistance, 100 x 2 = 200,
    // even when no condensation is looked for. The next layer depends on that.
    EXPECT_EQ(p, 4800);

    // Faces 0 and 10 °C (603.1 and 1230.2 Pa): 1000 Pa falling to 800 Pa stays
    // below at the warm end but lies above the cold face's saturation.
    l.TempCold = 0;
    l.TempWarm = 10;
    p = 1000;
    EXPECT_TRUE(CheckCondensation(l, p, 0));
    // Falling to 500 Pa only: a straight line between 1000 and 500 Pa stays
    // below the curve everywhere.
    l.FluxIn = 250;
    // The previous call has already lowered p to 800, so it must be set again. The drop is now 250
    // x 2 = 500.
    p = 1000;
    EXPECT_FALSE(CheckCondensation(l, p, 0));

    // A plane found at the cold face is kept there; its fluxes over the rest.
    SetCondensationZone(l, 1500, 400, 700, 700.001f);
    EXPECT_EQ(l.CondensationState, 1);
    EXPECT_EQ(l.ZoneStart, 0);
    EXPECT_EQ(l.ZoneEnd, 0);
    // The plane lies at the cold face, so vapour coming in crosses the whole layer (2) plus the 3
    // in front of it: (1500 - 603.1) / 5, about 179.
    const float in = CalcFluxIn(l, 3, 1500);
    EXPECT_NEAR(in, (1500 - CalcSaturationPressure(0)) / (2 + 3.0), 1e-3);
    // On the way out nothing of the layer is left to cross, only the 4 behind it: (603.1 - 400) /
    // 4, about 51.
    const float out = CalcFluxOut(l, 4, 400);
    EXPECT_NEAR(out, (CalcSaturationPressure(0) - 400) / 4.0, 1e-3);
    EXPECT_FLOAT_EQ(l.ColdPressure, CalcSaturationPressure(0));

    // Without a vapour resistance anywhere the inflow is the guard value.
    Layer open = l;
    open.VapourResistance = 0;
    // Both resistances are 0, so the quotient would divide by zero; a large finite number is
    // returned instead.
    EXPECT_EQ(CalcFluxIn(open, 0, 1500), 1e10f);
}

TEST(LayerMoisture, FinalZoneFromTheFacePressures)
{
    Layer l = Solid("x", 10, 0.5f, 10);
    l.TempCold = 0;
    l.TempWarm = 10;
    // Both faces saturated: the whole layer.
    l.ColdPressure = CalcSaturationPressure(0);
    l.WarmPressure = CalcSaturationPressure(10);
    FindCondensationZone(l);
    EXPECT_EQ(l.CondensationState, 2);
    EXPECT_EQ(l.ZoneStart, 0);
    EXPECT_EQ(l.ZoneEnd, 10);
    // The cold face saturated with a gentle line: a plane there.
    l.WarmPressure = 700;
    FindCondensationZone(l);
    EXPECT_EQ(l.CondensationState, 1);
    // With a steeper line the zone reaches to the tangent from the warm face.
    l.WarmPressure = 1200;
    FindCondensationZone(l);
    EXPECT_EQ(l.CondensationState, 2);
    EXPECT_GT(l.ZoneEnd, 0);
    EXPECT_LT(l.ZoneEnd, 10);
    // At the tangent point the line from the warm face has the same slope as the saturation curve.
    // The 5 % tolerance allows for the zone end being found only approximately.
    const double chord = (1200 - double(CalcSaturationPressure(l.ZoneEnd))) / (10 - double(l.ZoneEnd));
    EXPECT_NEAR(SaturationPressureSlope(l.ZoneEnd), chord, chord * 0.05);
    // No span: no condensation.
    l.TempWarm = 0;
    FindCondensationZone(l);
    // The state of 2 left by the previous call must be overwritten, not kept.
    EXPECT_EQ(l.CondensationState, 0);
}

TEST(LayerMoisture, MoistureAndMessages)
{
    Layer l = SorptionLayer();
    l.TempCold = l.TempWarm = 10;
    const float ps = CalcSaturationPressure(10);
    // 62.49 % and 62.51 % lie on either side of the rounding limit, so the mean humidity becomes
    // 62 and then 63.
    l.ColdPressure = l.WarmPressure = ps * 0.6249f;
    CalcMoisture(l);
    EXPECT_EQ(l.MeanRelHumidity, 62);
    EXPECT_FLOAT_EQ(l.InitialMoisture, 0.8f) << "the 60 % point";
    // Halfway between the 70 % and 80 % points: (1.0 + 1.5) / 2 = 1.25.
    EXPECT_FLOAT_EQ(l.PermittedMoisture, 1.25f) << "the 75 % point";
    l.ColdPressure = l.WarmPressure = ps * 0.6251f;
    CalcMoisture(l);
    EXPECT_EQ(l.MeanRelHumidity, 63);
    // The moisture comes from the unrounded humidity: 62.51 % is 0.251 of the way from 0.8 to 1.0,
    // giving 0.8502. The rounded 63 would give 0.86.
    EXPECT_NEAR(l.Moisture, 0.8 + 0.251 * 0.2, 1e-4);

    // A linear course: sixteen midpoints between 50 % at 0 °C and 80 % of
    // the saturation at 10 °C.
    l.TempCold = 0;
    l.TempWarm = 10;
    l.ColdPressure = CalcSaturationPressure(0) * 0.5f;
    l.WarmPressure = CalcSaturationPressure(10) * 0.8f;
    // The function returns the humidity as a fraction, unlike the percentage in MeanRelHumidity.
    const auto [phi, m] = GetMeanHumidity(l, l.TempCold, l.TempWarm, l.ColdPressure, l.WarmPressure);
    double sum = 0;
    for (int i = 0; i < 16; ++i) {
        // The midpoints run from 0.3125 to 9.6875 °C. The ratio of pressure to saturation is
        // averaged; the ratio of the two averages would differ, because saturation pressure is not
        // linear in temperature.
        const double t = 10.0 * (i + 0.5) / 16;
        sum += (double(l.ColdPressure) + t * (double(l.WarmPressure) - double(l.ColdPressure)) / 10) / CalcSaturationPressure(float(t));
    }
    EXPECT_NEAR(phi, sum / 16, 1e-6);
    EXPECT_GT(m, 0.6f);

    // Messages: no sorption data at all.
    Layer dry = Solid("x", 10, 0.5f, 10, 1000, 1, mtNormal);
    dry.MeanRelHumidity = 80;
    CalcMoisture(dry);
    EXPECT_EQ(dry.InitialMoisture, 0);
    dry.MeanRelHumidity = 80;
    CollectMessages(dry, false, false);
    EXPECT_TRUE(dry.Messages.Contains(CalcMessage::NoSaturationMoisture));
    EXPECT_TRUE(dry.Messages.Contains(CalcMessage::HumidAbove75));
    // A permitted value: over it, and wet from the start.
    Layer wet = SorptionLayer();
    wet.PermitHumidity = 3;
    wet.InitialHumidity = 8;
    wet.Moisture = 3.5f;
    wet.CondensationState = 2;
    CollectMessages(wet, false, false);
    // 3.5 exceeds the permitted 3, and the initial 8 exceeds it as well, which gives the two
    // moisture messages beside the condensation.
    EXPECT_TRUE(wet.Messages.Contains(CalcMessage::Condensation));
    EXPECT_TRUE(wet.Messages.Contains(CalcMessage::AbovePermittedMoisture));
    EXPECT_TRUE(wet.Messages.Contains(CalcMessage::WetAtStart));
    EXPECT_FALSE(wet.Messages.Contains(CalcMessage::HumidAbove75));
    // Bypassed: only 11. Simple: only the condensation.
    CollectMessages(wet, true, false);
    EXPECT_TRUE(wet.Messages.Contains(CalcMessage::BeyondVentilatedLayer));
    // The message set is rebuilt on each call: condensation from the call before is gone.
    EXPECT_FALSE(wet.Messages.Contains(CalcMessage::Condensation));
    CollectMessages(wet, false, true);
    EXPECT_TRUE(wet.Messages.Contains(CalcMessage::Condensation));
    EXPECT_FALSE(wet.Messages.Contains(CalcMessage::AbovePermittedMoisture));
}

TEST(LayerMoisture, BalanceSteps)
{
    Layer l = SorptionLayer(); // 1500 kg/m3, 10 cm
    l.InitialMoisture = 0.8f;
    l.PermittedMoisture = 1.25f;
    l.Moisture = 2.0f;
    // Excess is moisture above the initial value times density and thickness, 1.2 x 1500 x 10. The
    // ratio below divides the same 1.2 by the range up to saturation, 8.0 - 0.8 = 7.2.
    EXPECT_NEAR(GetExcessMoisture(l), 1.2 * 1500 * 10, 1e-2);
    EXPECT_NEAR(GetMoistureRatio(l), 1.2 / 7.2, 1e-6);

    // Drying: none of 2, 3, 8 is nothing to check.
    EXPECT_TRUE(CheckDrying(l, 0.5f));
    l.Messages.Include(CalcMessage::HumidAbove75);
    EXPECT_FALSE(CheckDrying(l, 0.5f)) << "0.45/2.0 = 0.225 is within the fraction";
    // The same 0.225 is now above the fraction of 0.2. True alone does not tell this from "nothing
    // to check"; the message added does.
    EXPECT_TRUE(CheckDrying(l, 0.2f));
    EXPECT_TRUE(l.Messages.Contains(CalcMessage::CondensateTakenUp));

    // Next to a neighbour's plane: the face temperature equals its zone.
    Layer neighbour = SorptionLayer();
    neighbour.Messages.Include(CalcMessage::Condensation);
    neighbour.ZoneStart = neighbour.ZoneEnd = 1.5f;
    l.Messages.Clear();
    l.TempWarm = 1.5f;
    // Neighbours are matched by temperature at the shared face, 1.5 here, and either one may be
    // null at the edge of the structure.
    EXPECT_TRUE(IsNextToCondensation(l, nullptr, &neighbour));
    Layer far = SorptionLayer();
    far.TempWarm = 3;
    EXPECT_FALSE(IsNextToCondensation(far, &neighbour, nullptr));

    // Its share of condensate: 0.16667 x 900 / 1500 / 10 = 0.01 %.
    l.PermittedMoisture = 2.5f;
    // AddCondensate is given no neighbours, so it relies on the IsNextToCondensation call above.
    // The moisture goes from 2.0 to 2.01, still under 2.5.
    EXPECT_FALSE(AddCondensate(l, 900));
    EXPECT_NEAR(l.CondensateMoisture, 0.01, 1e-6);
    EXPECT_TRUE(l.Messages.Contains(CalcMessage::CondensateTakenUp));
    l.PermittedMoisture = 2.015f;
    // The shares add up: after the second 900 the layer holds about 2.02, which passes 2.015. One
    // share alone would not.
    EXPECT_TRUE(AddCondensate(l, 900));
    EXPECT_TRUE(l.Messages.Contains(CalcMessage::AbovePermittedMoisture));
    EXPECT_FALSE(AddCondensate(far, 900)) << "not next to the condensation";

    // Drying time: 1500 x 10 x (8 - 3) x 0.003171 / 10 = 23.78 years.
    l.InitialHumidity = 8;
    l.PermitHumidity = 3;
    // The balance is negative when the layer dries, yet the time comes out positive. A balance of
    // 0 gives 0 years instead of a division by zero.
    SetDryingTime(l, -10);
    EXPECT_NEAR(l.DryingTime, 23.7825, 1e-3);
    SetDryingTime(l, 0);
    EXPECT_EQ(l.DryingTime, 0);
}

TEST(LayerMoisture, MessageLines)
{
    TestLanguages langs;
    // Each text is a distinct bracketed word, so the expected strings show which messages were
    // printed and in which order.
    langs.Add("Magyar", true, true,
              {{"IDS_PANELMESSAGES+9", "[no resistance %.2f]"},
               {"IDS_PANELMESSAGES+14", "[no sorption]"},
               {"IDS_PANELMESSAGES+19", "[condensation]"},
               {"IDS_PANELMESSAGES+20", "[above permitted]"},
               {"IDS_PANELMESSAGES+21", "[too wet]"},
               {"IDS_PANELMESSAGES+25", "[beyond air]"},
               {"IDS_PANELMESSAGES+26", "[dries]"},
               {"IDS_PANELMESSAGES+27", "[next to]"},
               {"IDS_LAYERHUMBEGIN", "[wet]"},
               {"IDS_PANELMESSAGES+28", "[%.2f years]"},
               {"IDS_PANELMESSAGES+29", "[not dry %.2f]"}});
    langs.Install();
    using enum CalcMessage;
    struct Case {
        std::initializer_list<CalcMessage> messages;
        qint32 type;
        bool simple;
        const char *text;
    };
    // An empty set prints nothing, not even the layer's number. Some messages replace others: a
    // layer that takes up its condensate prints [dries] instead of [above permitted], and in
    // simple form only the condensation is left. A layer wet at the start gets one of three
    // endings, and the drying time of 1.245 is printed as 1.25.
    const Case cases[] = {
        {{}, mtNormal, false, ""},
        {{BeyondVentilatedLayer}, mtNormal, false, "|3. ({x})[beyond air]"},
        {{Condensation, NextToCondensation}, mtNormal, false, "|3. ({x})[next to][too wet]"},
        {{Condensation}, mtThick, false, "|3. ({x})[condensation]"},
        {{AbovePermittedMoisture, CondensateTakenUp, NoSaturationMoisture},
         mtNormal,
         false,
         "|3. ({x})[dries][no sorption]"},
        {{AbovePermittedMoisture}, mtNormal, false, "|3. ({x})[above permitted]"},
        {{Condensation, AbovePermittedMoisture}, mtNormal, true, "|3. ({x})[condensation]"},
        {{WetAtStart, DriesWithinYear}, mtNormal, false, "|3. ({x})[wet][1.25 years]"},
        {{WetAtStart, NoVapourResistanceInYear}, mtNormal, false, "|3. ({x})[wet][no resistance 1.25]"},
        {{WetAtStart}, mtNormal, false, "|3. ({x})[wet][not dry 1.25]"},
    };
    for (const Case &c : cases) {
        Layer l = Solid("{x}", 1, 1, 1, 1, 1, c.type);
        l.Number = 3;
        l.DryingTime = 1.245f;
        for (CalcMessage n : c.messages)
            l.Messages.Include(n);
        TPrintfStringStream plain;
        plain.PlainText = true;
        WriteMessages(l, plain, QStringLiteral("|"), c.simple);
        EXPECT_EQ(plain.Text(), QString::fromUtf8(c.text)) << plain.Text().toStdString();
    }
    // In RTF a name cannot open or close a group.
    Layer l = Solid("{x}", 1, 1, 1);
    l.Number = 3;
    l.Messages.Include(CalcMessage::BeyondVentilatedLayer);
    TPrintfStringStream rtf;
    WriteMessages(l, rtf, QStringLiteral("\\par "), false);
    // Only the name is escaped. The separator is passed through as it stands, so it can hold RTF
    // control words.
    EXPECT_TRUE(rtf.Text().startsWith(QStringLiteral("\\par 3. (\\{x\\})")));
}
