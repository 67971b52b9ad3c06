#pragma once

#include "platform/Xml.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class MyMemoryStream;
class TDataModuleForm;
class XmlPullParser;

// The state of a heat carrier: its two temperatures, the device-database
// medium it is (empty: user-defined) and the properties at the mean
// temperature.
class TMedium {
public:
    // The medium is water (the text of IDS_NORMALWATER) at 0 °C both ways.
    TMedium();

    // The numbers first, which the calculations read, then the medium's name.
    float ForwardTemperature = 0;
    float BackwardTemperature = 0;
    float Ro = 971.9f;
    float Nu = 0.0000003673f;
    float SpecificHeat = 4173.0f;
    QString MediumType;

    void WriteStream(MyMemoryStream &stream) const;
    void ReadStream(MyMemoryStream &stream);
    // The six fields as attributes of that name.
    void WriteXML(XmlNode node) const;
    // The six attributes of the scanner's tag; an absent one reads as empty
    // (numbers 0).
    void ReadXML(const XmlPullParser &parser);
    // Each attribute that the element has.
    void ReadXMLNode(const XmlNode &node);
    // Takes Ro, Nu and SpecificHeat at the mean of the two temperatures from
    // the device database's medium of that name; false, changing nothing,
    // when there is none. A failure of the look-up raises.
    bool Calculate();

    friend bool operator==(const TMedium &, const TMedium &) = default;
};

// While one is installed (the loading of a set of items, two media each), a
// default medium takes the water text looked up when the scope began
// instead of looking it up again. Installed for a scope, nests; the text is
// the same either way.
class DefaultMediumText {
public:
    DefaultMediumText();
    ~DefaultMediumText();
    DefaultMediumText(const DefaultMediumText &) = delete;
    DefaultMediumText &operator=(const DefaultMediumText &) = delete;

private:
    friend class TMedium;
    QString m_text;
    DefaultMediumText *m_previous;
};

// The device database's media: the properties of a named medium at a
// temperature; false when it has no medium of that name. Installed by the
// device database; until then no medium is known.
using MediumPropertiesLookup =
    std::function<bool(const QString &medium, float temperature, float &ro, float &nu, float &specificHeat)>;
MediumPropertiesLookup SetMediumPropertiesLookup(MediumPropertiesLookup lookup);

// The six element kinds that keep hydraulic defaults in the project options.
enum class HydraulicOptionsKind { Radiator, FloorHeating, OneTubeRound, Consumer, HeatChanger, NormalSection };
constexpr int HydraulicOptionsKindCount = 6;

// Per kind: its XML element, the tag base of its page in the options dialog
// and the valve usage mask that filters its valve lists.
struct HydraulicOptionsKindInfo {
    const char *XmlElement;
    int TagBase;
    int ValveUsageMask;
};
const HydraulicOptionsKindInfo &HydraulicKindInfo(HydraulicOptionsKind kind);

// What the options dialog's hydraulic pages choose from in the device
// database. The device database installs a factory; until then there are no
// lists and the pages offer only what the project holds.
class HydraulicDeviceLists {
public:
    virtual ~HydraulicDeviceLists() = default;
    virtual QStringList MediumNames() const = 0;
    virtual QStringList TubeNames() const = 0;
    virtual QStringList IsolationNames() const = 0;
    // The valve types whose usage mask meets the given one.
    virtual QStringList ValveNames(int usageMask) const = 0;
    // The using modes (0 to 8) that a valve type allows; none for an unknown
    // valve.
    virtual QList<int> ValveModes(const QString &valveType) const = 0;
    // The DNs the pipe catalogue's sizes have, ascending, each once.
    virtual QList<qint16> TubeSizeDNs() const = 0;
};
using HydraulicDeviceListsFactory = std::function<std::unique_ptr<HydraulicDeviceLists>()>;
HydraulicDeviceListsFactory SetHydraulicDeviceListsFactory(HydraulicDeviceListsFactory factory);
// The four lists (media, pipes, insulations, valves), or null while the device
// database has installed none.
std::unique_ptr<HydraulicDeviceLists> LoadHydraulicDeviceLists();

// The entries of one hydraulic page and which of them the options select; -1
// selects nothing.
struct HydraulicChoices {
    struct List {
        QStringList Items;
        int Selected = -1;
    };
    // The media with the user-defined entry (IDS_USERDEFINED) last; a medium
    // that is not listed, an empty one included, selects that last entry.
    List Media;
    List Tubes;      // sorted
    List Isolations; // sorted
    List Valves[2];  // sorted, only the types the page's usage mask admits
    // The modes each valve allows (empty when its type is empty or unknown)
    // and the one that is set.
    QList<int> ValveModes[2];
    qint16 SelectedValveMode[2] = {0, 0};
    // The hydraulic macros of the project's top group, in container order.
    List Makros;
};

// The hydraulic defaults of one element kind: the medium, the types of pipe,
// insulation and valves a new element takes, its default macro, the
// available pressure, the sizing limits and the name rules of its two
// connection points.
class HydraulicOptions {
public:
    TMedium Medium;
    QString TubeType;
    QString IsolationType;
    QString ValveType0;
    QString ValveType1;
    qint16 ValveMode0 = 0;
    qint16 ValveMode1 = 0;
    QString DefaultMakro;
    float AvailablePressure = 20000.0f;
    float SpeedMax = 0.5f;
    float PressureProMeterMax = 100.0f;
    qint16 TubeSizeMinimum = 0;
    QString ConnectionName0;
    QString ConnectionName1;

    void SetMediumTemperatures(float forward, float backward);

    // The binary form inside the project options' stream; the connection
    // names are not part of it. TubeSizeMinimum is read only above version 12.
    void WriteToStream(MyMemoryStream &stream) const;
    void ReadFromStream(MyMemoryStream &stream, qint16 version);

    // Every attribute, empty texts included, onto the kind's element.
    void WriteXML(XmlNode node) const;
    // From the scanner's tag: an absent attribute reads as an empty text, so
    // texts become empty, numbers 0, and an absent or broken integer raises.
    void ReadXML(const XmlPullParser &parser);
    // From an element: only the attributes it has.
    void ReadXMLNode(const XmlNode &node);

    // What a page shows: the device lists (null: none) filtered by the
    // page's valve usage mask, and the project's macros (null: none).
    HydraulicChoices Choices(const HydraulicDeviceLists *lists, int valveUsageMask,
                             TDataModuleForm *project) const;
    // Takes a page's medium box back: the user-defined entry leaves the
    // medium name empty.
    void TakeMediumChoice(const QString &text, bool userDefinedEntry);
    // The medium chosen on a page with its two temperatures: the properties
    // are recomputed from the device database's medium. False, with the
    // message in error, when that fails; what was taken before stays.
    bool ApplyMediumChoice(const QString &medium, float forward, float backward, QString *error);

    friend bool operator==(const HydraulicOptions &, const HydraulicOptions &) = default;
};
