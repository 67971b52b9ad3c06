#pragma once

#include "ExpansionTank.h"
#include "Hydraulic.h"
#include "HydraulicCalc.h"

#include "core/GraphConsumerItem.h"

#include "core/DBItem.h"

#include <QString>

#include <array>

struct TListHeaderFormatCol;
class TPrintfStringStream;
class TProjektOptions;

// The string-table entries of the heat changer's report lines: plain 3300 to
// 3309, RTF 3315 to 3324.
enum HeatChangerReportEntries { HeatChangerReportPlain = 3300, HeatChangerReportRtf = 3315 };

// The element that joins two networks: on its primary side a consumer of the
// feeding network (kind 4), on its secondary side the source of a secondary
// network (kind 5), with its own pressure drop and, when it separates the
// secondary water, the vessel of the secondary network.
class THeatChanger : public DBItem, public GraphConsumerItem {
public:
    static constexpr qint16 CurrentVersion = 54;
    static constexpr qint16 FirstVersion = 50;
    enum SubTypes : qint16 { HeatExchanger = 0, HeatingCartridge = 1, MixingValve1 = 2, MixingValve2 = 3 };

    // Per mode (0 heating, 1 cooling): the kv of the secondary passage
    // (m³/h) and the pressure the secondary network needs from it (Pa).
    struct ModeValues {
        float kv = 0;
        float NetworkPressureRequest = 0;
        friend bool operator==(const ModeValues &, const ModeValues &) = default;
    };

    // The kind-4 and kind-5 defaults of the project options (the built-in
    // defaults without options).
    explicit THeatChanger(const TProjektOptions *options = nullptr);

    qint16 SubType = HeatExchanger;
    THydraulic Primer;
    THydraulic Secunder;
    std::array<ModeValues, 2> Modes;
    // Sized with the secondary heating medium (Secunder.Modes[0].Medium).
    TExpansionTank ExpansionTank;

    // A heating cartridge has no primary hydraulic side that counts.
    bool UsesPrimarySide() const { return SubType != HeatingCartridge; }
    // A heat exchanger and a heating cartridge separate the secondary water.
    bool HasOwnTank() const { return SubType == HeatExchanger || SubType == HeatingCartridge; }
    // The secondary water that counts to the primary network (mixing valves).
    float GetMixingVolume() const;

    THeatChanger &Assign(const THeatChanger &other);

    // The secondary media, the pressure drop of the secondary passage per
    // mode, the network pressure requests, both sides' active flags, the
    // primary media and the vessel. False when a medium cannot be calculated
    // with: its pressure drop is 0 and the side's medium error bit is set.
    bool CalculateFlow(HydraulicCalcContext &context);
    // The checker entries of both sides' error bits (a medium that cannot be
    // calculated with among them), primary side first.
    QList<HydraulicErrorEntry> ReportErrors(const HydraulicCalcContext &context) const;

    // Column 0 is the name, 1 the primary power; the others are primary
    // hydraulic columns, empty for a heating cartridge.
    QString GetColumnText(const TListHeaderFormatCol &column, const HydraulicCalcContext &context);
    void WritePrimaryBlock(TPrintfStringStream &stream, bool rtf);
    void WriteSecondaryBlock(TPrintfStringStream &stream, bool rtf);
    // The RTF primary block of a report; the stream escapes the name itself.
    void WriteRTFEscaped(TPrintfStringStream &stream);
    // The secondary RTF block, the stream then at its start.
    void WriteSecondaryRTF(TPrintfStringStream &stream);
    // The children of a "Kalvend32HeatChanger" element; 1.
    static int ReadXML(THeatChanger &changer, const XmlNode &element, QString &path);

    bool Load(MyMemoryStream &stream, qint16 version) override;
    bool Save(MyMemoryStream &stream, bool writeVersion) override;
    bool Modify(QObject *owner) override;
    void FillListItem(TListItem &row, const TListHeaderFormat *format) override;
    bool CopyToClipboard(TClipboardStream &clip, QObject *owner) override;
    // The item is replaced only when the whole record was read: a paste that
    // fails leaves it as it was and answers false.
    bool PasteFromClipboard(TClipboardStream &clip) override;
    void SetNetworkNames(const QString &fullPath, const QString &path) override;
    void WriteXML(XmlNode parent, const QString &path) override;
    bool ReadXML(XmlNode node, QString &path) override;
    // The primary side's materials (none for a heating cartridge) and the
    // vessel's (none for a mixing valve).
    void CollectUsedMaterials(TUsedMaterial &used) override;
    // Every operation on the element's hydraulic data reaches the primary
    // side only.
    HydraulicData *GetHydraulic() override { return &Primer; }

    // In a network its primary side is one consumer record; a heating
    // cartridge's is none.
    int GraphConsumerCount(int) override { return UsesPrimarySide() ? 1 : 0; }
    THydraulic *GraphConsumerHydraulic(int k) override { return k == 0 ? &Primer : nullptr; }
    void CollectGraphConsumerMaterials(int, TUsedMaterial &list) override { CollectUsedMaterials(list); }
    bool ModifyGraphConsumer(int, QObject *owner) override { return Modify(owner); }
};

// Adds the report templates of the heat changer to the string table.
void RegisterHeatChangerReportTexts();
