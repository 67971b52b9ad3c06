/*
 * Runs a server and its clients in one process over a local socket in a temporary folder, and
 * checks the framing, the conversation rules and who may connect. A client first connects to a
 * service and topic; after the handler accepts, its requests, commands and pokes reach the handler
 * under that topic, and the answers travel back as reply frames. The handler logs what it is
 * asked, and the tests compare this log to prove what reached it, in which order, and what was
 * stopped earlier. Framing and the default socket name are tested without a running server.
 */
#include "platform/DdeClient.h"
#include "platform/DdeServer.h"
#include "platform/DdeWire.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QTemporaryDir>

#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Answers from fields the test sets and records what it was asked.
class RecordingHandler : public DdeHandler {
public:
    // Accepts just this one pair of names. The call is logged before the decision, so refused
    // attempts appear in the log too.
    bool Connect(const QString &service, const QString &topic) override
    {
        Calls << QStringLiteral("connect %1 %2").arg(service, topic);
        return service == QLatin1String("Svc") && topic == QLatin1String("Topic");
    }
    // No value means that there is no such data, which differs from a value that happens to be
    // empty.
    std::optional<QByteArray> Request(const QString &topic, const QString &item) override
    {
        Calls << QStringLiteral("request %1 %2").arg(topic, item);
        if (item == QLatin1String("Known"))
            return Answer;
        return std::nullopt;
    }
    DdeAck Execute(const QString &topic, const QByteArray &command) override
    {
        // The command is appended after arg() has run, so a percent sign with a digit in it would
        // stay as it is.
        Calls << QStringLiteral("execute %1 ").arg(topic) + QString::fromUtf8(command);
        // The hook runs between the two log entries, so anything handled in the middle of a
        // command would show up between them.
        if (DuringExecute)
            DuringExecute();
        Calls << QStringLiteral("execute end");
        return ExecuteAnswer;
    }
    DdeAck Poke(const QString &topic, const QString &item, const QByteArray &data) override
    {
        Calls << QStringLiteral("poke %1 %2 ").arg(topic, item) + QString::fromUtf8(data);
        return DdeAck::Ack;
    }

    QStringList Calls;
    QByteArray Answer = "answer";
    DdeAck ExecuteAnswer = DdeAck::Ack;
    // Empty unless a test sets it; a test whose hook captures local variables has to clear it
    // before they go away.
    std::function<void()> DuringExecute;
};

class DdeServerTest : public ::testing::Test {
protected:
    // Listening starts here and not in a constructor because the ASSERT macros need a function
    // that returns void.
    void SetUp() override
    {
        m_name = m_dir.path() + QStringLiteral("/dde");
        ASSERT_TRUE(m_server.Listen(m_name));
    }

    // The order of these members matters: they are destroyed in reverse, so the server goes first,
    // while its handler and the folder with its socket still exist.
    QTemporaryDir m_dir;
    QString m_name;
    RecordingHandler m_handler;
    DdeServer m_server{m_handler};
};

// Writes a length as four bytes, lowest first: 258 becomes 02 01 00 00. The tests use it to build
// prefixes that do not fit their bodies.
QByteArray LengthBytes(quint32 n)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((n >> (8 * i)) & 0xFF);
    return b;
}

} // namespace

TEST(DdeWire, FramesRoundTripAndRefuseBrokenBodies)
{
    // The explicit size 3 keeps the zero byte and what follows it; a plain literal would end at
    // "a".
    const QByteArray frame = DdeWire::Frame(DdeWire::Poke, {"Data", QByteArray("a\0b", 3)});
    // The prefix counts the bytes after itself, hence the frame's size less 4.
    EXPECT_EQ(frame.left(4), LengthBytes(quint32(frame.size() - 4)));
    QByteArray buffer = frame + "tail";
    // Starts as true so that the check below proves TakeFrame clears it on success.
    bool tooLong = true;
    const std::optional<QByteArray> body = DdeWire::TakeFrame(buffer, tooLong);
    ASSERT_TRUE(body);
    EXPECT_FALSE(tooLong);
    // The taken frame is removed from the buffer, and the bytes after it stay for the next one.
    EXPECT_EQ(buffer, "tail");
    const std::optional<DdeWire::Body> parsed = DdeWire::ParseBody(*body);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->Code, DdeWire::Poke);
    EXPECT_EQ(parsed->Fields, QList<QByteArray>({"Data", QByteArray("a\0b", 3)}));

    // A field that claims more than the body holds, or a cut length.
    EXPECT_FALSE(DdeWire::ParseBody(QByteArray("\x03", 1) + LengthBytes(5) + "abc"));
    // Just two of the four length bytes follow the code byte here; in the case above, the length
    // says 5 and 3 bytes are left.
    EXPECT_FALSE(DdeWire::ParseBody(QByteArray("\x03\x01\x00", 3)));
    // Incomplete frames wait; a zero or too large length is refused at once.
    QByteArray half = frame.left(6);
    // The prefix is complete but just two bytes of the body are there. No frame with tooLong false
    // tells the caller to wait for more.
    EXPECT_FALSE(DdeWire::TakeFrame(half, tooLong));
    EXPECT_FALSE(tooLong);
    QByteArray huge = LengthBytes(DdeWire::MaxBodySize + 1);
    EXPECT_FALSE(DdeWire::TakeFrame(huge, tooLong));
    EXPECT_TRUE(tooLong);
    // A body needs at least its code byte, so zero can never become valid; it is reported through
    // the same flag as a length above the limit.
    QByteArray empty = LengthBytes(0);
    EXPECT_FALSE(DdeWire::TakeFrame(empty, tooLong));
    EXPECT_TRUE(tooLong);
}

TEST_F(DdeServerTest, ConversationCarriesTransactionsOnItsTopic)
{
    DdeClient client;
    ASSERT_TRUE(client.Connect(m_name, QStringLiteral("Svc"), QStringLiteral("Topic"))) << client.ErrorString().toStdString();
    EXPECT_EQ(client.Request(QStringLiteral("Known")), QByteArray("answer"));
    EXPECT_EQ(client.Request(QStringLiteral("Other")), std::nullopt);
    EXPECT_EQ(client.Execute("<Command>X</Command>"), DdeAck::Ack);
    m_handler.ExecuteAnswer = DdeAck::Busy;
    EXPECT_EQ(client.Execute("again"), DdeAck::Busy);
    m_handler.ExecuteAnswer = DdeAck::NotProcessed;
    EXPECT_EQ(client.Execute("no"), DdeAck::NotProcessed);
    EXPECT_EQ(client.Poke(QStringLiteral("Data"), "Radiator"), DdeAck::Ack);
    // An empty answer is data, not no data.
    m_handler.Answer = QByteArray();
    // An optional without a value is never equal to a byte array, so this also tells an empty
    // answer from none.
    EXPECT_EQ(client.Request(QStringLiteral("Known")), QByteArray());

    // Busy and NotProcessed are the handler's own answers, so those commands are in the log as
    // well; the one connect serves the whole conversation.
    EXPECT_EQ(m_handler.Calls, QStringList({"connect Svc Topic", "request Topic Known", "request Topic Other",
                                            "execute Topic <Command>X</Command>", "execute end",
                                            "execute Topic again", "execute end", "execute Topic no",
                                            "execute end", "poke Topic Data Radiator", "request Topic Known"}));
}

TEST_F(DdeServerTest, RefusedConversationCarriesNothing)
{
    DdeClient client;
    EXPECT_FALSE(client.Connect(m_name, QStringLiteral("Svc"), QStringLiteral("Elsewhere")));
    // The connection stays, but a transaction without an accepted connect is
    // refused and never reaches the handler.
    const std::optional<DdeClient::Reply> reply = client.SendRaw(DdeWire::Frame(DdeWire::Execute, {"x"}));
    ASSERT_TRUE(reply);
    // Refused answers a well-formed frame that comes at the wrong time; a malformed one gets
    // Error, as a later test shows.
    EXPECT_EQ(reply->Code, DdeWire::Refused);
    EXPECT_EQ(m_handler.Calls, QStringList({"connect Svc Elsewhere"}));

    DdeClient none;
    // Nobody listens at this path, so the attempt fails before any service name could be judged.
    EXPECT_FALSE(none.Connect(m_dir.path() + QStringLiteral("/nobody"), QStringLiteral("Svc"), QStringLiteral("Topic")));
}

TEST_F(DdeServerTest, FrameInPiecesIsAnsweredWhenComplete)
{
    DdeClient client;
    ASSERT_TRUE(client.Connect(m_name, QStringLiteral("Svc"), QStringLiteral("Topic")));
    const QByteArray frame = DdeWire::Frame(DdeWire::Execute, {"<Command>Split</Command>"});
    // The first piece ends inside the four-byte length, the second completes the length and ends
    // inside the body, 13 bytes in all.
    client.WriteRaw(frame.left(3));
    client.WriteRaw(frame.mid(3, 10));
    // Lets the server read the pieces now; without it the next check would hold merely because
    // nothing had been read.
    QCoreApplication::processEvents();
    EXPECT_EQ(m_handler.Calls.size(), 1); // only the connect so far
    client.WriteRaw(frame.mid(13));
    const std::optional<DdeClient::Reply> reply = client.WaitForReply();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Code, DdeWire::Ack);
    // value() gives an empty string if the second call is not there, so a failure shows as a
    // mismatch and not as an index out of range.
    EXPECT_EQ(m_handler.Calls.value(1), "execute Topic <Command>Split</Command>");
}

TEST_F(DdeServerTest, OversizedOrBrokenFrameIsAnsweredWithErrorAndClosed)
{
    DdeClient big;
    ASSERT_TRUE(big.Connect(m_name, QStringLiteral("Svc"), QStringLiteral("Topic")));
    // Only the length is sent: the server refuses before reading a body.
    std::optional<DdeClient::Reply> reply = big.SendRaw(LengthBytes(DdeWire::MaxBodySize + 1));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Code, DdeWire::Error);
    // The connection is closed after the error, so this command gets no answer.
    EXPECT_FALSE(big.Execute("after"));

    DdeClient broken;
    ASSERT_TRUE(broken.Connect(m_name, QStringLiteral("Svc"), QStringLiteral("Topic")));
    // The frame itself is whole, its length 3 matching the three bytes, but the body holds a code
    // and just half of a field's length.
    reply = broken.SendRaw(LengthBytes(3) + QByteArray("\x02\x09\x00", 3));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Code, DdeWire::Error);

    // Others are still served.
    DdeClient good;
    ASSERT_TRUE(good.Connect(m_name, QStringLiteral("Svc"), QStringLiteral("Topic")));
    EXPECT_EQ(good.Request(QStringLiteral("Known")), QByteArray("answer"));
    EXPECT_FALSE(m_handler.Calls.join(' ').contains("after"));
}

TEST_F(DdeServerTest, TransactionArrivingWhileOneRunsWaitsForIt)
{
    DdeClient first;
    DdeClient second;
    ASSERT_TRUE(first.Connect(m_name, QStringLiteral("Svc"), QStringLiteral("Topic")));
    ASSERT_TRUE(second.Connect(m_name, QStringLiteral("Svc"), QStringLiteral("Topic")));
    // The command pumps events, as a dialog would, while the second client's
    // request arrives.
    m_handler.DuringExecute = [&] {
        // Sends without waiting for the reply: the request is held until the command returns, so
        // waiting inside the command could not succeed.
        second.WriteRaw(DdeWire::Frame(DdeWire::Request, {"Known"}));
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    };
    EXPECT_EQ(first.Execute("long"), DdeAck::Ack);
    // The hook refers to the second client, a local variable, and must not run again.
    m_handler.DuringExecute = nullptr;
    const std::optional<DdeClient::Reply> reply = second.WaitForReply();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Code, DdeWire::Data);
    // The first two entries are the two connects. The request comes after "execute end", although
    // it was sent while the command ran.
    EXPECT_EQ(m_handler.Calls.mid(2), QStringList({"execute Topic long", "execute end", "request Topic Known"}));
}

TEST_F(DdeServerTest, SocketIsPrivateToTheUserAndStaleOnesAreTakenOver)
{
    const QFileInfo info(m_server.SocketName());
    ASSERT_TRUE(info.exists()) << m_server.SocketName().toStdString();
    EXPECT_FALSE(info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));

    // A second server on a served name is refused.
    RecordingHandler other;
    DdeServer second(other);
    QString error;
    // The fixture's server still answers on this name, so its socket must not be mistaken for a
    // stale one.
    EXPECT_FALSE(second.Listen(m_name, &error));
    EXPECT_FALSE(error.isEmpty());

    // A socket file nobody serves any more (its program ended without
    // removing it) is taken over.
    const QString stale = m_dir.path() + QStringLiteral("/stale");
    {
        // Binding creates the socket file, and closing the descriptor does not remove it; that
        // leaves the same trace as a program that ended abruptly.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(stale);
        // Strictly less leaves room for the closing zero byte, which the zeroed structure already
        // holds.
        ASSERT_LT(size_t(path.size()), sizeof(address.sun_path));
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
        ::close(fd);
    }
    ASSERT_TRUE(QFileInfo::exists(stale));
    DdeServer third(other);
    EXPECT_TRUE(third.Listen(stale, &error)) << error.toStdString();
    DdeClient client;
    EXPECT_TRUE(client.Connect(stale, QStringLiteral("Svc"), QStringLiteral("Topic")));
}

TEST(DdeSocketName, LivesInTheUsersRuntimeFolder)
{
    QTemporaryDir runtime;
    // The environment belongs to the whole test process, so the value is kept and put back at the
    // end.
    const QByteArray previous = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    EXPECT_EQ(DdeServer::DefaultSocketName(QStringLiteral("Kalvend32")), runtime.path() + "/kalvend-dde-Kalvend32");
    qunsetenv("XDG_RUNTIME_DIR");
    const QString fallback = DdeServer::DefaultSocketName(QStringLiteral("Kalvend32"));
    EXPECT_TRUE(fallback.startsWith(QDir::tempPath())) << fallback.toStdString();
    EXPECT_TRUE(fallback.contains(QStringLiteral("kalvend-dde-Kalvend32-")));
    if (!previous.isEmpty())
        qputenv("XDG_RUNTIME_DIR", previous);
}

// Only the user who runs the service may talk to it: its socket file lets
// nobody else in, and a client of another user that reaches it all the
// same (the file's mode was changed) is refused before its first frame.
TEST_F(DdeServerTest, OnlyTheServicesUserIsServed)
{
    struct stat st {};
    // lstat looks at the entry itself, so a symbolic link to a socket would not pass as one.
    ASSERT_EQ(::lstat(QFile::encodeName(m_name).constData(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & (S_IRWXG | S_IRWXO), 0u) << std::oct << st.st_mode;
    EXPECT_EQ(st.st_uid, ::geteuid());

    // The checks above run for everyone. Skipping returns from the test here, because the rest
    // needs the right to change the user.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can run a client as another user";
    // A temporary folder is closed to other users. Opening it and the socket file lets the foreign
    // client get as far as connecting, so that the server's own check is what is tested.
    ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(m_name).constData(), 0777), 0);
    sockaddr_un to{};
    to.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(m_name);
    ASSERT_LT(size_t(path.size()), sizeof to.sun_path);
    std::memcpy(to.sun_path, path.constData(), size_t(path.size()));
    // These names would be accepted from the service's own user, so a refusal cannot be due to
    // them.
    const QByteArray connect = DdeWire::Frame(DdeWire::Connect, {"Svc", "Topic"});
    static char reply[64];
    static long got = 0;
    const pid_t child = testsupport::ForkAsUser(65534, 65534, [&] {
        // The outcome is passed on as the exit status: 0 for a close without a byte, 2 for a
        // failed exchange, 3 if anything was answered.
        got = testsupport::ExchangeOverSocket(AF_UNIX, &to, sizeof to, connect.constData(), connect.size(), reply,
                                              sizeof reply);
        // Connected, and closed without a single byte of answer.
        return got == 0 ? 0 : got < 0 ? 2 : 3;
    });
    ASSERT_GT(child, 0);
    // The server lives in this process, so events have to be handled while the child runs; a plain
    // wait would leave its connection unattended.
    const int status = testsupport::PumpUntilChildEnds(child, 5000);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Not even the connect is logged: the client was turned away before its frame reached the
    // handler.
    EXPECT_TRUE(m_handler.Calls.isEmpty()) << m_handler.Calls.join(QLatin1Char('\n')).toStdString();

    // The service's own user is served through the same file.
    DdeClient client;
    EXPECT_TRUE(client.Connect(m_name, QStringLiteral("Svc"), QStringLiteral("Topic")));
    EXPECT_EQ(m_handler.Calls, QStringList({"connect Svc Topic"}));
}
