#pragma once

#include "devicedb/core/DeviceDBItem.h"

#include <QStringList>

#include <memory>
#include <vector>

// How an expansion vessel holds its pressure; the numbers are stored.
enum TankBuildType : qint16 {
    TankOpened = 0,        // "Opened"
    TankClosed = 1,        // "Closed"
    TankConstPressure = 2, // "ConstPressure"
    TankWithPump = 3,      // "WithPump"
    TankBuildTypeCount = 4
};

class TankSubType {
public:
    TMultiLanguageStringItem SizeName;
    float Volume = 0; // nominal volume, l
    QString EstimateCode;

    QString GetSizeName() const { return SizeName.GetText(); }
};

// One maker's line of expansion vessels: a name pattern, the highest
// permitted pressure (bar absolute), the build type and the sizes in
// ascending volume.
class TankDBItem : public DeviceDBItem {
public:
    static constexpr qint16 ItemType = DeviceDBType::Tank;
    static constexpr qint16 CurrentVersion = 2;

    TankDBItem(const QString &name, const QString &path);

    qint16 Version = CurrentVersion;
    TMultiLanguageStringItem NameBase;
    float PressureLimit = 0;
    qint16 BuildType = TankClosed;
    std::vector<TankSubType> Sizes;

    void ReadText(TParserStream &parser, qint16 version) override;
    bool ReadXML(XmlPullParser &parser) override;
    void WriteText(TPrintfStringStream &stream) override;
    void WriteXML(TXMLWriter &writer) override;
    int WriteStream(MyMemoryStream &stream) override;
    int ReadStream(MyMemoryStream &stream) override;
    bool HasUsageFlags() const override { return true; }
    // Bit BuildType.
    quint16 GetUsageFlags() const override;
    void FillTree(TreeView &tree) const override;
    void CollectEstimateCodes(TCalcCollector &collector) const override;
    void AddToDictionary() const override;

    // A fresh item of that name loaded from the store (tanks are not
    // cached; the caller owns it), or null when the store has none.
    static std::unique_ptr<TankDBItem> Find(TDeviceDataModuleForm &store, const QString &name);
    static std::unique_ptr<TankDBItem> Find(const QString &name);

    qint16 GetBuildType() const { return BuildType; }
    float GetPressureLimit() const { return PressureLimit; }
    int FindSubType(const QString &name) const;
    // The first size in list order holding at least the volume (l); the last
    // when none does; empty without sizes.
    QString SelectSizeForVolume(double volume) const;
    // The combo's entries (IDS_AUTO first when wanted) appended, and the index
    // to select.
    int FillSizeCombo(QStringList &entries, bool withAuto, const QString &selected) const;
    QString GetFullName(const QString &size) const;
    QString GetEstimateCode(const QString &name) const;
};

// The XML text of a build type ("Closed"); empty outside 0 to 3.
QString TankBuildTypeText(int type);
