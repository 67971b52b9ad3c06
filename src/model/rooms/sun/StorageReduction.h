#pragma once

#include <QString>

#include <array>

// The coefficients that turn a glazed boundary's hourly solar gain into the
// room's load after the storage of its structures. Row index: 2 for the heavy
// wall-mass class, plus 1 for the second shading list. The table is data: the
// program's own comes from resources/rooms/StorageReduction.xml (its comment
// says how the values were made); a replacement of the same shape can be
// loaded in its place.
struct StorageReductionRow {
    double c1 = 0; // on the weighted swing
    double c2 = 0; // on the hour's own gain
    double c3 = 0; // on the day's sum
};

using StorageReductionTable = std::array<StorageReductionRow, 4>;

// The program's own table (read once from the built-in resource).
const StorageReductionTable &BuiltinStorageReduction();
// The table in force: the built-in one unless another was installed.
const StorageReductionTable &CurrentStorageReduction();
// Installs a table for the running program.
void SetStorageReduction(const StorageReductionTable &table);
// Reads a table from the XML form of the resource: root "StorageReduction",
// four "Row" elements with "Index" 0-3 and numeric "c1", "c2", "c3". Throws
// Exception naming the file and what is wrong; every row must be there once.
StorageReductionTable ReadStorageReduction(const QByteArray &bytes, const QString &fileName);
StorageReductionTable LoadStorageReductionFile(const QString &fileName);
