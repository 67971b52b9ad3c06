/*
 * Holds a block of bytes with a type name and carries it through XML as base64 and through the
 * stream as a length followed by raw bytes. Reading replaces the held bytes, and writing leaves
 * them unchanged. PictureFormat judges by the type name alone whether it can serve as a picture
 * format and does not look at the bytes.
 */
#include "ExtraDataDBItem.h"

#include "SizeLists.h"

#include "devicedb/core/CatalogueXml.h"

#include "core/Codecs.h"
#include "core/Stream.h"

using namespace CatalogueXml;

ExtraDataDBItem::ExtraDataDBItem(const QString &name, const QString &path) : DeviceDBItem(ItemType, name, path) {}

bool ExtraDataDBItem::ReadXML(XmlPullParser &parser)
{
    parser.Normalize = true;
    Version = CurrentVersion;
    // Remembered now because the parser's current name changes with each scan, and the closing tag
    // of this element ends the read.
    const QString element = parser.CurName();
    Data.clear();
    while (parser.Scan()) {
        if (IsStart(parser, "ItemHeader")) {
            if (!ReadXMLHeader(parser))
                return false;
        } else if (IsContent(parser, "Type")) {
            DataType = Text(parser);
        } else if (parser.CurPartType() == XmlPullParser::ptStartTag && parser.CurName() == QLatin1String("Data")) {
            const bool base64 = parser.Attribute(QStringLiteral("Type")) == QLatin1String("base64");
            QByteArray text;
            // Content may arrive in several pieces, plain or CDATA, so they are joined before
            // decoding. Data of another type is still read up to its end tag but then dropped.
            while (parser.Scan() && !IsEnd(parser, QStringLiteral("Data")))
                if (parser.CurPartType() == XmlPullParser::ptContent || parser.CurPartType() == XmlPullParser::ptCData)
                    text += parser.CurContent().toLatin1();
            if (base64) {
                // An invalid character ends the decoding; what was decoded
                // before it is kept.
                TMemoryStream bytes;
                Base64Decode(text, bytes);
                // Appends, so several Data elements in one item are joined in their order.
                Data += bytes.Data();
            }
        } else if (IsEnd(parser, element)) {
            return true;
        }
    }
    // The input ended before the item's closing tag.
    return false;
}

void ExtraDataDBItem::WriteXML(TXMLWriter &writer)
{
    const QString element = OpenItemXML(writer, *this);
    writer.NewLine(2);
    writer.WriteElement(QStringLiteral("Type"), QString(), DataType, true);
    writer.WriteElement(QStringLiteral("Data"), XmlAttributeText(QStringLiteral("Type"), QStringLiteral("base64")).trimmed(),
                        QString(), false);
    TMemoryStream source(Data);
    TMemoryStream text;
    Base64Encode(source, text, true);
    // Base64 uses letters, digits, +, / and =, none of which needs escaping in XML.
    writer.WriteRaw(QString::fromLatin1(text.Data()));
    writer.WriteEndTag(QStringLiteral("Data"));
    CloseItemXML(writer, element);
}

int ExtraDataDBItem::WriteStream(MyMemoryStream &stream)
{
    Version = CurrentVersion;
    StreamWriteShort(stream, Version);
    stream.WriteString(DataType);
    // The length goes before the bytes because nothing marks their end; ReadStream depends on it.
    StreamWriteInt(stream, qint32(Data.size()));
    stream.Write(Data.constData(), Data.size());
    return 1;
}

int ExtraDataDBItem::ReadStream(MyMemoryStream &stream)
{
    ReadStreamVersion(*this, stream, Version, CurrentVersion, 1);
    stream.ReadString(DataType);
    qint32 size = 0;
    StreamReadInt(stream, size);
    // A size beyond what the record holds is the read error, before any
    // buffer of that size is made.
    if (size < 0 || size > stream.Size() - stream.Position())
        RaiseReadError(stream);
    Data.resize(size);
    if (size > 0 && stream.Read(Data.data(), size) != size)
        RaiseReadError(stream);
    return 1;
}

QByteArray ExtraDataDBItem::PictureFormat() const
{
    const QString type = DataType.trimmed();
    if (type.isEmpty() || type.size() > 8)
        return {};
    for (const QChar c : type) {
        // Characters beyond ASCII become a zero, which the next test rejects, so accented letters
        // do not count as letters.
        const char a = c.unicode() < 128 ? char(c.unicode()) : '\0';
        if (!((a >= '0' && a <= '9') || (a >= 'a' && a <= 'z') || (a >= 'A' && a <= 'Z')))
            return {};
    }
    // A type of " JPG " gives "jpg", while "svg+xml" gives an empty result because of the plus
    // sign.
    return type.toLatin1().toLower();
}
