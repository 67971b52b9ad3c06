// An opening that fails half way leaves no project open and writes nothing;
// a project with a record that cannot be read opens read-only, the record
// listed, and its save writes nothing over it.

#include "ShellTestSupport.h"

#include "app/automation/AutomationInstall.h"
#include "app/automation/DDEEngine.h"
#include "app/automation/TcpCommandServer.h"
#include "app/startup/MainForm.h"
#include "core/DBItem.h"
#include "core/ItemKinds.h"
#include "core/Exception.h"
#include "core/Languages.h"
#include "core/Stream.h"
#include "hydraulics/network/Network.h"
#include "main/ProgramHooks.h"
#include "model/rooms/Room.h"
#include "platform/DdeClient.h"
#include "platform/Xml.h"
#include "storage/ProjektOptions.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QHostAddress>
#include <QTcpSocket>
#include <QFile>

#include <stdexcept>

namespace {

// A room that reads, and whose writing (the check of the opening writes
// each record back) fails in a way no caller expects.
class FailingRoom : public Room {
public:
    bool Save(MyMemoryStream &, bool) override { throw std::runtime_error("writer failed"); }
};

class ProjectOpenFailureTest : public ShellTest {
protected:
    void SetUp() override
    {
        InstallProgramHooks();
        PrepareDatabases();
        m_form = std::make_unique<TMainForm>();
        ASSERT_TRUE(m_form->FormCreate({QStringLiteral("/N")}));
    }
    ~ProjectOpenFailureTest() override { m_form.reset(); }

    // A project of one room, saved.
    QString OneRoomProject(const QString &name)
    {
        const QString file = MakeProject(name);
        TDataModuleForm project(m_data.path() + QLatin1Char('/'), name, false, ContainerKind::Project);
        Room room;
        room.Heating.Temp = 21;
        room.Area = 12;
        room.Height = 3;
        room.SetNameAndID(QStringLiteral("Nappali"), project.CreateItem(ItemCode::Room, NoID, QStringLiteral("Nappali")));
        EXPECT_TRUE(room.SaveToDB(project));
        EXPECT_TRUE(project.Save());
        return file;
    }
    static QByteArray Bytes(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList Leftovers(const QString &file) const
    {
        return QDir(m_data.path()).entryList({QFileInfo(file).fileName() + QStringLiteral(".tmp*")}, QDir::Files);
    }

    std::unique_ptr<TMainForm> m_form;
};

} // namespace

TEST_F(ProjectOpenFailureTest, AnOpeningThatFailsLeavesNoProjectOpenAndWritesNothing)
{
    const QString file = OneRoomProject(QStringLiteral("Hibás.kxp"));
    const QByteArray before = Bytes(file);
    RegisterDBItemKind(FactoryType::Room, [] { return new FailingRoom; });
    EXPECT_THROW(m_form->OpenProjectFile(file, false), std::runtime_error);
    EXPECT_FALSE(Program().Project);
    EXPECT_FALSE(m_form->ProjectOpen);
    EXPECT_FALSE(Program().ProjektOptions);
    EXPECT_EQ(Bytes(file), before);
    EXPECT_TRUE(Leftovers(file).isEmpty()) << Leftovers(file).join(QLatin1Char(' ')).toStdString();
    // The next opening finds the file as it was.
    RegisterDBItemKind(FactoryType::Room, [] { return new Room; });
    ASSERT_TRUE(m_form->OpenProjectFile(file, false));
    ASSERT_TRUE(Program().Project);
    EXPECT_FALSE(Program().Project->IsReadOnly());
}

TEST_F(ProjectOpenFailureTest, AProjectWithAnEmptiedRecordOpensReadOnlyAndItsSaveWritesNothing)
{
    const QString file = OneRoomProject(QStringLiteral("Üres.kxp"));
    // The room's entry says its record is 0 bytes long, as a cut-off write
    // leaves it.
    QByteArray bytes = Bytes(file);
    {
        TDataModuleForm project(m_data.path() + QLatin1Char('/'), QStringLiteral("Üres.kxp"), false,
                                ContainerKind::Project);
        const auto &table = project.Table();
        const auto room = std::find_if(table.begin(), table.end(),
                                       [](const TProjektDBTableItem &e) { return e.Type == ItemCode::Room; });
        ASSERT_NE(room, table.end());
        const qint64 at = ContainerHeaderSize + 5 + qint64(room - table.begin()) * TableRecordSize + 81;
        PokeInt32(bytes, at, 0);
        project.DiscardChanges();
    }
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    m_prompts.Messages.clear();
    ASSERT_TRUE(m_form->OpenProjectFile(file, false));
    ASSERT_TRUE(Program().Project);
    EXPECT_TRUE(Program().Project->IsReadOnly());
    EXPECT_TRUE(std::any_of(UnreadableRecords().begin(), UnreadableRecords().end(),
                            [](const UnreadableRecord &r) { return r.Name == QLatin1String("Nappali"); }));
    EXPECT_TRUE(std::any_of(m_prompts.Messages.begin(), m_prompts.Messages.end(), [](const auto &m) {
        return m.Text.contains(Languages().TextOrKey(QStringLiteral("IDS_EMPTYRECORD"))) && m.Text.contains(QLatin1String("Room"));
    })) << Shown().join(QLatin1Char('|')).toStdString();
    m_form->SaveProjektExecute();
    EXPECT_TRUE(m_form->QueryCloseProject());
    EXPECT_EQ(Bytes(file), bytes);
}

// Values changed inside the room's record, its layout as it was: nothing in
// the record tells them, the file's checksum list does. The project opens
// read-only with the room told and listed, and its save writes nothing.
TEST_F(ProjectOpenFailureTest, ARoomWhoseRecordNoLongerMatchesItsChecksumOpensReadOnly)
{
    const QString file = OneRoomProject(QStringLiteral("Más.kxp"));
    QByteArray bytes = Bytes(file);
    {
        TDataModuleForm project(m_data.path() + QLatin1Char('/'), QStringLiteral("Más.kxp"), false,
                                ContainerKind::Project);
        ASSERT_TRUE(project.FindItem(RecordChecksumsType, 0, RecordChecksumsName()));
        const auto &table = project.Table();
        const auto room = std::find_if(table.begin(), table.end(),
                                       [](const TProjektDBTableItem &e) { return e.Type == ItemCode::Room; });
        ASSERT_NE(room, table.end());
        ASSERT_GT(room->Length, 8);
        // The low byte of the room's heating temperature (21 °C): a value a
        // room could hold (a bit of some other float may give a magnitude no
        // input gives, which the room's own check tells).
        const float temperature = 21.0f;
        const qint64 at = bytes.indexOf(QByteArray(reinterpret_cast<const char *>(&temperature), 4), room->Offset);
        ASSERT_GE(at, room->Offset);
        ASSERT_LT(at, room->Offset + room->Length);
        bytes[at] = char(bytes[at] ^ 0x01);
        project.DiscardChanges();
    }
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    m_prompts.Messages.clear();
    ASSERT_TRUE(m_form->OpenProjectFile(file, false));
    ASSERT_TRUE(Program().Project);
    EXPECT_TRUE(Program().Project->IsReadOnly());
    EXPECT_TRUE(std::any_of(UnreadableRecords().begin(), UnreadableRecords().end(),
                            [](const UnreadableRecord &r) { return r.Name == QLatin1String("Nappali"); }));
    EXPECT_TRUE(std::any_of(m_prompts.Messages.begin(), m_prompts.Messages.end(), [](const auto &m) {
        return m.Text.contains(Languages().TextOrKey(QStringLiteral("IDS_RECORDDAMAGED")))
               && m.Text.contains(Languages().TextOrKey(QStringLiteral("IDS_RECORDCHECKSUMMISMATCH")))
               && m.Text.contains(QLatin1String("Room @ "));
    })) << Shown().join(QLatin1Char('|')).toStdString();
    m_form->SaveProjektExecute();
    EXPECT_TRUE(m_form->QueryCloseProject());
    EXPECT_EQ(Bytes(file), bytes);
}

// Damage the opening finds in a record that no item reads, or in a record of
// an older version: the window opens the project read-only with the
// damage told, an edit is refused with the reason, and neither the opening
// (which writes the project data back), nor a save, nor the closing writes
// a byte.
TEST_F(ProjectOpenFailureTest, DamageFoundAtTheOpeningOpensReadOnlyAndTheClosingWritesNothing)
{
    struct Case {
        const char *Name;
        qint16 Type;
        const char *Key;
        std::function<QByteArray(const QByteArray &)> Damage;
    };
    const Case cases[] = {
        {"Hálózat.kxp", NetworkListItemCode, "IDS_EMPTYRECORD", [](const QByteArray &) { return QByteArray(); }},
        {"Régi.kxp", ItemCode::ProjektData, "IDS_RECORDOLDVERSIONTEXT",
         [](const QByteArray &record) {
             // The word says 12, the texts are today's; a chunk repeated
             // besides, so that as 13 it is not whole either.
             QByteArray damaged = record;
             qToLittleEndian<qint16>(12, damaged.data());
             const qint64 first = 2;
             const qint64 size = 4 + qFromLittleEndian<quint16>(record.constData() + first + 2);
             damaged.insert(first, record.mid(first, size));
             return damaged;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString file = OneRoomProject(QString::fromUtf8(c.Name));
        {
            TDataModuleForm project(m_data.path() + QLatin1Char('/'), QString::fromUtf8(c.Name), false,
                                    ContainerKind::Project);
            TProjektData data;
            data.Building = QStringList{QStringLiteral("Családi ház")};
            data.SaveToProject(project, true);
            std::vector<TNetwork> networks(1);
            networks[0].Name = QStringLiteral("Kazánkör");
            ASSERT_TRUE(TNetwork::SaveList(project, networks));
            ASSERT_TRUE(project.Save());
        }
        QByteArray bytes;
        {
            TDataModuleForm project(m_data.path() + QLatin1Char('/'), QString::fromUtf8(c.Name), false,
                                    ContainerKind::Project);
            ASSERT_TRUE(project.FindFirstInGroup(c.Type, c.Type == NetworkListItemCode ? 0 : NoID)
                        || project.FindFirstInGroup(c.Type, 0));
            MyMemoryStream stream;
            project.ReadCurrentItem(stream);
            project.BeginSession(QStringLiteral("damage"));
            MyMemoryStream damaged;
            damaged.SetData(c.Damage(stream.Data()));
            project.BeforeModify();
            project.WriteCurrentItem(damaged);
            project.MarkCurrentChanged();
            project.EndSession();
            ASSERT_TRUE(project.Save());
            bytes = Bytes(file);
        }
        m_prompts.Messages.clear();
        ASSERT_TRUE(m_form->OpenProjectFile(file, false));
        ASSERT_TRUE(Program().Project);
        EXPECT_TRUE(Program().Project->IsReadOnly());
        const QString key = Languages().TextOrKey(QString::fromLatin1(c.Key));
        EXPECT_TRUE(std::any_of(m_prompts.Messages.begin(), m_prompts.Messages.end(), [&](const auto &m) {
            return m.Text.contains(Languages().TextOrKey(QStringLiteral("IDS_RECORDDAMAGED"))) && m.Text.contains(key);
        })) << Shown().join(QLatin1Char('|')).toStdString();
        // An edit is refused, and says why.
        try {
            Program().Project->CreateItem(ItemCode::Room, NoID, QStringLiteral("Új szoba"));
            ADD_FAILURE() << "an edit of a damaged project was taken";
        } catch (const Exception &e) {
            EXPECT_TRUE(e.Message().contains(key)) << e.Message().toStdString();
        }
        m_form->SaveProjektExecute();
        EXPECT_TRUE(m_form->QueryCloseProject());
        EXPECT_EQ(Bytes(file), bytes);

        // Over DDE the same: open read-only, the damage in the result, an
        // edit refused with the reason, and the closing writes nothing.
        MainFormAutomationHost host(*m_form);
        TDDEEngine engine(host);
        const QString socket = m_data.filePath(QStringLiteral("dde"));
        ASSERT_TRUE(engine.Start(socket));
        DdeClient client;
        ASSERT_TRUE(client.Connect(socket, QStringLiteral("Kalvend32"), QStringLiteral("KalvendEngine")));
        const auto result = [&] { return QString::fromUtf8(client.Request(QStringLiteral("Result")).value_or(QByteArray())); };
        const auto status = [&] { return QString::fromUtf8(client.Request(QStringLiteral("Status")).value_or(QByteArray())); };
        EXPECT_EQ(client.Execute("<DDE><Command>OpenProject</Command><Data>" + file.toUtf8() + "</Data></DDE>"),
                  DdeAck::NotProcessed);
        EXPECT_EQ(status(), QStringLiteral("ExecuteError"));
        EXPECT_TRUE(result().contains(key)) << result().toStdString();
        ASSERT_TRUE(Program().Project);
        EXPECT_TRUE(Program().Project->IsReadOnly());
        QFile document(QStringLiteral(KV_TEST_DATA "/automation/setprojectitems.xml"));
        ASSERT_TRUE(document.open(QIODevice::ReadOnly));
        EXPECT_EQ(client.Execute("<DDE><Command>SetProjectItems</Command><Data><![CDATA[" + document.readAll()
                                 + "]]></Data></DDE>"),
                  DdeAck::NotProcessed);
        EXPECT_EQ(status(), QStringLiteral("ExecuteError"));
        EXPECT_TRUE(result().contains(Languages().TextOrKey(QStringLiteral("IDS_CONTAINERREADONLY"))) && result().contains(key))
            << result().toStdString();
        EXPECT_EQ(client.Execute("<DDE><Command>CloseProject</Command></DDE>"), DdeAck::Ack);
        EXPECT_FALSE(Program().Project);
        EXPECT_EQ(Bytes(file), bytes);

        // Over TCP the opening fails, as the client is promised: "Error"
        // with the damage, nothing open afterwards, the file as it was.
        struct Host : ForwardingTcpServerHost {
            using ForwardingTcpServerHost::ForwardingTcpServerHost;
            void SaveProject() override { ADD_FAILURE() << "nobody saves here"; }
        } tcpHost(host);
        TcpCommandServer server(tcpHost);
        ASSERT_TRUE(server.Listen(QString(), 0));
        QTcpSocket connection;
        QByteArray reply;
        QObject::connect(&connection, &QTcpSocket::readyRead, [&] { reply += connection.readAll(); });
        connection.connectToHost(QHostAddress(QHostAddress::LocalHost), server.ListenPort());
        connection.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><KXServerCommands>"
                                    "<Command ID=\"OpenProject\" Data=\"%1\"/></KXServerCommands>")
                         .arg(file)
                         .toUtf8());
        const QDeadlineTimer deadline(20000);
        while (!reply.contains("</KXServerCommands>") && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        XmlDocument answer;
        ASSERT_TRUE(answer.Parse(reply)) << reply.toStdString();
        const XmlNode command = answer.DocumentElement().ChildElement(QStringLiteral("Command"));
        EXPECT_EQ(command.Attribute(QStringLiteral("Status")), QStringLiteral("Error")) << reply.toStdString();
        EXPECT_TRUE(QString::fromUtf8(reply).contains(key)) << reply.toStdString();
        EXPECT_FALSE(Program().Project);
        EXPECT_EQ(Bytes(file), bytes);
    }
}
