#pragma once

#include "devicedb/core/DeviceDBItem.h"

#include <QByteArray>

// A named block of bytes other catalogue items refer to by name, with the
// kind of data: for the pictures of floor- and wall-heating systems the file
// extension. Catalogue XML carries it in Base64; there is no text form.
class ExtraDataDBItem : public DeviceDBItem {
public:
    static constexpr qint16 ItemType = DeviceDBType::ExtraData;
    static constexpr qint16 CurrentVersion = 1;

    ExtraDataDBItem(const QString &name, const QString &path);

    qint16 Version = CurrentVersion;
    QString DataType;
    QByteArray Data;

    bool ReadXML(XmlPullParser &parser) override;
    void WriteXML(TXMLWriter &writer) override;
    int WriteStream(MyMemoryStream &stream) override;
    int ReadStream(MyMemoryStream &stream) override;

    // The image format to decode Data with from memory (a picture is never
    // written to a file): DataType in small letters when it is a plain
    // extension of one to eight letters and digits, else empty, in which case
    // the decoder has to recognise the bytes itself. The catalogue's text
    // never becomes part of a path.
    QByteArray PictureFormat() const;
};
