/*
 * Writes energy systems to an XML file of their own and reads such a file back into newly created
 * items. Element names tie the two directions together: the reader maps a start tag to a kind,
 * creates an item of that kind and lets it read itself from the shared parser. Reading is all or
 * nothing, since an exception discards the systems gathered so far.
 */
#include "SystemsExchange.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "platform/XmlPullParser.h"

#include <QFileInfo>

namespace {

QString ExchangeText(const char *key)
{
    return Languages().TextOrKey(QString::fromLatin1(key));
}

// Where the scanner stopped: the file, the tag and the text, as the
// exchange's read errors name them.
QString ExchangePlace(const QString &fileName, const XmlPullParser &parser)
{
    return QFileInfo(fileName).fileName() + QStringLiteral(": <") + parser.CurName() + QStringLiteral("> ") +
           parser.CurContent().left(200);
}

} // namespace

qint16 EnergyKindOfXmlElement(const QString &name)
{
    // Only kinds from Heating to Solar are tried, so a kind added outside that range would not be
    // recognised. 0 stands for no match.
    for (qint16 kind = EnergyKind::Heating; kind <= EnergyKind::Solar; ++kind)
        if (EnergyKindXmlElement(kind) == name)
            return kind;
    return 0;
}

void WriteSystemsFile(const QString &fileName, const std::vector<const TEnergyItem *> &systems,
                      const TProjektOptions *options)
{
    // A project file is never overwritten with a systems list.
    if (fileName.endsWith(QStringLiteral(".kxp"), Qt::CaseInsensitive))
        throw Exception(ExchangeText("IDS_FILENAMEEXTERROR") + QLatin1Char(' ') + fileName);
    XmlDocument document;
    document.Create(QStringLiteral("Kalvend32Project"));
    XmlNode root = document.DocumentElement();
    // Null entries are skipped; an empty list still writes a file with just the root element.
    for (const TEnergyItem *item : systems)
        if (item)
            item->WriteXML(root, QString(), options);
    if (!document.SaveFile(fileName, "UTF-8"))
        throw Exception(ExchangeText("IDS_SYSTEMSFILEWRITEERROR") + QLatin1Char(' ') + fileName);
}

std::vector<std::unique_ptr<TEnergyItem>> ReadSystemsFile(const QString &fileName, const ProjectContext &context)
{
    XmlPullParser parser;
    parser.Normalize = true;
    if (!parser.LoadFromFile(fileName))
        throw Exception(ExchangeText("IDS_SYSTEMSFILEREADERROR") + QLatin1Char(' ') + fileName + QLatin1Char('\n') +
                        parser.Error());
    std::vector<std::unique_ptr<TEnergyItem>> systems;
    try {
        while (parser.Scan()) {
            if (parser.CurPartType() != XmlPullParser::ptStartTag)
                continue;
            // Depth is not checked: the scan goes on into the children of an unknown element, so
            // systems are also found inside a wrapper.
            const qint16 kind = EnergyKindOfXmlElement(parser.CurName());
            if (kind == 0)
                continue;
            std::unique_ptr<TEnergyItem> item = CreateEnergyItem(kind, context);
            if (!item)
                continue;
            // A system whose end tag never comes is cut off: the file is damaged.
            if (!item->ReadXML(parser))
                throw Exception(ExchangeText("IDS_SYSTEMSFILEDAMAGED"));
            systems.push_back(std::move(item));
        }
    } catch (const Exception &e) {
        // Adds the position to an item's own error while the parser still stands there.
        throw Exception(e.Message() + QLatin1Char('\n') + ExchangePlace(fileName, parser));
    }
    // The loop may have ended on a parser error, so this test precedes the empty check; otherwise
    // a broken file could be reported as having no systems.
    if (parser.HasError())
        throw Exception(ExchangeText("IDS_SYSTEMSFILEDAMAGED") + QLatin1Char(' ') + parser.Error() +
                        QLatin1Char('\n') + ExchangePlace(fileName, parser));
    if (systems.empty())
        throw Exception(ExchangeText("IDS_SYSTEMSFILENOSYSTEMS") + QLatin1Char(' ') + fileName);
    return systems;
}
