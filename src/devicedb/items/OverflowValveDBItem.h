#pragma once

#include "devicedb/core/DeviceDBItem.h"

#include <QStringList>

#include <vector>

// One size of an overflow valve: once open, the pressure difference grows
// from the opening pressure along Δp = p0 + k·V (V in m³/h, Pa); the valve
// passes a point (V, Δp) as long as Δp ≤ m·V + b.
class OverflowValveSubType {
public:
    // What SolvePressureLine computes from the other two.
    enum SolveMode { SolveOpeningPressure = 0, SolveFlow = 1, SolvePressureDifference = 2 };

    TMultiLanguageStringItem SizeName;
    qint16 DN = 0;
    float PressureLineSteep = 0;     // k, Pa per m³/h
    float LimitLineSteep = 0;        // m, Pa per m³/h
    float LimitLineIntersection = 0; // b, Pa
    QString EstimateCode;

    QString GetSizeName() const { return SizeName.GetText(); }
    // Completes p0 = Δp − k·V, V = (Δp − p0)/k or Δp = k·V + p0 by mode;
    // another mode, or the flow of a line without slope, changes nothing.
    void SolvePressureLine(float &V, float &p0, float &dp, int mode) const;
    double GetLimitPressure(double V) const { return double(LimitLineSteep) * V + LimitLineIntersection; }
};

// A family of overflow valves: the settable opening pressure range (Pa) and
// per size its pressure and limit lines.
class OverflowValveDBItem : public DeviceDBItem {
public:
    static constexpr qint16 ItemType = DeviceDBType::OverflowValve;
    static constexpr qint16 CurrentVersion = 1;

    OverflowValveDBItem(const QString &name, const QString &path);

    qint16 Version = CurrentVersion;
    TMultiLanguageStringItem NameBase;
    float PressureMin = 0;
    float PressureMax = 0;
    std::vector<OverflowValveSubType> Sizes;

    void ReadText(TParserStream &parser, qint16 version) override;
    bool ReadXML(XmlPullParser &parser) override;
    void WriteText(TPrintfStringStream &stream) override;
    void WriteXML(TXMLWriter &writer) override;
    int WriteStream(MyMemoryStream &stream) override;
    int ReadStream(MyMemoryStream &stream) override;
    void FillTree(TreeView &tree) const override;
    void CollectEstimateCodes(TCalcCollector &collector) const override;
    void AddToDictionary() const override;
    // Refuses a size whose pressure line has no positive slope (the flow is
    // computed by dividing by it).
    void CheckValues() const override;

    const OverflowValveSubType *FindSize(const QString &name) const;
    int IndexOfSize(const QString &name) const;
    qint16 GetDN(const QString &name) const;
    QString GetEstimateCode(const QString &name) const;
    // The neighbouring size's name; empty at either end or for an unknown name.
    QString GetNextSize(const QString &name) const;
    QString GetPreviousSize(const QString &name) const;
    // The combo's entries (IDS_AUTO first when wanted) appended, and the index
    // to select: the entry equal to the name ignoring letter case, the
    // automatic one for an empty name, else the first.
    int FillSizeList(QStringList &entries, bool withAuto, const QString &size) const;
    bool IsInPressureRange(double p) const { return PressureMin <= p && p <= PressureMax; }
    QString GetFullName(const QString &size) const;
};
