#include "widgets/MenuToolTips.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

TEST(MenuToolTips, ATooltipThatRepeatsTheCaptionIsNotShown)
{
    struct Case {
        const char *Caption;
        const char *Tip; // null: none set
        bool Redundant;
    };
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

} // namespace
