#include "TitleResource.h"

#include "core/Languages.h"

#include <QFile>
#include <QXmlStreamReader>

#include <cstdlib>

// Outside any namespace: the resource's initialiser is a global function.
static void InitResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(ErrorTitles);
        return true;
    }();
    (void)done;
}

namespace {

// A decimal attribute; false when it is missing or no number.
bool IntAttribute(const QXmlStreamAttributes &attributes, const char *name, int &value)
{
    bool ok = false;
    value = attributes.value(QLatin1String(name)).toInt(&ok);
    return ok;
}

// Reads the first "Title" element; false when the text is not a readable
// title (the format is then left empty).
bool ReadTitle(QXmlStreamReader &xml, qint32 moduleMask, TitleResource &out)
{
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("Title")) {
            if (xml.name() != QLatin1String("Titles"))
                xml.skipCurrentElement();
            continue;
        }
        int rows = 0;
        if (!IntAttribute(xml.attributes(), "Rows", rows))
            return false;
        out.Format.SetHeaderLines(qint16(rows));
        while (xml.readNextStartElement()) {
            if (xml.name() != QLatin1String("Column")) {
                xml.skipCurrentElement();
                continue;
            }
            const QXmlStreamAttributes attributes = xml.attributes();
            int id = 0;
            int width = 50;
            if (!IntAttribute(attributes, "ID", id))
                return false;
            if (attributes.hasAttribute(QLatin1String("Width")) && !IntAttribute(attributes, "Width", width))
                return false;
            const bool passes = ModuleFlagPasses(attributes.value(QLatin1String("ModulFlag")).toString(), moduleMask);
            QStringList texts;
            while (xml.readNextStartElement()) {
                if (xml.name() != QLatin1String("Row") || texts.size() >= rows) {
                    xml.skipCurrentElement();
                    continue;
                }
                const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                // An empty "<Row/>" closes the rows; it is no row of its own.
                if (!text.isEmpty())
                    texts << text;
            }
            if (xml.hasError())
                return false;
            if (!passes)
                continue;
            TListHeaderFormatCol &column = out.Format.AddColumn(qint16(id), texts);
            column.Visible = width >= 0;
            out.Widths << std::abs(width);
        }
        return !xml.hasError();
    }
    return false;
}

} // namespace

bool ModuleFlagPasses(const QString &flag, qint32 moduleMask)
{
    if (!flag.startsWith(QLatin1Char('[')))
        return true;
    qsizetype at = 1;
    bool invert = false;
    if (at < flag.size() && flag.at(at) == QLatin1Char('!')) {
        invert = true;
        ++at;
    }
    bool ok = true;
    while (at < flag.size() && flag.at(at) != QLatin1Char(']')) {
        // A number as strtol reads it: an optional sign, then digits.
        qsizetype end = at;
        if (end < flag.size() && (flag.at(end) == QLatin1Char('-') || flag.at(end) == QLatin1Char('+')))
            ++end;
        while (end < flag.size() && flag.at(end).isDigit())
            ++end;
        const qint32 number = flag.mid(at, end - at).toInt();
        if ((number & moduleMask) == 0)
            ok = false;
        at = end;
        // One separator character between the numbers.
        if (at < flag.size() && flag.at(at) != QLatin1Char(']'))
            ++at;
    }
    return invert ? !ok : ok;
}

TitleResource ReadTitleResource(const QString &resourceName, const QString &formatName, qint32 moduleMask)
{
    InitResources();
    TitleResource result{TListHeaderFormat(formatName), {}};
    QFile file(QStringLiteral(":/titles/") + resourceName.toUpper() + QStringLiteral(".xml"));
    if (!file.open(QIODevice::ReadOnly))
        return result;
    QXmlStreamReader xml(&file);
    TitleResource read{TListHeaderFormat(formatName), {}};
    if (!ReadTitle(xml, moduleMask, read))
        return result;
    Languages().TranslateTitle(read.Format, formatName);
    return read;
}
