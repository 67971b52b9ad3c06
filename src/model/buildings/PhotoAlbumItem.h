#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

class MyMemoryStream;
class XmlNode;
struct RegistryCodeTable;
struct TListItem;

// One photo of a building's album: the picture file, its caption and its
// category. The building holds its album by value and stores each entry in a
// chunk of its own; the certificate reports print the album.
struct TPhotoAlbumItem {
    // The stream forms: the older one has no category and flags.
    static constexpr int OldFormat = 0;
    static constexpr int CurrentFormat = 1;

    // Categories 0..6: cover photo, facade, characteristic heat exchanger,
    // characteristic opening structure, heat generator and storage, renewable
    // energy utiliser, other. The display text is "IDS_PHOTOCATEGORY+" and
    // the number.
    static constexpr qint16 CoverPhoto = 0;
    static constexpr qint16 Facade = 1;
    static constexpr qint16 Other = 6;

    QString Note;     // caption of the photo
    QString FileName; // as chosen; may begin with ".\" or "..\" (relative to the project)
    qint16 Category = Other;
    qint16 Flags = 0; // stored and copied only

    // Reads the entry in the given form (OldFormat or CurrentFormat). The
    // older form gives the facade category. version is the owner's stream
    // version. A read past the end raises the stream's read error.
    void ReadFromStream(MyMemoryStream &stream, qint16 version, int format);
    // Always the current form.
    void WriteToStream(MyMemoryStream &stream) const;

    // The album's list row: the file name without its folder, then the
    // folder (with its trailing separator), the note and the category text.
    void FillListItem(TListItem &row) const;

    // The registry's names of the categories ("CoverPhoto" ... "Other").
    static const RegistryCodeTable &CategoryCodes();
    // The registry file's Photo element under parent: Category, Note when
    // there is one, and Content, the picture's JPEG bytes in Base64, which
    // jpeg gives for the file name (reduced to the registry's size). False,
    // writing nothing, when jpeg gives no bytes, and for a category the
    // registry does not know (with a warning into warnings).
    bool WriteCertificateXML(XmlNode parent, const std::function<QByteArray(const QString &fileName)> &jpeg,
                             QStringList *warnings) const;

    friend bool operator==(const TPhotoAlbumItem &, const TPhotoAlbumItem &) = default;
};
