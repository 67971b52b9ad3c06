#pragma once

#include "platform/Xml.h"

#include <QString>

class HydraulicChangeRules;
class MyMemoryStream;
class ResistDBItem;
class TClipboardStream;
class TUsedMaterial;
class TListHeaderFormat;
struct TListHeaderFormatCol;
class TParserStream;
struct TListItem;

// One local resistance of an element (an elbow, a tee, a fixed valve, a
// device): from the resistance catalogue, whose values and sizes it then
// takes, or a unique one whose name, size and values the user enters.
class TResist {
public:
    enum Modes : qint16 { ModeKv = 0, ModeZeta = 1, ModeDp = 2 };
    enum Flags : quint16 { FlagUnique = 1, FlagPdinFromDN = 2 };
    // The error word of a calculation.
    enum Errors : quint16 { ErrorNoItem = 1, ErrorNoSize = 2, ErrorZetaWithoutLoss = 4 };
    // What the hydraulic record's version holds.
    static constexpr qint16 FirstVersion = 256;

    qint16 NumOf = 1;
    QString Name;
    QString SizeName;
    QString RecommendedSizeName;
    qint16 Size = 0;
    qint16 Mode = ModeKv;
    float Value = 0;
    float ValueForCooling = 0;
    qint16 HasCoolingValue = 0;
    qint16 List = 0;
    quint16 ResistFlags = 0;
    float HeatingPressureLoss = 0;
    float CoolingPressureLoss = 0;
    quint16 Error = 0;

    void Assign(const TResist &other) { *this = other; }

    // Value for heating (mode 0); for cooling the cooling value when there
    // is one.
    float GetValue(int mode) const;
    bool IsUnique() const { return ResistFlags & FlagUnique; }
    void SetUnique(bool on);
    bool IsPdinFromDN() const { return ResistFlags & FlagPdinFromDN; }
    void SetPdinFromDN(bool on);
    bool IsAutoSize() const { return !IsUnique() && SizeName.isEmpty(); }
    // SizeName, or the recommended size when none is chosen.
    QString SizeInUse() const { return SizeName.isEmpty() ? RecommendedSizeName : SizeName; }

    // The version is that of the enclosing hydraulic record (256 to 260).
    void ReadFromStream(MyMemoryStream &stream, qint16 version);
    void WriteToStream(MyMemoryStream &stream) const;
    // An element "Resist" under the parent.
    void WriteXML(XmlNode parent) const;
    bool ReadXML(const XmlNode &node);
    // NumOf, Name, SizeName, Size, Mode, Value, List and the flags from the
    // text form of hydraulic data.
    void ReadText(TParserStream &parser);

    // Takes mode, values and listing from the catalogue item of the name;
    // nothing changes when there is none.
    void SetCatalogueItem(const QString &name);

    // Refreshes the catalogue values, the recommended size and both pressure
    // losses (q in m³/s, pdin in Pa, ro in kg/m³; index 0 heating). With
    // dinPressureFromDN (the project's option) a zeta resist of a known size
    // takes its dynamic pressure at its own size.
    void CalculatePressureLoss(qint16 dn, qint16 valveDN, const float q[2], const float pdin[2], const float ro[2],
                               bool dinPressureFromDN);
    // The loss of one mode for trial pipe sizes, leaving the resist as it is;
    // false when a catalogue resist has no item or no size for them.
    bool GetModePressureLoss(qint16 dn, qint16 valveDN, float q, float pdin, float ro, float &loss, int mode,
                             bool dinPressureFromDN) const;

    // The cell text of a resist list column; numbers in the column's own form.
    bool GetColumnText(const TListHeaderFormatCol &column, QString &text) const;
    // The caption and sub-items of the format's shown columns.
    void FillListItem(TListItem &item, const TListHeaderFormat *format) const;
    // One report table row, the table's header first on row 0.
    void WriteRTFRow(TClipboardStream &stream, const QString &pipeSize, int row) const;
    // One spreadsheet row from the column on, then the next row.
    void WriteBiffRow(TClipboardStream &stream, qint16 column) const;

    // The bill-of-materials line of a listed resist (kind 7, NumOf pieces);
    // a catalogue resist only with its catalogue item, named with the pipe
    // size as the fallback size text.
    void GetUsedMaterial(TUsedMaterial &list, const QString &pipeSize) const;
    // The bulk change of the resist's type and size (category 0x10); a
    // replaced resist is no longer unique. The mapping's result.
    bool ApplyChangeRules(const HydraulicChangeRules &rules, int flags, bool replace);

    friend bool operator==(const TResist &, const TResist &) = default;

private:
    // The catalogue item of the resist, null when it has none.
    const ResistDBItem *CatalogueItem() const;
    // The full name for the size in use: from the catalogue when it has the
    // item, else the name and the size.
    QString FullName(const QString &fallbackSize) const;
};
