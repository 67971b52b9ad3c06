#pragma once

class QComboBox;

// Sorts the texts of a choice list (texts only, no item data) in the
// language's order of names; the chosen text stays chosen.
void SortComboTexts(QComboBox *combo);
