#pragma once

class QAction;
class QMenu;
class QWidget;

// Lets the menus show their commands' tooltips, so that the reason a greyed
// command gives in its tooltip can be read in the menu too, not only on the
// toolbar buttons. A command whose tooltip only repeats its own caption shows
// none.
void ShowMenuToolTips(QMenu *menu);
// The same for every menu of a window (menu bar, submenus and popup menus)
// that exists at the call.
void ShowMenuToolTips(QWidget *window);
// True when a menu shows no tooltip for the action: it has none of its own or
// it only repeats the caption.
bool MenuToolTipIsRedundant(const QAction &action);
