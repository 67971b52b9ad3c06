#pragma once

#include "hydraulics/network/Hydraulic.h"
#include "model/rooms/RoomEmitters.h"
#include "model/usedmaterial/UsedMaterial.h"

#include "HydraulicTypes.h"

#include <vector>

class TProjektOptions;

// What the radiator bulk change asks of each radiator: new temperatures,
// whether the temperature difference is kept and the size chosen again, and
// the rules (kind 1: family and main type).
struct RadiatorChangeRules {
    bool SetForward = false;
    bool SetBackward = false;
    bool KeepDifference = false;
    bool Reselect = false;
    float Forward = 0;
    float Backward = 0;
    std::vector<ChangeHydraulicsItem> Rules;
};

// The hydraulic part a radiator holds: its THydraulic of kind 0.
class RadiatorHydraulicHolder : public RadiatorHydraulicPart {
public:
    // Kind 0 with the defaults of the project options (the built-in ones
    // without options).
    explicit RadiatorHydraulicHolder(const TProjektOptions *options);

    THydraulic Data;

    std::unique_ptr<RadiatorHydraulicPart> Clone() const override;
    bool ReadFromStream(MyMemoryStream &stream, qint16 version) override;
    bool WriteToStream(MyMemoryStream &stream) const override;
    void WriteXML(XmlNode parent) const override;
    bool ReadXML(const XmlNode &element) override;
    THydraulic &Hydraulic() override { return Data; }
    const THydraulic &Hydraulic() const override { return Data; }
    float GetPower() const override { return Data.Modes[0].Power; }
    float GetForwardTemperature() const override { return Data.Modes[0].Medium.ForwardTemperature; }
    float GetBackwardTemperature() const override { return Data.Modes[0].Medium.BackwardTemperature; }
    void SetHeating(float power, float forward, float backward, float volume) override;
    void SetOwnerTexts(const QString &first, const QString &second, const QString &roomName,
                       const QString &own) override;
    double WaterVolume(const Radiator &radiator) const override { return radiator.GetWaterVolume(); }
    void CollectUsedMaterials(const Radiator &radiator, TUsedMaterial &list) const override;
    HydraulicData &BulkData() override { return Data; }
    bool ChangeHydraulics(Radiator &radiator, const HydraulicChangeRules &rules, int flags, bool replace) override
    {
        return radiator.ChangeHydraulics(rules, flags, replace);
    }
    bool SetConnections(const RadiatorHydraulicPart &source, const TStringOptionsClass &options) override;
    void SetTemperatures(float forward, float backward) override;
};

// The radiator's bill-of-materials line: kind 1, the type, the family, one
// piece, with the catalogue's estimate code.
TUsedMaterialItem CreateRadiatorMaterialItem(const Radiator &radiator);

// Makes every new radiator hold its hydraulic data, with the defaults of the
// project options current when it is made.
void InstallRadiatorHydraulics();

// The room calculation's recalculation of its radiators: every radiator with
// the room's heating design temperature. The messages of the radiators that
// could not be calculated, each "name: message"; those keep their results.
QStringList CalculateRoomRadiators(std::vector<Radiator> &radiators, float roomTemperature,
                                   HydraulicCalcContext &context);
