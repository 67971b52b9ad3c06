#pragma once

#include <QString>

class MediumDBItem;
class TDeviceDataModuleForm;

// The sizing of an expansion vessel from the water content of a network:
// the expansion of the medium between its cold and its design temperature,
// the nominal volume the vessel needs at its filling level and pressures,
// and the first size of a catalogue tank line that holds it. The network's
// vessel keeps these fields and calls Calculate.
struct ExpansionVesselSizing {
    // Error bits of Calculate; IDS_TANKERRORS+n is the text of bit 2^n.
    enum Errors : qint16 {
        NoExpansionVolume = 1,
        TankTypeNotFound = 2,      // not in the catalogue, or of another build type
        FillingTooHigh = 4,        // initial filling of 100 % or more
        PrechargeBelowStatic = 8,  // closed vessel: below the system height's static pressure
        PrechargeAtMaximum = 16,   // closed vessel: pre-charge not below the maximum pressure
        FillingPressureAtMaximum = 32,
        TankTooWeak = 64,          // the tank line's pressure limit is below the maximum pressure
        NoMaximumPressure = 128,   // closed vessel without a positive maximum pressure
        // No size of the tank line holds the needed volume: no size is
        // recommended rather than one too small.
        NoSizeLargeEnough = 256,
        // The size chosen for the vessel is not a size of its tank line.
        ChosenSizeNotInLine = 512,
        // The coefficient is to be calculated, but the owner's medium gives no
        // densities at the vessel's temperatures (not in the catalogue, or
        // the catalogue's medium has none there): the coefficient is kept.
        CoefficientMediumUnknown = 1024
    };
    static constexpr int ErrorBitCount = 11;

    // Inputs. BuildType follows TankBuildType (0 open ... 3 with pump).
    qint16 BuildType = 0;
    QString Type;                         // tank line name; empty = none
    float NetworkVolume = 0;              // l
    float PlusVolume = 0;                 // l
    bool CalculateExpansionCoefficient = true;
    float TemperatureMax = 100;           // °C
    float TemperatureMin = 0;             // °C
    float SafetyFactor = 1.1f;
    float ExpansionCoefficient = 4.3f;    // %, an input when not calculated
    float NetworkHeightMax = 0;           // m
    float InitialPressure = 0;            // bar absolute
    float InitialFilling = 10;            // %
    float PressureMax = 6;                // bar absolute

    // Results.
    float SumVolume = 0;
    float ExpansionVolume = 0;
    float CalculatedInitialPressure = 0;
    float CalculatedVolume = 0;
    QString RecommendedSize;
    qint16 ErrorBits = 0;

    // The medium gives the densities at both temperatures (the coefficient
    // is kept as given without one, and kept with CoefficientMediumUnknown
    // when it has no density there); operatingDensity (kg/m³) is the
    // medium's at the network's temperatures, for the static pressure. True
    // when no error bit is set.
    bool Calculate(const MediumDBItem *medium, double operatingDensity, TDeviceDataModuleForm &store);
    // The same with ExpansionCoefficient as it stands (its owner has worked
    // it out, or it is given); without a store no tank line is found. A
    // chosen size (empty: none) must be one of the tank line's.
    bool SizeVessel(double operatingDensity, TDeviceDataModuleForm *store, const QString &chosenSize = QString());
    // The texts of the set bits in rising order, each followed by CR LF.
    QString GetErrorText() const;

    friend bool operator==(const ExpansionVesselSizing &, const ExpansionVesselSizing &) = default;
};

// The volumetric expansion in percent between two densities, with the
// safety factor: 200 · f · |ρmax − ρmin| / (ρmin + ρmax).
double ExpansionCoefficientPercent(double rhoMax, double rhoMin, double safetyFactor);
