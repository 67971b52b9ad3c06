/*
 * Runs the layering check on the real source tree, which must yield no problem, and on small trees
 * with known faults. Each small tree is written below a temporary directory and checked against
 * floors given by hand, bottom up. A fault is matched by fragments of its problem line, and the
 * total is compared as well, so a false report on the correct files fails the test too.
 */
#include "LayeringCheck.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <numeric>

namespace fs = std::filesystem;

namespace {

std::string Joined(const std::vector<std::string> &lines)
{
    return std::accumulate(lines.begin(), lines.end(), std::string(),
                           [](const std::string &all, const std::string &line) { return all + line + "\n"; });
}

void Write(const fs::path &file, const std::string &text)
{
    // An output stream does not create folders, so the parents must exist before the file is
    // opened.
    fs::create_directories(file.parent_path());
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the check reads it.
    std::ofstream(file) << text;
}

// How many of the problems contain every one of the pieces.
int Count(const std::vector<std::string> &problems, const std::vector<std::string> &pieces)
{
    // The pieces may stand in any order, and a problem counts once however often a piece occurs in
    // it.
    return int(std::count_if(problems.begin(), problems.end(), [&](const std::string &problem) {
        return std::all_of(pieces.begin(), pieces.end(),
                           [&](const std::string &piece) { return problem.find(piece) != std::string::npos; });
    }));
}

} // namespace

// The house itself: every include and link under src/ runs down the floors
// that docs/architecture.md writes down.
TEST(LayeringTest, EveryIncludeAndLinkOfTheSourceRunsDownTheWrittenFloors)
{
    const fs::path root = KV_SOURCE_ROOT;
    const std::vector<std::string> floors = Layering::ReadFloors(root / "docs" / "architecture.md");
    // This has to be an ASSERT: ReadFloors gives an empty list when there is no block, and front()
    // and back() below are undefined on one.
    ASSERT_GE(floors.size(), 10u) << "docs/architecture.md holds no floors block";
    EXPECT_EQ(floors.front(), "platform");
    EXPECT_EQ(floors.back(), "main");
    const std::vector<std::string> problems = Layering::Check(root, floors);
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

TEST(LayeringTest, ReadsTheFloorsBlockAndNothingAroundIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path document = fs::path(dir.path().toStdString()) / "doc.md";
    // The unmarked fence comes first, so taking the first fence of the document would fail. Inside
    // the marked one, the blank line gives no floor and the indented line still gives "high".
    Write(document, "# House\n\n```\nnot floors\n```\n\n```floors\nlow    the ground floor\n\n  high the top\n"
                    "```\nafter\n");
    EXPECT_EQ(Layering::ReadFloors(document), (std::vector<std::string>{"low", "high"}));
    EXPECT_TRUE(Layering::ReadFloors(fs::path(dir.path().toStdString()) / "missing.md").empty());
}

// A small tree with one of each fault, and includes that are in order.
TEST(LayeringTest, NamesEachUpwardIncludeUpwardLinkFormsIncludeCircleAndStrayFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path root = dir.path().toStdString();
    const fs::path src = root / "src";
    Write(src / "low" / "A.h", "#pragma once\n#include <QString>\n#include \"high/B.h\"\n");
    Write(src / "low" / "A.cpp", "#include \"A.h\"\n#include \"ui_AForm.h\"\n");
    // This include runs down and is in order. Together with A.h it closes a loop across two
    // floors, which is expected only as the upward include, not as a circle.
    Write(src / "high" / "B.h", "#pragma once\n#include \"low/A.h\"\n");
    // The path is relative to the including file's folder, yet the problem must name the folder as
    // high/items/forms.
    Write(src / "high" / "items" / "Item.cpp", "#include \"high/B.h\"\n\n#include \"forms/ItemForm.h\"\n");
    Write(src / "high" / "items" / "forms" / "ItemForm.h", "#pragma once\n#include \"high/items/Item.h\"\n");
    Write(src / "high" / "items" / "Item.h", "#pragma once\n");
    Write(src / "high" / "items" / "reports" / "ItemReport.h", "#pragma once\n#include \"../Item.h\"\n");
    // One side of the circle is written from src/ and the other with "../", so both spellings must
    // resolve to the same folders for the circle to be found.
    Write(src / "high" / "one" / "X.h", "#pragma once\n#include \"high/two/Y.h\"\n");
    Write(src / "high" / "two" / "Y.h", "#pragma once\n#include \"../one/X.h\"\n");
    Write(src / "stray" / "S.h", "#pragma once\n#include \"low/A.h\"\n");
    Write(src / "low" / "CMakeLists.txt", "# the low floor (kv_high is no link)\nkv_library(kv_low LINK kv_core\n"
                                          "  kv_high Qt6::Core)\n");
    Write(src / "high" / "CMakeLists.txt", "kv_library(kv_high LINK kv_low Qt6::Core)\n"
                                           "add_executable(Program main.cpp)\n"
                                           "target_link_libraries(Program PRIVATE kv_high kv_low)\n");

    const std::vector<std::string> problems = Layering::Check(root, {"low", "high"});

    EXPECT_EQ(Count(problems, {"src/low/A.h:3:", "includes \"high/B.h\"", "low (floor 1)", "high (floor 2)"}), 1);
    EXPECT_EQ(Count(problems, {"src/low/CMakeLists.txt:3:", "kv_low links kv_high", "may not reach up"}), 1);
    EXPECT_EQ(Count(problems, {"src/high/items/Item.cpp:3:", "\"forms/ItemForm.h\"", "model code of high",
                               "its forms/ (high/items/forms)"}),
              1);
    EXPECT_EQ(Count(problems, {"folders in a circle:", "src/high/one -> src/high/two (src/high/one/X.h:2)",
                               "src/high/two -> src/high/one (src/high/two/Y.h:2)"}),
              1);
    EXPECT_EQ(Count(problems, {"src/stray/S.h:2:", "src/stray/ stands on no floor"}), 1);
    // One for each of the five counts above; the downward includes and links add none.
    EXPECT_EQ(problems.size(), 5u) << Joined(problems);
}

// Below the widgets floor a library links Qt Core and Qt Gui but no window
// module, however its CMakeLists.txt names the link; from the widgets floor
// up any library may.
TEST(LayeringTest, NamesEachLibraryBelowTheWidgetsFloorThatLinksAWindowModule)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path root = dir.path().toStdString();
    const fs::path src = root / "src";
    Write(src / "low" / "CMakeLists.txt", "kv_library(kv_low LINK Qt6::Core Qt6::Gui)\n"
                                          "kv_library(kv_low_view LINK kv_low\n  Qt6::Widgets)\n");
    Write(src / "low" / "print" / "CMakeLists.txt", "# Qt6::Widgets in a comment is no link\n"
                                                    "add_library(kv_low_print STATIC Print.cpp)\n"
                                                    "target_link_libraries(kv_low_print PUBLIC kv_low\n"
                                                    "  Qt6::PrintSupport Qt6::Charts)\n");
    Write(src / "widgets" / "CMakeLists.txt", "kv_library(kv_widgets LINK kv_low Qt6::Widgets Qt6::Charts)\n");
    Write(src / "high" / "CMakeLists.txt", "kv_library(kv_high LINK kv_widgets Qt6::Widgets Qt6::PrintSupport)\n");

    const std::vector<std::string> problems = Layering::Check(root, {"low", "widgets", "high"});

    EXPECT_EQ(Count(problems, {"src/low/CMakeLists.txt:3:", "kv_low_view links Qt6::Widgets", "low (floor 1)",
                               "below widgets (floor 2)"}),
              1);
    EXPECT_EQ(Count(problems, {"src/low/print/CMakeLists.txt:4:", "kv_low_print links Qt6::PrintSupport"}), 1);
    EXPECT_EQ(Count(problems, {"src/low/print/CMakeLists.txt:4:", "kv_low_print links Qt6::Charts"}), 1);
    EXPECT_EQ(problems.size(), 3u) << Joined(problems);

    // Without a widgets floor the rule has no floor to stand on.
    const std::vector<std::string> withoutFloor = Layering::Check(root, {"low", "high"});
    // Only the window module lines are counted, since src/widgets is on no floor in this list and
    // may bring problems of other kinds.
    EXPECT_EQ(Count(withoutFloor, {"links Qt6::"}), 0) << Joined(withoutFloor);
}
