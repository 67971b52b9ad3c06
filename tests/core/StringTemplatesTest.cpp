// The string table's template files: the program's own, the user's copies
// that replace them, and the language texts their markers name.

#include "core/BuiltinLanguage.h"
#include "core/LanguageFiles.h"
#include "core/ProgramState.h"
#include "core/StringResources.h"
#include "platform/Xml.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class StringTemplatesTest : public ::testing::Test {
protected:
    ScopedProgramState m_state;
};

} // namespace

// A template that ends its paragraph carries CR LF; one that continues the
// next template's paragraph has no line end.
TEST_F(StringTemplatesTest, TheProgramsTemplateFilesArePacked)
{
    const QString title = StringResource(4402);
    EXPECT_TRUE(title.startsWith(QStringLiteral("\\pard\\plain \\s32\\sa150\\f4\\fs28\\lang1038 {\\b #ID_ETDOC0#}")));
    EXPECT_TRUE(title.endsWith(QStringLiteral("%s\\par \r\n")));
    EXPECT_EQ(StringResource(4428), QStringLiteral("%+.1f"));
    EXPECT_EQ(StringResource(4409).right(6), QStringLiteral("}\\tab "));
    EXPECT_TRUE(StringResource(6500).contains(QStringLiteral("#ID_ET2023DOC3#")));
    EXPECT_TRUE(StringResource(4399).isEmpty());
    // The built-in table still answers.
    EXPECT_EQ(StringResource(480), QStringLiteral("Rich Text Format"));
}

TEST_F(StringTemplatesTest, AUsersCopyReplacesTheProgramsTemplate)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile copy(folder.filePath(QStringLiteral("4406.rtf")));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write("\xEF\xBB\xBF\\pard Saj\xC3\xA1t: %.2f\\par\r\n");
    copy.close();
    const QString own = StringResource(4406);
    SetUserTemplateFolder(folder.path());
    EXPECT_EQ(StringResource(4406), QStringLiteral("\\pard Saját: %.2f\\par\r\n"));
    // The templates the user has no copy of stay the program's.
    EXPECT_TRUE(StringResource(4407).contains(QStringLiteral("#ID_ETDOC6#")));
    SetUserTemplateFolder(QString());
    EXPECT_EQ(StringResource(4406), own);
}

TEST(TemplateFileText, ALineBreakAtTheEndIsTheTemplatesCrLf)
{
    EXPECT_EQ(TemplateFileText("a\\par \n"), QStringLiteral("a\\par \r\n"));
    EXPECT_EQ(TemplateFileText("a\\par \r\n"), QStringLiteral("a\\par \r\n"));
    EXPECT_EQ(TemplateFileText("%s = "), QStringLiteral("%s = "));
    EXPECT_EQ(TemplateFileText(""), QString());
}

// Every marker of every template has its text in the base language and in
// English, so no key ever shows on paper.
TEST_F(StringTemplatesTest, EveryMarkerHasItsTextInBothLanguages)
{
    (void)StringResource(4400);
    const QStringList files = QDir(QStringLiteral(":/strings")).entryList({QStringLiteral("*.rtf")});
    ASSERT_GT(files.size(), 200);
    XmlDocument document;
    bool compressed = false;
    ASSERT_TRUE(LoadLanguageFile(document, QStringLiteral(KV_RESOURCES "/languages/English.xml"), compressed));
    TLanguage english;
    ASSERT_TRUE(english.ReadXML(document.DocumentElement()));
    const TLanguage magyar = BuiltinLanguage();
    const QRegularExpression marker(QStringLiteral("#([A-Za-z0-9_+]+)#"));
    int markers = 0;
    for (const QString &file : files) {
        const int id = file.chopped(4).toInt();
        const QString text = StringResource(id);
        EXPECT_FALSE(text.isEmpty()) << file.toStdString();
        for (auto it = marker.globalMatch(text); it.hasNext();) {
            const QString key = it.next().captured(1);
            ++markers;
            EXPECT_FALSE(magyar.GetText(key).isEmpty()) << id << " " << key.toStdString();
            EXPECT_FALSE(english.GetText(key).isEmpty()) << id << " " << key.toStdString();
        }
    }
    EXPECT_GT(markers, 150);
}
