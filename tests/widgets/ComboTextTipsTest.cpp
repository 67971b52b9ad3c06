// A combo box too narrow for its text: the pointer resting on it shows the
// whole text as a tip (above the box's own tip), and the list it drops shows
// every item whole; a box that shows its text keeps its own tip.

#include "widgets/ComboTextTips.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

QString TipShown(QComboBox &combo)
{
    QToolTip::hideText();
    const QPoint at = combo.rect().center();
    QHelpEvent help(QEvent::ToolTip, at, combo.mapToGlobal(at));
    QApplication::sendEvent(&combo, &help);
    const QString shown = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    return shown;
}

TEST(ComboTextTips, ACutTextShowsWholeAsTheTipAndTheListShowsEveryItem)
{
    InstallComboTextTips();
    QDialog dialog;
    auto *layout = new QHBoxLayout(&dialog);
    auto *combo = new QComboBox(&dialog);
    const QString pipe = QStringLiteral("Többrétegű cső PE-RT/Al/PE-RT, vastagabb falú");
    combo->addItems({QStringLiteral("Acél"), pipe});
    combo->setToolTip(QStringLiteral("A cső típusa"));
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(6);
    combo->setFixedWidth(90);
    layout->addWidget(combo);
    dialog.show();

    // The short text fits: the box's own tip.
    EXPECT_FALSE(ComboCutsItsText(*combo));
    EXPECT_EQ(TipShown(*combo), QStringLiteral("A cső típusa"));
    // The long one is cut: its whole text, then the box's own tip.
    combo->setCurrentIndex(1);
    EXPECT_TRUE(ComboCutsItsText(*combo));
    EXPECT_EQ(TipShown(*combo), pipe + QStringLiteral("\nA cső típusa"));

    combo->showPopup();
    const int has = combo->view()->viewport()->width();
    combo->hidePopup();
    EXPECT_GE(has, combo->view()->fontMetrics().horizontalAdvance(pipe));
    dialog.hide();
}

} // namespace
