#pragma once

#include "OneTubeRadiatorConnection.h"
#include "Radiator.h"
#include "TubeCooling.h"

#include <QByteArray>

#include <functional>

// A radiator of a one-pipe round: it serves a room, chooses its size from the
// catalogue at the inlet temperature the loop gives it, and carries its
// connection to the loop and the pipe cooling of its run.
class OneTubeRadiator : public Radiator {
public:
    static constexpr qint16 CurrentVersion = 55;
    static constexpr qint16 FirstVersion = 50;

    qint32 RoomID = -1;
    QString RoomName;
    float RoomTemperature = 0;
    float PowerRequest = 0;
    // The main type within the family sizes are chosen from.
    QString SubType;
    // The user's size; empty means automatic.
    QString GivedType;
    QString RecommendedType;
    TOneTubeRadiatorConnection Connection;
    // The pipe cooling of the run. Its two heats are the radiator's
    // UsefulPower and UnusefulPower below, which the calculation, the lists
    // and the reports use; the stored forms write them as the pipe
    // cooling's.
    TTubeCooling TubeCooling;
    float UsefulPower = 0;
    float UnusefulPower = 0;

    // The output of the radiator and the heat of its pipe run.
    float GetTotalPower() const;
    float GetOutput() const;
    void SetOutput(float power);
    bool HasTubeCooling() const;
    // The pipe cooling with the radiator's heats, as it is stored.
    TTubeCooling StoredTubeCooling() const;
    // Output := power request; pipe-cooling heats := 0.
    void ResetForCalculation();
    // The radiator type: the user's when given, else the recommended one.
    void ApplyTypeRule() { Type = GivedType.isEmpty() ? RecommendedType : GivedType; }

    // One step of the round's walk: inlet temperature, the round's mass flow
    // (kg/h) and specific heat; only the target of the walk chooses its
    // size. Raises when the catalogue does not know the type or the
    // temperatures give no ratio, and when the connection lets no water
    // through the radiator.
    void Calculate(bool target, float inletTemperature, float massFlow, float specificHeat, bool anyTubeCooling,
                   qint16 dn, bool nearest, HydraulicCalcContext &context);

    // The radiator rule (with bit 0: kind 1 with the main type while the size
    // is automatic, else kind 0 with the given size), then the valve rule of
    // the connection; true on a change.
    bool ChangeHydraulics(const HydraulicChangeRules &rules, int mask, bool replace);
    void CollectUsedMaterials(TUsedMaterial &list) const;
    // The text of one column of the radiator's list row; roomText is the
    // room's group path and name as the program knows them (column 0).
    QString GetColumnText(const TListHeaderFormatCol &column, const HydraulicCalcContext &context,
                          const QString &roomText) const;
    void FillListItem(TListItem &row, const TListHeaderFormat *format, const HydraulicCalcContext &context,
                      const QString &roomText) const;
    // The same, with the room's text from the program's room lookup (the
    // round's report, layout "RoundRadiatorsTitle").
    QString GetColumnText(const TListHeaderFormatCol &column, const HydraulicCalcContext &context) const;
    // The radiator's row of the round's radiator table; the radiator at
    // position 0 writes the table's head first.
    void WriteRTFRow(TClipboardStream &target, int position) const;
    // The spreadsheet cells from the column on: room, request, room
    // temperature, type, output, temperatures, factor, stream share (%), kv,
    // pressure loss, pipe heats and sizes; then the next row.
    void WriteBiffRow(TClipboardStream &target, qint16 column) const;
    // Replaces the room reference when the map holds it.
    void RemapRoomID(const QHash<qint32, qint32> &map);

    // The round's version: 0 means 55; versions 50 to 55.
    bool ReadFromStream(MyMemoryStream &stream, qint16 version);
    void WriteToStream(MyMemoryStream &stream) const;
    void WriteXML(XmlNode parent) const;
    void ReadXML(const XmlNode &element);
};

// The room's group path and name as the consistency checker knows them, by
// the room's identifier; empty when unknown. Without it the radiators show
// the room name they were made with.
using OneTubeRoomNames = std::function<QString(qint32 roomID)>;
void SetOneTubeRoomNames(OneTubeRoomNames lookup);
