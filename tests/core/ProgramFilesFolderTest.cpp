// Where the program finds its own files: beside it in a build, in the
// prefix's share/kalvend32/ once installed.

#include "core/ProgramFilesFolder.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(ProgramFilesFolderTest, BesideTheProgramOrInThePrefixsShareFolder)
{
    // A languages folder beside the program decides first, even if share/kalvend32 exists too.
    // Otherwise ../share/kalvend32 is taken if it is there, and failing that the program's own
    // folder.
    struct Case {
        const char *Name;
        QStringList Folders; // made below the temporary folder
        const char *Program;
        const char *Expected;
    };
    const Case cases[] = {
        {"build", {"build/bin/languages"}, "build/bin", "build/bin/"},
        {"installed", {"usr/bin", "usr/share/kalvend32/languages"}, "usr/bin", "usr/share/kalvend32/"},
        {"build under an installed prefix", {"usr/bin/languages", "usr/share/kalvend32"}, "usr/bin", "usr/bin/"},
        {"neither", {"opt/bin"}, "opt/bin", "opt/bin/"},
        {"trailing separator", {"usr/bin", "usr/share/kalvend32"}, "usr/bin/", "usr/share/kalvend32/"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // A new folder for each case, so that directories made for one cannot decide another.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        for (const QString &folder : c.Folders)
            ASSERT_TRUE(QDir(dir.path()).mkpath(folder));
        const QString root = dir.path() + QLatin1Char('/');
        // The result ends in exactly one slash, whether or not the program's folder was given with
        // one.
        EXPECT_EQ(ProgramFilesFolder(root + QLatin1String(c.Program)), root + QLatin1String(c.Expected));
    }
}
