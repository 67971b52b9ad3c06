#pragma once

class QComboBox;

// A combo box narrower than the text it shows draws the text cut. Every such
// combo box of the application shows its whole current text as its tooltip
// (above the tooltip of its own, if it has one); one that shows its text
// whole keeps its own tooltip. The list it drops shows its items whole.

// True when the combo box draws its current text cut.
bool ComboCutsItsText(const QComboBox &combo);

// The width the list a combo box drops takes to show its widest item
// whole; the list is dropped at least that wide.
int ComboPopupWidth(const QComboBox &combo);

// Installs the tooltips for every combo box of the application; installing
// twice installs once.
void InstallComboTextTips();
