#pragma once

#include "devicedb/core/DeviceDBItem.h"

#include <QStringList>

#include <array>
#include <vector>

// One size of a differential-pressure controller: its kv ranges and the
// shift of the controlled pressure with the opening, P(kv) in bar as a
// fifth-degree polynomial.
class DiffPressControllerSubType {
public:
    TMultiLanguageStringItem SizeName;
    qint16 DN = 0;
    float kvMin = 0;      // recommended range
    float kvMax = 0;
    float kvLimitMin = 0; // allowed range, the openings searched
    float kvLimitMax = 0;
    float kvOptimal = 0;
    std::array<float, 6> PolinomValue{}; // c0 ... c5
    QString EstimateCode;

    QString GetSizeName() const { return SizeName.GetText(); }

    // P(kv) in Pa, whole, plus the offset; never below 0.
    float GetCharacteristic(double kv, double offset) const;
    // The characteristic plus the controller's own loss (v / kv)² at that
    // opening; a closed opening (kv not above 0) adds nothing.
    float TotalPressure(double kv, double v, double offset) const;
    // The characteristic at the opening whose total pressure meets the
    // target, found by halving the allowed range; clears the flag and gives
    // 0 when the range cannot reach the target.
    float FindOpening(double target, double v, double offset, bool &reachable) const;
};

// A product line of differential-pressure controllers: the settable range
// of the controlled pressure difference and its sizes in ascending kv.
class DiffPressControllerDBItem : public DeviceDBItem {
public:
    static constexpr qint16 ItemType = DeviceDBType::DiffPressController;
    static constexpr qint16 CurrentVersion = 1;

    DiffPressControllerDBItem(const QString &name, const QString &path);

    qint16 Version = CurrentVersion;
    TMultiLanguageStringItem NameBase;
    float PressureMin = 0; // Pa
    float PressureMax = 0; // Pa
    std::vector<DiffPressControllerSubType> Sizes;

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

    int FindSubType(const QString &name) const;
    qint16 GetSizeDN(const QString &name) const;
    QString GetFullName(const QString &size) const;
    QString GetEstimateCode(const QString &name) const;
    QString GetNextSize(const QString &name) const;
    QString GetPreviousSize(const QString &name) const;
    QString FindSizeForKv(double kv) const;
    // The combo's entries: IDS_AUTO first when wanted, then the size names;
    // the index of the one to select.
    int FillSizeCombo(QStringList &entries, bool withAuto, const QString &selected) const;

    // Pressures in Pa, whole; a size name no size has gives the pressure
    // argument back (GetBasePressure: 0).
    double GetPressureAtKv(const QString &size, double kv, double pressure) const;
    double GetPressureForTarget(const QString &size, double target, double v, double pressure,
                                bool &reachable) const;
    double GetBasePressure(const QString &size, double a, double b) const;
};
