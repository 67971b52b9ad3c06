#include "XmlStructureTakeOver.h"

#include "Room.h"

#include "core/Languages.h"
#include "model/fabric/UValue.h"
#include "platform/Xml.h"
#include "storage/ProjectContext.h"

namespace {

bool GivesValue(XmlNode element, QLatin1String field)
{
    for (XmlNode child = element.FirstChildElement(); child; child = child.NextSiblingElement())
        if (child.Name() == field) {
            const std::optional<QString> value = child.Value();
            return value && !value->trimmed().isEmpty();
        }
    return false;
}

// The ground value a boundary's loss is calculated from and no default
// stands in for: the equivalent thickness of a floor on the ground (its
// ground's conductivity, left out, is the 2 W/mK EN ISO 13370 takes where
// the soil is not known), the depth of a wall in the ground.
QLatin1String GroundValue(const PanelType &type)
{
    switch (type.GetType()) {
    case 26: return QLatin1String("Fdt");
    case 25: return QLatin1String("Floorz");
    default: return QLatin1String();
    }
}

} // namespace

void XmlStructureTakeOver::Keep(const DBItem &item)
{
    const auto *panel = dynamic_cast<const Panel *>(&item);
    if (!panel)
        return;
    Panel calculated(*panel);
    CalculateU(calculated, CurrentProjectContext());
    m_structures.insert_or_assign(panel->GetName(), std::move(calculated));
}

QString XmlStructureTakeOver::Complete(DBItem &item, XmlNode element) const
{
    auto *room = dynamic_cast<Room *>(&item);
    if (!room)
        return {};
    size_t index = 0;
    for (XmlNode child = element.FirstChildElement(); child && index < room->Boundaries.size();
         child = child.NextSiblingElement()) {
        if (child.Name() != QLatin1String("Boundary"))
            continue;
        Boundary &boundary = room->Boundaries[index++];
        const auto structure = m_structures.find(boundary.Name);
        if (structure == m_structures.end()) {
            if (const QLatin1String field = GroundValue(boundary.Type); !field.isEmpty() && !GivesValue(child, field))
                return Languages().TextOrKey(QStringLiteral("IDS_XMLBOUNDARYVALUEMISSING")) + QLatin1Char(' ') +
                       room->GetName() + QStringLiteral(" / ") + QString::number(index) + QStringLiteral(". ") +
                       boundary.Name + QStringLiteral(", ") + field;
            continue;
        }
        // The structure over the boundary as read (its sizes count where
        // the structure's window is calculated), then the element again.
        Boundary taken = boundary;
        taken.SetPanel(structure->second);
        taken.ReadXML(child);
        boundary = std::move(taken);
    }
    return {};
}
