#pragma once

#include "core/PrintfStringStream.h"
#include "platform/Xml.h"

#include <QList>
#include <QString>

#include <utility>

#include <array>
#include <vector>

class MyMemoryStream;
class TListHeaderFormat;
class XmlPullParser;
struct TListHeaderFormatCol;
struct TListItem;

// One entry of the composite window calculation: a glazing area, a frame
// area or a spacer length.
class WindowAreaClass {
public:
    enum : qint16 { Glazing = 0, Frame = 1, Spacer = 2 };

    WindowAreaClass() = default;
    // g is kept for a glazing entry only.
    WindowAreaClass(qint16 type, const QString &name, float u, float a, float g);

    qint16 Type = Glazing;
    QString Name;
    float U = 0; // W/m2K; for a spacer Ψ in W/mK
    float A = 0; // m2; for a spacer the length in m
    float g = 0;

    void Load(MyMemoryStream &stream);
    void Save(MyMemoryStream &stream) const;
    // The element "WindowAreaItem" under the parent.
    void WriteXML(XmlNode parent) const;
    // Attributes that are present; the others keep their fields.
    void ReadXML(const XmlNode &node);
    // From the scanner standing on the element's tag: every attribute is
    // read, missing numbers give 0, a missing or non-integer Type raises.
    void ParseXML(const XmlPullParser &parser);
    // The same from the attributes of the element's tag.
    void ParseXMLAttributes(const QList<std::pair<QString, QString>> &attributes);

    // The list row of the entry in the columns of the "WindowAreaItem"
    // layout: 0 the name, 1 the area, 2 the length, 3 U, 4 Psi, 5 g; "-"
    // where the entry's type has no such value.
    void FillListItem(TListItem &row, const TListHeaderFormat *format) const;
    QString GetColumnText(const TListHeaderFormatCol &column) const;

    friend bool operator==(const WindowAreaClass &, const WindowAreaClass &) = default;
};

// The thermal transmittance of a window after EN ISO 10077-1, from one glazing,
// its frame sides and its spacer (mode 1), or from a list of areas (mode 2).
class WindowCalcClass {
public:
    enum : qint16 { NoCalculation = 0, FrameAndGlazing = 1, Composite = 2 };
    // The standard's reference window, used when the owner gives no size.
    static constexpr float ReferenceWidth = 1.23f;
    static constexpr float ReferenceHeight = 1.48f;

    qint16 CalculatedWindow = NoCalculation;
    QString GlassName;
    float Ug = 0;
    float g = 0.87f;
    qint16 DifferentFrames = 0;
    // Sides 0 top, 1 bottom, 2 right, 3 left; without DifferentFrames side 0
    // stands for all four.
    std::array<QString, 4> FrameName;
    std::array<float, 4> Uf{};
    std::array<float, 4> Width{}; // mm
    QString DeviderName;
    float Pszi = 0; // W/mK
    // Results.
    float Uw = 0;
    float GlassRatio = 0; // whole percent
    std::vector<WindowAreaClass> Areas;
    // Result, never stored: the composite list holds no glazing or frame
    // area, so there is no window area to divide by and Uw is 0.
    bool MissingArea = false;

    void Assign(const WindowCalcClass &other) { *this = other; }

    // The binary block: no version, no chunk; the entry list only in mode 2.
    bool Load(MyMemoryStream &stream);
    bool Save(MyMemoryStream &stream) const;

    // The element "WindowCalc" under the parent.
    void WriteXML(XmlNode parent) const;
    void ReadXML(const XmlNode &node);
    // From the scanner standing on the "WindowCalc" start tag; true at its end
    // tag, false when the input ends first.
    bool ParseXML(XmlPullParser &parser);

    // The results for a window of width x height metres. A composite list
    // without glazing or frame area gives Uw 0 and sets MissingArea: its
    // spacers' sum of Psi x L is no U value.
    void Calculate(float width, float height);

    // Same inputs (names and results aside); a record without calculation
    // equals nothing.
    bool Equals(const WindowCalcClass &other) const;
    // A frame side in use with a U-value but no width.
    bool HasFrameWithoutWidth() const;
    // The description lines of the calculation (WindowCalcReport.cpp) with
    // the line numbers of the structure's description, plain text from 680
    // or RTF from 790; nothing without a calculation.
    void WriteRTF(TPrintfStringStream &stream, int base) const;

private:
    int SidesInUse() const { return DifferentFrames != 0 ? 4 : 1; }
};
