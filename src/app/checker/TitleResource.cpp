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
bool ReadTitle(QXmlStreamReader &xml, qint32 moduleMask, const QString &language, TitleResource &out)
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
            // The rows of the language, where the column has them, stand
            // for its base rows (those without a Lang attribute).
            QStringList base, translated;
            bool hasTranslation = false;
            while (xml.readNextStartElement()) {
                if (xml.name() != QLatin1String("Row")) {
                    xml.skipCurrentElement();
                    continue;
                }
                const QString lang = xml.attributes().value(QLatin1String("Lang")).toString();
                const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                QStringList *texts = lang.isEmpty() ? &base : lang == language ? &translated : nullptr;
                if (!texts)
                    continue;
                hasTranslation = hasTranslation || texts == &translated;
                // An empty "<Row/>" closes the rows; it is no row of its own.
                if (!text.isEmpty() && texts->size() < rows)
                    *texts << text;
            }
            const QStringList &texts = hasTranslation ? translated : base;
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
    qsizetype at = 0;
    return ParseModulFlag(flag, at, quint32(moduleMask));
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
    if (!ReadTitle(xml, moduleMask, LanguageIsoCode(Languages().Active()), read))
        return result;
    Languages().TranslateTitle(read.Format, formatName);
    return read;
}
