#pragma once

#include "Exception.h"

#include <utility>

// Runs the reader of one record of a file: a read error it raises goes on
// naming the record and the file besides the offset its stream gave it.
template <typename F>
decltype(auto) ReadRecord(const QString &file, const QString &record, F &&read)
{
    try {
        return std::forward<F>(read)();
    } catch (Exception &e) {
        e.AddRecord(record).SetFile(file);
        throw;
    }
}
