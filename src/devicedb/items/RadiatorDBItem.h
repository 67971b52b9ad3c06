#pragma once

#include "devicedb/core/DeviceDBItem.h"

#include "platform/Xml.h"

#include <QStringList>

#include <array>
#include <vector>

class OneRadiatorDimension {
public:
    TMultiLanguageStringItem DimensionString;
    QString EstimateCode;
    qint16 Value = 0;
};

// One dimension axis: 0 none, 1 Length, 2 Height, 3 Width.
class RadiatorDimensionList {
public:
    qint16 Type = 0;
    std::vector<OneRadiatorDimension> Dimensions;
};

// Output factors by last-axis index.
class RadiatorCorrection {
public:
    std::vector<float> Values;
    float GetAt(int index) const;
};

class RadiatorSubType {
public:
    TMultiLanguageStringItem Name;
    qint16 DimensionIndex = 0;
    float Power = 0;
    float Surface = 0;
    float Volume = 0;
    float Exponent = 0;
    qint16 Current = 1;
    qint16 Length = 0;
    qint16 Height = 0;
    qint16 Width = 0;
    QString EstimateCode;

    // floor(ratio ^ Exponent * Power * factor + 0.5).
    double GetPower(double ratio, double factor) const;
    QString PowerCellText(double ratio, double required, double factor) const;
    qint16 &Dimension(int axisType);
    qint16 Dimension(int axisType) const;
};

// A generating rule for a main type's sizes along the last axis.
class RadiatorSubTypeMacro : public RadiatorSubType {
public:
    qint16 From = -1;
    qint16 To = -1;
    qint16 SizeCorrection = 0;
    float PowerCorrection = 0;
    float SurfaceCorrection = 0;
    float VolumeCorrection = 0;
    QString Exceptions;
    QString NotCurrents;

    bool IsActive() const { return From >= 0; }
};

// How the size choice weighs the catalogue outputs.
struct RadiatorChoiceSettings {
    bool Nearest = true;
    bool OnlyCurrent = false;
    // From the project's radiator settings and the program options.
    static RadiatorChoiceSettings FromProgram();
};

class RadiatorDBItem;

class RadiatorMainType {
public:
    TMultiLanguageStringItem MainTypeName;
    std::array<qint16, 2> DimensionIndex = {0, 0};
    qint16 FirstSubType = 0;
    qint16 SubTypeCount = 0;
    float kvValue = 0;
    RadiatorSubTypeMacro Macro;

    // Appends the generated sizes to subTypes, numbering from first; the
    // number generated.
    qint16 ExpandMacro(const RadiatorDBItem &item, std::vector<RadiatorSubType> &subTypes, qint16 first);
    // Derives the macro from the explicit sizes of the run and checks that it
    // gives them back; 0, or the number of the IDS_RADMACROCREATIONERRORS
    // text (13: equal last-axis values or lengths at both ends, 14: indexes
    // that do not ascend). Fills missing last-axis values on the way.
    int CreateMacro(RadiatorDBItem &item);
    int SelectSubTypeForPower(const RadiatorDBItem &item, double ratio, int keep, double required, double factor,
                              const RadiatorChoiceSettings &settings) const;
    int FindNearestSubType(const RadiatorDBItem &item, double required, double ratio, double factor, bool useRange,
                           int lo, int hi, double &output) const;
    QString PowerCellText(const RadiatorDBItem &item, double ratio, int keep, double required, double factor,
                          const RadiatorChoiceSettings &settings) const;
};

// A radiator product line on two or three dimension axes: main types fix the
// first axes, their sizes vary along the last one.
class RadiatorDBItem : public DeviceDBItem {
public:
    static constexpr qint16 ItemType = DeviceDBType::Radiator;
    static constexpr qint16 CurrentVersion = 4;

    RadiatorDBItem(const QString &name, const QString &path);

    qint16 Version = CurrentVersion;
    qint16 DTLog = 0;
    float DTOrigin = 60.0f;
    qint16 DimensionCount = 2;
    std::array<RadiatorDimensionList, 3> DimensionLists;
    std::vector<RadiatorMainType> MainTypes;
    std::vector<RadiatorSubType> SubTypes;
    RadiatorCorrection Corrections;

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

    const RadiatorDimensionList &LastAxis() const { return DimensionLists[size_t(DimensionCount - 1)]; }
    RadiatorDimensionList &LastAxis() { return DimensionLists[size_t(DimensionCount - 1)]; }

    // The ratio of the mean temperature difference to the catalogue's; raises
    // IDS_DTLOGERROR unless tf > tr > ti.
    float GetDT(float tf, float tr, float ti) const;
    double GetSubTypeValue(int index, double ratio, double factor) const;
    void GetSubTypeDimensions(int index, qint16 &length, qint16 &height, qint16 &width) const;
    float GetMainTypeKv(int index) const;
    int FindSubType(const QString &name, int *mainType = nullptr) const;
    bool GetNextBiggerSubType(QString &name) const;
    bool GetNextSmallerSubType(QString &name) const;
    float GetSubTypeVolume(const QString &name) const;
    float GetSubTypeSurface(const QString &name) const;
    const RadiatorMainType *FindMainType(const QString &name) const;
    const RadiatorMainType *FindMainTypeByIndexes(int a, int b) const;
    // The up-down control of a size within its main type: 0 to maximum, at
    // position; both 0 for an unknown name.
    void SetSubTypeUpDown(const QString &name, int &maximum, int &position) const;
    QStringList MainTypeNames() const;
    QStringList FirstDimensionNames() const;
    QStringList SubTypeNames(const QString &mainType, bool withAuto) const;
    QString ChooseSubTypeByPower(const QString &mainType, double required, bool nearest, double ratio,
                                 double factor) const;
    void FillPowerTable(QStringList &cells, QStringList &rows, QStringList &columns, double ratio, double factor,
                        bool bySize, double required, int index, const RadiatorChoiceSettings &settings) const;
    // The SelectRadiator command: adds a Result child for the size nearest
    // the requested output; nothing when the request has no output or cannot
    // be served.
    void SelectRadiator(XmlNode command) const;
    // The GetRadiatorSubtypes reply: the axes as DimensionArray children.
    void WriteDimensionListsXml(XmlNode node) const;

    bool AllMainTypesHaveMacros() const;
    // Macros for every main type (the check view's macro tool), the fixed
    // axes' values brought together and the explicit sizes emptied; false
    // after the error has been shown.
    bool GenerateMacros();
    // Rebuilds SubTypes from the macros after the whole body is read, so the
    // correction table is known and mixed items keep their explicit sizes.
    void ExpandMacros();
};
