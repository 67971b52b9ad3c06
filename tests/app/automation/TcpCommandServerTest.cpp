// The TCP command server over a real socket on 127.0.0.1: every command with
// its statuses, error items and results, how requests are framed on the
// stream and the size limit, and the server the main window starts.

#include "AutomationTestSupport.h"

#include "app/QtPromptService.h"
#include "app/automation/AutomationInstall.h"
#include "app/automation/ProjectXml.h"
#include "app/automation/TcpCommandServer.h"
#include "app/automation/TcpServerInstall.h"
#include "app/startup/MainForm.h"
#include "app/starterdb/StarterDatabases.h"
#include "app/startup/ShellServices.h"
#include "climate/ClimateContext.h"
#include "energy/certificate/BuildingZoneBridge.h"
#include "energy/systems/BuildingSystemBridge.h"
#include "energy/systems/EnergyItem.h"
#include "energy/systems/EnergySourceTypes.h"
#include "hydraulics/network/HydraulicNetworkRegistration.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingRegistration.h"
#include "model/buildings/BuildingSystem.h"
#include "model/rooms/RoomItemCalculate.h"
#include "model/rooms/RoomRegistration.h"
#include "storage/ContainerFileIO.h"
#include "storage/MeteorologyData.h"
#include "core/DebugFlags.h"
#include "core/Languages.h"
#include "platform/DdeServer.h"
#include "platform/SafeFile.h"
#include "platform/SecretStore.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjektSettingsFile.h"
#include "support/ChangedProjektOptions.h"
#include "support/OlderRulesSystems.h"
#include "support/SampleFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStringConverter>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QXmlStreamReader>

#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <sys/stat.h>

namespace {

QString Fixture(const char *name)
{
    return QStringLiteral(KV_TEST_DATA "/automation/tcp/") + QString::fromLatin1(name);
}

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs the event loop until the condition holds; false when it does not
// within the time.
bool Pump(const std::function<bool()> &done, int timeoutMs = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

// A port nobody listens on right now.
quint16 FreePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// The main window as the server sees it: the automation's test host with
// the save action.
class TcpTestHost : public ForwardingTcpServerHost {
public:
    explicit TcpTestHost(TestHost &host) : ForwardingTcpServerHost(host), m_host(host) {}

    QWidget *Window() override { return nullptr; }
    void SaveProject() override
    {
        ++Saves;
        if (m_host.Project())
            m_host.Project()->Save();
    }

    int Saves = 0;

private:
    TestHost &m_host;
};

// One connection and everything it has received.
class Client {
public:
    Client()
    {
        QObject::connect(&Socket, &QTcpSocket::readyRead, [this] { Received += Socket.readAll(); });
        QObject::connect(&Socket, &QTcpSocket::errorOccurred, [this] { Failed = true; });
    }
    bool Connect(quint16 port, const QHostAddress &address = QHostAddress(QHostAddress::LocalHost))
    {
        Failed = false;
        Socket.connectToHost(address, port);
        Pump([this] { return Failed || Socket.state() == QAbstractSocket::ConnectedState; });
        return !Failed && Socket.state() == QAbstractSocket::ConnectedState;
    }

    QTcpSocket Socket;
    QByteArray Received;
    bool Failed = false;
};

// A command element of a reply as the client reads it.
struct Answer {
    std::optional<QString> Status;
    QStringList Errors;
    XmlNode Result;
};

Answer Read(const XmlNode &command)
{
    Answer answer;
    answer.Status = command.AttributeValue(QStringLiteral("Status"));
    for (const XmlNode &child : command.ChildElements()) {
        if (child.Name() == QLatin1String("ErrorItem"))
            answer.Errors << child.Attribute(QStringLiteral("Text"));
        else if (child.Name() == QLatin1String("Result"))
            answer.Result = child;
    }
    return answer;
}

QByteArray Request(const QString &commands)
{
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><KXServerCommands>") + commands +
            QStringLiteral("</KXServerCommands>"))
        .toUtf8();
}

// A gbXML model that reads the campus's buildings and creates them, failing
// for the names it is told.
class TestgbXMLModel : public gbXMLImportModel {
public:
    explicit TestgbXMLModel(QStringList failing) : m_failing(std::move(failing)) {}

    void SetReplyNode(XmlNode reply) override { m_reply = reply; }
    bool ReadRoot(XmlNode root) override
    {
        const XmlNode campus = root.ChildElement(QStringLiteral("Campus"));
        for (const XmlNode &building : campus.ChildElements())
            m_buildings << building.Attribute(QStringLiteral("id"));
        return !m_buildings.isEmpty();
    }
    bool CreateProjectItems() override
    {
        ++Created;
        for (const QString &name : m_buildings) {
            if (m_failing.contains(name)) {
                m_reply.AddChild(QStringLiteral("ErrorItem"))
                    .SetAttribute(QStringLiteral("Text"), QStringLiteral("cannot create ") + name);
                return false;
            }
        }
        return true;
    }

    static inline int Created = 0;

private:
    QStringList m_failing;
    QStringList m_buildings;
    XmlNode m_reply;
};

class TcpCommandServerTest : public AutomationTest {
protected:
    void SetUp() override
    {
        // New projects get their options item, as in the program.
        InstallProjektOptionsWriters();
        TestgbXMLModel::Created = 0;
        QObject::connect(&m_server, &TcpCommandServer::RequestDone, [this](qint64 bytes) { Done << bytes; });
        ASSERT_TRUE(m_server.Listen(QString(), 0));
        EXPECT_EQ(m_server.ListenAddress(), QHostAddress(QHostAddress::LocalHost));
        ASSERT_TRUE(m_client.Connect(m_server.ListenPort()));
    }
    void TearDown() override
    {
        SetTcpServerServices({});
        SetDebugHooks({});
        SetProjectRecordWriters({});
    }

    // The server's lines of the debug log go into lines from now on.
    static void CaptureServerLog(QStringList &lines)
    {
        DebugHooks hooks;
        hooks.WriteLog = [&lines](const QString &line, const QString &category) {
            if (category == QLatin1String("Server"))
                lines << line;
        };
        SetDebugHooks(hooks);
    }

    // Writes the pieces one by one, each only once the server holds the
    // ones before, and waits until it has handled the number of requests and
    // their replies have arrived. Gives what the client received meanwhile.
    QByteArray Exchange(const QList<QByteArray> &pieces, int requests = 1, Client *client = nullptr)
    {
        Client &c = client ? *client : m_client;
        const qsizetype received = c.Received.size();
        const qsizetype done = Done.size();
        qsizetype written = 0;
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            c.Socket.write(pieces[i]);
            written += pieces[i].size();
            if (i + 1 < pieces.size()) {
                EXPECT_TRUE(Pump([&] { return m_server.PendingBytes() >= written; }));
                EXPECT_EQ(Done.size(), done) << "answered before the request was complete";
            }
        }
        const auto replied = [&] {
            if (Done.size() < done + requests)
                return false;
            qint64 bytes = 0;
            for (qsizetype i = done; i < Done.size(); ++i)
                bytes += Done[i];
            return c.Received.size() - received >= bytes;
        };
        EXPECT_TRUE(Pump(replied));
        return c.Received.mid(received);
    }

    // Sends one request and reads its reply document.
    XmlDocument Reply(const QByteArray &request)
    {
        const QByteArray bytes = Exchange({request});
        XmlDocument document;
        QString error;
        EXPECT_TRUE(document.Parse(bytes, &error)) << error.toStdString() << "\n" << bytes.toStdString();
        m_lastReply = bytes;
        return document;
    }

    // The Command elements of a reply in order.
    static QList<XmlNode> Commands(const XmlDocument &reply)
    {
        QList<XmlNode> commands;
        for (const XmlNode &child : reply.DocumentElement().ChildElements())
            if (child.Name() == QLatin1String("Command"))
                commands << child;
        return commands;
    }

    // Answers of a request's commands.
    QList<Answer> Run(const QString &commands)
    {
        m_reply = Reply(Request(commands));
        QList<Answer> answers;
        for (const XmlNode &command : Commands(m_reply))
            answers << Read(command);
        return answers;
    }

    // A project file on disk with its options, closed.
    QString StoredProject(const QString &name)
    {
        TDataModuleForm &project = m_host.Create(name);
        const QString file = project.GetFileName(false);
        project.Save(true);
        m_host.Close();
        return file;
    }

    TcpTestHost m_tcpHost{m_host};
    TcpCommandServer m_server{m_tcpHost};
    Client m_client;
    QList<qint64> Done;
    XmlDocument m_reply;
    QByteArray m_lastReply;
};

} // namespace

// ---------------------------------------------------------------------------
// Commands

TEST_F(TcpCommandServerTest, OneRequestRunsItsCommandsInTurnAndKeepsEverythingElse)
{
    const QString project = StoredProject(QStringLiteral("open.kxp"));
    QByteArray request = FileBytes(Fixture("commands.xml"));
    ASSERT_FALSE(request.isEmpty());
    request.replace("@PROJECT@", project.toUtf8());

    const XmlDocument reply = Reply(request);
    EXPECT_TRUE(m_lastReply.startsWith(R"(<?xml version="1.0" encoding="utf-8"?>)")) << m_lastReply.toStdString();
    // The comment, the other element and the lower-case element come back as
    // they were sent.
    EXPECT_TRUE(m_lastReply.contains("<!-- a client's note that must come back unchanged -->"));
    EXPECT_TRUE(m_lastReply.contains(R"(<Note Text="kept"/>)"));
    EXPECT_TRUE(m_lastReply.contains(R"(<command ID="OpenProject" Data="lower-case element"/>)"));

    const QList<XmlNode> commands = Commands(reply);
    ASSERT_EQ(commands.size(), 4);
    // No Data: the file name is missing; the next command still runs.
    const Answer missing = Read(commands[0]);
    EXPECT_EQ(missing.Status, "Error");
    EXPECT_EQ(missing.Errors, QStringList({"File name missing!"}));
    // The command name in any letter case.
    const Answer opened = Read(commands[1]);
    EXPECT_EQ(opened.Status, "OK");
    EXPECT_TRUE(opened.Errors.isEmpty());
    ASSERT_TRUE(m_host.Project());
    EXPECT_EQ(m_host.Project()->GetFileName(false), project);
    EXPECT_EQ(m_host.OpenRequests, QStringList({project}));
    // An attribute "id" is no ID, and an unknown ID fails without a text.
    for (int i : {2, 3}) {
        const Answer answer = Read(commands[i]);
        EXPECT_EQ(answer.Status, "Error") << i;
        EXPECT_TRUE(answer.Errors.isEmpty()) << i;
    }
}

TEST_F(TcpCommandServerTest, CommandsWithoutAProjectOrWithoutTheirSubsystemSayWhy)
{
    struct Case {
        const char *Command;
        const char *Status; // null: no Status attribute
        const char *Error;  // the ErrorItem's text, or its start when it ends in "*"
    };
    const QString gbxml = Fixture("model.gbxml");
    const QString defaults = Fixture("defaults.xml");
    const QString other = Fixture("othersettings.kps");
    const QString out = Path(QStringLiteral("out.xml"));
    const Case cases[] = {
        {"<Command ID=\"ReadProjectOptions\"/>", "Error", "Not opened project!"},
        {"<Command ID=\"ReadgbXML\" Data=\"@GBXML@\"/>", "Error", "Not opened project!"},
        {"<Command ID=\"WriteResults\" Data=\"@OUT@\"/>", "Error", "Not opened project!"},
        {"<Command ID=\"ReadDefaults\"/>", "Error", "File name missing!"},
        {"<Command ID=\"ReadDefaults\" Data=\"@MISSING@\"/>", "Error", "IDS_FILEOPENERROR*"},
        {"<Command ID=\"ReadDefaults\" Data=\"@OTHER@\"/>", "Error", "Not valid defaults file!"},
        {"<Command ID=\"ReadDefaults\" Data=\"@DEFAULTS@\"/>", "Error", "IDS_SERVERGBXMLMISSING"},
        {"<Command ID=\"GetDBItems\"/>", "Error", "DB read error!"},
        {"<Command ID=\"GetDBItems\" Data=\"radiator\"/>", "Error", "DB read error!"},
        {"<Command ID=\"GetDBItems\" Data=\"Radiator\"/>", "Error", "IDS_SERVERDEVICEDBMISSING"},
        {"<Command ID=\"GetRadiatorSubtypes\"/>", "Error", "DB read error!"},
        {"<Command ID=\"GetRadiatorSubtypes\" Data=\"Radi 22\"/>", "Error", "IDS_SERVERDEVICEDBMISSING"},
        {"<Command ID=\"SelectRadiator\"/>", "Error", "DB read error!"},
        {"<Command ID=\"SelectRadiator\" Data=\"Radi 22\" Power=\"800\"/>", "Error",
         "IDS_SERVERRADIATORSIZINGMISSING"},
        {"<Command ID=\"CloseProject\"/>", "OK", nullptr},
    };
    QString commands;
    for (const Case &c : cases)
        commands += QString::fromUtf8(c.Command)
                        .replace(QLatin1String("@GBXML@"), gbxml)
                        .replace(QLatin1String("@OUT@"), out)
                        .replace(QLatin1String("@MISSING@"), Path(QStringLiteral("missing.xml")))
                        .replace(QLatin1String("@OTHER@"), other)
                        .replace(QLatin1String("@DEFAULTS@"), defaults);
    const QList<Answer> answers = Run(commands);
    ASSERT_EQ(answers.size(), qsizetype(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        const Answer &a = answers[qsizetype(i)];
        EXPECT_EQ(a.Status, c.Status ? std::optional<QString>(QString::fromLatin1(c.Status)) : std::nullopt)
            << c.Command;
        EXPECT_TRUE(a.Result.IsNull()) << c.Command;
        if (!c.Error) {
            EXPECT_TRUE(a.Errors.isEmpty()) << c.Command;
            continue;
        }
        ASSERT_EQ(a.Errors.size(), 1) << c.Command;
        const QString expected = QString::fromLatin1(c.Error);
        if (expected.endsWith(QLatin1Char('*')))
            EXPECT_TRUE(a.Errors[0].startsWith(expected.chopped(1))) << a.Errors[0].toStdString();
        else
            EXPECT_EQ(a.Errors[0], expected) << c.Command;
    }
    EXPECT_FALSE(QFileInfo::exists(out));
    // Closing without a project saves nothing and asks nothing.
    EXPECT_EQ(m_tcpHost.Saves, 1);
    EXPECT_EQ(m_host.CloseQueries, 1);
}

TEST_F(TcpCommandServerTest, CreateProjectNeverReplacesAFileAndOkMeansTheFileIsOpen)
{
    const QString existing = Path(QStringLiteral("exists.kxp"));
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("somebody's project");
    }
    const QString fresh = Path(QStringLiteral("new.kxp"));
    // Two commands where the first fails: the second is still carried out.
    QList<Answer> answers = Run(QStringLiteral("<Command ID=\"CreateProject\" Data=\"%1\"/>"
                                               "<Command ID=\"CreateProject\" Data=\"%2\"/>")
                                    .arg(existing, fresh));
    ASSERT_EQ(answers.size(), 2);
    EXPECT_EQ(answers[0].Status, "Error");
    ASSERT_EQ(answers[0].Errors.size(), 1);
    EXPECT_TRUE(answers[0].Errors[0].startsWith("IDS_PROJEKTEXISTERROR")) << answers[0].Errors[0].toStdString();
    EXPECT_EQ(FileBytes(existing), "somebody's project");
    EXPECT_EQ(answers[1].Status, "OK");
    EXPECT_TRUE(answers[1].Errors.isEmpty());
    ASSERT_TRUE(m_host.Project());
    EXPECT_EQ(m_host.Project()->GetFileName(false), fresh);
    EXPECT_TRUE(QFileInfo::exists(fresh));
    // Only the second reached the main window.
    EXPECT_EQ(m_host.OpenRequests, QStringList({fresh}));

    // The databases' names are never a project, whatever their letter case.
    answers = Run(QStringLiteral("<Command ID=\"CreateProject\" Data=\"%1\"/>"
                                 "<Command ID=\"OpenProject\" Data=\"%2\"/>")
                      .arg(Path(QStringLiteral("Kalvend32.kxm")), Path(QStringLiteral("kalvend32panels.KXM"))));
    for (const Answer &a : answers) {
        EXPECT_EQ(a.Status, "Error");
        ASSERT_EQ(a.Errors.size(), 1);
        EXPECT_TRUE(a.Errors[0].contains("PROHIBITEDPROJEKTNAMES")) << a.Errors[0].toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("Kalvend32.kxm"))));
    EXPECT_EQ(m_host.OpenRequests.size(), 1);

    // The user cancelled the question about the open project: an error
    // without a text.
    m_host.OpenAnswer = false;
    answers = Run(QStringLiteral("<Command ID=\"CreateProject\" Data=\"%1\"/>").arg(Path(QStringLiteral("c.kxp"))));
    EXPECT_EQ(answers[0].Status, "Error");
    EXPECT_TRUE(answers[0].Errors.isEmpty());
    m_host.OpenAnswer = true;
    // The main window said yes but that file is not the open project.
    m_host.OpenClaimsOnly = true;
    answers = Run(QStringLiteral("<Command ID=\"OpenProject\" Data=\"%1\"/>").arg(existing));
    EXPECT_EQ(answers[0].Status, "Error");
    ASSERT_EQ(answers[0].Errors.size(), 1);
    EXPECT_TRUE(answers[0].Errors[0].startsWith("IDS_SERVERPROJECTNOTOPENED")) << answers[0].Errors[0].toStdString();
    m_host.OpenClaimsOnly = false;
    // A file that is not there cannot be opened; the reason goes back.
    answers = Run(QStringLiteral("<Command ID=\"OpenProject\" Data=\"%1\"/>").arg(Path(QStringLiteral("gone.kxp"))));
    EXPECT_EQ(answers[0].Status, "Error");
    ASSERT_EQ(answers[0].Errors.size(), 1);
    EXPECT_FALSE(answers[0].Errors[0].isEmpty());
}

TEST_F(TcpCommandServerTest, RequestTextsAreUtf8WhateverTheirDeclarationSays)
{
    const QString name = Path(QString::fromUtf8("árvíztűrő tükörfúrógép.kxp"));
    const QByteArray request =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?><KXServerCommands>"
                       "<Command ID=\"CreateProject\" Data=\"%1\"/></KXServerCommands>")
            .arg(name)
            .toUtf8();
    const XmlDocument reply = Reply(request);
    ASSERT_EQ(Commands(reply).size(), 1);
    EXPECT_EQ(Read(Commands(reply)[0]).Status, "OK");
    EXPECT_EQ(Commands(reply)[0].Attribute("Data"), name);
    EXPECT_TRUE(QFileInfo::exists(name));
    EXPECT_TRUE(m_lastReply.startsWith(R"(<?xml version="1.0" encoding="utf-8"?>)"));
    EXPECT_TRUE(m_lastReply.contains(name.toUtf8()));
}

TEST_F(TcpCommandServerTest, CloseProjectSavesThenAsks)
{
    m_host.Create(QStringLiteral("close.kxp"));
    m_host.CloseAnswer = false;
    QList<Answer> answers = Run(QStringLiteral("<Command ID=\"CloseProject\"/>"));
    EXPECT_EQ(answers[0].Status, "Error");
    EXPECT_TRUE(answers[0].Errors.isEmpty());
    EXPECT_TRUE(m_host.Project());
    EXPECT_EQ(m_tcpHost.Saves, 1);
    m_host.CloseAnswer = true;
    answers = Run(QStringLiteral("<Command ID=\"CLOSEPROJECT\" Data=\"ignored\"/>"));
    EXPECT_EQ(answers[0].Status, "OK");
    EXPECT_FALSE(m_host.Project());
    EXPECT_EQ(m_tcpHost.Saves, 2);
    EXPECT_EQ(m_host.CloseQueries, 2);
}

TEST_F(TcpCommandServerTest, ReadProjectOptionsStoresTheSettingsAsOneStep)
{
    TDataModuleForm &project = m_host.Create(QStringLiteral("options.kxp"));
    const float height = m_host.ProjektOptions()->Building.Height;
    ASSERT_NE(height, 7.5f);
    const qsizetype steps = project.UndoList().size();

    QList<Answer> answers = Run(QStringLiteral("<Command ID=\"ReadProjectOptions\"/>"));
    EXPECT_EQ(answers[0].Errors, QStringList({"File name missing!"}));

    answers = Run(QStringLiteral("<Command ID=\"ReadProjectOptions\" Data=\"%1\"/>").arg(Fixture("settings.kps")));
    EXPECT_EQ(answers[0].Status, "OK");
    EXPECT_TRUE(answers[0].Errors.isEmpty());
    EXPECT_EQ(m_host.ProjektOptions()->Building.Height, 7.5f);
    EXPECT_EQ(m_host.ProjektOptions()->Building.CeilingHeight, 2.8f);
    TProjektOptions stored;
    ASSERT_TRUE(stored.LoadFromProject(project));
    EXPECT_EQ(stored.Building.Height, 7.5f);
    EXPECT_EQ(project.UndoList().size(), steps + 1);
    EXPECT_FALSE(project.SessionOpen());

    // A file that fails part-way changes nothing.
    answers =
        Run(QStringLiteral("<Command ID=\"ReadProjectOptions\" Data=\"%1\"/>").arg(Fixture("settings-badvalue.kps")));
    EXPECT_EQ(answers[0].Status, "Error");
    ASSERT_EQ(answers[0].Errors.size(), 1);
    EXPECT_TRUE(answers[0].Errors[0].contains("ZetaValue")) << answers[0].Errors[0].toStdString();
    EXPECT_EQ(m_host.ProjektOptions()->Building.Height, 7.5f);
    EXPECT_EQ(project.UndoList().size(), steps + 1);
    EXPECT_FALSE(project.SessionOpen());

    // Another document: an error that names the file.
    const QString other = Fixture("othersettings.kps");
    answers = Run(QStringLiteral("<Command ID=\"ReadProjectOptions\" Data=\"%1\"/>").arg(other));
    EXPECT_EQ(answers[0].Status, "Error");
    ASSERT_EQ(answers[0].Errors.size(), 1);
    EXPECT_EQ(answers[0].Errors[0], "IDS_SERVERSETTINGSFILEERROR" + other);
    EXPECT_EQ(m_host.ProjektOptions()->Building.Height, 7.5f);
}

// The options one project writes, as a settings file (the options dialog's
// save) or in its export (WriteResults), read into another project: every
// option comes back, and the reading project keeps its identifier, so that
// two projects never carry one identity.
TEST_F(TcpCommandServerTest, ReadProjectOptionsTakesTheOptionsAnotherProjectWroteButNotItsIdentity)
{
    m_host.Create(QStringLiteral("a.kxp"));
    *m_host.ProjektOptions() = ChangedOptions();
    const TProjektOptions written = *m_host.ProjektOptions();
    const QString settings = Path(QStringLiteral("a.kps"));
    ASSERT_TRUE(SaveProjektSettingsFile(written, settings));
    const QString exported = Path(QStringLiteral("a.xml"));
    QList<Answer> answers = Run(QStringLiteral("<Command ID=\"WriteResults\" Data=\"%1\"/>").arg(exported));
    ASSERT_EQ(answers[0].Status, "OK") << answers[0].Errors.join(QLatin1Char('|')).toStdString();
    m_host.Close();

    int n = 0;
    for (const QString &file : {settings, exported}) {
        TDataModuleForm &project = m_host.Create(QStringLiteral("b%1.kxp").arg(++n));
        const QString own = m_host.ProjektOptions()->UUIDString;
        ASSERT_NE(own, written.UUIDString);
        answers = Run(QStringLiteral("<Command ID=\"ReadProjectOptions\" Data=\"%1\"/>").arg(file));
        EXPECT_EQ(answers[0].Status, "OK") << file.toStdString() << ": "
                                           << answers[0].Errors.join(QLatin1Char('|')).toStdString();
        TProjektOptions expected = written;
        expected.UUIDString = own;
        const TProjektOptions &read = *m_host.ProjektOptions();
        EXPECT_FLOAT_EQ(read.MeteorologyTempOffset, written.MeteorologyTempOffset);
        expected.MeteorologyTempOffset = read.MeteorologyTempOffset;
        EXPECT_EQ(read.UUIDString, own) << file.toStdString();
        EXPECT_EQ(read.Romanian, written.Romanian) << file.toStdString();
        EXPECT_TRUE(read == expected) << file.toStdString();
        // And so the project stores them.
        TProjektOptions stored;
        ASSERT_TRUE(stored.LoadFromProject(project));
        stored.MeteorologyTempOffset = expected.MeteorologyTempOffset;
        EXPECT_TRUE(stored == expected) << file.toStdString();
        m_host.Close();
    }
}

TEST_F(TcpCommandServerTest, WriteResultsWritesTheProjectAndSaysWhatTheFileLacks)
{
    RegisterStandIns();
    TDataModuleForm &project = m_host.Create(QStringLiteral("results.kxp"));
    TestItem room("Kalvend32Room", false);
    room.SetName(QStringLiteral("Konyha"));
    Store(project, ItemCode::RoomGroup, ItemCode::Room, QString(), room);
    project.Save(true);
    const QByteArray stored = FileBytes(project.GetFileName(false));

    const QString out = Path(QStringLiteral("results.xml"));
    QList<Answer> answers = Run(QStringLiteral("<Command ID=\"WriteResults\" Data=\"%1\"/>").arg(out));
    EXPECT_EQ(answers[0].Status, "OK");
    EXPECT_TRUE(answers[0].Errors.isEmpty());
    XmlDocument written;
    ASSERT_TRUE(written.LoadFile(out));
    EXPECT_EQ(written.DocumentElement().Name(), "Kalvend32Project");
    EXPECT_EQ(written.DocumentElement().Attribute("Type"), "NativeExport");
    EXPECT_TRUE(written.DocumentElement().ChildElement("Kalvend32Room"));

    // Neither the project's own file nor a database is written over.
    answers = Run(QStringLiteral("<Command ID=\"WriteResults\" Data=\"%1\"/>"
                                 "<Command ID=\"WriteResults\" Data=\"%2\"/>"
                                 "<Command ID=\"WriteResults\"/>")
                      .arg(project.GetFileName(false), Path(QStringLiteral("Kalvend32.kxd"))));
    EXPECT_EQ(answers[0].Errors, QStringList({"IDS_PROJEKTNAMEERROR"}));
    ASSERT_EQ(answers[1].Errors.size(), 1);
    EXPECT_TRUE(answers[1].Errors[0].contains("PROHIBITEDPROJEKTNAMES"));
    EXPECT_EQ(answers[2].Errors, QStringList({"File name missing!"}));
    for (const Answer &a : answers)
        EXPECT_EQ(a.Status, "Error");
    EXPECT_EQ(FileBytes(project.GetFileName(false)), stored);
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("Kalvend32.kxd"))));

    // Rooms this program cannot write: the file is written without them, and
    // that is no success.
    UnregisterDBItemKind(FactoryType::Room);
    QFile::remove(out);
    answers = Run(QStringLiteral("<Command ID=\"WriteResults\" Data=\"%1\"/>").arg(out));
    EXPECT_EQ(answers[0].Status, "Error");
    EXPECT_EQ(answers[0].Errors, QStringList({"skipped Kalvend32Room: 1"}));
    ASSERT_TRUE(written.LoadFile(out));
    EXPECT_FALSE(written.DocumentElement().ChildElement("Kalvend32Room"));
}

TEST_F(TcpCommandServerTest, gbXMLImportAndDefaultsGoThroughTheImportsInterface)
{
    m_host.Create(QStringLiteral("gbxml.kxp"));
    const QString model = Fixture("model.gbxml");
    QList<Answer> answers =
        Run(QStringLiteral("<Command ID=\"ReadgbXML\"/>"
                           "<Command ID=\"ReadgbXML\" Data=\"%1\"/>"
                           "<Command ID=\"ReadgbXML\" Data=\"%2\"/>"
                           "<Command ID=\"ReadgbXML\" Data=\"%3\"/>")
                .arg(Fixture("broken.xml"), Fixture("othersettings.kps"), model));
    ASSERT_EQ(answers.size(), 4);
    EXPECT_EQ(answers[0].Errors, QStringList({"File name missing!"}));
    ASSERT_EQ(answers[1].Errors.size(), 1);
    // The parser's reason for a file that is no XML.
    EXPECT_TRUE(answers[1].Errors[0].startsWith("IDS_FILEOPENERROR" + Fixture("broken.xml") + ": "))
        << answers[1].Errors[0].toStdString();
    EXPECT_EQ(answers[2].Errors, QStringList({"Not valid gbXML file!"}));
    EXPECT_EQ(answers[3].Errors, QStringList({"IDS_SERVERGBXMLMISSING"}));
    for (const Answer &a : answers)
        EXPECT_EQ(a.Status, "Error");
    EXPECT_EQ(m_host.Refreshes, 0);

    QStringList failing;
    QList<QString> defaultsRoots;
    bool defaultsAnswer = true;
    TcpServerServices services;
    services.MakegbXMLModel = [&failing] { return std::make_unique<TestgbXMLModel>(failing); };
    services.LoadgbXMLDefaults = [&](XmlNode root) {
        defaultsRoots << root.Name() + QLatin1Char('/') + root.FirstChildElement().Name();
        return defaultsAnswer;
    };
    SetTcpServerServices(services);

    answers = Run(QStringLiteral("<Command ID=\"ReadgbXML\" Data=\"%1\"/>").arg(model));
    EXPECT_EQ(answers[0].Status, "OK");
    EXPECT_TRUE(answers[0].Errors.isEmpty());
    EXPECT_EQ(m_host.Refreshes, 1);
    // The import's own errors go to the command.
    failing = QStringList({"building-1"});
    answers = Run(QStringLiteral("<Command ID=\"readgbxml\" Data=\"%1\"/>").arg(model));
    EXPECT_EQ(answers[0].Status, "Error");
    EXPECT_EQ(answers[0].Errors, QStringList({"cannot create building-1"}));
    EXPECT_EQ(m_host.Refreshes, 2);
    // A model that cannot be read creates nothing.
    answers = Run(QStringLiteral("<Command ID=\"ReadgbXML\" Data=\"%1\"/>").arg(Fixture("empty.gbxml")));
    EXPECT_EQ(answers[0].Status, "Error");
    EXPECT_TRUE(answers[0].Errors.isEmpty());
    EXPECT_EQ(TestgbXMLModel::Created, 2);
    EXPECT_EQ(m_host.Refreshes, 2);

    const QString defaults = Fixture("defaults.xml");
    answers = Run(QStringLiteral("<Command ID=\"ReadDefaults\" Data=\"%1\"/>").arg(defaults));
    EXPECT_EQ(answers[0].Status, "OK");
    defaultsAnswer = false;
    answers = Run(QStringLiteral("<Command ID=\"ReadDefaults\" Data=\"%1\"/>").arg(defaults));
    EXPECT_EQ(answers[0].Status, "Error");
    EXPECT_TRUE(answers[0].Errors.isEmpty());
    EXPECT_EQ(defaultsRoots, QStringList({"KXDefaults/Kalvend32RoomMakro", "KXDefaults/Kalvend32RoomMakro"}));
}

TEST_F(TcpCommandServerTest, DeviceDatabaseLookUpsAnswerWithAResultAndNoStatus)
{
    QList<int> types;
    QStringList radiators;
    TcpServerServices services;
    services.WriteDBItems = [&types](int type, XmlNode command) {
        types << type;
        if (type != 1)
            return false;
        XmlNode result = command.AddChild(QStringLiteral("Result"));
        XmlNode item = result.AddChild(QStringLiteral("DBItem"));
        item.SetAttribute(QStringLiteral("ItemName"), QStringLiteral("Radi 22 500x400"));
        item.SetAttribute(QStringLiteral("ItemPath"), QStringLiteral("Radiators\\"));
        return true;
    };
    services.WriteRadiatorSubtypes = [&radiators](const QString &name, XmlNode command) {
        radiators << name;
        if (name != QLatin1String("Radi 22"))
            return false;
        XmlNode array = command.AddChild(QStringLiteral("Result")).AddChild(QStringLiteral("DimensionArray"));
        array.SetAttribute(QStringLiteral("Type"), QStringLiteral("Length"));
        array.AddChild(QStringLiteral("DimensionString")).SetText(QStringLiteral("400"));
        return true;
    };
    services.SelectRadiatorSize = [](const QString &name, XmlNode command) {
        if (name != QLatin1String("Radi 22"))
            return false;
        if (command.Attribute(QStringLiteral("Power")).toDouble() > 0)
            command.AddChild(QStringLiteral("Result")).SetAttribute(QStringLiteral("Type"), QStringLiteral("22/500"));
        return true;
    };
    SetTcpServerServices(services);

    QList<Answer> answers = Run(QStringLiteral("<Command ID=\"GetDBItems\" Data=\"Radiator\"/>"
                                               "<Command ID=\"GetDBItems\" Data=\"Tube\"/>"
                                               "<Command ID=\"GetRadiatorSubtypes\" Data=\"Radi 22\"/>"
                                               "<Command ID=\"GetRadiatorSubtypes\" Data=\"Radi 33\"/>"
                                               "<Command ID=\"SelectRadiator\" Data=\"Radi 22\"/>"
                                               "<Command ID=\"SelectRadiator\" Data=\"Radi 22\" Power=\"800\"/>"
                                               "<Command ID=\"SelectRadiator\" Data=\"Radi 33\" Power=\"800\"/>"));
    ASSERT_EQ(answers.size(), 7);
    for (int i : {0, 2, 5}) {
        EXPECT_EQ(answers[i].Status, std::nullopt) << i;
        EXPECT_TRUE(answers[i].Errors.isEmpty()) << i;
        EXPECT_FALSE(answers[i].Result.IsNull()) << i;
    }
    EXPECT_EQ(answers[0].Result.FirstChildElement().Attribute("ItemName"), "Radi 22 500x400");
    EXPECT_EQ(answers[2].Result.FirstChildElement().Name(), "DimensionArray");
    EXPECT_EQ(answers[5].Result.Attribute("Type"), "22/500");
    // An existing radiator without a Power: nothing at all.
    EXPECT_EQ(answers[4].Status, std::nullopt);
    EXPECT_TRUE(answers[4].Errors.isEmpty());
    EXPECT_TRUE(answers[4].Result.IsNull());
    for (int i : {1, 3, 6}) {
        EXPECT_EQ(answers[i].Status, "Error") << i;
        EXPECT_EQ(answers[i].Errors, QStringList({"DB read error!"})) << i;
        EXPECT_TRUE(answers[i].Result.IsNull()) << i;
    }
    EXPECT_EQ(radiators, QStringList({"Radi 22", "Radi 33"}));

    // Every kind name to its device type, compared exactly.
    types.clear();
    QString commands;
    for (const char *kind : {"Radiator", "Tube", "Valve", "DiffPressController", "OverflowValve", "Resist",
                             "PointResist", "FloorHeat", "Medium", "OneTubeValve", "Tank", "TubeIsolation", "TUBE",
                             "Pipe"})
        commands += QStringLiteral("<Command ID=\"GetDBItems\" Data=\"%1\"/>").arg(QLatin1String(kind));
    answers = Run(commands);
    EXPECT_EQ(types, QList<int>({1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(answers[12].Errors, QStringList({"DB read error!"}));
    EXPECT_EQ(answers[13].Errors, QStringList({"DB read error!"}));
}

// ---------------------------------------------------------------------------
// The wire

TEST_F(TcpCommandServerTest, TextThatIsNoXmlIsAnsweredWithTheParsersMessage)
{
    for (const char *text : {"<KXServerCommands><Command ID=\"CloseProject\"></KXServerCommands>",
                             "<KXServerCommands a=\"1\" a=\"2\"><Command ID=\"CloseProject\"/></KXServerCommands>",
                             "<KXServerCommands><Command ID=\"CloseProject\"/><1/></KXServerCommands>"}) {
        const QByteArray reply = Exchange({QByteArray(text)});
        EXPECT_FALSE(reply.isEmpty()) << text;
        EXPECT_FALSE(reply.startsWith('<')) << reply.toStdString();
        XmlDocument document;
        EXPECT_FALSE(document.Parse(reply)) << reply.toStdString();
    }
    EXPECT_EQ(m_host.CloseQueries, 0);
    // The connection goes on serving.
    EXPECT_EQ(Run(QStringLiteral("<Command ID=\"CloseProject\"/>"))[0].Status, "OK");
}

namespace {

// What a client's own XML reader makes of a document: every element's
// namespace declarations and the commands' Status and Data, in document
// order; Error when it does not read.
struct ReaderView {
    QString Error;
    QString Root;
    QStringList Namespaces;
    QList<std::optional<QString>> Statuses;
    QStringList Data;
};

ReaderView ReadWithReader(const QByteArray &bytes)
{
    ReaderView view;
    QXmlStreamReader reader(bytes);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (view.Root.isEmpty())
            view.Root = reader.qualifiedName().toString();
        for (const QXmlStreamNamespaceDeclaration &ns : reader.namespaceDeclarations())
            view.Namespaces << ns.prefix().toString() + QLatin1Char('=') + ns.namespaceUri().toString();
        if (reader.qualifiedName() == QLatin1String("Command")) {
            const QXmlStreamAttributes attributes = reader.attributes();
            view.Statuses << (attributes.hasAttribute(QLatin1String("Status"))
                                  ? std::optional<QString>(attributes.value(QLatin1String("Status")).toString())
                                  : std::nullopt);
            view.Data << attributes.value(QLatin1String("Data")).toString();
        }
    }
    if (reader.hasError())
        view.Error = reader.errorString();
    return view;
}

QByteArray Encoded(const QString &text, QStringConverter::Encoding encoding)
{
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

} // namespace

// Every reply to a well-formed request is a document the client's own XML
// reader reads, with a Status on each command: namespace declarations come
// back with their values escaped (and the same values), and a request in
// UTF-16 or UTF-32 with its byte order mark is read as the same request in
// UTF-8 would be.
TEST_F(TcpCommandServerTest, EveryReplyToAWellFormedRequestReadsAsXml)
{
    const QString name = QString::fromUtf8("árvíztűrő tükörfúrógép \xF0\x9D\x84\x9E");
    const QString commands = QStringLiteral("<Command ID=\"CloseProject\"/><Command ID=\"OpenProject\"/>"
                                            "<Command ID=\"Nope\" Data=\"%1\"/><Command ID=\"GetDBItems\"/>")
                                 .arg(name);
    const auto document = [&](const QString &rootAttributes, const QString &inside = QString()) {
        return QStringLiteral("<KXServerCommands%1>%2%3</KXServerCommands>").arg(rootAttributes, inside, commands);
    };
    const QString declared = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n") + document(QString());
    using E = QStringConverter::Encoding;
    struct Case {
        const char *Name;
        QString Text;
        E Encoding = E::Utf8;
    };
    const QList<Case> cases = {
        {"a namespace value with <", document(QStringLiteral(" xmlns:k=\"&lt;\""))},
        {"with &", document(QStringLiteral(" xmlns:k=\"a&amp;b\""))},
        {"with \"", document(QStringLiteral(" xmlns:k=\"&quot;\""))},
        {"with '", document(QStringLiteral(" xmlns:k=\"'\""))},
        {"with both quotes", document(QStringLiteral(" xmlns:k='&quot;&apos;'"))},
        {"with >", document(QStringLiteral(" xmlns:k=\"&gt;\""))},
        {"with blanks a reader would normalise", document(QStringLiteral(" xmlns:k=\"a&#10;b&#9;c&#13;d\""))},
        {"with a reference that stays text", document(QStringLiteral(" xmlns:k=\"&amp;#38;&amp;lt;\""))},
        {"all of them, the default namespace too",
         document(QStringLiteral(" xmlns=\"&lt;&amp;&quot;'&gt;\" xmlns:k=\"&lt;&lt;&amp;&amp;\""))},
        {"on an element inside",
         document(QString(), QStringLiteral("<k:x xmlns:k=\"&lt;/x&gt;\"><y xmlns=\"&quot;&lt;\"/></k:x>"))},
        {"UTF-16LE", declared, E::Utf16LE},
        {"UTF-16BE", declared, E::Utf16BE},
        {"UTF-16LE without a declaration", document(QString()), E::Utf16LE},
        {"UTF-16BE with a namespace value with <", document(QStringLiteral(" xmlns:k=\"&lt;\"")), E::Utf16BE},
        {"UTF-32LE", declared, E::Utf32LE},
        {"UTF-32BE", declared, E::Utf32BE},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const QByteArray request = c.Encoding == E::Utf8 ? c.Text.toUtf8() : Encoded(c.Text, c.Encoding);
        // The request itself reads (in UTF-16: the reader takes no UTF-32).
        const ReaderView asked = ReadWithReader(Encoded(c.Text, E::Utf16LE));
        ASSERT_TRUE(asked.Error.isEmpty()) << asked.Error.toStdString();
        Client client;
        ASSERT_TRUE(client.Connect(m_server.ListenPort()));
        const QByteArray reply = Exchange({request}, 1, &client);
        const ReaderView answered = ReadWithReader(reply);
        EXPECT_TRUE(answered.Error.isEmpty()) << answered.Error.toStdString() << "\n" << reply.toStdString();
        EXPECT_EQ(answered.Root, "KXServerCommands") << reply.toStdString();
        EXPECT_EQ(answered.Namespaces, asked.Namespaces);
        EXPECT_EQ(answered.Statuses, QList<std::optional<QString>>({QStringLiteral("OK"), QStringLiteral("Error"),
                                                                    QStringLiteral("Error"), QStringLiteral("Error")}));
        EXPECT_EQ(answered.Data.value(2), name);
        // The reply is UTF-8, whatever the request's encoding.
        EXPECT_TRUE(reply.startsWith(R"(<?xml version="1.0" encoding="utf-8"?>)")) << reply.left(60).toStdString();
        // The connection goes on in its encoding.
        const QByteArray next = Exchange({request}, 1, &client);
        EXPECT_EQ(ReadWithReader(next).Statuses.size(), 4) << next.toStdString();
    }

    // A request in UTF-16 that is not well-formed keeps the parser's answer
    // in plain text; one over a cap, the reply naming the cap; a wrong
    // secret, the refusal; with the secret, it runs.
    const auto utf16 = [](const QByteArray &text) { return Encoded(QString::fromUtf8(text), E::Utf16LE); };
    Client broken;
    ASSERT_TRUE(broken.Connect(m_server.ListenPort()));
    const QByteArray said =
        Exchange({utf16("<KXServerCommands><Command ID=\"Nope\"></KXServerCommands>")}, 1, &broken);
    EXPECT_FALSE(said.isEmpty());
    EXPECT_FALSE(said.startsWith('<')) << said.toStdString();
    QByteArray deep = "<KXServerCommands>";
    for (int i = 0; i < m_server.Rules().MaxDepth; ++i)
        deep += "<a>";
    Client over;
    ASSERT_TRUE(over.Connect(m_server.ListenPort()));
    const QByteArray capped = Exchange({utf16(deep)}, 1, &over);
    XmlDocument refusal;
    ASSERT_TRUE(refusal.Parse(capped)) << capped.toStdString();
    EXPECT_EQ(refusal.DocumentElement().Attribute(QStringLiteral("Status")), "Error");
    m_server.SetSharedSecret(QStringLiteral("s3cr&t"));
    Client wrong;
    ASSERT_TRUE(wrong.Connect(m_server.ListenPort()));
    EXPECT_EQ(Exchange({utf16("<KXServerCommands Secret=\"s3cr\"><Command ID=\"Nope\"/></KXServerCommands>")}, 1, &wrong),
              TcpCommandServer::AccessDenied());
    Client right;
    ASSERT_TRUE(right.Connect(m_server.ListenPort()));
    const QByteArray ran = Exchange(
        {utf16("<KXServerCommands Secret=\"s3cr&amp;t\"><Command ID=\"CloseProject\"/></KXServerCommands>")}, 1, &right);
    EXPECT_EQ(ReadWithReader(ran).Statuses, QList<std::optional<QString>>({QStringLiteral("OK")})) << ran.toStdString();
    EXPECT_FALSE(ran.contains("s3cr"));
}

// The bytes of a connection in UTF-16 or UTF-32 become the same UTF-8 in
// whatever pieces they come: cut inside a unit, between the halves of a
// surrogate pair, inside the byte order mark.
TEST(TcpRequestDecoder, EveryPieceOfAWideRequestDecodesAsTheWhole)
{
    const QString text = QString::fromUtf8("<KXServerCommands Data=\"ő \xF0\x9D\x84\x9E\xEF\xBB\xBF\"/>");
    using E = QStringConverter::Encoding;
    using W = TcpRequestDecoder::Encoding;
    const std::pair<E, W> encodings[] = {
        {E::Utf16LE, W::Utf16LE}, {E::Utf16BE, W::Utf16BE}, {E::Utf32LE, W::Utf32LE}, {E::Utf32BE, W::Utf32BE}};
    for (const auto &[encoding, wire] : encodings) {
        const QByteArray bytes = Encoded(text, encoding);
        TcpRequestDecoder whole;
        EXPECT_EQ(whole.Decode(bytes), text.toUtf8());
        EXPECT_EQ(whole.WireEncoding(), wire);
        TcpRequestDecoder pieces;
        QByteArray decoded;
        for (const char byte : bytes)
            decoded += pieces.Decode(QByteArrayView(&byte, 1));
        EXPECT_EQ(decoded, text.toUtf8()) << int(wire);
    }
    struct Case {
        QByteArray Bytes;
        QByteArray Utf8;
        W Wire;
    };
    const QList<Case> cases = {
        // UTF-8 as it is, its byte order mark and all; bytes that tell no
        // other encoding are UTF-8 too, for the rules to refuse.
        {"\xEF\xBB\xBF<a/>", "\xEF\xBB\xBF<a/>", W::Utf8},
        {QByteArray("\0<\0a", 4), QByteArray("\0<\0a", 4), W::Utf8},
        {"\xFE" "x", "\xFE" "x", W::Utf8},
        // Too few to tell.
        {"\xFF", "", W::Unknown},
        {"\xFF\xFE\x3C", "", W::Unknown},
        {QByteArray("\0\0\xFE", 3), "", W::Unknown},
        // Halves of a pair that do not match, a value beyond Unicode.
        {QByteArray("\xFF\xFE\x00\xD8<\0\x00\xDC", 8), "\xEF\xBF\xBD<\xEF\xBF\xBD", W::Utf16LE},
        {QByteArray("\0\0\xFE\xFF\0\x11\0\0\0\0\0<", 12), "\xEF\xBF\xBD<", W::Utf32BE},
    };
    for (const Case &c : cases) {
        TcpRequestDecoder decoder;
        EXPECT_EQ(decoder.Decode(c.Bytes), c.Utf8) << c.Bytes.toHex().toStdString();
        EXPECT_EQ(decoder.WireEncoding(), c.Wire) << c.Bytes.toHex().toStdString();
    }
}

// Bytes that do not begin a document of the root KXServerCommands are no
// request: the connection is answered once with the reason and closed, and
// nothing it sends after, such as an HTTP request's body that is a request
// of its own, runs. A prolog before the root is fine.
TEST_F(TcpCommandServerTest, BytesThatAreNoRequestOfOursAreAnsweredOnceAndTheirConnectionCloses)
{
    const QString made = Path(QStringLiteral("made.kxp"));
    const QByteArray body = Request(QStringLiteral("<Command ID=\"CreateProject\" Data=\"%1\"/>").arg(made));
    const QList<QByteArray> foreign = {
        "hello",
        "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/plain\r\nContent-Length: 200\r\n\r\n",
        "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" + body,
        "<Other><Command ID=\"CloseProject\"/></Other>",
        // The root's name is compared exactly, prefix and letter case too.
        "<kxservercommands><Command ID=\"CloseProject\"/></kxservercommands>",
        "<x:KXServerCommands xmlns:x=\"urn:x\"><Command ID=\"CloseProject\"/></x:KXServerCommands>",
        "<KXServerCommandsX><Command ID=\"CloseProject\"/></KXServerCommandsX>",
        "<?xml version=\"1.0\"?>text<KXServerCommands><Command ID=\"CloseProject\"/></KXServerCommands>",
        "<![CDATA[x]]><KXServerCommands/>",
    };
    for (const QByteArray &bytes : foreign) {
        SCOPED_TRACE(bytes.toStdString());
        Client client;
        ASSERT_TRUE(client.Connect(m_server.ListenPort()));
        const QByteArray reply = Exchange({bytes}, 1, &client);
        EXPECT_EQ(reply, "IDS_SERVERNOTKXREQUEST");
        // What comes after runs no more than what came before.
        client.Socket.write(body);
        EXPECT_TRUE(Pump([&] { return client.Socket.state() == QAbstractSocket::UnconnectedState; }));
        EXPECT_EQ(client.Received, reply);
    }
    EXPECT_FALSE(QFileInfo::exists(made));
    EXPECT_TRUE(m_host.OpenRequests.isEmpty());
    EXPECT_EQ(m_host.CloseQueries, 0);
    EXPECT_EQ(m_server.Connections(), 1);

    // Blanks, a byte order mark, the XML declaration and comments before the
    // root are a request's own.
    for (const QByteArray &prolog : {QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- note --><?app x?>\n"),
                                    QByteArray(" \r\n\t<!-- note -->")}) {
        XmlDocument reply;
        const QByteArray bytes = Exchange({prolog + "<KXServerCommands><Command ID=\"Nope\"/></KXServerCommands>"});
        ASSERT_TRUE(reply.Parse(bytes)) << bytes.toStdString();
        EXPECT_EQ(Read(Commands(reply)[0]).Status, "Error");
    }
    EXPECT_EQ(Run(QStringLiteral("<Command ID=\"Nope\"/>")).size(), 1);
}

TEST_F(TcpCommandServerTest, ARequestSplitAcrossWritesIsAnsweredOnceAsAWhole)
{
    const QByteArray request =
        Request(QString::fromUtf8("<!-- két rész --><Command ID=\"Nope\" Data=\"árvíztűrő\"/><Command ID=\"Nope2\"/>"));
    const QByteArray whole = Exchange({request});
    ASSERT_TRUE(whole.startsWith("<?xml"));
    // Cut inside the two bytes of "ű", then inside the root's end tag.
    const qsizetype cut = request.indexOf("\xC5\xB1") + 1;
    const qsizetype cut2 = request.lastIndexOf("</KXServer") + 5;
    const QByteArray split = Exchange({request.left(cut), request.mid(cut, cut2 - cut), request.mid(cut2)});
    EXPECT_EQ(split, whole);
    XmlDocument reply;
    ASSERT_TRUE(reply.Parse(split));
    EXPECT_EQ(Commands(reply)[0].Attribute("Data"), QString::fromUtf8("árvíztűrő"));
    EXPECT_EQ(Done.size(), 2);
}

TEST_F(TcpCommandServerTest, RequestsThatFollowEachOtherAreAnsweredInTurn)
{
    const QByteArray first = Request(QStringLiteral("<Command ID=\"One\"/>"));
    const QByteArray second = Request(QStringLiteral("<Command ID=\"Two\"/>"));
    const QByteArray replies = Exchange({first + "\r\n" + second + "\n"}, 2);
    const TcpRequestFrame frame = FindRequestEnd(replies);
    ASSERT_EQ(frame.Result, TcpRequestFrame::Complete);
    XmlDocument one;
    XmlDocument two;
    ASSERT_TRUE(one.Parse(replies.left(frame.Length)));
    ASSERT_TRUE(two.Parse(replies.mid(frame.Length).trimmed()));
    EXPECT_EQ(Commands(one)[0].Attribute("ID"), "One");
    EXPECT_EQ(Commands(two)[0].Attribute("ID"), "Two");
    EXPECT_EQ(m_server.PendingBytes(), 0);
}

TEST_F(TcpCommandServerTest, EachClientGetsItsOwnReply)
{
    Client other;
    ASSERT_TRUE(other.Connect(m_server.ListenPort()));
    const QByteArray a = Exchange({Request(QStringLiteral("<Command ID=\"Nope\" Data=\"other\"/>"))}, 1, &other);
    const QByteArray b = Exchange({Request(QStringLiteral("<Command ID=\"Nope\" Data=\"first\"/>"))});
    XmlDocument ra;
    XmlDocument rb;
    ASSERT_TRUE(ra.Parse(a));
    ASSERT_TRUE(rb.Parse(b));
    EXPECT_EQ(Commands(ra)[0].Attribute("Data"), "other");
    EXPECT_EQ(Commands(rb)[0].Attribute("Data"), "first");
    EXPECT_EQ(other.Received, a);
}

TEST_F(TcpCommandServerTest, ARequestOverTheLimitIsRefusedAndItsConnectionClosed)
{
    QByteArray request = "<KXServerCommands><Command ID=\"OpenProject\" Data=\"";
    request += QByteArray(TcpCommandServer::MaxRequestSize + 1 - request.size(), 'a');
    ASSERT_EQ(request.size(), TcpCommandServer::MaxRequestSize + 1);
    const QByteArray reply = Exchange({request});
    EXPECT_EQ(reply, "IDS_SERVERREQUESTTOOLARGE");
    EXPECT_TRUE(Pump([this] { return m_client.Socket.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_TRUE(m_host.OpenRequests.isEmpty());
    EXPECT_EQ(m_server.PendingBytes(), 0);

    // Other clients are served as before, and up to the limit a request is
    // carried out.
    Client next;
    ASSERT_TRUE(next.Connect(m_server.ListenPort()));
    QByteArray big = Request(QStringLiteral("<Command ID=\"Nope\" Data=\"@\"/>"));
    big.replace("@", QByteArray(TcpCommandServer::MaxRequestSize - big.size() + 1, 'b'));
    ASSERT_EQ(big.size(), TcpCommandServer::MaxRequestSize);
    const QByteArray answered = Exchange({big}, 1, &next);
    XmlDocument document;
    ASSERT_TRUE(document.Parse(answered));
    EXPECT_EQ(Read(Commands(document)[0]).Status, "Error");
    EXPECT_GT(answered.size(), TcpCommandServer::MaxRequestSize);
}

TEST_F(TcpCommandServerTest, AllClientsTogetherHoldNoMoreThanTheServersLimit)
{
    // Each holds an incomplete request just under the one-request limit;
    // when the total would go over the server's limit, one of those holding
    // the most is refused.
    m_server.SetIdleTimeout(60000);
    const qsizetype each = TcpCommandServer::MaxRequestSize - 1024;
    const int fit = int(TcpCommandServer::MaxPendingBytes / each);
    std::vector<std::unique_ptr<Client>> holders;
    for (int i = 0; i <= fit; ++i) {
        auto client = std::make_unique<Client>();
        ASSERT_TRUE(client->Connect(m_server.ListenPort()));
        QByteArray partial = "<KXServerCommands><Command ID=\"Nope\" Data=\"";
        partial += QByteArray(each - partial.size(), 'p');
        client->Socket.write(partial);
        holders.push_back(std::move(client));
    }
    // Which one goes depends on the order the bytes arrive in; once it has
    // gone, the others fit.
    const auto closed = [&] {
        return std::count_if(holders.begin(), holders.end(), [](const std::unique_ptr<Client> &c) {
            return c->Socket.state() == QAbstractSocket::UnconnectedState;
        });
    };
    EXPECT_TRUE(Pump([&] { return closed() == 1 && m_server.PendingBytes() == fit * each; }))
        << closed() << " closed, " << m_server.PendingBytes() << " bytes pending";
    EXPECT_LE(m_server.PendingBytes(), TcpCommandServer::MaxPendingBytes);
    holders.erase(std::remove_if(holders.begin(), holders.end(),
                                 [](const std::unique_ptr<Client> &c) {
                                     return c->Socket.state() == QAbstractSocket::UnconnectedState;
                                 }),
                  holders.end());
    ASSERT_EQ(holders.size(), size_t(fit));

    // Once the holders go, their bytes go with them and a new client is served.
    for (int i = 0; i < fit; ++i)
        holders[i]->Socket.disconnectFromHost();
    EXPECT_TRUE(Pump([this] { return m_server.PendingBytes() == 0; }));
    Client next;
    ASSERT_TRUE(next.Connect(m_server.ListenPort()));
    XmlDocument reply;
    ASSERT_TRUE(reply.Parse(Exchange({Request(QStringLiteral("<Command ID=\"Nope\"/>"))}, 1, &next)));
    EXPECT_EQ(Read(Commands(reply)[0]).Status, "Error");
}

TEST_F(TcpCommandServerTest, ConnectionsAndRequestsAreLoggedUnderServer)
{
    QStringList lines;
    CaptureServerLog(lines);
    Client logged;
    ASSERT_TRUE(logged.Connect(m_server.ListenPort()));
    ASSERT_TRUE(Pump([&lines] { return !lines.isEmpty(); }));
    const QRegularExpressionMatch connected = QRegularExpression(R"(^Client\[(\d+)\] connected$)").match(lines[0]);
    ASSERT_TRUE(connected.hasMatch()) << lines[0].toStdString();
    const QString handle = connected.captured(1);

    const QByteArray request = Request(QStringLiteral("<Command ID=\"Nope\"/>"));
    Exchange({request}, 1, &logged);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1], "Client[" + handle + "] RecieveText");
    EXPECT_EQ(lines[2], QString::fromUtf8(request));

    logged.Socket.disconnectFromHost();
    EXPECT_TRUE(Pump([&lines] { return lines.size() == 4; }));
    EXPECT_EQ(lines.value(3), "Client[" + handle + "] disconnected");
}

// ---------------------------------------------------------------------------
// Nobody at the program

namespace {

// A stand-in whose stored records can never be read.
class UnreadableItem : public TestItem {
public:
    UnreadableItem() : TestItem("Kalvend32Room", false) {}
    bool Load(MyMemoryStream &, qint16) override { throw Exception(QStringLiteral("unreadable")); }
};

// Puts a table offset past the end into a project file's header.
void DamageTable(const QString &file)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(ContainerMagicSize));
    const char offset[4] = {'\x0F', '\x27', 0, 0}; // 9999
    ASSERT_EQ(f.write(offset, 4), 4);
}

} // namespace

TEST_F(TcpCommandServerTest, WhatABoxWouldSayGoesIntoTheReplyAndTheNextClientIsServedAtOnce)
{
    QStringList logged;
    CaptureServerLog(logged);
    RegisterStandIns();

    std::unique_ptr<TDataModuleForm> otherInstance;
    struct Case {
        const char *Name;
        std::function<QString()> Prepare; // gives the command
        QString Error;                    // the start of the box's text
        bool ReadOnly;
        bool Opens = true;
    };
    const QString damaged = Path(QStringLiteral("damaged.kxp"));
    const QString locked = Path(QStringLiteral("locked.kxp"));
    const QString readOnly = Path(QStringLiteral("readonly.kxp"));
    const QList<Case> cases = {
        {"damaged table",
         [&] {
             StoredProject(QStringLiteral("damaged.kxp"));
             DamageTable(damaged);
             return QStringLiteral("<Command ID=\"OpenProject\" Data=\"%1\"/>").arg(damaged);
         },
         QStringLiteral("IDS_TABLEDAMAGED") + damaged, true, false},
        {"project another instance holds",
         [&] {
             StoredProject(QStringLiteral("locked.kxp"));
             otherInstance = std::make_unique<TDataModuleForm>(m_dir.path() + QLatin1Char('/'),
                                                               QStringLiteral("locked.kxp"), false,
                                                               ContainerKind::Project);
             return QStringLiteral("<Command ID=\"OpenProject\" Data=\"%1\"/>").arg(locked);
         },
         QStringLiteral("IDS_CONTAINERLOCKED") + locked, true},
        {"read-only project file",
         [&] {
             StoredProject(QStringLiteral("readonly.kxp"));
             SetWritableCheck([file = readOnly](const QString &path) { return path != file; });
             return QStringLiteral("<Command ID=\"OpenProject\" Data=\"%1\"/>").arg(readOnly);
         },
         QStringLiteral("IDS_CONTAINERNOTWRITABLE") + readOnly, true},
        {"project in a folder the program may not write",
         [&] {
             QDir().mkdir(Path(QStringLiteral("ro")));
             StoredProject(QStringLiteral("ro/p.kxp"));
             SetWritableCheck([folder = Path(QStringLiteral("ro"))](const QString &path) { return path != folder; });
             return QStringLiteral("<Command ID=\"OpenProject\" Data=\"%1\"/>").arg(Path(QStringLiteral("ro/p.kxp")));
         },
         QStringLiteral("IDS_CONTAINERNOTWRITABLE") + Path(QStringLiteral("ro/p.kxp")), true},
        {"unreadable item",
         [&] {
             TDataModuleForm &project = m_host.Create(QStringLiteral("unreadable.kxp"));
             TestItem room("Kalvend32Room", false);
             room.SetName(QStringLiteral("Konyha"));
             Store(project, ItemCode::RoomGroup, ItemCode::Room, QString(), room);
             RegisterDBItemKind(FactoryType::Room, [] { return new UnreadableItem; });
             return QStringLiteral("<Command ID=\"WriteResults\" Data=\"%1\"/>")
                 .arg(Path(QStringLiteral("unreadable.xml")));
         },
         QStringLiteral("IDS_DATAREADERROR"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        logged.clear();
        const QList<Answer> answers = Run(c.Prepare());
        ASSERT_EQ(answers.size(), 1);
        // An opening answers "Error" only when nothing is open: one that
        // opened read-only is "OK", with what and why.
        EXPECT_EQ(answers[0].Status, c.Opens && c.ReadOnly ? "OK" : "Error");
        EXPECT_TRUE(std::any_of(answers[0].Errors.begin(), answers[0].Errors.end(),
                                [&](const QString &e) { return e.startsWith(c.Error); }))
            << answers[0].Errors.join(QLatin1Char('|')).toStdString();
        // A damaged project is none a client could use: nothing stays open,
        // and the reply says the opening failed. Otherwise the project is
        // open as it could be, and says what it is.
        if (c.Opens) {
            ASSERT_TRUE(m_host.Project());
            EXPECT_EQ(m_host.Project()->IsReadOnly(), c.ReadOnly);
        } else {
            EXPECT_FALSE(m_host.Project());
            EXPECT_TRUE(answers[0].Errors.contains(QStringLiteral("IDS_SERVERPROJECTNOTOPENED") + damaged))
                << answers[0].Errors.join(QLatin1Char('|')).toStdString();
        }
        // Nothing reached the local user; the log has the text.
        EXPECT_TRUE(m_prompts.Messages.isEmpty());
        EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [&](const QString &l) { return l.contains(c.Error); }));

        // Another client is answered at once, and so is this one.
        Client next;
        ASSERT_TRUE(next.Connect(m_server.ListenPort()));
        XmlDocument other;
        ASSERT_TRUE(other.Parse(Exchange({Request(QStringLiteral("<Command ID=\"Nope\"/>"))}, 1, &next)));
        EXPECT_EQ(Read(Commands(other)[0]).Status, "Error");
        EXPECT_EQ(Run(QStringLiteral("<Command ID=\"Nope\"/>")).size(), 1);
        m_host.Close();
        otherInstance.reset();
        SetWritableCheck({});
    }
    RegisterStandIns();
}

TEST_F(TcpCommandServerTest, AnIncompleteRequestIsAnsweredSoThatTheConnectionGoesOn)
{
    // The next request declares itself: the broken one ends there, and both
    // are answered in turn at once.
    const QByteArray broken = "<?xml version=\"1.0\"?><KXServerCommands><Command ID=\"One\">";
    const QByteArray replies = Exchange({broken + Request(QStringLiteral("<Command ID=\"Two\"/>"))}, 2);
    const qsizetype xml = replies.indexOf("<?xml");
    ASSERT_GT(xml, 0) << replies.toStdString();
    XmlDocument second;
    ASSERT_TRUE(second.Parse(replies.mid(xml)));
    EXPECT_EQ(Commands(second)[0].Attribute("ID"), "Two");
    XmlDocument first;
    EXPECT_FALSE(first.Parse(replies.left(xml)));

    // Without a next request: once the client has gone quiet, what it sent
    // is its request, and the connection serves the next one.
    m_server.SetIdleTimeout(20);
    const QByteArray quiet = Exchange({"<KXServerCommands><Command ID=\"One\">"});
    EXPECT_FALSE(quiet.isEmpty());
    EXPECT_FALSE(quiet.startsWith('<'));
    EXPECT_EQ(m_server.PendingBytes(), 0);
    EXPECT_EQ(Run(QStringLiteral("<Command ID=\"Two\"/>"))[0].Status, "Error");
    EXPECT_EQ(Commands(m_reply)[0].Attribute("ID"), "Two");
}

// ---------------------------------------------------------------------------
// Files a request names

namespace {

// The names in the folder, the test's registry left out.
QStringList Entries(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden);
    names.removeAll(QStringLiteral("registry"));
    names.sort();
    return names;
}

} // namespace

TEST_F(TcpCommandServerTest, WriteResultsWritesOnlyItsOwnKindThroughANewFile)
{
    const QString folder = m_dir.path() + QStringLiteral("/out");
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/sub")));
    const auto put = [](const QString &file, const QByteArray &bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    const QString decoy = folder + QStringLiteral("/decoy.txt");
    put(decoy, "keep me");
    const QString otherXml = folder + QStringLiteral("/other.xml");
    put(otherXml, "<Other/>");
    const QString link = folder + QStringLiteral("/link.xml");
    ASSERT_TRUE(QFile::link(decoy, link));
    m_host.Create(QStringLiteral("results.kxp"));

    struct Case {
        QString Data;
        QString Error; // empty: written
    };
    const QList<Case> cases = {
        // Another kind of file, and a folder, are not written over.
        {decoy, TcpCommandServer::NotResultsFile() + decoy},
        {otherXml, TcpCommandServer::NotResultsFile() + otherXml},
        {folder + QStringLiteral("/sub"), TcpCommandServer::NotResultsFile() + folder + QStringLiteral("/sub")},
        // A name that is not plain and absolute.
        {QStringLiteral("relative.xml"), QStringLiteral("Not an absolute file name: relative.xml")},
        {folder + QStringLiteral("/sub/../escaped.xml"),
         QStringLiteral("Not an absolute file name: ") + folder + QStringLiteral("/sub/../escaped.xml")},
        {folder + QStringLiteral("/./dot.xml"),
         QStringLiteral("Not an absolute file name: ") + folder + QStringLiteral("/./dot.xml")},
        // Neither through nor over a link: the link and what it names stay.
        {link, Languages().TextOrKey(QStringLiteral("IDS_SERVERWRITELINK")) + link},
        // A new results file, then one of its own kind is replaced.
        {folder + QStringLiteral("/results.xml"), QString()},
        {folder + QStringLiteral("/results.xml"), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Data.toStdString());
        const QList<Answer> answers = Run(QStringLiteral("<Command ID=\"WriteResults\" Data=\"%1\"/>").arg(c.Data));
        ASSERT_EQ(answers.size(), 1);
        if (c.Error.isEmpty()) {
            EXPECT_EQ(answers[0].Status, "OK");
            EXPECT_TRUE(answers[0].Errors.isEmpty());
        } else {
            EXPECT_EQ(answers[0].Status, "Error");
            EXPECT_EQ(answers[0].Errors, QStringList({c.Error}));
        }
        EXPECT_EQ(FileBytes(decoy), "keep me");
        EXPECT_EQ(FileBytes(otherXml), "<Other/>");
        // Nothing half-written or temporary is left.
        QStringList expected({"decoy.txt", "link.xml", "other.xml", "sub"});
        if (QFileInfo::exists(folder + QStringLiteral("/results.xml")))
            expected.insert(3, QStringLiteral("results.xml"));
        EXPECT_EQ(Entries(folder), expected);
        EXPECT_TRUE(Entries(folder + QStringLiteral("/sub")).isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("relative.xml")));
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), decoy);
    XmlDocument written;
    ASSERT_TRUE(written.LoadFile(folder + QStringLiteral("/results.xml")));
    EXPECT_EQ(written.DocumentElement().Name(), "Kalvend32Project");
}

TEST_F(TcpCommandServerTest, WithASharedSecretOnlyRequestsThatCarryItRun)
{
    QStringList logged;
    DebugHooks hooks;
    hooks.WriteLog = [&logged](const QString &line, const QString &) { logged << line; };
    SetDebugHooks(hooks);
    m_server.SetSharedSecret(QStringLiteral("s3cr&t"));
    const auto request = [](const char *root) {
        return QByteArray("<KXServerCommands") + root + "><Command ID=\"CloseProject\"/></KXServerCommands>";
    };
    for (const char *root : {"", " Secret=\"wrong\"", " Secret=\"s3cr&amp;\""}) {
        SCOPED_TRACE(root);
        Client client;
        ASSERT_TRUE(client.Connect(m_server.ListenPort()));
        EXPECT_EQ(Exchange({request(root)}, 1, &client), TcpCommandServer::AccessDenied());
        EXPECT_TRUE(Pump([&client] { return client.Socket.state() == QAbstractSocket::UnconnectedState; }));
    }
    EXPECT_EQ(m_host.CloseQueries, 0);

    const QByteArray reply = Exchange({request(" Secret=\"s3cr&amp;t\"")});
    XmlDocument document;
    ASSERT_TRUE(document.Parse(reply)) << reply.toStdString();
    EXPECT_FALSE(document.DocumentElement().HasAttribute(QStringLiteral("Secret")));
    EXPECT_EQ(Read(Commands(document)[0]).Status, "OK");
    EXPECT_EQ(m_host.CloseQueries, 1);
    // The log never holds what a request gave as the secret.
    ASSERT_FALSE(logged.isEmpty());
    for (const QString &line : logged) {
        EXPECT_FALSE(line.contains(QStringLiteral("s3cr"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QStringLiteral("wrong"))) << line.toStdString();
    }
}

// The secret is checked as soon as the root's start tag has come: a wrong
// one is refused before the rest of the request arrives or is parsed, and
// a request over a cap behind a wrong secret is refused too.
TEST_F(TcpCommandServerTest, TheSecretIsCheckedBeforeTheRestOfTheRequestIsRead)
{
    m_server.SetIdleTimeout(60000);
    m_server.SetSharedSecret(QStringLiteral("s3cr&t"));
    QByteArray many;
    for (int i = 0; i < 1000; ++i)
        many += "<Command ID=\"Nope\"/>";
    for (const QByteArray &start : {QByteArray("<KXServerCommands Secret=\"wrong\">") + many,
                                    QByteArray("<KXServerCommands>") + many}) {
        Client client;
        ASSERT_TRUE(client.Connect(m_server.ListenPort()));
        // The end of the request never comes.
        EXPECT_EQ(Exchange({start}, 1, &client), TcpCommandServer::AccessDenied());
        EXPECT_TRUE(Pump([&client] { return client.Socket.state() == QAbstractSocket::UnconnectedState; }));
    }
    EXPECT_EQ(m_server.PendingBytes(), 0);
    // With the secret, the request runs once it is whole.
    QByteArray request = "<KXServerCommands Secret=\"s3cr&amp;t\"><Command ID=\"CloseProject\"/>";
    const qsizetype done = Done.size();
    m_client.Socket.write(request);
    EXPECT_TRUE(Pump([&] { return m_server.PendingBytes() == request.size(); }));
    EXPECT_EQ(Done.size(), done);
    XmlDocument reply;
    ASSERT_TRUE(reply.Parse(Exchange({"</KXServerCommands>"})));
    EXPECT_EQ(Read(Commands(reply)[0]).Status, "OK");
}

namespace {

// A request of the commands, each "<Command ID='Nope'" with the attributes.
QByteArray RequestOf(int commands, int attributesEach)
{
    QByteArray bytes = "<?xml version=\"1.0\"?><KXServerCommands>";
    for (int c = 0; c < commands; ++c) {
        bytes += "<Command ID=\"Nope\"";
        for (int a = 1; a < attributesEach; ++a)
            bytes += " a" + QByteArray::number(a) + "=\"" + QByteArray::number(a) + "\"";
        bytes += "/>";
    }
    return bytes + "</KXServerCommands>";
}

} // namespace

// A request over a cap is refused while it comes in, before any of it is
// parsed, with a reply that names the cap; another client is answered
// meanwhile. A request of one command with 40,000 attributes is refused in
// well under half a second.
TEST_F(TcpCommandServerTest, ARequestOverACapIsRefusedAtOnceAndOthersAreAnsweredMeanwhile)
{
    TestLanguages texts;
    texts.Add(QStringLiteral("Magyar"), true, true,
              {{"IDS_SERVERCAPNODES", "nodes at most %d"},
               {"IDS_SERVERCAPATTRIBUTES", "attributes at most %d"},
               {"IDS_SERVERCAPELEMENTATTRIBUTES", "attributes of an element at most %d"},
               {"IDS_SERVERCAPDEPTH", "depth at most %d"}});
    texts.Install();
    const TcpRequestRules &rules = m_server.Rules();
    QByteArray deep = "<KXServerCommands>";
    for (int i = 1; i < rules.MaxDepth + 1; ++i)
        deep += "<a>";
    struct Case {
        const char *Name;
        QByteArray Bytes;
        QString Said;
    };
    const QList<Case> cases = {
        {"40,000 attributes on one command", RequestOf(1, 40000),
         QStringLiteral("attributes of an element at most %1").arg(rules.MaxElementAttributes)},
        {"40,000 attributes over 4,000 commands", RequestOf(4000, 10),
         QStringLiteral("attributes at most %1").arg(rules.MaxAttributes)},
        {"nodes", RequestOf(int(rules.MaxNodes) + 1, 1), QStringLiteral("nodes at most %1").arg(rules.MaxNodes)},
        {"depth", deep, QStringLiteral("depth at most %1").arg(rules.MaxDepth)},
    };
    EXPECT_GT(cases[0].Bytes.size(), 500000);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        Client heavy;
        ASSERT_TRUE(heavy.Connect(m_server.ListenPort()));
        const qsizetype received = m_client.Received.size();
        QElapsedTimer timer;
        timer.start();
        heavy.Socket.write(c.Bytes);
        m_client.Socket.write(Request(QStringLiteral("<Command ID=\"Nope\"/>")));
        ASSERT_TRUE(Pump([&] {
            return heavy.Socket.state() == QAbstractSocket::UnconnectedState &&
                   FindRequestEnd(QByteArrayView(m_client.Received).sliced(received)).Result == TcpRequestFrame::Complete;
        }, 5000));
        EXPECT_LT(timer.elapsed(), 500);
        XmlDocument refusal;
        ASSERT_TRUE(refusal.Parse(heavy.Received)) << heavy.Received.left(300).toStdString();
        EXPECT_EQ(refusal.DocumentElement().Attribute(QStringLiteral("Status")), "Error");
        const Answer said = Read(refusal.DocumentElement());
        EXPECT_EQ(said.Errors, QStringList({c.Said}));
        XmlDocument other;
        ASSERT_TRUE(other.Parse(m_client.Received.mid(received)));
        EXPECT_EQ(Read(Commands(other)[0]).Status, "Error");
    }
    // Up to the caps a request runs: as many commands as nodes allow, each
    // with as many attributes as it may hold.
    const QByteArray largest = RequestOf(int(rules.MaxAttributes / rules.MaxElementAttributes), int(rules.MaxElementAttributes));
    XmlDocument reply;
    ASSERT_TRUE(reply.Parse(Exchange({largest})));
    EXPECT_EQ(Commands(reply).size(), rules.MaxAttributes / rules.MaxElementAttributes);
}

// The rules as the bytes come: each cap at its value and one over, and the
// root's name told from its first bytes.
TEST(TcpRequestFrame, TheRulesHoldTheBytesAsTheyCome)
{
    TcpRequestRules rules;
    rules.MaxNodes = 4;
    rules.MaxAttributes = 4;
    rules.MaxElementAttributes = 2;
    rules.MaxDepth = 3;
    using F = TcpRequestFrame;
    struct Case {
        const char *Bytes;
        F::State State;
        F::Cap Over = F::Cap::None;
    };
    const Case cases[] = {
        {"<KXServerCommands><a/><b/><c/></KXServerCommands>", F::Complete},
        {"<KXServerCommands><a/><b/><c/><d/></KXServerCommands>", F::OverCap, F::Cap::Nodes},
        {"<KXServerCommands><!--1--><?p 2?><a/></KXServerCommands>", F::Complete},
        {"<KXServerCommands><!--1--><?p 2?><a/><!--", F::Incomplete},
        {"<KXServerCommands><!--1--><?p 2?><a/><!--4-->", F::OverCap, F::Cap::Nodes},
        {"<KXServerCommands a='1' b='2'><c d='=' e='4'/></KXServerCommands>", F::Complete},
        {"<KXServerCommands a='1' b='2'><c d='3' e='4'/><f g='5'", F::OverCap, F::Cap::Attributes},
        // One over on an element is told before its tag has ended.
        {"<KXServerCommands a='1' b='2' c='3'", F::OverCap, F::Cap::ElementAttributes},
        {"<KXServerCommands><a><b/></a></KXServerCommands>", F::Complete},
        {"<KXServerCommands><a><b>", F::Incomplete},
        {"<KXServerCommands><a><b><c>", F::OverCap, F::Cap::Depth},
        {"  <KXServer", F::Incomplete},
        {"<KXServerCommands", F::Incomplete},
        {"<KXSe_", F::Foreign},
        {"<KXServerCommandsX", F::Foreign},
        {"<KXServerCommand ", F::Foreign},
        {"<kx", F::Foreign},
        {"P", F::Foreign},
        {"<?xml version='1.0'?> x", F::Foreign},
        {"<!DOCTYPE", F::Incomplete},
        // Inside the root the document's own faults are Broken as before.
        {"<KXServerCommands></a>", F::Broken},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Bytes);
        const F frame = FindRequestEnd(QByteArrayView(c.Bytes), nullptr, &rules);
        EXPECT_EQ(frame.Result, c.State);
        EXPECT_EQ(frame.Over, c.Over);
    }
    // Without rules every root is a document's.
    EXPECT_EQ(FindRequestEnd(QByteArrayView("<a b='1' c='2' d='3'/>")).Result, F::Complete);
    // The root's tag is known once it is whole, across calls.
    TcpRequestScan scan;
    QByteArray bytes = " <KXServerCommands Secret='x'";
    EXPECT_EQ(FindRequestEnd(bytes, &scan, &rules).RootTagEnd, 0);
    bytes += "><a/>";
    const F frame = FindRequestEnd(bytes, &scan, &rules);
    EXPECT_EQ(frame.Result, F::Incomplete);
    EXPECT_EQ(bytes.mid(frame.RootTagStart, frame.RootTagEnd - frame.RootTagStart), "<KXServerCommands Secret='x'>");
}

TEST(TcpRequestFrame, EndOfTheFirstDocument)
{
    struct Case {
        const char *Bytes;
        TcpRequestFrame::State State;
        qsizetype Length; // -1: all of the bytes
    };
    const Case cases[] = {
        {"<a/>", TcpRequestFrame::Complete, 4},
        {"<a/>  <b/>", TcpRequestFrame::Complete, 4},
        {"<?xml version=\"1.0\"?>\n<a x='1'>t</a>", TcpRequestFrame::Complete, -1},
        {"\xEF\xBB\xBF<a/>", TcpRequestFrame::Complete, 7},
        {"\xEF\xBB", TcpRequestFrame::Incomplete, 0},
        {"<a><!-- </a> --></a>", TcpRequestFrame::Complete, -1},
        {"<a><![CDATA[</a>]]></a>", TcpRequestFrame::Complete, -1},
        {"<a x='>' y=\"/>\"/>", TcpRequestFrame::Complete, -1},
        {"<a><b/><b></b ></a>", TcpRequestFrame::Complete, -1},
        {"<!DOCTYPE a [<!ELEMENT a ANY>]><a/>", TcpRequestFrame::Complete, -1},
        // What follows the root: comments and instructions that are there,
        // not the next document's declaration.
        {"<a/><!-- tail --><?pi x?>", TcpRequestFrame::Complete, -1},
        {"<a/> <!-- tail", TcpRequestFrame::Complete, 4},
        {"<a/><?xml version='1.0'?><b/>", TcpRequestFrame::Complete, 4},
        {"<", TcpRequestFrame::Incomplete, 0},
        {"<a", TcpRequestFrame::Incomplete, 0},
        {"<a><!-", TcpRequestFrame::Incomplete, 0},
        {"<a x=\"</a>\"", TcpRequestFrame::Incomplete, 0},
        {"<a><b></a>", TcpRequestFrame::Broken, -1},
        {"</a>", TcpRequestFrame::Broken, -1},
        {"hello", TcpRequestFrame::Broken, -1},
        {"<1a/>", TcpRequestFrame::Broken, -1},
        {"<![CDATA[x]]><a/>", TcpRequestFrame::Broken, -1},
    };
    for (const Case &c : cases) {
        const QByteArrayView bytes(c.Bytes);
        const TcpRequestFrame frame = FindRequestEnd(bytes);
        EXPECT_EQ(frame.Result, c.State) << c.Bytes;
        EXPECT_EQ(frame.Length, c.Length < 0 ? bytes.size() : c.Length) << c.Bytes;
    }

    // Reading on where the last call stopped.
    TcpRequestScan scan;
    QByteArray bytes = "<KXServerCommands><Command ID=\"x\"";
    EXPECT_EQ(FindRequestEnd(bytes, &scan).Result, TcpRequestFrame::Incomplete);
    EXPECT_EQ(scan.Position, qsizetype(18));
    EXPECT_EQ(scan.Open, QList<QByteArray>({"KXServerCommands"}));
    bytes += "/></KXServerCommands>";
    const TcpRequestFrame frame = FindRequestEnd(bytes, &scan);
    EXPECT_EQ(frame.Result, TcpRequestFrame::Complete);
    EXPECT_EQ(frame.Length, bytes.size());
    EXPECT_EQ(scan.Position, 0);
}

// ---------------------------------------------------------------------------
// The main window's server

namespace {

class TcpServerInstallTest : public AutomationTest {
protected:
    void TearDown() override { SetProjectRecordWriters({}); }

    // Sends a request and gives the reply.
    static QByteArray Ask(Client &client, const QByteArray &request)
    {
        client.Socket.write(request);
        Pump([&client] { return FindRequestEnd(client.Received).Result == TcpRequestFrame::Complete; });
        return client.Received;
    }
};

} // namespace

TEST_F(TcpServerInstallTest, MainWindowServesOnTheLoopbackWhileItLives)
{
    InstallAutomation();
    ASSERT_TRUE(CurrentShellServices().StartTcpServer);
    const quint16 port = FreePort();
    ASSERT_NE(port, 0);
    {
        TMainForm form;
        CurrentShellServices().StartTcpServer(form, port);
        EXPECT_TRUE(m_prompts.Messages.isEmpty());
        Client client;
        ASSERT_TRUE(client.Connect(port));
        // The window has no project open.
        const QByteArray reply =
            Ask(client, Request(QStringLiteral("<Command ID=\"WriteResults\" Data=\"%1\"/>").arg(Path(QStringLiteral("r.xml")))));
        XmlDocument document;
        ASSERT_TRUE(document.Parse(reply)) << reply.toStdString();
        const Answer answer = Read(document.DocumentElement().FirstChildElement());
        EXPECT_EQ(answer.Status, "Error");
        EXPECT_EQ(answer.Errors, QStringList({"Not opened project!"}));
    }
    Client after;
    EXPECT_FALSE(after.Connect(port));
}

// Why the server does not listen is told in the language's words, never
// in the system's English ones (which go to the log).
TEST_F(TcpServerInstallTest, APortInUseIsToldInTheLanguagesWords)
{
    InstallAutomation();
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    const quint16 port = other.serverPort();
    TMainForm form;
    form.TheProgramOptions = std::make_unique<TProgramOptions>();
    CurrentShellServices().StartTcpServer(form, port);
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    EXPECT_EQ(m_prompts.Messages[0].Text,
              QStringLiteral("IDS_SERVERLISTENERROR127.0.0.1:%1 - IDS_SERVERPORTINUSE").arg(port));
    // The texts exist in both languages.
    for (const char *file : {"Magyar.xml", "English.xml"}) {
        QFile language(QStringLiteral(KV_RESOURCES "/languages/") + QString::fromLatin1(file));
        ASSERT_TRUE(language.open(QIODevice::ReadOnly)) << file;
        const QByteArray text = language.readAll();
        for (const char *key : {"IDS_SERVERPORTINUSE", "IDS_SERVERBADADDRESS", "IDS_SERVERNOACCESS",
                                "IDS_SERVERADDRESSNOTHERE", "IDS_SERVERLISTENFAILED", "IDS_SERVERNOSECRET",
                                "IDS_DDESERVERINUSE", "IDS_DDENAMESERVICEERROR"})
            EXPECT_TRUE(text.contains(QByteArray("<item id=\"") + key + "\" value=\"")) << file << " " << key;
    }
}

TEST_F(TcpServerInstallTest, TheSettingNamesAnotherAddress)
{
    {
        TProgramOptions options;
        EXPECT_TRUE(options.ServerAddress.isEmpty());
        options.ServerAddress = QStringLiteral("127.0.0.2");
        options.SaveToRegistry();
    }
    InstallAutomation();
    const quint16 port = FreePort();
    {
        TMainForm form;
        form.TheProgramOptions = std::make_unique<TProgramOptions>();
        EXPECT_EQ(form.TheProgramOptions->ServerAddress, "127.0.0.2");
        CurrentShellServices().StartTcpServer(form, port);
        Client there;
        EXPECT_TRUE(there.Connect(port, QHostAddress(QStringLiteral("127.0.0.2"))));
        Client notHere;
        EXPECT_FALSE(notHere.Connect(port));

        // An address that is none: the user is told, nothing listens.
        form.TheProgramOptions->ServerAddress = QStringLiteral("not an address");
        CurrentShellServices().StartTcpServer(form, port);
        ASSERT_EQ(m_prompts.Messages.size(), 1);
        EXPECT_EQ(m_prompts.Messages[0].Text,
                  QStringLiteral("IDS_SERVERLISTENERRORnot an address:%1 - IDS_SERVERBADADDRESS").arg(port));
        Client none;
        EXPECT_FALSE(none.Connect(port, QHostAddress(QStringLiteral("127.0.0.2"))));
    }
}

TEST_F(TcpServerInstallTest, HeadlessWithAnotherInstanceHoldingTheDdeNameTheServerStillAnswers)
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("runtime"))));
    qputenv("XDG_RUNTIME_DIR", Path(QStringLiteral("runtime")).toUtf8());
    QStringList logged;
    DebugHooks hooks;
    hooks.WriteLog = [&logged](const QString &line, const QString &) { logged << line; };
    SetDebugHooks(hooks);
    {
        // The other instance.
        class Idle : public DdeHandler {
        public:
            bool Connect(const QString &, const QString &) override { return true; }
            std::optional<QByteArray> Request(const QString &, const QString &) override { return std::nullopt; }
            DdeAck Execute(const QString &, const QByteArray &) override { return DdeAck::NotProcessed; }
            DdeAck Poke(const QString &, const QString &, const QByteArray &) override { return DdeAck::NotProcessed; }
        } handler;
        DdeServer other(handler);
        ASSERT_TRUE(other.Listen(DdeServer::DefaultSocketName(QStringLiteral("Kalvend32"))));

        // The program's own prompts, on a platform without a display.
        QtPromptService qtPrompts;
        ScopedPromptService installed(&qtPrompts);
        ASSERT_FALSE(QtPromptService::HasDisplay());
        InstallAutomation();
        const quint16 port = FreePort();
        TMainForm form;
        CurrentShellServices().StartTcpServer(form, port);
        CurrentShellServices().CreateDdeEngine(form);
        EXPECT_TRUE(std::any_of(logged.begin(), logged.end(),
                                [](const QString &l) { return l.contains(QStringLiteral("IDS_DDESERVERINUSE")); }));
        EXPECT_TRUE(m_prompts.Messages.isEmpty());

        Client client;
        ASSERT_TRUE(client.Connect(port));
        XmlDocument document;
        const QByteArray reply = Ask(client, Request(QStringLiteral("<Command ID=\"OpenProject\" Data=\"%1\"/>")
                                                         .arg(Path(QStringLiteral("none.kxp")))));
        ASSERT_TRUE(document.Parse(reply)) << reply.toStdString();
        const Answer answer = Read(document.DocumentElement().FirstChildElement());
        EXPECT_EQ(answer.Status, "Error");
        ASSERT_EQ(answer.Errors.size(), 1);
        EXPECT_TRUE(answer.Errors[0].startsWith("IDS_FILEOPENERROR")) << answer.Errors[0].toStdString();
    }
    SetDebugHooks({});
    if (runtime.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", runtime);
}

TEST_F(TcpServerInstallTest, AnAddressOtherMachinesReachNeedsTheSharedSecret)
{
    SecretStore::SetBackend(SecretStore::Backend::FileOnly);
    SecretStore::SetFolder(Path(QStringLiteral("secrets")));
    InstallAutomation();
    const quint16 port = FreePort();
    {
        TMainForm form;
        form.TheProgramOptions = std::make_unique<TProgramOptions>();
        // A documentation address: with no secret set nothing listens there.
        form.TheProgramOptions->ServerAddress = QStringLiteral("192.0.2.1");
        EXPECT_TRUE(ReadTcpServerSecret().isEmpty());
        CurrentShellServices().StartTcpServer(form, port);
        ASSERT_EQ(m_prompts.Messages.size(), 1);
        EXPECT_TRUE(m_prompts.Messages[0].Text.endsWith(TcpServerSecretMissing()));
        EXPECT_EQ(TcpServerSecretMissing(), QStringLiteral("IDS_SERVERNOSECRET")) << "the language's text";
        Client refused;
        EXPECT_FALSE(refused.Connect(port));

        // The loopback needs none, and the stored secret is the one read.
        ASSERT_TRUE(WriteTcpServerSecret(QStringLiteral("shared")));
        EXPECT_EQ(ReadTcpServerSecret(), "shared");
        form.TheProgramOptions->ServerAddress = QStringLiteral("127.0.0.1");
        CurrentShellServices().StartTcpServer(form, port);
        EXPECT_EQ(m_prompts.Messages.size(), 1);
        Client client;
        ASSERT_TRUE(client.Connect(port));
        XmlDocument document;
        ASSERT_TRUE(document.Parse(Ask(client, Request(QStringLiteral("<Command ID=\"Nope\"/>")))));
    }
    SecretStore::SetFolder(QString());
    SecretStore::SetBackend(SecretStore::Backend::Automatic);
}

TEST_F(TcpServerInstallTest, OpeningAFileThatIsNoProjectWritesNothingBesideIt)
{
    const QString folder = Path(QStringLiteral("files"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString text = folder + QStringLiteral("/notes.txt");
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a project, but long enough to hold a header of one");
    }
    const QString missing = folder + QStringLiteral("/missing.kxp");
    const auto entries = [&folder] {
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden);
    };
    const QStringList before = entries();
    InstallAutomation();
    const quint16 port = FreePort();
    {
        TMainForm form;
        CurrentShellServices().StartTcpServer(form, port);
        Client client;
        ASSERT_TRUE(client.Connect(port));
        const QByteArray reply = Ask(client, Request(QStringLiteral("<Command ID=\"OpenProject\" Data=\"%1\"/>"
                                                                    "<Command ID=\"OpenProject\" Data=\"%2\"/>"
                                                                    "<Command ID=\"OpenProject\" Data=\"%3\"/>")
                                                         .arg(text, missing, folder)));
        XmlDocument document;
        ASSERT_TRUE(document.Parse(reply)) << reply.toStdString();
        QList<Answer> answers;
        for (const XmlNode &command : document.DocumentElement().ChildElements())
            answers << Read(command);
        ASSERT_EQ(answers.size(), 3);
        EXPECT_EQ(answers[0].Errors, QStringList({"IDS_PROJEKTTYPEERROR " + text}));
        EXPECT_TRUE(answers[1].Errors.value(0).startsWith("IDS_FILEOPENERROR" + missing + ": "));
        EXPECT_TRUE(answers[2].Errors.value(0).startsWith("IDS_FILEOPENERROR" + folder + ": "));
        for (const Answer &a : answers) {
            EXPECT_EQ(a.Status, "Error");
            EXPECT_EQ(a.Errors.size(), 1);
        }
        EXPECT_FALSE(form.ProjectOpen);

        EXPECT_TRUE(m_prompts.Messages.isEmpty());
    }
    EXPECT_EQ(entries(), before);
    EXPECT_EQ(FileBytes(text), "not a project, but long enough to hold a header of one");
}

#include "app/automation/AutomationInstall.h"
#include "core/Stream.h"
#include "devicedb/core/DeviceDBHierarchy.h"
#include "devicedb/core/DeviceDBTypes.h"
#include "devicedb/items/DeviceDBCatalogue.h"
#include "devicedb/items/DeviceDBRecordCheck.h"
#include "storage/DeviceDBStore.h"

namespace {

TEST_F(TcpCommandServerTest, DeviceDatabaseCommandsAnswerFromTheStarterCatalogue)
{
    QTemporaryDir folder;
    auto store = std::make_shared<TDeviceDataModuleForm>(nullptr, folder.path() + QLatin1Char('/'),
                                                         QStringLiteral("Kalvend32.kxd"));
    const CatalogueLoadResult loaded =
        LoadCatalogueSources(*store, {QStringLiteral(KV_RESOURCES "/devicedb/StarterCatalogue.xml")});
    ASSERT_TRUE(loaded.Ok()) << qPrintable(loaded.Problems.join(QLatin1Char('\n')));
    Program().DeviceDatabase = store;
    InstallDeviceDBServerServices();

    const auto names = [](const XmlNode &result) {
        QStringList list;
        for (const XmlNode &item : result.ChildElements())
            list << item.Attribute(QStringLiteral("ItemName"));
        return list;
    };
    XmlDocument reply = Reply(Request(QStringLiteral(
        "<Command ID=\"GetDBItems\" Data=\"Tube\"/><Command ID=\"GetDBItems\" Data=\"Valve\"/>"
        "<Command ID=\"GetDBItems\" Data=\"Resist\"/>"
        "<Command ID=\"GetRadiatorSubtypes\" Data=\"Lapradiátor acél\"/>"
        "<Command ID=\"SelectRadiator\" Data=\"Lapradiátor acél\" Power=\"1000\" ForwardTemp=\"75\" "
        "BackwardTemp=\"65\" RoomTemp=\"20\"/>"
        "<Command ID=\"SelectRadiator\" Data=\"Lapradiátor acél\" Power=\"0\"/>"
        "<Command ID=\"SelectRadiator\" Data=\"nincs ilyen\" Power=\"800\"/>")));
    const QList<XmlNode> commands = reply.DocumentElement().ChildElements();
    ASSERT_EQ(commands.size(), 7);
    EXPECT_EQ(names(Read(commands[0]).Result),
              (QStringList{QStringLiteral("Acélcső EN 10255 közepes"), QStringLiteral("Rézcső EN 1057"),
                           QStringLiteral("PE-X cső SDR 11"), QStringLiteral("Többrétegű cső PE-RT/Al/PE-RT"),
                           QStringLiteral("Többrétegű cső PE-RT/Al/PE-RT, vastagabb falú")}));
    EXPECT_EQ(names(Read(commands[1]).Result),
              (QStringList{QStringLiteral("Gömbcsap, teljes átömlésű"),
                           QStringLiteral("Termosztatikus szelep, előbeállítható"),
                           QStringLiteral("Visszatérő csavarzat, szabályozható"),
                           QStringLiteral("Beszabályozó szelep, kettős szabályozású")}));
    // A kind the catalogue holds nothing of answers its list, not an error.
    EXPECT_NE(Read(commands[2]).Status, QStringLiteral("Error"));
    EXPECT_FALSE(Read(commands[2]).Result.IsNull());
    XmlDocument tanks = Reply(Request(QStringLiteral("<Command ID=\"GetDBItems\" Data=\"Tank\"/>")));
    ASSERT_EQ(tanks.DocumentElement().ChildElements().size(), 1);
    EXPECT_EQ(names(Read(tanks.DocumentElement().ChildElements()[0]).Result),
              QStringList{QString::fromUtf8("Zárt tágulási tartály")});
    const XmlNode axes = Read(commands[3]).Result;
    ASSERT_EQ(axes.ChildElements().size(), 3);
    EXPECT_EQ(axes.ChildElements()[2].Attribute(QStringLiteral("Type")), QStringLiteral("Length"));
    EXPECT_EQ(axes.ChildElements()[2].ChildElements().size(), 9);
    // 551 W/m at 75/65/20: 1800 mm give 992 W, the nearest to 1000 W.
    const XmlNode chosen = Read(commands[4]).Result;
    EXPECT_EQ(chosen.Attribute(QStringLiteral("Type")), QStringLiteral("11/300/1800"));
    EXPECT_EQ(chosen.Attribute(QStringLiteral("Power")), QStringLiteral("992"));
    EXPECT_EQ(chosen.Attribute(QStringLiteral("Length")), QStringLiteral("1800"));
    EXPECT_EQ(chosen.Attribute(QStringLiteral("Height")), QStringLiteral("300"));
    EXPECT_TRUE(Read(commands[5]).Result.IsNull());
    EXPECT_NE(Read(commands[5]).Status, QStringLiteral("Error"));
    EXPECT_EQ(Read(commands[6]).Status, QStringLiteral("Error"));
}

TEST_F(TcpCommandServerTest, AnEmptyDeviceDatabaseAnswersEmptyListsNotReadErrors)
{
    QTemporaryDir folder;
    Program().DeviceDatabase = std::make_shared<TDeviceDataModuleForm>(
        nullptr, folder.path() + QLatin1Char('/'), QStringLiteral("Kalvend32.kxd"));
    InstallDeviceDBServerServices();
    XmlDocument reply = Reply(Request(QStringLiteral(
        "<Command ID=\"GetDBItems\" Data=\"Tube\"/><Command ID=\"GetDBItems\" Data=\"Radiator\"/>"
        "<Command ID=\"GetDBItems\" Data=\"Pipe\"/>")));
    const QList<XmlNode> commands = reply.DocumentElement().ChildElements();
    ASSERT_EQ(commands.size(), 3);
    for (int i : {0, 1}) {
        const Answer answer = Read(commands[i]);
        EXPECT_NE(answer.Status, QStringLiteral("Error")) << i;
        EXPECT_TRUE(answer.Errors.isEmpty()) << i;
        ASSERT_FALSE(answer.Result.IsNull()) << i;
        EXPECT_TRUE(answer.Result.ChildElements().isEmpty()) << i;
    }
    // A name that is no kind still is one.
    EXPECT_EQ(Read(commands[2]).Errors, QStringList({"DB read error!"}));
}

// Bytes put into the pipes' list of the device database: GetDBItems answers
// "Error" with the pipes it can still give, each with its own path, and
// says where the list stopped and which pipes it lacks, by name. A
// database whose directory is damaged says so, with the file and the
// offset, instead of a bare read error.
TEST_F(TcpCommandServerTest, GetDBItemsNamesWhatADamagedDeviceDatabaseLacks)
{
    ASSERT_TRUE(SelectEnglishUserInterface(true));
    QTemporaryDir folder;
    const QString file = folder.path() + QStringLiteral("/Kalvend32.kxd");
    QStringList pipes;
    QStringList pipePaths;
    QByteArray good;
    {
        TDeviceDataModuleForm store(nullptr, folder.path() + QLatin1Char('/'), QStringLiteral("Kalvend32.kxd"));
        const CatalogueLoadResult loaded =
            LoadCatalogueSources(store, {QStringLiteral(KV_RESOURCES "/devicedb/StarterCatalogue.xml")});
        ASSERT_TRUE(loaded.Ok()) << qPrintable(loaded.Problems.join(QLatin1Char('\n')));
        DeviceDBHierarchy list;
        list.SetType(DeviceDBType::Tube);
        list.Load(store);
        ASSERT_GE(list.Count(), 3);
        pipes = list.Names();
        pipePaths = list.Paths();
        const qint16 type = qint16(DeviceDBType::Tube | DeviceDBHierarchy::HierarchyBit);
        ASSERT_TRUE(store.FindItem(type, QStringLiteral("Hierarchy")));
        MyMemoryStream bytes;
        store.ReadCurrentItem(bytes);
        good = bytes.Data();
        const QDate date = store.GetCurrentDate();
        // Four bytes into the second pipe's name.
        const int second = 2 + 2 + int(pipes[0].toUtf8().size()) + 1 + 2 + int(pipePaths[0].toUtf8().size()) + 1 + 2
                           + (date.day() == 4 ? 2 : 0);
        QByteArray damaged = good;
        damaged.insert(second + 3, "\x11\x22\x33\x44", 4);
        MyMemoryStream out;
        out.Write(damaged.constData(), damaged.size());
        out.SetPosition(0);
        store.WriteCurrentItem(out);
        store.SetCurrentDate(date);
        ASSERT_TRUE(store.Save());
    }
    Program().DeviceDatabase =
        std::make_shared<TDeviceDataModuleForm>(nullptr, folder.path() + QLatin1Char('/'), QStringLiteral("Kalvend32.kxd"));
    InstallDeviceDBServerServices();
    XmlDocument reply = Reply(Request(QStringLiteral("<Command ID=\"GetDBItems\" Data=\"Tube\"/>")));
    ASSERT_EQ(reply.DocumentElement().ChildElements().size(), 1);
    const Answer answer = Read(reply.DocumentElement().ChildElements()[0]);
    EXPECT_EQ(answer.Status, QStringLiteral("Error"));
    QStringList listed;
    for (const XmlNode &item : answer.Result.ChildElements()) {
        const qsizetype k = pipes.indexOf(item.Attribute(QStringLiteral("ItemName")));
        ASSERT_GE(k, 0);
        EXPECT_EQ(item.Attribute(QStringLiteral("ItemPath")), pipePaths[k]);
        listed << pipes[k];
    }
    ASSERT_EQ(answer.Errors.size(), 2) << qPrintable(answer.Errors.join(QLatin1Char('\n')));
    EXPECT_TRUE(answer.Errors[0].contains(QStringLiteral("\"Hierarchy\""))) << qPrintable(answer.Errors[0]);
    EXPECT_TRUE(answer.Errors[0].contains(file)) << qPrintable(answer.Errors[0]);
    for (const QString &pipe : pipes)
        EXPECT_TRUE(listed.contains(pipe) || answer.Errors[1].contains(pipe)) << qPrintable(pipe);
    EXPECT_LT(listed.size(), pipes.size());

    // The directory damaged: said with the file and the offset.
    Program().DeviceDatabase.reset();
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(16));
        const char far[4] = {char(0xFF), char(0xFF), char(0xFF), char(0x7F)};
        ASSERT_EQ(f.write(far, 4), 4);
    }
    ScriptedPrompts quiet;
    Program().DeviceDatabase =
        std::make_shared<TDeviceDataModuleForm>(nullptr, folder.path() + QLatin1Char('/'), QStringLiteral("Kalvend32.kxd"));
    ASSERT_TRUE(Program().DeviceDatabase->IsReadOnly());
    reply = Reply(Request(QStringLiteral("<Command ID=\"GetDBItems\" Data=\"Tube\"/>")));
    const Answer refused = Read(reply.DocumentElement().ChildElements()[0]);
    EXPECT_EQ(refused.Status, QStringLiteral("Error"));
    ASSERT_EQ(refused.Errors.size(), 1);
    EXPECT_EQ(refused.Errors[0], Program().DeviceDatabase->RefusalText());
    EXPECT_TRUE(refused.Errors[0].contains(QDir::toNativeSeparators(file)));
    EXPECT_TRUE(refused.Errors[0].endsWith(QStringLiteral("\n2147483647")));
}

// A device database with a damaged item, told in a box when it opened: the
// first command of a connection that reads the database (here GetDBItems)
// carries the box's words as an ErrorItem, and answers "Error" as a command
// that had to tell something; the connection's next command does not say
// it again, another connection's first one does.
TEST_F(TcpCommandServerTest, TheFirstCommandThatReadsADamagedDeviceDatabaseTellsTheDamage)
{
    ASSERT_TRUE(SelectEnglishUserInterface(true));
    QTemporaryDir folder;
    const QString pipe = WriteDeviceDatabaseWithACutPipe(folder.path(), QStringLiteral("Kalvend32.kxd"));
    ASSERT_FALSE(pipe.isEmpty());
    QString box;
    {
        ScriptedPrompts opening;
        Program().DeviceDatabase = std::make_shared<TDeviceDataModuleForm>(nullptr, folder.path() + QLatin1Char('/'),
                                                                           QStringLiteral("Kalvend32.kxd"));
        CheckAndMarkDeviceDBRecords(*Program().DeviceDatabase);
        ASSERT_EQ(opening.Messages.size(), 1);
        box = opening.Messages[0].Text;
    }
    ASSERT_TRUE(box.contains(pipe)) << qPrintable(box);
    InstallDeviceDBServerServices();
    const QByteArray twice = Request(QStringLiteral("<Command ID=\"GetDBItems\" Data=\"Tube\"/>"
                                                    "<Command ID=\"GetDBItems\" Data=\"Tube\"/>"));
    XmlDocument reply = Reply(twice);
    QList<XmlNode> commands = Commands(reply);
    ASSERT_EQ(commands.size(), 2);
    const Answer first = Read(commands[0]);
    EXPECT_EQ(first.Errors, QStringList{box});
    EXPECT_EQ(first.Status, QStringLiteral("Error"));
    // The list itself is given, the damaged pipe with it.
    ASSERT_FALSE(first.Result.IsNull());
    QStringList listed;
    for (const XmlNode &item : first.Result.ChildElements())
        listed << item.Attribute(QStringLiteral("ItemName"));
    EXPECT_TRUE(listed.contains(pipe));
    const Answer second = Read(commands[1]);
    EXPECT_TRUE(second.Errors.isEmpty()) << qPrintable(second.Errors.join(QLatin1Char('\n')));
    EXPECT_NE(second.Status, QStringLiteral("Error"));

    Client other;
    ASSERT_TRUE(other.Connect(m_server.ListenPort()));
    XmlDocument otherReply;
    ASSERT_TRUE(otherReply.Parse(Exchange({Request(QStringLiteral("<Command ID=\"GetDBItems\" Data=\"Tube\"/>"))}, 1,
                                          &other)));
    ASSERT_EQ(Commands(otherReply).size(), 1);
    EXPECT_EQ(Read(Commands(otherReply)[0]).Errors, QStringList{box});
}

} // namespace

// A FIFO (directly or through a link), a device and a folder named in a
// command are refused at once with their name, and the next client is
// served: nothing the server opens can block it or be read without end.
TEST_F(TcpCommandServerTest, NamesThatAreNoRegularFilesAreRefusedAtOnce)
{
    const QString fifo = Path(QStringLiteral("pipe.xml"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString link = Path(QStringLiteral("pipe-link.xml"));
    ASSERT_TRUE(QFile::link(fifo, link));
    const QString folder = Path(QStringLiteral("folder.xml"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QStringList names = {fifo, link, QStringLiteral("/dev/zero"), folder};

    m_host.Create(QStringLiteral("open.kxp"));
    for (const char *command : {"ReadgbXML", "ReadDefaults", "ReadProjectOptions", "OpenProject"}) {
        for (const QString &name : names) {
            SCOPED_TRACE(std::string(command) + " " + name.toStdString());
            if (!m_host.Project())
                m_host.Create(QStringLiteral("open.kxp"));
            QElapsedTimer clock;
            clock.start();
            const QList<Answer> answers =
                Run(QStringLiteral("<Command ID=\"%1\" Data=\"%2\"/>").arg(QLatin1String(command), name));
            EXPECT_LT(clock.elapsed(), 1000);
            ASSERT_EQ(answers.size(), 1);
            EXPECT_EQ(answers[0].Status, "Error");
            ASSERT_EQ(answers[0].Errors.size(), 1) << answers[0].Errors.join(QLatin1Char('|')).toStdString();
            // A project is not even opened through a link (it would be
            // saved through it).
            const bool linkedProject = QLatin1String(command) == QLatin1String("OpenProject") && name == link;
            EXPECT_TRUE(answers[0].Errors[0].startsWith(
                (linkedProject ? QStringLiteral("IDS_SERVERWRITELINK") : QStringLiteral("IDS_FILEOPENERROR")) + name))
                << answers[0].Errors[0].toStdString();

            Client next;
            ASSERT_TRUE(next.Connect(m_server.ListenPort()));
            XmlDocument other;
            ASSERT_TRUE(other.Parse(Exchange({Request(QStringLiteral("<Command ID=\"Nope\"/>"))}, 1, &next)));
            EXPECT_EQ(Read(Commands(other)[0]).Status, "Error");
        }
    }
    // Nor is a result written into a FIFO, a device or a folder.
    m_host.Create(QStringLiteral("results.kxp"));
    for (const QString &name : {fifo, QStringLiteral("/dev/zero"), folder}) {
        SCOPED_TRACE(name.toStdString());
        const QList<Answer> answers = Run(QStringLiteral("<Command ID=\"WriteResults\" Data=\"%1\"/>").arg(name));
        ASSERT_EQ(answers.size(), 1);
        EXPECT_EQ(answers[0].Status, "Error");
        EXPECT_EQ(answers[0].Errors, QStringList({TcpCommandServer::NotResultsFile() + name}));
    }
    EXPECT_TRUE(QFileInfo(fifo).exists());
    EXPECT_FALSE(QFileInfo(fifo).isFile());
}

// A file larger than the cap is not read, and the reply says why.
TEST_F(TcpCommandServerTest, AFileLargerThanTheCapIsRefusedWithTheReason)
{
    const QString big = Path(QStringLiteral("big.xml"));
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, ' ') + "<KXDefaults/>");
    }
    SetFileSizeCap(1024);
    const QList<Answer> answers = Run(QStringLiteral("<Command ID=\"ReadDefaults\" Data=\"%1\"/>").arg(big));
    SetFileSizeCap(0);
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers[0].Status, "Error");
    ASSERT_EQ(answers[0].Errors.size(), 1);
    EXPECT_TRUE(answers[0].Errors[0].startsWith(QStringLiteral("IDS_FILEOPENERROR") + big));
    EXPECT_TRUE(answers[0].Errors[0].contains(QStringLiteral("larger than 1 MB")));
    EXPECT_EQ(FileSizeCap(), DefaultFileSizeCap);
}

// A working copy that a killed session left never blocks automation: the
// request's WorkingCopy attribute says what becomes of it, and without one
// the saved file opens, "OK", with the copy named and kept for later.
TEST_F(TcpCommandServerTest, OpenProjectSaysWhatBecomesOfAnEndedSessionsWorkingCopy)
{
    struct Case {
        const char *Attribute; // null: none
        const char *Status;
        bool Recovered;
        bool CopyKept;
        const char *Note; // the note on the copy, or null
    };
    const Case cases[] = {
        {nullptr, "OK", false, true, "IDS_SERVERWORKINGCOPYKEPT"},
        {"Recover", "OK", true, false, nullptr},
        {"Discard", "OK", false, false, "IDS_SERVERWORKINGCOPYDISCARDED"},
        {"Keep", "OK", false, true, "IDS_SERVERWORKINGCOPYKEPT"},
        {"Maybe", "Error", false, true, nullptr},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Attribute ? c.Attribute : "none");
        const QString name = QStringLiteral("ended%1.kxp").arg(++n);
        const QString file = StoredProject(name);
        const QString copy = file + QStringLiteral(".tmp5");
        {
            // A session with a change the file lacks, ended without a word.
            TDataModuleForm ended(m_dir.path() + QLatin1Char('/'), name, false, ContainerKind::Project);
            ended.CreateItem(2, 0, QStringLiteral("unsaved"));
            ASSERT_TRUE(QFile::copy(ended.WorkingCopyName(), copy));
            ended.DiscardChanges();
        }
        const QByteArray saved = FileBytes(file);
        const QString copyDate = QFileInfo(copy).lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const QString attribute =
            c.Attribute ? QStringLiteral(" WorkingCopy=\"%1\"").arg(QLatin1String(c.Attribute)) : QString();
        const QList<Answer> answers =
            Run(QStringLiteral("<Command ID=\"OpenProject\" Data=\"%1\"%2/>").arg(file, attribute));
        ASSERT_EQ(answers.size(), 1);
        EXPECT_EQ(answers[0].Status, c.Status);
        EXPECT_TRUE(m_prompts.Messages.isEmpty()); // nobody was asked
        if (c.Note) {
            // Named with its date.
            EXPECT_EQ(answers[0].Errors,
                      QStringList({QLatin1String(c.Note) + copy + QStringLiteral(" (") + copyDate + QLatin1Char(')')}));
        } else if (QLatin1String(c.Status) == QLatin1String("OK")) {
            EXPECT_TRUE(answers[0].Errors.isEmpty()) << answers[0].Errors.join(QLatin1Char('|')).toStdString();
        } else {
            EXPECT_EQ(answers[0].Errors, QStringList({QStringLiteral("IDS_SERVERWORKINGCOPYCHOICE") + c.Attribute}));
        }
        if (QLatin1String(c.Status) == QLatin1String("OK")) {
            ASSERT_TRUE(m_host.Project());
            EXPECT_EQ(m_host.Project()->FindItem(2, 0, QStringLiteral("unsaved")), c.Recovered);
            // Recovered changes wait for the user's save; the file is as saved.
            EXPECT_EQ(m_host.Project()->IsModified(), c.Recovered);
            m_host.Project()->DiscardChanges();
        }
        EXPECT_EQ(FileBytes(file), saved);
        // A recovered copy goes on as the session's own, until it closes.
        EXPECT_EQ(QFileInfo::exists(copy), c.CopyKept || c.Recovered);
        m_host.Close();
        EXPECT_EQ(QFileInfo::exists(copy), c.CopyKept);
        QFile::remove(copy);
    }
}

// A working copy older than the saved file (the file was saved after the
// copy's session went on from an earlier state) is never recovered: Recover
// is refused, with both dates, and nothing is open; the saved file is
// untouched and the copy kept. Without an attribute the note on the copy
// names the saved file's newer date.
TEST_F(TcpCommandServerTest, OpenProjectRefusesToRecoverAWorkingCopyOlderThanTheSavedFile)
{
    const QString name = QStringLiteral("older.kxp");
    const QString file = StoredProject(name);
    const QString copy = file + QStringLiteral(".tmp5");
    {
        TDataModuleForm ended(m_dir.path() + QLatin1Char('/'), name, false, ContainerKind::Project);
        ended.CreateItem(2, 0, QStringLiteral("unsaved"));
        ASSERT_TRUE(QFile::copy(ended.WorkingCopyName(), copy));
        ended.DiscardChanges();
    }
    {
        // Another session saves work after it.
        const ScopedEndedSessionChoice keep(EndedSessionChoice::Keep);
        TDataModuleForm later(m_dir.path() + QLatin1Char('/'), name, false, ContainerKind::Project);
        later.CreateItem(2, 0, QStringLiteral("saved later"));
        ASSERT_TRUE(later.Save());
    }
    {
        QFile f(copy);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-600), QFileDevice::FileModificationTime));
    }
    const QByteArray saved = FileBytes(file);
    const QByteArray kept = FileBytes(copy);
    const QString copyDate = QFileInfo(copy).lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QString fileDate = QFileInfo(file).lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));

    QList<Answer> answers =
        Run(QStringLiteral("<Command ID=\"OpenProject\" Data=\"%1\" WorkingCopy=\"Recover\"/>").arg(file));
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers[0].Status, "Error");
    ASSERT_FALSE(answers[0].Errors.isEmpty());
    EXPECT_TRUE(answers[0].Errors[0].startsWith(QStringLiteral("IDS_RECOVEROLDERREFUSED")));
    EXPECT_FALSE(m_host.Project());
    EXPECT_EQ(FileBytes(file), saved);
    EXPECT_EQ(FileBytes(copy), kept);

    answers = Run(QStringLiteral("<Command ID=\"OpenProject\" Data=\"%1\"/>").arg(file));
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers[0].Status, "OK");
    EXPECT_EQ(answers[0].Errors, QStringList({QStringLiteral("IDS_SERVERWORKINGCOPYKEPT") + copy + QStringLiteral(" (")
                                              + copyDate + QStringLiteral(") IDS_WORKINGCOPYOLDERTHANFILE")}));
    ASSERT_TRUE(m_host.Project());
    EXPECT_TRUE(m_host.Project()->FindItem(2, 0, QStringLiteral("saved later")));
    EXPECT_FALSE(m_host.Project()->FindItem(2, 0, QStringLiteral("unsaved")));
    EXPECT_TRUE(LastEndedSessionOutcome().Copies.at(0).OlderThanFile);
    EXPECT_EQ(EndedSessionDate(LastEndedSessionOutcome().FileModified), fileDate);
    m_host.Close();
    EXPECT_EQ(FileBytes(file), saved);
    EXPECT_EQ(FileBytes(copy), kept);
}

// ---------------------------------------------------------------------------
// Each connection's project

namespace {

// The reply documents a client has received so far, in order.
QList<QByteArray> Replies(const QByteArray &bytes)
{
    QList<QByteArray> replies;
    qsizetype at = 0;
    while (at < bytes.size()) {
        const TcpRequestFrame frame = FindRequestEnd(QByteArrayView(bytes).sliced(at));
        if (frame.Result != TcpRequestFrame::Complete)
            break;
        replies << bytes.mid(at, frame.Length);
        at += frame.Length;
        while (at < bytes.size() && QChar::isSpace(uchar(bytes.at(at))))
            ++at;
    }
    return replies;
}

// A command's status and error texts, as a client reads them.
struct Said {
    QString Status;
    QStringList Errors;
};

QList<Said> Answers(const QByteArray &reply)
{
    QList<Said> answers;
    XmlDocument document;
    EXPECT_TRUE(document.Parse(reply)) << reply.toStdString();
    for (const XmlNode &command : document.DocumentElement().ChildElements()) {
        const Answer a = Read(command);
        answers << Said{a.Status.value_or(QString()), a.Errors};
    }
    return answers;
}

// Cuts the project-data record of a project file to half its length, as a
// file damaged on its way would hold it.
void CutProjectDataRecord(const QString &file)
{
    const QFileInfo info(file);
    TDataModuleForm project(info.absolutePath() + QLatin1Char('/'), info.fileName(), false, ContainerKind::Project);
    ASSERT_TRUE(project.FindFirstInGroup(ItemCode::ProjektData, 0));
    MyMemoryStream whole;
    project.ReadCurrentItem(whole);
    ASSERT_GT(whole.Size(), 8);
    MyMemoryStream cut;
    cut.Write(whole.Data().constData(), whole.Size() / 2);
    project.BeginSession(QStringLiteral("cut"));
    project.WriteCurrentItem(cut);
    project.EndSession();
    ASSERT_TRUE(project.Save(true));
}

// Clients of the main window's server, each sending its requests at once and
// waiting, without a pause, until every one has all of its replies.
class Clients {
public:
    explicit Clients(quint16 port, int count)
    {
        for (int i = 0; i < count; ++i) {
            m_clients.push_back(std::make_unique<Client>());
            EXPECT_TRUE(m_clients.back()->Connect(port));
        }
    }
    // Sends each client's request (an empty one sends nothing) and gives
    // the answers of each.
    QList<QList<Said>> Send(const QList<QString> &commands)
    {
        QList<qsizetype> before;
        for (size_t i = 0; i < m_clients.size(); ++i) {
            before << Replies(m_clients[i]->Received).size();
            if (qsizetype(i) < commands.size() && !commands[qsizetype(i)].isEmpty())
                m_clients[i]->Socket.write(Request(commands[qsizetype(i)]));
        }
        const auto complete = [&] {
            for (size_t i = 0; i < m_clients.size(); ++i) {
                const bool asked = qsizetype(i) < commands.size() && !commands[qsizetype(i)].isEmpty();
                if (Replies(m_clients[i]->Received).size() < before[qsizetype(i)] + (asked ? 1 : 0))
                    return false;
            }
            return true;
        };
        EXPECT_TRUE(Pump(complete, 10000));
        QList<QList<Said>> answers;
        for (size_t i = 0; i < m_clients.size(); ++i) {
            const QList<QByteArray> replies = Replies(m_clients[i]->Received);
            answers << (replies.size() > before[qsizetype(i)] ? Answers(replies.last()) : QList<Said>());
        }
        return answers;
    }

private:
    std::vector<std::unique_ptr<Client>> m_clients;
};

QString Open(const QString &file) { return QStringLiteral("<Command ID=\"OpenProject\" Data=\"%1\"/>").arg(file); }
QString Write(const QString &file) { return QStringLiteral("<Command ID=\"WriteResults\" Data=\"%1\"/>").arg(file); }

} // namespace

namespace {

// A gbXML model of one room of the name with one outer wall, for the
// imports of the clients.
QByteArray OneRoomgbXML(const QString &room)
{
    QByteArray text = R"(<?xml version="1.0" encoding="UTF-8"?>
<gbXML xmlns="http://www.gbxml.org/schema" temperatureUnit="C" lengthUnit="Meters" areaUnit="SquareMeters" volumeUnit="CubicMeters" useSIUnitsForResults="true" version="0.37">
<Campus id="campus">
 <Building id="bldg" buildingType="Office"><Name>@ROOM@ house</Name>
  <BuildingStorey id="level0"><Name>Ground</Name><Level>0</Level></BuildingStorey>
  <Space id="A" buildingStoreyIdRef="level0"><Name>@ROOM@</Name><Area>12</Area><Volume>36</Volume></Space>
 </Building>
 <Surface id="A-S" surfaceType="ExteriorWall" constructionIdRef="CW">
  <Name>A-S</Name><AdjacentSpaceId spaceIdRef="A"/>
  <RectangularGeometry><Azimuth>180</Azimuth><CartesianPoint><Coordinate>0</Coordinate><Coordinate>0</Coordinate><Coordinate>0</Coordinate></CartesianPoint><Tilt>90</Tilt><Width>4</Width><Height>3</Height></RectangularGeometry>
  <PlanarGeometry><PolyLoop><CartesianPoint><Coordinate>0</Coordinate><Coordinate>0</Coordinate><Coordinate>0</Coordinate></CartesianPoint><CartesianPoint><Coordinate>4</Coordinate><Coordinate>0</Coordinate><Coordinate>0</Coordinate></CartesianPoint><CartesianPoint><Coordinate>4</Coordinate><Coordinate>0</Coordinate><Coordinate>3</Coordinate></CartesianPoint><CartesianPoint><Coordinate>0</Coordinate><Coordinate>0</Coordinate><Coordinate>3</Coordinate></CartesianPoint></PolyLoop></PlanarGeometry>
 </Surface>
</Campus>
<Construction id="CW"><U-value unit="WPerSquareMeterK">0.5</U-value><Name>Construction CW</Name></Construction>
</gbXML>
)";
    return text.replace("@ROOM@", room.toUtf8());
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The names a failing client opens, one of each way an opening fails:
// missing, a text file, a FIFO, a folder, two devices and a damaged
// project. None of them may block the server.
QStringList FailingOpenings(const QString &folder, const QString &damaged)
{
    const QString text = folder + QStringLiteral("/notes.kxp");
    const QString fifo = folder + QStringLiteral("/pipe.kxp");
    const QString dir = folder + QStringLiteral("/folder.kxp");
    EXPECT_TRUE(WriteFile(text, "not a project, but long enough to hold a header of one"));
    EXPECT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_TRUE(QDir().mkpath(dir));
    return {folder + QStringLiteral("/missing.kxp"), text, fifo, dir, QStringLiteral("/dev/null"),
            QStringLiteral("/dev/zero"), damaged};
}

QString Import(const QString &file) { return QStringLiteral("<Command ID=\"ReadgbXML\" Data=\"%1\"/>").arg(file); }
QString CloseCommand() { return QStringLiteral("<Command ID=\"CloseProject\"/>"); }

} // namespace

// A failed opening of any kind is the failing connection's alone: what
// another connection or the user has open stays open and its own, and the
// failing one's export, import and close answer "Not opened project!" and
// touch nothing. A connection whose own project was open has none after
// its failed opening.
TEST_F(TcpServerInstallTest, AFailedOpenOfAnyKindChangesNothingOfAnotherConnectionsProject)
{
    // New projects get their data and options records, as in the program.
    InstallProjektOptionsWriters();
    InstallProjektDataWriter();
    RegisterRoomItems();
    RegisterBuildingItems();
    InstallAutomation();
    const quint16 port = FreePort();
    ASSERT_NE(port, 0);
    TMainForm form;
    CurrentShellServices().StartTcpServer(form, port);
    Clients clients(port, 2);
    const QString first = Path(QStringLiteral("first.kxp"));
    const QString own = Path(QStringLiteral("own.kxp"));
    const QString cut = Path(QStringLiteral("cut.kxp"));
    const QString model = Path(QStringLiteral("b.gbxml"));
    ASSERT_TRUE(WriteFile(model, OneRoomgbXML(QStringLiteral("Room of b"))));
    {
        QString create;
        for (const QString &file : {first, own, cut})
            create += QStringLiteral("<Command ID=\"CreateProject\" Data=\"%1\"/>").arg(file) + CloseCommand();
        const QList<Said> made = clients.Send({create}).value(0);
        ASSERT_EQ(made.size(), 6);
        for (const Said &s : made)
            ASSERT_EQ(s.Status, "OK") << s.Errors.join(QLatin1Char('|')).toStdString();
    }
    CutProjectDataRecord(cut);
    const QString folder = Path(QStringLiteral("failing"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QStringList failing = FailingOpenings(folder, cut);
    const QByteArray firstBytes = FileBytes(first);
    const QByteArray cutBytes = FileBytes(cut);
    const QString notOpened = QStringLiteral("Not opened project!");
    const auto isNotOpened = [&](const Said &s) { return s.Status == "Error" && s.Errors == QStringList({notOpened}); };

    for (const QString &name : failing) {
        SCOPED_TRACE(name.toStdString());
        const QString outA = Path(QStringLiteral("a.xml"));
        const QString outB = Path(QStringLiteral("b.xml"));
        QFile::remove(outA);
        QList<QList<Said>> said = clients.Send({Open(first)});
        ASSERT_EQ(said[0].size(), 1);
        ASSERT_EQ(said[0][0].Status, "OK") << said[0][0].Errors.join(QLatin1Char('|')).toStdString();
        said = clients.Send({QString(), Open(name) + Write(outB) + Import(model) + CloseCommand()});
        ASSERT_EQ(said[1].size(), 4);
        EXPECT_EQ(said[1][0].Status, "Error");
        EXPECT_FALSE(said[1][0].Errors.isEmpty());
        for (int c = 1; c < 4; ++c)
            EXPECT_TRUE(isNotOpened(said[1][c])) << c << ": " << said[1][c].Errors.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(QFileInfo::exists(outB));
        ASSERT_TRUE(Program().Project);
        EXPECT_EQ(Program().Project->GetFileName(false), first);

        // a goes on with its project as if nothing had happened.
        said = clients.Send({Write(outA) + CloseCommand()});
        ASSERT_EQ(said[0].size(), 2);
        EXPECT_EQ(said[0][0].Status, "OK") << said[0][0].Errors.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(said[0][1].Status, "OK");
        EXPECT_TRUE(QFileInfo::exists(outA));
        EXPECT_FALSE(FileBytes(outA).contains("Room of b"));
        EXPECT_EQ(FileBytes(first), firstBytes);
        EXPECT_FALSE(Program().Project);
    }

    // b's own project goes with its failed opening: b has none afterwards.
    for (const QString &name : {failing[0], cut}) {
        SCOPED_TRACE(name.toStdString());
        QList<QList<Said>> said = clients.Send({QString(), Open(own)});
        ASSERT_EQ(said[1].value(0).Status, "OK");
        said = clients.Send({QString(), Open(name) + Write(Path(QStringLiteral("own.xml")))});
        ASSERT_EQ(said[1].size(), 2);
        EXPECT_EQ(said[1][0].Status, "Error");
        EXPECT_TRUE(isNotOpened(said[1][1]));
        EXPECT_FALSE(Program().Project);
        EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("own.xml"))));
    }

    // The user's project serves every connection, but not one whose opening
    // failed: that one was told that nothing is open for it, until it opens
    // a project again.
    for (const QString &name : {failing[0], cut}) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(form.OpenProjectFile(first, false));
        const QString outA = Path(QStringLiteral("a.xml"));
        const QString outB = Path(QStringLiteral("b.xml"));
        QFile::remove(outA);
        QList<QList<Said>> said = clients.Send({QString(), Open(name) + Write(outB) + CloseCommand()});
        ASSERT_EQ(said[1].size(), 3);
        EXPECT_EQ(said[1][0].Status, "Error");
        for (int c = 1; c < 3; ++c)
            EXPECT_TRUE(isNotOpened(said[1][c])) << c << ": " << said[1][c].Errors.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(QFileInfo::exists(outB));
        ASSERT_TRUE(Program().Project);
        EXPECT_EQ(Program().Project->GetFileName(false), first);
        said = clients.Send({Write(outA)});
        EXPECT_EQ(said[0].value(0).Status, "OK");
        EXPECT_TRUE(QFileInfo::exists(outA));
        said = clients.Send({QString(), Open(own) + CloseCommand()});
        EXPECT_EQ(said[1].value(0).Status, "OK");
        EXPECT_EQ(said[1].value(1).Status, "OK");
        EXPECT_FALSE(Program().Project);
        EXPECT_EQ(FileBytes(first), firstBytes);
    }
    EXPECT_EQ(FileBytes(cut), cutBytes);
    EXPECT_EQ(FileBytes(failing[1]), "not a project, but long enough to hold a header of one");
    EXPECT_EQ(QDir(failing[3]).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
              QStringList());
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
}

// Honest clients open, import into, export and close their own projects,
// each step a request of its own, while a failing client tries every kind
// of failed opening among them and then exports, imports and closes. No
// export is ever of another's project, and no project file changes but by
// its own client's close. The run lasts KV_SERVER_SOAK_SECONDS (a few
// seconds by default) and prints its counts.
TEST_F(TcpServerInstallTest, AFailingClientAmongHonestOnesNeverReachesTheirProjects)
{
    InstallProjektOptionsWriters();
    InstallProjektDataWriter();
    RegisterRoomItems();
    RegisterBuildingItems();
    InstallAutomation();
    const quint16 port = FreePort();
    ASSERT_NE(port, 0);
    TMainForm form;
    CurrentShellServices().StartTcpServer(form, port);
    constexpr int honest = 3;
    Clients clients(port, honest + 1);
    const int failer = honest;
    const auto who = [](int i) { return QStringLiteral("Room of client %1").arg(i); };
    QStringList projects;
    QStringList models;
    QList<QByteArray> expected;
    for (int i = 0; i <= honest; ++i) {
        models << Path(QStringLiteral("client%1.gbxml").arg(i));
        ASSERT_TRUE(WriteFile(models.last(), OneRoomgbXML(who(i))));
    }
    for (int i = 0; i < honest; ++i) {
        projects << Path(QStringLiteral("client%1.kxp").arg(i));
        QList<QString> commands(honest + 1);
        commands[i] = QStringLiteral("<Command ID=\"CreateProject\" Data=\"%1\"/>").arg(projects[i]) + Import(models[i]) +
                      CloseCommand();
        const QList<Said> made = clients.Send(commands).value(i);
        ASSERT_EQ(made.size(), 3);
        for (const Said &s : made)
            ASSERT_EQ(s.Status, "OK") << s.Errors.join(QLatin1Char('|')).toStdString();
        expected << FileBytes(projects[i]);
    }
    const QString cut = Path(QStringLiteral("cut.kxp"));
    {
        QList<QString> commands(honest + 1);
        commands[0] = QStringLiteral("<Command ID=\"CreateProject\" Data=\"%1\"/>").arg(cut) + CloseCommand();
        ASSERT_EQ(clients.Send(commands).value(0).value(1).Status, "OK");
    }
    CutProjectDataRecord(cut);
    const QString folder = Path(QStringLiteral("failing"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QStringList failing = FailingOpenings(folder, cut);
    const QByteArray cutBytes = FileBytes(cut);
    const QString notOpened = QStringLiteral("Not opened project!");

    bool read = false;
    const int seconds = qEnvironmentVariableIntValue("KV_SERVER_SOAK_SECONDS", &read);
    QElapsedTimer timer;
    timer.start();
    int requests = 0, exports = 0, foreignExports = 0, foreignImports = 0, foreignCloses = 0, changedFiles = 0;
    for (int round = 0; timer.elapsed() < 1000 * (read && seconds > 0 ? seconds : 3); ++round) {
        QList<QString> commands(honest + 1);
        const QString out = Path(QStringLiteral("out-%1.xml").arg(round));
        for (int i = 0; i < honest; ++i) {
            switch ((round + i) % 4) {
            case 0: commands[i] = Open(projects[i]); break;
            case 1: commands[i] = Import(models[i]); break;
            case 2: commands[i] = Write(Path(QStringLiteral("client%1-%2.xml").arg(i).arg(round))); break;
            default: commands[i] = CloseCommand(); break;
            }
        }
        commands[failer] = Open(failing[round % failing.size()]) + Write(out) + Import(models[failer]) + CloseCommand();
        const QList<QList<Said>> said = clients.Send(commands);
        requests += honest + 1;
        // The failing client never reaches a project.
        const QList<Said> &f = said[failer];
        if (f.size() != 4 || f[0].Status != "Error") {
            ADD_FAILURE() << "round " << round << ": the failing opening of " << failing[round % failing.size()].toStdString()
                          << " was not refused";
            break;
        }
        if (f[1].Errors != QStringList({notOpened}) || QFileInfo::exists(out))
            ++foreignExports;
        if (f[2].Errors != QStringList({notOpened}))
            ++foreignImports;
        // Its close finds nothing of its own: it saves nobody's project
        // (a changed file would show it).
        if (f[3].Status != "OK" && f[3].Errors != QStringList({notOpened}))
            ++foreignCloses;
        for (int i = 0; i < honest; ++i) {
            const Said step = said[i].value(0);
            if ((round + i) % 4 == 2 && step.Status == "OK") {
                ++exports;
                const QByteArray bytes = FileBytes(Path(QStringLiteral("client%1-%2.xml").arg(i).arg(round)));
                bool foreign = !bytes.contains(who(i).toUtf8());
                for (int j = 0; j <= honest; ++j)
                    foreign = foreign || (j != i && bytes.contains(who(j).toUtf8()));
                if (foreign)
                    ++foreignExports;
            }
            // Only its own client's close writes a project file.
            const QByteArray now = FileBytes(projects[i]);
            if (now != expected[i]) {
                if ((round + i) % 4 == 3 && step.Status == "OK")
                    expected[i] = now;
                else
                    ++changedFiles;
            }
        }
    }
    if (FileBytes(cut) != cutBytes)
        ++changedFiles;
    if (FileBytes(failing[1]) != "not a project, but long enough to hold a header of one")
        ++changedFiles;
    std::cout << "requests " << requests << ", exports " << exports << ", foreign exports " << foreignExports
              << ", foreign imports " << foreignImports << ", foreign closes " << foreignCloses << ", changed files "
              << changedFiles << " in " << timer.elapsed() << " ms" << std::endl;
    EXPECT_EQ(foreignExports, 0);
    EXPECT_EQ(foreignImports, 0);
    EXPECT_EQ(foreignCloses, 0);
    EXPECT_EQ(changedFiles, 0);
    EXPECT_GT(exports, 0);
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
}

// Opening while the open project has changes: a clear error, nobody asked,
// and the changes stay.
TEST_F(TcpServerInstallTest, OpeningWhileTheOpenProjectHasChangesIsAClearError)
{
    // New projects get their data and options records, as in the program.
    InstallProjektOptionsWriters();
    InstallProjektDataWriter();
    InstallAutomation();
    const quint16 port = FreePort();
    ASSERT_NE(port, 0);
    TMainForm form;
    CurrentShellServices().StartTcpServer(form, port);
    Clients clients(port, 2);
    const QString first = Path(QStringLiteral("first.kxp"));
    const QString second = Path(QStringLiteral("second.kxp"));
    const QString settings = QStringLiteral(KV_TEST_DATA "/automation/tcp/settings.kps");
    QList<Said> said = clients.Send({QStringLiteral("<Command ID=\"CreateProject\" Data=\"%1\"/><Command ID=\"CloseProject\"/>"
                                                   "<Command ID=\"CreateProject\" Data=\"%2\"/><Command ID=\"CloseProject\"/>")
                                         .arg(first, second)})
                            .value(0);
    ASSERT_EQ(said.size(), 4);
    said = clients.Send({Open(first) + QStringLiteral("<Command ID=\"ReadProjectOptions\" Data=\"%1\"/>").arg(settings)})
               .value(0);
    ASSERT_EQ(said.size(), 2);
    EXPECT_EQ(said[1].Status, "OK");
    ASSERT_TRUE(Program().Project);
    ASSERT_TRUE(Program().Project->IsModified());

    const QList<QList<Said>> again = clients.Send({Open(first), Open(second)});
    for (int c : {0, 1}) {
        SCOPED_TRACE(c);
        ASSERT_EQ(again[c].size(), 1);
        EXPECT_EQ(again[c][0].Status, "Error");
        EXPECT_EQ(again[c][0].Errors, QStringList({QStringLiteral("IDS_SERVERPROJECTCHANGED") + first}));
    }
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
    ASSERT_TRUE(Program().Project);
    EXPECT_EQ(Program().Project->GetFileName(false), first);
    EXPECT_TRUE(Program().Project->IsModified());
    Program().Project->DiscardChanges();
}

// Four connections that each hold an incomplete request of almost the
// largest size fill the server's limit: a newcomer's small request is still
// answered, and the connection that holds the most goes, told why.
TEST_F(TcpCommandServerTest, AnIncompleteRequestIsRefusedOnItsOwnShareNotTheNewcomers)
{
    TestLanguages texts;
    texts.Add(QStringLiteral("Magyar"), true, true, {{"IDS_SERVERPENDINGSHARE", "over %d MB, this one held %d bytes"}});
    texts.Install();
    m_server.SetIdleTimeout(60000);
    const qsizetype each = TcpCommandServer::MaxRequestSize - 16;
    ASSERT_GT(4 * each + 100, TcpCommandServer::MaxPendingBytes);
    std::vector<std::unique_ptr<Client>> holders;
    for (int i = 0; i < 4; ++i) {
        auto client = std::make_unique<Client>();
        ASSERT_TRUE(client->Connect(m_server.ListenPort()));
        QByteArray partial = "<KXServerCommands><Command ID=\"Nope\" Data=\"";
        // The first holds a little more than the others.
        partial += QByteArray(each - partial.size() + (i == 0 ? 8 : 0), 'p');
        client->Socket.write(partial);
        holders.push_back(std::move(client));
    }
    ASSERT_TRUE(Pump([&] { return m_server.PendingBytes() == 4 * each + 8; })) << m_server.PendingBytes();

    m_client.Socket.write(Request(QStringLiteral("<Command ID=\"Nope\"/>")));
    ASSERT_TRUE(Pump([&] { return FindRequestEnd(m_client.Received).Result == TcpRequestFrame::Complete; }));
    XmlDocument reply;
    ASSERT_TRUE(reply.Parse(m_client.Received)) << m_client.Received.left(200).toStdString();
    EXPECT_EQ(Read(Commands(reply).value(0)).Status, "Error");
    EXPECT_TRUE(Pump([&] { return holders[0]->Socket.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(holders[0]->Received, QStringLiteral("over 16 MB, this one held %1 bytes").arg(each + 8).toUtf8());
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(holders[i]->Socket.state(), QAbstractSocket::ConnectedState) << i;
        EXPECT_TRUE(holders[i]->Received.isEmpty()) << i;
    }
    EXPECT_EQ(m_server.PendingBytes(), 3 * each);
}

// The server serves no more connections at once than its cap: while none
// has been quiet long enough to make room, the next waits, unread, until
// one ends, and then is served. The process may hold as many descriptors as
// its hard limit allows.
TEST_F(TcpCommandServerTest, ConnectionsOverTheCapWaitUntilOneEnds)
{
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    EXPECT_EQ(limit.rlim_cur, limit.rlim_max) << "raised when the server was made";
    EXPECT_GE(m_server.MaxConnections(), 8);
    EXPECT_LE(qint64(m_server.MaxConnections()), qint64(limit.rlim_cur / 4));

    QStringList logged;
    CaptureServerLog(logged);
    m_server.SetMaxConnections(3);
    // None is quiet long enough to make room.
    m_server.SetQuietBeforeEviction(600000);
    Client first;
    Client second;
    ASSERT_TRUE(first.Connect(m_server.ListenPort()));
    ASSERT_TRUE(second.Connect(m_server.ListenPort()));
    ASSERT_TRUE(Pump([&] { return m_server.Connections() == 3; }));
    // The system completes the connection; the server does not take it.
    Client waiting;
    ASSERT_TRUE(waiting.Connect(m_server.ListenPort()));
    waiting.Socket.write(Request(QStringLiteral("<Command ID=\"Nope\" Data=\"waiting\"/>")));
    // Those it serves are answered meanwhile, and often.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Run(QStringLiteral("<Command ID=\"Nope\"/>")).size(), 1);
    EXPECT_TRUE(waiting.Received.isEmpty());
    EXPECT_EQ(m_server.Connections(), 3);
    EXPECT_EQ(logged.filter(QStringLiteral("accepting paused")).size(), 1) << logged.join(QLatin1Char('\n')).toStdString();

    first.Socket.disconnectFromHost();
    ASSERT_TRUE(Pump([&] { return FindRequestEnd(waiting.Received).Result == TcpRequestFrame::Complete; }));
    XmlDocument reply;
    ASSERT_TRUE(reply.Parse(waiting.Received));
    EXPECT_EQ(Commands(reply)[0].Attribute("Data"), "waiting");
    EXPECT_EQ(m_server.Connections(), 3);
}

// At the cap a client that waits gets the place of the connection quiet the
// longest, which is told why; one whose request is coming in keeps its
// place.
TEST_F(TcpCommandServerTest, AtTheCapTheConnectionQuietTheLongestMakesRoom)
{
    TestLanguages texts;
    texts.Add(QStringLiteral("Magyar"), true, true, {{"IDS_SERVERCONNECTIONSFULL", "at most %d connections"}});
    texts.Install();
    m_server.SetIdleTimeout(60000);
    m_server.SetMaxConnections(3);
    m_server.SetQuietBeforeEviction(0);
    Client quiet;
    Client later;
    ASSERT_TRUE(quiet.Connect(m_server.ListenPort()));
    ASSERT_TRUE(Pump([&] { return m_server.Connections() == 2; }));
    ASSERT_TRUE(later.Connect(m_server.ListenPort()));
    ASSERT_TRUE(Pump([&] { return m_server.Connections() == 3; }));
    // The oldest is in the middle of a request; the next oldest is quiet the
    // longest.
    m_client.Socket.write("<KXServerCommands><Command ID=\"Nope\"");
    ASSERT_TRUE(Pump([&] { return m_server.PendingBytes() > 0; }));

    Client newcomer;
    ASSERT_TRUE(newcomer.Connect(m_server.ListenPort()));
    newcomer.Socket.write(Request(QStringLiteral("<Command ID=\"Nope\" Data=\"new\"/>")));
    ASSERT_TRUE(Pump([&] { return FindRequestEnd(newcomer.Received).Result == TcpRequestFrame::Complete; }));
    EXPECT_TRUE(Pump([&] { return quiet.Socket.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(quiet.Received, "at most 3 connections");
    EXPECT_EQ(later.Socket.state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(m_client.Socket.state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(m_server.Connections(), 3);
}

// At the cap, connections that trickle their requests in lock nobody out:
// a newcomer gets the place of the one whose request comes in the slowest,
// and a client is answered at once, with the secret where one is set (the
// tricklers have none) and on the loopback without one. As many connections
// trickle as the cap allows, 64 in the suite; KV_SERVER_TRICKLERS sets
// another number, 256 being the cap where the system allows 1,024
// descriptors. Prints the honest client's wait.
TEST_F(TcpCommandServerTest, TricklingConnectionsAtTheCapLockNoClientOut)
{
    bool given = false;
    const int tricklers = qEnvironmentVariableIntValue("KV_SERVER_TRICKLERS", &given);
    const int cap = given && tricklers > 1 ? tricklers : 64;
    TestLanguages texts;
    texts.Add(QStringLiteral("Magyar"), true, true, {{"IDS_SERVERCONNECTIONSFULL", "at most %d connections"}});
    texts.Install();
    const QByteArray start = "<KXServerCommands a";
    m_server.SetMaxConnections(cap);
    // The deadline would close them later; the cap is what is tried here.
    m_server.SetRootDeadline(600000);
    constexpr int judged = 300;
    m_server.SetQuietBeforeEviction(judged);
    m_client.Socket.disconnectFromHost();
    ASSERT_TRUE(Pump([&] { return m_server.Connections() == 0; }));
    for (const bool secret : {false, true}) {
        SCOPED_TRACE(secret ? "with the secret" : "on the loopback");
        m_server.SetSharedSecret(secret ? QStringLiteral("s3cr&t") : QString());
        std::vector<std::unique_ptr<Client>> slow;
        for (int i = 0; i < cap; ++i) {
            auto client = std::make_unique<Client>();
            ASSERT_TRUE(client->Connect(m_server.ListenPort()));
            client->Socket.write(start);
            slow.push_back(std::move(client));
        }
        ASSERT_TRUE(Pump([&] { return m_server.Connections() == cap && m_server.PendingBytes() == cap * start.size(); }));
        // Each but the first sends one more byte of the root's attribute name
        // every 100 ms, more often than any is quiet; the first sends nothing
        // more, so its request comes in the slowest.
        QTimer trickle;
        QObject::connect(&trickle, &QTimer::timeout, [&] {
            for (int i = 1; i < cap; ++i)
                if (slow[i]->Socket.state() == QAbstractSocket::ConnectedState)
                    slow[i]->Socket.write("a");
        });
        trickle.start(100);
        // Until every request has come in for as long as the server waits
        // before it judges one.
        QElapsedTimer since;
        since.start();
        Pump([&] { return since.elapsed() > judged + 200; });
        EXPECT_GT(m_server.PendingBytes(), cap * start.size() + cap) << "they trickled";

        Client honest;
        QElapsedTimer timer;
        timer.start();
        ASSERT_TRUE(honest.Connect(m_server.ListenPort()));
        honest.Socket.write(QByteArray("<KXServerCommands") + (secret ? " Secret=\"s3cr&amp;t\"" : "") +
                            "><Command ID=\"CloseProject\"/></KXServerCommands>");
        const bool answered =
            Pump([&] { return FindRequestEnd(honest.Received).Result == TcpRequestFrame::Complete; }, 2000);
        const qint64 ms = timer.elapsed();
        std::cout << "[ figures  ] " << cap << " trickling connections at the cap of " << cap
                  << (secret ? ", with a secret: " : ", on the loopback: ") << "the honest client was answered after "
                  << ms << " ms" << std::endl;
        ASSERT_TRUE(answered) << "no reply within 2 s";
        EXPECT_LT(ms, 2000);
        XmlDocument reply;
        ASSERT_TRUE(reply.Parse(honest.Received)) << honest.Received.toStdString();
        EXPECT_EQ(Read(Commands(reply).value(0)).Status, "OK");
        // The slowest made room, told why; the others trickle on.
        EXPECT_TRUE(Pump([&] { return slow.front()->Socket.state() == QAbstractSocket::UnconnectedState; }));
        EXPECT_EQ(slow.front()->Received, QStringLiteral("at most %1 connections").arg(cap).toUtf8());
        trickle.stop();
        EXPECT_EQ(std::count_if(slow.begin() + 1, slow.end(),
                                [](const std::unique_ptr<Client> &c) {
                                    return c->Socket.state() == QAbstractSocket::ConnectedState && c->Received.isEmpty();
                                }),
                  cap - 1);
        slow.clear();
        honest.Socket.disconnectFromHost();
        ASSERT_TRUE(Pump([&] { return m_server.Connections() == 0; }));

    }
}

// A request's root start tag, with the secret where one is set, must be
// whole within the deadline, however its bytes trickle in: it is counted
// from the accept, and for a later request of a connection from its first
// byte. A connection that sends nothing holds no request and stays.
TEST_F(TcpCommandServerTest, ARequestThatTricklesIsClosedAtTheDeadlineThoughItKeepsSending)
{
    TestLanguages texts;
    texts.Add(QStringLiteral("Magyar"), true, true, {{"IDS_SERVERREQUESTTOOSLOW", "no root tag within %g s"}});
    texts.Install();
    constexpr int deadline = 400;
    constexpr int every = 40;
    m_server.SetRootDeadline(deadline);
    // Trickles a byte every few milliseconds into the client until it is
    // closed, and says when that was and how many it sent.
    const auto trickleUntilClosed = [&](Client &client, const QElapsedTimer &since, int &sent) {
        QTimer trickle;
        QObject::connect(&trickle, &QTimer::timeout, [&] {
            if (client.Socket.state() == QAbstractSocket::ConnectedState && client.Socket.write("a") == 1)
                ++sent;
        });
        trickle.start(every);
        const bool closed =
            Pump([&] { return client.Socket.state() == QAbstractSocket::UnconnectedState; }, deadline + 1500);
        return closed ? since.elapsed() : qint64(-1);
    };
    for (const QString &secret : {QString(), QStringLiteral("s3cr&t")}) {
        SCOPED_TRACE(secret.isEmpty() ? "on the loopback" : "with a secret");
        m_server.SetSharedSecret(secret);
        QElapsedTimer since;
        since.start();
        Client trickler;
        ASSERT_TRUE(trickler.Connect(m_server.ListenPort()));
        trickler.Socket.write("<KXServerCommands Secret=\"s3cr&amp;t\" a");
        int sent = 0;
        const qint64 closed = trickleUntilClosed(trickler, since, sent);
        std::cout << "[ figures  ] " << (secret.isEmpty() ? "loopback" : "with a secret")
                  << ": a trickler was closed after " << closed << " ms (deadline " << deadline << " ms) having sent "
                  << sent << " bytes more" << std::endl;
        ASSERT_GE(closed, 0) << "not closed";
        EXPECT_GE(closed, deadline);
        EXPECT_LT(closed, deadline + 300);
        EXPECT_GE(sent, deadline / every - 3) << "it kept sending";
        EXPECT_EQ(trickler.Received, "no root tag within 0.4 s");
    }
    m_server.SetSharedSecret(QString());
    // The fixture's client has sent nothing since it connected, longer ago
    // than the deadline: it is served. So is its next request, begun later
    // than the deadline after the first.
    QElapsedTimer quiet;
    quiet.start();
    Pump([&] { return quiet.elapsed() > deadline + 100; });
    EXPECT_EQ(Run(QStringLiteral("<Command ID=\"One\"/>")).size(), 1);
    quiet.restart();
    Pump([&] { return quiet.elapsed() > deadline + 100; });
    EXPECT_EQ(Run(QStringLiteral("<Command ID=\"Two\"/>")).size(), 1);
    // A later request that trickles is closed a deadline after its first byte.
    QElapsedTimer since;
    since.start();
    m_client.Socket.write("<KXServerCommands a");
    int sent = 0;
    const qint64 closed = trickleUntilClosed(m_client, since, sent);
    ASSERT_GE(closed, 0) << "not closed";
    EXPECT_GE(closed, deadline);
    EXPECT_LT(closed, deadline + 300);
}

// When the system refuses the descriptor for a new connection (the process
// holds as many as it may), the server neither stops nor tries in a loop:
// it waits a moment, accepts again, and serves the client that waited.
TEST_F(TcpCommandServerTest, WhenTheSystemRefusesADescriptorTheServerWaitsAndAcceptsAgain)
{
    QStringList logged;
    CaptureServerLog(logged);
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
    // The client's descriptor is made first; then no new one fits.
    const int raw = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(raw, 0);
    const int lowest = ::fcntl(raw, F_DUPFD, 0);
    ASSERT_GE(lowest, 0);
    ::close(lowest);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(m_server.ListenPort());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The undefined-behaviour sanitizer checks an object's type on the
    // first member call through each type, and reads the object through a
    // pipe it cannot open while no descriptor is free: the calls the server
    // makes when refused (its notifier and its retry timer) are made once
    // here, with descriptors to spare.
    {
        auto notifier = std::make_unique<QSocketNotifier>(raw, QSocketNotifier::Read);
        QSocketNotifier *asNotifier = notifier.get();
        asNotifier->setEnabled(false);
        auto timer = std::make_unique<QTimer>();
        QTimer *asTimer = timer.get();
        asTimer->start(60000);
        asTimer->stop();
    }
    rlimit tight = before;
    tight.rlim_cur = rlim_t(lowest);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    const int connected = ::connect(raw, reinterpret_cast<const sockaddr *>(&address), sizeof address);
    const bool refused = Pump([&] { return !logged.filter(QStringLiteral("Accept failed")).isEmpty(); }, 5000);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &before), 0);
    ASSERT_EQ(connected, 0);
    ASSERT_TRUE(refused) << logged.join(QLatin1Char('\n')).toStdString();

    // Served once a descriptor is free again, and so is everyone else.
    Client waited;
    ASSERT_TRUE(waited.Socket.setSocketDescriptor(raw));
    waited.Socket.write(Request(QStringLiteral("<Command ID=\"Nope\" Data=\"waited\"/>")));
    ASSERT_TRUE(Pump([&] { return FindRequestEnd(waited.Received).Result == TcpRequestFrame::Complete; }, 5000));
    XmlDocument reply;
    ASSERT_TRUE(reply.Parse(waited.Received));
    EXPECT_EQ(Commands(reply)[0].Attribute("Data"), "waited");
    EXPECT_EQ(Run(QStringLiteral("<Command ID=\"Nope\"/>")).size(), 1);
    EXPECT_EQ(logged.filter(QStringLiteral("Accept failed")).size(), 1);
}

// Every reply is UTF-8, the refusal of a request over the limit too.
TEST_F(TcpCommandServerTest, TheRefusalOfARequestOverTheLimitIsUtf8)
{
    TestLanguages hungarian;
    hungarian.Add(QStringLiteral("Magyar"), true, true, {{"IDS_SERVERREQUESTTOOLARGE", "A kérés túl nagy"}});
    hungarian.Install();
    QByteArray request = "<KXServerCommands><Command ID=\"OpenProject\" Data=\"";
    request += QByteArray(TcpCommandServer::MaxRequestSize + 1 - request.size(), 'a');
    EXPECT_EQ(Exchange({request}), QStringLiteral("A kérés túl nagy").toUtf8());
}

// ---------------------------------------------------------------------------
// Replies the clients do not take

namespace {

// A client that sends and never reads what comes back: its receive buffer is
// small and its socket takes nothing from the system, so what the server
// sends it stays, beyond a few kilobytes, unsent.
class NonReader {
public:
    bool Connect(quint16 port)
    {
        const int raw = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (raw < 0)
            return false;
        const int small = 4096;
        ::setsockopt(raw, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The system completes the connection before the server takes it.
        if (::connect(raw, reinterpret_cast<const sockaddr *>(&to), sizeof to) != 0 ||
            !Socket.setSocketDescriptor(raw)) {
            ::close(raw);
            return false;
        }
        Socket.setReadBufferSize(1);
        return true;
    }

    QTcpSocket Socket;
};

// Clients that each send the request and never read.
std::vector<std::unique_ptr<NonReader>> NonReaders(int count, quint16 port, const QByteArray &request)
{
    std::vector<std::unique_ptr<NonReader>> clients;
    for (int i = 0; i < count; ++i) {
        auto client = std::make_unique<NonReader>();
        if (!client->Connect(port))
            break;
        client->Socket.write(request);
        clients.push_back(std::move(client));
    }
    return clients;
}

// Limits for replies of a few hundred kilobytes: the system takes little of
// a reply, the next request is read below 16 KB unsent, and the soft limit
// (64 KB) closes nothing within a test unless the test shortens its time.
TcpReplyLimits SmallReplyLimits()
{
    TcpReplyLimits limits;
    limits.Buffer = 16 * 1024;
    limits.SoftLimit = 64 * 1024;
    limits.SoftTime = 60000;
    limits.SystemBuffer = 8 * 1024;
    return limits;
}

// A request whose reply is about as large as the request: the command's
// Data comes back with it.
QByteArray Echoed(qsizetype bytes, const char *id = "Nope")
{
    return Request(QStringLiteral("<Command ID=\"%1\" Data=\"%2\"/>")
                       .arg(QLatin1String(id), QString(bytes, QLatin1Char('e'))));
}

// The server's resident memory in MB.
double ResidentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

} // namespace

// At the cap, connections that each sent one request and never read its
// reply lock nobody out: the reply of each drains nothing, so at the cap it
// is as quiet as an idle connection, and a newcomer gets the place of one of
// them at once. Each holds its one reply, the server no more. Prints the
// newcomer's wait and what the server held.
TEST_F(TcpCommandServerTest, ClientsThatNeverReadTheirRepliesLockNoNewcomerOutAtTheCap)
{
    QStringList logged;
    CaptureServerLog(logged);
    constexpr int cap = 4;
    constexpr qsizetype reply = 512 * 1024;
    constexpr int quiet = 200;
    m_server.SetReplyLimits(SmallReplyLimits());
    m_server.SetMaxConnections(cap);
    m_server.SetQuietBeforeEviction(quiet);
    m_client.Socket.disconnectFromHost();
    ASSERT_TRUE(Pump([&] { return m_server.Connections() == 0; }));
    const auto nonReaders = NonReaders(cap, m_server.ListenPort(), Echoed(reply));
    ASSERT_EQ(int(nonReaders.size()), cap);
    ASSERT_TRUE(Pump([&] { return Done.size() == cap; }));
    ASSERT_EQ(m_server.Connections(), cap);
    // Most of every reply is still the server's.
    const qsizetype queued = m_server.QueuedReplyBytes();
    EXPECT_GT(queued, cap * reply / 2);

    Client newcomer;
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(newcomer.Connect(m_server.ListenPort()));
    newcomer.Socket.write(Request(QStringLiteral("<Command ID=\"CloseProject\"/>")));
    const bool answered =
        Pump([&] { return FindRequestEnd(newcomer.Received).Result == TcpRequestFrame::Complete; }, 2000);
    const qint64 ms = timer.elapsed();
    std::cout << "[ figures  ] " << cap << " connections that never read a reply of " << reply / 1024
              << " KB at the cap of " << cap << ": the newcomer was answered after " << ms << " ms (quiet time "
              << quiet << " ms); the server held " << queued / 1024 << " KB of replies, " << ResidentMb()
              << " MB resident" << std::endl;
    ASSERT_TRUE(answered) << "no reply within 2 s";
    EXPECT_LT(ms, 2000);
    XmlDocument answer;
    ASSERT_TRUE(answer.Parse(newcomer.Received));
    EXPECT_EQ(Read(Commands(answer).value(0)).Status, "OK");
    // One of them went, with what it had not taken.
    EXPECT_EQ(m_server.Connections(), cap);
    EXPECT_EQ(logged.filter(QStringLiteral("drained nothing")).size(), 1) << logged.join(QLatin1Char('\n')).toStdString();
    EXPECT_LT(m_server.QueuedReplyBytes(), queued);
    EXPECT_LE(m_server.QueuedReplyBytes(), (cap - 1) * reply);
}

// A connection that pipelines requests and reads nothing gets one of them
// run: its next request is not read while its reply is unsent beyond the
// buffer, so it waits in the system's buffers, and the server holds one
// reply. The reply stays above the soft limit without draining, and the
// connection is closed after the soft time. Prints what the server held.
TEST_F(TcpCommandServerTest, APipeliningClientThatNeverReadsHoldsOneReplyAndIsClosedAfterTheSoftTime)
{
    QStringList logged;
    CaptureServerLog(logged);
    TcpReplyLimits limits = SmallReplyLimits();
    limits.SoftTime = 300;
    m_server.SetReplyLimits(limits);
    constexpr int requests = 16;
    constexpr qsizetype reply = 256 * 1024;
    NonReader pipeliner;
    ASSERT_TRUE(pipeliner.Connect(m_server.ListenPort()));
    QByteArray all;
    for (int i = 0; i < requests; ++i)
        all += Echoed(reply);
    pipeliner.Socket.write(all);
    qsizetype most = 0;
    QElapsedTimer sinceReply;
    // Until the server has closed it, watching what the server holds.
    ASSERT_TRUE(Pump([&] {
        most = std::max(most, m_server.QueuedReplyBytes());
        if (!Done.isEmpty() && !sinceReply.isValid())
            sinceReply.start();
        return !logged.filter(QStringLiteral("stayed over")).isEmpty();
    }, 5000)) << logged.join(QLatin1Char('\n')).toStdString();
    const qint64 closedAfter = sinceReply.elapsed();
    std::cout << "[ figures  ] a client that pipelined " << requests << " requests of " << reply / 1024
              << " KB replies and read nothing: " << Done.size() << " ran, the server held at most " << most / 1024
              << " KB of replies, closed " << closedAfter << " ms after its reply (soft time " << limits.SoftTime
              << " ms)" << std::endl;
    EXPECT_EQ(Done.size(), 1);
    EXPECT_LE(most, reply + limits.Buffer);
    EXPECT_GE(closedAfter, limits.SoftTime);
    EXPECT_LT(closedAfter, limits.SoftTime + 1000);
    EXPECT_EQ(m_server.QueuedReplyBytes(), 0);
    // The fixture's client was served meanwhile and is still.
    EXPECT_EQ(Run(QStringLiteral("<Command ID=\"Nope\"/>")).size(), 1);
}

// The limits do not break a client that takes a large reply slowly but
// steadily, faster than the soft limit in the soft time: it gets the reply
// whole, and then the reply to the request it had sent behind it, which the
// server read only once the first had all but drained.
TEST_F(TcpCommandServerTest, AClientThatTakesALargeReplySlowlyButSteadilyGetsItWholeAndIsServedOn)
{
    TcpReplyLimits limits = SmallReplyLimits();
    limits.SoftLimit = 32 * 1024;
    limits.SoftTime = 400;
    m_server.SetReplyLimits(limits);
    constexpr qsizetype reply = 256 * 1024;
    NonReader slow;
    ASSERT_TRUE(slow.Connect(m_server.ListenPort()));
    slow.Socket.setReadBufferSize(8 * 1024);
    slow.Socket.write(Echoed(reply) + Request(QStringLiteral("<Command ID=\"Nope\" Data=\"second\"/>")));
    // 8 KB every 20 ms: 400 KB a second, five times the least the limits
    // allow (32 KB in 400 ms).
    QByteArray received;
    QTimer take;
    QObject::connect(&take, &QTimer::timeout, [&] { received += slow.Socket.read(8 * 1024); });
    take.start(20);
    qsizetype receivedWhenTheSecondRan = -1;
    QObject::connect(&m_server, &TcpCommandServer::RequestDone, [&] {
        if (Done.size() == 2)
            receivedWhenTheSecondRan = received.size();
    });
    ASSERT_TRUE(Pump([&] {
        return slow.Socket.state() != QAbstractSocket::ConnectedState || received.contains("Data=\"second\"");
    }, 10000));
    ASSERT_EQ(slow.Socket.state(), QAbstractSocket::ConnectedState) << "closed while it read";
    const TcpRequestFrame frame = FindRequestEnd(received);
    ASSERT_EQ(frame.Result, TcpRequestFrame::Complete);
    XmlDocument whole;
    ASSERT_TRUE(whole.Parse(received.left(frame.Length)));
    EXPECT_EQ(Commands(whole).value(0).Attribute(QStringLiteral("Data")).size(), reply);
    // The second request waited until all but the buffer and what the
    // system holds of the first reply had gone.
    EXPECT_GE(receivedWhenTheSecondRan, reply - 64 * 1024);
    ASSERT_TRUE(Pump([&] { return FindRequestEnd(received.mid(frame.Length)).Result == TcpRequestFrame::Complete; }));
    EXPECT_EQ(Done.size(), 2);
}

// A reply larger than the hard limit is not sent: the client is told so and
// its connection closed.
TEST_F(TcpCommandServerTest, AReplyOverTheHardLimitIsNotSentAndItsClientIsTold)
{
    TestLanguages texts;
    texts.Add(QStringLiteral("Magyar"), true, true, {{"IDS_SERVERREPLYTOOLARGE", "a reply of %d bytes, over %d"}});
    texts.Install();
    TcpReplyLimits limits;
    limits.HardLimit = 256 * 1024;
    m_server.SetReplyLimits(limits);
    const QString told = QString::fromUtf8(Exchange({Echoed(limits.HardLimit)}));
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^a reply of (\\d+) bytes, over 262144$")).match(told);
    ASSERT_TRUE(match.hasMatch()) << told.left(200).toStdString();
    EXPECT_GT(match.captured(1).toLongLong(), limits.HardLimit);
    EXPECT_TRUE(Pump([&] { return m_client.Socket.state() == QAbstractSocket::UnconnectedState; }));
}

// While the unsent replies of all connections are over the total, no
// request runs until a connection whose reply drained nothing for the quiet
// time has gone, the one holding the most first: the server never holds
// more than the total and one reply, and every request runs in the end.
TEST_F(TcpCommandServerTest, WhileTheUnsentRepliesOfAllAreOverTheTotalAStalledOneMakesRoom)
{
    QStringList logged;
    CaptureServerLog(logged);
    TcpReplyLimits limits = SmallReplyLimits();
    limits.Total = 300 * 1024;
    m_server.SetReplyLimits(limits);
    m_server.SetQuietBeforeEviction(100);
    constexpr int clients = 4;
    constexpr qsizetype reply = 200 * 1024;
    const auto nonReaders = NonReaders(clients, m_server.ListenPort(), Echoed(reply));
    ASSERT_EQ(int(nonReaders.size()), clients);
    qsizetype most = 0;
    ASSERT_TRUE(Pump([&] {
        most = std::max(most, m_server.QueuedReplyBytes());
        return Done.size() == clients;
    }, 10000));
    std::cout << "[ figures  ] " << clients << " connections that never read a reply of " << reply / 1024
              << " KB, all replies' total " << limits.Total / 1024 << " KB: the server held at most " << most / 1024
              << " KB" << std::endl;
    EXPECT_LE(most, limits.Total + reply + 1024);
    EXPECT_GE(logged.filter(QStringLiteral("the unsent replies of all")).size(), clients - 2)
        << logged.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Run(QStringLiteral("<Command ID=\"Nope\"/>")).size(), 1);
}

// ---------------------------------------------------------------------------
// Turns

namespace {

// The handles of the connections in the order the server's log names them
// with the event: "connected", or "RecieveText" as their requests ran.
QStringList Handles(const QStringList &logged, const char *event)
{
    QStringList handles;
    const QRegularExpression line(QStringLiteral("^Client\\[(\\d+)\\] %1$").arg(QLatin1String(event)));
    for (const QString &l : logged)
        if (const QRegularExpressionMatch match = line.match(l); match.hasMatch())
            handles << match.captured(1);
    return handles;
}

// The server's log without the requests' texts.
std::string Events(const QStringList &logged)
{
    return logged.filter(QRegularExpression(QStringLiteral("^Client\\["))).join(QLatin1Char('\n')).toStdString();
}

} // namespace

// At the cap, filled by clients that never read, some with heavier requests
// whole and waiting for their turn and some with theirs partly sent, a
// newcomer gets the place of one of them and its light request runs next,
// ahead of the heavier ones that came before it; they all run after it. The
// fixture's client holds the server with a look-up while the others come.
TEST_F(TcpCommandServerTest, ANewcomersLightRequestRunsAheadOfHeavierOnesWaitingAtTheCap)
{
    QStringList logged;
    CaptureServerLog(logged);
    constexpr int heavy = 4;
    constexpr int partly = 2;
    constexpr qsizetype size = 64 * 1024;
    const QByteArray request = Echoed(size);
    const QByteArray light = Request(QStringLiteral("<Command ID=\"Nope\" Data=\"new\"/>"));
    m_server.SetReplyLimits(SmallReplyLimits());
    m_server.SetMaxConnections(1 + heavy + partly);
    m_server.SetQuietBeforeEviction(100);
    std::vector<std::unique_ptr<NonReader>> waiting;
    std::vector<std::unique_ptr<NonReader>> sending;
    Client newcomer;
    bool held = false;
    TcpServerServices services;
    services.WriteDBItems = [&](int, XmlNode) {
        if (held)
            return true;
        held = true;
        // Those that sent part of theirs first, so that one of them is the
        // first to count as the slowest.
        sending = NonReaders(partly, m_server.ListenPort(), request.left(size / 4));
        waiting = NonReaders(heavy, m_server.ListenPort(), request);
        EXPECT_TRUE(Pump([&] { return m_server.PendingBytes() == heavy * request.size() + partly * (size / 4); }));
        EXPECT_TRUE(newcomer.Connect(m_server.ListenPort()));
        newcomer.Socket.write(light);
        // The newcomer has a place, and its request is whole at the server.
        EXPECT_TRUE(Pump([&] {
            return logged.filter(QStringLiteral("waited at the cap")).size() == 1 &&
                   m_server.PendingBytes() == heavy * request.size() + (partly - 1) * (size / 4) + light.size();
        })) << Events(logged);
        return true;
    };
    SetTcpServerServices(services);
    m_client.Socket.write(Request(QStringLiteral("<Command ID=\"GetDBItems\" Data=\"Tube\"/>")));
    const auto whole = [](const Client &client) {
        return FindRequestEnd(client.Received).Result == TcpRequestFrame::Complete;
    };
    ASSERT_TRUE(Pump([&] { return whole(m_client); }));
    ASSERT_EQ(int(waiting.size()), heavy);
    ASSERT_TRUE(Pump([&] { return whole(newcomer); }, 5000));
    ASSERT_TRUE(Pump([&] { return Handles(logged, "RecieveText").size() == 2 + heavy; }, 5000)) << Events(logged);
    const QStringList order = Handles(logged, "RecieveText");
    const QString handle = Handles(logged, "connected").last();
    EXPECT_EQ(order.indexOf(handle), 1) << "the newcomer's request ran as number " << order.indexOf(handle) + 1
                                        << " of " << order.size() << "\n"
                                        << Events(logged);
}

// A heavy request of a client that reads is not starved by light ones that
// keep coming, each on a new connection, though each of them is due before
// it when it comes: every light one that runs moves the server on towards
// the heavy one's turn. Each light request is a look-up that holds the
// server until the next one has come; the fixture's client's is the first.
TEST_F(TcpCommandServerTest, AHeavyRequestRunsThoughLightOnesKeepComing)
{
    QStringList logged;
    CaptureServerLog(logged);
    constexpr int most = 400;
    const QByteArray request = Echoed(16 * 1024);
    const QByteArray light = Request(QStringLiteral("<Command ID=\"GetDBItems\" Data=\"Tube\"/>"));
    Client heavy;
    ASSERT_TRUE(heavy.Connect(m_server.ListenPort()));
    const auto heavyRan = [&] {
        return std::any_of(Done.begin(), Done.end(), [](qint64 bytes) { return bytes > 16 * 1024; });
    };
    std::vector<std::unique_ptr<Client>> lights;
    TcpServerServices services;
    services.WriteDBItems = [&](int, XmlNode) {
        if (lights.empty())
            heavy.Socket.write(request);
        if (heavyRan() || lights.size() >= size_t(most))
            return true;
        lights.push_back(std::make_unique<Client>());
        EXPECT_TRUE(lights.back()->Connect(m_server.ListenPort()));
        lights.back()->Socket.write(light);
        EXPECT_TRUE(Pump([&] { return m_server.PendingBytes() == light.size() + (heavyRan() ? 0 : request.size()); }));
        return true;
    };
    SetTcpServerServices(services);
    m_client.Socket.write(light);
    ASSERT_TRUE(Pump([&] { return FindRequestEnd(heavy.Received).Result == TcpRequestFrame::Complete; }))
        << "not run after " << lights.size() << " light requests";
    // The log names the heavy client's connection first.
    const QStringList connected = Handles(logged, "connected");
    const QStringList order = Handles(logged, "RecieveText");
    ASSERT_FALSE(connected.isEmpty());
    const qsizetype before = order.indexOf(connected[0]);
    EXPECT_GT(before, 1) << "the heavy request ran ahead of the light one that waited with it\n" << Events(logged);
    EXPECT_LT(before, most);
    std::cout << "[ figures  ] a request of 16 KB ran after " << before
              << " light ones, each due before it when it came" << std::endl;
}

// ---------------------------------------------------------------------------
// Results after a change of the settings

namespace {

// The bundled sample project with the program's rooms, buildings and
// built-in climate, for the exports the server writes.
class TcpResultsTest : public TcpCommandServerTest {
protected:
    void SetUp() override
    {
        TcpCommandServerTest::SetUp();
        RegisterRoomItems();
        RegisterBuildingItems();
        RegisterEnergySystemKinds();
        RegisterHydraulicNetwork();
        InstallProjektDataWriter();
        InstallBuildingZoneBridge();
        UseProgramClimateForRoomSolarSums();
        InstallBuiltinClimate(QFileInfo(QStringLiteral(KV_CLIMATE_ARCHIVE)).absolutePath());
    }
    void TearDown() override
    {
        BuildingSystemHooks() = {};
        BuildingColumnHooks() = {};
        TcpCommandServerTest::TearDown();
    }
    // The sample as the build makes it, with the starter catalogue open as
    // the program's device database, as the program opens it.
    QString Sample()
    {
        const QString file = Path(QStringLiteral("Minta.kxp"));
        EXPECT_TRUE(BuildSampleFiles(Path(QStringLiteral("Kalvend32.kxd")), file));
        Program().DeviceDatabase =
            std::make_shared<TDeviceDataModuleForm>(nullptr, Path(QString()), QStringLiteral("Kalvend32.kxd"));
        Program().DeviceDatabase->ClearCaches();
        return file;
    }
    // Runs one command and asserts its OK.
    void Ok(const QString &command)
    {
        const QList<Answer> answers = Run(command);
        ASSERT_EQ(answers.size(), 1);
        EXPECT_EQ(answers[0].Status, "OK") << command.toStdString() << ": "
                                           << answers[0].Errors.join(QLatin1Char('|')).toStdString();
    }
    QByteArray Export(const QString &name)
    {
        const QString out = Path(name);
        Ok(QStringLiteral("<Command ID=\"WriteResults\" Data=\"%1\"/>").arg(out));
        return FileBytes(out);
    }
    // The rooms' and buildings' elements of an export, each as it is written.
    static QStringList RoomsAndBuildings(const QByteArray &bytes)
    {
        const QString text = QString::fromUtf8(bytes);
        QXmlStreamReader reader(text);
        QStringList items;
        qint64 start = -1;
        while (!reader.atEnd()) {
            const QXmlStreamReader::TokenType token = reader.readNext();
            const bool item = reader.name() == QLatin1String("Kalvend32Room") ||
                              reader.name() == QLatin1String("Kalvend32Building");
            if (token == QXmlStreamReader::StartElement && item && start < 0)
                start = reader.characterOffset();
            else if (token == QXmlStreamReader::EndElement && item && start >= 0) {
                items << reader.name().toString() + text.mid(start, reader.characterOffset() - start);
                start = -1;
            }
        }
        EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
        return items;
    }
};

} // namespace

// The sample's settings with a climate data set of its own, for a site
// further south.
TProjektOptions SouthernSettings(const TProjektOptions &options)
{
    TProjektOptions changed = options;
    changed.Energetic.UserDefined = 1;
    changed.Energetic.Name = QStringLiteral("Dél");
    changed.Energetic.Latitude = 40;
    changed.Energetic.Days = ProgramClimate().EnergyProfit().Days;
    return changed;
}

// Settings a client hands over that change the climate the solar gains come
// from (a climate of the project's own for a site further south): the
// export that follows carries the rooms and buildings as the same project
// gives them once saved and opened again, and they differ from those before
// the change.
TEST_F(TcpResultsTest, AnExportAfterNewSettingsCarriesTheResultsOfTheReopenedProject)
{
    const QString file = Sample();
    Ok(QStringLiteral("<Command ID=\"OpenProject\" Data=\"%1\"/>").arg(file));
    const QStringList before = RoomsAndBuildings(Export(QStringLiteral("before.xml")));
    ASSERT_FALSE(before.isEmpty());

    // The settings: the project's own, with a climate data set of its own.
    const TProjektOptions changed = SouthernSettings(*m_host.ProjektOptions());
    ASSERT_FALSE(changed.Energetic.Days.empty());
    const QString settings = Path(QStringLiteral("south.kps"));
    {
        XmlDocument document;
        document.Create(QStringLiteral("KalvendProjektSettings"));
        changed.WriteXML(document.DocumentElement());
        ASSERT_TRUE(document.SaveFile(settings));
    }
    Ok(QStringLiteral("<Command ID=\"ReadProjectOptions\" Data=\"%1\"/>").arg(settings));
    const QStringList after = RoomsAndBuildings(Export(QStringLiteral("after.xml")));

    // Saved, closed and opened again, as the main window opens a project.
    Ok(QStringLiteral("<Command ID=\"CloseProject\"/>"));
    ASSERT_EQ(m_host.Project(), nullptr);
    Ok(QStringLiteral("<Command ID=\"OpenProject\" Data=\"%1\"/>").arg(file));
    ClearClimateCaches();
    const QStringList reopened = RoomsAndBuildings(Export(QStringLiteral("reopened.xml")));

    EXPECT_NE(after, before) << "the settings change the results";
    // The building sums its rooms again: its solar gains follow theirs.
    const auto buildingOf = [](const QStringList &items) {
        for (const QString &item : items)
            if (item.startsWith(QLatin1String("Kalvend32Building")))
                return item;
        return QString();
    };
    ASSERT_FALSE(buildingOf(after).isEmpty());
    EXPECT_NE(buildingOf(after), buildingOf(before));
    ASSERT_EQ(after.size(), reopened.size());
    for (qsizetype i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i].toStdString(), reopened[i].toStdString()) << i;
}

// A native project document merged over DDE that carries such settings: the
// rooms it recalculates, and those the export after it writes, take the
// sun of the new settings, as the reopened project's do.
TEST_F(TcpResultsTest, AMergedDocumentWithNewSettingsRecalculatesWithTheirSun)
{
    const QString file = Sample();
    Ok(QStringLiteral("<Command ID=\"OpenProject\" Data=\"%1\"/>").arg(file));
    const QStringList before = RoomsAndBuildings(Export(QStringLiteral("before.xml")));
    XmlDocument document;
    document.Create(QStringLiteral("Kalvend32Project"));
    document.DocumentElement().SetAttribute(QStringLiteral("Type"), QStringLiteral("NativeExport"));
    SouthernSettings(*m_host.ProjektOptions()).WriteXML(document.DocumentElement());
    const ProjectXmlReport report =
        ImportProjectXML(ProjectXmlTarget{*m_host.Project(), *m_host.ProjektData(), *m_host.ProjektOptions()},
                         document, ProjectXmlMode::Automation);
    EXPECT_TRUE(report.Problems.isEmpty()) << report.Problems.join(QLatin1Char('|')).toStdString();
    const QStringList after = RoomsAndBuildings(Export(QStringLiteral("after.xml")));

    Ok(QStringLiteral("<Command ID=\"CloseProject\"/>"));
    Ok(QStringLiteral("<Command ID=\"OpenProject\" Data=\"%1\"/>").arg(file));
    ClearClimateCaches();
    const QStringList reopened = RoomsAndBuildings(Export(QStringLiteral("reopened.xml")));
    EXPECT_NE(after, before) << "the settings change the results";
    ASSERT_EQ(after.size(), reopened.size());
    for (qsizetype i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i].toStdString(), reopened[i].toStdString()) << i;
}

// Under the 2023 rules the E_P and the class are the certification units':
// a unit whose sum lacks a part (the dwelling without hot water, the heating
// without its regulation's first part) is named in the reply as the
// building list names it, and the file carries no figure that was not
// computed: no limit of 0 on the unit or the building (the stored unit was
// never calculated, the building has no specific-loss limit of its own
// under those rules) and no final energy of the generator of a system left
// out of the sum. Nor any figure the building does not calculate for a
// system: the specific primary energy and Sus are the earlier rules'
// figures (the 2023 calculation of heating and hot water gives the
// consumption record), and the renovation levels' systems are calculated
// only by the certification units, each for its own share, so not even what
// a unit's calculation left in them is written. The complete sample
// answers OK.
TEST_F(TcpResultsTest, UnderThe2023RulesAUnitThatLacksAPartIsNamedAndNoFigureNotComputedIsWritten)
{
    ASSERT_TRUE(SelectShippedLanguage(QStringLiteral("Magyar.xml"), QStringLiteral("Magyar")));
    const QString file = Sample();
    Ok(QStringLiteral("<Command ID=\"OpenProject\" Data=\"%1\"/>").arg(file));
    TDataModuleForm &project = *m_host.Project();
    TProjektOptions &options = *m_host.ProjektOptions();
    options.Energetic.EPBDCalculationNorm = 8;
    QList<Reference> buildings;
    project.ListItems(ItemCode::Building, buildings);
    ASSERT_EQ(buildings.size(), 1);
    const Reference ref = buildings[0];
    const QString unitLine =
        QStringLiteral("\"%1\" épület, \"Családi ház\" egység: nincs E_P, E_nren, besorolás; hiányzik: %2").arg(ref.Name);
    const QString regulation = QStringLiteral("\"Gázkazán\": 1. szabályozási tényező");
    struct Case {
        const char *What;
        std::function<void(Building &)> Set;
        QStringList Errors;
    };
    const std::vector<Case> cases{
        {"the complete sample", [](Building &) {}, {}},
        {"no hot water in a dwelling",
         [](Building &b) {
             for (int i = b.GetSystemCount(0) - 1; i >= 0; --i)
                 if (b.GetSystem(qint16(i), 0)->Kind() == BuildingSystemKind::WaterHeating)
                     b.DeleteSystem(0, i);
         },
         {unitLine.arg(QStringLiteral("nincs használati melegvíz-rendszer"))}},
        {"the heating's regulation part not chosen",
         [](Building &b) {
             dynamic_cast<THeatingEnergyItem &>(static_cast<EnergyBuildingSystem &>(b.Systems[0][0]).Item())
                 .RegPartTypes[0] = -1;
         },
         {QStringLiteral("%1: nincs E_P és besorolás; hiányzik: %2").arg(ref.Name, regulation), unitLine.arg(regulation)}},
    };
    // Each case changes the sample as it was read.
    Building sample(&options);
    ASSERT_TRUE(project.FindItem(ItemCode::Building, ref.GroupID, ref.Name));
    sample.SetNameAndID(ref.Name, ref.ID);
    ASSERT_TRUE(sample.LoadFromRecord(project));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        Building house(sample);
        c.Set(house);
        house.Calculate(ProjectContext{&project, &options, nullptr}, false, false);
        // What a unit's calculation leaves in the levels' systems.
        for (size_t level : {size_t(1), size_t(2)}) {
            ASSERT_GE(house.Systems[level].size(), 2);
            for (qsizetype i = 0; i < house.Systems[level].size(); ++i) {
                TEnergyItem &item = static_cast<EnergyBuildingSystem &>(house.Systems[level][i]).Item();
                item.SpecificPrimerEnergy = 55;
                item.Sus = 3;
                item.WFinal = 120;
                item.EnergyConsumptions.AddConsumption(EnergySource::Electric, 120, 2.5f);
                if (auto *heating = dynamic_cast<THeatingEnergyItem *>(&item))
                    heating->Stokers[0].QFinal = 4000;
            }
        }
        ASSERT_TRUE(project.FindItem(ItemCode::Building, ref.GroupID, ref.Name));
        house.SaveToDB(project);

        const QString out = Path(QStringLiteral("units.xml"));
        QFile::remove(out);
        const QList<Answer> answers = Run(QStringLiteral("<Command ID=\"WriteResults\" Data=\"%1\"/>").arg(out));
        ASSERT_EQ(answers.size(), 1);
        EXPECT_EQ(answers[0].Status, c.Errors.isEmpty() ? "OK" : "Error");
        EXPECT_EQ(answers[0].Errors, c.Errors) << answers[0].Errors.join(QLatin1Char('|')).toStdString();

        XmlDocument written;
        ASSERT_TRUE(written.LoadFile(out));
        const XmlNode building = written.DocumentElement().ChildElement(QStringLiteral("Kalvend32Building"));
        ASSERT_TRUE(building);
        const auto noZeroLimit = [](const std::optional<QString> &value, const char *name) {
            if (value) {
                EXPECT_GT(value->toDouble(), 0) << name;
            }
        };
        noZeroLimit(building.ChildElement(QStringLiteral("SpecificLossLimit")).Value(), "SpecificLossLimit");
        const XmlNode unit = building.ChildElement(QStringLiteral("ETZone"));
        ASSERT_TRUE(unit);
        for (const char *limit : {"SpecificLossLimit", "PrimerEnergyLimit", "CO2EmissionLimit"})
            noZeroLimit(unit.AttributeValue(QString::fromLatin1(limit)), limit);
        const XmlNode heating = building.ChildElement(QStringLiteral("EPBD"))
                                    .ChildElement(QStringLiteral("Kalvend32HeatingSystemItem"));
        ASSERT_TRUE(heating);
        const bool leftOut = c.Errors.size() == 2;
        EXPECT_EQ(bool(heating.ChildElement(QStringLiteral("StokerItem")).ChildElement(QStringLiteral("QFinal"))),
                  !leftOut);
        // Every system's element: the present state's of a system the sum
        // counts carries what the building calculates, no other does.
        int systems = 0;
        for (const XmlNode &system : building.ChildElement(QStringLiteral("EPBD")).ChildElements()) {
            const QString name = system.Name();
            if (!name.startsWith(QLatin1String("Kalvend32")) || !name.contains(QLatin1String("SystemItem")))
                continue;
            SCOPED_TRACE(name.toStdString());
            ++systems;
            const bool counted = name.endsWith(QLatin1String("SystemItem")) &&
                                 !(leftOut && name == QLatin1String("Kalvend32HeatingSystemItem"));
            for (const char *figure : {"SpecificPrimerEnergy", "Sus"})
                EXPECT_FALSE(system.ChildElement(QString::fromLatin1(figure))) << figure;
            for (const char *figure :
                 {"WFinal", "EnergyConsumptions", "RefEnergyConsumptions", "BaseEnergyConsumptions", "CO2Emission"})
                EXPECT_EQ(bool(system.ChildElement(QString::fromLatin1(figure))), counted) << figure;
            const XmlNode generator = system.ChildElement(QStringLiteral("StokerItem"));
            ASSERT_TRUE(generator);
            const XmlNode final = generator.ChildElement(QStringLiteral("QFinal"));
            EXPECT_EQ(bool(final), counted);
            if (counted && final) {
                EXPECT_GT(final.Text().toDouble(), 0);
            }
        }
        // The hot water deleted from the present state only.
        EXPECT_EQ(systems, c.Errors.size() == 1 ? 5 : 6);
    }
}

// A building whose sum of primary energy lacks a part under the 2006 rules
// (its systems set up for the 2023 rules, or its heating's regulation row
// not chosen) is written without the figures of that sum: no E_P, no class,
// no renewable share, no carriers and CO2, no figure of the kind that lacks
// its system (the hot water's own figure stays), and the heating system's
// element without its results. The reply is "Error" with the building and
// what it lacks, in the words of the certificate's result line. The file
// reads back into the project without a problem.
TEST_F(TcpResultsTest, AnExportCarriesNoFigureOfASumThatLacksAPartAndSaysWhatItLacks)
{
    ASSERT_TRUE(SelectShippedLanguage(QStringLiteral("Magyar.xml"), QStringLiteral("Magyar")));
    const QString file = Sample();
    Ok(QStringLiteral("<Command ID=\"OpenProject\" Data=\"%1\"/>").arg(file));
    TDataModuleForm &project = *m_host.Project();
    TProjektOptions &options = *m_host.ProjektOptions();
    options.Energetic.EPBDCalculationNorm = 7;
    QList<Reference> buildings;
    project.ListItems(ItemCode::Building, buildings);
    ASSERT_EQ(buildings.size(), 1);
    const Reference ref = buildings[0];
    const QString missing = QStringLiteral("%1: nincs E_P és besorolás; hiányzik: %2").arg(ref.Name);
    struct Case {
        const char *What;
        bool OlderSystems;
        QString Lacks;
    };
    const Case cases[] = {
        {"systems of the 2023 rules", false,
         QStringLiteral("\"Gázkazán\": 9/2023 ÉKM szerint beállítva; \"Használati melegvíz\": 9/2023 ÉKM szerint "
                        "beállítva")},
        {"the heating's regulation row not chosen", true, QStringLiteral("\"Gázkazán\": szabályozás (q f,h)")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        if (c.OlderSystems) {
            Building house(&options);
            ASSERT_TRUE(project.FindItem(ItemCode::Building, ref.GroupID, ref.Name));
            house.SetNameAndID(ref.Name, ref.ID);
            ASSERT_TRUE(house.LoadFromRecord(project));
            SetSystemsToOlderRules(house);
            dynamic_cast<THeatingEnergyItem &>(static_cast<EnergyBuildingSystem &>(house.Systems[0][0]).Item()).qfhType =
                -1;
            house.Calculate(ProjectContext{&project, &options, nullptr}, false, false);
            ASSERT_TRUE(project.FindItem(ItemCode::Building, ref.GroupID, ref.Name));
            house.SaveToDB(project);
        }
        const QString out = Path(QStringLiteral("incomplete.xml"));
        QFile::remove(out);
        const QList<Answer> answers = Run(QStringLiteral("<Command ID=\"WriteResults\" Data=\"%1\"/>").arg(out));
        ASSERT_EQ(answers.size(), 1);
        EXPECT_EQ(answers[0].Status, "Error");
        EXPECT_EQ(answers[0].Errors, QStringList({missing.arg(c.Lacks)}));

        XmlDocument written;
        ASSERT_TRUE(written.LoadFile(out));
        const XmlNode building = written.DocumentElement().ChildElement(QStringLiteral("Kalvend32Building"));
        const XmlNode epbd = building.ChildElement(QStringLiteral("EPBD"));
        ASSERT_TRUE(epbd);
        for (const char *left : {"CalculatedPrimerEnergy", "HeatingPrimerEnergy", "MER", "Sus", "EnergyConsumptions",
                                 "CO2Emission"})
            EXPECT_FALSE(epbd.ChildElement(QString::fromLatin1(left))) << left;
        EXPECT_EQ(epbd.ChildElement(QStringLiteral("CategoryLetter")).Text(), "-");
        // The requirement stands.
        EXPECT_TRUE(epbd.ChildElement(QStringLiteral("PrimerEnergyLimit")));
        const XmlNode heating = epbd.ChildElement(QStringLiteral("Kalvend32HeatingSystemItem"));
        ASSERT_TRUE(heating);
        EXPECT_FALSE(heating.ChildElement(QStringLiteral("SpecificPrimerEnergy")));
        const XmlNode hotWater = epbd.ChildElement(QStringLiteral("WaterHeatingPrimerEnergy"));
        EXPECT_EQ(bool(hotWater), c.OlderSystems);
        if (c.OlderSystems) {
            // The hot water alone: the 2006 rules' 30 kWh/m2a of a dwelling at
            // 1.05, with 0.4 of auxiliary energy at 2.5.
            EXPECT_NEAR(hotWater.Text().toDouble(), 30 * 1.05 + 0.4 * 2.5, 0.005);
        }

        // Read back: nothing refused, and the building still lacks the part.
        const ProjectXmlReport report =
            ImportProjectXML(ProjectXmlTarget{project, *m_host.ProjektData(), options}, written, ProjectXmlMode::User);
        EXPECT_TRUE(report.Problems.isEmpty()) << report.Problems.join(QLatin1Char('|')).toStdString();
        // The calculation changes nothing: the sample carries what its
        // consumer's and heat exchanger's calculations give.
        EXPECT_TRUE(report.Changed.isEmpty()) << report.Changed.join(QLatin1Char('|')).toStdString();
        Building read(&options);
        ASSERT_TRUE(project.FindItem(ItemCode::Building, ref.GroupID, ref.Name));
        read.SetNameAndID(ref.Name, ref.ID);
        ASSERT_TRUE(read.LoadFromRecord(project));
        EXPECT_EQ(read.IncompleteSumLine(&options, &project), missing.arg(c.Lacks));
    }
}
