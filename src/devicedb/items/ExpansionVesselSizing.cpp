/*
 * Sizes an expansion vessel in two stages: Calculate may first derive the expansion coefficient
 * from the medium's densities, then SizeVessel works out volumes and pressures and looks for a
 * tank size. Problems are gathered as bits in ErrorBits instead of stopping the work, so several
 * can be reported together by GetErrorText. SizeVessel can also be called alone with a coefficient
 * that is already set.
 */
#include "ExpansionVesselSizing.h"

#include "MediumDBItem.h"
#include "TankDBItem.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "storage/DeviceDBStore.h"

#include <cmath>

double ExpansionCoefficientPercent(double rhoMax, double rhoMin, double safetyFactor)
{
    const double sum = rhoMin + rhoMax;
    if (!(sum > 0))
        return 0;
    return std::fabs(rhoMax - rhoMin) / sum * 200 * safetyFactor;
}

bool ExpansionVesselSizing::Calculate(const MediumDBItem *medium, double operatingDensity,
                                      TDeviceDataModuleForm &store)
{
    bool unknown = false;
    if (CalculateExpansionCoefficient && medium) {
        try {
            const double rhoMax = medium->GetProperties(TemperatureMax).Density;
            const double rhoMin = medium->GetProperties(TemperatureMin).Density;
            // Assigned after both lookups have succeeded, so a failure in either leaves the old
            // coefficient whole.
            ExpansionCoefficient = float(ExpansionCoefficientPercent(rhoMax, rhoMin, SafetyFactor));
        } catch (const Exception &) {
            // A medium that gives no density there: the coefficient is kept.
            unknown = true;
        }
    }
    const bool sized = SizeVessel(operatingDensity, &store);
    // Added after SizeVessel, which starts by resetting ErrorBits and would wipe a bit set
    // earlier.
    if (unknown)
        ErrorBits |= CoefficientMediumUnknown;
    return sized && !unknown;
}

bool ExpansionVesselSizing::SizeVessel(double operatingDensity, TDeviceDataModuleForm *store, const QString &chosenSize)
{
    ErrorBits = 0;
    CalculatedInitialPressure = 0;
    CalculatedVolume = 0;
    RecommendedSize.clear();
    const double f = InitialFilling / 100.0;

    SumVolume = NetworkVolume + PlusVolume;
    // The expanded volume rounded to 0.1 l, an exact half going down.
    ExpansionVolume = float(std::ceil(double(ExpansionCoefficient) * SumVolume / 10 - 0.5) / 10);
    // Anything up to 0.05 l has been rounded to 0 by now and sets this bit too.
    if (ExpansionVolume <= 0)
        ErrorBits |= NoExpansionVolume;
    if (InitialFilling >= 100)
        ErrorBits |= FillingTooHigh;

    float volume = 0;
    if (BuildType == TankClosed) {
        // The filling squeezes the gas into the remaining 1 - f of the vessel: 1.5 bar at 10 %
        // gives 1.5 / 0.9, about 1.67 bar.
        if (f < 1)
            CalculatedInitialPressure = float(InitialPressure / (1 - f));
        // Compares in Pa above atmosphere, hence the 101325 taken off the absolute pressure. For
        // 1000 kg/m³ and 10 m, 98100 Pa are needed: 2 bar gives 98675 and passes, 1.9 bar gives
        // 88675 and sets the bit.
        if (operatingDensity * NetworkHeightMax * 9.81 > double(InitialPressure) * 100000 - 101325)
            ErrorBits |= PrechargeBelowStatic;
        if (InitialPressure >= PressureMax)
            ErrorBits |= PrechargeAtMaximum;
        if (CalculatedInitialPressure >= PressureMax)
            ErrorBits |= FillingPressureAtMaximum;
        if (PressureMax > 0) {
            const double e = double(InitialPressure) / PressureMax;
            // With 43 l, f = 0.1 and e = 1.5 / 6 = 0.25 the volume is 43 / 0.65, rounded up below
            // to 66.2 l. When f + e reaches 1 no usable share is left and the volume stays 0.
            if (f + e < 1)
                volume = float(ExpansionVolume / (1 - f - e));
        } else {
            ErrorBits |= NoMaximumPressure;
        }
    } else if (f < 1) {
        volume = float(ExpansionVolume / (1 - f));
    }
    // Rounded up to 0.1 l.
    CalculatedVolume = float(std::ceil(double(volume) * 10) / 10);

    if (BuildType != TankOpened && !Type.isEmpty()) {
        std::unique_ptr<TankDBItem> tank;
        try {
            if (store)
                tank = TankDBItem::Find(*store, Type);
        } catch (const Exception &) {
            // A record that cannot be read offers no size: no fitting tank.
            tank.reset();
        }
        if (tank && tank->GetBuildType() == BuildType) {
            if (tank->GetPressureLimit() < PressureMax)
                ErrorBits |= TankTooWeak;
            if (!chosenSize.isEmpty() && tank->FindSubType(chosenSize) < 0)
                ErrorBits |= ChosenSizeNotInLine;
            const QString size = tank->SelectSizeForVolume(CalculatedVolume);
            const int index = tank->FindSubType(size);
            // The size offered is measured against the needed volume again, so one that is too
            // small is reported and not recommended.
            if (index >= 0 && tank->Sizes[size_t(index)].Volume >= CalculatedVolume)
                RecommendedSize = size;
            else
                ErrorBits |= NoSizeLargeEnough;
        } else {
            ErrorBits |= TankTypeNotFound;
        }
    }
    return ErrorBits == 0;
}

QString ExpansionVesselSizing::GetErrorText() const
{
    QString text;
    // Bit n selects text n: ErrorBits 5 gives texts 0 and 2. A new error needs ErrorBitCount
    // raised, or its text is left out.
    for (int n = 0; n < ErrorBitCount; ++n)
        if (ErrorBits & (1 << n))
            text += Languages().TextOrKey(QStringLiteral("IDS_TANKERRORS+") + QString::number(n)) +
                    QStringLiteral("\r\n");
    return text;
}
