#pragma once

#include "Hydraulic.h"
#include "ProgramHydraulicContext.h"

#include "core/DBItem.h"
#include "core/Stream.h"

#include <QString>

#include <functional>
#include <memory>

class TClipboardStream;
class TDataModuleForm;
class TPrintfStringStream;
struct TListHeaderFormatCol;

// The one character that joins two connection names into the name of a
// section, regulator or limiter, and into loop and path texts: the em dash.
inline constexpr char16_t SectionNameSeparator = u'\u2014';

// The name of an element between two connection points.
QString JoinConnectionNames(const QString &first, const QString &second);
// The two connection names back out of such a name: the text before the
// first separator and the text after it (empty when the name ends in it). A
// name without the separator changes nothing.
void SplitIntoConnectionNames(const QString &name, THydraulic &h);

// The stored pipe sections and differential-pressure regulators of the
// project that join the same two points, in either direction, as an element
// of that name in that group of the item type (51 or 57) would: the edges
// the network graph would find between them. The points' names are formed
// as the graph forms them (each item's path macros expanded with its own
// group's path) and compared as it compares them (folded with
// convertPointNames). The entry stored under ownName in the same group (the
// element being renamed) is not counted, nor an entry whose name joins no
// two points. Empty for a name that joins no two points itself.
QList<Reference> ElementsBetweenSamePoints(const TDataModuleForm &project, qint16 itemType, qint32 group,
                                           const QString &name, bool convertPointNames,
                                           const QString &ownName = QString());

// Two items' headers are equal: name, ID, path, group, flags, spare text and
// ZEZI.
bool SameItemHeader(const DBItem &a, const DBItem &b);

// An element dialog edits a copy of the item, which takes the copy over only
// when the user confirms it: Cancel leaves the item exactly as it was.
// Outside a network calculation the connection names follow the item's name
// first.
template <class T>
bool ModifyCopy(T &item, qint16 itemCode, QObject *owner)
{
    if (!ProgramHydraulicContext().NetworkOpen)
        item.ResolveNameMacros();
    T copy(item);
    if (!RunItemDialog(itemCode, copy, owner))
        return false;
    item = copy;
    return true;
}

// The start of an element record: version 0 (the clipboard) is the current
// one, an older one switches the stream to the old string form; false after
// the version message for one outside the range.
bool BeginElementRecord(MyMemoryStream &stream, qint16 &version, qint16 first, qint16 current,
                        const QString &className);
void ReadZeziChunk(DBItem &item, MyMemoryStream &stream);
// The hydraulic record's version inside a regulator's or limiter's record of
// versions 50 to 53: 256, 257, 258, 260.
qint16 RegulatingHydraulicVersion(qint16 version);
// The ZEZI chunk under that tag, only when the item has one.
void WriteZeziChunk(const DBItem &item, MyMemoryStream &stream, qint16 tag);

// An element between two connection points with hydraulic data: a pipe
// section, a regulator or a limiter. Its name is the two connection names
// joined by the separator. Its record: chunk 1 its own fields, chunk 2 with
// the length 0 followed by the hydraulic record, chunk 3 ZEZI.
class THydraulicElement : public DBItem {
public:
    THydraulic Hydraulic;

    bool Load(MyMemoryStream &stream, qint16 version) override;
    bool Save(MyMemoryStream &stream, bool writeVersion) override;
    void FillListItem(TListItem &row, const TListHeaderFormat *format) override;
    void SetNetworkNames(const QString &fullPath, const QString &path) override;
    void CollectUsedMaterials(TUsedMaterial &used) override;
    // The two connection names out of the item's name.
    void ResolveNameMacros() override;
    HydraulicData *GetHydraulic() override { return &Hydraulic; }

    // Column 0 the name, every other one the hydraulic data's.
    QString GetColumnText(const TListHeaderFormatCol &column, const HydraulicCalcContext &context);
    // The name the element is shown by: its list's name cell, the caption
    // of its edge in the network graph and the name in its dialog's title.
    // Regulators and limiters translate theirs.
    virtual QString ListName() const;

protected:
    explicit THydraulicElement(qint32 kind) { Hydraulic.Kind = kind; }
    THydraulicElement(const THydraulicElement &) = default;
    THydraulicElement &operator=(const THydraulicElement &) = default;

    struct RecordForm {
        qint16 FirstVersion;
        qint16 CurrentVersion;
        const char *ClassName;
    };
    virtual RecordForm Form() const = 0;
    // The hydraulic record's version inside a record of that version.
    virtual qint16 HydraulicVersion(qint16 version) const = 0;
    virtual void ReadFields(MyMemoryStream &stream, qint16 version) = 0;
    virtual void WriteFields(MyMemoryStream &stream) const = 0;
    // The item name the connection names' macros expand with.
    virtual QString MacroItemName() const;
};

// The parts of an element's clipboard copy in their order: the description
// as plain text, the XML element, the RTF header (once for a copy of
// several items) and the RTF description, the spreadsheet's title and header
// rows (once too) and the element's row. The item adds its native form.
struct ElementCopy {
    QString RtfTemplate;
    // The language key of the title and header cells, without the number.
    QString TitleKey;
    int HeaderCells = 0;
    std::function<void(TPrintfStringStream &stream, bool rtf)> Describe;
    // Cells after the header's own (none when empty).
    std::function<void()> MoreHeader;
    // The row's cells; false when they have ended the row themselves.
    std::function<bool()> Row;
};
void WriteElementCopy(DBItem &item, TClipboardStream &clip, const ElementCopy &copy);

// Brings the stored items of one type up to date after the conversion of an
// old project: each live item is loaded, given its new name by rename,
// stored again and its entry renamed. An item whose record cannot be read is
// left as it is stored.
void RenameStoredItems(TDataModuleForm &container, qint16 itemCode, const std::function<DBItem *()> &make,
                       const std::function<void(DBItem &)> &rename);

// The header of an element's description: the name through the free-text
// translation, as report line base + 0.
void WriteElementTitle(TPrintfStringStream &stream, int base, const QString &name);

// The hydraulic record version a consumer's or heat changer's class version
// selects: class versions 50 to 54 read hydraulic versions 256 to 260.
qint16 HydraulicVersionOfElement(qint16 classVersion);

// A chunk written empty whose data follows it outside its length (the
// element's hydraulic data); readers take it with ChunkReader::BodyFollows.
void WriteEmptyChunk(MyMemoryStream &stream, qint16 tag);

// One value read from a stream and returned (a read past the end raises the
// stream's read error). Inline: a record reads dozens of numbers.
inline float ReadFloatValue(MyMemoryStream &stream)
{
    float v = 0;
    StreamReadFloat(stream, v);
    return v;
}
inline qint16 ReadShortValue(MyMemoryStream &stream)
{
    qint16 v = 0;
    StreamReadShort(stream, v);
    return v;
}
QString ReadTextValue(MyMemoryStream &stream);

// The paste of an element: the clipboard's native part is read into a copy,
// which replaces the element only when its whole record was read. A paste
// that fails leaves the element as it was and answers false.
template <class Element>
bool PasteWholeElement(Element &element, TClipboardStream &clip)
{
    Element pasted;
    pasted.Assign(element);
    if (!pasted.DBItem::PasteFromClipboard(clip))
        return false;
    element.Assign(pasted);
    return true;
}
