// The renovation documents' category tree from the program's own language
// files: for every document type the groups and system elements it offers,
// each with its text in Hungarian and in English, every number within the
// registry's names (groups 0 to 3, elements 0 to 57).

#include "core/Languages.h"
#include "core/ProgramState.h"
#include "ui/buildings/renovation/RenoDocForm.h"
#include "support/TestSupport.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <set>

namespace {

void CheckCategoryTrees(const char *language, const char *firstElement)
{
    Languages().ClearLanguages();
    Languages().RestrictPlainFiles = false;
    Languages().ScanLanguageFiles(QStringLiteral(KV_RESOURCES "/languages/*.xm?"));
    Languages().RestrictPlainFiles = true;
    // English is a document language: the tests' helper loads it as one of
    // the user interface.
    if (QString::fromLatin1(language) == QStringLiteral("English")) {
        ASSERT_TRUE(SelectEnglishUserInterface());
    } else {
        Languages().SelectLanguage(QString::fromLatin1(language));
        Languages().SelectSecondLanguage(QString::fromLatin1(language));
    }
    ASSERT_EQ(Languages().GetLanguageText(QStringLiteral("IDS_RENODOCITEM+0")), QString::fromUtf8(firstElement));
    std::set<int> offered;
    for (qint16 type = 0; type <= 5; ++type) {
        TRenoDoc doc;
        doc.Type = type;
        TRenoDocForm form(nullptr, doc);
        form.BuildCategoryTree();
        QTreeWidget *tree = form.ItemType;
        ASSERT_GT(tree->topLevelItemCount(), 0) << language << " type " << type;
        int elements = 0;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            QTreeWidgetItem *node = *it;
            const QString text = node->text(0);
            EXPECT_FALSE(text.isEmpty());
            EXPECT_FALSE(text.startsWith(QStringLiteral("IDS_"))) << qPrintable(text);
            ASSERT_TRUE(node->data(0, Qt::UserRole).isValid()) << qPrintable(text);
            const int number = node->data(0, Qt::UserRole).toInt();
            if (node->childCount() > 0) {
                EXPECT_GE(number, 0);
                EXPECT_LE(number, 3);
            } else {
                EXPECT_GE(number, 0);
                EXPECT_LE(number, 57);
                offered.insert(number);
                ++elements;
            }
        }
        EXPECT_GT(elements, 3) << language << " type " << type;
    }
    // Every element of the registry is offered by some type.
    EXPECT_EQ(offered.size(), 58u) << language;
}

} // namespace

TEST(RenovationTexts, TheCategoryTreesInHungarian)
{
    ScopedProgramState state;
    ScriptedPrompts prompts;
    CheckCategoryTrees("Magyar", "kondenzációs kazán");
    EXPECT_TRUE(prompts.Messages.isEmpty());
}

TEST(RenovationTexts, TheCategoryTreesInEnglish)
{
    ScopedProgramState state;
    ScriptedPrompts prompts;
    CheckCategoryTrees("English", "condensing boiler");
    EXPECT_TRUE(prompts.Messages.isEmpty());
}
