/*
 * A layer is a material placed in a structure, with its own corrections, optional blocks and
 * calculated results. Copies go through AssignLayerData and carry the results along, whereas a
 * layer made from a plain material starts with cleared ones. The resistance methods apply the
 * corrections on demand and leave the stored material values untouched. Save and Load form a pair
 * whose field order must stay equal, with the older formats handled on the reading side only.
 */
#include "Layer.h"

#include "EquivalentThickness.h"

#include "core/ItemKinds.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "core/TextHelpers.h"
#include "platform/CodePage.h"

#include <cmath>

namespace {

// Slots are asked for by type, so this wrapper gives the thickness dialog a type of its own.
struct LayerThicknessDialogSlot {
    LayerThicknessDialog Value;
};

LayerThicknessDialog &ThicknessDialog()
{
    return Program().Slot<LayerThicknessDialogSlot>().Value;
}

} // namespace

void RegisterLayerThicknessDialog(LayerThicknessDialog dialog)
{
    ThicknessDialog() = std::move(dialog);
}

Layer::Layer()
{
    ClearResults();
}

Layer::Layer(const Layer &other) : Material(other)
{
    AssignLayerData(other);
}

Layer::Layer(const Material &material) : Material(material)
{
    ClearResults();
}

Layer::~Layer() = default;

// Copies only the fields that mean something for the record's type, so leftovers in the others do
// not reach the layer: moisture data goes to mtNormal alone, steam resistance and ventilation to
// mtAir alone. The results stay cleared.
Layer Layer::CreateFromSimpleLayer(const SimpleLayer &record)
{
    Layer layer;
    layer.SetName(record.Name);
    layer.Flags = record.Flags;
    layer.Thickness = record.Thickness;
    layer.Type = record.Type;
    if (record.Type == mtNormal || record.Type == mtThick) {
        layer.Density = record.Density;
        layer.ThermalCond = record.ThermalCond;
        layer.ThermalCondFactor = record.ThermalCondFactor;
        layer.ThermalRes = record.ThermalRes;
        layer.HeatCapacity = record.HeatCapacity;
        layer.SteamDiffCond = record.SteamDiffCond;
        layer.SteamDiffRes = record.SteamDiffRes;
        layer.SteamDiffResNum = record.SteamDiffResNum;
        layer.SteamSDValue = record.SteamSDValue;
        layer.LambdaModifier = record.LambdaModifier;
        if (record.Type == mtNormal) {
            layer.InitialHumidity = record.InitialHumidity;
            layer.InitialHumidity2 = record.InitialHumidity2;
            layer.PermitHumidity = record.PermitHumidity;
            layer.SorptionPoints = record.SorptionPoints;
        }
    } else if (record.Type == mtAir) {
        layer.Ventilled = record.Ventilled;
        layer.SteamRes = record.SteamRes;
        layer.DiagramPoints = record.DiagramPoints;
    }
    return layer;
}

Layer Layer::CreateFromMaterial(const Material &item)
{
    // The argument may really be a layer; the cast keeps its corrections and results, which
    // conversion from the Material part alone would lose.
    if (const Layer *layer = dynamic_cast<const Layer *>(&item))
        return Layer(*layer);
    return Layer(item);
}

Layer &Layer::Assign(const Layer &other)
{
    if (this == &other)
        return *this;
    Material::Assign(other);
    AssignLayerData(other);
    return *this;
}

// Shared by the copy constructor and Assign. The list is kept by hand: a new field of Layer has to
// be added here, or copies silently lose it. The Material part is copied by the callers.
void Layer::AssignLayerData(const Layer &other)
{
    ThermalCondFactor = other.ThermalCondFactor;
    SteamRes = other.SteamRes;
    InitialHumidity2 = other.InitialHumidity2;
    LambdaModifier = other.LambdaModifier;
    VarThickness = other.VarThickness;
    VentilledA = other.VentilledA;
    VentilledRs = other.VentilledRs;
    TempFirst = other.TempFirst;
    TempSecond = other.TempSecond;
    TempCold = other.TempCold;
    TempWarm = other.TempWarm;
    Mass = other.Mass;
    R = other.R;
    VapourResistance = other.VapourResistance;
    FluxIn = other.FluxIn;
    CondensationState = other.CondensationState;
    ZoneStart = other.ZoneStart;
    ZoneEnd = other.ZoneEnd;
    FluxOut = other.FluxOut;
    LinearColdPressure = other.LinearColdPressure;
    LinearWarmPressure = other.LinearWarmPressure;
    ColdPressure = other.ColdPressure;
    WarmPressure = other.WarmPressure;
    MeanRelHumidity = other.MeanRelHumidity;
    Moisture = other.Moisture;
    CondensateMoisture = other.CondensateMoisture;
    DryingTime = other.DryingTime;
    InitialMoisture = other.InitialMoisture;
    PermittedMoisture = other.PermittedMoisture;
    Messages = other.Messages;
    Number = other.Number;
}

// Resets what a calculation fills in and leaves the inputs, such as the corrections, the variable
// thickness and the ventilation data, as well as Number.
void Layer::ClearResults()
{
    TempFirst = TempSecond = TempCold = TempWarm = 0;
    Mass = R = VapourResistance = FluxIn = 0;
    CondensationState = 0;
    ZoneStart = ZoneEnd = FluxOut = 0;
    LinearColdPressure = LinearWarmPressure = ColdPressure = WarmPressure = 0;
    MeanRelHumidity = Moisture = CondensateMoisture = DryingTime = 0;
    InitialMoisture = PermittedMoisture = 0;
    Messages.Clear();
}

float Layer::GetCorrectedLambda() const
{
    // ThermalCondFactor is a relative increase, so 0 means no change: a conductivity of 0.04 with
    // a factor of 0.25 and a modifier factor of 1 gives 0.05.
    return LambdaModifier.GetFactor() * ((ThermalCondFactor + 1.0f) * ThermalCond);
}

float Layer::GetCorrectedR() const
{
    const float f = LambdaModifier.GetFactor();
    // A modifier switched on before its factor was entered holds 0; that is no
    // correction rather than an infinite resistance.
    return f > 0 ? ThermalRes / f : ThermalRes;
}

// Gives the resistance for a thickness other than the stored one. An air layer's resistance is
// scaled in proportion; a layer with a conductivity is computed directly, so 10 cm at 0.05 W/mK
// gives 2 m2K/W.
float Layer::GetRForThickness(float thickness)
{
    if (Type == mtAir) {
        const float r = CalcAirLayerResistance();
        return Thickness > 0 ? r * thickness / Thickness : r;
    }
    const float lambda = GetCorrectedLambda();
    // The corrected value is tested too, since a modifier factor of 0 would make it 0. Such a
    // layer falls back to its stored resistance, which GetCorrectedR then leaves uncorrected.
    if (ThermalCond > 0 && lambda > 0)
        return thickness / 100.0f / lambda;
    const float r = GetCorrectedR();
    // Without a stored thickness there is nothing to scale by, so the resistance is taken whole.
    return Thickness > 0 ? r * thickness / Thickness : r;
}

bool Layer::Save(MyMemoryStream &stream, bool writeVersion)
{
    stream.WriteString(GetName());
    Material::Save(stream, writeVersion);
    StreamWriteFloat(stream, ThermalCondFactor);
    StreamWriteFloat(stream, SteamRes);
    StreamWriteFloat(stream, InitialHumidity2);
    if (Type == mtNormal || Type == mtThick)
        LambdaModifier.Save(stream);
    // This method writes no mark of its own for the two optional blocks. Load is told by its
    // caller whether they follow, and a wrong answer there would shift every later read in the
    // stream.
    if (HasVariableThickness())
        VarThickness.Save(stream);
    if (HasVentilationData()) {
        StreamWriteFloat(stream, VentilledA);
        StreamWriteFloat(stream, VentilledRs);
    }
    return true;
}

void Layer::Load(MyMemoryStream &stream, qint16 version, bool hasVariableThickness, bool hasVentilation)
{
    if (version < 57)
        stream.SetOldFormat(true);
    // Records up to version 52 hold the name as 32 bytes in the ANSI code page, cut at the first
    // zero, and keep the ventilation flag between the two floats. They end there, without modifier
    // or optional blocks.
    if (version <= 52) {
        QByteArray name(32, '\0');
        stream.ReadBuffer(name.data(), name.size());
        const qsizetype zero = name.indexOf('\0');
        if (zero >= 0)
            name.truncate(zero);
        SetName(CodePage::Decode(CodePage::Ansi, name));
        if (!Material::Load(stream, version))
            return;
        StreamReadFloat(stream, ThermalCondFactor);
        StreamReadBool(stream, Ventilled);
        StreamReadFloat(stream, SteamRes);
        return;
    }
    QString name;
    stream.ReadString(name);
    SetName(name);
    if (!Material::Load(stream, version))
        return;
    StreamReadFloat(stream, ThermalCondFactor);
    StreamReadFloat(stream, SteamRes);
    // A version 53 record has no such value; the field keeps what it held before loading.
    if (version >= 54)
        StreamReadFloat(stream, InitialHumidity2);
    // The same test as in Save, so Type must already be the record's own when it is reached.
    if (Type == mtNormal || Type == mtThick)
        LambdaModifier.Load(stream, version);
    if (hasVariableThickness)
        VarThickness.Load(stream, version);
    if (hasVentilation) {
        StreamReadFloat(stream, VentilledA);
        StreamReadFloat(stream, VentilledRs);
    }
}

// Reads the fields in the order of the old record, which differs from the one Load uses. The name
// is 25 bytes of OEM text.
void Layer::ReadLegacyRecord(TStream &stream)
{
    Type = mtNormal;
    SetName(ReadOemText(stream, 25));
    StreamReadFloat(stream, ThermalCond);
    StreamReadFloat(stream, Density);
    StreamReadFloat(stream, Thickness);
    StreamReadFloat(stream, ThermalRes);
    StreamReadFloat(stream, ThermalCondFactor);
    float skipped = 0;
    // The last two floats are read and dropped to leave the stream at the start of whatever
    // follows.
    StreamReadFloat(stream, skipped);
    StreamReadFloat(stream, skipped);
}

bool Layer::Modify(QObject *owner)
{
    if (Type != mtNormal && Type != mtThick && Type != mtAir)
        return false;
    return RunItemDialog(ItemCode::Material, *this, owner);
}

bool Layer::EditThickness(QObject *owner)
{
    if (Type != mtNormal && Type != mtThick && Type != mtAir)
        return false;
    // While no dialog is registered the slot is empty and the call returns false, as for a layer
    // type that cannot be edited.
    const LayerThicknessDialog &dialog = ThicknessDialog();
    return dialog && dialog(*this, owner);
}

int Layer::CheckData()
{
    return Material::CheckData();
}

// Replaces Thickness by the equivalent uniform thickness, given the resistance of everything else
// in the structure.
void Layer::SetVariableThicknessR0(float restResistance)
{
    if (!(R > 0))
        return;
    // The conductivity is recovered from the present pair of Thickness and R, so 10 cm with 2
    // m2K/W gives 0.05. Both must belong together: once Thickness has been replaced here, R has to
    // be calculated again before another call.
    const float lambda = Thickness / 100.0f / R;
    const std::optional<float> t = CalcEquivalentThickness(VarThickness.Type, VarThickness.d0, VarThickness.d1,
                                                           VarThickness.d2, restResistance, lambda);
    if (!t)
        return;
    if (*t > 0) {
        // Three significant digits: a multiple of 10^k, k = log10(t) - 3
        // truncated toward zero.
        const double step = std::pow(10.0, std::trunc(std::log10(double(*t)) - 3.0));
        // For 7.249 the exponent -2.14 is cut to -2, the step is 0.01 and the result 7.25; for
        // 12.34 the step is 0.1 and the result 12.3.
        Thickness = float(std::floor(double(*t) / step + 0.5) * step);
    } else {
        // Zero and negative values have no logarithm and are stored unrounded. A type outside 1 to
        // 5 ends here with a thickness of 0.
        Thickness = *t;
    }
}
