#pragma once

// Every dialog of the application stays whole on its screen: placed where
// it was left on a larger screen, or grown by a choice that shows more of
// it (a structure's type, a page of its own), it moves back inside the
// screen's work area as it is shown and as it grows; a dialog its layout
// grows grows about its middle, so that one placed over its owner stays
// inside a work area of its tallest state's height whatever the screen
// reports; and it is shown at least as wide as its title bar needs to show
// its title.

class QFont;
class QScreen;
class QString;
class QWidget;

// The width a window's title bar takes for the title beside the window's
// icon and its buttons.
int TitleBarWidth(const QWidget &window);

// Installs the rules for every dialog of the application; installing twice
// installs once.
void InstallDialogFit();

// A message's text as a box on the screen can show it whole: a text whose
// lines, wrapped at the width, would stand taller than the screen's work
// area less the reserved height (the box's frame, buttons and other
// controls) keeps as many of its first lines as fit and ends with a line
// saying how many more there were; a text that fits comes back as it is.
QString TextFittingScreen(const QString &text, const QFont &font, const QScreen *screen, int width, int reserved);
