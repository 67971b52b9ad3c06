// The native project XML: round trips over every kind the program holds,
// merging by group path and name, the order of the merge and the translation
// of references, the automation's settings list, networks, rollback on
// failure and the file commands.

#include "model/rooms/RoomRegistration.h"
#include "AutomationTestSupport.h"

#include "app/automation/ProjectItemKinds.h"
#include "app/automation/ProjectXml.h"
#include "app/automation/ProjectXmlActions.h"
#include "app/startup/FileDialogs.h"
#include "hydraulics/network/Consumer.h"
#include "hydraulics/network/HeatChanger.h"
#include "hydraulics/network/ElementSamples.h"
#include "hydraulics/network/HydraulicNetworkRegistration.h"
#include "energy/certificate/BuildingZoneBridge.h"
#include "energy/zones/ZoneRecords.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingRegistration.h"
#include "model/fabric/CalcTestSupport.h"
#include "model/fabric/UValue.h"
#include "storage/ProjectContext.h"
#include "hydraulics/network/ProgramHydraulicContext.h"
#include "ui/network/macros/ProjectTemplateMakers.h"
#include "model/rooms/RoomMakro.h"
#include "ui/network/HydraulicMakro.h"
#include "ui/network/macros/ConnectionMakro.h"
#include "ui/network/macros/TubeCoolingMakro.h"

#include "core/ClipboardStream.h"
#include "core/Stream.h"
#include "core/XmlWriter.h"

#include <QBuffer>
#include <QXmlStreamReader>
#include <QDir>
#include <QFile>

#include <set>

namespace {

// The item kinds the program registers at start-up besides the structures:
// the network elements.
class ProjectXmlTest : public AutomationTest {
protected:
    // The round trip passes over a kind for which CreateProjectItem gives nothing, so an element
    // class that was not registered before the test body could drop out of that test without a
    // failure.
    ProjectXmlTest()
    {
        RegisterHydraulicNetwork();
        // The templates' makers, as the program installs them.
        RegisterProjectTemplateMakers();
    }
};

// Dereferences the host's project, data and options, so a project has to be open. The import works
// on these very objects, which is why the tests read its result back through the host.
ProjectXmlTarget Target(TestHost &host)
{
    return ProjectXmlTarget{*host.Project(), *host.ProjektData(), *host.ProjektOptions()};
}

// The document's text without the items' identifiers, which a merge into
// another project renews, nor the project's own, which a merge keeps.
QByteArray WithoutIDs(XmlDocument &document)
{
    // Headers are gathered during the walk and changed after it. XmlNode is a handle into the
    // document's tree, so the document passed in is changed along with the text returned: a
    // document goes through here once it is needed for nothing else.
    QList<XmlNode> headers;
    // A std::function, because the lambda calls itself by name. An ItemHeader is not entered; its
    // ID is dealt with below. The identity becomes * instead of being removed, so a document that
    // lacks the attribute still differs from one that has it.
    std::function<void(XmlNode)> walk = [&](XmlNode node) {
        for (XmlNode c = node.FirstChildElement(); c; c = c.NextSiblingElement()) {
            if (c.Name() == QLatin1String("ItemHeader"))
                headers << c;
            else if (c.Name() == QLatin1String("Kalvend32ProjektOptions") && c.HasAttribute(QStringLiteral("UUIDString")))
                c.SetAttribute(QStringLiteral("UUIDString"), QStringLiteral("*"));
            else
                walk(c);
        }
    };
    walk(document.DocumentElement());
    for (XmlNode h : headers)
        if (XmlNode id = h.ChildElement(QStringLiteral("ID")))
            id.SetText(QStringLiteral("*"));
    return document.Save();
}

// Every stored item of every kind of the file as "kind:path name".
std::set<QString> Contents(TDataModuleForm &project)
{
    // Two projects with the same content may number their groups differently, so the group's path
    // is used. A set has no order and drops duplicates: it tells which names exist, not how often.
    std::set<QString> contents;
    int count = 0;
    const ProjectItemKind *kinds = ProjectItemKinds(&count);
    for (int k = 0; k < count; ++k) {
        QList<Reference> list;
        project.ListItems(kinds[k].ItemType, list);
        for (const Reference &ref : list)
            contents.insert(QString::number(kinds[k].ItemType) + QLatin1Char(':') +
                            project.GetGroupPath(kinds[k].GroupType, ref.GroupID, QStringLiteral("\\"), false) +
                            ref.Name);
    }
    return contents;
}

// Structures as the catalogue keeps them: calculated, in nested groups and at
// the top.
void FillStructures(TDataModuleForm &project)
{
    using namespace calc;
    // Accents in the name and markup characters in the description put encoding and escaping to
    // work on the way through the file.
    Panel wall = Structure(0, {Solid("brick", 38, 0.6f, 8, 1500, 0.88f), Solid("plaster", 1.5f, 0.8f, 10)});
    wall.SetName(QString::fromUtf8("Külső fal 38"));
    wall.Description = QStringLiteral("outer wall <&>");
    CalculateU(wall);
    // The path creates the nested groups Walls and Outer; each level ends in a backslash, and an
    // empty path, as for the window below, stores at the top level.
    Store(project, ItemCode::PanelGroup, ItemCode::Panel, QStringLiteral("Walls\\Outer\\"), wall);
    Panel roof = Structure(3, {Solid("wool", 20, 0.04f, 1, 50, 1.03f), Solid("concrete", 20, 2.0f, 100, 2400, 0.88f)},
                           0.04f, 0.10f);
    roof.SetName(QStringLiteral("Flat roof"));
    CalculateU(roof);
    Store(project, ItemCode::PanelGroup, ItemCode::Panel, QStringLiteral("Roofs\\"), roof);
    Panel window;
    window.SetName(QStringLiteral("Window 1.1"));
    // The window has no layers: its U-value is given, so k is set to the same 1.1 by hand and
    // CalculateU is not called.
    window.simple = 1;
    window.kGived = 1.1f;
    window.k = 1.1f;
    Store(project, ItemCode::PanelGroup, ItemCode::Panel, QString(), window);
}

// A network element's hydraulic part: both modes given, with connections,
// pipe, valves, resistances and results.
THydraulic SampleHydraulic(qint32 kind, float power)
{
    // Everything but the kind and the power of mode 0 comes from FilledHydraulic, so callers
    // override single fields afterwards where a test needs a known value.
    THydraulic h = networktest::FilledHydraulic();
    h.Kind = kind;
    h.Modes[0].Power = power;
    return h;
}

// Consumers of given power and of given flow, one in a nested group.
void FillConsumers(TDataModuleForm &project)
{
    // The constructor takes the options of the current project, so these functions run after
    // Create.
    TConsumer radiator(CurrentProjectContext().ProjektOptions);
    radiator.SetName(QString::fromUtf8("Fürdő radiátor"));
    radiator.Hydraulic = SampleHydraulic(KindConsumer, 1250);
    radiator.Hydraulic.Modes[0].Medium.ForwardTemperature = 75;
    radiator.Hydraulic.Modes[0].Medium.BackwardTemperature = 55;
    // Stored calculated, as the dialog leaves it: the import's own
    // calculation then writes the same document again.
    radiator.CalculateFlow(ProgramHydraulicContext());
    Store(project, ItemCode::ConsumerGroup, ItemCode::Consumer, QStringLiteral("Floor 1\\Bath\\"), radiator);
    TConsumer fanCoil(CurrentProjectContext().ProjektOptions);
    fanCoil.SetName(QStringLiteral("Fan coil <1>"));
    fanCoil.Flags = 1;
    fanCoil.Hydraulic = SampleHydraulic(KindConsumer, 3400);
    // At a spread of 20 K and a specific heat of 4186, 3400 W gives 3400 / 4186 * 3600 / 20 =
    // 146.2, the flow set here.
    fanCoil.Hydraulic.Modes[0].Volume = 146.2f;
    fanCoil.CalculateFlow(ProgramHydraulicContext());
    Store(project, ItemCode::ConsumerGroup, ItemCode::Consumer, QString(), fanCoil);
}

// A heat exchanger with its secondary side and vessel, and a mixing valve.
void FillHeatChangers(TDataModuleForm &project)
{
    THeatChanger exchanger(CurrentProjectContext().ProjektOptions);
    exchanger.SetName(QStringLiteral("HCS1"));
    exchanger.Primer = SampleHydraulic(KindHeatChangerPrimary, 24000);
    exchanger.Secunder = SampleHydraulic(KindHeatChangerSecondary, 23500);
    exchanger.Secunder.Modes[0].Medium.ForwardTemperature = 60;
    exchanger.Secunder.Modes[0].Medium.BackwardTemperature = 45;
    // The braces replace the whole mode, so a single member of it has to be set after this, as the
    // test with stale values does.
    exchanger.Modes[0] = {4.5f, 18000};
    exchanger.Modes[1] = {3.2f, 12000};
    exchanger.ExpansionTank.Size = QStringLiteral("80 l");
    exchanger.CalculateFlow(ProgramHydraulicContext());
    Store(project, ItemCode::HeatChangerGroup, ItemCode::HeatChanger, QStringLiteral("Plant\\"), exchanger);
    THeatChanger mixer(CurrentProjectContext().ProjektOptions);
    mixer.SetName(QStringLiteral("Mixer"));
    mixer.SubType = THeatChanger::MixingValve1;
    mixer.Primer = SampleHydraulic(KindHeatChangerPrimary, 8000);
    mixer.Modes[0] = {2.5f, 6000};
    mixer.CalculateFlow(ProgramHydraulicContext());
    Store(project, ItemCode::HeatChangerGroup, ItemCode::HeatChanger, QString(), mixer);
}

// Pipe sections with their lengths and powers.
void FillSections(TDataModuleForm &project)
{
    TNormalSection riser = networktest::SampleSection();
    riser.Hydraulic.Modes[0].Power = 5600;
    // With 12.5 and 13.75 a reader that mixed up the two lengths would be noticed; the branch
    // below, with 4 in both, could not show it.
    riser.Hydraulic.Tube.LengthOrigin = 12.5f;
    riser.Hydraulic.Tube.Length = 13.75f;
    Store(project, ItemCode::NormalSectionGroup, ItemCode::NormalSection, QStringLiteral("Risers\\"), riser);
    TNormalSection branch(CurrentProjectContext().ProjektOptions);
    branch.SetName(QStringLiteral("A-B"));
    branch.Hydraulic = SampleHydraulic(KindNormalSection, 900);
    branch.Hydraulic.Tube.LengthOrigin = 4;
    branch.Hydraulic.Tube.Length = 4;
    Store(project, ItemCode::NormalSectionGroup, ItemCode::NormalSection, QString(), branch);
}

void FillPressureLimiters(TDataModuleForm &project)
{
    TPressureLimiter limiter = networktest::SampleLimiter();
    Store(project, ItemCode::PressureLimiterGroup, ItemCode::PressureLimiter, QStringLiteral("Valves\\"), limiter);
}

void FillPressureDifferences(TDataModuleForm &project)
{
    TPressureDifference regulator = networktest::SampleRegulator();
    Store(project, ItemCode::PressureDifferenceGroup, ItemCode::PressureDifference, QString(), regulator);
}

void FillPoints(TDataModuleForm &project)
{
    TNormalPoint tee = networktest::SamplePoint();
    Store(project, ItemCode::NormalPointGroup, ItemCode::NormalPoint, QStringLiteral("Points\\"), tee);
}

// The four templates, each with values of its own.
void FillHydraulicMakros(TDataModuleForm &project)
{
    THydraulicMakro makro;
    makro.SetName(QString::fromUtf8("Fűtési ág"));
    makro.Hydraulic = SampleHydraulic(KindNormalSection, 900);
    makro.Hydraulic.Tube.Length = 7.25f;
    Store(project, ItemCode::HydraulicMakroGroup, ItemCode::HydraulicMakro, QStringLiteral("Branches\\"), makro);
}

void FillConnectionMakros(TDataModuleForm &project)
{
    TConnectionMakro makro;
    makro.SetName(QStringLiteral("Bypass pair"));
    makro.Connection.Mode = TOneTubeRadiatorConnection::ModeBypass;
    Store(project, ItemCode::ConnectionMakroGroup, ItemCode::ConnectionMakro, QString(), makro);
}

void FillTubeCoolingMakros(TDataModuleForm &project)
{
    TTubeCoolingMakro makro;
    makro.SetName(QStringLiteral("Cellar pipes"));
    makro.TubeCooling.BypassSize = QStringLiteral("DN15");
    makro.TubeCooling.BypassLength = 1.5f;
    Store(project, ItemCode::TubeCoolingMakroGroup, ItemCode::TubeCoolingMakro, QStringLiteral("Cooling\\"), makro);
}

void FillRoomMakros(TDataModuleForm &project)
{
    TRoomMakro makro;
    makro.SetName(QStringLiteral("Iroda"));
    makro.HeatingTemp = 21.5f;
    makro.CoolingTemp = 25.5f;
    makro.PartFlags = TRoomMakro::HeatingTempPart | TRoomMakro::CoolingTempPart;
    Store(project, ItemCode::RoomMakroGroup, ItemCode::RoomMakro, QStringLiteral("Offices\\"), makro);
}

// The sample items of each kind the program holds. A kind that lands joins
// the round trip by adding its row.
const std::map<qint16, std::function<void(TDataModuleForm &)>> &Samples()
{
    // Built once and keyed by item type. Tests walk ProjectItemKinds and look rows up here, so the
    // order of this map has no influence. A kind that can be created but has no row fails
    // ProjectRoundTripsIntoAnEmptyProject, while the streaming and character tests pass over it.
    static const std::map<qint16, std::function<void(TDataModuleForm &)>> samples = {
        {ItemCode::Panel, FillStructures},
        {ItemCode::Consumer, FillConsumers},
        {ItemCode::HeatChanger, FillHeatChangers},
        {ItemCode::NormalSection, FillSections},
        {ItemCode::PressureLimiter, FillPressureLimiters},
        {ItemCode::PressureDifference, FillPressureDifferences},
        {ItemCode::NormalPoint, FillPoints},
        {ItemCode::HydraulicMakro, FillHydraulicMakros},
        {ItemCode::ConnectionMakro, FillConnectionMakros},
        {ItemCode::TubeCoolingMakro, FillTubeCoolingMakros},
        {ItemCode::RoomMakro, FillRoomMakros},
    };
    return samples;
}

// Records what the import hands over instead of storing networks. Replaced is emptied on each
// call, so it shows the last call alone, and an old content that survives proves that there was no
// call. Writing adds one fixed network, Main, whatever the project holds.
class RecordingNetworks : public ProjectNetworkXml {
public:
    void WriteNetworks(TDataModuleForm &, XmlNode root) override
    {
        root.AddChild(QStringLiteral("Kalvend32Network")).SetAttribute(QStringLiteral("Name"), QStringLiteral("Main"));
    }
    void ReplaceNetworks(TDataModuleForm &, const QList<XmlNode> &networks) override
    {
        Replaced.clear();
        for (const XmlNode &n : networks)
            Replaced << n.Attribute(QStringLiteral("Name"));
    }
    QStringList Replaced;
};

XmlDocument Parse(const QByteArray &text)
{
    // The test goes on after a failed parse, with whatever the document then holds, since a
    // function with a return value cannot use ASSERT; the error text in the failure tells why.
    XmlDocument document;
    QString error;
    EXPECT_TRUE(document.Parse(text, &error)) << error.toStdString();
    return document;
}

} // namespace

// Fills a project with sample items of each kind that can be created, exports it, merges it into a
// second project and compares three ways: the list of names, the text of a second export and the
// records read back from storage.
TEST_F(ProjectXmlTest, ProjectRoundTripsIntoAnEmptyProject)
{
    TDataModuleForm &source = m_host.Create(QStringLiteral("source.kxp"));
    m_host.ProjektData()->ConstructionCity = QStringLiteral("Győr");
    m_host.ProjektData()->Customer = QStringList{QStringLiteral("Ügyfél Kft."), QStringLiteral("second line")};
    m_host.ProjektOptions()->Panel.OutSideTemp = -13;
    int count = 0;
    const ProjectItemKind *kinds = ProjectItemKinds(&count);
    for (int k = 0; k < count; ++k) {
        if (!CreateProjectItem(kinds[k]))
            continue;
        const auto sample = Samples().find(kinds[k].ItemType);
        if (sample == Samples().end()) {
            ADD_FAILURE() << kinds[k].XmlElement << " has landed: give it sample items in this test";
            continue;
        }
        sample->second(source);
    }
    // Guards the comparison further down: two empty sets would be equal too.
    const std::set<QString> contents = Contents(source);
    ASSERT_FALSE(contents.empty());

    XmlDocument exported;
    EXPECT_TRUE(WriteProjectXML(Target(m_host), exported).Problems.isEmpty());
    EXPECT_EQ(exported.DocumentElement().Attribute("Type"), "NativeExport");
    const TProjektOptions sourceOptions = *m_host.ProjektOptions();

    TestHost target(m_dir.path());
    target.Create(QStringLiteral("target.kxp"));
    const ProjectXmlReport report = ImportProjectXML(Target(target), exported, ProjectXmlMode::User);
    EXPECT_TRUE(report.Problems.isEmpty()) << report.Problems.join('\n').toStdString();
    EXPECT_EQ(Contents(*target.Project()), contents);
    EXPECT_EQ(target.ProjektData()->ConstructionCity, QStringLiteral("Győr"));
    // The options come over, the identity stays the target's own.
    EXPECT_FALSE(target.ProjektOptions()->UUIDString.isEmpty());
    EXPECT_NE(target.ProjektOptions()->UUIDString, sourceOptions.UUIDString);
    EXPECT_EQ(target.ProjektOptions()->Panel.OutSideTemp, sourceOptions.Panel.OutSideTemp);
    // The whole merge, over several kinds, groups, data and options, is one step of undo.
    EXPECT_EQ(target.Project()->UndoList().size(), 1);

    // The merged project writes the same document, identifiers aside.
    XmlDocument again;
    WriteProjectXML(Target(target), again);
    // The last use of both documents, since WithoutIDs overwrites their identifiers.
    EXPECT_EQ(WithoutIDs(again).toStdString(), WithoutIDs(exported).toStdString());

    // What was stored is what was read: the data and options items too.
    TProjektData storedData;
    // Fresh objects loaded from the project show what was stored; the host's own objects would
    // match even if the import had changed only memory.
    storedData.LoadFromProject(*target.Project());
    EXPECT_EQ(storedData, *target.ProjektData());
    TProjektOptions storedOptions;
    storedOptions.LoadFromProject(*target.Project());
    EXPECT_EQ(storedOptions.Panel.OutSideTemp, -13);
}

// Exports, changes one structure and imports the old export into the same project. The change has
// to be gone, with the item found by group and name, its identifier and table entry kept and
// nothing added.
TEST_F(ProjectXmlTest, ReimportOverwritesItemsInPlace)
{
    TDataModuleForm &project = m_host.Create(QStringLiteral("p.kxp"));
    FillStructures(project);
    XmlDocument exported;
    WriteProjectXML(Target(m_host), exported);

    // Change a structure after the export.
    QList<Reference> before;
    project.ListItems(ItemCode::Panel, before);
    Panel changed;
    // FindItem makes the record current and LoadFromRecord reads the current record, so nothing
    // that moves the position may come between them. Name and identifier are set from the
    // reference, and SaveToDB then writes to the same item.
    ASSERT_TRUE(project.FindItem(ItemCode::Panel, before[0].GroupID, before[0].Name));
    changed.SetNameAndID(before[0].Name, before[0].ID);
    ASSERT_TRUE(changed.LoadFromRecord(project));
    const QString description = changed.Description;
    changed.Description = QStringLiteral("changed");
    changed.SaveToDB(project);
    // Counted after the change, so the change's own entry and undo step are not taken for the
    // import's.
    const size_t entries = project.Table().size();
    const qsizetype steps = project.UndoList().size();

    ImportProjectXML(Target(m_host), exported, ProjectXmlMode::User);
    // The table also holds deleted entries, so an equal size means more than an equal list: an
    // item deleted and added anew could make it grow.
    EXPECT_EQ(project.Table().size(), entries);
    QList<Reference> after;
    project.ListItems(ItemCode::Panel, after);
    ASSERT_EQ(after.size(), before.size());
    for (qsizetype i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].ID, before[i].ID);
        EXPECT_EQ(after[i].GroupID, before[i].GroupID);
    }
    Panel restored;
    ASSERT_TRUE(project.FindItem(ItemCode::Panel, before[0].GroupID, before[0].Name));
    restored.SetNameAndID(before[0].Name, before[0].ID);
    ASSERT_TRUE(restored.LoadFromRecord(project));
    EXPECT_EQ(restored.Description, description);
    // One step of undo, named after the import.
    ASSERT_EQ(project.UndoList().size(), steps + 1);
    EXPECT_EQ(project.UndoList().first().Name, "XML import");
}

// An item as the file writes it, identifiers aside.
QByteArray ItemText(DBItem &item)
{
    // A root is needed because WriteXML adds the item below a node. The result lets two items be
    // compared field by field without naming the fields.
    XmlDocument document;
    document.Create(QStringLiteral("Items"));
    item.WriteXML(document.DocumentElement(), QString());
    return WithoutIDs(document);
}

// Stores a consumer and an exchanger with stale results, exports them as they are and checks that
// the import stores what CalculateFlow gives. Copies calculated beforehand supply the expected
// values.
TEST_F(ProjectXmlTest, ConsumersAndHeatExchangersAreCalculatedAfterAnImport)
{
    m_host.Create(QStringLiteral("stale.kxp"));
    // A consumer of given power whose flow is stale, and a heat exchanger
    // whose pressure request is.
    TConsumer radiator(CurrentProjectContext().ProjektOptions);
    radiator.SetName(QStringLiteral("R1"));
    radiator.Hydraulic = SampleHydraulic(KindConsumer, 1250);
    radiator.Hydraulic.Modes[0].Medium.ForwardTemperature = 75;
    radiator.Hydraulic.Modes[0].Medium.BackwardTemperature = 55;
    // No CalculateFlow before the store, unlike in FillConsumers, so 999 reaches the exported
    // file.
    radiator.Hydraulic.Modes[0].Volume = 999;
    THeatChanger exchanger(CurrentProjectContext().ProjektOptions);
    exchanger.SetName(QStringLiteral("HCS1"));
    exchanger.Primer = SampleHydraulic(KindHeatChangerPrimary, 24000);
    exchanger.Secunder = SampleHydraulic(KindHeatChangerSecondary, 23500);
    exchanger.Modes[0] = {4.5f, 18000};
    // Set after the brace assignment, which would have replaced it. That -1 is no result of the
    // calculation is asserted further down, or else a calculation left out would go unnoticed.
    exchanger.Modes[0].NetworkPressureRequest = -1;
    Store(*m_host.Project(), ItemCode::ConsumerGroup, ItemCode::Consumer, QString(), radiator);
    Store(*m_host.Project(), ItemCode::HeatChangerGroup, ItemCode::HeatChanger, QString(), exchanger);

    // The calculation works on a copy; the stored item and the file keep the stale value.
    TConsumer calculatedRadiator(radiator);
    ASSERT_TRUE(calculatedRadiator.CalculateFlow(ProgramHydraulicContext()));
    // 1250 W over 20 K of the medium's specific heat.
    const double c = calculatedRadiator.Hydraulic.Modes[0].Medium.SpecificHeat;
    ASSERT_GT(c, 0);
    // Forward 75 less backward 55 is 20 K. With a specific heat of 4186, for example, the flow is
    // 1250 / 4186 * 3600 / 20, about 53.75.
    EXPECT_NEAR(calculatedRadiator.Hydraulic.Modes[0].Volume, 1250 / c * 3600 / 20, 1e-3);
    THeatChanger calculatedExchanger(exchanger);
    calculatedExchanger.CalculateFlow(ProgramHydraulicContext());
    ASSERT_NE(calculatedExchanger.Modes[0].NetworkPressureRequest, -1);

    XmlDocument exported;
    WriteProjectXML(Target(m_host), exported);
    TestHost target(m_dir.path());
    target.Create(QStringLiteral("target.kxp"));
    const ProjectXmlReport report = ImportProjectXML(Target(target), exported, ProjectXmlMode::User);
    EXPECT_TRUE(report.Problems.isEmpty()) << report.Problems.join('\n').toStdString();
    // Each names the stale values the calculation replaced.
    ASSERT_EQ(report.Changed.size(), 2) << report.Changed.join('\n').toStdString();
    // Consumers come before heat exchangers in the report. The new value is not spelt out, as the
    // expected text stops after the arrow; the stored values are compared below.
    EXPECT_TRUE(report.Changed[0].startsWith(QStringLiteral("R1 recalculated: ")));
    EXPECT_TRUE(report.Changed[0].contains(QStringLiteral("Hydraulic/Heating/Volume 999 → ")));
    EXPECT_TRUE(report.Changed[1].startsWith(QStringLiteral("HCS1 recalculated: ")));
    EXPECT_TRUE(report.Changed[1].contains(QStringLiteral("Heating/NetworkPressureRequest -1 → ")));

    TDataModuleForm &project = *target.Project();
    // Loads the single item of a type from the target. The lambda returns nothing, so ASSERT can
    // be used in it, but a failure leaves just the lambda and the test goes on with an item that
    // was not loaded.
    const auto load = [&project](qint16 itemType, DBItem &item) {
        QList<Reference> list;
        project.ListItems(itemType, list);
        ASSERT_EQ(list.size(), 1);
        ASSERT_TRUE(project.FindItem(itemType, list[0].GroupID, list[0].Name));
        item.SetNameAndID(list[0].Name, list[0].ID);
        ASSERT_TRUE(item.LoadFromRecord(project));
    };
    TConsumer storedRadiator(CurrentProjectContext().ProjektOptions);
    load(ItemCode::Consumer, storedRadiator);
    EXPECT_FLOAT_EQ(storedRadiator.Hydraulic.Modes[0].Volume, calculatedRadiator.Hydraulic.Modes[0].Volume);
    // The text covers the remaining fields too, so the import must not have changed anything the
    // calculation does not.
    EXPECT_EQ(ItemText(storedRadiator).toStdString(), ItemText(calculatedRadiator).toStdString());
    THeatChanger storedExchanger(CurrentProjectContext().ProjektOptions);
    load(ItemCode::HeatChanger, storedExchanger);
    for (int m = 0; m < 2; ++m)
        EXPECT_FLOAT_EQ(storedExchanger.Modes[m].NetworkPressureRequest,
                        calculatedExchanger.Modes[m].NetworkPressureRequest)
            << "mode " << m;
}

// Merges a document whose items stand in the wrong order for their references, once without a
// networks handler and then with one, and checks links, new identifiers, problems and networks.
TEST_F(ProjectXmlTest, MergeOrdersKindsAndTranslatesReferences)
{
    // Buildings and rooms are simple items here, with a Value and a Ref to the parent, so the
    // links can be read back directly.
    RegisterStandIns();
    TDataModuleForm &project = m_host.Create(QStringLiteral("p.kxp"));
    RecordingNetworks networks;
    // Ref holds the parent's ID from the file. Kitchen points to 20 (Wing), Wing to 10 (Main),
    // Main to -1 for none, Annex to 40 (Orphan). Orphan points to 99, which no item has. The room
    // stands first and Wing before Main, so storing in file order could not resolve these.
    const QByteArray file = R"(<?xml version="1.0" encoding="utf-8"?>
<Kalvend32Project Type="NativeExport">
  <Kalvend32Room Value="room" Ref="20"><ItemHeader><ItemName>Kitchen</ItemName><ItemPath>Floor 1\</ItemPath><ID>30</ID></ItemHeader></Kalvend32Room>
  <Kalvend32Building Value="wing" Ref="10"><ItemHeader><ItemName>Wing</ItemName><ItemPath/><ID>20</ID></ItemHeader></Kalvend32Building>
  <Kalvend32Building Value="main" Ref="-1"><ItemHeader><ItemName>Main</ItemName><ItemPath/><ID>10</ID></ItemHeader></Kalvend32Building>
  <Kalvend32Building Value="orphan" Ref="99"><ItemHeader><ItemName>Orphan</ItemName><ItemPath>Lost\</ItemPath><ID>40</ID></ItemHeader></Kalvend32Building>
  <Kalvend32Building Value="annex" Ref="40"><ItemHeader><ItemName>Annex</ItemName><ItemPath/><ID>50</ID></ItemHeader></Kalvend32Building>
  <Kalvend32ConnectionMakro><ItemHeader><ItemName>Pair</ItemName></ItemHeader></Kalvend32ConnectionMakro>
  <Kalvend32Network Name="A"/>
  <Kalvend32Network Name="B"/>
  <Unknown/>
</Kalvend32Project>)";
    const ProjectXmlReport report = ImportProjectXML(Target(m_host), Parse(file), ProjectXmlMode::User);

    const auto main = LoadStandIn(project, ItemCode::Building, "Main");
    const auto wing = LoadStandIn(project, ItemCode::Building, "Wing");
    const auto orphan = LoadStandIn(project, ItemCode::Building, "Orphan");
    const auto annex = LoadStandIn(project, ItemCode::Building, "Annex");
    QString kitchenPath;
    const auto kitchen = LoadStandIn(project, ItemCode::Room, "Kitchen", &kitchenPath);
    ASSERT_TRUE(main && wing && orphan && annex && kitchen);
    // A part listed before its building waits for it; a building whose
    // parent is nowhere is stored without one, and its own part follows it.
    EXPECT_EQ(main->Ref, NoID);
    EXPECT_EQ(wing->Ref, main->GetID());
    EXPECT_EQ(orphan->Ref, NoID);
    EXPECT_EQ(annex->Ref, orphan->GetID());
    EXPECT_EQ(kitchen->Ref, wing->GetID());
    EXPECT_EQ(kitchenPath, "Floor 1\\");
    // Fresh identifiers in the order of the merge: buildings before rooms.
    EXPECT_LT(main->GetID(), wing->GetID());
    EXPECT_LT(wing->GetID(), orphan->GetID());
    EXPECT_LT(orphan->GetID(), annex->GetID());
    EXPECT_LT(annex->GetID(), kitchen->GetID());
    // The full list is compared: a missing parent is named with the path of the item that asks for
    // it, the two networks are counted, and the element Unknown passes without a word.
    EXPECT_EQ(report.Problems, QStringList({"missing reference: Lost\\Orphan", "networks skipped: 2"}));
    // The connection template came in with the rest.
    QList<Reference> templates;
    project.ListItems(ItemCode::ConnectionMakro, templates);
    ASSERT_EQ(templates.size(), 1);
    EXPECT_EQ(templates.first().Name, QStringLiteral("Pair"));

    // With the networks' part installed the file's networks replace the
    // project's; a file without networks leaves them alone.
    ProjectNetworkXml *previous = SetProjectNetworkXml(&networks);
    ImportProjectXML(Target(m_host), Parse(file), ProjectXmlMode::User);
    EXPECT_EQ(networks.Replaced, QStringList({"A", "B"}));
    // A marker: ReplaceNetworks empties the list first, so the text survives only if the import
    // does not call it for a file without networks.
    networks.Replaced = QStringList{"kept"};
    ImportProjectXML(Target(m_host), Parse("<Kalvend32Project/>"), ProjectXmlMode::User);
    EXPECT_EQ(networks.Replaced, QStringList({"kept"}));
    XmlDocument exported;
    WriteProjectXML(Target(m_host), exported);
    EXPECT_EQ(exported.DocumentElement().ChildElement("Kalvend32Network").Attribute("Name"), "Main");
    // The installed pointer leads to a local object, so it is taken back before the test ends.
    // Since the swap there are only EXPECT checks, which do not leave the function early.
    SetProjectNetworkXml(previous);
}

TEST_F(ProjectXmlTest, AutomationTakesOnlyTheNamedSettingsOfAnExistingRoom)
{
    RegisterStandIns();
    // DDEOptions counts in Automation mode alone. With it Value stays stored and Connections
    // becomes new; without it, or in User mode, both come from the file.
    const struct {
        ProjectXmlMode Mode;
        const char *Attribute;
        const char *Value;
    } cases[] = {
        {ProjectXmlMode::Automation, R"(DDEOptions="SetRadiatorConnections")", "stored"},
        {ProjectXmlMode::Automation, "", "file"},
        {ProjectXmlMode::User, R"(DDEOptions="SetRadiatorConnections")", "file"},
    };
    for (const auto &c : cases) {
        TDataModuleForm &project = m_host.Create(QStringLiteral("p.kxp"));
        TestItem room("Kalvend32Room", false);
        room.SetName(QStringLiteral("Kitchen"));
        room.Value = QStringLiteral("stored");
        room.Connections = QStringLiteral("old");
        // The identifier to find again at the end: the room is matched by path and name, so the
        // file's 77 must not replace it.
        const qint32 id = Store(project, ItemCode::RoomGroup, ItemCode::Room, QStringLiteral("Floor\\"), room);
        // The attribute goes inside the start tag, after the space that ends the first piece; an
        // empty one leaves plain well-formed XML.
        const QByteArray file = QByteArray(R"(<Kalvend32Project><Kalvend32Room Value="file" Connections="new" )") +
                                c.Attribute +
                                R"(><ItemHeader><ItemName>Kitchen</ItemName><ItemPath>Floor\</ItemPath><ID>77</ID>)"
                                R"(</ItemHeader></Kalvend32Room></Kalvend32Project>)";
        ImportProjectXML(Target(m_host), Parse(file), c.Mode);
        const auto stored = LoadStandIn(project, ItemCode::Room, "Kitchen");
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->GetID(), id) << c.Attribute;
        EXPECT_EQ(stored->Value, c.Value) << c.Attribute;
        EXPECT_EQ(stored->Connections, "new") << c.Attribute;
    }
}

// Lets an import fail at two different points and compares the project before and after in memory,
// table, records and undo list; then the file without its failing room has to go in.
TEST_F(ProjectXmlTest, FailurePartWayLeavesTheProjectAsItWas)
{
    RegisterStandIns();
    const char *const failing[] = {
        // A reader that raises, after the data and options were read.
        R"(<Kalvend32Room Fail="1"><ItemHeader><ItemName>Bad</ItemName></ItemHeader></Kalvend32Room>)",
        // A store that raises, after other items and groups were made.
        R"(<Kalvend32Room Value="explode"><ItemHeader><ItemName>Bad</ItemName><ItemPath>Z\</ItemPath></ItemHeader></Kalvend32Room>)",
    };
    for (const char *bad : failing) {
        TDataModuleForm &project = m_host.Create(QStringLiteral("p.kxp"));
        FillStructures(project);
        m_host.ProjektData()->ConstructionCity = QStringLiteral("Pécs");
        // Stored as well as set, so the record has Pécs to fall back to and can be checked on its
        // own below.
        m_host.ProjektData()->SaveToProject(project, true);
        const TProjektData data = *m_host.ProjektData();
        const TProjektOptions options = *m_host.ProjektOptions();
        const std::set<QString> contents = Contents(project);
        // The contents list names only items; the entry count also shows leftovers such as deleted
        // items or new groups.
        const size_t entries = project.Table().size();
        const qsizetype steps = project.UndoList().size();

        // Before the failing room come a new city, a foreign identity, the groups A and B and a
        // sound room, so there is work of each sort to undo. The bad room comes last in the file.
        const QByteArray file =
            QByteArray(R"(<Kalvend32Project><ProjektData><Construction City="Szeged"/></ProjektData>)"
                       R"(<Kalvend32ProjektOptions UUIDString="11111111-2222-3333-4444-555555555555"/>)"
                       R"(<Kalvend32Room Value="good"><ItemHeader><ItemName>Good</ItemName><ItemPath>A\B\</ItemPath></ItemHeader></Kalvend32Room>)") +
            bad + "</Kalvend32Project>";
        EXPECT_THROW(ImportProjectXML(Target(m_host), Parse(file), ProjectXmlMode::User), Exception) << bad;
        EXPECT_FALSE(project.SessionOpen());
        EXPECT_EQ(project.Table().size(), entries) << bad;
        EXPECT_EQ(Contents(project), contents) << bad;
        EXPECT_EQ(project.UndoList().size(), steps) << bad;
        // The objects in memory have to be put back as well as the records, which are read just
        // below.
        EXPECT_EQ(*m_host.ProjektData(), data) << bad;
        EXPECT_EQ(*m_host.ProjektOptions(), options) << bad;
        TProjektData stored;
        stored.LoadFromProject(project);
        EXPECT_EQ(stored.ConstructionCity, QStringLiteral("Pécs")) << bad;

        // The project takes the next import as usual.
        ImportProjectXML(Target(m_host), Parse(QByteArray(file).replace(bad, "")), ProjectXmlMode::User);
        // Taking the failing room's text out of the same file leaves a document that must now go
        // in whole, with the city that was undone before.
        EXPECT_TRUE(LoadStandIn(project, ItemCode::Room, "Good"));
        EXPECT_EQ(m_host.ProjektData()->ConstructionCity, QStringLiteral("Szeged"));
    }
}

// The root's name is enough to refuse the document: the exception comes with no session open and
// no step of undo added.
TEST_F(ProjectXmlTest, ForeignDocumentIsRefusedBeforeAnythingChanges)
{
    TDataModuleForm &project = m_host.Create(QStringLiteral("p.kxp"));
    FillStructures(project);
    const qsizetype steps = project.UndoList().size();
    EXPECT_THROW(ImportProjectXML(Target(m_host), Parse("<KXServerCommands/>"), ProjectXmlMode::User), Exception);
    EXPECT_FALSE(project.SessionOpen());
    EXPECT_EQ(project.UndoList().size(), steps);
}

// Walks the file commands through refusal, success and two unusable inputs, counting message boxes
// and refreshes as it goes, so each count below includes those before it.
TEST_F(ProjectXmlTest, FileCommandsRefuseTheProjectsOwnFileAndReportErrors)
{
    TDataModuleForm &project = m_host.Create(QStringLiteral("p.kxp"));
    FillStructures(project);
    // Saved, so there is a file on disk whose bytes can be compared after the refused export.
    project.Save(true);
    const QString own = project.GetFileName(false);
    QFile ownFile(own);
    ASSERT_TRUE(ownFile.open(QIODevice::ReadOnly));
    const QByteArray ownBytes = ownFile.readAll();
    ownFile.close();

    EXPECT_FALSE(ExportProjectXMLTo(m_host, own));
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    EXPECT_EQ(m_prompts.Messages[0].Text, "IDS_PROJEKTNAMEERROR");
    ASSERT_TRUE(ownFile.open(QIODevice::ReadOnly));
    // An export that opened the file for writing before checking the name would have emptied it.
    EXPECT_EQ(ownFile.readAll(), ownBytes);
    ownFile.close();

    const QString xml = Path(QStringLiteral("export.xml"));
    EXPECT_TRUE(ExportProjectXMLTo(m_host, xml));
    XmlDocument written;
    ASSERT_TRUE(written.LoadFile(xml));
    EXPECT_EQ(written.DocumentElement().Name(), "Kalvend32Project");
    EXPECT_TRUE(written.DocumentElement().ChildElement("Kalvend32Panel"));
    EXPECT_TRUE(written.DocumentElement().ChildElement("Kalvend32ProjektOptions"));

    // The project's own export goes back into it. The box count stays at one: success is silent,
    // and a single refresh follows.
    EXPECT_TRUE(ImportProjectXMLFrom(m_host, xml));
    EXPECT_EQ(m_host.Refreshes, 1);
    EXPECT_EQ(m_prompts.Messages.size(), 1);

    // Not XML, and XML of something else: an error box, nothing merged.
    QFile junk(Path(QStringLiteral("junk.xml")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not <xml");
    junk.close();
    // The text may go on after the key here, hence startsWith further down; the well-formed file
    // with another root gives the bare key.
    EXPECT_FALSE(ImportProjectXMLFrom(m_host, junk.fileName()));
    QFile foreign(Path(QStringLiteral("foreign.xml")));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write("<KalvendProjektSettings/>");
    foreign.close();
    EXPECT_FALSE(ImportProjectXMLFrom(m_host, foreign.fileName()));
    ASSERT_EQ(m_prompts.Messages.size(), 3);
    EXPECT_TRUE(m_prompts.Messages[1].Text.startsWith("IDS_FILEOPENERROR"));
    EXPECT_EQ(m_prompts.Messages[2].Text, "IDS_XMLNOTPROJECT");
    EXPECT_EQ(m_host.Refreshes, 1);
}

// Puts scripted answers in place of the file dialog and looks at what was asked, what was written
// and when the host was refreshed.
TEST_F(ProjectXmlTest, FileMenuCommandsAskForTheFile)
{
    TDataModuleForm &project = m_host.Create(QStringLiteral("p.kxp"));
    FillStructures(project);
    QList<TFileDialog> asked;
    // One answer for each dialog, in the order of the calls: export to out, export cancelled,
    // import of out.xml, import cancelled. An empty text means cancelled.
    QStringList answers = {Path(QStringLiteral("out")), QString(), Path(QStringLiteral("out.xml")), QString()};
    // Each dialog is recorded before it is answered, so asked counts the cancelled ones too. The
    // lambda refers to locals of this test and has to be taken out again before they go.
    SetFileDialogRunner([&](QWidget *, const TFileDialog &dialog) -> std::optional<QString> {
        asked << dialog;
        const QString answer = answers.takeFirst();
        return answer.isEmpty() ? std::nullopt : std::optional<QString>(answer);
    });
    // The default extension comes with a name that has none.
    XMLExportActionExecute(m_host);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].DialogKind, TFileDialog::Save);
    EXPECT_EQ(asked[0].Filter, "IDS_XML");
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("out.xml"))));
    // Cancelled: nothing.
    XMLExportActionExecute(m_host);
    XMLImportActionExecute(m_host);
    EXPECT_EQ(asked[2].DialogKind, TFileDialog::Open);
    EXPECT_EQ(asked[2].Filter, "IDS_XMLIMPORTFILTER");
    EXPECT_EQ(m_host.Refreshes, 1);
    // The list is down to its last, empty answer: the import is cancelled and the count stays at
    // one.
    XMLImportActionExecute(m_host);
    EXPECT_EQ(m_host.Refreshes, 1);
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
    SetFileDialogRunner({});

    // Without a project neither asks.
    m_host.Close();
    XMLExportActionExecute(m_host);
    XMLImportActionExecute(m_host);
    EXPECT_EQ(asked.size(), 4);
}

// The import takes only values the item's dialog would take, and none that
// give no number: a layer 99999 cm thin or 10^20 kg/m3 dense keeps its
// structure out, with the item and the field named; a sound one comes in.
TEST_F(ProjectXmlTest, ImpossibleLayerValuesKeepTheStructureOut)
{
    // THICKNESS and DENSITY are replaced for each case. The replacement heeds case, so the
    // elements Thickness and Density are left alone.
    const QByteArray panel = R"(<Kalvend32Project Type="NativeExport">
  <Kalvend32Panel Type="OutsideWall" Layered="Yes">
    <ItemHeader><ItemName>Wall</ItemName><ItemPath></ItemPath></ItemHeader>
    <x>0</x><y>0</y><k>0</k><LayeredPanel Ordering="Normal"/>
    <OutSideTemp>-2</OutSideTemp><InSideTemp>20</InSideTemp><Rse>0.04</Rse><Rsi>0.13</Rsi>
    <PanelLayer DataMode="Thick"><LayerName>Brick</LayerName><Thickness>THICKNESS</Thickness><Density>DENSITY</Density><ThermalCond>0.21</ThermalCond><ThermalRes>0</ThermalRes><HeatCapacity>0.88</HeatCapacity><SteamDiffCond>0</SteamDiffCond><SteamDiffRes>0</SteamDiffRes><SteamDiffResNum>8</SteamDiffResNum><SteamSDValue>0</SteamSDValue><ThermalCondFactor>0</ThermalCondFactor></PanelLayer>
  </Kalvend32Panel>
</Kalvend32Project>)";
    struct Case {
        const char *Thickness;
        const char *Density;
        const char *Problem; // empty: imported
        const char *Place;
    };
    // The named place is item / layer, field = value. For 1e20 just the item and the comma are
    // asked for, so which field is named there is left open. The first case shows that the
    // template itself is sound.
    const Case cases[] = {
        {"30", "800", "", ""},
        {"-99999", "800", "IDS_XMLVALUEOUTOFRANGE", "Wall / Brick, Thickness = -99999"},
        {"30", "1e20", "IDS_XMLVALUENOTNUMBER", "Wall, "},
        {"30", "-1", "IDS_XMLVALUEOUTOFRANGE", "Wall / Brick, Density = -1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.Thickness) + " " + c.Density);
        m_host.Create(QStringLiteral("values.kxp"));
        QByteArray text = panel;
        text.replace("THICKNESS", c.Thickness).replace("DENSITY", c.Density);
        const ProjectXmlReport report = ImportProjectXML(Target(m_host), Parse(text), ProjectXmlMode::Automation);
        QList<Reference> panels;
        m_host.Project()->ListItems(ItemCode::Panel, panels);
        if (QByteArray(c.Problem).isEmpty()) {
            EXPECT_TRUE(report.Problems.isEmpty()) << report.Problems.join(QLatin1Char('|')).toStdString();
            ASSERT_EQ(panels.size(), 1);
        } else {
            // The refused structure was the only item, so the list is empty, and the import still
            // returns normally with one problem.
            EXPECT_TRUE(panels.isEmpty());
            ASSERT_EQ(report.Problems.size(), 1);
            // The key's text stands for the message; the item and field follow.
            EXPECT_TRUE(report.Problems[0].startsWith(QLatin1String(c.Problem))) << report.Problems[0].toStdString();
            EXPECT_TRUE(report.Problems[0].contains(QLatin1String(c.Place))) << report.Problems[0].toStdString();
        }
        // Unsaved changes go before the close, and the file after it, so the next case can create
        // the same name afresh.
        m_host.Project()->DiscardChanges();
        m_host.Close();
        QFile::remove(Path(QStringLiteral("values.kxp")));
    }
}

// A room whose values, or whose boundaries' values, the room and boundary
// dialogs would not take stays out, named with its field; a sound one comes in.
TEST_F(ProjectXmlTest, ImpossibleRoomValuesKeepTheRoomOut)
{
    RegisterRoomItems();
    // Five words are replaced for each case: AREA, FACTOR, TYPE, UVALUE and DT. Elements such as
    // Type and Fdt differ in case, and the values put in are digits and signs, so one replacement
    // cannot spoil the next.
    const QByteArray room = R"(<Kalvend32Project Type="NativeExport">
  <Kalvend32Room><ItemHeader><ItemName>Szoba</ItemName><ItemPath></ItemPath></ItemHeader>
    <Area>AREA</Area><Height>2.7</Height>
    <Heating Calculated="yes"><Temp>20</Temp><TransFactor>FACTOR</TransFactor></Heating>
    <Boundary><Name>Fal</Name><Type>TYPE</Type><NumOf>1</NumOf><x>4</x><y>2.7</y><U>UVALUE</U>
      <Fdt>DT</Fdt></Boundary>
  </Kalvend32Room>
</Kalvend32Project>)";
    struct Case {
        const char *Area;
        const char *Factor;
        const char *Type; // 0 outside wall, 16 outside thermal bridge, 26 floor on the ground
        const char *U;
        const char *Dt;
        const char *Place; // empty: imported
    };
    // Whether a value is allowed depends on the boundary's type: U = -1 is refused for type 0,
    // -0.1 passes for type 16, and type 26 passes with U = 0 but needs an Fdt, which type 0 does
    // not. Boundaries are named by number from one and name, as in 1. Fal.
    const Case cases[] = {
        {"15", "1", "0", "0.5", "0", ""},
        {"-5", "1", "0", "0.5", "0", "Szoba, Area = -5"},
        {"15", "0", "0", "0.5", "0", "Szoba, TransFactor = 0"},
        {"15", "1", "0", "-1", "0", "Szoba / 1. Fal, U = -1"},
        // A linear bridge's psi may be negative.
        {"15", "1", "16", "-0.1", "0", ""},
        {"15", "1", "26", "0", "5", ""},
        {"15", "1", "26", "0", "0", "Szoba / 1. Fal, Fdt = 0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.Area) + " " + c.Factor + " " + c.Type + " " + c.U + " " + c.Dt);
        m_host.Create(QStringLiteral("rooms.kxp"));
        QByteArray text = room;
        text.replace("AREA", c.Area).replace("FACTOR", c.Factor).replace("TYPE", c.Type).replace("UVALUE", c.U).replace("DT", c.Dt);
        const ProjectXmlReport report = ImportProjectXML(Target(m_host), Parse(text), ProjectXmlMode::Automation);
        QList<Reference> rooms;
        m_host.Project()->ListItems(ItemCode::Room, rooms);
        if (QByteArray(c.Place).isEmpty()) {
            EXPECT_TRUE(report.Problems.isEmpty()) << report.Problems.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(rooms.size(), 1);
        } else {
            // One bad boundary keeps out the whole room, not just the boundary.
            EXPECT_TRUE(rooms.isEmpty());
            ASSERT_EQ(report.Problems.size(), 1);
            EXPECT_TRUE(report.Problems[0].startsWith(QLatin1String("IDS_XMLVALUEOUTOFRANGE"))) << report.Problems[0].toStdString();
            EXPECT_TRUE(report.Problems[0].contains(QLatin1String(c.Place))) << report.Problems[0].toStdString();
        }
        m_host.Project()->DiscardChanges();
        m_host.Close();
        QFile::remove(Path(QStringLiteral("rooms.kxp")));
    }
}

// A building, a zone of it, or a network element whose values its dialog
// would not take stays out, named with its field; the same items with sound
// values come in.
TEST_F(ProjectXmlTest, ImpossibleBuildingZoneAndElementValuesKeepTheItemOut)
{
    RegisterBuildingItems();
    InstallBuildingZoneBridge();
    // The zone type below is a copy of the first standard one, so the list must have an entry.
    ASSERT_FALSE(StdZoneTypes().isEmpty());
    using namespace networktest;
    // Makes a complete building with one zone type and one heat-balance zone, and calls spoil
    // last, when entry 0 of both lists exists to be changed.
    const auto building = [](const std::function<void(Building &)> &spoil) {
        auto b = std::make_unique<Building>(nullptr, nullptr);
        b->SetName(QStringLiteral("Ház"));
        TZoneType type(StdZoneTypes()[0]);
        TTermicZone zone(TTermicZone::HeatBalanceZone);
        zone.Name = QStringLiteral("Fűtött");
        b->ZoneTypes.append(std::make_unique<TZoneTypeHandle>(type));
        b->ThermicZones.append(std::make_unique<TThermicZoneHandle>(zone));
        spoil(*b);
        return std::unique_ptr<DBItem>(std::move(b));
    };
    // Make builds the same item with or without one bad value, so whatever the import refuses is
    // due to that value. Kind tells which list to look in, and Place is what the problem must
    // contain.
    struct Case {
        const char *Name;
        std::function<std::unique_ptr<DBItem>(bool spoil)> Make;
        qint16 Kind;
        const char *Place;
    };
    const Case cases[] = {
        {"building",
         [&](bool spoil) { return building([spoil](Building &b) { if (spoil) b.n50 = -1; }); },
         ItemCode::Building, "Ház, n50 = -1"},
        {"reduction factor",
         [&](bool spoil) { return building([spoil](Building &b) { if (spoil) b.ReduceFactor = 1.5f; }); },
         ItemCode::Building, "Ház, ReduceFactor = 1.5"},
        {"zone type",
         [&](bool spoil) {
             // The expected text starts at the comma because the zone type's name comes from the
             // standard list.
             return building([spoil](Building &b) {
                 if (spoil)
                     ZoneTypeAt(b, 0)->DailyUseTime = 0;
             });
         },
         ItemCode::Building, ", DailyUseTime = 0"},
        {"heat-balance zone",
         [&](bool spoil) {
             return building([spoil](Building &b) {
                 if (spoil)
                     ThermicZoneAt(b, 0)->Infiltration = -0.5f;
             });
         },
         ItemCode::Building, "Ház / Fűtött, Infiltration = -0.5"},
        {"limiter",
         [](bool spoil) {
             auto l = std::make_unique<TPressureLimiter>(SampleLimiter());
             l->SetName(QStringLiteral("Túlfolyó"));
             if (spoil)
                 l->OpenPressure = -5;
             return std::unique_ptr<DBItem>(std::move(l));
         },
         ItemCode::PressureLimiter, "Túlfolyó, OpenPressure = -5"},
        {"section medium",
         [](bool spoil) {
             auto s = std::make_unique<TNormalSection>(SampleSection());
             s->SetName(QStringLiteral("Cső"));
             // The mode is active and the medium's type empty in both forms; only Ro differs, 998
             // or 0. In the message the mode is named by its index, hence Cső / 0.
             s->Hydraulic.Modes[0].Active = 1;
             s->Hydraulic.Modes[0].Medium.MediumType.clear();
             s->Hydraulic.Modes[0].Medium.Ro = spoil ? 0.0f : 998.0f;
             return std::unique_ptr<DBItem>(std::move(s));
         },
         ItemCode::NormalSection, "Cső / 0, Ro = 0"},
        {"section available pressure",
         [](bool spoil) {
             auto s = std::make_unique<TNormalSection>(SampleSection());
             s->SetName(QStringLiteral("Cső"));
             s->Hydraulic.Modes[0].Active = 1;
             if (spoil)
                 s->Hydraulic.Modes[0].AvailablePressure = -100;
             return std::unique_ptr<DBItem>(std::move(s));
         },
         ItemCode::NormalSection, "Cső / 0, AvailablePressure = -100"},
    };
    for (const Case &c : cases) {
        // The sound form goes first and shows that the item as built passes; otherwise a refusal
        // of the spoilt one would say little.
        for (const bool spoil : {false, true}) {
            SCOPED_TRACE(std::string(c.Name) + (spoil ? " spoilt" : " sound"));
            m_host.Create(QStringLiteral("items.kxp"));
            XmlDocument document;
            document.Create(QStringLiteral("Kalvend32Project"));
            XmlNode root = document.DocumentElement();
            root.SetAttribute(QStringLiteral("Type"), QStringLiteral("NativeExport"));
            // The item writes itself straight into the document without ever being stored in a
            // project, so the impossible value gets as far as the import.
            c.Make(spoil)->WriteXML(root, QString());
            const ProjectXmlReport report = ImportProjectXML(Target(m_host), Parse(document.Save()),
                                                             ProjectXmlMode::Automation);
            QList<Reference> items;
            m_host.Project()->ListItems(c.Kind, items);
            if (!spoil) {
                EXPECT_TRUE(report.Problems.isEmpty()) << report.Problems.join(QLatin1Char('|')).toStdString();
                EXPECT_EQ(items.size(), 1);
            } else {
                EXPECT_TRUE(items.isEmpty());
                ASSERT_EQ(report.Problems.size(), 1);
                EXPECT_TRUE(report.Problems[0].startsWith(QLatin1String("IDS_XMLVALUEOUTOFRANGE")))
                    << report.Problems[0].toStdString();
                EXPECT_TRUE(report.Problems[0].contains(QString::fromUtf8(c.Place))) << report.Problems[0].toStdString();
            }
            m_host.Project()->DiscardChanges();
            m_host.Close();
            QFile::remove(Path(QStringLiteral("items.kxp")));
        }
    }
}

// Writes the same project as a tree, as a stream and to a file and compares the bytes, so the
// three ways cannot drift apart. Then two impossible targets show how a failed export ends.
TEST_F(ProjectXmlTest, EveryKindIsStreamedAsItsTreeIsSaved)
{
    TDataModuleForm &source = m_host.Create(QStringLiteral("source.kxp"));
    m_host.ProjektData()->ConstructionCity = QString::fromUtf8("Győr <&> \"1\"");
    int count = 0;
    const ProjectItemKind *kinds = ProjectItemKinds(&count);
    // A kind with no sample row is passed over without a failure here; the round trip is the test
    // that asks for rows.
    for (int k = 0; k < count; ++k)
        if (const auto sample = Samples().find(kinds[k].ItemType); sample != Samples().end())
            sample->second(source);

    XmlDocument tree;
    WriteProjectXML(Target(m_host), tree);
    const QByteArray saved = tree.Save("UTF-8", true);
    QBuffer streamed;
    ASSERT_TRUE(streamed.open(QIODevice::WriteOnly));
    bool written = false;
    WriteProjectXML(Target(m_host), streamed, written);
    EXPECT_TRUE(written);
    EXPECT_EQ(streamed.data().toStdString(), saved.toStdString());

    // The file command writes the same bytes.
    const QString file = Path(QStringLiteral("export.xml"));
    ExportProjectXML(Target(m_host), file);
    QFile exported(file);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    EXPECT_EQ(exported.readAll().toStdString(), saved.toStdString());
    exported.close();

    // A file that cannot be made, or a name that is no regular file, is an
    // error naming it, and nothing is left behind.
    for (const QString &bad : {Path(QStringLiteral("missing/export.xml")), m_dir.path()}) {
        // A try block instead of EXPECT_THROW, because the message is checked; ADD_FAILURE is
        // reached only if nothing was thrown.
        try {
            ExportProjectXML(Target(m_host), bad);
            ADD_FAILURE() << bad.toStdString() << " was written";
        } catch (const Exception &e) {
            EXPECT_TRUE(e.Message().startsWith("IDS_XMLFILEWRITEERROR " + bad)) << e.Message().toStdString();
        }
    }
    // The filter takes names that contain export.xml, so a temporary file named after it would be
    // counted too. One is left, the good export.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).filter("export.xml").size(), 1);
}

// Every field with a physical range is read strictly from a client's
// document: a value outside the range, an empty one (which the readers
// would pass over, leaving 0 or the field's default), one that is no plain
// number ("1e" would read as 1) and one that does not read at all keep only
// their own item out, with the item, the field and the value as written
// named; the sound room beside it comes in.
TEST_F(ProjectXmlTest, EmptyMalformedAndImpossibleValuesKeepOnlyTheirItemOut)
{
    RegisterRoomItems();
    RegisterBuildingItems();
    InstallBuildingZoneBridge();
    ASSERT_FALSE(StdZoneTypes().isEmpty());
    using namespace networktest;
    const QByteArray sound = R"(<Kalvend32Room><ItemHeader><ItemName>Másik</ItemName><ItemPath></ItemPath></ItemHeader>
    <Area>15</Area><Height>2.7</Height><Heating Calculated="yes"><Temp>20</Temp><TransFactor>1</TransFactor></Heating>
    </Kalvend32Room>)";
    // These templates are sound as written; a case changes the text of one element. Fields to be
    // spoilt must therefore be present, as the search below fails without them.
    const QByteArray room = R"(<Kalvend32Room><ItemHeader><ItemName>Szoba</ItemName><ItemPath></ItemPath></ItemHeader>
    <Area>15</Area><Height>2.7</Height>
    <Heating Calculated="yes"><Temp>20</Temp><TransFactor>1</TransFactor>
      <Filtration><AirChangeFact>0.5</AirChangeFact></Filtration><PlusAirChangeFact>0</PlusAirChangeFact></Heating>
    <Boundary><Name>Fal</Name><Type>0</Type><NumOf>1</NumOf><x>4</x><y>2.7</y><A>10.8</A><U>0.5</U><Fdt>0</Fdt></Boundary>
  </Kalvend32Room>)";
    const QByteArray panel = R"(<Kalvend32Panel Type="OutsideWall" Layered="Yes">
    <ItemHeader><ItemName>Wall</ItemName><ItemPath></ItemPath></ItemHeader>
    <x>0</x><y>0</y><k>0</k><GlassRatio>80</GlassRatio><LayeredPanel Ordering="Normal"/>
    <OutSideTemp>-2</OutSideTemp><InSideTemp>20</InSideTemp><Rse>0.04</Rse><Rsi>0.13</Rsi>
    <PanelLayer DataMode="Thick"><LayerName>Brick</LayerName><Thickness>30</Thickness><Density>800</Density><ThermalCond>0.21</ThermalCond><ThermalRes>0</ThermalRes><HeatCapacity>0.88</HeatCapacity><SteamDiffCond>0</SteamDiffCond><SteamDiffRes>0</SteamDiffRes><SteamDiffResNum>8</SteamDiffResNum><SteamSDValue>0</SteamSDValue><ThermalCondFactor>0</ThermalCondFactor></PanelLayer>
  </Kalvend32Panel>)";
    // Gives an item's XML without its wrapper. The 7 is the length of the Items start tag, so the
    // copy begins after it; the length is the distance to the last end tag less the same 7. With a
    // body of 4 characters the end tag stands 11 after the start, and 11 - 7 = 4.
    const auto written = [](std::unique_ptr<DBItem> item) {
        XmlDocument document;
        document.Create(QStringLiteral("Items"));
        item->WriteXML(document.DocumentElement(), QString());
        QByteArray text = document.Save();
        return text.mid(text.indexOf("<Items>") + 7, text.lastIndexOf("</Items>") - text.indexOf("<Items>") - 7);
    };
    auto house = std::make_unique<Building>(nullptr, nullptr);
    house->SetName(QStringLiteral("Ház"));
    const QByteArray building = written(std::move(house));
    auto pipe = std::make_unique<TNormalSection>(SampleSection());
    pipe->SetName(QStringLiteral("Cső"));
    pipe->Hydraulic.Modes[0].Active = 1;
    const QByteArray section = written(std::move(pipe));

    // Item points to one of the templates above, which outlive the table. Scope is the name of the
    // direct parent, or * for any; it picks the right element where a name could occur under
    // several parents.
    struct Case {
        const QByteArray *Item;
        const char *Scope; // the element the field stands in
        const char *Field;
        const char *Value;
        qint16 Kind;
        const char *Name;
    };
    // Some cases are numbers out of range, such as -300 and 1E20; others are not accepted as
    // numbers at all: empty, 1e, NaN, INF, 0x10 and abc. Each is reported with its text as
    // written, so the expected value needs no number format.
    const Case cases[] = {
        {&room, "Boundary", "y", "-300", ItemCode::Room, "Szoba"},
        {&room, "Boundary", "y", "1E20", ItemCode::Room, "Szoba"},
        {&room, "Boundary", "A", "-0.001", ItemCode::Room, "Szoba"},
        {&room, "Boundary", "NumOf", "-300", ItemCode::Room, "Szoba"},
        {&room, "Boundary", "NumOf", "", ItemCode::Room, "Szoba"},
        {&room, "Boundary", "x", "", ItemCode::Room, "Szoba"},
        {&room, "Boundary", "y", "1e", ItemCode::Room, "Szoba"},
        {&room, "Boundary", "y", "NaN", ItemCode::Room, "Szoba"},
        {&room, "Boundary", "y", "INF", ItemCode::Room, "Szoba"},
        {&room, "Boundary", "y", "0x10", ItemCode::Room, "Szoba"},
        {&room, "Boundary", "y", "abc", ItemCode::Room, "Szoba"},
        {&room, "Heating", "Temp", "1E30", ItemCode::Room, "Szoba"},
        {&room, "Heating", "Temp", "", ItemCode::Room, "Szoba"},
        {&room, "Filtration", "AirChangeFact", "1E6", ItemCode::Room, "Szoba"},
        {&room, "Heating", "PlusAirChangeFact", "5000", ItemCode::Room, "Szoba"},
        {&panel, "Kalvend32Panel", "Rse", "-1E30", ItemCode::Panel, "Wall"},
        {&panel, "Kalvend32Panel", "GlassRatio", "-300", ItemCode::Panel, "Wall"},
        {&panel, "PanelLayer", "ThermalCond", "1E30", ItemCode::Panel, "Wall"},
        {&panel, "PanelLayer", "Thickness", "", ItemCode::Panel, "Wall"},
        {&panel, "PanelLayer", "Density", "", ItemCode::Panel, "Wall"},
        {&panel, "PanelLayer", "Density", "NaN", ItemCode::Panel, "Wall"},
        {&building, "*", "n50", "1E30", ItemCode::Building, "Ház"},
        {&building, "*", "n50", "INF", ItemCode::Building, "Ház"},
        {&section, "Heating", "Volume", "-300", ItemCode::NormalSection, "Cső"},
        {&section, "ConnectionPoint", "Size", "-5", ItemCode::NormalSection, "Cső"},
        {&section, "ConnectionPoint", "Size", "abc", ItemCode::NormalSection, "Cső"},
    };
    for (const Case &c : cases) {
        for (const bool spoil : {false, true}) {
            SCOPED_TRACE(std::string(c.Field) + " = \"" + c.Value + (spoil ? "\" spoilt" : "\" sound"));
            m_host.Create(QStringLiteral("strict.kxp"));
            XmlDocument document;
            ASSERT_TRUE(document.Parse("<Kalvend32Project Type=\"NativeExport\">" + *c.Item + sound +
                                       "</Kalvend32Project>"));
            if (spoil) {
                bool found = false;
                // Depth first, to the first element that has the wanted name under the wanted
                // parent. found is tested in each loop on the way back, so a second match is left
                // alone.
                std::function<void(XmlNode)> walk = [&](XmlNode node) {
                    for (XmlNode e = node.FirstChildElement(); e && !found; e = e.NextSiblingElement()) {
                        if (e.Name() == QLatin1String(c.Field) &&
                            (QByteArray(c.Scope) == "*" || node.Name() == QLatin1String(c.Scope))) {
                            e.SetText(QString::fromUtf8(c.Value));
                            found = true;
                        } else {
                            walk(e);
                        }
                    }
                };
                // The search starts at the first child of the root, which is the tested item; the
                // room Másik after it is out of reach although it has fields of the same names.
                walk(document.DocumentElement().FirstChildElement());
                ASSERT_TRUE(found);
            }
            const ProjectXmlReport report =
                ImportProjectXML(Target(m_host), Parse(document.Save()), ProjectXmlMode::Automation);
            QList<Reference> items, rooms;
            m_host.Project()->ListItems(c.Kind, items);
            m_host.Project()->ListItems(ItemCode::Room, rooms);
            EXPECT_TRUE(std::any_of(rooms.begin(), rooms.end(),
                                    [](const Reference &r) { return r.Name == QStringLiteral("Másik"); }));
            if (!spoil) {
                EXPECT_TRUE(report.Problems.isEmpty()) << report.Problems.join(QLatin1Char('|')).toStdString();
                // Másik is itself a room, so the room cases count 2 and the others 1; in the
                // spoilt run each count is one lower.
                EXPECT_EQ(items.size(), c.Kind == ItemCode::Room ? 2 : 1);
            } else {
                EXPECT_EQ(items.size(), c.Kind == ItemCode::Room ? 1 : 0);
                ASSERT_EQ(report.Problems.size(), 1);
                const QString problem = report.Problems[0];
                EXPECT_TRUE(problem.contains(QString::fromUtf8(c.Name))) << problem.toStdString();
                // The end of the path is checked, field and value as written: .y = "1E20" for the
                // second case. An empty value shows as a bare pair of quotes.
                EXPECT_TRUE(problem.contains(QStringLiteral(".%1 = \"%2\"").arg(QLatin1String(c.Field),
                                                                               QLatin1String(c.Value))))
                    << problem.toStdString();
            }
            m_host.Project()->DiscardChanges();
            m_host.Close();
            QFile::remove(Path(QStringLiteral("strict.kxp")));
        }
    }
}

// The characters XML 1.0 cannot hold in any form: control characters, the
// two non-characters and lone surrogates.
QString TextXmlCannotHold()
{
    QString text = QString::fromUtf8("Név ");
    // U+007F is in the list although XML 1.0 allows it; the check of the city at the end expects
    // it to be kept.
    for (const char16_t c : {char16_t(0x01), char16_t(0x08), char16_t(0x0B), char16_t(0x1B), char16_t(0x7F),
                             char16_t(0xFFFE), char16_t(0xFFFF), char16_t(0xD800)})
        text += QChar(c);
    // The x keeps the high surrogate before it and the low one after it from forming a valid pair.
    // The end mark of a CDATA section matters because one document puts this text into such a
    // section.
    text += QLatin1Char('x') + QChar(char16_t(0xDC00)) + QStringLiteral("\t]]> <&> \"1\"");
    return text;
}

// What a second parser says of a document: empty when it reads to its end.
std::string QtParserError(const QByteArray &document)
{
    // atEnd is true after an error as well, so the loop ends on a broken document and hasError
    // tells the two endings apart.
    QXmlStreamReader reader(document);
    while (!reader.atEnd())
        reader.readNext();
    return reader.hasError() ? reader.errorString().toStdString() : std::string();
}

// Every document the program writes is well-formed whatever its texts hold:
// each stored kind with such characters in its name and texts is exported
// as a tree, as a stream and to a file, a result is answered and a document
// is written element by element, and each reads again with libxml2 and with
// Qt's reader, the characters that cannot stand replaced and the rest kept.
TEST_F(ProjectXmlTest, TextsWithCharactersXmlCannotHoldStillGiveWellFormedDocuments)
{
    const QString bad = TextXmlCannotHold();
    TDataModuleForm &source = m_host.Create(QStringLiteral("bad.kxp"));
    m_host.ProjektData()->ConstructionCity = bad;
    // The identity is written as an attribute, so the bad text goes through attribute escaping as
    // well.
    m_host.ProjektOptions()->UUIDString = bad;
    int count = 0;
    const ProjectItemKind *kinds = ProjectItemKinds(&count);
    // Every item of every stored kind gets a name with such characters; a
    // name holds at most 32 characters, so the suffix is a short one.
    const QString badSuffix = QChar(char16_t(0x01)) + QString(QChar(char16_t(0xFFFF))) + QStringLiteral("<&>");
    QStringList renamedNames;
    int kindsWithSamples = 0;
    for (int k = 0; k < count; ++k) {
        const auto sample = Samples().find(kinds[k].ItemType);
        if (sample == Samples().end())
            continue;
        ++kindsWithSamples;
        sample->second(source);
        QList<Reference> list;
        source.ListItems(kinds[k].ItemType, list);
        ASSERT_FALSE(list.isEmpty()) << "kind " << kinds[k].ItemType;
        for (const Reference &ref : list) {
            // The suffix has 5 characters, so up to 27 of the old name are kept and the result
            // fits in 32. The same 27 are remembered for the search in the documents.
            const QString name = ref.Name.left(32 - badSuffix.size()) + badSuffix;
            ASSERT_TRUE(source.RenameItem(kinds[k].ItemType, ref.GroupID, ref.Name, name))
                << "kind " << kinds[k].ItemType << ": " << ref.Name.toStdString();
            renamedNames << ref.Name.left(32 - badSuffix.size());
        }
    }
    ASSERT_GT(kindsWithSamples, 5);

    XmlDocument tree;
    WriteProjectXML(Target(m_host), tree);
    QBuffer streamed;
    ASSERT_TRUE(streamed.open(QIODevice::WriteOnly));
    bool written = false;
    WriteProjectXML(Target(m_host), streamed, written);
    EXPECT_TRUE(written);
    const QString file = Path(QStringLiteral("bad.xml"));
    ExportProjectXML(Target(m_host), file);
    QFile exported(file);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));

    // A reply carries the text as an attribute, as element text and as CDATA, three places with
    // escaping rules of their own.
    TClipboardStream reply;
    reply.XmlParent.AddChild(QStringLiteral("ErrorItem")).SetAttribute(QStringLiteral("Text"), bad);
    reply.XmlParent.AddChild(QStringLiteral("Value")).SetText(bad);
    reply.XmlParent.AddChild(QStringLiteral("Data")).AddCData(bad);
    MyMemoryStream replyBytes;
    reply.SaveXmlToStream(replyBytes);

    TXMLWriter writer(QString(), QStringLiteral("Root"), XmlAttributeText(QStringLiteral("Name"), bad), true);
    writer.WriteElement(QStringLiteral("Text"), XmlAttributeText(QStringLiteral("Value"), bad), bad, true);
    writer.Close();
    QByteArray element(writer.Stream().Size(), Qt::Uninitialized);
    writer.Stream().ReadBuffer(element.data(), element.size());

    const std::pair<const char *, QByteArray> documents[] = {
        {"tree", tree.Save("UTF-8", true)},
        {"stream", streamed.data()},
        {"file", exported.readAll()},
        {"reply", replyBytes.Data()},
        {"element writer", element},
    };
    const QString replacement(QChar(char16_t(0xFFFD)));
    for (const auto &[name, bytes] : documents) {
        SCOPED_TRACE(name);
        XmlDocument again;
        QString error;
        // Two parsers, since one could be lenient towards what the other refuses.
        EXPECT_TRUE(again.Parse(bytes, &error)) << error.toStdString();
        EXPECT_EQ(QtParserError(bytes), std::string());
        const QString text = QString::fromUtf8(bytes);
        // The element writer leaves such characters out; the others replace them.
        if (std::string(name) != "element writer") {
            EXPECT_TRUE(text.contains(QString::fromUtf8("Név ") + replacement)) << name << ": " << bytes.left(400).toStdString();
        }
        EXPECT_FALSE(text.contains(QChar(char16_t(0xFFFF))));
        // Each renamed item reaches the project documents with its
        // characters replaced.
        if (std::string(name) == "tree" || std::string(name) == "stream" || std::string(name) == "file") {
            // Names with angle brackets of their own, such as that of the fan coil, are searched
            // for in escaped form. Then come two replacements, for U+0001 and U+FFFF, and the
            // escaped rest of the suffix.
            for (const QString &base : renamedNames)
                EXPECT_TRUE(text.contains(base.toHtmlEscaped() + replacement + replacement + QStringLiteral("&lt;&amp;&gt;")))
                    << name << ": " << base.toStdString();
        }
    }
    // The long text of the project data reads back with only the characters
    // that could not stand replaced.
    QXmlStreamReader reader(tree.Save("UTF-8", true));
    // Takes the first text that begins like the test text and stops; the loop also ends at the end
    // of the document, leaving city empty and the check below failing.
    QString city;
    while (!reader.atEnd() && city.isEmpty())
        if (reader.readNext() == QXmlStreamReader::Characters && reader.text().startsWith(QString::fromUtf8("Név ")))
            city = reader.text().toString();
    // Character by character: U+0001, U+0008, U+000B and U+001B give four replacements, U+007F
    // stays, U+FFFE, U+FFFF and the high surrogate give three, then x, and the low surrogate gives
    // one. Tab, brackets, markup characters and quotes come back as they were.
    EXPECT_EQ(city, QString::fromUtf8("Név ") + QString(4, QChar(char16_t(0xFFFD))) + QChar(char16_t(0x7F)) +
                        QString(3, QChar(char16_t(0xFFFD))) + QLatin1Char('x') + replacement +
                        QStringLiteral("\t]]> <&> \"1\""));
}

// A value outside the range table (every stored number has its row; this is
// the older name of the inside surface resistance, which only the reader
// knows) that a reader cannot take ends the import, which is undone, with the
// item, the field and the text named.
TEST_F(ProjectXmlTest, AnUnreadableValueOutsideTheTableRefusesTheDocumentNamingItsField)
{
    RegisterRoomItems();
    // All other values of the room are sound, so abc in InSideAlpha is the one thing the import
    // can stumble over.
    const QByteArray file = R"(<Kalvend32Project Type="NativeExport">
  <Kalvend32Room><ItemHeader><ItemName>Szoba</ItemName><ItemPath></ItemPath></ItemHeader>
    <Area>15</Area><Height>2.7</Height><Heating Calculated="yes"><Temp>20</Temp><TransFactor>1</TransFactor></Heating>
    <Boundary><Name>Fal</Name><Type>0</Type><NumOf>1</NumOf><x>4</x><y>2.7</y><U>0.3</U><InSideAlpha>abc</InSideAlpha><Fdt>0</Fdt></Boundary>
  </Kalvend32Room>
</Kalvend32Project>)";
    m_host.Create(QStringLiteral("unreadable.kxp"));
    // Unlike a value in the range table, which ends up in the report's problems, this one ends the
    // import with an exception; reaching ADD_FAILURE means it was accepted.
    try {
        ImportProjectXML(Target(m_host), Parse(file), ProjectXmlMode::Automation);
        ADD_FAILURE() << "imported";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("IDS_XMLVALUEUNREADABLE Szoba, Boundary.InSideAlpha = \"abc\"")))
            << e.Message().toStdString();
    }
    QList<Reference> rooms;
    m_host.Project()->ListItems(ItemCode::Room, rooms);
    EXPECT_TRUE(rooms.isEmpty());
    EXPECT_FALSE(m_host.Project()->SessionOpen());
}
