#pragma once

#include "InternalPower.h"

#include "core/StringOptions.h"

class TParserStream;

// The cells of the template dialogs' gain grid (columns 0 to 3, one row per
// gain template); the dialogs hand their string grid in through it.
class MakroGrid {
public:
    virtual ~MakroGrid() = default;
    virtual QString Cell(int column, int row) const = 0;
    virtual void SetCell(int column, int row, const QString &text) = 0;
};

// The views of the grid's columns 2 and 3: the store dialog's template view,
// the apply dialog's room view and the bulk change's stored view.
enum MakroGridView : int { TemplateView = 0, RoomView = 1, StoredView = 2 };

// The part that makes a room gain reusable on rooms of other sizes: the
// gain's main quantity per m2 of floor area, or the quantity itself while the
// option "Fix" is set.
class InternalPowerMakro {
public:
    float SpecificValue = 0;
    TStringOptionsClass Options;

    bool IsFixed() const;
    void SetFixed(bool on);
    // The quantity for a floor area: floor(SpecificValue + 0.5) when fixed,
    // else floor(SpecificValue x area + 0.5), in double precision.
    double ValueForArea(float area) const;

    // How the label of columns 2 and 3 reads: "IDS_PARAM" (true) or
    // "IDS_SPECIFICPARAM" (false) per view, with the unit of the quantity and
    // of the quantity per m2; counts of people are written as integers in
    // the template view when fixed.
    struct GridUnits {
        QString Unit;
        QString PerArea;
        bool TemplateFixedParam = true;
        bool StoredFixedParam = true;
        bool StoredPerAreaParam = false;
        bool Count = false;
    };

protected:
    // Columns 2 and 3 of a row by view, from the kind's quantity.
    void FillQuantityCells(MakroGrid &grid, int row, int view, float area, double quantity,
                           const GridUnits &units) const;
    // Column 3 as a number that is not negative (raises otherwise).
    static float ReadGridValue(const MakroGrid &grid, int row);
    // SpecificValue and, from version 65 on, the option text.
    void ReadMakroPart(MyMemoryStream &stream, qint16 version);
    void WriteMakroPart(MyMemoryStream &stream) const;
    // The attributes every kind's element starts with.
    void WriteMakroAttributes(XmlNode element) const;
    void ReadMakroAttributes(const XmlNode &element);
};

// The five gain templates. Each is a complete gain of its kind (first base)
// whose stream and XML forms carry the template part as well; ApplyToArea
// sets the kind's main quantity for a room's floor area. Templates made from
// a room's gain keep its values and working hours, with SpecificValue 0 and
// no options.

class ManPowerMakro : public ManPower, public InternalPowerMakro {
public:
    ManPowerMakro() = default;
    explicit ManPowerMakro(const ManPower &gain) : ManPower(gain) {}

    bool ReadStream(MyMemoryStream &stream, qint16 version) override;
    bool WriteStream(MyMemoryStream &stream) const override;
    void WriteXML(XmlNode parent) const override;
    // Every attribute must be there: a missing number raises.
    void ReadXML(const XmlNode &element) override;
    void ImportText(TParserStream &parser);
    // The grid row: kind and type (columns 0 and 1), then columns 2 and 3 by
    // view; row moves on by one.
    void FillGrid(MakroGrid &grid, float area, int &row, int view) const;
    void FillTemplateCells(MakroGrid &grid, float area, int row) const;
    // Switches "Fix" and refills columns 2 and 3 in the template view.
    void ToggleFixed(MakroGrid &grid, float area, int row);
    // Column 3 back into SpecificValue (toSpecific) or the quantity; row
    // moves on by one. A value that is not a number of 0 or more raises.
    void ReadGridRow(const MakroGrid &grid, bool toSpecific, int &row);
    // NumOfMans.
    void ApplyToArea(float area);
    const ManPower &Gain() const { return *this; }
};

class LightingPowerMakro : public LightingPower, public InternalPowerMakro {
public:
    LightingPowerMakro() = default;
    explicit LightingPowerMakro(const LightingPower &gain) : LightingPower(gain) {}

    bool ReadStream(MyMemoryStream &stream, qint16 version) override;
    bool WriteStream(MyMemoryStream &stream) const override;
    void WriteXML(XmlNode parent) const override;
    void ReadXML(const XmlNode &element) override;
    void ImportText(TParserStream &parser);
    // The grid row: kind and type (columns 0 and 1), then columns 2 and 3 by
    // view; row moves on by one.
    void FillGrid(MakroGrid &grid, float area, int &row, int view) const;
    void FillTemplateCells(MakroGrid &grid, float area, int row) const;
    // Switches "Fix" and refills columns 2 and 3 in the template view.
    void ToggleFixed(MakroGrid &grid, float area, int row);
    // Column 3 back into SpecificValue (toSpecific) or the quantity; row
    // moves on by one. A value that is not a number of 0 or more raises.
    void ReadGridRow(const MakroGrid &grid, bool toSpecific, int &row);
    // Power.
    void ApplyToArea(float area);
    const LightingPower &Gain() const { return *this; }
};

class AirPowerMakro : public AirPower, public InternalPowerMakro {
public:
    AirPowerMakro() = default;
    explicit AirPowerMakro(const AirPower &gain) : AirPower(gain) {}

    bool ReadStream(MyMemoryStream &stream, qint16 version) override;
    bool WriteStream(MyMemoryStream &stream) const override;
    void WriteXML(XmlNode parent) const override;
    void ReadXML(const XmlNode &element) override;
    void ImportText(TParserStream &parser);
    // The grid row: kind and type (columns 0 and 1), then columns 2 and 3 by
    // view; row moves on by one.
    void FillGrid(MakroGrid &grid, float area, int &row, int view) const;
    void FillTemplateCells(MakroGrid &grid, float area, int row) const;
    // Switches "Fix" and refills columns 2 and 3 in the template view.
    void ToggleFixed(MakroGrid &grid, float area, int row);
    // Column 3 back into SpecificValue (toSpecific) or the quantity; row
    // moves on by one. A value that is not a number of 0 or more raises.
    void ReadGridRow(const MakroGrid &grid, bool toSpecific, int &row);
    // By mode: 1 NumOfMens, 2 Volume, 3 Power; mode 0 keeps its air change
    // rate and other modes have no quantity.
    void ApplyToArea(float area);
    const AirPower &Gain() const { return *this; }
};

class TransportPowerMakro : public TransportPower, public InternalPowerMakro {
public:
    TransportPowerMakro() = default;
    explicit TransportPowerMakro(const TransportPower &gain) : TransportPower(gain) {}

    bool ReadStream(MyMemoryStream &stream, qint16 version) override;
    bool WriteStream(MyMemoryStream &stream) const override;
    void WriteXML(XmlNode parent) const override;
    void ReadXML(const XmlNode &element) override;
    void ImportText(TParserStream &parser);
    // The grid row: kind and type (columns 0 and 1), then columns 2 and 3 by
    // view; row moves on by one.
    void FillGrid(MakroGrid &grid, float area, int &row, int view) const;
    void FillTemplateCells(MakroGrid &grid, float area, int row) const;
    // Switches "Fix" and refills columns 2 and 3 in the template view.
    void ToggleFixed(MakroGrid &grid, float area, int row);
    // Column 3 back into SpecificValue (toSpecific) or the quantity; row
    // moves on by one. A value that is not a number of 0 or more raises.
    void ReadGridRow(const MakroGrid &grid, bool toSpecific, int &row);
    // Mass.
    void ApplyToArea(float area);
    const TransportPower &Gain() const { return *this; }
};

class OtherCoolingPowerMakro : public OtherCoolingPower, public InternalPowerMakro {
public:
    OtherCoolingPowerMakro() = default;
    explicit OtherCoolingPowerMakro(const OtherCoolingPower &gain) : OtherCoolingPower(gain) {}

    bool ReadStream(MyMemoryStream &stream, qint16 version) override;
    bool WriteStream(MyMemoryStream &stream) const override;
    void WriteXML(XmlNode parent) const override;
    void ReadXML(const XmlNode &element) override;
    void ImportText(TParserStream &parser);
    // The grid row: kind and type (columns 0 and 1), then columns 2 and 3 by
    // view; row moves on by one.
    void FillGrid(MakroGrid &grid, float area, int &row, int view) const;
    void FillTemplateCells(MakroGrid &grid, float area, int row) const;
    // Switches "Fix" and refills columns 2 and 3 in the template view.
    void ToggleFixed(MakroGrid &grid, float area, int row);
    // Column 3 back into SpecificValue (toSpecific) or the quantity; row
    // moves on by one. A value that is not a number of 0 or more raises.
    void ReadGridRow(const MakroGrid &grid, bool toSpecific, int &row);
    // Power.
    void ApplyToArea(float area);
    const OtherCoolingPower &Gain() const { return *this; }
};
