/*
 * Stores a photo entry in the building's stream, shows it as a list row and exports it to the
 * certificate XML. The stream holds the note and file name first, then the category and flags,
 * which the older form lacks. The category number links the display text and the registry code.
 */
#include "PhotoAlbumItem.h"

#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "core/Stream.h"
#include "core/XmlNodeHelpers.h"
#include "model/tables/RegistryCodeTable.h"
#include "platform/Xml.h"

#include <algorithm>

void TPhotoAlbumItem::ReadFromStream(MyMemoryStream &stream, qint16 version, int format)
{
    (void)version; // the entry's form is chosen by its chunk, not the owner's version
    stream.ReadString(Note);
    stream.ReadString(FileName);
    // The older form ends after the two strings. Reading on would take bytes that don't belong to
    // the entry, so both fields get fixed values here.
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
    // Without a separator cut is -1, so the whole name becomes the caption and the folder is
    // empty. "..\pics\a.jpg" gives "a.jpg" and "..\pics\".
    row.Caption = FileName.mid(cut + 1);
    row.SubItems = {FileName.left(cut + 1), Note, Tr(QStringLiteral("IDS_PHOTOCATEGORY+%1").arg(Category))};
}

namespace {

// A name's position is its Category number, so the order must stay as it is.
const char *const PhotoCategoryCodes[] = {
    "CoverPhoto",
    "Facade",
    "CharacteristicHeatExchanger",
    "CharacteristicOpeningStructure",
    "HeatGeneratorAndHeatStorageSituation",
    "RenewableEnergyUtilizerSystem",
    "Other",
};

} // namespace

const RegistryCodeTable &TPhotoAlbumItem::CategoryCodes()
{
    static const RegistryCodeTable table{PhotoCategoryCodes};
    return table;
}

bool TPhotoAlbumItem::WriteCertificateXML(XmlNode parent, const std::function<QByteArray(const QString &)> &jpeg,
                                          QStringList *warnings) const
{
    const QString element = QStringLiteral("Category");
    const std::optional<QString> category = CategoryCodes().Code(Category, element, warnings);
    // Both this test and the one for an empty picture come before AddChild, so a false result
    // leaves no half-filled Photo element under parent. Calling an empty jpeg function would
    // throw.
    if (!category || !jpeg)
        return false;
    const QByteArray picture = jpeg(FileName);
    if (picture.isEmpty())
        return false;
    XmlNode photo = parent.AddChild(QStringLiteral("Photo"));
    AddXmlTextChild(photo, element, *category, true);
    AddXmlTextChild(photo, QStringLiteral("Note"), Note, false);
    TMemoryStream content(picture);
    AddXmlBase64Child(photo, QStringLiteral("Content"), content, false);
    return true;
}
