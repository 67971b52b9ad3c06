#pragma once

#include <QString>

#include <vector>

// One line of a bill of materials: a product with its quantity.
class TUsedMaterialItem {
public:
    TUsedMaterialItem() = default;
    // The device-database item type (3 pipe, 4 valve, ...), the product's
    // full name with its size, the catalogue item it belongs to, how many
    // pieces, metres or square metres, and the unit text.
    TUsedMaterialItem(qint32 type, const QString &name, const QString &catalogueName, float quantity,
                      const QString &unit);

    qint32 Type = 0;
    QString Name;
    QString CatalogueName;
    // The cost-estimate code; "@" in front names a piece list.
    QString EstimateCode;
    float Quantity = 0;
    QString Unit;
    bool Selected = false;

    void SetEstimateCode(const QString &code) { EstimateCode = code; }
    // By type, then by name in UTF-16 code units.
    friend bool operator<(const TUsedMaterialItem &a, const TUsedMaterialItem &b);
    friend bool operator==(const TUsedMaterialItem &, const TUsedMaterialItem &) = default;
};

// The bill of materials being collected. A contributor builds a line, adds
// it, and only when it was appended as a new line sets its cost-estimate
// code, so a merged line keeps the code of its first occurrence.
class TUsedMaterial {
public:
    std::vector<TUsedMaterialItem> Items;
    // The output cursor; -1 before the first line.
    qint32 Current = -1;

    // Merges the line into one of the same type and exactly the same name
    // (adding the quantity; the first line's texts stay) and answers false,
    // or appends a copy and answers true.
    bool AddItem(const TUsedMaterialItem &line);
    // The cost-estimate code of the last line; nothing when the bill is empty.
    void SetLastItemEstimateCode(const QString &code);
    // A pipe of the device database with its length in metres (line type 3,
    // unit "m"); nothing for an empty type, a length not above 0 or a pipe the
    // device database does not hold.
    void AddTube(const QString &type, const QString &size, float length);

    qint32 Count() const { return qint32(Items.size()); }
    const TUsedMaterialItem &GetItem(qint32 index) const { return Items[size_t(index)]; }
};
