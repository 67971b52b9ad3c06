#pragma once

#include "HydraulicCalc.h"

#include "core/DBItem.h"

#include <QString>

#include <functional>

class MyMemoryStream;
class TClipboardStream;
class TListHeaderFormat;
class TListHeaderFormatCol;
struct TListItem;

// What the project items of a network (consumers, heat changers and the
// other elements) share: their calculation context, their record layout and
// their list rows.

// The running program's element calculation context: the open project's
// options and whether (and in which mode) a network calculation is open.
// Only for the commands that start an element calculation (a list row, a
// clipboard copy, a bulk change, an import); calculations take the context
// they are given.
HydraulicCalcContext &ProgramHydraulicContext();

// The hydraulic record version an element's class version selects: class
// versions 50 to 54 read hydraulic versions 256 to 260.
qint16 HydraulicVersionOfElement(qint16 classVersion);

// A chunk written empty whose data follows it outside its length (the
// element's hydraulic data); readers take it with ChunkReader::DataFollows.
void WriteEmptyChunk(MyMemoryStream &stream, qint16 tag);

// The row of a list: the first shown column of the format is the caption,
// every later shown one a sub-item; nothing without a format.
void FillListRow(TListItem &row, const TListHeaderFormat *format,
                 const std::function<QString(const TListHeaderFormatCol &column)> &text);

// One value read from a stream and returned (a read past the end raises the
// stream's read error).
float ReadFloatValue(MyMemoryStream &stream);
qint16 ReadShortValue(MyMemoryStream &stream);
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
