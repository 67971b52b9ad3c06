#pragma once

#include <QString>

#include <functional>

class QComboBox;
class QLabel;

// The choice of the energy-performance rule set, as the project's and the
// program's options offer it: one entry per rule set of the language's list,
// each with the days it was in force as its tooltip, and beside the list the
// line that says which one a calculation takes (an existing building's
// certificate the one in force on the day of the certification, a design the
// one in force when the permit is applied for) and which one is in force
// today. text gives a language text by its key, as the form reads its texts.
void FillEPBDNormChoice(QComboBox &combo, QLabel *hint, const std::function<QString(const QString &)> &text);
