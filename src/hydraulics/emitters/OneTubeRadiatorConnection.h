#pragma once

#include "hydraulics/network/Resist.h"

#include "platform/Xml.h"

#include <QString>

#include <array>
#include <vector>

class HydraulicChangeRules;
class MyMemoryStream;
class TParserStream;
class TUsedMaterial;

// How one radiator of a one-pipe round joins the loop, and the share of the
// loop's flow that passes through it, the connection's pressure loss and kv.
class TOneTubeRadiatorConnection {
public:
    enum ConnectionMode : qint16 { ModeValve = 0, ModeBypass = 1, ModeThroughFlow = 2 };
    static constexpr qint16 CurrentVersion = 54;
    static constexpr qint16 FirstVersion = 50;
    // The bypass split is iterated until it moves by no more than this, and
    // at most MaxSplitPasses times.
    static constexpr float SplitTolerance = 0.002f;
    static constexpr int MaxSplitPasses = 31;

    // A branch of the bypass connection: 0 the bypass, 1 the radiator
    // branch, 2 the common pipe of the tees.
    struct Branch {
        QString TubeType;
        QString TubeSize;
        float TubeLength = 0;
        // The branch's loss coefficient in the branching and in the merging
        // tee.
        float TResist0 = 0;
        float TResist1 = 0;
        std::vector<TResist> Resists;
    };

    qint16 Mode = ModeValve;
    // The mass flow arriving at the connection, kg/h.
    float Volume = 0;
    // Pa, a result rounded to whole Pa.
    float Pressure = 0;
    // The share of Volume that flows through the radiator.
    float StreamFactor = 0.5f;
    // m³/h, a result rounded to 0.001.
    float kv = 0;
    float Ro = 991.2f;
    float Nu = 6.275e-7f;
    // Mode 0: the valve from the one-pipe valve catalogue (1) or by hand (0).
    qint16 FromDatabase = 0;
    QString ValveType;
    QString ValveSize;
    QString ValvePosition;
    // Mode 1.
    qint16 CalculateWithT = 1;
    qint16 TDirection = 0;
    std::array<Branch, 3> Branches;
    // Mode 2.
    QString ThroughType;
    QString ThroughSize;
    float ThroughLength = 0;
    std::vector<TResist> ThroughResists;

    // Whether the last bypass split stopped at the pass limit without
    // settling (a result; not stored).
    bool SplitNotConverged = false;
    // The passes the last bypass split took.
    int SplitPasses = 0;

    // False when the data do not allow a calculation; never raises.
    bool Calculate();
    bool SetVolumeAndCalculate(float massFlow);
    // The catalogue valve's full name for its size, " / " and its setting;
    // empty otherwise.
    QString GetValveText() const;
    void CollectUsedMaterials(TUsedMaterial &list) const;
    // With bit 3 of the mask, a catalogue valve reports (18, type, size) and
    // takes its replacement; a replaced valve checks its setting against the
    // new size. True on a change.
    bool ChangeValveType(const HydraulicChangeRules &rules, int mask, bool replace);

    // Version 0 is the current one; other versions outside 50 to 54 show
    // the version error and give false.
    bool ReadFromStream(MyMemoryStream &stream, qint16 version);
    void WriteToStream(MyMemoryStream &stream) const;
    void WriteXML(XmlNode parent) const;
    bool ReadXML(const XmlNode &element);
    // The text form of the connection macro's import; resists with the
    // caller's version.
    void ReadText(TParserStream &parser, qint16 version);

private:
    bool CalculateBypass();
    bool CalculateThroughFlow();
};
