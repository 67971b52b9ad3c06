/*
 * Saves a building's EQAdmin data as an XML file of its own and reads it back, telling the user of
 * failures in message boxes. Saving lets the building write itself below the document element;
 * loading scans for EQAdmin start tags and lets the building read on from the parser's position
 * until one read succeeds.
 */
#include "AdminDataFile.h"

#include "core/Languages.h"
#include "core/Messages.h"
#include "core/TextHelpers.h"
#include "model/buildings/Building.h"
#include "platform/Xml.h"
#include "platform/XmlPullParser.h"

bool SaveAdminDataFile(const Building &building, const QString &fileName)
{
    // Tested before any XML is built, so a refused name costs nothing and writes nothing.
    if (!CheckNotProjectFileName(fileName))
        return false;
    XmlDocument document;
    document.Create(QStringLiteral("Kalvend32Project"));
    building.WriteEQAdminXML(document.DocumentElement(), true);
    QString error;
    if (!document.SaveFile(fileName, "UTF-8", true, &error)) {
        ShowMessageBox(nullptr,
                       Languages().TextOrKey(QStringLiteral("IDS_XMLFILEWRITEERROR")) + QLatin1Char(' ') + fileName +
                           QStringLiteral("\n") + error,
                       MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

bool LoadAdminDataFile(Building &building, const QString &fileName)
{
    auto unreadable = [&] {
        ShowMessageBox(nullptr, fileName, MB_OK | MB_ICONEXCLAMATION,
                       Languages().TextOrKey(QStringLiteral("IDS_XMLPARSERERROR+15")));
        return false;
    };
    XmlPullParser parser;
    if (!parser.LoadFromFile(fileName))
        return unreadable();
    parser.Normalize = true;
    while (parser.Scan()) {
        if (parser.CurPartType() != XmlPullParser::ptStartTag || parser.CurName() != QLatin1String("EQAdmin"))
            continue;
        QString failedPart;
        if (building.ReadEQAdminXML(parser, &failedPart))
            return true;
        // Broken XML inside the element also makes the read fail; leaving here gives one message
        // about the file instead of one about the element as well.
        if (parser.HasError())
            break;
        ShowMessageBox(nullptr, fileName + QStringLiteral(": ") + failedPart, MB_OK | MB_ICONEXCLAMATION,
                       Languages().TextOrKey(QStringLiteral("IDS_XMLPARSERERROR+9")));
    }
    if (parser.HasError())
        return unreadable();
    return false;
}
