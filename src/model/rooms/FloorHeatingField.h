#pragma once

#include "core/CheckerItems.h"
#include "platform/Xml.h"

#include <QString>

#include <memory>

class FloorHeatDBItem;
class HydraulicChangeRules;
struct FloorHeatDesignData;
class TClipboardStream;
class TUsedMaterial;
class TUsedMaterialItem;
class MyMemoryStream;
class TListHeaderFormat;
struct TListHeaderFormatCol;
struct TListItem;

// A floor or wall heating field of a room; its record carries no chunks and
// grows by groups with the room's class version.
class FloorHeatingField : public CheckerFloorHeatingField {
public:
    struct Mode {
        float ForwardTemperature = 0;
        float BackwardTemperature = 0;
        float q = 0;
        float SurfaceTemperature = 0;
        float Power = 0;
        float OversideTemperature = 0;
        float OversidePower = 0;
        float tfLimit = 0;
    };

    QString Type;
    QString SurfaceName;
    float R = 0;
    qint16 Distance = 0;
    float A = 0;
    float UsedArea = 0; // not stored
    qint16 ZoneIndex = -1;
    float Oversidek = 0;
    float Length = 0;
    qint16 FieldID = -1;
    qint16 HastfLimit = 0;
    qint16 Usage = 1;
    qint16 IsWallHeating = 0;
    qint16 HasHeatingCorrection = 0;
    float HeatingCorrection = 0;
    float TableSizex = 0;
    float TableSizey = 0;
    qint16 NumOfTables = 1;
    Mode Heating{0, 0, 0, 0, 0, 0, 0, 29.0f};
    Mode Cooling{0, 0, 0, 0, 0, 0, 0, 18.0f};

    // The groups the room's class version has; the others keep their values.
    bool ReadFromStream(MyMemoryStream &stream, qint16 roomVersion);
    void WriteToStream(MyMemoryStream &stream) const;
    void WriteXML(XmlNode parent) const;
    void ReadXML(const XmlNode &element);
    qint16 GetFieldID() const { return FieldID; }

    // --- lists (FloorHeatingFieldColumns.cpp) ---
    // The cell of one column type of the room's field list.
    QString GetColumnText(const TListHeaderFormatCol &column) const;
    // False for column types of 200 and above; the text without its colour tag.
    bool GetPlainColumnText(const TListHeaderFormatCol &column, QString &text) const;
    void FillListItem(TListItem &row, const TListHeaderFormat *format) override;
    void SetUsedArea(float area) override { UsedArea = area; }
    std::unique_ptr<CheckerFloorHeatingField> Copy() const override
    {
        return std::make_unique<FloorHeatingField>(*this);
    }

    // --- calculation (FloorHeatingFieldCalc.cpp) ---------------------------
    // The maximum surface temperatures of the zone types 0 occupied zone,
    // 1 edge zone and 2 bathroom (EN 1264-2).
    static constexpr float ZoneMaximum[3] = {29.0f, 35.0f, 33.0f};

    // The field's system from the device database; null when there is none.
    std::unique_ptr<FloorHeatDBItem> GetDBItem() const;
    // Looks the system and the distance up and recomputes every output.
    // Raises IDS_UNKNOWEDTYPE (with the system's name), or the system's
    // refusal of a distance or a covering it gives no data for (with the
    // range it gives data for); the outputs then stay as they were.
    void CheckType(float tiHeating, float tiCooling);
    // Why the field cannot be computed (its system is missing, or gives no
    // data for its distance or covering); empty when it can.
    QString ComputeFault() const;
    // q and the surface temperature of both modes; errors of the system's
    // characteristic leave the outputs at what they reached, without a message.
    void CalculateSpecificOutput(const FloorHeatDBItem &item, float tiHeating, float tiCooling, int k);
    // The outputs over the area, the other side, the correction and the pipe
    // length; an invalid heating temperature set raises.
    void CalculatePower(const FloorHeatDBItem &item, float tiHeating, int k);
    // W/m², own part plus the part toward the other side, at a circuit's
    // medium temperatures; no field changes. surfaceTooHot is only ever set.
    double GetHeatingSpecificOutput(float ti, float tf, float tb, bool &surfaceTooHot) const;
    double GetCoolingSpecificOutput(float ti, float tf, float tb) const;
    // One step toward the front (increase) or back of the distance list.
    void IncreaseDistance(float tiHeating, float tiCooling);
    void DecreaseDistance(float tiHeating, float tiCooling);
    // False when a heated floor field's temperature exceeds its zone's maximum.
    bool CheckSurfaceTemperature(float temperature) const;
    // A used mode's medium temperature differs by more than 0.05 K.
    bool TemperaturesDiffer(float tfHeating, float tbHeating, float tfCooling, float tbCooling) const;
    // Each of the four medium temperatures becomes the mean of its own and
    // the given value.
    void AverageTemperatures(float tfHeating, float tbHeating, float tfCooling, float tbCooling);

    void SetArea(float area);
    bool HasTableSize() const { return TableSizex > 0 && TableSizey > 0; }
    int GetFreeTableCount() const;
    void NarrowTubeDiameterRange(qint16 &min, qint16 &max, bool start) const;
    void GetRegisterData(float &registerTubeD, float &registerTubeRoughness, float &registerZeta,
                         float &throughZeta) const;
    bool IsElectric() const;
    QString GetEstimateCode() const;
    // "1200x600" for 1.2 m by 0.6 m panels; empty without panels.
    QString GetTableSizeText() const;
    void SetSumRow(float area, float usedArea, float heatingPower, float heatingOversidePower,
                   float heatingCorrection, float coolingPower, float coolingOversidePower, float length);

    // --- the room dialog, materials and reports (FloorHeatingFieldRows.cpp) ---
    // Sets the field from the room dialog; computes the outputs only when the
    // distance is one of the system's, otherwise they stay as they were.
    void SetData(const FloorHeatDBItem &item, const QString &surfaceName, float r, qint16 distance, qint16 zoneIndex,
                 float area, const FloorHeatDesignData &design, qint16 usage, qint16 fieldID);
    // The same for a field of panels of one of the system's table sizes;
    // false, and nothing changed, when the system has no such size.
    bool SetPanelData(const FloorHeatDBItem &item, const QString &surfaceName, float r, qint16 zoneIndex, float sizeX,
                      float sizeY, qint16 count, const FloorHeatDesignData &design, qint16 usage, qint16 fieldID);
    // The bill-of-materials line of the area not yet in circuits; null when
    // the circuits hold all of it.
    std::unique_ptr<TUsedMaterialItem> GetUsedMaterial() const;
    // Adds that line; a new line gets the field's cost-estimate code.
    void AddUsedMaterial(TUsedMaterial &list) const;
    // The row of the room's field table; row 0 writes the table head first.
    void WriteRTFRow(TClipboardStream &rtf, int rowIndex) const;
    // The row of the list of many rooms' fields; the head when it is pending.
    void WriteRTFRow2(TClipboardStream &rtf, const QString &roomName) const;
    void WriteBiffRow(TClipboardStream &clipboard, qint16 firstColumn, const QString &roomName) const;

    // The field's part of the hydraulic type change: with flags bit 1 the
    // system and covering as kind 2 through the rules (collected, or replaced
    // in the replace run); true when they were replaced.
    bool ChangeHydraulics(const HydraulicChangeRules &rules, int flags, bool replace);

    qint16 GetDistance() const { return Distance; }
    float GetArea() const { return A; }
    float GetUsedArea() const { return UsedArea; }
    qint16 GetIsWallHeating() const { return IsWallHeating; }

private:
    const FloorHeatDBItem &RequireItem(std::unique_ptr<FloorHeatDBItem> &holder) const;
    // The distance's index; raises the system's refusal of the distance or
    // the covering.
    int RequireComputable(const FloorHeatDBItem &item) const;
    QString SystemRefusal(const FloorHeatDBItem &item) const;
    double OtherSideDifference(float tf, float tb) const;
    void StepDistance(int step, float tiHeating, float tiCooling);
};
