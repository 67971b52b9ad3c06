/*
 * Supplies the reference SEER values by class and the illuminance values by lighting place from an
 * XML list. The lookups go through CurrentCoolingLightingLists, which loads the embedded list on
 * first use and keeps it in a slot of the program state. Lists set beforehand take its place, and
 * a malformed list is reported by an exception naming the file.
 */
#include "CoolingLightingLists.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/ParseValue.h"
#include "core/ProgramState.h"
#include "platform/Xml.h"

#include <QFile>

#include <optional>

// Outside any namespace: the resource's initialiser is a global function.
static void InitCoolingLightingResources()
{
    // The static initialiser makes the registration run once. Qt needs this explicit call when the
    // resource is linked in from a static library, or the ":/" path may not be found.
    static const bool done = [] {
        Q_INIT_RESOURCE(EnergySystems);
        return true;
    }();
    (void)done;
}

namespace {

struct InstalledCoolingLightingLists {
    std::optional<TCoolingLightingLists> Lists;
};

float CoolingLightingNumber(const XmlNode &node, const QString &attribute, const QString &fileName)
{
    bool ok = false;
    const float value = node.Attribute(attribute).trimmed().toFloat(&ok);
    if (!ok)
        throw Exception(QStringLiteral("The energy system lists hold a %1 that is no number: \"%2\"")
                            .arg(attribute, node.Attribute(attribute)))
            .SetFile(fileName);
    return value;
}

// Unlike the plain number above, an index must also not be negative; 0 is a valid entry.
int CoolingLightingIndex(const XmlNode &node, const QString &attribute, const QString &fileName)
{
    bool ok = false;
    const int value = node.Attribute(attribute).trimmed().toInt(&ok);
    if (!ok || value < 0)
        throw Exception(QStringLiteral("The energy system lists hold a %1 that is no list entry: \"%2\"")
                            .arg(attribute, node.Attribute(attribute)))
            .SetFile(fileName);
    return value;
}

} // namespace

TCoolingLightingLists LoadCoolingLightingLists(const QString &fileName)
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
    TCoolingLightingLists lists;
    // Elements with other names are skipped, and when an index occurs twice the later element
    // wins.
    for (const XmlNode &node : root.ChildElements()) {
        if (node.Name() == QLatin1String("CoolingRefSEER"))
            lists.ReferenceSEER[CoolingLightingIndex(node, QStringLiteral("Class"), fileName)] =
                CoolingLightingNumber(node, QStringLiteral("SEER"), fileName);
        else if (node.Name() == QLatin1String("LightingPlace"))
            lists.LightingIlluminance[CoolingLightingIndex(node, QStringLiteral("Place"), fileName)] =
                CoolingLightingNumber(node, QStringLiteral("Illuminance"), fileName);
    }
    return lists;
}

const TCoolingLightingLists &CurrentCoolingLightingLists()
{
    auto &installed = Program().Slot<InstalledCoolingLightingLists>();
    // If loading throws, the slot stays empty and the next call tries again. The returned
    // reference points into the slot, so setting new lists changes what its holder sees.
    if (!installed.Lists) {
        InitCoolingLightingResources();
        installed.Lists = LoadCoolingLightingLists(QStringLiteral(":/energy/EnergySystemLists.xml"));
    }
    return *installed.Lists;
}

void SetCoolingLightingLists(const TCoolingLightingLists &lists)
{
    Program().Slot<InstalledCoolingLightingLists>().Lists = lists;
}

// An unknown class gives 0, so a caller that divides by the result has to test for it.
float CoolingReferenceSEER(int seerClass)
{
    return CurrentCoolingLightingLists().ReferenceSEER.value(seerClass, 0.0f);
}

// For an unknown place the result is false and illuminance keeps the caller's value.
bool LightingPlaceIlluminance(int place, float &illuminance)
{
    const auto &map = CurrentCoolingLightingLists().LightingIlluminance;
    const auto found = map.find(place);
    if (found == map.end())
        return false;
    illuminance = *found;
    return true;
}

QString LightingPlaceName(int place)
{
    const QString text = Languages().GetLanguageText(QStringLiteral("IDS_LIGHTINGPLACES+") + QString::number(place));
    // Only the part before the first semicolon is the name: "Office;x" gives "Office", and a text
    // without one is returned whole.
    const qsizetype semicolon = text.indexOf(QLatin1Char(';'));
    return semicolon < 0 ? text : text.left(semicolon);
}
