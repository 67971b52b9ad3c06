/*
 * Checks that menus show tooltips only where these say more than the caption. The first test
 * compares captions with tooltips directly, the second looks at the visibility switch on the menus
 * of a window, and the third sends tooltip events to an open menu and reads what QToolTip then
 * holds.
 */
#include "widgets/MenuToolTips.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolTip>

namespace {

TEST(MenuToolTips, ATooltipThatRepeatsTheCaptionIsNotShown)
{
    struct Case {
        const char *Caption;
        const char *Tip; // null: none set
        bool Redundant;
    };
    // QAction returns its caption without the mnemonic when its tooltip is unset or empty, so the
    // first two rows count as repeats. A trailing "..." or "…" is ignored. "&&" stands for one
    // real "&", so "Fűtés & hűtés" repeats the caption, while the last row, with the "&" missing,
    // does not.
    const Case cases[] = {
        {"&Mentés", nullptr, true},
        {"&Mentés", "", true},
        {"Mentés &másként...", "Mentés másként", true},
        {"Mentés &másként…", "Mentés másként", true},
        {"Fűtés && hűtés", "Fűtés & hűtés", true},
        {"Egymás &mellé", "Nincs nyitott ablak, amelyet elrendezhetne: nyisson meg egy listát.", false},
        {"&Módosítás", "Előbb jelöljön ki egy elemet a listában!", false},
        {"Fűtés && hűtés", "Fűtés  hűtés", false},
    };
    for (const Case &c : cases) {
        QAction action(QString::fromUtf8(c.Caption));
        if (c.Tip)
            action.setToolTip(QString::fromUtf8(c.Tip));
        EXPECT_EQ(MenuToolTipIsRedundant(action), c.Redundant) << c.Caption << " / " << (c.Tip ? c.Tip : "(none)");
    }
}

TEST(MenuToolTips, EveryMenuOfAWindowShowsTooltips)
{
    QMainWindow window;
    QMenu *file = window.menuBar()->addMenu(QStringLiteral("&Fájl"));
    QMenu *sub = file->addMenu(QStringLiteral("Kimutatás"));
    auto *popup = new QMenu(&window);
    // Three ways a menu can belong to the window: in the menu bar, nested in another menu, and as
    // a mere child of the window. The check before the call proves that the switch starts off.
    const QList<QMenu *> menus{file, sub, popup};
    for (const QMenu *m : menus)
        ASSERT_FALSE(m->toolTipsVisible());
    ShowMenuToolTips(&window);
    for (const QMenu *m : menus)
        EXPECT_TRUE(m->toolTipsVisible()) << m->title().toStdString();
    // A second call leaves them as they are.
    ShowMenuToolTips(&window);
    EXPECT_TRUE(file->toolTipsVisible());
}

// In the open menu a greyed command shows its reason; one whose tooltip is
// only its caption shows none.
TEST(MenuToolTips, TheOpenMenuShowsTheReasonAndNoRepeatedCaption)
{
    QMainWindow window;
    QMenu *menu = window.menuBar()->addMenu(QStringLiteral("&Ablak"));
    QAction *arrange = menu->addAction(QStringLiteral("Egymás &mellé"));
    const QString why = QStringLiteral("Nincs nyitott ablak, amelyet elrendezhetne: nyisson meg egy listát.");
    arrange->setToolTip(why);
    arrange->setEnabled(false);
    QAction *plain = menu->addAction(QStringLiteral("&Lépcsőzetes elrendezés..."));
    ShowMenuToolTips(&window);
    // popup returns at once, unlike exec, so the test can go on; the menu has to be laid out
    // before actionGeometry gives usable places.
    menu->popup(QPoint(10, 10));
    QCoreApplication::processEvents();
    // The tip shown after hovering over the command; a tip that stays as it
    // was before (none shown) reads as the earlier text.
    const QString before = QStringLiteral("(earlier tip)");
    const auto hover = [&](QAction *a) {
        const QPoint at = menu->actionGeometry(a).center();
        // Puts a known text up first, so that "nothing new shown" can be told from a tip left by
        // the previous hover.
        QToolTip::showText(menu->mapToGlobal(at), before, menu);
        QHelpEvent event(QEvent::ToolTip, at, menu->mapToGlobal(at));
        QApplication::sendEvent(menu, &event);
        return QToolTip::text();
    };
    EXPECT_EQ(hover(arrange), why);
    EXPECT_EQ(hover(plain), before);
    // Same words as the caption without "&" and "...", so it still counts as a repeat.
    plain->setToolTip(QStringLiteral("Lépcsőzetes elrendezés"));
    EXPECT_EQ(hover(plain), before) << "only the caption again";
    plain->setToolTip(QStringLiteral("Az ablakok egymás mögé kerülnek."));
    EXPECT_EQ(hover(plain), plain->toolTip());
    QToolTip::hideText();
    menu->hide();
}

} // namespace
