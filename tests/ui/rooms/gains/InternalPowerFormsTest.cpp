// The five internal-gain dialogs driven through their named controls.

#include "core/ProgramState.h"
#include "support/TestSupport.h"
#include "ui/rooms/gains/InternalPowerForms.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QFontMetrics>

#include <gtest/gtest.h>

namespace {

// Exercises the internal-gain dialogs without showing them: a test builds a form on a vector of
// gains, works its controls, clicks OK or Cancel and then looks at the vector, the result and the
// recorded messages. The forms edit a copy, Items, and the vector changes only when OK succeeds.
// Changing rows or clicking OK first stores the shown group, and a refused field stops that step
// and leaves the group current. Mouse and Drag send events straight to the 24-hour strip, whose
// hours are kept as bits of Working. The last test measures whether the texts fit the dialogs'
// fixed size.
class InternalPowerFormsTest : public ::testing::Test {
protected:
    static void Mouse(QWidget *strip, QEvent::Type type, Qt::MouseButton button, int x)
    {
        // Qt reports the button that caused an event apart from the buttons held during it. A
        // release therefore has none held, and a move has a held button but no causing one.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(x, 10), strip->mapToGlobal(QPointF(x, 10)),
                          type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
        // sendEvent delivers the event before it returns, so a test can check the effect on its
        // next line.
        QApplication::sendEvent(strip, &event);
    }
    // Presses the button at the first position, drags over the others and
    // lets go.
    static void Drag(QWidget *strip, Qt::MouseButton button, std::initializer_list<int> xs)
    {
        // The list needs at least one position. With a single one there are no moves, and the drag
        // becomes a plain click with press and release at the same place.
        auto it = xs.begin();
        Mouse(strip, QEvent::MouseButtonPress, button, *it);
        for (++it; it != xs.end(); ++it)
            Mouse(strip, QEvent::MouseMove, button, *it);
        Mouse(strip, QEvent::MouseButtonRelease, button, *(xs.end() - 1));
    }
    // Bit h of working stands for the hour from h to h + 1, so 0x0f means 0:00 to 4:00 and 0xf0
    // means 4:00 to 8:00.
    static OtherCoolingPower Other(const QString &name, float power, quint32 working)
    {
        OtherCoolingPower gain;
        gain.Name = name;
        gain.Power = power;
        gain.Working = working;
        return gain;
    }
    // The check for an empty list comes first because last() must not be called on one. The
    // fixture installs no language, so messages are recognised by their text key.
    bool LastMessageHas(const QString &key) const
    {
        return !prompts.Messages.isEmpty() && prompts.Messages.last().Text.contains(key);
    }

    ScopedProgramState state;
    ScriptedPrompts prompts;
};

} // namespace

TEST_F(InternalPowerFormsTest, EmptyListOpensWithOneNewGroupThatOkHandsOver)
{
    std::vector<OtherCoolingPower> room;
    TOtherPowerForm form(nullptr, room);
    // Opened on an empty list, the form makes a first group by itself, so the fields and the strip
    // have something to work on at once.
    EXPECT_EQ(form.ItemList->count(), 1);
    EXPECT_EQ(form.CurrentGroup(), 0);
    EXPECT_TRUE(form.DeleteButton->isEnabled());
    EXPECT_EQ(form.Name->text(), QString());
    EXPECT_EQ(form.Power->text(), QStringLiteral("0"));
    // 24 hours at 12 pixels each; the positions in the strip tests rely on this width.
    EXPECT_EQ(form.Working->width(), 288);
    EXPECT_TRUE(room.empty()) << "nothing reaches the room before OK";

    form.OK->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The group reaches the room although nothing was typed into it, with no hours and no power.
    ASSERT_EQ(room.size(), 1u);
    EXPECT_EQ(room[0].Working, 0u);
    EXPECT_FLOAT_EQ(room[0].Power, 0);
}

TEST_F(InternalPowerFormsTest, StripPositionsMapToHours)
{
    std::vector<OtherCoolingPower> room;
    TOtherPowerForm form(nullptr, room);
    // The hour is x / 12 cut toward zero: 143 gives 11 and 287 gives 23. Positions from -1 to -11
    // therefore still count as hour 0, -12 is the first one outside on the left, and 288 is the
    // first outside on the right.
    const std::pair<int, int> cases[] = {{0, 0},   {11, 0},   {12, 1},    {276, 23}, {287, 23},
                                         {-1, 0},  {-11, 0},  {-12, -1},  {288, -1}, {143, 11}};
    for (const auto &[x, hour] : cases)
        EXPECT_EQ(form.HourAt(x), hour) << "x = " << x;
}

TEST_F(InternalPowerFormsTest, ScheduleIsPaintedWithTheMouseAndReachesTheRoomOnOk)
{
    std::vector<OtherCoolingPower> room;
    TOtherPowerForm form(nullptr, room);
    // No editing signal is needed for these two fields, as the form reads them when the group is
    // stored.
    form.Name->setText(QStringLiteral("Szerver"));
    form.Power->setText(QStringLiteral("350"));

    // Left drag from 8:00 across to 17:59 switches on ten hours; the pointer
    // leaving the strip on the right changes nothing more.
    Drag(form.Working, Qt::LeftButton, {8 * 12, 9 * 12 + 5, 12 * 12, 13 * 12, 10 * 12, 11 * 12, 14 * 12, 15 * 12,
                                        16 * 12, 17 * 12 + 11, 400});
    // The release came at x = 400, beyond the strip's 288 pixels. Painting must end there too, or
    // later moves would go on changing hours.
    EXPECT_EQ(form.CurrentPaintMode(), TModifyInternalPowerForm::PaintNone);
    // Right button switches 12:00 off again; the middle button paints nothing.
    Drag(form.Working, Qt::RightButton, {12 * 12 + 3});
    // These positions lie in hours 0, 2 and 5, none of which appears in the expected mask.
    Drag(form.Working, Qt::MiddleButton, {0, 30, 60});
    // A move without a held button paints nothing either.
    Mouse(form.Working, QEvent::MouseMove, Qt::NoButton, 5);
    // A fast drag reports only its ends: the hours passed over are painted
    // too (off here, 20:00 to 23:00, from right to left).
    Drag(form.Working, Qt::LeftButton, {23 * 12 + 6});
    // The click before has switched hour 23 on, so this drag has something to clear: x = 282 is
    // hour 23 and x = 241 is hour 20, with 22 and 21 filled in between.
    Drag(form.Working, Qt::RightButton, {23 * 12 + 6, 20 * 12 + 1});
    // From x = 228 (hour 19) to x = 268 (hour 22) four hours go on again. The last move to 400 is
    // outside and must not extend the range to hour 23.
    Drag(form.Working, Qt::LeftButton, {19 * 12, 22 * 12 + 4, 400});

    form.OK->click();
    ASSERT_EQ(room.size(), 1u);
    // Bits 8 to 17 without 12, and bits 19 to 22, which together make 0x7BEF00. Building the mask
    // by loops keeps it independent of the form's own code.
    quint32 expected = 0;
    for (int h = 8; h <= 17; ++h)
        if (h != 12)
            expected |= 1u << h;
    for (int h = 19; h <= 22; ++h)
        expected |= 1u << h;
    EXPECT_EQ(room[0].Working, expected);
    EXPECT_EQ(room[0].Name, QStringLiteral("Szerver"));
    EXPECT_FLOAT_EQ(room[0].Power, 350);
}

TEST_F(InternalPowerFormsTest, CancelDiscardsEditsAdditionsDeletionsAndPainting)
{
    std::vector<OtherCoolingPower> room = {Other(QStringLiteral("Gép"), 100, 0x0f), Other(QStringLiteral("Kemence"), 2000, 0xf0)};
    const std::vector<OtherCoolingPower> before = room;
    {
        // The form lives in its own block, so it is already destroyed when the room is compared
        // with the copy. A write made while it closes would be noticed as well.
        TOtherPowerForm form(nullptr, room);
        form.Power->setText(QStringLiteral("999"));
        form.ItemList->setCurrentRow(1); // stores the first group in the copy
        // Items is the dialog's working copy: the 999 has arrived there while the room still holds
        // 100.
        EXPECT_FLOAT_EQ(form.Items[0].Power, 999);
        Drag(form.Working, Qt::LeftButton, {0, 100});
        form.AddButton->click();
        form.ItemList->setCurrentRow(0);
        // An edited power, painted hours, an added group and now a deletion are all pending when
        // Cancel is clicked.
        form.DeleteButton->click();
        form.Cancel->click();
        EXPECT_EQ(form.result(), QDialog::Rejected);
    }
    ASSERT_EQ(room.size(), before.size());
    for (size_t i = 0; i < room.size(); ++i) {
        EXPECT_EQ(room[i].Name, before[i].Name);
        EXPECT_FLOAT_EQ(room[i].Power, before[i].Power);
        EXPECT_EQ(room[i].Working, before[i].Working);
    }
}

TEST_F(InternalPowerFormsTest, DeletingRowsSelectsTheirNeighbourAndTheLastLeavesNothingToPaint)
{
    std::vector<OtherCoolingPower> room = {Other(QStringLiteral("A"), 1, 0), Other(QStringLiteral("B"), 2, 0),
                                           Other(QStringLiteral("C"), 3, 0)};
    TOtherPowerForm form(nullptr, room);
    form.ItemList->setCurrentRow(1);
    form.DeleteButton->click(); // inner row: C moves up into its place
    // The index stays at 1 although the group behind it is another one, so the fields have to be
    // loaded again even when the row number has not changed.
    EXPECT_EQ(form.CurrentGroup(), 1);
    EXPECT_EQ(form.Name->text(), QStringLiteral("C"));
    form.DeleteButton->click(); // last row: the new last row
    EXPECT_EQ(form.CurrentGroup(), 0);
    EXPECT_EQ(form.Name->text(), QStringLiteral("A"));
    form.DeleteButton->click();
    EXPECT_EQ(form.ItemList->count(), 0);
    // -1 means that there is no current group. Code that uses CurrentGroup() as an index has to
    // allow for it.
    EXPECT_EQ(form.CurrentGroup(), -1);
    EXPECT_FALSE(form.DeleteButton->isEnabled());
    Drag(form.Working, Qt::LeftButton, {0, 100}); // nothing to paint on
    form.OK->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // An emptied list is handed over as empty. The automatic first group is made only on opening,
    // not after the last deletion.
    EXPECT_TRUE(room.empty());
}

TEST_F(InternalPowerFormsTest, ClickingAnotherRowStoresTheGroupThatWasShown)
{
    std::vector<OtherCoolingPower> room = {Other(QStringLiteral("A"), 1, 0), Other(QStringLiteral("B"), 2, 0)};
    TOtherPowerForm form(nullptr, room);
    form.Name->setText(QStringLiteral("A2"));
    // Changing the row first stores the fields into group 0 and only then loads group 1. The other
    // order would lose "A2".
    form.ItemList->setCurrentRow(1);
    EXPECT_EQ(form.Items[0].Name, QStringLiteral("A2"));
    EXPECT_EQ(form.Name->text(), QStringLiteral("B"));

    // A refused value keeps its group current; the clicked row shows as
    // selected all the same.
    form.Power->setText(QStringLiteral("x"));
    form.ItemList->setCurrentRow(0);
    // The list's selected row is 0 here while the current group is still 1. The two can differ
    // after a refusal, so the fields belong to CurrentGroup() and not to the selected row.
    EXPECT_EQ(form.CurrentGroup(), 1);
    EXPECT_EQ(form.Name->text(), QStringLiteral("B"));
    EXPECT_EQ(prompts.Messages.size(), 1);
    // OK refuses the same value and leaves the room alone.
    form.OK->click();
    EXPECT_NE(form.result(), QDialog::Accepted);
    // "A2" was accepted into the working copy earlier, yet the room keeps "A": one refused group
    // holds back the whole list and not only itself.
    EXPECT_EQ(room[0].Name, QStringLiteral("A"));
}

TEST_F(InternalPowerFormsTest, PeopleCountIsAPlainWholeNumberWithinItsSixteenBits)
{
    struct Case {
        const char *text;
        bool taken;
        qint16 stored;
    };
    // The limits lie at the edge of qint16: 32767 is taken, 32768 and -32769 are not. A decimal
    // comma, a product such as "2*6" and an empty field are refused as well, and the last case is
    // too large even for 32 bits.
    const Case cases[] = {{"12", true, 12},         {"12,5", false, 0},      {"2*6", false, 0},
                          {"32767", true, 32767},   {"32768", false, 0},     {"40000", false, 0},
                          {"-32769", false, 0},     {"", false, 0},          {"99999999999", false, 0}};
    for (const Case &c : cases) {
        std::vector<ManPower> room;
        TManPowerForm form(nullptr, room);
        form.NumOfMens->setText(QString::fromUtf8(c.text));
        form.Type->setCurrentIndex(1);
        // The prompts are shared by the whole loop, so the count is noted before OK, and each
        // refusal must add exactly one message.
        const auto shown = prompts.Messages.size();
        form.OK->click();
        EXPECT_EQ(form.result() == QDialog::Accepted, c.taken) << c.text;
        if (c.taken) {
            ASSERT_EQ(room.size(), 1u);
            EXPECT_EQ(room[0].NumOfMans, c.stored);
            EXPECT_EQ(room[0].Type, 1);
        } else {
            EXPECT_TRUE(room.empty()) << c.text;
            EXPECT_EQ(prompts.Messages.size(), shown + 1) << c.text;
            // Index 1 was chosen in the form, but the count is stored first and its refusal ends
            // the step, so the copy keeps its initial 0.
            EXPECT_EQ(form.Items[0].Type, 0) << "the store stops before the activity: " << c.text;
        }
    }
}

TEST_F(InternalPowerFormsTest, PeopleTypedOutputIsTypeTwoAndShowsInItsRow)
{
    std::vector<ManPower> room;
    {
        TManPowerForm form(nullptr, room);
        form.NumOfMens->setText(QStringLiteral("4"));
        // Text typed into the choice list in place of an entry is taken as an output in watts. It
        // is stored as type 2 with the number in Power, while entries 0 and 1 are stored as their
        // index.
        form.Type->setEditText(QStringLiteral("80"));
        form.OK->click();
        ASSERT_EQ(room.size(), 1u);
        EXPECT_EQ(room[0].Type, 2);
        EXPECT_FLOAT_EQ(room[0].Power, 80);
        EXPECT_EQ(form.ColumnTexts(0), QStringList({QStringLiteral("4"), QStringLiteral("80 W")}));
    }
    TManPowerForm again(nullptr, room);
    // A typed output comes back as the bare number, without the " W" of the list column, so that
    // it can be read again on OK.
    EXPECT_EQ(again.Type->currentText(), QStringLiteral("80"));
    again.Type->setCurrentIndex(0);
    again.OK->click();
    EXPECT_EQ(room[0].Type, 0);
}

TEST_F(InternalPowerFormsTest, LightingFactorBelongsToTheVentilatedLuminaireOnly)
{
    LightingPower stored;
    stored.Power = 400;
    stored.Type = 0;
    // A factor is stored although type 0 does not use it, which lets the test see what becomes of
    // it when the type changes.
    stored.v2 = 0.7f;
    stored.Working = 1;
    std::vector<LightingPower> room = {stored};
    TLightingPowerForm form(nullptr, room);
    EXPECT_FALSE(form.v2->isEnabled());
    EXPECT_FALSE(form.MSZ->isEnabled());
    // The list column shows a dash, not the stored 0.7, while the factor does not apply.
    EXPECT_EQ(form.ColumnTexts(0).value(2), QStringLiteral("-"));

    form.Type->setCurrentIndex(2);
    // Switching to type 2 starts the factor at 1; the old 0.7 is not brought back.
    EXPECT_EQ(form.v2->text(), QStringLiteral("1"));
    EXPECT_TRUE(form.v2->isEnabled());
    EXPECT_TRUE(form.MSZ->isEnabled());

    form.v2->setText(QStringLiteral("0"));
    form.OK->click();
    EXPECT_NE(form.result(), QDialog::Accepted) << "the factor must be above 0";
    // The refused factor held back the new type too, so the room still has the luminaire as it
    // was.
    EXPECT_EQ(room[0].Type, 0);

    form.v2->setText(QStringLiteral("0.85"));
    form.OK->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(room[0].Type, 2);
    EXPECT_FLOAT_EQ(room[0].v2, 0.85f);
    EXPECT_FLOAT_EQ(room[0].Power, 400);
    EXPECT_EQ(room[0].Working, 1u);
}

TEST_F(InternalPowerFormsTest, LightingFactorTableMissingIsSaid)
{
    // The hook is reached through a reference to shared state, so the test clears it at the start
    // and again after use, or later tests would meet this picker.
    LightingFactorPickerHook() = nullptr;
    std::vector<LightingPower> room;
    TLightingPowerForm form(nullptr, room);
    // Type 2 must be chosen first, because click() does nothing on a disabled button and MSZ is
    // enabled only for this type.
    form.Type->setCurrentIndex(2);
    form.MSZ->click();
    EXPECT_TRUE(LastMessageHas(QStringLiteral("IDS_V2TABLEMISSING")));

    // The picker hands its value back through the reference and returns true to have it taken;
    // 0.75 then appears in the field.
    LightingFactorPickerHook() = [](QWidget *, float &factor) {
        factor = 0.75f;
        return true;
    };
    form.MSZ->click();
    LightingFactorPickerHook() = nullptr;
    EXPECT_EQ(form.v2->text(), QStringLiteral("0.75"));
}

TEST_F(InternalPowerFormsTest, AirReadsOnlyTheFieldsOfItsMode)
{
    AirPower stored;
    stored.Mode = 3;
    stored.Power = 500;
    stored.InTempIsOutSideTemp = 0;
    stored.InTemp = 30;
    std::vector<AirPower> room = {stored};
    TAirPowerForm form(nullptr, room);
    // The stored mode decides which radio button is checked, and with it which fields are enabled.
    // The label is greyed together with its field.
    EXPECT_TRUE(form.PowerRadioButton->isChecked());
    EXPECT_FALSE(form.InTemp->isEnabled());
    EXPECT_FALSE(form.findChild<QLabel *>(QStringLiteral("InTempLabel"))->isEnabled());
    EXPECT_TRUE(form.Power->isEnabled());
    EXPECT_FALSE(form.Volume->isEnabled());

    // Mode 3: the inlet temperature is neither read nor changed.
    form.InTemp->setEditText(QStringLiteral("nonsense"));
    form.Power->setText(QStringLiteral("650"));
    form.OK->click();
    ASSERT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FLOAT_EQ(room[0].Power, 650);
    // The unreadable text in InTemp neither blocked OK nor replaced the stored 30, because a
    // mode's fields are the only ones read.
    EXPECT_FLOAT_EQ(room[0].InTemp, 30);
    EXPECT_EQ(room[0].InTempIsOutSideTemp, 0);
}

TEST_F(InternalPowerFormsTest, AirModeZeroIgnoresOtherFieldsAndTheOutsideEntryKeepsTheTemperature)
{
    AirPower stored;
    stored.InTempIsOutSideTemp = 0;
    stored.InTemp = 28;
    std::vector<AirPower> room = {stored};
    TAirPowerForm form(nullptr, room);
    // click() runs the button's handlers, so the fields are enabled for the new mode before they
    // are checked.
    form.AirChangeRadioButton->click();
    EXPECT_TRUE(form.AirChangeFact->isEnabled());
    EXPECT_FALSE(form.Volume->isEnabled());
    form.AirChangeFact->setText(QStringLiteral("0.5"));
    form.Volume->setText(QStringLiteral("nonsense"));
    // Entry 0 stands for the outside temperature. It sets the flag to 1 and leaves the stored 28
    // in place, as the last check shows.
    form.InTemp->setCurrentIndex(0);
    form.OK->click();
    ASSERT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(room[0].Mode, 0);
    EXPECT_FLOAT_EQ(room[0].AirChangeFact, 0.5f);
    EXPECT_EQ(room[0].InTempIsOutSideTemp, 1);
    EXPECT_FLOAT_EQ(room[0].InTemp, 28);
}

TEST_F(InternalPowerFormsTest, AirPersonsAreCutTowardZeroWithinSixteenBits)
{
    struct Case {
        const char *text;
        bool taken;
        qint16 stored;
    };
    // The range is judged after the fraction is cut: 32767.9 becomes 32767 and -32768.5 becomes
    // -32768, and both are taken, while 32768 is refused. Unlike the people dialog, this field
    // accepts fractions.
    const Case cases[] = {{"3.7", true, 3}, {"-3.7", true, -3}, {"32767.9", true, 32767},
                          {"32768", false, 0}, {"-32768.5", true, -32768}, {"1e9", false, 0}};
    for (const Case &c : cases) {
        std::vector<AirPower> room;
        TAirPowerForm form(nullptr, room);
        form.PortionRadioButton->click();
        form.NumOfMens->setText(QString::fromUtf8(c.text));
        form.Portion->setText(QStringLiteral("30"));
        // A typed temperature clears the outside flag, so 24 is expected together with
        // InTempIsOutSideTemp 0.
        form.InTemp->setEditText(QStringLiteral("24"));
        form.OK->click();
        EXPECT_EQ(form.result() == QDialog::Accepted, c.taken) << c.text;
        if (c.taken) {
            ASSERT_EQ(room.size(), 1u);
            EXPECT_EQ(room[0].Mode, 1);
            EXPECT_EQ(room[0].NumOfMens, c.stored) << c.text;
            EXPECT_FLOAT_EQ(room[0].Portion, 30);
            EXPECT_EQ(room[0].InTempIsOutSideTemp, 0);
            EXPECT_FLOAT_EQ(room[0].InTemp, 24);
        } else {
            EXPECT_TRUE(room.empty());
            EXPECT_TRUE(LastMessageHas(QStringLiteral("IDS_PERSONCOUNTRANGE"))) << c.text;
        }
    }
}

TEST_F(InternalPowerFormsTest, GoodsStopAtTheFirstRefusedFieldInTheirOrder)
{
    TransportPower stored;
    stored.InTemp = 5;
    std::vector<TransportPower> room = {stored};
    TTransportPowerForm form(nullptr, room);
    form.Name->setText(QStringLiteral("Hús"));
    form.Mass->setText(QStringLiteral("200"));
    // Fields are stored in the order name, mass, heat factor and then the temperatures. This one
    // cannot be read, so the first two reach the copy and the -18 below does not.
    form.HeatFactor->setText(QStringLiteral("3,x"));
    form.InTemp->setText(QStringLiteral("-18"));
    form.OK->click();
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.Items[0].Name, QStringLiteral("Hús"));
    EXPECT_FLOAT_EQ(form.Items[0].Mass, 200);
    EXPECT_FLOAT_EQ(form.Items[0].InTemp, 5) << "after the refused field";
    // The 200 has reached Items only; the room gets nothing until the whole group is accepted.
    EXPECT_FLOAT_EQ(room[0].Mass, 0);

    // Only the refused field is mended and OutTemp filled in. The -18 is still in its control and
    // is stored at the second attempt.
    form.HeatFactor->setText(QStringLiteral("3.2"));
    form.OutTemp->setText(QStringLiteral("2"));
    form.OK->click();
    ASSERT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FLOAT_EQ(room[0].HeatFactor, 3.2f);
    EXPECT_FLOAT_EQ(room[0].InTemp, -18);
    EXPECT_FLOAT_EQ(room[0].OutTemp, 2);
}

namespace {

// The widest text of a control's own and the rectangle the text takes.
QRect TextRect(const QLabel *label)
{
    // The text is measured with the label's own font, since it can be wider than the label that
    // holds it.
    const int wide = label->fontMetrics().horizontalAdvance(label->text());
    QRect r = label->geometry();
    // Centred text spreads evenly to both sides, even past the label: in a label at x 0 and 12
    // wide, a text of 18 starts at 5 - 9 = -4. Other text is taken to start at the label's left
    // edge. geometry() is relative to the parent, so two results compare only for labels with the
    // same parent.
    if (label->alignment() & Qt::AlignHCenter)
        return QRect(r.center().x() - wide / 2, r.y(), wide, r.height());
    return QRect(r.x(), r.y(), wide, r.height());
}

// Every label, radio button and choice list of a gain dialog shows its whole
// text at the dialog's fixed size, and no two labels' texts overlap.
void ExpectRoomForEveryText(QDialog &form)
{
    const QList<QLabel *> labels = form.findChildren<QLabel *>();
    for (const QLabel *label : labels) {
        // Empty labels take no room, and wrapped ones may use several lines, so a single-line
        // width says nothing about them.
        if (label->text().isEmpty() || label->wordWrap())
            continue;
        // The hour captions are narrow by design and centred over their
        // cells; they only must not run into each other.
        if (!(label->alignment() & Qt::AlignHCenter)) {
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
                << form.objectName().toStdString() << " " << label->objectName().toStdString();
        }
        // Comparing the names takes a pair once, as A with B but not B with A. Labels therefore
        // need different object names to be compared.
        for (const QLabel *other : labels)
            if (other != label && !other->text().isEmpty() && label->objectName() < other->objectName()) {
                EXPECT_FALSE(TextRect(label).intersects(TextRect(other)))
                    << form.objectName().toStdString() << " " << label->objectName().toStdString() << " / "
                    << other->objectName().toStdString();
            }
    }
    // 20 pixels are asked for beyond the text, so a caption 80 wide needs a button at least 100
    // wide.
    for (const QRadioButton *radio : form.findChildren<QRadioButton *>())
        EXPECT_LE(radio->fontMetrics().horizontalAdvance(radio->text()) + 20, radio->width())
            << radio->objectName().toStdString();
    for (const QComboBox *list : form.findChildren<QComboBox *>()) {
        // The list must fit its longest entry and not just the one showing. An empty list leaves
        // this at 0 and needs only the 24 pixels added below.
        int widest = 0;
        for (int i = 0; i < list->count(); ++i)
            widest = std::max(widest, list->fontMetrics().horizontalAdvance(list->itemText(i)));
        EXPECT_LE(widest + 24, list->width()) << form.objectName().toStdString() << " "
                                             << list->objectName().toStdString();
    }
}

} // namespace

TEST_F(InternalPowerFormsTest, EveryTextHasRoomAtTheFixedSize)
{
    // Real texts are installed before the forms are built, because the widths of bare text keys
    // would say nothing about the interface. Being declared first, the languages also outlive the
    // forms.
    TestLanguages langs;
    langs.Add(QStringLiteral("Magyar"), true, true,
              {{"IDS_MANTYPES+0", "könnyű, ülő tevékenység"},
               {"IDS_MANTYPES+1", "nehéz fizikai munka"},
               {"IDS_LAMPTYPES+0", "izzólámpás világítás"},
               {"IDS_LAMPTYPES+1", "fénycsöves világítás"},
               {"IDS_LAMPTYPES+2", "szellőztetett lámpatest"},
               {"IDS_TOUT", "te"},
               {"IDS_TOUTHOURLY", "külső"}});
    langs.Install();
    // The forms work on their vector by reference, so each vector is declared before its form and
    // destroyed after it. None of the dialogs is shown; the measuring uses the geometry they are
    // built with.
    std::vector<ManPower> people;
    TManPowerForm man(nullptr, people);
    ExpectRoomForEveryText(man);
    std::vector<LightingPower> lighting;
    TLightingPowerForm light(nullptr, lighting);
    ExpectRoomForEveryText(light);
    std::vector<AirPower> air;
    TAirPowerForm airForm(nullptr, air);
    ExpectRoomForEveryText(airForm);
    std::vector<TransportPower> goods;
    TTransportPowerForm goodsForm(nullptr, goods);
    ExpectRoomForEveryText(goodsForm);
    std::vector<OtherCoolingPower> other;
    TOtherPowerForm otherForm(nullptr, other);
    ExpectRoomForEveryText(otherForm);
}
