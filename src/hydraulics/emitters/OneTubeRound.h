#pragma once

#include "OneTubeRadiator.h"

#include "core/CheckerItems.h"
#include "core/DBItem.h"
#include "core/GraphConsumerItem.h"
#include "hydraulics/network/Hydraulic.h"

#include <QStringList>

#include <functional>
#include <vector>

class TPrintfStringStream;
class TProjektOptions;

// The string-table entries of the round's summary block: plain 3200 to 3202,
// RTF 3210 to 3212.
enum OneTubeRoundReportEntries { OneTubeRoundReportPlain = 3200, OneTubeRoundReportRtf = 3210 };

// The design temperature of a room by its identifier; 0 when unknown.
using OneTubeRoomTemperatures = std::function<float(qint32 roomID)>;
// Installs where the rounds take their rooms' temperatures from (the
// consistency checker); without it the radiators keep their stored ones.
void SetOneTubeRoomTemperatures(OneTubeRoomTemperatures lookup);

// A one-pipe round: radiators in loop order on one pipe, each taking a share
// of the loop's flow through its connection, so that the water cools along
// the loop. One consumer of the heating network through its hydraulic data
// (kind 2).
class OneTubeRound : public DBItem, public GraphConsumerItem, public CheckerOneTubeRound {
public:
    static constexpr qint16 CurrentVersion = 55;
    static constexpr qint16 FirstVersion = 50;
    // Flags bit 0: the mass flow is given (the return temperature follows);
    // clear: the return temperature is given. Bit 1: the loop runs from the
    // last radiator of the list to the first.
    static constexpr qint16 VolumeGiven = 1;
    static constexpr qint16 Reverse = 2;
    // The loop is walked again while its outlet and return temperatures
    // differ by more than this, at most MaxPasses times.
    static constexpr float PassTolerance = 0.01f;
    static constexpr int MaxPasses = 4;

    explicit OneTubeRound(const TProjektOptions *options = nullptr);

    qint16 Flags = 0;
    std::vector<OneTubeRadiator> Radiators;
    THydraulic Hydraulic;

    // Results of the last calculation, not stored: the passes it took, and
    // the warnings of loops and connection splits that stopped at their
    // pass limit without settling.
    int Passes = 0;
    QStringList CalcWarnings;

    OneTubeRound &Assign(const OneTubeRound &other);

    // The round calculation; false when it cannot be done (no power, no
    // given flow, temperatures less than 0.05 K apart, a radiator that
    // cannot be calculated). The outcome is noted in the program's list of
    // failed calculations, with the warnings of a loop that did not settle.
    bool Calculate(HydraulicCalcContext &context, const OneTubeRoomTemperatures &rooms, bool nearest);
    bool Calculate() override;
    // The radiators' catalogue water content, litres.
    float GetWaterVolume() const;
    void SumSurfaceAndVolume(float &surface, float &volume) const;
    void SwapRadiators(int i, int j);
    void DeleteRadiator(int i);
    // The children of a "Kalvend32OneTubeRound" element.
    static bool ReadXML(OneTubeRound &round, const XmlNode &element, QString &path);

    bool Load(MyMemoryStream &stream, qint16 version) override;
    bool Save(MyMemoryStream &stream, bool writeVersion) override;
    // The round's dialog on a copy, which the round takes over on OK only.
    bool Modify(QObject *owner) override;
    void FillListItem(TListItem &row, const TListHeaderFormat *format) override;
    bool CopyToClipboard(TClipboardStream &clip, QObject *owner) override;
    // The description block of the round report: the name becomes its
    // dictionary translation, then the name, output, flow and medium as RTF.
    void WriteRTF(TPrintfStringStream &stream);
    // The round is replaced only when the whole record was read.
    bool PasteFromClipboard(TClipboardStream &clip) override;
    void SetNetworkNames(const QString &fullPath, const QString &path) override;
    void CollectUsedMaterials(TUsedMaterial &used) override;
    void WriteXML(XmlNode parent, const QString &path) override;
    bool ReadXML(XmlNode node, QString &path) override;
    HydraulicData *GetHydraulic() override { return &Hydraulic; }
    bool ChangeHydraulics(const HydraulicChangeRules &rules, int flags, int replace) override;
    bool GeneralChange(const QList<GeneralChangeItem> &changes) override;
    bool RemapIDs(const std::map<qint32, qint32> &ids) override;

    // In a heating network: one record.
    int GraphConsumerCount(int mode) override { return (mode & 1) == 0 && Hydraulic.Modes[0].Active ? 1 : 0; }
    THydraulic *GraphConsumerHydraulic(int k) override { return k == 0 ? &Hydraulic : nullptr; }
    double GraphConsumerWaterContent(int k) const override { return k == 0 ? GetWaterVolume() : 0.0; }
    void CollectGraphConsumerMaterials(int, TUsedMaterial &list) override { CollectUsedMaterials(list); }
    bool ModifyGraphConsumer(int, QObject *owner) override { return Modify(owner); }

    // The consistency checker's entries of the radiators.
    void RegisterRadiators(CheckerRegistry &checker, const QString &path) override;

private:
    bool RunCalculation(HydraulicCalcContext &context, const OneTubeRoomTemperatures &rooms, bool nearest);
    void WriteSummary(TPrintfStringStream &stream, bool rtf, const QString &name);
};

// The round's kind, its report texts and the emitters' hooks: the radiators'
// hydraulic data and the rooms' radiator calculation.
void RegisterEmitters();
