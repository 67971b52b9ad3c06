#pragma once

#include "core/DBItem.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>

// One kind of stored item in the native project XML.
struct ProjectItemKind {
    const char *XmlElement;
    qint16 GroupType;
    qint16 ItemType;
    // The item factory's type; FactoryType::None for the kinds made by a
    // maker of their own (RegisterProjectItemMaker).
    qint16 FactoryType;
    // Recalculated after an import (and rooms also before each is written).
    bool Recalculated;
    // The kind's calculation; null for the kinds not recalculated.
    void (*Recalculate)(DBItem &item);
    // After an import of the user, every stored item of the kind translates
    // the identifiers it holds of other items (a building its energy
    // systems'); null for the kinds that hold none.
    void (*RemapAfterImport)(DBItem &item, const std::map<qint32, qint32> &ids);
    // Recalculated before it is written (rooms).
    bool CalculatedBeforeExport;
    // What the item's element leaves out or does not carry because it was
    // not computed (a building's figures of a sum that lacks a part, its
    // certification units' of theirs), a line for each naming what and what
    // it lacks; none when nothing is left out. Null for the kinds whose
    // elements leave nothing out.
    QStringList (*FiguresLeftOut)(const DBItem &item) = nullptr;
    // The element carries what the user gave beside what its calculation
    // derives (the network's consumers and heat exchangers): a value of the
    // file that the calculation after an import changes is named in the
    // import's report. The other recalculated kinds carry results only.
    bool TellsRecalculatedValues = false;
};

// The fifteen kinds in the order of the file: structures, rooms, buildings,
// rounds, the network elements and the templates.
const ProjectItemKind *ProjectItemKinds(int *count);
const ProjectItemKind *FindProjectItemKind(const QString &xmlElement);

// A new empty item of the kind; null when the program holds no class for it
// (yet).
std::unique_ptr<DBItem> CreateProjectItem(const ProjectItemKind &kind);

// The makers of the kinds without a factory type, by item type.
void RegisterProjectItemMaker(qint16 itemType, DBItemMaker maker);
