#pragma once

#include <vector>

class QWidget;

// The controls of a form found by their "Tag" property (a number set in the
// form's design): entry i is the control whose Tag is first + i, or null.
// Of several controls with one Tag the last in the form's order counts.
std::vector<QWidget *> ControlsByTag(const QWidget *form, int first, int count);
