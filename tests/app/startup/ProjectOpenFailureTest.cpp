// An opening that fails half way leaves no project open and writes nothing;
// a project with a record that cannot be read opens read-only, the record
// listed, and its save writes nothing over it.

#include "ShellTestSupport.h"

#include "app/automation/AutomationInstall.h"
#include "app/automation/DDEEngine.h"
#include "app/automation/TcpCommandServer.h"
#include "app/automation/gbXMLServerImport.h"
#include "app/starterdb/StarterDatabases.h"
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
#include "storage/ContainerFileIO.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjektOptions.h"
#include "support/SampleFiles.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QHostAddress>
#include <QTcpSocket>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <stdexcept>

namespace {

// A room that reads, and whose writing (the check of the opening writes
// each record back) fails in a way no caller expects.
class FailingRoom : public Room {
public:
    bool Save(MyMemoryStream &, bool) override { throw std::runtime_error("writer failed"); }
};

// The window's DDE service and TCP server as their clients reach them: one
// DDE conversation and one TCP connection.
class ServedWindow {
public:
    ServedWindow(TMainForm &form, const QString &socket) : m_host(form), m_engine(m_host), m_tcpHost(m_host, form)
    {
        EXPECT_TRUE(m_engine.Start(socket));
        EXPECT_TRUE(m_dde.Connect(socket, QStringLiteral("Kalvend32"), QStringLiteral("KalvendEngine")));
        EXPECT_TRUE(m_server.Listen(QString(), 0));
        QObject::connect(&m_socket, &QTcpSocket::readyRead, [this] { m_received += m_socket.readAll(); });
        m_socket.connectToHost(QHostAddress(QHostAddress::LocalHost), m_server.ListenPort());
    }

    std::optional<DdeAck> Dde(const QByteArray &execute) { return m_dde.Execute(execute); }
    QString DdeStatus() { return QString::fromUtf8(m_dde.Request(QStringLiteral("Status")).value_or(QByteArray())); }
    QString DdeResult() { return QString::fromUtf8(m_dde.Request(QStringLiteral("Result")).value_or(QByteArray())); }
    // The texts of the result's error items.
    QStringList DdeErrorItems()
    {
        XmlDocument result;
        QStringList texts;
        if (!result.Parse(DdeResult().toUtf8()))
            return texts;
        for (const XmlNode &item : result.DocumentElement().ChildElements())
            if (item.Name() == QLatin1String("ErrorItem"))
                texts << item.Attribute(QStringLiteral("Text"));
        return texts;
    }

    // Each command of one request with its status and its error items.
    struct Said {
        QString Status;
        QStringList Errors;
    };
    QList<Said> Tcp(const QString &commands)
    {
        m_received.clear();
        m_socket.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><KXServerCommands>%1</KXServerCommands>")
                           .arg(commands)
                           .toUtf8());
        const QDeadlineTimer deadline(20000);
        while (!m_received.contains("</KXServerCommands>") && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        XmlDocument reply;
        EXPECT_TRUE(reply.Parse(m_received)) << m_received.toStdString();
        QList<Said> said;
        for (const XmlNode &command : reply.DocumentElement().ChildElements()) {
            Said one{command.Attribute(QStringLiteral("Status")), {}};
            for (const XmlNode &item : command.ChildElements())
                one.Errors << item.Attribute(QStringLiteral("Text"));
            said << one;
        }
        return said;
    }

private:
    // The save action is the window's, as in the program.
    struct Host : ForwardingTcpServerHost {
        Host(AutomationHost &host, TMainForm &form) : ForwardingTcpServerHost(host), Form(form) {}
        void SaveProject() override { Form.SaveProjektExecute(); }
        TMainForm &Form;
    };
    MainFormAutomationHost m_host;
    TDDEEngine m_engine;
    DdeClient m_dde;
    Host m_tcpHost;
    TcpCommandServer m_server{m_tcpHost};
    QTcpSocket m_socket;
    QByteArray m_received;
};

// Puts a chunk this version does not know (a newer program's) into the
// first record of the type, after its first chunk, and saves the file with
// its checksum list to match, as that program would.
void PutUnknownChunk(const QString &file, qint16 type)
{
    const QFileInfo info(file);
    TDataModuleForm project(info.absolutePath() + QLatin1Char('/'), info.fileName(), false, ContainerKind::Project);
    const auto entry = std::find_if(project.Table().begin(), project.Table().end(),
                                    [&](const TProjektDBTableItem &e) { return e.Type == type && !e.IsDeleted(); });
    ASSERT_TRUE(entry != project.Table().end());
    ASSERT_TRUE(project.FindItem(type, entry->GroupID, entry->Name));
    MyMemoryStream stream;
    project.ReadCurrentItem(stream);
    QByteArray record = stream.Data();
    ASSERT_GT(record.size(), 8);
    const qint64 second = 2 + 4 + qFromLittleEndian<quint16>(record.constData() + 4);
    record.insert(second, QByteArray::fromHex("0903" "0400" "01020304")); // tag 777, four bytes
    project.BeginSession(QStringLiteral("newer"));
    MyMemoryStream newer;
    newer.SetData(record);
    project.BeforeModify();
    project.WriteCurrentItem(newer);
    project.MarkCurrentChanged();
    project.EndSession();
    ASSERT_TRUE(project.Save());
}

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
        return m.Text.contains(Languages().TextOrKey(QStringLiteral("IDS_EMPTYRECORD"))) && m.Text.contains(QStringLiteral("Helyiség \"Nappali\""));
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
    QString where;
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
        // Where the room lies, in the interface's words (its unit too).
        where = QStringLiteral("\n%1, Helyiség @ %2 (%3 bájt)").arg(QDir::toNativeSeparators(file)).arg(room->Offset).arg(room->Length);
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
    EXPECT_TRUE(std::any_of(m_prompts.Messages.begin(), m_prompts.Messages.end(), [&where](const auto &m) {
        return m.Text.contains(Languages().TextOrKey(QStringLiteral("IDS_RECORDDAMAGED")))
               && m.Text.contains(Languages().TextOrKey(QStringLiteral("IDS_RECORDCHECKSUMMISMATCH")))
               && m.Text.endsWith(where);
    })) << Shown().join(QLatin1Char('|')).toStdString();
    m_form->SaveProjektExecute();
    EXPECT_TRUE(m_form->QueryCloseProject());
    EXPECT_EQ(Bytes(file), bytes);
}

// Damage the opening finds in a record that no item reads, or in a record of
// an older version: the window opens the project read-only with the
// damage told, an edit is refused with the reason, and neither the opening
// (which writes the project data back), nor a save, nor the closing writes
// a byte. A client is not given such a project: over DDE and TCP the
// opening fails and leaves nothing open.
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

        // Over DDE and TCP the opening fails, as a client is promised: an
        // error with the damage, nothing open afterwards, and the commands
        // after it answer "Not opened project!" and write nothing.
        const QString notOpened = QStringLiteral("Not opened project!");
        ServedWindow served(*m_form, m_data.filePath(QStringLiteral("dde")));
        EXPECT_EQ(served.Dde("<DDE><Command>OpenProject</Command><Data>" + file.toUtf8() + "</Data></DDE>"),
                  DdeAck::NotProcessed);
        EXPECT_EQ(served.DdeStatus(), QStringLiteral("ExecuteError"));
        EXPECT_TRUE(served.DdeErrorItems().join(QLatin1Char('|')).contains(key)) << served.DdeResult().toStdString();
        EXPECT_FALSE(Program().Project);
        QFile document(QStringLiteral(KV_TEST_DATA "/automation/setprojectitems.xml"));
        ASSERT_TRUE(document.open(QIODevice::ReadOnly));
        for (const QByteArray &execute : {"<DDE><Command>SetProjectItems</Command><Data><![CDATA[" + document.readAll() + "]]></Data></DDE>",
                                          QByteArray("<DDE><Command>CloseProject</Command></DDE>")}) {
            EXPECT_EQ(served.Dde(execute), DdeAck::NotProcessed) << execute.left(50).toStdString();
            EXPECT_EQ(served.DdeStatus(), QStringLiteral("ExecuteError"));
            EXPECT_EQ(served.DdeErrorItems(), QStringList{notOpened}) << served.DdeResult().toStdString();
        }
        EXPECT_FALSE(Program().Project);
        EXPECT_EQ(Bytes(file), bytes);

        const QString results = m_data.filePath(QStringLiteral("results.xml"));
        const QList<ServedWindow::Said> said =
            served.Tcp(QStringLiteral("<Command ID=\"OpenProject\" Data=\"%1\"/><Command ID=\"WriteResults\" Data=\"%2\"/>"
                                      "<Command ID=\"CloseProject\"/>")
                           .arg(file.toHtmlEscaped(), results));
        ASSERT_EQ(said.size(), 3);
        EXPECT_EQ(said[0].Status, QStringLiteral("Error"));
        EXPECT_TRUE(said[0].Errors.join(QLatin1Char('|')).contains(key)) << said[0].Errors.join(QLatin1Char('|')).toStdString();
        for (int i = 1; i < 3; ++i) {
            EXPECT_EQ(said[i].Status, QStringLiteral("Error")) << i;
            EXPECT_EQ(said[i].Errors, QStringList{notOpened}) << i << ": " << said[i].Errors.join(QLatin1Char('|')).toStdString();
        }
        EXPECT_FALSE(Program().Project);
        EXPECT_FALSE(QFileInfo::exists(results));
        EXPECT_EQ(Bytes(file), bytes);
    }
}

// A project that opens with something to tell: a file or a folder the
// program may not write, or a record holding data this version does not
// read (the project data's, a room's, a building's). The window opens it
// read-only and says why in one box and its title; over DDE and TCP the
// opening answers
// "ok"/"OK" with what and why, since the project is open. An edit is
// refused with the reason, and neither a save nor the closing writes a
// byte, nor leaves anything beside the file.
TEST_F(ProjectOpenFailureTest, AProjectThatOpensReadOnlySaysWhyEverywhereAndItsClosingWritesNothing)
{
    struct Case {
        const char *Name;
        std::function<void(const QString &file)> Prepare;
        std::function<QString(const QString &file)> Why;
    };
    const QString folder = m_data.path();
    const Case cases[] = {
        {"Írásvédett.kxp", [](const QString &file) { SetWritableCheck([file](const QString &path) { return path != file; }); },
         [](const QString &file) { return Languages().TextOrKey(QStringLiteral("IDS_CONTAINERNOTWRITABLE")) + file; }},
        {"Mappa.kxp",
         [folder](const QString &) { SetWritableCheck([folder](const QString &path) { return path != folder; }); },
         [folder](const QString &file) {
             return Languages().TextOrKey(QStringLiteral("IDS_CONTAINERNOTWRITABLE")) + file + QLatin1Char('\n')
                    + Languages().TextOrKey(QStringLiteral("IDS_FOLDERNOTWRITABLE")) + folder;
         }},
        {"Újabb adat.kxp", [](const QString &file) { PutUnknownChunk(file, ItemCode::ProjektData); },
         [](const QString &) { return Languages().TextOrKey(QStringLiteral("IDS_UNREADDATAREADONLY")) + QStringLiteral("\nProjektadatok"); }},
        {"Újabb szoba.kxp", [](const QString &file) { PutUnknownChunk(file, ItemCode::Room); },
         [](const QString &) { return Languages().TextOrKey(QStringLiteral("IDS_UNREADDATAREADONLY")) + QStringLiteral("\nHelyiség \"Nappali\""); }},
        // The sample's building: its check reads the project's building
        // tree, the building itself among them, to judge its record.
        {"Újabb épület.kxp",
         [](const QString &file) {
             ASSERT_TRUE(QFile::remove(file));
             // The sample as the build makes it, its radiators from the
             // starter catalogue beside it.
             ASSERT_TRUE(BuildSampleFiles(QFileInfo(file).absolutePath() + QStringLiteral("/Kalvend32.kxd"), file));
             PutUnknownChunk(file, ItemCode::Building);
         },
         [](const QString &) {
             return Languages().TextOrKey(QStringLiteral("IDS_UNREADDATAREADONLY")) + QStringLiteral("\nÉpület \"Családi ház\"");
         }},
    };
    const QString readOnly = Languages().TextOrKey(QStringLiteral("IDS_CONTAINERREADONLY"));
    InstallgbXMLServerServices();
    ServedWindow served(*m_form, m_data.filePath(QStringLiteral("dde")));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString file = OneRoomProject(QString::fromUtf8(c.Name));
        c.Prepare(file);
        if (HasFatalFailure())
            return;
        QFile::remove(file + QStringLiteral(".bak"));
        const QByteArray bytes = Bytes(file);
        const QString why = c.Why(file);
        const auto unchanged = [&] {
            EXPECT_EQ(Bytes(file), bytes);
            EXPECT_TRUE(Leftovers(file).isEmpty()) << Leftovers(file).join(QLatin1Char(' ')).toStdString();
            EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral(".bak")));
        };

        // The window.
        m_prompts.Messages.clear();
        ASSERT_TRUE(m_form->OpenProjectFile(file, false));
        ASSERT_TRUE(Program().Project);
        EXPECT_TRUE(Program().Project->IsReadOnly());
        EXPECT_EQ(Shown().filter(why).size(), 1) << Shown().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(m_form->windowTitle().contains(Languages().TextOrKey(QStringLiteral("IDS_READONLYCAPTION"))))
            << m_form->windowTitle().toStdString();
        try {
            Program().Project->CreateItem(ItemCode::Room, NoID, QStringLiteral("Új szoba"));
            ADD_FAILURE() << "an edit of a read-only project was taken";
        } catch (const Exception &e) {
            EXPECT_TRUE(e.Message().startsWith(readOnly) && e.Message().contains(why)) << e.Message().toStdString();
        }
        m_form->SaveProjektExecute();
        EXPECT_TRUE(m_form->QueryCloseProject());
        unchanged();

        // DDE: open, what and why beside the options; an edit refused with
        // the reason; the closing writes nothing.
        EXPECT_EQ(served.Dde("<DDE><Command>OpenProject</Command><Data>" + file.toUtf8() + "</Data></DDE>"), DdeAck::Ack);
        EXPECT_EQ(served.DdeStatus(), QStringLiteral("ok"));
        EXPECT_TRUE(served.DdeResult().contains(QLatin1String("<Kalvend32ProjektOptions"))) << served.DdeResult().toStdString();
        EXPECT_TRUE(served.DdeErrorItems().contains(why)) << served.DdeErrorItems().join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(Program().Project);
        EXPECT_TRUE(Program().Project->IsReadOnly());
        QFile document(QStringLiteral(KV_TEST_DATA "/automation/setprojectitems.xml"));
        ASSERT_TRUE(document.open(QIODevice::ReadOnly));
        EXPECT_EQ(served.Dde("<DDE><Command>SetProjectItems</Command><Data><![CDATA[" + document.readAll() + "]]></Data></DDE>"),
                  DdeAck::NotProcessed);
        EXPECT_EQ(served.DdeStatus(), QStringLiteral("ExecuteError"));
        const QStringList refused = served.DdeErrorItems();
        EXPECT_TRUE(std::any_of(refused.begin(), refused.end(),
                                [&](const QString &e) { return e.startsWith(readOnly) && e.contains(why); }))
            << refused.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(served.Dde("<DDE><Command>CloseProject</Command></DDE>"), DdeAck::Ack);
        EXPECT_FALSE(Program().Project);
        unchanged();

        // TCP the same: the options and a gbXML import are refused with
        // the reason, not with what the import could not make of it.
        const QList<ServedWindow::Said> said =
            served.Tcp(QStringLiteral("<Command ID=\"OpenProject\" Data=\"%1\"/>"
                                      "<Command ID=\"ReadProjectOptions\" Data=\"%2\"/>"
                                      "<Command ID=\"ReadgbXML\" Data=\"%3\"/><Command ID=\"CloseProject\"/>")
                           .arg(file.toHtmlEscaped(), QStringLiteral(KV_TEST_DATA "/automation/tcp/settings.kps"),
                                QStringLiteral(KV_TEST_DATA "/gbxml/OneRoom.xml")));
        ASSERT_EQ(said.size(), 4);
        EXPECT_EQ(said[0].Status, QStringLiteral("OK")) << said[0].Errors.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(said[0].Errors.contains(why)) << said[0].Errors.join(QLatin1Char('|')).toStdString();
        for (int i = 1; i < 3; ++i) {
            EXPECT_EQ(said[i].Status, QStringLiteral("Error"));
            EXPECT_TRUE(!said[i].Errors.isEmpty() && std::all_of(said[i].Errors.begin(), said[i].Errors.end(), [&](const QString &e) {
                return e.startsWith(readOnly) && e.contains(why);
            })) << i << ": " << said[i].Errors.join(QLatin1Char('|')).toStdString();
        }
        EXPECT_EQ(said[3].Status, QStringLiteral("OK")) << said[3].Errors.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(Program().Project);
        unchanged();
        SetWritableCheck({});
    }
}

