// The calculation status window of the cost-optimal search: the search's
// loop with its window, the stop button answering through the program's
// pump, the kept-variation limit, and the window that only the search closes.

#include "core/ProgramState.h"
#include "ui/buildings/CalcStatusForm.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

TCalcStatusForm *OpenStatusWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *form = qobject_cast<TCalcStatusForm *>(w); form && form->isVisible())
            return form;
    return nullptr;
}

class CalcStatusFormTest : public ::testing::Test {
protected:
    ScopedProgramState m_programState;
};

TEST_F(CalcStatusFormTest, ASingleCombinationExaminesNothingAndShowsNoWindow)
{
    int steps = 0;
    const int kept = TCalcStatusForm::RunSearch(nullptr, 1, [&](int &, int &) {
        ++steps;
        return true;
    });
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(kept, 0);
}

// The user presses the button during step 3; the press is handled while the
// window pumps after that step, and the search stops at its next check with
// the three variations kept so far.
TEST_F(CalcStatusFormTest, StopButtonEndsTheSearchAtItsNextCheck)
{
    int steps = 0;
    QString shownMax;
    bool closable = true;
    const int kept = TCalcStatusForm::RunSearch(nullptr, 10, [&](int &examined, int &stored) {
        ++steps;
        examined = 1;
        ++stored;
        TCalcStatusForm *window = OpenStatusWindow();
        EXPECT_NE(window, nullptr);
        if (window && steps == 3) {
            shownMax = window->findChild<QLabel *>(QStringLiteral("VariationMax"))->text();
            closable = window->close();
            auto *stop = window->findChild<QPushButton *>(QStringLiteral("Button1"));
            QMetaObject::invokeMethod(stop, &QPushButton::click, Qt::QueuedConnection);
        }
        return steps < 100;
    });
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(kept, 3);
    EXPECT_EQ(shownMax, QStringLiteral("9"));
    EXPECT_FALSE(closable) << "the window has no way to close while the search runs";
    EXPECT_EQ(OpenStatusWindow(), nullptr) << "the end of the search closes it";
}

TEST_F(CalcStatusFormTest, CountsAndBarFollowTheSteps)
{
    QString count, storedText;
    int bar = -1;
    TCalcStatusForm::RunSearch(nullptr, 100, [&](int &examined, int &stored) {
        examined = 4;
        stored = 2;
        if (TCalcStatusForm *window = OpenStatusWindow(); window && window->ExaminedCount == 8) {
            count = window->findChild<QLabel *>(QStringLiteral("VariationCount"))->text();
            storedText = window->findChild<QLabel *>(QStringLiteral("StoredVariations"))->text();
            bar = window->findChild<QProgressBar *>(QStringLiteral("ProgressBar"))->value();
            return false;
        }
        return true;
    });
    EXPECT_EQ(count, QStringLiteral("8")) << "two steps of four";
    EXPECT_EQ(storedText, QStringLiteral("2"));
    EXPECT_EQ(bar, 8);
}

TEST_F(CalcStatusFormTest, TheSearchStopsOnceTheKeptLimitIsReached)
{
    int steps = 0;
    const int kept = TCalcStatusForm::RunSearch(nullptr, 1000000, [&](int &examined, int &stored) {
        ++steps;
        examined = 1;
        stored = steps == 2 ? TCalcStatusForm::MaxStoredVariations : stored + 1;
        return true;
    });
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(kept, TCalcStatusForm::MaxStoredVariations);
}

} // namespace
