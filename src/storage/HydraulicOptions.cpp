/*
 * Stores the hydraulic defaults of an element kind and prepares them for the options dialog.
 * Values travel as a binary stream of fixed field order, as attributes of a scanner's tag, or as
 * attributes of an XML element; in each form HydraulicOptions lets its TMedium go first and then
 * handles its own fields. Two functions installed in the program state supply medium properties
 * and device lists, and while they are empty the code works without them. A dialog page is filled
 * by Choices, and ApplyMediumChoice takes the medium back and recalculates its properties.
 */
#include "HydraulicOptions.h"

#include "DataModuleForm.h"

#include "core/Exception.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/ParseValue.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "core/XmlNodeHelpers.h"
#include "core/ListCollation.h"
#include "platform/XmlPullParser.h"

#include <algorithm>

namespace {

// A struct of its own gives this function a slot type that no other entry of the program state
// shares.
struct MediumPropertiesLookupSlot {
    MediumPropertiesLookup Value;
};

struct HydraulicDeviceListsFactorySlot {
    HydraulicDeviceListsFactory Value;
};

// Returns a reference into the program state, so that the setter can move the old function out and
// assign the new one in place.
MediumPropertiesLookup &MediumLookup()
{
    return Program().Slot<MediumPropertiesLookupSlot>().Value;
}

HydraulicDeviceListsFactory &ListsFactory()
{
    return Program().Slot<HydraulicDeviceListsFactorySlot>().Value;
}

// The pull scanner's rule: an absent attribute reads as an empty text.
float ScannerFloat(const XmlPullParser &parser, const QString &name)
{
    return ParseValue(parser.Attribute(name), PV_ANY);
}

// The limits handed to StrToInt are those of qint16, so that the cast does not cut the value.
qint16 ScannerShort(const XmlPullParser &parser, const QString &name)
{
    return qint16(StrToInt(parser.Attribute(name), INT16_MIN, INT16_MAX));
}

// The list is a copy, so sorting leaves the caller's order alone. The index is searched after
// sorting because it must fit the order shown: if C, A, B becomes A, B, C, a selected B gives 1
// and not its old 2. A name not listed gives -1.
HydraulicChoices::List SortedChoice(QStringList items, const QString &selected)
{
    SortListNames(items);
    return {items, int(items.indexOf(selected))};
}

} // namespace

namespace {

// The innermost scope on this thread, or null. Being per thread, a scope does not affect media
// that another thread creates.
thread_local DefaultMediumText *CurrentDefaultMediumText = nullptr;

QString NormalWaterText()
{
    return Tr(QStringLiteral("IDS_NORMALWATER"));
}

} // namespace

DefaultMediumText::DefaultMediumText() : m_text(NormalWaterText()), m_previous(CurrentDefaultMediumText)
{
    CurrentDefaultMediumText = this;
}

// Brings back the outer scope, so scopes must end in the reverse order of their start, as local
// variables do. Otherwise the pointer would come to rest on a scope that is already destroyed.
DefaultMediumText::~DefaultMediumText()
{
    CurrentDefaultMediumText = m_previous;
}

// Runs for each default medium, also the one inside every new HydraulicOptions; without a scope
// each one costs a language look-up.
TMedium::TMedium()
    : MediumType(CurrentDefaultMediumText ? CurrentDefaultMediumText->m_text : NormalWaterText())
{
}

// The order of the calls is the format, and ReadStream must repeat it exactly. The name stands
// between the temperatures and the properties here, unlike in the class, where it comes last.
void TMedium::WriteStream(MyMemoryStream &stream) const
{
    StreamWriteFloat(stream, ForwardTemperature);
    StreamWriteFloat(stream, BackwardTemperature);
    stream.WriteString(MediumType);
    StreamWriteFloat(stream, Ro);
    StreamWriteFloat(stream, Nu);
    StreamWriteFloat(stream, SpecificHeat);
}

void TMedium::ReadStream(MyMemoryStream &stream)
{
    StreamReadFloat(stream, ForwardTemperature);
    StreamReadFloat(stream, BackwardTemperature);
    stream.ReadString(MediumType);
    StreamReadFloat(stream, Ro);
    StreamReadFloat(stream, Nu);
    StreamReadFloat(stream, SpecificHeat);
}

void TMedium::WriteXML(XmlNode node) const
{
    WriteXmlAttrFloat(node, QStringLiteral("ForwardTemperature"), ForwardTemperature);
    WriteXmlAttrFloat(node, QStringLiteral("BackwardTemperature"), BackwardTemperature);
    WriteXmlAttrText(node, QStringLiteral("MediumType"), MediumType);
    WriteXmlAttrFloat(node, QStringLiteral("Ro"), Ro);
    WriteXmlAttrFloat(node, QStringLiteral("Nu"), Nu);
    WriteXmlAttrFloat(node, QStringLiteral("SpecificHeat"), SpecificHeat);
}

// Assigns all six fields, so the defaults of a new medium do not survive a missing attribute: Ro
// goes from 971.9 to 0. ReadXMLNode is the way to keep them.
void TMedium::ReadXML(const XmlPullParser &parser)
{
    ForwardTemperature = ScannerFloat(parser, QStringLiteral("ForwardTemperature"));
    BackwardTemperature = ScannerFloat(parser, QStringLiteral("BackwardTemperature"));
    MediumType = parser.Attribute(QStringLiteral("MediumType"));
    Ro = ScannerFloat(parser, QStringLiteral("Ro"));
    Nu = ScannerFloat(parser, QStringLiteral("Nu"));
    SpecificHeat = ScannerFloat(parser, QStringLiteral("SpecificHeat"));
}

void TMedium::ReadXMLNode(const XmlNode &node)
{
    ReadXmlAttrFloat(node, QStringLiteral("ForwardTemperature"), ForwardTemperature);
    ReadXmlAttrFloat(node, QStringLiteral("BackwardTemperature"), BackwardTemperature);
    ReadXmlAttrText(node, QStringLiteral("MediumType"), MediumType);
    ReadXmlAttrFloat(node, QStringLiteral("Ro"), Ro);
    ReadXmlAttrFloat(node, QStringLiteral("Nu"), Nu);
    ReadXmlAttrFloat(node, QStringLiteral("SpecificHeat"), SpecificHeat);
}

bool TMedium::Calculate()
{
    const MediumPropertiesLookup &lookup = MediumLookup();
    // An empty name means a user-defined medium, whose properties are the user's own and must not
    // be replaced.
    if (!lookup || MediumType.isEmpty())
        return false;
    // The look-up works on copies, so one that writes some results and then fails or raises leaves
    // the medium untouched.
    float ro = Ro, nu = Nu, cp = SpecificHeat;
    // With 70 forward and 50 backward the properties are those at 60.
    if (!lookup(MediumType, (ForwardTemperature + BackwardTemperature) / 2, ro, nu, cp))
        return false;
    Ro = ro;
    Nu = nu;
    SpecificHeat = cp;
    return true;
}

// Returns the function installed before, so a caller can put it back later. An empty function is
// allowed and makes Calculate return false.
MediumPropertiesLookup SetMediumPropertiesLookup(MediumPropertiesLookup lookup)
{
    MediumPropertiesLookup previous = std::move(MediumLookup());
    MediumLookup() = std::move(lookup);
    return previous;
}

const HydraulicOptionsKindInfo &HydraulicKindInfo(HydraulicOptionsKind kind)
{
    // The rows stand in the order of the enumerators, as the kind is the index; a new kind needs
    // its row at the same place and a higher count. The last number of each row is a single bit of
    // its own, so one valve type's mask can admit several kinds.
    static const HydraulicOptionsKindInfo table[HydraulicOptionsKindCount] = {
        {"Radiator", 100, 1},     {"FloorHeating", 200, 4}, {"OneTubeRound", 300, 2},
        {"Consumer", 400, 32},    {"HeatChanger", 500, 8},  {"NormalSection", 600, 16},
    };
    // A number outside the enumeration takes the nearest row: -1 gives Radiator and 9 gives
    // NormalSection.
    return table[std::clamp(int(kind), 0, HydraulicOptionsKindCount - 1)];
}

HydraulicDeviceListsFactory SetHydraulicDeviceListsFactory(HydraulicDeviceListsFactory factory)
{
    HydraulicDeviceListsFactory previous = std::move(ListsFactory());
    ListsFactory() = std::move(factory);
    return previous;
}

std::unique_ptr<HydraulicDeviceLists> LoadHydraulicDeviceLists()
{
    // The factory runs on each call, so the caller gets and owns a new object every time.
    return ListsFactory() ? ListsFactory()() : nullptr;
}

void HydraulicOptions::SetMediumTemperatures(float forward, float backward)
{
    Medium.ForwardTemperature = forward;
    Medium.BackwardTemperature = backward;
}

// Nothing in the stream marks the fields, so this order must match ReadFromStream. A further field
// needs a version check there, as TubeSizeMinimum has, or older streams would be read out of step.
void HydraulicOptions::WriteToStream(MyMemoryStream &stream) const
{
    Medium.WriteStream(stream);
    stream.WriteString(TubeType);
    stream.WriteString(IsolationType);
    stream.WriteString(ValveType0);
    stream.WriteString(ValveType1);
    StreamWriteShort(stream, ValveMode0);
    StreamWriteShort(stream, ValveMode1);
    stream.WriteString(DefaultMakro);
    StreamWriteFloat(stream, AvailablePressure);
    StreamWriteFloat(stream, SpeedMax);
    StreamWriteFloat(stream, PressureProMeterMax);
    StreamWriteShort(stream, TubeSizeMinimum);
}

void HydraulicOptions::ReadFromStream(MyMemoryStream &stream, qint16 version)
{
    Medium.ReadStream(stream);
    stream.ReadString(TubeType);
    stream.ReadString(IsolationType);
    stream.ReadString(ValveType0);
    stream.ReadString(ValveType1);
    StreamReadShort(stream, ValveMode0);
    StreamReadShort(stream, ValveMode1);
    stream.ReadString(DefaultMakro);
    StreamReadFloat(stream, AvailablePressure);
    StreamReadFloat(stream, SpeedMax);
    StreamReadFloat(stream, PressureProMeterMax);
    // Up to version 12 the data ends before this field. Reading it anyway would consume bytes that
    // belong to whatever follows, so the field keeps the value it had.
    if (version > 12)
        StreamReadShort(stream, TubeSizeMinimum);
}

// The medium writes its attributes onto the same element, so the names used here must differ from
// those in TMedium::WriteXML.
void HydraulicOptions::WriteXML(XmlNode node) const
{
    Medium.WriteXML(node);
    WriteXmlAttrText(node, QStringLiteral("TubeType"), TubeType);
    WriteXmlAttrText(node, QStringLiteral("IsolationType"), IsolationType);
    WriteXmlAttrText(node, QStringLiteral("ValveType0"), ValveType0);
    WriteXmlAttrText(node, QStringLiteral("ValveType1"), ValveType1);
    WriteXmlAttrInt(node, QStringLiteral("ValveMode0"), ValveMode0);
    WriteXmlAttrInt(node, QStringLiteral("ValveMode1"), ValveMode1);
    WriteXmlAttrText(node, QStringLiteral("DefaultMakro"), DefaultMakro);
    WriteXmlAttrFloat(node, QStringLiteral("AvailablePressure"), AvailablePressure);
    WriteXmlAttrFloat(node, QStringLiteral("SpeedMax"), SpeedMax);
    WriteXmlAttrFloat(node, QStringLiteral("PressureProMeterMax"), PressureProMeterMax);
    WriteXmlAttrInt(node, QStringLiteral("TubeSizeMinimum"), TubeSizeMinimum);
    WriteXmlAttrText(node, QStringLiteral("ConnectionName0"), ConnectionName0);
    WriteXmlAttrText(node, QStringLiteral("ConnectionName1"), ConnectionName1);
}

// Fields are assigned one by one. When a broken ValveMode0 raises, the medium and the four type
// names have already been replaced, so a caller that needs the old state should read into a fresh
// object.
void HydraulicOptions::ReadXML(const XmlPullParser &parser)
{
    Medium.ReadXML(parser);
    TubeType = parser.Attribute(QStringLiteral("TubeType"));
    IsolationType = parser.Attribute(QStringLiteral("IsolationType"));
    ValveType0 = parser.Attribute(QStringLiteral("ValveType0"));
    ValveType1 = parser.Attribute(QStringLiteral("ValveType1"));
    ValveMode0 = ScannerShort(parser, QStringLiteral("ValveMode0"));
    ValveMode1 = ScannerShort(parser, QStringLiteral("ValveMode1"));
    DefaultMakro = parser.Attribute(QStringLiteral("DefaultMakro"));
    AvailablePressure = ScannerFloat(parser, QStringLiteral("AvailablePressure"));
    SpeedMax = ScannerFloat(parser, QStringLiteral("SpeedMax"));
    PressureProMeterMax = ScannerFloat(parser, QStringLiteral("PressureProMeterMax"));
    TubeSizeMinimum = ScannerShort(parser, QStringLiteral("TubeSizeMinimum"));
    ConnectionName0 = parser.Attribute(QStringLiteral("ConnectionName0"));
    ConnectionName1 = parser.Attribute(QStringLiteral("ConnectionName1"));
}

// Fields without an attribute keep what they held, so the result depends on the object's state
// before the call: defaults in a new one, earlier settings in a used one.
void HydraulicOptions::ReadXMLNode(const XmlNode &node)
{
    Medium.ReadXMLNode(node);
    ReadXmlAttrText(node, QStringLiteral("TubeType"), TubeType);
    ReadXmlAttrText(node, QStringLiteral("IsolationType"), IsolationType);
    ReadXmlAttrText(node, QStringLiteral("ValveType0"), ValveType0);
    ReadXmlAttrText(node, QStringLiteral("ValveType1"), ValveType1);
    ReadXmlAttrShort(node, QStringLiteral("ValveMode0"), ValveMode0);
    ReadXmlAttrShort(node, QStringLiteral("ValveMode1"), ValveMode1);
    ReadXmlAttrText(node, QStringLiteral("DefaultMakro"), DefaultMakro);
    ReadXmlAttrFloat(node, QStringLiteral("AvailablePressure"), AvailablePressure);
    ReadXmlAttrFloat(node, QStringLiteral("SpeedMax"), SpeedMax);
    ReadXmlAttrFloat(node, QStringLiteral("PressureProMeterMax"), PressureProMeterMax);
    ReadXmlAttrShort(node, QStringLiteral("TubeSizeMinimum"), TubeSizeMinimum);
    ReadXmlAttrText(node, QStringLiteral("ConnectionName0"), ConnectionName0);
    ReadXmlAttrText(node, QStringLiteral("ConnectionName1"), ConnectionName1);
}

// Builds the entries from the arguments and the current fields and changes neither the options nor
// the lists.
HydraulicChoices HydraulicOptions::Choices(const HydraulicDeviceLists *lists, int valveUsageMask,
                                           TDataModuleForm *project) const
{
    HydraulicChoices c;
    if (lists)
        c.Media.Items = lists->MediumNames();
    // Searched before the user-defined entry is appended, so that this entry's text is never taken
    // for a database medium. An empty name skips the search and goes straight to the last entry.
    c.Media.Selected = Medium.MediumType.isEmpty() ? -1 : int(c.Media.Items.indexOf(Medium.MediumType));
    c.Media.Items.append(Tr(QStringLiteral("IDS_USERDEFINED")));
    // With Water and Glycol listed, the user-defined entry has index 2: a stored Glycol selects 1,
    // and an unknown name selects 3 - 1 = 2.
    if (c.Media.Selected < 0)
        c.Media.Selected = int(c.Media.Items.size()) - 1;
    // Without lists the pipes, insulations and valves stay empty with nothing selected.
    if (lists) {
        c.Tubes = SortedChoice(lists->TubeNames(), TubeType);
        c.Isolations = SortedChoice(lists->IsolationNames(), IsolationType);
        const QString *valves[2] = {&ValveType0, &ValveType1};
        const qint16 modes[2] = {ValveMode0, ValveMode1};
        for (int k = 0; k < 2; ++k) {
            c.Valves[k] = SortedChoice(lists->ValveNames(valveUsageMask), *valves[k]);
            if (!valves[k]->isEmpty())
                c.ValveModes[k] = lists->ValveModes(*valves[k]);
            // The stored mode is passed on as it is, without a comparison with the modes the valve
            // allows.
            c.SelectedValveMode[k] = modes[k];
        }
    }
    if (project) {
        QList<Reference> makros;
        project->ListItemsInGroup(ItemCode::HydraulicMakro, 0, makros); // the top group
        for (const Reference &r : makros)
            c.Makros.Items.append(r.Name);
        // Gives -1 when the default macro is empty or no longer in the group, and the first match
        // when several share the name.
        c.Makros.Selected = int(c.Makros.Items.indexOf(DefaultMakro));
    }
    return c;
}

// The text of the user-defined entry depends on the language, so it is not stored. The empty name
// makes Choices select that entry again and keeps Calculate from replacing the properties.
void HydraulicOptions::TakeMediumChoice(const QString &text, bool userDefinedEntry)
{
    Medium.MediumType = userDefinedEntry ? QString() : text;
}

bool HydraulicOptions::ApplyMediumChoice(const QString &medium, float forward, float backward, QString *error)
{
    try {
        // Written as a negated comparison so that NaN is refused as well. The message shows the
        // first wrong value: 0 and 50 reports 0, while 70 and -5 reports -5. The check comes
        // before any assignment, so refused temperatures change nothing.
        if (!(forward > 0) || !(backward > 0))
            throw Exception(Languages().TextOrKey(QStringLiteral("IDS_WRONGVALUE")) + QLatin1Char(' ')
                            + QString::number(forward > 0 ? backward : forward));
        // Temperatures and name must be set before Calculate, which reads them. It returns false
        // for a user-defined medium, which is a normal case here: the properties stay as they are.
        // Only a raised Exception makes this method return false.
        SetMediumTemperatures(forward, backward);
        Medium.MediumType = medium;
        Medium.Calculate();
        return true;
    } catch (const Exception &e) {
        if (error)
            *error = e.Message();
        return false;
    }
}
