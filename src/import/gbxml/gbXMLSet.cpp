/*
 * Fills a room-defaults set from one XML element: Loaded is set last, after the attributes and the
 * room template have read, and exceptions on the way become false.
 */
#include "gbXMLSet.h"

#include "core/Exception.h"
#include "core/XmlNodeHelpers.h"

bool gbXMLSet::ReadXML(const XmlNode &element)
{
    try {
        ReadXmlAttrText(element, QStringLiteral("Name"), Name);
        ReadXmlAttrShort(element, QStringLiteral("Heated"), Heated);
        ReadXmlAttrShort(element, QStringLiteral("Cooled"), Cooled);
        QString path;
        if (!RoomTemplate.ReadXML(element, path))
            return false;
        Loaded = 1;
        return true;
    } catch (const Exception &) {
        return false;
    } catch (const std::exception &) {
        return false;
    }
}
