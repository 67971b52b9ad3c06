// The DDE service over its local socket: the conversation's names, every
// command with its statuses, results and data, and what persists between
// executes.

#include "AutomationTestSupport.h"

#include "app/QtPromptService.h"
#include "app/automation/DDEEngine.h"
#include "devicedb/core/DeviceDBHierarchy.h"
#include "devicedb/core/DeviceDBTypes.h"
#include "devicedb/items/DeviceDBRecordCheck.h"
#include "devicedb/items/DeviceDBServer.h"
#include "hydraulics/network/HeatChanger.h"
#include "hydraulics/network/HydraulicNetworkRegistration.h"
#include "platform/DdeClient.h"
#include "core/LanguageFiles.h"
#include "core/Languages.h"
#include "core/SafeFormat.h"
#include "platform/Xml.h"
#include "storage/ContainerFileIO.h"
#include "storage/DeviceDBStore.h"
#include "storage/ProjectContext.h"
#include "ui/network/macros/ProjectTemplateMakers.h"
#include "model/rooms/RoomMakro.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <tuple>

namespace {

class DDEEngineTest : public AutomationTest {
protected:
    void SetUp() override
    {
        RegisterStandIns();
        RegisterProjectTemplateMakers();
        ASSERT_TRUE(m_engine.Start(Socket()));
        ASSERT_TRUE(m_client.Connect(Socket(), QStringLiteral("Kalvend32"), QStringLiteral("KalvendEngine")));
    }

    QString Socket() const { return Path(QStringLiteral("dde")); }

    std::optional<DdeAck> Run(const char *xml) { return m_client.Execute(QByteArray(xml)); }
    QString Status() { return QString::fromUtf8(m_client.Request(QStringLiteral("Status")).value_or("<no data>")); }
    std::optional<QString> Result()
    {
        const std::optional<QByteArray> bytes = m_client.Request(QStringLiteral("Result"));
        return bytes ? std::optional<QString>(QString::fromUtf8(*bytes)) : std::nullopt;
    }

    // A project with two rooms under a floor and a building.
    TDataModuleForm &ProjectWithRooms(const QString &name = QStringLiteral("p.kxp"))
    {
        TDataModuleForm &project = m_host.Create(name);
        TestItem building("Kalvend32Building", true);
        building.SetName(QStringLiteral("Főépület"));
        const qint32 id = Store(project, ItemCode::BuildingGroup, ItemCode::Building, QString(), building);
        for (const char *name : {"Konyha", "Nappali"}) {
            TestItem room("Kalvend32Room", false);
            room.SetName(QString::fromUtf8(name));
            room.Value = QStringLiteral("stored");
            room.Connections = QStringLiteral("stored connections");
            room.Ref = id;
            Store(project, ItemCode::RoomGroup, ItemCode::Room, QString::fromUtf8("Földszint\\"), room);
        }
        return project;
    }

    TDDEEngine m_engine{m_host};
    DdeClient m_client;
};

} // namespace

TEST_F(DDEEngineTest, ConversationNamesIgnoreLetterCase)
{
    EXPECT_EQ(Status(), "ok");
    DdeClient other;
    EXPECT_TRUE(other.Connect(Socket(), QStringLiteral("KALVEND32"), QStringLiteral("kalvendengine")));
    DdeClient wrongTopic;
    EXPECT_FALSE(wrongTopic.Connect(Socket(), QStringLiteral("Kalvend32"), QStringLiteral("System")));
    DdeClient wrongService;
    EXPECT_FALSE(wrongService.Connect(Socket(), QStringLiteral("Excel"), QStringLiteral("KalvendEngine")));
    // Items other than the three answer no data.
    EXPECT_EQ(m_client.Request(QStringLiteral("Rooms")), std::nullopt);
    EXPECT_EQ(m_client.Request(QStringLiteral("STATUS")), QByteArray("ok"));
}

TEST_F(DDEEngineTest, ProjectItemsAreListedAsClipboardXml)
{
    ProjectWithRooms();
    EXPECT_EQ(Run("<DDE><Command>GetRooms</Command></DDE>"), DdeAck::Ack);
    EXPECT_EQ(Status(), "ok");
    const std::optional<QString> result = Result();
    ASSERT_TRUE(result);
    XmlDocument document;
    ASSERT_TRUE(document.Parse(result->toUtf8()));
    EXPECT_EQ(document.DocumentElement().Name(), "Kalvend32Project");
    QStringList names;
    for (XmlNode room : document.DocumentElement().ChildElements()) {
        EXPECT_EQ(room.Name(), "Kalvend32Room");
        const XmlNode header = room.ChildElement("ItemHeader");
        names << header.ChildElement("ItemName").Text();
        EXPECT_EQ(header.ChildElement("ItemPath").Text(), QString::fromUtf8("Földszint\\"));
    }
    EXPECT_EQ(names, QStringList({"Konyha", "Nappali"}));
    EXPECT_TRUE(result->contains("\r\n"));

    // The commands are compared exactly.
    EXPECT_EQ(Run("<DDE><Command>getrooms</Command></DDE>"), DdeAck::NotProcessed);
    EXPECT_EQ(Status(), "InvalidCommand");
    EXPECT_EQ(Result(), std::nullopt);
    // A kind without items, and one whose class the program lacks.
    EXPECT_EQ(Run("<DDE><Command>GetConstructions</Command></DDE>"), DdeAck::NotProcessed);
    EXPECT_EQ(Status(), "ExecuteError");
    EXPECT_EQ(Result(), std::nullopt);
}

TEST_F(DDEEngineTest, ProjectIdentifierMustNameTheOpenProject)
{
    ProjectWithRooms();
    const QString uuid = m_host.ProjektOptions()->UUIDString;
    ASSERT_FALSE(uuid.isEmpty());
    EXPECT_EQ(Run("<DDE><Command>GetRooms</Command><ProjectID>00000000-0000-0000-0000-000000000000</ProjectID></DDE>"),
              DdeAck::NotProcessed);
    EXPECT_EQ(Status(), "DifferentProject");
    EXPECT_EQ(m_client.Execute("<DDE><Command>GetRooms</Command><ProjectID>" + uuid.toUtf8() + "</ProjectID></DDE>"),
              DdeAck::Ack);
    EXPECT_EQ(Status(), "ok");
    // No Command element: the previous command again, with no identifier.
    EXPECT_EQ(Run("<DDE><ProjectID>x</ProjectID></DDE>"), DdeAck::NotProcessed);
    EXPECT_EQ(Status(), "DifferentProject");
    EXPECT_EQ(Run("<DDE/>"), DdeAck::Ack);
    EXPECT_EQ(Status(), "ok");
    EXPECT_TRUE(Result());

    // An identifier while no project is open names another project.
    m_host.Close();
    EXPECT_EQ(Run("<DDE><Command>GetRooms</Command><ProjectID>x</ProjectID></DDE>"), DdeAck::NotProcessed);
    EXPECT_EQ(Status(), "DifferentProject");
    EXPECT_EQ(Run("<DDE><Command>GetRooms</Command></DDE>"), DdeAck::NotProcessed);
    EXPECT_EQ(Status(), "ExecuteError");
}

TEST_F(DDEEngineTest, PokedDataPersistsForTheNextCommand)
{
    EXPECT_EQ(m_client.Request(QStringLiteral("Data")), std::nullopt);
    EXPECT_EQ(m_client.Poke(QStringLiteral("data"), QByteArray("Radiator\0junk", 13)), DdeAck::Ack);
    EXPECT_EQ(m_client.Request(QStringLiteral("Data")), QByteArray("Radiator"));
    EXPECT_EQ(m_client.Poke(QStringLiteral("Status"), "x"), DdeAck::NotProcessed);
    EXPECT_EQ(Run("<DDE><Command>GetDBItems</Command></DDE>"), DdeAck::Ack);
    EXPECT_EQ(Status(), "ok");
    const std::optional<QString> result = Result();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->contains(R"(ItemName="Radi 22 600x400")")) << result->toStdString();
    EXPECT_EQ(m_host.DeviceTypesAsked, QList<int>({1}));

    // Data from the execute replaces it; names are compared exactly.
    EXPECT_EQ(Run("<DDE><Command>GetDBItems</Command><Data>Tube</Data></DDE>"), DdeAck::NotProcessed);
    EXPECT_EQ(Status(), "ExecuteError");
    EXPECT_EQ(Run("<DDE><Command>GetDBItems</Command><Data>radiator</Data></DDE>"), DdeAck::NotProcessed);
    EXPECT_EQ(m_host.DeviceTypesAsked, QList<int>({1, 3}));
    EXPECT_EQ(m_client.Request(QStringLiteral("Data")), QByteArray("radiator"));
}

TEST_F(DDEEngineTest, BrokenExecuteTextsAndOtherTopics)
{
    EXPECT_EQ(Run("<DDE><Command>GetRooms</Command>"), DdeAck::NotProcessed);
    EXPECT_EQ(Status(), "ParserError");
    // An execute without data leaves the status at NoData.
    EXPECT_EQ(m_client.Execute(QByteArray()), DdeAck::NotProcessed);
    EXPECT_EQ(Status(), "NoData");
    EXPECT_EQ(m_engine.Execute(QStringLiteral("System"), "<DDE><Command>GetDBItems</Command></DDE>"),
              DdeAck::NotProcessed);
    EXPECT_EQ(Status(), "NoData");
    EXPECT_EQ(m_engine.Request(QStringLiteral("System"), QStringLiteral("Status")), std::nullopt);
    EXPECT_EQ(m_engine.Poke(QStringLiteral("System"), QStringLiteral("Data"), "x"), DdeAck::NotProcessed);
}

TEST_F(DDEEngineTest, OpenAndCloseGoThroughTheMainWindow)
{
    ProjectWithRooms(QStringLiteral("other.kxp"));
    const QString uuid = m_host.ProjektOptions()->UUIDString;
    const QString file = m_host.Project()->GetFileName(false);
    m_host.ProjektOptions()->SaveToProject(*m_host.Project(), true);
    m_host.Project()->Save(true);
    m_host.Close();

    // A modal window in the way: busy, nothing opened.
    m_host.Active = false;
    EXPECT_EQ(m_client.Execute("<DDE><Command>OpenProject</Command><Data>" + file.toUtf8() + "</Data></DDE>"),
              DdeAck::Busy);
    EXPECT_EQ(Status(), "Busy");
    EXPECT_TRUE(m_host.OpenRequests.isEmpty());
    m_host.Active = true;

    EXPECT_EQ(m_client.Execute("<DDE><Command>OpenProject</Command><Data>" + file.toUtf8() + "</Data></DDE>"),
              DdeAck::Ack);
    EXPECT_EQ(Status(), "ok");
    ASSERT_TRUE(m_host.Project());
    const std::optional<QString> result = Result();
    ASSERT_TRUE(result);
    XmlDocument document;
    ASSERT_TRUE(document.Parse(result->toUtf8()));
    EXPECT_EQ(document.DocumentElement().ChildElement("Kalvend32ProjektOptions").Attribute("UUIDString"), uuid);

    // Cancelled, or answered true without that file open: an error.
    m_host.OpenAnswer = false;
    EXPECT_EQ(Run("<DDE/>"), DdeAck::NotProcessed);
    EXPECT_EQ(Status(), "ExecuteError");
    m_host.OpenAnswer = true;
    m_host.OpenClaimsOnly = true;
    m_host.Close();
    EXPECT_EQ(Run("<DDE/>"), DdeAck::NotProcessed);
    m_host.OpenClaimsOnly = false;
    // A file that cannot be opened.
    EXPECT_EQ(m_client.Execute("<DDE><Data>" + Path("missing.kxp").toUtf8() + "</Data></DDE>"),
              DdeAck::NotProcessed);
    EXPECT_EQ(Status(), "ExecuteError");

    // Closing: busy, another project, a cancelled question, then closed.
    m_client.Execute("<DDE><Command>OpenProject</Command><Data>" + file.toUtf8() + "</Data></DDE>");
    m_host.Active = false;
    EXPECT_EQ(Run("<DDE><Command>CloseProject</Command></DDE>"), DdeAck::Busy);
    m_host.Active = true;
    EXPECT_EQ(Run("<DDE><Command>CloseProject</Command><ProjectID>x</ProjectID></DDE>"), DdeAck::NotProcessed);
    EXPECT_EQ(Status(), "DifferentProject");
    m_host.CloseAnswer = false;
    EXPECT_EQ(Run("<DDE><Command>CloseProject</Command></DDE>"), DdeAck::NotProcessed);
    EXPECT_EQ(Status(), "ExecuteError");
    EXPECT_TRUE(m_host.Project());
    m_host.CloseAnswer = true;
    EXPECT_EQ(m_client.Execute("<DDE><Command>CloseProject</Command><ProjectID>" + uuid.toUtf8() + "</ProjectID></DDE>"),
              DdeAck::Ack);
    EXPECT_EQ(m_host.Project(), nullptr);
    EXPECT_EQ(m_host.CloseQueries, 2);
}

TEST_F(DDEEngineTest, SetProjectItemsMergesANativeProjectDocument)
{
    TDataModuleForm &project = ProjectWithRooms();
    QFile fixture(QStringLiteral(KV_TEST_DATA "/automation/setprojectitems.xml"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray document = fixture.readAll();
    ASSERT_EQ(m_client.Poke(QStringLiteral("Data"), document), DdeAck::Ack);
    EXPECT_EQ(Run("<DDE><Command>SetProjectItems</Command></DDE>"), DdeAck::Ack);
    EXPECT_EQ(Status(), "ok");
    EXPECT_EQ(m_host.Refreshes, 1);
    // The existing room took only its connections; the new one came whole.
    const auto kitchen = LoadStandIn(project, ItemCode::Room, QString::fromUtf8("Konyha"));
    const auto pantry = LoadStandIn(project, ItemCode::Room, QString::fromUtf8("Kamra"));
    const auto building = LoadStandIn(project, ItemCode::Building, QString::fromUtf8("Főépület"));
    ASSERT_TRUE(kitchen && pantry && building);
    EXPECT_EQ(kitchen->Value, "stored");
    EXPECT_EQ(kitchen->Connections, "client connections");
    EXPECT_EQ(pantry->Value, "new room");
    EXPECT_EQ(pantry->Ref, building->GetID());

    // The same document inside the execute, as CDATA.
    EXPECT_EQ(m_client.Execute("<DDE><Command>SetProjectItems</Command><Data><![CDATA[" + document +
                               "]]></Data></DDE>"),
              DdeAck::Ack);
    EXPECT_EQ(Status(), "ok");

    // Another root, or no XML: an error, nothing merged.
    const qsizetype steps = project.UndoList().size();
    for (const char *data : {"<KXServerCommands/>", "not xml"}) {
        ASSERT_EQ(m_client.Poke(QStringLiteral("Data"), data), DdeAck::Ack);
        EXPECT_EQ(Run("<DDE><Command>SetProjectItems</Command></DDE>"), DdeAck::NotProcessed) << data;
        EXPECT_EQ(Status(), "ExecuteError") << data;
        // The client is told why.
        const std::optional<QString> refusal = Result();
        EXPECT_TRUE(refusal && refusal->contains(QStringLiteral("<ErrorItem Text=")))
            << data << refusal.value_or(QString()).toStdString();
    }
    EXPECT_EQ(project.UndoList().size(), steps);

    // An impossible or unreadable value keeps its item out, the rest comes
    // in, and the result names item, field and value.
    for (const char *value : {"1E30", "", "NaN", "0x10"}) {
        const QByteArray data = QByteArray(R"(<Kalvend32Project Type="NativeExport">)"
                                           R"(<Kalvend32Room Value="bad"><ItemHeader><ItemName>Rossz</ItemName></ItemHeader>)"
                                           R"(<Heating><Temp>)") +
                                value +
                                R"(</Temp></Heating></Kalvend32Room>)"
                                R"(<Kalvend32Room Value="good"><ItemHeader><ItemName>Jó</ItemName></ItemHeader></Kalvend32Room>)"
                                R"(</Kalvend32Project>)";
        ASSERT_EQ(m_client.Poke(QStringLiteral("Data"), data), DdeAck::Ack);
        EXPECT_EQ(Run("<DDE><Command>SetProjectItems</Command></DDE>"), DdeAck::Ack) << value;
        EXPECT_EQ(Status(), "ok");
        const std::optional<QString> result = Result();
        ASSERT_TRUE(result) << value;
        EXPECT_TRUE(result->contains(QStringLiteral("ErrorItem"))) << result->toStdString();
        EXPECT_TRUE(result->contains(QStringLiteral("Rossz"))) << result->toStdString();
        EXPECT_TRUE(result->contains(QStringLiteral("Heating.Temp = &quot;%1&quot;").arg(QLatin1String(value))) ||
                    result->contains(QStringLiteral("Heating.Temp = \"%1\"").arg(QLatin1String(value))))
            << result->toStdString();
        EXPECT_FALSE(LoadStandIn(project, ItemCode::Room, QStringLiteral("Rossz")));
        EXPECT_TRUE(LoadStandIn(project, ItemCode::Room, QString::fromUtf8("Jó")));
    }

    // A room template goes in as the file writes it and comes back whole.
    TRoomMakro makro;
    makro.SetName(QStringLiteral("Iroda"));
    makro.HeatingTemp = 21.5f;
    makro.CoolingTemp = 25.5f;
    makro.PartFlags = TRoomMakro::HeatingTempPart | TRoomMakro::CoolingTempPart;
    XmlDocument file;
    file.Create(QStringLiteral("Kalvend32Project"));
    makro.WriteXML(file.DocumentElement(), QStringLiteral("Offices\\"));
    m_client.Poke(QStringLiteral("Data"), file.Save());
    EXPECT_EQ(Run("<DDE><Command>SetProjectItems</Command></DDE>"), DdeAck::Ack);
    EXPECT_EQ(Status(), "ok");
    const std::optional<QString> result = Result();
    EXPECT_FALSE(result && result->contains(QStringLiteral("ErrorItem"))) << result.value_or(QString()).toStdString();
    QList<Reference> templates;
    project.ListItems(ItemCode::RoomMakro, templates);
    ASSERT_EQ(templates.size(), 1);
    EXPECT_EQ(templates[0].Name, QStringLiteral("Iroda"));
    EXPECT_EQ(project.GetGroupPath(ItemCode::RoomMakroGroup, templates[0].GroupID, QStringLiteral("\\"), false),
              QStringLiteral("Offices\\"));
    TRoomMakro stored;
    ASSERT_TRUE(project.FindItem(ItemCode::RoomMakro, templates[0].GroupID, templates[0].Name));
    stored.SetNameAndID(templates[0].Name, templates[0].ID);
    ASSERT_TRUE(stored.LoadFromRecord(project));
    EXPECT_FLOAT_EQ(stored.HeatingTemp, 21.5f);
    EXPECT_FLOAT_EQ(stored.CoolingTemp, 25.5f);
    EXPECT_EQ(stored.PartFlags, makro.PartFlags);

}

// A heat exchanger whose vessel the calculation after the import sizes anew
// from its medium: the result names the coefficient it changed, from what to
// what. A medium the catalogue lacks gives no coefficient: the file's stays,
// nothing is told of it, and the vessel says why.
TEST_F(DDEEngineTest, SetProjectItemsTellsTheVesselCoefficientItsMediumGives)
{
    TDataModuleForm &project = m_host.Create(QStringLiteral("p.kxp"));
    RegisterHydraulicNetwork();
    QTemporaryDir folder;
    {
        TDeviceDataModuleForm store(nullptr, folder.path() + QLatin1Char('/'), QStringLiteral("d.kxd"));
        ASSERT_TRUE(LoadCatalogueSources(store, {QStringLiteral(KV_RESOURCES "/devicedb/StarterCatalogue.xml")}).Ok());
        ASSERT_TRUE(store.Save());
    }
    Program().DeviceDatabase =
        std::make_shared<TDeviceDataModuleForm>(nullptr, folder.path() + QLatin1Char('/'), QStringLiteral("d.kxd"));
    Program().DeviceDatabase->ClearCaches();
    const struct {
        const char *Name, *Medium;
        // The told change, empty: none.
        const char *Told;
        float Stored;
        qint16 Bits;
    } cases[] = {
        // Water between 0 and 100 °C with the safety factor 1.1.
        {"HCS1", "Víz", "ExpansionTank/ExpansionCoeffitient 4.3 → 4.6618", 4.6618f, 1},
        {"HCS2", "Nincs ilyen", "", 4.3f, 1 | ExpansionVesselSizing::CoefficientMediumUnknown},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        THeatChanger exchanger(CurrentProjectContext().ProjektOptions);
        exchanger.SetName(QString::fromUtf8(c.Name));
        exchanger.Secunder.Modes[0].Medium.MediumType = QString::fromUtf8(c.Medium);
        exchanger.ExpansionTank.CalculateExpansionCoefficient = true;
        exchanger.ExpansionTank.ExpansionCoefficient = 4.3f;
        XmlDocument exchangerFile;
        exchangerFile.Create(QStringLiteral("Kalvend32Project"));
        exchanger.WriteXML(exchangerFile.DocumentElement(), QString());
        m_client.Poke(QStringLiteral("Data"), exchangerFile.Save());
        EXPECT_EQ(Run("<DDE><Command>SetProjectItems</Command></DDE>"), DdeAck::Ack);
        EXPECT_EQ(Status(), "ok");
        const QString told = Result().value_or(QString());
        if (*c.Told)
            EXPECT_TRUE(told.contains(QStringLiteral("ErrorItem")) &&
                        told.contains(QString::fromUtf8(c.Name) + QStringLiteral(" recalculated: ")) &&
                        told.contains(QString::fromUtf8(c.Told)))
                << told.toStdString();
        else
            EXPECT_FALSE(told.contains(QStringLiteral("ExpansionCoeffitient"))) << told.toStdString();
        QList<Reference> list;
        project.ListItems(ItemCode::HeatChanger, list);
        const auto found = std::find_if(list.begin(), list.end(),
                                        [&](const Reference &r) { return r.Name == QString::fromUtf8(c.Name); });
        ASSERT_NE(found, list.end());
        THeatChanger stored(CurrentProjectContext().ProjektOptions);
        ASSERT_TRUE(project.FindItem(ItemCode::HeatChanger, found->GroupID, found->Name));
        stored.SetNameAndID(found->Name, found->ID);
        ASSERT_TRUE(stored.LoadFromRecord(project));
        EXPECT_NEAR(stored.ExpansionTank.ExpansionCoefficient, c.Stored, 5e-5);
        EXPECT_EQ(stored.ExpansionTank.ErrorBits, c.Bits);
    }
    Program().DeviceDatabase.reset();
}

// The main window's closing: a project with changes asks to save them; Yes
// saves (a failed save keeps it open), No drops them, Cancel keeps it open.
class AskingCloseHost : public ClosingTestHost {
public:
    using ClosingTestHost::ClosingTestHost;
    bool QueryCloseProject() override
    {
        if (TDataModuleForm *project = m_host.Project(); project && project->IsModified()) {
            const int answer =
                ShowMessageBox(nullptr, QStringLiteral("IDS_SAVEQUERY"), MB_YESNOCANCEL | MB_ICONEXCLAMATION);
            if (answer == IDCANCEL || (answer == IDYES && !project->Save()))
                return false;
            if (answer == IDNO)
                project->DiscardChanges();
        }
        return m_host.QueryCloseProject();
    }
};

// CloseProject of a project that items were merged into asks the user, as
// the menu's closing does: Yes saves them into the file and answers ok;
// Cancel keeps the project open, No closes it without them, and with nobody
// to ask nothing is decided. The reply says which.
TEST_F(DDEEngineTest, CloseProjectOfAChangedProjectAsksTheUserAndSaysWhatBecameOfTheChanges)
{
    AskingCloseHost host(m_host);
    TDDEEngine engine(host);
    ASSERT_TRUE(engine.Start(Path(QStringLiteral("dde-asking"))));
    DdeClient client;
    ASSERT_TRUE(client.Connect(Path(QStringLiteral("dde-asking")), QStringLiteral("Kalvend32"),
                               QStringLiteral("KalvendEngine")));
    const auto status = [&] { return QString::fromUtf8(client.Request(QStringLiteral("Status")).value_or("")); };
    const auto result = [&] { return QString::fromUtf8(client.Request(QStringLiteral("Result")).value_or("")); };
    const auto bytes = [](const QString &name) {
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };

    ProjectWithRooms();
    const QString file = m_host.Project()->GetFileName(false);
    ASSERT_TRUE(m_host.Project()->Save(true));
    QFile fixture(QStringLiteral(KV_TEST_DATA "/automation/setprojectitems.xml"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const auto merge = [&](const QByteArray &items) {
        ASSERT_EQ(client.Poke(QStringLiteral("Data"), items), DdeAck::Ack);
        ASSERT_EQ(client.Execute("<DDE><Command>SetProjectItems</Command></DDE>"), DdeAck::Ack);
        ASSERT_TRUE(m_host.Project()->IsModified());
    };
    const QByteArray close = "<DDE><Command>CloseProject</Command></DDE>";

    // Yes: saved, closed, ok; the file reopens with the merged room.
    merge(fixture.readAll());
    const QByteArray before = bytes(file);
    m_prompts.Answer(IDYES);
    EXPECT_EQ(client.Execute(close), DdeAck::Ack);
    EXPECT_EQ(status(), "ok");
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    EXPECT_EQ(m_prompts.Messages[0].Text, "IDS_SAVEQUERY");
    EXPECT_FALSE(m_host.Project());
    const QByteArray saved = bytes(file);
    EXPECT_NE(saved, before);
    ASSERT_TRUE(m_host.OpenProjectFile(file, false));
    EXPECT_TRUE(LoadStandIn(*m_host.Project(), ItemCode::Room, QString::fromUtf8("Kamra")));
    EXPECT_EQ(LoadStandIn(*m_host.Project(), ItemCode::Room, QString::fromUtf8("Konyha"))->Connections,
              "client connections");

    // Cancel, or nobody to ask: still open with its changes, the file as it
    // was, and the reply says why.
    merge(R"(<Kalvend32Project Type="NativeExport"><Kalvend32Room Value="late">)"
          R"(<ItemHeader><ItemName>Padlás</ItemName></ItemHeader></Kalvend32Room></Kalvend32Project>)");
    m_prompts.Answer(IDCANCEL);
    EXPECT_EQ(client.Execute(close), DdeAck::NotProcessed);
    EXPECT_EQ(status(), "ExecuteError");
    EXPECT_TRUE(result().contains(QStringLiteral("IDS_DDESAVECANCELLED") + file)) << result().toStdString();
    m_host.CanAsk = false;
    EXPECT_EQ(client.Execute(close), DdeAck::NotProcessed);
    EXPECT_EQ(status(), "ExecuteError");
    EXPECT_TRUE(result().contains(QStringLiteral("IDS_DDESAVEUNASKED") + file)) << result().toStdString();
    EXPECT_EQ(m_prompts.Messages.size(), 2);
    ASSERT_TRUE(m_host.Project());
    EXPECT_TRUE(m_host.Project()->IsModified());
    EXPECT_EQ(bytes(file), saved);

    // No: closed without the changes, and the reply says they are not saved.
    m_host.CanAsk = true;
    m_prompts.Answer(IDNO);
    EXPECT_EQ(client.Execute(close), DdeAck::Ack);
    EXPECT_EQ(status(), "ok");
    EXPECT_TRUE(result().contains(QStringLiteral("IDS_DDESAVEDECLINED") + file)) << result().toStdString();
    EXPECT_FALSE(m_host.Project());
    EXPECT_EQ(bytes(file), saved);
    ASSERT_TRUE(m_host.OpenProjectFile(file, false));
    EXPECT_FALSE(LoadStandIn(*m_host.Project(), ItemCode::Room, QString::fromUtf8("Padlás")));
}

TEST_F(DDEEngineTest, ServerThatCannotListenIsReportedOnce)
{
    TDDEEngine second(m_host);
    EXPECT_FALSE(second.Start(Socket()));
    EXPECT_FALSE(second.IsServing());
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    EXPECT_TRUE(m_prompts.Messages[0].Text.startsWith("IDS_DDESERVERINUSE"));
    // The first goes on serving.
    EXPECT_EQ(Status(), "ok");
}

// The message of a second program whose automation socket is taken is the
// language's own sentence with the socket's path, in either language, with
// no word of the system's or of the program's inner names.
TEST_F(DDEEngineTest, ASocketInUseIsReportedInTheUsersLanguage)
{
    const auto select = [](const char *file, const char *name) {
        return SelectShippedLanguage(QString::fromLatin1(file), QString::fromLatin1(name));
    };
    const struct {
        const char *File, *Name, *Expected;
    } cases[] = {
        {"Magyar.xml", "Magyar",
         "A program automatizálási kapcsolata nem indult el: egy másik futó Kalvend már használja (%1)."},
        {"English.xml", "English",
         "The program's automation link did not start: another running Kalvend already uses it (%1)."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(select(c.File, c.Name));
        m_prompts.Messages.clear();
        TDDEEngine second(m_host);
        EXPECT_FALSE(second.Start(Socket()));
        ASSERT_EQ(m_prompts.Messages.size(), 1);
        const QString shown = m_prompts.Messages[0].Text;
        EXPECT_EQ(shown, QString::fromUtf8(c.Expected).arg(QDir::toNativeSeparators(Socket())));
        for (const char *inner : {"DdeNameService", "DDE", "another program serves", "error"})
            EXPECT_FALSE(shown.contains(QString::fromLatin1(inner))) << inner;
    }
    EXPECT_EQ(Status(), "ok");
}

TEST_F(DDEEngineTest, NobodyIsAskedWhatABoxWouldSayIsTheResult)
{
    // A project whose table is damaged is none a client could use: the
    // opening fails with the damage, and nothing is left open.
    TDataModuleForm &stored = m_host.Create(QStringLiteral("damaged.kxp"));
    const QString damaged = stored.GetFileName(false);
    stored.Save(true);
    m_host.Close();
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(ContainerMagicSize));
        const char offset[4] = {'\x0F', '\x27', 0, 0};
        ASSERT_EQ(f.write(offset, 4), 4);
    }
    const QByteArray open = "<DDE><Command>OpenProject</Command><Data>" + damaged.toUtf8() + "</Data></DDE>";
    EXPECT_EQ(m_client.Execute(open), DdeAck::NotProcessed);
    EXPECT_EQ(Status(), "ExecuteError");
    const std::optional<QString> result = Result();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->contains(QStringLiteral("IDS_TABLEDAMAGED") + damaged)) << result->toStdString();
    EXPECT_FALSE(m_host.Project());
    EXPECT_TRUE(m_prompts.Messages.isEmpty());

    // A project file that may not be written (the superuser may write
    // anywhere: the system's answer is stood in for) opens read-only, and
    // the opening says so and why beside the options.
    TDataModuleForm &kept = m_host.Create(QStringLiteral("readonly.kxp"));
    const QString readOnly = kept.GetFileName(false);
    kept.Save(true);
    m_host.Close();
    SetWritableCheck([readOnly](const QString &path) { return path != readOnly; });
    EXPECT_EQ(m_client.Execute("<DDE><Command>OpenProject</Command><Data>" + readOnly.toUtf8() + "</Data></DDE>"),
              DdeAck::Ack);
    EXPECT_EQ(Status(), "ok");
    const std::optional<QString> told = Result();
    ASSERT_TRUE(told);
    EXPECT_TRUE(told->contains(QStringLiteral("<Kalvend32ProjektOptions"))) << told->toStdString();
    EXPECT_TRUE(told->contains(QStringLiteral("IDS_CONTAINERNOTWRITABLE") + readOnly)) << told->toStdString();
    ASSERT_TRUE(m_host.Project());
    EXPECT_TRUE(m_host.Project()->IsReadOnly());
    EXPECT_TRUE(m_host.Project()->WorkingCopyName().isEmpty());
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
    m_host.Close();
    SetWritableCheck({});

    // A second engine on the name this one serves: the program's own
    // prompts without a display answer at once.
    QtPromptService qtPrompts;
    ScopedPromptService installed(&qtPrompts);
    ASSERT_FALSE(QtPromptService::HasDisplay());
    TDDEEngine second(m_host);
    EXPECT_FALSE(second.Start(Socket()));
    EXPECT_FALSE(second.IsServing());
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
    EXPECT_EQ(Run("<DDE><Command>GetDBItems</Command><Data>Radiator</Data></DDE>"), DdeAck::Ack);
}

// OpenProject over DDE asks nobody about the working copies killed sessions
// left: as over TCP, the attribute WorkingCopy of the Command says what
// becomes of them. Without it the saved file opens, the copies stay and the
// result names them, newest first, with their dates; "Recover" goes on from
// the newest; another word opens nothing.
TEST_F(DDEEngineTest, OpenProjectTakesTheWorkingCopyChoiceAndAsksNobody)
{
    const QString file = Path(QStringLiteral("ended.kxp"));
    {
        TDataModuleForm &project = m_host.Create(QStringLiteral("ended.kxp"));
        ASSERT_TRUE(project.Save());
        m_host.Close();
    }
    const QDateTime now = QDateTime::currentDateTime();
    const QString older = file + QStringLiteral(".tmp3");
    const QString newer = file + QStringLiteral(".tmp4");
    for (const auto &[copy, entry, age] :
         {std::tuple{older, "older change", -1200}, std::tuple{newer, "newer change", -600}}) {
        TDataModuleForm ended(Path(QString()), QStringLiteral("ended.kxp"), false, ContainerKind::Project);
        ended.CreateItem(2, 0, QLatin1String(entry));
        ASSERT_TRUE(QFile::copy(ended.WorkingCopyName(), copy));
        ended.DiscardChanges();
        QFile f(copy);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(now.addSecs(age), QFileDevice::FileModificationTime));
    }
    const auto line = [](const QString &copy) {
        return copy + QStringLiteral(" (")
               + QFileInfo(copy).lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char(')');
    };
    const auto notes = [this] {
        QStringList texts;
        const std::optional<QString> result = Result();
        if (!result)
            return texts;
        XmlDocument document;
        EXPECT_TRUE(document.Parse(result->toUtf8()));
        for (XmlNode item : document.DocumentElement().ChildElements())
            if (item.Name() == QLatin1String("ErrorItem"))
                texts << item.Attribute(QStringLiteral("Text"));
        return texts;
    };
    ASSERT_EQ(m_client.Poke(QStringLiteral("Data"), file.toUtf8()), DdeAck::Ack);
    // Boxes the preparation showed are none of the opening's.
    m_prompts.Messages.clear();
    EXPECT_EQ(Run("<DDE><Command>OpenProject</Command></DDE>"), DdeAck::Ack);
    EXPECT_EQ(Status(), "ok");
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
    const QString kept = QStringLiteral("IDS_SERVERWORKINGCOPYKEPT");
    EXPECT_EQ(notes(), QStringList({kept + line(newer), kept + line(older)}));
    EXPECT_TRUE(Result().value_or(QString()).contains(QStringLiteral("Kalvend32ProjektOptions")));
    ASSERT_TRUE(m_host.Project());
    EXPECT_FALSE(m_host.Project()->FindItem(2, 0, QStringLiteral("newer change")));
    EXPECT_TRUE(QFileInfo::exists(older));
    EXPECT_TRUE(QFileInfo::exists(newer));
    m_host.Close();

    // A word that is no choice opens nothing.
    EXPECT_EQ(Run("<DDE><Command WorkingCopy=\"Maybe\">OpenProject</Command></DDE>"), DdeAck::NotProcessed);
    EXPECT_EQ(Status(), "ExecuteError");
    EXPECT_EQ(notes(), QStringList({QStringLiteral("IDS_SERVERWORKINGCOPYCHOICEMaybe")}));
    EXPECT_FALSE(m_host.Project());

    m_prompts.Messages.clear();
    EXPECT_EQ(Run("<DDE><Command WorkingCopy=\"Recover\">OpenProject</Command></DDE>"), DdeAck::Ack);
    EXPECT_EQ(Status(), "ok");
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
    ASSERT_TRUE(m_host.Project());
    EXPECT_TRUE(m_host.Project()->FindItem(2, 0, QStringLiteral("newer change")));
    EXPECT_EQ(notes(), QStringList({kept + line(older)}));
    m_host.Project()->DiscardChanges();
    m_host.Close();
}

// GetDBItems from a device database that cannot give a kind's list whole, or
// that refused its file, answers ExecuteError with what went wrong as
// ErrorItems, never a parser error or a bare failure.
TEST_F(DDEEngineTest, GetDBItemsSaysWhatADamagedDeviceDatabaseCannotGive)
{
    QTemporaryDir folder;
    auto store = std::make_unique<TDeviceDataModuleForm>(nullptr, folder.path() + QLatin1Char('/'),
                                                         QStringLiteral("d.kxd"));
    DeviceDBHierarchy list;
    list.SetType(DeviceDBType::Tube);
    for (const char *name : {"Cső A", "Cső B"}) {
        store->CreateItem(DeviceDBType::Tube, QString::fromUtf8(name));
        list.AddOrUpdate(QString::fromUtf8(name), QStringLiteral("Csövek"), false, 0, 0);
    }
    list.Save(*store);
    // The store holds a pipe its list lacks.
    store->CreateItem(DeviceDBType::Tube, QStringLiteral("Cső C"));
    m_host.DeviceItems = [&](int type, XmlNode parent) { return WriteDeviceDBItems(*store, type, parent, false); };
    ASSERT_EQ(m_client.Poke(QStringLiteral("Data"), "Tube"), DdeAck::Ack);
    EXPECT_EQ(Run("<DDE><Command>GetDBItems</Command></DDE>"), DdeAck::NotProcessed);
    EXPECT_EQ(Status(), "ExecuteError");
    std::optional<QString> result = Result();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->contains(QStringLiteral("ErrorItem"))) << result->toStdString();
    EXPECT_TRUE(result->contains(QStringLiteral("IDS_DEVICEDBLISTMISSING"))) << result->toStdString();

    // A file that is no device database: refused at the opening, said again.
    const QString junk = folder.path() + QStringLiteral("/junk.kxd");
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a device database at all");
    f.close();
    store = std::make_unique<TDeviceDataModuleForm>(nullptr, folder.path() + QLatin1Char('/'), QStringLiteral("junk.kxd"));
    ASSERT_TRUE(store->IsReadOnly());
    EXPECT_EQ(Run("<DDE><Command>GetDBItems</Command></DDE>"), DdeAck::NotProcessed);
    EXPECT_EQ(Status(), "ExecuteError");
    result = Result();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->contains(QStringLiteral("IDS_DEVICEDBDAMAGED"))) << result->toStdString();
}

// A device database with a damaged item, told in a box when it opened: the
// first execute that reads the database answers ExecuteError with the box's
// words as an ErrorItem; the next one is answered as before.
TEST_F(DDEEngineTest, TheFirstExecuteThatReadsADamagedDeviceDatabaseTellsTheDamage)
{
    QTemporaryDir folder;
    const QString pipe = WriteDeviceDatabaseWithACutPipe(folder.path(), QStringLiteral("d.kxd"));
    ASSERT_FALSE(pipe.isEmpty());
    Program().DeviceDatabase =
        std::make_shared<TDeviceDataModuleForm>(nullptr, folder.path() + QLatin1Char('/'), QStringLiteral("d.kxd"));
    CheckAndMarkDeviceDBRecords(*Program().DeviceDatabase);
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    const QString box = m_prompts.Messages[0].Text;
    ASSERT_TRUE(box.contains(pipe)) << box.toStdString();
    m_prompts.Messages.clear();
    m_host.DeviceItems = [](int type, XmlNode parent) {
        return WriteDeviceDBItems(*Program().DeviceDatabase, type, parent, false);
    };
    ASSERT_EQ(m_client.Poke(QStringLiteral("Data"), "Tube"), DdeAck::Ack);
    const auto told = [&] {
        const std::optional<QString> result = Result();
        XmlDocument document;
        QStringList texts;
        if (result && document.Parse(result->toUtf8()))
            for (const XmlNode &item : document.DocumentElement().ChildElements())
                if (item.Name() == QLatin1String("ErrorItem"))
                    texts << item.Attribute(QStringLiteral("Text"));
        return texts;
    };
    EXPECT_EQ(Run("<DDE><Command>GetDBItems</Command></DDE>"), DdeAck::NotProcessed);
    EXPECT_EQ(Status(), "ExecuteError");
    EXPECT_EQ(told(), QStringList{box}) << Result().value_or(QString()).toStdString();
    EXPECT_EQ(Run("<DDE><Command>GetDBItems</Command></DDE>"), DdeAck::Ack);
    EXPECT_EQ(Status(), "ok");
    EXPECT_TRUE(told().isEmpty()) << Result().value_or(QString()).toStdString();
    Program().DeviceDatabase.reset();
}

// The DDE service reads no document with a DOCTYPE (neither a command nor
// the data it merges), opens no project through a link and saves none into
// a hidden folder; the result says why.
TEST_F(DDEEngineTest, NoDoctypeIsReadAndNothingIsWrittenWhereAUserWouldNotSave)
{
    TDataModuleForm &project = ProjectWithRooms();
    const qsizetype steps = project.UndoList().size();
    QFile fixture(QStringLiteral(KV_TEST_DATA "/automation/setprojectitems.xml"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray document = fixture.readAll();
    const qsizetype prolog = document.indexOf("?>") + 2;
    for (const QByteArray &doctype : {QByteArray("<!DOCTYPE Kalvend32Project SYSTEM \"http://127.0.0.1:9/x.dtd\">"),
                                     QByteArray("<!DOCTYPE Kalvend32Project>")}) {
        SCOPED_TRACE(doctype.toStdString());
        QByteArray declared = document;
        declared.insert(prolog, doctype);
        ASSERT_EQ(m_client.Poke(QStringLiteral("Data"), declared), DdeAck::Ack);
        EXPECT_EQ(Run("<DDE><Command>SetProjectItems</Command></DDE>"), DdeAck::NotProcessed);
        EXPECT_EQ(Status(), "ExecuteError");
        const std::optional<QString> result = Result();
        EXPECT_TRUE(result && result->contains(XmlDoctypeRefusal())) << result.value_or(QString()).toStdString();
        EXPECT_EQ(project.UndoList().size(), steps);
        EXPECT_EQ(m_host.Refreshes, 0);
    }
    // The execute's own text.
    EXPECT_EQ(m_client.Execute("<!DOCTYPE DDE><DDE><Command>GetRooms</Command></DDE>"), DdeAck::NotProcessed);
    EXPECT_EQ(Status(), "ParserError");

    // A project through a link is not opened.
    const QString file = project.GetFileName(false);
    project.Save(true);
    m_host.Close();
    const QString link = Path(QStringLiteral("link.kxp"));
    ASSERT_TRUE(QFile::link(file, link));
    EXPECT_EQ(m_client.Execute("<DDE><Command>OpenProject</Command><Data>" + link.toUtf8() + "</Data></DDE>"),
              DdeAck::NotProcessed);
    EXPECT_EQ(Status(), "ExecuteError");
    std::optional<QString> result = Result();
    EXPECT_TRUE(result && result->contains(QStringLiteral("IDS_SERVERWRITELINK"))) << result.value_or(QString()).toStdString();
    EXPECT_TRUE(m_host.OpenRequests.isEmpty());
    EXPECT_TRUE(QFileInfo(link).isSymLink());

    // Changes are not saved into a hidden folder.
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral(".hidden"))));
    ProjectWithRooms(QStringLiteral(".hidden/p.kxp"));
    ASSERT_TRUE(m_host.Project()->IsModified());
    EXPECT_EQ(Run("<DDE><Command>CloseProject</Command></DDE>"), DdeAck::NotProcessed);
    EXPECT_EQ(Status(), "ExecuteError");
    result = Result();
    EXPECT_TRUE(result && result->contains(QStringLiteral("IDS_SERVERWRITEHIDDEN"))) << result.value_or(QString()).toStdString();
    EXPECT_EQ(m_host.CloseQueries, 0);
    EXPECT_TRUE(m_host.Project());
}
