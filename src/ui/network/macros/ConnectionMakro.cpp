/*
 * Reads and writes a radiator connection macro as a chunked binary record and as XML, and imports
 * it from text. The content is left to Connection; the code here handles versions, the chunk frame
 * and the item header.
 */
#include "ConnectionMakro.h"

#include "core/Stream.h"

bool TConnectionMakro::Load(MyMemoryStream &stream, qint16 version)
{
    // Save with writeVersion false leaves no version in the stream; the clipboard import therefore
    // passes 0 and gets the current layout.
    if (version == 0)
        version = ClassVersion;
    if (!AcceptStreamVersion(version, MinVersion, ClassVersion, QStringLiteral("RadiatorConnectionMacro")))
        return false;
    // Version 12, for example, is accepted, switches the stream to the old format and reads the
    // connection as version 52.
    if (version < ClassVersion)
        stream.SetOldFormat(true);
    ChunkReader chunks(stream);
    while (chunks.Next())
        if (chunks.Tag() == TagConnection && !Connection.ReadFromStream(stream, ConnectionVersion(version)))
            return false;
    return true;
}

bool TConnectionMakro::Save(MyMemoryStream &stream, bool writeVersion)
{
    if (writeVersion)
        StreamWriteShort(stream, ClassVersion);
    const qint64 at = StreamBeginChunk(stream, TagConnection);
    Connection.WriteToStream(stream);
    StreamEndChunk(stream, at);
    StreamWriteShort(stream, qint16(0));
    return true;
}

void TConnectionMakro::ImportText(TParserStream &parser, qint16 version)
{
    Connection.ReadText(parser, version);
}

void TConnectionMakro::WriteXML(XmlNode parent, const QString &path)
{
    XmlNode element = parent.AddChild(QStringLiteral("Kalvend32ConnectionMakro"));
    DBItem::WriteXML(element, path);
    Connection.WriteXML(element);
}

bool TConnectionMakro::ReadXML(XmlNode element, QString &path)
{
    // The children may come in either order, and other elements are ignored.
    for (XmlNode child = element.FirstChildElement(); child; child = child.NextSiblingElement()) {
        const QString name = child.Name();
        if (name == QLatin1String("OneTubeRadiatorConnection"))
            Connection.ReadXML(child);
        else if (name == QLatin1String("ItemHeader"))
            DBItem::ReadXMLHeader(*this, child, path);
    }
    return true;
}
