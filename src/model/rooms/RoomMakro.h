#pragma once

#include "InternalPowerMakro.h"

#include "core/MakroItem.h"

#include <functional>
#include <vector>

class Room;
class TProjektOptions;

// A room template: the settings of one room worth reusing on others (winter
// design temperature, summer inside temperature, the winter filtration block
// and the internal gains as gain templates), stored in the project as item
// type 107. PartFlags tells which parts are defined; a value whose bit is
// clear is neither stored nor applied.
class TRoomMakro : public TMakroItem {
public:
    static constexpr qint16 ClassVersion = 68;
    static constexpr qint16 MinVersion = 55;
    enum PartFlag : qint16 {
        HeatingTempPart = 1,  // HeatingTemp
        CoolingTempPart = 2,  // CoolingTemp
        FiltrationPart = 4,   // FiltrationMode to PlusAirChangeFact
    };

    TRoomMakro() = default;
    TRoomMakro(const TRoomMakro &) = default;
    TRoomMakro &operator=(const TRoomMakro &) = default;
    ~TRoomMakro() override = default;

    float Area = 0; // of the room last filled from; never stored
    float HeatingTemp = 0;
    float CoolingTemp = 0;
    qint16 FiltrationMode = 0; // IDS_FILTMODES+: 0 air change, 1 persons, 2 air flow, 3 power
    float SpecificValue = 0;   // the filtration quantity per m2 (modes 1 to 3)
    qint16 NumOfMens = 0;
    float Portion = 0;
    float AirChangeFact = 0;
    float AirTemp = 0;
    qint16 IsAirTempVariable = 0;
    float AirVolume = 0;
    float Power = 0;
    qint16 IsAirTempCorr = 0;
    float AirTempCorr = 1.0f;
    qint16 Isn50 = 0;
    float n50eFactor = 0;
    float n50Epsilon = 1.0f;
    qint16 PlusInfiltration = 0;
    float PlusAirChangeFact = 0;
    std::vector<ManPowerMakro> Occupants;
    std::vector<LightingPowerMakro> Lighting;
    std::vector<AirPowerMakro> Air;
    std::vector<TransportPowerMakro> Goods;
    std::vector<OtherCoolingPowerMakro> Other;
    qint16 PartFlags = 0;

    bool HasPart(PartFlag part) const { return (PartFlags & part) != 0; }

    // Loading appends to the lists; callers Reset first.
    bool Load(MyMemoryStream &stream, qint16 version) override;
    bool Save(MyMemoryStream &stream, bool writeVersion) override;
    void ImportText(TParserStream &parser, qint16 version) override;
    void WriteXML(XmlNode parent, const QString &path) override;
    // Adds the parts the element holds; neither clears PartFlags nor empties
    // the lists. A number that does not read raises.
    bool ReadXML(XmlNode element, QString &path) override;

    // PartFlags 0 and empty lists; the other values stay.
    void Reset() override;
    bool ModifyForStore(QObject *owner) override;
    bool ModifyForApply(QObject *owner) override;

    // Copies an open room's settings and gains (as templates without specific
    // values); false, changing nothing, for a room without a positive area.
    bool FillFromRoom(const Room &room);
    // The hint of the filtration part: the mode, the air per person (mode 1),
    // the incoming air's temperature or correction, and with the project's
    // EN 12831 method the n50 factors.
    QString GetFiltrationText(const TProjektOptions *options) const;
    // The unit of SpecificValue by the mode; empty for modes without one.
    QString GetFiltrationUnitText() const;

private:
    void ReadBaseAttributes(const XmlNode &element);
};

// The template dialog belongs to the room dialogs, which install it: store
// mode for a template about to be stored, apply mode for a stored one about
// to be used. Without it no template is confirmed.
struct RoomMakroDialogs {
    std::function<bool(TRoomMakro &makro, bool storeMode, QObject *owner)> Modify;
};
RoomMakroDialogs &RoomMakroDialogHooks();
