#pragma once

#include "devicedb/core/DeviceDBItem.h"

#include <QStringList>

#include <memory>
#include <vector>

// One setting of a one-pipe valve size: the share of the loop flow that
// enters the radiator and the valve's kv (m³/h at 1 bar).
class OneTubeValvePosition {
public:
    TMultiLanguageStringItem PositionString;
    float StreamValue = 0;
    float kvValue = 0;

    // The kv law at flow V (m³/s) and density rho, in whole Pa; 0 for a kv
    // that is not above 0 (such a position never passes CheckValues).
    double GetPressureLoss(double V, double rho) const;
};

class OneTubeValveSubType {
public:
    TMultiLanguageStringItem SizeName;
    qint16 DN = 0;
    std::vector<OneTubeValvePosition> Positions;
    QString EstimateCode;

    QString GetSizeName() const { return SizeName.GetText(); }
    // Positions are compared character by character; null when absent.
    const OneTubeValvePosition *FindPosition(const QString &name) const;
    double GetStreamValue(const QString &position) const;
    double GetKvValue(const QString &position) const;
    double GetPressureLoss(const QString &position, double V, double rho) const;
    // Appends the position names; the index of the one to select (letter
    // case ignored), else the first added, -1 when none was.
    int FillPositionList(QStringList &entries, const QString &position) const;
    // A name the size does not hold becomes the first position's.
    void CheckPositionName(QString &position) const;
};

// A family of one-pipe radiator valves: per size the setting positions,
// each with its inflow factor and kv.
class OneTubeValveDBItem : public DeviceDBItem {
public:
    static constexpr qint16 ItemType = DeviceDBType::OneTubeValve;
    static constexpr qint16 CurrentVersion = 1;

    OneTubeValveDBItem(const QString &name, const QString &path);

    qint16 Version = CurrentVersion;
    TMultiLanguageStringItem NameBase;
    std::vector<OneTubeValveSubType> Sizes;

    void ReadText(TParserStream &parser, qint16 version) override;
    bool ReadXML(XmlPullParser &parser) override;
    void WriteText(TPrintfStringStream &stream) override;
    void WriteXML(TXMLWriter &writer) override;
    int WriteStream(MyMemoryStream &stream) override;
    int ReadStream(MyMemoryStream &stream) override;
    void FillTree(TreeView &tree) const override;
    void CollectEstimateCodes(TCalcCollector &collector) const override;
    void AddToDictionary() const override;
    // Refuses a position whose kv is not above 0 (the loss divides by it).
    void CheckValues() const override;

    // A fresh item loaded from the store (one-pipe valves are not cached;
    // the caller owns it), or null.
    static std::unique_ptr<OneTubeValveDBItem> Find(TDeviceDataModuleForm &store, const QString &name);
    static std::unique_ptr<OneTubeValveDBItem> Find(const QString &name);

    int FindSize(const QString &name) const;
    double GetStreamValue(const QString &size, const QString &position) const;
    double GetKvValue(const QString &size, const QString &position) const;
    double GetPressureLoss(const QString &size, const QString &position, double V, double rho) const;
    QString GetEstimateCode(const QString &size) const;
    QString GetFullName(const QString &size) const;
    // Appends the size names; the index to select (letter case ignored),
    // else the first added, -1 when none was.
    int FillSizeList(QStringList &entries, const QString &size) const;
    // Nothing for a size the family does not hold (returns -1).
    int FillPositionList(QStringList &entries, const QString &size, const QString &position) const;
    void CheckPositionName(const QString &size, QString &position) const;
};

// The index to select in entries appended from first on: the entry equal
// to the name ignoring letter case, else first; -1 when none was appended.
int SelectEntryIgnoringCase(const QStringList &entries, int first, const QString &name);
