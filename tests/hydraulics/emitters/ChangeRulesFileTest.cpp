// The rules files of the bulk type changes: read and written byte for byte,
// a damaged file refused with its line named, and the merge of saving.

#include "core/Exception.h"
#include "core/ProgramState.h"
#include "hydraulics/emitters/ChangeRulesFile.h"
#include "platform/CodePage.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Gives each test its own folder for the rules file and short message texts, so an error can be
// compared word for word. The state is declared before the languages, so it exists when they are
// installed and outlives them.
class ChangeRulesFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // In the first text %1 takes the number of the line and %2 its content; the reason follows
        // after the colon.
        languages.Add(QStringLiteral("Magyar"), true, true,
                      {{"IDS_RULEFILEBADLINE", "line %1 (%2):"},
                       {"IDS_RULEFILEFEWFIELDS", "few fields"},
                       {"IDS_RULEKINDNOTNUMBER", "bad kind %1"},
                       {"IDS_RULEFILECODEPAGE", "code page"}});
        languages.Install();
    }
    // The literals of this source are UTF-8, while a saved file has one byte per letter. Comparing
    // without this step would fail on each accented letter.
    static QByteArray Ansi(const char *utf8) { return CodePage::Encode(CodePage::Ansi, QString::fromUtf8(utf8)); }
    // Uses one file name for all calls and truncates, so a later case replaces the file of the one
    // before. The file is closed on return, which puts the bytes on disk before the code under
    // test opens it.
    QString Write(const QByteArray &bytes)
    {
        const QString name = dir.filePath(QStringLiteral("r.kxr"));
        QFile file(name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return name;
    }
    QByteArray ReadBack(const QString &name)
    {
        QFile file(name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    ScopedProgramState m_state;
    TestLanguages languages;
    QTemporaryDir dir;
};

// A radiator, a medium (empty subtypes: two separators side by side and one
// at the end) and a pipe rule, with accented texts in the 8-bit code page.
const char *const SampleFile = "Kalvend_Change_Rules\r\n"
                               "1#Lapradiátor acél#11/600#Lapradiátor acél#22/600\r\n"
                               "20#Víz##Glikol 30%#\r\n"
                               "4#Acélcső#DN20#Rézcső#22x1\r\n";

} // namespace

TEST_F(ChangeRulesFileTest, AFileIsReadAndWrittenByteForByte)
{
    const QByteArray bytes = Ansi(SampleFile);
    const ChangeRulesFile::Content content = ChangeRulesFile::Read(Write(bytes));
    ASSERT_TRUE(content.IsRulesFile);
    ASSERT_EQ(content.Rules.size(), 3u);
    EXPECT_EQ(content.Rules[0].ItemKind, 1);
    EXPECT_EQ(content.Rules[0].Type, QString::fromUtf8("Lapradiátor acél"));
    EXPECT_EQ(content.Rules[0].NewSubType, QStringLiteral("22/600"));
    EXPECT_TRUE(content.Rules[1].SubType.isEmpty());
    EXPECT_EQ(content.Rules[1].NewType, QStringLiteral("Glikol 30%"));
    EXPECT_TRUE(content.Rules[1].NewSubType.isEmpty());
    // Formatting must restore the empty subtypes as bare separators, or the fields after them
    // would move one place on the next reading.
    EXPECT_EQ(ChangeRulesFile::Format(content.Rules), bytes);

    // Saving the same rules into their own file leaves it as it was, and
    // saving twice gives the same file.
    const QString name = dir.filePath(QStringLiteral("r.kxr"));
    // Each rule meets its own entry in the file and replaces it. If the merge only appended, the
    // file would grow by three lines with each save.
    ChangeRulesFile::Save(name, content.Rules);
    EXPECT_EQ(ReadBack(name), bytes);
    ChangeRulesFile::Save(name, content.Rules);
    EXPECT_EQ(ReadBack(name), bytes);
}

TEST_F(ChangeRulesFileTest, OtherEncodingsAndLineEndsAreRead)
{
    const struct {
        const char *Name;
        QByteArray Bytes;
    } cases[] = {
        {"UTF-8 with its mark, LF", QByteArray("\xEF\xBB\xBF") + QByteArray(SampleFile).replace("\r\n", "\n")},
        {"UTF-16LE with its mark, CR",
         [] {
             QByteArray b("\xFF\xFE");
             const QString text = QString::fromUtf8(SampleFile).replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
             // Two bytes for each UTF-16 unit, copied in the byte order of the machine, which
             // agrees with the mark above on a little-endian one.
             b.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
             return b;
         }()},
    };
    for (const auto &c : cases) {
        const ChangeRulesFile::Content content = ChangeRulesFile::Parse(c.Bytes);
        ASSERT_EQ(content.Rules.size(), 3u) << c.Name;
        EXPECT_EQ(content.Rules[2].NewType, QString::fromUtf8("Rézcső")) << c.Name;
        // Written again, in the 8-bit code page with CR LF.
        EXPECT_EQ(ChangeRulesFile::Format(content.Rules), Ansi(SampleFile)) << c.Name;
    }
}

TEST_F(ChangeRulesFileTest, ADamagedFileIsRefusedWithItsLineNamed)
{
    const struct {
        const char *Line;
        const char *Reason;
    } cases[] = {
        {"x#Cső#DN20#Cső#DN25", "bad kind x"},
        {"6#A#B", "few fields"},
        {"Szelep DN20", "few fields"},
    };
    for (const auto &c : cases) {
        // Good rules stand before and after the bad line, so the reader may neither keep the first
        // ones nor skip to the last. The line "Szelep DN20" has no number in front and is still
        // reported for its few fields: the separators are counted before the kind is read.
        const QString name = Write(Ansi(SampleFile) + "7#Szelep##Szelep 2#\r\n" + Ansi(c.Line) + "\r\n4#A#B#C#D\r\n");
        try {
            ChangeRulesFile::Read(name);
            ADD_FAILURE() << c.Line << " was taken";
        } catch (const Exception &e) {
            // The marker is line 1: the bad line is line 6.
            EXPECT_EQ(e.Message().toStdString(), std::string("line 6 (") + c.Line + "): " + c.Reason);
            EXPECT_EQ(e.File(), name);
        }
        // Saving over it is refused too: its later rules would be lost.
        const QByteArray before = ReadBack(name);
        ChangeHydraulicsItem rule(4, QStringLiteral("A"), QStringLiteral("B"));
        rule.NewType = QStringLiteral("E");
        // Saving reads the old file for the merge first, so the refusal comes before anything is
        // written and the bytes stay as they were.
        EXPECT_THROW(ChangeRulesFile::Save(name, {rule}), Exception) << c.Line;
        EXPECT_EQ(ReadBack(name), before) << c.Line;
    }
}

TEST_F(ChangeRulesFileTest, OnlyAnExactMarkerMakesARulesFile)
{
    // A trailing space, another case, an empty first line and a rule in place of the marker. Such
    // a file is no error: it gives no rules and leaves the flag false.
    for (const char *marker : {"Kalvend_Change_Rules ", "kalvend_change_rules", "", "1#A#B#C#D"}) {
        const ChangeRulesFile::Content content =
            ChangeRulesFile::Parse(QByteArray(marker) + "\r\n1#A#B#C#D\r\n");
        EXPECT_FALSE(content.IsRulesFile) << marker;
        EXPECT_TRUE(content.Rules.empty()) << marker;
    }
    // Saving replaces such a file: its lines are not merged.
    const QString name = Write("Kalvend_Change_Rules \r\n1#A#B#C#D\r\n");
    ChangeHydraulicsItem rule(5, QStringLiteral("Cső"), QString());
    rule.NewType = QStringLiteral("Új cső");
    ChangeRulesFile::Save(name, {rule});
    EXPECT_EQ(ReadBack(name), Ansi("Kalvend_Change_Rules\r\n5#Cső##Új cső#\r\n"));
}

TEST_F(ChangeRulesFileTest, SavingMergesTheDialogsRulesIntoTheFile)
{
    const QString name = Write(Ansi(SampleFile));
    // Kind, type and subtype together find the rule to replace. This one matches the last line of
    // the sample and changes only what follows them.
    ChangeHydraulicsItem pipe(4, QString::fromUtf8("Acélcső"), QStringLiteral("DN20"));
    pipe.NewType = QStringLiteral("PE");
    pipe.NewSubType = QStringLiteral("25");
    // A cleared replacement keeps the file's own one.
    ChangeHydraulicsItem cleared(1, QString::fromUtf8("Lapradiátor acél"), QStringLiteral("11/600"));
    ChangeHydraulicsItem added(7, QStringLiteral("Szelep"), QString());
    added.NewType = QStringLiteral("Szelep 2");
    ChangeRulesFile::Save(name, {pipe, cleared, added});
    // Replaced rules keep their place, the medium that the dialog did not pass stays, and the new
    // rule goes to the end.
    EXPECT_EQ(ReadBack(name), Ansi("Kalvend_Change_Rules\r\n"
                                   "1#Lapradiátor acél#11/600#Lapradiátor acél#22/600\r\n"
                                   "20#Víz##Glikol 30%#\r\n"
                                   "4#Acélcső#DN20#PE#25\r\n"
                                   "7#Szelep##Szelep 2#\r\n"));
}

TEST_F(ChangeRulesFileTest, ALineIsParsedFieldByField)
{
    const struct {
        const char *Line;
        qint32 Kind;
        const char *Type, *SubType, *NewType, *NewSubType;
    } cases[] = {
        {"1#a#b#c#d", 1, "a", "b", "c", "d"},
        // Separators after the fourth stay in the new subtype.
        {"1#a#b#c#d#e", 1, "a", "b", "c", "d#e"},
        // Fewer separators fill only the fields before the last one.
        {"6#A#B", 6, "A", "", "", ""},
        {"", 0, "", "", "", ""},
    };
    for (const auto &c : cases) {
        ChangeHydraulicsItem rule;
        // Parsing a single line accepts "6#A#B", which the file reader refuses: the demand for all
        // separators belongs to the file. With two separators only the kind and the type are
        // filled, and the text after the last one, "B", is not taken.
        rule.Parse(QString::fromUtf8(c.Line));
        EXPECT_EQ(rule.ItemKind, c.Kind) << c.Line;
        EXPECT_EQ(rule.Type, QString::fromUtf8(c.Type)) << c.Line;
        EXPECT_EQ(rule.SubType, QString::fromUtf8(c.SubType)) << c.Line;
        EXPECT_EQ(rule.NewType, QString::fromUtf8(c.NewType)) << c.Line;
        EXPECT_EQ(rule.NewSubType, QString::fromUtf8(c.NewSubType)) << c.Line;
    }
    ChangeHydraulicsItem bad;
    // The kind must be a whole number, so a fraction throws instead of being cut to 1.
    EXPECT_THROW(bad.Parse(QStringLiteral("1.5#a#b#c#d")), Exception);
}

TEST_F(ChangeRulesFileTest, ATextTheCodePageCannotHoldIsNotWritten)
{
    ChangeHydraulicsItem rule(5, QStringLiteral("Cső"), QString());
    rule.NewType = QString::fromUtf8("Cső ≈ 22");
    // The sign for "almost equal" has no place in the 8-bit code page. A substitute letter would
    // name another type on the next reading, so formatting throws.
    EXPECT_THROW(ChangeRulesFile::Format({rule}), Exception);
}
