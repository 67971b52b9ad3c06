#pragma once

#include "devicedb/core/DeviceDBItem.h"

#include <QStringList>

#include <vector>

class PointResistDBItem;

// How a local resistance is given.
enum ResistItemMode : qint16 { ResistItemKv = 0, ResistItemZeta = 1, ResistItemDp = 2 };

// Flags of a resistance family.
enum ResistItemFlags : quint16 {
    ResistHasUniqueValues = 1, // every size carries its own value
    ResistHasCoolingValues = 2 // separate values for cooling operation
};

// One size of a resistance family.
class ResistSubType {
public:
    TMultiLanguageStringItem SizeName;
    TMultiLanguageStringItem FullName;
    qint16 DN = 0;
    float UniqueValue = 0;
    float UniqueValueForCooling = 0;
    qint16 HasCoolingValue = 0;
    QString EstimateCode;

    QString GetSizeName() const { return SizeName.GetText(); }
    // The cooling value when asked for and the size has one, else its own.
    float GetValue(bool cooling) const;
    qint16 GetDN() const { return DN; }
};

// A family of local resistances: one value (kv, zeta or a pressure drop),
// optionally one for cooling, and sizes that may carry their own values.
class ResistDBItem : public DeviceDBItem {
public:
    static constexpr qint16 ItemType = DeviceDBType::Resist;
    // The stream's version.
    static constexpr qint16 CurrentVersion = 3;
    // The text catalogue's: 1 without cooling values, 4 with them (versions
    // 0 to 3 carry none).
    static constexpr qint16 TextVersion = 1;
    static constexpr qint16 CoolingTextVersion = 4;

    ResistDBItem(const QString &name, const QString &path);

    qint16 Version = CurrentVersion;
    TMultiLanguageStringItem NameBase;
    qint16 ResistMode = ResistItemZeta;
    float DefaultValue = 0;
    float DefaultValueForCooling = 0;
    quint16 Flags = 0;
    qint16 Listing = 0;
    std::vector<ResistSubType> Sizes;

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

    bool HasUniqueValues() const { return Flags & ResistHasUniqueValues; }
    bool HasCoolingValues() const { return Flags & ResistHasCoolingValues; }
    int FindSubType(const QString &name) const;
    QString FindSizeByDN(qint16 first, qint16 second) const;
    QString GetFullName(const QString &size, const QString &substitute) const;
    QString GetEstimateCode(const QString &name) const;
    // As the fitting's, without the sizes that have no name.
    int FillSizeCombo(QStringList &entries, bool withAuto, const QString &selected) const;
    // Fills this freshly made item from a narrowing fitting.
    void FromPointResist(const PointResistDBItem &fitting);
};
