#pragma once

#include <QString>

#include <vector>

class TDataModuleForm;
class TProjektOptions;

// A size stored in the project that the device database's catalogue has no
// entry for: a network element's pipe DN, its pipe's chosen or recommended
// size, a connection's size given as a DN, a heat exchanger's expansion
// vessel's size, or the smallest pipe size of the project options. The
// catalogue is a database of its own that the user edits, so such a size is
// no damage of the file: it is input that does not hold together with the
// catalogue, told from the opening on.
struct StoredSizeGap {
    // The container type code of the item, its group, name and group path;
    // the options' entries name the options' page (ItemType 1, group 0).
    qint16 ItemType = 0;
    qint32 GroupID = 0;
    QString Name;
    QString Path;
    // The field, its value and the sizes the catalogue has there, as one
    // line of the error list.
    QString Text;
};

// Every stored size of the project's network elements (pipe sections,
// consumers, both sides of the heat changers, floor-heating and one-pipe
// rounds, pressure regulators) and of the options that the program's device
// database lacks: a pipe's DN and chosen or recommended size against its
// pipe type's sizes (the catalogue's pipe DNs where its type is not in the
// catalogue), a connection's DN and the options' smallest pipe sizes
// against the DNs of the catalogue's pipes, a heat exchanger's vessel's
// chosen and recommended sizes against its tank type's. None without a
// device database.
std::vector<StoredSizeGap> FindStoredSizeGaps(TDataModuleForm &project, const TProjektOptions *options);
