/*
 * Rates radiators against their catalogue family and looks after the hydraulic data attached to
 * them. A radiator names its catalogue entry only by the texts Family and Type, so each operation
 * looks the entry up again. The hydraulic data comes into being on the first GetHydraulic, from
 * stored bytes, stored XML or the plain heating values, and its mode 0 holds the power,
 * temperatures and flow that the other methods share. Calculation and size steps rate the radiator
 * into that mode and then work out the pressure loss; the bulk change stops after the rating.
 */
#include "Radiator.h"

#include "hydraulics/network/HydraulicCalc.h"
#include "hydraulics/network/HydraulicColumns.h"
#include "hydraulics/network/HydraulicSizing.h"
#include "hydraulics/network/HydraulicValves.h"
#include "hydraulics/network/RadiatorRating.h"

#include "core/ColorTags.h"
#include "core/Exception.h"
#include "core/ItemDictionary.h"
#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "core/Stream.h"
#include "devicedb/items/ItemCaches.h"
#include "reports/columns/ColumnRows.h"
#include "storage/ProjectContext.h"
#include "storage/ProjektOptions.h"

#include <cmath>
#include <optional>

namespace {

QString RadiatorUnknownType(const QString &type)
{
    return Languages().TextOrKey(QStringLiteral("IDS_UNKNOWEDTYPE")) + type;
}

// An empty family never reaches the cache. Null means that there is nothing to rate against, and
// callers must test for it: some raise, others fall back to 0 or an empty text.
const RadiatorDBItem *RadiatorFamily(const QString &family)
{
    return family.isEmpty() ? nullptr : RadiatorCache().Get(family);
}

} // namespace

RadiatorHydraulicHolder::RadiatorHydraulicHolder(const TProjektOptions *options)
{
    // The program's defaults read the settings file: only without options.
    std::optional<TProjektOptions> defaults;
    // The defaults are built only when options is null. The optional is declared outside the
    // expression so that the object it holds lives until SetKind has returned.
    Data.SetKind(KindRadiator, options ? *options : defaults.emplace());
}

std::unique_ptr<RadiatorHydraulicPart> RadiatorHydraulicHolder::Clone() const
{
    // Copy construction takes over all of Data, so a member added to the holder is cloned without
    // a change here.
    return std::make_unique<RadiatorHydraulicHolder>(*this);
}

bool RadiatorHydraulicHolder::ReadFromStream(MyMemoryStream &stream, qint16 version)
{
    return Data.ReadFromStream(stream, version);
}

bool RadiatorHydraulicHolder::WriteToStream(MyMemoryStream &stream) const
{
    return Data.WriteToStream(stream);
}

void RadiatorHydraulicHolder::WriteXML(XmlNode parent) const
{
    Data.WriteXML(parent);
}

bool RadiatorHydraulicHolder::ReadXML(const XmlNode &element)
{
    return Data.ReadXML(element);
}

// The flow is stored as given and not derived from the power and the temperature drop, unlike in
// SetData.
void RadiatorHydraulicHolder::SetHeating(float power, float forward, float backward, float volume)
{
    ModeData &h = Data.Modes[0];
    h.Power = power;
    h.Medium.ForwardTemperature = forward;
    h.Medium.BackwardTemperature = backward;
    h.Volume = volume;
}

void RadiatorHydraulicHolder::SetOwnerTexts(const QString &first, const QString &second, const QString &roomName,
                                            const QString &own)
{
    Data.SetNetworkNames(first, second, roomName);
    Data.RadiatorName = own;
}

TUsedMaterialItem CreateRadiatorMaterialItem(const Radiator &radiator)
{
    return TUsedMaterialItem(1, radiator.Type, radiator.Family, 1.0f, Tr(QStringLiteral("IDS_NUMBEROFPIECES")));
}

void RadiatorHydraulicHolder::CollectUsedMaterials(const Radiator &radiator, TUsedMaterial &list) const
{
    // The estimate code goes to the last item of the list, so it has to be set right after AddItem
    // and before Data adds its own materials behind it.
    if (list.AddItem(CreateRadiatorMaterialItem(radiator)))
        list.SetLastItemEstimateCode(radiator.GetEstimateCode());
    Data.AddUsedMaterials(list);
}

bool RadiatorHydraulicHolder::SetConnections(const RadiatorHydraulicPart &source, const TStringOptionsClass &options)
{
    // A part of another class gives null here, and the method returns false with Data untouched.
    // The leading :: is needed because the member of the same name would hide the free function.
    const auto *from = dynamic_cast<const RadiatorHydraulicHolder *>(&source);
    return from && ::SetConnections(Data, from->Data, options);
}

// Power and Volume keep their values; they follow the new temperatures only when the radiator is
// rated again.
void RadiatorHydraulicHolder::SetTemperatures(float forward, float backward)
{
    TMedium &m = Data.Modes[0].Medium;
    m.ForwardTemperature = forward;
    m.BackwardTemperature = backward;
}

void InstallRadiatorHydraulics()
{
    // The project context is asked inside the lambda, once for each radiator made. Reading the
    // options out here would tie later radiators to the project open at installation.
    SetRadiatorHydraulicFactory(
        [] { return std::make_unique<RadiatorHydraulicHolder>(CurrentProjectContext().ProjektOptions); });
}

// The part is filled as a local and moved into the radiator last. If reading raises, HydraulicPart
// stays empty and the stored bytes or XML are still there, so the next call meets the same data
// and raises again instead of going on with half-read values.
THydraulic &Radiator::GetHydraulic()
{
    if (!HydraulicPart) {
        // A radiator read before the hydraulics were there kept its block
        // as bytes or as its XML element: they become its data now.
        auto part = std::make_unique<RadiatorHydraulicHolder>(CurrentProjectContext().ProjektOptions);
        // The bytes win over the XML, and the radiator's plain heating fields count only when
        // neither is stored.
        if (!HydraulicBytes.isEmpty()) {
            MyMemoryStream in(HydraulicBytes);
            if (!part->Data.ReadFromStream(in, HydraulicVersion))
                throw Exception(Languages().TextOrKey(QStringLiteral("IDS_DATAREADERROR")) + QStringLiteral(" [") +
                                Name + QLatin1Char(']'));
        } else if (!HydraulicXml.isEmpty()) {
            XmlDocument document;
            if (!document.Parse(HydraulicXml) || !part->Data.ReadXML(document.DocumentElement()))
                throw Exception(Languages().TextOrKey(QStringLiteral("IDS_RADIATORHYDRAULICXML")) +
                                QStringLiteral(" [") + Name + QLatin1Char(']'));
        } else {
            part->SetHeating(Power, ForwardTemperature, BackwardTemperature, Volume);
        }
        // From here on the part is the one source of the data. The stored forms are dropped, and
        // the version is set to the current one because it described the bytes just consumed.
        HydraulicBytes.clear();
        HydraulicXml.clear();
        HydraulicVersion = CurrentHydraulicVersion;
        // Set after the reading, so that the radiator's present names stand whatever the stored
        // block contained.
        part->SetOwnerTexts(NetworkName1, NetworkName2, RoomName, Name);
        HydraulicPart = std::move(part);
    }
    return HydraulicPart->Hydraulic();
}

// A const radiator can still be changed by this: the first call creates the part and clears the
// stored forms. Two threads must therefore not make that first call on one radiator at the same
// time.
const THydraulic &Radiator::GetHydraulic() const
{
    return const_cast<Radiator *>(this)->GetHydraulic();
}

bool Radiator::Calculate(float roomTemperature, HydraulicCalcContext &context)
{
    const RadiatorDBItem *item = RadiatorFamily(Family);
    if (!item)
        throw Exception(RadiatorUnknownType(Type));
    return CalculateFromCatalogue(*item, roomTemperature, context);
}

// Everything that can fail on the type or on the stored hydraulic data comes before the first
// write, so an unknown type leaves the old results as they were.
bool Radiator::CalculateFromCatalogue(const RadiatorDBItem &item, float roomTemperature, HydraulicCalcContext &context)
{
    int mainType = -1;
    const int index = item.FindSubType(Type, &mainType);
    if (index < 0)
        throw Exception(RadiatorUnknownType(Type));
    THydraulic &h = GetHydraulic();
    ModeData &d = h.Modes[0];
    RateRadiatorHeating(item, index, CorrectionFactor, roomTemperature, d);
    d.Active = 1;
    // The catalogue's dimensions replace those of the radiator, including any given through
    // SetData.
    item.GetSubTypeDimensions(index, Length, Height, Width);
    // The kv belongs to the main type and not to the single size. mainType stays -1 when no main
    // type is found for the size, and the kv is then 0.
    d.Radiatorkv = mainType >= 0 ? item.GetMainTypeKv(mainType) : 0;
    // This has to come last: d refers into h, so the pressure loss works with the mode just rated
    // and the kv just set.
    return CalculatePressureLoss(h, StepAll, context);
}

bool Radiator::IncreaseSize(float roomTemperature, HydraulicCalcContext &context)
{
    const RadiatorDBItem *item = RadiatorFamily(Family);
    if (!item)
        throw Exception(RadiatorUnknownType(Type));
    // The step is tried on a copy. If the family has no bigger size, the exception leaves Type and
    // the results unchanged.
    QString next = Type;
    if (!item->GetNextBiggerSubType(next))
        throw Exception(Languages().TextOrKey(QStringLiteral("IDS_CANNOTINCREASE")));
    Type = next;
    return CalculateFromCatalogue(*item, roomTemperature, context);
}

// Mirrors IncreaseSize with the next smaller size. The room temperature is needed because the new
// size is rated at once.
bool Radiator::DecreaseSize(float roomTemperature, HydraulicCalcContext &context)
{
    const RadiatorDBItem *item = RadiatorFamily(Family);
    if (!item)
        throw Exception(RadiatorUnknownType(Type));
    QString previous = Type;
    if (!item->GetNextSmallerSubType(previous))
        throw Exception(Languages().TextOrKey(QStringLiteral("IDS_CANNOTDECREASE")));
    Type = previous;
    return CalculateFromCatalogue(*item, roomTemperature, context);
}

// Takes the values as they are, with no catalogue lookup and no pressure loss; an unknown family
// or type is noticed only by a later Calculate.
void Radiator::SetData(const QString &family, const QString &type, float correctionFactor, float power, float forward,
                       float backward, qint16 length, qint16 height, qint16 width)
{
    Family = family;
    Type = type;
    CorrectionFactor = correctionFactor;
    Length = length;
    Height = height;
    Width = width;
    ModeData &d = GetHydraulic().Modes[0];
    d.Power = power;
    d.Medium.ForwardTemperature = forward;
    d.Medium.BackwardTemperature = backward;
    const double dt = double(forward) - backward;
    // Power over drop and specific heat gives the flow per second, and 3600 turns it into the flow
    // per hour. With 1000 W, 75/65 and a specific heat of 4186 this is 1000 / 10 / 4186 * 3600 =
    // 86.0. A drop of zero or less, or a specific heat not yet set, gives 0 instead of a division
    // by zero.
    d.Volume = dt > 0 && d.Medium.SpecificHeat > 0 ? float(power / dt / d.Medium.SpecificHeat * 3600) : 0.0f;
}

bool Radiator::ChangeHydraulics(const HydraulicChangeRules &rules, int flags, bool replace)
{
    bool changed = false;
    // Bit 1 of flags admits the exchange of the radiator itself. The mapping works on copies, so
    // Family and Type change together and only when a rule applied.
    if (flags & 1) {
        QString family = Family;
        QString type = Type;
        if (rules.MapItemType(0, family, type, replace)) {
            Family = family;
            Type = type;
            changed = true;
        }
    }
    // Runs whether or not the type was exchanged, with the full flags. The exchange above does not
    // rate the radiator again.
    if (GetHydraulic().ApplyChangeRules(rules, flags, replace ? 1 : 0))
        changed = true;
    return changed;
}

namespace {

// The name of the main type whose run holds the type; empty when the family
// or the type is not known.
QString RadiatorMainTypeOf(const RadiatorDBItem *item, const QString &type)
{
    if (!item)
        return {};
    int main = -1;
    // A size can be found without a main type; main is then still -1 and must not be turned into
    // an index.
    if (item->FindSubType(type, &main) < 0 || main < 0)
        return {};
    return item->MainTypes[size_t(main)].MainTypeName.GetText();
}

} // namespace

// The order matters: temperatures first, then the family and size chosen for them, then the
// rating, which overwrites the power that the choice started from. Unlike Calculate it does not
// raise on an unknown family or type but leaves the rating out, and it does not work out the
// pressure loss.
bool Radiator::ApplyChangeRules(const RadiatorChangeRules &change, float roomTemperature, float factor)
{
    ModeData &d = GetHydraulic().Modes[0];
    TMedium &m = d.Medium;
    // Taken before either temperature changes, so both steps below keep the original difference.
    // From 75/65, a new forward of 55 gives 55/45. If a new backward of 40 is asked as well, the
    // second step gives 50/40: the backward temperature wins.
    const float difference = m.ForwardTemperature - m.BackwardTemperature;
    if (change.SetForward) {
        m.ForwardTemperature = change.Forward;
        if (change.KeepDifference)
            m.BackwardTemperature = m.ForwardTemperature - difference;
    }
    if (change.SetBackward) {
        m.BackwardTemperature = change.Backward;
        if (change.KeepDifference)
            m.ForwardTemperature = m.BackwardTemperature + difference;
    }
    bool reselect = change.Reselect;
    // Has to be read before the rules replace Family, since Type can be found only in the family
    // it belongs to.
    QString mainType = RadiatorMainTypeOf(RadiatorFamily(Family), Type);
    for (const ChangeHydraulicsItem &rule : change.Rules)
        if (rule.Matches(1, Family, mainType)) {
            // In a radiator rule NewType carries the new family and NewSubType the new main type.
            // The first match ends the search, so the order of the rules decides.
            Family = rule.NewType;
            mainType = rule.NewSubType;
            reselect = true;
            break;
        }
    // Looked up again because a rule may have replaced the family.
    const RadiatorDBItem *item = RadiatorFamily(Family);
    if (reselect && item) {
        if (const RadiatorMainType *main = item->FindMainType(mainType)) {
            const float ratio = item->GetDT(m.ForwardTemperature, m.BackwardTemperature, roomTemperature);
            // The size must cover the present power times factor at the new temperatures. With no
            // suitable size the result is negative and Type stays as it is.
            const int chosen = main->SelectSubTypeForPower(*item, ratio, -1, double(d.Power) * factor,
                                                           CorrectionFactor, RadiatorChoiceSettings::FromProgram());
            if (chosen >= 0)
                Type = item->SubTypes[size_t(chosen)].Name.GetText();
        }
    }
    int main = -1;
    const int index = item ? item->FindSubType(Type, &main) : -1;
    if (index >= 0) {
        RateRadiatorHeating(*item, index, CorrectionFactor, roomTemperature, d);
        item->GetSubTypeDimensions(index, Length, Height, Width);
        d.Radiatorkv = main >= 0 ? item->GetMainTypeKv(main) : 0;
    }
    return true;
}

bool Radiator::MatchesChangeRules(const RadiatorChangeRules &change) const
{
    // Without rules every radiator takes part. Otherwise the test is the one ApplyChangeRules
    // makes, so the radiators picked here are those a rule will change.
    if (change.Rules.empty())
        return true;
    const QString mainType = RadiatorMainTypeOf(RadiatorFamily(Family), Type);
    for (const ChangeHydraulicsItem &rule : change.Rules)
        if (rule.Matches(1, Family, mainType))
            return true;
    return false;
}

// Null stands for the radiator's own family. An unknown family or type counts as not current and
// so appears red in the list.
bool Radiator::IsCurrentType(const RadiatorDBItem *item) const
{
    if (!item)
        item = RadiatorFamily(Family);
    if (!item)
        return false;
    const int index = item->FindSubType(Type);
    return index >= 0 && item->SubTypes[size_t(index)].Current != 0;
}

float Radiator::GetWaterVolume() const
{
    const RadiatorDBItem *item = RadiatorFamily(Family);
    return item ? item->GetSubTypeVolume(Type) : 0.0f;
}

// Adds to the caller's running totals; an unknown family leaves them alone, so one such radiator
// does not spoil the sum.
void Radiator::AddSurfaceAndVolume(float &surface, float &volume) const
{
    const RadiatorDBItem *item = RadiatorFamily(Family);
    if (!item)
        return;
    surface += item->GetSubTypeSurface(Type);
    volume += item->GetSubTypeVolume(Type);
}

QString Radiator::GetEstimateCode() const
{
    const RadiatorDBItem *item = RadiatorFamily(Family);
    if (!item)
        return {};
    const int index = item->FindSubType(Type);
    return index < 0 ? QString() : item->SubTypes[size_t(index)].EstimateCode;
}

void Radiator::SetSizeUpDown(int &minimum, int &maximum, int &position) const
{
    // Set first so that an unknown family gives an empty range; the lookup below fills in only
    // maximum and position.
    minimum = 0;
    maximum = 0;
    position = 0;
    if (const RadiatorDBItem *item = RadiatorFamily(Family))
        item->SetSubTypeUpDown(Type, maximum, position);
}

QString Radiator::GetColumnText(const TListHeaderFormatCol &column, const HydraulicCalcContext &context) const
{
    const ModeData &d = GetHydraulic().Modes[0];
    switch (column.ID) {
    case 0:
        return Name;
    case 1:
        return TranslateText(Family);
    case 2:
        // The colour is part of the text; GetPlainColumnText takes it off again.
        return (IsCurrentType(nullptr) ? QStringLiteral("\\green ") : QStringLiteral("\\red ")) + TranslateText(Type);
    case 3:
        return FormatColumnValue(column, d.Power);
    case 4:
        return FormatColumnValue(column, d.Medium.ForwardTemperature);
    case 5:
        return FormatColumnValue(column, d.Medium.BackwardTemperature);
    case 6:
        return FormatColumnValue(column, CorrectionFactor);
    case 8:
        return FormatColumnValue(column, Length);
    case 9:
        return FormatColumnValue(column, Height);
    case 10:
        return FormatColumnValue(column, Width);
    default: {
        // The hydraulic columns of radiator lists are numbered from 100.
        TListHeaderFormatCol hydraulic = column;
        // Column 105 of the list, for example, is column 5 of the hydraulic data. The change is
        // made on a copy because the caller's column is const.
        hydraulic.ID = qint16(column.ID - 100);
        QString text;
        ::GetColumnText(const_cast<Radiator *>(this)->GetHydraulic(), hydraulic, text, context);
        return text;
    }
    }
}

bool Radiator::GetPlainColumnText(const TListHeaderFormatCol &column, QString &text,
                                  const HydraulicCalcContext &context) const
{
    // Columns from 200 on have no plain text here: text is left untouched and false tells the
    // caller so.
    if (column.ID >= 200)
        return false;
    text = StripColorPrefix(GetColumnText(column, context));
    return true;
}

float Radiator::GetValvePressureLoss(double flow, const HydraulicCalcContext &context) const
{
    return GetOpenValvePressureLoss(GetHydraulic(), flow, 0, context);
}

QStringList CalculateRoomRadiators(std::vector<Radiator> &radiators, float roomTemperature,
                                   HydraulicCalcContext &context)
{
    QStringList failed;
    for (Radiator &r : radiators) {
        // The try sits inside the loop, so one radiator that raises does not keep the rest from
        // being calculated. An empty list means that none raised.
        try {
            r.Calculate(roomTemperature, context);
        } catch (const Exception &e) {
            failed << r.Name + QStringLiteral(": ") + e.Message();
        }
    }
    return failed;
}
