/*
 * Reads and writes a named set of hydraulic data as a chunked binary record, as XML and from macro
 * text, handing the data itself to the Hydraulic member each time. Binary records carry their own
 * version, from which Load derives the version of the nested hydraulic record.
 */
#include "HydraulicMakro.h"

#include "core/Stream.h"

bool THydraulicMakro::Load(MyMemoryStream &stream, qint16 version)
{
    // A version of 0 is taken as the current one, so it passes the range check below and leaves
    // the old-format flag alone.
    if (version == 0)
        version = ClassVersion;
    if (!AcceptStreamVersion(version, MinVersion, ClassVersion, QStringLiteral("HydraulicMacro")))
        return false;
    if (version < ClassVersion)
        stream.SetOldFormat(true);
    ChunkReader chunks(stream);
    // Chunks with another tag are passed over without failing the load. A macro version of 12
    // makes the nested record version 258 (246 + 12).
    while (chunks.Next())
        if (chunks.Tag() == TagHydraulic && !Hydraulic.ReadFromStream(stream, HydraulicVersion(version)))
            return false;
    return true;
}

bool THydraulicMakro::Save(MyMemoryStream &stream, bool writeVersion)
{
    if (writeVersion)
        StreamWriteShort(stream, ClassVersion);
    const qint64 at = StreamBeginChunk(stream, TagHydraulic);
    Hydraulic.WriteToStream(stream);
    StreamEndChunk(stream, at);
    StreamWriteShort(stream, qint16(0));
    return true;
}

void THydraulicMakro::ImportText(TParserStream &parser, qint16 version)
{
    Hydraulic.ReadMacroText(parser, version);
}

void THydraulicMakro::WriteXML(XmlNode parent, const QString &path)
{
    XmlNode element = parent.AddChild(QStringLiteral("Kalvend32HydraulicMakro"));
    DBItem::WriteXML(element, path);
    Hydraulic.WriteXML(element);
}

bool THydraulicMakro::ReadXML(XmlNode element, QString &path)
{
    for (XmlNode child = element.FirstChildElement(); child; child = child.NextSiblingElement()) {
        const QString name = child.Name();
        if (name == QLatin1String("Hydraulic"))
            Hydraulic.ReadXML(child);
        else if (name == QLatin1String("ItemHeader"))
            DBItem::ReadXMLHeader(*this, child, path);
    }
    return true;
}
