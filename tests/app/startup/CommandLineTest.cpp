// The command line: switches in either case and with "-" or "/", the server
// port rule, and the project named by the last plain argument.

#include "app/startup/CommandLine.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Feeds argument lists to TCommandLine::Parse with a fixed default port and checks the fields of
// the result. Each call starts from a fresh list, so no case depends on another.
TCommandLine Parse(const QStringList &args)
{
    return TCommandLine::Parse(args, 23232);
}

TEST(CommandLineTest, ServerPortIsTakenOnlyBetween101And65534)
{
    struct Case {
        const char *arg;
        quint16 port;
    };
    // A port out of range or not wholly a number falls back to the default, yet the server still
    // starts: "/S100" gives 23232, "/S101" gives 101, and "/S12x" is not read as 12.
    for (const Case c : {Case{"/S", 23232}, Case{"/S100", 23232}, Case{"/S65535", 23232}, Case{"/Sabc", 23232},
                         Case{"/S12x", 23232}, Case{"/S101", 101}, Case{"/S65534", 65534}, Case{"-s4000", 4000}}) {
        const TCommandLine line = Parse({QString::fromLatin1(c.arg)});
        EXPECT_TRUE(line.StartServer) << c.arg;
        EXPECT_EQ(line.ServerPort, c.port) << c.arg;
    }
    EXPECT_FALSE(Parse({}).StartServer);
}

TEST(CommandLineTest, SwitchesInEitherCaseAndOtherLettersIgnored)
{
    for (const char *arg : {"-n", "/N", "/n", "-N"})
        EXPECT_TRUE(Parse({QString::fromLatin1(arg)}).SkipOnlineServices) << arg;
    // Unknown switches are dropped whole and are not mistaken for a project name either.
    const TCommandLine other = Parse({QStringLiteral("/X"), QStringLiteral("/Zvalue")});
    EXPECT_FALSE(other.SkipOnlineServices);
    EXPECT_FALSE(other.StartServer);
    EXPECT_FALSE(other.DebugFlags);
    EXPECT_TRUE(other.ProjectFile.isEmpty());

    const TCommandLine flags = Parse({QStringLiteral("/DStart=1;Sun=0")});
    // The flags are optional, so their presence is asserted before they are dereferenced.
    ASSERT_TRUE(flags.DebugFlags);
    EXPECT_EQ(*flags.DebugFlags, QStringLiteral("Start=1;Sun=0"));
    // The value follows the letter directly: "-acad.xml" is the switch "a" with "cad.xml".
    EXPECT_EQ(Parse({QStringLiteral("-acad.xml")}).CadFile, QStringLiteral("cad.xml"));
    // No file has this whole argument as its path, so it is read as a switch whose value is itself
    // an absolute path.
    EXPECT_EQ(Parse({QStringLiteral("/A/tmp/no-such-dir/cad.xml")}).CadFile, QStringLiteral("/tmp/no-such-dir/cad.xml"));
}

TEST(CommandLineTest, TheLastPlainArgumentNamesTheProject)
{
    const TCommandLine line = Parse({QStringLiteral("first.kxp"), QStringLiteral("/N"), QStringLiteral("second.kxp")});
    EXPECT_EQ(line.ProjectFile, QStringLiteral("second.kxp"));
    EXPECT_TRUE(line.SkipOnlineServices);

    // An absolute path begins with "/" as well: one that exists is a file.
    QTemporaryDir dir;
    // The file must exist before Parse runs, as its existence is what tells the path from a
    // switch.
    const QString project = dir.path() + QStringLiteral("/Nagy.kxp");
    QFile f(project);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const TCommandLine absolute = Parse({project});
    EXPECT_EQ(absolute.ProjectFile, project);
    EXPECT_FALSE(absolute.SkipOnlineServices);
}

} // namespace
