#pragma once

#include "ConnectionPoint.h"
#include "ExpansionTank.h"
#include "HydraulicSizing.h"
#include "NetworkGraf.h"

#include "storage/HydraulicOptions.h"

#include <QStringList>

#include <array>
#include <vector>

class MyMemoryStream;
class TDataModuleForm;
class THeatChanger;
class TPrintfStringStream;
class TUsedMaterial;

// The project record of the network list: type 60 "Network" in the root group.
constexpr qint16 NetworkListItemCode = 60;

// The report lines of a network block, 3840 to 3848.
enum NetworkReportEntries { NetworkReportBase = 3840 };

// One hydraulic network: its two connection points, the medium, the pressure
// available at the connection, the expansion vessel and the results; while a
// calculation runs, its graph and the secondary networks behind its heat
// changers. A primary network is kept in the project's network list; a
// secondary network is derived from its heat changer and writes its results
// back there.
//
// A network is copied by value. Parent points at the network that made this
// one; every copy and move of a network points its secondary networks at
// itself, so no Parent outlives the network it names.
class TNetwork {
public:
    static constexpr qint16 CurrentVersion = 53;
    static constexpr qint16 FirstVersion = 50;

    // How the last calculation ended.
    enum class CalculationState {
        NotCalculated,
        Calculated,
        // The graph build raised the error level: nothing is calculated.
        StructuralErrors,
        // The pressure distribution came to no end.
        NotConverged,
        // The network's medium cannot be calculated with.
        MediumUnusable,
        // A room's radiator gives no heat at the network's temperatures.
        EmitterUnusable,
        Cancelled,
    };

    TNetwork();
    TNetwork(const TNetwork &other);
    TNetwork(TNetwork &&other) noexcept;
    TNetwork &operator=(const TNetwork &other) { return Assign(other); }
    TNetwork &operator=(TNetwork &&other) noexcept;
    ~TNetwork();

    QString Name;
    std::array<TConnectionPoint, 2> ConnectionPoint;
    QStringList DisabledConnectionName;
    float AvailablePressure = 0;
    TNetwork *Parent = nullptr;
    TMedium Medium;
    qint16 StreamIndex = 0;
    float TotalPower = 0;
    float PressureRequest = 0;
    float TotalVolume = 0;
    float CalculatedBackwardTemperature = 0;
    float ConnectionKv = 0;
    float CalculatedPressureRequest = 0;
    TExpansionTank ExpansionTank;
    float WaterContent = 0;
    QString ZEZI;
    qint32 HeatChangerGroup = -1;
    QString HeatChangerName;
    qint16 ListIndex = -1;
    TNetworkGraf Graf;
    std::vector<TNetwork> SubNetworks;
    std::vector<TSectionOpt> OptimisedSections;
    std::vector<TSectionOpt> NarrowedSections;
    CalculationState LastCalculation = CalculationState::NotCalculated;

    // Everything but the section lists; the sub-networks are re-pointed at
    // this network.
    TNetwork &Assign(const TNetwork &other);
    bool IsPrimary() const { return HeatChangerName.isEmpty(); }

    qint32 GetSubNetworkCount() const { return qint32(SubNetworks.size()); }
    TNetwork &GetSubNetwork(qint32 i) { return SubNetworks[size_t(i)]; }

    // The stored forms.
    bool ReadFromStream(MyMemoryStream &stream, qint16 version);
    void WriteToStream(MyMemoryStream &stream) const;
    // Unchanged when the project holds no list; false after a read error.
    static bool LoadList(TDataModuleForm &container, std::vector<TNetwork> &list);
    // The list record's reader and writer on its bytes: ReadList raises the
    // read error with the offset, or answers false after the version
    // message; ListRecord writes the primary networks.
    static bool ReadList(MyMemoryStream &stream, std::vector<TNetwork> &list, qint16 &version);
    static QByteArray ListRecord(const std::vector<TNetwork> &list);
    // The check of the list record at opening: read whole, and written back
    // the same where it is of the version written today; a record of an
    // older version read by that version's reader to its last byte. The
    // problem, or an empty text; raises the read error with the offset.
    // Every network's values lie within their ranges.
    static QString CheckListRecord(const QByteArray &bytes);
    // The primary networks of the list, numbered anew; false when it cannot
    // be written (the record then stays as it was), with the reason naming
    // the network that could not be written when one is asked for.
    static bool SaveList(TDataModuleForm &container, std::vector<TNetwork> &list, QString *reason = nullptr);
    void WriteXML(XmlNode parent) const;
    bool ReadXML(const XmlNode &node);

    // The secondary side of a heat changer as a network, and back.
    void AddSecondaryNetwork(THeatChanger &changer, qint32 group, const QString &name, int mode);
    void LoadFromHeatChanger(const THeatChanger &changer, int mode);
    void CoupleHeatChanger(THeatChanger &changer, int mode) const;
    // Null for a secondary network whose heat changer is not in the graph or
    // has no vessel of its own.
    TExpansionTank *GetExpansionTank(const GraphItemList &items);
    void AddUsedMaterials(const GraphItemList &items, TUsedMaterial &list);
    void WriteRTFReport(const GraphItemList &items, TPrintfStringStream &stream);

    // The calculation. Prepare builds the graph (a primary network, parent
    // null, first empties the calculation's items and checker); false when
    // it found structural errors.
    bool Prepare(HydraulicCalcContext &context, TNetwork *parent);
    // False when a structural error stands, the distribution came to no end
    // or the user cancelled: nothing of it is to be stored then.
    bool Calculate(HydraulicCalcContext &context);
    // Writes the results into the project in one change session (the open
    // one, when the caller has one); false, with the reason shown and the
    // project unchanged, when the last calculation did not succeed or a
    // record cannot be written.
    bool StoreResults(HydraulicCalcContext &context);
    void AddSubNetwork(TNetwork &&secondary);
    void RefreshSecondaryNetworks(HydraulicCalcContext &context);
    float ConnectionValveLoss() const;
    // The pressure difference between two named nodes at the pressure the
    // network gets at its connection.
    float GetPressureDifference(HydraulicCalcContext &context, const QString &name1, const QString &name2);
    // Directions: 0 forwards, 1 backwards, 2 forwards then back, 3 backwards
    // then forth.
    void Optimise(HydraulicCalcContext &context, int direction, bool stepBacksAllowed,
                  const OptimiserFactors &factors = {});

    // The indices into SubNetworks from the primary network down to this one.
    std::vector<int> SubNetworkPath() const;
    // The network a record reference names, from this primary network down;
    // null when there is none.
    TNetwork *FindRecordNetwork(const NetworkRecordRef &record);

private:
    void RelinkSubNetworks();
    // The stored fields (everything but the graph, the sub-networks and the
    // section lists).
    void AssignSettings(const TNetwork &other);
    CalculationState CalculateSteps(HydraulicCalcContext &context);
    float ConnectionPressure(float request) const;
};

// Adds the network block's templates to the string table.
void RegisterNetworkReportTexts();
