// The renovation document and passport dialogs, driven through their named
// controls: OK hands the edits over, Cancel leaves the document as it was.

#include "ui/buildings/renovation/RenoDocForm.h"
#include "ui/buildings/renovation/RenoPassportForm.h"

#include "core/ProgramState.h"
#include "platform/Xml.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture for each test, so the languages and the recorded prompts start
// fresh and a count of messages covers one test only.
class RenoFormsTest : public ::testing::Test {
protected:
    // A list entry names the texts by number: "1:12" puts the text of IDS_RENODOCITEM+12 under the
    // text of IDS_RENODOCGROUP+1, and group -1 puts its elements at the top level. Element 43 has
    // a text on purpose, so that its absence from the tree can only come from the "x" before it.
    // Only type 0 gets a list; type 2 has a name but no list, which the missing-list case needs.
    RenoFormsTest()
    {
        // The category list of the heating type: two groups, the ungrouped
        // elements, an element without a text, and a part that is no number,
        // which ends the list.
        m_languages.Add(QStringLiteral("Magyar"), true, true,
                        {{"IDS_RENODOCTYPES+0", "fűtési rendszer"},
                         {"IDS_RENODOCTYPES+2", "használati melegvíz-ellátás"},
                         {"IDS_RENODOCCATEGORYLIST_0", " 0: 0, 1 ; 1:12;-1: 42, x, 43"},
                         {"IDS_RENODOCGROUP+0", "Hőtermelő csere"},
                         {"IDS_RENODOCGROUP+1", "Elosztás"},
                         {"IDS_RENODOCITEM+0", "Kondenzációs kazán"},
                         {"IDS_RENODOCITEM+12", "Szabályozás"},
                         {"IDS_RENODOCITEM+42", "Okos mérés"},
                         {"IDS_RENODOCITEM+43", "Nem jelenik meg"}});
        // The languages are installed here, before a test body runs, because the forms fill their
        // lists and trees from these texts.
        m_languages.Install();
    }

    // Members are built in this order and destroyed in reverse, so the program state is there
    // before the prompts and the languages and outlasts both.
    ScopedProgramState m_programState;
    ScriptedPrompts prompts;
    TestLanguages m_languages;
};

// One proposal lies in a group and carries both levels (flags 6); the other is ungrouped (group
// -1) and carries the excellent level alone (flags 4). Each call builds an equal document, so
// tests also use it as the expected value for a document that must not have changed.
TRenoDoc SampleDoc()
{
    TRenoDoc doc;
    doc.ID = QStringLiteral("F-1");
    doc.Comment = QStringLiteral("régi kazán");
    doc.Items = {{QStringLiteral("Hőtermelő csere; Kondenzációs kazán"), QStringLiteral("24 kW"), 0, 0, 6},
                 {QStringLiteral("Okos mérés"), QStringLiteral("mérők"), -1, 42, 4}};
    return doc;
}

// Returns the texts in display order, so one comparison checks the content, the number and the
// order of the rows.
QStringList Rows(const QListWidget *list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->text();
    return rows;
}

// Searches all levels for the whole text, case included, and returns null when nothing matches.
// The tests use that null to prove that an element was left out.
QTreeWidgetItem *Node(QTreeWidget *tree, const QString &text)
{
    const QList<QTreeWidgetItem *> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

} // namespace

TEST_F(RenoFormsTest, DocumentFormShowsTheDocumentAndTheCategoryTree)
{
    TRenoDoc doc = SampleDoc();
    TRenoDocForm form(nullptr, doc);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Épülettechnikai rendszer felújítási javaslatának leírása"));
    // All six types are offered, although the fixture has names for types 0 and 2 only.
    EXPECT_EQ(form.SystemType->count(), 6);
    EXPECT_EQ(form.SystemType->currentIndex(), 0);
    EXPECT_EQ(form.ID->text(), QStringLiteral("F-1"));
    EXPECT_EQ(form.Comment->maxLength(), 150);
    // Each row starts with two tab-separated columns, good level then excellent level, with "+"
    // where the level is set. Flags 6 therefore give "+\t+\t" and flags 4 give "\t+\t".
    EXPECT_EQ(Rows(form.DocItemList), (QStringList{QStringLiteral("+\t+\tHőtermelő csere; Kondenzációs kazán : 24 kW"),
                                                   QStringLiteral("\t+\tOkos mérés : mérők")}));
    // Two groups with their elements (1 has no text), then 42 at the top
    // level; the list ends at "x".
    ASSERT_EQ(form.ItemType->topLevelItemCount(), 3);
    EXPECT_EQ(form.ItemType->topLevelItem(0)->text(0), QStringLiteral("Hőtermelő csere"));
    EXPECT_EQ(form.ItemType->topLevelItem(0)->childCount(), 1);
    EXPECT_TRUE(form.ItemType->topLevelItem(0)->isExpanded());
    EXPECT_EQ(form.ItemType->topLevelItem(1)->child(0)->text(0), QStringLiteral("Szabályozás"));
    EXPECT_EQ(form.ItemType->topLevelItem(2)->text(0), QStringLiteral("Okos mérés"));
    EXPECT_EQ(Node(form.ItemType, QStringLiteral("Nem jelenik meg")), nullptr);
    // Nothing selected: only the list's own actions wait for a row.
    EXPECT_FALSE(form.DeleteAction->isEnabled());
    EXPECT_FALSE(form.AddNewButton->isEnabled());
    form.ItemType->setCurrentItem(form.ItemType->topLevelItem(0));
    EXPECT_FALSE(form.AddNewButton->isEnabled()); // a group
    form.ItemType->setCurrentItem(Node(form.ItemType, QStringLiteral("Szabályozás")));
    // Adding needs an element of the tree, not a group. Modifying also needs a current row to
    // replace, so that button stays disabled until a row is chosen below.
    EXPECT_TRUE(form.AddNewButton->isEnabled());
    EXPECT_FALSE(form.ModifyButton->isEnabled());
    form.DocItemList->setCurrentRow(1);
    EXPECT_TRUE(form.ModifyButton->isEnabled());
    // Row 1 is the last of two, so it can move up but not down.
    EXPECT_TRUE(form.MoveUpAction->isEnabled());
    EXPECT_FALSE(form.MoveDownAction->isEnabled());

    // Another type without a category list: one disabled node says so.
    form.SystemType->setCurrentIndex(2);
    // Document() is the form's working copy and follows the controls at once, without OK.
    EXPECT_EQ(form.Document().Type, 2);
    ASSERT_EQ(form.ItemType->topLevelItemCount(), 1);
    // The fixture has no text for this key, so the key itself is expected as the node's text.
    EXPECT_EQ(form.ItemType->topLevelItem(0)->text(0), QStringLiteral("IDS_RENODOCCATEGORYMISSING"));
    EXPECT_EQ(form.ItemType->topLevelItem(0)->flags(), Qt::NoItemFlags);
    // A node without flags can't be selected by the user; setting it from code shows that it
    // doesn't enable adding either.
    form.ItemType->setCurrentItem(form.ItemType->topLevelItem(0));
    EXPECT_FALSE(form.AddNewButton->isEnabled());
}

TEST_F(RenoFormsTest, DocumentFormAddsOnlyCompleteProposals)
{
    TRenoDoc doc = SampleDoc();
    TRenoDocForm form(nullptr, doc);
    // An element must be current first: click() does nothing on a disabled button, and then no
    // warning would appear.
    form.ItemType->setCurrentItem(Node(form.ItemType, QStringLiteral("Szabályozás")));
    form.GoodLevel->setChecked(false);
    form.ExcellentLevel->setChecked(false);
    form.AddNewButton->click();
    // No description, no level: one warning each, nothing added.
    ASSERT_EQ(prompts.Messages.size(), 2);
    EXPECT_EQ(prompts.Messages[0].Text, QStringLiteral("IDS_NORENODOCDESCRIPTIONWARNING"));
    EXPECT_EQ(prompts.Messages[1].Text, QStringLiteral("IDS_NORENODOCLEVELWARNING"));
    EXPECT_EQ(form.DocItemList->count(), 2);

    form.GoodLevel->setChecked(true);
    // The description is cut to its limit, 160 characters to 150, and the counter shows the length
    // after the cut.
    form.Description->setPlainText(QString(160, QLatin1Char('a')));
    EXPECT_EQ(form.Description->toPlainText().size(), 150);
    EXPECT_EQ(form.DescriptionLength->text(), QStringLiteral("150"));
    form.Description->setPlainText(QStringLiteral("termosztátos szelepek"));
    EXPECT_EQ(form.DescriptionLength->text(), QStringLiteral("21"));
    form.AddNewButton->click();
    EXPECT_EQ(prompts.Messages.size(), 2);
    ASSERT_EQ(form.Document().Items.size(), 3);
    // The title joins group and element with "; ", and the IDs 1 and 12 come from the "1:12" entry
    // of the category list.
    const TRenoDocItem added = form.Document().Items[2];
    EXPECT_EQ(added.Title, QStringLiteral("Elosztás; Szabályozás"));
    EXPECT_EQ(added.GroupID, 1);
    EXPECT_EQ(added.ItemID, 12);
    EXPECT_EQ(added.Flags, TRenoDocItem::GoodLevel);
    EXPECT_EQ(form.DocItemList->item(2)->text(), QStringLiteral("+\t\tElosztás; Szabályozás : termosztátos szelepek"));

    // Modify: the row's proposal into the controls, then replaced.
    form.DocItemList->setCurrentRow(1);
    // The action only loads the row into the controls: flags 4 clear the good level and set the
    // excellent one. The document changes when ModifyButton is clicked.
    form.ModifyAction->trigger();
    EXPECT_EQ(form.ItemType->currentItem()->text(0), QStringLiteral("Okos mérés"));
    EXPECT_FALSE(form.GoodLevel->isChecked());
    EXPECT_TRUE(form.ExcellentLevel->isChecked());
    EXPECT_EQ(form.Description->toPlainText(), QStringLiteral("mérők"));
    form.Description->setPlainText(QStringLiteral("okos mérők"));
    form.ModifyButton->click();
    EXPECT_EQ(form.Document().Items[1].Description, QStringLiteral("okos mérők"));
    EXPECT_EQ(form.DocItemList->item(1)->text(), QStringLiteral("\t+\tOkos mérés : okos mérők"));

    // Copy in front, move down, delete.
    form.CopyAction->trigger();
    EXPECT_EQ(form.Document().Items.size(), 4);
    EXPECT_EQ(form.Document().Items[1], form.Document().Items[2]);
    // The item IDs are now 0, 42, 42, 12. Moving row 0 down gives 42, 0, 42, 12, and the current
    // row goes with the item to 1, so the delete that follows acts on the moved item.
    form.DocItemList->setCurrentRow(0);
    form.MoveDownAction->trigger();
    EXPECT_EQ(form.Document().Items[1].ItemID, 0);
    EXPECT_EQ(form.DocItemList->currentRow(), 1);
    // The list rows and the document's items must stay in the same order, since a row number is
    // used as the index of its item.
    EXPECT_EQ(Rows(form.DocItemList)[1], form.Document().Items[1].GetRowText());
    form.DeleteAction->trigger();
    EXPECT_EQ(form.Document().Items.size(), 3);
    EXPECT_EQ(form.DocItemList->count(), 3);
    EXPECT_EQ(doc, SampleDoc()); // nothing handed over yet
}

TEST_F(RenoFormsTest, DocumentFormOkAssignsAndCancelDiscards)
{
    TRenoDoc doc = SampleDoc();
    {
        // The block ends the cancelled form before a second one opens on the same document.
        TRenoDocForm form(nullptr, doc);
        form.ID->setText(QStringLiteral("F-2"));
        form.DocItemList->setCurrentRow(0);
        form.DeleteAction->trigger();
        form.CancelButton->click();
        EXPECT_EQ(form.result(), QDialog::Rejected);
    }
    EXPECT_EQ(doc, SampleDoc());

    TRenoDocForm form(nullptr, doc);
    form.ID->clear();
    form.OkButton->click();
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_EQ(prompts.Messages[0].Text, QStringLiteral("IDS_NORENODOCIDWARNING"));
    // A refused OK leaves the form usable with its edits, so the test goes on with the same form
    // after the warning.
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(doc, SampleDoc());

    form.ID->setText(QStringLiteral("F-2"));
    form.Comment->setText(QStringLiteral("új"));
    // Changing the type replaces the category tree but keeps the proposals: after one delete, the
    // element 42 chosen under type 0 is still there.
    form.SystemType->setCurrentIndex(2);
    form.DocItemList->setCurrentRow(0);
    form.DeleteAction->trigger();
    form.OkButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(doc.ID, QStringLiteral("F-2"));
    EXPECT_EQ(doc.Comment, QStringLiteral("új"));
    EXPECT_EQ(doc.Type, 2);
    ASSERT_EQ(doc.Items.size(), 1);
    EXPECT_EQ(doc.Items[0].ItemID, 42);
}

TEST_F(RenoFormsTest, PassportFormCountsAndHandsOverOnOk)
{
    TRenoPassport passport{QStringLiteral("1. fűtés\r\n2. ablak"), QStringLiteral("olcsóbb"), QString()};
    const TRenoPassport original = passport;
    {
        TRenoPassportForm form(nullptr, passport);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Felújítási útlevél"));
        EXPECT_EQ(form.SequenceOfModernisationMeasures->toPlainText(), QStringLiteral("1. fűtés\n2. ablak"));
        // A line break counts as two characters, as in the stored "\r\n": 8 + 2 + 8 for the first
        // text and 7 for the second give 25, though the editor shows a single "\n".
        EXPECT_EQ(form.NumOfChars->text(), QStringLiteral("25"));
        // The normal colour is taken while the count is within the limit, to compare with after
        // the red has been shown.
        const QColor normal = form.NumOfChars->palette().color(QPalette::WindowText);
        // 2476 new characters and the 25 present make 2501, one over the limit. The text isn't cut
        // here, unlike the proposal's description; the counter turns red instead. The limit
        // itself, 2500, still counts as normal.
        form.AvoidingRisks->setPlainText(QString(2500 - 25 + 1, QLatin1Char('r')));
        EXPECT_EQ(form.NumOfChars->text(), QStringLiteral("2501"));
        EXPECT_EQ(form.NumOfChars->palette().color(QPalette::WindowText), QColor(Qt::red));
        form.AvoidingRisks->setPlainText(QString(2500 - 25, QLatin1Char('r')));
        EXPECT_EQ(form.NumOfChars->text(), QStringLiteral("2500"));
        EXPECT_EQ(form.NumOfChars->palette().color(QPalette::WindowText), normal);
        form.CancelButton->click();
    }
    EXPECT_EQ(passport, original);

    TRenoPassportForm form(nullptr, passport);
    form.OtherBenefitsOfModernisation->setPlainText(QStringLiteral("olcsóbb\nkomfortosabb"));
    form.OkButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The untouched text gets its "\r\n" back on OK, so passing through the editor doesn't alter
    // the stored form.
    EXPECT_EQ(passport.SequenceOfModernisationMeasures, original.SequenceOfModernisationMeasures);
    EXPECT_EQ(passport.OtherBenefitsOfModernisation, QStringLiteral("olcsóbb\r\nkomfortosabb"));
}

TEST_F(RenoFormsTest, PassportFormExchangesItsTextsWithAFile)
{
    QTemporaryDir dir;
    TRenoPassport passport{QStringLiteral("lépések"), QStringLiteral("hatás"), QStringLiteral("kockázat")};
    TRenoPassportForm form(nullptr, passport);
    const QString file = dir.filePath(QStringLiteral("utlevel.xml"));
    // The export takes the text from the control, not from the passport, which still holds
    // "kockázat". The outer spaces and the blank line are lost on the way through the file, so the
    // import below gives "a\nb".
    form.AvoidingRisks->setPlainText(QStringLiteral("  a\n\nb  "));
    ASSERT_TRUE(form.ExportToFile(file));
    XmlDocument written;
    ASSERT_TRUE(written.LoadFile(file));
    EXPECT_EQ(written.DocumentElement().Name(), QStringLiteral("Kalvend32Project"));
    EXPECT_EQ(written.DocumentElement().ChildElements().size(), 1);
    // The project extension KXP is refused with a message, and the export returns false.
    EXPECT_FALSE(form.ExportToFile(dir.filePath(QStringLiteral("projekt.KXP"))));
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_EQ(prompts.Messages[0].Text, QStringLiteral("IDS_FILENAMEEXTERROR"));

    // The text is changed after the export, so that getting "lépések" back proves the import
    // replaced it.
    form.SequenceOfModernisationMeasures->setPlainText(QStringLiteral("más"));
    ASSERT_TRUE(form.ImportFromFile(file));
    EXPECT_EQ(form.SequenceOfModernisationMeasures->toPlainText(), QStringLiteral("lépések"));
    EXPECT_EQ(form.AvoidingRisks->toPlainText(), QStringLiteral("a\nb"));
    EXPECT_EQ(passport.SequenceOfModernisationMeasures, QStringLiteral("lépések")); // only OK hands over
    EXPECT_EQ(passport.AvoidingRisks, QStringLiteral("kockázat"));

    // Another root, no passport in it, or no file: nothing changes, nothing
    // is said.
    const QString other = WriteTestFile(dir.filePath(QStringLiteral("mas.xml")),
                                        "<Other><RenoPassport AvoidingRisks=\"x\"/></Other>");
    // The first file has a passport under a wrong root, this one has the right root without a
    // passport, and "nincs.xml" is never written, so each name fails for a different reason.
    const QString empty = WriteTestFile(dir.filePath(QStringLiteral("ures.xml")), "<Kalvend32Project/>");
    for (const QString &name : {other, empty, dir.filePath(QStringLiteral("nincs.xml"))}) {
        EXPECT_FALSE(form.ImportFromFile(name)) << name.toStdString();
        EXPECT_EQ(form.AvoidingRisks->toPlainText(), QStringLiteral("a\nb"));
    }
    // The one message is still that of the refused export; the failed imports added none.
    EXPECT_EQ(prompts.Messages.size(), 1);
}
