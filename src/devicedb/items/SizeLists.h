#pragma once

// What the product lines with a list of named sizes (pipes, valves) do
// alike, and the count-prefixed lists of the stored stream form.

#include "devicedb/core/CalcCollector.h"

#include "core/ItemDictionary.h"
#include "core/Languages.h"
#include "core/Stream.h"
#include "storage/TreeView.h"

#include <QStringList>

#include <utility>
#include <vector>

// A stream list: its length as a short, then each element.
template <class T, class WriteOne>
void WriteStreamList(MyMemoryStream &stream, const std::vector<T> &list, WriteOne writeOne)
{
    StreamWriteShort(stream, qint16(list.size()));
    for (const T &element : list)
        writeOne(element);
}

// Replaces the list by the stream's: the length as a short, then each
// element as readOne reads it into a fresh one.
template <class T, class ReadOne>
void ReadStreamList(MyMemoryStream &stream, std::vector<T> &list, ReadOne readOne)
{
    qint16 count = 0;
    StreamReadShort(stream, count);
    list.clear();
    for (int i = 0; i < count; ++i) {
        T element{};
        readOne(element);
        list.push_back(std::move(element));
    }
}

// The index of the size of that name; -1 when there is none.
template <class Size>
int FindSizeIndex(const std::vector<Size> &sizes, const QString &name)
{
    for (size_t i = 0; i < sizes.size(); ++i)
        if (sizes[i].GetSizeName() == name)
            return int(i);
    return -1;
}

// The item's node with a child for each size.
template <class Size>
void FillSizeTree(TreeView &tree, const QString &itemName, const std::vector<Size> &sizes)
{
    TreeNodeHandle top = tree.AddNode(nullptr, itemName, 0);
    for (const Size &s : sizes)
        tree.AddNode(top, s.GetSizeName(), 0);
}

// Each size's estimate code under the display name fullName gives it.
template <class Size, class FullName>
void CollectSizeEstimateCodes(TCalcCollector &collector, const std::vector<Size> &sizes, FullName fullName)
{
    for (const Size &s : sizes)
        collector.Add(s.EstimateCode, fullName(s.GetSizeName()));
}

// The item name, the name base and each size name; perSize adds what a size
// carries besides.
template <class Size, class PerSize>
void AddSizesToDictionary(const TMultiLanguageStringItem &itemName, const TMultiLanguageStringItem &nameBase,
                          const std::vector<Size> &sizes, PerSize perSize)
{
    ::AddToDictionary(itemName);
    ::AddToDictionary(nameBase);
    for (const Size &s : sizes) {
        ::AddToDictionary(s.SizeName);
        perSize(s);
    }
}

// The size combo's entries: IDS_AUTO first when wanted, then the size names;
// the index of the one to select (the automatic one when none is given),
// else the first entry added, -1 when none was.
template <class Size>
int FillSizeComboEntries(QStringList &entries, const std::vector<Size> &sizes, bool withAuto,
                         const QString &selected)
{
    const int first = int(entries.size());
    const QString autoText = Languages().TextOrKey(QStringLiteral("IDS_AUTO"));
    if (withAuto)
        entries << autoText;
    for (const Size &s : sizes)
        entries << s.GetSizeName();
    const QString wanted = selected.isEmpty() ? autoText : selected;
    for (int i = first; i < entries.size(); ++i)
        if (entries[i] == wanted)
            return i;
    return entries.size() > first ? first : -1;
}
