#pragma once

#include "NetworkElement.h"

class TDataModuleForm;
class TPrintfStringStream;

// The report lines of a regulator: plain text 3550 + n, RTF 3565 + n.
enum PressureDifferenceReportEntries { PressureDifferenceReportPlain = 3550, PressureDifferenceReportRtf = 3565 };

// The steps of CalculateKv.
enum PressureDifferenceSteps : int {
    KvClearErrors = 1,
    // The controller size for the flow at the minimal loss.
    KvRecommendSize = 2,
    // The design point: the held pressure and the inlet pressure it needs.
    KvDesignPoint = 4,
    // The operating point at the inlet pressure the network gives.
    KvOperatingPoint = 8,
    KvAll = 15,
};

// A differential-pressure regulator between two connection points: it holds
// the pressure difference at a reference point of the network at a set
// value. Its controller is valve 0 of its hydraulic data (from the
// controller catalogue); the name is the two connection names joined by the
// section separator.
class TPressureDifference : public THydraulicElement {
public:
    static constexpr qint16 CurrentVersion = 53;
    static constexpr qint16 FirstVersion = 50;

    TPressureDifference();
    TPressureDifference(const TPressureDifference &other) = default;
    TPressureDifference &operator=(const TPressureDifference &other) = default;

    // The point whose pressure difference is held.
    TConnectionPoint ReferencePoint;
    // Pa: the set value, the difference held, the proportional band at the
    // operating point, the difference at the inlet and the control valve's
    // minimal loss.
    float ReferencePressure = 0;
    float OutPressure = 0;
    float ProportionBand = 0;
    float InPressure = 0;
    float MinimalPressureLoss = 0;

    bool Modify(QObject *owner) override;
    bool CopyToClipboard(TClipboardStream &clip, QObject *owner) override;
    void WriteXML(XmlNode parent, const QString &path) override;
    bool ReadXML(XmlNode node, QString &path) override;

    // The regulator's formula in the steps asked for. False when the inlet
    // pressure cannot be met within the controller's kv limits; without a
    // controller, a density or a minimal loss the set value is held exactly.
    bool CalculateKv(int steps);
    void SetInPressure(float pressure) { InPressure = pressure; }
    float GetOutPressure() const { return OutPressure; }
    // What the inlet has beyond the set value and the minimal loss.
    float GetPressureReserve() const { return InPressure - ReferencePressure - MinimalPressureLoss; }
    // The reference point's name with its path macros expanded.
    QString GetReferencePointCreatedName() const;
    // The controller's size, or the recommended one while none is chosen.
    QString SizeInUse() const { return Hydraulic.Valve[0].SizeInUse(); }
    // The controller's full name for the size in use.
    QString GetControllerName() const;
    void WriteDescription(TPrintfStringStream &stream, bool rtf);
    void WriteRTFEscaped(TPrintfStringStream &stream) { WriteDescription(stream, true); }

    // An old project's regulators are named after their connection points.
    static void ConvertOldProjectItems(TDataModuleForm &container);

    friend bool operator==(const TPressureDifference &a, const TPressureDifference &b);

protected:
    RecordForm Form() const override { return {FirstVersion, CurrentVersion, "PressureDifference"}; }
    qint16 HydraulicVersion(qint16 version) const override;
    void ReadFields(MyMemoryStream &stream, qint16 version) override;
    void WriteFields(MyMemoryStream &stream) const override;
};

void RegisterPressureDifferenceReportTexts();
