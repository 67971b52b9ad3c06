// The bill of materials of the sample project: from the whole project, and
// from its calculated network as the main window builds it in network mode,
// held against the pipes, radiators and valves the sample carries.

#include "model/usedmaterial/UsedMaterial.h"
#include "model/usedmaterial/reports/UsedMaterialReport.h"

#include "support/SampleFiles.h"
#include "support/SampleKinds.h"
#include "support/TestSupport.h"

#include "core/BuiltinLanguage.h"
#include "core/ItemKinds.h"
#include "core/ListHeaderFormat.h"
#include "core/ProgramState.h"
#include "devicedb/items/ItemCaches.h"
#include "energy/certificate/BuildingZoneBridge.h"
#include "energy/systems/EnergyItem.h"
#include "hydraulics/emitters/OneTubeRound.h"
#include "hydraulics/network/GraphItemList.h"
#include "hydraulics/network/HydraulicCalc.h"
#include "hydraulics/network/HydraulicNetworkRegistration.h"
#include "hydraulics/network/Network.h"
#include "hydraulics/network/NormalPoint.h"
#include "hydraulics/network/NormalSection.h"
#include "model/buildings/BuildingRegistration.h"
#include "model/fabric/FabricRegistration.h"
#include "model/rooms/RoomRegistration.h"
#include "storage/DataModuleForm.h"
#include "storage/DeviceDBStore.h"
#include "storage/ProjektData.h"
#include "storage/ProjektOptions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <map>

#include <gtest/gtest.h>

namespace {

const QString SamplePipe = QStringLiteral("Acélcső EN 10255 közepes");
const QString ConnectionPipe = QStringLiteral("Többrétegű cső PE-RT/Al/PE-RT");

// The pipe lengths of the sample by pipe type, read from the sample's source
// file: its sections, and the connections of its radiators and consumers.
std::map<QString, double> SamplePipeLengths()
{
    std::map<QString, double> lengths;
    QFile file(QStringLiteral(KV_RESOURCES "/../samples/Minta.xml"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("Tube")) {
            // A connection without a pipe (the heat exchanger's primary side).
            const QString type = xml.attributes().value(QLatin1String("Type")).toString();
            if (!type.isEmpty())
                lengths[type] += xml.attributes().value(QLatin1String("Length")).toDouble();
        }
    }
    return lengths;
}

// The sample's radiators by catalogue name, and how many of them.
std::map<QString, int> SampleRadiators()
{
    std::map<QString, int> radiators;
    QFile file(QStringLiteral(KV_RESOURCES "/../samples/Minta.xml"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    int depth = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("Radiator"))
            depth = 0;
        else if (depth >= 0 && xml.isStartElement()) {
            if (depth++ == 0 && xml.name() == QLatin1String("Family"))
                ++radiators[xml.readElementText()], --depth;
        } else if (depth >= 0 && xml.isEndElement()) {
            if (depth-- == 0)
                depth = -1;
        }
    }
    return radiators;
}

class SampleBillTest : public ::testing::Test {
protected:
    SampleBillTest()
    {
        EnsureBuiltinLanguage(Languages());
        EXPECT_TRUE(SelectEnglishUserInterface());
    }

    void OpenSample() { ASSERT_TRUE(OpenSampleIn(m_dir.path() + QStringLiteral("/net/"), m_project, m_options)); }
    ~SampleBillTest() override
    {
        Program().Project = nullptr;
        Program().ProjektOptions = nullptr;
    }

    ScopedProgramState m_state;
    ScopedSampleKinds m_kinds;
    ScriptedPrompts m_prompts;
    QTemporaryDir m_dir;
    std::unique_ptr<TDataModuleForm> m_project;
    std::unique_ptr<TProjektOptions> m_options;
};

// Each pipe line's metres, by line name, or by catalogue name.
std::map<QString, double> PipeLines(const TUsedMaterial &bill, bool byCatalogue = false)
{
    std::map<QString, double> lines;
    for (const TUsedMaterialItem &line : bill.Items)
        if (line.Type == DeviceDBType::Tube) {
            EXPECT_EQ(line.Unit, QStringLiteral("m"));
            lines[byCatalogue ? line.CatalogueName : line.Name] += double(line.Quantity);
        }
    return lines;
}

// The pieces of one kind of product, by catalogue name.
std::map<QString, int> Pieces(const TUsedMaterial &bill, qint32 type)
{
    std::map<QString, int> pieces;
    for (const TUsedMaterialItem &line : bill.Items)
        if (line.Type == type) {
            EXPECT_EQ(line.Unit, QStringLiteral("pcs"));
            pieces[line.CatalogueName] += qRound(line.Quantity);
        }
    return pieces;
}

double Total(const std::map<QString, double> &lengths)
{
    double sum = 0;
    for (const auto &[name, metres] : lengths)
        sum += metres;
    return sum;
}

TEST_F(SampleBillTest, TheWholeProjectsBillHoldsItsPipesRadiatorsAndValvesUnpricedButListed)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    const std::map<QString, double> tubes = SamplePipeLengths();
    ASSERT_EQ(tubes.size(), 2u);
    ASSERT_GT(tubes.at(SamplePipe), 50);
    ASSERT_GT(tubes.at(ConnectionPipe), 0);
    const std::map<QString, int> radiators = SampleRadiators();
    ASSERT_EQ(radiators.size(), 1u);
    ASSERT_EQ(radiators.begin()->second, 4);

    TUsedMaterial bill(*m_project, Program().DeviceDatabase.get());
    // Products without a size yet end where their words do ("Acélcső", not
    // "Acélcső "): the name goes quoted into the estimate file.
    for (int i = 0; i < bill.Count(); ++i)
        EXPECT_EQ(bill.GetItem(i).Name, bill.GetItem(i).Name.trimmed()) << bill.GetItem(i).Name.toStdString();
    // The sections' and the consumer's pipes are not sized before the
    // network's calculation: one line of each pipe type, as long as all of
    // its pieces together; the radiators' connection pipes are, by their
    // radiators' calculation, on a line of their size beside them.
    const std::map<QString, double> pipes = PipeLines(bill);
    ASSERT_EQ(pipes.size(), 3u);
    EXPECT_NEAR(pipes.at(QStringLiteral("Többrétegű cső 16x2")), 4 * 2, 1e-3) << "the four radiators' connections";
    const std::map<QString, double> pipeTypes = PipeLines(bill, true);
    ASSERT_EQ(pipeTypes.size(), tubes.size());
    for (const auto &[type, metres] : tubes)
        EXPECT_NEAR(pipeTypes.at(type), metres, 1e-3) << type.toStdString();
    // Each radiator is a product of its own, and so is each radiator valve.
    EXPECT_EQ(Pieces(bill, DeviceDBType::Radiator), radiators);
    const std::map<QString, int> valves = Pieces(bill, DeviceDBType::Valve);
    ASSERT_EQ(valves.size(), 1u);
    EXPECT_EQ(valves.begin()->second, 4);
    EXPECT_EQ(bill.Current, -1);

    // The starter catalogue gives no cost-estimate codes: the line stays,
    // marked in the report's code column, and its file line starts empty.
    const TUsedMaterialItem &line = bill.GetItem(0);
    EXPECT_TRUE(line.EstimateCode.isEmpty());
    TListHeaderFormat format;
    TBReport::LoadColumns(format, QString::fromLatin1(TUsedMaterialReport::TitleName),
                          QString::fromLatin1(TUsedMaterialReport::LayoutName));
    const TListHeaderFormatCol *code = nullptr;
    for (int p = 0; p < format.ColumnCount(); ++p)
        if (format.GetColumn(p)->ID == 1)
            code = format.GetColumn(p);
    ASSERT_NE(code, nullptr);
    QString text;
    line.GetColumnText(*code, text);
    EXPECT_EQ(text, QStringLiteral("no cost-estimate code"));
    // A radiator is named by its size alone; the report's family column,
    // shown by default, says what it is.
    const TListHeaderFormatCol *family = nullptr;
    for (int p = 0; p < format.ColumnCount(); ++p)
        if (format.GetColumn(p)->ID == 3)
            family = format.GetColumn(p);
    ASSERT_NE(family, nullptr);
    EXPECT_TRUE(family->Visible);
    for (int i = 0; i < bill.Count(); ++i)
        if (const TUsedMaterialItem &radiator = bill.GetItem(i); radiator.Type == DeviceDBType::Radiator) {
            QString shown;
            radiator.GetColumnText(*family, shown);
            EXPECT_EQ(shown, radiators.begin()->first);
            EXPECT_NE(shown, radiator.Name);
        }
    bill.SelectAll();
    const QByteArray file = bill.EstimateFileBytes(QLatin1Char(','));
    EXPECT_TRUE(file.contains("\r\n;" + QByteArray::number(qRound(tubes.at(SamplePipe))) + ";m;\""));
}

TEST_F(SampleBillTest, TheCalculatedNetworksBillHoldsEachSizedPipeOfItsSections)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    std::vector<TNetwork> list;
    ASSERT_TRUE(TNetwork::LoadList(*m_project, list));
    ASSERT_EQ(list.size(), 1u);
    TNetwork network = list[0];
    HydraulicCalcContext context;
    context.Project = m_project.get();
    context.Options = m_options.get();
    ASSERT_TRUE(network.Prepare(context, nullptr));
    ASSERT_TRUE(network.Calculate(context));

    // What the calculated sections hold: their sized pipes' lengths.
    std::map<QString, double> expected;
    for (qint32 i = 0; i < context.GraphItems.Count(); ++i) {
        const TGrafDBItem *entry = context.GraphItems.At(i);
        const auto *section = entry ? dynamic_cast<const TNormalSection *>(entry->Item) : nullptr;
        if (!section)
            continue;
        const TubeData &tube = section->Hydraulic.Tube;
        const TubeDBItem *pipe = TubeCache().Get(tube.Type);
        ASSERT_NE(pipe, nullptr) << tube.Type.toStdString();
        ASSERT_FALSE(tube.SizeInUse().isEmpty()) << "the calculation sized every section";
        expected[pipe->GetFullName(tube.SizeInUse())] += double(tube.Length);
    }
    ASSERT_GE(expected.size(), 2u) << "the sections get different sizes";
    const std::map<QString, double> tubes = SamplePipeLengths();

    const TUsedMaterial bill = TUsedMaterial::TUsedMaterialForNetwork(
        [&](TUsedMaterial &b) { network.AddUsedMaterials(context.GraphItems, b); }, Program().DeviceDatabase.get());
    // The sections' pipes by size; the radiators' and consumers' connection
    // pipes beside them, each pipe type as long as in the sample.
    const std::map<QString, double> pipes = PipeLines(bill);
    for (const auto &[name, metres] : expected) {
        ASSERT_TRUE(pipes.count(name)) << name.toStdString();
        EXPECT_NEAR(pipes.at(name), metres, 1e-3) << name.toStdString();
    }
    const std::map<QString, double> pipeTypes = PipeLines(bill, true);
    ASSERT_EQ(pipeTypes.size(), tubes.size());
    for (const auto &[type, metres] : tubes)
        EXPECT_NEAR(pipeTypes.at(type), metres, 1e-3) << type.toStdString();
    EXPECT_NEAR(Total(pipes), Total(tubes), 1e-3);
    // The bill's order: by type, then by name in code units.
    for (int i = 1; i < bill.Count(); ++i)
        EXPECT_FALSE(bill.GetItem(i) < bill.GetItem(i - 1)) << i;
}

// Points B (supply) and BV (return), tees of the sample's network, added
// with the starter catalogue's threaded tee, their sections joined there
// with their pipes: each gets the catalogue's nearest tee that its three
// pipes fit, shown as its recommended size, and the checker lists no
// fitting problem.
TEST_F(SampleBillTest, PointsAddedToTheSampleTakeTheirTeesFromTheCatalogue)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    const QStringList names{QStringLiteral("B"), QStringLiteral("BV")};
    for (const QString &name : names) {
        TNormalPoint point;
        point.SetName(name);
        point.ResolveNameMacros();
        point.Type = QStringLiteral("T idom, menetes");
        m_project->BeginSession(QStringLiteral("add"));
        const qint32 id = m_project->CreateItem(GraphNormalPoint, NoID, name);
        point.SetNameAndID(name, id);
        point.SaveToDB(*m_project);
        m_project->EndSession();
    }
    std::vector<TNetwork> list;
    ASSERT_TRUE(TNetwork::LoadList(*m_project, list));
    ASSERT_EQ(list.size(), 1u);
    const auto calculate = [&](TNetwork &network, HydraulicCalcContext &context) {
        context.Project = m_project.get();
        context.Options = m_options.get();
        ASSERT_TRUE(network.Prepare(context, nullptr));
        ASSERT_TRUE(network.Calculate(context));
    };
    // The sample leaves its sections' connection sizes unchosen; at B and
    // BV they become the pipes'.
    {
        TNetwork network = list[0];
        HydraulicCalcContext context;
        ASSERT_NO_FATAL_FAILURE(calculate(network, context));
        std::vector<Reference> sections;
        for (const TNetworkTree &tree : network.Graf.Trees)
            for (qint32 i = 0; i < tree.GetNodeCount(); ++i) {
                const TGrafNode &node = tree.GetNode(i);
                if (!names.contains(node.Name))
                    continue;
                ASSERT_EQ(node.BranchCount, 2) << node.Name.toStdString();
                sections.push_back(node.Edge.ItemRef);
                for (qint32 child : node.Children)
                    sections.push_back(tree.GetNode(child).Edge.ItemRef);
            }
        ASSERT_EQ(sections.size(), 6u);
        for (const Reference &ref : sections) {
            ASSERT_EQ(ref.TypeCode, GraphNormalSection) << ref.Name.toStdString();
            m_project->BeginSession(QStringLiteral("size"));
            ASSERT_TRUE(m_project->FindItem(GraphNormalSection, ref.GroupID, ref.Name)) << ref.Name.toStdString();
            TNormalSection section;
            section.LoadFromRecord(*m_project);
            for (TConnectionPoint &end : section.Hydraulic.ConnectionPoint)
                end.Size = TConnectionPoint::SizeWithTube;
            section.SaveToDB(*m_project);
            m_project->EndSession();
        }
    }
    TNetwork network = list[0];
    HydraulicCalcContext context;
    ASSERT_NO_FATAL_FAILURE(calculate(network, context));
    for (const NetworkMessage &m : context.OwnMessages.Entries)
        EXPECT_TRUE(m.Kind < 17 || m.Kind > 20) << m.Kind << ' ' << m.Name.toStdString() << ' ' << m.Text.toStdString();
    std::map<QString, QString> chosen;
    for (const TNetworkTree &tree : network.Graf.Trees)
        for (qint32 i = 0; i < tree.GetNodeCount(); ++i) {
            const TGrafNode &node = tree.GetNode(i);
            if (names.contains(node.Name)) {
                EXPECT_FALSE(node.FittingSize.isEmpty()) << node.Name.toStdString();
                chosen[node.Name] = node.FittingSize;
            }
        }
    ASSERT_EQ(chosen.size(), 2u);
    ASSERT_TRUE(network.StoreResults(context));
    for (const QString &name : names) {
        ASSERT_TRUE(m_project->FindItem(GraphNormalPoint, NoID, name));
        TNormalPoint stored;
        stored.LoadFromRecord(*m_project);
        EXPECT_EQ(stored.RecommendedSize, chosen[name]) << name.toStdString();
    }
}

} // namespace
