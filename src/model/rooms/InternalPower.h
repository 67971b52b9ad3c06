#pragma once

#include "platform/Xml.h"

#include <QString>

#include <array>
#include <functional>

class MyMemoryStream;
class TClipboardStream;
class TProjektOptions;

// One internal heat gain of a room's summer load with its 24-hour working
// schedule. The kinds live by value in their own vectors of the room.
class InternalPower {
public:
    static constexpr int Hours = 24;

    virtual ~InternalPower() = default;

    quint32 Working = 0;              // bit h: on from h to h+1 o'clock
    std::array<float, Hours> Hourly{}; // W, the last calculation; not stored

    bool IsWorkingHour(int h) const { return h >= 0 && h < Hours && (Working & (1u << h)) != 0; }
    bool SetWorkingHour(int h, bool on);
    void ClearHourly() { Hourly.fill(0); }
    int WorkingHourCount() const;

    virtual bool ReadStream(MyMemoryStream &stream, qint16 version) = 0;
    virtual bool WriteStream(MyMemoryStream &stream) const = 0;
    virtual QString GetDescription() const { return {}; }
    virtual bool IsEmpty() const { return Working == 0; }
    virtual void WriteXML(XmlNode parent) const = 0;
    virtual void ReadXML(const XmlNode &element) = 0;

protected:
    // Reads "Working" from a child; true when the child was it.
    bool ReadWorking(const XmlNode &child);
    // Reads "Working" and hands every other child element that has a value
    // to the field reader, by name.
    void ReadValues(const XmlNode &element, const std::function<void(const QString &, const QString &)> &field);
    void WriteWorking(XmlNode element) const;
    // Writes value into every working hour.
    void FillWorkingHours(float value);
    // The room's name in the first column when the program options ask for
    // it, the hourly loads from the hourly column, and the largest of them
    // as the number the gain's own cells end with.
    void WriteSheetHours(TClipboardStream &target, qint16 hourly, const QString &roomName) const;
    float PeakLoad() const;
};

// Occupants.
class ManPower : public InternalPower {
public:
    static constexpr int Column = 2;
    qint16 NumOfMans = 0;
    qint32 Type = 0; // activity 0-2
    float Power = 0; // W per person, type 2

    float PowerPerPerson(float roomTemp) const;
    void CalculateHourly(float roomTemp);

    bool ReadStream(MyMemoryStream &stream, qint16 version) override;
    bool WriteStream(MyMemoryStream &stream) const override;
    QString GetDescription() const override;
    bool IsEmpty() const override { return NumOfMans == 0 && Working == 0; }
    void WriteXML(XmlNode parent) const override;
    void ReadXML(const XmlNode &element) override;
    // The gain's row of its kind's table in the room report; index 0 opens
    // the table with its template first.
    void WriteReportTable(TClipboardStream &target, int index) const;
    // The gain's cells of a copied room's spreadsheet row: its data from the
    // first column, its hourly loads from the hourly one, in the current row.
    void WriteSheetRow(TClipboardStream &target, qint16 first, qint16 hourly, const QString &roomName) const;
};

class LightingPower : public InternalPower {
public:
    static constexpr int Column = 3;
    float Power = 0; // nominal W
    qint32 Type = 0; // luminaire 0-2
    float v2 = 1.0f; // luminaire ventilation factor, type 2

    // The storage factor of one hour of a schedule shorter than 20 hours.
    void CalculateHourly(qint32 wallMassMode);

    bool ReadStream(MyMemoryStream &stream, qint16 version) override;
    bool WriteStream(MyMemoryStream &stream) const override;
    QString GetDescription() const override;
    bool IsEmpty() const override { return Power == 0 && Working == 0; }
    void WriteXML(XmlNode parent) const override;
    void ReadXML(const XmlNode &element) override;
    // The gain's row of its kind's table in the room report; index 0 opens
    // the table with its template first.
    void WriteReportTable(TClipboardStream &target, int index) const;
    // The gain's cells of a copied room's spreadsheet row: its data from the
    // first column, its hourly loads from the hourly one, in the current row.
    void WriteSheetRow(TClipboardStream &target, qint16 first, qint16 hourly, const QString &roomName) const;
};

// Air brought in by ventilation or infiltration.
class AirPower : public InternalPower {
public:
    static constexpr int Column = 4;
    // Volumetric heat capacity of air, kJ/m3K.
    static constexpr float AirHeatCapacity = 1.224f;
    qint32 Mode = 0; // 0 air change, 1 per person, 2 air flow, 3 heat load
    qint16 NumOfMens = 0;
    float Portion = 0;
    float AirChangeFact = 0;
    qint16 InTempIsOutSideTemp = 1;
    float InTemp = 0;
    float Volume = 0;
    float Power = 0;

    float GetAirFlow(float roomVolume) const;
    void CalculateHourly(float roomVolume, float roomTemp, const TProjektOptions *options);

    bool ReadStream(MyMemoryStream &stream, qint16 version) override;
    bool WriteStream(MyMemoryStream &stream) const override;
    QString GetDescription() const override;
    bool IsEmpty() const override;
    void WriteXML(XmlNode parent) const override;
    void ReadXML(const XmlNode &element) override;
    // The gain's row of its kind's table in the room report; index 0 opens
    // the table with its template first.
    void WriteReportTable(TClipboardStream &target, int index) const;
    // The gain's cells of a copied room's spreadsheet row: its data from the
    // first column, its hourly loads from the hourly one, in the current row.
    void WriteSheetRow(TClipboardStream &target, qint16 first, qint16 hourly, const QString &roomName) const;
};

// Goods brought in warm or cold.
class TransportPower : public InternalPower {
public:
    static constexpr int Column = 5;
    QString Name;
    float Mass = 0;       // kg/h
    float HeatFactor = 0; // kJ/kgK
    float InTemp = 0;
    float OutTemp = 0;

    void CalculateHourly();

    bool ReadStream(MyMemoryStream &stream, qint16 version) override;
    bool WriteStream(MyMemoryStream &stream) const override;
    QString GetDescription() const override;
    bool IsEmpty() const override { return Mass == 0 && Working == 0; }
    void WriteXML(XmlNode parent) const override;
    void ReadXML(const XmlNode &element) override;
    // The gain's row of its kind's table in the room report; index 0 opens
    // the table with its template first.
    void WriteReportTable(TClipboardStream &target, int index) const;
    // The gain's cells of a copied room's spreadsheet row: its data from the
    // first column, its hourly loads from the hourly one, in the current row.
    void WriteSheetRow(TClipboardStream &target, qint16 first, qint16 hourly, const QString &roomName) const;
};

class OtherCoolingPower : public InternalPower {
public:
    static constexpr int Column = 6;
    QString Name;
    float Power = 0;

    void CalculateHourly();

    bool ReadStream(MyMemoryStream &stream, qint16 version) override;
    bool WriteStream(MyMemoryStream &stream) const override;
    QString GetDescription() const override;
    bool IsEmpty() const override { return Power == 0 && Working == 0; }
    void WriteXML(XmlNode parent) const override;
    void ReadXML(const XmlNode &element) override;
    // The gain's row of its kind's table in the room report; index 0 opens
    // the table with its template first.
    void WriteReportTable(TClipboardStream &target, int index) const;
    // The gain's cells of a copied room's spreadsheet row: its data from the
    // first column, its hourly loads from the hourly one, in the current row.
    void WriteSheetRow(TClipboardStream &target, qint16 first, qint16 hourly, const QString &roomName) const;
};
