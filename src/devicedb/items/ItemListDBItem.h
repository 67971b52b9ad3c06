#pragma once

#include "devicedb/core/DeviceDBItem.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// One bill-of-materials line as a piece list hands it on.
struct PieceListLine {
    qint16 Type = 0; // catalogue type of the part
    QString Name;
    QString SizeText;
    float Quantity = 0;
    QString Unit;
    QString EstimateCode;
};

// One part of a piece list.
class ItemListSubItem {
public:
    // 0 when the source named no type, 15 when it named one the keyword
    // table does not hold.
    static constexpr qint16 UnknownType = 15;

    qint16 Type = 0;
    TMultiLanguageStringItem Name;
    float Quantity = 0;
    TMultiLanguageStringItem DimensionString; // empty: pieces
    QString EstimateCode;

    QString TypeKeyword() const;
    static qint16 TypeOfKeyword(const QString &keyword);
    // The line of this part for a bill of materials.
    PieceListLine GetUsedMaterial(const QString &sizeText, const QString &defaultName) const;
};

// A named list of billable parts: a bill-of-materials line whose cost code
// is "@" and the list's name stands for the list's entries.
class ItemListDBItem : public DeviceDBItem {
public:
    static constexpr qint16 ItemType = DeviceDBType::ItemList;
    static constexpr qint16 CurrentVersion = 1;

    ItemListDBItem(const QString &name, const QString &path);

    qint16 Version = CurrentVersion;
    std::vector<ItemListSubItem> Entries;

    void ReadText(TParserStream &parser, qint16 version) override;
    bool ReadXML(XmlPullParser &parser) override;
    void WriteText(TPrintfStringStream &stream) override;
    void WriteXML(TXMLWriter &writer) override;
    int WriteStream(MyMemoryStream &stream) override;
    int ReadStream(MyMemoryStream &stream) override;
    void CollectEstimateCodes(TCalcCollector &collector) const override;
    void AddToDictionary() const override;

    // The line of entry n; none when n is not below the number of entries.
    std::optional<PieceListLine> GetUsedMaterial(int n, const QString &sizeText, const QString &defaultName) const;

    // A fresh piece list of that name from the store, or null.
    static std::unique_ptr<ItemListDBItem> Find(TDeviceDataModuleForm &store, const QString &name);
};

struct PieceListExpansion {
    std::vector<PieceListLine> Lines;
    // One message per piece list met again inside its own expansion.
    QStringList Cycles;
};

// Replaces every line whose cost code begins with "@" and names a piece list
// by the list's entries, their quantities multiplied by the line's, and
// expands entries that name piece lists in turn. A piece list met again
// inside its own expansion (it names itself, or lists name each other) is
// not expanded a second time: that line stays as it is and the chain is
// reported, so the expansion always ends. A code that names no piece list
// leaves its line unchanged.
using PieceListFinder = std::function<std::unique_ptr<ItemListDBItem>(const QString &name)>;
PieceListExpansion ExpandPieceLists(const std::vector<PieceListLine> &lines, const PieceListFinder &find);
PieceListExpansion ExpandPieceLists(const std::vector<PieceListLine> &lines, TDeviceDataModuleForm &store);
