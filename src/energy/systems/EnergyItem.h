#pragma once

#include "EnergyConsumption.h"

#include "energy/zones/ZoneArea.h"
#include "model/buildings/BuildingSystem.h"
#include "platform/Xml.h"
#include "storage/ProjectContext.h"

#include <QByteArray>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class ENISO52010;
class EnergyBuilding;
class MyMemoryStream;
class QObject;
struct ChartData;
class TPrintfStringStream;
class XmlPullParser;
struct TListHeaderFormatCol;

// The kinds of energy items: the kinds of the building's systems.
namespace EnergyKind {
constexpr qint16 Heating = BuildingSystemKind::Heating;
constexpr qint16 WaterHeating = BuildingSystemKind::WaterHeating;
constexpr qint16 Airing = BuildingSystemKind::Airing;
constexpr qint16 Cooling = BuildingSystemKind::Cooling;
constexpr qint16 Lighting = BuildingSystemKind::Lighting;
constexpr qint16 Solar = BuildingSystemKind::Production;
} // namespace EnergyKind

// True for kinds 5 to 10.
bool IsEnergyItemKind(int kind);
// The title key of a kind (IDS_HEATINGENERGYSYSTEMTITLE ...); empty for none.
QString EnergyKindTitleKey(int kind);
// The XML element of a kind's item (Kalvend32HeatingSystemItem ...).
QString EnergyKindXmlElement(int kind);

// The chunk tags under which a kind stores its three consumption records.
struct TConsumptionTags {
    qint16 Actual;
    qint16 Reference;
    qint16 Base;
};
TConsumptionTags EnergyConsumptionTags(int kind);

// What a system report takes from the print and project options.
struct TEnergyReportOptions {
    bool Renewable = true; // document the renewable-energy calculation (BuildingRenewable)
    const TProjektOptions *ProjektOptions = nullptr;
    // The building's mean inside temperature, which the ventilation report
    // writes its heating loads against (°C).
    float InsideTemperature = 20;
};

// What the diagram of a kind is drawn with: the building, and the climate
// that a bivalence's load-duration chart reads its hours from.
struct TDiagramContext {
    const EnergyBuilding *Building = nullptr;
    const ENISO52010 *Climate = nullptr;
};

// Where a report puts a diagram: a picture stretched into a rectangle of its
// page (the printer's, the preview's or the PDF page: one page interface
// serves them all).
class TDiagramTarget {
public:
    virtual ~TDiagramTarget();
    virtual void DrawPicture(const QRect &rect, const QByteArray &png) = 0;
};

// The window layer draws the charts: the data as a PNG picture of the size.
// Without a painter no diagram is drawn.
using EnergyChartPainter = std::function<QByteArray(const ChartData &chart, int width, int height)>;
void RegisterEnergyChartPainter(EnergyChartPainter painter);
// The size the diagrams are drawn at, in the proportion of the RTF
// picture template "CollectorDiagram" (9000 x 5500 twips).
constexpr int EnergyDiagramWidth = 900;
constexpr int EnergyDiagramHeight = 550;

// The common base of the building-service systems: the served part, kind,
// name, areas, the two specific results, the auxiliary energy, the rule set
// and three consumption records.
// A choice a system's dialog asks for before it can be confirmed and that
// its calculation cannot do without: the generators' coverage (their shares
// add up to 1) or a loss, storage or regulation row (or the user's value).
struct TSystemChoiceGap {
    enum Kind : qint16 { Coverage, CoolerCoverage, Loss };
    Kind What = Loss;
    // The choice as the user reads it, in the program's language.
    QString Choice;
};

// The name of a choice of the IDS_SYSTEMCHOICEGAP list.
QString SystemChoiceGapName(int entry);

class TEnergyItem : public TZoneAreaClass {
public:
    // Stream forms a building passes to ReadStream.
    enum StreamForm : qint16 { FlatForm = 0, FlatFormWithLinks = 1, ChunkedForm = 2 };

    virtual ~TEnergyItem();

    qint16 Kind = 0;
    QString Name;
    QString Description;
    float Area = 0;
    float SystemArea = 0;
    float TotalArea = 0;
    qint16 UsingFlag = 1;
    float SpecificPrimerEnergy = 0;
    float Sus = 0;
    TEnergyConsumption EnergyConsumptions;
    TEnergyConsumption RefEnergyConsumptions;
    TEnergyConsumption BaseEnergyConsumptions;
    float WFinal = 0;
    qint16 Mode = 0;

    // Slots of the kinds.
    virtual bool WriteStream(MyMemoryStream &stream) const;
    virtual bool ReadStream(MyMemoryStream &stream, qint16 version, qint16 form);
    virtual bool HasData() const;
    virtual void SetReferenceSystem(const EnergyBuilding &building);
    // The options give the CO2 factors of the CO2Emission children.
    virtual void WriteXML(XmlNode parent, const QString &suffix, const TProjektOptions *options = nullptr) const;
    virtual int GetStokerCount() const;
    virtual bool HasDisallowedFuel(const EnergyBuilding &building, TPrintfStringStream &warnings) const;
    // The choices the system still lacks, coverage first; none when it is
    // complete. Its dialog is not confirmed and no calculation gives it a
    // consumption while any is missing.
    virtual std::vector<TSystemChoiceGap> MissingChoices() const;
    // Clears what the last calculation left in the generators (their final
    // energy): a system that is not calculated shows none. The base has no
    // generators.
    virtual void ClearGeneratorResults() {}
    // Those choices' names joined by "; "; empty for a complete system.
    QString MissingChoicesText() const;
    // The non-renewable primary energy per area the last calculation gave:
    // under the 2023 rules its consumption record's total, under the older
    // ones (whose record has no totals) its specific value.
    float SpecificNonRenewablePrimaryEnergy() const { return Mode == 0 ? SpecificPrimerEnergy : EnergyConsumptions.GetTotal(0); }
    // Which of the specific figures (SpecificPrimerEnergy, Sus) the
    // calculation of the system's mode gives: where a kind's 2023
    // calculation puts its figures in the consumption record's totals only,
    // the field stays 0 and is no result. The base keeps both.
    struct GivenFigures {
        bool PrimaryEnergy = true;
        bool Sus = true;
    };
    virtual GivenFigures SpecificFiguresGiven() const { return {}; }
    // Whether a loss, storage or regulation choice is among them (the
    // dialogs check the coverage on their generator lists, which may hold a
    // generator still in its editor that OK takes in).
    bool LacksLossChoice() const;
    // The names of the missing loss, storage and regulation choices joined
    // by "; " (what a dialog's refusal names); empty when none is missing.
    QString MissingLossChoicesText() const;
    // Whether a sum counts the system under the options: false when its
    // choices are missing or it is set up for the other rule set. Without
    // results its reports print none of its results (no formula's result,
    // no final energy, no consumption) and its XML element carries none.
    bool HasResults(const TProjektOptions *options) const;
    // The note a report block of the system opens with when no sum counts
    // it under the options, so the values below read as no result; empty
    // otherwise.
    QString NotCalculatedNote(const TProjektOptions *options) const;
    // The kind's diagram: whether it has one; its chart data (false without
    // one or when it cannot be drawn).
    virtual bool HasDiagram() const;
    virtual bool GetDiagram(ChartData &chart, const TDiagramContext &context) const;
    // The diagram into a report's page rectangle, and as a picture named
    // "CollectorDiagram" into an RTF stream; false, with nothing drawn, when
    // there is none or it could not be drawn.
    bool WriteDiagramToReport(TDiagramTarget &report, const QRect &rect, const TDiagramContext &context) const;
    bool AddDiagramToStream(TPrintfStringStream &stream, const TDiagramContext &context) const;
    // The kind's pull and document readers of its XML element.
    virtual bool ReadXML(XmlPullParser &parser);
    virtual bool ReadXMLNode(const XmlNode &node);
    // The kind's assignment: the base through AssignBase, then its own fields.
    virtual void Assign(const TEnergyItem &source);
    // The kind's RTF report: section -1 all, else the kind's numbered
    // section; the kind advances the number. The base writes nothing.
    virtual void WriteReport(TPrintfStringStream &stream, const QString &heading, qint16 &section,
                             const TEnergyReportOptions &options) const;

    void AssignBase(const TEnergyItem &source);
    // Takes the kind data of an item of the same kind, keeping this item's
    // SystemArea, UseZones and links.
    void AssignSystemData(const TEnergyItem &source);
    static bool IsSameKind(const TEnergyItem &a, const TEnergyItem &b) { return a.Kind == b.Kind; }

    void SetDefaultArea(float value);
    float GetSystemArea(float defaultArea) const;
    float GetAreaScaledValue(float defaultArea) const;
    QString GetAreaFormulaText(float defaultArea, bool longForm) const;

    void FillListItem(TListItem &row, const TListHeaderFormat *format, float defaultArea, bool reference,
                      const TProjektOptions *options) const;
    QString GetColumnText(const TListHeaderFormatCol &column, float defaultArea, bool reference,
                          const TProjektOptions *options) const;

    // Empties the consumption table and enters WFinal, when above 0, as a
    // network-electricity auxiliary row.
    void PrepareConsumptionTable();

    // The common part of the system's element; whether it carries the
    // results, which the kind's generators follow. None of a system no sum
    // counts (HasResults), nor of a renovation level's list (suffix not
    // empty): the building calculates its present state only, the
    // certification units calculate the levels each for its own share, so
    // the system has no figure of its own there. Of the specific figures
    // only those its mode's calculation gives (SpecificFiguresGiven).
    bool WriteBaseXML(XmlNode element, const QString &suffix, const TProjektOptions *options) const;
    // The kind's pull reader offers each scanned part here first; true when
    // taken.
    bool ReadBaseXML(XmlPullParser &parser);
    // The pull reader's pass over a kind's element: the base takes its parts
    // first; every other element start (start or empty tag) goes to element,
    // every text with its content to text, up to the end tag of the kind's
    // element (true) or the end of the document (false).
    bool ReadKindXML(XmlPullParser &parser, const std::function<void(const QString &name, bool emptyTag)> &element,
                     const std::function<void(const QString &name, const QString &text)> &text);
    // The document reader's pass over a kind's element: the base takes its
    // children first; every other child goes to element, and when element
    // does not take it (false) and it has a value, to value.
    void ReadKindXMLNode(const XmlNode &node, const std::function<bool(const QString &name, const XmlNode &child)> &element,
                         const std::function<void(const QString &name, const QString &value)> &value);
    bool ReadBaseXMLNode(const XmlNode &node);
    // The tail of the flat forms: Sus from version 62, and in form 1 the zone
    // links.
    void ReadBaseStream(MyMemoryStream &stream, qint16 version, qint16 form);
    // The chunks of the three consumption records and of the links.
    void WriteBaseChunks(MyMemoryStream &stream) const;
    // The three consumption records as the kinds write them: actual, base,
    // reference, each in a chunk under the kind's tag.
    void WriteConsumptionChunks(MyMemoryStream &stream) const;
    // Reads a chunk of those when its tag is one of them; true when taken.
    bool ReadBaseChunk(qint16 tag, MyMemoryStream &stream, qint16 version);

protected:
    // Kind, the translated title as name, and the rule set and using flag of
    // the project and program options.
    TEnergyItem(qint16 kind, const ProjectContext &context);
    TEnergyItem(const TEnergyItem &) = default;
    TEnergyItem &operator=(const TEnergyItem &) = default;
};

// The kinds register their makers; no other kind number makes an item.
using EnergyItemMaker = std::function<std::unique_ptr<TEnergyItem>(const ProjectContext &)>;
void RegisterEnergyItemKind(qint16 kind, EnergyItemMaker maker);
// A new item of a registered kind, or null.
std::unique_ptr<TEnergyItem> CreateEnergyItem(qint16 kind, const ProjectContext &context);
// A copy of the item as a new item of its kind; null for an unknown kind.
std::unique_ptr<TEnergyItem> CloneEnergyItem(const TEnergyItem &source, const ProjectContext &context);
// The kind and stream form of an item stored under a building's chunk tag:
// the kind itself for form 0, kind + 36 for form 1, kind + 42 or kind + 55
// for form 2. False for a tag that holds no energy item.
bool EnergyItemFromChunkTag(qint16 tag, qint16 &kind, qint16 &form);

// A new item read from a stream form; null for an unknown kind. Read errors
// pass to the caller.
std::unique_ptr<TEnergyItem> CreateEnergyItemFromStream(qint16 kind, MyMemoryStream &stream, qint16 version,
                                                        qint16 form, const ProjectContext &context);

// What Edit hands a kind's dialog besides the building and the copy.
struct TEnergyDialogValues {
    float HeatedArea = 0;
    float SpecificValue = 0; // heating: the building's specific value; hot water: QHMV / area
    float CoolingDays = 0;
    float CoolingNettoEnergy = 0;
    float CategoryLimitValue = 0;
    float LightingPower = 0;
};
TEnergyDialogValues EnergyDialogValues(qint16 kind, const EnergyBuilding &building);

// The windows layer registers the kinds' dialogs: true when the user
// confirmed the edited copy.
using EnergyItemDialog = std::function<bool(TEnergyItem &copy, QObject *owner, const EnergyBuilding &building,
                                            const TEnergyDialogValues &values, int position)>;
void RegisterEnergyItemDialog(qint16 kind, EnergyItemDialog dialog);

// Opens the kind's dialog on a copy and assigns it back on OK. A hot-water
// system of a building without heated area is refused with
// IDS_NOBUILDINGAREAWARNING; a kind without a dialog says IDS_NOTAVAILABLE.
bool EditEnergyItem(TEnergyItem &item, QObject *owner, const EnergyBuilding &building, int position,
                    const ProjectContext &context);

// Registers the kinds of this library with the energy-item factory.
void RegisterEnergySystemKinds();
