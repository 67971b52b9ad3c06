#include "PhotoAlbumItem.h"

#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "core/Stream.h"

#include <algorithm>

void TPhotoAlbumItem::ReadFromStream(MyMemoryStream &stream, qint16 version, int format)
{
    (void)version; // the entry's form is chosen by its chunk, not the owner's version
    stream.ReadString(Note);
    stream.ReadString(FileName);
    if (format == OldFormat) {
        Category = Facade;
        Flags = 0;
        return;
    }
    StreamReadShort(stream, Category);
    StreamReadShort(stream, Flags);
}

void TPhotoAlbumItem::WriteToStream(MyMemoryStream &stream) const
{
    stream.WriteString(Note);
    stream.WriteString(FileName);
    StreamWriteShort(stream, Category);
    StreamWriteShort(stream, Flags);
}

void TPhotoAlbumItem::FillListItem(TListItem &row) const
{
    // Stored names come with backslashes, names chosen here with slashes.
    const qsizetype cut = std::max(FileName.lastIndexOf(QLatin1Char('\\')), FileName.lastIndexOf(QLatin1Char('/')));
    row.Caption = FileName.mid(cut + 1);
    row.SubItems = {FileName.left(cut + 1), Note, Tr(QStringLiteral("IDS_PHOTOCATEGORY+%1").arg(Category))};
}
