#pragma once

#include <QString>
#include <QtGlobal>

class MyMemoryStream;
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

    friend bool operator==(const TPhotoAlbumItem &, const TPhotoAlbumItem &) = default;
};
