/*
 * Keeps one program-wide pair of lists, filled from XML and searched by two lookups. The reader
 * builds both lists locally and moves them into the shared slot only after the last child has
 * read. The lookups return pointers into those lists, so use a result before the next successful
 * read replaces them.
 */
#include "gbXMLDefaults.h"

#include "core/Exception.h"
#include "core/ProgramState.h"

gbXMLDefaults &ProgramgbXMLDefaults()
{
    return Program().Slot<gbXMLDefaults>();
}

bool ReadgbXMLDefaults(const XmlNode &root)
{
    // Read aside: a file that fails part-way leaves the defaults as they
    // were.
    gbXMLDefaults defaults;
    try {
        for (XmlNode c = root.FirstChildElement(); c; c = c.NextSiblingElement()) {
            const QString name = c.Name();
            if (name == QLatin1String("Kalvend32Panel")) {
                Panel panel;
                QString path;
                if (!panel.ReadXML(c, path))
                    return false;
                defaults.gbXMLDefaultPanels.push_back(std::move(panel));
            } else if (name == QLatin1String("Kalvend32RoomMakro")) {
                gbXMLSet set;
                if (!set.ReadXML(c))
                    return false;
                defaults.gbXMLRoomSets.push_back(std::move(set));
            }
        }
    } catch (const Exception &) {
        return false;
    } catch (const std::exception &) {
        return false;
    }
    // An element without matching children also gets here: both lists become empty and the result
    // is true.
    ProgramgbXMLDefaults() = std::move(defaults);
    return true;
}

const gbXMLSet *FindRoomSet(const QString &typeCode)
{
    const std::vector<gbXMLSet> &sets = ProgramgbXMLDefaults().gbXMLRoomSets;
    // The comparison is case-sensitive, and of two sets with the same Name the earlier one wins.
    for (const gbXMLSet &set : sets)
        if (set.Name == typeCode)
            return &set;
    return sets.empty() ? nullptr : &sets.front();
}

const Panel *FindDefaultPanel(int type)
{
    for (const Panel &panel : ProgramgbXMLDefaults().gbXMLDefaultPanels)
        if (panel.Type.GetType() == type)
            return &panel;
    return nullptr;
}
