#pragma once

#include "devicedb/core/DeviceDBItem.h"

#include <QStringList>

#include <numbers>
#include <vector>

// The friction factor of a pipe: laminar 64/Re below Re 2300, the fully
// rough law above the limit Reynolds number, otherwise the Colebrook-White
// iteration with 3.61 as the roughness divisor, blended linearly with the
// laminar value between Re 2300 and 2400. d and e in mm, v in m/s, nu in m²/s.
double PipeFrictionFactor(double v, double nu, double d, double e);
// What of the friction factor depends on the pipe alone: the relative
// roughness r = e / d and, for r above 0, 1.14 - 2 lg r and the limit
// Reynolds number of the fully rough law.
struct PipeRoughness {
    double r = 0;
    double a = 0;
    double limit = 0;
};
PipeRoughness PipeRoughnessOf(double d, double e);
// PipeFrictionFactor of a pipe of diameter d and roughness terms
// PipeRoughnessOf(d, e).
double PipeFrictionFactor(double v, double nu, double d, const PipeRoughness &roughness);
// The Colebrook-White iteration ends when two values differ by less than
// 0.001, and after at most this many steps.
constexpr int ColebrookIterationLimit = 100;

// One pipe size.
class TubeSubType {
public:
    TMultiLanguageStringItem SizeName;
    qint16 DN = 0;
    float d = 0;   // inner diameter, mm
    float dk = 0;  // outer diameter, mm
    qint16 dsz = 0; // nominal size of the matching valve
    float v = 0;   // velocity limit, m/s
    float e = 0;   // roughness, mm
    QString EstimateCode;

    QString GetSizeName() const { return SizeName.GetText(); }
    QString GetEstimateCode() const { return EstimateCode; }

    // Q in m³/s, v in m/s, nu in m²/s, rho in kg/m³; R in Pa/m.
    double GetVelocity(double Q) const
    {
        if (d <= 0)
            return 0;
        return Q / (double(d) * d * std::numbers::pi / 4000000.0);
    }
    double GetFlow(double velocity) const;
    double GetReynolds(double velocity, double nu) const;
    double GetLimitReynolds() const;
    double GetFrictionFactor(double velocity, double nu) const;
    double GetPressureGradient(double velocity, double rho, double nu) const;
    // The roughness terms of d and e, worked out again only when either has
    // changed since.
    const PipeRoughness &Roughness() const;

private:
    struct RoughnessMemo {
        bool Valid = false;
        quint32 d = 0;
        quint32 e = 0;
        PipeRoughness Terms;
    };
    mutable RoughnessMemo m_roughness;
};

// A pipe product line: a name pattern ("%s" for the size), the wall's
// thermal conductivity and its sizes in ascending order.
class TubeDBItem : public DeviceDBItem {
public:
    static constexpr qint16 ItemType = DeviceDBType::Tube;
    static constexpr qint16 CurrentVersion = 2;

    TubeDBItem(const QString &name, const QString &path);

    qint16 Version = CurrentVersion;
    TMultiLanguageStringItem NameBase;
    float ThermalCond = 0;
    std::vector<TubeSubType> Sizes;

    void ReadText(TParserStream &parser, qint16 version) override;
    bool ReadXML(XmlPullParser &parser) override;
    void WriteText(TPrintfStringStream &stream) override;
    void WriteXML(TXMLWriter &writer) override;
    int WriteStream(MyMemoryStream &stream) override;
    int ReadStream(MyMemoryStream &stream) override;
    void FillTree(TreeView &tree) const override;
    void CollectEstimateCodes(TCalcCollector &collector) const override;
    void AddToDictionary() const override;
    void CheckValues() const override;

    // A number no other pipe item of the program's run has had: what is
    // remembered of an item's sizes under its number cannot be taken for
    // another's. A copy gets a new number, and so does reading the sizes.
    quint64 Serial() const { return m_serial.Value; }

    int FindSubType(const QString &name) const;
    const TubeSubType *GetSubType(const QString &name) const;
    qint16 GetSizeDN(const QString &name) const;
    // The DNs of the sizes, each once, in the sizes' order.
    QList<qint16> DNs() const;
    qint16 GetDszByName(const QString &name) const;
    int GetOuterDiameterMM(const QString &name) const;
    float GetSpeedLimit(const QString &name) const;
    double GetVolumePerMetre(const QString &name) const;
    QString GetLargerSizeName(const QString &name) const;
    QString GetSmallerSizeName(const QString &name) const;
    QString GetLargerOfSizes(const QString &first, const QString &second) const;
    QString GetFullName(const QString &size) const;
    QString GetEstimateCode(const QString &name) const;
    // The combo's entries: IDS_AUTO first when wanted, then the size names;
    // the index of the one to select.
    int FillSizeCombo(QStringList &entries, bool withAuto, const QString &selected) const;

    double GetVelocity(const QString &name, double Q) const;
    double GetReynolds(const QString &name, double Q, double nu) const;
    double GetFrictionFactor(const QString &name, double Q, double nu) const;
    double GetLimitReynolds(const QString &name) const;
    double GetPressureGradient(const QString &name, double Q, double rho, double nu) const;
    // The smallest size of the DN range that meets the smallest DN and the
    // limits; empty without sizes or when no size meets them.
    QString SelectSizeForFlow(double Q, double rho, double nu, float velocityLimit, float gradientLimit,
                              qint16 smallestDN, qint16 dnFrom, qint16 dnTo) const;
    // The index of the size SelectSizeForFlow names; -1 without sizes or
    // when no size meets the limits.
    // With a gradient limit, the chosen size's gradient at the velocity as
    // a double is worked out on the way: given somewhere to keep it, it is
    // kept there with the size's index, for the pipe values that follow.
    struct SizeGradient {
        int Index = -1;
        double Gradient = 0;
    };
    int SelectSizeIndexForFlow(double Q, double rho, double nu, float velocityLimit, float gradientLimit,
                               qint16 smallestDN, qint16 dnFrom, qint16 dnTo, SizeGradient *chosen = nullptr) const;
    // For each size what FindSubType gives for its name: its own index, or
    // an earlier size's that has the same name.
    std::vector<int> FirstSizeIndices() const;
    // FirstSizeIndices of size i, worked out again only when the item was
    // read, copied or its size list changed length since.
    int FirstIndexOfSize(int i) const
    {
        if (m_firstIndices.Serial != Serial() || m_firstIndices.Indices.size() != Sizes.size()) [[unlikely]]
            IndexFirstSizes();
        return m_firstIndices.Indices[size_t(i)];
    }

private:
    struct InstanceSerial {
        InstanceSerial();
        InstanceSerial(const InstanceSerial &) : InstanceSerial() {}
        InstanceSerial &operator=(const InstanceSerial &)
        {
            *this = InstanceSerial();
            return *this;
        }
        InstanceSerial &operator=(InstanceSerial &&) = default;
        quint64 Value;
    };
    InstanceSerial m_serial;
    struct FirstIndicesMemo {
        quint64 Serial = 0;
        std::vector<int> Indices;
    };
    mutable FirstIndicesMemo m_firstIndices;
    void IndexFirstSizes() const;
};
