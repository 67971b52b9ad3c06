#pragma once

#include "devicedb/core/DeviceDBItem.h"

#include <QStringList>

#include <vector>

// One size of a pipe insulation: the largest pipe it fits and its thickness.
class IsolationSubType {
public:
    TMultiLanguageStringItem SizeName;
    float d2max = 0;     // largest pipe outer diameter, mm
    float Thickness = 0; // mm
    QString EstimateCode;

    QString GetSizeName() const { return SizeName.GetText(); }
};

// A pipe-insulation family: the material's conductivity and its sizes in
// catalogue order, which decides the size a pipe gets.
class IsolationDBItem : public DeviceDBItem {
public:
    static constexpr qint16 ItemType = DeviceDBType::Isolation;
    static constexpr qint16 CurrentVersion = 1;

    IsolationDBItem(const QString &name, const QString &path);

    qint16 Version = CurrentVersion;
    TMultiLanguageStringItem NameBase;
    float ThermalCond = 0; // W/(m K)
    std::vector<IsolationSubType> Sizes;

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
    // The first size in catalogue order that fits a pipe of that outer
    // diameter (mm); empty when none is large enough.
    QString FindSizeForDiameter(float diameter) const;
    QString GetFullName(const QString &size) const;
    QString GetEstimateCode(const QString &name) const;
    int FillSizeCombo(QStringList &entries, bool withAuto, const QString &selected) const;
};
