// What the command server lets a client do at all: only the user who runs
// the program drives it, a command writes only where a user would save, an
// "OK" to a write means the name holds what was written (a full disk is said
// as such), and no request or file that carries a DOCTYPE is read.

#include "AutomationTestSupport.h"

#include "app/automation/AutomationFiles.h"
#include "app/automation/DDEEngine.h"
#include "app/automation/TcpCommandServer.h"
#include "core/DebugFlags.h"
#include "core/Languages.h"
#include "platform/Xml.h"
#include "storage/ContainerFileIO.h"
#include "support/ChildProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QXmlStreamReader>

#include <algorithm>
#include <map>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdio.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

// Named, not anonymous: the tests of this folder are compiled together.
namespace commandboundaries {

QByteArray Bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

QString Fixture(const char *name)
{
    return QStringLiteral(KV_TEST_DATA "/automation/tcp/") + QString::fromLatin1(name);
}

QString Text(const char *key)
{
    return Languages().TextOrKey(QString::fromLatin1(key));
}

// Everything under the folder, links as links, with what each holds or
// names: a command that was refused leaves it as it was.
QStringList Tree(const QString &folder)
{
    QStringList entries;
    QDir dir(folder);
    for (const QFileInfo &info :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        if (info.isSymLink())
            entries << info.fileName() + QStringLiteral(" -> ") + info.symLinkTarget();
        else if (info.isDir())
            for (const QString &inner : Tree(info.filePath()))
                entries << info.fileName() + QLatin1Char('/') + inner;
        else
            entries << info.fileName() + QStringLiteral(": ") + QString::number(qHash(Bytes(info.filePath())));
    }
    return entries;
}

struct Answer {
    QString Status;
    QStringList Errors;
};

class SavingHost : public ForwardingTcpServerHost {
public:
    explicit SavingHost(TestHost &host) : ForwardingTcpServerHost(host), m_host(host) {}
    QWidget *Window() override { return nullptr; }
    void SaveProject() override
    {
        ++Saves;
        const bool saved = m_host.Project() && m_host.Project()->Save(true);
        if (AfterSave)
            AfterSave(saved);
    }
    int Saves = 0;
    // Told whether the save went through, before the close that follows.
    std::function<void(bool saved)> AfterSave;

private:
    TestHost &m_host;
};

class CommandBoundariesTest : public AutomationTest {
protected:
    void SetUp() override
    {
        InstallProjektOptionsWriters();
        m_home = Path(QStringLiteral("home"));
        ASSERT_TRUE(QDir().mkpath(m_home + QStringLiteral("/.ssh")));
        m_oldHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(m_home));
    }
    void TearDown() override
    {
        qputenv("HOME", m_oldHome);
        SetTcpServerServices({});
        SetDebugHooks({});
    }

    QString Request(const QString &commands) const
    {
        return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><KXServerCommands>") + commands +
               QStringLiteral("</KXServerCommands>");
    }

    QList<Answer> Run(const QString &commands)
    {
        const std::optional<QByteArray> reply = m_server.ExecuteServerCommand(Request(commands));
        QList<Answer> answers;
        XmlDocument document;
        if (!reply || !document.Parse(*reply)) {
            ADD_FAILURE() << "no reply that parses";
            return answers;
        }
        for (const XmlNode &command : document.DocumentElement().ChildElements()) {
            Answer answer;
            answer.Status = command.Attribute(QStringLiteral("Status"));
            for (const XmlNode &child : command.ChildElements())
                if (child.Name() == QLatin1String("ErrorItem"))
                    answer.Errors << child.Attribute(QStringLiteral("Text"));
            answers << answer;
        }
        return answers;
    }

    Answer RunOne(const QString &id, const QString &data)
    {
        const QList<Answer> answers = Run(QStringLiteral("<Command ID=\"%1\" Data=\"%2\"/>").arg(id, data));
        return answers.size() == 1 ? answers[0] : Answer{QStringLiteral("no answer"), {}};
    }

    // A project file on disk, closed.
    QString StoredProject(const QString &name)
    {
        TDataModuleForm &project = m_host.Create(name);
        const QString file = project.GetFileName(false);
        project.Save(true);
        m_host.Close();
        return file;
    }

    // What the tests that take a write's temporary share: a file of the
    // user's in a hidden folder (the links lead to it), the folder written
    // in, and the results the open project gives, and an older export.
    struct Taking {
        QString Secret;
        QString Out;
        QByteArray Results;
        QByteArray Older;
    };
    Taking PrepareTaking()
    {
        Taking taking;
        const QString hidden = m_home + QStringLiteral("/.keep");
        EXPECT_TRUE(QDir().mkpath(hidden));
        taking.Secret = hidden + QStringLiteral("/results.xml");
        Put(taking.Secret, "the user's own");
        taking.Out = Path(QStringLiteral("out"));
        EXPECT_TRUE(QDir().mkpath(taking.Out));
        m_host.Create(QStringLiteral("open.kxp"));
        EXPECT_EQ(RunOne(QStringLiteral("WriteResults"), taking.Out + QStringLiteral("/reference.xml")).Status, "OK");
        taking.Results = Bytes(taking.Out + QStringLiteral("/reference.xml"));
        taking.Older = taking.Results + "<!-- an older export -->\n";
        return taking;
    }

    QString m_home;
    QByteArray m_oldHome;
    SavingHost m_tcpHost{m_host};
    TcpCommandServer m_server{m_tcpHost};
};

// Every rule of where a command may write, for every command that writes:
// the refusal names the rule and the file, and the folders, links and their
// targets stay exactly as they were.
TEST_F(CommandBoundariesTest, ACommandWritesOnlyWhereAUserWouldSave)
{
    const QString out = Path(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(out));
    ASSERT_TRUE(QDir().mkpath(m_home + QStringLiteral("/.config")));
    const QString project = StoredProject(QStringLiteral("out/stored.kxp"));
    ASSERT_TRUE(QFile::copy(project, m_home + QStringLiteral("/.config/hidden.kxp")));
    ASSERT_TRUE(QFile::link(project, out + QStringLiteral("/project-link.kxp")));
    ASSERT_TRUE(QFile::link(m_home + QStringLiteral("/.ssh"), out + QStringLiteral("/keys")));
    ASSERT_TRUE(QFile::link(out + QStringLiteral("/nowhere.xml"), out + QStringLiteral("/dangling.xml")));
    Put(out + QStringLiteral("/notes.txt"), "the user's notes");

    // A results file of the program's own, and a link to it.
    m_host.Create(QStringLiteral("open.kxp"));
    const QString results = out + QStringLiteral("/results.xml");
    Answer first = RunOne(QStringLiteral("WriteResults"), results);
    ASSERT_EQ(first.Status, "OK") << first.Errors.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(QFile::link(results, out + QStringLiteral("/results-link.xml")));

    const QString hidden = Text("IDS_SERVERWRITEHIDDEN");
    const QString link = Text("IDS_SERVERWRITELINK");
    const QString extension = Text("IDS_SERVERWRITEEXTENSION");
    const struct {
        const char *what;
        const char *command;
        QString data;
        QString error; // the refusal's text; empty: done
    } cases[] = {
        {"the user's keys", "WriteResults", m_home + "/.ssh/authorized_keys", hidden},
        {"results into a hidden folder", "WriteResults", m_home + "/.ssh/results.xml", hidden},
        {"through a link to a hidden folder", "WriteResults", out + "/keys/results.xml", hidden},
        {"a hidden file", "WriteResults", out + "/.results.xml", hidden},
        {"over a link to a results file", "WriteResults", out + "/results-link.xml", link},
        {"over a dangling link", "WriteResults", out + "/dangling.xml", link},
        {"results without their extension", "WriteResults", out + "/results.txt", extension},
        {"over a file of another kind", "WriteResults", out + "/notes.txt", TcpCommandServer::NotResultsFile()},
        {"a new results file", "WriteResults", out + "/new.xml", QString()},
        {"over its own results file", "WriteResults", out + "/new.xml", QString()},
        {"a project as the user's keys", "CreateProject", m_home + "/.ssh/authorized_keys", hidden},
        {"a project through a link to a hidden folder", "CreateProject", out + "/keys/p.kxp", hidden},
        {"a project without its extension", "CreateProject", out + "/p.txt", extension},
        {"a project over a dangling link", "CreateProject", out + "/dangling.xml", Text("IDS_PROJEKTEXISTERROR")},
        {"a project through a link", "OpenProject", out + "/project-link.kxp", link},
        {"a project in a hidden folder", "OpenProject", m_home + "/.config/hidden.kxp", hidden},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList before = Tree(Path(QString()));
        const Answer answer = RunOne(QString::fromLatin1(c.command), c.data);
        if (c.error.isEmpty()) {
            EXPECT_EQ(answer.Status, "OK") << answer.Errors.join(QLatin1Char('\n')).toStdString();
            continue;
        }
        EXPECT_EQ(answer.Status, "Error");
        ASSERT_EQ(answer.Errors.size(), 1);
        EXPECT_TRUE(answer.Errors[0].startsWith(c.error)) << answer.Errors[0].toStdString();
        EXPECT_TRUE(answer.Errors[0].endsWith(c.data)) << answer.Errors[0].toStdString();
        EXPECT_EQ(Tree(Path(QString())), before);
        // The project that was open stays open.
        ASSERT_TRUE(m_host.Project());
        EXPECT_EQ(QFileInfo(m_host.Project()->GetFileName(false)).fileName(), "open.kxp");
    }
    EXPECT_FALSE(QFileInfo::exists(m_home + QStringLiteral("/.ssh/authorized_keys")));
    EXPECT_EQ(QFileInfo(out + QStringLiteral("/results-link.xml")).symLinkTarget(), results);
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/nowhere.xml")));
    EXPECT_EQ(Bytes(out + QStringLiteral("/notes.txt")), "the user's notes");
}

// CloseProject saves the project where it is: not into a hidden folder,
// even one the user opened there at the program.
TEST_F(CommandBoundariesTest, CloseProjectSavesNothingIntoAHiddenFolder)
{
    ASSERT_TRUE(QDir().mkpath(m_home + QStringLiteral("/.local")));
    TDataModuleForm &project = m_host.Create(QStringLiteral("home/.local/p.kxp"));
    const QString file = project.GetFileName(false);
    project.Save(true);
    const QByteArray saved = Bytes(file);
    m_host.CloseAnswer = true;
    const Answer answer = RunOne(QStringLiteral("CloseProject"), QString());
    EXPECT_EQ(answer.Status, "Error");
    EXPECT_EQ(answer.Errors, QStringList({Text("IDS_SERVERWRITEHIDDEN") + file}));
    EXPECT_EQ(m_tcpHost.Saves, 0);
    EXPECT_EQ(Bytes(file), saved);
    EXPECT_TRUE(m_host.Project());
}

// Every entry under the folder, hidden ones too.
QStringList Entries(const QString &folder)
{
    QStringList entries;
    for (const QFileInfo &info : QDir(folder).entryInfoList(
             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        entries << info.fileName();
        if (info.isDir() && !info.isSymLink())
            for (const QString &inner : Entries(info.filePath()))
                entries << info.fileName() + QLatin1Char('/') + inner;
    }
    return entries;
}

// A second thread turns a folder into a link to a hidden folder and back as
// fast as it can: the two names are exchanged in one step, so the folder's
// name always leads somewhere.
class FolderSwapper {
public:
    FolderSwapper(const QString &folder, const QString &link)
        : m_folder(QFile::encodeName(folder)), m_link(QFile::encodeName(link))
    {
        m_thread = std::thread([this] {
            bool swapped = false;
            while (!m_stop.load(std::memory_order_relaxed)) {
                if (m_pause.load() && !swapped) {
                    m_parked = true;
                    while (m_pause.load() && !m_stop.load(std::memory_order_relaxed))
                        std::this_thread::yield();
                    m_parked = false;
                    continue;
                }
                if (::renameat2(AT_FDCWD, m_folder.constData(), AT_FDCWD, m_link.constData(), RENAME_EXCHANGE) == 0) {
                    m_swaps.fetch_add(1, std::memory_order_relaxed);
                    swapped = !swapped;
                }
                // The commands' thread gets its turn at the folder.
                std::this_thread::yield();
            }
        });
    }
    // Holds the swaps with the folder's name on the folder, until Resume():
    // what a raced command needs made beforehand is made there.
    void Pause()
    {
        m_pause = true;
        while (!m_parked.load() && m_thread.joinable())
            std::this_thread::yield();
    }
    void Resume() { m_pause = false; }
    // Stops, and leaves the folder's name on the folder again.
    long Stop()
    {
        if (m_thread.joinable()) {
            m_stop = true;
            m_thread.join();
            struct stat st {};
            if (::lstat(m_folder.constData(), &st) == 0 && S_ISLNK(st.st_mode))
                ::renameat2(AT_FDCWD, m_folder.constData(), AT_FDCWD, m_link.constData(), RENAME_EXCHANGE);
        }
        return m_swaps.load();
    }
    ~FolderSwapper() { Stop(); }

private:
    QByteArray m_folder;
    QByteArray m_link;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_pause{false};
    std::atomic<bool> m_parked{false};
    std::atomic<long> m_swaps{0};
    std::thread m_thread;
};

// How many writes of each command the race test makes: KV_RACE_WRITES, 200
// unless set (the tries of an attack run longer).
int RaceWrites()
{
    return qEnvironmentVariableIsSet("KV_RACE_WRITES") ? qMax(1, qEnvironmentVariableIntValue("KV_RACE_WRITES")) : 200;
}

// While every command that writes runs again and again, a folder on its way
// is swapped for a link to a hidden folder and back in a tight loop: nothing
// ever lands in the hidden folder, and each write either lands in the folder
// that was checked or is refused with its reason. The counts are printed.
TEST_F(CommandBoundariesTest, NoWriteLandsInAFolderSwappedForALinkAfterItsCheck)
{
    const QString hidden = m_home + QStringLiteral("/.hidden2");
    ASSERT_TRUE(QDir().mkpath(hidden));
    const QString race = Path(QStringLiteral("race"));
    const QString folder = race + QStringLiteral("/dir");
    const QString swapped = race + QStringLiteral("/swapped");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::link(hidden, swapped));
    // The project that DDE opens and closes there, made before the race.
    const QString ddeFile = StoredProject(QStringLiteral("race/dir/dde.kxp"));
    // The project whose results are written.
    m_host.Create(QStringLiteral("open.kxp"));
    const int writes = RaceWrites();
    TDDEEngine dde(m_host);

    struct Count {
        const char *Command;
        int Done = 0;
        int Refused = 0;
    };
    Count counts[] = {{"WriteResults"}, {"CreateProject"}, {"CloseProject"}, {"DDE OpenProject"},
                      {"DDE CloseProject"}};
    // The reasons given, by their text before the file's name.
    QMap<QString, int> reasons;
    const auto given = [&](const char *command, const QString &text) {
        if (text.isEmpty())
            return false;
        const qsizetype file = text.indexOf(race);
        ++reasons[QLatin1String(command) + QStringLiteral(": ") + (file < 0 ? text : text.left(file)).trimmed()];
        return true;
    };
    const auto refusedWithReason = [&](const char *command, const Answer &answer) {
        return answer.Status == QLatin1String("Error") && !answer.Errors.isEmpty() &&
               std::all_of(answer.Errors.begin(), answer.Errors.end(),
                           [&](const QString &e) { return given(command, e); });
    };
    const auto ddeReason = [&](const char *command) {
        XmlDocument result;
        if (!result.Parse(dde.ResultLines.join(QString()).toUtf8()))
            return false;
        const QList<XmlNode> items = result.DocumentElement().ChildElements();
        return !items.isEmpty() && std::all_of(items.begin(), items.end(), [&](const XmlNode &item) {
            return given(command, item.Attribute(QStringLiteral("Text")));
        });
    };
    // Where a file landed: in the folder that was checked, whatever its name
    // is at this instant.
    const int realFolder = ::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(realFolder, 0);
    const auto landedInFolder = [&](const QString &name) {
        struct stat st {};
        return ::fstatat(realFolder, QFile::encodeName(name).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    };
    QStringList failures;
    const auto note = [&](const char *command, int i, const QString &what) {
        if (failures.size() < 20)
            failures << QStringLiteral("%1 #%2: %3").arg(QLatin1String(command)).arg(i).arg(what);
    };

    FolderSwapper swapper(folder, swapped);
    for (int i = 0; i < writes; ++i) {
        const QString results = QStringLiteral("r%1.xml").arg(i);
        const Answer answer = RunOne(QStringLiteral("WriteResults"), folder + QLatin1Char('/') + results);
        if (answer.Status == QLatin1String("OK")) {
            ++counts[0].Done;
            if (!landedInFolder(results))
                note("WriteResults", i, QStringLiteral("done, but not in the folder checked"));
        } else if (refusedWithReason("WriteResults", answer)) {
            ++counts[0].Refused;
        } else {
            note("WriteResults", i, QStringLiteral("no reason: ") + answer.Status);
        }
    }
    // Until each command was tried as often: a CloseProject needs a project
    // that was created, and once CreateProject had its tries, the project
    // for the next CloseProject is created with the swaps held (however
    // often a slow machine's race refuses the creation).
    const auto tried = [](const Count &count) { return count.Done + count.Refused; };
    int createdHeld = 0;
    for (int i = 0; i < 3 * writes && (tried(counts[1]) < writes || tried(counts[2]) < writes); ++i) {
        const QString project = QStringLiteral("p%1.kxp").arg(i);
        if (tried(counts[1]) < writes) {
            const Answer created = RunOne(QStringLiteral("CreateProject"), folder + QLatin1Char('/') + project);
            if (created.Status != QLatin1String("OK")) {
                if (refusedWithReason("CreateProject", created))
                    ++counts[1].Refused;
                else
                    note("CreateProject", i, QStringLiteral("no reason: ") + created.Status);
                continue;
            }
            ++counts[1].Done;
            if (!landedInFolder(project))
                note("CreateProject", i, QStringLiteral("done, but not in the folder checked"));
        } else {
            swapper.Pause();
            const Answer created = RunOne(QStringLiteral("CreateProject"), folder + QLatin1Char('/') + project);
            swapper.Resume();
            if (created.Status != QLatin1String("OK")) {
                note("CreateProject", i, QStringLiteral("not created with the folder in place: ") + created.Status);
                break;
            }
            ++createdHeld;
        }
        const Answer closed = RunOne(QStringLiteral("CloseProject"), QString());
        if (closed.Status == QLatin1String("OK")) {
            ++counts[2].Done;
            if (!landedInFolder(project + QStringLiteral(".bak")))
                note("CloseProject", i, QStringLiteral("done, but the backup is not in the folder checked"));
        } else if (refusedWithReason("CloseProject", closed)) {
            ++counts[2].Refused;
        } else {
            note("CloseProject", i, QStringLiteral("no reason: ") + closed.Status);
        }
        // A project left open is closed as it stands, not saved.
        if (m_host.Project())
            m_host.Project()->DiscardChanges();
        m_host.Close();
    }
    const QByteArray openDde = "<DDE><Command>OpenProject</Command><Data>" +
                               QFile::encodeName(folder + QStringLiteral("/dde.kxp")) + "</Data></DDE>";
    for (int i = 0; i < 3 * writes && (tried(counts[3]) < writes || tried(counts[4]) < writes); ++i) {
        const bool raced = tried(counts[3]) < writes;
        if (!raced)
            swapper.Pause();
        const bool opened = dde.ParseCommand(openDde) == TDDEEngine::StatusOk;
        if (!raced)
            swapper.Resume();
        if (!opened) {
            if (!raced) {
                note("DDE OpenProject", i, QStringLiteral("not opened with the folder in place"));
                break;
            }
            if (ddeReason("DDE OpenProject"))
                ++counts[3].Refused;
            else
                note("DDE OpenProject", i, QStringLiteral("no reason"));
            continue;
        }
        if (raced)
            ++counts[3].Done;
        // Its working copy is where the opening wrote.
        TDataModuleForm *project = m_host.Project();
        if (!project || !landedInFolder(QFileInfo(project->WorkingCopyName()).fileName())) {
            note("DDE OpenProject", i, QStringLiteral("opened, but not in the folder checked"));
            if (project)
                project->DiscardChanges();
            m_host.Close();
            continue;
        }
        if (project->IsReadOnly()) {
            note("DDE OpenProject", i, QStringLiteral("opened read-only"));
            project->DiscardChanges();
            m_host.Close();
            continue;
        }
        TestItem room("Kalvend32Room", false);
        room.SetName(QStringLiteral("room %1").arg(i));
        Store(*project, ItemCode::RoomGroup, ItemCode::Room, QString(), room);
        if (dde.ParseCommand("<DDE><Command>CloseProject</Command></DDE>") == TDDEEngine::StatusOk) {
            ++counts[4].Done;
        } else if (ddeReason("DDE CloseProject")) {
            ++counts[4].Refused;
        } else {
            note("DDE CloseProject", i, QStringLiteral("no reason"));
        }
        if (m_host.Project())
            m_host.Project()->DiscardChanges();
        m_host.Close();
    }
    const long swaps = swapper.Stop();
    ::close(realFolder);

    const QStringList landed = Entries(hidden);
    std::printf("[ race ] %ld swaps of the folder; files in the hidden folder: %lld\n", swaps,
                static_cast<long long>(landed.size()));
    for (const Count &count : counts)
        std::printf("[ race ] %-17s %4d written, %4d refused with a reason\n", count.Command, count.Done,
                    count.Refused);
    for (auto reason = reasons.cbegin(); reason != reasons.cend(); ++reason)
        std::printf("[ race ]   %4d x %s\n", reason.value(), qPrintable(reason.key()));
    EXPECT_GT(swaps, 0);
    for (const Count &count : counts)
        EXPECT_GE(tried(count), writes) << count.Command;
    EXPECT_TRUE(landed.isEmpty()) << landed.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
    // What was written is there whole: every project saved, every working
    // copy and lock gone with its project.
    const QStringList left = Entries(folder);
    EXPECT_TRUE(left.filter(QStringLiteral(".tmp")).isEmpty() && left.filter(QStringLiteral(".lock")).isEmpty())
        << left.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(left.filter(QRegularExpression(QStringLiteral("^r\\d+\\.xml$"))).size(), counts[0].Done);
    EXPECT_EQ(left.filter(QRegularExpression(QStringLiteral("^p\\d+\\.kxp$"))).size(), counts[1].Done + createdHeld);
    auto stored = std::make_unique<TDataModuleForm>(folder + QLatin1Char('/'), QStringLiteral("dde.kxp"), false,
                                                    ContainerKind::Project);
    QList<Reference> rooms;
    stored->ListItems(ItemCode::Room, rooms);
    EXPECT_EQ(rooms.size(), counts[4].Done);
    stored->DiscardChanges();
    EXPECT_TRUE(QFileInfo(ddeFile).exists());
}

// A project reached through a linked folder of the user's own (~/Projects
// leading to a folder on another disk) is created, written beside, saved,
// opened and saved again over the commands as anywhere else, over DDE too;
// through a link that another user owns nothing is written or opened.
TEST_F(CommandBoundariesTest, AFolderLinkedByTheUserLeadsTheCommandsAndAnotherUsersLinkDoesNot)
{
    const QString data = Path(QStringLiteral("data/Projects"));
    ASSERT_TRUE(QDir().mkpath(data));
    const QString projects = m_home + QStringLiteral("/Projects");
    ASSERT_TRUE(QFile::link(data, projects));
    const QString project = projects + QStringLiteral("/p.kxp");

    m_host.Create(QStringLiteral("open.kxp"));
    const Answer created = RunOne(QStringLiteral("CreateProject"), project);
    ASSERT_EQ(created.Status, "OK") << created.Errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("/p.kxp")));
    const Answer written = RunOne(QStringLiteral("WriteResults"), projects + QStringLiteral("/r.xml"));
    EXPECT_EQ(written.Status, "OK") << written.Errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("/r.xml")));
    const Answer closed = RunOne(QStringLiteral("CloseProject"), QString());
    EXPECT_EQ(closed.Status, "OK") << closed.Errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("/p.kxp.bak")));

    // Opened again, changed and saved: the change is in the file.
    const Answer opened = RunOne(QStringLiteral("OpenProject"), project);
    ASSERT_EQ(opened.Status, "OK") << opened.Errors.join(QLatin1Char('\n')).toStdString();
    const Answer options = RunOne(QStringLiteral("ReadProjectOptions"), Fixture("settings.kps"));
    EXPECT_EQ(options.Status, "OK") << options.Errors.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(m_host.Project() && m_host.Project()->IsModified());
    EXPECT_EQ(RunOne(QStringLiteral("CloseProject"), QString()).Status, "OK");
    EXPECT_FALSE(m_host.Project());
    {
        TDataModuleForm saved(data + QLatin1Char('/'), QStringLiteral("p.kxp"), false, ContainerKind::Project);
        TProjektOptions read;
        read.LoadFromProject(saved);
        EXPECT_EQ(read.Building.Height, 7.5f) << "the settings file's height, saved";
    }

    // Over DDE the same.
    TDDEEngine dde(m_host);
    ASSERT_EQ(dde.ParseCommand("<DDE><Command>OpenProject</Command><Data>" + QFile::encodeName(project) +
                               "</Data></DDE>"),
              TDDEEngine::StatusOk)
        << dde.ResultLines.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(m_host.Project());
    TestItem room("Kalvend32Room", false);
    room.SetName(QStringLiteral("linked"));
    Store(*m_host.Project(), ItemCode::RoomGroup, ItemCode::Room, QString(), room);
    EXPECT_EQ(dde.ParseCommand("<DDE><Command>CloseProject</Command></DDE>"), TDDEEngine::StatusOk)
        << dde.ResultLines.join(QLatin1Char('\n')).toStdString();
    {
        TDataModuleForm saved(data + QLatin1Char('/'), QStringLiteral("p.kxp"), false, ContainerKind::Project);
        QList<Reference> rooms;
        saved.ListItems(ItemCode::Room, rooms);
        ASSERT_EQ(rooms.size(), 1);
        EXPECT_EQ(rooms[0].Name, "linked");
        saved.DiscardChanges();
    }
    EXPECT_EQ(Entries(Path(QStringLiteral("data"))).join(QLatin1Char(' ')),
              "Projects Projects/p.kxp Projects/p.kxp.bak Projects/r.xml");

    // A link of another user's.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a link to another user";
    const QString foreign = m_home + QStringLiteral("/Shared");
    ASSERT_TRUE(QFile::link(data, foreign));
    ASSERT_EQ(::lchown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
    m_host.Create(QStringLiteral("open.kxp"));
    const QStringList before = Entries(Path(QStringLiteral("data")));
    const struct {
        const char *command;
        QString data;
    } refused[] = {
        {"CreateProject", foreign + QStringLiteral("/q.kxp")},
        {"WriteResults", foreign + QStringLiteral("/q.xml")},
        {"OpenProject", foreign + QStringLiteral("/p.kxp")},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.command);
        const Answer answer = RunOne(QString::fromLatin1(c.command), c.data);
        EXPECT_EQ(answer.Status, "Error");
        EXPECT_EQ(answer.Errors, QStringList({Text("IDS_SERVERWRITEFOREIGNLINK") + c.data}));
        ASSERT_TRUE(m_host.Project());
        EXPECT_EQ(QFileInfo(m_host.Project()->GetFileName(false)).fileName(), "open.kxp");
    }
    m_host.Close();
    EXPECT_NE(dde.ParseCommand("<DDE><Command>OpenProject</Command><Data>" +
                               QFile::encodeName(foreign + QStringLiteral("/p.kxp")) + "</Data></DDE>"),
              TDDEEngine::StatusOk);
    EXPECT_TRUE(dde.ResultLines.join(QString()).contains(QStringLiteral("IDS_SERVERWRITEFOREIGNLINK")))
        << dde.ResultLines.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(m_host.Project());
    EXPECT_EQ(Entries(Path(QStringLiteral("data"))).join(QLatin1Char(' ')), before.join(QLatin1Char(' ')));
}

// A request with a DOCTYPE runs nothing and gets a reply every client
// parses, without the declaration or what it declares; every file a
// command reads is refused for one the same way, with the reason.
TEST_F(CommandBoundariesTest, NoRequestOrFileWithADoctypeIsRead)
{
    const QString created = Path(QStringLiteral("created.kxp"));
    const QString command = QStringLiteral("<Command ID=\"CreateProject\" Data=\"%1\"/>").arg(created);
    const QString body = QStringLiteral("<KXServerCommands>") + command + QStringLiteral("</KXServerCommands>");
    const QString declaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>");
    const QString requests[] = {
        declaration + QStringLiteral("<!DOCTYPE KXServerCommands SYSTEM \"http://127.0.0.1:9/x.dtd\">") +
            QStringLiteral("<KXServerCommands><Command ID=\"CreateProject\" Data=\"%1&undefined;\"/></KXServerCommands>")
                .arg(created),
        declaration + QStringLiteral("<!DOCTYPE KXServerCommands>") + body,
        QStringLiteral("<!DOCTYPE KXServerCommands [<!ENTITY e \"x\">]>") + body,
        QStringLiteral("<!DOCTYPE KXServerCommands [<!ENTITY % p SYSTEM \"file:///etc/passwd\"> %p;]>") + body,
        QStringLiteral("<!DOCTYPE KXServerCommands [<!ENTITY e \"unclosed>]>") + body,
    };
    for (const QString &request : requests) {
        SCOPED_TRACE(request.toStdString());
        std::optional<QByteArray> reply;
        try {
            reply = m_server.ExecuteServerCommand(request);
        } catch (const std::exception &e) {
            ADD_FAILURE() << "answered with no document: " << e.what();
            continue;
        }
        ASSERT_TRUE(reply);
        QXmlStreamReader strict(*reply);
        while (!strict.atEnd())
            strict.readNext();
        EXPECT_FALSE(strict.hasError()) << strict.errorString().toStdString() << "\n" << reply->toStdString();
        XmlDocument document;
        ASSERT_TRUE(document.Parse(*reply, nullptr, XmlDoctype::Refused)) << reply->toStdString();
        const XmlNode root = document.DocumentElement();
        EXPECT_EQ(root.Name(), "KXServerCommands");
        EXPECT_EQ(root.Attribute(QStringLiteral("Status")), "Error");
        const QList<XmlNode> children = root.ChildElements();
        ASSERT_EQ(children.size(), 1) << reply->toStdString();
        EXPECT_EQ(children[0].Name(), "ErrorItem");
        EXPECT_EQ(children[0].Attribute(QStringLiteral("Text")), Text("IDS_SERVERDOCTYPE"));
        for (const char *echoed : {"<!DOCTYPE", "ENTITY", "undefined", "x.dtd", "passwd", "CreateProject"})
            EXPECT_FALSE(reply->contains(echoed)) << echoed;
        EXPECT_FALSE(QFileInfo::exists(created));
        EXPECT_FALSE(m_host.Project());
    }

    // The files the commands read.
    int defaultsRead = 0;
    int modelsMade = 0;
    TcpServerServices services;
    services.LoadgbXMLDefaults = [&](XmlNode) { return ++defaultsRead > 0; };
    services.MakegbXMLModel = [&]() -> std::unique_ptr<gbXMLImportModel> {
        ++modelsMade;
        return nullptr;
    };
    SetTcpServerServices(services);
    m_host.Create(QStringLiteral("open.kxp"));
    const float height = m_host.ProjektOptions()->Building.Height;
    const struct {
        const char *command;
        const char *fixture;
    } readers[] = {
        {"ReadDefaults", "defaults.xml"},
        {"ReadProjectOptions", "settings.kps"},
        {"ReadgbXML", "model.gbxml"},
    };
    const QString doctypes[] = {
        QStringLiteral("<!DOCTYPE root SYSTEM \"http://127.0.0.1:9/x.dtd\">"),
        QStringLiteral("<!DOCTYPE root>"),
        QStringLiteral("<!DOCTYPE root [<!ELEMENT root ANY>]>"),
    };
    for (const auto &reader : readers) {
        const QByteArray original = Bytes(Fixture(reader.fixture));
        const qsizetype prolog = original.indexOf("?>") + 2;
        ASSERT_GT(prolog, 2);
        for (const QString &doctype : doctypes) {
            SCOPED_TRACE(std::string(reader.command) + " " + doctype.toStdString());
            const QString file = Path(QStringLiteral("declared-") + QString::fromLatin1(reader.fixture));
            QByteArray bytes = original;
            bytes.insert(prolog, doctype.toUtf8());
            // An undefined entity that a reader without the DTD would drop.
            bytes.replace("<KXDefaults>", "<KXDefaults>&undefined;");
            Put(file, bytes);
            const Answer answer = RunOne(QString::fromLatin1(reader.command), file);
            EXPECT_EQ(answer.Status, "Error");
            ASSERT_EQ(answer.Errors.size(), 1);
            EXPECT_TRUE(answer.Errors[0].contains(file)) << answer.Errors[0].toStdString();
            EXPECT_TRUE(answer.Errors[0].endsWith(XmlDoctypeRefusal())) << answer.Errors[0].toStdString();
        }
        // Without the declaration the same file reads.
        if (QLatin1String(reader.command) != QLatin1String("ReadgbXML")) {
            EXPECT_EQ(RunOne(QString::fromLatin1(reader.command), Fixture(reader.fixture)).Status, "OK")
                << reader.command;
        }
    }
    EXPECT_EQ(defaultsRead, 1);
    EXPECT_EQ(modelsMade, 0);
    EXPECT_EQ(m_host.ProjektOptions()->Building.Height, 7.5f) << "read from the plain settings file only";
    EXPECT_NE(height, 7.5f);
}

// A client over 127.0.0.1 that runs as another user is refused before its
// request is read: nothing is created, the log says why; a client of the
// program's own user, sending the same, is served.
TEST_F(CommandBoundariesTest, AClientOfAnotherUserIsRefusedBeforeAnyCommandRuns)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can run a client as another user";
    QStringList logged;
    DebugHooks hooks;
    hooks.WriteLog = [&logged](const QString &line, const QString &category) {
        if (category == QLatin1String("Server"))
            logged << line;
    };
    SetDebugHooks(hooks);
    ASSERT_TRUE(m_server.Listen(QString(), 0));
    const QString foreign = Path(QStringLiteral("foreign.kxp"));
    const QByteArray request =
        Request(QStringLiteral("<Command ID=\"CreateProject\" Data=\"%1\"/>").arg(foreign)).toUtf8();
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(m_server.ListenPort());
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    static char reply[4096];
    static const char denied[] = "Access denied!";
    const pid_t child = testsupport::ForkAsUser(65534, 65534, [&] {
        const long got = testsupport::ExchangeOverSocket(AF_INET, &to, sizeof to, request.constData(), request.size(),
                                                         reply, sizeof reply);
        if (got < 0)
            return 2;
        return got == long(sizeof denied - 1) && std::memcmp(reply, denied, sizeof denied - 1) == 0 ? 0 : 3;
    });
    ASSERT_GT(child, 0);
    const int status = testsupport::PumpUntilChildEnds(child, 5000);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the client got another answer than the refusal";
    EXPECT_FALSE(QFileInfo::exists(foreign));
    EXPECT_FALSE(m_host.Project());
    const QStringList refusals = logged.filter(QStringLiteral("refused"));
    ASSERT_EQ(refusals.size(), 1) << logged.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(refusals[0].contains(QStringLiteral("user 65534"))) << refusals[0].toStdString();
    EXPECT_TRUE(logged.filter(QStringLiteral("RecieveText")).isEmpty());

    QTcpSocket own;
    QByteArray received;
    QObject::connect(&own, &QTcpSocket::readyRead, [&] { received += own.readAll(); });
    own.connectToHost(QHostAddress::LocalHost, m_server.ListenPort());
    own.write(request);
    QElapsedTimer timer;
    timer.start();
    while (!received.contains("</KXServerCommands>") && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_TRUE(received.contains("Status=\"OK\"")) << received.toStdString();
    EXPECT_TRUE(QFileInfo::exists(foreign));
}

// The temporaries that a replacement writes beside a file of the folder: the
// file's name, a dot and six letters (links taken for one are not).
QStringList TemporariesIn(const QString &folder)
{
    static const QRegularExpression temporary(QStringLiteral("^.+\\.[A-Za-z]{6}$"));
    QStringList found;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks))
        if (temporary.match(name).hasMatch())
            found << name;
    return found;
}

// The main window's closing as DDE's CloseProject meets it when the user
// answers Yes to the save question: a project with changes is saved first,
// and stays open when the save fails.
class SavingCloseHost : public ClosingTestHost {
public:
    using ClosingTestHost::ClosingTestHost;
    bool QueryCloseProject() override
    {
        if (m_host.Project() && m_host.Project()->IsModified() && !m_host.Project()->Save())
            return false;
        return m_host.QueryCloseProject();
    }
};

// Someone who may write in the folder renames a link of theirs over each
// temporary there at the last step before a replacement puts its temporary
// in place (the window a timed race finds now and then, opened every time).
// The link leads to a file in a hidden folder.
class TemporaryTaker {
public:
    TemporaryTaker(const QString &folder, const QString &linkTarget) : m_folder(folder), m_target(linkTarget)
    {
        SetFileStepHook([this](const QString &name, FileStep step) {
            if (!On || step != FileStep::BackupMade || QFileInfo(name).absolutePath() != m_folder)
                return;
            for (const QString &temporary : TemporariesIn(m_folder)) {
                const QString link = m_folder + QStringLiteral("/taker");
                if (QFile::link(m_target, link) &&
                    ::rename(QFile::encodeName(link).constData(),
                             QFile::encodeName(m_folder + QLatin1Char('/') + temporary).constData()) == 0)
                    ++Taken;
            }
        });
    }
    ~TemporaryTaker() { SetFileStepHook({}); }
    bool On = true;
    int Taken = 0;

private:
    QString m_folder;
    QString m_target;
};

// A write answered OK leaves the asked name a regular file of the bytes
// written, whoever renames a link over the write's temporary before it takes
// the name: for a new results file and one written over, a project's save
// over TCP and DDE and a project's creation. A write whose temporary was
// taken answers Error with the file's name and leaves the name as it was:
// the file written over with its bytes, a new name free. The counts are
// printed.
TEST_F(CommandBoundariesTest, AWriteAnsweredOKLeavesTheAskedNameARegularFileOfTheBytesWritten)
{
    const Taking taking = PrepareTaking();
    SavingCloseHost ddeHost(m_host);
    TDDEEngine dde(ddeHost);

    struct Count {
        const char *What;
        int Tries = 0;
        int Ok = 0;
        int Refused = 0;
        int LeftLink = 0;
    };
    Count counts[] = {{"WriteResults, a new file"}, {"WriteResults over a file"}, {"CreateProject"},
                      {"CloseProject"}, {"DDE CloseProject"}};
    QStringList failures;
    // What the name holds after the command: the bytes written when it
    // answered OK, what it held before otherwise; never a link.
    const auto check = [&](Count &count, const QString &file, bool ok, const QStringList &errors,
                           const std::optional<QByteArray> &written, const std::optional<QByteArray> &before) {
        ++count.Tries;
        struct stat st {};
        const bool there = ::lstat(QFile::encodeName(file).constData(), &st) == 0;
        if (there && S_ISLNK(st.st_mode))
            ++count.LeftLink;
        const std::optional<QByteArray> &expected = ok ? written : before;
        const bool regular = there && S_ISREG(st.st_mode);
        const bool holds = expected ? regular && (!expected->size() || Bytes(file) == *expected) : !there;
        if (ok)
            ++count.Ok;
        else if (!errors.isEmpty() && errors.join(QLatin1Char('\n')).contains(file))
            ++count.Refused;
        else
            failures << QStringLiteral("%1: no reason naming %2: %3").arg(QLatin1String(count.What), file,
                                                                           errors.join(QLatin1Char('\n')));
        if (!holds)
            failures << QStringLiteral("%1: %2 answered %3 and holds %4")
                            .arg(QLatin1String(count.What), file, ok ? QStringLiteral("OK") : QStringLiteral("Error"),
                                 !there ? QStringLiteral("nothing") : S_ISLNK(st.st_mode) ? QStringLiteral("a link")
                                                                                   : QStringLiteral("other bytes"));
    };
    TemporaryTaker taker(taking.Out, taking.Secret);
    // What is left open is closed unsaved, whoever takes a temporary.
    const auto closeUnsaved = [&] {
        const bool on = std::exchange(taker.On, false);
        if (m_host.Project())
            m_host.Project()->DiscardChanges();
        m_host.Close();
        taker.On = on;
    };

    constexpr int tries = 5;
    for (int i = 0; i < tries; ++i) {
        const QString fresh = taking.Out + QStringLiteral("/new%1.xml").arg(i);
        Answer answer = RunOne(QStringLiteral("WriteResults"), fresh);
        check(counts[0], fresh, answer.Status == QLatin1String("OK"), answer.Errors, taking.Results, std::nullopt);

        const QString over = taking.Out + QStringLiteral("/over%1.xml").arg(i);
        taker.On = false;
        Put(over, taking.Older);
        taker.On = true;
        answer = RunOne(QStringLiteral("WriteResults"), over);
        check(counts[1], over, answer.Status == QLatin1String("OK"), answer.Errors, taking.Results, taking.Older);
    }
    for (int i = 0; i < tries; ++i) {
        // A creation whose temporary is taken: a next creation of the name
        // works once nobody takes it.
        const QString created = taking.Out + QStringLiteral("/created%1.kxp").arg(i);
        Answer answer = RunOne(QStringLiteral("CreateProject"), created);
        check(counts[2], created, answer.Status == QLatin1String("OK"), answer.Errors, QByteArray(), std::nullopt);
        closeUnsaved();
        taker.On = false;
        answer = RunOne(QStringLiteral("CreateProject"), created);
        EXPECT_EQ(answer.Status, "OK") << answer.Errors.join(QLatin1Char('\n')).toStdString();
        closeUnsaved();

        // A project saved with a change: over TCP, then over DDE.
        const QString saved = taking.Out + QStringLiteral("/saved%1.kxp").arg(i);
        ASSERT_EQ(RunOne(QStringLiteral("CreateProject"), saved).Status, "OK");
        ASSERT_EQ(RunOne(QStringLiteral("ReadProjectOptions"), Fixture("settings.kps")).Status, "OK");
        QByteArray before = Bytes(saved);
        taker.On = true;
        answer = RunOne(QStringLiteral("CloseProject"), QString());
        check(counts[3], saved, answer.Status == QLatin1String("OK"), answer.Errors, QByteArray(), before);
        closeUnsaved();

        taker.On = false;
        const QString ddeFile = StoredProject(QStringLiteral("out/dde%1.kxp").arg(i));
        ASSERT_EQ(dde.ParseCommand("<DDE><Command>OpenProject</Command><Data>" + QFile::encodeName(ddeFile) +
                                   "</Data></DDE>"),
                  TDDEEngine::StatusOk)
            << dde.ResultLines.join(QLatin1Char('\n')).toStdString();
        TestItem room("Kalvend32Room", false);
        room.SetName(QStringLiteral("room"));
        Store(*m_host.Project(), ItemCode::RoomGroup, ItemCode::Room, QString(), room);
        before = Bytes(ddeFile);
        taker.On = true;
        // As a client's transaction comes: what a box would say is the result.
        const bool ddeOk = dde.Execute(TDDEEngine::TopicName(), "<DDE><Command>CloseProject</Command></DDE>") ==
                           DdeAck::Ack;
        check(counts[4], ddeFile, ddeOk, {dde.ResultLines.join(QString())}, QByteArray(), before);
        closeUnsaved();
    }
    taker.On = false;
    for (const Count &count : counts)
        std::printf("[ taken ] %-25s %d of %d left the name a link; %d answered OK, %d Error naming the file\n",
                    count.What, count.LeftLink, count.Tries, count.Ok, count.Refused);
    EXPECT_GE(taker.Taken, 5 * tries);
    for (const Count &count : counts)
        EXPECT_EQ(count.LeftLink, 0) << count.What;
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Bytes(taking.Secret), "the user's own");
}

// A second thread does what the hook above does, as fast as the system tells
// it of a new entry in the folder (inotify): whatever gets a temporary's
// name has a link renamed over it, and again when that link is moved away
// (up to 50 times a name), so that the temporary's name stays taken.
class TemporaryRacer {
public:
    TemporaryRacer(const QString &folder, const QString &linkTarget)
        : m_folder(QFile::encodeName(folder)), m_target(QFile::encodeName(linkTarget))
    {
        m_watch = ::inotify_init1(IN_CLOEXEC);
        if (m_watch < 0 || ::pipe2(m_stop, O_CLOEXEC) != 0 ||
            ::inotify_add_watch(m_watch, m_folder.constData(), IN_CREATE | IN_MOVED_TO) < 0)
            return;
        m_thread = std::thread([this] { Run(); });
    }
    ~TemporaryRacer() { Stop(); }
    bool Running() const { return m_thread.joinable(); }
    int Stop()
    {
        if (m_thread.joinable()) {
            const char stop = 1;
            if (::write(m_stop[1], &stop, 1) == 1)
                m_thread.join();
        }
        for (const int fd : {m_watch, m_stop[0], m_stop[1]})
            if (fd >= 0)
                ::close(fd);
        m_watch = m_stop[0] = m_stop[1] = -1;
        return m_taken.load();
    }

private:
    void Run()
    {
        static const QRegularExpression temporary(QStringLiteral("^.+\\.[A-Za-z]{6}$"));
        alignas(inotify_event) char events[64 * 1024];
        pollfd waits[] = {{m_watch, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
        while (::poll(waits, 2, -1) > 0 && !(waits[1].revents & POLLIN)) {
            const ssize_t n = ::read(m_watch, events, sizeof events);
            for (ssize_t at = 0; at < n;) {
                const auto *event = reinterpret_cast<const inotify_event *>(events + at);
                at += ssize_t(sizeof(inotify_event) + event->len);
                const QString name = event->len ? QFile::decodeName(event->name) : QString();
                if (!temporary.match(name).hasMatch() || ++m_seen[name] > 50)
                    continue;
                const QByteArray link = m_folder + "/racer";
                if (::symlink(m_target.constData(), link.constData()) == 0 &&
                    ::rename(link.constData(), (m_folder + '/' + QFile::encodeName(name)).constData()) == 0 &&
                    m_seen[name] == 1)
                    ++m_taken;
                ::unlink(link.constData());
            }
        }
    }

    QByteArray m_folder;
    QByteArray m_target;
    int m_watch = -1;
    int m_stop[2] = {-1, -1};
    std::map<QString, int> m_seen;
    std::atomic<int> m_taken{0};
    std::thread m_thread;
};

// What stands under a name: nothing, a link, or a regular file and its bytes.
struct Standing {
    bool Free = false;
    bool Link = false;
    bool Regular = false;
    QByteArray Bytes;
};

Standing StandingAt(const QString &path)
{
    const QFileInfo info(path);
    Standing standing;
    standing.Link = info.isSymLink();
    standing.Free = !info.exists() && !standing.Link;
    standing.Regular = info.isFile() && !standing.Link;
    if (standing.Regular)
        standing.Bytes = Bytes(path);
    return standing;
}

// While every write in the folder runs, the racer above renames a link over
// each temporary the moment it appears: no write answered OK leaves the
// asked name a link, nor anything but the bytes written, and none that
// answered Error leaves a link under the name or the name changed, unless it
// says the file written over is gone from it. CloseProject's save writes two
// files, the project's and then its working copy, and its reply names each
// one that failed: a working copy that could not be rewritten fails the
// command with the project's file saved. Both are judged right after the
// save: the test's host closes even a project it could not save, and the
// container then saves its changes once more, which may well go through.
// The counts are printed.
TEST_F(CommandBoundariesTest, NoWriteAnsweredOKLeavesALinkWhileAThreadRenamesLinksOverItsTemporaries)
{
    const Taking taking = PrepareTaking();
    for (int i = 0; i < 50; ++i)
        Put(taking.Out + QStringLiteral("/over%1.xml").arg(i), taking.Older);

    struct Count {
        const char *What;
        int Ok = 0;
        int Error = 0;
        int LeftLink = 0;
        // Answered Error with the name free: the racer renamed a link over
        // the old file while it stood under the temporary's name, which only
        // takes it from someone who could have renamed over the name itself.
        int Gone = 0;
        int Wrong = 0;
    };
    Count counts[] = {{"WriteResults, a new file"},
                      {"WriteResults over a file"},
                      {"CloseProject's file"},
                      {"CloseProject's working copy"}};
    const QStringList gone = {Text("IDS_WRITEOLDFILEGONE"), Text("IDS_WRITEOLDFILEINBACKUP")};
    QStringList wrong;
    // ok: the reply says the file was written; errors: what it says of it.
    const auto check = [&](Count &count, const QString &file, const Standing &now, bool ok, const QString &errors,
                           const QByteArray &written, const std::optional<QByteArray> &before) {
        ++(ok ? count.Ok : count.Error);
        if (now.Link)
            ++count.LeftLink;
        const std::optional<QByteArray> expected = ok ? std::optional<QByteArray>(written) : before;
        const bool saidGone = !ok && before && now.Free && (errors.contains(gone[0]) || errors.contains(gone[1]));
        count.Gone += saidGone ? 1 : 0;
        const bool holds = expected ? now.Regular && (expected->isEmpty() || now.Bytes == *expected) : now.Free;
        if (!(holds || saidGone) || (!ok && !errors.contains(file))) {
            ++count.Wrong;
            wrong << QStringLiteral("%1: %2 answered %3 (%4), %5")
                         .arg(QLatin1String(count.What), file,
                              ok ? QStringLiteral("OK") : QStringLiteral("Error"), errors,
                              now.Free      ? QStringLiteral("nothing there")
                              : now.Regular ? QStringLiteral("other bytes")
                                            : QStringLiteral("no regular file"));
        }
    };
    const auto checkAnswer = [&](Count &count, const QString &file, const Answer &answer, const QByteArray &written,
                                 const std::optional<QByteArray> &before) {
        check(count, file, StandingAt(file), answer.Status == QLatin1String("OK"),
              answer.Errors.join(QLatin1Char('\n')), written, before);
    };

    TemporaryRacer racer(taking.Out, taking.Secret);
    ASSERT_TRUE(racer.Running());
    for (int i = 0; i < 50; ++i) {
        const QString fresh = taking.Out + QStringLiteral("/new%1.xml").arg(i);
        checkAnswer(counts[0], fresh, RunOne(QStringLiteral("WriteResults"), fresh), taking.Results, std::nullopt);
        const QString over = taking.Out + QStringLiteral("/over%1.xml").arg(i);
        checkAnswer(counts[1], over, RunOne(QStringLiteral("WriteResults"), over), taking.Results, taking.Older);
    }
    int created = 0;
    for (int i = 0; i < 20; ++i) {
        const QString project = taking.Out + QStringLiteral("/p%1.kxp").arg(i);
        if (RunOne(QStringLiteral("CreateProject"), project).Status != QLatin1String("OK")) {
            EXPECT_FALSE(QFileInfo(project).isSymLink()) << "a creation left a link";
            if (m_host.Project())
                m_host.Project()->DiscardChanges();
            m_host.Close();
            continue;
        }
        ++created;
        RunOne(QStringLiteral("ReadProjectOptions"), Fixture("settings.kps"));
        const QString copy = m_host.Project()->WorkingCopyName();
        const QByteArray before = Bytes(project);
        const QByteArray copyBefore = Bytes(copy);
        std::optional<bool> saved;
        Standing savedFile, savedCopy;
        m_tcpHost.AfterSave = [&](bool done) {
            saved = done;
            savedFile = StandingAt(project);
            savedCopy = StandingAt(copy);
        };
        const Answer answer = RunOne(QStringLiteral("CloseProject"), QString());
        m_tcpHost.AfterSave = nullptr;
        // An error of the file's names it and says why on the next line.
        const auto errorsOf = [&answer](const QString &file) {
            QStringList errors;
            for (const QString &error : answer.Errors)
                if (error.contains(file + QLatin1Char('\n')))
                    errors << error;
            return errors.join(QLatin1Char('\n'));
        };
        const QString fileErrors = errorsOf(project);
        const QString copyErrors = errorsOf(copy);
        const bool answeredOk = answer.Status == QLatin1String("OK");
        if (!saved || *saved != fileErrors.isEmpty() || answeredOk != (fileErrors.isEmpty() && copyErrors.isEmpty())) {
            wrong << QStringLiteral("CloseProject: %1 answered %2 (%3), the save %4")
                         .arg(project, answer.Status, answer.Errors.join(QLatin1Char('\n')),
                              !saved   ? QStringLiteral("not made")
                              : *saved ? QStringLiteral("went through")
                                       : QStringLiteral("failed"));
        } else {
            check(counts[2], project, savedFile, *saved, fileErrors, QByteArray(), before);
            // The working copy is rewritten after a save that went through,
            // as the bytes of the file; one that failed leaves it alone.
            if (*saved)
                check(counts[3], copy, savedCopy, copyErrors.isEmpty(), copyErrors, savedFile.Bytes, copyBefore);
            else if (!savedCopy.Regular || savedCopy.Bytes != copyBefore)
                wrong << QStringLiteral("CloseProject: the save of %1 failed and changed %2").arg(project, copy);
        }
        EXPECT_FALSE(QFileInfo(project).isSymLink()) << "the close left a link";
        if (m_host.Project())
            m_host.Project()->DiscardChanges();
        m_host.Close();
    }
    const int taken = racer.Stop();
    std::printf("[ racer ] %d temporaries taken; %d of 20 projects created\n", taken, created);
    for (const Count &count : counts)
        std::printf("[ racer ] %-27s %d of %d left the name a link; %d answered OK, %d Error (%d the file gone)\n",
                    count.What, count.LeftLink, count.Ok + count.Error, count.Ok, count.Error, count.Gone);
    for (const Count &count : counts) {
        EXPECT_EQ(count.LeftLink, 0) << count.What;
        EXPECT_EQ(count.Wrong, 0) << count.What;
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Bytes(taking.Secret), "the user's own");
}

// Every command that writes says a full disk as such, in the user's
// language and with the file's name: the results, a project's creation, its
// save over TCP and DDE, and the working copy of DDE's opening. A creation
// that fails for it leaves nothing behind, and the next creation of the name
// works once there is room. The disk is full for the test's folder alone
// (SetFileWriteFault), in both languages; the replies are printed.
TEST_F(CommandBoundariesTest, AFullDiskIsSaidAsSuchByEveryCommandThatWrites)
{
    const QString out = Path(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(out));
    SavingCloseHost ddeHost(m_host);
    TDDEEngine dde(ddeHost);
    const auto ddeErrors = [&](const QByteArray &command) {
        QStringList errors;
        if (dde.Execute(TDDEEngine::TopicName(), command) == DdeAck::Ack)
            return errors;
        XmlDocument result;
        if (result.Parse(dde.ResultLines.join(QString()).toUtf8()))
            for (const XmlNode &item : result.DocumentElement().ChildElements())
                errors << item.Attribute(QStringLiteral("Text"));
        return errors.isEmpty() ? QStringList({QStringLiteral("no reason")}) : errors;
    };
    bool full = false;
    SetFileWriteFault([&](const QString &name) { return full && name.startsWith(out); });
    for (const auto &[file, language] : {std::pair{"Magyar.xml", "Magyar"}, std::pair{"English.xml", "English"}}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(SelectShippedLanguage(QString::fromLatin1(file), QString::fromLatin1(language)));
        // DDE's replies are documents, in the documents' language.
        Languages().SelectSecondLanguage(QString::fromLatin1(language));
        const QString diskFull = Text("IDS_DISKFULL");
        EXPECT_NE(diskFull, "IDS_DISKFULL") << "the text is in the language";
        const QString results = out + QStringLiteral("/r.xml");
        const QString project = out + QStringLiteral("/p.kxp");
        QStringList replies;
        // The first reason is the one expected (a second one may follow: the
        // test's host closes a project it could not save, and the working
        // copy that keeps its changes is named).
        const auto said = [&](const char *command, const QStringList &errors, const QString &expected) {
            replies << QStringLiteral("%1: %2").arg(QLatin1String(command), errors.value(0));
            EXPECT_TRUE(errors.value(0).startsWith(expected)) << command << ": " << errors.join('\n').toStdString();
        };

        m_host.Create(QStringLiteral("open.kxp"));
        full = true;
        Answer answer = RunOne(QStringLiteral("WriteResults"), results);
        EXPECT_EQ(answer.Status, "Error");
        said("WriteResults", answer.Errors, Text("IDS_XMLFILEWRITEERROR") + QLatin1Char(' ') + results +
                                                QStringLiteral(": ") + diskFull);
        answer = RunOne(QStringLiteral("CreateProject"), project);
        EXPECT_EQ(answer.Status, "Error");
        said("CreateProject", answer.Errors, Text("IDS_FILECREATEERROR") + project + QStringLiteral(": ") + diskFull);
        EXPECT_EQ(Entries(out), QStringList()) << "nothing left behind";
        // The file written, its working copy not.
        SetFileWriteFault([&](const QString &name) { return full && name.startsWith(out) && name.endsWith(".tmp"); });
        answer = RunOne(QStringLiteral("CreateProject"), project);
        EXPECT_EQ(answer.Status, "Error");
        said("CreateProject", answer.Errors,
             Text("IDS_FILECREATEERROR") + project + QStringLiteral(".tmp: ") + diskFull);
        EXPECT_EQ(Entries(out), QStringList()) << "nothing left behind";
        SetFileWriteFault([&](const QString &name) { return full && name.startsWith(out); });

        // Room again: the name is free for the project.
        full = false;
        answer = RunOne(QStringLiteral("CreateProject"), project);
        ASSERT_EQ(answer.Status, "OK") << answer.Errors.join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(RunOne(QStringLiteral("ReadProjectOptions"), Fixture("settings.kps")).Status, "OK");
        const QByteArray created = Bytes(project);
        full = true;
        answer = RunOne(QStringLiteral("CloseProject"), QString());
        EXPECT_EQ(answer.Status, "Error");
        said("CloseProject", answer.Errors, Text("IDS_SAVEERROR") + project + QLatin1Char('\n') + diskFull);
        EXPECT_EQ(Bytes(project), created);
        full = false;
        if (m_host.Project())
            m_host.Project()->DiscardChanges();
        m_host.Close();
        // The working copy that kept the changes goes before DDE opens it.
        ASSERT_TRUE(QFile::remove(project + QStringLiteral(".tmp")));

        // Over DDE: the working copy of an opening, a save.
        const QByteArray open = "<DDE><Command>OpenProject</Command><Data>" + QFile::encodeName(project) +
                                "</Data></DDE>";
        const QStringList before = Entries(out);
        full = true;
        QStringList errors = ddeErrors(open);
        said("DDE OpenProject", errors,
             Text("IDS_FILECREATEERROR") + project + QStringLiteral(".tmp: ") + diskFull);
        EXPECT_EQ(Entries(out), before) << "no working copy left";
        EXPECT_FALSE(m_host.Project());
        full = false;
        ASSERT_EQ(ddeErrors(open), QStringList());
        TestItem room("Kalvend32Room", false);
        room.SetName(QStringLiteral("room"));
        Store(*m_host.Project(), ItemCode::RoomGroup, ItemCode::Room, QString(), room);
        const QByteArray opened = Bytes(project);
        full = true;
        errors = ddeErrors("<DDE><Command>CloseProject</Command></DDE>");
        said("DDE CloseProject", errors, Text("IDS_SAVEERROR") + project + QLatin1Char('\n') + diskFull);
        EXPECT_EQ(Bytes(project), opened);
        full = false;
        if (m_host.Project())
            m_host.Project()->DiscardChanges();
        m_host.Close();
        for (const QString &reply : replies)
            std::printf("[ disk full ] %s: %s\n", language, qPrintable(QString(reply).replace('\n', " / ")));
        QDir(out).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(out));
    }
    SetFileWriteFault({});
}

// A small file system of its own, mounted for the test where the test may
// mount one (as root); unmounted at the end.
class SmallDisk {
public:
    explicit SmallDisk(const QString &where) : m_where(QFile::encodeName(where))
    {
        m_mounted = QDir().mkpath(where) &&
                    ::mount("tmpfs", m_where.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k,mode=0700") == 0;
        m_why = m_mounted ? QString() : QString::fromLocal8Bit(std::strerror(errno));
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(m_where.constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;
    bool Mounted() const { return m_mounted; }
    const QString &Why() const { return m_why; }
    // Fills what is left of it with one file; false when it did not fill.
    bool Fill()
    {
        const int fd = ::open((m_where + "/filler").constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        static const char block[4096] = {};
        ssize_t n = 0;
        while (fd >= 0 && (n = ::write(fd, block, sizeof block)) > 0) {
        }
        const bool full = n < 0 && errno == ENOSPC;
        if (fd >= 0)
            ::close(fd);
        return full;
    }
    // Leaves room for so many pages of 4 KB: small files fit, little more.
    void Free(int pages)
    {
        struct stat st {};
        const off_t room = off_t(pages) * 4096;
        if (::stat((m_where + "/filler").constData(), &st) == 0)
            ::truncate((m_where + "/filler").constData(), st.st_size >= room ? st.st_size - room : 0);
    }
    void Empty() { ::unlink((m_where + "/filler").constData()); }

private:
    QByteArray m_where;
    bool m_mounted = false;
    QString m_why;
};

// The same on a file system that really is full: a small one of the test's
// own, filled. Skipped where the test may not mount one.
TEST_F(CommandBoundariesTest, AFullFileSystemIsSaidAsSuchAndAFailedCreationLeavesNothing)
{
    const QString out = Path(QStringLiteral("small"));
    SmallDisk disk(out);
    if (!disk.Mounted())
        GTEST_SKIP() << "no file system of the test's own could be mounted: " << disk.Why().toStdString();
    const QString diskFull = Text("IDS_DISKFULL");
    const QString results = out + QStringLiteral("/r.xml");
    const QString project = out + QStringLiteral("/p.kxp");
    m_host.Create(QStringLiteral("open.kxp"));
    ASSERT_TRUE(disk.Fill());

    Answer answer = RunOne(QStringLiteral("WriteResults"), results);
    EXPECT_EQ(answer.Status, "Error");
    EXPECT_EQ(answer.Errors.join(QLatin1Char('\n')).toStdString(),
              (Text("IDS_XMLFILEWRITEERROR") + QLatin1Char(' ') + results + QStringLiteral(": ") + diskFull)
                  .toStdString());
    answer = RunOne(QStringLiteral("CreateProject"), project);
    EXPECT_EQ(answer.Status, "Error");
    EXPECT_EQ(answer.Errors.value(0), Text("IDS_FILECREATEERROR") + project + QStringLiteral(": ") + diskFull)
        << answer.Errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Entries(out), QStringList({QStringLiteral("filler")})) << "nothing left behind";
    // Room for the lock and the new file's first image, not for the rest.
    disk.Free(2);
    answer = RunOne(QStringLiteral("CreateProject"), project);
    EXPECT_EQ(answer.Status, "Error");
    EXPECT_TRUE(answer.Errors.value(0).endsWith(QStringLiteral(": ") + diskFull))
        << answer.Errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Entries(out), QStringList({QStringLiteral("filler")})) << "nothing left behind";

    // Room again: the project is created; full again, its save says so and
    // leaves the file as it was.
    disk.Empty();
    answer = RunOne(QStringLiteral("CreateProject"), project);
    ASSERT_EQ(answer.Status, "OK") << answer.Errors.join(QLatin1Char('\n')).toStdString();
    const QByteArray created = Bytes(project);
    ASSERT_TRUE(disk.Fill());
    RunOne(QStringLiteral("ReadProjectOptions"), Fixture("settings.kps"));
    ASSERT_TRUE(m_host.Project() && m_host.Project()->IsModified());
    answer = RunOne(QStringLiteral("CloseProject"), QString());
    EXPECT_EQ(answer.Status, "Error");
    EXPECT_TRUE(answer.Errors.value(0).startsWith(Text("IDS_SAVEERROR") + project + QLatin1Char('\n') + diskFull))
        << answer.Errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Bytes(project), created);
    if (m_host.Project())
        m_host.Project()->DiscardChanges();
    m_host.Close();
}

} // namespace commandboundaries
