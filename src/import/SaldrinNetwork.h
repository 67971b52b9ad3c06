#pragma once

#include "SaldrinConversion.h"

#include "hydraulics/network/HydraulicSaldrin.h"

#include <QString>

#include <functional>
#include <set>
#include <vector>

class Radiator;
class TDataModuleForm;
class TStream;

// The import's conversion list and substitutes as the element readers see
// them: names found are listed in items; names are looked up in the map
// (none: nothing is found).
class SaldrinNameList : public SaldrinNames {
public:
    SaldrinNameList(SaldrinDeviceList &items, const SaldrinSubstitutionMap *map) : m_items(items), m_map(map) {}
    void Add(qint32 code, const QString &name) override { AddSaldrinDeviceName(m_items, code, name); }
    bool Find(const QString &name, QString &before, QString &after) const override;

private:
    SaldrinDeviceList &m_items;
    const SaldrinSubstitutionMap *m_map;
};

// The hydraulic block that follows a two-pipe radiator record. Kept, it goes
// into the radiator and its pipe, valve and resistances are listed in names;
// otherwise it is read and dropped, so that the next record is in step. The
// version is the radiator file's version code.
void ReadSaldrinRadiatorHydraulics(TStream &stream, Radiator &radiator, SaldrinDeviceList &names, qint16 version,
                                   bool keep);
// The substitutes given to the hydraulic data of a radiator read so.
void ApplySaldrinRadiatorSubstitutes(Radiator &radiator, const SaldrinSubstitutionMap &map);

// One element file of the network parts (one-pipe rounds, floor-heating
// circuits, heat exchangers and cartridges, network elements): the part,
// the sibling's extension and its reader.
struct SaldrinNetworkFile {
    int Part;
    const char *Extension;
    std::function<SaldrinStoreResult(TStream &, SaldrinReadContext &)> Read;
};
// The files of the chosen parts, in the order they are read: floor-heating
// circuits, one-pipe rounds, heat exchangers, network elements.
std::vector<SaldrinNetworkFile> SaldrinNetworkFiles(const std::set<int> &parts);

// The identifier of the first room of the name in the project; -1 for none.
qint32 SaldrinRoomID(TDataModuleForm &project, const QString &name);
