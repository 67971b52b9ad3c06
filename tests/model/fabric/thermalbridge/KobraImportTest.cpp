/*
 * Tests the import of KOBRA text models into TGridModel objects. Each test writes small model
 * files to a temporary folder and reads them with ReadKobraFile, mostly with a mapping file that
 * turns hatch numbers, material identifiers and boundary keys into the program's own values.
 * ReadKobraFile returns how many models it built and leaves them in KobraModels, with the unmapped
 * keys in KobraLog. The next read replaces both, so results must be checked before another file is
 * read. A damaged file ends in an Exception that names the file and, where there is one, the line.
 */
#include "model/fabric/thermalbridge/KobraImport.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/ProgramState.h"
#include "platform/CodePage.h"
#include "storage/ContainerFormat.h"
#include "storage/DataModuleForm.h"
#include "support/TestSupport.h"

#include <QDir>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The mapping file beside the material database, as KOBRA libraries come
// with it: hatch numbers, material identifiers and boundary keys.
const char *const KobraIni = "[BrushMap]\r\n"
                             "12=c3\r\n"
                             "[MaterialMap]\r\n"
                             "BETON=Vasbeton;1.55;b2\r\n"
                             "[BorderConditionMap]\r\n"
                             "20_8=1;20;8;belső\r\n";

// One model of 3 rows and 5 columns (gn 10 14), its material definitions and
// areas given by the caller.
QString KobraModel(const QString &body)
{
    // gn gives the grid in a doubled numbering, where n cells count as 2n + 4: 10 stands for 3
    // rows and 14 for 5 columns. The gc and gr lines must then hold that many widths and heights.
    return QStringLiteral("gn 10 14\ngc x 10 20 30 40 50\ngr x 5 6 7\n") + body;
}

// Definitions 1 to 3: cells of columns 1-2 in rows 0-1 at 1.235 W/mK,
// column 0 in rows 0-2 at 0.04, columns 1-4 of row 2 at 0.5.
const QString KobraDefinitions = QStringLiteral("md 1,2346 3 5 7 9\nmd 0.04 2 2 8 4\nmd 0.5 7 5 8 12\n");

// Holds a temporary folder with the mapping file and the model files a test writes; the folder
// goes when the fixture is destroyed.
class KobraImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_map = m_dir.filePath(QStringLiteral("Kobra.ini"));
        QFile ini(m_map);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // The literal is UTF-8 and has to be recoded, or the ő of "belső" would be read back
        // wrongly. The local QFile closes when SetUp returns, which flushes the text before a test
        // reads it.
        ini.write(CodePage::Encode(CodePage::Ansi, QString::fromUtf8(KobraIni)));
    }

    // Writes the text as KOBRA does, in the ANSI code page.
    QString Pic(const QString &text, const QByteArray &head = {})
    {
        // The running number gives each file its own name, so one test can work with several.
        const QString path = m_dir.filePath(QStringLiteral("model%1.pic").arg(++m_files));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // With a head the text goes out in UTF-8 behind it, otherwise in the ANSI code page. The
        // file is closed, and so flushed, when the function returns.
        file.write(head.isEmpty() ? CodePage::Encode(CodePage::Ansi, text) : head + text.toUtf8());
        return path;
    }

    ScopedProgramState m_programState;
    QTemporaryDir m_dir;
    QString m_map;
    int m_files = 0;
};

} // namespace

TEST_F(KobraImportTest, ModelLinesAsKobraWritesThem)
{
    struct Case {
        const char *What;
        QString Text;
        QByteArray Head; // a byte-order mark, the text then in UTF-8
        std::function<void(const TGridModel &)> Check;
        QString Log;
    };
    // After the grid lines come md lines, whose definitions are numbered from 1, then rm or dm
    // lines with a hatch, definition numbers closed by 0, and a material: "rm 12 1 3 0 BETON" is
    // hatch 12 over definitions 1 and 3. KobraIni maps 12 and BETON but not 99 or NINCS. Unmapped
    // keys are logged and replaced: the hatch becomes c1, and the material's identifier serves as
    // the name.
    const std::vector<Case> cases = {
        {"the grid of gn 10 14 has 3 rows and 5 columns",
         KobraModel(KobraDefinitions + QStringLiteral("rm 12 1 3 0 BETON\n")),
         {},
         [](const TGridModel &m) {
             EXPECT_EQ(m.xDistances, (std::vector<float>{10, 20, 30, 40, 50}));
             EXPECT_EQ(m.yDistances, (std::vector<float>{5, 6, 7}));
             ASSERT_EQ(m.Areas.size(), 1u);
             // Mapped: the map's name, conductivity and hatch.
             EXPECT_EQ(m.Areas[0].name, QStringLiteral("Vasbeton"));
             // Definition 3 alone would give 0.5 and hatch 12 would give c3; the material's map
             // entry takes precedence over both.
             EXPECT_EQ(m.Areas[0].HeatConditionFactor, 1.55f);
             EXPECT_EQ(m.Areas[0].pict, QStringLiteral("b2"));
         },
         {}},
        {"an area takes the cells of its definitions and the last one's conductivity",
         KobraModel(KobraDefinitions + QStringLiteral("rm 12 1 3 0 NINCS\n")),
         {},
         [](const TGridModel &m) {
             ASSERT_EQ(m.Areas.size(), 1u);
             EXPECT_EQ(m.Areas[0].name, QStringLiteral("NINCS"));
             EXPECT_EQ(m.Areas[0].pict, QStringLiteral("c3"));
             EXPECT_EQ(m.Areas[0].HeatConditionFactor, 0.5f);
             // Columns 1-2 of rows 0-1 and columns 1-4 of row 2: an L from
             // x = 10 cm to 150 cm and y = 0 to 18 cm.
             EXPECT_EQ(m.Points.size(), 6u);
         },
         QStringLiteral("1: Ismeretlen MaterialMap ID, MaterialID: NINCS\n")},
        {"a conductivity written with a comma is rounded to three decimals",
         KobraModel(KobraDefinitions + QStringLiteral("rm 99 1 0 NINCS\n")),
         {},
         [](const TGridModel &m) {
             ASSERT_EQ(m.Areas.size(), 1u);
             // The md line holds 1,2346. Its numbers 3 5 7 9 run from row 3, column 5 to row 7,
             // column 9 in the doubled numbering, where cell i has the number 2i + 4. Rows 3 to 7
             // contain 4 and 6, which are rows 0 and 1; columns 5 to 9 contain 6 and 8, which are
             // columns 1 and 2. That is one rectangle, hence 4 points.
             EXPECT_EQ(m.Areas[0].HeatConditionFactor, 1.235f);
             EXPECT_EQ(m.Areas[0].pict, QStringLiteral("c1"));
             EXPECT_EQ(m.Points.size(), 4u);
         },
         QStringLiteral("1: Ismeretlen BrushMap ID, PictID: 99\n1: Ismeretlen MaterialMap ID, MaterialID: NINCS\n")},
        {"a dm material is cut after 12 characters and may hold spaces",
         KobraModel(KobraDefinitions + QStringLiteral("dm 12 2 0 Kő gyapot lemez 5 cm\n")),
         {},
         [](const TGridModel &m) {
             ASSERT_EQ(m.Areas.size(), 1u);
             // The 12 characters include both spaces. The shortened text is also the key looked up
             // in the map, as the log shows.
             EXPECT_EQ(m.Areas[0].name, QStringLiteral("Kő gyapot le"));
             EXPECT_EQ(m.Areas[0].HeatConditionFactor, 0.04f);
         },
         QStringLiteral("1: Ismeretlen MaterialMap ID, MaterialID: Kő gyapot le\n")},
        {"a file in UTF-8 with its byte-order mark",
         KobraModel(KobraDefinitions + QStringLiteral("dm 12 2 0 Kő gyapot\n")),
         QByteArray("\xEF\xBB\xBF"),
         [](const TGridModel &m) {
             ASSERT_EQ(m.Areas.size(), 1u);
             // If the mark were not recognised, the two UTF-8 bytes of ő would be read as two ANSI
             // characters.
             EXPECT_EQ(m.Areas[0].name, QStringLiteral("Kő gyapot"));
         },
         QStringLiteral("1: Ismeretlen MaterialMap ID, MaterialID: Kő gyapot\n")},
        {"area and boundary lines before the grid's distances are ignored",
         QStringLiteral("gn 10 14\nrm 12 1 0 BETON\nbd 20 8 x 3 3 3 9\n") +
             KobraModel(KobraDefinitions + QStringLiteral("rm 12 1 3 0 BETON\n")).mid(9),
         {},
         [](const TGridModel &m) {
             // mid(9) cuts the 9 characters of "gn 10 14" and its line end from the second part.
             // The early rm and bd lines therefore stand between the one gn line and its gc line,
             // and just the later rm line makes an area.
             EXPECT_EQ(m.Areas.size(), 1u);
             // Only the adiabatic condition the construction adds.
             for (const TGMBorderCondition &b : m.BorderConditions)
                 EXPECT_EQ(b.type, GMBorderKind::Neumann);
         },
         {}},
        {"a boundary runs from grid point (column, row) to grid point",
         KobraModel(KobraDefinitions + QStringLiteral("rm 12 1 3 0 BETON\nbd 20 8 x 3 3 3 7\nbd -15 24 x 9 13 9 3\n")),
         {},
         [](const TGridModel &m) {
             // At least 2, since the construction may add an adiabatic condition; those from the
             // file come first, in its order.
             ASSERT_GE(m.BorderConditions.size(), 2u);
             const TGMBorderCondition &inside = m.BorderConditions[0];
             EXPECT_EQ(inside.name, QStringLiteral("belső"));
             EXPECT_EQ(inside.type, GMBorderKind::Inside);
             EXPECT_EQ(inside.alpha, 8.0f);
             // In bd 20 8 the map key is 20_8. The points follow as row and column, where grid
             // line i has the number 2i + 3: "3 3 3 7" is row 0, column 0 to row 0, column 2. The
             // model stores x before y, so this becomes (0,0) to (2,0).
             EXPECT_EQ((std::vector<qint32>{inside.p1x, inside.p1y, inside.p2x, inside.p2y}),
                       (std::vector<qint32>{0, 0, 2, 0}));
             const TGMBorderCondition &outside = m.BorderConditions[1];
             // The key -15_24 is not in the map, so it is logged, but the condition is kept. Its
             // points "9 13 9 3" are row 3, column 5 to row 3, column 0.
             EXPECT_EQ(outside.type, GMBorderKind::Outside);
             EXPECT_EQ((std::vector<qint32>{outside.p1x, outside.p1y, outside.p2x, outside.p2y}),
                       (std::vector<qint32>{5, 3, 0, 3}));
         },
         QStringLiteral("1: Ismeretlen BorderConditionMap t: -15 alpha: 24\n")},
        {"an area naming a definition the model lacks is left out",
         KobraModel(KobraDefinitions + QStringLiteral("rm 12 4 0 BETON\nrm 12 1 0 BETON\n")),
         {},
         [](const TGridModel &m) { EXPECT_EQ(m.Areas.size(), 1u); },
         QStringLiteral("1: ") + Languages().TextOrKey(QStringLiteral("IDS_KOBRAUNKNOWNDEFINITION")) +
             QStringLiteral("4\n")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        const QString path = Pic(c.Text, c.Head);
        ASSERT_EQ(ReadKobraFile(path, m_map), 1) << KobraLog().toStdString();
        // ASSERT, because the checks below index the first model and would read past an empty
        // list.
        ASSERT_EQ(KobraModels().size(), 1u);
        c.Check(KobraModels()[0]);
        EXPECT_EQ(KobraLog(), c.Log);
    }
}

TEST_F(KobraImportTest, SecondOfThreeModelsCannotBeBuilt)
{
    // The second model's grid is a single cell, too small to build; the
    // third logs as model 2, the number it gets.
    const QString path =
        Pic(KobraModel(KobraDefinitions + QStringLiteral("rm 12 1 0 BETON\n")) +
            QStringLiteral("gn 6 6\ngc x 10\ngr x 10\nmd 1 2 2 4 4\nrm 12 1 0 BETON\n") +
            KobraModel(KobraDefinitions + QStringLiteral("rm 12 2 0 NINCS\n")));
    // A count of 6 is a single row or column, as 2 * 1 + 4. The model that cannot be built is left
    // out without an exception, so reading goes on to the third.
    EXPECT_EQ(ReadKobraFile(path, m_map), 2);
    ASSERT_EQ(KobraModels().size(), 2u);
    EXPECT_EQ(KobraModels()[0].Areas[0].HeatConditionFactor, 1.55f);
    EXPECT_EQ(KobraModels()[1].Areas[0].name, QStringLiteral("NINCS"));
    EXPECT_EQ(KobraLog(), QStringLiteral("2: Ismeretlen MaterialMap ID, MaterialID: NINCS\n"));

    // Without its mapping file every key is logged and replaced.
    EXPECT_EQ(ReadKobraFile(path, m_dir.filePath(QStringLiteral("none.ini"))), 2);
    // This read has replaced the earlier models, so index 0 is again the file's first one, now
    // under its raw identifier.
    EXPECT_EQ(KobraModels()[0].Areas[0].name, QStringLiteral("BETON"));
    EXPECT_TRUE(KobraLog().startsWith(QStringLiteral("1: Ismeretlen BrushMap ID, PictID: 12\n")));
}

TEST_F(KobraImportTest, DamagedOrForeignFilesAreRefusedNamingTheLine)
{
    TestLanguages langs;
    langs.Add(QStringLiteral("English"), true, true, {{"IDS_KOBRALINE", "line %1"}});
    langs.Install();
    // Looks up the expected message by its key, so the comparison does not depend on the wording
    // of the installed language.
    const auto text = [](const char *key) { return Languages().TextOrKey(QString::fromLatin1(key)); };
    struct Case {
        const char *What;
        QString Text;
        QString Message; // the start of the error's message
        QString Record;  // the line, where there is one
        size_t Kept;     // models read before the fault
    };
    const std::vector<Case> cases = {
        {"fewer column widths than the grid has", QStringLiteral("gn 10 14\ngc x 10 20 30\n"), text("IDS_WRONGVALUE"),
         QStringLiteral("line 2"), 0},
        {"a word where a count belongs", QStringLiteral("gn ten 14\n"), text("IDS_NOTINTEGER"), QStringLiteral("line 1"),
         0},
        {"a definition beyond the grid", KobraModel(QStringLiteral("md 1 2 2 40000 40000\n")),
         text("IDS_KOBRACELLSOUTSIDE"), QStringLiteral("line 4"), 0},
        {"a grid larger than a model holds", QStringLiteral("gn 70000 14\n"), text("IDS_KOBRAGRIDTOOLARGE"),
         QStringLiteral("line 1"), 0},
        {"a fault in the second model keeps the first",
         KobraModel(KobraDefinitions + QStringLiteral("rm 12 1 0 BETON\n")) +
             QStringLiteral("gn 10 14\ngc x 10 20 30 40 50\ngr x 5 6 7\nmd 1.2.3 2 2 4 4\n"),
         text("IDS_EXPRESSIONERROR"), QStringLiteral("line 11"), 1},
        {"a text file of another program", QStringLiteral("[Settings]\nName=Value\n"), text("IDS_KOBRANOMODELS"), {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        const QString path = Pic(c.Text);
        try {
            ReadKobraFile(path, m_map);
            // Reached when nothing was thrown. ADD_FAILURE records that and lets the remaining
            // cases run.
            ADD_FAILURE() << "read without an error";
        } catch (const Exception &e) {
            EXPECT_TRUE(e.Message().startsWith(c.Message)) << e.Message().toStdString();
            EXPECT_EQ(e.File(), path);
            EXPECT_EQ(e.Record(), c.Record);
        }
        EXPECT_EQ(KobraModels().size(), c.Kept);
    }

    // A picture is no model file either.
    QFile png(m_dir.filePath(QStringLiteral("picture.pic")));
    ASSERT_TRUE(png.open(QIODevice::WriteOnly));
    // The explicit size 20 is needed because the data contains zero bytes; without it QByteArray
    // would stop at the first one.
    png.write(QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20));
    png.close();
    EXPECT_THROW(ReadKobraFile(png.fileName(), m_map), Exception);

    // A file that cannot be opened leaves both lists empty.
    ReadKobraFile(Pic(KobraModel(KobraDefinitions + QStringLiteral("rm 99 1 0 NINCS\n"))), m_map);
    // The unknown hatch 99 has left an entry in the log. Without it, the empty log after the
    // failed read would prove nothing.
    ASSERT_FALSE(KobraLog().isEmpty());
    try {
        ReadKobraFile(m_dir.filePath(QStringLiteral("missing.pic")), m_map);
        ADD_FAILURE() << "a missing file was read";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().startsWith(text("IDS_FILEOPENERROR")));
    }
    EXPECT_TRUE(KobraModels().empty());
    EXPECT_TRUE(KobraLog().isEmpty());
}

TEST_F(KobraImportTest, MappingFileBesideTheMaterialDatabase)
{
    // No material database open: no mapping file, every key is logged.
    EXPECT_TRUE(KobraMapFileName().isEmpty());
    // The number in front is that of the model being read, one more than the models built so far.
    // With none built it is 1, just as the third model in the test above logs as 2.
    AppendKobraLog(QStringLiteral("first"));
    EXPECT_EQ(KobraLog(), QStringLiteral("1: first\n"));
    const QString pic = Pic(KobraModel(KobraDefinitions + QStringLiteral("rm 12 1 0 BETON\n")));
    // Without a second argument the mapping file is the one KobraMapFileName gives, which is empty
    // here, so the identifier stays as the name.
    EXPECT_EQ(ReadKobraFile(pic), 1);
    EXPECT_EQ(KobraModels()[0].Areas[0].name, QStringLiteral("BETON"));

    // With the database open, the file beside it maps the keys.
    const QString folder = m_dir.filePath(QStringLiteral("db"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::copy(m_map, folder + QStringLiteral("/Kobra.ini")));
    Program().MaterialDatabase =
        std::make_shared<TDataModuleForm>(folder + QLatin1Char('/'), QStringLiteral("m.kxm"), true, ContainerKind::MaterialDB);
    EXPECT_EQ(KobraMapFileName(), folder + QStringLiteral("/Kobra.ini"));
    // The same file as before, read again: the changed name comes from the mapping file alone.
    EXPECT_EQ(ReadKobraFile(pic), 1);
    EXPECT_EQ(KobraModels()[0].Areas[0].name, QStringLiteral("Vasbeton"));
    // Members are destroyed in reverse order, so m_dir removes its folder before m_programState
    // goes. Resetting the pointer here gives up the program's hold on the database while its
    // folder still exists.
    Program().MaterialDatabase.reset();
}
