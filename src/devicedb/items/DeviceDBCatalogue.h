#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class DeviceDBItem;
class TDeviceDataModuleForm;

// A new empty item of the type (pipe, medium, valve, radiator); null for the
// kinds this program does not hold yet.
std::unique_ptr<DeviceDBItem> CreateDeviceDBItem(int type, const QString &name = QString(),
                                                 const QString &path = QString());

struct CatalogueLoadResult {
    int Items = 0;
    // One line per source or item that could not be loaded, with its file.
    QStringList Problems;
    // Items of kinds this program does not hold, passed over.
    QStringList Skipped;
    bool Ok() const { return Problems.isEmpty(); }
};

// Loads catalogue sources into the store, in order: an ".xml" name is a
// catalogue XML document, any other a text catalogue. A DBInclude of an XML
// document appends its file (relative to the including file) to the list;
// a file already loaded in the run is not loaded again. Each item is checked
// (its values and check code) before it is stored, overwriting an item of the
// same type and name; an item that fails is reported and the rest goes on.
CatalogueLoadResult LoadCatalogueSources(TDeviceDataModuleForm &store, const QStringList &files);
