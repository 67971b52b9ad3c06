// The connection-length and panel-count questions of the room dialog.

#include "core/ProgramState.h"
#include "support/TestSupport.h"
#include "ui/network/prompts/ConnectionLengthForm.h"
#include "ui/network/prompts/FHRegisterForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Checks two small prompts that take their numbers by reference and write them back when the entry
// is accepted. Each test types into the named fields, clicks a button and compares the dialog's
// result with the caller's variables. Refusals are seen by the form still being visible, so a form
// is shown before a bad entry is tried.
class NetworkPromptsTest : public ::testing::Test {
protected:
    ScopedProgramState state;
    ScriptedPrompts prompts;
};

} // namespace

TEST_F(NetworkPromptsTest, ConnectionLengthIsWrittenOnlyOnOkWithAValidLength)
{
    float length = 1.234567f;
    {
        TConnectionLengthForm form(nullptr, length);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Radiátor bekötési hossz megadása"));
        EXPECT_EQ(form.Length->text(), QStringLiteral("1.2346")) << "5 significant digits";
        form.show();
        // A negative number, a word and an empty field are refused alike, and the caller's length
        // keeps its full precision instead of the rounded text.
        for (const char *bad : {"-0.5", "abc", ""}) {
            form.Length->setText(QLatin1String(bad));
            form.OK->click();
            EXPECT_TRUE(form.isVisible()) << bad;
            EXPECT_FLOAT_EQ(length, 1.234567f) << bad;
        }
        EXPECT_TRUE(prompts.Messages.isEmpty()) << "no message for a bad entry";
        form.Length->setText(QStringLiteral("2.5"));
        form.Cancel->click();
        EXPECT_EQ(form.result(), QDialog::Rejected);
        EXPECT_FLOAT_EQ(length, 1.234567f);
    }
    TConnectionLengthForm form(nullptr, length);
    // Zero is the lowest length accepted, unlike the negative one above.
    form.Length->setText(QStringLiteral("0"));
    form.OK->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FLOAT_EQ(length, 0);
}

TEST_F(NetworkPromptsTest, PanelCountsWithCooling)
{
    qint16 heating = 3;
    qint16 cooling = 5;
    {
        TFHRegisterForm form(nullptr, heating, cooling, true);
        EXPECT_EQ(form.HeatingPanels->text(), QStringLiteral("3"));
        EXPECT_EQ(form.CoolingPanels->text(), QStringLiteral("5"));
        // This button raises both counts to the larger one, here 3 and 5 to 5 and 5, and accepts
        // the dialog by itself without a click on OK.
        form.MaxForBooth->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(heating, 5);
        EXPECT_EQ(cooling, 5);
    }
    TFHRegisterForm form(nullptr, heating, cooling, true);
    form.show();
    form.HeatingPanels->setText(QStringLiteral("0"));
    form.CoolingPanels->setText(QStringLiteral("0"));
    form.OK->click();
    EXPECT_TRUE(form.isVisible()) << "no panel at all";
    form.HeatingPanels->setText(QStringLiteral("2x"));
    form.OK->click();
    EXPECT_TRUE(form.isVisible()) << "a letter";
    // Cooling still reads 0, so panels on one side are enough; only zero on both sides is refused.
    form.HeatingPanels->setText(QStringLiteral("4"));
    form.OK->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(heating, 4);
    EXPECT_EQ(cooling, 0);
}

TEST_F(NetworkPromptsTest, PanelCountsWithoutCoolingHideTheCoolingColumn)
{
    qint16 heating = 2;
    qint16 cooling = 7;
    TFHRegisterForm form(nullptr, heating, cooling, false);
    EXPECT_TRUE(form.CoolingPanels->isHidden());
    EXPECT_TRUE(form.MaxForBooth->isHidden());
    EXPECT_TRUE(form.HeatingLabel->isHidden() && form.CoolingLabel->isHidden());
    EXPECT_EQ(form.UnitLabel->x(), 128);
    form.OK->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(heating, 2);
    // Without cooling the 7 passed in does not survive OK: the hidden count is written back as 0.
    EXPECT_EQ(cooling, 0);
}
