#pragma once

#include "platform/Xml.h"

#include <QString>

#include <initializer_list>

class MyMemoryStream;
class XmlPullParser;
struct TListHeaderFormatCol;

// The comment of a correction: a text as it was given or read, or the formula
// of the last calculation, whose text is made only when it is read (shown,
// stored or compared), not on every calculation.
class CorrectionComment {
public:
    CorrectionComment() = default;
    explicit CorrectionComment(const QString &text) : m_text(text) {}
    CorrectionComment &operator=(const QString &text)
    {
        m_text = text;
        m_format = nullptr;
        return *this;
    }

    const QString &Text() const;
    operator const QString &() const { return Text(); }
    // The text, for a reader that fills it in.
    operator QString &();
    void clear() { *this = QString(); }
    bool isEmpty() const { return Text().isEmpty(); }
    bool startsWith(const QString &text) const { return Text().startsWith(text); }

    // Sets the formula: a template of SafeFormat and its numbers.
    void SetFormula(const char *format, std::initializer_list<double> args);

    friend bool operator==(const CorrectionComment &a, const QString &b) { return a.Text() == b; }
    friend bool operator!=(const CorrectionComment &a, const QString &b) { return a.Text() != b; }
    friend bool operator==(const CorrectionComment &a, const CorrectionComment &b) { return a.Text() == b.Text(); }
    friend bool operator!=(const CorrectionComment &a, const CorrectionComment &b) { return a.Text() != b.Text(); }

private:
    static constexpr int MaxArgs = 7;
    mutable QString m_text;
    mutable const char *m_format = nullptr;
    double m_args[MaxArgs] = {};
    int m_argCount = 0;
};

// One correction of the design U-value of a layered structure: point and
// linear thermal bridges, a part of the surface with another U or another
// layer sequence, air voids, mechanical fasteners and the rain-water effect of
// an inverted roof (EN ISO 6946). The structure holds an ordered list of them
// by value; dU and Comment are results of the corrected-resistance
// calculation.
class ThermalBridgeModifier {
public:
    enum : qint16 {
        PointBridge = 0,
        LinearBridge = 1,
        OtherU = 2,
        OtherLayers = 3,
        AirVoids = 4,
        Fasteners = 5,
        InvertedRoof = 6,
    };

    qint16 Type = LinearBridge;
    QString Name;
    float Size = 0;
    float Value = 0;
    float dU = 0;
    qint16 AirVoidsType = 0; // 0 gaps without air circulation, 1 with
    float AirVoidsR = 0;
    float FixingElementsThermalCond = 0; // W/mK
    float FixingElementsSurface = 0;     // mm2
    float FixingElementsd0 = 0;          // cm
    float FixingElementsd1 = 0;          // cm
    float FixingElementsR = 0;           // m2K/W
    float InvertedRoofp = 1.3f;          // mm/day
    float InvertedRooffx = 0.04f;        // W day/(m2 K mm)
    float InvertedRoofR = 0;             // m2K/W
    qint32 OtherPanel = -1;              // group of the other structure
    float Offset = 0;                    // cm
    CorrectionComment Comment;

    void Assign(const ThermalBridgeModifier &other) { *this = other; }

    // The body of the structure's chunk: the common fields and those of the
    // item's kind.
    bool Load(MyMemoryStream &stream);
    bool Save(MyMemoryStream &stream) const;

    // The element "ThermalBridgeModifier" under the parent.
    void WriteXML(XmlNode parent) const;
    // Whatever of the children is present, whatever the Type.
    bool ReadXML(const XmlNode &element);
    // From the scanner standing on the start tag; true at the end tag, false
    // when the document ends first.
    bool ParseXML(XmlPullParser &parser);

    // The air-void correction ΔU'' of a level; none for an unknown level.
    static bool AirVoidsCorrection(qint16 level, float &value);

    // Sets dU from the item's own fields and the structure's uncorrected U
    // (W/m2K) and returns it; for air voids, fasteners and inverted roofs the
    // formula also goes into Comment. Items of another layer sequence get 0
    // here: their share comes from the structure's joint step.
    float CalcCorrection(float u0);

    // The cell text of a column of the corrections table: 0 name, 1 kind,
    // 2 size, 3 value, 4 the correction dU, 5 the comment.
    void FillColumn(const TListHeaderFormatCol &column, QString &text) const;
};
