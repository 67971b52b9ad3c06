#pragma once

#include "FloorHeatingField.h"
#include "platform/Xml.h"

#include <QByteArray>

#include <functional>
#include <memory>
#include <QString>

class HydraulicChangeRules;
class HydraulicData;
class MyMemoryStream;
class TStringOptionsClass;
class RadiatorDBItem;
class THydraulic;
class TUsedMaterial;
struct RadiatorChangeRules;
class Radiator;
struct HydraulicCalcContext;
struct TListHeaderFormatCol;
struct TListItem;
class TListHeaderFormat;
class TClipboardStream;

// A radiator's hydraulic data (kind 0). Its class lives with the hydraulics,
// above the rooms, so the radiator holds it behind this handle; the emitters
// install how a new one is made (SetRadiatorHydraulicFactory). Without them
// (the rooms on their own) a radiator keeps its block as the bytes it read.
class RadiatorHydraulicPart {
public:
    virtual ~RadiatorHydraulicPart() = default;
    virtual std::unique_ptr<RadiatorHydraulicPart> Clone() const = 0;
    // The hydraulic record of that hydraulic version; false after its
    // version error.
    virtual bool ReadFromStream(MyMemoryStream &stream, qint16 version) = 0;
    virtual bool WriteToStream(MyMemoryStream &stream) const = 0;
    // The "Hydraulic" element under the parent, and reading one.
    virtual void WriteXML(XmlNode parent) const = 0;
    virtual bool ReadXML(const XmlNode &element) = 0;
    virtual THydraulic &Hydraulic() = 0;
    virtual const THydraulic &Hydraulic() const = 0;
    // The heating block the room reads and the unchunked layout carries.
    virtual float GetPower() const = 0;
    virtual float GetForwardTemperature() const = 0;
    virtual float GetBackwardTemperature() const = 0;
    virtual void SetHeating(float power, float forward, float backward, float volume) = 0;
    // The three owner texts and the radiator's own name as the fourth.
    virtual void SetOwnerTexts(const QString &first, const QString &second, const QString &roomName,
                               const QString &own) = 0;
    // The catalogue's water content of the radiator (litres), 0 when the
    // catalogue does not know its type.
    virtual double WaterVolume(const Radiator &radiator) const = 0;
    // The radiator's bill-of-materials line, then those of its hydraulic data.
    virtual void CollectUsedMaterials(const Radiator &radiator, TUsedMaterial &list) const = 0;
    // The hydraulic data as the item base's bulk operations reach them.
    virtual HydraulicData &BulkData() = 0;
    // The radiator's part of the hydraulic type change: its catalogue type
    // (flags bit 0), then its pipes, valves and insulation; true on a change.
    virtual bool ChangeHydraulics(Radiator &radiator, const HydraulicChangeRules &rules, int flags, bool replace) = 0;
    // Both connection points from the source's hydraulic data when the
    // options ask for connections; true when they were copied.
    virtual bool SetConnections(const RadiatorHydraulicPart &source, const TStringOptionsClass &options) = 0;
    // The heating forward and return temperatures.
    virtual void SetTemperatures(float forward, float backward) = 0;
};
using RadiatorHydraulicFactory = std::function<std::unique_ptr<RadiatorHydraulicPart>()>;
// Installs (or, with none, removes) the maker of new hydraulic parts.
void SetRadiatorHydraulicFactory(RadiatorHydraulicFactory factory);

// The radiators and floor-heating fields a room carries. With the emitters
// installed a radiator holds its hydraulic data (HydraulicPart). Without
// them it keeps its hydraulic block as the bytes it read with the version
// they were written in, and its XML element as its text, so that nothing is
// lost; bytes of an older hydraulic version cannot be rewritten in the
// current one, and saving such a radiator raises a clear error instead of
// storing them mislabelled.
class Radiator {
public:
    Radiator();
    Radiator(const Radiator &other);
    Radiator &operator=(const Radiator &other);
    Radiator(Radiator &&) noexcept = default;
    Radiator &operator=(Radiator &&) noexcept = default;
    ~Radiator();

    static constexpr qint16 CurrentVersion = 106;
    // The hydraulic block of radiator version v has hydraulic version
    // 256 + (v - 102).
    static constexpr qint16 CurrentHydraulicVersion = 260;

    QString Name;
    QString Family;
    QString Type;
    float CorrectionFactor = 1.0f;
    qint16 Length = 0;
    qint16 Height = 0;
    qint16 Width = 0;
    QString ZEZI;
    // The hydraulic data; null without the emitters.
    std::unique_ptr<RadiatorHydraulicPart> HydraulicPart;
    // Without a hydraulic part: carried by the unchunked layout of version 52.
    float Power = 0;
    float ForwardTemperature = 0;
    float BackwardTemperature = 0;
    float Volume = 0;
    // The hydraulic block as read, and its hydraulic version; empty for none.
    QByteArray HydraulicBytes;
    qint16 HydraulicVersion = CurrentHydraulicVersion;
    // The "Hydraulic" element as read from XML, written back as it was.
    QByteArray HydraulicXml;
    // Owner texts given by the room.
    QString NetworkName1;
    QString NetworkName2;
    QString RoomName;

    // Versions 52 and 102-106; any other shows the version error.
    bool ReadFromStream(MyMemoryStream &stream, qint16 version);
    // Writes version 106; raises when the hydraulic block is of an older form,
    // or when a block read from XML cannot be turned into its stored form.
    void WriteToStream(MyMemoryStream &stream) const;
    void WriteXML(XmlNode parent) const;
    void ReadXML(const XmlNode &element);
    void SetRoomTexts(const QString &name1, const QString &name2, const QString &roomName);
    // Radiator::SetOwnerTexts: the same.
    void SetOwnerTexts(const QString &first, const QString &second, const QString &roomName)
    {
        SetRoomTexts(first, second, roomName);
    }
    // The heating output and the heating water's temperatures: the
    // hydraulic data's where the radiator has them, else those it read.
    float GetPower() const;
    float GetForwardTemperature() const;
    float GetBackwardTemperature() const;
    // The temperatures its output holds at, "70/50 °C".
    QString TemperaturesText() const;
    const QString &GetType() const { return Type; }

    // --- the calculation, defined with the hydraulic emitters
    // (hydraulics/emitters/Radiator.cpp): whoever calls these links them.

    // The hydraulic part, made when the radiator has none yet.
    THydraulic &GetHydraulic();
    const THydraulic &GetHydraulic() const;
    // Raises IDS_UNKNOWEDTYPE with the type when the family is not in the
    // catalogue, else CalculateFromCatalogue.
    bool Calculate(float roomTemperature, HydraulicCalcContext &context);
    // The output, flow, sizes and kv of the sub type at the radiator's
    // temperatures, then the hydraulic losses; raises for an unknown type or
    // temperatures not in the order forward > return > room.
    bool CalculateFromCatalogue(const RadiatorDBItem &item, float roomTemperature, HydraulicCalcContext &context);
    // One size step within the main type; raises IDS_CANNOTINCREASE or
    // IDS_CANNOTDECREASE when refused.
    bool IncreaseSize(float roomTemperature, HydraulicCalcContext &context);
    bool DecreaseSize(float roomTemperature, HydraulicCalcContext &context);
    // Equal temperatures give no flow rather than a division by zero.
    void SetData(const QString &family, const QString &type, float correctionFactor, float power, float forward,
                 float backward, qint16 length, qint16 height, qint16 width);
    // Reports (family, type) as kind 0 with flag bit 0, then the hydraulic
    // data's own types; true when a type was replaced.
    bool ChangeHydraulics(const HydraulicChangeRules &rules, int flags, bool replace);
    // The radiator bulk change: new temperatures, the first matching rule's
    // family and main type, and with reselection the size for the power
    // times the factor; raises the catalogue's temperature error.
    bool ApplyChangeRules(const RadiatorChangeRules &change, float roomTemperature, float factor);
    // True without rules, or when a rule names the family and main type.
    bool MatchesChangeRules(const RadiatorChangeRules &change) const;
    bool IsCurrentType(const RadiatorDBItem *item) const;
    float GetWaterVolume() const;
    void AddSurfaceAndVolume(float &surface, float &volume) const;
    QString GetEstimateCode() const;
    // The up-down range of the size within its main type; all 0 when unknown.
    void SetSizeUpDown(int &minimum, int &maximum, int &position) const;
    QString GetColumnText(const TListHeaderFormatCol &column, const HydraulicCalcContext &context) const;
    // False for column types 200 and above; else the text without its colour
    // tag.
    bool GetPlainColumnText(const TListHeaderFormatCol &column, QString &text,
                            const HydraulicCalcContext &context) const;
    // The loss of the first usable valve at the volume flow (m³/s), fully
    // open.
    float GetValvePressureLoss(double flow, const HydraulicCalcContext &context) const;
    // The list row: the first shown column's text is the caption, the
    // others follow as sub-items.
    void FillListItem(TListItem &row, const TListHeaderFormat *format, const HydraulicCalcContext &context) const;
    // The radiator's row of the room report's radiator table; the first
    // radiator (index 0) writes the table's head first.
    void WriteRTFRow(TClipboardStream &target, int index) const;
    // The row of the project-wide radiator table, its first cell the prefix
    // (the room's name), a slash and the mark; the table's head is written
    // while the writer's header is still pending.
    void WriteRTFRow2(TClipboardStream &target, const QString &prefix) const;
    // The spreadsheet row from the column on, the room text first in column
    // 0 when the program asks for it; then the next row.
    void WriteBiffRow(TClipboardStream &target, qint16 column, const QString &roomText) const;
};

// A forward and return temperature as an emitter's output is stated at,
// "70/50 °C".
QString EmitterTemperaturesText(float forward, float backward);

// Turns a radiator's "Hydraulic" element, as read from XML, into the bytes
// of its stored hydraulic block; empty when it cannot. The hydraulics
// install it; without it such a radiator cannot be stored.
void SetRadiatorHydraulicFromXml(std::function<QByteArray(const QByteArray &element)> convert);

// --- the room's floor-heating fields as the circuits use them
// (RoomFieldOperations.cpp) --------------------------------------------------
class Room;
class TDataModuleForm;
class TProjektOptions;

// The first field of that number; null when none.
FloorHeatingField *FindFloorHeatingField(Room &room, qint16 number);
// Makes a field of exactly that area out of field number: when the field is
// in no circuit and has no more than that area it is kept; otherwise a copy
// of it with the area and the room's next field number is appended and the
// field keeps the rest. The room is recalculated and, with store and a
// project that holds it, stored. Gives the number of the field of that area.
// A split that would leave the field with an area of 0 or less is refused:
// nothing changes, the given number comes back and refusal (when given)
// holds the reason.
qint16 ResizeFloorHeatingField(Room &room, qint16 number, float area, bool store, TDataModuleForm *project,
                               const TProjektOptions *options, QString *refusal = nullptr);
// Each medium temperature of the field becomes the mean of its own and the
// given one; then the room is recalculated and stored when the project holds
// it. False when the room has no such field.
bool SetFloorHeatingFieldData(Room &room, qint16 number, float tfHeating, float tbHeating, float tfCooling,
                              float tbCooling, TDataModuleForm *project, const TProjektOptions *options);
// The field's area grows by the value; recalculated and stored as above.
bool AddFloorHeatingFieldArea(Room &room, qint16 number, double area, TDataModuleForm *project,
                              const TProjektOptions *options);
// Recomputes every field at the room's heating and cooling temperatures; the
// failed fields' texts joined by "; ", empty when all went through.
QString CheckFloorHeatingFields(Room &room);

// --- the room's radiators as the adaptation wizard uses them
// (RoomHydraulics.cpp) --------------------------------------------------------

// The wizard's step for one radiator of a room: the room's group, name and
// design temperature, the load its radiators are to cover and their present
// total output.
class RadiatorAdaptation {
public:
    virtual ~RadiatorAdaptation() = default;
    virtual void AdaptRadiator(const Radiator &radiator, qint32 roomGroup, const QString &roomName,
                               float roomTemperature, float load, float radiatorsPower) = 0;
};

// What the wizard writes back into one radiator: the chosen forward
// temperature and the return temperature it found for it.
struct RadiatorAdaptationResult {
    QString RadiatorName;
    float ForwardTemperature = 0;
    float BackwardTemperature = 0;
};

// What the room's emitter operations take from the application, installed at
// start-up: the area of a field that floor-heating circuits use, and the
// mark on the circuits fed by a field whose type changed. Without them no
// area counts as used and nothing is marked.
struct RoomEmitterServices {
    std::function<float(qint32 roomID, qint16 fieldNumber)> UsedFieldArea;
    std::function<void(qint32 roomID, qint16 fieldNumber)> MarkRoundFieldChanged;
};
RoomEmitterServices &RoomEmitterHooks();
