/*
 * Connects the hydraulic elements to the program's registries: report texts, medium lookup, item
 * factory, import checks and checks of stored mode switches. The check functions share one
 * convention: an empty string means no problem, and the first text found is handed back unchanged.
 * Elements that carry THydraulic data pass it through one common check, with their own values
 * checked beside it. The registry keeps the functions and calls them later, so they hold no state
 * of a particular item or project.
 */
#include "HydraulicNetworkRegistration.h"

#include "Consumer.h"
#include "ExpansionTank.h"
#include "HeatChanger.h"
#include "HydraulicReport.h"
#include "Network.h"
#include "NetworkMedium.h"
#include "NormalPoint.h"
#include "NormalSection.h"
#include "PressureDifference.h"
#include "PressureLimiter.h"

#include "core/DBItem.h"
#include "core/ItemKinds.h"
#include "core/Stream.h"
#include "model/rooms/RoomEmitters.h"
#include "platform/Xml.h"
#include "storage/ProjectContext.h"
#include "storage/RecordCheck.h"

#include <vector>

namespace {

// What the element dialogs and their hydraulic page take: numbers
// everywhere, an available pressure of 0 or more, and a medium of the
// user's own (no catalogue name) with a density, viscosity and specific heat
// above 0. Each mode in use is named by its index (0 heating, 1 cooling).
QString CheckHydraulicValues(const QString &item, const THydraulic &h)
{
    using R = ImportedRange;
    // The values that do not depend on a mode come first. Every later step runs only while the
    // problem is still empty, so the user sees the first fault in this order: tube, modes,
    // resists.
    QString problem = CheckImportedValues(item, {
                                                    {"Length", h.Tube.Length},
                                                    {"LengthPlus", h.Tube.LengthPlus},
                                                    {"TichelmannLength", h.Tube.TichelmannLength},
                                                    {"TichelmannThroughZeta", h.Tube.TichelmannThroughZeta},
                                                });
    for (size_t m = 0; problem.isEmpty() && m < h.Modes.size(); ++m) {
        const ModeData &d = h.Modes[m];
        // Values left in a mode that is switched off are not looked at, so they cannot block an
        // import.
        if (d.Active == 0)
            continue;
        // With a catalogue name the density, viscosity and specific heat may hold anything
        // numeric, 0 included; without one they are the only source of the medium's properties and
        // have to be above 0.
        const bool ownMedium = d.Medium.MediumType.isEmpty();
        const R medium = ownMedium ? R::Positive : R::Any;
        problem = CheckImportedValues(item + QStringLiteral(" / ") + QString::number(m),
                                      {
                                          {"Power", d.Power},
                                          {"Volume", d.Volume},
                                          {"PressureRequest", d.PressureRequest},
                                          {"KnowedPressure", d.KnowedPressure},
                                          {"AvailablePressure", d.AvailablePressure, R::NonNegative},
                                          {"ForwardTemperature", d.Medium.ForwardTemperature},
                                          {"BackwardTemperature", d.Medium.BackwardTemperature},
                                          {"Ro", d.Medium.Ro, medium},
                                          {"Nu", d.Medium.Nu, medium},
                                          {"SpecificHeat", d.Medium.SpecificHeat, medium},
                                      });
    }
    // Resists are checked whatever modes are active, both the heating and the cooling value, and
    // are named by the resist's own name instead of an index.
    for (size_t i = 0; problem.isEmpty() && i < h.Resists.size(); ++i)
        problem = CheckImportedValues(item + QStringLiteral(" / ") + h.Resists[i].Name,
                                      {{"Value", h.Resists[i].Value},
                                       {"ValueForCooling", h.Resists[i].ValueForCooling}});
    return problem;
}

// Both sides go through the same check, so the second gets a suffix in its label; a problem of the
// first appears under the bare name. The changer's own values per mode come last and, unlike those
// in CheckHydraulicValues, are checked for inactive modes too.
QString CheckHeatChangerValues(const THeatChanger &c)
{
    using R = ImportedRange;
    const QString name = c.GetName();
    QString problem = CheckHydraulicValues(name, c.Primer);
    if (problem.isEmpty())
        problem = CheckHydraulicValues(name + QStringLiteral(" / Secunder"), c.Secunder);
    for (size_t m = 0; problem.isEmpty() && m < c.Modes.size(); ++m)
        problem = CheckImportedValues(name + QStringLiteral(" / ") + QString::number(m),
                                      {{"kv", c.Modes[m].kv, R::NonNegative},
                                       {"NetworkPressureRequest", c.Modes[m].NetworkPressureRequest}});
    return problem;
}

// The limiter's own pressures and volume are tested before its hydraulic data; a problem there
// hides any in the hydraulic part until it is corrected.
QString CheckPressureLimiterValues(const TPressureLimiter &l)
{
    using R = ImportedRange;
    QString problem = CheckImportedValues(l.GetName(), {
                                                           {"OpenPressure", l.OpenPressure, R::NonNegative},
                                                           {"Volume", l.Volume, R::NonNegative},
                                                           {"MaxPressure", l.MaxPressure, R::NonNegative},
                                                       });
    return problem.isEmpty() ? CheckHydraulicValues(l.GetName(), l.Hydraulic) : problem;
}

// Same order as for the limiter, but the three control values only have to be numbers: zero and
// negative ones pass.
QString CheckPressureDifferenceValues(const TPressureDifference &p)
{
    QString problem = CheckImportedValues(p.GetName(), {
                                                           {"ReferencePressure", p.ReferencePressure},
                                                           {"ProportionBand", p.ProportionBand},
                                                           {"MinimalPressureLoss", p.MinimalPressureLoss},
                                                       });
    return problem.isEmpty() ? CheckHydraulicValues(p.GetName(), p.Hydraulic) : problem;
}

// The mode switches of the kind's hydraulic sides against their set.
template <typename Item>
void RegisterStoredSwitchCheck(qint16 factoryType, std::vector<const THydraulic *> (*sides)(const Item &))
{
    // The lambda outlives this call, so it copies the function pointer. An item of another class
    // fails the cast and counts as having no problem.
    RegisterStoredValuesCheck(factoryType, [sides](const DBItem &item) {
        const auto *typed = dynamic_cast<const Item *>(&item);
        if (!typed)
            return QString();
        // The pointers lead into the item being checked and are used only during this call. The
        // sides are asked in the order given, and the first with a problem ends the check.
        for (const THydraulic *side : sides(*typed))
            if (QString problem = side->StoredSwitchProblem(); !problem.isEmpty())
                return problem;
        return QString();
    });
}

} // namespace

// Has to run before the registered kinds are created, checked or reported. A new element kind
// needs its entry in each group below that applies to it: report texts, factory, import check and,
// if it holds THydraulic data, the switch check.
void RegisterHydraulicNetwork()
{
    RegisterMediumReportTexts();
    RegisterHydraulicReportTexts();
    RegisterConsumerReportTexts();
    RegisterHeatChangerReportTexts();
    RegisterExpansionTankReportTexts();
    RegisterNetworkReportTexts();
    InstallCatalogueMediumLookup();
    // The project's network list is checked whole when the project opens.
    RegisterProjectRecordCheck(NetworkListItemCode, QStringLiteral("Network"), &TNetwork::CheckListRecord);
    // A room's radiator read from XML keeps its hydraulic element; storing it
    // needs the element's stored form.
    SetRadiatorHydraulicFromXml([](const QByteArray &element) {
        // Parsing, reading and writing are chained, so each step runs only after the one before
        // succeeded. A failure at any of them gives an empty array, never a half-written element.
        XmlDocument document;
        THydraulic hydraulic;
        MyMemoryStream stream;
        if (!document.Parse(element) || !hydraulic.ReadXML(document.DocumentElement()) ||
            !hydraulic.WriteToStream(stream))
            return QByteArray();
        return stream.Data();
    });
    // The project context is read when an item is created, not here at registration, so each new
    // element takes the options of the project that is current at that moment.
    RegisterDBItemKind(FactoryType::Consumer, [] { return new TConsumer(CurrentProjectContext().ProjektOptions); });
    RegisterDBItemKind(FactoryType::HeatChanger,
                       [] { return new THeatChanger(CurrentProjectContext().ProjektOptions); });

    RegisterNormalSectionReportTexts();
    RegisterNormalPointReportTexts();
    RegisterPressureLimiterReportTexts();
    RegisterPressureDifferenceReportTexts();
    RegisterDBItemKind(FactoryType::NormalSection,
                       [] { return new TNormalSection(CurrentProjectContext().ProjektOptions); });
    // These three kinds are built without project options, so their creation does not touch the
    // project context.
    RegisterDBItemKind(FactoryType::NormalPoint, [] { return new TNormalPoint; });
    RegisterDBItemKind(FactoryType::PressureLimiter, [] { return new TPressureLimiter; });
    RegisterDBItemKind(FactoryType::PressureDifference, [] { return new TPressureDifference; });

    RegisterImportedItemCheckOf<TConsumer>(FactoryType::Consumer, [](const TConsumer &c) { return CheckHydraulicValues(c.GetName(), c.Hydraulic); });
    RegisterImportedItemCheckOf<THeatChanger>(FactoryType::HeatChanger, CheckHeatChangerValues);
    RegisterImportedItemCheckOf<TNormalSection>(FactoryType::NormalSection,
                                  [](const TNormalSection &s) { return CheckHydraulicValues(s.GetName(), s.Hydraulic); });
    // A normal point is checked for its pressure alone; it is also the one kind registered here
    // without a switch check below.
    RegisterImportedItemCheckOf<TNormalPoint>(FactoryType::NormalPoint, [](const TNormalPoint &p) {
        return CheckImportedValues(p.GetName(), {{"Pressure", p.Pressure}});
    });
    RegisterImportedItemCheckOf<TPressureLimiter>(FactoryType::PressureLimiter, CheckPressureLimiterValues);
    RegisterImportedItemCheckOf<TPressureDifference>(FactoryType::PressureDifference, CheckPressureDifferenceValues);

    // The item type is written out because it cannot be deduced from a lambda; once it is known,
    // the lambda converts to the plain function pointer. That conversion works only while the
    // lambda captures nothing.
    RegisterStoredSwitchCheck<TConsumer>(FactoryType::Consumer, [](const TConsumer &c) {
        return std::vector<const THydraulic *>{&c.Hydraulic};
    });
    // The heat changer is the one kind with two sides; the primary one is listed first and so is
    // reported first.
    RegisterStoredSwitchCheck<THeatChanger>(FactoryType::HeatChanger, [](const THeatChanger &c) {
        return std::vector<const THydraulic *>{&c.Primer, &c.Secunder};
    });
    RegisterStoredSwitchCheck<TNormalSection>(FactoryType::NormalSection, [](const TNormalSection &s) {
        return std::vector<const THydraulic *>{&s.Hydraulic};
    });
    RegisterStoredSwitchCheck<TPressureLimiter>(FactoryType::PressureLimiter, [](const TPressureLimiter &l) {
        return std::vector<const THydraulic *>{&l.Hydraulic};
    });
    RegisterStoredSwitchCheck<TPressureDifference>(FactoryType::PressureDifference, [](const TPressureDifference &p) {
        return std::vector<const THydraulic *>{&p.Hydraulic};
    });
}
