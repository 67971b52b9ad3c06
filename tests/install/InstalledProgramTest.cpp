// The program as a package installs it: `cmake --install` into a temporary
// DESTDIR, then the installed program started on the installed sample
// project with its TCP server, far from the build folder.

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr int InstallTimeoutMs = 120000;
constexpr int StartTimeoutMs = 60000;

quint16 FreePort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

// Connects as soon as the program listens; between tries it waits on the
// program itself, which ends the wait when it writes or exits.
bool ConnectWhenListening(QTcpSocket &socket, QProcess &program, quint16 port, const QDeadlineTimer &deadline)
{
    while (!deadline.hasExpired() && program.state() == QProcess::Running) {
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (socket.waitForConnected(1000))
            return true;
        socket.abort();
        program.waitForReadyRead(100);
    }
    return false;
}

} // namespace

// "--help" and "--version" answer on standard output and end, without a
// display: the platform is one that cannot start here.
TEST(InstalledProgramTest, HelpAndVersionAnswerWithoutAWindow)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    struct Case {
        const char *Argument;
        QByteArray Expected;
    };
    const Case cases[] = {
        {"--help", QByteArray("/S[port]")},
        {"--version", QStringLiteral("Kalvend rúvel " KV_VERSION_TEXT "\n").toUtf8()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Argument);
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(KV_BUILD_DIR "/bin/Kalvend32"), {QStringLiteral("/N"), QString::fromLatin1(c.Argument)});
        ASSERT_TRUE(program.waitForFinished(StartTimeoutMs));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
        const QByteArray out = program.readAllStandardOutput();
        EXPECT_TRUE(out.contains(c.Expected)) << out.toStdString();
        EXPECT_FALSE(out.contains("IDS_")) << out.toStdString();
        if (QByteArray(c.Argument) == "--version") {
            EXPECT_EQ(out, c.Expected);
        }
    }
}

TEST(InstalledProgramTest, InstalledProgramOpensTheInstalledSampleAndAnswersOverTcp)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path() + QStringLiteral("/root");
    QProcess install;
    QProcessEnvironment installEnv = QProcessEnvironment::systemEnvironment();
    installEnv.insert(QStringLiteral("DESTDIR"), root);
    install.setProcessEnvironment(installEnv);
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral(KV_CMAKE),
                  {QStringLiteral("--install"), QStringLiteral(KV_BUILD_DIR), QStringLiteral("--prefix"),
                   QStringLiteral("/usr")});
    ASSERT_TRUE(install.waitForFinished(InstallTimeoutMs));
    ASSERT_EQ(install.exitCode(), 0) << install.readAll().toStdString();

    const QString prefix = root + QStringLiteral("/usr");
    const QString files = prefix + QStringLiteral("/share/kalvend32/");
    const QString id = QStringLiteral(KV_APP_ID);
    for (const QString &path :
         {QStringLiteral("/bin/Kalvend32"), QStringLiteral("/share/kalvend32/languages/Magyar.xml"),
          QStringLiteral("/share/kalvend32/languages/English.xml"), QStringLiteral("/share/kalvend32/databases/Kalvend32.kxd"),
          QStringLiteral("/share/kalvend32/databases/Kalvend32.kxm"),
          QStringLiteral("/share/kalvend32/databases/Kalvend32Panels.kxm"),
          QStringLiteral("/share/kalvend32/climate/TNM_Met.zip"), QStringLiteral("/share/kalvend32/samples/Minta.kxp"),
          QStringLiteral("/share/kalvend32/samples/Minta-cimlap.jpg"),
          QStringLiteral("/share/kalvend32/Kalvend32.jpg"), QStringLiteral("/share/applications/") + id + QStringLiteral(".desktop"),
          QStringLiteral("/share/metainfo/") + id + QStringLiteral(".metainfo.xml"),
          QStringLiteral("/share/mime/packages/") + id + QStringLiteral(".xml"),
          QStringLiteral("/share/icons/hicolor/48x48/apps/") + id + QStringLiteral(".png"),
          QStringLiteral("/share/icons/hicolor/scalable/apps/") + id + QStringLiteral(".svg")})
        EXPECT_TRUE(QFileInfo::exists(prefix + path)) << path.toStdString();

    // A user of the installed program: nothing of the build's, nothing of the
    // machine's own data folders.
    const QString home = dir.path() + QStringLiteral("/home");
    const QString runtime = dir.path() + QStringLiteral("/run");
    ASSERT_TRUE(QDir().mkpath(home) && QDir().mkpath(runtime));
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_DATA_DIRS"), prefix + QStringLiteral("/share"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    const quint16 port = FreePort();
    ASSERT_NE(port, 0);
    QProcess program;
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(home);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(prefix + QStringLiteral("/bin/Kalvend32"),
                  {QStringLiteral("/N"), QStringLiteral("/S%1").arg(port), files + QStringLiteral("samples/Minta.kxp")});
    ASSERT_TRUE(program.waitForStarted());

    QTcpSocket socket;
    const QDeadlineTimer deadline(StartTimeoutMs);
    const bool connected = ConnectWhenListening(socket, program, port, deadline);
    if (!connected) {
        program.kill();
        program.waitForFinished();
    }
    ASSERT_TRUE(connected) << program.readAll().toStdString();

    // The program opens the project named on its command line once its
    // start-up has finished, after its server listens: ask until it has.
    const QString results = dir.path() + QStringLiteral("/results.xml");
    const QByteArray request = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><KXServerCommands>"
                                              "<Command ID=\"WriteResults\" Data=\"%1\"/></KXServerCommands>")
                                   .arg(results)
                                   .toUtf8();
    QByteArray reply;
    while (!deadline.hasExpired() && socket.state() == QAbstractSocket::ConnectedState) {
        socket.write(request);
        reply.clear();
        while (!reply.contains("</KXServerCommands>") && !deadline.hasExpired() && socket.waitForReadyRead(1000))
            reply += socket.readAll();
        if (!reply.contains("Not opened project"))
            break;
        program.waitForReadyRead(100);
    }
    socket.disconnectFromHost();
    program.terminate();
    if (!program.waitForFinished(10000)) {
        program.kill();
        program.waitForFinished();
    }

    EXPECT_TRUE(reply.contains("Status=\"OK\"")) << reply.toStdString();
    QFile written(results);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << reply.toStdString();
    const QByteArray text = written.readAll();
    EXPECT_TRUE(text.contains("Kalvend32Project")) << text.left(400).toStdString();
    // The sample's own network, so the installed sample is what was opened.
    EXPECT_TRUE(text.contains(QStringLiteral("Kazánkör").toUtf8())) << text.left(400).toStdString();
    // The starter databases came from the installed files into the user's
    // data folder.
    EXPECT_TRUE(QFileInfo::exists(home + QStringLiteral("/.local/share/Tervoka/Kalvend rúvel/Kalvend32.kxd")));
    // The new user's own copy of the sample, where a working copy may lie
    // beside it, with the photos its album names.
    EXPECT_TRUE(QFileInfo::exists(home + QStringLiteral("/Documents/Kalvend32/Minta.kxp")));
    for (const char *photo : {"cimlap", "homlokzat", "radiator", "ablak", "kazan"})
        EXPECT_TRUE(QFileInfo::exists(home + QStringLiteral("/Documents/Kalvend32/Minta-%1.jpg").arg(QLatin1String(photo))))
            << photo;
}
