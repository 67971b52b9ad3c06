// The desktop's own checkers on the launcher entry, the AppStream metadata
// and the file types, each where the checker is installed.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Checked {
    bool Ran = false;
    int ExitCode = -1;
    QByteArray Output;
};

Checked RunChecker(const QString &program, const QStringList &arguments)
{
    Checked checked;
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return checked;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(path, arguments);
    checked.Ran = process.waitForFinished(60000);
    checked.ExitCode = process.exitCode();
    checked.Output = process.readAll();
    return checked;
}

QString DesktopFile(const char *suffix)
{
    return QStringLiteral(KV_DESKTOP_FILES "/" KV_APP_ID) + QLatin1String(suffix);
}

} // namespace

TEST(DesktopFilesTest, LauncherEntryAndMetadataPassTheirValidators)
{
    struct Validator {
        const char *Program;
        QStringList Arguments;
    };
    const Validator validators[] = {
        {"desktop-file-validate", {DesktopFile(".desktop")}},
        {"appstreamcli", {QStringLiteral("validate"), QStringLiteral("--no-net"), QStringLiteral(KV_METAINFO)}},
    };
    int ran = 0;
    for (const Validator &validator : validators) {
        SCOPED_TRACE(validator.Program);
        const Checked checked = RunChecker(QString::fromUtf8(validator.Program), validator.Arguments);
        if (checked.ExitCode == -1 && !checked.Ran)
            continue;
        ++ran;
        EXPECT_TRUE(checked.Ran);
        EXPECT_EQ(checked.ExitCode, 0) << checked.Output.toStdString();
    }
    if (ran == 0)
        GTEST_SKIP() << "neither desktop-file-validate nor appstreamcli is installed";
}

// The file types as the desktop's MIME database reads them: projects and
// databases by their extensions and their first bytes, and the launcher
// entry opens projects.
TEST(DesktopFilesTest, ProjectAndDatabaseTypesAreKnownByTheirExtensionsAndMagic)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir().mkpath(dir.path() + QStringLiteral("/mime/packages")));
    ASSERT_TRUE(QFile::copy(DesktopFile(".mime.xml"),
                            dir.path() + QStringLiteral("/mime/packages/" KV_APP_ID ".xml")));
    const Checked checked = RunChecker(QStringLiteral("update-mime-database"), {dir.path() + QStringLiteral("/mime")});
    if (!checked.Ran)
        GTEST_SKIP() << "update-mime-database is not installed";
    ASSERT_EQ(checked.ExitCode, 0) << checked.Output.toStdString();
    QFile globs(dir.path() + QStringLiteral("/mime/globs2"));
    ASSERT_TRUE(globs.open(QIODevice::ReadOnly));
    const QByteArray text = globs.readAll();
    EXPECT_TRUE(text.contains(":application/x-kalvend32-project:*.kxp")) << text.toStdString();
    EXPECT_TRUE(text.contains(":application/x-kalvend32-database:*.kxm")) << text.toStdString();
    EXPECT_TRUE(text.contains(":application/x-kalvend32-devices:*.kxd")) << text.toStdString();

    // Each kind is also known by its file's first bytes: the magic rules
    // name the magic texts that the build's own files begin with.
    QFile magic(dir.path() + QStringLiteral("/mime/magic"));
    ASSERT_TRUE(magic.open(QIODevice::ReadOnly));
    const QByteArray rules = magic.readAll();
    struct Kind {
        const char *Type;
        const char *BuiltFile;
    };
    for (const Kind kind : {Kind{"application/x-kalvend32-project", "samples/Minta.kxp"},
                            Kind{"application/x-kalvend32-database", "databases/Kalvend32.kxm"},
                            Kind{"application/x-kalvend32-database", "databases/Kalvend32Panels.kxm"},
                            Kind{"application/x-kalvend32-devices", "databases/Kalvend32.kxd"}}) {
        SCOPED_TRACE(kind.BuiltFile);
        QFile built(QStringLiteral(KV_BUILD_DIR "/bin/") + QLatin1String(kind.BuiltFile));
        ASSERT_TRUE(built.open(QIODevice::ReadOnly));
        const QByteArray head = built.read(15);
        ASSERT_EQ(head.size(), 15);
        // A rule in the compiled magic file: "[priority:type]" followed by
        // ">offset=" and the value's length and bytes.
        const qsizetype section = rules.indexOf(QByteArray(":") + kind.Type + "]\n");
        ASSERT_GE(section, 0) << rules.toStdString();
        const qsizetype next = rules.indexOf("\n[", section + 1);
        const QByteArray body = rules.mid(section, next < 0 ? -1 : next - section);
        EXPECT_TRUE(body.contains(QByteArray(">0=") + QByteArray(1, '\0') + char(15) + head)) << body.toStdString();
    }

    QFile desktop(DesktopFile(".desktop"));
    ASSERT_TRUE(desktop.open(QIODevice::ReadOnly));
    const QByteArray entry = desktop.readAll();
    EXPECT_TRUE(entry.contains("\nMimeType=application/x-kalvend32-project;"));
    EXPECT_TRUE(entry.contains("\nExec=Kalvend32 %f\n"));
}

// The one version of the build in what the build writes from it: the
// software centre's newest release, the splash picture's text and the man
// page's header.
TEST(DesktopFilesTest, TheBuildsFilesNameTheOneVersion)
{
    struct Written {
        const char *Path;
        QByteArray Expected;
    };
    const Written written[] = {
        {KV_METAINFO, QByteArray("<release version=\"" KV_VERSION_TEXT "\"")},
        {KV_SPLASH_SVG, QByteArray(">" KV_VERSION_TEXT "</text>")},
        {KV_BUILD_DIR "/packaging/Kalvend32.1", QByteArray("\"Kalvend32 " KV_VERSION_TEXT "\"")},
        {KV_BUILD_DIR "/packaging/changelog", QByteArray("kalvend32 (" KV_VERSION_TEXT ") unstable")},
    };
    for (const Written &w : written) {
        SCOPED_TRACE(w.Path);
        QFile file(QString::fromUtf8(w.Path));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        EXPECT_TRUE(text.contains(w.Expected)) << text.left(600).toStdString();
        EXPECT_FALSE(text.contains("@KV_")) << "a placeholder left unfilled";
    }
}
