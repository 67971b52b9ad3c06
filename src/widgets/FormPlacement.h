#pragma once

#include <QMargins>
#include <QRect>
#include <QString>

class QWidget;

// A dialog reappears where the user left it. Its placement lives under the
// product key: the subkey "FormMaximalization" holds whether it was
// maximised and "FormPosition" its left, top, width and height as one text,
// each value named after the form's object name. The order of a modal
// dialog: construct, ReadFormPlacement, show, WriteFormPlacement, destroy.

// Restores a form under Software\Tervoka\<productKey>. Nothing moves when the
// stored position lies off every screen or a value is missing; the size is
// applied only to forms that can be resized.
void ReadMaximalization(QWidget *form, const QString &productKey);
// Stores the maximised state and, when not maximised, the position and
// size (divided by the dialog scaling, truncated); false when the settings
// could not be written.
bool WriteMaximalization(QWidget *form, const QString &productKey, float scaling = 1.0f);

// The stored left and top are the window frame's, as the user saw it; a form
// not shown yet is restored so that its frame lands there.
// The frame around a window: its own once shown, before that the widest of
// the shown windows' (the window manager decorates them alike); none when no
// frame is known.
QMargins WindowDecoration(const QWidget *form);

// The frame moved inside the area as far as its size allows: past the
// right or bottom edge it moves back, and its top-left corner stays inside.
QRect MovedInside(const QRect &frame, const QRect &area);

// Moves a shown window that has grown past the edge of its screen's free area
// back inside it, as far as its size allows (its top-left corner stays on the
// screen).
void KeepOnScreen(QWidget *form);

void ReadFormPlacement(QWidget *form);
bool WriteFormPlacement(QWidget *form);
