#pragma once

#include "Hydraulic.h"
#include "HydraulicCalc.h"

#include "core/GraphConsumerItem.h"

#include "core/DBItem.h"

#include <QString>

struct TListHeaderFormatCol;
class TPrintfStringStream;
class TProjektOptions;

// The string-table entries of the consumer's report lines: plain 3250 to
// 3253, RTF 3270 to 3273.
enum ConsumerReportEntries { ConsumerReportPlain = 3250, ConsumerReportRtf = 3270 };

// A consumer of known power: an end device of a heating or cooling network
// whose load is known. Per mode either its power or its mass flow is given,
// with the medium's temperatures, and the element derives the other and its
// pressure loss. Nearly all of its data is its hydraulic data (kind 3).
// The network's look-up of its hydraulic data reads both bases' tables: the
// consumer base comes first, so that the two stand side by side.
class TConsumer : public GraphConsumerItem, public DBItem {
public:
    static constexpr qint16 CurrentVersion = 54;
    static constexpr qint16 FirstVersion = 50;
    // Flags bit 0: the mass flow of each mode is given and its power derived;
    // clear: the power is given.
    static constexpr qint16 VolumeGiven = 1;
    // Below this temperature difference (K) no flow is derived.
    static constexpr float MinimumTemperatureDifference = 0.05f;

    // The kind-3 defaults of the project options (the built-in defaults
    // without options).
    explicit TConsumer(const TProjektOptions *options = nullptr);

    qint16 Flags = 0;
    THydraulic Hydraulic;

    // The whole item: header, flags and hydraulic data. A dialog edits a copy
    // and assigns it back on OK.
    TConsumer &Assign(const TConsumer &other);

    // Each mode's medium properties at its mean temperature (the catalogue's
    // medium; active or not), the active flags, the derived power or mass
    // flow of each mode and the pressure loss. False, with the flows as they were, when no mode is
    // active or an active mode's temperature difference is below 0.05 K;
    // false too when an active mode's medium cannot be calculated with: its
    // derived quantity is then 0 and the medium error bit is set.
    bool CalculateFlow(HydraulicCalcContext &context);
    // The consistency-checker entries of the element's error bits.
    QList<HydraulicErrorEntry> ReportErrors(const HydraulicCalcContext &context) const;

    // Column 0 is the name; every other column is a hydraulic one.
    QString GetColumnText(const TListHeaderFormatCol &column, const HydraulicCalcContext &context);
    // The name and, per active mode, the power, the mass flow and the medium.
    void WriteReportBlock(TPrintfStringStream &stream, bool rtf);
    // The RTF block of a report. The stream escapes the name itself, so the
    // item keeps its name.
    void WriteRTFEscaped(TPrintfStringStream &stream);
    // The children of a "Kalvend32Consumer" element; 1.
    static int ReadXML(TConsumer &consumer, const XmlNode &element, QString &path);
    // Applies the bulk-change codes 16 to 24 and recalculates; false when no
    // code was one of them.
    bool GeneralChange(const QList<GeneralChangeItem> &changes, HydraulicCalcContext &context);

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
    void CollectUsedMaterials(TUsedMaterial &used) override;
    HydraulicData *GetHydraulic() override { return &Hydraulic; }
    bool GeneralChange(const QList<GeneralChangeItem> &changes) override;

    // In a network: one record while the mode is active.
    int GraphConsumerCount(int mode) override { return Hydraulic.Modes[size_t(mode & 1)].Active ? 1 : 0; }
    THydraulic *GraphConsumerHydraulic(int k) override { return k == 0 ? &Hydraulic : nullptr; }
    void CollectGraphConsumerMaterials(int, TUsedMaterial &list) override { CollectUsedMaterials(list); }
    bool ModifyGraphConsumer(int, QObject *owner) override { return Modify(owner); }
    // With "SetConnections" in the options, the connection points of the
    // source consumer; false for a source of another kind.
    bool CopySettings(const DBItem &source, const TStringOptionsClass &what) override;
};

// Adds the report templates of the consumer to the string table.
void RegisterConsumerReportTexts();
