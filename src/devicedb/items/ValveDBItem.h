#pragma once

#include "devicedb/core/DeviceDBItem.h"

#include <QStringList>

#include <vector>

// The kinds of valve of a product line.
enum ValveType : qint16 {
    ValveNormal = 0,               // "N"
    ValveThermostatic = 1,         // "T"
    ValveThermostaticPreset = 2,   // "TE"
    ValveThermostaticAltering = 3, // "TV"
    ValveTurnOffOnly = 4,          // "Z"
    ValveVolumeControl = 5,        // "V"
    ValveTypeCount = 6
};

// How the resistance values of sizes and positions are given.
enum ValveResistMode : qint16 { ResistKv = 0, ResistZeta = 1, ResistDp = 2 };

// Flags of the item.
enum ValveFlags : quint16 {
    ValveFlagVolumeControl = 1, // positions are flows
    ValveFlagThreeParams = 2    // positions carry a second resistance value
};

// Usage modes of a valve in a network element; 9 is "no valve".
constexpr qint16 ValveNoValve = 9;

// The presetting outcome.
enum ValvePresetStatus : int {
    PresetFound = 0,
    PresetLosesTooMuch = 1,    // even the chosen position loses more than required
    PresetCannotThrottle = 2,  // required loss above the most throttling position
    PresetAboveNoiseLimit = 3,
    PresetFlowOutOfRange = 4   // volume-control valves
};

bool ValveUsingModeInSet(int mode);
bool ValveUsingModeIsPreset(int mode);
bool ValveUsingModeWithPosition(int mode);
bool ValveUsingModesCompatible(int a, int b);
bool ValvePositionIsShown(const QString &valveTypeName, int mode, bool nothingShownYet);
// The mode of a combo's text (the IDS_VALVEUSINGMODES texts); 9 when none.
int GetValveUsingModeIndex(const QString &comboText, bool hasSelection = true);
// The text of the valve type ("N", "T" ...) and back (-1 when unknown).
QString ValveTypeCode(int type);
int ValveTypeOfCode(const QString &code);

// The loss of a resistance value r at flow V (m³/s) and density rho, in
// whole Pa.
double ValveLossFromResistance(double r, int resistMode, double V, double rho, qint16 DN);

class ValvePosition {
public:
    TMultiLanguageStringItem PositionString;
    float Value = 0;  // resistance, or volume figure with master string "-"
    float Value2 = 0; // second value of three-parameter positions

    double GetPressureLoss(double V, double rho, int resistMode, qint16 DN, const QString &master, float opened,
                           quint16 flags) const;
    double GetVolume(float volumeConstant, const QString &master) const;
};

class ValveSubType {
public:
    TMultiLanguageStringItem SizeName;
    qint16 DN = 0;
    float NoiceLimit = 0;
    float OpenedValue = 0;
    float ThermostaticValue = 0;
    float VolumeConstant = 36000;
    QString PositionMasterString;
    float MinimalPressureRequest = 0;
    std::vector<ValvePosition> Positions;
    QString EstimateCode;

    QString GetSizeName() const { return SizeName.GetText(); }
    double GetPositionValue(const QString &position) const;
    double GetLastPositionValue() const;
    // The position text of a computed flow: a master string with exactly one
    // numeric conversion (and "%%" at most) is its format; otherwise 1 decimal.
    QString FormatPositionText(double V) const;
    // The position whose loss at V lies nearest the required loss, the
    // positions ordered from the most throttling; loss is that position's own
    // loss (the positions are steps, nothing between two is taken).
    QString FindPresettingForPressure(double required, int resistMode, double V, double rho, double &loss, int &status,
                                      quint16 flags);
    QString FindPresettingForVolume(double pressure, int resistMode, double V, double rho, double &loss, int &status,
                                    quint16 flags) const;
    // The position texts and the index of the one to select.
    int FillPositionCombo(QStringList &entries, const QString &selected) const;
};

// A regulating-valve product line: its kind, how resistances are given, the
// network elements it may serve, and its sizes with presetting positions from
// the most throttling to the most open.
class ValveDBItem : public DeviceDBItem {
public:
    static constexpr qint16 ItemType = DeviceDBType::Valve;
    static constexpr qint16 CurrentVersion = 3;

    ValveDBItem(const QString &name, const QString &path);

    qint16 Version = CurrentVersion;
    TMultiLanguageStringItem NameBase;
    qint16 Type_ = ValveNormal;
    quint16 UsageBits = 0;
    quint16 Flags = 0;
    qint16 ResistMode = ResistKv;
    std::vector<ValveSubType> Sizes;

    void ReadText(TParserStream &parser, qint16 version) override;
    bool ReadXML(XmlPullParser &parser) override;
    void WriteText(TPrintfStringStream &stream) override;
    void WriteXML(TXMLWriter &writer) override;
    int WriteStream(MyMemoryStream &stream) override;
    int ReadStream(MyMemoryStream &stream) override;
    bool HasUsageFlags() const override { return true; }
    quint16 GetUsageFlags() const override { return UsageBits; }
    void FillTree(TreeView &tree) const override;
    void CollectEstimateCodes(TCalcCollector &collector) const override;
    void AddToDictionary() const override;
    void CheckValues() const override;

    int FindSubType(const QString &name) const;
    ValveSubType *GetSubType(int index);
    qint16 GetSizeDN(const QString &name) const;
    QString GetEstimateCode(const QString &name) const;
    QString GetNearestSizeName(qint16 DN) const;
    QString GetSizeFullName(const QString &size) const;
    int FillSizeCombo(QStringList &entries, bool withAuto, const QString &selected) const;
    QString GetUsageText() const;
    bool IsThermostaticType() const { return Type_ == ValveThermostatic || Type_ == ValveThermostaticAltering; }
    // The modes the valve type allows (bit i: mode i).
    quint16 AllowedModes() const;
    // The combo's mode texts and the index to select.
    int FillUsingModeCombo(QStringList &entries, QList<int> &modes, int select) const;
    int CheckUsingMode(int mode) const;
    double GetPressureLoss(int mode, const QString &size, double V, double rho, const QString &position) const;
    QString GetPresetting(double required, int mode, const QString &size, double V, double rho, double &loss,
                          int &status);
};
