#pragma once

#include "Hydraulic.h"

#include "core/DBItem.h"

#include <QString>

#include <functional>
#include <memory>

class TDataModuleForm;
class TPrintfStringStream;

// The one character that joins two connection names into the name of a
// section, regulator or limiter, and into loop and path texts: the em dash.
inline constexpr char16_t SectionNameSeparator = u'\u2014';

// The name of an element between two connection points.
QString JoinConnectionNames(const QString &first, const QString &second);
// The two connection names back out of such a name: the text before the
// first separator and the text after it (empty when the name ends in it). A
// name without the separator changes nothing.
void SplitIntoConnectionNames(const QString &name, THydraulic &h);

// Two items' headers are equal: name, ID, path, group, flags, spare text and
// ZEZI.
bool SameItemHeader(const DBItem &a, const DBItem &b);

// An element dialog edits a copy of the item, which takes the copy over only
// when the user confirms it: Cancel leaves the item exactly as it was.
template <class T>
bool ModifyCopy(T &item, qint16 itemCode, QObject *owner)
{
    T copy(item);
    if (!RunItemDialog(itemCode, copy, owner))
        return false;
    item = copy;
    return true;
}

// Brings the stored items of one type up to date after the conversion of an
// old project: each live item is loaded, given its new name by rename,
// stored again and its entry renamed. An item whose record cannot be read is
// left as it is stored.
void RenameStoredItems(TDataModuleForm &container, qint16 itemCode, const std::function<DBItem *()> &make,
                       const std::function<void(DBItem &)> &rename);

// The header of an element's description: the name through the free-text
// translation, as report line base + 0.
void WriteElementTitle(TPrintfStringStream &stream, int base, const QString &name);
