#pragma once

#include "core/DBItem.h"

#include <QChar>
#include <QString>

#include <vector>

class TDataModuleForm;

// One group of the index: its container entry and the names of the groups
// above it, outermost first, joined without a separator.
struct TPathDictionaryItem {
    QString Path;
    Reference Ref;
    bool Resolved = false;

    // The path followed directly by the group's own name.
    QString GetFullPath() const { return Path + Ref.Name; }
};

// All groups of one group code of a container with their paths, worked out
// once, so that many items can be labelled by their group paths without
// walking the container for each.
class TGroupPathDictionary {
public:
    // The groups of the container; empty for null.
    TGroupPathDictionary(const TDataModuleForm *container, qint16 groupCode);

    // The first group whose own ID is the given one, or null.
    const TPathDictionaryItem *FindByObject(qint32 groupID) const;
    // The names of the group and of all groups above it, outermost first,
    // joined by the separator.
    QString PathOf(qint32 groupID, QChar separator) const;

    const std::vector<TPathDictionaryItem> &Items() const { return m_items; }

private:
    void Build(const TDataModuleForm *container, qint16 groupCode);

    std::vector<TPathDictionaryItem> m_items;
};
