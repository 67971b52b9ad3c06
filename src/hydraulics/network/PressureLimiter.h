#pragma once

#include "NetworkElement.h"
#include "core/GraphConsumerItem.h"

class TDataModuleForm;
class TPrintfStringStream;

// The report lines of a pressure limiter: plain text 3500 + n, RTF 3510 + n.
enum PressureLimiterReportEntries { PressureLimiterReportPlain = 3500, PressureLimiterReportRtf = 3510 };

// The error bits of a pressure limiter's calculation.
enum PressureLimiterErrorBits : int {
    // The opening pressure lies outside the valve's settable range.
    LimiterOpenPressureOutOfRange = 0,
    // The size's limit line lies below the pressure at the volume.
    LimiterAboveLimitLine = 1,
};

// An overflow valve between the two sides of a network: it opens at a set
// pressure difference and passes a flow that grows along its size's pressure
// line. Of the opening pressure, the volume to pass and the pressure at that
// volume the user gives two; Calculate gives the third. The valve is valve 0
// of its hydraulic data (from the overflow-valve catalogue).
class TPressureLimiter : public THydraulicElement, public GraphConsumerItem {
public:
    static constexpr qint16 CurrentVersion = 53;
    static constexpr qint16 FirstVersion = 50;
    // What Calculate computes.
    enum CalculationModes : qint16 { ComputeOpenPressure = 0, ComputeVolume = 1, ComputeMaxPressure = 2 };

    TPressureLimiter();
    TPressureLimiter(const TPressureLimiter &other) = default;
    TPressureLimiter &operator=(const TPressureLimiter &other) = default;

    qint16 CalculationMode = ComputeOpenPressure;
    float OpenPressure = 0; // Pa
    float Volume = 0;       // m³/h
    float MaxPressure = 0;  // Pa, at Volume

    bool Modify(QObject *owner) override;

    // In a network it hangs between the two sides as one record that carries
    // no flow.
    int GraphConsumerCount(int) override { return 1; }
    THydraulic *GraphConsumerHydraulic(int k) override { return k == 0 ? &Hydraulic : nullptr; }
    void CollectGraphConsumerMaterials(int, TUsedMaterial &list) override { CollectUsedMaterials(list); }
    bool ModifyGraphConsumer(int, QObject *owner) override { return Modify(owner); }
    bool CopyToClipboard(TClipboardStream &clip, QObject *owner) override;
    void WriteXML(XmlNode parent, const QString &path) override;
    bool ReadXML(XmlNode node, QString &path) override;

    // The value of the calculation mode from the other two on the line of the
    // chosen size, and the error bits. A size that the catalogue lacks leaves
    // the value 0; the opening pressure is checked against the valve's range
    // whenever the valve is known. Always true.
    bool Calculate();
    // The limiter opens below the pressure available to it in the mode.
    bool IsOpen(int mode) const { return OpenPressure < Hydraulic.Modes[size_t(mode & 1)].AvailablePressure; }
    QString SizeInUse() const { return Hydraulic.Valve[0].SizeInUse(); }
    QString GetValveName() const;
    void WriteDescription(TPrintfStringStream &stream, bool rtf);
    void WriteRTFEscaped(TPrintfStringStream &stream) { WriteDescription(stream, true); }

    static void ConvertOldProjectItems(TDataModuleForm &container);

    friend bool operator==(const TPressureLimiter &a, const TPressureLimiter &b);

protected:
    RecordForm Form() const override { return {FirstVersion, CurrentVersion, "PressureLimiter"}; }
    qint16 HydraulicVersion(qint16 version) const override { return RegulatingHydraulicVersion(version); }
    void ReadFields(MyMemoryStream &stream, qint16 version) override;
    void WriteFields(MyMemoryStream &stream) const override;
};

void RegisterPressureLimiterReportTexts();
