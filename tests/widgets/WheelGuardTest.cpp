// A wheel turned over a combo box or spin box of a scrolled page scrolls the
// page, and changes the control only while it has the focus.
#include "widgets/WheelGuard.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// One notch of the wheel turned towards the user (down the page, the next
// item of a combo, one step less in a spin box) over the widget's middle.
void TurnWheel(QWidget *widget)
{
    const QPointF at = QRectF(widget->rect()).center();
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
}

class WheelGuardTest : public ::testing::Test {
protected:
    WheelGuardTest()
    {
        InstallWheelGuard();
        InstallWheelGuard(); // once is enough; a second install does nothing
        auto *page = new QWidget;
        auto *layout = new QVBoxLayout(page);
        name = new QLineEdit(page);
        layout->addWidget(name);
        layout->addSpacing(400);
        combo = new QComboBox(page);
        combo->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        layout->addWidget(combo);
        spin = new QSpinBox(page);
        spin->setRange(0, 10);
        spin->setValue(5);
        layout->addWidget(spin);
        layout->addSpacing(1200);
        area.setWidget(page);
        area.resize(300, 600);
        area.show();
        area.activateWindow();
        QApplication::processEvents();
    }

    QScrollArea area;
    QLineEdit *name = nullptr;
    QComboBox *combo = nullptr;
    QSpinBox *spin = nullptr;
};

TEST_F(WheelGuardTest, AnUnfocusedControlLetsThePageScroll)
{
    EXPECT_EQ(combo->focusPolicy(), Qt::StrongFocus) << "the wheel does not give it the focus";
    EXPECT_EQ(spin->focusPolicy(), Qt::StrongFocus);
    name->setFocus();
    ASSERT_TRUE(name->hasFocus());
    QScrollBar *bar = area.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    const int before = bar->value();
    TurnWheel(combo);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_GT(bar->value(), before) << "the page scrolled";
    const int scrolled = bar->value();
    TurnWheel(spin);
    EXPECT_EQ(spin->value(), 5);
    EXPECT_GT(bar->value(), scrolled);
}

TEST_F(WheelGuardTest, AFocusedControlTakesTheWheel)
{
    combo->setFocus();
    ASSERT_TRUE(combo->hasFocus());
    TurnWheel(combo);
    EXPECT_EQ(combo->currentIndex(), 1);
    spin->setFocus();
    ASSERT_TRUE(spin->hasFocus());
    TurnWheel(spin);
    EXPECT_EQ(spin->value(), 4);
}

} // namespace
