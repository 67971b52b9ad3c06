// The pipe-cooling dialogs driven through their named controls: the
// radiator row between the pipes, adding, moving across the radiator,
// deleting, refused lengths, and the English texts of the rows.

#include "app/dialogs/ModalRunner.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "platform/Xml.h"
#include "hydraulics/emitters/TubeCooling.h"
#include "widgets/listview/ListHeader.h"
#include "support/TestSupport.h"
#include "ui/network/macros/MakroForm.h"
#include "ui/network/macros/TubeCoolingMakro.h"
#include "ui/network/onetube/OneTubeDialogs.h"
#include "ui/network/onetube/TubeCoolingForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <gtest/gtest.h>

namespace {

// Opens TTubeCoolingForm on a plain TTubeCooling object and checks, click by click, the displayed
// rows together with the object behind them. Clicking Add opens a nested section dialog, which the
// fixture's runner fills in from the script members, so a test sets those before the click. Rows
// run through PrevSections, then the radiator row, then NextSections, so row numbers shift as
// sections are added, moved or deleted. The final test leaves the dialogs and sends the same data
// through TTubeCoolingMakro's stream and XML forms.
class TubeCoolingFormTest : public ::testing::Test {
protected:
    // The expected cell texts are English, so the language must be in place before a form is
    // built. A failed assertion here keeps the test body from running.
    void SetUp() override { ASSERT_TRUE(SelectEnglishUserInterface(true)); }

    static QStringList Row(const TTubeCoolingForm &form, int row)
    {
        QStringList cells;
        const QTreeWidgetItem *item = form.ItemsList->topLevelItem(row);
        // A row that does not exist gives a null item and so an empty list; callers read cells
        // with value(), which then returns an empty string instead of failing on the index.
        for (int c = 0; item && c < item->columnCount(); ++c)
            cells << item->text(c);
        return cells;
    }
    // Gives one digit per button in the order modify, delete, up, down: "1101" means that
    // everything but moving up is possible.
    static QString Enabled(const TTubeCoolingForm &form)
    {
        QString marks;
        for (const QPushButton *b : {form.ModifyButton, form.DeleteButton, form.MoveUpButton, form.MoveDownButton})
            marks += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return marks;
    }
    static void Select(TTubeCoolingForm &form, int row)
    {
        form.SelectRow(row);
        // Refreshes the buttons explicitly, so that Enabled() reads the state for the row just
        // selected.
        form.UpdateButtons();
    }

    // Declared ahead of the runner, so the program state is built before it and destroyed after
    // it.
    ScopedProgramState state;
    // The section dialog's script: the length to type, vertical, useful;
    // an empty length cancels.
    QString length = QStringLiteral("2.5");
    bool vertical = false, useful = true;
    int sectionDialogs = 0;
    bool sectionStayedOpen = false;
    // The lambda captures the fixture, so it reads the script when a section dialog opens and not
    // when the fixture is built. A test can therefore change the length between two clicks on Add.
    ScopedModalRunner runner{[this](QDialog &dialog) {
        auto *form = qobject_cast<TTubeCoolingSectionForm *>(&dialog);
        if (!form) {
            ADD_FAILURE() << "unexpected dialog " << qPrintable(dialog.objectName());
            return int(IDCANCEL);
        }
        ++sectionDialogs;
        if (length.isEmpty())
            return int(IDCANCEL);
        form->Length->setText(length);
        (vertical ? form->Vertical : form->Horizontal)->setChecked(true);
        form->Useful->setChecked(useful);
        form->OK->click();
        // A refused OK leaves the result different from IDOK. The runner then reports a cancel,
        // which ends the nested dialog without a section.
        sectionStayedOpen = form->result() != IDOK;
        return form->result() == IDOK ? int(IDOK) : int(IDCANCEL);
    }};
};

TEST_F(TubeCoolingFormTest, AnEmptyObjectShowsTheRadiatorRowOnly)
{
    TTubeCooling data;
    TTubeCoolingForm form(nullptr, data);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Pipe cooling"));
    ASSERT_EQ(form.ItemsList->topLevelItemCount(), 1);
    EXPECT_EQ(Row(form, 0).value(0), QStringLiteral("Radiator"));
    EXPECT_EQ(Row(form, 0).value(1), QString());
    EXPECT_EQ(Row(form, 0).value(2), QString());
    Select(form, 0);
    // The radiator row is no section to modify or delete, and with no section above or below it
    // there is nothing to pass.
    EXPECT_EQ(Enabled(form), QStringLiteral("0000"));
    EXPECT_EQ(form.BypassSize->count(), 6);
    EXPECT_EQ(form.BypassSize->itemText(5), QStringLiteral("DN 40"));
}

TEST_F(TubeCoolingFormTest, AddingPutsTheSectionBelowTheSelectedRow)
{
    TTubeCooling data;
    TTubeCoolingForm form(nullptr, data);
    // Nothing selected: at the top, before the radiator.
    form.AddButton->click();
    ASSERT_EQ(data.PrevSections.size(), 1);
    EXPECT_EQ(data.PrevSections[0], TTubeCoolingSection(2.5f, 0, 1));
    EXPECT_EQ(form.SelectedRow(), 0);
    EXPECT_EQ(Row(form, 0), (QStringList{QStringLiteral("2.5"), QStringLiteral("horizontal"), QStringLiteral("yes")}));
    // The new section is on row 0 with the radiator row below it, so it can go down but not up.
    EXPECT_EQ(Enabled(form), QStringLiteral("1101"));

    // The radiator row selected: first in the next sections.
    Select(form, 1);
    length = QStringLiteral("4");
    vertical = true;
    useful = false;
    form.AddButton->click();
    ASSERT_EQ(data.NextSections.size(), 1);
    EXPECT_EQ(data.NextSections[0], TTubeCoolingSection(4, 1, 0));
    // Row 0 is the previous section, row 1 the radiator, so the first of the next sections is row
    // 2.
    EXPECT_EQ(form.SelectedRow(), 2);
    EXPECT_EQ(Row(form, 2).value(1), QStringLiteral("vertical"));
    EXPECT_EQ(Row(form, 2).value(2), QStringLiteral("no"));

    // A cancelled section dialog adds nothing.
    length.clear();
    form.AddButton->click();
    EXPECT_EQ(data.PrevSections.size() + data.NextSections.size(), 2);
}

TEST_F(TubeCoolingFormTest, ARefusedLengthKeepsTheDialogsOpen)
{
    TTubeCooling data;
    TTubeCoolingForm form(nullptr, data);
    for (const char *text : {"0", "-1", "sok"}) {
        SCOPED_TRACE(text);
        length = QString::fromLatin1(text);
        // Cleared before each click; a true left over from the preceding text would hide a click
        // that opened no section dialog.
        sectionStayedOpen = false;
        form.AddButton->click();
        EXPECT_TRUE(sectionStayedOpen);
        EXPECT_TRUE(data.PrevSections.isEmpty());
    }
    // The bypass length is checked when the main dialog's OK is clicked: -0.5 keeps it open, 0.5
    // is stored together with the size at index 1.
    form.BypassLength->setText(QStringLiteral("-0.5"));
    form.OK->click();
    EXPECT_NE(form.result(), int(IDOK));
    form.BypassLength->setText(QStringLiteral("0.5"));
    form.BypassSize->setCurrentIndex(1);
    form.OK->click();
    EXPECT_EQ(form.result(), int(IDOK));
    EXPECT_EQ(data.BypassSize, QStringLiteral("DN 15"));
    EXPECT_FLOAT_EQ(data.BypassLength, 0.5f);
}

TEST_F(TubeCoolingFormTest, MovingAndDeletingWorkOnTheCombinedRows)
{
    TTubeCooling data;
    data.PrevSections = {TTubeCoolingSection(1, 1, 1)};
    data.NextSections = {TTubeCoolingSection(2, 0, 1), TTubeCoolingSection(0, 1, 1)};
    data.BypassSize = QStringLiteral("15");
    TTubeCoolingForm form(nullptr, data);
    // An imported size that is none of the six shows no selection.
    EXPECT_EQ(form.BypassSize->currentIndex(), -1);
    // A stored section of length 0 shows the radiator text yet is a
    // section row.
    EXPECT_EQ(Row(form, 3).value(0), QStringLiteral("Radiator"));
    Select(form, 3);
    // Row 3 is the last one, after one previous section, the radiator and one next section, so
    // only moving down is off.
    EXPECT_EQ(Enabled(form), QStringLiteral("1110"));

    // The radiator row moved up: the section above passes below it.
    Select(form, 1);
    form.MoveUpButton->click();
    EXPECT_TRUE(data.PrevSections.isEmpty());
    ASSERT_EQ(data.NextSections.size(), 3);
    // The moved section becomes the first of the next ones: their lengths are now 1, 2 and 0.
    // Moving the radiator down again hands that first one back to PrevSections.
    EXPECT_FLOAT_EQ(data.NextSections[0].Length, 1);
    EXPECT_EQ(form.SelectedRow(), 0);
    form.MoveDownButton->click();
    EXPECT_EQ(data.PrevSections.size(), 1);
    EXPECT_EQ(form.SelectedRow(), 1);

    // Deleting the last row selects the row above; the radiator row
    // deletes nothing.
    Select(form, 3);
    form.DeleteButton->click();
    EXPECT_EQ(data.NextSections.size(), 1);
    EXPECT_EQ(form.SelectedRow(), 2);
    form.DeleteButton->click();
    form.SelectRow(0);
    form.DeleteButton->click();
    EXPECT_TRUE(data.PrevSections.isEmpty() && data.NextSections.isEmpty());
    EXPECT_EQ(form.ItemsList->topLevelItemCount(), 1);
    EXPECT_EQ(form.SelectedRow(), 0) << "the radiator row stays selected";
    form.DeleteButton->click();
    EXPECT_EQ(form.ItemsList->topLevelItemCount(), 1);

    // OK with the unknown size stores an empty one.
    form.OK->click();
    EXPECT_EQ(data.BypassSize, QString());
}

TEST(TubeCoolingMakroTest, TheMacroStoresThePipeCoolingInOneChunk)
{
    ScopedProgramState state;
    ScriptedPrompts prompts;
    TTubeCoolingMakro written;
    written.TubeCooling.PrevSections = {TTubeCoolingSection(1.5f, 1, 0)};
    written.TubeCooling.NextSections = {TTubeCoolingSection(3, 0, 1)};
    written.TubeCooling.BypassSize = QStringLiteral("DN 20");
    written.TubeCooling.BypassLength = 0.3f;
    MyMemoryStream stream;
    ASSERT_TRUE(written.Save(stream, true));
    stream.Seek(0);
    qint16 version = 0;
    StreamReadShort(stream, version);
    EXPECT_EQ(version, 11);
    qint16 tag = 0;
    StreamReadShort(stream, tag);
    EXPECT_EQ(tag, 1);
    // Load takes the version as an argument and starts at the tag, so the position goes just past
    // the two bytes of the version.
    stream.Seek(2);
    TTubeCoolingMakro read;
    ASSERT_TRUE(read.Load(stream, version));
    EXPECT_EQ(read.TubeCooling, written.TubeCooling);
    // Ending exactly at the stream's size shows that Load consumed what Save wrote after the
    // version, with nothing left over.
    EXPECT_EQ(stream.Position(), stream.Size());

    // Version 11 loaded above without a message. These two are refused with one message each,
    // which gives the count of 2 below.
    for (const qint16 refused : {qint16(9), qint16(12)}) {
        MyMemoryStream empty;
        EXPECT_FALSE(read.Load(empty, refused));
    }
    ASSERT_EQ(prompts.Messages.size(), 2);
    EXPECT_TRUE(prompts.Messages[1].Text.endsWith(QStringLiteral("[TubeCoolingMacro]")));

    written.SetNameAndID(QStringLiteral("Felszálló"), 3);
    XmlDocument document;
    document.Create(QStringLiteral("KalvendMakro"));
    written.WriteXML(document.DocumentElement(), QStringLiteral("A"));
    const XmlNode element = document.DocumentElement().FirstChildElement();
    EXPECT_EQ(element.Name(), QStringLiteral("Kalvend32TubeCoolingMakro"));
    TTubeCoolingMakro fromXml;
    QString path;
    ASSERT_TRUE(fromXml.ReadXML(element, path));
    EXPECT_EQ(fromXml.TubeCooling, written.TubeCooling);
    EXPECT_EQ(fromXml.GetName(), QStringLiteral("Felszálló"));

    // The one-pipe dialogs install the manager's pipe-cooling kind.
    RegisterOneTubeDialogs();
    // The registration has to come before CreateMakro(2); the cast then checks the type of the
    // created object, not merely that there is one.
    const std::unique_ptr<TMakroItem> made = CreateMakro(2);
    EXPECT_NE(dynamic_cast<TTubeCoolingMakro *>(made.get()), nullptr);
}

} // namespace
