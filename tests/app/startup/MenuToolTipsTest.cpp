// The main window's menus, and those of a list window joined to its bar,
// show their commands' tooltips, so that a greyed command's reason can be
// read in the open menu.

#include "SampleWindowTest.h"

#include "app/catalogue/ChildWinForm.h"
#include "widgets/MenuToolTips.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>

#include <functional>

namespace {

class MenuToolTipsTest : public SampleWindowTest {
protected:
    // The menus reached from the menu bar (submenus too), each opened as the
    // user opens it, so that it greys its entries.
    QList<QMenu *> BarMenus() const
    {
        QList<QMenu *> menus;
        std::function<void(QMenu *)> walk = [&](QMenu *menu) {
            menus << menu;
            emit menu->aboutToShow();
            for (QAction *a : menu->actions())
                if (a->menu() && a->isVisible())
                    walk(a->menu());
        };
        for (QAction *a : m_form->menuBar()->actions())
            if (a->menu() && a->isVisible())
                walk(a->menu());
        return menus;
    }

    // Every menu shows tooltips and every greyed entry says why in its
    // tooltip; returns how many greyed entries were seen.
    int CheckMenus(const char *stage) const
    {
        int greyed = 0;
        const QList<QMenu *> bar = BarMenus();
        EXPECT_FALSE(bar.isEmpty()) << stage;
        // The menus the program builds (named), the popup ones too; Qt's own
        // (the bar's overflow, a subwindow's system menu) have no name.
        QList<QMenu *> all;
        for (QMenu *m : m_form->findChildren<QMenu *>())
            if (!m->objectName().isEmpty())
                all << m;
        for (QMenu *m : bar)
            if (!all.contains(m))
                all << m;
        for (QMenu *menu : std::as_const(all)) {
            EXPECT_TRUE(menu->toolTipsVisible()) << stage << ": " << menu->objectName().toStdString();
        }
        for (QMenu *menu : bar)
            for (QAction *a : menu->actions()) {
                if (a->isSeparator() || a->menu() || !a->isVisible() || a->isEnabled())
                    continue;
                ++greyed;
                EXPECT_FALSE(MenuToolTipIsRedundant(*a))
                    << stage << ": " << a->objectName().toStdString() << " is greyed without a reason";
            }
        return greyed;
    }
};

TEST_F(MenuToolTipsTest, EveryMenuShowsTheReasonOfAGreyedCommand)
{
    OpenSampleWindow();
    // No window open yet: the arrangements are greyed and say why.
    EXPECT_GT(CheckMenus("the sample"), 0);
    const QString why = Languages().TextOrKey(QStringLiteral("IDS_ARRANGENEEDSWINDOW"));
    ASSERT_FALSE(why.isEmpty());
    for (const char *name : {"WindowCascade", "WindowTileVertical", "WindowTileHorizontal"}) {
        QAction *arrange = m_form->Action(QString::fromLatin1(name));
        ASSERT_NE(arrange, nullptr) << name;
        EXPECT_FALSE(arrange->isEnabled()) << name;
        EXPECT_EQ(arrange->toolTip(), why) << name;
    }

    m_form->Action(QStringLiteral("ListRoom"))->trigger();
    auto *list = m_form->findChild<TChildWinForm *>();
    ASSERT_NE(list, nullptr);
    EXPECT_GT(CheckMenus("a list"), 0);
    // The list window's own menus, the popup ones too, show tooltips.
    const QList<QMenu *> own = list->findChildren<QMenu *>();
    EXPECT_GE(own.size(), 5);
    for (const QMenu *menu : own)
        EXPECT_TRUE(menu->toolTipsVisible()) << menu->objectName().toStdString();
    // With nothing done in the list yet, undo and redo say so.
    for (const char *name : {"UndoAction", "RedoAction"}) {
        auto *a = list->findChild<QAction *>(QString::fromLatin1(name));
        ASSERT_NE(a, nullptr) << name;
        EXPECT_FALSE(a->isEnabled()) << name;
    }
    EXPECT_EQ(list->findChild<QAction *>(QStringLiteral("UndoAction"))->toolTip(),
              Languages().TextOrKey(QStringLiteral("IDS_NOTHINGTOUNDO")));
}

} // namespace
