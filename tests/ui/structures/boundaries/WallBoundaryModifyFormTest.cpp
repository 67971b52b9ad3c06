// The boundary structure update dialog driven through its named controls:
// what it shows by kind, OK with what it stores, the refusals, the sizes the
// structure was used with, the table pasted from the clipboard, and the
// installed size dialog that works on copies.

#include "BoundaryDialogsTestSupport.h"

#include "ui/structures/boundaries/BoundaryFormSupport.h"
#include "ui/structures/boundaries/WallBoundaryModifyForm.h"

#include "ui/fabric/OthersideTempFrame.h"

#include "core/ClipboardFormats.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Fixture for driving the dialog with a clipboard held in memory. A test turns a named structure
// into a boundary with Made and opens the form on the two; Paste puts a table where the form's
// Load button reads it.
class WallBoundaryModifyFormTest : public BoundaryDialogsTest {
protected:
    // Loads the named structure into the caller's panel and derives the boundary from it and the
    // room. The panel is an out parameter because the dialog needs the same structure beside the
    // boundary. NumOf is set by hand, so the tests start from a known count.
    Boundary Made(const QString &structure, Panel &panel)
    {
        panel = Load(structure);
        Boundary boundary;
        boundary.InitFromPanel(nullptr, panel, room.Height, room.Area, room.Compass, Boundary());
        boundary.NumOf = 1;
        return boundary;
    }
    // Puts text on the memory clipboard as CF_UNICODETEXT: UTF-16 units of two bytes, then a
    // two-byte zero. The length is passed explicitly because ASCII letters in UTF-16 contain zero
    // bytes, where a search for the end would stop. Three characters give 6 + 2 = 8 bytes.
    void Paste(const QString &text)
    {
        QByteArray wide(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        wide.append(2, '\0');
        ClipboardData data;
        data.Put(ClipboardFormatName(CF_UNICODETEXT), wide);
        m_clipboard.Put(data);
    }

    MemoryClipboard m_clipboard;
    // The sink holds the address of m_clipboard, so it is declared after it: members are destroyed
    // in reverse order, and the clipboard then outlives the sink.
    ScopedClipboardSink m_sink{&m_clipboard};
};

TEST_F(WallBoundaryModifyFormTest, TheControlsFollowTheKind)
{
    Panel wallPanel;
    Boundary wall = Made(QStringLiteral("Külső fal"), wallPanel);
    TWallBoundaryModifyForm form(nullptr, wall, wallPanel, room.Compass);
    EXPECT_EQ(form.objectName(), QStringLiteral("TWallBoundaryModifyForm"));
    EXPECT_EQ(form.y->text(), QStringLiteral("2.7")) << "a wall takes the room's height";
    // The form is never shown, so isVisible would be false for all its controls; isHidden tells
    // whether one was hidden on purpose.
    EXPECT_TRUE(form.SizesList->isHidden());
    EXPECT_TRUE(form.PositionGroup->isEnabled());
    EXPECT_TRUE(form.TOthersideTempFrame1->isHidden());
    EXPECT_TRUE(form.dUtb->isEnabled());
    // The directions are offered turned by the room's own -15 degrees: the first is 0 - 15 = -15.
    EXPECT_EQ(form.Compass->itemText(0), QStringLiteral("-15° (É)"));

    Panel windowPanel;
    Boundary window = Made(QStringLiteral("Ablak"), windowPanel);
    TWallBoundaryModifyForm windowForm(nullptr, window, windowPanel, room.Compass);
    ASSERT_FALSE(windowForm.SizesList->isHidden());
    ASSERT_EQ(windowForm.SizesList->count(), 2);
    // The stored text "1.2 * 1.5; 0.9 * 2.1" becomes one row per size, without the blank after the
    // semicolon.
    EXPECT_EQ(windowForm.SizesList->item(1)->text(), QStringLiteral("0.9 * 2.1"));
    windowForm.SizesList->setCurrentRow(1);
    windowForm.SizesListDblClick();
    EXPECT_EQ(windowForm.x->text(), QStringLiteral("0.9"));
    EXPECT_EQ(windowForm.y->text(), QStringLiteral("2.1"));

    Panel bridgePanel;
    Boundary bridge = Made(QStringLiteral("Hőhíd"), bridgePanel);
    TWallBoundaryModifyForm bridgeForm(nullptr, bridge, bridgePanel, room.Compass);
    EXPECT_FALSE(bridgeForm.dUtb->isEnabled()) << "a length-based kind has no surcharge";

    Boundary inside;
    inside.Type = PanelType(qint16(1));
    Panel insidePanel;
    insidePanel.SetType(1);
    TWallBoundaryModifyForm insideForm(nullptr, inside, insidePanel, 0);
    EXPECT_FALSE(insideForm.TOthersideTempFrame1->isHidden());
    EXPECT_FALSE(insideForm.PositionGroup->isEnabled());
    // Without an installed other-side frame the dialog says so.
    auto *missing = insideForm.findChild<QLabel *>(QStringLiteral("OtherSideNotAvailable"));
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->text(), QStringLiteral("Nem érhető el."));
}

TEST_F(WallBoundaryModifyFormTest, TheOtherSideIsEditedInTheStructureDialogsFrame)
{
    // Without this registration the dialog shows the "OtherSideNotAvailable" label in place of the
    // frame, as the test above expects.
    RegisterBoundaryDialogs();
    Boundary inside;
    inside.Type = PanelType(qint16(1));
    inside.x = 4;
    inside.y = 2.7f;
    inside.OverSideTemp.SetTemperatures(12, 24, 0);
    inside.OverSideTemp.SetMode(0);
    Panel insidePanel;
    insidePanel.SetType(1);
    TWallBoundaryModifyForm form(nullptr, inside, insidePanel, 0);
    EXPECT_EQ(form.findChild<QLabel *>(QStringLiteral("OtherSideNotAvailable")), nullptr);
    auto *frame = form.findChild<TOthersideTempFrame *>();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->parentWidget(), form.TOthersideTempFrame1);
    EXPECT_EQ(frame->Mode->currentIndex(), 0);
    EXPECT_EQ(frame->OverTempWinter->text(), QStringLiteral("12"));
    EXPECT_EQ(frame->OverTempSummer->text(), QStringLiteral("24"));
    EXPECT_TRUE(frame->OverTempWinter->isEnabled());

    // A refused temperature keeps the dialog open with its message.
    frame->OverTempWinter->setText(QStringLiteral("meleg"));
    Click(form, "OK");
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_TRUE(form.StatusBar->text().contains(QStringLiteral("meleg"))) << form.StatusBar->text().toStdString();

    // Mode 1 works with factors. The unreadable text is still in OverTempWinter, yet OK is
    // accepted and the stored 12 stays, because the temperatures are not read in this mode. A
    // decimal comma and a decimal point are both understood.
    frame->Mode->setCurrentIndex(1);
    frame->BuWinter->setText(QStringLiteral("0,4"));
    frame->BuSummer->setText(QStringLiteral("0.6"));
    Click(form, "OK");
    ASSERT_EQ(form.result(), QDialog::Accepted) << form.StatusBar->text().toStdString();
    EXPECT_EQ(inside.OverSideTemp.Flags, TOthersideTempClass::BuEverywhere);
    EXPECT_FLOAT_EQ(inside.OverSideTemp.BuWinter, 0.4f);
    EXPECT_FLOAT_EQ(inside.OverSideTemp.BuSummer, 0.6f);
    EXPECT_FLOAT_EQ(inside.OverSideTemp.OverTempWinter, 12) << "not read with factors everywhere";
}

TEST_F(WallBoundaryModifyFormTest, OkStoresEveryFieldAndRefusesABadNumber)
{
    Panel panel;
    Boundary wall = Made(QStringLiteral("Külső fal"), panel);
    TWallBoundaryModifyForm form(nullptr, wall, panel, room.Compass);
    // -1 is a readable number and still refused, so the value is checked and not just the syntax.
    SetEdit(form, "x", QStringLiteral("-1"));
    Click(form, "OK");
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_TRUE(form.StatusBar->text().startsWith(QStringLiteral("Hibás érték:"))) << form.StatusBar->text().toStdString();
    SetEdit(form, "x", QStringLiteral("4.5"));
    // 2.7 is stored as a NumOf of 2: the fraction is cut off, where rounding would give 3.
    SetEdit(form, "db", QStringLiteral("2.7"));
    SetEdit(form, "MinA", QStringLiteral("1.5"));
    SetEdit(form, "dUtb", QStringLiteral("-0.02"));
    // Index 4 stands for 4 * 45 = 180 degrees, which the room's -15 turns into the 165 expected
    // below.
    form.Compass->setCurrentIndex(4);
    form.Gradient->setCurrentIndex(1);
    Click(form, "OK");
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(form.StatusBar->text().isEmpty());
    EXPECT_FLOAT_EQ(wall.x, 4.5f);
    EXPECT_FLOAT_EQ(wall.y, 2.7f);
    EXPECT_EQ(wall.NumOf, 2);
    EXPECT_FLOAT_EQ(wall.MinA, 1.5f);
    EXPECT_FLOAT_EQ(wall.dUtb, -0.02f);
    EXPECT_EQ(wall.Compass, 165);
    EXPECT_EQ(wall.Gradient, 75);
    Click(form, "Help");
    EXPECT_EQ(HelpContexts, QList<qint32>{TWallBoundaryModifyForm::HelpContext});
}

TEST_F(WallBoundaryModifyFormTest, APictureClickChoosesTheDirection)
{
    Panel panel;
    Boundary wall = Made(QStringLiteral("Külső fal"), panel);
    TWallBoundaryModifyForm form(nullptr, wall, panel, 0);
    // The direction follows from where the press falls in the picture, so the picture gets a known
    // size. With 64 pixels the middle lies between 31 and 32: (31, 0) is straight up and (32, 63)
    // straight down.
    form.CompassImage->resize(64, 64);
    form.CompassImageMouseDown(31, 0);
    EXPECT_EQ(form.Compass->currentIndex(), 0);
    EXPECT_EQ(wall.Compass, 0);
    form.CompassImageMouseDown(32, 63);
    EXPECT_EQ(form.Compass->currentIndex(), 4);
    // The press writes the boundary at once, without waiting for OK.
    EXPECT_EQ(wall.Compass, 180);
}

TEST_F(WallBoundaryModifyFormTest, ANewWindowSizeIsKeptWithTheStructure)
{
    Panel panel;
    Boundary window = Made(QStringLiteral("Ablak"), panel);
    // A mark made in memory only. Loading the structure again gives "módosított" if the dialog
    // stored this panel and "eredeti" if it did not.
    panel.Description = QStringLiteral("módosított");
    {
        // A size the structure knows: the structure is not saved again.
        TWallBoundaryModifyForm form(nullptr, window, panel, room.Compass);
        // "0.90" is written differently from the listed 0.9, so the sizes have to be compared as
        // numbers; comparing text would add a duplicate.
        SetEdit(form, "x", QStringLiteral("0.90"));
        SetEdit(form, "y", QStringLiteral("2.1"));
        Click(form, "OK");
        ASSERT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(Load(QStringLiteral("Ablak")).Description, QStringLiteral("eredeti"));
    }
    TWallBoundaryModifyForm form(nullptr, window, panel, room.Compass);
    SetEdit(form, "x", QStringLiteral("1.80"));
    SetEdit(form, "y", QStringLiteral("1.5"));
    Click(form, "OK");
    ASSERT_EQ(form.result(), QDialog::Accepted);
    const Panel stored = Load(QStringLiteral("Ablak"));
    // The new size is added at the end after a bare semicolon, and 1.80 is written as 1.8. The
    // sizes already there keep their text, blank included.
    EXPECT_EQ(stored.SizesList, QStringLiteral("1.2 * 1.5; 0.9 * 2.1;1.8 * 1.5"));
    EXPECT_EQ(stored.Description, QStringLiteral("módosított"));
}

TEST_F(WallBoundaryModifyFormTest, RowsOfAPastedTableGoOntoTheSizes)
{
    Panel panel;
    Boundary wall = Made(QStringLiteral("Külső fal"), panel);
    {
        TWallBoundaryModifyForm form(nullptr, wall, panel, room.Compass);
        form.LoadButtonClick();
        EXPECT_EQ(form.DataList->topLevelItemCount(), 0) << "nothing on the clipboard";
        // Three titles, then rows that match them, fall short and overrun: A1 has three cells, A2
        // two and A3 five. The line break at the end must not make a fourth row.
        Paste(QStringLiteral("Jel\tSzélesség\tMagasság\r\nA1\t1.2\t1.5\r\nA2\t0.9\r\nA3\t1\t2\t3\t4\r\n"));
        form.LoadButtonClick();
        ASSERT_EQ(form.DataCol->count(), 3);
        ASSERT_EQ(form.DataList->topLevelItemCount(), 3);
        form.DataCol->setCurrentIndex(2);
        // The third title's cell of the first row onto the height.
        form.DataListMouseDown(form.DataList->topLevelItem(0), Qt::LeftButton);
        // The argument is where the drag comes from: the list is accepted as a source, an edit is
        // not.
        EXPECT_TRUE(form.xDragOver(form.DataList));
        EXPECT_FALSE(form.xDragOver(form.y));
        form.xDragDrop(form.y);
        EXPECT_EQ(form.y->text(), QStringLiteral("1.5"));
        ASSERT_EQ(form.DataList->topLevelItemCount(), 2);
        // A row without that cell gives its caption.
        form.DataListMouseDown(form.DataList->topLevelItem(0), Qt::LeftButton);
        form.xDragDrop(form.x);
        EXPECT_EQ(form.x->text(), QStringLiteral("A2"));
        // A right press forgets the row.
        form.DataListMouseDown(form.DataList->topLevelItem(0), Qt::RightButton);
        EXPECT_FALSE(form.xDragOver(form.DataList));
        ASSERT_EQ(form.DataList->topLevelItemCount(), 1);
        EXPECT_EQ(form.DataList->topLevelItem(0)->text(0), QStringLiteral("A3"));
        EXPECT_EQ(form.DataList->topLevelItem(0)->text(2), QStringLiteral("2"));
    }
    // The rest is there at the next opening, the surplus cells unchanged.
    TWallBoundaryModifyForm next(nullptr, wall, panel, room.Compass);
    // Pasted rows outlive the dialog: the first form is gone at the end of its block, and this one
    // still starts with A3.
    ASSERT_EQ(next.DataList->topLevelItemCount(), 1);
    EXPECT_EQ(next.DataCol->currentIndex(), 0) << "the column is the one chosen at the paste";
    next.DataList->setCurrentItem(next.DataList->topLevelItem(0));
    // Column 0 is current, so the double click takes A3 and not a size, and it uses the row up as
    // a drop does.
    next.DataListDblClick();
    EXPECT_EQ(next.x->text(), QStringLiteral("A3"));
    EXPECT_EQ(next.DataList->topLevelItemCount(), 0);
    Paste(QStringLiteral("Jel\tSzélesség\r\nB1\t2\r\nB2\t3\r\n"));
    next.LoadButtonClick();
    next.ClearButtonClick();
    EXPECT_EQ(next.DataList->topLevelItemCount(), 0);
    EXPECT_EQ(next.DataList->columnCount(), 2) << "the columns stay";
}

TEST_F(WallBoundaryModifyFormTest, TheSurplusCellsOfARowAreWrittenBackAsTheyCame)
{
    Panel panel;
    Boundary wall = Made(QStringLiteral("Külső fal"), panel);
    {
        TWallBoundaryModifyForm form(nullptr, wall, panel, room.Compass);
        // Two titles but four cells, so 2 and 3 belong to no column. They must survive closing and
        // reopening without running into the cell before them: column 1 still has to read exactly
        // 1.
        Paste(QStringLiteral("Jel\tx\r\nA3\t1\t2\t3\r\n"));
        form.LoadButtonClick();
    }
    TWallBoundaryModifyForm next(nullptr, wall, panel, room.Compass);
    ASSERT_EQ(next.DataList->topLevelItemCount(), 1);
    next.DataCol->setCurrentIndex(1);
    next.DataListMouseDown(next.DataList->topLevelItem(0), Qt::LeftButton);
    next.xDragDrop(next.y);
    EXPECT_EQ(next.y->text(), QStringLiteral("1"));
}

TEST_F(WallBoundaryModifyFormTest, TheInstalledDialogWorksOnACopy)
{
    RegisterBoundaryDialogs();
    const Panel panel = Load(QStringLiteral("Külső fal"));
    Boundary refused;
    bool ok = true;
    // x is refused, then the dialog is cancelled: what was read before the
    // refusal does not reach the boundary.
    DriveModal([&] { ok = refused.InitFromPanel(&m_owner, panel, 2.7f, 20, 30, Boundary()); },
               {[](QDialog &d) {
                   // These steps run while InitFromPanel waits in the dialog's modal loop. OK is
                   // refused and leaves the dialog open, so Cancel is needed to let the call
                   // return.
                   Control<QLineEdit>(d, "db")->setText(QStringLiteral("3"));
                   Control<QLineEdit>(d, "y")->setText(QStringLiteral("-2"));
                   Click(d, "OK");
                   EXPECT_TRUE(d.isVisible());
                   Click(d, "Cancel");
               }});
    EXPECT_FALSE(ok);
    // The count the structure set up, not the 3 typed into the dialog.
    EXPECT_EQ(refused.NumOf, 1);
    EXPECT_FLOAT_EQ(refused.y, 2.7f);
    Boundary taken;
    DriveModal([&] { ok = taken.InitFromPanel(&m_owner, panel, 2.7f, 20, 30, Boundary()); },
               {[](QDialog &d) {
                   Control<QLineEdit>(d, "x")->setText(QStringLiteral("5"));
                   Control<QLineEdit>(d, "db")->setText(QStringLiteral("1"));
                   Click(d, "OK");
               }});
    EXPECT_TRUE(ok);
    EXPECT_FLOAT_EQ(taken.x, 5);
    // The height passed in was left alone in the dialog, so A is 5 * 2.7 = 13.5.
    EXPECT_FLOAT_EQ(taken.A, 5 * 2.7f);
}

} // namespace
