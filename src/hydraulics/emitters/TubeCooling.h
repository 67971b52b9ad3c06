#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

class MyMemoryStream;
class TParserStream;
class TListHeaderFormat;
struct TListHeaderFormatCol;
struct TListItem;
class XmlNode;

// One row of the bare-pipe outputs: W per metre at 60 K between medium and
// room, for a vertical and for a horizontal run.
struct TubeCoolingSizeRow {
    const char *Name;
    qint16 DN;
    float Vertical;
    float Horizontal;
};
inline constexpr int TubeCoolingSizeCount = 6;
extern const TubeCoolingSizeRow TubeCoolingSizeTable[TubeCoolingSizeCount];
// The reference temperature difference and the exponent of the pipe outputs.
inline constexpr double TubeCoolingReferenceDT = 60.0;
inline constexpr double TubeCoolingExponent = 1.25;

// One connection pipe between the loop and a radiator.
struct TTubeCoolingSection {
    float Length = 0;
    qint16 Vertical = 1;
    qint16 Useful = 1;

    TTubeCoolingSection() = default;
    TTubeCoolingSection(float length, qint16 vertical, qint16 useful)
        : Length(length), Vertical(vertical), Useful(useful)
    {
    }
    bool operator==(const TTubeCoolingSection &) const = default;

    // Length, Vertical, Useful; the side is the holder's.
    void ReadFromStream(MyMemoryStream &stream);
    void WriteToStream(MyMemoryStream &stream) const;
    void WriteXML(XmlNode parent, int side) const;
    void ReadXML(const XmlNode &node);
    void ImportText(TParserStream &parser);

    // The dialog's list row by column kind: 0 length, 1 run, 2 useful. A
    // section of length 0 is the radiator row: its name and two blanks.
    QString GetColumnText(const TListHeaderFormatCol &column) const;
    void FillListItem(TListItem &row, const TListHeaderFormat *format) const;

    // Adds the section's heat to one of the sums and moves the temperature:
    // down with the flow, up against it. Raises when the medium is not
    // warmer than the room.
    void Calculate(float &temperature, float roomTemperature, qint16 dn, float massFlow, float specificHeat,
                   bool withFlow, float &usefulPower, float &unusefulPower) const;
};

// The row of the size table a loop pipe of nominal diameter dn takes.
const TubeCoolingSizeRow &TubeCoolingRowForDN(qint16 dn);
// The row of that name; null when none has it.
const TubeCoolingSizeRow *TubeCoolingRowByName(const QString &name);

// The connection pipes and the bypass of one radiator of a one-pipe loop,
// with the heat they gave off at the last calculation.
class TTubeCooling {
public:
    static constexpr qint16 Version = 50;

    // In the medium's direction: from the supply junction to the radiator,
    // and from the radiator to the return junction.
    QList<TTubeCoolingSection> PrevSections;
    QList<TTubeCoolingSection> NextSections;
    QString BypassSize;
    float BypassLength = 0;
    float UsefulPower = 0;
    float UnusefulPower = 0;

    bool operator==(const TTubeCooling &) const = default;

    bool HasData() const;
    float GetTotalPower() const { return UsefulPower + UnusefulPower; }
    // "3.5 m / 0.4 m DN 15 / 2 m", or "-" without data.
    QString GetLengthText() const;

    // The rows: PrevSections, the radiator, NextSections. Exchanges row
    // `row` (1 to the last) with the row above it.
    void MoveSection(int row);
    int RowCount() const { return int(PrevSections.size() + NextSections.size()) + 1; }
    int RadiatorRow() const { return int(PrevSections.size()); }
    // The section of a row; null for the radiator row and rows outside.
    TTubeCoolingSection *SectionOfRow(int row);
    // Inserts a section so that its row is `row`, counting rows as they are
    // before the insertion with the radiator row staying in place: below
    // the radiator it goes into NextSections.
    void InsertSectionAtRow(int row, const TTubeCoolingSection &section);
    // Removes the section of a row; false on the radiator row.
    bool RemoveRow(int row);

    // Version 0 reads as 50; another version is refused with the message.
    bool ReadFromStream(MyMemoryStream &stream, qint16 version);
    bool WriteToStream(MyMemoryStream &stream) const;
    void WriteXML(XmlNode parent) const;
    bool ReadXML(const XmlNode &element);
    void ImportText(TParserStream &parser, qint16 version);
    // Nine floats of a Saldrin one-pipe round's pipe block (36 bytes).
    void ImportSaldrin(QByteArrayView block);

    // Lowers the flow temperature to the radiator's inlet and raises the
    // return temperature to its outlet; sets both powers. Raises when a
    // temperature difference to the room is not positive.
    bool Calculate(float &flowTemperature, float &returnTemperature, float roomTemperature, qint16 dn, float massFlow,
                   float specificHeat);
};
