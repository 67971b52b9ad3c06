/*
 * Moves a pipe-cooling macro between memory and its binary, text and XML forms, leaving the pipe
 * data itself to the TubeCooling member. Save frames that data as one tagged chunk, which Load
 * finds by its tag; WriteXML and ReadXML pair up in the same way through child element names.
 */
#include "TubeCoolingMakro.h"

#include "core/Stream.h"

bool TTubeCoolingMakro::Load(MyMemoryStream &stream, qint16 version)
{
    // Zero stands for the current version, so it is read as 11 and leaves the old format off; 10
    // switches it on.
    if (version == 0)
        version = ClassVersion;
    if (!AcceptStreamVersion(version, MinVersion, ClassVersion, QStringLiteral("TubeCoolingMacro")))
        return false;
    if (version < ClassVersion)
        stream.SetOldFormat(true);
    ChunkReader chunks(stream);
    while (chunks.Next())
        if (chunks.Tag() == TagTubeCooling && !TubeCooling.ReadFromStream(stream, TTubeCooling::Version))
            return false;
    return true;
}

bool TTubeCoolingMakro::Save(MyMemoryStream &stream, bool writeVersion)
{
    if (writeVersion)
        StreamWriteShort(stream, ClassVersion);
    const qint64 at = StreamBeginChunk(stream, TagTubeCooling);
    TubeCooling.WriteToStream(stream);
    StreamEndChunk(stream, at);
    StreamWriteShort(stream, qint16(0));
    return true;
}

void TTubeCoolingMakro::ImportText(TParserStream &parser, qint16 version)
{
    TubeCooling.ImportText(parser, version);
}

void TTubeCoolingMakro::WriteXML(XmlNode parent, const QString &path)
{
    XmlNode element = parent.AddChild(QStringLiteral("Kalvend32TubeCoolingMakro"));
    DBItem::WriteXML(element, path);
    TubeCooling.WriteXML(element);
}

bool TTubeCoolingMakro::ReadXML(XmlNode element, QString &path)
{
    // Children may come in any order and unknown names are skipped; path changes only when an
    // ItemHeader is present.
    for (XmlNode child = element.FirstChildElement(); child; child = child.NextSiblingElement()) {
        const QString name = child.Name();
        if (name == QLatin1String("TubeCooling"))
            TubeCooling.ReadXML(child);
        else if (name == QLatin1String("ItemHeader"))
            DBItem::ReadXMLHeader(*this, child, path);
    }
    return true;
}
