/*
 * Decides whether a generator of some type may use an energy source, from text lists that map fuel
 * families to generator types. The lists are loaded from the built-in XML on first use, or
 * installed through SetAllowedFuelLists, and are kept in a slot of the program state. The check
 * picks a list by generator kind, finds the family naming the type and tests the source against
 * that family. Whatever the lists do not settle is allowed.
 */
#include "AllowedFuels.h"

#include "core/Exception.h"
#include "core/ProgramState.h"
#include "platform/Xml.h"

#include <QFile>
#include <QStringList>

#include <optional>

// Outside any namespace: the resource's initialiser is a global function.
static void InitEnergySystemsResources()
{
    // The static initialiser runs once, however often the lists are asked for. A Qt resource
    // linked in from a static library has to be registered this way before its path can be opened.
    static const bool done = [] {
        Q_INIT_RESOURCE(EnergySystems);
        return true;
    }();
    (void)done;
}

namespace {

struct InstalledAllowedFuels {
    std::optional<TAllowedFuelLists> Lists;
};

// The source numbers of a family are fixed here, while the generator types come from the data; a
// new source number fits no family until it is added.
bool FuelFamilyHolds(const QString &family, int type)
{
    if (family == QLatin1String("Electric"))
        return type == 0 || type == 1 || type == 9;
    if (family == QLatin1String("OilGas"))
        return type == 2 || type == 3 || type == 10;
    if (family == QLatin1String("CoalWood"))
        return type == 4 || type == 7 || type == 11;
    if (family == QLatin1String("DistrictHeating"))
        return type == 5 || type == 6 || (type >= 12 && type <= 28);
    return false;
}

bool IsFuelFamilyName(const QString &family)
{
    return family == QLatin1String("Electric") || family == QLatin1String("OilGas") ||
           family == QLatin1String("CoalWood") || family == QLatin1String("DistrictHeating");
}

} // namespace

TAllowedFuelLists LoadAllowedFuelLists(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("The energy system lists cannot be opened: %1").arg(file.errorString()))
            .SetFile(fileName);
    XmlDocument doc;
    QString error;
    if (!doc.Parse(file.readAll(), &error))
        throw Exception(QStringLiteral("The energy system lists cannot be read: %1").arg(error)).SetFile(fileName);
    const XmlNode root = doc.DocumentElement();
    if (root.IsNull() || root.Name() != QLatin1String("EnergySystemLists"))
        throw Exception(QStringLiteral("The energy system lists have no EnergySystemLists root")).SetFile(fileName);
    // A list the file does not mention stays empty and so restricts nothing; of two elements for
    // the same generators the later one wins.
    TAllowedFuelLists lists;
    for (const XmlNode &node : root.ChildElements()) {
        if (node.Name() != QLatin1String("AllowedFuels"))
            continue;
        const QString kind = node.Attribute(QStringLiteral("Generators"));
        if (kind == QLatin1String("Boyler"))
            lists.Boyler = node.Text();
        else if (kind == QLatin1String("WaterBoyler"))
            lists.WaterBoyler = node.Text();
        else if (kind == QLatin1String("Cooler"))
            lists.Cooler = node.Text();
    }
    return lists;
}

const TAllowedFuelLists &CurrentAllowedFuelLists()
{
    auto &installed = Program().Slot<InstalledAllowedFuels>();
    // If loading throws, the slot stays empty and the next call tries again. The returned
    // reference points into the slot, so a later SetAllowedFuelLists changes what it shows.
    if (!installed.Lists) {
        InitEnergySystemsResources();
        installed.Lists = LoadAllowedFuelLists(QStringLiteral(":/energy/EnergySystemLists.xml"));
    }
    return *installed.Lists;
}

void SetAllowedFuelLists(const TAllowedFuelLists &lists)
{
    Program().Slot<InstalledAllowedFuels>().Lists = lists;
}

bool IsEnergySourceAllowed(const TAllowedFuelLists &lists, int generatorKind, int generatorType, int sourceType)
{
    if (generatorType < 0)
        return true;
    const QString *text = nullptr;
    if (generatorKind == 1 || generatorKind == 3 || generatorKind == 4)
        text = &lists.Boyler;
    else if (generatorKind == 2)
        text = &lists.WaterBoyler;
    else if (generatorKind == 5)
        text = &lists.Cooler;
    else
        return true;
    const QString wanted = QString::number(generatorType);
    for (const QString &familyText : text->split(QLatin1Char(';'))) {
        const qsizetype colon = familyText.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        const QString family = familyText.left(colon).trimmed();
        if (!IsFuelFamilyName(family))
            continue;
        for (const QString &number : familyText.mid(colon + 1).split(QLatin1Char(',')))
            if (number.trimmed() == wanted)
                return FuelFamilyHolds(family, sourceType);
    }
    return true;
}

bool IsEnergySourceAllowed(int generatorKind, int generatorType, int sourceType)
{
    return IsEnergySourceAllowed(CurrentAllowedFuelLists(), generatorKind, generatorType, sourceType);
}
